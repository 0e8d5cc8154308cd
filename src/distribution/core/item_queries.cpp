// Item, offer and invoice queries and the next distributor id (see
// item_queries.h).
#include "distribution/core/item_queries.h"

#include <utility>
#include <vector>

#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "distribution/core/ds_globals.h"
#include "session/periods.h"

namespace vdo {
namespace {

using Bind = std::vector<std::pair<std::string, std::string>>;

// Opens the lines with the bound texts; the query's status.
int open_bound(O_Query& query, const std::string& session_id, TStringList lines, const Bind& bind) {
  // The lines replace the query's text, and the values are bound by name before it opens. One
  // bound value serves every place its name occurs in the text.
  query.SQL() = std::move(lines);
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return query.Open_Query(session_id);
}

// The open query's first row added to the fields: 0, `none` without a row,
// or the open's status.
int first_row_into(const std::string& session_id, TStringList lines, const Bind& bind, int none, O_Flds& flds) {
  O_Query query;
  if (const int rc = open_bound(query, session_id, std::move(lines), bind); rc != 0) return rc;
  if (query.Eof()) return none;
  flds.Add_Flds(*query.Get_Current_Flds());
  return 0;
}

// The column of the first row as a decimal; 0 without a row, for a null,
// after a failed read and for a number the decimal cannot hold.
Decimal first_dec(const std::string& session_id, TStringList lines, const Bind& bind, const char* column) {
  // Every failure becomes 0, so a caller cannot tell a failed read from a true zero.
  O_Query query;
  Decimal value;
  if (open_bound(query, session_id, std::move(lines), bind) != 0 || query.Eof()) return Decimal();
  if (Num2Dec(query.AsNum(column), value) != 0) return Decimal();
  return value;
}

// The decimal text plus 1 ("0999" gives "1000"); empty for a text that is
// not all digits.
std::string digits_plus_one(std::string text) {
  if (text.empty()) return "";
  // A sign, a point or a space also refuses the text, so the caller trims it first.
  for (const char c : text)
    if (c < '0' || c > '9') return "";
  // Carries from the last digit leftwards: in "1299" both 9s turn to 0 and the 2 becomes 3, giving
  // "1300". The index is tested before it is lowered, so the unsigned value does not wrap inside
  // the loop.
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] != '9') {
      ++text[i];
      return text;
    }
    text[i] = '0';
  }
  // Reached only when every digit was 9: "999" has become "000" and now "1000", one digit longer
  // than it came in.
  return "1" + text;
}

// FROM_DISTR_ID of the sales location of that id in the globals' cache;
// false when the location is not there or has no first id (the centre's
// screen leaves it optional).
bool location_first_id(const std::string& location_id, std::string& first_id) {
  const O_Data_Table* cache = DS_Globals().Sales_Locations_Cache.get();
  if (cache == nullptr) return false;
  for (int row = 0; row < cache->Rows_Count(); ++row)
    if (cache->Get_Cell_AsText("SL_LOC_ID", row) == location_id) {
      // The first row with the id decides. The output is overwritten even when the answer is
      // false, so the caller must then set its own value.
      first_id = cache->Get_Cell_AsText("FROM_DISTR_ID", row);
      return !Is_Empty_Text(first_id);
    }
  return false;
}

}  // namespace

Decimal Get_Item_Cost(const std::string& session_id, const std::string& item_id) {
  return first_dec(session_id, {"Select A.COST", "From &ST_ITEM_TBL A", "Where A.ITEM_ID = :ITEM_ID"},
                   {{"ITEM_ID", item_id}}, "COST");
}

std::string Get_Category_Item(const std::string& session_id, const std::string& category) {
  // Reads the whole category to take its first item. A failed read gives an empty list, and so the
  // same empty text as a category without items.
  const std::unique_ptr<TStringList> items = Get_Category_Items(session_id, category);
  return items->empty() ? std::string() : items->front();
}

std::unique_ptr<TStringList> Get_Category_Items(const std::string& session_id, const std::string& category) {
  auto items = std::make_unique<TStringList>();
  O_Query query;
  if (open_bound(query, session_id,
                 {"Select A.ITEM_ID", "From &ST_ITEM_TBL A", "Where A.DS_ITEM_CATEGORY = :CATEGORY",
                  "Order By A.ITEM_ID"},
                 {{"CATEGORY", category}}) != 0)
    return items;
  for (; !query.Eof(); query.Next()) items->push_back(query.Stored_Text("ITEM_ID"));
  return items;
}

