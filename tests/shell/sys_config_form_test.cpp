// The module configuration screen on both engines: the company, the
// session's switches and the look shown at start; the save's company rows,
// switch rows and mail rows read back with plain SQL, and rolled back whole
// when a switch row is refused; the consolidated company's checks; the 3-D
// and user-defined switches and the six grid colours; the -2005 question;
// the style button; the test sends; every page grabbed in both languages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "controls/base/speed_button.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/edit.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/services/file_dialogs.h"
#include "controls/services/font_color_dialogs.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "kit/modal_driver.h"
#include "forms/base/pre_form.h"
#include "platform/loopback_http_server.h"
#include "security_db_fixture.h"
#include "session/basic_session.h"
#include "session/companies.h"
#include "session/defaults.h"
#include "session/stored_params.h"
#include "session/sys_params.h"
#include "shell/config/config_screens.h"
#include "shell/config/image_choice_form.h"
#include "shell/config/sys_config_form.h"
#include "shell/startup/session_menu.h"

namespace vdo {
namespace {

// Colour questions answered from a script; fonts are never asked here.
class Scripted_Colors : public O_Font_Color_Dialogs {
 public:
  // Takes the place of the registered dialogs for as long as the object lives and puts the
  // previous ones back at its end. Nested objects of this kind must therefore end in reverse
  // order, as locals do.
  Scripted_Colors() : previous_(Register_Font_Color_Dialogs(this)) {}
  ~Scripted_Colors() override { Register_Font_Color_Dialogs(previous_); }
  bool Choose_Font(QWidget*, T_Language, std::string&) override { return false; }
  // Hands out the scripted colours from the front, one per question. With none left it returns
  // false and leaves the colour alone, as a cancelled dialog would.
  bool Choose_Color(QWidget*, T_Language, T_Color& color) override {
    if (colors.empty()) return false;
    color = colors.front();
    colors.erase(colors.begin());
    return true;
  }
  std::vector<T_Color> colors;

 private:
  O_Font_Color_Dialogs* previous_;
};

// The open-file question answered with a scripted name.
class Scripted_Files : public O_File_Dialogs {
 public:
  Scripted_Files() : previous_(Register_File_Dialogs(this)) {}
  ~Scripted_Files() override { Register_File_Dialogs(previous_); }
  // Answers whatever is asked with the current name, so the test has to set it before the button
  // that asks is pressed.
  std::string Open_File_Name(QWidget*, T_Language, const std::string&, const std::string&) override { return answer; }
  std::string answer;

 private:
  O_File_Dialogs* previous_;
};

// Tests open the screen on a company that exists both as database rows and as an object in memory.
// They change fields through the form, press its process button and read the rows back with SQL.
class Sys_Config_Form_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Security_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Sys_Config_Form_Screen();
    params_ = sys_table("S_PARAM_TBL", "COMP_NO");
    master_ = sys_table("S_MASTER_COMP_TBL", "COMP_ID");
    module_comp_ = sys_table("S_MODULE_COMP_TBL", "COMP_ID");
    other_ = prefix_ + "O";
    add_module(module_, "Distribution");
    run("INSERT INTO " + master_ +
            " (COMP_ID, ANAME, LNAME, COMP_AADDR, COMP_LADDR, COMP_PHONE, LANG_MODE) VALUES (:C, :A, :L, 'aAddr',"
            " 'Addr 1', '0100', 2)",
        {{"C", prefix_}, {"A", "a" + prefix_}, {"L", "Company " + prefix_}});
    // Exists as a row only, with no object in the company list. It is the known company that the
    // consolidation checks accept.
    run("INSERT INTO " + master_ + " (COMP_ID, ANAME, LNAME) VALUES (:C, :A, :L)",
        {{"C", other_}, {"A", "aOther"}, {"L", "Other company"}});
    run("INSERT INTO " + module_comp_ + " (MODULE_ID, COMP_ID, SYS_PREFIX, LANGUAGE) VALUES (:M, :C, 'P7', 1)",
        {{"M", module_}, {"C", prefix_}});
    // The list takes over the object. The plain pointer stays behind to compare with what the form
    // shows and to find the entry again in TearDown.
    auto company = std::make_unique<O_Company>(id_, prefix_);
    company->SetModule_Id(module_);
    company->Setactive_comp(kLogicTrue);
    company_ = company.get();
    Company_List().Add(std::move(company));
    // The session's switches as the log-in read them.
    saved_params_ = Get_Session_Main_Params(id_).Text();
    Get_Session_Main_Params(id_).add_param_text("S_PASSWORD_LEN", "6");
    Get_Session_Main_Params(id_).add_param_text("_ASSIGN_FORM2TAB", "0");
    // Colours are kept as decimal text, so the screen has to turn "4660" into the number 4660 for
    // its focus colour.
    Get_Session_Main_Params(id_).add_param_text("S_FOCUS_COLOR", "4660");
  }
  void TearDown() override {
    // The forms go first, since an open one still points to the company that is removed next.
    forms_.clear();
    // Runs from the end so that a removal does not shift entries not yet looked at. Entries are
    // compared by address, which leaves other tests' companies alone.
    for (int i = Company_List().count() - 1; i >= 0; --i)
      if (Company_List().Get_Item(i) == company_) Company_List().Remove(company_);
    Get_Session_Main_Params(id_).set_Text(saved_params_);
    Security_Db_Test::TearDown();
  }

