// The engine file and the engine tests.
#include "data/engine_file.h"

#include "core/globals.h"
#include "core/lines.h"
#include "core/session_info.h"
#include "core/lines.h"
#include "core/text.h"
#include "core/trace.h"

namespace vdo {

// Takes the process-wide database engine from the first line of a configuration file and keeps it
// in the application data, where the engine tests read it anew at each call.
void Read_DBE_File() {
  const TStringList lines = Load_Text_File(Entry_Name_In(Get_Main_Path(), "OrvaneDBE.Cfg"));
  if (lines.empty()) return;
  Main_Data().Set_DBE(O_Main_Data::Text2DBE(Trim_Upper_Text(lines.front())));
}

void Read_DBE_File_Once() {
  // The comma expression runs the read while the static is initialised, which C++ does once even
  // when threads arrive together.
  static const bool done = (Read_DBE_File(), true);
  static_cast<void>(done);
}

bool DBE_Is_FDAC() { return Main_Data().DBE() == dbeFDAC; }
bool DBE_Is_ADO() { return Main_Data().DBE() == dbeADO; }
bool DBE_Is_BDE() { return Main_Data().DBE() == dbeBDE; }
bool DBE_Is_Express() { return Main_Data().DBE() == dbeExpress; }
bool DBE_Is_Sqlite() { return Main_Data().DBE() == dbeSqlite; }
bool DBE_Has_Connections() { return DBE_Is_FDAC() || DBE_Is_Sqlite(); }

}  // namespace vdo
