// The gift exchange on both engines, through its screen: which gift lines
// the load brings, which alternatives are accepted (-1225), the documents
// of no value the save writes (the alternative and an item set issued
// whole or not at all, no receipt voucher, the original gift line closed
// so the stock issue of the invoice fills nothing for it), VOID_PAY across
// shipments only, the delete with the shipment's totals recomputed, a
// refused save followed by a good one writing one set of documents, the
// document search and validity kept to gift exchanges, and the screen
// grabbed in both languages.
#include "distribution/screens/exchange/change_inv_fixture.h"

#include <gtest/gtest.h>

#include <QTabWidget>

#include <string>
#include <vector>

#include "core/status.h"
#include "distribution/core/doc_numbering.h"
#include "distribution/documents/gift_exchange.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/screens/exchange/change_inv_gift_form.h"

namespace vdo {
namespace change_inv_test {
namespace {

class Gift_Exchange_Test : public Change_Inv_Test {
 protected:
  void TearDown() override {
    Set_Change_Docs_Write_Seam(nullptr);
    gifts_.clear();
    Change_Inv_Test::TearDown();
  }

  // An item with its store balance (none: no stock row) and its place in
  // an alternative group ("O" defines it, "G" is an alternative).
  void gift_item(const char* id, const char* stock, const char* group = "", const char* mark = "",
                 const char* type = "0") {
    item(id, type, "0", "0", "0", "0", "0.25");
    run_setup(std::string("UPDATE ") + physical("ST_ITEM_TBL") +
              " SET ASHORT = ANAME, LSHORT = LNAME WHERE ITEM_ID = '" + id + "'");
    if (std::string(stock) != "")
      run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
                " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES ('S" + id +
                "', 'ST_RC_STI_I', 'R1', '9', '" + id + "', 'S001', " + stock + ", 1)");
    if (std::string(group) != "")
      run_setup("INSERT INTO " + physical("ST_ALT_ITEM_TBL") + " (S_SERIAL, ITEM_ID, ALT_ID, SENT) VALUES ('A" + id +
                "', '" + id + "', '" + group + "', '" + mark + "')");
  }
  void set_component(const char* set, const char* component, int n) {
    run_setup("INSERT INTO " + physical("ST_ITEM_SET_TBL") + " (S_SERIAL, ITEM_ID, REL_IT_ID, ITEM_QTY) VALUES ('" +
              std::string(set) + std::to_string(n) + "', '" + set + "', '" + component + "', 1)");
  }
  // The company with the gifts, their groups and their alternatives:
  // GRP1 is defined by GX (none in store), GS1 (1), GS2 (2), GI, GR, GD;
  // its alternatives AL2 (2 in store), AL3 (3) and the sets ST (5 in
  // store; components C1 5, C2 5, C3 1) and SW (5; C1, C2, C4 5). OT is an
  // alternative of GRP2; GN defines no group.
  void gift_company(int n) {
    company(n);
    for (const char* id : {"GX", "GI", "GR", "GD"}) gift_item(id, "", "GRP1", "O");
    gift_item("GS1", "1", "GRP1", "O");
    gift_item("GS2", "2", "GRP1", "O");
    gift_item("GN", "");
    gift_item("AL2", "2", "GRP1", "G");
    gift_item("AL3", "3", "GRP1", "G");
    gift_item("OT", "9", "GRP2", "G");
    gift_item("ST", "5", "GRP1", "G", "2");
    gift_item("SW", "5", "GRP1", "G", "2");
    for (const auto& [id, stock] :
         {std::pair{"C1", "5"}, std::pair{"C2", "5"}, std::pair{"C3", "1"}, std::pair{"C4", "5"}})
      gift_item(id, stock);
    set_component("ST", "C1", 1);
    set_component("ST", "C2", 2);
    set_component("ST", "C3", 3);
    set_component("SW", "C1", 1);
    set_component("SW", "C2", 2);
    set_component("SW", "C4", 3);
  }

