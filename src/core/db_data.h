// Connection records and file names: filling a connection record
// (`T_DB_Data`, declared in core/predicates.h) from the field lists that
// carry connection settings and back, splitting a driver setting into the
// driver and the native driver, copying records, and `O_Disk_File_Name`, a
// file name kept split into drive, path, name and extension.
//
// Connection settings travel as field lists: company and module tables keep
// them in columns named DATA_DB, DATA_DRVR, DATA_SRVR, DATA_User and
// DATA_Pass; a connection exchanges them as SYS_DB, SYS_DRVR, SYS_SRVR,
// SYS_USER and SYS_PASS. SYS_PASS never holds the password in plain: it is
// scrambled by the session services' `Code_Text` on the way out and read
// back through their reverse on the way in.
//
// A driver setting may hold two names separated by "$$": the driver the
// connection opens and, after it, the native driver (the database product
// whose SQL dialect the statements follow). A setting without "$$" is both.
#pragma once

#include <memory>
#include <string>

#include "core/dialect.h"
#include "core/field_list.h"
#include "core/predicates.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

// "1" when the record names no database, no driver, or (except for an
// embedded "SQLITE" database, which is a file and has no server) no server:
// `Sql_DB_Name`, `Driver_Name` or `Server_Name` is blank.
T_Logic Is_Empty_DB_Data(const T_DB_Data& data);
// Copies the seven texts and `DB_Type`; `db_id` stays.
void Copy_DB_Data(const T_DB_Data& source, T_DB_Data& target);
// Copies each of the seven texts only when it is not empty in the source;
// `DB_Type` and `db_id` stay.
void Copy_Not_Empty_DB_Data(const T_DB_Data& source, T_DB_Data& target);

// The part before the first "$$", trimmed; the whole setting trimmed when it
// holds no "$$".
std::string Get_Driver_Name(const std::string& driver_setting);
// The part after the first "$$", trimmed; the whole setting trimmed when it
// holds no "$$".
std::string Get_Native_Driver_Name(const std::string& driver_setting);

// Fill the record from DATA_ / SYS_ fields (names matched upper-cased); a
// field that is missing or empty leaves its part of the record as it was:
//   - DATA_DB / SYS_DB: `Sql_DB_Name`;
//   - DATA_DRVR / SYS_DRVR: `Driver_Name` and `Native_Driver_Name` by the
//     "$$" rule;
//   - DATA_SRVR / SYS_SRVR: `Server_Name`, trimmed and upper-cased;
//   - DATA_User / SYS_USER: `User_Name`, and then `Password` from DATA_Pass
//     as it stands, or from SYS_PASS unscrambled (empty when missing);
//   - no user: a driver of exactly "MSSQL" gets the user "sa" and an empty
//     password, exactly "INTRBASE" the user "SYSDBA" and
//     `kIntrbase_Default_Password`; other drivers keep theirs.
void Data_Flds2DB_Data(const O_Flds& flds, T_DB_Data& data);
void Sys_Flds2DB_Data(const O_Flds& flds, T_DB_Data& data);
// A new list of five text fields: SYS_SRVR (`Server_Name`), SYS_DRVR
// (`Driver_Name`), SYS_DB (`Sql_DB_Name` for an SQL driver, `DB_Path` for a
// file database, see `Is_Sql_Driver`), SYS_USER (`User_Name`) and SYS_PASS
// (the password scrambled by `Code_Text`).
std::unique_ptr<O_Flds> DB_Data2Sys_Flds(const T_DB_Data& data);

// ---- File names
//
// A name is split at the last backslash, slash or colon into its path (that
// separator included) and its file name, and the file name at its last dot
// into the base name and the extension (without the dot), so that every
// name reads back as it was given: C:\DATA\A.B.TXT has the path C:\DATA\,
// the base name A.B and the extension TXT.

// The first two characters when the first ":" is the second character
// ("C:"); "" otherwise.
std::string File_Drive_Part(const std::string& name);
// The path part, up to and including its last backslash, slash or colon
// ("C:" for C:X.TXT, a name relative to the drive's current folder); "" for
// a bare name.
std::string File_Path_Part(const std::string& name);
// The extension without its dot; "" when the file name has no dot.
std::string File_Ext_Part(const std::string& name);
// The file name without its path and its extension.
std::string File_Base_Name_Part(const std::string& name);

class O_Disk_File_Name : public O_Persistent {
 public:
  explicit O_Disk_File_Name(const std::string& Full_Name = "") { SetFull_Name(Full_Name); }

  // Copies drive, path, name and extension.
  void assign_from(const O_Disk_File_Name& v);

  // Path + name, then "." + extension when there is one (the path holds the
  // drive).
  std::string GetFull_Name() const;
  std::string Full_Name() const { return GetFull_Name(); }
  // Splits a full name into the four parts.
  void SetFull_Name(const std::string& Value);

  const std::string& Drive() const { return FDrive; }
  void SetDrive(const std::string& v) { FDrive = v; }
  const std::string& File_Name() const { return FFile_name; }
  void SetFile_Name(const std::string& v) { FFile_name = v; }
  const std::string& Ext() const { return FExt; }
  void SetExt(const std::string& v) { FExt = v; }
  const std::string& Path() const { return FPath; }
  // Moves the name to another folder: the full name becomes Value + name +
  // extension, so Value must end with its separator.
  void SetPath(const std::string& Value);

  // "1" when the full name has a drive.
  T_Logic Path_has_Drive() const;
  // "1" when the full name starts at the root: its first character (after
  // the drive, when it has one) is a backslash or a slash.
  T_Logic Is_Path_From_Root() const;
  // "1" when a file of the full name exists.
  T_Logic Is_File() const;
  // The path.
  std::string Module_Path() const { return FPath; }

 private:
  std::string FDrive;
  std::string FPath;
  std::string FFile_name;
  std::string FExt;
};

}  // namespace vdo
