// The returned-sales stock receipt of one return invoice (see ret_receipt.h).
#include "distribution/documents/ret_receipt.h"

#include <utility>

#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// A number that does not convert to a decimal counts as 0, so one bad value does not fail the
// whole read.
Decimal receipt_dec(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

// The gift type of a line as a number: null, empty and "0" are one type.
int receipt_gift(const O_Query& query, const char* column) {
  const std::string text = Trim_Text(query.AsText(column));
  // The text goes through a number, and the cast drops any fraction, so the gift types can be
  // compared as integers.
  return text.empty() ? 0 : static_cast<int>(Text2Num(text));
}

}  // namespace

// The vouchers are counted whatever their TRANS_TYPE, so a voucher of another type than the
// receipt's also blocks the return.
int Check_Ret_Inv_Voucher(const std::string& session_id, const std::string& inv_type, const std::string& doc_id) {
  O_Query query;
  if (const int rc = Open_Bound(query, session_id,
                                {"Select COUNT(*) As N From &ST_TRANS_HEADERS_TBL",
                                 "Where TRNSF_TYPE = :INV_TYPE And ORG_VOU = :DOC_ID"},
                                {{"INV_TYPE", inv_type}, {"DOC_ID", doc_id}});
      rc != 0)
    return rc;
  return !query.Eof() && query.AsNum("N") > 0 ? kDS_Inv_Has_Stock_Voucher : 0;
}

