// The table band over a query on both engines: its page and report totals
// against the database's own sums, read back from a PDF of the run; rows
// holding codes the user may not see dropped; texts of the rows printed
// byte for byte.
#include "reports/engine/report_table_fixture.h"

namespace vdo {
namespace {

// Each page total is checked against the database's sum of that page's rows, the page totals added
// up against the sum of the whole table, and the totals' texts against those found in the PDF.
TEST_P(Report_Table_Test, Page_And_Report_Totals_Are_The_Database_Sums_And_Read_Back_From_A_PDF) {
  for (int i = 1; i <= 45; ++i) {
    // i = 1 gives 7919 - 20000 = -12081, written "-120.81"; i = 3 gives 3757, written "37.57".
    const int cents = (i * 7919) % 100000 - 20000;  // some negative
    const int whole = std::abs(cents);
    // The sign is written apart, since whole / 100 is 0 for an amount under 1.00 and would carry
    // none. Adding 100 and cutting the first digit keeps two decimals: i = 11 leaves 9 cents, 109
    // becomes "09" and the text is "671.09".
    const std::string amount = std::string(cents < 0 ? "-" : "") + std::to_string(whole / 100) + "." +
                               std::to_string(100 + whole % 100).substr(1);
    const std::string qty = std::to_string(i) + "." + std::to_string(1000 + (i * 37) % 1000).substr(1);
    insert(i, "K" + std::to_string(i), "line " + std::to_string(i), "", amount, qty);
  }
  std::unique_ptr<Run> run = make_run(4);
  run->report.FireReport(pdScreen);
  ASSERT_TRUE(run->report.Notes().empty()) << run->report.Notes().front().text;
  const int pages = run->report.PageCount();
  ASSERT_GE(pages, 3) << "a page of 4 inches holds some 20 rows";
  Decimal amount_pages, qty_pages;
  int rows = 0;
  std::vector<std::string> page_totals;
  for (int p = 0; p < pages; ++p) {
    SCOPED_TRACE(p);
    const std::vector<O_Element*> numbers = column_cells(run->report, p, run->no.get(), epColumnData);
    // Ends the test before front() and back() are called on an empty list.
    ASSERT_FALSE(numbers.empty());
    rows += static_cast<int>(numbers.size());
    // The first and last numbers on the page give the range summed by the database below, so the
    // rows must print in the order of their numbers.
    const int from = static_cast<int>(numbers.front()->Arabic_Value().AsNum());
    const int to = static_cast<int>(numbers.back()->Arabic_Value().AsNum());
    EXPECT_EQ(to - from + 1, static_cast<int>(numbers.size())) << "the page's rows run on";
    const std::vector<O_Element*> amounts = column_cells(run->report, p, run->amount.get(), epColumnFooter);
    const std::vector<O_Element*> qtys = column_cells(run->report, p, run->qty.get(), epColumnFooter);
    const bool last = p + 1 == pages;
    // The last page has two footers, the page total at index 0 and the report total at index 1;
    // the other pages have the page total alone.
    ASSERT_EQ(amounts.size(), last ? 2u : 1u);
    ASSERT_EQ(qtys.size(), last ? 2u : 1u);
    EXPECT_EQ(dec_of(amounts[0]->Arabic_Value().AsNum()), sql_sum("AMOUNT", from, to));
    EXPECT_EQ(dec_of(qtys[0]->Arabic_Value().AsNum()), sql_sum("QTY", from, to));
    Dec_Add(amount_pages, dec_of(amounts[0]->Arabic_Value().AsNum()), amount_pages);
    Dec_Add(qty_pages, dec_of(qtys[0]->Arabic_Value().AsNum()), qty_pages);
    page_totals.push_back(amounts[0]->Get_Value_Text());
    if (last) {
      EXPECT_EQ(dec_of(amounts[1]->Arabic_Value().AsNum()), sql_sum("AMOUNT"));
      EXPECT_EQ(dec_of(qtys[1]->Arabic_Value().AsNum()), sql_sum("QTY"));
      // Both totals of the last page share one entry, parted by a bar, so page_totals keeps one
      // entry per page and can be indexed by page below.
      page_totals.back() += "|" + amounts[1]->Get_Value_Text();
    }
  }
  // A row lost or printed twice at a page break would change this count.
  EXPECT_EQ(rows, 45);
  EXPECT_EQ(amount_pages, sql_sum("AMOUNT"));
  EXPECT_EQ(qty_pages, sql_sum("QTY"));

  // The run as a PDF: one page per page, each with its totals as text.
  Temp_Dir dir;
  ASSERT_TRUE(dir.ok());
  const std::string file = dir.file("table.pdf");
  ASSERT_EQ(write_report_pdf(run->report, file), 0);
  // When the variable is set, a copy outlives the temporary folder. The engine is part of its
  // name, so the two runs do not overwrite each other.
  if (const char* folder = std::getenv("VDO_REPORT_GRAB_DIR"))
    write_report_pdf(run->report, std::string(folder) + "/table_" + (mariadb() ? "mariadb" : "sqlite") + ".pdf");
  expect_valid(file);
  EXPECT_EQ(pdfinfo_value(file, "Pages"), std::to_string(pages));
  for (int p = 0; p < pages; ++p) {
    SCOPED_TRACE(p);
    // pdftotext counts pages from 1, hence p + 1; the same number for first and last page limits
    // the text to that page.
    const std::string text = vdo::run("pdftotext -f " + std::to_string(p + 1) + " -l " + std::to_string(p + 1) + " '" +
                                 file + "' -");
    std::string wanted = page_totals[static_cast<std::size_t>(p)];
    // Checks and cuts off the text before each bar; what is left, or the whole entry where there
    // is no bar, is checked after the loop.
    for (std::size_t bar; (bar = wanted.find('|')) != std::string::npos;) {
      EXPECT_NE(text.find(wanted.substr(0, bar)), std::string::npos) << text;
      wanted = wanted.substr(bar + 1);
    }
    EXPECT_NE(text.find(wanted), std::string::npos) << text;
  }
}

TEST_P(Report_Table_Test, Rows_With_Codes_The_User_May_Not_See_Are_Dropped) {
  O_Dict* secured = Add_Comp_Dict(kTbl_Session, kTbl_Comp, Make_Dict(table_dict_spec("TSEC_D")));
  secured->User_Secured_Access_Type = 0;
  secured->User_Secured_Codes() = {"C2"};
  Main_Data().User_Dict_Security.push_back("TSEC_D");
  O_Dict* site = Add_Comp_Dict(kTbl_Session, kTbl_Comp, Make_Dict(table_dict_spec("TSITE_D")));
  site->Use_System_Prefix = kLogicTrue;
  site->System_Prefix = "S1";
  struct Case {
    const char* name;
    const char* dict;
    std::vector<std::string> codes;
    T_Logic disable;
    std::vector<std::string> printed;
  };
  // Each dictionary runs twice over the same codes with only the column's flag changed, so a
  // missing row can be put down to the check that the flag turns off.
  const Case cases[] = {
      {"secured code", "TSEC_D", {"C1", "C2", "C3"}, kLogicFalse, {"C1", "C3"}},
      {"secured code, column exempt", "TSEC_D", {"C1", "C2", "C3"}, kLogicTrue, {"C1", "C2", "C3"}},
      {"other site", "TSITE_D", {"S1-01", "X9-02", "S1-03"}, kLogicFalse, {"S1-01", "S1-03"}},
      {"other site, column exempt", "TSITE_D", {"S1-01", "X9-02", "S1-03"}, kLogicTrue, {"S1-01", "X9-02", "S1-03"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows of the case before would otherwise be printed and added to the total.
    run_setup("DELETE FROM " + table_);
    // Row n gets the amount 10 * n, which lets the expected total be worked out from the printed
    // numbers alone.
    for (std::size_t i = 0; i < c.codes.size(); ++i)
      insert(static_cast<int>(i) + 1, c.codes[i], "n", "", std::to_string(10 * (i + 1)), "1");
    std::unique_ptr<Run> run = make_run(11, c.dict);
    run->code->disable_prefix = c.disable;
    std::vector<int> numbers;
    // Records the table's own row count, which differs from the number column: with C2 dropped,
    // Row_No runs 1, 2 while the cells show the inserted 1 and 3.
    run->table->After_Print_Row = [&] { numbers.push_back(run->table->Row_No); };
    run->report.FireReport(pdScreen);
    EXPECT_EQ(cell_texts(column_cells(run->report, 0, run->code.get(), epColumnData)), c.printed);
    // Numbers stay consecutive: a dropped row takes none.
    const std::vector<O_Element*> nos = column_cells(run->report, 0, run->no.get(), epColumnData);
    ASSERT_EQ(nos.size(), c.printed.size());
    std::vector<int> kept;
    for (int n = 1; n <= static_cast<int>(c.printed.size()); ++n) kept.push_back(n);
    // Repeats in a row are folded, so the event may come more than once for a row: 1, 1, 2 counts
    // as 1, 2.
    std::vector<int> distinct;
    for (int n : numbers)
      if (distinct.empty() || distinct.back() != n) distinct.push_back(n);
    EXPECT_EQ(distinct, kept);
    // The report total leaves the dropped rows out.
    long double expected = 0;
    // With C1 and C3 printed the cells hold 1 and 3, which gives 10 + 30 = 40.
    for (const O_Element* no : nos) expected += 10 * no->Arabic_Value().AsNum();
    const std::vector<O_Element*> totals = column_cells(run->report, 0, run->amount.get(), epColumnFooter);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0]->Arabic_Value().AsNum(), expected);
  }

  // The site-prefix check of the rows: a row whose branch is of another
  // site is dropped, each row logged; switched off by the table.
  Register_Loaded_Module_Id("RT");
  std::shared_ptr<O_Dict> branch = Make_Dict(table_dict_spec("TBRANCH_D", "BRANCH"));
  branch->Module_Id = "RT";
  branch->Use_System_Prefix = kLogicTrue;
  branch->System_Prefix = "B1";
  Add_Comp_Dict(kTbl_Session, kTbl_Comp, branch);
  ASSERT_TRUE(Get_Module_Dict_List().Add(branch));
  // A failed ASSERT returns from the test at once; the destructor still takes the dictionary out
  // of the module list.
  struct Forget {
    O_Dict* dict;
    ~Forget() { Get_Module_Dict_List().Delete_Dict(dict); }
  } forget{branch.get()};
  run_setup("DELETE FROM " + table_);
  insert(1, "K1", "n", "B1-01", "1", "1");
  insert(2, "K2", "n", "B7-02", "2", "1");
  insert(3, "K3", "n", "B1-03", "3", "1");
  for (const T_Logic disable : {kLogicFalse, kLogicTrue}) {
    SCOPED_TRACE(int(disable));
    // The user's prefix S9 differs from the dictionary's B1. Rows are kept by B1, while the log
    // entries name S9.
    Site_User user(kLogicTrue, "S9");
    Err_Log_Recorder log;
    std::unique_ptr<Run> run = make_run(11);
    run->table->disable_prefix = disable;
    run->report.FireReport(pdScreen);
    const std::vector<std::string> expected =
        disable == kLogicTrue ? std::vector<std::string>{"K1", "K2", "K3"} : std::vector<std::string>{"K1", "K3"};
    EXPECT_EQ(cell_texts(column_cells(run->report, 0, run->code.get(), epColumnData)), expected);
    int logged = 0;
    for (const std::string& entry : log.entries) logged += entry.find("has site prefix S9") != std::string::npos;
    // All three rows are logged, the two printed ones included; with the check off there is no
    // entry.
    EXPECT_EQ(logged, disable == kLogicTrue ? 0 : 3);
  }
}

TEST_P(Report_Table_Test, Hostile_Texts_Print_Byte_For_Byte) {
  // Quotes, a percent sign, semicolons and the SQL comment mark would change or cut a text used as
  // a format or as part of a statement. The Arabic text is converted because cells are compared in
  // Windows-1256.
  const std::vector<std::string> names = {"O'Brien \"Q\"", "100% off", "a;b -- c", "x'; DROP TABLE y; --",
                                          Utf8_To_Cp1256("توزيع المنتجات")};
  for (std::size_t i = 0; i < names.size(); ++i) insert(static_cast<int>(i) + 1, "K", names[i], "", "1", "1");
  std::unique_ptr<Run> run = make_run(11);
  run->report.FireReport(pdScreen);
  EXPECT_TRUE(run->report.Notes().empty());
  EXPECT_EQ(cell_texts(column_cells(run->report, 0, run->name.get(), epColumnData)), names);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + table_), 5);
}

