// The compensation of shipped items (see compensation.h).
#include "distribution/documents/compensation.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/date_text.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/ds_widths.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/damage_vou.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/ship_weights.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// One seam for the process, created on first use. While it is empty, Save_Damage_Voucher runs
// without asking it.
std::function<int()>& damage_seam() {
  static std::function<int()> seam;
  return seam;
}

// The status, marked on the session when it is a failure the statement did
// not mark itself (a row count that did not match), so the caller's
// transaction rolls back.
int failed(const std::string& session_id, int rc) {
  // An error the session already holds is kept, so the first cause survives when several levels
  // pass the same status through here.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  return rc;
}

// Text that cannot be read as a decimal counts as 0, so a bad stored quantity gives nothing to
// take rather than stopping the read.
Decimal dec_of(const O_Query& query, const char* column) {
  Decimal value;
  return Text2Dec(query.Stored_Text(column), value) == 0 ? value : Decimal();
}

// Numbers are trimmed before they are compared, so an invoice named by several rows is listed once
// and refreshed once.
void add_touched(TStringList& touched, const std::string& inv_id) {
  const std::string id = Trim_Text(inv_id);
  if (!id.empty() && std::find(touched.begin(), touched.end(), id) == touched.end()) touched.push_back(id);
}

// Adds `delta` (negative to lower) to the numeric column of the row of the
// table whose S_SERIAL is `serial`; a lowering requires the column to hold
// at least the amount. Exactly one row must change: else kErr_No_Data.
int move_qty(const std::string& session_id, const char* table, const char* column, const std::string& serial,
             Decimal delta) {
  // The sign chooses the operator and the bound amount is always positive: -3 becomes "- 3"
  // together with the check that at least 3 is there.
  const bool lower = delta.Sign() < 0;
  const Decimal amount = lower ? Decimal::From_Millionths(-delta.Millionths()) : delta;
  const std::string col = column;
  // Table and column names go into the statement as text, so callers pass fixed names only; the
  // amount and serial are bound. COALESCE lets a null quantity count as 0, and the "+ 0" makes the
  // bound text a number.
  TStringList sql = {std::string("Update &") + table,
                     "Set " + col + " = COALESCE(" + col + ", 0) " + (lower ? "-" : "+") + " (:AMOUNT + 0)",
                     "Where S_SERIAL = :SERIAL"};
  // Half a millionth of slack: the stored number is a binary double.
  if (lower) sql.push_back("And COALESCE(" + col + ", 0) + 0.0000005 >= (:AMOUNT + 0)");
  O_Query query;
  if (const int rc = Exec_Bound_Lines(query, session_id, std::move(sql),
                                      {{"AMOUNT", Dec2Text(amount)}, {"SERIAL", serial}});
      rc != 0)
    return failed(session_id, rc);
  // No row changes when the serial is unknown or when a lowering finds too little. The statement
  // itself succeeds in both cases, so the session has to be marked here.
  return query.Rows_Affected() == 1 ? 0 : failed(session_id, kErr_No_Data);
}

// The sign is turned on whole millionths, so no rounding comes in.
Decimal negated(Decimal d) { return Decimal::From_Millionths(-d.Millionths()); }

// One issuing stock line of an invoice line.
struct Stock_Line {
  // The row's S_SERIAL, by which move_qty finds it again.
  std::string serial;
  Decimal qty;
};
// One invoice line with its issuing stock lines in voucher order.
struct Inv_Line {
  std::string serial;
  Decimal qty, st_qty;
  Decimal dlv_qty;  // issued less what returns' receipts brought back
  // Never empty after read_inv_lines, because a line is created only together with its first stock
  // line. The undo in Compensate_Inv_Item relies on this when it takes the front one.
  std::vector<Stock_Line> stock;
};

