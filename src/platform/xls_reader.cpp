// The first sheet of an old binary .xls workbook, read with libfreexl.
// The library converts the workbook's texts from its code page to UTF-8 and
// tells dates from numbers by their cell formats.
//
// libfreexl trusts the lengths it reads: a directory entry's name length
// makes it read far past the 64-byte name, and a record length past the
// end of the workbook stream makes it read past its buffer. The compound
// file's directory and the workbook stream's records are therefore walked
// and checked here first; a file that fails the check never reaches the
// library.
#include <freexl.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/spreadsheet.h"

namespace vdo {

namespace {

struct Handle {
  const void* xls = nullptr;
  ~Handle() {
    if (xls) freexl_close(xls);
  }
};

std::string freexl_message(int code) { return "freexl error " + std::to_string(code); }

// Files larger than this are not checked in memory (nor read).
constexpr std::size_t kMax_Xls_Size = std::size_t{1} << 30;

std::uint32_t u32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Checks the compound file's header, its allocation table and every entry
// of its directory (a name of at most 64 bytes, an even length); false with
// the reason otherwise.
bool compound_file_sound(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 512 || b.size() > kMax_Xls_Size) return why = "bad size", false;
  const unsigned shift = u16(b, 0x1E);
  if (shift != 9 && shift != 12) return why = "bad sector size", false;
  const std::size_t sector = std::size_t{1} << shift;
  const std::size_t sectors = (b.size() - 512 + sector - 1) / sector;
  auto sector_at = [&](std::uint32_t id, std::size_t& offset) {
    if (id >= sectors) return false;
    offset = (static_cast<std::size_t>(id) + 1) << shift;
    return offset + sector <= b.size();
  };
  // The allocation table's sectors: 109 in the header, the rest in a chain.
  std::vector<std::uint32_t> fat_sectors;
  const std::uint32_t fat_count = u32(b, 0x2C);
  if (fat_count > sectors) return why = "bad allocation table size", false;
  for (std::uint32_t i = 0; i < 109 && fat_sectors.size() < fat_count; ++i) fat_sectors.push_back(u32(b, 0x4C + 4 * i));
  std::uint32_t difat = u32(b, 0x44);
  for (std::size_t hops = 0; fat_sectors.size() < fat_count; ++hops) {
    std::size_t offset;
    if (hops > sectors || !sector_at(difat, offset)) return why = "bad allocation table chain", false;
    for (std::size_t i = 0; i + 4 < sector && fat_sectors.size() < fat_count; i += 4)
      fat_sectors.push_back(u32(b, offset + i));
    difat = u32(b, offset + sector - 4);
  }
  std::vector<std::uint32_t> fat;
  for (std::uint32_t id : fat_sectors) {
    std::size_t offset;
    if (!sector_at(id, offset)) return why = "bad allocation table sector", false;
    for (std::size_t i = 0; i < sector; i += 4) fat.push_back(u32(b, offset + i));
  }
  // The directory's chain and its entries; the workbook stream's start and
  // size ("Workbook", or "Book" in older files).
  std::uint32_t id = u32(b, 0x30);
  std::uint32_t book_start = 0xFFFFFFFEu;
  std::uint64_t book_size = 0;
  bool found = false;
  for (std::size_t hops = 0; id != 0xFFFFFFFEu; ++hops) {
    std::size_t offset;
    if (hops > sectors || !sector_at(id, offset) || id >= fat.size()) return why = "bad directory chain", false;
    for (std::size_t e = offset; e < offset + sector; e += 128) {
      const std::uint16_t name_length = u16(b, e + 64);
      if (name_length > 64 || name_length % 2 != 0) return why = "bad directory entry", false;
      std::string name;
      for (std::size_t i = 0; i + 2 < name_length; i += 2) name += static_cast<char>(b[e + i]);
      if (!found && b[e + 66] == 2 && (name == "Workbook" || name == "Book")) {
        found = true;
        book_start = u32(b, e + 116);
        book_size = u32(b, e + 120);
      }
    }
    id = fat[id];
  }
  // A stream below the mini-stream cutoff lives in the mini stream, which
  // libfreexl reads through its own tables; the record walk covers the
  // streams of regular sectors, where workbooks keep their sheets.
  if (!found || book_size < u32(b, 0x38)) return true;
  std::string stream;
  std::uint32_t at = book_start;
  for (std::size_t hops = 0; stream.size() < book_size; ++hops) {
    std::size_t offset;
    if (hops > sectors || !sector_at(at, offset) || at >= fat.size()) return why = "bad workbook stream chain", false;
    stream.append(b, offset, sector);
    at = fat[at];
  }
  stream.resize(static_cast<std::size_t>(book_size));
  for (std::size_t r = 0; r + 4 <= stream.size();) {
    const std::uint16_t type = u16(stream, r);
    const std::size_t length = u16(stream, r + 2);
    if (length > 8224 || r + 4 + length > stream.size()) return why = "bad record length", false;
    r += 4 + length;
    if (type == 0 && length == 0) break;  // padding after the last record
  }
  return true;
}

}  // namespace

int Read_Xls_First_Sheet(const std::string& path, Sheet_Cells& cells, std::string& message) {
  cells.Clear();
  message.clear();
  {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
      message = "cannot open " + path;
      return kSheet_Cannot_Open;
    }
  }
  if (std::string why; !compound_file_sound(path, why)) {
    message = "damaged workbook: " + why;
    return kSheet_Damaged;
  }
  Handle h;
  int rc = freexl_open(path.c_str(), &h.xls);
  if (rc != FREEXL_OK) {
    if (rc == FREEXL_FILE_NOT_FOUND) {
      message = "cannot open " + path;
      return kSheet_Cannot_Open;
    }
    message = "damaged workbook: " + freexl_message(rc);
    return kSheet_Damaged;
  }
  unsigned int sheets = 0;
  if (freexl_get_info(h.xls, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
    message = "damaged workbook: no sheet";
    return kSheet_Damaged;
  }
  rc = freexl_select_active_worksheet(h.xls, 0);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (rc == FREEXL_OK) rc = freexl_worksheet_dimensions(h.xls, &rows, &cols);
  if (rc != FREEXL_OK) {
    message = "damaged workbook: " + freexl_message(rc);
    return kSheet_Damaged;
  }
  if (rows > static_cast<unsigned>(kSheet_Max_Rows)) rows = kSheet_Max_Rows;
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < cols && c < kSheet_Max_Cols; ++c) {
      FreeXL_CellValue value;
      rc = freexl_get_cell_value(h.xls, r, c, &value);
      if (rc != FREEXL_OK) {
        message = "damaged workbook: " + freexl_message(rc);
        cells.Clear();
        return kSheet_Damaged;
      }
      std::string text;
      switch (value.type) {
        case FREEXL_CELL_INT:
          text = std::to_string(value.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          text = Sheet_Number_Text(value.value.double_value);
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
          if (value.value.text_value) text = value.value.text_value;
          break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
          if (value.value.text_value) text = std::string(value.value.text_value).substr(0, 10);
          break;
        default:
          break;
      }
      if (!text.empty()) cells.Set(static_cast<int>(r) + 1, c + 1, std::move(text));
    }
  }
  return kSheet_Ok;
}

}  // namespace vdo
