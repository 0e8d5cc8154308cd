// The bonus tax by tax group (see group_tax.h).
#include "distribution/network/group_tax.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

#include "core/codec.h"
#include "core/dialect.h"
#include "core/err_log.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/multi_row_update.h"
#include "data/query.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "data/session_trans.h"
#include "distribution/core/distr_records.h"
#include "distribution/core/period_points.h"
#include "distribution/network/batch_insert.h"
#include "distribution/network/bonus_ladders.h"
#include "distribution/network/month_bonus.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/pay_rules.h"
#include "distribution/network/row_stream.h"
#include "session/periods.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

// Works out a period's tax for each distributor and carries it through the tables that depend on
// it, inside one session transaction that Calc_Group_Tax opens or joins. A run object holds the
// state: the brackets are read, a month with payments is turned away, then the month rows are
// loaded and the earlier results deleted. The new tax rows feed the month rows through a joined
// update, and the net-bonus rows are settled last from the taxes kept in memory. Each phase needs
// the one before, so the first failing status stops the later writes.
std::string cp1256(const char* utf8) { return Utf8_To_Cp1256(utf8); }

int g_fault_at = 0;    // the seam: the write that fails (0: none)
int g_fault_seen = 0;  // writes counted since the seam was set

// Whether the write counted next may run (the test seam); its status.
int next_write() {
  // The count moves only while the seam is set. With 3 set, two writes pass, the third gets the
  // error, and the reset to 0 lets the writes after it pass; the count is not restarted between
  // runs.
  if (g_fault_at <= 0 || ++g_fault_seen != g_fault_at) return 0;
  g_fault_at = 0;
  return kErr_Sql_Exec;
}

// A number Num2Dec does not accept becomes a zero Decimal, so reading a row has no status of its
// own to pass on.
Decimal dec(long double value) {
  Decimal d;
  return Num2Dec(value, d) == 0 ? d : Decimal();
}

// A month row with what the tax and the net rule read of it.
struct Month_Row {
  T_Group_Tax_Month tax;
  std::string serial;
  // The month's figures the net rule starts from.
  long double pd_bonus = 0, dir_bonus = 0, gold_bonus = 0, saphire_bonus = 0, diamond_bonus = 0;
  // tax_ret takes no part in the net rule here; it is only copied to a new net row when the
  // self-contractor switch is on.
  long double exp_percent = 0, activation = 0, deductions = 0, catalogs = 0, tax_ret = 0;
  long double pd_ratio = 0, personal_bp = 0;
  bool deserves = true;  // BONUS_STATUS is not "1"
};

// A net-bonus row of the period's month.
struct Net_Row {
  std::string serial;
  long double amount = 0;
};

using Bind = std::vector<std::pair<std::string, std::string>>;