int read_inv_lines(const std::string& session_id, const std::string& inv_id, const std::string& item_id,
                   std::vector<Inv_Line>& lines) {
  lines.clear();
  O_Query query;
  // The join gives one row for each pair of invoice line and issuing stock line, so an invoice
  // line without an issue does not appear. RATIO is matched with the line's gift type, null or
  // empty counting as 0, which keeps a gift's stock line apart from an ordinary line of the same
  // item.
  if (const int rc = Open_Bound_Lines(
          query, session_id,
          {"Select L.S_SERIAL As LINE_SERIAL, L.QTY As LINE_QTY, COALESCE(L.ST_QTY, 0) As LINE_ST_QTY,",
           "       COALESCE(L.DLV_QTY, 0) As LINE_DLV_QTY, D.S_SERIAL As STOCK_SERIAL, COALESCE(D.QTY, 0) As STOCK_QTY",
           "From &SA_Invoices_Items_Tbl L, &ST_Trans_Headers_Tbl H, &ST_Trans_Details_Tbl D",
           "Where L.DOC_TYPE = :INV_TYPE And L.DOC_ID = :INV_ID And L.ITEM_ID = :ITEM_ID",
           "And H.TRANS_TYPE = :ISSUE_TYPE And H.TRNSF_TYPE = L.DOC_TYPE And H.ORG_VOU = L.DOC_ID",
           "And D.TRANS_TYPE = H.TRANS_TYPE And D.VOU_ID = H.VOU_ID And D.ITEM_ID = L.ITEM_ID",
           "And COALESCE(D.RATIO, 0) = (COALESCE(NULLIF(L.GIFT_TYPE, ''), '0') + 0)",
           "Order By L.S_SERIAL, D.VOU_ID, D.COUNTER, D.S_SERIAL"},
          {{"INV_TYPE", kCompensate_Invoice_Doc},
           {"INV_ID", inv_id},
           {"ITEM_ID", item_id},
           {"ISSUE_TYPE", kST_Sales_Issue_Trans_Type}});
      rc != 0)
    return failed(session_id, rc);
  for (; !query.Eof(); query.Next()) {
    const std::string serial = query.Stored_Text("LINE_SERIAL");
    if (lines.empty() || lines.back().serial != serial)
      lines.push_back(Inv_Line{serial, dec_of(query, "LINE_QTY"), dec_of(query, "LINE_ST_QTY"),
                               dec_of(query, "LINE_DLV_QTY"), {}});
    lines.back().stock.push_back(Stock_Line{query.Stored_Text("STOCK_SERIAL"), dec_of(query, "STOCK_QTY")});
  }
  return 0;
}

}  // namespace

void Set_Damage_Voucher_Seam(std::function<int()> seam) { damage_seam() = std::move(seam); }

// ---------------------------------------------------------------------------
// The rows

void Init_Compensation_Rows(O_Data_Table& rows) {
  // Whatever the table held is dropped, columns included in the new set-up, so this comes before
  // the first row is added.
  rows.Clear();
  for (const char* id : {"ITEM_DOC_TYPE", "DOC_ID", "ST_DOC_ID", "ITEM_ID", "DS_SHIPMENT", "ITEM_ISSUE_TYPE"})
    rows.Add_text_Column(id);
  rows.Add_num_Column("QTY");
}

int Add_Compensation_Row(O_Data_Table& rows, const std::string& doc_type, const std::string& doc_id,
                         const std::string& st_doc_id, const std::string& item_id, Decimal qty, int issue_type,
                         const std::string& ds_shipment) {
  // A table without this column is taken as not yet set up. Setting it up clears it, so rows added
  // by other means before this call would be lost.
  if (rows.Get_Col_Index("ITEM_ISSUE_TYPE") < 0) Init_Compensation_Rows(rows);
  const int row = rows.Add_Empty_Row() - 1;
  rows.Set_Cell_AsText("ITEM_DOC_TYPE", row, doc_type);
  rows.Set_Cell_AsText("DOC_ID", row, doc_id);
  rows.Set_Cell_AsText("ST_DOC_ID", row, st_doc_id);
  rows.Set_Cell_AsText("ITEM_ID", row, item_id);
  // The quantity goes in as decimal text and is read back with Text2Dec when the rows are applied.
  rows.Set_Cell_AsText("QTY", row, Dec2Text(qty));
  rows.Set_Cell_AsText("ITEM_ISSUE_TYPE", row, std::to_string(issue_type));
  rows.Set_Cell_AsText("DS_SHIPMENT", row, ds_shipment);
  return row;
}

// ---------------------------------------------------------------------------
// Applying the rows

