// The monthly bonus run: the calculator `c_ds_calc_bonus` that works out a
// month (one period of module "SA") for every distributor, or for a start
// distributor's downline, and `Run_Month_Bonus` that the month-calculation
// document calls from its save. This file holds the run's frame, the loading
// of the month's distributors with their month status, the sponsor tree and
// step 9's walk; the calculator is an `O_Month_Rules` (month_rules.h), whose
// rules and roll-up step 9 applies to each buffer. The deserving and the
// saving fill steps 10 and 11.
//
// How the run holds its data:
//   - the calculator owns its buffer list (`Distr_List`); the process-wide
//     `Distr_Buffer_List` is the bonus report's and a run never finds, clears
//     or frees it;
//   - the tree is built through the sponsor index (sponsor_index.h), linear
//     in the number of distributors; a sponsor that was not loaded (held,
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
// The period is refused, before anything is read or written, when it is no
// whole number, when the session has no periods of module "SA", or when it
// lies outside 1 to their last open period; a start distributor with no
// stored ICODE is refused the same way. A refusal sets the session's error
// number to kErr_Date_Out_Of_Periods (kErr_Code_Not_In_Master for the start
// distributor) and gives its message in both languages in the result.
// Period numbers are bound and compared as `Period_No_Text`.
//
// The load runs one query of the distributors with their period points and
// three grouped queries (the year's earlier bonuses, the month's activation
// amount, the month's deductions) merged by distributor id; the figures are
// those of one query with correlated sums.
//
// Progress goes to the network library's panel (network_progress.h), per
// distributor at most every 250 ms. Everything runs on the user-interface
// thread, inside whatever transaction the caller holds.
#pragma once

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
#include "distribution/network/plan_records.h"

namespace vdo {

class O_Query;

// What a run tells its caller beyond its status.
struct T_Month_Bonus_Result {
  int status = 0;
  std::string amessage;  // a refusal's message (cp1256)
  std::string lmessage;
  int loaded = 0;        // distributors loaded
  int placeholders = 0;  // sponsors that were not loaded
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
  // itself when an id is given) into `Distr_List`, then deletes the period's
  // earlier month rows of the same set. 0, a refusal's or a query's status.
  int load_distr_list(const std::string& session, const std::string& start_distr_id, const std::string& period_no);
  // One buffer from the current row of the distributors' query.
  void load_one_distr(const O_Query& row);
  // The month status of `Distr_Rec` (`Set_Month_Status` with the run's dates
  // and parameters).
  void DS_Set_Distr_Status_Data();
  // Links sons to sponsors, adds the placeholders, cuts the cycles and sets
  // `Calc_Order`. 0.
  int build_distr_tree();

  // Step 9: in `Calc_Order`, each buffer's own figures by the rules
  // (`DS_Calc_All_Distr_Bonus`), its roll-up into its sponsor (unless it is
  // `Root_Distr_Id`) and the separated level of its sons' downlines. 0.
  int calc_distr_bonus();
  // Steps 10 and 11: deserving and activation deductions, and the saving.
  // Each 0 until they are built.
  int set_all_distr_deserve_bonus();
  int calc_distrs_activation_deduction();
  int save_month_data();
  int save_activation_deductions();
  int save_net_bonuses();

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

  int f_loaded = 0;  // buffers loaded before the placeholders
  std::unordered_map<std::string, long double> f_year_bonus;
  std::unordered_map<std::string, long double> f_activation;
  std::unordered_map<std::string, long double> f_deduction;
  bool f_names = false;  // the row's names are kept
};

// A calculator for the session and period with the caller's progress list
// attached runs `calc_bonus` from the start id and is freed; its status is
// returned and, with a result, what the run tells beyond it.
int Run_Month_Bonus(const std::string& session_id, const std::string& start_distr_id, const std::string& period_no,
                    TStringList* progress_list, T_Month_Bonus_Result* result = nullptr);

}  // namespace vdo
