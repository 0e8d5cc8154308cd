// Removing program or activation items from an invoice (see
// program_removal.h).
#include "distribution/documents/program_removal.h"

#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// Both the invoice lines (GIFT_TYPE) and the stock lines (RATIO) are matched by this one text, so
// the two deletes of a run remove the same kind. A PROGRAM_FOR of "2" gives "11"; an empty one
// gives "8".
std::string gift_text(const Program_Removal& removal) {
  return std::to_string(Program_Gift_Type(removal.program_for));
}

}  // namespace

// The comparison is by text after trimming, so " 2 " is activation while "02" falls to the program
// kind. No value is refused here.
int Program_Gift_Type(const std::string& program_for) {
  return Trim_Text(program_for) == "2" ? kActivation_Gift_Type : kProgram_Gift_Type;
}

// A missing shipment settles the answer before the status is read, so the status may then hold
// anything. Remove_Program_Items does not ask this question itself; the caller has to ask it
// before starting a run.
bool Program_Removal_Allowed(const std::string& ds_shipment, const std::string& ship_status) {
  if (Trim_Text(ds_shipment).empty()) return true;
  return Ship_Status_Not_Counted(Trim_Text(ship_status));
}

int Find_Issue_Voucher(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       std::string& vou_id, std::string& trans_type) {
  // Cleared first, so that a failed read or an invoice without an issue voucher leaves no number
  // from an earlier call behind.
  vou_id.clear();
  trans_type.clear();
  O_Query query;
  if (const int rc = Open_Bound_Lines(
          query, session_id,
          {"Select TRANS_TYPE, VOU_ID From &ST_Trans_Headers_Tbl", "Where TRNSF_TYPE = :TRNSF_TYPE",
           "And ORG_VOU = :ORG_VOU", "And TRANS_TYPE = :TRANS_TYPE", "Order By VOU_ID"},
          {{"TRNSF_TYPE", inv_type}, {"ORG_VOU", inv_id}, {"TRANS_TYPE", kST_Sales_Issue_Trans_Type}});
      rc != 0)
    return rc;
  // One row is read; the order by VOU_ID is what makes it the lowest number when the invoice has
  // several issue vouchers.
  if (query.Eof()) return kErr_No_Data;
  vou_id = Trim_Text(query.AsText("VOU_ID"));
  trans_type = Trim_Text(query.AsText("TRANS_TYPE"));
  return 0;
}

int Open_Program_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       int gift_type, O_Query& query) {
  // The item table is left-joined so that a line whose item has no ST_ITEM_TBL row is still
  // listed, with null names. An inner join would hide a line that Delete_Program_Lines still
  // deletes, and it would then be missing from the log.
  return Open_Bound_Lines(query, session_id,
                          {"Select A.COUNTER, A.ITEM_ID, A.QTY, A.ST_QTY, A.GIFT_TYPE,",
                           "  C.ANAME As ITEM_ANAME, C.LNAME As ITEM_LNAME",
                           "From &SA_Invoices_Items_Tbl A", "Left Join &ST_ITEM_TBL C On C.ITEM_ID = A.ITEM_ID",
                           "Where A.DOC_TYPE = :DOC_TYPE", "And A.DOC_ID = :DOC_ID", "And A.GIFT_TYPE = :GIFT_TYPE",
                           "Order By A.COUNTER"},
                          {{"DOC_TYPE", inv_type}, {"DOC_ID", inv_id}, {"GIFT_TYPE", std::to_string(gift_type)}});
}

int Open_Program_Vouchers(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                          O_Query& query) {
  // Unlike Find_Issue_Voucher this does not filter by TRANS_TYPE, because the stock lines of the
  // kind are to leave whatever voucher names the invoice, not just the sales issue.
  return Open_Bound_Lines(query, session_id,
                          {"Select TRANS_TYPE, VOU_ID From &ST_Trans_Headers_Tbl", "Where TRNSF_TYPE = :TRNSF_TYPE",
                           "And ORG_VOU = :ORG_VOU", "Order By TRANS_TYPE, VOU_ID"},
                          {{"TRNSF_TYPE", inv_type}, {"ORG_VOU", inv_id}});
}

int Load_Program_Lines(const std::string& session_id, const Program_Removal& removal,
                       std::vector<Program_Line>& lines) {
  lines.clear();
  O_Query query;
  // The gift type comes from the same function that Delete_Program_Lines uses, so the lines loaded
  // for the log and the lines deleted are chosen by one rule.
  if (const int rc = Open_Program_Lines(session_id, removal.inv_type, removal.inv_id,
                                        Program_Gift_Type(removal.program_for), query);
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    Program_Line line;
    line.item_id = Trim_Text(query.AsText("ITEM_ID"));
    // A quantity that cannot be read as a decimal becomes 0 and the load goes on, so the line
    // still reaches the log with its item.
    if (Text2Dec(query.AsText("QTY"), line.qty) != 0) line.qty = Decimal();
    lines.push_back(line);
  }
  return 0;
}

int Load_Program_Vouchers(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                          std::vector<Program_Voucher>& vouchers) {
  vouchers.clear();
  O_Query query;
  if (const int rc = Open_Program_Vouchers(session_id, inv_type, inv_id, query); rc != 0) return rc;
  // The keys are copied out of the query, so the list outlives it and can be handed to
  // Delete_Program_Stock_Lines later in the run.
  for (; !query.Eof(); query.Next())
    vouchers.push_back({Trim_Text(query.AsText("TRANS_TYPE")), Trim_Text(query.AsText("VOU_ID"))});
  return 0;
}

