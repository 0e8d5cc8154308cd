// Moving documents into and out of shipments, and voiding and restoring a
// shipment, offscreen on both engines, read back with plain SQL: an
// invoice, a return and a voucher taken from another shipment recompute
// both shipments as the totals' own aggregate says, the expense invoice is
// made once and its number stored; cells refused at entry; a shipment that
// charges no shipping keeps its expense invoice; removing every document
// prices 0 kg (or the fixed amount); a document whose shipment another
// station counted meanwhile, and a failure at any statement of the
// process, leave nothing of it; the void check of totals and days, the
// void, a second void, the restore, a void without a fee; every screen
// grabbed in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "core/globals.h"
#include "data/db/faults.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/stock_schema.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/screens/shipments/ship_docs_form.h"
#include "distribution/screens/shipments/ship_void_form.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/shipments_schema.h"
#include "grids/grid/table_grid.h"
#include "session/users.h"
#include "distribution/screens/ship_screens_fixture.h"

namespace vdo::testing_ship_screens {
namespace {

using Rows = std::vector<std::string>;

// SetUp makes these tables for each test. A test that writes to one more table needs it added
// here, or made by the base fixture.
inline const char* const kDoc_Tables[] = {"ST_TRANS_HEADERS_TBL",  "ST_TRANS_DETAILS_TBL",   "DS_PAY_FOR_DISTR_TBL",
                                          "DS_DISTR_BONUS_DEDUCT_TBL", "SA_INVOICES_ITEMS_TBL", "DS_INV_HEADER_TAX_TBL",
                                          "DS_INV_DETAIL_ITEM_TAX_TBL", "DS_SHIFT_TBL"};

// Brings an amount to two decimals, so that text read from either engine or from a control
// compares equal: "35" becomes "35.00" and "1.7" becomes "1.70". A text that is no number comes
// back inside "<bad ...>", so the failed comparison shows what was read.
std::string cents(const std::string& text) {
  Decimal d;
  // NULL counts as zero because SUM over no rows gives NULL. A shipment with no documents left
  // then matches a stored total of 0.
  if (text == "<null>") return "0.00";
  if (Text2Dec(Trim_Text(text), d) != 0) return "<bad " + text + ">";
  return Dec2Text_Decimals(Dec_Round(d, 2), 2);
}

// Fixture of the add/remove and void screens. A test inserts rows with shipment(), doc(),
// voucher() and expense_of(), loads the shipment through open_docs() or open_void(), runs
// Do_Process, and reads the result from the tables rather than from the form. The branch prefix,
// user type and today's date are shared with the code under test, so they are saved in SetUp and
// put back in TearDown.
class Ship_Docs_Void_Test : public Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Register_Shipment_Record_Schema();
    Register_Stock_Schema();
    Ship_Screens_Fixture::SetUp();
    // A fatal failure or skip in the base SetUp only returns from that function, so it has to be
    // asked for here; otherwise the lines below would go on without a working session. The same
    // holds for make_table in the loop.
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : kDoc_Tables) {
      make_table(name);
      if (HasFatalFailure()) return;
    }
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    // Each old value is kept before it is overwritten, for TearDown. "B1" is also what the
    // shipment and invoice numbers of these tests begin with.
    previous_prefix_ = DS_Globals().Branch_Prefix;
    DS_Globals().Branch_Prefix = "B1";
    previous_user_type_ = Current_User().Local_User_Type();
    Current_User().SetLocal_User_Type(utADMIN_USER);
    previous_today_ = Main_Data().Today_Date;
    // A fixed day keeps the expected values stable: the void test reads it back as VOID_DATE. The
    // default dates in shipment() and doc() lie one and two days before it.
    Main_Data().Today_Date = "2026-12-11";
    row("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", "01"}, {"ANAME", "loc"}, {"LNAME", "Centre 1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "000001"}, {"ANAME", Utf8_To_Cp1256("سامي")}, {"LNAME", "Sami"}, {"ICODE", "1"}});
    row("DS_DISTR_TBL", {{"DISTR_ID", "000002"}, {"ANAME", Utf8_To_Cp1256("هالة")}, {"LNAME", "Hala"}, {"ICODE", "2"}});
    //                type       no charge  fixed amount
    for (const auto& [type, no_charge, fixed] : {std::tuple{"000000TN", "0", "0"}, std::tuple{"000000TX", "1", "0"},
                                                 std::tuple{"000000TF", "0", "40"}})
      row("DS_SHIPMENT_TYPE_TBL", {{"DS_SHIPMENT_TYPE", type}, {"ANAME", type}, {"LNAME", type}, {"ID_LEVEL", "1"},
                                   {"DETAILED", "1"}, {"IS_SUPPLEMENT", "0"}, {"NO_SHIPPING_CHARGE", no_charge},
                                   {"SHIPPING_AMOUNT", fixed}});
    // 20 fixed and 5 a kilogram, below 1 kg billed as 1 kg.
    row("DS_SHIPMENT_PRICES_TBL", {{"DS_SHIPMENT_COMP", "C1"}, {"DS_SHIPMENT_PLACE", "P1"}, {"SL_LOC_ID", "01"},
                                   {"COUNTER", "0000"}, {"FROM_WEIGHT", "0"}, {"TO_WEIGHT", "0"},
                                   {"MIN_CHARGE", "20"}, {"SHIPMENT_VALUE", "5"}});
    // The fee item named here must exist as an item, hence the ST_ITEM_TBL row below. With 14
    // percent tax a fee of 35 net is 39.90 after tax. A day limit of 0 sets no limit: the void
    // test loads shipments of 2026-11-20 with 0 and has one refused with 10.
    testing_distr::Set_Pay_Param("DS_SHIPMENT_FEES_ITEM", "FEE");
    testing_distr::Set_Pay_Param("DS_SHIP_INV_TAX_PERCENT", "14");
    testing_distr::Set_Pay_Param("DS_MAX_CR_RET_DAYS", "0");
    // An error number left by the setup must not be taken for a result of the test's first
    // process.
    Set_Session_Error_No(id_, 0);
    row("ST_ITEM_TBL", {{"ITEM_ID", "FEE"}, {"ITEM_TYPE", "1"}, {"ANAME", "a-FEE"}, {"LNAME", "l-FEE"}});
    Setup_DS_Doc_Numbering(id_);
  }
  void TearDown() override {
    // The forms go first, while the session and the values set by SetUp are still in place; the
    // base TearDown comes last.
    forms_.clear();
    DS_Globals().Branch_Prefix = previous_prefix_;
    Current_User().SetLocal_User_Type(previous_user_type_);
    Main_Data().Today_Date = previous_today_;
    Ship_Screens_Fixture::TearDown();
  }