int Compensate_Inv_Item(const std::string& session_id, const std::string& inv_id, const std::string& item_id,
                        Decimal qty, T_Form_Operation operation, TStringList& touched) {
  // The invoice is noted before anything moves, so its delivered quantity is worked out again even
  // when no line could give or take an amount.
  add_touched(touched, inv_id);
  // Goods a return's receipt already brought back are no longer out: the
  // line's DLV_QTY, made true first, bounds what a compensation takes back.
  if (operation == foSave) {
    if (const int rc = Update_Inv_Dlv_Qty(session_id, kCompensate_Invoice_Doc, Trim_Text(inv_id)); rc != 0)
      return failed(session_id, rc);
  }
  std::vector<Inv_Line> lines;
  if (const int rc = read_inv_lines(session_id, Trim_Text(inv_id), Trim_Text(item_id), lines); rc != 0) return rc;
  // What is still to be moved, carried from line to line until it reaches 0.
  Decimal rest = qty;
  for (const Inv_Line& line : lines) {
    if (rest.Sign() <= 0) break;
    Decimal moved;
    if (operation == foSave) {
      // A save takes from the stock lines in voucher order. For 5 to take, with DLV_QTY 4 and
      // stock lines of 3 and 6, the first gives 3. The second gives 1, because only 1 of the
      // delivered 4 is left. The remaining 1 goes on to the next invoice line.
      for (const Stock_Line& stock : line.stock) {
        Decimal out;
        // What this invoice line still has out: DLV_QTY less what the loop has already taken from
        // it.
        Dec_Sub(line.dlv_qty, moved, out);
        if (rest.Sign() <= 0 || out.Sign() <= 0) break;
        // The take is held to the wanted rest, the stock line's own quantity and what is still
        // out. A stock line at 0 is passed over.
        const Decimal take = std::min({rest, stock.qty, out});
        if (take.Sign() <= 0) continue;
        if (const int rc = move_qty(session_id, "ST_Trans_Details_Tbl", "QTY", stock.serial, negated(take)); rc != 0)
          return rc;
        Dec_Sub(rest, take, rest);
        Dec_Add(moved, take, moved);
      }
      // The invoice line drops by the sum of its stock lines' takes in one update, so ST_QTY and
      // the voucher move by the same amount.
      if (moved.Sign() > 0) {
        if (const int rc = move_qty(session_id, "SA_Invoices_Items_Tbl", "ST_QTY", line.serial, negated(moved));
            rc != 0)
          return rc;
      }
    } else {
      // The undo gives back no more than the line can hold, so ST_QTY does not rise above QTY.
      // With QTY 10, ST_QTY 6 and 5 to give back, this line takes 4 and the next is offered 1.
      Decimal room;
      Dec_Sub(line.qty, line.st_qty, room);
      moved = std::min(rest, room);
      if (moved.Sign() <= 0) continue;
      if (const int rc = move_qty(session_id, "SA_Invoices_Items_Tbl", "ST_QTY", line.serial, moved); rc != 0)
        return rc;
      // The whole amount goes onto the line's first stock line, even if the save took it from
      // several. The sum over the stock lines is restored, not how it was spread.
      if (const int rc = move_qty(session_id, "ST_Trans_Details_Tbl", "QTY", line.stock.front().serial, moved);
          rc != 0)
        return rc;
      Dec_Sub(rest, moved, rest);
    }
  }
  // A rest that no line could take is not treated as an error.
  return 0;
}

