// The cashier hand-over at the end of a day: what each cashier (user) of a
// service centre invoiced that day, what was handed over of it earlier, and
// the counted cash, denomination by denomination, all in decimals.
//
// The day's figures of a cashier (one grouped statement for the centre and
// day, every value bound):
//   INV_AMOUNT       the day's net invoices, SUM(NET_VAL * VOU_SIGN) over the
//                    live cash and credit invoices and their returns
//                    (FLAG_TYPE CA, CR, RC, RD; VOID below "1" or null);
//   INV_ADD_TAX      their tax, SUM(INV_ADD_TAX * VOU_SIGN);
//   PREV_INV_AMOUNT  INV_AMOUNT of the earlier hand-overs of the same
//                    cashier, day and centre;
//   PREV_AMOUNT      the cash counted in them;
// and what is left to hand over, tax included:
//   to_hand_over = INV_AMOUNT + INV_ADD_TAX - PREV_INV_AMOUNT.
// "Fill Data" and a cashier typed by hand both show to_hand_over.
//
// The hand-over compares the counted cash with the day's invoices only:
// bonuses paid out in cash from the same drawer are not part of it.
//
// A counted denomination: TOTAL_AMOUNT = SET_COUNT x SET_AMOUNT, both held
// to three decimals, rounded once to three decimals half away from zero;
// the cashier's AMOUNT is the exact sum of his totals, and
// DIFF_AMOUNT = to_hand_over - AMOUNT (positive when cash is short).
//
// Two hand-overs of one day and centre saved at once would each see no
// earlier one and hand the same takings over twice. A save therefore holds
// the numbering turn of the hand-over documents from its check to its
// commit (`Auto_Number_Turn`: a named lock on MariaDB; the write lock of
// the transaction on SQLite), reads each cashier's earlier hand-overs again
// (`Check_Earlier_Handovers`) and is refused with kErr_Invalid_Data naming
// the cashier when they changed since the screen was filled.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo {

// The dictionary id of the hand-over documents, stored in TRANS_TYPE.
inline constexpr const char* kCashier_Dlv_Type = "DS_CASHIER_DLV";
// The decimals of every amount, count and value of the hand-over.
inline constexpr int kCash_Decimals = 3;

// A count or value typed into a cell, rounded to three decimals: blank
// reads as 0; 0, or kErr_Invalid_Data for a text that is no number or a
// negative number.
int Read_Cash_Cell(const std::string& text, Decimal& out);
// count x value rounded once to three decimals half away from zero; 0 or
// kErr_Invalid_Data when out of range.
int Money_Set_Total(Decimal set_count, Decimal set_amount, Decimal& total);

// A denomination (DS_MONEY_SET_TBL): its number is also its place in the
// list.
struct T_Money_Set {
  int number = 0;  // DS_MONEY_SET
  std::string aname, lname;
  Decimal set_amount;  // value of one unit
  bool held = false;   // a held one is not offered for counting
};
// The denominations in number order; only those not held when
// `offered_only`. 0 or the query's status.
int Read_Money_Sets(const std::string& session_id, bool offered_only, std::vector<T_Money_Set>& sets);
// Swaps the set at `index` (from 0) with its neighbour `step` (-1 up, +1
// down) and numbers the list 1, 2, 3 ... in its order; false (nothing
// changed) for the first moving up, the last moving down or a bad index.
bool Move_Money_Set(std::vector<T_Money_Set>& sets, int index, int step);
// In the caller's transaction: every stored denomination deleted, then the
// list written in its order. 0 or the first failing status.
int Rewrite_Money_Sets(const std::string& session_id, const std::string& module_id,
                       const std::vector<T_Money_Set>& sets);

struct T_Cashier_Day {
  std::string user_id;
  std::string aname, lname;
  Decimal inv_amount;       // net invoices of the day, returns subtracted
  Decimal inv_add_tax;      // their tax
  Decimal prev_inv_amount;  // INV_AMOUNT handed over earlier that day
  Decimal prev_amount;      // cash handed over earlier that day
  Decimal to_hand_over;     // inv_amount + inv_add_tax - prev_inv_amount
};

// The day's figures of every cashier with invoices at the centre on the
// day (date "YYYY-MM-DD"), in user order; with `user_id` given, of that
// cashier only. 0, or the query's status; kErr_Invalid_Data for an amount
// out of range.
int Read_Cashier_Days(const std::string& session_id, const std::string& sl_loc_id, const std::string& date,
                      const std::string& user_id, std::vector<T_Cashier_Day>& rows);
// One cashier's figures: his row when he has invoices that day, else zeros
// (with his earlier hand-overs, so that the save's check agrees).
int Read_Cashier_Day(const std::string& session_id, const std::string& sl_loc_id, const std::string& date,
                     const std::string& user_id, T_Cashier_Day& day);

// The sums of the earlier hand-overs of one cashier, day and centre.
int Read_Earlier_Handovers(const std::string& session_id, const std::string& sl_loc_id, const std::string& date,
                           const std::string& user_id, Decimal& prev_inv_amount, Decimal& prev_amount);

struct T_Handover_Seen {
  std::string user_id;
  Decimal prev_inv_amount;  // as the screen showed them
  Decimal prev_amount;
};
// Inside the save's transaction, with the turn held: each cashier's earlier
// hand-overs read again. 0 when none changed; kErr_Invalid_Data with the
// first changed cashier in `changed_user`; a query's status otherwise.
int Check_Earlier_Handovers(const std::string& session_id, const std::string& sl_loc_id, const std::string& date,
                            const std::vector<T_Handover_Seen>& seen, std::string& changed_user);

}  // namespace vdo