int Get_Item_Offer(const std::string& session_id, const std::string& item_id, const std::string& date,
                   O_Flds& flds) {
  // Both ends of the range count. Offers may overlap, and only the first row is used: with one
  // offer from day 1 to 31 and another from day 10 to 20, day 15 gets the second because it
  // started later.
  return first_row_into(session_id,
                        {"Select A.*", "From &DS_ITEM_OFFER_TBL A", "Where A.ITEM_ID = :ITEM_ID",
                         "And  A.FROM_DATE <= :OFFER_DATE", "And  A.TO_DATE >= :OFFER_DATE",
                         "Order By A.FROM_DATE Desc"},
                        {{"ITEM_ID", item_id}, {"OFFER_DATE", date}}, kErr_Code_Not_In_Master, flds);
}

int Get_Distr_Package_Invoice(const std::string& session_id, const std::string& distr_id, const std::string& date,
                              O_Flds& flds) {
  const TO_Periods* periods = Get_Session_Periods(session_id, "SA");
  if (periods == nullptr) return kErr_No_Data;
  const int period = periods->Period_Num(date);
  // The bounds are those of the whole period, not the date itself, so an invoice dated after the
  // given date but in the same period is found too.
  return first_row_into(session_id,
                        {"Select A.*", "From &AR_INV_TBL A", "Where A.DISTR_ID = :DISTR_ID",
                         "And A.DOC_DATE >= :FROM_DATE", "And A.DOC_DATE <= :TO_DATE",
                         "And A.HAS_PACKAGE = :HAS_PACKAGE", "Order By A.DOC_DATE Desc, A.ADD_TIME Desc"},
                        {{"DISTR_ID", distr_id},
                         {"FROM_DATE", periods->Start_Date_Of_Period(period)},
                         {"TO_DATE", periods->End_Date_Of_Period(period)},
                         {"HAS_PACKAGE", "1"}},
                        kErr_No_Data, flds);
}

int Get_Returned_BP(const std::string& session_id, const std::string& doc_type, const std::string& org_inv_id) {
  O_Query query;
  // A Sum without Group By gives one row even when no document matches, so the Eof test does not
  // detect that case.
  if (open_bound(query, session_id,
                 {"Select Sum(A.TOTAL_BP) As BP", "From &AR_INV_TBL A", "Where A.FLAG_TYPE = :FLAG_TYPE",
                  "And  A.ORG_INV_ID = :ORG_INV_ID"},
                 {{"FLAG_TYPE", doc_type}, {"ORG_INV_ID", org_inv_id}}) != 0 ||
      query.Eof())
    return 0;
  return query.AsInt("BP");
}

int Check_Invoice_Total(const std::string& session_id, const std::string& doc_type, const std::string& doc_id,
                        Decimal expected_total) {
  // Each line read on its own and summed in decimals: a sum the database
  // adds in binary would not be exact.
  O_Query query;
  if (const int rc = open_bound(query, session_id,
                                {"Select ITEMS.NET_TOTAL, HEAD.TOTAL_VAL", "From &SA_Invoices_Items_Tbl ITEMS",
                                 "     ,&AR_INV_Tbl HEAD", "Where ITEMS.DOC_TYPE = :DOC_TYPE",
                                 "And ITEMS.DOC_ID = :DOC_ID", "And ITEMS.DOC_ID = HEAD.DOC_ID",
                                 "And ITEMS.DOC_TYPE = HEAD.FLAG_TYPE"},
                                {{"DOC_TYPE", doc_type}, {"DOC_ID", doc_id}});
      rc != 0)
    return rc;
  // The join needs both sides, so an invoice without a line and lines without a header both end
  // here.
  if (query.Eof()) return kDS_Incorrect_Inv_Total;
  Decimal header;
  // The join repeats the header's total on each line. It is taken from the first row, before the
  // loop moves the query to its end.
  if (Num2Dec(query.AsNum("TOTAL_VAL"), header) != 0) return kDS_Incorrect_Inv_Total;
  Dec_Sum lines;
  for (; !query.Eof(); query.Next()) lines.Add_Num(query.AsNum("NET_TOTAL"));
  // The sum carries its own status, so one test after the loop covers every line added.
  if (lines.Status() != 0) return kDS_Incorrect_Inv_Total;
  const O_Dict* amount = Get_Dict_By_Id(session_id, "S_LOCAL_AMOUNT");
  const int decimals = amount != nullptr ? amount->Format().Dec() : Decimal::kScale;
  // Rounded once, after the sum. With 2 decimals, three lines of 0.333 add up to 0.999 and give
  // 1.00, where rounding each line first would give 0.99.
  const Decimal total = Dec_Round(lines.Total(), decimals);
  return total == Dec_Round(expected_total, decimals) && total == Dec_Round(header, decimals)
             ? 0
             : kDS_Incorrect_Inv_Total;
}

