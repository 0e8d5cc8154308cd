// Numbers written by QLocale::system().
#include "reports/engine/paint/locale_numbers.h"

#include <QLocale>
#include <QString>

#include "core/codec.h"

namespace vdo {

// Parsing uses the C number form whatever the system locale is; only the output is localised. When
// the value is not a number, text is left untouched.
bool O_Qt_Locale_Number_Format::Format_Number(const std::string& value, std::string& text) {
  bool ok = false;
  const double number = QString::fromStdString(value).trimmed().toDouble(&ok);
  if (!ok) return false;
  text = Utf8_To_Cp1256(QLocale::system().toString(number, 'f', 2).toStdString());
  return true;
}

}  // namespace vdo
