// Lists, move and bakery totals of returned shipments (see ship_returns.h).
#include "distribution/shipments/ship_returns.h"

#include <map>
#include <vector>

#include "core/decimal.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {

namespace {

// Lists shipment codes by receiver, status or document, passes a return document's shipments to
// the status machine, and totals item quantities for a set of shipments. The list functions build
// bound lines and share read_codes, which empties the output before it queries, so a failed open
// leaves an empty list. Update_Shipments_Return runs no statement itself; it turns codes into move
// items for move_shipments. Load_Bakery_Items queries one group of shipments at a time and merges
// the groups in memory before it fills the table.
constexpr const char* kReturn_Type = "RET_DLV";

// The first column of every row of the bound lines into `codes`.
int read_codes(const std::string& session_id, const TStringList& lines, const Bound_Values& bind,
               TStringList& codes) {
  codes.clear();
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id, lines, bind); rc != 0) return rc;
  // The value is fetched by name, so any lines passed in must select a column called DS_SHIPMENT.
  for (; !query.Eof(); query.Next()) codes.push_back(query.Stored_Text("DS_SHIPMENT"));
  return 0;
}

// Drops codes that are empty once trimmed. The others are kept exactly as given, with their
// spaces, order and repeats.
TStringList non_blank(const TStringList& shipments) {
  TStringList out;
  for (const std::string& s : shipments)
    if (!Trim_Text(s).empty()) out.push_back(s);
  return out;
}

}  // namespace

int Receiver_Delivered_Shipments(const std::string& session_id, const std::string& receiver, Delivered_List which,
                                 TStringList& codes) {
  TStringList lines = {"Select A.DS_SHIPMENT", "From &DS_SHIPMENT_TBL A",
                       "Where A.SHIPMENT_STATUS = :STATUS And A.RECEIVER = :RECEIVER"};
  Bound_Values bind = {{"STATUS", "3"}, {"RECEIVER", receiver}};
  if (which == Delivered_List::for_review) {
    // A null HELD counts as not held; without the second test SQL would leave those rows out.
    lines.push_back("And (A.HELD < :HELD Or A.HELD Is Null)");
    lines.push_back("Order By A.DS_SHIPMENT_PLACE, A.DS_SHIPMENT");
    bind.push_back({"HELD", "1"});
  }
  return read_codes(session_id, lines, bind, codes);
}

int Returned_Shipments(const std::string& session_id, const std::string& receiver, bool for_branch,
                       TStringList& codes) {
  // The flag picks the receiver column, the sort column and, in the call below, the status value.
  // The three belong together: changing one alone would mix the branch list with the other.
  const TStringList lines = {
      "Select A.DS_SHIPMENT", "From &DS_SHIPMENT_TBL A", "Where A.SHIPMENT_STATUS = :STATUS",
      for_branch ? "And A.BR_RECEIVER = :RECEIVER" : "And A.RECEIVER = :RECEIVER",
      for_branch ? "Order By A.DS_SHIPMENT_PLACE, A.DS_SHIPMENT" : "Order By A.DS_SHIPMENT_ZONE, A.DS_SHIPMENT"};
  return read_codes(session_id, lines, {{"STATUS", for_branch ? "704" : "6"}, {"RECEIVER", receiver}}, codes);
}

int Update_Shipments_Return(const std::string& session_id, const std::string& receiver, const TStringList& shipments,
                            T_Logic returned, Ship_Refusal* refused) {
  const TStringList listed = non_blank(shipments);
  // Cleared before the early return, so a caller that reuses the struct does not see an earlier
  // refusal after an empty list.
  if (refused != nullptr) *refused = Ship_Refusal{};
  if (listed.empty()) return 0;
  Ship_Move_Request request;
  request.step = Ship_Step::return_delivery;
  // Any value other than kLogicTrue selects the undo, not just an explicit false.
  request.undo = returned != kLogicTrue;
  request.receiver = receiver;
  std::vector<Ship_Move_Item> items;
  for (const std::string& s : listed) items.push_back({s, "", "", ""});
  return move_shipments(session_id, request, items, refused);
}

