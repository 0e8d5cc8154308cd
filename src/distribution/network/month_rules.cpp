// The monthly run's rules for one distributor and the roll-up into its
// sponsor (see month_rules.h).
#include "distribution/network/month_rules.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/number.h"
#include "core/text.h"
#include "distribution/core/distr_status.h"
#include "distribution/network/bonus_ladders.h"
#include "distribution/network/plan_records.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

long double prop_num(const TMaster_Class& record, const char* name) {
  return Text2Num(record.get_prop_astext(name));
}

// A missing column reads as 0, and a fraction is cut toward zero by the cast.
int col_int(const O_Abs_Detail_Class& rows, const char* column, int row) {
  const O_Detail_Property* col = rows.Get_Col(column);
  return col != nullptr ? static_cast<int>(col->Get_AsNum(row)) : 0;
}

// The month (1 to 12) of a "YYYY-MM-DD" date; 0 when it has none.
int month_of(const std::string& date) {
  // Positions 5 and 6 must exist before they are read. DS_Calc_Director_Bonus takes a result of 0
  // as "no month" and then leaves the type history alone.
  if (date.size() < 7) return 0;
  // Two digits as a rule, read without the general number reader (this
  // runs for every distributor); anything else through it.
  const char a = date[5], b = date[6];
  if (a >= '0' && a <= '9' && b >= '0' && b <= '9') {
    const int m = (a - '0') * 10 + (b - '0');
    return m >= 1 && m <= 12 ? m : 0;
  }
  const int m = Text2Int(date.substr(5, 2));
  return m >= 1 && m <= 12 ? m : 0;
}

}  // namespace

long double Round_Whole_Half_Even(long double value) {
  const long double v = Round_Num(value, 6);
  const long double floor = std::floor(v);
  const long double diff = v - floor;
  if (diff > 0.5L) return floor + 1;
  if (diff < 0.5L) return floor;
  return std::fmod(floor, 2.0L) == 0 ? floor : floor + 1;
}

// Copies the plan's records into plain numbers once, so that the rules need not parse property
// text for every distributor. A null source leaves its list empty. The records' order is kept, and
// it matters for the types: DS_Calc_Director_Bonus walks them in this order and a later match
// overwrites an earlier one.
T_Month_Plan Read_Month_Plan(const C_DS_Distr_Types* types, const C_DS_QUAL_UNITS* units,
                             const C_DS_Qual_Groups* groups) {
  T_Month_Plan plan;
  for (int i = 0; units != nullptr && i < units->Count(); ++i) {
    const TC_DS_QUAL_UNIT& u = *units->Get_Qual(i);
    plan.units.push_back(T_Plan_Qual_Unit{u.Key_Id(), static_cast<int>(prop_num(u, "QUAL_CAT")), prop_num(u, "Amount"),
                                          prop_num(u, "Min_BP"), prop_num(u, "MAX_BP"),
                                          static_cast<int>(prop_num(u, "GRP_COUNT"))});
  }
  for (int i = 0; groups != nullptr && i < groups->Count(); ++i) {
    const TC_DS_QUAL_GRP& g = *groups->Get_Qual(i);
    T_Plan_Qual_Grp grp{g.Key_Id(), static_cast<int>(prop_num(g, "QUAL_CAT")), {}};
    // A group without these rows, or without the unit column, keeps an empty unit list, which
    // DS_Check_Qual_Grp passes at the full ratio.
    if (const O_Abs_Detail_Class* rows = g.Detail_By_Id("Detailed")) {
      const O_Detail_Property* col = rows->Get_Col("QUAL_Unit_Id");
      for (int row = 0; col != nullptr && row < rows->Rows_Count(); ++row) grp.units.push_back(col->Get_AsText(row));
    }
    plan.groups.push_back(std::move(grp));
  }
  for (int i = 0; types != nullptr && i < types->Count(); ++i) {
    const TC_DS_Distr_Type& t = *types->Get_Distr(i);
    T_Plan_Distr_Type type;
    type.id = t.Key_Id();
    type.level = static_cast<int>(prop_num(t, "DISTR_LEVEL"));
    type.qual_grp_id = t.get_prop_astext("Qual_Grp_Id");
    type.dir_ratio = prop_num(t, "DIR_RATIO");
    type.gold_ratio = prop_num(t, "GOLD_RATIO");
    type.saphire_ratio = prop_num(t, "SAPHIRE_RATIO");
    type.diamond_ratio = prop_num(t, "DIAMOND_RATIO");
    type.fixed_bonus = prop_num(t, "FIXED_BONUS_AMOUNT");
    if (const O_Abs_Detail_Class* rows = t.Detail_By_Id("Detailed1"))
      for (int row = 0; row < rows->Rows_Count(); ++row)
        type.months.push_back(T_Plan_Type_Month{col_int(*rows, "For_Monthes", row), col_int(*rows, "FROM_MONTHES", row)});
    plan.types.push_back(std::move(type));
  }
  return plan;
}

