// A large branch's day: n shipments of 100 receivers delivered and then
// collected, on SQLite (a file) and MariaDB (the test server of the
// VDO_TEST_MYSQL_* variables), at several sizes, in one run.
//
// The day is written once per size by the seeded generator of
// tests/distribution/shipments/ship_day (shipments in "2" with packages,
// places and zones, their credit invoices, returns and deductions), apart
// from what is measured. Then, each on the same rows as seeded:
//   ours      the day through `write_shipment_step`, as the screens save it:
//             one delivery document per receiver ("2" -> "3"), then one
//             collection receipt per receiver with its cash count row
//             ("3" -> "4", PAID_AMOUNT), one session transaction each;
//   per-row   the obvious SQL: per document one transaction, per shipment
//             its status read, its row updated and its detail row inserted
//             (prepared statements), the header, cash count and log rows;
//   bare      the floor: the rows ours wrote (headers, detail rows, cash
//             counts, log rows) inserted again through prepared multi-row
//             inserts of the bare engine API (sqlite3 / MariaDB C API), and
//             the same status updates by bare prepared updates over lists
//             of shipments, one transaction per document as ours.
// Ours and the per-row day must leave the same rows (statuses, paid
// amounts, detail rows per document, by the day's own SQL read).
//
// Output, one line per engine and size, then one summary per engine:
//   run engine=<e> n=<n> deliver_s=.. collect_s=.. us_per_ship=.. perrow_s=.. bare_s=..
//   summary engine=<e> linearity=<x> perrow_ratio=<x> bare_ratio=<x> agree=<yes|no>
// linearity: the largest over the smallest time per shipment across the
// sizes; perrow_ratio: the smallest over the sizes of per-row over ours;
// bare_ratio: the largest over the sizes of ours over bare. The standard
// error gets the seeding times and where the floor's time goes.
//
// Usage: shipment_moves_bench [--sizes 2000,20000,100000] [--engine sqlite|mariadb|both] [--seed 1]
// With SHIPMENT_MOVES_TRACE set, our statements of the first size are
// counted by text on the standard error.
#include <mysql.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bare_rows.h"
#include "bench_db.h"
#include "core/obj_list.h"
#include "data/db/faults.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/ship_payment.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_trans.h"
#include "distribution/shipments/shipments_schema.h"
#include "distribution/shipments/ship_day/ship_day.h"
#include "modules/dll_module.h"
#include "network_bench.h"
#include "session/periods.h"
#include "session/trans_log.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

void check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "%s failed\n", what.c_str());
  std::exit(1);
}

void exec(Db_Connection& db, const std::string& sql) {
  check(db.execute(Sql_Statement(sql)), sql + ": " + db.last_error().message);
}

// ---------------------------------------------------------------------------
// The floor: the bare engine API, statements prepared once per text.

class Bare_Db {
 public:
  virtual ~Bare_Db() = default;
  virtual void begin() = 0;
  virtual void commit() = 0;
  // Runs the statement with the values ("?" in order; null pointers bind
  // null).
  virtual void run(const std::string& sql, const std::vector<const Column_Value*>& values) = 0;
};

class Bare_Sqlite : public Bare_Db {
 public:
  explicit Bare_Sqlite(const std::string& file) {
    bare_check(sqlite3_open(file.c_str(), &db_) == SQLITE_OK, "sqlite open");
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  }
  ~Bare_Sqlite() override {
    for (auto& [sql, st] : kept_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }
  void begin() override { sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr); }
  void commit() override { bare_check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit"); }
  void run(const std::string& sql, const std::vector<const Column_Value*>& values) override {
    sqlite3_stmt*& st = kept_[sql];
    if (st == nullptr)
      bare_check(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK,
                 std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i) + 1;
      if (values[i] == nullptr || values[i]->is_null)
        sqlite3_bind_null(st, at);
      else
        sqlite3_bind_text(st, at, values[i]->text.c_str(), static_cast<int>(values[i]->text.size()), SQLITE_STATIC);
    }
    bare_check(sqlite3_step(st) == SQLITE_DONE, std::string("sqlite run: ") + sqlite3_errmsg(db_));
    sqlite3_reset(st);
  }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> kept_;
};

