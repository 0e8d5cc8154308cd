// The two ladders of the bonus plan, each loaded whole from its table in
// LEVEL_ID order and kept in memory:
//   - the performance (PD) bonus ladder `C_DS_PD_Bonuses` of
//     DS_BP_BONUS_TBL: per step the BP range, the PD bonus percent, the
//     bonus and qualification groups, expenses, tax percent and the minima
//     that make a bonus deserved. The bonus run finds a distributor's step
//     by his points (`Bonus_By_BP`); the last step is the separated one;
//   - the retail-gift ladder `C_DS_Retail_Bonuses` of DS_RETAIL_BONUS_TBL,
//     from which the invoice screens take the gift of a purchase.
// Two one-row reads of DS_BP_BONUS_TBL serve the distributor screen and
// the bonus report: the top step's ratio and the ratio of a BP.
//
// Finding a PD step by BP, scanning from the last step to the first:
//   1. the first step whose FROM_BP <= BP <= TO_BP (both ends included), so
//      overlapping steps resolve to the later one;
//   2. else a BP above one step's TO_BP and below the next step's FROM_BP
//      (a gap between consecutive steps, such as 999.5 between 0-999 and
//      1000-2999) belongs to the lower step;
//   3. else none: below the first step and above the last step no step
//      applies.
//
// Each ladder keeps the session id it was made with and reads in that
// session. Loads run inside whatever transaction the caller holds.
#pragma once

#include <string>
#include <utility>

#include "core/obj_list.h"

namespace vdo {

// One step of the PD ladder (its DS_BP_BONUS_TBL columns in brackets).
class C_DS_PD_Bonus {
 public:
  long double From_BP = 0;            // FROM_BP
  long double To_BP = 0;              // TO_BP
  long double Bonus_Ratio = 0;        // BONUS_RATIO: the PD bonus percent
  std::string Bonus_Grp_Id;           // BONUS_GRP_ID
  std::string Qual_Grp_Id;            // QUAL_GRP_ID: decides how much of the bonus is paid
  long double EXP_PERCENT = 0;        // EXP_PERCENT
  long double Fixed_EXP = 0;          // FIXED_EXP
  int MIN_PERSONAL_BP = 0;            // MIN_PERSONAL_BP
  int MIN_NEW_DISTR = 0;              // MIN_NEW_DISTR
  int MIN_NEW_DISTR_BP = 0;           // MIN_NEW_DISTR_BP
  std::string ARemarks;               // AREMARKS
  std::string LRemarks;               // LREMARKS
  int Level_No = 0;                   // 1-based position in load order
  long double level_tax_percent = 0;  // TAX_PERCENT
};

class C_DS_PD_Bonuses {
 public:
  explicit C_DS_PD_Bonuses(std::string session_id) : session_id(std::move(session_id)) {}
  C_DS_PD_Bonuses(const C_DS_PD_Bonuses&) = delete;
  C_DS_PD_Bonuses& operator=(const C_DS_PD_Bonuses&) = delete;

  // Frees the steps (`F_Separated_Level` keeps its value until the next
  // load).
  void Clear() { List.clear_data(); }
  int Count() const { return List.count(); }
  // The step at the index (0 to Count - 1); null outside.
  C_DS_PD_Bonus* Get_Level_Bonus(int index) const;
  // `Clear`, then one step per row of DS_BP_BONUS_TBL in LEVEL_ID order,
  // numbered 1, 2, 3 ...; `F_Separated_Level` becomes the step count. 0, or
  // the query's status (the ladder is then empty).
  int Load();
  // The step of the BP (see the header comment); null when none.
  C_DS_PD_Bonus* Bonus_By_BP(long double bp) const;
  // The last step whose ratio equals the ratio exactly; null when none.
  C_DS_PD_Bonus* Bonus_By_ratio(long double ratio) const;
  // Whether a step of that level is the separated step: its level is at
  // least `F_Separated_Level` (with steps, the last step alone; with none,
  // every level).
  bool Is_Separated_Level(int level_no) const { return level_no >= F_Separated_Level; }

  O_List<C_DS_PD_Bonus> List;
  std::string session_id;
  int F_Separated_Level = 0;
};

// One step of the retail-gift ladder (DS_RETAIL_BONUS_TBL).
class C_DS_Retail_Bonus {
 public:
  long double From_BP = 0;        // FROM_BP
  long double To_BP = 0;          // TO_BP
  long double Bonus_Amount = 0;   // BONUS_AMOUNT
  std::string Package_Id;         // PACKAGE_UNIT_ID: the gift package
  std::string Bonus_Grp_ID;       // BONUS_GRP_ID
  std::string Qual_Grp_ID;        // QUAL_GRP_ID
  std::string ARemarks;           // AREMARKS
  std::string LRemarks;           // LREMARKS
};

class C_DS_Retail_Bonuses {
 public:
  explicit C_DS_Retail_Bonuses(std::string session_id) : session_id(std::move(session_id)) {}
  C_DS_Retail_Bonuses(const C_DS_Retail_Bonuses&) = delete;
  C_DS_Retail_Bonuses& operator=(const C_DS_Retail_Bonuses&) = delete;

  void Clear() { List.clear_data(); }
  int Count() const { return List.count(); }
  // The step at the index (0 to Count - 1); null outside.
  C_DS_Retail_Bonus* Get_Retail_Bonus(int index) const;
  // `Clear`, then one step per row of DS_RETAIL_BONUS_TBL in LEVEL_ID
  // order. 0, or the query's status (the ladder is then empty).
  int Load();
  // Scanning from the last step to the first, the index of the first step
  // whose FROM_BP is at most the BP (TO_BP is not consulted); -1 when none.
  int Index_By_BP(long double bp) const;

  O_List<C_DS_Retail_Bonus> List;
  std::string session_id;
};

// BONUS_RATIO of the DS_BP_BONUS_TBL row of the greatest LEVEL_ID; 0 when
// the table has no row or the read fails.
long double Top_PD_Bonus_Ratio(const std::string& session_id);
// The ratio of the PD step of the BP, found as `Bonus_By_BP` finds it over
// the stored ladder; 0 when no step applies or the read fails.
long double PD_Ratio_For_BP(const std::string& session_id, long double bp);

}  // namespace vdo
