// The base edit and the code, ID and text edits: typed codes normalised on
// leaving, passwords, masks, the mode table, the keys, the search status,
// the ID edit's names, and grabs in English and Arabic.
#include "controls/edits/code_edit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "controls/base/speed_button.h"
#include "controls/paint/colors.h"
#include "core/codec.h"
#include "kit/dict_builders.h"
#include "kit/fake_search.h"
#include "kit/message_recorder.h"
#include "kit/test_screen.h"
#include "session/defaults.h"
#include "session/scramble.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A screen of code edits side by side, in the screen's order.
class Edit_Screen : public Test_Screen {
 public:
  // The layout places the edits in the order they are created, which is also the order Tab is
  // expected to follow.
  Edit_Screen() {
    layout = new QHBoxLayout(this);
    resize(600, 40);
  }
  // The new control has the screen as its parent, so the screen deletes it and callers keep only a
  // borrowed pointer. The minimum size stops the layout from squeezing the edit.
  template <typename E>
  E* edit(const std::string& id) {
    auto* control = add(new E(this));
    control->SetID(id);
    control->setMinimumSize(180, 22);
    layout->addWidget(control);
    return control;
  }
  // Focus is granted only in an active window, hence the wait. The result is returned because a
  // gtest ASSERT cannot be used in a function that returns a value; callers assert on it and so
  // stop before typing into an edit without focus.
  bool show_with_focus(O_PreEDIT* control) {
    show();
    if (!QTest::qWaitForWindowActive(this)) return false;
    control->EDIT()->setFocus();
    return control->EDIT()->hasFocus();
  }
  QHBoxLayout* layout;
};

// An entry spec of one format.
Format_Spec format_of(std::vector<int> widths, const char* separator = "", T_Logic pad = kLogicFalse) {
  Format_Spec format;
  format.widths = std::move(widths);
  format.separator = separator;
  format.pad = pad;
  return format;
}
// Only a segmented code needs a type other than ftNone; the remaining callers leave it out.
Dict_Spec dict_of(const char* id, Format_Spec format, T_Format_Type type = ftNone) {
  Dict_Spec spec;
  spec.id = id;
  spec.format = std::move(format);
  spec.format_type = type;
  return spec;
}

// Selecting everything first makes the typed keys replace the old text. Real key events are sent,
// so the edit's mask and case rules take part, which setting the text directly could bypass.
void type_into(O_PreEDIT* control, const char* text) {
  control->EDIT()->selectAll();
  QTest::keyClicks(control->EDIT(), text);
}

