// Thinning out a service centre's invoices (see branch_clean_up.h).
#include "distribution/documents/branch_clean_up.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/codec.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {
namespace {

// Thins out one service centre's invoices, one date window at a time: lines with nothing left to
// issue are deleted and the others are reduced by what was returned. Run takes its windows from
// Next_Run_Window, removes other centres' invoices if asked, and calls Clean_Up_Window. That loads
// the lines into f_items_data_table, adds returns and then stock issues to them, sorts them into
// removed and kept lists, and applies those lists in one transaction. The steps share these
// members, so their order matters. A failed window is recorded and the run moves on to the next.
constexpr const char* kInv_Tbl = "AR_INV_TBL";
constexpr const char* kLines_Tbl = "SA_Invoices_Items_Tbl";
constexpr const char* kIssue_Trans_Type = "SL_IS_SLO_O";
// A run that has not started a window yet looks for invoices of any date.
constexpr const char* kNo_Date = "0000-00-00";

// A value that does not convert counts as zero, so the load goes on with the row.
Decimal clean_up_dec(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}

std::string clean_up_key(const std::string& flag_type, const std::string& doc_id, const std::string& item_id,
                     const std::string& gift) {
  // Lines, returns and stock issues meet only through this text, such as "CR;1001;A5;1", so each
  // side must build it from the same four parts, trimmed and normalised alike.
  return flag_type + ";" + doc_id + ";" + item_id + ";" + gift;
}

// The window's bound dates and the centre, shared by the reads.
Bound_Values window_bind(const std::string& loc_id, const std::string& from, const std::string& to) {
  // VOID is the limit in "VOID < 1 or null", so an invoice with a null mark counts as live.
  // Fill_Stock_Qty reuses the same value as its limit for NO_MODIFY.
  return {{"LOC_ID", loc_id}, {"FROM_DATE", from}, {"TO_DATE", to}, {"VOID", "1"}};
}

// Adds `amount` to `member` of the lines in order, each up to `room` of
// it, the rest to the last: several lines of one item and gift mark on one
// invoice share what was returned or issued of it, none taking more than it
// holds while another has room.
template <typename Member, typename Room>
void spread_over(std::vector<T_Clean_Up_Line>& lines, const std::vector<std::size_t>& at, Member member, Room room,
            Decimal amount) {
  // Lines holding 5 and 3 with 7 to share get 5 and 2. With 10 to share they get 5 and 5: the last
  // line has no cap, so a surplus stays visible there instead of being dropped.
  for (std::size_t i = 0; i < at.size(); ++i) {
    T_Clean_Up_Line& line = lines[at[i]];
    Decimal share = amount;
    if (i + 1 < at.size()) {
      Decimal free = room(line);
      // A line already filled beyond its quantity has negative room; without the clamp its share
      // would be negative and the next lines would get too much.
      if (free < Decimal()) free = Decimal();
      share = std::min(amount, free);
    }
    Decimal sum;
    if (Dec_Add(line.*member, share, sum) == 0) line.*member = sum;
    Dec_Sub(amount, share, amount);
    if (amount.Is_Zero()) return;
  }
}

Decimal clean_up_minus(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : Decimal();
}

}  // namespace

// Goes to the first of the month before stepping back, because the day itself may not exist three
// months earlier: "2024-05-31" becomes "2024-05-01", then "2024-02-01", and the result is
// "2024-02-29". A text too short to hold a month comes back as it is.
std::string Default_To_Date(const std::string& today) {
  if (today.size() < 7) return today;
  return Month_Last_Date(Add_Months_To_Date(Month_First_Date(today), -3));
}

// The gift mark is compared as text but comes from different columns, GIFT_TYPE on invoice lines
// and RATIO on stock lines. Passing numbers through Decimal gives both sides one spelling; text
// that is not a number is only trimmed.
std::string Clean_Up_Gift_Key(const std::string& text) {
  Decimal value;
  if (Text2Dec(Trim_Text(text), value) != 0) return Trim_Text(text);
  return Dec2Text(value);
}

