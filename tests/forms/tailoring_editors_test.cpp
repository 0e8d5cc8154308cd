// The screen-tailoring editors on both engines, against the fixture
// base-data screen (TBASE_ITEM) with a page, a grid and two secured
// buttons of its own: the control-attributes editor (its listing, the
// editing rules of its rows, its save read back with plain SQL and applied
// when the screen opens again), the control-properties dialog and the
// control-security editor (rows read back, and read by the security
// reader), refused ids, a save failing half-way, and pictures of the three
// editors in both languages.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "data/db/faults.h"
#include "data/transactions.h"
#include "data/field_map.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/ctrl_prop_form.h"
#include "forms/editors/ctrls_attributes_form.h"
#include "forms/editors/editor_screens.h"
#include "forms/editors/form_ctrl_security_form.h"
#include "forms/item_db_fixture.h"
#include "forms/item_screen.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/grid_values.h"
#include "kit/modal_driver.h"
#include "session/basic_session.h"
#include "session/ctrl_security.h"
#include "session/users.h"

namespace vdo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Fixture for the three editors. Rows are seeded and read back with plain SQL through setup_, so a
// check does not depend on the editor under test. User and group ids carry the test's prefix,
// while "NO" stands for all users and is stored without it.
class Tailoring_Editors_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    // The users' schema and the column kinds are registered ahead of the base SetUp, so they are
    // known to everything that is set up afterwards.
    Register_Users_Schema();
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Item_Db_Test::SetUp();
    // A failure or skip in the base SetUp does not leave this function by itself, and the lines
    // below need an open session.
    if (HasFatalFailure() || IsSkipped()) return;
    item_class_ = std::make_unique<Item_Form_Class>();
    Register_Tailoring_Editors();
    attrs_ = sys_table("S_CTRL_ATTR_TBL", "FORM_NAME");
    security_ = sys_table("S_FORM_CTRL_SECURITY_TBL", "FORM_NAME");
    users_ = sys_table("S_USER_TBL", "USER_ID");
    // The security reader joins the users' groups.
    sys_table("S_USER_GRP_TBL", "USER_ID");
    comp_ = Get_Session_Comp_Id(id_);
    // The session's user and the current user's type outlive a single test, so both old values are
    // kept for TearDown.
    user_before_ = Get_Session_User_Id(id_);
    Set_Session_User_Id(id_, prefix_ + "ME");
    type_before_ = Current_User().Local_User_Type();
    // The tests run as an administrator, who may edit the rows of all users. The test of a user's
    // own attributes lowers this again.
    Current_User().SetLocal_User_Type(utADMIN_USER);
    add_dict("S_USER", "S_USER_TBL");
    add_dict("S_GROUP", "S_GRP_TBL");
    // U1 is the normal user whose rows are edited, ME is the session's own user, SU has the type
    // "S" that the security editor turns down, and G1 is a group.
    add_user("ME", "U", "N");
    add_user("U1", "U", "N");
    add_user("SU", "U", "S");
    add_user("G1", "G", "N");
  }
  void TearDown() override {
    // session_ is null when SetUp did not get that far. The type is restored in either case, since
    // type_before_ has a default of its own.
    if (session_ != nullptr) Set_Session_User_Id(id_, user_before_);
    Current_User().SetLocal_User_Type(type_before_);
    // Released before the base TearDown, in reverse order of SetUp.
    item_class_.reset();
    Item_Db_Test::TearDown();
  }

  // Adds a one-level dictionary over a system table. Users and groups both keep their code in
  // USER_ID, and the single level of 50 characters takes the prefixed ids whole. The table entry
  // is looked up, not created, so nothing here has to free it.
  void add_dict(const std::string& id, const std::string& table) {
    auto dict = std::make_shared<O_Dict>();
    dict->SetId(id);
    dict->session_id = id_;
    dict->Comp_Id = comp_;
    dict->SetFld_Names_Arab("USER_ID");
    dict->SetMaster_Table_Info(Find_Table_Info_By_Name(table));
    dict->Format().Levels().SetCount(1);
    dict->Format().Levels().Put(1, 50);
    dict->loaded = kLogicTrue;
    ASSERT_NE(Add_Comp_Dict(id_, comp_, dict), nullptr);
  }
  // A user or group "prefix + id" named "Name of " + id.
  void add_user(const std::string& id, const char* obj_type, const char* user_type) {
    Sql_Statement insert("INSERT INTO " + users_ +
                         " (S_SERIAL, OBJ_TYPE, USER_ID, ANAME, LNAME, USER_TYPE) VALUES (:S, :O, :U, :A, :L, :T)");
    insert.bind_text("S", prefix_ + "S" + id);
    insert.bind_text("O", obj_type);
    insert.bind_text("U", prefix_ + id);
    insert.bind_text("A", "Name of " + id);
    insert.bind_text("L", "Name of " + id);
    insert.bind_text("T", user_type);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  // Stores a row as an earlier save could have left it. Unlike add_user it takes the user id as it
  // stands, so callers pass "NO" or add the prefix themselves.
  void add_attr_row(const std::string& form, const std::string& user, const std::string& ctrl, const char* changed,
                    const std::string& lcaption = "") {
    // Static, so serials go on counting over the tests of one run instead of starting again at 1.
    static int serial = 0;
    Sql_Statement insert("INSERT INTO " + attrs_ +
                         " (S_SERIAL, COMP_ID, FORM_NAME, USER_ID, CTRL_NAME, CHANGED, CTRL_LCAPTION, S_PARAM)"
                         " VALUES (:S, :C, :F, :U, :N, :G, :L, 'SEARCH_STATUS=SINGLE')");
    insert.bind_text("S", prefix_ + "A" + std::to_string(++serial));
    insert.bind_text("C", comp_);
    insert.bind_text("F", form);
    insert.bind_text("U", user);
    insert.bind_text("N", ctrl);
    insert.bind_text("G", changed);
    insert.bind_text("L", lcaption);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  // The rows of the query (one bound value :P), each column as text.
  Rows rows(const std::string& sql, const std::string& value) {
    Sql_Statement select(sql);
    select.bind_text("P", value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << sql << ": " << setup_->last_error().message;
    Rows all;
    // An empty result is tested for on its own, before the end-of-rows test and before any value
    // is read.
    for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
      std::vector<std::string> row;
      for (std::size_t c = 0; c < result.columns().size(); ++c) row.push_back(result.value(static_cast<int>(c)).text);
      all.push_back(row);
    }
    return all;
  }

  // The fixture screen named `name`: a page control with page PAGE_A, a
  // grid LINES (QTY, and a column hidden for good), and two secured
  // buttons: MY_BTN with a hint only, BARE_BTN with neither caption nor
  // hint; activated, so its pop-up items exist.
  std::unique_ptr<O_DEForm> target(const std::string& name) {
    // Can return null, which is why the tests assert on the result before using it.
    std::unique_ptr<O_DEForm> form = Item_Form_Class::Make(id_);
    if (!form) return form;
    // The name must be set before Activate_Form, because stored attributes are found by the
    // screen's name and a reopened screen has to wear them.
    form->setObjectName(QString::fromStdString(name));
    auto* pages = new O_PageControl(form.get());
    pages->setGeometry(16, 140, 420, 40);
    auto* page = new QWidget;
    page->setObjectName("PAGE_A");
    pages->addTab(page, "Page A");
    pages->SetCaptions_A({"Page A"});
    pages->SetCaptions_L({"Page A"});
    auto* grid = new O_Grid(form.get());
    grid->SetName("LINES");
    grid->setGeometry(16, 400, 420, 80);
    grid->Caption().Assign("Lines", "Lines");
    grid->Add_column("QTY", IS_NUM_EDIT)->Caption().Assign("Qty", "Qty");
    O_Column* hidden = grid->Add_column("SECRET", IS_EDIT);
    // This column must never be offered by the attributes editor; the listing test looks for it
    // and expects row 0.
    hidden->SetCtrl_Mode_Loaded(CONTROL_IS_ALWAYS_HIDDEN);
    // Loaded comes after the columns are added and before the grid is registered with the screen.
    grid->Loaded();
    form->Register_Control(grid, 99);
    for (const char* id : {"MY_BTN", "BARE_BTN"}) {
      auto* button = new o_button(form.get());
      button->SetName(id);
      // Both editors list the secured buttons, so without this mark neither button would appear.
      button->SetCtrl_Security(csSecured);
      button->setGeometry(300, 10, 60, 24);
      // BARE_BTN gets no hint on purpose: its caption in the editors must then fall back to its
      // id, as in "[Btn]BARE_BTN".
      if (std::string(id) == "MY_BTN") button->Hint().Assign("Hint only", "Hint only");
    }
    form->Activate_Form();
    return form;
  }

  // Opens an editor without a dialog, on the given screen. The result is null when the class is
  // not registered or is of another type. When it returns, the grid of controls is already filled,
  // so tests read rows at once.
  template <class T>
  std::unique_ptr<T> editor(const char* class_name, o_preForm* parent, T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, id_);
    std::unique_ptr<T> screen(dynamic_cast<T*>(made.release()));
    if (!screen) return screen;
    EXPECT_EQ(screen->Load_Status(), 0) << screen->Load_Error();
    // The parent is the screen whose controls are listed, so it has to be known before Start_Form.
    screen->SetForm_Parent(parent);
    screen->Set_Lang(language);
    screen->set_full_permission();
    screen->Start_Form(screen.get());
    return screen;
  }
  // Rows count from 1, so 0 can mean "not found". Passing an earlier hit as `after` finds the next
  // row of the same name, as needed when a control and a grid column share one.
  static int row_of(O_Grid* grid, const std::string& name, int after = 0) {
    for (int row = after + 1; row <= grid->Row_Count(); ++row)
      if (grid->Get_astext("CTRL_NAME", row) == name) return row;
    return 0;
  }
  // Sets a value and runs its validation, on which the editors react to a new user. Where a test
  // needs a value that has not been validated, it calls SetAsText alone.
  static void choose(O_Control* control, const std::string& text) {
    control->SetAsText(text);
    control->DoBuffer2Screen(control->GetLanguage());
    control->Force_DoValidate();
  }
  // Looks for a part of the text in all boxes recorded so far. A test that expects the same
  // message twice must clear messages_ in between.
  bool said(const std::string& text) {
    return std::any_of(messages_.boxes.begin(), messages_.boxes.end(),
                       [&](const Message_Recorder::Box& box) { return box.text.find(text) != std::string::npos; });
  }

  std::string attrs_, security_, users_, comp_, user_before_;
  // The default matters when SetUp is skipped before the real value is read, because TearDown
  // writes it back regardless.
  T_User_Type type_before_ = utNORMAL_USER;
  std::unique_ptr<Item_Form_Class> item_class_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Tailoring_Editors_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Tailoring_Editors_Test, AttributesListFiveGroupsAndKeepOnlyTheRowsInForce) {
  // The same upper-case spelling names the screen and the seeded rows, so the two match whatever
  // the engine's rules on letter case.
  const std::string name = Upper_Text(prefix_ + "TGT");
  // Three stale rows: GONE names a control the screen does not have, and the two of user OT differ
  // only in CHANGED. The save of all users' attributes must drop GONE and OT's row "0", and keep
  // OT's row "1".
  add_attr_row(name, "NO", "GONE", "1");
  add_attr_row(name, prefix_ + "OT", "CODE", "0");
  add_attr_row(name, prefix_ + "OT", "LNAME", "1");
  auto form = target(name);
  ASSERT_NE(form, nullptr);
  auto attributes = editor<TCtrls_Attributes_Form>("TCTRLS_ATTRIBUTES_FORM", form.get());
  ASSERT_NE(attributes, nullptr);
  O_Grid* grid = attributes->Ctrls_Grid();

  // Pages, data controls by position, the grid and its shown columns,
  // secured buttons, secured pop-up items.
  struct Listed {
    const char* name;
    const char* type;
    const char* caption;  // second language
  };
  const Listed listed[] = {
      {"PAGE_A", "IS_PAGE", "[Page]Page A"}, {"CODE", "IS_EDIT", "Code"},
      {"ANAME", "IS_EDIT", "Arabic name"},   {"LNAME", "IS_EDIT", "Latin name"},
      {"LINES", "IS_GRID", "[Grid]Lines"},   {"QTY", "IS_NUM_COLUMN", "[COL]Qty"},
      {"MY_BTN", "IS_BUTTON", "[Btn]Hint only"}, {"BARE_BTN", "IS_BUTTON", "[Btn]BARE_BTN"},
  };
  // Each row must lie below the one before it, so the loop checks the order of the groups as well
  // as their contents.
  int previous = 0;
  for (const Listed& l : listed) {
    const int row = row_of(grid, l.name);
    EXPECT_GT(row, previous) << l.name;
    EXPECT_EQ(grid->Get_astext("CTRL_TYPE", row), l.type) << l.name;
    EXPECT_EQ(grid->Get_ltext("CTRL_CAPTION", row), l.caption) << l.name;
    previous = row;
  }
  EXPECT_EQ(row_of(grid, "SECRET"), 0) << "hidden for good";
  // Scanning upwards leaves the topmost pop-up row in menu. If that one is below the last button,
  // the others are too.
  int menu = 0;
  for (int row = grid->Row_Count(); row > 0; --row)
    if (grid->Get_astext("CTRL_TYPE", row) == "IS_MENU") menu = row;
  EXPECT_GT(menu, previous) << "secured pop-up items come last";

  // All users: the listed rows whose CHANGED is "1".
  EXPECT_EQ(attributes->Key_User_Id(), "NO");
  const int aname = row_of(grid, "ANAME"), lname = row_of(grid, "LNAME"), button = row_of(grid, "MY_BTN");
  // CHANGED decides what is stored: of all the listed rows only these three may reach the table.
  for (const int row : {aname, lname, button}) grid->Set_aslogic("CHANGED", row, kLogicTrue);
  // One change of each sort, to be recognised when the screen opens again: ANAME hidden, LNAME
  // given a new caption, MY_BTN disabled.
  grid->Set_astext("CTRL_MODE", aname, "H");
  grid->Set_ltext("CTRL_CAP", lname, "English");
  grid->Set_astext("CTRL_MODE", button, "D");
  // Pressing the button takes the whole path a user takes, not just the save routine.
  attributes->Panel()->click_btn("SYS_BTN_PROCESS");
  const std::string of_form = "SELECT CTRL_NAME, CHANGED, S_PARAM FROM " + attrs_ + " WHERE FORM_NAME = :P AND USER_ID";
  const Rows all_users = rows(of_form + " = 'NO' ORDER BY CTRL_NAME", name);
  // Exactly three also proves that the seeded row GONE was removed.
  ASSERT_EQ(all_users.size(), 3u);
  EXPECT_EQ(all_users[0][0], "ANAME");
  EXPECT_EQ(all_users[1][0], "LNAME");
  EXPECT_EQ(all_users[2][0], "MY_BTN");
  for (const auto& row : all_users) EXPECT_EQ(row[1], "1") << row[0];
  // The row keeps the kind of control inside S_PARAM, as a name=value entry.
  EXPECT_NE(all_users[2][2].find("CTRL_TYPE=IS_BUTTON"), std::string::npos) << all_users[2][2];
  // Another user's row out of force is gone, his row in force stays.
  EXPECT_EQ(rows("SELECT CTRL_NAME FROM " + attrs_ + " WHERE FORM_NAME = :P AND USER_ID <> 'NO'", name),
            Rows({{"LNAME"}}));
  EXPECT_EQ(Is_Ctrl_Attr_Form(name), kLogicTrue);

  // The screen opened again wears them; the editor reads them back.
  auto again = target(name);
  // The stored mode "H" arrives on the control as hidden for good, not as an ordinary hidden
  // state.
  EXPECT_EQ(again->Get_Control("ANAME")->GetCtrl_Mode(), CONTROL_IS_ALWAYS_HIDDEN);
  EXPECT_EQ(again->Get_Control("LNAME")->findChild<QLabel*>()->text().toStdString(), "English");
  EXPECT_FALSE(Find_Form_Button(again.get(), "MY_BTN")->Enabled());
  auto reread = editor<TCtrls_Attributes_Form>("TCTRLS_ATTRIBUTES_FORM", again.get());
  O_Grid* shown = reread->Ctrls_Grid();
  EXPECT_EQ(shown->Get_aslogic("CHANGED", row_of(shown, "ANAME")), kLogicTrue);
  EXPECT_EQ(shown->Get_astext("CTRL_MODE", row_of(shown, "ANAME")), "H");
  // No row was stored for CODE, so it must come back unmarked.
  EXPECT_EQ(shown->Get_aslogic("CHANGED", row_of(shown, "CODE")), kLogicFalse);
}

