// The last steps of the monthly bonus run: who deserves the month's bonus,
// the activation deductions spread over the distributors and their uplines
// at the PD ratios 15, 18 and 21, and the saving of the master rows, the
// month rows, the activation rows and the net-bonus rows (see
// month_bonus.h for what a re-run replaces and keeps).
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/codec.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/multi_row_update.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/core/distr_status.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/period_points.h"
#include "distribution/network/batch_insert.h"
#include "distribution/network/bonus_ladders.h"
#include "distribution/network/month_bonus.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/row_stream.h"

namespace vdo {
namespace {

using Bind = std::vector<std::pair<std::string, std::string>>;

std::string cp1256(const char* utf8) { return Utf8_To_Cp1256(utf8); }

// The deserve note's fixed start; a hold whose reason begins with it is the
// run's own, any other hold was set by hand.
const std::string& deserve_note_start() {
  // Converted once and then shared, since both the note writer and the test for holds set by hand
  // need the same bytes. If this text changes, stored notes with the old start count as set by
  // hand on the next run.
  static const std::string text = cp1256("شخصية -  مطلوب عمل نقاط  = ");
  return text;
}

// Both counters are process-wide, not per run object, so a set seam acts on whichever run writes
// next.
int g_fault_at = 0;    // the seam: the write that fails (0: none)
int g_fault_seen = 0;  // writes counted since the seam was set

// What a replaced net-bonus row hands to the new one.
struct Kept_Net_Row {
  // Carried over for any old row that has it, whether or not that row was held.
  std::string exp_date;
  std::string lname;
  bool held_by_hand = false;
  // Filled only together with held_by_hand; otherwise the run writes its own note.
  std::string aname;
};

// The master columns the run computes of a buffer: the history texts,
// types, levels, status and ratio, the maxima never below what the master
// held before this month and what later months reached.
void master_computed_flds(const C_Distr_Buffer& d, O_Flds& flds) {
  const int master_level = d.Master_Max_Type_Level;
  const long double master_ratio = d.Master_Max_Bonus_Ratio;
  flds.Add_Text_Fld("YEAR_DISTR_TYPE", Join_Year_Distr_Type(d.Year_Distr_Type));
  flds.Add_Text_Fld("YEAR_STATUS", d.Year_Status);
  flds.Add_Text_Fld("CURRENT_DISTR_TYPE_ID", d.Current_Distr_Type);
  // With a master level of 5 and a run that reached 3, 5 is written; with 3 and 5, also 5. The
  // month row takes the buffer's own maximum instead, without this raise.
  flds.Add_Num_Fld("MAX_TYPE_LEVEL", std::max(master_level, d.Max_Type_Level));
  flds.Add_Num_Fld("SEPARATED_LEVEL", d.Sponsor_Separted_Level);
  flds.Add_Text_Fld("DISTR_STATUS", std::string(1, Status_Letter(d.Distr_Current_Status)));
  flds.Add_Num_Fld("MAX_BONUS_RATIO", std::max(master_ratio, d.Max_Bonus_Ratio));
}

}  // namespace

// Adds the identity columns on top of the computed ones. The save does not come through here: it
// updates only the computed columns, so names, codes and sponsor links in the master stay as they
// are.
void Distr_Master_Flds(const C_Distr_Buffer& d, O_Flds& flds) {
  flds.Add_Text_Fld("DISTR_ID", d.Distr_Id);
  // One name that is set brings both columns, the other possibly empty; with both empty neither
  // column is added.
  if (!d.aname.empty() || !d.lname.empty()) {
    flds.Add_Text_Fld("ANAME", d.aname);
    flds.Add_Text_Fld("LNAME", d.lname);
  }
  flds.Add_Num_Fld("DISTR_LEVEL", d.Distr_Level);
  flds.Add_Text_Fld("ICODE", d.ICode);
  flds.Add_Text_Fld("SPONSOR_ID", d.Sponsor_Id);
  master_computed_flds(d, flds);
}

// Adds neither DISTR_ID nor PERIOD_NO; the save adds them after this call, and the report has
// DISTR_ID from the master columns.
void Distr_Month_Flds(const std::string& period_no, const C_Distr_Buffer& d, bool tax_return, O_Flds& flds) {
  flds.Add_Text_Fld("CURRENT_DISTR_TYPE_ID", d.Current_Distr_Type);
  // The status of this period, taken out of the year's history, whereas the master gets the
  // current status.
  flds.Add_Text_Fld("DISTR_STATUS", std::string(1, Year_Status_Letter(period_no, d.Year_Status)));
  flds.Add_Text_Fld("DISTR_TYPE_ID", d.Month_Distr_Type);
  flds.Add_Num_Fld("SEPARATED_LEVEL", d.Sponsor_Separted_Level);
  flds.Add_Num_Fld("PERSONAL_BP", d.Personal_BP);
  flds.Add_Num_Fld("PERSONAL_BV", d.Personal_BV);
  flds.Add_Num_Fld("GRP_BP", d.Grp_BP);
  flds.Add_Num_Fld("GRP_BV", d.Grp_BV);
  flds.Add_Num_Fld("TOTAL_BP", d.Total_BP);
  flds.Add_Num_Fld("TOTAL_BV", d.Total_BV);
  flds.Add_Num_Fld("GRP_COUNT", d.Grp_Count);
  // Stored the other way round: true means the bonus is withheld. A flag that is anything but
  // kLogicTrue counts as not deserving and is also stored as true.
  flds.Add_Logic_Fld("BONUS_STATUS", d.deserve_bouns == kLogicTrue ? kLogicFalse : kLogicTrue);
  flds.Add_Logic_Fld("PD_IS_SEPARATED", d.PD_IS_Separated == kLogicTrue ? kLogicTrue : kLogicFalse);
  flds.Add_Num_Fld("PD_LEVEL_NO", d.PD_Level_No);
  flds.Add_Num_Fld("PD_BONUS_RATIO", d.PD_Bonus_Ratio);
  flds.Add_Num_Fld("PD_BONUS", d.PD_Bonus_Amount);
  flds.Add_Num_Fld("PD_BONUS_ACTUAL", d.PD_Bonus_Actual);
  flds.Add_Num_Fld("CATALOGS_DISCOUNT", d.catalogs_discount);
  flds.Add_Num_Fld("ACTIVATION_DEDUCTION", d.activation_deduction);
  flds.Add_Num_Fld("DEDUCTIONS", d.distr_deduction);
  flds.Add_Num_Fld("EXP_PERCENT_AMOUNT", d.Exp_Percent_Amount);
  flds.Add_Num_Fld("EXP_FIXED_AMOUNT", d.Exp_Fixed_Amount);
  flds.Add_Num_Fld("TAX_AMOUNT", d.Tax_Amount);
  // The save passes one flag for the whole run, so its month rows all have the same columns.
  if (tax_return) flds.Add_Num_Fld("TAX_RET_AMOUNT", d.Tax_RET_Amount);
  flds.Add_Num_Fld("YEAR_BONUS", d.Year_Bonus_Amount);
  // The ratio is held as a fraction and stored as a percentage: 0.05 becomes 5.
  flds.Add_Num_Fld("TITLE_RATIO", d.Dir_ratio * 100);
  flds.Add_Num_Fld("DIR_BONUS", d.Dir_Bonus_Amount);
  flds.Add_Num_Fld("GOLD_BONUS", d.Gold_Bonus_Amount);
  flds.Add_Num_Fld("SAPHIRE_BONUS", d.Saphire_Bonus_Amount);
  flds.Add_Num_Fld("DIAMOND_BONUS", d.Diamond_Bonus_Amount);
  flds.Add_Num_Fld("FIXED_DIR_BONUS", d.Fixed_Dir_Bonus_Amount);
  flds.Add_Num_Fld("DIR_REST_BONUS", d.Dir_Rest_Bonus_Amount);
  flds.Add_Num_Fld("SONS_PD_BONUS", d.Sons_PD_Bonus);
  flds.Add_Num_Fld("DIR_SONS_BONUS", d.Dir_Sons_Bonus_Amount);
  flds.Add_Num_Fld("GOLD_SONS_BONUS", d.Gold_Sons_Bonus_Amount);
  flds.Add_Num_Fld("SAPHIRE_SONS_BONUS", d.Saphire_Sons_Bonus_Amount);
  flds.Add_Num_Fld("DIAMOND_SONS_BONUS", d.Diamond_Sons_Bonus_Amount);
  // The array counts from 0 and the columns from 01, so index 0 goes to BV_LEVEL_01.
  flds.Add_Num_Fld("BV_LEVEL_01", d.BV_Levels_Separated[0]);
  flds.Add_Num_Fld("BV_LEVEL_02", d.BV_Levels_Separated[1]);
  flds.Add_Num_Fld("BV_LEVEL_03", d.BV_Levels_Separated[2]);
  flds.Add_Num_Fld("BV_LEVEL_04", d.BV_Levels_Separated[3]);
  // The maxima reached up to this month, from which a later month starts.
  flds.Add_Num_Fld("MAX_TYPE_LEVEL", d.Max_Type_Level);
  flds.Add_Num_Fld("MAX_BONUS_RATIO", d.Max_Bonus_Ratio);
  // The master's maxima the month started from, where a re-run starts.
  flds.Add_Num_Fld("MASTER_TYPE_LEVEL", d.Start_Master_Type_Level);
  flds.Add_Num_Fld("MASTER_BONUS_RATIO", d.Start_Master_Bonus_Ratio);
}

// For use without a run object: the period is brought to its text form here and the tax return
// switch is read from the globals, where the save uses its own Tax parameters.
void Distr_Report_Flds(const std::string& period_no, const C_Distr_Buffer& d, O_Flds& flds) {
  // Five columns, among them DISTR_STATUS and MAX_TYPE_LEVEL, are added by both calls, with values
  // that can differ, so the order of the calls matters.
  Distr_Master_Flds(d, flds);
  Distr_Month_Flds(Period_No_Text(period_no), d, DS_Globals().Tax_Return_Switch == kLogicTrue, flds);
}

// Counting starts anew with each call; zero or a negative number turns the seam off.
void Set_Month_Save_Fault(int nth_write) {
  g_fault_at = nth_write;
  g_fault_seen = 0;
}

// Hands back a fixed code so that a caller can log and return in one statement; the callers here
// ignore it and return the code of the failed write.
int Log_Calc_Error(const std::string& session_id, const std::string& text) {
  Write_Err_Log(session_id, text);
  return kErr_Database;
}

int c_ds_calc_bonus::next_write() {
  // Counts rows offered for writing, not statements run. Each saved distributor takes two counts,
  // first its master update and then its month row, so a seam of 4 set just before the month save
  // fails on the month row of the second distributor saved.
  if (g_fault_at <= 0 || ++g_fault_seen != g_fault_at) return 0;
  // The seam fires once and then disarms itself, so writes after the failure go through.
  g_fault_at = 0;
  // An error number already in the session is kept, so the first cause is not overwritten.
  if (Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, kErr_Sql_Exec);
  return kErr_Sql_Exec;
}

// Builds the condition for the distributors this run recalculates: those not held and, in a branch
// run, only those whose code starts with the branch's. Rows of all others are left untouched by
// the deletes. The values are appended to `bind`, and the caller must set every one of them on its
// query.
std::string c_ds_calc_bonus::calculated_set(const std::string& column, Bind& bind) const {
  bind.emplace_back("CALC_HELD", "0");
  std::string text = column + " In (Select CALC.DISTR_ID From &DS_DISTR_TBL CALC" +
                     " Where (CALC.HELD = :CALC_HELD Or CALC.HELD Is Null)";
  if (!f_icode.empty()) {
    bool escaped = false;
    // The call also reports whether the pattern contains escapes, and only then does the condition
    // need its ESCAPE clause.
    bind.emplace_back("CALC_DOWNLINE", Like_Prefix_Pattern(f_icode, &escaped));
    text += std::string(" And CALC.ICODE Like :CALC_DOWNLINE") + (escaped ? " ESCAPE \"!\"" : "");
  }
  return text + ")";
}

// Writes one row, straight to the table or through a batch when one is given. f_batch_first is
// shared by the whole object, so only one batch at a time may be fed through here; the master
// updates, which fill up alongside the month rows, keep their own f_master_first.
int c_ds_calc_bonus::write_row(O_Batch_Insert* batch, const char* table, O_Flds& rec, const std::string& distr_id) {
  // A seam failure skips both ways of writing and is reported under this row's own distributor.
  int rc = next_write();
  std::string failed = distr_id;
  if (rc == 0 && batch == nullptr) rc = Insert_Table_Rec(session_id, "SA", table, rec);
  if (rc == 0 && batch != nullptr) {
    // Noted before Add, because Add may run the batch and empty it.
    if (batch->Waiting() == 0) f_batch_first = distr_id;
    // A full batch runs now; its failure is of its rows, named by the first.
    failed = f_batch_first;
    rc = batch->Add(rec);
  }
  if (rc != 0) {
    Log_Calc_Error(session_id, "Error in writing distr " + failed);
    Result.failed_distr = failed;
    return rc;
  }
  // A row counts once the batch has taken it, even if it is still waiting; a flush that fails
  // later does not take it off again.
  ++Result.rows_written;
  return 0;
}

// Writes what is left in a batch after the last row. Without this call the rows of a batch that
// never filled up would not be reported as failed or written; no batch or an empty one is a
// success.
int c_ds_calc_bonus::flush_rows(O_Batch_Insert* batch) {
  if (batch == nullptr || batch->Waiting() == 0) return 0;
  const int rc = batch->Flush();
  if (rc != 0) {
    Log_Calc_Error(session_id, "Error in writing distr " + f_batch_first);
    Result.failed_distr = f_batch_first;
  }
  return rc;
}

// ---------------------------------------------------------------------------
// Deserving

int c_ds_calc_bonus::set_all_distr_deserve_bonus() {
  for (int i = 0; i < Distr_List.count(); ++i) ds_set_distr_deserve_bonus(*Distr_List.get_item(i));
  return 0;
}

void c_ds_calc_bonus::ds_set_distr_deserve_bonus(C_Distr_Buffer& d) const {
  // Not deserving until shown otherwise. Without a ladder, or with no step for the ratio, it stays
  // so and the note is left as it was.
  d.deserve_bouns = kLogicFalse;
  const C_DS_PD_Bonus* row = Ladder != nullptr ? Ladder->Bonus_By_ratio(d.PD_Bonus_Ratio) : nullptr;
  if (row == nullptr) return;
  const long double p = d.Personal_BP;
  // Own points equal to the minimum are enough; only below it do the recruits matter, and only
  // where the step asks for at least one.
  if (p >= row->MIN_PERSONAL_BP) {
    d.deserve_bouns = kLogicTrue;
  } else if (row->MIN_NEW_DISTR > 0) {
    // A recruit is a direct son, not a deeper one, who joined within the period, both end dates
    // included, and has at least MIN_NEW_DISTR_BP points of his own.
    int recruits = 0;
    for (const C_Distr_Buffer* son : d.Sons)
      if (son->Join_Date >= From_Date && son->Join_Date <= To_Date && son->Personal_BP >= row->MIN_NEW_DISTR_BP)
        ++recruits;
    if (recruits >= row->MIN_NEW_DISTR) d.deserve_bouns = kLogicTrue;
  }
  // The note names twice the shortfall, as the plan's texts always did.
  if (d.deserve_bouns == kLogicFalse) d.deserve_bouns_note = Distr_Deserve_Note(row->MIN_PERSONAL_BP, p);
}

std::string Distr_Deserve_Note(long double min_personal_bp, long double personal_bp) {
  // With a minimum of 100 and 70 personal points the note ends in 60. The run calls this only
  // below the minimum, so the figure is positive there.
  return deserve_note_start() + Num2Text(2 * (min_personal_bp - personal_bp));
}

// ---------------------------------------------------------------------------
// Activation deductions

int c_ds_calc_bonus::calc_distrs_activation_deduction() {
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(cp1256("حساب خصومات تنشيط الأعضاء"), "Calc Activation Deduction Distr data");
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  // Needs the PD ratio of every distributor settled beforehand, since the walks read the uplines'
  // ratios. A distributor's deduction can still grow while later ones are handled, so nothing that
  // uses it may be saved before the loop ends. The amounts are added up, so a second pass over the
  // same buffers would double them.
  for (int i = 0; i < Distr_List.count(); ++i) {
    C_Distr_Buffer* d = Distr_List.get_item(i);
    Calc_Distr_activation_deduction(*d);
    if (gate.Due())
      progress.Show_Process_Caption2(cp1256("حساب بيانات  ") + d->Distr_Id, " Calc  distr Data  " + d->Distr_Id);
  }
  return 0;
}

void c_ds_calc_bonus::Calc_Distr_activation_deduction(C_Distr_Buffer& d) {
  const int k = static_cast<int>(std::trunc(d.PD_Bonus_Ratio));
  // The thirds are rounded to 2 decimals and the 21 part takes the remainder, so the three always
  // add up to the amount: 100 gives 33.33, 33.33 and 33.34.
  const long double third = Round_Num(d.inv_activation_amount / 3, 2);
  long double part_15 = third;
  long double part_18 = third;
  long double part_21 = d.inv_activation_amount - 2 * third;
  // Records the distributor as bearer of his own part and sets the part to zero, so that it is not
  // passed on to an upline. The part must therefore be added to the deduction before this is
  // called.
  const auto own_15 = [&] {
    d.distr_activation_deduction_15 = &d;
    d.activation_deduction_15 = part_15;
    part_15 = 0;
  };
  const auto own_18 = [&] {
    d.distr_activation_deduction_18 = &d;
    d.activation_deduction_18 = part_18;
    part_18 = 0;
  };
  // A distributor bears the parts up to his own ratio and the rest goes up. Of 100, one at 15
  // bears 33.33, one at 18 bears 66.66 and one at 21 all of it; at any other ratio the whole 100
  // is passed on.
  switch (k) {
    case 15:
      d.activation_deduction += part_15;
      own_15();
      break;
    case 18:
      d.activation_deduction += part_15 + part_18;
      own_15();
      own_18();
      break;
    case 21:
      d.activation_deduction += d.inv_activation_amount;
      own_15();
      own_18();
      d.distr_activation_deduction_21 = &d;
      d.activation_deduction_21 = part_21;
      part_21 = 0;
      break;
    default:
      break;
  }
  calc_activation_deduction_for_others(d, part_15, part_18, part_21);
}

// Looks for an upline at 15, then 18, then 21. A part that finds no bearer moves on to the next
// ratio: with 100 from a distributor at 12 and no upline at 15, the one at 18 bears 66.66 and the
// one at 21 the last 33.34. What is left after the search at 21 is charged to nobody and not
// recorded.
void c_ds_calc_bonus::calc_activation_deduction_for_others(C_Distr_Buffer& d, long double& part_15,
                                                           long double& part_18, long double& part_21) {
  const auto record = [&](const C_Distr_Buffer*& bearer, long double& amount, long double& part,
                          const C_Distr_Buffer* upline) {
    // A part already placed arrives here as zero; without this test a later step would overwrite
    // its bearer and amount.
    if (part > 0) {
      bearer = upline;
      amount = part;
    }
    part = 0;
  };
  if (part_15 > 0) {
    f_distr_accessed_list.clear();
    if (C_Distr_Buffer* u = get_first_distr_with_pd_ratio(&d, 15)) {
      // Added before `record`, which sets the part to zero.
      u->activation_deduction += part_15;
      record(d.distr_activation_deduction_15, d.activation_deduction_15, part_15, u);
    }
  }
  if (part_15 + part_18 > 0) {
    f_distr_accessed_list.clear();
    // Each search starts again from the distributor himself, not from the bearer found before, so
    // it finds the nearest upline of that exact ratio.
    if (C_Distr_Buffer* u = get_first_distr_with_pd_ratio(&d, 18)) {
      u->activation_deduction += part_15 + part_18;
      record(d.distr_activation_deduction_15, d.activation_deduction_15, part_15, u);
      record(d.distr_activation_deduction_18, d.activation_deduction_18, part_18, u);
    }
  }
  if (part_15 + part_18 + part_21 > 0) {
    f_distr_accessed_list.clear();
    if (C_Distr_Buffer* u = get_first_distr_with_pd_ratio(&d, 21)) {
      u->activation_deduction += part_15 + part_18 + part_21;
      record(d.distr_activation_deduction_15, d.activation_deduction_15, part_15, u);
      record(d.distr_activation_deduction_18, d.activation_deduction_18, part_18, u);
      record(d.distr_activation_deduction_21, d.activation_deduction_21, part_21, u);
    }
  }
}

// Returns the nearest upline whose ratio equals `ratio` exactly, or null when the walk reaches a
// root. It starts with the sponsor, so `b` is not tested first.
C_Distr_Buffer* c_ds_calc_bonus::get_first_distr_with_pd_ratio(C_Distr_Buffer* b, long double ratio) {
  // The walk up, watching for a loop of sponsor links without keeping the
  // ids it passed (a mark moved to the walk's place at every power of two
  // steps is met again only inside a loop). A loop is logged with the ids
  // walked and ends the search without a bearer.
  const C_Distr_Buffer* mark = b;
  std::size_t steps = 0;
  std::size_t next_mark = 1;
  for (C_Distr_Buffer* at = b; at != nullptr && at->Sponsor != nullptr;) {
    C_Distr_Buffer* sponsor = at->Sponsor;
    // Tested before the loop check, so a bearer who is himself part of a loop is still found.
    if (sponsor->PD_Bonus_Ratio == ratio) return sponsor;
    if (sponsor == mark) {
      f_distr_accessed_list.clear();
      std::string ids;
      const C_Distr_Buffer* walked = b;
      // Walks the same steps again from the start and lists each sponsor before its son, so ids
      // repeat. For A and B sponsoring each other the loop is noticed with `steps` at 3, and the
      // list reads B,A,A,B,B,A,A,B.
      for (std::size_t k = 0; k <= steps; ++k, walked = walked->Sponsor)
        for (const C_Distr_Buffer* x : {const_cast<const C_Distr_Buffer*>(walked->Sponsor), walked}) {
          f_distr_accessed_list.push_back(x->Distr_Id);
          ids += (ids.empty() ? "" : ",") + x->Distr_Id.str();
        }
      Log_Calc_Error(session_id, "recursion circuler error  - distr list  " + ids);
      return nullptr;
    }
    at = sponsor;
    // The mark moves after 1, 2, 4, 8 and so on steps. The growing distance lets it end up inside
    // a loop of any length, with enough steps before the next move to come round to it again.
    if (++steps == next_mark) {
      mark = at;
      next_mark *= 2;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Saving

long double c_ds_calc_bonus::Distr_Bonus_Amount(const C_Distr_Buffer& d) {
  // Kept as the plan has it: the net starts from the PD amount before
  // qualification; the fixed director bonus is not part of it.
  return d.PD_Bonus_Amount + d.Dir_Bonus_Amount + d.Gold_Bonus_Amount + d.Saphire_Bonus_Amount +
         d.Diamond_Bonus_Amount - d.Exp_Percent_Amount;
}

// Not rounded, and it may be zero or negative; the net-bonus save leaves such distributors out.
// The tax return is not part of it.
long double c_ds_calc_bonus::Distr_Net_Bonus(const C_Distr_Buffer& d) {
  return Distr_Bonus_Amount(d) - d.activation_deduction - d.distr_deduction - d.catalogs_discount - d.Tax_Amount;
}

int c_ds_calc_bonus::DS_Save_Distr_Month_Data() {
  // Tested before the delete, so a run that does not save leaves the earlier results in place.
  if (Save_List == kLogicFalse) return 0;
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(cp1256("حفظ بيانات الأعضاء"), "Saving Distributors Data");
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  // The rows of the period this run replaces go first.
  int rc = delete_earlier_results(f_icode);
  if (rc != 0) return rc;
  O_Batch_Insert month_rows(session_id, "SA", "DS_MONTH_CALC_DISTR_TBL");
  // The member points to a local batch, so it must be null again before this method returns. That
  // is why a failure in the loop ends it through `rc` instead of returning from inside.
  f_month_rows = &month_rows;
  O_Multi_Row_Update master_rows(session_id, "DS_DISTR_TBL");
  f_master_rows = &master_rows;
  // Only the first f_loaded buffers are saved; any further ones in the list get no master update
  // and no month row.
  for (int i = 0; i < f_loaded && i < Distr_List.count() && rc == 0; ++i) {
    C_Distr_Buffer* d = Distr_List.get_item(i);
    if (gate.Due())
      progress.Show_Process_Caption2(cp1256("حفظ بيانات العضو رقم ") + d->Distr_Id + "  " + std::to_string(i),
                                     "Saving Data of Distributor No " + d->Distr_Id + "  " + std::to_string(i));
    // Buffers above the level of the run's root are skipped.
    if (d->Distr_Level < Root_Distr_level) continue;
    rc = DS_Save_Distr_Data2Disk(*d);
  }
  // The updates still waiting are written before the last month rows, and a failure here stops
  // those from being flushed.
  if (rc == 0 && master_rows.Waiting() > 0) {
    rc = master_rows.Flush();
    if (rc != 0) {
      Log_Calc_Error(session_id, "Error in writing distr " + f_master_first);
      Result.failed_distr = f_master_first;
    }
  }
  if (rc == 0) rc = flush_rows(&month_rows);
  f_month_rows = nullptr;
  f_master_rows = nullptr;
  return rc;
}

int c_ds_calc_bonus::DS_Save_Distr_Data2Disk(C_Distr_Buffer& d) {
  // The master: only what the run computes; the maxima never lowered.
  O_Flds keys;
  keys.Add_Text_Fld("DISTR_ID", d.Distr_Id);
  O_Flds set;
  master_computed_flds(d, set);
  int rc = next_write();
  std::string failed = d.Distr_Id;
  // Without an open batch, that is outside DS_Save_Distr_Month_Data, the master row is updated at
  // once.
  if (rc == 0 && f_master_rows == nullptr) rc = Update_Table_Flds_Std(session_id, "DS_DISTR_TBL", &keys, "", set, nullptr, 0);
  if (rc == 0 && f_master_rows != nullptr) {
    // A full batch runs now; its failure is of its rows, named by the first.
    if (f_master_rows->Waiting() == 0) f_master_first = d.Distr_Id;
    failed = f_master_first;
    rc = f_master_rows->Add(keys, set);
  }
  if (rc != 0) {
    Log_Calc_Error(session_id, "Error in writing distr " + failed);
    Result.failed_distr = failed;
    return rc;
  }
  ++Result.rows_written;

  O_Flds rec;
  Distr_Month_Flds(Calc_Period_No, d, Tax.Tax_Return, rec);
  rec.Add_Text_Fld("DISTR_ID", d.Distr_Id);
  rec.Add_Text_Fld("PERIOD_NO", Calc_Period_No);
  return write_row(f_month_rows, "DS_MONTH_CALC_DISTR_TBL", rec, d.Distr_Id);
}

// Replaces the period's activation rows: deletes those of the recalculated distributors, then
// inserts one row per part borne, up to three for each distributor. It does not test Save_List
// itself.
int c_ds_calc_bonus::DS_Save_Distr_activation_deduction_Data2Disk() {
  Bind bind = {{"PERIOD_NO", Calc_Period_No}};
  const std::string in = calculated_set("DISTR_ID", bind);
  O_Query remove;
  remove.SQL() = {"Delete From &DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL", " Where PERIOD_NO = :PERIOD_NO", "   And " + in};
  for (const auto& [name, value] : bind) remove.Params().Set_Text(name, value);
  if (const int rc = remove.Exec_Query(session_id); rc != 0) return rc;

  O_Batch_Insert rows(session_id, "SA", "DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL");
  // Must follow the deduction step, which fills in the bearers and amounts read here. It goes
  // through the whole list, not just the first f_loaded.
  for (int i = 0; i < Distr_List.count(); ++i) {
    const C_Distr_Buffer* d = Distr_List.get_item(i);
    const struct {
      int ratio;
      const C_Distr_Buffer* bearer;
      long double amount;
    } parts[] = {{15, d->distr_activation_deduction_15, d->activation_deduction_15},
                 {18, d->distr_activation_deduction_18, d->activation_deduction_18},
                 {21, d->distr_activation_deduction_21, d->activation_deduction_21}};
    for (const auto& part : parts) {
      // A distributor without an activation amount can still be named as his own bearer with zero;
      // such parts give no row.
      if (part.amount <= 0) continue;
      O_Flds rec;
      rec.Add_Text_Fld("DISTR_ID", d->Distr_Id);
      rec.Add_Text_Fld("PERIOD_NO", Calc_Period_No);
      rec.Add_Date_Fld("PERIOD_DATE", From_Date);
      rec.Add_Num_Fld("PD_RATIO", part.ratio);
      // The one who bears the part, which is the distributor himself when his own ratio covers it.
      rec.Add_Text_Fld("FATHER_DISTR_ID", part.bearer != nullptr ? part.bearer->Distr_Id.str() : std::string());
      rec.Add_Num_Fld("ACTIVATION_DEDUCTION", part.amount);
      if (const int rc = write_row(&rows, "DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL", rec, d->Distr_Id); rc != 0)
        return rc;
    }
  }
  return flush_rows(&rows);
}

// Works in a fixed order: read what the old rows hand on, delete them, then insert the new ones.
// Reading after the delete would lose the holds set by hand.
int c_ds_calc_bonus::DS_Save_Distr_bonus_summary2disk() {
  // What the replaced rows hand on, by distributor (the first row of each).
  std::unordered_map<std::string, Kept_Net_Row> kept;
  Bind bind = {{"PERIOD_DATE", From_Date}, {"BONUS_TYPE", "1"}};
  const std::string in = calculated_set("A.DISTR_ID", bind);
  {
    // The rows stream in id order; only the first row of each distributor
    // counts, and it is kept only when it hands something on (most rows are
    // the run's own, with nothing set by hand).
    O_Query old_rows;
    old_rows.SQL() = {"Select A.DISTR_ID,A.EXP_DATE,A.TRANS_STATUS,A.ANAME,A.LNAME",
                      " From &DS_MONTH_DISTR_NET_BONUS_TBL A", " Where A.PERIOD_DATE = :PERIOD_DATE",
                      "   And A.BONUS_TYPE = :BONUS_TYPE", "   And " + in, " Order By A.DISTR_ID"};
    for (const auto& [name, value] : bind) old_rows.Params().Set_Text(name, value);
    std::string previous;
    // Keeps a first row with an empty id from being taken for a repeat of the still empty
    // `previous`.
    bool first = true;
    const int rc = Stream_Query_Rows(old_rows, session_id, [&](const O_Stream_Row& row) {
      std::string id = Trim_Text(row.Stored_Text("DISTR_ID"));
      if (!first && id == previous) return;
      first = false;
      previous = id;
      Kept_Net_Row kept_row;
      kept_row.exp_date = Trim_Text(row.Stored_Text("EXP_DATE"));
      kept_row.lname = row.Stored_Text("LNAME");
      kept_row.aname = row.Stored_Text("ANAME");
      // A hold with an empty note, or one shorter than the fixed start, also counts as set by
      // hand, since the comparison then finds a difference.
      kept_row.held_by_hand = Trim_Text(row.Stored_Text("TRANS_STATUS")) == std::string(1, kLogicTrue) &&
                              kept_row.aname.compare(0, deserve_note_start().size(), deserve_note_start()) != 0;
      if (!kept_row.held_by_hand) kept_row.aname.clear();
      if (kept_row.exp_date.empty() && kept_row.lname.empty() && !kept_row.held_by_hand) return;
      kept.emplace(std::move(id), std::move(kept_row));
    });
    if (rc != 0) return rc;
  }
  // Bound afresh, because calculated_set appends to the list it is given and the delete names its
  // column without the alias A.
  Bind remove_bind = {{"PERIOD_DATE", From_Date}, {"BONUS_TYPE", "1"}};
  const std::string remove_in = calculated_set("DISTR_ID", remove_bind);
  O_Query remove;
  remove.SQL() = {"Delete From &DS_MONTH_DISTR_NET_BONUS_TBL", " Where PERIOD_DATE = :PERIOD_DATE",
                  "   And BONUS_TYPE = :BONUS_TYPE", "   And " + remove_in};
  for (const auto& [name, value] : remove_bind) remove.Params().Set_Text(name, value);
  if (const int rc = remove.Exec_Query(session_id); rc != 0) return rc;

  O_Batch_Insert rows(session_id, "SA", "DS_MONTH_DISTR_NET_BONUS_TBL");
  // Without loaded parameters this counts as off and the tax return column is left out of every
  // row.
  const bool self_contractor = DS_Param && Trim_Text(DS_Param->Param_Text("DS_USE_SELF_CONTRACTOR")) == std::string(1, kLogicTrue);
  for (int i = 0; i < f_loaded && i < Distr_List.count(); ++i) {
    const C_Distr_Buffer* d = Distr_List.get_item(i);
    const long double net = Distr_Net_Bonus(*d);
    // Nothing to pay means no row, even where the old row had something to hand on.
    if (net <= 0) continue;
    const auto old = kept.find(d->Distr_Id);
    const bool held = old != kept.end() && old->second.held_by_hand;
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", d->Distr_Id);
    rec.Add_Date_Fld("PERIOD_DATE", From_Date);
    rec.Add_Text_Fld("EXP_DATE", old != kept.end() ? old->second.exp_date : "");
    rec.Add_Text_Fld("BONUS_TYPE", "1");
    // True holds the payment back: either the old hold set by hand is carried on, even if the
    // distributor now deserves the bonus, or the run found him not deserving.
    rec.Add_Logic_Fld("TRANS_STATUS", held || d->deserve_bouns != kLogicTrue ? kLogicTrue : kLogicFalse);
    rec.Add_Text_Fld("ANAME", held ? old->second.aname : d->deserve_bouns_note.str());
    rec.Add_Text_Fld("LNAME", old != kept.end() ? old->second.lname : "");
    // The test above used the unrounded net, so a net of 0.4 still gets a row, with an amount of
    // 0.
    const long double amount = Round_Num(net, 0);
    rec.Add_Num_Fld("TRANS_AMOUNT", amount);
    rec.Add_Num_Fld("BONUS_AMOUNT", Distr_Bonus_Amount(*d));
    if (self_contractor) rec.Add_Num_Fld("TAX_RET_AMOUNT", d->Tax_RET_Amount);
    if (const int rc = write_row(&rows, "DS_MONTH_DISTR_NET_BONUS_TBL", rec, d->Distr_Id); rc != 0) return rc;
    // Sums the rounded amounts, held rows included, so the total agrees with the TRANS_AMOUNT
    // values written rather than with the exact nets.
    Result.net_total += amount;
  }
  return flush_rows(&rows);
}

}  // namespace vdo
