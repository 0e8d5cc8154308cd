// The invoice search screens over a year of invoices: SQLite (a file) and
// MariaDB (the test server of the VDO_TEST_MYSQL_* variables), in one run.
//
// A generator writes 1,000,000 invoice headers (cash and credit invoices,
// each type numbered on its own, so every number is used twice) for 50,000
// distributors, three lines each (3,000,000 lines), a tenth of the invoices
// not yet fully issued; one prepared multi-row insert, 500 rows a statement,
// one transaction per 100,000 rows. With --keep the tables stay for the next
// run (which then measures at once).
//
// For the statement of the invoice search (all invoices with their
// distributor's name) and of the invoices still to issue (one row per
// invoice, only those with quantities not yet issued), each ordered by
// number and type as the screens order them, it measures:
//   - the search grid's first window (20 rows, read on demand with the
//     grid's first page), best of 3;
//   - reading the whole statement, every row, through the same query layer;
// and prints the ratio (goal: at most 0.05, and the first window under one
// second), then the database's plans of the invoices-to-issue statement,
// read whole and as the first page.
//
// Output: "<engine> <screen>: first window N rows X s, whole statement M rows Y s, ratio R"
//
// Usage: invoice_search_bench [--invoices 1000000] [--engine sqlite|mariadb|both] [--keep]
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/text.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/table_names.h"
#include "distribution/core/ds_schema.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/screens/search/search_screens.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/search/search_grid.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kDistrs = 50000;
constexpr int kLines_Per_Invoice = 3;
constexpr int kRows_Per_Insert = 500;
constexpr int kWindow = 20;
const char* const kTables[] = {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "DS_DISTR_TBL", "DS_SHIPMENT_TBL"};

class Invoice_Services : public Bench_Services {
 public:
  std::string comp = "01";
  std::string Get_Session_Comp_Id(const std::string&) override { return comp; }
};

// The screen the grid sits on, as the grid sees it: a free search.
class Host : public QWidget, public O_Search_Grid_Host {
 public:
  O_CustomControl* Search_Parent_Control() const override { return nullptr; }
  std::unique_ptr<O_Flds> Parent_Form_Flds(T_Language) override { return nullptr; }
  void set_search_edit_dict(const std::string&) override {}
  void adjust_Search_grid_ctrls() override {}
  void Choose_Element() override {}
};

std::string padded(long n, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", width, n);
  return text;
}

bool run_batches(Db_Connection& db, long count, int per_statement,
                 const std::function<Sql_Statement(int rows)>& make,
                 const std::function<void(Sql_Statement&, int& p, long row)>& bind, const char* what) {
  for (long start = 0; start < count; start += 100000) {
    if (!db.begin()) return false;
    const long end = std::min(count, start + 100000);
    for (long block = start; block < end; block += per_statement) {
      const int rows = static_cast<int>(std::min<long>(per_statement, end - block));
      Sql_Statement statement = make(rows);
      int p = 0;
      for (long row = block; row < block + rows; ++row) bind(statement, p, row);
      if (!db.execute(statement)) {
        std::fprintf(stderr, "%s: %s\n", what, db.last_error().message.c_str());
        db.rollback();
        return false;
      }
    }
    if (!db.commit()) return false;
    std::fprintf(stderr, "  %ld %s\n", end, what);
  }
  return true;
}

