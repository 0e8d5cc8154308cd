// The module configuration screen; see sys_config_form.h.
#include "shell/config/sys_config_form.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "controls/base/control.h"
#include "controls/base/control_base.h"
#include "controls/base/qt_text.h"
#include "controls/edits/combo_box.h"
#include "controls/paint/pictures.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/panels/panels.h"
#include "controls/services/file_dialogs.h"
#include "controls/services/font_color_dialogs.h"
#include "controls/services/styles.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "data/transactions.h"
#include "data/dict_load.h"
#include "data/table_info_load.h"
#include "forms/base/open_forms.h"
#include "forms/base/pre_form.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/form_params.h"
#include "modules/main_menu.h"
#include "modules/module_config.h"
#include "platform/whats_message.h"
#include "session/basic_session.h"
#include "session/companies.h"
#include "session/defaults.h"
#include "session/message_boxes.h"
#include "session/stored_params.h"
#include "session/sys_params.h"
#include "session/users.h"
#include "shell/config/config_screens.h"
#include "shell/config/image_choice_form.h"
#include "shell/config/menu_images_form.h"
#include "shell/config/sms_config_form.h"
#include "shell/startup/session_menu.h"
#include "shell/users/config_kit.h"

namespace vdo {

namespace embedded {
// Drives a settings screen of four pages for a module's company, the system parameters, the look
// and the mail and gateway data. The start handler fills the module list, loads the chosen
// module's company into F_Comp and spreads it over the controls; the save handler takes the
// controls back into F_Comp, writes the company, then the parameters, and reloads the session's
// set. The tables below drive the building of the pages as well as the loading and saving. The
// flag f_close_program carries the user's answer from the save handler to the handler that runs
// after the commit, and most steps reach a control by its text name.
extern const std::string_view shell_sys_config_form_json;
}  // namespace embedded

namespace {

// Fills the user's place in the stored parameters, which makes a value count for all users;
// Store_Style puts it in the company's place as well.
constexpr const char* kAll = "NO";

// The look items: the edit colours on the first page, the fonts and grid
// colours on the third. The grid colours pair with their labels as the
// stored settings always have (loading and saving use the same pairing).
constexpr Look_Item kLook_Items[] = {
    {"EDIT_FOCUS_COLOR", Look_Field::none, "BASIC_PAGE", "لون الحقل النشط", "Focus Color", 496, 12, 300},
    {"EDIT_COLOR_CTRL", Look_Field::edit_color, "BASIC_PAGE", "لون الحقول", "Edit Field Color", 496, 52, 300},
    {"Disable_Edit_Color_ctrl", Look_Field::disabled_color, "BASIC_PAGE", "لون الحقول المعروضة",
     "Displayed Field Color", 496, 92, 300},
    {"CAPTION_FONT", Look_Field::caption_font, "FONT_PAGE", "خط العناوين", "Label Text Font", 12, 12, 300},
    {"TITLE_FONT", Look_Field::title_font, "FONT_PAGE", "خط عناوين المجموعات", "Group Title Font", 12, 88, 300},
    {"R_CAPTION_FONT", Look_Field::report_caption_font, "FONT_PAGE", "خط عناصر العنوان", "Caption Item Font", 12,
     204, 300},
    {"R_T_HEADER_FONT", Look_Field::report_table_header_font, "FONT_PAGE", "خط رأس الجدول", "Table Header Font", 12,
     244, 300},
    {"R_G_HEADER_FONT", Look_Field::report_group_header_font, "FONT_PAGE", "خط رأس المجموعة", "Group Header Font",
     12, 284, 300},
    {"R_COLUMN_FONT", Look_Field::report_column_font, "FONT_PAGE", "خط بيانات الأعمدة", "Column Data Font", 12, 324,
     300},
    {"R_FOOTER_FONT", Look_Field::report_footer_font, "FONT_PAGE", "خط عناصر التذييل", "Footer Item Font", 12, 364,
     300},
    {"G_HEADER_FONT", Look_Field::grid_header_font, "FONT_PAGE", "خط رأس الجدول", "Grid Header Font", 500, 48, 290},
    {"G_FOOTER_FONT", Look_Field::grid_footer_font, "FONT_PAGE", "خط تذييل الجدول", "Grid Footer Font", 500, 88,
     290},
    {"Grid_Cell_Color", Look_Field::grid_cell_color, "FONT_PAGE", "اللون الأول للصفوف", "First Colors Of Rows", 500,
     132, 450},
    {"Grid_Second_Cell_Color", Look_Field::grid_second_color, "FONT_PAGE", "اللون الثاني للصفوف",
     "Second Colors Of Rows", 500, 168, 450},
    {"Grid_Inactive_Color", Look_Field::grid_inactive_color, "FONT_PAGE", "اللون غير النشط", "Inactive Color", 500,
     204, 450},
    {"Grid_Mark_Color", Look_Field::grid_hilight_color, "FONT_PAGE", "لون التعليم", "Marking Color", 500, 240, 450},
    {"Grid_Hilight_Color", Look_Field::grid_mark_hilight_color, "FONT_PAGE", "لون الإضاءة", "Hilight Color", 500,
     276, 450},
    {"Grid_Hilight_Mark_Color", Look_Field::grid_mark_color, "FONT_PAGE", "لون الإضاءة المعلمة",
     "Marked Hilight Color", 500, 312, 450},
};

// The pages in order: the panel of the definition and the tab's captions.
constexpr Config_Page kPages[] = {
    {"BASIC_PAGE", "المواصفات الأساسية", "Basic Settings"},
    {"GEN_PAGE", "محددات عامة", "Gen. Parameters"},
    {"FONT_PAGE", "الخطوط والألوان", "Fonts and Colors Data"},
    {"COMM_PAGE", "بيانات الإتصال", "Commincation Data"},
};

// A system parameter of the "Gen. Parameters" page: its id, the control
// that shows it, and whether it is a switch ("0"/"1") or a whole number.
struct Sys_Param {
  // The key under which the value is read from the session and stored.
  const char* id;
  // Mostly the same text as the id, but the two logo rows show "S_comp_logo_width" in the control
  // "_COMP_LOGO_WIDTH", and likewise for the height.
  const char* control;
  // True normalises the value to "0" or "1" on the way in and out.
  bool logic;
};
// Show_Sys_Params and Save_Sys_Params both walk this table, so a row added here is shown and
// stored alike, as long as the screen has a control of that name. _IMAGE_PATH is marked false
// though it is a text; the save singles it out by its id.
constexpr Sys_Param kSys_Params[] = {
    {"_FORM_TRANS_LOG", "_FORM_TRANS_LOG", true},
    {"_USE_OUTLOOK_MAIL", "_USE_OUTLOOK_MAIL", true},
    {"S_USE_BAREED", "S_USE_BAREED", true},
    {"SYS_BAREED_INTERVAL", "SYS_BAREED_INTERVAL", false},
    {"SYS_BAREED_LOAD_DAYS", "SYS_BAREED_LOAD_DAYS", false},
    {"S_USE_CONCURENCY", "S_USE_CONCURENCY", true},
    {"S_USE_CONSOLID_COMP", "S_USE_CONSOLID_COMP", true},
    {"_OLD_DATE_PREFIX", "_OLD_DATE_PREFIX", true},
    {"_SHOW_MENU_BUTTONS", "_SHOW_MENU_BUTTONS", true},
    {"_IMAGE2FILE", "_IMAGE2FILE", true},
    {"_IMAGE_PATH", "_IMAGE_PATH", false},
    {"_ADD_SITE_FLD", "_ADD_SITE_FLD", true},
    {"_ASSIGN_FORM2TAB", "_ASSIGN_FORM2TAB", true},
    {"S_PASSWORD_LEN", "S_PASSWORD_LEN", false},
    {"S_PASSWORD_DAYS", "S_PASSWORD_DAYS", false},
    {"S_PASSWORD_COMPOUND", "S_PASSWORD_COMPOUND", true},
    {"S_OLD_PASSWORD_TIMES", "S_OLD_PASSWORD_TIMES", false},
    // The logo's size under the ids the session reads it from.
    {"S_comp_logo_width", "_COMP_LOGO_WIDTH", false},
    {"S_comp_logo_HEIGHT", "_COMP_LOGO_HEIGHT", false},
};

// Only "1", with blanks around it allowed, counts as on; empty, "0" and any other text are off.
bool Checked(const std::string& text) { return Trim_Text(text) == "1"; }

// A whole number's text: "0" for an empty or unreadable one.
std::string Whole_Text(const std::string& text) {
  const std::string trimmed = Trim_Text(text);
  // atol reads the leading digits and drops the rest: "12abc" gives "12", "007" gives "7" and
  // "abc" gives "0". A minus sign is kept.
  return trimmed.empty() ? "0" : std::to_string(std::atol(trimmed.c_str()));
}

}  // namespace

// The base class loads the screen first, since the pages and panels looked up below come from it.
// The buttons that aren't part of the definition are then added in code.
void TSys_Config_form::Create(QWidget* owner) {
  O_Security_PForm::Create(owner);
  // When the load failed there are no pages to put anything on, so nothing more is built and
  // f_pages stays unset.
  if (Load_Status() != 0) return;
  f_pages = Make_Config_Pages(*this, kPages, std::size(kPages), QRect(12, 48, 976, 536), "SYS_CONFIG_PAGES");
  // The look items make their buttons through this callback, which passes no click member; a look
  // item's click is handled by f_look itself.
  f_look.Make(*this, kLook_Items, std::size(kLook_Items),
              [this](QWidget* page, const std::string& name, const char* atext, const char* ltext, int left, int top,
                     int width) { return Make_Button(page, name, atext, ltext, left, top, width, nullptr); });
  // The positions that follow are relative to the parent given in each call, not to the screen.
  QWidget* basic = Component("BASIC_PAGE");
  Make_Button(basic, "SAVE_STYLE_BTN", "حفظ", "Save", 848, 172, 100, &TSys_Config_form::SAVE_STYLE_BTNClick);
  Make_Button(basic, "Defaults_Btn", "المواصفات الإفتراضية", "Defaults Config.", 496, 220, 220,
              &TSys_Config_form::Defaults_BtnClick);
  Make_Button(basic, "Save_Btn", "حفظ البيانات الداخلية", "Save Internal Data", 728, 220, 220,
              &TSys_Config_form::Save_BtnClick);
  Make_Button(basic, "Run_DB_Btn", "عرض بيانات قاعدة البيانات", "View &DB Data", 496, 260, 220,
              &TSys_Config_form::Show_Run_DB_View);
  Make_Button(basic, "SMS_Btn", "إعداد الرسائل", "Configure &SMS", 728, 260, 220, &TSys_Config_form::Show_SMS_Config);
  Make_Button(basic, "Icon_Btn", "إختيار أيقونة البرنامج", "Choose Program Icon", 496, 300, 220,
              &TSys_Config_form::Choose_Icon_Image);
  Make_Button(basic, "Menu_Images_Btn", "إختيار صور القائمة", "Choose Menu images", 728, 300, 220,
              &TSys_Config_form::Show_Menu_Images);
  // Sits beside the path field of the page and opens the file dialog for it.
  Make_Button(Component("GEN_PAGE"), "Image_Path_Btn", "...", "...", 416, 332, 36,
              &TSys_Config_form::Image_Path_BtnClick);
  Make_Button(Component("MAIL_PANEL"), "Test_Mail_Btn", "إختبار البريد", "Test Mail", 8, 280, 444,
              &TSys_Config_form::Test_Mail_BtnClick);
  Make_Button(Component("WHATS_PANEL"), "Test_Whats_Btn", "إختبار الواتس", "Test Whats", 8, 280, 444,
              &TSys_Config_form::Test_Whats_BtnClick);
}

// Wraps a member function into the plain callback that Make_Config_Button wants. The lambda
// captures this, so the button must not outlive the form; a null member gives an empty callback.
O_UserBtn* TSys_Config_form::Make_Button(QWidget* parent, const std::string& name, const char* atext,
                                         const char* ltext, int left, int top, int width,
                                         void (TSys_Config_form::*click)(QObject*)) {
  std::function<void(QObject*)> on_click;
  if (click != nullptr) on_click = [this, click](QObject* sender) { (this->*click)(sender); };
  return Make_Config_Button(*this, parent, name, atext, ltext, left, top, width, std::move(on_click));
}

O_UserBtn* TSys_Config_form::Button(const std::string& name) const {
  // The search helper takes a form that isn't const, hence the cast; this method itself changes
  // nothing.
  return Find_Config_Button(*const_cast<TSys_Config_form*>(this), name);
}

// Binds the handlers by text name, one table for all instances. Renaming a method is caught by the
// compiler, but a changed string isn't, and the event would then find no handler.
const O_Form_Handlers& TSys_Config_form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TSys_Config_form;
    O_Form_Handlers t;
    t.Add("Start_Config_Form", &F::Start_Config_Form);
    t.Add("Save_Config", &F::Save_Config);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("ModulesChangeValue", &F::ModulesChangeValue);
    t.Add("Init_ToDay", &F::Init_ToDay);
    t.Add("Valid_Today", &F::Valid_Today);
    t.Add("Valid_Comp", &F::Valid_Comp);
    t.Add("CNSLD_COMP_IDSearch_Query_Filter_Event", &F::CNSLD_COMP_IDSearch_Query_Filter_Event);
    t.Add("Set_Ctrl3d", &F::Set_Ctrl3d);
    t.Add("Check_Mode", &F::Check_Mode);
    t.Add("REP_USER_DEFINED_CHECKChangeValue", &F::REP_USER_DEFINED_CHECKChangeValue);
    t.Add("Grid_User_Defined_CheckChangeValue", &F::Grid_User_Defined_CheckChangeValue);
    t.Add("S_WHATS_PROVIDER_URLInitData", &F::S_WHATS_PROVIDER_URLInitData);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Modules, company and parameters shown

void TSys_Config_form::Show_Company() {
  // F_Comp is null when the chosen module has no company; the controls then keep what they show.
  if (F_Comp == nullptr) return;
  const O_Company& c = *F_Comp;
  Put("LANG_MODE_CONT", std::to_string(static_cast<int>(c.OLanguage().Mode())));
  Put("LANG", Language2Lang_Text(c.OLanguage().Lang()));
  Put_Texts("MAIN_COMP_NAME", c.Comp_name().AText(), c.Comp_name().LText());
  Put_Texts("MAIN_COMP_ADDR", c.Address().AText(), c.Address().LText());
  Put("MAIN_COMP_PHONE", c.Phone());
  // The currency's names are kept in the main data and not in the company, so they are the same
  // whichever module is chosen.
  Put_Texts("CURR_NAME", Main_Data().Curr_AName, Main_Data().Curr_LName);
  Put("NO_SECURE", Logic2Text(c.Not_Password()));
  Put("CNSLD_COMP_ID", c.Consolid_Comp_Id());
  // Remembers the stored id as already checked, so that Valid_Comp doesn't look it up again while
  // the field is unchanged.
  f_cnsld_validated = Trim_Text(c.Consolid_Comp_Id());
  Show_Cnsld_Name(f_cnsld_validated);
  Put("SYS_PREFIX", c.System_Prefix());
  // Dates go through the date setter and not through Put, which handles plain text.
  if (O_Control* close_date = Ctrl("CLOSE_DATE")) close_date->SetAsDate(c.Close_date());
  f_look.From_Defaults(c.Comp_Defaults());
}

// The reverse of Show_Company: it changes only objects in memory, and the rows are written by the
// caller. A field added to one of the two belongs in the other as well.
void TSys_Config_form::Take_Company() {
  if (F_Comp == nullptr) return;
  O_Company& c = *F_Comp;
  c.OLanguage().SetMode(static_cast<T_Language_Mode>(std::atoi(Text("LANG_MODE_CONT").c_str())));
  c.OLanguage().SetLang(Lang_Number2Language(std::atoi(Text("LANG").c_str())));
  c.SetConsolid_Comp_Id(Text("CNSLD_COMP_ID"));
  c.SetSystem_Prefix(Text("SYS_PREFIX"));
  if (O_Control* close_date = Ctrl("CLOSE_DATE")) c.SetComp_Close_date(close_date->GetAsDate());
  // Takes both languages of a control. A control that isn't on the screen leaves the target text
  // as it was.
  const auto take_text = [this](const char* name, O_Text& text) {
    if (O_Control* control = Ctrl(name)) {
      // Brings what was typed into the control's buffers first; without it the two values read
      // next could be the ones from before the edit.
      control->Screen2Buffer();
      text.Assign(Trim_Text(control->GetAValue()->AsText()), Trim_Text(control->GetLValue()->AsText()));
    }
  };
  take_text("MAIN_COMP_NAME", c.Comp_name());
  take_text("MAIN_COMP_ADDR", c.Address());
  c.SetPhone(Text("MAIN_COMP_PHONE"));
  // The main data keeps two separate strings, so the texts pass through a temporary pair.
  O_Text currency;
  take_text("CURR_NAME", currency);
  Main_Data().Curr_AName = currency.AText();
  Main_Data().Curr_LName = currency.LText();
  c.SetNot_Password(Checked(Text("NO_SECURE")) ? kLogicTrue : kLogicFalse);
  f_look.To_Defaults(c.Comp_Defaults());
}

void TSys_Config_form::Show_Sys_Params() {
  // The values come from the session's set in memory, not from the database.
  const o_main_sys_params& params = Get_Session_Main_Params(Getsession_id());
  for (const Sys_Param& param : kSys_Params) {
    // A switch that was stored empty or with another text shows as "0"; numbers and the path are
    // shown as stored.
    const std::string value = params.get_param_text(param.id);
    Put(param.control, param.logic ? (Checked(value) ? "1" : "0") : value);
  }
  // Read after the loop, from the filled control, so that Save_Config compares two texts
  // normalised in the same way.
  f_tabs_at_start = Checked(Text("_ASSIGN_FORM2TAB")) ? "1" : "0";
  // The focus colour is a system parameter and not part of the company's defaults, so it is set
  // here, with 0 when nothing is stored.
  f_look.Set_Color("EDIT_FOCUS_COLOR", static_cast<T_Color>(params.assign_asint("S_FOCUS_COLOR", 0)));
}

// ---------------------------------------------------------------------------
// Start, module change, save

void TSys_Config_form::Start_Config_Form(QObject*) {
  // The order below matters: the company must be shown before the look's switches are applied, and
  // the style list must be filled before the stored style can be selected in it.
  const std::string session = Getsession_id();
  // 1. The internal mail, when it was suspended, back as it was.
  Resume_Bareed();
  // 2 and 3. The modules; the first chosen shows its company.
  Fill_Config_Modules(*this);
  // Called directly, so that the first module's company is loaded without waiting for a change by
  // the user.
  ModulesChangeValue(Combo("MODULES"));
  f_look.Apply_User_Defined_Switches();
  // 4. The session's switches.
  Show_Sys_Params();
  // 5. The styles and the one stored for all users.
  Fill_Config_Styles(*this);
  // Read for all users, under the id that Store_Style writes.
  const std::string style = Trim_Text(Get_Param_Text(session, kAll, "_SYS_STYLE"));
  // A stored style that isn't in the list, for example one no longer installed, leaves the combo
  // with no selection instead of a wrong one.
  if (!Select_Value("USER_STYLE", style))
    if (O_PreComboBox* combo = Combo("USER_STYLE")) combo->SetSelected_Item(-1);
  // 6. The mail and gateway settings stored for all users.
  Load_Form_Params(this);
}

// Runs at the start and at each change of the module. It loads the company of that module and of
// the session's company id, then shows it; the sender isn't used, as the module is read from the
// screen.
void TSys_Config_form::ModulesChangeValue(O_PreControl*) {
  const std::string module = Chosen_Config_Module(*this);
  const std::string session = Getsession_id();
  F_Comp = Get_Company(session, module, Get_Session_Comp_Id(session));
  if (F_Comp != nullptr) {
    // The company is loaded anew before it is shown, so the controls don't show what an earlier
    // visit left in the object.
    Load_Company(*F_Comp);
    Show_Company();
  }
  // Done even without a company, so the form's owner follows the combo.
  SetOwner_Module_Id(module);
}

// Puts each parameter into the session's set and then stores its row for the session's company and
// all users. The first row refused ends the loop, and its code goes back to Save_Config.
int TSys_Config_form::Save_Sys_Params() {
  const std::string session = Getsession_id();
  const std::string comp = Get_Session_Comp_Id(session);
  o_main_sys_params& params = Get_Session_Main_Params(session);
  for (const Sys_Param& param : kSys_Params) {
    const std::string text = Text(param.control);
    // Three cases: a switch becomes "1" or "0", the image path is kept as typed, and the rest pass
    // Whole_Text. An emptied S_PASSWORD_LEN is thus stored as "0", while an emptied path stays
    // empty.
    const std::string value = param.logic ? (Checked(text) ? "1" : "0")
                              : std::string_view(param.id) == "_IMAGE_PATH" ? text
                                                                            : Whole_Text(text);
    params.add_param_text(param.id, value);
    if (const int rc = Save_Param(session, "00", comp, kAll, param.id, value); rc != 0) return rc;
  }
  // Stored as a decimal number: the colour 0x0000FF becomes "255", which Show_Sys_Params reads
  // back as an integer.
  const std::string focus = std::to_string(f_look.Color("EDIT_FOCUS_COLOR"));
  params.add_param_text("S_FOCUS_COLOR", focus);
  return Save_Param(session, "00", comp, kAll, "S_FOCUS_COLOR", focus);
}

// Runs the save in numbered steps and stops at the first one that fails, leaving its code with
// SetOp_error. The screen isn't closed here; that is the work of O_PFrmProp1After_Commit.
void TSys_Config_form::Save_Config(QObject*) {
  const std::string session = Getsession_id();
  // 1. The company data and defaults from the controls.
  Take_Company();
  // 2. The company rows; every open screen repaints; the title.
  if (F_Comp != nullptr && F_Save_Comp2Disk == kLogicTrue) {
    // The rows come before the repaint and the title, so a refused company leaves the other
    // screens as they are.
    if (const int rc = Save_Company(*F_Comp); rc != 0) {
      SetOp_error(rc);
      return;
    }
    // The other open screens take their fonts and colours from the company's defaults, which
    // Take_Company has just changed.
    Notify_Display_Settings_Changed();
    if (QWidget* main = Application_Main_Form())
      main->setWindowTitle(To_QString(GetLanguage() == ARABIC ? F_Comp->Comp_name().AText()
                                                               : F_Comp->Comp_name().LText()));
  }
  // 3 and 4. The switches into the session and their rows.
  if (const int rc = Save_Sys_Params(); rc != 0) {
    SetOp_error(rc);
    return;
  }
  // 5. The mail and gateway settings for all users.
  if (Save_Form_Params(this) != kLogicTrue) {
    SetOp_error(kErr_Database);
    return;
  }
  // 6. The session reads its parameters again.
  Load_Main_Params(session, Get_Session_Main_Params(session));
  // 7. Screens in sheets take a new start: ask to end the program.
  const std::string tabs = Checked(Text("_ASSIGN_FORM2TAB")) ? "1" : "0";
  // The question comes only when the switch differs from its value at the start: "0" then and "1"
  // now asks, while a switch turned on and off again doesn't. The answer is only noted; closing
  // must wait until the data is committed.
  if (tabs != f_tabs_at_start && Confirm_Error_No(GetLanguage(), kMsg_System_Will_Close) == kLogicTrue) {
    f_close_program = true;
  }
}

// Closes this screen after each commit, and the whole program when Save_Config noted the user's
// consent.
void TSys_Config_form::O_PFrmProp1After_Commit(QObject*) {
  close();
  if (!f_close_program) return;
  // The program ends: the main window closes without its questions.
  Push_Silent(kLogicTrue);
  // The silent state surrounds just this call. Push and pop must stay paired, or later questions
  // would be suppressed too.
  if (QWidget* main = Application_Main_Form()) main->close();
  Pop_Silent();
}

// ---------------------------------------------------------------------------
// Buttons

void TSys_Config_form::Defaults_BtnClick(QObject*) {
  if (F_Comp == nullptr) return;
  // Works on the company in memory, and the look is then shown from it; the rows change only with
  // a later save.
  F_Comp->Comp_Defaults().Init_Defaults();
  f_look.From_Defaults(F_Comp->Comp_Defaults());
}

// Answers whether the style was stored and made active. The caller closes only on true, so the
// user keeps the screen after a failure.
bool TSys_Config_form::Store_Style() {
  const std::string style = Combo_Value("USER_STYLE");
  // Nothing is chosen when the stored style wasn't found at the start; an empty style must not
  // replace the stored one.
  if (style.empty()) return false;
  if (const int rc = Save_Param(Getsession_id(), "00", kAll, kAll, "_SYS_STYLE", style); rc != 0) {
    Execute_Error(rc);
    return false;
  }
  // Only after the row was written, so that the running program and the next start agree on the
  // style.
  Set_Active_Style(style);
  return true;
}

void TSys_Config_form::SAVE_STYLE_BTNClick(QObject*) {
  // The user is warned first because edits on the other controls aren't saved by this button.
  if (Confirm_Message(GetLanguage(), Utf8_To_Cp1256("سيتم إغلاق الشاشة .. هل أنت متأكد؟"),
                      "Form will be closed .. are you sure?") != kLogicTrue)
    return;
  if (Store_Style()) close();
}

// Brings the controls into the company object in memory without writing its rows, stores the
// style, and closes.
void TSys_Config_form::Save_Config2User(QObject*) {
  Store_Style();
  Take_Company();
  close();
}

void TSys_Config_form::Save_BtnClick(QObject*) {
  // The module's catalogue entries and dictionaries in one transaction: a
  // refused row leaves none.
  const std::string session = Getsession_id();
  const std::string module = Chosen_Config_Module(*this);
  // Each step runs only while rc is still 0, so the dictionaries aren't touched after a refused
  // catalogue entry.
  int rc = Start_Session_Trans(session);
  if (rc == 0) rc = Save_Module_Table_Infos(session, module);
  if (rc == 0) rc = Save_Module_Sys_Dicts(session, module);
  // Has to come before the end of the transaction, which learns from the session's error that the
  // work must not be kept.
  if (rc != 0) Set_Session_Error_No(session, rc);
  const int ended = End_Session_Trans(session);
  // The message follows the outcome of the transaction's end and not of the single steps: its code
  // when there is one, else the done message.
  Execute_Error(ended != 0 ? ended : kMsg_Operation_Done);
}

// The qualifier is needed: inside the class the member of the same name hides the free function,
// and the call would not compile. The same goes for the SMS, icon and menu picture buttons below.
void TSys_Config_form::Show_Run_DB_View(QObject*) { vdo::Show_Run_DB_View(Getsession_id(), Chosen_Config_Module(*this)); }

void TSys_Config_form::Show_SMS_Config(QObject*) { vdo::Show_SMS_Config(Getsession_id()); }

void TSys_Config_form::Choose_Icon_Image(QObject*) {
  T_Picture icon;
  // A cancelled choice and an empty picture both leave the present icon alone.
  if (vdo::Choose_Icon_Image(Getsession_id(), GetLanguage(), icon) != 0 || icon.empty() == kLogicTrue) return;
  // The icon is kept in the data path under the module's id and taken from
  // there, as the next start takes it.
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.Graphic())));
  const std::string module = Chosen_Config_Module(*this);
  // Gets the session and module but no picture, so the application's icon has to be set before it.
  if (const int rc = Save_App_Icon(Getsession_id(), module); rc != 0) {
    Execute_Error(rc);
    return;
  }
  Load_App_Icon(Getsession_id(), module);
}

