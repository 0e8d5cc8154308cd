// The grouped table over a sorted query on both engines: the order of
// group headers, rows and footers read back from the pages, and every
// group footer and the report footer against the database's GROUP BY sums.
#include "reports/engine/report_table_fixture.h"
#include "reports/engine/model/rep_definitions.h"
#include "reports/engine/model/rep_group.h"
#include "reports/engine/model/rep_make.h"

namespace vdo {
namespace {

// Prints sorted rows through a table with an outer and an inner group and compares what lands on
// the pages with GROUP BY results from the same database. A test fills the rows, gets a report
// with both groups from make_grouped, adjusts it and fires it; printed and column_cells then pick
// elements by owner and part, and sql_groups supplies the expected keys, sums and counts. The
// comparison relies on the query and sql_groups sorting by the same keys. Further tests cover page
// breaks, refused rows, cancelling, missing fields, loading groups from a definition, and lines
// under named columns.
class Report_Groups_Test : public Report_Table_Test {
 protected:
  // 300 rows in three branches (outer) of seven codes (inner), some
  // amounts negative.
  void fill_rows() {
    // BEGIN here and COMMIT after the loop hold the 300 inserts in one transaction, sparing a
    // commit for every row.
    run_setup("BEGIN");
    for (int i = 1; i <= 300; ++i) {
      // Gives cents from -20000 to 79999. Row 1 gives 7919 - 20000 = -12081, stored as -120.81,
      // and row 3 gives 3757, stored as 37.57.
      const int cents = (i * 7919) % 100000 - 20000;
      const int whole = std::abs(cents);
      // The sign is written apart from the digits because -50 cents divided by 100 is 0 and would
      // lose it. Adding 100 and cutting the first digit keeps two places: 5 becomes 105 and then
      // "05".
      const std::string amount = std::string(cents < 0 ? "-" : "") + std::to_string(whole / 100) + "." +
                                 std::to_string(100 + whole % 100).substr(1);
      // Same padding with three places: row 1 gives 1 and 1037, so 1.037.
      const std::string qty = std::to_string(i % 17) + "." + std::to_string(1000 + (i * 37) % 1000).substr(1);
      // Row 1 gets code K7 and branch B2. As 3 and 7 share no factor, 21 rows in a row meet every
      // pair of branch and code once, so 300 rows fill all 21 inner groups with 14 or 15 rows and
      // each branch with 100.
      insert(i, "K" + std::to_string(1 + (i * 13) % 7), "line " + std::to_string(i), "B" + std::to_string(1 + i % 3),
             amount, qty);
    }
    run_setup("COMMIT");
  }

  // run stands first so that it is destroyed last: both groups were made with a pointer to its
  // table.
  struct Grouped {
    std::unique_ptr<Run> run;
    std::unique_ptr<O_Rep_Group> outer, inner;
  };
  // A run of the rows by branch and code, a footer for each group.
  Grouped make_grouped(double inches) {
    Grouped g;
    g.run = make_run(inches);
    // Replaces the order by NO that make_run set. A group breaks when its field changes, so the
    // rows of one branch and code must come together or the group would print several times.
    g.run->query.SetSQL({"SELECT NO, CODE, NAME, BRANCH, AMOUNT, QTY FROM " + table_ + " ORDER BY BRANCH, CODE, NO"});
    // Footers hang on this table switch as well as on each group's own Footer_Draw; turning this
    // one off is enough to stop them.
    g.run->table->Group_Footer_Draw = kLogicTrue;
    auto group = [&](const char* id, const char* field) {
      auto grp = std::make_unique<O_Rep_Group>(g.run->table.get());
      grp->SetId(id);
      grp->SetName(id);
      // The same field decides where the group breaks and which value its header shows, until a
      // test sets them apart.
      grp->Setskip_fld_names(field);
      grp->SetFld_Name(field);
      grp->Footer_Draw = kLogicTrue;
      grp->Caption.Assign(id, id);
      return grp;
    };
    // The outer group is made first; the expected nesting of headers and footers depends on this
    // order.
    g.outer = group("G_BRANCH", "BRANCH");
    g.inner = group("G_CODE", "CODE");
    return g;
  }

  // The visible elements of a run of an item's part, in print order.
  static std::vector<const O_Element*> printed(const O_CustomReport& report, const O_Rep_Control* item,
                                               T_Element_Parent part, bool lines = false) {
    std::vector<const O_Element*> found;
    for (int p = 0; p < report.PageCount(); ++p) {
      const O_Rep_Page* page = report.Pages().Get_Item(p);
      for (int i = 0; i < page->Element_Count(); ++i) {
        const O_Element* e = page->Get_Element(i);
        // With lines set only line elements of the item are kept and part is ignored. Otherwise
        // lines are dropped, and an element needs the right part and a text, which leaves out
        // empty filler cells.
        if (e->Parent_Item() != item || (e->Element_Type() == etLine) != lines) continue;
        if (lines || (e->Element_Parent() == part && !e->Get_Value_Text().empty())) found.push_back(e);
      }
    }
    return found;
  }
  static std::vector<std::string> latin_texts(const std::vector<const O_Element*>& elements) {
    std::vector<std::string> texts;
    for (const O_Element* e : elements) texts.push_back(e->Latin_Value().AsText());
    return texts;
  }
  static std::vector<Decimal> amounts(const std::vector<const O_Element*>& elements) {
    std::vector<Decimal> sums;
    // The numeric value is read, not the formatted text, so separators and language have no effect
    // on the comparison.
    for (const O_Element* e : elements) sums.push_back(dec_of(e->Arabic_Value().AsNum()));
    return sums;
  }