  TT_DS_CHANGE_INV_GIFT& gift(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_CHANGE_INV_GIFT", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_CHANGE_INV_GIFT*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    if (form == nullptr) throw std::runtime_error("no gift exchange screen");
    made.release();
    gifts_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
    set_params(*form->Params(), {{"DS_BAG_ITEM", ""}});
    // As the program's start numbers the station's documents.
    Setup_DS_Doc_Numbering(kSession);
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    session_.error_no = 0;
    return *form;
  }
  // The gift grid: "item|group|kind|qty|mark|alt" of each row.
  static std::vector<std::string> gift_rows(TT_DS_CHANGE_INV_GIFT& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Gift_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      std::string line = Trim_Text(grid.Get_astext("GIFT_ITEM_ID", row));
      line += "|" + Trim_Text(grid.Get_astext("GIFT_ITEM_ALT_CODE", row));
      line += "|" + Num2Text(grid.Get_asnum("GIFT_ITEM_GIFT_TYPE", row));
      line += "|" + Num2Text(grid.Get_asnum("GIFT_INV_QTY", row));
      line += "|" + Trim_Text(grid.Get_astext("EDIT_ALT_ITEM", row));
      line += "|" + Trim_Text(grid.Get_astext("GIFT_ALT_ITEM_ID", row));
      out.push_back(line);
    }
    return out;
  }
  static int row_of(TT_DS_CHANGE_INV_GIFT& form, const std::string& item) {
    O_Grid& grid = *form.Gift_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (Trim_Text(grid.Get_astext("GIFT_ITEM_ID", row)) == item) return row;
    return 0;
  }
  // The row of the gift marked and its alternative entered: the cell's
  // validation.
  T_Logic choose_alt(TT_DS_CHANGE_INV_GIFT& form, const std::string& item, const std::string& alt) {
    O_Grid& grid = *form.Gift_Grid();
    const int row = row_of(form, item);
    EXPECT_NE(row, 0) << item;
    grid.Set_astext("EDIT_ALT_ITEM", row, "1");
    grid.Set_astext("GIFT_ALT_ITEM_ID", row, alt);
    return grid.Valid_Cell("GIFT_ALT_ITEM_ID", row);
  }
  // A loaded exchange of the invoice with each (gift, alternative) chosen.
  TT_DS_CHANGE_INV_GIFT& prepared(const std::string& type, const std::string& id,
                                  const std::vector<std::pair<std::string, std::string>>& choices,
                                  const std::string& shipment_id = "") {
    TT_DS_CHANGE_INV_GIFT& form = gift();
    EXPECT_EQ(choose(form, type, id, shipment_id), kLogicTrue) << last_box();
    form.Load_gifts_BtnClick(nullptr);
    for (const auto& [item, alt] : choices) EXPECT_EQ(choose_alt(form, item, alt), kLogicTrue) << last_box();
    return form;
  }
  int save(TT_DS_CHANGE_INV_GIFT& form) {
    messages_.boxes.clear();
    return form.do_Save_Form_Data();
  }
  static std::string text(TT_DS_CHANGE_INV_GIFT& form, const char* name) {
    return Trim_Text(ctl(form, name)->GetAsText());
  }
  // What is still open of the invoice's line of the item, by the test's
  // own sums: sold - returned - (issued - received back).
  std::string open_qty(const std::string& type, const std::string& id, const std::string& item) {
    const std::string ret_type = type == "CA" ? "RC" : "RD";
    const std::string lines = physical("SA_INVOICES_ITEMS_TBL"), headers = physical("AR_INV_TBL");
    const std::string vou_lines = physical("ST_TRANS_DETAILS_TBL") + " L, " + physical("ST_TRANS_HEADERS_TBL") +
                                  " H WHERE H.TRANS_TYPE = L.TRANS_TYPE AND H.VOU_ID = L.VOU_ID AND L.ITEM_ID = '" +
                                  item + "' AND ";
    const std::string returns = headers + " R WHERE R.FLAG_TYPE = '" + ret_type + "' AND R.ORG_INV_ID = '" + id + "'";
    const auto sum = [&](const std::string& from) {
      Decimal d;
      Text2Dec(money(value("SELECT COALESCE(SUM(L.QTY), 0) FROM " + from)), d);
      return d;
    };
    const Decimal sold = sum(lines + " L WHERE L.DOC_TYPE = '" + type + "' AND L.DOC_ID = '" + id +
                             "' AND L.ITEM_ID = '" + item + "'");
    const Decimal returned = sum(lines + " L WHERE L.ITEM_ID = '" + item + "' AND EXISTS (SELECT 1 FROM " + returns +
                                 " AND R.FLAG_TYPE = L.DOC_TYPE AND R.DOC_ID = L.DOC_ID)");
    const Decimal issued = sum(vou_lines + "H.TRANS_TYPE = 'SL_IS_SLO_O' AND H.TRNSF_TYPE = '" + type +
                               "' AND H.ORG_VOU = '" + id + "'");
    const Decimal received = sum(vou_lines + "H.TRANS_TYPE = 'SL_RC_SLI_I' AND EXISTS (SELECT 1 FROM " + returns +
                                 " AND H.TRNSF_TYPE = R.FLAG_TYPE AND H.ORG_VOU = R.DOC_ID)");
    Decimal kept, out, open;
    Dec_Sub(sold, returned, kept);
    Dec_Sub(issued, received, out);
    Dec_Sub(kept, out, open);
    return Dec2Text(open);
  }
  // A column of the stored exchange of the original invoice (a saved
  // exchange with a shipment clears its screen).
  std::string saved(const std::string& org, const char* column) {
    return Trim_Text(value(std::string("SELECT ") + column + " FROM " + physical("DS_CHANGE_INV_TBL") +
                           " WHERE ORG_INV_ID = '" + org + "'"));
  }
  int receipts() {
    return count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'SL_RC_SLI_I'");
  }
  // The exchange's stored new-items rows: "alt|gift|group|qty/st".
  std::string stored_gift_rows(const std::string& no) {
    std::string out;
    Db_Result r = select("SELECT ITEM_ID, PACKING_ID, REL_ID, QTY, ST_QTY FROM " +
                         physical("DS_CHANGE_INV_NEW_ITEMS_TBL") + " WHERE DS_CHANGE_INV = '" + no +
                         "' ORDER BY FLAG_TYPE, ITEM_ID");
    for (r.first(); !r.eof(); r.next())
      out += (out.empty() ? "" : " ") + r.value(0).text + "|" + r.value(1).text + "|" + r.value(2).text + "|" +
             money(r.value(3).text) + "/" + money(r.value(4).text);
    return out;
  }

