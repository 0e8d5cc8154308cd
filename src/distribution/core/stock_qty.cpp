// Stock balances, reservations and issued quantities (see stock_qty.h).
#include "distribution/core/stock_qty.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/dialect.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/query_tables.h"

namespace vdo {
namespace {

using Bind = std::vector<std::pair<std::string, std::string>>;

// Opens the lines with the bound texts; the query's status.
int open_bound(O_Query& query, const std::string& session_id, TStringList lines, const Bind& bind) {
  query.SQL() = std::move(lines);
  // Bind names carry no colon, while the statement text writes them as ":NAME". Each value is set
  // as text, whatever the column's type.
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return query.Open_Query(session_id);
}

// The number of the column of the open query's row as a decimal; 0 without
// a row, for a null and for a number the decimal cannot hold.
Decimal first_dec(const std::string& session_id, TStringList lines, const Bind& bind, const char* column) {
  O_Query query;
  Decimal value;
  if (open_bound(query, session_id, std::move(lines), bind) != 0 || query.Eof()) return Decimal();
  // A SUM without GROUP BY returns one row even when no voucher line matches, with a null sum.
  // "Nothing found" therefore usually reaches this conversion rather than the Eof test above.
  if (Num2Dec(query.AsNum(column), value) != 0) return Decimal();
  return value;
}

// "IN (:ITEM_1, ...)" over the items, their values added to `bind`.
std::string item_list_condition(const std::string& column, const TStringList& items, Bind& bind) {
  // Two items give "A.ITEM_ID IN (:ITEM_1, :ITEM_2)". The numbering restarts at 1 on each call, so
  // a statement can hold only one such list per `bind`. An empty list would give "IN ()", which is
  // not valid SQL, so callers must stop before that.
  std::string text = column + " IN (";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string name = "ITEM_" + std::to_string(i + 1);
    text += (i > 0 ? ", :" : ":") + name;
    bind.emplace_back(name, items[i]);
  }
  return text + ")";
}

// Runs the lines with the bound values into the table; the load's status.
int load_bound(const std::string& session_id, TStringList lines, const Bind& bind, O_Data_Table& table) {
  O_Query query;
  // The table is touched only after the open succeeds, so a failed read leaves it as the caller
  // had it.
  if (const int rc = open_bound(query, session_id, std::move(lines), bind); rc != 0) return rc;
  Query2Data_Table(query, table);
  return 0;
}

// The lines and values that leave the excluded distributor's reservations
// out, when the id holds a real value: reservations without a distributor
// still count.
void add_exclusion(const std::string& excluded_distr_id, TStringList& lines, Bind& bind) {
  if (Is_Null_Value(excluded_distr_id)) return;
  // In SQL a null V_DISTR_ID compared with <> is unknown, not true, so without the second test
  // those reservations would drop out of the sum. The parentheses keep the Or from loosening the
  // other conditions. The statement must name the headers table A9.
  lines.push_back("   And (A9.V_DISTR_ID <> :DISTR_ID Or A9.V_DISTR_ID Is Null)");
  bind.emplace_back("DISTR_ID", excluded_distr_id);
}

}  // namespace

Decimal Get_Item_Store_Qty(const std::string& session_id, const std::string& store_id, const std::string& item_id) {
  TStringList lines = {"Select Sum(A.QTY * A.VOU_SIGN) As ITEM_QTY", "FROM &ST_Trans_Details_Tbl A",
                       "Where A.VOU_SIGN <> 0", "And Not (A.VOU_SIGN IS NULL )"};
  Bind bind;
  // An empty id adds neither the condition nor its value, so the two stay in step. Lines of 10
  // with sign 1 and 4 with sign -1 give a balance of 6.
  if (!Is_Empty_Text(item_id)) {
    lines.push_back("And A.ITEM_ID = :ITEM_ID");
    bind.emplace_back("ITEM_ID", item_id);
  }
  if (!Is_Empty_Text(store_id)) {
    lines.push_back("And A.STORE_ID = :STORE_ID");
    bind.emplace_back("STORE_ID", store_id);
  }
  return first_dec(session_id, std::move(lines), bind, "ITEM_QTY");
}

