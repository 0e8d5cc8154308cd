// Loading a month for the bonus run: `load_distr_list` (the distributors with
// their period points, and three grouped sums merged by id) followed by
// `build_distr_tree`, against a bare sqlite3_step loop over one query with
// the three sums as correlated sub-selects that copies every column's text
// into a vector of strings, on the same SQLite file in the same run. Both
// sides read the same figures; the totals are compared and printed.
//
// The network: a tree of fan-out 4, one July purchase and one period row per
// distributor, two earlier month results each and a deduction for every
// tenth.
//
// Usage: month_load_bench [distributors]   (100,000 by default)
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_db.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/network/month_bonus.h"
#include "session/periods.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

// The parent of node i is (i - 1) / 4, so the loop climbs from i to the root and adds one level
// per step. For i = 5 it visits 5, then 1, then stops at 0, giving level 3; the root itself gives
// 1. The parent formula must stay the same as the one `fill` uses for the sponsor, or levels and
// sponsors disagree.
std::string depth_level(int i) {
  int level = 1;
  for (int n = i; n > 0; n = (n - 1) / 4) ++level;
  return std::to_string(level);
}

// Zero-padded to seven digits, so that up to 9,999,999 the text order of the ids is also their
// number order.
std::string distr_id(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "D%07d", i);
  return text;
}

// Writes the rows through its own SQLite connection, into tables that must already exist. Returns
// false only when the file cannot be opened; a statement that fails ends the process.
bool fill(const std::string& file, int count) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  // One transaction around all the inserts; without it SQLite would commit after each row, and
  // filling would take far longer.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  long serial = 0;
  // Inserts one row. Parameter 1 is the serial made here, so `values` starts at parameter 2 and
  // must follow the column order of the statement after S_SERIAL.
  const auto run = [&](const std::string& sql, const std::vector<std::string>& values) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
      std::exit(1);
    }
    // The counter is shared by all the tables, so no serial repeats anywhere: distributor 0 takes
    // S1 to S6 (it has a deduction), distributor 1 starts at S7.
    const std::string s = "S" + std::to_string(++serial);
    sqlite3_bind_text(st, 1, s.c_str(), -1, SQLITE_TRANSIENT);
    for (std::size_t i = 0; i < values.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i) + 2, values[i].c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) std::exit(1);
    sqlite3_finalize(st);
  };
  const std::string distrs = "INSERT INTO " + physical("DS_DISTR_TBL") +
                             " (S_SERIAL,DISTR_ID,SPONSOR_ID,DISTR_LEVEL,ICODE,HELD,JOIN_DATE,LAST_INV_DATE,"
                             "YEAR_STATUS,DISTR_STATUS) VALUES (?,?,?,?,?,'0','2022-01-01','2024-07-05','AAAAAA999999','A')";
  const std::string points =
      "INSERT INTO " + physical("DS_DISTR_PERIOD_TBL") + " (S_SERIAL,DISTR_ID,PERIOD_NO,BP,BV) VALUES (?,?,'007',?,?)";
  const std::string invoices = "INSERT INTO " + physical("AR_INV_TBL") +
                               " (S_SERIAL,DISTR_ID,PERIOD_NO,FLAG_TYPE,DOC_DATE,TOTAL_BP,TOTAL_BV,VOU_SIGN,CARD_AMNT,"
                               "VOID) VALUES (?,?,'007','CA','2024-07-05',?,?,1,?,'0')";
  const std::string months = "INSERT INTO " + physical("DS_MONTH_CALC_DISTR_TBL") +
                             " (S_SERIAL,DISTR_ID,PERIOD_NO,PD_BONUS_ACTUAL,DIR_BONUS,GOLD_BONUS,SAPHIRE_BONUS,"
                             "DIAMOND_BONUS,FIXED_DIR_BONUS) VALUES (?,?,?,?,1,0,0,0,0)";
  const std::string deductions = "INSERT INTO " + physical("DS_DISTR_BONUS_DEDUCT_TBL") +
                                 " (S_SERIAL,DISTR_ID,BONUS_DATE,NET_VAL,VOID) VALUES (?,?,'2024-07',?,'0')";
  for (int i = 0; i < count; ++i) {
    const std::string id = distr_id(i);
    // Whole numbers from 50 to 249: distributor 230 gets 50 + 30 = 80. The period row and the
    // invoice carry the same figure.
    const std::string bp = std::to_string(50 + i % 200);
    // The root needs its own case: (0 - 1) / 4 is 0 in C++, which would make it its own sponsor.
    run(distrs, {id, i == 0 ? "0" : distr_id((i - 1) / 4), depth_level(i), "I" + id});
    run(points, {id, bp, bp});
    run(invoices, {id, bp, bp, std::to_string(i % 7)});
    // Each month row also carries a DIR_BONUS of 1, so the year bonus of distributor 12 is (1 + 1)
    // + (12 + 1) = 15.
    run(months, {id, "005", std::to_string(i % 11)});
    run(months, {id, "006", std::to_string(i % 13)});
    if (i % 10 == 0) run(deductions, {id, "3"});
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return true;
}

