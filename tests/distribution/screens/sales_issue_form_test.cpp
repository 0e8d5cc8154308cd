// The sales stock issue screen on both engines, offscreen: the fill from
// an invoice with its bag line, a line deleted before the save keeping the
// bag quantity, the voucher tied to its invoice (ORG_VOU, TRNSF_TYPE,
// RATIO), the owner mark and DLV_QTY by the test's own query after the save
// and after the delete, the delete log; a sold and a gift line of one item
// above the store, and an issue made elsewhere between fill and save,
// leaving nothing; a fully issued invoice; the buttons of a stored voucher
// by its shipment's status and the reservation rule; the hidden use by the
// shipment print screen; "Get Invoice"; two stations issuing one invoice
// and the last units of an item at once; grabs in both languages.
#include "distribution/screens/documents/sales_issue_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/invoices/inv_rest.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/shipments/ship_form.h"
#include "distribution/shipments/shipment_moves.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "stock_issue_fixture.h"
#include "modules/dll_module.h"
#include "session/periods.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

using Recording_Output = testing_distr::Recording_Stock_Output;

// Each test builds its own company in the database, drives real screens through choose(), save()
// and load(), and then compares the tables with what the screen reported. messages_ records the
// boxes shown and output_ the prints, and both gather entries until cleared, so the helpers and
// tests empty them before a step whose messages or prints matter.
class Sales_Issue_Form_Test : public testing_distr::Stock_Issue_Screen_Test {
 protected:
  // output_ is a member and is constructed after the base class, so the base constructor may only
  // keep the reference and must not use the object yet.
  Sales_Issue_Form_Test() : Stock_Issue_Screen_Test("vdo_sales_issue", "T_DS_SALES_ISSUE", output_) {}

  // The screens go first, while the session they were made on is still up. The save seam is static
  // and would otherwise carry a callback, holding references to a finished test's locals, into the
  // next test.
  void TearDown() override {
    forms_.clear();
    TT_DS_Sales_Issue::Set_Save_Seam(nullptr);
    Stock_Issue_Screen_Test::TearDown();
  }
  // Test 1 uses company 741 on SQLite and 761 on MariaDB. Each test passes its own n, so that its
  // vouchers and stock stay apart from the others'; the two ranges do not meet while n is below
  // 20.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 740 + n : 760 + n); }