  void add_module(const std::string& id, const std::string& name) {
    auto module = std::make_unique<O_Module>(id_, id);
    module->Module_Name().Assign("a" + name, name);
    Modules_List().Add(std::move(module));
    Register_Module_Id(id);
  }
  // The fixture keeps each opened form until TearDown. The reference stays valid while further
  // screens are opened, because the list holds pointers and its growth does not move the forms.
  TSys_Config_form& screen(T_Language language = LATIN) {
    TSys_Config_form& form = open<TSys_Config_form>("TSys_Config_form", language);
    return form;
  }
  // A row for all users of the company: the switches under module "00",
  // the mail settings under the screen's module.
  std::string param(const std::string& id, const std::string& module = "00") {
    // Upper-cases both sides, so an id is found in whatever case it was stored, on either engine.
    return value("SELECT PARAM_VAL FROM " + params_ +
                     " WHERE MODULE_ID = :M AND COMP_NO = :C AND USER_NO = 'NO' AND UPPER(PARAM_ID) = UPPER(:P)",
                 {{"M", module}, {"C", prefix_}, {"P", id}});
  }
  std::string master(const std::string& column) {
    return value("SELECT " + column + " FROM " + master_ + " WHERE COMP_ID = :C", {{"C", prefix_}});
  }
  std::string module_comp(const std::string& column) {
    return value("SELECT " + column + " FROM " + module_comp_ + " WHERE MODULE_ID = :M AND COMP_ID = :C",
                 {{"M", module_}, {"C", prefix_}});
  }
  bool box_says(const std::string& text) const {
    for (const Message_Recorder::Box& box : messages_.boxes)
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Calls the validator directly, after putting the text, as leaving the field would. The flag
  // starts as true, so a validator that does not object accepts the value.
  static T_Logic validate_comp(TSys_Config_form& form, const std::string& id) {
    form.Put("CNSLD_COMP_ID", id);
    T_Logic ok = kLogicTrue;
    form.Valid_Comp(form.Ctrl("CNSLD_COMP_ID"), ok);
    return ok;
  }

  std::string params_, master_, module_comp_, other_, saved_params_;
  O_Company* company_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, Sys_Config_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Sys_Config_Form_Test, TheStartShowsTheCompanyTheSwitchesAndOneModuleLocked) {
  TSys_Config_form& form = screen();
  O_PreComboBox* modules = form.Combo("MODULES");
  ASSERT_EQ(modules->Items_Count(), 1);
  EXPECT_EQ(form.Combo_Value("MODULES"), module_);
  EXPECT_NE(modules->GetCtrl_Mode(), CONTROL_IS_EDITED) << "one module: the chooser is locked";
  // Compares addresses: the form works on the company object in the list, not on one of its own
  // read from the table.
  ASSERT_EQ(form.Comp(), company_);
  EXPECT_EQ(form.Text("MAIN_COMP_NAME"), "Company " + prefix_);
  EXPECT_EQ(form.Text("MAIN_COMP_ADDR"), "Addr 1");
  EXPECT_EQ(form.Text("MAIN_COMP_PHONE"), "0100");
  EXPECT_EQ(form.Text("SYS_PREFIX"), "P7");
  EXPECT_EQ(form.Text("S_PASSWORD_LEN"), "6");
  EXPECT_EQ(form.Text("_ASSIGN_FORM2TAB"), "0");
  // The parameter S_FOCUS_COLOR and the label EDIT_FOCUS_COLOR are the same setting under two
  // names.
  EXPECT_EQ(form.Look_Color("EDIT_FOCUS_COLOR"), 4660);
  EXPECT_EQ(form.GetOwner_Module_Id(), module_);
}

// Each value differs from what the screen showed at the start or has a column of its own, so a
// field stored under its neighbour's id would be noticed.
TEST_P(Sys_Config_Form_Test, TheSaveWritesTheCompanyRowsTheSwitchesAndTheMailRows) {
  // Has to exist before the colour label is clicked, because the click asks whichever dialogs are
  // registered at that moment.
  Scripted_Colors dialogs;
  TSys_Config_form& form = screen();
  form.Put("MAIN_COMP_PHONE", "0222");
  form.Put("SYS_PREFIX", "Q9");
  dialogs.colors = {255};
  form.Look_ItemClick("EDIT_FOCUS_COLOR");
  // Every switch and number of the page, each to a value of its own.
  const std::map<std::string, std::string> switches = {
      {"_FORM_TRANS_LOG", "1"},  {"_USE_OUTLOOK_MAIL", "1"}, {"S_USE_BAREED", "1"},      {"SYS_BAREED_INTERVAL", "7"},
      {"SYS_BAREED_LOAD_DAYS", "30"}, {"S_USE_CONCURENCY", "1"}, {"S_USE_CONSOLID_COMP", "0"},
      {"_OLD_DATE_PREFIX", "1"}, {"_SHOW_MENU_BUTTONS", "1"}, {"_IMAGE2FILE", "1"},      {"_IMAGE_PATH", "/img/x"},
      {"_ADD_SITE_FLD", "1"},    {"S_PASSWORD_LEN", "8"},     {"S_PASSWORD_DAYS", "90"}, {"S_PASSWORD_COMPOUND", "1"},
      {"S_OLD_PASSWORD_TIMES", "3"}};
  // The same map fills the form here and checks the rows after the save, so a new switch needs
  // only one entry in it.
  for (const auto& [name, text] : switches) form.Put(name, text);
  // The logo sizes stay out of the map because their field names and their stored ids differ.
  form.Put("_COMP_LOGO_WIDTH", "120");
  form.Put("_COMP_LOGO_HEIGHT", "40");
  form.Put("S_SMTP_SERVER_NAME", "smtp." + prefix_);
  form.Put("S_WHATS_USER_ID", "inst4");
  // Opening the form may have left boxes behind; from here on any box belongs to the save.
  messages_.clear();
  process(form);
  // The streamed text is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(messages_.boxes.empty()) << messages_.boxes.front().text;

  EXPECT_EQ(master("COMP_PHONE"), "0222");
  EXPECT_EQ(master("LNAME"), "Company " + prefix_);
  EXPECT_EQ(module_comp("SYS_PREFIX"), "Q9");
  for (const auto& [name, text] : switches) EXPECT_EQ(param(name), text) << name;
  // This switch was not touched and is still written, with the value the screen showed.
  EXPECT_EQ(param("_ASSIGN_FORM2TAB"), "0");
  EXPECT_EQ(param("S_FOCUS_COLOR"), "255");
  EXPECT_EQ(param("S_comp_logo_width"), "120") << "stored under the id the session reads";
  EXPECT_EQ(param("S_comp_logo_HEIGHT"), "40");
  // Mail and message settings are stored under the screen's own module, unlike the switches, which
  // go under "00".
  EXPECT_EQ(param("S_SMTP_SERVER_NAME", module_), "smtp." + prefix_);
  EXPECT_EQ(param("S_WHATS_USER_ID", module_), "inst4");
  EXPECT_EQ(param("S_SMTP_TEST_MAIL", module_), "<none>") << "the test address is not stored";
  // The session took them.
  EXPECT_EQ(Get_Session_Main_Params(id_).get_param_text("S_PASSWORD_LEN"), "8");
  EXPECT_EQ(Get_Session_Main_Params(id_).comp_logo_width(), 120);
}

// The first save finds out which statement is the last write, the second has exactly that one
// refused, and the third leaves the company rows out.
TEST_P(Sys_Config_Form_Test, ARefusedSwitchRowLeavesTheCompanyAndNoSaveToDiskWritesNoCompany) {
  // A first save, its statements counted: the last write is a parameter row.
  int writes = 0;
  {
    TSys_Config_form& form = screen();
    form.Put("MAIN_COMP_PHONE", "0333");
    form.Put("S_PASSWORD_LEN", "4");
    // The number lies far beyond the statements of one save, so this plan refuses nothing.
    Db_Fault_Plan counter(Db_Fault_Point::prepare, 1000000);
    Db_Statement_Trace trace;
    process(form);
    // Ends as the number, counted from 1, of the last statement that writes: an INSERT at index 11
    // gives 12. Selects after it do not move it.
    for (std::size_t i = 0; i < trace.statements().size(); ++i) {
      const std::string sql = Upper_Text(trace.statements()[i]);
      if (sql.find("UPDATE") != std::string::npos || sql.find("INSERT") != std::string::npos)
        writes = static_cast<int>(i) + 1;
    }
  }
  // Without a write there would be nothing to refuse below, and the two checks after this one make
  // sure the first save really arrived.
  ASSERT_GT(writes, 0);
  ASSERT_EQ(master("COMP_PHONE"), "0333");
  ASSERT_EQ(param("S_PASSWORD_LEN"), "4");
  {
    // Changes the same two fields as the first save, so that it prepares the same statements in
    // the same order and the counted number still means the last write.
    TSys_Config_form& form = screen();
    form.Put("MAIN_COMP_PHONE", "0444");
    form.Put("S_PASSWORD_LEN", "9");
    messages_.clear();
    // Lives only inside this block, so the queries that read the rows back run without the fault.
    Db_Fault_Plan refuse(Db_Fault_Point::prepare, writes);
    process(form);
    // If the fault had not struck, the old values below would say nothing about a rollback.
    EXPECT_TRUE(refuse.hit());
  }
  // By the time the last write is refused, the earlier ones have already run. The old phone number
  // is still there only because they share one transaction.
  EXPECT_EQ(master("COMP_PHONE"), "0333") << "the company rows rolled back with the switches";
  EXPECT_EQ(param("S_PASSWORD_LEN"), "4");

  TSys_Config_form& form = screen();
  // Turns off the company rows alone; the switches are stored as before.
  form.SetSave_Comp2Disk(kLogicFalse);
  form.Put("MAIN_COMP_PHONE", "0555");
  form.Put("S_PASSWORD_LEN", "5");
  process(form);
  EXPECT_EQ(master("COMP_PHONE"), "0333") << "no company row written";
  EXPECT_EQ(param("S_PASSWORD_LEN"), "5");
}

// The steps share one form and depend on their order, since the validator remembers the last id it
// accepted.
TEST_P(Sys_Config_Form_Test, TheConsolidatedCompanyIsAnotherKnownOne) {
  TSys_Config_form& form = screen();
  messages_.clear();
  // The running company cannot consolidate itself, and that has a message of its own, apart from
  // the one for an unknown id.
  EXPECT_EQ(validate_comp(form, prefix_), kLogicFalse);
  EXPECT_TRUE(shown(kErr_Consolid_Comp_Is_Running));
  messages_.clear();
  EXPECT_EQ(validate_comp(form, prefix_ + "NONE"), kLogicFalse);
  EXPECT_TRUE(shown(kErr_Company_Not_Exist));
  EXPECT_EQ(validate_comp(form, other_), kLogicTrue);
  EXPECT_EQ(form.Text("CNSLD_COMP_NAME"), "Other company");
  messages_.clear();
  // The messages were cleared just before, so an empty recorder shows that the repeated id passed
  // without a box.
  EXPECT_EQ(validate_comp(form, other_), kLogicTrue) << "unchanged: not validated again";
  EXPECT_TRUE(messages_.boxes.empty());
  // An empty id is valid and means no consolidated company, so the name shown earlier must be
  // cleared with it.
  EXPECT_EQ(validate_comp(form, ""), kLogicTrue);
  EXPECT_EQ(form.Text("CNSLD_COMP_NAME"), "");
  // The search offers every company but the running one.
  O_Flds filter;
  // The event only hands the running company's id to the search as a parameter of its query.
  form.CNSLD_COMP_IDSearch_Query_Filter_Event(form.Ctrl("CNSLD_COMP_ID"), filter);
  EXPECT_EQ(filter.Name_AsText("CNSLD_RUNNING_COMP"), prefix_);
}

TEST_P(Sys_Config_Form_Test, TheSwitchesLockTheirItemsAndTheGridColoursKeepTheirPairing) {
  TSys_Config_form& form = screen();
  // "Defaults Config." shows the framework's look.
  form.Defaults_BtnClick(nullptr);
  // Built on its own as the yardstick, so the expected colours follow the framework when its
  // defaults change.
  O_Defaults framework;
  framework.Init_Defaults();
  EXPECT_EQ(form.Look_Color("EDIT_COLOR_CTRL"), framework.Edit_Color());
  EXPECT_EQ(form.Look_Color("Grid_Cell_Color"), framework.Grid_Cell_Color());
  struct Pair {
    const char* label;
    T_Color shown;
  };
  // Six colours through their labels, each stored in the field it pairs with.
  Scripted_Colors dialogs;
  // Six different numbers, so a colour that lands in the wrong field cannot be taken for the right
  // one.
  const Pair pairs[] = {{"Grid_Cell_Color", 11},  {"Grid_Second_Cell_Color", 12}, {"Grid_Inactive_Color", 13},
                        {"Grid_Mark_Color", 14},  {"Grid_Hilight_Color", 15},     {"Grid_Hilight_Mark_Color", 16}};
  form.Put("GRID_USER_DEFINED_CHECK", "1");
  // Put changes the value only. The handler is called by hand to do what a user's change of the
  // box sets off.
  form.Grid_User_Defined_CheckChangeValue(form.Ctrl("GRID_USER_DEFINED_CHECK"));
  for (const Pair& pair : pairs) {
    dialogs.colors = {pair.shown};
    form.Look_ItemClick(pair.label);
    EXPECT_EQ(form.Look_Color(pair.label), pair.shown) << pair.label;
  }
  form.SetSave_Comp2Disk(kLogicFalse);
  process(form);
  // Read from the company object in memory, which the save fills even when nothing of the company
  // goes to disk.
  const O_Defaults& saved = company_->Comp_Defaults();
  EXPECT_EQ(saved.Grid_Cell_Color(), 11);
  EXPECT_EQ(saved.Grid_Second_Color(), 12);
  EXPECT_EQ(saved.Grid_Inactive_Color(), 13);
  // The last three labels and fields do not pair by name: 14 from Grid_Mark_Color goes to the
  // highlight colour, 15 from Grid_Hilight_Color to the marked highlight and 16 from
  // Grid_Hilight_Mark_Color to the mark. Code that joins them by name would swap the colours.
  EXPECT_EQ(saved.Grid_Hilight_Color(), 14) << "the marking label";
  EXPECT_EQ(saved.Grid_Mark_Hilight_Color(), 15) << "the highlight label";
  EXPECT_EQ(saved.Grid_Mark_Color(), 16) << "the marked highlight label";

  // The report fonts follow their box; 3-D edits lock the shaded box.
  form.Put("REP_USER_DEFINED_CHECK", "0");
  form.REP_USER_DEFINED_CHECKChangeValue(form.Ctrl("REP_USER_DEFINED_CHECK"));
  EXPECT_FALSE(form.Button("R_CAPTION_FONT_BTN")->Enabled());
  form.Put("REP_USER_DEFINED_CHECK", "1");
  form.REP_USER_DEFINED_CHECKChangeValue(form.Ctrl("REP_USER_DEFINED_CHECK"));
  EXPECT_TRUE(form.Button("R_CAPTION_FONT_BTN")->Enabled());
  // 3-D is switched off first, so that the shaded box can be ticked and the next change has
  // something to take back.
  form.Put("EDIT_CTRL_3D", "0");
  form.Set_Ctrl3d(form.Ctrl("EDIT_CTRL_3D"));
  form.Put("EDIT_CTRL_SHADED", "1");
  form.Put("EDIT_CTRL_3D", "1");
  form.Set_Ctrl3d(form.Ctrl("EDIT_CTRL_3D"));
  // Turning 3-D on both clears the shaded box and locks it; turning it off again unlocks it.
  EXPECT_EQ(form.Text("EDIT_CTRL_SHADED"), "0");
  EXPECT_EQ(form.Ctrl("EDIT_CTRL_SHADED")->GetCtrl_Mode(), CONTROL_IS_DISPLAYED);
  // The mode check is the second barrier: it refuses the shaded box as long as 3-D is on.
  T_Logic ok = kLogicTrue;
  form.Check_Mode(form.Ctrl("EDIT_CTRL_SHADED"), ok);
  EXPECT_EQ(ok, kLogicFalse);
  form.Put("EDIT_CTRL_3D", "0");
  form.Set_Ctrl3d(form.Ctrl("EDIT_CTRL_3D"));
  EXPECT_EQ(form.Ctrl("EDIT_CTRL_SHADED")->GetCtrl_Mode(), CONTROL_IS_EDITED);
}

TEST_P(Sys_Config_Form_Test, ChangingTheSheetsSwitchAsksToEndTheProgram) {
  // Stands in for the program's main window, which is what a confirmed question closes.
  Host_Screen main;
  main.Setsession_id(id_);
  main.Create(nullptr);
  main.show();
  Set_Application_Main_Form(&main);
  // Declined comes first and moves the switch from 0 to 1, then confirmed moves it from 1 to 0.
  // Each round thus starts from the value the one before left and is a real change.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirmed" : "declined");
    main.show();
    TSys_Config_form& form = screen();
    form.Put("_ASSIGN_FORM2TAB", confirm ? "0" : "1");
    messages_.clear();
    // The answer has to be waiting before the save, because the question is asked while the calls
    // below run.
    messages_.answer(confirm ? kLogicTrue : kLogicFalse);
    process(form);
    form.O_PFrmProp1After_Commit(&form);
    EXPECT_TRUE(shown(kMsg_System_Will_Close));
    EXPECT_EQ(param("_ASSIGN_FORM2TAB"), confirm ? "0" : "1") << "stored either way";
    // Closing a widget hides it, so visibility tells whether the window was closed.
    EXPECT_EQ(main.isVisible(), !confirm) << "confirmed, the main window closes";
    // The switch back where it started for the next round.
    Get_Session_Main_Params(id_).add_param_text("_ASSIGN_FORM2TAB", confirm ? "0" : "1");
  }
  // Anything else asks nothing.
  TSys_Config_form& form = screen();
  form.Put("MAIN_COMP_PHONE", "0999");
  messages_.clear();
  process(form);
  EXPECT_FALSE(shown(kMsg_System_Will_Close));
  // The main form is a local; the global pointer is cleared before it is destroyed.
  Set_Application_Main_Form(nullptr);
}

