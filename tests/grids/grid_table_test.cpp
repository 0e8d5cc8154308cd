// The table-bound grid on both engines, in a started session: the retrieve
// SQL in both join forms with its values bound, rows read back as a
// hand-written join reads them, a save of removed, changed and new rows
// checked from a second connection, the order of the writes, hostile key
// values, emptiness by every saved column, a failed write rolled back, the
// checks against the disk, and the loaded grid grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/qt_text.h"
#include "core/codec.h"
#include "core/dialect.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/db/result.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "data/transactions.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/excel_transfer.h"
#include "grids/tools/text_import.h"
#include "kit/dict_builders.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "platform/spreadsheet.h"
#include "session/session_db_fixture.h"

namespace vdo {
namespace {

using testing_session::Session_Db_Test;

// The grid reads and writes through the session `id_`, while the fixture prepares and checks the
// tables through `setup_`, a second connection. What `stored` returns has therefore really been
// committed. SetUp builds a lines table and an items table with its dictionary, `make_grid` binds
// a grid to both, and TearDown drops them.
class Grid_Table_Test : public Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only leaves that function, so it has to be
    // checked here before `setup_` and the session are used.
    if (HasFatalFailure() || IsSkipped()) return;
    lines_ = make_table("GL" + prefix_, {Text_Col("DOC_ID", 40), Text_Col("LINE_NO", 4), Text_Col("ITEM_ID", 20),
                                         Text_Col("QTY", 10), Text_Col("UNIT", 10), Text_Col("NOTE", 40)});
    items_ = make_table("GI" + prefix_, {Text_Col("COMP_ID", 10), Text_Col("ID", 20), Text_Col("ANAME", 40),
                                         Text_Col("LNAME", 40), Text_Col("GRADE", 10)});
    const struct {
      const char *id, *arabic, *latin, *grade;
    } items[] = {{"P1", "قلم", "Pen", "A"}, {"P2", "دفتر", "Book", "B"}, {"P3", "حبر", "Ink", "C"}};
    for (const auto& item : items) {
      Sql_Statement insert("INSERT INTO " + items_.physical +
                           " (S_SERIAL, COMP_ID, ID, ANAME, LNAME, GRADE) VALUES (:S, '001', :I, :A, :L, :G)");
      insert.bind_text("S", std::string("I") + item.id);
      insert.bind_text("I", item.id);
      // The source literal is UTF-8, but the table holds Arabic text in code page 1256. Expected
      // values are converted the same way before they are compared.
      insert.bind_text("A", Utf8_To_Cp1256(item.arabic));
      insert.bind_text("L", item.latin);
      insert.bind_text("G", item.grade);
      ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
    }
    // Another company's P1 must not be joined.
    run("INSERT INTO " + items_.physical + " (S_SERIAL, COMP_ID, ID, ANAME, LNAME) VALUES ('X', '002', 'P1', 'x', 'x')");
    Dict_Spec spec;
    spec.id = "IT" + prefix_;
    // Two code fields make an item's key, so the join to the items table carries a condition on
    // COMP_ID as well as one on ID.
    spec.code_fields = {"COMP_ID", "ID"};
    auto dict = Make_Dict(spec);
    dict->Init_Value().SetAsText("001");
    dict_ = Add_Comp_Dict(id_, Get_Session_Comp_Id(id_), dict);
    ASSERT_NE(dict_, nullptr);
    dict_->SetMaster_Table_Info(items_.entry);
  }

