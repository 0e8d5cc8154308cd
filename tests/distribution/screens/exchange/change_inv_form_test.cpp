// The item exchange screen on both engines, offscreen, with the four real
// invoice screens it embeds: choosing the original invoice and its
// refusals (20052, 20033, -1160 with no lock taken), the returned and new
// lines read back from the embedded screens on OK, the bag line, a Cancel
// putting the embedded screen back to what the grids hold, the type and
// number locked once a row exists, two screens each holding and letting go
// of its own invoice, the delete of a stored exchange by its
// shipment's status, the opener's preset; the screen grabbed in English
// and Arabic with both item grids filled.
#include "distribution/screens/exchange/change_inv_form.h"

#include "distribution/screens/exchange/change_inv_fixture.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <string>
#include <vector>

#include "distribution/core/ship_lookups.h"
#include "distribution/documents/change_inv.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/screens/invoices/cash_inv_form.h"
#include "distribution/screens/invoices/credit_inv_form.h"
#include "distribution/screens/invoices/ret_inv_form.h"
#include "forms/engine/rec_in_use.h"
#include "forms/screens/screen_class.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace change_inv_test {

INSTANTIATE_TEST_SUITE_P(Engines, Change_Inv_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The main road: a cash invoice chosen, its returned lines confirmed (the
// fees line left out, the gift line without value, a receipt row only for
// what had left stock), new lines confirmed with their bag line.
TEST_P(Change_Inv_Test, ReturnedAndNewLinesComeBackFromTheEmbeddedScreens) {
  company(1);
  source("CA", "1290000001",
         {{"A", "0", "2", "1", "10", "30"}, {"FEE", "0", "1", "0", "5", "0"}, {"G", "7", "3", "3", "3", "2"},
          {"B", "0", "3", "0", "4.5", "5"}});
  TT_DS_CHANGE_INV& form = exchange();
  ASSERT_EQ(choose(form, "CA", "1290000001"), kLogicTrue) << last_box();
  ASSERT_NE(form.F_Ret_Inv, nullptr);
  ASSERT_NE(form.F_New_Inv, nullptr);
  EXPECT_EQ(form.F_Ret_Inv, form.Get_Ret_Cash_Inv());
  EXPECT_EQ(form.F_New_Inv, form.Get_New_Cash_Inv());
  EXPECT_EQ(form.F_Ret_Inv->IS_CHANGE_Inv, kLogicTrue);
  EXPECT_FALSE(form.F_Ret_Inv->isVisible());
  EXPECT_EQ(Num2Text(ctl(form, "ORG_INV_DISC_RATIO")->GetAsNum()), "5");
  EXPECT_EQ(locks_of("1290000001"), 1) << "held once, by the exchange";

  confirm();
  form.Return_BtnClick(nullptr);
  EXPECT_EQ(modal_.runs, 1);
  EXPECT_EQ(item_rows(*form.Inv_Ret_Grid()),
            (std::vector<std::string>{"A|0|2|1|1|9.5|19|30|30", "G|7|3|3|0|0|0|0|0", "B|0|3|0|3|4.5|13.5|5|5"}))
      << last_box() << " (A carries its 5 % discount)";
  EXPECT_EQ(stock_rows(*form.St_Ret_Grid()), (std::vector<std::string>{"A|1", "G|3"}));
  EXPECT_EQ(Num2Text(ctl(form, "INV_RET_NET_VAL")->GetAsNum()), "32.5");
  EXPECT_EQ(Num2Text(ctl(form, "INV_RET_TOTAL_BP")->GetAsNum()), "75");

  confirm([&](TD_E_ABS_INV& inv) {
    EXPECT_EQ(new_line(inv, "A", "1"), kLogicTrue) << last_box();
    EXPECT_EQ(new_line(inv, "B", "1"), kLogicTrue) << last_box();
  });
  form.New_BtnClick(nullptr);
  // 1 × 30 + 1 × 5 = 35 BP over 10 a bag: 4 bags.
  const std::vector<std::string> added = item_rows(*form.Inv_Issue_Grid());
  ASSERT_EQ(added.size(), 3u) << last_box();
  EXPECT_EQ(added[0].substr(0, 8), "A|0|1|1|");
  EXPECT_EQ(added[1].substr(0, 8), "B|0|1|1|");
  EXPECT_EQ(added[2].substr(0, 10), "BAG|9|4|4|");
  EXPECT_EQ(stock_rows(*form.St_Issue_Grid()), (std::vector<std::string>{"A|1", "B|1", "BAG|4"}));
  EXPECT_EQ(inv_lines(*form.F_New_Inv), (std::vector<std::string>{"A|0|1", "B|0|1", "BAG|9|4"}));

  // Confirming again leaves one bag row, recomputed.
  confirm([&](TD_E_ABS_INV& inv) { EXPECT_EQ(new_line(inv, "G", "5"), kLogicTrue) << last_box(); });
  form.New_BtnClick(nullptr);
  std::vector<std::string> bags;
  for (const std::string& row : item_rows(*form.Inv_Issue_Grid()))
    if (row.rfind("BAG|", 0) == 0) bags.push_back(row.substr(0, 10));
  EXPECT_EQ(bags, std::vector<std::string>{"BAG|9|5|5|"}) << "45 BP: 5 bags, once";
  int bag_lines = 0;
  for (const std::string& line : inv_lines(*form.F_New_Inv)) bag_lines += line.rfind("BAG|", 0) == 0;
  EXPECT_EQ(bag_lines, 1);

  // Clearing releases the invoice and forgets the pair and its lines; the
  // same invoice chosen again offers its lines again.
  clear(form);
  EXPECT_EQ(form.F_Ret_Inv, nullptr);
  EXPECT_EQ(form.F_New_Inv, nullptr);
  EXPECT_EQ(locks_of("1290000001"), 0);
  EXPECT_TRUE(inv_lines(*form.Get_New_Cash_Inv()).empty());
  EXPECT_TRUE(item_rows(*form.Inv_Issue_Grid()).empty());
  ASSERT_EQ(choose(form, "CA", "1290000001"), kLogicTrue) << last_box();
  EXPECT_EQ(inv_lines(*form.F_Ret_Inv).size(), 4u);
  EXPECT_TRUE(inv_lines(*form.F_New_Inv).empty());
  EXPECT_EQ(form.F_Ret_Inv->objectName().toStdString(), "RET_CASH_INV_1");
  EXPECT_EQ(form.F_Ret_Inv->Id(), "RET_CASH_INV");
}

// A Cancel puts the embedded screen back to what the exchange's grids
// hold: the two lines entered and cancelled are gone from both, so no
// later save can write them; so too for return marks.
TEST_P(Change_Inv_Test, CancelLeavesTheEarlierLinesOnly) {
  company(2);
  source("CA", "1290000002", {{"A", "0", "2", "2", "10", "30"}, {"B", "0", "3", "3", "4.5", "5"}});
  TT_DS_CHANGE_INV& form = exchange(LATIN, {{"DS_BAG_ITEM", ""}});
  ASSERT_EQ(choose(form, "CA", "1290000002"), kLogicTrue) << last_box();
  confirm([&](TD_E_ABS_INV& inv) { EXPECT_EQ(new_line(inv, "A", "1"), kLogicTrue) << last_box(); });
  form.New_BtnClick(nullptr);
  ASSERT_EQ(item_rows(*form.Inv_Issue_Grid()).size(), 1u);

  cancel([&](TD_E_ABS_INV& inv) {
    EXPECT_EQ(new_line(inv, "B", "2"), kLogicTrue) << last_box();
    EXPECT_EQ(new_line(inv, "G", "3"), kLogicTrue) << last_box();
    EXPECT_EQ(inv_lines(inv).size(), 3u);
  });
  form.New_BtnClick(nullptr);
  ASSERT_EQ(item_rows(*form.Inv_Issue_Grid()).size(), 1u);
  EXPECT_EQ(item_rows(*form.Inv_Issue_Grid())[0].substr(0, 8), "A|0|1|1|");
  EXPECT_EQ(inv_lines(*form.F_New_Inv), std::vector<std::string>{"A|0|1"});
  EXPECT_EQ(Num2Text(form.F_New_Inv->Voucher_Grid()->Get_asnum("TOTAL_PRICE", 1)), "10");

  // Returns: B confirmed as not given back, then A unmarked and cancelled.
  const auto mark = [](TD_E_ABS_INV& inv, const char* item, const char* value) {
    O_Grid& grid = *inv.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (Trim_Text(grid.Get_astext("ITEM_ID", row)) == item) {
        grid.Set_astext("RETURN_ROW", row, value);
        EXPECT_EQ(grid.Valid_Cell("RETURN_ROW", row), kLogicTrue) << item;
      }
  };
  confirm([&](TD_E_ABS_INV& inv) { mark(inv, "B", "0"); });
  form.Return_BtnClick(nullptr);
  ASSERT_EQ(item_rows(*form.Inv_Ret_Grid()).size(), 1u) << last_box();
  cancel([&](TD_E_ABS_INV& inv) { mark(inv, "A", "0"); });
  form.Return_BtnClick(nullptr);
  EXPECT_EQ(item_rows(*form.Inv_Ret_Grid()).size(), 1u);
  EXPECT_EQ(inv_lines(*form.F_Ret_Inv, true), (std::vector<std::string>{"A|0|2|1", "B|0|3|0"}));
}

// The bag rule by the original type and the parameters.
TEST_P(Change_Inv_Test, BagsByTypeAndParameters) {
  company(3);
  source("CA", "1290000003", {{"A", "0", "2", "2", "10", "30"}});
  source("CR", "129000000004", {{"A", "0", "2", "2", "10", "30"}}, "120000000003");
  shipment("120000000003", "0");
  struct Case {
    const char* name;
    const char* type;
    const char* id;
    const char* no_bag_with_shipment;
    const char* bag_bp;
    const char* qty;  // of B, BP 5
    const char* bags;  // "" for no bag row
  };
  const Case cases[] = {
      {"cash, 25 BP over 10", "CA", "1290000003", "1", "10", "5", "3"},
      {"cash, bag BP 0 divides by 10", "CA", "1290000003", "0", "0", "4", "2"},
      {"credit, no bag with a shipment", "CR", "129000000004", "1", "10", "5", ""},
      {"credit, bags allowed", "CR", "129000000004", "0", "10", "5", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TT_DS_CHANGE_INV& form =
        exchange(LATIN, {{"DS_NO_BAG_WITH_SHIPMENT", c.no_bag_with_shipment}, {"DS_BAG_BP", c.bag_bp}});
    ASSERT_EQ(choose(form, c.type, c.id, std::string(c.type) == "CR" ? "120000000003" : ""), kLogicTrue) << last_box();
    confirm([&](TD_E_ABS_INV& inv) { EXPECT_EQ(new_line(inv, "B", c.qty), kLogicTrue) << last_box(); });
    form.New_BtnClick(nullptr);
    std::string bags;
    for (const std::string& row : item_rows(*form.Inv_Issue_Grid()))
      if (row.rfind("BAG|9|", 0) == 0) bags = row.substr(6, row.find('|', 6) - 6);
    EXPECT_EQ(bags, c.bags) << last_box();
    clear(form);
  }
  // Nothing issued: no bag.
  TT_DS_CHANGE_INV& none = exchange();
  ASSERT_EQ(choose(none, "CA", "1290000003"), kLogicTrue) << last_box();
  confirm();
  none.New_BtnClick(nullptr);
  EXPECT_TRUE(item_rows(*none.Inv_Issue_Grid()).empty());
}

// The original invoice's refusals: a credit type without its shipment, the
// invoice that bills a shipment's shipping amount, one another station
// holds (no lock taken); type and number stay until a clear once a row
// exists.
TEST_P(Change_Inv_Test, ChoosingTheOriginalInvoice) {
  company(4);
  source("CA", "1290000005", {{"A", "0", "2", "2", "10", "30"}});
  source("CR", "129000000006", {{"A", "0", "1", "1", "10", "30"}}, "120000000004");
  source("CR", "129000000007", {{"A", "0", "1", "1", "10", "30"}}, "120000000004");
  shipment("120000000004", "0", "129000000007");

  TT_DS_CHANGE_INV& credit = exchange();
  EXPECT_EQ(put(credit, "DISTR_ID", "120001"), kLogicTrue);
  O_Control* type = ctl(credit, "ORG_INV_TYPE");
  type->SetAsText("CR");
  credit.ORG_INV_TYPEChangeValue(type);
  messages_.boxes.clear();
  EXPECT_NE(type->DoValidate(), kLogicTrue);
  EXPECT_TRUE(shown(kDS_No_Shipment_No)) << last_box();
  messages_.boxes.clear();
  EXPECT_NE(put(credit, "ORG_INV_ID", "129000000006"), kLogicTrue);
  EXPECT_TRUE(shown(kDS_No_Shipment_No)) << last_box();
  EXPECT_EQ(locks_of("129000000006"), 0);

  // An invoice of another distributor is not found for this one.
  TT_DS_CHANGE_INV& other = exchange();
  EXPECT_EQ(put(other, "DISTR_ID", "120002"), kLogicTrue) << last_box();
  messages_.boxes.clear();
  EXPECT_NE(put(other, "ORG_INV_ID", "1290000005"), kLogicTrue);
  EXPECT_FALSE(messages_.boxes.empty());
  EXPECT_EQ(other.F_Ret_Inv, nullptr);
  EXPECT_EQ(locks_of("1290000005"), 0);

  // A hostile distributor text reaches both filters as a value: pasted,
  // it would find the invoice.
  TT_DS_CHANGE_INV& hostile = exchange();
  const std::string trick = "120001' Or 'x'='x";
  ctl(hostile, "DISTR_ID")->SetAsText(trick);
  messages_.boxes.clear();
  EXPECT_NE(put(hostile, "ORG_INV_ID", "1290000005"), kLogicTrue);
  EXPECT_FALSE(shown(kErr_Database)) << last_box();
  EXPECT_EQ(locks_of("1290000005"), 0);
  O_Flds search;
  hostile.ORG_INV_IDSearch_Query_Filter_Event(ctl(hostile, "ORG_INV_ID"), search);
  EXPECT_EQ(search.get_text("CI_DISTR_ID"), trick);
  EXPECT_EQ(ctl(hostile, "ORG_INV_ID")->SQL_Where().find("'x'"), std::string::npos);

  TT_DS_CHANGE_INV& expense = exchange();
  messages_.boxes.clear();
  EXPECT_NE(choose(expense, "CR", "129000000007", "120000000004"), kLogicTrue);
  EXPECT_TRUE(shown(kDS_Expense_Inv_Return)) << last_box();
  EXPECT_EQ(expense.F_Ret_Inv, nullptr);
  EXPECT_EQ(ctl(expense, "ORG_INV_ID")->GetDict_ID(), "AR_CREDIT_INV");

  // Another station holds the invoice: refused, nothing locked here.
  run_setup("INSERT INTO " + physical("S_CONCURENCY_TBL") +
            " (S_SERIAL, COMP_ID, DICT_ID, FORM_ID, DICT_VALUE, INSTANCEID, USER_ID) VALUES ('X1', '" + comp(4) +
            "', 'AR_CASH_INV', 'T_DS_CHANGE_INV', '1290000008', 'OTHER-STATION', 'U2')");
  source("CA", "1290000008", {{"A", "0", "1", "1", "10", "30"}});
  TT_DS_CHANGE_INV& second = exchange();
  messages_.boxes.clear();
  EXPECT_NE(choose(second, "CA", "1290000008"), kLogicTrue);
  EXPECT_TRUE(shown(kErr_Rec_In_Use)) << last_box();
  EXPECT_EQ(second.F_Ret_Inv, nullptr);
  EXPECT_EQ(locks_of("1290000008"), 1) << "the other station's lock only";

  TT_DS_CHANGE_INV& first = exchange();
  ASSERT_EQ(choose(first, "CA", "1290000005"), kLogicTrue) << last_box();
  EXPECT_EQ(locks_of("1290000005"), 1);

  // Type and number open until a row exists; then only a clear frees them.
  T_Logic ok = kLogicTrue;
  first.ORG_INV_IDPreValidate(ctl(first, "ORG_INV_ID"), ok);
  EXPECT_EQ(ok, kLogicTrue);
  confirm();
  first.Return_BtnClick(nullptr);
  ASSERT_FALSE(item_rows(*first.Inv_Ret_Grid()).empty()) << last_box();
  for (const char* name : {"ORG_INV_ID", "ORG_INV_TYPE"}) {
    ok = kLogicTrue;
    if (std::string(name) == "ORG_INV_ID") first.ORG_INV_IDPreValidate(ctl(first, name), ok);
    else first.ORG_INV_TYPEPreValidate(ctl(first, name), ok);
    EXPECT_NE(ok, kLogicTrue) << name;
  }
  clear(first);
  EXPECT_TRUE(item_rows(*first.Inv_Ret_Grid()).empty());
  ok = kLogicTrue;
  first.ORG_INV_IDPreValidate(ctl(first, "ORG_INV_ID"), ok);
  EXPECT_EQ(ok, kLogicTrue);
  EXPECT_EQ(locks_of("1290000005"), 0) << "released by the clear";
}

// Two exchange screens of one station: each holds its own invoice, a clear
// lets go of its screen's invoice only, and a screen that goes takes its
// own lock along, not the other's.
TEST_P(Change_Inv_Test, TwoExchangeScreensHoldOnlyTheirOwnInvoices) {
  company(38);
  source("CA", "1290000381", {{"A", "0", "2", "2", "10", "30"}});
  source("CA", "1290000382", {{"A", "0", "2", "2", "10", "30"}});
  TT_DS_CHANGE_INV& one = exchange();
  TT_DS_CHANGE_INV& two = exchange();
  ASSERT_EQ(choose(one, "CA", "1290000381"), kLogicTrue) << last_box();
  ASSERT_EQ(choose(two, "CA", "1290000382"), kLogicTrue) << last_box();
  clear(one);
  EXPECT_EQ(locks_of("1290000381"), 0) << "the cleared screen's invoice";
  EXPECT_EQ(locks_of("1290000382"), 1) << "the other screen's invoice stays held";
  messages_.boxes.clear();
  EXPECT_NE(choose(one, "CA", "1290000382"), kLogicTrue) << "held by the other screen";
  EXPECT_TRUE(shown(kErr_Rec_In_Use)) << last_box();
  EXPECT_EQ(locks_of("1290000382"), 1);

  ASSERT_EQ(choose(one, "CA", "1290000381"), kLogicTrue) << last_box();
  for (auto& made : exchanges_)
    if (made.get() == &two) made.reset();
  EXPECT_EQ(locks_of("1290000382"), 0) << "the closed screen's invoice";
  EXPECT_EQ(locks_of("1290000381"), 1);
}

// A stored exchange is shown read-only; its delete follows its shipment's
// status, compared as text.
TEST_P(Change_Inv_Test, DeleteFollowsTheShipmentStatus) {
  company(5);
  const std::pair<const char*, bool> cases[] = {{"1", true}, {"2", false}, {"3", false}, {"30", false}, {"", true}};
  int n = 0;
  for (const auto& [status, deletable] : cases) {
    SCOPED_TRACE(std::string("status '") + status + "'");
    const std::string ship = "12000000010" + std::to_string(++n);
    const std::string doc = "1200020" + std::to_string(n);
    if (*status != '\0') shipment(ship, status);
    run_setup("INSERT INTO " + physical("DS_CHANGE_INV_TBL") +
              " (S_SERIAL, DS_CHANGE_INV, DOC_DATE, ORG_INV_TYPE, DISTR_ID, ORG_INV_ID, SL_LOC_ID, DS_SHIPMENT) "
              "VALUES ('C" + doc + "', '" + doc + "', '2024-05-10', 'CR', '120001', '129', '1', '" +
              (*status != '\0' ? ship : std::string()) + "')");
    run_setup("INSERT INTO " + physical("DS_CHANGE_INV_NEW_ITEMS_TBL") +
              " (S_SERIAL, FLAG_TYPE, DS_CHANGE_INV, COUNTER, ITEM_ID, QTY, ST_QTY, ITEM_BP, NET_TOTAL, GIFT_TYPE) "
              "VALUES ('N" + doc + "', 'RD', '" + doc + "', '1', 'A', 2, 1, 30, 20, 0)");
    TT_DS_CHANGE_INV& form = exchange();
    ASSERT_EQ(put(form, "DS_CHANGE_INV", doc), kLogicTrue) << last_box();
    ASSERT_EQ(form.RecExist(), kLogicTrue);
    EXPECT_FALSE(form.Panel()->btn_enable("SYS_BTN_MODIFY"));
    for (const char* button : {"Return_Btn", "New_Btn"})
      EXPECT_FALSE(form.findChild<QWidget*>(button)->isEnabled()) << button;
    EXPECT_EQ(form.Panel()->btn_enable("SYS_BTN_DELETE"), deletable);
    EXPECT_EQ(item_rows(*form.Inv_Ret_Grid()), std::vector<std::string>{"A|0|2|1|1|0|20|30|0"});
    EXPECT_EQ(Num2Text(ctl(form, "INV_RET_TOTAL_BP")->GetAsNum()), "60");
  }
}

// What a shipment screen presets before it shows the exchange.
TEST_P(Change_Inv_Test, TheOpenersPreset) {
  company(6);
  shipment("120000000006", "0");
  TT_DS_CHANGE_INV& form = exchange();
  EXPECT_EQ(form.Preset_From_Opener("S001", "120002", "120000000006", "", "", "1", "CR"), kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(ctl(form, "DISTR_ID")->GetAsText()), "120002");
  EXPECT_EQ(Trim_Text(ctl(form, "DS_SHIPMENT")->GetAsText()), "120000000006");
  EXPECT_EQ(Trim_Text(ctl(form, "ORG_INV_TYPE")->GetAsText()), "CR");
  EXPECT_EQ(ctl(form, "ORG_INV_ID")->GetDict_ID(), "AR_CREDIT_INV");
  EXPECT_EQ(form.Opener_Form_Id(), "T_DS_SHIPMENT");
  // The distributor is kept once entered; a cash shipment fixes "CA".
  EXPECT_EQ(form.Preset_From_Opener("", "120001", "", "", "", "1", "CA"), kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(ctl(form, "DISTR_ID")->GetAsText()), "120002");
  EXPECT_EQ(form.Opener_Form_Id(), "T_DS_CASH_SHIP");
  EXPECT_EQ(ctl(form, "ORG_INV_ID")->GetDict_ID(), "AR_CASH_INV");

  // DS_NO_OP_EXCHANGE: the screen only shows exchanges.
  TT_DS_CHANGE_INV& view_only = exchange(LATIN, {{"DS_NO_OP_EXCHANGE", "1"}});
  EXPECT_FALSE(view_only.Panel()->btn_enable("SYS_BTN_SAVE"));
  EXPECT_TRUE(form.Panel()->btn_enable("SYS_BTN_SAVE"));
}

// Both item grids filled, in English and Arabic.
TEST_P(Change_Inv_Test, TheFilledScreenGrabbed) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "the pictures once";
  company(7);
  source("CA", "1290000009", {{"A", "0", "2", "1", "10", "30"}, {"G", "7", "1", "1", "3", "2"}});
  for (T_Language language : {LATIN, ARABIC}) {
    TT_DS_CHANGE_INV& form = exchange(language);
    ASSERT_EQ(choose(form, "CA", "1290000009"), kLogicTrue) << last_box();
    confirm();
    form.Return_BtnClick(nullptr);
    confirm([&](TD_E_ABS_INV& inv) { EXPECT_EQ(new_line(inv, "B", "3"), kLogicTrue) << last_box(); });
    form.New_BtnClick(nullptr);
    form.show();
    grab(form, std::string("change_inv_") + (language == ARABIC ? "ar" : "en"));
    clear(form);
  }
}

}  // namespace change_inv_test
}  // namespace vdo
