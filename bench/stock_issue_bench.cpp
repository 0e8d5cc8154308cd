// Saving the sales stock issue of one invoice of 200 lines: SQLite (a file)
// and MariaDB (the test server of the VDO_TEST_MYSQL_* variables).
//
// It measures, per round, in one transaction each:
//   save   what the issue's save runs without its widgets: the invoice and
//          its items locked, the lines checked against the invoice (all
//          lines read at once), the header and 200 lines written through
//          the statement helpers, the check after the lines are written
//          (issued against sold less returned, the store balances), the
//          invoice's owner mark and the DLV_QTY refresh;
//   bare   the same 201 rows inserted through one prepared statement of the
//          bare engine API (sqlite3 / MariaDB C API);
// and prints both and the ratio (the best of the rounds each).
//
// The second case, the multi-invoice issue of 50 invoices of 40 lines each
// (--case multi), measures per round:
//   save   what that screen's save runs without its widgets: the invoices
//          and items locked, the rows checked against a fresh reading of the
//          open lines and the store, the invoices marked, one voucher per
//          invoice written through the voucher object, the checks repeated
//          over what is on disk, DLV_QTY of every invoice rewritten;
//   bare   the 50 headers and 2,000 lines inserted through one prepared
//          statement of the bare engine API.
//
// Usage: stock_issue_bench [--case single|multi|both] [--lines 200] [--rounds 5]
//                          [--engine sqlite|mariadb|both]
#include <mysql.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "data/schema.h"
#include "data/statements.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/multi_issue.h"
#include "distribution/shipments/shipments_schema.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/invoices/inv_schema.h"
#include "modules/dll_module.h"
#include "session/periods.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

// Both cases drop and remake these tables before filling them and drop them again at the end, so
// whatever the chosen database held under their physical names is lost. The names pick out schemas
// from Table_Schemas, so each needs its schema registered in main first.
const char* const kTables[] = {"AR_INV_TBL",  "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL",
                               "ST_ITEM_TBL", "ST_STORES_TBL",         "DS_SHIPMENT_TBL"};
// The dictionary tables every database holds, made for the multi-invoice
// case when missing (never dropped: other programs on the server may use
// them): without them each voucher object that save makes would fail (and
// log) its dictionary reads, which a branch never pays.
const char* const kDict_Tables[] = {"S_DICT_TBL", "S_SYS_DICT_TBL"};
// insert_sql takes the column list from here, and bare_values must give its values in exactly this
// order: the first value goes to S_SERIAL, the last to MODULE_ID.
const char* const kLine_Columns[] = {"S_SERIAL", "TRANS_TYPE", "VOU_ID", "COUNTER",  "ITEM_ID",  "STORE_ID",
                                     "QTY",      "VOU_SIGN",   "RATIO",  "PERIOD_NO", "VOU_DATE", "MODULE_ID"};
// Sizes the placeholder list, the MariaDB bind arrays and both bind loops, 12 at present. A column
// added above needs a value added in bare_values too, or the loops would read past the end of its
// vector.
constexpr int kLine_Values = sizeof kLine_Columns / sizeof kLine_Columns[0];

// Pads with zeros to four digits, so item_of(7) is "I0007" and, up to 9999, text order is number
// order. The items, invoice lines and voucher lines agree because they all take their ids from
// here.
std::string item_of(long i) {
  char id[16];
  std::snprintf(id, sizeof id, "I%04ld", i);
  return id;
}

// Ends the whole process, not just the round. std::exit does not destroy the callers' local
// objects, so tables and the database file can stay behind; the next run clears them before it
// starts.
void fail(const char* what, int rc) {
  std::fprintf(stderr, "%s failed (%d)\n", what, rc);
  std::exit(1);
}

