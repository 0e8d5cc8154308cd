// Typed properties: the type table and its reset, the language-mode rule,
// column names, the stored "0", emptiness, copying and swapping, dictionary
// binding, detail columns and their rows, and the property list's lookups.
#include "modules/properties.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/dict.h"
#include "modules/definition.h"
#include "modules/prop_list.h"

namespace vdo {
namespace {

// The three values start with the same text, so a test can tell which of them a later step
// changed. The property gets an empty column name, no dictionary id and key order 0. The caller
// owns it; a list that is given the raw pointer needs the property to live longer than itself.
std::unique_ptr<O_Property> text_prop(const std::string& name, const std::string& text) {
  auto p = O_Abs_Property::Create_New<O_Property>(name, PROPERTY_TEXT, "", "", 0);
  p->Value().SetAsText(text);
  p->Swap_Value().SetAsText(text);
  p->Init_Value().SetAsText(text);
  return p;
}

// Each row starts from a fresh property, so no row depends on the type or mode the row before it
// left behind.
TEST(Properties_Test, PropTypeSetsTheDataTypeAndResetsTheValuesOfAnotherType) {
  // Columns: type; data type; raw text of each value after the change from
  // three texts "abc" (a memo keeps its text) with language mode Arab asked
  // afterwards; the mode kept.
  struct Row {
    T_Property_Type type;
    T_Data_Type data_type;
    const char* text;
    T_Language_Mode mode;
  };
  // The mode follows the property type and not the data type: PROPERTY_2TEXT, PROPERTY_ID and
  // PROPERTY_NUM_STR hold IS_TEXT like PROPERTY_TEXT, yet asking for Arab leaves them BILENGUAL.
  // The text "abc" survives a change between text and memo, while a number or logic falls back to
  // raw "0" and a date to "".
  const std::vector<Row> rows = {
      {PROPERTY_NUM, IS_NUMBER, "0", BILENGUAL},     {PROPERTY_LOGIC, IS_LOGIC, "0", BILENGUAL},
      {PROPERTY_DATE, IS_DATE, "", BILENGUAL},       {PROPERTY_MEMO, IS_MEMO, "abc", Arab},
      {PROPERTY_TEXT, IS_TEXT, "abc", Arab},         {PROPERTY_2TEXT, IS_TEXT, "abc", BILENGUAL},
      {PROPERTY_ID, IS_TEXT, "abc", BILENGUAL},      {PROPERTY_NUM_STR, IS_TEXT, "abc", BILENGUAL},
  };
  for (const Row& r : rows) {
    const std::string name = enum_name(r.type);
    auto p = text_prop("P", "abc");
    p->SetProp_Type(r.type);
    EXPECT_EQ(p->Data_Type(), r.data_type) << name;
    for (const O_Value* v : {&p->Value(), &p->Swap_Value(), &p->Init_Value()}) {
      EXPECT_EQ(v->Data_Type(), r.data_type) << name;
      EXPECT_EQ(v->Text(), r.text) << name;
    }
    // The mode has to be asked for after the type, because setting a type resets it. In the
    // PROPERTY_TEXT row the last SetProp_Type sets the type the property already has, and the mode
    // still goes back.
    p->SetLang_Mode(Arab);
    EXPECT_EQ(p->Lang_Mode(), r.mode) << name;
    // A new type puts the mode back to BILENGUAL.
    p->SetProp_Type(PROPERTY_TEXT);
    EXPECT_EQ(p->Lang_Mode(), BILENGUAL) << name;
  }
}

TEST(Properties_Test, ColumnNameIsStoredTrimmedAndUpperCased) {
  O_Property p;
  p.SetFld_Name(" fld_a ");
  EXPECT_EQ(p.Fld_Name(), "FLD_A");
}

TEST(Properties_Test, DefinitionGivesTextPropertiesTheirInitialValue) {
  // "0" and "00" differ only in length, to show that just the exact text "0" is dropped. Two_Zeros
  // also carries the optional keys, and Count asks for a language mode that its number type does
  // not take.
  const std::string text = R"({"Components": [
      {"Class": "O_Property", "Name": "Zero", "Prop_Type": "PROPERTY_TEXT", "Value": "0"},
      {"Class": "O_Property", "Name": "Two_Zeros", "Prop_Type": "PROPERTY_TEXT", "Value": "00",
       "Fld_Name": " code ", "Saved": "0", "Key_order": 2, "Lang_Mode": "English"},
      {"Class": "O_Property", "Name": "Count", "Prop_Type": "PROPERTY_NUM", "Value": "0",
       "Lang_Mode": "English"},
      {"Class": "O_Detail_Property", "Name": "Qty", "Prop_Type": "PROPERTY_NUM", "Value": "1"}]})";
  O_Component_Owner owner;
  std::string error;
  // The reader parses the text and hands the top object to the lambda, which fills the owner.
  // These checks are ASSERTs because the lines below index components 0 to 3.
  ASSERT_EQ(Read_Definition("props.json", text, [&](Def_Object& top) { Read_Components(top, "Components", owner); },
                            error),
            0)
      << error;
  ASSERT_EQ(owner.ComponentCount(), 4);
  // The cast gives null when the reader built another class, so the ASSERT_TRUE below checks the
  // classes before anything is dereferenced.
  auto* zero = dynamic_cast<O_Property*>(owner.Components(0));
  auto* two = dynamic_cast<O_Property*>(owner.Components(1));
  auto* count = dynamic_cast<O_Property*>(owner.Components(2));
  auto* qty = dynamic_cast<O_Detail_Property*>(owner.Components(3));
  ASSERT_TRUE(zero && two && count && qty);
  // The stored "0" is gone from both the current and the initial value, so a later initialisation
  // cannot bring it back.
  EXPECT_EQ(zero->AsText(), "");
  EXPECT_EQ(zero->Init_Value().AsText(), "");
  EXPECT_EQ(two->AsText(), "00");
  EXPECT_EQ(two->Init_Value().AsText(), "00");
  EXPECT_EQ(two->Fld_Name(), "CODE");
  EXPECT_EQ(two->Saved, kLogicFalse);
  EXPECT_EQ(two->Key_order, 2);
  EXPECT_EQ(two->Lang_Mode(), English);
  EXPECT_EQ(two->Upper_Name(), "TWO_ZEROS");
  // Only texts lose a stored "0"; a number keeps its mode BILENGUAL.
  EXPECT_EQ(count->Data_Type(), IS_NUMBER);
  EXPECT_EQ(count->Init_Value().Text(), "0");
  EXPECT_EQ(count->Lang_Mode(), BILENGUAL);
  EXPECT_EQ(qty->Init_Value().AsNum(), 1);

  // An unknown enum name makes the whole read fail with a non-zero status. The message gives the
  // file, the path with the component's index, and the name that was not understood.
  const std::string bad = R"({"Components": [{"Class": "O_Property", "Prop_Type": "PROPERTY_CASH"}]})";
  O_Component_Owner none;
  EXPECT_NE(Read_Definition("bad.json", bad, [&](Def_Object& top) { Read_Components(top, "Components", none); },
                            error),
            0);
  EXPECT_EQ(error, "bad.json: Components[0].Prop_Type: unknown name \"PROPERTY_CASH\"");
}

