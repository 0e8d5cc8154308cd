// Dictionary code utilities: what screens, data-bound controls, reports
// and business objects do with the codes of an entity through its
// dictionary entry: read a code's master row and names, normalise a typed
// code, build the condition that selects a code and the codes below it,
// complete a record with the entity's key fields, read the columns of its
// master table, find the column holding its codes in a table, name the
// columns of distribution dictionaries, round local amounts, and tell
// whether a screen has saved extra values. Routines taking a dictionary id
// look the entry up with `Get_Dict_By_Id` (data/dict_load.h).
//
// Conditions are neutral SQL with double-quoted literals whose double
// quotes are doubled (see data/dict.h).
#pragma once

#include <string>

#include "core/field_list.h"
#include "core/sql_text.h"
#include "core/types.h"

namespace vdo {

class O_Dict;

// ---- Master rows of codes

// The first master-table row of the code (the entry's key fields for the
// code) that also matches the condition (neutral SQL, may be empty) and,
// with Disable_Prefix "0", the entry's system-prefix filter, added to
// `fields` (a field already there keeps its value). Only IS_TEXT entries
// are read: any other entry gives 0 with the fields untouched. 0 when
// found; kErr_No_Data (-1225) when not; -1173 without master table;
// -1 for a null entry; else the read's status.
int Get_Dict_Code_Rec(const O_Dict* entry, const std::string& Code, const std::string& condition, O_Flds& fields,
                      T_Logic Disable_Prefix);
// The same with the entry's search filter (Search_Filter_Event, no alias)
// added to the condition.
int Get_Dict_Code_Rec_Filtered(const O_Dict* entry, const std::string& Code, const std::string& condition,
                               O_Flds& fields, T_Logic Disable_Prefix);
// -1 when the dictionary is not found, else `Get_Dict_Code_Rec` without the
// prefix filter.
int Get_Dict_Code_Rec_By_Id(const std::string& session_id, const std::string& Dict_Id, const std::string& Code,
                            O_Flds& fields, const std::string& condition);
// The code's names in both languages (both emptied first). A list entry
// (Ctrl_Type IS_LIST) takes them from its item lines: the code found among
// the first-language values, else among the second-language ones, gives the
// texts at its position; the result is then -1, found or not. Any other
// entry reads the code's master row (`Get_Dict_Code_Rec` without prefix
// filter) and takes its name columns; the read's status. -1 when the
// dictionary is not found.
int Get_Dict_Code_Names(const std::string& session_id, const std::string& Dict_Id, const std::string& Code,
                        std::string& AName, std::string& LName);

// ---- Columns, codes and conditions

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
// The same by dictionary id; the code itself when it is not found.
std::string Dict_Id_Sons_Like_Text(const std::string& session_id, const std::string& Code,
                                   const std::string& Dict_Id);
// The rendering of an empty code by the dictionary's format; "" when the
// dictionary is not found.
std::string Adjust_Dict_Code_Text(const std::string& session_id, const std::string& Dict_Id);
// "(" + column + ' like "pattern")' when the pattern of Dict_Sons_Like_Text
// ends with a wildcard ("#", "%", or "*" where the default session's driver
// is MSACCESS); otherwise "(" + column + '="pattern")'.
std::string Dict_Code_Condition(const std::string& column, const std::string& Code, O_Dict* entry);
// The condition that selects the codes below the code, with the code bound
// as the parameter `param`: "(" + column + " like :" + param + ")" holding
// the code's net text and the format's separator as a literal prefix ("!",
// "%" and "_" escaped by "!", then ' ESCAPE "!"'), followed by "%"; for a
// code at the format's deepest level, or without an entry, "(" + column +
// " = :" + param + ")" holding the code itself. "(" +
// kDict_No_Row_Condition + ")" when the column is not a name.
Sql_Lines Key_Sons_Condition(const std::string& column, const std::string& Code, O_Dict* entry,
                             const std::string& param);
// Inserts at the front of the list, in key order, every field of
// Key_Flds(Last_Text) the list lacks (name and value). -1 for a null entry
// or when nothing was missing, 0 when a field was inserted.
int Add_Missing_Key_Flds(const O_Dict* entry, O_Flds& fields, const std::string& Last_Text);
// The two names joined by "_", trimmed and upper-cased: the column and the
// property names of a distribution dictionary's field.
std::string Distr_Col_Name(const std::string& detail_name, const std::string& fld_name);
std::string Distr_Prop_Name(const std::string& class_name, const std::string& fld_name);
// The column holding the dictionary's codes in the table: the field map's
// column for the pair (the upper-cased default when the map has none); when
// that is empty, the dictionary's code column ("" when it is not found).
std::string Get_Dict_Fld_Name(const std::string& session_id, const std::string& Dict_Id,
                              const std::string& table_name, const std::string& default_name);
// "1" when the id is one of the distribution dictionaries.
T_Logic Is_Distr_Dict_Id(const std::string& Dict_Id);
// The dictionary's format decimals; 0 when it is not found.
int Dict_Decimals(const std::string& session_id, const std::string& Dict_Id);
// The decimals of the dictionary "S_LOCAL_AMOUNT" in the default session.
int Local_Amount_Decimals();
// The amount rounded to the local-amount decimals.
long double Round_Local_Amount(long double amount);

// "0" when neither the screen nor the dictionary has extra-data
// definitions (`Has_Extra_Data`); otherwise `Form_Has_Saved_Values`.
T_Logic Has_Extra_Values(const std::string& session_id, const std::string& form_name, const std::string& Dict_Id);
// "1" when S_FORM_VALUES_TBL holds a row of the session's company for the
// screen (its upper-cased name + "__ADD"); "0" otherwise, also when the
// table cannot be read.
T_Logic Form_Has_Saved_Values(const std::string& session_id, const std::string& form_name);

}  // namespace vdo