class Bare_Mariadb : public Bare_Db {
 public:
  Bare_Mariadb() {
    const Connect_Params p = mariadb_params();
    db_ = mysql_init(nullptr);
    bare_check(mysql_real_connect(db_, p.host.c_str(), p.user.c_str(), p.password.c_str(), p.database.c_str(), p.port,
                                  nullptr, 0) != nullptr,
               std::string("MariaDB connect: ") + mysql_error(db_));
    mysql_set_character_set(db_, "cp1256");
  }
  ~Bare_Mariadb() override {
    for (auto& [sql, st] : kept_) mysql_stmt_close(st);
    mysql_close(db_);
  }
  void begin() override { bare_check(mysql_query(db_, "START TRANSACTION") == 0, "MariaDB begin"); }
  void commit() override { bare_check(mysql_query(db_, "COMMIT") == 0, "MariaDB commit"); }
  void run(const std::string& sql, const std::vector<const Column_Value*>& values) override {
    MYSQL_STMT*& st = kept_[sql];
    if (st == nullptr) {
      st = mysql_stmt_init(db_);
      bare_check(mysql_stmt_prepare(st, sql.c_str(), sql.size()) == 0,
                 std::string("MariaDB prepare: ") + mysql_stmt_error(st));
    }
    binds_.assign(values.size(), MYSQL_BIND{});
    lengths_.assign(values.size(), 0);
    for (std::size_t c = 0; c < values.size(); ++c) {
      if (values[c] == nullptr || values[c]->is_null) {
        binds_[c].buffer_type = MYSQL_TYPE_NULL;
        continue;
      }
      binds_[c].buffer_type = MYSQL_TYPE_STRING;
      binds_[c].buffer = const_cast<char*>(values[c]->text.data());
      lengths_[c] = static_cast<unsigned long>(values[c]->text.size());
      binds_[c].buffer_length = lengths_[c];
      binds_[c].length = &lengths_[c];
    }
    bare_check(mysql_stmt_bind_param(st, binds_.data()) == 0 && mysql_stmt_execute(st) == 0,
               std::string("MariaDB run: ") + mysql_stmt_error(st));
  }

 private:
  MYSQL* db_ = nullptr;
  std::map<std::string, MYSQL_STMT*> kept_;
  std::vector<MYSQL_BIND> binds_;
  std::vector<unsigned long> lengths_;
};

// Rows of one table inserted many to a statement.
constexpr std::size_t kBare_Rows = 200;

void bare_insert(Bare_Db& db, const Bare_Table& t, const std::vector<const std::vector<Column_Value>*>& rows) {
  for (std::size_t at = 0; at < rows.size(); at += kBare_Rows) {
    const std::size_t n = std::min(kBare_Rows, rows.size() - at);
    std::string columns, one;
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
      columns += (c > 0 ? "," : "") + t.columns[c];
      one += c > 0 ? ",?" : "(?";
    }
    one += ")";
    std::string sql = "INSERT INTO " + physical(t.table) + " (" + columns + ") VALUES ";
    std::vector<const Column_Value*> values;
    for (std::size_t r = 0; r < n; ++r) {
      sql += (r > 0 ? "," : "") + one;
      for (const Column_Value& v : *rows[at + r]) values.push_back(&v);
    }
    db.run(sql, values);
  }
}

int column_of(const Bare_Table& t, const char* name) {
  for (std::size_t c = 0; c < t.columns.size(); ++c)
    if (compare_no_case(t.columns[c], name) == 0) return static_cast<int>(c);
  check(false, std::string("column ") + name + " of " + t.table);
  return -1;
}

// What ours wrote, by document, in the order it wrote them.
struct Floor_Doc {
  bool delivery = true;
  const std::vector<Column_Value>* header = nullptr;
  std::vector<const std::vector<Column_Value>*> details, cash, log;
  std::vector<Column_Value> shipments;
  Column_Value date, receiver, ds_sm, aname, lname;
};

struct Floor_Parts {
  double updates = 0, details = 0, singles = 0, commits = 0;
};

