// The small configuration screens (see config_screens.h).
#include "shell/config/config_screens.h"

#include <QEvent>
#include <QFrame>
#include <QVBoxLayout>
#include <filesystem>
#include <string_view>
#include <vector>

#include "controls/panels/buttons.h"
#include "controls/panels/labels.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "data/db_info.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/rec_in_use.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"
#include "session/companies.h"
#include "session/session_db.h"
#include "session/sys_params.h"
#include "session/version.h"
#include "shell/config/image_choice_form.h"
#include "shell/config/menu_images_form.h"
#include "shell/config/sms_config_form.h"
#include "shell/startup/program_start.h"

namespace vdo {

namespace embedded {
// Builds the running-database view, the about box and the saved-reports search, and registers them
// with the image and SMS forms. Each class adds its controls in `Create`, after or around the base
// class's own step; the database view gets its contents later, in its start handler. A definition
// and a form class are registered under one name, and `Show_Run_DB_View` creates its form by that
// name, so registration has to come first.
extern const std::string_view shell_view_run_db_form_json;
extern const std::string_view shell_about_form_json;
extern const std::string_view shell_search_printed_reports_json;
extern const std::string_view shell_o_sms_config_form_json;
extern const std::string_view shell_to_choose_image_form_json;
extern const std::string_view shell_o_menu_images_form_json;
}  // namespace embedded

// =============================================================================================
// The running database

void TView_Run_DB_Form::Create(QWidget* owner) {
  O_Form::Create(owner);
  const T_Control_Mode D = CONTROL_IS_DISPLAYED;
  auto* grid = new O_Grid(this);
  grid->SetName("DB_GRID");
  grid->SetAppend(kLogicFalse);
  // The captions are the same in both languages.
  Add_Editor_Columns(grid, {
      {"MODULE_ID_COL", IS_TEXT_EDIT, "", nullptr, "Module", "Module", false, D, 60},
      {"COMP_ID_COL", IS_TEXT_EDIT, "", nullptr, "Comp ID", "Comp ID", false, D, 70},
      {"SERVER_NAME_COL", IS_TEXT_EDIT, "", nullptr, "Server Name", "Server Name", false, D, 150},
      {"DB_NAME_COL", IS_TEXT_EDIT, "", nullptr, "Database Name", "Database Name", false, D, 230},
      {"DRIVER_NAME_COL", IS_TEXT_EDIT, "", nullptr, "Driver Name", "Driver Name", false, D, 90},
      {"USER_NAME_COL", IS_TEXT_EDIT, "", nullptr, "User Name", "User Name", false, D, 110},
  });
  // One value each, shown in either language; "00" and "000" are ids here,
  // not empty codes.
  for (int i = 0; i < grid->columncount(); ++i) {
    grid->get_column(i)->SetSingle_Value(kLogicTrue);
    grid->get_column(i)->SetClear_Empty_Cell(kLogicFalse);
  }
  Place_Editor_Grid(*this, grid, 12, 96, 736, 262);
  // The form is the grid's parent; this pointer is kept so that the start handler can fill the
  // grid without looking it up.
  f_grid = grid;
  auto* clear = new O_UserBtn(this);
  clear->SetName("Concurency_btn");
  clear->SetBtn_Id("Concurency_btn");
  clear->Caption().Assign(Utf8_To_Cp1256("مسح بيانات التزامن"), "Delete Concurrency Data");
  clear->setGeometry(12, 370, 220, 28);
  clear->SetFlat(false);
  clear->SetOnClick([this](QObject*) { Concurency_btnClick(); });
  // The labels get no text here. The start handler looks them up by these two names, so a rename
  // has to be made in both places.
  for (const auto& [name, top] : {std::pair<const char*, int>{"Label1", 40}, {"Label2", 64}}) {
    auto* label = new O_Label(this);
    label->SetName(name);
    label->SetBounds(12, top, 736, 20);
  }
}

const O_Form_Handlers& TView_Run_DB_Form::Form_Handlers() const {
  // Built on the first call and shared by all instances, which works because it holds member
  // pointers and no object.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TView_Run_DB_Form::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

namespace {

void set_label(QWidget& form, const char* name, const std::string& text) {
  // A name without a label is passed over silently. The text is stored as both captions, so it
  // reads the same in either language.
  if (auto* label = form.findChild<O_Label*>(name)) {
    label->Caption().Assign(text, text);
    label->Set_Caption_Text();
  }
}

void put_connection(O_Grid& grid, int row, const O_DB_Info* db) {
  // A null connection leaves the four cells as they are; the row still shows its module and
  // company ids.
  if (db == nullptr) return;
  grid.Set_astext("SERVER_NAME_COL", row, db->Server_Name());
  grid.Set_astext("DB_NAME_COL", row, db->SQL_DB_Name());
  grid.Set_astext("DRIVER_NAME_COL", row, db->Native_Driver_Name());
  grid.Set_astext("USER_NAME_COL", row, db->User_Name());
}

}  // namespace

void TView_Run_DB_Form::O_IFFrmProp1StartForm(QObject*) {
  const std::string session = Getsession_id();
  O_DB_Info* sys = Get_Session_Sys_DB_Info(session);
  std::string engine = "DB Engine is ";
  if (sys != nullptr) {
    // The first kind that matches wins. With no system connection, or one of another kind, the
    // label ends after "is".
    if (sys->is_ado()) engine += " ADO";
    else if (sys->is_bde()) engine += " BDE";
    else if (sys->is_fdac()) engine += " FDAC";
    else if (sys->is_sqlite()) engine += " SQLite";
  }
  set_label(*this, "Label1", engine);
  // Only the last part of the executable's path is shown, so "/opt/app/prog" appears as "prog".
  set_label(*this, "Label2",
            "Path : " + Get_Session_Path(session) + "         Exe Name :" +
                std::filesystem::path(Exe_File_Name()).filename().string());
  f_grid->Init_Data();
  int row = 1;
  // A row is added only when the grid has too few, so one already present after `Init_Data` is
  // used and not left blank above the data.
  if (row > f_grid->Row_Count()) f_grid->Add_Empty_Row();
  // The first row is the system connection. It does not come from the company list, so its two ids
  // are written as fixed texts.
  f_grid->Set_astext("MODULE_ID_COL", row, "00");
  f_grid->Set_astext("COMP_ID_COL", row, "000");
  put_connection(*f_grid, row, sys);
  O_Company_List& companies = Company_List();
  for (int i = 0; i < companies.count(); ++i) {
    const O_Company* company = companies.Get_Item(i);
    if (company == nullptr || company->Module_Id().empty() || company->Comp_Id().empty()) continue;
    // Counted only after the skip test, so the rows have no gaps. With three companies, the second
    // lacking a company id, row 1 is the system, row 2 the first company and row 3 the third.
    ++row;
    if (row > f_grid->Row_Count()) f_grid->Add_Empty_Row();
    f_grid->Set_astext("MODULE_ID_COL", row, company->Module_Id());
    f_grid->Set_astext("COMP_ID_COL", row, company->Comp_Id());
    // The connection is looked up by module and company together, and a null answer is handled in
    // `put_connection`.
    put_connection(*f_grid, row, Get_Session_DB_Info(session, company->Module_Id(), company->Comp_Id(), DATA_DB_TYPE));
  }
  f_grid->update();
}

void TView_Run_DB_Form::Concurency_btnClick() {
  // With the registry not in use the click ends here, without a message.
  if (Main_Sys_Params().use_concurency() != kLogicTrue) return;
  if (const int rc = Clear_Concurency_Recs(Getsession_id()); rc != 0) Execute_Error(rc);
}

void Show_Run_DB_View(const std::string& session_id, const std::string& module_id) {
  // `made` owns the form and frees it when this function returns; `form` is only a typed view of
  // the same object. That is why the form has to be shown modally below.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TView_Run_DB_Form", nullptr, session_id);
  auto* form = dynamic_cast<TView_Run_DB_Form*>(made.get());
  // Reached with null when the name yields no form or one of another class; the caller gets no
  // sign of it.
  if (form == nullptr) return;
  // Set before `Start_Form`, so the form has its module by the time it starts.
  form->SetOwner_Module_Id(module_id);
  form->Start_Form(form);
  form->Set_Lang(Get_Second_Language());
  form->Show_Form(kLogicFalse, kLogicTrue);
}

// =============================================================================================
// About

const T_Supplier_Texts& Supplier_Texts() {
  // Filled on the first call and kept until the program ends, so the returned reference stays
  // valid. Both pairs hold the program's title, so the two labels of the about box read the same.
  static const T_Supplier_Texts texts = [] {
    T_Supplier_Texts t;
    t.rights_a = Program_Title_Arabic();
    t.rights_l = kProgram_Title;
    t.supplier_a = Program_Title_Arabic();
    t.supplier_l = kProgram_Title;
    return t;
  }();
  return texts;
}

void TABOUT_FORM::Create(QWidget* owner) {
  O_Form::Create(owner);
  // Qt hides a visible window when its flags change, so this belongs here, before the form is
  // shown. The window has no title bar, which leaves the button made below as the visible way to
  // close it.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  f_outer = new QFrame(this);
  f_outer->setObjectName("OUTER_PANEL");
  f_outer->setFrameShape(QFrame::Panel);
  f_outer->setFrameShadow(QFrame::Raised);
  f_outer->setGeometry(rect());
  f_inner = new QFrame(f_outer);
  f_inner->setObjectName("INNER_PANEL");
  f_inner->setFrameShape(QFrame::Panel);
  f_inner->setFrameShadow(QFrame::Sunken);
  // Two filters work in a chain: a resize of the form sizes the outer panel, and the outer panel's
  // own resize then places the inner one. Without either of them the frames would keep their old
  // size.
  f_outer->installEventFilter(this);
  installEventFilter(this);
  const T_Supplier_Texts& texts = Supplier_Texts();
  // The labels are children of the inner panel, so the positions count from its corner and move
  // with it.
  const auto label = [&](const char* name, int top, const std::string& atext, const std::string& ltext) {
    auto* made = new O_Label(f_inner);
    made->SetName(name);
    made->Caption().Assign(atext, ltext);
    made->SetBounds(16, top, 420, 24);
    return made;
  };
  f_rights = label("Rights_Label", 24, texts.rights_a, texts.rights_l);
  f_supplier = label("Supplier_Label", 60, texts.supplier_a, texts.supplier_l);
  const std::string version = Get_Version_Text();
  // The version number is appended to both captions, so it does not depend on the language chosen
  // later.
  f_version = label("Ver_Label", 96, Utf8_To_Cp1256("نسخة رقم : ") + version, "Release  : " + version);
  f_close = new O_UserBtn(f_inner);
  f_close->SetName("Close_Btn");
  f_close->SetBtn_Id("Close_Btn");
  f_close->Caption().Assign(Utf8_To_Cp1256("&غلق"), "Cl&ose");
  f_close->setGeometry(16, 200, 100, 28);
  f_close->SetFlat(false);
  f_close->SetOnClick([this](QObject*) { close(); });
  // Places the inner panel at once, without waiting for a resize event.
  place_inner();
}

void TABOUT_FORM::place_inner() {
  if (f_outer == nullptr || f_inner == nullptr) return;
  // Leaves 10 pixels free on every side: an outer panel of 460 by 300 gives 440 by 280. Below 20
  // pixels the size stops at 0 and does not turn negative.
  f_inner->setGeometry(10, 10, std::max(0, f_outer->width() - 20), std::max(0, f_outer->height() - 20));
}

bool TABOUT_FORM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == this && f_outer != nullptr) f_outer->setGeometry(rect());
    if (watched == f_outer) place_inner();
  }
  // The event is passed on and not consumed, so the watched widgets still handle their own resize.
  return O_Form::eventFilter(watched, event);
}

