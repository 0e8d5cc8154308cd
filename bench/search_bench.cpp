// The search grid over a large result, on SQLite, in one run:
//   - the first window over 500,000 rows against the first window over
//     5,000 rows (the ratio stays near 1: the result is read on demand);
//   - End over the 500,000 rows (the grid reads the rest of the result and
//     fills its last window) against a bare select looping over the rows.
// Run a Release build without sanitizers; Qt runs on the offscreen platform.
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_db.h"
#include "core/err_log.h"
#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/schema.h"
#include "data/table_names.h"
#include "grids/search/search_grid.h"

using namespace vdo;
using namespace vdo::bench;

namespace {

constexpr int kLarge = 500000;
constexpr int kSmall = 5000;
constexpr int kWindow = 20;

// The screen the grid sits on, as the grid sees it: a free search.
class Host : public QWidget, public O_Search_Grid_Host {
 public:
  O_CustomControl* Search_Parent_Control() const override { return nullptr; }
  std::unique_ptr<O_Flds> Parent_Form_Flds(T_Language) override { return nullptr; }
  void set_search_edit_dict(const std::string&) override {}
  void adjust_Search_grid_ctrls() override {}
  void Choose_Element() override {}
};

bool make_table(Db_Connection& db, const std::string& physical, int rows) {
  db.execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
  const Table_Schema schema{"BENCH_SEARCH", {Text_Col("CODE", 20), Text_Col("ANAME", 40), Text_Col("LNAME", 40)},
                            {"CODE"}};
  if (Apply_Table_Schema(db, physical, Table_Schema_Columns(schema), {"CODE"}, nullptr, true) != 0) return false;
  if (!db.begin()) return false;
  Sql_Statement insert("INSERT INTO " + physical + " (S_SERIAL, CODE, ANAME, LNAME) VALUES (:S, :C, :N, :N)");
  for (int r = 0; r < rows; ++r) {
    char code[16];
    std::snprintf(code, sizeof code, "C%07d", r);
    insert.bind_text("S", std::string("S") + code);
    insert.bind_text("C", code);
    insert.bind_text("N", std::string("Name ") + code);
    if (!db.execute(insert)) return false;
  }
  return db.commit();
}

std::unique_ptr<O_Query_Search_Grid> make_grid(Host& host, O_Table_Info* entry) {
  auto grid = std::make_unique<O_Query_Search_Grid>(&host);
  grid->SetMaster_Table_Info(entry);
  grid->Add_column("CODE", IS_EDIT)->SetFld_Name("CODE");
  O_Column* name = grid->Add_column("NAME", IS_TEXT_EDIT);
  name->SetFld_Name_Arab("ANAME");
  name->SetFld_Name_Latin("LNAME");
  grid->SetHeight_In_Rows(kWindow);
  grid->Loaded();
  return grid;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  const std::string dir = make_temp_dir("search_bench");
  if (dir.empty()) return 1;
  const std::string file = dir + "/search.db";
  int rc = 0;
  {
    Bench_Session session(file);
    std::unique_ptr<Db_Connection> setup = open_sqlite(file);
    if (!setup) return 1;
    O_Table_Info* large = bench_table("BSL", "BSL");
    O_Table_Info* small = bench_table("BSS", "BSS");
    const std::string large_physical = Build_Absolute_Table_Name(kSession, large);
    if (!make_table(*setup, large_physical, kLarge) ||
        !make_table(*setup, Build_Absolute_Table_Name(kSession, small), kSmall)) {
      std::fprintf(stderr, "cannot make the tables\n");
      return 1;
    }
    Host host;
    auto large_grid = make_grid(host, large);
    auto small_grid = make_grid(host, small);
    T_Logic large_ok = kLogicFalse, small_ok = kLogicFalse;
    // The best of a few loads of each, taken in turn, so that neither pays
    // alone for a cold cache.
    double first_large = 1e9, first_small = 1e9;
    for (int i = 0; i < 5; ++i) {
      first_large = std::min(first_large, seconds([&] { large_ok = large_grid->Load_Data(); }));
      first_small = std::min(first_small, seconds([&] { small_ok = small_grid->Load_Data(); }));
    }
    const double end_large = seconds([&] { large_grid->Move_Bottom(); });
    long long looped = 0;
    const double bare = seconds([&] {
      Db_Result result;
      if (!setup->select(Sql_Statement("SELECT S_SERIAL, CODE, ANAME, LNAME FROM " + large_physical + " ORDER BY CODE"),
                         result))
        return;
      for (result.first(); !result.eof(); result.next()) looped += static_cast<long long>(result.value(1).text.size());
    });
    char last[16];
    std::snprintf(last, sizeof last, "C%07d", kLarge - 1);
    if (large_ok != kLogicTrue || small_ok != kLogicTrue || looped == 0 ||
        large_grid->Get_astext("CODE", large_grid->Last_Visible_Record()) != last) {
      std::fprintf(stderr, "a search grid operation failed\n");
      rc = 1;
    } else {
      std::printf("SQLite: first window of %d rows: %d rows %.4f s, %d rows %.4f s, ratio %.2f\n", kWindow, kLarge,
                  first_large, kSmall, first_small, first_large / first_small);
      std::printf("SQLite: End over %d rows: grid %.3f s, bare select loop %.3f s, ratio %.2f\n", kLarge, end_large,
                  bare, end_large / bare);
    }
    large_grid.reset();
    small_grid.reset();
    setup.reset();
    session.db.Close_DB();
  }
  std::filesystem::remove_all(dir);
  return rc;
}
