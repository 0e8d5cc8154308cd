// The automatic payment of outstanding bonuses: a cash invoice, a shipment
// or a sales order pays its distributors' payable months on the spot and
// takes the amounts over as a deduction.
//
// The vouchers are the late vouchers of the late-payment screen, made and
// written by the same routine of the network library
// (distribution/network/pay_late_voucher.h `Pay_Late_Bonuses`) for the
// whole list at once, in place of a hidden late-payment screen per
// distributor: the same checks, rows and log blocks. They are written in
// the calling screen's session transaction (one of their own when it
// holds none), so the document and its payments commit or roll back
// together; the log blocks are appended only once that transaction
// commits. Messages are silenced for the whole run.
//
// The texts of every voucher: ID_CARD is "ORDER " and the order id when
// one is given, else the second-language name of the calling screen's key
// dictionary, two blanks and the key's value; every month paid gets the
// remark "سداد من  " + the dictionary's first-language name (ANAME) and
// its second-language text "Payment from " + the second-language name
// (LNAME, which holds the payment code instead while codes are on), each
// followed by two blanks and the key's value.
//
// With payment codes on (DS_USE_OTP) an automatic payment carries no
// codes: its vouchers are refused and no result row comes back. The
// distributors are paid in the order of the list.
#pragma once

#include <string>
#include <vector>

#include "distribution/network/pay_rules.h"

namespace vdo {

class O_Data_Table;
class O_Flds;
class O_Form;

// Pays every distributor of the list; the result table (its four columns:
// DS_SHIPMENT, DISTR_ID, DS_PAY_FOR_DISTR, BONUS_AMOUNT) gets one row per
// voucher written. 0; with an empty list nothing else happens. A
// distributor whose voucher is refused, or who is unknown, gets no row.
int Pay_Late_Bonuses_By_Form(O_Form& form, const std::string& shipment, const std::string& order_id,
                             const std::vector<std::string>& distrs, const std::string& ref_date,
                             const std::string& doc_date, const std::string& bonus_type, t_ds_from_what mode,
                             O_Data_Table& result);

// One distributor: when a voucher was written, adds DS_PAY_FOR_DISTR (the
// voucher) and BONUS_AMOUNT (its total) to `fields`.
int Pay_Distr_Late_Bonus(O_Form& form, const std::string& shipment, const std::string& distr,
                         const std::string& ref_date, const std::string& doc_date, const std::string& bonus_type,
                         t_ds_from_what mode, O_Flds& fields);

// A cash invoice's distributor: type "1", mode fw_from_inv.
int Pay_Cash_Inv_Distr_Bonus(O_Form& form, const std::string& shipment, const std::string& distr,
                             const std::string& ref_date, const std::string& doc_date, O_Flds& fields);

// Pays the distributors of the sales order (DS_ORDER_DISTR_TBL rows of
// DOC_ID = the order, in their stored order) in mode fw_from_shipment and
// enters the payments in the form's grid "DISTR_BONUS_DEDUCT_GRID".
int Pay_Order_Distrs_Bonus(O_Form& form, const std::string& shipment, const std::string& order_id,
                           const std::string& ref_date, const std::string& doc_date);

// Pays the list and enters one row per voucher in the form's grid
// "DISTR_BONUS_DEDUCT_GRID": DISTR_BONUS_DEDUCT_ID the distributor and
// DEDUCT_DESERV_COMM the amount (each validated), DS_PAY_FOR_DISTR the
// voucher; the grid is laid out again after each row.
int Fill_Bonus_Deduct_Grid(O_Form& form, const std::string& shipment, const std::string& order_id,
                           const std::vector<std::string>& distrs, const std::string& ref_date,
                           const std::string& doc_date, const std::string& bonus_type, t_ds_from_what mode);

}  // namespace vdo