// Returns true when the line can go. With QTY 10, returned 2, ST_QTY 3 and returned ST_QTY 1, a is
// 8 and b is 2, so 6 remain to be issued. A stock_qty of 6 leaves 0 and the line goes; a stock_qty
// of 4 leaves 2 and the line stays with quantities 8 and 2. `kept` may be null and is written only
// when the answer is false.
bool Classify_Item_Line(const T_Clean_Up_Line& line, T_Kept_Line* kept) {
  const Decimal a = clean_up_minus(line.qty, line.ret_qty);
  const Decimal b = clean_up_minus(line.st_qty, line.ret_st_qty);
  if (clean_up_minus(clean_up_minus(a, b), line.stock_qty) <= Decimal()) return true;
  if (kept != nullptr) {
    *kept = T_Kept_Line{line.item_serial, b, a, line.net_value};
    Decimal total;
    // The stock quantity is not taken off the kept line, because the issue documents stay and are
    // counted again by a later run. The line above, stored as 8 and 2, then gives 8 − 2 − 4 = 2
    // once more and is not marked changed. A failing multiplication marks the line changed, so
    // Update_Kept_Lines meets the same failure and reports it.
    kept->changed = a != line.qty || b != line.st_qty || Dec_Mul(a, line.net_value, Decimal::kScale, total) != 0 ||
                    total != line.net_total;
  }
  return false;
}

T_DS_Branch_Clean_Up::T_DS_Branch_Clean_Up(std::string session_id, Options options)
    : f_session_id(std::move(session_id)), f_options(std::move(options)) {}

void T_DS_Branch_Clean_Up::text(const char* first_utf8, const char* second) {
  if (On_Process_Text) On_Process_Text(Utf8_To_Cp1256(first_utf8), second);
}

void T_DS_Branch_Clean_Up::caption(const char* first_utf8, const char* second) {
  if (On_Caption) On_Caption(Utf8_To_Cp1256(first_utf8), second);
}

int T_DS_Branch_Clean_Up::in_transaction(const std::function<int()>& work) {
  int rc = Start_Session_Trans(f_session_id);
  if (rc == 0) rc = work();
  // The close takes only the session id, so the outcome of the work has to be in the session
  // before it. It is cleared afterwards so that one window's error does not reach the next
  // window's transaction. The work's own status wins over that of the close.
  Set_Session_Error_No(f_session_id, rc);
  const int ended = Close_Session_Trans(f_session_id);
  Set_Session_Error_No(f_session_id, 0);
  return rc != 0 ? rc : ended;
}

// ---------------------------------------------------------------------------
// The run

T_Clean_Up_Result T_DS_Branch_Clean_Up::Run() {
  T_Clean_Up_Result result;
  // An empty to_date sorts below kNo_Date, so the first call already fails and the result says
  // that nothing ran.
  if (Next_Run_Window(kNo_Date) != 0) return result;
  // Each window commits by itself: nothing may stay open around them.
  if (Session_In_Transaction(f_session_id) > 0) Close_Session_Trans(f_session_id);
  result.ran = true;
  // Dates are compared as text, which works because "YYYY-MM-DD" sorts by time. The test also ends
  // the run when the next invoice found lies after to_date.
  while (f_from_date <= f_options.to_date) {
    ++result.windows;
    if (On_Window) On_Window(result.windows, f_from_date, f_to_date);
    int rc = 0;
    if (f_options.remove_other_branches) rc = in_transaction([this] { return Remove_Other_Branches_Inv(); });
    // The removal has its own transaction, already closed here, so a failure in the clean-up does
    // not touch it. A failed removal skips the clean-up of this window.
    if (rc == 0) rc = Clean_Up_Window();
    // Only the first failure and its dates are kept; later windows still run and may fail without
    // changing them.
    if (rc != 0 && result.first_failure == 0) {
      result.first_failure = rc;
      result.failed_from = f_from_date;
      result.failed_to = f_to_date;
    }
    if (Next_Run_Window(f_to_date) != 0) break;
  }
  return result;
}

