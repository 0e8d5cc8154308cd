// Cell storage and the value forms shared by the .xlsx and .xls readers.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/spreadsheet.h"

namespace vdo {

namespace {

// Cell returns a reference, so its answer for an absent cell must be an object that outlives the
// call.
const std::string kEmpty;

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
void civil_from_days(long long z, long long& y, unsigned& m, unsigned& d) {
  // Moves day 0 to 0000-03-01. Years then begin in March and a leap day is the last day of its
  // year, which keeps the month arithmetic regular.
  z += 719468;
  // An era is 400 years, 146097 days. The adjustment for negative z makes the division round down
  // instead of toward zero, so doe stays within 0 to 146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Day 0 (1970-01-01) is z 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives day 1,
  // month 1 and, after the last step, year 1970.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began the March before, so they belong to the next
  // civil year.
  y += m <= 2;
}

}  // namespace

const std::string& Sheet_Cells::Cell(int row, int col) const {
  // find, unlike operator[], adds no row for a mere lookup. Rows differ in length, so the column
  // is checked against this row and not against max_col_.
  auto it = rows_.find(row);
  if (it == rows_.end() || col < 1 || col > static_cast<int>(it->second.size())) return kEmpty;
  return it->second[col - 1];
}

void Sheet_Cells::Set(int row, int col, std::string text) {
  // Positions outside the limits are dropped silently, which also bounds the resize below.
  if (row < 1 || row > kSheet_Max_Rows || col < 1 || col > kSheet_Max_Cols) return;
  std::vector<std::string>& cells = rows_[row];
  if (static_cast<int>(cells.size()) < col) cells.resize(col);
  // Counts a cell when it turns from empty to filled, so overwriting a filled one does not count
  // twice. The test must come before the move, which gives text away.
  if (cells[col - 1].empty() && !text.empty()) ++cell_count_;
  cells[col - 1] = std::move(text);
  if (col > max_col_) max_col_ = col;
}

void Sheet_Cells::Clear() {
  rows_.clear();
  max_col_ = 0;
  cell_count_ = 0;
}

std::string Sheet_Number_Text(double value) {
  if (!std::isfinite(value)) return "";
  char buf[64];
  // to_chars ignores the locale and writes no terminating zero, hence the loop up to end.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "";
  std::string text;
  for (const char* p = buf; p != end; ++p) {
    if (*p == 'e') {
      text += 'E';
    } else if (*p == '+') {
      continue;
    } else {
      text += *p;
    }
  }
  return text;
}

std::string Sheet_Serial_Date(double serial, bool date1904) {
  // A coarse bound that keeps the cast to an integer in range; the year test further down makes
  // the exact cut.
  if (!std::isfinite(serial) || serial < 0 || serial > 2958466.0 + 1462) return "";
  // The time of day is the fraction and is dropped: 45000.75 and 45000 are both 2023-03-15.
  long long days = static_cast<long long>(std::floor(serial));
  long long from_1970;
  if (date1904) {
    from_1970 = days - 24107;  // 1904-01-01 is day 0
  } else {
    // Day 60 has no civil date to compute, so it is answered directly. Around it, 59 becomes
    // -25509 (1900-02-28) and 61 becomes -25508 (1900-03-01).
    if (days == 60) return "1900-02-29";
    // Day 1 is 1900-01-01; the system counts a 1900-02-29 after day 59.
    from_1970 = (days < 60 ? days + 1 : days) - 25569;
  }
  long long y;
  unsigned m, d;
  civil_from_days(from_1970, y, m, d);
  if (y < 1 || y > 9999) return "";
  char buf[32];  // room for any unsigned month and day the compiler assumes
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", y, m, d);
  return buf;
}

bool Sheet_Format_Is_Date(const std::string& code) {
  bool quoted = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      if (c == '"') quoted = false;
      continue;
    }
    switch (c) {
      case '"':
        quoted = true;
        break;
      case '\\':
      case '_':
      case '*':
        ++i;  // the next character is a literal or a fill
        break;
      // Skips colours and conditions whole; otherwise the "d" of "[Red]0.00" would pass for a day.
      case '[': {
        const size_t close = code.find(']', i);
        if (close == std::string::npos) return false;
        i = close;
        break;
      }
      case ';':
        return false;  // the first section decides
      case 'y':
      case 'Y':
      case 'd':
      case 'D':
        return true;
      // "m" falls here because it can mean minutes: "hh:mm" is no date, while "mmm-yy" is one
      // through its "y".
      default:
        break;
    }
  }
  return false;
}

Sheet_Format Workbook_Format(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Sheet_Format::unknown;
  unsigned char head[8] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  // A file shorter than eight bytes is no error here; got tells how much of head is real.
  const std::streamsize got = in.gcount();
  if (got >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) return Sheet_Format::xlsx;
  static const unsigned char kOle2[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (got == 8 && std::equal(head, head + 8, kOle2)) return Sheet_Format::xls;
  return Sheet_Format::unknown;
}

int Read_First_Sheet(const std::string& path, Sheet_Cells& cells, std::string& message) {
  cells.Clear();
  message.clear();
  {
    // Workbook_Format answers unknown for an unreadable file too, so opening it first is what
    // tells the two statuses apart. The block closes the stream before a reader opens the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      message = "cannot open " + path;
      return kSheet_Cannot_Open;
    }
  }
  switch (Workbook_Format(path)) {
    case Sheet_Format::xlsx:
      return Read_Xlsx_First_Sheet(path, cells, message);
    case Sheet_Format::xls:
      return Read_Xls_First_Sheet(path, cells, message);
    case Sheet_Format::unknown:
      break;
  }
  message = "not a workbook: " + path;
  return kSheet_Not_Workbook;
}

}  // namespace vdo
