// The monthly run's rules and roll-up on each engine: the month fixture
// with its plan, every distributor's figures worked out by hand in one
// table; then seeded random networks (with a renamed copy stored at shuffled
// levels) checked for the roll-up's properties. On both, each distributor's
// total and group points are checked against WITH RECURSIVE queries over
// SPONSOR_ID and the period points on the same engine, the group recursion
// stopping below the distributors the run marked separated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "distribution/network/month_bonus.h"
#include "month_bonus_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Month_Bonus_Db_Test;

struct Sums {
  long double bp = 0;
  long double bv = 0;
};

class Month_Run_Test : public Month_Bonus_Db_Test {
 protected:
  // Sums of the period's points by ancestor, over a recursion down the
  // stored sponsor links through distributors not held; with `stop_at` the
  // recursion does not descend below the distributors listed there.
  std::map<std::string, Sums> recursive_sums(const std::string& stop_at) {
    const std::string distrs = physical("DS_DISTR_TBL");
    const std::string live = "(T.HELD = '0' OR T.HELD IS NULL)";
    std::string sql = "WITH RECURSIVE DOWN_ROWS(ANC, DES) AS (SELECT T.SPONSOR_ID, T.DISTR_ID FROM " + distrs +
                      " T WHERE " + live + " UNION ALL SELECT D.ANC, T.DISTR_ID FROM DOWN_ROWS D";
    if (!stop_at.empty()) sql += " LEFT JOIN " + stop_at + " S ON S.DISTR_ID = D.DES";
    sql += " JOIN " + distrs + " T ON T.SPONSOR_ID = D.DES WHERE " + live;
    if (!stop_at.empty()) sql += " AND S.DISTR_ID IS NULL";
    sql += ") SELECT D.ANC, SUM(P.BP) AS BP, SUM(P.BV) AS BV FROM DOWN_ROWS D JOIN " + physical("DS_DISTR_PERIOD_TBL") +
           " P ON P.DISTR_ID = D.DES AND P.PERIOD_NO = :P GROUP BY D.ANC";
    Sql_Statement statement(sql);
    statement.bind_text("P", "007");
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    std::map<std::string, Sums> sums;
    for (result.first(); !result.eof(); result.next())
      sums[result.value("ANC").text] = {std::strtold(result.value("BP").text.c_str(), nullptr),
                                        std::strtold(result.value("BV").text.c_str(), nullptr)};
    return sums;
  }

