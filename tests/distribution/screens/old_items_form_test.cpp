// The old-items stock issue screen on both engines, offscreen: the fill
// with the open remainder of each owed item the store holds (a short one
// left out), the save spreading each line over the open rows oldest first
// and the delete taking it back newest first, rows closed before never
// touched (DLV_QTY and the store by the test's own queries); the bag line
// from the sales issue's rule; the distributor and identity card checks;
// a store gone short between fill and save leaving nothing; the
// record-in-use registry left as it was while the screen is open; grabs
// in both languages.
#include "distribution/screens/documents/old_items_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/status.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/core/sa_params.h"
#include "forms/definitions/form_classes.h"
#include "forms/engine/rec_in_use.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/perms.h"
#include "session/sys_params.h"
#include "stock_issue_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;

class Old_Items_Form_Test : public testing_distr::Stock_Issue_Screen_Test {
 protected:
  Old_Items_Form_Test() : Stock_Issue_Screen_Test("vdo_old_items", "T_DS_SALES_ISSUE", output_) {}

  void TearDown() override {
    forms_.clear();
    Stock_Issue_Screen_Test::TearDown();
  }
  std::string comp(int n) const { return (GetParam() == Engine::sqlite ? "OK" : "OL") + std::to_string(n); }

  // Store 0001 holds 20 of A (packing 4), 10 of B (packing 1), 3 of C,
  // 10 of G (packing 0) and 100 bags; distributors 120001 to 120004.
  void make_company(const std::string& company) {
    make_stock_company(company);
    for (const char* id : {"120002", "120003", "120004"}) add_distr(id, "", "1", 1, 2, std::string("0") + id[5]);
    run_setup("INSERT INTO " + physical("ST_STORES_TBL") +
              " (S_SERIAL, STORE_ID, ANAME, LNAME) VALUES ('1', '0001', 's1', 'Store 1')");
    run_setup("INSERT INTO " + physical("ST_ITEM_TBL") +
              " (S_SERIAL, ITEM_ID, ASHORT, LSHORT, ITEM_WEIGHT, COST, VOLUM, ITEM_TYPE) VALUES "
              "('A', 'A', '" + Utf8_To_Cp1256("صابون") + "', 'Soap', 1.5, 2, 4, '0'), "
              "('B', 'B', '" + Utf8_To_Cp1256("شامبو") + "', 'Shampoo', 0, 0.5, 1, '0'), "
              "('C', 'C', 'c', 'Cream', 0, 1, 1, '0'), ('G', 'G', 'g', 'Gel', 0, 1, 0, '0'), "
              "('BAG', 'BAG', 'bag', 'Bag', 0, 0, 0, '0')");
    for (const auto& [item, qty] : {std::pair<const char*, const char*>{"A", "20"},
                                    {"B", "10"},
                                    {"C", "3"},
                                    {"G", "10"},
                                    {"BAG", "100"}})
      move(item, qty, 1);
    Setup_DS_Doc_Numbering(kSession);
    session_.error_no = 0;
  }
  // A stock line outside the screen: `sign` 1 receives, -1 issues.
  void move(const std::string& item, const std::string& qty, int sign) {
    static int n = 0;
    const std::string id = "M" + std::to_string(++n);
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES ('" + id + "', '" +
              (sign > 0 ? "ST_RC_STI_I" : "ST_IS_STO_O") + "', '" + id + "', '0001', '" + item + "', '0001', " +
              qty + ", " + std::to_string(sign) + ")");
  }
  // An old-items row; `serial` orders the rows (oldest first).
  void owed(const std::string& serial, const std::string& distr, const std::string& item, const std::string& qty,
            const std::string& dlv) {
    run_setup("INSERT INTO " + physical("DS_PREV_DISTR_ITEM_TBL") +
              " (S_SERIAL, DISTR_ID, ANAME, LNAME, ITEM_ID, QTY, DLV_QTY) VALUES ('" + serial + "', '" + distr +
              "', '" + Utf8_To_Cp1256("موزع") + "', 'Distr " + distr + "', '" + item + "', " + qty + ", " + dlv +
              ")");
  }

