// Benchmark of the session's main menu: stored menu rows of the system
// module (40 top-level entries of 49 items each, 2,000 rows, and a quarter
// of that to see how the cost grows) read into the main menu together with
// the system tools menu and shown as a menu bar, against the same rows read
// with the bare SQLite API and turned straight into a QMenu tree (a hash of
// menus by id). Prints both times and their ratio.
#include <sqlite3.h>

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_db.h"
#include "controls/base/menu_bar.h"
#include "core/session_info.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "modules/main_menu.h"
#include "modules/startup.h"
#include "session/config_files.h"
#include "session/session.h"
#include "session/startup.h"
#include "shell/startup/program_start.h"
#include "shell/startup/session_menu.h"

namespace {

using namespace vdo;

// Writes generated menu rows straight into the session's SQLite file, then times two ways of
// turning them into a menu. The main function first builds a temporary data folder, session and
// schema, because both the row writer and the two readers need the menu table to exist. For each
// size the rows are replaced once, then both readers run over them in alternating rounds. The
// helpers here open and close their own SQLite connection to the file, apart from the session, and
// a failing statement in the setup ends the process.
void exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), error != nullptr ? error : "?");
    sqlite3_free(error);
    std::exit(1);
  }
}

// Stores `rows` menu rows of module "00" for main menu "BENCH" of company
// "01": every 50th a top-level entry, the others its items.
void store_rows(const std::string& file, const std::string& table, int rows) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  exec(db, "DELETE FROM " + table);
  // One transaction around the whole loop, so that the inserts don't each commit on their own.
  exec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     ("INSERT INTO " + table +
                      " (COMP_ID, MENU_ID, MENU_ORDER, FATHER_ID, ACAPTION, LCAPTION, FORM_ID, MODULE_ID, MAIN_MENU,"
                      " VISIBLE) VALUES ('01', ?1, ?2, ?3, ?4, ?4, ?5, '00', 'BENCH', '1')")
                         .c_str(),
                     -1, &insert, nullptr);
  std::string top;
  for (int i = 0; i < rows; ++i) {
    char id[16];
    // Zero padding makes text order equal number order, so a top-level entry sorts before its
    // items: M00050 comes before M00051 to M00099, which name it as father.
    std::snprintf(id, sizeof id, "M%05d", i);
    const bool is_top = i % 50 == 0;
    if (is_top) top = id;
    const std::string form = is_top ? "" : std::string("FORM_") + id;
    sqlite3_bind_text(insert, 1, id, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, i);
    sqlite3_bind_text(insert, 3, is_top ? "" : top.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, id, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 5, form.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    // Reset keeps the old bindings, so every parameter is bound again for each row, with an empty
    // text where a top-level entry has no father or form.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  exec(db, "COMMIT");
  sqlite3_close(db);
}

// The baseline: the rows read with the bare API into a QMenu tree.
int plain_menu_tree(const std::string& file, const std::string& table, QMenuBar& bar) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db,
                     ("SELECT MENU_ID, FATHER_ID, LCAPTION FROM " + table +
                      " WHERE COMP_ID = '01' AND MAIN_MENU = 'BENCH' ORDER BY COMP_ID, MAIN_MENU, MENU_ID")
                         .c_str(),
                     -1, &select, nullptr);
  QHash<QString, QMenu*> menus;
  int items = 0;
  // Relies on the ORDER BY: a father must already be in the hash when its items arrive. An item
  // whose father is not found is left out of the menus but still counted.
  while (sqlite3_step(select) == SQLITE_ROW) {
    const QString id = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    const QString father = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
    const QString caption = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)));
    if (father.isEmpty()) {
      menus.insert(id, bar.addMenu(caption));
    } else if (QMenu* parent = menus.value(father)) {
      parent->addAction(caption);
    }
    ++items;
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return items;
}

int count_items(const o_main_menu& menu) {
  int n = 0;
  menu.for_each([&](O_Menu_Item&) { ++n; });
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the QApplication is constructed, since Qt picks its platform plugin there.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string folder = (std::filesystem::temp_directory_path() / "vdo_session_menu_bench/").string();
  // Clears what an earlier run may have left, so the data folder starts empty.
  std::filesystem::remove_all(folder);
  bool created = false;
  if (Prepare_Data_Folder(folder, created) != 0) return 1;
  Start_Session_Subsystem(folder);
  Start_Modules_Subsystem();
  Register_Startup_Schema();
  const std::string sid = Default_Session_Id();
  T_DB_Data record;
  Read_Sys_Connection_File(folder, record);
  Default_Session()->sys_db_info()->assign_from_db_data(record);
  Set_Session_Comp_Id(sid, "01");
  if (Create_Or_Upgrade_Schema(sid) != 0) {
    std::fprintf(stderr, "no schema\n");
    return 1;
  }
  const std::string file = folder + kEmbedded_DB_File;
  const std::string table = Build_Absolute_Table_Name(sid, Get_Table_Info(sid, "S_MENU_TBL"));

  double per_row[2] = {0, 0};
  const int sizes[2] = {500, 2000};
  for (int k = 0; k < 2; ++k) {
    const int rows = sizes[k];
    store_rows(file, table, rows);
    Default_Session()->sys_db_info()->force_Read_Db_Tables();
    double ours = 1e9, plain = 1e9;
    int our_items = 0, plain_items = 0;
    for (int round = 0; round < 3; ++round) {
      // The time covers building the menu, showing it in the bar, handling pending events and
      // tearing everything down. The bar is deleted and the active menu reset before the local
      // menu they refer to goes out of scope.
      ours = std::min(ours, bench::seconds([&] {
        o_main_menu menu;
        menu.SetId("BENCH");
        Set_Active_Main_Menu(&menu);
        Build_Session_Main_Menu(menu, sid, "");
        QMenuBar* bar = new O_Menu_Bar(&menu);
        QApplication::processEvents();
        our_items = count_items(menu);
        delete bar;
        Set_Active_Main_Menu(nullptr);
      }));
      // The baseline also pays for opening and closing its connection and for destroying the bar
      // with its menus.
      plain = std::min(plain, bench::seconds([&] {
        QMenuBar bar;
        plain_items = plain_menu_tree(file, table, bar);
      }));
    }
    // Best of three rounds divided by the row count: 10 ms for 500 rows and 40 ms for 2,000 both
    // give 20 µs, so the final figure would be 1.00, meaning linear growth.
    per_row[k] = ours / rows;
    std::printf("%5d rows: session menu %.1f ms (%d items with the tools menu), plain QMenu tree %.1f ms (%d rows), ratio %.2f\n",
                rows, ours * 1000, our_items, plain * 1000, plain_items, ours / plain);
  }
  std::printf("cost per row at 2,000 rows / at 500 rows: %.2f\n", per_row[1] / per_row[0]);
  Stop_Modules_Subsystem();
  Stop_Session_Subsystem();
  std::filesystem::remove_all(folder);
  return 0;
}
