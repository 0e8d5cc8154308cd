// The four documents of an item exchange (see change_inv_save.h).
#include "distribution/documents/change_inv_save.h"

#include <memory>
#include <utility>

#include "core/codec.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/sales_types.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/shipments/ship_record.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// One seam serves the whole process, built on first use. Handing out a reference lets the setter
// replace it, and an empty function means that no write is intercepted.
std::function<int(int)>& change_write_seam() {
  static std::function<int(int)> seam;
  return seam;
}

// The seam's answer for the write; 0 without a seam.
int change_seam_at(int write_no) { return change_write_seam() ? change_write_seam()(write_no) : 0; }

// A failure marks the session's transaction; the status goes on.
int change_failed(const std::string& session_id, int rc) {
  // Only the first error number is kept, so a later failure cannot hide the cause. Because the
  // status passes through unchanged, callers can wrap a whole return expression in this call.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  return rc;
}

// a x b at the decimal's scale; kErr_Invalid_Data when it leaves the range.
int change_times(Decimal a, Decimal b, Decimal& out) {
  return Dec_Mul(a, b, Decimal::kScale, out) == 0 ? 0 : kErr_Invalid_Data;
}

// One side's invoice and voucher.
struct Change_Side {
  bool returned;
  std::string inv_type;
  // The pointers here and below lead into the caller's Change_Inv_Docs. They are borrowed for one
  // call, and the saved numbers are written back through them.
  const std::vector<Change_Item_Row>* rows;
  std::string* inv_id;
  std::string* vou_id;
  // The numbers given to the write seam: 1 and 2 for the return side, 3 and 4 for the new side.
  int inv_write, vou_write;
};

// A line's NET_TOTAL as the document writes it: a returned line's is its
// net price x QTY, a new line's the one it carries.
int change_line_total(const Change_Side& side, const Change_Item_Row& row, Decimal& out) {
  if (!side.returned) {
    out = row.net_total;
    return 0;
  }
  // An overflow ends the side while its invoice is still being built, before anything of that side
  // is written.
  return change_times(row.net_value, row.qty, out);
}

