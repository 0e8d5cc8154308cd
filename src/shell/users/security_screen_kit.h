// What the user and group definition screens (TSecurity_Form,
// TGroup_Security_Form) do the same way: the modules list, the type radio
// read as the letters A, C, N, I, O (entries 0 to 4, types 6, 3, 0, 1, 2),
// and the cache of menu permissions edited per module since a record was
// loaded (shown in the permission screen, written or deleted at the save
// and the delete). Writing a letter into the radio differs between the two
// screens and stays each screen's own.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

class O_DEForm;
class O_Grid;
class O_Main_Menu_Perm_list;
class O_PreControl;
class TConfig_form;
class o_radiogroupbox;

// The letter of a radio entry 0 to 4 (A, C, N, I, O); "N" outside.
std::string Type_Letter_Of_Entry(int entry);
// The entry that shows a user type: 6 entry 0, 3 entry 1, 1 entry 3, 2
// entry 4, any other entry 2.
int Entry_Of_User_Type(T_User_Type type);
// The user type of a radio entry (6, 3, 0, 1, 2); normal outside.
T_User_Type User_Type_Of_Entry(int entry);
// The radio's letter; "N" without a radio or a checked entry.
std::string Type_Radio_Letter(const o_radiogroupbox* radio);
// The radio's get-data event: its letter becomes both its texts.
void Get_Type_Radio_Letter(O_PreControl* sender);

// The start-language radio's initial data: "Latin" (entry 1) when the
// program runs in English, else "Arabic"; display-only unless the program
// is bilingual.
void Init_Start_Lang(O_PreControl* sender);

// Fills the screen's "Modules" list: without registered module ids the
// screen's owner module alone; else each registered module but "00" that
// has a module record and is no consolidation module. The first entry is
// chosen, the list disabled with fewer than two, and the chosen module
// becomes the screen's owner module.
void Fill_Security_Modules(O_DEForm& screen);
// The module chosen in the screen's "Modules" list; the screen's owner
// module without a choice.
std::string Chosen_Security_Module(O_DEForm& screen);

// Opens the permission screen on the object (its names from the control
// "USER_NAME_Ctrl") for the chosen module with the cached list of that
// module (made and cached on first use); the first module of the list
// also shows the system menus.
void Edit_Cached_Menu_Perms(O_DEForm& screen, const std::string& obj_type, const std::string& id,
                            O_Main_Menu_Perm_list& lists);
// Writes every cached list for the object (each list's old rows go
// first), stopping at the first error; 0 or that error.
int Save_Cached_Menu_Perms(const std::string& session_id, const O_Main_Menu_Perm_list& lists,
                           const std::string& comp_id, const std::string& obj_type, const std::string& id);
// Deletes the object's rows of every cached list's menus, stopping at the
// first error; 0 or that error.
int Delete_Cached_Menu_Perms(const std::string& session_id, const O_Main_Menu_Perm_list& lists,
                             const std::string& comp_id, const std::string& obj_type, const std::string& id);

// The member grids (a user's groups, a group's users): shows in the row's
// name column the names of the S_USER_TBL row of type obj_type whose id
// stands in id_col (both names empty when there is none); 0, or
// kErr_Code_Not_In_Master for an unknown id.
int Show_Member_Names(const std::string& session_id, O_Grid& grid, const std::string& obj_type,
                      const std::string& id_col, const std::string& name_col, int row);
// Checks a member row as it is typed: its names shown, then refused when
// the id is unknown or stands in another row (kErr_Duplicated_Data); 0 for
// an empty id.
int Check_Member_Row(const std::string& session_id, O_Grid& grid, const std::string& obj_type,
                     const std::string& id_col, const std::string& name_col, int row);

// The user configuration screen, the one open or a new one, started; null
// when it cannot be made. Started before it takes an object's settings:
// its start would forget them.
TConfig_form* Open_Config_Form(const std::string& session_id);

// Admits non-printable characters in texts while it lives (a stored
// password may hold them), then puts back the value it found.
class Non_Printable_Scope {
 public:
  Non_Printable_Scope();
  ~Non_Printable_Scope();
  Non_Printable_Scope(const Non_Printable_Scope&) = delete;
  Non_Printable_Scope& operator=(const Non_Printable_Scope&) = delete;

 private:
  T_Logic before_;
};

}  // namespace vdo
