// A screen's form attributes and the user's control attributes on both
// engines, and the screen-attributes dialog: which of several form rows
// wins, control-attribute rows on a button, a page, pop-up items and a data
// control of the fixture base-data screen (TBASE_ITEM), a screen not listed
// as having rows that asks nothing, and the dialog writing rows (read back
// with plain SQL) and drawn in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/session_info.h"
#include "data/db/faults.h"
#include "data/field_map.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/item_db_fixture.h"
#include "forms/item_screen.h"
#include "forms/order_screen.h"
#include "forms/screens/de_form.h"
#include "forms/screens/form_attributes_form.h"
#include "modules/popup_menu.h"
#include "session/platform.h"
#include "session/users.h"

namespace vdo {
namespace {

// Tests write attribute rows with plain SQL through setup_, then open a screen whose object name
// matches the rows' FORM_NAME. Names start with prefix_, which keeps the rows of different tests
// apart.
class Form_Attributes_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Item_Db_Test::SetUp();
    // A fatal failure or skip in the base SetUp() only returns from that method, so it has to be
    // checked here before anything relies on the base's set-up.
    if (HasFatalFailure() || IsSkipped()) return;
    item_class_ = std::make_unique<Item_Form_Class>();
    Register_Form_Attributes_Screen();
    form_attrs_ = sys_table("S_FORM_ATTR_TBL", "FORM_NAME");
    ctrl_attrs_ = sys_table("S_CTRL_ATTR_TBL", "FORM_NAME");
    comp_ = Get_Session_Comp_Id(id_);
    user_ = Get_Session_User_Id(id_);
  }
  void TearDown() override {
    // The screen class goes first, while everything the base fixture set up still stands.
    item_class_.reset();
    Item_Db_Test::TearDown();
  }

  // The object name alone decides which attribute rows belong to the screen. A failed creation is
  // passed on as null for the test to assert on.
  std::unique_ptr<O_DEForm> screen(const std::string& name) {
    std::unique_ptr<O_DEForm> form = Item_Form_Class::Make(id_);
    if (form) form->setObjectName(QString::fromStdString(name));
    return form;
  }

