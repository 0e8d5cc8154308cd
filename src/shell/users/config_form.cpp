// The user configuration screen; see config_form.h.
#include "shell/users/config_form.h"

#include <QRect>

#include <cstdlib>
#include <string_view>

#include "controls/base/control.h"
#include "controls/base/control_base.h"
#include "controls/edits/combo_box.h"
#include "controls/paint/fonts.h"
#include "controls/panels/buttons.h"
#include "controls/panels/labels.h"
#include "controls/panels/page_control.h"
#include "controls/panels/panels.h"
#include "controls/services/font_color_dialogs.h"
#include "controls/services/styles.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/form_params.h"
#include "modules/module_config.h"
#include "modules/user_maintenance.h"
#include "platform/whats_message.h"
#include "session/companies.h"
#include "session/message_boxes.h"
#include "session/stored_params.h"
#include "session/users.h"
#include "shell/users/config_kit.h"

namespace vdo {

namespace embedded {
// The text of config_form.json; `Register_Config_Form_Screen` registers it as the definition of
// this screen.
extern const std::string_view shell_config_form_json;
}  // namespace embedded

namespace {

// Stands in the company argument when the style is saved, so the style is not stored under the
// session's company as the two switches are.
constexpr const char* kAll = "NO";

// The look items of the screen, on their pages.
constexpr Look_Item kLook_Items[] = {
    {"EDIT_FONT", Look_Field::edit_font, "BASIC_PAGE", "خط الحقول", "Text Font", 12, 12},
    {"EDIT_COLOR", Look_Field::edit_color, "BASIC_PAGE", "لون الحقول", "Edit Field Color", 12, 52},
    {"DISABLED_COLOR", Look_Field::disabled_color, "BASIC_PAGE", "لون الخلفية", "Background Color", 332, 52},
    {"CAPTION_FONT", Look_Field::caption_font, "TEXT_PAGE", "خط العناوين", "Label Text Font", 12, 12},
    {"TITLE_FONT", Look_Field::title_font, "TEXT_PAGE", "خط عناوين المجموعات", "Group Title Font", 12, 100},
    {"R_CAPTION_FONT", Look_Field::report_caption_font, "REPORT_PAGE", "خط عناصر العنوان", "Caption Item Font", 12,
     48},
    {"R_T_HEADER_FONT", Look_Field::report_table_header_font, "REPORT_PAGE", "خط رأس الجدول", "Table Header Font", 12,
     84},
    {"R_G_HEADER_FONT", Look_Field::report_group_header_font, "REPORT_PAGE", "خط رأس المجموعة", "Group Header Font",
     12, 120},
    {"R_COLUMN_FONT", Look_Field::report_column_font, "REPORT_PAGE", "خط بيانات الأعمدة", "Column Data Font", 12,
     156},
    {"R_FOOTER_FONT", Look_Field::report_footer_font, "REPORT_PAGE", "خط عناصر التذييل", "Footer Item Font", 12, 192},
    {"G_HEADER_FONT", Look_Field::grid_header_font, "GRID_PAGE", "خط الرأس", "Header Font", 12, 48},
    {"G_FOOTER_FONT", Look_Field::grid_footer_font, "GRID_PAGE", "خط التذييل", "Footer Font", 12, 84},
    {"G_CELL_COLOR", Look_Field::grid_cell_color, "GRID_PAGE", "اللون الأول للصفوف", "First Colors Of Rows", 12, 128},
    {"G_SECOND_COLOR", Look_Field::grid_second_color, "GRID_PAGE", "اللون الثاني للصفوف", "Second Colors Of Rows", 12,
     168},
    {"G_INACTIVE_COLOR", Look_Field::grid_inactive_color, "GRID_PAGE", "اللون غير النشط", "Inactive Color", 12, 208},
    {"G_HILIGHT_COLOR", Look_Field::grid_hilight_color, "GRID_PAGE", "لون التعليم", "Marking Color", 332, 128},
    {"G_MARK_HILIGHT_COLOR", Look_Field::grid_mark_hilight_color, "GRID_PAGE", "لون الإضاءة", "Hilight Color", 332,
     168},
    {"G_MARK_COLOR", Look_Field::grid_mark_color, "GRID_PAGE", "لون الإضاءة المعلمة", "Marked Hilight Color", 332,
     208},
};

// The pages in order: the panel of the definition and the tab's captions.
constexpr Config_Page kPages[] = {
    {"BASIC_PAGE", "المواصفات العامة", "Basic Setting"},   {"TEXT_PAGE", "مواصفات العناوين", "Text Setting"},
    {"REPORT_PAGE", "خطوط التقارير", "Report Fonts"},     {"GRID_PAGE", "خطوط الجداول", "Grid Fonts"},
    {"GEN_PAGE", "محددات عامة", "Gen Parameters"},
};

// Reads a check control's text: " 1 " counts as checked, while blank, "0" and any other text count
// as unchecked.
bool checked(const std::string& text) { return Trim_Text(text) == "1"; }

}  // namespace

// `F_User` points at the screen's own user from the start, so the handlers have a user even when
// no caller sets one. Members are initialised in the order of their declaration, so `f_own_user`
// must stay declared before `F_User`.
TConfig_form::TConfig_form() : f_own_user(std::make_unique<O_User>()), F_User(f_own_user.get()) {}

TConfig_form::~TConfig_form() = default;

// The base class makes the controls of the definition first. When that load fails, the panels
// looked up below cannot be counted on, so nothing more is built. The pages come next, then the
// look items and at last the single buttons placed on them.
void TConfig_form::Create(QWidget* owner) {
  O_Security_PForm::Create(owner);
  if (Load_Status() != 0) return;
  f_pages = Make_Config_Pages(*this, kPages, std::size(kPages), QRect(12, 116, 656, 432), "CONFIG_PAGES");
  // The look items get their buttons through this callback. It passes a null click, so
  // `Make_Button` attaches no member function to them.
  f_look.Make(*this, kLook_Items, std::size(kLook_Items),
              [this](QWidget* page, const std::string& name, const char* atext, const char* ltext, int left, int top,
                     int width) { return Make_Button(page, name, atext, ltext, left, top, width, nullptr); });
  auto* basic = Component("BASIC_PAGE");
  auto* text = Component("TEXT_PAGE");
  Make_Button(basic, "Defaults_Btn", "المواصفات الإفتراضية", "Defaults Config.", 12, 260, 200,
              &TConfig_form::Defaults_BtnClick);
  Make_Button(basic, "Save_style_btn", "حفظ", "Save", 444, 218, 100, &TConfig_form::Save_style_btnClick);
  Make_Button(text, "Shadow_Color_Btn", "لون الظل", "Shadow Color", 12, 52, 150,
              &TConfig_form::Shadow_Color_BtnClick);
  Make_Button(text, "Title_Color_Btn", "لون ظل عناوين المجموعات", "Title Color", 12, 140, 150,
              &TConfig_form::Title_Color_BtnClick);
  Make_Button(Component("MAIL_PANEL"), "Test_Mail_Btn", "إختبار البريد", "Test Mail", 8, 280, 294,
              &TConfig_form::Test_Mail_BtnClick);
  Make_Button(Component("WHATS_PANEL"), "Test_Whats_Btn", "إختبار الواتس", "Test Whats", 8, 280, 288,
              &TConfig_form::Test_Whats_BtnClick);
}

// Turns a member function into the plain callback that `Make_Config_Button` takes. The callback
// holds `this`, so it must not run after the form is gone. With a null `click` the callback stays
// empty.
O_UserBtn* TConfig_form::Make_Button(QWidget* parent, const std::string& name, const char* atext, const char* ltext,
                                     int left, int top, int width, void (TConfig_form::*click)(QObject*)) {
  std::function<void(QObject*)> on_click;
  if (click != nullptr) on_click = [this, click](QObject* sender) { (this->*click)(sender); };
  return Make_Config_Button(*this, parent, name, atext, ltext, left, top, width, std::move(on_click));
}

// The table is built once, on the first call, and shared by all forms of this class; it can be
// shared because it holds member functions and no object. The names are the link to the screen
// definition, so a handler renamed here must be renamed there too.
const O_Form_Handlers& TConfig_form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TConfig_form;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("USER_ID_CTRLValidate", &F::USER_ID_CTRLValidate);
    t.Add("MODULESChangeValue", &F::MODULESChangeValue);
    t.Add("EDIT_CTRL_3DChangeValue", &F::EDIT_CTRL_3DChangeValue);
    t.Add("REP_USER_DEFINED_CHECKChangeValue", &F::REP_USER_DEFINED_CHECKChangeValue);
    t.Add("GRID_USER_DEFINED_CHECKChangeValue", &F::GRID_USER_DEFINED_CHECKChangeValue);
    t.Add("S_WHATS_PROVIDER_URLInitData", &F::S_WHATS_PROVIDER_URLInitData);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Properties

void TConfig_form::SetUser(O_User* user) {
  // A caller's user is only pointed at, so the caller must keep it alive while the screen works on
  // it. Null goes back to the screen's own user, which keeps `F_User` from becoming null.
  F_User = user != nullptr ? user : f_own_user.get();
  // The settings belong to the user shown before, so they are dropped; `Take_Module_Security`
  // fetches those of the new user.
  F_Module_Security = nullptr;
  Put("USER_ID_CTRL", F_User->Id());
  Put_Texts("USER_NAME_CTRL", F_User->Name().AText(), F_User->Name().LText());
}

// Brings the settings onto the screen: module, language and look. `Look2Settings` carries the
// language and the look back. Null drops the settings but leaves the controls showing what they
// showed.
void TConfig_form::SetModule_Security(O_Module_Security_Class* settings) {
  F_Module_Security = settings;
  if (settings == nullptr) return;
  Select_Value("MODULES", settings->Module_Id());
  Put("LANG", Language2Lang_Text(settings->Language()));
  Defaults2Look(settings->Defaults());
}

// ---------------------------------------------------------------------------
// The look

std::string TConfig_form::Look_Font(const std::string& item) const { return f_look.Font(item); }

T_Color TConfig_form::Look_Color(const std::string& item) const { return f_look.Color(item); }

QWidget* TConfig_form::Look_Widget(const std::string& item) const { return f_look.Widget(item); }

// The lookup helper takes a form that is not const, hence the cast.
O_UserBtn* TConfig_form::Button(const std::string& name) const {
  return Find_Config_Button(*const_cast<TConfig_form*>(this), name);
}

void TConfig_form::Defaults2Look(const O_Defaults& defaults) { f_look.From_Defaults(defaults); }

void TConfig_form::Look2Defaults(O_Defaults& defaults) { f_look.To_Defaults(defaults); }

void TConfig_form::Apply_User_Defined_Switches() { f_look.Apply_User_Defined_Switches(); }

// Writes the language and the look from the screen into the settings in memory; storing them is
// left to `O_PFrmProp1DoIt`. Without settings there is nothing to write to. A blank or non-numeric
// language text reaches `Lang_Number2Language` as 0, because that is what `atoi` gives.
void TConfig_form::Look2Settings() {
  if (F_Module_Security == nullptr) return;
  F_Module_Security->SetLanguage(Lang_Number2Language(std::atoi(Text("LANG").c_str())));
  Look2Defaults(F_Module_Security->Defaults());
}

// ---------------------------------------------------------------------------
// Users and modules

void TConfig_form::Take_Module_Security(bool reload_row) {
  // Fetches the user's settings for the module chosen in the list and shows them. Session and
  // company are filled in first, and only when blank, so a caller's user keeps the ones it came
  // with.
  if (F_User == nullptr) return;
  if (F_User->session_id().empty()) F_User->Setsession_id(Getsession_id());
  if (Trim_Text(F_User->Comp_Id()).empty()) F_User->SetComp_Id(Get_Session_Comp_Id(Getsession_id()));
  O_Module_Security_Class* settings = Load_Obj_Module_Security(*F_User, Chosen_Config_Module(*this));
  // With `reload_row` the settings are read again from their row before they are shown; without it
  // they appear as the user object holds them.
  if (settings != nullptr && reload_row) Load_Module_Security_Row(*settings);
  // Also called with null, so that settings of a module chosen earlier are not edited by mistake.
  SetModule_Security(settings);
}

// The same object counts at once. Otherwise the ids are compared trimmed and in upper case, so
// "user1 " matches "USER1". A session without a user id matches nobody, not even a user whose id
// is blank too.
bool TConfig_form::Is_Logged_In_User() {
  if (F_User == &Current_User()) return true;
  const std::string logged = Upper_Text(Trim_Text(Get_Session_User_Id(Getsession_id())));
  return !logged.empty() && Upper_Text(Trim_Text(F_User->Id())) == logged;
}

// ---------------------------------------------------------------------------
// Handlers

void TConfig_form::O_PFrmProp1StartForm(QObject*) {
  if (O_Control* user = Ctrl("USER_ID_CTRL")) user->SetDict_ID("S_USER");
  // The module and style lists are filled before any value is selected in them, as
  // `SetModule_Security` does below.
  Fill_Config_Modules(*this);
  Fill_Config_Styles(*this);
  // A user given before the screen started is shown now, but an id already standing in the control
  // is left alone.
  if (!Trim_Text(F_User->Id()).empty() && Text("USER_ID_CTRL").empty()) SetUser(F_User);
  if (F_Module_Security != nullptr) SetModule_Security(F_Module_Security);
  Apply_User_Defined_Switches();
}

// Runs when a user id is entered: it settles which user object is edited, loads that user and then
// fills the rest of the screen. A blank id changes nothing, and `ok` is touched only when loading
// the user fails.
void TConfig_form::USER_ID_CTRLValidate(O_PreControl*, T_Logic& ok) {
  const std::string id = Text("USER_ID_CTRL");
  if (id.empty()) return;
  // 1. The edited user takes the id; an unknown id is refused. A caller's
  // user is never turned into another one: another id is edited on the
  // screen's own user object.
  if (F_User != f_own_user.get() && Upper_Text(Trim_Text(F_User->Id())) != Upper_Text(id)) {
    // From here the caller's object is no longer edited. The settings pointer is dropped with it,
    // since it was fetched for that user.
    F_User = f_own_user.get();
    F_Module_Security = nullptr;
  }
  if (F_User->session_id().empty()) F_User->Setsession_id(Getsession_id());
  if (Trim_Text(F_User->Comp_Id()).empty()) F_User->SetComp_Id(Get_Session_Comp_Id(Getsession_id()));
  F_User->SetId(id);
  // A caller's user is taken as the caller holds it (it may not be stored
  // yet); the screen's own starts afresh from its row.
  if (F_User == f_own_user.get()) {
    // Dropped before the user's module settings are cleared, so that it cannot be left pointing at
    // one of them. Session and company are set again without the blank test, so nothing of the
    // user edited before carries over into the load.
    F_Module_Security = nullptr;
    F_User->Modules_Security().clear_data();
    F_User->Setsession_id(Getsession_id());
    F_User->SetComp_Id(Get_Session_Comp_Id(Getsession_id()));
    // Invalid data is reported as such; every other failure is shown as an unknown user id. The
    // return leaves the remaining steps undone, so the controls keep their earlier values.
    if (const int rc = Load_Security_Obj(Getsession_id(), *F_User); rc != 0) {
      ok = Execute_Error(rc == kErr_Invalid_Data ? rc : kErr_User_Id_Not_Exist);
      return;
    }
  }
  // Called with the user already in `F_User`, this shows the id and the loaded names and drops the
  // settings, which the next step fetches anew.
  SetUser(F_User);
  // 2 and 3. Its settings of the chosen module, shown with the switches.
  Take_Module_Security(false);
  // 4. The screen works in that module.
  SetOwner_Module_Id(Chosen_Config_Module(*this));
  // 5 and 6. The style and the two switches of the user.
  const std::string style = Get_Param_Text(Getsession_id(), id, "_USER_STYLE");
  // A stored style that the list does not offer, or none at all, clears the selection, so the
  // style of the user shown before does not stay behind and get saved for this one.
  if (!Select_Value("USER_STYLE", Trim_Text(style)))
    if (O_PreComboBox* combo = Combo("USER_STYLE")) combo->SetSelected_Item(-1);
  Put("_ASSIGN_FORM2TAB", Logic2Text(Get_Param_Logic(Getsession_id(), id, "_ASSIGN_FORM2TAB")));
  // The control and the stored parameter differ in name: "S_USE_OUTLOOK_MAIL" on the screen,
  // "_USE_OUTLOOK_MAIL" in the store. The saving step uses the same pair.
  Put("S_USE_OUTLOOK_MAIL", Logic2Text(Get_Param_Logic(Getsession_id(), id, "_USE_OUTLOOK_MAIL")));
  // 7. The mail and gateway settings: the user's, else all users'.
  Load_Form_User_Params(id, this);
  // 8. As on a module change.
  Take_Module_Security(true);
}

void TConfig_form::MODULESChangeValue(O_PreControl*) {
  // Without a user id there are no settings to fetch. The list can change before a user is
  // entered, for instance while it is being filled.
  if (F_User == nullptr || Trim_Text(F_User->Id()).empty()) return;
  SetOwner_Module_Id(Chosen_Config_Module(*this));
  Take_Module_Security(true);
}

void TConfig_form::EDIT_CTRL_3DChangeValue(O_PreControl*) { f_look.Apply_3D_Switch(); }

// This switch and the grid's run the same step, which works through the switches of both pages
// together.
void TConfig_form::REP_USER_DEFINED_CHECKChangeValue(O_PreControl*) { Apply_User_Defined_Switches(); }

void TConfig_form::GRID_USER_DEFINED_CHECKChangeValue(O_PreControl*) { Apply_User_Defined_Switches(); }

void TConfig_form::S_WHATS_PROVIDER_URLInitData(O_PreControl* sender) {
  // A sender that is not an `O_Control` is passed over, as it has no text to set.
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(Whats_Default_Base_Url());
}

void TConfig_form::Look_ItemClick(const std::string& item) { f_look.Click(item); }

void TConfig_form::Shadow_Color_BtnClick(QObject*) {
  if (F_Module_Security == nullptr) return;
  // Held by reference, so the dialog works on the colour in the settings themselves and not
  // through `f_look`. Storing it is left to the later save.
  T_Color& color = F_Module_Security->Defaults().Caption_Attributes().ShadowColor;
  Font_Color_Dialogs().Choose_Color(this, GetLanguage(), color);
}

void TConfig_form::Title_Color_BtnClick(QObject*) {
  if (F_Module_Security == nullptr) return;
  // As for the label shadow, but on the attributes of the group titles.
  T_Color& color = F_Module_Security->Defaults().Title_Attributes().ShadowColor;
  Font_Color_Dialogs().Choose_Color(this, GetLanguage(), color);
}

void TConfig_form::Defaults_BtnClick(QObject*) {
  if (F_Module_Security == nullptr) return;
  // The settings are reset in memory and then shown. The stored look stays as it is until the
  // screen is processed.
  F_Module_Security->Defaults().Init_Defaults();
  Defaults2Look(F_Module_Security->Defaults());
}

void TConfig_form::Save_style_btnClick(QObject*) { Save_Style(); }

// Used by the Save button alone and by `O_PFrmProp1DoIt` as its last step. It needs both a user id
// and a chosen style; without either it leaves quietly.
void TConfig_form::Save_Style() {
  const std::string session = Getsession_id();
  const std::string user = F_User->Id();
  const std::string style = Combo_Value("USER_STYLE");
  if (Trim_Text(user).empty() || style.empty()) return;
  const int rc = Save_Param(session, "00", kAll, user, "_USER_STYLE", style);
  if (rc != 0) {
    // During processing the error is recorded on the operation; from the button there is no
    // running operation, so the message is shown at once.
    if (current_form_op() == foProcess) SetOp_error(rc);
    else Execute_Error(rc);
    return;
  }
  // Reached only after the save succeeded, so the user object and the store agree. The program's
  // look changes only when the edited user is the one logged in; editing another user leaves it
  // alone.
  F_User->Setuser_style(style);
  if (Is_Logged_In_User()) Set_Active_Style(style);
}

// Saves what the screen shows. `F_Save_User2Disk` governs the look, the tab switch and the mail
// and gateway settings; the Outlook switch and the style are saved for any user with an id.
void TConfig_form::O_PFrmProp1DoIt(QObject*) {
  const std::string session = Getsession_id();
  const std::string user = Trim_Text(F_User->Id());
  // 1. The look into the settings.
  Look2Settings();
  if (F_Save_User2Disk == kLogicTrue && !user.empty()) {
    // 2. The look of the user, unless the company keeps no users.
    if (const O_Company* company = Get_Active_Company(session)) {
      // A company without passwords keeps no users, so the look and the tab switch are refused
      // with a message. The steps after this block still run.
      if (company->Not_Password() == kLogicTrue) {
        Execute_Error(kErr_User_Not_Exist);
      } else {
        if (F_Module_Security != nullptr) {
          // The module's settings are stored first, then copied into the user's own look, because
          // the steps below apply and save the look from `F_User`.
          Save_Module_Defaults(*F_Module_Security);
          F_User->Defaults().Assign(F_Module_Security->Defaults());
        }
        if (Is_Logged_In_User()) {
          // The new look shows at once: the logged-in user in memory first.
          if (F_User != &Current_User()) Current_User().Defaults().Assign(F_User->Defaults());
          Apply_Company_Defaults(session);
          // The controls paint with the program's defaults.
          if (O_Defaults* active = Get_Session_Defaults(session); active != nullptr && active != &Get_Global_Defaults())
            Get_Global_Defaults().Assign(*active);
        }
        if (const int rc = Save_User_Defaults(*F_User); rc != 0) SetOp_error(rc);
        // The control's text is brought down to "1" or "0", so that nothing else reaches the
        // store.
        const std::string tabs = checked(Text("_ASSIGN_FORM2TAB")) ? "1" : "0";
        if (const int rc = Save_Param(session, "00", Get_Session_Comp_Id(session), user, "_ASSIGN_FORM2TAB", tabs);
            rc != 0)
          SetOp_error(rc);
      }
    }
    // 3. The mail and gateway settings of the user.
    if (Save_Form_User_Params(user, this, kLogicTrue) != kLogicTrue && Op_error() == 0) SetOp_error(kErr_Database);
    // 4. Every open screen takes the display settings again.
    Notify_Display_Settings_Changed();
  }
  // 5. The Outlook switch and the style.
  if (!user.empty()) {
    const std::string outlook = checked(Text("S_USE_OUTLOOK_MAIL")) ? "1" : "0";
    // An error recorded by an earlier step is kept; this one is recorded only when there is none
    // yet.
    if (const int rc = Save_Param(session, "00", Get_Session_Comp_Id(session), user, "_USE_OUTLOOK_MAIL", outlook);
        rc != 0 && Op_error() == 0)
      SetOp_error(rc);
    Save_Style();
  }
}

// Closing waits for the commit, so a failed save leaves the screen open with its values.
void TConfig_form::O_PFrmProp1After_Commit(QObject*) { close(); }

// Takes the look into the settings in memory and closes. It stores nothing itself, so the caller
// that owns the user decides whether the changes are kept.
void TConfig_form::Save_Config2User(QObject*) {
  Look2Settings();
  close();
}

void TConfig_form::Test_Mail_BtnClick(QObject*) { Send_Test_Mail(*this); }

void TConfig_form::Test_Whats_BtnClick(QObject*) { Send_Test_Whats(*this); }

// The definition and the class are registered under the same name, which ties the controls of the
// one to the handlers of the other. It has to run before the screen is first opened by that name.
void Register_Config_Form_Screen() {
  Register_Screen_Definition("TConfig_form", "config_form.json", embedded::shell_config_form_json);
  Register_Screen_Class<TConfig_form>("TConfig_form");
}

}  // namespace vdo