TStringList Distinct_Items(const TStringList& items) {
  TStringList sorted;
  for (const std::string& item : items)
    if (!Trim_Text(item).empty()) sorted.push_back(item);
  // std::unique drops only neighbouring repeats, so the sort has to come first. Trimming only
  // decides whether an entry is blank; kept entries are not trimmed, so "A1" and "A1 " remain two
  // items. {"B", "", "A", "B"} becomes {"A", "B"}.
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return sorted;
}

namespace {

// Opens `head` and "Where <the items' list>" then `tail`, for every 500 of
// the distinct items in order, each part's query handed to `row_of`; the
// first failing status.
template <class Rows>
int open_by_parts(const std::string& session_id, const TStringList& items, const std::string& head,
                  const TStringList& tail, Rows row_of) {
  constexpr std::size_t kPer_Read = 500;
  const TStringList distinct = Distinct_Items(items);
  // 1200 distinct items are read as 500, 500 and 200. With no items left after the blanks are
  // dropped, nothing is read and the result is 0.
  for (std::size_t at = 0; at < distinct.size(); at += kPer_Read) {
    const TStringList part(distinct.begin() + at, distinct.begin() + std::min(distinct.size(), at + kPer_Read));
    Bind bind;
    // The condition names A.ITEM_ID, so `head` must give its table the alias A. `tail` follows the
    // Where line and can hold ordering or locking clauses.
    TStringList lines = {head, "Where " + item_list_condition("A.ITEM_ID", part, bind)};
    lines.insert(lines.end(), tail.begin(), tail.end());
    O_Query query;
    // A failure in a later part ends the loop, but the rows of earlier parts have already gone to
    // `row_of`.
    if (const int rc = open_bound(query, session_id, std::move(lines), bind); rc != 0) return rc;
    for (; !query.Eof(); query.Next()) row_of(query);
  }
  return 0;
}

}  // namespace

int Get_Items_Columns(const std::string& session_id, const TStringList& items, const TStringList& columns,
                      std::map<std::string, std::vector<std::string>>& out) {
  // Cleared even when the read then fails. After a failure in a later part the map may hold the
  // items of the earlier parts, so use it only when the status is 0. An id that has no row in the
  // table gets no entry.
  out.clear();
  std::string select = "Select A.ITEM_ID";
  for (const std::string& column : columns) select += ", A." + column;
  return open_by_parts(session_id, items, select + " From &ST_ITEM_TBL A", {}, [&](O_Query& query) {
    std::vector<std::string>& row = out[query.AsText("ITEM_ID")];
    // Should an id come back twice, the last row replaces the earlier one instead of lengthening
    // it, so each entry keeps exactly one text per column.
    row.clear();
    for (const std::string& column : columns) row.push_back(query.AsText(column));
  });
}

int Lock_Item_Rows(const std::string& session_id, const TStringList& items) {
  if (Dialect_Of(Get_Session_Native_Driver(session_id)).backend != Db_Backend::mariadb) return 0;
  // The rows themselves are ignored; the read is made for its locks. These last only until the
  // transaction ends, so the caller needs an open transaction around this call and the work it
  // protects. The list is sorted before it is split, so the parts follow item order as well as the
  // rows within each.
  return open_by_parts(session_id, items, "Select A.ITEM_ID From &ST_ITEM_TBL A", {"Order By A.ITEM_ID", "For Update"},
                       [](O_Query&) {});
}