// Invoice i: type CA for even i, CR for odd, number i / 2 (each type
// numbered on its own); distributor i % kDistrs; a tenth not fully issued.
bool generate(Db_Connection& db, long invoices) {
  const std::vector<std::string> distr_columns = {"S_SERIAL", "DISTR_ID", "ANAME", "LNAME"};
  if (!run_batches(
          db, kDistrs, kRows_Per_Insert,
          [&](int rows) { return multi_insert("DS_DISTR_TBL", distr_columns, rows); },
          [](Sql_Statement& s, int& p, long row) {
            s.bind_at(p++, text("D" + padded(row, 6)));
            s.bind_at(p++, text(padded(row, 6)));
            s.bind_at(p++, text("Distributor " + padded(row, 6)));
            s.bind_at(p++, text("Distributor " + padded(row, 6)));
          },
          "distributors"))
    return false;
  const std::vector<std::string> header_columns = {"S_SERIAL", "FLAG_TYPE", "DOC_ID", "DOC_DATE", "DISTR_ID",
                                                   "NET_VAL", "INV_NET_AFTER_TAX", "TOTAL_BP", "TOTAL_BV"};
  if (!run_batches(
          db, invoices, kRows_Per_Insert,
          [&](int rows) { return multi_insert("AR_INV_TBL", header_columns, rows); },
          [](Sql_Statement& s, int& p, long i) {
            const std::string type = i % 2 == 0 ? "CA" : "CR";
            s.bind_at(p++, text("H" + padded(i, 8)));
            s.bind_at(p++, text(type));
            s.bind_at(p++, text(padded(i / 2, 10)));
            s.bind_at(p++, text("2024-" + padded(1 + i % 12, 2) + "-" + padded(1 + i % 28, 2)));
            s.bind_at(p++, text(padded(i % kDistrs, 6)));
            s.bind_at(p++, text(std::to_string(100 + i % 900)));
            s.bind_at(p++, text(std::to_string(114 + i % 900)));
            s.bind_at(p++, text(std::to_string(i % 50)));
            s.bind_at(p++, text(std::to_string(i % 70)));
          },
          "invoices"))
    return false;
  const std::vector<std::string> line_columns = {"S_SERIAL", "DOC_TYPE", "DOC_ID", "QTY", "ST_QTY"};
  return run_batches(
      db, invoices * kLines_Per_Invoice, kRows_Per_Insert,
      [&](int rows) { return multi_insert("SA_INVOICES_ITEMS_TBL", line_columns, rows); },
      [](Sql_Statement& s, int& p, long line) {
        const long i = line / kLines_Per_Invoice;
        s.bind_at(p++, text("L" + padded(line, 9)));
        s.bind_at(p++, text(i % 2 == 0 ? "CA" : "CR"));
        s.bind_at(p++, text(padded(i / 2, 10)));
        s.bind_at(p++, text("4"));
        // A tenth of the invoices keep a line not fully issued.
        s.bind_at(p++, text(i % 10 == 3 && line % kLines_Per_Invoice == 0 ? "1" : "4"));
      },
      "lines");
}

struct Figures {
  double first = 1e9;
  int first_rows = 0;
  double whole = 0;
  long whole_rows = 0;
};

Figures measure(Host& host, const TStringList& statement) {
  Figures f;
  auto grid = std::make_unique<O_Query_Search_Grid>(&host);
  grid->Add_column("INV_ID", IS_EDIT)->SetFld_Name("DOC_ID");
  grid->Add_column("ACC_ID", IS_EDIT)->SetFld_Name("DISTR_ID");
  grid->SetBuild_SQL(kLogicFalse);
  grid->SQL_Main() = statement;
  grid->SetSQL_Order("A.DOC_ID,A.FLAG_TYPE");
  grid->SetHeight_In_Rows(kWindow);
  grid->Loaded();
  for (int i = 0; i < 3; ++i) f.first = std::min(f.first, seconds([&] { grid->Load_Data(); }));
  f.first_rows = grid->Last_Visible_Record();
  grid.reset();
  // The whole statement, every row read, through the same query layer.
  f.whole = seconds([&] {
    O_Query query;
    TStringList lines = statement;
    lines.push_back("ORDER BY A.DOC_ID,A.FLAG_TYPE");
    query.SetSQL(lines);
    if (query.Open_Query(kSession) != 0) return;
    for (; !query.Eof(); query.Next()) ++f.whole_rows;
  });
  return f;
}

