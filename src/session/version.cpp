// The program's version text.
#include "session/version.h"

#include "core/globals.h"
#include "core/text.h"

namespace vdo {

// Holds the build modes and joins them with the version parts kept in the shared application data
// into one text, so modes and parts must be set before the text is built.
std::set<T_Compile_Mode>& Compile_Type() {
  static std::set<T_Compile_Mode> modes;
  return modes;
}

void Set_Version_Data() {
  O_Main_Data& data = Main_Data();
  // Year, month and day keep two digits because the joined number is compared as text: "250601"
  // sorts before "251001", but "25601" would not.
  data.Version_Year = "25";
  data.Version_month = "06";
  data.Version_day = "01";
  data.Upgrade_No = "1";
}

std::string Get_Version_Text() {
  O_Main_Data& data = Main_Data();
  if (data.FixBug_No.empty()) data.FixBug_No = "0";
  if (data.Upgrade_No.empty()) data.Upgrade_No = "1";
  std::string text = "V.[" + data.Version_No() + "]." + data.Upgrade_No + "/" + data.Lib_No + "." + data.Release_No +
                     "." + data.FixBug_No;
  if (Compile_Type().count(cmDevelop) != 0) text += ".DEV";
  switch (data.DBE()) {
    case dbeADO: text += ".A"; break;
    case dbeBDE: text += ".B"; break;
    case dbeFDAC: text += ".F"; break;
    case dbeExpress: text += ".X"; break;
    case dbeSqlite: break;
  }
  return text + ".64";
}

}  // namespace vdo
