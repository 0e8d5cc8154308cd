// Renumbering shipments and their reference numbers (see ship_renumber.h).
#include "distribution/shipments/ship_renumber.h"

#include <unordered_set>

#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/shipment_moves.h"

namespace vdo {
namespace {

// Gives shipments new numbers and sets their reference numbers, reporting each outcome as a status
// code. Renumber_Shipments works in two passes: it checks the whole request first and only then
// writes, row by row, through Renumber_Shipment, which walks the list of columns that hold a
// shipment number. The update of the shipment's own row repeats the conditions of the checks, so a
// change made between check and write is noticed. No state is kept between calls, and a failure
// midway leaves earlier updates for the caller's transaction to undo.
constexpr const char* kRenumber_Table = "DS_SHIPMENT_TBL";

// The shipment's row (status and void flag): 0, 20052 when none, else the
// read's status.
int read_shipment(const std::string& session_id, const std::string& shipment, O_Flds& row) {
  O_Flds keys;
  keys.Add_Text_Fld("DS_SHIPMENT", shipment);
  const int rc = Get_Table_Rec(session_id, kRenumber_Table, &keys, &row, "");
  return rc == kErr_No_Data ? kDS_No_Shipment_No : rc;
}

bool is_void(const O_Flds& row) { return Trim_Text(row.get_text("VOID")) == "1"; }

}  // namespace

int Check_Renumber_Old(const std::string& session_id, const std::string& shipment) {
  O_Flds row;
  if (const int rc = read_shipment(session_id, shipment, row); rc != 0) return rc;
  const std::string status = Trim_Text(row.get_text("SHIPMENT_STATUS"));
  // "6" is let through before the numeric test, which would otherwise refuse it: "1" and "6" pass,
  // "3" and "701" do not. This comes before the void test, so a shipment that is both delivered
  // and void is reported as delivered.
  if (status != "6" && Text2Int(status) >= 2) return kDS_Shipment_Delivered;
  if (is_void(row)) return kDS_Shipment_Void;
  return 0;
}

int Check_Renumber_New(const std::string& session_id, const std::string& new_no) {
  O_Flds keys;
  keys.Add_Text_Fld("DS_SHIPMENT", new_no);
  // Only existence matters, so no row is asked for. A successful read is the refusal here, and
  // kErr_No_Data is the good answer.
  const int rc = Get_Table_Rec(session_id, kRenumber_Table, &keys, nullptr, "");
  if (rc == 0) return kErr_Code_Exists;
  return rc == kErr_No_Data ? 0 : rc;
}

int Check_Renumber_Rows(const std::vector<Ship_Renumber_Row>& rows, int* first_failed) {
  std::unordered_set<std::string> taken, renumbered;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string new_no = Trim_Text(rows[i].new_no);
    if (new_no.empty()) continue;
    // Numbers are compared trimmed. Rows A to X and B to X fail at index 1 on the new number; A to
    // X and A to Y fail at index 1 on the old one.
    if (!taken.insert(new_no).second || !renumbered.insert(Trim_Text(rows[i].old_no)).second) {
      if (first_failed != nullptr) *first_failed = static_cast<int>(i);
      return kErr_Duplicated_Data;
    }
  }
  return 0;
}

int Renumber_In_Table(const std::string& session_id, const Shipment_Number_Column& where, const std::string& old_no,
                      const std::string& new_no) {
  const std::string column = where.column;
  // Table and column names cannot be bound, so they are joined into the text from the schema
  // entry; the numbers themselves go in as bound values.
  TStringList lines = {"Update &" + std::string(where.table), "Set " + column + " = :NEW_NO",
                       "Where " + column + " = :OLD_NO"};
  Bound_Values bind = {{"NEW_NO", new_no}, {"OLD_NO", old_no}};
  if (where.kind_column != nullptr) {
    lines.push_back("And " + std::string(where.kind_column) + " = :KIND");
    bind.emplace_back("KIND", where.kind);
  }
  if (where.company) {
    // A company without the system table of saved values has no marks.
    if (Check_Table_Exist(session_id, where.table) != 0) return 0;
    lines.push_back("And COMP_NO = :COMP_NO");
    bind.emplace_back("COMP_NO", Get_Session_Comp_Id(session_id));
  }
  O_Query query;
  return Exec_Bound_Lines(query, session_id, std::move(lines), bind);
}

