// The screen life cycle: the start sequence in its order and in silent
// mode, starting once unless forced, a throwing handler, numbered messages
// in the screen's language, the close questions, permissions, pop-up
// items and the short keys that reach the screen's buttons.
#include "forms/base/pre_form.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "controls/services/key_table.h"
#include "core/globals.h"
#include "forms/base/form_prop.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/forms_test_kit.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/grid/custom_grid.h"
#include "modules/popup_menu.h"
#include "session/messages.h"
#include "session/perms.h"

namespace vdo {
namespace {

// A screen that records each step of its start sequence.
class Recording_Screen : public o_preForm {
 public:
  // This and the other steps that hand on to the base record themselves first, so a step started
  // from inside another one appears after it in the list.
  int Activate_Form() override {
    steps.push_back("Activate_Form");
    return o_preForm::Activate_Form();
  }
  void On_Activate_Form() override {
    steps.push_back("On_Activate_Form");
    o_preForm::On_Activate_Form();
  }
  void After_Activate_Form() override {
    steps.push_back("After_Activate_Form");
    o_preForm::After_Activate_Form();
  }
  void Activate_Grids() override {
    steps.push_back("Activate_Grids");
    o_preForm::Activate_Grids();
  }
  // Records the call and leaves the base out, so this screen's caption is not worked out.
  void Set_Caption_Text() override { steps.push_back("Set_Caption_Text"); }
  void DeActivate_Form() override {
    steps.push_back("DeActivate_Form");
    o_preForm::DeActivate_Form();
  }
  std::vector<std::string> steps;
};

// A framework control that counts its activation hooks.
class Counting_Control : public O_PreControl {
 public:
  using O_PreControl::O_PreControl;
  // The two hooks count and don't call the base, so the numbers show how often the screen reached
  // the control.
  void on_activate_form() override { ++on; }
  void after_activate_form() override { ++after; }
  int on = 0;
  int after = 0;
};

// A grid that counts its activations.
class Counting_Grid : public O_Custom_Grid {
 public:
  using O_Custom_Grid::O_Custom_Grid;
  // Stands in for the real activation, so a grid without columns or data is enough for the test.
  void Activate_Grid() override { ++activations; }
  int activations = 0;
};

// A screen whose form-property component names its start handler.
class Prop_Screen : public o_preForm {
 public:
  // The table is built once, on the first call, and shared by all screens of the class. It ties
  // the name "Started", which the definition gives as OnStartForm, to the method; the pointer to
  // member leaves open which screen it runs on.
  const O_Form_Handlers& Form_Handlers() const override {
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Started", &Prop_Screen::Started);
      return t;
    }();
    return table;
  }
  void Started(QObject*) { ++starts; }
  int starts = 0;
};

constexpr std::string_view kNo_Menu_Screen = R"({
  "Class": "TPRE_NO_MENU",
  "Form_Prop": {"Class": "O_DEFrmProp", "Name": "P1", "Id": "pre_no_menu", "Main_Menu_Id": "\u0000",
                "Confirm_Close": true, "OnStartForm": "Started"},
  "Components": []
})";
// The counterpart: a real menu id, and neither Confirm_Close nor a start handler, so the test sees
// the value Confirm_Close has when it is left out.
constexpr std::string_view kMenu_Screen = R"({
  "Class": "TPRE_MENU",
  "Form_Prop": {"Class": "O_PFrmProp", "Name": "P1", "Id": "pre_menu", "Main_Menu_Id": "M12"},
  "Components": []
})";

class PreFormTest : public ::testing::Test {
 protected:
  // Gives a created but not started screen, owned by the test. The language is Latin because the
  // tests compare message texts in English.
  std::unique_ptr<Recording_Screen> screen() {
    auto form = Create_Form<Recording_Screen>(nullptr);
    form->resize(400, 300);
    form->form_data().Setlanguage(LATIN);
    return form;
  }

  Forms_Session session;
  Message_Recorder messages;
};

