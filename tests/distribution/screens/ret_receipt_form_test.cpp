// The returned-sales stock receipt screen on both engines, offscreen: the
// fill from a return's stock lines, the save putting the goods back into
// the store (sign 1, the voucher's period) and lowering the return lines'
// DLV_QTY, an unchanged re-save that counts nothing twice, the delete
// giving it all back, the sold invoice's DLV_QTY following the receipt,
// two lines of one item and gift type adding up; the
// refusals (a return with a stock voucher, an item the grid refuses, an
// empty grid, a line that meets no return line) leaving nothing; grabs in
// both languages.
#include "distribution/screens/documents/ret_receipt_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/status.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/sa_params.h"
#include "forms/definitions/form_classes.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/perms.h"
#include "stock_issue_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;

class Ret_Receipt_Form_Test : public testing_distr::Stock_Issue_Screen_Test {
 protected:
  Ret_Receipt_Form_Test() : Stock_Issue_Screen_Test("vdo_ret_receipt", "T_DS_SALES_RECEIVE", output_) {}

  void TearDown() override {
    forms_.clear();
    Stock_Issue_Screen_Test::TearDown();
  }
  std::string comp(int n) const { return (GetParam() == Engine::sqlite ? "RK" : "RL") + std::to_string(n); }

  // Store 0001 holds 5 of A and 30 of B; S is a service item, H a held one.
  void make_company(const std::string& company) {
    make_stock_company(company);
    run_setup("INSERT INTO " + physical("ST_STORES_TBL") +
              " (S_SERIAL, STORE_ID, ANAME, LNAME) VALUES ('1', '0001', 's1', 'Store 1')");
    run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ASHORT, LSHORT, ITEM_WEIGHT, COST, VOLUM, ITEM_TYPE) VALUES "
              "('A', 'A', '" + Utf8_To_Cp1256("صابون") + "', 'Soap', 1.5, 2, 4, '0'), "
              "('B', 'B', '" + Utf8_To_Cp1256("شامبو") + "', 'Shampoo', 0, 0.5, 1, '0'), "
              "('S', 'S', 's', 'Service', 0, 0, 0, '1'), "
              "('H', 'H', 'h', 'Held', 0, 0, 0, '0')");
    run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET HELD = '1' WHERE ITEM_ID = 'H'");
    receive("A", "5");
    receive("B", "30");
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
  // A return of distributor 120001 with its lines (item, quantity, gift
  // type) in COUNTER order.
  struct Line {
    std::string item, qty, gift;
  };
  void ret(const std::string& type, const std::string& id, const std::vector<Line>& lines,
           const std::string& org_inv_id = "") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Date_Fld("DOC_DATE", "2024-05-02");
    rec.Add_Text_Fld("DISTR_ID", "120001");
    rec.Add_Text_Fld("SL_LOC_ID", "1");
    rec.Add_Text_Fld("VOID", "0");
    rec.Add_Num_Fld("VOU_SIGN", -1);
    rec.Add_Text_Fld("AREMARKS", Utf8_To_Cp1256("مرتجع"));
    rec.Add_Text_Fld("LREMARKS", "Returned goods");
    if (!org_inv_id.empty()) rec.Add_Text_Fld("ORG_INV_ID", org_inv_id);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0);
    int counter = 0;
    for (const Line& l : lines) {
      O_Flds line;
      line.Add_Text_Fld("DOC_TYPE", type);
      line.Add_Text_Fld("DOC_ID", id);
      line.Add_Text_Fld("ITEM_ID", l.item);
      line.Add_Num_Fld("QTY", Text2Num(l.qty));
      line.Add_Num_Fld("PACK_UNITS", 1);
      line.Add_Text_Fld("GIFT_TYPE", l.gift);
      line.Add_Text_Fld("COUNTER", std::to_string(++counter));
      ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", line), 0);
    }
  }

  TT_DS_Sales_RECEIVE& open(T_Language language = LATIN, bool view_only = false) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_Sales_RECEIVE", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_Sales_RECEIVE*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    TC_SA_Params& params = *form->Sa_Params();
    params.Set_Param_Text("DEF_ST", "0001");
    params.Set_Param_Text("DEF_SL_LOC", "1");
    params.Set_Param_Text("DS_NO_OP_ST_ISSUE", view_only ? "1" : "0");
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  T_Logic choose(TT_DS_Sales_RECEIVE& form, const std::string& inv_type, const std::string& doc_id) {
    form.Clear_Form();
    messages_.clear();
    type(form, "INV_TYPE", inv_type);
    return type(form, "DOC_ID", doc_id);
  }
  static std::string grid_text(TT_DS_Sales_RECEIVE& form) {
    std::string out;
    for (const Issue_Row& r : form.Grid_Rows())
      out += (out.empty() ? "" : " ") + r.item_id + "/" + std::to_string(r.gift_type) + "=" + Dec2Text(r.qty);
    return out;
  }
  // The save's status; the number of the newest receipt in `id`.
  int save(TT_DS_Sales_RECEIVE& form, std::string* id = nullptr) {
    messages_.clear();
    const int rc = form.do_Save_Form_Data();
    if (id != nullptr)
      *id = value_of("SELECT MAX(VOU_ID) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                     " WHERE TRANS_TYPE = 'SL_RC_SLI_I'");
    return rc;
  }
  T_Logic load(TT_DS_Sales_RECEIVE& form, const std::string& id) {
    form.Clear_Form();
    return type(form, "VOU_ID", id);
  }
  // "A/0=-3 B/0=0": DLV_QTY of every line of the return in COUNTER order.
  std::string dlv(const std::string& type, const std::string& id) {
    std::string out;
    Db_Result r = select("SELECT ITEM_ID, GIFT_TYPE, COALESCE(DLV_QTY, 0) FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                         " WHERE DOC_TYPE = '" + type + "' AND DOC_ID = '" + id + "' ORDER BY COUNTER");
    for (r.first(); !r.eof(); r.next())
      out += (out.empty() ? "" : " ") + r.value(0).text + "/" + r.value(1).text + "=" + money(r.value(2).text);
    return out;
  }
  int receipt_rows() {
    return count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'SL_RC_SLI_I'") +
           count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE = 'SL_RC_SLI_I'");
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
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  std::vector<std::unique_ptr<TT_DS_Stock_Voucher>> forms_;
  Message_Recorder messages_;
  testing_distr::Recording_Stock_Output output_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Ret_Receipt_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Ret_Receipt_Form_Test, TheReturnComesBackIntoStockOnceAndGoesOutWithTheDelete) {
  make_company(comp(1));
  ret("RC", "1200000001", {{"A", "3", "0"}, {"S", "1", "0"}, {"B", "2", ""}, {"A", "1", "3"}});
  TT_DS_Sales_RECEIVE& receipt = open();
  ASSERT_EQ(choose(receipt, "RC", "1200000001"), kLogicTrue) << last_box();
  EXPECT_EQ(receipt.ctrl_text("DISTR_ID"), "120001");
  EXPECT_EQ(grid_text(receipt), "A/0=3 B/0=2 A/3=1") << "the service line is not copied";
  EXPECT_EQ(control(receipt, "REMARKS")->GetLText(), "Returned goods");
  std::string id;
  ASSERT_EQ(save(receipt, &id), 0) << last_box();
  ASSERT_FALSE(id.empty());
  // Each line raises the store by its quantity: sign 1, in the period of
  // the voucher date (May).
  EXPECT_EQ(store("A"), "9");
  EXPECT_EQ(store("B"), "32");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + id +
                     "' AND TRANS_TYPE = 'SL_RC_SLI_I' AND VOU_SIGN = 1 AND PERIOD_NO = 5"),
            3);
  EXPECT_EQ(value_of("SELECT TRNSF_TYPE || '|' || ORG_VOU || '|' || CUS_VEN_ID FROM " +
                     physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'SL_RC_SLI_I' AND VOU_ID = '" + id + "'"),
            "RC|1200000001|120001");
  const std::string after_save = "A/0=-3 S/0=0 B/=-2 A/3=-1";
  EXPECT_EQ(dlv("RC", "1200000001"), after_save);

  // Saved again unchanged: what the stored lines took goes back first.
  ASSERT_EQ(load(receipt, id), kLogicTrue) << last_box();
  EXPECT_EQ(grid_text(receipt), "A/0=3 B/0=2 A/3=1");
  ASSERT_EQ(save(receipt), 0) << last_box();
  EXPECT_EQ(dlv("RC", "1200000001"), after_save);
  EXPECT_EQ(store("A"), "9");

  // The delete gives it all back.
  ASSERT_EQ(load(receipt, id), kLogicTrue) << last_box();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(receipt.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(dlv("RC", "1200000001"), "A/0=0 S/0=0 B/=0 A/3=0");
  EXPECT_EQ(store("A"), "5");
  EXPECT_EQ(store("B"), "30");
  EXPECT_EQ(receipt_rows(), 0);
}

// Goods received back no longer count as delivered on the sold invoice:
// its DLV_QTY is issued less received back after the save, and whole
// again after the delete.
TEST_P(Ret_Receipt_Form_Test, TheSoldInvoiceDeliveredQuantityFollowsTheReceipt) {
  make_company(comp(1));
  ret("CA", "1100000001", {{"A", "4", "0"}});  // the cash invoice the goods were sold on
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (TRANS_TYPE, VOU_ID, STORE_ID, TRNSF_TYPE, ORG_VOU) VALUES ('SL_IS_SLO_O', 'I1', '0001', 'CA', "
            "'1100000001')");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES ('I1', "
            "'SL_IS_SLO_O', 'I1', '0001', 'A', '0001', 4, -1, 0)");
  run_setup("UPDATE " + physical("SA_INVOICES_ITEMS_TBL") + " SET DLV_QTY = 4 WHERE DOC_TYPE = 'CA'");
  ret("RC", "1200000002", {{"A", "3", "0"}}, "1100000001");
  TT_DS_Sales_RECEIVE& receipt = open();
  ASSERT_EQ(choose(receipt, "RC", "1200000002"), kLogicTrue) << last_box();
  std::string id;
  ASSERT_EQ(save(receipt, &id), 0) << last_box();
  EXPECT_EQ(dlv("CA", "1100000001"), "A/0=1");
  EXPECT_EQ(store("A"), "4");
  ASSERT_EQ(load(receipt, id), kLogicTrue) << last_box();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(receipt.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(dlv("CA", "1100000001"), "A/0=4");
  EXPECT_EQ(store("A"), "1");
}

// Two lines of one item and gift type each meet both return lines, so
// each return line is lowered by the sum.
TEST_P(Ret_Receipt_Form_Test, TwoLinesOfOneItemAndGiftTypeAddUp) {
  make_company(comp(2));
  ret("RD", "1200000002", {{"A", "2", "0"}, {"A", "3", "0"}});
  TT_DS_Sales_RECEIVE& receipt = open();
  ASSERT_EQ(choose(receipt, "RD", "1200000002"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_text(receipt), "A/0=2 A/0=3");
  ASSERT_EQ(save(receipt), 0) << last_box();
  EXPECT_EQ(dlv("RD", "1200000002"), "A/0=-5 A/0=-5");
  EXPECT_EQ(store("A"), "10");
}

TEST_P(Ret_Receipt_Form_Test, RefusalsLeaveNothing) {
  make_company(comp(3));
  // A stock voucher of any type naming the return: 20013.
  ret("RC", "1200000003", {{"A", "1", "0"}});
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES "
            "('X1', 'ST_IS_STO_O', 'X1', 'RC', '1200000003', '0001')");
  TT_DS_Sales_RECEIVE& receipt = open();
  EXPECT_EQ(choose(receipt, "RC", "1200000003"), kLogicFalse);
  EXPECT_TRUE(shown(kDS_Inv_Has_Stock_Voucher)) << last_box();
  EXPECT_EQ(grid_text(receipt), "");
  // The same number under the other type is another document.
  ret("RD", "1200000003", {{"B", "1", "0"}});
  ASSERT_EQ(choose(receipt, "RD", "1200000003"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_text(receipt), "B/0=1");

  // An item the grid refuses stops the fill and empties the grid.
  ret("RC", "1200000004", {{"A", "1", "0"}, {"H", "1", "0"}, {"B", "1", "0"}});
  EXPECT_EQ(choose(receipt, "RC", "1200000004"), kLogicTrue);
  EXPECT_EQ(grid_text(receipt), "");

  // An empty grid: 1018.
  EXPECT_EQ(save(receipt), kST_Items_Grid_Empty);
  EXPECT_TRUE(shown(kST_Items_Grid_Empty)) << last_box();

  // Another receipt of the return saved between the fill and the save:
  // 20013 from inside the save, nothing written.
  ret("RC", "1200000007", {{"A", "1", "0"}});
  ASSERT_EQ(choose(receipt, "RC", "1200000007"), kLogicTrue) << last_box();
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES "
            "('X2', 'SL_RC_SLI_I', 'X2', 'RC', '1200000007', '0001')");
  EXPECT_EQ(save(receipt), kDS_Inv_Has_Stock_Voucher);
  EXPECT_EQ(dlv("RC", "1200000007"), "A/0=0");
  run_setup("DELETE FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = 'X2'");
  EXPECT_EQ(receipt_rows(), 0);

  // A return line gone between the fill and the save: the save refuses
  // and rolls back the voucher and the lines it had already lowered.
  ret("RC", "1200000005", {{"A", "2", "0"}, {"B", "1", "0"}});
  ASSERT_EQ(choose(receipt, "RC", "1200000005"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_text(receipt), "A/0=2 B/0=1");
  run_setup("DELETE FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = '1200000005' AND ITEM_ID = 'B'");
  EXPECT_EQ(save(receipt), kErr_No_Data);
  EXPECT_EQ(dlv("RC", "1200000005"), "A/0=0");
  EXPECT_EQ(receipt_rows(), 0);
  EXPECT_EQ(store("A"), "5");
}

// "No Operations for Stock Issue": the screen only shows.
TEST_P(Ret_Receipt_Form_Test, WithoutStockOperationsTheScreenOnlyShows) {
  make_company(comp(5));
  TT_DS_Sales_RECEIVE& receipt = open(LATIN, true);
  for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"})
    EXPECT_FALSE(receipt.Panel()->btn_enable(button)) << button;
  TT_DS_Sales_RECEIVE& normal = open();
  EXPECT_TRUE(normal.Panel()->btn_enable("SYS_BTN_SAVE"));
}

TEST_P(Ret_Receipt_Form_Test, GrabsInBothLanguages) {
  make_company(comp(4));
  ret("RC", "1200000006", {{"A", "3", "0"}, {"B", "2", "0"}, {"A", "1", "3"}});
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_Sales_RECEIVE& receipt = open(language);
    ASSERT_EQ(choose(receipt, "RC", "1200000006"), kLogicTrue) << last_box();
    receipt.resize(900, 560);
    receipt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&receipt));
    grab(receipt, language == LATIN ? "ret_receipt_en" : "ret_receipt_ar");
    const int key_x = receipt.Get_Control("VOU_ID")->geometry().center().x();
    if (language == LATIN) {
      EXPECT_LT(key_x, receipt.width() / 2);
    } else {
      EXPECT_GT(key_x, receipt.width() / 2);
    }
    receipt.hide();
  }
}

}  // namespace
}  // namespace vdo
