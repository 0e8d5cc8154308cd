// The monthly bonus run: the calculator `c_ds_calc_bonus` that works out a
// month (one period of module "SA") for every distributor, or for a start
// distributor's downline, and `Run_Month_Bonus` that the month-calculation
// document calls from its save. This file holds the run's frame, the loading
// of the month's distributors with their month status, the sponsor tree and
// step 9's walk; the calculator is an `O_Month_Rules` (month_rules.h), whose
// rules and roll-up step 9 applies to each buffer. Steps 10 and 11 (who
// deserves the bonus, the activation deductions, the saving) are in
// month_save.cpp.
//
// How the run holds its data:
//   - the calculator owns its buffer list (`Distr_List`); the process-wide
//     `Distr_Buffer_List` is the bonus report's and a run never finds, clears
//     or frees it;
//   - the tree is built through the sponsor index (sponsor_index.h), linear
//     in the number of distributors, reading the buffers' own ids in place;
//     every loaded buffer's sons lie in one array of the calculator, each
//     buffer's `Sons` a row of it; a sponsor that was not loaded (held,
//     outside the start distributor's downline, no row) gets a placeholder
//     buffer, appended after every loaded buffer;
//   - `Calc_Order` is the order in which buffers are calculated: every
//     distributor after all its sons (by its depth in the built tree), the
//     load order (stored DISTR_LEVEL descending, then id) only breaking ties
//     between equal depths, and the placeholders last;
//   - a sponsor cycle does not stop the run: every cycle is written to the
//     error log naming its members, cut at its first member in load order
//     (that member is calculated as a root, its stored SPONSOR_ID kept), and
//     its members are named in the run's result.
//
// What a re-run replaces, and what it keeps:
//   - the month rows, activation rows and net-bonus rows of BONUS_TYPE "1"
//     of the distributors the run calculated (not held; with a start
//     distributor, its downline), nothing else: rows of other types, of
//     held distributors and of other downlines stay;
//   - a replaced net-bonus row hands its payment code (LNAME), EXP_DATE
//     and a hold set by hand (TRANS_STATUS "1" whose ANAME is not the run's
//     deserve note) to the distributor's new row;
//   - a month with payments (DS_PAY_FOR_DISTR_TBL rows of its first day) is
//     refused with kDS_Bonus_Is_Paid before anything is written;
//   - the types and ratios reached decide with the maximum reached before
//     the period: the month rows' of earlier periods (each keeps the maxima
//     reached up to its month) and the master's as it stood before any
//     month of the period or a later one was saved (the master's own while
//     none is; once one is, the master holds what the run raised, and the
//     month rows keep the master's maxima they started from, MASTER_*);
//     the master gets the highest of that and of every month's, so a
//     re-run, however often, writes what one run writes on the same rows
//     and lowers nothing a month reached;
//   - the month's place in the type history (YEAR_DISTR_TYPE) is decided
//     afresh: empty when no type qualifies;
//   - the master row gets only the columns the run computes (history texts,
//     types, levels, status, ratio), never the sponsor, level or ICODE.
//
// The period is refused, before anything is read or written, when it is no
// whole number, when the session has no periods of module "SA", or when it
// lies outside 1 to their last open period; a start distributor with no
// stored ICODE is refused the same way. A refusal sets the session's error
// number to kErr_Date_Out_Of_Periods (kErr_Code_Not_In_Master for the start
// distributor) and gives its message in both languages in the result.
// Period numbers are bound and compared as `Period_No_Text`.
//
// The load runs one query of the distributors with their period points and
// four grouped queries (the maxima of earlier months, the year's earlier
// bonuses, the month's activation amount, the month's deductions) merged by
// distributor id; the figures are those of one query with correlated sums.
// Rows stream into the buffers (no table of loaded rows is kept), and the
// grouped figures go straight into the buffers through a list sorted by id.
// With a start distributor the grouped queries keep to its downline, unless
// the downline holds at least half the network: they then read every
// distributor's figures and pass over those not loaded.
// The saving writes every row many to a statement on a database server:
// the master rows through the multi-row update (data/multi_row_update.h),
// the others through batch_insert.h.
//
// Progress goes to the network library's panel (network_progress.h), per
// distributor at most every 250 ms. Everything runs on the user-interface
// thread, inside whatever transaction the caller holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/lines.h"
#include "core/types.h"
#include "distribution/core/distr_records.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/bonus_ladders.h"
#include "distribution/network/month_rules.h"
#include "distribution/network/pay_rules.h"
#include "distribution/network/plan_records.h"