int Log_Removed_Program_Items(const std::string& session_id, const Program_Removal& removal,
                              const std::vector<Program_Line>& lines) {
  // The shared deleted-lines log: one TRANS_CODE for the run, COUNTER the
  // row number, the line's own REC_OWNER kept.
  std::vector<O_Flds> rows(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line without an item leaves its row empty instead of being dropped, which keeps the later
    // rows at their own positions. With the lines A, empty, B the log gets COUNTER 0001 for A and
    // 0003 for B.
    if (Trim_Text(lines[i].item_id).empty()) continue;
    rows[i].Add_Text_Fld("ITEM_ID", Trim_Text(lines[i].item_id));
    rows[i].Add_Text_Fld("QTY", Dec2Text(lines[i].qty));
    rows[i].Add_Text_Fld("REC_OWNER", kProgram_Del_Owner);
  }
  // The log rows name the sales issue voucher (st_vou_id) as well as the invoice. They come from
  // the caller's list, not from a new read, so that list must have been loaded before the lines
  // are deleted.
  return Log_Deleted_Rows(session_id,
                          Deleted_Voucher{kST_Sales_Issue_Trans_Type, removal.st_vou_id, removal.vou_date,
                                          removal.store_id, removal.distr_id, removal.inv_type, removal.inv_id},
                          rows);
}

int Clear_Program_Totals(const std::string& session_id, const Program_Removal& removal) {
  // The kind is decided through the gift type and not by testing PROGRAM_FOR again, so the amounts
  // cleared belong to the same kind as the lines deleted.
  const bool activation = Program_Gift_Type(removal.program_for) == kActivation_Gift_Type;
  O_Query query;
  if (const int rc = Exec_Bound_Lines(
          query, session_id,
          {"Update &AR_INV_TBL",
           activation ? "Set CARD_AMNT = :ZERO, CHIQUE_VAL = :ZERO" : "Set OTHER_PAYMENT = :ZERO",
           "Where FLAG_TYPE = :FLAG_TYPE", "And DOC_ID = :DOC_ID"},
          {{"ZERO", "0"}, {"FLAG_TYPE", removal.inv_type}, {"DOC_ID", removal.inv_id}});
      rc != 0)
    return rc;
  // A row count of 0 becomes kErr_No_Data, and Remove_Program_Items then stops before a line is
  // deleted. The log rows already written at that point are undone by the caller's rollback.
  return query.Rows_Affected() > 0 ? 0 : kErr_No_Data;
}

// The row count is not tested, so an invoice without lines of the kind gives 0 and the run goes on
// to the stock lines.
int Delete_Program_Lines(const std::string& session_id, const Program_Removal& removal) {
  O_Query query;
  return Exec_Bound_Lines(query, session_id,
                          {"Delete From &SA_Invoices_Items_Tbl", "Where DOC_TYPE = :DOC_TYPE",
                           "And DOC_ID = :DOC_ID", "And GIFT_TYPE = :GIFT_TYPE"},
                          {{"DOC_TYPE", removal.inv_type},
                           {"DOC_ID", removal.inv_id},
                           {"GIFT_TYPE", gift_text(removal)}});
}

int Delete_Program_Stock_Lines(const std::string& session_id, const Program_Removal& removal,
                               const std::vector<Program_Voucher>& vouchers) {
  for (const Program_Voucher& voucher : vouchers) {
    // Without a type the key TRANS_TYPE;VOU_ID is incomplete, so such an entry is passed over and
    // not treated as an error.
    if (Trim_Text(voucher.trans_type).empty()) continue;
    O_Query query;
    // RATIO holds the line's gift type, so lines of other gift types stay in the voucher. A
    // voucher that has none of the kind deletes nothing and still counts as done.
    if (const int rc = Exec_Bound_Lines(query, session_id,
                                        {"Delete From &ST_Trans_Details_Tbl", "Where TRANS_TYPE = :TRANS_TYPE",
                                         "And VOU_ID = :VOU_ID", "And RATIO = :RATIO"},
                                        {{"TRANS_TYPE", Trim_Text(voucher.trans_type)},
                                         {"VOU_ID", Trim_Text(voucher.vou_id)},
                                         {"RATIO", gift_text(removal)}});
        rc != 0)
      return rc;
  }
  return 0;
}

int Remove_Program_Items(const std::string& session_id, const Program_Removal& removal,
                         const std::vector<Program_Line>& lines, const std::vector<Program_Voucher>& vouchers) {
  // Both values are the key of the update and the deletes below, so an empty one is refused before
  // the log is written.
  if (Trim_Text(removal.inv_type).empty() || Trim_Text(removal.inv_id).empty()) return kErr_Empty_Key_Control;
  // The log comes first and the deletes last. Each later step tests rc, so the first failure skips
  // the rest and is the value returned.
  int rc = Log_Removed_Program_Items(session_id, removal, lines);
  if (rc == 0) rc = Clear_Program_Totals(session_id, removal);
  if (rc == 0) rc = Delete_Program_Lines(session_id, removal);
  if (rc == 0) rc = Delete_Program_Stock_Lines(session_id, removal, vouchers);
  return rc;
}

}  // namespace vdo
