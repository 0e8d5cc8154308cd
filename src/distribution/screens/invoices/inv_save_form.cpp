// The invoice screen's save, delete and commit. One save is one session
// transaction: the before-save checks, the invoice header and its lines,
// then the after-save writes (the stock voucher, the store balance checked
// again after its lines, the tax rows, the sales order, the delivered
// quantities, the distributor's extra status); any refusal rolls all of it
// back and the screen keeps its contents. After the commit: the credit
// invoice joins its shipment screen (saved in its own transaction), the
// invoice prints, and a new cash invoice is written to the invoice log.
#include <algorithm>
#include <functional>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "controls/dialogs/error_dlg.h"
#include "core/codec.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/fee_queries.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/item_queries.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/inv_tax.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/invoices/line_checks.h"
#include "distribution/network/distr_extra.h"
#include "distribution/screens/invoices/inv_form.h"
#include "distribution/screens/linked_screens.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/files.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {

// Hooks the invoice form's save, delete and commit events to the checks and writes an invoice
// needs. The before-save handler tidies the grid, stops at the first failed check, then
// recalculates the totals so that the header is stored with final figures. The after-save handler
// runs a chain that keeps the first error code and passes it to the session. F_No_error_Flag,
// f_saving_new and f_new_distr_inv_is_updated carry the outcome from one event to the next, so the
// after-commit handler relies on the two before it having run.
constexpr int kDS_Fees_Distr_On_Hold = 20061;
constexpr int kDS_Prize_Qty_Mismatch = 20023;
constexpr int kGrid_Row_Null_Item = 1021;

// The function-local static is built on first use and shared by every invoice form in the process;
// it stays empty until a callback is set.
std::function<void()>& save_seam() {
  static std::function<void()> seam;
  return seam;
}

}  // namespace

// Installs a callback that the after-save handler runs once its steps have all succeeded, before
// the commit. An empty function turns it off again.
void TD_E_ABS_INV::Set_Save_Seam(std::function<void()> seam) { save_seam() = std::move(seam); }

// Any answer other than kLogicTrue counts as new, so an undecided record state gets the checks of
// a new invoice.
bool TD_E_ABS_INV::Is_New_Inv() { return RecExist() != kLogicTrue; }

bool TD_E_ABS_INV::Grid_Has_Item(const std::string& item_id) {
  // Both sides are compared trimmed and in upper case. An empty code returns false below,
  // otherwise it would match the first blank row.
  const std::string item = Upper_Text(Trim_Text(item_id));
  if (f_grid == nullptr || item.empty()) return false;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (Upper_Text(Cell_Text("ITEM_ID", row)) == item) return true;
  return false;
}

bool TD_E_ABS_INV::Distr_Is_On_Hold() {
  O_Flds bind, row;
  bind.Add_Text_Fld("DISTR_ID", ctrl_text("DISTR_ID"));
  // A distributor that cannot be read counts as not on hold, so a failed lookup does not block the
  // invoice here.
  if (Get_Sql_First_Rec(Getsession_id(), {"Select HOLD_CRE From &DS_DISTR_TBL", "Where DISTR_ID = :DISTR_ID"}, &bind,
                        &row) != 0)
    return false;
  return Trim_Text(row.Name_AsText("HOLD_CRE")) == "1";
}

// ---------------------------------------------------------------------------
// Before save

int TD_E_ABS_INV::Check_Fees_Hold_Credit() {
  const std::string fees = param("DS_NEW_DISTR_FEES_ITEM");
  // The hold matters only when the fees item is on the invoice; with no fees item configured the
  // check is off.
  if (fees.empty() || !Grid_Has_Item(fees)) return 0;
  return Distr_Is_On_Hold() ? kDS_Fees_Distr_On_Hold : 0;
}

int TD_E_ABS_INV::Check_Allowed_Items() {
  // Only new sales are checked: returns and invoices already stored keep items that may since have
  // left the accepted list.
  if (!Is_New_Inv() || !On_Sale() || f_grid == nullptr) return 0;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string raw = f_grid->Get_astext("ITEM_ID", row);
    const std::string item = Trim_Text(raw);
    if (item.empty()) continue;
    // The trimmed code goes back into the cell so that the saved line holds the same text that was
    // checked.
    if (item != raw) f_grid->Set_astext("ITEM_ID", row, item);
    const std::string upper = Upper_Text(item);
    // F_Inv_Items_List must already hold the code, which is why code that places a line itself
    // also calls Add_Inv_Item.
    if (std::none_of(F_Inv_Items_List.begin(), F_Inv_Items_List.end(),
                     [&](const std::string& accepted) { return Upper_Text(Trim_Text(accepted)) == upper; }))
      return kErr_Code_Not_In_Master;
  }
  return 0;
}

