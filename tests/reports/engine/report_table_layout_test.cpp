// The table band over in-memory rows: how its columns lie, which rows it
// prints under its events and limits, its footers and totals, what it
// notes of columns and pages it cannot use, its definitions, and a page
// painted in both languages.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/form_base.h"
#include "core/code_format.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/status.h"
#include "kit/test_scope.h"
#include "reports/engine/model/rep_definitions.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/rep_make.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "reports/engine/report_page_paint.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A report whose printer page is `inches` high.
class Page_Host : public O_Report_Host {
 public:
  explicit Page_Host(double page_inches) : inches(page_inches) {}
  // The report asks its host for this height, so the number given to a test decides how many rows
  // fit: 11 keeps the small tables on one page, 3 pushes 40 rows onto a second, and 60.0 / 96
  // leaves room for none.
  double Printer_Page_Height_In_Inch() override { return inches; }
  double inches;
};

// Rows in memory: columns of (id, type), rows of texts.
std::unique_ptr<O_Data_Table> make_rows(const std::vector<std::pair<std::string, T_Data_Type>>& columns,
                                        const std::vector<std::vector<std::string>>& rows) {
  auto table = std::make_unique<O_Data_Table>();
  for (const auto& [id, type] : columns) table->Add_Column(id, type, id);
  for (const auto& row : rows) {
    // The returned number is one above the index Set_Value_astext takes, so the first row made is
    // filled at index 0.
    const int r = table->Add_Empty_Row() - 1;
    // Values go in as text whatever the column's type, so "10" fills an IS_NUMBER column too. A
    // row shorter than the column list leaves its last cells as Add_Empty_Row made them; a longer
    // one would address columns that were never added.
    for (std::size_t c = 0; c < row.size(); ++c) table->Set_Value_astext(r, static_cast<int>(c), row[c]);
  }
  return table;
}

// A report with one table over rows, and what a test adds to it.
struct Table_Run {
  explicit Table_Run(double inches = 11) : host(inches) {
    // The report is handed a plain pointer, so the host has to outlive it. Declaring host before
    // report guarantees that, and a test that sets a host of its own must keep to the same order.
    report.SetHost(&host);
    report.SetReportWidth(800);
    table = std::make_unique<o_rep_table>(&report.Panel());
    table->SetName("Lines");
  }
  // Builds a column on the table the way a test needs it in one call: one name serves as id, name
  // and both captions, and as the field unless another is given. Properties a test sets on the
  // returned reference come after the column's own Loaded, which is why layout tests call Loaded
  // on the table afterwards.
  template <class C>
  C& column(const std::string& id, int width, const std::string& field = "") {
    auto made = std::make_unique<C>(table.get());
    made->SetId(id);
    made->SetName(id);
    // An empty field means the column reads the field named like its id: column("A", 50) reads A,
    // while column("GONE", 50, "ALSO_GONE") reads ALSO_GONE.
    made->SetFld_Name(field.empty() ? id : field);
    made->Caption.Assign(id, id);
    made->SetWidth(width);
    made->Loaded();
    // The reference is taken before the move, since made is null afterwards. It stays valid while
    // more columns are added, because the vector moves its pointers and not the columns.
    C& ref = *made;
    columns.push_back(std::move(made));
    return ref;
  }
  int notes(int code) const {
    int n = 0;
    // The comparison counts as 0 or 1, so n ends as the number of notes with this code.
    for (const T_Rep_Note& note : report.Notes()) n += note.code == code;
    return n;
  }

  // The order of these members matters: they are destroyed from the bottom up, so the columns go
  // before the table they were built on, the table before its report, the report before its host,
  // and the scope last.
  Test_Scope scope;
  Page_Host host;
  O_Report report;
  std::unique_ptr<o_rep_table> table;
  std::vector<std::unique_ptr<O_Rep_Column>> columns;
  std::unique_ptr<O_Data_Table> rows;
};

// ---- Layout -------------------------------------------------------------------