TEST_P(Sys_Config_Form_Test, TheStyleButtonStoresOnlyWhenConfirmed) {
  TSys_Config_form& form = screen();
  O_PreComboBox* styles = form.Combo("USER_STYLE");
  // The choices come from style files, which a machine may not have. Without any there is nothing
  // to select.
  if (styles->Items_Count() == 0) GTEST_SKIP() << "no style files here";
  styles->SetSelected_Item(0);
  const std::string style = form.Combo_Value("USER_STYLE");
  messages_.answer(kLogicFalse);
  form.Button("SAVE_STYLE_BTN")->Click_Button();
  // The style is stored for no particular company (COMP_NO 'NO'), so the value has to be part of
  // the search.
  EXPECT_EQ(value("SELECT COUNT(*) FROM " + params_ + " WHERE COMP_NO = 'NO' AND PARAM_ID = '_SYS_STYLE' AND"
                  " PARAM_VAL = :V", {{"V", style}}), "0");
  messages_.answer(kLogicTrue);
  form.Button("SAVE_STYLE_BTN")->Click_Button();
  EXPECT_EQ(Get_Param_Text(id_, "NO", "_SYS_STYLE"), style);
  // The row belongs to no company and does not carry the test's prefix, so the test takes it away
  // itself to keep it from later ones.
  run("DELETE FROM " + params_ + " WHERE COMP_NO = 'NO' AND PARAM_ID = '_SYS_STYLE'", {});
}

