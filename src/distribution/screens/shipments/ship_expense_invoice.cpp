// The shipment expense invoice and its return, written through the invoice
// voucher in the caller's transaction; the removal of the fee's stock lines.
#include "distribution/screens/shipments/ship_expense_invoice.h"

#include <memory>
#include <string>
#include <utility>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/shipments/bound_lists.h"
#include "forms/engine/med_form.h"
#include "modules/detail_class.h"

namespace vdo {

namespace {

// Charges a shipment's delivery price on a one-line voucher and keeps that voucher in step as the
// price changes or the charge is undone. The two Save functions round the amount, look up the fee
// item, load the stored voucher or make a fresh one, fill header, line and totals, save, and then
// hand the number back. The credit invoice gets its tax computed here, so its vouchers have tax on
// save switched off; the return leaves the tax to the voucher. Nothing is kept between calls:
// settings travel in the caller record, figures in the voucher.
constexpr const char* kFee_Gift_Type = "51";
constexpr const char* kShipment_Screen = "T_DS_SHIPMENT";

// The parameters are borrowed and must outlive the call. A caller without its own needs the
// process-wide object to exist already.
const TC_SA_Params& params_of(const Ship_Expense_Caller& caller) {
  return caller.params != nullptr ? *caller.params : *Get_SA_Params();
}

std::string fee_item(const Ship_Expense_Caller& caller) {
  return params_of(caller).Param_Text("DS_SHIPMENT_FEES_ITEM");
}

// The amount at the local amount's decimals of the session (unchanged
// when the session has no such dictionary).
Decimal local_amount(const std::string& session_id, Decimal amount) {
  // With two decimals in the dictionary, 12.344 becomes 12.34. The new amount and the stored one
  // both pass through here before they are compared, so digits below the local currency do not
  // count as a change.
  const O_Dict* dict = Get_Dict_By_Id(session_id, "S_LOCAL_AMOUNT");
  return dict != nullptr ? Dec_Round(amount, dict->Format().Dec()) : amount;
}

// amount x DS_SHIP_INV_TAX_PERCENT / 100, unrounded below the decimal's
// scale; kErr_Invalid_Data for a percent that is no number.
int shipping_tax(const Ship_Expense_Caller& caller, Decimal amount, Decimal& tax) {
  Decimal percent;
  // An amount of 200 with a percent of 14 gives 200 x 14 / 100 = 28. When the percent does not
  // parse, `tax` is left untouched.
  if (int rc = Text2Dec(params_of(caller).Param_Text("DS_SHIP_INV_TAX_PERCENT"), percent); rc != 0) return rc;
  return Dec_Mul_Div(amount, percent, Decimal::Of_Int(100), Decimal::kScale, tax);
}

// A voucher of module "SA" of the type, with the caller's session, owner
// data and parameters; null when it cannot be made.
std::unique_ptr<TC_DS_ABS_INV> make_voucher(const Ship_Expense_Caller& caller, const std::string& type) {
  std::string error;
  std::unique_ptr<TC_DS_ABS_INV> voucher = Create_DS_ABS_INV(caller.session_id, "SA", type, error);
  // The text in `error` is dropped; the operations answer a null voucher with kErr_Cannot_Open.
  if (!voucher) return nullptr;
  voucher->Params = caller.params;
  voucher->Setowner_form_name(caller.form_name);
  voucher->owner_form_key = caller.form_key;
  voucher->owner_form_op = caller.form_op;
  return voucher;
}

// `Doc_Id` := the number, then the invoice loaded; true when it was found.
bool load(TC_DS_ABS_INV& voucher, const std::string& number) {
  // The number has to be in place first, because the read goes by the voucher's own key. False
  // stands for every answer but kLogicTrue.
  voucher.set_prop_astext("Doc_Id", number);
  return voucher.Disk2Class_By_Key() == kLogicTrue;
}

void set_money(TC_DS_ABS_INV& voucher, const char* prop, Decimal value) {
  voucher.Get_Prop(prop)->SetAsNum(Dec2Num(value));
}

// NET_VAL, INV_ADD_TAX, INV_NET_AFTER_TAX, TOTAL_VAL, TOTAL_BP, TOTAL_BV 0.
void clear_totals(TC_DS_ABS_INV& voucher) {
  // Needed where a loaded voucher is rewritten without being emptied. `set_fee` does not write the
  // two tax figures, so without this a return would go into its save with the previous tax still
  // in them.
  for (const char* prop : {"NET_VAL", "INV_ADD_TAX", "INV_NET_AFTER_TAX", "TOTAL_VAL", "TOTAL_BP", "TOTAL_BV"})
    set_money(voucher, prop, Decimal());
}

// The header of a new or rewritten invoice or return.
void set_header(TC_DS_ABS_INV& voucher, const std::string& distr_id, const std::string& store_id,
                const std::string& branch_id, const std::string& loc_id, const std::string& shipment,
                const std::string& doc_date) {
  voucher.set_prop_astext("DISTR_ID", distr_id);
  voucher.set_prop_astext("DISTR_REQUESTER", distr_id);
  voucher.set_prop_astext("LOC_ID", loc_id);
  voucher.Get_Prop("Doc_Date")->SetAsDate(doc_date);
  voucher.Get_Prop("OFFER_CALC_DATE")->SetAsDate(doc_date);
  voucher.set_prop_astext("STORE_ID", store_id);
  voucher.set_prop_astext("BRANCH_ID", branch_id);
  voucher.set_prop_astext("DS_SHIPMENT", shipment);
}

// The fee line (the last line, or a new one), TOTAL_VAL and NET_VAL the
// amount, no BP or BV, owner "other".
void set_fee(TC_DS_ABS_INV& voucher, const std::string& item, Decimal amount) {
  O_Abs_Detail_Class& items = voucher.Items();
  // Rows count from 0 here, while Add_Empty_Row answers a one-based number. With three lines the
  // row is 2 and that line is overwritten; with none, the new line is row 0.
  const int row = items.Rows_Count() > 0 ? items.Rows_Count() - 1 : items.Add_Empty_Row() - 1;
  // The quantity is 1, so unit, total and net price are the same figure. The amount stays decimal
  // up to this conversion.
  const long double price = Dec2Num(amount);
  items.Get_Col("ITEM_ID")->Set_AsText(row, item);
  items.Get_Col("GIFT_TYPE")->Set_AsText(row, kFee_Gift_Type);
  items.Get_Col("Qty")->Set_AsNum(row, 1);
  items.Get_Col("ST_QTY")->Set_AsNum(row, 1);
  items.Get_Col("P_UNITS_COL")->Set_AsNum(row, 1);
  items.Get_Col("Unit_Price")->Set_AsNum(row, price);
  items.Get_Col("Total_Price")->Set_AsNum(row, price);
  items.Get_Col("Net_Price")->Set_AsNum(row, price);
  items.Get_Col("ITEM_BP")->Set_AsNum(row, 0);
  items.Get_Col("ITEM_BV")->Set_AsNum(row, 0);
  set_money(voucher, "NET_VAL", amount);
  set_money(voucher, "TOTAL_VAL", amount);
  set_money(voucher, "TOTAL_BP", Decimal());
  set_money(voucher, "TOTAL_BV", Decimal());
  voucher.Set_Owner_IS_Other();
}

// The credit invoice's remarks, fee line and given tax; 0 or the tax's
// status.
int set_expense(const Ship_Expense_Caller& caller, TC_DS_ABS_INV& voucher, const std::string& item, Decimal amount) {
  // Both figures are worked out before the voucher is touched, so a bad percent leaves it as it
  // was. An amount of 100 at 14 percent gives a tax of 14 and 114 after tax.
  Decimal tax, after;
  if (int rc = shipping_tax(caller, amount, tax); rc != 0) return rc;
  if (int rc = Dec_Add(amount, tax, after); rc != 0) return rc;
  voucher.set_prop_astext("AREMARKS", Utf8_To_Cp1256("فاتورة مصروفات الشحن"));
  voucher.set_prop_astext("LREMARKS", "Shipment exp. inv.");
  set_fee(voucher, item, amount);
  set_money(voucher, "INV_ADD_TAX", tax);
  set_money(voucher, "INV_NET_AFTER_TAX", after);
  return 0;
}

// The shipment's row; 0 or the read's status.
int read_shipment(const std::string& session_id, const std::string& shipment, O_Flds& row) {
  O_Flds key;
  key.Add_Text_Fld("DS_SHIPMENT", shipment);
  return Get_Table_Rec(session_id, "DS_SHIPMENT_TBL", &key, &row, "");
}

}  // namespace

// `form_key` keeps its empty default when the screen has no key control, and `params` stays null,
// so a converted screen works with the process-wide parameters.
Ship_Expense_Caller::Ship_Expense_Caller(O_MedForm& screen)
    : session_id(screen.Getsession_id()), form_name(screen.Form_Name()), form_op(screen.current_form_op()) {
  if (O_Control* key = screen.Key_Control()) form_key = key->AsText();
}

int Save_Shipment_Expense_Inv(const Ship_Expense_Caller& caller, const std::string& distr_id,
                              const std::string& store_id, const std::string& branch_id, const std::string& loc_id,
                              const std::string& shipment, const std::string& doc_date, Decimal amount,
                              std::string& inv_id) {
  // Rounded before the first test, so that what is tested is what would be written: with two
  // decimals, 0.004 counts as zero and leads to the delete branch.
  amount = local_amount(caller.session_id, amount);
  if (amount.Is_Zero() && Is_Zero_Text(inv_id)) return 0;
  // Stands before the zero-amount branch, so without a distributor a stored invoice is neither
  // deleted nor repriced, and `inv_id` is kept.
  if (Is_Zero_Text(distr_id)) return 0;
  const std::string item = fee_item(caller);
  if (Is_Zero_Text(item)) {
    inv_id.clear();
    return 0;
  }
  std::unique_ptr<TC_DS_ABS_INV> voucher = make_voucher(caller, "CR");
  if (!voucher) return kErr_Cannot_Open;
  voucher->calc_tax_with_save = false;  // the shipping tax percent stays

  bool found = false;
  if (Not_Zero_Text(inv_id)) {
    found = load(*voucher, inv_id);
    Decimal stored;
    // The stored figure is rounded as well: 50.000001 equals a new 50.00 at two decimals. The
    // amount alone decides, so a changed store, date or distributor does not rewrite the invoice.
    if (found && amount.Sign() > 0 && Num2Dec(voucher->Get_Prop("NET_VAL")->AsNum(), stored) == 0 &&
        local_amount(caller.session_id, stored) == amount)
      return 0;
  }
  // `inv_id` holds a number here, since the case of no amount and no number has left above. It is
  // cleared only after the delete went through.
  if (amount.Is_Zero()) {
    if (found)
      if (int rc = voucher->Del_From_Disk(); rc != 0) return rc;
    inv_id.clear();
    return 0;
  }
  if (found) {
    O_Abs_Detail_Class& items = voucher->Items();
    if (items.Rows_Count() > 0) {
      // Lines go from the disk first, then the stock data, then the lines in memory. Without
      // Init_Data, `set_fee` would overwrite the last old line and the others would be saved
      // again.
      if (int rc = items.Del_From_Disk(); rc != 0) return rc;
      if (int rc = voucher->delete_stock_data(); rc != 0) return rc;
      items.Init_Data();
    }
  } else {
    // No number, or one that no longer loads: a new invoice, numbered on
    // save.
    voucher = make_voucher(caller, "CR");
    if (!voucher) return kErr_Cannot_Open;
    // The flag belongs to the object, and this is a second object; without it the save would
    // replace the tax set here. The first voucher may still carry the Doc_Id that `load` gave it,
    // so it cannot serve as a new invoice.
    voucher->calc_tax_with_save = false;
  }
  set_header(*voucher, distr_id, store_id, branch_id, loc_id, shipment, doc_date);
  if (int rc = set_expense(caller, *voucher, item, amount); rc != 0) return rc;
  if (int rc = voucher->Save2Disk(); rc != 0) return rc;
  // A new invoice has its number only after the save, and an error above leaves the caller's
  // number alone.
  inv_id = voucher->get_prop_astext("Doc_Id");
  return 0;
}

int Update_Shipment_Expense_Inv(const Ship_Expense_Caller& caller, const std::string& shipment) {
  O_Flds row;
  if (read_shipment(caller.session_id, shipment, row) != 0) return 0;
  const std::string inv_id = row.Name_AsText("SHIP_AMOUNT_INV_ID");
  const std::string item = fee_item(caller);
  if (Is_Null_Value(inv_id) || Is_Null_Value(item)) return 0;
  Decimal amount;
  // Zero is no special case here: an invoice whose shipment has no price left is rewritten with 0,
  // not deleted as in Save_Shipment_Expense_Inv.
  if (int rc = Num2Dec(row.Name_AsNum("WEIGHT_PRICE"), amount); rc != 0) return rc;
  amount = local_amount(caller.session_id, amount);
  std::unique_ptr<TC_DS_ABS_INV> voucher = make_voucher(caller, "CR");
  if (!voucher) return kErr_Cannot_Open;
  voucher->calc_tax_with_save = false;
  if (!load(*voucher, inv_id)) return 0;
  // The stored lines stay, and `set_fee` reuses the last one; the totals are emptied first so that
  // old figures do not remain.
  clear_totals(*voucher);
  voucher->set_prop_astext("DS_SHIPMENT", shipment);
  if (int rc = set_expense(caller, *voucher, item, amount); rc != 0) return rc;
  return voucher->Save2Disk();
}

int Delete_Shipment_Expense_Inv(const Ship_Expense_Caller& caller, const std::string& inv_id) {
  if (Is_Null_Value(inv_id)) return 0;
  std::unique_ptr<TC_DS_ABS_INV> voucher = make_voucher(caller, "CR");
  if (!voucher) return kErr_Cannot_Open;
  if (load(*voucher, inv_id))
    if (const int rc = voucher->Del_From_Disk(); rc != 0) return rc;
  // The voucher's reads take a failure for a missing invoice or line and
  // go on: what is left of the invoice refuses the delete.
  for (const auto& [table, type] : {std::pair{"AR_INV_TBL", "FLAG_TYPE"}, std::pair{"SA_INVOICES_ITEMS_TBL", "DOC_TYPE"}}) {
    // Runs whether or not the invoice loaded. The header table keeps the type in FLAG_TYPE, the
    // line table in DOC_TYPE. One remaining row in either is enough to answer an error, which lets
    // the caller roll back.
    O_Query left;
    if (const int rc = Open_Bound_Lines(left, caller.session_id,
                                        {std::string("Select DOC_ID From &") + table,
                                         std::string("Where ") + type + " = 'CR' And DOC_ID = :DOC_ID"},
                                        {{"DOC_ID", inv_id}});
        rc != 0)
      return rc;
    if (!left.Eof()) return kErr_Cannot_Delete_Rec;
  }
  return 0;
}

int Save_Shipment_Expense_Ret_Inv(const Ship_Expense_Caller& caller, const std::string& distr_id,
                                  const std::string& store_id, const std::string& branch_id,
                                  const std::string& loc_id, const std::string& shipment,
                                  const std::string& doc_date, Decimal amount, const std::string& org_inv_id,
                                  std::string& ret_id) {
  amount = local_amount(caller.session_id, amount);
  const std::string item = fee_item(caller);
  if (amount.Is_Zero() || Is_Null_Value(item)) return 0;
  // A copy, because the caller is const. Session and parameters remain the caller's, while the
  // owner data names the shipment, whichever screen started the return.
  Ship_Expense_Caller owner = caller;
  owner.form_name = kShipment_Screen;
  owner.form_op = foSaveModify;
  owner.form_key = shipment;
  std::unique_ptr<TC_DS_ABS_INV> voucher = make_voucher(owner, "RD");
  if (!voucher) return kErr_Cannot_Open;
  if (Is_Null_Value(ret_id) || !load(*voucher, ret_id)) {
    // A new return, numbered on save.
    voucher = make_voucher(owner, "RD");
    // `calc_tax_with_save` is not switched off for returns, in contrast to the credit invoices.
    if (!voucher) return kErr_Cannot_Open;
  }
  set_header(*voucher, distr_id, store_id, branch_id, loc_id, shipment, doc_date);
  voucher->set_prop_astext("ORG_INV_ID", org_inv_id);
  clear_totals(*voucher);
  set_fee(*voucher, item, amount);
  if (int rc = voucher->Save2Disk(); rc != 0) return rc;
  ret_id = voucher->get_prop_astext("Doc_Id");
  return 0;
}

int Delete_Shipment_Expense_Ret_Inv(const Ship_Expense_Caller& caller, const std::string& ret_id) {
  if (Is_Null_Value(ret_id)) return 0;
  std::unique_ptr<TC_DS_ABS_INV> voucher = make_voucher(caller, "RD");
  if (!voucher) return kErr_Cannot_Open;
  return load(*voucher, ret_id) ? voucher->Del_From_Disk() : 0;
}

int Delete_Expense_Inv_Stock_Items(const std::string& session_id, const std::string& shipment,
                                   const std::string& flag_type, const std::string& inv_id) {
  if (Is_Null_Value(inv_id)) return 0;
  O_Flds by_invoice, header;
  by_invoice.Add_Text_Fld("ORG_VOU", inv_id);
  by_invoice.Add_Text_Fld("TRNSF_TYPE", flag_type);
  const int found = Get_Table_Rec(session_id, "ST_TRANS_HEADERS_TBL", &by_invoice, &header, "");
  // No stock voucher is a normal case and answers 0; other read errors go back to the caller.
  if (found == kErr_No_Data) return 0;
  if (found != 0) return found;
  const std::string voucher_id = header.Name_AsText("VOU_ID");
  O_Flds lines;
  // The lines are matched by the header's own TRANS_TYPE together with VOU_ID, not by `flag_type`,
  // which only served to find the header.
  lines.Add_Text_Fld("TRANS_TYPE", header.Name_AsText("TRANS_TYPE"));
  lines.Add_Text_Fld("VOU_ID", voucher_id);
  // The status is held back so that the log entry is written before it is returned.
  const int rc = Delete_Table_Recs(session_id, "ST_TRANS_DETAILS_TBL", &lines, "");
  Write_Err_Log(session_id, "Shipment [" + shipment + "] - Stock Voucher items for shipment inv amount Id [" + inv_id +
                                "] - is found with stock id " + voucher_id + " and the system delete its items");
  return rc;
}

int Delete_Shipment_Expense_Stock_Items(const std::string& session_id, const std::string& shipment) {
  O_Flds row;
  if (read_shipment(session_id, shipment, row) != 0) return 0;
  return Delete_Expense_Inv_Stock_Items(session_id, shipment, "CR", row.Name_AsText("SHIP_AMOUNT_INV_ID"));
}

}  // namespace vdo