// The items, 1,000 of each in store S1, and the invoice of the round.
void make_data(long lines) {
  // Called once before the rounds, because all rounds share the items and their stock.
  for (long i = 0; i < lines; ++i) {
    O_Flds item;
    item.Add_Text_Fld("ITEM_ID", item_of(i));
    item.Add_Text_Fld("ITEM_TYPE", "0");
    if (const int rc = Insert_Table_Rec(kSession, "SA", "ST_ITEM_TBL", item); rc != 0) fail("item", rc);
    O_Flds in;
    in.Add_Text_Fld("TRANS_TYPE", "ST_RC_STI_I");
    in.Add_Text_Fld("VOU_ID", "IN");
    in.Add_Text_Fld("ITEM_ID", item_of(i));
    in.Add_Text_Fld("STORE_ID", "S1");
    // Must cover all rounds. With the defaults a round's save takes 5 of an item, and its bare
    // insert adds one or two more rows of 5 with sign -1 in the same table, so five rounds use at
    // most 5 x 15 = 75.
    in.Add_Num_Fld("QTY", 1000);
    in.Add_Num_Fld("VOU_SIGN", 1);
    if (const int rc = Insert_Table_Rec(kSession, "SA", "ST_TRANS_DETAILS_TBL", in); rc != 0) fail("receipt", rc);
  }
}

