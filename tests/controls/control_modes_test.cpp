// Control modes: user attribute rows against starting modes, the final
// always-modes, forced modes, the dictionary's say in the mode, and the
// rest of a user attribute row.
#include <gtest/gtest.h>

#include "controls/base/custom_control.h"
#include "data/table_info_entry.h"
#include "kit/dict_builders.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// Makes a row whose one field is CTRL_MODE, so that a change of mode can't come from another
// attribute. The field is present even when the mode text is empty.
std::unique_ptr<O_Flds> attribute_row(const std::string& mode) {
  auto row = std::make_unique<O_Flds>();
  row->add_forced_text_Fld("CTRL_MODE", mode);
  return row;
}

// H and D win over the starting mode, even over another always-mode, and leave an always-mode
// behind. X makes a displayed control edited but can't lift CONTROL_IS_ALWAYS_HIDDEN. An empty
// text changes nothing.
TEST(Control_Modes, UserAttributeModeAgainstStartingModes) {
  // Columns: CTRL_MODE of the row, the control's mode before, its mode and
  // base mode after.
  struct Case {
    const char* mode;
    T_Control_Mode start;
    T_Control_Mode after;
  };
  const Case cases[] = {
      {"H", CONTROL_IS_EDITED, CONTROL_IS_ALWAYS_HIDDEN},
      {"H", CONTROL_IS_ALWAYS_DISPLAYED, CONTROL_IS_ALWAYS_HIDDEN},
      {"H", CONTROL_IS_ALWAYS_EDITED, CONTROL_IS_ALWAYS_HIDDEN},
      {"D", CONTROL_IS_HIDDEN, CONTROL_IS_ALWAYS_DISPLAYED},
      {"D", CONTROL_IS_ALWAYS_HIDDEN, CONTROL_IS_ALWAYS_DISPLAYED},
      {"X", CONTROL_IS_DISPLAYED, CONTROL_IS_EDITED},
      {"X", CONTROL_IS_ALWAYS_HIDDEN, CONTROL_IS_ALWAYS_HIDDEN},
      {"", CONTROL_IS_DISPLAYED_NON_STOP, CONTROL_IS_DISPLAYED_NON_STOP},
      {"", CONTROL_IS_ALWAYS_DISPLAYED, CONTROL_IS_ALWAYS_DISPLAYED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.mode + "\" from " + Ctrl_Mode2Text(c.start));
    O_CustomControl control;
    // The starting mode has to be in place before the row is applied, because the outcome depends
    // on both: X gives CONTROL_IS_EDITED from a displayed start but leaves an always hidden one as
    // it was.
    control.SetCtrl_Mode_Loaded(c.start);
    control.Set_User_Attributes(*attribute_row(c.mode));
    EXPECT_EQ(control.GetCtrl_Mode(), c.after);
    // The base mode is compared just for rows that carry a mode text; for the empty ones the
    // table's last column speaks of the current mode alone.
    if (*c.mode != '\0') {
      EXPECT_EQ(control.Ctrl_Org_Mode(), c.after);
    }
  }
}

// Each always-mode is set once and then put through enabling, hiding, disabling and a change of
// the base mode. Its value is read after all four calls.
TEST(Control_Modes, AlwaysModesHold) {
  for (T_Control_Mode always : {CONTROL_IS_ALWAYS_EDITED, CONTROL_IS_ALWAYS_DISPLAYED, CONTROL_IS_ALWAYS_HIDDEN}) {
    SCOPED_TRACE(Ctrl_Mode2Text(always));
    O_CustomControl control;
    control.SetCtrl_Mode(always);
    control.Enable_Ctrl();
    control.Hide_Ctrl();
    control.Disable_Ctrl();
    control.Enable_Org_Ctrl();
    EXPECT_EQ(control.GetCtrl_Mode(), always);
  }
}

