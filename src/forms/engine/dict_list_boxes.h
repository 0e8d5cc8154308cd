// List boxes of dictionaries and the filter a list box of codes makes:
// screens that let the user pick dictionaries, or several codes of one,
// fill and read list boxes through these.
#pragma once

#include <string>

#include "core/types.h"
#include "data/dict_list.h"

namespace vdo {

class O_PreListBox;

// The condition that a field equals one of the list box's stored
// first-language values: ((T.CODE= "A") OR (T.CODE= "B")) for the prefix
// "T.", the field CODE and the items A and B; each value a literal of the
// neutral form (data layer's `Sql_Literal`), so a quote inside stays part of
// the value. Empty for an empty list box.
std::string ListBox_Or_Filter(const O_PreListBox& list_box, const std::string& prefix, const std::string& fld_name);
// The list box emptied, then every dictionary of the list whose id is not
// the excluded one and that has a table (or every one, when tables only is
// "0"): its two names as texts, its id as the stored value; the first item
// selected when there is one.
void Fill_Dicts_ListBox(O_PreListBox& list_box, const O_module_Dict_List& dicts, const std::string& excluded_id,
                        T_Logic tables_only);
// The same with the visible dictionaries of the module for the list box's
// session company, under the status mask.
void Fill_Module_Dicts_ListBox(const std::string& module_id, O_PreListBox& list_box, T_Dict_Status_Mask mask,
                               const std::string& excluded_id, T_Logic tables_only);

}  // namespace vdo