namespace vdo {

class O_Batch_Insert;
class O_Multi_Row_Update;
class O_Stream_Row;
struct T_Distr_Row_Columns;

// What a run tells its caller beyond its status.
struct T_Month_Bonus_Result {
  int status = 0;
  std::string amessage;  // a refusal's or a failed write's message (cp1256)
  std::string lmessage;
  std::string failed_distr;  // the distributor whose row could not be written
  int loaded = 0;        // distributors loaded
  int placeholders = 0;  // sponsors that were not loaded
  int rows_written = 0;  // master, month, activation and net-bonus rows
  long double net_total = 0;  // the net-bonus rows' TRANS_AMOUNT
  // Seconds spent rebuilding the period's points from the invoices (a
  // write before the load), loading (plan, parameters, distributors with
  // their points and grouped figures), linking, calculating (rules,
  // deserving, deductions) and saving (the earlier rows deleted, the new
  // ones written).
  double points_seconds = 0;
  double load_seconds = 0;
  double link_seconds = 0;
  double calc_seconds = 0;
  double save_seconds = 0;
  // The members of every sponsor cycle, cycle after cycle, each cycle from
  // the member where it was cut.
  std::vector<std::string> cycle_distrs;
};

// The run's summary for a command line or a log: the status, the counts and,
// when there were cycles, how many distributors lay on them and their ids.
std::string Month_Bonus_Summary(const T_Month_Bonus_Result& result);

// The month's status rules (see `DS_Set_Distr_Status_Data`) on one buffer:
// its `Year_Status`, dates and `Is_Active_This_Month` read, its
// `Distr_Current_Status` and `Year_Status` set.
struct T_Month_Status_Window {
  std::string From_Date;
  std::string To_Date;
  int Inactive_Months = 0;
  int Terminated_Months = 0;
};
void Set_Month_Status(C_Distr_Buffer& distr, int period_no, const T_Month_Status_Window& window);

// The same rules for every buffer of one run: the window's date shifts
// (base date plus the inactive months, plus the terminated months) are
// worked out once per distinct base date, of which a network has few.
class O_Month_Status {
 public:
  O_Month_Status(int period_no, T_Month_Status_Window window);
  void Apply(C_Distr_Buffer& distr);
  // Whether these are the rules of that period and window.
  bool Same(int period_no, const T_Month_Status_Window& window) const {
    return period_no == f_period_no && window.From_Date == f_window.From_Date && window.To_Date == f_window.To_Date &&
           window.Inactive_Months == f_window.Inactive_Months && window.Terminated_Months == f_window.Terminated_Months;
  }

 private:
  int f_period_no = 0;
  int f_prev_month = 0;  // the month of the period before; below 1 for none
  T_Month_Status_Window f_window;
  // By base date: the first inactive day and the first terminated day.
  std::unordered_map<std::uint32_t, std::pair<std::string, std::string>> f_shifted;
};

class c_ds_calc_bonus : public O_Month_Rules {
 public:
  // `create`: the session and the period as given; `period_date` the first
  // day of that period ("" when the session's "SA" periods cannot date it).
  c_ds_calc_bonus(std::string session_id, std::string period_no);
  static std::unique_ptr<c_ds_calc_bonus> create(const std::string& session_id, const std::string& period_no);
  c_ds_calc_bonus(const c_ds_calc_bonus&) = delete;
  c_ds_calc_bonus& operator=(const c_ds_calc_bonus&) = delete;
  ~c_ds_calc_bonus();