TEST_P(Tailoring_Editors_Test, AttributeRowsEditByKindAndTakeStoredValuesOnce) {
  const std::string name = Upper_Text(prefix_ + "EDT");
  // A single stored row for the name ANAME, while the screen below offers that name twice.
  add_attr_row(name, "NO", "ANAME", "1", "Stored");
  auto form = target(name);
  ASSERT_NE(form, nullptr);
  // A grid column named like a data control, on a grid of two lines.
  auto* twin = new O_Grid(form.get());
  twin->SetName("TWIN");
  twin->Add_column("ANAME", IS_TEXT_EDIT);
  twin->Add_column("NOTE", IS_TEXT_EDIT)->SetLine_No(2);
  twin->SetMax_Lines(2);
  twin->Loaded();
  form->Register_Control(twin, 100);
  auto attributes = editor<TCtrls_Attributes_Form>("TCTRLS_ATTRIBUTES_FORM", form.get());
  ASSERT_NE(attributes, nullptr);
  O_Grid* grid = attributes->Ctrls_Grid();

  // The data control is listed before the columns of the grids, so the first hit is the control
  // and the second the column of TWIN.
  const int first = row_of(grid, "ANAME"), second = row_of(grid, "ANAME", first);
  ASSERT_GT(second, first);
  // The stored row goes to the first ANAME only. Had it been matched by name for each row, the
  // caption "Stored" would show up on the grid column too.
  EXPECT_EQ(grid->Get_ltext("CTRL_CAP", first), "Stored");
  EXPECT_EQ(grid->Get_aslogic("CHANGED", first), kLogicTrue);
  EXPECT_EQ(grid->Get_ltext("CTRL_CAP", second), "");
  EXPECT_EQ(grid->Get_aslogic("CHANGED", second), kLogicFalse);

  // Which cells take entry, per kind of row, once the row is changed.
  const std::vector<std::string> columns = {"CTRL_MODE", "CTRL_CAP", "DEFAULT_VALUE", "FORCE_DEFAULT",
                                            "CTRL_WIDTH", "SAVE2DICT_TRANS", "S_SAVE_TRANS_LOG"};
  struct Case {
    const char* row;      // null: a secured pop-up item
    int nth;              // 1 the first row of the name, 2 the second
    bool changed;
    const char* allowed;  // one letter per column above: y or n
  };
  // An unchanged row takes no entry at all. A changed data control takes everything; a page, grid,
  // button or pop-up item takes only the mode. The TWIN column is the reverse of these: everything
  // but the mode.
  const Case cases[] = {
      {"LNAME", 1, true, "yyyyyyy"},  {"LNAME", 1, false, "nnnnnnn"}, {"PAGE_A", 1, true, "ynnnnnn"},
      {"LINES", 1, true, "ynnnnnn"},  {"MY_BTN", 1, true, "ynnnnnn"}, {nullptr, 1, true, "ynnnnnn"},
      {"ANAME", 2, true, "nyyyyyy"},
  };
  // The name of the pop-up item comes from the screen's own menu, so it is read from the grid
  // instead of being written into the table above.
  std::string menu;
  for (int row = grid->Row_Count(); row > 0; --row)
    if (grid->Get_astext("CTRL_TYPE", row) == "IS_MENU") menu = grid->Get_astext("CTRL_NAME", row);
  for (const Case& c : cases) {
    int row = row_of(grid, c.row != nullptr ? c.row : menu);
    // For the second row of a name the search goes on after the first hit.
    if (c.nth == 2) row = row_of(grid, c.row, row);
    ASSERT_GT(row, 0) << (c.row != nullptr ? c.row : menu);
    grid->Set_aslogic("CHANGED", row, c.changed ? kLogicTrue : kLogicFalse);
    // CHANGED itself must accept entry in both states, or a row could not be switched on again.
    EXPECT_EQ(grid->PreValid_Cell("CHANGED", row), kLogicTrue) << c.row;
    for (std::size_t i = 0; i < columns.size(); ++i)
      EXPECT_EQ(grid->PreValid_Cell(columns[i], row), c.allowed[i] == 'y' ? kLogicTrue : kLogicFalse)
          << (c.row != nullptr ? c.row : menu) << " " << c.nth << " " << columns[i] << (c.changed ? " changed" : "");
  }
}

