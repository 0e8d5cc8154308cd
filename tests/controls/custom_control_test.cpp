// The data-bound control: size and decimals, empty texts, the dictionary
// binding and its fallbacks, master fields and captions from the entry.
#include "controls/base/custom_control.h"

#include <gtest/gtest.h>

#include "kit/dict_builders.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// A number needs at least one place more than its decimals. When the two clash, the size grows and
// the decimals stay: 4 decimals on size 3 give size 5, and size 2 asked for with 3 decimals gives
// 4. Sizes with room enough are kept.
TEST(Custom_Control, DecimalsAndSizeKeepRoomForEachOther) {
  struct Case {
    const char* name;
    int size;
    int decimals;
    bool decimals_last;
    int want_size;
    int want_decimals;
  };
  const Case cases[] = {
      {"decimals 4 on size 3", 3, 4, true, 5, 4},
      {"size 2 with 3 decimals", 2, 3, false, 4, 3},
      {"room enough", 10, 2, true, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_CustomControl control;
    control.SetData_Type(IS_NUMBER);
    // Both orders of the calls are tried, because each setter has to keep the rule by itself: in
    // one case the decimals arrive last, in the other the size.
    if (c.decimals_last) {
      control.SetSizeInChar(c.size);
      control.SetDecimals(c.decimals);
    } else {
      control.SetDecimals(c.decimals);
      control.SetSizeInChar(c.size);
    }
    EXPECT_EQ(control.GetSizeInChar(), c.want_size);
    EXPECT_EQ(control.GetDecimals(), c.want_decimals);
  }
}

TEST(Custom_Control, EmptyTextByFormat) {
  // Columns: the control's format, the text, whether it is empty.
  struct Case {
    const char* name;
    Format_Spec format;
    const char* text;
    bool empty;
  };
  // A format is given as its group lengths, the separator between them and whether codes are
  // padded with zeros.
  const Format_Spec padded{{3}, "", kLogicTrue};
  // This one isn't padded, yet 00-000 still counts as empty: having levels is enough for zeros to
  // mean nothing. A single letter, as in 00-0A0, makes it a value.
  const Format_Spec levels{{2, 3}, "-", kLogicFalse};
  // One unpadded group is free text, where zeros are content. Here just white space is empty,
  // including tabs and line ends.
  const Format_Spec plain{{20}, "", kLogicFalse};
  const Case cases[] = {
      {"zero-padded code 000", padded, "000", true},
      {"zero-padded code 001", padded, "001", false},
      {"zero-padded code with blanks", padded, " 00 ", true},
      {"levelled code 00-000", levels, "00-000", true},
      {"levelled code 00-0A0", levels, "00-0A0", false},
      {"plain text 000", plain, "000", false},
      {"plain blanks", plain, "   ", true},
      {"plain tab", plain, "\t", true},
      {"plain CR LF", plain, " \r\n", true},
      {"plain text", plain, " a ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_CustomControl control;
    Build_Code_Format(control.GetFormat(), c.format);
    // The two calls differ in their return type, bool against T_Logic, and must agree on each
    // text.
    EXPECT_EQ(control.Empty_text(c.text), c.empty);
    EXPECT_EQ(control.Empty_str(c.text), c.empty ? kLogicTrue : kLogicFalse);
  }
}

// A padded code of four places starts as 0000, which is also what such a format counts as empty.
// It is asked for twice to show that making the value doesn't change the next one.
TEST(Custom_Control, InitValueOfAPaddedCodeIsItsEmptyCode) {
  O_CustomControl control;
  Build_Code_Format(control.GetFormat(), {{4}, "", kLogicTrue});
  EXPECT_EQ(control.Make_Init_Value().AsText(), "0000");
  EXPECT_EQ(control.Make_Init_Value().AsText(), "0000");
}

TEST(Custom_Control, BindsToItsEntryAndFallsBackOnIt) {
  Dict_Session session;
  Dict_Spec spec;
  spec.id = "CC_ITEM";
  spec.format = {{2, 3}, "-", kLogicTrue};
  spec.code_fields = {"GRP", "ITEM_CODE"};
  spec.caption_first = "entry first";
  spec.caption_second = "entry second";
  spec.mode = CONTROL_IS_DISPLAYED;
  O_Dict* dict = session.Add(spec);
  ASSERT_NE(dict, nullptr);

  O_CustomControl control;
  // The id is given in lower case; after loading, the control reports it as the entry spells it.
  control.SetDict_ID("cc_item");
  // Needed for the field name fallback below, which is meant for controls that are saved.
  control.SetSaved2Disk(true);
  control.Load_From_Dict();
  ASSERT_EQ(control.GetDictionary(), dict);
  EXPECT_EQ(control.GetDict_ID(), "CC_ITEM");
  // Two groups and their separator: 2 + 1 + 3 = 6 characters.
  EXPECT_EQ(control.GetSizeInChar(), 6);
  EXPECT_EQ(control.Ctrl_Org_Mode(), CONTROL_IS_DISPLAYED);
  // A saved control without names takes the code fields.
  EXPECT_EQ(control.GetFld_Name(), "ITEM_CODE");
  EXPECT_EQ(control.GetMaster_FldName(), "ITEM_CODE");
  EXPECT_TRUE(control.value_is_code());
  // The entry fills in a blank caption; a forcing entry wins over any.
  EXPECT_EQ(control.Ctrl_Caption(ARABIC), "entry first");
  control.Caption().Assign("own first", "own second");
  EXPECT_EQ(control.Ctrl_Caption(LATIN), "own second");
  // The control's own caption isn't erased by this; the entry's flag just decides which of the two
  // is answered, at the time of asking.
  dict->Force_Text = kLogicTrue;
  EXPECT_EQ(control.Ctrl_Caption(LATIN), "entry second");
  // Its key fields for the current text.
  std::unique_ptr<O_Flds> master = control.Master_Flds();
  // An empty set would make the next line ask for index -1, so the test stops here if there are no
  // fields.
  ASSERT_GE(master->count(), 1);
  EXPECT_EQ(master->Get(master->count() - 1)->Name(), "ITEM_CODE");

  // discard_ctrl makes it save nothing.
  control.discard_ctrl();
  // With a blank name the control answered ITEM_CODE above. The same blank name now stays blank,
  // which shows that the fallback is off.
  control.SetFld_Name("");
  EXPECT_EQ(control.GetFld_Name(), "");
}

// A hidden master entry sets both the current and the base mode and wins over the control's own
// entry. Without one, the entry's displayed mode goes into the base mode alone and the current
// mode stays edited. A forced mode keeps both from changing.
TEST(Custom_Control, HiddenMasterDictionaryHidesTheControl) {
  Dict_Session session;
  Dict_Spec master;
  master.id = "CC_HIDDEN_MASTER";
  master.mode = CONTROL_IS_HIDDEN;
  session.Add(master);
  Dict_Spec own;
  own.id = "CC_SHOWN";
  own.mode = CONTROL_IS_DISPLAYED;
  session.Add(own);
  // Columns: master dictionary, forced mode, current and base mode after.
  struct Case {
    const char* name;
    const char* master_id;
    bool forced;
    T_Control_Mode mode;
    T_Control_Mode base;
  };
  const Case cases[] = {
      {"hidden master", "CC_HIDDEN_MASTER", false, CONTROL_IS_HIDDEN, CONTROL_IS_HIDDEN},
      {"no master: the entry's displayed mode is the base", "", false, CONTROL_IS_EDITED, CONTROL_IS_DISPLAYED},
      {"forced: the entry's mode is not taken", "", true, CONTROL_IS_EDITED, CONTROL_IS_EDITED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_CustomControl control;
    // Forcing has to come before Load_From_Dict, since that call is where the entry's mode would
    // be taken.
    if (c.forced) control.Force_Mode(CONTROL_IS_EDITED);
    control.SetDict_ID("CC_SHOWN");
    control.SetDict_Id_Master(c.master_id);
    control.Load_From_Dict();
    EXPECT_EQ(control.GetCtrl_Mode(), c.mode);
    EXPECT_EQ(control.Ctrl_Org_Mode(), c.base);
  }
}

// A control stored in S_PARAM has no key fields to offer, so the set is empty but not null. Its
// field name is then answered from the master field name, DISCOUNT, and not from S_PARAM.
TEST(Custom_Control, SParamControlHasNoMasterFields) {
  O_CustomControl control;
  control.SetFld_Name("S_PARAM");
  control.SetMaster_FldName("DISCOUNT");
  EXPECT_EQ(control.Master_Flds()->count(), 0);
  EXPECT_EQ(control.Ctrl_Fld_Name(), "DISCOUNT");
}

// The name control has no dictionary of its own. It finds the code control on the same screen by
// id, ignoring case, takes that control's dictionary id as its master, and reads its two field
// names from that entry.
TEST(Custom_Control, ExternalNameControlShowsTheMastersNameFields) {
  Dict_Session session;
  Dict_Spec spec;
  spec.id = "CC_CUST";
  O_Dict* dict = session.Add(spec);
  dict->Name_AFld_Name = "CUST_ANAME";
  dict->Name_LFld_Name = "CUST_LNAME";
  Test_Screen screen;
  auto* code = new O_CustomControl(&screen);
  code->SetID("CUST_ID");
  code->SetDict_ID("CC_CUST");
  auto* name = new O_CustomControl(&screen);
  name->SetMaster_Ctrl_ID("cust_id");
  name->SetExternal_Ctrl(true);
  // The type selects what is shown of the master: ectName leads to the entry's name fields, one
  // for each language.
  name->SetExternal_Ctrl_Type(ectName);
  EXPECT_EQ(name->Find_Master_Control(), code);
  EXPECT_EQ(name->GetDict_Id_Master(), "CC_CUST");
  EXPECT_EQ(name->GetFld_Name_Arab(), "CUST_ANAME");
  EXPECT_EQ(name->GetFld_Name_Latin(), "CUST_LNAME");
}

TEST(Custom_Control, CalculationGoesThroughTheDataEntryScreen) {
  // Without a screen there is nothing to calculate, and the answer is 0.
  O_CustomControl alone;
  alone.SetID("QTY");
  EXPECT_EQ(alone.Calc_Exp_Ctrls(1), 0);
  Test_Screen screen;
  auto* qty = new O_CustomControl(&screen);
  qty->SetID("QTY");
  auto* price = new O_CustomControl(&screen);
  price->SetID("PRICE");
  // QTY is an operand and PRICE isn't. So the call on price answers -1 and starts nothing, while
  // the one on qty answers 0 and hands the control and its argument 3 to the screen.
  screen.calc_operands = {"X", "QTY"};
  EXPECT_EQ(price->Calc_Exp_Ctrls(3), -1);
  EXPECT_EQ(qty->Calc_Exp_Ctrls(3), 0);
  // Exactly one entry proves that the call on price left no trace, and makes the index below
  // valid.
  ASSERT_EQ(screen.calculated.size(), 1u);
  EXPECT_EQ(screen.calculated[0].first, qty);
  EXPECT_EQ(screen.calculated[0].second, 3);
}

// Caption, edit and name share the 300 pixels. A caption of 80 leaves 220 for the edit, and a name
// of 50 then leaves 170. Setting the edit to 100 makes the caption give way: 300 - 50 - 100 = 150.
// A negative width is taken as 0.
TEST(Custom_Control, WidthsShareTheControl) {
  O_CustomControl control;
  control.resize(300, 24);
  control.SetCaption_Width(80);
  EXPECT_EQ(control.GetEdit_Width(), 220);
  control.Set_Name_Width(50);
  EXPECT_EQ(control.GetEdit_Width(), 170);
  control.SetEdit_Width(100);
  EXPECT_EQ(control.Caption_Width(), 150);
  control.SetCaption_Width(-5);
  EXPECT_EQ(control.Caption_Width(), 0);
}

}  // namespace
}  // namespace vdo