int TD_E_ABS_INV::Check_Issue_Qty(int& Row_No) {
  // Zero tells the caller that no row failed; it is a valid grid row only together with a non-zero
  // result.
  Row_No = 0;
  if (!Is_New_Inv() || !On_Sale() || f_grid == nullptr) return 0;
  // Blank gift types become "0", an ordinary sold line. This loop covers the whole grid before the
  // next one can return early.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (Trim_Text(f_grid->Get_astext("GIFT_TYPE", row)).empty()) f_grid->Set_astext("GIFT_TYPE", row, "0");
  }
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Row(row) == kLogicTrue) continue;
    const Decimal st = Cell_Dec("ST_QTY", row);
    // Issuing more than was invoiced is refused: QTY 5 with ST_QTY 6 fails, ST_QTY 5 passes, and
    // ST_QTY 0 is not compared.
    if (st > Decimal() && st > Cell_Dec("QTY", row)) {
      Row_No = row;
      return kDS_St_Qty_Above_Inv_Qty;
    }
  }
  return 0;
}

int TD_E_ABS_INV::Check_Prize_Qtys() {
  if (!Is_New_Inv() || !On_Sale() || f_grid == nullptr) return 0;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Row(row) == kLogicTrue) continue;
    const int kind = Cell_Kind(row);
    // Only kinds 3 to 6 are prize lines whose quantity follows from a sold line; other kinds pass
    // unchecked.
    if (kind < 3 || kind > 6) continue;
    // Despite its name, DS_PRIZE_ROW_ID is matched as an item code, not as a row number. The first
    // kind 0 line with that item is taken as the source, and a prize without one is refused.
    const std::string source_item = Upper_Text(Cell_Text("DS_PRIZE_ROW_ID", row));
    int sold = 0;
    for (int r = 1; r <= f_grid->Row_Count() && sold == 0; ++r)
      if (f_grid->Empty_Row(r) != kLogicTrue && Upper_Text(Cell_Text("ITEM_ID", r)) == source_item &&
          Cell_Kind(r) == 0)
        sold = r;
    if (sold == 0) return kDS_Prize_Qty_Mismatch;
    // Kinds 3 and 5 read the sold line's first offer columns, kinds 4 and 6 the second pair.
    const bool first = kind == 3 || kind == 5;
    const Decimal p = Cell_Dec(first ? "ITEM_PRIZE_ITEM_QTY" : "ITEM_PRIZE_ITEM_QTY2", sold);
    const Decimal b = Cell_Dec(first ? "ITEM_OFFER_ITEM_QTY" : "ITEM_OFFER_ITEM_QTY2", sold);
    const Decimal q = Cell_Dec("QTY", sold);
    Decimal times, expected;
    if (!b.Is_Zero() && Dec_Div(q, b, 6, times) == 0) {
      // Integer division of the millionths drops the fraction, as only full offers earn prizes.
      // With 7 sold and 3 per offer, 2.333333 becomes 2; at 1 prize per offer the prize line must
      // hold exactly 2.
      times = Decimal::From_Millionths(times.Millionths() / Decimal::kOne * Decimal::kOne);
    } else {
      // A zero offer quantity, or a failed division, earns no prizes, so a prize line with any
      // quantity is then refused below.
      times = Decimal();
    }
    if (Dec_Mul(p, times, 6, expected) != 0) return kDS_Prize_Qty_Mismatch;
    if (Cell_Dec("QTY", row) != expected) return kDS_Prize_Qty_Mismatch;
  }
  return 0;
}