  // Store 0001 holds 5 of A (packing 4), 30 of B (packing 1), 4 of G and
  // 100 bags; distributors 120001 and 120002; shipments SH1 (prepared), SH2 (status "2"),
  // SH3 (delivered) and SH4 (paid, 10 of 100 open).
  void make_company(const std::string& company) {
    make_stock_company(company);
    add_distr("120002", "", "1", 1, 2, "02");
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = DISTR_ID, LNAME = DISTR_ID");
    run_setup("INSERT INTO " + physical("ST_STORES_TBL") + " (S_SERIAL, STORE_ID, ANAME, LNAME) VALUES ('1', '0001', 's1', 'Store 1')");
    // VOLUM serves as the packing in the bag count: 4 for A and 1 for B, while G and BAG have 0.
    run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ASHORT, LSHORT, ITEM_WEIGHT, COST, VOLUM, ITEM_TYPE) VALUES "
              "('A', 'A', '" + Utf8_To_Cp1256("صابون") + "', 'Soap', 1.5, 2, 4, '0'), "
              "('B', 'B', '" + Utf8_To_Cp1256("شامبو") + "', 'Shampoo', 0, 0.5, 1, '0'), "
              "('G', 'G', 'g', 'Gel', 0, 1, 0, '0'), ('BAG', 'BAG', 'bag', 'Bag', 0, 0, 0, '0')");
    receive("A", "5");
    receive("B", "30");
    receive("G", "4");
    receive("BAG", "100");
    // The first entry spells out the tuple type so that the braced list has one element type; the
    // entries after it convert to that type.
    for (const auto& [id, status, amount, paid] :
         {std::tuple<const char*, const char*, const char*, const char*>{"SH1", "1", "100", "0"},
          {"SH2", "2", "100", "0"},
          {"SH3", "3", "100", "0"},
          {"SH4", "4", "100", "90"}}) {
      O_Flds ship;
      ship.Add_Text_Fld("DS_SHIPMENT", id);
      ship.Add_Text_Fld("SHIPMENT_STATUS", status);
      ship.Add_Num_Fld("SHIPMENT_AMOUNT", Text2Num(amount));
      ship.Add_Num_Fld("PAID_AMOUNT", Text2Num(paid));
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_SHIPMENT_TBL", ship), 0);
    }
    // Document numbering is set up before a screen saves, and an error number left by the
    // preparation is cleared so that it is not taken for the screen's own.
    Setup_DS_Doc_Numbering(kSession);
    session_.error_no = 0;
  }
  // Puts stock into store 0001 as a bare detail line with sign 1. Its type differs from the issue
  // type, so issue_rows() and dlv() do not count it. The static counter runs on through all tests
  // of the process, which keeps the ids unique.
  void receive(const std::string& item, const std::string& qty) {
    static int n = 0;
    const std::string id = "R" + std::to_string(++n);
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES ('" + id +
              "', 'ST_RC_STI_I', '" + id + "', '0001', '" + item + "', '0001', " + qty + ", 1)");
  }
  // Without a shipment the field is left out of the insert altogether. REC_OWNER is not set
  // either, so owner() reads "<null>" until a save marks the invoice. The ASSERT needs a void
  // function and, on failure, leaves only this helper, not the calling test.
  void inv(const std::string& type, const std::string& id, const std::string& distr = "120001",
           const std::string& date = "2024-05-02", const std::string& shipment = "") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Text_Fld("SL_LOC_ID", "1");
    rec.Add_Text_Fld("VOID", "0");
    rec.Add_Num_Fld("VOU_SIGN", 1);
    rec.Add_Text_Fld("AREMARKS", "ar");
    rec.Add_Text_Fld("LREMARKS", "Invoice notes");
    if (!shipment.empty()) rec.Add_Text_Fld("DS_SHIPMENT", shipment);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
  }
  // DLV_QTY is left out on purpose of the tests: dlv() shows "<null>" for a line no save has
  // touched and 0 for one that a save or delete has rewritten. Gift "0" is a sold line, "3" in
  // these tests a given one.
  void line(const std::string& type, const std::string& id, const std::string& item, const std::string& qty,
            const std::string& gift = "0") {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    rec.Add_Num_Fld("ST_QTY", 0);
    rec.Add_Num_Fld("PACK_UNITS", 1);
    rec.Add_Text_Fld("GIFT_TYPE", gift);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", rec), 0);
  }

  // Makes, configures and starts a new screen. It has no owner, so forms_ takes it over and the
  // returned reference holds until forms_ is cleared. Several screens can be open at once, as each
  // call adds one.
  TT_DS_Sales_Issue& open(T_Language language = LATIN, bool show_reserved = false) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_Sales_Issue", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_Sales_Issue*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    TC_SA_Params& params = *form->Sa_Params();
    // The parameters are set before Start_Form, so the start already sees them.
    // DS_NO_BAG_WITH_SHIPMENT "1" is why credit invoices here fill without a bag line while cash
    // invoices get one, and the last two send a save's print to "Store Printer".
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"DEF_SL_LOC", "1"},
                                      {"DEF_ST", "0001"},
                                      {"BRANCH_ID", "B1"},
                                      {"DS_BAG_ITEM", "BAG"},
                                      {"DS_BAG_BP", "0"},
                                      {"DS_NO_BAG_WITH_SHIPMENT", "1"},
                                      {"DS_SHOW_ORDER_IN_INVOICE", show_reserved ? "1" : "0"},
                                      {"SA_PRINT_STK", "1"},
                                      {"SA_STK_PRINTER", "Store Printer"}})
      params.Set_Param_Text(name, value);
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    // With full permission, a disabled button can only come from the screen's own rules.
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // The invoice chosen: its lines filled.
  T_Logic choose(TT_DS_Sales_Issue& form, const std::string& inv_type, const std::string& doc_id) {
    // The previous document must go first, since the key fields are locked once lines exist.
    // Clearing the messages leaves only the boxes of this fill.
    form.Clear_Form();
    messages_.clear();
    // The type goes in before the number, because entering the number starts the fill and needs
    // both to find the invoice.
    type(form, "INV_TYPE", inv_type);
    return type(form, "DOC_ID", doc_id);
  }
  // Gives the rows in grid order as item/gift type=quantity. The bag line carries gift type 9, so
  // "A/0=3 BAG/9=2" is three sold A and two bags.
  static std::string grid_text(TT_DS_Sales_Issue& form) {
    std::string out;
    for (const Issue_Row& r : form.Grid_Rows())
      out += (out.empty() ? "" : " ") + r.item_id + "/" + std::to_string(r.gift_type) + "=" + Dec2Text(r.qty);
    return out;
  }
  // The save's status; the number of the newest issue voucher in `id`
  // (the screen is cleared after its commit).
  int save(TT_DS_Sales_Issue& form, std::string* id = nullptr) {
    messages_.clear();
    const int rc = form.do_Save_Form_Data();
    // The filter on '12' keeps out vouchers inserted by hand, such as F1 and P1, which as text
    // would sort above every number and win the MAX. After a refused save the result is no new
    // voucher, so check the status before using it.
    if (id != nullptr)
      *id = value_of("SELECT MAX(VOU_ID) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                     " WHERE TRANS_TYPE = 'SL_IS_SLO_O' AND VOU_ID LIKE '12%'");
    return rc;
  }
  T_Logic load(TT_DS_Sales_Issue& form, const std::string& id) {
    form.Clear_Form();
    return type(form, "VOU_ID", id);
  }
  // "A/0=3 B/0=0": DLV_QTY of every line of the invoice, and whether each
  // equals issued − received back by the test's own query.
  std::string dlv(const std::string& type, const std::string& id) {
    std::string out;
    // The subquery sums the issue vouchers that name this invoice, joined to their lines by type
    // and number. RATIO holds the gift type, which keeps a sold and a given line of one item
    // apart. Only issues are summed, so the comparison fits invoices that have had no goods
    // received back.
    Db_Result r = select("SELECT L.ITEM_ID, L.GIFT_TYPE, L.DLV_QTY, COALESCE((SELECT SUM(D.QTY) FROM " +
                         physical("ST_TRANS_DETAILS_TBL") + " D, " + physical("ST_TRANS_HEADERS_TBL") +
                         " H WHERE H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID AND H.TRANS_TYPE = "
                         "'SL_IS_SLO_O' AND H.TRNSF_TYPE = L.DOC_TYPE AND H.ORG_VOU = L.DOC_ID AND D.ITEM_ID = "
                         "L.ITEM_ID AND D.RATIO = L.GIFT_TYPE), 0) FROM " +
                         physical("SA_INVOICES_ITEMS_TBL") + " L WHERE L.DOC_TYPE = '" + type + "' AND L.DOC_ID = '" +
                         id + "' ORDER BY L.ITEM_ID, L.GIFT_TYPE");
    for (r.first(); !r.eof(); r.next()) {
      const std::string stored = r.value(2).is_null ? "<null>" : money(r.value(2).text);
      out += (out.empty() ? "" : " ") + r.value(0).text + "/" + r.value(1).text + "=" + stored;
      // A mismatch is written into the text, so an expected string without "(!=" proves two things
      // at once: the stored value and its agreement with the vouchers. A stored 7 against 2 issued
      // would read "A/0=7(!=2)". A null is shown but not compared.
      if (stored != "<null>" && stored != money(r.value(3).text)) out += "(!=" + money(r.value(3).text) + ")";
    }
    return out;
  }
  std::string owner(const std::string& id) {
    return value_of("SELECT REC_OWNER FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '" + id + "'");
  }
  // Headers and lines are added together, so a leftover of either kind shows. A voucher with one
  // line counts as 2.
  int issue_rows() {
    return count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'") +
           count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'");
  }
  // Text for failure messages: the last box and up to four of the newest log entries. The test n >
  // 4 is needed because n - 4 is unsigned and would wrap for a shorter log.
  std::string last_box() {
    std::string out = messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text;
    const std::size_t n = log_.entries.size();
    for (std::size_t i = n > 4 ? n - 4 : 0; i < n; ++i) out += "\n  log: " + log_.entries[i];
    return out;
  }
  // Looks for the number as text in every box since the last clear, so a box from an earlier step
  // would count too.
  bool shown(int number) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  static bool button_on(TT_DS_Sales_Issue& form, const char* id) { return form.Panel()->btn_enable(id); }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  // Declared first and so destroyed last of the three; TearDown empties it while the message and
  // output recorders still exist.
  std::vector<std::unique_ptr<TT_DS_Stock_Voucher>> forms_;
  Message_Recorder messages_;
  Recording_Output output_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Sales_Issue_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Sales_Issue_Form_Test, TheFilledVoucherIsSavedAndDeletedWithItsInvoiceKeptTrue) {
  make_company(comp(1));
  // A cash invoice without a shipment, so the fill adds a bag line.
  inv("CA", "1200000001");
  line("CA", "1200000001", "A", "3");
  line("CA", "1200000001", "B", "2");
  TT_DS_Sales_Issue& issue = open();
  ASSERT_EQ(choose(issue, "CA", "1200000001"), kLogicTrue) << last_box();
  EXPECT_EQ(issue.ctrl_text("DISTR_ID"), "120001");
  // 3 of packing 4 and 2 of packing 1: ceil(14 / 10) bags.
  EXPECT_EQ(grid_text(issue), "A/0=3 B/0=2 BAG/9=2");
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  // Locked once lines exist.
  for (const char* name : {"DOC_ID", "INV_TYPE", "DISTR_ID"})
    EXPECT_EQ(control(issue, name)->DoPreValidate(), kLogicFalse) << name;
  // A line deleted: the bag keeps the fill's quantity.
  issue.Items_Grid()->Delete_Row(2);
  EXPECT_EQ(grid_text(issue), "A/0=3 BAG/9=2");
  // The quantity may go down, not above the store.
  O_Grid& grid = *issue.Items_Grid();
  // Set_astext only writes the cell; Valid_Cell runs the check a user would meet on leaving it.
  // 5.5 is above the 5 in store, and 2.5 is below the 3 that was filled.
  grid.Set_astext("QTY_COL", 1, "5.5");
  EXPECT_EQ(grid.Valid_Cell("QTY_COL", 1), kLogicFalse);
  EXPECT_TRUE(messages_.boxes.empty()) << "refused silently: " << last_box();
  grid.Set_astext("QTY_COL", 1, "2.5");
  EXPECT_EQ(grid.Valid_Cell("QTY_COL", 1), kLogicTrue);
  std::string id;
  ASSERT_EQ(save(issue, &id), 0) << last_box();
  EXPECT_EQ(id.rfind("12", 0), 0u) << id;
  Db_Result h = select("SELECT TRNSF_TYPE, ORG_VOU, CUS_VEN_ID, STORE_ID, SENT FROM " +
                       physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O' AND VOU_ID = '" + id + "'");
  ASSERT_FALSE(h.is_empty());
  EXPECT_EQ(h.value(0).text + "|" + h.value(1).text + "|" + h.value(2).text + "|" + h.value(3).text,
            "CA|1200000001|120001|0001");
  EXPECT_NE(h.value(4).text, "B") << "no mark of its own";
  // Both lines must lower the store, and each must keep its gift type in RATIO: 0 for the sold A
  // and 9 for the bag.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + id +
                     "' AND VOU_SIGN = -1 AND ((ITEM_ID = 'A' AND RATIO = 0) OR (ITEM_ID = 'BAG' AND RATIO = 9))"),
            2);
  EXPECT_EQ(owner("1200000001"), "O");
  // B reads 0 and not "<null>": the save rewrites DLV_QTY on all lines of the invoice, also on the
  // one deleted from the grid.
  EXPECT_EQ(dlv("CA", "1200000001"), "A/0=2.5 B/0=0");
  EXPECT_EQ(store("A"), "2.5");
  // BAG=2 shows that the bags are not counted again at the save: 2.5 of A at packing 4 is 10,
  // which would need only one bag.
  EXPECT_EQ(output_.printed, std::vector<std::string>{"STK_ISSUE@Store Printer A=2.5 BAG=2"});
  EXPECT_TRUE(issue.Item_Rows().empty()) << "cleared after the commit";
  // The rest of the invoice: 0.5 of A and 2 of B.
  ASSERT_EQ(choose(issue, "CA", "1200000001"), kLogicTrue) << last_box();
  // A has 3 - 2.5 = 0.5 left and B its whole 2. The bags are counted afresh from this rest: 0.5 *
  // 4 + 2 * 1 = 4, so one bag.
  EXPECT_EQ(grid_text(issue), "A/0=0.5 B/0=2 BAG/9=1");
  // The stored voucher: never modified; deleted with its lines logged and
  // DLV_QTY rewritten.
  ASSERT_EQ(load(issue, id), kLogicTrue) << last_box();
  EXPECT_EQ(grid_text(issue), "A/0=2.5 BAG/9=2");
  EXPECT_FALSE(button_on(issue, "SYS_BTN_MODIFY"));
  EXPECT_TRUE(button_on(issue, "SYS_BTN_DELETE"));
  // The delete asks for confirmation, so the answer has to be waiting before the call.
  messages_.answer(kLogicTrue);
  ASSERT_EQ(issue.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(dlv("CA", "1200000001"), "A/0=0 B/0=0");
  // One log row for each voucher line, A and BAG; the next check wants both under a single
  // TRANS_CODE.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_ISSUE_DEL_TBL") + " WHERE VOU_ID = '" + id +
                     "' AND REC_OWNER = '1' AND TRANS_TYPE = 'SL_IS_SLO_O' AND INV_ID = '1200000001'"),
            2);
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT TRANS_CODE) FROM " + physical("DS_ISSUE_DEL_TBL")), 1);
  EXPECT_EQ(store("A"), "5");
  EXPECT_EQ(output_.printed.size(), 1u) << "the delete prints nothing";
}

