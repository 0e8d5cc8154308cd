// Dictionary code utilities: typed codes, code conditions, missing key
// fields, distribution names, and the reads of master-table columns and of
// saved screen values on both engines.
#include "data/dict_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/number.h"
#include "core/obj_list.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/field_map.h"
#include "data/schema.h"
#include "dict_session_fixture.h"
#include "statements_fixture.h"

namespace vdo {
namespace {

// Checks how dictionary codes become SQL conditions, are padded, are completed with key fields and
// are looked up with their names. Entries built in memory cover the text rules; the engine tests
// then fill tables through the fixture's setup connection and read them through the session. The
// last group reaches its entries by id, so an entry has to be registered before a lookup that
// should find it. The distribution list, the mapped fields and the extra-data names outlive a
// test, so each test that adds to them takes its additions out again.
std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// An entry whose codes have two levels of 2 and 3 characters.
void levelled(O_Dict& d) {
  d.SetId("GL_AC");
  // Cleared first so that just the two levels below remain. With 2 and 3 characters a code is
  // complete at 5: 01 can have sons, 01001 cannot.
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
  // The percent sign depends on the entry having a deeper level; without an entry the code comes
  // back as it is.
  EXPECT_EQ(Dict_Sons_Like_Text("01", &d), "01%");
  EXPECT_EQ(Dict_Sons_Like_Text("01", nullptr), "01");
}

TEST(Dict_Codes_Test, SonsConditionsBindTheCode) {
  O_Dict d;
  levelled(d);
  O_Dict dashed;
  dashed.Format().Levels().Clear();
  dashed.Format().Levels().SetLevel1(2);
  dashed.Format().Levels().SetLevel2(2);
  dashed.Format().SetSeparator("-");
  struct Row {
    const char* name;
    O_Dict* entry;
    std::string column, code, line, value;
  };
  const std::vector<Row> rows = {
      {"a code with sons", &d, "AC_ID", "01", "(AC_ID like :P)", "01%"},
      {"wild cards of the code are literal", &d, "AC_ID", "0_", "(AC_ID like :P ESCAPE \"!\")", "0!_%"},
      {"the separator follows the code", &dashed, "AC_ID", "01-  ", "(AC_ID like :P)", "01-%"},
      {"a code at the deepest level", &d, "AC_ID", "01001", "(AC_ID = :P)", "01001"},
      {"no entry", nullptr, "AC_ID", "0'1", "(AC_ID = :P)", "0'1"},
  };
  for (const Row& r : rows) {
    // The code travels as the value of P, so 0'1 needs no doubling. In 0_ the underscore is a like
    // wild card and is escaped to 0!_ before the percent sign is added; the ESCAPE clause appears
    // just where it is needed. For the dashed entry the trailing blanks go and one separator
    // stays: 01-%.
    const Sql_Lines lines = Key_Sons_Condition(r.column, r.code, r.entry, "P");
    ASSERT_EQ(lines.lines.size(), 1u) << r.name;
    EXPECT_EQ(lines.lines[0], r.line) << r.name;
    ASSERT_EQ(lines.params.size(), 1u) << r.name;
    EXPECT_EQ(lines.params[0].name, "P") << r.name;
    EXPECT_EQ(lines.params[0].value, r.value) << r.name;
  }
  // A column name cannot be bound as a parameter, so text that is no plain name is kept out of the
  // SQL: a fixed condition replaces the whole line and nothing is bound.
  const Sql_Lines bad = Key_Sons_Condition("AC_ID; --", "01", &d, "P");
  EXPECT_EQ(bad.lines, TStringList{std::string("(") + kDict_No_Row_Condition + ")"});
  EXPECT_TRUE(bad.params.empty());
}

TEST(Dict_Codes_Test, AdjustCodeDoesNotTrim) {
  O_Dict d;
  d.Format().SetPrefix("IN");
  d.Format().SetLength(8);
  d.Format().SetPad_Zero(kLogicTrue);
  std::string code = "IN45";
  // The zeros go between prefix and number: IN45 has 4 of 8 characters, so four zeros make
  // IN000045. The result is kLogicFalse all the same, so it does not mean that the code is
  // unchanged.
  EXPECT_EQ(Adjust_Dict_Code(&d, code), kLogicFalse);
  EXPECT_EQ(code, "IN000045");
  // With the leading blank the code does not begin with IN, and as nothing trims it, it is not
  // padded either.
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
  // The code X9 goes into the last key field, ITEM_ID. The added fields keep the order of the
  // names list, and QTY moves behind them.
  EXPECT_EQ(Add_Missing_Key_Flds(&d, rec, "X9"), 0);
  ASSERT_EQ(rec.count(), 3);
  EXPECT_EQ(rec.Get(0)->Name(), "BR_ID");
  EXPECT_EQ(rec.Get(1)->Name(), "ITEM_ID");
  EXPECT_EQ(rec.get_text("ITEM_ID"), "X9");
  EXPECT_EQ(rec.Get(2)->Name(), "QTY");
  // Nothing missing: -1 and the list unchanged.
  EXPECT_EQ(Add_Missing_Key_Flds(&d, rec, "OTHER"), -1);
  // A key field that is already there keeps its value, so OTHER does not replace X9.
  EXPECT_EQ(rec.get_text("ITEM_ID"), "X9");
  EXPECT_EQ(rec.count(), 3);
  EXPECT_EQ(Add_Missing_Key_Flds(nullptr, rec, ""), -1);
}

TEST(Dict_Codes_Test, DistributionNames) {
  EXPECT_EQ(Distr_Col_Name(" detail", "area "), "DETAIL_AREA");
  EXPECT_EQ(Distr_Prop_Name("C_Order", "Route"), "C_ORDER_ROUTE");
  auto area = std::make_shared<O_Dict>();
  area->SetId("SA_AREA");
  // The list serves the whole process; without the delete below, SA_AREA would still count as a
  // distribution entry in later tests.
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

  // The table is described but never created, so -1173 here comes from its absence in the
  // database, not from missing table information.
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
  // An open connection keeps the table list it read at opening, so a table just made would count
  // as missing until the list is read again.
  if (db_->Connected()) db_->force_Read_Db_Tables();
  const std::string form = prefix_ + "B_ORDER";
  // Values are stored under the screen name with __ADD after it. Rows left by a broken run go
  // first, or the check for no values would fail.
  run_setup("DELETE FROM " + table + " WHERE FORM_NAME = '" + form + "__ADD'");
  EXPECT_EQ(Form_Has_Saved_Values(kSession, form), kLogicFalse);
  run_setup("INSERT INTO " + table + " (S_SERIAL, COMP_ID, FORM_NAME) VALUES ('" + form + "', '02', '" + form +
            "__ADD')");
  EXPECT_EQ(Form_Has_Saved_Values(kSession, form), kLogicFalse);  // another company
  run_setup("INSERT INTO " + table + " (S_SERIAL, COMP_ID, FORM_NAME) VALUES ('" + form + "1', '01', '" + form +
            "__ADD')");
  // The screen name is passed in small letters and without __ADD: the function supplies the suffix
  // and ignores case.
  EXPECT_EQ(Form_Has_Saved_Values(kSession, lower(form)), kLogicTrue);
  run_setup("DELETE FROM " + table + " WHERE FORM_NAME = '" + form + "__ADD'");
}

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Codes_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

TEST(Dict_Codes_Test, CodeRecordOfAnEntryThatIsNotText) {
  O_Dict number;
  number.SetData_Type(IS_NUMBER);
  O_Flds fields;
  fields.Add_Text_Fld("KEEP", "1");
  // The data type is decisive before the master table: this entry has no table either, yet it
  // returns 0 and not the -1173 of no_table. The fields passed in are left alone.
  EXPECT_EQ(Get_Dict_Code_Rec(&number, "7", "", fields, kLogicTrue), 0);
  EXPECT_EQ(fields.count(), 1);
  O_Dict no_table;
  EXPECT_EQ(Get_Dict_Code_Rec(&no_table, "7", "", fields, kLogicTrue), -1173);
  EXPECT_EQ(Get_Dict_Code_Rec(nullptr, "7", "", fields, kLogicTrue), -1);
}

// ---------------------------------------------------------------------------
// By dictionary id, in a session that keeps its entries

using testing_dict::Dict_Db_Test;

class Dict_Codes_Lookup_Test : public Dict_Db_Test {
 protected:
  // The master table ITEM with three codes, and its module entry: key
  // ITEM_ID, names ANAME / LNAME, system prefix "X", search filter KIND "K".
  std::shared_ptr<O_Dict> items() {
    O_Table_Info* table = make_table(
        "ITEM", {Text_Col("ITEM_ID", 20), Text_Col("ANAME", 40), Text_Col("LNAME", 40), Text_Col("KIND", 2)});
    // The rows are chosen so that each filter hides a different one: prefix X hides Y2, KIND K
    // hides X3, and X1 passes both.
    run_setup("INSERT INTO " + physical(table) +
              " (S_SERIAL, ITEM_ID, ANAME, LNAME, KIND) VALUES ('1', 'X1', 'A one', 'L one', 'K'), "
              "('2', 'Y2', 'A two', 'L two', 'K'), ('3', 'X3', 'A three', 'L three', 'Z')");
    std::shared_ptr<O_Dict> item = module_entry("ITEM");
    item->SetFld_Names_Arab("ITEM_ID");
    item->Name_AFld_Name = "ANAME";
    item->Name_LFld_Name = "LNAME";
    item->Setmaster_Table_Info_Name(table->Name());
    item->Use_System_Prefix = kLogicTrue;
    item->System_Prefix = "X";
    // The handler overwrites the filter text. The filtered read applies it, while reading names
    // still finds X3.
    item->Search_Filter_Event = [](const std::string&, std::string& filter) { filter = "KIND = \"K\""; };
    dict_services_.params["_ADD_SITE_FLD"] = "0";
    return item;
  }
};

TEST_P(Dict_Codes_Lookup_Test, MasterRowsAndNamesOfCodes) {
  items();
  const O_Dict* entry = Get_Dict_By_Id(kSession, id("ITEM"));
  ASSERT_NE(entry, nullptr);
  // Columns: code, condition, prefix disabled, search filter; status and ANAME read.
  struct Row {
    const char* name;
    std::string code, condition;
    T_Logic disable_prefix;
    bool filtered;
    int status;
    std::string aname;
  };
  const std::vector<Row> rows = {
      {"code under the prefix", "X1", "", '0', false, 0, "A one"},
      {"code outside the prefix", "Y2", "", '0', false, -1225, ""},
      {"prefix filter disabled", "Y2", "", '1', false, 0, "A two"},
      {"condition that excludes", "X1", "ANAME = \"A two\"", '1', false, -1225, ""},
      {"search filter that excludes", "X3", "", '1', true, -1225, ""},
      {"search filter that keeps", "X1", "", '1', true, 0, "A one"},
  };
  for (const Row& r : rows) {
    O_Flds fields;
    const int rc = r.filtered ? Get_Dict_Code_Rec_Filtered(entry, r.code, r.condition, fields, r.disable_prefix)
                              : Get_Dict_Code_Rec(entry, r.code, r.condition, fields, r.disable_prefix);
    // The code -1225 means that no row passed, whichever filter stopped it: Y2 exists, but prefix
    // X excludes it until disable_prefix is '1'.
    EXPECT_EQ(rc, r.status) << r.name;
    EXPECT_EQ(fields.get_text("ANAME"), r.aname) << r.name;
  }
  O_Flds by_id;
  // Y2 is found although it lacks the prefix X, so the lookup by id, called like this, does not
  // apply the prefix filter.
  EXPECT_EQ(Get_Dict_Code_Rec_By_Id(kSession, id("ITEM"), "Y2", by_id, ""), 0);
  EXPECT_EQ(by_id.get_text("LNAME"), "L two");
  EXPECT_EQ(Get_Dict_Code_Rec_By_Id(kSession, id("NOWHERE"), "Y2", by_id, ""), -1);

  std::string aname = "old", lname = "old";
  EXPECT_EQ(Get_Dict_Code_Names(kSession, id("ITEM"), "X3", aname, lname), 0);
  EXPECT_EQ(aname, "A three");
  EXPECT_EQ(lname, "L three");
  // The name read before is cleared when no row matches, so the previous code's name is not left
  // standing.
  EXPECT_EQ(Get_Dict_Code_Names(kSession, id("ITEM"), "Q9", aname, lname), -1225);
  EXPECT_EQ(aname, "");
  EXPECT_EQ(Get_Dict_Code_Names(kSession, id("NOWHERE"), "X3", aname, lname), -1);

  // A list entry names its codes from its item lines.
  std::shared_ptr<O_Dict> list = module_entry("LIST");
  list->Ctrl_Type = IS_LIST;
  // Lines starting with 0 supply the first name, those starting with 1 the second, and the groups
  // pair up by position. V2 is second in its group, which gives Second A and Second L.
  list->SetModules_Forms({"0;1;First A", "0;2;Second A", "1;V1;First L", "1;V2;Second L"});
  // For a list entry the status is -1 even when names were found, so the names themselves have to
  // be looked at.
  EXPECT_EQ(Get_Dict_Code_Names(kSession, id("LIST"), "V2", aname, lname), -1);
  EXPECT_EQ(aname, "Second A");
  EXPECT_EQ(lname, "Second L");
  EXPECT_EQ(Get_Dict_Code_Names(kSession, id("LIST"), "9", aname, lname), -1);
  EXPECT_EQ(aname, "");
}

TEST_P(Dict_Codes_Lookup_Test, ColumnsFormatsAndAmountsById) {
  std::shared_ptr<O_Dict> doc = module_entry("DOC");
  doc->SetFld_Names_Arab("DOC_ID");
  doc->Format().SetPrefix("D");
  doc->Format().SetLength(5);
  doc->Format().SetPad_Zero(kLogicTrue);
  doc->Format().SetDec(2);
  O_Map_Fld_Collection collection;
  O_Map_fld_Item* pair = collection.Map_Fld_List().Add();
  pair->SetDict_Id(id("DOC"));
  pair->SetTable_Info_Name("TRANS_TBL");
  pair->SetFld_Name("doc_type");
  // Registering appends to a process-wide list. The count marks where this test's items begin, and
  // the loop below deletes from the end back to it.
  const int before = Map_Fld_Items().count();
  Register_Map_Fld_Collection(collection);
  EXPECT_EQ(Get_Dict_Fld_Name(kSession, id("DOC"), "trans_tbl", "code"), "DOC_TYPE");
  // Without a mapping for the table the given column is used, in capitals. If that is empty, the
  // entry's key field DOC_ID is taken, and an unknown id gives an empty name.
  EXPECT_EQ(Get_Dict_Fld_Name(kSession, id("DOC"), "OTHER_TBL", "code"), "CODE");
  EXPECT_EQ(Get_Dict_Fld_Name(kSession, id("DOC"), "OTHER_TBL", ""), "DOC_ID");
  EXPECT_EQ(Get_Dict_Fld_Name(kSession, id("NOWHERE"), "OTHER_TBL", ""), "");
  while (Map_Fld_Items().count() > before) Map_Fld_Items().delete_free(Map_Fld_Items().count() - 1);

  EXPECT_EQ(Dict_Decimals(kSession, id("DOC")), 2);
  EXPECT_EQ(Dict_Decimals(kSession, id("NOWHERE")), 0);
  EXPECT_EQ(Adjust_Dict_Code_Text(kSession, id("NOWHERE")), "");
  EXPECT_EQ(Adjust_Dict_Code_Text(kSession, id("DOC")), doc->Format().Adjust_Format_Text(""));
  EXPECT_EQ(Dict_Id_Sons_Like_Text(kSession, "D01", id("NOWHERE")), "D01");

  auto local = std::make_shared<O_Dict>();
  // Local_Amount_Decimals takes no id, so it depends on an entry registered under this one. Its 3
  // decimals turn 2.34567 into 2.346.
  local->SetId("S_LOCAL_AMOUNT");
  local->Format().SetDec(3);
  ASSERT_TRUE(Get_Module_Dict_List().Add(local));
  module_entries_.push_back(local);
  EXPECT_EQ(Local_Amount_Decimals(), 3);
  EXPECT_EQ(Round_Local_Amount(2.34567L), Round_Num(2.34567L, 3));
  EXPECT_EQ(Num2Text(Round_Local_Amount(2.34567L)), "2.346");
}

TEST_P(Dict_Codes_Lookup_Test, ExtraValuesOnlyWhereExtraDataIsDefined) {
  const std::string table = ensure_sys_table("S_FORM_VALUES_TBL", "FORM_NAME");
  const std::string form = prefix_ + "B_ORDER";
  run_setup("INSERT INTO " + table + " (S_SERIAL, COMP_ID, FORM_NAME) VALUES ('" + form + "', '01', '" + form +
            "__ADD')");
  // The saved row already exists, yet the answer is no until ORDER is registered for extra data.
  // Registration alone is not enough either: B_OTHER has no row and still gets no.
  EXPECT_EQ(Has_Extra_Values(kSession, form, id("ORDER")), kLogicFalse);
  Add_Extra_Data_Obj(id("ORDER"));
  EXPECT_EQ(Has_Extra_Values(kSession, form, id("ORDER")), kLogicTrue);
  EXPECT_EQ(Has_Extra_Values(kSession, prefix_ + "B_OTHER", id("ORDER")), kLogicFalse);
  // The registry outlives the test: the name goes, so that a run again starts without it.
  TStringList& registered = Extra_Data_Objs();
  // The names to keep move to the front and erase cuts off the rest. The comparison ignores case,
  // so the name goes however the registry spells it.
  registered.erase(std::remove_if(registered.begin(), registered.end(),
                                  [&](const std::string& name) { return compare_no_case(name, id("ORDER")) == 0; }),
                   registered.end());
}

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Codes_Lookup_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

}  // namespace
}  // namespace vdo
