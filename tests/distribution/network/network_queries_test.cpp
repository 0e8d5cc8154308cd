// The network queries and runs on each engine: counts, codes and free
// orders; the downline, up-line and ancestors over the stored codes; ids and
// codes holding quotes and wildcards; the renumbering of a level's leaves;
// and the removal of inactive distributors.
#include "distribution/network/network_queries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "distribution/network/icode.h"
#include "network_db_fixture.h"
#include "session/periods.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Db_Test;
using Ids = std::vector<std::string>;

class Network_Queries_Test : public Network_Db_Test {
 protected:
  // P (01001) with sons N (order 1, sponsoring G), L1 (order 7), L2 (centre
  // 2) and K (centre 36, which writes "10").
  void small_tree() {
    add_distr("P", "", "1", 1, 1, "01001");
    add_distr("N", "P", "1", 2, 1, "0100101001");
    add_distr("G", "N", "1", 3, 1, "010010100101001");
    add_distr("L1", "P", "1", 2, 7, "0100101007");
    add_distr("L2", "P", "2", 2, 2, "0100102002");
    add_distr("K", "P", "36", 2, 1, "0100110001");
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Network_Queries_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Network_Queries_Test, CountsCodesAndFreeOrders) {
  ASSERT_TRUE(make_network("601"));
  small_tree();

  EXPECT_EQ(Count_Sponsor_Sons(kSession, "P"), 4);
  EXPECT_EQ(Count_Sponsor_Sons(kSession, "N"), 1);
  EXPECT_EQ(Count_Sponsor_Sons(kSession, "nobody"), 0);
  EXPECT_EQ(Count_Downline(kSession, "01001"), 5);
  EXPECT_EQ(Count_Downline(kSession, "0100101007"), 0) << "a leaf";
  EXPECT_EQ(Count_Downline(kSession, ""), 0) << "an empty code selects nothing";
  EXPECT_EQ(Count_Downline(kSession, "  "), 0);

  struct Free {
    const char* centre;
    int order;
  };
  // Orders at centre 1: N 1, L1 7; at 2: L2 2; at 36 and 1296 ("10"): K 1.
  const Free free[] = {{"1", 2}, {"01", 2}, {"2", 1}, {"36", 2}, {"1296", 2}, {"3", 1}};
  for (const Free& f : free) EXPECT_EQ(First_Free_Distr_Order(kSession, "P", f.centre), f.order) << f.centre;
  EXPECT_EQ(First_Free_Distr_Order(kSession, "nobody", "1"), 1);
  // Every order up to the highest held (a repeated one too): the next; a
  // gap below the highest (repeats making up the count): the gap; no order
  // 1: 1.
  struct Held {
    const char* sponsor;
    std::vector<int> orders;
    int free;
  };
  const Held held[] = {{"D1", {1, 2, 3}, 4}, {"D2", {1, 2, 2, 3}, 4}, {"D3", {1, 1, 3}, 2}, {"D4", {2, 3}, 1},
                       {"D5", {1, 3, 3, 3}, 2}, {"D6", {0, 1, 2}, 3}};
  for (const Held& h : held) {
    int n = 0;
    for (int order : h.orders) add_distr(std::string(h.sponsor) + "_" + std::to_string(++n), h.sponsor, "1", 2, order, "");
    EXPECT_EQ(First_Free_Distr_Order(kSession, h.sponsor, "1"), h.free) << h.sponsor;
  }

  EXPECT_EQ(Get_Distr_ICode(kSession, "G"), "010010100101001");
  EXPECT_EQ(Get_Distr_ICode(kSession, "nobody"), "");
  std::string code;
  EXPECT_EQ(New_Son_ICode(kSession, "G", 3, "2", code), 0);
  EXPECT_EQ(code, "01001010010100102003");
  EXPECT_EQ(New_Son_ICode(kSession, "nobody", 1, "1", code), 0);
  EXPECT_EQ(code, "01001") << "no stored sponsor code: the block alone";
}

TEST_P(Network_Queries_Test, NewCodesThatCannotBeStoredAreRefusedAndNothingIsWritten) {
  ASSERT_TRUE(make_network("602"));
  small_tree();
  std::string deepest;
  for (int level = 0; level < 200; ++level) deepest += "01001";
  add_distr("DEEP", "P", "1", 200, 1, deepest);
  const int rows = count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_TBL"));

  std::string code = "old";
  EXPECT_EQ(New_Son_ICode(kSession, "P", kMax_ICode_Order, "1", code), 0);
  EXPECT_EQ(code, "0100101ZZZ");
  EXPECT_EQ(New_Son_ICode(kSession, "P", kMax_ICode_Order + 1, "1", code), kErr_ICode_Order_Too_Large);
  EXPECT_EQ(code, "");
  EXPECT_EQ(New_Son_ICode(kSession, "DEEP", 1, "1", code), kErr_ICode_Too_Long) << "a son at level 201";
  EXPECT_EQ(code, "");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_TBL")), rows);
  EXPECT_EQ(distr_value("DEEP", "ICODE"), deepest) << "the column holds 200 levels whole";
}

TEST_P(Network_Queries_Test, DownlineUplineAndAncestorsOverTheCodes) {
  ASSERT_TRUE(make_network("603"));
  small_tree();
  Ids ids;
  ASSERT_EQ(Select_Downline(kSession, "0100101001", true, ids), 0);
  EXPECT_EQ(ids, (Ids{"N", "G"}));
  ASSERT_EQ(Select_Downline(kSession, "0100101001", false, ids), 0);
  EXPECT_EQ(ids, (Ids{"G"}));
  ASSERT_EQ(Select_Downline(kSession, "", true, ids), 0);
  EXPECT_TRUE(ids.empty());
  ASSERT_EQ(Select_Upline(kSession, "010010100101001", ids), 0);
  EXPECT_EQ(ids, (Ids{"P", "N"}));
  ASSERT_EQ(Select_Upline(kSession, "01001", ids), 0);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(Get_Level_Ancestor(kSession, "010010100101001", 1), "P");
  EXPECT_EQ(Get_Level_Ancestor(kSession, "010010100101001", 2), "N");
  EXPECT_EQ(Get_Level_Ancestor(kSession, "010010100101001", 3), "G");
  EXPECT_EQ(Get_Level_Ancestor(kSession, "010010100101001", 0), "");
}

// Ids and codes holding quotes and LIKE wildcards are matched literally.
TEST_P(Network_Queries_Test, HostileIdsAndCodesAreBound) {
  ASSERT_TRUE(make_network("604"));
  const std::string sponsor = "it's \"50%\"_!";
  add_distr(sponsor, "", "1", 1, 1, "0_001");
  add_distr("a_b", sponsor, "1", 2, 1, "0_00101001");
  add_distr("a%", sponsor, "1", 2, 2, "0_00101002");
  add_distr("axb", "", "1", 1, 2, "0A0010A001");  // matched by the pattern "0_001%" read as LIKE
  add_distr("x--;", "axb", "1", 2, 1, "0A0010A0010A001");

  EXPECT_EQ(Count_Sponsor_Sons(kSession, sponsor), 2);
  EXPECT_EQ(Count_Sponsor_Sons(kSession, "%"), 0);
  EXPECT_EQ(Get_Distr_ICode(kSession, "a_b"), "0_00101001");
  EXPECT_EQ(Get_Distr_ICode(kSession, "a"), "");
  EXPECT_EQ(First_Free_Distr_Order(kSession, sponsor, "1"), 3);
  EXPECT_EQ(First_Free_Distr_Order(kSession, "%", "1"), 1);
  EXPECT_EQ(Count_Downline(kSession, "0_001"), 2);
  EXPECT_EQ(Count_Downline(kSession, "0A0010A001"), 1);
  Ids ids;
  ASSERT_EQ(Select_Downline(kSession, "0_0", true, ids), 0);
  EXPECT_EQ(ids, (Ids{sponsor, "a_b", "a%"}));
  ASSERT_EQ(Select_Downline(kSession, "%", true, ids), 0);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(Get_Level_Ancestor(kSession, "0_00101002", 1), sponsor);
}

TEST_P(Network_Queries_Test, PeriodTotalOfPDBonus) {
  ASSERT_TRUE(make_network("605"));
  const struct {
    const char* distr;
    const char* period;
    long double bonus;
  } rows[] = {{"A", "007", 10.5}, {"B", "007", 2}, {"A", "008", 100}};
  for (const auto& r : rows) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", r.distr);
    rec.Add_Text_Fld("PERIOD_NO", r.period);
    rec.Add_Num_Fld("PD_BONUS_ACTUAL", r.bonus);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_CALC_DISTR_TBL", rec), 0);
  }
  EXPECT_EQ(Period_Total_PD_Bonus(kSession, "007"), 12.5L);
  EXPECT_EQ(Period_Total_PD_Bonus(kSession, "009"), 0);
}

