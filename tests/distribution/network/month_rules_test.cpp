// The monthly run's rules for one distributor and its roll-up, in memory:
// the PD bonus with its rounding and qualification, the unit and group
// tests, the title bonuses (under-range switch, the director rest handed up
// once, a negative diamond bonus, the month history), the expense, the tax
// steps and the merchant's return, the roll-up of a separated and of a
// grouped son, and the separated level written down the tree.
#include "distribution/network/month_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "distribution/network/bonus_ladders.h"

namespace vdo {
namespace {

// Stands in for "no upper bound" on a ladder's last step: it lies far above the BP totals in these
// tests, so the last step takes everything from its lower bound up.
constexpr long double kNo_Top = 1e12L;

// One row of a test ladder. The two percents come last and default to 0, so a row written with
// four values carries no expense and no level tax.
struct Step {
  long double from, to, ratio;
  const char* qual;
  long double exp_percent = 0;
  long double tax_percent = 0;
};

// Builds a ladder whose levels are numbered from 1 in list order, so the steps must be given from
// the lowest BP range to the highest. Level 0 stays free to mean "no step reached". The caller
// owns the result and must keep it alive while a rules object points to it.
std::unique_ptr<C_DS_PD_Bonuses> ladder_of(const std::vector<Step>& steps) {
  auto ladder = std::make_unique<C_DS_PD_Bonuses>("");
  for (const Step& s : steps) {
    auto step = std::make_unique<C_DS_PD_Bonus>();
    step->From_BP = s.from;
    step->To_BP = s.to;
    step->Bonus_Ratio = s.ratio;
    step->Qual_Grp_Id = s.qual;
    step->EXP_PERCENT = s.exp_percent;
    step->level_tax_percent = s.tax_percent;
    // Count() is read before the step is added, so the first step gets 0 + 1 = 1 and the third
    // gets 3.
    step->Level_No = ladder->Count() + 1;
    ladder->List.add(std::move(step));
  }
  // Only the top step separates a distributor: with three steps the separated level is 3. An empty
  // ladder gives 0, which even a distributor on level 0 reaches; the roll-up test relies on that.
  ladder->F_Separated_Level = ladder->Count();
  return ladder;
}

// The three-step ladder of the examples: 0-499 at 0 %, 500-1999 at 6 %,
// 2000 and up at 9 %.
std::unique_ptr<C_DS_PD_Bonuses> three_steps(const char* qual = "") {
  return ladder_of({{0, 499, 0, qual}, {500, 1999, 6, qual}, {2000, kNo_Top, 9, qual}});
}

// A unit of personal BP (category 0) in 100 to 999,999 earning the full
// ratio at 200, as in the examples; groups and types come per test.
T_Plan_Qual_Unit personal_unit(const char* id, long double amount = 200, int grp_count = 0, long double min = 100,
                               int cat = 0) {
  // The arguments are reordered here: the helper takes amount, group count, minimum, category,
  // while the unit holds id, category, amount, minimum, maximum, group count. A swapped pair of
  // numbers would still compile.
  return T_Plan_Qual_Unit{id, cat, amount, min, 999999, grp_count};
}

// The step is chosen by personal plus total BP, and its ratio is applied to the matching BV sum.
// The sons' PD is taken off, and the qualification group's ratio then turns the amount into the
// actual bonus. First case: 300 + 1800 = 2100 reaches step 3, 9 % is 189, less 60 leaves 129.
TEST(Month_Rules, PD_Bonus) {
  struct Case {
    const char* name;
    const char* qual;
    long double personal_bp, personal_bv, total_bp, total_bv, sons_pd;
    int level;
    long double ratio, amount, actual;
  };
  // Rounding applies to the amount, not to the actual bonus: 129 at a group ratio of 0.5 stays
  // 64.5. A negative result is kept, as 6 % of 600 is 36 and less 50 gives -14. With no step
  // reached the amount is 0 and not minus the sons' 5. A failed group leaves the amount at 36 and
  // only the actual bonus becomes 0.
  const Case cases[] = {
      {"9 % of 2100 less the sons' 60", "", 300, 300, 1800, 1800, 60, 3, 9, 129, 129},
      {"a group ratio of 0.5", "Q", 300, 300, 1800, 1800, 60, 3, 9, 129, 64.5},
      {"61.5 rounds to 62", "", 1025, 1025, 0, 0, 0, 2, 6, 62, 62},
      {"64.5 rounds to 64", "", 1075, 1075, 0, 0, 0, 2, 6, 64, 64},
      {"the sons' PD above the own: negative", "", 100, 100, 500, 500, 50, 2, 6, -14, -14},
      {"below the first step: nothing", "", -10, -10, 0, 0, 5, 0, 0, 0, 0},
      {"failing qualification pays nothing", "F", 600, 600, 0, 0, 0, 2, 6, 36, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ladder = three_steps(c.qual);
    O_Month_Rules rules;
    // The rules hold a plain pointer, so the ladder is declared before them and outlives them in
    // each pass.
    rules.Ladder = ladder.get();
    // Q: personal BP 300 of 600; F: a unit that 600 BP does not reach.
    rules.Set_Plan(T_Month_Plan{{personal_unit("UQ", 600), personal_unit("UF", 5000, 0, 1000)},
                                {{"Q", 0, {"UQ"}}, {"F", 0, {"UF"}}},
                                {}});
    C_Distr_Buffer d;
    d.Personal_BP = c.personal_bp;
    d.Personal_BV = c.personal_bv;
    d.Total_BP = c.total_bp;
    d.Total_BV = c.total_bv;
    d.Sons_PD_Bonus = c.sons_pd;
    // Starts between the ratios 6 and 9, so the cases show both outcomes: 9 replaces the stored
    // maximum, while 6 or 0 must not lower it.
    d.Max_Bonus_Ratio = 7;
    rules.DS_Calc_PD_Bonus(d);
    EXPECT_EQ(d.PD_Level_No, c.level);
    EXPECT_EQ(d.PD_Bonus_Ratio, c.ratio);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.PD_Bonus_Amount), static_cast<double>(c.amount));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.PD_Bonus_Actual), static_cast<double>(c.actual));
    EXPECT_EQ(d.Max_Bonus_Ratio, c.ratio > 7 ? c.ratio : 7);
  }
}