TEST(Properties_Test, EmptyDataOfNullValuesAndTheAdjustedInitialValue) {
  // The format's prefix makes the empty initial value "P".
  O_Property p;
  p.SetProp_Type(PROPERTY_TEXT);
  p.Own_Format().SetPrefix("P");
  // A value counts as empty when it is "0", "-" or "", or when it matches the initial value. That
  // match ignores case and trailing blanks, so "p " meets "P". "0" is compared as a whole text,
  // which leaves "10" as data.
  const std::vector<std::pair<std::string, T_Logic>> rows = {
      {"0", '1'}, {"-", '1'}, {"", '1'}, {"P", '1'}, {"p ", '1'}, {"Q", '0'}, {"10", '0'}};
  for (const auto& [value, empty] : rows) {
    p.SetAsText(value);
    EXPECT_EQ(p.Empty_Data(), empty) << "\"" << value << "\"";
  }
  EXPECT_EQ(p.Init_Value().AsText(), "P");
}

TEST(Properties_Test, InitialisationRunsTheInitEventAndLeavesTheSwapValue) {
  auto p = text_prop("P", "old");
  p->Init_Value().SetAsText("");
  // The event receives the initial value by reference and may change it; Init_Data then gives the
  // result to the current value. The swap value stays "old", which is why the property counts as
  // changed right after its initialisation.
  p->init_event = [](O_Value& init) { init.SetAsText("FROM_EVENT"); };
  p->Init_Data();
  EXPECT_EQ(p->AsText(), "FROM_EVENT");
  EXPECT_EQ(p->Swap_Value().AsText(), "old");
  EXPECT_EQ(p->Data_Changed_From_Swap(), kLogicTrue);
  // This copies the current value into the swap value, so the comparison now starts from
  // "FROM_EVENT".
  p->Init_Swap_Value();
  p->SetAsText("from_event ");  // the comparison ignores case and trailing blanks
  EXPECT_EQ(p->Data_Changed_From_Swap(), kLogicFalse);
  p->SetAsText("new");
  // Current and swap value trade places: "new" moves to the swap side and "FROM_EVENT" comes back
  // as the current value.
  p->Swap();
  EXPECT_EQ(p->AsText(), "FROM_EVENT");
  EXPECT_EQ(p->Swap_Value().AsText(), "new");
}

