// The report read from its definition: properties whatever the key order,
// events bound to the screen's handlers by name, the title item by name,
// and the load errors that name the key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/base/form_base.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/report.h"

namespace vdo {
namespace {

// Loads report definitions from JSON text and checks the properties, the bound events and the
// error messages. Report_Screen offers its methods by name through Form_Handlers, and the loader
// ties the report's events to them. Each handler notes its call in `calls`, so the test can tell
// which events ran and in what order. The items a definition refers to have to exist before the
// load.
class Report_Screen : public o_Abs_form {
 public:
  Report_Screen() { Create(nullptr); }
  const O_Form_Handlers& Form_Handlers() const override {
    // Built once and shared by all screens: it holds pointers to methods, not to an object, so the
    // screen given to the loader decides whose `calls` is written.
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Scope_Rows", &Report_Screen::Scope_Rows);
      t.Add("Filter_Rows", &Report_Screen::Filter_Rows);
      t.Add("Refuse", &Report_Screen::Refuse);
      t.Add("Run_Done", &Report_Screen::Run_Done);
      return t;
    }();
    return table;
  }
  void Scope_Rows(O_Query*, T_Logic& ok) {
    calls.push_back("scope");
    // Answers false because the test passes in true; a handler that was not reached would leave
    // the true standing.
    ok = kLogicFalse;
  }
  void Filter_Rows(O_Query*, T_Logic& ok) {
    calls.push_back("filter");
    ok = kLogicTrue;
  }
  // Takes one argument where the row handlers take two. Such a difference in signature is what
  // makes Scope_Rows unfit for Before_New_Page in the error cases.
  void Refuse(T_Logic& result) {
    calls.push_back("refuse");
    result = kLogicFalse;
  }
  // Notes the sender's name, which proves that the report itself is passed on.
  void Run_Done(O_CustomReport& sender) { calls.push_back("done " + sender.Name()); }
  std::vector<std::string> calls;
};

TEST(Report_Published, Properties_Events_And_Title) {
  Report_Screen screen;
  O_Report report;
  O_PageHeader header(&report.Panel());
  O_Rep_Custom_Item title(&header);
  // The definition spells this in capitals, so the title is found whatever the case of its name.
  title.SetName("Title_Item");
  // Keys in an order unlike the table's.
  const char* definition = R"({
    "Report_Title": "TITLE_ITEM",
    "After_Event": "Run_Done",
    "Print_Date": "0",
    "Separate_Pages": "0",
    "Name": "Sales_Report",
    "ReportWidth": 700,
    "Color": 255,
    "Print_comp_logo": "1",
    "ignore_extra_where": "1",
    "OnScope": "Scope_Rows",
    "OnFilter": "Filter_Rows",
    "Before_Event": "Refuse",
    "OnSkip": ""
  })";
  std::string error;
  ASSERT_EQ(Load_Report_Definition(report, "sales.json", definition, &screen, error), 0) << error;
  EXPECT_EQ(report.Name(), "Sales_Report");
  EXPECT_EQ(report.ReportWidth(), 700);
  EXPECT_EQ(report.Color, 255);
  EXPECT_EQ(report.Separate_Pages, kLogicFalse);
  EXPECT_EQ(report.Print_Date, kLogicFalse);
  // Not in the definition, so this is the report's default, left alone by the load.
  EXPECT_EQ(report.Print_Time, kLogicTrue);
  EXPECT_EQ(report.Print_comp_logo, kLogicTrue);
  EXPECT_EQ(report.ignore_extra_where, kLogicTrue);
  EXPECT_EQ(report.Report_Title, &title);
  // An empty handler name leaves the event unbound and is no error.
  EXPECT_FALSE(report.OnSkip);

  // The bound events are the screen's: the refused run calls Before_Event
  // only; the scope, filter and after events answer as the screen says.
  report.FireReport(pdScreen);
  // Refuse answers false before a page is begun, and the run ends there.
  EXPECT_EQ(report.PageCount(), 0);
  T_Logic ok = kLogicTrue;
  // The handler ignores its query, so null will do.
  report.OnScope(nullptr, ok);
  EXPECT_EQ(ok, kLogicFalse);
  report.After_Event(report);
  // "refuse" comes from the run, the other two from the direct calls. Had the refused run called
  // After_Event, "done" would stand before "scope"; "filter" is missing because no record was
  // reached.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"refuse", "scope", "done Sales_Report"}));
}

TEST(Report_Published, Load_Errors_Name_The_Key) {
  struct Case {
    const char* name;
    const char* json;
    bool with_screen;
    // Null where the message is checked by its start alone.
    const char* error;
  };
  const Case cases[] = {
      {"unknown property", R"({"Print_Mood": "1"})", true, "rep.json: Print_Mood: unknown key"},
      {"unknown handler", R"({"OnFilter": "No_Such"})", true, "rep.json: OnFilter: unknown handler \"No_Such\""},
      {"handler of another kind", R"({"Before_New_Page": "Scope_Rows"})", true,
       "rep.json: Before_New_Page: unknown handler \"Scope_Rows\""},
      {"no screen", R"({"OnScope": "Scope_Rows"})", false,
       "rep.json: OnScope: no screen offers the handler \"Scope_Rows\""},
      {"unknown title item", R"({"Report_Title": "Missing"})", true, "rep.json: Report_Title: unknown item \"Missing\""},
      {"ill-typed flag", R"({"Print_Time": 1})", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen and report for each case, so nothing a failed load has set reaches the next
    // one.
    Report_Screen screen;
    O_Report report;
    std::string error;
    EXPECT_EQ(Load_Report_Definition(report, "rep.json", c.json, c.with_screen ? &screen : nullptr, error),
              kDefinition_Load_Error);
    if (c.error) {
      EXPECT_EQ(error, c.error);
    } else {
      // rfind from position 0 matches at the start or not at all, which makes it a prefix test.
      // The flag is a number where a string is wanted, and the wording after the key is left open.
      EXPECT_EQ(error.rfind("rep.json: Print_Time: ", 0), 0u) << error;
    }
  }
}

}  // namespace
}  // namespace vdo
