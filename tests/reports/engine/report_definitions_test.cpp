// A report read with its page bands and items from one definition: the
// properties of each class, handlers bound by name, and the wrong parents
// that fail the load naming the file and key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/base/form_base.h"
#include "reports/engine/model/rep_definitions.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"

namespace vdo {
namespace {

// The screen whose methods a definition can name as handlers. Each handler only logs its call, so
// a test can tell which ones were bound and in what order they ran.
class Band_Screen : public o_Abs_form {
 public:
  Band_Screen() { Create(nullptr); }
  const O_Form_Handlers& Form_Handlers() const override {
    // Built once, on first use, and shared by all screens. That works because the table holds
    // member pointers and no object; the calls still land in the `calls` of the screen given to
    // the load.
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Header_Before", &Band_Screen::Header_Before);
      t.Add("Code_Click", &Band_Screen::Code_Click);
      return t;
    }();
    return table;
  }
  // The answer is left as it was passed in, so the header still prints when it is fired below.
  void Header_Before(T_Logic&) { calls.push_back("before"); }
  // The element is not looked at, which is why the test can pass a null one.
  void Code_Click(O_Element*) { calls.push_back("click"); }
  std::vector<std::string> calls;
};

TEST(Report_Definitions, A_Header_With_Six_Kinds_Of_Items_Loads) {
  // Report_Title and System_Item name the item "title" ahead of the Items list that defines it, so
  // those names can be resolved only once the items have been made. Note and the items after it
  // have no Id and are found by Name. The footer gives no Height, so that its default shows.
  const char* definition = R"({
    "Name": "Sales_Report",
    "ReportWidth": 600,
    "Report_Title": "Title",
    "Bands": [
      {"Class": "O_PageHeader", "Name": "Head", "Height": 90, "One_Time_Only": "1",
       "Before_Print": "Header_Before", "Cap_Text": {"LText": "Header"}, "System_Item": "title",
       "Items": [
         {"Class": "O_Rep_Label_Item", "Name": "Title", "Id": "title", "Caption": {"LText": "Sales"}},
         {"Class": "O_ID_Item", "Name": "Cust", "Id": "cust", "Fld_Name": "CODE", "OnDouble_Click": "Code_Click"},
         {"Class": "O_Text_Item", "Name": "Note", "Top": 20, "Fld_Name_Arab": "NOTE_A", "Fld_Name_Latin": "NOTE_L"},
         {"Class": "O_Num_Item", "Name": "Amount", "Width": 80, "Align": "iaRight",
          "Negative_Format": "nfReverseSign", "PrintingFormat": "nfWindows", "Calculated": "1", "Calc_Exp": "A+B"},
         {"Class": "O_Date_Item", "Name": "Day", "Date_Type": "HEJRY", "Date_Type_Original": "0"},
         {"Class": "O_Line_Item", "Name": "Rule", "Top": 70, "Line_Direction": "ldVertical", "Item_Mode": "imAlwaysVisible"},
         {"Class": "O_Picture_Item", "Name": "Logo", "FileName": "no_such_logo.png"}
       ]},
      {"Class": "O_PageFooter", "Name": "Foot", "Add_Height2Table": "0"}
    ]
  })";
  Band_Screen screen;
  O_Report report;
  // Declared after the screen and the report, so whatever the load puts in it is destroyed before
  // either of them.
  O_Rep_Controls owned;
  std::string error;
  // Zero means success. The pointers read below depend on the load, so a failure stops the test
  // here and prints the loader's message.
  ASSERT_EQ(Load_Report_With_Bands(report, "sales.json", definition, &screen, owned, error), 0) << error;
  O_PageHeader* header = report.PagehCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->Height(), 90);
  EXPECT_EQ(header->One_Time_Only, kLogicTrue);
  EXPECT_EQ(header->Cap_Text.LText(), "Header");
  EXPECT_EQ(header->Children().size(), 7u);
  ASSERT_NE(report.PageFCtrl(), nullptr);
  EXPECT_EQ(report.PageFCtrl()->Height(), 75) << "a footer's default height";
  EXPECT_EQ(report.PageFCtrl()->Add_Height2Table, kLogicFalse);
  EXPECT_EQ(report.Report_Title, header->get_rep_item("title"));
  EXPECT_EQ(header->System_Item, header->get_rep_item("title"));

  // The look-up ignores case: "CUST" finds the id written "cust". The cast then proves that the
  // Class key made the right type, since a wrong one gives null.
  auto* code = dynamic_cast<O_ID_Item*>(header->get_rep_item("CUST"));
  ASSERT_NE(code, nullptr);
  // A single Fld_Name serves both languages, so the Latin name is filled from it too.
  EXPECT_EQ(code->Fld_Name_Latin, "CODE");
  auto* note = dynamic_cast<O_Text_Item*>(header->get_rep_item("note"));
  ASSERT_NE(note, nullptr);
  // Note reads a different field for each language, so it must not count as having a single value.
  EXPECT_EQ(note->Single_Value, kLogicFalse);
  EXPECT_EQ(note->Fld_Name_Latin, "NOTE_L");
  EXPECT_EQ(note->Org_Top, 20) << "the designed bounds are recorded";
  auto* amount = dynamic_cast<O_Num_Item*>(header->get_rep_item("amount"));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->Data_Type(), IS_NUMBER);
  EXPECT_EQ(amount->Negative_Format, nfReverseSign);
  EXPECT_EQ(amount->PrintingFormat(), nfWindows);
  EXPECT_EQ(amount->Calc_Exp, "A+B");
  // 600 - 80 = 520, which needs both the report's width and the item's own width from the
  // definition.
  EXPECT_EQ(amount->Left(), 520) << "placed on the right of the 600-pixel report";
  auto* day = dynamic_cast<O_Date_Item*>(header->get_rep_item("day"));
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->Date_Type, HEJRY);
  auto* rule = dynamic_cast<O_Line_Item*>(header->get_rep_item("rule"));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Line_Direction, ldVertical);
  EXPECT_EQ(rule->Item_Mode(), imAlwaysVisible);
  auto* logo = dynamic_cast<O_Picture_Item*>(header->get_rep_item("logo"));
  ASSERT_NE(logo, nullptr);
  // The named file does not exist, so the picture type follows from the FileName being given and
  // not from a picture having been read.
  EXPECT_EQ(logo->PictureType(), ptFile);

  // The handlers are the screen's.
  report.AddPage();
  // Fired directly, the header asks Before_Print once, so "before" is logged a single time; a full
  // run asks twice for each header printed.
  EXPECT_EQ(header->Fire(report), kLogicTrue);
  code->Do_Double_Click(nullptr);
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"before", "click"}));
}