int Read_Return_Inv_Lines(const std::string& session_id, const std::string& inv_type, const std::string& doc_id,
                          std::vector<Ret_Inv_Line>& lines) {
  lines.clear();
  O_Query query;
  // The three tables are inner-joined: a line whose item has no ST_ITEM_TBL row is not returned,
  // and neither is one of a missing invoice. The remarks belong to the invoice header, so each
  // line repeats the same two texts.
  if (const int rc = Open_Bound(query, session_id,
                                {"Select B.ITEM_ID, B.GIFT_TYPE, B.QTY, A.AREMARKS, A.LREMARKS",
                                 "From &AR_INV_TBL A", "     ,&SA_Invoices_Items_Tbl B", "     ,&ST_Item_Tbl C",
                                 "Where A.DOC_ID = :DOC_ID", "And  A.FLAG_TYPE = :INV_TYPE",
                                 "And  A.DOC_ID = B.DOC_ID", "And  A.FLAG_TYPE = B.DOC_TYPE",
                                 "And  B.ITEM_ID = C.ITEM_ID", "And  C.ITEM_TYPE = :STOCK", "Order By B.COUNTER"},
                                {{"DOC_ID", doc_id}, {"INV_TYPE", inv_type}, {"STOCK", "0"}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    Ret_Inv_Line line;
    line.item_id = Trim_Text(query.AsText("ITEM_ID"));
    line.gift_type = receipt_gift(query, "GIFT_TYPE");
    line.qty = receipt_dec(query, "QTY");
    // The remarks are kept as stored, while the item id is trimmed because it is compared later.
    line.aremarks = query.AsText("AREMARKS");
    line.lremarks = query.AsText("LREMARKS");
    lines.push_back(std::move(line));
  }
  return 0;
}

int Update_Ret_Inv_Dlv_Qty(const std::string& session_id, const std::string& inv_type, const std::string& doc_id,
                           const std::vector<Receipt_Line>& lines, int flag) {
  // Any flag other than 1 adds. The operator is one of two fixed texts and may be joined into the
  // statement; the quantity itself is bound. Example: DLV_QTY 0 and a receipt of 5 saved gives -5.
  // A re-save at 3 first calls with 0 and the stored lines (-5 + 5 = 0), then with 1 and the new
  // lines (0 - 3 = -3).
  const std::string op = flag == 1 ? " - " : " + ";
  for (const Receipt_Line& line : lines) {
    // A line without an item is passed over before the row count is looked at, so an empty line in
    // the receipt does not refuse the save.
    if (Trim_Text(line.item_id).empty()) continue;
    O_Query query;
    // Both sides numbers, so that a null, empty or "0" gift type is one.
    if (const int rc = Exec_Bound_Lines(
            query, session_id,
            {"Update &SA_Invoices_Items_Tbl", "Set DLV_QTY = COALESCE(DLV_QTY, 0)" + op + ":QTY",
             "Where DOC_TYPE = :DOC_TYPE And DOC_ID = :DOC_ID And ITEM_ID = :ITEM_ID",
             "And (COALESCE(NULLIF(GIFT_TYPE, ''), '0') + 0) = (:GIFT + 0)"},
            {{"QTY", Dec2Text(line.qty)},
             {"DOC_TYPE", inv_type},
             {"DOC_ID", doc_id},
             {"ITEM_ID", line.item_id},
             {"GIFT", std::to_string(line.gift_type)}});
        rc != 0)
      return rc;
    // The lines handled before this one have already changed DLV_QTY, so only a rollback by the
    // caller undoes them.
    if (query.Rows_Affected() <= 0) return kErr_No_Data;
  }
  return 0;
}

int Refresh_Ret_Source_Dlv_Qty(const std::string& session_id, const std::string& inv_type,
                               const std::string& doc_id) {
  const std::string source_type = Return_Source_Type(inv_type);
  // A type that has no source type is not a return with goods to give back, so there is nothing to
  // refresh and the result is 0.
  if (source_type.empty()) return 0;
  O_Query query;
  if (const int rc = Open_Bound(query, session_id,
                                {"Select ORG_INV_ID From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE And DOC_ID = :DOC_ID"},
                                {{"FLAG_TYPE", inv_type}, {"DOC_ID", doc_id}});
      rc != 0)
    return rc;
  // A return that is not found is treated like one that names no source: the result is 0 and
  // nothing is recomputed.
  const std::string source = query.Eof() ? std::string() : Trim_Text(query.AsText("ORG_INV_ID"));
  // Closed before Update_Inv_Dlv_Qty runs its own statements in the same session.
  query.Close();
  return source.empty() ? 0 : Update_Inv_Dlv_Qty(session_id, source_type, source);
}

int Read_Stored_Voucher(const std::string& session_id, const std::string& trans_type, const std::string& vou_id,
                        Stored_Voucher& voucher) {
  // Reset first, because a voucher that is not stored also returns 0: the caller tells the two
  // cases apart by the empty fields, not by the status.
  voucher = Stored_Voucher();
  O_Query header;
  if (const int rc = Open_Bound(header, session_id,
                                {"Select TRNSF_TYPE, ORG_VOU, CUS_VEN_ID From &ST_TRANS_HEADERS_TBL",
                                 "Where TRANS_TYPE = :TRANS_TYPE And VOU_ID = :VOU_ID"},
                                {{"TRANS_TYPE", trans_type}, {"VOU_ID", vou_id}});
      rc != 0)
    return rc;
  if (header.Eof()) return 0;
  voucher.inv_type = Trim_Text(header.AsText("TRNSF_TYPE"));
  voucher.doc_id = Trim_Text(header.AsText("ORG_VOU"));
  voucher.distr_id = Trim_Text(header.AsText("CUS_VEN_ID"));
  header.Close();
  O_Query query;
  // When this second read fails, the header fields are already filled, so the caller must go by
  // the status and not by the contents.
  if (const int rc = Open_Bound(query, session_id,
                                {"Select ITEM_ID, RATIO, QTY From &ST_TRANS_DETAILS_TBL",
                                 "Where TRANS_TYPE = :TRANS_TYPE And VOU_ID = :VOU_ID", "Order By COUNTER"},
                                {{"TRANS_TYPE", trans_type}, {"VOU_ID", vou_id}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    Receipt_Line line;
    line.item_id = Trim_Text(query.AsText("ITEM_ID"));
    // RATIO is read as the gift type, which lets the stored lines go straight into
    // Update_Ret_Inv_Dlv_Qty with flag 0 to give back what they took.
    line.gift_type = receipt_gift(query, "RATIO");
    line.qty = receipt_dec(query, "QTY");
    voucher.lines.push_back(std::move(line));
  }
  return 0;
}

}  // namespace vdo
