/*
 * Turns drawing calls into PDF operators gathered in F_Page and writes them as numbered objects to
 * a temporary file, which EndDoc renames over the target. BeginDoc writes the information object
 * and opens the first page's stream, NewPage closes one stream and opens the next, and EndDoc adds
 * what the pages refer to and the cross-reference table. An object's number is its position in
 * F_Offsets, and EndDoc works out forward references beforehand, so the order of writing must
 * match that arithmetic. The first failure sets F_Failed, after which nothing more is written and
 * EndDoc discards the file.
 */
#include "reports/engine/pdf/pdf_text.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/codec.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/trace.h"
#include "reports/engine/pdf/pdf_shaper.h"

namespace vdo {
namespace {

// Two bytes: the code that splits or trims operator text at a line end counts on this length.
constexpr const char* kEol = "\r\n";

// Same order as TPDFFontName: the entry at index i becomes the resource /F(i + 1), so a change
// here must be made in the enum as well.
const char* const kBase_Fonts[14] = {
    "Helvetica",   "Helvetica-Bold",   "Helvetica-Oblique",   "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",     "Courier-Oblique",     "Courier-BoldOblique",
    "Times-Roman", "Times-Bold",       "Times-Italic",        "Times-BoldItalic",
    "Symbol",      "ZapfDingbats"};

// The code points of a program text: code page 1256 through the core's
// conversion, then UTF-8 decoded (the conversion's output is always well
// formed).
std::u32string code_points(const std::string& text) {
  const std::string utf8 = Cp1256_To_Utf8(text);
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many continuation bytes follow. For 0xD8 0xA7 extra is 1, and (0x18
    // << 6) | 0x27 gives U+0627.
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// The WinAnsi (code page 1252) byte of a code point; -1 when it has none.
int win_ansi(char32_t cp) {
  // These ranges have the same values in Unicode and code page 1252. The control characters 0x80
  // to 0x9F are in neither this test nor the map, so they give -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  static const std::map<char32_t, int> upper = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
      {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
      {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
      {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
      {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
  const auto found = upper.find(cp);
  return found == upper.end() ? -1 : found->second;
}

// True for an empty text, which therefore stays with the standard font and never looks for the
// free one.
bool all_win_ansi(const std::u32string& text) {
  return std::all_of(text.begin(), text.end(), [](char32_t cp) { return win_ansi(cp) >= 0; });
}

// A PDF literal string: "(", ")" and "\" escaped.
std::string literal(const std::string& bytes) {
  std::string out = "(";
  for (const char c : bytes) {
    // Unescaped, a lone bracket or a backslash would change where the string ends or what it says:
    // a(b becomes (a\(b).
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

// The text in WinAnsi, "?" for what it lacks.
std::string win_ansi_bytes(const std::u32string& text) {
  std::string out;
  for (const char32_t cp : text) {
    const int b = win_ansi(cp);
    out += b >= 0 ? static_cast<char>(b) : '?';
  }
  return out;
}

// A number with at most three decimals, no trailing zeros.
std::string num(double v) {
  // Rounding comes first, so -0.0004 is written as 0. Otherwise 0.36 becomes "0.360000" and then
  // "0.36"; the trimming stops at a digit because a whole number has already returned.
  const double r = std::round(v * 1000) / 1000;
  if (r == std::floor(r)) return std::to_string(static_cast<long long>(r));
  std::string s = std::to_string(r);
  while (s.back() == '0') s.pop_back();
  return s;
}

// Four upper-case hex digits of the low 16 bits, filled from the last digit backwards: 0x627 gives
// "0627". Higher bits are dropped, so callers split larger values first.
std::string hex4(unsigned v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s(4, '0');
  for (int i = 3; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 15];
  return s;
}

// UTF-16BE hex digits of the code points.
std::string utf16_hex(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) {
    // Beyond 16 bits a code point needs a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
    // gives D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += hex4(0xD800 + (cp >> 10)) + hex4(0xDC00 + (cp & 0x3FF));
    } else {
      out += hex4(cp);
    }
  }
  return out;
}

// Cross-reference entries have a fixed width, so an offset is filled with zeros to ten digits:
// 1234 becomes "0000001234".
std::string pad10(std::int64_t v) {
  std::string s = std::to_string(v);
  return std::string(s.size() < 10 ? 10 - s.size() : 0, '0') + s;
}

bool is_bold(TPDFFontName name) {
  switch (name) {
    case poHelveticaBold: case poHelveticaBoldOblique: case poCourierBold: case poCourierBoldOblique:
    case poTimesBold: case poTimesBoldItalic: return true;
    default: return false;
  }
}

}  // namespace

// A face of the free font as the document uses it: found once, then the
// glyphs shown. Each glyph with the characters it stands for gets its own
// character id (CID): one glyph may stand for different characters (a
// bracket and its mirror in right-to-left text), and the map to Unicode is
// kept per CID. CID 0 is the font's missing glyph.
struct TPrintPDF::Free_Face {
  bool bold = false;
  std::string file;  // empty: not found
  T_Pdf_Font_Metrics metrics;
  struct Cid {
    std::uint16_t glyph = 0;
    long width = 0;
    std::u32string text;  // in the order a reader takes it (below)
  };
  // The index is the CID. Entry 0 is there from the start for the missing glyph, so a size above 1
  // means that the face has shown something.
  std::vector<Cid> cids{Cid{}};
  // Finds the CID already made for a glyph and its text, the text being in the stored order, after
  // any reversal.
  std::map<std::pair<std::uint16_t, std::u32string>, std::uint16_t> by_glyph;
  // Zero until EndDoc has counted the objects that come before the face.
  int first_object = 0;  // the Type0 font's number in the file
  std::string resource() const { return bold ? "/FE2" : "/FE1"; }

  // The CID of the shaped glyph, made on first use. Readers share a glyph's
  // width among its characters left to right and then put right-to-left
  // text in logical order, so a right-to-left ligature's letters are mapped
  // in visual order (alef then lam for a lam-alef).
  std::uint16_t cid(const T_Pdf_Shaped_Glyph& g) {
    std::u32string text = g.text;
    if (g.right_to_left) std::reverse(text.begin(), text.end());
    const auto key = std::make_pair(g.id, text);
    const auto found = by_glyph.find(key);
    if (found != by_glyph.end()) return found->second;
    // CIDs are written as two bytes. Once 0 to 65535 are all taken, a new pair gets the missing
    // glyph instead of a number that would wrap round to another glyph.
    if (cids.size() > 0xFFFF) return 0;
    const auto made = static_cast<std::uint16_t>(cids.size());
    // The key holds its own copy of the text, so the text can be moved away here and the key still
    // used below.
    cids.push_back(Cid{g.id, std::lround(g.advance), std::move(text)});
    by_glyph.emplace(key, made);
    return made;
  }
};

// The constructor and destructor are defined in this file because the unique_ptr members need
// Free_Face complete, and the header only declares it.
TPrintPDF::TPrintPDF() = default;

TPrintPDF::~TPrintPDF() { clear(); }

// Drops an unfinished document and its temporary files, and resets the state for the next one.
// F_File is set only between BeginDoc and EndDoc, so a finished document is not touched. Resetting
// the faces makes the next document look for its fonts, and note a missing one, again.
void TPrintPDF::clear() {
  if (F_File != nullptr) {
    std::fclose(F_File);
    F_File = nullptr;
    std::error_code ignored;
    std::filesystem::remove(F_Temp_Name, ignored);
  }
  remove_images();
  F_Offset = 0;
  F_Offsets.clear();
  F_Page.clear();
  F_Contents.clear();
  F_Pages = 0;
  F_Faces[0].reset();
  F_Faces[1].reset();
  F_Started = false;
  F_Failed = false;
  F_Last_Error.clear();
  F_Notes.clear();
}

// Sets the image count back to zero too, so EndDoc calls it only after the image objects and their
// references are written.
void TPrintPDF::remove_images() {
  std::error_code ignored;
  for (const std::string& file : F_Image_Files) std::filesystem::remove(file, ignored);
  F_Image_Files.clear();
  F_Images = 0;
}

void TPrintPDF::fail(const std::string& why) {
  // Later failures are often results of the first, so the first reason is the one kept.
  if (F_Failed) return;
  F_Failed = true;
  F_Last_Error = why;
}

// F_Offset must equal the file position for the cross-reference table to be right, so every byte
// of the document goes through here. After a failure calls do nothing.
void TPrintPDF::write(const std::string& bytes) {
  if (F_Failed || F_File == nullptr) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), F_File) != bytes.size()) {
    fail("Cannot write the file " + FileName);
    return;
  }
  F_Offset += static_cast<std::int64_t>(bytes.size());
}

// Records the offset of the next object and writes its first line.
void TPrintPDF::begin_object() {
  // The offset is stored before the line is written, and the new size of the list is the object's
  // number. This goes on after a failure, so numbers and page entries stay consistent.
  F_Offsets.push_back(F_Offset);
  write(std::to_string(F_Offsets.size()) + " 0 obj" + kEol);
}

void TPrintPDF::BeginDoc() {
  clear();
  // Set even when the file cannot be created: drawing calls then still run harmlessly into memory,
  // and EndDoc reports the failure.
  F_Started = true;
  F_Pages = 1;
  if (FileName.empty() || FileName.back() == '/') {
    fail("Invalid filename.");
  } else {
    // A name in the target's own folder keeps both on one file system, which the rename in EndDoc
    // needs.
    F_Temp_Name = FileName + "." + New_Unique_Id() + ".tmp";
    F_File = std::fopen(F_Temp_Name.c_str(), "wb");
    if (F_File == nullptr) fail("Cannot create the file " + FileName);
  }
  const std::string session = Session_Id.empty() ? Default_Session_Id() : Session_Id;
  const std::string data_path = Get_Session_Path(session);
  // Without a session path the image bodies go to the system's temporary folder.
  const std::string folder =
      data_path.empty() ? std::filesystem::temp_directory_path().string() + "/" : Temp_Folder(data_path);
  F_Image_Stem = folder + "pdf" + New_Unique_Id() + "_im";

  write(std::string("%PDF-1.4") + kEol);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d%H%M%S", &local);
  // This must be the first object, as the trailer refers to the information as object 1.
  begin_object();
  std::string info = std::string("<<") + kEol;
  info += "/Producer " + literal(Producer) + kEol;
  info += "/Author " + literal(Author) + kEol;
  info += "/CreationDate (D:" + std::string(date) + ")" + kEol;
  info += "/Creator " + literal(Creator) + kEol;
  info += "/Keywords " + literal(Keywords) + kEol;
  info += "/Subject " + literal(Subject) + kEol;
  info += "/Title " + literal(TITLE) + kEol;
  info += std::string("/ModDate ()") + kEol + ">>" + kEol + "endobj" + kEol;
  write(info);
  open_content();
}

// The stream's length is not known yet, so the dictionary points to the object that close_content
// writes next. For page 1 one object exists: the content becomes object 2 and its length object 3.
void TPrintPDF::open_content() {
  F_Contents.push_back(static_cast<int>(F_Offsets.size()) + 1);
  begin_object();
  write("<< /Length " + std::to_string(F_Offsets.size() + 1) + " 0 R" + kEol + " >>" + kEol + "stream" + kEol);
  F_Page.clear();
}

// Each drawing call ends its text with a line end, so "endstream" starts on a line of its own and
// the length counts that last line end. The length object must follow at once, since open_content
// has already promised its number.
void TPrintPDF::close_content() {
  write(F_Page + "endstream" + kEol + "endobj" + kEol);
  begin_object();
  write(std::to_string(F_Page.size()) + kEol + "endobj" + kEol);
  F_Page.clear();
  F_Page.shrink_to_fit();
}

void TPrintPDF::NewPage() {
  if (!F_Started) return;
  close_content();
  ++F_Pages;
  open_content();
}

void TPrintPDF::Set_Font(const std::string& /*Font_name*/, bool bold, bool italic, int Font_Size) {
  Font.Name = bold && italic ? poTimesBoldItalic : bold ? poTimesBold : italic ? poTimesItalic : poTimesRoman;
  Font.Size = Font_Size;
}

std::string TPrintPDF::font_line(int size) const {
  // poTimesBold is 9 in the enum and gives /F10. poMSSansSerif would give 15, for which there is
  // no resource, so it is sent to Helvetica.
  const int resource = Font.Name == poMSSansSerif ? 1 : static_cast<int>(Font.Name) + 1;
  return "/F" + std::to_string(resource) + " " + std::to_string(size) + " Tf";
}

// Gives the face for this weight, or null when it cannot be used. The outcome is kept in F_Faces
// either way: a face with an empty file records the failure, so the search and the note are not
// repeated for each text.
TPrintPDF::Free_Face* TPrintPDF::free_face(bool bold) {
  std::unique_ptr<Free_Face>& face = F_Faces[bold ? 1 : 0];
  if (!face) {
    face = std::make_unique<Free_Face>();
    face->bold = bold;
    O_Pdf_Shaper* shaper = Pdf_Shaper();
    if (shaper != nullptr) {
      face->file = Find_Font_File(Free_Font_Family, bold);
      // A file whose metrics cannot be read counts as not found, because the font descriptor could
      // not be written from it.
      if (!face->file.empty() && !shaper->Metrics(face->file, face->metrics)) face->file.clear();
    }
    if (face->file.empty()) {
      const std::string name = Free_Font_Family + (bold ? " Bold" : "");
      F_Notes.push_back({kErr_Report_Font_Missing, "Report font is not installed: " + name});
    }
  }
  return face->file.empty() ? nullptr : face.get();
}

std::string TPrintPDF::text_operators(const std::string& text, bool restore_font) {
  const std::u32string points = code_points(text);
  // The free font is looked for only when some character needs it, and then it carries the whole
  // text, Latin characters included. Only boldness is passed on, so an italic font gives an
  // upright face.
  Free_Face* face = all_win_ansi(points) ? nullptr : free_face(is_bold(Font.Name));
  std::vector<T_Pdf_Shaped_Glyph> glyphs;
  double width = 0;
  O_Pdf_Shaper* shaper = Pdf_Shaper();
  // A failed shaping also leads to the standard font, with "?" for what it lacks.
  if (face != nullptr && (shaper == nullptr || !shaper->Shape(face->file, points, glyphs, width))) face = nullptr;
  if (face == nullptr) return font_line(Font.Size) + kEol + literal(win_ansi_bytes(points)) + " Tj";

  // Glyphs in visual order: each moved to its place by a TJ adjustment from
  // where the one before left the pen (its width), raised by the text rise.
  std::string out = face->resource() + " " + std::to_string(Font.Size) + " Tf" + kEol + "[";
  // Where a reader's pen stands after the last glyph, in thousandths of the font size from the
  // line's start.
  long pen = 0;
  double rise = 0;
  for (const T_Pdf_Shaped_Glyph& g : glyphs) {
    const std::uint16_t cid = face->cid(g);
    // Glyph offsets are per thousand of the font size, text rise is in points: 120 at size 12 is
    // 1.44. The array must be closed to change the rise, and differences too small for the three
    // decimals of num are passed over.
    const double glyph_rise = g.y * Font.Size / 1000.0;
    if (std::abs(glyph_rise - rise) > 0.0005) {
      out += std::string("] TJ") + kEol + num(glyph_rise) + " Ts" + kEol + "[";
      rise = glyph_rise;
    }
    const long x = std::lround(g.x);
    // A TJ number is subtracted from the position, so pen - x moves to x: with the pen at 600 and
    // the glyph at 650, -50 moves 50 to the right.
    if (x != pen) out += " " + std::to_string(pen - x) + " ";
    out += "<" + hex4(cid) + ">";
    // Uses the rounded width that goes into the font's /W array, as a reader will. Each x is
    // measured from the line's start, so rounding errors do not add up.
    pen = x + face->cids[cid].width;
  }
  out += "] TJ";
  // Text rise outlives the text object, so without this reset later text would be shifted too.
  if (rise != 0) out += std::string(kEol) + "0 Ts";
  if (restore_font) out += std::string(kEol) + font_line(Font.Size);
  return out;
}

void TPrintPDF::TextOut(int X, int Y, const std::string& Text) {
  if (!F_Started) return;
  // The font selection comes first in what text_operators gives.
  F_Page += std::string("BT") + kEol;
  const std::string ops = text_operators(Text, false);
  // The first line end closes the font selection. The position goes in between, and the + 2 skips
  // that line end. At a page height of 792, a Y of 100 is written as 692.
  const std::size_t tf_end = ops.find(kEol);
  F_Page += ops.substr(0, tf_end) + kEol;
  F_Page += std::to_string(X) + " " + std::to_string(PageHeight - Y) + " Td" + kEol;
  F_Page += ops.substr(tf_end + 2) + kEol + "ET" + kEol;
}

void TPrintPDF::MemoOut(int X, int Y, const TStringList& Lines) {
  if (!F_Started) return;
  F_Page += std::string("BT") + kEol + font_line(Font.Size) + kEol;
  F_Page += std::to_string(X) + " " + std::to_string(PageHeight - Y) + " Td" + kEol;
  const std::string standard = font_line(Font.Size);
  for (const std::string& line : Lines) {
    // Restoring the font after a free-font line is what lets the next standard line leave out its
    // own selection.
    std::string ops = text_operators(line, true);
    // A standard-font line needs no font selection: it is the memo's own.
    if (ops.compare(0, standard.size() + 2, standard + kEol) == 0) ops.erase(0, standard.size() + 2);
    // TD moves from the start of the current line, not from the pen, so the width of the text
    // shown does not matter. An empty line still moves down.
    F_Page += ops + kEol + "0 -12.5 TD" + kEol;
  }
  F_Page += std::string("ET") + kEol;
}

void TPrintPDF::DrawLine(int x1, int y1, int x2, int y2) {
  if (!F_Started) return;
  F_Page += std::to_string(x1) + " " + std::to_string(PageHeight - y1) + " m" + kEol;
  F_Page += std::to_string(x2) + " " + std::to_string(PageHeight - y2) + " l" + kEol;
  F_Page += std::to_string(LineWidth) + " w" + kEol + "S" + kEol;
}

// Four separate strokes round the outline; the line width and the check for a begun document come
// from DrawLine.
void TPrintPDF::DrawRectangle(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x1, y2);
  DrawLine(x1, y2, x2, y2);
  DrawLine(x2, y2, x2, y1);
  DrawLine(x2, y1, x1, y1);
}

void TPrintPDF::DrawBitmap(int X, int Y, const T_Pdf_Bitmap& ABitmap) {
  if (!F_Started || F_Failed) return;
  const std::size_t bytes = static_cast<std::size_t>(ABitmap.width) * 3 * static_cast<std::size_t>(ABitmap.height);
  // A negative size turns into a huge byte count above, but the sign tests reject it before any
  // use. A 100 by 50 bitmap must bring exactly 15000 bytes.
  if (ABitmap.width <= 0 || ABitmap.height <= 0 || ABitmap.rgb.size() != bytes) {
    fail("Invalid bitmap.");
    return;
  }
  const int n = F_Images + 1;
  const std::string file = F_Image_Stem + std::to_string(n);
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) {
    fail("Cannot create the image file " + file);
    return;
  }
  // Listed as soon as the file exists, so that it is deleted even if writing it fails below.
  F_Image_Files.push_back(file);
  F_Images = n;
  // The waiting file holds the dictionary, the "stream" line and the pixels. The object's first
  // line is left to EndDoc, because its number depends on how many pages come before it.
  std::string head = std::string("<< /Type /XObject") + kEol + "/Subtype /Image" + kEol;
  head += "/Width " + std::to_string(ABitmap.width) + kEol + "/Height " + std::to_string(ABitmap.height) + kEol;
  head += std::string("/ColorSpace /DeviceRGB") + kEol + "/BitsPerComponent 8" + kEol;
  head += "/Length " + std::to_string(bytes) + kEol + "/Name /Im" + std::to_string(n) + kEol + ">>" + kEol;
  head += std::string("stream") + kEol;
  const bool written = std::fwrite(head.data(), 1, head.size(), out) == head.size() &&
                       std::fwrite(ABitmap.rgb.data(), 1, bytes, out) == bytes;
  // Closing flushes buffered bytes and can fail as well. It is tested first so that the file is
  // closed even after a failed write.
  if (std::fclose(out) != 0 || !written) {
    fail("Cannot write the image file " + file);
    return;
  }
  const double dx = Pixels_Per_Inch_X > 0 ? Pixels_Per_Inch_X : 96;
  const double dy = Pixels_Per_Inch_Y > 0 ? Pixels_Per_Inch_Y : 96;
  // With the default page and 96 pixels per inch, a 96 by 96 bitmap gives 76.5 by 74.5 points, cut
  // to 76 by 74.
  const long w = static_cast<long>(ABitmap.width * static_cast<double>(PageWidth) / (8 * dx));
  const long h = static_cast<long>(ABitmap.height * static_cast<double>(PageHeight) / (10.625 * dy));
  F_Page += std::string("q") + kEol;
  // An image fills a unit square, which this matrix scales to w by h. PDF places the lower left
  // corner, so h is subtracted to make Y the top edge. The q and Q pair keeps the scaling from
  // later drawing.
  F_Page += std::to_string(w) + " 0 0 " + std::to_string(h) + " " + std::to_string(X) + " " +
            std::to_string(PageHeight - Y - h) + " cm" + kEol;
  F_Page += "/Im" + std::to_string(n) + " Do" + kEol + "Q" + kEol;
}

// Writes the face's six objects in the order their references assume: k the Type0 font, k + 1 the
// CID font, k + 2 the descriptor, k + 3 the font file, k + 4 the Unicode map, k + 5 the glyph map.
// Adding or moving one means changing these offsets and the step of 6 in EndDoc.
void TPrintPDF::write_free_face(Free_Face& face) {
  const int k = face.first_object;
  const std::string name = "/" + face.metrics.postscript_name;
  begin_object();
  write(std::string("<< /Type /Font") + kEol + "/Subtype /Type0" + kEol + "/BaseFont " + name + kEol +
        "/Encoding /Identity-H" + kEol + "/DescendantFonts [ " + std::to_string(k + 1) + " 0 R ]" + kEol +
        "/ToUnicode " + std::to_string(k + 4) + " 0 R" + kEol + ">>" + kEol + "endobj" + kEol);

  // The list starts at CID 1, and each width's place in it gives its CID. A line break before
  // every sixteenth keeps lines short.
  std::string widths = "/W [ 1 [";
  for (std::size_t c = 1; c < face.cids.size(); ++c)
    widths += std::string(c % 16 == 0 ? kEol : " ") + std::to_string(face.cids[c].width);
  widths += " ] ]";
  begin_object();
  write(std::string("<< /Type /Font") + kEol + "/Subtype /CIDFontType2" + kEol + "/BaseFont " + name + kEol +
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>" + kEol + "/FontDescriptor " +
        std::to_string(k + 2) + " 0 R" + kEol + "/CIDToGIDMap " + std::to_string(k + 5) + " 0 R" + kEol +
        "/DW 1000" + kEol + widths +
        kEol + ">>" + kEol + "endobj" + kEol);

  const T_Pdf_Font_Metrics& m = face.metrics;
  begin_object();
  write(std::string("<< /Type /FontDescriptor") + kEol + "/FontName " + name + kEol + "/Flags 32" + kEol +
        "/FontBBox [ " + num(m.bbox[0]) + " " + num(m.bbox[1]) + " " + num(m.bbox[2]) + " " + num(m.bbox[3]) +
        " ]" + kEol + "/ItalicAngle 0" + kEol + "/Ascent " + num(m.ascent) + kEol + "/Descent " + num(m.descent) +
        kEol + "/CapHeight " + num(m.cap_height) + kEol + "/StemV " + (face.bold ? "120" : "80") + kEol +
        "/FontFile2 " + std::to_string(k + 3) + " 0 R" + kEol + ">>" + kEol + "endobj" + kEol);

  // The font file, copied in as it lies on disk.
  begin_object();
  std::error_code error;
  // The size goes into the dictionary ahead of the data, so it is read first and compared with the
  // bytes copied afterwards.
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(face.file, error));
  std::FILE* in = error ? nullptr : std::fopen(face.file.c_str(), "rb");
  if (in == nullptr) {
    fail("Cannot read the font file " + face.file);
    return;
  }
  write("<< /Length " + std::to_string(size) + " /Length1 " + std::to_string(size) + " >>" + kEol + "stream" +
        kEol);
  std::int64_t copied = 0;
  char buffer[65536];
  for (std::size_t got; !F_Failed && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    write(std::string(buffer, got));
    copied += static_cast<std::int64_t>(got);
  }
  std::fclose(in);
  // A file that changed size or stopped early would make /Length wrong, so the document fails. If
  // a write had already failed, that earlier reason stays.
  if (copied != size) fail("Cannot read the font file " + face.file);
  write(std::string(kEol) + "endstream" + kEol + "endobj" + kEol);