void TSys_Config_form::Show_Menu_Images(QObject*) {
  // Without an active menu the editor opens with an empty grid, as Fill_Images_Grid accepts null.
  vdo::Show_Menu_Images(Getsession_id(), GetLanguage(), Active_Main_Menu());
}

void TSys_Config_form::Image_Path_BtnClick(QObject*) {
  // The dialog starts from the path now in the field, and an empty answer means cancelled. The
  // choice only fills the field; it is stored with the other parameters in Save_Sys_Params.
  const std::string file = File_Dialogs().Open_File_Name(this, GetLanguage(), "", Text("_IMAGE_PATH"));
  if (!file.empty()) Put("_IMAGE_PATH", file);
}

// The test is handed the form itself, so it can work with what stands on the screen and needs no
// data of its own here.
void TSys_Config_form::Test_Mail_BtnClick(QObject*) { Send_Test_Mail(*this); }

void TSys_Config_form::Test_Whats_BtnClick(QObject*) { Send_Test_Whats(*this); }

// ---------------------------------------------------------------------------
// Edit events

void TSys_Config_form::Init_ToDay(O_PreControl* sender) {
  // A sender that is null or of another class gives a null cast and is ignored; the other edit
  // events use the same guard.
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsDate(Today_Gregorian_Text());
}