  // The run (an empty id: the whole network). 0, or the refusal's or the
  // first failing step's status, which also becomes the session's error
  // number when that is 0.
  int calc_bonus(const std::string& start_distr_id);

  // Loads the period's distributors (the start distributor's downline with
  // itself when an id is given) into `Distr_List`, in the load order (stored
  // DISTR_LEVEL descending, a null level last, then id). 0, a refusal's or
  // a query's status.
  int load_distr_list(const std::string& session, const std::string& start_distr_id, const std::string& period_no);
  // One buffer from the current row of the distributors' query.
  void load_one_distr(const O_Stream_Row& row, const T_Distr_Row_Columns& columns);
  // The month status of `Distr_Rec` (`Set_Month_Status` with the run's dates
  // and parameters).
  void DS_Set_Distr_Status_Data();
  // Links sons to sponsors, adds the placeholders, cuts the cycles and sets
  // `Calc_Order`. 0.
  int build_distr_tree();

  // The plan (ladders, types, qualification and bonus units and groups,
  // catalogue discounts) and the parameters the rules read. 0 or the first
  // failing load's status.
  int DS_Load_General_Calc_Data();

  // The bonus report's recalculation of a downline (month_recalc.cpp): the
  // run's loading, sponsor tree and rules on the start distributor's
  // downline, no deserving, no activation. `list` (null: the process-wide
  // `Distr_Buffer_List`, made when missing) is emptied and then holds the
  // buffers of the downline with the placeholders of sponsors not loaded;
  // each buffer owns its sons' list, so the list lives on after the
  // calculator. With `save` "1" the downline's month rows are replaced as
  // the run replaces them (a paid month is refused); with "0" nothing is
  // written and no separated level is set. 0, a refusal's status (a period
  // outside the session's periods: kErr_Date_Out_Of_Periods; a start
  // distributor that is not in the master: kErr_Code_Not_In_Master) or the
  // first failing step's.
  int Calc_Distr_Month_From_Level(const std::string& start_distr_id, T_Logic save, c_distr_buffer_list* list);
  // Its steps: the work with the start's id logged when a step fails, then
  // the saving (only with `Save_List` "1") and the buffers handed to the
  // list; the loading, linking and calculating.
  int DS_Get_Distr_Month_Data(const std::string& session, const std::string& start_distr_id,
                              const std::string& period_no);
  int DS_Load_Calc_Distr_Month_Data(const std::string& session, const std::string& start_distr_id,
                                    const std::string& period_no);
  // One buffer's step: its figures by the rules, its roll-up into its
  // sponsor (unless it is `Root_Distr_Id`), the separated level of its
  // sons' downlines (only with `Save_List` "1").
  void DS_Calc_Distr_Bonus(C_Distr_Buffer& d);
  // The buffer of the id in the list the recalculation fills; null.
  C_Distr_Buffer* DS_Get_Distr_Data_From_List(const std::string& distr_id) const;

  // Step 9: in `Calc_Order`, each buffer's own figures by the rules
  // (`DS_Calc_All_Distr_Bonus`), its roll-up into its sponsor (unless it is
  // `Root_Distr_Id`) and the separated level of its sons' downlines. 0.
  int calc_distr_bonus();
  // Step 10: whether each buffer deserves its bonus, then the activation
  // amounts spread over the distributors and the uplines that bear them.
  // Both 0.
  int set_all_distr_deserve_bonus();
  void ds_set_distr_deserve_bonus(C_Distr_Buffer& d) const;
  int calc_distrs_activation_deduction();
  void Calc_Distr_activation_deduction(C_Distr_Buffer& d);
  // The 15, 18 and 21 parts the distributor does not bear himself go to the
  // first uplines at those PD ratios; a part without bearer is dropped.
  void calc_activation_deduction_for_others(C_Distr_Buffer& d, long double& part_15, long double& part_18,
                                            long double& part_21);
  // The first upline of `b` whose PD ratio equals the ratio exactly; null
  // when none, or when the walk meets a distributor twice (logged).
  C_Distr_Buffer* get_first_distr_with_pd_ratio(C_Distr_Buffer* b, long double ratio);