  // Every buffer's total and group points against the recursions; the
  // run's separated marks go to a table of the test's own.
  void check_against_recursion(const c_ds_calc_bonus& calc, const std::string& comp) {
    const std::string separated = prefix_ + "SEP" + comp;
    drop_later(separated);
    ASSERT_TRUE(setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + separated)));
    ASSERT_TRUE(setup_->execute(Sql_Statement("CREATE TABLE " + separated + " (DISTR_ID VARCHAR(40) NOT NULL)")))
        << setup_->last_error().message;
    int marked = 0;
    for (int i = 0; i < calc.Distr_List.count(); ++i) {
      const C_Distr_Buffer* d = calc.Distr_List.get_item(i);
      if (d->PD_IS_Separated != kLogicTrue) continue;
      Sql_Statement insert("INSERT INTO " + separated + " (DISTR_ID) VALUES (:I)");
      insert.bind_text("I", d->Distr_Id);
      ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
      ++marked;
    }
    ASSERT_GT(marked, 0);
    const auto totals = recursive_sums("");
    const auto groups = recursive_sums(separated);
    int with_points = 0;
    for (int i = 0; i < calc.Distr_List.count(); ++i) {
      const C_Distr_Buffer* d = calc.Distr_List.get_item(i);
      const auto total = totals.find(d->Distr_Id);
      const auto group = groups.find(d->Distr_Id);
      const Sums t = total == totals.end() ? Sums{} : total->second;
      const Sums g = group == groups.end() ? Sums{} : group->second;
      EXPECT_NEAR(static_cast<double>(d->Total_BP), static_cast<double>(t.bp), 1e-6) << d->Distr_Id;
      EXPECT_NEAR(static_cast<double>(d->Total_BV), static_cast<double>(t.bv), 1e-6) << d->Distr_Id;
      EXPECT_NEAR(static_cast<double>(d->Grp_BP), static_cast<double>(g.bp), 1e-6) << d->Distr_Id;
      EXPECT_NEAR(static_cast<double>(d->Grp_BV), static_cast<double>(g.bv), 1e-6) << d->Distr_Id;
      if (t.bp != 0) ++with_points;
    }
    EXPECT_GT(with_points, 0);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Month_Run_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Month_Run_Test, TheFixtureWorkedOutByHand) {
  make_month_company("781");
  write_month_fixture();
  write_month_plan("781");

  // Worked out from the plan of month_bonus_fixture.h, sons before
  // sponsors. Q1 pays personal BP / 200 (at most 1) from 100 BP; everyone
  // who passes Q1 holds D and G this month, matches D (fixed 30) and,
  // with June's G, only D01 matches G (fixed 70).
  struct Row {
    const char* id;
    int step;
    long double pd_amount, pd_actual;
    long double grp_bp, grp_bv, total_bp, total_bv;
    long double level1, level2, level3, level4;
    long double dir, gold, fixed, expense, tax, catalog;
    T_Logic separated;
    int separated_level;
    const char* month_type;
    const char* current_type;
  };
  const Row rows[] = {
      // D01: 8 % of 850 BV = 68 less the sons' 43.78; director 5 % of 520 + D03's rest 3.8; gold 2 % of 190;
      // expense 10 % of 57.82 = 5.782 -> 6; tax on 121.82: 2.4364 + 20 % of (109.638 - 10 - 5).
      {"D01", 3, 24.22L, 24.22L, 400, 300, 1000, 700, 520, 190, 0, 0, 29.8L, 3.8L, 70, 6, 21.364L, 20, kLogicTrue, 0,
       "G", "G"},
      {"D02", 2, 3, 0, 200, 170, 200, 170, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, kLogicFalse, 0, "", ""},
      // D03: 8 % of 370 = 29.6 -> 30 less 17.2; 0.6 of it; director 0.6 of 5 % of 190 (3.8 handed up).
      {"D03", 3, 12.8L, 7.68L, 310, 210, 400, 280, 190, 0, 0, 0, 5.7L, 0, 30, 1, 5.476L, 20, kLogicTrue, 1, "G", "D"},
      {"D04", 2, 2.1L, 0, 130, 110, 130, 110, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, kLogicFalse, 1, "", ""},
      {"D05", 3, 12, 9, 200, 120, 200, 120, 0, 0, 0, 0, 0, 0, 30, 1, 4.6L, 20, kLogicTrue, 1, "G", "D"},
      // D06: 8 % of 190 = 15.2 -> 15; expense 1.5 -> 2.
      {"D06", 3, 15, 15, 90, 70, 90, 70, 0, 0, 0, 0, 0, 0, 30, 2, 5.6L, 20, kLogicTrue, 2, "G", "D"},
      // D07: 5 % of 90 = 4.5 -> 4.
      {"D07", 2, 4, 2.2L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 3.118L, 5, kLogicFalse, 2, "G", "D"},
      {"D08", 2, 2.1L, 0, 130, 110, 130, 110, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, kLogicFalse, 2, "", ""},
      {"D09", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kLogicFalse, 3, "", ""},
      // D10: 5 % of 110 = 5.5 -> 6.
      {"D10", 2, 6, 3.9L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 3.441L, 5, kLogicFalse, 3, "G", "D"},
      {"D11", 2, 6, 3, 100, 90, 100, 90, 0, 0, 0, 0, 0, 0, 30, 0, 3.27L, 5, kLogicFalse, 1, "G", "D"},
      {"D13", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kLogicFalse, 0, "", ""},
      {"D14", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kLogicFalse, 0, "", ""},
      // D15, the merchant: 200 BP, 120 BV after the return; no tax, 25 % of 36 back.
      {"D15", 2, 6, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 5, kLogicFalse, 2, "G", "D"},
      {"D16", 2, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 3.08L, 5, kLogicFalse, 2, "G", "D"},
      // The placeholders of the held D12 and of the unknown X99.
      {"D12", 1, 0, 0, 70, 50, 70, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kLogicFalse, 0, "", ""},
      {"X99", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kLogicFalse, 0, "", ""},
  };
  c_ds_calc_bonus calc(kSession, "7");
  ASSERT_EQ(calc.calc_bonus(""), 0) << calc.Result.lmessage;
  ASSERT_EQ(calc.Distr_List.count(), 17);
  const auto near = [](long double got, long double want) { return std::fabs(static_cast<double>(got - want)) < 1e-9; };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const C_Distr_Buffer* d = calc.Distr_List.get_distr(r.id);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->PD_Level_No, r.step);
    EXPECT_PRED2(near, d->PD_Bonus_Amount, r.pd_amount);
    EXPECT_PRED2(near, d->PD_Bonus_Actual, r.pd_actual);
    EXPECT_PRED2(near, d->Grp_BP, r.grp_bp);
    EXPECT_PRED2(near, d->Grp_BV, r.grp_bv);
    EXPECT_PRED2(near, d->Total_BP, r.total_bp);
    EXPECT_PRED2(near, d->Total_BV, r.total_bv);
    EXPECT_PRED2(near, d->BV_Levels_Separated[0], r.level1);
    EXPECT_PRED2(near, d->BV_Levels_Separated[1], r.level2);
    EXPECT_PRED2(near, d->BV_Levels_Separated[2], r.level3);
    EXPECT_PRED2(near, d->BV_Levels_Separated[3], r.level4);
    EXPECT_PRED2(near, d->Separated_BV, r.level1 + r.level2 + r.level3 + r.level4);
    EXPECT_PRED2(near, d->Dir_Bonus_Amount, r.dir);
    EXPECT_PRED2(near, d->Gold_Bonus_Amount, r.gold);
    EXPECT_EQ(d->Saphire_Bonus_Amount, 0);
    EXPECT_EQ(d->Diamond_Bonus_Amount, 0);
    EXPECT_PRED2(near, d->Fixed_Dir_Bonus_Amount, r.fixed);
    EXPECT_PRED2(near, d->Exp_Percent_Amount, r.expense);
    EXPECT_PRED2(near, d->Tax_Amount, r.tax);
    EXPECT_PRED2(near, d->catalogs_discount, r.catalog);
    EXPECT_EQ(d->PD_IS_Separated, r.separated);
    EXPECT_EQ(d->Sponsor_Separted_Level, r.separated_level);
    EXPECT_EQ(d->Month_Distr_Type, r.month_type);
    EXPECT_EQ(d->Current_Distr_Type, r.current_type);
  }
  const auto buffer = [&](const char* id) { return calc.Distr_List.get_distr(id); };
  EXPECT_EQ(buffer("D15")->Tax_RET_Amount, 9);
  EXPECT_EQ(buffer("D15")->Tax_status, "MERCHANT");
  EXPECT_PRED2(near, buffer("D01")->Dir_Rest_Bonus_Amount, 3.8L);
  EXPECT_EQ(buffer("D01")->Grp_Count, 2);
  EXPECT_EQ(buffer("D01")->Max_Type_Level, 2);
  EXPECT_EQ(buffer("D01")->Year_Distr_Type[6], "G");
  EXPECT_PRED2(near, buffer("D01")->Sons_PD_Bonus, 43.78L);
  // D03's sons: D06 (R, new active) and D07 (C, new active recruit).
  EXPECT_EQ(buffer("D03")->Active_Recruits, 2);
  EXPECT_EQ(buffer("D03")->Total_Recruits, 1);
  EXPECT_EQ(buffer("D03")->Active_Distr, 2);
  EXPECT_EQ(buffer("D03")->Total_Distr, 2);
  EXPECT_EQ(buffer("D01")->Active_Distr, 2) << "D03 and the terminated D05 bought; D04 did not";

  check_against_recursion(calc, "781");
}