TEST(Properties_Test, AssignDataGivesTheCopyTheSourceCurrentValueAsInitialValue) {
  auto source = O_Abs_Property::Create_New<O_Property>("Src", PROPERTY_TEXT, " col ", "ITEM", 3);
  // Three different texts show where each value of the copy comes from. "initial" does not reach
  // the copy: its initial value is "edited", so initialising the copy later returns it to the
  // state it was copied in.
  source->Init_Value().SetAsText("initial");
  source->Swap_Value().SetAsText("loaded");
  source->SetAsText("edited");
  source->SetLang_Mode(Arab);
  source->Saved = kLogicFalse;
  O_Property copy;
  copy.Assign_Data(*source);
  EXPECT_EQ(copy.Class_Id, "Src");
  EXPECT_EQ(copy.Prop_Type(), PROPERTY_TEXT);
  EXPECT_EQ(copy.AsText(), "edited");
  EXPECT_EQ(copy.Swap_Value().AsText(), "loaded");
  EXPECT_EQ(copy.Init_Value().AsText(), "edited");
  EXPECT_EQ(copy.Fld_Name(), "COL");
  EXPECT_EQ(copy.Dict_Id(), "ITEM");
  EXPECT_EQ(copy.Key_order, 3);
  EXPECT_EQ(copy.Lang_Mode(), Arab);
  EXPECT_EQ(copy.Saved, kLogicFalse);
}

TEST(Properties_Test, LoadFromDictTakesTypeFormatAndModeThenInitialises) {
  // The dictionary is declared before the property and so outlives it. That matters because
  // Format() afterwards refers to the dictionary's own format object, as the address comparison
  // below shows.
  O_Dict dict;
  dict.SetData_Type(IS_NUMBER);
  dict.Format().SetDec(2);
  dict.Format().Levels().SetLevel1(7);
  dict.SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  dict.Class_id = "TC_ITEM";
  auto p = text_prop("Price", "abc");
  p->Load_From_Dict(&dict);
  EXPECT_EQ(p->Data_Type(), IS_NUMBER);
  EXPECT_EQ(p->Init_Value().Data_Type(), IS_NUMBER);
  // The size comes from the format's first level, 7. Own_Format() has taken over the two decimals,
  // and the text "abc" has given way to the number 0.
  EXPECT_EQ(p->Size, 7);
  EXPECT_EQ(p->Ctrl_Mode, CONTROL_IS_DISPLAYED);
  EXPECT_EQ(p->Master_Class_Id, "TC_ITEM");
  EXPECT_EQ(&p->Format(), &dict.Format());
  EXPECT_EQ(p->Own_Format().Dec(), 2);
  EXPECT_EQ(p->AsNum(), 0);

  // Without a dictionary only the initialisation runs.
  auto q = text_prop("Q", "abc");
  // The current value is still "abc" here, so reading "init" afterwards proves that the
  // initialisation ran even with a null dictionary.
  q->Init_Value().SetAsText("init");
  q->Load_From_Dict(nullptr);
  EXPECT_EQ(q->AsText(), "init");
  EXPECT_EQ(q->Data_Type(), IS_TEXT);
}

