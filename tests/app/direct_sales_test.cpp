// The distribution program's application object, in process: the
// conversion of old-format menu permissions, the forced password change of
// the start, the other modules' definitions, and the gate it passes on.
#include "direct_sales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "session/basic_session.h"
#include "shell/startup/program_start.h"
#include "data/dict_list.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/sa_params.h"
#include "modules/dll_module.h"
#include "modules/main_menu.h"
#include "shell/menus/active_menu.h"
#include "kit/message_recorder.h"
#include "session/perms.h"
#include "session/user_type.h"
#include "session/users.h"
#include "session/stored_params.h"
#include "shell/shell_db_fixture.h"
#include "password_check.h"
#include "suite_modules.h"

namespace vdo {
namespace {

// Each case becomes one menu item; the conversion runs once over the whole menu and every item's
// text is compared afterwards. In the read-write cases the five digits count by position and must
// end as A, I, U, D and P in that order: "01000" has its second digit set and gives "I".
TEST(Direct_Sales, OldFormatMenuPermissionsAreConverted) {
  struct Case {
    const char* what;
    T_Access_Type type;
    const char* stored;        // the stored text; positional means old format
    bool add_print;            // the old set also holds print (a process item)
    const char* converted;     // the letters afterwards
  };
  // The first five rows set one digit each, so a shift by one position shows up in the row it
  // hits. The last row is stored in letters already and must come through unchanged, which guards
  // against converting a set twice.
  const std::vector<Case> cases = {
      {"read-write add becomes access", READ_WRITE_ACCESS, "10000", false, "A"},
      {"read-write update becomes add", READ_WRITE_ACCESS, "01000", false, "I"},
      {"read-write delete becomes update", READ_WRITE_ACCESS, "00100", false, "U"},
      {"read-write print becomes delete", READ_WRITE_ACCESS, "00010", false, "D"},
      {"read-write access becomes print", READ_WRITE_ACCESS, "00001", false, "P"},
      {"read-write all stays all", READ_WRITE_ACCESS, "11111", false, "IUDPA"},
      {"process access stays", PROCESS_ACCESS, "1", false, "A"},
      {"process print gives access", PROCESS_ACCESS, "0", true, "PA"},
      {"process nothing stays nothing", PROCESS_ACCESS, "0", false, ""},
      {"report keeps its flags", REPORT_ACCESS, "1010", false, "VC"},
      {"letters are not old format", READ_WRITE_ACCESS, "I", false, "I"},
  };
  // Both passes use the same cases, but for a super user the conversion must leave every item as
  // it was. The menu is built anew in each pass because the conversion changes the items in place.
  for (bool super_user : {false, true}) {
    o_main_menu menu;
    menu.Add_Menu_Item("M_TOP", "", "Top", "Top", "", "", 0);
    menu.Add_Menu_Item("M_SUB", "M_TOP", "Sub", "Sub", "", "", 0);
    std::vector<O_Menu_Item*> items;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::string id = "M_" + std::to_string(i);
      // Every other item one level deeper: the walk goes depth first.
      O_Menu_Item* item = menu.Add_Menu_Item(id, i % 2 == 0 ? "M_TOP" : "M_SUB", id, id, "F_" + id, "", 0);
      ASSERT_NE(item, nullptr);
      item->SetAccess_Type(cases[i].type);
      item->Perm().Setastext(cases[i].stored);
      // A process text carries a single digit, for access, so print is put in separately. Stored
      // "0" plus print must come out as "PA": print kept and access gained from it.
      if (cases[i].add_print) item->Perm().Put(ptPRN_PERM, kLogicTrue);
      items.push_back(item);
    }
    // The super user's expected text is what each item reports before the conversion, not the
    // stored digits, since astext need not spell a set the way Setastext received it.
    std::vector<std::string> before;
    for (O_Menu_Item* item : items) before.push_back(item->Perm().astext());
    Convert_Old_Menu_Perms(menu, super_user);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(std::string(cases[i].what) + (super_user ? " (super user)" : ""));
      EXPECT_EQ(items[i]->Perm().astext(), super_user ? before[i] : std::string(cases[i].converted));
    }
  }
}

