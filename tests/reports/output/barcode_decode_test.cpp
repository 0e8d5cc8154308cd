// Barcodes drawn into PNG pictures and read back by an independent decoder
// (zbarimg of zbar-tools), at angles 0 and 90; the symbologies zbarimg does
// not read have their module rows compared with zint's (`zint --dump`).
// Both tools come from Debian's packages (scripts/packages.txt).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/err_log.h"
#include "core/status.h"
#include "reports/output/printing/barcode.h"

namespace vdo {
namespace {

namespace fs = std::filesystem;

// The output of a command, trailing line breaks removed.
std::string Run_Command(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  char buffer[512];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool Tool_Exists(const char* tool) { return Run_Command(std::string("command -v ") + tool + " >/dev/null && echo yes") == "yes"; }

// Error-log entries land here instead of a file.
class Recording_Log : public O_Err_Log_Writer {
 public:
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    for (const std::string& line : lines) text += line + "\n";
    return 0;
  }
  std::string text;
};

class Barcode_Decode : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(Tool_Exists("zbarimg")) << "zbarimg (zbar-tools) is missing: scripts/install-deps.sh installs it";
    ASSERT_TRUE(Tool_Exists("zint")) << "zint is missing: scripts/install-deps.sh installs it";
  }
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("vdo_barcode_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    previous_ = Register_Err_Log_Writer(&log_);
  }
  void TearDown() override {
    Register_Err_Log_Writer(previous_);
    fs::remove_all(folder_);
  }