int Get_Items_Store_Qty(const std::string& session_id, const std::string& store_id, const TStringList& items,
                        O_Data_Table& table) {
  // This list is neither split nor cleaned of repeats: every entry becomes a bound value of one
  // statement. A repeated id still gives one row, because of the GROUP BY.
  if (items.empty()) return 0;
  Bind bind;
  // RESERVE_QTY is a sum so that it is a number column on every engine.
  TStringList lines = {"Select A.ITEM_ID, Sum(A.QTY * A.VOU_SIGN) As ITEM_QTY,",
                       "  Sum(A.QTY * A.VOU_SIGN) As BALANCE_QTY, Sum(A.QTY * 0) As RESERVE_QTY",
                       "FROM &ST_Trans_Details_Tbl A", "Where A.VOU_SIGN <> 0", "And Not (A.VOU_SIGN IS NULL )",
                       "And " + item_list_condition("A.ITEM_ID", items, bind)};
  if (!Is_Empty_Text(store_id)) {
    lines.push_back("And A.STORE_ID = :STORE_ID");
    bind.emplace_back("STORE_ID", store_id);
  }
  lines.push_back("GROUP BY A.ITEM_ID");
  lines.push_back("ORDER BY A.ITEM_ID");
  return load_bound(session_id, std::move(lines), bind, table);
}

Decimal Get_Item_Reserved_Qty(const std::string& session_id, const std::string& excluded_distr_id,
                              const std::string& store_id, const std::string& item_id) {
  TStringList lines = {"SELECT SUM(AA.QTY) AS ITEM_QTY", "FROM &ST_Trans_Details_Tbl AA ,",
                       "     &ST_Trans_Headers_Tbl A9", "Where AA.ITEM_ID = :ITEM_ID",
                       "   And AA.VOU_ID  = A9.VOU_ID", "   And AA.TRANS_TYPE  = A9.TRANS_TYPE",
                       "   And A9.STORE_ID = :STORE_ID", "   And A9.TRANS_TYPE = :TRANS_TYPE"};
  // Unlike the balance, an empty store is still bound and compared. The store tested is the
  // voucher header's, not the line's, and QTY is summed without VOU_SIGN.
  Bind bind = {{"ITEM_ID", item_id}, {"STORE_ID", store_id}, {"TRANS_TYPE", kST_Reserve_Trans_Type}};
  add_exclusion(excluded_distr_id, lines, bind);
  const Decimal reserved = first_dec(session_id, std::move(lines), bind, "ITEM_QTY");
  return reserved.Sign() > 0 ? reserved : Decimal();
}

int Get_Items_Reserved_Qty(const std::string& session_id, const std::string& excluded_distr_id,
                           const std::string& store_id, const TStringList& items, O_Data_Table& table) {
  if (items.empty()) return 0;
  TStringList lines = {"SELECT AA.ITEM_ID, SUM( AA.QTY ) AS ITEM_QTY", "FROM &ST_Trans_Details_Tbl AA ,",
                       "     &ST_Trans_Headers_Tbl A9", "where AA.VOU_ID  = A9.VOU_ID",
                       "   And AA.TRANS_TYPE  = A9.TRANS_TYPE", "   And A9.STORE_ID = :STORE_ID",
                       "   And A9.TRANS_TYPE = :TRANS_TYPE"};
  Bind bind = {{"STORE_ID", store_id}, {"TRANS_TYPE", kST_Reserve_Trans_Type}};
  // Must run before the GROUP BY line is added, since it appends to the Where conditions.
  add_exclusion(excluded_distr_id, lines, bind);
  lines.push_back("   And " + item_list_condition("AA.ITEM_ID", items, bind));
  lines.push_back("GROUP BY AA.ITEM_ID");
  lines.push_back("ORDER BY AA.ITEM_ID");
  return load_bound(session_id, std::move(lines), bind, table);
}

