// Parameter screens: screens whose saved controls are not bound to a table
// but each stand for one stored parameter (session/stored_params.h, table
// S_PARAM_TBL), or for one line of a sectioned ini file
// (session/ini_file.h). These routines move the values of such a screen's
// controls to and from the parameter rows and the file; they keep no state.
//
// Which controls take part: every data control of the screen (no grid)
// whose Saved2Disk is set, in the screen's control order. A single-value
// control is the parameter named by its field name; a two-language control
// is two parameters, its first-language text under its Arabic field name
// and its second-language text under its Latin one. A memo control's value
// is kept in the memo column (PARAM_VAL "S_PARAM").
//
// Rows are keyed by the session's company, a user key and the parameter
// id: the key is "NO" for the values of all users, a user id for one
// user's, a computer name for one station's. Loading by a key shows the
// key's own value and falls back to the all-users value; of the two, the
// first real value wins (a key's value of only "0", blanks, "-", ".", "/"
// or "\" gives way to an all-users value), as the parameter readers of the
// program take them. A control with no stored value keeps its text.
//
// A single-value control whose field name has no stored value is filled
// from the row of its component name in upper case, the name such a
// control was stored under before it had a field name; the next save
// writes it under the field name. Deleting removes those rows as well.
//
// Every company, key, id and value reaches the database bound (through the
// stored-parameter routines, which refuse an id holding a control
// character). Results: the loads and saves answer T_Logic "1" or "0", the
// others a status, 0 for success. No message is shown here.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/status.h"
#include "core/types.h"

namespace vdo {

class O_Form;

// ---- Stored parameters

// The screen's parameter ids in control order: a single-value control's
// field name followed by its component name (when that differs), a memo's
// field name, a two-language control's Arabic then Latin field name.
TStringList Form_Param_Ids(O_Form* Form);

// `Load_Form_User_Params` with the key "NO".
T_Logic Load_Form_Params(O_Form* Form);
// Fills the saved controls from the values stored for the key (falling
// back to "NO"): "1". When the read fails every saved control that is not
// the screen's key control takes its initial data and is validated: "0".
// A control whose value is taken and differs from its text gets it and,
// when then not empty, is validated.
T_Logic Load_Form_User_Params(const std::string& key, O_Form* Form);
// The same with the key a computer name.
T_Logic Load_Form_Machine_Params(const std::string& machine_name, O_Form* Form);

// `Save_Form_User_Params` with the key "NO", empty controls saved.
T_Logic Save_Form_Params(O_Form* Form);
// Writes every saved control's value for the session's company and the
// key (update, else insert), with the screen's owner module id. With
// save_empty "0" an empty control is not written and its stored row stays.
// "1" when every row was written; "0" when any failed (the others are
// still written) or an id holds a control character (nothing written).
T_Logic Save_Form_User_Params(const std::string& key, O_Form* Form, T_Logic save_empty);

// `Delete_Form_User_Params` with the key "NO".
int Delete_Form_Params(O_Form* Form);
// Deletes the rows of the screen's parameter ids for exactly the session's
// company and the key. 0 when the screen has no saved controls (nothing
// runs); kErr_Empty_Key when the key or the company is blank and
// kErr_Invalid_Data when an id holds a control character (nothing
// deleted); else the statement's status.
int Delete_Form_User_Params(const std::string& key, O_Form* Form);

// ---- Ini file

// Writes, into section "MAIN" of the file (made with its folder when
// missing; other sections and lines kept), the line field name=text of
// every saved control whose field name is in the list (case ignored),
// then sorts that section's lines. The new text replaces the file in one
// step: 0; when it cannot be written the old file stays whole and the
// answer is kErr_No_File.
int Save_Form_Ini(O_Form* Form, const TStringList& Fld_Names, const std::string& File_Path);
// Reads the file into the screen: kErr_No_File and nothing changed
// when it does not exist. A line of section "MAIN" named after a saved
// control's field name gives that control its text. A grid whose
// upper-cased component name names a section is emptied and gets one row
// per section of that name standing together from the first one (a section
// of another name ends them); each line of such a section sets the cell of
// the column with that field name, which is then validated; a line naming
// no column is skipped. 0.
int Load_Form_Ini(O_Form* Form, const std::string& File_Path);

}  // namespace vdo
