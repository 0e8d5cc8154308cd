// The report's page side: geometry with and without a configuration's
// margins, filing elements on the page being filled, finding elements, and
// copying one report's settings to another.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/paint/screen_metrics.h"
#include "core/session_info.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/report.h"

namespace vdo {
namespace {

// Calls the report's page methods one by one, without a run, and checks the sizes, elements and
// copied settings they leave behind. Host stands at the other end: it answers with fixed margins,
// ids and a printer height, and counts or lists what the report calls back. Several tests ask the
// same report before and after SetHost, so the difference shows what the host changes.
// Printed_Page has to be set before Add_Element, because it decides the page an element goes to.
class Host : public O_Report_Host {
 public:
  // A false answer leaves the caller's margins as they were and means there are none. The
  // parameter hides the member of the same name, hence this->.
  bool Report_Margins(T_Report_Margins& margins) override {
    if (!has_margins) return false;
    margins = this->margins;
    return true;
  }
  std::string Session_Id() override { return "S7"; }
  std::string Module_Id() override { return "DS"; }
  double Printer_Page_Height_In_Inch() override { return 10.5; }
  void Process_Messages() override { ++messages; }
  // Keeps the number and not the element, since the report holds on to nothing it prints at once.
  void Print_Element(O_Element& element) override { printed.push_back(element.No()); }
  void Element_Added(O_Element&) override { ++added; }