// For a user without administrator rights the editor is fixed on his own id. He sees his own rows
// and is not shown the ones stored for all users.
TEST_P(Tailoring_Editors_Test, AttributesOfAUserWhoIsNoSuperUserAreHisOwn) {
  const std::string name = Upper_Text(prefix_ + "OWN");
  add_attr_row(name, prefix_ + "ME", "CODE", "1", "Mine");
  add_attr_row(name, "NO", "LNAME", "1", "Everyone's");
  // Lowered before the editor opens, because the user control is already filled and locked when
  // editor() returns.
  Current_User().SetLocal_User_Type(utNORMAL_USER);
  auto form = target(name);
  ASSERT_NE(form, nullptr);
  auto attributes = editor<TCtrls_Attributes_Form>("TCTRLS_ATTRIBUTES_FORM", form.get());
  auto* user = dynamic_cast<O_Control*>(attributes->Get_Control("USER_ID"));
  EXPECT_EQ(user->GetAsText(), prefix_ + "ME");
  EXPECT_EQ(user->Is_Editable(), kLogicFalse);
  EXPECT_EQ(dynamic_cast<O_Control*>(attributes->Get_Control("USER_NAME"))->GetAsText(), "Name of ME");
  O_Grid* grid = attributes->Ctrls_Grid();
  EXPECT_EQ(grid->Get_ltext("CTRL_CAP", row_of(grid, "CODE")), "Mine");
  // Seeded under "NO" with the caption "Everyone's", which must not appear here.
  EXPECT_EQ(grid->Get_ltext("CTRL_CAP", row_of(grid, "LNAME")), "") << "the all-users row is not his";
}

