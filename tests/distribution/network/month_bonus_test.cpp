// The monthly bonus run's frame, loading and sponsor tree: the month status
// rules as a table; on each engine, the loaded buffers of the month fixture,
// the tree with its placeholders and its order of sons before sponsors
// (stale stored levels and renamed ids included), sponsor cycles, a start
// distributor, the refused periods, and the report's global buffer list.
#include "distribution/network/month_bonus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/status.h"
#include "distribution/core/shift_totals.h"
#include "month_bonus_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Month_Bonus_Db_Test;

// ---------------------------------------------------------------------------
// Month status

TEST(Month_Status, Table) {
  // The period counts from 1 and picks the letter of Year_Status to replace: period 7 rewrites
  // index 6, so "AAAAAA999999" becomes "AAAAAAA99999". The other eleven letters must come back
  // unchanged, which is why the whole string is compared.
  struct Case {
    const char* name;
    int period;
    const char* year_status;
    const char* join_date;
    const char* last_inv_date;
    bool active;
    T_Distr_Status status;
    const char* new_year_status;
  };
  const Case cases[] = {
      {"active stays active", 7, "AAAAAA999999", "2020-01-10", "2024-07-05", true, dsActive, "AAAAAAA99999"},
      {"active, old last invoice", 7, "AAAAAA999999", "2020-01-10", "2024-02-10", false, dsInActive, "AAAAAAI99999"},
      {"inactive buying after the window", 7, "AAAAAI999999", "2020-01-10", "2024-03-01", true, dsInActive,
       "AAAAAII99999"},
      {"inactive buying within the window", 7, "AAAAAI999999", "2020-01-10", "2024-07-10", true, dsNewActive,
       "AAAAAIR99999"},
      {"recruit of the month who bought", 7, "999999999999", "2024-07-03", "0000-00-00", true, dsNewActiveRecruit,
       "999999C99999"},
      {"recruit of the month who did not", 7, "999999999999", "2024-07-03", "0000-00-00", false, dsNewRecruit,
       "999999N99999"},
      {"past both windows", 7, "AAAAAA999999", "2020-01-10", "2023-06-01", true, dsTerminated, "AAAAAAT99999"},
      {"new active recruit turns active", 7, "99999C999999", "2024-06-03", "2024-06-03", true, dsActive,
       "99999CA99999"},
      {"first period reads N", 1, "IIIIIIIIIIII", "2020-01-10", "2023-12-20", true, dsNewActiveRecruit,
       "CIIIIIIIIIII"},
  };
  for (const Case& c : cases) {
    // Set_Month_Status writes its result into the buffer it reads, so each case needs a new one; a
    // reused buffer would carry the previous case's letters and status along.
    C_Distr_Buffer d;
    d.Year_Status = c.year_status;
    d.Join_Date = c.join_date;
    d.Last_Inv_Date = c.last_inv_date;
    d.Is_Active_This_Month = c.active ? kLogicTrue : kLogicFalse;
    // The period number and its dates are passed separately and must name the same month, so the
    // dates follow the period of the case.
    const std::string from = c.period == 1 ? "2024-01-01" : "2024-07-01";
    const std::string to = c.period == 1 ? "2024-01-31" : "2024-07-31";
    Set_Month_Status(d, c.period, T_Month_Status_Window{from, to, 3, 6});
    EXPECT_EQ(d.Distr_Current_Status, c.status) << c.name;
    EXPECT_EQ(d.Year_Status, c.new_year_status) << c.name;
  }
}

TEST(Month_Status, BonusMonthText) {
  EXPECT_EQ(Bonus_Month_Text("2024-07-01"), "2024-07");
  EXPECT_EQ(Bonus_Month_Text("2024-12-31"), "2024-12");
}

// ---------------------------------------------------------------------------
// The run on each engine

