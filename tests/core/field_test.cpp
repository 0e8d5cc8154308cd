// Fields: construction, missing-field readers, copying, sub-parameters in a
// field's text, comparisons, and fields made from result columns.
#include "core/field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "kit/core_test_services.h"

namespace vdo {
namespace {

TEST(FieldTest, CreateTakesUnknownAsText) {
  // An unknown type falls back to text, and the name is stored exactly as given. Blanks are
  // ignored by the lookups, not removed here.
  auto fld = O_Fld::Create("  Code ", IS_UNKNOWN);
  EXPECT_EQ(fld->Data_Type(), IS_TEXT);
  EXPECT_EQ(fld->Name(), "  Code ");
  EXPECT_EQ(fld->Required(), '0');
  EXPECT_EQ(fld->Update_Op(), usReplace);
  EXPECT_EQ(fld->Size(), 0);

  // A number field made with 0 reads "0", which keeps it apart from an empty number such as the
  // one a null column gives.
  auto zero = O_Fld::Create_Num("QTY", 0);
  EXPECT_EQ(zero->Data_Type(), IS_NUMBER);
  EXPECT_EQ(zero->AsText(), "0");
  EXPECT_EQ(O_Fld::Create_Date("D", "2025-01-01")->AsNum(), 45658);
  EXPECT_EQ(O_Fld::Create_Logic("L", '1')->AsText(), "1");

  auto disp = O_Disp_Fld::Create("NAME", IS_TEXT);
  disp->Logical_Name().Assign("\xC7\xE1\xC7\xD3\xE3", "Name");
  disp->SetDict_Id("D_ITEMS");
  EXPECT_EQ(disp->Logical_Name().LText(), "Name");
  EXPECT_EQ(disp->Dict_Id(), "D_ITEMS");
}

TEST(FieldTest, MissingFieldReadsFixedResults) {
  // These readers are free functions taking a pointer, which is what allows a null field. The same
  // call as a method would need an object.
  const O_Fld* missing = nullptr;
  EXPECT_EQ(Data_Type(missing), IS_UNKNOWN);
  EXPECT_EQ(AsText(missing), "");
  EXPECT_EQ(AsText_trim(missing), "");
  EXPECT_EQ(AsNum(missing), 0);
  EXPECT_EQ(AsInt(missing), 0);
  EXPECT_EQ(AsDate(missing), "0000-00-00");
  EXPECT_EQ(AsLogic(missing), '0');
  EXPECT_FALSE(Asboolean(missing));
  EXPECT_EQ(Asobject(missing), nullptr);
  SetAsText(nullptr, "x");  // does nothing

  // A field whose value was taken away reads the same way.
  auto fld = O_Fld::Create_Text("A", "x");
  // SetValue hands the old value back to the caller, who then owns it. Passing null leaves the
  // field without any value.
  std::unique_ptr<O_Value> taken = fld->SetValue(nullptr);
  EXPECT_EQ(taken->AsText(), "x");
  EXPECT_EQ(fld->AsDate(), "0000-00-00");
  EXPECT_EQ(fld->Data_Type(), IS_UNKNOWN);
  // Setting text doesn't create a value for a field that has none, so the field still can't equal
  // anything, not even itself.
  fld->SetAsText("y");
  EXPECT_EQ(fld->Equal(fld.get()), '0');
}

TEST(FieldTest, TrimmedTextAccessors) {
  auto fld = O_Fld::Create_Text("A", " \tx \r\n");
  EXPECT_EQ(fld->AsText_trim(), "x");
  // Here the blanks are removed before storing, whereas the reader above trims only its result.
  fld->SetAsText_trim("  y  ");
  EXPECT_EQ(fld->AsText(), "y");
}

TEST(FieldTest, AssignCopiesValueSizeAndDecimalsOnly) {
  auto source = O_Fld::Create_Num("PRICE", 12.5L);
  source->SetSize(18);
  source->SetDec(3);
  // Required and the update operation differ between source and target, so the checks can show
  // that the target keeps its own. Its type does change, from text to number, since it comes with
  // the value.
  source->SetRequired('1');
  source->SetUpdate_Op(usAdd);
  auto target = O_Fld::Create_Text("TARGET", "x");
  target->SetUpdate_Op(usSubtract);
  target->Assign(source.get());
  EXPECT_EQ(target->Data_Type(), IS_NUMBER);
  EXPECT_EQ(target->AsNum(), 12.5L);
  EXPECT_EQ(target->Size(), 18);
  EXPECT_EQ(target->Dec(), 3);
  EXPECT_EQ(target->Name(), "TARGET");
  EXPECT_EQ(target->Required(), '0');
  EXPECT_EQ(target->Update_Op(), usSubtract);
}

TEST(FieldTest, SubParametersLiveInTheFieldsText) {
  auto fld = O_Fld::Create("S_PARAM", IS_MEMO);
  EXPECT_TRUE(fld->is_s_param_fld());
  fld->Put_AsText2param("A", "1");
  // The id is stored in upper case, so "b" is written as B=2, and later lookups ignore case.
  fld->Put_AsText2param("b", "2");
  EXPECT_EQ(fld->Value()->Text(), "A=1\r\nB=2\r\n");
  EXPECT_EQ(fld->Get_AsText_from_param("a"), "1");
  // An existing id is rewritten in its place, so A stays the first line and no second A appears.
  fld->Put_AsText2param("a", "3");
  EXPECT_EQ(fld->Value()->Text(), "A=3\r\nB=2\r\n");
  EXPECT_EQ(fld->Data_Type(), IS_MEMO);

  // The first line that begins with the id wins.
  auto prefixed = O_Fld::Create("P", IS_MEMO);
  prefixed->Value()->SetText("AB=1\r\nA=2\r\n");
  // "A" is the beginning of "AB=1", so that line answers with 1. Asking for "A=" leaves only the
  // line A=2.
  EXPECT_EQ(prefixed->Get_AsText_from_param("A"), "1");
  EXPECT_EQ(prefixed->Get_AsText_from_param("A="), "2");
  // has_param searches inside the text and not by line start: "b=1" is found within "AB=1",
  // ignoring case.
  EXPECT_TRUE(prefixed->has_param("b=1"));

  EXPECT_EQ(fld->Get_Asnum_from_param("QTY"), 0);
  // A missing date sub-parameter reads as empty text, not as the zero date that a missing field
  // gives.
  EXPECT_EQ(fld->Get_Asdate_from_param("QTY"), "");
  EXPECT_EQ(fld->Get_Aslogic_from_param("QTY"), '0');
  EXPECT_FALSE(fld->Get_Asboolean_from_param("QTY"));
  EXPECT_FALSE(fld->has_param(""));

  fld->Put_Asnum2param("QTY", 2.5L);
  fld->Put_Asint2param("N", 4);
  fld->Put_Aslogic2param("L", '1');
  fld->Put_Asboolean2param("F", false);
  fld->Put_Asdate2param("D", "2025-01-01");
  EXPECT_EQ(fld->Get_Asnum_from_param("QTY"), 2.5L);
  EXPECT_EQ(fld->Get_Asint_from_param("N"), 4);
  EXPECT_EQ(fld->Get_Aslogic_from_param("L"), '1');
  EXPECT_FALSE(fld->Get_Asboolean_from_param("F"));
  EXPECT_EQ(fld->Get_Asdate_from_param("D"), "2025-01-01");
  // The name test ignores case but not blanks, so a trailing space makes it an ordinary field.
  EXPECT_FALSE(O_Fld::Create("s_param ", IS_MEMO)->is_s_param_fld());
  EXPECT_TRUE(O_Fld::Create("s_param", IS_MEMO)->is_s_param_fld());
}

TEST(FieldTest, ComparisonsAndBetween) {
  auto five = O_Fld::Create_Num("N", 5);
  auto nine = O_Fld::Create_Num("N", 9);
  auto seven = O_Fld::Create_Num("N", 7);
  // Both bounds belong to the range, as 5 and 9 each lie between 5 and 9. The bounds aren't put in
  // order, so 7 isn't between 9 and 5.
  EXPECT_EQ(five->Is_Between(five.get(), nine.get()), '1');
  EXPECT_EQ(nine->Is_Between(five.get(), nine.get()), '1');
  EXPECT_EQ(seven->Is_Between(nine.get(), five.get()), '0');
  // Comparing with a null field answers '0' for either question, so '0' from Greater doesn't prove
  // that the value is smaller or equal.
  EXPECT_EQ(five->Equal(nullptr), '0');
  EXPECT_EQ(five->Greater(nullptr), '0');
  EXPECT_EQ(nine->Greater(five.get()), '1');
  EXPECT_EQ(five->Less(nine.get()), '1');
  EXPECT_EQ(five->Equal_Less(five.get()), '1');

  auto ab = O_Fld::Create_Text("T", "AB");
  auto abc = O_Fld::Create_Text("T", "abc");
  // The nearest comparison works in both directions: the shorter text may be on either side, and
  // case is ignored.
  EXPECT_EQ(ab->Equal_Nearest(abc.get()), '1');
  EXPECT_EQ(abc->Equal_Nearest(ab.get()), '1');
  EXPECT_EQ(abc->Equal_Nearest(O_Fld::Create_Text("T", "x").get()), '0');
}

struct column_row {
  const char* name;
  Column_Kind kind;
  std::string text;
  bool is_null;
  T_Data_Type type;
  std::string raw;  // the field's raw text afterwards
};

TEST(FieldTest, FieldsFromResultColumns) {
  // Time and blob columns keep their type but their content isn't loaded. A date-time becomes a
  // number and loses its time of day, "12.50" loses the trailing zero, and a null number stays
  // empty rather than 0. Control characters are dropped from text.
  const std::vector<column_row> rows = {
      {"text", Column_Kind::text, "Ali\tBaba\x01", false, IS_TEXT, "AliBaba"},
      {"unknown kind is text", Column_Kind::unknown, "x", false, IS_TEXT, "x"},
      {"integer", Column_Kind::integer, "-42", false, IS_NUMBER, "-42"},
      {"floating", Column_Kind::floating, "12.50", false, IS_NUMBER, "12.5"},
      {"date-time is its serial day", Column_Kind::datetime, "2025-01-01 10:30:00", false, IS_NUMBER, "45658"},
      {"date", Column_Kind::date, "2025-01-01", false, IS_DATE, "2025-01-01"},
      {"boolean true", Column_Kind::boolean, "1", false, IS_LOGIC, "1"},
      {"boolean false", Column_Kind::boolean, "0", false, IS_LOGIC, "0"},
      {"time stays empty", Column_Kind::time, "10:30:00", false, IS_TIME, ""},
      {"blob stays empty", Column_Kind::blob, "\x89PNG", false, IS_IMAGE, ""},
      {"memo lines end in CR LF", Column_Kind::memo, "a\nb", false, IS_MEMO, "a\r\nb\r\n"},
      {"null number", Column_Kind::floating, "", true, IS_NUMBER, ""},
      {"null text", Column_Kind::text, "", true, IS_TEXT, ""},
  };
  for (const column_row& row : rows) {
    SCOPED_TRACE(row.name);
    Column_Info column;
    column.name = "COL";
    column.kind = row.kind;
    column.size = 30;
    column.required = true;
    Column_Value value{row.text, row.is_null};
    // The type is decided from the column description alone, before any value is seen, and the
    // built field must agree with it.
    EXPECT_EQ(Field_Type2Data_Type(column), row.type);
    auto fld = Field2Fld(column, value);
    ASSERT_NE(fld, nullptr);
    EXPECT_EQ(fld->Name(), "COL");
    EXPECT_EQ(fld->Data_Type(), row.type);
    EXPECT_EQ(fld->Value()->Text(), row.raw);
    EXPECT_EQ(fld->Size(), 30);
    EXPECT_EQ(fld->Required(), '1');
  }
}

TEST(FieldTest, TextColumnsKeepControlCharactersOrDecodeWhenAsked) {
  Column_Info column{"NOTE", "VARCHAR(20)", Column_Kind::text, 20, false};
  const Column_Value tabbed{"a\tb", false};

  // The option belongs to the application data shared by all tests, so the old value is kept and
  // put back after the check.
  T_Logic before = Main_Data().Use_Non_Printable_Char;
  Main_Data().Use_Non_Printable_Char = '1';
  EXPECT_EQ(Field2Fld(column, tabbed)->AsText(), "a\tb");
  Main_Data().Use_Non_Printable_Char = before;

  // The override answers "1" for S_CODED_DATA alone and passes other ids on, so only the decoding
  // switch changes. The angle brackets make it visible that the text went through Code_Data_Text.
  struct coded_services : Core_Test_Services {
    std::string Get_Main_Param_Text(const std::string& session_id, const std::string& id) override {
      return id == "S_CODED_DATA" ? "1" : Core_Test_Services::Get_Main_Param_Text(session_id, id);
    }
    std::string Code_Data_Text(const std::string& text) override { return "<" + text + ">"; }
  } services;
  // The services object is local and registered by address, so the previous one must be restored
  // before this scope ends.
  Saved_Core_Services previous = Register_Core_Test_Services(&services);
  EXPECT_EQ(Field2Fld(column, tabbed)->AsText(), "<a\tb>");
  Restore_Core_Test_Services(previous);
}

}  // namespace
}  // namespace vdo
