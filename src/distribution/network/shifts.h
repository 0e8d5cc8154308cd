// Cashier shifts (DS_SHIFT_TBL): the date a shift opens on, the checks of
// the opening and closing screens, and the two writes. At most one shift
// of the company is open (SHIFT_STATUS "1") at a time.
//
// States of a shift and the function behind each move:
//   closed ("0" or empty) --Open_Shift--> open ("1", LAST_OPEN_DATE = the
//   new working date) --Close_Shift--> closed.
// Opening runs inside the caller's (process) transaction: it first takes
// the lock of the company's shift rows (one write that touches them all; a
// transaction that holds the database's write lock already, as on SQLite,
// needs none), then tests again that no shift is open and only then writes
// the one row, its expected status stated in the statement. So two
// stations that both passed the screen's test leave one shift open; the
// other is refused with kDS_Open_Shift_Exists. Closing writes only a shift
// whose status is still "1" (its row count checked).
#pragma once

#include <functional>
#include <string>

namespace vdo {

inline constexpr int kDS_Open_Shift_Exists = 20009;  // "There is opend shift"
inline constexpr int kDS_Shift_Is_Closed = 20010;    // "Shift is Closed"

// A stored shift; dates "YYYY-MM-DD" or empty.
struct T_Shift_Row {
  std::string shift_id;
  std::string aname, lname;
  std::string held;
  std::string status;  // "1" open, else closed
  std::string init_date;
  std::string last_open_date;
};

// The working date of the next opening: the day after `last_open_date`
// when it is a date; else `init_date` when it is one; else `working_date`.
std::string Shift_Open_Date(const std::string& last_open_date, const std::string& init_date,
                            const std::string& working_date);

// The shift's row. 0; kErr_Code_Not_In_Master for an empty id or one that
// no row holds; a failed read's status.
int Read_Shift(const std::string& session_id, const std::string& shift_id, T_Shift_Row& row);

// The id of an open shift of the company (the first by id) into `open_id`.
// 0 when one is open; kErr_No_Data when none is; a failed read's status.
int Find_Open_Shift_Id(const std::string& session_id, std::string& open_id);

// The opening screen's test of a shift number: its row into `row` and the
// date it would open on into `open_date`. 0; kErr_Code_Not_In_Master;
// kDS_Open_Shift_Exists while any shift is open (the same one too); a
// failed read's status.
int Check_Shift_Opening(const std::string& session_id, const std::string& shift_id,
                        const std::string& working_date, T_Shift_Row& row, std::string& open_date);

// The closing screen's test: 0 for an open shift; kErr_Code_Not_In_Master;
// kDS_Shift_Is_Closed; a failed read's status.
int Check_Shift_Closing(const std::string& session_id, const std::string& shift_id, T_Shift_Row& row);

// Opens the shift on `open_date` (see above), in the caller's session
// transaction. 0; kErr_Invalid_Date for a text that is no date;
// kErr_Code_Not_In_Master; kDS_Open_Shift_Exists when a shift is open under
// the lock or the row is no longer closed; a failed statement's status
// (which marks the transaction failed).
int Open_Shift(const std::string& session_id, const std::string& shift_id, const std::string& open_date);

// Closes the open shift. 0; kDS_Shift_Is_Closed when the row is not open
// (any more) or does not exist; a failed statement's status.
int Close_Shift(const std::string& session_id, const std::string& shift_id);

// Test seam: called once Open_Shift holds the lock, before it tests again.
void Set_Open_Shift_Seam(std::function<void()> seam);

}  // namespace vdo