int stream(const std::string& session_id, const TStringList& lines, const Bind& bind,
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

// The figures of one month row's tax.
struct T_Month_Tax {
  Decimal month_tax;    // TAX_AMOUNT
  Decimal total_tax;    // TOTAL_TAX
  Decimal total_bonus;  // TOTAL_BONUS
};

// The bracket rule of `Group_Tax_Of_Month`, its figures as decimals.
int tax_of_month(const T_Group_Tax_Month& row, const std::string& default_group, const T_Tax_Brackets& brackets,
                 T_Month_Tax& result, std::vector<T_Group_Tax_Detail>* detail, bool* no_brackets) {
  // Cleared up front so that the flag is right on each way out, also for a month bonus of 0 or
  // less, where the brackets are never looked up.
  if (no_brackets != nullptr) *no_brackets = false;
  const Decimal month = row.MONTH_BONUS;
  Decimal total;
  if (Dec_Add(month, row.PREV_BONUS, total) != 0) return kErr_Invalid_Data;
  Decimal tax;
  Decimal prev_tax = row.PREV_TAX;
  // Without a bonus this month nothing is charged: clearing prev_tax makes the difference below 0
  // less 0, and TOTAL_TAX stays 0 whatever the earlier months were taxed.
  if (month.Sign() <= 0) {
    prev_tax = Decimal();
  } else {
    // The null test runs on the text as read and the trim comes after the choice, because the
    // bracket map is keyed by trimmed group.
    const std::string group = Trim_Text(Is_Null_Value(row.DS_TAX_GROUP) ? default_group : row.DS_TAX_GROUP);
    const auto found = brackets.find(group);
    if (found == brackets.end() || found->second.empty()) {
      if (no_brackets != nullptr) *no_brackets = true;
    } else {
      // Half the year's cumulative bonus is taxed.
      Decimal base;
      if (Dec_Mul(total, Decimal::From_Millionths(Decimal::kOne / 2), Decimal::kScale, base) != 0)
        return kErr_Invalid_Data;
      Decimal bound;
      const Decimal hundred = Decimal::Of_Int(100);
      // Takes base apart bracket by bracket. With bounds 1000 at 10% and 3000 at 20%, a month
      // bonus of 3000, earlier bonus 1000 and earlier tax 50, base is 2000: the first 1000 gives
      // 100, the next 1000 gives 200, so the total is 300 and the month's tax 250.
      for (const T_Tax_Bracket& bracket : found->second) {
        if (base.Sign() <= 0) break;
        Decimal width;
        // The width is this bound less the one before, so the brackets must come in rising
        // TO_AMOUNT order; a lower bound after a higher one would make it negative.
        if (Dec_Sub(bracket.To_Amount, bound, width) != 0) return kErr_Invalid_Data;
        const Decimal part = std::min(base, width);
        Decimal product, bracket_tax;
        if (Dec_Mul(bracket.Tax_Percent, part, Decimal::kScale, product) != 0 ||
            Dec_Div(product, hundred, Decimal::kScale, bracket_tax) != 0 || Dec_Add(tax, bracket_tax, tax) != 0 ||
            Dec_Sub(base, part, base) != 0)
          return kErr_Invalid_Data;
        if (detail != nullptr) detail->push_back({group, bracket.Tax_Percent, bracket.To_Amount, bracket_tax});
        bound = bracket.To_Amount;
      }
    }
  }
  Decimal month_tax;
  if (Dec_Sub(tax, prev_tax, month_tax) != 0) return kErr_Invalid_Data;
  // Earlier months may have been charged more than the year's tax comes to now, as when 300 was
  // charged and 250 is due; the surplus is not given back here.
  if (month_tax.Sign() < 0) month_tax = Decimal();
  result = {month_tax, tax, total};
  return 0;
}

// Rows a detail or temp insert carries.
constexpr int kRows_Per_Insert = 50;

// One run for one period, used once: Run fills the members in order and the later phases read
// them. It keeps a reference to the caller's result, which must outlive it.
class Group_Tax_Run {
 public:
  Group_Tax_Run(std::string session_id, T_Group_Tax_Result& result)
      : f_session(std::move(session_id)), f_result(result) {}
  int Run(const std::string& period_no, const std::string& period_date);

 private:
  int refuse(int status, std::string atext, std::string ltext) {
    f_result.amessage = std::move(atext);
    f_result.lmessage = std::move(ltext);
    return status;
  }
  int load_brackets();
  int check_not_paid();
  int load_month_rows();
  int write_tax();
  int bring_net_rows();
  // Asks the seam before the batch, so it counts rows and not the statements the batch sends.
  int write(O_Batch_Insert& batch, O_Flds& rec) {
    const int rc = next_write();
    return rc != 0 ? rc : batch.Add(rec);
  }

  std::string f_session;
  T_Group_Tax_Result& f_result;
  std::string f_period;       // Period_No_Text
  std::string f_year_from;    // the first period of the period's year
  std::string f_period_date;  // dates the detail and temp rows
  std::string f_month_first;  // the period's first day: the net rows' month
  T_Tax_Brackets f_brackets;
  std::vector<Month_Row> f_rows;
  std::vector<Decimal> f_taxes;  // the month's new tax, by row
};

// Runs the phases in order, each only while rc is 0. The time laps and the end of the progress
// display are reached on failure too; undoing the writes is left to the transaction in
// Calc_Group_Tax.
int Group_Tax_Run::Run(const std::string& period_no, const std::string& period_date) {
  // Each phase's time goes to the result (the bench prints them).
  auto phase = std::chrono::steady_clock::now();
  const auto lap = [&phase](double& seconds) {
    const auto now = std::chrono::steady_clock::now();
    seconds += std::chrono::duration<double>(now - phase).count();
    phase = now;
  };
  const o_periods_basic* periods = Get_Session_Periods(f_session, "SA");
  const int p = Text2Int(Trim_Text(period_no));
  // The same text form is written to PERIOD_NO and compared with it, so both ends of the year's
  // range go through Period_No_Text.
  f_period = Period_No_Text(period_no);
  f_year_from = Period_No_Text(std::to_string(periods->First_Period_Of_The_Year(p)));
  f_month_first = periods->Start_Date_Of_Period(p);
  // The given date is used for detail and temp rows only. Payments and net rows are matched by
  // f_month_first, whatever date the caller passed.
  f_period_date = Trim_Text(period_date).empty() ? f_month_first : Trim_Text(period_date);

  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(cp1256("تحميل الضرائب"), "Loading taxes");
  int rc = load_brackets();
  if (rc == 0) rc = check_not_paid();
  if (rc == 0) {
    progress.Show_Process_Caption(cp1256("تحميل مكافآت الأعضاء"), "Loading Distr Bonus");
    rc = load_month_rows();
  }
  lap(f_result.load_seconds);
  // The period's earlier results.
  if (rc == 0)
    rc = exec(f_session, {"Delete From &DS_TAX_GROUP_DISTR_TBL", "Where PERIOD_DATE = :PERIOD_DATE"},
              {{"PERIOD_DATE", f_period_date}});
  // Rows left from an earlier run would match the joined update below a second time, giving a
  // month row two taxes to choose from.
  if (rc == 0)
    rc = exec(f_session, {"Delete From &DS_BONUS_TEMP_TBL", "Where PERIOD_NO = :PERIOD_NO"}, {{"PERIOD_NO", f_period}});
  lap(f_result.delete_seconds);
  if (rc == 0) {
    progress.Show_Process_Caption(cp1256("حساب ضرائب الأعضاء"), "Calc Distr Taxes");
    // Both batches are flushed before this returns 0; the update that follows reads the temp rows
    // from the table and would miss any still waiting.
    rc = write_tax();
  }
  lap(f_result.write_seconds);
  // The month rows take the new tax, the period's rows alone; a row that
  // holds it already is left as it is (the same rows, fewer writes).
  if (rc == 0)
    rc = exec(f_session,
              {"update a ", "set a.TAX_AMOUNT =B.TAX_AMOUNT", "from &DS_MONTH_CALC_DISTR_TBL a", ",&DS_BONUS_TEMP_TBL b",
               "where a.DISTR_ID= b.DISTR_ID", "and a.PERIOD_NO= b.PERIOD_NO", "and b.PERIOD_NO = :PERIOD_NO",
               "and (a.TAX_AMOUNT <> b.TAX_AMOUNT or a.TAX_AMOUNT is null)"},
              {{"PERIOD_NO", f_period}});
  lap(f_result.month_seconds);
  if (rc == 0) rc = bring_net_rows();
  lap(f_result.net_seconds);
  progress.End_Process();
  return rc;
}

int Group_Tax_Run::load_brackets() {
  const O_Stream_Column group("DS_TAX_GROUP"), to("TO_AMOUNT"), percent("TAX_PERCENT");
  return stream(f_session,
                {"Select DS_TAX_GROUP,TO_AMOUNT,TAX_PERCENT", "From &DS_TAX_GROUP_DETAIL_TBL",
                 "Order By DS_TAX_GROUP,TO_AMOUNT"},
                {}, [&](const O_Stream_Row& row) {
                  // Rows are appended as the query returns them, so each group's list keeps the
                  // TO_AMOUNT order that tax_of_month relies on.
                  f_brackets[Trim_Text(row.Stored_Text(group))].push_back(
                      {dec(row.AsNum(to)), dec(row.AsNum(percent))});
                });
}

int Group_Tax_Run::check_not_paid() {
  int paid = 0;
  const int rc = stream(f_session,
                        {"Select COUNT(*) As PAID From &DS_PAY_FOR_DISTR_TBL P", " Where P.PERIOD_DATE = :PERIOD_DATE"},
                        {{"PERIOD_DATE", f_month_first}}, [&](const O_Stream_Row& q) { paid = q.AsInt("PAID"); });
  if (rc != 0 || paid == 0) return rc;
  return refuse(kDS_Bonus_Is_Paid,
                cp1256("تم سداد المكافأة: ") + std::to_string(paid) + cp1256(" دفعة لشهر ") + f_month_first,
                "Bonus is paid: " + std::to_string(paid) + " payments of the month of " + f_month_first +
                    " stand; the tax was not calculated again");
}

int Group_Tax_Run::load_month_rows() {
  // The names carry no alias, so one text serves twice: for row A outside, and inside the
  // sub-select, where SQL takes them from B first. Adding a component here changes this month and
  // the earlier months alike.
  const char* const bonus = "PD_BONUS_ACTUAL+DIR_BONUS+GOLD_BONUS+SAPHIRE_BONUS+DIAMOND_BONUS+FIXED_DIR_BONUS";
  // The range takes in the year's first period and leaves out the current one: for a year from 13
  // and period 15, periods 13 and 14 are summed.
  const std::string earlier = "   where A.DISTR_ID = B.DISTR_ID and B.PERIOD_NO < :PERIOD_NO and B.PERIOD_NO >= :YEAR_FROM";
  // The year's earlier months are summed per month row, two sub-selects a
  // row; a year with no earlier month rows (its first period) skips them,
  // its sums being none. The check reads the key index alone.
  bool any_earlier = false;
  // Where the driver has no Top, the query lists all the earlier rows; each sets the same flag, so
  // the answer is the same.
  const bool top = driver_takes_top(Norm_Driver_Text(Get_Session_Native_Driver(f_session)));
  if (const int rc = stream(f_session,
                            {top ? "select Top 1 B.DISTR_ID" : "select B.DISTR_ID", "from &DS_MONTH_CALC_DISTR_TBL B",
                             "where B.PERIOD_NO < :PERIOD_NO and B.PERIOD_NO >= :YEAR_FROM"},
                            {{"PERIOD_NO", f_period}, {"YEAR_FROM", f_year_from}},
                            [&](const O_Stream_Row&) { any_earlier = true; });
      rc != 0)
    return rc;
  TStringList lines = {"select A.DISTR_ID,A.PERIOD_NO,A.S_SERIAL", std::string(" ,(") + bonus + ") as MONTH_BONUS"};
  if (any_earlier)
    lines.insert(lines.end(), {",(select SUM(B.TAX_AMOUNT) from &DS_MONTH_CALC_DISTR_TBL B", earlier + " ) as PREV_TAX",
                               std::string(",(select SUM(") + bonus + ") from &DS_MONTH_CALC_DISTR_TBL B",
                               earlier + " ) as PREV_BONUS"});
  // The outer join keeps a distributor without extra data in the run; its TAX_IDENT is then null,
  // the case the default group is for.
  lines.insert(lines.end(), {
      " ,X.TAX_IDENT as DS_TAX_GROUP",
      " ,A.PD_BONUS,A.DIR_BONUS,A.GOLD_BONUS,A.SAPHIRE_BONUS,A.DIAMOND_BONUS,A.EXP_PERCENT_AMOUNT",
      " ,A.ACTIVATION_DEDUCTION,A.DEDUCTIONS,A.CATALOGS_DISCOUNT,A.TAX_RET_AMOUNT,A.BONUS_STATUS",
      " ,A.PD_BONUS_RATIO,A.PERSONAL_BP",
      "from &DS_MONTH_CALC_DISTR_TBL A",
      "     left outer join &DS_DISTR_EXTRA_TBL X on A.DISTR_ID=X.DISTR_ID",
      "where A.PERIOD_NO = :PERIOD_NO"});
  struct Columns {
    O_Stream_Column id{"DISTR_ID"}, serial{"S_SERIAL"}, month{"MONTH_BONUS"}, prev_tax{"PREV_TAX"},
        prev_bonus{"PREV_BONUS"}, group{"DS_TAX_GROUP"}, pd{"PD_BONUS"}, dir{"DIR_BONUS"}, gold{"GOLD_BONUS"},
        saphire{"SAPHIRE_BONUS"}, diamond{"DIAMOND_BONUS"}, exp{"EXP_PERCENT_AMOUNT"},
        activation{"ACTIVATION_DEDUCTION"}, deductions{"DEDUCTIONS"}, catalogs{"CATALOGS_DISCOUNT"},
        tax_ret{"TAX_RET_AMOUNT"}, status{"BONUS_STATUS"}, ratio{"PD_BONUS_RATIO"}, personal{"PERSONAL_BP"};
  } const c;
  Bind bind = {{"PERIOD_NO", f_period}};
  if (any_earlier) bind.push_back({"YEAR_FROM", f_year_from});
  return stream(f_session, lines, bind,
                [&](const O_Stream_Row& row) {
                  Month_Row& r = f_rows.emplace_back();
                  r.tax.DISTR_ID = Trim_Text(row.Stored_Text(c.id));
                  // Kept untrimmed for the null test in tax_of_month.
                  r.tax.DS_TAX_GROUP = row.Stored_Text(c.group);
                  r.tax.MONTH_BONUS = dec(row.AsNum(c.month));
                  r.tax.PREV_TAX = dec(row.AsNum(c.prev_tax));
                  r.tax.PREV_BONUS = dec(row.AsNum(c.prev_bonus));
                  r.serial = row.Stored_Text(c.serial);
                  r.pd_bonus = row.AsNum(c.pd);
                  r.dir_bonus = row.AsNum(c.dir);
                  r.gold_bonus = row.AsNum(c.gold);
                  r.saphire_bonus = row.AsNum(c.saphire);
                  r.diamond_bonus = row.AsNum(c.diamond);
                  r.exp_percent = row.AsNum(c.exp);
                  r.activation = row.AsNum(c.activation);
                  r.deductions = row.AsNum(c.deductions);
                  r.catalogs = row.AsNum(c.catalogs);
                  r.tax_ret = row.AsNum(c.tax_ret);
                  r.deserves = Trim_Text(row.Stored_Text(c.status)) != std::string(1, kLogicTrue);
                  r.pd_ratio = row.AsNum(c.ratio);
                  r.personal_bp = row.AsNum(c.personal);
                });
}

// Works out each month row's tax in memory and queues its rows: one detail row per bracket used
// and exactly one temp row. f_taxes gets the same figure for bring_net_rows.
int Group_Tax_Run::write_tax() {
  const std::string default_group = Get_Session_Param_Text(f_session, "DS_TAX_GROUP");
  O_Batch_Insert detail_rows(f_session, "SA", "DS_TAX_GROUP_DISTR_TBL", kRows_Per_Insert, true);
  O_Batch_Insert temp_rows(f_session, "SA", "DS_BONUS_TEMP_TBL", kRows_Per_Insert, true);
  // One record per table, its fields made once and their values set for
  // each row: the batch keeps the audit columns the first row got and
  // gives each row a new id when its S_SERIAL is empty.
  O_Flds detail_rec;
  detail_rec.Add_Text_Fld("S_SERIAL", "");
  O_Fld* const d_id = detail_rec.Add_Text_Fld("DISTR_ID", "");
  O_Fld* const d_group = detail_rec.Add_Text_Fld("DS_TAX_GROUP", "");
  detail_rec.Add_Text_Fld("PERIOD_NO", f_period);
  detail_rec.Add_Date_Fld("PERIOD_DATE", f_period_date);
  O_Fld* const d_percent = detail_rec.Add_Num_Fld("TAX_PERCENT", 0);
  O_Fld* const d_to = detail_rec.Add_Num_Fld("TO_AMOUNT", 0);
  O_Fld* const d_tax = detail_rec.Add_Num_Fld("TAX_AMOUNT", 0);
  O_Fld* const d_prev_tax = detail_rec.Add_Num_Fld("PREV_TAX_AMOUNT", 0);
  O_Fld* const d_month = detail_rec.Add_Num_Fld("MONTH_BONUS", 0);
  O_Fld* const d_total = detail_rec.Add_Num_Fld("TOTAL_BONUS", 0);
  O_Fld* const d_prev_bonus = detail_rec.Add_Num_Fld("PREV_BONUS", 0);
  O_Flds temp_rec;
  O_Fld* const t_id = temp_rec.Add_Text_Fld("DISTR_ID", "");
  temp_rec.Add_Text_Fld("PERIOD_NO", f_period);
  temp_rec.Add_Date_Fld("PERIOD_DATE", f_period_date);
  O_Fld* const t_serial = temp_rec.Add_Text_Fld("S_SERIAL", "");
  O_Fld* const t_tax = temp_rec.Add_Num_Fld("TAX_AMOUNT", 0);
  O_Fld* const t_prev_tax = temp_rec.Add_Num_Fld("PREV_TAX_AMOUNT", 0);
  O_Fld* const t_prev_bonus = temp_rec.Add_Num_Fld("PREV_BONUS", 0);
  O_Fld* const d_serial = detail_rec.Fld_Is_Exist("S_SERIAL");

  std::map<std::string, int> without_brackets;  // group as used -> distributors
  std::vector<T_Group_Tax_Detail> detail;
  T_Month_Tax tax;
  O_Progress_Gate gate(O_Progress_Gate::kNetwork_Rows);
  f_taxes.assign(f_rows.size(), Decimal());
  for (std::size_t i = 0; i < f_rows.size(); ++i) {
    const Month_Row& r = f_rows[i];
    // tax_of_month appends to the list, so the brackets of the previous distributor must go first.
    detail.clear();
    bool no_brackets = false;
    if (const int rc = tax_of_month(r.tax, default_group, f_brackets, tax, &detail, &no_brackets); rc != 0) return rc;
    if (no_brackets) {
      const std::string used = Is_Null_Value(r.tax.DS_TAX_GROUP) ? Trim_Text(default_group) : Trim_Text(r.tax.DS_TAX_GROUP);
      ++without_brackets[used];
    }
    f_taxes[i] = tax.month_tax;
    const long double prev_tax = Dec2Num(r.tax.PREV_TAX);
    const long double prev_bonus = Dec2Num(r.tax.PREV_BONUS);
    if (!detail.empty()) {
      d_id->SetAsText(r.tax.DISTR_ID);
      d_group->SetAsText(Trim_Text(r.tax.DS_TAX_GROUP));
      d_prev_tax->SetAsNum(prev_tax);
      d_month->SetAsNum(Dec2Num(r.tax.MONTH_BONUS));
      d_total->SetAsNum(Dec2Num(tax.total_bonus));
      d_prev_bonus->SetAsNum(prev_bonus);
    }
    for (const T_Group_Tax_Detail& d : detail) {
      // The batch gives a new id only while this is empty, so it is emptied again for each bracket
      // row.
      d_serial->SetAsText("");
      d_percent->SetAsNum(Dec2Num(d.TAX_PERCENT));
      d_to->SetAsNum(Dec2Num(d.TO_AMOUNT));
      d_tax->SetAsNum(Dec2Num(d.TAX_AMOUNT));
      if (const int rc = write(detail_rows, detail_rec); rc != 0) return rc;
      ++f_result.detail_rows;
    }
    // Written for a tax of 0 as well: without its temp row the joined update would leave the month
    // row's old tax in place.
    t_id->SetAsText(r.tax.DISTR_ID);
    t_serial->SetAsText(r.serial);
    t_tax->SetAsNum(Dec2Num(tax.month_tax));
    t_prev_tax->SetAsNum(prev_tax);
    t_prev_bonus->SetAsNum(prev_bonus);
    if (const int rc = write(temp_rows, temp_rec); rc != 0) return rc;
    ++f_result.month_rows;
    if (gate.Due())
      Network_Progress().Show_Process_Caption2(cp1256("حساب ضرائب العضو ") + r.tax.DISTR_ID,
                                               "Calc Tax of Distributor " + r.tax.DISTR_ID);
  }
  if (const int rc = detail_rows.Flush(); rc != 0) return rc;
  if (const int rc = temp_rows.Flush(); rc != 0) return rc;
  for (const auto& [group, count] : without_brackets) {
    Write_Err_Log(f_session, "tax group \"" + group + "\" has no brackets: " + std::to_string(count) +
                                 " distributors of period " + f_period + " were taxed 0");
    f_result.no_bracket_distrs += count;
  }
  return 0;
}

// Settles each month row's distributor against its stored net rows. By the sign of the new net and
// whether a row exists, rows are removed, given the new amount, added or left alone; the changes
// are queued, and what still waits is sent after the loop.
int Group_Tax_Run::bring_net_rows() {
  // The month's net rows of type "1", by distributor.
  std::unordered_map<std::string, std::vector<Net_Row>> net_rows;
  int rc = stream(f_session,
                  {"Select A.DISTR_ID,A.S_SERIAL,A.TRANS_AMOUNT From &DS_MONTH_DISTR_NET_BONUS_TBL A",
                   " Where A.PERIOD_DATE = :PERIOD_DATE And A.BONUS_TYPE = :BONUS_TYPE"},
                  {{"PERIOD_DATE", f_month_first}, {"BONUS_TYPE", "1"}}, [&](const O_Stream_Row& row) {
                    net_rows[Trim_Text(row.Stored_Text("DISTR_ID"))].push_back(
                        {row.Stored_Text("S_SERIAL"), row.AsNum("TRANS_AMOUNT")});
                  });
  if (rc != 0) return rc;

  // What a new row's hold note needs: the PD ladder; what its tax return
  // needs: the self-contractor switch.
  C_DS_PD_Bonuses ladder(f_session);
  bool ladder_loaded = false;
  const bool self_contractor =
      Trim_Text(Get_Session_Param_Text(f_session, "DS_USE_SELF_CONTRACTOR")) == std::string(1, kLogicTrue);

  O_Multi_Row_Update changed(f_session, "DS_MONTH_DISTR_NET_BONUS_TBL");
  O_Batch_Insert added(f_session, "SA", "DS_MONTH_DISTR_NET_BONUS_TBL");
  // Rows removed by serial, a few hundred to a statement.
  TStringList removed;
  // Returns 0 for an empty list, so the last call at the end needs no test. The list is cleared
  // also when the delete failed.
  const auto remove_waiting = [&] {
    if (removed.empty()) return 0;
    const int status = Delete_By_Value_List(f_session, "DS_MONTH_DISTR_NET_BONUS_TBL", "S_SERIAL", &removed, "");
    removed.clear();
    return status;
  };
  for (std::size_t i = 0; i < f_rows.size() && rc == 0; ++i) {
    const Month_Row& r = f_rows[i];
    C_Distr_Buffer d;
    d.PD_Bonus_Amount = r.pd_bonus;
    d.Dir_Bonus_Amount = r.dir_bonus;
    d.Gold_Bonus_Amount = r.gold_bonus;
    d.Saphire_Bonus_Amount = r.saphire_bonus;
    d.Diamond_Bonus_Amount = r.diamond_bonus;
    d.Exp_Percent_Amount = r.exp_percent;
    d.activation_deduction = r.activation;
    d.distr_deduction = r.deductions;
    d.catalogs_discount = r.catalogs;
    d.Tax_Amount = Dec2Num(f_taxes[i]);
    const long double net = c_ds_calc_bonus::Distr_Net_Bonus(d);
    // The sign test uses the exact net, the stored amount the rounded one: a net of 1250.4 is
    // written as 1250.
    const long double amount = Round_Num(net, 0);
    const auto old = net_rows.find(r.tax.DISTR_ID);
    if (old != net_rows.end()) {
      for (const Net_Row& row : old->second) {
        if (net <= 0) {
          rc = next_write();
          removed.push_back(row.serial);
          ++f_result.net_removed;
          if (rc == 0 && removed.size() >= 200) rc = remove_waiting();
        } else if (Round_Num(row.amount, 0) != amount) {
          // Reached only when the rounded amounts differ, so 1250 stored against 1250.4 worked out
          // writes nothing. The update sets TRANS_AMOUNT alone, which leaves the row's other
          // columns as they were.
          O_Flds keys;
          keys.Add_Text_Fld("S_SERIAL", row.serial);
          O_Flds set;
          set.Add_Num_Fld("TRANS_AMOUNT", amount);
          rc = next_write();
          if (rc == 0) rc = changed.Add(keys, set);
          ++f_result.net_changed;
        }
        if (rc != 0) break;
      }
      // A distributor that had rows never gets a new one here; a failure among its rows ends the
      // outer loop through its rc test.
      continue;
    }
    if (net <= 0) continue;
    std::string note;
    if (!r.deserves) {
      if (!ladder_loaded && (rc = ladder.Load()) != 0) break;
      ladder_loaded = true;
      if (const C_DS_PD_Bonus* step = ladder.Bonus_By_ratio(r.pd_ratio))
        note = Distr_Deserve_Note(step->MIN_PERSONAL_BP, r.personal_bp);
    }
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", r.tax.DISTR_ID);
    rec.Add_Date_Fld("PERIOD_DATE", f_month_first);
    rec.Add_Text_Fld("EXP_DATE", "");
    rec.Add_Text_Fld("BONUS_TYPE", "1");
    rec.Add_Logic_Fld("TRANS_STATUS", r.deserves ? kLogicFalse : kLogicTrue);
    rec.Add_Text_Fld("ANAME", note);
    rec.Add_Text_Fld("LNAME", "");
    rec.Add_Num_Fld("TRANS_AMOUNT", amount);
    rec.Add_Num_Fld("BONUS_AMOUNT", c_ds_calc_bonus::Distr_Bonus_Amount(d));
    if (self_contractor) rec.Add_Num_Fld("TAX_RET_AMOUNT", r.tax_ret);
    rc = write(added, rec);
    ++f_result.net_added;
  }
  if (rc == 0) rc = changed.Flush();
  if (rc == 0) rc = added.Flush();
  if (rc == 0) rc = remove_waiting();
  return rc;
}

}  // namespace