TEST_F(PreFormTest, StartSequenceRunsInOrderInSilentModeOnce) {
  auto form = screen();
  auto* control = new Counting_Control();
  // The control hangs on the screen through its parent alone, while the grid is also registered;
  // the activation has to reach both.
  control->setParent(form.get());
  auto* grid = new Counting_Grid(form.get());
  form->Register_Control(grid, 1);
  // A reference to the screen's own list, so the handlers below and the overridden steps write
  // into one sequence and their order can be compared.
  std::vector<std::string>& steps = form->steps;
  // Both answers start as the opposite of what is expected, so a handler that never ran can't pass
  // for one that got the right answers.
  T_Logic error_answer = kLogicTrue;
  T_Logic question_answer = kLogicFalse;
  form->Setbefore_Start_Form([&](QObject*) { steps.push_back("before_Start_Form"); });
  form->Setafter_Start_Form([&](QObject*) { steps.push_back("after_Start_Form"); });
  form->SetOnStartForm([&](QObject*) {
    steps.push_back("OnStartForm");
    EXPECT_EQ(form->Running_State(foStart), kLogicTrue);
    // On a screen that isn't starting, -1054 brings up a box; here it must answer false without
    // one.
    error_answer = form->Execute_Error(-1054);
    question_answer = form->confirm_msg("a", "Sure ?");
  });
  // Marked as changed on purpose: the start has to clear the mark.
  form->SetDataChanged(kLogicTrue);
  form->Start_Form(form.get());
  EXPECT_EQ(steps, (std::vector<std::string>{"before_Start_Form", "On_Activate_Form", "Activate_Form",
                                             "After_Activate_Form", "Activate_Grids", "After_Activate_Form",
                                             "Set_Caption_Text", "after_Start_Form", "OnStartForm"}));
  EXPECT_TRUE(messages.boxes.empty()) << "nothing is shown while the screen starts";
  EXPECT_EQ(error_answer, kLogicFalse);
  EXPECT_EQ(question_answer, kLogicTrue) << "a suppressed question counts as confirmed";
  EXPECT_EQ(form->Form_Active(), kLogicTrue);
  EXPECT_EQ(form->DataChanged(), kLogicFalse);
  EXPECT_EQ(form->Running_State(foStart), kLogicFalse);
  EXPECT_EQ(Is_Silent(), kLogicFalse);
  // Each activation hook reached the control: once on, twice after (the
  // activation runs the after-hook itself, then the sequence again).
  EXPECT_EQ(control->on, 1);
  EXPECT_EQ(control->after, 2);
  EXPECT_EQ(grid->activations, 1);

  steps.clear();
  form->SetDataChanged(kLogicTrue);
  // A repeated start runs none of the steps, yet it still clears the changed mark set just before.
  form->Start_Form(form.get());
  EXPECT_TRUE(steps.empty()) << "a started screen starts again only when forced";
  EXPECT_EQ(form->DataChanged(), kLogicFalse);
  form->force_Start_Form();
  // The forced start goes through the full sequence compared above, nine entries with
  // After_Activate_Form counted twice.
  EXPECT_EQ(steps.size(), 9u);
  form->End_Form();
  EXPECT_EQ(form->Form_Active(), kLogicFalse);
  EXPECT_EQ(form->Running_State(foShow), kLogicFalse);
}

TEST_F(PreFormTest, AThrowingStartHandlerLeavesSilentModeAsItWas) {
  auto form = screen();
  form->SetOnStartForm([](QObject*) { throw std::out_of_range("List index out of bounds (3)"); });
  // The exception must not come out of Start_Form: the lines below run straight after it and look
  // at the state it leaves.
  form->Start_Form(form.get());
  EXPECT_EQ(Is_Silent(), kLogicFalse);
  EXPECT_EQ(form->Running_State(foStart), kLogicFalse);
  EXPECT_EQ(form->Execute_Error(-1054), kLogicFalse);
  // The one box belongs to the Execute_Error call above, so the failed start itself has added
  // none.
  EXPECT_EQ(messages.boxes.size(), 1u) << "messages show again after the failed start";
  // Inside an outer silent scope the stack is left as found, too.
  Silent_On();
  // Silent mode is counted in levels: one from outside, a second during the start, and back to one
  // after the throw. A start that took off none or both would fail one of the two checks below.
  form->force_Start_Form();
  EXPECT_EQ(Is_Silent(), kLogicTrue);
  Silent_Off();
  EXPECT_EQ(Is_Silent(), kLogicFalse);
}

