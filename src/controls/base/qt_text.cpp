// cp1256 <-> QString through UTF-8.
#include "controls/base/qt_text.h"

#include "core/codec.h"

namespace vdo {

QString To_QString(const std::string& text) { return QString::fromStdString(Cp1256_To_Utf8(text)); }

std::string From_QString(const QString& text) { return Utf8_To_Cp1256(text.toStdString()); }

}  // namespace vdo