  void TearDown() override {
    // The drops need `setup_`, so they run before the base TearDown. The checks cover a SetUp that
    // stopped early, when the connection, a name or an entry may still be unset.
    for (Table* t_ptr : {&lines_, &items_}) {
      Table& t = *t_ptr;
      if (setup_ && !t.physical.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + t.physical));
      if (t.entry != nullptr) Free_Table_Info(t.entry);
    }
    Session_Db_Test::TearDown();
  }

  // `entry` is what grids and dictionaries are bound to; `physical` is the table's full name on
  // the engine, needed by SQL written by hand.
  struct Table {
    O_Table_Info* entry = nullptr;
    std::string physical;
  };

  // The caller has to drop the table and free its entry. TearDown does so for `lines_` and
  // `items_` only.
  Table make_table(const std::string& name, const std::vector<Schema_Column>& columns) {
    Table t;
    t.entry = Create_Table_Info(name);
    t.entry->SetModule_Id("DS");
    t.entry->SetTable_Id(name);
    t.entry->SetDB_Type(DATA_DB_TYPE);
    t.physical = Build_Absolute_Table_Name(id_, t.entry);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + t.physical));
    const Table_Schema schema{name, columns, {}};
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded and the test runs on.
    EXPECT_EQ(Apply_Table_Schema(*setup_, t.physical, Table_Schema_Columns(schema), {}), 0) << t.physical;
    return t;
  }

  void run(const std::string& sql) {
    EXPECT_TRUE(setup_->execute(Sql_Statement(sql))) << sql << ": " << setup_->last_error().message;
  }

  // The grid of the lines table keyed by `doc`: LINE_NO (counter), ITEM_ID
  // (code of the items dictionary), NAME (ANAME / LNAME of the item), QTY,
  // UNIT and NOTE, the sixth column.
  O_Grid* make_grid(const std::string& doc) {
    auto* grid = new O_Grid(&screen_);
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    grid->SetTable_Info(lines_.entry);
    // `doc` is captured by value because the grid calls the event after make_grid has returned.
    grid->SetKey_Flds_Event([doc](O_Flds* flds) { flds->Add_Text_Fld("DOC_ID", doc); });
    O_Column* line = grid->Add_column("LINE_NO", IS_EDIT);
    // The grid numbers this column itself, so the tests set no LINE_NO and still find 0001, 0002
    // and so on in the table.
    line->SetCounter(kLogicTrue);
    saved(line, "LINE_NO");
    O_Column* item = grid->Add_column("ITEM_ID", IS_EDIT);
    saved(item, "ITEM_ID");
    item->SetDict_ID(dict_->Id());
    item->Load_From_Dict();  // as the screen binds it when it starts
    item->SetMaster_Table_Info(items_.entry);
    O_Column* name = grid->Add_column("NAME", IS_EDIT);
    // NAME belongs to the item and not to the line: it is read through ITEM_ID and never passed to
    // `saved`, so it has no field in the lines table.
    name->SetExternal_Ctrl(true);
    name->SetMaster_Col_Id("ITEM_ID");
    // The cell holds two values, the Arabic and the Latin name, and the grid's language picks the
    // one shown.
    name->SetSingle_Value(kLogicFalse);
    name->SetFld_Name_Arab("ANAME");
    name->SetFld_Name_Latin("LNAME");
    for (const char* id : {"QTY", "UNIT", "NOTE"}) saved(grid->Add_column(id, IS_EDIT), id);
    grid->Loaded();
    return grid;
  }
  static void saved(O_Column* column, const std::string& fld) {
    column->SetFld_Name(fld);
    column->SetSaved(kLogicTrue);
  }

  // A committed line written directly.
  void put_line(const std::string& doc, const std::string& line, const std::string& item, const std::string& qty,
                const std::string& note = "") {
    Sql_Statement insert("INSERT INTO " + lines_.physical +
                         " (S_SERIAL, DOC_ID, LINE_NO, ITEM_ID, QTY, NOTE) VALUES (:S, :D, :L, :I, :Q, :N)");
    insert.bind_text("S", "S" + line + doc);
    insert.bind_text("D", doc);
    insert.bind_text("L", line);
    insert.bind_text("I", item);
    insert.bind_text("Q", qty);
    insert.bind_text("N", note);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  // "LINE_NO:ITEM_ID:QTY:NOTE" of the document's committed lines in line
  // order, as the second connection sees them.
  std::vector<std::string> stored(const std::string& doc) {
    // LINE_NO is text, and sorting it as text gives the line order only because the numbers are
    // padded with zeros to four digits.
    Sql_Statement sql("SELECT LINE_NO, ITEM_ID, QTY, NOTE FROM " + lines_.physical +
                      " WHERE DOC_ID = :D ORDER BY LINE_NO");
    sql.bind_text("D", doc);
    Db_Result result;
    EXPECT_TRUE(setup_->select(sql, result)) << setup_->last_error().message;
    std::vector<std::string> rows;
    for (result.first(); !result.eof(); result.next())
      rows.push_back(result.value(0).text + ":" + result.value(1).text + ":" + result.value(2).text + ":" +
                     result.value(3).text);
    return rows;
  }
  // The same from the grid's rows that are not empty.
  static std::vector<std::string> shown(O_Grid& grid) {
    std::vector<std::string> rows;
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      // This leaves out the empty row that the grid keeps for entry after the loaded ones, so the
      // result can be compared with `stored`.
      if (grid.Empty_Saved_Row(row) == kLogicTrue) continue;
      rows.push_back(text(grid, "LINE_NO", row) + ":" + text(grid, "ITEM_ID", row) + ":" + text(grid, "QTY", row) +
                     ":" + text(grid, "NOTE", row));
    }
    return rows;
  }
  static std::string text(O_Grid& grid, const std::string& col, int row) {
    return grid.get_column_by_id(col)->Get_AsText(row);
  }
  void set(O_Grid& grid, const std::string& col, int row, const std::string& value) {
    grid.get_column_by_id(col)->Set_AsText(row, value);
    // Setting the cell is not relied on to mark the row, so the row is marked as changed
    // explicitly, as an edit by the user would leave it.
    grid.Set_Row_Changed(row, kLogicTrue);
  }

  // Saves inside a session transaction of its own. The transaction is ended even when Save_Grid
  // fails, so that the session is not left inside it. The two outcomes are separate: the save's
  // code is returned, and the code of ending the transaction goes to `ended` if the caller passes
  // it.
  int save(O_Grid& grid, int* ended = nullptr) {
    EXPECT_EQ(Start_Session_Trans(id_), 0);
    const int rc = grid.Save_Grid();
    const int end = End_Session_Trans(id_);
    if (ended != nullptr) *ended = end;
    return rc;
  }

  QWidget screen_;  // a plain parent: the grid stands alone
  Table lines_, items_;
  O_Dict* dict_ = nullptr;
};