// Under P the non-leaf son N holds order 1: the leaves L1, L2, L3 take 2, 3
// and 4 in id order, whatever their stale codes; under P2 the numbering
// starts again. A root without any sponsor id (null) is in the table, so
// that the leaf query must not read a null out of its NOT IN list.
TEST_P(Network_Queries_Test, LeavesOfALevelTakeTheOrdersNoOtherSonHolds) {
  ASSERT_TRUE(make_network("606"));
  add_distr("P", "", "1", 1, 1, "01001");
  add_distr("N", "P", "1", 2, 1, "0100101001");
  add_distr("G", "N", "1", 3, 5, "0100101001XXXXX");
  add_distr("L2", "P", "2", 2, 0, "0100101001");  // a stale code: N's
  add_distr("L1", "P", "1", 2, 0, "");
  add_distr("L3", "P", "1", 2, 9, "0100101009");
  add_distr("P2", "", "2", 1, 1, "02001");
  add_distr("M1", "P2", "3", 2, 4, "0200103004");
  add_distr("Q", "", "1", 1, 2, "01002");
  run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET SPONSOR_ID = NULL WHERE DISTR_ID = 'Q'");

  ASSERT_EQ(Build_Level_ICodes(kSession, 2), 0);
  struct Expect {
    const char* id;
    const char* order;
    const char* code;
  };
  const Expect expected[] = {
      {"N", "1", "0100101001"},  // sponsors G: kept
      {"L1", "2", "0100101002"},
      {"L2", "3", "0100102003"},
      {"L3", "4", "0100101004"},
      {"M1", "1", "0200103001"},
  };
  for (const Expect& e : expected) {
    EXPECT_EQ(distr_value(e.id, "ICODE"), e.code) << e.id;
    EXPECT_EQ(std::to_string(static_cast<int>(std::stod(distr_value(e.id, "DISTR_ORDER")))), e.order) << e.id;
  }
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM (SELECT ICODE FROM " + physical("DS_DISTR_TBL") +
                     " GROUP BY ICODE HAVING COUNT(*) > 1) T"),
            0)
      << "no code twice";

  ASSERT_EQ(Build_Level_ICodes(kSession, 3), 0);
  EXPECT_EQ(distr_value("G", "ICODE"), "010010100101001");
  ASSERT_FALSE(progress_.shown.empty());
  EXPECT_EQ(progress_.shown.front(), "1:Distr. NoL1");
}

