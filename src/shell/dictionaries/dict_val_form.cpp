// The codes screen of one dictionary type; see dict_val_form.h.
#include "shell/dictionaries/dict_val_form.h"

#include "controls/base/control.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/dict_load.h"
#include "data/field_map.h"
#include "forms/additional/additional_data.h"
#include "forms/base/form_prop.h"
#include "forms/base/open_forms.h"
#include "modules/main_menu.h"
#include "shell/dictionaries/type_dict.h"

namespace vdo {
namespace {

constexpr const char* kExtra_Data_Button = "SYS_BTN_EXTRA_DATA";

// "1" when the screen or the dictionary has additional-data definitions.
T_Logic form_has_extra_data(const std::string& form_id, const std::string& dict_id) {
  return Has_Extra_Data(form_id) == kLogicTrue || Has_Extra_Data(dict_id) == kLogicTrue ? kLogicTrue : kLogicFalse;
}

O_Control* control_of(O_DEForm& form, const char* id) { return dynamic_cast<O_Control*>(form.Get_Control(id)); }

}  // namespace

TO_DICT_Val_Form::TO_DICT_Val_Form() = default;
TO_DICT_Val_Form::~TO_DICT_Val_Form() = default;

const O_Form_Handlers& TO_DICT_Val_Form::Class_Handlers() {
  static const O_Form_Handlers table = [] {
    using F = TO_DICT_Val_Form;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("Valid_Dc", &F::Valid_Dc);
    t.Add("DETAILEDInitData", &F::DETAILEDInitData);
    t.Add("DETAILEDChangeValue", &F::DETAILEDChangeValue);
    t.Add("DICT_TYPE_IDInitData", &F::DICT_TYPE_IDInitData);
    t.Add("DICT_TYPE_NAMEInitData", &F::DICT_TYPE_NAMEInitData);
    t.Add("ID_NAMEPreValidate", &F::ID_NAMEPreValidate);
    t.Add("DICT_VAL_IDValid_Filter_Event", &F::DICT_VAL_IDValid_Filter_Event);
    t.Add("DICT_VAL_IDSearch_Query_Filter_Event", &F::DICT_VAL_IDSearch_Query_Filter_Event);
    return t;
  }();
  return table;
}

int TO_DICT_Val_Form::Key_Levels() {
  O_Control* key = control_of(*this, "DICT_VAL_ID");
  return key != nullptr ? key->GetFormat().Max_levels() : 1;
}

// ---------------------------------------------------------------------------
// Start: the screen becomes the screen of one type

void TO_DICT_Val_Form::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  const std::string session = Getsession_id();
  O_Control* key = control_of(*this, "DICT_VAL_ID");
  // 1. The type: from the dictionary id, else from the form parameter.
  std::string dict_id = Upper_Text(Dict_ID());
  if (Pos_Text("DICT_", dict_id) == 1) {
    F_Init_Val = dict_id.substr(5);
  } else {
    F_Init_Val = Trim_Text(Get_Value_From_Param("DICT_TYPE_ID"));
    // A parameter the activation already handed to the control of its field.
    O_Control* type = control_of(*this, "DICT_TYPE_ID");
    if (F_Init_Val.empty() && type != nullptr) F_Init_Val = Trim_Text(type->GetAsText());
    dict_id = Type_Dict_Id(F_Init_Val);
  }
  if (O_Control* type = control_of(*this, "DICT_TYPE_ID")) type->SetAsText(F_Init_Val);
  // 2. The additional-data button.
  Set_Button_Status(kExtra_Data_Button, form_has_extra_data(Form_Name(), dict_id));
  // 3. The form id, and the component name unless another screen has it.
  const std::string form_id = "T_" + dict_id;
  if (Form_Prop() != nullptr) Form_Prop()->SetId(form_id);
  const QString own_name = objectName();
  o_preForm* holder = Find_Open_Form(form_id);
  SetName(form_id);
  if (holder != nullptr && holder != this) setObjectName(own_name);
  // 4. The type's dictionary for the screen and its key. (The form and
  // control attributes of the new form id are applied by the attribute
  // hooks once they read any.)
  SetDict_ID(dict_id);
  if (key != nullptr) {
    key->SetDict_ID(dict_id);
    key->force_Load_From_Dict();
    // The codes' table is a system table, whose company is not the
    // session's: the key looks its dictionary up there and misses the
    // session company's entry of the type, which it takes here.
    if (O_Dict* dict = Get_Dict_By_Id(session, dict_id); dict != nullptr && key->GetDictionary() != dict) {
      key->SetDictionary(dict);
      key->SetData_Type(dict->Data_Type());
      key->SetSizeInChar(dict->Format().Length());
      key->Set_Format();
    }
  }
  // 5. The type's menu item: permissions, help, captions, parameter.
  if (o_main_menu* menu = Active_Main_Menu())
    if (O_Menu_Item* item = menu->Get_Menu_Item(dict_id)) Apply_Menu_Item_To_Form(this, item);
  // 6. The key's table letter.
  if (key != nullptr) {
    O_Dict* dict = key->GetDictionary();
    key->SetTable_Letter(dict != nullptr && dict->Use_System_Prefix == kLogicTrue ? "A" : "");
  }
  // 7. A type of one level has no parent codes.
  if (Key_Levels() <= 1)
    for (const char* id : {"DETAILED", "LEVEL"})
      if (O_CustomControl* control = Get_Control(id)) control->Disable_Org_Ctrl();
  // 8. The type's names.
  Get_Dict_Code_Names(session, "S_DICT_TYPE", F_Init_Val, f_type_aname, f_type_lname);
  for (const char* id : {"DICT_TYPE_NAME", "DETAILED"}) Init_Control(id);
}

