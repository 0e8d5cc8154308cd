// Upkeep of the net-bonus rows (DS_MONTH_DISTR_NET_BONUS_TBL) after the
// monthly run: one distributor's row of a month and bonus type entered or
// corrected, the bonus of listed distributors held or released, and the
// bulk changes read from a spreadsheet (hold, remove, modify, add).
//
// Every value is bound; nothing here pastes an id, a date or a type into
// statement text. Each routine runs in the caller's transaction and writes
// nothing more once the session's error number is set (the builders'
// rule), so a failure rolls the whole change back.
//
// LNAME of a net-bonus row is both its second-language description and its
// payment code (distribution/network/pay_codes.h). A row whose LNAME holds a
// code keeps it: a corrected description goes to ANAME only, and LNAME is
// written only on a row without a code.
//
// Spreadsheets: the loaded table has the member's columns, all texts
// (`Set_Bonus_Sheet_Columns`). `Clean_Bonus_Sheet` drops heading rows (a
// DISTR_ID that collates between "A" and "Z" or between "a" and "z") and
// writes every other id in the distributor dictionary's code format. Rows
// are applied in table order through kept statements: STOP holds the rows
// of the month (of the type, both types with "0") giving the reason in
// ANAME; MODIFY sets TRANS_AMOUNT and BONUS_AMOUNT of the month and type;
// ADD inserts a new row whatever rows the month has; REMOVE deletes the
// month's rows (of the type, both with "0") of the listed ids in statements
// of at most `kBonus_Value_Batch` ids. The first failing row stops the
// loop. Nothing copies DS_MONTH_DISTR_NET_BONUS_TEMP_TBL into the net-bonus
// table; a month already paid may be changed (its payment rows stay, and
// the payment writer still refuses a second payment).
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo {

class O_Data_Table;
class O_Format;

// Ids per statement of the value-list changes (holding, removing).
inline constexpr int kBonus_Value_Batch = 500;

// One stored net-bonus row, as read.
struct T_Net_Bonus_Row {
  std::string distr_id;
  std::string period_date;
  std::string bonus_type;
  std::string exp_date;
  std::string trans_status;
  std::string aname;
  std::string lname;
  std::string trans_amount;
  std::string bonus_amount;
  std::string serial;
};

// The row of the distributor, month (its first day) and bonus type. 0 with
// the row; kErr_No_Data when there is none; a read's status.
int Read_Net_Bonus_Row(const std::string& session_id, const std::string& distr_id, const std::string& month,
                       const std::string& bonus_type, T_Net_Bonus_Row& row);

// One row of the upkeep screen. `serial` empty: a new row.
struct T_Net_Bonus_Entry {
  std::string distr_id;
  std::string month;  // the first day
  std::string bonus_type;
  std::string exp_date;
  std::string trans_status;
  std::string aname;
  std::string lname;
  Decimal trans_amount;
  Decimal bonus_amount;
  std::string serial;
};

// Writes the entry: a new one is inserted under module "SA" (its row id
// goes to `serial`); a stored one is updated by its row id (amounts,
// status, type, month, expiry date, ANAME; LNAME only while the row holds no
// payment code). 0; kDS_Invalid_Distr_Id for an empty distributor;
// kErr_Invalid_Date for a month that is no date; kErr_No_Data when the
// stored row is gone or its code changed meanwhile; a write's status.
int Save_Net_Bonus_Entry(const std::string& session_id, T_Net_Bonus_Entry& entry);

// TRANS_STATUS := status on the rows of the month and type whose
// distributor is listed, one statement per `kBonus_Value_Batch` ids. 0
// (also for an empty list: nothing runs); kErr_Invalid_Date; a write's
// status (the session's write then marked failed). `rows` counts the rows
// changed.
int Set_Net_Bonus_Status(const std::string& session_id, const std::string& month, const std::string& bonus_type,
                         const std::vector<std::string>& distr_ids, const std::string& status,
                         long long* rows = nullptr);

// ---- Spreadsheet changes

enum class T_Bonus_Sheet { stop, remove, modify, add };

// The columns of the member's sheet, in sheet order, all texts: DISTR_ID,
// then STOP_RESON (stop), BONUS_AMOUNT (modify), BONUS_AMOUNT and NOTES
// (add). Rows and columns the table had go first.
void Set_Bonus_Sheet_Columns(T_Bonus_Sheet kind, O_Data_Table& table);

// Heading rows deleted, from the last row to the first; every other id
// trimmed and written in the format (unchanged without one).
void Clean_Bonus_Sheet(O_Data_Table& table, O_Format* format);

struct T_Bonus_Sheet_Header {
  std::string month;       // BONUS_MONTH: any day of the month
  std::string bonus_type;  // "0" both (stop, remove), "1", "2"
  std::string exp_date;    // ADD's expiry date
};

// Applies the table's rows. 0; kErr_Invalid_Date for a month that is no
// date; kErr_Invalid_Data for a type the member does not take;
// kErr_Invalid_Number for an amount that is no number; kDS_No_Month_Bonus
// when STOP or MODIFY finds no row of the distributor to change; a write's
// status. On a failure `failed_row` (when given) is the table row it
// stopped at (0-based), -1 for a failure before any row, and the session's
// write is marked failed.
int Apply_Bonus_Sheet(const std::string& session_id, T_Bonus_Sheet kind, const T_Bonus_Sheet_Header& header,
                      const O_Data_Table& table, int* failed_row = nullptr);

}  // namespace vdo
