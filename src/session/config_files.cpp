// Readers of the connection files and the start-up settings file.
#include "session/config_files.h"

#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/db_info.h"
#include "session/files.h"
#include "session/scramble.h"

namespace vdo {

namespace {

// The static lives inside the function, so it is built on first call and can be installed even
// while other files' statics are still being set up. It starts as an empty handler, which callers
// must test for before calling.
T_Session_Comp_Id_Writer& comp_id_writer() {
  static T_Session_Comp_Id_Writer writer;
  return writer;
}

// The folder of a file, ending in "/" ("" for a bare name).
std::string folder_of(const std::string& file_name) {
  // An empty folder stays empty: adding "/" to it would turn a bare file name's folder into the
  // root directory.
  const std::string folder = Get_File_Dir(file_name);
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

}  // namespace

bool Read_Sys_Connection_File(const std::string& data_path, T_DB_Data& data) {
  const std::string file = Sys_Connection_File_Name(data_path);
  if (File_Is_Exist(file) != kLogicTrue) return false;
  Read_Connection_File(file, data);
  return true;
}

bool Read_Sys_Connection_If_Empty(const std::string& data_path, O_DB_Info& sys_db_info) {
  // An embedded SQLite database is a file and names no server: its record
  // is whole with a driver and a database name.
  const bool file_database = Dialect_Of(sys_db_info.Driver_Name()).file_database;
  if (Not_Empty_Text(sys_db_info.Driver_Name()) &&
      Not_Empty_Text(file_database ? sys_db_info.SQL_DB_Name() : sys_db_info.Server_Name()))
    return false;
  T_DB_Data data;
  // The file is read over a copy of the current record, so a field that the reader leaves alone,
  // such as the native driver name, goes back with the value it had.
  sys_db_info.assign_to_db_data(data);
  if (!Read_Sys_Connection_File(data_path, data)) return false;
  sys_db_info.assign_from_db_data(data);
  return true;
}

int Read_Connection_File(const std::string& file_name, T_DB_Data& data) {
  const std::string file = Find_Path_No_Case(file_name);
  if (File_Is_Exist(file) != kLogicTrue) return -1;
  int result = Read_Connection_Ini(file, data);
  // Existence is already settled here, so -1 can only mean that the ini form found no section
  // MAIN. The text form then returns 0.
  if (result == -1) result = Read_Connection_Text(file, data);
  if (result == 0 && Dialect_Named(data.Driver_Name).backend == Db_Backend::sqlite) Main_Data().Set_DBE(dbeSqlite);
  // This has to follow both readers: the ini form stores PATH in the same field and the text form
  // clears the record, so an earlier assignment would be lost.
  data.DB_Path = folder_of(file);
  return result;
}

int Read_Connection_Ini(const std::string& file_name, T_DB_Data& data) {
  const O_Ini_File ini(file_name);
  const O_Ini_Section* main = ini.Section_By_Name("MAIN");
  // Leaving before the first assignment keeps the record intact for `Read_Connection_File`, which
  // passes the same record on to the text form.
  if (main == nullptr) return -1;
  data.Server_Name = main->ReadString("SERVER", "");
  data.Sql_DB_Name = main->ReadString("DATABASE", "");
  data.Driver_Name = main->ReadString("DRIVER", "");
  data.User_Name = main->ReadString("USER", "");
  const std::string password = main->ReadString("PASSWORD", "");
  // The value is a list of character codes, so "65;66" stands for "AB". An empty value skips the
  // decoder and gives an empty password.
  data.Password = password.empty() ? "" : Decode_Number_List(password);
  data.DB_Path = main->ReadString("PATH", "");
  return 0;
}

int Read_Connection_Text(const std::string& file_name, T_DB_Data& data) {
  // Text2DB_Data clears the whole record; the native driver and the id are
  // not the file's to change.
  const std::string native_driver = data.Native_Driver_Name;
  const std::string db_id = data.db_id;
  Text2DB_Data(Load_File_Bytes(file_name), data);
  data.Native_Driver_Name = native_driver;
  data.db_id = db_id;
  return 0;
}

void Read_Prog_Settings(const std::string& session_id, const std::string& module_id) {
  const std::string file = Prog_Settings_File_Name();
  if (File_Is_Exist(file) != kLogicTrue) return;
  Read_Prog_Settings_File(session_id, module_id, file);
}

void Read_Prog_Settings_File(const std::string& session_id, const std::string& section_name,
                             const std::string& file_name) {
  const std::string comp_id = Get_Session_Comp_Id(session_id);
  const O_Ini_File ini(file_name);
  if (const O_Ini_Section* main = ini.Section_By_Name("MAIN")) Apply_Prog_Settings(*main, comp_id, session_id);
  if (section_name.empty()) return;
  if (const O_Ini_Section* own = ini.Section_By_Name(section_name)) Apply_Prog_Settings(*own, comp_id, session_id);
}

void Apply_Prog_Settings(const O_Ini_Section& section, const std::string& comp_id, const std::string& session_id) {
  const std::string engine = section.ReadString("DBE", "");
  if (!engine.empty()) Main_Data().Set_DBE(O_Main_Data::Text2DBE(engine));
  // Both modes can only be switched on here. With MULTI_ACC true in MAIN and false in the module's
  // section, the second pass assigns nothing and the mode stays on.
  if (section.Readboolean("MULTI_ACC", false)) Main_Data().is_multi_account = true;
  if (section.Readboolean("MULTI_COMP", false)) Main_Data().is_multi_comp = true;
  const std::string forced = section.ReadString("FORCED_COMP_ID", comp_id);
  // Calling an empty `std::function` throws, so the handler is tested first; without one the
  // forced company is dropped.
  if (!forced.empty() && comp_id_writer()) comp_id_writer()(session_id, forced);
}

T_Session_Comp_Id_Writer Set_Session_Comp_Id_Writer(T_Session_Comp_Id_Writer writer) {
  // The old handler is moved out before the new one goes in, so a caller can keep the result and
  // install it again later. A moved-from `std::function` has no specified content; the next
  // assignment gives it a definite one.
  T_Session_Comp_Id_Writer previous = std::move(comp_id_writer());
  comp_id_writer() = std::move(writer);
  return previous;
}

}  // namespace vdo
