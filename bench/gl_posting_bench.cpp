// Posting a month of shipment documents to the general ledger: SQLite (a
// file) and MariaDB (the test server of the VDO_TEST_MYSQL_* variables), in
// one run, at two sizes.
//
// A month of a large branch for N shipments: 500 drivers; per 10 shipments
// one delivery document (10 rows), one return document (the last shipment)
// and one collection document (the other 9, each collected in full) with its
// receipt ("PR"), one receipt in ten 5.00 above the amounts collected; the
// documents spread over March 2024. So 3N/10 documents.
//
// It measures, per size:
//   posting   `T_DS_Ship_Post_Run::Run` over the month (three vouchers, one
//             line per document, a posting record and a mark per document);
//   per-row   the obvious SQL through the database layer, in one
//             transaction: the kind's documents read once, then for each
//             document the sum of its shipments selected, its voucher line
//             inserted, its posting record inserted and its mark updated;
//   bare      the rows the posting writes (its voucher lines and posting
//             records, the values made beforehand) inserted through one
//             prepared statement per table of the bare engine API (sqlite3 /
//             MariaDB C API) in one transaction;
// and prints each with its time per document, then the ratios: per-row
// over posting, posting over bare, per-row over bare (a posting writes at
// least the rows bare writes, so no posting gains more than that on the
// per-row SQL), and the posting's time per document at the larger size
// over the smaller.
//
// Usage: gl_posting_bench [--shipments 10000,100000] [--engine sqlite|mariadb|both]
// With GL_POSTING_TRACE set, the posting's statements are counted by text
// on the standard error.
#include <mysql.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bare_rows.h"
#include "bench_db.h"
#include "core/column.h"
#include "core/decimal.h"
#include "data/db/faults.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/gl_classes.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/gl_doc_schema.h"
#include "distribution/documents/gl_jvr.h"
#include "distribution/documents/gl_jvr_type.h"
#include "distribution/documents/gl_params.h"
#include "distribution/documents/ship_gl_post.h"
#include "distribution/documents/ship_params.h"
#include "distribution/invoices/inv_schema.h"
#include "modules/dll_module.h"
#include "modules/menu_store.h"
#include "modules/module_config.h"
#include "session/periods.h"
#include "session/stored_params.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

// driver_id takes the document number modulo this count, so documents 0, 500 and 1000 belong to
// the same driver.
constexpr int kDrivers = 500;
// seed divides the shipment count by this to get the number of document groups, and main rounds
// requested sizes down to a multiple of it, so no shipment is left without its documents. With
// 10000 shipments there are 1000 groups and 3000 documents.
constexpr int kPer_Document = 10;
// Both ends are inclusive in the per-row query. doc_date yields the 1st to the 30th, so the whole
// seeded month falls inside the range and the posted count can be compared with the seeded one.
constexpr const char* kFrom = "2024-03-01";
constexpr const char* kTo = "2024-03-31";

// The data tables the run reads and writes, emptied for every size.
const char* const kData_Tables[] = {"DS_SHIPMENT_TBL",   "DS_SHIPMENT_TRANS_TBL", "DS_SHIPMENT_TRANS_DETAIL_TBL",
                                    "DS_SHIPMENT_RECEIVER_TBL", "AR_INV_TBL",   "DS_SHIPMENT_POST_TBL",
                                    "JVR_HEADER_TBL",    "TRANSACTION_TBL",       "JVR_HEADER_PREVIEW_TBL",
                                    "TRANSACTION_PREVIEW_TBL"};
// Made once per engine: the voucher types and the accounts.
const char* const kSetup_Tables[] = {"JVR_TYPE_TBL", "ACC_TABLE", "WHEEL_NO_TBL"};
// System tables: the dictionary (the voucher type's numbering), menus,
// parameters.
const char* const kSys_Tables[] = {"S_DICT_TBL", "S_MENU_TBL", "S_PARAM_TBL", "S_DICT_MODULE_TBL", "S_SYS_DICT_TBL"};

