// The shipment expense invoice: the shipping price of a shipment charged to
// its distributor on a credit invoice ("CR") of its own, one line of the fee
// item (DS_SHIPMENT_FEES_ITEM: GIFT_TYPE 51, quantity and issued quantity 1,
// price the amount), remarks "فاتورة مصروفات الشحن" / "Shipment exp. inv.",
// tax amount x DS_SHIP_INV_TAX_PERCENT / 100 in decimals. Its number lives in
// the shipment's SHIP_AMOUNT_INV_ID; a voided shipment gets a credit return
// ("RD") of it, numbered in SHIP_AMOUNT_RET_INV_ID.
//
// Every operation works through the invoice voucher (`TC_DS_ABS_INV`) inside
// the caller's transaction and commits nothing: a voucher error (load, line
// delete, save, delete) is returned as it came and the caller rolls back.
// An in/out number changes only when its operation answers 0.
//
// Amounts are decimals rounded to the local amount's decimals (dictionary
// "S_LOCAL_AMOUNT" of the caller's session; six places without it) before
// they are compared or written, so a discounted shipping price never leaves
// sub-cent prices on the fee line. A missing fee item parameter makes every
// operation a no-op answering 0.
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/enums.h"

namespace vdo {

class O_MedForm;
class TC_SA_Params;

// The caller of an operation: the session the voucher works in and the
// owner data it records (`owner_form_name`, `owner_form_key`,
// `owner_form_op`). A screen converts to it implicitly, so every operation
// takes the calling screen as it stands.
struct Ship_Expense_Caller {
  Ship_Expense_Caller() = default;
  // The screen's session, its name, the text of its key control
  // (`Key_Control`, empty without one) and its current operation.
  Ship_Expense_Caller(O_MedForm& screen);  // NOLINT(google-explicit-constructor)

  std::string session_id;
  std::string form_name;
  std::string form_key;
  T_Form_Operation form_op = foNone;
  // The parameters read (not owned); null: the process-wide object.
  const TC_SA_Params* params = nullptr;
};

// Creates, reprices or deletes the shipment's expense invoice `inv_id`
// (in/out). With amount 0: nothing when `inv_id` is a zero text, else the
// invoice is deleted (when it still loads) and `inv_id` cleared. A zero-text
// distributor: nothing. No fee item: `inv_id` cleared, nothing written. An
// amount above 0 equal to the stored NET_VAL: nothing written, `inv_id`
// kept. Otherwise the invoice of `inv_id` (a new one when it is empty or no
// longer loads) loses its lines and stock data and is written anew for the
// distributor (also requester), store, branch, sales location `loc_id`,
// date (also offer date) and shipment; `inv_id` becomes its number.
// 0 or the voucher's status.
int Save_Shipment_Expense_Inv(const Ship_Expense_Caller& caller, const std::string& distr_id,
                              const std::string& store_id, const std::string& branch_id, const std::string& loc_id,
                              const std::string& shipment, const std::string& doc_date, Decimal amount,
                              std::string& inv_id);

// Reprices the expense invoice named by the shipment's SHIP_AMOUNT_INV_ID
// from its WEIGHT_PRICE, keeping the invoice's distributor, dates, store,
// branch and location. 0 and nothing written when the shipment, its
// invoice number, the invoice or the fee item is missing; else the save's
// status.
int Update_Shipment_Expense_Inv(const Ship_Expense_Caller& caller, const std::string& shipment);

// Deletes the expense invoice `inv_id` when it loads; 0 when the number is
// a null value or names no invoice; else the delete's status, or -1035
// when its header or lines are still there afterwards.
int Delete_Shipment_Expense_Inv(const Ship_Expense_Caller& caller, const std::string& inv_id);

// Writes the credit return of the expense invoice `org_inv_id` for the
// amount: the return `ret_id` (in/out) when it loads (rewritten, its last
// line reused), else a new one numbered on save; owner screen "T_DS_SHIPMENT" with the
// shipment as key; the tax by the voucher's own calculation on save.
// Nothing (0) for amount 0 or without the fee item. On 0 `ret_id` is the
// return's number; else the save's status.
int Save_Shipment_Expense_Ret_Inv(const Ship_Expense_Caller& caller, const std::string& distr_id,
                                  const std::string& store_id, const std::string& branch_id,
                                  const std::string& loc_id, const std::string& shipment,
                                  const std::string& doc_date, Decimal amount, const std::string& org_inv_id,
                                  std::string& ret_id);

// Deletes the return `ret_id` when it loads; 0 when it does not; else the
// delete's status.
int Delete_Shipment_Expense_Ret_Inv(const Ship_Expense_Caller& caller, const std::string& ret_id);

// Removes the lines of the stock voucher issued for the invoice (ORG_VOU
// `inv_id`, TRNSF_TYPE `flag_type`); its header stays. When the voucher is
// found one error-log entry names the shipment, the invoice and the voucher,
// whatever the delete answered. 0 when there is none (or `inv_id` is a null
// value); else the read's or the delete's status.
int Delete_Expense_Inv_Stock_Items(const std::string& session_id, const std::string& shipment,
                                   const std::string& flag_type, const std::string& inv_id);

// `Delete_Expense_Inv_Stock_Items` with "CR" and the shipment's
// SHIP_AMOUNT_INV_ID; 0 when the shipment is not found.
int Delete_Shipment_Expense_Stock_Items(const std::string& session_id, const std::string& shipment);

// ---- Other names of these operations used by the shipment documents

inline int Save_Ship_Expense_Invoice(const Ship_Expense_Caller& caller, const std::string& distr_id,
                                     const std::string& store_id, const std::string& branch_id,
                                     const std::string& loc_id, const std::string& shipment,
                                     const std::string& doc_date, Decimal amount, std::string& inv_id) {
  return Save_Shipment_Expense_Inv(caller, distr_id, store_id, branch_id, loc_id, shipment, doc_date, amount, inv_id);
}
inline int Update_Ship_Expense_Invoice(const Ship_Expense_Caller& caller, const std::string& shipment) {
  return Update_Shipment_Expense_Inv(caller, shipment);
}
inline int Save_Ship_Expense_Return(const Ship_Expense_Caller& caller, const std::string& distr_id,
                                    const std::string& store_id, const std::string& branch_id,
                                    const std::string& loc_id, const std::string& shipment,
                                    const std::string& doc_date, Decimal amount, const std::string& org_inv_id,
                                    std::string& ret_id) {
  return Save_Shipment_Expense_Ret_Inv(caller, distr_id, store_id, branch_id, loc_id, shipment, doc_date, amount,
                                       org_inv_id, ret_id);
}
inline int Delete_Ship_Expense_Return(const Ship_Expense_Caller& caller, const std::string& ret_id) {
  return Delete_Shipment_Expense_Ret_Inv(caller, ret_id);
}
inline int Remove_Ship_Expense_Stock_Items(const std::string& session_id, const std::string& shipment) {
  return Delete_Shipment_Expense_Stock_Items(session_id, shipment);
}

}  // namespace vdo
