// Extra data objects of a dictionary.
#include "forms/utilities/extra_objs.h"

#include "controls/edits/combo_box.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/dict_load.h"
#include "data/field_map.h"
#include "data/query.h"
#include "data/record_reads.h"

namespace vdo {

// Builds the choices offered for a coded entity: its own code first, then one object per further
// coded value configured for the company. `Load_Extra_Objs` makes the list, using this method for
// the first object and `Load_From_Flds` for the configuration rows, then has the distributed ones
// marked. `Fill_Extra_Obj_Combo` runs that load and copies the list into a combo in the same
// order, so callers can use an item's number as the index of its object.
void O_Extra_Obj::Load_From_Dict_Id(const std::string& session_id, const std::string& Dict_Id) {
  F_Dict_Id = Dict_Id;
  F_Related_Dict = Dict_Id;
  F_Obj_Id = Dict_Id;
  F_Dict = Get_Dict_By_Id(session_id, Dict_Id);
  if (F_Dict != nullptr && F_Dict->Master_Table_Info() != nullptr) F_Show_Type = "ID";
}

// The dictionary held is the related one, while `Dict_Id` keeps the entity's id: captions
// therefore describe the extra value, not the entity.
void O_Extra_Obj::Load_From_Flds(const std::string& session_id, const O_Flds& Flds) {
  F_Dict_Id = Flds.get_text("DICT_ID");
  F_Related_Dict = Flds.get_text("RELATED_DICT");
  F_Obj_Id = F_Related_Dict;
  F_Show_Type = Flds.get_text("SHOW_TYPE");
  F_Dict = Get_Dict_By_Id(session_id, F_Related_Dict);
}

std::string O_Extra_Obj::ACaption() const { return F_Dict != nullptr ? F_Dict->Obj_Name().AText() : ""; }
std::string O_Extra_Obj::LCaption() const { return F_Dict != nullptr ? F_Dict->Obj_Name().LText() : ""; }

void Load_Extra_Objs(const std::string& session_id, const std::string& Dict_Id, const std::string& condition,
                     O_Extra_Obj_List* list) {
  // An empty id returns before the list is cleared, so objects from an earlier load stay in it.
  if (Dict_Id.empty() || list == nullptr) return;
  list->clear();
  auto own = std::make_unique<O_Extra_Obj>();
  own->Load_From_Dict_Id(session_id, Dict_Id);
  list->push_back(std::move(own));
  if (Has_Extra_Data(Dict_Id) == kLogicTrue) {
    O_Flds keys;
    keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
    keys.Add_Text_Fld("DICT_ID", Dict_Id);
    O_Flds order;
    order.Add_Text_Fld("RELATED_DICT", "");
    O_Query query;
    if (Open_Table_Select_By_Key_Flds(session_id, "S_EXTRA_DATA_CONFIG_TBL", &keys, &order, kLogicFalse, condition,
                                      &query) == 0 &&
        query.Active()) {
      for (query.First(); !query.Eof(); query.Next()) {
        O_Flds row;
        for (const char* name : {"DICT_ID", "RELATED_DICT", "SHOW_TYPE"}) row.Add_Text_Fld(name, query.AsText(name));
        auto extra = std::make_unique<O_Extra_Obj>();
        extra->Load_From_Flds(session_id, row);
        extra->SetIs_Add(kLogicTrue);
        list->push_back(std::move(extra));
      }
    }
  }
  if (list->front()->Dict() != nullptr) Mark_Distr_Extra_Objs(list);
}

void Mark_Distr_Extra_Objs(O_Extra_Obj_List* list) {
  if (list == nullptr) return;
  // `Dict_Id` of a configuration row is the entity's id, not the related one, so the extra objects
  // get the same answer as the own object.
  for (const auto& obj : *list)
    if (Is_Distr_Dict_Id(obj->Dict_Id()) == kLogicTrue) obj->SetIs_Distr(kLogicTrue);
}

void Fill_Extra_Obj_Combo(const std::string& Dict_Id, O_PreComboBox* combo, const std::string& condition,
                          O_Extra_Obj_List* list) {
  if (combo == nullptr || list == nullptr) return;
  Load_Extra_Objs(combo->session_id(), Dict_Id, condition, list);
  combo->clear_Lists();
  // An object whose dictionary does not exist still gets an item, with empty captions; skipping it
  // would shift the item numbers against the list.
  for (const auto& obj : *list) combo->Add_raw_Item(obj->Obj_Id(), obj->Obj_Id(), obj->ACaption(), obj->LCaption());
  combo->Refresh_Lists();
  if (combo->Items_Count() > 0) combo->SetSelected_Item(0);
}

void Add_Distr_Extra_Objs(const std::string&, O_PreComboBox*, O_Extra_Obj_List*) {}

}  // namespace vdo
