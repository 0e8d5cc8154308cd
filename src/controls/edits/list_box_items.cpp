// Moving and copying whole items between list boxes.
#include "controls/edits/list_box_items.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "controls/edits/list_box.h"
#include "core/lines.h"
#include "data/dict.h"
#include "data/dict_list.h"

namespace vdo {
namespace {

// Appends the source item at `index` to the target, whatever the target
// holds and whatever its line limit.
void append_item(const O_PreListBox& source, int index, O_PreListBox& target) {
  // The old count is the index of the new last slot. The slot must exist before the setters run,
  // because they ignore an index beyond the count.
  const int at = target.Items_Count();
  target.SetItems_Count(at + 1);
  target.Set_AItem(at, source.Get_AItem(index));
  target.Set_LItem(at, source.Get_LItem(index));
  target.Set_Buffer_Item(at, source.Get_Buffer_Item(index));
  target.Set_Buffer_Latin_Item(at, source.Get_Buffer_Latin_Item(index));
  target.Set_Buffer(at, source.Get_Buffer(index));
  const std::string caption_id = index < static_cast<int>(source.Caption_Id_Items().size())
                                     ? source.Caption_Id_Items()[index]
                                     : std::string();
  // Caption ids are written as a whole list, so a copy is sized to the new count, given the one id
  // and handed back.
  if (!caption_id.empty()) {
    TStringList ids = target.Caption_Id_Items();
    Set_Lines_Count(ids, at + 1);
    ids[at] = caption_id;
    target.SetCaption_Id_Items(ids);
  }
}

bool has_akey(const O_PreListBox& list, const std::string& key) {
  for (int i = 0; i < list.Items_Count(); ++i)
    if (list.Get_Buffer_Item(i) == key) return true;
  return false;
}

}  // namespace

void Copy_ListBox_Item(int index, O_PreListBox* source, O_PreListBox* target) {
  if (source == nullptr || target == nullptr || source->Items_Count() == 0) return;
  index = std::max(index, 0);
  if (index >= source->Items_Count()) return;
  // This also covers one list given as both source and target: the item finds its own key and
  // nothing is appended.
  if (has_akey(*target, source->Get_Buffer_Item(index))) return;
  append_item(*source, index, *target);
  target->Refresh_Lists();
}

void Copy_ListBox_Items(O_PreListBox* source, O_PreListBox* target) {
  if (source == nullptr || target == nullptr || source == target) return;
  // The check for identical lists must come first, or clearing the target would empty the source
  // before the loop.
  target->Clear_list();
  for (int i = 0; i < source->Items_Count(); ++i) Copy_ListBox_Item(i, source, target);
}

void Move_ListBox_Item(O_PreListBox* list, T_Logic direction) {
  if (list == nullptr) return;
  const int at = list->GetSelected_Item();
  if (at < 0 || at >= list->Items_Count()) return;
  const int to = direction == kLogicFalse ? at + 1 : at - 1;
  if (to < 0 || to >= list->Items_Count()) return;
  list->Exchange_Items(at, to);
  list->Refresh_Lists();
  // The exchange swaps contents and leaves the selected index alone, so the selection has to
  // follow the item.
  list->SetSelected_Item(to);
}

void Move_Selected_ListBox_Item(O_PreListBox* source, O_PreListBox* target) {
  if (source == nullptr || target == nullptr || source == target) return;
  const int at = source->GetSelected_Item();
  if (at < 0 || at >= source->Items_Count()) return;
  // Read before the append, because growing a list that has no selection selects its item 0.
  const int target_at = target->GetSelected_Item();
  // Appended before the deletion, while the index still points at the item in the source.
  append_item(*source, at, *target);
  source->Delete_Item(at);
  source->Refresh_Lists();
  target->Refresh_Lists();
  for (auto [list, before] : {std::pair{source, at}, std::pair{target, target_at}}) {
    const int count = list->Items_Count();
    // Moving the last of five items leaves four, so index 4 becomes 3; an emptied source gets -1.
    // A target without a selection ends on the item just added.
    list->SetSelected_Item(before >= 0 && before < count ? before : count - 1);
  }
}

void Fill_ListBox_Dicts_Distr_Flds(O_PreListBox* list) {
  if (list == nullptr) return;
  O_module_Dict_List& dicts = Distr_Dict_List();
  for (int i = 0; i < dicts.count(); ++i) {
    std::shared_ptr<O_Dict> dict = dicts.Get_Shared(i);
    if (!dict) continue;
    // The raw form does not refresh, so one refresh after the loop serves the whole batch.
    list->Add_raw_element(dict->Id(), dict->Distr_Fld_name(), dict->Obj_Name().AText(), dict->Obj_Name().LText(),
                          dict);
  }
  list->Refresh_Lists();
}

}  // namespace vdo