  // Only rec_owner may be null, which writes SQL NULL; the other pointers are bound as text and
  // need at least an empty string.
  struct Form_Row {
    std::string user;
    const char* rec_owner;  // null: not written
    const char* prn_add;
    const char* printer;
    const char* s_param;
  };
  void add_form_row(const std::string& form, const Form_Row& row) {
    // Static, so the count runs on across tests and engines in this process and a serial is not
    // used twice. Control rows count separately and carry the letter C in place of F.
    static int serial = 0;
    Sql_Statement insert("INSERT INTO " + form_attrs_ +
                         " (S_SERIAL, COMP_ID, FORM_NAME, USER_ID, REC_OWNER, PRN_ADD, DEFAULT_PRINTER, S_PARAM)"
                         " VALUES (:S, :C, :F, :U, :R, :P, :D, :M)");
    insert.bind_text("S", prefix_ + "F" + std::to_string(++serial));
    insert.bind_text("C", comp_);
    insert.bind_text("F", form);
    insert.bind_text("U", row.user);
    if (row.rec_owner != nullptr) insert.bind_text("R", row.rec_owner);
    else insert.bind_null("R");
    insert.bind_text("P", row.prn_add);
    insert.bind_text("D", row.printer);
    insert.bind_text("M", row.s_param);
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  // Writes the row for user NO, the all-users entry, and marks it as changed. An empty mode
  // neither hides nor disables, so such a row serves to set a caption or a parameter.
  void add_ctrl_row(const std::string& form, const std::string& ctrl, const std::string& mode,
                    const std::string& s_param, const std::string& lcaption = "") {
    static int serial = 0;
    Sql_Statement insert("INSERT INTO " + ctrl_attrs_ +
                         " (S_SERIAL, COMP_ID, FORM_NAME, USER_ID, CTRL_NAME, CHANGED, CTRL_MODE, S_PARAM, "
                         "CTRL_LCAPTION) VALUES (:S, :C, :F, 'NO', :N, '1', :M, :P, :L)");
    insert.bind_text("S", prefix_ + "C" + std::to_string(++serial));
    insert.bind_text("C", comp_);
    insert.bind_text("F", form);
    insert.bind_text("N", ctrl);
    insert.bind_text("M", mode);
    insert.bind_text("P", s_param);
    insert.bind_text("L", lcaption);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  std::string form_attrs_, ctrl_attrs_, comp_, user_;
  std::unique_ptr<Item_Form_Class> item_class_;
};

// Each test below runs once per engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, Form_Attributes_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// Rows are read in a fixed order and later ones overwrite earlier ones: all users, then the user,
// then the machine. In the first case the user's row says 0 and "U", the machine's row then says 1
// and "M", and the machine's values stand. A machine row counts only with REC_OWNER 1.
TEST_P(Form_Attributes_Test, TheLastFormRowReadWinsMachineRowsLast) {
  const std::string machine = Get_Computer_Name();
  struct Case {
    const char* name;
    std::vector<Form_Row> rows;
    T_Logic prn_add;
    const char* printer;
    t_change_type changes;
  };
  const Case cases[] = {
      {"a user row off, a machine row on", {{user_, nullptr, "0", "U", ""}, {machine, "1", "1", "M", ""}}, kLogicTrue,
       "M", ctNone},
      {"the user's row over the all-users row", {{"NO", nullptr, "1", "ALL", ""}, {user_, nullptr, "0", "U", ""}},
       kLogicFalse, "U", ctNone},
      {"another user's row is not read", {{"ZZ_OTHER", nullptr, "1", "Z", ""}}, kLogicFalse, "", ctNone},
      {"the machine's name as a user row is not read", {{machine, nullptr, "1", "M", ""}}, kLogicFalse, "", ctNone},
      {"all changes to the log", {{"NO", nullptr, "0", "", "S_SAVE_TRANS_LOG=1"}}, kLogicFalse, "", ctAll},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new screen name per case, so rows of earlier cases cannot mix in.
    const std::string name = prefix_ + "FA" + std::to_string(++n);
    for (const Form_Row& row : c.rows) add_form_row(name, row);
    // Lists the screen as having rows; for a screen that is not listed, loading asks the database
    // nothing, as the end of this test shows.
    Add_Form_Attr_Form(name);
    auto form = screen(name);
    ASSERT_NE(form, nullptr);
    form->Load_Form_Attributes(name);
    EXPECT_EQ(form->Prn_Add(), c.prn_add) << c.name;
    EXPECT_EQ(form->Default_Printer(), c.printer) << c.name;
    EXPECT_EQ(form->Save_changes(), c.changes) << c.name;
  }
  // Rows of a screen not listed at start-up are not looked for.
  const std::string unlisted = prefix_ + "FAX";
  add_form_row(unlisted, {"NO", nullptr, "1", "X", ""});
  auto form = screen(unlisted);
  // Tracing starts after the screen is made, so only statements of the load itself would show. The
  // row written above would have switched Prn_Add() on, had it been read.
  const Db_Statement_Trace traced;
  form->Load_Form_Attributes(unlisted);
  EXPECT_TRUE(traced.statements().empty());
  EXPECT_EQ(form->Prn_Add(), kLogicFalse);
}

// Mode H hides and D disables, while CTRL_TYPE in S_PARAM says which kind of item the name refers
// to. The same kind of name can thus address a toolbar button (SYS_BTN_PRINT as IS_BUTTON) or a
// pop-up item (SYS_BTN_FIRST as IS_MENU).
TEST_P(Form_Attributes_Test, ControlAttributeRowsHideAndDisableButtonsPagesItemsAndControls) {
  const std::string name = prefix_ + "CA";
  add_ctrl_row(name, "SYS_BTN_PRINT", "H", "CTRL_TYPE=IS_BUTTON");
  add_ctrl_row(name, "SYS_BTN_CLEAR_FORM", "D", "CTRL_TYPE=IS_BUTTON");
  add_ctrl_row(name, "PAGE_H", "H", "CTRL_TYPE=IS_PAGE");
  add_ctrl_row(name, "PROPERTY", "D", "CTRL_TYPE=IS_MENU");
  add_ctrl_row(name, "SYS_BTN_FIRST", "H", "CTRL_TYPE=IS_MENU");
  add_ctrl_row(name, "LNAME", "", "S_SAVE_TRANS_LOG=1", "English name");
  add_ctrl_row(name, "L_QTY", "H", "CTRL_TYPE=IS_COLUMN");
  add_ctrl_row(name, "L_PRICE", "", "", "Unit price");
  // Done before the screen is created, so that it already counts as having rows when it looks for
  // them.
  Add_Ctrl_Attr_Form(name);
  auto form = screen(name);
  ASSERT_NE(form, nullptr);
  auto* pages = new O_PageControl(form.get());
  for (const char* id : {"PAGE_H", "PAGE_SHOWN"}) {
    auto* page = new QWidget;
    // The page is matched by its object name; the same id is used as tab text only for
    // convenience. addTab() hands the page over to the page control.
    page->setObjectName(id);
    pages->addTab(page, id);
  }
  auto* grid = new O_Grid(form.get());
  grid->SetName("LINES");
  grid->SetID("LINES");
  O_Num_Column* qty = Add_Num_Column(*grid, "L_QTY", "الكمية", "Qty");
  O_Num_Column* price = Add_Num_Column(*grid, "L_PRICE", "السعر", "Price");
  grid->Loaded();
  // The grid is built by hand and not from the definition, so the test registers it itself,
  // numbered one past the controls already there.
  form->Register_Control(grid, static_cast<int>(form->Get_Controls().size()) + 1);
  // Pages and grid are added ahead of this call, since the checks below expect their rows to be in
  // force.
  form->Activate_Form();

  O_Basic_ToolBar* bar = form->Panel();
  EXPECT_FALSE(bar->Button("SYS_BTN_PRINT")->Visible());
  // A disabled button stays visible, which sets mode D apart from mode H.
  EXPECT_TRUE(bar->Button("SYS_BTN_CLEAR_FORM")->Visible());
  EXPECT_FALSE(bar->Button("SYS_BTN_CLEAR_FORM")->Enabled());
  EXPECT_FALSE(pages->isTabVisible(0));
  EXPECT_TRUE(pages->isTabVisible(1));
  // The menu rows hold once the pop-up has been built.
  O_PopupMenu* menu = form->APopupMenu();
  EXPECT_FALSE(menu->Get_Menu_By_Name("PROPERTY")->menu_enable());
  EXPECT_TRUE(menu->Get_Menu_By_Name("PROPERTY")->menu_visible());
  EXPECT_FALSE(menu->Get_Menu_By_Name("SYS_BTN_FIRST")->menu_visible());
  // The data control takes its row itself, and now logs its changes.
  EXPECT_EQ(form->Get_Control("LNAME")->findChild<QLabel*>()->text().toStdString(), "English name");
  // Logging asked for by a single control gives ctSelected; the same setting in a form row gives
  // ctAll in the test above.
  EXPECT_EQ(form->Save_changes(), ctSelected);
  // Grid columns take their rows, found by id through their grid.
  EXPECT_EQ(form->Get_CustomControl("l_price"), price);
  EXPECT_EQ(qty->Is_Hidden(), kLogicTrue);
  EXPECT_EQ(grid->Col_Is_Shown(grid->Col_Index_By_Id("L_QTY")), kLogicFalse);
  EXPECT_EQ(price->Ctrl_Caption(LATIN), "Unit price");

  // A screen not listed as having rows asks nothing and keeps its design.
  auto plain = screen(prefix_ + "CB");
  const Db_Statement_Trace traced;
  plain->Reload_Ctrls_Attr();
  EXPECT_TRUE(traced.statements().empty());
  EXPECT_EQ(plain->Save_changes(), ctNone);
}

// Follows one screen's rows through the dialog: first for all users, then loaded and changed, then
// for the machine. Each step is checked in the table with separate SQL, so a mistake shared by the
// dialog's load and save would still show.
TEST_P(Form_Attributes_Test, TheDialogWritesTheRowOfAUserAllUsersOrTheMachine) {
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  const std::string name = prefix_ + "DLG";
  // Declared before the dialogs because they keep a plain pointer to it, so it has to be destroyed
  // after them.
  auto related = screen(name);
  ASSERT_NE(related, nullptr);
  const auto dialog_for = [&](T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TFORM_ATTRUBUTES", nullptr, id_);
    std::unique_ptr<TForm_Attrubutes> dialog(dynamic_cast<TForm_Attrubutes*>(made.release()));
    if (!dialog) {
      // Reached only when creation failed: the definition is loaded again into a bare form just to
      // get the error text. ADD_FAILURE does not stop the test, so a null dialog is returned and
      // the caller asserts on it.
      TForm_Attrubutes probe;
      std::string error;
      Load_Registered_Definition(probe, "TFORM_ATTRUBUTES", error);
      ADD_FAILURE() << error;
      return dialog;
    }
    dialog->SetForm_Parent(related.get());
    dialog->Set_Lang(language);
    dialog->set_full_permission();
    // Comes last: the dialog takes the name of the screen it edits from the parent set above, and
    // saving needs the permission.
    dialog->Start_Form(dialog.get());
    return dialog;
  };
  const auto box = [](TForm_Attrubutes& d, const char* id) { return dynamic_cast<O_CHECKBOX*>(d.Get_Control(id)); };
  const auto row = [&](const std::string& user, const std::string& column) {
    Sql_Statement select("SELECT " + column + " FROM " + form_attrs_ + " WHERE FORM_NAME = :F AND USER_ID = :U");
    select.bind_text("F", Upper_Text(name));
    select.bind_text("U", user);
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    return result.is_empty() ? std::string("<none>") : result.value(0).text;
  };

  auto dialog = dialog_for(LATIN);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->Load_Status(), 0) << dialog->Load_Error();
  EXPECT_EQ(dialog->Frm_Name, Upper_Text(name));
  EXPECT_EQ(dynamic_cast<O_Control*>(dialog->Get_Control("MACHINE_NAME"))->GetAsText(), Get_Computer_Name());
  // An empty user saves for all users; the log setting in S_PARAM.
  box(*dialog, "PRN_ADD")->SetChecked(true);
  box(*dialog, "S_SAVE_TRANS_LOG")->SetChecked(true);
  // Saves through the toolbar button, so its handler is covered as well; later saves call
  // Save_Attr_Row() directly.
  dialog->Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(row("NO", "PRN_ADD"), "1");
  EXPECT_EQ(row("NO", "S_PARAM").find("S_SAVE_TRANS_LOG=1"), 0u) << row("NO", "S_PARAM");
  // Saving must also list the screen as having rows, or its next load would not look for them.
  EXPECT_EQ(Is_Form_Attr_Form(name), kLogicTrue);
  // Loaded again, then unchecked: the log setting follows both ways.
  EXPECT_EQ(dialog->Load_Attr_Row(), 0);
  EXPECT_TRUE(box(*dialog, "PRN_ADD")->Checked());
  EXPECT_TRUE(box(*dialog, "S_SAVE_TRANS_LOG")->Checked());
  box(*dialog, "S_SAVE_TRANS_LOG")->SetChecked(false);
  EXPECT_EQ(dialog->Save_Attr_Row(), 0);
  // Here the setting may stand anywhere in S_PARAM, whereas after the first save it had to come
  // first.
  EXPECT_NE(row("NO", "S_PARAM").find("S_SAVE_TRANS_LOG=0"), std::string::npos) << row("NO", "S_PARAM");
  // By machine name: the machine's row, owned by the machine.
  box(*dialog, "BY_MACHINE_NAME")->SetChecked(true);
  // The change handler is called by hand after the box is set, to switch the dialog over to the
  // machine's row before anything is saved.
  dialog->By_Machine_NameChangeValue(nullptr);
  box(*dialog, "PRN_MOD")->SetChecked(true);
  EXPECT_EQ(dialog->Save_Attr_Row(), 0);
  // REC_OWNER 1 is what makes the row readable as a machine row; without it the machine's name
  // would count as a user name and the row would be passed over.
  EXPECT_EQ(row(Get_Computer_Name(), "REC_OWNER"), "1");
  EXPECT_EQ(row(Get_Computer_Name(), "PRN_MOD"), "1");

  // The dialog in both languages, with the saved all-users row shown.
  for (const T_Language language : {LATIN, ARABIC}) {
    auto shown = dialog_for(language);
    ASSERT_NE(shown, nullptr);
    // A fixed size makes the two pictures comparable.
    shown->resize(470, 330);
    // The tick comes from the all-users row saved above, as each dialog is newly made and loads it
    // again; the machine's row does not replace it.
    EXPECT_TRUE(box(*shown, "PRN_ADD")->Checked());
    shown->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/form_attributes" +
                                 (language == LATIN ? "_en.png" : "_ar.png"));
  }
}

}  // namespace
}  // namespace vdo