TEST(Properties_Test, DetailRowsStartFromTheDefaultAndAreFoundCaseSensitively) {
  auto col = O_Abs_Property::Create_New<O_Detail_Property>("Unit", PROPERTY_TEXT, "UNIT", "", 0);
  // The column's own value is the default for new rows: each added cell starts with "a" as both
  // its current and its swap value. Changing row 1 to "B" then touches only that row's current
  // value.
  col->SetAsText("a");
  col->Add_Empty_Cell();
  col->Add_Empty_Cell();
  col->Set_AsText(1, "B");
  EXPECT_EQ(col->Cells_Count(), 2);
  EXPECT_EQ(col->Get_AsText(0), "a");
  EXPECT_EQ(col->Get_Swap_Value(0)->AsText(), "a");
  EXPECT_EQ(col->Value_Index("B"), 1);
  EXPECT_EQ(col->Value_Index("b"), -1);
  EXPECT_EQ(col->Value_Index("A"), -1);
  // Get_Value and Get_Swap_Value answer a row outside 0 to count - 1 with null, while Get_AsText
  // throws. A caller has to handle the form it uses.
  EXPECT_EQ(col->Get_Value(-1), nullptr);
  EXPECT_EQ(col->Get_Value(col->Cells_Count()), nullptr);
  EXPECT_EQ(col->Get_Swap_Value(2), nullptr);
  EXPECT_THROW(col->Get_AsText(2), std::out_of_range);

  EXPECT_EQ(col->Cell_Data_Changed_From_Swap(0), kLogicFalse);
  EXPECT_EQ(col->Cell_Data_Changed_From_Swap(1), kLogicTrue);
  // The swap runs over the rows: row 1 gets "a" back and keeps "B" as its swap value.
  // Init_Swap_Value then copies the current values over, so "B" is gone from both sides.
  col->Swap();
  EXPECT_EQ(col->Get_AsText(1), "a");
  EXPECT_EQ(col->Get_Swap_Value(1)->AsText(), "B");
  col->Init_Swap_Value();
  EXPECT_EQ(col->Cell_Data_Changed_From_Swap(1), kLogicFalse);
  EXPECT_EQ(*col->asStringlist(), (TStringList{"a", "a"}));

  // Init_Data_Value empties the cells but keeps the two rows; Init_Data removes the rows
  // themselves.
  col->Init_Data_Value();
  EXPECT_EQ(col->Cells_Count(), 2);
  EXPECT_EQ(col->Empty_Data(0), kLogicTrue);
  col->Init_Data();
  EXPECT_EQ(col->Cells_Count(), 0);
}

TEST(Properties_Test, SummedValueIsRoundedToTheFormatDecimals) {
  // 1.234 + 2 = 3.234, which gives 3.23 with two decimals and 3 with none. The comparison is
  // exact, so the rounding must land on the same long double as the literal. A column without rows
  // sums to 0.
  for (const auto& [dec, sum] : std::vector<std::pair<int, long double>>{{2, 3.23L}, {0, 3.0L}}) {
    auto col = O_Abs_Property::Create_New<O_Detail_Property>("Qty", PROPERTY_NUM, "QTY", "", 0);
    col->Own_Format().SetDec(dec);
    EXPECT_EQ(col->Summed_Value(), 0);
    col->Add_Empty_Cell();
    col->Add_Empty_Cell();
    col->Set_AsNum(0, 1.234L);
    col->Set_AsNum(1, 2);
    EXPECT_EQ(col->Summed_Value(), sum) << dec;
  }
}

TEST(Properties_Test, ListFindsByIdColumnAndControlIgnoringCaseAndBlanks) {
  auto a = text_prop("PROP1", "");
  a->SetFld_Name("col_a");
  a->Control_Id = " edtA";
  auto b = text_prop("Prop2", "");
  // This id differs from the first one only in case, so Add refuses it and the count stays 2.
  auto dup = text_prop("prop1", "");
  O_Prop_List list;
  EXPECT_EQ(list.Get("PROP1"), nullptr);
  EXPECT_TRUE(list.Add(a.get()));
  EXPECT_TRUE(list.Add(b.get()));
  EXPECT_FALSE(list.Add(dup.get()));
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.Get(" prop1 "), a.get());
  EXPECT_EQ(list.Get("PROP2"), b.get());
  // Ids are compared as a whole: "PROP" is a prefix of both ids and finds neither.
  EXPECT_EQ(list.Get("PROP"), nullptr);
  EXPECT_EQ(list.Get_By_Fld_Name(" Col_A"), a.get());
  EXPECT_EQ(list.Get_By_Control("EDTA "), a.get());
  EXPECT_EQ(list.Get_By_Control(""), b.get());  // b has no control: "" matches ""
  EXPECT_EQ(list.Get_Prop(1), b.get());
  // An index past the end throws, unlike the lookups by name, which return null when nothing
  // matches.
  EXPECT_THROW(list.Get_Prop(2), std::out_of_range);
}

}  // namespace
}  // namespace vdo
