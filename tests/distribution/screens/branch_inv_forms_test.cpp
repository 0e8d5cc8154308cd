// The daily branch invoices' screens on both engines, offscreen: the
// generation run through its button and its count box (twice in one
// screen), an invoice looked up (its lines shown, an unknown number
// -1225, no save), the range printed one sheet per invoice in number order
// with message boxes on again afterwards, and grabs in both languages.
#include "distribution/screens/documents/branch_inv_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/documents/branch_inv.h"
#include "distribution/invoices/inv_schema.h"
#include "forms/base/report_services.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/grid/table_grid.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

using testing_ship_screens::Ship_Screens_Fixture;

// Each printed screen's invoice number, in order.
class Branch_Output : public O_Output_Services {
 public:
  // Stands in for the printer: it notes the number in the form's Doc_Id, or "?" when the form has
  // no such control, and reports success so that the run goes on to the next sheet.
  T_Logic Print_Form_PrePrinted(U_Abs_form& form) override {
    auto* id = dynamic_cast<O_Control*>(form.Get_Control("Doc_Id"));
    printed.push_back(id != nullptr ? Trim_Text(id->GetAsText()) : "?");
    // Taken during the call, the one moment the test can see the silent state of the run. Each
    // sheet overwrites it, so the last one decides.
    silent_while_printing = Is_Silent() == kLogicTrue;
    return kLogicTrue;
  }
  std::vector<std::string> printed;
  bool silent_while_printing = false;
};

// Builds the sales that the branch invoices are generated from and puts a recording printer in
// place of the real output services. The tests work on the same four sales, so the expected counts
// and sums below follow from the rows seeded in SetUp.
class Branch_Inv_Forms_Test : public Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    // Both schemas are registered before the base SetUp and before make_table asks for their
    // tables by name.
    Register_Invoice_Schema();
    Register_Branch_Inv_Schema();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : {"SA_INVOICES_ITEMS_TBL", "DS_BRANCH_INV_TBL", "DS_BRANCH_INV_ITEM_TBL"}) make_table(name);
    // A fatal failure inside make_table ends that call alone; without this check the rows would go
    // into tables that are not there.
    if (HasFatalFailure()) return;
    // Arabic names are stored in code page 1256, so the UTF-8 literals are converted on the way
    // in.
    for (const auto& [id, aname, lname] : {std::tuple{"1", "المركز الأول", "First centre"},
                                          std::tuple{"2", "المركز الثاني", "Second centre"}})
      row("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", id}, {"ANAME", Utf8_To_Cp1256(aname)}, {"LNAME", lname}});
    for (const auto& [id, aname, lname] : {std::tuple{"X", "صابون", "Soap"}, std::tuple{"Y", "شامبو", "Shampoo"}})
      row("ST_ITEM_TBL", {{"ITEM_ID", id}, {"ANAME", Utf8_To_Cp1256(aname)}, {"LNAME", lname}});
    // These make three invoices, one per centre and day: C1 and C2 share centre 1 on 1 March, C3
    // is centre 2 on that day, and C4 is centre 1 on 2 March.
    sale("C1", "1", "2024-03-01", "X", "3", "30");
    sale("C2", "1", "2024-03-01", "Y", "2", "9.5");
    sale("C3", "2", "2024-03-01", "X", "1", "10");
    sale("C4", "1", "2024-03-02", "X", "1", "10");
    previous_output_ = Register_Output_Services(&output_);
    // A separate flag is needed because a null previous_output_ is a valid earlier state and
    // cannot tell whether the registration took place.
    output_registered_ = true;
  }
  void TearDown() override {
    // Put back whatever was there, none included: a pointer to this
    // fixture's printer outliving it would be used by later tests.
    if (output_registered_) Register_Output_Services(previous_output_);
    Ship_Screens_Fixture::TearDown();
  }
  // One sale is a header and a single line, tied by the document type "CA" and the same DOC_ID.
  void sale(const std::string& id, const std::string& loc, const std::string& date, const std::string& item,
            const std::string& qty, const std::string& total) {
    row("AR_INV_TBL", {{"FLAG_TYPE", "CA"}, {"DOC_ID", id}, {"DOC_DATE", date}, {"SL_LOC_ID", loc}, {"VOID", "0"},
                       {"VOU_SIGN", "1"}, {"STORE_ID", "0001"}});
    row("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CA"}, {"DOC_ID", id}, {"ITEM_ID", item}, {"QTY", qty},
                                  {"NET_TOTAL", total}});
  }
  // The form gets full permission so that its buttons work, and the session error is cleared after
  // opening so that a leftover number is not taken for a failure of the next step. LATIN is the
  // default because the expected box texts are English.
  template <class Form>
  Form& open_as(const char* cls, T_Language language = LATIN) {
    Form& form = open<Form>(cls, language);
    form.Perm().Set_Full_Permission();
    Set_Session_Error_No(id_, 0);
    return form;
  }
  // Sets the date without validating the control, so what follows works on the raw entry.
  static void date(U_Abs_form& form, const char* name, const std::string& value) {
    control(form, name)->SetAsDate(value);
  }
  // A generation of the range through the screen's button.
  void generate(TP_DS_GENERATE_BRANCH_INV& form, const std::string& from, const std::string& to) {
    date(form, "FROM_DATE", from);
    date(form, "TO_DATE", to);
    // Cleared before the click, so last_box() speaks of this run alone.
    messages_.clear();
    form.Panel()->click_btn("SYS_BTN_PROCESS");
  }
  // Sorted by number, so front() is the lowest and back() the highest, which the expected messages
  // and the print order rely on.
  std::vector<std::string> numbers() { return rows("SELECT DOC_ID FROM " + table("DS_BRANCH_INV_TBL") + " ORDER BY DOC_ID"); }

  Branch_Output output_;
  O_Output_Services* previous_output_ = nullptr;
  bool output_registered_ = false;
};

