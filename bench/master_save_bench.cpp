// A document save, the main write path: a master (header row, operation
// log) with one detail of N rows of 15 columns is saved once (every row
// inserted) and again after every row changed (every row updated by its
// key), each in one session transaction, against the same rows written
// through the data layer's statement builders (`Add_Table_Info_Rec`, then
// `Update_Table_Info_Rec_By_Serial`) in one transaction each, in the same
// run, under the started session subsystem on SQLite files. Prints the
// times and both ratios.
//
// Usage: master_save_bench [rows]   (500 by default)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/globals.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/session_connections.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/transactions.h"
#include "modules/master_class.h"
#include "session/session.h"
#include "session/startup.h"

namespace {

using namespace vdo;

// These counts drive the document definition, the table columns and the row filler alike, so a
// change here reaches all three. The "15 columns" in the printed heading is fixed text and has to
// be changed by hand: 1 + 8 + 4 + 2 = 15.
constexpr int kTexts = 8;    // T00..T07
constexpr int kNumbers = 4;  // N00..N03
constexpr int kDates = 2;    // D00..D01; with ROW_NO 15 columns

// The number is padded to two digits, so column('T', 3) gives "T03". The definition, the table and
// the rows all take their names from here, which keeps them matching.
std::string column(char kind, int i) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%02d", kind, i);
  return name;
}

// The document class: header key Doc_Id, date Doc_Date, one detail "Lines"
// of the table BENCH_LINES with its counter column and 14 more.
std::string definition() {
  std::string lines;
  // Each entry starts with a comma because it is appended behind a component that is already in
  // the array.
  auto col = [&](const std::string& name, const char* type) {
    lines += R"(,{"Class": "O_Detail_Property", "Name": ")" + name + R"(", "Prop_Type": ")" + type +
             R"(", "Fld_Name": ")" + name + R"(", "Detailed_Attributes": "Lines"})";
  };
  col("ROW_NO", "PROPERTY_TEXT");
  for (int i = 0; i < kTexts; ++i) col(column('T', i), "PROPERTY_TEXT");
  for (int i = 0; i < kNumbers; ++i) col(column('N', i), "PROPERTY_NUM");
  for (int i = 0; i < kDates; ++i) col(column('D', i), "PROPERTY_DATE");
  // The column entries continue the "Components" array right after the "Lines" component they
  // refer to, and the closing "]}" comes after them.
  return R"({"Table_Info": "BENCH_DOCS", "ID_Prop": "Doc_Id", "Date_prop": "Doc_Date", "Components": [
    {"Class": "O_Property", "Name": "Doc_Id", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "DOC_ID", "Key_order": 1},
    {"Class": "O_Property", "Name": "Doc_Date", "Prop_Type": "PROPERTY_DATE", "Fld_Name": "DOC_DATE"},
    {"Class": "O_Detailed_Attributes", "Name": "Lines", "Table_Info": "BENCH_LINES", "Counter_Col": "ROW_NO",
     "KeyProperties": [{"prop_Name": "Doc_Id"}], "ExtraProperties": [{"prop_Name": "Doc_Date"}]})" +
         lines + "]}";
}

// Supplies its definition from memory. Only a reference to the text is kept, so the string must
// outlive the object; a temporary passed to the constructor would leave it dangling.
class Bench_Doc : public TMaster_Class {
 public:
  explicit Bench_Doc(const std::string& text) : text_(text) {}
  T_Definition_Source Stored_Definition() const override { return {"bench_doc.json", text_}; }

 private:
  const std::string& text_;
};