// Ends the process with status 1 at the first failure, because a timing taken over half-written
// data would mean nothing. std::exit does not unwind the stack, so the table drops at the end of
// run_engine are skipped; set_up copes with leftovers by dropping the tables before it creates
// them.
void check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "%s failed\n", what.c_str());
  std::exit(1);
}

void exec(Db_Connection& db, const std::string& sql) {
  check(db.execute(Sql_Statement(sql)), sql + ": " + db.last_error().message);
}

// Pads the cents to two digits: 12919 becomes "129.19" and 5007 becomes "50.07". Expects an amount
// of zero or more.
std::string money(long cents) {
  return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
}
// A fixed formula instead of random numbers, so both engines and repeated runs get the same
// amounts. They lie between 50.00 and 999.99: shipment 0 gives 5000 cents, shipment 1 gives 5000 +
// 7919 = 12919. 7919 shares no factor with 95000, so an amount comes back only after 95000
// shipments.
long shipment_cents(long i) { return 5000 + (i * 7919) % 95000; }
std::string driver_id(long d) { return "D" + std::to_string(1000 + d % kDrivers); }
// The large base keeps the numbers at seven digits, so sorting them as text gives the same order
// as sorting them as numbers.
std::string doc_no(long d) { return "T" + std::to_string(1000000 + d); }
std::string doc_date(long d) {
  // Seven consecutive documents share a day: 0 to 6 fall on the 1st, 7 to 13 on the 2nd, and
  // document 210 starts again on the 1st.
  const long day = 1 + (d / 7) % 30;
  return std::string("2024-03-") + (day < 10 ? "0" : "") + std::to_string(day);
}

// Inserts `rows` (each the values of `columns`) in statements of 200 rows.
void insert_rows(Db_Connection& db, const std::string& table, const std::vector<std::string>& columns,
                 const std::vector<std::vector<std::string>>& rows) {
  constexpr std::size_t kChunk = 200;
  for (std::size_t at = 0; at < rows.size(); at += kChunk) {
    // The last statement takes what is left: the 500 receivers go in as 200, 200 and 100 rows. The
    // statement text depends on n, so it is built again for each chunk.
    const std::size_t n = std::min(kChunk, rows.size() - at);
    Sql_Statement s = multi_insert(table, columns, static_cast<int>(n));
    // Parameters are numbered straight through the statement, row after row, so p must not restart
    // at a new row. With three columns, row 0 binds P0 to P2 and row 1 binds P3 to P5.
    int p = 0;
    for (std::size_t r = at; r < at + n; ++r)
      for (const std::string& v : rows[r]) s.bind_text("P" + std::to_string(p++), v);
    check(db.execute(s), "seed " + table + ": " + db.last_error().message);
  }
}