void TD_E_ABS_INV::Add_Handling_Fees_Item() {
  if (!On_Sale() || f_grid == nullptr) return;
  const std::string fees = Trim_Text(param("DS_HANDEL_FEES_ITEM"));
  Decimal limit, taxed;
  // The fees line is offered only when the taxed net is strictly below the limit: with a limit of
  // 100, a net of 80 asks and a net of 100 does not. A limit that cannot be read, or the fees item
  // already on the invoice, ends the method quietly.
  if (fees.empty() || Text2Dec(param("DS_HANDEL_LIMIT"), limit) != 0 ||
      Num2Dec(ctrl("TAXED_NET") != nullptr ? ctrl("TAXED_NET")->GetAsNum() : 0, taxed) != 0 || !(limit > taxed) ||
      Grid_Has_Item(fees))
    return;
  if (Confirm_Error_No(GetLanguage(), kDS_Handling_Fees_Question) != kLogicTrue) return;
  // Makes sure the last row is free, because the fees item is written to that row.
  Ensure_Empty_Last_Row();
  const int row = f_grid->Row_Count();
  f_grid->Set_astext("ITEM_ID", row, fees);
  // The item is validated before any quantity is set, as the quantity's own validation works on a
  // line whose item is accepted.
  if (f_grid->Valid_Cell("ITEM_ID", row) != kLogicTrue) return;
  Add_Inv_Item(fees);
  f_grid->Set_astext("QTY", row, "1");
  f_grid->Set_astext("ST_QTY", row, "1");
  f_grid->Valid_Cell("QTY", row);
}

int TD_E_ABS_INV::Update_New_Distr_Fees() {
  // The free fees apply only to a sale that carries no personal points.
  if (!On_Sale() || !Ctrl_Dec("PERSONAL_BP").Is_Zero()) return 0;
  const std::string distr = ctrl_text("DISTR_ID");
  const std::string doc_date = ctrl("DOC_DATE")->AsDate();
  // A first invoice that follows the joining day's sales order counts from
  // the order's date.
  std::string ref_date = doc_date;
  O_Flds bind, row;
  if (const std::string so_id = ctrl_text("SO_ID"); !Is_Null_Value(so_id)) {
    bind.Add_Text_Fld("DOC_ID", so_id);
    if (Get_Sql_First_Rec(Getsession_id(), {"Select DOC_DATE From &SA_SALES_ORDER_HEADER_TBL", "Where DOC_ID = :DOC_ID"},
                          &bind, &row) == 0)
      if (const std::string order_date = row.Name_AsDate("DOC_DATE"); !Is_Null_Value(order_date))
        ref_date = order_date;
  }
  O_Flds distr_key, distr_row;
  distr_key.Add_Text_Fld("DISTR_ID", distr);
  // A distributor that cannot be read gives no free fees but does not refuse the save either.
  if (Get_Sql_First_Rec(Getsession_id(), {"Select JOIN_DATE From &DS_DISTR_TBL", "Where DISTR_ID = :DISTR_ID"},
                        &distr_key, &distr_row) != 0)
    return 0;
  const std::string join_date = distr_row.Name_AsDate("JOIN_DATE");
  // Only an invoice counted on the joining day goes on. For a distributor who joined on the 5th,
  // an invoice of the 7th qualifies if its sales order is dated the 5th, but not without that
  // order.
  if (Is_Null_Value(join_date) || join_date != ref_date) return 0;
  // Inside the save's transaction: a save refused later leaves the fees
  // invoice as it was.
  bool done = false;
  // Points are cut to whole numbers, so 99.9 is passed on as 99 and is not rounded up to 100.
  const long double bp = std::trunc(static_cast<long double>(Dec2Num(Ctrl_Dec("TOTAL_BP"))));
  const int rc = Check_Free_Fees_Invoice(Getsession_id(), distr, doc_date, bp, done);
  // Set only when the call succeeded and reported a change; the after-commit handler reads it to
  // tell the user.
  f_new_distr_inv_is_updated = rc == 0 && done;
  return rc;
}

bool TD_E_ABS_INV::Confirm_Without_Order() {
  // Order-driven invoicing: an invoice without its sales order is most
  // likely a slip, so the cashier is asked; "no" keeps the screen as it is
  // to choose the order. An internal process goes on.
  if (Trim_Text(get_extra_value("SHIPMENT_CATEGORY")) != "O" || !Is_Null_Value(ctrl_text("SO_ID"))) return true;
  if (in_hidden_state()) return true;
  return Confirm_Message(GetLanguage(),
                         Utf8_To_Cp1256("لم يتم اختيار امر بيع - هل تريد حفظ الفاتورة بدون امر بيع ؟"),
                         "No sales order is chosen - save the invoice without a sales order ?") == kLogicTrue;
}

