// The bonus report's recalculation of a downline's month: the run's own
// loading, sponsor tree and rules (month_bonus.cpp, month_rules.h) on the
// start distributor's downline, into the report's buffer list.
//
// What differs from the run: no deserving and no activation deductions
// (`deserve_bouns` stays "0", the activation figures 0); the start
// distributor is not rolled into its sponsor; with the save flag "0"
// nothing is written and no separated level set. Deductions are read by the
// run's rule (the bonus month they are stored under) and every distributor
// is calculated after its sons in the built tree (cycles logged and cut), so
// for the same downline and period the buffers hold the run's month figures.
#include <chrono>

#include "core/codec.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/distr_utils.h"
#include "distribution/network/month_bonus.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/network_queries.h"

namespace vdo {

int Recalc_Distr_Month(const std::string& session_id, const std::string& start_distr_id, const std::string& period_no,
                       T_Logic save, c_distr_buffer_list* list) {
  auto calc = c_ds_calc_bonus::create(session_id, period_no);
  return calc->Calc_Distr_Month_From_Level(start_distr_id, save, list);
}

int c_ds_calc_bonus::Calc_Distr_Month_From_Level(const std::string& start_distr_id, T_Logic save,
                                                  c_distr_buffer_list* list) {
  if (list == nullptr) {
    Create_Distr_Buffers();
    list = DS_Globals().Distr_Buffer_List.get();
  }
  f_report_list = list;
  Save_List = save == kLogicTrue ? kLogicTrue : kLogicFalse;
  Root_Distr_Id = Trim_Text(start_distr_id);
  const int rc = DS_Get_Distr_Month_Data(session_id, Root_Distr_Id, period);
  f_report_list = nullptr;
  return rc;
}

int c_ds_calc_bonus::DS_Get_Distr_Month_Data(const std::string& session, const std::string& start_distr_id,
                                             const std::string& period_no) {
  Result = T_Month_Bonus_Result{};
  int rc = DS_Load_Calc_Distr_Month_Data(session, start_distr_id, period_no);
  // A step that failed after the checks is logged with the buffers made.
  if (rc != 0 && Result.lmessage.empty())
    Log_Calc_Error(session_id, "error calc distr " + start_distr_id + "   " + std::to_string(Distr_List.count()));
  if (rc == 0 && Save_List == kLogicTrue) rc = check_not_paid(From_Date);
  if (rc == 0 && Save_List == kLogicTrue) rc = DS_Save_Distr_Month_Data();
  free_general_calc_data();
  hand_over_buffers();
  Network_Progress().End_Process();
  Result.status = rc;
  if (rc != 0 && Save_List == kLogicTrue && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  return rc;
}

int c_ds_calc_bonus::DS_Load_Calc_Distr_Month_Data(const std::string& session, const std::string& start_distr_id,
                                                   const std::string& period_no) {
  session_id = session;
  period = period_no;
  if (const int rc = check_period(period_no); rc != 0) return rc;
  const std::string start = Trim_Text(start_distr_id);
  if (!start.empty() && Trim_Text(Get_Distr_ICode(session_id, start)).empty())
    return refuse(kErr_Code_Not_In_Master, Utf8_To_Cp1256("العضو ") + start + Utf8_To_Cp1256(" غير موجود"),
                  "Distributor " + start + " is not in the distributors' master: no month was worked out");
  // Every loaded buffer lies in the start's downline; all of them are
  // written when saving.
  Root_Distr_level = 0;
  Distr_List.clear_data();
  Calc_Order.clear();

  auto phase = std::chrono::steady_clock::now();
  const auto since = [&phase] {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - phase).count();
    phase = std::chrono::steady_clock::now();
    return s;
  };
  int rc = DS_Load_General_Calc_Data();
  f_load_activation = false;
  if (rc == 0) rc = load_distr_list(session_id, start, period_no);
  Result.load_seconds = since();
  if (rc == 0) rc = build_distr_tree();
  Result.link_seconds = since();
  if (rc == 0) rc = calc_distr_bonus();
  Result.calc_seconds = since();
  return rc;
}

C_Distr_Buffer* c_ds_calc_bonus::DS_Get_Distr_Data_From_List(const std::string& distr_id) const {
  return Find_Distr_Buffer(distr_id, f_report_list != nullptr ? f_report_list : &Distr_List);
}

void c_ds_calc_bonus::hand_over_buffers() {
  Calc_Order.clear();
  Distr_Rec = nullptr;
  Sponsor_Rec = nullptr;
  if (f_report_list == nullptr) return;
  // The sons' lists point into the calculator's array of links: each
  // buffer takes its own copy before the calculator goes.
  for (int i = 0; i < Distr_List.count(); ++i) {
    C_Distr_Buffer* d = Distr_List.get_item(i);
    if (d->Sons.empty()) continue;
    const T_Son_List own(d->Sons);
    d->Sons = own;
  }
  f_son_links.clear();
  f_son_links.shrink_to_fit();
  f_report_list->clear_data();
  f_report_list->swap(Distr_List);
}

}  // namespace vdo