TEST_P(Tailoring_Editors_Test, ASearchScreenTargetOffersNoDefaultsAndNoDisable) {
  auto form = target(Upper_Text(prefix_ + "SRC"));
  ASSERT_NE(form, nullptr);
  // Set before the editor is opened on the screen, since the editor fits its columns and modes to
  // the kind of screen while starting.
  form->form_data().Form_Type = ftSearch_Form;
  auto attributes = editor<TCtrls_Attributes_Form>("TCTRLS_ATTRIBUTES_FORM", form.get());
  O_Grid* grid = attributes->Ctrls_Grid();
  for (const char* id : {"DEFAULT_VALUE", "FORCE_DEFAULT", "PRN_ORDER", "SEARCH_ORDER", "SAVE2DICT_TRANS"})
    EXPECT_EQ(grid->get_column_by_id(id)->GetCtrl_Mode(), CONTROL_IS_ALWAYS_HIDDEN) << id;
  auto* modes = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id("CTRL_MODE"));
  // A search screen offers the empty mode and "H". The third one, which a data-entry screen still
  // has below, is left out.
  ASSERT_EQ(modes->Items_Count(), 2);
  EXPECT_EQ(modes->Item_Key(LATIN, 0), "");
  EXPECT_EQ(modes->Item_Key(LATIN, 1), "H");
  // A data-entry target keeps them.
  auto plain = target(Upper_Text(prefix_ + "DE"));
  auto full = editor<TCtrls_Attributes_Form>("TCTRLS_ATTRIBUTES_FORM", plain.get());
  EXPECT_EQ(full->Ctrls_Grid()->get_column_by_id("DEFAULT_VALUE")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_EQ(dynamic_cast<O_Combo_Column*>(full->Ctrls_Grid()->get_column_by_id("CTRL_MODE"))->Items_Count(), 3);
}