// The unit and group maps hold positions in the plan's vectors, so they are rebuilt whenever the
// plan is replaced. With a duplicate id emplace keeps the first record.
void O_Month_Rules::Set_Plan(T_Month_Plan plan) {
  f_plan = std::move(plan);
  f_units.clear();
  f_groups.clear();
  f_type_levels.clear();
  for (std::size_t i = 0; i < f_plan.units.size(); ++i) f_units.emplace(f_plan.units[i].id, i);
  for (std::size_t i = 0; i < f_plan.groups.size(); ++i) f_groups.emplace(f_plan.groups[i].id, i);
  for (const T_Plan_Distr_Type& type : f_plan.types) f_type_levels.emplace(type.id, type.level);
}

// An empty or unknown type has level 0, so a month without a type falls short of any type with a
// positive level.
int O_Month_Rules::type_level(const std::string& id) const {
  const auto it = f_type_levels.find(Trim_Text(id));
  return it == f_type_levels.end() ? 0 : it->second;
}

// ---------------------------------------------------------------------------
// The rules of one distributor

void O_Month_Rules::DS_Calc_All_Distr_Bonus(C_Distr_Buffer& d) {
  // The order is fixed: the director step needs PD_Bonus_Actual and Exp_Percent, the tax needs the
  // bonuses and the expense amount worked out from them, and the catalogue discount needs the tax.
  DS_Calc_PD_Bonus(d);
  DS_Calc_Director_Bonus(d);
  DS_Calc_Tax(d);
  ds_set_catalogs_discount(d);
}

void O_Month_Rules::DS_Calc_PD_Bonus(C_Distr_Buffer& d) {
  d.PD_Level_No = 0;
  d.PD_Bonus_Amount = 0;
  d.PD_Bonus_Actual = 0;
  d.PD_Bonus_Ratio = 0;
  d.Exp_Percent_Amount = 0;
  d.Exp_Percent = 0;
  d.Exp_Fixed_Amount = 0;
  // Total_BP and Total_BV are filled by DS_Set_Sponsor_Data from the sons, so every son must be
  // calculated and rolled up before its sponsor gets here. With no matching row the zeros set
  // above stand.
  const C_DS_PD_Bonus* row = Ladder != nullptr ? Ladder->Bonus_By_BP(d.Total_BP + d.Personal_BP) : nullptr;
  if (row == nullptr) return;
  d.PD_Level_No = row->Level_No;
  // The bonus is the difference between the whole downline's bonus and what the downline was
  // already paid. With a ratio of 12, volumes of 100 and 400 and 30 paid below, it is 60 - 30 =
  // 30. Only the gross figure is rounded.
  d.PD_Bonus_Amount =
      Round_Whole_Half_Even(row->Bonus_Ratio / 100 * (d.Personal_BV + d.Total_BV)) - d.Sons_PD_Bonus;
  d.PD_Bonus_Ratio = row->Bonus_Ratio;
  d.level_tax_Percent = row->level_tax_percent;
  d.Max_Bonus_Ratio = std::max(d.Max_Bonus_Ratio, d.PD_Bonus_Ratio);
  long double ratio = 1;
  // PD_Bonus_Amount stays as worked out, while the actual amount is scaled by the qualification
  // ratio, or stays 0 when the group is not met. The roll-up passes on the actual amount, so a
  // part not paid here is not deducted from the sponsor.
  if (DS_Check_Qual_Grp(d, row->Qual_Grp_Id, ratio) == 0) d.PD_Bonus_Actual = d.PD_Bonus_Amount * ratio;
  d.Exp_Percent = row->EXP_PERCENT;
  d.Exp_Fixed_Amount = row->Fixed_EXP;
}