// The month of N shipments; the number of documents.
long seed(Db_Connection& db, long shipments) {
  // One transaction covers the whole seeding, so the engine does not commit after each 200-row
  // statement.
  db.begin();
  std::vector<std::vector<std::string>> rows;
  for (long d = 0; d < kDrivers; ++d) {
    const std::string id = driver_id(d);
    // 2104 is one of the accounts set_up inserts. The account and the "I" identifier are what the
    // per-row query reads through its join and writes on the driver's voucher line.
    rows.push_back({"R" + id, id, "A-" + id, "L-" + id, "2104", "I" + id});
  }
  insert_rows(db, "DS_SHIPMENT_RECEIVER_TBL", {"S_SERIAL", "RECEIVER", "ANAME", "LNAME", "GL_AC_ID", "GL_ID_ID"}, rows);
  rows.clear();
  for (long i = 0; i < shipments; ++i)
    rows.push_back({"S" + std::to_string(i), "SH" + std::to_string(i), money(shipment_cents(i))});
  insert_rows(db, "DS_SHIPMENT_TBL", {"S_SERIAL", "DS_SHIPMENT", "SHIPMENT_AMOUNT"}, rows);

  const long docs = shipments / kPer_Document;
  std::vector<std::vector<std::string>> heads, details, receipts;
  for (long d = 0; d < docs; ++d) {
    const std::string no = doc_no(d), date = doc_date(d), driver = driver_id(d);
    long collected = 0;
    // The three documents of a group share number, date and driver and differ only in their kind,
    // so a document is identified by kind and number together. The queries on these tables
    // therefore filter on both.
    for (const char* kind : {"DLV", "RET_DLV", "DS_SHIPMENT_PAYMENT"}) {
      heads.push_back({"H" + std::string(kind) + no, kind, no, date, driver});
      const bool ret = std::strcmp(kind, "RET_DLV") == 0, pay = std::strcmp(kind, "DS_SHIPMENT_PAYMENT") == 0;
      // The return takes only the last shipment of the group and the collection takes the others.
      // For d = 2 the delivery covers shipments 20 to 29, the return 29 alone, and the collection
      // 20 to 28.
      const long first = d * kPer_Document + (ret ? kPer_Document - 1 : 0);
      const long last = d * kPer_Document + (pay ? kPer_Document - 1 : kPer_Document);
      int counter = 0;
      for (long i = first; i < last; ++i) {
        // GUID_WEIGHT carries the collected amount on collection rows and "0" on the other kinds;
        // per_row sums this column for payment kinds. A shipment appears at most once per kind, so
        // kind plus shipment index makes a unique serial.
        details.push_back({"L" + std::string(kind) + std::to_string(i), kind, no, std::to_string(++counter),
                           "SH" + std::to_string(i), date, pay ? money(shipment_cents(i)) : "0"});
        if (pay) collected += shipment_cents(i);
      }
    }
    // The receipt has the same number as its collection document. For d = 0, 10, 20 and so on, 500
    // cents are added, so the receipt exceeds the collected sum by 5.00.
    receipts.push_back({"P" + no, "PR", no, money(collected + (d % 10 == 0 ? 500 : 0))});
  }
  insert_rows(db, "DS_SHIPMENT_TRANS_TBL", {"S_SERIAL", "TRANS_TYPE", "DS_SHIPMENT_TRANS", "TRANS_DATE", "RECEIVER"},
              heads);
  insert_rows(db, "DS_SHIPMENT_TRANS_DETAIL_TBL",
              {"S_SERIAL", "TRANS_TYPE", "DS_SHIPMENT_TRANS", "COUNTER", "DS_SHIPMENT", "TRANS_DATE", "GUID_WEIGHT"},
              details);
  insert_rows(db, "AR_INV_TBL", {"S_SERIAL", "FLAG_TYPE", "DOC_ID", "NET_VAL"}, receipts);
  db.commit();
  // Three heads are made per group, so 10000 shipments return 3000. run_size compares this number
  // with what the posting and the per-row SQL report.
  return static_cast<long>(heads.size());
}

// Back to the month before any posting.
void unpost(Db_Connection& db) {
  // Vouchers and posting records go away and the marks return to NULL, the state seed leaves.
  // Without the reset of IS_TEMPLATE the next pass would skip the documents as already marked and
  // write nothing for them.
  for (const char* t : {"JVR_HEADER_TBL", "TRANSACTION_TBL", "DS_SHIPMENT_POST_TBL"})
    exec(db, "DELETE FROM " + physical(t));
  exec(db, "UPDATE " + physical("DS_SHIPMENT_TRANS_TBL") + " SET IS_TEMPLATE = NULL");
}

std::string select_text(Db_Connection& db, Sql_Statement s) {
  Db_Result r;
  check(db.select(s, r), "select: " + db.last_error().message);
  // No row and a NULL value both come back as empty text. A SUM over no matching rows takes the
  // second path, since SQL then returns one row holding NULL.
  return r.is_empty() || r.value(0).is_null ? std::string() : r.value(0).text;
}

// ---------------------------------------------------------------------------
// The per-row SQL