// The dialog keeps one row for each control and user: the first save for a user inserts it, and a
// later one replaces its values.
TEST_P(Tailoring_Editors_Test, ThePropertiesDialogWritesOneRowPerControlAndUser) {
  const std::string name = Upper_Text(prefix_ + "PRP");
  auto form = target(name);
  ASSERT_NE(form, nullptr);
  O_CustomControl* lname = form->Get_Control("LNAME");
  struct Case {
    const char* user;      // without the prefix; "" all users
    int mode;              // item of CTRL_MODE
    int search;            // item of SEARCH_STATUS, -1 none
    const char* key_user;  // stored USER_ID
    const char* stored_mode;
    const char* search_param;  // "" none in S_PARAM
  };
  // The items of CTRL_MODE stand for "", "D" and "H" in that order, so item 2 stores "H". Items 1
  // and 2 of SEARCH_STATUS store SINGLE and NONE. The last case uses U1 again to show that its row
  // is rewritten and not doubled.
  const Case cases[] = {
      {"", 2, -1, "NO", "H", ""},
      {"U1", 0, 1, "U1", "", "SEARCH_STATUS=SINGLE"},
      {"U1", 1, 2, "U1", "D", "SEARCH_STATUS=NONE"},  // the same row again
  };
  Modal_Driver driver;
  std::string title;
  for (const Case& c : cases) {
    // Queued before Show_Ctrl_Prop_Form, which does not return until the dialog has closed. Values
    // needed afterwards, such as the title, are copied out here.
    driver.then([&](QDialog& dialog) {
      auto* props = dialog.findChild<To_ctrl_prop_form*>();
      ASSERT_NE(props, nullptr);
      title = props->Title().LText();
      auto* user = dynamic_cast<O_Control*>(props->Get_Control("USER_ID"));
      if (*c.user != '\0') choose(user, prefix_ + c.user);
      auto* search = dynamic_cast<O_PreComboBox*>(props->Get_Control("SEARCH_STATUS"));
      EXPECT_EQ(search->Items_Count(), 3);
      // The search status belongs to a single user, so it refuses entry as long as all users are
      // meant.
      EXPECT_EQ(search->DoPreValidate(), *c.user != '\0' ? kLogicTrue : kLogicFalse);
      if (c.search >= 0) search->SetSelected_Item(c.search);
      dynamic_cast<O_PreComboBox*>(props->Get_Control("CTRL_MODE"))->SetSelected_Item(c.mode);
      dynamic_cast<O_CHECKBOX*>(props->Get_Control("FORCE_DEFAULT"))->SetChecked(true);
      props->Panel()->click_btn("SYS_BTN_PROCESS");
      EXPECT_FALSE(dialog.isVisible()) << "closed after the commit";
    });
    Show_Ctrl_Prop_Form(lname);
    const std::string key = *c.user != '\0' ? prefix_ + c.key_user : std::string(c.key_user);
    const Rows stored = rows("SELECT CTRL_MODE, CHANGED, FORCE_DEFAULT, S_PARAM FROM " + attrs_ +
                                 " WHERE FORM_NAME = :P AND CTRL_NAME = 'LNAME' AND USER_ID = '" + key + "'",
                             name);
    // Still one row after the third case, although U1 was saved twice.
    ASSERT_EQ(stored.size(), 1u) << key;
    EXPECT_EQ(stored[0][0], c.stored_mode) << key;
    EXPECT_EQ(stored[0][1], "1");
    EXPECT_EQ(stored[0][2], "1");
    EXPECT_NE(stored[0][3].find("S_SAVE_TRANS_LOG=0"), std::string::npos) << stored[0][3];
    if (*c.search_param != '\0') {
      EXPECT_NE(stored[0][3].find(c.search_param), std::string::npos) << stored[0][3];
    } else {
      EXPECT_EQ(stored[0][3].find("SEARCH_STATUS"), std::string::npos) << stored[0][3];
    }
  }
  EXPECT_EQ(driver.runs, 3);
  EXPECT_EQ(title, "Ctrl Properties  Latin name");
  // Three saves leave two rows, one under "NO" and one under U1.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + attrs_ + " WHERE FORM_NAME = :P", name), Rows({{"2"}}));
  // A control outside any screen opens nothing.
  O_EDIT loose;
  Show_Ctrl_Prop_Form(&loose);
  // No handler is queued for this call, and the unchanged count shows that no dialog came up.
  EXPECT_EQ(driver.runs, 3);
}