// Each refusal leaves no header, line, DLV_QTY change or owner mark.
TEST_P(Sales_Issue_Form_Test, ARefusedSaveLeavesNothing) {
  make_company(comp(2));
  inv("CR", "1200000011", "120001", "2024-05-02", "SH1");  // G sold and given: together above the 4 in store
  // 3 sold and 2 given are each within the 4 in store, but together they need 5. The refusal
  // therefore depends on adding up the lines of one item.
  line("CR", "1200000011", "G", "3");
  line("CR", "1200000011", "G", "2", "3");
  inv("CA", "1200000012");
  line("CA", "1200000012", "B", "5");
  inv("CA", "1200000013");  // fully issued
  line("CA", "1200000013", "B", "1");
  // The issue is made by SQL, so the invoice line's DLV_QTY stays null. The empty fill further
  // down must therefore come from counting the stored vouchers, not from that column.
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES ('F1', 'SL_IS_SLO_O', 'F1', 'CA', "
            "'1200000013', '0001')");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES ('F1', 'SL_IS_SLO_O', "
            "'F1', 'B', '0001', 1, -1, 0)");
  const int before = issue_rows();
  TT_DS_Sales_Issue& issue = open();

  // A credit invoice with DS_NO_BAG_WITH_SHIPMENT "1": no bag line.
  ASSERT_EQ(choose(issue, "CR", "1200000011"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_text(issue), "G/0=3 G/3=2");
  EXPECT_EQ(save(issue), kStock_Not_Available);
  EXPECT_TRUE(shown(kStock_Not_Available)) << last_box();
  EXPECT_EQ(issue.Short_Item(), "G");
  EXPECT_EQ(issue_rows(), before);
  // Still null, not 0: the refused save did not leave even a rewritten zero behind.
  EXPECT_EQ(dlv("CR", "1200000011"), "G/0=<null> G/3=<null>");
  EXPECT_EQ(owner("1200000011"), "<null>");
  EXPECT_EQ(store("G"), "4");

  // Another screen issues 1 of B between the fill and the save.
  ASSERT_EQ(choose(issue, "CA", "1200000012"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_text(issue), "B/0=5 BAG/9=1");
  // This voucher takes 1 of the 5 after the screen has filled 5, so only 4 are still open. The
  // store holds 30 of B, so stock cannot be the reason for the refusal, only the invoice.
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES ('P1', 'SL_IS_SLO_O', 'P1', 'CA', "
            "'1200000012', '0001')");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES ('P1', 'SL_IS_SLO_O', "
            "'P1', 'B', '0001', 1, -1, 0)");
  EXPECT_EQ(save(issue), kSA_Ret_Qty_Above_Sold);
  EXPECT_TRUE(shown(kSA_Ret_Qty_Above_Sold)) << last_box();
  // The 2 extra rows are the header and line of P1 inserted above; the refused save adds none.
  EXPECT_EQ(issue_rows(), before + 2);
  EXPECT_EQ(owner("1200000012"), "<null>");

  // A fully issued invoice fills nothing: 1018.
  ASSERT_EQ(choose(issue, "CA", "1200000013"), kLogicTrue) << last_box();
  // An invoice with nothing left is accepted by the field without a message; it is the save that
  // refuses the empty grid.
  EXPECT_EQ(grid_text(issue), "");
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  EXPECT_EQ(save(issue), kST_Items_Grid_Empty);
  EXPECT_EQ(issue_rows(), before + 2);
}

TEST_P(Sales_Issue_Form_Test, AStoredVouchersButtonsFollowItsShipment) {
  make_company(comp(3));
  // The expected state after a stored voucher is loaded again. ACTUAL_STATUS can differ from the
  // stored status: SH4 is stored as "4", but with 10 of its 100 still open it reads "5".
  struct Case {
    const char* name;
    const char* shipment;
    const char* actual;
    bool save, del;
    bool paid_message;
  } const cases[] = {
      {"prepared", "SH1", "1", false, true, false},
      {"packages counted: printable, not deletable", "SH2", "2", false, false, false},
      {"delivered", "SH3", "3", false, false, true},
      {"paid in part", "SH4", "5", false, false, false},
  };
  TT_DS_Sales_Issue& issue = open();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives 1200000021 to 1200000024, a separate invoice for each shipment; n must stay a single
    // digit to keep the ten characters.
    const std::string doc = "120000002" + std::to_string(++n);
    inv("CR", doc, "120001", "2024-05-02", c.shipment);
    line("CR", doc, "B", "1");
    ASSERT_EQ(choose(issue, "CR", doc), kLogicTrue) << last_box();
    EXPECT_EQ(issue.ctrl_text("DS_SHIPMENT"), c.shipment);
    std::string id;
    ASSERT_EQ(save(issue, &id), 0) << last_box();
    // Cleared after the save so that the paid message checked below can only come from the load.
    messages_.clear();
    ASSERT_EQ(load(issue, id), kLogicTrue) << last_box();
    EXPECT_EQ(issue.ctrl_text("ACTUAL_STATUS"), c.actual);
    EXPECT_FALSE(button_on(issue, "SYS_BTN_MODIFY"));
    EXPECT_EQ(button_on(issue, "SYS_BTN_SAVE"), c.save);
    EXPECT_EQ(button_on(issue, "SYS_BTN_DELETE"), c.del);
    EXPECT_EQ(shown(kDS_Shipment_Paid), c.paid_message) << last_box();
  }
  // The reservation rule refuses the delete.
  issue.Sa_Params()->Set_Param_Text("DS_NO_INV_IF_RSRV", "1");
  // The rule is switched on before the invoice is chosen, yet the fill and the save still pass;
  // what it stops here is the delete.
  issue.Sa_Params()->Set_Param_Text("DS_NO_INV_RSRV_TO_DATE", "2024-05-31");
  inv("CA", "1200000031");
  line("CA", "1200000031", "B", "1");
  ASSERT_EQ(choose(issue, "CA", "1200000031"), kLogicTrue) << last_box();
  std::string id;
  ASSERT_EQ(save(issue, &id), 0) << last_box();
  ASSERT_EQ(load(issue, id), kLogicTrue) << last_box();
  EXPECT_FALSE(button_on(issue, "SYS_BTN_DELETE"));
  messages_.clear();
  messages_.answer(kLogicTrue);
  // Called directly although the button is off, which shows that the delete itself refuses and
  // does not rely on the button.
  EXPECT_EQ(issue.Delete_Form_Data(), kLogicFalse);
  EXPECT_TRUE(shown(kDS_Distr_Has_Reserved_Items)) << last_box();
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + id + "'"), 1);
  EXPECT_EQ(dlv("CA", "1200000031"), "B/0=1");
}

