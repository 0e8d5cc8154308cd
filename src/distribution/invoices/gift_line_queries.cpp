/*
 * Answers two questions about stored invoices, each with one select opened through Open_Bound.
 * Both leave out voided invoices and turn a failed read into the answer for nothing found, false
 * or 0, so a caller cannot tell the two apart. They share no state and can be called in any order.
 */
#include "distribution/invoices/gift_line_queries.h"

#include "distribution/invoices/bound_query.h"

namespace vdo {

bool Distr_Has_BP_Invoice(const std::string& session_id, const std::string& distr_id, Decimal min_bp,
                          const std::string& from_date, const std::string& to_date) {
  O_Query query;
  // VOID needs its own null test because a comparison with null is not true in SQL, and without it
  // invoices with no VOID value would drop out.
  if (Open_Bound(query, session_id,
                 {"Select A.FLAG_TYPE,A.DOC_ID", "From &AR_INV_TBL A", "Where A.DISTR_ID = :DISTR_ID",
                  "And A.TOTAL_BP >= :MIN_BP", "And A.DOC_DATE >= :FROM_DATE", "And A.DOC_DATE <= :TO_DATE",
                  "And ((A.FLAG_TYPE = :CASH) OR (A.FLAG_TYPE = :CREDIT))", "And (A.VOID < :VOID or A.VOID is NULL)"},
                 {{"DISTR_ID", distr_id},
                  {"MIN_BP", Dec2Text(min_bp)},
                  {"FROM_DATE", from_date},
                  {"TO_DATE", to_date},
                  {"CASH", "CA"},
                  {"CREDIT", "CR"},
                  {"VOID", "1"}}) != 0)
    return false;
  // The conditions are all in the Where part, so the presence of a first row settles the answer
  // and no column is read.
  return !query.Eof();
}

Decimal Admin_Item_Day_Qty(const std::string& session_id, const std::string& item_id, const std::string& date,
                           const std::string& distr_id, const std::string& centre) {
  O_Query query;
  Decimal qty;
  // VOU_SIGN lets documents cancel each other: 3 with sign 1 and 1 with sign -1 sum to 2. A sum
  // without Group By returns one row even when no line matches, so the empty case arrives as a
  // null sum and not as the end of the rows.
  if (Open_Bound(query, session_id,
                 {"select SUM(A.QTY*B.VOU_SIGN) as SUM_QTY", "from &SA_Invoices_Items_Tbl a", "  ,&AR_INV_TBL B",
                  "where A.DOC_TYPE= B.FLAG_TYPE", "and A.DOC_ID= B.DOC_ID", "AND (B.VOID < :VOID or B.VOID is NULL)",
                  "And A.ITEM_ID = :ITEM_ID", "And A.GIFT_TYPE = :GIFT_TYPE", "And B.DOC_DATE = :DOC_DATE",
                  "And B.DISTR_ID = :DISTR_ID", "And B.SL_LOC_ID = :SL_LOC_ID"},
                 {{"VOID", "1"},
                  {"ITEM_ID", item_id},
                  {"GIFT_TYPE", "49"},
                  {"DOC_DATE", date},
                  {"DISTR_ID", distr_id},
                  {"SL_LOC_ID", centre}}) != 0 ||
      query.Eof() || Num2Dec(query.AsNum("SUM_QTY"), qty) != 0)
    return Decimal();
  return qty;
}

}  // namespace vdo