TEST(Report_Table_Layout, Columns_Lie_From_The_Margin_With_Their_Gaps) {
  struct Case {
    const char* name;
    int separator;
    T_Logic hor, ver;
    // Each left is the one before plus that column's width and the gap. Edge to edge: 20 + 7 = 27,
    // 27 + 50 = 77, 77 + 60 = 137. With a gap of 2: 27, 27 + 50 + 2 = 79, 79 + 60 + 2 = 141.
    std::vector<int> lefts;
    // The widths add up to 180. Two gaps of 2 make 184; vertical rules also make 184, one pixel
    // before the first column and one after each of the three, which is why that case starts at 28
    // instead of 27.
    int width;
  };
  // Left margin 7 + the band's left 20; widths 50, 60, 70.
  const Case cases[] = {
      {"edge to edge", 0, kLogicFalse, kLogicFalse, {27, 77, 137}, 180},
      {"rules between rows: gap 2", 9, kLogicTrue, kLogicFalse, {27, 79, 141}, 184},
      {"vertical rules: one more", 0, kLogicFalse, kLogicTrue, {28, 79, 140}, 184},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table_Run run;
    run.table->SetActual_Left(20);
    run.table->SetLeft_Margin(7);
    // In the second case the separator of 9 does not show in the result: with horizontal lines on,
    // the columns are expected 2 apart.
    run.table->SetCol_Separator(c.separator);
    run.table->SetHor_Lines(c.hor);
    run.table->SetVer_Lines(c.ver);
    O_Rep_Column& a = run.column<O_Rep_Text_Column>("A", 50);
    O_Rep_Column& b = run.column<O_Rep_Text_Column>("B", 60);
    O_Rep_Column& d = run.column<O_Rep_Text_Column>("C", 70);
    // The positions are read only after this call, when the margins, the rules and the three
    // columns are in place.
    run.table->Loaded();
    EXPECT_EQ((std::vector<int>{a.Left(), b.Left(), d.Left()}), c.lefts);
    EXPECT_EQ(run.table->Table_Width(), c.width);
  }
}

TEST(Report_Table_Layout, Labels_Span_Their_Columns_And_Sub_Columns_Sit_Under_Theirs) {
  Table_Run run;
  run.table->SetCol_Separator(4);
  O_Rep_Column& a = run.column<O_Rep_Text_Column>("A", 50);
  O_Rep_Column& b = run.column<O_Rep_Text_Column>("B", 60);
  O_Rep_Column& c = run.column<O_Rep_Text_Column>("C", 40);
  // The label's id is "Group", while its columns name it "group" and "GROUP": the match must
  // ignore case, or the label would span one column or none.
  a.Parent_Title_Item = "group";
  b.Parent_Title_Item = "GROUP";
  O_Rep_Column& under = run.column<O_Rep_Num_Column>("UNDER", 30);
  under.Line_No = 2;
  under.Parent_Title_Item = "b";
  // Labels are built on the table like columns but live on the stack here; declared after run,
  // they are gone before the table is.
  O_Rep_Label_Item group(run.table.get());
  group.SetId("Group");
  O_Rep_Label_Item alone(run.table.get());
  alone.SetId("Alone");
  alone.SetWidth(33);
  run.table->Loaded();
  EXPECT_EQ(group.Left(), a.Left());
  // From A's left to B's right edge, the gap between them included: 50 + 4 + 60 = 114.
  EXPECT_EQ(group.Width(), b.Left() + b.Width() - a.Left());
  EXPECT_EQ(alone.Left(), 5) << "a label without columns starts a row of its own";
  EXPECT_EQ(under.Left(), b.Left());
  EXPECT_EQ(c.Left(), b.Left() + 60 + 4);
  // The highest Line_No among the columns, here the 2 of UNDER.
  EXPECT_EQ(run.table->Max_Lines(), 2);
}

TEST(Report_Table_Layout, A_Second_Line_Makes_The_Row_Two_Rows_High_With_Two_Left_Borders) {
  Table_Run run;
  run.rows = make_rows({{"A", IS_TEXT}, {"B", IS_TEXT}}, {{"a1", "b1"}});
  run.table->Data_table = run.rows.get();
  run.table->SetVer_Lines(kLogicTrue);
  // Without the header and its top line, the data row is the first thing the table prints, and the
  // positions below are measured from that row alone.
  run.table->Header_Draw = kLogicFalse;
  run.table->Header_Has_Top_Line = kLogicFalse;
  O_Rep_Column& a = run.column<O_Rep_Text_Column>("A", 80);
  O_Rep_Column& b = run.column<O_Rep_Text_Column>("B", 80);
  b.Line_No = 2;
  run.report.FireReport(pdScreen);
  const std::vector<O_Element*> first = column_cells(run.report, 0, &a, epColumnData);
  const std::vector<O_Element*> second = column_cells(run.report, 0, &b, epColumnData);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  const int h = run.table->Row_Height();
  const int top = first[0]->ARect().Top;
  EXPECT_EQ(second[0]->ARect().Top, top + h);
  EXPECT_EQ(second[0]->ARect().Left, first[0]->ARect().Left) << "each line starts at the left";
  // Counts the left borders that belong to the data row. The range starts a pixel above its cells,
  // as a border may begin on the rule there, and ends before top + 2 * h, so that the footer's
  // border is left out.
  int left_borders = 0;
  const O_Rep_Page* page = run.report.Pages().Get_Item(0);
  for (int i = 0; i < page->Element_Count(); ++i)
    if (const auto* line = dynamic_cast<const O_Line_Element*>(page->Get_Element(i)))
      if (line->Line_Type() == ltTableLeft && line->ARect().Top >= top - 1 && line->ARect().Top < top + 2 * h)
        ++left_borders;
  // One border for each line of the row, not a single one of double height.
  EXPECT_EQ(left_borders, 2);
  // The report footer follows two row heights and its rule below.
  const std::vector<O_Element*> footer = column_cells(run.report, 0, &a, epColumnFooter);
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_EQ(footer[0]->ARect().Top, top + 2 * h + 2);
}