// Each test of the suite runs once on SQLite and once on MariaDB, so the expected values have to
// hold for both.
INSTANTIATE_TEST_SUITE_P(Engines, Grid_Table_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// ---------------------------------------------------------------------------
// The SQL and the rows it reads

TEST_P(Grid_Table_Test, RetrieveSqlInBothJoinFormsWithItsValuesBound) {
  O_Grid& grid = *make_grid("15");
  O_Flds keys;
  keys.Add_Text_Fld("DOC_ID", "15");
  const std::string lines = lines_.entry->Name(), items = items_.entry->Name();
  // The SQL is only built here, not executed, and the dialect is named explicitly. That way a form
  // can be checked that neither of the two test engines uses.
  grid.Build_Retrieve_Sql(&keys, "", Dialect_Named("SQLITE"));
  const TStringList joined = {"Select ",
                              "A.S_SERIAL",
                              ",A.LINE_NO",
                              ",A.ITEM_ID",
                              ",B.ANAME as B_ANAME",
                              ",B.LNAME as B_LNAME",
                              ",A.QTY",
                              ",A.UNIT",
                              ",A.NOTE",
                              "From (  &" + lines + " A",
                              " Left Outer Join &" + items + " B On (B.COMP_ID = :JB_COMP_ID AND A.ITEM_ID = B.ID) )",
                              "Where ",
                              "  A.DOC_ID= :DOC_ID",
                              "Order By A.LINE_NO"};
  EXPECT_EQ(grid.Retrieve_SQL(), joined);
  // The statement names :JB_COMP_ID, so its value has to be waiting among the join parameters; the
  // document key is bound separately as :DOC_ID.
  ASSERT_NE(grid.Join_Params().Find("JB_COMP_ID"), nullptr);

  // The order is emptied before every further build; the builder then derives it again, and the
  // text still ends in "Order By A.LINE_NO".
  grid.SetRetrieve_SQL_Order("");
  grid.Build_Retrieve_Sql(&keys, "", Dialect_Named("ORACLE"));
  // The first nine lines, from "Select " to ",A.NOTE", are the same in both forms. Only the table
  // list and the conditions differ: here the join moves into the Where part, with (+) marking the
  // side that may be missing.
  TStringList plus(joined.begin(), joined.begin() + 9);
  for (const char* line : {"From &", ", &", "Where ", "B.COMP_ID = :JB_COMP_ID AND  ( A.ITEM_ID =B.ID(+) ) ", "and",
                           "  A.DOC_ID= :DOC_ID", "Order By A.LINE_NO"})
    plus.push_back(line);
  // Entries 9 and 10 are the "From &" and ", &" just added; the table names are appended to them.
  plus[9] += lines + " A";
  plus[10] += items + " B";
  EXPECT_EQ(grid.Retrieve_SQL(), plus);

  // No external column: no parentheses; a filter replaces the key lines.
  grid.get_column_by_id("NAME")->SetExternal_Ctrl(false);
  // With both field names empty as well, NAME asks for nothing from the items table, so the join
  // disappears altogether.
  grid.get_column_by_id("NAME")->SetFld_Name_Arab("");
  grid.get_column_by_id("NAME")->SetFld_Name_Latin("");
  grid.SetRetrieve_SQL_Order("");
  grid.Build_Retrieve_Sql(&keys, "A.QTY > 1", Dialect_Named("SQLITE"));
  // The last three lines are the table, the condition and the order. The keys are still passed,
  // but DOC_ID must not appear beside the filter.
  const TStringList tail(grid.Retrieve_SQL().end() - 3, grid.Retrieve_SQL().end());
  EXPECT_EQ(tail, (TStringList{"From   &" + lines + " A", "Where A.QTY > 1", "Order By A.LINE_NO"}));
}

TEST_P(Grid_Table_Test, JoinsEachMasterTableOnceAndChainsThroughAJoinedKey) {
  Table groups = make_table("GG" + prefix_, {Text_Col("GID", 10), Text_Col("GNAME", 40)});
  O_Grid& grid = *make_grid("16");
  O_Column* grade = grid.Add_column("GRADE", IS_EDIT);
  grade->SetExternal_Ctrl(true);
  grade->SetMaster_Col_Id("ITEM_ID");
  grade->SetFld_Name("GRADE");
  // GRADE shown from the item is itself the key of the groups table.
  grade->SetMaster_Table_Info(groups.entry);
  // GID is the field of the groups table that a GRADE value is looked up in; without it the join
  // would have no right-hand side.
  grade->SetMaster_FldName("GID");
  O_Column* group = grid.Add_column("GROUP_NAME", IS_EDIT);
  group->SetExternal_Ctrl(true);
  group->SetMaster_Col_Id("GRADE");
  group->SetFld_Name("GNAME");
  // With neither keys nor a filter there is no Where line, so the order follows the joins
  // directly.
  grid.Build_Retrieve_Sql(nullptr, "", Dialect_Named("SQLITE"));
  const TStringList& sql = grid.Retrieve_SQL();
  const TStringList tail(sql.end() - 4, sql.end());
  // NAME and GRADE both come from the item and share the single join B. The groups table is joined
  // on B.GRADE and not on an A field, because the lines table has no GRADE, so its join has to
  // follow B's. Each join adds one opening parenthesis, hence two after From.
  EXPECT_EQ(tail, (TStringList{
                      "From ((  &" + lines_.entry->Name() + " A",
                      " Left Outer Join &" + items_.entry->Name() + " B On (B.COMP_ID = :JB_COMP_ID AND A.ITEM_ID = B.ID) )",
                      " Left Outer Join &" + groups.entry->Name() + " C On (B.GRADE = C.GID) )", "Order By A.LINE_NO"}));
  EXPECT_NE(std::find(sql.begin(), sql.end(), ",B.GRADE as B_GRADE"), sql.end());
  EXPECT_NE(std::find(sql.begin(), sql.end(), ",C.GNAME as C_GNAME"), sql.end());
  // TearDown does not know this table, so it is removed here. The checks above are non-fatal, so
  // this point is reached even when one of them fails.
  setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + groups.physical));
  Free_Table_Info(groups.entry);
}