Decimal Get_Distr_Item_Gift_Qty(const std::string& session_id, const std::string& distr_id,
                                const std::string& item_id, const std::string& from_date, const std::string& to_date,
                                int gift_type) {
  // The void test names null separately because in SQL a comparison with null is never true, and
  // such invoices would otherwise drop out.
  TStringList lines = {"Select Sum(B.QTY*A.VOU_SIGN) as SUM_QTY",
                       "From &AR_INV_TBL A",
                       "     ,&SA_Invoices_Items_Tbl B",
                       "Where A.FLAG_TYPE = B.DOC_TYPE",
                       "And A.DOC_ID = B.DOC_ID",
                       "AND (A.VOID < :VOID or A.VOID is NULL)",
                       "And A.DISTR_ID = :DISTR_ID",
                       "And A.DOC_DATE >= :FROM_DATE",
                       "And A.DOC_DATE <= :TO_DATE"};
  Bind bind = {{"VOID", "1"}, {"DISTR_ID", distr_id}, {"FROM_DATE", from_date}, {"TO_DATE", to_date}};
  // Any value but -1 is matched exactly, 0 included. A line whose GIFT_TYPE is null is therefore
  // counted only with -1.
  if (gift_type != -1) {
    lines.push_back("And B.GIFT_TYPE = :GIFT_TYPE");
    bind.emplace_back("GIFT_TYPE", std::to_string(gift_type));
  }
  if (!Is_Empty_Text(item_id)) {
    lines.push_back("And B.ITEM_ID = :ITEM_ID");
    bind.emplace_back("ITEM_ID", item_id);
  }
  return first_dec(session_id, std::move(lines), bind, "SUM_QTY");
}

std::string Next_Distr_Id(const std::string& session_id, const std::string& prefix) {
  const O_Dict* dict = Get_Dict_By_Id(session_id, "DS_DISTR");
  // 0 marks an unknown width. The base's own length is then used below.
  const int length = dict != nullptr ? dict->Format().Length() : 0;
  O_Query query;
  if (open_bound(query, session_id,
                 {"Select Max(A.DISTR_ID) As DISTR_ID", "From &DS_DISTR_TBL A",
                  "Where A.DISTR_ID LIKE :PATTERN ESCAPE \"!\""},
                 {{"PATTERN", Like_Prefix_Pattern(prefix)}}) != 0)
    return "";
  std::string base = query.Eof() ? std::string() : query.Stored_Text("DISTR_ID");
  // The sales location is looked up only when no id has the prefix yet, and the padding is used
  // only when that fails too. Whichever base results is raised by 1: prefix "12" with width 6
  // gives "120000" and so "120001" as the first id, and a location's "120500" gives "120501".
  if (Is_Empty_Text(base) && !location_first_id(prefix, base)) base = Pad_Right(prefix, '0', length);
  const int width = length > 0 ? length : static_cast<int>(base.size());
  // The increment keeps the text's own leading zeros: only a carry out of
  // the first digit widens it.
  const std::string plus_one = digits_plus_one(Trim_Text(base));
  if (plus_one.empty()) return "";
  const std::string next = Pad_Left(plus_one, '0', width);
  // Two ways to run out of ids. With prefix "12" and width 6, "129999" becomes "130000", which
  // fits but no longer begins with the prefix; with prefix "99", "999999" becomes "1000000", which
  // is too long.
  if (static_cast<int>(next.size()) > width || next.compare(0, prefix.size(), prefix) != 0) return "";
  return next;
}

}  // namespace vdo
