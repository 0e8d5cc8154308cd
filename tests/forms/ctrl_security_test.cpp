// Control security of screens and grids on both engines: the rows of the
// user and of his groups, read with bound values, switch a screen's secured
// buttons, pop-up items and pages and a grid's tool-bar buttons and pop-up
// items; a screen with f_no_form_security or not listed as having rows
// gets nothing. The merging of several rows of one control is a table of
// cases without a database.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/base/qt_text.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/session_info.h"
#include "data/field_map.h"
#include "forms/engine/data_form.h"
#include "forms/engine/form_ctrl_security.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/grid_tool_bar.h"
#include "modules/popup_menu.h"
#include "session/basic_session.h"
#include "session/ctrl_security.h"
#include "session/session_db_fixture.h"

namespace vdo {
namespace {

TEST(Ctrl_Security_List, SeveralRowsOfOneControlKeepTheLargestChoice) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rows;  // action id, choice text
    T_Security_Action first;
  };
  const Case cases[] = {
      {"off then on", {{"ON_OFF", "1"}, {"ON_OFF", "2"}}, saOn},
      {"on then off", {{"ON_OFF", "2"}, {"ON_OFF", "1"}}, saOn},
      {"none then off", {{"ON_OFF", "0"}, {"ON_OFF", "1"}}, saOff},
      {"another action first", {{"VIEW", "1"}, {"ON_OFF", "1"}}, saNon},
      {"lower-case action reads as none", {{"on_off", "1"}}, saNon},
      {"a text that is no choice", {{"ON_OFF", "x"}}, saNon},
  };
  for (const Case& c : cases) {
    O_Ctrl_Security_List list;
    for (const auto& [action, choice] : c.rows)
      list.Add_Ctrl_Action("save_btn", action, Security_Action_Choice(action, choice));
    ASSERT_EQ(list.count(), 1) << c.name;
    EXPECT_EQ(list.Get_Item(0)->Ctrl_Name, "SAVE_BTN") << c.name;
    EXPECT_EQ(list.Get_Ctrl("Save_Btn")->First_Choice(), c.first) << c.name;
  }
}