class Removal_Test : public Network_Queries_Test {
 protected:
  // The "SA" periods of the company from 2024-01-01; after `make_network`,
  // which names the company.
  void open_periods() {
    TO_Periods* periods = Get_Session_Periods(kSession, "SA");
    periods->SetYear_Start("2024-01-01");
    periods->SetStart_Open(1);
    periods->SetFirst_Open(1);
    periods->SetLast_Open(12);
  }
  void TearDown() override {
    Free_Session_Periods(kSession);
    Network_Queries_Test::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Removal_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// S sponsors X, who sponsors Y, who sponsors Z; X and Y bought little since
// the date and go: Z moves up to S, their invoices to the empty id, their
// month rows away. W bought much, V only before the date: both stay.
TEST_P(Removal_Test, InactiveDistributorsGoAndTheirSonsMoveToALivingSponsor) {
  ASSERT_TRUE(make_network("607"));
  EXPECT_EQ(Remove_Inactive_Distrs(kSession, "2024-02-01", 100), kLogicFalse) << "the company has no periods";
  open_periods();
  const std::string x = "X'%_";
  add_distr("S", "", "1", 1, 1, "01001");
  add_distr(x, "S", "1", 2, 1, "0100101001");
  add_distr("Y", x, "1", 3, 1, "010010100101001");
  add_distr("Z", "Y", "1", 4, 1, "01001010010100101001");
  add_distr("W", "S", "1", 2, 2, "0100101002");
  add_distr("V", "S", "1", 2, 3, "0100101003");
  add_invoice(x, "2024-03-05", 10);
  add_invoice("Y", "2024-04-01", 5);
  add_invoice("Y", "2024-02-01", 3);
  add_invoice("Y", "2024-01-15", 900);  // before the date: not counted
  add_invoice("W", "2024-03-01", 500);
  add_invoice("V", "2023-12-01", 1);
  for (const std::string& distr : {x, std::string("W")}) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("PERIOD_NO", "002");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_CALC_DISTR_TBL", rec), 0);
  }
  const std::string distrs = "SELECT COUNT(*) FROM " + physical("DS_DISTR_TBL");

  EXPECT_EQ(Remove_Inactive_Distrs(kSession, "2023-06-01", 100), kLogicFalse) << "a date in no period";
  EXPECT_EQ(count_of(distrs), 6);
  EXPECT_TRUE(progress_.shown.empty());

  EXPECT_EQ(Remove_Inactive_Distrs(kSession, "2024-02-01", 100), kLogicTrue);
  EXPECT_EQ(count_of(distrs), 4);
  EXPECT_EQ(distr_value(x, "DISTR_ID"), "<none>");
  EXPECT_EQ(distr_value("Y", "DISTR_ID"), "<none>");
  EXPECT_EQ(distr_value("Z", "SPONSOR_ID"), "S") << "past the removed Y and X";
  EXPECT_EQ(distr_value("W", "SPONSOR_ID"), "S");
  EXPECT_EQ(distr_value("V", "SPONSOR_ID"), "S");
  EXPECT_EQ(count_bound("SELECT COUNT(*) FROM " + physical("AR_INV_TBL") + " WHERE DISTR_ID = :V", No_Distr_Id), 4);
  EXPECT_EQ(count_bound("SELECT COUNT(*) FROM " + physical("AR_INV_TBL") + " WHERE DISTR_ID = :V", "W"), 1);
  EXPECT_EQ(count_bound("SELECT COUNT(*) FROM " + physical("DS_MONTH_CALC_DISTR_TBL") + " WHERE DISTR_ID = :V", x),
            0);
  EXPECT_EQ(count_bound("SELECT COUNT(*) FROM " + physical("DS_MONTH_CALC_DISTR_TBL") + " WHERE DISTR_ID = :V", "W"),
            1);
  // The clock stands still: one row caption gets through.
  EXPECT_EQ(progress_.shown,
            (Ids{"1: Removing Inactive Distr ......", "2:Removing Distr : " + x + "   1", "end"}));
}

}  // namespace
}  // namespace vdo
