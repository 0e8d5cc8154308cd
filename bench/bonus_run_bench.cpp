// The monthly bonus run at the size of a national network, on SQLite (a
// file) and on MariaDB (the test server of the VDO_TEST_MYSQL_* variables):
// `Run_Month_Bonus` with its saving, against the plain baseline of the same
// roll-up done by recursive SQL on the same engine and the same rows.
//
// Each network is made once per engine, size and seed by the generator of
// tests/distribution/network/bonus_network.h, in a process of its own (a
// SQLite file under the temporary folder, a company of its own on
// MariaDB); a network already there is used again. Each measured run is a
// fresh process, so that its peak memory is its own: the resident memory
// just before the run, the run with the time of each phase, the peak
// (getrusage) after it, then the recursive SQL, whose figures are held
// against the month rows the run wrote, distributor by distributor.
//
// Output: one line per engine and size, then one summary line per engine:
//   run engine=E n=N total_s= load_s= link_s= calc_s= save_s= us_per_distr= bytes_per_distr= sql_s=
//   summary engine=E linearity=X sql_ratio=X bytes_per_distr=N agree=yes|no
// linearity: the largest over the smallest whole-run time per distributor;
// sql_ratio: the smallest over the sizes of the recursive SQL's time over
// the run's load, link and calculate time; bytes_per_distr: the largest
// (peak - resident before the run) / n. Details go to stderr.
//
// With --recalc, each measured process runs the month (the run's load, link
// and calculate time is the baseline) and then the bonus report's
// `Recalc_Distr_Month` from the brand root over the same rows, without
// saving, and holds every buffer against the run's month rows:
//   recalc engine=E n=N roll_up_s= recalc_s= ratio= agree=yes|no
//   summary-recalc engine=E worst_ratio=X agree=yes|no
// ratio: the recalculation's time over the run's load, link and calculate.
//
// With --group-tax, each measured process runs the month (untimed, so that
// the month rows hold the run's own tax and net rows), gives a third of the
// distributors a tax group of three brackets and the others the default
// group of one, and times `Calc_Group_Tax` of the period against a plain
// baseline in the same process that reads the same month rows and writes
// the same detail, temp and month rows one statement each (and leaves the
// net rows alone):
//   tax engine=E n=N rows=R detail_rows=D tax_s= baseline_s= speedup= agree=yes|no
//   summary-tax engine=E worst_speedup=X agree=yes|no
// speedup: the baseline's time over `Calc_Group_Tax`'s; agree: the month
// rows' tax after each are the same, and so are the detail and temp rows
// each wrote (their figures, ids and audit columns aside).
//
// Usage: bonus_run_bench [--sizes 50000,200000,500000] [--engine sqlite|mariadb|both] [--seed 1]
//                        [--recalc | --group-tax]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "bench_db.h"
#include "network_bench.h"
#include "data/schema.h"
#include "distribution/core/distr_records.h"
#include "distribution/core/ds_module.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/core/ds_schema.h"
#include "distribution/network/bonus_network.h"
#include "distribution/network/distr_utils.h"
#include "distribution/network/group_tax.h"
#include "distribution/network/month_bonus.h"
#include "distribution/network/row_stream.h"
#include "session/periods.h"
#include "session/stored_params.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

