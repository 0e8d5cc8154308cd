// The collection of delivered shipments: one payment receipt ("PR" in
// AR_INV_TBL) of a receiver pays his delivered shipments (status "3") in
// full, with the cash he hands over counted by denomination, all in
// decimals. The receipt writes, besides its header:
//
//   DS_SHIPMENT_PAYMENT_TBL        one row per shipment (FLAG_TYPE, DOC_ID,
//                                  COUNTER "0001" ..., DS_SHIPMENT, AMOUNT,
//                                  CURR_BAL);
//   DS_SHIPMENT_TRANS_TBL          the collection document "DS_SHIPMENT_PAYMENT"
//                                  numbered as the receipt;
//   DS_SHIPMENT_TRANS_DETAIL_TBL   one row per shipment (NO_OF_PACKING := the
//                                  balance, GUID_WEIGHT := the amount);
//   DS_PAYMENT_MONEY_TBL           the cash count, one row per receipt;
//
// and moves its shipments "3" -> "4" (PAID_AMOUNT := SHIPMENT_AMOUNT) by the
// status machine's collection step; its delete undoes the step (only
// shipments still "4" of the receipt's receiver) and removes the rows.
// Rows of many shipments go in chunks of `kPayment_Rows_Per_Statement`, one
// statement per table and chunk, never one per shipment.
//
// The count: NET_VAL = VISA_AMOUNT + the sum of count x unit value over the
// denominations (each product by the cash desk's `Money_Set_Total`);
// DIFFRENECE = NET_VAL - the total of the amounts, compared after rounding
// to the local currency's decimals: below zero refuses the receipt (378), a
// surplus is kept only in NET_VAL and the count.
//
// A collection posted to the general ledger (a DS_SHIPMENT_POST_TBL row of
// its kind and number) is closed: its modify and delete are refused with
// kErr_Record_Closed before anything is written.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

struct Ship_Refusal;

// TRANS_TYPE of the collection documents; also the dictionary that names them.
inline constexpr const char* kShip_Payment_Type = "DS_SHIPMENT_PAYMENT";
// FLAG_TYPE of the receipts.
inline constexpr const char* kShip_Payment_Flag = "PR";
// Message numbers of the message table.
inline constexpr int kDS_Amount_Above_Balance = 307;  // an amount above the shipment's balance
inline constexpr int kDS_Cash_Below_Amounts = 378;    // money counted below the amounts collected
// Declares the columns of AR_INV_TBL the receipt's header writes (those
// declared already stay as they are); a second call changes nothing.
void Register_Ship_Payment_Schema();

// Rows of one insert of the receipt's rows (per table).
inline constexpr int kPayment_Rows_Per_Statement = 250;

// A denomination of the count: the control and column that hold its count
// and the value of one unit as text.
struct Payment_Denomination {
  const char* name;
  const char* unit;
};
inline constexpr int kPayment_Denominations = 10;
// POUNDS_200, POUNDS_100, POUNDS_50, POUNDS_20, POUNDS_10, POUNDS_5, POUNDS_1,
// POUNDS_HALF, POUNDS_QUARTER, CENTS, in this order.
const std::array<Payment_Denomination, kPayment_Denominations>& Payment_Denomination_Table();

// The counts (whole numbers, in table order) and the card amount.
struct Payment_Cash_Count {
  std::array<Decimal, kPayment_Denominations> counts{};
  Decimal visa;
};

// NET_VAL of the count. 0, or kErr_Invalid_Data when a product or the sum
// is out of range.
int Payment_Count_Total(const Payment_Cash_Count& count, Decimal& total);
// 0 when `net_val` - `amounts`, rounded to `decimals`, is not below zero;
// kDS_Cash_Below_Amounts otherwise. `difference` takes the unrounded value.
int Check_Payment_Difference(Decimal net_val, Decimal amounts, int decimals, Decimal& difference);
// 0 when `amount` - `old_amount`, rounded to `decimals`, is not above the
// rounded `balance`; kDS_Amount_Above_Balance otherwise.
int Check_Payment_Amount(Decimal amount, Decimal old_amount, Decimal balance, int decimals);

// One shipment of a receipt.
struct Payment_Row {
  std::string shipment;
  Decimal curr_bal;  // SHIPMENT_AMOUNT - PAID_AMOUNT when it was listed
  Decimal amount;    // the amount collected
};

// A receipt as its rows are written.
struct Ship_Payment {
  std::string doc_id;
  std::string date;              // "YYYY-MM-DD"
  std::string receiver, ds_sm;
  std::string aname, lname;      // the notes
  std::vector<Payment_Row> rows;  // in grid order
  Payment_Cash_Count count;
};

// The shipments a receiver may be paid for: his "3" shipments, not held,
// delivered from `from` to `to` ("YYYY-MM-DD", each bound applied only when
// it is a date), by shipment number. Every value bound. 0 or the query's
// status.
int Receiver_Collectable_Shipments(const std::string& session_id, const std::string& receiver,
                                   const std::string& from, const std::string& to, TStringList& codes);

// The stored rows of the receipt in COUNTER order; the receiver in
// `receiver` (SM_ID of the receipt, "" when none). 0 or the query's status.
int Read_Payment_Receipt(const std::string& session_id, const std::string& doc_id, std::vector<Payment_Row>& rows,
                         std::string& receiver);

// Replaces the receipt's DS_SHIPMENT_PAYMENT_TBL rows by `payment.rows`
// (one delete, then the rows in chunks). 0 or the first failing status.
int Write_Payment_Rows(const std::string& session_id, const Ship_Payment& payment);

// 0 when no posting record of the receipt's collection exists;
// kErr_Record_Closed when one does; else the query's status.
int Check_Payment_Not_Posted(const std::string& session_id, const std::string& doc_id);

// The collection step on the receipt's shipments, in the caller's
// transaction: the shipments the stored receipt held (`stored` of
// `stored_receiver`, empty for a new one) are first taken back to "3", then
// `rows` (shipment and the status the screen read) of `receiver` go to "4".
// 0 or the refusal (see shipment_moves.h, also in `refused`).
int Pay_Receipt_Shipments(const std::string& session_id, const std::string& receiver,
                          const std::string& stored_receiver, const TStringList& stored,
                          const std::vector<std::pair<std::string, std::string>>& rows, Ship_Refusal* refused);
// The undo of the collection on the stored receipt's shipments ("4" of the
// receiver -> "3", PAID_AMOUNT 0). 0 or the refusal.
int Unpay_Receipt_Shipments(const std::string& session_id, const std::string& receiver, const TStringList& stored,
                            Ship_Refusal* refused);

// The collection document, its detail rows and then `Write_Money_Count` (a
// rewrite deletes the earlier ones first). 0 or the first failing status.
int Write_Payment_Trans(const std::string& session_id, const Ship_Payment& payment, bool rewrite);
// The receipt's cash count row. 0 or the insert's status.
int Write_Money_Count(const std::string& session_id, const Ship_Payment& payment);
// The detail rows, the document and the cash count of the receipt deleted,
// in this order. 0 or the first failing status.
int Delete_Payment_Trans(const std::string& session_id, const std::string& doc_id);
// The receipt's cash count; zeros when it has none. 0 or the query's status
// (kErr_Invalid_Data for a stored number out of range).
int Load_Money_Count(const std::string& session_id, const std::string& doc_id, Payment_Cash_Count& count);

}  // namespace vdo
