// The caption dialog and the chooser of report configurations.
#include "reports/output/screens/rep_config_dialogs.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>
#include <string_view>

#include "controls/edits/code_edit.h"
#include "core/codec.h"
#include "data/table_info.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/dialog_buttons.h"
#include "forms/utilities/report_config_caption.h"

namespace vdo {
namespace embedded {
extern const std::string_view report_rep_config_caption_json;
extern const std::string_view report_choose_rep_config_json;
}  // namespace embedded

namespace {
constexpr const char* kCaption_Class = "TREP_CONFIG_CAPTION";
// The saved-contents chooser holds "TCHOOSE_REP_CONFIG" already.
constexpr const char* kChooser_Class = "TREP_CONFIG_CHOOSER";
}  // namespace

// ---------------------------------------------------------------------------
// Caption

void TRep_Config_Caption::After_Create_Form() {
  O_Form::After_Create_Form();
  // Only Accept changes this, so a window closed in any other way counts as cancelled.
  Accepted = kLogicFalse;
  // The Arabic label is written in UTF-8 here and converted to cp1256 before it is passed on; the
  // English one is plain ASCII and needs no conversion.
  Add_Dialog_Button(this, "Accept_Btn", Utf8_To_Cp1256("&موافق"), "&Accept", 60, 84, [this] { Accept_BtnClick(); });
  Add_Dialog_Button(this, "Cancel_Btn", Utf8_To_Cp1256("&إلغاء"), "&Cancel", 210, 84, [this] { Cancel_BtnClick(); });
}

O_EDIT* TRep_Config_Caption::Rep_Config_Caption_Ctrl() {
  return dynamic_cast<O_EDIT*>(Get_Control("Rep_Config_Caption_Ctrl"));
}

void TRep_Config_Caption::Accept_BtnClick() {
  Accepted = kLogicTrue;
  Close_Dialog();
}

void TRep_Config_Caption::Cancel_BtnClick() { Close_Dialog(); }

// Both buttons end here with the same modal result, so `Accepted` is what tells them apart.
void TRep_Config_Caption::Close_Dialog() {
  Set_Modal_Result(0);
  hide();
}

std::string Get_Rep_Config_Caption(const std::string& session_id, T_Language language) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(kCaption_Class, nullptr, session_id);
  auto* dialog = dynamic_cast<TRep_Config_Caption*>(made.get());
  if (dialog == nullptr) return "";
  dialog->Start_Form(dialog);
  dialog->Set_Lang(language);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Moves the window so that its middle falls on the middle of the usable screen area: for an
    // area of 1920 x 1040 at 0, 0 and a dialog of 400 x 200, (959, 519) - (199, 99) = (760, 420).
    // Without a screen the position stays as it was.
    dialog->move(area.center() - dialog->rect().center());
  }
  dialog->Show_Form(kLogicFalse, kLogicTrue);
  // The dialog is hidden on closing, not destroyed, so its answer and its edit can still be read
  // here. An accepted but empty caption returns "" just as a cancel does.
  if (dialog->Accepted != kLogicTrue) return "";
  O_EDIT* edit = dialog->Rep_Config_Caption_Ctrl();
  return edit == nullptr ? std::string() : edit->GetAsText();
}

// ---------------------------------------------------------------------------
// Chooser

const O_Form_Handlers& TChoose_Rep_Config::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TChoose_Rep_Config::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

// The answer of an earlier run is cleared before the list is filled, so it cannot be returned as a
// new choice.
void TChoose_Rep_Config::O_IFFrmProp1StartForm(QObject*) {
  OK_Close = kLogicFalse;
  Save_Id.clear();
  Fill_Config_List();
}

void TChoose_Rep_Config::Fill_Config_List() {
  Table_Info = Get_Table_Info(Getsession_id(), "S_REP_CONFIG_HEADER_TBL");
  ID_Fld_Name = "REP_ID";
  AName_Fld = "REP_ACAPTION";
  LName_Fld = "REP_LCAPTION";
  // The values are passed as named parameters and not pasted into the text, so quotes in a name
  // cannot change the condition. `Save_Rep_Config` writes DEFAULT_REP as "0", which passes;
  // `Save_Default_Rep_Config` writes "1", which is left out.
  Query_Filter = "MODULE_ID = :RC_MODULE And REP_FORM_NAME = :RC_FORM And DEFAULT_REP <> :RC_DEFAULT";
  Query_Params.Set_Text("RC_MODULE", Running_Module_Id);
  Query_Params.Set_Text("RC_FORM", Rep_Form_name);
  Query_Params.Set_Text("RC_DEFAULT", "1");
  // Comes last, once the table, field names, filter and parameters it works with are in place.
  Fill_Items();
}

void Register_Rep_Config_Dialogs() {
  Register_Forms_Control_Classes();
  Register_Screen<TRep_Config_Caption>(kCaption_Class, "rep_config_caption.json",
                                       embedded::report_rep_config_caption_json);
  Register_Screen<TChoose_Rep_Config>(kChooser_Class, "choose_rep_config.json",
                                      embedded::report_choose_rep_config_json);
  // Saving code asks for a caption through this registered function and so needs no direct call to
  // the dialog.
  Register_Rep_Config_Caption_Dialog(&Get_Rep_Config_Caption);
}

}  // namespace vdo