TEST_P(Sys_Config_Form_Test, TheTestSendsAnswerWithTheirMessages) {
  testing_http::Loopback_Http_Server gateway;
  TSys_Config_form& form = screen();
  // Clears the recorder before each press, so every check sees the boxes of its own button only.
  const auto press = [&](const char* button) {
    messages_.clear();
    form.Button(button)->Click_Button();
  };
  press("Test_Whats_Btn");
  // Exactly one box: the missing number ends the attempt, with no second message about a failed
  // send.
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(box_says("Empty Test Number"));
  press("Test_Mail_Btn");
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(box_says("Empty test Mail Name"));
  form.Put("S_WHATS_PROVIDER_URL", gateway.base());
  form.Put("S_WHATS_USER_ID", "inst1");
  form.Put("S_WHATS_TOKEN", "tok");
  form.Put("S_WHATS_TEST", "+20 100");
  // The answer the gateway gives for a message it accepted. It runs on this machine, so nothing
  // leaves it.
  gateway.set_answer([](const testing_http::Request&) { return testing_http::Answer(200, R"({"id":1,"sent":true})"); });
  press("Test_Whats_Btn");
  EXPECT_TRUE(shown(kMsg_Operation_Done));
  // One request in all, which also shows that the first press, without a number, never reached the
  // gateway.
  EXPECT_EQ(gateway.requests().size(), 1u);
  form.Put("S_SMTP_TEST_MAIL", "t@x.y");
  press("Test_Mail_Btn");
  EXPECT_TRUE(shown(kMsg_Operation_Not_Done)) << "no mail server here";
  // The fields were filled on the screen and used for the send, but only the save writes them.
  EXPECT_EQ(param("S_WHATS_USER_ID", module_), "<none>") << "a test send stores nothing";
}

