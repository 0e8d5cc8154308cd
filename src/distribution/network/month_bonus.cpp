// The monthly bonus run: its frame, the loading of the month's distributors
// and the sponsor tree.
#include "distribution/network/month_bonus.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/codec.h"
#include "core/date_text.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict_codes.h"
#include "data/query.h"
#include "data/session_trans.h"
#include "data/transactions.h"
#include "distribution/core/distr_status.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/period_points.h"
#include "distribution/core/shift_totals.h"
#include "distribution/network/id_walk.h"
#include "distribution/network/load_order.h"
#include "distribution/network/month_claim.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/network_queries.h"
#include "distribution/network/row_stream.h"
#include "distribution/network/sponsor_index.h"
#include "session/periods.h"

namespace vdo {
namespace {

using Bind = std::vector<std::pair<std::string, std::string>>;

std::string cp1256(const char* utf8) { return Utf8_To_Cp1256(utf8); }

// Opens the lines with the bound texts and hands each row to `row`. The
// query's status.
// The rows stream: none is kept once it was handed over.
int each_row(const std::string& session_id, const TStringList& lines, const Bind& bind,
             const std::function<void(const O_Stream_Row&)>& row) {
  O_Query query;
  query.SQL() = lines;
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return Stream_Query_Rows(query, session_id, row);
}

int exec(const std::string& session_id, const TStringList& lines, const Bind& bind) {
  O_Query query;
  query.SQL() = lines;
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return query.Exec_Query(session_id);
}

// The restriction of a grouped query to the start distributor's downline
// (the alias's DISTR_ID among the distributors whose ICODE begins with the
// start's); "" for the whole network.
std::string downline_in(const std::string& alias, const std::string& icode, Bind& bind) {
  if (icode.empty()) return "";
  bool escaped = false;
  bind.emplace_back("DOWNLINE", Like_Prefix_Pattern(icode, &escaped));
  return "   And " + alias + ".DISTR_ID In (Select D.DISTR_ID From &DS_DISTR_TBL D Where D.ICODE Like :DOWNLINE" +
         (escaped ? " ESCAPE \"!\"" : "") + ")";
}

// A whole number written in digits (after trimming), with an optional sign.
bool whole_number_text(const std::string& text) {
  const std::string t = Trim_Text(text);
  std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i == t.size() || t.size() - i > 9) return false;
  return std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Seconds since the start, by a steady clock (phase timings only).
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

T_Month_Run_Seam& run_seam() {
  static T_Month_Run_Seam seam;
  return seam;
}

// Tells the seam, when one is set, that the step is done.
void step_done(const char* step) {
  if (run_seam()) run_seam()(step);
}

bool was_active(T_Distr_Status s) { return s == dsNewActiveRecruit || s == dsNewActive || s == dsActive; }

}  // namespace

// The columns of the distributors' query.
struct T_Distr_Row_Columns {
  O_Stream_Column id{"DISTR_ID"}, level{"DISTR_LEVEL"}, aname{"ANAME"}, lname{"LNAME"},
      last_inv_date{"LAST_INV_DATE"}, join_date{"JOIN_DATE"}, year_distr_type{"YEAR_DISTR_TYPE"},
      status{"DISTR_STATUS"}, year_status{"YEAR_STATUS"}, max_type_level{"MAX_TYPE_LEVEL"},
      max_bonus_ratio{"MAX_BONUS_RATIO"}, sponsor_id{"SPONSOR_ID"}, bp{"BP"}, bv{"BV"}, tax_status{"TAX_STATUS"};
};

// ---------------------------------------------------------------------------
// Month status

void Set_Month_Status(C_Distr_Buffer& distr, int period_no, const T_Month_Status_Window& window) {
  O_Month_Status(period_no, window).Apply(distr);
}

O_Month_Status::O_Month_Status(int period_no, T_Month_Status_Window window)
    : f_period_no(period_no), f_prev_month(Period_Month(period_no - 1)), f_window(std::move(window)) {}

void O_Month_Status::Apply(C_Distr_Buffer& distr) {
  // The status of the month before, by its letter in the year status.
  const T_Distr_Status prev = Year_Status_Of_Month(f_prev_month, distr.Year_Status.view());
  T_Distr_Status status = prev;
  if (distr.Join_Date >= f_window.From_Date && distr.Join_Date <= f_window.To_Date) status = dsNewRecruit;

  const T_Date_Code base = distr.Last_Inv_Date.empty() ? distr.Join_Date : distr.Last_Inv_Date;
  auto shifted = f_shifted.find(base.code());
  if (shifted == f_shifted.end()) {
    std::string inactive_from = Add_Months_To_Date(base.str(), f_window.Inactive_Months);
    std::string terminated_from = Add_Months_To_Date(inactive_from, f_window.Terminated_Months);
    shifted = f_shifted.emplace(base.code(), std::make_pair(std::move(inactive_from), std::move(terminated_from))).first;
  }
  const auto& [inactive_from, terminated_from] = shifted->second;

  if (inactive_from < f_window.From_Date) {
    if (was_active(prev)) status = dsInActive;
  } else if (distr.Is_Active_This_Month == kLogicTrue) {
    switch (prev) {
      case dsNewRecruit: status = dsNewActiveRecruit; break;
      case dsNewActiveRecruit:
      case dsNewActive: status = dsActive; break;
      case dsInActive:
      case dsTerminated: status = dsNewActive; break;
      case dsActive: break;
    }
  }
  if (terminated_from < f_window.From_Date) status = dsTerminated;

  distr.Distr_Current_Status = status;
  distr.Year_Status = Set_Year_Status_Month(Status_Letter(status), f_period_no, distr.Year_Status);
}

std::string Month_Bonus_Summary(const T_Month_Bonus_Result& result) {
  std::string text = "Month bonus run: status " + std::to_string(result.status);
  if (!result.lmessage.empty()) text += " (" + result.lmessage + ")";
  text += ", " + std::to_string(result.loaded) + " distributors loaded, " + std::to_string(result.placeholders) +
          " sponsors not loaded";
  if (result.cycle_distrs.empty()) return text + ", no sponsor cycles.";
  text += ", " + std::to_string(result.cycle_distrs.size()) + " distributors on sponsor cycles (cut, not stopped):";
  for (const std::string& id : result.cycle_distrs) text += " " + id;
  return text + ".";
}

// ---------------------------------------------------------------------------
// The calculator

c_ds_calc_bonus::c_ds_calc_bonus(std::string session, std::string period_no)
    : session_id(std::move(session)), period(std::move(period_no)) {
  const o_periods_basic* periods = Get_Session_Periods(session_id, "SA");
  const int p = whole_number_text(period) ? Text2Int(Trim_Text(period)) : 0;
  if (periods->Initialized() == kLogicTrue && p >= 1) period_date = periods->Start_Date_Of_Period(p);
}

c_ds_calc_bonus::~c_ds_calc_bonus() = default;

std::unique_ptr<c_ds_calc_bonus> c_ds_calc_bonus::create(const std::string& session, const std::string& period_no) {
  return std::make_unique<c_ds_calc_bonus>(session, period_no);
}

int c_ds_calc_bonus::refuse(int status, const std::string& atext, const std::string& ltext) {
  Result.status = status;
  Result.amessage = atext;
  Result.lmessage = ltext;
  if (Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, status);
  return status;
}

int Check_Bonus_Period(const std::string& session_id, const std::string& period_no, std::string& amessage,
                       std::string& lmessage) {
  const std::string shown = Trim_Text(period_no);
  const auto refused = [&](std::string atext, std::string ltext) {
    amessage = std::move(atext);
    lmessage = std::move(ltext);
    return kErr_Date_Out_Of_Periods;
  };
  if (!whole_number_text(period_no))
    return refused(cp1256("رقم الفترة غير صحيح: \"") + shown + "\"",
                   "The period number \"" + shown + "\" is not a number: no bonus was calculated");
  const o_periods_basic* periods = Get_Session_Periods(session_id, "SA");
  if (periods->Initialized() != kLogicTrue)
    return refused(cp1256("لا توجد فترات معرفة لنظام المبيعات"),
                   "No periods of module \"SA\" are set up: no bonus was calculated");
  const int p = Text2Int(shown);
  if (p < 1 || p > periods->Last_Open())
    return refused(cp1256("الفترة ") + Period_No_Text(shown) + cp1256(" ليست من فترات نظام المبيعات"),
                   "Period " + Period_No_Text(shown) + " is no period of module \"SA\" (1 to " +
                       std::to_string(periods->Last_Open()) + "): no bonus was calculated");
  return 0;
}

int c_ds_calc_bonus::check_period(const std::string& period_no) {
  std::string atext, ltext;
  const int rc = Check_Bonus_Period(session_id, period_no, atext, ltext);
  return rc != 0 ? refuse(rc, atext, ltext) : 0;
}

int c_ds_calc_bonus::calc_bonus(const std::string& start_distr_id) {
  Result = T_Month_Bonus_Result{};
  if (const int rc = check_period(period); rc != 0) return rc;
  const std::string start = Trim_Text(start_distr_id);
  if (!start.empty() && Trim_Text(Get_Distr_ICode(session_id, start)).empty())
    return refuse(kErr_Code_Not_In_Master, cp1256("العضو ") + start + cp1256(" غير موجود"),
                  "Distributor " + start + " has no internal code: no bonus was calculated");

  auto phase = std::chrono::steady_clock::now();
  // 1-3, 5. The plan and the parameters; 4. the run's own buffers (the
  // global list is the report's).
  Save_List = kLogicTrue;
  Distr_List.clear_data();
  Calc_Order.clear();
  int rc = DS_Load_General_Calc_Data();

  // A paid month is not calculated again.
  if (rc == 0) rc = check_not_paid(period_date);
  // 6. The period's points from the invoices: a write, timed apart.
  Result.load_seconds = seconds_since(phase);
  phase = std::chrono::steady_clock::now();
  if (rc == 0) rc = Rebuild_Distr_Period_BP(session_id, start, Period_No_Text(period));
  Result.points_seconds = seconds_since(phase);
  if (rc == 0) step_done("points");
  phase = std::chrono::steady_clock::now();
  // 7, 8.
  if (rc == 0) rc = load_distr_list(session_id, start, period);
  Result.load_seconds += seconds_since(phase);
  if (rc == 0) step_done("load");
  phase = std::chrono::steady_clock::now();
  if (rc == 0) rc = build_distr_tree();
  Result.link_seconds = seconds_since(phase);
  if (rc == 0) step_done("link");
  phase = std::chrono::steady_clock::now();
  // 9. The rules and the roll-up.
  if (rc == 0) rc = calc_distr_bonus();
  // 10. Deserving, then the activation deductions.
  if (rc == 0) rc = set_all_distr_deserve_bonus();
  if (rc == 0) rc = calc_distrs_activation_deduction();
  Result.calc_seconds = seconds_since(phase);
  if (rc == 0) step_done("calculate");
  phase = std::chrono::steady_clock::now();
  // 11. Saving: month data, activation deductions, net bonuses.
  if (rc == 0 && Save_List == kLogicTrue) rc = DS_Save_Distr_Month_Data();
  if (rc == 0 && Save_List == kLogicTrue) step_done("month rows");
  if (rc == 0 && Save_List == kLogicTrue) rc = DS_Save_Distr_activation_deduction_Data2Disk();
  if (rc == 0 && Save_List == kLogicTrue) step_done("activation rows");
  if (rc == 0 && Save_List == kLogicTrue) rc = DS_Save_Distr_bonus_summary2disk();
  Result.save_seconds = seconds_since(phase);
  if (rc == 0) step_done("save");
  if (rc != 0 && !Result.failed_distr.empty() && Result.lmessage.empty()) {
    Result.amessage = cp1256("تعذر حفظ بيانات العضو ") + Result.failed_distr;
    Result.lmessage = "The results of distributor " + Result.failed_distr + " could not be written (status " +
                      std::to_string(rc) + "): nothing of the run was kept";
  }

  // 12. The plan and the parameters are freed; the buffers stay with the
  // calculator until it is freed, for its caller to read.
  free_general_calc_data();
  Network_Progress().End_Process();

  Result.status = rc;
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  return rc;
}

int c_ds_calc_bonus::DS_Load_General_Calc_Data() {
  // The plan, loaded in the order its parts refer to one another.
  PD_Bonuses = std::make_unique<C_DS_PD_Bonuses>(session_id);
  Retail_Bonuses = std::make_unique<C_DS_Retail_Bonuses>(session_id);
  Distr_Types = std::make_unique<C_DS_Distr_Types>(session_id);
  Bonus_Units = std::make_unique<C_DS_BONUS_UNITS>(session_id);
  Bonus_Groups = std::make_unique<C_DS_BONUS_Groups>(session_id);
  Qual_Units = std::make_unique<C_DS_QUAL_UNITS>(session_id);
  Qual_Groups = std::make_unique<C_DS_Qual_Groups>(session_id);
  catalogs_discount = Create_Plan_Record<TC_DS_CATALOGS_DISCOUNT>(session_id);
  int rc = Distr_Types->Load();
  if (rc == 0) rc = PD_Bonuses->Load();
  if (rc == 0 && catalogs_discount) catalogs_discount->Disk2Class_By_Key();
  if (rc == 0) rc = Retail_Bonuses->Load();
  if (rc == 0) rc = Bonus_Groups->Load();
  if (rc == 0) rc = Bonus_Units->Load();
  if (rc == 0) rc = Qual_Units->Load();
  if (rc == 0) rc = Qual_Groups->Load();
  if (rc != 0) return rc;

  // The parameters.
  DS_Param = Create_SA_Params(session_id);
  if (DS_Param) DS_Param->Load_Parameters();
  const auto num = [&](const char* name) { return DS_Param ? Text2Num(DS_Param->Param_Text(name)) : 0; };
  Min_Recruit_BP = num("SA_Min_RECRUIT_BP");
  Inactive_Months = static_cast<int>(num("SA_INACTIVE_MONTHES"));
  Terminated_Months = static_cast<int>(num("SA_TERMINATED_MONTHES"));
  // The rules read the plan in plain form and the tax parameters once.
  Ladder = PD_Bonuses.get();
  Catalogs = catalogs_discount.get();
  Set_Plan(Read_Month_Plan(Distr_Types.get(), Qual_Units.get(), Qual_Groups.get()));
  Tax.Income_Ratio_Tax_Free = num("DS_INCOME_RATIO_TAX_FREE");
  Tax.Gen_Tax_Free = num("DS_GEN_TAX_FREE");
  Tax.Family_Tax_Free = num("DS_FAMILY_TAX_FREE");
  Tax.Tax_Percent = num("DS_TAX_PERCENT");
  Tax.Ret_Tax_Percent = num("DS_RET_TAX_PERCENT");
  Tax.Tax_Return = DS_Globals().Tax_Return_Switch == kLogicTrue;
  Tax.Local_Decimals = Local_Amount_Decimals();
  return 0;
}

void c_ds_calc_bonus::free_general_calc_data() {
  Ladder = nullptr;
  Catalogs = nullptr;
  DS_Param.reset();
  PD_Bonuses.reset();
  Retail_Bonuses.reset();
  Distr_Types.reset();
  Bonus_Units.reset();
  Bonus_Groups.reset();
  Qual_Units.reset();
  Qual_Groups.reset();
  catalogs_discount.reset();
}

int c_ds_calc_bonus::calc_distr_bonus() {
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(cp1256("حساب بيانات الأعضاء"), "Calc Distr data");
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  for (C_Distr_Buffer* d : Calc_Order) {
    DS_Calc_Distr_Bonus(*d);
    if (gate.Due())
      progress.Show_Process_Caption2(cp1256("حساب بيانات  ") + d->Distr_Id, " Calc  distr Data  " + d->Distr_Id);
  }
  return 0;
}

void c_ds_calc_bonus::DS_Calc_Distr_Bonus(C_Distr_Buffer& d) {
  Distr_Rec = &d;
  Sponsor_Rec = d.Sponsor;
  DS_Calc_All_Distr_Bonus(d);
  if (d.Distr_Id != Root_Distr_Id) {
    DS_Set_Sponsor_Data(d);
  } else {
    // The start distributor keeps its own separated flag; nothing goes up.
    C_Distr_Buffer* const sponsor = d.Sponsor;
    d.Sponsor = nullptr;
    DS_Set_Sponsor_Data(d);
    d.Sponsor = sponsor;
  }
  DS_Update_Sponsor_Separted_Level(d);
}

int c_ds_calc_bonus::check_not_paid(const std::string& from_date) {
  if (from_date.empty()) return 0;
  int paid = 0;
  const int rc = each_row(session_id, {"Select COUNT(*) As PAID From &DS_PAY_FOR_DISTR_TBL P",
                                       " Where P.PERIOD_DATE = :PERIOD_DATE"},
                          {{"PERIOD_DATE", from_date}}, [&](const O_Stream_Row& q) { paid = q.AsInt("PAID"); });
  if (rc != 0) return rc;
  if (paid == 0) return 0;
  return refuse(kDS_Bonus_Is_Paid,
                cp1256("تم سداد المكافأة: ") + std::to_string(paid) + cp1256(" دفعة لشهر ") + from_date,
                "Bonus is paid: " + std::to_string(paid) + " payments of the month of " + from_date +
                    " stand; the month was not calculated again");
}

// ---------------------------------------------------------------------------
// Loading

int c_ds_calc_bonus::load_distr_list(const std::string& session, const std::string& start_distr_id,
                                     const std::string& period_no) {
  session_id = session;
  if (const int rc = check_period(period_no); rc != 0) return rc;
  const TO_Periods* periods = Get_Session_Periods(session_id, "SA");
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(cp1256("تحميل بيانات الأعضاء"), "Loading Distr Data");

  const int p = Text2Int(Trim_Text(period_no));
  const std::string p_text = Period_No_Text(period_no);
  Calc_Period_No = p_text;
  From_Date = periods->Start_Date_Of_Period(p);
  To_Date = periods->End_Date_Of_Period(p);
  const int first = periods->First_Period_Of_The_Year(p);
  const bool earlier_months = p - 1 >= first;
  // No earlier month: a range no period falls in.
  const std::string year_from = earlier_months ? Period_No_Text(std::to_string(first)) : "9999";
  const std::string year_to = earlier_months ? Period_No_Text(std::to_string(p - 1)) : "0000";
  const std::string month = Bonus_Month_Text(From_Date);
  const std::string start = Trim_Text(start_distr_id);
  const std::string icode = start.empty() ? "" : Trim_Text(Get_Distr_ICode(session_id, start));
  if (!start.empty() && icode.empty())
    return refuse(kErr_Code_Not_In_Master, cp1256("العضو ") + start + cp1256(" غير موجود"),
                  "Distributor " + start + " has no internal code: no bonus was calculated");

  f_icode = icode;

  // The distributors with their period points, deepest stored level first.
  const bool tax = DS_Globals().Tax_Return_Switch == kLogicTrue;
  const t_env_type env = Main_Data().env_type;
  f_names = env == ethttpserver || env == ethttpservice;
  Bind bind = {{"PERIOD_NO", p_text}, {"HELD_NO", "0"}};
  // The names only where they are kept.
  TStringList lines = {" Select A.DISTR_ID,A.DISTR_STATUS,A.LAST_INV_DATE,A.JOIN_DATE,A.YEAR_DISTR_TYPE",
                       " ,A.YEAR_STATUS,A.SPONSOR_ID,A.MAX_TYPE_LEVEL,A.MAX_BONUS_RATIO", " ,A.DISTR_LEVEL",
                       " ,B.BP,B.BV"};
  if (f_names) lines.push_back(" ,A.ANAME,A.LNAME");
  if (tax) lines.push_back(" ,EXTRA.TAX_STATUS");
  lines.push_back(" From &DS_DISTR_TBL A");
  lines.push_back(" LEFT OUTER JOIN &DS_DISTR_PERIOD_TBL B ON A.DISTR_ID = B.DISTR_ID And B.PERIOD_NO = :PERIOD_NO");
  if (tax) lines.push_back(" LEFT OUTER JOIN &DS_DISTR_EXTRA_TBL EXTRA ON A.DISTR_ID = EXTRA.DISTR_ID");
  lines.push_back(" Where (A.HELD = :HELD_NO Or A.HELD Is Null)");
  if (!icode.empty()) {
    bool escaped = false;
    bind.emplace_back("DOWNLINE", Like_Prefix_Pattern(icode, &escaped));
    lines.push_back(std::string(" And A.ICODE Like :DOWNLINE") + (escaped ? " ESCAPE \"!\"" : ""));
  }

  // The rows come in the table's own order (an ORDER BY would walk the level
  // index and seek every row); the load order is made here, by the stored
  // level as read (a null level last, as the engines sort it) and the id.
  f_loaded = 0;
  Distr_List.clear_data();
  Calc_Order.clear();
  std::vector<double> levels;  // a stored level is a double
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  const T_Distr_Row_Columns columns;
  f_status = std::make_unique<O_Month_Status>(
      Text2Int(Calc_Period_No), T_Month_Status_Window{From_Date, To_Date, Inactive_Months, Terminated_Months});
  int rc = each_row(session_id, lines, bind, [&](const O_Stream_Row& row) {
    load_one_distr(row, columns);
    levels.push_back(row.Is_Null(columns.level) ? -std::numeric_limits<double>::infinity()
                                                : static_cast<double>(row.AsNum(columns.level)));
    if (gate.Due())
      progress.Show_Process_Caption2(cp1256("تحميل بيانات العضو رقم ") + Distr_Rec->Distr_Id,
                                     "Loading Data of Distributor No " + Distr_Rec->Distr_Id);
  });
  f_loaded = Distr_List.count();
  Result.loaded = f_loaded;
  C_Distr_Buffer::Return_Unused_Room();
  if (rc != 0) return rc;
  if (static_cast<int>(levels.size()) == f_loaded)
    Distr_List.reorder(
        Load_Order(std::move(levels), [this](int i) { return Distr_List.get_item(i)->Distr_Id.view(); }));

  // A downline that holds most of the network reads the grouped figures of
  // the whole network, the rows of others passed over by the walk below:
  // the downline condition would cost more than the rows it leaves out.
  std::string group_icode = icode;
  if (!icode.empty()) {
    int network = 0;
    rc = each_row(session_id, {"Select COUNT(*) As DISTRS From &DS_DISTR_TBL"}, {},
                  [&](const O_Stream_Row& q) { network = q.AsInt("DISTRS"); });
    if (rc != 0) return rc;
    if (2L * f_loaded >= network) group_icode.clear();
  }

  // The grouped figures go straight into the buffers, found by id (no
  // table of figures by id is kept beside the buffers).
  O_Distr_Id_Walk walk(static_cast<std::size_t>(f_loaded),
                       [this](std::size_t i) { return Distr_List.get_item(static_cast<int>(i)); });
  const O_Stream_Column id_column("DISTR_ID");
  const auto each_buffer = [&](const O_Stream_Row& q, const auto& apply) {
    walk.Each(Trim_View(q.Stored_View(id_column)), apply);
  };
  const O_Stream_Column sum_column("SUM_VALUE");
  const auto add_sums = [&](long double C_Distr_Buffer::*figure) {
    walk.Restart();
    return [&, figure](const O_Stream_Row& q) {
      const long double value = q.AsNum(sum_column);
      each_buffer(q, [&](C_Distr_Buffer& d) { d.*figure += value; });
    };
  };

  // The maxima reached before this period and the year's earlier bonuses
  // (none in the year's first period): one reading of the month rows for
  // all of them. The master's own maxima count while no month of this
  // period or a later one is saved; once one is, the master holds what
  // those months raised, and the month starts from the lowest master's
  // maxima those months started from (kept on their rows; 0 from rows saved
  // before they were kept). The master only rises, so that is what the
  // earliest of them started from.
  {
    Bind bind = {{"PERIOD_NO", p_text}, {"YEAR_FROM", year_from}, {"YEAR_TO", year_to}};
    const std::string in = downline_in("H", group_icode, bind);
    const O_Stream_Column max_level("MAX_LEVEL"), max_ratio("MAX_RATIO"), later_rows("LATER_ROWS"),
        year_bonus("YEAR_BONUS"), master_level("MASTER_LEVEL"), master_ratio("MASTER_RATIO"),
        later_level("LATER_LEVEL"), later_ratio("LATER_RATIO");
    walk.Restart();
    rc = each_row(
        session_id,
        {"Select H.DISTR_ID,",
         " MAX(Case When H.PERIOD_NO < :PERIOD_NO Then H.MAX_TYPE_LEVEL Else 0 End) As MAX_LEVEL,",
         " MAX(Case When H.PERIOD_NO < :PERIOD_NO Then H.MAX_BONUS_RATIO Else 0 End) As MAX_RATIO,",
         " SUM(Case When H.PERIOD_NO >= :PERIOD_NO Then 1 Else 0 End) As LATER_ROWS,",
         " MAX(Case When H.PERIOD_NO > :PERIOD_NO Then H.MAX_TYPE_LEVEL Else 0 End) As LATER_LEVEL,",
         " MAX(Case When H.PERIOD_NO > :PERIOD_NO Then H.MAX_BONUS_RATIO Else 0 End) As LATER_RATIO,",
         " MIN(Case When H.PERIOD_NO >= :PERIOD_NO Then H.MASTER_TYPE_LEVEL End) As MASTER_LEVEL,",
         " MIN(Case When H.PERIOD_NO >= :PERIOD_NO Then H.MASTER_BONUS_RATIO End) As MASTER_RATIO,",
         " SUM(Case When H.PERIOD_NO >= :YEAR_FROM And H.PERIOD_NO <= :YEAR_TO",
         "   Then H.PD_BONUS_ACTUAL+H.DIR_BONUS+H.GOLD_BONUS+H.SAPHIRE_BONUS+H.DIAMOND_BONUS+H.FIXED_DIR_BONUS",
         "   Else 0 End) As YEAR_BONUS",
         " From &DS_MONTH_CALC_DISTR_TBL H", " Where 1 = 1", in, " Group By H.DISTR_ID"},
        bind, [&](const O_Stream_Row& q) {
          const int level = q.AsInt(max_level);
          const long double ratio = q.AsNum(max_ratio);
          const bool master_counts = q.AsInt(later_rows) <= 0;
          const long double bonus = q.AsNum(year_bonus);
          each_buffer(q, [&](C_Distr_Buffer& d) {
            if (!master_counts) {
              d.Start_Master_Type_Level = std::max(q.AsInt(master_level), 0);
              d.Start_Master_Bonus_Ratio = std::max(q.AsNum(master_ratio), static_cast<long double>(0));
              // The master keeps what the later months reached, not what an
              // earlier run of this month on other figures did.
              d.Master_Max_Type_Level = std::max(d.Start_Master_Type_Level, q.AsInt(later_level));
              d.Master_Max_Bonus_Ratio = std::max(d.Start_Master_Bonus_Ratio, q.AsNum(later_ratio));
            }
            d.Max_Type_Level = std::max(d.Start_Master_Type_Level, level);
            d.Max_Bonus_Ratio = std::max(d.Start_Master_Bonus_Ratio, ratio);
            d.Year_Bonus_Amount += bonus;
          });
        });
  }
  // The month's activation amount over its live invoices (not for the
  // report's recalculation, which spreads no activation).
  if (rc == 0 && f_load_activation) {
    Bind bind = {{"FROM_DATE", From_Date}, {"TO_DATE", To_Date}, {"VOID_ONE", "1"}};
    const std::string in = downline_in("INV", group_icode, bind);
    rc = each_row(session_id,
                  {"Select INV.DISTR_ID, SUM(INV.CARD_AMNT*INV.VOU_SIGN) As SUM_VALUE", " From &AR_INV_TBL INV",
                   " Where INV.DOC_DATE >= :FROM_DATE", "   And INV.DOC_DATE <= :TO_DATE",
                   "   And (INV.VOID < :VOID_ONE Or INV.VOID Is Null)", in, " Group By INV.DISTR_ID"},
                  bind, add_sums(&C_Distr_Buffer::inv_activation_amount));
  }
  // The month's deductions, by the bonus month they are stored under.
  if (rc == 0) {
    Bind bind = {{"BONUS_MONTH", month}, {"VOID_ONE", "1"}};
    const std::string in = downline_in("DISTR_DEDUCT", group_icode, bind);
    rc = each_row(session_id,
                  {"Select DISTR_DEDUCT.DISTR_ID, SUM(DISTR_DEDUCT.NET_VAL) As SUM_VALUE",
                   " From &DS_DISTR_BONUS_DEDUCT_TBL DISTR_DEDUCT", " Where DISTR_DEDUCT.BONUS_DATE = :BONUS_MONTH",
                   "   And DISTR_DEDUCT.VOID < :VOID_ONE", in, " Group By DISTR_DEDUCT.DISTR_ID"},
                  bind, add_sums(&C_Distr_Buffer::distr_deduction));
  }
  return rc;
}

int c_ds_calc_bonus::delete_earlier_results(const std::string& icode) {
  for (const char* table : {"&DS_MONTH_CALC_DISTR_TBL", "&DS_MONTH_DISTR_BONUS_TBL"}) {
    Bind bind = {{"PERIOD_NO", Calc_Period_No}};
    TStringList lines = {std::string("Delete From ") + table, "Where PERIOD_NO = :PERIOD_NO"};
    if (!icode.empty()) {
      bool escaped = false;
      bind.emplace_back("DOWNLINE", Like_Prefix_Pattern(icode, &escaped));
      lines.push_back("  And DISTR_ID in (Select DISTR_ID From &DS_DISTR_TBL Where ICODE Like :DOWNLINE" +
                      std::string(escaped ? " ESCAPE \"!\"" : "") + ")");
    }
    if (const int rc = exec(session_id, lines, bind); rc != 0) return rc;
  }
  return 0;
}

void c_ds_calc_bonus::load_one_distr(const O_Stream_Row& row, const T_Distr_Row_Columns& c) {
  auto buffer = std::make_unique<C_Distr_Buffer>();
  C_Distr_Buffer& d = *buffer;
  d.Distr_Id = Trim_View(row.Stored_View(c.id));
  d.Distr_Level = row.AsInt(c.level);
  // The internal code is not kept: the run walks the links, and a deep
  // code would cost more than the buffer's figures.
  if (f_names) {
    d.aname = row.AsText(c.aname);
    d.lname = row.AsText(c.lname);
  }
  const auto date = [&](const O_Stream_Column& name) {
    const std::string text = Trim_Text(row.AsDate(name));
    return text.empty() ? std::string("0000-00-00") : text;
  };
  d.Last_Inv_Date = date(c.last_inv_date);
  d.Join_Date = date(c.join_date);
  d.Year_Distr_Type = Split_Year_Distr_Type(row.Stored_View(c.year_distr_type));
  d.Distr_Current_Status = Letter_Status(row.Stored_View(c.status));
  d.Year_Status = Normalize_Year_Status(row.Stored_View(c.year_status));
  // The maxima the month starts from: those reached before it, merged after
  // the load (see `load_distr_list`); the master's own count only while no
  // month of this period or later was saved.
  d.Master_Max_Type_Level = row.AsInt(c.max_type_level);
  d.Master_Max_Bonus_Ratio = row.AsNum(c.max_bonus_ratio);
  d.Start_Master_Type_Level = std::max(d.Master_Max_Type_Level, 0);
  d.Start_Master_Bonus_Ratio = std::max(d.Master_Max_Bonus_Ratio, static_cast<long double>(0));
  d.Max_Type_Level = d.Start_Master_Type_Level;
  d.Max_Bonus_Ratio = d.Start_Master_Bonus_Ratio;
  d.Sponsor_Id = Trim_View(row.Stored_View(c.sponsor_id));
  d.Personal_BP = row.AsNum(c.bp);
  d.Personal_BV = row.AsNum(c.bv);
  d.Programs_BP = 0;
  d.Year_Bonus_Amount = 0;
  d.inv_activation_amount = 0;
  d.distr_deduction = 0;
  d.Tax_status = row.Stored_View(c.tax_status);
  d.Is_Active_This_Month = d.Personal_BP >= Min_Recruit_BP && d.Personal_BP > 0 ? kLogicTrue : kLogicFalse;
  Distr_Rec = buffer.get();
  Distr_List.add(std::move(buffer));
  // The load's status rules, made once before its first row.
  f_status->Apply(d);
}

void c_ds_calc_bonus::DS_Set_Distr_Status_Data() {
  if (Distr_Rec == nullptr) return;
  const T_Month_Status_Window window{From_Date, To_Date, Inactive_Months, Terminated_Months};
  const int period_no = Text2Int(Calc_Period_No);
  if (!f_status || !f_status->Same(period_no, window)) f_status = std::make_unique<O_Month_Status>(period_no, window);
  f_status->Apply(*Distr_Rec);
}

// ---------------------------------------------------------------------------
// The sponsor tree

int c_ds_calc_bonus::build_distr_tree() {
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(cp1256("بناء شجرة الأعضاء"), "Build Distr true");
  const int loaded = Distr_List.count();
  f_loaded = loaded;

  // The index reads the buffers' own ids and sponsor ids (no copy of them);
  // a member where a cycle was cut reads as having no sponsor.
  std::vector<bool> cut(static_cast<std::size_t>(loaded), false);
  for (int i = 0; i < loaded; ++i) {
    C_Distr_Buffer* d = Distr_List.get_item(i);
    const std::string_view sponsor_id = d->Sponsor_Id.view();
    if (!sponsor_id.empty() && (sponsor_id.front() == ' ' || sponsor_id.back() == ' '))
      d->Sponsor_Id = Trim_Text(sponsor_id);
  }
  const auto id_of = [this](int i) { return Distr_List.get_item(i)->Distr_Id.view(); };
  const auto sponsor_of = [this, &cut](int i) {
    return cut[static_cast<std::size_t>(i)] ? std::string_view() : Distr_List.get_item(i)->Sponsor_Id.view();
  };
  std::vector<int> order;
  {
    O_Sponsor_Index index;
    index.Build(loaded, id_of, sponsor_of, false);

    // Every cycle is logged and cut at its first member in load order; the
    // index is built again on the cut links, which then hold no cycle.
    Result.cycle_distrs.clear();
    if (!index.Cycles().empty()) {
      for (const O_Sponsor_Index::T_Cycle& cycle : index.Cycles()) {
        const int first = *std::min_element(cycle.members.begin(), cycle.members.end());
        const auto at = std::find(cycle.members.begin(), cycle.members.end(), first);
        std::vector<int> members(at, cycle.members.end());
        members.insert(members.end(), cycle.members.begin(), at);
        std::string ids;
        for (const int m : members) {
          ids += (ids.empty() ? "" : ",") + index.Id(m);
          Result.cycle_distrs.push_back(index.Id(m));
        }
        Write_Err_Log(session_id, "recursion circuler error  - distr list  " + ids);
        cut[static_cast<std::size_t>(first)] = true;
      }
      index.Build(loaded, id_of, sponsor_of, false);
    }

    // Placeholders for the sponsors that were not loaded, after every
    // loaded buffer, in the order their sons name them.
    std::unordered_map<std::string_view, C_Distr_Buffer*> placeholders;
    for (const std::string& absent : index.Absent_Sponsors()) {
      auto placeholder = std::make_unique<C_Distr_Buffer>();
      placeholder->Distr_Id = absent;
      C_Distr_Buffer* added = placeholder.get();
      Distr_List.add(std::move(placeholder));
      placeholders.emplace(added->Distr_Id.view(), added);
    }
    Result.placeholders = Distr_List.count() - loaded;

    // Sons in load order; an orphan's sponsor is the placeholder of its
    // sponsor id; a repeated id is left out of the tree.
    O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
    // Every loaded buffer's sons lie in one array, each buffer's in a row.
    f_son_links.clear();
    f_son_links.shrink_to_fit();
    std::size_t links = 0;
    for (int i = 0; i < loaded; ++i) links += index.Sons(i).size();
    f_son_links.reserve(links);
    for (int i = 0; i < loaded; ++i) {
      C_Distr_Buffer* d = Distr_List.get_item(i);
      if (gate.Due()) progress.Show_Process_Caption2(cp1256("العضو رقم ") + d->Distr_Id, "Distr No " + d->Distr_Id);
      const std::size_t first = f_son_links.size();
      for (const int son : index.Sons(i)) {
        C_Distr_Buffer* s = Distr_List.get_item(son);
        f_son_links.push_back(s);
        s->Sponsor = d;
      }
      d->Sons.borrow(f_son_links.data() + first, f_son_links.size() - first);
    }
    for (const int orphan : index.Orphans()) {
      C_Distr_Buffer* d = Distr_List.get_item(orphan);
      C_Distr_Buffer* sponsor = placeholders.at(sponsor_of(orphan));
      sponsor->Sons.push_back(d);
      d->Sponsor = sponsor;
    }

    // Sons before sponsors: the deeper in the built tree first, the load
    // order (stored level, then id) between equal depths (a stable counting
    // sort by depth).
    int deepest = 0;
    for (int i = 0; i < loaded; ++i) deepest = std::max(deepest, index.Depth(i));
    std::vector<int> first_of_depth(static_cast<std::size_t>(deepest) + 2, 0);
    for (int i = 0; i < loaded; ++i) ++first_of_depth[static_cast<std::size_t>(deepest - index.Depth(i)) + 1];
    for (std::size_t k = 1; k < first_of_depth.size(); ++k) first_of_depth[k] += first_of_depth[k - 1];
    order.assign(static_cast<std::size_t>(loaded), 0);
    for (int i = 0; i < loaded; ++i)
      order[static_cast<std::size_t>(first_of_depth[static_cast<std::size_t>(deepest - index.Depth(i))]++)] = i;
  }
  // The placeholders last.
  Calc_Order.clear();
  Calc_Order.reserve(static_cast<std::size_t>(Distr_List.count()));
  for (const int i : order) Calc_Order.push_back(Distr_List.get_item(i));
  for (int k = loaded; k < Distr_List.count(); ++k) Calc_Order.push_back(Distr_List.get_item(k));
  return 0;
}

// ---------------------------------------------------------------------------

void Set_Month_Run_Seam(T_Month_Run_Seam seam) { run_seam() = std::move(seam); }

int Run_Month_Bonus(const std::string& session_id, const std::string& start_distr_id, const std::string& period_no,
                    TStringList* progress_list, T_Month_Bonus_Result* result) {
  // One run of the period at a time: a second station is refused before
  // anything is read or written. A period that is no number is refused by
  // the run itself, before it reads or writes anything, so it claims none.
  O_Month_Run_Claim claim;
  if (whole_number_text(period_no)) {
    if (const int rc = claim.Take(session_id, Period_No_Text(period_no)); rc != 0) {
      if (result != nullptr) {
        *result = T_Month_Bonus_Result{};
        result->status = rc;
        if (rc == kErr_Rec_In_Use) {
          const std::string holder = claim.Holder.empty() ? "" : ": " + claim.Holder;
          result->amessage = cp1256("رقم عنصر مستخدم من مستخدم آخر") + holder;
          result->lmessage = "Object ID is used by another user" + holder;
        } else {
          result->amessage = cp1256("تعذر حجز الفترة لحساب المكافآت");
          result->lmessage = "The period could not be claimed for the run (status " + std::to_string(rc) +
                             "): no bonus was calculated";
        }
      }
      if (Session_In_Transaction(session_id) > 0 && Get_Session_Error_No(session_id) == 0)
        Set_Session_Error_No(session_id, rc);
      return rc;
    }
    if (!claim.Nested()) step_done("claim");
  }
  // Its own transaction when the caller holds none; else a nested level of
  // the caller's, which then ends with the caller's save.
  const bool own = Session_In_Transaction(session_id) == 0;
  if (const int rc = Start_Session_Trans(session_id); rc != 0) {
    // A nested level that could not start still ends, for the outer save.
    End_Session_Trans(session_id);
    if (result != nullptr) {
      *result = T_Month_Bonus_Result{};
      result->status = rc;
      result->lmessage = "The transaction of the run could not be started";
    }
    return rc;
  }
  auto calc = c_ds_calc_bonus::create(session_id, period_no);
  calc->f_show_string_list = progress_list;
  int rc = calc->calc_bonus(start_distr_id);
  const int ended = End_Session_Trans(session_id);
  if (rc == 0 && own) rc = ended;
  // The run's rows are kept; the claim still stands until it is released.
  if (rc == 0 && own) step_done("committed");
  calc->Result.status = rc;
  if (result != nullptr) *result = calc->Result;
  return rc;
}

}  // namespace vdo