void TD_E_ABS_INV::O_DEFrmProp1Before_Save(T_Logic& OK) {
  OK = kLogicTrue;
  if (f_grid == nullptr) return;
  // Goes first so that the empty-grid test and the row checks below see only the rows that will be
  // stored.
  Remove_Zero_Rows();
  // Each refusal tells its own cause; the save adds no message of its own.
  const auto refuse = [&](int number) {
    OK = Execute_Error(number);
    // Execute_Error can come back true, for example after a message the user may accept; a refusal
    // must still stop the save.
    if (OK == kLogicTrue) OK = kLogicFalse;
    F_No_error_Flag = OK;
    Save_Refusal_Shown();
  };
  if (Is_credit_Invoice(Inv_Type()) == kLogicTrue && Trim_Text(ctrl_text("DS_SHIPMENT")).empty())
    return refuse(kDS_No_Shipment_No);
  if (!Confirm_Without_Order()) {
    OK = F_No_error_Flag = kLogicFalse;
    Save_Refusal_Shown();
    return;
  }
  // Cleared for each save, otherwise the message of an earlier free-fees invoice could show again.
  f_new_distr_inv_is_updated = false;
  if (const int rc = Check_Fees_Hold_Credit(); rc != 0) return refuse(rc);
  // Both key lists describe one save only and are filled again by Save_Inv_Stock_Voucher.
  F_A9_S_Serial_List.clear();
  F_AA_S_Serial_List.clear();
  bool empty = true;
  for (int row = 1; row <= f_grid->Row_Count() && empty; ++row) empty = f_grid->Empty_Row(row) == kLogicTrue;
  if (empty) return refuse(kErr_Grid_Empty);
  // The flag is also raised by Check_Stock_Availability, so after a shortage the next save is
  // refused here until it has been cleared.
  if (F_Change_Flag == kLogicTrue) return refuse(kDS_Offers_Not_Recalculated);
  if (const int rc = Recheck_Month_Offers(); rc != 0) return refuse(rc);
  if (const int rc = Check_Allowed_Items(); rc != 0) return refuse(rc);
  int row_no = 0;
  if (const int rc = Check_Issue_Qty(row_no); rc != 0) {
    // The message names the line by its visible counter, or by the grid row when the counter is
    // blank.
    const std::string counter = Trim_Text(f_grid->Get_astext("COUNTER", row_no)).empty()
                                    ? std::to_string(row_no)
                                    : Trim_Text(f_grid->Get_astext("COUNTER", row_no));
    Show_Error_No_Text(GetLanguage(), rc, Utf8_To_Cp1256(" - السطر رقم : ") + counter, " - line no : " + counter,
                       kLogicFalse);
    OK = F_No_error_Flag = kLogicFalse;
    Save_Refusal_Shown();
    return;
  }
  if (const int rc = Check_Prize_Qtys(); rc != 0) return refuse(rc);
  // A row the line model refuses (a figure out of range) writes nothing.
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Row(row) == kLogicTrue) continue;
    Invoice_Line_Input in;
    Invoice_Line_Figures figures;
    // A trial calculation with the current rules: the figures are dropped and only the error code
    // counts.
    int rc = Row_Input(row, in);
    if (rc == 0) rc = Calc_Line_Figures(in, Current_Rules(), f_lines->Bp_Basis(), figures);
    if (rc != 0) {
      OK = F_No_error_Flag = Refuse_Row(rc, row);
      Save_Refusal_Shown();
      return;
    }
  }
  Set_Period_No();
  // Comes before the totals so that a fees line accepted by the user is counted in them.
  Add_Handling_Fees_Item();
  Calc_BP_Totals();
  Calc_Grid_Non_Stock_Total();
  // An ordinary sale takes its document date as the offer date; a change invoice keeps the offer
  // date it has.
  if (IS_CHANGE_Inv != kLogicTrue && On_Sale())
    if (O_Control* offer_date = ctrl("OFFER_CALC_DATE")) offer_date->SetAsDate(ctrl("DOC_DATE")->AsDate());
  Calc_Credit_Weights();
  Calc_Items_Totals();
  Calc_Activation_Amount();
  // Left to the end because it needs TOTAL_BP as just recalculated, and because it may write to
  // the database, which should wait until every other check has passed.
  if (const int rc = Update_New_Distr_Fees(); rc != 0) return refuse(rc);
  F_No_error_Flag = OK;
}