TEST_P(Grid_Table_Test, LoadsWhatAHandWrittenJoinReads) {
  put_line("17", "0002", "P2", "5");
  put_line("17", "0001", "P1", "3");
  put_line("17", "0003", "P9", "1");  // no such item: the name stays empty
  put_line("18", "0001", "P3", "7");
  O_Grid& grid = *make_grid("17");
  EXPECT_EQ(grid.Retrieve_Grid(), 0);
  Db_Result hand;
  // The company is tested in the ON part: in the WHERE part it would drop the line of the unknown
  // item P9, whose joined fields are null.
  ASSERT_TRUE(setup_->select(Sql_Statement("SELECT D.LINE_NO, D.ITEM_ID, I.ANAME, I.LNAME FROM " + lines_.physical +
                                           " D LEFT OUTER JOIN " + items_.physical +
                                           " I ON (I.COMP_ID = '001' AND D.ITEM_ID = I.ID) WHERE D.DOC_ID = '17'"
                                           " ORDER BY D.LINE_NO"),
                             hand));
  int row = 0;
  O_Column* name = grid.get_column_by_id("NAME");
  for (hand.first(); !hand.eof(); hand.next()) {
    ++row;
    EXPECT_EQ(text(grid, "LINE_NO", row), hand.value(0).text);
    EXPECT_EQ(text(grid, "ITEM_ID", row), hand.value(1).text);
    // Both names are read by language, so the check does not depend on the language the grid is
    // showing.
    EXPECT_EQ(name->Get_Cell_Value(ARABIC, row).AsText(), hand.value(2).text);
    EXPECT_EQ(name->Get_Cell_Value(LATIN, row).AsText(), hand.value(3).text);
    EXPECT_EQ(grid.Get_Row_Info(row)->Exist(), kLogicTrue);
    EXPECT_EQ(grid.Get_Row_Info(row)->Changed(), kLogicFalse);
  }
  EXPECT_EQ(row, 3);
  EXPECT_EQ(grid.Get_Row_Info(1)->Row_Key(), "S000117");
  // Append "1": an empty row for entry after the loaded ones.
  ASSERT_EQ(grid.Row_Count(), 4);
  EXPECT_EQ(grid.Empty_Row(4), kLogicTrue);

  // A veto leaves no gap: the next record takes the same row.
  int seen = 0;
  // The event refuses the second record, 0002. Row 2 then takes 0003, and with the entry row the
  // count is 3. Retrieving again also replaces the rows of the first retrieve instead of adding to
  // them.
  grid.SetOn_Retrieve_Row([&seen](int, O_Custom_Grid*, T_Logic& ok) { ok = ++seen == 2 ? kLogicFalse : kLogicTrue; });
  EXPECT_EQ(grid.Retrieve_Grid(), 0);
  EXPECT_EQ(shown(grid), (std::vector<std::string>{"0001:P1:3:", "0003:P9:1:"}));
  EXPECT_EQ(grid.Row_Count(), 3);

  // Nothing stored: only the initial empty row.
  O_Grid& none = *make_grid("NONE");
  // Finding no record is not an error: the answer is 0.
  EXPECT_EQ(none.Retrieve_Grid(), 0);
  EXPECT_EQ(none.Row_Count(), 1);
}

