// The dictionary types screen; see dict_type_form.h.
#include "shell/dictionaries/dict_type_form.h"

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "core/text.h"
#include "core/value.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "session/dicts.h"
#include "modules/main_menu.h"
#include "shell/dictionaries/type_dict.h"

namespace vdo {

TO_DICT_TYPE_FORM::TO_DICT_TYPE_FORM() = default;
TO_DICT_TYPE_FORM::~TO_DICT_TYPE_FORM() = default;

const O_Form_Handlers& TO_DICT_TYPE_FORM::Class_Handlers() {
  static const O_Form_Handlers table = [] {
    using F = TO_DICT_TYPE_FORM;
    O_Form_Handlers t;
    t.Add("Valid_doc", &F::Valid_doc);
    t.Add("DICT_TYPE_IDValid_Filter_Event", &F::DICT_TYPE_IDValid_Filter_Event);
    t.Add("DICT_TYPE_IDSearch_Query_Filter_Event", &F::DICT_TYPE_IDSearch_Query_Filter_Event);
    t.Add("IS_DICTChangeValue", &F::IS_DICTChangeValue);
    t.Add("DATA_TYPEChangeValue", &F::DATA_TYPEChangeValue);
    t.Add("DATA_SIZEValidate", &F::DATA_SIZEValidate);
    t.Add("DATA_SIZEInitData", &F::DATA_SIZEInitData);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    return t;
  }();
  return table;
}

// What is typed on the screen is moved to the control's buffer before it is read. A missing
// control gives an empty text, which callers cannot tell from an empty value.
std::string TO_DICT_TYPE_FORM::Control_Text(const char* id) {
  auto* control = dynamic_cast<O_Control*>(Get_Control(id));
  if (control == nullptr) return {};
  control->DoScreen2Buffer();
  return control->GetAsText();
}

// A menu given through Set_Menu takes precedence over the active one.
o_main_menu* TO_DICT_TYPE_FORM::Menu() const { return f_menu != nullptr ? f_menu : Active_Main_Menu(); }

std::string TO_DICT_TYPE_FORM::Type_Dict_Id() const {
  // The cast is needed because reading a control first updates its buffer, so Control_Text is not
  // const.
  auto* self = const_cast<TO_DICT_TYPE_FORM*>(this);
  // The vdo:: prefix reaches the free function; without it the name would find this method.
  return vdo::Type_Dict_Id(self->Control_Text("DICT_TYPE_ID"));
}

std::unique_ptr<O_Flds> TO_DICT_TYPE_FORM::Form_Key_Flds() {
  std::unique_ptr<O_Flds> keys = O_DEForm::Form_Key_Flds();
  // The company is inserted at position 0 only when the base keys lack it, so the key runs
  // COMP_ID, DICT_TYPE_ID and the company is never there twice.
  if (keys->Fld_Is_Exist("COMP_ID") == nullptr) {
    O_Value company(IS_TEXT);
    company.SetAsText(Comp_Id());
    keys->Insert_Fld(0, "COMP_ID", company);
  }
  return keys;
}

// ---------------------------------------------------------------------------
// The key

void TO_DICT_TYPE_FORM::Valid_doc(O_PreControl* Sender, T_Logic& Ok) {
  (void)Sender;
  // A key that already failed, or one with no saved row, needs neither the delete check nor the
  // stored width's mode.
  if (Ok != kLogicTrue || RecExist() != kLogicTrue) return;
  if (Type_Has_Codes(Getsession_id(), Control_Text("DICT_TYPE_ID")) == kLogicTrue)
    Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
  // The loaded type's width is edited as its data type allows.
  const T_Data_Size_Rule rule = Data_Size_Rule(Control_Text("DATA_TYPE"));
  // Only the mode is set here, not the size: taking rule.size as DATA_TYPEChangeValue does would
  // overwrite the width loaded with the type.
  if (O_CustomControl* size = Get_Control("DATA_SIZE"); size != nullptr && rule.changes) size->SetCtrl_Mode(rule.mode);
}

void TO_DICT_TYPE_FORM::DICT_TYPE_IDValid_Filter_Event(O_PreControl* Sender) {
  // The company is bound as a key field (`Form_Key_Flds`): no condition text.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter("");
}

// The search screen adds its company condition only if it finds a COMP_ID field in its filter, so
// this name must match there.
void TO_DICT_TYPE_FORM::DICT_TYPE_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // The search grid binds its filter fields.
  Flds.Add_Text_Fld("COMP_ID", Comp_Id());
}

// ---------------------------------------------------------------------------
// Data type and width

void TO_DICT_TYPE_FORM::IS_DICTChangeValue(O_PreControl* Sender) {
  auto* is_dict = dynamic_cast<O_Control*>(Sender);
  auto* objects = dynamic_cast<O_ComboBox*>(Get_Control("DICT_ID"));
  if (is_dict == nullptr || objects == nullptr) return;
  if (is_dict->GetAsLogic() != kLogicTrue) {
    objects->Disable_Ctrl();
    return;
  }
  const std::string session = Getsession_id();
  std::unique_ptr<O_comp_Dict_List> company = Get_Session_Comp_Dict_List(session);
  std::unique_ptr<O_module_Dict_List> visible =
      Visible_Dicts_Of_Lists(session, &Get_Module_Dict_List(), company.get(), Dict_Status_Bit(dtBasic));
  // The list is emptied first, or switching IS_DICT off and on would add every dictionary again.
  objects->SetItems_Count(0);
  for (int i = 0; visible && i < visible->count(); ++i)
    if (const O_Dict* dict = visible->Get_Item(i))
      objects->Add_Item(dict->Id(), dict->Id(), dict->Obj_Name().AText(), dict->Obj_Name().LText());
  objects->Enable_Ctrl();
}