void TD_E_ABS_INV::O_DEFrmProp1Save(QObject* Sender) {
  (void)Sender;
  Save_Master_Rec();
}

void TD_E_ABS_INV::O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds) {
  Flds.put_text("CREATE_SO", "0");
  Flds.put_text("HOLD_PAY", "0");
  // REF_NO is touched only when the screen was given an order stamp; otherwise the field keeps its
  // own value.
  if (const std::string stamp = Trim_Text(get_extra_value("ORDER_STAMP")); !Is_Null_Value(stamp))
    Flds.put_text("REF_NO", stamp);
}

void TD_E_ABS_INV::Voucher_GridSaved_Row_Flds(O_Flds& Flds, int Row_No) {
  // These three header values are repeated on each line, but only when the grid does not supply
  // the field already, so that no field appears twice.
  if (Flds.Fld_Is_Exist("PERIOD_NO") == nullptr) Flds.Add_Text_Fld("PERIOD_NO", ctrl_text("PERIOD_NO"));
  if (Flds.Fld_Is_Exist("DOC_DATE") == nullptr) Flds.Add_Date_Fld("DOC_DATE", ctrl("DOC_DATE")->AsDate());
  if (Flds.Fld_Is_Exist("STORE_ID") == nullptr) Flds.Add_Text_Fld("STORE_ID", ctrl_text("STORE_ID"));
  // A line without pack units is stored with 1.
  if (Cell_Dec("P_UNITS_COL", Row_No).Is_Zero()) Flds.put_text("PACK_UNITS", "1");
  // On the first save the issued quantity is also stored as delivered; a later save does not reset
  // DLV_QTY from the screen.
  if (Is_New_Inv()) Flds.put_text("DLV_QTY", Dec2Text(Cell_Dec("ST_QTY", Row_No)));
}

// ---------------------------------------------------------------------------
// After save

Decimal TD_E_ABS_INV::Grid_Total_Price() {
  Decimal sum;
  if (f_grid == nullptr) return sum;
  // This sum is compared with the header before the writes and with the stored lines after them,
  // so all of them must skip the same empty rows.
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (f_grid->Empty_Row(row) != kLogicTrue) Dec_Add(sum, Cell_Dec("TOTAL_PRICE", row), sum);
  return sum;
}

Decimal TD_E_ABS_INV::Ctrl_Dec(const char* name) {
  Decimal value;
  // A control the screen does not have reads as zero.
  if (O_Control* c = ctrl(name)) Num2Dec(c->GetAsNum(), value);
  return value;
}

int TD_E_ABS_INV::Check_Grid_Total() {
  return Equal_Num3(Ctrl_Dec("NET_VAL"), Grid_Total_Price()) ? 0 : kDS_Incorrect_Inv_Total;
}

int TD_E_ABS_INV::Check_Taxed_Net() {
  // The vdo:: prefix is needed: without it the name would find this method again and not the free
  // function.
  return vdo::Check_Taxed_Net(Ctrl_Dec("TAXED_NET"), Ctrl_Dec("NET_VAL"), Ctrl_Dec("INV_ADD_TAX"));
}

int TD_E_ABS_INV::Check_Stock_Availability() {
  if (!Is_New_Inv() || !On_Sale() || f_grid == nullptr) return 0;
  TStringList lines;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    // Only lines that issue something are compared; the two tests after this one leave out other
    // item types, kind 9 lines and rows exempt from the stock check.
    if (f_grid->Empty_Row(row) == kLogicTrue || !(Cell_Dec("ST_QTY", row) > Decimal())) continue;
    if (Cell_Text("ITEM_TYPE", row) != "0" && !Cell_Text("ITEM_TYPE", row).empty()) continue;
    if (Cell_Kind(row) == 9 || !Row_Checks_Stock(row)) continue;
    const std::string item = Cell_Text("ITEM_ID", row);
    // The store's balance already holds what this invoice issued when it
    // was saved before; a new invoice has nothing there.
    const Decimal available = Get_Stock_Qty(item);
    // The quantity is asked for by item and not by row, so an item split over several lines is not
    // judged line by line.
    if (Item_Issued_Qty(item) > available)
      lines.push_back(Utf8_To_Cp1256("الصنف :") + item + "-" + f_grid->Get_astext("ITEM_NAME", row) +
                      Utf8_To_Cp1256(" - سطر رقم ") + std::to_string(row) +
                      Utf8_To_Cp1256(" - الكمية غير متاحة --  الكمية المتاحة = ") + Dec2Text(available));
  }
  if (lines.empty()) return 0;
  // A hidden run shows no dialog here; the after-save handler then reports the returned code.
  if (!in_hidden_state()) Show_Error_List(lines);
  // Forces the offers to be calculated again before the next save, since the user has to change
  // quantities.
  F_Change_Flag = kLogicTrue;
  return kStock_Not_Available;
}