int O_Month_Rules::DS_Check_Qual_Unit(const C_Distr_Buffer& d, const std::string& unit_id,
                                      long double& ratio) const {
  // An unknown unit passes with a ratio of 0: it blocks nothing but earns nothing.
  ratio = 0;
  const auto it = f_units.find(unit_id);
  if (it == f_units.end()) return 0;
  const T_Plan_Qual_Unit& unit = f_plan.units[it->second];

  long double v = 0;
  switch (unit.qual_cat) {
    case 0: v = d.Personal_BP; break;
    case 1: v = d.Grp_BP; break;
    case 2: v = d.Personal_BP + d.Grp_BP; break;
    case 3: v = d.Active_Recruits; break;
    case 4: v = d.Total_Recruits > 0 ? static_cast<long double>(d.Active_Recruits) / d.Total_Recruits * 100 : 0; break;
    case 5: v = d.Total_Distr > 0 ? static_cast<long double>(d.Active_Distr) / d.Total_Distr * 100 : 0; break;
    default: v = 0; break;
  }
  // A value above max_bp is neither inside nor below, so the range does not refuse it; it goes on
  // to the group count and the ratio.
  const bool inside = unit.min_bp <= v && v <= unit.max_bp;
  const bool below = !inside && !(v > unit.max_bp);

  int rc = 0;
  if (below && !f_allow_under_range)
    rc = kDS_Under_Qualification;
  else if (unit.grp_count > 0 && d.Grp_Count < unit.grp_count)
    rc = kDS_Under_Qualification;
  // When under-range values are allowed, one still needs a unit with a group count, already
  // checked above. It then goes on as 0 points rather than with its real value.
  if (rc == 0 && below) {
    if (unit.grp_count == 0)
      rc = kDS_Under_Qualification;
    else
      v = 0;
  }
  // With an amount of 200, a value of 150 earns 0.75 and a value of 250 earns 1.
  if (rc == 0) {
    // An amount of 0 earns the full ratio from any value not below it; a
    // value below it (negative points) earns nothing.
    if (v < unit.amount)
      ratio = unit.amount != 0 ? v / unit.amount : 0;
    else
      ratio = 1;
  }
  return rc;
}

// With qual_cat 1 one passing unit is enough and the search stops there; otherwise all must pass
// and the first failure ends it. The ratio is the highest among the passed units, not their
// product: 0.5 and 0.8 give 0.8. An unknown group passes with ratio 1. After a failure the ratio
// may hold an earlier unit's figure, so callers use it only when 0 is returned.
int O_Month_Rules::DS_Check_Qual_Grp(const C_Distr_Buffer& d, const std::string& grp_id, long double& ratio) const {
  ratio = 1;
  const auto it = f_groups.find(grp_id);
  if (it == f_groups.end()) return 0;
  const T_Plan_Qual_Grp& grp = f_plan.groups[it->second];
  if (!grp.units.empty()) ratio = 0;
  int rc = 0;
  for (const std::string& unit : grp.units) {
    long double r = 0;
    rc = DS_Check_Qual_Unit(d, unit, r);
    if (rc == 0 && r > ratio) ratio = r;
    if (grp.qual_cat == 1 ? rc == 0 : rc != 0) break;
  }
  return rc;
}

