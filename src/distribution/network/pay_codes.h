// Payment codes: the number given to each net-bonus row of a month
// (stored in LNAME of DS_MONTH_DISTR_NET_BONUS_TBL) that the distributor
// presents at the cash desk, and the check of a code entered there.
//
// Numbering a month: its rows (both bonus types) are read once, ordered by
// S_SERIAL then DISTR_ID, and numbered in memory from one start: the
// highest earlier code (the greatest LNAME, in text order, of the rows of
// earlier months that is made only of digits; descriptions kept there do
// not count) plus the month number plus 10, or without one the month's
// base, the month number plus 1150. Codes run up by one and restart at the
// base on reaching 998765. Each code is written with leading zeros to the
// width of the DS_OTP dictionary's code format (6 without the entry). Each
// row is written by the key it was read with (DISTR_ID, PERIOD_DATE,
// BONUS_TYPE and its S_SERIAL), getting its own code and a new S_SERIAL,
// 150 rows to a statement that joins the table to their keys and codes
// (prepared once and kept for the next statement of as many rows), in
// the caller's transaction; numbering again gives the same codes.
#pragma once

#include <string>

namespace vdo {

// The largest code plus one: a code reaching it restarts at the base.
inline constexpr int kPay_Code_Limit = 998765;

// Whether an LNAME holds a payment code: a text made only of digits.
bool Is_Pay_Code(const std::string& text);

// Numbers the rows of the month of `date`. 0; kErr_Invalid_Date for a text
// that is no date (nothing read); a read's status; or the first failed
// write's status (kErr_No_Data when a row changed under it), which also
// marks the session's transaction failed.
int Generate_Period_Pay_Codes(const std::string& session_id, const std::string& date);

// 0 when a net-bonus row of the distributor and period date (the month's
// first day) holds the code in LNAME (text comparison), else
// kDS_Invalid_OTP. An empty or null-like code ("000000", "-", ...) is
// refused without reading; kDS_Invalid_Distr_Id for a null-like
// distributor, kErr_Invalid_Date for a period that is no date; a failed
// read answers its status.
int Check_Bonus_Pay_Code(const std::string& session_id, const std::string& distr_id, const std::string& code,
                         const std::string& period_date);

}  // namespace vdo
