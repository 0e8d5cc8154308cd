// The distributor's price offer screen on both engines, offscreen: lines
// priced from the catalogue and totalled in decimals (a line without a
// quantity totals 0), the header's defaults (shift date, service centre
// and its name, the distributor's ID number), the offer and its lines as
// stored, one print per committed save without a question (recording
// sink), a catalogue price change that leaves saved offers alone while a
// revalidated item takes the new price; grabs in both languages.
#include "distribution/screens/documents/price_offer_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/core/ds_globals.h"
#include "distribution/documents/price_offer.h"
#include "forms/base/report_services.h"
#include "grids/grid/table_grid.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

// Drives the price offer form through control and grid validation and compares what it shows with
// what SQL reads back. SetUp makes the offer tables, seeds a centre, a distributor and three
// items, and registers a counting output service; TearDown puts the changed globals back. A test
// opens the form, enters the distributor, types lines, saves, and then finds the offer by its
// number. Amounts are compared as decimals, so the spelling of a number does not matter; text that
// does not parse becomes a default Decimal.
Decimal offer_amount(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}

// The screen's printed copies, recorded.
class Offer_Print_Counter : public O_Output_Services {
 public:
  // Both overrides add to the same counter, so the tests check how many copies went out and not
  // which of the two ways the form chose.
  T_Logic Print_Form_PrePrinted(U_Abs_form&) override {
    ++printed;
    return kLogicTrue;
  }
  T_Logic Print_Form_Preprint(U_Abs_form&, int) override {
    ++printed;
    return kLogicTrue;
  }
  // Not reset within a test: 1 after the first save, 2 after the second, still 2 after the delete.
  int printed = 0;
};