  // The database's (key, sum of column, count) per group, in order.
  struct Sum_Row {
    // The key values joined by a bar, such as "B1|K3"; with a single key there is no bar.
    std::string key;
    Decimal sum;
    int count;
  };
  std::vector<Sum_Row> sql_groups(const std::string& keys, const std::string& column) {
    // The key list is used for selecting, grouping and sorting, so the result comes in the order
    // in which the report prints its groups.
    Db_Result result = select("SELECT " + keys + ", SUM(" + column + "), COUNT(*) FROM " + table_ + " GROUP BY " +
                              keys + " ORDER BY " + keys);
    std::vector<Sum_Row> rows;
    // The last two columns are the sum and the count. For the keys BRANCH and CODE there are four
    // columns, so columns 0 and 1 make the key, 2 is the sum and 3 the count.
    const int n = static_cast<int>(result.columns().size());
    for (result.first(); !result.eof(); result.next()) {
      std::string key;
      for (int c = 0; c < n - 2; ++c) key += (c ? "|" : "") + result.value(c).text;
      rows.push_back({key, dec_of_text(result.value(n - 2).text), std::atoi(result.value(n - 1).text.c_str())});
    }
    return rows;
  }
};

// Turns the pages into a list of tokens, H0 and H1 for headers, D for a stretch of rows and F for
// a footer, and compares it with a list built from the database groups. Order, sums and header
// texts are checked apart, so a failure tells which of them went wrong.
TEST_P(Report_Groups_Test, Footers_Print_Inner_Then_Outer_And_Their_Totals_Are_The_Database_Group_Sums) {
  fill_rows();
  Grouped g = make_grouped(11);
  g.inner->SetDraw_Grp_Row_Count(kLogicTrue);
  g.run->report.FireReport(pdScreen);
  ASSERT_TRUE(g.run->report.Notes().empty()) << g.run->report.Notes().front().text;
  // At least one page break is needed, or the walk would not show that a group carries on over it.
  ASSERT_GE(g.run->report.PageCount(), 2);

  // Walk the pages in print order.
  std::vector<std::string> tokens;
  std::vector<const O_Element*> headers[2];
  std::vector<Decimal> amount_footers, qty_footers;
  std::vector<Decimal> report_footers;
  int data_rows = 0;
  for (int p = 0; p < g.run->report.PageCount(); ++p) {
    const O_Rep_Page* page = g.run->report.Pages().Get_Item(p);
    for (int i = 0; i < page->Element_Count(); ++i) {
      const O_Element* e = page->Get_Element(i);
      if (e->Element_Type() == etLine) continue;
      if (e->Element_Parent() == epGroupHeader) {
        // An element owned by neither group gives -1 and ends the test on the next line, before it
        // could be used as an index into headers.
        const int level = e->Parent_Item() == g.outer.get() ? 0 : e->Parent_Item() == g.inner.get() ? 1 : -1;
        ASSERT_GE(level, 0);
        headers[level].push_back(e);
        tokens.push_back("H" + std::to_string(level));
      } else if (e->Parent_Item() == g.run->amount.get() && e->Element_Parent() == epGroupFooter) {
        amount_footers.push_back(dec_of(e->Arabic_Value().AsNum()));
        // Only the AMOUNT cell adds a token. The QTY cell of the same footer just records its sum,
        // so one footer counts once.
        tokens.push_back("F");
      } else if (e->Parent_Item() == g.run->qty.get() && e->Element_Parent() == epGroupFooter) {
        qty_footers.push_back(dec_of(e->Arabic_Value().AsNum()));
      } else if (e->Parent_Item() == g.run->no.get() && e->Element_Parent() == epColumnData) {
        ++data_rows;
        // Neighbouring rows fold into one D, also across a page break, because column titles add
        // no token. data_rows keeps the real number.
        if (tokens.empty() || tokens.back() != "D") tokens.push_back("D");
      }
    }
  }
  EXPECT_EQ(data_rows, 300);

  const std::vector<Sum_Row> inner_amount = sql_groups("BRANCH, CODE", "AMOUNT");
  const std::vector<Sum_Row> outer_amount = sql_groups("BRANCH", "AMOUNT");
  const std::vector<Sum_Row> inner_qty = sql_groups("BRANCH, CODE", "QTY");
  const std::vector<Sum_Row> outer_qty = sql_groups("BRANCH", "QTY");
  ASSERT_EQ(outer_amount.size(), 3u);
  ASSERT_EQ(inner_amount.size(), 21u);

  // Expected order and footers: per branch its header, per code its header,
  // rows and footer, then the branch's footer.
  std::vector<std::string> want_tokens;
  std::vector<Decimal> want_amounts, want_qtys;
  std::vector<std::string> want_outer_heads, want_inner_heads;
  // k is not reset per branch: the inner groups are sorted by branch first, so each branch goes on
  // where the one before it stopped.
  std::size_t k = 0;
  for (std::size_t b = 0; b < outer_amount.size(); ++b) {
    want_tokens.push_back("H0");
    want_outer_heads.push_back(" - " + outer_amount[b].key);
    // rfind from position 0 tests for a prefix. The bar belongs to it, so that B1 would not also
    // match a key beginning with B10.
    for (; k < inner_amount.size() && inner_amount[k].key.rfind(outer_amount[b].key + "|", 0) == 0; ++k) {
      // With seven codes a branch gives H0, seven times H1, D, F, and a last F: 23 tokens, 69 for
      // the three branches.
      for (const char* t : {"H1", "D", "F"}) want_tokens.push_back(t);
      want_amounts.push_back(inner_amount[k].sum);
      want_qtys.push_back(inner_qty[k].sum);
      // Cuts the code out of the key and adds the row count: "B1|K3" with 14 rows becomes " - K3
      // (14 Line(s))".
      want_inner_heads.push_back(" - " + inner_amount[k].key.substr(inner_amount[k].key.find('|') + 1) + " (" +
                                 std::to_string(inner_amount[k].count) + " Line(s))");
    }
    want_tokens.push_back("F");
    want_amounts.push_back(outer_amount[b].sum);
    want_qtys.push_back(outer_qty[b].sum);
  }
  EXPECT_EQ(tokens, want_tokens);
  EXPECT_EQ(amount_footers, want_amounts);
  EXPECT_EQ(qty_footers, want_qtys);
  std::vector<std::string> outer_heads, inner_heads;
  for (const O_Element* e : headers[0]) outer_heads.push_back(e->Latin_Value().AsText());
  for (const O_Element* e : headers[1]) inner_heads.push_back(e->Latin_Value().AsText());
  EXPECT_EQ(outer_heads, want_outer_heads);
  EXPECT_EQ(inner_heads, want_inner_heads);
  // The earlier EXPECT lines let the test go on after a mismatch, so this guards the access to the
  // first header below.
  ASSERT_FALSE(headers[1].empty());
  EXPECT_EQ(headers[1][0]->Arabic_Value().AsText(),
            " - " + inner_amount[0].key.substr(inner_amount[0].key.find('|') + 1) + " (" +
                std::to_string(inner_amount[0].count) + Utf8_To_Cp1256(" صف)"));

  // Pictures of a page in each language, to look at.
  if (const char* folder = std::getenv("VDO_REPORT_GRAB_DIR"))
    for (const T_Language language : {ARABIC, LATIN}) {
      // Each language gets a report of its own, which leaves the one under test untouched for the
      // checks that follow.
      Grouped shot = make_grouped(11);
      shot.inner->SetDraw_Grp_Row_Count(kLogicTrue);
      shot.outer->Caption.Assign(Utf8_To_Cp1256("الفرع"), "Branch");
      shot.inner->Caption.Assign(Utf8_To_Cp1256("الصنف"), "Item");
      shot.run->report.SetLanguage(language);
      shot.run->report.SetCreate_Language(language);
      shot.run->report.FireReport(pdScreen);
      paint_report_page(shot.run->report, 0)
          .save(QString::fromStdString(std::string(folder) + (language == ARABIC ? "/groups_ar.png" : "/groups_en.png")));
    }

  // The report footer: the whole sum, after every group footer.
  const int last = g.run->report.PageCount() - 1;
  // Only the last page is read, and of its footer cells the last one: that is where the sum of the
  // whole table is expected.
  const std::vector<O_Element*> totals = column_cells(g.run->report, last, g.run->amount.get(), epColumnFooter);
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(dec_of(totals.back()->Arabic_Value().AsNum()), sql_sum("AMOUNT"));
}

// Tops of the visible elements of an item's part on a page, top first.
// Empty cells (a page's filling) are left out.
std::vector<int> tops_of(const O_CustomReport& report, int page, const O_Rep_Control* item, T_Element_Parent part) {
  std::vector<int> tops;
  for (const O_Element* e : column_cells(report, page, item, part))
    if (!e->Get_Value_Text().empty()) tops.push_back(e->ARect().Top);
  return tops;
}

// Runs the same 300 rows under five page settings. Each page must have one line of titles above
// its rows and no row beyond the data bottom; the checks on continued, filled and per-branch pages
// apply only to the cases that switch them on.
TEST_P(Report_Groups_Test, Page_Breaks_Repeat_The_Titles_And_Follow_The_Groups_Page_Choices) {
  fill_rows();
  struct Case {
    const char* name;
    T_Logic group_new_page, continues, fill_page;
    int header_height;
  };
  const Case cases[] = {
      {"plain breaks", kLogicFalse, kLogicFalse, kLogicFalse, 0},
      {"a page per branch", kLogicTrue, kLogicFalse, kLogicFalse, 0},
      {"a page per branch, filled to the footer", kLogicTrue, kLogicFalse, kLogicTrue, 0},
      {"continued pages", kLogicFalse, kLogicTrue, kLogicFalse, 0},
      {"tall headers", kLogicFalse, kLogicFalse, kLogicFalse, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grouped g = make_grouped(11);
    // Only the branch group asks for a new page; codes still follow one another on the same page.
    g.outer->New_Page = c.group_new_page;
    // A height of 0 in the case means the groups keep the height they were made with.
    if (c.header_height > 0)
      for (O_Rep_Group* group : {g.outer.get(), g.inner.get()}) group->SetHeight(c.header_height);
    g.run->table->Continues = c.continues;
    g.run->table->SetFooter_At_EndOfPage(c.fill_page);
    g.run->report.FireReport(pdScreen);
    ASSERT_TRUE(g.run->report.Notes().empty()) << g.run->report.Notes().front().text;
    const O_CustomReport& report = g.run->report;
    const int pages = report.PageCount();
    ASSERT_GE(pages, 3);
    int rows = 0;
    std::vector<int> branch_pages;
    for (int p = 0; p < pages; ++p) {
      SCOPED_TRACE(p);
      const std::vector<int> titles = tops_of(report, p, g.run->name.get(), epColumnHeader);
      const std::vector<int> data = tops_of(report, p, g.run->no.get(), epColumnData);
      // Adding up the rows of the pages and comparing with 300 at the end shows up rows lost or
      // repeated at a break.
      rows += static_cast<int>(data.size());
      ASSERT_EQ(titles.size(), 1u) << "the titles head every page";
      ASSERT_FALSE(data.empty());
      EXPECT_LT(titles[0], data.front());
      EXPECT_LE(data.back() + g.run->table->Row_Height(), g.run->table->Table_Data_Bottom())
          << "no row runs into the page's footer";
      // The first page is left out, since it does not continue another.
      if (p > 0 && c.continues == kLogicTrue) {
        // Starts at 1048576, far below a page's bottom edge, so that the first element of the
        // table replaces it.
        int top = 1 << 20;
        const O_Rep_Page* page = report.Pages().Get_Item(p);
        for (int i = 0; i < page->Element_Count(); ++i)
          if (page->Get_Element(i)->Parent_Table() == g.run->table.get())
            top = std::min(top, page->Get_Element(i)->ARect().Top);
        EXPECT_EQ(top, 10) << "a continued page goes on at top 10";
      }
      const std::vector<int> heads = tops_of(report, p, g.outer.get(), epGroupHeader);
      for (int top : heads) {
        branch_pages.push_back(p);
        // The branch header has to stand above the first row of its page; rows of the branch
        // before it would come out higher.
        if (c.group_new_page == kLogicTrue) EXPECT_LT(top, data.front()) << "a branch begins its page";
      }
      const std::vector<int> footers = tops_of(report, p, g.run->amount.get(), epColumnFooter);
      ASSERT_FALSE(footers.empty());
      // The last page is left out, as it need not be filled. On the others the footer must begin
      // less than two row heights above the data bottom, leaving no room for a further empty row
      // and the footer.
      if (c.fill_page == kLogicTrue && p + 1 < pages)
        EXPECT_GT(footers[0] + 2 * g.run->table->Row_Height(), g.run->table->Table_Data_Bottom())
            << "empty rows carry the footer down to the bottom";
    }
    EXPECT_EQ(rows, 300);
    ASSERT_EQ(branch_pages.size(), 3u);
    if (c.group_new_page == kLogicTrue)
      EXPECT_TRUE(branch_pages[1] > branch_pages[0] && branch_pages[2] > branch_pages[1]);
  }
}

TEST_P(Report_Groups_Test, Columns_Scale_To_The_Report_Width_And_The_Last_Can_Fill_It) {
  insert(1, "K1", "one", "B1", "1.00", "1.000");
  {
    Grouped g = make_grouped(11);
    g.run->report.SetReportWidth(810);
    g.run->table->SetTable_Width(400);
    g.run->report.FireReport(pdScreen);
    // 810 over 400 would be 2.025; the expected 2.0 means that 10 of the report's width are held
    // back before the columns are scaled.
    EXPECT_DOUBLE_EQ(g.run->table->Get_Columns_Ratio(), 2.0);
  }
  {
    Grouped g = make_grouped(11);
    g.run->report.SetReportWidth(900);
    g.run->table->fill_rep_width = kLogicTrue;
    // Read before the run, because FireReport itself widens the column.
    const int qty_width = g.run->qty->Width();
    g.run->report.FireReport(pdScreen);
    EXPECT_EQ(g.run->table->Table_Width(), 900);
    EXPECT_GT(g.run->qty->Width(), qty_width) << "the last first-line column took the room";
  }
}

// Gives the group a code field and a second field for the name, and runs it with the name in the
// query, with the name only in the master table, and with the name in neither. The third branch
// has no master row, so its header shows the bare code in all three cases.
TEST_P(Report_Groups_Test, Headers_Show_Code_And_Name_Completed_From_The_Master_Table_And_Indent_By_Level) {
  O_Table_Info* entry = Create_Table_Info(prefix_ + "DISTR");
  // Frees the entry when the test leaves, also by a failed ASSERT. It is declared ahead of the
  // loop, so the groups that were given the entry are gone by then.
  struct Free {
    O_Table_Info* entry;
    ~Free() { Free_Table_Info(entry); }
  } free_entry{entry};
  entry->SetModule_Id("DS");
  entry->SetTable_Id(prefix_ + "DISTR");
  entry->SetDB_Type(DATA_DB_TYPE);
  // The table is created under the name built from the session and the entry, so the entry and the
  // real table agree.
  const std::string distr = Build_Absolute_Table_Name(kTbl_Session, entry);
  drop_later(distr);
  run_setup("CREATE TABLE " + distr + " (DISTR_ID VARCHAR(20), DISTR_ANAME VARCHAR(60), DISTR_LNAME VARCHAR(60))");
  for (int b = 1; b <= 2; ++b) {
    Sql_Statement put("INSERT INTO " + distr + " (DISTR_ID, DISTR_ANAME, DISTR_LNAME) VALUES (:I, :A, :L)");
    put.bind_text("I", "B" + std::to_string(b));
    put.bind_text("A", Utf8_To_Cp1256("موزع ") + std::to_string(b));
    put.bind_text("L", "distributor " + std::to_string(b));
    ASSERT_TRUE(setup_->execute(put)) << setup_->last_error().message;
  }
  // A connection that is already open has to read its tables again, since this one was created
  // after it connected.
  if (db_->Connected()) db_->force_Read_Db_Tables();
  insert(1, "K1", "a", "B1", "1", "1");
  insert(2, "K1", "b", "B2", "2", "1");
  insert(3, "K1", "c", "B3", "3", "1");
  // The left join keeps the B3 row although it has no master row; an inner join would drop the
  // branch from the report.
  const std::string with_names = "SELECT L.NO, L.CODE, L.NAME, L.BRANCH AS DISTR_ID, D.DISTR_ANAME, D.DISTR_LNAME, "
                                 "L.AMOUNT, L.QTY FROM " + table_ + " L LEFT JOIN " + distr +
                                 " D ON D.DISTR_ID = L.BRANCH ORDER BY L.BRANCH";
  // The alias gives the branch the name of the master table's key column, and the two name columns
  // are absent.
  const std::string without = "SELECT NO, CODE, NAME, BRANCH AS DISTR_ID, AMOUNT, QTY FROM " + table_ + " ORDER BY BRANCH";
  struct Case {
    const char* name;
    const std::string* sql;
    bool master;
    T_Logic level_margin;
    std::vector<std::string> latin;
    int indent;
  };
  const Case cases[] = {
      {"names in the query", &with_names, false, kLogicFalse,
       {" - B1 - distributor 1", " - B2 - distributor 2", " - B3"}, 2},
      {"names from the master table", &without, true, kLogicTrue,
       {" - B1 - distributor 1", " - B2 - distributor 2", " - B3"}, 16},
      {"names nowhere", &without, false, kLogicFalse, {" - B1", " - B2", " - B3"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grouped g = make_grouped(11);
    // Taking the inner group away leaves the branch group as the only level, so the headers found
    // are one per branch.
    g.inner.reset();
    g.run->query.SetSQL({*c.sql});
    O_Rep_Group& group = *g.outer;
    group.Setskip_fld_names("DISTR_ID");
    group.Fld_Name_Arab = group.Fld_Name_Latin = "DISTR_ID";
    group.Fld_Name_Arab2 = "DISTR_ANAME";
    group.Fld_Name_Latin2 = "DISTR_LNAME";
    group.SetGroup_Level(2);
    // At level 2 the header starts 2 to the right of the table's edge without the margin, and 16
    // with it.
    group.Level_Margin = c.level_margin;
    if (c.master) group.SetMaster_Table_Info(entry);
    g.run->report.FireReport(pdScreen);
    // " - B1" is five characters long, so a longer expected text means that a name was found and
    // the run must have no notes.
    if (c.latin[0].size() > 5 || c.master) {
      ASSERT_TRUE(g.run->report.Notes().empty()) << g.run->report.Notes().front().text;
    } else {
      // Three headers miss the name, yet a single note is expected, so a long report does not fill
      // up with the same message.
      ASSERT_EQ(g.run->report.Notes().size(), 1u) << "a value field nothing fills is noted once";
      EXPECT_NE(g.run->report.Notes().front().text.find("field DISTR_ANAME"), std::string::npos);
    }
    const std::vector<const O_Element*> heads = printed(g.run->report, &group, epGroupHeader);
    EXPECT_EQ(latin_texts(heads), c.latin);
    ASSERT_EQ(heads.size(), 3u);
    if (c.latin[0].size() > 5)
      EXPECT_EQ(heads[0]->Arabic_Value().AsText(), " - B1 - " + Utf8_To_Cp1256("موزع ") + "1");
    EXPECT_EQ(heads[0]->Caption().LText(), "G_BRANCH") << "the fixed title prints before the value";
    EXPECT_EQ(heads[0]->ARect().Left, g.run->table->Left_Margin() + g.run->table->Actual_Left() + c.indent);
  }
}

// Covers what becomes of a group whose rows are all refused, of groups without footers, and of a
// hidden level. K3 is the refused code: its sum must leave the branch total whether or not its
// empty group is still printed.
TEST_P(Report_Groups_Test, Empty_Groups_Footer_Rules_And_Hidden_Groups) {
  fill_rows();
  const std::vector<Sum_Row> inner = sql_groups("BRANCH, CODE", "AMOUNT");
  const std::vector<Sum_Row> outer = sql_groups("BRANCH", "AMOUNT");
  auto codes_of = [](const std::vector<Sum_Row>& rows, bool keep_k3) {
    std::vector<std::string> heads;
    for (const Sum_Row& r : rows) {
      const std::string code = r.key.substr(r.key.find('|') + 1);
      if (keep_k3 || code != "K3") heads.push_back(" - " + code);
    }
    return heads;
  };
  struct Case {
    const char* name;
    T_Logic empty_groups, footers, inner_hidden;
    bool refuse_k3;
  };
  const Case cases[] = {
      {"refused group, no empty groups", kLogicFalse, kLogicTrue, kLogicFalse, true},
      {"refused group, empty groups", kLogicTrue, kLogicTrue, kLogicFalse, true},
      {"rules instead of footers", kLogicFalse, kLogicFalse, kLogicFalse, false},
      {"hidden inner group", kLogicFalse, kLogicTrue, kLogicTrue, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grouped g = make_grouped(11);
    o_rep_table& table = *g.run->table;
    table.Print_Empty_Groups = c.empty_groups;
    table.Group_Footer_Draw = c.footers;
    // Hidden before the run, the inner group must not cause breaks either, so only the three
    // branch footers remain.
    if (c.inner_hidden == kLogicTrue) g.inner->Hide_Item();
    if (c.refuse_k3)
      table.Before_Print_Row = [&](T_Logic& ok) {
        // Reads the row the table stands on, by field name, and refuses it before it is printed or
        // summed.
        std::unique_ptr<O_Flds> row = table.Current_Query_Flds();
        if (row->Fld_Is_Exist("CODE")->AsText() == "K3") ok = kLogicFalse;
      };
    g.run->report.FireReport(pdScreen);
    ASSERT_TRUE(g.run->report.Notes().empty()) << g.run->report.Notes().front().text;
    const std::vector<const O_Element*> inner_heads = printed(g.run->report, g.inner.get(), epGroupHeader);
    const std::vector<const O_Element*> footers = printed(g.run->report, g.run->amount.get(), epGroupFooter);
    if (c.inner_hidden == kLogicTrue) {
      EXPECT_TRUE(inner_heads.empty());
      std::vector<Decimal> want;
      for (const Sum_Row& r : outer) want.push_back(r.sum);
      EXPECT_EQ(amounts(footers), want) << "the hidden group neither breaks nor prints";
      continue;
    }
    std::vector<std::string> heads;
    for (const O_Element* e : inner_heads) heads.push_back(e->Latin_Value().AsText());
    // K3 is missing from the headers only when its rows are refused and empty groups are not
    // printed.
    EXPECT_EQ(heads, codes_of(inner, !c.refuse_k3 || c.empty_groups == kLogicTrue));
    if (c.footers == kLogicFalse) {
      EXPECT_TRUE(footers.empty());
      // With the table's footers off each group ends in a line instead, so the lines are counted
      // per group: 21 inner and 3 outer.
      EXPECT_EQ(printed(g.run->report, g.inner.get(), epNon, true).size(), inner.size()) << "a rule ends each group";
      EXPECT_EQ(printed(g.run->report, g.outer.get(), epNon, true).size(), outer.size());
    } else {
      // A footer for every printed header, its total the database's.
      std::vector<Decimal> want;
      // Builds the footers in print order. The first two conditions give a code its database sum,
      // or a zero for a refused K3 that still prints; with empty groups off K3 adds nothing.
      for (const Sum_Row& o : outer) {
        for (const Sum_Row& i : inner)
          if (i.key.rfind(o.key + "|", 0) == 0 && (i.key.substr(i.key.find('|') + 1) != "K3" || !c.refuse_k3))
            want.push_back(i.sum);
          else if (i.key.rfind(o.key + "|", 0) == 0 && c.empty_groups == kLogicTrue)
            want.push_back(Decimal());
        // Stays zero when nothing is refused, so the subtraction below leaves the full branch sum.
        Decimal refused;
        if (c.refuse_k3)
          for (const Sum_Row& i : inner)
            if (i.key == o.key + "|K3") refused = i.sum;
        Decimal branch;
        Dec_Sub(o.sum, refused, branch);
        want.push_back(branch);
      }
      EXPECT_EQ(amounts(footers), want);
    }
  }
}

// The group walks its own list of branches, and OnScope limits the table's rows to the branch that
// list stands on. Finding 300 rows at the end shows that the table's query was read through across
// the three branches.
TEST_P(Report_Groups_Test, A_Group_With_Its_Own_Query_Drives_The_Outer_Loop) {
  fill_rows();
  Grouped g = make_grouped(11);
  g.inner.reset();
  O_Query branches;
  branches.set_db_info(db_.get());
  branches.SetSQL({"SELECT DISTINCT BRANCH FROM " + table_ + " ORDER BY BRANCH"});
  O_Rep_Group& group = *g.outer;
  group.Setskip_fld_names("");
  group.Query = &branches;
  o_rep_table& table = *g.run->table;
  // The table's rows of the group's current branch.
  table.OnScope = [&](O_Query* q, T_Logic& ok) {
    // Refused unless proven otherwise: at the end of either query there is no current row to
    // compare. With the list on B2, a row of B2 sets ok and one of B1 or B3 leaves it false.
    ok = kLogicFalse;
    if (!q->Active() || q->Eof() || !branches.Active() || branches.Eof()) return;
    std::unique_ptr<O_Flds> row = table.Current_Query_Flds();
    O_Flds outer_row;
    branches.Fill_Current_Flds(outer_row);
    if (row->Fld_Is_Exist("BRANCH")->AsText() == outer_row.Fld_Is_Exist("BRANCH")->AsText()) ok = kLogicTrue;
  };
  g.run->report.FireReport(pdScreen);
  ASSERT_TRUE(g.run->report.Notes().empty()) << g.run->report.Notes().front().text;
  const std::vector<Sum_Row> outer = sql_groups("BRANCH", "AMOUNT");
  std::vector<std::string> want_heads;
  std::vector<Decimal> want_sums;
  for (const Sum_Row& r : outer) {
    want_heads.push_back(" - " + r.key);
    want_sums.push_back(r.sum);
  }
  EXPECT_EQ(latin_texts(printed(g.run->report, &group, epGroupHeader)), want_heads);
  EXPECT_EQ(amounts(printed(g.run->report, g.run->amount.get(), epGroupFooter)), want_sums);
  EXPECT_EQ(printed(g.run->report, g.run->no.get(), epColumnData).size(), 300u);
}

// B2 lies between two permitted branches, so the run has to leave out its header, rows and footer
// and then accept B3. A refusal that stuck would lose B3 as well.
TEST_P(Report_Groups_Test, A_Secured_Group_Value_Prints_Nothing_And_The_Next_Is_Tested_Afresh) {
  fill_rows();
  O_Dict* secured = Add_Comp_Dict(kTbl_Session, kTbl_Comp, Make_Dict(table_dict_spec("TSECG_D", "BRANCH")));
  // Type 0 makes the listed codes the refused ones, so only B2 is withheld.
  secured->User_Secured_Access_Type = 0;
  secured->User_Secured_Codes() = {"B2"};
  Main_Data().User_Dict_Security.push_back("TSECG_D");
  Grouped g = make_grouped(11);
  g.inner.reset();
  g.outer->SetDict_Id("TSECG_D");
  g.run->report.FireReport(pdScreen);
  ASSERT_TRUE(g.run->report.Notes().empty()) << g.run->report.Notes().front().text;
  const std::vector<Sum_Row> outer = sql_groups("BRANCH", "AMOUNT");
  ASSERT_EQ(outer.size(), 3u);
  EXPECT_EQ(latin_texts(printed(g.run->report, g.outer.get(), epGroupHeader)),
            (std::vector<std::string>{" - B1", " - B3"}));
  EXPECT_EQ(amounts(printed(g.run->report, g.run->amount.get(), epGroupFooter)),
            (std::vector<Decimal>{outer[0].sum, outer[2].sum}));
  // The row count is compared as well, because a missing header alone would not prove that the
  // rows of B2 stayed off the pages.
  EXPECT_EQ(static_cast<int>(printed(g.run->report, g.run->no.get(), epColumnData).size()),
            outer[0].count + outer[2].count);
  Decimal shown;
  Dec_Add(outer[0].sum, outer[2].sum, shown);
  const std::vector<O_Element*> totals =
      column_cells(g.run->report, g.run->report.PageCount() - 1, g.run->amount.get(), epColumnFooter);
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(dec_of(totals.back()->Arabic_Value().AsNum()), shown) << "the report total leaves the secured rows out";
}

// Its flag can be raised from an event in the middle of a run, so a test decides exactly where the
// report is cancelled.
class Cancel_Host : public O_Report_Host {
 public:
  double Printer_Page_Height_In_Inch() override { return 11; }
  bool IS_CANCEL_NOW() override { return cancel; }
  bool cancel = false;
};

TEST_P(Report_Groups_Test, Cancel_Inside_The_Second_Group_Ends_Every_Loop) {
  fill_rows();
  Grouped g = make_grouped(11);
  Cancel_Host host;
  g.run->report.SetHost(&host);
  // Inner groups change many times within B1, so the flag waits for the outer one. The expected
  // result, B1 complete and no header for B2, places this event before the new header is printed.
  g.run->table->On_Change_Group_Event = [&](O_Rep_Group& grp) {
    if (&grp == g.outer.get()) host.cancel = true;
  };
  g.run->report.FireReport(pdScreen);
  const std::vector<Sum_Row> outer = sql_groups("BRANCH", "AMOUNT");
  EXPECT_EQ(static_cast<int>(printed(g.run->report, g.run->no.get(), epColumnData).size()), outer[0].count);
  EXPECT_EQ(latin_texts(printed(g.run->report, g.outer.get(), epGroupHeader)), std::vector<std::string>{" - B1"});
  const std::vector<const O_Element*> footers = printed(g.run->report, g.run->amount.get(), epGroupFooter);
  ASSERT_FALSE(footers.empty());
  // The inner footers come first, so the last one printed is that of the branch, and its full sum
  // shows that B1 was closed before the loops ended.
  EXPECT_EQ(amounts({footers.back()}), std::vector<Decimal>{outer[0].sum}) << "the first branch closed before";
}

// A break field that is not in the query must not stop the report or repeat its message for 300
// rows. The rows then form a single group, whose footer is the sum of the whole table.
TEST_P(Report_Groups_Test, A_Break_Field_The_Query_Lacks_Is_Noted_Once_And_The_Run_Ends) {
  fill_rows();
  Grouped g = make_grouped(11);
  g.inner.reset();
  g.outer->Setskip_fld_names("NO_SUCH");
  g.run->report.FireReport(pdScreen);
  ASSERT_EQ(g.run->report.Notes().size(), 1u);
  EXPECT_EQ(g.run->report.Notes().front().code, kErr_Report_Group_Field_Missing);
  const std::string& text = g.run->report.Notes().front().text;
  // The note has to name the table, the group and the field, so that a faulty definition can be
  // found from its text alone.
  for (const char* part : {"table Lines", "group G_BRANCH", "field NO_SUCH"})
    EXPECT_NE(text.find(part), std::string::npos) << text;
  EXPECT_EQ(printed(g.run->report, g.outer.get(), epGroupHeader).size(), 1u) << "one group: it never breaks";
  EXPECT_EQ(printed(g.run->report, g.run->no.get(), epColumnData).size(), 300u);
  const std::vector<const O_Element*> footers = printed(g.run->report, g.run->amount.get(), epGroupFooter);
  ASSERT_EQ(footers.size(), 1u);
  EXPECT_EQ(amounts(footers), std::vector<Decimal>{sql_sum("AMOUNT")});
}

// Loads a definition that lists the inner group before the outer one and checks that Group_Level
// decides the order. Groups made in code are then compared with the one read, and groups placed
// elsewhere must make the load fail.
TEST(Report_Group_Definitions, Groups_Load_On_A_Grouped_Table_Only_With_The_Defaults_Of_Made_Ones) {
  const char* definition = R"({
    "Bands": [
      {"Class": "o_rep_table", "Name": "Lines", "Id": "lines", "Print_Empty_Groups": "1", "Line_After_Group": "0",
       "Columns": [{"Class": "O_Rep_Num_Column", "Name": "Amount", "Id": "amount", "Fld_Name": "AMOUNT"}],
       "Groups": [
         {"Class": "O_Rep_Group", "Name": "Inner", "Id": "inner", "skip_fld_names": "CODE", "Group_Level": 1},
         {"Class": "O_Rep_Group", "Name": "Outer", "Id": "outer", "skip_fld_names": "BRANCH;AREA",
          "Group_Level": 0, "Level_Margin": "1", "Draw_Grp_Row_Count": "1"}
       ]}
    ]
  })";
  Test_Scope scope;
  O_Report report;
  // Holds the controls made by the load. Declared after the report, it is destroyed before it.
  O_Rep_Controls owned;
  std::string error;
  ASSERT_EQ(Load_Report_With_Bands(report, "groups.json", definition, nullptr, owned, error), 0) << error;
  auto* table = dynamic_cast<o_rep_table*>(report.first_rep_table());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Print_Empty_Groups, kLogicTrue);
  EXPECT_EQ(table->Line_After_Group, kLogicFalse);
  ASSERT_EQ(table->Group_Count(), 2);
  EXPECT_EQ(table->Get_Group(0), table->Get_Group_By_Id("outer"));
  // The definition says "inner", so the search by id takes no notice of case.
  EXPECT_EQ(table->Get_Group_Order_By_Id("INNER"), 1);
  // Two groups have the indexes 0 and 1; one past the end gives null.
  EXPECT_EQ(table->Get_Group(2), nullptr);
  // The semicolon separates break fields, so one group can break on several.
  EXPECT_EQ(table->Get_Group(0)->Skip_Names(), (std::vector<std::string>{"BRANCH", "AREA"}));
  EXPECT_EQ(table->Get_Group(0)->Level_Margin, kLogicTrue);
  EXPECT_EQ(table->Get_Column(0)->Group_Count(), 2) << "a group total per level";

  // Made in code: the defaults of a read one.
  o_rep_table made(&report.Panel());
  std::unique_ptr<O_Rep_Group> first = Create_Table_Group(made, "CODE");
  std::unique_ptr<O_Rep_Group> second = Create_Table_Group(made, "NO");
  EXPECT_EQ(first->Group_Level(), 0);
  EXPECT_EQ(second->Group_Level(), 1) << "a group takes the number of groups before it";
  // The inner group sets only its name, id, break field and level in the definition, which leaves
  // the compared settings at their defaults.
  const O_Rep_Group& read = *table->Get_Group(1);
  EXPECT_EQ(first->Skip_Names(), read.Skip_Names());
  for (const auto& [a, b] : std::vector<std::pair<T_Logic, T_Logic>>{
           {first->Header_Draw, read.Header_Draw},
           {first->Footer_Draw, read.Footer_Draw},
           {first->Header_Has_Top_Line, read.Header_Has_Top_Line},
           {first->Footer_Has_Top_Line, read.Footer_Has_Top_Line},
           {first->Level_Margin, read.Level_Margin},
           {first->New_Page, read.New_Page}})
    EXPECT_EQ(a, b);
  // Equality with the read group would also hold if both were wrong in the same way, so the values
  // themselves are checked too.
  EXPECT_EQ(first->Header_Draw, kLogicTrue);
  EXPECT_EQ(first->Footer_Draw, kLogicFalse);
  EXPECT_EQ(first->Footer_Has_Top_Line, kLogicTrue);
  EXPECT_EQ(first->Left_Margin, read.Left_Margin);
  EXPECT_EQ(first->Left_Margin, 2);
  EXPECT_EQ(first->Font().Getname(), "MS Sans Serif");

  // Anywhere but on a grouped table the load fails.
  for (const char* wrong : {R"({"Bands": [{"Class": "O_PageHeader", "Items": [{"Class": "O_Rep_Group"}]}]})",
                            R"({"Bands": [{"Class": "o_rep_table_data_list", "Groups": [{"Class": "O_Rep_Group"}]}]})"}) {
    // A new report for each definition keeps a failed load from affecting the next one.
    O_Report other;
    O_Rep_Controls other_owned;
    std::string message;
    EXPECT_NE(Load_Report_With_Bands(other, "wrong.json", wrong, nullptr, other_owned, message), 0);
    EXPECT_NE(message.find("Parent Is Not A Report Table"), std::string::npos) << message;
  }
}

// Prints two tables on one report, with two rows each. Without In_New_Page both end on page 0;
// with it the second moves to page 1 and the page count rises from 1 to 2.
TEST_P(Report_Groups_Test, In_New_Page_Starts_A_Table_Below_Another_On_A_Fresh_Page) {
  insert(1, "K1", "a", "B1", "1", "1");
  insert(2, "K2", "b", "B1", "2", "1");
  for (const T_Logic in_new_page : {kLogicFalse, kLogicTrue}) {
    SCOPED_TRACE(int(in_new_page));
    Grouped g = make_grouped(11);
    O_Query second_rows;
    second_rows.set_db_info(db_.get());
    second_rows.SetSQL({"SELECT NO FROM " + table_ + " ORDER BY NO"});
    // Declared after g, the second table and its column are destroyed before the report they are
    // attached to.
    o_rep_table second(&g.run->report.Panel());
    second.SetName("Second");
    second.Query = &second_rows;
    second.In_New_Page = in_new_page;
    O_Rep_Num_Column no(&second);
    no.SetId("NO2");
    no.SetName("NO2");
    no.SetFld_Name("NO");
    no.SetWidth(90);
    g.run->report.FireReport(pdScreen);
    ASSERT_TRUE(g.run->report.Notes().empty()) << g.run->report.Notes().front().text;
    const int page = in_new_page == kLogicTrue ? 1 : 0;
    EXPECT_EQ(g.run->report.PageCount(), page + 1);
    EXPECT_EQ(column_cells(g.run->report, page, &no, epColumnData).size(), 2u);
    EXPECT_EQ(column_cells(g.run->report, 0, g.run->no.get(), epColumnData).size(), 2u);
  }
}

// Calls the line drawing directly, without a query or a run. Of the names given, the unknown one
// is passed over, and the column that is not named gets no line although it is summed.
TEST(Report_Group_Lines, Column_Lines_Of_A_Group_Go_Under_The_Named_Columns) {
  Test_Scope scope;
  O_Report report;
  report.SetReportWidth(600);
  o_rep_table table(&report.Panel());
  O_Rep_Num_Column amount(&table), qty(&table), other(&table);
  for (auto [column, id] : {std::pair{&amount, "AMOUNT"}, std::pair{&qty, "QTY"}, std::pair{&other, "OTHER"}}) {
    column->SetId(id);
    column->SetName(id);
    column->SetWidth(80);
    column->make_column_summed();
  }
  O_Rep_Group outer(&table), inner(&table);
  // FireReport is not used here, so the test itself finishes the table's loading, opens a page and
  // sets the position that the lines are drawn at.
  table.Loaded();
  report.New_Page();
  table.Set_Current_Top(100);
  table.Print_Columns_Lines("amount;NO_SUCH;qty", &inner);
  // The lines move the position by 2, from 100 to 102, once for the whole set and not once per
  // column.
  EXPECT_EQ(table.Current_Top(), 102);
  const O_Rep_Page* page = report.Pages().Get_Item(report.PageCount() - 1);
  std::vector<const O_Rep_Control*> under;
  for (int i = 0; i < page->Element_Count(); ++i)
    if (page->Get_Element(i)->Parent_Table() == &table) under.push_back(page->Get_Element(i)->Parent_Item());
  EXPECT_EQ(under, (std::vector<const O_Rep_Control*>{&amount, &qty}));
}

// Runs the TEST_P cases once per engine; the two plain TEST cases above need no database and run
// once.
INSTANTIATE_TEST_SUITE_P(Engines, Report_Groups_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