// Creates both groups of modules, then looks each one up by its module id. The error text filled
// by a failing call is shown with the assertion.
TEST(Direct_Sales, OtherModulesAreDefinedWithTheirMessageOffsets) {
  std::string error;
  ASSERT_EQ(Create_Suite_Data_Modules(error), 0) << error;
  ASSERT_EQ(Create_Module_Systems(error), 0) << error;
  // The repeated call must succeed without adding anything; a second copy of a module would make
  // the count per module id below 2 instead of 1.
  ASSERT_EQ(Create_Module_Systems(error), 0) << "made once";
  // The two lists are walked through pointers, so that one loop covers both without copying them.
  for (const auto* list : {&Suite_Module_Definitions(), &Module_System_Definitions()})
    for (const T_Suite_Module& module : *list) {
      SCOPED_TRACE(module.class_name);
      std::vector<TDLLModule*> found;
      ASSERT_EQ(Find_DLL_Modules(module.module_id, found), 0);
      EXPECT_EQ(found.size(), 1u);
    }
  EXPECT_EQ(Suite_Module_Definitions().size() + Module_System_Definitions().size(), 15u);
  EXPECT_EQ(Module_System_Definitions().front().offset, 1000);
}

// Sends menu items through ProcessMenu for three kinds of user. A refusal shows in two ways that
// are checked together: the result is kLogicFalse and exactly one message box appears.
TEST(Direct_Sales, GateKeepsTheAdministrationScreensForAdministratorsAndTheSuperUser) {
  Message_Recorder messages;
  C_Direct_Sales app;
  struct Who {
    const char* what;
    T_User_Type main;    // the letter of the user's main row
    T_User_Type module;  // the user's row of module "SA"
    bool passes;
  };
  // Either rank is enough alone: the administrator has no rank in the module, and the super user
  // of "SA" is a normal user in the main row. The plain user has neither and must be refused.
  const Who users[] = {
      {"administrator", utADMIN_USER, utNORMAL_USER, true},
      {"super user of SA", utNORMAL_USER, utMODULE_SUPER_USER, true},
      {"plain user", utNORMAL_USER, utNORMAL_USER, false},
  };
  const char* gated[] = {"SYS_CONFIG_FORM",    "security_form",          "GROUP_SECURITY_FORM", "USER_MODULES_PERM",
                         "GROUP_MODULES_PERM", "P_SYS_TRANS_LOG_REMOVE", "EXTRA_DEF_FORM",      "CHANGE_LOC_PASSWORD_FORM"};
  O_User& user = Current_User();
  for (const Who& who : users) {
    // The rows are built in memory, so no database is needed. User id, company and module must
    // agree between the rows and the current user for the module's rank to be the one meant.
    User_Type_Rows rows;
    rows.user_id = "G1";
    rows.comp_id = "01";
    rows.objects.push_back({"U", "G1", who.main, {{"SA", "01", who.module}}});
    user.SetId("G1");
    user.SetComp_Id("01");
    Apply_User_Type_Rows(user, rows, "SA");
    for (const char* form : gated) {
      SCOPED_TRACE(std::string(who.what) + " opening " + form);
      o_main_menu menu;
      O_Menu_Item* item = menu.Add_Menu_Item("M1", "", "M1", "M1", form, "", 0);
      // The recorder gathers boxes across calls, so it is emptied before each form; otherwise a
      // refusal of the form before would be counted here.
      messages.clear();
      EXPECT_EQ(app.ProcessMenu(*item), who.passes ? kLogicTrue : kLogicFalse);
      ASSERT_EQ(messages.boxes.size(), who.passes ? 0u : 1u);
      if (!who.passes) {
        EXPECT_NE(messages.boxes[0].text.find("-1101"), std::string::npos);
      }
    }
    // A form outside the gated list must open for all three users, the plain one included, which
    // shows that the gate does not refuse everything.
    o_main_menu menu;
    O_Menu_Item* ordinary = menu.Add_Menu_Item("M2", "", "M2", "M2", "B_DS_DISTR", "", 0);
    EXPECT_EQ(app.ProcessMenu(*ordinary), kLogicTrue) << who.what;
  }
  // The current user outlives this test, so its local type goes back to normal for the tests that
  // follow in the same process.
  user.SetLocal_User_Type(utNORMAL_USER);
}