  TT_DS_ST_Issue_Prev& open(T_Language language = LATIN, const std::string& bag = "BAG",
                            const std::string& bag_bp = "0", const std::string& no_op = "0") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_ST_Issue_Prev", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_ST_Issue_Prev*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    TC_SA_Params& params = *form->Sa_Params();
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"DEF_SL_LOC", "1"},
                                      {"DEF_ST", "0001"},
                                      {"BRANCH_ID", "B1"},
                                      {"DS_BAG_ITEM", bag},
                                      {"DS_BAG_BP", bag_bp},
                                      {"DS_SHOW_ORDER_IN_INVOICE", "0"},
                                      {"DS_NO_OP_ST_ISSUE", no_op},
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
  // The distributor chosen and "Fill Items" pressed: the grid's lines.
  std::string fill(TT_DS_ST_Issue_Prev& form, const std::string& distr) {
    form.Clear_Form();
    messages_.clear();
    EXPECT_EQ(type(form, "DISTR_ID", distr), kLogicTrue) << last_box();
    EXPECT_EQ(type(form, "ID_CARD", "12345678901234"), kLogicTrue) << last_box();
    form.fill_BtnClick(nullptr);
    return grid_text(form);
  }
  static std::string grid_text(TT_DS_ST_Issue_Prev& form) {
    std::string out;
    for (const Issue_Row& r : form.Grid_Rows())
      out += (out.empty() ? "" : " ") + r.item_id + "/" + std::to_string(r.gift_type) + "=" + Dec2Text(r.qty);
    return out;
  }
  int save(TT_DS_ST_Issue_Prev& form, std::string* id = nullptr) {
    messages_.clear();
    const int rc = form.do_Save_Form_Data();
    if (id != nullptr)
      *id = value_of("SELECT MAX(VOU_ID) FROM " + physical("ST_TRANS_HEADERS_TBL") +
                     " WHERE TRANS_TYPE = 'SL_IS_SLO_O' AND VOU_ID LIKE '12%'");
    return rc;
  }
  T_Logic load(TT_DS_ST_Issue_Prev& form, const std::string& id) {
    form.Clear_Form();
    return type(form, "VOU_ID", id);
  }
  // "S1=2 S2=3": DLV_QTY of the rows of the distributor and item in row
  // order.
  std::string dlv(const std::string& distr, const std::string& item) {
    std::string out;
    Db_Result r = select("SELECT S_SERIAL, COALESCE(DLV_QTY, 0) FROM " + physical("DS_PREV_DISTR_ITEM_TBL") +
                         " WHERE DISTR_ID = '" + distr + "' AND ITEM_ID = '" + item + "' ORDER BY S_SERIAL");
    for (r.first(); !r.eof(); r.next())
      out += (out.empty() ? "" : " ") + r.value(0).text + "=" + money(r.value(1).text);
    return out;
  }
  int issue_rows() {
    return count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'") +
           count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE = 'SL_IS_SLO_O'");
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
  static bool button_on(TT_DS_ST_Issue_Prev& form, const char* id) { return form.Panel()->btn_enable(id); }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  std::vector<std::unique_ptr<TT_DS_Stock_Voucher>> forms_;
  Message_Recorder messages_;
  testing_distr::Recording_Stock_Output output_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Old_Items_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Old_Items_Form_Test, TheOpenRemainderIsIssuedSpreadOverTheOpenRowsAndTakenBack) {
  make_company(comp(1));
  // A: closed before (4 of 4), then open rows of 2 and 3; B: 2 open and 1
  // of 3 delivered before; C: more than the store holds.
  owed("S0", "120001", "A", "4", "4");
  owed("S1", "120001", "A", "2", "0");
  owed("S2", "120001", "A", "3", "0");
  owed("S3", "120001", "B", "2", "0");
  owed("S4", "120001", "B", "3", "1");
  owed("S5", "120001", "C", "5", "0");
  TT_DS_ST_Issue_Prev& issue = open();
  // 5 × 4 + 4 × 1 = 24 packed units: 3 bags.
  EXPECT_EQ(fill(issue, "120001"), "A/0=5 B/0=4 BAG/9=3");
  EXPECT_TRUE(messages_.boxes.empty()) << "C is left out silently: " << last_box();
  EXPECT_EQ(control(issue, "DISTR_NAME")->GetLText(), "Distr 120001");
  std::string id;
  ASSERT_EQ(save(issue, &id), 0) << last_box();
  EXPECT_EQ(id.rfind("12", 0), 0u) << id;
  EXPECT_EQ(dlv("120001", "A"), "S0=4 S1=2 S2=3");
  EXPECT_EQ(dlv("120001", "B"), "S3=2 S4=3");
  EXPECT_EQ(dlv("120001", "C"), "S5=0");
  EXPECT_EQ(store("A"), "15");
  EXPECT_EQ(store("B"), "6");
  EXPECT_EQ(store("BAG"), "97");
  EXPECT_EQ(value_of("SELECT TO_ST_ID FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = '" + id + "'"),
            "12345678901234");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + id +
                     "' AND VOU_SIGN = -1 AND PERIOD_NO = 5"),
            3);
  EXPECT_EQ(output_.printed, std::vector<std::string>{"STK_ISSUE@Store Printer A=5 B=4 BAG=3"});
  // Nothing is owed any more but C, which the store cannot cover.
  EXPECT_EQ(fill(issue, "120001"), "");

  // The stored voucher: never modified; its delete takes the quantities
  // back, newest row first, and leaves the row closed before alone.
  ASSERT_EQ(load(issue, id), kLogicTrue) << last_box();
  EXPECT_EQ(grid_text(issue), "A/0=5 B/0=4 BAG/9=3");
  EXPECT_FALSE(button_on(issue, "SYS_BTN_MODIFY"));
  // Saved again all the same: delivered once, not twice.
  ASSERT_EQ(save(issue), 0) << last_box();
  EXPECT_EQ(dlv("120001", "A"), "S0=4 S1=2 S2=3");
  EXPECT_EQ(dlv("120001", "B"), "S3=2 S4=3");
  EXPECT_EQ(store("A"), "15");
  ASSERT_EQ(load(issue, id), kLogicTrue) << last_box();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(issue.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(dlv("120001", "A"), "S0=4 S1=0 S2=0");
  EXPECT_EQ(dlv("120001", "B"), "S3=1 S4=0") << "the 4 taken back from the newest row first";
  EXPECT_EQ(store("A"), "20");
  EXPECT_EQ(issue_rows(), 0);
  EXPECT_EQ(output_.printed.size(), 1u) << "the delete prints nothing";
}

