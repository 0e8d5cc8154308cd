// The multi-invoice stock issue screen on both engines, offscreen: the fill
// (an item the store cannot give in full dropped from every invoice, an
// invoice left without items getting no row, the bag line on the last
// invoice and moving when that invoice row is deleted), the save of one
// voucher per invoice with its own weight, the invoice marks and DLV_QTY
// by the test's own query, the hand-back of the vouchers to an open
// shipment screen saved after the commit; the refusals (no shipment on a
// credit document, an issue made between fill and save, an invoice held by
// another screen) leaving nothing; a cash document printed after its
// commit in shelf and bin order, loaded back, printed hidden and deleted
// with its log; grabs in both languages.
#include "distribution/screens/documents/multi_issue_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/core/stock_db_fixture.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/rec_in_use.h"
#include "forms/screens/screen_class.h"
#include "forms/search/search_form.h"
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

// The item rows of the screen as "ITEM=QTY" in grid order.
std::string multi_item_rows(TT_DS_Stock_issue_multi& form) {
  std::string out;
  O_Grid* grid = form.Items_Grid();
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    const std::string item = Trim_Text(grid->Get_astext("ITEM_ID", row));
    if (item.empty()) continue;
    Decimal qty;
    Text2Dec(Trim_Text(grid->Get_astext("QTY_COL", row)), qty);
    out += (out.empty() ? "" : " ") + Trim_Text(grid->Get_astext("ITEM_INV_ID", row)) + "/" + item + "=" +
           Dec2Text(qty);
  }
  return out;
}

// What was printed: the printer and the item rows as the screen held them.
class Multi_Recording_Output : public O_Output_Services {
 public:
  std::vector<std::string> Printer_Names() override { return {"Counter Printer", "Store Printer"}; }
  std::string Current_Printer() override { return current; }
  bool Select_Printer(const std::string& name) override {
    for (const std::string& p : Printer_Names())
      if (p == name) return current = name, true;
    return false;
  }
  T_Logic Print_Preprint_Layout(U_Abs_form& form, const std::string& layout, int copies) override {
    (void)copies;
    if (auto* screen = dynamic_cast<TT_DS_Stock_issue_multi*>(&form))
      printed.push_back(layout + "@" + current + ": " + multi_item_rows(*screen));
    return kLogicTrue;
  }
  T_Logic Print_Form_Preprint(U_Abs_form& form, int copies) override { return Print_Preprint_Layout(form, "own", copies); }
  std::string current = "Counter Printer";
  std::vector<std::string> printed;
};

// An open shipment screen as the issue screen finds it: screen id
// T_DS_SHIPMENT with a grid of the column ST_DOC_ID. Its header save
// records the column's numbers and what `probe` reads then.
class Fake_Shipment_Screen : public O_DEForm {
 public:
  void Create(QWidget* owner) override {
    O_DEForm::Create(owner);
    grid = new O_Grid(this);
    grid->SetName("ST_DOC_GRID");
    Add_Editor_Columns(grid, {{"ST_DOC_ID", IS_EDIT, "VOU_ID", nullptr, "مستند", "Stock Doc", false,
                               CONTROL_IS_DISPLAYED, 120}});
    Place_Editor_Grid(*this, grid, 12, 48, 300, 200);
  }
  int Save_Header_Data() override {
    std::string docs;
    for (int row = 1; row <= grid->Row_Count(); ++row)
      if (const std::string id = Trim_Text(grid->Get_astext("ST_DOC_ID", row)); !id.empty())
        docs += (docs.empty() ? "" : ",") + id;
    saves.push_back(docs + (probe ? " | " + probe() : ""));
    return 0;
  }
  O_Grid* grid = nullptr;
  std::vector<std::string> saves;
  std::function<std::string()> probe;
};

constexpr const char* kFake_Shipment_Json = R"({"Class": "TFAKE_MULTI_SHIP", "Width": 400, "Height": 300,
  "Form_Prop": {"Class": "O_DEFrmProp", "Name": "O_DEFrmProp1", "Id": "T_DS_SHIPMENT"}, "Components": []})";