void TO_DICT_TYPE_FORM::DATA_TYPEChangeValue(O_PreControl* Sender) {
  auto* type = dynamic_cast<O_Control*>(Sender);
  auto* size = dynamic_cast<O_Control*>(Get_Control("DATA_SIZE"));
  if (type == nullptr || size == nullptr) return;
  const T_Data_Size_Rule rule = Data_Size_Rule(type->GetAsText());
  // A data type whose rule changes nothing leaves the width and its mode as they are.
  if (!rule.changes) return;
  size->SetAsNum(rule.size);
  size->SetCtrl_Mode(rule.mode);
}

void TO_DICT_TYPE_FORM::DATA_SIZEValidate(O_PreControl* Sender, T_Logic& Ok) {
  auto* size = dynamic_cast<O_Control*>(Sender);
  // A value that another check has already refused is not tested again, so one error is not
  // followed by a second.
  if (size == nullptr || Ok != kLogicTrue) return;
  const int rc = Check_Data_Size(size->GetAsNum());
  if (rc == 0) return;
  Execute_Error(rc);
  Ok = kLogicFalse;
}

void TO_DICT_TYPE_FORM::DATA_SIZEInitData(O_PreControl* Sender) {
  if (auto* size = dynamic_cast<O_Control*>(Sender)) size->SetAsNum(kFirst_Data_Size);
}

// ---------------------------------------------------------------------------
// Save and delete

int TO_DICT_TYPE_FORM::Save_Type_Dict() {
  T_Dict_Type_Rec rec;
  rec.type_id = Control_Text("DICT_TYPE_ID");
  // The names are read from the control itself, since Control_Text gives one text and the record
  // needs both languages.
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("DICT_NAME"))) {
    name->DoScreen2Buffer();
    rec.aname = name->GetAText();
    rec.lname = name->GetLText();
  }
  rec.data_type = Control_Text("DATA_TYPE");
  if (auto* size = dynamic_cast<O_Control*>(Get_Control("DATA_SIZE"))) {
    size->DoScreen2Buffer();
    rec.data_size = size->GetAsNum();
  }
  // Only the exact text "1" counts as yes; an empty text or a missing control is no.
  rec.is_dict = Control_Text("IS_DICT") == "1" ? kLogicTrue : kLogicFalse;
  rec.owner_dict_id = Control_Text("DICT_ID");
  rec.type_is_new = RecExist() != kLogicTrue;
  bool is_new = false;
  // The saved dictionary is left in f_pending.dict, from where DoAfter_Commit hands it to the
  // session.
  const int rc = vdo::Save_Type_Dict(Getsession_id(), rec, f_pending.dict, is_new);
  f_pending.type_id = rec.type_id;
  // Case and outer spaces do not matter: "c " becomes "C" and marks a code type.
  f_pending.code_type = Trim_Upper(rec.data_type) == "C";
  return rc;
}

int TO_DICT_TYPE_FORM::Save_Type_Menu() {
  return vdo::Save_Type_Menu(Getsession_id(), Control_Text("DICT_TYPE_ID"), Control_Text("DATA_TYPE"));
}

int TO_DICT_TYPE_FORM::Delete_Type_Dict() {
  const std::string type_id = Control_Text("DICT_TYPE_ID");
  int rc = vdo::Delete_Type_Dict(Getsession_id(), type_id);
  // The menu row is tried only after the dictionary row went without error, and the first failing
  // status is returned.
  if (rc == 0) rc = Delete_Type_Menu(Getsession_id(), type_id);
  return rc;
}

// Old pending data is dropped first, then the dictionary row and the menu row are written in turn.
// A failure empties f_pending again and sets Ok to false, so DoAfter_Commit has nothing to apply.
void TO_DICT_TYPE_FORM::O_DEFrmProp1After_Save(T_Logic& Ok) {
  f_pending = {};
  int rc = Save_Type_Dict();
  if (rc == 0) rc = Save_Type_Menu();
  if (rc != 0) {
    f_pending = {};
    SetOp_error(rc);
    Ok = kLogicFalse;
    return;
  }
  // Set last, once both rows are written, because DoAfter_Commit applies nothing without it.
  f_pending.active = true;
}

void TO_DICT_TYPE_FORM::O_DEFrmProp1After_Delete(T_Logic& Ok) {
  f_pending = {};
  // The id is kept now because DoAfter_Commit needs it for the menu when the type's row is already
  // gone.
  const std::string type_id = Control_Text("DICT_TYPE_ID");
  if (const int rc = Delete_Type_Dict(); rc != 0) {
    SetOp_error(rc);
    Ok = kLogicFalse;
    return;
  }
  f_pending.active = true;
  f_pending.type_id = type_id;
  // A deleted type is passed on as not being a code type, the same value a saved type gets when
  // its data type is not "C".
  f_pending.code_type = false;
}

// The session and the menu change only when Err is 0, so a failed commit leaves them as they were.
// The pending data is cleared in either case; otherwise a later commit of this screen would apply
// it a second time.
int TO_DICT_TYPE_FORM::DoAfter_Commit(int Err) {
  if (Err == 0 && f_pending.active) {
    Apply_Type_Dict(Getsession_id(), f_pending.dict);
    Apply_Type_Menu(Menu(), Getsession_id(), f_pending.type_id, f_pending.code_type);
  }
  f_pending = {};
  return O_DEForm::DoAfter_Commit(Err);
}

}  // namespace vdo
