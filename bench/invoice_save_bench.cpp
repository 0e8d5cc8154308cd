// An invoice of many lines saved with its offers, stock voucher and tax
// rows, against the bare inserts of the rows it writes: SQLite (a file) and
// MariaDB (the test server of the VDO_TEST_MYSQL_* variables), in one run.
//
// A seeded generator (not timed) writes a company with three months of
// history (tests/distribution/invoices/save_road: distributors, items with
// their stock, invoices with gift lines of every offer kind, returns and a
// few void ones, BP, item-combination, slice offers and programs valid on
// the day, tax rows on). Then, each the median over the invoices, every
// invoice for another distributor and the k-th invoice's sold lines the
// same in every figure:
//   baseline     the rows one saved invoice wrote (its header and lines,
//                its stock voucher's header and lines, its tax header and
//                rows), computed apart from its contents and inserted by
//                one prepared statement per table of the bare engine API in
//                one transaction;
//   save         the invoice saved as the screen's save does, without the
//                screen: the voucher (numbering, checks, tax rows), its
//                stock voucher, the store balance checked again and the
//                delivered quantities, in one session transaction;
//   offers_save  the offers run's decisions over the lines (the month's
//                BP, the offers' month history, the slice history, the
//                item-combination offers, the distributor's programs),
//                its gift lines added, then the save.
// The saved rows are compared with the baseline's (every column but the
// audit columns and serials): agree=yes when every invoice's rows are equal
// and no two invoice headers share a number.
//
// Output, per engine: one "run" line per figure, then
//   summary engine=E save_ratio=<save/baseline> total_ratio=<offers_save/baseline> rows=<rows per invoice> agree=<yes|no>
// Usage: invoice_save_bench [--engine both|sqlite|mariadb] [--seed 1] [--lines 100] [--invoices 30]
//                           [--history 50000]
// With INVOICE_SAVE_TRACE set, one save's statements are counted by text on
// the standard error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bare_rows.h"
#include "bench_db.h"
#include "data/db/faults.h"
#include "data/schema.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/invoices/save_road/save_road.h"
#include "modules/dll_module.h"
#include "session/periods.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

struct Options {
  std::string engine = "both";
  save_road::Road_Size size;
  int lines = 100;
  int invoices = 30;
};

struct Figure {
  std::vector<double> ms;
  long statements = 0;  // per invoice, the last one's
  double median() const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[sorted.size() / 2];
  }
};

void check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "%s failed\n", what.c_str());
  std::exit(1);
}

// Every declared table of the company, made afresh.
void make_tables(Db_Connection& db) {
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, Table_Schemas())) {
    check(db.execute(Sql_Statement("DROP TABLE IF EXISTS " + t.name)), "drop " + t.name);
    check(Apply_Table_Schema(db, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) == 0, t.name);
  }
  const O_Tables_Info& catalogue = Tables_Info();
  for (int i = 0; i < catalogue.count(); ++i)
    if (const O_Table_Info* t = catalogue.Get_table(i)) t->SetTable_Is_Exist(ltNon);
}

void drop_tables(Db_Connection& db) {
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, Table_Schemas()))
    db.execute(Sql_Statement("DROP TABLE IF EXISTS " + t.name));
}

std::vector<Bare_Table> bare_tables(const std::vector<save_road::Road_Rows>& rows) {
  std::vector<Bare_Table> out;
  for (const save_road::Road_Rows& r : rows) out.push_back(Bare_Table{r.table, r.columns, r.rows});
  return out;
}

// INVOICE_SAVE_TRACE: one invoice's statements by text, with their counts.
void print_trace(const char* figure, const Db_Statement_Trace& trace) {
  if (std::getenv("INVOICE_SAVE_TRACE") == nullptr) return;
  std::map<std::string, long> counts;
  for (const std::string& sql : trace.statements()) ++counts[sql.substr(0, 160)];
  for (const auto& [sql, n] : counts) std::fprintf(stderr, "trace %s %ld x %s\n", figure, n, sql.c_str());
}

long duplicate_numbers(Db_Connection& db) {
  Db_Result r;
  check(db.select(Sql_Statement("SELECT FLAG_TYPE, DOC_ID FROM " + physical("AR_INV_TBL") +
                                " GROUP BY FLAG_TYPE, DOC_ID HAVING COUNT(*) > 1"),
                  r),
        "numbers");
  long n = 0;
  for (r.first(); !r.eof(); r.next()) ++n;
  return n;
}