// One editor is kept open through all steps: the kinds of control, two saves for a user, one for a
// group, and a refused user. Later steps rely on the state the earlier ones leave.
TEST_P(Tailoring_Editors_Test, SecurityKeepsOffAndOnRowsOfAUserOrAGroup) {
  const std::string name = Upper_Text(prefix_ + "SEC");
  auto form = target(name);
  ASSERT_NE(form, nullptr);
  auto security = editor<TForm_Ctrl_Security>("TFORM_CTRL_SECURITY", form.get());
  ASSERT_NE(security, nullptr);
  O_Grid* grid = security->Ctrls_Grid();
  auto* kind = dynamic_cast<O_PreComboBox*>(security->Get_Control("CTRL_TYPE"));
  // Only "Buttons-Menus" lists anything.
  for (const int item : {1, 2, 3, 0}) {
    kind->SetSelected_Item(item);
    security->Load_Ctrls();
    EXPECT_EQ(row_of(grid, "MY_BTN") > 0, item == 0) << item;
    // With nothing to list the grid still answers for row 1, with an empty name.
    EXPECT_EQ(grid->Get_astext("CTRL_NAME", 1).empty(), item != 0) << item;
  }
  struct Listed {
    const char* name;
    const char* caption;
    const char* menu_id;
    const char* class_type;
  };
  const Listed listed[] = {{"PAGE_A", "Page A", "TAB", "3"},
                           {"MY_BTN", "Hint only", "BTN", "1"},
                           {"BARE_BTN", "BARE_BTN", "BTN", "1"},
                           {nullptr, nullptr, "MENU", "2"}};
  int item_row = 0;
  for (int row = grid->Row_Count(); row > 0; --row)
    if (grid->Get_astext("MENU_ID", row) == "MENU") item_row = row;
  // The pop-up item is not known by name beforehand, so its id is taken from the grid and used in
  // the expected rows below.
  const std::string item = grid->Get_astext("CTRL_NAME", item_row);
  for (const Listed& l : listed) {
    const int row = l.name != nullptr ? row_of(grid, l.name) : item_row;
    const std::string what = l.name != nullptr ? l.name : item;
    ASSERT_GT(row, 0) << what;
    if (l.caption != nullptr) {
      EXPECT_EQ(grid->Get_ltext("CTRL_CAPTION", row), l.caption) << what;
    }
    EXPECT_FALSE(grid->Get_ltext("CTRL_CAPTION", row).empty()) << what;
    EXPECT_EQ(grid->Get_astext("MENU_ID", row), l.menu_id) << what;
    EXPECT_EQ(grid->Get_astext("CTRL_CLASS_TYPE", row), l.class_type) << what;
    EXPECT_EQ(grid->Get_astext("ACTION_ID", row), "ON_OFF") << what;
    // Nothing is stored for this screen yet, so every control starts at "0", the choice that is
    // never written.
    EXPECT_EQ(grid->Get_astext("ACTION_CHOICE", row), "0") << what;
  }

  // A user: "None" rows are not kept; another row of his goes.
  auto* user = dynamic_cast<O_Control*>(security->Get_Control("USER_NO"));
  choose(user, prefix_ + "U1");
  grid->Set_astext("ACTION_CHOICE", row_of(grid, "MY_BTN"), "1");
  grid->Set_astext("ACTION_CHOICE", row_of(grid, "PAGE_A"), "2");
  security->Panel()->click_btn("SYS_BTN_PROCESS");
  // Choosing the user again loads his stored rows. MY_BTN is not touched after this, so its "1" in
  // the second save must come from the table.
  choose(user, prefix_ + "U1");
  // PAGE_A was stored with "2" by the first save. Setting it back to "0" must delete that row,
  // which leaves MY_BTN and the pop-up item.
  grid->Set_astext("ACTION_CHOICE", row_of(grid, "PAGE_A"), "0");
  grid->Set_astext("ACTION_CHOICE", row_of(grid, item), "2");
  security->Panel()->click_btn("SYS_BTN_PROCESS");
  const std::string select = "SELECT CTRL_NAME, ACTION_ID, ACTION_CHOICE, MENU_ID, OBJ_TYPE, COMP_NO FROM " +
                             security_ + " WHERE FORM_NAME = :P AND USER_NO = ";
  // Ordering by MENU_ID puts "BTN" before "MENU", which fixes the order of the expected rows.
  EXPECT_EQ(rows(select + "'" + prefix_ + "U1' ORDER BY MENU_ID", name),
            Rows({{"MY_BTN", "ON_OFF", "1", "BTN", "U", comp_}, {item, "ON_OFF", "2", "MENU", "U", comp_}}));
  EXPECT_EQ(Is_Ctrl_Security_Form(name), kLogicTrue);
  // The security reader reads what was written.
  O_Form_Ctrl_Security reader(id_, name);
  reader.Load_User_Data(prefix_ + "U1");
  ASSERT_NE(reader.Ctrl_Security_List().Get_Ctrl("MY_BTN"), nullptr);
  // The stored choice "1" means off to the reader.
  EXPECT_EQ(reader.Ctrl_Security_List().Get_Ctrl("MY_BTN")->First_Choice(), saOff);

  // A group is stored under its id with OBJ_TYPE "G".
  auto* obj_type = dynamic_cast<O_Control*>(security->Get_Control("OBJ_TYPE"));
  obj_type->SetAsText("G");
  // Setting the text does not by itself run the handler, so it is called directly. It switches the
  // user control from the users' dictionary to the groups'.
  security->OBJ_TYPEChangeValue(obj_type);
  EXPECT_EQ(user->GetDict_ID(), "S_GROUP");
  choose(user, prefix_ + "G1");
  grid->Set_astext("ACTION_CHOICE", row_of(grid, "BARE_BTN"), "1");
  security->Panel()->click_btn("SYS_BTN_PROCESS");
  // Only BARE_BTN is expected: the choices made for U1 must not be carried over to the group.
  EXPECT_EQ(rows(select + "'" + prefix_ + "G1'", name), Rows({{"BARE_BTN", "ON_OFF", "1", "BTN", "G", comp_}}));

  // A user who is not a normal user: told, and the process button stays off.
  obj_type->SetAsText("U");
  security->OBJ_TYPEChangeValue(obj_type);
  // SU exists, so what is refused is his type "S" and not an unknown id.
  choose(user, prefix_ + "SU");
  EXPECT_TRUE(said("User is not a normal user"));
  EXPECT_FALSE(security->Panel()->Button("SYS_BTN_PROCESS")->Enabled());
  // The button must come back once a normal user is chosen, or the editor would stay locked after
  // one wrong entry.
  choose(user, prefix_ + "U1");
  EXPECT_TRUE(security->Panel()->Button("SYS_BTN_PROCESS")->Enabled());
}

