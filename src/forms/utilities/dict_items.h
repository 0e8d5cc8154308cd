// Dictionaries offered as items of combos, list boxes and grid combo
// columns (report designers, extra-data and distribution set-ups).
//
// An item made from a dictionary: first-language key its id; second-language
// key a column chosen by the field kind (0 its first-language code column
// `AFld_Name`, 1 its distribution column `Distr_Fld_name`, 2 its additional
// column `ADD_Fld_name`, any other kind the first-language column), written
// prefix + "." + column when a table prefix is given; texts its two object
// names; object as given. A dictionary that is not found adds an empty item.
// The list-box fill of the distributed dictionaries is the controls' own
// (`Fill_ListBox_Dicts_Distr_Flds`, controls/edits/list_box_items.h).
#pragma once

#include <memory>
#include <string>

#include "data/dict_list.h"

namespace vdo {

class O_Combo_Column;
class O_Dict;
class O_PreComboBox;
class O_PreListBox;

// The column of the dictionary the field kind names, with the prefix.
std::string Dict_Item_Field(const O_Dict& dict, int fld_kind, const std::string& table_prefix);

// The dictionary of the id in the combo's (list's) session as a new item;
// the new item's index (count - 1). No refresh.
int Add_Dict_Combo_Item(const std::string& dict_id, O_PreComboBox* combo, int fld_kind,
                        const std::string& table_prefix = "", std::shared_ptr<void> obj = {});
int Add_Dict_ListBox_Item(const std::string& dict_id, O_PreListBox* list, int fld_kind,
                          const std::string& table_prefix = "", std::shared_ptr<void> obj = {});
// Every distributed dictionary (`Distr_Dict_List`) with field kind 1, then
// a refresh.
void Fill_Combo_Dicts_Distr_Flds(O_PreComboBox* combo);

// Empties the combo, then one item per dictionary of the list whose id
// differs from the excluded one (case ignored) and, when `tables_only` is
// "1", that has a table: keys the id, texts its names. The first item is
// selected when there is one.
void Fill_Combo_From_Dict_List(O_PreComboBox* combo, const O_module_Dict_List& dicts,
                               const std::string& excluded_id, T_Logic tables_only);
// The same for a grid combo column (no selection), then a refresh.
void Fill_Combo_Column_From_Dict_List(O_Combo_Column* column, const O_module_Dict_List& dicts,
                                      const std::string& excluded_id, T_Logic tables_only);
// The column emptied, then filled as above with the visible dictionaries of
// the session's company and the module under the status mask
// (`Fill_Visible_Dicts`), or with the module's own ones only
// (`Fill_Module_Visible_Dicts`).
void Fill_Combo_Column_Visible_Dicts(const std::string& module_id, O_Combo_Column* column,
                                     T_Dict_Status_Mask mask, const std::string& excluded_id,
                                     T_Logic tables_only);
void Fill_Combo_Column_Module_Dicts(const std::string& module_id, O_Combo_Column* column,
                                    T_Dict_Status_Mask mask, const std::string& excluded_id,
                                    T_Logic tables_only);

}  // namespace vdo