namespace {

// The shipment's own row renumbered in one statement that states what the
// checks found (a status that may be renumbered, not void), its one row
// checked: -1176 when another station changed the shipment meanwhile.
int renumber_shipment_row(const std::string& session_id, const std::string& old_no, const std::string& new_no) {
  O_Query query;
  // The null tests are needed because a comparison with null is not true in SQL: a shipment with
  // no status or no void flag would otherwise match nothing and be reported as changed.
  const int rc = Exec_Bound_Lines(
      query, session_id,
      {"Update &DS_SHIPMENT_TBL", "Set DS_SHIPMENT = :NEW_NO", "Where DS_SHIPMENT = :OLD_NO",
       "And (SHIPMENT_STATUS < :COUNTED Or SHIPMENT_STATUS = :RETURNED Or SHIPMENT_STATUS Is Null)",
       "And (VOID < :VOID Or VOID Is Null)"},
      {{"NEW_NO", new_no}, {"OLD_NO", old_no}, {"COUNTED", "2"}, {"RETURNED", "6"}, {"VOID", "1"}});
  if (rc != 0) return rc;
  return query.Rows_Affected() == 1 ? 0 : kErr_Rec_Changed;
}

bool is_shipment_row(const Shipment_Number_Column& where) {
  return std::string(where.table) == kRenumber_Table && std::string(where.column) == "DS_SHIPMENT" &&
         where.kind_column == nullptr;
}

}  // namespace

int Renumber_Shipment(const std::string& session_id, const std::string& old_no, const std::string& new_no) {
  // The shipment's own row is updated wherever the list places it, so other columns may already
  // hold the new number when its guard refuses.
  for (const Shipment_Number_Column& where : Shipment_Number_Columns()) {
    const int rc = is_shipment_row(where) ? renumber_shipment_row(session_id, old_no, new_no)
                                          : Renumber_In_Table(session_id, where, old_no, new_no);
    if (rc != 0) return rc;
  }
  return 0;
}

int Renumber_Shipments(const std::string& session_id, const std::vector<Ship_Renumber_Row>& rows, int* failed_row) {
  // failed_row is written only on a failure; after a success it still holds whatever the caller
  // put there.
  auto fail = [failed_row](std::size_t row, int rc) {
    if (failed_row != nullptr) *failed_row = static_cast<int>(row);
    return rc;
  };
  int duplicate = -1;
  if (const int rc = Check_Renumber_Rows(rows, &duplicate); rc != 0) return fail(duplicate, rc);
  // Every row is checked against the stored numbers before the first write. With A and B both
  // stored, A to B followed by B to C is therefore refused at row 0, because B is still held, and
  // so is renumbering A to A.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (Trim_Text(rows[i].new_no).empty()) continue;
    if (const int rc = Check_Renumber_Old(session_id, Trim_Text(rows[i].old_no)); rc != 0) return fail(i, rc);
    if (const int rc = Check_Renumber_New(session_id, Trim_Text(rows[i].new_no)); rc != 0) return fail(i, rc);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (Trim_Text(rows[i].new_no).empty()) continue;
    if (const int rc = Renumber_Shipment(session_id, Trim_Text(rows[i].old_no), Trim_Text(rows[i].new_no)); rc != 0)
      return fail(i, rc);
  }
  return 0;
}

std::string Ship_Ref_No_Filter(const std::string& prefix) {
  // The outer parentheses keep the Or together when the condition is joined to others with And.
  // Prefix "A." gives (A.VOID < "1" Or A.VOID Is Null).
  return "(" + prefix + "VOID < \"1\" Or " + prefix + "VOID Is Null)";
}

int Set_Shipment_Ref_No(const std::string& session_id, const std::string& shipment, const std::string& ref_no) {
  O_Flds row;
  // The row is read first so that a missing and a void shipment get different statuses. The live
  // condition is also handed to the update below, so it does not rest on this read alone.
  if (const int rc = read_shipment(session_id, shipment, row); rc != 0) return rc;
  if (is_void(row)) return kDS_Shipment_Void;
  O_Flds keys, set;
  keys.Add_Text_Fld("DS_SHIPMENT", shipment);
  set.Add_Text_Fld("REF_NO", ref_no);
  return update_found_row(session_id, kRenumber_Table, &keys, Ship_Ref_No_Filter(""), set);
}

}  // namespace vdo