class Month_Bonus_Test : public Month_Bonus_Db_Test {
 protected:
  // Each buffer's position in the calculation order; every buffer is there
  // exactly once and every son stands before its sponsor.
  static std::unordered_map<const C_Distr_Buffer*, int> check_order(const c_ds_calc_bonus& calc) {
    // Keyed by address, so a buffer listed twice in Calc_Order collapses into one entry. That is
    // why both sizes are compared with the list's count: the map's size shows that enough
    // different buffers stand there, the vector's size that none is repeated.
    std::unordered_map<const C_Distr_Buffer*, int> at;
    for (int i = 0; i < static_cast<int>(calc.Calc_Order.size()); ++i) at[calc.Calc_Order[i]] = i;
    EXPECT_EQ(static_cast<int>(at.size()), calc.Distr_List.count());
    EXPECT_EQ(static_cast<int>(calc.Calc_Order.size()), calc.Distr_List.count());
    for (int i = 0; i < calc.Distr_List.count(); ++i) {
      const C_Distr_Buffer* d = calc.Distr_List.get_item(i);
      for (const C_Distr_Buffer* son : d->Sons) {
        // Checks the two directions of the link against each other: whatever stands in a Sons list
        // must point back to the owner of that list. A cut that cleared only one side would show
        // here.
        EXPECT_EQ(son->Sponsor, d);
        EXPECT_LT(at[son], at[d]) << son->Distr_Id << " under " << d->Distr_Id;
      }
    }
    return at;
  }

  // A plain roll-up in the calculation order: each buffer's own BP plus its
  // sons' totals.
  static std::map<std::string, long double> group_totals(const c_ds_calc_bonus& calc) {
    // One pass is enough only because sons come first: when a buffer is reached, its total already
    // holds every son's share and can be handed to the sponsor as final. With a sponsor ahead of
    // its son, the son's points would stop at the sponsor and not reach the levels above.
    std::unordered_map<const C_Distr_Buffer*, long double> total;
    for (const C_Distr_Buffer* d : calc.Calc_Order) {
      total[d] += d->Personal_BP;
      if (d->Sponsor != nullptr) total[d->Sponsor] += total[d];
    }
    // Totals are handed out by id and not by address, so that the totals of two separate runs,
    // which have buffers of their own, can be compared.
    std::map<std::string, long double> by_id;
    for (const auto& [d, t] : total) by_id[d->Distr_Id] = t;
    return by_id;
  }
};