  // Place P1, company C1 and location 01 are those of the single price row in SetUp, so a shipment
  // made here finds its price there unless its type charges a fixed amount. The totals and the
  // expense invoice number are left unset; a test that needs them calls Update_Shipment_Totals,
  // expense_of() or an UPDATE.
  void shipment(const std::string& id, const std::string& status, const std::string& type = "000000TN",
                const std::string& date = "2026-12-10") {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id}, {"DOC_DATE", date}, {"DISTR_ID", "000001"}, {"SL_LOC_ID", "01"},
                            {"DS_SHIPMENT_PLACE", "P1"}, {"DS_SHIPMENT_COMP", "C1"}, {"SHIPMENT_STATUS", status},
                            {"VOID", "0"}, {"HELD", "0"}, {"DS_SHIPMENT_TYPE", type}, {"SENT", "2"}});
  }
  // A credit invoice ("CR") or return ("RD") of the shipment.
  void doc(const char* type, const std::string& id, const std::string& ship, const std::string& net,
           const std::string& weight, const std::string& distr = "000001") {
    // The sign makes a return take weight off in the totals: 2 kg "CR" and 0.5 kg "RD" give 1.5
    // kg. Net and after-tax values are equal, so tax shows up only on invoices the process makes.
    // LAST_USER "OLD" is a marker: a document that still carries it was not rewritten by the
    // process.
    row("AR_INV_TBL", {{"FLAG_TYPE", type}, {"DOC_ID", id}, {"DS_SHIPMENT", ship}, {"DISTR_ID", distr},
                       {"NET_VAL", net}, {"INV_NET_AFTER_TAX", net}, {"INV_WEIGHT", weight},
                       {"VOU_SIGN", std::string(type) == "CR" ? "1" : "-1"}, {"DOC_DATE", "2026-12-09"},
                       {"VOID", "0"}, {"LAST_USER", "OLD"}});
  }
  // Only a header with its shipment number, which is what attaching and detaching changes; no
  // detail rows are made.
  void voucher(const std::string& id, const std::string& ship) {
    row("ST_TRANS_HEADERS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", id}, {"DS_SHIPMENT", ship},
                                 {"CUS_VEN_ID", "000001"}});
  }
  // Makes an invoice inserted with doc() the expense invoice of the shipment by storing its number
  // there. It gets no remark, so expense_docs() lists only the invoices the process made itself.
  void expense_of(const std::string& ship, const std::string& inv) {
    run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIP_AMOUNT_INV_ID = :I WHERE DS_SHIPMENT = :S",
        {{"I", inv}, {"S", ship}});
  }
  std::string stored(const std::string& id, const char* column) {
    const Rows found =
        rows("SELECT " + std::string(column) + " FROM " + table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :S",
             {{"S", id}});
    return found.empty() ? "<none>" : found.front();
  }
  std::string doc_col(const char* type, const std::string& id, const char* column) {
    const Rows found = rows("SELECT " + std::string(column) + " FROM " + table("AR_INV_TBL") +
                                " WHERE FLAG_TYPE = :T AND DOC_ID = :D",
                            {{"T", type}, {"D", id}});
    return found.empty() ? "<none>" : found.front();
  }
  // The expense invoices (and their returns) the process wrote.
  Rows expense_docs() {
    // The fixed order lets a test compare the whole list, so a second expense invoice or a stray
    // return fails it as well. NET_VAL is compared as plain text, "35" and not "35.00".
    return rows("SELECT FLAG_TYPE, DOC_ID, DS_SHIPMENT, NET_VAL FROM " + table("AR_INV_TBL") +
                " WHERE LREMARKS = 'Shipment exp. inv.' ORDER BY FLAG_TYPE, DOC_ID");
  }
  // The stored totals of the shipment against the documents' own
  // aggregate: weight, invoices, returns.
  void expect_totals(const std::string& ship) {
    SCOPED_TRACE(ship);
    // Without GROUP BY the query gives one row even when no document matches, with NULL sums that
    // cents() turns into 0.00. For documents of 1000.9 and 50.7 and a return of 950.2, weighing 3,
    // 0 and 3 kg, it gives weight 0.00, invoices 1051.60 and returns 950.20.
    const Rows sums =
        rows("SELECT SUM(INV_WEIGHT * VOU_SIGN), SUM(CASE WHEN VOU_SIGN >= 1 THEN INV_NET_AFTER_TAX ELSE 0 END), "
             "SUM(CASE WHEN VOU_SIGN < 1 THEN INV_NET_AFTER_TAX ELSE 0 END) FROM " +
                 table("AR_INV_TBL") + " WHERE DS_SHIPMENT = :S AND (VOID < '1' OR VOID IS NULL)",
             {{"S", ship}});
    ASSERT_EQ(sums.size(), 1u);
    std::vector<std::string> parts;
    std::string rest = sums[0];
    // rows() joins the columns with '|'. The loop cuts off one part per separator and the last
    // part is pushed after it: "3|150|10" gives 3 and 150 in the loop and 10 below. Three selected
    // columns therefore fill parts[0] to parts[2].
    for (std::size_t at; (at = rest.find('|')) != std::string::npos; rest = rest.substr(at + 1))
      parts.push_back(rest.substr(0, at));
    parts.push_back(rest);
    EXPECT_EQ(cents(stored(ship, "SHIP_TOTAL_WEIGHT")), cents(parts[0]));
    EXPECT_EQ(cents(stored(ship, "INVOICES_TOTAL")), cents(parts[1]));
    EXPECT_EQ(cents(stored(ship, "RETURN_TOTAL")), cents(parts[2]));
  }
  // Every row the add/remove process may write.
  Rows snapshot() {
    // Rows are sorted by key because SQL promises no order otherwise, and two snapshots are
    // compared line by line. LAST_USER is included so that a write which leaves the other values
    // as they were still shows.
    Rows all = rows("SELECT FLAG_TYPE, DOC_ID, DS_SHIPMENT, NET_VAL, GUID_WEIGHT, LAST_USER FROM " +
                    table("AR_INV_TBL") + " ORDER BY FLAG_TYPE, DOC_ID");
    for (const std::string& line :
         rows("SELECT VOU_ID, DS_SHIPMENT FROM " + table("ST_TRANS_HEADERS_TBL") + " ORDER BY VOU_ID"))
      all.push_back(line);
    for (const std::string& line :
         rows("SELECT DS_SHIPMENT, SHIPMENT_STATUS, SHIP_AMOUNT_INV_ID, SHIP_TOTAL_WEIGHT, WEIGHT_PRICE, "
              "INVOICES_TOTAL, RETURN_TOTAL, LAST_USER FROM " +
              table("DS_SHIPMENT_TBL") + " ORDER BY DS_SHIPMENT"))
      all.push_back(line);
    // A count is enough here: doc() inserts no item rows, so an item of an expense invoice left
    // behind by a failed process changes it.
    for (const std::string& line : rows("SELECT COUNT(*) FROM " + table("SA_INVOICES_ITEMS_TBL"))) all.push_back(line);
    return all;
  }

  // Opens the screen and enters the shipment number, which loads its documents into the grids. The
  // prefix is set again after opening, so that the entry runs with "B1" whatever opening the form
  // left there. A refused number fails the test but the form is still returned.
  TP_DS_Shipment_Add_Remove& open_docs(const std::string& ship, T_Language language = LATIN) {
    auto& form = open<TP_DS_Shipment_Add_Remove>("TP_DS_Shipment_Add_Remove", language);
    DS_Globals().Branch_Prefix = "B1";
    EXPECT_EQ(enter(form, "DS_SHIPMENT", ship), kLogicTrue) << last_box();
    return form;
  }
  // Works like open_docs() for the void screen. Pass kLogicFalse as expected when the shipment
  // must be refused at entry.
  TP_DS_Shipment_Voiding& open_void(const std::string& ship, T_Logic expected = kLogicTrue) {
    auto& form = open<TP_DS_Shipment_Voiding>("TP_DS_Shipment_Voiding", LATIN);
    DS_Globals().Branch_Prefix = "B1";
    EXPECT_EQ(enter(form, "DS_SHIPMENT", ship), expected) << last_box();
    return form;
  }
  // The text typed into the row's cell (rows added as needed), validated.
  static T_Logic cell(O_Grid& grid, const char* column, int row, const std::string& text) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    // Validate_Cell gets only the row number, so the text has to be in the grid first.
    grid.Set_astext(column, row, text);
    return grid.get_column_by_id(column)->Validate_Cell(row);
  }
  // Blank cells are skipped, so an empty row waiting for input does not count. The order is that
  // of the grid; sort the result when the load order does not matter.
  static std::vector<std::string> ids(O_Grid& grid, const char* column) {
    std::vector<std::string> found;
    for (int r = 1; r <= grid.Row_Count(); ++r)
      if (std::string id = Trim_Text(grid.Get_astext(column, r)); !id.empty()) found.push_back(id);
    return found;
  }
  // A missing panel or button counts as disabled, so the void test can use this as the screen's
  // answer to whether the shipment may be voided.
  static bool process_enabled(O_Form& form) {
    O_UserBtn* button = form.Panel() != nullptr ? form.Panel()->Button("SYS_BTN_PROCESS") : nullptr;
    return button != nullptr && button->isEnabled();
  }
  // Counts over all shipments, so the expected number holds only while the test voids a single
  // one. The name separates a void, "Voiding Shipment", from a restore, "Cancel Voiding Shipment".
  std::size_t void_docs(const char* lname) {
    return rows("SELECT DS_SHIPMENT FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                    " WHERE TRANS_TYPE = 'DS_SHIP_VOID' AND LNAME = :L",
                {{"L", lname}})
        .size();
  }

  std::string previous_prefix_, previous_today_;
  T_User_Type previous_user_type_ = utADMIN_USER;
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Docs_Void_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// B1SA starts with one invoice and one voucher and takes an invoice, a return and a voucher from
// B1SB. B1I3 is not typed and has to stay behind, which shows that only the chosen documents move
// and leaves B1SB a weight to be priced again.
TEST_P(Ship_Docs_Void_Test, DocumentsTakenFromAnotherShipmentRecomputeBothAndTheFeeInvoiceIsMadeOnce) {
  shipment("B1SA", "1");
  shipment("B1SB", "0");
  doc("CR", "B1I1", "B1SA", "100", "2");
  doc("CR", "B1I2", "B1SB", "50", "1.5");
  doc("CR", "B1I3", "B1SB", "30", "1");
  doc("RD", "B1R1", "B1SB", "10", "0.5");
  voucher("V1", "B1SA");
  voucher("V2", "B1SB");
  // Both shipments get real totals first, so stale ones would be noticed: B1SB starts with 1.5 + 1
  // - 0.5 = 2 kg and must end with the 1 kg of B1I3.
  ASSERT_EQ(Update_Shipment_Totals(id_, "B1SA"), 0);
  ASSERT_EQ(Update_Shipment_Totals(id_, "B1SB"), 0);

  auto& form = open_docs("B1SA");
  O_Grid& inv = *form.Grid("INV_GRID");
  O_Grid& ret = *form.Grid("RET_INV_GRID");
  O_Grid& st = *form.Grid("ST_DOC_GRID");
  EXPECT_EQ(ids(inv, "INV_DOC_ID"), Rows{"B1I1"});
  EXPECT_EQ(ids(st, "ST_DOC_ID"), Rows{"V1"});
  // Row 1 holds the loaded invoice, so new ones are typed from row 2. The return grid starts
  // empty, as B1R1 still belongs to B1SB, and is typed from row 1.
  EXPECT_EQ(cell(inv, "INV_DOC_ID", 2, "B1I2"), kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(inv.Get_astext("INV_DS_SHIPMENT", 2)), "B1SB");
  // This weight is stored with the invoice as GUID_WEIGHT but does not enter the total, which uses
  // INV_WEIGHT: the screen shows 3.00 and not 3.20.
  inv.Set_astext("INV_GUID_WEIGHT", 2, "1.7");
  EXPECT_EQ(cell(ret, "RET_INV_ID", 1, "B1R1"), kLogicTrue) << last_box();
  EXPECT_EQ(cell(st, "ST_DOC_ID", 2, "V2"), kLogicTrue) << last_box();
  // 2 + 1.5 - 0.5 kg: 20 + 3 x 5.
  EXPECT_EQ(cents(form.ctrl_text("SHIP_TOTAL_WEIGHT")), "3.00");
  EXPECT_EQ(cents(form.ctrl_text("WEIGHT_PRICE")), "35.00");
  grab(form, "ship_add_remove_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_add_remove_ar");
  form.Set_Lang(LATIN);

  form.Do_Process(&form);
  ASSERT_EQ(form.Last_Action_Error(), 0) << last_box();
  // doc() sets neither DISTR_REQUESTER nor DS_SHIPMENT_PLACE, so both values were written by the
  // process and match those of the receiving shipment.
  EXPECT_EQ(doc_col("CR", "B1I2", "DS_SHIPMENT") + "|" + cents(doc_col("CR", "B1I2", "GUID_WEIGHT")) + "|" +
                doc_col("CR", "B1I2", "DISTR_REQUESTER") + "|" + doc_col("CR", "B1I2", "DS_SHIPMENT_PLACE"),
            "B1SA|1.70|000001|P1");
  EXPECT_EQ(doc_col("RD", "B1R1", "DS_SHIPMENT"), "B1SA");
  EXPECT_EQ(doc_col("CR", "B1I3", "DS_SHIPMENT"), "B1SB");
  EXPECT_EQ(rows("SELECT VOU_ID, DS_SHIPMENT FROM " + table("ST_TRANS_HEADERS_TBL") + " ORDER BY VOU_ID"),
            (Rows{"V1|B1SA", "V2|B1SA"}));
  // The expense invoice: made once, its number on the shipment.
  const std::string fee = stored("B1SA", "SHIP_AMOUNT_INV_ID");
  ASSERT_FALSE(fee.empty());
  // One line in the list proves both halves: a single invoice was made, and the number stored on
  // the shipment is that invoice's. Its net is the weight price of 35; with 14 percent tax that is
  // 35 x 1.14 = 39.90.
  EXPECT_EQ(expense_docs(), Rows{"CR|" + fee + "|B1SA|35"});
  EXPECT_EQ(cents(doc_col("CR", fee, "INV_NET_AFTER_TAX")), "39.90");
  for (const char* ship : {"B1SA", "B1SB"}) expect_totals(ship);
  // B1SB keeps 1 kg, so 20 + 1 x 5 = 25. B1SA stays at 35 although the expense invoice now belongs
  // to it too.
  EXPECT_EQ(cents(stored("B1SA", "WEIGHT_PRICE")) + "|" + cents(stored("B1SB", "WEIGHT_PRICE")), "35.00|25.00");
  // A successful process empties the form, so the shipment has to be entered again for the second
  // run.
  EXPECT_TRUE(form.ctrl_text("DS_SHIPMENT").empty());

  // Processed again unchanged: the same one invoice.
  auto& again = open_docs("B1SA");
  EXPECT_EQ(again.ctrl_text("SHIP_AMOUNT_INV_ID"), fee);
  // The expense invoice is now listed among the shipment's invoices. Its number is generated, so
  // its place in the list is not known beforehand and both sides are sorted.
  Rows listed = ids(*again.Grid("INV_GRID"), "INV_DOC_ID"), expected = {"B1I1", "B1I2", fee};
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  again.Do_Process(&again);
  ASSERT_EQ(again.Last_Action_Error(), 0) << last_box();
  EXPECT_EQ(expense_docs(), Rows{"CR|" + fee + "|B1SA|35"});
  EXPECT_EQ(stored("B1SA", "SHIP_AMOUNT_INV_ID"), fee);
  expect_totals("B1SA");
}