  // Step 11. Each 0 or the first failing write's status, which is also the
  // session's error number; a failing distributor is logged and named in
  // `Result`.
  // The period's earlier month rows of the calculated set deleted, then the
  // master and month rows of every loaded buffer (when `Save_List` is not
  // "0").
  int DS_Save_Distr_Month_Data();
  int DS_Save_Distr_Data2Disk(C_Distr_Buffer& d);
  // The period's activation rows of the calculated distributors, replaced.
  int DS_Save_Distr_activation_deduction_Data2Disk();
  // The period's net-bonus rows of type "1" of the calculated distributors,
  // replaced (see the header comment).
  int DS_Save_Distr_bonus_summary2disk();
  // The bonus the net starts from, and the net.
  static long double Distr_Bonus_Amount(const C_Distr_Buffer& d);
  static long double Distr_Net_Bonus(const C_Distr_Buffer& d);

  std::string session_id;
  std::string period;
  std::string period_date;
  std::unique_ptr<C_DS_Distr_Types> Distr_Types;
  std::unique_ptr<C_DS_PD_Bonuses> PD_Bonuses;
  std::unique_ptr<TC_DS_CATALOGS_DISCOUNT> catalogs_discount;
  std::unique_ptr<C_DS_QUAL_UNITS> Qual_Units;
  std::unique_ptr<C_DS_Qual_Groups> Qual_Groups;
  std::unique_ptr<C_DS_BONUS_UNITS> Bonus_Units;
  std::unique_ptr<C_DS_BONUS_Groups> Bonus_Groups;
  std::unique_ptr<C_DS_Retail_Bonuses> Retail_Bonuses;
  std::unique_ptr<TC_SA_Params> DS_Param;
  std::string Root_Distr_Id;
  int Root_Distr_level = 0;
  C_Distr_Buffer* Distr_Rec = nullptr;
  C_Distr_Buffer* Sponsor_Rec = nullptr;
  // `Save_List`, `Calc_Period_No`, `From_Date` and `f_allow_under_range`
  // are the rules' (month_rules.h).
  std::string To_Date;
  TStringList f_distr_accessed_list;
  TStringList* f_show_string_list = nullptr;  // the caller's, not owned

  // The run's buffers, and the order in which they are calculated.
  c_distr_buffer_list Distr_List;
  std::vector<C_Distr_Buffer*> Calc_Order;
  T_Month_Bonus_Result Result;

  // The status window; set from `DS_Param` when the run loads it.
  int Inactive_Months = 0;
  int Terminated_Months = 0;
  long double Min_Recruit_BP = 0;

 private:
  // Refuses the period (or the start id) unless the run can date it; 0.
  int check_period(const std::string& period_no);
  int refuse(int status, const std::string& atext, const std::string& ltext);
  int delete_earlier_results(const std::string& icode);
  // Refuses a month with payments (kDS_Bonus_Is_Paid); 0.
  int check_not_paid(const std::string& from_date);
  // Whether the write counted next may run (the test seam); its status.
  int next_write();
  // The condition on DISTR_ID that selects the distributors the run
  // calculates (bound values added to `bind`).
  std::string calculated_set(const std::string& column, std::vector<std::pair<std::string, std::string>>& bind) const;

  // Writes a saving's row: into the batch when one is given, else alone.
  // Its status; on failure the distributor is logged and named in `Result`
  // (for a batch, the first distributor of the rows it held).
  int write_row(O_Batch_Insert* batch, const char* table, O_Flds& rec, const std::string& distr_id);
  int flush_rows(O_Batch_Insert* batch);

  std::string f_icode;  // the start distributor's ICODE; "" for the network
  O_Batch_Insert* f_month_rows = nullptr;  // the month rows' batch while saving
  std::string f_batch_first;               // the first distributor of the waiting rows
  O_Multi_Row_Update* f_master_rows = nullptr;  // the master rows' writer while saving
  std::string f_master_first;                   // the first distributor of its waiting rows