// Runs outside the timed part. A new id per round means nothing has been issued against the
// invoice yet, and the type "CA" has to be the same here, on the lines and in save_issue for the
// invoice to be found.
void make_invoice(const std::string& inv_id, long lines) {
  O_Flds head;
  head.Add_Text_Fld("FLAG_TYPE", "CA");
  head.Add_Text_Fld("DOC_ID", inv_id);
  head.Add_Date_Fld("DOC_DATE", "2024-05-02");
  head.Add_Text_Fld("DISTR_ID", "D1");
  head.Add_Text_Fld("VOID", "0");
  head.Add_Num_Fld("VOU_SIGN", 1);
  if (const int rc = Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", head); rc != 0) fail("invoice", rc);
  for (long i = 0; i < lines; ++i) {
    O_Flds line;
    line.Add_Text_Fld("DOC_TYPE", "CA");
    line.Add_Text_Fld("DOC_ID", inv_id);
    line.Add_Text_Fld("ITEM_ID", item_of(i));
    line.Add_Text_Fld("GIFT_TYPE", "0");
    line.Add_Num_Fld("QTY", 5);
    line.Add_Num_Fld("ST_QTY", 0);
    line.Add_Num_Fld("PACK_UNITS", 1);
    if (const int rc = Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", line); rc != 0) fail("line", rc);
  }
}

// The issue's save of every line of the invoice, 5 units each.
double save_issue(O_DB_Info& db, const std::string& inv_id, const std::string& vou_id, long lines) {
  // What the screen would already hold when the user saves is built before the clock starts: the
  // rows to issue and the item ids to lock.
  std::vector<Issue_Row> rows;
  TStringList items;
  for (long i = 0; i < lines; ++i) {
    Issue_Row row;
    row.item_id = item_of(i);
    // Asks for all that make_invoice sold on the line, 5 of 5, so the check passes exactly at its
    // limit. The voucher lines below write 5 as a number of their own, and the two must stay equal
    // because the check after the write is given these rows.
    Text2Dec("5", row.qty);
    rows.push_back(row);
    items.push_back(row.item_id);
  }
  // Kept outside the timed lambda so a failure is reported after the clock has stopped. Inside, a
  // step runs only while rc is 0, so the first error skips all the later ones.
  int rc = 0;
  const double elapsed = seconds([&] {
    db.Start_Transaction();
    // The lock comes before the reading, so the quantities that are checked are read under it.
    rc = Lock_Issue_Invoice(kSession, "CA", inv_id, items);
    std::vector<Inv_Issue_Line> open;
    if (rc == 0) rc = Read_Invoice_Open_Lines(kSession, "CA", inv_id, "S1", "", open, false);
    if (rc == 0) rc = Check_Invoice_Qty(open, rows, "");
    if (rc == 0) {
      O_Flds head;
      head.Add_Text_Fld("TRANS_TYPE", "SL_IS_SLO_O");
      head.Add_Text_Fld("VOU_ID", vou_id);
      head.Add_Text_Fld("TRNSF_TYPE", "CA");
      head.Add_Text_Fld("ORG_VOU", inv_id);
      head.Add_Text_Fld("STORE_ID", "S1");
      head.Add_Date_Fld("VOU_DATE", "2024-05-10");
      rc = Insert_Table_Rec(kSession, "SA", "ST_TRANS_HEADERS_TBL", head);
    }
    // Stops at the first insert that fails. The counter starts at 1 and is padded to four digits:
    // i = 0 gives "0001" and i = 199 gives "0200".
    for (long i = 0; rc == 0 && i < lines; ++i) {
      char counter[8];
      std::snprintf(counter, sizeof counter, "%04ld", i + 1);
      O_Flds line;
      line.Add_Text_Fld("TRANS_TYPE", "SL_IS_SLO_O");
      line.Add_Text_Fld("VOU_ID", vou_id);
      line.Add_Text_Fld("COUNTER", counter);
      line.Add_Text_Fld("ITEM_ID", item_of(i));
      line.Add_Text_Fld("STORE_ID", "S1");
      line.Add_Num_Fld("QTY", 5);
      // The quantity is stored positive and the sign gives the direction: -1 takes goods out of
      // the store, against the +1 of the receipt in make_data.
      line.Add_Num_Fld("VOU_SIGN", -1);
      line.Add_Num_Fld("RATIO", 0);
      line.Add_Num_Fld("PERIOD_NO", 5);
      line.Add_Date_Fld("VOU_DATE", "2024-05-10");
      rc = Insert_Table_Rec(kSession, "SA", "ST_TRANS_DETAILS_TBL", line);
    }
    std::string short_item;
    // Has to follow the inserts, since it judges what is on disk with this voucher included. The
    // item text it can hand back is not printed here; a failure shows by its code alone.
    if (rc == 0) rc = Check_Issued_Qty_After_Save(kSession, "S1", "CA", inv_id, rows, "", short_item);
    if (rc == 0) rc = Set_Inv_Owner(kSession, "CA", inv_id);
    if (rc == 0) rc = Refresh_Invoice_Dlv_Qty(kSession, "CA", inv_id);
    // Reached on failure too, so the transaction is ended before fail leaves the process. It lies
    // inside the timed part, as the COMMIT of the bare inserts does, so both sides pay for it.
    db.end_Transaction();
  });
  if (rc != 0) fail("the issue's save", rc);
  return elapsed;
}

// One detail row in the order of kLine_Columns. For voucher "BV1" and i = 200 it gives serial
// "BAREBV1-200", counter "0201" and item "I0000", as the items repeat after 200. The voucher id in
// the serial keeps serials of different rounds apart.
std::vector<std::string> bare_values(const std::string& vou_id, long i) {
  char counter[8];
  std::snprintf(counter, sizeof counter, "%04ld", i + 1);
  return {"BARE" + vou_id + "-" + std::to_string(i), "SL_IS_SLO_O", vou_id, counter, item_of(i % 200), "S1", "5",
          "-1", "0", "5", "2024-05-10", "SA"};
}

// Builds one text for both engines, with one "?" per column: "(S_SERIAL,TRANS_TYPE,...) VALUES
// (?,?,...)". The table goes by its physical name because the bare API does not pass through the
// statement helpers.
std::string insert_sql() {
  std::string columns, marks;
  for (int c = 0; c < kLine_Values; ++c) {
    columns += (c > 0 ? "," : "") + std::string(kLine_Columns[c]);
    marks += c > 0 ? ",?" : "?";
  }
  return "INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") + " (" + columns + ") VALUES (" + marks + ")";
}

// Works on a second connection to the file the session still has open, so it must be called after
// the save's transaction has ended. Opening and closing stay outside the clock.
double bare_sqlite(const std::string& file, const std::string& vou_id, long rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::exit(1);
  // Waits up to 10 seconds for a lock held by the other connection, instead of failing at once
  // with SQLITE_BUSY.
  sqlite3_busy_timeout(db, 10000);
  const std::string sql = insert_sql();
  const double elapsed = seconds([&] {
    // Without an explicit transaction SQLite would commit after each insert, and the figure would
    // measure commits rather than inserts.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::exit(1);
    for (long i = 0; i < rows; ++i) {
      const std::vector<std::string> values = bare_values(vou_id, i);
      // SQLite counts parameters from 1, hence c + 1. SQLITE_TRANSIENT makes it copy the text,
      // which is needed because the bindings outlast the values vector of this pass.
      for (int c = 0; c < kLine_Values; ++c)
        sqlite3_bind_text(st, c + 1, values[c].c_str(), static_cast<int>(values[c].size()), SQLITE_TRANSIENT);
      if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
      }
      // A statement that has been stepped must be reset before new values can be bound to it. The
      // old bindings remain until the next pass overwrites them.
      sqlite3_reset(st);
    }
    // Must come before sqlite3_close, which refuses to close a connection that still has open
    // statements.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  });
  sqlite3_close(db);
  return elapsed;
}

// The same insert as bare_sqlite, over a connection of its own made from the session's parameters.
// Connecting is not timed.
double bare_mariadb(const std::string& vou_id, long rows) {
  const Connect_Params p = mariadb_params();
  MYSQL* db = mysql_init(nullptr);
  if (mysql_real_connect(db, p.host.c_str(), p.user.c_str(), p.password.c_str(), p.database.c_str(), p.port, nullptr,
                         0) == nullptr) {
    std::fprintf(stderr, "MariaDB: %s\n", mysql_error(db));
    std::exit(1);
  }
  // The values sent are plain ASCII, which has the same bytes in this character set.
  mysql_set_character_set(db, "cp1256");
  const std::string sql = insert_sql();
  const double elapsed = seconds([&] {
    mysql_query(db, "START TRANSACTION");
    MYSQL_STMT* st = mysql_stmt_init(db);
    if (mysql_stmt_prepare(st, sql.c_str(), sql.size()) != 0) {
      std::fprintf(stderr, "MariaDB prepare: %s\n", mysql_stmt_error(st));
      std::exit(1);
    }
    MYSQL_BIND binds[kLine_Values];
    // The binds hold pointers into this array, so it has to live as long as they are used, beside
    // them and outside the row loop.
    unsigned long lengths[kLine_Values];
    for (long i = 0; i < rows; ++i) {
      const std::vector<std::string> values = bare_values(vou_id, i);
      // Clears the members not set below, among them the null indicator pointer. Left over from
      // the stack, they would be followed as real addresses.
      std::memset(binds, 0, sizeof binds);
      for (int c = 0; c < kLine_Values; ++c) {
        binds[c].buffer_type = MYSQL_TYPE_STRING;
        binds[c].buffer = const_cast<char*>(values[c].data());
        lengths[c] = static_cast<unsigned long>(values[c].size());
        binds[c].buffer_length = lengths[c];
        binds[c].length = &lengths[c];
      }
      // Binding is repeated for each row because the values vector is new each time and its
      // buffers may lie elsewhere. They must stay alive until the execute has returned.
      if (mysql_stmt_bind_param(st, binds) != 0 || mysql_stmt_execute(st) != 0) {
        std::fprintf(stderr, "MariaDB insert: %s\n", mysql_stmt_error(st));
        std::exit(1);
      }
    }
    mysql_stmt_close(st);
    mysql_query(db, "COMMIT");
  });
  mysql_close(db);
  return elapsed;
}

// Returns 0 when the rounds are done or the engine is skipped, and 1 when the database cannot be
// opened or a table cannot be made. Errors within a round end the process instead.
int run_engine(const std::string& engine, long lines, int rounds) {
  const std::string file = (std::filesystem::temp_directory_path() / "vdo_stock_issue_bench.db").string();
  // Clears what a run that ended early may have left.
  std::filesystem::remove(file);
  Bench_Session session(file);
  O_DB_Info mariadb;
  if (engine == "mariadb") {
    const Connect_Params p = mariadb_params();
    // Skipping counts as success, so "--engine both" still gives the SQLite figures and exit code
    // 0 on a machine with no test server.
    if (p.host.empty()) {
      std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
      return 0;
    }
    use_mariadb(session, mariadb, p);
  }
  // Taken after the engine has been chosen, so that everything below works on the database the
  // session now uses.
  O_DB_Info& db = *session.services.db;
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    for (const char* name : kTables)
      if (s.table == name) wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted)) {
    // Ids such as INV1 and V1 are the same in every run, so rows of an earlier run would collide
    // with the new ones or count as already issued.
    db.connection()->execute(Sql_Statement("DROP TABLE IF EXISTS " + t.name));
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0)
      return 1;
  }
  db.Close_DB();
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  make_data(lines);
  double best_save = 0, best_bare = 0;
  for (int round = 1; round <= rounds; ++round) {
    // The bare rows get "B" before the voucher id, BV1 against V1, so they do not mix with the
    // voucher just saved.
    const std::string inv_id = "INV" + std::to_string(round), vou_id = "V" + std::to_string(round);
    make_invoice(inv_id, lines);
    const double save = save_issue(db, inv_id, vou_id, lines);
    // The extra row stands for the voucher's header: 200 lines make 201 rows. All of them go into
    // the details table, so a single prepared statement is enough.
    const double bare = engine == "sqlite" ? bare_sqlite(file, "B" + vou_id, lines + 1) : bare_mariadb("B" + vou_id, lines + 1);
    std::printf("%s round %d: save %.4f s, bare prepared insert of %ld rows %.4f s, save / bare %.2f\n",
                engine.c_str(), round, save, lines + 1, bare, save / bare);
    // The first round sets the figures, since a minimum against the starting 0 would stay 0. The
    // number of rounds must therefore be at least 1.
    best_save = round == 1 ? save : std::min(best_save, save);
    best_bare = round == 1 ? bare : std::min(best_bare, bare);
  }
  // The limit is printed for the reader; no code compares the ratio with it, and the exit code
  // does not depend on it.
  std::printf("%s %ld lines, best of %d: save %.4f s, bare %.4f s, ratio %.2f (limit 4)\n", engine.c_str(), lines,
              rounds, best_save, best_bare, best_save / best_bare);
  std::fflush(stdout);
  for (const char* t : kTables) db.connection()->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  // Closed before the file is removed below.
  db.Close_DB();
  if (engine == "sqlite") std::filesystem::remove(file);
  return 0;
}

