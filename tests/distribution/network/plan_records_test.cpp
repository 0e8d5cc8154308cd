// The bonus plan's master records and lists on each engine: held, missing,
// twice-returned and id-less records, distributor types by rank with their
// month conditions, a qualification group's units in stored order, bonus
// units and groups, and the catalogue-discount steps.
#include "distribution/network/plan_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/statements.h"
#include "modules/detail_class.h"
#include "network_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Db_Test;
using Ids = std::vector<std::string>;

// The helpers write straight to the tables, and the tests then read through the list classes. A
// failed ASSERT in a helper leaves that helper alone; the test itself carries on, so the first
// reported failure is the one to look at.
class Plan_Records_Test : public Network_Db_Test {
 protected:
  // A row of the table; a null HELD leaves the column null.
  void add_row(const std::string& table, const std::string& id_column, const std::string& id, const char* held,
               const O_Flds* more = nullptr) {
    O_Flds rec;
    rec.Add_Text_Fld(id_column, id);
    rec.Add_Text_Fld("ANAME", "a-" + id);
    // A null HELD and "0" both mean that the record is in use; "1" keeps it out of the lists. The
    // tests mix the two forms on purpose-built rows such as U2 and U1.
    if (held != nullptr) rec.Add_Text_Fld("HELD", held);
    if (more != nullptr) rec.Add_Flds(*more);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table << " " << id;
  }
  // COUNTER is text, so the zero-padded values used by the tests sort in the same order as the
  // numbers they spell.
  void add_detail(const std::string& table, const std::string& key_column, const std::string& key,
                  const std::string& counter, const O_Flds* more) {
    O_Flds rec;
    rec.Add_Text_Fld(key_column, key);
    rec.Add_Text_Fld("COUNTER", counter);
    if (more != nullptr) rec.Add_Flds(*more);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table;
  }
  // The ids come back in the list's own order, so comparing the result checks the sorting as well
  // as the contents.
  template <class List>
  static Ids ids_of(const List& list) {
    Ids ids;
    for (int i = 0; i < list.Count(); ++i) ids.push_back(list.List.get_obj(i)->Key_Id());
    return ids;
  }
  static Ids column_of(const O_Abs_Detail_Class& rows, const char* column) {
    Ids texts;
    for (int row = 0; row < rows.Rows_Count(); ++row) texts.push_back(rows.Get_Col(column)->Get_AsText(row));
    return texts;
  }
  // Callers pass num(...).get() directly. The temporary lives until the end of the full call
  // expression, long enough for the insert inside add_row, but the raw pointer must not be kept
  // after that.
  static std::unique_ptr<O_Flds> num(const std::string& name, long double value) {
    auto flds = std::make_unique<O_Flds>();
    flds->Add_Num_Fld(name, value);
    return flds;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Plan_Records_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Rows are inserted with U2 before U1, so the expected order comes from the list and not from
// insertion. The id with both kinds of quote sorts last, because a lower-case letter follows the
// capitals.
TEST_P(Plan_Records_Test, QualificationUnitsSkipHeldMissingTwiceReturnedAndIdlessRecords) {
  ASSERT_TRUE(make_network("962"));
  add_row("DS_QUAL_UNIT_TBL", "QUAL_UNIT_ID", "U2", nullptr, num("AMOUNT", 200).get());
  add_row("DS_QUAL_UNIT_TBL", "QUAL_UNIT_ID", "U1", "0", num("MIN_BP", 100).get());
  add_row("DS_QUAL_UNIT_TBL", "QUAL_UNIT_ID", "U1", "0");  // the query returns U1 twice
  add_row("DS_QUAL_UNIT_TBL", "QUAL_UNIT_ID", "U3", "1");
  add_row("DS_QUAL_UNIT_TBL", "QUAL_UNIT_ID", "it's \"u\"", "0");
  // A merchandise group shares the units' table: its row carries no unit id.
  O_Flds mersh;
  mersh.Add_Text_Fld("MERSH_GRP_ID", "M1");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MERSH_GRP_TBL", mersh), 0);

  C_DS_QUAL_UNITS units(kSession);
  ASSERT_EQ(units.Load(), 0);
  EXPECT_EQ(ids_of(units), (Ids{"U1", "U2", "it's \"u\""}));
  TC_DS_QUAL_UNIT* u2 = units.Get_Qual_By_Id("U2");
  ASSERT_NE(u2, nullptr);
  // The property is asked for as "Amount" while the column was written as AMOUNT: property names
  // ignore case, unlike the ids checked below.
  EXPECT_EQ(u2->get_prop_astext("Amount"), "200");
  EXPECT_EQ(u2->get_prop_astext("ANAME"), "a-U2");
  EXPECT_EQ(u2->session_id(), kSession);
  EXPECT_EQ(units.Get_Qual_By_Id("u2"), nullptr) << "ids compare exactly";
  // Three units are listed, so index 3 is one past the end and gives null.
  EXPECT_EQ(units.Get_Qual(3), nullptr);

  EXPECT_EQ(units.Load_Qual_Units("U1"), units.Get_Qual_By_Id("U1")) << "a listed id gives its object";
  EXPECT_EQ(units.Load_Qual_Units("U3"), nullptr) << "held";
  EXPECT_EQ(units.Load_Qual_Units("GONE"), nullptr) << "does not load";
  EXPECT_EQ(units.Load_Qual_Units(""), nullptr);
  // The failed loads above must leave the list as it was, without a held or half-loaded unit added
  // to it.
  EXPECT_EQ(units.Count(), 3);
}

// The levels run against the ids: C is 1, B is 2 and A is 3, so sorting by id would give A, B, C
// and fail. H has level 0 and would come first if held records were not dropped.
TEST_P(Plan_Records_Test, DistributorTypesComeInRankOrderWithTheirMonthConditions) {
  ASSERT_TRUE(make_network("963"));
  const auto gold = num("DISTR_LEVEL", 3);
  gold->Add_Text_Fld("QUAL_GRP_ID", "G3");
  gold->Add_Num_Fld("GOLD_RATIO", 2.5L);
  add_row("DS_DISTR_TYPE_TBL", "DISTR_TYPE_ID", "A", "0", gold.get());
  add_row("DS_DISTR_TYPE_TBL", "DISTR_TYPE_ID", "C", nullptr, num("DISTR_LEVEL", 1).get());
  add_row("DS_DISTR_TYPE_TBL", "DISTR_TYPE_ID", "B", "0", num("DISTR_LEVEL", 2).get());
  add_row("DS_DISTR_TYPE_TBL", "DISTR_TYPE_ID", "H", "1", num("DISTR_LEVEL", 0).get());
  const auto cond = num("FOR_MONTHES", 3);
  cond->Add_Num_Fld("FROM_MONTHES", 6);
  // Counter 0002 is stored before 0001, so the expected months 1 and 3 show that the detail rows
  // are sorted by counter. The 9 of type B must not appear among the rows of A.
  add_detail("DS_DISTR_TYPE_DETAIL_TBL", "DISTR_TYPE_ID", "A", "0002", cond.get());
  add_detail("DS_DISTR_TYPE_DETAIL_TBL", "DISTR_TYPE_ID", "A", "0001", num("FOR_MONTHES", 1).get());
  add_detail("DS_DISTR_TYPE_DETAIL_TBL", "DISTR_TYPE_ID", "B", "0001", num("FOR_MONTHES", 9).get());

  C_DS_Distr_Types types(kSession);
  ASSERT_EQ(types.Load(), 0);
  EXPECT_EQ(ids_of(types), (Ids{"C", "B", "A"}));
  TC_DS_Distr_Type* a = types.Get_Distr_By_Id("A");
  ASSERT_NE(a, nullptr);
  // Positions count from 0 in rank order, so A with the highest level is at 2, and both lookups
  // give the same object.
  EXPECT_EQ(a, types.Get_Distr(2));
  EXPECT_EQ(a->get_prop_astext("Qual_Grp_Id"), "G3");
  EXPECT_EQ(a->get_prop_astext("GOLD_RATIO"), "2.5");
  const O_Abs_Detail_Class* months = a->Detail_By_Id("Detailed1");
  ASSERT_NE(months, nullptr);
  EXPECT_EQ(column_of(*months, "For_Monthes"), (Ids{"1", "3"}));
  // The first condition was stored without FROM_MONTHES, and the missing number reads as 0.
  EXPECT_EQ(column_of(*months, "FROM_MONTHES"), (Ids{"0", "6"}));
  EXPECT_EQ(types.Get_Distr_By_Id("H"), nullptr) << "held";
}

// The three possible orders all differ: insertion gives U5, U9, U1, sorting by id gives U1, U5,
// U9, and the counter gives U9, U1, U5. Only the last is accepted.
TEST_P(Plan_Records_Test, GroupsKeepTheirUnitsInStoredOrder) {
  ASSERT_TRUE(make_network("964"));
  add_row("DS_QUAL_GRP_TBL", "QUAL_GRP_ID", "G1", "0");
  add_row("DS_QUAL_GRP_TBL", "QUAL_GRP_ID", "G2", "1");
  O_Flds unit;
  for (const auto& [counter, id] : {std::pair{"0003", "U5"}, {"0001", "U9"}, {"0002", "U1"}}) {
    // One field set serves for all the rows. It is emptied before each use, since adding a field
    // builds on what the set already holds.
    unit.clear_data();
    unit.Add_Text_Fld("QUAL_UNIT_ID", id);
    add_detail("DS_QUAL_GRP_UNITS_TBL", "QUAL_GRP_ID", "G1", counter, &unit);
  }
  unit.clear_data();
  unit.Add_Text_Fld("QUAL_UNIT_ID", "U7");
  add_detail("DS_QUAL_GRP_UNITS_TBL", "QUAL_GRP_ID", "G2", "0001", &unit);

  C_DS_Qual_Groups groups(kSession);
  ASSERT_EQ(groups.Load(), 0);
  EXPECT_EQ(ids_of(groups), (Ids{"G1"}));
  EXPECT_EQ(column_of(*groups.Get_Qual(0)->Detail_By_Id("Detailed"), "QUAL_Unit_Id"), (Ids{"U9", "U1", "U5"}));
  // G2 has a unit of its own, but the hold on the group record decides, so asking for it by id
  // gives null as well.
  EXPECT_EQ(groups.Load_Qual_Grp("G2"), nullptr) << "held";

  add_row("DS_BONUS_UNIT_TBL", "BONUS_UNIT_ID", "BU2", "0", num("FOR_LEVEL", 4).get());
  add_row("DS_BONUS_UNIT_TBL", "BONUS_UNIT_ID", "BU1", nullptr);
  add_row("DS_BONUS_GRP_TBL", "BONUS_GRP_ID", "BG1", "0");
  unit.clear_data();
  unit.Add_Text_Fld("BONUS_UNIT_ID", "BU2");
  add_detail("DS_BONUS_GRP_UNITS_TBL", "BONUS_GRP_ID", "BG1", "0001", &unit);

  C_DS_BONUS_UNITS bonus_units(kSession);
  ASSERT_EQ(bonus_units.Load(), 0);
  EXPECT_EQ(ids_of(bonus_units), (Ids{"BU1", "BU2"}));
  EXPECT_EQ(bonus_units.Get_Bonus_By_Id("BU2")->get_prop_astext("FOR_LEVEL"), "4");
  C_DS_BONUS_Groups bonus_groups(kSession);
  ASSERT_EQ(bonus_groups.Load(), 0);
  ASSERT_EQ(ids_of(bonus_groups), (Ids{"BG1"}));
  EXPECT_EQ(column_of(*bonus_groups.Get_Bonus(0)->Detail_By_Id("Detailed"), "Bonus_Unit_Id"), (Ids{"BU2"}));
  // Asking for a group already in the list gives the listed object, not a second copy.
  EXPECT_EQ(bonus_groups.Load_Bonus_Grp("BG1"), bonus_groups.Get_Bonus(0));
  EXPECT_EQ(bonus_units.Load_Bonus_Units("nobody"), nullptr);
}

// The discount is price times count of the step whose ratio equals the one given and whose range
// holds the amount, both bounds included. A ratio of 15 with 800 falls in 501 to 2000 and gives 10
// * 5 = 50; with 500 it falls in 0 to 500 and gives 10 * 2 = 20.
TEST_P(Plan_Records_Test, CatalogueDiscountByRatioAndAmount) {
  ASSERT_TRUE(make_network("965"));
  const auto step = [&](const char* counter, long double ratio, long double from, long double to, long double price,
                        long double count) {
    O_Flds rec;
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Num_Fld("BONUS_RATIO", ratio);
    rec.Add_Num_Fld("FROM_AMOUNT", from);
    rec.Add_Num_Fld("TO_AMOUNT", to);
    rec.Add_Num_Fld("CATALOG_PRICE", price);
    rec.Add_Num_Fld("CATALOG_COUNT", count);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_CATALOG_DISCOUNT_TBL", rec), 0);
  };
  step("0002", 15, 501, 2000, 10, 5);
  step("0001", 15, 0, 500, 10, 2);
  step("0003", 12, 0, 2000, 1, 1);

  const auto discount = Create_Plan_Record<TC_DS_CATALOGS_DISCOUNT>(kSession);
  ASSERT_NE(discount, nullptr);
  EXPECT_EQ(discount->get_catalog_discount(15, 800), 0) << "nothing loaded yet";
  // The false result reports the absent header alone: the three detail rows are loaded all the
  // same, and the discounts below depend on them. A caller must not take it to mean that there are
  // no steps.
  EXPECT_EQ(discount->Disk2Class_By_Key(), kLogicFalse) << "no header row";
  EXPECT_EQ(discount->Detail_By_Id("Detailed")->Rows_Count(), 3);
  // ratio, amount, discount
  struct Case {
    long double ratio, amount, discount;
  };
  // Whatever matches no step gives 0. Ratio 18 does not fall back to the step for 15, 500.5 lies
  // in the gap between 500 and 501 and is not rounded into either range, and 2000.5 is past the
  // last one. Ratio 12 with 800 gives 1 * 1 = 1, although a step for 15 covers that amount too.
  const Case cases[] = {{15, 800, 50}, {15, 500, 20}, {15, 0, 20}, {15, 2000, 50}, {18, 800, 0},
                        {15, 500.5L, 0}, {15, 2000.5L, 0}, {12, 800, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(discount->get_catalog_discount(c.ratio, c.amount), c.discount)
        << static_cast<double>(c.ratio) << " " << static_cast<double>(c.amount);
}

TEST(Plan_Records, ClassesRegisterByName) {
  // Create_Class finds classes by their registered names, so registration has to come first.
  Register_Plan_Classes();
  for (const char* name : {"TC_DS_Distr_Type", "TC_DS_QUAL_UNIT", "TC_DS_QUAL_GRP", "TC_DS_BONUS_UNIT",
                           "TC_DS_BONUS_GRP", "TC_DS_CATALOGS_DISCOUNT"}) {
    std::string error;
    const auto made = Create_Class(name, "", error);
    ASSERT_NE(made, nullptr) << name << ": " << error;
    // The object must report the same name it was created by, which catches a name registered for
    // the wrong class.
    EXPECT_STREQ(made->Class_Name(), name);
  }
}

}  // namespace
}  // namespace vdo
