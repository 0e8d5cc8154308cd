// The form base: lookups over the control registry, copies between
// controls and field lists, values attached to the screen, Enter and Tab at
// the screen, and showing (hidden, modal, modeless).
#include "forms/base/abs_form.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QApplication>
#include <QMenu>
#include <string>
#include <vector>

#include "core/session_info.h"
#include "core/text.h"
#include "forms/fixture_screen.h"
#include "controls/edits/edit.h"
#include "grids/columns/column.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/custom_grid.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/test_scope.h"

namespace vdo {
namespace {

// Each test starts with the fixture screens registered, so fixture() can make one by its class
// name. Tests that need declared controls begin there; tests that need an exact set of controls
// build a bare U_Abs_form, call Create and register the controls themselves.
class FormBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { Register_Fixture_Screens(); }

  // The registry hands out the base type, so release() gives up the pointer, the cast narrows it
  // and the new unique_ptr takes it over. A form of another class comes out as null.
  std::unique_ptr<Fixture_Screen> fixture() {
    std::unique_ptr<U_Abs_form> form = Create_Registered_Form("TFIXTURE", nullptr, Default_Session_Id());
    return std::unique_ptr<Fixture_Screen>(dynamic_cast<Fixture_Screen*>(form.release()));
  }

  Test_Scope scope;
  Message_Recorder messages;
};

TEST_F(FormBaseTest, GetControlByNameOrIdIgnoringCase) {
  auto form = fixture();
  ASSERT_NE(form, nullptr);
  O_CustomControl* cust = form->Get_Control("cust_id");
  ASSERT_NE(cust, nullptr);
  EXPECT_EQ(cust->Ctrl_Name(), "CUST_ID");
  EXPECT_EQ(form->Get_Control(""), nullptr);  // though no control has an id
  EXPECT_EQ(form->Get_Control("nothing"), nullptr);
  form->Get_Control("NOTE")->SetID("remark");
  EXPECT_EQ(form->Get_Control("Remark"), form->Get_Control("NOTE"));
  EXPECT_EQ(form->Get_CustomControl("amount"), form->Get_Control("AMOUNT"));
  EXPECT_EQ(form->Get_Column("AMOUNT"), nullptr);
  EXPECT_EQ(form->Get_Control_By_Fld_Name(LATIN, "cust_lname"), form->Get_Control("CUST_NAME"));
  form->Get_Control("CUST_NAME")->SetExternal_Ctrl(true);
  EXPECT_EQ(form->Get_Control_By_Fld_Name(LATIN, "CUST_ANAME"), nullptr);
}

TEST_F(FormBaseTest, GetControlByDictGivesTheEarlierAndPassesOverUnsavedForAMainControl) {
  auto form = fixture();
  ASSERT_NE(form, nullptr);
  O_CustomControl* note = form->Get_Control("NOTE");      // not saved
  O_CustomControl* code = form->Get_Control("P1_CODE");   // saved, later in tab order
  O_CustomControl* other = form->Get_Control("P2_CODE");  // saved, last
  for (O_CustomControl* c : {note, code, other}) c->F_DictID = "CUST";
  code->SetSaved2Disk(true);
  other->SetSaved2Disk(true);
  const std::string company = note->GetMaster_Comp_Id();
  // With kLogicFalse the first in order wins, saved or not: note. With kLogicTrue note is passed
  // over and code comes before other. The dictionary id matches in any case, while a company other
  // than the control's own gives null.
  EXPECT_EQ(form->Get_Control_By_Dict(company, "cust", kLogicFalse), note);
  EXPECT_EQ(form->Get_Control_By_Dict(company, "CUST", kLogicTrue), code);
  EXPECT_EQ(form->Get_Control_By_Dict(company + "X", "CUST", kLogicFalse), nullptr);
}

TEST_F(FormBaseTest, CopyForm2FldsTable) {
  // One control per case; AFlds and LFlds written as name=value lines.
  struct row {
    const char* name;
    const char* fld_arab;
    const char* fld_latin;
    bool saved;
    const char* master_fld;
    const char* expect_a;
    const char* expect_l;
  };
  const row rows[] = {
      {"equal names: one field in AFlds", "CODE", "CODE", true, "", "CODE=v", ""},
      {"different names: one in each list", "A_NAME", "L_NAME", true, "", "A_NAME=v", "L_NAME=v"},
      {"S_PARAM with master field X: the sub-parameter", "S_PARAM", "S_PARAM", true, "X", "S_PARAM=X=v", ""},
      {"unsaved: nothing", "CODE", "CODE", false, "", "", ""},
      {"no field name: nothing", "", "", true, "", "", ""},
  };
  // Fields are joined with no separator, which stays readable because a list holds at most one
  // field per name kind. For S_PARAM the field's name is S_PARAM and its text is X=v, so the line
  // reads S_PARAM=X=v.
  auto lines = [](const O_Flds& flds) {
    std::string out;
    for (int i = 0; i < flds.count(); ++i) out += flds.Get(i)->Name() + "=" + Trim_Text(flds.Get(i)->AsText());
    return out;
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    U_Abs_form form;
    form.Create(nullptr);
    auto* control = new Test_Edit(&form);
    control->SetName("C");
    form.Register_Control(control, 0);
    control->SetFld_Name_Arab(r.fld_arab);
    control->SetFld_Name_Latin(r.fld_latin);
    control->SetSaved2Disk(r.saved);
    control->SetMaster_FldName_Arab(r.master_fld);
    control->set_text("v");
    O_Flds afields;
    O_Flds lfields;
    form.Copy_Form2Flds(afields, lfields);
    EXPECT_EQ(lines(afields), r.expect_a);
    EXPECT_EQ(lines(lfields), r.expect_l);
    O_Flds all;
    form.Form2Flds(all);
    EXPECT_EQ(lines(all), std::string(r.expect_a) + r.expect_l);
  }
}

TEST_F(FormBaseTest, ValuesBetweenControlsAndFieldLists) {
  auto form = fixture();
  ASSERT_NE(form, nullptr);
  O_Flds in;
  in.Add_Text_Fld("cust_id", "C-7");
  in.Add_Num_Fld("AMOUNT", 12.5);
  // A field that matches no control is passed over and the copy still returns 0.
  in.Add_Text_Fld("NOT_A_CONTROL", "x");
  EXPECT_EQ(form->copy_flds2Controls_data(in), 0);
  EXPECT_EQ(form->Get_Control_atext("CUST_ID"), "C-7");
  EXPECT_EQ(form->Get_Control("AMOUNT")->GetasValue()->AsNum(), 12.5L);
  // The caller owns the returned list. It holds seven fields though only two of the values above
  // went into controls, so controls left unfilled are listed as well.
  std::unique_ptr<O_Flds> out = form->Controls_As_Flds();
  EXPECT_EQ(out->count(), 7);
  EXPECT_EQ(out->get_text("CUST_ID"), "C-7");
  // Without a control of that id, the form parameter of that name.
  form->form_param_list().set_param("MODE", "EDIT");
  EXPECT_EQ(form->Get_Control_atext("MODE"), "EDIT");
}

TEST_F(FormBaseTest, ExtraValuesAreFoundByPrefix) {
  U_Abs_form form;
  form.Create(nullptr);
  form.set_extra_value("AB", "1");
  EXPECT_EQ(form.get_extra_value("A"), "1");
  form.set_extra_asnum("RATE", 2.25);
  EXPECT_EQ(form.get_extra_asnum("rate"), 2.25L);
  // Text that is no number reads as 0, the same answer as for a missing name, so a caller cannot
  // tell these two from a stored zero.
  form.set_extra_value("BAD", "x1");
  EXPECT_EQ(form.get_extra_asnum("BAD"), 0);
  EXPECT_EQ(form.get_extra_asnum("MISSING"), 0);
  form.extra_value_clear();
  EXPECT_EQ(form.get_extra_value("A"), "");
}

TEST_F(FormBaseTest, EnterMovesThroughTheRegistryAndValidatesTheOnlyFocusableControl) {
  auto form = fixture();
  ASSERT_NE(form, nullptr);
  form->show();
  // Qt gives the keyboard focus to a widget only in the active window, so the focus checks below
  // need the wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* cust = dynamic_cast<Test_Edit*>(form->Get_Control("CUST_ID"));
  cust->edit()->setFocus();
  QTest::keyClick(cust->edit(), Qt::Key_Return);
  EXPECT_EQ(form->Get_Focused_Custom_Control(), form->Get_Control("CUST_NAME"));
  // The key goes to whichever widget now has the focus, since Enter has moved it off CUST_ID.
  // Shift+Tab walks one step back and leaves the direction flag false.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(form->Get_Focused_Custom_Control(), cust);
  EXPECT_FALSE(Last_Focus_Direction());
  EXPECT_EQ(cust->validations, 0);

  // With one control registered Enter has no other control to move to: the control is validated
  // once and keeps the focus, whereas the moves above left the count at 0.
  U_Abs_form single;
  single.Create(nullptr);
  auto* only = new Test_Edit(&single);
  single.Register_Control(only, 0);
  single.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&single));
  only->edit()->setFocus();
  QTest::keyClick(only->edit(), Qt::Key_Return);
  EXPECT_EQ(only->validations, 1);
  EXPECT_EQ(QApplication::focusWidget(), only->edit());
}