TEST(Report_Table_Layout, Heights_Of_The_Configuration_And_Summed_Columns_Of_A_Data_Table) {
  struct Configured_Host : Page_Host {
    Configured_Host() : Page_Host(11) {}
    // The two overrides cover both outcomes: 22 replaces the table's own row height, and 0 counts
    // as nothing configured, so the header keeps the table's own 15.
    int ROW_HEIGHT() override { return 22; }
    int COL_HEAD_HEIGHT() override { return 0; }
  } host;
  Table_Run run;
  // The table already exists when the host is swapped, so these checks also show that heights are
  // worked out when asked for and not kept from construction. The host is declared before run, so
  // it outlives the report that points to it.
  run.report.SetHost(&host);
  EXPECT_EQ(run.table->Row_Height(), 22) << "the configuration's row height";
  EXPECT_EQ(run.table->Header_Height(), 15) << "none configured: the table's own";
  // There is no footer height in the configuration above; the footer follows the configured row
  // height.
  EXPECT_EQ(run.table->Footer_Height(), 22);
  run.report.Designing = true;
  EXPECT_EQ(run.table->Row_Height(), 15) << "designing: the table's own";
  run.report.Designing = false;

  // Every data-table column after the first three becomes a summed number
  // column; "SUM" columns go after the others.
  O_Data_Table data;
  // CODE, NAME and KIND are the three that are skipped. "sum_total" comes first of the rest and in
  // lower case, so the result shows both that it is moved behind JAN and FEB and that its prefix
  // is found whatever its case.
  for (const char* id : {"CODE", "NAME", "KIND", "sum_total", "JAN", "FEB"}) data.Add_Column(id, IS_NUMBER, id);
  // Index 4 is JAN, counted from 0. Its caption must reach the new column, while its id serves as
  // the field name.
  data.Get_Column_Item(4)->Caption().Assign(Utf8_To_Cp1256("يناير"), "January");
  EXPECT_EQ(Add_Sum_Columns_From_Data_Table(*run.table, data, "SALES_D"), 3);
  ASSERT_EQ(run.table->Column_Count(), 3);
  EXPECT_EQ(run.table->Get_Column(0)->Id(), "JAN");
  EXPECT_EQ(run.table->Get_Column(1)->Id(), "FEB");
  EXPECT_EQ(run.table->Get_Column(2)->Id(), "SUM_TOTAL");
  const O_Rep_Column* jan = run.table->Get_Column(0);
  EXPECT_NE(dynamic_cast<const O_Rep_Num_Column*>(jan), nullptr);
  EXPECT_EQ(jan->Summed, kLogicTrue);
  EXPECT_EQ(jan->Prn_Rep_Sum, kLogicTrue);
  EXPECT_EQ(jan->Width(), 60);
  EXPECT_EQ(jan->Dict_Id(), "SALES_D");
  EXPECT_EQ(jan->Caption.LText(), "January");
  EXPECT_EQ(jan->Fld_Name_Arab, "JAN");
  O_Data_Table narrow;
  for (const char* id : {"A", "B"}) narrow.Add_Column(id, IS_TEXT, id);
  // With two columns there is nothing after the first three, so the call returns 0 and adds
  // nothing; the count of 2 after the removal below relies on that.
  EXPECT_EQ(Add_Sum_Columns_From_Data_Table(*run.table, narrow, ""), 0);
  // These columns were made by Add_Sum_Columns_From_Data_Table and belong to the table, not to
  // run.columns, so taking one out must also release it. JAN stood at index 0 and can no longer be
  // found by id.
  run.table->remove_Column_by_index(0);
  EXPECT_EQ(run.table->Column_Count(), 2) << "an owned column is freed";
  EXPECT_EQ(run.table->Column("JAN"), nullptr);
}

// ---- Rows -------------------------------------------------------------------------

