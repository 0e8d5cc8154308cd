// The rules of a return invoice against its source invoice: a cash return
// ("RC") gives back goods of a cash invoice ("CA"), a credit return ("RD")
// of a credit invoice ("CR"). The return screens call these; none shows a
// message.
//
// What may come back: per item and gift type of the source invoice, the
// net sold quantity (sold less what its live returns took back) bounds
// QTY, the net issued quantity (issued by its issue vouchers less the
// ST_QTY of its returns) bounds ST_QTY, and what was sold but never issued
// bounds QTY - ST_QTY (`Calc_Inv_Item_Qtys`).
//
// Two stations returning the same source invoice at once: each save first
// takes the source invoice's header row (`Lock_Return_Source`, a statement
// that touches it: a row lock on MariaDB, the database's write lock on
// SQLite) before its own rows are written, so the second waits for the
// first to end; after its lines are written, `Check_Return_Within_Source`
// reads the source's quantities as they then stand (this return counted)
// and refuses with 1219 what went below 0.
//
// The source invoice's returned value RET_VAL changes by one statement
// (`RET_VAL = RET_VAL + amount`) with the audit columns, expected to touch
// exactly one row. Every value is bound.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo {

// Messages of the sales message table.
inline constexpr int kSA_Org_Inv_Required = 410;        // a return needs its source invoice
inline constexpr int kSA_Qty_Below_St_Qty = 1135;       // QTY below ST_QTY
inline constexpr int kSA_Ret_Date_Before_Org = 1211;    // return dated before its source
inline constexpr int kSA_Ret_Qty_Above_Sold = 1219;     // more than was sold, issued or is left
inline constexpr int kSA_Org_Inv_After_Ret = 1224;      // source dated after the return
// Distribution messages.
inline constexpr int kDS_Ret_Days_Passed = 20025;       // the days allowed for a return passed
inline constexpr int kDS_Distr_Can_Not_Return = 20026;  // CAN_NOT_RETURN set
inline constexpr int kDS_Change_Cancelled = 20031;      // an exchange cancelled with unmarked lines
inline constexpr int kDS_Expense_Inv_Return = 20033;    // a shipment's expense invoice
inline constexpr int kDS_Ret_Program_Lines = 20043;     // activation or program lines on the source
inline constexpr int kDS_Org_Paid_By_Bonus = 20064;     // a cash invoice paid partly with bonus

// The source type of a return type: "CA" for "RC", "CR" for "RD", "" for
// any other.
std::string Return_Source_Type(const std::string& ret_type);

// 0 when a return dated `ret_date` of a source dated `org_date` lies within
// `max_days`: the days between them plus 1 must not exceed the limit (so a
// limit of 0 refuses every return); else kDS_Ret_Days_Passed.
int Check_Return_Days(const std::string& org_date, const std::string& ret_date, int max_days);

// Which lines of a source invoice can be returned, by their gift types:
// all of them when one is a sold line (0); else only the lines of kind 13
// when there are any; else none.
std::vector<bool> Returnable_Rows(const std::vector<int>& gift_types);

// The source invoice's header as a return reads it.
struct Return_Source {
  std::string doc_date, distr_id, offer_date, ds_shipment;
  bool held = false;
  Decimal bonus;       // ACC_CURR_RATE: bonus spent on a cash invoice
  Decimal total_bp;    // TOTAL_BP
  Decimal activation_amount, activation_bp, programs_bp;  // CARD_AMNT, CHIQUE_VAL, OTHER_PAYMENT
  Decimal ret_val;     // RET_VAL
};
// 0 and the header; kErr_Code_Not_In_Master (-1106) when no live invoice of
// the type has the number; kErr_Code_Marked_Held (-1109) when it is held
// (`out` filled all the same); else the read's status.
int Read_Return_Source(const std::string& session_id, const std::string& org_type, const std::string& org_id,
                       Return_Source& out);

// 0, or kDS_Expense_Inv_Return when the invoice is a shipment's expense
// invoice (SHIP_AMOUNT_INV_ID of a shipment); else the read's status.
int Check_Not_Expense_Invoice(const std::string& session_id, const std::string& inv_id);

// Takes the source invoice's header row for the rest of the session's
// transaction. 0; kErr_Code_Not_In_Master when there is no such row; else
// the statement's status.
int Lock_Return_Source(const std::string& session_id, const std::string& org_type, const std::string& org_id);

// RET_VAL := RET_VAL + amount ('+') or - amount ('-') on the source
// invoice, LAST_DATE, LAST_USER and SENT with it, in one statement. 0;
// kErr_No_Data when it touched no row; else the statement's status.
int Update_Org_Return_Value(const std::string& session_id, const std::string& org_type, const std::string& org_id,
                            Decimal amount, char sign);

// One line of a return.
struct Return_Line {
  std::string item_id;
  int gift_type = 0;
  std::string s_serial;  // the source line's S_SERIAL, when known
  Decimal qty, st_qty;
};

// RET_QTY of each line's source line (found by its S_SERIAL when the line
// has one, else by type, number, item and gift type) := RET_QTY + QTY
// ('S', a save) or - QTY ('D', a delete), with the audit columns; a line
// without source line changes nothing. 0 or the first failing status.
int Update_Org_Ret_Qtys(const std::string& session_id, const std::string& org_type, const std::string& org_id,
                        const std::vector<Return_Line>& lines, char mode);

// After the return's lines are written: for every item and gift type of
// the lines, the source's net sold and net issued quantities as they now
// stand. 0; kSA_Ret_Qty_Above_Sold with the item when one went below 0 or
// more was invoiced than sold without issue; else the read's status.
int Check_Return_Within_Source(const std::string& session_id, const std::string& org_type,
                               const std::string& org_id, const std::vector<Return_Line>& lines,
                               std::string* failed_item = nullptr);

// The source lines' DLV_QTY, then RET_QTY and RET_ST_QTY, recomputed from
// its issue vouchers and live returns. 0 or the first failing status.
int Refresh_Source_Qtys(const std::string& session_id, const std::string& org_type, const std::string& org_id);

}  // namespace vdo
