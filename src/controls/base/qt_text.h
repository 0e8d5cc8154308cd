// The one place where the system's texts meet Qt's: texts inside the system
// are cp1256 std::strings, widgets hold QStrings.
#pragma once

#include <QString>
#include <string>

namespace vdo {

// The cp1256 text as a QString.
QString To_QString(const std::string& text);
// The QString as cp1256; a character cp1256 cannot hold becomes "?".
std::string From_QString(const QString& text);

}  // namespace vdo