void run_engine(const std::string& engine, const Options& options) {
  if (engine == "mariadb" && mariadb_params().host.empty()) {
    std::printf("engine=mariadb not measured: VDO_TEST_MYSQL_HOST is not set\n");
    return;
  }
  Engine_Bench_Session session(engine, "vdo_invoice_save_bench", "ISB");
  // The company's periods: the year from January, in the Gregorian dates
  // the documents carry.
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetDate_Type(GREGORIAN);
  periods->SetYear_Start("2024-01-01");
  // The parameters the road reads: tax rows on, the invoice tax at 14 %.
  std::unique_ptr<TC_SA_Params> owned = Create_SA_Params(kSession);
  check(owned != nullptr, "parameters");
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"DS_INV_TAX_PERCENT", "14"},
                                    {"DS_NON_STOCK_NO_TAX", "0"},
                                    {"DS_GENERATE_TAX_INV", "1"},
                                    {"DS_USE_ITEM_CLASSIFY", "0"},
                                    {"DS_ACTIVATION_FOR_COMP", "0"}})
    owned->Set_Param_Text(name, value);
  const TC_SA_Params& params = *owned;
  Db_Connection* db = session.connection();
  check(db != nullptr, engine + " open");
  make_tables(*db);
  session.db.Close_DB();
  db = session.connection();
  check(db != nullptr, engine + " reopen");
  std::string error;
  const double seeded = seconds([&] { check(save_road::Seed_Road(*db, kSession, options.size, error) == 0, error); });
  std::fprintf(stderr, "%s: seeded %ld invoices of history in %.1f s\n", engine.c_str(), options.size.history, seeded);

  save_road::Road_Offers offers;
  check(save_road::Load_Road_Offers(kSession, params, offers) == 0, "offers");
  const Decimal tax_percent = Decimal::Of_Int(14);

  Figure baseline, save, offers_save;
  bool agree = true;
  long rows = 0;
  // The save: each invoice saved, its rows checked against the baseline's,
  // removed, and the baseline's inserted in their place.
  std::vector<save_road::Road_Invoice> invoices =
      save_road::Road_Invoices(options.size, 0, options.invoices, options.lines);
  for (const save_road::Road_Invoice& invoice : invoices) {
    save_road::Road_Saved saved;
    Db_Statement_Trace trace;
    int rc = 0;
    save.ms.push_back(1000 * seconds([&] { rc = save_road::Save_Road_Invoice(kSession, params, invoice, saved); }));
    check(rc == 0, "save " + std::to_string(rc));
    save.statements = static_cast<long>(trace.statements().size());
    if (&invoice == &invoices.back()) print_trace("save", trace);
    const std::vector<save_road::Road_Rows> expected = save_road::Expected_Rows(invoice, saved, tax_percent);
    const std::vector<std::string> differences =
        save_road::Compare_Rows(expected, save_road::Saved_Rows(*db, kSession, invoice, saved));
    for (std::size_t i = 0; i < differences.size() && i < 5; ++i)
      std::fprintf(stderr, "%s: %s\n", engine.c_str(), differences[i].c_str());
    agree = agree && differences.empty();
    rows = save_road::Row_Count(expected);
    check(save_road::Delete_Saved_Rows(*db, kSession, invoice, saved), "delete");
    const std::vector<Bare_Table> bare = bare_tables(expected);
    baseline.ms.push_back(1000 * (engine == "sqlite" ? bare_sqlite(session.file, bare) : bare_mariadb(bare)));
    baseline.statements = row_count(bare);
  }
  // The offers run and the save, for other distributors.
  invoices = save_road::Road_Invoices(options.size, options.invoices, options.invoices, options.lines);
  for (save_road::Road_Invoice& invoice : invoices) {
    save_road::Road_Saved saved;
    Db_Statement_Trace trace;
    int rc = 0;
    offers_save.ms.push_back(1000 * seconds([&] {
                               rc = save_road::Run_Road_Offers(kSession, params, offers, invoice);
                               if (rc == 0) rc = save_road::Save_Road_Invoice(kSession, params, invoice, saved);
                             }));
    check(rc == 0, "offers and save " + std::to_string(rc));
    offers_save.statements = static_cast<long>(trace.statements().size());
    if (&invoice == &invoices.back()) print_trace("offers_save", trace);
  }
  agree = agree && duplicate_numbers(*db) == 0;
  for (const auto& [name, f] :
       {std::pair<const char*, const Figure*>{"baseline", &baseline}, {"save", &save}, {"offers_save", &offers_save}})
    std::printf("run engine=%s figure=%s median_ms=%.2f statements=%ld\n", engine.c_str(), name, f->median(),
                f->statements);
  std::printf("summary engine=%s save_ratio=%.2f total_ratio=%.2f rows=%ld agree=%s\n", engine.c_str(),
              save.median() / baseline.median(), offers_save.median() / baseline.median(), rows, agree ? "yes" : "no");
  std::fflush(stdout);
  drop_tables(*db);
  Free_Session_Periods(kSession);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--engine") options.engine = value;
    else if (flag == "--seed") options.size.seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (flag == "--lines") options.lines = std::atoi(value.c_str());
    else if (flag == "--invoices") options.invoices = std::atoi(value.c_str());
    else if (flag == "--history") options.size.history = std::atol(value.c_str());
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  Register_Distr_Schema();
  Register_Invoice_Schema();
  Register_Stock_Classes();
  std::string error;
  check(Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error) != nullptr, "stock module: " + error);
  check(Register_Module_By_Id("ST", false) == 0, "stock module");
  DS_Globals().Branch_Prefix = "B1";
  for (const char* engine : {"sqlite", "mariadb"})
    if (options.engine == engine || options.engine == "both") run_engine(engine, options);
  return 0;
}
