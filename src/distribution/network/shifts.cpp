// Cashier shifts (see shifts.h).
#include "distribution/network/shifts.h"

#include <utility>
#include <vector>

#include "core/date_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/query.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/pay_rules.h"
#include "distribution/network/row_stream.h"

namespace vdo {
namespace {

// Reads shift rows, derives the date a shift opens on, and moves a shift between open and closed.
// The two screen checks only read, so their answer can be out of date by the time of the write.
// Open_Shift therefore locks the shift rows, repeats the reads and then updates, while Close_Shift
// relies on the condition in its single update. Both writes go through write_one, which turns a
// row count other than one into the caller's refusal code.
constexpr const char* kShift_Table = "DS_SHIFT_TBL";
constexpr const char* kOpen = "1";
constexpr const char* kClosed = "0";

// The static lives inside the function, so it is built on first use, and the returned reference
// lets the setter and Open_Shift share one object.
std::function<void()>& open_seam() {
  static std::function<void()> seam;
  return seam;
}

bool is_date(const std::string& text) { return Check_Pay_Date(Trim_Text(text)) == 0; }

// Takes the lock of every shift row of the company: one write that touches
// them, unless the transaction holds the database's write lock already.
int lock_shift_rows(const std::string& session_id) {
  const O_Table_Info* info = Find_Table_Info_By_Name(kShift_Table);
  if (info == nullptr) return kErr_No_Table;
  O_DB_Info* db = Get_Table_Info_DB_Info(session_id, info);
  Db_Connection* connection = db != nullptr ? db->connection() : nullptr;
  if (connection == nullptr) return kErr_No_Connection;
  if (connection->transaction_holds_write_lock()) return 0;
  O_Query query;
  // Setting the status to itself leaves the data as it was; the statement is run for the row locks
  // that the update takes.
  query.SQL() = {"Update &DS_SHIFT_TBL Set SHIFT_STATUS = SHIFT_STATUS", " Where SHIFT_ID Is Not Null"};
  return query.Exec_Query(session_id);
}

// Runs a bound write and answers its status, or `none` when it changed no
// row.
int write_one(const std::string& session_id, const TStringList& lines,
              const std::vector<std::pair<std::string, std::string>>& bind, int none) {
  O_Query query;
  query.SQL() = lines;
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  if (int rc = query.Exec_Query(session_id); rc != 0) return rc;
  // Callers put the expected status in the Where clause, so a row that another station has already
  // changed shows up here as a count of 0.
  return query.Rows_Affected() == 1 ? 0 : none;
}

}  // namespace

std::string Shift_Open_Date(const std::string& last_open_date, const std::string& init_date,
                            const std::string& working_date) {
  // A last opening on the 30th of a 31-day month gives the 31st, even if init_date is also filled.
  // The working_date fallback is returned trimmed but untested; Open_Shift tests the date it is
  // given.
  if (is_date(last_open_date)) return Date_Add_Days(Trim_Text(last_open_date), 1);
  if (is_date(init_date)) return Trim_Text(init_date);
  return Trim_Text(working_date);
}

int Read_Shift(const std::string& session_id, const std::string& shift_id, T_Shift_Row& row) {
  const std::string id = Trim_Text(shift_id);
  if (id.empty()) return kErr_Code_Not_In_Master;
  bool found = false;
  const int rc = Pay_Each_Row(session_id, {"select A.* from &DS_SHIFT_TBL A", "where A.SHIFT_ID = :SHIFT_ID"},
                              {{"SHIFT_ID", id}}, [&](const O_Stream_Row& q) {
                                // The callback runs for each row, and the flag keeps the first
                                // one. When no row arrives, the caller's `row` stays as it was.
                                if (found) return;
                                found = true;
                                row.shift_id = Trim_Text(q.Stored_Text("SHIFT_ID"));
                                row.aname = q.Stored_Text("ANAME");
                                row.lname = q.Stored_Text("LNAME");
                                row.held = Trim_Text(q.Stored_Text("HELD"));
                                row.status = Trim_Text(q.Stored_Text("SHIFT_STATUS"));
                                row.init_date = q.Is_Null("INIT_DATE") ? "" : q.AsDate("INIT_DATE");
                                row.last_open_date = q.Is_Null("LAST_OPEN_DATE") ? "" : q.AsDate("LAST_OPEN_DATE");
                              });
  // An empty result is no failure here: `found` decides, and the caller gets the master-data code
  // instead of kErr_No_Data.
  if (rc != 0 && rc != kErr_No_Data) return rc;
  return found ? 0 : kErr_Code_Not_In_Master;
}

int Find_Open_Shift_Id(const std::string& session_id, std::string& open_id) {
  bool found = false;
  const int rc = Pay_Each_Row(session_id,
                              {"select A.SHIFT_ID from &DS_SHIFT_TBL A", "where A.SHIFT_STATUS = :OPEN",
                               "order by A.SHIFT_ID"},
                              {{"OPEN", kOpen}}, [&](const O_Stream_Row& q) {
                                if (found) return;
                                found = true;
                                open_id = Trim_Text(q.Stored_Text("SHIFT_ID"));
                              });
  if (rc != 0 && rc != kErr_No_Data) return rc;
  return found ? 0 : kErr_No_Data;
}

int Check_Shift_Opening(const std::string& session_id, const std::string& shift_id,
                        const std::string& working_date, T_Shift_Row& row, std::string& open_date) {
  if (int rc = Read_Shift(session_id, shift_id, row); rc != 0) return rc;
  std::string open_id;
  const int rc = Find_Open_Shift_Id(session_id, open_id);
  // The sense is inverted: success of the search means an open shift exists, and kErr_No_Data is
  // the good case. `row` is already filled on this refusal, but `open_date` is not set.
  if (rc == 0) return kDS_Open_Shift_Exists;
  if (rc != kErr_No_Data) return rc;
  open_date = Shift_Open_Date(row.last_open_date, row.init_date, working_date);
  return 0;
}

int Check_Shift_Closing(const std::string& session_id, const std::string& shift_id, T_Shift_Row& row) {
  if (int rc = Read_Shift(session_id, shift_id, row); rc != 0) return rc;
  // Read_Shift has trimmed the status, so a padded "1" still counts as open.
  return row.status == kOpen ? 0 : kDS_Shift_Is_Closed;
}

int Open_Shift(const std::string& session_id, const std::string& shift_id, const std::string& open_date) {
  const std::string id = Trim_Text(shift_id);
  if (!is_date(open_date)) return kErr_Invalid_Date;
  if (id.empty()) return kErr_Code_Not_In_Master;
  // The lock must come before the reads below. Taken after them, two stations could both see no
  // open shift and each open a different one.
  if (int rc = lock_shift_rows(session_id); rc != 0) return rc;
  if (open_seam()) open_seam()();
  T_Shift_Row row;
  if (int rc = Read_Shift(session_id, id, row); rc != 0) return rc;
  std::string open_id;
  const int rc = Find_Open_Shift_Id(session_id, open_id);
  if (rc == 0) return kDS_Open_Shift_Exists;
  if (rc != kErr_No_Data) return rc;
  // The Is Null branch is needed because in SQL a comparison of NULL with <> is not true, so a
  // shift without a status could otherwise never be opened.
  return write_one(session_id,
                   {"Update &DS_SHIFT_TBL Set SHIFT_STATUS = :OPEN, LAST_OPEN_DATE = :OPEN_DATE",
                    " Where SHIFT_ID = :SHIFT_ID And (SHIFT_STATUS Is Null Or SHIFT_STATUS <> :OPEN)"},
                   {{"OPEN", kOpen}, {"OPEN_DATE", Trim_Text(open_date)}, {"SHIFT_ID", id}}, kDS_Open_Shift_Exists);
}

// No lock or earlier read is needed: of two closings of one shift, the later finds no row with
// status "1" and gets kDS_Shift_Is_Closed.
int Close_Shift(const std::string& session_id, const std::string& shift_id) {
  const std::string id = Trim_Text(shift_id);
  if (id.empty()) return kDS_Shift_Is_Closed;
  return write_one(session_id,
                   {"Update &DS_SHIFT_TBL Set SHIFT_STATUS = :CLOSED",
                    " Where SHIFT_ID = :SHIFT_ID And SHIFT_STATUS = :OPEN"},
                   {{"CLOSED", kClosed}, {"SHIFT_ID", id}, {"OPEN", kOpen}}, kDS_Shift_Is_Closed);
}

// An empty function switches the call off, since Open_Shift tests the seam before calling it.
void Set_Open_Shift_Seam(std::function<void()> seam) { open_seam() = std::move(seam); }

}  // namespace vdo