// A grid takes the keys that move in it before the screen does: Tab in a
// cell stays in the grid (the grid moves among its cells) instead of the
// screen moving the focus to its next control.
TEST_F(FormBaseTest, TabInAGridCellStaysInTheGrid) {
  // Registering a null maker returns the one in place before, which is kept here and put back at
  // the end, so that later tests find the column kinds as they were.
  std::vector<std::pair<T_Control_Type, T_Column_Maker>> kinds;
  for (T_Control_Type kind : {IS_EDIT, IS_TEXT_EDIT}) kinds.emplace_back(kind, Register_Column_Kind(kind, nullptr));
  Register_Edit_Columns();
  {
    U_Abs_form form;
    form.Create(nullptr);
    auto* grid = new O_Custom_Grid(&form);
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    grid->setGeometry(10, 10, 400, 200);
    grid->Add_column("CODE", IS_TEXT_EDIT);
    grid->Add_column("NAME", IS_TEXT_EDIT);
    grid->Add_Empty_Row();
    auto* after = new Test_Edit(&form);
    after->move(10, 230);
    form.Register_Control(grid, 0);
    form.Register_Control(after, 1);
    form.resize(460, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->Go_To_Location(0, 1);
    O_Column* code = grid->get_column(0);
    code->Set_Col_Focused();
    auto* edit = dynamic_cast<O_PreEDIT*>(code->Edit_Control());
    ASSERT_NE(edit, nullptr);
    edit->EDIT()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit->EDIT());
    QTest::keyClicks(edit->EDIT(), "A1");
    // Tab and then Shift+Tab, each sent to the widget that has the focus at that moment. The
    // control after the grid is next in the registry and would receive the focus if the screen
    // handled Tab first.
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
      EXPECT_FALSE(after->edit()->hasFocus());
    }
    EXPECT_EQ(code->Get_AsText(1), "A1");
  }
  for (auto& [kind, maker] : kinds) Register_Column_Kind(kind, maker);
}

