// The value buffers: buffer choice by language, defaults on a change of a
// buffer, the empty code of a padded format, filling from a field list and
// the typed access of the control.
#include "controls/base/med_control.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/status.h"
#include "kit/caption_edit.h"
#include "kit/dict_builders.h"
#include "kit/test_screen.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

TEST(Med_Control, SingleValueControlKeepsItsOneValueInTheSecondLanguageBuffer) {
  Caption_Edit single;
  // The two pointers are compared, not the values: with a single value both languages lead to one
  // and the same buffer, so a write in either language is seen in the other.
  EXPECT_EQ(single.Get_Buffer(Get_First_Language()), single.Get_Buffer(Get_Second_Language()));
  single.SetAText("first");
  EXPECT_EQ(single.GetLValue()->AsText(), "first");
  EXPECT_EQ(single.GetLText(), "first");

  Caption_Edit two;
  // Switching the single value off gives each language its own buffer, and the second write no
  // longer replaces the first.
  two.SetSingle_Value(kLogicFalse);
  two.SetAText("first");
  two.SetLText("second");
  EXPECT_EQ(two.Get_Buffer(Get_First_Language())->AsText(), "first");
  EXPECT_EQ(two.Get_Buffer(Get_Second_Language())->AsText(), "second");
}

TEST(Med_Control, WritesShowInTheEditAndTypingFillsTheBuffer) {
  Caption_Edit control;
  int changes = 0;
  control.SetOnChangeValue([&](O_PreControl*) { ++changes; });
  control.SetAsText("abc");
  EXPECT_EQ(control.edit->text(), "abc");
  EXPECT_EQ(changes, 0) << "a write of the program is no change of the user";
  control.edit->setText("typed");
  // In Qt, setting the text from code does not emit textEdited, so the signal is sent by hand to
  // stand for a user's typing. It is what fills the buffer and fires the change event.
  emit control.edit->textEdited("typed");
  EXPECT_EQ(control.AsText(), "typed");
  EXPECT_EQ(changes, 1);
}

TEST(Med_Control, ForcedDefaultValueEndsEveryWrite) {
  Caption_Edit control;
  control.SetDefault_Value("DEF");
  control.SetForce_Default(kLogicTrue);
  // With the default forced, a filled value is replaced just like an empty one, in the buffer and
  // in the edit.
  for (const char* written : {"other", "", "DEF2"}) {
    SCOPED_TRACE(written);
    control.SetAsText(written);
    EXPECT_EQ(control.AsText(), "DEF");
    EXPECT_EQ(control.edit->text(), "DEF");
  }
  Caption_Edit unforced;
  unforced.SetDefault_Value("DEF");
  unforced.SetAsText("");
  EXPECT_EQ(unforced.AsText(), "DEF") << "an empty buffer takes the default";
  unforced.SetAsText("mine");
  EXPECT_EQ(unforced.AsText(), "mine");
}

TEST(Med_Control, ClearedPaddedCodeKeepsItsEmptyCodeAndIsEditedWithoutPadding) {
  Caption_Edit control;
  // The format is a single part of three digits, padded with zeros.
  Build_Code_Format(control.GetFormat(), {{3}, "", kLogicTrue});
  control.SetAsText("7");
  // Clearing leaves the padded form of nothing, 000, in the buffer, and the control still counts
  // as empty. Code that tests for an empty text would miss this.
  control.Clear_Data();
  EXPECT_EQ(control.GetLValue()->AsText(), "000");
  EXPECT_EQ(control.Empty_Data(), kLogicTrue);
  EXPECT_EQ(control.Exit_Flag(), cmsNone);
  // For editing, the padding is taken off the shown text: 000 becomes an empty edit, and 012
  // becomes 12.
  control.Clear2Empty_String();
  EXPECT_EQ(control.edit->text(), "");
  control.SetAsText("012");
  control.Clear2Empty_String();
  EXPECT_EQ(control.edit->text(), "12");
}