// Never refuses: the date goes straight into the main data, without waiting for a save, and an
// emptied field keeps the former date.
void TSys_Config_form::Valid_Today(O_PreControl* sender, T_Logic&) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) {
    const std::string date = control->GetAsDate();
    if (!Trim_Text(date).empty()) Main_Data().Today_Date = date;
  }
}

// Shows the names of the company with this id, or clears both when it is empty or not found.
// Show_Company uses it just for the display, Valid_Comp also for its answer.
bool TSys_Config_form::Show_Cnsld_Name(const std::string& id) {
  O_Flds row;
  // An empty id skips the query; 0 from the read means that a row was found.
  const bool found = !id.empty() && Get_Table_Rec_By_Values(Getsession_id(), "S_MASTER_COMP_TBL", "COMP_ID", id,
                                                           &row, "") == 0;
  Put_Texts("CNSLD_COMP_NAME", found ? row.Name_AsText("ANAME") : std::string(),
            found ? row.Name_AsText("LNAME") : std::string());
  return found;
}

// Checks the consolidation company in three steps: unchanged since the last accepted id, the same
// as the running company, or unknown. An id that fails isn't remembered, so it is checked again at
// the next try.
void TSys_Config_form::Valid_Comp(O_PreControl*, T_Logic& ok) {
  const std::string id = Text("CNSLD_COMP_ID");
  if (id == f_cnsld_validated) return;
  // Compared without regard to case, so "ab1" is refused while "AB1" is running.
  if (!id.empty() && Upper_Text(id) == Upper_Text(Trim_Text(Get_Session_Comp_Id(Getsession_id())))) {
    ok = Execute_Error(kErr_Consolid_Comp_Is_Running);
    return;
  }
  // Empty clears the name; any other must be one of the installation's
  // companies.
  if (!Show_Cnsld_Name(id) && !id.empty()) {
    ok = Execute_Error(kErr_Company_Not_Exist);
    return;
  }
  // Set only here and in Show_Company, for ids that were accepted or came from the stored company;
  // an empty id counts as accepted.
  f_cnsld_validated = id;
}