// B1SA is the shipment on the screen and the others are sources in different states. Invoices and
// vouchers are refused from a counted shipment on, while a return is still accepted from a counted
// one and refused only once it is delivered. The cases share one form, so what an earlier case
// leaves in a grid is there for the next.
TEST_P(Ship_Docs_Void_Test, CellsAreRefusedAtEntry) {
  shipment("B1SA", "1");
  shipment("B1SC", "2");  // counted
  shipment("B1SD", "3");  // delivered
  shipment("B1SE", "0");
  doc("CR", "B1I1", "B1SA", "100", "2");
  doc("CR", "B1EA", "B1SA", "25", "0");
  expense_of("B1SA", "B1EA");
  doc("CR", "B1I5", "B1SC", "10", "1");
  doc("RD", "B1R5", "B1SC", "5", "1");
  doc("CR", "B1I6", "B1SD", "10", "1");
  doc("RD", "B1R6", "B1SD", "5", "1");
  doc("CR", "B1EE", "B1SE", "25", "0");
  expense_of("B1SE", "B1EE");
  voucher("V5", "B1SC");
  voucher("V6", "B1SE");
  auto& form = open_docs("B1SA");
  struct Case {
    const char* name;
    const char* grid;
    const char* column;
    const char* text;
    T_Logic ok;
    const char* box;  // a text the box holds; "" no box
  };
  const Case cases[] = {
      {"an invoice of a counted shipment", "INV_GRID", "INV_DOC_ID", "B1I5", kLogicFalse, "20038"},
      {"an invoice of a delivered shipment", "INV_GRID", "INV_DOC_ID", "B1I6", kLogicFalse, "20038"},
      {"a voucher of a counted shipment", "ST_DOC_GRID", "ST_DOC_ID", "V5", kLogicFalse, "20038"},
      {"a return of a delivered shipment", "RET_INV_GRID", "RET_INV_ID", "B1R6", kLogicFalse, "20037"},
      {"another shipment's expense invoice", "INV_GRID", "INV_DOC_ID", "B1EE", kLogicFalse,
       "Can not Choose exp. invoice"},
      {"no such invoice", "INV_GRID", "INV_DOC_ID", "B1ZZ", kLogicFalse, "1106"},
      {"a number the grid holds", "INV_GRID", "INV_DOC_ID", "B1I1", kLogicFalse, ""},
      {"a return of a counted shipment", "RET_INV_GRID", "RET_INV_ID", "B1R5", kLogicTrue, ""},
      {"a voucher of a shipment not counted", "ST_DOC_GRID", "ST_DOC_ID", "V6", kLogicTrue, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Grid& grid = *form.Grid(c.grid);
    // Takes the last row if its cell is blank, otherwise the row after it, which cell() then adds.
    // With B1I1 and B1EA loaded the first invoice goes into row 3; it is refused and cleared, so
    // the next one uses row 3 again. The count is tested first because an empty grid has no last
    // row to read.
    const int row = grid.Row_Count() > 0 && Trim_Text(grid.Get_astext(c.column, grid.Row_Count())).empty()
                        ? grid.Row_Count()
                        : grid.Row_Count() + 1;
    const std::size_t boxes = messages_.boxes.size();
    EXPECT_EQ(cell(grid, c.column, row, c.text), c.ok);
    // An empty box text skips the message check and also the clearing below, so the row keeps what
    // the cell holds after its check.
    if (std::string(c.box).empty()) continue;
    // Has to stop the test: without a new box, back() would show the message of an earlier case or
    // read from an empty list.
    ASSERT_GT(messages_.boxes.size(), boxes);
    EXPECT_NE(messages_.boxes.back().text.find(c.box), std::string::npos) << messages_.boxes.back().text;
    // A refused number is taken out so that it cannot influence the cases that follow.
    if (c.ok != kLogicTrue) grid.Set_astext(c.column, row, "");
  }
  // "Del" on the shipment's own expense invoice.
  O_Grid& inv = *form.Grid("INV_GRID");
  // The load order of the two invoices is not assumed. Rows count from 1, so 0 means not found,
  // and the assertion below stops the test before row 0 is used.
  int own = 0;
  for (int r = 1; r <= inv.Row_Count(); ++r)
    if (Trim_Text(inv.Get_astext("INV_DOC_ID", r)) == "B1EA") own = r;
  ASSERT_GT(own, 0);
  EXPECT_EQ(cell(inv, "INV_DEL_FLAG", own, "1"), kLogicFalse);
  EXPECT_EQ(last_box().find("Can not delete exp. invoice") != std::string::npos, true) << last_box();
  // A loaded row's number is not typed over; a counted shipment's "Del"
  // flags are closed.
  EXPECT_EQ(inv.get_column_by_id("INV_DOC_ID")->PreValidate_Cell(1), kLogicFalse);
  // One past the last row stands for a row still to be typed, where the number must be open for
  // entry.
  EXPECT_EQ(inv.get_column_by_id("INV_DOC_ID")->PreValidate_Cell(inv.Row_Count() + 1), kLogicTrue);
  // A counted shipment is not loaded.
  auto& counted = open<TP_DS_Shipment_Add_Remove>("TP_DS_Shipment_Add_Remove", LATIN);
  EXPECT_EQ(enter(counted, "DS_SHIPMENT", "B1SC"), kLogicFalse);
  EXPECT_FALSE(counted.Can_Access());
}

// First a type without shipping charge: B1I7 is taken out while the existing expense invoice of 12
// stays as it was. Then two shipments are emptied completely and must still get an expense
// invoice.
TEST_P(Ship_Docs_Void_Test, NoShippingChargeKeepsTheFeeAndRemovingEverythingPricesNoWeight) {
  shipment("B1SX", "1", "000000TX");
  doc("CR", "B1I7", "B1SX", "60", "2");
  doc("CR", "B1EX", "B1SX", "12", "0");
  expense_of("B1SX", "B1EX");
  auto& keep = open_docs("B1SX");
  O_Grid& kept = *keep.Grid("INV_GRID");
  // Either invoice may be loaded first, so the row of B1I7 is found and then confirmed before its
  // "Del" flag is set.
  const int b1i7 = Trim_Text(kept.Get_astext("INV_DOC_ID", 1)) == "B1I7" ? 1 : 2;
  ASSERT_EQ(Trim_Text(kept.Get_astext("INV_DOC_ID", b1i7)), "B1I7");
  EXPECT_EQ(cell(kept, "INV_DEL_FLAG", b1i7, "1"), kLogicTrue);
  keep.Do_Process(&keep);
  ASSERT_EQ(keep.Last_Action_Error(), 0) << last_box();
  // A detached document has an empty shipment number, not NULL.
  EXPECT_EQ(doc_col("CR", "B1I7", "DS_SHIPMENT"), "");
  // Net 12 together with the "OLD" marker shows that the invoice was left alone and not written
  // again with the same amount.
  EXPECT_EQ(doc_col("CR", "B1EX", "NET_VAL") + "|" + doc_col("CR", "B1EX", "LAST_USER"), "12|OLD");
  EXPECT_EQ(expense_docs(), Rows{});
  expect_totals("B1SX");

  // Every document out: 0 kg, priced as 1 kg, or the type's fixed amount.
  struct Case {
    const char* ship;
    const char* type;
    const char* price;
  };
  // With the normal type 0 kg is billed as 1 kg: 20 + 1 x 5 = 25. The other type has a fixed
  // amount of 40, which does not depend on weight.
  for (const Case& c : {Case{"B1SN", "000000TN", "25.00"}, Case{"B1SF", "000000TF", "40.00"}}) {
    SCOPED_TRACE(c.ship);
    shipment(c.ship, "1", c.type);
    doc("CR", std::string(c.ship) + "I", c.ship, "70", "4");
    doc("RD", std::string(c.ship) + "R", c.ship, "5", "1");
    auto& form = open_docs(c.ship);
    // 4 kg invoiced less 1 kg returned. Ticking both "Del" flags below brings this to 0.00 on the
    // screen before anything is processed.
    EXPECT_EQ(cents(form.ctrl_text("SHIP_TOTAL_WEIGHT")), "3.00");
    EXPECT_EQ(cell(*form.Grid("INV_GRID"), "INV_DEL_FLAG", 1, "1"), kLogicTrue);
    EXPECT_EQ(cell(*form.Grid("RET_INV_GRID"), "RET_INV_DEL_FLAG", 1, "1"), kLogicTrue);
    EXPECT_EQ(cents(form.ctrl_text("SHIP_TOTAL_WEIGHT")), "0.00");
    EXPECT_EQ(cents(form.ctrl_text("WEIGHT_PRICE")), c.price);
    form.Do_Process(&form);
    ASSERT_EQ(form.Last_Action_Error(), 0) << last_box();
    // Two empty shipment numbers around the separator: both documents are detached.
    EXPECT_EQ(doc_col("CR", std::string(c.ship) + "I", "DS_SHIPMENT") + "|" +
                  doc_col("RD", std::string(c.ship) + "R", "DS_SHIPMENT"),
              "|");
    const std::string fee = stored(c.ship, "SHIP_AMOUNT_INV_ID");
    EXPECT_EQ(cents(doc_col("CR", fee, "NET_VAL")), c.price);
    EXPECT_EQ(cents(stored(c.ship, "SHIP_TOTAL_WEIGHT")), "0.00");
    expect_totals(c.ship);
  }
}

// What the all-or-nothing test types: an invoice, a return and a voucher
// from B, and a loaded invoice, return and voucher of A ticked "Del".
void type_moves(TP_DS_Shipment_Add_Remove& form, T_Logic& ok) {
  O_Grid& inv = *form.Grid("INV_GRID");
  O_Grid& ret = *form.Grid("RET_INV_GRID");
  O_Grid& st = *form.Grid("ST_DOC_GRID");
  // Does what cell() does, which is a protected member of the fixture and out of reach for a free
  // function. The flag is only ever turned to false, so the caller sets it to true beforehand and
  // one check afterwards covers all six entries.
  auto type = [&ok](O_Grid& grid, const char* column, int row, const char* text) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext(column, row, text);
    if (grid.get_column_by_id(column)->Validate_Cell(row) != kLogicTrue) ok = kLogicFalse;
  };
  // Relies on each grid having exactly one loaded row: row 1 is a document of the open shipment
  // and is ticked, row 2 takes the one from B1SB.
  type(inv, "INV_DEL_FLAG", 1, "1");
  type(inv, "INV_DOC_ID", 2, "B1I2");
  type(ret, "RET_INV_DEL_FLAG", 1, "1");
  type(ret, "RET_INV_ID", 2, "B1R2");
  type(st, "ST_DOC_DEL_FLAG", 1, "1");
  type(st, "ST_DOC_ID", 2, "V2");
}