// Every TEST_P below runs once on each of the two engines, so the expected numbers and orders must
// hold for both.
INSTANTIATE_TEST_SUITE_P(Engines, Month_Bonus_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Month_Bonus_Test, LoadsTheMonthOfEveryDistributor) {
  make_month_company("771");
  write_month_fixture();
  struct Expected {
    const char* id;
    long double bp, bv, activation, deduction, year_bonus;
    char status;
    T_Logic active;
  };
  // D12 is missing on purpose, which leaves the 15 rows that the loaded count must match. The bp
  // column adds up to 1530, the figure the tree and cycle tests rely on. The active flag is
  // separate from the status: D05 is terminated yet active, while D09 with 90 BP is status A but
  // not active; D11 with 100 BP is.
  const Expected expected[] = {
      {"D01", 250, 150, 20, 20, 85, 'A', kLogicTrue},  {"D02", 0, 0, 0, 0, 0, 'A', kLogicFalse},
      {"D03", 120, 90, 10, 0, 12, 'A', kLogicTrue},    {"D04", 0, 0, 0, 0, 0, 'I', kLogicFalse},
      {"D05", 150, 100, 0, 0, 0, 'T', kLogicTrue},     {"D06", 200, 120, 7, 8, 0, 'R', kLogicTrue},
      {"D07", 110, 90, 0, 0, 0, 'C', kLogicTrue},      {"D08", 0, 0, 0, 0, 0, 'I', kLogicFalse},
      {"D09", 90, 70, 3, 0, 0, 'A', kLogicFalse},      {"D10", 130, 110, 0, 0, 0, 'A', kLogicTrue},
      {"D11", 100, 80, 0, 0, 0, 'A', kLogicTrue},      {"D13", 70, 50, 0, 0, 0, 'A', kLogicFalse},
      {"D14", 0, 0, 0, 0, 0, 'A', kLogicFalse},        {"D15", 210, 160, 4, 0, 0, 'A', kLogicTrue},
      {"D16", 100, 90, 0, 0, 0, 'A', kLogicTrue},
  };
  // "7" and "007" name one period.
  for (const char* period : {"7", "007"}) {
    SCOPED_TRACE(period);
    c_ds_calc_bonus calc(kSession, period);
    // The date is already known after construction, before calc_bonus has run; the padded period
    // number and the month's limits are checked after the run.
    EXPECT_EQ(calc.period_date, "2024-07-01");
    // An empty start distributor runs the whole network. The run must succeed before its buffers
    // are read, hence the assertion that ends the test.
    ASSERT_EQ(calc.calc_bonus(""), 0) << calc.Result.lmessage;
    EXPECT_EQ(calc.Calc_Period_No, "007");
    EXPECT_EQ(calc.From_Date, "2024-07-01");
    EXPECT_EQ(calc.To_Date, "2024-07-31");
    EXPECT_EQ(calc.Result.loaded, 15);
    // HELD "1" is left out: D12 stands only as its son's placeholder.
    const C_Distr_Buffer* held = calc.Distr_List.get_distr("D12");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Personal_BP, 0);
    EXPECT_TRUE(held->ICode.empty());
    for (const Expected& e : expected) {
      const C_Distr_Buffer* d = calc.Distr_List.get_distr(e.id);
      ASSERT_NE(d, nullptr) << e.id;
      EXPECT_EQ(d->Personal_BP, e.bp) << e.id;
      EXPECT_EQ(d->Personal_BV, e.bv) << e.id;
      EXPECT_EQ(d->inv_activation_amount, e.activation) << e.id;
      EXPECT_EQ(d->distr_deduction, e.deduction) << e.id;
      EXPECT_EQ(d->Year_Bonus_Amount, e.year_bonus) << e.id;
      EXPECT_EQ(Status_Letter(d->Distr_Current_Status), e.status) << e.id;
      // Index 6 is July's letter, period 7 less one. The same letter is checked in the status
      // field above, so the two places that hold the month's status cannot drift apart.
      EXPECT_EQ(d->Year_Status[6], e.status) << e.id;
      EXPECT_EQ(d->Is_Active_This_Month, e.active) << e.id;
      EXPECT_EQ(d->Programs_BP, 0) << e.id;
    }
    const C_Distr_Buffer* d15 = calc.Distr_List.get_distr("D15");
    EXPECT_TRUE(d15->ICode.empty()) << "the run keeps no internal code";
    EXPECT_EQ(d15->Distr_Level, 3);
    EXPECT_EQ(d15->Sponsor_Id, "D05");
    EXPECT_EQ(d15->Last_Inv_Date, "2024-07-20");
    // July's earlier results are replaced by the run's, one per loaded
    // distributor; the earlier months' kept.
    EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007'"), 15);
    // The value 99 marks the July results that the fixture wrote before the run; none may survive
    // a run over the whole network.
    EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007' AND PD_BONUS_ACTUAL = 99"), 0);
    // 15 results of July and 3 of earlier months. The second pass, with "007", starts from the
    // rows the first one wrote and must end at 18 again, so a rerun replaces its results and does
    // not add to them.
    EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL"), 18);
  }

  // The year's first period has no earlier bonuses.
  c_ds_calc_bonus january(kSession, "1");
  ASSERT_EQ(january.calc_bonus(""), 0);
  EXPECT_EQ(january.Result.loaded, 15);
  for (int i = 0; i < january.Distr_List.count(); ++i)
    EXPECT_EQ(january.Distr_List.get_item(i)->Year_Bonus_Amount, 0) << january.Distr_List.get_item(i)->Distr_Id;
}