// Runs each test on SQLite and on MariaDB.
INSTANTIATE_TEST_SUITE_P(Engines, Branch_Inv_Forms_Test,
                         testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Branch_Inv_Forms_Test, TheGenerationSaysWhatItMadeEachRun) {
  auto& form = open_as<TP_DS_GENERATE_BRANCH_INV>("TP_DS_GENERATE_BRANCH_INV");
  generate(form, "2024-03-01", "2024-03-02");
  std::vector<std::string> made = numbers();
  ASSERT_EQ(made.size(), 3u) << last_box();
  EXPECT_EQ(last_box(), "Invoices count 3 from No " + made.front() + " to No " + made.back());
  // Again in the same screen: its own counts, the new numbers.
  generate(form, "2024-03-02", "2024-03-02");
  made = numbers();
  // Still three after day 2 is generated again: its invoice takes the place of the earlier one
  // instead of standing beside it.
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(last_box(), "Invoices count 1 from No " + made.back() + " to No " + made.back());
  // The form's result record carries the last number too, for callers that do not read the box.
  EXPECT_EQ(form.Result()->Name_AsText("LAST_INV_ID"), made.back());
}

TEST_P(Branch_Inv_Forms_Test, AnInvoiceIsLookedUpButNeverSaved) {
  O_Flds result;
  // Generated by the function and not through the screen, and for day 1 alone, which gives one
  // invoice for each of the two centres.
  ASSERT_EQ(Generate_Branch_Invoices(id_, "2024-03-01", "2024-03-01", result), 0);
  const std::vector<std::string> made = numbers();
  ASSERT_EQ(made.size(), 2u);
  auto& form = open_as<TT_DS_BRANCH_INV>("TT_DS_BRANCH_INV");
  // The form has not been shown, so isVisible() would be false for every button; isVisibleTo()
  // tells whether the button would appear together with the form.
  EXPECT_FALSE(form.Panel()->Button("SYS_BTN_SAVE")->isVisibleTo(&form));
  EXPECT_FALSE(form.Panel()->Button("SYS_BTN_MODIFY")->isVisibleTo(&form));
  ASSERT_EQ(enter(form, "Doc_Id", made.front()), kLogicTrue) << last_box() << " " << form.RecExist();
  EXPECT_EQ(Trim_Text(control(form, "LOC_ID")->GetAsText()), "1");
  O_Grid& grid = *form.Items_Grid();
  // At least two and not exactly two, since the grid may keep blank rows after the lines.
  ASSERT_EQ(grid.Row_Count() >= 2, true);
  EXPECT_EQ(grid.Get_astext("ITEM_ID", 1), "X");
  EXPECT_EQ(Text2Num(grid.Get_astext("QTY", 1)), 3);
  EXPECT_EQ(grid.Get_astext("ITEM_ID", 2), "Y");
  // The price is derived from the sale's line: 9.5 for 2 pieces is 4.75.
  EXPECT_EQ(Text2Num(grid.Get_astext("PRICE", 2)), 4.75L);
  // The sum of both sales of the centre that day, 30 + 9.5.
  EXPECT_EQ(Text2Num(control(form, "NET_VAL")->GetAsText()), 39.5L);

  form.Clear_Form();
  messages_.clear();
  // Five past the highest number made, so it has the form of a real number but no invoice behind
  // it.
  EXPECT_EQ(enter(form, "Doc_Id", Inc_Code_Serial(made.back(), 5)), kLogicFalse);
  EXPECT_NE(last_box().find(Num2Text(kErr_No_Data)), std::string::npos) << last_box() << " / " << Inc_Code_Serial(made.back(), 5);
}