// A seeded random network of `count` distributors N0001 ... (a few roots,
// sponsors among the earlier ids, some near and some anywhere, some held,
// some naming an absent sponsor) and a renamed copy R...: ids and absent
// sponsors in reverse order, stored levels shuffled. Both buy alike.
struct Random_Network {
  struct Member {
    std::string id, sponsor;
    int level;
    const char* held;
    long double bp, bv;
  };
  std::vector<Member> members;
  std::map<std::string, std::string> copy_of;  // original id -> the copy's id

  explicit Random_Network(int count, unsigned seed) {
    std::mt19937 random(seed);
    const auto name = [](char letter, int n) {
      char text[16];
      std::snprintf(text, sizeof text, "%c%05d", letter, n);
      return std::string(text);
    };
    std::vector<int> depth(static_cast<std::size_t>(count) + 1, 1);
    for (int k = 1; k <= count; ++k) {
      Member m;
      m.id = name('N', k);
      m.held = random() % 50 == 0 ? "1" : "0";
      if (k <= 4) {
        m.sponsor = "0";
      } else if (random() % 100 == 0) {
        m.sponsor = name('Z', k);
        copy_of[m.sponsor] = name('Y', count + 1 - k);
      } else {
        const int near = k - 1 - static_cast<int>(random() % static_cast<unsigned>(std::min(k - 1, 30)));
        const int any = 1 + static_cast<int>(random() % static_cast<unsigned>(k - 1));
        const int s = random() % 2 == 0 ? near : any;
        m.sponsor = name('N', s);
        depth[static_cast<std::size_t>(k)] = depth[static_cast<std::size_t>(s)] + 1;
      }
      m.level = depth[static_cast<std::size_t>(k)];
      const bool buys = random() % 5 != 0;
      m.bp = buys ? static_cast<long double>(random() % 151) : 0;
      m.bv = m.bp > 20 ? m.bp - static_cast<long double>(random() % 21) : m.bp;
      copy_of[m.id] = name('R', count + 1 - k);
      members.push_back(m);
    }
  }
};

