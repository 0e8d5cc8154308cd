// The program's version: its parts in the application data, the version
// text that the error log and the about box show, and the build modes.
//
// The version number (`Version_No` of the application data) is year, month
// and day joined: 250601 once `Set_Version_Data` has run. A database names
// the oldest program version it accepts; `Check_Valid_Version`
// (data/sys_table_utils.h) compares the two as plain texts.
#pragma once

#include <set>
#include <string>

namespace vdo {

// The build modes of the program; a development build shows ".DEV" in its
// version text.
enum T_Compile_Mode { cmDevelop };
// The build modes of this program: none unless the program sets them.
std::set<T_Compile_Mode>& Compile_Type();

// Sets the version of this program into the application data: year "25",
// month "06", day "01", upgrade "1" (library "(10.4.2)", release "1" and
// fix "0" keep the values the application data starts with). The program
// runs it once at start-up.
void Set_Version_Data();

// "V.[" + Version_No + "]." + Upgrade_No + "/" + Lib_No + "." + Release_No +
// "." + FixBug_No, then ".DEV" for a development build, then the engine's
// mark (".A" ADO, ".B" BDE, ".F" FDAC, ".X" Express, none for SQLite), then
// ".64": "V.[250601].1/(10.4.2).1.0.F.64". An empty FixBug_No becomes "0"
// and an empty Upgrade_No "1" in the application data first.
std::string Get_Version_Text();

}  // namespace vdo