// Opened from a grid, the security editor works for that grid: its rows are stored under the
// grid's full name, and neither the pages nor the buttons of the surrounding screen are listed.
TEST_P(Tailoring_Editors_Test, GridSecurityUsesTheGridsFullNameWithoutPages) {
  auto form = target(Upper_Text(prefix_ + "GRD"));
  ASSERT_NE(form, nullptr);
  auto* lines = dynamic_cast<O_Grid*>(form->Get_Control("LINES"));
  Modal_Driver driver;
  driver.then([&](QDialog& dialog) {
    auto* security = dialog.findChild<TForm_Ctrl_Security*>();
    ASSERT_NE(security, nullptr);
    EXPECT_EQ(security->Grid, lines);
    EXPECT_EQ(dynamic_cast<O_Control*>(security->Get_Control("FORM_NAME"))->GetAsText(), Get_Grid_Full_Name(lines));
    O_Grid* grid = security->Ctrls_Grid();
    EXPECT_EQ(row_of(grid, "PAGE_A"), 0);
    EXPECT_EQ(row_of(grid, "MY_BTN"), 0) << "the screen's buttons are not the grid's";
  });
  Show_Grid_Ctrl_Security(lines);
  EXPECT_EQ(driver.runs, 1);
}

TEST_P(Tailoring_Editors_Test, SecurityWithoutItsTableWritesNothing) {
  // This entry is shared by everything that looks the table up by name, so the change made here
  // must be undone before the test ends.
  O_Table_Info* table = Find_Table_Info_By_Name("S_FORM_CTRL_SECURITY_TBL");
  const std::string real_id = table->Table_Id();
  // The id now leads to a table that does not exist. The existence mark is reset along with it, so
  // that an answer found for the real table is not used for this one.
  table->SetTable_Id("ZZ" + prefix_);
  table->SetTable_Is_Exist(ltNon);
  auto form = target(Upper_Text(prefix_ + "NOT"));
  auto security = editor<TForm_Ctrl_Security>("TFORM_CTRL_SECURITY", form.get());
  messages_.clear();
  choose(dynamic_cast<O_Control*>(security->Get_Control("USER_NO")), prefix_ + "U1");
  EXPECT_TRUE(said("DATA TABLE IS NOT EXIST"));
  EXPECT_GT(security->Ctrls_Grid()->Row_Count(), 0) << "listed all the same";
  // The same message is expected again from the save, so the one from choosing the user must go
  // first.
  messages_.clear();
  security->Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(said("DATA TABLE IS NOT EXIST"));
  // Put back with the mark reset once more, so that later tests find the real table.
  table->SetTable_Id(real_id);
  table->SetTable_Is_Exist(ltNon);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + security_ + " WHERE USER_NO = :P", prefix_ + "U1"), Rows({{"0"}}));
}

TEST_P(Tailoring_Editors_Test, IdsWithControlCharactersAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* name;
    const char* screen_suffix;  // appended to the screen's name
    const char* user;           // typed into the user control as it stands
  };
  // In the first case only the user id holds a control character, in the second only the screen's
  // name, so each check is met alone. The escape ends before the "X", which is no hexadecimal
  // digit.
  const Case cases[] = {
      {"user id", "", "U\x01X"},
      {"screen name", "\x02", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The suffix is added after Upper_Text, so the control character reaches the screen's name as
    // written.
    const std::string name = Upper_Text(prefix_ + "CC" + std::to_string(++n)) + c.screen_suffix;
    auto form = target(name);
    ASSERT_NE(form, nullptr);
    // The attributes editor.
    auto attributes = editor<TCtrls_Attributes_Form>("TCTRLS_ATTRIBUTES_FORM", form.get());
    auto* user = dynamic_cast<O_Control*>(attributes->Get_Control("USER_ID"));
    // Set without validation, so that it is the save that has to refuse the value.
    user->SetAsText(c.user);
    O_Grid* grid = attributes->Ctrls_Grid();
    // One row is marked, so the save has something to write and nothing but the refusal can keep
    // the table empty.
    grid->Set_aslogic("CHANGED", row_of(grid, "CODE"), kLogicTrue);
    messages_.clear();
    attributes->Panel()->click_btn("SYS_BTN_PROCESS");
    EXPECT_TRUE(said("Invalid Data")) << c.name;
    // The security editor.
    auto security = editor<TForm_Ctrl_Security>("TFORM_CTRL_SECURITY", form.get());
    // Here the id only has to be present, so that in the second case the screen's name is the
    // reason for the refusal.
    dynamic_cast<O_Control*>(security->Get_Control("USER_NO"))->SetAsText(*c.user != '\0' ? c.user : "U1");
    security->Load_Ctrls();
    security->Ctrls_Grid()->Set_astext("ACTION_CHOICE", 1, "1");
    messages_.clear();
    security->Panel()->click_btn("SYS_BTN_PROCESS");
    EXPECT_TRUE(said("Invalid Data")) << c.name;
    // The properties dialog.
    Modal_Driver driver;
    // All three editors are tried on the same screen; only after the third are the two tables
    // counted.
    driver.then([&](QDialog& dialog) {
      auto* props = dialog.findChild<To_ctrl_prop_form*>();
      dynamic_cast<O_Control*>(props->Get_Control("USER_ID"))->SetAsText(c.user);
      messages_.clear();
      props->Panel()->click_btn("SYS_BTN_PROCESS");
      EXPECT_TRUE(said("Invalid Data")) << c.name;
    });
    Show_Ctrl_Prop_Form(form->Get_Control("CODE"));
    // The pattern covers the screens of both cases, with or without the suffix, so a row written
    // under a shortened name would be found as well.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + attrs_ + " WHERE FORM_NAME LIKE :P", prefix_ + "CC%"), Rows({{"0"}}))
        << c.name;
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + security_ + " WHERE FORM_NAME LIKE :P", prefix_ + "CC%"),
              Rows({{"0"}}))
        << c.name;
  }
}