TEST(Report_Table_Rows, Refused_Limited_User_And_Coloured_Rows) {
  // A refused row prints nothing and takes no number.
  {
    Table_Run run;
    run.rows = make_rows({{"A", IS_TEXT}}, {{"r1"}, {"r2"}, {"r3"}});
    run.table->Data_table = run.rows.get();
    O_Rep_Column& a = run.column<O_Rep_Text_Column>("A", 80);
    std::vector<int> numbers;
    run.table->Before_Print_Row = [&](T_Logic& result) {
      // Current_Row counts from 0, so the refused row is r2. Row_No counts printed rows from 1,
      // which makes r3 number 2.
      if (run.rows->Current_Row() == 1) result = kLogicFalse;
    };
    // Runs for printed rows only: two numbers are collected from three data rows.
    run.table->After_Print_Row = [&] { numbers.push_back(run.table->Row_No); };
    run.report.FireReport(pdScreen);
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &a, epColumnData)), (std::vector<std::string>{"r1", "r3"}));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(run.table->Data_order_Row_No, 2);
  }
  // max_rows on a data-list table: three rows, none after the third.
  for (const bool with_user_rows : {false, true}) {
    SCOPED_TRACE(with_user_rows);
    Table_Run run;
    run.rows = make_rows({{"A", IS_TEXT}}, {{"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}});
    o_rep_table_data_list list(&run.report.Panel());
    // The table that comes with Table_Run is hidden, so that the list is the one table printing
    // here.
    run.table->Item_Mode = imHidden;
    list.Data_table = run.rows.get();
    // The limit counts user rows as well. With them the order is r1, user, r2, which already makes
    // three, so the user row after r2 and the data rows from r3 on are not printed.
    list.max_rows = 3;
    O_Rep_Text_Column a(&list);
    a.SetId("A");
    a.SetFld_Name("A");
    if (with_user_rows)
      list.User_After_Print_Event = [](T_basic_rep_table_Print_type&, O_Flds& a_flds, O_Flds&) {
        a_flds.Add_Text_Fld("A", "user");
      };
    run.report.FireReport(pdScreen);
    const std::vector<std::string> expected =
        with_user_rows ? std::vector<std::string>{"r1", "user", "r2"} : std::vector<std::string>{"r1", "r2", "r3"};
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &a, epColumnData)), expected);
  }
  // A user row without a field for a column leaves its cell empty.
  {
    Table_Run run;
    run.rows = make_rows({{"A", IS_TEXT}, {"B", IS_TEXT}}, {{"a1", "b1"}});
    run.table->Data_table = run.rows.get();
    O_Rep_Column& a = run.column<O_Rep_Text_Column>("A", 80);
    O_Rep_Column& b = run.column<O_Rep_Text_Column>("B", 80);
    run.table->User_Before_Print_Event = [](T_basic_rep_table_Print_type&, O_Flds& a_flds, O_Flds& l_flds) {
      // Two field lists go in, one for each language; the text compared below is the one from
      // a_flds.
      a_flds.Add_Text_Fld("A", "only a");
      l_flds.Add_Text_Fld("A", "only a (2)");
    };
    run.report.FireReport(pdScreen);
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &a, epColumnData)), (std::vector<std::string>{"only a", "a1"}));
    // The user row gives B no element at all, so the list holds just "b1". That differs from a
    // column whose field the data lacks, which prints an empty text for each row.
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &b, epColumnData)), (std::vector<std::string>{"b1"}));
  }
  // A row colour reaches this table's elements of that row only.
  {
    Table_Run run;
    run.rows = make_rows({{"A", IS_TEXT}}, {{"x"}, {"y"}});
    run.table->Data_table = run.rows.get();
    O_Rep_Column& a = run.column<O_Rep_Text_Column>("A", 80);
    // A second table with the same column id and a row of its own number 1. If the colour were
    // applied by row number or column id alone, it would reach this table's cell too.
    o_rep_table other(&run.report.Panel());
    auto other_rows = make_rows({{"A", IS_TEXT}}, {{"z"}});
    other.Data_table = other_rows.get();
    O_Rep_Text_Column oa(&other);
    oa.SetId("A");
    oa.SetFld_Name("A");
    constexpr T_Color kRed = 0x0000FF;
    run.table->After_Print_Row = [&] {
      // The row's elements already exist when this event runs, so the colour is put on cells that
      // have been made, not on ones still to come.
      if (run.table->Row_No == 1) run.table->Set_Row_Color(1, kRed);
    };
    run.report.FireReport(pdScreen);
    const std::vector<O_Element*> cells = column_cells(run.report, 0, &a, epColumnData);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->Own_Color(), kRed);
    EXPECT_NE(cells[1]->Own_Color(), kRed);
    EXPECT_NE(column_cells(run.report, 0, &a, epColumnHeader).at(0)->Own_Color(), kRed);
    EXPECT_NE(column_cells(run.report, 0, &oa, epColumnData).at(0)->Own_Color(), kRed);
  }
}

TEST(Report_Table_Rows, Data_Order_Numbers_Go_On_Over_Records_And_Restart_With_A_Run) {
  Table_Run run;
  run.rows = make_rows({{"A", IS_TEXT}}, {{"r1"}, {"r2"}});
  run.table->Data_table = run.rows.get();
  run.column<O_Rep_Text_Column>("A", 80);
  int records = 0;
  // Calls 1 and 2 answer true and call 3 answers false, yet three records are printed: the answer
  // tells whether another record follows the present one.
  run.report.OnScope = [&](O_Query*, T_Logic& ok) { ok = ++records < 3 ? kLogicTrue : kLogicFalse; };
  std::vector<int> row_numbers;
  run.table->After_Print_Row = [&] { row_numbers.push_back(run.table->Row_No); };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // The counter has to go back to 0 before the second pass; left at 3, it would make the first
    // answer false and end the run after one record.
    records = 0;
    row_numbers.clear();
    run.report.ReleaseReport();
    run.report.FireReport(pdScreen);
    // The second pass expects 6 again, not 12: the number runs on over the records of one run but
    // not over two runs.
    EXPECT_EQ(run.table->Data_order_Row_No, 6) << "three records of two rows";
    EXPECT_EQ(row_numbers, (std::vector<int>{1, 2, 1, 2, 1, 2})) << "Row_No restarts with every record";
  }
}

