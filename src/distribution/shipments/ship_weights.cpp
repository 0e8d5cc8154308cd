// Document weights of a shipment (see ship_weights.h).
#include "distribution/shipments/ship_weights.h"

#include "core/field_list.h"
#include "core/text.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/record_reads.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_record.h"

namespace vdo {
namespace {

// Computes shipment weights in SQL as line quantity times ITEM_WEIGHT, over invoice lines and
// stock voucher lines. The Update functions write the sums into the document headers, while the
// Load functions return them as tables that the Get functions add up to one Decimal. The
// actual-weight check at the end combines those totals and stores the result on the shipment when
// it differs. It reads the lines afresh, so it does not depend on an Update call having run first.
constexpr const char* kIssue_Voucher_Type = "SL_IS_SLO_O";

// The item weight of the lines `column` summed over the lines of the header
// SA_HEAD, 0 without lines.
std::string inv_weight_of(const std::string& column) {
  // The subquery refers to the outer alias SA_HEAD, so it only works inside a statement that names
  // its header table that way. The column name becomes part of the SQL text and cannot be bound. A
  // line whose item has no ST_ITEM_TBL row drops out of the sum.
  return "COALESCE((Select SUM(W_LINE." + column + " * W_ITEM.ITEM_WEIGHT)" +
         " From &SA_INVOICES_ITEMS_TBL W_LINE, &ST_ITEM_TBL W_ITEM" +
         " Where W_LINE.DOC_ID = SA_HEAD.DOC_ID And W_LINE.DOC_TYPE = SA_HEAD.FLAG_TYPE" +
         " And W_ITEM.ITEM_ID = W_LINE.ITEM_ID), 0)";
}

int load_into(const std::string& session_id, TStringList lines, const Bound_Values& bind, O_Data_Table& table) {
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id, std::move(lines), bind); rc != 0) return rc;
  Query2Data_Table(query, table);
  return 0;
}

// Σ of the table's column as decimals; 0 when the sum leaves the range.
Decimal column_sum(const O_Data_Table& table, const char* column) {
  Dec_Sum sum;
  for (int row = 0; row < table.Rows_Count(); ++row) sum.Add_Num(table.Get_Cell_AsNum(column, row));
  return sum.Status() == 0 ? sum.Total() : Decimal();
}

}  // namespace

// Sets both weights of the matching "CR" invoices in one statement: INV_WEIGHT from QTY and
// INST_AMOUNT from ST_QTY. A single line with QTY 10, ST_QTY 9 and ITEM_WEIGHT 2.5 gives 25 and
// 22.5. A non-empty shipment takes precedence and inv_id is then ignored.
int Update_Credit_Inv_Weights(const std::string& session_id, const std::string& shipment, const std::string& inv_id) {
  TStringList lines = {"Update SA_HEAD", "Set INV_WEIGHT = " + inv_weight_of("QTY"),
                       "  , INST_AMOUNT = " + inv_weight_of("ST_QTY"), "From &AR_INV_TBL SA_HEAD",
                       "Where SA_HEAD.FLAG_TYPE = :FLAG_TYPE And (SA_HEAD.VOID < :VOID Or SA_HEAD.VOID Is Null)"};
  // Headers with VOID "1" are skipped and keep the weights they have; a null VOID counts as not
  // void.
  Bound_Values bind = {{"FLAG_TYPE", "CR"}, {"VOID", "1"}};
  if (!Is_Empty_Text(shipment)) {
    lines.push_back("And SA_HEAD.DS_SHIPMENT = :SHIPMENT");
    bind.emplace_back("SHIPMENT", shipment);
  } else {
    lines.push_back("And SA_HEAD.DOC_ID = :DOC_ID");
    bind.emplace_back("DOC_ID", inv_id);
  }
  O_Query query;
  return Exec_Bound_Lines(query, session_id, std::move(lines), bind);
}

int Update_Shipment_Inv_Weights(const std::string& session_id, const std::string& shipment) {
  return Update_Credit_Inv_Weights(session_id, shipment, "");
}

// The weight goes into the header's LABOR column. Quantities are summed without VOU_SIGN, unlike
// in Load_Stock_Vou_Weights, so the two can differ in sign.
int Update_Stock_Vou_Weights(const std::string& session_id, const std::string& shipment, const std::string& vou_id) {
  TStringList lines = {"Update ST_HEAD",
                       "Set LABOR = COALESCE((Select SUM(W_LINE.QTY * W_ITEM.ITEM_WEIGHT)",
                       "  From &ST_TRANS_DETAILS_TBL W_LINE, &ST_ITEM_TBL W_ITEM",
                       "  Where W_LINE.VOU_ID = ST_HEAD.VOU_ID And W_LINE.TRANS_TYPE = ST_HEAD.TRANS_TYPE",
                       "  And W_ITEM.ITEM_ID = W_LINE.ITEM_ID), 0)",
                       "From &ST_TRANS_HEADERS_TBL ST_HEAD", "Where ST_HEAD.TRANS_TYPE = :TRANS_TYPE"};
  Bound_Values bind = {{"TRANS_TYPE", kIssue_Voucher_Type}};
  if (!Is_Empty_Text(shipment)) {
    lines.push_back("And ST_HEAD.DS_SHIPMENT = :SHIPMENT");
    bind.emplace_back("SHIPMENT", shipment);
  } else {
    lines.push_back("And ST_HEAD.VOU_ID = :VOU_ID");
    bind.emplace_back("VOU_ID", vou_id);
  }
  O_Query query;
  return Exec_Bound_Lines(query, session_id, std::move(lines), bind);
}

int Update_Shipment_Stock_Vou_Weights(const std::string& session_id, const std::string& shipment) {
  return Update_Stock_Vou_Weights(session_id, shipment, "");
}