// The whole invoice is built in memory first, with its stock lines gathered along the way. Then
// the invoice is written, and last its voucher, which needs the invoice's number.
int change_save_side(const std::string& session_id, Change_Inv_Docs& docs, const Change_Side& side) {
  // Both numbers are emptied before anything can return, so an empty or failed side never shows
  // numbers from an earlier save.
  side.inv_id->clear();
  side.vou_id->clear();
  const std::vector<Change_Item_Row>& rows = *side.rows;
  if (rows.empty()) return 0;
  Change_Totals totals;
  // The totals are worked out before the invoice object exists, so figures out of range stop the
  // side early.
  if (const int rc = Calc_Change_Totals(rows, totals); rc != 0) return rc;

  std::string error;
  std::unique_ptr<TC_DS_ABS_INV> invoice = Create_DS_ABS_INV(session_id, docs.module_id, side.inv_type, error);
  // The error text is not passed on; the caller gets the status alone.
  if (!invoice) return kErr_Cannot_Open;
  invoice->Params = docs.params;
  invoice->set_prop_astext("DISTR_ID", docs.distr_id);
  invoice->set_prop_astext("STORE_ID", docs.store_id);
  invoice->set_prop_astext("LOC_ID", docs.loc_id);
  invoice->Get_Prop("Doc_Date")->SetAsDate(docs.doc_date);
  const std::string ret_ve_date = docs.ret_ve_date.empty() ? docs.doc_date : docs.ret_ve_date;
  invoice->Get_Prop("OFFER_CALC_DATE")->SetAsDate(side.returned ? ret_ve_date : docs.org_ve_date);
  if (side.returned) invoice->set_prop_astext("ORG_INV_ID", docs.org_inv_id);
  invoice->set_prop_astext("DS_SHIPMENT", docs.ds_shipment);
  invoice->set_prop_astext("DS_SHIPMENT_COMP", docs.ship_comp);
  invoice->set_prop_astext("DS_SHIPMENT_PLACE", docs.ship_place);
  invoice->set_prop_astext("DISTR_REQUESTER", docs.requester);
  invoice->set_prop_astext("HOLD_PAY", "1");
  // A return made on another shipment than its original's is left out of
  // the shipment item lists.
  if (side.returned && Trim_Text(docs.ds_shipment) != Trim_Text(docs.org_shipment))
    invoice->set_prop_astext("VOID_PAY", "1");

  O_Abs_Detail_Class& items = invoice->Items();
  // The voucher's header and lines are collected here. Its document number is left open until the
  // invoice has been saved.
  Inv_Stock_Source stock;
  stock.module_id = docs.module_id;
  stock.inv_type = side.inv_type;
  stock.doc_date = docs.doc_date;
  stock.store_id = docs.store_id;
  stock.distr_id = docs.distr_id;
  // This sum takes in every row, while totals.net_value leaves out gift types 1 to 40. With a row
  // of 50 of type 0 and one of 8 of type 5, this gives 58 and the other 50. The header has to
  // equal the sum of the lines written below, so this one is used.
  Dec_Sum net;
  int counter = 0;
  for (const Change_Item_Row& row : rows) {
    Decimal total;
    if (const int rc = change_line_total(side, row, total); rc != 0) return rc;
    net.Add(total);
    // The value returned for the added row, less one, is its index in the columns.
    const int at = items.Add_Empty_Row() - 1;
    const auto put = [&items, at](const char* col, const std::string& text) { items.Get_Col(col)->Set_AsText(at, text); };
    // Lines are numbered from 1 in the order of the grid.
    put("COUNTER", std::to_string(++counter));
    put("ITEM_ID", row.item_id);
    put("Qty", Dec2Text(row.qty));
    put("ST_QTY", Dec2Text(row.st_qty));
    // One unit per line here, and likewise a 1 in the stock line below, so the quantities are
    // written unscaled.
    put("P_UNITS_COL", "1");
    put("Unit_Price", Dec2Text(row.price));
    put("Net_Price", Dec2Text(row.net_value));
    put("Total_Price", Dec2Text(total));
    put("Item_Cost", Dec2Text(row.cost));
    put("ITEM_BP", Dec2Text(row.item_bp));
    put("ITEM_BV", Dec2Text(row.item_bv));
    put("GIFT_TYPE", std::to_string(row.gift_type));
    put("DS_PRIZE_ROW_ID", row.prize_row_id);
    put("ITEMSET_ROW_COL", row.rel_id);
    // A row with QTY 5 and ST_QTY 0 is on the invoice but not on the voucher.
    if (row.st_qty > Decimal())
      stock.lines.push_back({row.item_id, std::to_string(row.gift_type), row.st_qty, Decimal::Of_Int(1), row.cost,
                             row.item_weight});
  }
  // The sum's overflow is looked at once, after the last line and before any value of it reaches
  // the header.
  if (net.Status() != 0) return kErr_Invalid_Data;
  for (const auto& [prop, value] : {std::pair<const char*, Decimal>{"NET_VAL", net.Total()},
                                    {"TOTAL_VAL", net.Total()},
                                    {"TOTAL_BP", totals.bp},
                                    {"TOTAL_BV", totals.bv},
                                    {"INV_WEIGHT", totals.weight},
                                    {"ACTUAL_WEIGHT", totals.actual_weight}})
    invoice->set_prop_astext(prop, Dec2Text(value));

  // The seam is asked when the invoice is complete but not yet written, so a non-zero answer
  // leaves no trace of this write.
  if (const int rc = change_seam_at(side.inv_write); rc != 0) return rc;
  if (const int rc = invoice->Save2Disk(); rc != 0) return rc;
  *side.inv_id = invoice->get_prop_astext("Doc_Id");
  // The voucher number stays empty here, which tells the caller that none was written.
  if (stock.lines.empty()) return 0;
  // The voucher names its invoice, whose number is read back only after Save2Disk, so the two
  // writes cannot change places.
  stock.doc_id = *side.inv_id;
  if (const int rc = change_seam_at(side.vou_write); rc != 0) return rc;
  Inv_Stock_Result written;
  // On failure the invoice is already written and its number already in docs. The caller's
  // rollback takes the invoice back, so the numbers must not be used after a non-zero status.
  if (const int rc = Save_Inv_Stock_Voucher(session_id, stock, written); rc != 0) return rc;
  *side.vou_id = written.voucher_id;
  return 0;
}