// ---- Totals --------------------------------------------------------------------------

TEST(Report_Table_Totals, Accumulating_Column_And_Footers_By_Page_Count) {
  // 10, 20, 30 accumulate to 10, 30, 60; both totals end at 60.
  {
    Table_Run run;
    run.rows = make_rows({{"N", IS_NUMBER}}, {{"10"}, {"20"}, {"30"}});
    run.table->Data_table = run.rows.get();
    run.table->Footer_Draw = kLogicTrue;
    auto& n = run.column<O_Rep_Num_Column>("N", 80);
    n.make_column_summed();
    n.Accumlated = kLogicTrue;
    // Starting at -1 makes the checks below fail if the footer event never runs, as neither total
    // can then be 60.
    long double page_total = -1, rep_total = -1;
    // The totals have to be read here, because they are reset to 0 once the table is done.
    run.table->Before_Print_Rep_Footer = [&] {
      page_total = n.Page_Total();
      rep_total = n.Rep_Total();
    };
    run.report.FireReport(pdScreen);
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &n, epColumnData)), (std::vector<std::string>{"10", "30", "60"}));
    // The total is the sum of the amounts, 10 + 20 + 30, and not of the accumulated texts, which
    // would give 10 + 30 + 60 = 100.
    EXPECT_EQ(page_total, 60);
    EXPECT_EQ(rep_total, 60);
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &n, epColumnFooter)), (std::vector<std::string>{"60"}))
        << "one page with a report footer: no page footer";
    EXPECT_EQ(n.Rep_Total(), 0) << "reset after the table";
  }
  // On two pages both footers print; the page totals add up to the report's.
  {
    // A page 3 inches high cannot hold 40 rows. The values 1 to 40 add up to 40 * 41 / 2 = 820,
    // the number the report total and the sum of the page totals must both reach.
    Table_Run run(3);
    std::vector<std::vector<std::string>> values;
    for (int i = 1; i <= 40; ++i) values.push_back({std::to_string(i)});
    run.rows = make_rows({{"N", IS_NUMBER}}, values);
    run.table->Data_table = run.rows.get();
    run.table->Footer_Draw = kLogicTrue;
    auto& n = run.column<O_Rep_Num_Column>("N", 80);
    n.make_column_summed();
    run.report.FireReport(pdScreen);
    ASSERT_GE(run.report.PageCount(), 2);
    long double pages = 0;
    int data_rows = 0;
    for (int p = 0; p < run.report.PageCount(); ++p) {
      SCOPED_TRACE(p);
      const std::vector<O_Element*> footers = column_cells(run.report, p, &n, epColumnFooter);
      const bool last = p + 1 == run.report.PageCount();
      // The last page holds two footer cells, the page total first and the report total after it;
      // the pages before hold just the page total. This must be an ASSERT, since the lines below
      // index into the list.
      ASSERT_EQ(footers.size(), last ? 2u : 1u);
      long double sum = 0;
      for (const O_Element* cell : column_cells(run.report, p, &n, epColumnData)) {
        sum += cell->Arabic_Value().AsNum();
        ++data_rows;
      }
      EXPECT_EQ(footers[0]->Arabic_Value().AsNum(), sum) << "page total of the page's rows";
      pages += footers[0]->Arabic_Value().AsNum();
      if (last) {
        EXPECT_EQ(footers[1]->Arabic_Value().AsNum(), 820);
      }
    }
    EXPECT_EQ(data_rows, 40);
    EXPECT_EQ(pages, 820);
    EXPECT_TRUE(run.report.Notes().empty());
  }
}

