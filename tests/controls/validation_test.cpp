// Entering and leaving controls through the focus tracker, the validation
// chain and the initial data, on the kit's test screen with caption edits.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTest>
#include <QToolButton>

#include "controls/base/focus_tracker.h"
#include "core/status.h"
#include "kit/caption_edit.h"
#include "kit/dict_builders.h"
#include "kit/message_recorder.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// Doubles as the refusing answer of the foreign check and as the error code a handler reports. It
// has to differ from 0, because a 0 from the entry checks lets the value through.
constexpr int kRefused = kErr_Code_Summary;

// The test screen with the entry checks answering from fields and counting
// their calls.
class Check_Screen : public Test_Screen {
 public:
  // Constructing the layout with the screen as its parent installs it there, so edit() has just to
  // add widgets to it.
  Check_Screen() {
    layout = new QHBoxLayout(this);
    resize(700, 40);
  }

  // A caption edit added to the screen's order and layout.
  Caption_Edit* edit(const std::string& id) {
    // The screen is the parent as well as the keeper of the order, so the tests hold plain
    // pointers and delete nothing. A control made without add(), as one test below does, sits in
    // the layout but outside the screen's order.
    auto* control = add(new Caption_Edit(this));
    control->SetID(id);
    control->setObjectName(QString::fromStdString(id));
    control->setMinimumSize(150, 25);
    layout->addWidget(control);
    return control;
  }
  // Shows the screen, waits until it is active and focuses the control.
  bool show_with_focus(Caption_Edit* control) {
    // Qt reports hasFocus() as true just for a widget in the active window, so the wait has to
    // come before the focus is set and read. A window that never becomes active gives false, and
    // the callers' ASSERT_TRUE then ends the test instead of letting it fail on later focus
    // checks.
    show();
    if (!QTest::qWaitForWindowActive(this)) return false;
    control->edit->setFocus();
    return control->edit->hasFocus();
  }

  // The comma counts the call first and then yields the configured answer, so a refusing call is
  // counted like an accepting one.
  int Valid_Foreign_Id(O_CustomControl*, T_Logic, O_Flds*) override { return ++foreign_calls, foreign_result; }
  int Valid_Id(O_CustomControl*) override { return ++key_calls, key_result; }

  QHBoxLayout* layout;
  int foreign_result = 0;
  int key_result = 0;
  int foreign_calls = 0;
  int key_calls = 0;
};

// Replaces the control's text as typing does.
void retype(Caption_Edit* control, const char* text) {
  // With everything selected, the first key replaces the old text; otherwise typing "good" after
  // "bad" would leave "badgood".
  control->edit->selectAll();
  QTest::keyClicks(control->edit, text);
}

// Follows one control through a refused exit and an accepted one. Tab triggers the handler, the
// refusal sends the focus back, and a corrected value then lets the same key move on. The run and
// box counters show that bringing the focus back does not validate a second time.
TEST(Focus_Tracker, RefusedValidationKeepsTheFocusUntilTheValueIsCorrected) {
  Message_Recorder messages;
  Check_Screen screen;
  Caption_Edit* first = screen.edit("FIRST");
  Caption_Edit* second = screen.edit("SECOND");
  auto* side_button = new QToolButton(&screen);
  side_button->setFocusPolicy(Qt::NoFocus);
  screen.layout->insertWidget(1, side_button);
  int runs = 0;
  // The handler refuses just the text "bad". The answer of execute_error() becomes the refusal,
  // and the call also shows the message box counted below.
  first->SetOnValidate([&](O_PreControl* sender, T_Logic& ok) {
    ++runs;
    if (first->AsText() == "bad") ok = sender->execute_error(kRefused);
  });
  ASSERT_TRUE(screen.show_with_focus(first));
  EXPECT_EQ(first->Enter_Flag(), cmsEnter);

  retype(first, "bad");
  QTest::keyClick(first->edit, Qt::Key_Tab);
  EXPECT_TRUE(first->edit->hasFocus());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(first->Exit_Flag(), cmsFailExit);

  // The text is still "bad" here, so a validation started by the click would raise runs to 2 and
  // add a second box.
  QTest::mouseClick(side_button, Qt::LeftButton);
  EXPECT_TRUE(first->edit->hasFocus());
  EXPECT_EQ(runs, 1) << "a button that takes no focus validates nothing";

  retype(first, "good");
  QTest::keyClick(first->edit, Qt::Key_Tab);
  EXPECT_TRUE(second->edit->hasFocus());
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(first->Exit_Flag(), cmsExit);
  // An accepted exit makes the current text the old value, the one that later change checks
  // compare against.
  EXPECT_EQ(first->Old_Value().AsText(), "good");
}