  void free_general_calc_data();
  // Gives every buffer its own sons' list and hands the buffers to the
  // recalculation's list.
  void hand_over_buffers();
  bool f_load_activation = true;  // the activation amounts are loaded
  c_distr_buffer_list* f_report_list = nullptr;  // the recalculation's list, not owned

  std::unique_ptr<O_Month_Status> f_status;  // the load's status rules
  // Every loaded buffer's sons, each buffer's `Sons` a row of them.
  std::vector<C_Distr_Buffer*> f_son_links;
  int f_loaded = 0;  // buffers loaded before the placeholders
  bool f_names = false;  // the row's names are kept
};

// A calculator for the session and period with the caller's progress list
// attached runs `calc_bonus` from the start id and is freed; its status is
// returned and, with a result, what the run tells beyond it.
// Runs in one session transaction: its own when the caller holds none
// (committed when the run succeeds, rolled back otherwise), else the
// caller's, whose error number the run sets when it fails.
// Before it, the run claims the company's period (month_claim.h; under the
// session's own claim when it holds one): another run of the period is
// refused with kErr_Rec_In_Use, its holder named in the result's messages,
// and nothing is read or written. The claim is let go when the run ends.
int Run_Month_Bonus(const std::string& session_id, const std::string& start_distr_id, const std::string& period_no,
                    TStringList* progress_list, T_Month_Bonus_Result* result = nullptr);

// The bonus report's recalculation: a calculator for the session and
// period runs `Calc_Distr_Month_From_Level` and is freed. Its status.
int Recalc_Distr_Month(const std::string& session_id, const std::string& start_distr_id, const std::string& period_no,
                       T_Logic save, c_distr_buffer_list* list);

// A buffer's fields as the bonus report reads them: `Distr_Master_Flds`,
// then `Distr_Month_Flds`, added to `flds`.
void Distr_Report_Flds(const std::string& period_no, const C_Distr_Buffer& d, O_Flds& flds);
// The master-row fields the run writes of a buffer (DISTR_ID with the
// history texts, types, levels, status and ratio).
void Distr_Master_Flds(const C_Distr_Buffer& d, O_Flds& flds);
// The month-row fields the run writes of a buffer, for the period.
void Distr_Month_Flds(const std::string& period_no, const C_Distr_Buffer& d, bool tax_return, O_Flds& flds);

// Whether the run can calculate the period: a whole number from 1 to the
// last open period of the session's periods of module "SA". 0, or
// kErr_Date_Out_Of_Periods with the refusal's message in both languages.
int Check_Bonus_Period(const std::string& session_id, const std::string& period_no, std::string& amessage,
                       std::string& lmessage);

// The hold reason of a net-bonus row whose distributor does not deserve the
// month's bonus: the note with twice the personal BP short of the PD step's
// minimum.
std::string Distr_Deserve_Note(long double min_personal_bp, long double personal_bp);

// Logs the text as one entry of the session's error log; -1057.
int Log_Calc_Error(const std::string& session_id, const std::string& text);

// The test seam between the run's steps, called on the user-interface
// thread with each step as it ends:
//   "claim"            the run claimed its period (not when it runs under
//                      its session's earlier claim), before its transaction;
//   "points"           the period's points were rebuilt (the first write);
//   "load", "link", "calculate"  those phases;
//   "month rows"       the saving wrote the master and month rows;
//   "activation rows"  then the activation rows;
//   "save"             the saving ended (the net-bonus rows written);
//   "committed"        the run's own transaction committed, its claim still
//                      held.
// From "points" to "save" the run is inside its transaction. A test holds a
// run there, or ends its process there. Null switches it off.
using T_Month_Run_Seam = std::function<void(const std::string& step)>;
void Set_Month_Run_Seam(T_Month_Run_Seam seam);

// The test seam of the saving: the n-th row write of the next runs (from 1;
// 0 switches it off) fails with kErr_Sql_Exec as a refused statement would.
void Set_Month_Save_Fault(int nth_write);

}  // namespace vdo