double per_row(Db_Connection& db, long& written) {
  const std::string h = physical("DS_SHIPMENT_TRANS_TBL"), d = physical("DS_SHIPMENT_TRANS_DETAIL_TBL"),
                    s = physical("DS_SHIPMENT_TBL"), r = physical("DS_SHIPMENT_RECEIVER_TBL"),
                    jh = physical("JVR_HEADER_TBL"), jl = physical("TRANSACTION_TBL"),
                    p = physical("DS_SHIPMENT_POST_TBL");
  written = 0;
  // The timer covers the begin, the work and the commit, so the cost of making the rows durable is
  // part of the result.
  return seconds([&] {
    db.begin();
    int voucher = 0;
    for (const T_Ship_Post_Kind& kind : Ship_Post_Kinds()) {
      // The IS NULL test is needed beside the comparison: in SQL, NULL <> 'X' is not true, so
      // without it the freshly seeded documents, whose mark is NULL, would all be left out.
      Sql_Statement list("SELECT H.DS_SHIPMENT_TRANS, R.GL_AC_ID, R.GL_ID_ID FROM " + h + " H JOIN " + r +
                         " R ON R.RECEIVER = H.RECEIVER WHERE H.TRANS_TYPE = :K AND H.TRANS_DATE >= :F"
                         " AND H.TRANS_DATE <= :T AND (H.IS_TEMPLATE IS NULL OR H.IS_TEMPLATE <> 'X')"
                         " ORDER BY H.DS_SHIPMENT_TRANS");
      list.bind_text("K", kind.kind);
      list.bind_text("F", kFrom);
      list.bind_text("T", kTo);
      Db_Result docs;
      check(db.select(list, docs), "per-row list: " + db.last_error().message);
      // One voucher per kind, numbered P1, P2 and so on. The number links the header, its lines
      // and the posting records, and prefixes like "PH" and "PB" keep the header and balance
      // serials distinct.
      const std::string no = "P" + std::to_string(++voucher);
      Sql_Statement head("INSERT INTO " + jh + " (S_SERIAL, JVR_TYPE, TRANS_NO, TRANS_DATE) VALUES (:S, '01', :N, :T)");
      head.bind_text("S", "PH" + no);
      head.bind_text("N", no);
      head.bind_text("T", kTo);
      check(db.execute(head), "per-row header: " + db.last_error().message);
      // A payment is worth what was collected on its detail rows, other kinds the amounts of the
      // shipments themselves. The join to the shipment table stays in both cases, so the two forms
      // differ only in the summed column.
      const std::string sum = kind.payment ? "D.GUID_WEIGHT" : "S.SHIPMENT_AMOUNT";
      const std::string sum_sql = "SELECT SUM(" + sum + ") FROM " + d + " D JOIN " + s +
                                  " S ON S.DS_SHIPMENT = D.DS_SHIPMENT WHERE D.TRANS_TYPE = :K"
                                  " AND D.DS_SHIPMENT_TRANS = :N";
      const std::string line_sql = "INSERT INTO " + jl +
                                   " (S_SERIAL, JVR_TYPE, TRANS_NO, TRANS_DATE, COUNTER, GL_AC_ID, ID_ID, DEBIT,"
                                   " CREDIT, DOC_TYPE, DOC_NO) VALUES (:S, '01', :V, :T, :C, :A, :I, :D, :R, :K, :N)";
      const std::string record_sql = "INSERT INTO " + p +
                                     " (S_SERIAL, TRANS_TYPE, DS_SHIPMENT_TRANS, JVR_TYPE, TRANS_NO, GL_AC_ID, GL_ID_ID,"
                                     " TRANS_DATE, GL_AMOUNT) VALUES (:S, :K, :N, '01', :V, :A, :I, :T, :G)";
      const std::string mark_sql = "UPDATE " + h + " SET IS_TEMPLATE = 'X' WHERE TRANS_TYPE = :K"
                                   " AND DS_SHIPMENT_TRANS = :N AND (IS_TEMPLATE IS NULL OR IS_TEMPLATE <> 'X')";
      // Gathers the amounts after rounding, so the closing balance line equals the sum of the
      // lines actually written and not that of the unrounded values.
      Dec_Sum total;
      int counter = 0;
      for (docs.first(); !docs.eof(); docs.next()) {
        const std::string doc = docs.value(0).text, ac = docs.value(1).text, id = docs.value(2).text;
        Sql_Statement sum_st(sum_sql);
        sum_st.bind_text("K", kind.kind);
        sum_st.bind_text("N", doc);
        Decimal amount;
        check(Text2Dec(select_text(db, sum_st), amount) == 0, "per-row amount");
        amount = Dec_Round(amount, 2);
        total.Add(amount);
        const std::string text = Dec2Text(amount);
        // Kind and document number together are unique, so this serves as serial in both the
        // voucher lines and the posting records. The two rows can share it because they go to
        // different tables.
        const std::string serial = "P" + std::string(kind.kind) + doc;
        Sql_Statement line(line_sql);
        line.bind_text("S", serial);
        line.bind_text("V", no);
        line.bind_text("T", kTo);
        line.bind_text("C", std::to_string(++counter));
        line.bind_text("A", ac);
        line.bind_text("I", id);
        // driver_debit decides the side: the driver's line carries the amount there and "0" on the
        // other. The balance line after the loop uses the opposite choice.
        line.bind_text("D", kind.driver_debit ? text : "0");
        line.bind_text("R", kind.driver_debit ? "0" : text);
        line.bind_text("K", kind.kind);
        line.bind_text("N", doc);
        check(db.execute(line), "per-row line: " + db.last_error().message);
        Sql_Statement record(record_sql);
        record.bind_text("S", serial);
        record.bind_text("K", kind.kind);
        record.bind_text("N", doc);
        record.bind_text("V", no);
        record.bind_text("A", ac);
        record.bind_text("I", id);
        record.bind_text("T", kTo);
        record.bind_text("G", text);
        check(db.execute(record), "per-row record: " + db.last_error().message);
        Sql_Statement mark(mark_sql);
        mark.bind_text("K", kind.kind);
        mark.bind_text("N", doc);
        // Exactly one row must change. Zero would mean that the document was already marked or
        // does not exist, more than one that kind and number no longer identify a single document.
        check(db.execute(mark) && db.rows_affected() == 1, "per-row mark");
        ++written;
      }
      // Closes the voucher with one line for the total on the side opposite the drivers' lines.
      // With documents of 10.00 and 20.00 debited to drivers, this line credits 30.00, and its
      // counter is 3.
      Sql_Statement balance(line_sql);
      balance.bind_text("S", "PB" + no);
      balance.bind_text("V", no);
      balance.bind_text("T", kTo);
      balance.bind_text("C", std::to_string(++counter));
      // The same account and identifier pairs that set_up stores in the cash box and custody
      // parameters, 1101 with C1 and 1102 with K1.
      balance.bind_text("A", kind.payment ? "1101" : "1102");
      balance.bind_text("I", kind.payment ? "C1" : "K1");
      balance.bind_text("D", kind.driver_debit ? "0" : Dec2Text(total.Total()));
      balance.bind_text("R", kind.driver_debit ? Dec2Text(total.Total()) : "0");
      balance.bind_text("K", "");
      balance.bind_text("N", "");
      check(db.execute(balance), "per-row balance: " + db.last_error().message);
    }
    db.commit();
  });
}