TEST_P(Month_Run_Test, RandomNetworksKeepTheRollUpsProperties) {
  make_month_company("782");
  write_month_plan("782");
  const Random_Network network(1500, 20261212);
  std::mt19937 shuffle(7);
  // One transaction for the whole entry: a commit per row costs a sync.
  ASSERT_EQ(db_->Start_Transaction(), 0);
  for (int copy = 0; copy < 2; ++copy) {
    for (const Random_Network::Member& m : network.members) {
      const std::string id = copy == 0 ? m.id : network.copy_of.at(m.id);
      const std::string sponsor = copy == 0 || m.sponsor == "0" ? m.sponsor : network.copy_of.at(m.sponsor);
      const int level = copy == 0 ? m.level : 1 + static_cast<int>(shuffle() % 9);
      add_month_distr(id, sponsor, level, id, m.held, "2020-01-10", "2024-07-05", "AAAAAA999999");
      if (m.bp == 0) continue;
      O_Flds rec;
      rec.Add_Text_Fld("DISTR_ID", id);
      rec.Add_Text_Fld("PERIOD_NO", "007");
      rec.Add_Text_Fld("FLAG_TYPE", "CA");
      rec.Add_Date_Fld("DOC_DATE", "2024-07-10");
      rec.Add_Num_Fld("TOTAL_BP", m.bp);
      rec.Add_Num_Fld("TOTAL_BV", m.bv);
      rec.Add_Num_Fld("VOU_SIGN", 1);
      rec.Add_Num_Fld("CARD_AMNT", 0);
      rec.Add_Text_Fld("VOID", "0");
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
    }
  }
  ASSERT_EQ(db_->Commit_DB(), 0);

  c_ds_calc_bonus calc(kSession, "7");
  ASSERT_EQ(calc.calc_bonus(""), 0) << calc.Result.lmessage;
  const auto near = [](long double got, long double want) {
    return std::fabs(static_cast<double>(got - want)) <= 1e-9 * std::max(1.0, std::fabs(static_cast<double>(want)));
  };

  // Every root and placeholder holds its whole tree's points; together they
  // hold every point once.
  long double all_bp = 0;
  long double all_bv = 0;
  long double tops_bp = 0;
  long double tops_bv = 0;
  int separated = 0;
  for (int i = 0; i < calc.Distr_List.count(); ++i) {
    const C_Distr_Buffer* d = calc.Distr_List.get_item(i);
    all_bp += d->Personal_BP;
    all_bv += d->Personal_BV;
    if (d->PD_IS_Separated == kLogicTrue) ++separated;
    EXPECT_LE(d->Grp_BP, d->Total_BP) << d->Distr_Id;
    EXPECT_LE(d->Grp_BV, d->Total_BV) << d->Distr_Id;
    EXPECT_PRED2(near, d->BV_Levels_Separated[0] + d->BV_Levels_Separated[1] + d->BV_Levels_Separated[2] +
                           d->BV_Levels_Separated[3],
                 d->Separated_BV)
        << d->Distr_Id;
    // The PD amount and the sons' PD: the step's ratio of the BV, whole
    // units, halves to even (worked in integers: the points are whole).
    if (d->PD_Level_No > 0) {
      const long long n = std::llround(static_cast<double>(d->PD_Bonus_Ratio * (d->Personal_BV + d->Total_BV)));
      long long whole = n / 100;
      if (n % 100 > 50 || (n % 100 == 50 && whole % 2 != 0)) ++whole;
      EXPECT_PRED2(near, d->PD_Bonus_Amount + d->Sons_PD_Bonus, static_cast<long double>(whole)) << d->Distr_Id;
    }
    if (d->Sponsor != nullptr) continue;
    long double tree_bp = 0;
    long double tree_bv = 0;
    std::vector<const C_Distr_Buffer*> pending{d};
    while (!pending.empty()) {
      const C_Distr_Buffer* x = pending.back();
      pending.pop_back();
      tree_bp += x->Personal_BP;
      tree_bv += x->Personal_BV;
      pending.insert(pending.end(), x->Sons.begin(), x->Sons.end());
    }
    EXPECT_PRED2(near, d->Personal_BP + d->Total_BP, tree_bp) << d->Distr_Id;
    EXPECT_PRED2(near, d->Personal_BV + d->Total_BV, tree_bv) << d->Distr_Id;
    tops_bp += d->Personal_BP + d->Total_BP;
    tops_bv += d->Personal_BV + d->Total_BV;
  }
  EXPECT_PRED2(near, tops_bp, all_bp);
  EXPECT_PRED2(near, tops_bv, all_bv);
  EXPECT_GT(separated, 10);

  // The renamed copy, loaded in another order, has the same figures.
  int compared = 0;
  for (const auto& [id, copy_id] : network.copy_of) {
    const C_Distr_Buffer* a = calc.Distr_List.get_distr(id);
    const C_Distr_Buffer* b = calc.Distr_List.get_distr(copy_id);
    if (a == nullptr) {  // a held distributor without sons
      EXPECT_EQ(b, nullptr) << id;
      continue;
    }
    SCOPED_TRACE(id + " / " + copy_id);
    ASSERT_NE(b, nullptr);
    ++compared;
    EXPECT_EQ(a->PD_Level_No, b->PD_Level_No);
    EXPECT_EQ(a->PD_IS_Separated, b->PD_IS_Separated);
    EXPECT_EQ(a->Grp_Count, b->Grp_Count);
    EXPECT_EQ(a->Sons.size(), b->Sons.size());
    EXPECT_EQ(a->Month_Distr_Type, b->Month_Distr_Type);
    EXPECT_EQ(a->Current_Distr_Type, b->Current_Distr_Type);
    EXPECT_EQ(a->Total_Distr, b->Total_Distr);
    EXPECT_EQ(a->Active_Distr, b->Active_Distr);
    const std::pair<long double, long double> figures[] = {
        {a->PD_Bonus_Amount, b->PD_Bonus_Amount},
        {a->PD_Bonus_Actual, b->PD_Bonus_Actual},
        {a->Grp_BP, b->Grp_BP},
        {a->Grp_BV, b->Grp_BV},
        {a->Total_BP, b->Total_BP},
        {a->Total_BV, b->Total_BV},
        {a->BV_Levels_Separated[0], b->BV_Levels_Separated[0]},
        {a->BV_Levels_Separated[1], b->BV_Levels_Separated[1]},
        {a->BV_Levels_Separated[2], b->BV_Levels_Separated[2]},
        {a->BV_Levels_Separated[3], b->BV_Levels_Separated[3]},
        {a->Sons_PD_Bonus, b->Sons_PD_Bonus},
        {a->Dir_Bonus_Amount, b->Dir_Bonus_Amount},
        {a->Gold_Bonus_Amount, b->Gold_Bonus_Amount},
        {a->Dir_Rest_Bonus_Amount, b->Dir_Rest_Bonus_Amount},
        {a->Fixed_Dir_Bonus_Amount, b->Fixed_Dir_Bonus_Amount},
        {a->Exp_Percent_Amount, b->Exp_Percent_Amount},
        {a->Tax_Amount, b->Tax_Amount},
        {a->catalogs_discount, b->catalogs_discount},
    };
    for (const auto& [x, y] : figures) EXPECT_PRED2(near, x, y);
  }
  EXPECT_GT(compared, 1400);

  check_against_recursion(calc, "782");
}

}  // namespace
}  // namespace vdo