double floor_run(Bare_Db& db, const std::vector<Bare_Table>& written, const std::string& user, Floor_Parts& parts) {
  const Bare_Table &heads = written[0], &details = written[1], &cash = written[2], &log = written[3];
  std::vector<Floor_Doc> docs;
  std::map<std::string, std::size_t> by_key;
  const int h_type = column_of(heads, "TRANS_TYPE"), h_no = column_of(heads, "DS_SHIPMENT_TRANS"),
            h_date = column_of(heads, "TRANS_DATE"), h_receiver = column_of(heads, "RECEIVER"),
            h_sm = column_of(heads, "DS_SM"), h_aname = column_of(heads, "ANAME"), h_lname = column_of(heads, "LNAME");
  // Deliveries first, then collections, each by number: the order ours wrote.
  std::vector<const std::vector<Column_Value>*> ordered;
  for (const auto& row : heads.rows) ordered.push_back(&row);
  std::stable_sort(ordered.begin(), ordered.end(), [&](const auto* a, const auto* b) {
    const bool da = (*a)[h_type].text == "DLV", dbv = (*b)[h_type].text == "DLV";
    return da != dbv ? da : (*a)[h_no].text < (*b)[h_no].text;
  });
  for (const auto* row : ordered) {
    Floor_Doc d;
    d.delivery = (*row)[h_type].text == "DLV";
    d.header = row;
    d.date = (*row)[h_date];
    d.receiver = (*row)[h_receiver];
    d.ds_sm = (*row)[h_sm];
    d.aname = (*row)[h_aname];
    d.lname = (*row)[h_lname];
    by_key[(*row)[h_type].text + "|" + (*row)[h_no].text] = docs.size();
    docs.push_back(std::move(d));
  }
  const int d_type = column_of(details, "TRANS_TYPE"), d_no = column_of(details, "DS_SHIPMENT_TRANS"),
            d_ship = column_of(details, "DS_SHIPMENT");
  for (const auto& row : details.rows) {
    Floor_Doc& d = docs.at(by_key.at(row[d_type].text + "|" + row[d_no].text));
    d.details.push_back(&row);
    d.shipments.push_back(row[d_ship]);
  }
  const int m_type = column_of(cash, "TRANS_TYPE"), m_no = column_of(cash, "DS_SHIPMENT_TRANS");
  for (const auto& row : cash.rows) docs.at(by_key.at(row[m_type].text + "|" + row[m_no].text)).cash.push_back(&row);
  // The log rows spread over the documents as many as ours wrote.
  for (std::size_t i = 0; i < log.rows.size(); ++i) docs[i * docs.size() / log.rows.size()].log.push_back(&log.rows[i]);

  const Column_Value status3{"3", false}, status4{"4", false}, sent{"0", false}, user_value{user, false};
  const std::string ships = physical("DS_SHIPMENT_TBL");
  return seconds([&] {
    for (const Floor_Doc& d : docs) {
      db.begin();
      parts.updates += seconds([&] {
        for (std::size_t at = 0; at < d.shipments.size(); at += kIn_List_Size) {
          const std::size_t n = std::min(kIn_List_Size, d.shipments.size() - at);
          std::string in;
          for (std::size_t i = 0; i < n; ++i) in += i > 0 ? ",?" : "?";
          std::vector<const Column_Value*> values;
          std::string sql;
          if (d.delivery) {
            sql = "UPDATE " + ships +
                  " SET SHIPMENT_STATUS=?, DLV_DATE=?, RECEIVER=?, DS_SM=?, DLV_AREMARKS=?, DLV_LREMARKS=?,"
                  " LAST_DATE=?, LAST_USER=?, SENT=? WHERE DS_SHIPMENT IN (" + in + ")";
            values = {&status3, &d.date, &d.receiver, &d.ds_sm, &d.aname, &d.lname, &d.date, &user_value, &sent};
          } else {
            sql = "UPDATE " + ships +
                  " SET SHIPMENT_STATUS=?, PAID_AMOUNT=SHIPMENT_AMOUNT, LAST_DATE=?, LAST_USER=?, SENT=?"
                  " WHERE DS_SHIPMENT IN (" + in + ")";
            values = {&status4, &d.date, &user_value, &sent};
          }
          for (std::size_t i = 0; i < n; ++i) values.push_back(&d.shipments[at + i]);
          db.run(sql, values);
        }
      });
      parts.singles += seconds([&] {
        bare_insert(db, heads, {d.header});
        if (!d.cash.empty()) bare_insert(db, cash, d.cash);
        if (!d.log.empty()) bare_insert(db, log, d.log);
      });
      parts.details += seconds([&] { bare_insert(db, details, d.details); });
      parts.commits += seconds([&] { db.commit(); });
    }
  });
}

// ---------------------------------------------------------------------------

struct Size_Result {
  long n = 0;
  double deliver = 0, collect = 0, per_row = 0, bare = 0;
  bool agree = false;
  double ours() const { return deliver + collect; }
  double us_per_ship() const { return 1e6 * ours() / static_cast<double>(n); }
};

