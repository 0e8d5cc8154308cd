// Dictionaries as items of combos, list boxes and combo columns.
#include "forms/utilities/dict_items.h"

#include "controls/edits/combo_box.h"
#include "controls/edits/list_box.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/sys_table_utils.h"
#include "grids/columns/combo_column.h"

namespace vdo {
namespace {

// Turns dictionaries into list items, each with two keys and two texts. The single-item calls look
// a dictionary up by id and let the caller choose which column becomes the second key, while the
// list fills use the id for both keys and pass through one shared filter. The module and visible
// fills first gather a temporary dictionary list and then hand it to the general column fill. The
// single-item calls leave the refresh to the caller; the fills do it themselves.
struct Dict_Item {
  std::string akey, lkey, atext, ltext;
};

// A null dictionary gives four empty strings, so an unknown id still yields an item and the
// caller's item positions stay in step with its ids.
Dict_Item item_of(const O_Dict* dict, int fld_kind, const std::string& table_prefix) {
  if (dict == nullptr) return {};
  return {dict->Id(), Dict_Item_Field(*dict, fld_kind, table_prefix), dict->Obj_Name().AText(),
          dict->Obj_Name().LText()};
}

// A table that is only named counts as well as one whose details are loaded; a name of blanks does
// not.
bool has_table(const O_Dict& dict) {
  return dict.Table_Info() != nullptr || !Trim_Text(dict.master_Table_Info_Name()).empty();
}

// The entries of the list a dictionary fill offers.
template <class Add>
void for_offered(const O_module_Dict_List& dicts, const std::string& excluded_id, T_Logic tables_only, Add add) {
  // Both sides are compared in upper case, so cust leaves out CUST. An empty excluded id drops
  // only an entry whose own id is empty.
  const std::string excluded = Upper_Text(Trim_Text(excluded_id));
  for (int i = 0; i < dicts.count(); ++i) {
    const O_Dict* dict = dicts.Get_Item(i);
    if (dict == nullptr || Upper_Text(dict->Id()) == excluded) continue;
    // Any flag other than kLogicTrue switches this test off and offers dictionaries without a
    // table too.
    if (tables_only == kLogicTrue && !has_table(*dict)) continue;
    add(*dict);
  }
}

}  // namespace

std::string Dict_Item_Field(const O_Dict& dict, int fld_kind, const std::string& table_prefix) {
  std::string field;
  switch (fld_kind) {
    case 1: field = dict.Distr_Fld_name(); break;
    case 2: field = dict.ADD_Fld_name(); break;
    default: field = dict.AFld_Name(); break;
  }
  // Column QTY with prefix B gives B.QTY, and without a prefix just QTY.
  return table_prefix.empty() ? field : table_prefix + "." + field;
}

// The lookup runs in the combo's own session, so the combo must have its session id before this
// call. A null combo answers -1.
int Add_Dict_Combo_Item(const std::string& dict_id, O_PreComboBox* combo, int fld_kind,
                        const std::string& table_prefix, std::shared_ptr<void> obj) {
  if (combo == nullptr) return -1;
  const Dict_Item item = item_of(Get_Dict_By_Id(combo->session_id(), dict_id), fld_kind, table_prefix);
  return combo->Add_raw_Item(item.akey, item.lkey, item.atext, item.ltext, std::move(obj));
}

int Add_Dict_ListBox_Item(const std::string& dict_id, O_PreListBox* list, int fld_kind,
                          const std::string& table_prefix, std::shared_ptr<void> obj) {
  if (list == nullptr) return -1;
  const Dict_Item item = item_of(Get_Dict_By_Id(list->session_id(), dict_id), fld_kind, table_prefix);
  // An item equal to one listed already is refused by the list; a slot is
  // still added so that the answer is always the new last index.
  const int before = list->Items_Count();
  // An answer equal to the old count means the list did not grow. With 3 items and a refused one,
  // an empty slot goes in at 3 and the result is 3, the same index an accepted item would have
  // had.
  if (list->Add_raw_element(item.akey, item.lkey, item.atext, item.ltext, std::move(obj)) == before)
    list->Insert_Empty_Item(before);
  return list->Items_Count() - 1;
}

// Adds to what the combo already holds, as nothing is cleared here. Each item also carries the
// shared dictionary object, and a null entry becomes an empty item instead of being skipped.
void Fill_Combo_Dicts_Distr_Flds(O_PreComboBox* combo) {
  if (combo == nullptr) return;
  O_module_Dict_List& dicts = Distr_Dict_List();
  for (int i = 0; i < dicts.count(); ++i) {
    const Dict_Item item = item_of(dicts.Get_Item(i), 1, "");
    combo->Add_raw_Item(item.akey, item.lkey, item.atext, item.ltext, dicts.Get_Shared(i));
  }
  combo->Refresh_Lists();
}

void Fill_Combo_From_Dict_List(O_PreComboBox* combo, const O_module_Dict_List& dicts,
                               const std::string& excluded_id, T_Logic tables_only) {
  if (combo == nullptr) return;
  // Cleared first, so filling again replaces the items instead of doubling them.
  combo->clear_Lists();
  for_offered(dicts, excluded_id, tables_only, [&](const O_Dict& dict) {
    combo->Add_raw_Item(dict.Id(), dict.Id(), dict.Obj_Name().AText(), dict.Obj_Name().LText());
  });
  combo->Refresh_Lists();
  // Selected after the refresh, when the lists are complete; with no items the selection is left
  // alone.
  if (combo->Items_Count() > 0) combo->SetSelected_Item(0);
}

// Unlike the combo fill, this one does not empty its target. Call it twice and the second list
// follows the first, so a caller that wants a fresh list must reset the column beforehand, as the
// two fills below do.
void Fill_Combo_Column_From_Dict_List(O_Combo_Column* column, const O_module_Dict_List& dicts,
                                      const std::string& excluded_id, T_Logic tables_only) {
  if (column == nullptr) return;
  for_offered(dicts, excluded_id, tables_only, [&](const O_Dict& dict) {
    column->Add_raw_Item(dict.Id(), dict.Id(), dict.Obj_Name().AText(), dict.Obj_Name().LText());
  });
  column->Refresh_Lists();
}

void Fill_Combo_Column_Visible_Dicts(const std::string& module_id, O_Combo_Column* column,
                                     T_Dict_Status_Mask mask, const std::string& excluded_id,
                                     T_Logic tables_only) {
  if (column == nullptr) return;
  // Emptied before the dictionaries are gathered, so a module without any leaves an empty column
  // and not the items of the module before it.
  column->SetItems_Count(0);
  O_module_Dict_List visible;
  Fill_Visible_Dicts(column->session_id(), visible, module_id, "", mask);
  Fill_Combo_Column_From_Dict_List(column, visible, excluded_id, tables_only);
}

// Differs from the fill above only in where the temporary list comes from; the exclusion and table
// tests are the same.
void Fill_Combo_Column_Module_Dicts(const std::string& module_id, O_Combo_Column* column,
                                    T_Dict_Status_Mask mask, const std::string& excluded_id,
                                    T_Logic tables_only) {
  if (column == nullptr) return;
  column->SetItems_Count(0);
  O_module_Dict_List visible;
  Fill_Module_Visible_Dicts(column->session_id(), visible, module_id, mask);
  Fill_Combo_Column_From_Dict_List(column, visible, excluded_id, tables_only);
}

}  // namespace vdo
