// The cash and credit return screens on both engines, offscreen: choosing
// the source invoice and its refusals, the lines loaded from it (earlier
// returns deducted, only what can come back, bounded by what was issued),
// unmarking a sold line with its gift lines, and the save and delete
// writing the source invoice's returned quantities and value, read back
// with the test's own SQL; both screens grabbed in English and Arabic.
#include "distribution/screens/invoices/ret_inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "distribution/core/ship_lookups.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/shipments/shipment_moves.h"
#include "forms/screens/screen_class.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace ret_inv_test {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// One line of a source invoice: item, kind, sold and issued quantities,
// net price, and the links of a gift line.
struct Src_Line {
  const char* item;
  const char* kind;
  const char* qty;
  const char* issued;
  const char* price;
  const char* offer_item = "";  // OFFER_ITEM_ID (a first prize names its sold item)
  const char* set_item = "";    // REL_ID (a set component names its set)
};

class Ret_Inv_Test : public Inv_Form_Test {
 protected:
  // The source invoice as the sales screens leave it: header, lines and
  // the issue voucher of what was issued.
  void source(const std::string& type, const std::string& id, const std::string& date,
              const std::vector<Src_Line>& lines, const std::string& extra_set = "") {
    std::string total = "0";
    run_setup("INSERT INTO " + physical("AR_INV_TBL") +
              " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, STORE_ID, MODULE_ID, VOU_SIGN, "
              "HOLD_PAY, VOID, RET_VAL, TOTAL_BP, DISC_RATIO, DISC_VAL) VALUES ('H" +
              id + "', '" + type + "', '" + id + "', '" + date +
              "', '120001', '1', 'S001', 'SA', 1, '0', '0', 0, 100, 0, 0)");
    if (!extra_set.empty())
      run_setup("UPDATE " + physical("AR_INV_TBL") + " SET " + extra_set + " WHERE DOC_ID = '" + id + "'");
    run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES ('V" + id +
              "', 'SL_IS_SLO_O', 'V" + id + "', '" + type + "', '" + id + "', 'S001')");
    int n = 0;
    for (const Src_Line& l : lines) {
      const std::string c = std::to_string(++n);
      run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
                " (S_SERIAL, DOC_TYPE, DOC_ID, COUNTER, ITEM_ID, GIFT_TYPE, QTY, ST_QTY, PRICE, NET_VALUE, NET_TOTAL, "
                "PACK_UNITS, ITEM_BP, DISC_RAT, DISC_VAL, OFFER_ITEM_ID, REL_ID, DLV_QTY) VALUES ('L" +
                id + "-" + c + "', '" + type + "', '" + id + "', '" + c + "', '" + l.item + "', '" + l.kind + "', " +
                l.qty + ", " + l.issued + ", " + l.price + ", " + l.price + ", " + l.price + " * " + l.qty +
                ", 1, 0, 0, 0, '" + l.offer_item + "', '" + l.set_item + "', " + l.issued + ")");
      if (std::string(l.issued) != "0")
        run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
                  " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES ('I" + id +
                  "-" + c + "', 'SL_IS_SLO_O', 'V" + id + "', '" + c + "', '" + l.item + "', 'S001', " + l.issued +
                  ", -1, " + l.kind + ")");
    }
  }

  template <class Screen>
  Screen& open_screen(const std::string& screen_id, T_Language language,
                      const std::vector<std::pair<const char*, const char*>>& extra_params) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("T" + screen_id, nullptr, kSession);
    auto* form = dynamic_cast<Screen*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    if (form == nullptr) throw std::runtime_error("no screen " + screen_id);
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    TC_SA_Params& params = *form->Get_Ds_Params();
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "1"},
                                      {"DEF_ST", "S001"},
                                      {"DS_INV_TAX_PERCENT", "14"},
                                      {"DS_SHOW_ORDER_IN_INVOICE", "0"},
                                      {"DS_USE_ITEM_CLASSIFY", "0"},
                                      {"DS_MAX_RET_DAYS", "1"},
                                      {"DS_MAX_CR_RET_DAYS", "30"},
                                      {"REQ_ORG_VOU", "0"}})
      params.Set_Param_Text(name, value);
    for (const auto& [name, value] : extra_params) params.Set_Param_Text(name, value);
    session_.error_no = 0;
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  TD_E_RC_INV& cash_return(T_Language language = LATIN,
                           const std::vector<std::pair<const char*, const char*>>& extra = {}) {
    return open_screen<TD_E_RC_INV>("D_E_RC_INV", language, extra);
  }
  TD_E_RT_INV& credit_return(T_Language language = LATIN,
                             const std::vector<std::pair<const char*, const char*>>& extra = {}) {
    return open_screen<TD_E_RT_INV>("D_E_RT_INV", language, extra);
  }

  // The rows of the select, each "col|col|..."; numbers in their shortest form.
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    Db_Result result = select(sql);
    for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
      std::string line;
      for (std::size_t c = 0; c < result.columns().size(); ++c) {
        const Column_Value& v = result.value(static_cast<int>(c));
        std::string text = v.is_null ? "<null>" : Trim_Text(v.text);
        Decimal d;
        if (!v.is_null && Text2Dec(text, d) == 0) text = Dec2Text(d);
        line += (c == 0 ? "" : "|") + text;
      }
      out.push_back(line);
    }
    return out;
  }
  // The grid's lines, each "item|kind|qty|st_qty|mark".
  static std::vector<std::string> grid_lines(TD_E_ABS_INV& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      out.push_back(Trim_Text(grid.Get_astext("ITEM_ID", row)) + "|" + Trim_Text(grid.Get_astext("GIFT_TYPE", row)) +
                    "|" + cell(form, "QTY", row) + "|" + cell(form, "ST_QTY", row) + "|" +
                    Trim_Text(grid.Get_astext("RETURN_ROW", row)));
    }
    return out;
  }
  std::string all_boxes() {
    std::string text;
    for (const auto& box : messages_.boxes) text += box.text + "\n";
    for (const auto& entry : log_.entries) text += entry + "\n";
    return text;
  }
  static T_Logic set_qty(TD_E_ABS_INV& form, int row, const std::string& qty) {
    O_Grid& grid = *form.Voucher_Grid();
    grid.Set_astext("QTY", row, qty);
    return grid.Valid_Cell("QTY", row);
  }
  static int row_of(TD_E_ABS_INV& form, const std::string& item, const std::string& kind = "0") {
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (Trim_Text(grid.Get_astext("ITEM_ID", row)) == item && Trim_Text(grid.Get_astext("GIFT_TYPE", row)) == kind)
        return row;
    return 0;
  }
  static T_Logic mark(TD_E_ABS_INV& form, int row, const char* value) {
    O_Grid& grid = *form.Voucher_Grid();
    if (const T_Logic ok = grid.get_column_by_id("RETURN_ROW")->Cell_Can_Be_Focused(row); ok != kLogicTrue) return ok;
    grid.Set_astext("RETURN_ROW", row, value);
    return grid.Valid_Cell("RETURN_ROW", row);
  }
  // The source's lines: "item|kind|RET_QTY|RET_ST_QTY|DLV_QTY".
  std::vector<std::string> source_lines(const std::string& id) {
    return rows("SELECT ITEM_ID, GIFT_TYPE, RET_QTY, RET_ST_QTY, DLV_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                " WHERE DOC_ID = '" + id + "' ORDER BY COUNTER");
  }
  std::string ret_val(const std::string& id) {
    const std::vector<std::string> v = rows("SELECT RET_VAL FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '" + id + "'");
    return v.size() == 1 ? v[0] : "<none>";
  }
  std::string live_returns_total(const std::string& id) {
    const std::vector<std::string> v =
        rows("SELECT COALESCE(SUM(INV_NET_AFTER_TAX), 0) FROM " + physical("AR_INV_TBL") + " WHERE ORG_INV_ID = '" + id +
             "' AND (VOID < '1' OR VOID IS NULL)");
    return v.size() == 1 ? v[0] : "<none>";
  }
  std::string new_return_id(const std::string& org_id, const std::vector<std::string>& known) {
    for (const std::string& id :
         rows("SELECT DOC_ID FROM " + physical("AR_INV_TBL") + " WHERE ORG_INV_ID = '" + org_id + "' ORDER BY DOC_ID"))
      if (std::find(known.begin(), known.end(), id) == known.end()) return id;
    return "";
  }
  // A return of the source with the grid as loaded, or with its lines'
  // quantities set; saved; its number.
  std::string save_return(const std::string& org_id, const std::vector<std::pair<std::string, std::string>>& qtys,
                          std::vector<std::string>& known) {
    TD_E_RC_INV& form = cash_return();
    EXPECT_EQ(type(form, "ORG_INV_ID", org_id), kLogicTrue) << last_box();
    for (const auto& [item, qty] : qtys) {
      const int row = row_of(form, item);
      EXPECT_GT(row, 0) << item;
      EXPECT_EQ(type_cell(form, "ST_QTY", row, qty), kLogicTrue) << last_box();
    }
    form.F_Change_Flag = kLogicFalse;
    messages_.boxes.clear();
    EXPECT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    const std::string id = new_return_id(org_id, known);
    known.push_back(id);
    return id;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ret_Inv_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The plain rules under the screens.
TEST(Ret_Inv_Rules, DaysAndReturnableRows) {
  struct Days {
    const char* org;
    const char* ret;
    int limit;
    int expected;
  };
  const Days days[] = {
      {"2024-05-10", "2024-05-10", 1, 0},
      {"2024-05-10", "2024-05-10", 0, kDS_Ret_Days_Passed},  // a limit of 0 refuses all
      {"2024-05-01", "2024-05-30", 30, 0},                    // 29 days + 1
      {"2024-05-01", "2024-05-31", 30, kDS_Ret_Days_Passed},  // 30 days + 1
  };
  for (const Days& d : days)
    EXPECT_EQ(Check_Return_Days(d.org, d.ret, d.limit), d.expected) << d.org << " " << d.ret << " " << d.limit;
  EXPECT_EQ(Returnable_Rows({0, 3, 7}), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Returnable_Rows({3, 7}), (std::vector<bool>{false, false}));
  EXPECT_EQ(Returnable_Rows({13, 7, 13}), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Returnable_Rows({}), std::vector<bool>{});
  EXPECT_EQ(Return_Source_Type("RC"), "CA");
  EXPECT_EQ(Return_Source_Type("RD"), "CR");
  EXPECT_EQ(Return_Source_Type("CA"), "");
}

// The main road: a cash invoice's lines load, every line marked; saved,
// the return has VOU_SIGN -1, a receipt voucher, and the source its
// returned quantities and value.
TEST_P(Ret_Inv_Test, ACashReturnGivesBackTheSourceLinesAndWritesThemOnTheSource) {
  make_company(comp(61));
  source("CA", "1290000001", "2024-05-10", {{"A", "0", "5", "5", "10"}, {"B", "0", "3", "3", "4.5"}});
  TD_E_RC_INV& form = cash_return();
  ASSERT_EQ(type(form, "ORG_INV_ID", "1290000001"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_lines(form), (std::vector<std::string>{"A|0|5|5|1", "B|0|3|3|1"}));
  EXPECT_EQ(Trim_Text(control(form, "DISTR_ID")->AsText()), "120001");
  EXPECT_EQ(num(form, "NET_VAL"), "63.5");
  messages_.boxes.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  const std::vector<std::string> ids =
      rows("SELECT DOC_ID FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = 'RC'");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(rows("SELECT FLAG_TYPE, VOU_SIGN, ORG_INV_ID, DISTR_ID, INV_NET_AFTER_TAX FROM " + physical("AR_INV_TBL") +
                 " WHERE FLAG_TYPE = 'RC'"),
            std::vector<std::string>{"RC|-1|1290000001|120001|72.39"});
  EXPECT_EQ(rows("SELECT TRANS_TYPE, ORG_VOU FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TRNSF_TYPE = 'RC'"),
            std::vector<std::string>{"SL_RC_SLI_I|" + ids[0]});
  EXPECT_EQ(source_lines("1290000001"), (std::vector<std::string>{"A|0|5|5|0", "B|0|3|3|0"}));
  EXPECT_EQ(ret_val("1290000001"), "72.39");
}


// Choosing the source invoice: what each return accepts and what it
// refuses, with the message shown and an empty grid.
TEST_P(Ret_Inv_Test, TheSourceInvoiceIsChosenOnlyWhereTheRulesAllow) {
  make_company(comp(63));
  const std::vector<Src_Line> one_a = {{"A", "0", "2", "2", "10"}};
  source("CA", "1290000011", "2024-05-10", one_a);
  source("CA", "1290000012", "2024-05-09", one_a);
  source("CA", "1290000013", "2024-05-10", one_a, "HELD = '1'");
  source("CA", "1290000014", "2024-05-10", one_a, "ACC_CURR_RATE = 5");
  source("CR", "1290000021", "2024-04-11", one_a);
  source("CR", "1290000022", "2024-04-10", one_a);
  source("CR", "1290000023", "2024-05-11", one_a);
  source("CR", "1290000024", "2024-05-10", one_a, "DS_SHIPMENT = '129000000003'");
  source("CR", "1290000025", "2024-05-10", one_a, "DS_SHIPMENT = '129000000004'");
  source("CR", "1290000026", "2024-05-10", one_a, "DS_SHIPMENT = '129000000006'");
  source("CR", "1290000027", "2024-05-10", one_a);
  for (const char* status : {"3", "4", "6"})
    run_setup("INSERT INTO " + physical("DS_SHIPMENT_TBL") + " (S_SERIAL, DS_SHIPMENT, DOC_DATE, SHIPMENT_STATUS) " +
              "VALUES ('S" + status + "', '12900000000" + status + "', '2024-05-01', '" + status + "')");
  run_setup("INSERT INTO " + physical("DS_SHIPMENT_TBL") + " (S_SERIAL, DS_SHIPMENT, DOC_DATE, SHIP_AMOUNT_INV_ID) " +
            "VALUES ('S9', '129000000009', '2024-05-01', '1290000027')");
  struct Case {
    const char* name;
    bool credit;
    const char* days;  // the screen's limit of its type
    const char* org_id;
    int message;       // 0: accepted
  };
  const Case cases[] = {
      {"a cash invoice of the day", false, "1", "1290000011", 0},
      {"a cash invoice of another day", false, "1", "1290000012", kErr_No_Data},
      {"a held cash invoice", false, "1", "1290000013", kErr_Code_Marked_Held},
      {"an unknown invoice", false, "1", "1290000099", kErr_No_Data},
      {"a cash invoice paid partly with bonus", false, "1", "1290000014", kDS_Org_Paid_By_Bonus},
      {"a credit invoice 29 days old, limit 30", true, "30", "1290000021", 0},
      {"a credit invoice 30 days old, limit 30", true, "30", "1290000022", kDS_Ret_Days_Passed},
      {"a credit invoice of the day, limit 0", true, "0", "1290000021", kDS_Ret_Days_Passed},
      {"a credit invoice after the return", true, "30", "1290000023", kSA_Org_Inv_After_Ret},
      {"a delivered shipment", true, "30", "1290000024", kDS_Shipment_Delivered},
      {"a paid shipment", true, "30", "1290000025", kDS_Shipment_Paid},
      {"a shipment returned undelivered", true, "30", "1290000026", 0},
      {"a shipment's expense invoice", true, "30", "1290000027", kDS_Expense_Inv_Return},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TD_E_Abs_Ret_Inv& form = c.credit ? static_cast<TD_E_Abs_Ret_Inv&>(credit_return(LATIN, {{"DS_MAX_CR_RET_DAYS", c.days}}))
                                      : static_cast<TD_E_Abs_Ret_Inv&>(cash_return(LATIN, {{"DS_MAX_RET_DAYS", c.days}}));
    messages_.boxes.clear();
    const T_Logic ok = type(form, "ORG_INV_ID", c.org_id);
    if (c.message == 0) {
      EXPECT_EQ(ok, kLogicTrue) << last_box();
      EXPECT_EQ(grid_lines(form), std::vector<std::string>{"A|0|2|2|1"});
    } else {
      EXPECT_NE(ok, kLogicTrue);
      EXPECT_TRUE(shown(c.message)) << last_box();
      EXPECT_TRUE(grid_lines(form).empty());
    }
  }
}

// The lines loaded: earlier returns deducted, a line fully returned left
// out, what an invoice of gift lines gives, and the issued quantity as the
// ceiling of ST_QTY.
TEST_P(Ret_Inv_Test, TheLinesShowOnlyWhatCanStillComeBack) {
  make_company(comp(65));
  // A: 10 sold, 10 issued; B: 4 sold, 4 issued; N... B comes back fully.
  source("CA", "1290000031", "2024-05-10", {{"A", "0", "10", "10", "10"}, {"B", "0", "4", "4", "4.5"}});
  std::vector<std::string> known;
  save_return("1290000031", {{"A", "3"}, {"B", "1"}}, known);
  ASSERT_EQ(known.size(), 1u);
  ASSERT_FALSE(known[0].empty()) << all_boxes();
  save_return("1290000031", {{"A", "2"}, {"B", "3"}}, known);
  ASSERT_EQ(known.size(), 2u);
  ASSERT_FALSE(known[1].empty()) << all_boxes();
  {
    SCOPED_TRACE("after two partial returns");
    TD_E_RC_INV& form = cash_return();
    ASSERT_EQ(type(form, "ORG_INV_ID", "1290000031"), kLogicTrue) << last_box();
    EXPECT_EQ(grid_lines(form), std::vector<std::string>{"A|0|5|5|1"});
  }
  // Gift lines only: nothing to give back; with kind 13 lines only those.
  source("CA", "1290000032", "2024-05-10", {{"B", "7", "1", "1", "0"}, {"A", "3", "1", "1", "0"}});
  source("CA", "1290000033", "2024-05-10", {{"B", "7", "1", "1", "0"}, {"A", "13", "2", "2", "5"}});
  {
    SCOPED_TRACE("gift lines only");
    TD_E_RC_INV& form = cash_return();
    type(form, "ORG_INV_ID", "1290000032");
    EXPECT_TRUE(grid_lines(form).empty());
  }
  {
    SCOPED_TRACE("kind 13 lines stay");
    TD_E_RC_INV& form = cash_return();
    type(form, "ORG_INV_ID", "1290000033");
    EXPECT_EQ(grid_lines(form), std::vector<std::string>{"A|13|2|2|1"});
  }
  // 6 sold, 4 issued: ST_QTY at most 4; QTY above ST_QTY by at most 2.
  source("CA", "1290000034", "2024-05-10", {{"A", "0", "6", "4", "10"}});
  {
    SCOPED_TRACE("issued in part");
    TD_E_RC_INV& form = cash_return();
    ASSERT_EQ(type(form, "ORG_INV_ID", "1290000034"), kLogicTrue) << last_box();
    EXPECT_EQ(grid_lines(form), std::vector<std::string>{"A|0|6|4|1"});
    const int row = row_of(form, "A");
    messages_.boxes.clear();
    EXPECT_NE(type_cell(form, "ST_QTY", row, "5"), kLogicTrue);
    EXPECT_TRUE(shown(kSA_Ret_Qty_Above_Sold)) << last_box();
    EXPECT_EQ(type_cell(form, "ST_QTY", row, "1"), kLogicTrue) << last_box();
    messages_.boxes.clear();
    // QTY is typed where EDIT_INV_QTY is ticked (an item delivered later):
    // the cell's own check, as leaving it runs it.
    EXPECT_NE(set_qty(form, row, "4"), kLogicTrue) << "3 unissued asked, 2 left";
    EXPECT_TRUE(shown(kSA_Ret_Qty_Above_Sold)) << last_box();
    EXPECT_EQ(set_qty(form, row, "3"), kLogicTrue) << last_box();
    messages_.boxes.clear();
    EXPECT_NE(set_qty(form, row, "0"), kLogicTrue) << "below ST_QTY";
    EXPECT_TRUE(shown(kSA_Qty_Below_St_Qty)) << last_box();
  }
}

// A sold line takes its item-offer prizes and its set's components with
// it: unmarked, they are unmarked and get their loaded quantities back;
// they cannot be marked on their own; the totals count marked lines only.
TEST_P(Ret_Inv_Test, UnmarkingASoldLineUnmarksItsGiftLines) {
  make_company(comp(67));
  item("PZ", "0", "5", "0", "0", "0", "0");
  item("ST", "2", "20", "10", "0", "0", "0");
  source("CA", "1290000041", "2024-05-10",
         {{"A", "0", "4", "4", "10"},
          {"PZ", "3", "2", "2", "0", "A"},
          {"ST", "0", "1", "1", "20", "", "ST"},
          {"B", "0", "2", "2", "0", "", "ST"},
          {"B", "0", "3", "3", "4.5"}});
  TD_E_RC_INV& form = cash_return();
  ASSERT_EQ(type(form, "ORG_INV_ID", "1290000041"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_lines(form), (std::vector<std::string>{"A|0|4|4|1", "PZ|3|2|2|1", "ST|0|1|1|1", "B|0|2|2|1",
                                                        "B|0|3|3|1"}));
  EXPECT_EQ(num(form, "TOTAL_VAL"), "73.5");
  const int a = row_of(form, "A");
  const int prize = row_of(form, "PZ", "3");
  // Half the sold line back: the prize line keeps its own figure until unmarked.
  ASSERT_EQ(type_cell(form, "ST_QTY", a, "2"), kLogicTrue) << last_box();
  EXPECT_NE(mark(form, prize, "0"), kLogicTrue) << "a prize line follows its sold line";
  ASSERT_EQ(mark(form, a, "0"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_lines(form), (std::vector<std::string>{"A|0|4|4|0", "PZ|3|2|2|0", "ST|0|1|1|1", "B|0|2|2|1",
                                                        "B|0|3|3|1"}));
  EXPECT_EQ(num(form, "TOTAL_VAL"), "33.5");
  ASSERT_EQ(mark(form, row_of(form, "ST"), "0"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_lines(form), (std::vector<std::string>{"A|0|4|4|0", "PZ|3|2|2|0", "ST|0|1|1|0", "B|0|2|2|0",
                                                        "B|0|3|3|1"}));
  EXPECT_EQ(num(form, "TOTAL_VAL"), "13.5");
  ASSERT_EQ(mark(form, a, "1"), kLogicTrue) << last_box();
  EXPECT_EQ(grid_lines(form), (std::vector<std::string>{"A|0|4|4|1", "PZ|3|2|2|1", "ST|0|1|1|0", "B|0|2|2|0",
                                                        "B|0|3|3|1"}));
  // Saved: only the marked lines, and the changed lines need the offers
  // checked first.
  messages_.boxes.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_TRUE(shown(kDS_Offers_Not_Recalculated)) << last_box();
  form.F_Change_Flag = kLogicFalse;
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(rows("SELECT ITEM_ID, GIFT_TYPE, QTY, ST_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                 " WHERE DOC_TYPE = 'RC' ORDER BY ITEM_ID, GIFT_TYPE"),
            (std::vector<std::string>{"A|0|4|4", "B|0|3|3", "PZ|3|2|2"}));
  // The refresh counts per item and kind: both B lines of kind 0 carry
  // what came back of B; a line nothing came back of has none.
  EXPECT_EQ(source_lines("1290000041"), (std::vector<std::string>{"A|0|4|4|0", "PZ|3|2|2|0", "ST|0|<null>|<null>|1",
                                                                  "B|0|3|3|2", "B|0|3|3|2"}));
}


// The source invoice after one return, a second one, and the first one
// deleted: back to the figures of the second alone; RET_VAL always the
// sum of the live returns.
TEST_P(Ret_Inv_Test, SavingAndDeletingReturnsKeepTheSourceFiguresRight) {
  make_company(comp(69));
  source("CA", "1290000051", "2024-05-10", {{"A", "0", "10", "10", "10"}, {"B", "0", "4", "4", "4.5"}});
  std::vector<std::string> known;
  const std::string first = save_return("1290000051", {{"A", "3"}, {"B", "0"}}, known);
  ASSERT_FALSE(first.empty()) << all_boxes();
  EXPECT_EQ(source_lines("1290000051"), (std::vector<std::string>{"A|0|3|3|7", "B|0|<null>|<null>|4"}));
  EXPECT_EQ(ret_val("1290000051"), "34.2");
  const std::string second = save_return("1290000051", {{"A", "2"}, {"B", "1"}}, known);
  ASSERT_FALSE(second.empty()) << all_boxes();
  EXPECT_EQ(source_lines("1290000051"), (std::vector<std::string>{"A|0|5|5|5", "B|0|1|1|3"}));
  EXPECT_EQ(ret_val("1290000051"), "62.13");
  EXPECT_EQ(ret_val("1290000051"), live_returns_total("1290000051"));
  // The first return deleted.
  TD_E_RC_INV& form = cash_return();
  ASSERT_EQ(type(form, "DOC_ID", first), kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(control(form, "ORG_INV_ID")->AsText()), "1290000051");
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << all_boxes();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '" + first + "' AND FLAG_TYPE = 'RC'"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(source_lines("1290000051"), (std::vector<std::string>{"A|0|2|2|8", "B|0|1|1|3"}));
  EXPECT_EQ(ret_val("1290000051"), "27.93");
  EXPECT_EQ(ret_val("1290000051"), live_returns_total("1290000051"));
}

// A cash return numbers like a cash invoice: a number a cash invoice holds
// is taken by a return too, and each keeps to its own type when it is
// saved, loaded or deleted.
TEST_P(Ret_Inv_Test, AReturnMayHoldACashInvoicesNumber) {
  make_company(comp(71));
  source("CA", "1290000071", "2024-05-10", {{"A", "0", "10", "10", "10"}});
  std::vector<std::string> known;
  const std::string first = save_return("1290000071", {{"A", "1"}}, known);
  ASSERT_FALSE(first.empty()) << all_boxes();
  // The number the next return draws already names a cash invoice.
  std::string next = first;
  for (std::size_t i = next.size(); i-- > 0;) {
    if (next[i] != '9') {
      ++next[i];
      break;
    }
    next[i] = '0';
  }
  source("CA", next, "2024-05-10", {{"B", "0", "2", "2", "4"}});
  const std::string second = save_return("1290000071", {{"A", "1"}}, known);
  EXPECT_EQ(second, next) << all_boxes();
  EXPECT_EQ(rows("SELECT FLAG_TYPE FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '" + next + "' ORDER BY FLAG_TYPE"),
            (std::vector<std::string>{"CA", "RC"}));
  // Loaded and deleted on the return screen: the cash invoice stays whole.
  TD_E_RC_INV& form = cash_return();
  ASSERT_EQ(type(form, "DOC_ID", next), kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(control(form, "ORG_INV_ID")->AsText()), "1290000071");
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << all_boxes();
  EXPECT_EQ(rows("SELECT FLAG_TYPE FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '" + next + "'"),
            std::vector<std::string>{"CA"});
  EXPECT_EQ(rows("SELECT DOC_TYPE, ITEM_ID FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = '" + next + "'"),
            std::vector<std::string>{"CA|B"});
}

// A credit return travels in a shipment: it is refused without one, and
// saved into one it recomputes the shipment's totals.
TEST_P(Ret_Inv_Test, ACreditReturnIsSavedIntoItsShipment) {
  make_company(comp(71));
  source("CR", "1290000061", "2024-05-01", {{"A", "0", "4", "4", "10"}}, "DS_SHIPMENT = '129000000001'");
  run_setup("INSERT INTO " + physical("DS_SHIPMENT_TBL") + " (S_SERIAL, DS_SHIPMENT, DOC_DATE, SHIPMENT_STATUS, VOID) " +
            "VALUES ('S1', '129000000001', '2024-05-01', '1', '0'), ('S2', '129000000002', '2024-05-09', '0', '0')");
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET PAID_AMOUNT = 5 WHERE DS_SHIPMENT = '129000000001'");
  TD_E_RT_INV& form = credit_return();
  ASSERT_EQ(type(form, "ORG_INV_ID", "1290000061"), kLogicTrue) << last_box();
  messages_.boxes.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_TRUE(shown(kDS_No_Shipment_No)) << last_box();
  messages_.boxes.clear();
  EXPECT_NE(type(form, "DS_SHIPMENT", "129000000001"), kLogicTrue) << "a paid shipment";
  EXPECT_TRUE(shown(kDS_Shipment_Paid)) << last_box();
  ASSERT_EQ(type(form, "DS_SHIPMENT", "129000000002"), kLogicTrue) << last_box();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << all_boxes();
  EXPECT_EQ(rows("SELECT FLAG_TYPE, VOU_SIGN, DS_SHIPMENT, INV_NET_AFTER_TAX FROM " + physical("AR_INV_TBL") +
                 " WHERE FLAG_TYPE = 'RD'"),
            std::vector<std::string>{"RD|-1|129000000002|45.6"});
  EXPECT_EQ(ret_val("1290000061"), "45.6");
  EXPECT_EQ(source_lines("1290000061"), std::vector<std::string>{"A|0|4|4|0"});
}

// Both screens laid out in both languages, with a marked and an unmarked line.
TEST_P(Ret_Inv_Test, BothScreensGrabbed) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "the pictures once";
  make_company(comp(73));
  source("CA", "1290000071", "2024-05-10", {{"A", "0", "4", "4", "10"}, {"B", "0", "3", "3", "4.5"}});
  source("CR", "1290000072", "2024-05-02", {{"A", "0", "4", "4", "10"}, {"B", "0", "3", "3", "4.5"}});
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "ar" : "en";
    TD_E_RC_INV& cash_form = cash_return(language);
    cash_form.show();
    ASSERT_EQ(type(cash_form, "ORG_INV_ID", "1290000071"), kLogicTrue) << last_box();
    ASSERT_EQ(mark(cash_form, row_of(cash_form, "B"), "0"), kLogicTrue) << last_box();
    grab(cash_form, "cash_return_" + suffix);
    cash_form.hide();
    TD_E_RT_INV& credit_form = credit_return(language);
    credit_form.show();
    ASSERT_EQ(type(credit_form, "ORG_INV_ID", "1290000072"), kLogicTrue) << last_box();
    ASSERT_EQ(mark(credit_form, row_of(credit_form, "A"), "0"), kLogicTrue) << last_box();
    grab(credit_form, "credit_return_" + suffix);
    credit_form.hide();
  }
}

}  // namespace ret_inv_test
}  // namespace vdo