// ---------------------------------------------------------------------------

// The run with the time of each kind's load noted (its load ends where
// `After_Load` is called), for the trace.
class Stamped_Run : public T_DS_Ship_Post_Run {
 public:
  // Must be set just before Run is called, because After_Load measures from it.
  std::chrono::steady_clock::time_point start;
  std::vector<std::pair<std::string, double>> loads;  // kind, seconds since the start

 protected:
  // The stored time counts from the start of the run and not from the previous kind, so a later
  // entry includes the loading and posting that came before it.
  void After_Load(const T_Ship_Post_Kind& kind) override {
    loads.emplace_back(kind.kind, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
};

// Times are in seconds for the whole size. documents counts the three kinds together, so it is
// three tenths of shipments.
struct Size_Result {
  long shipments = 0, documents = 0;
  double posting = 0, per_row = 0, bare = 0;
};

// The order matters: the posting runs first because the rows it writes are the input of the bare
// insert. After each measurement the month is unposted, so the next one starts from the same data.
Size_Result run_size(const std::string& engine, O_DB_Info& info, const std::string& file, long shipments) {
  Db_Connection& db = *info.connection();
  for (const char* t : kData_Tables) exec(db, "DELETE FROM " + physical(t));
  Size_Result out;
  out.shipments = shipments;
  // Seeding is timed only for the printed line and enters none of the ratios.
  const double seeding = seconds([&] { out.documents = seed(db, shipments); });

  Stamped_Run run;
  int rc = 0;
  {
    // GL_POSTING_TRACE: the posting's statements by text, with their counts.
    std::unique_ptr<Db_Statement_Trace> trace;
    // The enclosing block ends the trace before the per-row SQL starts, so only statements run up
    // to the end of the posting are counted.
    if (std::getenv("GL_POSTING_TRACE") != nullptr) trace = std::make_unique<Db_Statement_Trace>();
    run.start = std::chrono::steady_clock::now();
    out.posting = seconds([&] { rc = run.Run(kSession, kFrom, kTo, false, LATIN); });
    if (trace) {
      for (const auto& [kind, at] : run.loads) std::fprintf(stderr, "trace %s loaded at %.3f s\n", kind.c_str(), at);
      std::map<std::string, long> counts;
      for (std::string sql : trace->statements()) {
        for (char& c : sql)
          if (c == '\n') c = ' ';
        // Statements are grouped by their first 300 characters, so long ones that differ only
        // further on are counted as one.
        ++counts[sql.substr(0, 300)];
      }
      for (const auto& [sql, n] : counts) std::fprintf(stderr, "trace %ld x %s\n", n, sql.c_str());
    }
  }
  // The posting must report success, cover as many documents as were seeded and save three
  // vouchers, one per kind; otherwise the time would belong to a smaller job than the per-row SQL
  // does.
  check(rc == 0 && run.Posted_Documents == out.documents && run.Saved_Vouchers.size() == 3,
        engine + " posting (status " + std::to_string(rc) + ", " + std::to_string(run.Posted_Documents) + " posted)");
  // The rows the posting wrote: its voucher lines and its posting records.
  const std::vector<Bare_Table> written = read_rows(db, {"TRANSACTION_TBL", "DS_SHIPMENT_POST_TBL"});
  long written_rows = 0;
  for (const Bare_Table& t : written) written_rows += static_cast<long>(t.rows.size());

  unpost(db);
  long by_rows = 0;
  out.per_row = per_row(db, by_rows);
  check(by_rows == out.documents && count_rows(db, "DS_SHIPMENT_POST_TBL") == out.documents, "per-row count");

  unpost(db);
  out.bare = engine == "sqlite" ? bare_sqlite(file, written) : bare_mariadb(written);
  // Both tables were emptied before the bare insert, so their combined count must equal the rows
  // handed to it.
  check(count_rows(db, "TRANSACTION_TBL") + count_rows(db, "DS_SHIPMENT_POST_TBL") == written_rows, "bare count");
  unpost(db);

  // Turns seconds for the whole size into microseconds per document: with 3000 documents, 0.3 s
  // comes out as 100 us.
  const double per_doc = 1e6 / static_cast<double>(out.documents);
  std::printf("%s %ld shipments, %ld documents (seeded in %.1f s): posting %.3f s (%.1f us/doc), "
              "per-row %.3f s (%.1f us/doc), bare insert of its %ld rows %.3f s (%.1f us/doc)\n",
              engine.c_str(), shipments, out.documents, seeding, out.posting, out.posting * per_doc, out.per_row,
              out.per_row * per_doc, written_rows, out.bare, out.bare * per_doc);
  std::fflush(stdout);
  return out;
}

// The session's tables, its module definitions, numbering and parameters.
void set_up(Engine_Bench_Session& session) {
  Db_Connection* db = session.connection();
  check(db != nullptr, "open");
  std::vector<Table_Schema> wanted;
  // Keeps only the registered schemas named in the two lists. The system tables are not among them
  // and are created one by one further down.
  for (const Table_Schema& s : Table_Schemas())
    for (const auto& list : {std::vector<const char*>(std::begin(kData_Tables), std::end(kData_Tables)),
                             std::vector<const char*>(std::begin(kSetup_Tables), std::end(kSetup_Tables))})
      for (const char* name : list)
        if (s.table == name) wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted)) {
    exec(*db, "DROP TABLE IF EXISTS " + t.name);
    check(Apply_Table_Schema(*db, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) == 0, t.name);
  }
  for (const char* name : kSys_Tables) {
    const Table_Schema* schema = Find_Table_Schema(name);
    check(schema != nullptr, name);
    exec(*db, "DROP TABLE IF EXISTS " + physical(name));
    check(Apply_Table_Schema(*db, physical(name), Table_Schema_Columns(*schema), schema->key) == 0, name);
  }
  // The accounts the vouchers name, with their groups.
  for (const char* ac : {"1101", "1102", "2102", "2104"})
    exec(*db, "INSERT INTO " + physical("ACC_TABLE") + " (S_SERIAL, GL_AC_ID, ANAME, LNAME, DETAILED, AC_GRP) VALUES ('AC" +
                  std::string(ac) + "', '" + ac + "', 'A" + ac + "', 'L" + ac + "', '1', '" +
                  (ac[0] == '1' ? "1" : "2") + "')");
  // The connection lists its tables when it opens.
  const O_Tables_Info& catalogue = Tables_Info();
  // The tables were just dropped and created by direct SQL, so the existence state kept in the
  // catalogue may be stale, for instance from the other engine's run in this process. It is reset
  // before the connection is closed and opened again.
  for (int i = 0; i < catalogue.count(); ++i)
    if (const O_Table_Info* t = catalogue.Get_table(i)) t->SetTable_Is_Exist(ltNon);
  session.db.Close_DB();
  check(session.connection() != nullptr, "reopen");