// Yields one row per invoice that has lines; the inner joins leave out an invoice without any,
// where the update above would store 0 for it.
int Load_Shipment_Inv_Weights(const std::string& session_id, const std::string& shipment, const std::string& flag_type,
                              O_Data_Table& table) {
  return load_into(session_id,
                   {"Select B.FLAG_TYPE, B.DOC_ID, SUM(A.QTY * ITEM.ITEM_WEIGHT) As TOTAL_WEIGHT",
                    "      ,SUM(A.ST_QTY * ITEM.ITEM_WEIGHT) As TOTAL_NET_WEIGHT",
                    "From &SA_INVOICES_ITEMS_TBL A, &AR_INV_TBL B, &ST_ITEM_TBL ITEM",
                    "Where B.DOC_ID = A.DOC_ID And B.FLAG_TYPE = A.DOC_TYPE And ITEM.ITEM_ID = A.ITEM_ID",
                    "And (B.VOID < :VOID Or B.VOID Is Null)",
                    "And B.DS_SHIPMENT = :SHIPMENT And B.FLAG_TYPE = :FLAG_TYPE",
                    "Group By B.FLAG_TYPE, B.DOC_ID", "Order By B.FLAG_TYPE, B.DOC_ID"},
                   {{"VOID", "1"}, {"SHIPMENT", shipment}, {"FLAG_TYPE", flag_type}}, table);
}

// A failed load gives a zero weight, the same as a shipment without invoices, so callers get no
// error from here.
Decimal Get_Shipment_Net_Weight(const std::string& session_id, const std::string& shipment,
                                const std::string& flag_type) {
  O_Data_Table table;
  if (Load_Shipment_Inv_Weights(session_id, shipment, flag_type, table) != 0) return Decimal();
  return column_sum(table, "TOTAL_NET_WEIGHT");
}

// Only kLogicFalse gives a row per voucher; another value gives one total row without VOU_ID. The
// -1 turns issues positive: VOU_SIGN -1, QTY 4 and ITEM_WEIGHT 2.5 make 10.
int Load_Stock_Vou_Weights(const std::string& session_id, const std::string& shipment, T_Logic per_voucher_all,
                           const std::string& condition, O_Data_Table& table) {
  const bool per_voucher = per_voucher_all == kLogicFalse;
  TStringList lines = {std::string("Select ") + (per_voucher ? "A.VOU_ID, " : "") +
                           "SUM(-1 * A.VOU_SIGN * A.QTY * ITEM.ITEM_WEIGHT) As TOTAL_WEIGHT",
                       "From &ST_TRANS_DETAILS_TBL A, &ST_TRANS_HEADERS_TBL B, &ST_ITEM_TBL ITEM",
                       "Where B.VOU_ID = A.VOU_ID And B.TRANS_TYPE = A.TRANS_TYPE And ITEM.ITEM_ID = A.ITEM_ID",
                       "And B.DS_SHIPMENT = :SHIPMENT"};
  // The condition is SQL text that may use the aliases A, B and ITEM. Without the parentheses, an
  // Or in it would escape the shipment filter and bring in other shipments' lines.
  if (!Is_Empty_Text(condition)) lines.push_back("And (" + condition + ")");
  if (per_voucher) {
    lines.push_back("Group By A.VOU_ID");
    lines.push_back("Order By A.VOU_ID");
  }
  return load_into(session_id, std::move(lines), {{"SHIPMENT", shipment}}, table);
}

int Load_Shipment_Issue_Weights(const std::string& session_id, const std::string& shipment, O_Data_Table& table) {
  return Load_Stock_Vou_Weights(session_id, shipment, kLogicFalse,
                                std::string("A.TRANS_TYPE = \"") + kIssue_Voucher_Type +
                                    "\" And (B.NO_MODIFY < \"1\" Or B.NO_MODIFY Is Null)",
                                table);
}

Decimal Get_Shipment_Issue_Weight(const std::string& session_id, const std::string& shipment) {
  O_Data_Table table;
  if (Load_Shipment_Issue_Weights(session_id, shipment, table) != 0) return Decimal();
  return column_sum(table, "TOTAL_WEIGHT");
}

// Compares the stored weight with "CR" net minus "RD" net plus issued stock, and writes only on a
// difference. Both sides are cut to one decimal: 12.34 against 12.39 is 12.3 twice and writes
// nothing, while 12.34 against 12.40 writes.
int Check_Shipment_Actual_Weight(const std::string& session_id, const std::string& shipment) {
  O_Flds key, row;
  key.Add_Text_Fld("DS_SHIPMENT", shipment);
  Decimal stored;
  if (Get_Table_Rec_Cols(session_id, "DS_SHIPMENT_TBL", &key, &row, "", "ACTUAL_WEIGHT") == 0 &&
      Num2Dec(row.get_num("ACTUAL_WEIGHT"), stored) != 0)
    stored = Decimal();
  Dec_Sum computed;
  computed.Add(Get_Shipment_Net_Weight(session_id, shipment, "CR"));
  computed.Add(-Get_Shipment_Net_Weight(session_id, shipment, "RD"));
  computed.Add(Get_Shipment_Issue_Weight(session_id, shipment));
  // A sum out of range returns before the comparison, so the stored weight stays untouched.
  if (computed.Status() != 0) return computed.Status();
  if (Dec_Trunc(stored, 1) == Dec_Trunc(computed.Total(), 1)) return 0;
  O_Flds set;
  // The full total is stored, not the truncated value used for comparing.
  set.Add_Num_Fld("ACTUAL_WEIGHT", Dec2Num(computed.Total()));
  return Update_Shipment_Rec(session_id, shipment, set);
}

}  // namespace vdo