TEST_F(PreFormTest, CreationTakesOverTheFormPropertyComponent) {
  Register_Screen_Definition("TPRE_NO_MENU", "pre_no_menu.json", kNo_Menu_Screen);
  Register_Screen_Definition("TPRE_MENU", "pre_menu.json", kMenu_Screen);
  for (const char* name : {"TPRE_NO_MENU", "TPRE_MENU"})
    Register_Form_Class(name, fkOther, [] { return std::make_unique<Prop_Screen>(); });
  // Made through the registry rather than by Create_Form, because the property component comes
  // from the definition registered under the class name.
  auto made = Create_Registered_Form("TPRE_NO_MENU", nullptr, Default_Session_Id());
  auto* form = dynamic_cast<Prop_Screen*>(made.get());
  ASSERT_NE(form, nullptr);
  // The definition has the id in lower case; the screen holds it in upper case.
  EXPECT_EQ(form->Id(), "PRE_NO_MENU");
  EXPECT_EQ(form->Menu_Id(), "") << "a lone character 0 names no menu";
  EXPECT_EQ(form->Confirm_Close(), kLogicTrue);
  EXPECT_EQ(form->GetForm_Type(), ftPre_Form);
  EXPECT_EQ(form->Running_State(foCreate), kLogicFalse);
  EXPECT_EQ(form->DataChanged(), kLogicFalse);
  form->Start_Form(form);
  // Shows that the handler name in the definition was looked up in Form_Handlers() and tied to
  // this very screen.
  EXPECT_EQ(form->starts, 1);
  auto other = Create_Registered_Form("TPRE_MENU", nullptr, Default_Session_Id());
  EXPECT_EQ(dynamic_cast<o_preForm*>(other.get())->Menu_Id(), "M12");
  EXPECT_EQ(dynamic_cast<o_preForm*>(other.get())->Confirm_Close(), kLogicFalse);
}

TEST_F(PreFormTest, ExecuteErrorTable) {
  struct Row {
    const char* name;
    int number;
    bool hidden;
    T_Logic answer;
    int beeps;
    const char* shown;  // "" when no box; "*" for the numbered -1054 line
  };
  // The answer depends on the number alone, 0 for true and the two negative ones for false. Hiding
  // the screen takes away the box and the beep but doesn't change the answer.
  const Row rows[] = {
      {"0 is success", 0, false, kLogicTrue, 0, ""},
      {"-5 is silent", -5, false, kLogicFalse, 0, ""},
      {"-1054 on a Latin screen", -1054, false, kLogicFalse, 1, "*"},
      {"a hidden screen shows nothing", -1054, true, kLogicFalse, 0, ""},
      {"0 on a hidden screen", 0, true, kLogicTrue, 0, ""},
  };
  // Built from the message table at run time, so a new wording of -1054 doesn't break the test.
  // The check below makes sure the table has a text at all, since otherwise the prefix would be
  // compared alone.
  const std::string expected = "Message No :-1054 " + Get_Message_No_LText(-1054);
  ASSERT_NE(Get_Message_No_LText(-1054), "");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The recorder lives as long as the whole test, so it is emptied for each row; the screen is
    // made anew.
    messages.clear();
    auto form = screen();
    if (row.hidden) form->Add_Form_State(foHidden);
    EXPECT_EQ(form->Execute_Error(row.number), row.answer);
    EXPECT_EQ(messages.beeps, row.beeps);
    if (*row.shown == '\0') {
      EXPECT_TRUE(messages.boxes.empty());
    } else {
      ASSERT_EQ(messages.boxes.size(), 1u);
      EXPECT_EQ(messages.boxes[0].text, expected);
      EXPECT_EQ(messages.boxes[0].language, LATIN);
    }
    // Checked after shown and withheld messages alike: Execute_Error must leave the key preview
    // on.
    EXPECT_TRUE(form->KeyPreview());
  }
}

