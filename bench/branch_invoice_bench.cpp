// The daily branch invoices of a month of a large branch: SQLite (a file)
// and MariaDB (the server of the VDO_TEST_MYSQL_* variables), in one run,
// at two sizes.
//
// A generator writes the month's sales documents (March 2024, 20 locations,
// 30 days; cash and credit invoices, one in ten a return with VOU_SIGN -1)
// of 1 to 5 lines over 300 items, until the wanted number of lines; one
// prepared multi-row insert, 500 rows a statement.
//
// It measures:
//   ours      `Generate_Branch_Invoices` over the month, in one transaction;
//   per row   the obvious SQL through the database layer, in one
//             transaction: the location, day and item triples listed once,
//             then for each its sums selected and its line inserted, and
//             each invoice's header inserted after its lines;
//   bare      the rows ours wrote (lines and headers), inserted again
//             through one prepared statement per table of the bare engine
//             API in one transaction;
// checks that the per-row way wrote the same invoices (count and Σ of the
// lines' NET_TOTAL), and prints each time with its time per line read,
// then the ratios: per row over ours (goal ≥ 20), ours over bare (goal
// ≤ 3), and ours' time per line at the larger size over the smaller (goal
// ≤ 1.5).
//
// Usage: branch_invoice_bench [--lines 20000,200000] [--engine sqlite|mariadb|both]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bare_rows.h"
#include "bench_db.h"
#include "seed_rows.h"
#include "core/date_text.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/number.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/documents/branch_inv.h"
#include "distribution/invoices/inv_schema.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