TEST_P(Ship_Docs_Void_Test, AMovedShipmentOrAFailureAnywhereLeavesNothingOfTheProcess) {
  shipment("B1SA", "1");
  shipment("B1SB", "0");
  doc("CR", "B1I1", "B1SA", "100", "2");
  doc("RD", "B1R1", "B1SA", "10", "0.5");
  doc("CR", "B1I2", "B1SB", "50", "1.5");
  doc("RD", "B1R2", "B1SB", "10", "0.5");
  voucher("V1", "B1SA");
  voucher("V2", "B1SB");
  // Taken before any process and without calling Update_Shipment_Totals, so the totals in it are
  // NULL. The reset at the end of the loop must lead back to exactly this state.
  const Rows before = snapshot();

  // Another station counts B after the invoice was typed.
  {
    auto& form = open_docs("B1SA");
    T_Logic ok = kLogicTrue;
    type_moves(form, ok);
    ASSERT_EQ(ok, kLogicTrue) << last_box();
    // Plain SQL plays the other station. The invoice was accepted while B1SB had status 0, so the
    // process can notice the change only by checking the status again itself.
    run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '2' WHERE DS_SHIPMENT = 'B1SB'", {});
    form.Do_Process(&form);
    EXPECT_EQ(form.Last_Action_Error(), kErr_Rec_Changed);
    // The status is part of the snapshot, so the test's own change has to be undone before
    // comparing.
    run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '0' WHERE DS_SHIPMENT = 'B1SB'", {});
    EXPECT_EQ(snapshot(), before);
  }

  // A failure at each statement of the process in turn: all or nothing.
  int failures = 0;
  // Turn nth lets the nth database step of the process fail. The loop ends with the first turn
  // whose fault is not reached, as the process then had fewer than nth steps; 400 is only an upper
  // limit.
  for (int nth = 1; nth < 400; ++nth) {
    SCOPED_TRACE("statement " + std::to_string(nth));
    auto& form = open_docs("B1SA");
    T_Logic ok = kLogicTrue;
    type_moves(form, ok);
    ASSERT_EQ(ok, kLogicTrue) << last_box();
    bool hit = false;
    {
      // The plan lives in its own block so that only Do_Process runs under it, not the opening of
      // the form or the queries that check the result. hit() has to be read before the block ends.
      Db_Fault_Plan plan(Db_Fault_Point::step, nth);
      form.Do_Process(&form);
      hit = plan.hit();
    }
    // The error is read first, because the next line clears the session's number so that the
    // following turn starts without it.
    const int error = form.Last_Action_Error();
    Set_Session_Error_No(id_, 0);
    if (error != 0) {
      ++failures;
      // Stops at the first difference, since later turns would start from changed data. After a
      // clean rollback nothing needs resetting, so the turn ends here.
      ASSERT_EQ(snapshot(), before);
      continue;
    }
    // A failed read the process does not depend on: the whole went through.
    EXPECT_EQ(doc_col("CR", "B1I2", "DS_SHIPMENT") + doc_col("CR", "B1I1", "DS_SHIPMENT") +
                  doc_col("RD", "B1R2", "DS_SHIPMENT") + doc_col("RD", "B1R1", "DS_SHIPMENT"),
              "B1SAB1SA");
    // Comes after the check above, so the last turn, which ran without a fault, is checked as
    // well.
    if (!hit) break;
    // Back to the start for the next statement.
    run("UPDATE " + table("AR_INV_TBL") + " SET DS_SHIPMENT = 'B1SA' WHERE DOC_ID IN ('B1I1', 'B1R1')", {});
    run("UPDATE " + table("AR_INV_TBL") + " SET DS_SHIPMENT = 'B1SB' WHERE DOC_ID IN ('B1I2', 'B1R2')", {});
    run("UPDATE " + table("ST_TRANS_HEADERS_TBL") + " SET DS_SHIPMENT = 'B1SA' WHERE VOU_ID = 'V1'", {});
    run("UPDATE " + table("ST_TRANS_HEADERS_TBL") + " SET DS_SHIPMENT = 'B1SB' WHERE VOU_ID = 'V2'", {});
    // The expense invoice is deleted before the update of all remaining invoices below. A column
    // added to snapshot() or written by the process has to be reset in this block too, or the next
    // failing turn would differ from the first snapshot for the wrong reason.
    run("DELETE FROM " + table("AR_INV_TBL") + " WHERE LREMARKS = 'Shipment exp. inv.'", {});
    run("DELETE FROM " + table("SA_INVOICES_ITEMS_TBL"), {});
    // Removes any header other than the two the test inserted, in case the process wrote some.
    run("DELETE FROM " + table("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID NOT IN ('V1', 'V2')", {});
    run("DELETE FROM " + table("ST_TRANS_DETAILS_TBL"), {});
    // Back to what doc() inserts: the "OLD" marker and no GUID_WEIGHT.
    run("UPDATE " + table("AR_INV_TBL") + " SET LAST_USER = 'OLD', GUID_WEIGHT = NULL", {});
    run("UPDATE " + table("DS_SHIPMENT_TBL") +
            " SET SHIP_AMOUNT_INV_ID = NULL, SHIP_TOTAL_WEIGHT = NULL, WEIGHT_PRICE = NULL, INVOICES_TOTAL = NULL, "
            "RETURN_TOTAL = NULL, LAST_USER = NULL",
        {});
  }
  // Every attach and detach step, the expense invoice and the totals
  // statements failed once each.
  EXPECT_GT(failures, 10);
}

// ---------------------------------------------------------------------------
// Voiding

TEST_P(Ship_Docs_Void_Test, TheTotalsAndTheDaysDecideWhetherAShipmentMayBeVoided) {
  // The days are counted up to the opening date of this shift, which Shift_Date() returns below.
  row("DS_SHIFT_TBL", {{"SHIFT_ID", "S1"}, {"SHIFT_STATUS", "1"}, {"LAST_OPEN_DATE", "2026-12-11"}});
  // loads tells whether the number is accepted at entry, allowed whether the process button is
  // then enabled. For a refused shipment allowed is not looked at.
  struct Case {
    const char* name;
    const char* invoices;
    const char* returns;
    const char* fee;
    const char* max_days;
    const char* ship_date;
    T_Logic loads;
    bool allowed;
  };
  // The shift opened on 11 December: 11 days after the end of November.
  const Case cases[] = {
      {"whole parts 1000 - (950 + 50)", "1000.9", "950.2", "50.7", "0", "2026-11-20", kLogicTrue, true},
      {"a difference of 1", "1001.9", "950.2", "50.7", "0", "2026-11-20", kLogicTrue, true},
      {"a difference of 2", "1002.9", "950.2", "50.7", "0", "2026-11-20", kLogicTrue, false},
      {"a difference of -2", "998.9", "950.2", "50.7", "0", "2026-11-20", kLogicTrue, false},
      {"11 days past the month, 10 allowed", "100", "100", "0", "10", "2026-11-20", kLogicFalse, true},
      {"11 days past the month, 11 allowed", "100", "100", "0", "11", "2026-11-20", kLogicTrue, true},
      {"in the month itself", "100", "100", "0", "10", "2026-12-01", kLogicTrue, true},
  };
  int n = 0;
  // The first four cases vary the totals with no day limit: 1001 - (950 + 50) = 1 still passes,
  // while 2 and -2 disable the button. The last three have 100 - (100 + 0) = 0, so only the days
  // decide: a November shipment is 11 days past its month, refused with a limit of 10 and accepted
  // with 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own shipment, B1V1, B1V2 and so on, because the rows of earlier cases
    // stay in the tables.
    const std::string ship = "B1V" + std::to_string(++n);
    shipment(ship, "1", "000000TN", c.ship_date);
    doc("CR", ship + "E", ship, c.fee, "0");
    expense_of(ship, ship + "E");
    // The totals are written directly, since the only document of the shipment is its expense
    // invoice. The fee itself comes from that invoice.
    run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET INVOICES_TOTAL = :I, RETURN_TOTAL = :R WHERE DS_SHIPMENT = :S",
        {{"I", c.invoices}, {"R", c.returns}, {"S", ship}});
    // Must be set before the form is opened, as the day check already runs when the number is
    // entered.
    testing_distr::Set_Pay_Param("DS_MAX_CR_RET_DAYS", c.max_days);
    const std::size_t boxes = messages_.boxes.size();
    auto& form = open_void(ship, c.loads);
    EXPECT_EQ(form.Shift_Date(), "2026-12-11");
    if (c.loads != kLogicTrue) {
      ASSERT_GT(messages_.boxes.size(), boxes);
      EXPECT_NE(last_box().find("20025"), std::string::npos) << last_box();
      continue;
    }
    EXPECT_EQ(process_enabled(form), c.allowed);
  }
}

