// The clean-up of a service centre's old invoices over a generated year:
// SQLite (a file) and MariaDB (the test server of the VDO_TEST_MYSQL_*
// variables), in one run, at two sizes.
//
// A generator writes invoices of 2023 (CA and CR; one in ten of another
// centre; one in ten a return RC or RD of an earlier invoice of its kind)
// with 1 to 5 lines each until the wanted number of lines; four in five
// sold invoices have an issue voucher that issues every line in full but
// one in five, which stays open; one prepared multi-row insert, 500 rows a
// statement.
//
// It measures:
//   ours      `T_DS_Branch_Clean_Up::Run` to the year's end in windows of 60
//             days, the other centres' invoices removed;
//   writes    the floor: only the writes ours' run made, without any read
//             or check: the rows it removed deleted by serial lists (500 a
//             statement, as ours) and the lines it changed updated by their
//             serial, on the engine's connection, in one transaction;
//   per line  the same work line by line through the database layer, in one
//             transaction: per window the other centres' lines and invoices
//             read and deleted one by one, then for each of the centre's
//             lines its returned and issued quantities selected and the line
//             deleted or rewritten by its serial (when its values change,
//             as ours), the emptied invoices and
//             the folded returns deleted one by one;
// all on the same generated data (written again before each), and compares
// what they leave (lines, Σ QTY, invoices). It prints each time with its
// time per line, then the ratios: per line over ours, ours over the writes,
// per line over the writes (the most any clean-up could gain on the line by
// line run), and ours' time per line at the larger size over the smaller.
//
// Usage: branch_clean_up_bench [--lines 20000,200000] [--engine sqlite|mariadb|both] [--ours-only 1]
// With CLEAN_UP_TRACE set, the time of each step of ours goes to the
// standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_db.h"
#include "seed_rows.h"
#include "core/date_text.h"
#include "core/decimal.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/ds_schema.h"
#include "distribution/documents/branch_clean_up.h"
#include "distribution/invoices/inv_schema.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