void TABOUT_FORM::Set_Lang(T_Language language) {
  O_Form::Set_Lang(language);
  // The language is read back from the form after the base call, not taken from the argument. The
  // null tests cover a call made before `Create` has built the controls.
  for (O_Label* label : {f_rights, f_supplier, f_version})
    if (label != nullptr) label->SetLanguage(GetLanguage());
  if (f_close != nullptr) f_close->SetLanguage(GetLanguage());
  update();
}

// =============================================================================================
// Saved reports

void TSearch_Printed_Reports::Create(QWidget* owner) {
  // Set ahead of the base `Create`, so the flag is already on while the base class builds the
  // form.
  SetSystem_Form(kLogicTrue);
  O_Query_Search_Form::Create(owner);
  O_Column* id = Add_Search_Column("COL1", IS_EDIT, "رقم التقرير", "Report No.", 100);
  // The column's id and its database field are separate names: COL1 shows REPORT_ID. Code that
  // addresses the column uses the id.
  id->SetFld_Name("REPORT_ID");
  id->SetDict_ID("S_SAVED_REP");
  O_Column* name = Add_Search_Column("REP_NAME", IS_TEXT_EDIT, "إسم التقرير", "Report Name", 260);
  // The name has one field per language, where the other columns have a single field.
  name->SetFld_Name_Arab("REP_ANAME");
  name->SetFld_Name_Latin("REP_LNAME");
  Add_Search_Column("REP_DATE", IS_DATE_EDIT, "Rep. Date", "Rep. Date", 110)->SetFld_Name("REP_DATE");
  Add_Search_Column("COL4", IS_EDIT, "Rep. Time", "Rep. Time", 90)->SetFld_Name("REP_TIME");
  // Names the key by column id, not by field, so it has to match the id given to the first column
  // above.
  Search_grid()->SetRow_Key_Col_Id("COL1");
  // Comes after the last column is added, so that the fit takes in all of them.
  Fit_Search_Grid();
}