// Pays the Dir_ratio part of the bonus and hands the remainder to the sponsor. With 5 percent of
// 2000, a rest of 20 from below and a Dir_ratio of 0.75, the sum is 120: 90 is paid and 30 goes
// up. `rest_added` keeps the rest from being counted again for a further type. The sponsor must be
// calculated later, or it would miss this rest.
long double O_Month_Rules::director_bonus(C_Distr_Buffer& d, long double dir_ratio, long double bv,
                                          bool& rest_added) const {
  if (bv <= 0) return 0;
  long double a = dir_ratio / 100 * bv;
  if (!rest_added) {
    a += d.Dir_Rest_Bonus_Amount;
    rest_added = true;
  }
  const long double paid = a * d.Dir_ratio;
  if (a - paid > 0 && d.Sponsor != nullptr) d.Sponsor->Dir_Rest_Bonus_Amount += a - paid;
  return paid;
}

// True when one of the type's rows is met: at least for_monthes of the last from_monthes months,
// the current one included, had a type of this level or higher. A type without rows is never
// matched. Current_Month and the month's place in the history must be set before the call.
bool O_Month_Rules::history_matches(const C_Distr_Buffer& d, const T_Plan_Distr_Type& type) const {
  if (d.Current_Month < 1 || d.Current_Month > 12) return false;
  for (const T_Plan_Type_Month& row : type.months) {
    // The history holds twelve months: a longer window counts each once.
    const int window = std::min(row.from_monthes, 12);
    int count = 0;
    for (int back = 0; back < window; ++back) {
      // The history is a ring indexed from January = 0, and the 12 keeps the remainder from going
      // negative. For February (2), two months back is (2 - 1 - 2 + 12) % 12 = 11, December.
      const int month = (d.Current_Month - 1 - back + 12) % 12;
      if (type_level(d.Year_Distr_Type[static_cast<std::size_t>(month)]) >= type.level) ++count;
    }
    if (count >= row.for_monthes) return true;
  }
  return false;
}

void O_Month_Rules::DS_Calc_Director_Bonus(C_Distr_Buffer& d) {
  d.Current_Distr_Type.clear();
  // The month's type is decided afresh: a type left in its place of the
  // history (a year ago, or by an earlier run of the month on other
  // figures) is not this month's.
  if (const int month = month_of(From_Date); month >= 1) d.Year_Distr_Type[static_cast<std::size_t>(month - 1)] = "";
  bool rest_added = false;
  // Each type whose group is met adds its shares, so several types can pay in one month. The
  // director, gold, saphire and diamond amounts are added to and not reset here: a second call on
  // the same buffer would count them twice.
  for (const T_Plan_Distr_Type& type : f_plan.types) {
    d.Dir_ratio = 0;
    long double g = 0;
    // Types with a gold ratio refuse an under-range value outright. The flag is put back after
    // each type so that it does not reach the next type or the next distributor's checks.
    if (type.gold_ratio > 0) f_allow_under_range = false;
    if (DS_Check_Qual_Grp(d, type.qual_grp_id, g) == 0) {
      // director_bonus reads Dir_ratio from the buffer, so it is set before that call. The other
      // three bonuses are not scaled by it.
      d.Dir_ratio = g;
      d.Current_Month = month_of(From_Date);
      d.Month_Distr_Type = type.id;
      if (d.Current_Month >= 1) d.Year_Distr_Type[static_cast<std::size_t>(d.Current_Month - 1)] = type.id;

      const auto& levels = d.BV_Levels_Separated;
      if (type.dir_ratio > 0) d.Dir_Bonus_Amount += director_bonus(d, type.dir_ratio, levels[0], rest_added);
      if (type.gold_ratio > 0 && levels[1] > 0) d.Gold_Bonus_Amount += type.gold_ratio / 100 * levels[1];
      if (type.saphire_ratio > 0 && levels[2] > 0) d.Saphire_Bonus_Amount += type.saphire_ratio / 100 * levels[2];
      // levels[3] gathers the volume of every deeper level as well, so what the downline already
      // earned as diamond bonus is taken off.
      if (type.diamond_ratio > 0 && levels[3] > 0)
        d.Diamond_Bonus_Amount += type.diamond_ratio / 100 * levels[3] - d.Diamond_Sons_Bonus_Amount;

      if (history_matches(d, type)) {
        d.Current_Distr_Type = type.id;
        // The fixed bonus is due only for a level above the highest reached so far, and it is
        // replaced, not added. From a maximum of 2, matching types of levels 3 and 4 in that order
        // leave only level 4's amount.
        if (d.Max_Type_Level < type.level) {
          d.Max_Type_Level = type.level;
          d.Fixed_Dir_Bonus_Amount = type.fixed_bonus;
        }
      }
    }
    f_allow_under_range = true;
  }

  // The fixed bonus is left out of the expense base. A sum of 250 at 5 percent gives 12.5, rounded
  // to 12.
  const long double a =
      d.PD_Bonus_Actual + d.Dir_Bonus_Amount + d.Gold_Bonus_Amount + d.Saphire_Bonus_Amount + d.Diamond_Bonus_Amount;
  if (a > 0 && d.Exp_Percent > 0) d.Exp_Percent_Amount = Round_Whole_Half_Even(a * d.Exp_Percent / 100);
}

