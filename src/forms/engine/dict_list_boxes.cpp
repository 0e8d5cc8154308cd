// List boxes of dictionaries and codes (see dict_list_boxes.h).
#include "forms/engine/dict_list_boxes.h"

#include "controls/edits/list_box.h"
#include "core/sql_text.h"
#include "core/obj_list.h"
#include "core/text.h"
#include "data/dict.h"

namespace vdo {

std::string ListBox_Or_Filter(const O_PreListBox& list_box, const std::string& prefix, const std::string& fld_name) {
  // Without this return an empty list box would give "()", which is no valid condition; callers
  // get empty text instead and have to leave it out.
  if (list_box.Items_Count() == 0) return "";
  std::string condition;
  for (int i = 0; i < list_box.Items_Count(); ++i) {
    if (i > 0) condition += " OR ";
    condition += "(" + prefix + fld_name + "= " + Sql_Literal(list_box.Get_Buffer_Item(i)) + ")";
  }
  // The outer parentheses hold the OR chain together when a caller joins it to other conditions
  // with AND.
  return "(" + condition + ")";
}

void Fill_Dicts_ListBox(O_PreListBox& list_box, const O_module_Dict_List& dicts, const std::string& excluded_id,
                        T_Logic tables_only) {
  list_box.Clear_list();
  for (int i = 0; i < dicts.count(); ++i) {
    const std::shared_ptr<O_Dict> dict = dicts.Get_Shared(i);
    // Ids are compared without regard to case, so "cust" also excludes "CUST".
    if (dict == nullptr || compare_no_case(dict->Id(), excluded_id) == 0) continue;
    if (dict->Table_Info() == nullptr && tables_only != kLogicFalse) continue;
    list_box.Add_raw_Item(dict->Obj_Name().AText(), dict->Obj_Name().LText(), dict->Id(), dict->Id(), dict);
  }
  list_box.Refresh_Lists();
  // An empty list is left without a selection, since item 0 would not exist.
  if (list_box.Items_Count() > 0) list_box.SetSelected_Item(0);
}

void Fill_Module_Dicts_ListBox(const std::string& module_id, O_PreListBox& list_box, T_Dict_Status_Mask mask,
                               const std::string& excluded_id, T_Logic tables_only) {
  const std::string session = list_box.session_id();
  O_module_Dict_List merged;
  Merge_Module_Comp_Dicts(session, module_id, merged);
  // The filter works on the address of the merged list, so that list is a local that lives until
  // the boxes are filled. The null argument means that no second list is given.
  const std::unique_ptr<O_module_Dict_List> visible = Visible_Dicts_Of_Lists(session, &merged, nullptr, mask);
  Fill_Dicts_ListBox(list_box, *visible, excluded_id, tables_only);
}

}  // namespace vdo