  // main can run set_up twice in one process, once per engine. State kept outside the session is
  // dropped here, so the second engine does not work with parameters or dictionary entries of the
  // first.
  Free_GL_Params();
  Free_DS_Ship_Params();
  Forget_Disk_Dict_Ids();
  Forget_Dict_Module_Map();
  Distr_Dict_List().clear();
  Get_Session_Periods(kSession, "GL")->SetYear_Start("2024-01-01");
  std::string error;
  std::unique_ptr<TC_GL_JVR_Type> type = Create_GL_JVR_Type(kSession, error);
  check(type != nullptr, "voucher type: " + error);
  // The same type that the DS_SHIP_JVR_TYPE parameter names below and that the per-row SQL writes
  // as a literal; change the three together.
  type->set_prop_astext("JVR_TYPE_ID", "01");
  type->set_prop_astext("ANAME", "Shipments JV");
  type->set_prop_astext("LNAME", "Shipments JV");
  type->set_prop_astext("CURR_JVR", "0");
  type->set_prop_astext("AUTO_NUM", "1");
  type->set_prop_astext("AUTO_TYPE", "C");
  type->set_prop_astext("PAD_ZERO", "1");
  type->set_prop_astext("NUM_WIDTH", "6");
  session.db.Start_Transaction();
  const int rc = type->Save2Disk();
  session.db.end_Transaction();
  check(rc == 0, "voucher type save");
  session.services.error_no = 0;

