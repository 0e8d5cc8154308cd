// The stored rows the payment routines decide on, read with bound values
// and added up in decimals: a distributor's net-bonus rows
// (DS_MONTH_DISTR_NET_BONUS_TBL) and his payments (DS_PAY_FOR_DISTR_TBL)
// over a range of months (PERIOD_DATE, both ends included), of one bonus
// type or, for a blank type, of both. Each stored amount enters its
// `Decimal` once, as it is read.
//
// Unlike the display totals of distribution/core/shift_totals.h, a failed
// read answers its status: a payment is never decided on a total that a
// failed query left at 0.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

class O_Stream_Row;

// Runs the select with the texts bound by name, handing each row over; the
// query's status.
int Pay_Each_Row(const std::string& session_id, const TStringList& lines,
                 const std::vector<std::pair<std::string, std::string>>& bind,
                 const std::function<void(const O_Stream_Row&)>& row);

struct T_Net_Bonus_Sums {
  int rows = 0;
  Decimal trans_amount;    // TRANS_AMOUNT of every row, held ones included
  Decimal bonus_amount;    // BONUS_AMOUNT
  Decimal tax_ret_amount;  // TAX_RET_AMOUNT
  int held_rows = 0;       // rows whose TRANS_STATUS is "1"
  std::string held_reason; // ANAME of the first held row
};
// 0, or the read's status (kErr_Invalid_Data for an amount out of range).
int Read_Net_Bonus_Sums(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                        const std::string& from_date, const std::string& to_date, T_Net_Bonus_Sums& sums);

struct T_Paid_Bonus_Sums {
  int rows = 0;
  Decimal paid_amount;  // PAID_AMOUNT of every row
  // The greatest text of each column over the rows (empty without rows),
  // as MAX of the column gives it.
  std::string voucher;  // DS_PAY_FOR_DISTR
  std::string sl_loc_id;
  std::string doc_date;
  std::string aname;
  std::string lname;
  std::string id_card;
};
// 0, or the read's status.
int Read_Paid_Bonus_Sums(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                         const std::string& from_date, const std::string& to_date, T_Paid_Bonus_Sums& sums);

}  // namespace vdo