int TSearch_Printed_Reports::Activate_Form() {
  // The table has to be in place before the base class activates the search.
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

// =============================================================================================

void Register_Config_Screens() {
  // The first text of each call is the key: it has to equal the name used for the form class
  // further down.
  Register_Screen_Definition("TView_Run_DB_Form", "view_run_db_form.json", embedded::shell_view_run_db_form_json);
  Register_Screen_Definition("TABOUT_FORM", "about_form.json", embedded::shell_about_form_json);
  Register_Screen_Definition("TSearch_Printed_Reports", "search_printed_reports.json",
                             embedded::shell_search_printed_reports_json);
  Register_Screen_Definition("TO_SMS_Config_Form", "o_sms_config_form.json", embedded::shell_o_sms_config_form_json);
  Register_Screen_Definition("To_choose_image_Form", "to_choose_image_form.json",
                             embedded::shell_to_choose_image_form_json);
  Register_Screen_Definition("TO_menu_images_form", "o_menu_images_form.json", embedded::shell_o_menu_images_form_json);
  Register_Form_Class("To_choose_image_Form", fkOther, [] {
    // A system screen: no control attributes, mail panel or screen security.
    auto form = std::make_unique<To_choose_image_Form>();
    form->SetSystem_Form(kLogicTrue);
    form->Setno_ctrl_attr(true);
    form->Setno_bareed(true);
    form->Setno_form_security(true);
    return form;
  });
  Register_Form_Class("TO_menu_images_form", fkOther, [] { return std::make_unique<TO_menu_images_form>(); });
  Register_Form_Class("TO_SMS_Config_Form", fkOther, [] { return std::make_unique<TO_SMS_Config_Form>(); });
  // The factory makes a new form on every call and hands its ownership to the caller.
  Register_Form_Class("TView_Run_DB_Form", fkOther, [] { return std::make_unique<TView_Run_DB_Form>(); });
  Register_Form_Class("TABOUT_FORM", fkOther, [] { return std::make_unique<TABOUT_FORM>(); });
  Register_Form_Class("TSearch_Printed_Reports", fkOther, [] { return std::make_unique<TSearch_Printed_Reports>(); });
}

}  // namespace vdo