// ---------------------------------------------------------------------------
// Saving

TEST_P(Grid_Table_Test, SavesRemovedChangedAndNewRowsInOneTransaction) {
  for (int i = 1; i <= 5; ++i) put_line("20", "000" + std::to_string(i), "P1", std::to_string(i));
  O_Grid& grid = *make_grid("20");
  ASSERT_EQ(grid.Retrieve_Grid(), 0);
  ASSERT_EQ(grid.Row_Count(), 6);
  set(grid, "QTY", 2, "22");
  set(grid, "NOTE", 4, "four");
  grid.Force_Delete_Row(3);
  set(grid, "ITEM_ID", 5, "P3");
  set(grid, "QTY", 5, "9");
  std::vector<int> order;
  grid.SetOn_Save_Row([&order](int row, O_Custom_Grid*, T_Logic&) { order.push_back(row); });
  // The trace begins after the retrieve, so it holds only what the save sends.
  Db_Statement_Trace trace;
  int ended = -1;
  EXPECT_EQ(save(grid, &ended), 0);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(stored("20"), (std::vector<std::string>{"0001:P1:1:", "0002:P1:22:", "0003:P1:4:four", "0004:P1:5:",
                                                   "0005:P3:9:"}));
  // The removed record went first, then the rows from the first to the last
  // (the counter renumbered them all), then the new row.
  std::vector<std::string> writes;
  for (const std::string& sql : trace.statements()) {
    // DELETE, UPDATE and INSERT all have six letters, so the first six characters tell the writes
    // from everything else in the trace.
    const std::string head = Upper_Text(Trim_Text(sql)).substr(0, 6);
    if (head == "DELETE" || head == "UPDATE" || head == "INSERT") writes.push_back(head);
  }
  EXPECT_EQ(writes, (std::vector<std::string>{"DELETE", "UPDATE", "UPDATE", "UPDATE", "UPDATE", "INSERT"}));
  // The event comes for the rows still in the grid, the new one included, but not for the removed
  // record.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
  // Audit fields and the new row's S_SERIAL.
  Db_Result added;
  ASSERT_TRUE(setup_->select(Sql_Statement("SELECT S_SERIAL, LAST_USER, COMP_ID, ADD_DATE, LAST_DATE FROM " +
                                           lines_.physical + " WHERE DOC_ID = '20' AND LINE_NO = '0005'"),
                             added));
  ASSERT_FALSE(added.is_empty());
  EXPECT_FALSE(added.value(0).text.empty());
  // The grid must take over the serial it gave the new record, since the row key is what later
  // ties the row to that record.
  EXPECT_EQ(added.value(0).text, grid.Get_Row_Info(5)->Row_Key());
  // Only the first ten characters are compared, which is the date without a time of day.
  EXPECT_EQ(added.value(3).text.substr(0, 10), "2024-03-15");
  EXPECT_EQ(added.value(4).text.substr(0, 10), "2024-03-15");

  // A reload gives the same rows in counter order.
  O_Grid& again = *make_grid("20");
  ASSERT_EQ(again.Retrieve_Grid(), 0);
  EXPECT_EQ(shown(again), stored("20"));

  // Without a removal the rows are updated from the last to the first.
  order.clear();
  set(again, "QTY", 1, "11");
  again.SetOn_Save_Row([&order](int row, O_Custom_Grid*, T_Logic&) { order.push_back(row); });
  EXPECT_EQ(save(again), 0);
  // The event comes for all five filled rows although only row 1 was edited, and not for the empty
  // entry row.
  EXPECT_EQ(order, (std::vector<int>{5, 4, 3, 2, 1}));
}