// Starts the next window at the earliest invoice date after `after`, so stretches without invoices
// cost no window. The search is not limited to the centre, since the window also serves the
// removal of other centres' invoices.
int T_DS_Branch_Clean_Up::Next_Run_Window(const std::string& after) {
  if (after >= f_options.to_date) return -1;
  TStringList sql{"Select Min(DOC_DATE) As DOC_DATE From &" + std::string(kInv_Tbl)};
  Bound_Values bind;
  if (after != kNo_Date && !after.empty()) {
    sql.push_back("Where DOC_DATE > :AFTER_DATE");
    bind.emplace_back("AFTER_DATE", after);
  }
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, f_session_id, std::move(sql), bind); rc != 0) return rc;
  // Min answers one row even when no invoice matches, with a null date, so Eof alone cannot show
  // that there is no data.
  const std::string first = query.Eof() ? std::string() : query.AsDate("DOC_DATE");
  if (first.empty() || first == kNo_Date) return kErr_No_Data;
  f_from_date = first;
  // Both ends belong to the window: with divided_days 30, a start of 2023-01-01 ends on 2023-01-31
  // and covers 31 days. The next search asks for dates after that end, so no day is handled twice.
  f_to_date = Add_Days_To_Date(f_from_date, f_options.divided_days);
  if (f_to_date > f_options.to_date) f_to_date = f_options.to_date;
  text("جاري تشغيل الفترة ", "Op. is in progress");
  return 0;
}

int T_DS_Branch_Clean_Up::Remove_Other_Branches_Inv() {
  caption("مسح فواتير الفروع الأخرى", "Remove other branches invoices");
  text("مسح فواتير الفروع الأخرى", "delete other branches invoices");
  // The lines of the other centres' live invoices, then every header of
  // theirs in the window. The lines are found through the headers (by the
  // invoice date and the line key) and deleted by serial, so a window costs
  // what it holds, never a pass over every line of the table.
  TStringList lines;
  {
    // The serials are collected before anything is deleted, because this join needs the headers to
    // tell which lines belong to other centres.
    O_Query query;
    if (const int rc = Open_Bound_Lines(
            query, f_session_id,
            {"Select TRANS.S_SERIAL From &" + std::string(kInv_Tbl) + " INV, &" + std::string(kLines_Tbl) + " TRANS",
             " Where TRANS.DOC_TYPE = INV.FLAG_TYPE And TRANS.DOC_ID = INV.DOC_ID",
             "   And (INV.VOID < :VOID Or INV.VOID Is Null) And INV.SL_LOC_ID <> :LOC_ID",
             "   And INV.DOC_DATE >= :FROM_DATE And INV.DOC_DATE <= :TO_DATE"},
            window_bind(f_options.loc_id, f_from_date, f_to_date));
        rc != 0)
      return rc;
    for (; !query.Eof(); query.Next()) lines.push_back(query.Stored_Text("S_SERIAL"));
  }
  if (const int rc = Delete_By_Serials(kLines_Tbl, lines); rc != 0) return rc;
  // An invoice whose SL_LOC_ID is null matches neither this delete nor the read above, as SQL's <>
  // is not true for null.
  O_Query heads;
  return Exec_Bound_Lines(heads, f_session_id,
                          {"Delete From &" + std::string(kInv_Tbl), "Where SL_LOC_ID <> :LOC_ID",
                           "  And DOC_DATE >= :FROM_DATE And DOC_DATE <= :TO_DATE"},
                          {{"LOC_ID", f_options.loc_id}, {"FROM_DATE", f_from_date}, {"TO_DATE", f_to_date}});
}

// ---------------------------------------------------------------------------
// One window's clean-up

int T_DS_Branch_Clean_Up::Clean_Up_Window() {
  // The lists are only ever appended to by the steps below, so serials of the previous window
  // would be applied again if they were not emptied here.
  f_items_data_table.clear();
  f_removed_items_list.clear();
  f_removed_doc_list.clear();
  f_non_removed_items_list.clear();
  f_non_removed_doc_list.clear();
  f_non_removed_items_data.clear();
  f_folded_ret_lines.clear();
  f_folded_ret_docs.clear();
  // Loading comes first because both fills add to the loaded lines. Returns come before stock,
  // since the room for issued quantities is what the returns have left. These reads run before the
  // transaction that Apply_Clean_Up opens.
  if (const int rc = Load_Invoice_Items(); rc != 0) return rc;
  if (const int rc = Fill_Ret_Qty(); rc != 0) return rc;
  if (const int rc = Fill_Stock_Qty(); rc != 0) return rc;
  caption("ملئ البيانات", "Fill Data");
  Classify_Lines();
  return Apply_Clean_Up();
}