const char* const kTables[] = {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL"};
constexpr const char* kTo_Date = "2023-12-31";
constexpr int kDays = 60;
bool g_ours_only = false;  // --ours-only: the clean-up alone, without the line-by-line run

bool is_return(long i) { return i > 10 && hash2(i, 1) % 10 == 0; }
bool credit(long i) { return hash2(i, 2) % 2 == 0; }
std::string type_of(long i) { return is_return(i) ? (credit(i) ? "RD" : "RC") : (credit(i) ? "CR" : "CA"); }
long original_of(long i) {
  for (long j = i - 1; j >= 0; --j)
    if (!is_return(j) && credit(j) == credit(i)) return j;
  return 0;
}
std::string centre_of(long i) { return hash2(i, 3) % 10 == 0 ? "2" : "1"; }
int lines_of(long i) { return is_return(i) ? 1 : 1 + static_cast<int>(hash2(i, 4) % 5); }
// Distinct items on one invoice.
std::string item_of(long i, int k) { return "IT" + pad((hash2(i, 10) + 37 * k) % 300, 4); }

Param_Value null_value() { return Param_Value{Param_Value::Type::null, ""}; }

// Writes invoices until `lines` lines are written.
bool generate(Db_Connection& db, long lines) {
  for (const char* t : kTables) db.execute(Sql_Statement("DELETE FROM " + physical(t)));
  Inserter heads(db, "AR_INV_TBL", {"S_SERIAL", "FLAG_TYPE", "DOC_ID", "DOC_DATE", "SL_LOC_ID", "VOID", "ORG_INV_ID"});
  Inserter items(db, "SA_INVOICES_ITEMS_TBL",
                 {"S_SERIAL", "DOC_TYPE", "DOC_ID", "ITEM_ID", "QTY", "ST_QTY", "NET_VALUE", "NET_TOTAL", "GIFT_TYPE"});
  Inserter vouchers(db, "ST_TRANS_HEADERS_TBL", {"S_SERIAL", "TRANS_TYPE", "VOU_ID", "TRNSF_TYPE", "ORG_VOU", "NO_MODIFY"});
  Inserter stock(db, "ST_TRANS_DETAILS_TBL", {"S_SERIAL", "TRANS_TYPE", "VOU_ID", "ITEM_ID", "QTY", "RATIO", "VOU_SIGN"});
  if (!db.begin()) return false;
  long written = 0;
  for (long i = 0; written < lines; ++i) {
    const std::string type = type_of(i), id = pad(i, 9);
    const int day = static_cast<int>(hash2(i, 5) % 360);
    const std::string date = Add_Days_In_Calendar(GREGORIAN, "2023-01-01", day);
    const long org = is_return(i) ? original_of(i) : -1;
    bool ok = heads.add({text("H" + id), text(type), text(id), text(date), text(centre_of(org >= 0 ? org : i)),
                         text("0"), org >= 0 ? text(pad(org, 9)) : null_value()});
    const bool issued = !is_return(i) && hash2(i, 6) % 5 != 0;
    if (issued)
      ok = ok && vouchers.add({text("T" + id), text("SL_IS_SLO_O"), text("V" + id), text(type), text(id), text("0")});
    for (int k = 0; k < lines_of(i) && ok; ++k, ++written) {
      const std::string item = is_return(i) ? item_of(org, 0) : item_of(i, k);
      const long qty = is_return(i) ? 1 : 1 + hash2(i, 50 + k) % 9;
      const long price = 5 + k;
      ok = items.add({text("L" + std::to_string(written)), text(type), text(id), text(item), text(std::to_string(qty)),
                      text("0"), text(std::to_string(price)), text(std::to_string(qty * price)), text("0")});
      const long out = issued ? (hash2(i, 70 + k) % 5 == 0 ? qty - 1 : qty) : 0;
      if (ok && out > 0)
        ok = stock.add({text("S" + std::to_string(written)), text("SL_IS_SLO_O"), text("V" + id), text(item),
                        text(std::to_string(out)), text("0"), text("-1")});
    }
    if (!ok) return false;
    if (i % 50000 == 49999 && !(db.commit() && db.begin())) return false;
  }
  return heads.flush() && items.flush() && vouchers.flush() && stock.flush() && db.commit();
}

// What a clean-up left: "lines / Σ QTY / invoices".
std::string left(Db_Connection& db) {
  Db_Result a, b;
  db.select(Sql_Statement("SELECT COUNT(*), SUM(QTY) FROM " + physical("SA_INVOICES_ITEMS_TBL")), a);
  db.select(Sql_Statement("SELECT COUNT(*) FROM " + physical("AR_INV_TBL")), b);
  Decimal sum;
  Text2Dec(a.value(1).text, sum);
  return a.value(0).text + " / " + Dec2Text(sum) + " / " + b.value(0).text;
}

// ---- Line by line

using Binds = std::vector<std::pair<const char*, std::string>>;

void open(O_Query& q, const TStringList& sql, const Binds& bind) {
  q.SQL() = sql;
  for (const auto& [name, value] : bind) q.Params().Set_Text(name, value);
  if (q.Open_Query(kSession) != 0) std::exit(1);
}
// Every row of the select, its columns' stored texts.
std::vector<std::vector<std::string>> rows_of(const TStringList& sql, const Binds& bind,
                                              const std::vector<const char*>& columns) {
  O_Query q;
  open(q, sql, bind);
  std::vector<std::vector<std::string>> out;
  for (; !q.Eof(); q.Next()) {
    std::vector<std::string> row;
    for (const char* c : columns) row.push_back(q.Stored_Text(c));
    out.push_back(std::move(row));
  }
  return out;
}
void exec(const TStringList& sql, const Binds& bind) {
  O_Query q;
  q.SQL() = sql;
  for (const auto& [name, value] : bind) q.Params().Set_Text(name, value);
  if (q.Exec_Query(kSession) != 0) std::exit(1);
}
void delete_serial(const char* table, const std::string& serial) {
  exec({std::string("Delete From &") + table + " Where S_SERIAL = :S"}, {{"S", serial}});
}
Decimal dec(const O_Query& q, const char* column) {
  Decimal d;
  Num2Dec(q.AsNum(column), d);
  return d;
}

void per_line_window(const std::string& from, const std::string& to) {
  const Binds window = {{"LOC", "1"}, {"F", from}, {"T", to}};
  // The other centres' invoices: their lines, then the invoices, one by one.
  for (const auto& r : rows_of({"Select L.S_SERIAL From &AR_INV_TBL H, &SA_Invoices_Items_Tbl L",
                                "Where L.DOC_TYPE = H.FLAG_TYPE And L.DOC_ID = H.DOC_ID And H.SL_LOC_ID <> :LOC",
                                "And H.DOC_DATE >= :F And H.DOC_DATE <= :T"},
                               window, {"S_SERIAL"}))
    delete_serial("SA_Invoices_Items_Tbl", r[0]);
  for (const auto& r : rows_of({"Select S_SERIAL From &AR_INV_TBL",
                                "Where SL_LOC_ID <> :LOC And DOC_DATE >= :F And DOC_DATE <= :T"},
                               window, {"S_SERIAL"}))
    delete_serial("AR_INV_TBL", r[0]);
  // The returns folded into the window's originals, read while these stand.
  const auto returns = rows_of(
      {"Select R.S_SERIAL As RET, L.S_SERIAL From &AR_INV_TBL O, &AR_INV_TBL R, &SA_Invoices_Items_Tbl L",
       "Where R.ORG_INV_ID = O.DOC_ID And ((R.FLAG_TYPE = 'RC' And O.FLAG_TYPE = 'CA')",
       "Or (R.FLAG_TYPE = 'RD' And O.FLAG_TYPE = 'CR')) And L.DOC_TYPE = R.FLAG_TYPE",
       "And L.DOC_ID = R.DOC_ID And O.SL_LOC_ID = :LOC And O.DOC_DATE >= :F And O.DOC_DATE <= :T"},
      window, {"RET", "S_SERIAL"});

  // The centre's lines, each with its own reads.
  const auto lines = rows_of(
      {"Select H.S_SERIAL As INV_SERIAL, H.FLAG_TYPE, H.DOC_ID, L.S_SERIAL, L.ITEM_ID, L.QTY, L.ST_QTY,",
       "L.NET_VALUE, L.NET_TOTAL From &AR_INV_TBL H, &SA_Invoices_Items_Tbl L",
       "Where L.DOC_TYPE = H.FLAG_TYPE And L.DOC_ID = H.DOC_ID And H.SL_LOC_ID = :LOC",
       "And H.FLAG_TYPE In ('CA', 'CR') And H.DOC_DATE >= :F And H.DOC_DATE <= :T"},
      window, {"INV_SERIAL", "FLAG_TYPE", "DOC_ID", "S_SERIAL", "ITEM_ID", "QTY", "ST_QTY", "NET_VALUE", "NET_TOTAL"});
  std::set<std::string> kept, all;
  for (const auto& l : lines) {
    const std::string &inv_serial = l[0], &type = l[1], &doc = l[2], &serial = l[3], &item = l[4];
    T_Clean_Up_Line c;
    c.item_serial = serial;
    Text2Dec(l[5], c.qty);
    Text2Dec(l[6], c.st_qty);
    Text2Dec(l[7], c.net_value);
    Text2Dec(l[8], c.net_total);
    O_Query r;
    open(r, {"Select SUM(L.QTY) As QTY, SUM(L.ST_QTY) As ST_QTY From &AR_INV_TBL R, &SA_Invoices_Items_Tbl L",
             "Where R.ORG_INV_ID = :DOC And R.FLAG_TYPE = :RET And L.DOC_TYPE = R.FLAG_TYPE",
             "And L.DOC_ID = R.DOC_ID And L.ITEM_ID = :ITEM"},
         {{"DOC", doc}, {"RET", type == "CA" ? "RC" : "RD"}, {"ITEM", item}});
    c.ret_qty = dec(r, "QTY");
    c.ret_st_qty = dec(r, "ST_QTY");
    O_Query s;
    open(s, {"Select SUM(D.QTY) As QTY From &ST_TRANS_HEADERS_TBL H, &ST_TRANS_DETAILS_TBL D",
             "Where H.TRANS_TYPE = 'SL_IS_SLO_O' And H.ORG_VOU = :DOC And H.TRNSF_TYPE = :TYPE",
             "And D.TRANS_TYPE = H.TRANS_TYPE And D.VOU_ID = H.VOU_ID And D.ITEM_ID = :ITEM"},
         {{"DOC", doc}, {"TYPE", type}, {"ITEM", item}});
    c.stock_qty = dec(s, "QTY");
    all.insert(inv_serial);
    T_Kept_Line k;
    if (Classify_Item_Line(c, &k)) {
      delete_serial("SA_Invoices_Items_Tbl", serial);
    } else {
      kept.insert(inv_serial);
      if (!k.changed) continue;
      Decimal total;
      Dec_Mul(k.qty, k.item_price, 6, total);
      exec({"Update &SA_Invoices_Items_Tbl Set QTY = :Q, ST_QTY = :S, NET_TOTAL = :N Where S_SERIAL = :K"},
           {{"Q", Dec2Text(k.qty)}, {"S", Dec2Text(k.st_qty)}, {"N", Dec2Text(total)}, {"K", serial}});
    }
  }
  for (const std::string& s : all)
    if (!kept.contains(s)) delete_serial("AR_INV_TBL", s);
  std::set<std::string> ret_heads;
  for (const auto& r : returns) {
    delete_serial("SA_Invoices_Items_Tbl", r[1]);
    ret_heads.insert(r[0]);
  }
  for (const std::string& s : ret_heads) delete_serial("AR_INV_TBL", s);
}

// ---- The writes alone

// Every table's rows by serial; for the lines, their written values.
struct Row_Snapshot {
  std::map<std::string, std::set<std::string>> serials;
  std::map<std::string, std::string> line_values;
};

Row_Snapshot snapshot(Db_Connection& c) {
  Row_Snapshot out;
  for (const char* t : kTables) {
    const bool lines = std::strcmp(t, "SA_INVOICES_ITEMS_TBL") == 0;
    Db_Result r;
    c.select(Sql_Statement(std::string("SELECT S_SERIAL") + (lines ? ", QTY, ST_QTY, NET_TOTAL" : "") + " FROM " +
                           physical(t)),
             r);
    std::set<std::string>& serials = out.serials[t];
    for (r.first(); !r.eof(); r.next()) {
      serials.insert(r.value(0).text);
      if (lines) out.line_values[r.value(0).text] = r.value(1).text + "|" + r.value(2).text + "|" + r.value(3).text;
    }
  }
  return out;
}

// The rows `before` has and `after` lacks deleted, and the lines whose values
// changed written with `after`'s values; the time of it.
double writes_only(Db_Connection& c, const Row_Snapshot& before, const Row_Snapshot& after) {
  constexpr std::size_t kBatch = 500;
  return seconds([&] {
    if (!c.begin()) std::exit(1);
    for (const char* t : kTables) {
      const std::set<std::string>& kept = after.serials.at(t);
      std::vector<std::string> gone;
      for (const std::string& s : before.serials.at(t))
        if (!kept.contains(s)) gone.push_back(s);
      for (std::size_t at = 0; at < gone.size(); at += kBatch) {
        const std::size_t n = std::min(kBatch, gone.size() - at);
        std::string sql = "DELETE FROM " + physical(t) + " WHERE S_SERIAL IN (";
        for (std::size_t k = 0; k < n; ++k) sql += (k ? ",:S" : ":S") + std::to_string(k);
        Sql_Statement del(sql + ")");
        for (std::size_t k = 0; k < n; ++k) del.bind_text("S" + std::to_string(k), gone[at + k]);
        if (!c.execute(del) || c.rows_affected() != static_cast<long long>(n)) std::exit(1);
      }
    }
    Sql_Statement update("UPDATE " + physical("SA_INVOICES_ITEMS_TBL") +
                         " SET QTY = :Q, ST_QTY = :S, NET_TOTAL = :N WHERE S_SERIAL = :K");
    for (const auto& [serial, values] : after.line_values) {
      if (before.line_values.at(serial) == values) continue;
      const std::size_t a = values.find('|'), b = values.find('|', a + 1);
      update.bind_text("Q", values.substr(0, a));
      update.bind_text("S", values.substr(a + 1, b - a - 1));
      update.bind_text("N", values.substr(b + 1));
      update.bind_text("K", serial);
      if (!c.execute(update) || c.rows_affected() != 1) std::exit(1);
    }
    if (!c.commit()) std::exit(1);
  });
}

// Windows as the clean-up finds them.
double per_line(Db_Connection& c) {
  return seconds([&] {
    T_DS_Branch_Clean_Up windows(kSession, {"1", kTo_Date, kDays, true});
    c.begin();
    for (int rc = windows.Next_Run_Window("0000-00-00"); rc == 0; rc = windows.Next_Run_Window(windows.To()))
      per_line_window(windows.From(), windows.To());
    c.commit();
  });
}

struct Size_Result {
  long lines = 0;
  double ours = 0;
};

Size_Result run_size(const std::string& engine, O_DB_Info& db, long lines) {
  Db_Connection& c = *db.connection();
  const auto write = [&] {
    const double took = seconds([&] {
      if (!generate(c, lines)) std::exit(1);
    });
    if (engine == "sqlite") c.execute(Sql_Statement("ANALYZE"));
    else
      for (const char* t : kTables) c.execute(Sql_Statement("ANALYZE TABLE " + physical(t)));
    std::fprintf(stderr, "%s: %ld lines written in %.1f s\n", engine.c_str(), lines, took);
  };
  write();
  const std::string before = left(c);
  const Row_Snapshot rows_before = snapshot(c);
  T_Clean_Up_Result result;
  const double ours = seconds([&] {
    T_DS_Branch_Clean_Up run(kSession, {"1", kTo_Date, kDays, true});
    if (std::getenv("CLEAN_UP_TRACE") != nullptr) {
      run.On_Caption = [](const std::string&, const std::string& second) {
        static auto last = std::chrono::steady_clock::now();
        static std::string step;
        const auto now = std::chrono::steady_clock::now();
        std::fprintf(stderr, "  %-32s %.3f s\n", step.c_str(), std::chrono::duration<double>(now - last).count());
        last = now;
        step = second;
      };
    }
    result = run.Run();
  });
  if (result.first_failure != 0) {
    std::fprintf(stderr, "%s: the clean-up failed with %d in %s..%s\n", engine.c_str(), result.first_failure,
                 result.failed_from.c_str(), result.failed_to.c_str());
    std::exit(1);
  }
  const std::string after_ours = left(c);
  if (g_ours_only) {
    std::printf("%s %ld lines: ours %.3f s (%.2f us/line); left %s\n", engine.c_str(), lines, ours, ours * 1e6 / lines,
                after_ours.c_str());
    return {lines, ours};
  }
  const Row_Snapshot rows_after = snapshot(c);
  write();
  const double floor = writes_only(c, rows_before, rows_after);
  const std::string after_floor = left(c);
  write();
  const double rows = per_line(c);
  const std::string after_rows = left(c);
  std::printf("%s %ld lines (%d windows; before: %s): ours %.3f s (%.2f us/line), writes alone %.3f s, per line %.3f s "
              "(%.2f us/line); per line / ours %.1f, ours / writes %.2f, per line / writes %.1f; "
              "left (lines / qty / invoices) %s, %s\n",
              engine.c_str(), lines, result.windows, before.c_str(), ours, ours * 1e6 / lines, floor, rows,
              rows * 1e6 / lines, rows / ours, ours / floor, rows / floor, after_ours.c_str(),
              after_ours == after_rows && after_ours == after_floor
                  ? "the same"
                  : ("per line left " + after_rows + ", writes left " + after_floor).c_str());
  std::fflush(stdout);
  return {lines, ours};
}

int run_engine(const std::string& engine, const std::vector<long>& sizes) {
  const std::string file = (std::filesystem::temp_directory_path() / "vdo_branch_clean_up_bench.db").string();
  Bench_Session session(file);
  O_DB_Info mariadb;
  if (engine == "mariadb") {
    const Connect_Params p = mariadb_params();
    if (p.host.empty()) {
      std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
      return 0;
    }
    use_mariadb(session, mariadb, p);
  }
  O_DB_Info& db = *session.services.db;
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  if (engine == "mariadb") {
    // A server whose buffer pool cannot hold the tables reads from disk
    // instead: the test server's 32 MB does so at 200,000 lines.
    Db_Result pool;
    if (db.connection()->select(Sql_Statement("SELECT @@innodb_buffer_pool_size"), pool) && !pool.is_empty())
      std::printf("mariadb: innodb_buffer_pool_size %s\n", pool.value(0).text.c_str());
  }
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    for (const char* name : kTables)
      if (s.table == name) wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted))
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0)
      return 1;
  db.Close_DB();
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  std::vector<Size_Result> results;
  for (const long size : sizes) results.push_back(run_size(engine, db, size));
  if (results.size() >= 2) {
    const Size_Result& a = results.front();
    const Size_Result& b = results.back();
    std::printf("%s: ours' time per line at %ld lines over %ld lines: %.2f\n", engine.c_str(), b.lines, a.lines,
                (b.ours / b.lines) / (a.ours / a.lines));
  }
  for (const char* t : kTables) db.connection()->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  db.Close_DB();
  if (engine == "sqlite") std::filesystem::remove(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {20000, 200000};
  std::string engine = "both";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--lines") == 0) {
      sizes.clear();
      for (const char* p = argv[i + 1]; *p != 0;) {
        char* end = nullptr;
        sizes.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
      }
    } else if (std::strcmp(argv[i], "--engine") == 0) {
      engine = argv[i + 1];
    } else if (std::strcmp(argv[i], "--ours-only") == 0) {
      g_ours_only = std::strcmp(argv[i + 1], "0") != 0;
    }
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  Register_Distr_Schema();
  Register_Invoice_Schema();
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", sizes);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", sizes);
  return rc;
}
