// The shared part of the dictionary definition screens (see numbering_form.h).
#include "shell/numbering/numbering_form.h"

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "forms/base/open_forms.h"
#include "session/companies.h"
#include "session/dicts.h"
#include "session/message_boxes.h"
#include "session/stored_params.h"
#include "shell/numbering/code_width.h"
#include "shell/numbering/dict_definition.h"

namespace vdo {

// Carries the common work of the dictionary definition screens: reading and setting controls by
// name, filling the module and dictionary lists, and saving. A module choice rebuilds F_Dict_List
// through the derived Fill_Dict_List, and the chosen name then sets F_Dict through
// Load_Selected_Dict. Save_Id_In_Trans writes a changed copy and keeps it in f_pending;
// DoAfter_Commit moves it into F_Dict once the commit has succeeded, and DoAfter_db_trans clears
// what is left. The commit step therefore has to run before the closing one.
O_Numbering_Form::O_Numbering_Form() = default;
O_Numbering_Form::~O_Numbering_Form() = default;

// ---------------------------------------------------------------------------
// Controls by name

O_Control* O_Numbering_Form::Ctrl(const std::string& name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

O_ComboBox* O_Numbering_Form::Combo(const std::string& name) {
  return dynamic_cast<O_ComboBox*>(Get_Control(name));
}

// A control the screen lacks reads as empty text, and Put ignores it, so shared code can name
// controls that only some screens have.
std::string O_Numbering_Form::Text(const std::string& name) {
  O_Control* control = Ctrl(name);
  return control != nullptr ? control->AsText() : std::string();
}

int O_Numbering_Form::Int(const std::string& name) { return Text2Int(Text(name)); }

// Blanks around the value are ignored: " 1 " counts as on, while "0", an empty text or a missing
// control counts as off.
bool O_Numbering_Form::On(const std::string& name) { return Trim_Text(Text(name)) == "1"; }

void O_Numbering_Form::Put(const std::string& name, const std::string& text) {
  if (O_Control* control = Ctrl(name)) control->SetAsText(text);
}

std::string O_Numbering_Form::Combo_Value(const std::string& name) {
  O_ComboBox* combo = Combo(name);
  if (combo == nullptr) return "";
  const int index = combo->GetSelected_Item();
  // With nothing selected the index falls outside the list and the result is "", the same as for
  // an empty item.
  return index >= 0 && index < combo->Items_Count() ? combo->buffer_atext(index) : std::string();
}

bool O_Numbering_Form::Select_Value(const std::string& name, const std::string& value) {
  O_ComboBox* combo = Combo(name);
  if (combo == nullptr) return false;
  const int index = combo->Get_Value_Index(Get_First_Language(), value);
  // An unknown value leaves the present selection as it was, and the caller learns of it by false.
  if (index < 0) return false;
  combo->SetSelected_Item(index);
  return true;
}

void O_Numbering_Form::Put_Dict_Heading(const O_Dict& dict) {
  Put("DICT_ID_CTRL", dict.Id());
  if (O_Control* caption = Ctrl("DICT_CAPTION")) {
    caption->GetAValue()->SetAsText(dict.Caption().AText());
    caption->GetLValue()->SetAsText(dict.Caption().LText());
    caption->Buffer2Screen(caption->GetLanguage());
  }
  Put_Logic("FORCE_TEXT", dict.Force_Text == kLogicTrue);
}

void O_Numbering_Form::Take_Dict_Heading(O_Dict& dict) {
  if (O_Control* caption = Ctrl("DICT_CAPTION")) {
    // Moves the text on the screen into the language buffers first; otherwise the two reads below
    // would miss what was just typed.
    caption->Screen2Buffer();
    dict.Caption().Assign(caption->GetAValue()->AsText(), caption->GetLValue()->AsText());
  }
  dict.Force_Text = Bool2Logic(On("FORCE_TEXT"));
}

O_UserBtn* O_Numbering_Form::Button(const std::string& id) {
  return dynamic_cast<O_UserBtn*>(Find_Form_Button(this, id));
}

O_UserBtn* O_Numbering_Form::Add_Button(QWidget* parent, const std::string& id, const std::string& atext,
                                        const std::string& ltext, int left, int top, int width,
                                        std::function<void()> click) {
  auto* button = new O_UserBtn(parent);
  button->SetName(id);
  button->SetBtn_Id(id);
  // The Arabic caption arrives as UTF-8 from the source text and is converted to code page 1256;
  // the Latin one is passed unchanged.
  button->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
  button->setGeometry(left, top, width, 26);
  button->SetOnClick([click = std::move(click)](QObject*) { click(); });
  button->SetLanguage(GetLanguage());
  return button;
}

// ---------------------------------------------------------------------------
// Lists

void O_Numbering_Form::Fill_Modules() {
  O_ComboBox* combo = Combo("MODULES");
  if (combo == nullptr) return;
  combo->clear_Lists();
  const std::string session = Getsession_id();
  for (int i = 0; i < Modules_List().count(); ++i) {
    const O_Module* module = Modules_List().get_obj(i);
    // Offers only modules of this session that are not consolidation modules.
    if (module == nullptr || module->session_id() != session || module->Consolid_Module() != kLogicFalse) continue;
    combo->Add_raw_Item(module->Module_Id(), module->Module_Id(), module->Module_Name().AText(),
                        module->Module_Name().LText());
  }
  combo->Refresh_Lists();
  if (combo->Items_Count() > 0) combo->SetSelected_Item(0);
  // With one module or none there is nothing to choose, so the control is disabled.
  if (combo->Items_Count() <= 1) combo->Disable_Ctrl();
}

// Joins the session's company dictionaries with those the module declares. Company entries go in
// first and win: a declared entry is added only when its id is not there yet. Without a company
// list the result is empty, never null.
std::unique_ptr<O_module_Dict_List> O_Numbering_Form::Module_Dicts_Of_Session(const std::string& module) {
  auto list = std::make_unique<O_module_Dict_List>();
  if (std::unique_ptr<O_comp_Dict_List> comp = Get_Session_Comp_Dict_List(Getsession_id())) {
    list->assign_from(*comp);
    if (std::unique_ptr<O_module_Dict_List> declared = Get_Module_Dicts(module)) {
      for (int i = 0; i < declared->count(); ++i)
        if (const std::shared_ptr<O_Dict> entry = declared->Get_Shared(i); entry && list->Get_index(entry->Id()) < 0)
          list->Add(entry);
    }
  }
  return list;
}

void O_Numbering_Form::Put_In_Dict_List(std::shared_ptr<O_Dict> entry) {
  if (!entry) return;
  // An entry with the same id is replaced in place, so a dictionary found by two routes is listed
  // once and the later one stays.
  if (const int index = F_Dict_List.Get_index(entry->Id()); index >= 0) F_Dict_List.Set_Item(index, std::move(entry));
  else F_Dict_List.Add(std::move(entry));
}

void O_Numbering_Form::Fill_Dict_Names(const std::string& module) {
  O_ComboBox* names = Combo("DICT_NAME");
  if (names == nullptr) return;
  F_Dict_List.clear_data();
  // F_Dict may point at an entry owned by the list just cleared, so it is dropped before anything
  // can use it.
  F_Dict = nullptr;
  names->clear_Lists();
  if (!module.empty()) Fill_Dict_List(module);
  for (int i = 0; i < F_Dict_List.count(); ++i) {
    const O_Dict* entry = F_Dict_List.Get_Item(i);
    // Hidden entries are left out of the combo only; they remain in F_Dict_List.
    if (entry == nullptr || Is_Ctrl_Mode_Hidden(entry->Ctrl_Mode()) == kLogicTrue || entry->Dict_Visible != kLogicTrue)
      continue;
    names->Add_raw_Item(entry->Id(), entry->Id(), entry->Obj_Name().AText(), entry->Obj_Name().LText());
  }
  names->Refresh_Lists();
  if (names->Items_Count() > 0) names->SetSelected_Item(0);
  // Runs even when no name was added, so that the derived screen resets F_Dict for an empty
  // choice.
  Load_Selected_Dict();
}

// Finds the candidates by creating the dictionary's entry screen and walking its controls: each
// dictionary used there, other than the dictionary itself, is offered if the caller's accept
// agrees. The screen is temporary and is destroyed on return.
bool O_Numbering_Form::Load_Prefix_Dicts(O_Dict* dict, const std::function<bool(O_Control*, O_Dict*)>& accept) {
  O_ComboBox* selected = Combo("DICT_SELECTED");
  if (dict == nullptr || selected == nullptr) return false;
  std::unique_ptr<o_preForm> screen(Create_Form_By_Id(dict->Module_Form_Id(GetOwner_Module_Id()), Getsession_id()));
  auto* form = dynamic_cast<U_Abs_form*>(screen.get());
  if (form == nullptr) return false;
  // Cleared only after the entry screen was created, so a failed load returns false with the
  // former choices intact.
  selected->clear_Lists();
  // The empty item lets the user choose no prefix dictionary.
  selected->Add_raw_empty_Item();
  for (O_CustomControl* control : form->Get_Controls()) {
    auto* data = dynamic_cast<O_Control*>(control);
    if (data == nullptr || Trim_Text(data->GetDict_ID()).empty()) continue;
    if (Upper_Text(Trim_Text(data->GetDict_ID())) == dict->Id()) continue;
    O_Dict* entry = get_dict(data->GetDict_ID());
    if (entry == nullptr || entry == dict || !accept(data, entry)) continue;
    // Several controls may use the same dictionary; only the first adds it.
    if (selected->Get_Value_Index(Get_First_Language(), entry->Id()) >= 0) continue;
    selected->Add_raw_Item(entry->Id(), entry->Id(), entry->Obj_Name().AText(), entry->Obj_Name().LText());
  }
  selected->Refresh_Lists();
  return true;
}

std::string O_Numbering_Form::Selected_Prefix_Dict() {
  O_ComboBox* selected = Combo("DICT_SELECTED");
  return selected != nullptr && selected->Items_Count() > 0 ? Combo_Value("DICT_SELECTED") : std::string();
}

// ---------------------------------------------------------------------------
// Handlers

void O_Numbering_Form::O_DEFrmProp1StartForm(QObject*) {
  if (Get_Session_Param_Text(Getsession_id(), "S_USE_SITE") == "0")
    if (O_CustomControl* prefix = Get_Control("USE_SYSTEM_PREFIX")) prefix->SetCtrl_Mode(CONTROL_IS_ALWAYS_HIDDEN);
  Fill_Modules();
  const std::string module = Chosen_Module();
  // Set before the names are filled, since Load_Prefix_Dicts later uses the owner module to find
  // the entry screen. An empty choice keeps the former owner.
  if (!module.empty()) SetOwner_Module_Id(module);
  Fill_Dict_Names(module);
}

void O_Numbering_Form::ModulesChangeValue(O_PreControl*) {
  const std::string module = Chosen_Module();
  if (!module.empty()) SetOwner_Module_Id(module);
  Fill_Dict_Names(module);
}

void O_Numbering_Form::Dict_Name_Change_Value(O_PreControl*) { Load_Selected_Dict(); }

void O_Numbering_Form::Save_Id(QObject*) { SetOp_error(Save_Id_In_Trans()); }

// ---------------------------------------------------------------------------
// Saving

int O_Numbering_Form::Save_Id_In_Trans() {
  // Leftovers of an earlier save are dropped first, so a refused attempt cannot publish an old
  // copy or trigger After_Write.
  f_pending.reset();
  f_wrote = false;
  if (const int refused = Check_Before_Save(); refused != 0) return refused;
  // Returns 0 without a pending copy, so no error is raised and DoAfter_Commit shows no "saved"
  // message.
  if (F_Dict == nullptr) return 0;
  const std::string session = Getsession_id();
  if (Codes_Lock_Definition() && Count_Dict_Recs(session, F_Dict) > 0) return kErr_Dict_Has_Codes;
  // The form is read into a copy, so a failed write or a rollback leaves F_Dict with its former
  // definition.
  std::shared_ptr<O_Dict> copy = Copy_Dict_For_Save(*F_Dict);
  Form2Dict(*copy);
  // The screen writes the segment rows itself: none of the copy's own.
  copy->Format().Segments().Clear_data();
  // Set before the write, so After_Write also runs when the write fails.
  f_wrote = true;
  int status = Save_Dict2Disk(session, Dict_Save_Module(*copy), *copy);
  if (status == 0) status = Save_Own_Rows(*copy);
  // Only a save whose dictionary row and own rows both succeeded is left for DoAfter_Commit.
  if (status == 0) f_pending = copy;
  return status;
}

int O_Numbering_Form::DoAfter_Commit(int Err) {
  const int result = O_PForm::DoAfter_Commit(Err);
  // All three conditions matter: the commit succeeded, this screen saved something, and the entry
  // to update is still selected.
  if (Err == 0 && f_pending && F_Dict != nullptr) {
    Take_Saved_Definition(*F_Dict, *f_pending);
    // Runs after F_Dict has taken the new definition; its result is reported after the "saved"
    // message and does not alter the returned value.
    const int after = After_Saved(*F_Dict, *f_pending);
    f_last_saved = std::move(f_pending);
    Show_Message_No(GetLanguage(), kMsg_Data_Saved);
    Execute_Error(after);
  }
  return result;
}

int O_Numbering_Form::DoAfter_db_trans() {
  const int result = O_PForm::DoAfter_db_trans();
  // After a rollback the copy is still here and is discarded; after a commit it has already moved
  // to f_last_saved.
  f_pending.reset();
  if (f_wrote) After_Write();
  f_wrote = false;
  return result;
}

}  // namespace vdo