int T_DS_Branch_Clean_Up::Load_Invoice_Items() {
  caption("ملئ أصناف الفواتير", "Fill Invoices Items");
  Bound_Values bind = window_bind(f_options.loc_id, f_from_date, f_to_date);
  bind.emplace_back("CASH", "CA");
  bind.emplace_back("CREDIT", "CR");
  O_Query query;
  // The join gives one row per invoice line, so an invoice without lines is not loaded and its
  // header is left alone.
  if (const int rc = Open_Bound_Lines(
          query, f_session_id,
          {"Select HEAD.DOC_ID, HEAD.FLAG_TYPE, TRANS.ITEM_ID, TRANS.GIFT_TYPE,",
           "       TRANS.S_SERIAL As ITEM_SERIAL, HEAD.S_SERIAL As INV_SERIAL, TRANS.QTY, TRANS.ST_QTY, TRANS.NET_VALUE,",
           "       TRANS.NET_TOTAL",
           "  From &" + std::string(kInv_Tbl) + " HEAD, &" + std::string(kLines_Tbl) + " TRANS",
           " Where HEAD.DOC_ID = TRANS.DOC_ID And HEAD.FLAG_TYPE = TRANS.DOC_TYPE",
           "   And (HEAD.VOID < :VOID Or HEAD.VOID Is Null)", "   And HEAD.FLAG_TYPE In (:CREDIT, :CASH)",
           "   And HEAD.SL_LOC_ID = :LOC_ID And HEAD.DOC_DATE >= :FROM_DATE And HEAD.DOC_DATE <= :TO_DATE",
           // The serial last: lines of one item share its returns in the
           // same order on every engine.
           " Order By HEAD.FLAG_TYPE, HEAD.DOC_ID, TRANS.ITEM_ID, TRANS.S_SERIAL"},
          bind);
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    T_Clean_Up_Line line;
    line.doc_id = Trim_Text(query.AsText("DOC_ID"));
    line.flag_type = Trim_Text(query.AsText("FLAG_TYPE"));
    line.item_id = Trim_Text(query.AsText("ITEM_ID"));
    line.gift_type = Clean_Up_Gift_Key(query.AsText("GIFT_TYPE"));
    line.item_serial = Trim_Text(query.AsText("ITEM_SERIAL"));
    line.inv_serial = Trim_Text(query.AsText("INV_SERIAL"));
    line.qty = clean_up_dec(query, "QTY");
    line.st_qty = clean_up_dec(query, "ST_QTY");
    line.net_value = clean_up_dec(query, "NET_VALUE");
    line.net_total = clean_up_dec(query, "NET_TOTAL");
    f_items_data_table.push_back(std::move(line));
  }
  return 0;
}

namespace {

// The loaded lines by their key, in load order.
std::unordered_map<std::string, std::vector<std::size_t>> clean_up_lines_by_key(const std::vector<T_Clean_Up_Line>& lines) {
  // The index holds positions in the vector, so lines must not be added, removed or reordered
  // while it is in use. Load order decides which line of a key is filled first and which takes the
  // surplus.
  std::unordered_map<std::string, std::vector<std::size_t>> index;
  index.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    index[clean_up_key(lines[i].flag_type, lines[i].doc_id, lines[i].item_id, lines[i].gift_type)].push_back(i);
  return index;
}

}  // namespace