// The input of both measured ways: generate empties and refills these once per size, and the runs
// after it only read them.
const char* const kSales_Tables[] = {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_ITEM_TBL"};
// The output of the measured ways, emptied between runs so that each one inserts into empty
// tables.
const char* const kBranch_Tables[] = {"DS_BRANCH_INV_TBL", "DS_BRANCH_INV_ITEM_TBL"};
constexpr const char* kFrom = "2024-03-01";
// Inclusive, and tied to the day offsets 0 to 29 in generate: offset 29 from March 1 is March 30.
// A wider spread there would put documents outside the range while the time per line still counted
// their lines.
constexpr const char* kTo = "2024-03-30";
// Both the number of items written and the modulus for the lines' items, so each line finds its
// row in ST_ITEM_TBL, which the per-row sums join.
constexpr int kItems = 300;

// Each choice comes from hash2 of the document's number and a second argument reserved for that
// choice, not from a running random stream. The wanted number is tested only between documents, so
// the last one is finished and up to 4 lines more may be written. False means a statement or a
// commit failed.
bool generate(Db_Connection& db, long lines) {
  for (const char* t : kSales_Tables) db.execute(Sql_Statement("DELETE FROM " + physical(t)));
  Inserter items(db, "ST_ITEM_TBL", {"S_SERIAL", "ITEM_ID", "ANAME", "LNAME"});
  Inserter heads(db, "AR_INV_TBL",
                 {"S_SERIAL", "FLAG_TYPE", "DOC_ID", "DOC_DATE", "SL_LOC_ID", "STORE_ID", "VOID", "VOU_SIGN"});
  Inserter rows(db, "SA_INVOICES_ITEMS_TBL", {"S_SERIAL", "DOC_TYPE", "DOC_ID", "ITEM_ID", "QTY", "NET_TOTAL"});
  if (!db.begin()) return false;
  for (int k = 0; k < kItems; ++k)
    if (!items.add({text("I" + pad(k, 4)), text("IT" + pad(k, 4)), text("item"), text("item")})) return false;
  long written = 0;
  for (long i = 0; written < lines; ++i) {
    const bool ret = hash2(i, 1) % 10 == 0;
    // Returns are RC here, also where a credit sale would be CR. The number runs on over all
    // types.
    const std::string type = ret ? "RC" : hash2(i, 2) % 2 == 0 ? "CA" : "CR", id = pad(i, 9);
    const std::string date = Add_Days_In_Calendar(GREGORIAN, kFrom, static_cast<int>(hash2(i, 3) % 30));
    // The sign stands only in the header: quantities and totals of a return's lines are positive,
    // so a reader must multiply them by VOU_SIGN.
    bool ok = heads.add({text("H" + id), text(type), text(id), text(date), text("L" + pad(hash2(i, 4) % 20, 2)),
                         text("S" + std::to_string(hash2(i, 5) % 3)), text("0"), text(ret ? "-1" : "1")});
    const int count = ret ? 1 : 1 + static_cast<int>(hash2(i, 6) % 5);
    // `written` counts over all documents and also makes the line's serial, so it must advance
    // with each line and not restart with k.
    for (int k = 0; k < count && ok; ++k, ++written) {
      const long qty = 1 + hash2(i, 10 + k) % 5;
      // Whole cents keep the amount exact: 3 pieces at 335 are 1005 cents, written as "10.05". The
      // padding keeps the zero after the point.
      const long cents = qty * (100 + hash2(i, 20 + k) % 900);
      // Steps of 37 keep the lines of one document on different items: the offsets 0, 37, 74, 111
      // and 148 stay below 300. With a start of 290 the second line wraps to 27, IT0027.
      ok = rows.add({text("L" + std::to_string(written)), text(type), text(id),
                     text("IT" + pad((hash2(i, 7) + 37 * k) % kItems, 4)), text(std::to_string(qty)),
                     text(std::to_string(cents / 100) + "." + pad(cents % 100, 2))});
    }
    if (!ok) return false;
    // Commits after every 50,000 documents and begins anew, so that a large size does not build up
    // one huge transaction.
    if (i % 50000 == 49999 && !(db.commit() && db.begin())) return false;
  }
  // The flushes write the last, partly filled statements, so they must come before the commit,
  // which is reached only when all three succeed.
  return items.flush() && heads.flush() && rows.flush() && db.commit();
}

// Runs outside the timed parts. The per-row way numbers its invoices from the same start each
// time, and the bare insert repeats the rows of ours, so both need the earlier rows gone.
void clear_branch(Db_Connection& db) {
  for (const char* t : kBranch_Tables) db.execute(Sql_Statement("DELETE FROM " + physical(t)));
}

// "invoices / Σ line NET_TOTAL" of what a run wrote.
std::string written(Db_Connection& db) {
  Db_Result a, b;
  db.select(Sql_Statement("SELECT COUNT(*) FROM " + physical("DS_BRANCH_INV_TBL")), a);
  db.select(Sql_Statement("SELECT SUM(NET_TOTAL) FROM " + physical("DS_BRANCH_INV_ITEM_TBL")), b);
  Decimal sum;
  Text2Dec(b.value(0).text, sum);
  // SQLite adds non-integer values in floating point, so the sum is rounded to cents before the
  // texts of two runs are compared.
  return a.value(0).text + " / " + Dec2Text(Dec_Round(sum, 2));
}

// The time includes the start and the end of the transaction. The number of invoices comes back
// through the parameter.
double ours(long& invoices) {
  return seconds([&] {
    O_Flds result;
    Start_Session_Trans(kSession);
    const int rc = Generate_Branch_Invoices(kSession, kFrom, kTo, result);
    // The result code must be in the session before the transaction is ended, and it is checked
    // only after that.
    Set_Session_Error_No(kSession, rc);
    End_Session_Trans(kSession);
    bare_check(rc == 0, "Generate_Branch_Invoices " + std::to_string(rc));
    invoices = static_cast<long>(Text2Num(result.Name_AsText("INV_COUNT")));
  });
}

// The obvious way, through the database layer.
double per_row() {
  return seconds([&] {
    Start_Session_Trans(kSession);
    O_Query triples;
    // The order matters: the loop below finds the end of an invoice by comparing a triple with the
    // next one, so a location's day must stand together.
    triples.SQL() = {"Select Distinct A.SL_LOC_ID, A.DOC_DATE, B.ITEM_ID From &AR_INV_TBL A, &SA_Invoices_Items_Tbl B",
                     "Where B.DOC_TYPE = A.FLAG_TYPE And B.DOC_ID = A.DOC_ID And (A.VOID < '1' Or A.VOID Is Null)",
                     "And A.DOC_DATE >= :F And A.DOC_DATE <= :T Order By A.SL_LOC_ID, A.DOC_DATE, B.ITEM_ID"};
    triples.Params().Set_Text("F", kFrom);
    triples.Params().Set_Text("T", kTo);
    bare_check(triples.Open_Query(kSession) == 0, "per-row list");
    // The list is copied out first, so the loop can look one triple ahead and runs its own selects
    // and inserts after the reading is done.
    std::vector<std::vector<std::string>> list;
    for (; !triples.Eof(); triples.Next())
      list.push_back({triples.AsText("SL_LOC_ID"), triples.AsDate("DOC_DATE"), triples.AsText("ITEM_ID")});
    std::string number = "P00000000001";
    // Lines written for the current invoice; zero at the end of a day means that no header is due.
    int counter = 0;
    Decimal total;
    std::string store;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string &loc = list[i][0], &date = list[i][1], &item = list[i][2];
      O_Query sums;
      // Returns reduce the sums through their sign: 5 sold and 2 returned give 3. A location's day
      // may hold several stores, and Max picks one of them for the line.
      sums.SQL() = {"Select Sum(B.QTY * A.VOU_SIGN) As QTY, Sum(B.NET_TOTAL * A.VOU_SIGN) As NET_TOTAL,",
                    "Max(A.STORE_ID) As STORE_ID From &AR_INV_TBL A, &SA_Invoices_Items_Tbl B, &ST_Item_Tbl C",
                    "Where B.DOC_TYPE = A.FLAG_TYPE And B.DOC_ID = A.DOC_ID And C.ITEM_ID = B.ITEM_ID",
                    "And (A.VOID < '1' Or A.VOID Is Null) And A.SL_LOC_ID = :L And A.DOC_DATE = :D And B.ITEM_ID = :I"};
      sums.Params().Set_Text("L", loc);
      sums.Params().Set_Text("D", date);
      sums.Params().Set_Text("I", item);
      bare_check(sums.Open_Query(kSession) == 0, "per-row sums");
      Decimal qty, net, price;
      Num2Dec(sums.AsNum("QTY"), qty);
      Num2Dec(sums.AsNum("NET_TOTAL"), net);
      // An item whose returns reach or exceed its sales gets no line. The test also keeps a zero
      // quantity out of the division.
      if (qty > Decimal() && net > Decimal()) {
        // An average price: 10.00 over 3 pieces gives 3.333. NET_TOTAL is written from the sum
        // itself, not from price times quantity, so this rounding does not reach the totals.
        Dec_Div(net, qty, 3, price);
        // Kept outside the loop because the header is written later: it takes the store of the
        // invoice's last written line.
        store = sums.AsText("STORE_ID");
        O_Flds line;
        line.Add_Text_Fld("FLAG_TYPE", kDS_Branch_Inv_Dict);
        line.Add_Text_Fld("DOC_ID", number);
        line.Add_Text_Fld("COUNTER", pad(++counter, 4));
        line.Add_Text_Fld("ITEM_ID", item);
        line.Add_Num_Fld("QTY", Dec2Num(qty));
        line.Add_Num_Fld("PRICE", Dec2Num(price));
        line.Add_Num_Fld("NET_TOTAL", Dec2Num(net));
        line.Add_Num_Fld("VOU_SIGN", 1);
        line.Add_Date_Fld("DOC_DATE", date);
        line.Add_Text_Fld("SL_LOC_ID", loc);
        line.Add_Text_Fld("BRANCH_ID", loc);
        line.Add_Text_Fld("STORE_ID", store);
        bare_check(Add_Table_Rec(kSession, "SA", kDS_Branch_Inv_Item_Tbl, line) == 0, "per-row line");
        Dec_Add(total, net, total);
      }
      // Evaluated for skipped triples too, so an invoice is closed even when its last item got no
      // line. The size test must come first, as it guards the look at i + 1.
      const bool last = i + 1 == list.size() || list[i + 1][0] != loc || list[i + 1][1] != date;
      // A day without lines uses up no number, and its total is still zero, so nothing needs
      // resetting.
      if (!last || counter == 0) continue;
      O_Flds head;
      head.Add_Text_Fld("FLAG_TYPE", kDS_Branch_Inv_Dict);
      head.Add_Text_Fld("DOC_ID", number);
      head.Add_Date_Fld("DOC_DATE", date);
      head.Add_Text_Fld("SL_LOC_ID", loc);
      head.Add_Text_Fld("BRANCH_ID", loc);
      head.Add_Text_Fld("STORE_ID", store);
      head.Add_Text_Fld("VOID", "0");
      head.Add_Text_Fld("POSTED", "0");
      head.Add_Num_Fld("VOU_SIGN", 1);
      // One sum fills all four columns because tax and discount are set to zero below.
      for (const char* column : {"TOTAL_VAL", "NET_VAL", "ORG_NET_VAL", "INV_NET_AFTER_TAX"})
        head.Add_Num_Fld(column, Dec2Num(total));
      for (const char* column : {"TAX_AMOUNT", "DISC_VAL", "DISC_RATIO"}) head.Add_Num_Fld(column, 0);
      bare_check(Add_Table_Rec(kSession, "SA", kDS_Branch_Inv_Tbl, head) == 0, "per-row header");
      number = Inc_Code_Serial(number, 1);
      counter = 0;
      total = Decimal();
    }
    End_Session_Trans(kSession);
  });
}

