// The text PDF writer, its files checked with independent readers: qpdf's
// structural check, poppler's pdfinfo, pdffonts, pdfimages, pdftoppm and
// pdftotext, and Python (with Pillow) for what a reader extracts and shows.
#include "reports/engine/pdf/pdf_text.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/session_info.h"
#include "core/status.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "reports/engine/paint/pdf_bitmap.h"
#include "reports/engine/pdf/pdf_shaper.h"
#include "reports/engine/pdf_readers.h"

namespace vdo {
namespace {

// Sessions whose data folder is the test's own, so the writer's image
// temporaries land where the test can see them.
class Folder_Session_Info : public O_Session_Info {
 public:
  // Registering returns the session info that was active, which is kept for the destructor.
  // Members are initialised in declaration order, so folder_ is already set when this object
  // becomes reachable.
  explicit Folder_Session_Info(std::string folder)
      : folder_(std::move(folder)), before_(Register_Session_Info(this)) {}
  // Puts the earlier session info back, so nested instances must end in the reverse order of their
  // making.
  ~Folder_Session_Info() override { Register_Session_Info(before_); }
  // The argument is ignored: whichever path is asked for, the answer is the test's folder.
  std::string Get_Session_Path(const std::string&) override { return folder_; }

 private:
  std::string folder_;
  O_Session_Info* before_;
};

// Every cross-reference entry points at its object's first line; /Size is
// the number of entries and startxref the table's offset.
void expect_xref_sound(const std::string& text) {
  // Searches from the end, so the same bytes earlier in the file are not taken for the table.
  // Adding 2 steps over the CR LF before the keyword.
  const std::size_t xref = text.rfind("\r\nxref\r\n") + 2;
  // When nothing is found, rfind gives npos, and npos + 2 wraps round to 1. The ASSERT leaves this
  // helper only; the calling test goes on.
  ASSERT_NE(xref, 1u);
  EXPECT_NE(text.find("startxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n"), std::string::npos);
  std::smatch size;
  const std::string tail = text.substr(xref);
  ASSERT_TRUE(std::regex_search(tail, size, std::regex("^xref\r\n0 ([0-9]+)\r\n")));
  const int count = std::stoi(size[1].str());
  EXPECT_NE(tail.find("/Size " + std::to_string(count) + "\r\n"), std::string::npos);
  // The match covers the keyword line and the "0 count" line, so the entries start right behind
  // it.
  const std::size_t table = xref + static_cast<std::size_t>(size.length(0));
  // Entry 0 is the head of the free list and describes no object, which is why the loop starts at
  // 1.
  EXPECT_EQ(text.substr(table, 20), "0000000000 65535 f\r\n");
  for (int n = 1; n < count; ++n) {
    // Entries have a fixed width of 20 bytes: ten digits of offset and ten of generation, kind and
    // line end. Object 3 is thus read at table + 60.
    const std::string entry = text.substr(table + 20 * static_cast<std::size_t>(n), 20);
    ASSERT_EQ(entry.substr(10), " 00000 n\r\n") << n;
    const std::size_t offset = std::stoul(entry.substr(0, 10));
    // The 6 is the length of " 0 obj"; for object 12 the 8 characters "12 0 obj" must stand
    // exactly at the offset.
    EXPECT_EQ(text.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
  }
}

// The writer takes its text in code page 1256, one byte a character, while the literals here are
// UTF-8.
std::string cp1256(const char* utf8) { return Utf8_To_Cp1256(utf8); }

// A bitmap of four coloured quarters, made as the program makes them: a
// picture read by `Pdf_Bitmap_Of`.
T_Pdf_Bitmap quarters(int width, int height, const QColor (&colours)[4]) {
  // The format keeps an alpha channel, which the half transparent quarter needs. Colours go by row
  // and then column: 0 top left, 1 top right, 2 bottom left, 3 bottom right, as the lower half
  // adds 2 and the right half adds 1.
  QImage picture(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.setPixelColor(x, y, colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]);
  return Pdf_Bitmap_Of(picture);
}

class Pdf_Text_Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    // The shell's "command -v" prints where a tool is and prints nothing for a missing one, so
    // empty output means it is not installed. A failed ASSERT here keeps the test body from
    // running.
    for (const char* tool : {"qpdf", "pdfinfo", "pdffonts", "pdfimages", "pdftoppm", "pdftotext"})
      ASSERT_EQ(run(std::string("command -v ") + tool).empty(), false) << tool << " is not installed";
  }
  // The files left in the session's temporary folder.
  int temporaries() const {
    int files = 0;
    std::error_code ignored;
    // The folder may not exist yet. With an error code the iterator then equals the end instead of
    // throwing, and the count is 0.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.file("Temp"), ignored))
      files += entry.is_regular_file();
    return files;
  }
  // Must stay declared before session_, whose initialiser reads this folder.
  Temp_Dir dir_{"vdo_pdf_text"};
  Folder_Session_Info session_{dir_.folder()};
};

TEST_F(Pdf_Text_Test, ADocumentWithoutDrawingHasOneEmptyPage) {
  TPrintPDF pdf;
  pdf.FileName = dir_.file("empty.pdf");
  pdf.BeginDoc();
  // BeginDoc has already opened the first page, so a document with no drawing still has one.
  EXPECT_EQ(pdf.PageNumber(), 1);
  ASSERT_EQ(pdf.EndDoc(), 0) << pdf.Last_Error();
  expect_valid(pdf.FileName);
  EXPECT_EQ(pdfinfo_value(pdf.FileName, "Pages"), "1");
  EXPECT_EQ(pdfinfo_value(pdf.FileName, "Producer"), "Orvane Quillon");
  const std::string text = file_text(pdf.FileName);
  // rfind limited to position 0 is a test of the file's beginning.
  EXPECT_EQ(text.rfind("%PDF-1.4\r\n1 0 obj\r\n<<\r\n/Producer (Orvane Quillon)\r\n", 0), 0u);
  // The length of a page's content is an object of its own, right after the stream, and is 0 for a
  // page without drawing.
  EXPECT_NE(text.find("2 0 obj\r\n<< /Length 3 0 R\r\n >>\r\nstream\r\nendstream\r\nendobj\r\n"
                      "3 0 obj\r\n0\r\nendobj\r\n"),
            std::string::npos);
  // One page: outlines 4, fonts 5..18, tree 19, resources 20, page 21,
  // catalog 22.
  EXPECT_NE(text.find("4 0 obj\r\n<< /Type /Outlines\r\n/Count 0\r\n>>"), std::string::npos);
  // Font Fn is object n + 4 here: F1 is 5 and F14 is 18.
  EXPECT_NE(text.find("18 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F14\r\n/BaseFont /ZapfDingbats"),
            std::string::npos);
  EXPECT_NE(text.find("21 0 obj\r\n<< /Type /Page\r\n/Parent 19 0 R\r\n/MediaBox [ 0 0 612 792]\r\n"
                      "/Contents 2 0 R\r\n/Resources 20 0 R\r\n>>"),
            std::string::npos);
  EXPECT_NE(text.find("/Root 22 0 R\r\n/Info 1 0 R\r\n"), std::string::npos);
  expect_xref_sound(text);
  // The pattern finds a LF that follows anything but a CR.
  EXPECT_EQ(std::regex_search(text, std::regex("[^\r]\n")), false) << "a line not ended by CR LF";
}

TEST_F(Pdf_Text_Test, PagesStreamEscapeTheirTextsAndTakeTheLastPageWidth) {
  TPrintPDF pdf;
  pdf.FileName = dir_.file("three.pdf");
  // Balanced and lone parentheses and a backslash all have special meaning in a PDF string;
  // pdfinfo must read them back unchanged.
  pdf.TITLE = "Sales (March) \\ Q1";
  pdf.Subject = "a ) lone";
  pdf.BeginDoc();
  // Callers measure y from the top and the file from the bottom: on a page 792 high, 100 becomes
  // 692.
  pdf.TextOut(72, 100, "Total (net) \\ 5");
  // The arguments are two corners, not a corner and a size: x runs from 50 to 300, and y from 792
  // - 50 = 742 to 792 - 200 = 592. The sides are written as four separate lines.
  pdf.DrawRectangle(50, 50, 300, 200);
  pdf.NewPage();
  pdf.MemoOut(72, 100, {"First (line)", "Second line"});
  pdf.NewPage();
  pdf.DrawLine(10, 20, 30, 40);
  EXPECT_EQ(pdf.PageNumber(), 3);
  pdf.PageWidth = 700;  // after drawing: every page gets it
  ASSERT_EQ(pdf.EndDoc(), 0) << pdf.Last_Error();
  expect_valid(pdf.FileName);
  EXPECT_EQ(pdfinfo_value(pdf.FileName, "Title"), "Sales (March) \\ Q1");
  EXPECT_EQ(pdfinfo_value(pdf.FileName, "Subject"), "a ) lone");
  // With a page range pdfinfo prints the size of each page rather than one for the document.
  const std::string sizes = run("pdfinfo -f 1 -l 3 '" + pdf.FileName + "'");
  for (int page = 1; page <= 3; ++page)
    EXPECT_TRUE(std::regex_search(sizes, std::regex("Page +" + std::to_string(page) + " size: +700 x 792 pts")))
        << sizes;
  const std::string text = file_text(pdf.FileName);
  const std::string page1 =
      "BT\r\n/F9 12 Tf\r\n72 692 Td\r\n(Total \\(net\\) \\\\ 5) Tj\r\nET\r\n"
      "50 742 m\r\n50 592 l\r\n1 w\r\nS\r\n50 592 m\r\n300 592 l\r\n1 w\r\nS\r\n"
      "300 592 m\r\n300 742 l\r\n1 w\r\nS\r\n300 742 m\r\n50 742 l\r\n1 w\r\nS\r\n";
  // The length object must equal the size of page1, so the CR LF before endstream is counted and
  // the one after stream is not.
  EXPECT_NE(text.find("stream\r\n" + page1 + "endstream\r\nendobj\r\n3 0 obj\r\n" + std::to_string(page1.size())),
            std::string::npos);
  // Page 2 starts at object 4, as page 1 took 2 and 3 for its stream and length. Each memo line,
  // the last included, is followed by a move 12.5 down.
  EXPECT_NE(text.find("4 0 obj\r\n<< /Length 5 0 R\r\n >>\r\nstream\r\nBT\r\n/F9 12 Tf\r\n72 692 Td\r\n"
                      "(First \\(line\\)) Tj\r\n0 -12.5 TD\r\n(Second line) Tj\r\n0 -12.5 TD\r\nET\r\n"),
            std::string::npos);
  expect_xref_sound(text);
  EXPECT_EQ(std::regex_search(text, std::regex("[^\r]\n")), false) << "a line not ended by CR LF";
  const std::string words = run("pdftotext -layout '" + pdf.FileName + "' -");
  EXPECT_NE(words.find("Total (net) \\ 5"), std::string::npos) << words;
  EXPECT_NE(words.find("First (line)"), std::string::npos) << words;
}

TEST_F(Pdf_Text_Test, TheTimesFaceFollowsTheStyleOnly) {
  struct Case {
    const char* name;
    bool bold, italic;
    const char* resource;
  };
  // The resource number is 9, plus 1 for bold, plus 2 for italic: bold italic gives F12. The
  // family names differ so that any influence of theirs would show.
  const Case cases[] = {{"Arial", true, true, "/F12 10 Tf"},
                        {"Courier New", true, false, "/F10 10 Tf"},
                        {"Tahoma", false, true, "/F11 10 Tf"},
                        {"Helvetica", false, false, "/F9 10 Tf"}};
  TPrintPDF pdf;
  pdf.FileName = dir_.file("fonts.pdf");
  pdf.BeginDoc();
  for (const Case& c : cases) {
    pdf.Set_Font(c.name, c.bold, c.italic, 10);
    pdf.TextOut(10, 10, c.name);
  }
  ASSERT_EQ(pdf.EndDoc(), 0);
  const std::string text = file_text(pdf.FileName);
  for (const Case& c : cases)
    EXPECT_NE(text.find(std::string("BT\r\n") + c.resource + "\r\n10 782 Td\r\n(" + c.name + ") Tj"),
              std::string::npos)
        << c.name;
  // The fourteen standard fonts, none embedded.
  const std::string fonts = run("pdffonts '" + pdf.FileName + "'");
  // The three "no" columns are embedded, subset and Unicode map. All fourteen fonts are listed
  // although this page uses four of them.
  int standard = 0;
  std::istringstream lines(fonts);
  for (std::string line; std::getline(lines, line);)
    if (std::regex_search(line, std::regex("Type 1 +WinAnsi +no +no +no"))) ++standard;
  EXPECT_EQ(standard, 14) << fonts;
}

// What a reader extracts, normalised by a Python oracle: NFKC (presentation
// forms back to letters), directional marks and blanks removed, since
// poppler spaces neutral characters in right-to-left lines its own way.
constexpr const char* kExtract_Oracle = R"py(
import subprocess, sys, unicodedata
def norm(s):
    s = unicodedata.normalize("NFKC", s)
    return "".join(c for c in s if not c.isspace() and unicodedata.category(c) != "Cf")
pdf = sys.argv[1]
for page, want in enumerate(sys.argv[2:], start=1):
    got = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), pdf, "-"],
                         capture_output=True, text=True).stdout
    print("ok" if norm(got) == norm(want) else "page %d: got %r want %r" % (page, got, want))
)py";

