// The user configuration screen on both engines: a user's look, language,
// style, switches and mail values loaded; the save's rows read back with
// plain SQL (module row, user row, the switches, the style, the per-user
// mail and gateway rows); the report fonts kept while their flag is off;
// the 3-D switch forcing the shaded flag off; a company without passwords;
// a single module; defaults reset and closed; a refused write rolled back;
// the copy into settings that stores nothing; an open screen taking the
// logged-in user's new look; the two test sends (the gateway's against a
// loopback HTTP server); every page grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <memory>
#include <string>

#include "controls/edits/combo_box.h"
#include "controls/panels/page_control.h"
#include "controls/services/font_color_dialogs.h"
#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "platform/loopback_http_server.h"
#include "security_db_fixture.h"
#include "session/basic_session.h"
#include "session/companies.h"
#include "session/defaults.h"
#include "session/stored_params.h"
#include "session/users.h"
#include "shell/users/config_form.h"

namespace vdo {
namespace {

// Font and colour questions answered from a script: each item's next
// answer, or a cancel.
class Scripted_Dialogs : public O_Font_Color_Dialogs {
 public:
  // Registering returns the dialogs in use before, and the destructor puts them back. The script
  // therefore holds for the scope of the object, and nested ones have to end in reverse order.
  Scripted_Dialogs() : previous_(Register_Font_Color_Dialogs(this)) {}
  ~Scripted_Dialogs() override { Register_Font_Color_Dialogs(previous_); }
  // Takes the first answer and removes it, so a test queues its answers in the order of the
  // questions. With none left the question counts as cancelled and font_text is not touched.
  bool Choose_Font(QWidget*, T_Language, std::string& font_text) override {
    ++asked;
    if (fonts.empty()) return false;
    font_text = fonts.front();
    fonts.erase(fonts.begin());
    return true;
  }
  bool Choose_Color(QWidget*, T_Language, T_Color& color) override {
    ++asked;
    if (colors.empty()) return false;
    color = colors.front();
    colors.erase(colors.begin());
    return true;
  }
  std::vector<std::string> fonts;
  std::vector<T_Color> colors;
  int asked = 0;

 private:
  O_Font_Color_Dialogs* previous_;
};

// Differs from the fonts the tests choose, so a report font that was overwritten by mistake is
// noticed.
constexpr const char* kOld_Report_Font = "Courier,0,9,0000";

class Config_Form_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Security_Db_Test::SetUp();
    // Returns early as well when the base was skipped, for instance without the engine's server,
    // since the inserts below need the connection.
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Config_Form_Screen();
    module_users_ = sys_table("S_MODULE_USER_TBL", "USER_ID");
    params_ = sys_table("S_PARAM_TBL", "USER_NO");
    sys_table("S_PARAM_TBL", "COMP_NO");
    ann_ = prefix_ + "ANN";
    add_module(module_, "Distribution");
    // The raw pointer is taken before the move, because the list owns the company afterwards. One
    // test changes the company through it, and TearDown finds the entry by it.
    auto company = std::make_unique<O_Company>(id_, prefix_);
    company->Setactive_comp(kLogicTrue);
    company_ = company.get();
    Company_List().Add(std::move(company));
    user_row("U", ann_);
    // The user's row of the module: Latin, a font, shaded flat edits, report fonts of its own.
    run("INSERT INTO " + module_users_ +
            " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE, LANG, EDIT_FONT, EDIT_COLOR, EDIT_3D, EDIT_SHADE,"
            " R_USER, R_CAPFNT, R_FOOTFNT) VALUES (:M, :C, 'U', :U, 'N', 1, 'Arial,0,12,1000', 255, '0', '1', '1', :R,"
            " :R)",
        {{"M", module_}, {"C", prefix_}, {"U", ann_}, {"R", kOld_Report_Font}});
  }
  // The screens go before the company.
  void TearDown() override {
    forms_.clear();
    // Walks from the end, so removing an entry does not shift those still to be visited. The
    // pointer is compared, not the id, so another company with the same id would stay.
    for (int i = Company_List().count() - 1; i >= 0; --i)
      if (Company_List().Get_Item(i) == company_) Company_List().Remove(company_);
    // The style is stored under the company "NO" and not under the test's own, so it is emptied by
    // hand here.
    Save_Param(id_, "00", "NO", ann_, "_USER_STYLE", "");
    Security_Db_Test::TearDown();
  }