// This path changes the voucher's lines only and leaves the invoice line's ST_QTY alone. The
// invoice is reached through touched, for the later refresh of its delivered quantity.
int Compensate_Issue_Vou_Item(const std::string& session_id, const std::string& vou_id, const std::string& item_id,
                              Decimal qty, T_Form_Operation operation, TStringList& touched) {
  O_Query query;
  if (const int rc = Open_Bound_Lines(
          query, session_id,
          {"Select D.S_SERIAL As STOCK_SERIAL, COALESCE(D.QTY, 0) As STOCK_QTY, H.ORG_VOU As ORG_VOU",
           "From &ST_Trans_Details_Tbl D, &ST_Trans_Headers_Tbl H",
           "Where D.TRANS_TYPE = :ISSUE_TYPE And D.VOU_ID = :VOU_ID And D.ITEM_ID = :ITEM_ID",
           "And H.TRANS_TYPE = D.TRANS_TYPE And H.VOU_ID = D.VOU_ID", "Order By D.COUNTER, D.S_SERIAL"},
          {{"ISSUE_TYPE", kST_Sales_Issue_Trans_Type}, {"VOU_ID", Trim_Text(vou_id)}, {"ITEM_ID", Trim_Text(item_id)}});
      rc != 0)
    return failed(session_id, rc);
  std::vector<Stock_Line> lines;
  std::string org_vou;
  for (; !query.Eof(); query.Next()) {
    lines.push_back(Stock_Line{query.Stored_Text("STOCK_SERIAL"), dec_of(query, "STOCK_QTY")});
    // The query reads a single voucher, and the header's source document is repeated on each of
    // its lines.
    org_vou = query.Stored_Text("ORG_VOU");
  }
  // A voucher without this item counts as done, and no invoice is noted for it.
  if (lines.empty()) return 0;
  add_touched(touched, org_vou);
  if (operation != foSave) {
    // The undo puts the full quantity on the first line. A zero quantity is left out, so no
    // statement is run for it.
    return qty.Sign() > 0 ? move_qty(session_id, "ST_Trans_Details_Tbl", "QTY", lines.front().serial, qty) : 0;
  }
  Decimal rest = qty;
  for (const Stock_Line& line : lines) {
    if (rest.Sign() <= 0) break;
    // Taking 4 from lines of 2 and 5 empties the first and leaves 3 on the second.
    const Decimal take = std::min(rest, line.qty);
    if (take.Sign() <= 0) continue;
    if (const int rc = move_qty(session_id, "ST_Trans_Details_Tbl", "QTY", line.serial, negated(take)); rc != 0)
      return rc;
    Dec_Sub(rest, take, rest);
  }
  return 0;
}

int Refresh_Compensated_Inv_Dlv_Qty(const std::string& session_id, const std::string& inv_type,
                                    const TStringList& touched) {
  // Without touched invoices there is nothing to work out and no statement is run.
  if (touched.empty()) return 0;
  return failed(session_id, Update_Invs_Dlv_Qty(session_id, inv_type, touched));
}

// Each row goes either to its voucher or to its invoice, and both paths gather the invoices
// concerned in one list. The loop ends at the first failing row, and the rows before it stay
// applied until the caller rolls back.
int Apply_Compensation_Rows(const std::string& session_id, O_Data_Table& rows, T_Form_Operation operation) {
  TStringList touched;
  int result = 0;
  for (int row = 0; row < rows.Rows_Count() && result == 0; ++row) {
    // Only the sales issue type leads to the voucher path; any other type is handled as an invoice
    // row and uses DOC_ID.
    const bool voucher = Trim_Text(rows.Get_Cell_AsText("ITEM_DOC_TYPE", row)) == kST_Sales_Issue_Trans_Type;
    const std::string doc = Trim_Text(rows.Get_Cell_AsText(voucher ? "ST_DOC_ID" : "DOC_ID", row));
    // A row without a document number has nothing to adjust and is skipped before its quantity is
    // looked at.
    if (Is_Null_Value(doc)) continue;
    Decimal qty;
    // Zero is accepted and moves nothing. Unreadable or negative text stops the run.
    if (Text2Dec(rows.Get_Cell_AsText("QTY", row), qty) != 0 || qty.Sign() < 0) {
      result = failed(session_id, kErr_Invalid_Data);
      break;
    }
    const std::string item = rows.Get_Cell_AsText("ITEM_ID", row);
    result = voucher ? Compensate_Issue_Vou_Item(session_id, doc, item, qty, operation, touched)
                     : Compensate_Inv_Item(session_id, doc, item, qty, operation, touched);
  }
  // The refresh waits until all rows are through, so an invoice named by several rows is worked
  // out once from its final quantities. It also runs after a failed row, but that row's status is
  // the one returned.
  const int refreshed = Refresh_Compensated_Inv_Dlv_Qty(session_id, kCompensate_Invoice_Doc, touched);
  return result != 0 ? result : refreshed;
}

// ---------------------------------------------------------------------------
// The damage voucher

namespace {

// With an empty number the voucher comes back new; with a number it comes back loaded, or fails
// when there is no such voucher. The session is not marked here, so both callers pass the status
// through failed.
int make_damage_voucher(const std::string& session_id, const std::string& damage_vou_id,
                        std::unique_ptr<TC_ST_Damage_Vou>& voucher) {
  voucher = std::make_unique<TC_ST_Damage_Vou>();
  std::string error;
  if (const int rc = voucher->create_session_class("SA", session_id, error); rc != 0) return rc;
  if (Trim_Text(damage_vou_id).empty()) return 0;
  voucher->set_prop_astext("Transaction_Type", kST_Damage_Trans_Type);
  voucher->set_prop_astext("Voucher_Id", Trim_Text(damage_vou_id));
  return voucher->Disk2Class_By_Key() == kLogicTrue ? 0 : kErr_No_Data;
}

}  // namespace