TEST_P(Sys_Config_Form_Test, TheSaveNamesTheMainWindowAfterTheCompany) {
  Host_Screen main;
  main.Setsession_id(id_);
  main.Create(nullptr);
  Set_Application_Main_Form(&main);
  // The title follows the language of the form that saves, not a fixed one. The Arabic name is
  // held in code page 1256 and has to be converted before it is compared.
  for (const T_Language language : {LATIN, ARABIC}) {
    TSys_Config_form& form = screen(language);
    process(form);
    EXPECT_EQ(main.windowTitle().toStdString(),
              language == LATIN ? "Company " + prefix_ : Cp1256_To_Utf8("a" + prefix_));
  }
  Set_Application_Main_Form(nullptr);
}

// Two tables and two dictionaries are registered in memory for the module, and the button copies
// them to the system tables in one transaction.
TEST_P(Sys_Config_Form_Test, SaveInternalDataWritesTheModulesEntriesOrNone) {
  const std::string tables = sys_table("S_SYS_TABLE_TBL", "MODULE_ID");
  const std::string dicts = sys_table("S_SYS_DICT_TBL", "DICT_ID");
  std::vector<O_Table_Info*> entries;
  std::vector<std::shared_ptr<O_Dict>> module_dicts;
  for (const char* base : {"A", "B"}) {
    O_Table_Info* info = Create_Table_Info("T_" + prefix_ + "_" + base);
    info->SetModule_Id(module_);
    info->SetTable_Id(prefix_ + base);
    entries.push_back(info);
    auto dict = std::make_shared<O_Dict>();
    dict->SetId(prefix_ + "D" + base);
    dict->Module_Id = module_;
    dict->Comp_Id = "NO";
    EXPECT_TRUE(Get_Module_Dict_List().Add(dict));
    module_dicts.push_back(dict);
  }
  // All ids made above start with the test's prefix, so the pattern counts this test's rows and no
  // others.
  const auto count = [&](const std::string& table, const std::string& column) {
    return value("SELECT COUNT(*) FROM " + table + " WHERE " + column + " LIKE :P", {{"P", prefix_ + "%"}});
  };
  TSys_Config_form& form = screen();
  {
    // The second row refused: none stays.
    Db_Fault_Plan refuse(Db_Fault_Point::step, 2);
    messages_.clear();
    form.Button("Save_Btn")->Click_Button();
    // Makes sure the refusal took place; otherwise the zero counts would not speak for a rollback.
    EXPECT_TRUE(refuse.hit());
  }
  EXPECT_FALSE(shown(kMsg_Operation_Done));
  EXPECT_EQ(count(tables, "TABLE_ID"), "0");
  EXPECT_EQ(count(dicts, "DICT_ID"), "0");
  messages_.clear();
  // The same button on the same form, now without the fault: the failed attempt must leave nothing
  // that blocks a second one.
  form.Button("Save_Btn")->Click_Button();
  EXPECT_TRUE(shown(kMsg_Operation_Done));
  EXPECT_EQ(count(tables, "TABLE_ID"), "2");
  EXPECT_EQ(count(dicts, "DICT_ID"), "2");
  // Table entries and dictionaries sit in process-wide lists, so they are taken out again, or
  // later tests would find them under this module.
  for (O_Table_Info* info : entries) Free_Table_Info(info);
  for (const std::shared_ptr<O_Dict>& dict : module_dicts) Get_Module_Dict_List().Delete_Dict(dict.get());
}

