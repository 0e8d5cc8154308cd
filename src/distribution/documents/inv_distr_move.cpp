// Moving an invoice chain to another distributor (see inv_distr_move.h).
#include "distribution/documents/inv_distr_move.h"

#include <vector>

#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/core/stock_qty.h"
#include "distribution/network/pay_rules.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// DISTR_ID := new on the AR_INV_TBL row of type;number: 0, kErr_No_Data
// when no row matched, else the statement's status.
int move_invoice_row(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                     const std::string& new_distr) {
  O_Query query;
  if (const int rc = Exec_Bound_Lines(query, session_id,
                                      {"Update &AR_INV_TBL", "Set DISTR_ID = :NEW_DISTR",
                                       "Where FLAG_TYPE = :FLAG_TYPE", "And DOC_ID = :DOC_ID"},
                                      {{"NEW_DISTR", new_distr}, {"FLAG_TYPE", inv_type}, {"DOC_ID", inv_id}});
      rc != 0)
    return rc;
  return query.Rows_Affected() > 0 ? 0 : kErr_No_Data;
}

// CUS_VEN_ID := new on every stock voucher of the invoice (none is no
// failure).
int move_stock_vouchers(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                        const std::string& new_distr) {
  O_Query query;
  return Exec_Bound_Lines(query, session_id,
                          {"Update &ST_Trans_Headers_Tbl", "Set CUS_VEN_ID = :NEW_DISTR",
                           "Where TRNSF_TYPE = :TRNSF_TYPE", "And ORG_VOU = :ORG_VOU"},
                          {{"NEW_DISTR", new_distr}, {"TRNSF_TYPE", inv_type}, {"ORG_VOU", inv_id}});
}

// The form kept in Distr_Move::moved: type CA and number 15 give "CA;15", so the same number under
// CR would be a separate entry.
std::string chain_key(const std::string& inv_type, const std::string& inv_id) { return inv_type + ";" + inv_id; }

}  // namespace

// The type is trimmed before it is compared, so "CA " still gives "RC".
std::string Move_Return_Type(const std::string& inv_type) { return Trim_Text(inv_type) == "CA" ? "RC" : "RD"; }

std::string Load_Stock_Voucher_Id(const std::string& session_id, const std::string& inv_type,
                                  const std::string& inv_id) {
  // An empty number is answered without a query, as it would match vouchers whose ORG_VOU is
  // empty.
  if (Trim_Text(inv_id).empty()) return "";
  O_Query query;
  // A failed read and an invoice without an issue voucher both give "", so a caller cannot tell
  // them apart.
  if (Open_Bound_Lines(query, session_id,
                       {"Select VOU_ID From &ST_Trans_Headers_Tbl", "Where TRANS_TYPE = :TRANS_TYPE",
                        "And TRNSF_TYPE = :TRNSF_TYPE", "And ORG_VOU = :ORG_VOU", "Order By VOU_ID"},
                       {{"TRANS_TYPE", kST_Sales_Issue_Trans_Type}, {"TRNSF_TYPE", inv_type}, {"ORG_VOU", inv_id}}) != 0 ||
      query.Eof())
    return "";
  return Trim_Text(query.AsText("VOU_ID"));
}

int Run_Change_Distr(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                     const std::string& new_distr) {
  const std::string type = Trim_Text(inv_type);
  if (type != "CA" && type != "CR") return kErr_Invalid_Data;
  if (Trim_Text(inv_id).empty()) return kErr_Empty_Key_Control;
  if (Trim_Text(new_distr).empty()) return kDS_Invalid_Distr_Id;
  O_Query invoice;
  if (const int rc = Open_Bound_Lines(invoice, session_id,
                                      {"Select DISTR_ID, DOC_DATE From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE",
                                       "And DOC_ID = :DOC_ID"},
                                      {{"FLAG_TYPE", type}, {"DOC_ID", inv_id}});
      rc != 0)
    return rc;
  if (invoice.Eof()) return kErr_Code_Not_In_Master;
  // These values are set once, from the invoice the run starts on, and the later steps only read
  // them. That is how a log row further down the chain still carries the first invoice's old
  // distributor and date.
  Distr_Move move;
  move.new_distr = Trim_Text(new_distr);
  move.old_distr = Trim_Text(invoice.AsText("DISTR_ID"));
  move.vou_date = invoice.AsDate("DOC_DATE");
  // Both sides are trimmed, so a difference in surrounding blanks alone does not count as a move.
  if (move.old_distr == move.new_distr) return kDS_Same_Distr;
  return Move_Inv_To_Distr(session_id, move, type, inv_id);
}