// An import replaces the rows the grid had read: after the save the second
// connection sees only the imported rows, from a text file as from a
// workbook.
TEST_P(Grid_Table_Test, AnImportOverSavedRowsLeavesOnlyTheImportedRowsAfterTheSave) {
  // The recorder catches message boxes; the check after each import shows that it ran without
  // raising one.
  Message_Recorder messages;
  Modal_Driver dialogs;
  Temp_Dir dir("vdo_grid_import");
  const std::string load = dir.file("LINES.ini");
  // The load file names the column for each field in turn: first ITEM_ID, then QTY, then NOTE.
  // LINE_NO is left out because the counter fills it.
  Write_File_Bytes(load, "ITEM_ID\nQTY\nNOTE\n");
  const std::string csv = dir.file("rows.csv");
  // The quotes keep "one, two" together as one note despite the comma; the second record ends in
  // an empty note.
  Write_File_Bytes(csv, "P2,7,\"one, two\"\nP3,8,\n");
  const std::string book = dir.file("rows.xlsx");
  {
    // The workbook holds the same two records, with QTY as real numbers: 7 has to arrive in the
    // grid as the text "7", just as from the text file.
    Xlsx_Writer writer;
    std::string message;
    ASSERT_EQ(writer.Open(book, message), 0) << message;
    writer.Set_Text(1, 1, "P2", Sheet_Align::general, false);
    writer.Set_Number(1, 2, 7, Sheet_Align::general, false);
    writer.Set_Text(1, 3, "one, two", Sheet_Align::general, false);
    writer.Set_Text(2, 1, "P3", Sheet_Align::general, false);
    writer.Set_Number(2, 2, 8, Sheet_Align::general, false);
    ASSERT_EQ(writer.Close(message), 0) << message;
  }
  // Each import works on a document of its own, so both can be held to the same expected rows.
  const struct {
    const char* doc;
    std::function<int(O_Grid&)> import;
  } imports[] = {{"31", [&](O_Grid& g) { return Import_CSV_File2Grid(load, csv, &g); }},
                 {"32", [&](O_Grid& g) { return Import_Excel_File2Grid(load, book, &g); }}};
  for (const auto& im : imports) {
    for (int i = 1; i <= 3; ++i) put_line(im.doc, "000" + std::to_string(i), "P1", std::to_string(i), "old");
    O_Grid& grid = *make_grid(im.doc);
    ASSERT_EQ(grid.Retrieve_Grid(), 0);
    ASSERT_EQ(grid.Row_Count(), 4);
    ASSERT_EQ(im.import(grid), 0) << im.doc;
    EXPECT_TRUE(messages.boxes.empty()) << im.doc;
    EXPECT_EQ(save(grid), 0) << im.doc;
    // Three old lines against two imported ones: 0001 and 0002 must carry the new values, and 0003
    // must be gone.
    EXPECT_EQ(stored(im.doc), (std::vector<std::string>{"0001:P2:7:one, two", "0002:P3:8:"})) << im.doc;
  }
}

TEST_P(Grid_Table_Test, KeepsAScreenSetSerialAndSavesDataBeyondTheFifthColumn) {
  O_Grid& grid = *make_grid("21");
  set(grid, "ITEM_ID", 1, "P1");
  grid.Add_Empty_Row();
  set(grid, "NOTE", 2, "only a note");
  // Only row 1 gets a serial from the screen, and the save must keep it instead of making one. Row
  // 2 is left to the grid.
  grid.SetSaved_Row_Flds_Event([](O_Flds* flds, int row) {
    if (row == 1) flds->Add_Text_Fld("S_SERIAL", "SCREEN-KEY");
  });
  // NOTE is the sixth column, so Empty_Row calls row 2 empty, yet the save must write it because
  // it judges by every saved column.
  EXPECT_EQ(grid.Empty_Row(2), kLogicTrue);  // moving still judges by the first columns
  EXPECT_EQ(save(grid), 0);
  EXPECT_EQ(stored("21"), (std::vector<std::string>{"0001:P1::", "0002:::only a note"}));
  EXPECT_EQ(grid.Get_Row_Info(1)->Row_Key(), "SCREEN-KEY");
  Db_Result serial;
  ASSERT_TRUE(setup_->select(Sql_Statement("SELECT S_SERIAL FROM " + lines_.physical +
                                           " WHERE DOC_ID = '21' AND LINE_NO = '0001'"),
                             serial));
  EXPECT_EQ(serial.value(0).text, "SCREEN-KEY");
}