// The shipment print screen's use: a screen made without an owner, started
// hidden without a shift or a shipment screen, loads a voucher by its
// number and prints its own layout; nothing is written.
TEST_P(Sales_Issue_Form_Test, TheHiddenPrintUseWritesNothing) {
  make_company(comp(4));
  inv("CA", "1200000041");
  line("CA", "1200000041", "A", "2");
  std::string id;
  {
    TT_DS_Sales_Issue& issue = open();
    ASSERT_EQ(choose(issue, "CA", "1200000041"), kLogicTrue) << last_box();
    ASSERT_EQ(save(issue, &id), 0) << last_box();
  }
  // A wrong value on purpose of the check: the voucher holds 2, so if loading or printing rewrote
  // DLV_QTY, the 7 would be gone.
  run_setup("UPDATE " + physical("SA_INVOICES_ITEMS_TBL") + " SET DLV_QTY = 7 WHERE DOC_ID = '1200000041'");
  const int rows = issue_rows();
  // Drops the print made by the save above, so that what is recorded from here on belongs to the
  // hidden screen.
  output_.printed.clear();
  TT_DS_Sales_Issue& hidden = open();
  EXPECT_FALSE(hidden.isVisible());
  Silent_On();
  ASSERT_EQ(load(hidden, id), kLogicTrue) << last_box();
  EXPECT_TRUE(output_.printed.empty()) << "loading prints nothing";
  Output_Services().Print_Form_Preprint(hidden, 1);
  Silent_Off();
  // "own" stands where the save's print had "STK_ISSUE@Store Printer", so the two routes stay
  // distinguishable. One bag, as 2 of A at packing 4 is 8.
  EXPECT_EQ(output_.printed, std::vector<std::string>{"own A=2 BAG=1"});
  EXPECT_EQ(issue_rows(), rows);
  EXPECT_EQ(money(value_of("SELECT DLV_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = '1200000041'")),
            "7");
}

