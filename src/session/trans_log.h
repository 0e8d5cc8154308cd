// The operation log: every add, modify, delete, process run and print of a
// screen or business object, and every login, failed login, logout and
// password change, is one row of the system table S_TRANS_LOG_TBL.
//
// The operation types and their names:
//   "01" Login, "02" Illegal Log, "05" Logout, "06" Change Password
//   Successfull, "07" Change Password - Failed, "20" Open Period, "21" Open
//   Prev. Period, "22" Close Period, "23" Close Last Open Period: fixed
//   texts in both languages;
//   "10" add, "11" modify, "15" delete, "16" process, "18" form print: the
//   captions S_ADD, S_MODIFY, S_DELETE, S_PROCESS and S_PREPRINT of the
//   caption store (asked through the session records, data/session_records.h),
//   with the store's defaults;
//   any other type: empty names.
//
// A row holds OP_TYPE, OP_ANAME, OP_LNAME, OP_CATEGORY ("0" for rows the
// system writes), FORM_ANAME, FORM_LNAME, DICT_ID, DICT_VAL, DICT_VAL_TYPE
// ("NO" when not given), MACHINE_NAME, OS_USER, ANAME (the caller's text and
// the program's version text), LNAME (user and machine) and the audit
// columns of the insert.
//
// Fields are added as the field list adds them: a field the list has keeps
// its value. An installation may lack the table: then nothing is written,
// and the session's error log says once that the operation log is off. The
// log shows no message itself; an insert failure goes back to the caller.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/types.h"

namespace vdo {

// The type text of a form operation: foSave "10" for a new record (exists
// "0") and "11" otherwise; foSaveAdd "10"; foSaveModify "11"; foDelete "15";
// foProcess "16"; foPrint "18"; any other operation "".
std::string Form_Op_Type(T_Form_Operation op, T_Logic record_exists);
// The first- and second-language names of a type number (see the header
// comment); type 5 has empty names here (only the logout row names it).
void Get_Op_Type_Names(int type, std::string& aname, std::string& lname);
// The name of the operation's type (as for a new record) in the language:
// the first-language name for ARABIC, the second for any other.
std::string Get_Form_Op_Name(T_Language language, T_Form_Operation op);
// Adds OP_TYPE (the text as given), OP_ANAME and OP_LNAME (the names of its
// number: "01" and "1" name type 1).
void Add_Op_Type_Flds(const std::string& type, O_Flds& flds);
// `Add_Op_Type_Flds` of `Form_Op_Type`. 0.
int Add_Form_Op_Flds(T_Form_Operation op, T_Logic record_exists, O_Flds& flds);
// Adds FORM_ANAME and FORM_LNAME: the names, each followed by " - " and the
// object name in that language of the session's dictionary entry. 0; -1225
// when the id names no entry (the names are then added alone).
int Add_Form_Name_Flds(const std::string& session_id, const std::string& dict_id, const std::string& aname,
                       const std::string& lname, O_Flds& flds);

// Completes the row in `flds` and inserts it into S_TRANS_LOG_TBL for the
// session and module:
//   1. the table missing: nothing is written (the error-log note), 0;
//   2. unless the session's system parameter _REPLICATION is "1": MACHINE_NAME
//      (when blank, the computer name, added when the list lacks it) and
//      OS_USER (likewise with the user name), LNAME "Win. User = " + user +
//      " , Machine = " + machine, and the version (the list's VERSION_NO,
//      else the program's version text) as ANAME, or after the list's ANAME
//      and " - ";
//   3. VERSION_NO is taken out of the list (it is no column of the table);
//   4. DICT_ID, DICT_VAL and DICT_VAL_TYPE "NO" when missing or blank;
//   5. the insert with the audit columns; its status.
// The list keeps what was added.
int Write_Trans_Log(const std::string& session_id, const std::string& module_id, O_Flds& flds);
// Writes the logout row (type "05", "Logout from module") when the session
// has the table; `Write_Trans_Log`'s status, 0 without the table.
int Write_Logout_Log(const std::string& session_id, const std::string& module_id);
// Forgets that the session was told of a missing log table (it ends).
void Forget_Trans_Log_Session(const std::string& session_id);

// Declares the columns of S_TRANS_LOG_TBL in the schema registry. Start-up
// calls it before the schema is made.
void Register_Trans_Log_Schema();

}  // namespace vdo
