// The item exchange screen's test fixture: a company on either engine with
// the exchange's tables, the shipping-fees, gift and bag items, original
// invoices and shipments as the sales screens leave them, the screen opened
// as the program opens it with its four embedded invoice screens, and the
// embedded screens' OK and Cancel driven through their modal show.
#pragma once

#include "distribution/screens/exchange/change_inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "distribution/documents/change_inv.h"
#include "distribution/screens/invoices/cash_inv_form.h"
#include "distribution/screens/invoices/credit_inv_form.h"
#include "distribution/screens/invoices/ret_inv_form.h"
#include "forms/screens/screen_class.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace change_inv_test {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

// One line of an original invoice: item, kind, sold and issued quantities,
// net price, unit BP.
struct Src_Line {
  const char* item;
  // Pasted in quotes as GIFT_TYPE but without quotes as the stock row's RATIO, so it must be
  // numeric text such as "0" or "7" once the line has an issued quantity.
  const char* kind;
  const char* qty;
  // Becomes both ST_QTY and DLV_QTY. The exact text "0" means nothing left stock and no voucher
  // line is written; "0.0" would still write one, since the test is on text.
  const char* issued;
  // Stored undiscounted as PRICE and NET_VALUE; NET_TOTAL is left to the database as a product, so
  // "10" with quantity "2" is pasted as 10 * 2 and stored as 20.
  const char* price;
  const char* bp;
};

// Defaults for the exchange and its embedded screens. A test overrides one by passing the same
// name in `extra`, which is applied afterwards. DS_BAG_BP at 10 gives 4 bags for 35 BP, as a part
// of a bag counts as a whole one.
const std::vector<std::pair<const char*, const char*>> kParams = {
    {"DEF_SL_LOC", "1"},          {"DEF_ST", "S001"},          {"DS_INV_TAX_PERCENT", "14"},
    {"DS_SHOW_ORDER_IN_INVOICE", "0"}, {"DS_USE_ITEM_CLASSIFY", "0"}, {"DS_MAX_RET_DAYS", "30"},
    {"DS_MAX_CR_RET_DAYS", "30"}, {"REQ_ORG_VOU", "0"},       {"DS_NO_INV_IF_RSRV", "0"},
    {"DS_MAX_DAYS_FOR_CHANGE", "0"}, {"DS_SHIPMENT_FEES_ITEM", "FEE"}, {"DS_BAG_ITEM", "BAG"},
    {"DS_BAG_BP", "10"},          {"DS_NO_BAG_WITH_SHIPMENT", "0"}};

