// The click road of the shell's menu items, the outside program and its
// parameter file.
#include "shell/menus/active_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/base/qt_text.h"
#include "forms/base/open_forms.h"
#include "forms/base/pre_form.h"
#include "controls/panels/page_control.h"
#include "forms/definitions/form_classes.h"
#include "forms/forms_test_kit.h"
#include "forms/screens/de_form.h"
#include "kit/temp_dir.h"
#include "named_events.h"
#include "session/users.h"
#include "shell/menus/menu_gate.h"

namespace vdo {
namespace {

class Plain_Screen : public o_preForm {
 public:
  void Start_Form(QObject* O) override {
    ++starts;
    o_preForm::Start_Form(O);
  }
  int starts = 0;
};

// A data-entry screen that notes, as its start begins, the value its
// parameter gives the field CODE.
class Param_Screen : public O_DEForm {
 public:
  void Start_Form(QObject* O) override {
    at_start = Get_Value_From_Param("CODE");
    O_DEForm::Start_Form(O);
  }
  std::string at_start = "<not started>";
};

// Runs the program and waits for it, so what it wrote can be read at once.
class Waiting_Starter : public O_Program_Starter {
 public:
  Waiting_Starter() : previous_(Register_Program_Starter(this)) {}
  ~Waiting_Starter() override { Register_Program_Starter(previous_); }
  bool Start_Program(const std::string& program, const std::string& argument) override {
    QProcess process;
    process.start(To_QString(program), {To_QString(argument)});
    const bool ran = process.waitForFinished(-1);
    ++started;
    return ran;
  }
  int started = 0;

 private:
  O_Program_Starter* previous_;
};

class Active_Menu_Test : public ::testing::Test {
 protected:
  Active_Menu_Test() {
    Register_Form_Class("TM_ENTRY", fkData_Entry, [] { return std::make_unique<Plain_Screen>(); });
    Register_Form_Class("TM_OTHER", fkOther, [] { return std::make_unique<Plain_Screen>(); });
    Register_Form_Class("TSECURITY_FORM", fkOther, [] { return std::make_unique<Plain_Screen>(); });
    Set_Module_Programs_Folder(temp_.folder() + "Forms");
  }
  ~Active_Menu_Test() override {
    for (U_Abs_form* form : std::vector<U_Abs_form*>(Live_Screens())) delete form;
    for (const char* name : {"TM_ENTRY", "TM_OTHER", "TSECURITY_FORM"}) Unregister_Form_Class(name);
    testing_shell::Remove_Named_Event("M_EVENT");
    Set_Module_Programs_Folder("");
  }