class Ctrl_Security_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    security_ = sys_table("S_FORM_CTRL_SECURITY_TBL", "COMP_NO");
    groups_ = sys_table("S_USER_GRP_TBL", "USER_ID");
    Set_Session_Comp_Id(id_, prefix_);
    user_ = prefix_ + "U";
    Set_Session_User_Id(id_, user_);
    add_member(user_, prefix_ + "G1");
    add_member(prefix_ + "V", prefix_ + "G2");
  }

  void add_member(const std::string& user, const std::string& group) {
    Sql_Statement insert("INSERT INTO " + groups_ + " (S_SERIAL, COMP_ID, USER_ID, GROUP_ID) VALUES (:S, :C, :U, :G)");
    insert.bind_text("S", user + group);
    insert.bind_text("C", prefix_);
    insert.bind_text("U", user);
    insert.bind_text("G", group);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  // One row: a user ("U") or group ("G") of the test.
  void add_row(const std::string& form, const std::string& type, const std::string& who, const std::string& ctrl,
               const std::string& action, const std::string& choice) {
    static int serial = 0;
    Sql_Statement insert("INSERT INTO " + security_ +
                         " (S_SERIAL, COMP_NO, USER_NO, OBJ_TYPE, FORM_NAME, CTRL_NAME, ACTION_ID, ACTION_CHOICE)"
                         " VALUES (:S, :C, :U, :T, :F, :N, :A, :H)");
    insert.bind_text("S", prefix_ + std::to_string(++serial));
    insert.bind_text("C", prefix_);
    insert.bind_text("U", who);
    insert.bind_text("T", type);
    insert.bind_text("F", form);
    insert.bind_text("N", ctrl);
    insert.bind_text("A", action);
    insert.bind_text("H", choice);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  // A screen with four secured buttons, two secured pop-up items, a page
  // control of two pages and a grid with its tool bar.
  std::unique_ptr<O_Form> screen(const std::string& name) {
    auto form = Create_Form<O_Form>(nullptr);
    form->SetName(name);
    form->Setsession_id(id_);
    for (const char* id : {"SAVE_BTN", "DEL_BTN", "PRN_BTN", "MOD_BTN", "GRP_BTN"}) {
      auto* button = new O_UserBtn(form.get());
      button->SetName(id);
      button->SetCtrl_Security(csSecured);
    }
    for (const char* id : {"ITEM_OFF", "ITEM_ON"})
      form->Add_Popup_Menu_secured(id, "", id, id, kLogicFalse, nullptr);
    auto* pages = new O_PageControl(form.get());
    for (const char* id : {"PAGE_OFF", "PAGE_ON"}) {
      auto* page = new QWidget;
      page->setObjectName(id);
      pages->addTab(page, id);
    }
    auto* grid = new O_Grid(form.get());
    grid->setObjectName("LINES");
    grid->Add_column("CODE", IS_TEXT_EDIT);
    grid->SetHas_Panel(kLogicTrue);
    grid->Init_Data();
    form->Register_Control(grid, 1);
    return form;
  }
  static bool enabled(O_Form& form, const char* id) { return Find_Form_Button(&form, id)->Enabled(); }
  static bool item_enabled(O_Form& form, const char* id) {
    return form.APopupMenu()->Get_Menu_By_Name(id)->Enabled();
  }
  static bool tab_visible(O_Form& form, int index) {
    return form.findChild<O_PageControl*>()->isTabVisible(index);
  }

  std::string security_, groups_, user_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Ctrl_Security_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Ctrl_Security_Test, UserAndGroupRowsSwitchButtonsItemsAndPages) {
  const std::string name = "F" + prefix_;
  Add_Ctrl_Security_Form(name);
  const std::string g1 = prefix_ + "G1", g2 = prefix_ + "G2";
  add_row(name, "U", user_, "SAVE_BTN", "ON_OFF", "1");   // the user's row off ...
  add_row(name, "G", g1, "SAVE_BTN", "ON_OFF", "2");      // ... his group's row on
  add_row(name, "U", user_, "DEL_BTN", "VIEW", "2");      // only another action
  add_row(name, "U", user_, "mod_btn", "ON_OFF", "1");    // a lower-case name
  add_row(name, "G", g2, "GRP_BTN", "ON_OFF", "1");       // a group he is not in
  add_row(name, "U", prefix_ + "V", "PRN_BTN", "ON_OFF", "1");  // another user
  add_row(name, "U", user_, "ITEM_OFF", "ON_OFF", "1");
  add_row(name, "U", user_, "ITEM_ON", "ON_OFF", "2");
  add_row(name, "U", user_, "PAGE_OFF", "ON_OFF", "1");
  add_row(name, "U", user_, "PAGE_ON", "ON_OFF", "2");
  add_row(name, "U", user_, "Q'\"--", "ON_OFF", "1");     // a name of quotes reads as it is

  auto form = screen(name);
  O_Form_Ctrl_Security loaded(id_, name);
  EXPECT_EQ(loaded.Load_User_Data(user_), 0);
  EXPECT_NE(loaded.Ctrl_Security_List().Get_Ctrl("Q'\"--"), nullptr);
  EXPECT_EQ(loaded.Ctrl_Security_List().Get_Ctrl("GRP_BTN"), nullptr);

  form->Activate_Form();
  struct Case {
    const char* id;
    bool enabled;
  };
  const Case buttons[] = {{"SAVE_BTN", true}, {"DEL_BTN", false}, {"PRN_BTN", true}, {"MOD_BTN", false},
                          {"GRP_BTN", true}};
  for (const Case& c : buttons) EXPECT_EQ(enabled(*form, c.id), c.enabled) << c.id;
  EXPECT_FALSE(item_enabled(*form, "ITEM_OFF"));
  EXPECT_TRUE(item_enabled(*form, "ITEM_ON"));
  EXPECT_FALSE(tab_visible(*form, 0));
  EXPECT_TRUE(tab_visible(*form, 1));

  // The same rows on a screen that wants no control security, and on one
  // not listed as having rows: nothing changes.
  for (const bool listed : {true, false}) {
    const std::string other = listed ? name : name + "X";
    auto plain = screen(other);
    if (listed) plain->Setno_form_security(true);
    plain->Activate_Form();
    for (const Case& c : buttons) EXPECT_TRUE(enabled(*plain, c.id)) << c.id << " listed " << listed;
    EXPECT_TRUE(item_enabled(*plain, "ITEM_OFF"));
    EXPECT_TRUE(tab_visible(*plain, 0));
  }
}

TEST_P(Ctrl_Security_Test, AGridTakesTheRowsOfItsFullName) {
  const std::string name = "F" + prefix_;
  auto form = screen(name);
  auto* grid = dynamic_cast<O_Grid*>(form->Get_Control("LINES"));
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->Bar_Panel(), nullptr);
  ASSERT_GE(grid->Bar_Panel()->Count(), 2);
  O_UserBtn* off = grid->Bar_Panel()->Get_Button(0);
  O_UserBtn* untouched = grid->Bar_Panel()->Get_Button(1);
  off->SetCtrl_Security(csSecuredIfExist);
  untouched->SetCtrl_Security(csSecuredIfExist);
  const std::string full = name + "_LINES";
  Add_Ctrl_Security_Form(full);
  add_row(full, "U", user_, off->Btn_Id(), "ON_OFF", "1");
  add_row(full, "U", user_, "CLEAR_GRID", "ON_OFF", "1");
  add_row(name, "U", user_, "_GRID_INSERT_ROW", "ON_OFF", "1");  // the screen's row, not the grid's
  grid->Activate_Grid();
  EXPECT_FALSE(off->Enabled());
  EXPECT_TRUE(untouched->Enabled());
  EXPECT_FALSE(grid->APopUpMenu()->Get_Menu_By_Name("CLEAR_GRID")->Enabled());
  // The grid's own enabling later keeps the denied item off.
  grid->Set_astext("CODE", 1, "A");
  grid->Popup_Enable_Items();
  EXPECT_FALSE(grid->APopUpMenu()->Get_Menu_By_Name("CLEAR_GRID")->Enabled());
  EXPECT_TRUE(grid->APopUpMenu()->Get_Menu_By_Name("_GRID_INSERT_ROW")->Enabled());
}

}  // namespace
}  // namespace vdo