// Loads the invoice of the type and number and deletes it through its
// class; 0 when the number is empty or names no invoice.
int change_delete_invoice(const std::string& session_id, const Change_Inv_Docs& docs, const std::string& inv_type,
                   const std::string& inv_id) {
  if (Trim_Text(inv_id).empty()) return 0;
  std::string error;
  std::unique_ptr<TC_DS_ABS_INV> invoice = Create_DS_ABS_INV(session_id, docs.module_id, inv_type, error);
  if (!invoice) return kErr_Cannot_Open;
  invoice->Params = docs.params;
  invoice->set_prop_astext("Doc_Id", inv_id);
  // A load that finds nothing leaves no error on the session and gives 0, while a failed read
  // gives its error number. An error that was on the session before the call comes back the same
  // way.
  if (invoice->Disk2Class_By_Key() != kLogicTrue) return Get_Session_Error_No(session_id);
  return invoice->Del_From_Disk();
}

}  // namespace

// The seam holds for all sessions until it is replaced; an empty function turns it off.
void Set_Change_Docs_Write_Seam(std::function<int(int)> seam) { change_write_seam() = std::move(seam); }

// Equal BP passes: 120 returned against 120 new gives 0, against 119.99 it gives 20030.
int Check_Change_BP(const Change_Totals& returned, const Change_Totals& added) {
  return added.bp < returned.bp ? kDS_Negative_Total : 0;
}

// This check only reads. Its status is returned without change_failed, so a refusal by itself does
// not mark the session's transaction.
int Check_Return_Qty(const std::string& session_id, const Change_Inv_Docs& docs, std::string& item_text) {
  item_text.clear();
  for (const Change_Item_Row& row : docs.returned) {
    if (Trim_Text(row.item_id).empty() || !Trim_Text(row.rel_id).empty()) continue;
    T_Sa_Sales_Qty_Rec rec;
    Init_Item_Qty_Rec(rec);
    if (const int rc = Calc_Inv_Item_Qtys(session_id, docs.org_type, docs.org_inv_id, row.item_id, "",
                                          row.gift_type, rec);
        rc != 0)
      return rc;
    // Returning exactly the net quantity passes: with 3 left on the invoice, 3 goes through and 4
    // is refused.
    if (row.qty > rec.Net_Inv_Qty) {
      // The Arabic literals are converted to code page 1256 piece by piece, because the item
      // number and quantities are joined in without conversion.
      item_text = Utf8_To_Cp1256("الصنف ") + row.item_id + Utf8_To_Cp1256("- كمية المرتجع ") + Dec2Text(row.qty) +
                  Utf8_To_Cp1256(" ,لكن صافة كمية الفاتورة ") + Dec2Text(rec.Net_Inv_Qty);
      return kErr_Rec_Changed;
    }
    // Goods handed back must still be out (issued less what came back):
    // the receipt would otherwise take into the store goods that never
    // left it.
    if (row.st_qty > rec.Net_St_Qty) {
      item_text = Utf8_To_Cp1256("الصنف ") + row.item_id + Utf8_To_Cp1256("- كمية المرتجع للمخزن ") +
                  Dec2Text(row.st_qty) + Utf8_To_Cp1256(" ,لكن صافي الكمية المسلمة ") + Dec2Text(rec.Net_St_Qty);
      return kErr_Rec_Changed;
    }
  }
  return 0;
}

int Save_Return_Docs(const std::string& session_id, Change_Inv_Docs& docs) {
  // The return type is derived from the original's, so docs.org_type has to be set before this
  // call.
  const Change_Side side{true, Change_Return_Type(docs.org_type), &docs.returned, &docs.ret_inv_id, &docs.ret_st_doc_id, 1, 2};
  return change_failed(session_id, change_save_side(session_id, docs, side));
}