  O_Active_Menu_Item& item(const std::string& form_id, bool permitted = true) {
    items_.push_back(menu_.Create_Menu_Item());
    auto& made = static_cast<O_Active_Menu_Item&>(*items_.back());
    made.SetForm_id(form_id);
    made.SetRunning_Module_Id("GL");
    if (permitted) made.Perm().Put(ptACCESS_PERM, kLogicTrue);
    return made;
  }
  static int screens(const std::string& id) { return static_cast<int>(Find_Open_Forms(id).size()); }
  bool shown(int number) const {
    for (const Message_Recorder::Box& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  // An executable script in the programs folder that writes the argument
  // it got into "got.txt" beside it.
  void script(const std::string& name) {
    const std::filesystem::path folder = temp_.path() / "Forms";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    std::ofstream(file) << "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$1\" > \"$(dirname \"$0\")/got.txt\"\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  std::string got() const {
    std::ifstream in(temp_.path() / "Forms" / "got.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Forms_Session session_;
  Message_Recorder messages_;
  Temp_Dir temp_{"vdo_menu"};
  O_Active_Main_Menu menu_;
  std::vector<std::unique_ptr<O_Menu_Item>> items_;
};

TEST_F(Active_Menu_Test, ClickRoad) {
  // An item with sub-items does nothing, even with a form id.
  O_Active_Menu_Item& father = item("M_OTHER");
  father.add(menu_.Create_Menu_Item());
  father.Click();
  EXPECT_EQ(screens("M_OTHER"), 0);

  // The gate refuses an administration screen in any case of its id.
  O_Active_Menu_Item& gated = item("security_form");
  gated.Click();
  EXPECT_EQ(screens("SECURITY_FORM"), 0);
  EXPECT_TRUE(shown(-1101));

  // A named event under the form id takes the click.
  int fired = 0;
  testing_shell::Add_Named_Event("M_EVENT", [&] { ++fired; });
  Register_Form_Class("TM_EVENT", fkOther, [] { return std::make_unique<Plain_Screen>(); });
  item("m_event").Click();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(screens("M_EVENT"), 0);
  Unregister_Form_Class("TM_EVENT");

  // "0" reuses the open screen, "1" makes a new one on every click.
  const std::size_t before = Live_Screens().size();
  O_Active_Menu_Item& reuse = item("M_OTHER");
  reuse.Click();
  reuse.Click();
  EXPECT_EQ(screens("M_OTHER"), 1);
  EXPECT_EQ(Live_Screens().size(), before + 1);
  // A screen other than a data-entry one is started on each showing (a
  // dialog learns its user and rules there).
  auto* other = dynamic_cast<Plain_Screen*>(Find_Open_Form("M_OTHER"));
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->isVisible());
  EXPECT_EQ(other->starts, 2);
  reuse.Setnew_from(kLogicTrue);
  reuse.Click();
  reuse.Click();
  EXPECT_EQ(Live_Screens().size(), before + 3);

  // A data-entry screen without permission is refused before it exists.
  messages_.clear();
  const std::size_t live = Live_Screens().size();
  O_Active_Menu_Item& refused = item("M_ENTRY", false);
  EXPECT_EQ(refused.Fire_Form(), 0) << "refused: no outside program is tried";
  EXPECT_TRUE(shown(-1088));
  EXPECT_EQ(Live_Screens().size(), live);
  item("M_ENTRY").Click();
  EXPECT_EQ(screens("M_ENTRY"), 1);
}

TEST_F(Active_Menu_Test, AdministratorPassesTheGate) {
  const T_User_Type before = Current_User().Local_User_Type();
  Current_User().SetLocal_User_Type(utADMIN_USER);
  item("SECURITY_FORM").Click();
  Current_User().SetLocal_User_Type(before);
  EXPECT_EQ(screens("SECURITY_FORM"), 1);
  EXPECT_FALSE(shown(-1101));
}

TEST_F(Active_Menu_Test, OutsideProgramGetsTheParameterFile) {
  Waiting_Starter starter;
  // No class and no program: nothing starts, and the user is told so.
  item("M_NONE").Click();
  EXPECT_EQ(starter.started, 0);
  EXPECT_TRUE(shown(-1123)) << "the screen is not there";
  messages_.boxes.clear();

  // The module's program when the screen's own is missing; the screen's own
  // once it exists (found without regard to case).
  script("GLModule.exe");
  item("M_NONE").Click();
  ASSERT_EQ(starter.started, 1);
  EXPECT_EQ(got().substr(0, got().find('|')), temp_.folder() + "Forms/GLModule.exe");
  script("m_none.EXE");
  O_Active_Menu_Item& own = item("M_NONE");
  own.SetForm_Param("A=1");
  own.Perm().Put(ptADD_PERM, kLogicTrue);
  own.Perm().Put(ptPRN_PERM, kLogicTrue);
  own.Click();
  ASSERT_EQ(starter.started, 2);
  const std::string text = got();
  EXPECT_EQ(text.substr(0, text.find('|')), temp_.folder() + "Forms/m_none.EXE");

  const std::string params = text.substr(text.find('|') + 1);
  std::ifstream in(params);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
  const std::vector<std::string> expected = {
      "MODULE_ID=GL", "OWNER_MODULE_ID=GL", "COMP_ID=", "USER_ID=", "PATH=", "LANGUAGE=1", "LANG_MODE=2",
      "FORM_PARAM=A=1", "DICT_ID=", "FORM_ID=M_NONE", "PERM=IPA", "USER_TYPE=N", "CONSOLED_COMP_ID="};
  EXPECT_EQ(lines, expected);
  struct stat file {};
  struct stat folder {};
  ASSERT_EQ(::stat(params.c_str(), &file), 0);
  ASSERT_EQ(::stat(std::filesystem::path(params).parent_path().c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(Active_Menu_Test, AScreenOpenedInsideTheMainWindowHasTheItemsParameterWhenItStarts) {
  Register_Form_Class("TM_PARAM", fkData_Entry, [] { return std::make_unique<Param_Screen>(); });
  // screens on tabs of the main window or straight in its work area
  for (const bool tabs : {false, true}) {
    SCOPED_TRACE(tabs ? "on tabs" : "in the work area");
    Plain_Screen main;
    O_PageControl pages(&main);
    main.resize(640, 480);
    main.show();
    Set_Application_Main_Form(&main);
    Set_Master_Page_Control(tabs ? &pages : nullptr);
    session_.Set_Param("_ASSIGN_FORM2TAB", tabs ? "1" : "0");

    O_Active_Menu_Item& opener = item("M_PARAM");
    opener.SetForm_Param("CODE;7");
    opener.Click();
    auto* screen = dynamic_cast<Param_Screen*>(Find_Open_Form("M_PARAM"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Get_Area_Form(), screen);
    EXPECT_EQ(screen->at_start, "7");
    EXPECT_EQ(pages.count(), tabs ? 1 : 0);
    Set_Master_Page_Control(nullptr);
    Set_Application_Main_Form(nullptr);
  }
  Unregister_Form_Class("TM_PARAM");
}

}  // namespace
}  // namespace vdo