// `lines` is the number asked for, which the times per line are divided by; the times are in
// seconds.
struct Size_Result {
  long lines = 0;
  double ours = 0, per_row = 0, bare = 0;
};

// The order is fixed: ours runs first because its rows, read back before the tables are emptied,
// are what the bare insert writes. Generating, ANALYZE, reading back and emptying stay outside the
// three times.
Size_Result run_size(const std::string& engine, const std::string& file, O_DB_Info& db, long lines) {
  Db_Connection& c = *db.connection();
  const double wrote = seconds([&] { bare_check(generate(c, lines), "generate"); });
  // Fresh statistics let the planner choose by the new row counts. SQLite covers the whole
  // database in one statement; MariaDB is given each table.
  if (engine == "sqlite") c.execute(Sql_Statement("ANALYZE"));
  else
    for (const char* t : kSales_Tables) c.execute(Sql_Statement("ANALYZE TABLE " + physical(t)));
  std::fprintf(stderr, "%s: %ld lines written in %.1f s\n", engine.c_str(), lines, wrote);

  Size_Result out{lines};
  clear_branch(c);
  long invoices = 0;
  out.ours = ours(invoices);
  const std::string by_ours = written(c);
  const std::vector<Bare_Table> rows = read_rows(c, {kDS_Branch_Inv_Item_Tbl, kDS_Branch_Inv_Tbl});
  clear_branch(c);
  out.per_row = per_row();
  const std::string by_rows = written(c);
  clear_branch(c);
  out.bare = engine == "sqlite" ? bare_sqlite(file, rows) : bare_mariadb(rows);
  clear_branch(c);
  // Microseconds per line read: 0.5 s over 20,000 lines is 25. Differing results are only printed;
  // they do not stop the run or change the exit code.
  std::printf("%s %ld lines: %ld invoices, %ld rows written; ours %.3f s (%.2f us/line), per row %.3f s, bare insert "
              "%.3f s; written (invoices / total) %s, per row %s\n",
              engine.c_str(), lines, invoices, row_count(rows), out.ours, out.ours * 1e6 / lines, out.per_row,
              out.bare, by_ours.c_str(), by_ours == by_rows ? "the same" : by_rows.c_str());
  std::printf("ratios %s %ld lines: per row / ours %.1f (goal >= 20), ours / bare %.2f (goal <= 3)\n", engine.c_str(),
              lines, out.per_row / out.ours, out.ours / out.bare);
  std::fflush(stdout);
  return out;
}