TEST(Report_Table_Totals, Footer_Cells_By_Kind_And_Width_Of_Shown_Columns) {
  // No report is fired here: the footer cells are asked for straight from the columns, so each
  // rule shows without any page around it.
  Table_Run run;
  auto& summed = run.column<O_Rep_Num_Column>("S", 60);
  summed.make_column_summed();
  summed.Prn_Page_Sum = kLogicFalse;
  auto& plain = run.column<O_Rep_Num_Column>("P", 60);
  // A number column that is not summed has no total to show, so its footer cell carries the
  // caption, in both languages.
  plain.Footer_Draw = kLogicTrue;
  plain.Footer_Caption().Assign(Utf8_To_Cp1256("المجموع"), "Total");
  auto& text = run.column<O_Rep_Text_Column>("T", 60);
  EXPECT_EQ(summed.Generate_Footer_Element(0, 0, 60, 15), nullptr) << "summed without a page sum: no cell";
  std::unique_ptr<O_Element> caption = plain.Generate_Footer_Element(0, 0, 60, 15);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Latin_Value().AsText(), "Total");
  EXPECT_EQ(caption->Arabic_Value().AsText(), Utf8_To_Cp1256("المجموع"));
  struct Case {
    // The table's switch alone gives a cell without text, which keeps the footer band closed under
    // this column; with both off there is no cell; the column's own switch alone gives a cell with
    // the caption.
    T_Logic table_footer, column_footer;
    bool cell, empty;
  };
  const Case cases[] = {{kLogicTrue, kLogicFalse, true, true},
                        {kLogicFalse, kLogicFalse, false, false},
                        {kLogicFalse, kLogicTrue, true, false}};
  // Set before the loop, so the empty cell of the first case comes from the column's switch and
  // not from a missing caption.
  text.Footer_Caption().Assign("a", "l");
  for (const Case& c : cases) {
    run.table->Footer_Draw = c.table_footer;
    text.Footer_Draw = c.column_footer;
    std::unique_ptr<O_Element> cell = text.Generate_Footer_Element(0, 0, 60, 15);
    EXPECT_EQ(cell != nullptr, c.cell) << int(c.table_footer) << int(c.column_footer);
    if (cell) {
      EXPECT_EQ(cell->Arabic_Value().AsText().empty(), c.empty);
    }
  }

  // Showing a hidden column that counts widens the report by its width.
  auto& wide = run.column<O_Rep_Text_Column>("W", 45);
  wide.Width_Affect_Rep_Width = kLogicTrue;
  // The column starts out hidden, so the width read next does not count its 45 yet. From there,
  // showing adds 45, hiding takes it away, and showing adds it again.
  wide.Set_Designed_Mode(imHidden);
  const int width = run.report.ReportWidth();
  wide.SetItem_Mode(imVisible);
  EXPECT_EQ(run.report.ReportWidth(), width + 45);
  wide.SetItem_Mode(imHidden);
  EXPECT_EQ(run.report.ReportWidth(), width);
  wide.SetItem_Mode(imVisible);
  wide.SetItem_Mode(imAlwaysHidden);
  EXPECT_EQ(run.report.ReportWidth(), width + 45) << "always hidden: the width stays";
}

// ---- What the table cannot use --------------------------------------------------------

TEST(Report_Table_Faults, Missing_Fields_Names_And_Pages_Too_Small_Are_Noted) {
  // Fields the rows lack, a master column and a title that are not there:
  // one note each, the cells printed as without them.
  {
    Table_Run run;
    run.rows = make_rows({{"A", IS_TEXT}}, {{"a1"}, {"a2"}, {"a3"}});
    run.table->Data_table = run.rows.get();
    O_Rep_Column& a = run.column<O_Rep_Text_Column>("A", 50);
    O_Rep_Column& nope = run.column<O_Rep_Text_Column>("NOPE", 50);
    O_Rep_Column& gone = run.column<O_Rep_ID_Column>("GONE", 50, "ALSO_GONE");
    O_Rep_Column& lookup = run.column<O_Rep_ID_Column>("LOOKUP", 50, "A");
    lookup.Master_Column_Id = "GHOST";
    lookup.Parent_Title_Item = "NOBODY";
    run.report.FireReport(pdScreen);
    // The four are NOPE's field, GONE's field ALSO_GONE, LOOKUP's master column GHOST and its
    // title NOBODY. There are three rows, so a note made for each row would give more than four.
    // The lambda gathers the note texts for the message if the count is wrong.
    EXPECT_EQ(run.notes(kErr_Report_Field_Not_In_Query), 4) << [&] {
      std::string all;
      for (const T_Rep_Note& note : run.report.Notes()) all += note.text + "\n";
      return all;
    }();
    bool named = false;
    for (const T_Rep_Note& note : run.report.Notes())
      named = named || (note.text.find("table Lines, column NOPE, field NOPE") != std::string::npos);
    EXPECT_TRUE(named);
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &nope, epColumnData)), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &gone, epColumnData)), (std::vector<std::string>{"", "", ""}));
    // LOOKUP reads field A, which exists; the missing master column and title are noted but do not
    // keep its values from printing.
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &lookup, epColumnData)),
              (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &a, epColumnData)), (std::vector<std::string>{"a1", "a2", "a3"}));
  }
  // A page of 60 pixels holds no row: noted, and the run ends.
  {
    // At 96 pixels to the inch this comes to 60 pixels.
    Table_Run run(60.0 / 96);
    run.rows = make_rows({{"A", IS_TEXT}}, {{"a1"}, {"a2"}});
    run.table->Data_table = run.rows.get();
    O_Rep_Column& a = run.column<O_Rep_Text_Column>("A", 50);
    run.report.FireReport(pdScreen);
    // What matters is that the run ends at all: a row that fits on no page must not start one new
    // page after another.
    EXPECT_EQ(run.report.Process_Status, Processed);
    EXPECT_EQ(run.notes(kErr_Report_Page_Too_Small), 1);
    EXPECT_LE(run.report.PageCount(), 1);
    EXPECT_TRUE(column_cells(run.report, 0, &a, epColumnData).empty());
  }
  // A page header taller than the page leaves no room either: the run ends.
  {
    Table_Run run;
    O_PageHeader header(&run.report.Panel());
    // The page is 11 * 96 = 1056 pixels high, so a header of 5000 cannot fit, and nothing is left
    // below it for the table.
    header.SetBounds(0, 0, 600, 5000);
    run.rows = make_rows({{"A", IS_TEXT}}, {{"a1"}, {"a2"}});
    run.table->Data_table = run.rows.get();
    O_Rep_Column& a = run.column<O_Rep_Text_Column>("A", 50);
    run.report.FireReport(pdScreen);
    EXPECT_EQ(run.report.Process_Status, Processed);
    EXPECT_EQ(run.notes(kErr_Report_Page_Too_Small), 2) << "the header's and the table's";
    EXPECT_EQ(run.report.PageCount(), 1);
    EXPECT_TRUE(column_cells(run.report, 0, &a, epColumnData).empty());
  }
}