// The plan of the invoices-to-issue statement, as the database gives it,
// for the whole read and for the search grid's first page.
void print_plan(Db_Connection& db, const std::string& engine, const char* read, const std::string& limit) {
  O_Query query;
  TStringList lines = Invoice_To_Issue_Search_Sql();
  lines.push_back("ORDER BY A.DOC_ID,A.FLAG_TYPE");
  query.SetSQL(lines);
  // The statement as the query layer runs it (tables named for the session).
  std::string sql;
  for (const std::string& line : lines) sql += line + " ";
  for (const char* name : {"AR_INV_TBL", "DS_SHIPMENT_TBL", "DS_DISTR_TBL", "SA_Invoices_Items_Tbl"}) {
    const std::string macro = std::string("&") + name;
    for (std::size_t at = sql.find(macro); at != std::string::npos; at = sql.find(macro))
      sql.replace(at, macro.size(), physical(Upper_Text(name)));
  }
  sql += limit;
  Db_Result result;
  const std::string explain = engine == "sqlite" ? "EXPLAIN QUERY PLAN " : "EXPLAIN ";
  if (!db.select(Sql_Statement(explain + sql), result)) {
    std::printf("%s plan: %s\n", engine.c_str(), db.last_error().message.c_str());
    return;
  }
  for (result.first(); !result.eof(); result.next()) {
    std::string row;
    for (int c = 0; c < static_cast<int>(result.columns().size()); ++c) row += (c > 0 ? " | " : "") + result.value(c).text;
    std::printf("%s plan of the invoices to issue, %s: %s\n", engine.c_str(), read, row.c_str());
  }
}

int run_engine(const std::string& engine, long invoices, bool keep) {
  Invoice_Services services;
  O_DB_Info db;
  T_DB_Data record;
  if (engine == "sqlite") {
    record.Driver_Name = "SQLITE";
    const char* file = std::getenv("VDO_INVOICE_BENCH_FILE");
    record.Sql_DB_Name =
        file != nullptr ? file : (std::filesystem::temp_directory_path() / "vdo_invoice_search_bench.db").string();
  } else {
    const Connect_Params p = mariadb_params();
    if (p.host.empty()) {
      std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
      return 0;
    }
    record.Driver_Name = "MYSQL";
    record.Server_Name = p.host + ":" + std::to_string(p.port);
    record.Sql_DB_Name = p.database;
    record.User_Name = p.user;
    record.Password = p.password;
    services.driver = "MYSQL";
    services.comp = "978";
  }
  set_up_db(db, record);
  services.db = &db;
  Register_Test_Services(&services);
  Set_Default_Session_Id(kSession);
  if (db.Open_DB() != 0 || db.connection() == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    for (const char* name : kTables)
      if (s.table == name) wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted))
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0) {
      std::fprintf(stderr, "%s: %s\n", t.name.c_str(), db.connection()->last_error().message.c_str());
      return 1;
    }
  db.Close_DB();
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  Db_Connection& c = *db.connection();
  if (count_rows(c, "AR_INV_TBL") != invoices ||
      count_rows(c, "SA_INVOICES_ITEMS_TBL") != invoices * kLines_Per_Invoice) {
    for (const char* t : kTables) c.execute(Sql_Statement("DELETE FROM " + physical(t)));
    const double took = seconds([&] {
      if (!generate(c, invoices)) std::exit(1);
    });
    std::fprintf(stderr, "%s: %ld invoices written in %.1f s\n", engine.c_str(), invoices, took);
    if (engine == "sqlite") c.execute(Sql_Statement("ANALYZE"));
    else
      for (const char* t : kTables) c.execute(Sql_Statement("ANALYZE TABLE " + physical(t)));
  }
  Host host;
  struct Screen {
    const char* name;
    TStringList statement;
  };
  const Screen screens[] = {{"TS_AR_INV", Invoice_Search_Sql()}, {"TS_DS_INV", Invoice_To_Issue_Search_Sql()}};
  for (const Screen& s : screens) {
    const Figures f = measure(host, s.statement);
    std::printf("%s %s: first window %d rows %.4f s, whole statement %ld rows %.3f s, ratio %.4f\n", engine.c_str(),
                s.name, f.first_rows, f.first, f.whole_rows, f.whole, f.whole > 0 ? f.first / f.whole : 0.0);
    std::fflush(stdout);
  }
  print_plan(c, engine, "whole", "");
  print_plan(c, engine, "first page", " LIMIT 200");
  if (!keep)
    for (const char* t : kTables) c.execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  db.Close_DB();
  if (!keep && engine == "sqlite") std::filesystem::remove(record.Sql_DB_Name);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  long invoices = 1000000;
  std::string engine = "both";
  bool keep = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--keep") == 0) keep = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--invoices") == 0) invoices = std::atol(argv[i + 1]);
    else if (std::strcmp(argv[i], "--engine") == 0) engine = argv[i + 1];
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  Register_Distr_Schema();
  Register_Invoice_Schema();
  Register_Edit_Columns();
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", invoices, keep);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", invoices, keep);
  return rc;
}
