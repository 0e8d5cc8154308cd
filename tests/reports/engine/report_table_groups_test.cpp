// The grouped table over a sorted query on both engines: the order of
// group headers, rows and footers read back from the pages, and every
// group footer and the report footer against the database's GROUP BY sums.
#include "reports/engine/report_table_fixture.h"
#include "reports/engine/model/rep_group.h"

namespace vdo {
namespace {

class Report_Groups_Test : public Report_Table_Test {
 protected:
  // 300 rows in three branches (outer) of seven codes (inner), some
  // amounts negative.
  void fill_rows() {
    run_setup("BEGIN");
    for (int i = 1; i <= 300; ++i) {
      const int cents = (i * 7919) % 100000 - 20000;
      const int whole = std::abs(cents);
      const std::string amount = std::string(cents < 0 ? "-" : "") + std::to_string(whole / 100) + "." +
                                 std::to_string(100 + whole % 100).substr(1);
      const std::string qty = std::to_string(i % 17) + "." + std::to_string(1000 + (i * 37) % 1000).substr(1);
      insert(i, "K" + std::to_string(1 + (i * 13) % 7), "line " + std::to_string(i), "B" + std::to_string(1 + i % 3),
             amount, qty);
    }
    run_setup("COMMIT");
  }

  struct Grouped {
    std::unique_ptr<Run> run;
    std::unique_ptr<O_Rep_Group> outer, inner;
  };
  // A run of the rows by branch and code, a footer for each group.
  Grouped make_grouped(double inches) {
    Grouped g;
    g.run = make_run(inches);
    g.run->query.SetSQL({"SELECT NO, CODE, NAME, BRANCH, AMOUNT, QTY FROM " + table_ + " ORDER BY BRANCH, CODE, NO"});
    g.run->table->Group_Footer_Draw = kLogicTrue;
    auto group = [&](const char* id, const char* field) {
      auto grp = std::make_unique<O_Rep_Group>(g.run->table.get());
      grp->SetId(id);
      grp->SetName(id);
      grp->Setskip_fld_names(field);
      grp->SetFld_Name(field);
      grp->Footer_Draw = kLogicTrue;
      grp->Caption.Assign(id, id);
      return grp;
    };
    g.outer = group("G_BRANCH", "BRANCH");
    g.inner = group("G_CODE", "CODE");
    return g;
  }

  // The database's (key, sum of column, count) per group, in order.
  struct Sum_Row {
    std::string key;
    Decimal sum;
    int count;
  };
  std::vector<Sum_Row> sql_groups(const std::string& keys, const std::string& column) {
    Db_Result result = select("SELECT " + keys + ", SUM(" + column + "), COUNT(*) FROM " + table_ + " GROUP BY " +
                              keys + " ORDER BY " + keys);
    std::vector<Sum_Row> rows;
    const int n = static_cast<int>(result.columns().size());
    for (result.first(); !result.eof(); result.next()) {
      std::string key;
      for (int c = 0; c < n - 2; ++c) key += (c ? "|" : "") + result.value(c).text;
      rows.push_back({key, dec_of_text(result.value(n - 2).text), std::atoi(result.value(n - 1).text.c_str())});
    }
    return rows;
  }
};

TEST_P(Report_Groups_Test, Footers_Print_Inner_Then_Outer_And_Their_Totals_Are_The_Database_Group_Sums) {
  fill_rows();
  Grouped g = make_grouped(11);
  g.inner->SetDraw_Grp_Row_Count(kLogicTrue);
  g.run->report.FireReport(pdScreen);
  ASSERT_TRUE(g.run->report.Notes().empty()) << g.run->report.Notes().front().text;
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
        const int level = e->Parent_Item() == g.outer.get() ? 0 : e->Parent_Item() == g.inner.get() ? 1 : -1;
        ASSERT_GE(level, 0);
        headers[level].push_back(e);
        tokens.push_back("H" + std::to_string(level));
      } else if (e->Parent_Item() == g.run->amount.get() && e->Element_Parent() == epGroupFooter) {
        amount_footers.push_back(dec_of(e->Arabic_Value().AsNum()));
        tokens.push_back("F");
      } else if (e->Parent_Item() == g.run->qty.get() && e->Element_Parent() == epGroupFooter) {
        qty_footers.push_back(dec_of(e->Arabic_Value().AsNum()));
      } else if (e->Parent_Item() == g.run->no.get() && e->Element_Parent() == epColumnData) {
        ++data_rows;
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
  std::size_t k = 0;
  for (std::size_t b = 0; b < outer_amount.size(); ++b) {
    want_tokens.push_back("H0");
    want_outer_heads.push_back(" - " + outer_amount[b].key);
    for (; k < inner_amount.size() && inner_amount[k].key.rfind(outer_amount[b].key + "|", 0) == 0; ++k) {
      for (const char* t : {"H1", "D", "F"}) want_tokens.push_back(t);
      want_amounts.push_back(inner_amount[k].sum);
      want_qtys.push_back(inner_qty[k].sum);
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
  ASSERT_FALSE(headers[1].empty());
  EXPECT_EQ(headers[1][0]->Arabic_Value().AsText(),
            " - " + inner_amount[0].key.substr(inner_amount[0].key.find('|') + 1) + " (" +
                std::to_string(inner_amount[0].count) + Utf8_To_Cp1256(" صف)"));

  // The report footer: the whole sum, after every group footer.
  const int last = g.run->report.PageCount() - 1;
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

TEST_P(Report_Groups_Test, Page_Breaks_Repeat_The_Titles_And_Follow_The_Groups_Page_Choices) {
  fill_rows();
  struct Case {
    const char* name;
    T_Logic group_new_page, continues, fill_page;
  };
  const Case cases[] = {
      {"plain breaks", kLogicFalse, kLogicFalse, kLogicFalse},
      {"a page per branch", kLogicTrue, kLogicFalse, kLogicFalse},
      {"a page per branch, filled to the footer", kLogicTrue, kLogicFalse, kLogicTrue},
      {"continued pages", kLogicFalse, kLogicTrue, kLogicFalse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grouped g = make_grouped(11);
    g.outer->New_Page = c.group_new_page;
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
      rows += static_cast<int>(data.size());
      ASSERT_EQ(titles.size(), 1u) << "the titles head every page";
      ASSERT_FALSE(data.empty());
      EXPECT_LT(titles[0], data.front());
      if (p > 0 && c.continues == kLogicTrue) {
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
        if (c.group_new_page == kLogicTrue) EXPECT_LT(top, data.front()) << "a branch begins its page";
      }
      const std::vector<int> footers = tops_of(report, p, g.run->amount.get(), epColumnFooter);
      ASSERT_FALSE(footers.empty());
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
    EXPECT_DOUBLE_EQ(g.run->table->Get_Columns_Ratio(), 2.0);
  }
  {
    Grouped g = make_grouped(11);
    g.run->report.SetReportWidth(900);
    g.run->table->fill_rep_width = kLogicTrue;
    const int qty_width = g.run->qty->Width();
    g.run->report.FireReport(pdScreen);
    EXPECT_EQ(g.run->table->Table_Width(), 900);
    EXPECT_GT(g.run->qty->Width(), qty_width) << "the last first-line column took the room";
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Report_Groups_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