TEST(Control_Modes, ModeQueriesAndForcing) {
  O_CustomControl control;
  // Disabling takes the control out of the tab order as well as out of editing.
  control.Disable_Ctrl();
  EXPECT_EQ(control.Is_tab_Stop(), kLogicFalse);
  EXPECT_EQ(control.Is_Editable(), kLogicFalse);
  // A password control counts as editable, although its mode isn't CONTROL_IS_EDITED.
  control.SetCtrl_Mode(CONTROL_IS_PASSWORD);
  EXPECT_EQ(control.Is_Editable(), kLogicTrue);
  // Forcing sets the current and the base mode together, where a plain Enable_Ctrl on an unforced
  // control is asked for the current one. The flag stays on, which is why the later calls move
  // both modes too.
  control.Force_Mode(CONTROL_IS_DISPLAYED);
  EXPECT_EQ(control.Mode_Is_Forced(), kLogicTrue);
  EXPECT_EQ(control.Ctrl_Org_Mode(), CONTROL_IS_DISPLAYED);
  // A forced control takes each mode as a forced one.
  control.Enable_Ctrl();
  EXPECT_EQ(control.GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_EQ(control.Ctrl_Org_Mode(), CONTROL_IS_EDITED);
  control.Hide_Org_Ctrl();
  EXPECT_EQ(control.GetCtrl_Mode(), CONTROL_IS_HIDDEN);
  EXPECT_EQ(control.Is_Hidden(), kLogicTrue);
}

// Both controls are bound to the same segmented entry and differ just in that the screen names one
// of them as its key. That one turns CONTROL_IS_EDITED and CONTROL_IS_PASSWORD into
// CONTROL_IS_DISPLAYED, while a request to hide goes through unchanged.
TEST(Control_Modes, SegmentedKeyIsDisplayedUnlessHidden) {
  Dict_Session session;
  Dict_Spec spec;
  spec.id = "CM_SEG";
  spec.format_type = ftSegmented;
  O_Dict* dict = session.Add(spec);
  Test_Screen screen;
  // The controls made with new have the screen as their Qt parent, which deletes them, so the test
  // must not.
  auto* key = new O_CustomControl(&screen);
  key->SetDictionary(dict);
  screen.key_control = key;
  auto* other = new O_CustomControl(&screen);
  other->SetDictionary(dict);
  struct Case {
    O_CustomControl* control;
    T_Control_Mode asked;
    T_Control_Mode got;
  };
  const Case cases[] = {
      {key, CONTROL_IS_EDITED, CONTROL_IS_DISPLAYED},
      {key, CONTROL_IS_PASSWORD, CONTROL_IS_DISPLAYED},
      {key, CONTROL_IS_HIDDEN, CONTROL_IS_HIDDEN},
      {other, CONTROL_IS_EDITED, CONTROL_IS_EDITED},
  };
  // The first three rows share one control, so each request starts from the mode the row before
  // left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(Ctrl_Mode2Text(c.asked));
    c.control->SetCtrl_Mode(c.asked);
    EXPECT_EQ(c.control->GetCtrl_Mode(), c.got);
  }
}

// Three things together turn an enabled control into a displayed one: an entry with a forced
// default, a screen whose master table is another one, and Force_Dict_Default left on. The two
// later controls each take one of the last two away and become editable.
TEST(Control_Modes, ForcedDefaultOnAScreenOfAnotherTableIsDisplayed) {
  Dict_Session session;
  Dict_Spec spec;
  spec.id = "CM_CURR";
  spec.format = {{3}, "", kLogicFalse};
  spec.forced_default = "USD";
  O_Dict* dict = session.Add(spec);
  // Without a default value on the entry, the displayed mode expected below would have no cause,
  // so the test stops here.
  ASSERT_EQ(dict->Has_Default_Value(), kLogicTrue);
  // Declared before the screen, because the screen keeps a pointer to it and must be destroyed
  // first.
  O_Table_Info voucher_table;
  voucher_table.SetName("CM_VOUCHER_TBL");
  Test_Screen screen;
  screen.master_table = &voucher_table;
  auto* control = new O_CustomControl(&screen);
  control->SetDictionary(dict);
  control->Enable_Ctrl();
  EXPECT_EQ(control->GetCtrl_Mode(), CONTROL_IS_DISPLAYED);
  EXPECT_EQ(control->Is_Editable(), kLogicFalse);
  // Off the data-entry screen, or without Force_Dict_Default, it stays
  // editable.
  O_CustomControl alone;
  alone.SetDictionary(dict);
  // A new control starts as edited, so it is set to displayed first; otherwise the check would
  // pass even if Enable_Ctrl did nothing.
  alone.SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  alone.Enable_Ctrl();
  EXPECT_EQ(alone.GetCtrl_Mode(), CONTROL_IS_EDITED);
  auto* free_control = new O_CustomControl(&screen);
  free_control->SetDictionary(dict);
  free_control->SetForce_Dict_Default(kLogicFalse);
  free_control->Enable_Ctrl();
  EXPECT_EQ(free_control->GetCtrl_Mode(), CONTROL_IS_EDITED);
}