void print_trace(const Db_Statement_Trace& trace) {
  std::map<std::string, long> counts;
  for (std::string sql : trace.statements()) {
    for (char& c : sql)
      if (c == '\n') c = ' ';
    ++counts[sql.substr(0, 600)];
  }
  std::vector<std::pair<long, std::string>> sorted;
  for (const auto& [sql, n] : counts) sorted.emplace_back(n, sql);
  std::sort(sorted.rbegin(), sorted.rend());
  for (std::size_t i = 0; i < sorted.size() && i < 40; ++i)
    std::fprintf(stderr, "trace %ld x %s\n", sorted[i].first, sorted[i].second.c_str());
}

Size_Result run_size(const std::string& engine, Engine_Bench_Session& session, const ship_day::Day_Size& size,
                     bool trace_it) {
  Db_Connection& db = *session.connection();
  std::string error;
  const double seeding = seconds([&] { check(ship_day::Seed_Day(db, kSession, size, error) == 0, error); });
  const std::vector<ship_day::Day_Doc> docs = ship_day::Day_Documents(size);
  std::fprintf(stderr, "%s n=%ld: seeded %zu receivers' shipments in %.1f s\n", engine.c_str(), size.shipments,
               docs.size(), seeding);

  Size_Result out;
  out.n = size.shipments;
  ship_day::Day_Times ours;
  {
    std::unique_ptr<Db_Statement_Trace> trace;
    if (trace_it) trace = std::make_unique<Db_Statement_Trace>();
    Ship_Refusal refusal;
    const int rc = ship_day::Run_Day(kSession, docs, ours, &refusal);
    check(rc == 0, engine + " day: " + std::to_string(rc) + " " + Ship_Refusal_Text(refusal));
    if (trace) print_trace(*trace);
  }
  out.deliver = ours.deliver;
  out.collect = ours.collect;
  const std::vector<std::string> our_rows = ship_day::Day_Outcome(db, kSession, error);
  check(!our_rows.empty(), "outcome: " + error);
  std::vector<Bare_Table> written = read_rows(db, ship_day::Day_Written_Tables());
  // The log rows of this session's user only (the table is the installation's).
  {
    Bare_Table& log = written[3];
    const int user = column_of(log, "USER_ID");
    const std::string me = Get_Session_User_Id(kSession);
    log.rows.erase(std::remove_if(log.rows.begin(), log.rows.end(),
                                  [&](const std::vector<Column_Value>& r) { return r[user].text != me; }),
                   log.rows.end());
  }

  check(ship_day::Reset_Day(db, kSession, error) == 0, error);
  ship_day::Day_Times per_row;
  check(ship_day::Per_Row_Day(db, kSession, docs, per_row, error) == 0, error);
  out.per_row = per_row.deliver + per_row.collect;
  const std::vector<std::string> per_row_rows = ship_day::Day_Outcome(db, kSession, error);
  out.agree = our_rows == per_row_rows;
  if (!out.agree)
    for (std::size_t i = 0; i < our_rows.size() && i < per_row_rows.size(); ++i)
      if (our_rows[i] != per_row_rows[i]) {
        std::fprintf(stderr, "%s n=%ld: ours %s, per-row %s\n", engine.c_str(), size.shipments, our_rows[i].c_str(),
                     per_row_rows[i].c_str());
        break;
      }

  check(ship_day::Reset_Day(db, kSession, error) == 0, error);
  session.db.Close_DB();  // the bare connection writes alone
  Floor_Parts parts;
  {
    std::unique_ptr<Bare_Db> bare;
    if (engine == "sqlite")
      bare = std::make_unique<Bare_Sqlite>(session.file);
    else
      bare = std::make_unique<Bare_Mariadb>();
    out.bare = floor_run(*bare, written, Get_Session_User_Id(kSession), parts);
  }
  long rows = 0;
  for (const Bare_Table& t : written) rows += static_cast<long>(t.rows.size());
  std::fprintf(stderr,
               "%s n=%ld: ours deliver %.3f s collect %.3f s; per-row deliver %.3f s collect %.3f s; floor %.3f s "
               "(status updates %.3f, detail inserts %.3f, headers/cash/log rows %.3f, commits %.3f) for %ld rows\n",
               engine.c_str(), size.shipments, ours.deliver, ours.collect, per_row.deliver, per_row.collect, out.bare,
               parts.updates, parts.details, parts.singles, parts.commits, rows);
  Db_Connection& again = *session.connection();
  check(ship_day::Reset_Day(again, kSession, error) == 0, error);

  std::printf("run engine=%s n=%ld deliver_s=%.3f collect_s=%.3f us_per_ship=%.1f perrow_s=%.3f bare_s=%.3f\n",
              engine.c_str(), size.shipments, out.deliver, out.collect, out.us_per_ship(), out.per_row, out.bare);
  std::fflush(stdout);
  return out;
}