class Force_Password_Test : public Shell_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Force_Password_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// Check_Password_Changed is given a callback in place of the real screen. The test checks its
// answer, how often the callback ran, and what is stored under DS_CHECK_PASSOWD afterwards.
TEST_P(Force_Password_Test, StoredCheckSkipsTheScreenAndAChangeIsRemembered) {
  struct Case {
    const char* what;
    const char* stored;  // DS_CHECK_PASSOWD before; "" for none
    T_Logic screen;      // the screen's answer
    T_Logic result;
    int screens;         // how often the screen was shown
    const char* after;   // DS_CHECK_PASSOWD afterwards
  };
  // In the first row the callback would refuse, yet the result is true with no screen shown, so
  // the stored "1" decides alone. A refusal stores nothing, and with nothing stored the screen is
  // shown.
  const Case cases[] = {
      {"already checked", "1", kLogicFalse, kLogicTrue, 0, "1"},
      {"refused", "", kLogicFalse, kLogicFalse, 1, ""},
      {"changed", "", kLogicTrue, kLogicTrue, 1, "1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a user id of its own, the prefix followed by 0, 1 or 2, so the "1" stored for
    // one case cannot answer for the next.
    const std::string user = prefix_ + std::to_string(n++);
    Set_Session_User_Id(id_, user);
    if (*c.stored != '\0') {
      ASSERT_EQ(Save_Param(id_, "DS", prefix_, user, "DS_CHECK_PASSOWD", c.stored), 0);
    }
    int shown = 0;
    const T_Logic result = Check_Password_Changed(id_, [&](const std::string&) {
      ++shown;
      return c.screen;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(shown, c.screens);
    EXPECT_EQ(Get_Param_Text(id_, user, "DS_CHECK_PASSOWD"), c.after);
  }
}

// The start after the log-in, on a session whose database holds the
// parameter and shift tables and a main menu with the items it changes.
class On_Start_Test : public Shell_Db_Test {
 protected:
  // The schema and the parameters' class are registered before the base fixture is set up, and the
  // shift table is asked for after it, once the session exists.
  void SetUp() override {
    Register_Distr_Schema();
    Register_SA_Params_Class();
    Shell_Db_Test::SetUp();
    // A fatal failure or a skip in the base's SetUp merely returns from that function, so it has
    // to be asked about here before the session is used.
    if (HasFatalFailure() || IsSkipped()) return;
    shifts_ = sys_table("DS_SHIFT_TBL", "SHIFT_ID");
    DS_Module_Start();
    // The clock is fixed so that the test can compare today's date with a constant. The source it
    // replaces is kept for TearDown.
    previous_clock_ = Set_Clock_Source([] { return T_Clock_Time{2026, 3, 14, 9, 0, 0, 0}; });
    Set_Session_User_Id(id_, prefix_ + "U");
  }
  // Undoes SetUp from its end to its start: the clock, the module, then the base fixture. The
  // clock source is shared by the process, so leaving the fixed one would freeze the time for
  // later tests.
  void TearDown() override {
    Set_Clock_Source(previous_clock_);
    DS_Module_End();
    Shell_Db_Test::TearDown();
  }
  // The main menu with the items the start changes.
  o_main_menu& menu() {
    // The active menu is shared and the start changes its items, so it is emptied and filled again
    // on each call. Item pointers taken before a call must not be used after it; the test looks
    // items up by id.
    o_main_menu& menu = Active_Shell_Menu();
    menu.clear_menu();
    menu.Add_Menu_Item("DS_FILES", "", "Files", "Files", "", "", 0);
    for (const char* id : {"P_DS_ITEM_TAX", "Q_DS_ITEMS_TAX_TRANS", "DS_SHIP_PAY", "DS_OTHER"})
      menu.Add_Menu_Item(id, "DS_FILES", id, id, std::string(id) == "DS_SHIP_PAY" ? "T_DS_SHIPMENT_PAYMENT" : id, "", 0);
    return menu;
  }
  std::string shifts_;
  T_Clock_Source previous_clock_;
};

INSTANTIATE_TEST_SUITE_P(Engines, On_Start_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// Starts the same application twice: first with no shift and no parameter, then with an open shift
// and a password change asked for. The second start also shows that repeating it adds no
// duplicates.
TEST_P(On_Start_Test, PreparesTheMenuTheGlobalsAndTheShift) {
  C_Direct_Sales app;
  int screens = 0;
  // Takes the place of the password screen, counts its calls and answers that the password was
  // changed, so that no dialog waits for input.
  app.Change_Password_Screen = [&screens](const std::string&) {
    ++screens;
    return kLogicTrue;
  };
  o_main_menu& main = menu();

  // No open shift: no id, today's date.
  EXPECT_EQ(app.On_Start(), kLogicTrue);
  EXPECT_FALSE(main.Get_Menu_Item("P_DS_ITEM_TAX")->Visible()) << "tax invoices are off";
  EXPECT_FALSE(main.Get_Menu_Item("Q_DS_ITEMS_TAX_TRANS")->Visible());
  EXPECT_TRUE(main.Get_Menu_Item("DS_OTHER")->Visible());
  EXPECT_EQ(main.Get_Menu_Item("DS_SHIP_PAY")->new_from(), kLogicTrue) << "a new payment screen each click";
  // The search gives a position, and 0 is a valid one, hence the comparison with 0 rather than a
  // test for true.
  EXPECT_GE(Index_Of_No_Case("CB_BANK", Borrowed_Dicts_List()), 0);
  EXPECT_EQ(Get_SA_Params()->session_id(), id_) << "the parameters are the session's";
  EXPECT_EQ(DS_Globals().Open_Shift_Id, "");
  EXPECT_EQ(DS_Globals().Open_Shift_Date, "2026-03-14");
  EXPECT_EQ(screens, 0) << "no forced password change without DS_CHANGE_PASSWORD";

  // An open shift, and the forced change asked for.
  run("INSERT INTO " + shifts_ + " (SHIFT_ID, SHIFT_STATUS, LAST_OPEN_DATE) VALUES (:I, '1', :D)",
      {{"I", prefix_ + "7"}, {"D", "2026-03-10"}});
  // Stored under "NO" where a user's id would stand, yet it must take effect for the session's
  // user.
  ASSERT_EQ(Save_Param(id_, "SA", prefix_, "NO", "DS_CHANGE_PASSWORD", "1"), 0);
  menu();
  EXPECT_EQ(app.On_Start(), kLogicTrue);
  EXPECT_EQ(DS_Globals().Open_Shift_Id, prefix_ + "7");
  // The first ten characters are the date; a time that the engine returns after it does not
  // matter.
  EXPECT_EQ(DS_Globals().Open_Shift_Date.substr(0, 10), "2026-03-10");
  EXPECT_EQ(screens, 1);
  EXPECT_EQ(Borrowed_Dicts_List().size(), 1u) << "listed once";
}

class Module_Property_Test : public Shell_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Module_Property_Test, ::testing::Values(testing_session::Engine::sqlite),
                         test_engines::engine_name);

// Feeds a configuration row built in memory to Read_Module_Property. The row's own module names
// are empty, and the program's titles must be there afterwards in both languages.
TEST_P(Module_Property_Test, ConfigurationRowNamesTheCustomerAndTheLanguage) {
  C_Direct_Sales app;
  struct Case {
    const char* module;      // MODULE_ID of the row
    const char* start_lang;  // START_LANG of the row
    T_Language language;     // the current language afterwards
    const char* session_customer;
  };
  // "0" selects Arabic and "1" Latin, while an empty value leaves the language alone. As each case
  // begins in Latin, the first row is the one that shows a switch.
  const Case cases[] = {
      {"SA", "0", ARABIC, "Trellan Direct"},
      {"SA", "1", LATIN, "Trellan Direct"},
      {"SA", "", LATIN, "Trellan Direct"},  // no language: as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " " + c.start_lang);
    // The language and the customer's name are global, and the application object serves all
    // cases, so each is reset here; a value left by the case before could hide a failure.
    Main_Data().Current_Language = LATIN;
    Set_Cust_LName("");
    app.Module_Name().Assign("", "");
    O_Flds row;
    row.Add_Text_Fld("MODULE_ID", c.module);
    row.Add_Text_Fld("MODU_ANAME", "");
    row.Add_Text_Fld("MODU_LNAME", "");
    // The record holds text in code page 1256, so the UTF-8 literal is converted first.
    row.Add_Text_Fld("CUST_ANAME", Utf8_To_Cp1256("ترلان"));
    row.Add_Text_Fld("CUST_LNAME", "Trellan Direct");
    row.Add_Text_Fld("START_LANG", c.start_lang);
    app.Read_Module_Property(row);
    EXPECT_EQ(app.Module_Name().LText(), kProgram_Title);
    EXPECT_EQ(app.Module_Name().AText(), Program_Title_Arabic());
    EXPECT_EQ(app.cust_Name().LText(), "Trellan Direct");
    EXPECT_EQ(Main_Data().Current_Language, c.language);
    EXPECT_EQ(Get_Cust_LName(), c.session_customer);
  }
  Main_Data().Current_Language = ARABIC;
}

}  // namespace
}  // namespace vdo