// Asking for an enabled control gives the mode of the entry instead, here
// CONTROL_IS_DISPLAYED_NON_STOP. Hiding isn't replaced and gives CONTROL_IS_HIDDEN.
TEST(Control_Modes, DictionaryModeIsTaken) {
  Dict_Session session;
  Dict_Spec spec;
  spec.id = "CM_RO";
  spec.mode = CONTROL_IS_DISPLAYED_NON_STOP;
  O_Dict* dict = session.Add(spec);
  O_CustomControl control;
  control.SetDictionary(dict);
  control.Enable_Ctrl();
  EXPECT_EQ(control.GetCtrl_Mode(), CONTROL_IS_DISPLAYED_NON_STOP);
  control.Hide_Ctrl();
  EXPECT_EQ(control.GetCtrl_Mode(), CONTROL_IS_HIDDEN);
}

TEST(Control_Modes, UserAttributeRowSetsTheRest) {
  O_CustomControl control;
  control.Caption().Assign("first", "second");
  O_Flds row;
  row.add_forced_text_Fld("CTRL_ACAPTION", "user first");
  row.add_forced_text_Fld("PRN_ORDER", "4");
  row.add_forced_text_Fld("DEFAULT_VALUE", "D1");
  row.add_forced_text_Fld("FORCE_DEFAULT", "1");
  // One text field carries several settings as name=value lines ended by CR LF. Both lines must
  // take effect, each on its own flag.
  row.add_forced_text_Fld("S_PARAM", "S_SAVE_TRANS_LOG=1\r\nSAVE2DICT_TRANS=1\r\n");
  // Checked before the row is applied, so that the false found afterwards is known to come from
  // the row.
  ASSERT_TRUE(control.GetSave_Empty());
  control.Set_User_Attributes(row);
  EXPECT_EQ(control.Ctrl_Caption(ARABIC), "user first");
  // The row brings a caption for the first language alone; the second keeps what Assign gave it.
  EXPECT_EQ(control.Ctrl_Caption(LATIN), "second");
  EXPECT_EQ(control.FPrn_Order, 4);
  EXPECT_EQ(control.Default_Value(), "D1");
  EXPECT_EQ(control.Force_Default(), kLogicTrue);
  EXPECT_FALSE(control.GetSave_Empty());
  EXPECT_EQ(control.F_Save_changes, kLogicTrue);
  EXPECT_EQ(control.F_Save2Dict_Trans, kLogicTrue);
  // A row without CTRL_MODE leaves the mode as it was.
  EXPECT_EQ(control.GetCtrl_Mode(), CONTROL_IS_EDITED);
}

// Positions are mirrored in the 500 wide parent: x = 500 - 10 - 100 = 390 to begin with. The wider
// control must be placed by its new width, 500 - 10 - 150 = 340. Using the old width would leave
// it at 390, reaching to 540 and past the parent's edge.
TEST(Control_Modes, UserWidthOfAFirstLanguageControlIsMirroredByItsOwnWidth) {
  QWidget parent;
  parent.resize(500, 100);
  O_CustomControl control(&parent);
  control.setGeometry(10, 0, 100, 24);
  control.Lang()->SetLang(LATIN);
  control.SetLanguage(ARABIC);  // first language, right to left: at 390
  ASSERT_EQ(control.x(), 390);
  O_Flds row;
  row.add_forced_text_Fld("CTRL_WIDTH", "150");
  control.Set_User_Attributes(row);
  // Still ending at the parent's right edge less 10.
  EXPECT_EQ(control.width(), 150);
  EXPECT_EQ(control.x(), 340);
  // Taking the new width must not leave the control in another language than it had.
  EXPECT_EQ(control.GetLanguage(), ARABIC);
}

}  // namespace
}  // namespace vdo