int T_DS_Branch_Clean_Up::Fill_Ret_Qty() {
  caption("ملئ أصناف مرتجع الفواتير", "Fill Ret. Invoices Items");
  if (f_items_data_table.empty()) return 0;
  Bound_Values bind = window_bind(f_options.loc_id, f_from_date, f_to_date);
  for (const auto& [name, value] : Bound_Values{{"CASH", "CA"}, {"CREDIT", "CR"}, {"CASH_RET", "RC"}, {"CREDIT_RET", "RD"}})
    bind.emplace_back(name, value);
  O_Query query;
  // A return is chosen by the date of its original invoice, not its own, so one made after the
  // window's end is still folded in. The types are paired, CR with RD and CA with RC, because
  // ORG_INV_ID carries only the document number.
  if (const int rc = Open_Bound_Lines(
          query, f_session_id,
          {"Select RET.S_SERIAL As RET_SERIAL, RET_ITEM.S_SERIAL As RET_ITEM_SERIAL, ORG.DOC_ID, ORG.FLAG_TYPE,",
           "       RET_ITEM.ITEM_ID, RET_ITEM.GIFT_TYPE, RET_ITEM.QTY, RET_ITEM.ST_QTY",
           "  From &" + std::string(kInv_Tbl) + " ORG, &" + std::string(kInv_Tbl) + " RET, &" +
               std::string(kLines_Tbl) + " RET_ITEM",
           " Where RET.ORG_INV_ID = ORG.DOC_ID",
           "   And ((RET.FLAG_TYPE = :CREDIT_RET And ORG.FLAG_TYPE = :CREDIT)",
           "     Or (RET.FLAG_TYPE = :CASH_RET And ORG.FLAG_TYPE = :CASH))",
           "   And RET_ITEM.DOC_TYPE = RET.FLAG_TYPE And RET_ITEM.DOC_ID = RET.DOC_ID",
           "   And (ORG.VOID < :VOID Or ORG.VOID Is Null)",
           "   And ORG.SL_LOC_ID = :LOC_ID And ORG.DOC_DATE >= :FROM_DATE And ORG.DOC_DATE <= :TO_DATE",
           " Order By RET.FLAG_TYPE, RET.DOC_ID, RET_ITEM.ITEM_ID"},
          bind);
      rc != 0)
    return rc;
  const auto index = clean_up_lines_by_key(f_items_data_table);
  std::unordered_set<std::string> docs;
  for (; !query.Eof(); query.Next()) {
    // Every line of a folded return goes with it, matched or not.
    f_folded_ret_lines.push_back(Trim_Text(query.AsText("RET_ITEM_SERIAL")));
    // The join repeats the return's header on each of its lines; the set lets its serial into the
    // delete list once.
    if (std::string doc = Trim_Text(query.AsText("RET_SERIAL")); docs.insert(doc).second)
      f_folded_ret_docs.push_back(std::move(doc));
    const auto found = index.find(clean_up_key(Trim_Text(query.AsText("FLAG_TYPE")), Trim_Text(query.AsText("DOC_ID")),
                                           Trim_Text(query.AsText("ITEM_ID")),
                                           Clean_Up_Gift_Key(query.AsText("GIFT_TYPE"))));
    if (found == index.end()) continue;
    // QTY and ST_QTY are shared out separately, each against its own remainder: a line of 10 with
    // 4 already returned takes at most 6 more unless it is the last of its key.
    spread_over(f_items_data_table, found->second, &T_Clean_Up_Line::ret_qty,
           [](const T_Clean_Up_Line& l) { return clean_up_minus(l.qty, l.ret_qty); }, clean_up_dec(query, "QTY"));
    spread_over(f_items_data_table, found->second, &T_Clean_Up_Line::ret_st_qty,
           [](const T_Clean_Up_Line& l) { return clean_up_minus(l.st_qty, l.ret_st_qty); }, clean_up_dec(query, "ST_QTY"));
  }
  return 0;
}

