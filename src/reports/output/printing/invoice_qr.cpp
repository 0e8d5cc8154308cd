// E-invoice QR payloads and QR pictures.
#include "reports/output/printing/invoice_qr.h"

#include <QColor>

#include "controls/base/qt_text.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "platform/qr_symbol.h"

namespace vdo {
namespace {

// Packs fields into tag, length and value records encoded as Base64, and separately turns a text
// into a black and white QR image. The two halves do not call each other; the caller passes the
// payload on to be drawn.
constexpr int kMax_Quiet_Zone = 100;
// The length is written as one byte, which holds at most 255.
constexpr std::size_t kMax_Value_Bytes = 255;

// The tag a field's name gives: 1 to 255, or 0 when it is no such number.
int tag_of(const std::string& name) {
  const std::string trimmed = Trim_Text(name);
  // Three digits at most keep the sum small: "007" gives 7, while "256" and "1000" give 0.
  if (trimmed.empty() || trimmed.size() > 3) return 0;
  int tag = 0;
  for (const char c : trimmed) {
    if (c < '0' || c > '9') return 0;
    tag = tag * 10 + (c - '0');
  }
  return tag <= 255 ? tag : 0;
}

}  // namespace

int Build_Invoice_QR_Text(const O_Flds& fields, std::string& text, std::string& error) {
  text.clear();
  error = kQR_Base64_Error;
  std::string records;
  for (int i = 0; i < fields.count(); ++i) {
    const O_Fld* field = fields.Get(i);
    if (field == nullptr) continue;
    const int tag = tag_of(field->Name());
    const std::string value = Cp1256_To_Utf8(field->AsText());
    // The size is taken after conversion to UTF-8, in bytes and not letters. A field that does not
    // fit is left out whole and the result is still 0.
    if (tag == 0 || value.size() > kMax_Value_Bytes) continue;
    // Tag 1 with the value "ABC" becomes the bytes 1, 3, "A", "B", "C".
    records += static_cast<char>(tag);
    records += static_cast<char>(value.size());
    records += value;
  }
  text = Base64_Encode(records, 0);
  error.clear();
  return 0;
}

bool Text_To_QR_Bitmap(const QString& text, int mode, int quiet_zone, QImage& bitmap, std::string& error) {
  error.clear();
  const QString encoded = text.trimmed().isEmpty() ? QString(kQR_Empty_Text) : text;
  if (quiet_zone < 0 || quiet_zone > kMax_Quiet_Zone) {
    error = "Invalid Quiet Zone (" + std::to_string(quiet_zone) + ")";
    return false;
  }
  // Must outlive the encoding call, which gets only a view of these bytes.
  const QByteArray bytes = encoded.toUtf8();
  QR_Symbol symbol;
  if (Encode_QR_Symbol(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), mode, quiet_zone,
                       symbol, error) != 0)
    return false;
  QImage drawn(symbol.Columns(), symbol.Rows(), QImage::Format_RGB32);
  const QRgb black = qRgb(0, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  for (int row = 0; row < symbol.Rows(); ++row) {
    // Format_RGB32 stores 32 bits per pixel, so a row can be written as QRgb values.
    auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(row));
    for (int column = 0; column < symbol.Columns(); ++column) line[column] = symbol.Dark(row, column) ? black : white;
  }
  // Assigned only at the end, so a failure leaves the caller's bitmap unchanged.
  bitmap = drawn;
  return true;
}

int Draw_QR_Code(const std::string& text, int quiet_zone, QImage& bitmap) {
  std::string error;
  return Text_To_QR_Bitmap(To_QString(text), 0, quiet_zone, bitmap, error) ? 0 : kErr_Invalid_QR_Code;
}

}  // namespace vdo