TEST(Code_Edit, TypedCodesAreNormalisedWhenLeft) {
  // Columns: entry format, typed, buffer after leaving, shown on entering
  // again.
  struct Case {
    const char* name;
    Format_Spec format;
    const char* typed;
    const char* stored;
    const char* shown_again;
  };
  const Case cases[] = {
      {"a zero-padded code", format_of({3}, "", kLogicTrue), "7", "007", "7"},
      {"a dictionary code is upper-cased", format_of({10}), "abc", "ABC", "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dict_Session session;
    // The entry must be in the session before Load_From_Dict looks it up by the ID given to the
    // control.
    session.Add(dict_of("CODES", c.format));
    Edit_Screen screen;
    O_EDIT* code = screen.edit<O_EDIT>("CODE");
    O_EDIT* next = screen.edit<O_EDIT>("NEXT");
    code->SetDict_ID("CODES");
    code->Load_From_Dict();
    ASSERT_TRUE(screen.show_with_focus(code));
    type_into(code, c.typed);
    // Tab moves the focus to the second edit, and losing the focus is what triggers the
    // normalising. With width 3 and padding, "7" becomes "007" in both the buffer and the edit.
    QTest::keyClick(code->EDIT(), Qt::Key_Tab);
    ASSERT_TRUE(next->EDIT()->hasFocus());
    EXPECT_EQ(code->GetLValue()->AsText(), c.stored);
    EXPECT_EQ(code->EDIT()->Text(), c.stored);
    code->EDIT()->setFocus();
    // Entering again takes the padding off, so "007" is shown as "7". The text is trimmed so that
    // blanks around the code do not count.
    EXPECT_EQ(Trim_Text(code->EDIT()->Text()), c.shown_again);
  }
}

TEST(Code_Edit, PasswordsAreKeptCodedAndShownDecoded) {
  Edit_Screen screen;
  O_EDIT* password = screen.edit<O_EDIT>("PASSWORD");
  password->SetEdit_Coded(true);
  password->SetCtrl_Mode(CONTROL_IS_PASSWORD);
  // Called after the mode is set, so the format is worked out for a password; the entry type
  // checked below is tNormal.
  password->Set_Format();
  ASSERT_TRUE(screen.show_with_focus(password));
  type_into(password, "abc");
  EXPECT_EQ(password->EDIT()->displayText(), "***");
  EXPECT_EQ(password->EDIT()->EntryRequired(), tNormal) << "a password has no mask";
  // The typed "abc" is upper-cased before it is coded, so the buffer equals the coded form of
  // "ABC", not of "abc".
  EXPECT_EQ(password->GetLValue()->AsText(), Code_Text("ABC"));
  // The other way round: a coded value put in the buffer is decoded for the edit, its trailing
  // blanks dropped and its letters upper-cased.
  password->GetLValue()->SetAsText(Code_Text("secret  "));
  EXPECT_EQ(password->EDIT()->Text(), "SECRET");
}

TEST(Code_Edit, FormatsGiveMaskEntryAndDigitsOnly) {
  // Columns: zero padding, prefix, entry type, digits only, what typing
  // "a1" keeps.
  struct Case {
    const char* name;
    T_Logic pad;
    const char* prefix;
    T_Type type;
    bool digits_only;
  };
  // The first two rows differ only in the prefix: both get a mask, but a letter in front means
  // that digits alone no longer suffice. Without padding there is no mask either.
  const Case cases[] = {
      {"zero-padded nines", kLogicTrue, "", tMask, true},
      {"zero-padded with a prefix", kLogicTrue, "A", tMask, false},
      {"plain text", kLogicFalse, "", tNormal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dict_Session session;
    O_Dict* dict = session.Add(dict_of("CODES", format_of({4}, "", c.pad)));
    // The prefix goes into the dictionary entry before Load_From_Dict, since the edit takes its
    // format from the entry at that call.
    dict->Format().SetPrefix(c.prefix);
    O_EDIT code;
    code.SetDict_ID("CODES");
    code.Load_From_Dict();
    EXPECT_EQ(code.EDIT()->EntryRequired(), c.type);
    EXPECT_EQ(code.EDIT()->OnlyDigits(), c.digits_only);
  }
}

TEST(Base_Edit, TheModeTableOnTheInnerEditAndButtons) {
  // The defaults are global, so both colours are saved here and put back at the end. Two different
  // greys let the table tell which one the edit took.
  O_Defaults& defaults = Get_Global_Defaults();
  const T_Color edit_before = defaults.Edit_Color();
  const T_Color disabled_before = defaults.Disable_Edit_Color();
  defaults.SetEdit_Color(0x00F0F0F0);
  defaults.SetDisable_Edit_Color(0x00C0C0C0);
  // Columns: mode, segmented code, read-only, control enabled, echo of a
  // password, side button enabled, user button enabled, edit colour.
  struct Case {
    T_Control_Mode mode;
    bool segmented;
    bool read_only;
    bool enabled;
    bool password;
    bool side;
    bool user;
    T_Color color;
  };
  // DISPLAYED only makes the edit read-only and leaves the control enabled, while
  // DISPLAYED_NON_STOP disables the whole control. A segmented code keeps its side button in
  // DISPLAYED mode, but not in DISPLAYED_NON_STOP.
  const Case cases[] = {
      {CONTROL_IS_EDITED, false, false, true, false, true, true, 0x00F0F0F0},
      {CONTROL_IS_PASSWORD, false, false, true, true, true, true, 0x00F0F0F0},
      {CONTROL_IS_DISPLAYED, false, true, true, false, false, false, 0x00C0C0C0},
      {CONTROL_IS_DISPLAYED, true, true, true, false, true, false, 0x00C0C0C0},
      {CONTROL_IS_ALWAYS_DISPLAYED, false, true, true, false, false, false, 0x00C0C0C0},
      {CONTROL_IS_DISPLAYED_NON_STOP, true, true, false, false, false, false, 0x00C0C0C0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Ctrl_Mode2Text(c.mode) << (c.segmented ? " segmented" : ""));
    Dict_Session session;
    session.Add(dict_of("CODES", format_of({4}), c.segmented ? ftSegmented : ftNone));
    O_EDIT code;
    code.SetDict_ID("CODES");
    code.Load_From_Dict();
    // Both buttons are shown before the mode is set, because the expectations below call through
    // the button pointers, and Button() is null while its button is not shown.
    code.SetButton_Visible(true);
    code.SetUser_Button_Visible(true);
    code.SetCtrl_Mode(c.mode);
    EXPECT_EQ(code.EDIT()->isReadOnly(), c.read_only);
    EXPECT_EQ(code.isEnabled(), c.enabled);
    EXPECT_EQ(code.EDIT()->echoMode() == QLineEdit::Password, c.password);
    EXPECT_EQ(code.Button()->isEnabled(), c.side);
    EXPECT_EQ(code.User_Button()->isEnabled(), c.user);
    EXPECT_EQ(code.GetEdit_Color(), c.color);
  }
  O_EDIT hidden;
  // Hiding must be reversible: going back to an edited mode shows the inner edit again. isHidden()
  // is used since the control itself is never on screen.
  hidden.SetCtrl_Mode(CONTROL_IS_HIDDEN);
  EXPECT_TRUE(hidden.EDIT()->isHidden());
  hidden.SetCtrl_Mode(CONTROL_IS_EDITED);
  EXPECT_FALSE(hidden.EDIT()->isHidden());
  defaults.SetEdit_Color(edit_before);
  defaults.SetDisable_Edit_Color(disabled_before);
}

// A mode read from a screen's definition holds from the start: a displayed
// edit refuses typed keys before any change of mode.
TEST(Base_Edit, TheDefinitionsModeIsAppliedWhenLoaded) {
  for (const T_Control_Mode mode : {CONTROL_IS_DISPLAYED, CONTROL_IS_EDITED}) {
    SCOPED_TRACE(Ctrl_Mode2Text(mode));
    O_Text_EDIT name;
    // Only the loading calls are used here, no SetCtrl_Mode: the mode is first stored, then
    // Loaded() has to bring it to the inner edit.
    name.SetCtrl_Mode_Loaded(mode);
    name.Loaded();
    EXPECT_EQ(name.EDIT()->isReadOnly(), mode == CONTROL_IS_DISPLAYED);
    QTest::keyClicks(name.EDIT(), "typed");
    EXPECT_EQ(name.EDIT()->text(), mode == CONTROL_IS_DISPLAYED ? "" : "typed");
  }
}

// Tab passing through a shown-only edit leaves it in the shown colour; an
// edited one takes the focus colour.
TEST(Base_Edit, FocusPassingThroughAShownEditKeepsItsColour) {
  O_Defaults& defaults = Get_Global_Defaults();
  const T_Color disabled_before = defaults.Disable_Edit_Color();
  defaults.SetDisable_Edit_Color(0x00C0C0C0);
  // The focus colour is a shared system parameter, so its old value, or 0 if there is none, is
  // read first and written back at the end.
  const T_Color focus_before = static_cast<T_Color>(Main_Sys_Params().assign_asint("S_FOCUS_COLOR", 0));
  Main_Sys_Params().add_param_int("S_FOCUS_COLOR", 0x00FFFFFF);
  for (const T_Control_Mode mode : {CONTROL_IS_DISPLAYED, CONTROL_IS_EDITED}) {
    SCOPED_TRACE(Ctrl_Mode2Text(mode));
    Test_Screen screen;
    auto* shown = screen.add(new O_Text_EDIT(&screen));
    auto* next = screen.add(new O_Text_EDIT(&screen));
    shown->setGeometry(5, 5, 200, 22);
    next->setGeometry(5, 35, 200, 22);
    shown->SetCtrl_Mode(mode);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The focus enters the first edit and goes straight on to the second, so the colour is read
    // after leaving. The displayed edit must still have 0x00C0C0C0, and the edited one 0x00FFFFFF.
    shown->EDIT()->setFocus();
    next->EDIT()->setFocus();
    EXPECT_EQ(shown->GetEdit_Color(), mode == CONTROL_IS_DISPLAYED ? 0x00C0C0C0 : 0x00FFFFFF);
  }
  Main_Sys_Params().add_param_int("S_FOCUS_COLOR", focus_before);
  defaults.SetDisable_Edit_Color(disabled_before);
}

TEST(Base_Edit, KeysOpenTheSearchOnlyThroughAShownSideButton) {
  // Declared outside the loop to collect any message box from all rows; the last line expects that
  // keys which open nothing also complain about nothing.
  Message_Recorder messages;
  Fake_Search_Screens searches;
  // The screen ID given to the edit has to be among the known ones, and the pick is the value
  // expected in the edit once the search has run.
  searches.known = {"S_CODES"};
  searches.pick = "042";
  // Columns: side button shown, key, modifiers, search opened.
  struct Case {
    const char* name;
    bool button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opened;
  };
  // Just one row opens the search: plain F5 with the side button shown. No row shows a user
  // button, so Ctrl+F5 has nothing to act on.
  const Case cases[] = {
      {"F5 with the side button", true, Qt::Key_F5, Qt::NoModifier, true},
      {"F5 without it", false, Qt::Key_F5, Qt::NoModifier, false},
      {"Alt+F5", true, Qt::Key_F5, Qt::AltModifier, false},
      {"Ctrl+F5 without a user button", true, Qt::Key_F5, Qt::ControlModifier, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder outlives the row, so an earlier search must be forgotten before the next key is
    // judged.
    searches.last.reset();
    Edit_Screen screen;
    O_EDIT* code = screen.edit<O_EDIT>("CODE");
    code->SetSearch_ID("S_CODES");
    code->SetButton_Visible(c.button);
    int picked = 0;
    code->SetAfter_Select_Search([&](O_PreControl*) { ++picked; });
    ASSERT_TRUE(screen.show_with_focus(code));
    QTest::keyClick(code->EDIT(), c.key, c.modifiers);
    EXPECT_EQ(searches.last != nullptr, c.opened);
    EXPECT_EQ(code->EDIT()->Text(), c.opened ? "042" : "");
    // The callback must run exactly once for a picked value and not at all when no search opened.
    EXPECT_EQ(picked, c.opened ? 1 : 0);
    if (c.opened) {
      EXPECT_EQ(searches.last->parent, code);
      EXPECT_EQ(searches.last->parent_type, spControl);
    }
  }
  EXPECT_TRUE(messages.boxes.empty());
}

TEST(Base_Edit, SearchStatusShowsOrHidesTheSideButton) {
  // Columns: SEARCH_STATUS, side button shown after.
  struct Case {
    const char* status;
    bool shown;
  };
  // Of these values only "X" takes the button away. An empty status keeps it, and " SINGLE " does
  // so with blanks around it.
  const Case cases[] = {{"X", false}, {"", true}, {" SINGLE ", true}, {"SEARCH", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    O_EDIT code;
    // The button starts out shown, so its absence afterwards is the effect of the attributes.
    code.SetButton_Visible(true);
    O_Flds row;
    // S_PARAM carries name=value text, one pair to a line ended by CR LF.
    row.add_forced_text_Fld("S_PARAM", std::string("SEARCH_STATUS=") + c.status + "\r\n");
    code.Set_User_Attributes(row);
    EXPECT_EQ(code.Button_Visible(), c.shown);
    // A button that is not shown has no object at all, so code using Button() must check for null
    // first.
    EXPECT_EQ(code.Button() != nullptr, c.shown);
  }
}

TEST(Base_Edit, ShiftSpaceAsksForTheLevelDialogOnlyForLevelledKeys) {
  // Columns: level widths, key order, dialog asked.
  struct Case {
    std::vector<int> widths;
    int key_order;
    bool asked;
  };
  // Both conditions are needed: more than one level and a key order above 0. Widths {2, 4} with
  // order 1 ask for the dialog; {6} fails on the single level, and {2, 4} with order 0 fails on
  // the order.
  const Case cases[] = {{{2, 4}, 1, true}, {{6}, 1, false}, {{2, 4}, 0, false}};
  int asked = 0;
  // The lambda refers to the local counter, so the earlier dialog must be registered again before
  // this test ends. Registering returns the one it replaces.
  const T_Level_Dialog before = Register_Level_Dialog([&](O_EDIT&) { ++asked; });
  for (const Case& c : cases) {
    Dict_Session session;
    session.Add(dict_of("LEVELS", format_of(c.widths, "-")));
    Edit_Screen screen;
    O_EDIT* code = screen.edit<O_EDIT>("CODE");
    code->SetDict_ID("LEVELS");
    code->Load_From_Dict();
    code->SetTbl_Key_Order(c.key_order);
    ASSERT_TRUE(screen.show_with_focus(code));
    // Reset only after the screen has its focus, so that the key press alone is counted.
    asked = 0;
    QTest::keyClick(code->EDIT(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(asked, c.asked ? 1 : 0);
  }
  Register_Level_Dialog(before);
  O_EDIT unregistered;
  unregistered.Shift_Space_Action();  // nothing until the forms engine registers the dialog
}

// An entry with name columns, and a record of it.
O_Dict* Add_Named_Dict(Dict_Session& session) {
  // The entry stays in the session; the returned pointer must not be used after the session is
  // gone.
  O_Dict* dict = session.Add(dict_of("ITEMS", format_of({6})));
  dict->Name_AFld_Name = "ANAME";
  dict->Name_LFld_Name = "LNAME";
  return dict;
}

// ANAME and LNAME are the columns named by the dictionary entry. OWN_A is not known to it and is
// read only when a control names that column itself.
void Item_Record(O_Flds& record) {
  record.Add_Text_Fld("CODE", "A1");
  record.Add_Text_Fld("ANAME", Utf8_To_Cp1256("قلم"));
  record.Add_Text_Fld("LNAME", "Pen");
  record.Add_Text_Fld("OWN_A", Utf8_To_Cp1256("قلم أزرق"));
}

TEST(Id_Edit, TheNameBoxShowsTheNameOfTheControlLanguage) {
  Dict_Session session;
  Add_Named_Dict(session);
  // Columns: name_afld_name, language, name shown.
  struct Case {
    const char* afld;
    T_Language language;
    const char* shown;  // UTF-8
  };
  const Case cases[] = {
      {"", ARABIC, "قلم"},
      {"", LATIN, "Pen"},
      {"OWN_A", ARABIC, "قلم أزرق"},
      {"OWN_A", LATIN, "Pen"},  // the Latin name still from the dictionary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Test_Screen screen;
    screen.resize(400, 40);
    auto* id = new o_id_edit(&screen);
    // The field name tells the control which column of the record holds its code; the names come
    // from the same record.
    id->SetFld_Name("CODE");
    id->SetDict_ID("ITEMS");
    id->Load_From_Dict();
    // An empty name leaves the dictionary's column in force. Setting OWN_A replaces the Arabic
    // column only, so the last row still shows "Pen".
    id->Setname_afld_name(c.afld);
    id->SetLanguage(c.language);
    O_Flds record;
    Item_Record(record);
    ASSERT_EQ(id->Fill_From_Flds(&record), 0);
    EXPECT_EQ(id->Name_Label()->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(id->EDIT()->Text(), "A1");
    // Clearing the control must empty the name box too, or the old name would stand beside an
    // empty code.
    id->Init_Data();
    EXPECT_EQ(id->Name_Label()->text(), "");
  }
}

TEST(Text_Edit, TwoValuesAndCharCaseIgnoredRightToLeft) {
  Test_Screen screen;
  auto* text = new O_Text_EDIT(&screen);
  text->SetLanguage(LATIN);
  text->SetCharCase(ecUpperCase);
  EXPECT_EQ(text->CharCase(), ecUpperCase);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  text->EDIT()->setFocus();
  // Typed in lower case and stored as "PEN", so the case rule acts on the keys as they arrive.
  QTest::keyClicks(text->EDIT(), "pen");
  EXPECT_EQ(text->GetLValue()->AsText(), "PEN");
  // The switch shows the empty Arabic value and suspends the case rule without forgetting it: "ab"
  // stays as typed, and going back to Latin brings both ecUpperCase and "PEN" back.
  text->SetLanguage(ARABIC);
  EXPECT_EQ(text->CharCase(), ecNormal) << "right to left the case is ignored";
  EXPECT_EQ(text->EDIT()->Text(), "") << "the first language has its own value";
  QTest::keyClicks(text->EDIT(), "ab");
  EXPECT_EQ(text->GetAValue()->AsText(), "ab");
  EXPECT_EQ(text->GetLValue()->AsText(), "PEN");
  text->SetLanguage(LATIN);
  EXPECT_EQ(text->CharCase(), ecUpperCase);
  EXPECT_EQ(text->EDIT()->Text(), "PEN");
}

// The x of a widget's centre within the control.
int centre_x(QWidget* widget, QWidget* control) { return widget->mapTo(control, widget->rect().center()).x(); }

TEST(Edit_Grabs, CaptionButtonAndNameBoxOnTheMirroredSides) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // Saved because the parameter is shared with other tests; the last line of this test writes it
  // back.
  const T_Color focus_before = static_cast<T_Color>(Main_Sys_Params().assign_asint("S_FOCUS_COLOR", 0));
  Main_Sys_Params().add_param_int("S_FOCUS_COLOR", 0x00C0FFFF);
  Dict_Session session;
  Add_Named_Dict(session);
  // Columns: language, grab file suffix, whether right to left.
  struct Case {
    T_Language language;
    const char* suffix;
    bool rtl;
  };
  const Case cases[] = {{LATIN, "en", false}, {ARABIC, "ar", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    Test_Screen screen;
    screen.resize(360, 70);
    auto* code = screen.add(new O_EDIT(&screen));
    code->setGeometry(5, 5, 250, 22);
    code->Caption().Assign(Utf8_To_Cp1256("الرمز"), "Code");
    code->SetButton_Visible(true);
    auto* id = screen.add(new o_id_edit(&screen));
    id->setGeometry(5, 35, 350, 22);
    id->Caption().Assign(Utf8_To_Cp1256("الصنف"), "Item");
    id->SetFld_Name("CODE");
    id->SetDict_ID("ITEMS");
    id->Load_From_Dict();
    id->SetButton_Visible(true);
    // The language is set on both controls before activation and before the record is filled in,
    // so the layout and the name chosen belong to the same language.
    for (O_PreEDIT* e : {static_cast<O_PreEDIT*>(code), static_cast<O_PreEDIT*>(id)}) {
      e->SetLanguage(c.language);
      e->on_activate_form();
    }
    O_Flds record;
    Item_Record(record);
    ASSERT_EQ(id->Fill_From_Flds(&record), 0);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    code->EDIT()->setFocus();
    // Typing gives the edit both content and the entered state, so the picture shows the focus
    // colour around a short code.
    QTest::keyClicks(code->EDIT(), "C7");
    const QImage image = screen.grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/code_edit_") + c.suffix + ".png"));
    for (O_PreEDIT* e : {static_cast<O_PreEDIT*>(code), static_cast<O_PreEDIT*>(id)}) {
      // Centres are compared rather than exact positions, so the check holds for any widths. In
      // Latin they rise in the order caption, edit, side button, name box; in Arabic the order is
      // reversed.
      const int label = centre_x(e->Label(), e);
      const int edit = centre_x(e->EDIT(), e);
      const int button = centre_x(e->Button(), e);
      EXPECT_EQ(label > edit, c.rtl) << "the caption at the reading start";
      EXPECT_EQ(button < edit, c.rtl) << "the side button after the edit";
    }
    const int name = centre_x(id->Name_Label(), id);
    EXPECT_EQ(name < centre_x(id->Button(), id), c.rtl) << "the name box past the side button";
    EXPECT_EQ(id->Name_Label()->text(), c.rtl ? QString::fromUtf8("قلم") : QString("Pen"));
    // The focus colour fills the edit box after entry.
    const QPoint inside = code->EDIT()->mapTo(&screen, QPoint(code->EDIT()->width() - 4, code->EDIT()->height() / 2));
    // The probe lies 4 pixels from the end opposite the reading start, where "C7" does not reach:
    // the right end in Latin, the left end in Arabic.
    const QPoint probe = c.rtl ? code->EDIT()->mapTo(&screen, QPoint(4, code->EDIT()->height() / 2)) : inside;
    // The grabbed image is measured in device pixels, so the point is scaled: at a ratio of 2,
    // (100, 10) is read at (200, 20).
    EXPECT_EQ(image.pixelColor(probe * image.devicePixelRatio()), To_QColor(0x00C0FFFF));
  }
  Main_Sys_Params().add_param_int("S_FOCUS_COLOR", focus_before);
}

}  // namespace
}  // namespace vdo