int T_DS_Branch_Clean_Up::Fill_Stock_Qty() {
  caption("ملئ كميات أصناف المستندات المخزنية", "Fill stock Items qty");
  if (f_items_data_table.empty()) return 0;
  Bound_Values bind = window_bind(f_options.loc_id, f_from_date, f_to_date);
  for (const auto& [name, value] : Bound_Values{{"CASH", "CA"}, {"CREDIT", "CR"}, {"ISSUE", kIssue_Trans_Type}})
    bind.emplace_back(name, value);
  O_Query query;
  // An issue is tied to its invoice by number and type together, ORG_VOU with DOC_ID and
  // TRNSF_TYPE with FLAG_TYPE. No order is asked for: as long as quantities are not negative, the
  // lines of a key fill up the same way whichever issue comes first.
  if (const int rc = Open_Bound_Lines(
          query, f_session_id,
          {"Select HEAD.FLAG_TYPE, HEAD.DOC_ID, ST_IT.ITEM_ID, ST_IT.RATIO As GIFT_TYPE, ST_IT.QTY",
           "  From &" + std::string(kInv_Tbl) + " HEAD, &ST_TRANS_HEADERS_TBL ST_HEAD, &ST_TRANS_DETAILS_TBL ST_IT",
           " Where ST_HEAD.TRANS_TYPE = :ISSUE",
           "   And (ST_HEAD.NO_MODIFY < :VOID Or ST_HEAD.NO_MODIFY Is Null)",
           "   And ST_IT.TRANS_TYPE = ST_HEAD.TRANS_TYPE And ST_IT.VOU_ID = ST_HEAD.VOU_ID",
           "   And ST_HEAD.ORG_VOU = HEAD.DOC_ID And ST_HEAD.TRNSF_TYPE = HEAD.FLAG_TYPE",
           "   And HEAD.FLAG_TYPE In (:CREDIT, :CASH) And (HEAD.VOID < :VOID Or HEAD.VOID Is Null)",
           "   And HEAD.SL_LOC_ID = :LOC_ID And HEAD.DOC_DATE >= :FROM_DATE And HEAD.DOC_DATE <= :TO_DATE"},
          bind);
      rc != 0)
    return rc;
  const auto index = clean_up_lines_by_key(f_items_data_table);
  for (; !query.Eof(); query.Next()) {
    const auto found = index.find(clean_up_key(Trim_Text(query.AsText("FLAG_TYPE")), Trim_Text(query.AsText("DOC_ID")),
                                           Trim_Text(query.AsText("ITEM_ID")),
                                           Clean_Up_Gift_Key(query.AsText("GIFT_TYPE"))));
    if (found == index.end()) continue;
    // What a line still owes after its returns: (QTY − RET) − (ST − RET_ST).
    spread_over(f_items_data_table, found->second, &T_Clean_Up_Line::stock_qty,
           [](const T_Clean_Up_Line& l) {
             // Less what earlier issues already gave the line: (10 − 2) − (3 − 1) − 4 leaves room
             // for 2. This is the amount Classify_Item_Line tests, so a line filled to its room
             // comes out at zero and is removed.
             return clean_up_minus(clean_up_minus(clean_up_minus(l.qty, l.ret_qty), clean_up_minus(l.st_qty, l.ret_st_qty)), l.stock_qty);
           },
           clean_up_dec(query, "QTY"));
  }
  return 0;
}

// An invoice with one settled line and one still owing enters both document lists here;
// Prune_Removed_Docs settles that afterwards.
void T_DS_Branch_Clean_Up::Classify_Lines() {
  std::unordered_set<std::string> removed_docs, kept_docs;
  for (const T_Clean_Up_Line& line : f_items_data_table) {
    T_Kept_Line kept;
    if (Classify_Item_Line(line, &kept)) {
      f_removed_items_list.push_back(line.item_serial);
      if (removed_docs.insert(line.inv_serial).second) f_removed_doc_list.push_back(line.inv_serial);
    } else {
      f_non_removed_items_data.push_back(std::move(kept));
      f_non_removed_items_list.push_back(line.item_serial);
      if (kept_docs.insert(line.inv_serial).second) f_non_removed_doc_list.push_back(line.inv_serial);
    }
  }
}

