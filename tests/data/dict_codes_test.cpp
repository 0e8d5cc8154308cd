// Dictionary code utilities: typed codes, code conditions, missing key
// fields, distribution names, and the reads of master-table columns and of
// saved screen values on both engines.
#include "data/dict_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/schema.h"
#include "statements_fixture.h"

namespace vdo {
namespace {

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// An entry whose codes have two levels of 2 and 3 characters.
void levelled(O_Dict& d) {
  d.SetId("GL_AC");
  d.Format().Levels().Clear();
  d.Format().Levels().SetLevel1(2);
  d.Format().Levels().SetLevel2(3);
}

TEST(Dict_Codes_Test, CodeConditions) {
  O_Dict d;
  levelled(d);
  struct Row {
    const char* name;
    O_Dict* entry;
    std::string code, expected;
  };
  const std::vector<Row> rows = {
      {"a code with sons", &d, "01", "(A.AC_ID like \"01%\")"},
      {"a code at the deepest level", &d, "01001", "(A.AC_ID=\"01001\")"},
      {"no entry", nullptr, "01", "(A.AC_ID=\"01\")"},
      {"quote doubled", nullptr, "0\"1", "(A.AC_ID=\"0\"\"1\")"},
  };
  for (const Row& r : rows) EXPECT_EQ(Dict_Code_Condition("A.AC_ID", r.code, r.entry), r.expected) << r.name;
  EXPECT_EQ(Dict_Sons_Like_Text("01", &d), "01%");
  EXPECT_EQ(Dict_Sons_Like_Text("01", nullptr), "01");
}

TEST(Dict_Codes_Test, AdjustCodeDoesNotTrim) {
  O_Dict d;
  d.Format().SetPrefix("IN");
  d.Format().SetLength(8);
  d.Format().SetPad_Zero(kLogicTrue);
  std::string code = "IN45";
  EXPECT_EQ(Adjust_Dict_Code(&d, code), kLogicFalse);
  EXPECT_EQ(code, "IN000045");
  code = " IN45";
  EXPECT_EQ(Adjust_Dict_Code(&d, code), kLogicFalse);
  EXPECT_EQ(code, " IN45");
  EXPECT_EQ(Adjust_Dict_Code(nullptr, code), kLogicFalse);
  d.Adjust_Text_Event = [](std::string& t) { t += "!"; };
  EXPECT_EQ(Adjust_Dict_Code(&d, code), kLogicTrue);
  EXPECT_EQ(code, " IN45!");
}

TEST(Dict_Codes_Test, MissingKeyFieldsGoInFront) {
  O_Dict d;
  d.SetFld_Names_Arab("BR_ID;ITEM_ID");
  d.Init_Value().SetAsText("01");
  O_Flds rec;
  rec.Add_Text_Fld("QTY", "5");
  EXPECT_EQ(Add_Missing_Key_Flds(&d, rec, "X9"), 0);
  ASSERT_EQ(rec.count(), 3);
  EXPECT_EQ(rec.Get(0)->Name(), "BR_ID");
  EXPECT_EQ(rec.Get(1)->Name(), "ITEM_ID");
  EXPECT_EQ(rec.get_text("ITEM_ID"), "X9");
  EXPECT_EQ(rec.Get(2)->Name(), "QTY");
  // Nothing missing: -1 and the list unchanged.
  EXPECT_EQ(Add_Missing_Key_Flds(&d, rec, "OTHER"), -1);
  EXPECT_EQ(rec.get_text("ITEM_ID"), "X9");
  EXPECT_EQ(rec.count(), 3);
  EXPECT_EQ(Add_Missing_Key_Flds(nullptr, rec, ""), -1);
}

TEST(Dict_Codes_Test, DistributionNames) {
  EXPECT_EQ(Distr_Col_Name(" detail", "area "), "DETAIL_AREA");
  EXPECT_EQ(Distr_Prop_Name("C_Order", "Route"), "C_ORDER_ROUTE");
  auto area = std::make_shared<O_Dict>();
  area->SetId("SA_AREA");
  Distr_Dict_List().Add(area);
  EXPECT_EQ(Is_Distr_Dict_Id("sa_area"), kLogicTrue);
  EXPECT_EQ(Is_Distr_Dict_Id("SA_ROUTE"), kLogicFalse);
  Distr_Dict_List().Delete_Dict(area.get());
}

TEST(Dict_Codes_Test, NoMasterTableNoColumns) {
  O_Dict d;
  O_Flds flds;
  EXPECT_EQ(Get_Dict_Table_Flds(&d, flds), -1173);
  EXPECT_EQ(Get_Dict_Table_Flds(nullptr, flds), -1173);
}

// ---------------------------------------------------------------------------
// On the engines

using testing_builders::Builder_Test;
using testing_builders::Engine;
using testing_builders::engine_name;

class Dict_Codes_Db_Test : public Builder_Test {};

TEST_P(Dict_Codes_Db_Test, ColumnsOfTheMasterTable) {
  O_Dict d;
  d.session_id = kSession;
  d.SetMaster_Table_Info(make_table("ITEM", {Text_Col("ITEM_ID", 10), Text_Col("ANAME", 40)}, {"ITEM_ID"}));
  O_Flds flds;
  EXPECT_EQ(Get_Dict_Table_Flds(&d, flds), 0);
  EXPECT_NE(flds.Fld_Is_Exist("ITEM_ID"), nullptr);
  EXPECT_NE(flds.Fld_Is_Exist("ANAME"), nullptr);

  O_Table_Info* missing = Create_Table_Info(prefix_ + "NOTABLE");
  entries_.push_back(missing);
  missing->SetModule_Id("DS");
  missing->SetTable_Id(prefix_ + "NOTABLE");
  missing->SetDB_Type(DATA_DB_TYPE);
  d.SetMaster_Table_Info(missing);
  EXPECT_EQ(Get_Dict_Table_Flds(&d, flds), -1173);
}

TEST_P(Dict_Codes_Db_Test, SavedValuesOfAScreen) {
  // The system table is shared with other tests on the server: made when
  // missing, never dropped; the rows carry the test's own screen name.
  const Table_Schema* schema = Find_Table_Schema("S_FORM_VALUES_TBL");
  ASSERT_NE(schema, nullptr);
  const std::string table = Build_Absolute_Table_Name(kSession, Find_Table_Info_By_Name("S_FORM_VALUES_TBL"));
  ASSERT_EQ(Apply_Table_Schema(*setup_, table, Table_Schema_Columns(*schema), schema->key), 0);
  if (db_->Connected()) db_->force_Read_Db_Tables();
  const std::string form = prefix_ + "B_ORDER";
  run_setup("DELETE FROM " + table + " WHERE FORM_NAME = '" + form + "__ADD'");
  EXPECT_EQ(Form_Has_Saved_Values(kSession, form), kLogicFalse);
  run_setup("INSERT INTO " + table + " (S_SERIAL, COMP_ID, FORM_NAME) VALUES ('" + form + "', '02', '" + form +
            "__ADD')");
  EXPECT_EQ(Form_Has_Saved_Values(kSession, form), kLogicFalse);  // another company
  run_setup("INSERT INTO " + table + " (S_SERIAL, COMP_ID, FORM_NAME) VALUES ('" + form + "1', '01', '" + form +
            "__ADD')");
  EXPECT_EQ(Form_Has_Saved_Values(kSession, lower(form)), kLogicTrue);
  run_setup("DELETE FROM " + table + " WHERE FORM_NAME = '" + form + "__ADD'");
}

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Codes_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

}  // namespace
}  // namespace vdo