// ---- Definitions -------------------------------------------------------------------------

TEST(Report_Table_Definitions, Tables_And_Columns_Load_With_The_Defaults_Of_Made_Ones) {
  // The ids are in lower case and the fields that the second half compares, such as Row_Height or
  // the columns' Header_Draw, are left out on purpose of the comparison: what they hold after
  // loading are the defaults.
  const char* definition = R"({
    "Bands": [
      {"Class": "o_rep_table", "Name": "Lines", "Id": "lines", "Ver_Lines": "1", "max_rows": 7,
       "Columns": [
         {"Class": "O_Rep_ID_Column", "Name": "Code", "Id": "code", "Fld_Name": "CODE", "disable_prefix": "1"},
         {"Class": "O_Rep_Num_Column", "Name": "Amount", "Id": "amount", "Fld_Name": "AMOUNT", "Summed": "1",
          "Accumlated": "1", "Line_No": 2, "Footer_Caption": {"LText": "Total"}, "Negative_Format": "nfSigned"},
         {"Class": "O_Rep_Text_Column", "Name": "Name", "Id": "name", "Fld_Name_Arab": "A_NAME",
          "Fld_Name_Latin": "L_NAME", "Parent_Title_Item": "head"}
       ],
       "Labels": [{"Class": "O_Rep_Label_Item", "Name": "Head", "Id": "head", "Caption": {"LText": "Names"}}]}
    ]
  })";
  Test_Scope scope;
  O_Report report;
  // Receives the controls the load creates. It must live as long as the table and columns found
  // through the report are used below.
  O_Rep_Controls owned;
  std::string error;
  ASSERT_EQ(Load_Report_With_Bands(report, "table.json", definition, nullptr, owned, error), 0) << error;
  auto* table = dynamic_cast<o_rep_table*>(report.first_rep_table());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Column_Count(), 3);
  EXPECT_EQ(table->Max_Lines(), 2);
  EXPECT_EQ(table->max_rows, 7);
  EXPECT_EQ(table->Header_Labels().size(), 1u);
  // Ids are found whatever their case: "AMOUNT" here and "code" further down both name columns
  // that the definition writes in lower case.
  auto* amount = dynamic_cast<O_Rep_Num_Column*>(table->Column("AMOUNT"));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->Accumlated, kLogicTrue);
  EXPECT_EQ(amount->Footer_Caption().LText(), "Total");
  EXPECT_EQ(amount->Negative_Format, nfSigned);
  EXPECT_EQ(table->Column("code")->disable_prefix, kLogicTrue);

  // Made in code: the defaults of a read one.
  O_Report made_report;
  // The band and its columns are handed back as unique pointers, so the test owns them. They are
  // declared after made_report, and the columns after the band, so each goes before what it was
  // built on.
  std::unique_ptr<o_rep_table> made = Create_Table_Band(made_report, "lines");
  std::unique_ptr<O_Rep_Column> made_code = Create_Table_Column(*made, "id");
  std::unique_ptr<O_Rep_Column> made_amount = Create_Table_Column(*made, "NUM");
  // The kind is matched whatever its case, as "id" and "NUM" show; an unknown kind gives null
  // instead of a column.
  EXPECT_EQ(Create_Table_Column(*made, "CHART"), nullptr);
  made->Loaded();
  EXPECT_EQ(made->Id, "LINES");
  const O_Rep_Column* read_code = table->Column("code");
  EXPECT_EQ(made_code->Line_No, read_code->Line_No);
  EXPECT_EQ(made_code->Header_Draw, read_code->Header_Draw);
  EXPECT_EQ(made_code->Footer_Draw, read_code->Footer_Draw);
  EXPECT_EQ(made_code->Single_Value, read_code->Single_Value);
  EXPECT_EQ(made_amount->Alignment(), amount->Alignment());
  EXPECT_EQ(made->Row_Height(), table->Row_Height());
  EXPECT_EQ(made->Left_Margin(), table->Left_Margin());
  EXPECT_EQ(made->Col_Separator(), table->Col_Separator());
  EXPECT_EQ(made->Rep_Footer_Draw, table->Rep_Footer_Draw);

  // A column on anything but a table fails the load.
  const char* wrong = R"({"Bands": [{"Class": "O_PageHeader", "Columns": [{"Class": "O_Rep_Num_Column"}]}]})";
  O_Report bad;
  O_Rep_Controls bad_owned;
  // The load does not let the failure escape as an exception: it returns the code and puts the
  // reason into error.
  EXPECT_EQ(Load_Report_With_Bands(bad, "bad.json", wrong, nullptr, bad_owned, error), kDefinition_Load_Error);
  EXPECT_NE(error.find("Item Must Be Created On Report Table "), std::string::npos) << error;
  O_PageHeader header(&bad.Panel());
  // The braces are needed: with parentheses the statement would be read as declaring a reference
  // named header, not as building a column on it.
  EXPECT_THROW(O_Rep_Num_Column{&header}, std::invalid_argument);
}