template <class F>
double seconds(F&& body) {
  // The steady clock is not moved by changes of the system time, so a difference cannot come out
  // negative.
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first nonzero code ends the process with status 1, so no ratio is printed from a run in
// which a step failed.
void check(int rc, const char* what) {
  if (rc == 0) return;
  std::fprintf(stderr, "%s failed: %d\n", what, rc);
  std::exit(1);
}

// Row r's value of column c for the pass (0: insert, 1: update).
void fill_row(O_Flds& row, int r, int pass) {
  char counter[8];
  // The remainder keeps the counter at four digits, the width of ROW_NO: row 0 gives "0001", row
  // 9998 "9999", row 9999 "0000".
  std::snprintf(counter, sizeof counter, "%04d", (r + 1) % 10000);
  row.Add_Text_Fld("ROW_NO", counter);
  // Adding the pass to the number changes every text column between the saves: T00 of row 3 goes
  // from "text 3/0" to "text 3/1".
  for (int i = 0; i < kTexts; ++i)
    row.Add_Text_Fld(column('T', i), "text " + std::to_string(r) + "/" + std::to_string(i + pass));
  // For row 2 and N01 this gives 2.5 + 1 = 3.5 on insert and 4.5 on update.
  for (int i = 0; i < kNumbers; ++i) row.Add_Num_Fld(column('N', i), r * 1.25L + i + pass);
  // The second date doubles as the mark of an updated row, which count_rows looks for.
  for (int i = 0; i < kDates; ++i) row.Add_Date_Fld(column('D', i), pass == 0 ? "2024-03-15" : "2024-03-16");
}

// Counts the document's rows that carry the update pass's date, so a match proves both the insert
// and the update. It reads through a connection of its own and therefore sees only committed rows.
// A failure gives -1.
int count_rows(const std::string& file, const std::string& physical, const std::string& doc) {
  std::unique_ptr<Db_Connection> db = make_db_connection(Connect_Params{"SQLITE", "", 0, file, "", ""});
  Sql_Statement sql("SELECT COUNT(*) FROM " + physical + " WHERE DOC_ID = :D AND D00 = '2024-03-16'");
  sql.bind_text("D", doc);
  Db_Result result;
  if (!db->open() || !db->select(sql, result)) return -1;
  return std::atoi(result.value(0).text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 500;
  std::string dir = (std::filesystem::temp_directory_path() / "vdo_master_bench_XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and dir holds
  // the real name afterwards.
  if (mkdtemp(dir.data()) == nullptr) return 1;
  const std::string file = dir + "/bench.db";

  if (Start_Session_Subsystem(dir + "/") != 0) return 1;
  const std::string session_id = Default_Session_Id();
  T_DB_Data record;
  record.Driver_Name = "SQLITE";
  record.Sql_DB_Name = file;
  // The driver and file are set before the next line asks for the session's database info.
  Default_Session()->sys_db_info()->assign_from_db_data(record);
  Session_Connections().Get_Session_DB_Info(session_id, "00", "000", SYS_DB_TYPE);

  // The header's key and date come first, because each line row stores them too; with ROW_NO and
  // the 14 others the table has 17 declared columns.
  std::vector<Schema_Column> line_cols{Text_Col("DOC_ID", 20), Date_Col("DOC_DATE"), Text_Col("ROW_NO", 4)};
  for (int i = 0; i < kTexts; ++i) line_cols.push_back(Text_Col(column('T', i), 40));
  for (int i = 0; i < kNumbers; ++i) line_cols.push_back(Num_Col(column('N', i)));
  for (int i = 0; i < kDates; ++i) line_cols.push_back(Date_Col(column('D', i)));
  // The entries are registered first, since the physical names below are built from what
  // Get_Table_Info finds under these names.
  for (const char* name : {"BENCH_DOCS", "BENCH_LINES"}) {
    O_Table_Info* entry = Create_Table_Info(name);
    entry->SetModule_Id("DS");
    entry->SetTable_Id(name);
    entry->SetDB_Type(DATA_DB_TYPE);
  }
  // The two tables and the operation log, made on the file directly.
  const std::vector<Table_Schema> schemas = {
      {"BENCH_DOCS", {Text_Col("DOC_ID", 20), Date_Col("DOC_DATE"), Text_Col("REC_OWNER", 1)}, {"DOC_ID"}},
      {"BENCH_LINES", line_cols, {"DOC_ID"}},
      *Find_Table_Schema("S_TRANS_LOG_TBL")};
  {
    // This connection lives only in this block and is closed before the rounds begin.
    std::unique_ptr<Db_Connection> db = make_db_connection(Connect_Params{"SQLITE", "", 0, file, "", ""});
    if (!db->open()) return 1;
    for (const Table_Schema& schema : schemas) {
      const std::string physical = Build_Absolute_Table_Name(session_id, Get_Table_Info(session_id, schema.table));
      check(Apply_Table_Schema(*db, physical, Table_Schema_Columns(schema), schema.key), "schema");
    }
  }
  const O_Table_Info* lines_entry = Get_Table_Info(session_id, "BENCH_LINES");
  const std::string lines_physical = Build_Absolute_Table_Name(session_id, lines_entry);

  // Stays open over all rounds and is used only to empty the tables. SQLite allows one writer at a
  // time, so it deletes only after the session's transaction has ended.
  std::unique_ptr<Db_Connection> oracle = make_db_connection(Connect_Params{"SQLITE", "", 0, file, "", ""});
  if (!oracle->open()) return 1;
  // Every round starts on empty tables, so that both sides write into a
  // table of the same size.
  auto empty_tables = [&] {
    for (const Table_Schema& schema : schemas)
      oracle->execute(Sql_Statement(
          "DELETE FROM " + Build_Absolute_Table_Name(session_id, Get_Table_Info(session_id, schema.table))));
  };

  const std::string text = definition();
  constexpr int kRounds = 5;
  // Starting values far above a real time, so that the first round's result replaces them in
  // std::min.
  double master_insert = 1e9, master_update = 1e9, builder_insert = 1e9, builder_update = 1e9;
  bool all_stored = true;
  for (int round = 0; round < kRounds; ++round) {
    const std::string master_doc = "M" + std::to_string(round);
    const std::string builder_doc = "B" + std::to_string(round);

    // The document: rows filled, saved (inserts), changed, saved (updates).
    Bench_Doc doc(text);
    std::string error;
    if (doc.create_session_class(session_id, error) != 0) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    doc.Get_Prop("Doc_Id")->SetAsText(master_doc);
    doc.Get_Prop("Doc_Date")->SetAsDate("2024-03-15");
    O_Abs_Detail_Class& lines = *doc.Detail_By_Id("Lines");
    // Pass 0 appends a row before filling it; pass 1 writes to the same indexes, so the second
    // save meets existing rows. The filling happens outside the timed part.
    auto put_rows = [&](int pass) {
      for (int r = 0; r < count; ++r) {
        if (pass == 0) lines.Add_Empty_Row();
        O_Flds row;
        fill_row(row, r, pass);
        lines.Update_Detail_Values(r, row);
      }
    };
    // The commit is part of the measured time.
    auto save_doc = [&] {
      check(Start_Session_Trans(session_id), "start");
      check(doc.Save2Disk(), "master save");
      check(End_Session_Trans(session_id), "commit");
    };
    put_rows(0);
    master_insert = std::min(master_insert, seconds(save_doc));
    put_rows(1);
    master_update = std::min(master_update, seconds(save_doc));
    // Must run before the tables are emptied. Once a count has failed, the short circuit skips the
    // later ones and the result stays false.
    all_stored = all_stored && count_rows(file, lines_physical, master_doc) == count;
    empty_tables();

    // The same rows through the builders: the header row, then the lines
    // with the header's key and extra fields, as the master writes them.
    std::vector<std::string> keys(count);
    // Here the rows are filled inside the timed pass, unlike the document's, which matters when
    // reading the ratios.
    auto builder_pass = [&](int pass) {
      check(Start_Session_Trans(session_id), "start");
      if (pass == 0) {
        O_Flds header;
        header.Add_Text_Fld("DOC_ID", builder_doc);
        header.Add_Date_Fld("DOC_DATE", "2024-03-15");
        check(Add_Table_Info_Rec(session_id, "DS", Get_Table_Info(session_id, "BENCH_DOCS"), header), "header");
      }
      for (int r = 0; r < count; ++r) {
        O_Flds row;
        fill_row(row, r, pass);
        row.Add_Text_Fld("DOC_ID", builder_doc);
        row.Add_Date_Fld("DOC_DATE", "2024-03-15");
        if (pass == 0) {
          check(Add_Table_Info_Rec(session_id, "DS", lines_entry, row), "insert");
          // The insert leaves the row's serial in the field list. Pass 1 finds each row by it, so
          // pass 0 has to run first.
          keys[r] = row.AsText("S_SERIAL");
        } else {
          check(Update_Table_Info_Rec_By_Serial(session_id, lines_entry, row, keys[r]), "update");
        }
      }
      check(End_Session_Trans(session_id), "commit");
    };
    builder_insert = std::min(builder_insert, seconds([&] { builder_pass(0); }));
    builder_update = std::min(builder_update, seconds([&] { builder_pass(1); }));
    all_stored = all_stored && count_rows(file, lines_physical, builder_doc) == count;
    empty_tables();
  }
  // The connection and the session subsystem are closed before the folder with the database file
  // is removed.
  oracle.reset();
  Stop_Session_Subsystem();

  // Microseconds per row are seconds times 1e6 over the rows: 0.05 s for 500 rows prints 100.0.
  std::printf("master with %d detail rows of 15 columns, one transaction per save, SQLite file, best of %d\n",
              count, kRounds);
  std::printf("  master save, rows inserted:  %8.4f s  (%.1f us/row)\n", master_insert,
              master_insert * 1e6 / count);
  std::printf("  builders, rows inserted:     %8.4f s  (%.1f us/row)\n", builder_insert,
              builder_insert * 1e6 / count);
  std::printf("  master save, rows updated:   %8.4f s  (%.1f us/row)\n", master_update,
              master_update * 1e6 / count);
  std::printf("  builders, rows updated:      %8.4f s  (%.1f us/row)\n", builder_update,
              builder_update * 1e6 / count);
  // Above 1 the document save is the slower side: 0.030 s against 0.015 s prints 2.00.
  std::printf("  ratio master / builders, insert: %6.2f\n", master_insert / builder_insert);
  std::printf("  ratio master / builders, update: %6.2f\n", master_update / builder_update);
  if (!all_stored) std::fprintf(stderr, "rows missing\n");

  std::filesystem::remove_all(dir);
  // Missing rows do not hold back the figures, but they turn the exit status to 1.
  return all_stored ? 0 : 1;
}