class Multi_Issue_Form_Test : public testing_distr::Stock_Issue_Screen_Test {
 protected:
  Multi_Issue_Form_Test() : Stock_Issue_Screen_Test("vdo_multi_issue", "T_DS_STOCK_ISSUE_MULTI", output_) {}

  void SetUp() override {
    Stock_Issue_Screen_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Screen<Fake_Shipment_Screen>("TFAKE_MULTI_SHIP", "fake_multi_ship.json", kFake_Shipment_Json);
  }
  void TearDown() override {
    forms_.clear();
    shipment_.reset();
    TT_DS_Stock_issue_multi::Set_Save_Seam(nullptr);
    Stock_Issue_Screen_Test::TearDown();
  }
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 780 + n : 790 + n); }

  // Store 0001 holds 5 of A, 30 of B, 4 of G and 100 bags; shelves: G on
  // 1/A, B on 1/B, A on 2/A; distributor 120001; shipments SH1 (status
  // "1") and SH3 (delivered).
  void make_company(const std::string& company) {
    make_stock_company(company);
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET ANAME = DISTR_ID, LNAME = DISTR_ID");
    run_setup("INSERT INTO " + physical("ST_STORES_TBL") +
              " (S_SERIAL, STORE_ID, ANAME, LNAME) VALUES ('1', '0001', 's1', 'Store 1')");
    run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ASHORT, LSHORT, ITEM_WEIGHT, COST, VOLUM, ITEM_TYPE, SHELF_NO, BIN_LOC) VALUES "
              "('A', 'A', '" + Utf8_To_Cp1256("صابون") + "', 'Soap', 1.5, 2, 4, '0', '2', 'A'), "
              "('B', 'B', '" + Utf8_To_Cp1256("شامبو") + "', 'Shampoo', 0.5, 0.5, 1, '0', '1', 'B'), "
              "('G', 'G', 'g', 'Gel', 2, 1, 9, '0', '1', 'A'), "
              "('BAG', 'BAG', 'bag', 'Bag', 0.1, 0, 0, '0', '9', 'Z')");
    receive("A", "5");
    receive("B", "30");
    receive("G", "4");
    receive("BAG", "100");
    for (const auto& [id, status] : {std::pair<const char*, const char*>{"SH1", "1"}, {"SH3", "3"}}) {
      O_Flds ship;
      ship.Add_Text_Fld("DS_SHIPMENT", id);
      ship.Add_Text_Fld("SHIPMENT_STATUS", status);
      ship.Add_Num_Fld("SHIPMENT_AMOUNT", 100);
      ship.Add_Num_Fld("PAID_AMOUNT", 0);
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_SHIPMENT_TBL", ship), 0);
    }
    Setup_DS_Doc_Numbering(kSession);
    session_.error_no = 0;
  }
  void receive(const std::string& item, const std::string& qty) {
    static int n = 0;
    const std::string id = "R" + std::to_string(++n);
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES ('" + id +
              "', 'ST_RC_STI_I', '" + id + "', '0001', '" + item + "', '0001', " + qty + ", 1)");
  }
  // An invoice of 120001 at location 1 with its lines (item, quantity).
  void invoice(const std::string& type, const std::string& id, const std::string& date,
               const std::vector<std::pair<std::string, std::string>>& lines, const std::string& shipment = "") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Text_Fld("DISTR_ID", "120001");
    rec.Add_Text_Fld("SL_LOC_ID", "1");
    rec.Add_Text_Fld("VOID", "0");
    rec.Add_Num_Fld("VOU_SIGN", 1);
    if (!shipment.empty()) rec.Add_Text_Fld("DS_SHIPMENT", shipment);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
    for (const auto& [item, qty] : lines) {
      O_Flds line;
      line.Add_Text_Fld("DOC_TYPE", type);
      line.Add_Text_Fld("DOC_ID", id);
      line.Add_Text_Fld("ITEM_ID", item);
      line.Add_Num_Fld("QTY", Text2Num(qty));
      line.Add_Num_Fld("ST_QTY", 0);
      line.Add_Num_Fld("PACK_UNITS", 1);
      line.Add_Text_Fld("GIFT_TYPE", "0");
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", line), 0);
    }
  }

  TT_DS_Stock_issue_multi& open(T_Language language = LATIN, const std::string& no_bag_with_shipment = "0") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_Stock_issue_multi", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_Stock_issue_multi*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    TC_SA_Params& params = *form->Sa_Params();
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"DEF_SL_LOC", "1"},
                                      {"DEF_ST", "0001"},
                                      {"BRANCH_ID", "B1"},
                                      {"DS_BAG_ITEM", "BAG"},
                                      {"DS_BAG_BP", "0"},
                                      {"DS_NO_BAG_WITH_SHIPMENT", no_bag_with_shipment},
                                      {"DS_SHOW_ORDER_IN_INVOICE", "0"},
                                      {"SA_PRINT_INV", "0"},
                                      {"SA_PRINT_STK", "1"},
                                      {"SA_STK_PRINTER", "Store Printer"}})
      params.Set_Param_Text(name, value);
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // A new document of the type for 120001 filled; the fill's status.
  int fill(TT_DS_Stock_issue_multi& form, const std::string& inv_type, const std::string& shipment = "") {
    form.Clear_Form();
    messages_.clear();
    type(form, "INV_TYPE", inv_type);
    form.INV_TYPEChangeValue(form.Get_Control("INV_TYPE"));
    EXPECT_EQ(type(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    if (!shipment.empty()) form.set_ctrl_text("DS_SHIPMENT", shipment);
    return form.Fill_From_Open_Invoices();
  }
  static std::string invoices(TT_DS_Stock_issue_multi& form) {
    std::string out;
    O_Grid* grid = form.Inv_Grid();
    for (int row = 1; row <= grid->Row_Count(); ++row)
      if (const std::string id = Trim_Text(grid->Get_astext("INV_DOC_ID", row)); id.find_first_not_of('0') != std::string::npos)
        out += (out.empty() ? "" : " ") + id;
    return out;
  }
  int save(TT_DS_Stock_issue_multi& form) {
    messages_.clear();
    return form.do_Save_Form_Data();
  }
  std::string doc_no() {
    return value_of("SELECT MAX(TO_PRJ_ID) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                    " WHERE TRANS_TYPE = 'SL_IS_SLO_O'");
  }
  int vouchers() {
    return count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'");
  }
  int held(const std::string& form_id) {
    return count_of("SELECT COUNT(*) FROM " + physical("S_CONCURENCY_TBL") + " WHERE FORM_ID = '" + form_id + "'");
  }
  // "A=3 B=0": DLV_QTY of every line of the invoice, each checked against
  // what the issue vouchers issued for it by the test's own query.
  std::string dlv(const std::string& type, const std::string& id) {
    std::string out;
    Db_Result r = select("SELECT L.ITEM_ID, L.DLV_QTY, COALESCE((SELECT SUM(D.QTY) FROM " +
                         physical("ST_TRANS_DETAILS_TBL") + " D, " + physical("ST_TRANS_HEADERS_TBL") +
                         " H WHERE H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID AND H.TRANS_TYPE = "
                         "'SL_IS_SLO_O' AND H.TRNSF_TYPE = L.DOC_TYPE AND H.ORG_VOU = L.DOC_ID AND D.ITEM_ID = "
                         "L.ITEM_ID), 0) FROM " + physical("SA_INVOICES_ITEMS_TBL") + " L WHERE L.DOC_TYPE = '" +
                         type + "' AND L.DOC_ID = '" + id + "' ORDER BY L.ITEM_ID");
    for (r.first(); !r.eof(); r.next()) {
      const std::string stored = r.value(1).is_null ? "0" : money(r.value(1).text);
      out += (out.empty() ? "" : " ") + r.value(0).text + "=" + stored;
      if (stored != money(r.value(2).text)) out += "(!=" + money(r.value(2).text) + ")";
    }
    return out;
  }
  std::string last_box() {
    std::string out = messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text;
    const std::size_t n = log_.entries.size();
    for (std::size_t i = n > 4 ? n - 4 : 0; i < n; ++i) out += "\n  log: " + log_.entries[i];
    return out;
  }
  bool shown(int number) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  Fake_Shipment_Screen& open_shipment() {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TFAKE_MULTI_SHIP", nullptr, kSession);
    shipment_.reset(dynamic_cast<Fake_Shipment_Screen*>(made.release()));
    EXPECT_NE(shipment_, nullptr);
    shipment_->setObjectName("T_DS_SHIPMENT");
    shipment_->SetOwner_Module_Id("SA");
    return *shipment_;
  }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  std::vector<std::unique_ptr<TT_DS_Stock_issue_multi>> forms_;
  std::unique_ptr<Fake_Shipment_Screen> shipment_;
  Message_Recorder messages_;
  Multi_Recording_Output output_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Multi_Issue_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Three credit invoices: I1 owes 3 of A, I2 3 of A and 2 of B, I3 1 of G;
// the store holds 5 of A. A goes from both invoices, I1 gets no row; the
// bag (2 x 1 + 1 x 9 = 11 packing units: 2 bags) is on I3, the last.
TEST_P(Multi_Issue_Form_Test, TheFilledDocumentIsSavedPerInvoiceAndHandedToTheShipmentScreen) {
  make_company(comp(1));
  invoice("CR", "I1", "2024-05-03", {{"A", "3"}});
  invoice("CR", "I2", "2024-05-02", {{"A", "3"}, {"B", "2"}}, "SH1");
  invoice("CR", "I3", "2024-05-01", {{"G", "1"}}, "SH1");
  Fake_Shipment_Screen& ship = open_shipment();
  ship.probe = [this] { return std::to_string(vouchers()) + " vouchers"; };
  TT_DS_Stock_issue_multi& form = open();
  ASSERT_EQ(fill(form, "CR", "SH1"), 0) << last_box();
  EXPECT_EQ(invoices(form), "I2 I3");
  EXPECT_EQ(multi_item_rows(form), "I2/B=2 I3/G=1 I3/BAG=2");
  EXPECT_EQ(held("T_DS_STOCK_ISSUE_MULTI"), 2);

  // The last invoice row deleted: its items go, the bag moves to I2.
  form.Inv_Grid()->Delete_Row(2);
  EXPECT_EQ(invoices(form), "I2");
  EXPECT_EQ(multi_item_rows(form), "I2/B=2 I2/BAG=1");
  // Filled again: both back.
  ASSERT_EQ(form.Fill_From_Open_Invoices(), 0);
  EXPECT_EQ(multi_item_rows(form), "I2/B=2 I3/G=1 I3/BAG=2");

  ASSERT_EQ(save(form), 0) << last_box();
  const std::string no = doc_no();
  EXPECT_FALSE(no.empty());
  EXPECT_EQ(vouchers(), 2);
  for (const auto& [inv, labor] : {std::pair<const char*, const char*>{"I2", "1"}, {"I3", "2.2"}}) {
    SCOPED_TRACE(inv);
    const std::string where = " WHERE TRANS_TYPE = 'SL_IS_SLO_O' AND ORG_VOU = '" + std::string(inv) + "'";
    EXPECT_EQ(money(value_of("SELECT LABOR FROM " + physical("ST_TRANS_HEADERS_TBL") + where)), labor)
        << "I2: 2 x 0.5; I3: 1 x 2 + 2 bags x 0.1";
    EXPECT_EQ(value_of("SELECT TO_PRJ_ID FROM " + physical("ST_TRANS_HEADERS_TBL") + where), no);
    EXPECT_EQ(value_of("SELECT DS_SHIPMENT FROM " + physical("ST_TRANS_HEADERS_TBL") + where), "SH1");
    EXPECT_EQ(value_of("SELECT REC_OWNER FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '" + inv + "'"), "O");
  }
  EXPECT_NE(value_of("SELECT REC_OWNER FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'I1'"), "O");
  EXPECT_EQ(dlv("CR", "I2"), "A=0 B=2");
  EXPECT_EQ(dlv("CR", "I3"), "G=1");
  // Handed back: the vouchers in the shipment screen's column, saved once
  // after the commit; the issue screen cleared and its invoices released.
  const std::string vous = value_of("SELECT MIN(VOU_ID) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                                    " WHERE TRANS_TYPE = 'SL_IS_SLO_O'") +
                           "," +
                           value_of("SELECT MAX(VOU_ID) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                                    " WHERE TRANS_TYPE = 'SL_IS_SLO_O'");
  EXPECT_EQ(ship.saves, (std::vector<std::string>{vous + " | 2 vouchers"}));
  EXPECT_EQ(multi_item_rows(form), "");
  EXPECT_EQ(held("T_DS_STOCK_ISSUE_MULTI"), 0);
  EXPECT_TRUE(output_.printed.empty()) << "a document with a shipment is not printed here";
}

TEST_P(Multi_Issue_Form_Test, ARefusedDocumentLeavesNothing) {
  make_company(comp(2));
  invoice("CR", "I2", "2024-05-02", {{"B", "2"}});
  invoice("CR", "I3", "2024-05-01", {{"G", "1"}});
  TT_DS_Stock_issue_multi& form = open();

  // A credit document without shipment: refused before anything is
  // written, and its invoices released.
  ASSERT_EQ(fill(form, "CR"), 0) << last_box();
  EXPECT_EQ(save(form), kDS_No_Shipment_No);
  EXPECT_TRUE(shown(kDS_No_Shipment_No)) << last_box();
  EXPECT_EQ(vouchers(), 0);
  EXPECT_EQ(held("T_DS_STOCK_ISSUE_MULTI"), 0);

  // Another screen issues one of I2's units between the fill and the save.
  ASSERT_EQ(fill(form, "CR", "SH1"), 0) << last_box();
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES "
            "('X1', 'SL_IS_SLO_O', 'X1', 'CR', 'I2', '0001')");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES "
            "('X1', 'SL_IS_SLO_O', 'X1', '0001', 'B', '0001', 1, -1, 0)");
  EXPECT_EQ(save(form), kSA_Ret_Qty_Above_Sold);
  EXPECT_EQ(vouchers(), 1) << "only the other screen's";
  EXPECT_NE(value_of("SELECT REC_OWNER FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = 'I3'"), "O");

  // I3 held by another screen: the fill stops with both grids empty.
  ASSERT_EQ(Lock_Rec(kSession, "SA", "AR_CREDIT_INV", "T_OTHER_SCREEN", "I3"), 0);
  EXPECT_EQ(fill(form, "CR", "SH1"), kErr_Rec_In_Use);
  EXPECT_TRUE(shown(kErr_Rec_In_Use)) << last_box();
  EXPECT_EQ(invoices(form), "");
  EXPECT_EQ(multi_item_rows(form), "");
  EXPECT_EQ(held("T_DS_STOCK_ISSUE_MULTI"), 0);
  EXPECT_EQ(held("T_OTHER_SCREEN"), 1);
  ASSERT_EQ(Unlock_Form_Recs(kSession, "T_OTHER_SCREEN"), 0);
}

// A cash document needs no shipment: printed after its commit in shelf and
// bin order (G 1/A, B 1/B, A 2/A), loaded back by its number, printed again
// by a hidden screen as the shipment print screen does, then deleted.
TEST_P(Multi_Issue_Form_Test, ACashDocumentIsPrintedInPickingOrderThenDeletedWithItsLog) {
  make_company(comp(3));
  invoice("CA", "C1", "2024-05-02", {{"A", "2"}, {"B", "1"}});
  invoice("CA", "C2", "2024-05-01", {{"G", "3"}});
  TT_DS_Stock_issue_multi& form = open();
  ASSERT_EQ(fill(form, "CA"), 0) << last_box();
  EXPECT_EQ(multi_item_rows(form), "C1/A=2 C1/B=1 C2/G=3 C2/BAG=4");
  ASSERT_EQ(save(form), 0) << last_box();
  ASSERT_EQ(output_.printed.size(), 1u);
  EXPECT_EQ(output_.printed[0], "own@Store Printer: C2/G=3 C1/B=1 C1/A=2 C2/BAG=4");
  const std::string no = doc_no();
  EXPECT_EQ(dlv("CA", "C1"), "A=2 B=1");
  // The number's search: one row for the document's two vouchers.
  {
    O_Query query;
    query.SQL() = Multi_Issue_Search_Sql();
    query.SQL().push_back("Order By A.TO_PRJ_ID");
    ASSERT_EQ(query.Open_Query(kSession), 0);
    std::string rows;
    for (; !query.Eof(); query.Next())
      rows += Trim_Text(query.AsText("TO_PRJ_ID")) + "|" + Trim_Text(query.AsText("CUS_VEN_ID")) + "|" +
              Trim_Text(query.AsText("LNAME")) + ";";
    EXPECT_EQ(rows, no + "|120001|120001;");
  }

  TT_DS_Stock_issue_multi& hidden = open();
  ASSERT_EQ(type(hidden, "DS_STOCK_ISSUE_MULTI", no), kLogicTrue) << last_box();
  EXPECT_EQ(invoices(hidden), "C1 C2");
  EXPECT_EQ(multi_item_rows(hidden), "C1/A=2 C1/B=1 C2/G=3 C2/BAG=4");
  EXPECT_FALSE(hidden.Panel()->btn_enable("SYS_BTN_MODIFY"));
  hidden.Sort_Items();
  EXPECT_EQ(multi_item_rows(hidden), "C2/G=3 C1/B=1 C1/A=2 C2/BAG=4");

  TT_DS_Stock_issue_multi& stored = open();
  ASSERT_EQ(type(stored, "DS_STOCK_ISSUE_MULTI", no), kLogicTrue) << last_box();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(stored.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(vouchers(), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'"),
            0);
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT TRANS_CODE) FROM " + physical("DS_ISSUE_DEL_TBL")), 1);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_ISSUE_DEL_TBL") +
                     " WHERE TRANS_TYPE = 'DS_STOCK_ISSUE_MULTI' AND COUNTER = '0000' AND VOU_ID = '" + no + "'"),
            1);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_ISSUE_DEL_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'"), 4);
  EXPECT_EQ(dlv("CA", "C1"), "A=0 B=0");
}

TEST_P(Multi_Issue_Form_Test, GrabsInBothLanguages) {
  make_company(comp(4));
  invoice("CR", "I2", "2024-05-02", {{"A", "2"}, {"B", "2"}}, "SH1");
  invoice("CR", "I3", "2024-05-01", {{"G", "1"}}, "SH1");
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_Stock_issue_multi& form = open(language);
    ASSERT_EQ(fill(form, "CR", "SH1"), 0) << last_box();
    form.resize(900, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "multi_issue_en" : "multi_issue_ar");
    const int key_x = form.Get_Control("DS_STOCK_ISSUE_MULTI")->geometry().center().x();
    if (language == LATIN) {
      EXPECT_LT(key_x, form.width() / 2);
    } else {
      EXPECT_GT(key_x, form.width() / 2);
    }
    form.hide();
    form.Clear_Form();
  }
}

}  // namespace
}  // namespace vdo
