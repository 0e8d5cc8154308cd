// Record navigation: 10,000 steps of `Next_Record` on a data-entry screen
// (read the next key, clear the screen, validate the key, load the record)
// through a SQLite table of 1,000 and of 200,000 rows whose key column
// carries an index, against the same number of bare prepared "next key"
// selects on the sqlite3 API in the same run. Prints the time per step of
// each and their ratio at both sizes: a step that scanned would grow with
// the table.
#include <sqlite3.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_db.h"
#include "controls/base/event_guard.h"
#include "controls/edits/code_edit.h"
#include "data/table_names.h"
#include "forms/engine/data_form.h"

namespace {

using namespace vdo;

constexpr int kSteps = 10000;

void exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), error != nullptr ? error : "?");
    sqlite3_free(error);
    std::exit(1);
  }
}

std::string doc_no(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "D%08d", i);
  return text;
}

// A table of `rows` documents under the physical name.
void fill(const std::string& file, const std::string& table, int rows) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  exec(db, "CREATE TABLE " + table + " (DOC_NO TEXT, S_SERIAL TEXT, NOTE TEXT)");
  exec(db, "CREATE INDEX " + table + "_K ON " + table + " (DOC_NO)");
  exec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, ("INSERT INTO " + table + " VALUES (?, ?, ?)").c_str(), -1, &insert, nullptr);
  for (int i = 0; i < rows; ++i) {
    const std::string key = doc_no(i);
    const std::string serial = std::to_string(i + 1);
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, serial.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, "a note of the document", -1, SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  exec(db, "COMMIT");
  sqlite3_close(db);
}

// kSteps bare "next key" selects from the first key, round again from the
// first after the last: seconds.
double bare_steps(const std::string& file, const std::string& table, const std::string& last_key) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* next = nullptr;
  sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " WHERE DOC_NO > ? ORDER BY DOC_NO LIMIT 1").c_str(), -1, &next,
                     nullptr);
  std::string key;
  const double taken = bench::seconds([&] {
    for (int i = 0; i < kSteps; ++i) {
      sqlite3_bind_text(next, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(next) != SQLITE_ROW) {  // past the end: the first again
        sqlite3_reset(next);
        sqlite3_bind_text(next, 1, "", -1, SQLITE_STATIC);
        sqlite3_step(next);
      }
      key = reinterpret_cast<const char*>(sqlite3_column_text(next, 0));
      sqlite3_reset(next);
    }
  });
  if (key != last_key) std::fprintf(stderr, "bare steps ended at %s\n", key.c_str());
  sqlite3_finalize(next);
  sqlite3_close(db);
  return taken;
}

struct Result {
  double screen_us;
  double bare_us;
};

Result run(int rows) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vdo_next_bench_" + std::to_string(rows));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "nav.db").string();
  Result result{};
  {
    bench::Bench_Session session(file);
    O_Table_Info* entry = bench::bench_table("NAV_DOCS", "NAVD");
    const std::string table = Build_Absolute_Table_Name(bench::kSession, entry);
    fill(file, table, rows);

    auto form = Create_Form<O_Form>(nullptr);
    form->SetMaster_Table_Info(entry);
    auto* key = new O_EDIT(form.get());
    key->setObjectName("DOC_NO");
    key->SetFld_Name("DOC_NO");
    key->SetTbl_Key_Order(1);
    key->SetValidate_key(kLogicTrue);
    form->Register_Control(key, 1);
    auto* note = new O_EDIT(form.get());
    note->setObjectName("NOTE");
    note->SetFld_Name("NOTE");
    form->Register_Control(note, 2);

    // Past the last record a step goes back to the first, as the bare loop
    // does, so the small table is walked round ten times.
    int failures = 0;
    const double taken = bench::seconds([&] {
      for (int i = 0; i < kSteps; ++i)
        if (form->Next_Record() != 0 && form->First_Record() != 0) ++failures;
    });
    const std::string last_key = key->GetAsText();
    if (failures != 0) std::fprintf(stderr, "screen steps: %d failures\n", failures);
    result.screen_us = taken * 1e6 / kSteps;
    result.bare_us = bare_steps(file, table, last_key) * 1e6 / kSteps;
    form.reset();
    Free_Table_Info(entry);
    session.db.Close_DB();
  }
  std::filesystem::remove_all(dir);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  O_Application app(argc, argv);
  const Result large = run(200000);
  const Result small = run(1000);
  std::printf("Next_Record, %d steps through an indexed SQLite table\n", kSteps);
  std::printf("  1,000 rows:   screen %.1f us/step, bare select %.2f us/step, ratio %.1f\n", small.screen_us,
              small.bare_us, small.screen_us / small.bare_us);
  std::printf("  200,000 rows: screen %.1f us/step, bare select %.2f us/step, ratio %.1f\n", large.screen_us,
              large.bare_us, large.screen_us / large.bare_us);
  std::printf("  growth from 1,000 to 200,000 rows: screen x%.2f, bare x%.2f\n", large.screen_us / small.screen_us,
              large.bare_us / small.bare_us);
  return 0;
}