int Shipment_Trans_Shipments(const std::string& session_id, const std::string& trans_type,
                             const std::string& doc_no, TStringList& codes) {
  return read_codes(session_id,
                    {"Select A.DS_SHIPMENT", "From &DS_SHIPMENT_TRANS_DETAIL_TBL A",
                     "Where A.TRANS_TYPE = :TYPE And A.DS_SHIPMENT_TRANS = :DOC", "Order By A.COUNTER"},
                    {{"TYPE", trans_type}, {"DOC", doc_no}}, codes);
}

int Find_Trans_Of_Shipment(const std::string& session_id, const std::string& trans_type,
                           const std::string& shipment, std::string& doc_no) {
  doc_no.clear();
  O_Query query;
  // Newest first, so one row is enough. Of two documents added on the same date the later ADD_TIME
  // wins, and the document number decides only when date and time are both equal.
  if (const int rc = Open_Bound_Lines(
          query, session_id,
          {"Select A.DS_SHIPMENT_TRANS", "From &DS_SHIPMENT_TRANS_DETAIL_TBL A",
           "Where A.TRANS_TYPE = :TYPE And A.DS_SHIPMENT = :SHIPMENT",
           "Order By A.ADD_DATE Desc, A.ADD_TIME Desc, A.DS_SHIPMENT_TRANS Desc"},
          {{"TYPE", trans_type}, {"SHIPMENT", shipment}});
      rc != 0)
    return rc;
  if (query.Eof()) return -1225;
  doc_no = query.Stored_Text("DS_SHIPMENT_TRANS");
  return 0;
}

int Find_Return_Of_Shipment(const std::string& session_id, const std::string& shipment, std::string& doc_no) {
  return Find_Trans_Of_Shipment(session_id, kReturn_Type, shipment, doc_no);
}