  // The Arabic name is the Latin one with an "a" before it, so the two can be told apart. The
  // module goes into the list and its id is registered too.
  void add_module(const std::string& id, const std::string& name) {
    auto module = std::make_unique<O_Module>(id_, id);
    module->Module_Name().Assign("a" + name, name);
    Modules_List().Add(std::move(module));
    Register_Module_Id(id);
  }
  TConfig_form& screen(T_Language language = LATIN) {
    TConfig_form& form = open<TConfig_form>("TConfig_form", language);
    form.SetOwner_Module_Id(module_);
    return form;
  }
  // Puts the id into the control and calls the validator directly. The answer comes back through
  // ok, which starts as true, so false is a refusal by the form.
  static T_Logic choose(TConfig_form& form, const std::string& id) {
    form.Put("USER_ID_CTRL", id);
    T_Logic ok = kLogicTrue;
    form.USER_ID_CTRLValidate(form.Ctrl("USER_ID_CTRL"), ok);
    return ok;
  }
  // The column name is joined into the text because SQL cannot bind a name; the values are bound.
  // The four conditions pick the user's row in one module of one company.
  std::string module_col(const std::string& column) {
    return value("SELECT " + column + " FROM " + module_users_ +
                     " WHERE MODULE_ID = :M AND COMP_ID = :C AND OBJ_TYPE = 'U' AND USER_ID = :U",
                 {{"M", module_}, {"C", prefix_}, {"U", ann_}});
  }
  std::string user_col(const std::string& column) {
    return value("SELECT " + column + " FROM " + users_ + " WHERE OBJ_TYPE = 'U' AND USER_ID = :U", {{"U", ann_}});
  }
  std::string param(const std::string& comp, const std::string& id) {
    return value("SELECT PARAM_VAL FROM " + params_ + " WHERE COMP_NO = :C AND USER_NO = :U AND PARAM_ID = :P",
                 {{"C", comp}, {"U", ann_}, {"P", id}});
  }
  // Counts over every company, so a row written under "NO" is noticed as well.
  int params_of_user() {
    return std::atoi(value("SELECT COUNT(*) FROM " + params_ + " WHERE USER_NO = :U", {{"U", ann_}}).c_str());
  }
  bool box_says(const std::string& text) const {
    for (const Message_Recorder::Box& box : messages_.boxes)
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }

  std::string module_users_, params_, ann_;
  O_Company* company_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, Config_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Config_Form_Test, ALoadedUserShowsItsLookStyleSwitchesAndMail) {
  // Stored before the screen is opened, under the company "NO", while the switches below go under
  // the test's company.
  ASSERT_EQ(Save_Param(id_, "00", "NO", ann_, "_USER_STYLE", "Windows"), 0);
  ASSERT_EQ(Save_Param(id_, "00", prefix_, ann_, "_ASSIGN_FORM2TAB", "1"), 0);
  ASSERT_EQ(Save_Param(id_, "00", prefix_, ann_, "_USE_OUTLOOK_MAIL", "1"), 0);
  ASSERT_EQ(Save_Param(id_, "00", prefix_, ann_, "S_SMTP_SERVER_NAME", "smtp.ann"), 0);
  // Here "NO" stands in the user's place and makes a row for all users. The server name exists in
  // both forms and the address in this one alone, so the two checks at the end show both sides of
  // the rule.
  ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", "S_SMTP_MAIL", "all@" + prefix_), 0);
  ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", "S_SMTP_SERVER_NAME", "smtp.all"), 0);
  TConfig_form& form = screen();
  EXPECT_EQ(choose(form, ann_), kLogicTrue);
  ASSERT_NE(form.Module_Security(), nullptr);
  EXPECT_EQ(form.Module_Security()->Module_Id(), module_);
  EXPECT_EQ(form.Combo_Value("MODULES"), module_);
  EXPECT_EQ(form.Text("USER_NAME_CTRL"), "L" + ann_);
  EXPECT_EQ(form.Text("LANG"), "1");
  EXPECT_EQ(form.Look_Font("EDIT_FONT"), "Arial,0,12,1000");
  EXPECT_EQ(form.Look_Color("EDIT_COLOR"), 255);
  EXPECT_EQ(form.Look_Font("R_CAPTION_FONT"), kOld_Report_Font);
  EXPECT_EQ(form.Text("REP_USER_DEFINED_CHECK"), "1");
  // The row inserted in SetUp has R_USER at '1' and says nothing about the grid, hence one button
  // is enabled and the other is not.
  EXPECT_TRUE(form.Button("R_CAPTION_FONT_BTN")->Enabled()) << "the report fonts are the user's";
  EXPECT_FALSE(form.Button("G_HEADER_FONT_BTN")->Enabled()) << "the grid keeps the standard look";
  EXPECT_EQ(form.Combo_Value("USER_STYLE"), "Windows");
  EXPECT_EQ(form.Text("_ASSIGN_FORM2TAB"), "1");
  // The stored parameter is called _USE_OUTLOOK_MAIL and the control S_USE_OUTLOOK_MAIL, so the
  // two names have to be mapped.
  EXPECT_EQ(form.Text("S_USE_OUTLOOK_MAIL"), "1");
  EXPECT_EQ(form.Text("S_SMTP_SERVER_NAME"), "smtp.ann") << "the user's own value";
  EXPECT_EQ(form.Text("S_SMTP_MAIL"), "all@" + prefix_) << "else the all-users value";

  // An unknown id is refused with its message.
  messages_.clear();
  EXPECT_EQ(choose(form, prefix_ + "NOBODY"), kLogicFalse);
  EXPECT_TRUE(shown(kErr_User_Id_Not_Exist));
}