  // The barcode drawn at module 2 with 40 pixels of quiet zone around it.
  static QImage Draw(O_Custom_Barcode& bc, double angle, O_Custom_Barcode* add_on = nullptr) {
    int width = bc.Width();
    int gap = 18;
    int total = width + (add_on != nullptr ? gap + add_on->Width() : 0);
    int height = bc.Height;
    bool turned = angle != 0;
    QImage image(turned ? height + 80 : total + 80, turned ? total + 80 : height + 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    bc.Angle = angle;
    bc.Left = 40;
    bc.Top = turned ? 40 + total : 40;
    bc.DrawBarcode(painter);
    if (add_on != nullptr) {
      add_on->Angle = angle;
      add_on->Left = turned ? 40 : 40 + width + gap;
      add_on->Top = turned ? 40 + total - width - gap : 40;
      add_on->DrawBarcode(painter);
    }
    return image;
  }

  // What zbarimg reads in the picture ("" for nothing).
  std::string Decode(const QImage& image, const std::string& options = "") {
    std::string path = (folder_ / ("code" + std::to_string(++count_) + ".png")).string();
    image.save(QString::fromStdString(path));
    return Run_Command("zbarimg --raw -q " + options + " '" + path + "' 2>/dev/null");
  }

  fs::path folder_;
  int count_ = 0;
  Recording_Log log_;
  O_Err_Log_Writer* previous_ = nullptr;
};

struct Decode_Case {
  const char* name;
  TBarcodeType typ;
  const char* text;
  bool checksum;
  const char* decoded;
  const char* options;
};

TEST_F(Barcode_Decode, EachSymbologyReadsBackAtZeroAndNinetyDegrees) {
  const Decode_Case cases[] = {
      {"EAN-8 with check", bcCodeEAN8, "9638507", true, "96385074", ""},
      {"EAN-8 as given", bcCodeEAN8, "96385074", false, "96385074", ""},
      {"EAN-13 with check", bcCodeEAN13, "400638133393", true, "4006381333931", ""},
      {"UPC-A with check", bcCodeUPC_A, "03600029145", true, "036000291452", "-Supca.enable"},
      {"UPC-E0", bcCodeUPC_E0, "123456", true, "01234565", "-Supce.enable"},
      {"UPC-E0 last digit 3", bcCodeUPC_E0, "1234530", true, "01234531", "-Supce.enable"},
      {"Code 128 A", bcCode128A, "HELLO, WORLD 123", false, "HELLO, WORLD 123", ""},
      {"Code 128 B", bcCode128B, "Mixed Text-42/b", false, "Mixed Text-42/b", ""},
      {"Code 128 B every character", bcCode128B,
       " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
       false, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
       ""},
      {"Code 128 C", bcCode128C, "12345678", false, "12345678", ""},
      {"Code 128 C odd", bcCode128C, "1234567", false, "01234567", ""},
      {"EAN-128 C (GS1)", bcCodeEAN128C, "0109501101530003", false, "0109501101530003", ""},
      {"EAN-128 B (GS1)", bcCodeEAN128B, "10ABC123", false, "10ABC123", ""},
      {"Code 39", bcCode39, "CODE-39 $/+%.", false, "CODE-39 $/+%.", ""},
      {"Code 39 with mod 43", bcCode39, "CODE39", true, "CODE39W", ""},
      // zbarimg reads Code 39's symbols, not the full-ASCII pairs: "+B" is
      // "b", "/M" and "/N" are "-" and ".", "/A" is "!".
      {"Code 39 extended", bcCode39Extended, "Ab-c.9!", false, "A+B/M+C/N9/A", ""},
      {"Code 93", bcCode93, "CODE 93-TEST.$/+%", false, "CODE 93-TEST.$/+%", ""},
      {"Code 93 long", bcCode93, "CODE93ABCDEFGHIJKLMN", false, "CODE93ABCDEFGHIJKLMN", ""},
      {"Code 93 extended", bcCode93Extended, "Code 93 ext!", false, "Code 93 ext!", ""},
      {"interleaved even", bcCode_2_5_interleaved, "12345678", false, "12345678", ""},
      {"interleaved odd padded", bcCode_2_5_interleaved, "12345", false, "012345", ""},
      {"Codabar", bcCodeCodabar, "123-45$:/.+", false, "A123-45$:/.+B", ""},
  };
  for (const Decode_Case& c : cases)
    for (double angle : {0.0, 90.0}) {
      O_Custom_Barcode bc;
      bc.Typ = c.typ;
      bc.Text = c.text;
      bc.Checksum = c.checksum;
      bc.SetModul(2);
      bc.Height = 60;
      QImage image = Draw(bc, angle);
      EXPECT_EQ(bc.Status(), 0) << c.name;
      EXPECT_EQ(Decode(image, c.options), c.decoded) << c.name << " at " << angle;
    }
}

TEST_F(Barcode_Decode, Ean13WithItsAddOns) {
  struct Case {
    TBarcodeType typ;
    const char* add;
    const char* decoded;
  } const cases[] = {
      {bcCodeUPC_Supp2, "12", "12\n4006381333931"},
      {bcCodeUPC_Supp5, "52435", "52435\n4006381333931"},
  };
  // zbarimg reports the add-on as a symbol of its own, before the EAN-13.
  for (const Case& c : cases)
    for (double angle : {0.0, 90.0}) {
      O_Custom_Barcode ean, add_on;
      ean.Typ = bcCodeEAN13;
      ean.Text = "4006381333931";
      add_on.Typ = c.typ;
      add_on.Text = c.add;
      for (O_Custom_Barcode* bc : {&ean, &add_on}) {
        bc->SetModul(2);
        bc->Height = 60;
      }
      EXPECT_EQ(Decode(Draw(ean, angle, &add_on), "-Sean2.enable -Sean5.enable"), c.decoded)
          << c.add << " at " << angle;
    }
}

TEST_F(Barcode_Decode, MendedTexts) {
  // A text the type cannot encode draws nothing and is logged with its position.
  struct Refused {
    TBarcodeType typ;
    const char* text;
    const char* logged;
  } const refused[] = {
      {bcCode39, "AB*C", "Code39 \"AB*C\": character 3"},
      {bcCode128A, "abc", "Code128A \"abc\": character 1"},
  };
  for (const Refused& r : refused) {
    O_Custom_Barcode bc;
    bc.Typ = r.typ;
    bc.Text = r.text;
    bc.Height = 40;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_EQ(bc.DrawBarcode(painter), kErr_Barcode_Not_Encodable) << r.text;
    painter.end();
    QImage white(200, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(image, white) << r.text;
    EXPECT_NE(log_.text.find(r.logged), std::string::npos) << log_.text;
  }

  // An odd interleaved text is padded and read with its leading 0; UPC-A of
  // 11 digits keeps all of them and gains its check digit.
  O_Custom_Barcode itf;
  itf.Text = "12345";
  itf.SetModul(2);
  itf.Height = 60;
  EXPECT_EQ(Decode(Draw(itf, 0)), "012345");
  EXPECT_EQ(itf.Text, "012345");
  O_Custom_Barcode upc;
  upc.Typ = bcCodeUPC_A;
  upc.Text = "72527273070";
  upc.Checksum = true;
  upc.SetModul(2);
  upc.Height = 60;
  EXPECT_EQ(Decode(Draw(upc, 0), "-Supca.enable"), "725272730706");

  // Module widths past 127 pixels are cut and noted.
  O_Custom_Barcode wide;
  wide.Typ = bcCode128B;
  wide.Text = "A";
  wide.SetModul(49);
  wide.Ratio = 3.0;
  EXPECT_GT(wide.Width(), 0);
  EXPECT_NE(log_.text.find("cut to 127"), std::string::npos) << log_.text;
}

TEST_F(Barcode_Decode, PostNetShortBarsStandOnTheBaseline) {
  O_Custom_Barcode bc;
  bc.Typ = bcCodePostNet;
  bc.Text = "1";  // frame, three short bars, two full bars, frame
  bc.Ratio = 1.0;
  bc.Height = 50;
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  bc.Left = 10;
  bc.Top = 10;
  ASSERT_EQ(bc.DrawBarcode(painter), 0);
  painter.end();
  auto black = [&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); };
  // Module x of the string "51A1A1A15151" + "5" sits at pixel 10 + x.
  for (int x : {10, 20}) {  // full bars: frame and the first full data bar
    EXPECT_TRUE(black(x, 10)) << x;
    EXPECT_TRUE(black(x, 59)) << x;
  }
  for (int x : {12, 14, 16}) {  // short bars: 20 pixels standing on row 59
    EXPECT_FALSE(black(x, 10)) << x;
    EXPECT_FALSE(black(x, 39)) << x;
    EXPECT_TRUE(black(x, 40)) << x;
    EXPECT_TRUE(black(x, 59)) << x;
    EXPECT_FALSE(black(x, 60)) << x;
  }
}

// zint's dump of a symbol as rows of "1" and "0", trailing spaces removed.
std::vector<std::string> Zint_Rows(const std::string& options, const std::string& text) {
  std::string dump = Run_Command("zint " + options + " --dump -d '" + text + "' 2>/dev/null");
  std::vector<std::string> rows;
  std::string row;
  auto flush = [&] {
    while (!row.empty() && row.back() == '0') row.pop_back();
    if (!row.empty()) rows.push_back(row);
    row.clear();
  };
  for (char c : dump) {
    if (c == '\n') {
      flush();
    } else if (std::isxdigit(static_cast<unsigned char>(c))) {
      int v = std::stoi(std::string(1, c), nullptr, 16);
      for (int bit = 3; bit >= 0; --bit) row += ((v >> bit) & 1) ? '1' : '0';
    }
  }
  flush();
  return rows;
}

// Our module string at module 1 as a row of "1" (bar) and "0"; full_only
// counts short bars as spaces.
std::string Module_Row(TBarcodeType typ, const std::string& text, double ratio, bool full_only = false) {
  Barcode_Code code = Encode_Barcode(typ, text, false, csmModulo10);
  Barcode_Module_Widths widths = Barcode_Module_Widths_Of(typ, 1, ratio);
  std::string row;
  for (char m : code.modules) {
    bool bar = Module_Is_Bar(m) && !(full_only && Module_Is_Half_Bar(m));
    row += std::string(static_cast<std::size_t>(widths.width[Module_Width_Index(m)]), bar ? '1' : '0');
  }
  while (!row.empty() && row.back() == '0') row.pop_back();
  return row;
}

TEST_F(Barcode_Decode, ModuleRowsMatchZint) {
  struct Case {
    const char* name;
    TBarcodeType typ;
    const char* text;
    double ratio;
    const char* zint;
  } const cases[] = {
      {"Code 39 extended", bcCode39Extended, "Ab c9!~{", 2.0, "-b 9"},
      // UPC-E carries its check in the parities only, which zbarimg reports
      // without checking; zint computes it from the expanded number.
      {"UPC-E0", bcCodeUPC_E0, "1234531", 2.0, "-b 37"},
      {"UPC-E1", bcCodeUPC_E1, "1234562", 2.0, "-b 37"},
      {"MSI odd length", bcCodeMSI, "1234567", 2.0, "-b 47 --vers=1"},
      {"MSI even length", bcCodeMSI, "80523417", 2.0, "-b 47 --vers=1"},
      {"2 of 5 industrial", bcCode_2_5_industrial, "0123456789", 3.0, "-b 7"},
      {"2 of 5 matrix", bcCode_2_5_matrix, "0123456789", 3.0, "-b 2"},
  };
  for (const Case& c : cases) {
    std::string zint_text = c.typ == bcCodeUPC_E0 ? std::string(c.text).substr(0, 6)
                            : c.typ == bcCodeUPC_E1 ? "1" + std::string(c.text).substr(0, 6)
                                                    : std::string(c.text);
    std::vector<std::string> rows = Zint_Rows(c.zint, zint_text);
    ASSERT_EQ(rows.size(), 1u) << c.name;
    EXPECT_EQ(Module_Row(c.typ, c.text, c.ratio), rows[0]) << c.name;
  }
  // PostNet: zint appends the check digit, so ours is given it; zint's
  // first row holds the full bars, the second every bar.
  for (std::string text : {"12345", "0123456789"}) {
    int sum = 0;
    for (char d : text) sum += d - '0';
    std::string with_check = text + static_cast<char>('0' + (10 - sum % 10) % 10);
    std::vector<std::string> rows = Zint_Rows("-b 40", text);
    ASSERT_EQ(rows.size(), 2u) << text;
    EXPECT_EQ(Module_Row(bcCodePostNet, with_check, 1.0, true), rows[0]) << text;
    EXPECT_EQ(Module_Row(bcCodePostNet, with_check, 1.0), rows[1]) << text;
  }
}

}  // namespace
}  // namespace vdo