TEST_F(Pdf_Text_Test, TextBeyondWinAnsiIsEmbeddedAndExtractedInLogicalOrder) {
  // text: as the program holds it; bold: its face; read: what poppler
  // extracts when it is not the text itself. Poppler orders the words of a
  // line by a simple rule, not the bidirectional algorithm: a number (with
  // a bracket beside it) at the end of a right-to-left run is read as a word
  // of its own in place, so those two lines come out with it moved; every
  // character is there, brackets the right way round.
  struct Case {
    const char* text;
    bool bold;
    const char* read;
  };
  // Each case gets a page of its own, since the oracle compares page n with its n-th text. The
  // texts go through the shell in single quotes and so must not contain one.
  const Case cases[] = {{"Total BP 1,234.50", false, nullptr},
                        {"محمد عبد الله", false, nullptr},
                        {"لا إله", false, nullptr},
                        {"Total مجموع BP", false, nullptr},
                        {"فاتورة رقم 345 بتاريخ 2026/12/14", false, nullptr},
                        {"شركة النور (فرع الشمال)", true, nullptr},
                        {"Total مجموع 12", false, "Total 12 مجموع"},
                        {"عميل: شركة النور (فرع 2)", true, "عميل: شركة النور (فرع )2"}};
  TPrintPDF pdf;
  pdf.FileName = dir_.file("arabic.pdf");
  pdf.BeginDoc();
  std::string args = "'" + pdf.FileName + "'";
  std::string all_ok;
  for (const Case& c : cases) {
    // Comparing addresses singles out the first case, which uses the page BeginDoc opened.
    if (&c != cases) pdf.NewPage();
    pdf.Set_Font("Times", c.bold, false, 14);
    pdf.TextOut(40, 100, cp1256(c.text));
    // The oracle gets the UTF-8 text while the writer got the code page form, so the test also
    // covers the way back to Unicode.
    args += std::string(" '") + (c.read != nullptr ? c.read : c.text) + "'";
    all_ok += "ok\n";
  }
  ASSERT_EQ(pdf.EndDoc(), 0) << pdf.Last_Error();
  // A missing font would leave a note here and question marks on the page.
  EXPECT_TRUE(pdf.Notes().empty());
  expect_valid(pdf.FileName);
  std::string out;
  ASSERT_TRUE(Run_Python(dir_.path().string(), "extract.py", kExtract_Oracle, args, out)) << out;
  EXPECT_EQ(out, all_ok);
  const std::string text = file_text(pdf.FileName);
  EXPECT_NE(text.find("(Total BP 1,234.50) Tj"), std::string::npos) << "Latin text stays in the standard font";
  // FE1 is the regular embedded face and FE2 the bold one. Their text is shown as an array, unlike
  // the plain string of the standard font.
  EXPECT_NE(text.find("/FE1 14 Tf\r\n40 692 Td\r\n["), std::string::npos);
  EXPECT_NE(text.find("/FE2 14 Tf\r\n40 692 Td\r\n["), std::string::npos);
  expect_xref_sound(text);
  // Two faces, each embedded once with its map to Unicode.
  const std::string fonts = run("pdffonts '" + pdf.FileName + "'");
  // The blank required after the name keeps the bold face from matching. The last columns say
  // embedded, not a subset, with a Unicode map.
  EXPECT_TRUE(std::regex_search(fonts, std::regex("DejaVuSans +CID TrueType +Identity-H +yes +no +yes"))) << fonts;
  EXPECT_TRUE(std::regex_search(fonts, std::regex("DejaVuSans-Bold +CID TrueType +Identity-H +yes +no +yes")))
      << fonts;
}