// Three forms follow one shipment through void, second void and restore, each loading what the one
// before it wrote. Whole parts 1000 - (950 + 50) = 0, so the void is allowed.
TEST_P(Ship_Docs_Void_Test, AVoidReturnsTheFeeOnceAndARestoreTakesItBack) {
  shipment("B1SV", "1", "000000TN", "2026-12-05");
  doc("CR", "B1IV", "B1SV", "1000.9", "3");
  doc("RD", "B1RV", "B1SV", "950.2", "3");
  doc("CR", "B1EV", "B1SV", "50.7", "0");
  expense_of("B1SV", "B1EV");
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET INVOICES_TOTAL = 1000.9, RETURN_TOTAL = 950.2 WHERE DS_SHIPMENT = 'B1SV'",
      {});
  auto& form = open_void("B1SV");
  EXPECT_TRUE(process_enabled(form));
  EXPECT_EQ(cents(form.ctrl_text("WEIGHT_INV_AMOUNT")), "50.70");
  control(form, "VOID")->SetAsText("1");
  grab(form, "ship_voiding_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_voiding_ar");
  form.Set_Lang(LATIN);
  form.Do_Process(&form);
  ASSERT_EQ(form.Last_Action_Error(), 0) << last_box();
  const Rows returns = rows("SELECT DOC_ID, NET_VAL, ORG_INV_ID, DS_SHIPMENT FROM " + table("AR_INV_TBL") +
                            " WHERE FLAG_TYPE = 'RD' AND ORG_INV_ID = 'B1EV'");
  ASSERT_EQ(returns.size(), 1u);
  // The return's number is generated, so it is cut from the front of the row and used in all later
  // checks. The line below then compares the rest: the full fee of 50.7, pointing to the original
  // invoice and on the same shipment.
  const std::string ret = returns[0].substr(0, returns[0].find('|'));
  EXPECT_EQ(returns[0], ret + "|50.7|B1EV|B1SV");
  // The void sets status 9 along with the flag, stores the number of the return and dates the void
  // with Today_Date.
  EXPECT_EQ(stored("B1SV", "VOID") + "|" + stored("B1SV", "SHIPMENT_STATUS") + "|" +
                stored("B1SV", "SHIP_AMOUNT_RET_INV_ID") + "|" + stored("B1SV", "VOID_DATE"),
            "1|9|" + ret + "|2026-12-11");
  EXPECT_EQ(void_docs("Voiding Shipment"), 1u);

  // Voiding again is refused: no second return, no second document.
  auto& again = open_void("B1SV");
  EXPECT_EQ(again.ctrl_text("VOID"), "1");
  EXPECT_EQ(again.ctrl_text("SHIP_AMOUNT_RET_INV_ID"), ret);
  // VOID is not touched here; the form still holds the loaded "1", so this asks for a second void
  // and is refused with 20045.
  again.Do_Process(&again);
  EXPECT_EQ(again.Last_Action_Error(), 20045);
  EXPECT_EQ(rows("SELECT DOC_ID FROM " + table("AR_INV_TBL") + " WHERE FLAG_TYPE = 'RD' AND ORG_INV_ID = 'B1EV'"),
            Rows{ret});
  EXPECT_EQ(void_docs("Voiding Shipment"), 1u);

  // The restore: the return gone, its number cleared, the status kept.
  auto& restore = open_void("B1SV");
  control(restore, "VOID")->SetAsText("0");
  restore.Do_Process(&restore);
  ASSERT_EQ(restore.Last_Action_Error(), 0) << last_box();
  // The row is deleted and not just marked as void.
  EXPECT_EQ(doc_col("RD", ret, "DOC_ID"), "<none>");
  // Status 9 stays after the restore; the earlier status 1 does not come back. The return's number
  // becomes an empty text.
  EXPECT_EQ(stored("B1SV", "VOID") + "|" + stored("B1SV", "SHIPMENT_STATUS") + "|" +
                stored("B1SV", "SHIP_AMOUNT_RET_INV_ID"),
            "0|9|");
  // The totals written by hand above left out the fee invoice. Agreement with the documents here
  // means the restore computed them anew.
  expect_totals("B1SV");
  EXPECT_EQ(void_docs("Cancel Voiding Shipment"), 1u);
}

