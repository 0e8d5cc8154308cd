// Dictionary code utilities: what screens, data-bound controls, reports
// and business objects do with the codes of an entity through its
// dictionary entry: normalise a typed code, build the condition that
// selects a code and the codes below it, complete a record with the
// entity's key fields, read the columns of its master table, name the
// columns of distribution dictionaries, and tell whether a screen has saved
// extra values.
//
// Conditions are neutral SQL with double-quoted literals whose double
// quotes are doubled (see data/dict.h).
#pragma once

#include <string>

#include "core/field_list.h"
#include "core/types.h"

namespace vdo {

class O_Dict;

// The columns of the entry's master table into the list: 0, or -1173 when
// the entry has no master table or its columns cannot be read (the table is
// missing).
int Get_Dict_Table_Flds(const O_Dict* entry, O_Flds& fields);
// The entry's normalisation of a typed code (O_Dict::DoAdjust_Text) without
// trimming the code first; "1" only when the entry's adjust handler did it.
// "0" and the code unchanged for a null entry.
T_Logic Adjust_Dict_Code(O_Dict* entry, std::string& code);
// The LIKE pattern of the codes below the code by the entry's format; the
// code itself for a null entry.
std::string Dict_Sons_Like_Text(const std::string& Code, O_Dict* entry);
// "(" + column + ' like "pattern")' when the pattern of Dict_Sons_Like_Text
// ends with a wildcard ("#", "%", or "*" where the default session's driver
// is MSACCESS); otherwise "(" + column + '="pattern")'.
std::string Dict_Code_Condition(const std::string& column, const std::string& Code, O_Dict* entry);
// Inserts at the front of the list, in key order, every field of
// Key_Flds(Last_Text) the list lacks (name and value). -1 for a null entry
// or when nothing was missing, 0 when a field was inserted.
int Add_Missing_Key_Flds(const O_Dict* entry, O_Flds& fields, const std::string& Last_Text);
// The two names joined by "_", trimmed and upper-cased: the column and the
// property names of a distribution dictionary's field.
std::string Distr_Col_Name(const std::string& detail_name, const std::string& fld_name);
std::string Distr_Prop_Name(const std::string& class_name, const std::string& fld_name);
// "1" when the id is one of the distribution dictionaries.
T_Logic Is_Distr_Dict_Id(const std::string& Dict_Id);
// "1" when S_FORM_VALUES_TBL holds a row of the session's company for the
// screen (its upper-cased name + "__ADD"); "0" otherwise, also when the
// table cannot be read.
T_Logic Form_Has_Saved_Values(const std::string& session_id, const std::string& form_name);

}  // namespace vdo