void TSys_Config_form::CNSLD_COMP_IDSearch_Query_Filter_Event(O_PreControl* sender, O_Flds& flds) {
  auto* control = dynamic_cast<O_CustomControl*>(sender);
  if (control == nullptr) return;
  // Every company but the running one.
  flds.Add_Text_Fld("CNSLD_RUNNING_COMP", Get_Session_Comp_Id(Getsession_id()));
  // The name after ## is that of the field added above, which supplies the value; the two must be
  // spelled alike.
  control->SetSQL_Where("A.COMP_ID <> ##CNSLD_RUNNING_COMP");
}

void TSys_Config_form::Set_Ctrl3d(O_PreControl*) { f_look.Apply_3D_Switch(); }

void TSys_Config_form::Check_Mode(O_PreControl*, T_Logic& ok) {
  // The shaded box changes only with flat edits.
  if (Checked(Text("EDIT_CTRL_3D"))) ok = kLogicFalse;
}

// The report switch and the grid switch share one routine, which applies both whichever of them
// changed.
void TSys_Config_form::REP_USER_DEFINED_CHECKChangeValue(O_PreControl*) { f_look.Apply_User_Defined_Switches(); }

void TSys_Config_form::Grid_User_Defined_CheckChangeValue(O_PreControl*) { f_look.Apply_User_Defined_Switches(); }