// How a reader shows the text, against an independent shaper: the page
// rendered by pdftoppm and Pillow's libraqm layout (right to left) of the
// same text in the same font and size, as ink masks cropped to their boxes
// and overlaid at the best of a few pixels' shifts (intersection over
// union). The same text laid out without shaping, in logical order and in
// visual order, is the control.
constexpr const char* kShape_Oracle = R"py(
import sys
from PIL import Image, ImageChops, ImageDraw, ImageFont
page, font_file, size, text = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
def ink(img):
    g = img.convert("L").point(lambda v: 255 if v < 128 else 0)
    return g.crop(g.getbbox())
def pillow(text, engine, direction=None):
    font = ImageFont.truetype(font_file, size, layout_engine=engine)
    img = Image.new("L", (size * len(text) + 200, size * 3), 255)
    ImageDraw.Draw(img).text((100, size), text, font=font, fill=0, **({"direction": direction} if direction else {}))
    return ink(img)
def iou(a, b):
    w, h = max(a.width, b.width) + 6, max(a.height, b.height) + 6
    A = Image.new("L", (w, h), 0)
    A.paste(a, (3, 3))
    best = 0.0
    for dx in range(-3, 4):
        for dy in range(-3, 4):
            B = Image.new("L", (w, h), 0)
            B.paste(b, (3 + dx, 3 + dy))
            union = ImageChops.lighter(A, B).histogram()[255]
            best = max(best, ImageChops.multiply(A, B).histogram()[255] / union if union else 0.0)
    return best
