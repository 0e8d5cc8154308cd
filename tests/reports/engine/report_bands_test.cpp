// Page header and footer bands in a run: one-time bands, where their items
// go on the page, refusals before and after print, and how often the
// before-print handler runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"

namespace vdo {
namespace {

// A report of `records` records without page stamps.
struct Band_Run {
  // The two handlers stand in for a query: OnScope answers yes while `left` is above zero and
  // OnSkip takes one off, so a run of 3 goes out of scope after three skips. Both lambdas capture
  // `this`, so a Band_Run has to stay where it was built; handlers in a copy would still count on
  // the first object.
  explicit Band_Run(int records) : left(records) {
    report.SetReportWidth(600);
    // The list holds pointers because a braced list of the flags themselves would hold copies, and
    // clearing those would leave the report unchanged.
    for (T_Logic* flag : {&report.Print_Date, &report.Print_Time, &report.Print_User, &report.Print_PageNo,
                          &report.Print_System, &report.Print_Customer})
      *flag = kLogicFalse;
    report.OnScope = [this](O_Query*, T_Logic& ok) { ok = left > 0 ? kLogicTrue : kLogicFalse; };
    report.OnSkip = [this](O_Query*) { --left; };
  }
  O_Report report;
  int left;
};

// A label with an id on a band.
std::unique_ptr<O_Rep_Label_Item> label(O_BLOCK& band, const char* id, int top) {
  // The item reaches the band through its parent pointer, but the caller owns it. Keep the result
  // in a local declared after the band, so that the item is destroyed before the band it points
  // to.
  auto item = std::make_unique<O_Rep_Label_Item>(&band);
  item->SetId(id);
  item->Caption.Assign(id, id);
  item->SetBounds(10, top, 100, 20);
  return item;
}

// A table band whose rows take `breaks` page breaks.
class Breaking_Table : public o_rep_table {
 public:
  Breaking_Table(O_Rep_Control* parent, int breaks) : o_rep_table(parent), breaks_(breaks) {}
  // A page break makes the `top` passed in out of date, so after breaks the answer is the report's
  // own Current_Top. With no breaks `top` goes back unchanged and the table takes up no height.
  int Print_Table(O_CustomReport& report, int top) override {
    ++printed;
    for (int i = 0; i < breaks_; ++i) report.New_Page();
    return breaks_ > 0 ? report.Current_Top : top;
  }
  int printed = 0;