// A drop-down menu the screen owns is a window of its own: Enter there
// chooses the item and moves no focus in the screen, also when no control
// has the focus (as in a main window just shown).
TEST_F(FormBaseTest, EnterInAMenuTheScreenOwnsChoosesTheItem) {
  auto form = fixture();
  ASSERT_NE(form, nullptr);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // Starting with no focus at all gives the last check its meaning: a null focus widget at the end
  // shows that Enter moved nothing in the screen.
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  auto* cust = dynamic_cast<Test_Edit*>(form->Get_Control("CUST_ID"));
  QMenu* menu = new QMenu(cust);
  menu->addAction("first");
  QAction* wanted = menu->addAction("second");
  int chosen = 0;
  QObject::connect(wanted, &QAction::triggered, [&chosen] { ++chosen; });
  // popup() returns at once, unlike exec(), so the test can go on to mark the second item and
  // press Enter on it.
  menu->popup(form->mapToGlobal(QPoint(4, 4)));
  menu->setActiveAction(wanted);
  QTest::keyClick(menu, Qt::Key_Return);
  EXPECT_EQ(chosen, 1);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(FormBaseTest, ShowingHiddenModalAndModeless) {
  auto form = fixture();
  ASSERT_NE(form, nullptr);
  form->Add_Form_State(foHidden);
  EXPECT_EQ(form->Show_Form(kLogicTrue, kLogicTrue), 0);
  EXPECT_EQ(form->starts, 0);
  EXPECT_FALSE(form->isVisible());
  form->Remove_Form_State(foHidden);

  Modal_Driver driver;
  // The step is queued before the call because a modal Show_Form does not return until the form is
  // finished. It runs while the form is up, and the 7 it sets becomes the return value.
  driver.then([&](QDialog&) {
    EXPECT_TRUE(form->isVisible());
    form->Set_Modal_Result(7);
  });
  EXPECT_EQ(form->Show_Form(kLogicTrue, kLogicTrue), 7);
  EXPECT_EQ(driver.runs, 1);
  EXPECT_EQ(form->starts, 1);
  EXPECT_EQ(form->Is_Modal(), kLogicTrue);
  EXPECT_TRUE(form->isWindow());

  // Modeless showing returns 0 and leaves the form up. The start count stays at 1, so a form
  // starts on its first showing and not again on this one.
  EXPECT_EQ(form->Show_Form(kLogicFalse, kLogicFalse), 0);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->starts, 1);
}

TEST_F(FormBaseTest, SubFormsLendTheirControlsAndOwnerLookups) {
  auto form = fixture();
  ASSERT_NE(form, nullptr);
  auto* sub = new U_Abs_form;
  sub->Create(nullptr);
  sub->setParent(form.get());
  auto* inner = new Test_Edit(sub);
  inner->SetName("INNER");
  sub->Register_Control(inner, 0);
  form->Add_Sub_Form(sub);
  form->Add_Sub_Form(sub);
  EXPECT_EQ(form->Sub_Forms_List().size(), 1u);
  EXPECT_EQ(form->Get_Control("inner"), inner);
  EXPECT_EQ(Get_Owner_U_Abs_Form(inner), form.get());
  EXPECT_EQ(Get_Parent_Engine_Form(inner), nullptr);  // no data-entry engine yet
  // Until here the lookup reached INNER through the sub-form, and the outer form counted as its
  // owner. After the removal the name is unknown to the outer form, and the owner is the sub-form
  // where the control is registered.
  form->Remove_Sub_Form(sub);
  EXPECT_EQ(form->Get_Control("INNER"), nullptr);
  EXPECT_EQ(Get_Owner_U_Abs_Form(inner), sub);
}

}  // namespace
}  // namespace vdo
