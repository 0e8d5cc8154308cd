// Saving, deleting and printing an item exchange on both engines, through
// its screen with the real embedded invoice screens: the four documents
// reconciled by the test's own SQL against the exchange's grids (lines,
// vouchers, store balances, DLV_QTY, the shipment's totals), the refusals
// that write nothing (-1188, 20030, -1176), VOID_PAY across shipments only,
// a failure at any of the four writes leaving none of them, the delete
// with the shipment's totals recomputed, the hand-back to an opening cash
// shipment screen and the four printed sheets.
#include "distribution/screens/exchange/change_inv_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/status.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/documents/change_inv_save.h"
#include "forms/base/report_services.h"
#include "forms/editors/editor_kit.h"

namespace vdo {
namespace change_inv_test {
namespace {

// Printers "P1" and "P2" installed; every sheet recorded with its printer.
class Sheets_Output : public O_Output_Services {
 public:
  std::vector<std::string> Printer_Names() override { return {"P1", "P2"}; }
  std::string Current_Printer() override { return current; }
  bool Select_Printer(const std::string& name) override {
    for (const std::string& p : Printer_Names())
      if (p == name) return current = name, true;
    return false;
  }
  T_Logic Print_Preprint_Layout(U_Abs_form&, const std::string& layout, int) override {
    printed.push_back(layout + "@" + current);
    return kLogicTrue;
  }
  std::string current = "P2";
  std::vector<std::string> printed;
};

// An open cash shipment screen as the exchange finds it: screen id
// T_DS_CASH_SHIP with the invoice and return grids; its save records the
// numbers its grids hold.
class Fake_Cash_Ship : public O_DEForm {
 public:
  void Create(QWidget* owner) override {
    O_DEForm::Create(owner);
    const auto grid = [this](const char* name, const char* column, int top) {
      auto* g = new O_Grid(this);
      g->SetName(name);
      Add_Editor_Columns(g, {{column, IS_EDIT, "DOC_ID", nullptr, "رقم", "Doc", false, CONTROL_IS_DISPLAYED, 120}});
      Place_Editor_Grid(*this, g, 12, top, 300, 100);
      return g;
    };
    inv = grid("INV_GRID", "INV_DOC_ID", 48);
    ret = grid("RET_INV_GRID", "RET_INV_ID", 160);
  }
  int Save_Master_Rec() override {
    saves.push_back(numbers(*inv, "INV_DOC_ID") + "|" + numbers(*ret, "RET_INV_ID"));
    return 0;
  }
  static std::string numbers(O_Grid& grid, const char* column) {
    std::string out;
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (const std::string id = Trim_Text(grid.Get_astext(column, row)); !id.empty())
        out += (out.empty() ? "" : ",") + id;
    return out;
  }
  O_Grid* inv = nullptr;
  O_Grid* ret = nullptr;
  std::vector<std::string> saves;
};

constexpr const char* kFake_Cash_Ship_Json = R"({"Class": "TFAKE_CHANGE_CASH_SHIP", "Width": 400, "Height": 300,
  "Form_Prop": {"Class": "O_DEFrmProp", "Name": "O_DEFrmProp1", "Id": "T_DS_CASH_SHIP", "Default_Events": true},
  "Components": []})";

const std::vector<std::pair<const char*, const char*>> kPrint = {
    {"DS_BAG_ITEM", ""}, {"SA_PRINT_INV", "1"}, {"SA_INV_PRINTER", "p1"}, {"SA_PRINT_STK", "1"}, {"SA_STK_PRINTER", "P2"}};

class Change_Save_Test : public Change_Inv_Test {
 protected:
  void SetUp() override {
    Change_Inv_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    previous_ = Register_Output_Services(&output_);
    Register_Screen<Fake_Cash_Ship>("TFAKE_CHANGE_CASH_SHIP", "fake_change_cash_ship.json", kFake_Cash_Ship_Json);
  }
  void TearDown() override {
    Set_Change_Docs_Write_Seam(nullptr);
    opener_.reset();
    Register_Output_Services(previous_);
    Change_Inv_Test::TearDown();
  }