int Save_New_Docs(const std::string& session_id, Change_Inv_Docs& docs) {
  // The new invoice keeps the original's type; its rows come from docs.added.
  const Change_Side side{false, docs.org_type, &docs.added, &docs.new_inv_id, &docs.new_st_doc_id, 3, 4};
  return change_failed(session_id, change_save_side(session_id, docs, side));
}

int Hold_Org_Inv(const std::string& session_id, const Change_Inv_Docs& docs) {
  O_Query query;
  query.SQL() = {"Update &AR_INV_TBL Set HOLD_PAY = :HOLD_PAY", "Where FLAG_TYPE = :FLAG_TYPE And DOC_ID = :DOC_ID"};
  query.Params().Set_Text("HOLD_PAY", "1");
  query.Params().Set_Text("FLAG_TYPE", docs.org_type);
  query.Params().Set_Text("DOC_ID", docs.org_inv_id);
  int rc = query.Exec_Query(session_id);
  // An update that matches no row is not an error to the database, so the row count is checked and
  // a missing original fails the save.
  if (rc == 0 && query.Rows_Affected() < 1) rc = kErr_No_Data;
  return change_failed(session_id, rc);
}

// Each step runs only when the one before it succeeded. Nothing is undone or committed here, so
// documents written before a failure wait for the caller's rollback. Refresh_Change_Inv is not
// called either: it belongs after the exchange's own rows are written.
int Save_Change_Docs(const std::string& session_id, Change_Inv_Docs& docs) {
  if (const int rc = Save_Return_Docs(session_id, docs); rc != 0) return rc;
  if (const int rc = Save_New_Docs(session_id, docs); rc != 0) return rc;
  return Hold_Org_Inv(session_id, docs);
}

// The steps run in turn and stop at the first failure. They work from documents already stored, so
// calling this before the writes or deletes would leave the old figures standing.
int Refresh_Change_Inv(const std::string& session_id, const Change_Inv_Docs& docs) {
  int rc = 0;
  if (!Trim_Text(docs.ds_shipment).empty()) rc = Update_Shipment_Totals(session_id, docs.ds_shipment);
  if (rc == 0) rc = Update_Inv_Dlv_Qty(session_id, docs.org_type, docs.org_inv_id);
  if (rc == 0) rc = Update_Inv_Ret_Qty(session_id, docs.org_type, docs.org_inv_id);
  return change_failed(session_id, rc);
}

int Delete_Return_Inv(const std::string& session_id, const Change_Inv_Docs& docs) {
  return change_failed(session_id, change_delete_invoice(session_id, docs, Change_Return_Type(docs.org_type), docs.ret_inv_id));
}

int Delete_New_Inv(const std::string& session_id, const Change_Inv_Docs& docs) {
  return change_failed(session_id, change_delete_invoice(session_id, docs, docs.org_type, docs.new_inv_id));
}

// Deleting the return invoice already drops its voucher, so in Delete_Change_Docs this call may
// find nothing, which counts as success.
int Delete_Receipt_Vou(const std::string& session_id, const Change_Inv_Docs& docs) {
  return change_failed(session_id,
                Delete_Inv_Stock_Voucher(session_id, Change_Return_Type(docs.org_type), docs.ret_st_doc_id));
}

int Delete_Issue_Vou(const std::string& session_id, const Change_Inv_Docs& docs) {
  return change_failed(session_id, Delete_Inv_Stock_Voucher(session_id, docs.org_type, docs.new_st_doc_id));
}

int Delete_Change_Docs(const std::string& session_id, const Change_Inv_Docs& docs) {
  // The first failure ends the loop and skips the refresh, because the figures may be worked out
  // again only when all the documents are gone.
  for (int (*step)(const std::string&, const Change_Inv_Docs&) :
       {&Delete_Return_Inv, &Delete_New_Inv, &Delete_Receipt_Vou, &Delete_Issue_Vou})
    if (const int rc = step(session_id, docs); rc != 0) return rc;
  return Refresh_Change_Inv(session_id, docs);
}

}  // namespace vdo
