// Correcting shipment numbers: giving early shipments new numbers in every
// table that holds their number (`Shipment_Number_Columns`,
// shipments_schema.h), changing their reference numbers, and the checks a
// renumbering grid makes at entry and again before it writes.
//
// A shipment may be renumbered while its status as a whole number is below
// 2 ("0", "1", or empty) or it is "6" (returned undelivered) and it is not
// void; the new number must be free. Renumbering writes no audit columns:
// LAST_DATE, LAST_USER and SENT of the rewritten rows stay as they were.
//
// Every routine takes the session id first, runs inside the caller's
// transaction (nothing commits here), binds every value, and returns 0 or
// the status named on its line.
#pragma once

#include <string>
#include <vector>

#include "distribution/shipments/shipments_schema.h"

namespace vdo {

// One row of a renumbering: the shipment and its new number ("" skips it).
struct Ship_Renumber_Row {
  std::string old_no;
  std::string new_no;
};

// The shipment may take a new number: 0; 20052 when no shipment has that
// number; 20037 when its status as a whole number is 2 or more (branch
// statuses "701".."705" included) other than "6"; 20045 when it is void;
// else the read's status.
int Check_Renumber_Old(const std::string& session_id, const std::string& shipment);

// The new number is free: 0; -1113 when a shipment holds it already; else
// the read's status.
int Check_Renumber_New(const std::string& session_id, const std::string& new_no);

// The rows with a new number: -1130 when two of them take the same new
// number or renumber the same shipment (`first_failed` the later row, from
// 0), else 0.
int Check_Renumber_Rows(const std::vector<Ship_Renumber_Row>& rows, int* first_failed = nullptr);

// Sets the column to `new_no` where it holds `old_no` (and the entry's kind
// and company), one bound update: its status (0 also when no row held the
// number, and for a company's system table that does not exist).
int Renumber_In_Table(const std::string& session_id, const Shipment_Number_Column& where, const std::string& old_no,
                      const std::string& new_no);

// `Renumber_In_Table` for every entry of `Shipment_Number_Columns`, in
// order; the first failure stops it and is returned (the caller's
// transaction then rolls everything back). The shipment's own row is
// renumbered only while it may be (status below "2" or "6", not void):
// -1176 when it no longer may or is gone (another station changed it
// after the checks).
int Renumber_Shipment(const std::string& session_id, const std::string& old_no, const std::string& new_no);

// The process: the rows checked again (`Check_Renumber_Rows`, then each
// row with a new number `Check_Renumber_Old` and `Check_Renumber_New`),
// then each renumbered in row order. The first refusal or failure is
// returned with its row (from 0) in `failed_row`, and nothing more is
// written; 0 when every row was renumbered (or none had a new number).
int Renumber_Shipments(const std::string& session_id, const std::vector<Ship_Renumber_Row>& rows,
                       int* failed_row = nullptr);

// The condition of a shipment that may take a reference number: live
// (VOID below "1" or null); `prefix` such as "A.".
std::string Ship_Ref_No_Filter(const std::string& prefix);

// REF_NO := ref_no on the live shipment: 0; 20045 when the shipment is
// void; 20052 when there is no such shipment; else the statement's status.
int Set_Shipment_Ref_No(const std::string& session_id, const std::string& shipment, const std::string& ref_no);

}  // namespace vdo