int run_engine(const std::string& engine, const std::vector<long>& sizes) {
  // A missing server counts as success, so a run of both engines still passes with SQLite alone.
  if (engine == "mariadb" && mariadb_params().host.empty()) {
    std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
    return 0;
  }
  // A company of its own on the server, and the company's dictionaries.
  Engine_Bench_Session session(engine, "vdo_branch_invoice_bench", "BI");
  Db_Connection* c = session.connection();
  bare_check(c != nullptr, "open");
  const char* const tables[] = {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_ITEM_TBL", "DS_BRANCH_INV_TBL",
                                "DS_BRANCH_INV_ITEM_TBL"};
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    for (const char* name : tables)
      if (s.table == name) wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted)) {
    // Dropping first means a table left by an earlier run, perhaps with other columns, is not
    // reused.
    c->execute(Sql_Statement("DROP TABLE IF EXISTS " + t.name));
    bare_check(Apply_Table_Schema(*c, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) == 0, t.name);
  }
  // The connection lists its tables when it opens.
  const O_Tables_Info& catalogue = Tables_Info();
  // The tables were created after the first open, so the marks are reset before the connection is
  // closed and opened again.
  for (int i = 0; i < catalogue.count(); ++i)
    if (const O_Table_Info* t = catalogue.Get_table(i)) t->SetTable_Is_Exist(ltNon);
  session.db.Close_DB();
  // The pointer is fetched again after the reopening; the one from before must not be used any
  // more.
  c = session.connection();
  bare_check(c != nullptr, "reopen");
  bare_check(Get_Dict_By_Id(kSession, kDS_Branch_Inv_Dict) != nullptr, "the dictionary DS_BRANCH_INV");
  std::vector<Size_Result> results;
  for (const long size : sizes) results.push_back(run_size(engine, session.file, session.db, size));
  if (results.size() >= 2) {
    // First against last as given, so list the sizes in rising order. With 0.2 s at 20,000 lines
    // and 3 s at 200,000 it is 15 us over 10 us, or 1.5.
    const Size_Result& a = results.front();
    const Size_Result& b = results.back();
    std::printf("ratios %s: ours' time per line at %ld lines over %ld lines %.2f (goal <= 1.5)\n", engine.c_str(),
                b.lines, a.lines, (b.ours / b.lines) / (a.ours / a.lines));
  }
  for (const char* t : tables) c->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {20000, 200000};
  std::string engine = "both";
  // Options come in pairs of name and value: a last name without a value is ignored, and an
  // unknown name is skipped with its value.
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
    }
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  // The schemas must be registered before run_engine, which picks its tables from Table_Schemas().
  Register_Distr_Schema();
  Register_Invoice_Schema();
  Register_Branch_Inv_Schema();
  // The module's dictionaries: the invoices' numbering.
  std::string error;
  bare_check(Register_DS_SYSTEM(false, error) == 0, "the distribution module: " + error);
  int rc = 0;
  // The engines run one after the other, each with all sizes. Any other engine name runs nothing
  // and returns 0.
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", sizes);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", sizes);
  return rc;
}