// Without an expense invoice the fee counts as 0, and whole parts 100 - 100 = 0 allow the void. No
// return may be made and its number stays empty, but the void document is still written.
TEST_P(Ship_Docs_Void_Test, AShipmentWithoutAFeeIsVoidedWithoutAReturn) {
  shipment("B1SW", "6");
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET INVOICES_TOTAL = 100.5, RETURN_TOTAL = 100.2 WHERE DS_SHIPMENT = 'B1SW'",
      {});
  auto& form = open_void("B1SW");
  EXPECT_TRUE(process_enabled(form));
  control(form, "VOID")->SetAsText("1");
  form.Do_Process(&form);
  ASSERT_EQ(form.Last_Action_Error(), 0) << last_box();
  EXPECT_EQ(rows("SELECT DOC_ID FROM " + table("AR_INV_TBL") + " WHERE FLAG_TYPE = 'RD'"), Rows{});
  EXPECT_EQ(stored("B1SW", "VOID") + "|" + stored("B1SW", "SHIPMENT_STATUS") + "|" +
                stored("B1SW", "SHIP_AMOUNT_RET_INV_ID"),
            "1|9|");
  EXPECT_EQ(void_docs("Voiding Shipment"), 1u);
}

}  // namespace
}  // namespace vdo::testing_ship_screens