// Setting it starts the count again; the counters are shared by the whole process, not kept per
// session.
void Set_Group_Tax_Fault(int nth_write) {
  g_fault_at = nth_write;
  g_fault_seen = 0;
}

// The rule for a single row without session or tables, on the same code the run uses. The figures
// leave as numbers, not as Decimals.
int Group_Tax_Of_Month(const T_Group_Tax_Month& row, const std::string& default_group,
                       const T_Tax_Brackets& brackets, O_Flds& result, std::vector<T_Group_Tax_Detail>* detail,
                       bool* no_brackets) {
  result.clear_data();
  T_Month_Tax tax;
  if (const int rc = tax_of_month(row, default_group, brackets, tax, detail, no_brackets); rc != 0) return rc;
  result.Add_Num_Fld("TAX_AMOUNT", Dec2Num(tax.month_tax));
  result.Add_Num_Fld("TOTAL_TAX", Dec2Num(tax.total_tax));
  result.Add_Num_Fld("TOTAL_BONUS", Dec2Num(tax.total_bonus));
  return 0;
}

int Calc_Group_Tax(const std::string& session_id, const std::string& period_no, const std::string& period_date,
                   T_Group_Tax_Result* result) {
  T_Group_Tax_Result local;
  T_Group_Tax_Result& r = result != nullptr ? *result : local;
  r = T_Group_Tax_Result{};
  // Asked before Start_Session_Trans, after which the session would be in a transaction either
  // way.
  const bool own = Session_In_Transaction(session_id) == 0;
  // Records the status for the result and marks the session, but an error number set earlier
  // stays, so the first cause is the one kept.
  const auto failed = [&](int rc) {
    r.status = rc;
    if (Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
    return rc;
  };
  // Inside a caller's transaction a refused period must mark the session as failed; with no
  // transaction open there is nothing to mark, and only the status and messages go back.
  if (const int rc = Check_Bonus_Period(session_id, period_no, r.amessage, r.lmessage); rc != 0) {
    if (!own) return failed(rc);
    r.status = rc;
    return rc;
  }
  if (const int rc = Start_Session_Trans(session_id); rc != 0) {
    End_Session_Trans(session_id);
    r.status = rc;
    r.lmessage = "The transaction of the tax could not be started";
    return rc;
  }
  int rc = Group_Tax_Run(session_id, r).Run(period_no, period_date);
  // The error number has to be in place before the transaction is ended, so that the failed run's
  // writes are not kept.
  if (rc != 0) failed(rc);
  const int ended = End_Session_Trans(session_id);
  // Only an owner takes the end's status: the run has succeeded only if its own transaction also
  // ended well. Inside a caller's transaction the outcome comes later and is the caller's.
  if (rc == 0 && own) rc = ended;
  r.status = rc;
  return rc;
}

}  // namespace vdo