int TD_E_ABS_INV::Check_Stored_Inv_Total() {
  // Compares against what the database holds, so it has meaning only after the lines are written.
  return Check_Inv_Stored_Total(Getsession_id(), Inv_Type(), ctrl_text("DOC_ID"), Grid_Total_Price());
}

int TD_E_ABS_INV::Save_Inv_Stock_Voucher() {
  if (f_grid == nullptr) return 0;
  Inv_Stock_Source source;
  source.module_id = GetOwner_Module_Id().empty() ? "SA" : GetOwner_Module_Id();
  source.inv_type = Inv_Type();
  source.doc_id = ctrl_text("DOC_ID");
  source.doc_date = ctrl("DOC_DATE")->AsDate();
  source.store_id = ctrl_text("STORE_ID");
  source.distr_id = ctrl_text("DISTR_ID");
  source.voucher_id = ctrl_text("STOCK_VOUCHER_ID");
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    // Lines of item type 1 and lines that issue nothing have no place in the stock voucher.
    if (f_grid->Empty_Row(row) == kLogicTrue || Cell_Text("ITEM_TYPE", row) == "1") continue;
    if (!(Cell_Dec("ST_QTY", row) > Decimal())) continue;
    source.lines.push_back({Cell_Text("ITEM_ID", row), Cell_Text("GIFT_TYPE", row), Cell_Dec("ST_QTY", row),
                            Cell_Dec("P_UNITS_COL", row), Cell_Dec("ITEM_COST", row), Cell_Dec("ITEM_WEIGHT", row)});
  }
  Inv_Stock_Result result;
  const int rc = vdo::Save_Inv_Stock_Voucher(Getsession_id(), source, result);
  if (rc != 0) return rc;
  // An empty key means there is no voucher header to remember, so nothing is added to the list.
  if (!result.header_key.empty()) F_A9_S_Serial_List.push_back(result.header_key);
  F_AA_S_Serial_List = result.line_keys;
  // The delete handlers find the voucher through this control, so a number given during the save
  // must be put back on the screen.
  if (!result.voucher_id.empty())
    if (O_Control* voucher = ctrl("STOCK_VOUCHER_ID")) voucher->SetAsText(result.voucher_id);
  // Two stations selling the last units: the balance read again after
  // this invoice's lines are written, inside the transaction.
  if (result.lines_written && On_Sale()) {
    TStringList items;
    for (const Inv_Stock_Line& line : source.lines) items.push_back(line.item_id);
    std::vector<std::pair<std::string, Decimal>> shortages;
    const int check = Recheck_Store_Balance(Getsession_id(), source.store_id, items, shortages);
    if (check == kStock_Not_Available && !in_hidden_state()) {
      TStringList lines;
      for (const auto& [item, balance] : shortages)
        lines.push_back(Utf8_To_Cp1256("الصنف :") + item + Utf8_To_Cp1256(" - الكمية غير متاحة --  الرصيد = ") +
                        Dec2Text(balance));
      Show_Error_List(lines);
    }
    // Returned even when no list was shown, so that a hidden run is refused as well.
    if (check != 0) return check;
  }
  return 0;
}

int TD_E_ABS_INV::Save_Inv_Tax_Rows() {
  TC_SA_Params* params = Get_Ds_Params();
  // Tax rows are written only when the parameter is "1"; otherwise the step counts as done.
  if (params == nullptr || params->Param_Text("DS_GENERATE_TAX_INV") != "1" || f_grid == nullptr) return 0;
  Inv_Tax_Source source;
  source.inv_type = Inv_Type();
  source.doc_id = ctrl_text("DOC_ID");
  source.doc_date = ctrl("DOC_DATE")->AsDate();
  source.distr_id = ctrl_text("DISTR_ID");
  source.store_id = ctrl_text("STORE_ID");
  source.loc_id = ctrl_text("LOC_ID");
  source.net_val = Dec2Num(Ctrl_Dec("NET_VAL"));
  // The sign comes from the invoice type, so the lines themselves are passed with the grid's
  // figures as they are.
  source.sign = Inv_Vou_Sign(Inv_Type());
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Row(row) == kLogicTrue) continue;
    source.lines.push_back({Cell_Text("ITEM_ID", row), Cell_Text("GIFT_TYPE", row), Dec2Num(Cell_Dec("QTY", row)),
                            Dec2Num(Cell_Dec("NET_PRICE", row)), Dec2Num(Cell_Dec("TOTAL_PRICE", row))});
  }
  return Write_Inv_Tax(Getsession_id(), source);
}

