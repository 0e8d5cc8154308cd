// The saved-contents key dialog and the choose and remove operations.
#include "forms/utilities/saved_keys.h"

#include <QListWidget>
#include <memory>

#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "forms/definitions/form_classes.h"
#include "forms/utilities/dialog_buttons.h"
#include "forms/utilities/table_fills.h"

namespace vdo {
namespace {

// Lets the user pick one of a screen's saved keys, either to hand it back or to delete its rows.
// Both operations make the dialog through the form registry, give it table, filter and bound
// values, and then start it, because the start handler fills the list from them. OK_Close and
// Save_Id carry the outcome, whether it came from the start or from the modal run. Listing and
// delete use the same company, screen name and owner mark, so they address the same rows.
constexpr const char* kValues_Table = "S_FORM_VALUES_TBL";
constexpr int kEnter_Key = 13;

// The screen's control rows: company, screen name and owner mark "C".
void saved_contents_keys(const std::string& session_id, const std::string& form_name, O_Flds& keys) {
  keys.Add_Text_Fld("COMP_NO", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("FORM_NAME", form_name);
  keys.Add_Text_Fld("REC_OWNER", "C");
}

// The dialog started on the screen's saved keys; null when it cannot be
// made.
std::unique_ptr<U_Abs_form> saved_keys_dialog(const std::string& session_id, const std::string& form_name) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TCHOOSE_REP_CONFIG", nullptr, session_id);
  // The cast gives null both when no form was made and when the registered form is of another
  // type, so one test covers the two cases.
  auto* dialog = dynamic_cast<TChoose_Save_ID*>(made.get());
  if (dialog == nullptr) return nullptr;
  dialog->Table_Info = Get_Table_Info(session_id, kValues_Table);
  dialog->Query_Filter = "COMP_NO = :SK_COMP And FORM_NAME = :SK_FORM And REC_OWNER = :SK_OWNER";
  O_Flds keys;
  saved_contents_keys(session_id, form_name, keys);
  // The parameter names must match the :SK_ names in Query_Filter above.
  dialog->Query_Params.Set_Text("SK_COMP", keys.get_text("COMP_NO"));
  dialog->Query_Params.Set_Text("SK_FORM", form_name);
  dialog->Query_Params.Set_Text("SK_OWNER", "C");
  dialog->Start_Form(dialog);
  return made;
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog

const O_Form_Handlers& TChoose_Save_ID::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TChoose_Save_ID::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TChoose_Save_ID::After_Create_Form() {
  O_Form::After_Create_Form();
  Add_Dialog_Button(this, "OK_Btn", Utf8_To_Cp1256("م&وافق"), "&OK", 60, 232, [this] { OK_BtnClick(); });
  Add_Dialog_Button(this, "O_UserBtn1", Utf8_To_Cp1256("&إلغاء"), "&Cancel", 190, 232, [this] { O_UserBtn1Click(); });
  // The list is the context object of the connection, so Qt drops the connection when the list is
  // destroyed.
  if (O_ListBox* list = Items_List())
    QObject::connect(list->ListBox(), &QListWidget::itemDoubleClicked, list, [this] { OK_BtnClick(); });
}

O_ListBox* TChoose_Save_ID::Items_List() { return dynamic_cast<O_ListBox*>(Get_Control("Items_List")); }

void TChoose_Save_ID::O_IFFrmProp1StartForm(QObject*) {
  OK_Close = kLogicFalse;
  Save_Id.clear();
  Fill_Items();
  // Runs during the start, before the dialog has been shown: with one key, OK_BtnClick sets
  // OK_Close and Save_Id at once, and Choose_Saved_Form_Key then skips the modal run.
  if (O_ListBox* list = Items_List(); list != nullptr && list->Items_Count() == 1) OK_BtnClick();
}

void TChoose_Save_ID::Fill_Items() {
  O_ListBox* list = Items_List();
  if (list == nullptr) return;
  // When the table information fails its check, the list is emptied so that no keys from an
  // earlier fill stay on offer.
  if (Check_Table_Info(Table_Info, list) != 0) {
    list->Clear_list();
    list->Refresh_Lists();
    return;
  }
  Fill_ListBox_From_Table_Info(list, Table_Info, ID_Fld_Name, AName_Fld, LName_Fld, Query_Filter, &Query_Params);
}

void TChoose_Save_ID::OK_BtnClick() {
  O_ListBox* list = Items_List();
  // OK on an empty list returns before OK_Close is set, so the dialog stays open and nothing
  // counts as chosen.
  if (list == nullptr || list->Items_Count() == 0) return;
  OK_Close = kLogicTrue;
  if (list->GetSelected_Item() < 0) list->SetSelected_Item(0);
  Save_Id = list->Get_Buffer_Item(list->GetSelected_Item());
  Close_Dialog();
}

void TChoose_Save_ID::O_UserBtn1Click() {
  OK_Close = kLogicFalse;
  Close_Dialog();
}

void TChoose_Save_ID::KeysHandling(QObject* Sender, T_Virtual_Key& Key) {
  O_Form::KeysHandling(Sender, Key);
  // The base class sees the key first and may change it; only an Enter still there without
  // modifiers accepts. Zeroing it hides the Enter from the caller, which shares the same Key.
  if (Key.key == kEnter_Key && Key.shift == kShiftNone) {
    Key.key = 0;
    OK_BtnClick();
  }
}

void TChoose_Save_ID::Close_Dialog() {
  Set_Modal_Result(0);
  hide();
}

// ---------------------------------------------------------------------------
// Choosing and removing

std::string Choose_Saved_Form_Key(const std::string& session_id, const std::string& form_name,
                                  T_Language language) {
  std::unique_ptr<U_Abs_form> made = saved_keys_dialog(session_id, form_name);
  auto* dialog = dynamic_cast<TChoose_Save_ID*>(made.get());
  if (dialog == nullptr) return "";
  // A lone key was already accepted by the start, so only an open choice needs the language, the
  // empty check and the modal run.
  if (dialog->OK_Close != kLogicTrue) {
    dialog->Set_Lang(language);
    O_ListBox* list = dialog->Items_List();
    if (list == nullptr || list->Items_Count() == 0) {
      dialog->Execute_Error(kErr_Data_Empty);
      return "";
    }
    dialog->Show_Form(kLogicFalse, kLogicTrue);
  }
  return dialog->OK_Close == kLogicTrue ? dialog->Save_Id : std::string();
}

int Remove_Saved_Form_Values(const std::string& session_id, const std::string& form_name, T_Language language) {
  std::unique_ptr<U_Abs_form> made = saved_keys_dialog(session_id, form_name);
  auto* dialog = dynamic_cast<TChoose_Save_ID*>(made.get());
  if (dialog == nullptr) return 0;
  dialog->Set_Lang(language);
  O_ListBox* list = dialog->Items_List();
  if (list == nullptr || list->Items_Count() == 0) {
    dialog->Execute_Error(kErr_Data_Empty);
    return 0;
  }
  // A single key was chosen by the start already; the removal asks anyway,
  // and a dialog closed otherwise than with OK removes nothing.
  dialog->OK_Close = kLogicFalse;
  dialog->Show_Form(kLogicFalse, kLogicTrue);
  // The test must be on OK_Close and not on Save_Id, which the start has already filled when there
  // is a single key.
  if (dialog->OK_Close != kLogicTrue) return 0;
  O_Flds keys;
  saved_contents_keys(session_id, form_name, keys);
  // The three shared keys match all saved sets of the screen; KEY_VAL narrows the delete to the
  // chosen one.
  keys.Add_Text_Fld("KEY_VAL", dialog->Save_Id);
  return Delete_Table_Recs(session_id, kValues_Table, &keys, "");
}

}  // namespace vdo