  std::vector<std::unique_ptr<TT_DS_CHANGE_INV_GIFT>> gifts_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Gift_Exchange_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Only gift lines not issued, not fully returned, not delivered, whose
// item defines a group and which the store cannot cover are loaded, with
// their open quantity; loading again keeps the chosen alternative.
TEST_P(Gift_Exchange_Test, LoadBringsTheGiftsTheStoreCannotCover) {
  gift_company(31);
  const std::string org = "1290000031";
  source("CA", org,
         {{"GX", "2", "3", "0", "0", "0"},    // RET_QTY 1 below: loaded as 2
          {"GS1", "3", "2", "0", "0", "0"},   // 1 in store: loaded as 2
          {"GS2", "2", "2", "0", "0", "0"},   // 2 in store: the store can issue it
          {"GI", "2", "2", "2", "0", "0"},    // issued
          {"GR", "2", "2", "0", "0", "0"},    // fully returned below
          {"GD", "2", "2", "0", "0", "0"},    // partly delivered below
          {"GN", "2", "2", "0", "0", "0"},    // no group
          {"AL2", "0", "5", "0", "1", "1"}}); // a sold line
  const std::string lines = physical("SA_INVOICES_ITEMS_TBL");
  run_setup("UPDATE " + lines + " SET RET_QTY = 1 WHERE DOC_ID = '" + org + "' AND ITEM_ID = 'GX'");
  run_setup("UPDATE " + lines + " SET RET_QTY = 2 WHERE DOC_ID = '" + org + "' AND ITEM_ID = 'GR'");
  run_setup("UPDATE " + lines + " SET DLV_QTY = 1 WHERE DOC_ID = '" + org + "' AND ITEM_ID = 'GD'");

  std::vector<Gift_Line> loaded;
  ASSERT_EQ(Load_Gift_Lines(kSession, "CA", org, "S001", loaded), 0);
  std::vector<std::string> got;
  for (const Gift_Line& l : loaded)
    got.push_back(l.item_id + "|" + l.alt_id + "|" + std::to_string(l.gift_type) + "|" + Dec2Text(l.qty));
  EXPECT_EQ(got, (std::vector<std::string>{"GS1|GRP1|3|2", "GX|GRP1|2|2"}));

  TT_DS_CHANGE_INV_GIFT& form = gift();
  ASSERT_EQ(choose(form, "CA", org), kLogicTrue) << last_box();
  EXPECT_EQ(text(form, "STORE_ID"), "S001") << "the original's store";
  form.Load_gifts_BtnClick(nullptr);
  EXPECT_EQ(gift_rows(form), (std::vector<std::string>{"GS1|GRP1|3|2|0|", "GX|GRP1|2|2|0|"}));
  O_Grid& grid = *form.Gift_Grid();
  EXPECT_EQ(Trim_Text(grid.Get_astext("GIFT_ITEM_NAME", 1)), "Item GS1");
  // Loaded again after one more unit of GX came back: the chosen
  // alternative stays, the quantity follows.
  ASSERT_EQ(choose_alt(form, "GX", "AL3"), kLogicTrue) << last_box();
  run_setup("UPDATE " + lines + " SET RET_QTY = 2 WHERE DOC_ID = '" + org + "' AND ITEM_ID = 'GX'");
  form.Load_gifts_BtnClick(nullptr);
  EXPECT_EQ(gift_rows(form), (std::vector<std::string>{"GS1|GRP1|3|2|0|", "GX|GRP1|2|1|1|AL3"}));
  form.show();
  if (GetParam() == Engine::sqlite) {
    grab(form, "change_inv_gift_loaded_en");
    form.Set_Lang(ARABIC);
    grab(form, "change_inv_gift_loaded_ar");
  }
  // Cleared: the gift page empty and in front again.
  auto* pages = form.findChild<QTabWidget*>("PAGES");
  ASSERT_NE(pages, nullptr);
  pages->setCurrentIndex(0);
  clear(form);
  EXPECT_EQ(gift_rows(form), std::vector<std::string>{});
  EXPECT_EQ(pages->currentWidget(), form.Gift_Grid()->parentWidget());
}

// Only an alternative of the gift's own group is accepted, never the gift
// itself nor a group's defining item; the cell opens only on a marked row.
TEST_P(Gift_Exchange_Test, AlternativeOfTheSameGroupOnly) {
  gift_company(32);
  const std::string org = "1290000032";
  source("CA", org, {{"GX", "2", "3", "0", "0", "0"}});
  TT_DS_CHANGE_INV_GIFT& form = gift();
  ASSERT_EQ(choose(form, "CA", org), kLogicTrue) << last_box();
  form.Load_gifts_BtnClick(nullptr);
  ASSERT_EQ(row_of(form, "GX"), 1);
  O_Grid& grid = *form.Gift_Grid();

  T_Logic open = kLogicTrue;
  form.GIFT_ALT_ITEM_ID_PreValid(grid.get_column_by_id("GIFT_ALT_ITEM_ID"), 1, open);
  EXPECT_EQ(open, kLogicFalse) << "not marked";
  grid.Set_astext("EDIT_ALT_ITEM", 1, "1");
  open = kLogicTrue;
  form.GIFT_ALT_ITEM_ID_PreValid(grid.get_column_by_id("GIFT_ALT_ITEM_ID"), 1, open);
  EXPECT_EQ(open, kLogicTrue);

  const struct {
    const char* alt;
    bool accepted;
    const char* stock;
  } cases[] = {{"OT", false, ""}, {"GX", false, ""}, {"GS1", false, ""}, {"AL3", true, "3"}, {"ST", true, "5"}};
  for (const auto& c : cases) {
    messages_.boxes.clear();
    EXPECT_EQ(choose_alt(form, "GX", c.alt), c.accepted ? kLogicTrue : kLogicFalse) << c.alt;
    EXPECT_EQ(shown(kErr_No_Data), !c.accepted) << c.alt << ": " << last_box();
    if (c.accepted) { EXPECT_EQ(Num2Text(grid.Get_asnum("GIFT_ALT_ST_QTY", 1)), c.stock) << c.alt; }
  }
  EXPECT_EQ(Check_Gift_Alt_Item(kSession, "GX", "GRP2", "OT"), 0) << "OT is GRP2's";
}

// The documents of each alternative: issued whole or not at all, an item
// set only with every component; all at no value and held; the gift comes
// back on paper only, so no receipt voucher is written and the original
// gift line is closed: the invoice's stock issue fills nothing for it.
TEST_P(Gift_Exchange_Test, SaveWritesDocumentsOfNoValue) {
  gift_company(33);
  struct Case {
    const char* alt;
    const char* qty;
    const char* new_lines;  // the new invoice's "item:qty/st"
    const char* voucher;    // its issue voucher's "item:qty"
  };
  const std::vector<Case> cases = {
      {"AL2", "3", "AL2:3/0", ""},
      {"AL3", "3", "AL3:3/3", "AL3:3"},
      {"ST", "2", "C1:2/0 C2:2/0 C3:2/0 ST:2/2", "ST:2"},
      {"SW", "2", "C1:2/2 C2:2/2 C4:2/2 SW:2/2", "C1:2 C2:2 C4:2 SW:2"},
  };
  // The originals first: the documents are numbered after the highest.
  for (size_t n = 0; n < cases.size(); ++n)
    source("CA", "129000033" + std::to_string(n),
           {{"A", "0", "1", "1", "10", "30"}, {"GX", "2", cases[n].qty, "0", "0", "0"}});
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alt);
    const std::string org = "129000033" + std::to_string(n++);
    TT_DS_CHANGE_INV_GIFT& form = prepared("CA", org, {{"GX", c.alt}});
    ASSERT_EQ(save(form), 0) << last_box();
    const std::string no = text(form, "DS_CHANGE_INV"), ret_id = text(form, "INV_RET_INV_ID");
    const std::string new_id = text(form, "NEW_INV_ID"), issue = text(form, "NEW_ST_DOC_ID");
    ASSERT_FALSE(no.empty() || ret_id.empty() || new_id.empty());
    EXPECT_EQ(inv_lines_of("RC", ret_id), std::string("GX:") + c.qty + "/0");
    EXPECT_EQ(inv_lines_of("CA", new_id), c.new_lines);
    EXPECT_EQ(vou_lines_of("SL_IS_SLO_O", "CA", new_id), c.voucher);
    EXPECT_EQ(issue.empty(), std::string(c.voucher).empty()) << issue;
    EXPECT_EQ(text(form, "RET_ST_DOC_ID"), "");
    EXPECT_EQ(receipts(), 0) << "never a receipt voucher";
    EXPECT_EQ(stored_gift_rows(no), std::string(c.alt) + "|GX|GRP1|" + c.qty + "/" +
                                        (std::string(c.voucher).empty() ? "0" : c.qty) + " GX|||" + c.qty + "/0");
    EXPECT_EQ(value("SELECT SENT FROM " + physical("DS_CHANGE_INV_TBL") + " WHERE DS_CHANGE_INV = '" + no + "'"), "G");
    for (const auto& [type, id] : {std::pair{"RC", ret_id}, std::pair{"CA", new_id}}) {
      for (const char* column : {"NET_VAL", "TOTAL_VAL", "TOTAL_BP", "TOTAL_BV"})
        EXPECT_EQ(money(inv_col(type, id, column)), "0") << type << " " << column;
      EXPECT_EQ(inv_col(type, id, "HOLD_PAY"), "1") << type;
    }
    EXPECT_EQ(inv_col("CA", org, "HOLD_PAY"), "1");
    EXPECT_NE(inv_col("RC", ret_id, "VOID_PAY"), "1") << "same (no) shipment";
    EXPECT_EQ(inv_col("RC", ret_id, "ORG_INV_ID"), org);
    // The original gift line is closed for the stock issue.
    EXPECT_EQ(open_qty("CA", org, "GX"), "0");
    EXPECT_EQ(Dec2Text(Invoice_Line_Open_Qty(kSession, "CA", org, "GX", 2)), "0");
    std::vector<Inv_Issue_Line> open;
    ASSERT_EQ(Read_Invoice_Open_Lines(kSession, "CA", org, "S001", "", open), 0);
    for (const Issue_Row& r : Fill_From_Invoice(open, "")) EXPECT_NE(r.item_id, "GX");
  }
}