// A save replaces a user's rows, so a failure in the middle could lose the old ones. The test
// fails the third insert, when part of the new rows is already written, and expects the table as
// it was.
TEST_P(Tailoring_Editors_Test, ASaveRefusedAtItsThirdInsertKeepsTheUsersRows) {
  const std::string name = Upper_Text(prefix_ + "RFS");
  add_attr_row(name, "NO", "CODE", "1", "Before");
  auto form = target(name);
  ASSERT_NE(form, nullptr);
  // Which prepared statement is the third insert of a whole save.
  const auto third_insert = [](const std::vector<std::string>& statements) {
    int inserts = 0;
    for (std::size_t i = 0; i < statements.size(); ++i)
      if (Upper_Text(statements[i]).find("INSERT") != std::string::npos && ++inserts == 3) return static_cast<int>(i) + 1;
    return 0;
  };
  struct Case {
    const char* editor;
    std::string table, user_column;
  };
  const Case cases[] = {{"attributes", attrs_, "USER_ID"}, {"security", security_, "USER_NO"}};
  for (const Case& c : cases) {
    const bool attributes_case = std::string(c.editor) == "attributes";
    std::unique_ptr<TCtrls_Attributes_Form> attributes;
    std::unique_ptr<TForm_Ctrl_Security> security;
    O_Grid* grid = nullptr;
    const std::string user = attributes_case ? std::string("NO") : prefix_ + "U1";
    if (attributes_case) {
      attributes = editor<TCtrls_Attributes_Form>("TCTRLS_ATTRIBUTES_FORM", form.get());
      grid = attributes->Ctrls_Grid();
      // Every row is marked so that the save surely needs three inserts or more.
      for (int row = 1; row <= grid->Row_Count(); ++row) grid->Set_aslogic("CHANGED", row, kLogicTrue);
    } else {
      security = editor<TForm_Ctrl_Security>("TFORM_CTRL_SECURITY", form.get());
      choose(dynamic_cast<O_Control*>(security->Get_Control("USER_NO")), user);
      grid = security->Ctrls_Grid();
      for (int row = 1; row <= grid->Row_Count(); ++row) grid->Set_astext("ACTION_CHOICE", row, "2");
    }
    // Calls the save routine itself, without the button, so that the trial run stays within the
    // transaction opened around it.
    const auto save = [&] { return attributes_case ? attributes->Save_Attributes() : security->Save_Security(); };
    const std::string count = "SELECT COUNT(*) FROM " + c.table + " WHERE FORM_NAME = :P AND " + c.user_column +
                              " = '" + user + "'";
    // A save that runs whole, rolled back, tells where its third insert is.
    int nth = 0;
    {
      // The trial runs inside an outer transaction so that its writes can be taken back and the
      // real save meets the same rows and prepares the same statements.
      ASSERT_EQ(Start_Session_Trans(id_), 0);
      const Db_Statement_Trace trace;
      EXPECT_EQ(save(), 0) << c.editor;
      nth = third_insert(trace.statements());
      // An error number set on the session makes the end of the transaction roll back instead of
      // commit.
      Set_Session_Error_No(id_, -1);
      End_Session_Trans(id_);
    }
    // With 0 there would be no statement to refuse, and the rest of the case would prove nothing.
    ASSERT_GT(nth, 0) << c.editor;
    const Rows before = rows(count, name);
    {
      // Refuses the statement found by the trial run. The plan lasts only to the end of this
      // block, so the count taken afterwards runs undisturbed.
      const Db_Fault_Plan refused(Db_Fault_Point::prepare, nth);
      messages_.clear();
      (attributes_case ? static_cast<O_PForm*>(attributes.get()) : security.get())
          ->Panel()
          ->click_btn("SYS_BTN_PROCESS");
      // Shows that the save reached the refused statement and did not stop earlier for another
      // reason.
      EXPECT_TRUE(refused.hit()) << c.editor;
    }
    EXPECT_FALSE(messages_.boxes.empty()) << c.editor;
    EXPECT_EQ(rows(count, name), before) << c.editor;
  }
  // The count alone could not tell an old row from a new one. The caption "Before" shows that the
  // original row survived.
  EXPECT_EQ(rows("SELECT CTRL_LCAPTION FROM " + attrs_ + " WHERE FORM_NAME = :P", name), Rows({{"Before"}}));
}

TEST_P(Tailoring_Editors_Test, TheEditorsOpenFromTheirItemsAndAreDrawnInBothLanguages) {
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  for (const T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == LATIN ? "_en.png" : "_ar.png";
    auto form = target(Upper_Text(prefix_ + "PIC"));
    ASSERT_NE(form, nullptr);
    form->Set_Lang(language);
    Modal_Driver driver;
    // Makes a handler that saves a picture of the dialog. The file name is captured by value
    // because the parameter is gone by the time the handler runs; the suffix outlives the handlers
    // and is taken by reference.
    const auto grab = [&](const char* file) {
      return [&, file](QDialog& dialog) {
        EXPECT_TRUE(dialog.grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/" + file +
                                                 QString::fromStdString(suffix)));
      };
    };
    // The three handlers are queued in the order in which the screens are opened below, one for
    // each dialog.
    driver.then([&](QDialog& dialog) {
      auto* attributes = dialog.findChild<TCtrls_Attributes_Form*>();
      ASSERT_NE(attributes, nullptr);
      EXPECT_EQ(attributes->Frm, form.get());
      // Builds the handler and calls it at once, so the picture is taken after the checks and
      // while the dialog is still open.
      grab("ctrls_attributes")(dialog);
    });
    driver.then([&](QDialog& dialog) {
      auto* security = dialog.findChild<TForm_Ctrl_Security*>();
      ASSERT_NE(security, nullptr);
      EXPECT_EQ(security->Frm, form.get());
      // Drawn with a user chosen, so that the picture shows the editor ready for use.
      choose(dynamic_cast<O_Control*>(security->Get_Control("USER_NO")), prefix_ + "U1");
      grab("form_ctrl_security")(dialog);
    });
    driver.then(grab("ctrl_prop"));
    // The first two editors are opened through the screen's own methods, which must hand
    // themselves over as the target; the handlers compare Frm with the screen.
    form->Show_Ctrls_Attributes();
    form->Show_Form_Security();
    Show_Ctrl_Prop_Form(form->Get_Control("LNAME"));
    EXPECT_EQ(driver.runs, 3);
  }
}

}  // namespace
}  // namespace vdo