TEST_P(Month_Bonus_Test, TheTreeHasPlaceholdersAndSonsComeFirst) {
  make_month_company("772");
  write_month_fixture();
  c_ds_calc_bonus calc(kSession, "7");
  ASSERT_EQ(calc.calc_bonus(""), 0);

  // 15 loaded buffers and 2 placeholders. Placeholders count in the list but not in Result.loaded,
  // so loops over the loaded ones stop at index 14.
  EXPECT_EQ(calc.Distr_List.count(), 17);
  EXPECT_EQ(calc.Result.placeholders, 2);
  for (const char* root : {"D01", "D02"}) EXPECT_EQ(calc.Distr_List.get_distr(root)->Sponsor, nullptr) << root;
  // The held sponsor and the unknown one, after every loaded buffer.
  for (int i = 15; i < 17; ++i) {
    const C_Distr_Buffer* p = calc.Distr_List.get_item(i);
    EXPECT_EQ(p->Sponsor, nullptr);
    EXPECT_EQ(p->Distr_Level, 0);
    ASSERT_EQ(p->Sons.size(), 1u);
  }
  EXPECT_EQ(calc.Distr_List.get_item(15)->Distr_Id, "X99");  // D14 loads before D13 (level 5)
  EXPECT_EQ(calc.Distr_List.get_item(16)->Distr_Id, "D12");
  EXPECT_EQ(calc.Distr_List.get_distr("D13")->Sponsor, calc.Distr_List.get_distr("D12"));
  EXPECT_EQ(calc.Distr_List.get_distr("D14")->Sponsor, calc.Distr_List.get_distr("X99"));
  EXPECT_EQ(calc.Distr_List.get_distr("D16")->Sponsor, calc.Distr_List.get_distr("D11"));

  // The general check of sons before sponsors comes first; the positions it returns serve the
  // named pairs below.
  auto at = check_order(calc);
  // D10 is stored at level 2 under D08 at level 3: still rolled up first.
  EXPECT_LT(at[calc.Distr_List.get_distr("D10")], at[calc.Distr_List.get_distr("D08")]);
  EXPECT_LT(at[calc.Distr_List.get_distr("D08")], at[calc.Distr_List.get_distr("D04")]);
  // The placeholders also close the calculation order, since their sons, D14 and D13, have to be
  // finished before them.
  EXPECT_EQ(calc.Calc_Order[15]->Distr_Id, "X99");
  EXPECT_EQ(calc.Calc_Order[16]->Distr_Id, "D12");
  // Every point reaches exactly one top.
  const auto totals = group_totals(calc);
  // D01, D02, D12 and X99 are the four buffers without a sponsor. Their totals meet the 1530 BP of
  // all loaded distributors only if no branch is lost or added twice; at() throws if one of the
  // four is missing.
  EXPECT_EQ(totals.at("D01") + totals.at("D02") + totals.at("D12") + totals.at("X99"), 1530);

  // Progress: the captions of the steps, one row caption each of the five
  // walks under the pinned clock, and the end.
  const std::vector<std::string>& shown = progress_.shown;
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "1:Loading Distr Data");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "1:Build Distr true"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "1:Calc Distr data"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "1:Calc Activation Deduction Distr data"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "1:Saving Distributors Data"), shown.end());
  // rfind with position 0 is a test for the prefix: it counts the captions that begin with "2:",
  // the row captions, apart from the "1:" step captions.
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& s) { return s.rfind("2:", 0) == 0; }), 5);
  EXPECT_EQ(shown.back(), "end");
}

TEST_P(Month_Bonus_Test, RenamedIdsGiveTheSameTree) {
  make_month_company("773");
  // D01 -> A16, D16 -> A01, X99 -> B99: the id order runs backwards.
  const auto rename = [](const std::string& id) {
    if (id[0] == 'X') return "B" + id.substr(1);
    // The number is mirrored around 17 and padded to two digits: D08 gives 17 - 8 = 9 and so A09,
    // D16 gives A01. Names stay unique, but sorting by id now gives the opposite order, so a tree
    // that leaned on id order would come out differently.
    const int n = std::stoi(id.substr(1));
    const std::string m = std::to_string(17 - n);
    return "A" + std::string(m.size() < 2 ? "0" : "") + m;
  };
  write_month_fixture(rename);
  c_ds_calc_bonus calc(kSession, "7");
  ASSERT_EQ(calc.calc_bonus(""), 0);
  EXPECT_EQ(calc.Distr_List.count(), 17);
  for (const auto& d : testing_distr::Month_Distrs()) {
    // The held flag may be a null pointer, so it is replaced by an empty text before the
    // comparison. A held distributor is skipped because it is not loaded with data of its own.
    if (std::string(d.held ? d.held : "") == "1") continue;
    const C_Distr_Buffer* b = calc.Distr_List.get_distr(rename(d.id));
    ASSERT_NE(b, nullptr) << d.id;
    // A sponsor id starting with D or X must lead to a buffer under its renamed id, even when that
    // sponsor is held or unknown, because a placeholder stands in for it. Any other value means no
    // sponsor, compared as an empty text.
    const std::string sponsor = d.sponsor[0] == 'D' || d.sponsor[0] == 'X' ? rename(d.sponsor) : "";
    EXPECT_EQ(b->Sponsor != nullptr ? b->Sponsor->Distr_Id : "", sponsor) << d.id;
  }
  check_order(calc);
}