void TO_DICT_Val_Form::Insert_Extra_Controls2tab() {
  TAdditional_Data* sub = Additional_Data_Form();
  if (sub == nullptr) return;
  sub->adjust_to_form();
  Hide_Button(kExtra_Data_Button);
}

// ---------------------------------------------------------------------------
// Controls

void TO_DICT_Val_Form::Valid_Dc(O_PreControl* Sender, T_Logic& Ok) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr || Ok != kLogicTrue) return;
  Set_Detailed(key, control_of(*this, "DETAILED"));
  if (O_Control* level = control_of(*this, "LEVEL")) level->SetAsNum(key->GetFormat().Get_Level(key->GetAsText()));
}

void TO_DICT_Val_Form::DETAILEDInitData(O_PreControl* Sender) {
  if (auto* detailed = dynamic_cast<O_Control*>(Sender))
    detailed->SetAsLogic(Key_Levels() < 2 ? kLogicTrue : kLogicFalse);
}

void TO_DICT_Val_Form::DETAILEDChangeValue(O_PreControl* Sender) {
  auto* detailed = dynamic_cast<O_Control*>(Sender);
  O_Control* held = control_of(*this, "HOLDED");
  if (detailed == nullptr || held == nullptr) return;
  if (detailed->GetAsLogic() != kLogicTrue && Key_Levels() > 1) {
    held->SetAsLogic(kLogicFalse);
    held->Disable_Ctrl();
  } else {
    held->Init_Mode();
  }
}

void TO_DICT_Val_Form::DICT_TYPE_IDInitData(O_PreControl* Sender) {
  if (auto* type = dynamic_cast<O_Control*>(Sender)) type->SetAsText(F_Init_Val);
}

void TO_DICT_Val_Form::DICT_TYPE_NAMEInitData(O_PreControl* Sender) {
  if (auto* name = dynamic_cast<O_Control*>(Sender)) {
    name->SetAText(f_type_aname);
    name->SetLText(f_type_lname);
    name->DoBuffer2Screen(name->GetLanguage());
  }
}

void TO_DICT_Val_Form::ID_NAMEPreValidate(O_PreControl* Sender, T_Logic& Ok) {
  (void)Sender;
  O_Control* key = control_of(*this, "DICT_VAL_ID");
  if (key == nullptr) return;
  key->DoScreen2Buffer();
  if (key->Empty_Data() == kLogicTrue && key->Auto_Number() != kLogicTrue) Ok = kLogicFalse;
}

void TO_DICT_Val_Form::O_DEFrmProp1Before_Save(T_Logic& Ok) {
  (void)Ok;
  O_Control* level = control_of(*this, "LEVEL");
  if (level != nullptr && level->GetAsNum() == 0) level->SetAsNum(1);
}

void TO_DICT_Val_Form::DICT_VAL_IDValid_Filter_Event(O_PreControl* Sender) {
  // The company and the type are the dictionary's key fields, bound in
  // every read of the key: no condition text.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetValid_Filter("");
}

void TO_DICT_Val_Form::DICT_VAL_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // The search grid binds its filter fields.
  Flds.Add_Text_Fld("COMP_ID", Comp_Id());
  Flds.Add_Text_Fld("DICT_TYPE_ID", F_Init_Val);
}

}  // namespace vdo