TEST_P(Sales_Issue_Form_Test, GetInvoiceWalksNewestFirstThenEmptiesThenStartsAgain) {
  make_company(comp(5));
  inv("CA", "1200000051", "120001", "2024-04-01");
  line("CA", "1200000051", "B", "1");
  inv("CR", "1200000052", "120001", "2024-05-01", "SH1");
  line("CR", "1200000052", "B", "1");
  // The newest invoice of all, but of distributor 120002; it must not appear in the walk for
  // 120001.
  inv("CA", "1200000053", "120002", "2024-05-05");
  line("CA", "1200000053", "B", "1");
  TT_DS_Sales_Issue& issue = open();
  issue.Clear_Form();
  ASSERT_EQ(type(issue, "DISTR_ID", "120001"), kLogicTrue) << last_box();
  std::string walk;
  for (int press = 0; press < 4; ++press) {
    // Each press only offers the next number. After the second invoice the field is emptied once,
    // and the fourth press begins again with the newest.
    issue.O_UserBtn1Click(nullptr);
    const std::string doc = issue.ctrl_text("DOC_ID");
    walk += (doc.empty() ? "<empty>" : issue.ctrl_text("INV_TYPE") + ";" + doc) + " ";
  }
  EXPECT_EQ(walk, "CR;1200000052 CA;1200000051 <empty> CR;1200000052 ");
  // The offered number is confirmed by the user: then the fill runs.
  EXPECT_EQ(control(issue, "DOC_ID")->DoValidate(), kLogicTrue) << last_box();
  EXPECT_EQ(grid_text(issue), "B/0=1") << "a credit invoice: no bag with the shipment";
}