TEST_P(Month_Bonus_Test, SponsorCyclesAreCutLoggedAndNamed) {
  make_month_company("774");
  write_month_fixture();
  // This run is taken before the cyclic distributors are added; its totals are the yardstick at
  // the end of the test.
  c_ds_calc_bonus base(kSession, "7");
  ASSERT_EQ(base.calc_bonus(""), 0);
  EXPECT_TRUE(base.Result.cycle_distrs.empty());
  const auto base_totals = group_totals(base);

  // C1 its own sponsor; C2 <-> C3; C4 -> C5 -> C6 -> C4 with C7 below C5 and
  // C8 below C7.
  const char* links[][2] = {{"C1", "C1"}, {"C2", "C3"}, {"C3", "C2"}, {"C4", "C5"},
                            {"C5", "C6"}, {"C6", "C4"}, {"C7", "C5"}, {"C8", "C7"}};
  long double bp = 0;
  for (const auto& link : links) {
    add_month_distr(link[0], link[1], 1, std::string("09") + link[0], "0", "2020-01-01", "2024-07-01",
                    "AAAAAA999999");
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", link[0]);
    rec.Add_Text_Fld("PERIOD_NO", "007");
    rec.Add_Text_Fld("FLAG_TYPE", "CA");
    rec.Add_Date_Fld("DOC_DATE", "2024-07-01");
    // The amount grows inside the call: C1 gets 10, C2 20, up to C8 with 80, 360 in all. Different
    // amounts make a lost or doubled distributor visible in the sums.
    rec.Add_Num_Fld("TOTAL_BP", bp += 10);
    rec.Add_Num_Fld("TOTAL_BV", 1);
    rec.Add_Num_Fld("VOU_SIGN", 1);
    rec.Add_Text_Fld("VOID", "0");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
  }
  // Drops what the base run and the setup logged, so that only the two runs below are counted.
  log_.entries.clear();
  T_Month_Bonus_Result result;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &result), 0);
  // C7 and C8 hang below a cycle without being part of one, so they are not named.
  EXPECT_EQ(result.cycle_distrs, (std::vector<std::string>{"C1", "C2", "C3", "C4", "C5", "C6"}));
  const std::string summary = Month_Bonus_Summary(result);
  EXPECT_NE(summary.find("6 distributors on sponsor cycles"), std::string::npos) << summary;
  EXPECT_NE(summary.find("C1 C2 C3 C4 C5 C6"), std::string::npos) << summary;

  // The first run returned only its result record; this second one keeps the calculator at hand so
  // that the links between its buffers can be inspected. Both must name the same distributors.
  c_ds_calc_bonus calc(kSession, "7");
  ASSERT_EQ(calc.calc_bonus(""), 0);
  EXPECT_EQ(calc.Result.cycle_distrs, result.cycle_distrs);
  // The log's cycle entries, three per run (the plan's and the parameters'
  // loads log what this test's database lacks of them).
  const std::string head = "recursion circuler error  - distr list  ";
  std::vector<std::string> cycles;
  for (const std::string& entry : log_.entries)
    if (entry.find("recursion") != std::string::npos) cycles.push_back(entry);
  EXPECT_EQ(cycles, (std::vector<std::string>{head + "C1", head + "C2,C3", head + "C4,C5,C6", head + "C1",
                                              head + "C2,C3", head + "C4,C5,C6"}));

  // Each cycle is cut at its first member in load order.
  const auto buffer = [&](const char* id) { return calc.Distr_List.get_distr(id); };
  // For a distributor that sponsors itself both sides of the link go: no sponsor, and no entry for
  // itself among its own sons.
  EXPECT_EQ(buffer("C1")->Sponsor, nullptr);
  EXPECT_TRUE(buffer("C1")->Sons.empty());
  EXPECT_EQ(buffer("C2")->Sponsor, nullptr);
  EXPECT_EQ(buffer("C3")->Sponsor, buffer("C2"));
  // Only the link from C4 up to C5 is cut. C5 stays under C6 and C6 under C4, so the former circle
  // is now a chain with C4 at its top.
  EXPECT_EQ(buffer("C4")->Sponsor, nullptr);
  EXPECT_EQ(buffer("C6")->Sponsor, buffer("C4"));
  EXPECT_EQ(buffer("C8")->Sponsor, buffer("C7"));
  EXPECT_EQ(buffer("C4")->Sponsor_Id, "C5") << "the stored sponsor is kept";
  check_order(calc);

  // No point counted twice: the tops' totals are every point once.
  const auto totals = group_totals(calc);
  long double all = 0;
  long double tops = 0;
  for (int i = 0; i < calc.Distr_List.count(); ++i) {
    const C_Distr_Buffer* d = calc.Distr_List.get_item(i);
    all += d->Personal_BP;
    // Adding up only the buffers without a sponsor counts each branch once, at its top.
    if (d->Sponsor == nullptr) tops += totals.at(d->Distr_Id);
  }
  EXPECT_EQ(all, 1530 + 360);
  EXPECT_EQ(tops, all);
  // C4 as the top of the cut cycle collects its own 40, C5's 50, C6's 60, and C7's 70 and C8's 80,
  // which arrive through C5: 300.
  EXPECT_EQ(totals.at("C4"), 40 + 50 + 60 + 70 + 80);
  // The rest of the network as without the cycles.
  for (const auto& [id, total] : base_totals) EXPECT_EQ(totals.at(id), total) << id;
}