  // A new exchange of the invoice: every returned line confirmed, then the
  // new lines ("item", "qty") entered and confirmed.
  TT_DS_CHANGE_INV& prepared(const std::string& type, const std::string& id,
                             const std::vector<std::pair<const char*, const char*>>& added,
                             const std::string& shipment_id = "",
                             const std::vector<std::pair<const char*, const char*>>& params = kPrint) {
    TT_DS_CHANGE_INV& form = exchange(LATIN, params);
    EXPECT_EQ(choose(form, type, id, shipment_id), kLogicTrue) << last_box();
    confirm();
    form.Return_BtnClick(nullptr);
    if (!added.empty()) {
      confirm([&](TD_E_ABS_INV& inv) {
        for (const auto& [item, qty] : added) EXPECT_EQ(new_line(inv, item, qty), kLogicTrue) << last_box();
      });
      form.New_BtnClick(nullptr);
    }
    return form;
  }
  int save(TT_DS_CHANGE_INV& form) {
    messages_.boxes.clear();
    output_.printed.clear();
    return form.do_Save_Form_Data();
  }
  // Store S001's balance of every item: Σ QTY × VOU_SIGN.
  std::map<std::string, Decimal> store() {
    std::map<std::string, Decimal> out;
    Db_Result r = select("SELECT ITEM_ID, SUM(QTY * VOU_SIGN) FROM " + physical("ST_TRANS_DETAILS_TBL") +
                         " WHERE STORE_ID = 'S001' GROUP BY ITEM_ID");
    for (r.first(); !r.eof(); r.next()) Text2Dec(money(r.value(1).text), out[r.value(0).text]);
    return out;
  }
  // "item=DLV_QTY" of every line of the invoice, each checked against
  // what its issue vouchers issued less what its live returns' receipts
  // brought back, by the test's own query.
  std::string dlv(const std::string& type, const std::string& id) {
    const std::string ret_type = type == "CA" ? "RC" : "RD";
    std::string out;
    Db_Result r = select(
        "SELECT L.ITEM_ID, L.DLV_QTY, COALESCE((SELECT SUM(D.QTY) FROM " + physical("ST_TRANS_DETAILS_TBL") + " D, " +
        physical("ST_TRANS_HEADERS_TBL") +
        " H WHERE H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID AND H.TRANS_TYPE = 'SL_IS_SLO_O' AND "
        "H.TRNSF_TYPE = L.DOC_TYPE AND H.ORG_VOU = L.DOC_ID AND D.ITEM_ID = L.ITEM_ID), 0) - COALESCE((SELECT "
        "SUM(D.QTY) FROM " + physical("ST_TRANS_DETAILS_TBL") + " D, " + physical("ST_TRANS_HEADERS_TBL") + " H, " +
        physical("AR_INV_TBL") +
        " R WHERE H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID AND H.TRANS_TYPE = 'SL_RC_SLI_I' AND "
        "H.TRNSF_TYPE = R.FLAG_TYPE AND H.ORG_VOU = R.DOC_ID AND R.FLAG_TYPE = '" + ret_type +
        "' AND R.ORG_INV_ID = L.DOC_ID AND D.ITEM_ID = L.ITEM_ID), 0) FROM " + physical("SA_INVOICES_ITEMS_TBL") +
        " L WHERE L.DOC_TYPE = '" + type + "' AND L.DOC_ID = '" + id + "' ORDER BY L.ITEM_ID");
    for (r.first(); !r.eof(); r.next()) {
      const std::string stored = r.value(1).is_null ? "0" : money(r.value(1).text);
      out += (out.empty() ? "" : " ") + r.value(0).text + "=" + stored;
      if (stored != money(r.value(2).text)) out += "(!=" + money(r.value(2).text) + ")";
    }
    return out;
  }
  // Nothing of an exchange in the database: no document besides the
  // original, no exchange row, the original not held.
  void expect_nothing_written(const std::string& original) {
    EXPECT_EQ(documents(original), std::vector<std::string>{});
    EXPECT_EQ(rows_of("DS_CHANGE_INV_TBL"), 0);
    EXPECT_EQ(rows_of("DS_CHANGE_INV_NEW_ITEMS_TBL"), 0);
    EXPECT_EQ(rows_of("DS_CHANGE_INV_ST_NEW_ITEMS_TBL"), 0);
    EXPECT_EQ(Trim_Text(value("SELECT HOLD_PAY FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '" + original + "'")),
              "0");
  }
  Fake_Cash_Ship& open_cash_ship() {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TFAKE_CHANGE_CASH_SHIP", nullptr, kSession);
    opener_.reset(dynamic_cast<Fake_Cash_Ship*>(made.release()));
    EXPECT_NE(opener_, nullptr);
    opener_->setObjectName("T_DS_CASH_SHIP");
    opener_->SetOwner_Module_Id("SA");
    opener_->Perm().Set_Full_Permission();
    opener_->Start_Form(opener_.get());
    return *opener_;
  }