TEST(Month_Rules, RoundWholeHalfEven) {
  const std::pair<long double, long double> cases[] = {
      {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}, {2.4999L, 2}, {2.51L, 3},
      {0.06L * 1025, 62}, {0.1L * 645, 64}, {0.1L * 655, 66}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(Round_Whole_Half_Even(value), rounded) << value;
}

// The ratio is the measure divided by the unit's amount, capped at 1: 150 of 200 gives 0.75 and
// 250 gives 1. The return code, not the ratio, tells whether the unit passed, since a pass can
// also carry a ratio of 0.
TEST(Month_Rules, QualificationUnit) {
  struct Case {
    const char* name;
    const char* unit;
    long double personal_bp;
    int unit_grp_count, grp_count;
    bool allow_under;
    int rc;
    long double ratio;
  };
  // Below the minimum of 100 a unit passes only if it asks for separated sons, enough are held and
  // under-range is allowed; the ratio is then 0, not 50 / 200. Inside the range the separated sons
  // are still required. Going over the maximum is no failure.
  const Case cases[] = {
      {"inside, below the amount", "U", 150, 0, 0, true, 0, 0.75},
      {"inside, above the amount", "U", 250, 0, 0, true, 0, 1},
      {"below, no separated sons asked", "U", 50, 0, 0, true, kDS_Under_Qualification, 0},
      {"below, two separated sons asked and held", "U", 50, 2, 2, true, 0, 0},
      {"below, under-range forbidden", "U", 50, 2, 2, false, kDS_Under_Qualification, 0},
      {"inside, too few separated sons", "U", 150, 2, 1, true, kDS_Under_Qualification, 0},
      {"above the range", "U", 2000000, 0, 0, false, 0, 1},
      {"an unknown unit passes at 0", "NONE", 150, 0, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Month_Rules rules;
    rules.Set_Plan(T_Month_Plan{{personal_unit("U", 200, c.unit_grp_count)}, {}, {}});
    rules.f_allow_under_range = c.allow_under;
    C_Distr_Buffer d;
    d.Personal_BP = c.personal_bp;
    d.Grp_Count = c.grp_count;
    // Starts at a value no rule yields, so an expected 0 proves that the method wrote the ratio,
    // on failure as well.
    long double ratio = -1;
    EXPECT_EQ(rules.DS_Check_Qual_Unit(d, c.unit, ratio), c.rc);
    EXPECT_DOUBLE_EQ(static_cast<double>(ratio), static_cast<double>(c.ratio));
  }

  // What each category measures, against a range of 0 to 100 earning the
  // full ratio at 100.
  C_Distr_Buffer d;
  // Each field has its own value so that a category reading the wrong one shows up. Category 2
  // adds personal and group BP, 10 + 20 = 30. Categories 4 and 5 are percentages: 3 of 4 recruits
  // is 75 and 1 of 5 distributors is 20. An unknown category measures 0, which passes here because
  // the range starts at 0.
  d.Personal_BP = 10;
  d.Grp_BP = 20;
  d.Active_Recruits = 3;
  d.Total_Recruits = 4;
  d.Active_Distr = 1;
  d.Total_Distr = 5;
  const std::pair<int, long double> measures[] = {{0, 0.1L}, {1, 0.2L}, {2, 0.3L}, {3, 0.03L},
                                                  {4, 0.75L}, {5, 0.2L}, {9, 0}};
  for (const auto& [cat, ratio] : measures) {
    O_Month_Rules rules;
    rules.Set_Plan(T_Month_Plan{{T_Plan_Qual_Unit{"C", cat, 100, 0, 100, 0}}, {}, {}});
    long double r = -1;
    EXPECT_EQ(rules.DS_Check_Qual_Unit(d, "C", r), 0) << cat;
    EXPECT_NEAR(static_cast<double>(r), static_cast<double>(ratio), 1e-12) << cat;
  }
  // Category 4 divides by this count. Active_Recruits is still 3, so the expected 0 comes from the
  // handling of the zero divisor.
  d.Total_Recruits = 0;
  O_Month_Rules rules;
  rules.Set_Plan(T_Month_Plan{{T_Plan_Qual_Unit{"C", 4, 100, 0, 100, 0}}, {}, {}});
  long double r = -1;
  EXPECT_EQ(rules.DS_Check_Qual_Unit(d, "C", r), 0);
  EXPECT_EQ(r, 0) << "no recruits measure 0";
}

// Kind 1 is an "or" over the units in list order, other kinds are an "and". Order matters for kind
// 1: P50 comes before P75, so the result is 0.5 although 0.75 was available.
TEST(Month_Rules, QualificationGroup) {
  // Personal BP 150: P50 passes at 0.5 (amount 300), P75 at 0.75, FAIL fails.
  const T_Month_Plan base{{personal_unit("P50", 300), personal_unit("P75", 200), personal_unit("FAIL", 200, 0, 1000)},
                          {},
                          {}};
  struct Case {
    const char* name;
    int kind;
    std::vector<std::string> units;
    int rc;
    long double ratio;
  };
  // A failed group may still leave a ratio behind: P75 sets 0.75 before FAIL ends the check.
  // Callers must look at the return code before using the ratio.
  const Case cases[] = {
      {"kind 1 stops at its first passing unit", 1, {"FAIL", "P50", "P75"}, 0, 0.5},
      {"kind 1 with no passing unit fails", 1, {"FAIL", "FAIL"}, kDS_Under_Qualification, 0},
      {"another kind needs every unit, the highest ratio", 0, {"P50", "P75"}, 0, 0.75},
      {"another kind fails on one failing unit", 2, {"P75", "FAIL", "P50"}, kDS_Under_Qualification, 0.75},
      {"a group without units passes at 1", 0, {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T_Month_Plan plan = base;
    plan.groups.push_back(T_Plan_Qual_Grp{"G", c.kind, c.units});
    O_Month_Rules rules;
    rules.Set_Plan(plan);
    C_Distr_Buffer d;
    d.Personal_BP = 150;
    long double ratio = -1;
    EXPECT_EQ(rules.DS_Check_Qual_Grp(d, "G", ratio), c.rc);
    EXPECT_DOUBLE_EQ(static_cast<double>(ratio), static_cast<double>(c.ratio));
  }
  O_Month_Rules rules;
  rules.Set_Plan(base);
  C_Distr_Buffer d;
  long double ratio = -1;
  // An unknown group passes at the full ratio, unlike an unknown unit, which passes at 0. Tests
  // with an empty group id depend on this to pass without any units.
  EXPECT_EQ(rules.DS_Check_Qual_Grp(d, "UNKNOWN", ratio), 0);
  EXPECT_EQ(ratio, 1);
}

// A type for the title-bonus tests.
T_Plan_Distr_Type type_of(const char* id, int level, const char* group, long double dir, long double gold = 0,
                          long double saphire = 0, long double diamond = 0) {
  // Ratios left out are 0, so a type pays only the bonuses it names. Its month rows and fixed
  // bonus stay as the type's defaults until a test sets them.
  T_Plan_Distr_Type t;
  t.id = id;
  t.level = level;
  t.qual_grp_id = group;
  t.dir_ratio = dir;
  t.gold_ratio = gold;
  t.saphire_ratio = saphire;
  t.diamond_ratio = diamond;
  return t;
}

// Types are tested in list order, their bonuses add up, and the last one to pass becomes the
// month's type. Only the director bonus is split by the group's ratio: 5 % of 10000 plus the rest
// of 100 is 600, of which 0.8 is paid (480) and 120 goes to the sponsor.
TEST(Month_Rules, TitleBonuses) {
  // G80 passes at 0.8 on 800 personal BP; GLOW passes below its range only
  // while under-range is allowed (two separated sons held).
  const std::vector<T_Plan_Qual_Unit> units = {personal_unit("U80", 1000, 0, 0), personal_unit("ULOW", 200, 2, 1000)};
  const std::vector<T_Plan_Qual_Grp> groups = {{"G80", 0, {"U80"}}, {"GLOW", 0, {"ULOW"}}};
  struct Case {
    const char* name;
    std::vector<T_Plan_Distr_Type> types;
    long double dir, gold, saphire, diamond, sponsor_rest;
    const char* month_type;
    long double dir_ratio;
  };
  // In the second case E adds 2 % of 10000 = 200, split 160 and 40, without the 100 again. NEXT
  // passes at ratio 0 yet earns its full 3 % of 3000 = 90. The diamond bonus is also unscaled: 1 %
  // of 5000 is 50, less the down-line's 80. In the last case X fails, so D stays the month's type
  // although Dir_ratio falls to 0.
  const Case cases[] = {
      {"director: 500 + the sons' rest 100, 0.8 paid, 120 up", {type_of("D", 1, "G80", 5)}, 480, 0, 0, 0, 120, "D",
       0.8L},
      {"two director types: the rest added and handed up once",
       {type_of("D", 1, "G80", 5), type_of("E", 2, "G80", 2)}, 480 + 160, 0, 0, 0, 120 + 40, "E", 0.8L},
      {"a gold type tests with under-range forbidden, the next allowed",
       {type_of("GOLD", 1, "GLOW", 0, 2), type_of("NEXT", 2, "GLOW", 0, 0, 3)}, 0, 0, 90, 0, 0, "NEXT", 0},
      {"diamond below the down-line's: negative", {type_of("DIA", 1, "G80", 0, 0, 0, 1)}, 0, 0, 0, 50 - 80, 0,
       "DIA", 0.8L},
      {"a failing last type leaves its ratio at 0", {type_of("D", 1, "G80", 5), type_of("X", 2, "GLOW", 1, 1)}, 480, 0,
       0, 0, 120, "D", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Month_Rules rules;
    rules.From_Date = "2024-07-01";
    rules.Set_Plan(T_Month_Plan{units, groups, c.types});
    C_Distr_Buffer sponsor;
    C_Distr_Buffer d;
    // The unpaid part of the director bonus is added to this buffer, so it needs a sponsor to be
    // seen.
    d.Sponsor = &sponsor;
    d.Personal_BP = 800;
    d.Grp_Count = 2;
    d.Dir_Rest_Bonus_Amount = 100;
    d.BV_Levels_Separated = {10000, 4000, 3000, 5000};
    d.Diamond_Sons_Bonus_Amount = 80;
    rules.DS_Calc_Director_Bonus(d);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.Dir_Bonus_Amount), static_cast<double>(c.dir));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.Gold_Bonus_Amount), static_cast<double>(c.gold));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.Saphire_Bonus_Amount), static_cast<double>(c.saphire));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.Diamond_Bonus_Amount), static_cast<double>(c.diamond));
    EXPECT_DOUBLE_EQ(static_cast<double>(sponsor.Dir_Rest_Bonus_Amount), static_cast<double>(c.sponsor_rest));
    EXPECT_EQ(d.Month_Distr_Type, c.month_type);
    // Months are stored from index 0, so July, taken from From_Date, is index 6.
    EXPECT_EQ(d.Year_Distr_Type[6], c.month_type);
    EXPECT_EQ(d.Current_Month, 7);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.Dir_ratio), static_cast<double>(c.dir_ratio));
    // The switch is turned off while a type with a gold ratio is tested. It must be back on
    // afterwards, even when such a type comes last and fails, or later distributors would be
    // judged by the stricter rule.
    EXPECT_TRUE(rules.f_allow_under_range);
  }
}

