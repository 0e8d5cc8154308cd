// The one writer of payment rows (DS_PAY_FOR_DISTR_TBL): the monthly
// voucher, the late voucher and the automatic payment all save through it,
// and nothing else inserts into that table.
//
// A payment row pays one distributor's net bonus of one month and bonus
// type (its key: DISTR_ID, PERIOD_DATE as the month's first day,
// BONUS_TYPE), in full and once. For the keys of one voucher, or of a batch
// of vouchers, inside the caller's session transaction (its own one when
// the caller holds none, committed at the end):
//   1. every row's input is checked: voucher id (DS_PAY_FOR_DISTR) not
//      blank and PAID_AMOUNT a number above 0 once rounded to the
//      amount's decimals (`Read_Pay_Amount`; kErr_Invalid_Data); the field
//      then holds that decimal, which is what is compared and stored; the
//      distributor not null-like (kDS_Invalid_Distr_Id), PERIOD_DATE a date
//      (kErr_Invalid_Date), BONUS_TYPE "1" or "2" (kErr_Invalid_Data), no
//      key twice in a voucher (kErr_Invalid_Data);
//   2. the keys' net-bonus rows are locked, in key order, by one write that
//      touches them (a statement per hundred keys), so that another
//      station paying or holding the same month waits for this transaction
//      to end; where the transaction holds the database's write lock
//      already (SQLite) nothing needs locking;
//   3. under the locks each voucher's rows are read again (the keys the
//      caller read under locks of its own and hands over are taken as
//      read): a key without
//      net-bonus rows is refused with kDS_No_Month_Bonus, a held row with
//      kDS_Bonus_Is_Held and its reason, a stored payment (or one made by
//      an earlier voucher of the batch) with kDS_Bonus_Is_Paid naming the
//      voucher, date and centre that paid it; an amount above the month's
//      balance (the sum of TRANS_AMOUNT less what is paid, in decimals,
//      rounded to the amount's decimals)
//      with kDS_Paid_Above_Bonus, below it with kErr_Invalid_Data; a read
//      that fails refuses with its status;
//   4. only when every row of a voucher passed are its rows inserted (with
//      the audit columns and row id of the statement builders). The
//      database's unique key on the payment key refuses a second payment
//      by itself: that refusal takes back the voucher's rows written so
//      far and answers kDS_Bonus_Is_Paid with the same text.
// A refused voucher leaves nothing of itself and does not set the
// session's error number: the refusal names the failing key and the caller
// decides whether its transaction goes on. A failed statement (lock or
// insert) marks the session's transaction failed as every write does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "distribution/network/pay_reads.h"

namespace vdo {

class O_Flds;

// What a refused voucher is told; status 0 for a voucher written.
struct T_Pay_Refusal {
  int status = 0;
  std::string distr_id;     // the failing key
  std::string period_date;
  std::string bonus_type;
  std::string amessage;     // cp1256, first language
  std::string lmessage;     // second language
};

// Writes one voucher's rows (each a field list holding at least
// DS_PAY_FOR_DISTR, DISTR_ID, PERIOD_DATE, BONUS_TYPE and PAID_AMOUNT,
// and whatever else the voucher stores: SL_LOC_ID, DOC_DATE, ANAME, LNAME,
// ID_CARD, COUNTER, MONTH_BONUS, PREV_PAID, TAX_RET_AMOUNT, PAY_TYPE,
// DETAILED, DS_SHIPMENT, REC_OWNER, SENT). The lists get the added audit
// fields. 0, or the status of the refusal (filled when given).
int Write_Pay_Voucher(const std::string& session_id, const std::vector<O_Flds*>& rows,
                      T_Pay_Refusal* refusal = nullptr);

// Locks, inside the session's transaction, the net-bonus rows of the
// distributors of the bonus type from the date on (one write per 500
// distributors that touches them), as step 2 locks a voucher's keys, so
// that what the transaction reads of those distributors' months next stays
// true until it ends: another station paying or holding one of them waits.
// Nothing to lock where the transaction holds the write lock (SQLite). 0,
// or the write's status (the session's transaction is then failed).
int Lock_Pay_Distrs(const std::string& session_id, const std::vector<std::string>& distr_ids,
                    const std::string& bonus_type, const std::string& from_date);

// What a payer read of one payment key, in the session transaction that
// writes it, after `Lock_Pay_Distrs` locked the key's distributor, type
// and months: the key's net-bonus rows (rows, TRANS_AMOUNT of all of
// them, the held ones and the first one's ANAME; the rows whose stored
// PERIOD_DATE is the key's month) and its payments (rows, PAID_AMOUNT, the
// greatest DS_PAY_FOR_DISTR, SL_LOC_ID and DOC_DATE), as step 3 reads them.
struct T_Pay_Key_Read {
  std::string distr_id, period_date, bonus_type;
  T_Net_Bonus_Sums net;
  T_Paid_Bonus_Sums paid;
};

// Writes a batch of vouchers under one set of locks; each voucher stands or
// is refused on its own, its outcome in `outcomes` (one per voucher, in
// order). `read`, when given, holds keys read as `T_Pay_Key_Read` says:
// they are neither locked nor read again (other keys are). 0 when every
// voucher was written, else
// the first refusal's status; a failed lock refuses every voucher with its
// status.
int Write_Pay_Vouchers(const std::string& session_id, const std::vector<std::vector<O_Flds*>>& vouchers,
                       std::vector<T_Pay_Refusal>& outcomes, const std::vector<T_Pay_Key_Read>* read = nullptr);

// The test seam, called with "locked" once the keys are locked (before
// anything is read again) and with "checked" when a voucher passed its
// checks (before its first insert); inside the transaction. Null switches
// it off.
using T_Pay_Once_Seam = std::function<void(const std::string& step)>;
void Set_Pay_Once_Seam(T_Pay_Once_Seam seam);

// Makes the payment key (DISTR_ID, PERIOD_DATE, BONUS_TYPE) of
// DS_PAY_FOR_DISTR_TBL unique for the session's company, outside any
// transaction, once the schema is made. A table that holds the same key
// twice keeps its rows and its plain index: each such key is written to
// the error log with its vouchers, and the writer's locked reading refuses
// any further payment of it. 0 (also then, and when the unique index is
// there already); kErr_No_Table without the table's catalogue entry;
// kErr_No_Connection; kErr_Db_In_Progress inside a transaction; a read's
// status; kErr_Db_Write when the index cannot be made.
int Ensure_Pay_Once_Key(const std::string& session_id);

}  // namespace vdo