assert ImageFont.core.HAVE_RAQM, "Pillow without libraqm"
pdf = ink(Image.open(page))
print("%.3f %.3f %.3f" % (iou(pdf, pillow(text, ImageFont.Layout.RAQM, "rtl")),
                          iou(pdf, pillow(text, ImageFont.Layout.BASIC)),
                          iou(pdf, pillow(text[::-1], ImageFont.Layout.BASIC))))
)py";

TEST_F(Pdf_Text_Test, ArabicIsShapedRightToLeftAsAnIndependentShaperDoesIt) {
  // Pillow is given this same font file, so a difference in the pictures comes from layout and not
  // from other glyph shapes.
  const std::string font = Find_Font_File("DejaVu Sans", false);
  ASSERT_FALSE(font.empty()) << "DejaVu Sans is not installed";
  // The file names are the same on each pass, so a pass overwrites the PDF and the picture of the
  // one before.
  for (const char* text : {"محمد عبد الله", "لا إله إلا هو", "تسليم الشحنة"}) {
    SCOPED_TRACE(text);
    TPrintPDF pdf;
    pdf.FileName = dir_.file("shaped.pdf");
    pdf.BeginDoc();
    pdf.Set_Font("", false, false, 48);
    pdf.TextOut(40, 200, cp1256(text));
    ASSERT_EQ(pdf.EndDoc(), 0);
    // 144 dots an inch: 96 pixels an em.
    run("pdftoppm -r 144 -png '" + pdf.FileName + "' '" + dir_.file("shaped") + "'");
    std::string out;
    ASSERT_TRUE(Run_Python(dir_.path().string(), "shape.py", kShape_Oracle,
                           "'" + dir_.file("shaped-1.png") + "' '" + font + "' 96 '" + text + "'", out))
        << out;
    // The starting values are the failing ones: a score that was not read could not pass the
    // limits below.
    double shaped = 0, logical = 1, visual = 1;
    ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf %lf", &shaped, &logical, &visual), 3) << out;
    // High overlap proves little by itself, as any two lines of Arabic ink share some area. The
    // unshaped layouts must stay at 0.4 or less, which leaves a clear gap to the 0.7 asked of the
    // shaped one.
    EXPECT_GE(shaped, 0.7) << out;
    EXPECT_LE(logical, 0.4) << out;
    EXPECT_LE(visual, 0.4) << out;
  }
}

