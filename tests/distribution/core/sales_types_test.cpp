// The sales analysis vocabulary: the entity table by number and name, the
// sales document names and signs, order stamps, the records' arithmetic,
// the dictionary texts of report grouping on a three-level format, and the
// names of a code of each entity's dictionary on both engines.
#include "distribution/core/sales_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/status.h"
#include "core/value.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/table_info_entry.h"
#include "distribution/core/ds_system.h"
#include "gl_chart.h"
#include "item_queries_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;

// Parses a literal through Text2Dec, where 0 means success. The check is an EXPECT because ASSERT
// cannot be used in a function that returns a value. A malformed literal therefore fails the test
// with its text shown, but the caller still goes on with whatever d holds.
Decimal sales_dec(const char* text) {
  Decimal d;
  EXPECT_EQ(Text2Dec(text, d), 0) << text;
  return d;
}

TEST(Sales_Entities, TableByNumberAndName) {
  // no, name, field, alias, qualified field, dictionary, table, captions (UTF-8)
  struct Row {
    int no;
    const char *name, *fld, *alias, *qualified, *dict, *table, *aname, *lname;
  };
  // In each row but PROJECTS the qualified field is the alias, a dot and the field, as in INV +
  // AR_AC_ID giving INV.AR_AC_ID. The qualified text is spelled out rather than built in the loop,
  // so that the one exception can be stated.
  const Row rows[] = {
      {1, "CUSTOMERS", "AR_AC_ID", "INV", "INV.AR_AC_ID", "AR_ACC", "AR_AC_TBL", "العميل", "Customer"},
      {2, "CUSTOMERS_GROUPS", "GROUP_ID", "INV", "INV.GROUP_ID", "AR_GROUP", "AR_GROUP_TBL", "مجموعة العميل",
       "Customer Group"},
      {3, "BRANCHES", "BRANCH_ID", "INV", "INV.BRANCH_ID", "BRANCH", "BRANCH_TBL", "الفرع", "Branche"},
      {4, "SALES_AREAS", "AREA_ID", "INV", "INV.AREA_ID", "AR_SALESAREA", "SALES_AREA_TBL", "منطقة المبيعات",
       "Sales Area"},
      {5, "SALES_LOCATIONS", "SL_LOC_ID", "INV", "INV.SL_LOC_ID", "SA_SA_LOC", "SA_SALES_LOCATIONS_TBL",
       "منفذ البيع", "Sales Location"},
      {6, "SALES_MEN", "SM_ID", "INV", "INV.SM_ID", "AR_SALESMAN", "SALESMEN_TBL", "البائع", "Salesman"},
      {7, "COST_CENTERS", "CC_ID", "INV_IT", "INV_IT.CC_ID", "CC", "CC_TABLE", "مركز التكلفة", "Cost Center"},
      // The project keeps the line alias beside the invoice's field.
      {8, "PROJECTS", "PRJ_ID", "INV_IT", "INV.PRJ_ID", "PRJ", "PRJ_TABLE", "المشروع", "Project"},
      {9, "ITEMS", "ITEM_ID", "INV_IT", "INV_IT.ITEM_ID", "ST_ITEM", "ST_ITEM_TBL", "الصنف", "Item"},
      {10, "ITEMS_GROUPS", "IT_GRP_ID", "INV_IT", "INV_IT.IT_GRP_ID", "ST_GROUP", "ST_GROUP_TBL", "مجموعة الصنف",
       "Item Group"},
  };
  // The loop expects table info that is not null for each entity, so the catalogues are registered
  // before the first lookup.
  Register_Distr_Schema();  // the suite's table catalogues
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Sales_Entity_No(r.name), r.no);
    // The number has to survive a round trip through the enum, so that a plain entity number and
    // an Object_Sign can stand for each other.
    EXPECT_EQ(static_cast<int>(static_cast<Object_Sign>(r.no)), r.no);
    EXPECT_EQ(Sales_Entity_Fld(r.no), r.fld);
    EXPECT_EQ(Sales_Entity_Alias(r.no), r.alias);
    EXPECT_EQ(Sales_Entity_Qualified_Fld(r.no), r.qualified);
    EXPECT_EQ(Sales_Entity_Dict(r.no), r.dict);
    const O_Table_Info* table = Sales_Entity_Table_Info(r.no);
    // ASSERT guards the dereference on the next line. It leaves the whole test, so after one
    // missing table the remaining rows go unchecked.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Name(), r.table);
    // The caption arrives in a unique_ptr, so the caller owns it and it is freed at the end of
    // each pass.
    const std::unique_ptr<O_Text> caption = Sales_Entity_Caption(r.no);
    ASSERT_NE(caption, nullptr);
    // The first-language caption is held in code page 1256 while this source is UTF-8, so the
    // expected text is converted first. The second-language captions are plain ASCII and compare
    // as they stand.
    EXPECT_EQ(caption->AText(), Utf8_To_Cp1256(r.aname));
    EXPECT_EQ(caption->LText(), r.lname);
  }
  // The cast in the loop would pass whatever values the enumerators have. This line ties a named
  // one, the last entity, to its number in the table.
  EXPECT_EQ(osITEMS_GROUPS_SIGN, 10);
  // Valid numbers run from 1 to 10. The neighbours on both sides and a negative number must give
  // empty texts and null pointers, so callers have to test for these before use.
  for (const int no : {0, 11, -1}) {
    SCOPED_TRACE(no);
    EXPECT_EQ(Sales_Entity_Fld(no), "");
    EXPECT_EQ(Sales_Entity_Alias(no), "");
    EXPECT_EQ(Sales_Entity_Qualified_Fld(no), "");
    EXPECT_EQ(Sales_Entity_Dict(no), "");
    EXPECT_EQ(Sales_Entity_Table_Info(no), nullptr);
    EXPECT_EQ(Sales_Entity_Caption(no), nullptr);
  }
  // The name must match exactly: lower case or a trailing blank is enough to miss. A miss gives 0,
  // which is no entity's number and which the lookups above answer with empty results.
  for (const char* other : {"", "VENDORS", "customers", "ITEMS "}) EXPECT_EQ(Sales_Entity_No(other), 0) << other;
}