// Makes the network unless it is there. 0, else 1.
int prepare(const std::string& engine, int n, unsigned long seed) {
  Network_Session session(engine, n, seed);
  if (Create_Or_Upgrade_Schema(kSession) != 0) std::fprintf(stderr, "schema: not every table was made\n");
  if (session.count("DS_DISTR_TBL") == n && session.count("AR_INV_TBL") >= 2L * n) return 0;
  Db_Connection* db = session.connection();
  if (db == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  bonus_network::Clear_Bonus_Network(*db, bonus_network::Session_Table_Names(kSession));
  bonus_network::T_Made made;
  std::string error;
  const double made_in = seconds([&] {
    if (!bonus_network::Write_Bonus_Network(*db, kSession, n, seed, &made, &error)) made.distributors = 0;
  });
  if (made.distributors != n) {
    std::fprintf(stderr, "%s n=%d: the network was not written: %s\n", engine.c_str(), n, error.c_str());
    return 1;
  }
  std::fprintf(stderr,
               "made engine=%s n=%d in %.1f s: root sons %d, depth up to %d, %ld invoices (%ld returns), %ld "
               "activations, %ld deductions\n",
               engine.c_str(), n, made_in, made.root_sons, made.max_depth, made.invoices, made.returns,
               made.activations, made.deductions);
  return 0;
}

// Sets up the measured process's session: the network's periods.
void open_periods() {
  DS_Module_Start();
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetYear_Start("2024-01-01");
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(12);
}

// One measured run; prints the run line. 0 when the figures agree, 3 when
// they differ, 1 when something failed.
int measure(const std::string& engine, int n, unsigned long seed) {
  Network_Session session(engine, n, seed);
  open_periods();
  if (session.connection() == nullptr) return 1;

  T_Month_Bonus_Result result;
  const long before = resident_bytes();
  int rc = 0;
  const double total = seconds([&] { rc = Run_Month_Bonus(kSession, "", "7", nullptr, &result); });
  const long peak = peak_bytes();
  if (rc != 0) {
    std::fprintf(stderr, "%s n=%d: the run failed: %d %s\n", engine.c_str(), n, rc, result.lmessage.c_str());
    return 1;
  }
  std::unordered_map<std::string, bonus_network::T_Rollup> expected;
  std::string error;
  bool sql_ok = false;
  const double sql = seconds([&] {
    sql_ok = bonus_network::Recursive_Rollup(*session.connection(), kSession, "BONUS_BENCH_SEP_" + session.services.comp,
                                             expected, &error);
  });
  if (!sql_ok) {
    std::fprintf(stderr, "%s n=%d: the recursive SQL failed: %s\n", engine.c_str(), n, error.c_str());
    return 1;
  }
  long compared = 0;
  std::string first;
  const long differ = bonus_network::Compare_Month_Rows(*session.connection(), kSession, expected, &compared, &first);
  const bool agree = differ == 0 && compared == n && result.loaded == n;

  std::printf("run engine=%s n=%d total_s=%.3f load_s=%.3f link_s=%.3f calc_s=%.3f save_s=%.3f us_per_distr=%.2f "
              "bytes_per_distr=%ld sql_s=%.3f\n",
              engine.c_str(), n, total, result.load_seconds, result.link_seconds, result.calc_seconds,
              result.save_seconds, total / n * 1e6, (peak - before) / n, sql);
  std::fflush(stdout);
  std::fprintf(stderr,
               "  %s n=%d: points rebuilt in %.3f s (in total_s, not in the roll-up); resident before %.1f MB, peak "
               "%.1f MB; one buffer %zu bytes; %d loaded, %d rows written, net %.0Lf; compared %ld month rows, %ld "
               "differ %s\n",
               engine.c_str(), n, result.points_seconds, before / 1048576.0, peak / 1048576.0, sizeof(C_Distr_Buffer),
               result.loaded,
               result.rows_written, result.net_total, compared, differ, first.c_str());
  DS_Module_End();
  return agree ? 0 : 3;
}

// The run against the report's recalculation from the brand root. 0 when
// every buffer holds the run's figures, 3 when not, 1 on failure.
int measure_recalc(const std::string& engine, int n, unsigned long seed) {
  Network_Session session(engine, n, seed);
  open_periods();
  if (session.connection() == nullptr) return 1;
  T_Month_Bonus_Result result;
  if (const int rc = Run_Month_Bonus(kSession, "", "7", nullptr, &result); rc != 0) {
    std::fprintf(stderr, "%s n=%d: the run failed: %d %s\n", engine.c_str(), n, rc, result.lmessage.c_str());
    return 1;
  }
  const double roll_up = result.load_seconds + result.link_seconds + result.calc_seconds;
  // What `Recalc_Distr_Month` does, with the calculator's phase times kept.
  c_distr_buffer_list list;
  int rc = 0;
  T_Month_Bonus_Result phases;
  const double recalc = seconds([&] {
    auto calc = c_ds_calc_bonus::create(kSession, "7");
    rc = calc->Calc_Distr_Month_From_Level(bonus_network::distr_id(0), kLogicFalse, &list);
    phases = calc->Result;
  });
  if (rc != 0) {
    std::fprintf(stderr, "%s n=%d: the recalculation failed: %d\n", engine.c_str(), n, rc);
    return 1;
  }
  // Every distributor's buffer against its month row (the roll-up figures).
  long compared = 0, differ = 0;
  std::string first;
  O_Query rows;
  rows.SQL() = {"Select DISTR_ID,GRP_BP,GRP_BV,TOTAL_BP,TOTAL_BV,PD_BONUS,PD_BONUS_ACTUAL,DIR_BONUS,TAX_AMOUNT",
                " From &DS_MONTH_CALC_DISTR_TBL Where PERIOD_NO = '007'"};
  Stream_Query_Rows(rows, kSession, [&](const O_Stream_Row& row) {
    const C_Distr_Buffer* b = Find_Distr_Buffer(Trim_Text(row.Stored_Text("DISTR_ID")), &list);
    ++compared;
    const auto same = [&](const char* column, long double value) {
      return std::fabs(static_cast<double>(row.AsNum(column) - value)) <= 1e-6 * std::max(1.0L, std::fabs(value));
    };
    if (b == nullptr || !same("GRP_BP", b->Grp_BP) || !same("GRP_BV", b->Grp_BV) || !same("TOTAL_BP", b->Total_BP) ||
        !same("TOTAL_BV", b->Total_BV) || !same("PD_BONUS", b->PD_Bonus_Amount) ||
        !same("PD_BONUS_ACTUAL", b->PD_Bonus_Actual) || !same("DIR_BONUS", b->Dir_Bonus_Amount) ||
        !same("TAX_AMOUNT", b->Tax_Amount)) {
      if (differ++ == 0) first = row.Stored_Text("DISTR_ID");
    }
  });
  const bool agree = differ == 0 && compared == n;
  std::printf("recalc engine=%s n=%d roll_up_s=%.3f recalc_s=%.3f ratio=%.2f agree=%s\n", engine.c_str(), n, roll_up,
              recalc, roll_up > 0 ? recalc / roll_up : 0, agree ? "yes" : "no");
  std::fflush(stdout);
  std::fprintf(stderr,
               "  %s n=%d: run load %.3f link %.3f calc %.3f; recalculation load %.3f link %.3f calc %.3f; %d buffers; "
               "compared %ld, %ld differ %s\n",
               engine.c_str(), n, result.load_seconds, result.link_seconds, result.calc_seconds, phases.load_seconds,
               phases.link_seconds, phases.calc_seconds, list.count(), compared, differ, first.c_str());
  DS_Module_End();
  return agree ? 0 : 3;
}

// The month rows' tax, by distributor, as stored now.
std::unordered_map<std::string, long double> month_taxes() {
  std::unordered_map<std::string, long double> taxes;
  O_Query rows;
  rows.SQL() = {"Select DISTR_ID,TAX_AMOUNT From &DS_MONTH_CALC_DISTR_TBL Where PERIOD_NO = '007'"};
  Stream_Query_Rows(rows, kSession, [&](const O_Stream_Row& row) {
    taxes[Trim_Text(row.Stored_Text("DISTR_ID"))] = row.AsNum("TAX_AMOUNT");
  });
  return taxes;
}

// The detail and temp rows of the period as sorted lines of their figures
// (the values each tax run decides; ids and audit columns aside).
std::vector<std::string> written_rows() {
  std::vector<std::string> rows;
  O_Query detail;
  detail.SQL() = {"Select DISTR_ID,DS_TAX_GROUP,PERIOD_NO,PERIOD_DATE,TAX_PERCENT,TO_AMOUNT,TAX_AMOUNT,PREV_TAX_AMOUNT,",
                  "MONTH_BONUS,TOTAL_BONUS,PREV_BONUS From &DS_TAX_GROUP_DISTR_TBL Where PERIOD_DATE = '2024-07-01'"};
  Stream_Query_Rows(detail, kSession, [&](const O_Stream_Row& row) {
    std::string line = "D";
    for (const char* c : {"DISTR_ID", "DS_TAX_GROUP", "PERIOD_NO", "PERIOD_DATE"}) line += "|" + row.Stored_Text(c);
    for (const char* c : {"TAX_PERCENT", "TO_AMOUNT", "TAX_AMOUNT", "PREV_TAX_AMOUNT", "MONTH_BONUS", "TOTAL_BONUS",
                          "PREV_BONUS"})
      line += "|" + Num2Text(row.AsNum(c));
    rows.push_back(std::move(line));
  });
  O_Query temp;
  temp.SQL() = {"Select DISTR_ID,PERIOD_NO,PERIOD_DATE,TAX_AMOUNT,PREV_TAX_AMOUNT,PREV_BONUS From &DS_BONUS_TEMP_TBL",
                " Where PERIOD_NO = '007'"};
  Stream_Query_Rows(temp, kSession, [&](const O_Stream_Row& row) {
    std::string line = "T";
    for (const char* c : {"DISTR_ID", "PERIOD_NO", "PERIOD_DATE"}) line += "|" + row.Stored_Text(c);
    for (const char* c : {"TAX_AMOUNT", "PREV_TAX_AMOUNT", "PREV_BONUS"}) line += "|" + Num2Text(row.AsNum(c));
    rows.push_back(std::move(line));
  });
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The plain baseline: the same month rows read, the same tax worked out,
// each detail, temp and month row written by a statement of its own. The
// detail rows written; -1 on failure.
long plain_group_tax() {
  T_Tax_Brackets brackets;
  O_Query bracket_rows;
  bracket_rows.SQL() = {"Select DS_TAX_GROUP,TO_AMOUNT,TAX_PERCENT From &DS_TAX_GROUP_DETAIL_TBL Order By DS_TAX_GROUP,TO_AMOUNT"};
  Stream_Query_Rows(bracket_rows, kSession, [&](const O_Stream_Row& row) {
    Decimal to, percent;
    Num2Dec(row.AsNum("TO_AMOUNT"), to);
    Num2Dec(row.AsNum("TAX_PERCENT"), percent);
    brackets[Trim_Text(row.Stored_Text("DS_TAX_GROUP"))].push_back({to, percent});
  });
  std::vector<T_Group_Tax_Month> months;
  O_Query month_rows;
  month_rows.SQL() = {
      "select A.DISTR_ID",
      " ,(A.PD_BONUS_ACTUAL+A.DIR_BONUS+A.GOLD_BONUS+A.SAPHIRE_BONUS+A.DIAMOND_BONUS+A.FIXED_DIR_BONUS) as MONTH_BONUS",
      ",(select SUM(B.TAX_AMOUNT) from &DS_MONTH_CALC_DISTR_TBL B where A.DISTR_ID = B.DISTR_ID and B.PERIOD_NO < '007'"
      " and B.PERIOD_NO >= '001') as PREV_TAX",
      ",(select SUM(B.PD_BONUS_ACTUAL+B.DIR_BONUS+B.GOLD_BONUS+B.SAPHIRE_BONUS+B.DIAMOND_BONUS+B.FIXED_DIR_BONUS)"
      " from &DS_MONTH_CALC_DISTR_TBL B where A.DISTR_ID = B.DISTR_ID and B.PERIOD_NO < '007' and B.PERIOD_NO >= '001')"
      " as PREV_BONUS",
      " ,X.TAX_IDENT as DS_TAX_GROUP",
      "from &DS_MONTH_CALC_DISTR_TBL A left outer join &DS_DISTR_EXTRA_TBL X on A.DISTR_ID=X.DISTR_ID",
      "where A.PERIOD_NO = '007' order by A.DISTR_ID"};
  Stream_Query_Rows(month_rows, kSession, [&](const O_Stream_Row& row) {
    T_Group_Tax_Month m;
    m.DISTR_ID = Trim_Text(row.Stored_Text("DISTR_ID"));
    m.DS_TAX_GROUP = row.Stored_Text("DS_TAX_GROUP");
    Num2Dec(row.AsNum("MONTH_BONUS"), m.MONTH_BONUS);
    Num2Dec(row.AsNum("PREV_TAX"), m.PREV_TAX);
    Num2Dec(row.AsNum("PREV_BONUS"), m.PREV_BONUS);
    months.push_back(std::move(m));
  });
  const std::string default_group = Get_Session_Param_Text(kSession, "DS_TAX_GROUP");
  if (Start_Session_Trans(kSession) != 0) return -1;
  int rc = Delete_Table_Where(kSession, "DS_TAX_GROUP_DISTR_TBL", "PERIOD_DATE = \"2024-07-01\"");
  if (rc == 0) rc = Delete_Table_Where(kSession, "DS_BONUS_TEMP_TBL", "PERIOD_NO = \"007\"");
  long detail_rows = 0;
  for (const T_Group_Tax_Month& m : months) {
    if (rc != 0) break;
    O_Flds result;
    std::vector<T_Group_Tax_Detail> detail;
    rc = Group_Tax_Of_Month(m, default_group, brackets, result, &detail);
    for (const T_Group_Tax_Detail& d : detail) {
      if (rc != 0) break;
      O_Flds rec;
      rec.Add_Text_Fld("DISTR_ID", m.DISTR_ID);
      rec.Add_Text_Fld("DS_TAX_GROUP", Trim_Text(m.DS_TAX_GROUP));
      rec.Add_Text_Fld("PERIOD_NO", "007");
      rec.Add_Date_Fld("PERIOD_DATE", "2024-07-01");
      rec.Add_Num_Fld("TAX_PERCENT", Dec2Num(d.TAX_PERCENT));
      rec.Add_Num_Fld("TO_AMOUNT", Dec2Num(d.TO_AMOUNT));
      rec.Add_Num_Fld("TAX_AMOUNT", Dec2Num(d.TAX_AMOUNT));
      rec.Add_Num_Fld("PREV_TAX_AMOUNT", Dec2Num(m.PREV_TAX));
      rec.Add_Num_Fld("MONTH_BONUS", Dec2Num(m.MONTH_BONUS));
      rec.Add_Num_Fld("TOTAL_BONUS", result.AsNum("TOTAL_BONUS"));
      rec.Add_Num_Fld("PREV_BONUS", Dec2Num(m.PREV_BONUS));
      rc = Insert_Table_Rec(kSession, "SA", "DS_TAX_GROUP_DISTR_TBL", rec);
      ++detail_rows;
    }
    if (rc != 0) break;
    O_Flds temp;
    temp.Add_Text_Fld("DISTR_ID", m.DISTR_ID);
    temp.Add_Text_Fld("PERIOD_NO", "007");
    temp.Add_Date_Fld("PERIOD_DATE", "2024-07-01");
    temp.Add_Num_Fld("TAX_AMOUNT", result.AsNum("TAX_AMOUNT"));
    temp.Add_Num_Fld("PREV_TAX_AMOUNT", Dec2Num(m.PREV_TAX));
    temp.Add_Num_Fld("PREV_BONUS", Dec2Num(m.PREV_BONUS));
    rc = Insert_Table_Rec(kSession, "SA", "DS_BONUS_TEMP_TBL", temp);
    if (rc != 0) break;
    O_Flds keys;
    keys.Add_Text_Fld("DISTR_ID", m.DISTR_ID);
    keys.Add_Text_Fld("PERIOD_NO", "007");
    O_Flds set;
    set.Add_Num_Fld("TAX_AMOUNT", result.AsNum("TAX_AMOUNT"));
    rc = Update_Table_Flds_Std(kSession, "DS_MONTH_CALC_DISTR_TBL", &keys, "", set, nullptr, 0);
  }
  if (rc != 0 && Get_Session_Error_No(kSession) == 0) Set_Session_Error_No(kSession, rc);
  const int ended = End_Session_Trans(kSession);
  return rc == 0 && ended == 0 ? detail_rows : -1;
}

// `Calc_Group_Tax` against the plain baseline. 0 when both leave the same
// month taxes, 3 when not, 1 on failure.
int measure_tax(const std::string& engine, int n, unsigned long seed) {
  Network_Session session(engine, n, seed);
  open_periods();
  Db_Connection* db = session.connection();
  if (db == nullptr) return 1;
  // The month as the run leaves it, every time: its own tax in the month
  // rows and its net rows, which the tax by group then changes (an earlier
  // measurement's tax left in place would spare ours the month-row and
  // net-row writes a real month needs).
  {
    T_Month_Bonus_Result run;
    if (Run_Month_Bonus(kSession, "", "7", nullptr, &run) != 0) {
      std::fprintf(stderr, "%s n=%d: the run failed: %s\n", engine.c_str(), n, run.lmessage.c_str());
      return 1;
    }
  }
  // The groups: "G1" (three brackets) for a third of the network, the
  // default "DEF" (one bracket) for the others.
  const auto name = [](const char* table) { return bonus_network::physical_name(kSession, table); };
  db->execute(Sql_Statement("DELETE FROM " + name("DS_TAX_GROUP_DETAIL_TBL")));
  db->execute(Sql_Statement("DELETE FROM " + name("DS_DISTR_EXTRA_TBL")));
  for (const auto& [group, to, percent] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"G1", "500", "0"}, {"G1", "5000", "10"}, {"G1", "100000000", "20"}, {"DEF", "100000000", "5"}})
    db->execute(Sql_Statement(std::string("INSERT INTO ") + name("DS_TAX_GROUP_DETAIL_TBL") +
                              " (S_SERIAL, DS_TAX_GROUP, TO_AMOUNT, TAX_PERCENT) VALUES ('" + group + to + "', '" +
                              group + "', " + to + ", " + percent + ")"));
  db->execute(Sql_Statement("INSERT INTO " + name("DS_DISTR_EXTRA_TBL") +
                            " (S_SERIAL, DISTR_ID, TAX_IDENT) SELECT DISTR_ID, DISTR_ID, 'G1' FROM " +
                            name("DS_DISTR_TBL") + " WHERE DISTR_ID LIKE '%1' OR DISTR_ID LIKE '%4' OR DISTR_ID LIKE '%7'"));
  Save_Param(kSession, "DS", session.services.comp, "NO", "DS_TAX_GROUP", "DEF");

  T_Group_Tax_Result result;
  int rc = 0;
  const double ours = seconds([&] { rc = Calc_Group_Tax(kSession, "7", "", &result); });
  if (rc != 0) {
    std::fprintf(stderr, "%s n=%d: the tax failed: %d %s\n", engine.c_str(), n, rc, result.lmessage.c_str());
    return 1;
  }
  const auto after_ours = month_taxes();
  const auto ours_rows = written_rows();
  long plain_detail = 0;
  const double plain = seconds([&] { plain_detail = plain_group_tax(); });
  if (plain_detail < 0) {
    std::fprintf(stderr, "%s n=%d: the baseline failed\n", engine.c_str(), n);
    return 1;
  }
  const auto after_plain = month_taxes();
  const auto plain_rows = written_rows();
  long rows_differ = 0;
  for (std::size_t i = 0; i < std::max(ours_rows.size(), plain_rows.size()); ++i)
    if (i >= ours_rows.size() || i >= plain_rows.size() || ours_rows[i] != plain_rows[i]) {
      if (rows_differ++ == 0)
        std::fprintf(stderr, "  first row that differs: ours %s, baseline %s\n",
                     i < ours_rows.size() ? ours_rows[i].c_str() : "(none)",
                     i < plain_rows.size() ? plain_rows[i].c_str() : "(none)");
    }
  long differ = 0;
  for (const auto& [id, tax] : after_ours) {
    const auto other = after_plain.find(id);
    if (other == after_plain.end() || std::fabs(static_cast<double>(other->second - tax)) > 1e-6) ++differ;
  }
  const bool agree = differ == 0 && rows_differ == 0 && plain_detail == result.detail_rows && result.month_rows == n;
  std::printf("tax engine=%s n=%d rows=%d detail_rows=%d tax_s=%.3f baseline_s=%.3f speedup=%.1f agree=%s\n",
              engine.c_str(), n, result.month_rows, result.detail_rows, ours, plain, ours > 0 ? plain / ours : 0,
              agree ? "yes" : "no");
  std::fflush(stdout);
  std::fprintf(stderr,
               "  %s n=%d: net rows changed %d, removed %d, added %d; baseline detail rows %ld; %ld taxes differ; "
               "%zu detail and temp rows compared, %ld differ\n"
               "  %s n=%d: the tax's phases: load %.3f s, delete %.3f, write %.3f, month rows %.3f, net rows %.3f\n",
               engine.c_str(), n, result.net_changed, result.net_removed, result.net_added, plain_detail, differ,
               ours_rows.size(), rows_differ, engine.c_str(), n, result.load_seconds, result.delete_seconds,
               result.write_seconds, result.month_seconds, result.net_seconds);
  DS_Module_End();
  return agree ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {50000, 200000, 500000};
  std::string engines = "both";
  unsigned long seed = 1;
  std::string mode = "run";  // run, recalc or tax
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--ping") {
      Network_Session session(next(), 1, 0);
      return session.connection() != nullptr ? 0 : 1;
    }
    if (arg == "--prepare" || arg == "--measure" || arg == "--measure-recalc" || arg == "--measure-tax") {
      const std::string engine = next();
      const int n = std::atoi(next().c_str());
      const unsigned long s = std::strtoul(next().c_str(), nullptr, 10);
      if (arg == "--prepare") return prepare(engine, n, s);
      if (arg == "--measure-recalc") return measure_recalc(engine, n, s);
      if (arg == "--measure-tax") return measure_tax(engine, n, s);
      return measure(engine, n, s);
    }
    if (arg == "--recalc") {
      mode = "recalc";
      continue;
    }
    if (arg == "--group-tax") {
      mode = "tax";
      continue;
    }
    if (arg == "--sizes") {
      sizes = parse_sizes(next());
      if (sizes.empty()) {
        std::fprintf(stderr, "%s: --sizes wants positive numbers separated by commas\n", argv[0]);
        return 2;
      }
    } else if (arg == "--engine") {
      engines = next();
    } else if (arg == "--seed") {
      seed = std::strtoul(next().c_str(), nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: %s [--sizes a,b,c] [--engine sqlite|mariadb|both] [--seed n] [--recalc | --group-tax]\n",
                   argv[0]);
      return 2;
    }
  }

  std::vector<std::string> summaries;
  int failures = 0;
  for (const std::string engine : {"sqlite", "mariadb"}) {
    if (engines != "both" && engines != engine) continue;
    std::string why;
    if (!reachable(engine, why)) {
      summaries.push_back("summary engine=" + engine + " not measured: " + why);
      continue;
    }
    double fastest = 0, slowest = 0, sql_ratio = 0, worst = 0;
    long bytes = 0;
    bool agree = true;
    for (const int n : sizes) {
      std::string out;
      if (run_child("--prepare " + engine + " " + std::to_string(n) + " " + std::to_string(seed), out) != 0) {
        std::fprintf(stderr, "%s n=%d: the network could not be made\n", engine.c_str(), n);
        ++failures;
        agree = false;
        continue;
      }
      out.clear();
      if (mode != "run") {
        const int status =
            run_child(std::string(mode == "recalc" ? "--measure-recalc " : "--measure-tax ") + engine + " " +
                          std::to_string(n) + " " + std::to_string(seed),
                      out);
        std::fputs(out.c_str(), stdout);
        std::fflush(stdout);
        if (status != 0 && status != 3) {
          std::fprintf(stderr, "%s n=%d: the measured process failed\n", engine.c_str(), n);
          ++failures;
        }
        if (status != 0) agree = false;
        // The worst figure over the sizes: the largest ratio, the smallest speedup.
        const double figure = field(out, mode == "recalc" ? "ratio" : "speedup");
        worst = worst == 0 ? figure : (mode == "recalc" ? std::max(worst, figure) : std::min(worst, figure));
        continue;
      }
      const int status = run_child("--measure " + engine + " " + std::to_string(n) + " " + std::to_string(seed), out);
      if (status != 0 && status != 3) {
        std::fprintf(stderr, "%s n=%d: the measured run failed\n", engine.c_str(), n);
        ++failures;
        agree = false;
        continue;
      }
      std::fputs(out.c_str(), stdout);
      std::fflush(stdout);
      if (status == 3) agree = false;
      const double per = field(out, "us_per_distr");
      fastest = fastest == 0 ? per : std::min(fastest, per);
      slowest = std::max(slowest, per);
      const double roll_up = field(out, "load_s") + field(out, "link_s") + field(out, "calc_s");
      const double ratio = roll_up > 0 ? field(out, "sql_s") / roll_up : 0;
      sql_ratio = sql_ratio == 0 ? ratio : std::min(sql_ratio, ratio);
      bytes = std::max(bytes, static_cast<long>(field(out, "bytes_per_distr")));
      const double whole = field(out, "total_s") > 0 ? field(out, "sql_s") / field(out, "total_s") : 0;
      std::fprintf(stderr, "  %s n=%d: recursive SQL / run's roll-up %.1f, / whole run %.2f\n", engine.c_str(), n,
                   ratio, whole);
    }
    char line[256];
    if (mode != "run") {
      std::snprintf(line, sizeof line, "%s engine=%s %s=%.2f agree=%s",
                    mode == "recalc" ? "summary-recalc" : "summary-tax", engine.c_str(),
                    mode == "recalc" ? "worst_ratio" : "worst_speedup", worst, agree ? "yes" : "no");
      summaries.push_back(line);
      continue;
    }
    std::snprintf(line, sizeof line, "summary engine=%s linearity=%.2f sql_ratio=%.1f bytes_per_distr=%ld agree=%s",
                  engine.c_str(), fastest > 0 ? slowest / fastest : 0, sql_ratio, bytes, agree ? "yes" : "no");
    summaries.push_back(line);
  }
  for (const std::string& s : summaries) std::printf("%s\n", s.c_str());
  return failures == 0 ? 0 : 1;
}