// ---- The multi-invoice issue

constexpr long kMulti_Invoices = 50;
// With the header this makes 41 rows per invoice, so a round writes 50 x 41 = 2,050.
constexpr long kMulti_Lines = 40;

// The round's invoices of distributor D2, each owing 5 of every item.
void make_multi_invoices(int round) {
  // Adding 1000 keeps the ids equally long, "M1-1000" to "M1-1049" in round 1, so they sort as
  // text in number order.
  for (long k = 0; k < kMulti_Invoices; ++k) {
    const std::string inv_id = "M" + std::to_string(round) + "-" + std::to_string(1000 + k);
    O_Flds head;
    head.Add_Text_Fld("FLAG_TYPE", "CR");
    head.Add_Text_Fld("DOC_ID", inv_id);
    head.Add_Date_Fld("DOC_DATE", "2024-05-02");
    head.Add_Text_Fld("DISTR_ID", "D2");
    head.Add_Text_Fld("VOID", "0");
    head.Add_Num_Fld("VOU_SIGN", 1);
    if (const int rc = Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", head); rc != 0) fail("invoice", rc);
    for (long i = 0; i < kMulti_Lines; ++i) {
      O_Flds line;
      line.Add_Text_Fld("DOC_TYPE", "CR");
      line.Add_Text_Fld("DOC_ID", inv_id);
      line.Add_Text_Fld("ITEM_ID", item_of(i));
      line.Add_Text_Fld("GIFT_TYPE", "0");
      line.Add_Num_Fld("QTY", 5);
      line.Add_Num_Fld("ST_QTY", 0);
      line.Add_Num_Fld("PACK_UNITS", 1);
      if (const int rc = Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", line); rc != 0) fail("line", rc);
    }
  }
}

// The screen's save of everything the round's invoices owe.
double save_multi(O_DB_Info& db, int round, Bench_Services& services) {
  // This is the screen's fill, so it is not timed. It asks by distributor and type, not by round;
  // earlier rounds stay out because their invoices have been issued in full.
  std::vector<Open_Issue_Line> open;
  if (const int rc = Load_Open_Items(kSession, kDS_Multi_Issue_Screen, "D2", "", "CR", "", open); rc != 0)
    fail("the fill", rc);
  Multi_Issue_Doc doc;
  doc.inv_type = "CR";
  doc.distr_id = "D2";
  doc.store_id = "S1";
  doc.vou_date = "2024-05-10";
  doc.ds_shipment = "SH1";
  for (const Open_Issue_Line& l : open) {
    // Compares with the last id only, which gives each invoice once as long as its lines come
    // together: 40 lines of M1-1000 add one id, then M1-1001 adds the next.
    if (doc.invoices.empty() || doc.invoices.back() != l.doc_id) doc.invoices.push_back(l.doc_id);
    doc.rows.push_back(Multi_Issue_Row{l.doc_id, l.item_id, l.gift_type, l.rest, Decimal(), Decimal(), Decimal(), ""});
  }
  // Guards the measurement: lines of an earlier round, a missing invoice or lines out of order
  // would give a count other than 50.
  if (static_cast<long>(doc.invoices.size()) != kMulti_Invoices) fail("the fill's invoices", -1);
  int rc = 0;
  const double elapsed = seconds([&] {
    db.Start_Transaction();
    // One entry per row, so 2,000 in all, with each of the 40 items occurring 50 times.
    TStringList items;
    for (const Multi_Issue_Row& r : doc.rows) items.push_back(r.item_id);
    std::vector<Open_Issue_Line> fresh;
    std::string short_item;
    rc = Lock_Issue_Invoices(kSession, doc.inv_type, doc.invoices, items);
    // Read again under the lock rather than taken from the fill, because the open quantities could
    // have changed in between.
    if (rc == 0) rc = Load_Open_Items(kSession, kDS_Multi_Issue_Screen, "D2", "", "CR", "", fresh);
    // Works on the fresh lines before Check_Rest_Qty compares the rows with them, so these two
    // steps cannot change places.
    if (rc == 0) rc = Remove_Short_Items(kSession, "D2", "S1", false, fresh);
    if (rc == 0) rc = Check_Rest_Qty(fresh, doc.rows, "");
    if (rc == 0) rc = Check_Issued_Qty(kSession, doc, "", short_item);
    if (rc == 0)
      rc = Write_Multi_Issue(
          kSession, doc,
          [round](std::string& no) {
            // Gives the number through the reference and 0 for success. It depends on the round
            // alone, D1 in round 1, so asking again within a round gives the same number.
            no = "D" + std::to_string(round);
            return 0;
          },
          "", short_item);
    if (rc == 0) rc = Refresh_Invoices_Dlv_Qty(kSession, doc.inv_type, doc.invoices);
    // Set before the transaction is ended, so the session already carries the error at that point.
    if (rc != 0) services.error_no = rc;
    db.end_Transaction();
  });
  if (rc != 0) fail("the multi-invoice save", rc);
  return elapsed;
}

// Same return codes as run_engine. The host is tested before the session is made, because the
// session is opened for the engine straight away.
int run_multi(const std::string& engine, int rounds) {
  if (engine == "mariadb" && mariadb_params().host.empty()) {
    std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
    return 0;
  }
  Engine_Bench_Session session(engine, "vdo_multi_issue_bench", "MIB");
  Db_Connection* connection = session.connection();
  if (connection == nullptr) return 1;
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas()) {
    for (const char* name : kTables)
      if (s.table == name) wanted.push_back(s);
    for (const char* name : kDict_Tables)
      if (s.table == name) wanted.push_back(s);
  }
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted)) {
    // The schemas come back under physical names, so the listed names are turned into physical
    // ones before comparing.
    const bool dict = std::any_of(std::begin(kDict_Tables), std::end(kDict_Tables),
                                  [&](const char* name) { return physical(name) == t.name; });
    if (!dict) connection->execute(Sql_Statement("DROP TABLE IF EXISTS " + t.name));
    if (Apply_Table_Schema(*connection, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0) return 1;
  }
  // The pointer taken above is not used past this point; later code asks the session for its
  // connection again.
  session.db.Close_DB();
  if (session.connection() == nullptr) return 1;
  // The vouchers are dated 2024-05-10, so the year is made to start before them. The periods set
  // up here are released at the end of the function.
  Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
  for (long i = 0; i < kMulti_Lines; ++i) {
    O_Flds item;
    item.Add_Text_Fld("ITEM_ID", item_of(i));
    item.Add_Text_Fld("ITEM_TYPE", "0");
    if (const int rc = Insert_Table_Rec(kSession, "SA", "ST_ITEM_TBL", item); rc != 0) fail("item", rc);
    O_Flds in;
    in.Add_Text_Fld("TRANS_TYPE", "ST_RC_STI_I");
    in.Add_Text_Fld("VOU_ID", "IN");
    in.Add_Text_Fld("ITEM_ID", item_of(i));
    in.Add_Text_Fld("STORE_ID", "S1");
    // A round issues 50 x 5 = 250 of each item, so the five default rounds take 1,250, more than
    // the 1,000 that make_data receives.
    in.Add_Num_Fld("QTY", 1000000);
    in.Add_Num_Fld("VOU_SIGN", 1);
    if (const int rc = Insert_Table_Rec(kSession, "SA", "ST_TRANS_DETAILS_TBL", in); rc != 0) fail("receipt", rc);
  }
  const long rows = kMulti_Invoices * (kMulti_Lines + 1);
  double best_save = 0, best_bare = 0;
  for (int round = 1; round <= rounds; ++round) {
    make_multi_invoices(round);
    const double save = save_multi(session.db, round, session.services);
    const std::string bare_id = "BM" + std::to_string(round);
    const double bare = engine == "sqlite" ? bare_sqlite(session.file, bare_id, rows) : bare_mariadb(bare_id, rows);
    std::printf("%s multi round %d: save %.4f s, bare prepared insert of %ld rows %.4f s, save / bare %.2f\n",
                engine.c_str(), round, save, rows, bare, save / bare);
    best_save = round == 1 ? save : std::min(best_save, save);
    best_bare = round == 1 ? bare : std::min(best_bare, bare);
  }
  std::printf("%s multi %ld invoices x %ld lines, best of %d: save %.4f s, bare %.4f s, ratio %.2f\n", engine.c_str(),
              kMulti_Invoices, kMulti_Lines, rounds, best_save, best_bare, best_save / best_bare);
  std::fflush(stdout);
  for (const char* t : kTables) session.connection()->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  Free_Session_Periods(kSession);
  return 0;
}

}  // namespace