// The month being calculated counts in its own window, because its type is stored before the
// history is read. In the first case July's B joins those of April and June to make three. A lower
// type does not count towards B.
TEST(Month_Rules, MonthHistory) {
  // A (level 1), B (level 2); B needs 3 of the last 4 months at B or above.
  struct Case {
    const char* name;
    const char* from_date;
    std::vector<std::pair<int, const char*>> history;  // month, type
    int for_monthes, from_monthes;
    bool matches;
  };
  // From February the window runs February, January, December, November, giving three B's. The
  // long-window cases leave July out of the history: eleven stored months plus the current one
  // make twelve. A window of 15 must not go round and count a month twice, so 12 is met and 13 is
  // not.
  const Case cases[] = {
      {"3 of the last 4", "2024-07-01", {{4, "B"}, {5, "A"}, {6, "B"}}, 3, 4, true},
      {"2 of the last 4", "2024-07-01", {{4, "A"}, {5, "A"}, {6, "B"}}, 3, 4, false},
      {"an unknown type counts level 0", "2024-07-01", {{4, "Z"}, {5, "Z"}, {6, "B"}}, 3, 4, false},
      {"back over the year's start", "2024-02-01", {{1, "B"}, {12, "B"}, {11, "A"}}, 3, 4, true},
      {"a window of 15 counts the twelve held", "2024-07-01",
       {{1, "B"}, {2, "B"}, {3, "B"}, {4, "B"}, {5, "B"}, {6, "B"}, {8, "B"}, {9, "B"}, {10, "B"}, {11, "B"}, {12, "B"}},
       12, 15, true},
      {"a window of 15 never counts 13", "2024-07-01",
       {{1, "B"}, {2, "B"}, {3, "B"}, {4, "B"}, {5, "B"}, {6, "B"}, {8, "B"}, {9, "B"}, {10, "B"}, {11, "B"}, {12, "B"}},
       13, 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T_Plan_Distr_Type b = type_of("B", 2, "", 0);
    b.fixed_bonus = 250;
    // 99 matches cannot fit in a window of one month, so the outcome rests on the second row and
    // shows that one failed row does not end the search.
    b.months = {{99, 1}, {c.for_monthes, c.from_monthes}};  // the first row never matches
    O_Month_Rules rules;
    rules.From_Date = c.from_date;
    rules.Set_Plan(T_Month_Plan{{}, {}, {type_of("A", 1, "", 0), b}});
    C_Distr_Buffer d;
    d.Year_Distr_Type.fill(" ");
    for (const auto& [month, type] : c.history) d.Year_Distr_Type[static_cast<std::size_t>(month - 1)] = type;
    d.Max_Type_Level = 1;
    rules.DS_Calc_Director_Bonus(d);
    EXPECT_EQ(d.Month_Distr_Type, "B");
    // Qualifying for the month alone gives neither the current type, nor a higher maximum level,
    // nor the fixed bonus; these three need a matching history row.
    EXPECT_EQ(d.Current_Distr_Type, c.matches ? "B" : "");
    EXPECT_EQ(d.Max_Type_Level, c.matches ? 2 : 1);
    EXPECT_EQ(d.Fixed_Dir_Bonus_Amount, c.matches ? 250 : 0);
  }
}

// The first case in full: 2000 less 10 % is 1800, less 12000 / 12 = 1000 is 800, less 6000 / 12 =
// 500 is 300. 20 % of that is 60, and the step's 2 % of 2000 adds 40, making 100.
TEST(Month_Rules, ExpenseAndTax) {
  struct Case {
    const char* name;
    long double pd_actual, exp_percent, level_tax;
    const char* tax_status;
    bool tax_return;
    long double gen_free;
    long double expense, tax, tax_return_amount;
  };
  // The steps: a = 2000 - expense; 10 % of income free; the general and
  // family allowances of a year (12,000 and 6,000) taken a twelfth each;
  // 20 % on the rest, plus the step's own percent on a.
  const Case cases[] = {
      {"every step", 2000, 0, 2, "", false, 12000, 0, 300 * 0.2L + 40, 0},
      {"the general allowance takes all", 2000, 0, 2, "", false, 24000, 0, 40, 0},
      {"expense 62.5 rounds to 62 before the tax", 125, 50, 0, "", false, 0, 62, 0, 0},
      {"expense 67.5 rounds to 68", 135, 50, 0, "EXEMPT", false, 0, 68, 0, 0},
      {"a merchant with 1,000 gets 10 back and no tax", 1000, 0, 2, "MERCHANT", true, 12000, 0, 0, 10},
      {"a merchant without the return switch gets neither", 1000, 0, 2, "MERCHANT", false, 12000, 0, 0, 0},
      {"nothing to tax sets nothing", -100, 0, 2, "", true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Month_Rules rules;
    rules.Tax = T_Month_Tax_Params{10, c.gen_free, 6000, 20, 1, c.tax_return, 2};
    C_Distr_Buffer d;
    d.PD_Bonus_Actual = c.pd_actual;
    d.Exp_Percent = c.exp_percent;
    d.level_tax_Percent = c.level_tax;
    d.Tax_status = c.tax_status;
    // No plan is set, so no title bonus is added and the PD bonus alone is the income.
    rules.DS_Calc_Director_Bonus(d);
    rules.DS_Calc_Tax(d);
    EXPECT_EQ(d.Exp_Percent_Amount, c.expense);
    EXPECT_NEAR(static_cast<double>(d.Tax_Amount), static_cast<double>(c.tax), 1e-9);
    EXPECT_EQ(d.Tax_RET_Amount, c.tax_return_amount);
  }
}

// Both sons roll into the same sponsor, so the second block's expected values include the first's.
// They differ in level, activity and year status only, which puts any other difference in what
// they add down to the separation rule.
TEST(Month_Rules, RollUpIntoTheSponsor) {
  const auto ladder = three_steps();
  O_Month_Rules rules;
  rules.Ladder = ladder.get();
  rules.Calc_Period_No = "007";
  C_Distr_Buffer sponsor;
  sponsor.Grp_BP = 1;
  // Own bonuses and those from below have different sizes, so a sum shows which went up: PD adds 7
  // + 3 and gold 2 + 20 for each son, while the director bonus adds only the son's own 5.
  const auto son = [&](int level, T_Logic active, const char* year_status) {
    C_Distr_Buffer d;
    d.Sponsor = &sponsor;
    d.PD_Level_No = level;
    d.Personal_BP = 100;
    d.Personal_BV = 80;
    d.Grp_BP = 500;
    d.Grp_BV = 400;
    d.Total_BP = 900;
    d.Total_BV = 700;
    d.Separated_BV = 1000;
    d.BV_Levels_Separated = {10, 20, 30, 40};
    d.PD_Bonus_Actual = 7;
    d.Sons_PD_Bonus = 3;
    d.Dir_Bonus_Amount = 5;
    d.Dir_Sons_Bonus_Amount = 50;
    d.Gold_Bonus_Amount = 2;
    d.Gold_Sons_Bonus_Amount = 20;
    d.Is_Active_This_Month = active;
    d.Year_Status = year_status;
    return d;
  };
  // The top step: only its personal points to the group, counted once, its
  // group BV to level 1.
  C_Distr_Buffer top = son(3, kLogicTrue, "999999C99999");
  rules.DS_Set_Sponsor_Data(top);
  EXPECT_EQ(top.PD_IS_Separated, kLogicTrue);
  EXPECT_EQ(sponsor.Grp_BP, 1 + 100);
  EXPECT_EQ(sponsor.Grp_BV, 80);
  EXPECT_EQ(sponsor.Grp_Count, 1);
  // The son's separated levels move down one place: 10 and 20 go to the second and third, and the
  // last place collects 30 + 40 = 70. The first place gets the newly separated group, 400 + 80 =
  // 480.
  EXPECT_EQ(sponsor.BV_Levels_Separated, (std::array<long double, 4>{480, 10, 20, 70}));
  EXPECT_EQ(sponsor.Separated_BV, 1000 + 480);
  // A grouped son: its group goes up whole, nothing separated is added.
  C_Distr_Buffer grouped = son(2, kLogicFalse, "999999N99999");
  rules.DS_Set_Sponsor_Data(grouped);
  EXPECT_EQ(grouped.PD_IS_Separated, kLogicFalse);
  EXPECT_EQ(sponsor.Grp_BP, 1 + 100 + 600);
  EXPECT_EQ(sponsor.Grp_BV, 80 + 480);
  EXPECT_EQ(sponsor.Grp_Count, 1);
  // The shift happens for a grouped son as well, adding 10, 20 and 70, but the first place stays
  // at 480 because no new group was separated.
  EXPECT_EQ(sponsor.BV_Levels_Separated, (std::array<long double, 4>{480, 20, 40, 140}));
  EXPECT_EQ(sponsor.Separated_BV, 2480);
  EXPECT_EQ(sponsor.Total_BP, 2000);
  EXPECT_EQ(sponsor.Total_BV, 1560);
  EXPECT_EQ(sponsor.Sons_PD_Bonus, 20);
  EXPECT_EQ(sponsor.Dir_Sons_Bonus_Amount, 10) << "the sons' own director bonus only";
  EXPECT_EQ(sponsor.Gold_Sons_Bonus_Amount, 44) << "the whole downline's gold";
  // Both sons count as recruits, with C or N as the seventh character of their year status, but
  // only the active one counts as active.
  EXPECT_EQ(sponsor.Active_Recruits, 1);
  EXPECT_EQ(sponsor.Total_Recruits, 2);
  EXPECT_EQ(sponsor.Active_Distr, 1);
  EXPECT_EQ(sponsor.Total_Distr, 2);

  // An empty ladder separates everyone; a root sets only its flag.
  const auto empty = ladder_of({});
  // The separated level is now 0, so level 0 is enough to be separated. The root has no sponsor,
  // and the roll-up must set its flag without touching one.
  rules.Ladder = empty.get();
  C_Distr_Buffer root;
  root.Personal_BP = 3000;
  rules.DS_Calc_PD_Bonus(root);
  EXPECT_EQ(root.PD_Level_No, 0);
  rules.DS_Set_Sponsor_Data(root);
  EXPECT_EQ(root.PD_IS_Separated, kLogicTrue);
}

// A distributor's level is written to the whole downline below it, but only where the field is
// still 0, so the nearest ancestor with a level wins.
TEST(Month_Rules, SeparatedLevelGoesDownOnce) {
  // R (level 2) - A (level 0) - B (level 5) - C; R - D already set.
  C_Distr_Buffer r, a, b, c, d;
  r.Distr_Level = 2;
  b.Distr_Level = 5;
  r.Sons = {&a, &d};
  a.Sons = {&b};
  b.Sons = {&c};
  d.Sponsor_Separted_Level = 9;
  O_Month_Rules rules;
  rules.Save_List = kLogicTrue;
  // Deepest first: B sets C; A (level 0) sets nothing; R sets A and B, not
  // C nor D again.
  for (C_Distr_Buffer* x : {&c, &b, &a, &d, &r}) rules.DS_Update_Sponsor_Separted_Level(*x);
  EXPECT_EQ(c.Sponsor_Separted_Level, 5);
  EXPECT_EQ(b.Sponsor_Separted_Level, 2);
  EXPECT_EQ(a.Sponsor_Separted_Level, 2);
  EXPECT_EQ(d.Sponsor_Separted_Level, 9);
  EXPECT_EQ(r.Sponsor_Separted_Level, 0);

  // Without saving nothing is written.
  C_Distr_Buffer s, t;
  s.Distr_Level = 1;
  s.Sons = {&t};
  // The same call with a level and an unset son would write 1 if saving were on, so the 0 below
  // comes from this flag alone.
  rules.Save_List = kLogicFalse;
  rules.DS_Update_Sponsor_Separted_Level(s);
  EXPECT_EQ(t.Sponsor_Separted_Level, 0);
}

}  // namespace
}  // namespace vdo