// VOID_PAY on the return only when the exchange's shipment is not the
// original's; deleting a credit exchange removes its documents and
// recomputes the shipment's totals in the same transaction.
TEST_P(Gift_Exchange_Test, VoidPayAcrossShipmentsAndDelete) {
  gift_company(34);
  const std::string ship = "120000000342";
  shipment(ship, "1");
  const std::string cash = "1290000341", stayed = "129000000342";
  source("CA", cash, {{"GX", "2", "2", "0", "0", "0"}});
  source("CR", stayed, {{"GX", "2", "2", "0", "0", "0"}}, ship);
  run_setup("UPDATE " + physical("AR_INV_TBL") + " SET INV_NET_AFTER_TAX = 40 WHERE DOC_ID = '" + stayed + "'");

  // A cash original without shipment exchanged on one (as its opener sets).
  TT_DS_CHANGE_INV_GIFT& across = prepared("CA", cash, {{"GX", "AL3"}});
  ctl(across, "DS_SHIPMENT")->SetAsText("CS-34");
  ASSERT_EQ(save(across), 0) << last_box();
  EXPECT_EQ(inv_col("RC", saved(cash, "RET_INV_ID"), "VOID_PAY"), "1");
  TT_DS_CHANGE_INV_GIFT& within = prepared("CR", stayed, {{"GX", "AL2"}}, ship);
  ASSERT_EQ(save(within), 0) << last_box();
  const std::string ret_id = saved(stayed, "RET_INV_ID"), new_id = saved(stayed, "NEW_INV_ID");
  ASSERT_FALSE(ret_id.empty() || new_id.empty());
  EXPECT_NE(inv_col("RD", ret_id, "VOID_PAY"), "1");
  const std::string no = saved(stayed, "DS_CHANGE_INV");

  // The stored exchange read back: one gift row per new-items row.
  TT_DS_CHANGE_INV_GIFT& stored = gift();
  ASSERT_EQ(put(stored, "DS_CHANGE_INV", no), kLogicTrue) << last_box();
  ASSERT_EQ(stored.RecExist(), kLogicTrue);
  EXPECT_EQ(gift_rows(stored), (std::vector<std::string>{"GX|GRP1|2|2|1|AL2"}));
  // A total left wrong by anyone is put right by the delete.
  run_setup("UPDATE " + physical("DS_SHIPMENT_TBL") + " SET INVOICES_TOTAL = 999 WHERE DS_SHIPMENT = '" + ship + "'");
  messages_.answer(kLogicTrue);
  ASSERT_EQ(stored.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(inv_col("RD", ret_id, "DOC_ID"), "<none>");
  EXPECT_EQ(inv_col("CR", new_id, "DOC_ID"), "<none>");
  EXPECT_EQ(saved(stayed, "DS_CHANGE_INV"), "<none>");
  EXPECT_EQ(ship_totals(ship), "40/0");
  EXPECT_EQ(open_qty("CR", stayed, "GX"), "2") << "the gift is open again";
  EXPECT_EQ(inv_col("CR", stayed, "HOLD_PAY"), "1") << "the original stays held";
}

// Refused saves write nothing; the good save after them writes one set of
// documents and rows, and rows not marked are dropped.
TEST_P(Gift_Exchange_Test, RefusedSaveThenGoodSaveWritesOneSet) {
  gift_company(35);
  const std::string org = "1290000035";
  source("CA", org, {{"GX", "2", "3", "0", "0", "0"}, {"GS1", "2", "2", "0", "0", "0"}});
  TT_DS_CHANGE_INV_GIFT& form = gift();
  ASSERT_EQ(choose(form, "CA", org), kLogicTrue) << last_box();
  form.Load_gifts_BtnClick(nullptr);
  ASSERT_EQ(gift_rows(form).size(), 2u);
  const auto nothing_written = [&] {
    EXPECT_EQ(documents(org), std::vector<std::string>{});
    EXPECT_EQ(rows_of("DS_CHANGE_INV_TBL"), 0);
    EXPECT_EQ(rows_of("DS_CHANGE_INV_NEW_ITEMS_TBL"), 0);
    EXPECT_EQ(inv_col("CA", org, "HOLD_PAY"), "0");
  };

  // Nothing marked: the rows go and nothing is left to exchange.
  EXPECT_NE(save(form), 0);
  EXPECT_TRUE(shown(kErr_Grid_Empty)) << last_box();
  EXPECT_EQ(gift_rows(form), std::vector<std::string>{});
  nothing_written();
  form.Load_gifts_BtnClick(nullptr);
  ASSERT_EQ(gift_rows(form).size(), 2u);

  // A marked row without its alternative.
  ASSERT_EQ(choose_alt(form, "GX", "AL3"), kLogicTrue) << last_box();
  form.Gift_Grid()->Set_astext("EDIT_ALT_ITEM", row_of(form, "GS1"), "1");
  EXPECT_NE(save(form), 0);
  bool told = false;
  for (const auto& box : messages_.boxes) told = told || box.text.find("GS1 has no alternative") != std::string::npos;
  EXPECT_TRUE(told) << last_box();
  nothing_written();

  // The new invoice's write fails after the return invoice was written.
  form.Gift_Grid()->Set_astext("EDIT_ALT_ITEM", row_of(form, "GS1"), "0");
  Set_Change_Docs_Write_Seam([](int write) { return write == 3 ? kErr_Database : 0; });
  EXPECT_NE(save(form), 0);
  nothing_written();
  EXPECT_EQ(text(form, "INV_RET_INV_ID"), "");

  Set_Change_Docs_Write_Seam(nullptr);
  ASSERT_EQ(save(form), 0) << last_box();
  EXPECT_EQ(gift_rows(form), (std::vector<std::string>{"GX|GRP1|2|3|1|AL3"})) << "the unmarked row dropped";
  const std::vector<std::string> written = documents(org);
  EXPECT_EQ(written.size(), 3u) << "return, new invoice, issue voucher";
  EXPECT_EQ(stored_gift_rows(text(form, "DS_CHANGE_INV")), "AL3|GX|GRP1|3/3 GX|||3/0");
  EXPECT_EQ(rows_of("DS_CHANGE_INV_ST_NEW_ITEMS_TBL"), 1);
}

// Two screens loaded the same gift line: the second save finds it
// returned already (-1176) and writes nothing.
TEST_P(Gift_Exchange_Test, GiftExchangedElsewhereMeanwhileRefused) {
  gift_company(37);
  const std::string org = "1290000037";
  source("CA", org, {{"GX", "2", "2", "0", "0", "0"}});
  TT_DS_CHANGE_INV_GIFT& first = prepared("CA", org, {{"GX", "AL3"}});
  TT_DS_CHANGE_INV_GIFT& second = prepared("CA", org, {{"GX", "AL2"}});
  ASSERT_EQ(save(first), 0) << last_box();
  const std::vector<std::string> written = documents(org);
  EXPECT_NE(save(second), 0);
  EXPECT_TRUE(shown(kErr_Rec_Changed)) << last_box();
  EXPECT_EQ(documents(org), written);
  EXPECT_EQ(rows_of("DS_CHANGE_INV_TBL"), 1);
  EXPECT_EQ(open_qty("CA", org, "GX"), "0");
}

// The document number: only gift exchanges, of the screen's service
// centre; the search lists the distributor's gift exchanges only.
TEST_P(Gift_Exchange_Test, NumberAndSearchKeptToGiftExchanges) {
  gift_company(36);
  run_setup("INSERT INTO " + physical("DS_CHANGE_INV_TBL") +
            " (S_SERIAL, DS_CHANGE_INV, DOC_DATE, ORG_INV_TYPE, DISTR_ID, SL_LOC_ID, SENT) VALUES "
            "('X1', '120000000361', '2024-05-10', 'CA', '120001', '1', '0'), "
            "('X2', '120000000362', '2024-05-10', 'CA', '120001', '1', 'G'), "
            "('X3', '120000000363', '2024-05-10', 'CA', '120001', '2', 'G'), "
            "('X4', '120000000364', '2024-05-10', 'CA', '120002', '1', 'G')");
  const struct {
    const char* no;
    T_Logic ok;
    int message;
  } cases[] = {{"120000000361", kLogicFalse, 0},
               {"120000000362", kLogicTrue, 0},
               {"120000000363", kLogicFalse, kDS_Wrong_Service_Center}};
  for (const auto& c : cases) {
    TT_DS_CHANGE_INV_GIFT& form = gift();
    messages_.boxes.clear();
    EXPECT_EQ(put(form, "DS_CHANGE_INV", c.no), c.ok) << c.no << ": " << last_box();
    if (c.message != 0) { EXPECT_TRUE(shown(c.message)) << last_box(); }
    if (c.ok == kLogicTrue) { EXPECT_EQ(form.RecExist(), kLogicTrue); }
  }

  TT_DS_CHANGE_INV_GIFT& form = gift();
  ctl(form, "DISTR_ID")->SetAsText("120001");
  O_Flds binds;
  O_Control* key = ctl(form, "DS_CHANGE_INV");
  form.DS_CHANGE_INVSearch_Query_Filter_Event(key, binds);
  std::string where = key->SQL_Where();
  for (size_t at = where.find("##"); at != std::string::npos; at = where.find("##")) where.replace(at, 2, ":");
  Sql_Statement statement("SELECT A.DS_CHANGE_INV FROM " + physical("DS_CHANGE_INV_TBL") + " A WHERE " + where +
                          " ORDER BY A.DS_CHANGE_INV");
  for (int i = 0; i < binds.count(); ++i) statement.bind_text(binds.Get(i)->Name(), binds.AsText(binds.Get(i)->Name()));
  Db_Result listed;
  ASSERT_TRUE(setup_->select(statement, listed)) << where;
  std::vector<std::string> numbers;
  for (listed.first(); !listed.eof(); listed.next()) numbers.push_back(Trim_Text(listed.value(0).text));
  EXPECT_EQ(numbers, (std::vector<std::string>{"120000000362", "120000000363"}));
}

}  // namespace
}  // namespace change_inv_test
}  // namespace vdo