TEST_P(Month_Bonus_Test, TheLoadOrderIsTheStoredLevelThenTheIdWhateverTheTableOrder) {
  make_month_company("777");
  // Written out of order: the higher stored level first, equal levels by
  // id, a null level after every level (below -1 too).
  const struct {
    const char* id;
    int level;
  } rows[] = {{"L3", 1}, {"L6", -1}, {"L1", 4}, {"L5", 0}, {"L4", 1}, {"L2", 4}};
  // L0 is written first and with level 0, as the helper takes a number; the update below turns the
  // level into null. Being first in the table, it can only come last in the load if null is sorted
  // behind every level.
  add_month_distr("L0", "", 0, "01L0", "0", "2020-01-01", "2024-07-01", "AAAAAA999999");
  for (const auto& r : rows)
    add_month_distr(r.id, "", r.level, std::string("01") + r.id, "0", "2020-01-01", "2024-07-01", "AAAAAA999999");
  ASSERT_EQ(count_rows("DS_DISTR_TBL"), 7);
  Sql_Statement null_level("UPDATE " + physical("DS_DISTR_TBL") + " SET DISTR_LEVEL = NULL WHERE DISTR_ID = :I");
  null_level.bind_text("I", "L0");
  ASSERT_TRUE(setup_->execute(null_level)) << setup_->last_error().message;

  c_ds_calc_bonus calc(kSession, "7");
  ASSERT_EQ(calc.calc_bonus(""), 0) << calc.Result.lmessage;
  std::vector<std::string> order;
  for (int i = 0; i < calc.Result.loaded; ++i) order.push_back(calc.Distr_List.get_item(i)->Distr_Id.str());
  // Levels 4, 4, 1, 1, 0, -1 and null: the highest level loads first, and L1 before L2 and L3
  // before L4 show the id deciding between equals, although L4 was written before L2 and L3 before
  // L1.
  EXPECT_EQ(order, (std::vector<std::string>{"L1", "L2", "L3", "L4", "L5", "L6", "L0"}));
}