TEST_F(PreFormTest, CloseAsksTheDataChangedThenTheExitQuestion) {
  // Columns: data changed, confirm close, the answers; the boxes asked and
  // whether the screen closed.
  struct Row {
    const char* name;
    bool changed;
    bool confirm_close;
    std::vector<T_Logic> answers;
    std::vector<std::string> asked;
    bool closed;
  };
  const std::string changed_q = "Form Data are Changed.. Are you sure that you want to Continue ?";
  const std::string exit_q = "Are you sure that you want to exit ?";
  // The changed-data question comes first and a Cancel there ends the matter: with both flags set,
  // two OKs give both boxes and a closed screen, while one Cancel gives a single box and a screen
  // that stays.
  const std::vector<Row> rows = {
      {"nothing changed closes at once", false, false, {}, {}, true},
      {"changed, Cancel keeps the screen", true, false, {kLogicFalse}, {changed_q}, false},
      {"changed, OK closes", true, false, {kLogicTrue}, {changed_q}, true},
      {"exit question follows a confirmed first", true, true, {kLogicTrue, kLogicTrue}, {changed_q, exit_q}, true},
      {"no exit question after Cancel", true, true, {kLogicFalse}, {changed_q}, false},
      {"exit question alone, Cancel", false, true, {kLogicFalse}, {exit_q}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    messages.clear();
    // The answers are queued before the close and used up in the order the questions come.
    for (T_Logic a : row.answers) messages.answer(a);
    auto form = screen();
    // A screen from screen() has no definition behind it, so its property component is put on by
    // hand before Confirm_Close is set.
    auto* prop = new O_DEFrmProp();
    prop->Set_Parent(form.get());
    form->SetConfirm_Close(row.confirm_close ? kLogicTrue : kLogicFalse);
    form->Start_Form(form.get());
    // Has to follow Start_Form, which clears the mark; set earlier, the question about changed
    // data would never come up.
    form->SetDataChanged(row.changed ? kLogicTrue : kLogicFalse);
    form->show();
    EXPECT_EQ(form->close(), row.closed);
    std::vector<std::string> asked;
    for (const auto& box : messages.boxes) asked.push_back(box.text);
    // The whole list is compared, so a question too many fails the row just as a missing one does.
    EXPECT_EQ(asked, row.asked);
    EXPECT_EQ(form->Form_Active(), row.closed ? kLogicFalse : kLogicTrue);
  }
}

TEST_F(PreFormTest, ACloseDuringAShowingChangeIsIgnored) {
  auto form = screen();
  form->Start_Form(form.get());
  form->show();
  // While this flag is on, the close is turned down before anything is undone: the action is
  // caNone and the screen stays active.
  form->SetShowing_Change(true);
  EXPECT_FALSE(form->close());
  EXPECT_EQ(form->Last_Close_Action(), caNone);
  EXPECT_EQ(form->Form_Active(), kLogicTrue);
  form->SetShowing_Change(false);
  EXPECT_TRUE(form->close());
  // The test's unique_ptr still owns the screen, and it can still be read after a close that ends
  // in caFree.
  EXPECT_EQ(form->Last_Close_Action(), caFree);
  EXPECT_EQ(form->steps.back(), "DeActivate_Form");
}

TEST_F(PreFormTest, DataChangedIsNotMarkedWhileValidating) {
  auto form = screen();
  // The mark is dropped while the validate state is on. The same call works again once the state
  // is removed.
  form->Add_Form_State(foValidate);
  form->SetDataChanged(kLogicTrue);
  EXPECT_EQ(form->DataChanged(), kLogicFalse);
  form->Remove_Form_State(foValidate);
  form->SetDataChanged(kLogicTrue);
  EXPECT_EQ(form->DataChanged(), kLogicTrue);
}

TEST_F(PreFormTest, PermissionsKeepOrSetTheAccessTypeAndNotify) {
  auto form = screen();
  int changes = 0;
  // Set before the first change so that none is missed by the count at the end.
  form->Perm().Setchange_event([&](O_Perms*) { ++changes; });
  form->set_full_permission();
  EXPECT_EQ(form->Perm().Access_Type(), ALL_ACCESS);
  EXPECT_EQ(form->get_perm_item(ptADD_PERM), kLogicTrue);
  // Full permission still leaves the void permission off.
  EXPECT_EQ(form->get_perm_item(ptVOID_PERM), kLogicFalse);
  form->Perm().SetAccess_Type(READ_WRITE_ACCESS);
  // Taking all permissions away leaves the access type as it was, whereas set_full_permission
  // changes it to ALL_ACCESS.
  form->set_no_permission();
  EXPECT_EQ(form->Perm().Access_Type(), READ_WRITE_ACCESS);
  EXPECT_EQ(form->get_perm_item(ptADD_PERM), kLogicFalse);
  form->set_perm_item(ptPRN_PERM, kLogicTrue);
  // The text form names the granted permissions, so with print as the only one it is just "P".
  EXPECT_EQ(form->perm_astext(), "P");
  auto other = O_Perms::CreateInput();
  form->assign_perm(*other);
  EXPECT_EQ(form->perm_astext(), other->astext());
  // Five calls change something: full permission, the access type, no permission, the single item
  // and the assignment. The bound is a lower one because a call may notify more than once.
  EXPECT_GE(changes, 5);
}

TEST_F(PreFormTest, AddPopupMenuTwiceGivesTheFirstItem) {
  auto form = screen();
  o_popup_menu_item* first = form->Add_Popup_Menu("MY_ITEM", "", "أ", "First", kLogicFalse, kLogicFalse, nullptr);
  ASSERT_NE(first, nullptr);
  const int count = form->APopupMenu()->Count();
  // Item names are compared without regard to case. A second call with a known name gives back the
  // first item and adds nothing, and the new captions and flags are dropped.
  EXPECT_EQ(form->Add_Popup_Menu("my_item", "", "ب", "Second", kLogicFalse, kLogicTrue, nullptr), first);
  EXPECT_EQ(form->APopupMenu()->Count(), count);
  EXPECT_EQ(first->lcaption(), "First");
  form->Add_Background_Popup_Item();
  EXPECT_NE(form->APopupMenu()->Get_Menu_By_Name("BACKGROUND_IMAGE"), nullptr);
}

TEST_F(PreFormTest, ShortKeyNotationsAgreeWithQtAndTheVirtualKeys) {
  // The notation read by our table, turned into Qt's key, against Qt's own
  // reading of the same text.
  for (const char* notation : {"CTRL+F4", "Ctrl+F7", "ALT+M", "ESC", "INS", "F2", "Ctrl+F2", "ALT+F5", "CTRL+F9",
                               "ALT+C", "Ctrl+F6", "F12"}) {
    SCOPED_TRACE(notation);
    // One number holds the key code and the modifiers: the mask 0x1FFF keeps the key, and the Ctrl
    // and Alt bits are carried over into `shift`. "CTRL+F4" thus becomes F4 with kShiftCtrl. A
    // result of 0 means the notation wasn't understood.
    const TShortCut cut = Text_To_ShortCut(notation);
    ASSERT_NE(cut, 0);
    T_Shift_State shift = kShiftNone;
    if (cut & kShortCut_Ctrl) shift = shift | kShiftCtrl;
    if (cut & kShortCut_Alt) shift = shift | kShiftAlt;
    const T_Qt_Key qt = Qt_Key_Of({cut & 0x1FFF, shift});
    const QKeySequence expected = QKeySequence::fromString(notation);
    // A key sequence can hold several chords; exactly one is needed for expected[0] to stand for
    // the whole text.
    ASSERT_EQ(expected.count(), 1);
    EXPECT_EQ(QKeyCombination(qt.modifiers, static_cast<Qt::Key>(qt.key)), expected[0]);
  }
  // Qt keys against the platform's documented virtual-key constants.
  struct Row {
    Qt::Key key;
    int virtual_key;
  };
  // The function keys run on from 0x70 for F1, so F2 is 0x71 and F12 is 0x70 + 11 = 0x7B. Letters
  // have their upper-case ASCII codes, as with M at 0x4D.
  const Row rows[] = {{Qt::Key_F2, 0x71}, {Qt::Key_F4, 0x73}, {Qt::Key_F9, 0x78}, {Qt::Key_F12, 0x7B},
                      {Qt::Key_Escape, 0x1B}, {Qt::Key_Insert, 0x2D}, {Qt::Key_M, 0x4D}, {Qt::Key_C, 0x43}};
  for (const Row& row : rows) EXPECT_EQ(Virtual_Key_Of(row.key, Qt::NoModifier).key, row.virtual_key) << row.key;
}

TEST_F(PreFormTest, F2ReachesWhicheverOfSaveAndModifyIsEnabled) {
  auto form = screen();
  auto* bar = new O_DEForm_ToolBar(form.get());
  form->SetPanel(bar);
  std::vector<std::string> clicked;
  form->Set_Btn_Event("SYS_BTN_SAVE", [&](QObject*) { clicked.push_back("save"); });
  form->Set_Btn_Event("SYS_BTN_MODIFY", [&](QObject*) { clicked.push_back("modify"); });
  form->Set_Button_Status("SYS_BTN_SAVE", kLogicTrue);
  QTest::keyClick(form.get(), Qt::Key_F2);
  // Save isn't switched off by the test, and still the second F2 must click Modify alone.
  form->Set_Button_Status("SYS_BTN_MODIFY", kLogicTrue);
  QTest::keyClick(form.get(), Qt::Key_F2);
  // With all buttons off, the third F2 must click nothing, which is why two entries are expected
  // for three key presses.
  bar->Set_Buttons_Status(kLogicFalse);
  QTest::keyClick(form.get(), Qt::Key_F2);
  EXPECT_EQ(clicked, (std::vector<std::string>{"save", "modify"}));
  // The screen's key dispatch is the only way in: no Qt short cut.
  for (O_UserBtn* b : bar->Buttons()) EXPECT_TRUE(b->inner()->shortcut().isEmpty()) << b->Btn_Id();
}

TEST_F(PreFormTest, CtrlF9OnTheMainBarClicksTheFirstEnabledOfTheTwo) {
  auto form = screen();
  auto* bar = new O_MainForm_ToolBar(form.get());
  form->SetPanel(bar);
  std::vector<std::string> clicked;
  form->Set_Btn_Event("SYS_BTN_NEXT_FORM", [&](QObject*) { clicked.push_back("next"); });
  form->Set_Btn_Event("SYS_BTN_PREV_FORM", [&](QObject*) { clicked.push_back("prev"); });
  // Both buttons answer to Ctrl+F9. While both are on, the key goes to the next button; once that
  // one is off, the same key falls through to the previous one.
  QTest::keyClick(form.get(), Qt::Key_F9, Qt::ControlModifier);
  form->Set_Button_Status("SYS_BTN_NEXT_FORM", kLogicFalse);
  QTest::keyClick(form.get(), Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(clicked, (std::vector<std::string>{"next", "prev"}));
}

TEST_F(PreFormTest, AMasterScreenKeyEqualToTheAreaScreensCancelClicksThatCancel) {
  auto master = screen();
  master->F_Is_Master_Form = kLogicTrue;
  auto* master_bar = new O_Basic_ToolBar(master.get());
  master->SetPanel(master_bar);
  std::vector<std::string> clicked;
  master_bar->Insert_Btn("MY_BTN", "a", "b", "", "ESC", 0, [&](QObject*) { clicked.push_back("master"); });
  // Without the bar's own cancel button, Escape on the master's bar leads to MY_BTN, so the
  // recorded name tells clearly which screen took the key.
  master_bar->remove_btn("SYS_BTN_CANCEL");
  auto area = screen();
  auto* area_bar = new O_DEForm_ToolBar(area.get());
  area->SetPanel(area_bar);
  area->Set_Btn_Event("SYS_BTN_CANCEL", [&](QObject*) { clicked.push_back("area cancel"); });
  Set_Current_Area_Form(area.get());
  // The key is sent to the master, yet the area screen's cancel is clicked, because that button
  // has the same key as MY_BTN.
  QTest::keyClick(master.get(), Qt::Key_Escape);
  // With no area screen set, the same key must stay with the master's own button. Clearing it also
  // means nothing points at `area` once it is destroyed at the end of the test.
  Set_Current_Area_Form(nullptr);
  QTest::keyClick(master.get(), Qt::Key_Escape);
  EXPECT_EQ(clicked, (std::vector<std::string>{"area cancel", "master"}));
}

}  // namespace
}  // namespace vdo