// The exit code is 0 unless a run returned 1 or the stock module could not be set up.
int main(int argc, char** argv) {
  long lines = 200;
  int rounds = 5;
  std::string engine = "both", which = "single";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--case") == 0) which = argv[i + 1];
    if (std::strcmp(argv[i], "--lines") == 0) lines = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--engine") == 0) engine = argv[i + 1];
  }
  // Registered by address, so it is declared in main to outlive all the runs.
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  // These registrations must come before any run, because the runs look up their tables in
  // Table_Schemas and pass over names they do not find there.
  Register_Distr_Schema();
  Register_Invoice_Schema();
  Register_Shipment_Record_Schema();
  int rc = 0;
  if (which == "single" || which == "both") {
    // The codes are joined with |=, so a failure in one engine does not keep the other from
    // running.
    if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", lines, rounds);
    if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", lines, rounds);
  }
  if (which == "multi" || which == "both") {
    // Needed for this case alone: its save writes through the voucher object, while the single
    // case inserts its rows itself.
    Register_Stock_Classes();
    std::string error;
    if (Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error) == nullptr ||
        Register_Module_By_Id("ST", false) != 0) {
      std::fprintf(stderr, "stock module: %s\n", error.c_str());
      return 1;
    }
    if (engine == "sqlite" || engine == "both") rc |= run_multi("sqlite", rounds);
    if (engine == "mariadb" || engine == "both") rc |= run_multi("mariadb", rounds);
  }
  return rc;
}
