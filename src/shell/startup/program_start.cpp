// The program's first steps; see program_start.h.
#include "shell/startup/program_start.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "core/codec.h"
#include "core/dialect.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/status.h"
#include "data/record_reads.h"
#include "modules/user_maintenance.h"
#include "session/companies.h"
#include "session/files.h"
#include "session/ini_file.h"
#include "session/users.h"
#include "shell/login/password_change.h"

namespace vdo {
namespace {


// True when S_USER_TBL holds an administrator.
bool admin_exists(const std::string& session_id) {
  O_Flds keys;
  keys.Add_Text_Fld("OBJ_TYPE", "U");
  // Both keys must match, an object of type "U" with the administrator letter; USER_ID is read
  // only because some column has to be, as the status alone answers.
  keys.Add_Text_Fld("USER_TYPE", User_Type2Letter(utADMIN_USER));
  O_Flds found;
  return Get_Table_Rec_Cols(session_id, "S_USER_TBL", &keys, &found, "", "USER_ID") == 0;
}

// Gives the first administrator the password, under the password rules,
// and takes its must-change mark away. 0, or the rule's or the write's
// status.
int set_first_admin_password(const std::string& session_id, const std::string& password) {
  // The rules come first, so a password that breaks them is never saved; its status goes up
  // through Ensure_First_Admin and ends the start.
  if (const int rc = Check_New_Password(Read_Password_Rules(session_id), {}, password); rc != 0) return rc;
  return Save_User_Password(session_id, kAdmin_User_Id, password);
}

}  // namespace

const std::string& Program_Title_Arabic() {
  // Converted once, at the first call; the returned reference stays valid for the rest of the run.
  static const std::string text = Utf8_To_Cp1256("فوديدي ديزار أوفيفار");
  return text;
}

// Positional arguments keep their order wherever the options stand: "/d --screenshot a.png 02"
// gives positional "/d", "02" and screenshot "a.png". The first error ends the split, so callers
// must test `error` before using the rest.
T_Program_Arguments Split_Program_Arguments(const std::vector<std::string>& arguments) {
  T_Program_Arguments split;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Only a leading "--" makes an option; an empty argument or a single "-" stays positional,
    // which lets an empty one hold its place.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      split.positional.push_back(a);
    } else if (a == "--screenshot") {
      if (i + 1 >= arguments.size()) {
        split.error = "--screenshot needs a file name";
        return split;
      }
      // The next argument is taken whatever it looks like, and the index moves past it so that it
      // does not also become positional.
      split.screenshot = arguments[++i];
    } else if (a.compare(0, 13, "--screenshot=") == 0) {
      split.screenshot = a.substr(13);
    } else {
      split.error = "unknown option " + a;
      return split;
    }
  }
  return split;
}

std::string Default_Data_Folder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls back to HOME, and without
  // HOME to the current folder.
  if (xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : ".") + "/.local/share";
  }
  return Folder_Path(base) + "vodedi-dizar-ovevar/";
}

int Prepare_Data_Folder(const std::string& folder, bool& created) {
  created = false;
  namespace fs = std::filesystem;
  const std::string path = Folder_Path(folder);
  std::error_code ec;
  const bool existed = fs::is_directory(path, ec);
  // create_directories answers false when it made nothing, for instance because another process
  // was quicker, so the folder is looked for again before giving up.
  if (!existed && !fs::create_directories(path, ec) && !fs::is_directory(path)) return -1;
  if (!existed && ::chmod(path.c_str(), 0700) != 0) return -1;
  // A connection file already there is left untouched and `created` stays false, so Run_Program
  // does not treat this as a first start.
  const std::string found = Find_Path_No_Case(Sys_Connection_File_Name(path));
  if (fs::exists(found, ec)) return 0;
  const std::string file = Sys_Connection_File_Name(path);
  O_Ini_File ini;
  ini.WriteString("MAIN", "DRIVER", kEmbedded_Driver);
  ini.WriteString("MAIN", "DATABASE", path + kEmbedded_DB_File);
  // Made empty and owner-only first: the writer keeps the target's mode.
  {
    // With mask 077 a new file gets 0666 & ~077 = 0600 from its first moment; the old mask returns
    // at once.
    const mode_t old_mask = ::umask(077);
    FILE* made = std::fopen(file.c_str(), "wb");
    ::umask(old_mask);
    if (made == nullptr) return -1;
    std::fclose(made);
  }
  if (ini.write_Ini_File(file) != 0) return -1;
  if (::chmod(file.c_str(), 0600) != 0) return -1;
  created = true;
  return 0;
}

int Seed_First_Company(const std::string& session_id, const std::string& module_id) {
  O_Flds first;
  const int rc = Get_First_Table_Rec(session_id, "S_MASTER_COMP_TBL", "COMP_ID", nullptr, &first, "COMP_ID", "");
  if (rc == 0) return 0;
  // Only "no data" means an empty table; another status is a failed read and must not lead to a
  // new company.
  if (rc != kErr_No_Data) return rc;
  O_Company company(session_id, kFirst_Company_Id);
  company.SetModule_Id(module_id);
  company.Comp_name().Assign(Program_Title_Arabic(), kProgram_Title);
  if (const int saved = Save_Company(company); saved != 0) return saved;
  Write_Err_Log(session_id, std::string("No company was found: company 01 \"") + kProgram_Title + "\" was created");
  return 0;
}

int Ensure_First_Admin(const std::string& session_id) {
  // Asked before Ensure_Admin_User, because afterwards an administrator made now looks like an old
  // one. The environment password must not replace the password of one who was already there.
  const bool existed = admin_exists(session_id);
  if (const int rc = Ensure_Admin_User(session_id); rc != 0) return rc;
  const char* password = std::getenv(kFirst_Admin_Password_Env);
  if (existed || password == nullptr || *password == '\0') return 0;
  return set_first_admin_password(session_id, password);
}

}  // namespace vdo