int Load_Bakery_Items(const std::string& session_id, const TStringList& shipments, O_Data_Table& table) {
  // The columns are set up before anything can return, and rows are added only after every group
  // has been read. A failed query therefore leaves the columns with no rows, never partial totals.
  table.Clear();
  table.Add_Column("ITEM_ID", IS_TEXT, "ITEM_ID");
  table.Add_Column("ITEM_ANAME", IS_TEXT, "ITEM_ANAME");
  table.Add_Column("ITEM_LNAME", IS_TEXT, "ITEM_LNAME");
  table.Add_Column("QTY", IS_NUMBER, "QTY");
  table.Add_Column("ST_QTY", IS_NUMBER, "ST_QTY");
  const TStringList listed = non_blank(shipments);
  if (listed.empty()) return 0;

  struct Totals {
    std::string aname, lname;
    Dec_Sum qty, st_qty;
  };
  // Keyed by item so that an item found in several groups ends in one row: 10 from the first group
  // and 4 from the second give 14. The map's order is also the order of the output rows.
  std::map<std::string, Totals> by_item;
  // The list is written three times (invoices, receipts, issues).
  const std::size_t per_statement = Values_Per_Statement(session_id, 3, 6);
  for (const TStringList& group : Split_For_Statements(listed, per_statement)) {
    Bound_Values bind = {{"VOID", "1"}, {"PART", "%R%"}, {"RECEIPT", "SL_RC_SLI_I"}, {"ISSUE", "SL_IS_SLO_O"}};
    // The condition is built once and its text reused in all three selects, so each of them must
    // call its header table HEAD.
    const std::string ship_in = In_List_Condition("HEAD.DS_SHIPMENT", "SHIP", group, bind);
    // The sign is pasted after TRANS.QTY: " * -1" makes receipts subtract, and an empty one lets
    // issues add. The type is the name of a placeholder, not its value. QTY and ST_QTY both come
    // from TRANS.QTY here, while the invoice select reads a separate ST_QTY.
    auto stock_part = [&](const char* sign, const char* type) {
      return TStringList{"Select ITEM.ITEM_ID, MAX(ITEM.ANAME) As ITEM_ANAME, MAX(ITEM.LNAME) As ITEM_LNAME",
                         std::string(", SUM(TRANS.QTY") + sign + ") As QTY, SUM(TRANS.QTY" + sign + ") As ST_QTY",
                         "From &ST_TRANS_HEADERS_TBL HEAD, &ST_TRANS_DETAILS_TBL TRANS, &ST_ITEM_TBL ITEM",
                         "Where TRANS.TRANS_TYPE = HEAD.TRANS_TYPE And TRANS.VOU_ID = HEAD.VOU_ID",
                         std::string("And HEAD.TRANS_TYPE = :") + type,
                         "And TRANS.ITEM_ID = ITEM.ITEM_ID And ITEM.PR_PART_NO Like :PART", "And " + ship_in,
                         "Group By ITEM.ITEM_ID"};
    };
    // An item with 10 invoiced at sign 1, 3 received and 2 issued comes out as 10 - 3 + 2 = 9.
    // Union All matters: a plain Union would merge two selects' identical rows and lose a
    // quantity.
    TStringList lines = {
        "Select A.ITEM_ID, MAX(A.ITEM_ANAME) As ITEM_ANAME, MAX(A.ITEM_LNAME) As ITEM_LNAME",
        ", SUM(A.QTY) As QTY, SUM(A.ST_QTY) As ST_QTY",
        "From (",
        "Select ITEM.ITEM_ID, MAX(ITEM.ANAME) As ITEM_ANAME, MAX(ITEM.LNAME) As ITEM_LNAME",
        ", SUM(TRANS.QTY * HEAD.VOU_SIGN) As QTY, SUM(TRANS.ST_QTY * HEAD.VOU_SIGN) As ST_QTY",
        "From &AR_INV_TBL HEAD, &SA_INVOICES_ITEMS_TBL TRANS, &ST_ITEM_TBL ITEM",
        "Where TRANS.DOC_ID = HEAD.DOC_ID And TRANS.DOC_TYPE = HEAD.FLAG_TYPE",
        "And TRANS.ITEM_ID = ITEM.ITEM_ID And ITEM.PR_PART_NO Like :PART",
        "And (HEAD.VOID < :VOID Or HEAD.VOID Is Null)",
        "And " + ship_in,
        "Group By ITEM.ITEM_ID",
        "Union All"};
    for (const std::string& l : stock_part(" * -1", "RECEIPT")) lines.push_back(l);
    lines.push_back("Union All");
    for (const std::string& l : stock_part("", "ISSUE")) lines.push_back(l);
    lines.push_back(") A");
    lines.push_back("Group By A.ITEM_ID");
    O_Query query;
    if (const int rc = Open_Bound_Lines(query, session_id, lines, bind); rc != 0) return rc;
    for (; !query.Eof(); query.Next()) {
      // The first sight of an item creates its entry with empty sums. Later groups add to the sums
      // but overwrite the names.
      Totals& t = by_item[query.Stored_Text("ITEM_ID")];
      t.aname = query.Stored_Text("ITEM_ANAME");
      t.lname = query.Stored_Text("ITEM_LNAME");
      t.qty.Add_Num(query.AsNum("QTY"));
      t.st_qty.Add_Num(query.AsNum("ST_QTY"));
    }
  }
  for (const auto& [item, t] : by_item) {
    // The count taken before the row is added is the index of the new row.
    const int row = table.Rows_Count();
    table.Add_Empty_Row();
    table.Set_Cell_AsText("ITEM_ID", row, item);
    table.Set_Cell_AsText("ITEM_ANAME", row, t.aname);
    table.Set_Cell_AsText("ITEM_LNAME", row, t.lname);
    table.Set_Cell_AsNum("QTY", row, Dec2Num(t.qty.Total()));
    table.Set_Cell_AsNum("ST_QTY", row, Dec2Num(t.st_qty.Total()));
  }
  return 0;
}

}  // namespace vdo