int Get_Items_Stock_And_Reserved(const std::string& session_id, const std::string& excluded_distr_id,
                                 const std::string& store_id, const TStringList& items, O_Data_Table& table) {
  if (const int rc = Get_Items_Store_Qty(session_id, store_id, items, table); rc != 0) return rc;
  if (items.empty()) return 0;
  O_Data_Table reserved;
  // If this second read fails, the table already holds the full balances with RESERVE_QTY 0, so
  // the status must be checked before the rows are used.
  if (const int rc = Get_Items_Reserved_Qty(session_id, excluded_distr_id, store_id, items, reserved); rc != 0)
    return rc;
  std::unordered_map<std::string, int> row_of;
  for (int row = 0; row < table.Rows_Count(); ++row) row_of.emplace(table.Get_Cell_AsText("ITEM_ID", row), row);
  for (int r = 0; r < reserved.Rows_Count(); ++r) {
    const auto found = row_of.find(reserved.Get_Cell_AsText("ITEM_ID", r));
    // An item that is reserved but has no line moving stock has no row here, and none is added for
    // it.
    if (found == row_of.end()) continue;
    const int row = found->second;
    Decimal reserve;
    Decimal balance;
    Decimal left;
    // A number that does not fit a decimal stops the merge; rows handled before it keep their
    // reduced balances.
    if (Num2Dec(reserved.Get_Cell_AsNum("ITEM_QTY", r), reserve) != 0 ||
        Num2Dec(table.Get_Cell_AsNum("BALANCE_QTY", row), balance) != 0 || Dec_Sub(balance, reserve, left) != 0)
      return kErr_Invalid_Data;
    table.Set_Cell_AsNum("RESERVE_QTY", row, Dec2Num(reserve));
    // ITEM_QTY keeps the full balance. With 10 in stock and 3 reserved, BALANCE_QTY becomes 7;
    // with 2 in stock and 3 reserved it becomes 0, not -1.
    table.Set_Cell_AsNum("BALANCE_QTY", row, Dec2Num(left.Sign() > 0 ? left : Decimal()));
  }
  return 0;
}

Decimal Get_Issued_Item_Qty(const std::string& session_id, const std::string& transfer_type,
                            const std::string& org_vou, const std::string& item_id) {
  // A voucher number is unique only within its TRANS_TYPE, so the join needs both columns; VOU_ID
  // alone would bring in lines of other vouchers. Two partial issues of 3 and 4 give 7.
  return first_dec(session_id,
                   {"Select SUM(ST_IT.QTY) As SUM_QTY", "From &ST_Trans_Details_Tbl ST_IT",
                    "     ,&ST_Trans_Headers_Tbl ST_HEAD", "Where ST_HEAD.VOU_ID = ST_IT.VOU_ID",
                    "And ST_HEAD.TRANS_TYPE = ST_IT.TRANS_TYPE", "And ST_HEAD.ORG_VOU = :ORG_VOU",
                    "And ST_HEAD.TRNSF_TYPE = :TRNSF_TYPE", "And ST_HEAD.TRANS_TYPE = :TRANS_TYPE",
                    "And ST_IT.ITEM_ID = :ITEM_ID"},
                   {{"ORG_VOU", org_vou},
                    {"TRNSF_TYPE", transfer_type},
                    {"TRANS_TYPE", kST_Sales_Issue_Trans_Type},
                    {"ITEM_ID", item_id}},
                   "SUM_QTY");
}

int Get_Item_Max_Qty(const std::string& session_id, const std::string& store_id, const std::string& item_id,
                     Decimal& maximum) {
  maximum = Decimal();
  // The general rows sort first (below twenty zeros), the store's own last.
  O_Query query;
  query.SQL() = {"select A.MAX_QTY, A.STORE_ID", "from &DS_STORE_ITEM_TBL A", "where A.ITEM_ID = :ITEM_ID",
                 "and ((A.STORE_ID = :STORE_ID) OR (A.STORE_ID < :ZEROS))", "order by A.STORE_ID"};
  query.Params().Set_Text("ITEM_ID", item_id);
  query.Params().Set_Text("STORE_ID", store_id);
  // The comparison is between texts: "000" is a shorter run of the same zeros and sorts below,
  // while "001" sorts above at its third character and is not taken as general.
  query.Params().Set_Text("ZEROS", "00000000000000000000");
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  int answer = kErr_No_Data;
  // Each row overwrites the one before, so the last wins: a general row of 50 followed by the
  // store's own row of 20 gives 20.
  for (; !query.Eof(); query.Next()) {
    Decimal value;
    // A MAX_QTY that cannot be converted counts as a found row with maximum 0, and it also
    // replaces a general row read earlier.
    if (Num2Dec(query.AsNum("MAX_QTY"), value) != 0) value = Decimal();
    maximum = value;
    answer = 0;
  }
  query.Close();
  return answer;
}

}  // namespace vdo
