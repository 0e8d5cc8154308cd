// Connection records from and to field lists, and file names kept in parts.
#include "core/db_data.h"

#include <filesystem>
#include <system_error>

#include "core/text_coding.h"
#include "core/sql_text.h"
#include "core/text.h"

namespace vdo {
namespace {

// The password kept in SYS_PASS (written there by `Code_Text`), unscrambled.
std::string sys_password(const O_Flds& flds) { return Text_Coding().Decode_Text(flds.Name_AsText("SYS_PASS")); }

// The field names of one kind of connection setting.
struct Setting_Names {
  // The callers fill these by position from a braced list, and all four have the same type, so a
  // changed order would swap settings without a compile error.
  const char* db;
  const char* driver;
  const char* server;
  const char* user;
};

// Fills the record from the fields of one kind; `password` gives the
// password that goes with a named user.
template <class Password_Of>
void flds_to_db_data(const O_Flds& flds, const Setting_Names& names, Password_Of password, T_DB_Data& data) {
  if (const std::string db = flds.Name_AsText(names.db); !db.empty()) data.Sql_DB_Name = db;
  // The raw setting is tested, not its parts: "$$ORACLE" passes, empties Driver_Name and sets
  // Native_Driver_Name to "ORACLE".
  if (const std::string driver = flds.Name_AsText(names.driver); !driver.empty()) {
    data.Driver_Name = Get_Driver_Name(driver);
    data.Native_Driver_Name = Get_Native_Driver_Name(driver);
  }
  // Trimming comes before the test, so a server field of blanks counts as empty and the former
  // server stays.
  if (const std::string server = Trim_Upper(flds.Name_AsText(names.server)); !server.empty())
    data.Server_Name = server;
  if (const std::string user = flds.Name_AsText(names.user); !user.empty()) {
    data.User_Name = user;
    // The password is fetched only for a named user and replaces the old one even when it is
    // empty, so a new user is not paired with the former user's password.
    data.Password = password();
  } else if (const Sql_Dialect& dialect = Dialect_Named(data.Driver_Name); dialect.default_user != nullptr) {
    // The lookup uses Driver_Name as it stands after the driver step above, so that step must come
    // first. The match is exact: "mssql" finds no row. A default user replaces one already in the
    // record.
    data.User_Name = dialect.default_user;
    data.Password = dialect.default_password;
  }
}

// The path part of a name: up to and including its last separator.
std::size_t path_length(const std::string& name) {
  // In C:\DATA\A.TXT the last separator is at index 7, so the path takes 8 characters; a bare name
  // gives 0 and an empty path.
  const std::size_t at = name.find_last_of("\\/:");
  return at == std::string::npos ? 0 : at + 1;
}

// The colon is left out, unlike in `path_length`: it ends a drive but does not mark a root.
bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

T_Logic Is_Empty_DB_Data(const T_DB_Data& data) {
  // `Dialect_Of` normalises the name first, so " sqlite " is also recognised as needing no server.
  const bool no_server_needed = Dialect_Of(data.Driver_Name).file_database;
  const bool empty = Is_Empty_Text(data.Sql_DB_Name) || Is_Empty_Text(data.Driver_Name) ||
                     (!no_server_needed && Is_Empty_Text(data.Server_Name));
  return empty ? kLogicTrue : kLogicFalse;
}

// Copies member by member because assigning the whole record would carry `db_id` along. Empty
// texts overwrite the target too. A member added to the record has to be added here by hand.
void Copy_DB_Data(const T_DB_Data& source, T_DB_Data& target) {
  target.DB_Path = source.DB_Path;
  target.DB_Type = source.DB_Type;
  target.Sql_DB_Name = source.Sql_DB_Name;
  target.Server_Name = source.Server_Name;
  target.Driver_Name = source.Driver_Name;
  target.Native_Driver_Name = source.Native_Driver_Name;
  target.User_Name = source.User_Name;
  target.Password = source.Password;
}

void Copy_Not_Empty_DB_Data(const T_DB_Data& source, T_DB_Data& target) {
  // An empty source text means "not given", so this cannot clear a target's password or server;
  // `Copy_DB_Data` can.
  const auto copy = [](const std::string& from, std::string& to) {
    if (!from.empty()) to = from;
  };
  copy(source.DB_Path, target.DB_Path);
  copy(source.Sql_DB_Name, target.Sql_DB_Name);
  copy(source.Server_Name, target.Server_Name);
  copy(source.Driver_Name, target.Driver_Name);
  copy(source.Native_Driver_Name, target.Native_Driver_Name);
  copy(source.User_Name, target.User_Name);
  copy(source.Password, target.Password);
}

std::string Get_Driver_Name(const std::string& driver_setting) {
  const std::size_t at = driver_setting.find("$$");
  return Trim_Text(at == std::string::npos ? driver_setting : driver_setting.substr(0, at));
}

std::string Get_Native_Driver_Name(const std::string& driver_setting) {
  const std::size_t at = driver_setting.find("$$");
  // The 2 steps over the separator itself. Only the first one splits, so "A$$B$$C" gives "B$$C"
  // here and "A" as the driver.
  return Trim_Text(at == std::string::npos ? driver_setting : driver_setting.substr(at + 2));
}

void Data_Flds2DB_Data(const O_Flds& flds, T_DB_Data& data) {
  flds_to_db_data(
      flds, {"DATA_DB", "DATA_DRVR", "DATA_SRVR", "DATA_User"},
      [&flds] { return flds.Name_AsText("DATA_Pass"); }, data);
}

void Sys_Flds2DB_Data(const O_Flds& flds, T_DB_Data& data) {
  flds_to_db_data(
      flds, {"SYS_DB", "SYS_DRVR", "SYS_SRVR", "SYS_USER"}, [&flds] { return sys_password(flds); }, data);
}

std::unique_ptr<O_Flds> DB_Data2Sys_Flds(const T_DB_Data& data) {
  auto flds = std::make_unique<O_Flds>();
  flds->Add_Text_Fld("SYS_SRVR", data.Server_Name);
  flds->Add_Text_Fld("SYS_DRVR", data.Driver_Name);
  // `Sys_Flds2DB_Data` reads this field back into Sql_DB_Name whichever member it came from, so a
  // file database's DB_Path returns there.
  flds->Add_Text_Fld("SYS_DB",
                     Is_Sql_Driver(data.Driver_Name) == kLogicTrue ? data.Sql_DB_Name : data.DB_Path);
  flds->Add_Text_Fld("SYS_USER", data.User_Name);
  flds->Add_Text_Fld("SYS_PASS", Text_Coding().Code_Text(data.Password));
  return flds;
}

// ---- File names

std::string File_Drive_Part(const std::string& name) {
  // A colon further on is no drive: "AB:X" gives "", though its path part is still "AB:".
  return name.find(':') == 1 ? name.substr(0, 2) : std::string();
}

std::string File_Path_Part(const std::string& name) { return name.substr(0, path_length(name)); }

std::string File_Ext_Part(const std::string& name) {
  // The path is cut off first so that a dot in a folder name is not taken for the extension:
  // C:\A.B\README has none.
  const std::string file = name.substr(path_length(name));
  const std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

std::string File_Base_Name_Part(const std::string& name) {
  const std::string file = name.substr(path_length(name));
  // Without a dot `rfind` gives npos, and `substr` then keeps the whole file name.
  return file.substr(0, file.rfind('.'));
}

void O_Disk_File_Name::assign_from(const O_Disk_File_Name& v) {
  FDrive = v.FDrive;
  FPath = v.FPath;
  FFile_name = v.FFile_name;
  FExt = v.FExt;
}

std::string O_Disk_File_Name::GetFull_Name() const {
  // FDrive is not added because FPath already starts with it; adding it would give "C:C:\DATA\".
  return FExt.empty() ? FPath + FFile_name : FPath + FFile_name + "." + FExt;
}

void O_Disk_File_Name::SetFull_Name(const std::string& Value) {
  FFile_name = File_Base_Name_Part(Value);
  FDrive = File_Drive_Part(Value);
  FPath = File_Path_Part(Value);
  FExt = File_Ext_Part(Value);
}

void O_Disk_File_Name::SetPath(const std::string& Value) {
  // Joining and splitting again keeps FDrive in step with the new path. Without the closing
  // separator, "C:\NEW" and A.TXT would become the file NEWA.TXT in C:\.
  SetFull_Name(FExt.empty() ? Value + FFile_name : Value + FFile_name + "." + FExt);
}

T_Logic O_Disk_File_Name::Path_has_Drive() const {
  return File_Drive_Part(GetFull_Name()).empty() ? kLogicFalse : kLogicTrue;
}

T_Logic O_Disk_File_Name::Is_Path_From_Root() const {
  const std::string full = GetFull_Name();
  // Skips the two characters of the drive: C:\X has its separator at index 2, while C:X has none
  // there. The size test below covers a bare "C:" and an empty name.
  const std::size_t first = File_Drive_Part(full).empty() ? 0 : 2;
  return full.size() > first && is_separator(full[first]) ? kLogicTrue : kLogicFalse;
}

T_Logic O_Disk_File_Name::Is_File() const {
  // With an error code the check does not throw on a file system error; a failed query, a missing
  // file and a folder all give "0".
  std::error_code error;
  return std::filesystem::is_regular_file(GetFull_Name(), error) ? kLogicTrue : kLogicFalse;
}

}  // namespace vdo
