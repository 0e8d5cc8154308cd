// Filling list boxes, combos and grid combo columns from the rows of a
// table: one item per key, both texts the values of each language's name
// fields (";"-separated lists), each value followed by two blanks.
//
// Every name a fill writes into SQL text (the table's catalogue name, the
// key field and the name fields) must be one plain name (letters, digits
// and "_"; a table may also be written in its "&" catalogue form): anything
// else refuses the call before the list changes, kErr_No_Table (-1173) for
// the table, kErr_Sql_Exec (-1059) for a field. The filter is neutral SQL
// text that the caller owns; its values travel bound in `params`.
//
// A query that fails to open leaves the list empty and answers its status;
// the fills show nothing themselves. The combo forms (whose key is only
// read, never written into SQL) are those of the controls and the grids:
// `Fill_Combo_From_Table_Info` (controls/edits/combo_box.h) and
// `Fill_Combo_Column_From_Table_Info` (grids/columns/combo_column.h).
#pragma once

#include <string>

namespace vdo {

class O_PreComboBox;
class O_PreListBox;
class O_Query_Params;
class O_Table_Info;

// Empties the list, then one item per distinct key of the table's rows
// under the filter, in key order: both keys the key value, the texts the
// largest value of each name field in the key's rows. 0, or the refusal
// or the query's status.
int Fill_ListBox_From_Table_Info(O_PreListBox* list, const O_Table_Info* table, const std::string& key_field,
                                 const std::string& arabic_fields, const std::string& latin_fields,
                                 const std::string& filter, const O_Query_Params* params = nullptr);
// The table named in the list's session (kErr_No_Table when none), then as
// above.
int Fill_ListBox_From_Table(O_PreListBox* list, const std::string& table_name, const std::string& key_field,
                            const std::string& arabic_fields, const std::string& latin_fields,
                            const std::string& filter, const O_Query_Params* params = nullptr);
// The table named in the combo's session (kErr_No_Table when none), then
// `Fill_Combo_From_Table_Info`.
int Fill_Combo_From_Table(O_PreComboBox* combo, const std::string& table_name, const std::string& key_field,
                          const std::string& arabic_fields, const std::string& latin_fields,
                          const std::string& filter);
// 0 when the table is given, else kErr_No_Table. The control is not used.
int Check_Table_Info(const O_Table_Info* table, const void* control);

// Whether the text is one plain name a fill may write into SQL.
bool Is_Fill_Field_Name(const std::string& name);
// Whether every ";"-item of the list is one (an empty list is).
bool Are_Fill_Field_Names(const std::string& names);

}  // namespace vdo