  bool has_margins = false;
  T_Report_Margins margins;
  int messages = 0;
  int added = 0;
  std::vector<int> printed;
};

TEST(Report_Model, Geometry_Without_And_With_Margins) {
  O_Report report;
  // Set before the height: while designing, the height given is taken as it is, whereas the next
  // test shows it replaced at run time.
  report.Designing = true;
  report.SetReportWidth(800);
  report.SetReportHeight(1000);
  EXPECT_EQ(report.NetReportWidth(), 800);
  EXPECT_EQ(report.NetReportHeight(), 1000);
  EXPECT_EQ(report.ReportBottom(), 1000);
  EXPECT_DOUBLE_EQ(report.Margin_Width_Ratio(), 1.0);
  EXPECT_DOUBLE_EQ(report.Margin_Height_Ratio(), 1.0);
  EXPECT_EQ(report.session_id(), Default_Session_Id());
  EXPECT_EQ(report.Module_Id(), "00");

  Host host;
  host.has_margins = true;
  // Horizontal margins widen the net width, 800 + 30 + 20 = 850, while vertical ones come out of
  // the height, 1000 - 40 - 60 = 900. The bottom is then 40 + 900 = 940. Both ratios compare what
  // is left inside the margins with the full size: 750/800 and 900/1000.
  host.margins = T_Report_Margins{30, 20, 40, 60};
  report.SetHost(&host);
  EXPECT_EQ(report.Left_Margin(), 30);
  EXPECT_EQ(report.Top_Margin(), 40);
  EXPECT_EQ(report.NetReportWidth(), 850);
  EXPECT_EQ(report.NetReportHeight(), 900);
  EXPECT_EQ(report.ReportBottom(), 940);
  EXPECT_DOUBLE_EQ(report.Margin_Width_Ratio(), 750.0 / 800.0);
  EXPECT_DOUBLE_EQ(report.Margin_Height_Ratio(), 0.9);
  EXPECT_EQ(report.session_id(), "S7");
  EXPECT_EQ(report.Module_Id(), "DS");

  // Changes the report's own width, 800 - 100 = 700, with no margin in the sum.
  report.Subtract_Width(100);
  EXPECT_EQ(report.ReportWidth(), 700);
}

TEST(Report_Model, Height_At_Run_Time_Is_The_Printer_Page) {
  O_Report report;
  // Designing is off here, so the 123 is ignored; at 96 dpi the result would be 11 * 96 = 1056.
  report.SetReportHeight(123);
  EXPECT_EQ(report.ReportHeight(), static_cast<int>(11 * Screen_PPI_Y())) << "11 inches without a printer";
  Host host;
  report.SetHost(&host);
  report.SetReportHeight(123);
  EXPECT_EQ(report.ReportHeight(), static_cast<int>(std::lround(10.5 * Screen_PPI_Y())));

  // Unlike the height, the width keeps the value given at run time, in pixels or in inches.
  report.SetReportWidth(3 * Screen_PPI_X());
  EXPECT_DOUBLE_EQ(report.ReportWidthInInch(), 3.0);
  report.SetReportWidthInInch(2.5);
  EXPECT_EQ(report.ReportWidth(), static_cast<int>(std::lround(2.5 * Screen_PPI_X())));
}

TEST(Report_Model, Elements_Are_Filed_On_The_Page_Being_Filled) {
  Host host;
  host.has_margins = true;
  host.margins = T_Report_Margins{25, 0, 0, 0};
  O_Report report;
  report.SetHost(&host);
  report.SetReportWidth(800);
  EXPECT_EQ(report.Current_Page, -1);
  // The answer is a character, so '0' has to be compared; used as a condition it would count as
  // true.
  EXPECT_EQ(report.valid_page_no(0), '0');

  // Filing on page 1 of an empty report also makes page 0, which is why the page count becomes 2.
  report.Printed_Page = 1;
  // The arguments are left, top, width and height: 10 + 25 = 35 at the left, and 35 + 50 = 85 at
  // the right.
  O_Element* filed = report.Add_Element(std::make_unique<O_Text_Element>(10, 100, 50, 19));
  ASSERT_NE(filed, nullptr);
  EXPECT_EQ(report.PageCount(), 2);
  EXPECT_EQ(filed->ARect().Left, 35) << "moved right by the left margin";
  EXPECT_EQ(filed->ARect().Right, 85);
  EXPECT_EQ(filed->Parent_Rep(), &report);
  EXPECT_EQ(filed->Page_No(), 1);
  EXPECT_EQ(host.messages, 1);
  EXPECT_EQ(host.added, 1);
  EXPECT_EQ(report.Element_Count(), 1);
  EXPECT_EQ(report.valid_page_no(1), '1');
  EXPECT_EQ(report.valid_page_no(2), '0');
  // The hit test uses the shifted rectangle, left edge included, so the original left of 10
  // misses. A page that does not exist gives null.
  EXPECT_EQ(report.GetElementFromPoint(1, 35, 100), filed);
  EXPECT_EQ(report.GetElementFromPoint(1, 10, 100), nullptr);
  EXPECT_EQ(report.GetElementFromPoint(7, 35, 100), nullptr);

  // Nothing is filed before the first page is begun.
  report.Printed_Page = -1;
  EXPECT_EQ(report.Add_Element(std::make_unique<O_Text_Element>(0, 0, 10, 10)), nullptr);
  EXPECT_EQ(report.Element_Count(), 1);

  // On the printer elements are printed at once and kept nowhere.
  report.Printed_Page = 0;
  report.Print_Device = pdPrinter;
  auto printed = std::make_unique<O_Text_Element>(0, 0, 10, 10);
  // Read before the move, which empties the pointer; the number is all that can identify the
  // element afterwards.
  const int number = printed->No();
  EXPECT_EQ(report.Add_Element(std::move(printed)), nullptr);
  EXPECT_EQ(host.printed, std::vector<int>{number});
  EXPECT_EQ(report.Element_Count(), 1);
}

TEST(Report_Model, Finding_Column_And_Item_Elements_And_The_Widest) {
  O_Report report;
  report.SetReportWidth(800);
  o_rep_table table;
  O_Rep_Column column(&table);
  column.SetId("AMOUNT");
  column.SetBounds(300, 0, 100, 20);
  O_Page_Block header;
  O_Rep_Item item(&header);
  item.SetId("TITLE");
  item.SetBounds(0, 0, 500, 20);
  // Without this the page is still -1 and Add_Element would file nothing.
  report.Printed_Page = 0;
  auto cell = [&](int top) {
    auto element = std::make_unique<O_Num_Element>(300, top, 100, 19);
    // The parent supplies the id and the part tells a data cell from other elements; both are set
    // while the element is still owned here.
    element->SetParent_Item(&column);
    element->SetElement_Parent(epColumnData);
    return report.Add_Element(std::move(element));
  };
  O_Element* first = cell(100);
  O_Element* second = cell(120);
  auto title = std::make_unique<O_Text_Element>(0, 10, 500, 19);
  title->SetParent_Item(&item);
  title->SetElement_Parent(epItem);
  O_Element* titled = report.Add_Element(std::move(title));

  // The last argument counts the column's cells from 0: 0 is the cell at 100, 1 the one at 120.
  EXPECT_EQ(report.Get_Column_Element(0, "AMOUNT", 1), second);
  EXPECT_EQ(report.Get_Column_Element(0, "AMOUNT", 0), first);
  EXPECT_EQ(report.Get_Column_Element(0, "amount", 0), nullptr) << "ids are compared as stored";
  EXPECT_EQ(report.Get_Column_Element(3, "AMOUNT", 0), nullptr);
  EXPECT_EQ(report.Get_Item_Element(0, "TITLE"), titled);
  EXPECT_EQ(report.Get_Item_Element(0, "AMOUNT"), nullptr);
  EXPECT_EQ(report.Max_Element_Repot_Width(), 500) << "the title spans 0..500";
  // Hiding the item after filing still takes effect, so visibility is asked of the parent when the
  // width is worked out. What remains is 300 + 100 + 1 = 401.
  item.SetItem_Mode(imHidden);
  EXPECT_EQ(report.Max_Element_Repot_Width(), 401) << "hidden elements do not count; a column cell ends at its left + width + 1";
}

TEST(Report_Model, Assign_Report_Copies_Size_Languages_And_Paging) {
  O_Report source;
  source.Designing = true;
  source.SetReportWidth(640);
  source.SetReportHeight(900);
  source.SetLanguage(LATIN);
  source.SetCreate_Language(LATIN);
  source.Current_Page = 2;
  source.Local_PageCount = 3;
  O_Rep_Item title;
  source.Report_Title = &title;
  O_Report copy;
  // The height of 900 arrives although Designing is not set on the copy by this test. The title is
  // copied as a pointer, so both reports refer to the same item.
  copy.Assign_Report(source);
  EXPECT_EQ(copy.ReportWidth(), 640);
  EXPECT_EQ(copy.ReportHeight(), 900);
  EXPECT_EQ(copy.Language(), LATIN);
  EXPECT_EQ(copy.Create_Language(), LATIN);
  EXPECT_EQ(copy.Current_Page, 2);
  EXPECT_EQ(copy.Local_PageCount, 3);
  EXPECT_EQ(copy.Report_Title, &title);
  copy.Init_Local_PageCount();
  EXPECT_EQ(copy.Local_PageCount, 0);
}

}  // namespace
}  // namespace vdo