// Calls DoValidate() directly, without showing the screen or moving the focus, so the counters
// hold nothing but this one pass through the chain. In the last row the foreign check refuses: the
// dictionary event has run, while the key check and the handler stay at 0.
TEST(Focus_Tracker, ValidationChainStepsRunInOrderAndStopAtTheFirstRefusal) {
  // Columns: Validate_On_Change_Only, whether the value changed, the
  // foreign check's answer; then the calls of the dictionary event, the
  // foreign check, the key check and the handler, the boxes shown and the
  // answer.
  struct Case {
    const char* name;
    T_Logic on_change_only;
    bool changed;
    int foreign_result;
    int dict_calls, foreign_calls, key_calls, handler_calls;
    std::size_t boxes;
    T_Logic result;
  };
  const Case cases[] = {
      {"unchanged, on change only: nothing runs", kLogicTrue, false, 0, 0, 0, 0, 0, 0, kLogicTrue},
      {"changed, on change only: the whole chain", kLogicTrue, true, 0, 1, 1, 1, 1, 0, kLogicTrue},
      {"unchanged, always: the whole chain", kLogicFalse, false, 0, 1, 1, 1, 1, 0, kLogicTrue},
      {"foreign refusal: one message, no key check", kLogicFalse, true, kRefused, 1, 1, 0, 0, 1, kLogicFalse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Session, dictionary and screen are built anew for each row so that every counter starts at
    // 0. The session is declared before the screen and therefore outlives the control that loaded
    // from its dictionary.
    Dict_Session session;
    Dict_Spec spec;
    spec.id = "ITEM";
    O_Dict* dict = session.Add(spec);
    int dict_calls = 0;
    dict->Validate = [&](O_Dict&, const std::string&, T_Logic&) { ++dict_calls; };
    Message_Recorder messages;
    Check_Screen screen;
    Caption_Edit* control = screen.edit("CODE");
    control->SetDict_ID("ITEM");
    control->Load_From_Dict();
    // Set after Load_From_Dict(), so the row's switches stand whatever the loading has put there.
    control->SetValidate_On_Change_Only(c.on_change_only);
    control->SetValidate_Foreign(kLogicTrue);
    control->SetValidate_key(kLogicTrue);
    int handler_calls = 0;
    control->SetOnValidate([&](O_PreControl*, T_Logic&) { ++handler_calls; });
    control->SetAsText("A1");
    // Makes "A1" the old value. A row with changed set then moves the text to "A2" and differs
    // from it; the others still match and count as unchanged.
    control->assign_Old_Value();
    if (c.changed) control->SetAsText("A2");
    screen.foreign_result = c.foreign_result;

    EXPECT_EQ(control->DoValidate(), c.result);
    EXPECT_EQ(dict_calls, c.dict_calls);
    EXPECT_EQ(screen.foreign_calls, c.foreign_calls);
    EXPECT_EQ(screen.key_calls, c.key_calls);
    EXPECT_EQ(handler_calls, c.handler_calls);
    EXPECT_EQ(messages.boxes.size(), c.boxes);
    // The validating state must be gone after a refusal too, not just after a pass.
    EXPECT_FALSE(control->control_state_is_validate());
  }
}

// The middle control of three refuses entry, and the focus has to continue the way it was going:
// forward to THIRD from FIRST, backward to FIRST from THIRD.
TEST(Focus_Tracker, RefusedEntryMovesOnInTheDirectionOfTravel) {
  // Columns: the key that leaves the starting control, the control it
  // starts from, the control that has the focus at the end.
  struct Case {
    const char* name;
    bool backward;
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {"Tab goes past the refusing control", false, "FIRST", "THIRD"},
      {"Shift+Tab goes past it the other way", true, "THIRD", "FIRST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Check_Screen screen;
    Caption_Edit* first = screen.edit("FIRST");
    Caption_Edit* refusing = screen.edit("SECOND");
    Caption_Edit* third = screen.edit("THIRD");
    refusing->SetOnPreValidate([](O_PreControl*, T_Logic& ok) { ok = kLogicFalse; });
    QWidget* recorded_when_entered = nullptr;
    // The outer controls note screen.not_entered while their own pre-validation runs. That is the
    // moment it can be seen, since it is null again once the entry is complete.
    for (Caption_Edit* other : {first, third})
      other->SetOnPreValidate([&](O_PreControl*, T_Logic&) { recorded_when_entered = screen.not_entered; });
    Caption_Edit* start = c.backward ? third : first;
    ASSERT_TRUE(screen.show_with_focus(start));
    // The starting control has the same handler, so anything noted while the screen took its first
    // focus is dropped here.
    recorded_when_entered = nullptr;

    // Qt's widgets take Tab with Shift as a move to the previous control, so one key serves both
    // directions.
    QTest::keyClick(start->edit, Qt::Key_Tab, c.backward ? Qt::ShiftModifier : Qt::NoModifier);
    Caption_Edit* end = c.backward ? first : third;
    EXPECT_TRUE(end->edit->hasFocus()) << c.end;
    EXPECT_EQ(refusing->Enter_Flag(), cmsFailEnter);
    EXPECT_EQ(recorded_when_entered, refusing) << "the refusing control was recorded as not entered";
    EXPECT_EQ(screen.not_entered, nullptr) << "entering the next control forgets it";
  }
}

// Tab leads from start to second, which refuses, then to third, which refuses as well and sends
// the focus back to second. Second is the control recorded as not entered, so it is entered
// without asking its handler again; otherwise two refusing controls could pass the focus back and
// forth without end.
TEST(Focus_Tracker, FocusComingBackToTheNotEnteredControlEntersItWithoutPreValidation) {
  Check_Screen screen;
  // Made without edit(), so it can hold the first focus without belonging to the screen's order.
  Caption_Edit* start = new Caption_Edit(&screen);
  screen.layout->addWidget(start);
  Caption_Edit* second = screen.edit("SECOND");
  Caption_Edit* third = screen.edit("THIRD");
  int second_checks = 0;
  int third_checks = 0;
  second->SetOnPreValidate([&](O_PreControl*, T_Logic& ok) { ++second_checks, ok = kLogicFalse; });
  third->SetOnPreValidate([&](O_PreControl*, T_Logic& ok) { ++third_checks, ok = kLogicFalse; });
  ASSERT_TRUE(screen.show_with_focus(start));

  QTest::keyClick(start->edit, Qt::Key_Tab);
  EXPECT_TRUE(second->edit->hasFocus());
  EXPECT_EQ(second_checks, 1) << "coming back, the control is not pre-validated again";
  EXPECT_EQ(third_checks, 1);
  EXPECT_EQ(second->Enter_Flag(), cmsEnter);
  EXPECT_EQ(third->Enter_Flag(), cmsFailEnter);
  EXPECT_EQ(screen.not_entered, nullptr);
}

// The handler refuses everything, so a validation that slipped through would show twice: in runs
// and in a focus that stays on first.
TEST(Focus_Tracker, ClearingOrClosingTheScreenValidatesNothing) {
  for (const T_Form_Operation operation : {foClear, foClose, foFocus, foHidden}) {
    SCOPED_TRACE(static_cast<int>(operation));
    Message_Recorder messages;
    Check_Screen screen;
    Caption_Edit* first = screen.edit("FIRST");
    Caption_Edit* second = screen.edit("SECOND");
    int runs = 0;
    first->SetOnValidate([&](O_PreControl*, T_Logic& ok) { ++runs, ok = kLogicFalse; });
    ASSERT_TRUE(screen.show_with_focus(first));
    retype(first, "bad");

    // The state has to be in place before the focus moves, because leaving the control is what
    // would start the validation.
    screen.Add_Form_State(operation);
    second->edit->setFocus();
    EXPECT_TRUE(second->edit->hasFocus());
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(first->Exit_Flag(), cmsExit);
    screen.Remove_Form_State(operation);
  }
  // The second half sets no form state itself and checks that close() alone keeps the handler from
  // running.
  Check_Screen screen;
  Caption_Edit* first = screen.edit("FIRST");
  int runs = 0;
  first->SetOnValidate([&](O_PreControl*, T_Logic& ok) { ++runs, ok = kLogicFalse; });
  ASSERT_TRUE(screen.show_with_focus(first));
  retype(first, "bad");
  screen.close();
  EXPECT_EQ(runs, 0) << "closing the window leaves its controls alone";
}

// Two defaults compete, "D1" from the dictionary and "V1" on the control. The handler refuses with
// an error, yet "V1" stays in place and no box appears.
TEST(Init_Data, DefaultValueWinsOverTheDictionaryDefaultAndIsValidatedSilently) {
  Dict_Session session;
  Dict_Spec spec;
  spec.id = "ITEM";
  O_Dict* dict = session.Add(spec);
  dict->Dict_Default_Value().SetAsText("D1");
  Message_Recorder messages;
  Check_Screen screen;
  Caption_Edit* control = screen.edit("CODE");
  control->SetDict_ID("ITEM");
  control->Load_From_Dict();
  control->SetDefault_Value("V1");
  int validations = 0;
  control->SetOnValidate([&](O_PreControl* sender, T_Logic& ok) {
    ++validations;
    ok = sender->execute_error(kRefused);
  });
  int changes = 0;
  control->SetOnChangeValue([&](O_PreControl*) { ++changes; });

  control->Init_Data();
  EXPECT_EQ(control->AsText(), "V1");
  EXPECT_EQ(control->edit->text(), "V1");
  EXPECT_EQ(control->Has_Default(), kLogicTrue);
  // The old value stays empty, so the default counts as a change when it is compared later.
  EXPECT_EQ(control->Old_Value().AsText(), "");
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(messages.boxes.empty()) << "the default's validation shows nothing";
  EXPECT_EQ(changes, 1);
}

TEST(Init_Data, DependentControlIsClearedOnlyWhenItsMasterIsEmpty) {
  for (const bool master_empty : {false, true}) {
    SCOPED_TRACE(master_empty ? "empty master" : "master with a value");
    Check_Screen screen;
    Caption_Edit* master = screen.edit("MASTER");
    Caption_Edit* dependent = screen.edit("DEPENDENT");
    // The lower-case ID still finds the control named "MASTER", so the lookup does not depend on
    // case.
    dependent->SetMaster_Ctrl_ID("master");
    master->SetAsText(master_empty ? "" : "X");
    dependent->SetAsText("kept");
    dependent->Init_Data();
    EXPECT_EQ(dependent->AsText(), master_empty ? "" : "kept");
  }
}

}  // namespace
}  // namespace vdo
