// Who deserves the month's bonus and how the activation amounts are spread,
// in memory: a calculator with a ladder of its own and buffers linked by
// hand; no database is read.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/err_log.h"
#include "distribution/network/bonus_ladders.h"
#include "distribution/network/month_bonus.h"

namespace vdo {
namespace {

struct Step {
  long double ratio;
  // min_new and min_new_bp work as a pair: how many recruits of the month are needed, and the
  // personal BP each of them must reach.
  int min_personal, min_new, min_new_bp;
};

std::unique_ptr<C_DS_PD_Bonuses> ladder_of(const std::vector<Step>& steps) {
  auto ladder = std::make_unique<C_DS_PD_Bonuses>("");
  for (const Step& s : steps) {
    auto step = std::make_unique<C_DS_PD_Bonus>();
    step->Bonus_Ratio = s.ratio;
    step->MIN_PERSONAL_BP = s.min_personal;
    step->MIN_NEW_DISTR = s.min_new;
    step->MIN_NEW_DISTR_BP = s.min_new_bp;
    // Count is read before the step is added, so levels run from 1 in the order given.
    step->Level_No = ladder->Count() + 1;
    ladder->List.add(std::move(step));
  }
  return ladder;
}

class Err_Lines : public O_Err_Log_Writer {
 public:
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    // Lines are stored one by one without their entry's limits, so entries.front() is the first
    // line of the first entry logged.
    for (const std::string& line : lines) entries.push_back(line);
    return 0;
  }
  std::vector<std::string> entries;
};

// A calculator for July 2024 with a chain of buffers: the first is the
// distributor, each next one the sponsor of the one before.
struct Chain {
  explicit Chain(const std::vector<long double>& ratios) : calc("T79_DESERVE", "7") {
    // calc_bonus is not called in these tests, so the month's limits are set by hand; the recruit
    // cases compare join dates with them.
    calc.From_Date = "2024-07-01";
    calc.To_Date = "2024-07-31";
    C_Distr_Buffer* below = nullptr;
    for (std::size_t i = 0; i < ratios.size(); ++i) {
      auto b = std::make_unique<C_Distr_Buffer>();
      b->Distr_Id = "C" + std::to_string(i);
      b->PD_Bonus_Ratio = ratios[i];
      // The plain pointer is kept because ownership moves to the list on the next line, while the
      // links still have to be set. Ratios {6, 18, 21} give C0 under C1 under C2, linked in both
      // directions.
      C_Distr_Buffer* raw = b.get();
      calc.Distr_List.add(std::move(b));
      if (below != nullptr) {
        below->Sponsor = raw;
        raw->Sons.push_back(below);
      }
      below = raw;
    }
  }
  C_Distr_Buffer& at(int i) { return *calc.Distr_List.get_item(i); }
  c_ds_calc_bonus calc;
};

TEST(Month_Deserve, ByPersonalPointsOrNewRecruits) {
  auto ladder = ladder_of({{0, 0, 0, 0}, {5, 100, 0, 0}, {8, 100, 2, 50}});
  // The note is held in code page 1256, so the expected text is converted from this file's UTF-8
  // before the comparison.
  const std::string note = Utf8_To_Cp1256("شخصية -  مطلوب عمل نقاط  = ");
  struct Case {
    const char* name;
    long double ratio, personal;
    std::vector<std::pair<const char*, long double>> sons;  // join date, personal BP
    T_Logic deserved;
    std::string note;
  };
  // A missed personal minimum is noted as twice the shortfall: 70 of 100 gives 2 x 30 = 60, and 10
  // of 100 gives 180. Recruits are a second way in: at ratio 8, two sons with at least 50 BP
  // suffice even with no personal points. Join dates count from the first to the last day of the
  // month, so 2024-06-30 fails, as does a son with 49.5 BP.
  const Case cases[] = {
      {"no step of ratio 12: not deserved, no note", 12, 500, {}, kLogicFalse, ""},
      {"ratio 0, no minimum", 0, 0, {}, kLogicTrue, ""},
      {"minimum 100 reached exactly", 5, 100, {}, kLogicTrue, ""},
      {"70 of 100: twice the shortfall", 5, 70, {}, kLogicFalse, note + "60"},
      {"no recruits asked: sons do not help", 5, 70, {{"2024-07-02", 500}, {"2024-07-03", 500}}, kLogicFalse,
       note + "60"},
      {"two recruits of the month with 50 BP", 8, 0, {{"2024-07-01", 50}, {"2024-07-31", 60}}, kLogicTrue, ""},
      {"one recruit too weak", 8, 10, {{"2024-07-01", 50}, {"2024-07-15", 49.5L}}, kLogicFalse, note + "180"},
      {"one recruit joined in June", 8, 0, {{"2024-06-30", 90}, {"2024-07-15", 90}}, kLogicFalse, note + "200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chain chain({c.ratio});
    chain.calc.Ladder = ladder.get();
    C_Distr_Buffer& d = chain.at(0);
    d.Personal_BP = c.personal;
    // The sons are owned here and only linked into d.Sons. They are not in Distr_List, so the run
    // over the list judges the distributor alone.
    std::vector<std::unique_ptr<C_Distr_Buffer>> sons;
    for (const auto& [join, bp] : c.sons) {
      sons.push_back(std::make_unique<C_Distr_Buffer>());
      sons.back()->Join_Date = join;
      sons.back()->Personal_BP = bp;
      d.Sons.push_back(sons.back().get());
    }
    EXPECT_EQ(chain.calc.set_all_distr_deserve_bonus(), 0);
    EXPECT_EQ(d.deserve_bouns, c.deserved);
    EXPECT_EQ(d.deserve_bouns_note, c.note);
  }
}

TEST(Month_Deserve, ActivationPartsGoToTheFirstUplinesAtEachRatio) {
  // One part borne: bearer index and amount, -1 for none.
  struct Part {
    int bearer;
    long double amount;
  };
  struct Case {
    const char* name;
    std::vector<long double> ratios;  // the distributor, then its uplines
    long double amount;
    Part p15, p18, p21;
    std::vector<long double> borne;  // activation_deduction of each buffer
  };
  // Two parts are rounded to 33.33 and the third takes the rest, 33.34, so 100 is kept whole. In
  // these cases each part goes to the first buffer, the distributor included, whose ratio is at
  // least 15, 18 or 21. With {6, 18, 21} nobody has 15, so C1 bears two parts, 66.66, and C2
  // 33.34.
  const Case cases[] = {
      {"ratio 15: own 15, first 18 above, first 21 above", {15, 12, 18, 18, 21}, 100, {0, 33.33L}, {2, 33.33L},
       {4, 33.34L}, {33.33L, 0, 33.33L, 0, 33.34L}},
      {"ratio 21: all borne, three parts recorded", {21, 21}, 100, {0, 33.33L}, {0, 33.33L}, {0, 33.34L}, {100, 0}},
      {"ratio 18: own 15 and 18", {18, 21}, 100, {0, 33.33L}, {0, 33.33L}, {1, 33.34L}, {66.66L, 33.34L}},
      {"ratio 6, no 15 above: the 18 upline bears two parts", {6, 18, 21}, 100, {1, 33.33L}, {1, 33.33L},
       {2, 33.34L}, {0, 66.66L, 33.34L}},
      {"ratio 6, only a 21 above: it bears all", {6, 5, 21}, 100, {2, 33.33L}, {2, 33.33L}, {2, 33.34L},
       {0, 0, 100}},
      {"no bearer: nothing recorded", {6, 8, 5}, 100, {-1, 0}, {-1, 0}, {-1, 0}, {0, 0, 0}},
      {"an amount that divides badly", {15, 18, 21}, 10, {0, 3.33L}, {1, 3.33L}, {2, 3.34L}, {3.33L, 3.33L, 3.34L}},
      {"no activation", {6, 18, 21}, 0, {-1, 0}, {-1, 0}, {-1, 0}, {0, 0, 0}},
  };
  // Amounts such as 33.33 have no exact binary form and are summed here, so they are compared with
  // a tolerance.
  const auto near = [](long double a, long double b) { return std::fabs(static_cast<double>(a - b)) < 1e-9; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chain chain(c.ratios);
    // Only the distributor has an amount; its uplines have none to spread, so every deduction
    // found in the chain comes from this one.
    chain.at(0).inv_activation_amount = c.amount;
    EXPECT_EQ(chain.calc.calc_distrs_activation_deduction(), 0);
    const C_Distr_Buffer& d = chain.at(0);
    const auto check = [&](const Part& want, const C_Distr_Buffer* bearer, long double amount) {
      EXPECT_EQ(bearer, want.bearer < 0 ? nullptr : &chain.at(want.bearer));
      EXPECT_PRED2(near, amount, want.amount);
    };
    check(c.p15, d.distr_activation_deduction_15, d.activation_deduction_15);
    check(c.p18, d.distr_activation_deduction_18, d.activation_deduction_18);
    check(c.p21, d.distr_activation_deduction_21, d.activation_deduction_21);
    long double total = 0;
    for (std::size_t i = 0; i < c.borne.size(); ++i) {
      EXPECT_PRED2(near, chain.at(static_cast<int>(i)).activation_deduction, c.borne[i]) << i;
      total += chain.at(static_cast<int>(i)).activation_deduction;
    }
    // Whatever is borne adds up to the amount, or nothing is.
    if (c.p21.bearer >= 0) {
      EXPECT_PRED2(near, total, c.amount);
    }
  }
}

TEST(Month_Deserve, ASponsorLoopEndsTheSearchWithALogEntry) {
  Err_Lines log;
  O_Err_Log_Writer* previous = Register_Err_Log_Writer(&log);
  Chain chain({6, 5, 5});
  // C2's sponsor is C1 again: a loop above C0.
  chain.at(2).Sponsor = &chain.at(1);
  chain.at(0).inv_activation_amount = 30;
  chain.calc.Calc_Distr_activation_deduction(chain.at(0));
  // The earlier writer is put back before the checks, since the local log ends with this test and
  // must not stay registered.
  Register_Err_Log_Writer(previous);
  EXPECT_EQ(chain.at(0).distr_activation_deduction_15, nullptr);
  EXPECT_EQ(chain.at(0).activation_deduction, 0);
  ASSERT_FALSE(log.entries.empty());
  EXPECT_EQ(log.entries.front().rfind("recursion circuler error  - distr list  ", 0), 0u) << log.entries.front();
}

TEST(Month_Deserve, TheNetStartsFromThePDAmount) {
  C_Distr_Buffer d;
  d.PD_Bonus_Amount = 100;
  d.PD_Bonus_Actual = 60;  // not the base: kept as the plan has it
  d.Fixed_Dir_Bonus_Amount = 30;
  d.Dir_Bonus_Amount = 10;
  d.Gold_Bonus_Amount = 5;
  d.Saphire_Bonus_Amount = 2;
  d.Diamond_Bonus_Amount = 1;
  d.Exp_Percent_Amount = 8;
  d.activation_deduction = 3;
  d.distr_deduction = 4;
  d.catalogs_discount = 5;
  d.Tax_Amount = 6.5L;
  EXPECT_EQ(c_ds_calc_bonus::Distr_Bonus_Amount(d), 110);
  // The net is 18.5 below the 110 of the line above, which equals the two deductions, the catalogs
  // discount and the tax: 3 + 4 + 5 + 6.5.
  EXPECT_EQ(c_ds_calc_bonus::Distr_Net_Bonus(d), 91.5L);
}

}  // namespace
}  // namespace vdo