// The bag line is the sales issue's: Σ QTY × packing over DS_BAG_BP (10
// when 0), raised to the next whole number only when it has a fraction.
TEST_P(Old_Items_Form_Test, TheBagLineFollowsThePackedUnits) {
  make_company(comp(2));
  owed("T1", "120002", "A", "3", "0");
  owed("T2", "120002", "BAG", "1", "0");
  owed("T3", "120003", "A", "5", "0");
  owed("T4", "120004", "G", "2", "0");
  TT_DS_ST_Issue_Prev& issue = open();
  // 3 × 4 = 12 over 10: 2; the bag item owed is never filled.
  EXPECT_EQ(fill(issue, "120002"), "A/0=3 BAG/9=2");
  // 5 × 4 = 20 over 10: exactly 2.
  EXPECT_EQ(fill(issue, "120003"), "A/0=5 BAG/9=2");
  // Nothing packed: no bag line, the earlier one gone.
  issue.Items_Grid()->Set_astext("QTY_COL", 1, "0");
  issue.Add_Bag_Line();
  EXPECT_EQ(grid_text(issue), "A/0=0");
  EXPECT_EQ(fill(issue, "120004"), "G/0=2");
  // 12 over a DS_BAG_BP of 5: 3.
  TT_DS_ST_Issue_Prev& by_five = open(LATIN, "BAG", "5");
  EXPECT_EQ(fill(by_five, "120002"), "A/0=3 BAG/9=3");
  // No bag item: no bag line, and no item skipped.
  TT_DS_ST_Issue_Prev& no_bag = open(LATIN, "");
  EXPECT_EQ(fill(no_bag, "120002"), "A/0=3 BAG/0=1");
}