  // Each glyph to the characters it stands for.
  std::vector<std::string> entries;
  // Glyphs of unknown text get no entry. A lam-alef ligature as CID 1 gives <0001> <06270644>.
  for (std::size_t c = 1; c < face.cids.size(); ++c)
    if (!face.cids[c].text.empty())
      entries.push_back("<" + hex4(static_cast<unsigned>(c)) + "> <" + utf16_hex(face.cids[c].text) + ">");
  std::string cmap = std::string("/CIDInit /ProcSet findresource begin") + kEol + "12 dict begin" + kEol +
                     "begincmap" + kEol +
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def" + kEol +
                     "/CMapName /Adobe-Identity-UCS def" + kEol + "/CMapType 2 def" + kEol +
                     "1 begincodespacerange" + kEol + "<0000> <FFFF>" + kEol + "endcodespacerange" + kEol;
  // A bfchar block may hold at most 100 entries, so 250 are written as blocks of 100, 100 and 50.
  for (std::size_t i = 0; i < entries.size(); i += 100) {
    const std::size_t end = std::min(entries.size(), i + 100);
    cmap += std::to_string(end - i) + " beginbfchar" + kEol;
    for (std::size_t j = i; j < end; ++j) cmap += entries[j] + kEol;
    cmap += std::string("endbfchar") + kEol;
  }
  cmap += std::string("endcmap") + kEol + "CMapName currentdict /CMap defineresource pop" + kEol + "end" + kEol +
          "end" + kEol;
  begin_object();
  write("<< /Length " + std::to_string(cmap.size()) + " >>" + kEol + "stream" + kEol + cmap + "endstream" + kEol +
        "endobj" + kEol);