int Save_Damage_Voucher(const std::string& session_id, const std::string& store_id, O_Data_Table& rows,
                        std::string& damage_vou_id) {
  // The seam is asked before the voucher is created or loaded, so its failure leaves the stored
  // voucher untouched.
  if (damage_seam()) {
    if (const int rc = damage_seam()(); rc != 0) return failed(session_id, rc);
  }
  std::unique_ptr<TC_ST_Damage_Vou> voucher;
  if (const int rc = make_damage_voucher(session_id, damage_vou_id, voucher); rc != 0) return failed(session_id, rc);
  if (!Trim_Text(damage_vou_id).empty()) {
    // A voucher saved again keeps its number, but its lines are replaced: first deleted from disk,
    // then cleared in memory. Without the second step the old lines would be written again along
    // with the new ones.
    if (const int rc = voucher->Del_Detail_From_Disk(); rc != 0) return failed(session_id, rc);
    voucher->Init_Detail_Data();
  }
  voucher->set_prop_astext("Store_Id", store_id);
  // The date is that of the day of saving, also when an existing voucher is written again.
  voucher->set_prop_astext("Voucher_Date", Today_Gregorian_Text());
  O_Abs_Detail_Class& lines = voucher->Details();
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    // Only damaged goods go on the voucher. Rows of another issue type have had their full effect
    // in Apply_Compensation_Rows.
    if (Text2Int(rows.Get_Cell_AsText("ITEM_ISSUE_TYPE", row)) != kCompensate_Damage) continue;
    voucher->set_prop_astext("DS_SHIPMENT", Trim_Text(rows.Get_Cell_AsText("DS_SHIPMENT", 0)));
    const int at = lines.Add_Empty_Row() - 1;
    lines.Get_Col("Item_Id")->Set_AsText(at, Trim_Text(rows.Get_Cell_AsText("ITEM_ID", row)));
    lines.Get_Col("Quantity")->Set_AsText(at, rows.Get_Cell_AsText("QTY", row));
    lines.Get_Col("Packing_Units")->Set_AsText(at, "1");
  }
  // Without a damage row Save2Disk is not called and damage_vou_id stays as it was passed, so a
  // first save holding only shortages has no voucher number.
  if (lines.Rows_Count() == 0) return 0;
  if (const int rc = voucher->Save2Disk(); rc != 0) return failed(session_id, rc);
  // The number is read back after the save. An empty one counts as a failure, because the
  // compensation could not find its voucher again later.
  damage_vou_id = Trim_Text(voucher->get_prop_astext("Voucher_Id"));
  return damage_vou_id.empty() ? failed(session_id, kErr_Invalid_Data) : 0;
}

// An empty number is fine and does nothing, but a number that names no voucher fails with
// kErr_No_Data.
int Delete_Damage_Voucher(const std::string& session_id, const std::string& damage_vou_id) {
  if (Trim_Text(damage_vou_id).empty()) return 0;
  std::unique_ptr<TC_ST_Damage_Vou> voucher;
  if (const int rc = make_damage_voucher(session_id, damage_vou_id, voucher); rc != 0) return failed(session_id, rc);
  return failed(session_id, voucher->Del_From_Disk());
}

// ---------------------------------------------------------------------------
// The entry points

int Compensate_Shipment_Items(const std::string& session_id, const std::string& store_id, O_Data_Table& rows,
                              T_Form_Operation operation, std::string& damage_vou_id) {
  // The quantities are moved first and the damage voucher follows only on success. Any operation
  // other than foSave undoes the rows and deletes the voucher.
  if (const int rc = Apply_Compensation_Rows(session_id, rows, operation); rc != 0) return rc;
  if (operation == foSave) return Save_Damage_Voucher(session_id, store_id, rows, damage_vou_id);
  return Delete_Damage_Voucher(session_id, damage_vou_id);
}