TEST_P(Grid_Table_Test, DeletesTheRecordOfABlankedSingleRow) {
  put_line("22", "0001", "P1", "3", "x");
  O_Grid& grid = *make_grid("22");
  ASSERT_EQ(grid.Retrieve_Grid(), 0);
  grid.Force_Delete_Row(2);  // the entry row: one row left
  ASSERT_EQ(grid.Row_Count(), 1);
  // LINE_NO is not blanked: the counter's value alone must not keep the record alive.
  for (const char* col : {"ITEM_ID", "QTY", "NOTE"}) set(grid, col, 1, "");
  EXPECT_EQ(save(grid), 0);
  EXPECT_TRUE(stored("22").empty());
}

TEST_P(Grid_Table_Test, HostileKeysRetrieveSaveAndDeleteTheirOwnRows) {
  // Pasted into the SQL text, these keys would end the literal early, and the third would turn the
  // condition into one that matches other documents. Bound as values they are only text, so each
  // finds its own lines.
  const std::vector<std::string> keys = {"O'Neil", "12\" pipe", Utf8_To_Cp1256("مفتاح' OR '1'='1"), "a;--b"};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    O_Grid& grid = *make_grid(key);
    set(grid, "ITEM_ID", 1, "P1");
    grid.Add_Empty_Row();
    set(grid, "ITEM_ID", 2, "P2");
    ASSERT_EQ(save(grid), 0);
    O_Grid& loaded = *make_grid(key);
    ASSERT_EQ(loaded.Retrieve_Grid(), 0);
    // The lines of the earlier keys are already in the table, so exactly two rows shows that the
    // key selected nothing else.
    EXPECT_EQ(shown(loaded), (std::vector<std::string>{"0001:P1::", "0002:P2::"}));
  }
  // Deleting by the key and by the row keys touches no other document.
  O_Grid& first = *make_grid(keys[0]);
  ASSERT_EQ(first.Retrieve_Grid(), 0);
  EXPECT_EQ(Start_Session_Trans(id_), 0);
  // This deletes by the document key; the other grid below deletes by the serials of its rows,
  // which it has only after a retrieve.
  EXPECT_EQ(first.Delete_Grid(), 0);
  EXPECT_EQ(End_Session_Trans(id_), 0);
  O_Grid& second = *make_grid(keys[1]);
  ASSERT_EQ(second.Retrieve_Grid(), 0);
  EXPECT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(second.Delete_Grid_By_Row_Key(), 0);
  EXPECT_EQ(End_Session_Trans(id_), 0);
  EXPECT_TRUE(stored(keys[0]).empty());
  EXPECT_TRUE(stored(keys[1]).empty());
  // The two documents that were not deleted still have both their lines.
  EXPECT_EQ(stored(keys[2]).size(), 2u);
  EXPECT_EQ(stored(keys[3]).size(), 2u);
}

