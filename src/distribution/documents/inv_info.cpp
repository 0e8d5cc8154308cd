// The reads of the invoice information view (see inv_info.h).
#include "distribution/documents/inv_info.h"

#include <algorithm>

#include "core/number.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/inv_distr_move.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// Opens the line lists of one invoice and adds up stock quantities against its lines. The loaders
// only put together SQL text and bound values, and leave the opened query to the caller, who walks
// the rows and builds the keys and quantities. The sums then work on those plain structures
// without touching the database. The numbers Load_Return_Receipt_Lines needs come from the caller,
// for whom Load_Return_Lines exposes them as RET_INV_ID.
constexpr const char* kItem_Columns = "Select A.*, C.ANAME As ITEM_ANAME, C.LNAME As ITEM_LNAME";

// The stock lines of the vouchers of one type whose header names the
// invoice (or one of the returns): the join both stock reads share.
TStringList stock_lines_sql(const std::string& org_condition) {
  // The condition goes into the text as it stands, so it must name parameters and not contain
  // values; the caller binds those along with TRNSF_TYPE and TRANS_TYPE. The left join keeps a
  // stock line whose item has no master row, with empty names.
  return {kItem_Columns,
          "From &ST_Trans_Details_Tbl A",
          "Inner Join &ST_Trans_Headers_TBL B On B.TRANS_TYPE = A.TRANS_TYPE And B.VOU_ID = A.VOU_ID",
          "Left Join &ST_ITEM_TBL C On C.ITEM_ID = A.ITEM_ID",
          "Where " + org_condition,
          "And B.TRNSF_TYPE = :TRNSF_TYPE",
          "And B.TRANS_TYPE = :TRANS_TYPE",
          "Order By A.ITEM_ID, A.VOU_ID, A.COUNTER, A.RATIO"};
}

// Item and gift type as one key; the gift type as a whole number, so "",
// "0" and a stored 0.00 are one.
std::string key_of(const Info_Line_Key& key) {
  // Item A1 with an empty gift type and A1 with 0.00 both give "A1;0", so they match each other.
  return Trim_Text(key.item_id) + ";" + std::to_string(Text2Int(Trim_Text(key.gift_type)));
}

// Position i of the result belongs to inv_lines[i]. With invoice lines A1;0, B2;0, A1;0 and stock
// lines of 3 and 2 for A1;0 and 4 for C3;0, the result is 5, 0, 0.
std::vector<Decimal> sum_by_key(const std::vector<Info_Line_Key>& inv_lines,
                                const std::vector<Info_Stock_Line>& stock_lines) {
  std::vector<std::string> keys;
  keys.reserve(inv_lines.size());
  for (const Info_Line_Key& key : inv_lines) keys.push_back(key_of(key));
  std::vector<Dec_Sum> sums(inv_lines.size());
  for (const Info_Stock_Line& line : stock_lines) {
    // The search stops at the first equal key, so a repeated invoice line stays at 0 and no
    // quantity is counted twice.
    const auto found = std::find(keys.begin(), keys.end(), key_of(line.key));
    if (found != keys.end()) sums[static_cast<std::size_t>(found - keys.begin())].Add(line.qty);
  }
  std::vector<Decimal> out;
  out.reserve(sums.size());
  for (const Dec_Sum& sum : sums) out.push_back(sum.Total());
  return out;
}

}  // namespace

int Load_Invoice_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                       O_Query& query) {
  return Open_Bound_Lines(query, session_id,
                          {kItem_Columns, "From &SA_Invoices_Items_Tbl A",
                           "Left Join &ST_ITEM_TBL C On C.ITEM_ID = A.ITEM_ID", "Where A.DOC_TYPE = :DOC_TYPE",
                           "And A.DOC_ID = :DOC_ID", "Order By A.COUNTER"},
                          {{"DOC_TYPE", inv_type}, {"DOC_ID", inv_id}});
}

int Load_Return_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                      O_Query& query) {
  // The link to the original invoice is on the return's header row, so the lines are reached
  // through a join on type and number.
  return Open_Bound_Lines(query, session_id,
                          {std::string(kItem_Columns) + ", B.DOC_ID As RET_INV_ID",
                           "From &SA_Invoices_Items_Tbl A",
                           "Inner Join &AR_INV_TBL B On B.FLAG_TYPE = A.DOC_TYPE And B.DOC_ID = A.DOC_ID",
                           "Left Join &ST_ITEM_TBL C On C.ITEM_ID = A.ITEM_ID",
                           "Where B.ORG_INV_ID = :ORG_INV_ID", "And B.FLAG_TYPE = :RET_TYPE",
                           "Order By A.ITEM_ID, A.DOC_ID, A.COUNTER"},
                          {{"ORG_INV_ID", inv_id}, {"RET_TYPE", Move_Return_Type(inv_type)}});
}

int Load_Issue_Lines(const std::string& session_id, const std::string& inv_type, const std::string& inv_id,
                     O_Query& query) {
  return Open_Bound_Lines(
      query, session_id, stock_lines_sql("B.ORG_VOU = :ORG_VOU"),
      {{"ORG_VOU", inv_id}, {"TRNSF_TYPE", inv_type}, {"TRANS_TYPE", kST_Sales_Issue_Trans_Type}});
}

int Load_Return_Receipt_Lines(const std::string& session_id, const std::string& inv_type,
                              const TStringList& return_ids, O_Query& query) {
  // Blanks must go before the list is built, since an empty number would match vouchers that name
  // no original.
  const TStringList returns = Distinct_Values(return_ids);
  if (returns.empty()) return 0;
  Bound_Values bind = {{"TRNSF_TYPE", Move_Return_Type(inv_type)}, {"TRANS_TYPE", kST_Sales_Receipt_Trans_Type}};
  // In_List_Condition adds the list's values to bind, so it has to run before bind is handed to
  // the query.
  const std::string in_list = In_List_Condition("B.ORG_VOU", "RET", returns, bind);
  return Open_Bound_Lines(query, session_id, stock_lines_sql(in_list), bind);
}

// The values " 7", "7", "" and "3" give "7" and "3". Each value is looked up in the whole result
// so far, which suits short lists.
TStringList Distinct_Values(const TStringList& values) {
  TStringList out;
  for (const std::string& value : values) {
    const std::string v = Trim_Text(value);
    if (!v.empty() && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  return out;
}

std::vector<Decimal> Sum_Issued_Qty(const std::vector<Info_Line_Key>& inv_lines,
                                    const std::vector<Info_Stock_Line>& issue_lines) {
  return sum_by_key(inv_lines, issue_lines);
}

// The arithmetic is that of Sum_Issued_Qty and only the stock lines passed differ. Pass the
// original invoice's lines in the same order to both, so that the two results can be compared
// position by position.
std::vector<Decimal> Sum_Returned_Receipt_Qty(const std::vector<Info_Line_Key>& inv_lines,
                                              const std::vector<Info_Stock_Line>& receipt_lines) {
  return sum_by_key(inv_lines, receipt_lines);
}

}  // namespace vdo