// The figures both sides are compared by, summed over the distributors.
struct Totals {
  long double bp = 0, year = 0, activation = 0, deduction = 0;
  long rows = 0;
};

// The baseline: one query with correlated sums, every column's text copied.
Totals run_bare(const std::string& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::exit(1);
  // The outer joins keep a distributor that has no period or extra row. Periods 001 to 006 are the
  // months before July, and the date bounds take in the whole of July. The totals below read
  // columns by position, so a column added or moved here shifts them.
  const std::string sql =
      "SELECT A.DISTR_ID,A.DISTR_STATUS,A.LAST_INV_DATE,A.JOIN_DATE,A.YEAR_DISTR_TYPE,A.YEAR_STATUS,A.SPONSOR_ID,"
      "A.MAX_TYPE_LEVEL,A.MAX_BONUS_RATIO,A.ICODE,A.DISTR_LEVEL,A.ANAME,A.LNAME,B.BP,B.BV,EXTRA.TAX_STATUS,"
      " (SELECT SUM(PD_BONUS_ACTUAL+DIR_BONUS+GOLD_BONUS+SAPHIRE_BONUS+DIAMOND_BONUS+FIXED_DIR_BONUS) FROM " +
      physical("DS_MONTH_CALC_DISTR_TBL") +
      " H WHERE H.DISTR_ID = A.DISTR_ID AND H.PERIOD_NO >= '001' AND H.PERIOD_NO <= '006') AS YEAR_BONUS,"
      " (SELECT SUM(INV.CARD_AMNT*INV.VOU_SIGN) FROM " + physical("AR_INV_TBL") +
      " INV WHERE INV.DISTR_ID = A.DISTR_ID AND INV.DOC_DATE >= '2024-07-01' AND INV.DOC_DATE <= '2024-07-31'"
      " AND (INV.VOID < '1' OR INV.VOID IS NULL)) AS ACTIVATION_AMOUNT,"
      " (SELECT SUM(INV.OTHER_PAYMENT*INV.VOU_SIGN) FROM " + physical("AR_INV_TBL") +
      " INV WHERE INV.DISTR_ID = A.DISTR_ID AND INV.DOC_DATE >= '2024-07-01' AND INV.DOC_DATE <= '2024-07-31'"
      " AND (INV.VOID < '1' OR INV.VOID IS NULL)) AS PROGRAMS_BP,"
      " (SELECT SUM(D.NET_VAL) FROM " + physical("DS_DISTR_BONUS_DEDUCT_TBL") +
      " D WHERE D.DISTR_ID = A.DISTR_ID AND D.BONUS_DATE = '2024-07' AND D.VOID < '1') AS DISTR_DEDUCTION"
      " FROM " + physical("DS_DISTR_TBL") + " A LEFT OUTER JOIN " + physical("DS_DISTR_PERIOD_TBL") +
      " B ON A.DISTR_ID = B.DISTR_ID AND B.PERIOD_NO = '007' LEFT OUTER JOIN " + physical("DS_DISTR_EXTRA_TBL") +
      " EXTRA ON A.DISTR_ID = EXTRA.DISTR_ID WHERE (A.HELD = '0' OR A.HELD IS NULL)"
      " ORDER BY A.DISTR_LEVEL DESC, A.DISTR_ID";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
  Totals totals;
  // Holds the cells of all the rows until the function returns, so the timing includes the growth
  // of the vector and its release: 20 texts per distributor.
  std::vector<std::string> cells;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const int count = sqlite3_column_count(st);
    for (int c = 0; c < count; ++c) {
      // The text is fetched before its byte count, since the conversion to text settles the
      // length. A NULL column gives a null pointer, kept as an empty string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      cells.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
    }
    // Counted from 0: 13 is BP, 16 YEAR_BONUS, 17 ACTIVATION_AMOUNT and 19 DISTR_DEDUCTION. A NULL
    // sum, as for a distributor without deductions, reads as 0.
    totals.bp += sqlite3_column_double(st, 13);
    totals.year += sqlite3_column_double(st, 16);
    totals.activation += sqlite3_column_double(st, 17);
    totals.deduction += sqlite3_column_double(st, 19);
    ++totals.rows;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return totals;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::string file = (std::filesystem::temp_directory_path() / "vdo_month_load_bench.db").string();
  // Rows left by an earlier run would be added to the new ones, so the file starts afresh.
  std::filesystem::remove(file);
  {
    // This session only makes the tables; its database is closed before `fill` writes through a
    // connection of its own.
    Bench_Session session(file);
    Register_Distr_Schema();
    if (Create_Or_Upgrade_Schema(kSession) != 0) std::fprintf(stderr, "schema: not every table was made\n");
    session.db.Close_DB();
  }
  if (!fill(file, count)) return 1;

  Bench_Session session(file);
  DS_Module_Start();
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  // With the year starting in January, period 7 is July, the month of the generated purchases.
  periods->SetYear_Start("2024-01-01");
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(12);
  DS_Globals().Tax_Return_Switch = kLogicTrue;

  // Built outside the timed calls, so its construction is not part of the load time.
  // `build_distr_tree` works on what `load_distr_list` has read, so the load comes first.
  c_ds_calc_bonus calc(kSession, "7");
  int rc = 0;
  const double load = seconds([&] { rc = calc.load_distr_list(kSession, "", "7"); });
  if (rc != 0) {
    std::fprintf(stderr, "load failed: %d\n", rc);
    return 1;
  }
  const double tree = seconds([&] { rc = calc.build_distr_tree(); });
  Totals ours;
  for (int i = 0; i < calc.Distr_List.count(); ++i) {
    const C_Distr_Buffer* d = calc.Distr_List.get_item(i);
    ours.bp += d->Personal_BP;
    ours.year += d->Year_Bonus_Amount;
    ours.activation += d->inv_activation_amount;
    ours.deduction += d->distr_deduction;
  }
  ours.rows = calc.Result.loaded;
  Totals bare;
  // Includes opening the file and preparing the query, as both happen inside `run_bare`.
  const double baseline = seconds([&] { bare = run_bare(file); });

  std::printf("distributors: %d\n", count);
  std::printf("ours:  load %.3f s (grouped sums merged by id), tree %.3f s, together %.3f s\n", load, tree,
              load + tree);
  std::printf("bare:  one query with correlated sums, rows copied as texts: %.3f s\n", baseline);
  // Below 1 means that loading and building the tree together took less time than the bare query.
  std::printf("ratio (load + tree) / bare: %.2f\n", (load + tree) / baseline);
  std::printf("rows %ld / %ld; BP %.0Lf / %.0Lf; year bonus %.0Lf / %.0Lf; activation %.0Lf / %.0Lf; "
              "deductions %.0Lf / %.0Lf\n",
              ours.rows, bare.rows, ours.bp, bare.bp, ours.year, bare.year, ours.activation, bare.activation,
              ours.deduction, bare.deduction);
  // Exact comparison works because every generated figure is a whole number, so the order of
  // adding cannot change a sum. With 10 distributors the totals are BP 545, year bonus 110,
  // activation 24 and deductions 3.
  const bool same = ours.rows == bare.rows && ours.bp == bare.bp && ours.year == bare.year &&
                    ours.activation == bare.activation && ours.deduction == bare.deduction;
  std::printf("figures %s\n", same ? "the same" : "DIFFER");
  DS_Module_End();
  std::filesystem::remove(file);
  // The exit code tells whether the figures agree; the times do not affect it.
  return same ? 0 : 1;
}