  Sheets_Output output_;
  O_Output_Services* previous_ = nullptr;
  std::unique_ptr<Fake_Cash_Ship> opener_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Change_Save_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The main road: A sold 2 of which 1 left stock, B sold and issued 3, all
// given back; 3 of A taken instead. The four documents agree with the
// exchange's grids, the store moves by the received less the issued stock
// quantities, the original's DLV_QTY is issued less received back, and
// four sheets are printed.
TEST_P(Change_Save_Test, SaveWritesTheFourDocuments) {
  company(13);
  const std::string org = "1290000013";
  source("CA", org, {{"A", "0", "2", "1", "10", "30"}, {"B", "0", "3", "3", "4.5", "5"}});
  const std::map<std::string, Decimal> before = store();
  TT_DS_CHANGE_INV& form = prepared("CA", org, {{"A", "3"}});
  ASSERT_EQ(save(form), 0) << last_box();

  const std::string ret_id = header("RET_INV_ID"), new_id = header("NEW_INV_ID");
  const std::string receipt = header("RET_ST_DOC_ID"), issue = header("NEW_ST_DOC_ID");
  ASSERT_FALSE(ret_id.empty() || new_id.empty() || receipt.empty() || issue.empty());
  EXPECT_EQ(documents(org), (std::vector<std::string>{"CA:" + new_id, "RC:" + ret_id, "SL_IS_SLO_O:" + issue,
                                                      "SL_RC_SLI_I:" + receipt}));
  // Invoice lines against the stored grids, vouchers against the lines.
  EXPECT_EQ(inv_lines_of("RC", ret_id), "A:2/1 B:3/3");
  EXPECT_EQ(stored_rows("RC"), inv_lines_of("RC", ret_id));
  EXPECT_EQ(vou_lines_of("SL_RC_SLI_I", "RC", ret_id), "A:1 B:3");
  EXPECT_EQ(inv_lines_of("CA", new_id), "A:3/3");
  EXPECT_EQ(stored_rows("CA"), inv_lines_of("CA", new_id));
  EXPECT_EQ(vou_lines_of("SL_IS_SLO_O", "CA", new_id), "A:3");
  EXPECT_EQ(inv_col("RC", ret_id, "ORG_INV_ID"), org);
  for (const auto& [type, id] : {std::pair{"RC", ret_id}, std::pair{"CA", new_id}, std::pair{"CA", org}})
    EXPECT_EQ(inv_col(type, id, "HOLD_PAY"), "1") << type << " " << id;
  EXPECT_NE(inv_col("RC", ret_id, "VOID_PAY"), "1") << "same (no) shipment as the original";
  // Values: the return's net is its lines' net price × QTY; BP exact.
  EXPECT_EQ(money(inv_col("RC", ret_id, "NET_VAL")), "32.5") << "2 × 9.5 + 3 × 4.5";
  EXPECT_EQ(money(inv_col("RC", ret_id, "TOTAL_BP")), "75");
  EXPECT_EQ(money(inv_col("CA", new_id, "TOTAL_BP")), "90");

  // Conservation: + Σ returned ST_QTY − Σ new ST_QTY per item.
  const std::map<std::string, Decimal> after = store();
  const auto moved = [&](const char* item) {
    Decimal d;
    Dec_Sub(after.at(item), before.at(item), d);
    return Dec2Text(d);
  };
  EXPECT_EQ(moved("A"), "-2") << "+1 received, -3 issued";
  EXPECT_EQ(moved("B"), "3");
  EXPECT_EQ(dlv("CA", org), "A=0 B=0");
  EXPECT_EQ(money(value("SELECT SUM(RET_QTY) FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_TYPE = 'CA' AND "
                        "DOC_ID = '" + org + "'")),
            "5");

  EXPECT_EQ(output_.printed, (std::vector<std::string>{"CHANGE_Inv_Ret_INV@P1", "CHANGE_NEW_INV@P1",
                                                       "CHANGE_Inv_Ret_STK@P2", "CHANGE_NEW_STK@P2"}));
  EXPECT_EQ(output_.current, "P2") << "the printer selected before";
  // Without a shipment the saved exchange stays shown with its numbers.
  EXPECT_EQ(Trim_Text(ctl(form, "INV_RET_INV_ID")->GetAsText()), ret_id);
  EXPECT_EQ(Trim_Text(ctl(form, "NEW_ST_DOC_ID")->GetAsText()), issue);
  if (GetParam() == Engine::sqlite) {
    form.show();
    grab(form, "change_inv_saved_en");
    form.Set_Lang(ARABIC);
    grab(form, "change_inv_saved_ar");
  }
}

// The BP rule on the grids' totals, compared exactly, and the new side
// that may stay empty.
TEST_P(Change_Save_Test, BPRuleAndAnEmptyNewSide) {
  company(14);
  struct Case {
    const char* name;
    Src_Line line;
    std::vector<std::pair<const char*, const char*>> added;
    int status;
    std::vector<std::string> types;  // the invoice types written
  };
  const std::vector<Case> cases = {
      {"returned BP 0, new side empty", {"BAG", "0", "2", "2", "1", "0"}, {}, 0, {"RC"}},
      {"new BP equal to returned", {"A", "0", "1", "1", "10", "30"}, {{"A", "1"}}, 0, {"CA", "RC"}},
      {"new BP lower by 0.01", {"A", "0", "1", "1", "10", "30.01"}, {{"A", "1"}}, kDS_Negative_Total, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string org = "129000014" + std::to_string(++n);
    source("CA", org, {c.line});
    TT_DS_CHANGE_INV& form = prepared("CA", org, c.added);
    const int rc = save(form);
    EXPECT_EQ(rc == 0 ? 0 : c.status, c.status) << last_box();

    if (c.status != 0) {
      EXPECT_NE(rc, 0);
      EXPECT_TRUE(shown(c.status)) << last_box();
      expect_nothing_written(org);
      EXPECT_TRUE(output_.printed.empty());
      continue;
    }
    std::vector<std::string> types;
    Db_Result r = select("SELECT FLAG_TYPE FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID <> '" + org +
                         "' ORDER BY FLAG_TYPE");
    for (r.first(); !r.eof(); r.next()) types.push_back(r.value(0).text);
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(inv_col("CA", org, "HOLD_PAY"), "1");
    if (c.added.empty()) {
      EXPECT_EQ(header("NEW_INV_ID"), "");
      EXPECT_EQ(header("NEW_ST_DOC_ID"), "");
      EXPECT_EQ(inv_lines_of("RC", header("RET_INV_ID")), "BAG:2/2");
      EXPECT_EQ(vou_lines_of("SL_RC_SLI_I", "RC", header("RET_INV_ID")), "BAG:2");
    }
    for (const char* table : {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "DS_CHANGE_INV_TBL", "DS_CHANGE_INV_NEW_ITEMS_TBL",
                              "DS_CHANGE_INV_ST_NEW_ITEMS_TBL", "ST_TRANS_HEADERS_TBL"})
      run_setup("DELETE FROM " + physical(table));
    run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE <> 'ST_RC_STI_I'");
  }
}

// The returned quantities against the original's net quantity (sold less
// already returned) of the same item and gift type, row by row; an
// item-set member is not checked; an empty returned grid is refused.
TEST_P(Change_Save_Test, ReturnedQuantitiesAgainstTheInvoice) {
  company(15);
  const std::string org = "1290000015";
  source("CA", org, {{"A", "0", "3", "3", "10", "30"}});
  // One of A already returned.
  run_setup("INSERT INTO " + physical("AR_INV_TBL") +
            " (S_SERIAL, FLAG_TYPE, DOC_ID, ORG_INV_ID, DISTR_ID, VOU_SIGN, VOID) VALUES ('HR15', 'RC', '1290000099', '" +
            org + "', '120001', -1, '0')");
  run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
            " (S_SERIAL, DOC_TYPE, DOC_ID, COUNTER, ITEM_ID, GIFT_TYPE, QTY, ST_QTY, PACK_UNITS) VALUES ('LR15', "
            "'RC', '1290000099', '1', 'A', '0', 1, 1, 1)");
  const auto row = [](const char* item, int kind, const char* qty, const char* rel = "") {
    Change_Item_Row r;
    r.item_id = item;
    r.gift_type = kind;
    Text2Dec(qty, r.qty);
    r.rel_id = rel;
    return r;
  };
  struct Case {
    const char* name;
    std::vector<Change_Item_Row> rows;
    int status;
    std::string text;
  };
  const std::string item_text = Utf8_To_Cp1256("الصنف A- كمية المرتجع 3 ,لكن صافة كمية الفاتورة 2");
  const std::vector<Case> cases = {
      {"two rows each within the net 2", {row("A", 0, "2"), row("A", 0, "2")}, 0, ""},
      {"the second row above it", {row("A", 0, "2"), row("A", 0, "3")}, kErr_Rec_Changed, item_text},
      {"an item-set member is not checked", {row("A", 0, "9", "4")}, 0, ""},
      {"another gift type has its own net (0)", {row("A", 7, "1")}, kErr_Rec_Changed,
       Utf8_To_Cp1256("الصنف A- كمية المرتجع 1 ,لكن صافة كمية الفاتورة 0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Change_Inv_Docs docs;
    docs.org_type = "CA";
    docs.org_inv_id = org;
    docs.returned = c.rows;
    std::string text = "stale";
    EXPECT_EQ(Check_Return_Qty(kSession, docs, text), c.status);
    EXPECT_EQ(text, c.text);
  }

  // Through the screen, the earlier return gone: the grid's row above the
  // sold 3 shows the item's text, in the first language only, then -1176;
  // nothing is written.
  run_setup("DELETE FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID = '1290000099'");
  run_setup("DELETE FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = '1290000099'");
  for (const T_Language language : {ARABIC, LATIN}) {
    TT_DS_CHANGE_INV& form = exchange(language, kPrint);
    ASSERT_EQ(choose(form, "CA", org), kLogicTrue) << last_box();
    confirm();
    form.Return_BtnClick(nullptr);
    confirm([&](TD_E_ABS_INV& inv) { EXPECT_EQ(new_line(inv, "A", "4"), kLogicTrue) << last_box(); });
    form.New_BtnClick(nullptr);
    O_Grid& returned = *form.Inv_Ret_Grid();
    ASSERT_EQ(item_rows(returned).size(), 1u) << last_box();
    returned.Set_astext("QTY", 1, "4");
    EXPECT_NE(save(form), 0);
    ASSERT_GE(messages_.boxes.size(), 2u);
    EXPECT_EQ(messages_.boxes[0].text,
              language == ARABIC ? Utf8_To_Cp1256("الصنف A- كمية المرتجع 4 ,لكن صافة كمية الفاتورة 3") : "");
    EXPECT_TRUE(shown(kErr_Rec_Changed)) << last_box();
    expect_nothing_written(org);
    clear(form);
  }

  // Nothing returned: -1188.
  TT_DS_CHANGE_INV& empty = exchange(LATIN, kPrint);
  ASSERT_EQ(choose(empty, "CA", org), kLogicTrue) << last_box();
  EXPECT_NE(save(empty), 0);
  EXPECT_TRUE(shown(kErr_Grid_Empty)) << last_box();
  expect_nothing_written(org);
}

// VOID_PAY "1" on the return only when the exchange's shipment is not the
// original's; the shipment's totals follow the save.
TEST_P(Change_Save_Test, VoidPayOnlyAcrossShipments) {
  company(16);
  shipment("120000000161", "0");
  shipment("120000000162", "0");
  struct Case {
    const char* name;
    const char* org;
    const char* shipment;
    const char* void_pay;
  };
  const Case cases[] = {{"on the original's shipment", "129000000161", "120000000161", ""},
                        {"on another shipment", "129000000162", "120000000162", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source("CR", c.org, {{"A", "0", "1", "1", "10", "30"}}, "120000000161");
    TT_DS_CHANGE_INV& form = prepared("CR", c.org, {{"A", "1"}}, c.shipment);
    ASSERT_EQ(save(form), 0) << last_box();
    const std::string ret_id =
        Trim_Text(value("SELECT DOC_ID FROM " + physical("AR_INV_TBL") + " WHERE ORG_INV_ID = '" + c.org + "'"));
    ASSERT_FALSE(ret_id.empty());
    EXPECT_EQ(inv_col("RD", ret_id, "VOID_PAY") == "1" ? "1" : "", std::string(c.void_pay));
    EXPECT_EQ(inv_col("RD", ret_id, "DS_SHIPMENT"), c.shipment);
    const std::string totals = ship_totals(c.shipment);
    EXPECT_EQ(totals.find("!="), std::string::npos) << totals;
  }
}

// A failure at any of the four writes leaves none of them: by the write
// seam at each, and by the database refusing the new invoice (the third).
TEST_P(Change_Save_Test, AFailureAtAnyWriteLeavesNothing) {
  company(17);
  const std::string org = "1290000017";
  source("CA", org, {{"A", "0", "2", "1", "10", "30"}, {"B", "0", "3", "3", "4.5", "5"}});
  const std::map<std::string, Decimal> before = store();
  for (int write = 1; write <= 5; ++write) {
    SCOPED_TRACE("write " + std::to_string(write));
    TT_DS_CHANGE_INV& form = prepared("CA", org, {{"A", "3"}});
    const std::string trigger = "TCHG" + comp(17);
    if (write <= 4) {
      Set_Change_Docs_Write_Seam([write](int n) { return n == write ? kErr_Database : 0; });
    } else if (mariadb()) {
      run_setup("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + physical("AR_INV_TBL") +
                " FOR EACH ROW BEGIN IF NEW.FLAG_TYPE = 'CA' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                "'refused'; END IF; END");
    } else {
      run_setup("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + physical("AR_INV_TBL") +
                " WHEN NEW.FLAG_TYPE = 'CA' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    EXPECT_NE(save(form), 0);
    Set_Change_Docs_Write_Seam(nullptr);
    for (const char* name : {"INV_RET_INV_ID", "RET_ST_DOC_ID", "NEW_INV_ID", "NEW_ST_DOC_ID"})
      EXPECT_EQ(Trim_Text(ctl(form, name)->GetAsText()), "") << name << ": no number of a document rolled back";
    if (write == 5) run_setup("DROP TRIGGER " + trigger);
    expect_nothing_written(org);
    EXPECT_EQ(store(), before);
    EXPECT_EQ(dlv("CA", org), "A=1 B=3");
    EXPECT_TRUE(output_.printed.empty());
    // The screen holds the invoice while its work is open; cleared, it lets
    // go for the next attempt's screen.
    clear(form);
  }
  // The same exchange saves once nothing fails.
  TT_DS_CHANGE_INV& form = prepared("CA", org, {{"A", "3"}});
  ASSERT_EQ(save(form), 0) << last_box();
  EXPECT_EQ(documents(org).size(), 4u);
}

// Deleting an exchange removes its four documents, puts the original's
// quantities back and recomputes the shipment's totals; the original stays
// held.
TEST_P(Change_Save_Test, DeleteRemovesTheFourDocuments) {
  company(18);
  const std::string org = "129000000018", ship = "120000000018";
  shipment(ship, "1");
  source("CR", org, {{"A", "0", "2", "1", "10", "30"}, {"B", "0", "3", "3", "4.5", "5"}}, ship);
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET INV_NET_AFTER_TAX = 33.5 WHERE DOC_ID = '" + org + "'");
  const std::map<std::string, Decimal> before = store();
  TT_DS_CHANGE_INV& form = prepared("CR", org, {{"A", "3"}}, ship);
  ASSERT_EQ(save(form), 0) << last_box();
  ASSERT_EQ(documents(org).size(), 4u);
  const std::string saved_totals = ship_totals(ship);
  EXPECT_EQ(saved_totals.find("!="), std::string::npos) << saved_totals;
  const std::string no = header("DS_CHANGE_INV");

  TT_DS_CHANGE_INV& stored = exchange(LATIN, kPrint);
  ASSERT_EQ(put(stored, "DS_CHANGE_INV", no), kLogicTrue) << last_box();
  ASSERT_EQ(stored.RecExist(), kLogicTrue);
  messages_.answer(kLogicTrue);
  ASSERT_EQ(stored.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(documents(org), std::vector<std::string>{});
  EXPECT_EQ(rows_of("DS_CHANGE_INV_TBL"), 0);
  EXPECT_EQ(store(), before);
  EXPECT_EQ(dlv("CR", org), "A=1 B=3");
  EXPECT_EQ(inv_col("CR", org, "HOLD_PAY"), "1") << "the original stays held";
  EXPECT_EQ(ship_totals(ship), "33.5/0");
}

// Opened from a cash shipment screen: after the save that screen holds
// the two new numbers and is saved, shown in place of the exchange.
TEST_P(Change_Save_Test, HandedBackToTheCashShipment) {
  company(19);
  const std::string org = "1290000019";
  source("CA", org, {{"A", "0", "2", "2", "10", "30"}});
  Fake_Cash_Ship& opener = open_cash_ship();
  opener.inv->Set_astext("INV_DOC_ID", 1, "1290000777");
  TT_DS_CHANGE_INV& form = exchange(LATIN, kPrint);
  ASSERT_EQ(form.Preset_From_Opener("S001", "120001", "", "", "", "1", "CA"), kLogicTrue) << last_box();
  ctl(form, "DS_SHIPMENT")->SetAsText("CS-19");
  ASSERT_EQ(put(form, "ORG_INV_ID", org), kLogicTrue) << last_box();
  confirm();
  form.Return_BtnClick(nullptr);
  confirm([&](TD_E_ABS_INV& inv) { EXPECT_EQ(new_line(inv, "A", "2"), kLogicTrue) << last_box(); });
  form.New_BtnClick(nullptr);
  form.show();
  ASSERT_EQ(save(form), 0) << last_box();
  const std::string ret_id = header("RET_INV_ID"), new_id = header("NEW_INV_ID");
  ASSERT_FALSE(ret_id.empty() || new_id.empty());
  EXPECT_EQ(opener.saves, std::vector<std::string>{"1290000777," + new_id + "|" + ret_id});
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(inv_col("RC", ret_id, "VOID_PAY"), "1") << "the original had no shipment";
  EXPECT_EQ(output_.printed.size(), 4u);
}

}  // namespace
}  // namespace change_inv_test
}  // namespace vdo