// Two stations at once, the first held inside its save after its locks:
// the same open line of one invoice, and the last 3 units of G for two
// invoices. One commits, the other is refused; never more issued than
// sold, never a store below 0. On MariaDB the second has checked its lines
// against the invoice before the first writes, waits for the first's locks
// and is refused by the check after its lines are written (1001); SQLite
// serialises whole saves, so its second save starts after the first's
// commit and is refused by the check before it writes (1219).
TEST_P(Sales_Issue_Form_Test, TwoStationsCannotBothIssueTheSameUnits) {
  make_company(comp(6));
  inv("CA", "1200000061");
  line("CA", "1200000061", "B", "4");
  inv("CA", "1200000062");
  line("CA", "1200000062", "G", "3");
  inv("CA", "1200000063");
  line("CA", "1200000063", "G", "3");
  // Leaves exactly what one of the two G invoices needs, so either could be issued alone but not
  // both.
  run_setup("UPDATE " + physical("ST_TRANS_DETAILS_TBL") + " SET QTY = 3 WHERE ITEM_ID = 'G'");
  const bool server = GetParam() == Engine::mariadb;
  struct Race {
    const char* name;
    const char* first;
    const char* second;
  } const races[] = {{"one invoice line", "1200000061", "1200000061"},
                     {"the last units of G", "1200000062", "1200000063"}};
  int n = 0;
  for (const Race& race : races) {
    SCOPED_TRACE(race.name);
    // "ready" tells that a station has filled its grid, "go" lets it save, "locked" that the first
    // holds its locks, "checked" that the second has passed its check against the invoice, and
    // "release" lets the first finish. They are made anew for each race, so no signal is left
    // over.
    testing_distr::Signal ready[2], go[2], locked, checked, release;
    const auto station = [&](int k, const char* doc) {
      // k and doc are copied because they end with the call to station(), while the station runs
      // on. The signals are taken by reference and outlive it, since both stations are finished
      // before the loop body ends.
      return start_station(++n, [&, k, doc](std::ostream& out) {
        TT_DS_Sales_Issue& issue = open();
        // No bag line, so the two stations compete only for the item under test.
        issue.Sa_Params()->Set_Param_Text("DS_BAG_ITEM", "");
        EXPECT_EQ(choose(issue, "CA", doc), kLogicTrue) << last_box();
        // The first station stops inside its save with the locks held until it is released. The
        // second only reports that its check is done and goes on.
        TT_DS_Sales_Issue::Set_Save_Seam([&, k](const std::string& stage) {
          if (k == 0 && stage == "locked") {
            locked.send();
            release.receive();
          }
          if (k == 1 && stage == "checked") checked.send();
        });
        ready[k].send();
        go[k].receive();
        out << save(issue) << "\n";
      });
    };
    const auto first = station(0, race.first);
    const auto second = station(1, race.second);
    // Both must have filled before either saves; otherwise the second would fill from what the
    // first left and there would be no race.
    ASSERT_TRUE(ready[0].receive());
    ASSERT_TRUE(ready[1].receive());
    go[0].send();
    ASSERT_TRUE(locked.receive());
    go[1].send();
    // Only MariaDB lets the second get this far while the first holds its locks. On SQLite the
    // second's save cannot start before the first ends, so waiting here for its signal before the
    // release would block both.
    if (server) ASSERT_TRUE(checked.receive());
    release.send();
    const std::string a = finish_station(first), b = finish_station(second);
    EXPECT_EQ(a, "0\n");
    EXPECT_EQ(b, server ? "1001\n" : "1219\n");
  }
  EXPECT_EQ(dlv("CA", "1200000061"), "B/0=4");
  // 30 less the one issue of 4. A second issue getting through would give 22 here, or -3 for G
  // below.
  EXPECT_EQ(store("B"), "26");
  EXPECT_EQ(store("G"), "0");
  EXPECT_EQ(money(value_of("SELECT SUM(DLV_QTY) FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE ITEM_ID = 'G'")),
            "3");
}