 private:
  int breaks_;
};

TEST(Page_Bands, One_Time_Header_On_The_First_Page_Footer_On_The_Last) {
  Band_Run run(1);
  O_PageHeader header(&run.report.Panel());
  header.SetBounds(0, 0, 600, 60);
  header.One_Time_Only = kLogicTrue;
  auto h = label(header, "HEAD", 10);
  O_PageFooter footer(&run.report.Panel());
  footer.One_Time_Only = kLogicTrue;
  auto f = label(footer, "FOOT", 5);
  // One record prints the table once, and its two breaks turn that into three pages, so there is a
  // middle page on which neither one-time band may appear.
  Breaking_Table table(&run.report.Panel(), 2);
  run.report.FireReport(pdScreen);
  ASSERT_EQ(run.report.PageCount(), 3);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    // Comparing two truth values checks both sides: the label is found on its own page and is
    // missing from the others.
    EXPECT_EQ(run.report.Get_Item_Element(page, "HEAD") != nullptr, page == 0);
    EXPECT_EQ(run.report.Get_Item_Element(page, "FOOT") != nullptr, page == 2);
  }
  // Without the flag both print on every page.
  Band_Run again(1);
  O_PageHeader every_header(&again.report.Panel());
  every_header.SetBounds(0, 0, 600, 60);
  auto h2 = label(every_header, "HEAD", 10);
  O_PageFooter every_footer(&again.report.Panel());
  auto f2 = label(every_footer, "FOOT", 5);
  Breaking_Table table2(&again.report.Panel(), 2);
  again.report.FireReport(pdScreen);
  ASSERT_EQ(again.report.PageCount(), 3);
  for (int page = 0; page < 3; ++page) {
    EXPECT_NE(again.report.Get_Item_Element(page, "HEAD"), nullptr) << page;
    EXPECT_NE(again.report.Get_Item_Element(page, "FOOT"), nullptr) << page;
  }
}

TEST(Page_Bands, Items_Go_To_The_Band_Top_On_A_Fresh_Page_Else_Below_Current_Top) {
  O_Report report;
  report.SetReportWidth(600);
  O_PageHeader header(&report.Panel());
  header.SetBounds(0, 0, 600, 60);
  header.SetActual_Top(30);
  header.SetActual_Left(7);
  auto item = label(header, "HEAD", 10);
  // Fire is called directly here, without a run that would start a page, so the test adds one for
  // the elements to land on.
  report.AddPage();
  struct Case {
    int current_top;
    int element_top;
  };
  // At Current_Top 0 the band's own top counts: 30 + 10 = 40. At 200 it is ignored and the item
  // goes to 200 + 10 = 210.
  const Case cases[] = {{0, 40}, {200, 210}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current_top);
    report.Current_Top = c.current_top;
    ASSERT_EQ(header.Fire(report), kLogicTrue);
    // The advance is the band's height of 60 in both cases; the band's top of 30 is not added to
    // it.
    EXPECT_EQ(report.Current_Top, c.current_top + 60);
    const O_Rep_Page* page = report.Pages().Get_Item(0);
    // Elements from the earlier case are still on the page, so the newest one is the last.
    const O_Element* e = page->Get_Element(page->Element_Count() - 1);
    EXPECT_EQ(e->ARect().Top, c.element_top);
    EXPECT_EQ(e->ARect().Left, 17) << "the band's left counts once";
    EXPECT_EQ(e->Parent_Item(), item.get());
  }
}

TEST(Page_Bands, Refused_Before_Or_After_Print_Leaves_The_Page) {
  struct Case {
    const char* name;
    T_Logic before, after;
  };
  const Case cases[] = {{"before print", kLogicFalse, kLogicTrue}, {"after print", kLogicTrue, kLogicFalse}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Report report;
    report.SetReportWidth(600);
    O_PageHeader header(&report.Panel());
    auto a = label(header, "A", 0);
    auto b = label(header, "B", 20);
    int on_print = 0;
    header.Before_Print = [&](T_Logic& r) { r = c.before; };
    header.After_Print = [&](T_Logic& r) {
      // Both elements exist by the time After_Print is asked, yet a refusal at this point must
      // still leave the page's element count as it was.
      EXPECT_EQ(header.Generated().size(), 2u) << "both items were generated";
      r = c.after;
    };
    header.On_Print = [&](O_Page_Block&) { ++on_print; };
    report.AddPage();
    // A starting value other than zero lets the check below catch a reset as well as an advance.
    report.Current_Top = 75;
    const int before_count = report.Element_Count();
    EXPECT_EQ(header.Fire(report), kLogicFalse);
    EXPECT_EQ(report.Element_Count(), before_count);
    EXPECT_EQ(report.Current_Top, 75);
    // On_Print comes between the two questions: a refusal before print keeps it from running,
    // while a refusal after print comes too late to stop it.
    EXPECT_EQ(on_print, c.before == kLogicTrue ? 1 : 0);
    EXPECT_EQ(header.Current_Item, nullptr);
  }
}

TEST(Page_Bands, Before_Print_Runs_Twice_Per_Header_Printed) {
  Band_Run run(3);
  O_PageHeader header(&run.report.Panel());
  header.SetBounds(0, 0, 600, 60);
  auto h = label(header, "HEAD", 10);
  int asked = 0;
  header.Before_Print = [&](T_Logic&) { ++asked; };
  run.report.FireReport(pdScreen);
  ASSERT_EQ(run.report.PageCount(), 3);
  // Three pages with one header each, asked twice, make 6. A handler that counts or changes
  // something must allow for the second call.
  EXPECT_EQ(asked, 6);
}

}  // namespace
}  // namespace vdo