int TD_E_ABS_INV::Update_Sales_Order(const std::string& op) {
  const std::string so_id = ctrl_text("SO_ID");
  // An invoice without an order has nothing to update. Otherwise op is "S" after a new invoice is
  // saved and "D" before one is deleted.
  if (Is_Null_Value(so_id)) return 0;
  return vdo::Update_Sales_Order(Getsession_id(), so_id, op, ctrl_text("DOC_ID"), ctrl_text("RSRV_ID"));
}

void TD_E_ABS_INV::Release_Fees_Hold_Credit() {
  const std::string fees = param("DS_NEW_DISTR_FEES_ITEM");
  if (fees.empty() || !Grid_Has_Item(fees) || !Distr_Is_On_Hold()) return;
  O_Flds keys, set;
  keys.Add_Text_Fld("DISTR_ID", ctrl_text("DISTR_ID"));
  set.Add_Text_Fld("HOLD_CRE", "0");
  Update_Table_Recs(Getsession_id(), "DS_DISTR_TBL", &keys, set, "");
}

int TD_E_ABS_INV::Activate_Distr_Extra() {
  O_Flds bind, row;
  bind.Add_Text_Fld("DISTR_ID", ctrl_text("DISTR_ID"));
  if (Get_Sql_First_Rec(Getsession_id(),
                        {"Select DISTR_EXTRA_STATUS From &DS_DISTR_EXTRA_TBL", "Where DISTR_ID = :DISTR_ID"}, &bind,
                        &row) != 0)
    return 0;
  // Only a distributor still in status REG is moved to active; one with no extra row, or in
  // another status, is left alone.
  if (Trim_Text(row.Name_AsText("DISTR_EXTRA_STATUS")) != "REG") return 0;
  return Set_Distr_Extra_Active(Getsession_id(), ctrl_text("DISTR_ID"));
}

void TD_E_ABS_INV::O_DEFrmProp1After_Save(T_Logic& OK) {
  OK = kLogicTrue;
  const bool is_new = Is_New_Inv();
  const std::string doc_id = ctrl_text("DOC_ID");
  int rc = 0;
  if (Is_credit_Invoice(Inv_Type()) == kLogicTrue && Trim_Text(ctrl_text("DS_SHIPMENT")).empty())
    rc = kDS_No_Shipment_No;
  // From here on each step runs only while rc is 0, so the first failure is the one reported.
  if (rc == 0) rc = Check_ICode_Prefix(doc_id);
  if (rc == 0) rc = Check_Taxed_Net();
  if (rc == 0) rc = Check_Grid_Total();
  // Must run before the stock voucher is written, or the invoice's own issue would already be
  // taken off the balance it is compared with.
  if (rc == 0 && is_new) rc = Check_Stock_Availability();
  if (rc == 0) rc = Check_Stored_Inv_Total();
  if (rc == 0) rc = Save_Inv_Stock_Voucher();
  if (rc == 0) rc = Save_Inv_Tax_Rows();
  if (rc == 0 && is_new) rc = Update_Sales_Order("S");
  if (rc == 0 && is_new && On_Sale()) rc = Update_Inv_Dlv_Qty(Getsession_id(), Inv_Type(), doc_id);
  if (rc == 0) rc = Activate_Distr_Extra();
  Release_Fees_Hold_Credit();
  // The last point before the commit, reached only when all steps succeeded.
  if (rc == 0 && save_seam()) save_seam()();
  if (rc != 0) {
    // A shortage was listed already; every other refusal shows its message.
    if (rc != kStock_Not_Available || in_hidden_state()) Execute_Error(rc);
    OK = kLogicFalse;
    // The after-commit handler reads this number and stops, so a refused invoice is neither
    // printed nor logged.
    Set_Session_Error_No(Getsession_id(), rc);
    Save_Refusal_Shown();
  }
  F_No_error_Flag = OK;
  // Kept for the after-commit handler, because by then the record may exist and Is_New_Inv would
  // give another answer.
  f_saving_new = is_new;
}

