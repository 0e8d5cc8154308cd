// Detail objects in memory and the descriptions they are attached to: the
// description read from a class definition (names resolved, refused
// outside a business object), the key and saved fields, row operations,
// appending another detail, and the round trip through an in-memory table.
#include "modules/detail_class.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "doc_class.h"
#include "modules/attributes.h"

namespace vdo {
namespace {

using testing_modules::Add_Line;
using testing_modules::New_Test_Doc;
using testing_modules::TC_Test_Doc;

// The texts of one column, row by row.
std::vector<std::string> column_texts(const O_Abs_Detail_Class& detail, const std::string& col) {
  std::vector<std::string> texts;
  for (int row = 0; row < detail.Rows_Count(); ++row) texts.push_back(detail.Get_Col(col)->Get_AsText(row));
  return texts;
}

std::vector<std::string> names_of(const O_Flds& flds) {
  std::vector<std::string> names;
  for (int i = 0; i < flds.count(); ++i) names.push_back(flds.Get(i)->Name() + "=" + flds.Get(i)->AsText());
  return names;
}

TEST(Detail_Class_Test, TheDefinitionAttachesEachDescriptionToItsDetail) {
  auto doc = New_Test_Doc("DC1");
  ASSERT_NE(doc, nullptr);
  O_Abs_Detail_Class& lines = doc->Lines();
  O_Detailed_Attributes* attr = lines.Detail_Attr;
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(attr->Detail_Class(), &lines);
  EXPECT_EQ(lines.Grid_Id, "LINES_GRID");
  // One entry per name whatever its case; the extra names upper-cased.
  EXPECT_EQ(attr->Key_Properties, (TStringList{"DOC_TYPE", "DOC_ID"}));
  EXPECT_EQ(attr->Saved_Properties, TStringList{"DOC_DATE"});
  // A second loading step changes nothing.
  attr->Loaded();
  EXPECT_EQ(attr->Key_Properties.size(), 2u);
  ASSERT_NE(attr->Counter_Col, nullptr);
  EXPECT_EQ(attr->Counter_Col->Name(), "Row_No");
  // Each detail holds the columns that name its description, and only those.
  EXPECT_EQ(lines.Prop_Count(), 3);
  EXPECT_EQ(doc->Notes().Prop_Count(), 2);
  EXPECT_EQ(doc->Notes().Get_Col("Item"), nullptr);
  // The description forwards to its detail.
  EXPECT_EQ(attr->Add_Empty_Row(), 1);
  EXPECT_EQ(attr->Rows_Count(), 1);
  // The design-time list takes nothing from code.
  EXPECT_EQ(attr->Properties.Add(attr->Counter_Col), nullptr);
  EXPECT_EQ(attr->Properties.Count(), 0);
}

TEST(Detail_Class_Test, NamesThatDoNotResolveFailTheCreation) {
  struct Case {
    const char* name;
    std::string component;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"counter column", R"({"Class": "O_Detailed_Attributes", "Name": "D", "Counter_Col": "Nope"})",
       "x.json: Components[0].Counter_Col: no column property \"Nope\""},
      {"handler", R"({"Class": "O_Detailed_Attributes", "Name": "D", "Before_Save": "Nope"})",
       "x.json: Components[0].Before_Save: no handler \"Nope\" in class TC_Test_Doc"},
      {"description of a column",
       R"({"Class": "O_Detail_Property", "Name": "C", "Detailed_Attributes": "Nope"})",
       "x.json: Components[0].Detailed_Attributes: no detail description \"Nope\""},
  };
  for (const Case& c : cases) {
    class Doc : public TC_Test_Doc {
     public:
      explicit Doc(std::string text) : text_(std::move(text)) {}
      T_Definition_Source Stored_Definition() const override { return {"x.json", text_}; }
      std::string text_;
    } doc(R"({"Components": [)" + c.component + "]}");
    std::string error;
    EXPECT_NE(doc.create_session_class("DC1", error), 0) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
  }
}

TEST(Detail_Class_Test, ADescriptionOutsideABusinessObjectIsRefused) {
  std::string error;
  EXPECT_EQ(O_Detailed_Attributes::Create(nullptr, error), nullptr);
  EXPECT_EQ(error, "Either Parent Is NIL Or Not A TDataModule");

  O_Component_Owner module;
  error.clear();
  const int rc = Read_Definition(
      "module.json", R"({"Components": [{"Class": "O_Detailed_Attributes", "Name": "D"}]})",
      [&](Def_Object& top) { Read_Components(top, "Components", module); }, error);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(error, "module.json: Components[0]: Either Parent Is NIL Or Not A TDataModule");
  EXPECT_EQ(module.ComponentCount(), 0);
}

TEST(Detail_Class_Test, KeyFieldsFollowTheFirstRuleThatApplies) {
  auto doc = New_Test_Doc("DC1");
  ASSERT_NE(doc, nullptr);
  doc->set_key("INV", "0007");
  doc->Get_Prop("Doc_Date")->SetAsDate("2024-03-15");
  O_Abs_Detail_Class& lines = doc->Lines();

  // The description's key names, in their order.
  EXPECT_EQ(names_of(*lines.Key_Flds()), (std::vector<std::string>{"DOC_TYPE=INV", "DOC_ID=0007"}));
  // A handler alone fills the keys: both key lists are ignored.
  EXPECT_EQ(names_of(*doc->Notes().Key_Flds()), std::vector<std::string>{"NOTE_KEY=N-0007"});
  // Without a description's names: the detail's own list, else the master's keys.
  lines.Detail_Attr->Key_Properties.clear();
  lines.Keys_Prop = {"Doc_Id"};
  EXPECT_EQ(names_of(*lines.Key_Flds()), std::vector<std::string>{"DOC_ID=0007"});
  lines.Keys_Prop.clear();
  EXPECT_EQ(names_of(*lines.Key_Flds()), (std::vector<std::string>{"DOC_TYPE=INV", "DOC_ID=0007"}));

  // Extra saved fields: the extra names' master values, each once.
  O_Flds extra;
  lines.Add_Extra_Saved_Flds(extra);
  EXPECT_EQ(names_of(extra), std::vector<std::string>{"DOC_DATE=2024-03-15"});
}

TEST(Detail_Class_Test, RowsStayInStepAcrossColumnsAndRowStates) {
  auto doc = New_Test_Doc("DC1");
  ASSERT_NE(doc, nullptr);
  O_Abs_Detail_Class& lines = doc->Lines();
  Add_Line(lines, "A", 1);
  Add_Line(lines, "B", 2);
  Add_Line(lines, "C", 3);
  lines.Init_Swap_Data();

  O_Flds values;
  values.Add_Text_Fld("ITEM_ID", "X");
  lines.Insert_Detail_Values(1, values);
  lines.Delete_Detail(3);
  lines.Delete_Detail(9);  // outside: nothing
  EXPECT_EQ(column_texts(lines, "Item"), (std::vector<std::string>{"A", "X", "B"}));
  for (int i = 0; i < lines.Prop_Count(); ++i) EXPECT_EQ(lines.Col(i)->Cells_Count(), 3);
  EXPECT_EQ(lines.Rows_Info.count(), 3);

  lines.Get_Row_Info(0)->SetRow_Key("K0");
  lines.Swap_Rows(0, 2);
  EXPECT_EQ(column_texts(lines, "Item"), (std::vector<std::string>{"B", "X", "A"}));
  EXPECT_EQ(lines.Get_Row_Info(2)->Row_Key(), "K0");
  EXPECT_EQ(lines.Row_Data_Changed_From_Swap_Data(0), kLogicTrue);
  EXPECT_EQ(lines.Row_Data_Changed_From_Swap_Data(2), kLogicTrue);

  lines.Fill_Counter_Col(*lines.Get_Col("Row_No"));
  EXPECT_EQ(column_texts(lines, "Row_No"), (std::vector<std::string>{"0001", "0002", "0003"}));
  EXPECT_EQ(*lines.Get_Rows_Row_Key_List(), TStringList{"K0"});

  // A detail without columns adds no row.
  O_Abs_Detail_Class bare(doc.get());
  EXPECT_EQ(bare.Add_Empty_Row(), 0);
  EXPECT_EQ(bare.Rows_Count(), 0);
}

TEST(Detail_Class_Test, RowLookups) {
  auto doc = New_Test_Doc("DC1");
  ASSERT_NE(doc, nullptr);
  O_Abs_Detail_Class& lines = doc->Lines();
  Add_Line(lines, "A", 1);
  Add_Line(lines, "b", 2);
  Add_Line(lines, "A", 3);

  struct Case {
    const char* name;
    std::string columns, values;
    int row;
  };
  // Get_Columns_Index: names and values split at ";", matched by position.
  const std::vector<Case> cases = {
      {"first match", "Item", "A", 0},
      {"two columns", "Item;Qty", "A;3", 2},
      {"case counts", "Item", "B", -1},
      {"unknown column", "Item;Nope", "A;1", -1},
      {"no fields", "", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(lines.Get_Columns_Index(c.columns, c.values), c.row) << c.name;
  EXPECT_EQ(lines.Value_Index(O_Flds()), -1);

  O_Flds wanted;
  wanted.Add_Text_Fld("ITEM_ID", "A");
  EXPECT_EQ(lines.Search4Row(wanted, 0), 0);
  EXPECT_EQ(lines.Search4Row(wanted, 1), 2);
  EXPECT_EQ(lines.Search4Row(wanted, 3), -1);
  EXPECT_EQ(lines.Get_Cell("item", 1)->AsText(), "b");
  EXPECT_EQ(lines.Get_Cell("Item", 3), nullptr);
  EXPECT_EQ(lines.Get_Cell("Nope", 0), nullptr);
}

TEST(Detail_Class_Test, AppendDetailFillsTheEmptyLastRowFirstAndSkipsEmptyRows) {
  auto source = New_Test_Doc("DC1");
  auto target = New_Test_Doc("DC1");
  ASSERT_TRUE(source && target);
  Add_Line(source->Lines(), "A", 1);
  source->Lines().Add_Empty_Row();  // empty: skipped
  Add_Line(source->Lines(), "B", 2);
  Add_Line(target->Lines(), "T", 9);
  target->Lines().Add_Empty_Row();  // empty last row: filled first

  target->Lines().Append_Detail(source->Lines());
  EXPECT_EQ(column_texts(target->Lines(), "Item"), (std::vector<std::string>{"T", "A", "B"}));
  EXPECT_EQ(column_texts(target->Lines(), "Qty"), (std::vector<std::string>{"9", "1", "2"}));

  // Appending a detail without rows changes nothing.
  O_Abs_Detail_Class empty(source.get());
  target->Lines().Append_Detail(empty);
  EXPECT_EQ(target->Lines().Rows_Count(), 3);
}

TEST(Detail_Class_Test, ADataTableCarriesTheRowsOutAndBack) {
  auto doc = New_Test_Doc("DC1");
  ASSERT_NE(doc, nullptr);
  O_Abs_Detail_Class& notes = doc->Notes();
  const int row = notes.Add_Empty_Row() - 1;
  notes.Get_Col("Note_Item")->Set_AsText(row, "I1");
  notes.Get_Col("Note")->Set_AsText(row, "first; 'quoted'");

  O_Data_Table table;
  EXPECT_EQ(notes.detail2data_table(table), 0);
  EXPECT_EQ(table.Id(), "NOTES");
  ASSERT_EQ(table.Rows_Count(), 1);
  ASSERT_EQ(table.Columns_Count(), 2);
  EXPECT_EQ(table.Column("Note")->Get_asText(0), "first; 'quoted'");

  // Back in, a column comes only where its column name equals its name:
  // "Note" (column NOTE) does, "Note_Item" (column ITEM_ID) does not.
  notes.Add_Empty_Row();
  EXPECT_EQ(notes.data_table2detail(table), 0);
  ASSERT_EQ(notes.Rows_Count(), 1);
  EXPECT_EQ(notes.Get_Col("Note")->Get_AsText(0), "first; 'quoted'");
  EXPECT_EQ(notes.Get_Col("Note_Item")->Get_AsText(0), "");
}

}  // namespace
}  // namespace vdo
