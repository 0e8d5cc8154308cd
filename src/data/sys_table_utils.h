// System-table utilities: small routines that read or write particular
// system tables for the framework and its administration screens — whether
// the internal mail table can be used, the extra values of dictionary
// records (S_VALUES_TBL), the removal of a user's permission rows for a
// module, the table-field definitions of a dictionary or screen, the check
// that the database does not demand a newer program, whether a data location
// carries a pass text, and the visible dictionaries offered to a user.
//
// Missing tables are not errors here: each routine says what it answers
// then. Values are bound, never pasted into SQL.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/status.h"
#include "core/types.h"
#include "data/dict_list.h"

namespace vdo {

// -1 when the session's internal mail (S_USE_BAREED) is not "1", without
// looking at the database; else the existence status of S_BAREED_TBL (0
// present).
int Check_Bareed_Table(const std::string& session_id);

// FLD_NAME of the S_VALUES_TBL row of the session's company for the
// dictionary and record code; "" when there is none.
std::string Get_Dict_Value_Fld_Name(const std::string& session_id, const std::string& Dict_Id,
                                    const std::string& Rec_Code);
// Writes FLD_VAL of the row (session's company, dictionary, record code,
// value name): updated when it exists, else inserted with module "00".
// The status of the save.
int Set_Dict_Value_Fld(const std::string& session_id, const std::string& Dict_Id, const std::string& Rec_Code,
                       const std::string& Value_Name, const std::string& Value);

// Deletes the user's S_USER_PERM_TBL rows of the object type, company and
// module. 0 without doing anything when the module id is blank; else the
// status of the statement (run whatever the session's error number).
int Delete_User_Module_Perms(const std::string& session_id, const std::string& Module_Id,
                             const std::string& Comp_Id, const std::string& Obj_Type, const std::string& User_Id);

// Loads into the table the rows of S_DICT_TABLE_FIELDS_TBL of the screen
// (when a screen name is given; the dictionary id is then not used) or of
// the dictionary, that also match the condition (neutral SQL, may be empty),
// ordered by CTRL_NAME. The load's status.
int Load_Dict_Table_Fields(const std::string& session_id, const std::string& Dict_Id, const std::string& Form_Name,
                           const std::string& condition, O_Data_Table& table);

// 0 when the version text is not greater than the program's version
// (Version_No) in plain character order; else kErr_Old_Version.
int Check_Valid_Version(const std::string& version);
// 0, or kErr_Old_Version when the S_CONFIG_TBL row of the program's main
// module names a VALID_VERSION greater than the program's. 0 when the table
// is missing, the row is missing or its VALID_VERSION is blank.
int Check_DB_Valid_Version(const std::string& session_id);

// The existence status of S_LOC_TBL for the default session (0 present).
int Loc_Table_Exist();
// 0 when a local database is defined and at least one of its data
// locations has a pass text; -1 otherwise.
int Has_Loc_Path_Pass(const std::string& session_id);

// Adds to the target list copies (O_Dict::Assign, with the session's
// company) of the visible dictionaries whose status is in the mask: those
// the session's company has loaded, then those of the module and the common
// ones, then those named in Extra_Dict_Ids; a later copy of an id replaces
// the earlier one. The fourth argument is not used.
void Fill_Visible_Dicts(const std::string& session_id, O_module_Dict_List& target, const std::string& Module_Id,
                        const std::string& unused, T_Dict_Status_Mask mask);
// Adds to the list the copies of the qualifying entries (see data/dict_list.h)
// named in the application's Extra_Dict_Ids, each looked up with
// Get_Dict_By_Id (ids not found are skipped).
void Add_Registered_Visible_Dicts(const std::string& session_id, O_module_Dict_List& list,
                                  T_Dict_Status_Mask mask);
// Adds to the list the copies of the qualifying entries of the module: those
// the session's company has loaded, then the module list's, then those
// named in Extra_Dict_Ids (`Add_Registered_Visible_Dicts`).
void Fill_Module_Visible_Dicts(const std::string& session_id, O_module_Dict_List& list, const std::string& module,
                               T_Dict_Status_Mask mask);

}  // namespace vdo