void O_Month_Rules::DS_Calc_Tax(C_Distr_Buffer& d) const {
  const long double a = d.PD_Bonus_Actual + d.Dir_Bonus_Amount + d.Gold_Bonus_Amount + d.Saphire_Bonus_Amount +
                        d.Diamond_Bonus_Amount + d.Fixed_Dir_Bonus_Amount - d.Exp_Percent_Amount;
  if (a <= 0) return;
  const long double level_tax = a * d.level_tax_Percent / 100;
  // The yearly allowances count by a twelfth each, and neither can push the base below 0. With
  // 1000 earned, 10 percent free, allowances of 6000 and 2400 and a 20 percent tax: 900 - 500 -
  // 200 = 200, so 40, plus the level tax, which is taken on the full 1000.
  const long double taxable = a - a * Tax.Income_Ratio_Tax_Free / 100;
  const long double general = Tax.Gen_Tax_Free / 12;
  const long double h = taxable > general ? taxable - general : 0;
  const long double family = Tax.Family_Tax_Free / 12;
  const long double o = h > family ? h - family : 0;
  const long double tax = o * Tax.Tax_Percent / 100 + level_tax;

  // Only an empty status is charged the tax. A merchant gets the return figure instead, taken on
  // the full amount without allowances; other statuses leave both fields untouched.
  const std::string status = Trim_Text(d.Tax_status.view());
  if (status.empty())
    d.Tax_Amount = tax;
  else if (status == "MERCHANT" && Tax.Tax_Return)
    d.Tax_RET_Amount = Round_Num(a * Tax.Ret_Tax_Percent / 100, Tax.Local_Decimals);
}

void O_Month_Rules::ds_set_catalogs_discount(C_Distr_Buffer& d) const {
  const long double amount = d.PD_Bonus_Amount + d.Dir_Bonus_Amount + d.Gold_Bonus_Amount + d.Saphire_Bonus_Amount +
                             d.Diamond_Bonus_Amount - d.Tax_Amount - d.Exp_Percent_Amount;
  d.catalogs_discount = Catalogs != nullptr ? Catalogs->get_catalog_discount(d.PD_Bonus_Ratio, amount) : 0;
}

// ---------------------------------------------------------------------------
// The roll-up

