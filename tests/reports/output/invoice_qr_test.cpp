// E-invoice QR payloads and QR pictures. The payload's records are checked
// byte by byte; the pictures are read back by zbarimg (zbar-tools), and the
// payload it reads is taken apart by Python, so neither the encoder nor the
// decoder is our own.
#include "reports/output/printing/invoice_qr.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <QImage>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/field_list.h"
#include "core/status.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

// What a command printed on its standard output; false when it failed.
bool run_command(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  return pclose(pipe) == 0;
}

// The text zbarimg reads from the picture, saved eight pixels a module.
std::string zbar_read(const Temp_Dir& dir, const QImage& picture, const std::string& name) {
  const std::string file = dir.folder() + name;
  EXPECT_TRUE(picture.scaled(picture.width() * 8, picture.height() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  .save(QString::fromStdString(file), "PNG"));
  std::string output;
  EXPECT_TRUE(run_command("zbarimg --raw -q '" + file + "' 2>/dev/null", output))
      << "zbarimg read nothing from " << file;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

std::string bytes_of(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

TEST(Invoice_QR_Text, RecordsOfTheFields) {
  const std::string name_utf8 = "مؤسسةالنور";  // ten letters, twenty bytes in UTF-8
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fields;  // name, value (cp1256)
    std::string records;
  };
  const std::string x255(255, 'x'), y256(256, 'y');
  std::string alefs_127;
  for (int i = 0; i < 127; ++i) alefs_127 += "ا";
  const Case cases[] = {
      {"two fields", {{"1", "AB"}, {"2", "1"}}, bytes_of({1, 2, 65, 66, 2, 1, 49})},
      {"names that are no tag",
       {{"0", "X"}, {"ABC", "Y"}, {"3", "Z"}, {"256", "W"}, {"-1", "V"}},
       bytes_of({3, 1, 'Z'})},
      {"255 bytes kept, 256 left out",
       {{"1", "A"}, {"2", x255}, {"3", y256}, {"4", "B"}},
       bytes_of({1, 1, 'A', 2, 255}) + x255 + bytes_of({4, 1, 'B'})},
      {"Arabic counted in UTF-8 bytes", {{"1", Utf8_To_Cp1256(name_utf8)}}, bytes_of({1, 20}) + name_utf8},
      // 128 alefs take 256 bytes in UTF-8, 127 take 254.
      {"Arabic over 255 bytes left out",
       {{"1", std::string(128, '\xC7')}, {"2", std::string(127, '\xC7')}},
       bytes_of({2, 254}) + alefs_127},
      {"no fields", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Flds fields;
    for (const auto& [name, value] : c.fields) fields.Add_Text_Fld(name, value);
    std::string text = "old", error = "old";
    EXPECT_EQ(Build_Invoice_QR_Text(fields, text, error), 0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << "one line";
    std::string records;
    ASSERT_TRUE(Base64_Decode(text, records)) << text;
    EXPECT_EQ(records, c.records);
  }
  O_Flds two;
  two.Add_Text_Fld("1", "AB");
  two.Add_Text_Fld("2", "1");
  std::string text, error;
  Build_Invoice_QR_Text(two, text, error);
  EXPECT_EQ(text, "AQJBQgIBMQ==");
}

TEST(Invoice_QR_Code, AnInvoicePayloadReadsBackThroughIndependentDecoders) {
  Temp_Dir dir("vdo_invoice_qr");
  ASSERT_TRUE(dir.ok());
  const std::string seller_utf8 = "مؤسسة النور للتجارة";
  const std::vector<std::string> values_utf8 = {seller_utf8, "310122393500003", "2026-12-17T08:30:00Z", "1150.00",
                                                "150.00"};
  O_Flds fields;
  for (std::size_t i = 0; i < values_utf8.size(); ++i)
    fields.Add_Text_Fld(std::to_string(i + 1), Utf8_To_Cp1256(values_utf8[i]));
  std::string payload, error;
  ASSERT_EQ(Build_Invoice_QR_Text(fields, payload, error), 0);

  QImage picture;
  ASSERT_EQ(Draw_QR_Code(payload, 1, picture), 0);
  const std::string read = zbar_read(dir, picture, "invoice.png");
  ASSERT_EQ(read, payload);

  // Python takes the Base64 text apart into its records; each value comes
  // back in hexadecimal, so the test compares bytes.
  std::string output;
  ASSERT_TRUE(Run_Python(dir.folder(), "tlv.py",
                         "import base64, sys\n"
                         "data = base64.b64decode(sys.argv[1], validate=True)\n"
                         "i = 0\n"
                         "while i < len(data):\n"
                         "    tag, length = data[i], data[i + 1]\n"
                         "    print(tag, data[i + 2:i + 2 + length].hex())\n"
                         "    i += 2 + length\n",
                         "'" + read + "'", output))
      << output;
  std::string expected;
  for (std::size_t i = 0; i < values_utf8.size(); ++i) {
    std::string hex;
    for (unsigned char c : values_utf8[i]) {
      static const char digits[] = "0123456789abcdef";
      hex += digits[c >> 4];
      hex += digits[c & 15];
    }
    expected += std::to_string(i + 1) + " " + hex + "\n";
  }
  EXPECT_EQ(output, expected);
}

TEST(Invoice_QR_Code, EmptyTextDrawsItsPlaceholder) {
  Temp_Dir dir("vdo_invoice_qr");
  ASSERT_TRUE(dir.ok());
  for (const char* text : {"", "   "}) {
    QImage picture;
    ASSERT_EQ(Draw_QR_Code(text, 2, picture), 0);
    EXPECT_EQ(zbar_read(dir, picture, "empty.png"), kQR_Empty_Text);
  }
}

TEST(Invoice_QR_Code, QuietZone) {
  // 0 to 100 modules are drawn; the border is that many white modules and
  // the finder pattern's corner is the first black one.
  for (int zone : {0, 4, 100}) {
    SCOPED_TRACE(zone);
    QImage picture;
    ASSERT_EQ(Draw_QR_Code("1", zone, picture), 0);
    ASSERT_EQ(picture.width(), 21 + 2 * zone) << "the smallest symbol is 21 modules wide";
    ASSERT_EQ(picture.height(), picture.width());
    int black_in_border = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb pixel = picture.pixel(x, y);
        EXPECT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << x << "," << y;
        const bool border = x < zone || y < zone || x >= picture.width() - zone || y >= picture.height() - zone;
        if (border && pixel != qRgb(255, 255, 255)) ++black_in_border;
      }
    EXPECT_EQ(black_in_border, 0);
    EXPECT_EQ(picture.pixel(zone, zone), qRgb(0, 0, 0));
  }
  // Outside that range nothing is drawn.
  struct Case {
    int zone;
    const char* error;
  };
  for (const Case& c : {Case{101, "Invalid Quiet Zone (101)"}, Case{-1, "Invalid Quiet Zone (-1)"}}) {
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    std::string error;
    EXPECT_FALSE(Text_To_QR_Bitmap("1", 0, c.zone, picture, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Draw_QR_Code("1", c.zone, picture), kErr_Invalid_QR_Code);
    EXPECT_EQ(picture.size(), QSize(3, 3)) << "left as it was";
    EXPECT_EQ(picture.pixel(1, 1), QColor(Qt::red).rgb());
  }
  // A text beyond the largest symbol is refused, not cut.
  QImage picture;
  std::string error;
  EXPECT_FALSE(Text_To_QR_Bitmap(QString(8000, QChar('x')), 0, 1, picture, error));
  EXPECT_EQ(error, "Text is too long for a QR Code");
  EXPECT_TRUE(picture.isNull());
}

}  // namespace
}  // namespace vdo