// Opened beside a shipment screen: credit invoices only, the shipment
// preset, the shipment button shown; alone: the button hidden.
TEST_P(Sales_Issue_Form_Test, ALinkedShipmentScreenFixesTypeAndShipment) {
  make_company(comp(8));
  {
    // Opened before any shipment screen exists, so there is nothing to link to.
    TT_DS_Sales_Issue& alone = open();
    auto* button = alone.findChild<QWidget*>("Shipment_form_Btn");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHidden());
    EXPECT_EQ(alone.Get_Shipment_Form(), nullptr);
  }
  std::unique_ptr<U_Abs_form> shipment = Create_Registered_Form("TT_DS_Shipment", nullptr, kSession);
  auto* ship = dynamic_cast<TT_DS_Shipment*>(shipment.get());
  ASSERT_NE(ship, nullptr) << last_box();
  ship->setObjectName("T_DS_SHIPMENT");  // as opened from the menu
  ship->SetOwner_Module_Id("SA");
  ship->Perm().Set_Full_Permission();
  ship->Start_Form(ship);
  auto* number = dynamic_cast<O_Control*>(ship->Get_Control("DS_SHIPMENT"));
  ASSERT_NE(number, nullptr);
  // The number must be there before the issue screen opens: SH1 is expected in that screen
  // straight after its start, with no invoice chosen.
  number->SetAsText("SH1");
  TT_DS_Sales_Issue& issue = open();
  EXPECT_EQ(issue.Get_Shipment_Form(), ship);
  EXPECT_EQ(issue.ctrl_text("INV_TYPE"), "CR");
  EXPECT_EQ(issue.ctrl_text("DS_SHIPMENT"), "SH1");
  EXPECT_FALSE(issue.findChild<QWidget*>("Shipment_form_Btn")->isHidden());
  inv("CR", "1200000081", "120001", "2024-05-02", "SH1");
  line("CR", "1200000081", "B", "2");
  issue.Clear_Form();
  control(issue, "INV_TYPE")->SetAsText("CR");
  ASSERT_EQ(type(issue, "DOC_ID", "1200000081"), kLogicTrue) << last_box();
  std::string id;
  ASSERT_EQ(save(issue, &id), 0) << last_box();
  EXPECT_EQ(value_of("SELECT DS_SHIPMENT FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + id + "'"),
            "SH1");
  // The issue screens keep a pointer to the shipment screen, which is a local and is destroyed
  // when this body ends, before TearDown runs. They have to go first.
  forms_.clear();
}

TEST_P(Sales_Issue_Form_Test, GrabsInBothLanguages) {
  make_company(comp(7));
  // A credit invoice on a shipment, so the picture shows sold and given lines without a bag line.
  inv("CR", "1200000071", "120001", "2024-05-02", "SH4");
  line("CR", "1200000071", "A", "2");
  line("CR", "1200000071", "B", "4.5");
  line("CR", "1200000071", "B", "1", "3");
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_Sales_Issue& issue = open(language);
    ASSERT_EQ(choose(issue, "CR", "1200000071"), kLogicTrue) << last_box();
    issue.resize(900, 560);
    issue.show();
    // Positions are read only after the window is really shown, when its layout has been applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&issue));
    grab(issue, language == LATIN ? "sales_issue_en" : "sales_issue_ar");
    // In Arabic the layout is mirrored, so the key field moves from the left half to the right; at
    // 900 wide the border is 450.
    const int key_x = issue.Get_Control("VOU_ID")->geometry().center().x();
    if (language == LATIN) {
      EXPECT_LT(key_x, issue.width() / 2);
    } else {
      EXPECT_GT(key_x, issue.width() / 2);
    }
    issue.hide();
  }
}

}  // namespace
}  // namespace vdo