TEST_P(Branch_Inv_Forms_Test, TheRangeIsPrintedInNumberOrderWithBoxesOnAgainAfter) {
  O_Flds result;
  ASSERT_EQ(Generate_Branch_Invoices(id_, "2024-03-01", "2024-03-02", result), 0);
  const std::vector<std::string> made = numbers();
  ASSERT_EQ(made.size(), 3u);
  auto& form = open_as<TP_DS_BRANCH_INV_PRINT>("TP_DS_BRANCH_INV_PRINT");
  date(form, "FROM_DATE", "2024-03-01");
  date(form, "TO_DATE", "2024-03-02");
  // The same centre at both ends narrows the run to centre 1, although the dates also cover centre
  // 2's invoice.
  ASSERT_EQ(enter(form, "FROM_SL_LOC_ID", "1"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, "TO_SL_LOC_ID", "1"), kLogicTrue) << last_box();
  // Compared with the state after the run, so the test holds whichever way boxes were set when it
  // began.
  const T_Logic silent_before = Is_Silent();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  // Centre 1's two invoices (day 1 and day 2), not centre 2's.
  EXPECT_EQ(output_.printed, (std::vector<std::string>{made[0], made[1]}));
  // Boxes are held back while sheets go out, so that none can stop the run halfway.
  EXPECT_TRUE(output_.silent_while_printing);
  EXPECT_EQ(Is_Silent(), silent_before);
}

TEST_P(Branch_Inv_Forms_Test, GrabsInBothLanguages) {
  O_Flds result;
  // Invoices must exist before the loop, because the lookup screen is grabbed with one loaded.
  ASSERT_EQ(Generate_Branch_Invoices(id_, "2024-03-01", "2024-03-02", result), 0);
  for (const T_Language language : {LATIN, ARABIC}) {
    // The suffix keeps the two languages' pictures from overwriting each other.
    const std::string suffix = language == LATIN ? "_en" : "_ar";
    auto& generation = open_as<TP_DS_GENERATE_BRANCH_INV>("TP_DS_GENERATE_BRANCH_INV", language);
    grab(generation, "branch_inv_generate" + suffix);
    auto& invoice = open_as<TT_DS_BRANCH_INV>("TT_DS_BRANCH_INV", language);
    ASSERT_EQ(enter(invoice, "Doc_Id", numbers().front()), kLogicTrue) << last_box();
    grab(invoice, "branch_inv" + suffix);
    auto& print = open_as<TP_DS_BRANCH_INV_PRINT>("TP_DS_BRANCH_INV_PRINT", language);
    grab(print, "branch_inv_print" + suffix);
  }
}

}  // namespace
}  // namespace vdo