// Tests build on each other in a fixed order: company() makes the tables' base data, source() and
// shipment() add documents, exchange() opens a screen and choose() picks the invoice. confirm() or
// cancel() comes before the click on Return or New, because that click blocks in the modal show.
// The remaining helpers turn grids and tables into short texts, so that a failed comparison prints
// whole rows.
class Change_Inv_Test : public Inv_Form_Test {
 protected:
  void SetUp() override {
    Register_Change_Inv_Schema();
    Inv_Form_Test::SetUp();
  }
  // The screens go before the base fixture does: a destroyed exchange deletes its own row in the
  // lock table, so it still needs the session and database.
  void TearDown() override {
    exchanges_.clear();
    Inv_Form_Test::TearDown();
  }
  // The company with three more items: the shipping-fees item, a gift item
  // and the bag.
  void company(int n) {
    make_company(comp(n));
    item("FEE", "1", "5", "0", "0", "0", "0");
    item("G", "0", "3", "2", "2", "0", "0.5");
    item("BAG", "0", "0", "0", "0", "0", "0.1");
    // Receipts with sign 1 put 20 G and 50 BAG in store S001, against which the issues in source()
    // count with -1. The fees item gets no stock here.
    run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
              "('R3', 'ST_RC_STI_I', 'R1', '0003', 'G', 'S001', 20, 1), "
              "('R4', 'ST_RC_STI_I', 'R1', '0004', 'BAG', 'S001', 50, 1)");
    // There is no WHERE, so the base fixture's items get their short names too.
    run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET ASHORT = ANAME, LSHORT = LNAME");
  }
  // The original invoice as the sales screens leave it.
  void source(const std::string& type, const std::string& id, const std::vector<Src_Line>& lines,
              const std::string& shipment = "") {
    // Serials and the voucher number are built from the id without the type, so ids must differ
    // even between a cash and a credit invoice. The distributor is fixed at 120001, which is why
    // choose() enters that one.
    run_setup("INSERT INTO " + physical("AR_INV_TBL") +
              " (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, SL_LOC_ID, STORE_ID, MODULE_ID, VOU_SIGN, "
              "HOLD_PAY, VOID, RET_VAL, TOTAL_BP, DISC_RATIO, DISC_VAL, DS_SHIPMENT) VALUES ('H" + id + "', '" + type +
              "', '" + id + "', '2024-05-10', '120001', '1', 'S001', 'SA', 1, '0', '0', 0, 100, 0, 0, '" + shipment +
              "')");
    // The voucher header is written even when no line was issued. TRNSF_TYPE and ORG_VOU tie it to
    // the invoice, and documents() relies on the "V" + id number to leave it out.
    run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
              " (S_SERIAL, TRANS_TYPE, VOU_ID, TRNSF_TYPE, ORG_VOU, STORE_ID) VALUES ('V" + id +
              "', 'SL_IS_SLO_O', 'V" + id + "', '" + type + "', '" + id + "', 'S001')");
    int n = 0;
    for (const Src_Line& l : lines) {
      const std::string c = std::to_string(++n);
      // The first line alone carries a 5 % discount in DISC_RAT, while its stored NET_VALUE stays
      // at the full price. A line of price 10 thus comes back from the return screen as 9.5 net,
      // and two of them as 19.
      run_setup("INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
                " (S_SERIAL, DOC_TYPE, DOC_ID, COUNTER, ITEM_ID, GIFT_TYPE, QTY, ST_QTY, PRICE, NET_VALUE, NET_TOTAL, "
                "PACK_UNITS, ITEM_BP, ITEM_BV, COST, DISC_RAT, DISC_VAL, DLV_QTY) VALUES ('L" + id + "-" + c + "', '" +
                type + "', '" + id + "', '" + c + "', '" + l.item + "', '" + l.kind + "', " + l.qty + ", " + l.issued +
                ", " + l.price + ", " + l.price + ", " + l.price + " * " + l.qty + ", 1, " + l.bp + ", " + l.bp +
                ", 2, " + (n == 1 ? "5" : "0") + ", 0, " + l.issued + ")");
      if (std::string(l.issued) != "0")
        run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
                  " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN, RATIO) VALUES ('I" + id +
                  "-" + c + "', 'SL_IS_SLO_O', 'V" + id + "', '" + c + "', '" + l.item + "', 'S001', " + l.issued +
                  ", -1, " + l.kind + ")");
    }
  }
  // `expense_inv` is the invoice that bills the shipping amount; the exchange refuses that one as
  // its original. The status is kept as text, and the delete of a stored exchange depends on it.
  void shipment(const std::string& id, const std::string& status, const std::string& expense_inv = "") {
    run_setup("INSERT INTO " + physical("DS_SHIPMENT_TBL") +
              " (S_SERIAL, DS_SHIPMENT, DOC_DATE, DISTR_ID, SL_LOC_ID, STORE_ID, SHIPMENT_STATUS, VOID, HELD, "
              "SHIP_AMOUNT_INV_ID) VALUES ('S" + id + "', '" + id + "', '2024-05-10', '120001', '1', 'S001', '" +
              status + "', '0', '0', '" + expense_inv + "')");
  }

  static void set_params(TC_SA_Params& params, const std::vector<std::pair<const char*, const char*>>& extra) {
    for (const auto& [name, value] : kParams) params.Set_Param_Text(name, value);
    // Must follow the defaults, since the last value set for a name is the one that counts.
    for (const auto& [name, value] : extra) params.Set_Param_Text(name, value);
  }
  // The exchange as the program opens it, its embedded screens made with
  // the same parameters.
  TT_DS_CHANGE_INV& exchange(T_Language language = LATIN,
                             const std::vector<std::pair<const char*, const char*>>& extra = {}) {
    // Created through the screen registry under its class name, so the registration is tested
    // along with the screen.
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_CHANGE_INV", nullptr, kSession);
    auto* form = dynamic_cast<TT_DS_CHANGE_INV*>(made.get());
    EXPECT_NE(form, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
    // The function returns a reference and has nothing to return without a form, so it throws.
    // `made` still owns whatever was created and frees it.
    if (form == nullptr) throw std::runtime_error("no exchange screen");
    // Ownership moves from `made` to exchanges_; without the release the form would be deleted
    // twice.
    made.release();
    exchanges_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
    // The exchange's own parameters are in place before Start_Form runs.
    set_params(*form->Params(), extra);
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    form->Start_Form(form);
    form->Set_Lang(language);
    // Each embedded screen has a parameter object of its own, so what was set on the exchange is
    // repeated here; an override such as DS_BAG_BP would otherwise not be set on them.
    for (TD_E_ABS_INV* inv : std::initializer_list<TD_E_ABS_INV*>{
             form->Get_Ret_Cash_Inv(), form->Get_Ret_Credit_Inv(), form->Get_New_Cash_Inv(), form->Get_New_Credit_Inv()}) {
      EXPECT_NE(inv, nullptr);
      if (inv != nullptr) set_params(*inv->Get_Ds_Params(), extra);
    }
    // Drops any error number left from opening, so that a later one belongs to the test's own
    // steps.
    session_.error_no = 0;
    return *form;
  }
  static O_Control* ctl(TT_DS_CHANGE_INV& form, const char* name) {
    auto* c = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Setting the text alone runs no check; the validation's answer is what the caller compares, and
  // a refusal comes back as something other than kLogicTrue.
  static T_Logic put(TT_DS_CHANGE_INV& form, const char* name, const std::string& value) {
    O_Control* c = ctl(form, name);
    c->SetAsText(value);
    return c->DoValidate();
  }
  // The exchange of the distributor's invoice of the type, chosen.
  T_Logic choose(TT_DS_CHANGE_INV& form, const std::string& type, const std::string& id,
                 const std::string& shipment_id = "") {
    // The order matters: the invoice is looked up for this distributor, and a credit type is
    // refused while the shipment is empty, so both come before the type and the number.
    EXPECT_EQ(put(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    if (!shipment_id.empty()) {
      O_Control* c = ctl(form, "DS_SHIPMENT");
      c->SetAsText(shipment_id);
      T_Logic ok = kLogicTrue;
      form.DS_SHIPMENTValidate(c, ok);
      EXPECT_EQ(ok, kLogicTrue) << last_box();
    }
    O_Control* t = ctl(form, "ORG_INV_TYPE");
    t->SetAsText(type);
    // Setting the text does not stand in for the user's change, so the handler is called by hand.
    // It points ORG_INV_ID at the dictionary of the type, AR_CREDIT_INV for "CR", before the
    // number is validated. The result returned is that of the number alone.
    form.ORG_INV_TYPEChangeValue(t);
    return put(form, "ORG_INV_ID", id);
  }
  // The embedded screen's OK (with `edit` run on it first) or Cancel.
  void confirm(std::function<void(TD_E_ABS_INV&)> edit = nullptr) {
    // Queued here and run later, when the button shows the dialog, hence `edit` is captured by
    // value. Locals that `edit` itself holds by reference must live until that click.
    modal_.then([this, edit](QDialog& dialog) {
      auto* inv = dialog.findChild<TD_E_ABS_INV*>();
      ASSERT_NE(inv, nullptr);
      if (edit) edit(*inv);
      inv->Change_OK_BtnClick();
      // An accepted OK closes the dialog. If it is still visible the screen refused, and the last
      // message box tells why.
      EXPECT_FALSE(dialog.isVisible()) << last_box();
    });
  }
  void cancel(std::function<void(TD_E_ABS_INV&)> edit = nullptr) {
    // The edits are really made on the embedded screen before Cancel, so a test can check that
    // they are undone afterwards.
    modal_.then([edit](QDialog& dialog) {
      auto* inv = dialog.findChild<TD_E_ABS_INV*>();
      ASSERT_NE(inv, nullptr);
      if (edit) edit(*inv);
      inv->Change_Cancel_BtnClick();
    });
  }
  // The item grid's rows: "item|kind|qty|st|rest|net|total|bp|bv".
  static std::vector<std::string> item_rows(O_Grid& grid) {
    // Grid rows count from 1 and blank ones are skipped, so an index in the result need not match
    // the grid row. For 2 sold, 1 issued at 9.5 net the row reads "A|0|2|1|1|9.5|19|30|30", the
    // fifth part being the 1 not yet issued.
    std::vector<std::string> out;
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      std::string line = Trim_Text(grid.Get_astext("ITEM_ID", row));
      for (const char* column : {"GIFT_TYPE", "QTY", "ST_QTY", "REST_QTY", "NET_VALUE", "NET_TOTAL", "ITEM_BP", "ITEM_BV"})
        line += "|" + Num2Text(grid.Get_asnum(column, row));
      out.push_back(line);
    }
    return out;
  }
  // The stock grid's rows: "item|qty".
  static std::vector<std::string> stock_rows(O_Grid& grid) {
    std::vector<std::string> out;
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (grid.Empty_Row(row) != kLogicTrue)
        out.push_back(Trim_Text(grid.Get_astext("ITEM_ID", row)) + "|" + Num2Text(grid.Get_asnum("QTY", row)));
    return out;
  }
  // The embedded screen's lines: "item|kind|qty" (and "|mark" on a return).
  static std::vector<std::string> inv_lines(TD_E_ABS_INV& form, bool marks = false) {
    // The mark is RETURN_ROW, "1" for a line given back and "0" for one kept: "B|0|3|0" is three
    // of B that stay with the customer.
    std::vector<std::string> out;
    O_Grid& grid = *form.Voucher_Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      out.push_back(Trim_Text(grid.Get_astext("ITEM_ID", row)) + "|" + Trim_Text(grid.Get_astext("GIFT_TYPE", row)) +
                    "|" + Num2Text(grid.Get_asnum("QTY", row)) +
                    (marks ? "|" + Trim_Text(grid.Get_astext("RETURN_ROW", row)) : ""));
    }
    return out;
  }
  static T_Logic new_line(TD_E_ABS_INV& form, const std::string& item, const std::string& qty) {
    O_Grid& grid = *form.Voucher_Grid();
    int row = grid.Get_New_Row();
    // Row 0 means the grid has no free row, so one is added.
    if (row == 0) row = grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID", row, item);
    // The item is validated before the quantity is typed, as a user would do it. A refused item
    // returns at once and leaves its text in the row.
    if (const T_Logic ok = grid.Valid_Cell("ITEM_ID", row); ok != kLogicTrue) return ok;
    grid.Set_astext("ST_QTY", row, qty);
    const T_Logic ok = grid.Valid_Cell("ST_QTY", row);
    // Lowers the screen's change flag after the edit, whether or not the quantity was accepted.
    form.F_Change_Flag = kLogicFalse;
    return ok;
  }
  // The screen cleared as its Clear button does.
  static void clear(TT_DS_CHANGE_INV& form) {
    // The changed-data confirmation is switched off first, so the clear can run without a user to
    // answer. Afterwards the invoice's lock is gone, the grids are empty and F_Ret_Inv and
    // F_New_Inv are null.
    form.SetConfirm_Flag_Data_Changed(kLogicFalse);
    form.Do_Clear_Form(nullptr);
  }
  std::string value(const std::string& sql) { return value_of(sql); }
  // Runs database text through Decimal so that comparisons do not hang on how an engine prints
  // numbers. Text that does not parse comes back unchanged and shows up in the failure.
  static std::string money(const std::string& text) {
    Decimal d;
    return Text2Dec(Trim_Text(text), d) == 0 ? Dec2Text(d) : text;
  }
  // The documents of the exchange other than the original: "type:id" of
  // every invoice and "trans:vou" of every sales voucher, sorted.
  std::vector<std::string> documents(const std::string& original) {
    // Invoices come first, then vouchers, each group ordered by its own query. The original is
    // left out by number, whatever its type.
    std::vector<std::string> out;
    Db_Result r = select("SELECT FLAG_TYPE, DOC_ID FROM " + physical("AR_INV_TBL") + " WHERE DOC_ID <> '" + original +
                         "' ORDER BY FLAG_TYPE, DOC_ID");
    for (r.first(); !r.eof(); r.next()) out.push_back(r.value(0).text + ":" + r.value(1).text);
    Db_Result v = select("SELECT TRANS_TYPE, VOU_ID FROM " + physical("ST_TRANS_HEADERS_TBL") +
                         " WHERE TRANS_TYPE LIKE 'SL_%' AND VOU_ID <> 'V" + original + "' ORDER BY TRANS_TYPE");
    for (v.first(); !v.eof(); v.next()) out.push_back(v.value(0).text + ":" + v.value(1).text);
    return out;
  }
  // "item:qty/st" of the invoice's lines in item order.
  std::string inv_lines_of(const std::string& type, const std::string& id) {
    std::string out;
    Db_Result r = select("SELECT ITEM_ID, QTY, ST_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_TYPE = '" +
                         type + "' AND DOC_ID = '" + id + "' ORDER BY ITEM_ID");
    for (r.first(); !r.eof(); r.next())
      out += (out.empty() ? "" : " ") + r.value(0).text + ":" + money(r.value(1).text) + "/" + money(r.value(2).text);
    return out;
  }
  // "item:qty" of the sales voucher serving the invoice, in item order.
  std::string vou_lines_of(const std::string& trans, const std::string& inv_type, const std::string& inv_id) {
    // Finds the voucher through the invoice it serves, so a test need not know the voucher's
    // number. Lines of several such vouchers would run together in one text.
    std::string out;
    Db_Result r = select("SELECT D.ITEM_ID, D.QTY FROM " + physical("ST_TRANS_DETAILS_TBL") + " D, " +
                         physical("ST_TRANS_HEADERS_TBL") +
                         " H WHERE H.TRANS_TYPE = D.TRANS_TYPE AND H.VOU_ID = D.VOU_ID AND H.TRANS_TYPE = '" + trans +
                         "' AND H.TRNSF_TYPE = '" + inv_type + "' AND H.ORG_VOU = '" + inv_id + "' ORDER BY D.ITEM_ID");
    for (r.first(); !r.eof(); r.next())
      out += (out.empty() ? "" : " ") + r.value(0).text + ":" + money(r.value(1).text);
    return out;
  }
  // The exchange's stored rows of a side: "item:qty/st" in item order.
  std::string stored_rows(const std::string& flag_type) {
    // Not limited to one exchange number, so the test should have stored a single exchange. "RD"
    // is the side shown in the returned grid.
    std::string out;
    Db_Result r = select("SELECT ITEM_ID, QTY, ST_QTY FROM " + physical("DS_CHANGE_INV_NEW_ITEMS_TBL") +
                         " WHERE FLAG_TYPE = '" + flag_type + "' ORDER BY ITEM_ID");
    for (r.first(); !r.eof(); r.next())
      out += (out.empty() ? "" : " ") + r.value(0).text + ":" + money(r.value(1).text) + "/" + money(r.value(2).text);
    return out;
  }
  // The shipment's INVOICES_TOTAL and RETURN_TOTAL, each against the
  // test's sum of its live documents' INV_NET_AFTER_TAX by sign.
  std::string ship_totals(const std::string& shipment) {
    // Gives "invoices/returns" when the stored totals agree with the documents, else both pairs as
    // "stored(!=summed)", so one string comparison checks the value and the bookkeeping.
    const std::string stored = money(value("SELECT INVOICES_TOTAL FROM " + physical("DS_SHIPMENT_TBL") +
                                           " WHERE DS_SHIPMENT = '" + shipment + "'")) +
                               "/" +
                               money(value("SELECT RETURN_TOTAL FROM " + physical("DS_SHIPMENT_TBL") +
                                           " WHERE DS_SHIPMENT = '" + shipment + "'"));
    // `sign` is the end of the SQL condition on VOU_SIGN. A null or "0" VOID counts as live, and
    // COALESCE turns a sum over no documents into 0. source() does not fill INV_NET_AFTER_TAX.
    const auto sum = [&](const char* sign) {
      return money(value("SELECT COALESCE(SUM(INV_NET_AFTER_TAX), 0) FROM " + physical("AR_INV_TBL") +
                         " WHERE DS_SHIPMENT = '" + shipment + "' AND (VOID IS NULL OR VOID < '1') AND VOU_SIGN " +
                         sign));
    };
    const std::string mine = sum(">= 1") + "/" + sum("< 1");
    return stored == mine ? stored : stored + "(!=" + mine + ")";
  }
  std::string inv_col(const std::string& type, const std::string& id, const char* column) {
    return Trim_Text(value(std::string("SELECT ") + column + " FROM " + physical("AR_INV_TBL") + " WHERE FLAG_TYPE = '" +
                           type + "' AND DOC_ID = '" + id + "'"));
  }
  // Reads without a WHERE, so it expects exactly one stored exchange.
  std::string header(const char* column) {
    return Trim_Text(value(std::string("SELECT ") + column + " FROM " + physical("DS_CHANGE_INV_TBL")));
  }
  // Counts locks of any station and any dictionary on this number, so 1 can also mean that another
  // station holds it.
  int locks_of(const std::string& code) {
    return count_of("SELECT COUNT(*) FROM " + physical("S_CONCURENCY_TBL") + " WHERE DICT_VALUE = '" + code + "'");
  }

  Modal_Driver modal_;
  // Held by pointer, so references from exchange() stay valid as more screens are opened. A test
  // may reset an entry to close that screen early.
  std::vector<std::unique_ptr<TT_DS_CHANGE_INV>> exchanges_;
};

}  // namespace change_inv_test
}  // namespace vdo
