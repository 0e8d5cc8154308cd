// Upkeep of the net-bonus rows (see net_bonus_upkeep.h).
#include "distribution/network/net_bonus_upkeep.h"

#include <algorithm>

#include "core/code_format.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/network/batch_insert.h"
#include "distribution/network/pay_codes.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/pay_rules.h"
#include "distribution/network/row_stream.h"

namespace vdo {
namespace {

// Enters, corrects, holds and deletes net-bonus rows, one at a time or in bulk, keying them on the
// first day of the month. A correction finds its row by S_SERIAL, while list and sheet changes
// find theirs by distributor, month and bonus type. The sheet routines build on one another: the
// column setup fixes the layout, cleaning settles the ids, and applying looks up DISTR_ID by name
// but reads the other cells by position. Cleaning has to come before applying, which only trims
// ids and would take a heading for a distributor. Nothing here commits or rolls back; that stays
// with the caller.
constexpr const char* kUpkeep_Table = "DS_MONTH_DISTR_NET_BONUS_TBL";

// A heading row's id: it collates between "A" and "Z" or "a" and "z".
bool heading_id(const std::string& id) { return (id >= "A" && id <= "Z") || (id >= "a" && id <= "z"); }

// Trims first, then folds whatever nonzero status the conversion gives into kErr_Invalid_Number,
// so callers see one code for a bad amount.
int read_amount(const std::string& text, Decimal& out) {
  return Text2Dec(Trim_Text(text), out) == 0 ? 0 : kErr_Invalid_Number;
}

// A failure of the sheet's loop: the session's write marked failed, so the
// change rolls back whatever the caller does next.
int sheet_failed(const std::string& session_id, int rc, int row, int* failed_row) {
  if (failed_row != nullptr) *failed_row = row;
  // The session records a negative code as it is and anything else as kErr_Invalid_Data, while the
  // caller still gets the original rc.
  mark_session_write_failed(session_id, rc < 0 ? rc : kErr_Invalid_Data);
  return rc;
}

// Only stop and remove take "0", because they can drop the type from their keys and reach both
// types. An added row must store one definite type, and modify has to name the type whose amounts
// it sets.
int check_sheet_type(T_Bonus_Sheet kind, const std::string& type) {
  const bool both_allowed = kind == T_Bonus_Sheet::stop || kind == T_Bonus_Sheet::remove;
  if (type == "1" || type == "2" || (both_allowed && type == "0")) return 0;
  return kErr_Invalid_Data;
}

// The keys of a distributor's rows of the month, of the type unless "0".
void month_keys(O_Flds& keys, const std::string& distr_id, const std::string& month, const std::string& type) {
  // An empty id leaves the distributor out of the keys, which then cover the whole month. The
  // removal relies on this and narrows the rows by its id list instead.
  if (!distr_id.empty()) keys.Add_Text_Fld("DISTR_ID", distr_id);
  keys.Add_Date_Fld("PERIOD_DATE", month);
  if (type != "0") keys.Add_Text_Fld("BONUS_TYPE", type);
}

// Collects trimmed ids and deletes them batch by batch, with month and type as shared keys. 1200
// filled rows give statements of 500, 500 and 200 ids.
int remove_rows(const std::string& session_id, const T_Bonus_Sheet_Header& header, const std::string& month,
                const O_Data_Table& table, int id_col, int* failed_row) {
  O_Flds keys;
  month_keys(keys, "", month, header.bonus_type);
  TStringList batch;
  int first = 0;
  // Runs one pass beyond the last row: that pass reads no cell and skips the size test, so the ids
  // left over from the last full batch are deleted too.
  for (int row = 0; row <= table.Rows_Count(); ++row) {
    if (row < table.Rows_Count()) {
      std::string id = Trim_Text(std::string(table.raw_cell(row, id_col)));
      if (!id.empty()) batch.push_back(std::move(id));
      if (static_cast<int>(batch.size()) < kBonus_Value_Batch) continue;
    }
    // A failed statement cannot be pinned on one id, so the row reported is where its batch began.
    // With every row filled, a failure in the second statement reports row 500.
    if (const int rc = Delete_Table_By_Value_List(session_id, kUpkeep_Table, &keys, "DISTR_ID", batch); rc != 0)
      return sheet_failed(session_id, rc, first, failed_row);
    batch.clear();
    first = row + 1;
  }
  return 0;
}

}  // namespace

int Read_Net_Bonus_Row(const std::string& session_id, const std::string& distr_id, const std::string& month,
                       const std::string& bonus_type, T_Net_Bonus_Row& row) {
  // Cleared before any check, so on an error or a missing row the caller never sees values from an
  // earlier read.
  row = {};
  if (int rc = Check_Pay_Date(month); rc != 0) return rc;
  bool found = false;
  const int rc =
      Pay_Each_Row(session_id,
                   {"Select A.DISTR_ID, A.PERIOD_DATE, A.BONUS_TYPE, A.EXP_DATE, A.TRANS_STATUS, A.ANAME, A.LNAME,",
                    " A.TRANS_AMOUNT, A.BONUS_AMOUNT, A.S_SERIAL From &DS_MONTH_DISTR_NET_BONUS_TBL A",
                    " Where A.DISTR_ID = :DISTR_ID And A.PERIOD_DATE = :PERIOD_DATE And A.BONUS_TYPE = :BONUS_TYPE",
                    " Order By A.S_SERIAL"},
                   {{"DISTR_ID", distr_id}, {"PERIOD_DATE", Month_First_Date(month)}, {"BONUS_TYPE", bonus_type}},
                   [&](const O_Stream_Row& q) {
                     // Should several rows match, the one with the lowest S_SERIAL wins; the later
                     // ones are still stepped through but ignored.
                     if (found) return;
                     found = true;
                     // The values are matched to the fields by position, so this order must follow
                     // the declaration of T_Net_Bonus_Row.
                     row = {q.Stored_Text("DISTR_ID"),     q.AsDate("PERIOD_DATE"),  q.Stored_Text("BONUS_TYPE"),
                            q.AsDate("EXP_DATE"),          q.Stored_Text("TRANS_STATUS"), q.Stored_Text("ANAME"),
                            q.Stored_Text("LNAME"),        q.Stored_Text("TRANS_AMOUNT"), q.Stored_Text("BONUS_AMOUNT"),
                            q.Stored_Text("S_SERIAL")};
                   });
  if (rc != 0) return rc;
  return found ? 0 : kErr_No_Data;
}

// A blank serial means insert, anything else means update; both share the field set built first.
// LNAME is left out of that set because only the later branches know whether it may be written.
int Save_Net_Bonus_Entry(const std::string& session_id, T_Net_Bonus_Entry& entry) {
  if (int rc = Check_Pay_Distr_Id(entry.distr_id); rc != 0) return rc;
  if (int rc = Check_Pay_Date(entry.month); rc != 0) return rc;
  const std::string month = Month_First_Date(entry.month);
  O_Flds set;
  set.Add_Text_Fld("DISTR_ID", Trim_Text(entry.distr_id));
  set.Add_Date_Fld("PERIOD_DATE", month);
  set.Add_Text_Fld("BONUS_TYPE", entry.bonus_type);
  set.Add_Date_Fld("EXP_DATE", entry.exp_date);
  // Any status other than "1", an empty one included, is stored as "0".
  set.Add_Text_Fld("TRANS_STATUS", entry.trans_status == "1" ? "1" : "0");
  set.Add_Text_Fld("ANAME", entry.aname);
  set.Add_Text_Fld("TRANS_AMOUNT", Dec2Text(entry.trans_amount));
  set.Add_Text_Fld("BONUS_AMOUNT", Dec2Text(entry.bonus_amount));
  if (Trim_Text(entry.serial).empty()) {
    set.Add_Text_Fld("LNAME", entry.lname);
    set.Add_Text_Fld("S_SERIAL", New_Unique_Id());
    const int rc = Add_Table_Rec(session_id, "SA", kUpkeep_Table, set);
    // The serial is handed back only after a successful insert, so an entry whose insert failed
    // still counts as new when saved again.
    if (rc == 0) entry.serial = set.AsText("S_SERIAL");
    return rc;
  }
  // The stored LNAME decides: a payment code stays. The update is keyed by
  // the LNAME read, so a code given meanwhile is never written over.
  std::string stored_lname;
  bool found = false;
  if (int rc = Pay_Each_Row(session_id,
                            {"Select A.LNAME From &DS_MONTH_DISTR_NET_BONUS_TBL A", " Where A.S_SERIAL = :S_SERIAL"},
                            {{"S_SERIAL", entry.serial}},
                            [&](const O_Stream_Row& q) {
                              found = true;
                              stored_lname = q.Stored_Text("LNAME");
                            });
      rc != 0)
    return rc;
  if (!found) {
    mark_session_write_failed(session_id, kErr_No_Data);
    return kErr_No_Data;
  }
  O_Flds keys;
  keys.Add_Text_Fld("S_SERIAL", entry.serial);
  std::string condition;
  if (Is_Pay_Code(stored_lname)) {
    // With a code stored, LNAME becomes part of the key and stays out of the written fields. If it
    // changed since the read, no row matches and the update reports kErr_No_Data.
    keys.Add_Text_Fld("LNAME", stored_lname);
  } else {
    set.Add_Text_Fld("LNAME", entry.lname);
  }
  return update_found_row(session_id, kUpkeep_Table, &keys, condition, set);
}

// Writes the status exactly as given and matches the type literally, so "0" does not stand for
// both types here.
int Set_Net_Bonus_Status(const std::string& session_id, const std::string& month, const std::string& bonus_type,
                         const std::vector<std::string>& distr_ids, const std::string& status, long long* rows) {
  if (rows != nullptr) *rows = 0;
  if (int rc = Check_Pay_Date(month); rc != 0) return rc;
  // 1001 ids run as three statements of 500, 500 and 1. If a later one fails, the earlier ones
  // have already run, and the mark on the session is what makes the whole change roll back.
  for (std::size_t from = 0; from < distr_ids.size(); from += kBonus_Value_Batch) {
    const std::size_t to = std::min(distr_ids.size(), from + kBonus_Value_Batch);
    O_Query query;
    TStringList& sql = query.SQL();
    sql.push_back("Update &DS_MONTH_DISTR_NET_BONUS_TBL Set TRANS_STATUS = :TRANS_STATUS");
    sql.push_back(" Where PERIOD_DATE = :PERIOD_DATE And BONUS_TYPE = :BONUS_TYPE And DISTR_ID In (");
    for (std::size_t i = from; i < to; ++i) {
      // Numbering restarts at D_0 for each statement, since each has its own query and parameters.
      const std::string name = "D_" + std::to_string(i - from);
      sql.push_back((i > from ? "," : "") + std::string(":") + name);
      query.Params().Set_Text(name, Trim_Text(distr_ids[i]));
    }
    sql.push_back(")");
    query.Params().Set_Text("TRANS_STATUS", status);
    query.Params().Set_Text("PERIOD_DATE", Month_First_Date(month));
    query.Params().Set_Text("BONUS_TYPE", bonus_type);
    if (const int rc = query.Exec_Query(session_id); rc != 0) {
      mark_session_write_failed(session_id, rc);
      return rc;
    }
    // Adds up over the batches; after a failure it holds the count of the statements that
    // succeeded before it.
    if (rows != nullptr) *rows += query.Rows_Affected();
  }
  return 0;
}

// The column order is a contract with Apply_Bonus_Sheet, which takes the reason or amount from the
// second column and the notes from the third, whatever their names.
void Set_Bonus_Sheet_Columns(T_Bonus_Sheet kind, O_Data_Table& table) {
  table.Clear();
  table.Add_text_Column("DISTR_ID");
  switch (kind) {
    case T_Bonus_Sheet::stop:
      table.Add_text_Column("STOP_RESON");
      break;
    case T_Bonus_Sheet::remove:
      break;
    case T_Bonus_Sheet::modify:
      table.Add_text_Column("BONUS_AMOUNT");
      break;
    case T_Bonus_Sheet::add:
      table.Add_text_Column("BONUS_AMOUNT");
      table.Add_text_Column("NOTES");
      break;
  }
}

void Clean_Bonus_Sheet(O_Data_Table& table, O_Format* format) {
  const int col = table.Get_Col_Index("DISTR_ID");
  // A table without the id column is left untouched and no error is given; applying it is what
  // reports kErr_Invalid_Data.
  if (col < 0) return;
  // Going upwards keeps the remaining row numbers valid, because a deletion shifts only the rows
  // below, which are already done.
  for (int row = table.Rows_Count() - 1; row >= 0; --row) {
    std::string id = Trim_Text(std::string(table.raw_cell(row, col)));
    // Tested before formatting, on the id as typed: "DISTR_ID" falls between "A" and "Z" and goes,
    // while "1001" sorts before "A" and stays.
    if (heading_id(id)) {
      table.Delete_Record(row);
      continue;
    }
    if (format != nullptr) id = format->Adjust_Format_Text(id);
    table.Set_Value_astext(row, col, id);
  }
}

// Checks the header first, then hands removal to its batched routine and works through the other
// kinds row by row, stopping at the first failure.
int Apply_Bonus_Sheet(const std::string& session_id, T_Bonus_Sheet kind, const T_Bonus_Sheet_Header& header,
                      const O_Data_Table& table, int* failed_row) {
  if (failed_row != nullptr) *failed_row = -1;
  if (int rc = Check_Pay_Date(header.month); rc != 0) return sheet_failed(session_id, rc, -1, failed_row);
  if (int rc = check_sheet_type(kind, header.bonus_type); rc != 0) return sheet_failed(session_id, rc, -1, failed_row);
  // Only an added row stores the expiry date, so the other kinds ignore a bad one; a blank date is
  // accepted.
  if (kind == T_Bonus_Sheet::add && !Trim_Text(header.exp_date).empty()) {
    if (int rc = Check_Pay_Date(header.exp_date); rc != 0) return sheet_failed(session_id, rc, -1, failed_row);
  }
  // A session that has already failed gets its own error back before any row is touched, and
  // failed_row stays -1.
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  const std::string month = Month_First_Date(header.month);
  const int id_col = table.Get_Col_Index("DISTR_ID");
  if (id_col < 0) return sheet_failed(session_id, kErr_Invalid_Data, -1, failed_row);
  if (kind == T_Bonus_Sheet::remove) return remove_rows(session_id, header, month, table, id_col, failed_row);

  // A missing column becomes -1 and reads as empty text, so a narrow table causes no read outside
  // its columns.
  const int col2 = table.Columns_Count() > 1 ? 1 : -1;
  const int col3 = table.Columns_Count() > 2 ? 2 : -1;
  const auto cell = [&](int row, int col) {
    return col < 0 ? std::string() : std::string(table.raw_cell(row, col));
  };
  O_Batch_Insert inserts(session_id, "SA", kUpkeep_Table);
  for (int row = 0; row < table.Rows_Count(); ++row) {
    const std::string id = Trim_Text(cell(row, id_col));
    // Rows without an id are passed over, not treated as failures.
    if (id.empty()) continue;
    int rc = 0;
    if (kind == T_Bonus_Sheet::stop) {
      O_Flds keys;
      // With type "0" the key has no BONUS_TYPE, so one sheet row holds the distributor's rows of
      // both types.
      month_keys(keys, id, month, header.bonus_type);
      O_Flds set;
      set.Add_Text_Fld("TRANS_STATUS", "1");
      set.Add_Text_Fld("ANAME", cell(row, col2));
      rc = update_found_row(session_id, kUpkeep_Table, &keys, "", set);
    } else {
      Decimal amount;
      // Modify and add share this parse, and a bad amount skips both branches and reaches the
      // common failure exit.
      rc = read_amount(cell(row, col2), amount);
      if (rc == 0 && kind == T_Bonus_Sheet::modify) {
        O_Flds keys;
        month_keys(keys, id, month, header.bonus_type);
        O_Flds set;
        set.Add_Text_Fld("TRANS_AMOUNT", Dec2Text(amount));
        set.Add_Text_Fld("BONUS_AMOUNT", Dec2Text(amount));
        rc = update_found_row(session_id, kUpkeep_Table, &keys, "", set);
      } else if (rc == 0) {
        // No look-up comes first, so a distributor listed twice is handed to the insert twice.
        O_Flds rec;
        rec.Add_Text_Fld("DISTR_ID", id);
        rec.Add_Date_Fld("PERIOD_DATE", month);
        rec.Add_Date_Fld("EXP_DATE", header.exp_date);
        rec.Add_Text_Fld("BONUS_TYPE", header.bonus_type);
        rec.Add_Text_Fld("TRANS_STATUS", "0");
        rec.Add_Text_Fld("ANAME", cell(row, col3));
        rec.Add_Text_Fld("TRANS_AMOUNT", Dec2Text(amount));
        rec.Add_Text_Fld("BONUS_AMOUNT", Dec2Text(amount));
        rc = inserts.Add(rec);
      }
    }
    // A distributor without a row to change is no change made.
    if (rc == kErr_No_Data) rc = kDS_No_Month_Bonus;
    if (rc != 0) return sheet_failed(session_id, rc, row, failed_row);
  }
  // Rows still waiting in the batch are written here. A failure at this point belongs to no single
  // row, so the last table row is reported, which is -1 for an empty table.
  if (const int rc = inserts.Flush(); rc != 0) return sheet_failed(session_id, rc, table.Rows_Count() - 1, failed_row);
  return 0;
}

}  // namespace vdo