  TC_DS_Ship_Params* p = Get_DS_Ship_Params(kSession);
  check(p != nullptr, "link parameters");
  // The accounts named here must be among those inserted into ACC_TABLE above.
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"DS_SHIP_JVR_TYPE", "01"},
                                    {"DS_SHIP_CASHBOX_GL_AC", "1101"},
                                    {"DS_SHIP_CASHBOX_GL_ID", "C1"},
                                    {"DS_SHIP_CUSTODY_GL_AC", "1102"},
                                    {"DS_SHIP_CUSTODY_GL_ID", "K1"},
                                    {"DS_SHIP_EXTRA_CASHBOX_GL_AC", "1102"},
                                    {"DS_SHIP_EXTRA_CASHBOX_GL_ID", "X1"},
                                    {"DS_SHIP_REVENUE_EXTRA_GL_AC", "2102"}})
    p->Set_Param_Text(name, value);
}

std::vector<Size_Result> run_engine(const std::string& engine, const std::vector<long>& sizes) {
  if (engine == "mariadb" && mariadb_params().host.empty()) {
    std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
    // An empty result makes main print no ratios for this engine, and a run without a MariaDB
    // server still ends with status 0.
    return {};
  }
  std::vector<Size_Result> results;
  {
    Engine_Bench_Session session(engine, "vdo_gl_posting_bench", "GLP");
    set_up(session);
    // The sizes share one session and one set-up; run_size empties the data tables itself before
    // it seeds.
    for (const long size : sizes) results.push_back(run_size(engine, session.db, session.file, size));
    Db_Connection* db = session.connection();
    for (const auto& list : {std::vector<const char*>(std::begin(kData_Tables), std::end(kData_Tables)),
                             std::vector<const char*>(std::begin(kSetup_Tables), std::end(kSetup_Tables)),
                             std::vector<const char*>(std::begin(kSys_Tables), std::end(kSys_Tables))})
      for (const char* t : list) exec(*db, "DROP TABLE IF EXISTS " + physical(t));
    Free_GL_Params();
    Free_DS_Ship_Params();
    Free_Session_Periods(kSession);
  }
  return results;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {10000, 100000};
  std::string engine = "both";
  // Options come in name and value pairs. A last option without a value is ignored, and so is a
  // pair with an unknown name.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--shipments") == 0) {
      sizes.clear();
      for (const char* p = argv[i + 1]; *p != 0;) {
        char* end = nullptr;
        // Rounds down to full groups of ten, so "12345,500" gives the sizes 12340 and 500.
        sizes.push_back(std::strtol(p, &end, 10) / kPer_Document * kPer_Document);
        p = *end == ',' ? end + 1 : end;
      }
    } else if (std::strcmp(argv[i], "--engine") == 0) {
      engine = argv[i + 1];
    }
  }
  // The log is registered by address, so it is a local of main and outlives the engine runs.
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  // The registrations come before the engine runs, because set_up finds the tables it creates by
  // searching the registered schemas.
  Register_Distr_Schema();
  // The invoice tables with their keys, as the program declares them: the
  // receipts are read by (FLAG_TYPE, DOC_ID).
  Register_Invoice_Schema();
  Register_GL_Doc_Schema();
  Register_Menu_Store_Schema();
  Register_Params_Schema();
  Register_Module_Config_Schema();
  for (const auto& [class_name, id, messages, offset] :
       {std::tuple<const char*, const char*, const char*, int>{"TGL_System", "GL", "GL_Messages", 0},
        {"TAR_SYSTEM", "AR", "AR_Messages", 300},
        {"TAP_System", "AP", "AP_Messages", 500}}) {
    std::string error;
    check(Create_Suite_Module(class_name, id, messages, offset, error) != nullptr, std::string(id) + ": " + error);
    check(Register_Module_By_Id(id, false) == 0, id);
  }
  Register_GL_Classes();
  Register_GL_Document_Classes();

  std::vector<std::pair<std::string, std::vector<Size_Result>>> all;
  for (const char* e : {"sqlite", "mariadb"})
    if (engine == e || engine == "both") all.emplace_back(e, run_engine(e, sizes));
  for (const auto& [name, results] : all) {
    // The ratios are of total times over the same documents, so a per-row / posting value of 20
    // means the posting took a twentieth of the time.
    for (const Size_Result& r : results)
      std::printf("ratios %s %ld shipments: per-row / posting %.2f (goal >= 20), posting / bare %.2f (goal <= 3), "
                  "per-row / bare %.2f (the most any posting could gain on the per-row SQL)\n",
                  name.c_str(), r.shipments, r.per_row / r.posting, r.posting / r.bare, r.per_row / r.bare);
    if (results.size() >= 2) {
      // Compares the first and the last size as given on the command line. Times are divided by
      // the documents first, so linear cost gives about x1: 0.3 s for 3000 documents and 4.5 s for
      // 30000 are 100 and 150 us, printed as x1.50.
      const Size_Result &a = results.front(), &b = results.back();
      std::printf("ratios %s growth %ld to %ld shipments: posting per document x%.2f (goal <= 1.5), per-row x%.2f, "
                  "bare x%.2f\n",
                  name.c_str(), a.shipments, b.shipments, (b.posting / b.documents) / (a.posting / a.documents),
                  (b.per_row / b.documents) / (a.per_row / a.documents), (b.bare / b.documents) / (a.bare / a.documents));
    }
  }
  return 0;
}