TEST(Med_Control, FillFromFieldsByName) {
  // Columns: the control's field names, the list's fields, the buffers
  // expected (first, second) and what Fill_From_Flds answers.
  struct Case {
    const char* name;
    bool two_value;
    const char* table_letter;
    std::vector<std::pair<std::string, std::string>> fields;
    const char* want_first;
    const char* want_second;
  };
  // The order of the fields does not decide. With the letter M the field M_CODE wins although CODE
  // comes first; without a letter M_CODE is passed over although it comes first. A missing Latin
  // field leaves its buffer empty and is no error.
  const Case cases[] = {
      {"the table-letter field wins", false, "M", {{"CODE", "plain"}, {"M_CODE", "lettered"}}, "lettered", "lettered"},
      {"the plain field without a letter", false, "", {{"M_CODE", "lettered"}, {"CODE", "plain"}}, "plain", "plain"},
      {"two values", true, "", {{"CODE", "first"}, {"CODE_L", "second"}}, "first", "second"},
      {"two values, Latin missing", true, "", {{"CODE", "first"}}, "first", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Caption_Edit control;
    control.SetSingle_Value(c.two_value ? kLogicFalse : kLogicTrue);
    // The names are given in small letters while the list has capitals, so the search has to
    // ignore case.
    control.SetFld_Name_Arab("code");
    control.SetFld_Name_Latin(c.two_value ? "code_l" : "code");
    control.SetTable_Letter(c.table_letter);
    O_Flds flds;
    for (const auto& [name, value] : c.fields) flds.Add_Text_Fld(name, value);
    EXPECT_EQ(control.Fill_From_Flds(&flds), 0);
    EXPECT_EQ(control.Get_Buffer(Get_First_Language())->AsText(), c.want_first);
    EXPECT_EQ(control.Get_Buffer(Get_Second_Language())->AsText(), c.want_second);
  }
}

TEST(Med_Control, SParamControlTakesItsSubParameters) {
  O_Flds flds;
  // The field itself stays empty; its values are the named sub-parameters put into it next, so it
  // must be in the list first.
  flds.Add_Text_Fld("S_PARAM", "");
  flds.put_text_param("S_PARAM", "NAME_A", "first");
  flds.put_text_param("S_PARAM", "NAME_L", "second");

  Caption_Edit two;
  two.SetSingle_Value(kLogicFalse);
  two.SetFld_Name("S_PARAM");
  // For a control on S_PARAM the master field names pick the sub-parameter for each language.
  two.SetMaster_FldName_Arab("NAME_A");
  two.SetMaster_FldName_Latin("NAME_L");
  EXPECT_EQ(two.Fill_From_Flds(&flds), 0);
  EXPECT_EQ(two.Get_Buffer(Get_First_Language())->AsText(), "first");
  EXPECT_EQ(two.Get_Buffer(Get_Second_Language())->AsText(), "second");

  // A single-value control reads the sub-parameter under its Latin name, here NAME_L.
  Caption_Edit single;
  single.SetFld_Name("S_PARAM");
  single.SetMaster_FldName_Latin("NAME_L");
  EXPECT_EQ(single.Fill_From_Flds(&flds), 0);
  EXPECT_EQ(single.AsText(), "second");
}

TEST(Med_Control, HiddenSecuredCodeFillsTheControlAndAnswersSecured) {
  Dict_Session session;
  Dict_Spec spec;
  spec.id = "ITEM";
  O_Dict* dict = session.Add(spec);
  // Two things together hide a code: the dictionary lists it as secured, and the user's security
  // list names the dictionary. The end of the test removes the second and the same code passes.
  dict->add_user_secured_code("S1");
  Main_Data().User_Dict_Security = {"ITEM"};
  Caption_Edit control;
  control.SetDict_ID("ITEM");
  control.Load_From_Dict();
  control.SetFld_Name("CODE");
  ASSERT_EQ(control.GetDictionary(), dict);
  O_Flds flds;
  flds.Add_Text_Fld("CODE", "S1");
  // The error does not stop the filling: the control holds S1 afterwards, so the caller must look
  // at the answer and not at the value.
  EXPECT_EQ(control.Fill_From_Flds(&flds), kErr_Code_Secured);
  EXPECT_EQ(control.AsText(), "S1");
  flds.put_text("CODE", "OPEN");
  EXPECT_EQ(control.Fill_From_Flds(&flds), 0);
  // This list is global and would outlast the test, so clearing it also keeps later tests free of
  // it.
  Main_Data().User_Dict_Security.clear();
  flds.put_text("CODE", "S1");
  EXPECT_EQ(control.Fill_From_Flds(&flds), 0) << "a dictionary not secured for the user hides nothing";
}

TEST(Control, TypedAccessRoundsAndPads) {
  Caption_Edit number;
  number.SetData_Type(IS_NUMBER);
  number.SetSizeInChar(10);
  number.SetDecimals(2);
  // The buffer holds more decimals than the control shows.
  number.GetLValue()->SetAsNum(1.23456L);
  EXPECT_EQ(number.AsNum(), 1.23L);
  // A write through the control rounds before storing, so the buffer itself holds 2.35.
  number.SetAsNum(2.345678L);
  EXPECT_EQ(number.GetLValue()->AsNum(), 2.35L);
  // Both halves are needed: 2.5 gives 2 and 3.5 gives 4, where rounding up would give 3 and 4, and
  // cutting off 2 and 3.
  number.SetAsNum(2.5L);
  EXPECT_EQ(number.AsInt(), 2) << "halves round to even";
  number.SetAsNum(3.5L);
  EXPECT_EQ(number.AsInt(), 4);

  Caption_Edit code;
  Build_Code_Format(code.GetFormat(), {{4}, "", kLogicTrue});
  code.GetLValue()->SetAsText("12");
  // Reading has a side effect: it pads 12 to 0012 and stores that in the buffer, so this line must
  // come before the check of the buffer.
  EXPECT_EQ(code.AsText(), "0012");
  EXPECT_EQ(code.GetLValue()->AsText(), "0012") << "the padded text is written back";
}

}  // namespace
}  // namespace vdo