TEST_P(Config_Form_Test, TheSaveWritesTheLookTheSwitchesTheStyleAndTheMessagingRows) {
  Scripted_Dialogs dialogs;
  TConfig_form& form = screen();
  ASSERT_EQ(choose(form, ann_), kLogicTrue);
  // One answer for each of the two questions that follow; a further question would be cancelled.
  dialogs.fonts = {"Tahoma,0,14,1000"};
  dialogs.colors = {65280};
  form.Look_ItemClick("EDIT_FONT");
  form.Look_ItemClick("EDIT_COLOR");
  // The report fonts' own switch off: the stored fonts stay, the flag "0" is stored.
  form.Put("REP_USER_DEFINED_CHECK", "0");
  // The change handler is called by hand after the new value is put in, and it is what disables
  // the report font buttons.
  form.REP_USER_DEFINED_CHECKChangeValue(form.Ctrl("REP_USER_DEFINED_CHECK"));
  EXPECT_FALSE(form.Button("R_CAPTION_FONT_BTN")->Enabled());
  // The answer is queued although it must not be used: had the disabled button asked, the font
  // would now be Arial.
  dialogs.fonts = {"Arial,0,20,0000"};
  form.Look_ItemClick("R_CAPTION_FONT");
  EXPECT_EQ(form.Look_Font("R_CAPTION_FONT"), kOld_Report_Font) << "a disabled button asks nothing";
  // 3-D on: the shaded flag goes off whatever it was.
  EXPECT_EQ(form.Text("EDIT_CTRL_SHADED"), "1");
  // The shaded flag was "1" just before, so the "0" found after the save is the work of this
  // switch and not the stored value.
  form.Put("EDIT_CTRL_3D", "1");
  form.EDIT_CTRL_3DChangeValue(form.Ctrl("EDIT_CTRL_3D"));
  form.Put("LANG", "0");
  form.Put("_ASSIGN_FORM2TAB", "1");
  form.Put("S_USE_OUTLOOK_MAIL", "1");
  ASSERT_TRUE(form.Select_Value("USER_STYLE", "Windows"));
  // Quotes, a semicolon, a comment sign, a percent sign and Arabic letters in CP1256: the value
  // has to come back byte for byte.
  const std::string arabic = Utf8_To_Cp1256("كلمة;'\"--%");
  const std::map<std::string, std::string> messaging = {
      {"S_SMTP_SERVER_NAME", "smtp." + prefix_}, {"S_SMTP_PORT_NO", "587"},     {"S_SMTP_USER_NAME", "ann"},
      {"S_SMTP_USER_PASSWORD", arabic},          {"S_SMTP_MAIL", "ann@x.y"},     {"S_WHATS_PROVIDER_URL", "https://gw/"},
      {"S_WHATS_USER_ID", "inst7"},              {"S_WHATS_TOKEN", "t&k=+"}};
  for (const auto& [name, text] : messaging) form.Put(name, text);
  ASSERT_TRUE(form.Select_Value("S_SMTP_MODE", "2"));
  // Nothing is written before this step; the checks after it read the tables and not the screen.
  process(form);

  EXPECT_EQ(module_col("EDIT_FONT"), "Tahoma,0,14,1000");
  EXPECT_EQ(std::atoi(module_col("EDIT_COLOR").c_str()), 65280);
  EXPECT_EQ(module_col("EDIT_3D"), "1");
  EXPECT_EQ(module_col("EDIT_SHADE"), "0");
  // The flag is off, yet the two fonts below are still stored, so turning it on again would bring
  // them back.
  EXPECT_EQ(module_col("R_USER"), "0");
  EXPECT_EQ(module_col("R_CAPFNT"), kOld_Report_Font);
  EXPECT_EQ(module_col("R_FOOTFNT"), kOld_Report_Font);
  EXPECT_EQ(std::atoi(module_col("LANG").c_str()), 0);
  // The look is written twice, to the module's row and to the user's own row. The other modules
  // are not touched by the first of these.
  EXPECT_EQ(user_col("EDIT_FONT"), "Tahoma,0,14,1000") << "the user's own defaults";
  EXPECT_EQ(param(prefix_, "_ASSIGN_FORM2TAB"), "1");
  EXPECT_EQ(param(prefix_, "_USE_OUTLOOK_MAIL"), "1");
  EXPECT_EQ(param("NO", "_USER_STYLE"), "Windows");
  // The values are compared under the names of the controls, since for these fields the parameter
  // has the same name.
  for (const auto& [name, text] : messaging) EXPECT_EQ(param(prefix_, name), text) << name;
  EXPECT_EQ(param(prefix_, "S_SMTP_MODE"), "2");
  EXPECT_EQ(param(prefix_, "USER_ID"), ann_);
  EXPECT_EQ(param(prefix_, "S_SMTP_TEST_MAIL"), "<none>") << "the test address is not stored";
}

TEST_P(Config_Form_Test, ACompanyWithoutPasswordsKeepsOnlyTheMessagingTheOutlookSwitchAndTheStyle) {
  // Set on the company in the list before the screen is opened.
  company_->SetNot_Password(kLogicTrue);
  Scripted_Dialogs dialogs;
  TConfig_form& form = screen();
  ASSERT_EQ(choose(form, ann_), kLogicTrue);
  dialogs.fonts = {"Tahoma,0,14,1000"};
  form.Look_ItemClick("EDIT_FONT");
  form.Put("_ASSIGN_FORM2TAB", "1");
  form.Put("S_USE_OUTLOOK_MAIL", "1");
  form.Put("S_WHATS_USER_ID", "inst9");
  ASSERT_TRUE(form.Select_Value("USER_STYLE", "Windows"));
  messages_.clear();
  process(form);
  // The message about the user does not end the save: the look is left out, and the messaging
  // values below it are stored all the same.
  EXPECT_TRUE(shown(kErr_User_Not_Exist));
  EXPECT_EQ(module_col("EDIT_FONT"), "Arial,0,12,1000") << "no look stored";
  // This switch is dropped while the Outlook switch is kept, though both were set in the same way
  // above.
  EXPECT_EQ(param(prefix_, "_ASSIGN_FORM2TAB"), "<none>");
  EXPECT_EQ(param(prefix_, "S_WHATS_USER_ID"), "inst9");
  EXPECT_EQ(param(prefix_, "_USE_OUTLOOK_MAIL"), "1");
  EXPECT_EQ(param("NO", "_USER_STYLE"), "Windows");
}

