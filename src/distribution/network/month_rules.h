// The rules the monthly bonus run applies to each distributor, and the
// roll-up of its figures into its sponsor: the PD bonus by the points
// ladder, the qualification tests, the four title bonuses with the
// distributor types' month history, the expense, the tax, the catalogue
// discount, and the separated level written to every son's downline.
//
// `O_Month_Rules` works on buffers (distr_records.h) and on the plan held
// in plain form (`T_Month_Plan`: qualification units and groups, distributor
// types with their month conditions), read once from the plan's master
// records (`Read_Month_Plan`), so a rule never reads a property by name per
// distributor. The PD ladder (`Ladder`) and the catalogue discounts are the
// loaded plan objects themselves (either may be absent: no step, no
// discount; without a ladder every distributor is separated, as with an
// empty one).
//
// Numbers are long double as the buffers keep them. Rounded where the rule
// names it and nowhere else: the PD bonus before the sons' PD is taken off
// and the expense to whole units with halves to the even number (after a
// rounding to 6 decimals that removes the binary noise of the product), the
// merchant's tax return to the local currency's decimals.
//
// Choices and mends:
//   - a type's month history looks back over the twelve months held; a
//     window of more than twelve months counts each held month once;
//   - the unearned director bonus handed up by the sons is added once per
//     distributor, with the first qualifying type that pays a director
//     bonus on a positive BV; that type hands up what stays unpaid of it
//     (with its own unpaid part), a later director type only its own unpaid
//     part (the rest added once per type gave the sponsor the same money
//     once per type);
//   - kept as the rules say: the PD amount and the diamond bonus may go
//     negative and then eat into the other bonuses; a distributor passing
//     several types collects every one's title bonuses.
//
// The separated-level step visits each son's downline at most once in the
// whole run: it descends only below buffers it has just set, and a set
// level is above 0 and never set again. It walks with its own stack.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/types.h"
#include "distribution/core/distr_records.h"

namespace vdo {

class C_DS_PD_Bonuses;
class TC_DS_CATALOGS_DISCOUNT;
class C_DS_Distr_Types;
class C_DS_QUAL_UNITS;
class C_DS_Qual_Groups;

// Result of a failed qualification test: "Under qualification".
inline constexpr int kDS_Under_Qualification = 20006;

struct T_Plan_Qual_Unit {
  std::string id;
  int qual_cat = 0;           // what is measured (0 to 5)
  long double amount = 0;     // the value that earns the full ratio
  long double min_bp = 0;     // the qualifying range
  long double max_bp = 0;
  int grp_count = 0;          // separated sons required
};

struct T_Plan_Qual_Grp {
  std::string id;
  int qual_cat = 0;                // 1: one passing unit suffices; else every unit must pass
  std::vector<std::string> units;  // in stored order
};

struct T_Plan_Type_Month {
  int for_monthes = 0;   // months that must hold this type or a higher one
  int from_monthes = 0;  // the window, the current month included
};

struct T_Plan_Distr_Type {
  std::string id;
  int level = 0;  // DISTR_LEVEL
  std::string qual_grp_id;
  long double dir_ratio = 0;
  long double gold_ratio = 0;
  long double saphire_ratio = 0;
  long double diamond_ratio = 0;
  long double fixed_bonus = 0;  // FIXED_BONUS_AMOUNT
  std::vector<T_Plan_Type_Month> months;
};

// The plan in plain form; types in ascending DISTR_LEVEL.
struct T_Month_Plan {
  std::vector<T_Plan_Qual_Unit> units;
  std::vector<T_Plan_Qual_Grp> groups;
  std::vector<T_Plan_Distr_Type> types;
};

// The plan of the loaded lists (a null list reads as empty).
T_Month_Plan Read_Month_Plan(const C_DS_Distr_Types* types, const C_DS_QUAL_UNITS* units,
                             const C_DS_Qual_Groups* groups);

// The tax parameters of the run.
struct T_Month_Tax_Params {
  long double Income_Ratio_Tax_Free = 0;  // DS_INCOME_RATIO_TAX_FREE, percent
  long double Gen_Tax_Free = 0;           // DS_GEN_TAX_FREE, a year's
  long double Family_Tax_Free = 0;        // DS_FAMILY_TAX_FREE, a year's
  long double Tax_Percent = 0;            // DS_TAX_PERCENT
  long double Ret_Tax_Percent = 0;        // DS_RET_TAX_PERCENT
  bool Tax_Return = false;                // the globals' Tax_Return_Switch is "1"
  int Local_Decimals = 0;                 // the local currency's decimals
};

// Whole units, halves to the even number (after rounding to 6 decimals).
long double Round_Whole_Half_Even(long double value);

class O_Month_Rules {
 public:
  // Sets the plain plan and indexes it by id.
  void Set_Plan(T_Month_Plan plan);
  const T_Month_Plan& Plan() const { return f_plan; }

  // The PD bonus, the title bonuses with the expense, the tax and the
  // catalogue discount, in this order.
  void DS_Calc_All_Distr_Bonus(C_Distr_Buffer& d);
  void DS_Calc_PD_Bonus(C_Distr_Buffer& d);
  // 0 or kDS_Under_Qualification; the ratio in `ratio`.
  int DS_Check_Qual_Unit(const C_Distr_Buffer& d, const std::string& unit_id, long double& ratio) const;
  int DS_Check_Qual_Grp(const C_Distr_Buffer& d, const std::string& grp_id, long double& ratio) const;
  // The title bonuses by the types, the month history, then the expense.
  void DS_Calc_Director_Bonus(C_Distr_Buffer& d);
  void DS_Calc_Tax(C_Distr_Buffer& d) const;
  void ds_set_catalogs_discount(C_Distr_Buffer& d) const;
  // Hands the buffer's figures up to its sponsor (sets only the separated
  // flag of a root).
  void DS_Set_Sponsor_Data(C_Distr_Buffer& d) const;
  // Gives every son's downline not yet set the buffer's level.
  void DS_Update_Sponsor_Separted_Level(C_Distr_Buffer& d) const;

  // The rules' context, set by the run.
  const C_DS_PD_Bonuses* Ladder = nullptr;  // the PD ladder
  const TC_DS_CATALOGS_DISCOUNT* Catalogs = nullptr;
  T_Month_Tax_Params Tax;
  T_Logic Save_List = kLogicFalse;
  std::string Calc_Period_No;
  std::string From_Date;
  bool f_allow_under_range = true;

 private:
  // The month of `Calc_Period_No`, read again only when it changed.
  int calc_month() const;
  mutable std::string f_month_of;
  mutable int f_month = 0;
  // The director bonus of the level-1 BV for a type of that ratio; adds the
  // sons' rest the first time per buffer and hands the unpaid part up.
  long double director_bonus(C_Distr_Buffer& d, long double dir_ratio, long double bv, bool& rest_added) const;
  // Whether the month history holds the type long enough.
  bool history_matches(const C_Distr_Buffer& d, const T_Plan_Distr_Type& type) const;
  int type_level(const std::string& id) const;

  T_Month_Plan f_plan;
  // Positions in the plan by id (the first of a repeated id).
  std::unordered_map<std::string, std::size_t> f_units;
  std::unordered_map<std::string, std::size_t> f_groups;
  std::unordered_map<std::string, int> f_type_levels;
};

}  // namespace vdo
