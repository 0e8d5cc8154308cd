// The shared rules of the distribution stock vouchers (see branch_stock.h).
#include "distribution/documents/branch_stock.h"

#include <algorithm>
#include <cstdio>

#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_save.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "distribution/core/ds_widths.h"
#include "distribution/core/stock_qty.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/inv_save.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

// The items with a value, each once, in item order.
TStringList ordered_items(const TStringList& items) {
  // Trimming comes before sorting so that "B " and "B" become neighbours, and std::unique removes
  // only neighbouring repeats: "B ", "", "A", "B" gives "A", "B".
  TStringList sorted;
  for (const std::string& item : items)
    if (!Trim_Text(item).empty()) sorted.push_back(Trim_Text(item));
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return sorted;
}

// Four digits with leading zeros: 7 gives "0007", and a number above 9999 is written in full.
std::string counter_text(int row) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", row);
  return text;
}

}  // namespace

void Register_Branch_Stock_Schema() {
  constexpr int kId = kDistr_Id_Width;
  // TRANS_CODE is shared by all rows of one Log_Deleted_Rows call, so it identifies a deleted
  // voucher, not a single row.
  Add_Table_Schema_Columns(
      "DS_ISSUE_DEL_TBL",
      {Text_Col("TRANS_TYPE", kId), Text_Col("VOU_ID", kId),     Text_Col("COUNTER", 10),   Text_Col("ITEM_ID", kId),
       Text_Col("BATCH_ID", kId),   Num_Col("QTY"),              Num_Col("ITEM_COST"),      Num_Col("PACK_UNITS"),
       Num_Col("TOTAL_COST"),       Num_Col("NEW_COST"),         Date_Col("EXP_DATE"),      Num_Col("RATIO"),
       Num_Col("VOU_SIGN"),         Text_Col("STORE_ID", kId),   Date_Col("VOU_DATE"),      Num_Col("PERIOD_NO"),
       Text_Col("BRANCH_ID", kId),  Text_Col("PRJ_ID", kId),     Text_Col("C_C_ID", kId),   Text_Col("V_DISTR_ID", kId),
       Text_Col("TRANS_CODE", 40),  Text_Col("DISTR_ID", kId),   Text_Col("INV_TYPE", 20),  Text_Col("INV_ID", kId),
       Text_Col("REC_OWNER", 1)},
      {"TRANS_CODE"});
}

// The common order prevents a deadlock: if one save held A and waited for B while another held B
// and waited for A, neither could go on. Row locks last until the transaction ends, so the call
// must be made inside the save's own transaction, before the balance is read.
int Lock_Stock_Items(const std::string& session_id, const TStringList& items) {
  if (Dialect_Of(Get_Session_Native_Driver(session_id)).backend != Db_Backend::mariadb) return 0;
  for (const std::string& item : ordered_items(items)) {
    O_Query lock;
    // Each item has its own statement, which keeps the order of locking in the hands of this loop
    // and not of the engine's query plan.
    if (const int rc = Open_Bound(lock, session_id,
                                  {"Select ITEM_ID From &ST_ITEM_TBL", "Where ITEM_ID = :ITEM_ID", "For Update"},
                                  {{"ITEM_ID", item}});
        rc != 0)
      return rc;
    while (!lock.Eof()) lock.Next();
  }
  return 0;
}

int Check_Voucher_Stock(const std::string& session_id, const std::string& store_id, const TStringList& items,
                        std::string& short_item) {
  // Clearing first means that a status other than a shortage never leaves an item name from an
  // earlier call.
  short_item.clear();
  std::vector<std::pair<std::string, Decimal>> shortages;
  const int rc = Recheck_Store_Balance(session_id, store_id, ordered_items(items), shortages);
  if (rc == kStock_Not_Available && !shortages.empty()) {
    short_item = shortages.front().first;
    // The smallest name is searched for, so the result does not depend on the order of the
    // shortages: C, A, B reports A.
    for (const auto& [item, balance] : shortages) short_item = std::min(short_item, Trim_Text(item));
  }
  return rc;
}

// The result is not held at 0: a balance of 5 with other lines of 7 gives -2. If the voucher's own
// rows cannot be read or converted, the balance is used without them.
Decimal Issue_Item_Available(const std::string& session_id, const std::string& store_id, const std::string& item_id,
                             const std::string& trans_type, const std::string& vou_id, Decimal other_lines) {
  Decimal available = Get_Item_Store_Qty(session_id, store_id, item_id);
  if (!Trim_Text(vou_id).empty()) {
    O_Query own;
    if (Open_Bound(own, session_id,
                   {"Select Sum(A.QTY * A.VOU_SIGN) As OWN_QTY From &ST_TRANS_DETAILS_TBL A",
                    "Where A.TRANS_TYPE = :TRANS_TYPE And A.VOU_ID = :VOU_ID", "And A.ITEM_ID = :ITEM_ID",
                    "And A.STORE_ID = :STORE_ID"},
                   {{"TRANS_TYPE", trans_type}, {"VOU_ID", vou_id}, {"ITEM_ID", item_id}, {"STORE_ID", store_id}}) ==
            0 &&
        !own.Eof()) {
      Decimal stored;
      // An issue's stored rows sum to a negative quantity, so subtracting them gives the stock
      // back. With a balance of 6 and a stored issue of 4, 6 − (−4) is 10; other lines of 3 then
      // leave 7.
      if (Text2Dec(own.AsText("OWN_QTY"), stored) == 0) Dec_Sub(available, stored, available);
    }
  }
  Dec_Sub(available, other_lines, available);
  return available;
}

