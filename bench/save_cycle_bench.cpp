// The data-entry screen's save against the statement builders in the same
// run: a screen of 20 header controls and a grid of 500 rows x 15 columns
// is saved as a new record (header and every row inserted, one
// transaction), then saved again with every row changed (header and every
// row updated); the same rows are written through the statement builders,
// each pass in one transaction. Prints the insert and the update ratio on
// SQLite and, when
// VDO_TEST_MYSQL_HOST names the test server, on MariaDB. Run a Release
// build without sanitizers; Qt runs on the offscreen platform.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_db.h"
#include "controls/edits/code_edit.h"
#include "core/err_log.h"
#include "data/db/connection.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/table_names.h"
#include "data/transactions.h"
#include "forms/engine/data_form.h"
#include "grids/grid/table_grid.h"

using namespace vdo;
using namespace vdo::bench;

namespace {

constexpr int kHeader_Controls = 20;  // the key and 19 fields
constexpr int kRows = 500;
constexpr int kCols = 15;

// Adding 100 and dropping the first digit pads n to two digits: 7 becomes "107", then "07", so
// name('C', 7) is "C07". This holds for n from 0 to 99; 100 would give "00" again.
std::string name(char letter, int n) { return letter + std::to_string(100 + n).substr(1); }

// Drops any table left under this name, then creates one with DOC_ID and count text columns named
// by name(), the same names the screen's fields and the builders' records use. Returns true when
// the schema call reports 0.
bool make_table(Db_Connection& db, const std::string& physical, char letter, int count) {
  db.execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
  std::vector<Schema_Column> cols{Text_Col("DOC_ID", 20)};
  for (int c = 1; c <= count; ++c) cols.push_back(Text_Col(name(letter, c), 30));
  const Table_Schema schema{"BENCH_SAVE", cols, {}};
  return Apply_Table_Schema(db, physical, Table_Schema_Columns(schema), {}) == 0;
}

struct Tables {
  O_Table_Info* header = nullptr;
  O_Table_Info* lines = nullptr;
};

// Builds the screen filled in but unsaved, so that none of this setup falls into the timed part.
// The controls are created with the form as parent and are reached later through it.
std::unique_ptr<O_Form> make_screen(const Tables& t, const std::string& doc) {
  auto form = Create_Form<O_Form>(nullptr);
  form->SetMaster_Table_Info(t.header);
  form->SetDefault_Events(true);
  for (int c = 0; c < kHeader_Controls; ++c) {
    auto* edit = new O_EDIT(form.get());
    // Control 0 is the key DOC_ID with key order 1; controls 1 to 19 become H01 to H19 with key
    // order 0.
    const std::string field = c == 0 ? "DOC_ID" : name('H', c);
    edit->setObjectName(QString::fromStdString(field));
    edit->SetFld_Name(field);
    edit->SetTbl_Key_Order(c == 0 ? 1 : 0);
    edit->SetSaved2Disk(true);
    edit->SetAsText(c == 0 ? doc : "header " + std::to_string(c));
    form->Register_Control(edit, c + 1);
  }
  auto* grid = new O_Grid(form.get());
  grid->setObjectName("LINES");
  grid->SetTable_Info(t.lines);
  for (int c = 1; c <= kCols; ++c) {
    O_Column* column = grid->Add_column(name('C', c), IS_EDIT);
    column->SetFld_Name(name('C', c));
    column->SetSaved(kLogicTrue);
  }
  // The columns are complete before Loaded, and the cells are filled only after it.
  grid->Loaded();
  form->Register_Control(grid, kHeader_Controls + 1);
  // Row 1 is written without being added, so the loop counts on the grid already having one row
  // here; only the other 499 are added.
  for (int r = 1; r <= kRows; ++r) {
    if (r > 1) grid->Add_Empty_Row();
    // Rows count from 1 but get_column counts from 0, hence c - 1. With 15 columns and a step of
    // 17 per row no two cells share a value: row 1 ends at "v32" and row 2 starts at "v35".
    for (int c = 1; c <= kCols; ++c) grid->get_column(c - 1)->Set_AsText(r, "v" + std::to_string(r * 17 + c));
  }
  return form;
}

struct Times {
  double screen_insert = 0, screen_update = 0, builders_insert = 0, builders_update = 0;
  bool ok = true;
};

// The screen saves document D1 and the builders save D2 into the same two tables, with the same
// field values, so the two sets of times can be compared. Only the saves are timed, not the edits
// between them.
Times measure(const Tables& t) {
  Times times;
  auto form = make_screen(t, "D1");
  auto* grid = dynamic_cast<O_Grid*>(form->Get_Control("LINES"));
  int status = 0;
  times.screen_insert = seconds([&] { status = form->do_Save_Form_Data(); });
  // Marks the record as already stored, so that the second save updates it instead of inserting it
  // again.
  form->SetRecExist(kLogicTrue);
  // One cell per row changes, C01, which goes from "v18" to "w1" in row 1. The row is also flagged
  // as changed, since the second save is meant to write every row.
  for (int r = 1; r <= kRows; ++r) {
    grid->get_column(0)->Set_AsText(r, "w" + std::to_string(r));
    grid->Set_Row_Changed(r, kLogicTrue);
  }
  // Skipped after a failed insert; screen_update then stays 0 and ok becomes false, which keeps
  // main from printing the ratios.
  if (status == 0) times.screen_update = seconds([&] { status = form->do_Save_Form_Data(); });
  if (status != 0) std::fprintf(stderr, "screen save: %d\n", status);
  times.ok = status == 0;

  // Slot 0 holds the header's serial and slots 1 to 500 those of the rows, hence the extra
  // element.
  std::vector<std::string> serials(kRows + 1);
  auto header = [](O_Flds& rec) {
    rec.Add_Text_Fld("DOC_ID", "D2");
    for (int c = 1; c < kHeader_Controls; ++c) rec.Add_Text_Fld(name('H', c), "header " + std::to_string(c));
  };
  // With changed set, only C01 differs, taking the same "w" value that the screen's rows were
  // given.
  auto line = [](O_Flds& rec, int r, bool changed) {
    for (int c = 1; c <= kCols; ++c)
      rec.Add_Text_Fld(name('C', c), changed && c == 1 ? "w" + std::to_string(r) : "v" + std::to_string(r * 17 + c));
    rec.Add_Text_Fld("DOC_ID", "D2");
  };
  times.builders_insert = seconds([&] {
    Start_Session_Trans(kSession);
    O_Flds head;
    header(head);
    // Replaces the status of the screen saves, whose outcome times.ok already holds.
    status = Add_Table_Info_Rec(kSession, "DS", t.header, head);
    // header() does not set S_SERIAL, so it is read from the record after the insert and kept for
    // the update pass.
    serials[0] = head.AsText("S_SERIAL");
    for (int r = 1; r <= kRows; ++r) {
      O_Flds rec;
      line(rec, r, false);
      // The first failure code is kept and later inserts are skipped; the update pass starts from
      // the same status and does nothing after a failure.
      status = status != 0 ? status : Add_Table_Info_Rec(kSession, "DS", t.lines, rec);
      serials[r] = rec.AsText("S_SERIAL");
    }
    End_Session_Trans(kSession);
  });
  times.builders_update = seconds([&] {
    Start_Session_Trans(kSession);
    O_Flds again;
    header(again);
    status = status != 0 ? status : Update_Table_Info_Rec_By_Serial(kSession, t.header, again, serials[0]);
    for (int r = 1; r <= kRows; ++r) {
      O_Flds rec;
      line(rec, r, true);
      status = status != 0 ? status : Update_Table_Info_Rec_By_Serial(kSession, t.lines, rec, serials[r]);
    }
    End_Session_Trans(kSession);
  });
  if (status != 0) std::fprintf(stderr, "builders save: %d\n", status);
  times.ok = times.ok && status == 0;
  return times;
}

// The tag goes into both the table entries and their names: "SC" gives the entries BSHSC and
// BSLSC. Once the tables are made they are dropped after measuring, even when a save failed.
Times run(Db_Connection& setup, const std::string& tag) {
  Tables t{bench_table("BSH" + tag, tag + "H"), bench_table("BSL" + tag, tag + "L")};
  const std::string header = Build_Absolute_Table_Name(kSession, t.header);
  const std::string lines = Build_Absolute_Table_Name(kSession, t.lines);
  Times times;
  // make_table adds DOC_ID itself, so the header asks for 19 columns, not 20.
  if (!make_table(setup, header, 'H', kHeader_Controls - 1) || !make_table(setup, lines, 'C', kCols)) {
    std::fprintf(stderr, "cannot make the tables\n");
    times.ok = false;
    return times;
  }
  times = measure(t);
  setup.execute(Sql_Statement("DROP TABLE " + header));
  setup.execute(Sql_Statement("DROP TABLE " + lines));
  return times;
}

// A ratio above 1 means the screen's save took longer than the builders. Call it only with ok
// times, as a skipped pass leaves a zero.
void print(const char* engine, const Times& t) {
  std::printf("%s: screen of %d controls, grid %d x %d: insert: save cycle %.3f s, builders %.3f s, ratio %.2f; "
              "update: save cycle %.3f s, builders %.3f s, ratio %.2f\n",
              engine, kHeader_Controls, kRows, kCols, t.screen_insert, t.builders_insert,
              t.screen_insert / t.builders_insert, t.screen_update, t.builders_update,
              t.screen_update / t.builders_update);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which chooses its platform when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  const std::string dir = make_temp_dir("save_cycle_bench");
  if (dir.empty()) return 1;
  const std::string file = dir + "/save.db";
  Bench_Session session(file);
  std::unique_ptr<Db_Connection> setup = open_sqlite(file);
  if (!setup) return 1;
  const Times sqlite = run(*setup, "SC");
  // Both connections to the file are closed before its directory is deleted.
  setup.reset();
  session.db.Close_DB();
  std::filesystem::remove_all(dir);
  if (!sqlite.ok) {
    std::fprintf(stderr, "SQLite: a save failed\n");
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
  // The process id in the tag keeps runs that share the server at the same time from dropping each
  // other's tables.
  const Times mariadb = run(*maria_setup, "SC" + std::to_string(getpid()));
  maria_db.Close_DB();
  if (!mariadb.ok) {
    std::fprintf(stderr, "MariaDB: a save failed\n");
    return 1;
  }
  print("MariaDB", mariadb);
  return 0;
}