TEST_P(Grid_Table_Test, AFailedUpdateStopsTheSaveAndRollsItBack) {
  for (int i = 1; i <= 5; ++i) put_line("23", "000" + std::to_string(i), "P1", std::to_string(i));
  O_Grid& grid = *make_grid("23");
  ASSERT_EQ(grid.Retrieve_Grid(), 0);
  // Changing all five rows gives the save five updates to make, so the third one can fail with
  // work before and after it.
  for (int row = 1; row <= 5; ++row) set(grid, "QTY", row, "7");
  const std::vector<std::string> before = stored("23");
  std::vector<int> order;
  grid.SetOn_Save_Row([&order](int row, O_Custom_Grid*, T_Logic&) { order.push_back(row); });
  EXPECT_EQ(Start_Session_Trans(id_), 0);
  int rc = 0;
  {
    // Rows 5 and 4 are updated, row 3's update fails on the engine.
    Db_Fault_Plan plan(Db_Fault_Point::step, 3);
    rc = grid.Save_Grid();
    // Shows that the planned fault really struck; otherwise a failure for another reason could
    // pass. The plan ends with this block, before the transaction is ended and the table read.
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_NE(rc, 0);
  EXPECT_NE(Get_Session_Error_No(id_), 0);
  // Rows 2 and 1 are never reached once row 3 has failed.
  EXPECT_EQ(order, (std::vector<int>{5, 4, 3}));
  // The session remembers the error, so ending the transaction also reports failure and undoes the
  // updates of rows 5 and 4.
  EXPECT_NE(End_Session_Trans(id_), 0);
  EXPECT_EQ(stored("23"), before);
}

// ---------------------------------------------------------------------------
// Checks against the disk and the show-only grid

TEST_P(Grid_Table_Test, ARecordChangedOnDiskIsFound) {
  put_line("24", "0001", "P1", "3");
  put_line("24", "0002", "P2", "4");
  O_Grid& grid = *make_grid("24");
  ASSERT_EQ(grid.Retrieve_Grid(), 0);
  EXPECT_EQ(grid.Data_Table_Changed(), 0);
  run("UPDATE " + lines_.physical + " SET QTY = '8' WHERE S_SERIAL = 'S000224'");
  EXPECT_EQ(grid.Row_Data_Changed(1), 0);
  EXPECT_EQ(grid.Row_Data_Changed(2), -1176);
  // One changed record is enough for the whole table to answer -1176, the same code as for its
  // row.
  EXPECT_EQ(grid.Data_Table_Changed(), -1176);
}

TEST_P(Grid_Table_Test, AShowOnlyGridReadsEverythingAndSavesNothing) {
  put_line("25", "0001", "P1", "3");
  put_line("26", "0001", "P2", "4");
  O_Grid& grid = *make_grid("25");
  grid.Setfor_show(kLogicTrue);
  // The show-only grid selects by this filter and not by the document key, so lines of document 25
  // and 26 both appear.
  grid.SetRetrieve_Filter("A.QTY <> '9'");
  grid.Init_Data();
  EXPECT_EQ(shown(grid).size(), 2u);  // both documents
  EXPECT_EQ(grid.Retrieve_Grid(), 0);
  EXPECT_EQ(shown(grid).size(), 2u);
  set(grid, "QTY", 1, "9");
  Db_Statement_Trace trace;
  // Saving and deleting both answer 0 as if done, but neither may touch the table: QTY stays 3
  // although the grid now shows 9.
  EXPECT_EQ(save(grid), 0);
  EXPECT_EQ(grid.Delete_Grid(), 0);
  for (const std::string& sql : trace.statements())
    EXPECT_EQ(Upper_Text(sql).find("UPDATE"), std::string::npos) << sql;
  EXPECT_EQ(stored("25"), (std::vector<std::string>{"0001:P1:3:"}));
}

TEST_P(Grid_Table_Test, FindsTheFirstOtherRowWithTheSameValues) {
  O_Grid& grid = *make_grid("27");
  const char* rows[][2] = {{"P1", "box"}, {"p2", "Box"}, {"P2", "BOX"}, {"P3", "box"}};
  for (int i = 0; i < 4; ++i) {
    // The new grid already has its first empty row, so rows are added only from the second record
    // on.
    if (i > 0) grid.Add_Empty_Row();
    set(grid, "ITEM_ID", i + 1, rows[i][0]);
    set(grid, "UNIT", i + 1, rows[i][1]);
  }
  // Upper and lower case do not matter, so row 3 (P2, BOX) matches row 2 (p2, Box). All the listed
  // columns have to match: row 4 shares "box" with the others, but no other row has P3, so it gets
  // -1.
  EXPECT_EQ(grid.Columns_Values_Index("ITEM_ID;UNIT", 3), 2);
  EXPECT_EQ(grid.Columns_Values_Index("ITEM_ID;UNIT", 4), -1);
}

// ---------------------------------------------------------------------------
// Pictures

TEST_P(Grid_Table_Test, LoadedGridGrabbedInBothLanguages) {
  put_line("28", "0001", "P1", "3");
  put_line("28", "0002", "P2", "5");
  put_line("28", "0003", "P3", "1");
  O_Grid& grid = *make_grid("28");
  grid.setGeometry(10, 10, 520, 150);
  for (const char* id : {"LINE_NO", "ITEM_ID", "NAME", "QTY", "UNIT", "NOTE"})
    grid.get_column_by_id(id)->SetCol_Width(std::string(id) == "NAME" ? 120 : 70);
  ASSERT_EQ(grid.Retrieve_Grid(), 0);
  screen_.resize(560, 200);
  QDir().mkpath(VDO_GRIDS_GRAB_DIR);
  screen_.show();
  // The grab needs a window that is really on screen, so the test waits for that and stops if it
  // does not happen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen_));
  for (T_Language language : {LATIN, ARABIC}) {
    grid.SetLanguage(language);
    // The columns are laid out again after the language change, because their left edges depend on
    // the reading direction.
    grid.Layout_Columns();
    // Row 2 holds item P2. Its name must change with the language without another retrieve, as
    // both names were loaded.
    EXPECT_EQ(grid.get_column_by_id("NAME")->Get_AsText(2), language == LATIN ? "Book" : Utf8_To_Cp1256("دفتر"));
    const QImage picture = screen_.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    if (GetParam() == test_engines::Engine::sqlite) {  // one pair of pictures is enough
      EXPECT_TRUE(picture.save(QString(VDO_GRIDS_GRAB_DIR) +
                               (language == LATIN ? "/grid_table_en.png" : "/grid_table_ar.png")));
    }
  }
}

}  // namespace
}  // namespace vdo
