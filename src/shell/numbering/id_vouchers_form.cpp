// The voucher numbering definition screen (see id_vouchers_form.h).
#include "shell/numbering/id_vouchers_form.h"

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "core/code_format.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/text.h"
#include "data/dict.h"

namespace vdo {

// Fills and reads back the numbering screen of one voucher dictionary. The base class picks the
// module and dictionary and calls Fill_Dict_List and Load_Selected_Dict; Dict2Form then shows the
// entry held in F_Dict. On saving, the base hands Form2Dict a copy to fill, so F_Dict is not
// edited while the user types. AUTO_TYPE drives AUTO_NUMBER, which in turn decides through
// May_Enter which controls can be entered. The button added here fills DICT_SELECTED on request,
// and Form2Dict leaves the prefix dictionary alone until that list has items.
void TAbs_ID_Vouchers::Create(QWidget* owner) {
  O_Numbering_Form::Create(owner);
  Add_Button(this, "Load_Form_Dict_Btn", "&تحميل محتوات النموذج", "L&oad Form Controls", 368, 276, 180,
             [this] { Load_Form_Dict_BtnClick(); });
}

// Built once and shared by all instances, so it holds member pointers and no state of one screen.
// The four PreValidate names lead to one Entry_Rule, which tells the controls apart by the
// sender's name.
const O_Form_Handlers& TAbs_ID_Vouchers::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TAbs_ID_Vouchers;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("ModulesChangeValue", &F::ModulesChangeValue);
    t.Add("Dict_Name_Change_Value", &F::Dict_Name_Change_Value);
    t.Add("Save_Id", &F::Save_Id);
    t.Add("AUTO_TYPE_Change_Value", &F::AUTO_TYPE_Change_Value);
    for (const char* name : {"PAD_ZEROPreValidate", "START_NUMPreValidate", "USER_WIDTHPreValidate",
                             "DICT_SelectedPreValidate"})
      t.Add(name, &F::Entry_Rule);
    return t;
  }();
  return table;
}

void TAbs_ID_Vouchers::Fill_Dict_List(const std::string& module) {
  std::unique_ptr<O_module_Dict_List> all = Module_Dicts_Of_Session(module);
  for (int i = 0; i < all->count(); ++i) {
    std::shared_ptr<O_Dict> entry = all->Get_Shared(i);
    // The combined list also holds dictionaries of other modules, hence the test on Module_Id
    // besides the voucher status.
    if (entry && entry->Ctrl_Mode() != CONTROL_IS_ALWAYS_HIDDEN && entry->Status == dtVoucher &&
        entry->Module_Id == module)
      Put_In_Dict_List(entry);
  }
  for (const std::string& id : Extra_Dict_Ids()) {
    O_Dict* entry = get_dict(id);
    if (entry == nullptr || entry->Status != dtVoucher) continue;
    // The status is checked on the session's entry, but the listed object comes from the combined
    // list; an extra id missing from that list is skipped.
    const int index = all->Get_index(entry->Id());
    if (index >= 0) Put_In_Dict_List(all->Get_Shared(index));
  }
}

void TAbs_ID_Vouchers::Load_Selected_Dict() {
  // An empty list means "not loaded" to Form2Dict. Without this clearing, the prefix choices of
  // the previous dictionary could be saved into the next one.
  if (O_ComboBox* selected = Combo("DICT_SELECTED")) selected->clear_Lists();
  F_Dict = nullptr;
  const std::string id = Combo_Value("DICT_NAME");
  if (Trim_Text(id).empty()) return;
  // The session's entry: the listed one may be the module's declaration,
  // which does not hold the company's saved numbering.
  F_Dict = get_dict(id);
  if (F_Dict == nullptr) F_Dict = F_Dict_List.Get_By_Id(id);
  if (F_Dict != nullptr) Dict2Form(*F_Dict);
}