TEST_P(Config_Form_Test, OneModuleIsShownDisabledTwoCanBeChosen) {
  {
    TConfig_form& form = screen();
    O_PreComboBox* modules = form.Combo("MODULES");
    ASSERT_EQ(modules->Items_Count(), 1);
    EXPECT_EQ(form.Combo_Value("MODULES"), module_);
    // With a single module there is nothing to choose, so the list shows it and cannot be edited.
    EXPECT_NE(modules->GetCtrl_Mode(), CONTROL_IS_EDITED);
  }
  const std::string second = prefix_ + "N";
  add_module(second, "Stock");
  // A new screen is opened because the list was filled with one module when the first was opened.
  TConfig_form& form = screen();
  ASSERT_EQ(form.Combo("MODULES")->Items_Count(), 2);
  EXPECT_EQ(form.Combo("MODULES")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  ASSERT_EQ(choose(form, ann_), kLogicTrue);
  ASSERT_TRUE(form.Select_Value("MODULES", second));
  // The change handler loads the settings of the chosen module and makes it the form's owner
  // module, as the next checks show.
  form.MODULESChangeValue(form.Ctrl("MODULES"));
  ASSERT_NE(form.Module_Security(), nullptr);
  EXPECT_EQ(form.Module_Security()->Module_Id(), second);
  EXPECT_EQ(form.GetOwner_Module_Id(), second);
  // SetUp stored a row for the first module alone, so Arial here would mean that the old settings
  // were kept.
  EXPECT_NE(form.Look_Font("EDIT_FONT"), "Arial,0,12,1000") << "the other module has the standard look";
}

TEST_P(Config_Form_Test, DefaultsThenClosingStoresNothingAndTheCopyIntoSettingsStoresNothing) {
  {
    TConfig_form& form = screen();
    ASSERT_EQ(choose(form, ann_), kLogicTrue);
    form.Defaults_BtnClick(nullptr);
    // 16777215 is 255 in each of the three colour parts: 255 * 65536 + 255 * 256 + 255. The loaded
    // row had 255.
    EXPECT_EQ(form.Look_Color("EDIT_COLOR"), 16777215) << "the standard white edits";
    form.close();
  }
  EXPECT_EQ(module_col("EDIT_FONT"), "Arial,0,12,1000");
  // No parameter row at all, so neither the reset nor the closing saved a switch or a mail value.
  EXPECT_EQ(params_of_user(), 0);

  // A caller's user and settings: the copy fills the settings only.
  O_User user;
  user.Setsession_id(id_);
  user.SetId(ann_);
  user.SetComp_Id(prefix_);
  // Settings made for the caller's user and module. They are held by reference, so the test sees
  // what the form writes into them.
  O_Module_Security_Class& settings = O_Module_Security_Class::Create(user, module_);
  {
    TConfig_form& form = screen();
    // The form works on the caller's objects from here on and must not destroy them: user lives on
    // this function's stack.
    form.SetUser(&user);
    form.SetModule_Security(&settings);
    Scripted_Dialogs dialogs;
    dialogs.fonts = {"Tahoma,0,16,0100"};
    form.Look_ItemClick("EDIT_FONT");
    form.Put("LANG", "1");
    // Replaces what the process button does, so the same press copies into the settings and does
    // not save to the database.
    form.SetOnDoIt([&form](QObject* sender) { form.Save_Config2User(sender); });
    process(form);
    EXPECT_EQ(form.User(), &user);
  }
  forms_.clear();  // the screen goes; the caller's user stays whole
  // Read after the form is gone, so the values must be in the settings themselves.
  EXPECT_EQ(settings.Defaults().Edit_Font_astext(), "Tahoma,0,16,0100");
  EXPECT_EQ(settings.Language(), LATIN);
  EXPECT_EQ(user.Id(), ann_);
  EXPECT_EQ(module_col("EDIT_FONT"), "Arial,0,12,1000");
  EXPECT_EQ(params_of_user(), 0);
}

TEST_P(Config_Form_Test, ARefusedWriteRollsTheWholeSaveBack) {
  TConfig_form& form = screen();
  ASSERT_EQ(choose(form, ann_), kLogicTrue);
  form.Put("S_SMTP_SERVER_NAME", "first");
  // The first save creates the parameter rows. The second and the third then both meet existing
  // rows and issue their statements in the same order, which the counting relies on.
  process(form);
  ASSERT_EQ(param(prefix_, "S_SMTP_SERVER_NAME"), "first");
  // The statements of a second save, counted; then the last write refused.
  ASSERT_EQ(choose(form, ann_), kLogicTrue);
  int writes = 0;
  {
    // Set so far ahead that no statement is refused; the position used for the real refusal is
    // taken from the trace.
    Db_Fault_Plan counter(Db_Fault_Point::prepare, 1000000);
    Db_Statement_Trace trace;
    form.Put("S_SMTP_SERVER_NAME", "second");
    process(form);
    for (std::size_t i = 0; i < trace.statements().size(); ++i) {
      const std::string sql = Upper_Text(trace.statements()[i]);
      // Keeps the place of the last writing statement, counted from 1: if it stands at index 11 of
      // the trace, writes becomes 12. Later reads do not move it.
      if (sql.find("UPDATE") != std::string::npos || sql.find("INSERT") != std::string::npos)
        writes = static_cast<int>(i) + 1;
    }
  }
  ASSERT_GT(writes, 0);
  ASSERT_EQ(param(prefix_, "S_SMTP_SERVER_NAME"), "second");
  Scripted_Dialogs dialogs;
  ASSERT_EQ(choose(form, ann_), kLogicTrue);
  // The font and the server name are both changed, so the save has early writes that must be
  // undone when the last one is refused.
  dialogs.fonts = {"Tahoma,0,14,1000"};
  form.Look_ItemClick("EDIT_FONT");
  form.Put("S_SMTP_SERVER_NAME", "third");
  messages_.clear();
  {
    // Counting starts anew with this plan, so the third save is refused at the place where the
    // second made its last write.
    Db_Fault_Plan refuse(Db_Fault_Point::prepare, writes);
    process(form);
    EXPECT_TRUE(refuse.hit());
  }
  EXPECT_FALSE(messages_.boxes.empty()) << "the failure is told";
  // Back to the value of the second save, and the font below is still the one from SetUp: no
  // earlier write of the refused save has remained.
  EXPECT_EQ(param(prefix_, "S_SMTP_SERVER_NAME"), "second");
  EXPECT_EQ(module_col("EDIT_FONT"), "Arial,0,12,1000");
}

TEST_P(Config_Form_Test, TheLoggedInUsersSaveReachesAnOpenScreen) {
  // Both the session and the current user have to name this user, because the save passes the new
  // look on to open screens for the logged-in user.
  Set_Session_User_Id(id_, ann_);
  Current_User().SetId(ann_);
  // An open screen with an edited drop-down list painted with the program's defaults.
  O_PForm& other = host("OTHER_SCREEN");
  auto* combo = new O_ComboBox(&other);
  combo->SetCtrl_Mode(CONTROL_IS_EDITED);
  Scripted_Dialogs dialogs;
  TConfig_form& form = screen();
  ASSERT_EQ(choose(form, ann_), kLogicTrue);
  dialogs.colors = {12345};
  form.Look_ItemClick("EDIT_COLOR");
  // Choosing a colour changes the configuration screen alone; the other screen follows after the
  // save.
  EXPECT_NE(combo->GetEdit_Color(), 12345);
  process(form);
  EXPECT_EQ(Get_Global_Defaults().Edit_Color(), 12345);
  EXPECT_EQ(combo->GetEdit_Color(), 12345) << "the open screen took the new look";
  // The defaults and the current user are shared by the whole program, so a later test would
  // otherwise begin with this colour and this user.
  Get_Global_Defaults().Init_Defaults();
  Current_User().Defaults().Init_Defaults();
  Current_User().SetId("");
  Set_Session_User_Id(id_, "");
}

TEST_P(Config_Form_Test, TheTestSendsAnswerWithTheirMessages) {
  testing_http::Loopback_Http_Server gateway;
  TConfig_form& form = screen();
  // Clears the messages before each press, so the counts and searches after it speak of that press
  // alone.
  const auto press = [&](const char* button) {
    messages_.clear();
    form.Button(button)->Click_Button();
  };
  press("Test_Whats_Btn");
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(box_says("Empty Test Number"));
  press("Test_Mail_Btn");
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(box_says("Empty test Mail Name"));
  // Both presses were stopped by their empty fields, before a connection was made.
  EXPECT_EQ(gateway.connections(), 0);

  form.Put("S_WHATS_PROVIDER_URL", gateway.base());
  form.Put("S_WHATS_USER_ID", "inst1");
  form.Put("S_WHATS_TOKEN", "tok");
  // The plus sign and the blank are dropped on the way: "+20 100" arrives at the gateway as
  // "20100".
  form.Put("S_WHATS_TEST", "+20 100");
  gateway.set_answer([](const testing_http::Request&) { return testing_http::Answer(200, R"({"id":1,"sent":true})"); });
  press("Test_Whats_Btn");
  EXPECT_TRUE(shown(kMsg_Operation_Done));
  // Checked before the first request is read, and fatal, because an empty list has no element 0.
  ASSERT_EQ(gateway.requests().size(), 1u);
  // The user id becomes the first part of the path, after the base address given in the provider's
  // field.
  EXPECT_EQ(gateway.requests()[0].path, "/inst1/messages/chat");
  EXPECT_EQ(testing_http::form_field(gateway.requests()[0].body, "to"), "20100");
  // The same request again with a server error, so the different message comes from the answer and
  // not from the input.
  gateway.set_answer([](const testing_http::Request&) { return testing_http::Answer(500, "down"); });
  press("Test_Whats_Btn");
  EXPECT_TRUE(shown(kMsg_Operation_Not_Done));

  form.Put("S_SMTP_TEST_MAIL", "t@x.y");
  press("Test_Mail_Btn");
  EXPECT_TRUE(shown(kMsg_Operation_Not_Done)) << "mail sending is not available";
  EXPECT_EQ(params_of_user(), 0) << "a test send stores nothing";
}

TEST_P(Config_Form_Test, EveryPageIsGrabbedInBothLanguages) {
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  // Part of the file name, so the two engines do not overwrite each other's pictures.
  const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
  for (T_Language language : {LATIN, ARABIC}) {
    TConfig_form& form = screen(language);
    ASSERT_EQ(choose(form, ann_), kLogicTrue);
    form.Put("S_SMTP_SERVER_NAME", "smtp.example.com");
    form.Put("S_SMTP_USER_PASSWORD", "secret");
    form.Put("S_WHATS_TOKEN", "token");
    form.show();
    O_PageControl* pages = form.Pages();
    // A page added or taken away has to be matched here, and the loop below would then grab the
    // new number.
    ASSERT_EQ(pages->count(), 5);
    for (int page = 0; page < pages->count(); ++page) {
      // The page is selected before the grab, since the picture shows the current page.
      pages->setCurrentIndex(page);
      const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/TConfig_form_" + engine + "_page" +
                               std::to_string(page + 1) + (language == ARABIC ? "_arabic.png" : "_latin.png");
      EXPECT_TRUE(form.grab().save(QString::fromStdString(file)));
    }
    // The same margin of 12 is kept, on the left in Latin and on the right in Arabic: a form 700
    // wide with pages 600 wide puts them at 12 and at 700 - 12 - 600 = 88.
    EXPECT_EQ(pages->x(), language == ARABIC ? form.width() - 12 - pages->width() : 12) << "the pages are mirrored";
    form.hide();
  }
}

}  // namespace
}  // namespace vdo