  // Each CID's glyph, two bytes big-endian.
  std::string gids;
  // Starts at CID 0, because a reader finds a CID's glyph at byte 2 * CID: glyph 0x0123 for CID 1
  // puts 01 23 in bytes 2 and 3.
  for (const Free_Face::Cid& c : face.cids) {
    gids += static_cast<char>(c.glyph >> 8);
    gids += static_cast<char>(c.glyph & 0xFF);
  }
  begin_object();
  write("<< /Length " + std::to_string(gids.size()) + " >>" + kEol + "stream" + kEol + gids + kEol + "endstream" +
        kEol + "endobj" + kEol);
}

int TPrintPDF::EndDoc() {
  // Also the case for a second EndDoc without a new BeginDoc: it returns the error and leaves the
  // finished file alone.
  if (!F_Started) {
    fail("The document is not begun.");
  } else {
    close_content();
    const int pages = F_Pages;
    // Numbers of objects still to be written. With 2 pages and 1 image, objects 1 to 5 exist, the
    // outlines are 6, the fonts 7 to 20, the tree 21, the resources 22, the image 23, the pages 24
    // and 25, the catalog 26, and a free face starts at 27.
    const int outlines = 2 * pages + 2;
    const int first_font = outlines + 1;
    const int tree = outlines + 15;
    const int resources = tree + 1;
    const int first_image = resources + 1;
    const int first_page = first_image + F_Images;
    const int catalog = first_page + pages;
    int next = catalog + 1;
    std::vector<Free_Face*> used;
    for (auto& face : F_Faces)
      if (face && !face->file.empty() && face->cids.size() > 1) {
        face->first_object = next;
        next += 6;
        used.push_back(face.get());
      }

    begin_object();
    write(std::string("<< /Type /Outlines") + kEol + "/Count 0" + kEol + ">>" + kEol + "endobj" + kEol);
    for (int k = 1; k <= 14; ++k) {
      begin_object();
      write(std::string("<< /Type /Font") + kEol + "/Subtype /Type1" + kEol + "/Name /F" + std::to_string(k) + kEol +
            "/BaseFont /" + kBase_Fonts[k - 1] + kEol + "/Encoding /WinAnsiEncoding" + kEol + ">>" + kEol +
            "endobj" + kEol);
    }
    begin_object();
    std::string kids = std::string("<< /Type /Pages") + kEol + "/Kids [" + kEol;
    for (int p = 0; p < pages; ++p) kids += std::to_string(first_page + p) + " 0 R" + kEol;
    write(kids + "]" + kEol + "/Count " + std::to_string(pages) + kEol + ">>" + kEol + "endobj" + kEol);
    // One resource dictionary serves every page, so it names all fonts and images, whichever page
    // uses them.
    begin_object();
    std::string res = std::string("<< /ProcSet [ /PDF /Text /ImageC]") + kEol + "/XObject << " + kEol;
    for (int k = 1; k <= F_Images; ++k)
      res += "/Im" + std::to_string(k) + " " + std::to_string(first_image + k - 1) + " 0 R" + kEol;
    res += std::string(">>") + kEol + "/Font << " + kEol;
    for (int k = 1; k <= 14; ++k)
      res += "/F" + std::to_string(k) + " " + std::to_string(first_font + k - 1) + " 0 R " + kEol;
    for (const Free_Face* face : used)
      res += face->resource() + " " + std::to_string(face->first_object) + " 0 R " + kEol;
    write(res + ">>" + kEol + ">>" + kEol + "endobj" + kEol);

    // The copied file supplies the dictionary and pixels, so only the object's first line and its
    // end are added here. A failure ends the loop, as the document is then discarded.
    for (int k = 1; k <= F_Images && !F_Failed; ++k) {
      begin_object();
      const std::string& file = F_Image_Files[static_cast<std::size_t>(k - 1)];
      std::FILE* in = std::fopen(file.c_str(), "rb");
      if (in == nullptr) {
        fail("Cannot read the image file " + file);
        break;
      }
      char buffer[65536];
      for (std::size_t got; !F_Failed && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        write(std::string(buffer, got));
      std::fclose(in);
      write(std::string(kEol) + "endstream" + kEol + "endobj" + kEol);
    }
    for (int p = 0; p < pages; ++p) {
      begin_object();
      write(std::string("<< /Type /Page") + kEol + "/Parent " + std::to_string(tree) + " 0 R" + kEol +
            "/MediaBox [ 0 0 " + std::to_string(PageWidth) + " " + std::to_string(PageHeight) + "]" + kEol +
            "/Contents " + std::to_string(F_Contents[static_cast<std::size_t>(p)]) + " 0 R" + kEol +
            "/Resources " + std::to_string(resources) + " 0 R" + kEol + ">>" + kEol + "endobj" + kEol);
    }
    begin_object();
    write(std::string("<< /Type /Catalog") + kEol + "/Pages " + std::to_string(tree) + " 0 R" + kEol +
          "/Outlines " + std::to_string(outlines) + " 0 R" + kEol + ">>" + kEol + "endobj" + kEol);
    // Same order as the numbers were given out above.
    for (Free_Face* face : used) write_free_face(*face);

    // Taken before the table is written, since startxref must give the position of the word xref.
    // The count is one more than the objects written, for the free entry 0.
    const std::int64_t xref = F_Offset;
    const int count = static_cast<int>(F_Offsets.size()) + 1;
    std::string tail = std::string("xref") + kEol + "0 " + std::to_string(count) + kEol + "0000000000 65535 f" + kEol;
    for (const std::int64_t offset : F_Offsets) tail += pad10(offset) + " 00000 n" + kEol;
    tail += std::string("trailer") + kEol + "<< /Size " + std::to_string(count) + kEol + "/Root " +
            std::to_string(catalog) + " 0 R" + kEol + "/Info 1 0 R" + kEol + ">>" + kEol + "startxref" + kEol +
            std::to_string(xref) + kEol + "%%EOF" + kEol;
    write(tail);
  }

  remove_images();
  if (F_File != nullptr) {
    // Buffered bytes may reach the disk only now, so the close must succeed before the file may
    // replace the target.
    const bool closed = std::fclose(F_File) == 0;
    F_File = nullptr;
    if (!closed) fail("Cannot write the file " + FileName);
    std::error_code error;
    if (!F_Failed) {
      std::filesystem::rename(F_Temp_Name, FileName, error);
      if (error) fail("Cannot write the file " + FileName + ": " + error.message());
    }
    // Tested again because the rename itself may have failed; the temporary file is then removed
    // as after any other failure.
    if (F_Failed) std::filesystem::remove(F_Temp_Name, error);
  }
  // Drawing calls are ignored from here until the next BeginDoc, while the notes and the last
  // error stay readable.
  F_Started = false;
  if (!F_Failed) return 0;
  const std::string session = Session_Id.empty() ? Default_Session_Id() : Session_Id;
  Write_Err_Log(session, "CAN NOT CREATE DOC. " + FileName + " : " + F_Last_Error);
  return kErr_Cannot_Create_Doc;
}

}  // namespace vdo