TEST_P(Old_Items_Form_Test, BadInputIsRefusedAndAShortStoreLeavesNothing) {
  make_company(comp(3));
  owed("U1", "120001", "A", "5", "0");
  TT_DS_ST_Issue_Prev& issue = open();
  // A distributor without old items.
  messages_.clear();
  EXPECT_EQ(type(issue, "DISTR_ID", "120002"), kLogicFalse);
  EXPECT_TRUE(shown(kErr_No_Data)) << last_box();
  // The identity card: 14 digits exactly.
  for (const auto& [card, ok] : {std::pair<const char*, T_Logic>{"1234567890123", kLogicFalse},
                                 {"123456789012345", kLogicFalse},
                                 {"1234567890123A", kLogicFalse},
                                 {"12345678901234", kLogicTrue}}) {
    messages_.clear();
    EXPECT_EQ(type(issue, "ID_CARD", card), ok) << card;
    EXPECT_EQ(shown(kErr_Invalid_Data), ok == kLogicFalse) << card << ": " << last_box();
  }
  // An empty grid: 1018.
  issue.Clear_Form();
  EXPECT_EQ(save(issue), kST_Items_Grid_Empty);
  // The store gone short between the fill and the save: 1219, nothing
  // written, the old items still open.
  EXPECT_EQ(fill(issue, "120001"), "A/0=5 BAG/9=2");
  move("A", "16", -1);
  EXPECT_EQ(save(issue), kSA_Ret_Qty_Above_Sold);
  EXPECT_TRUE(shown(kSA_Ret_Qty_Above_Sold)) << last_box();
  EXPECT_EQ(issue_rows(), 0);
  EXPECT_EQ(dlv("120001", "A"), "U1=0");
  EXPECT_EQ(store("A"), "4");
  // Fewer open units than the line by the time of the save (another
  // station delivered two): refused, nothing written.
  move("A", "16", 1);
  EXPECT_EQ(fill(issue, "120001"), "A/0=5 BAG/9=2");
  run_setup("UPDATE " + physical("DS_PREV_DISTR_ITEM_TBL") + " SET DLV_QTY = 2 WHERE S_SERIAL = 'U1'");
  EXPECT_EQ(save(issue), kSA_Ret_Qty_Above_Sold);
  EXPECT_EQ(issue.Short_Item(), "A");
  EXPECT_EQ(issue_rows(), 0);
  EXPECT_EQ(dlv("120001", "A"), "U1=2");
}

// The screen leaves the record-in-use registry as it found it: a code
// another screen holds stays refused while it is open, and a switched-off
// registry stays off after it closes.
TEST_P(Old_Items_Form_Test, TheRecordInUseRegistryIsLeftAlone) {
  make_company(comp(4));
  const T_Logic before = Main_Sys_Params().use_concurency();
  for (const T_Logic value : {kLogicTrue, kLogicFalse}) {
    Main_Sys_Params().Setuse_concurency(value);
    ASSERT_EQ(Lock_Rec(kSession, "SA", "DS_DISTR", "T_OTHER_SCREEN", "120001"), 0);
    {
      TT_DS_ST_Issue_Prev& issue = open();
      (void)issue;
      EXPECT_EQ(Main_Sys_Params().use_concurency(), value);
      EXPECT_EQ(Check_Rec_In_Use(kSession, "DS_DISTR", "120001", kLogicFalse), kErr_Rec_In_Use);
      forms_.clear();
    }
    EXPECT_EQ(Main_Sys_Params().use_concurency(), value);
    ASSERT_EQ(Unlock_Form_Recs(kSession, "T_OTHER_SCREEN"), 0);
  }
  Main_Sys_Params().Setuse_concurency(before);
}

// "No Operations for Stock Issue": the screen only shows.
TEST_P(Old_Items_Form_Test, WithoutStockOperationsTheScreenOnlyShows) {
  make_company(comp(6));
  TT_DS_ST_Issue_Prev& issue = open(LATIN, "BAG", "0", "1");
  for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"})
    EXPECT_FALSE(button_on(issue, button)) << button;
  EXPECT_TRUE(button_on(open(), "SYS_BTN_SAVE"));
}

TEST_P(Old_Items_Form_Test, GrabsInBothLanguages) {
  make_company(comp(5));
  owed("V1", "120001", "A", "3", "0");
  owed("V2", "120001", "B", "4.5", "0");
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_ST_Issue_Prev& issue = open(language);
    EXPECT_EQ(fill(issue, "120001"), "A/0=3 B/0=4.5 BAG/9=2");
    issue.resize(900, 560);
    issue.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&issue));
    grab(issue, language == LATIN ? "old_items_issue_en" : "old_items_issue_ar");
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