// The tables the day reads and writes: every data table of the
// distribution schema (the company's), and the operation log.
std::vector<Physical_Table_Schema> day_tables() {
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas()) {
    const O_Table_Info* info = Find_Table_Info_By_Name(s.table);
    if ((info != nullptr && info->DB_Type() == DATA_DB_TYPE) || s.table == "S_TRANS_LOG_TBL") wanted.push_back(s);
  }
  return Group_Table_Schemas(kSession, wanted);
}

void run_engine(const std::string& engine, const std::vector<int>& sizes, std::uint64_t seed) {
  if (engine == "mariadb" && mariadb_params().host.empty()) {
    std::printf("engine=mariadb not measured: VDO_TEST_MYSQL_HOST is not set\n");
    std::fflush(stdout);
    return;
  }
  std::vector<Size_Result> results;
  {
    Engine_Bench_Session session(engine, "vdo_shipment_moves_bench", "SMB");
    Db_Connection* db = session.connection();
    if (db == nullptr) {
      std::printf("engine=%s not measured: the database does not open\n", engine.c_str());
      return;
    }
    const std::vector<Physical_Table_Schema> tables = day_tables();
    for (const Physical_Table_Schema& t : tables) {
      exec(*db, "DROP TABLE IF EXISTS " + t.name);
      check(Apply_Table_Schema(*db, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) == 0, t.name);
    }
    // The connection lists its tables when it opens.
    const O_Tables_Info& catalogue = Tables_Info();
    for (int i = 0; i < catalogue.count(); ++i)
      if (const O_Table_Info* t = catalogue.Get_table(i)) t->SetTable_Is_Exist(ltNon);
    session.db.Close_DB();
    check(session.connection() != nullptr, "reopen");
    Forget_Trans_Log_Session(kSession);
    Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
    check(Get_Dict_By_Id(kSession, "DS_SHIPMENT_DLV") != nullptr, "the delivery documents' numbering");

    for (std::size_t i = 0; i < sizes.size(); ++i)
      results.push_back(run_size(engine, session, {seed, sizes[i], 100},
                                 i == 0 && !env("SHIPMENT_MOVES_TRACE").empty()));
    db = session.connection();
    for (const Physical_Table_Schema& t : tables) exec(*db, "DROP TABLE IF EXISTS " + t.name);
    Free_Session_Periods(kSession);
  }
  double low = 0, high = 0, perrow_ratio = 0, bare_ratio = 0;
  bool agree = !results.empty();
  for (const Size_Result& r : results) {
    low = low == 0 ? r.us_per_ship() : std::min(low, r.us_per_ship());
    high = std::max(high, r.us_per_ship());
    const double pr = r.per_row / r.ours();
    perrow_ratio = perrow_ratio == 0 ? pr : std::min(perrow_ratio, pr);
    bare_ratio = std::max(bare_ratio, r.ours() / r.bare);
    agree = agree && r.agree;
  }
  std::printf("summary engine=%s linearity=%.2f perrow_ratio=%.2f bare_ratio=%.2f agree=%s\n", engine.c_str(),
              low > 0 ? high / low : 0.0, perrow_ratio, bare_ratio, agree ? "yes" : "no");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {2000, 20000, 100000};
  std::string engine = "both";
  std::uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--sizes") == 0) {
      sizes = parse_sizes(argv[i + 1]);
      if (sizes.empty()) {
        std::fprintf(stderr, "%s: --sizes wants positive numbers separated by commas\n", argv[0]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--engine") == 0) {
      engine = argv[i + 1];
    } else if (std::strcmp(argv[i], "--seed") == 0) {
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  Register_Distr_Schema();
  Register_Shipment_Record_Schema();
  Register_Ship_Payment_Schema();
  Register_Trans_Log_Schema();
  Register_Stock_Classes();
  std::string error;
  check(Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error) != nullptr, "stock module: " + error);
  check(Register_Module_By_Id("ST", false) == 0, "stock module");
  check(Register_DS_SYSTEM(false, error) == 0, "distribution module: " + error);
  Register_Shipment_Trans_Class();
  for (const char* e : {"sqlite", "mariadb"})
    if (engine == e || engine == "both") run_engine(e, sizes, seed);
  return 0;
}