Line_Costs Calc_Line_Costs(Decimal cost, Decimal qty, int cost_decimals, int total_decimals) {
  Line_Costs out;
  out.item_cost = Dec_Round(cost, cost_decimals);
  out.new_cost = out.item_cost;
  // The total is taken from the unrounded cost, so it may differ from ITEM_COST times the
  // quantity. A cost of 1.236 for 100 pieces, with 2 decimals for both, gives an ITEM_COST of 1.24
  // but a total of 123.60, not 124.00. A product that cannot be formed gives a total of 0.
  if (Dec_Mul(cost, qty, Decimal::kScale, out.total_cost) != 0) out.total_cost = Decimal();
  out.total_cost = Dec_Round(out.total_cost, total_decimals);
  return out;
}

Decimal Calc_Doc_Weight(const std::vector<Stock_Voucher_Line>& lines) {
  Dec_Sum sum;
  for (const Stock_Voucher_Line& line : lines) {
    Decimal weight;
    // A line whose product cannot be formed adds nothing and the others still count. Quantities 2
    // and 3 with weights 1.5 and 0.5 give 4.5.
    if (Dec_Mul(line.qty, line.weight, Decimal::kScale, weight) == 0) sum.Add(weight);
  }
  return sum.Total();
}

int Log_Deleted_Rows(const std::string& session_id, const Deleted_Voucher& voucher, const std::vector<O_Flds>& lines) {
  // The code is made once, before the loop, so that every row of this voucher gets the same one.
  const std::string trans_code = New_Unique_Id();
  int row = 0;
  for (const O_Flds& line : lines) {
    // The row is counted before blank items are skipped, so COUNTER keeps the line's position: A,
    // blank, C are logged as 0001 and 0003.
    ++row;
    if (Trim_Text(line.AsText("ITEM_ID")).empty()) continue;
    O_Flds rec;
    // The line is copied first because the additions below fill only the fields it lacks.
    rec.Assign(line);
    // A field the line already carries keeps its value.
    rec.Add_Text_Fld("TRANS_TYPE", voucher.trans_type);
    rec.Add_Text_Fld("VOU_ID", voucher.vou_id);
    rec.Add_Text_Fld("COUNTER", counter_text(row));
    rec.Add_Date_Fld("VOU_DATE", voucher.vou_date);
    rec.Add_Text_Fld("STORE_ID", voucher.store_id);
    rec.Add_Text_Fld("TRANS_CODE", trans_code);
    rec.Add_Text_Fld("DISTR_ID", voucher.distr_id);
    rec.Add_Text_Fld("INV_TYPE", voucher.inv_type);
    rec.Add_Text_Fld("INV_ID", voucher.inv_id);
    rec.Add_Text_Fld("REC_OWNER", kIssue_Del_Owner);
    if (const int rc = Add_Table_Rec(session_id, "SA", "DS_ISSUE_DEL_TBL", rec); rc != 0) return rc;
  }
  return 0;
}

std::string Form_Printer_Owner_Id(bool is_admin, bool by_machine, const std::string& user_id_text,
                                  const std::string& session_user) {
  const std::string typed = Trim_Text(user_id_text);
  // `by_machine` matters only for a user who is not an administrator, and his empty text stays
  // empty; "NO" is given to administrators alone.
  if (!is_admin) return by_machine ? typed : session_user;
  return typed.empty() ? "NO" : typed;
}

int Save_Form_Printers(const std::string& session_id, const std::string& module_id, const std::string& form_name,
                       const std::string& owner, bool by_machine, O_Flds& values, const std::string& printer_param,
                       const std::string& other_printer) {
  const std::string company = Get_Session_Comp_Id(session_id);
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", company);
  keys.Add_Text_Fld("FORM_NAME", form_name);
  keys.Add_Text_Fld("USER_ID", owner);
  O_Flds data;
  // The key fields and REC_OWNER are taken out of the caller's own `values`, which stays changed
  // after the call. The row's key therefore comes from the arguments and the session's company,
  // whatever the screen had put in those fields.
  for (const char* name : {"COMP_ID", "FORM_NAME", "USER_ID", "REC_OWNER"}) values.Delete_Fld_By_name(name);
  data.Assign(values);
  // Without `by_machine` the saved data carries no REC_OWNER at all, since any value from the
  // screen was removed above.
  if (by_machine) data.Add_Text_Fld("REC_OWNER", "1");
  if (const int rc =
          Save_Table_Info_Rec(session_id, module_id, Find_Table_Info_By_Name("S_FORM_ATTR_TBL"), &keys, data);
      rc != 0)
    return rc;
  if (Trim_Text(printer_param).empty()) return 0;
  // The parameter is stored under the same company and owner as the row, so both settings belong
  // to the same user or machine. If this step fails, the row has already been saved.
  return Store_Param(session_id, "DS", company, owner, printer_param, other_printer);
}

}  // namespace vdo