TEST(Sales_Documents, NamesAndSignedValues) {
  // code, first-language name (UTF-8, leading blanks kept), second-language
  // name, the signed value of 12.5
  struct Row {
    const char *code, *aname, *lname, *signed_value;
  };
  // The sign depends on the code alone. RC, RD, CN and PR turn 12.5 into -12.5, and the other
  // codes listed leave it as it is, unknown ones included. RP has no name yet keeps its value. The
  // last row shows that case matters: "RC" negates, while "rc" counts as unknown.
  const Row rows[] = {
      {"CA", "ف.مبيعات نقدية", "Cash AR Inv.", "12.5"},
      {"RC", "مرتجع مبيعات نقدية", "Ret.Cash AR Inv.", "-12.5"},
      {"CR", " ف.مبيعات أجـلة", "Credit AR Inv.", "12.5"},
      {"RD", " مرتجع مبيعات أجلـــة", "Ret. Credit AR Inv.", "-12.5"},
      {"DN", " إشـعــار إضـافــة", "AR Debit Note", "12.5"},
      {"CN", " إشـعــار خصــــم", "AR Credit Note", "-12.5"},
      {"PR", "سـند قبض", "AR Payment Receipt", "-12.5"},
      {"RP", "", "", "12.5"},
      {"XX", "", "", "12.5"},
      {"rc", "", "", "12.5"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(Sales_Doc_Type_AName(r.code), Utf8_To_Cp1256(r.aname));
    EXPECT_EQ(Sales_Doc_Type_LName(r.code), r.lname);
    EXPECT_EQ(Dec2Text(Sales_Doc_Signed_Value(r.code, sales_dec("12.5"))), r.signed_value);
  }
}

TEST(Order_Stamps, ParsedOrRefused) {
  // stamp, result, stamp part, max order, order
  struct Row {
    const char* stamp;
    int result;
    const char* order_stamp;
    int max_order, order;
  };
  // An accepted stamp has one dash and, after it, two numbers parted by one slash: "SO-5/2" gives
  // SO, 5 and 2. A second dash or slash, a letter among the numbers or a missing order refuses the
  // whole stamp. The part before the dash may be empty, so "-12/7" is accepted with 12 and 7.
  const Row rows[] = {
      {"SO-5/2", 0, "SO", 5, 2},  {"SO5/2", -1, "", 0, 0},    {"A-B-5/2", -1, "", 0, 0},
      {"SO-5", -1, "", 0, 0},     {"SO-5/2/1", -1, "", 0, 0}, {"SO-x/2", -1, "", 0, 0},
      {"SO-5/", -1, "", 0, 0},    {"", -1, "", 0, 0},         {"-12/7", 0, "", 12, 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stamp);
    t_ds_order_stamp_rec rec;
    // Leftovers are planted so that a refused stamp has something to clear. After "SO5/2" the
    // order must read 0, not 99, and the stamp part must be empty, not "old".
    rec.order = 99;
    rec.order_stamp = "old";
    EXPECT_EQ(Parse_Order_Stamp(r.stamp, rec), r.result);
    // The outcome is kept in the record as well as returned, so code that is handed only the
    // record can still tell a refused stamp.
    EXPECT_EQ(rec.error, r.result);
    EXPECT_EQ(rec.order_stamp, r.order_stamp);
    EXPECT_EQ(rec.max_order, r.max_order);
    EXPECT_EQ(rec.order, r.order);
    EXPECT_EQ(rec.full_stamp, r.result == 0 ? r.stamp : "");
  }
  // Each number and text starts filled, so the checks below fail if the reset skips one. The
  // joined texts are empty only when both parts are.
  t_ds_order_stamp_rec rec{7, 8, "a", "b", 0};
  Init_Order_Stamp_Rec(rec);
  EXPECT_EQ(rec.max_order + rec.order, 0);
  EXPECT_EQ(rec.order_stamp + rec.full_stamp, "");
  // A reset record carries the same -1 as a refused stamp, so one that has not been parsed yet
  // does not pass for a good one.
  EXPECT_EQ(rec.error, -1);
}

TEST(Sales_Records, MonthsAndTotalsAdded) {
  SA_Sales_Info rec;
  // Two calls for month 1 must accumulate: 10.5 + 1 gives 11.5 and 2 - 1 gives 1. A negative
  // quantity is therefore subtracted, not dropped.
  EXPECT_EQ(Add_Month_Sales(1, sales_dec("10.5"), sales_dec("2"), rec), 0);
  EXPECT_EQ(Add_Month_Sales(1, sales_dec("1"), sales_dec("-1"), rec), 0);
  EXPECT_EQ(Add_Month_Sales(12, sales_dec("7"), sales_dec("3"), rec), 0);
  // Months outside 1 to 12 return 0 like the valid ones but change nothing. The value 100 is large
  // enough to show in whichever field it might land by mistake.
  EXPECT_EQ(Add_Month_Sales(0, sales_dec("100"), sales_dec("100"), rec), 0);
  EXPECT_EQ(Add_Month_Sales(13, sales_dec("100"), sales_dec("100"), rec), 0);
  EXPECT_EQ(Dec2Text(rec.Period_1_Sales.Amount), "11.5");
  EXPECT_EQ(Dec2Text(rec.Period_1_Sales.Qty), "1");
  EXPECT_EQ(Dec2Text(rec.Period_12_Sales.Amount), "7");
  EXPECT_EQ(Dec2Text(rec.Period_12_Sales.Qty), "3");
  for (const T_Sa_Sales_Rec* month : {&rec.Period_2_Sales, &rec.Period_6_Sales, &rec.Period_11_Sales})
    EXPECT_TRUE(month->Amount.Is_Zero() && month->Qty.Is_Zero());
  // Every other field stayed 0.
  const SA_Sales_Info zero{};
  // The two months that were written are blanked in a copy, and the rest is compared byte by byte
  // with a zero record. The check thus needs no list of fields and also covers the totals.
  SA_Sales_Info only_months = rec;
  only_months.Period_1_Sales = only_months.Period_12_Sales = T_Sa_Sales_Rec{};
  EXPECT_EQ(std::memcmp(&only_months, &zero, sizeof(SA_Sales_Info)), 0);

  // Every field of the source holds its own number (1, 2, ...), the target
  // 1000 more; the sum holds 1001 + 2n in the totals but Average_Cost, the
  // target's own values elsewhere.
  SA_Sales_Info source, target;
  // Both records are walked as flat arrays of Decimal. This works only while the struct holds
  // nothing but Decimals, one after another.
  auto* src = reinterpret_cast<Decimal*>(&source);
  auto* dst = reinterpret_cast<Decimal*>(&target);
  constexpr int kFields = sizeof(SA_Sales_Info) / sizeof(Decimal);
  // There are 31 totals, then 12 months of an amount and a quantity each, which makes 24 more and
  // 55 in all. A new field stops the build here, and the bound of 31 in the loop below has to be
  // changed along with it.
  static_assert(kFields == 31 + 24);
  for (int i = 0; i < kFields; ++i) {
    src[i] = Decimal::Of_Int(i + 1);
    dst[i] = Decimal::Of_Int(i + 1001);
  }
  EXPECT_EQ(Add_Sales_Totals(source, target), 0);
  // The average cost is left out of the sum, since adding two averages gives no average. It is
  // found by address, so the loop holds no index that would go stale if the fields were reordered.
  const Decimal* average_cost = &target.Average_Cost;
  for (int i = 0; i < kFields; ++i) {
    // For i = 0 the sum is 1 + 1001 = 1002, and for i = 30 it is 31 + 1031 = 1062, both equal to 2
    // * i + 1002. From i = 31 on lie the months, which keep i + 1001.
    const bool added = i < 31 && &dst[i] != average_cost;
    EXPECT_EQ(dst[i], Decimal::Of_Int(added ? 2 * i + 1002 : i + 1001)) << "field " << i;
  }
  // The loop knows positions only, and these lines tie them to names. Gross_Cash is the first
  // field, Net_Sales the last total with 1062, Average_Cost keeps 1027 at index 26, and the first
  // month starts at index 31 with 1032.
  EXPECT_EQ(Dec2Text(target.Gross_Cash), "1002");
  EXPECT_EQ(Dec2Text(target.Net_Sales), "1062");
  EXPECT_EQ(Dec2Text(target.Average_Cost), "1027");
  EXPECT_EQ(Dec2Text(target.Period_1_Sales.Amount), "1032");

  // The target holds no zero field at this point, so a field the reset passes over would show in
  // the comparison.
  Init_Sales_Totals_Rec(target);
  EXPECT_EQ(std::memcmp(&target, &zero, sizeof(SA_Sales_Info)), 0);
  T_Sa_Sales_Qty_Rec qty;
  // One value is set in each of two nested parts and one directly in the record, so a reset that
  // reaches only one of these levels is noticed.
  qty.Org_Inv.Inv_Qty = qty.St_Inv.Inv_Price = qty.Net_Inv_Qty = Decimal::Of_Int(4);
  Init_Item_Qty_Rec(qty);
  const T_Sa_Sales_Qty_Rec zero_qty{};
  EXPECT_EQ(std::memcmp(&qty, &zero_qty, sizeof(T_Sa_Sales_Qty_Rec)), 0);
}

TEST(Report_Grouping, SmallTexts) {
  struct Row {
    const char *dict, *alias, *prefix;
  };
  // A group dictionary is prefixed with the dictionary its groups belong to: ST_GROUP with ST_ITEM
  // and AR_GROUP with AR_ACC. The empty name gets TBL_87 and "INV.", the same answer as AR_ACC.
  for (const Row& r : {Row{"ST_STORE", "TBL_AR", "INV_IT."}, Row{"ST_ITEM", "TBL_AR", "INV_IT."},
                       Row{"PRJ", "TBL_AR", "INV."}, Row{"CC", "TBL_AR", "INV_IT."},
                       Row{"ST_GROUP", "TBL_A3", "ST_ITEM."}, Row{"AR_GROUP", "TBL_87", "AR_ACC."},
                       Row{"AR_ACC", "TBL_87", "INV."}, Row{"", "TBL_87", "INV."}}) {
    EXPECT_EQ(Entity_Table_Alias(r.dict), r.alias) << r.dict;
    EXPECT_EQ(Entity_Sql_Prefix(r.dict), r.prefix) << r.dict;
  }
  EXPECT_EQ(Text_After_Dot("INV.AR_AC_ID"), "AR_AC_ID");
  // The cut is at the first dot, so later dots stay in the result. A text without a dot gives an
  // empty result rather than the text itself, the same as one that ends in its dot.
  EXPECT_EQ(Text_After_Dot("A.B.C"), "B.C");
  EXPECT_EQ(Text_After_Dot("NODOT"), "");
  EXPECT_EQ(Text_After_Dot("END."), "");
  // Only 0 to 99 are turned into three digits with leading zeros. From 100 on, and below 0, the
  // result is empty.
  const std::pair<int, const char*> threes[] = {{0, "000"}, {7, "007"}, {9, "009"}, {10, "010"},
                                                {99, "099"}, {100, ""}, {250, ""}, {-1, ""}};
  for (const auto& [value, text] : threes) EXPECT_EQ(Int_To_Str3(value), text) << value;
}

// ---- On a session: dictionary levels and entity names

class Sales_Dict_Test : public testing_distr::Item_Queries_Test {
 protected:
  void SetUp() override {
    Item_Queries_Test::SetUp();
    // A fatal failure or a skip in the base set-up only returns from that function, so it has to
    // be looked at here before anything relies on the session.
    if (HasFatalFailure() || IsSkipped()) return;
    testing_distr::Register_Ledger_Modules();
    // The static makes the registration run once for the whole run, on whichever test comes first,
    // and both engines share it. It yields true even after a failure, so a failure is reported
    // once and not tried again.
    static const bool ds = [] {
      std::string error;
      EXPECT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
      return true;
    }();
    (void)ds;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Sales_Dict_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Sales_Dict_Test, LevelTextsOfAThreeLevelFormat) {
  auto dict = std::make_shared<O_Dict>();
  dict->SetId("TST_LEVELS");
  O_Format& format = dict->Format();
  // Levels are counted from 1 and each gets its width: 2, 2 and 3. With the separator between them
  // and zero padding on, an empty code reads "00-00-000".
  format.Levels().SetCount(3);
  format.Levels().Put(1, 2);
  format.Levels().Put(2, 2);
  format.Levels().Put(3, 3);
  format.SetSeparator("-");
  format.SetPad_Zero(kLogicTrue);
  ASSERT_NE(Add_Session_Dict(kSession, dict), nullptr);
  const std::string empty = Get_Dict_Format_Text(kSession, "TST_LEVELS");
  EXPECT_EQ(empty, "00-00-000");
  EXPECT_EQ(Get_Dict_Max_Levels(kSession, "ignored", "TST_LEVELS"), 3);
  // code, level, level text, level prefix
  struct Row {
    const char* code;
    int level;
    const char *text, *prefix;
  };
  // The level text keeps the code down to the level and fills the rest with zeros. The prefix
  // stops after the separator instead: "12-34-567" at level 2 gives "12-34-000" and "12-34-". The
  // last level has no separator after it, level 4 is treated as level 3, and an empty code gives
  // the empty format for both.
  const Row rows[] = {
      {"", 1, "00-00-000", "00-00-000"},         {"", 3, "00-00-000", "00-00-000"},
      {"12-00-000", 1, "12-00-000", "12-"},      {"12-34-000", 1, "12-00-000", "12-"},
      {"12-34-000", 2, "12-34-000", "12-34-"},   {"12-34-567", 2, "12-34-000", "12-34-"},
      {"12-34-567", 3, "12-34-567", "12-34-567"}, {"12-34-567", 4, "12-34-567", "12-34-567"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.code) + " at " + std::to_string(r.level));
    EXPECT_EQ(Get_Dict_Level_Text(kSession, "TST_LEVELS", r.code, r.level), r.text);
    EXPECT_EQ(Get_Dict_Level_Prefix(kSession, "ignored", "TST_LEVELS", r.code, r.level), r.prefix);
  }
  // A dictionary the session does not know.
  EXPECT_EQ(Get_Dict_Format_Text(kSession, "TST_NONE"), "");
  EXPECT_EQ(Get_Dict_Level_Text(kSession, "TST_NONE", "12", 1), "");
  EXPECT_EQ(Get_Dict_Level_Prefix(kSession, "", "TST_NONE", "12", 1), "");
  // An unknown dictionary answers 0 levels and empty texts. An empty code of a known one still
  // gives "00-00-000", so the two cases can be told apart.
  EXPECT_EQ(Get_Dict_Max_Levels(kSession, "", "TST_NONE"), 0);
}

TEST_P(Sales_Dict_Test, NamesOfACodeOfEachEntity) {
  // table, code column, code, first-language name column (the item's are
  // its short names)
  struct Row {
    int no;
    const char *table, *code_col, *aname_col, *lname_col;
  };
  const Row rows[] = {
      {1, "AR_AC_TBL", "AR_AC_ID", "ANAME", "LNAME"},
      {2, "AR_GROUP_TBL", "GROUP_ID", "ANAME", "LNAME"},
      {3, "BRANCH_TBL", "BRANCH_ID", "ANAME", "LNAME"},
      {4, "SALES_AREA_TBL", "AREA_ID", "ANAME", "LNAME"},
      {5, "SA_SALES_LOCATIONS_TBL", "SL_LOC_ID", "ANAME", "LNAME"},
      {6, "SALESMEN_TBL", "SM_ID", "ANAME", "LNAME"},
      {7, "CC_TABLE", "CC_ID", "ANAME", "LNAME"},
      {8, "PRJ_TABLE", "PRJ_ID", "ANAME", "LNAME"},
      {9, "ST_ITEM_TBL", "ITEM_ID", "ASHORT", "LSHORT"},
      {10, "ST_GROUP_TBL", "IT_GRP_ID", "ANAME", "LNAME"},
  };
  make_tables({"AR_AC_TBL", "AR_GROUP_TBL", "BRANCH_TBL", "SALES_AREA_TBL", "SA_SALES_LOCATIONS_TBL", "SALESMEN_TBL",
               "CC_TABLE", "PRJ_TABLE", "ST_ITEM_TBL", "ST_GROUP_TBL"});
  // Codes in the stored form of each dictionary's format.
  const char* const codes[] = {"C1", "G1", "0001", "01001", "L1", "S1", "CC1", "P1", "I1", "01010001"};
  // All tables are filled before the first lookup. Each name carries its entity's number, so an
  // answer taken from the wrong table would show the wrong number. Entity numbers start at 1,
  // hence codes[no - 1].
  for (const Row& r : rows) {
    O_Flds rec;
    rec.Add_Text_Fld(r.code_col, codes[r.no - 1]);
    rec.Add_Text_Fld(r.aname_col, Utf8_To_Cp1256("اسم ") + std::to_string(r.no));
    rec.Add_Text_Fld(r.lname_col, "Name " + std::to_string(r.no));
    insert(r.table, rec);
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.table);
    std::string aname = "x", lname = "x";
    EXPECT_EQ(Get_Sales_Entity_Name(kSession, r.no, codes[r.no - 1], aname, lname), 0);
    EXPECT_EQ(aname, Utf8_To_Cp1256("اسم ") + std::to_string(r.no));
    EXPECT_EQ(lname, "Name " + std::to_string(r.no));
    // Both names still hold the texts of the successful call above, so the empty result proves
    // that a miss clears them.
    EXPECT_EQ(Get_Sales_Entity_Name(kSession, r.no, "NO-SUCH", aname, lname), kErr_No_Data);
    EXPECT_EQ(aname + lname, "");
  }
  std::string aname = "x", lname = "x";
  // An entity number outside the table is reported differently from a code that has no row:
  // kErr_Code_Not_In_Master here, kErr_No_Data above.
  EXPECT_EQ(Get_Sales_Entity_Name(kSession, 0, "C1", aname, lname), kErr_Code_Not_In_Master);
  EXPECT_EQ(Get_Sales_Entity_Name(kSession, 11, "C1", aname, lname), kErr_Code_Not_In_Master);
  // A session without the dictionaries.
  EXPECT_EQ(Get_Sales_Entity_Name("NO_SESSION", 1, "C1", aname, lname), kErr_Code_Not_In_Master);
  EXPECT_EQ(aname + lname, "");
}

}  // namespace
}  // namespace vdo