// ---------------------------------------------------------------------------
// Delete

void TD_E_ABS_INV::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  // Runs before the delete so that an order that cannot be updated keeps its invoice.
  if (const int rc = Update_Sales_Order("D"); rc != 0) {
    Execute_Error(rc);
    OK = kLogicFalse;
  }
}

int TD_E_ABS_INV::Delete_Stock_Voucher_If_Stored() {
  // An invoice that was never stored has no voucher to delete.
  if (RecExist() != kLogicTrue) return 0;
  return Delete_Inv_Stock_Voucher(Getsession_id(), Inv_Type(), ctrl_text("STOCK_VOUCHER_ID"));
}

void TD_E_ABS_INV::O_DEFrmProp1After_Delete(T_Logic& OK) {
  int rc = Delete_Stock_Voucher_If_Stored();
  // Tax rows are deleted only if the voucher went first without error; either failure sets the
  // session error.
  if (rc == 0) rc = Delete_Inv_Tax(Getsession_id(), Inv_Type(), ctrl_text("DOC_ID"));
  if (rc != 0) {
    Execute_Error(rc);
    OK = kLogicFalse;
    Set_Session_Error_No(Getsession_id(), rc);
  }
}

// ---------------------------------------------------------------------------
// Grid guards

void TD_E_ABS_INV::Voucher_Grid_Insert_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& Ok) {
  (void)Row_No, (void)Grid;
  // Users may not insert rows between lines; code that needs to, such as the item sets, uses the
  // grid's forced insert.
  Ok = kLogicFalse;
}

void TD_E_ABS_INV::Voucher_GridBefore_Clear_Data(O_Custom_Grid* Grid, T_Logic& Ok) {
  (void)Grid;
  // A change invoice keeps its lines; in other cases the caller's Ok is left as it was.
  if (IS_CHANGE_Inv == kLogicTrue) Ok = kLogicFalse;
}

// ---------------------------------------------------------------------------
// After commit

void TD_E_ABS_INV::Write_Invoice_Log(bool printed) {
  if (Inv_Type() != "CA") return;
  const std::string line =
      Invoice_Log_Line(printed, ctrl_text("DOC_ID"), ctrl("DOC_DATE")->AsDate(), ctrl_text("DISTR_ID"),
                       Dec2Text(Ctrl_Dec("TAXED_NET")), Get_Session_User_Id(Getsession_id()), Main_Data().Today_Date,
                       Now_Time_Text());
  Append_Line_To_File(Get_Session_Path(Getsession_id()) + kInvoice_Log_File, line);
}

void TD_E_ABS_INV::O_DEFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  const bool deleting = Running_State(foDelete) == kLogicTrue;
  // When this returns true the invoice has been handed over there, and the shipment, print and log
  // steps below are skipped.
  if (!deleting && Add_To_Cash_Inv_Column()) return;
  if (F_No_error_Flag != kLogicTrue || Get_Session_Error_No(Getsession_id()) != 0) return;
  if (!deleting && Is_credit_Invoice(Inv_Type()) == kLogicTrue) {
    if (!Trim_Text(ctrl_text("DS_SHIPMENT")).empty()) {
      Add_Inv_To_Shipment();
    } else {
      Show_Message(GetLanguage(), Utf8_To_Cp1256("رقم البوليصة غير موجود"), "shipment no is not exist");
      Write_Err_Log(Getsession_id(),
                    "CR Inv " + ctrl_text("DOC_ID") + " is not added to shipment - shipment no is empty");
    }
  }
  if (deleting) return;
  const bool printed = Print_Invoice() == kLogicTrue;
  if (f_saving_new) {
    // Written after printing, since the log line records whether the print succeeded, and before
    // the form is cleared, since it reads the screen's controls.
    Write_Invoice_Log(printed);
    Clear_Open_Form_By_Id(Id());
    // Told only now: before the commit the free fees could still have been rolled back.
    if (f_new_distr_inv_is_updated)
      Show_Message(GetLanguage(), Utf8_To_Cp1256("قيمة إشتراك العضوية مجانا"), "New Distr fess is free");
  }
}

}  // namespace vdo