int Recompensate_Shipment_Items(const std::string& session_id, const std::string& store_id,
                                O_Data_Table& stored_rows, O_Data_Table& rows, std::string& damage_vou_id) {
  // The stored rows are given back before the new ones take, so the new quantities are measured
  // against the full delivery. With ST_QTY 10, a stored 3 had left 7; the undo restores 10 and a
  // new 5 leaves 5. The damage voucher is not deleted in between but rewritten under its number.
  if (const int rc = Apply_Compensation_Rows(session_id, stored_rows, foDelete); rc != 0) return rc;
  return Compensate_Shipment_Items(session_id, store_id, rows, foSave, damage_vou_id);
}

int Recalc_Shipment_Weights(const std::string& session_id, const std::string& shipment, bool invoices,
                            bool vouchers) {
  // The flags choose which weights are worked out again. The shipment's totals follow in every
  // case, unless a chosen step failed.
  if (invoices) {
    if (const int rc = Update_Shipment_Inv_Weights(session_id, shipment); rc != 0) return failed(session_id, rc);
  }
  if (vouchers) {
    if (const int rc = Update_Shipment_Issue_Weights(session_id, shipment); rc != 0) return failed(session_id, rc);
  }
  return failed(session_id, Update_Shipment_Totals(session_id, shipment));
}

int Load_Compensation_Rows(const std::string& session_id, const std::string& compensate_id, O_Data_Table& rows) {
  // Old rows are cleared before the query runs, so a failed read leaves an empty table rather than
  // stale rows.
  Init_Compensation_Rows(rows);
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id,
                                      {"Select ITEM_DOC_TYPE, INV_ID, ST_DOC_ID, ITEM_ID, QTY, ITEM_ISSUE_TYPE",
                                       "From &DS_COMPENSATE_DETAIL_TBL", "Where DS_COMPENSATE = :DOC_ID",
                                       "Order By COUNTER, S_SERIAL"},
                                      {{"DOC_ID", Trim_Text(compensate_id)}});
      rc != 0)
    return failed(session_id, rc);
  for (; !query.Eof(); query.Next()) {
    // A stored row without an issue type is loaded as a shortage, and so stays off the damage
    // voucher.
    const std::string issue = Trim_Text(query.Stored_Text("ITEM_ISSUE_TYPE"));
    Add_Compensation_Row(rows, Trim_Text(query.Stored_Text("ITEM_DOC_TYPE")), Trim_Text(query.Stored_Text("INV_ID")),
                         Trim_Text(query.Stored_Text("ST_DOC_ID")), Trim_Text(query.Stored_Text("ITEM_ID")),
                         dec_of(query, "QTY"), issue.empty() ? kCompensate_Shortage : Text2Int(issue),
                         Trim_Text(compensate_id));
  }
  return 0;
}

void Register_Compensation_Schema() {
  auto id = [](const char* name) { return Text_Col(name, kDistr_Id_Width); };
  constexpr int kName = 255;
  Add_Table_Schema_Columns("DS_COMPENSATE_TBL",
                           {id("DS_COMPENSATE"), Date_Col("DOC_DATE"), Logic_Col("VOID"), id("SL_LOC_ID"),
                            id("DS_SHIPMENT"), id("DISTR_ID"), Text_Col("ANAME", kName), Text_Col("LNAME", kName),
                            id("ST_DAMAGE_DOC")},
                           {"DS_COMPENSATE"});
  Add_Table_Schema_Columns("DS_COMPENSATE_DETAIL_TBL",
                           {id("DS_COMPENSATE"), Text_Col("COUNTER", 10), Text_Col("ANAME", kName),
                            Text_Col("LNAME", kName), Num_Col("QTY"), id("INV_ID"), id("ITEM_ID"), Num_Col("INV_QTY"),
                            Num_Col("ST_QTY"), Text_Col("GIFT_TYPE", 10), id("ST_DOC_ID"), Num_Col("BALANCE_QTY"),
                            Text_Col("ITEM_DOC_TYPE", 20), Text_Col("ITEM_ISSUE_TYPE", 2), id("DISTR_ID"),
                            id("DS_SHIPMENT"), Date_Col("DOC_DATE")},
                           {});
  // Load_Compensation_Rows reads the detail rows by this column.
  Add_Table_Schema_Index("DS_COMPENSATE_DETAIL_TBL", {"DS_COMPENSATE"}, false);
}

}  // namespace vdo