TEST_P(Report_Table_Test, A_Column_Reads_Its_Text_From_The_Master_Columns_Record) {
  O_Table_Info* entry = Create_Table_Info(prefix_ + "CUST");
  // Declared before the run and so destroyed after it, because the run's code column is given this
  // entry.
  struct Free {
    O_Table_Info* entry;
    ~Free() { Free_Table_Info(entry); }
  } free_entry{entry};
  entry->SetModule_Id("DS");
  entry->SetTable_Id(prefix_ + "CUST");
  entry->SetDB_Type(DATA_DB_TYPE);
  // Names CODE as the key field of the master table, the one the code column's value is matched
  // with.
  entry->Master_Keys_Event = [](O_Flds& keys) { keys.Add_Text_Fld("CODE", ""); };
  const std::string physical = Build_Absolute_Table_Name(kTbl_Session, entry);
  drop_later(physical);
  run_setup("CREATE TABLE " + physical + " (CODE VARCHAR(20), A_NAME VARCHAR(60), L_NAME VARCHAR(60))");
  // Codes that would break a statement they were written into.
  const std::vector<std::string> codes = {"O'K", "x' OR '1'='1", "a;--"};
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Bound values keep the quotes in the codes out of the statement's text, so the records hold
    // exactly these codes.
    Sql_Statement put("INSERT INTO " + physical + " (CODE, A_NAME, L_NAME) VALUES (:C, :A, :L)");
    put.bind_text("C", codes[i]);
    put.bind_text("A", Utf8_To_Cp1256("عميل ") + std::to_string(i));
    put.bind_text("L", "customer " + std::to_string(i));
    ASSERT_TRUE(setup_->execute(put)) << setup_->last_error().message;
  }
  // The table was created through setup_, so a db_ that is already connected has to read its list
  // of tables again.
  if (db_->Connected()) db_->force_Read_Db_Tables();
  for (std::size_t i = 0; i < codes.size(); ++i) insert(static_cast<int>(i) + 1, codes[i], "", "", "1", "1");
  insert(9, "NO SUCH", "plain", "", "1", "1");
  std::unique_ptr<Run> run = make_run(11);
  run->code->Master_table_Info = entry;
  // Points the name column at the column "code", whose master table supplies the record; the two
  // field names below pick the Arabic and the Latin text from it.
  run->name->Master_Column_Id = "code";
  run->name->Fld_Name_Arab = "A_NAME";
  run->name->Fld_Name_Latin = "L_NAME";
  run->report.FireReport(pdScreen);
  EXPECT_TRUE(run->report.Notes().empty()) << run->report.Notes().front().text;
  const std::vector<O_Element*> names = column_cells(run->report, 0, run->name.get(), epColumnData);
  ASSERT_EQ(names.size(), 4u);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(names[i]->Arabic_Value().AsText(), Utf8_To_Cp1256("عميل ") + std::to_string(i)) << codes[i];
    EXPECT_EQ(names[i]->Latin_Value().AsText(), "customer " + std::to_string(i)) << codes[i];
  }
  // The row's own name "plain" is not used in place of the missing record.
  EXPECT_EQ(names[3]->Arabic_Value().AsText(), "") << "no record: the query has no such field";
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical), 3);
}

// Runs each test above once per engine, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, Report_Table_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
