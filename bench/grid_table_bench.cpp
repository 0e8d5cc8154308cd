// The table-bound grid against plain loops in the same run:
//   - reading 10,000 rows x 20 columns into the grid (its generated select,
//     rows filled with their states) against a bare select whose texts are
//     copied into a vector of strings;
//   - saving 500 rows x 15 columns (a save that inserts them, then a second
//     save that updates every row) against the same rows written through the
//     statement builders in one transaction.
// Prints the times and the ratios on SQLite and, when VDO_TEST_MYSQL_HOST
// names the test server, on MariaDB. Run a Release build without sanitizers;
// Qt runs on the offscreen platform.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/err_log.h"
#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/table_names.h"
#include "data/transactions.h"
#include "grids/grid/table_grid.h"

using namespace vdo;
using namespace vdo::bench;

namespace {

constexpr int kRead_Rows = 10000;
constexpr int kRead_Cols = 20;
constexpr int kSave_Rows = 500;
constexpr int kSave_Cols = 15;

// Pads to two digits by adding 100 and dropping the leading 1: c = 7 gives "107", then "07", then
// "C07". Valid for 0 to 99; 100 would give "C00" again.
std::string col_name(int c) { return "C" + std::to_string(100 + c).substr(1); }

std::vector<Schema_Column> columns(int count) {
  std::vector<Schema_Column> cols{Text_Col("DOC_ID", 20)};
  for (int c = 1; c <= count; ++c) cols.push_back(Text_Col(col_name(c), 30));
  return cols;
}

// Drops a leftover table first, so rows of an earlier run cannot change the counts checked later.
bool make_table(Db_Connection& db, const std::string& physical, int cols) {
  db.execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
  const Table_Schema schema{"BENCH_GRID", columns(cols), {}};
  return Apply_Table_Schema(db, physical, Table_Schema_Columns(schema), {}) == 0;
}

bool fill_read_table(Db_Connection& db, const std::string& physical) {
  std::string sql = "INSERT INTO " + physical + " (S_SERIAL, DOC_ID";
  std::string values = ") VALUES (:S, 'D1'";
  // The comma operator puts both appends in the loop body, so the column list and the placeholders
  // grow in the same order: ", C01" goes with ", :C01".
  for (int c = 1; c <= kRead_Cols; ++c) sql += ", " + col_name(c), values += ", :" + col_name(c);
  sql += values + ")";
  // One transaction around all 10,000 inserts spares a commit per row.
  if (!db.begin()) return false;
  for (int r = 0; r < kRead_Rows; ++r) {
    Sql_Statement insert(sql);
    // Serials run from R100000 to R109999, distinct and of equal width, so their text order is
    // also the row order.
    insert.bind_text("S", "R" + std::to_string(100000 + r));
    for (int c = 1; c <= kRead_Cols; ++c) insert.bind_text(col_name(c), "value " + std::to_string(r * 31 + c));
    if (!db.execute(insert)) return false;
  }
  return db.commit();
}

// The key event supplies DOC_ID = D1, the value the filled rows and the bare select also use;
// another value here would make the two reads differ. Loaded comes last, once the table, the key
// and the columns are set.
std::unique_ptr<O_Grid> make_grid(O_Table_Info* entry, int cols) {
  auto grid = std::make_unique<O_Grid>();
  grid->SetTable_Info(entry);
  grid->SetKey_Flds_Event([](O_Flds* flds) { flds->Add_Text_Fld("DOC_ID", "D1"); });
  for (int c = 1; c <= cols; ++c) {
    O_Column* column = grid->Add_column(col_name(c), IS_EDIT);
    column->SetFld_Name(col_name(c));
    column->SetSaved(kLogicTrue);
  }
  grid->Loaded();
  return grid;
}

// Times are in seconds. ok starts true and each check combines it with its old value, so a later
// success cannot hide an earlier failure.
struct Times {
  double grid_read = 0, bare_read = 0, grid_save = 0, builders_save = 0;
  bool ok = true;
};

void measure_read(Db_Connection& db, O_Table_Info* entry, const std::string& physical, Times& t) {
  auto grid = make_grid(entry, kRead_Cols);
  int status = 0;
  t.grid_read = seconds([&] { status = grid->Retrieve_Grid(); });
  // A complete read is expected to show 10,001 rows, one more than the table holds.
  if (status != 0 || grid->Row_Count() != kRead_Rows + 1)
    std::fprintf(stderr, "grid read: %d, %d rows\n", status, grid->Row_Count());
  t.ok = t.ok && status == 0 && grid->Row_Count() == kRead_Rows + 1;
  std::vector<std::string> texts;
  std::string sql = "SELECT S_SERIAL";
  for (int c = 1; c <= kRead_Cols; ++c) sql += ", " + col_name(c);
  sql += " FROM " + physical + " WHERE DOC_ID = 'D1'";
  // A failed select returns early and leaves texts empty, which the size check afterwards turns
  // into ok = false. A full read gives 10,000 x 21 = 210,000 texts, the serial being column 0.
  t.bare_read = seconds([&] {
    Db_Result result;
    if (!db.select(Sql_Statement(sql), result)) return;
    texts.reserve(static_cast<std::size_t>(kRead_Rows) * (kRead_Cols + 1));
    for (result.first(); !result.eof(); result.next())
      for (int c = 0; c <= kRead_Cols; ++c) texts.push_back(result.value(c).text);
  });
  t.ok = t.ok && texts.size() == static_cast<std::size_t>(kRead_Rows) * (kRead_Cols + 1);
}

void measure_save(Db_Connection& db, O_Table_Info* entry, const std::string& physical, Times& t) {
  auto grid = make_grid(entry, kSave_Cols);
  for (int r = 1; r <= kSave_Rows; ++r) {
    // Row 1 is taken as present once make_grid returns, so rows are added from the second on. Rows
    // count from 1, but get_column counts from 0.
    if (r > 1) grid->Add_Empty_Row();
    for (int c = 1; c <= kSave_Cols; ++c) grid->get_column(c - 1)->Set_AsText(r, "v" + std::to_string(r * 17 + c));
  }
  int status = 0;
  t.grid_save = seconds([&] {
    Start_Session_Trans(kSession);
    status = grid->Save_Grid();
    End_Session_Trans(kSession);
    for (int r = 1; r <= kSave_Rows; ++r) {
      // Only C01 gets a new text, yet each row is marked as changed, so that the second save
      // covers all 500 rows.
      grid->get_column(0)->Set_AsText(r, "w" + std::to_string(r));
      grid->Set_Row_Changed(r, kLogicTrue);
    }
    Start_Session_Trans(kSession);
    // Keeps the first error: if the inserting save failed, the second one is skipped, but its
    // transaction is still ended.
    status = status != 0 ? status : grid->Save_Grid();
    End_Session_Trans(kSession);
  });
  if (status != 0) std::fprintf(stderr, "grid save: %d\n", status);
  t.ok = t.ok && status == 0;
  // Empties the table outside the clock, so the builders also insert into a table without rows.
  db.execute(Sql_Statement("DELETE FROM " + physical));
  std::vector<std::string> serials(kSave_Rows);
  // status still holds the grid's result here, so after a failed grid save no builder statement
  // runs.
  t.builders_save = seconds([&] {
    Start_Session_Trans(kSession);
    for (int r = 1; r <= kSave_Rows; ++r) {
      O_Flds rec;
      for (int c = 1; c <= kSave_Cols; ++c) rec.Add_Text_Fld(col_name(c), "v" + std::to_string(r * 17 + c));
      rec.Add_Text_Fld("DOC_ID", "D1");
      status = status != 0 ? status : Add_Table_Info_Rec(kSession, "DS", entry, rec);
      // The update pass finds its rows by serial, so the serial is read back from the record after
      // the insert. Row r is kept at index r - 1.
      if (O_Fld* serial = rec.Fld_By_Name("S_SERIAL")) serials[r - 1] = serial->AsText();
    }
    End_Session_Trans(kSession);
    Start_Session_Trans(kSession);
    for (int r = 1; r <= kSave_Rows; ++r) {
      O_Flds rec;
      // Repeats the grid's second state: C01 becomes "w" plus the row number, the other 14 columns
      // keep their inserted texts.
      for (int c = 1; c <= kSave_Cols; ++c)
        rec.Add_Text_Fld(col_name(c), c == 1 ? "w" + std::to_string(r) : "v" + std::to_string(r * 17 + c));
      rec.Add_Text_Fld("DOC_ID", "D1");
      status = status != 0 ? status : Update_Table_Info_Rec_By_Serial(kSession, entry, rec, serials[r - 1]);
    }
    End_Session_Trans(kSession);
  });
  if (status != 0) std::fprintf(stderr, "builders save: %d\n", status);
  t.ok = t.ok && status == 0;
}

void print(const char* engine, const Times& t) {
  std::printf("%s: read %d x %d: grid %.3f s, bare select %.3f s, ratio %.2f\n", engine, kRead_Rows, kRead_Cols,
              t.grid_read, t.bare_read, t.grid_read / t.bare_read);
  std::printf("%s: save %d x %d (insert, then update): grid %.3f s, builders %.3f s, ratio %.2f\n", engine,
              kSave_Rows, kSave_Cols, t.grid_save, t.builders_save, t.grid_save / t.builders_save);
}

Times run(Db_Connection& setup, const std::string& tag) {
  Times t;
  O_Table_Info* read_entry = bench_table("BGR" + tag, tag + "R");
  O_Table_Info* save_entry = bench_table("BGS" + tag, tag + "S");
  const std::string read_physical = Build_Absolute_Table_Name(kSession, read_entry);
  const std::string save_physical = Build_Absolute_Table_Name(kSession, save_entry);
  // The || chain stops at the first step that fails, and nothing is measured on incomplete tables.
  if (!make_table(setup, read_physical, kRead_Cols) || !fill_read_table(setup, read_physical) ||
      !make_table(setup, save_physical, kSave_Cols)) {
    std::fprintf(stderr, "cannot make the tables\n");
    t.ok = false;
    return t;
  }
  measure_read(setup, read_entry, read_physical, t);
  measure_save(setup, save_entry, save_physical, t);
  setup.execute(Sql_Statement("DROP TABLE " + read_physical));
  setup.execute(Sql_Statement("DROP TABLE " + save_physical));
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Declared before the session, so the log is destroyed after it and outlives whatever the
  // session reports while closing.
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  const std::string dir = make_temp_dir("grid_table_bench");
  if (dir.empty()) return 1;
  const std::string file = dir + "/grid.db";
  Bench_Session session(file);
  std::unique_ptr<Db_Connection> setup = open_sqlite(file);
  if (!setup) return 1;
  Times sqlite = run(*setup, "GT");
  // Both connections to the file are closed before its directory is removed.
  setup.reset();
  session.db.Close_DB();
  std::filesystem::remove_all(dir);
  if (!sqlite.ok) {
    std::fprintf(stderr, "SQLite: a grid operation failed\n");
    return 1;
  }
  print("SQLite", sqlite);

  if (std::getenv("VDO_TEST_MYSQL_HOST") == nullptr) {
    std::printf("MariaDB: not measured (VDO_TEST_MYSQL_HOST unset)\n");
    return 0;
  }
  const Connect_Params maria = mariadb_params();
  O_DB_Info maria_db;
  use_mariadb(session, maria_db, maria);
  std::unique_ptr<Db_Connection> maria_setup = make_db_connection(maria);
  if (!maria_setup->open()) return 1;
  // The process id keeps concurrent runs on a shared server from dropping each other's tables;
  // SQLite has its own temporary file and needs no such tag.
  Times mariadb = run(*maria_setup, "GT" + std::to_string(getpid()));
  maria_db.Close_DB();
  if (!mariadb.ok) {
    std::fprintf(stderr, "MariaDB: a grid operation failed\n");
    return 1;
  }
  print("MariaDB", mariadb);
  return 0;
}