int Move_Inv_To_Distr(const std::string& session_id, Distr_Move& move, const std::string& inv_type,
                      const std::string& inv_id) {
  // The invoice is marked before any work, because Move_Change_Inv calls back into this method.
  // With 10 exchanged for 11 and 11 for 10, the third call finds 10 already in the set and returns
  // 0, and the two open calls then finish their own rows.
  if (!move.moved.insert(chain_key(inv_type, inv_id)).second) return 0;
  int rc = Move_Return_Invs(session_id, inv_type, inv_id, move.new_distr);
  if (rc == 0) rc = move_invoice_row(session_id, inv_type, inv_id, move.new_distr);
  if (rc == 0) rc = move_stock_vouchers(session_id, inv_type, inv_id, move.new_distr);
  // The rest of the chain is moved inside this step, before this invoice is logged. If 10 was
  // exchanged for 11, the log row of 11 is therefore written before that of 10.
  if (rc == 0) rc = Move_Change_Inv(session_id, move, inv_type, inv_id);
  if (rc == 0) rc = Log_Distr_Change(session_id, move, inv_type, inv_id);
  return rc;
}

int Move_Return_Invs(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                     const std::string& new_distr) {
  // Returns carry their own type, so both the search and the updates below use ret_type and not
  // the invoice's type. Returns are neither added to the moved set nor logged.
  const std::string ret_type = Move_Return_Type(inv_type);
  // An empty number would take every return without an original.
  if (Trim_Text(inv_id).empty()) return kErr_Empty_Key_Control;
  // The numbers are collected first and the query goes out of scope with the inner block, so the
  // reading query is gone before the updates change the same table.
  std::vector<std::string> returns;
  {
    O_Query query;
    if (const int rc = Open_Bound_Lines(query, session_id,
                                        {"Select DOC_ID From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE",
                                         "And ORG_INV_ID = :ORG_INV_ID", "Order By DOC_ID"},
                                        {{"FLAG_TYPE", ret_type}, {"ORG_INV_ID", inv_id}});
        rc != 0)
      return rc;
    for (; !query.Eof(); query.Next()) returns.push_back(Trim_Text(query.AsText("DOC_ID")));
  }
  for (const std::string& ret_id : returns) {
    // A return that has vanished since it was listed stops the run here with kErr_No_Data, while
    // one without stock vouchers passes the next step.
    if (const int rc = move_invoice_row(session_id, ret_type, ret_id, new_distr); rc != 0) return rc;
    if (const int rc = move_stock_vouchers(session_id, ret_type, ret_id, new_distr); rc != 0) return rc;
  }
  return 0;
}

int Move_Change_Inv(const std::string& session_id, Distr_Move& move, const std::string& inv_type,
                    const std::string& inv_id) {
  // Both values are copied out so that the query ends with its block, before the recursion opens
  // further ones. Otherwise each link of the chain would hold its query while the links below it
  // run.
  std::string change_id, new_inv_id;
  {
    O_Query query;
    if (const int rc = Open_Bound_Lines(query, session_id,
                                        {"Select DS_CHANGE_INV, NEW_INV_ID From &DS_CHANGE_INV_TBL",
                                         "Where ORG_INV_TYPE = :ORG_INV_TYPE", "And ORG_INV_ID = :ORG_INV_ID",
                                         "Order By DS_CHANGE_INV"},
                                        {{"ORG_INV_TYPE", inv_type}, {"ORG_INV_ID", inv_id}});
        rc != 0)
      return rc;
    // No exchange row is the normal end of the chain, so it counts as success.
    if (query.Eof()) return 0;
    change_id = Trim_Text(query.AsText("DS_CHANGE_INV"));
    new_inv_id = Trim_Text(query.AsText("NEW_INV_ID"));
  }
  // The new invoice is followed under the same type as the original. An exchange row without a new
  // number moves only itself.
  if (!new_inv_id.empty())
    if (const int rc = Move_Inv_To_Distr(session_id, move, inv_type, new_inv_id); rc != 0) return rc;
  O_Query query;
  if (const int rc = Exec_Bound_Lines(query, session_id,
                                      {"Update &DS_CHANGE_INV_TBL", "Set DISTR_ID = :NEW_DISTR",
                                       "Where DS_CHANGE_INV = :DS_CHANGE_INV"},
                                      {{"NEW_DISTR", move.new_distr}, {"DS_CHANGE_INV", change_id}});
      rc != 0)
    return rc;
  // The row was read just above, so matching nothing here means it went in between, and the run
  // has to stop.
  return query.Rows_Affected() > 0 ? 0 : kErr_No_Data;
}

int Log_Distr_Change(const std::string& session_id, const Distr_Move& move, const std::string& inv_type,
                     const std::string& inv_id) {
  O_Flds rec;
  // Each log row gets its own new TRANS_CODE, which is why COUNTER can stay the same for all of
  // them.
  rec.Add_Text_Fld("TRANS_CODE", New_Unique_Id());
  rec.Add_Text_Fld("COUNTER", "0001");
  rec.Add_Text_Fld("ITEM_ID", move.new_distr);
  // DISTR_ID holds the old distributor here, the opposite of the updates above, which put the new
  // one in the column of that name.
  rec.Add_Text_Fld("DISTR_ID", move.old_distr);
  rec.Add_Text_Fld("INV_TYPE", inv_type);
  rec.Add_Text_Fld("INV_ID", inv_id);
  rec.Add_Date_Fld("VOU_DATE", move.vou_date);
  rec.Add_Text_Fld("REC_OWNER", kDistr_Move_Owner);
  return Add_Table_Rec(session_id, "SA", "DS_ISSUE_DEL_TBL", rec);
}

}  // namespace vdo