TEST(Report_Definitions, Wrong_Parents_And_Names_Fail_The_Load) {
  struct Case {
    const char* name;
    const char* json;
    const char* error;
  };
  // A table band gets past the "Parent Is Not A BLOCK" check and is refused by the narrower page
  // block check, so the two messages need separate cases. The handler, slot and key cases also
  // expect the name of the offending key in front of the message.
  const Case cases[] = {
      {"band on a band", R"({"Bands": [{"Class": "O_PageHeader", "Items": [{"Class": "O_PageFooter"}]}]})",
       "Parent Is Not A Report"},
      {"item on the report", R"({"Bands": [{"Class": "O_Num_Item"}]})", "Parent Is Not A BLOCK"},
      {"item on an item",
       R"({"Bands": [{"Class": "O_PageFooter", "Items": [{"Class": "O_Text_Item", "Items": [{"Class": "O_ID_Item"}]}]}]})",
       "Parent Is Not A BLOCK"},
      {"block item on a table band", R"({"Bands": [{"Class": "o_rep_table", "Items": [{"Class": "O_Date_Item"}]}]})",
       "Item Must Be Created On Page Block"},
      {"unknown class", R"({"Bands": [{"Class": "O_Chart"}]})", "unknown class \"O_Chart\""},
      {"unknown handler", R"({"Bands": [{"Class": "O_PageHeader", "After_Print": "No_Such"}]})",
       "After_Print: unknown handler \"No_Such\""},
      {"unknown slot item", R"({"Bands": [{"Class": "O_PageHeader", "Date_Item": "Nowhere"}]})",
       "Date_Item: unknown item \"Nowhere\""},
      {"unknown key", R"({"Bands": [{"Class": "O_PageFooter", "Items": [{"Class": "O_Line_Item", "Colour": 1}]}]})",
       "Colour: unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Screen, report and owner are new for each case, so what a failed load leaves half built
    // cannot affect the next one.
    Band_Screen screen;
    O_Report report;
    O_Rep_Controls owned;
    std::string error;
    EXPECT_EQ(Load_Report_With_Bands(report, "bad.json", c.json, &screen, owned, error), kDefinition_Load_Error);
    // A search from the end limited to position 0 matches only at the very start, so this checks
    // that the message begins with the file name. The case's own text may stand anywhere after it.
    EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vdo