void O_Month_Rules::DS_Set_Sponsor_Data(C_Distr_Buffer& d) const {
  // With no ladder every level is the separated one, as with an empty one.
  const bool separated = Ladder != nullptr ? Ladder->Is_Separated_Level(d.PD_Level_No) : true;
  // Set before the sponsor test, so that a distributor without a sponsor gets its mark too.
  d.PD_IS_Separated = separated ? kLogicTrue : kLogicFalse;
  C_Distr_Buffer* s = d.Sponsor;
  if (s == nullptr) return;
  // A separated son brings only its own points into the sponsor's group, and its whole group
  // volume goes to the first separated level below. With 100 personal and 300 group volume, the
  // sponsor's Grp_BV grows by 100 and level 0 by 400; not separated, Grp_BV grows by 400.
  if (separated) {
    s->Grp_BP += d.Personal_BP;
    s->Grp_BV += d.Personal_BV;
    s->Grp_Count += 1;
  } else {
    s->Grp_BP += d.Personal_BP + d.Grp_BP;
    s->Grp_BV += d.Personal_BV + d.Grp_BV;
  }
  s->Total_BP += d.Personal_BP + d.Total_BP;
  s->Total_BV += d.Personal_BV + d.Total_BV;
  s->Sons_PD_Bonus += d.PD_Bonus_Actual + d.Sons_PD_Bonus;

  s->Separated_BV += d.Separated_BV;
  if (separated) {
    const long double b = d.Personal_BV + d.Grp_BV;
    s->BV_Levels_Separated[0] += b;
    s->Separated_BV += b;
  }
  // Each step up moves the levels one place, and the last place collects everything deeper: a
  // son's 400, 200, 50 and 10 add 400, 200 and 60 to places 1, 2 and 3.
  s->BV_Levels_Separated[1] += d.BV_Levels_Separated[0];
  s->BV_Levels_Separated[2] += d.BV_Levels_Separated[1];
  s->BV_Levels_Separated[3] += d.BV_Levels_Separated[2] + d.BV_Levels_Separated[3];

  // Only the direct sons' director bonus is summed here, while the gold, saphire and diamond sums
  // carry the whole downline.
  s->Dir_Sons_Bonus_Amount += d.Dir_Bonus_Amount;
  s->Gold_Sons_Bonus_Amount += d.Gold_Sons_Bonus_Amount + d.Gold_Bonus_Amount;
  s->Saphire_Sons_Bonus_Amount += d.Saphire_Sons_Bonus_Amount + d.Saphire_Bonus_Amount;
  s->Diamond_Sons_Bonus_Amount += d.Diamond_Sons_Bonus_Amount + d.Diamond_Bonus_Amount;

  // These counters take in the distributor itself and not its own counters, so each roll-up adds
  // direct sons only. They feed the recruit and activity tests of DS_Check_Qual_Unit.
  const T_Distr_Status status = Year_Status_Of_Month(calc_month(), d.Year_Status.view());
  if (status == dsNewActiveRecruit || status == dsNewActive) s->Active_Recruits += 1;
  if (status == dsNewRecruit || status == dsNewActiveRecruit) s->Total_Recruits += 1;
  if (d.Is_Active_This_Month == kLogicTrue) s->Active_Distr += 1;
  s->Total_Distr += 1;
}

int O_Month_Rules::calc_month() const {
  // The month is kept until the period changes, as it is asked for at every roll-up; a month of 0
  // is worked out again each time.
  if (f_month_of != Calc_Period_No || f_month == 0) {
    f_month_of = Calc_Period_No;
    f_month = Period_Month(Text2Int(Calc_Period_No));
  }
  return f_month;
}

void O_Month_Rules::DS_Update_Sponsor_Separted_Level(C_Distr_Buffer& d) const {
  // A level of 0 or less is not written, since the walk below reads it as "not set".
  if (Save_List == kLogicFalse || d.Distr_Level <= 0) return;
  // An explicit stack replaces recursion, so a very deep downline cannot exhaust the call stack.
  // Calling this for lower distributors first leaves each one with its nearest separated sponsor's
  // level, as marks already set are kept.
  std::vector<C_Distr_Buffer*> pending(d.Sons.begin(), d.Sons.end());
  while (!pending.empty()) {
    C_Distr_Buffer* son = pending.back();
    pending.pop_back();
    if (son->Sponsor_Separted_Level > 0) continue;  // set before, with its downline
    son->Sponsor_Separted_Level = d.Distr_Level;
    pending.insert(pending.end(), son->Sons.begin(), son->Sons.end());
  }
}

}  // namespace vdo