void T_DS_Branch_Clean_Up::Prune_Removed_Docs() {
  text("تعديل قوائم الفواتير", "Update Invoices Lists");
  const std::unordered_set<std::string> kept(f_non_removed_doc_list.begin(), f_non_removed_doc_list.end());
  // One line still owed keeps the whole header: its settled lines are deleted, but the remaining
  // line must not lose its invoice.
  std::erase_if(f_removed_doc_list, [&](const std::string& serial) { return kept.contains(serial); });
}

int T_DS_Branch_Clean_Up::Apply_Clean_Up() {
  Prune_Removed_Docs();
  // Deleting the returns and lowering the kept quantities must succeed or fail together. If the
  // returns went but QTY stayed at 10 instead of 8, a later run would find no return and count the
  // 2 as owed again. The first failing step skips the rest.
  return in_transaction([this] {
    int rc = Remove_Ret_Invoices();
    if (rc == 0) rc = Delete_By_Serials(kLines_Tbl, f_removed_items_list);
    if (rc == 0) rc = Delete_By_Serials(kInv_Tbl, f_removed_doc_list);
    if (rc == 0) rc = Update_Kept_Lines();
    return rc;
  });
}

int T_DS_Branch_Clean_Up::Remove_Ret_Invoices() {
  caption("مسح فواتير المرتجع", "Remove ret invoices");
  text("مسح مرتجع فواتير الفرع", "delete branch Ret invoices");
  if (const int rc = Delete_By_Serials(kLines_Tbl, f_folded_ret_lines); rc != 0) return rc;
  return Delete_By_Serials(kInv_Tbl, f_folded_ret_docs);
}

int T_DS_Branch_Clean_Up::Delete_By_Serials(const std::string& table, const TStringList& serials) {
  caption("مسح الفواتير بدون بواقي", "Remove invocies");
  // Long lists are split so that one statement binds at most kIn_List_Size serials. Callers run
  // this inside in_transaction, so a failing batch does not stand apart from the batches before
  // it.
  for (const TStringList& batch : Split_For_Statements(serials, kIn_List_Size))
    if (const int rc = Delete_By_Conditions(table, batch); rc != 0) return rc;
  return 0;
}

int T_DS_Branch_Clean_Up::Delete_By_Conditions(const std::string& table, const TStringList& batch) {
  // Leaves before a condition is built, as an empty list would give the delete nothing to select
  // by.
  if (batch.empty()) return 0;
  if (On_Process_Text) On_Process_Text(Utf8_To_Cp1256("مسح بيانات الملف ") + table, "delete data from table " + table);
  Bound_Values bind;
  // In_List_Condition writes the placeholders into the text and their values into `bind`, so both
  // must go to the same statement.
  const std::string condition = In_List_Condition("S_SERIAL", "SERIAL", batch, bind);
  // Counted before execution, so a statement that fails is included.
  ++f_delete_statements;
  O_Query query;
  return Exec_Bound_Lines(query, f_session_id, {"Delete From &" + table, "Where " + condition}, bind);
}

int T_DS_Branch_Clean_Up::Update_Kept_Lines() {
  text("تعديل بيانات الأصناف", "Update Items Data");
  caption("تعديل كميات الفواتير", "Update Invoices Qty");
  for (const T_Kept_Line& kept : f_non_removed_items_data) {
    // A line that keeps its quantities and total is not written again.
    if (kept.serial.empty() || !kept.changed) continue;
    Decimal total;
    // The total is worked out from the reduced quantity: 8 at a price of 2.5 is stored as 20,
    // where 10 had given 25. An overflow fails the window before this line is written.
    if (const int rc = Dec_Mul(kept.qty, kept.item_price, Decimal::kScale, total); rc != 0) return rc;
    O_Flds set;
    set.Add_Num_Fld("QTY", Dec2Num(kept.qty));
    set.Add_Num_Fld("ST_QTY", Dec2Num(kept.st_qty));
    set.Add_Num_Fld("NET_TOTAL", Dec2Num(total));
    // The row must still be there: a line another station removed meanwhile
    // fails the window rather than pass unnoticed.
    if (const int rc = Update_Table_Rec_By_Serial(f_session_id, kLines_Tbl, set, kept.serial); rc != 0) return rc;
  }
  return 0;
}

}  // namespace vdo