TEST_P(Sys_Config_Form_Test, TheChosenIconIsKeptInTheDataPathAndLoadedFromIt) {
  Register_Config_Screens();
  // An icon file to pick: 16 x 16 red.
  const std::string picked = Get_Session_Path(id_) + prefix_ + "pick.ico";
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(picked), "ICO"));
  Scripted_Files files;
  Modal_Driver modal;
  // Queued before the button is pressed, because the click does not return until the modal dialog
  // is closed. The step plays the user inside it.
  modal.then([&](QDialog& host) {
    // The chooser may sit inside the host or be the host itself, so both are tried.
    To_choose_image_Form* chooser = host.findChild<To_choose_image_Form*>();
    if (chooser == nullptr) chooser = dynamic_cast<To_choose_image_Form*>(&host);
    ASSERT_NE(chooser, nullptr);
    files.answer = picked;
    auto* name = dynamic_cast<O_PreEDIT*>(chooser->Get_Control("FULL_FILE_NAME"));
    ASSERT_NE(name, nullptr);
    // The edit's own button asks for a file, which the scripted dialogs answer with the picked
    // name; OK then accepts it.
    name->Button()->Click();
    chooser->OK_Button()->Click_Button();
  });
  TSys_Config_form& form = screen();
  const std::string file = App_Icon_File(id_, module_);
  // A file left by an earlier run is removed, so finding one afterwards proves that this click
  // wrote it.
  std::filesystem::remove(file);
  form.Button("Icon_Btn")->Click_Button();
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.availableSizes().isEmpty());
  // The middle of the 16 x 16 picture; red there shows that the window icon holds the picked image
  // and not some default.
  EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
  std::filesystem::remove(file);
  std::filesystem::remove(picked);
}

TEST_P(Sys_Config_Form_Test, EveryPageIsGrabbedInBothLanguages) {
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
  for (T_Language language : {LATIN, ARABIC}) {
    TSys_Config_form& form = screen(language);
    form.show();
    O_PageControl* pages = form.Pages();
    // The number is fixed so that a page added to the screen is noticed here.
    ASSERT_EQ(pages->count(), 4);
    for (int page = 0; page < pages->count(); ++page) {
      pages->setCurrentIndex(page);
      // Pages count from 0 in the control and from 1 in the names: the first one on SQLite becomes
      // TSys_Config_form_sqlite_page1_latin.png. Engine and language are in the name so that no
      // run overwrites another's picture.
      const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/TSys_Config_form_" + engine + "_page" +
                               std::to_string(page + 1) + (language == ARABIC ? "_arabic.png" : "_latin.png");
      EXPECT_TRUE(form.grab().save(QString::fromStdString(file)));
    }
    // The form stays alive until TearDown, so it is hidden before the one in the next language is
    // shown.
    form.hide();
  }
}

}  // namespace
}  // namespace vdo
