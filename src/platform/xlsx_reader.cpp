// The first sheet of an .xlsx workbook, read with libzip and pugixml.
//
// The parts are found as a reader of the format must find them: the
// package relations name the workbook part, the workbook lists its sheets in
// tab order with relation ids, and the workbook's relations give each
// sheet's part, the shared strings and the styles. Every index read from
// the file (a shared string, a style, a cell reference) is checked against
// what exists before it is used.
#include <zip.h>

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <set>

#include "platform/spreadsheet.h"

namespace vdo {

namespace {

// A part larger than this is refused rather than read into memory.
constexpr zip_uint64_t kMax_Part_Size = 1ull << 30;

// Owns the archive handle for the Reader that holds it, so every return from Run releases it.
// zip_discard closes without writing anything back, which suits a file that is only read.
struct Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

// Reads a part; false when it is missing or cannot be read whole.
bool read_part(zip_t* zip, const std::string& name, std::string& out, bool& missing) {
  // missing becomes true only when the name is not in the archive. A part that is there but too
  // large, cut short or corrupt gives false with missing still false, and load relies on that
  // difference for its optional parts.
  missing = false;
  out.clear();
  // Names match without regard to case, so a relation that says "xl/Workbook.xml" still finds
  // "xl/workbook.xml".
  const zip_int64_t index = zip_name_locate(zip, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) {
    missing = true;
    return false;
  }
  zip_stat_t st;
  zip_stat_init(&st);
  // The size must be known and within the limit before the buffer is allocated from it below.
  if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      st.size > kMax_Part_Size)
    return false;
  zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
  if (!file) return false;
  out.resize(static_cast<size_t>(st.size));
  zip_uint64_t done = 0;
  bool ok = true;
  // zip_fread may return fewer bytes than asked for, so it is repeated until the declared size is
  // reached. An end or an error before that means the part is cut short, and the read fails.
  while (done < st.size) {
    const zip_int64_t n = zip_fread(file, out.data() + done, st.size - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<zip_uint64_t>(n);
  }
  // A further read reaches the end and checks the part's checksum.
  char probe;
  if (ok && zip_fread(file, &probe, 1) != 0) ok = false;
  zip_fclose(file);
  return ok;
}

// The folder of a part name ("xl/workbook.xml" -> "xl/").
std::string folder_of(const std::string& part) {
  const size_t slash = part.rfind('/');
  // The slash is kept, so a folder and a relative name can simply be joined. A part at the root
  // has the folder "".
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relation's target resolved against the source part's folder: "/" makes
// it absolute, "." and ".." segments are walked.
std::string resolve_target(const std::string& base_folder, const std::string& target) {
  // With the base "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml",
  // "../xl/./styles.xml" becomes "xl/styles.xml", and "/xl/styles.xml" ignores the base. The
  // result has no leading slash, as names inside the archive have none.
  std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : base_folder + target;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string seg = path.substr(start, slash - start);
    if (seg == "..") {
      // A ".." with nothing left to remove is ignored, so a target cannot climb above the package
      // root.
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& seg : parts) out += (out.empty() ? "" : "/") + seg;
  return out;
}

// The relations part of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
std::string rels_of(const std::string& part) {
  const std::string folder = folder_of(part);
  return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// Relation types are compared by their last segment only, because the address in front of it
// differs between the variants of the format.
bool ends_with(const char* text, const char* tail) {
  const size_t a = std::strlen(text), b = std::strlen(tail);
  return a >= b && std::strcmp(text + a - b, tail) == 0;
}

// Local name of an element or attribute ("r:id" -> "id").
const char* local(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// The first child with this local name, or a null node. pugixml accepts calls on a null node and
// answers with empty results, so nested calls such as child(child(wb, "sheets"), "sheet") need no
// check in between.
pugi::xml_node child(pugi::xml_node node, const char* name) {
  for (pugi::xml_node c : node.children())
    if (std::strcmp(local(c.name()), name) == 0) return c;
  return {};
}

// Like child, but for attributes. Asking a <sheet> for "id" finds "r:id" whatever its prefix, and
// passes over "sheetId", whose local name is different.
pugi::xml_attribute attr(pugi::xml_node node, const char* name) {
  for (pugi::xml_attribute a : node.attributes())
    if (std::strcmp(local(a.name()), name) == 0) return a;
  return {};
}

// Appends the code point as UTF-8.
void put_utf8(std::string& out, unsigned cp) {
  // The caller decodes four hex digits, so cp is at most 0xFFFF and three bytes are enough. For
  // example 0x20AC becomes E2 82 AC.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads exactly four characters, so the caller must know that they exist. On false, value holds a
// partial result and must not be used.
bool hex4(const char* p, unsigned& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = p[i];
    value <<= 4;
    if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
    else return false;
  }
  return true;
}

// Appends a text node's value with the format's "_xHHHH_" escapes decoded.
void append_text(std::string& out, const char* text) {
  for (const char* p = text; *p; ++p) {
    unsigned cp;
    // The length is tested before p[6] and the digits are read, so a short tail such as "_x00" is
    // copied as it stands. "_x005F_x000D_" gives the literal text "_x000D_": the first seven
    // characters become "_", and the scan goes on behind them without looking at that underscore
    // again.
    if (p[0] == '_' && p[1] == 'x' && std::strlen(p) >= 7 && p[6] == '_' && hex4(p + 2, cp)) {
      put_utf8(out, cp);
      // Six here and one from the loop step pass over the seven characters of the escape.
      p += 6;
    } else {
      out += *p;
    }
  }
}

// The text of a string item (<si> or <is>): its <t>, or its rich-text runs'
// <t> joined; phonetic runs (<rPh>) are left out.
std::string item_text(pugi::xml_node item) {
  // A null item has no children and gives "", so cell_text can pass a missing <is> without a
  // check.
  std::string text;
  for (pugi::xml_node c : item.children()) {
    const char* name = local(c.name());
    if (std::strcmp(name, "t") == 0) {
      append_text(text, c.child_value());
    } else if (std::strcmp(name, "r") == 0) {
      pugi::xml_node t = child(c, "t");
      if (t) append_text(text, t.child_value());
    }
  }
  return text;
}

// "B12" -> column 2, row 12; false when it is no cell reference or lies
// outside the sheet's limits.
bool parse_ref(const char* ref, int& row, int& col) {
  const char* p = ref;
  long long c = 0, r = 0;
  int letters = 0;
  while (*p >= 'A' && *p <= 'Z') {
    // Letters count in base 26 with A as 1, so "AB" is 1 * 26 + 2 = 28.
    c = c * 26 + (*p - 'A' + 1);
    // The caps of three letters here and seven digits below keep c and r small however long the
    // text is. The real sheet limits are tested at the end.
    if (++letters > 3) return false;
    ++p;
  }
  if (*p == '$') return false;
  int digits = 0;
  while (*p >= '0' && *p <= '9') {
    r = r * 10 + (*p - '0');
    if (++digits > 7) return false;
    ++p;
  }
  // row and col are written only after every test has passed, so a rejected reference leaves the
  // caller's values as they were.
  if (*p || letters == 0 || digits == 0 || c > kSheet_Max_Cols || r < 1 || r > kSheet_Max_Rows) return false;
  row = static_cast<int>(r);
  col = static_cast<int>(c);
  return true;
}

// The whole text must be a number: "" and "12x" both fail. Where no number is found, from_chars
// leaves value as it was, and read_styles counts on this for a missing numFmtId.
bool parse_int(const char* text, long long& value) {
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && p == end;
}

// from_chars skips no blanks, so they are trimmed here first. It also ignores the locale: the
// decimal separator is the point on every machine, and "1.5E3" reads as 1500.
bool parse_double(const char* text, double& value) {
  while (*text == ' ') ++text;
  const char* end = text + std::strlen(text);
  while (end > text && end[-1] == ' ') --end;
  auto [p, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && p == end && p != text;
}

// One read of one workbook. Run loads the parts in order, and its helpers return 0 to go on or a
// status that is passed up when it is below 0. strings_ and date_styles_ must be filled before
// read_sheet, because cell_text looks its indexes up in them.
class Reader {
 public:
  Reader(const std::string& path, Sheet_Cells& cells, std::string& message)
      : path_(path), cells_(cells), message_(message) {}

  int Run() {
    int err = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's own records with each other, so an
    // inconsistent archive already fails here.
    archive_.zip = zip_open(path_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!archive_.zip) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, err);
      // A file that cannot be opened or read is told apart from one with the wrong content. If
      // libzip finds no archive, the file counts as damaged when Workbook_Format still takes it
      // for an .xlsx, and as no workbook otherwise.
      const int status = err == ZIP_ER_OPEN || err == ZIP_ER_NOENT || err == ZIP_ER_READ ? kSheet_Cannot_Open
                         : err == ZIP_ER_NOZIP && Workbook_Format(path_) != Sheet_Format::xlsx ? kSheet_Not_Workbook
                                                                                         : kSheet_Damaged;
      // The message is copied before zip_error_fini, because the text returned by
      // zip_error_strerror belongs to ze.
      message_ = std::string("cannot read the archive: ") + zip_error_strerror(&ze);
      zip_error_fini(&ze);
      return status;
    }
    std::string workbook_part = "xl/workbook.xml";
    pugi::xml_document rels;
    // The package relations name the workbook; without them the usual name.
    if (int st = load("_rels/.rels", rels, true); st < 0) return st;
    for (pugi::xml_node r : child(rels, "Relationships").children()) {
      // The first relation of this type that has a target wins. Its target is resolved from the
      // package root, hence the empty base folder.
      if (ends_with(r.attribute("Type").value(), "/officeDocument") && *r.attribute("Target").value()) {
        workbook_part = resolve_target("", r.attribute("Target").value());
        break;
      }
    }
    pugi::xml_document workbook;
    if (int st = load(workbook_part, workbook, false); st < 0) return st;
    pugi::xml_node wb = child(workbook, "workbook");
    // Read before any cell, since it decides which day the serial dates of this workbook are
    // counted from.
    date1904_ = is_true(attr(child(wb, "workbookPr"), "date1904").value());
    // The list is in tab order, so its first entry is the first sheet even if its part is named
    // sheet3.xml.
    pugi::xml_node first_sheet = child(child(wb, "sheets"), "sheet");
    if (!first_sheet) return damaged("the workbook lists no sheet");
    const std::string sheet_rid = attr(first_sheet, "id").value();

    pugi::xml_document wb_rels;
    if (int st = load(rels_of(workbook_part), wb_rels, false); st < 0) return st;
    std::string sheet_part, strings_part, styles_part;
    const std::string base = folder_of(workbook_part);
    for (pugi::xml_node r : child(wb_rels, "Relationships").children()) {
      const char* type = r.attribute("Type").value();
      const std::string target = resolve_target(base, r.attribute("Target").value());
      // The sheet is found by the relation id that the workbook gave, strings and styles by their
      // type. The id is tested first, and an empty id never matches.
      if (!sheet_rid.empty() && sheet_rid == r.attribute("Id").value()) sheet_part = target;
      else if (ends_with(type, "/sharedStrings")) strings_part = target;
      else if (ends_with(type, "/styles")) styles_part = target;
    }
    if (sheet_part.empty()) return damaged("the first sheet has no relation");
    // A workbook without shared strings or styles is accepted, but a part that a relation names
    // must load. Both come before read_sheet, which would otherwise find no strings and no date
    // styles.
    if (!strings_part.empty()) {
      if (int st = read_strings(strings_part); st < 0) return st;
    }
    if (!styles_part.empty()) {
      if (int st = read_styles(styles_part); st < 0) return st;
    }
    return read_sheet(sheet_part);
  }

 private:
  static bool is_true(const char* v) { return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0; }

  // Cells already stored are dropped, so a failure halfway through the sheet leaves the caller no
  // partial content. The status is returned so that callers can write "return damaged(...)".
  int damaged(const std::string& what) {
    message_ = "damaged workbook: " + what;
    cells_.Clear();
    return kSheet_Damaged;
  }

  // Loads and parses a part; an optional part that is missing leaves doc
  // empty.
  int load(const std::string& part, pugi::xml_document& doc, bool optional) {
    std::string data;
    bool missing = false;
    if (!read_part(archive_.zip, part, data, missing)) {
      if (missing && optional) return 0;
      return damaged(missing ? "missing part " + part : "cannot read part " + part);
    }
    // parse_ws_pcdata keeps text nodes made only of blanks, which pugixml drops by default;
    // without it a rich-text run holding a single space would vanish and join two words.
    // load_buffer works on its own copy, so data may go when load returns.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) return damaged("part " + part + ": " + parsed.description());
    return 0;
  }

  int read_strings(const std::string& part) {
    pugi::xml_document doc;
    if (int st = load(part, doc, false); st < 0) return st;
    // The position in strings_ is the index that cells use, so an empty <si> is stored too.
    // Skipping it would shift every later string.
    for (pugi::xml_node si : child(doc, "sst").children())
      if (std::strcmp(local(si.name()), "si") == 0) strings_.push_back(item_text(si));
    return 0;
  }

  int read_styles(const std::string& part) {
    pugi::xml_document doc;
    if (int st = load(part, doc, false); st < 0) return st;
    pugi::xml_node ss = child(doc, "styleSheet");
    std::set<long long> date_formats = {14, 15, 16, 17, 22, 27, 28, 29, 30, 31, 34, 35, 36, 50, 51, 52, 53, 54, 57, 58};
    for (pugi::xml_node f : child(ss, "numFmts").children()) {
      long long id;
      if (!parse_int(f.attribute("numFmtId").value(), id)) continue;
      // The file's own formats overrule the built-in list in both directions: a declared id 14
      // whose code is not a date is taken out of the set.
      if (Sheet_Format_Is_Date(f.attribute("formatCode").value())) date_formats.insert(id);
      else date_formats.erase(id);
    }
    for (pugi::xml_node xf : child(ss, "cellXfs").children()) {
      long long id = 0;
      parse_int(xf.attribute("numFmtId").value(), id);
      date_styles_.push_back(date_formats.count(id) > 0);
    }
    return 0;
  }

  int read_sheet(const std::string& part) {
    pugi::xml_document doc;
    if (int st = load(part, doc, false); st < 0) return st;
    pugi::xml_node data = child(child(doc, "worksheet"), "sheetData");
    // A row without a number follows the one before it: after a row with r="5" the next is 6. The
    // count starts at 0, so a first row without a number is row 1.
    int row = 0;
    for (pugi::xml_node r : data.children()) {
      if (std::strcmp(local(r.name()), "row") != 0) continue;
      if (pugi::xml_attribute ra = r.attribute("r")) {
        long long n;
        // The range is tested on the long long, before the cast to int could change the value.
        if (!parse_int(ra.value(), n) || n < 1 || n > kSheet_Max_Rows) return damaged("row number " + std::string(ra.value()));
        row = static_cast<int>(n);
      } else {
        if (++row > kSheet_Max_Rows) return damaged("too many rows");
      }
      // Carried from cell to cell within the row. After a cell "B2", one without a reference lands
      // in column 3.
      int col = 0;
      for (pugi::xml_node c : r.children()) {
        if (std::strcmp(local(c.name()), "c") != 0) continue;
        // A copy, so a cell reference that names another row moves that cell only and does not
        // disturb the row count.
        int cell_row = row;
        if (pugi::xml_attribute ref = c.attribute("r")) {
          if (!parse_ref(ref.value(), cell_row, col)) return damaged("cell reference " + std::string(ref.value()));
        } else if (++col > kSheet_Max_Cols) {
          return damaged("too many cells in row " + std::to_string(row));
        }
        std::string text;
        if (int st = cell_text(c, text); st < 0) return st;
        // Empty texts are not stored, so blank cells take no room.
        if (!text.empty()) cells_.Set(cell_row, col, std::move(text));
      }
    }
    return 0;
  }

  int cell_text(pugi::xml_node c, std::string& text) {
    const char* type = c.attribute("t").value();
    // Missing attributes and elements give "" and never null, so type and v can be compared
    // directly. A cell without a type falls through to the number branch.
    const char* v = child(c, "v").child_value();
    if (std::strcmp(type, "s") == 0) {
      long long index;
      if (!*v) return 0;
      // With three shared strings the valid indexes are 0 to 2; "3" makes the workbook damaged
      // instead of reading past the vector.
      if (!parse_int(v, index) || index < 0 || index >= static_cast<long long>(strings_.size()))
        return damaged("shared string index " + std::string(v));
      text = strings_[static_cast<size_t>(index)];
    } else if (std::strcmp(type, "inlineStr") == 0) {
      text = item_text(child(c, "is"));
    } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "e") == 0) {
      // A formula's text result and an error such as "#DIV/0!" are both stored in <v> as text and
      // are taken over as they stand.
      append_text(text, v);
    } else if (std::strcmp(type, "b") == 0) {
      if (*v) text = std::strcmp(v, "0") == 0 ? "False" : "True";
    } else {  // a number ("n", "d" written as a number, or no type)
      if (!*v) return 0;
      double number;
      if (std::strcmp(type, "d") == 0) {
        // An ISO date-time text: its date part.
        const std::string iso = v;
        // Without a "T", find returns npos and substr keeps the whole text.
        text = iso.substr(0, iso.find('T'));
        return 0;
      }
      if (!parse_double(v, number)) return damaged("number " + std::string(v));
      long long style = 0;
      if (pugi::xml_attribute s = c.attribute("s")) {
        if (!parse_int(s.value(), style) || style < 0) return damaged("style index " + std::string(s.value()));
      }
      // A style index beyond the known styles is not an error: the value is then treated as a
      // plain number. The bound also covers a workbook without a styles part.
      const bool is_date = style < static_cast<long long>(date_styles_.size()) && date_styles_[static_cast<size_t>(style)];
      text = is_date ? Sheet_Serial_Date(number, date1904_) : std::string();
      // If no date text came back, the number itself is shown, so the cell does not appear empty.
      if (text.empty()) text = Sheet_Number_Text(number);
    }
    return 0;
  }

  // The references are not owned and must outlive the Reader. Read_Xlsx_First_Sheet ensures this
  // by using a temporary within one call.
  const std::string& path_;
  Sheet_Cells& cells_;
  std::string& message_;
  Archive archive_;
  std::vector<std::string> strings_;
  std::vector<bool> date_styles_;
  bool date1904_ = false;
};

}  // namespace

int Read_Xlsx_First_Sheet(const std::string& path, Sheet_Cells& cells, std::string& message) {
  // Cleared before the run, because the failures of zip_open return without passing through
  // damaged.
  cells.Clear();
  message.clear();
  return Reader(path, cells, message).Run();
}

}  // namespace vdo