// ---- A page to look at --------------------------------------------------------------------

TEST(Report_Table_Paint, A_Page_In_Both_Languages) {
  for (const T_Language language : {ARABIC, LATIN}) {
    SCOPED_TRACE(int(language));
    Table_Run run;
    // Both are set, so that the report is created and shown in the same language on each pass.
    run.report.SetLanguage(language);
    run.report.SetCreate_Language(language);
    run.rows = make_rows({{"CODE", IS_TEXT}, {"A_NAME", IS_TEXT}, {"L_NAME", IS_TEXT}, {"AMOUNT", IS_NUMBER}},
                         {{"C-001", Utf8_To_Cp1256("مخزن الرياض"), "Riyadh store", "1250.5"},
                          {"C-002", Utf8_To_Cp1256("فرع جدة"), "Jeddah branch", "980"},
                          {"C-003", Utf8_To_Cp1256("توزيع الدمام"), "Dammam delivery", "-45.25"}});
    run.table->Data_table = run.rows.get();
    run.table->SetVer_Lines(kLogicTrue);
    run.table->Footer_Draw = kLogicTrue;
    auto& code = run.column<O_Rep_ID_Column>("CODE", 80);
    code.Caption.Assign(Utf8_To_Cp1256("الرمز"), "Code");
    auto& name = run.column<O_Rep_Text_Column>("NAME", 200);
    // The rows have no NAME field. These two names send each language to its own column, so the
    // page shows A_NAME or L_NAME.
    name.Fld_Name_Arab = "A_NAME";
    name.Fld_Name_Latin = "L_NAME";
    name.Caption.Assign(Utf8_To_Cp1256("الاسم"), "Name");
    name.Footer_Draw = kLogicTrue;
    name.Footer_Caption().Assign(Utf8_To_Cp1256("الإجمالي"), "Total");
    auto& amount = run.column<O_Rep_Num_Column>("AMOUNT", 100);
    amount.Caption.Assign(Utf8_To_Cp1256("المبلغ"), "Amount");
    amount.Format().SetDec(2);
    amount.make_column_summed();
    run.report.FireReport(pdScreen);
    ASSERT_EQ(run.report.PageCount(), 1);
    // 1250.5 + 980 - 45.25 = 2185.25, printed with the two decimals set above and a thousands
    // separator.
    EXPECT_EQ(cell_texts(column_cells(run.report, 0, &amount, epColumnFooter)),
              (std::vector<std::string>{"2,185.25"}));
    const QImage image = paint_report_page(run.report, 0);
    int dark = 0;
    // Looks only at the top 200 pixel rows, where the table starts, and counts pixels darker than
    // middle grey. The check is loose on purpose of fonts: it tells a drawn page from a blank one,
    // not a right one from a wrong one.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 200) << "the table is drawn";
    // The pictures are saved only when the variable is set, one name for each language so that the
    // second pass does not overwrite the first. The folder must already exist, as save does not
    // create it, and its result is not checked.
    if (const char* folder = std::getenv("VDO_REPORT_GRAB_DIR"))
      image.save(QString::fromStdString(std::string(folder) + (language == ARABIC ? "/table_ar.png" : "/table_en.png")));
  }
}

}  // namespace
}  // namespace vdo