void TSys_Config_form::S_WHATS_PROVIDER_URLInitData(O_PreControl* sender) {
  if (auto* control = dynamic_cast<O_Control*>(sender)) control->SetAsText(Whats_Default_Base_Url());
}

void TSys_Config_form::Look_ItemClick(const std::string& item) { f_look.Click(item); }

// The id the caller passes in isn't read; the answer is "000" every time.
void TSys_Config_form::Comp_MangerGet_Comp_Event(std::string& comp_id) { comp_id = "000"; }

void TSys_Config_form::Caption_Shadow_Changed(QObject*) {
  if (F_Comp == nullptr) return;
  T_Color color = F_Comp->Comp_Defaults().Caption_Attributes().ShadowColor;
  Font_Color_Dialogs().Choose_Color(this, GetLanguage(), color);
}

void TSys_Config_form::Title_Shadow_Color_Changed(QObject*) {
  if (F_Comp == nullptr) return;
  T_Color color = F_Comp->Comp_Defaults().Title_Attributes().ShadowColor;
  Font_Color_Dialogs().Choose_Color(this, GetLanguage(), color);
}

// Registers the screen's layout and its class under one name, which must be the same in both calls
// for the layout to meet the class.
void Register_Sys_Config_Form_Screen() {
  Register_Screen_Definition("TSys_Config_form", "sys_config_form.json", embedded::shell_sys_config_form_json);
  Register_Screen_Class<TSys_Config_form>("TSys_Config_form");
}

}  // namespace vdo