class Price_Offer_Form_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Register_Price_Offer_Schema();
    Ship_Screens_Fixture::SetUp();
    // A fatal failure or a skip ends the base SetUp alone, so it has to be checked here before the
    // session is used.
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : {"DS_DISTR_OFFER_TBL", "DS_DISTR_OFFER_ITEMS_TBL"}) make_table(name);
    saved_shift_ = DS_Globals().Open_Shift_Date;
    DS_Globals().Open_Shift_Date = "2024-08-04";
    previous_output_ = Register_Output_Services(&output_);
    // The offer total's amounts in cents (the program's shell gives them).
    amount_ = Get_Dict_By_Id(id_, "S_CURR_AMOUNT");
    ASSERT_NE(amount_, nullptr);
    saved_dec_ = amount_->Format().Dec();
    amount_->Format().SetDec(2);
    // Set once the old values have been saved, so TearDown knows that amount_ and the others hold
    // something to put back.
    installed_ = true;
    zone_for_company("0");
    // This parameter gives the header its LOC_ID of 1, and the row for centre 1 below gives
    // LOC_ID_NAME its text.
    testing_distr::Set_Pay_Param("DEF_SL_LOC", "1");
    Set_Session_Error_No(id_, 0);
    row("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", "1"}, {"ANAME", Utf8_To_Cp1256("المركز")}, {"LNAME", "Centre 1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "120001"}, {"ANAME", Utf8_To_Cp1256("موزع")}, {"LNAME", "Distributor 1"},
                         {"DISTR_IDENT", "29001011234567"}});
    // item, price, kind: the second costs a tenth, so that sums of binary
    // numbers would drift.
    for (const auto& [id, price] : {std::pair{"I1", "12.5"}, std::pair{"I2", "0.1"}, std::pair{"I3", "0.2"}})
      row("ST_ITEM_TBL", {{"ITEM_ID", id}, {"ANAME", std::string("a-") + id}, {"LNAME", std::string("Item ") + id},
                          {"ASHORT", id}, {"LSHORT", id}, {"PRICE", price}, {"ITEM_TYPE", "0"}, {"ITEM_ACTV", "1"}});
  }
  void TearDown() override {
    if (installed_) {
      // output_ is a member of the fixture and dies with it, so it must not stay registered.
      Register_Output_Services(previous_output_);
      DS_Globals().Open_Shift_Date = saved_shift_;
      amount_->Format().SetDec(saved_dec_);
    }
    Ship_Screens_Fixture::TearDown();
  }
  void make_table(const char* name) {
    O_Table_Info* info = Find_Table_Info_By_Name(name);
    const Table_Schema* schema = Find_Table_Schema(name);
    ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
    const std::string physical = Build_Absolute_Table_Name(id_, info);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                 schema->unique_key, schema->indexes),
              0)
        << physical;
    info->SetTable_Is_Exist(ltNon);
    tables_.push_back(physical);
    // The table was made through setup_, so the session under test has to read its table list
    // again to know of it.
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
  }
  TT_DS_Distr_offer& screen(T_Language language = LATIN) {
    auto& form = open<TT_DS_Distr_offer>("TT_DS_Distr_offer", language);
    form.Perm().Set_Full_Permission();
    return form;
  }
  // A line typed in: item, then quantity ("" none); the row.
  static int line(TT_DS_Distr_offer& form, const std::string& item, const std::string& qty) {
    O_Grid& grid = *form.Grid();
    int row = grid.Row_Count();
    // Rows count from 1. A last row with an empty ITEM_ID is reused, otherwise one is added, so a
    // blank first row leaves no gap before the lines.
    if (row == 0 || grid.Empty_Cell("ITEM_ID", row) != kLogicTrue) row = grid.Add_Empty_Row();
    // Setting the text does not price the line; Valid_Cell does, so the item goes in before the
    // quantity that its price is multiplied by.
    grid.Set_astext("ITEM_ID", row, item);
    EXPECT_EQ(grid.Valid_Cell("ITEM_ID", row), kLogicTrue) << item;
    // Without a quantity the QTY validation is not run, so the 0 total expected for I2 has to come
    // from the item's validation.
    if (!qty.empty()) {
      grid.Set_astext("QTY", row, qty);
      EXPECT_EQ(grid.Valid_Cell("QTY", row), kLogicTrue) << item;
    }
    return row;
  }
  static Decimal cell(TT_DS_Distr_offer& form, const char* column, int row) {
    return offer_amount(form.Grid()->Get_astext(column, row));
  }
  // The highest number stands for the latest offer; an empty string means the table holds none,
  // which the delete check uses.
  std::string saved_number() {
    const auto found = rows("SELECT DS_DISTR_OFFER FROM " + table("DS_DISTR_OFFER_TBL") + " ORDER BY DS_DISTR_OFFER DESC");
    return found.empty() ? "" : found[0];
  }
  // The stored lines "item qty unit total", in counter order.
  std::vector<std::string> stored_lines(const std::string& number) {
    std::vector<std::string> out;
    for (const std::string& r : rows("SELECT ITEM_ID, QTY, UNIT_PRICE, TOTAL_PRICE FROM " +
                                         table("DS_DISTR_OFFER_ITEMS_TBL") + " WHERE DS_DISTR_OFFER = :D ORDER BY COUNTER",
                                     {{"D", number}})) {
      std::string line;
      std::size_t at = 0;
      // The columns come joined by bars. For I1|3|12.5|37.5 the first pass finds the bar at 2,
      // takes I1 and goes on from 3; the last pass finds no bar and takes the rest, 37.5.
      for (int i = 0; i < 4; ++i) {
        const std::size_t bar = r.find('|', at);
        const std::string part = r.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        // The item stays text and a null keeps its marker; the numbers go through Decimal and
        // back, so both engines give the same spelling.
        line += (i > 0 ? " " : "") + (i == 0 ? part : part == "<null>" ? part : Dec2Text(offer_amount(part)));
        at = bar + 1;
      }
      out.push_back(line);
    }
    return out;
  }

  Offer_Print_Counter output_;
  O_Output_Services* previous_output_ = nullptr;
  std::string saved_shift_;
  O_Dict* amount_ = nullptr;
  int saved_dec_ = 0;
  bool installed_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Price_Offer_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Price_Offer_Form_Test, LinesPricedTotalledSavedAndPrintedOncePerCommit) {
  auto& form = screen();
  // The header's defaults.
  EXPECT_EQ(control(form, "DOC_DATE")->GetAsDate(), "2024-08-04");
  EXPECT_EQ(Trim_Text(control(form, "LOC_ID")->GetAsText()), "1");
  EXPECT_EQ(control(form, "LOC_ID_NAME")->GetLText(), "Centre 1");
  // An unknown distributor or item is refused.
  messages_.clear();
  EXPECT_EQ(enter(form, "DISTR_ID", "129999"), kLogicFalse);
  EXPECT_FALSE(messages_.boxes.empty());
  O_Grid& grid = *form.Grid();
  grid.Set_astext("ITEM_ID", grid.Row_Count() > 0 ? 1 : grid.Add_Empty_Row(), "NO-SUCH");
  EXPECT_EQ(grid.Valid_Cell("ITEM_ID", 1), kLogicFalse);
  // Empties row 1 so that line() reuses it: I1 lands in row 1 and I2 in row 2, which the later
  // quantity change depends on.
  grid.Clear_Row(1);
  ASSERT_EQ(enter(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(control(form, "DISTR_IDENT")->GetAsText()), "29001011234567");
  EXPECT_EQ(control(form, "DISTR_ID_NAME")->GetLText(), "Distributor 1");
  control(form, "VALID_DATE")->SetAsDate("2024-09-30");

  // item, quantity -> unit price, line total
  const struct {
    const char* item;
    const char* qty;
    const char* unit;
    const char* total;
  } lines[] = {{"I1", "3", "12.5", "37.5"}, {"I2", "", "0.1", "0"}, {"I3", "1", "0.2", "0.2"}};
  for (const auto& l : lines) {
    const int row = line(form, l.item, l.qty);
    EXPECT_EQ(cell(form, "UNIT_PRICE", row), offer_amount(l.unit)) << l.item;
    EXPECT_EQ(cell(form, "TOTAL_PRICE", row), offer_amount(l.total)) << l.item;
  }
  // 37.5 + 0 + 0.2: the line without a quantity adds nothing.
  EXPECT_EQ(offer_amount(control(form, "OFFER_TOTAL")->GetAsText()), offer_amount("37.7"));
  // The second line's quantity: 0.1 x 7, the total 38.4 exactly.
  form.Grid()->Set_astext("QTY", 2, "7");
  ASSERT_EQ(form.Grid()->Valid_Cell("QTY", 2), kLogicTrue);
  EXPECT_EQ(cell(form, "TOTAL_PRICE", 2), offer_amount("0.7"));
  // 37.5 + 0.7 + 0.2. The header's total follows the cell's validation, before anything is saved.
  EXPECT_EQ(offer_amount(control(form, "OFFER_TOTAL")->GetAsText()), offer_amount("38.4"));

  // Emptied so that the box count below covers the save alone; a print question would add a second
  // box.
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(output_.printed, 1);
  const std::string number = saved_number();
  ASSERT_FALSE(number.empty());
  // Printed without a question: the one box shows the new number.
  ASSERT_EQ(messages_.boxes.size(), 1u) << last_box();
  EXPECT_NE(last_box().find(number), std::string::npos) << last_box();
  const auto head = rows("SELECT DOC_DATE, DISTR_ID, DISTR_IDENT, SL_LOC_ID, VALID_DATE, OFFER_TOTAL FROM " +
                             table("DS_DISTR_OFFER_TBL") + " WHERE DS_DISTR_OFFER = :D",
                         {{"D", number}});
  ASSERT_EQ(head.size(), 1u);
  // The total is the last column; it is cut off at the last bar and compared as a decimal, the
  // rest as text.
  EXPECT_EQ(head[0].substr(0, head[0].rfind('|')), "2024-08-04|120001|29001011234567|1|2024-09-30");
  EXPECT_EQ(offer_amount(head[0].substr(head[0].rfind('|') + 1)), offer_amount("38.4"));
  EXPECT_EQ(stored_lines(number), (std::vector<std::string>{"I1 3 12.5 37.5", "I2 7 0.1 0.7", "I3 1 0.2 0.2"}));

  // Each committed save prints once more; a delete prints nothing.
  ASSERT_EQ(enter(form, "DS_DISTR_OFFER", number), kLogicTrue) << last_box();
  control(form, "REF_NO")->SetAsText("REF-9");
  form.SetDataChanged(kLogicTrue);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(output_.printed, 2);
  ASSERT_EQ(enter(form, "DS_DISTR_OFFER", number), kLogicTrue) << last_box();
  // Queued before the call, because the delete asks for confirmation while it runs.
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(output_.printed, 2);
  EXPECT_EQ(saved_number(), "");
}

TEST_P(Price_Offer_Form_Test, CatalogueChangeLeavesSavedOffersAndRevalidationTakesTheNewPrice) {
  auto& form = screen();
  ASSERT_EQ(enter(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  line(form, "I1", "2");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  const std::string number = saved_number();
  run("UPDATE " + table("ST_ITEM_TBL") + " SET PRICE = 15 WHERE ITEM_ID = :I", {{"I", "I1"}});
  EXPECT_EQ(stored_lines(number), (std::vector<std::string>{"I1 2 12.5 25"}));
  // Opened again: the saved price; the item validated again: the new one.
  ASSERT_EQ(enter(form, "DS_DISTR_OFFER", number), kLogicTrue) << last_box();
  ASSERT_EQ(form.Grid()->Row_Count() >= 1, true);
  // Loading shows the stored price; an item validated again during the load would show 15 here.
  EXPECT_EQ(cell(form, "UNIT_PRICE", 1), offer_amount("12.5"));
  EXPECT_EQ(offer_amount(control(form, "OFFER_TOTAL")->GetAsText()), offer_amount("25"));
  // Typing the same item again is enough to fetch the price anew: 2 x 15 = 30, with the quantity
  // kept from the load.
  form.Grid()->Set_astext("ITEM_ID", 1, "I1");
  ASSERT_EQ(form.Grid()->Valid_Cell("ITEM_ID", 1), kLogicTrue) << last_box();
  EXPECT_EQ(cell(form, "UNIT_PRICE", 1), offer_amount("15"));
  EXPECT_EQ(cell(form, "TOTAL_PRICE", 1), offer_amount("30"));
  EXPECT_EQ(offer_amount(control(form, "OFFER_TOTAL")->GetAsText()), offer_amount("30"));
  // The new price is on the screen; the stored line keeps 12.5 because nothing has been saved
  // since.
  EXPECT_EQ(stored_lines(number), (std::vector<std::string>{"I1 2 12.5 25"}));
}

TEST_P(Price_Offer_Form_Test, GrabbedInEnglishAndArabic) {
  for (const auto& [language, tag] : {std::pair{LATIN, "en"}, std::pair{ARABIC, "ar"}}) {
    auto& form = screen(language);
    ASSERT_EQ(enter(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    line(form, "I1", "3");
    line(form, "I2", "");
    line(form, "I3", "1");
    form.Set_Lang(language);
    grab(form, std::string("price_offer_") + tag);
    O_Control* number = control(form, "DS_DISTR_OFFER");
    // The centre is brought into the form's coordinates, as a control's own are relative to
    // itself. The Arabic layout is mirrored, so the number sits in the right half there.
    const int centre = number->mapTo(&form, number->rect().center()).x();
    if (language == ARABIC) EXPECT_GT(centre, form.width() / 2);
    else EXPECT_LT(centre, form.width() / 2);
  }
}

}  // namespace
}  // namespace vdo