TEST_P(Month_Bonus_Test, AStartDistributorLoadsItsDownline) {
  make_month_company("775");
  write_month_fixture();
  c_ds_calc_bonus calc(kSession, "7");
  ASSERT_EQ(calc.calc_bonus("D03"), 0);
  std::vector<std::string> ids;
  for (int i = 0; i < calc.Distr_List.count(); ++i) ids.push_back(calc.Distr_List.get_item(i)->Distr_Id);
  // The four distributors of the downline, with the start distributor as the last of them, then
  // D01. D01 is outside the downline and appears only as the placeholder for D03's sponsor, which
  // is why one placeholder is expected next.
  EXPECT_EQ(ids, (std::vector<std::string>{"D09", "D06", "D07", "D03", "D01"}));
  EXPECT_EQ(calc.Result.placeholders, 1);
  EXPECT_EQ(calc.Distr_List.get_distr("D03")->Sponsor, calc.Distr_List.get_distr("D01"));
  EXPECT_EQ(calc.Distr_List.get_distr("D03")->Personal_BP, 120);
  EXPECT_EQ(calc.Distr_List.get_distr("D03")->Year_Bonus_Amount, 12);
  EXPECT_EQ(calc.Distr_List.get_distr("D06")->distr_deduction, 8);
  check_order(calc);
  // Only the downline's July results are replaced.
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007' AND DISTR_ID = 'D01' AND PD_BONUS_ACTUAL = 99"), 1);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007' AND DISTR_ID = 'D03' AND PD_BONUS_ACTUAL = 99"), 0);
  // Four new results for the downline and D01's old one, which was not touched; with the 3 of
  // earlier months that makes the 8 below.
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007'"), 5);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL"), 8);
}

TEST_P(Month_Bonus_Test, PeriodsTheRunCannotDateAreRefused) {
  make_month_company("776", 0);
  write_month_fixture();
  struct Case {
    // Zero leaves the session's periods as they are after being freed, with nothing set by the
    // test; any other value opens periods 1 up to it.
    int last_open;
    const char* period;
    const char* start;
    int status;
  };
  // With 7 as the last open period, 8 lies beyond it, and 0, an empty text and "abc" name no
  // period. The last case has a good period but an unknown start distributor, and so a status of
  // its own.
  const Case cases[] = {
      {0, "7", "", kErr_Date_Out_Of_Periods},    {7, "8", "", kErr_Date_Out_Of_Periods},
      {7, "0", "", kErr_Date_Out_Of_Periods},    {7, "", "", kErr_Date_Out_Of_Periods},
      {7, "abc", "", kErr_Date_Out_Of_Periods},  {7, "7", "NOPE", kErr_Code_Not_In_Master},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.period) + " " + c.start);
    // Periods belong to the session and outlive a case; freeing them keeps one case's open periods
    // from deciding the next.
    Free_Session_Periods(kSession);
    if (c.last_open > 0) {
      TO_Periods* periods = Get_Session_Periods(kSession, "SA");
      periods->SetYear_Start("2024-01-01");
      periods->SetStart_Open(1);
      periods->SetFirst_Open(1);
      periods->SetLast_Open(c.last_open);
    }
    T_Month_Bonus_Result result;
    EXPECT_EQ(Run_Month_Bonus(kSession, c.start, c.period, nullptr, &result), c.status);
    EXPECT_EQ(result.status, c.status);
    EXPECT_FALSE(result.lmessage.empty());
    EXPECT_FALSE(result.amessage.empty());
    EXPECT_EQ(result.loaded, 0);
    EXPECT_EQ(count_rows("DS_DISTR_PERIOD_TBL"), 0) << "no points rebuilt";
    // The fixture's 5 results must still be there after each refusal, the unknown start
    // distributor included: both checks come before the run deletes or writes.
    EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL"), 5) << "no results deleted";
  }
}

TEST_P(Month_Bonus_Test, TheReportsGlobalListIsLeftAlone) {
  make_month_company("777");
  write_month_fixture();
  Create_Distr_Buffers();
  c_distr_buffer_list* report = DS_Globals().Distr_Buffer_List.get();
  auto own = std::make_unique<C_Distr_Buffer>();
  own->Distr_Id = "R1";
  // The address is taken before the list becomes the owner; comparing it after the run shows that
  // the same buffer is still there, not an equal copy.
  const C_Distr_Buffer* kept = own.get();
  report->add(std::move(own));

  EXPECT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr), 0);
  // The run works on the calculator's own Distr_List. The global list must be the same object,
  // with the same single buffer and no D01 from the fixture added.
  ASSERT_EQ(DS_Globals().Distr_Buffer_List.get(), report);
  ASSERT_EQ(report->count(), 1);
  EXPECT_EQ(report->get_item(0), kept);
  EXPECT_EQ(report->get_distr("D01"), nullptr);
  // The list is global state of the process, so it is released for the tests that follow.
  Free_Distr_Buffers();
}

}  // namespace
}  // namespace vdo
