// The program's first steps before the application object starts: its
// arguments split into options and positional arguments, the data folder
// and its connection file made on a first start, the company and the first
// administrator an empty database starts with.
//
// A first start in an empty folder: the folder is made owner-only (0700),
// "OrvaneINI.CFG" names the embedded SQLite database "vdo.db" in it
// (owner-only, 0600), the schema is made, company "01" is seeded under the
// program title (said in the error log) and administrator "001" is made
// with an empty password that must change at its first log-in; with the
// environment variable VDO_FIRST_ADMIN_PASSWORD set, that administrator gets
// its password instead (never logged), so a start without a screen can log
// in from the command line. A later start finds everything and adds
// nothing.
#pragma once

#include <string>
#include <vector>

namespace vdo {

// The arguments after the program name: options beginning with "--" taken
// out ("--screenshot FILE"), the rest positional in their order (data
// folder, company, user, password).
struct T_Program_Arguments {
  std::vector<std::string> positional;
  std::string screenshot;
  std::string error;  // not empty: an unknown option or a missing value
};
T_Program_Arguments Split_Program_Arguments(const std::vector<std::string>& arguments);

// The data folder of a start without one named: the user's data directory
// ($XDG_DATA_HOME, else ~/.local/share) + "/vodedi-dizar-ovevar/".
std::string Default_Data_Folder();

// The program's title in the second language and, in cp1256, the first.
inline constexpr const char* kProgram_Title = "Vodedi Dizar Ovevar";
const std::string& Program_Title_Arabic();

// The environment variable that gives the first administrator a password.
inline constexpr const char* kFirst_Admin_Password_Env = "VDO_FIRST_ADMIN_PASSWORD";
// The company a first start makes.
inline constexpr const char* kFirst_Company_Id = "01";
// The name of the embedded database file a first start makes.
inline constexpr const char* kEmbedded_DB_File = "vdo.db";

// Makes the folder (and its missing parents) owner-only and, when the folder
// has no "OrvaneINI.CFG", writes one naming the embedded SQLite database
// in it, owner-only. `created` tells whether the connection file was
// written. 0, or -1 when the folder or the file could not be made.
int Prepare_Data_Folder(const std::string& folder, bool& created);

// With no row in S_MASTER_COMP_TBL, makes company "01" of the module named
// after the program and notes it in the error log. 0 when a company exists
// or was made; else the failing status.
int Seed_First_Company(const std::string& session_id, const std::string& module_id);

// Makes the first administrator when there is none (`Ensure_Admin_User`);
// when it was made now and kFirst_Admin_Password_Env is set, that password
// replaces the empty one and the must-change mark goes. 0, or the failing
// status.
int Ensure_First_Admin(const std::string& session_id);

}  // namespace vdo