TEST_F(Pdf_Text_Test, MemoLinesMixTheStandardAndTheFreeFont) {
  TPrintPDF pdf;
  pdf.FileName = dir_.file("memo.pdf");
  pdf.BeginDoc();
  // The middle line alone needs the embedded font, so the writer has to change font twice within
  // one memo.
  pdf.MemoOut(40, 100, {"Customer", cp1256("أحمد"), "Paid"});
  ASSERT_EQ(pdf.EndDoc(), 0);
  expect_valid(pdf.FileName);
  // The fourteen standard fonts and one embedded face with its Unicode map.
  const std::string fonts = run("pdffonts '" + pdf.FileName + "'");
  int standard = 0, embedded = 0;
  std::istringstream lines(fonts);
  for (std::string line; std::getline(lines, line);) {
    // A match adds 1 and a miss 0.
    standard += std::regex_search(line, std::regex("Type 1 +WinAnsi +no +no +no"));
    embedded += std::regex_search(line, std::regex("^DejaVuSans +CID TrueType +Identity-H +yes +no +yes"));
  }
  EXPECT_EQ(standard, 14) << fonts;
  EXPECT_EQ(embedded, 1) << fonts;
  // pdffonts prints two heading lines and then one line a font, 17 in all, so a sixteenth font of
  // any kind would fail here.
  EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 2 + 15) << fonts;
  std::string out;
  // The oracle removes blanks and line ends before comparing, so the three lines can be given as
  // one text.
  ASSERT_TRUE(Run_Python(dir_.path().string(), "extract.py", kExtract_Oracle,
                         "'" + pdf.FileName + "' 'Customer أحمد Paid'", out));
  EXPECT_EQ(out, "ok\n");
  // The free font's line restores the memo's font for the line after it.
  const std::string text = file_text(pdf.FileName);
  // A font stays selected until the next Tf. Without F9 set again, the bytes of "Paid" would be
  // read as glyph codes of the embedded font.
  EXPECT_TRUE(std::regex_search(text, std::regex("\\] TJ\r\n/F9 12 Tf\r\n0 -12.5 TD\r\n\\(Paid\\) Tj")));
}

