// Changing items' quantity offers (see item_offers.h).
#include "distribution/documents/item_offers.h"

#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// Puts new offer values on item rows and keeps the replaced offer as history. For a row,
// Apply_Item_Offers reads the stored offer into a field list already shaped as a history record,
// looks for a record of that item and start date, inserts one when there is none, and then updates
// the item row. The read has to come before the update, since the old offer is taken from the very
// row that is overwritten. The first failing status ends the run, with the rows before it already
// written.
constexpr const char* kItem_Tbl = "ST_ITEM_TBL";
constexpr const char* kOffer_History_Tbl = "DS_ITEM_OFFER_TBL";

// The prize columns, the same in the item row and in its history row.
const char* const kPrize_Columns[] = {"PRIZE_TYPE",     "PRIZE_ITEM_ID",           "PRIZE_DS_ITEM_CATEGORY",
                                      "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY",          "PRIZE2_TYPE",
                                      "PRIZE2_ITEM_ID", "PRIZE2_DS_ITEM_CATEGORY", "OFFER2_ITEM_QTY",
                                      "PRIZE2_ITEM_QTY", "OFFER_INV_BP"};

// The item's current offer as its history row; kErr_No_Data when the item
// is not stored.
int current_offer(const std::string& session_id, const std::string& item, O_Flds& history) {
  O_Query query;
  TStringList sql{"Select OFFER_FROM_DATE, OFFER_TO_DATE"};
  // The prize columns are appended to the first line of the text; this has to happen before the
  // From line is pushed, while back() is still the Select line.
  for (const char* column : kPrize_Columns) sql.back() += std::string(", ") + column;
  sql.push_back("From &" + std::string(kItem_Tbl) + " Where ITEM_ID = :ITEM_ID");
  if (const int rc = Open_Bound_Lines(query, session_id, std::move(sql), {{"ITEM_ID", item}}); rc != 0) return rc;
  if (query.Eof()) return kErr_No_Data;
  history.Add_Text_Fld("ITEM_ID", item);
  for (const char* column : kPrize_Columns) {
    // The column's name decides its type: OFFER2_ITEM_QTY contains QTY and is copied as a number,
    // PRIZE2_TYPE does not and is copied as trimmed text. A new numeric column without QTY in its
    // name needs its own case here.
    if (std::string(column).find("QTY") != std::string::npos || std::string(column) == "OFFER_INV_BP")
      history.Add_Num_Fld(column, query.AsNum(column));
    else
      history.Add_Text_Fld(column, Trim_Text(query.AsText(column)));
  }
  history.Add_Date_Fld("FROM_DATE", query.AsDate("OFFER_FROM_DATE"));
  history.Add_Date_Fld("TO_DATE", query.AsDate("OFFER_TO_DATE"));
  return 0;
}

// Whether the item's offer of that start is archived already.
int archived(const std::string& session_id, const std::string& item, const std::string& from, bool& found) {
  O_Query query;
  // An SQL comparison with null is not true for any row, so an offer without a start is looked up
  // with Is Null, and FROM_DATE is then left out of the bound values because the text has no such
  // parameter.
  const bool no_start = Is_Null_Value(from);
  const int rc = Open_Bound_Lines(
      query, session_id,
      {"Select ITEM_ID From &" + std::string(kOffer_History_Tbl), "Where ITEM_ID = :ITEM_ID",
       no_start ? "And FROM_DATE Is Null" : "And FROM_DATE = :FROM_DATE"},
      no_start ? Bound_Values{{"ITEM_ID", item}} : Bound_Values{{"ITEM_ID", item}, {"FROM_DATE", from}});
  found = rc == 0 && !query.Eof();
  return rc;
}

}  // namespace

const std::vector<std::string>& Item_Offer_Columns() {
  static const std::vector<std::string> columns = [] {
    std::vector<std::string> out(std::begin(kPrize_Columns), std::end(kPrize_Columns));
    out.push_back("OFFER_FROM_DATE");
    out.push_back("OFFER_TO_DATE");
    return out;
  }();
  return columns;
}

int Apply_Item_Offers(const std::string& session_id, const std::string& module_id,
                      const std::vector<const O_Flds*>& rows) {
  for (const O_Flds* row : rows) {
    const std::string item = row != nullptr ? Trim_Text(row->Name_AsText("ITEM_ID")) : std::string();
    if (item.empty()) continue;
    O_Flds history;
    if (const int rc = current_offer(session_id, item, history); rc != 0) return rc;
    bool found = false;
    if (const int rc = archived(session_id, item, history.Name_AsText("FROM_DATE"), found); rc != 0) return rc;
    // A second change under an unchanged start date finds the record of the first one and adds
    // nothing, so history keeps the offer as it stood before the first change.
    if (!found)
      if (const int rc = Add_Table_Rec(session_id, module_id, kOffer_History_Tbl, history); rc != 0) return rc;
    O_Flds keys, set;
    keys.Add_Text_Fld("ITEM_ID", item);
    // A column missing from the row is not put in the update, so the item keeps its stored value
    // there.
    for (const std::string& column : Item_Offer_Columns())
      if (const O_Fld* value = row->Fld_Is_Exist(column)) set.add_forced_Fld_Data(column, value->Value());
    if (const int rc = Update_Table_Flds_Std(session_id, kItem_Tbl, &keys, "", set, nullptr, 0); rc != 0) return rc;
  }
  return 0;
}

}  // namespace vdo