void TAbs_ID_Vouchers::Dict2Form(O_Dict& dict) {
  Put("WIDTH", std::to_string(dict.Format().Length()));
  Put("MAX_WIDTH", std::to_string(dict.Max_Width));
  Put_Logic("PAD_ZERO", dict.Format().Pad_Zero() == kLogicTrue);
  Put_Logic("AUTO_NUMBER", dict.Auto_Number() == kLogicTrue);
  Put("START_NUM", dict.Start_Number);
  // Only the type is written back by Form2Dict; the AUTO_NUMBER switch above just mirrors it on
  // the screen.
  Select_Value("AUTO_TYPE", Auto_Number_Type2Text(dict.Auto_Type));
  Put_Logic("USE_SYSTEM_PREFIX", dict.Use_System_Prefix == kLogicTrue);
  Put_Logic("USE_USER_AS_PREFIX", dict.user_prefix != dupNone);
  Put("USER_WIDTH", std::to_string(dict.user_prefix_width));
  O_Control* prefix = Ctrl("PREFIX_DICT");
  if (prefix == nullptr) return;
  const O_Dict* prefix_dict = dict.Prefix_Dict_Id.empty() ? nullptr : get_dict(dict.Prefix_Dict_Id);
  // Both language buffers are set, to blanks when there is no prefix dictionary, so the name of
  // the one shown before does not linger.
  prefix->GetAValue()->SetAsText(prefix_dict != nullptr ? prefix_dict->Obj_Name().AText() : "");
  prefix->GetLValue()->SetAsText(prefix_dict != nullptr ? prefix_dict->Obj_Name().LText() : "");
  prefix->Buffer2Screen(prefix->GetLanguage());
}

void TAbs_ID_Vouchers::Form2Dict(O_Dict& dict) {
  dict.Format().SetLength(Int("WIDTH"));
  dict.Format().SetPad_Zero(Bool2Logic(On("PAD_ZERO")));
  dict.Auto_Type = Text2Auto_Number_Type(Combo_Value("AUTO_TYPE"));
  dict.Start_Number = Trim_Text(Text("START_NUM"));
  dict.Use_System_Prefix = Bool2Logic(On("USE_SYSTEM_PREFIX"));
  if (On("USE_USER_AS_PREFIX")) {
    dict.user_prefix = dupUser;
    dict.user_prefix_width = Int("USER_WIDTH");
  } else {
    dict.user_prefix = dupNone;
    // The width goes with the switch: with USER_WIDTH at 4 and the switch off, 0 is stored.
    dict.user_prefix_width = 0;
  }
  // Without a list read from the entry screen the prefix dictionary stays:
  // only a choice made in the list changes it.
  if (O_ComboBox* selected = Combo("DICT_SELECTED"); selected != nullptr && selected->Items_Count() > 0)
    dict.Prefix_Dict_Id = Selected_Prefix_Dict();
}

bool TAbs_ID_Vouchers::May_Enter(const std::string& control) {
  const std::string name = Upper_Text(control);
  // Automatic numbering locks the padding as AUTO_TYPE_Change_Value set it; START_NUM and
  // DICT_SELECTED open in the opposite case.
  if (name == "PAD_ZERO") return !On("AUTO_NUMBER");
  if (name == "START_NUM" || name == "DICT_SELECTED") return On("AUTO_NUMBER");
  if (name == "USER_WIDTH") return On("USE_USER_AS_PREFIX");
  return true;
}

void TAbs_ID_Vouchers::Entry_Rule(O_PreControl* sender, T_Logic& ok) {
  if (sender != nullptr) ok = Bool2Logic(May_Enter(sender->Ctrl_Name()));
}

void TAbs_ID_Vouchers::AUTO_TYPE_Change_Value(O_PreControl*) {
  const bool numbered = Is_Auto_Number(Text2Auto_Number_Type(Combo_Value("AUTO_TYPE"))) == kLogicTrue;
  Put_Logic("AUTO_NUMBER", numbered);
  // Padding is only ever turned on here. Going from "Y" back to "" clears AUTO_NUMBER, leaves
  // PAD_ZERO at 1 and lets the user enter it again.
  if (numbered) Put_Logic("PAD_ZERO", true);
}

void TAbs_ID_Vouchers::Load_Form_Dict_BtnClick() {
  if (!On("AUTO_NUMBER")) return;
  O_Dict* dict = get_dict(Combo_Value("DICT_NAME"));
  // A dictionary with a master takes its prefix candidates from the master's entry screen; if the
  // master is not found, its own screen is used.
  if (dict != nullptr && !Trim_Text(dict->Master_Dict_Id).empty())
    if (O_Dict* master = get_dict(dict->Master_Dict_Id)) dict = master;
  // Only text dictionaries are accepted as a prefix; the base has already dropped null entries and
  // the dictionary itself.
  Load_Prefix_Dicts(dict, [](O_Control*, O_Dict* entry) { return entry->Data_Type() == IS_TEXT; });
}

}  // namespace vdo