TEST_F(Pdf_Text_Test, WithoutTheFreeFontTextFallsBackToQuestionMarksAndSaysSo) {
  struct Case {
    const char* what;
    const char* family;
    bool shaper;
  };
  const Case cases[] = {{"a font fontconfig does not have", "No Such Family Vdo", true},
                        {"no shaper registered", "DejaVu Sans", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Registering null takes the shaper away and returns it, to be put back once the document is
    // written. In the other case the shaper stays and the family is what is missing.
    O_Pdf_Shaper* registered = c.shaper ? nullptr : Register_Pdf_Shaper(nullptr);
    TPrintPDF pdf;
    pdf.FileName = dir_.file("missing.pdf");
    pdf.Free_Font_Family = c.family;
    pdf.BeginDoc();
    pdf.TextOut(40, 100, cp1256("Name: محمد"));
    pdf.TextOut(40, 140, cp1256("علي"));
    ASSERT_EQ(pdf.EndDoc(), 0);
    if (!c.shaper) Register_Pdf_Shaper(registered);
    expect_valid(pdf.FileName);
    // Two texts needed the font, but the document carries one note.
    ASSERT_EQ(pdf.Notes().size(), 1u);
    EXPECT_EQ(pdf.Notes()[0].code, kErr_Report_Font_Missing);
    EXPECT_EQ(pdf.Notes()[0].text, std::string("Report font is not installed: ") + c.family);
    const std::string text = file_text(pdf.FileName);
    EXPECT_NE(text.find("(Name: ?\?\?\?) Tj"), std::string::npos);
    EXPECT_NE(text.find("(?\?\?) Tj"), std::string::npos);
    EXPECT_EQ(run("pdffonts '" + pdf.FileName + "'").find("CID"), std::string::npos);
    // A new document starts with no notes.
    pdf.BeginDoc();
    ASSERT_EQ(pdf.EndDoc(), 0);
    EXPECT_TRUE(pdf.Notes().empty());
  }
}

TEST_F(Pdf_Text_Test, BitmapsShowTheirColoursAtTheirPlace) {
  // The last quarter half transparent: drawn over white.
  const QColor colours[4] = {QColor(220, 20, 30), QColor(20, 180, 40), QColor(30, 40, 200), QColor(0, 0, 0, 128)};
  // Black with alpha 128 over white leaves 255 - 128 = 127 in each channel.
  const QColor shown[4] = {colours[0], colours[1], colours[2], QColor(127, 127, 127)};
  TPrintPDF pdf;
  pdf.FileName = dir_.file("bitmap.pdf");
  // A page of 8 by 10.625 screen inches at 72 pixels an inch: one pixel a point.
  pdf.Pixels_Per_Inch_X = 72;
  pdf.Pixels_Per_Inch_Y = 72;
  pdf.PageWidth = 576;
  pdf.PageHeight = 765;
  pdf.BeginDoc();
  pdf.DrawBitmap(100, 50, quarters(80, 60, colours));
  pdf.NewPage();
  pdf.DrawBitmap(0, 0, quarters(40, 20, colours));
  // A bitmap's bytes go to a file of their own when it is drawn, one for each call; EndDoc moves
  // them into the PDF and removes the files.
  EXPECT_EQ(temporaries(), 2) << "image bodies wait in the session's temporary folder";
  ASSERT_EQ(pdf.EndDoc(), 0) << pdf.Last_Error();
  EXPECT_EQ(temporaries(), 0);
  expect_valid(pdf.FileName);
  const std::vector<Listed_Image> images = listed_images(pdf.FileName);
  // Two images and no more: pdfimages lists a transparency mask as an entry of its own, so the
  // alpha was merged into the colours.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].page, 1);
  EXPECT_EQ(images[0].width, 80);
  EXPECT_EQ(images[0].height, 60);
  EXPECT_EQ(images[1].page, 2);
  EXPECT_EQ(images[1].width, 40);
  EXPECT_NE(run("pdfimages -list '" + pdf.FileName + "'").find("rgb     3   8"), std::string::npos);
  const std::string text = file_text(pdf.FileName);
  // The matrix scales the image to 80 by 60 and places its lower left corner: x is 100 and y is
  // 765 - 50 - 60 = 655.
  EXPECT_NE(text.find("q\r\n80 0 0 60 100 655 cm\r\n/Im1 Do\r\nQ\r\n"), std::string::npos);
  expect_xref_sound(text);

  // At 72 dots an inch one pixel is one point, so the coordinates given to DrawBitmap can be used
  // on the picture directly.
  run("pdftoppm -r 72 -f 1 -l 1 -png '" + pdf.FileName + "' '" + dir_.file("page") + "'");
  const QImage page(QString::fromStdString(dir_.file("page-1.png")));
  ASSERT_FALSE(page.isNull());
  ASSERT_EQ(page.size(), QSize(576, 765));
  // Each quarter's inside (a pixel off its edges) has its colour.
  for (int q = 0; q < 4; ++q) {
    // The remainder gives the column and the quotient the row: quarter 3 starts at 100 + 40 = 140
    // and 50 + 30 = 80.
    const int x0 = 100 + (q % 2) * 40, y0 = 50 + (q / 2) * 30;
    for (int y = y0 + 1; y < y0 + 29; ++y)
      for (int x = x0 + 1; x < x0 + 39; ++x) {
        const QColor got = page.pixelColor(x, y);
        // The limit of 6 is for the three channel differences added together and leaves room for
        // rounding.
        ASSERT_LE(std::abs(got.red() - shown[q].red()) + std::abs(got.green() - shown[q].green()) +
                      std::abs(got.blue() - shown[q].blue()),
                  6)
            << "quarter " << q << " at " << x << "," << y;
      }
  }
  // Two pixels up and left of the corner the page is still white, so the image does not begin too
  // early.
  EXPECT_EQ(page.pixelColor(98, 48), QColor(Qt::white));
}

TEST_F(Pdf_Text_Test, TwoDocumentsAtOnceKeepTheirOwnImages) {
  const QColor red[4] = {Qt::red, Qt::red, Qt::red, Qt::red};
  const QColor blue[4] = {Qt::blue, Qt::blue, Qt::blue, Qt::blue};
  TPrintPDF a, b;
  a.FileName = dir_.file("a.pdf");
  b.FileName = dir_.file("b.pdf");
  a.BeginDoc();
  b.BeginDoc();
  a.DrawBitmap(0, 0, quarters(30, 30, red));
  b.DrawBitmap(0, 0, quarters(50, 50, blue));
  // The second document ends first, while the first still has an image waiting. Clearing up after
  // b must leave a's temporary file alone.
  ASSERT_EQ(b.EndDoc(), 0);
  ASSERT_EQ(a.EndDoc(), 0);
  // Width and colour both differ between the documents, so an image that went to the wrong file
  // shows in either check.
  for (const auto& [file, width, colour] :
       {std::tuple{a.FileName, 30, QColor(Qt::red)}, std::tuple{b.FileName, 50, QColor(Qt::blue)}}) {
    const std::vector<Listed_Image> images = listed_images(file);
    ASSERT_EQ(images.size(), 1u) << file;
    EXPECT_EQ(images[0].width, width) << file;
    // pdfimages numbers its output from 000 and adds that to the given prefix.
    run("pdfimages -png '" + file + "' '" + file + "-img'");
    const QImage image(QString::fromStdString(file + "-img-000.png"));
    ASSERT_FALSE(image.isNull()) << file;
    EXPECT_EQ(image.pixelColor(5, 5), colour) << file;
  }
  EXPECT_EQ(temporaries(), 0);
}

TEST_F(Pdf_Text_Test, AFileThatCannotBeWrittenLeavesNothingBehind) {
  // An ordinary file stands where the target path needs a folder, so opening the path fails
  // whatever the user's rights are.
  const std::string blocker = dir_.file("blocker.pdf");
  { std::ofstream(blocker) << "a file, not a folder"; }
  const QColor grey[4] = {Qt::gray, Qt::gray, Qt::gray, Qt::gray};
  struct Case {
    const char* what;
    std::string file;
    bool bad_bitmap;
  };
  const Case cases[] = {{"a folder that cannot be written", blocker + "/inside.pdf", false},
                        {"no file name", "", false},
                        {"a bitmap without its bytes", dir_.file("bad_bitmap.pdf"), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recorder for each case, so the single entry expected below belongs to this case alone.
    Err_Log_Recorder log;
    TPrintPDF pdf;
    pdf.FileName = c.file;
    pdf.BeginDoc();
    pdf.TextOut(10, 10, "lost");
    // This sound bitmap leaves a temporary file in each case, giving the failing EndDoc something
    // to remove.
    pdf.DrawBitmap(0, 0, quarters(20, 20, grey));
    // 10 by 10 pixels with only 5 bytes of data.
    if (c.bad_bitmap) pdf.DrawBitmap(0, 0, T_Pdf_Bitmap{10, 10, "short"});
    // Drawing goes on after the bad bitmap; the failure is reported by EndDoc, with one log entry
    // that names the file and the reason.
    pdf.NewPage();
    EXPECT_EQ(pdf.EndDoc(), kErr_Cannot_Create_Doc);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].find("CAN NOT CREATE DOC. " + c.file + " : " + pdf.Last_Error()), std::string::npos)
        << log.entries[0];
    if (!c.file.empty()) {
      EXPECT_FALSE(std::filesystem::exists(c.file));
    }
    // The temporaries must go when EndDoc fails just as when it succeeds.
    EXPECT_EQ(temporaries(), 0);
  }
  // Nothing but the blocker is left beside the targets.
  int files = 0;
  // The walk does not enter subfolders, and the session's Temp folder is no regular file, so only
  // files written beside the blocker are counted.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
  EXPECT_EQ(file_text(blocker), "a file, not a folder");
}

}  // namespace
}  // namespace vdo
