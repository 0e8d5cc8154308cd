// The PD and retail-gift ladders (see bonus_ladders.h).
#include "distribution/network/bonus_ladders.h"

#include <memory>

#include "data/query.h"

namespace vdo {
namespace {

// Opens every row of the ladder table in LEVEL_ID order (descending with
// `top_first`); the query's status.
int open_ladder(O_Query& query, const std::string& session_id, const std::string& table, bool top_first) {
  // The table name becomes part of the statement text instead of a bound value, so it must be a
  // fixed name from the code, as it is in every call here.
  query.SQL() = {"Select A.*", "From &" + table + " A",
                 std::string("Order By A.LEVEL_ID") + (top_first ? " Desc" : "")};
  return query.Open_Query(session_id);
}

}  // namespace

// ---------------------------------------------------------------------------
// The PD ladder

C_DS_PD_Bonus* C_DS_PD_Bonuses::Get_Level_Bonus(int index) const {
  return index >= 0 && index < Count() ? List.get_obj(index) : nullptr;
}

int C_DS_PD_Bonuses::Load() {
  Clear();
  O_Query query;
  // Ascending order matters beyond display: Bonus_By_BP takes neighbours in the list as
  // consecutive steps and lets the later one win an overlap.
  const int rc = open_ladder(query, session_id, "DS_BP_BONUS_TBL", false);
  for (; rc == 0 && !query.Eof(); query.Next()) {
    auto step = std::make_unique<C_DS_PD_Bonus>();
    step->From_BP = query.AsNum("FROM_BP");
    step->To_BP = query.AsNum("TO_BP");
    step->Bonus_Ratio = query.AsNum("BONUS_RATIO");
    step->Bonus_Grp_Id = query.Stored_Text("BONUS_GRP_ID");
    step->Qual_Grp_Id = query.Stored_Text("QUAL_GRP_ID");
    step->EXP_PERCENT = query.AsNum("EXP_PERCENT");
    step->Fixed_EXP = query.AsNum("FIXED_EXP");
    step->MIN_PERSONAL_BP = query.AsInt("MIN_PERSONAL_BP");
    step->MIN_NEW_DISTR = query.AsInt("MIN_NEW_DISTR");
    step->MIN_NEW_DISTR_BP = query.AsInt("MIN_NEW_DISTR_BP");
    step->ARemarks = query.Stored_Text("AREMARKS");
    step->LRemarks = query.Stored_Text("LREMARKS");
    step->level_tax_percent = query.AsNum("TAX_PERCENT");
    // Count() is read before the step is added, so the first row gets 0 + 1 = 1. The number is the
    // position in the list, so gaps in LEVEL_ID do not show in it.
    step->Level_No = Count() + 1;
    List.add(std::move(step));
  }
  // This also runs after a failed open, where it replaces the count of an earlier load with 0,
  // since Clear leaves that value alone.
  F_Separated_Level = Count();
  return rc;
}

// The step returned still belongs to the list, so it must not be used after the next Clear or
// Load.
C_DS_PD_Bonus* C_DS_PD_Bonuses::Bonus_By_BP(long double bp) const {
  for (int i = Count() - 1; i >= 0; --i) {
    C_DS_PD_Bonus* step = List.get_obj(i);
    // With steps 0-1000 and 1000-2999, a BP of 1000 fits both, and the backward scan returns the
    // second.
    if (step->From_BP <= bp && bp <= step->To_BP) return step;
  }
  // A gap between two consecutive steps belongs to the lower one.
  for (int i = Count() - 2; i >= 0; --i) {
    // Starting at Count() - 2 keeps i + 1 inside the list; with one step or none the loop does not
    // run.
    C_DS_PD_Bonus* step = List.get_obj(i);
    if (step->To_BP < bp && bp < List.get_obj(i + 1)->From_BP) return step;
  }
  return nullptr;
}

C_DS_PD_Bonus* C_DS_PD_Bonuses::Bonus_By_ratio(long double ratio) const {
  // The comparison is exact, so a ratio taken from a loaded step matches, while one reached by
  // arithmetic may miss by a rounding difference.
  for (int i = Count() - 1; i >= 0; --i)
    if (List.get_obj(i)->Bonus_Ratio == ratio) return List.get_obj(i);
  return nullptr;
}

// ---------------------------------------------------------------------------
// The retail-gift ladder

C_DS_Retail_Bonus* C_DS_Retail_Bonuses::Get_Retail_Bonus(int index) const {
  return index >= 0 && index < Count() ? List.get_obj(index) : nullptr;
}

int C_DS_Retail_Bonuses::Load() {
  Clear();
  O_Query query;
  const int rc = open_ladder(query, session_id, "DS_RETAIL_BONUS_TBL", false);
  for (; rc == 0 && !query.Eof(); query.Next()) {
    auto step = std::make_unique<C_DS_Retail_Bonus>();
    step->From_BP = query.AsNum("FROM_BP");
    step->To_BP = query.AsNum("TO_BP");
    step->Bonus_Amount = query.AsNum("BONUS_AMOUNT");
    step->Package_Id = query.Stored_Text("PACKAGE_UNIT_ID");
    step->Bonus_Grp_ID = query.Stored_Text("BONUS_GRP_ID");
    step->Qual_Grp_ID = query.Stored_Text("QUAL_GRP_ID");
    step->ARemarks = query.Stored_Text("AREMARKS");
    step->LRemarks = query.Stored_Text("LREMARKS");
    List.add(std::move(step));
  }
  return rc;
}

// A BP beyond the last TO_BP still gets the last step, unlike on the PD ladder. With steps from
// 100 and 500, a BP of 300 gives 0, 9000 gives 1 and 50 gives -1, which Get_Retail_Bonus turns
// into null.
int C_DS_Retail_Bonuses::Index_By_BP(long double bp) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (List.get_obj(i)->From_BP <= bp) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// One-row reads

long double Top_PD_Bonus_Ratio(const std::string& session_id) {
  O_Query query;
  // In descending order the first row is the top step, so no other row is looked at.
  if (open_ladder(query, session_id, "DS_BP_BONUS_TBL", true) != 0 || query.Eof()) return 0;
  return query.AsNum("BONUS_RATIO");
}

// Each call reads the whole ladder again; code that needs ratios for many BPs can load one
// C_DS_PD_Bonuses and ask it repeatedly.
long double PD_Ratio_For_BP(const std::string& session_id, long double bp) {
  C_DS_PD_Bonuses ladder(session_id);
  if (ladder.Load() != 0) return 0;
  const C_DS_PD_Bonus* step = ladder.Bonus_By_BP(bp);
  // The ratio is copied out here because the step is freed together with the local ladder on
  // return.
  return step != nullptr ? step->Bonus_Ratio : 0;
}

}  // namespace vdo
