// The copy a definition screen writes and its take-over (see
// dict_definition.h).
#include "shell/numbering/dict_definition.h"

#include "core/field_list.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/statements.h"
#include "data/table_info_entry.h"

namespace vdo {

// Keeps the running definition apart from the one being saved: a screen edits and writes a
// detached copy, and the session's entry takes the values over afterwards. The helpers give the
// module to write under and delete segment rows. Since the copy is a separate object, dropping it
// undoes an edit.
std::shared_ptr<O_Dict> Copy_Dict_For_Save(const O_Dict& live) {
  auto copy = std::make_shared<O_Dict>();
  copy->SetId(live.raw_Id());
  copy->session_id = live.session_id;
  copy->Comp_Id = live.Comp_Id;
  copy->Assign(live);
  // What the company copy of a module entry does not take, but the row holds.
  copy->Obj_Name().Assign(live.Obj_Name().AText(), live.Obj_Name().LText());
  copy->SetCaption(live.Caption());
  copy->SetMaster_Table_Info(live.Master_Table_Info());
  copy->SetData_Type(live.Data_Type());
  copy->SetCtrl_Mode(live.Ctrl_Mode());
  copy->Force_Text = live.Force_Text;
  copy->Force_Default = live.Force_Default;
  copy->Has_Alternate = live.Has_Alternate;
  copy->email_Fld_Name = live.email_Fld_Name;
  copy->mobile_Fld_Name = live.mobile_Fld_Name;
  copy->approve_type = live.approve_type;
  copy->max_close_Level = live.max_close_Level;
  copy->is_distr = live.is_distr;
  copy->Owner_Dict_Id = live.Owner_Dict_Id;
  copy->user_prefix = live.user_prefix;
  copy->user_prefix_width = live.user_prefix_width;
  copy->Dict_Default_Value().Assign(&live.Dict_Default_Value());
  copy->segments_is_loaded = live.segments_is_loaded;
  copy->loaded = live.loaded;
  copy->SetPrefix_Dict(live.Prefix_Dict());
  return copy;
}

void Take_Saved_Definition(O_Dict& live, const O_Dict& saved) {
  live.SetCaption(saved.Caption());
  live.Force_Text = saved.Force_Text;
  live.Format().Assign(saved.Format());
  live.Use_System_Prefix = saved.Use_System_Prefix;
  live.Auto_Type = saved.Auto_Type;
  live.Start_Number = saved.Start_Number;
  live.Format_Type = saved.Format_Type;
  live.User_Secured_Access_Type = saved.User_Secured_Access_Type;
  live.user_prefix = saved.user_prefix;
  live.user_prefix_width = saved.user_prefix_width;
  live.Prefix_Dict_Id = saved.Prefix_Dict_Id;
  // The prefix is looked up in the live entry's own session, so the entry points at that session's
  // dictionary and not at one held by the copy.
  O_Dict* prefix = live.Prefix_Dict_Id.empty() ? nullptr : Get_Dict_By_Id(live.session_id, live.Prefix_Dict_Id);
  // A dictionary that names itself as prefix gets none, which keeps the entry from pointing at
  // itself.
  live.SetPrefix_Dict(prefix != &live ? prefix : nullptr);
  // Without a prefix dictionary the format must not go on using the former one's format.
  if (live.Prefix_Dict() == nullptr) live.Format().SetPrefix_Format(nullptr);
  // The old segments and the loaded mark go first, so that the load starts from an empty list and
  // reads the rows again.
  live.Format().Segments().Clear_data();
  live.segments_is_loaded = false;
  Load_Dict_Segments(live);
}

std::string Dict_Save_Module(const O_Dict& entry) {
  // A master table of module "20" wins over an entry of module "10"; a missing table or an empty
  // module there falls back to "10".
  if (const O_Table_Info* table = entry.Master_Table_Info(); table != nullptr && !table->GetModule_Id().empty())
    return table->GetModule_Id();
  return entry.Module_Id;
}

int Delete_Dict_Segment_Rows(const std::string& session_id, const std::string& comp_id, const std::string& dict_id) {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", comp_id);
  keys.Add_Text_Fld("DICT_ID", dict_id);
  // This third key narrows the delete to segment rows; with company and dictionary alone the
  // additional-data rows would go too.
  keys.Add_Logic_Fld("OBJ_SEGMENT", kLogicTrue);
  return Delete_Table_Recs(session_id, "S_EXTRA_DATA_CONFIG_TBL", &keys, "");
}

}  // namespace vdo
