// The slice offer record, the history of its grants, the walk up its
// ladder and the list of offers valid on a date (see offer_slice.h).
#include "distribution/invoices/offer_slice.h"

#include <algorithm>
#include <string_view>

#include "core/number.h"
#include "core/status.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/choice_codes.h"
#include "distribution/invoices/offer_bp.h"
#include "modules/detail_class.h"

namespace vdo {

namespace embedded {
// Works out which slice prizes a distributor earns on an invoice by comparing the period's points
// with the points already granted. An offer is loaded by key, by date or as part of a list, and a
// successful load ends by deriving STEP_BP from the OFFER_BP thresholds. The grant walk then reads
// past gift lines, finds where on the ladder they stopped and adds the next covered slices to the
// caller's table. Progress is known only from the tags on those lines, so the points in them must
// equal the steps granted here.
extern const std::string_view k_tc_ds_offer_slice_json;
}

namespace {

// A value that does not convert counts as 0 here and in cell_dec, so one bad cell does not stop a
// calculation.
Decimal row_dec(const O_Abs_Detail_Class& rows, const char* column, int row) {
  Decimal out;
  return Num2Dec(rows.Get_Col(column)->Get_AsNum(row), out) == 0 ? out : Decimal();
}

Decimal cell_dec(const O_Data_Table& table, const char* column, int row) {
  Decimal out;
  return Text2Dec(table.Get_Cell_AsText(column, row), out) == 0 ? out : Decimal();
}

// Adds the prize to the item's row of the table (appended when missing).
void add_prize(O_Data_Table& table, const std::string& item, Decimal qty, Decimal step) {
  int row = 0;
  while (row < table.Rows_Count() && table.Get_Cell_AsText("ITEM_ID", row) != item) ++row;
  if (row == table.Rows_Count()) {
    table.Add_Empty_Row();
    table.Set_Cell_AsText("ITEM_ID", row, item);
  }
  // An item already in the table is added to, not repeated: QTY 1 and STEP_BP 100 granted twice
  // give one row of 2 and 200. A sum that fails leaves its cell as it was.
  Decimal sum;
  if (Dec_Add(cell_dec(table, "QTY", row), qty, sum) == 0) table.Set_Cell_AsText("QTY", row, Dec2Text(sum));
  if (Dec_Add(cell_dec(table, "STEP_BP", row), step, sum) == 0) table.Set_Cell_AsText("STEP_BP", row, Dec2Text(sum));
}

}  // namespace

T_Definition_Source TC_DS_OFFER_SLICE::Stored_Definition() const {
  return {"tc_ds_offer_slice.json", embedded::k_tc_ds_offer_slice_json};
}

std::string TC_DS_OFFER_SLICE::Code() const { return get_prop_astext("DS_OFFER_SLICE"); }
std::string TC_DS_OFFER_SLICE::From_Date() const { return Get_Prop("FROM_DATE")->AsDate(); }
std::string TC_DS_OFFER_SLICE::To_Date() const { return Get_Prop("TO_DATE")->AsDate(); }
int TC_DS_OFFER_SLICE::Max_Times() const {
  Decimal out;
  // A value that cannot be read gives 0, which the walk takes as no limit; dividing by 1 cuts a
  // fraction off, so 2.7 counts as 2.
  if (Num2Dec(Get_Prop("MAX_TIMES")->AsNum(), out) != 0) return 0;
  return Dec_Times(out, Decimal::Of_Int(1));
}
O_Abs_Detail_Class& TC_DS_OFFER_SLICE::items_Detailed() const { return *Detail_By_Id("items_Detailed"); }

T_Logic TC_DS_OFFER_SLICE::Disk2Class_By_Key() {
  const T_Logic found = TMaster_Class::Disk2Class_By_Key();
  if (found == kLogicTrue) Calc_Step_BP();
  return found;
}

// The query only picks the code; the record itself comes through Disk2Class_By_Key, which also
// fills STEP_BP. Among offers starting on the same day the lowest code wins. A failed read gives
// the same answer as no offer. HELD must equal 0, so a null HELD is not matched here, while
// Load_Offer_Slice_List accepts it.
T_Logic TC_DS_OFFER_SLICE::Load_By_Date(const std::string& Date) {
  Init_Data();
  O_Query query;
  if (Open_Bound(query, session_id(),
                 {"Select A.DS_OFFER_SLICE", "From &DS_OFFER_SLICE_HEADER_TBL A", "Where A.FROM_DATE <= :OFFER_DATE",
                  "And A.TO_DATE >= :OFFER_DATE", "And A.HELD = :HELD", "And A.FOR_PROGRAMS = :FOR_PROGRAMS",
                  "Order By A.FROM_DATE DESC, A.DS_OFFER_SLICE"},
                 {{"OFFER_DATE", Date}, {"HELD", "0"}, {"FOR_PROGRAMS", "0"}}) != 0 ||
      query.Eof())
    return kLogicFalse;
  set_prop_astext("DS_OFFER_SLICE", query.Stored_Text("DS_OFFER_SLICE"));
  return Disk2Class_By_Key();
}

std::vector<int> TC_DS_OFFER_SLICE::Ladder_Order() const {
  const O_Abs_Detail_Class& rows = items_Detailed();
  std::vector<int> order(static_cast<std::size_t>(rows.Rows_Count()));
  for (int row = 0; row < rows.Rows_Count(); ++row) order[static_cast<std::size_t>(row)] = row;
  // Sorts row numbers, not rows, so the detail keeps its own order: thresholds 300, 100, 200 give
  // 1, 2, 0. The stable sort lets Calc_Step_BP and the walk agree on which of several equal
  // thresholds carries the step.
  std::stable_sort(order.begin(), order.end(),
                   [&rows](int a, int b) { return row_dec(rows, "OFFER_BP", a) < row_dec(rows, "OFFER_BP", b); });
  return order;
}

void TC_DS_OFFER_SLICE::Calc_Step_BP() {
  O_Abs_Detail_Class& rows = items_Detailed();
  Decimal previous;
  // Thresholds 100, 250, 250 give steps 100, 150, 0. The steps of a full ladder add up to its top
  // threshold, which is why one cycle costs max_offer_bp points.
  for (const int row : Ladder_Order()) {
    const Decimal bp = row_dec(rows, "OFFER_BP", row);
    Decimal step;
    if (Dec_Sub(bp, previous, step) != 0) step = Decimal();
    rows.Get_Col("STEP_BP")->Set_AsText(row, Dec2Text(step));
    previous = bp;
  }
}

Decimal TC_DS_OFFER_SLICE::min_offer_bp() const {
  const O_Abs_Detail_Class& rows = items_Detailed();
  if (rows.Rows_Count() == 0) return Decimal();
  Decimal out = row_dec(rows, "OFFER_BP", 0);
  for (int row = 1; row < rows.Rows_Count(); ++row) out = std::min(out, row_dec(rows, "OFFER_BP", row));
  return out;
}

Decimal TC_DS_OFFER_SLICE::max_offer_bp() const {
  const O_Abs_Detail_Class& rows = items_Detailed();
  Decimal out;
  for (int row = 0; row < rows.Rows_Count(); ++row) out = std::max(out, row_dec(rows, "OFFER_BP", row));
  return out;
}

int TC_DS_OFFER_SLICE::offer_Times(Decimal bp) const { return Dec_Times(bp, max_offer_bp()); }

int TC_DS_OFFER_SLICE::Get_Distr_Given_Slice_BP(const std::string& Distr_Id, Decimal& given,
                                                std::string& last_item) const {
  given = Decimal();
  last_item.clear();
  Sql_Lines tag = Slice_Tag_Like_Filter(Code(), "ITEMS.");
  TStringList lines = {"Select ITEMS.ITEM_ID, ITEMS.DS_PRIZE_ROW_ID",
                       "From &SA_Invoices_Items_Tbl ITEMS",
                       "     ,&AR_INV_Tbl HEAD",
                       "Where ITEMS.DOC_ID = HEAD.DOC_ID",
                       "And ITEMS.DOC_TYPE = HEAD.FLAG_TYPE",
                       "And HEAD.DISTR_ID = :DISTR_ID",
                       "And HEAD.DOC_DATE >= :FROM_DATE",
                       "And HEAD.DOC_DATE <= :TO_DATE",
                       "And (HEAD.VOID < :VOID or HEAD.VOID is NULL)",
                       "And " + tag.lines.front(),
                       "Order By HEAD.DOC_DATE, ITEMS.ADD_DATE, ITEMS.ADD_TIME, ITEMS.S_SERIAL"};
  Bound_Values values = {{"DISTR_ID", Distr_Id}, {"FROM_DATE", From_Date()}, {"TO_DATE", To_Date()}, {"VOID", "1"}};
  for (const Sql_Param& param : tag.params) values.emplace_back(param.name, param.value);
  O_Query query;
  if (const int rc = Open_Bound(query, session_id(), std::move(lines), values); rc != 0) return rc;
  Dec_Sum sum;
  for (; !query.Eof(); query.Next()) {
    Decimal points;
    // A tag that gives no points is skipped and changes neither the total nor last_item. last_item
    // follows the order of the query, so the sort keys decide which line counts as last.
    if (!Slice_Tag_Points(query.Stored_Text("DS_PRIZE_ROW_ID"), points)) continue;
    sum.Add(points);
    last_item = query.Stored_Text("ITEM_ID");
  }
  if (sum.Status() != 0) {
    last_item.clear();
    return sum.Status();
  }
  given = sum.Total();
  return 0;
}

// Returning the last index makes the bottom of the ladder the walk's next row. With thresholds
// 100, 250, 400 and 650 points given, 650 modulo 400 is 250, so the answer is index 1 and the row
// of 400 comes next; 50 points reach no row and start from the bottom.
int TC_DS_OFFER_SLICE::resume_position(const std::vector<int>& order, Decimal given) const {
  const O_Abs_Detail_Class& rows = items_Detailed();
  const int count = static_cast<int>(order.size());
  const Decimal cycle = max_offer_bp();
  if (count == 0 || cycle.Sign() <= 0 || given.Sign() <= 0) return count - 1;
  const Decimal within = Decimal::From_Millionths(given.Millionths() % cycle.Millionths());
  if (within.Sign() == 0) return count - 1;  // full cycles: the next starts at the bottom
  int position = count - 1;
  for (int at = 0; at < count; ++at)
    if (row_dec(rows, "OFFER_BP", order[static_cast<std::size_t>(at)]) <= within) position = at;
  return position;
}

// The walk, over the rows in ladder order (`Ladder_Order`): rest = total_bp
// (capped at MAX_TIMES full cycles) less what was given; from the row after
// the last one already granted (`resume_position`), each next row (wrapping)
// whose step the rest covers is granted and its step taken from the rest; a
// step the rest does not cover ends the walk, so a partly covered slice is
// not granted and no later, cheaper slice is tried. Once the rest is used
// up exactly, the rows of step 0 that follow in the same cycle (thresholds
// equal to the last one granted) are granted with it. Rows of threshold 0
// at the bottom come with the first slice above them, so what a cycle gave
// is always told by its points. A ladder without a positive step grants
// nothing: it would never end.
int TC_DS_OFFER_SLICE::get_Distr_Offer_items(const std::string& Distr_Id, Decimal total_bp,
                                             O_Data_Table& items_table) {
  O_Abs_Detail_Class& rows = items_Detailed();
  const int count = rows.Rows_Count();
  const Decimal cycle = max_offer_bp();
  // This exit and the next ones come before the column setup, so an invoice that cannot earn a
  // slice leaves the table untouched.
  if (count == 0 || min_offer_bp() > total_bp || cycle.Sign() <= 0) return 0;

  Decimal given;
  std::string last_item;
  if (const int rc = Get_Distr_Given_Slice_BP(Distr_Id, given, last_item); rc != 0) return rc;
  if (given >= total_bp) return 0;
  // The limit is applied to points: a cycle of 400 and MAX_TIMES 2 hold total_bp at 800, so the
  // rest runs out at the top row of the second cycle.
  if (const int max_times = Max_Times(); max_times > 0) {
    if (offer_Times(given) >= max_times) return 0;
    Decimal cap;
    if (Dec_Mul(cycle, Decimal::Of_Int(max_times), 6, cap) == 0) total_bp = std::min(total_bp, cap);
  }

  items_table.Add_text_Column("ITEM_ID");
  items_table.Add_num_Column("QTY");
  items_table.Add_num_Column("STEP_BP");

  Decimal rest;
  if (Dec_Sub(total_bp, given, rest) != 0 || rest.Sign() <= 0) return 0;
  // The walk reads STEP_BP from the rows, so it is computed again here to match the current
  // thresholds.
  Calc_Step_BP();
  const std::vector<int> order = Ladder_Order();
  int position = resume_position(order, given);

  // With thresholds 0 and 100 and a rest of 60, the row of 0 is held back: its step of 0 would
  // leave no trace in the points, and the next invoice would grant it again.
  Decimal bottom_bp;  // the lowest threshold above 0
  for (const int row : order)
    if (const Decimal bp = row_dec(rows, "OFFER_BP", row); bp.Sign() > 0) {
      bottom_bp = bp;
      break;
    }
  // With thresholds 100, 250, 400, given 100 and total 500, the rest of 400 pays for the steps 150
  // and 150, wraps to the bottom for 100 and ends at 0. A full round costs the whole cycle, which
  // is above 0, so the loop comes to an end.
  for (;;) {
    const int next = (position + 1) % count;
    const int row = order[static_cast<std::size_t>(next)];
    const Decimal step = row_dec(rows, "STEP_BP", row);
    // With nothing left, only a row of step 0 in the same cycle may still follow; next == 0 would
    // begin a new cycle.
    if (step > rest || (rest.Sign() == 0 && (step.Sign() != 0 || next == 0))) break;
    // A bottom row of threshold 0 waits for the first slice above it.
    if (row_dec(rows, "OFFER_BP", row).Sign() <= 0 && bottom_bp > rest) break;
    add_prize(items_table, rows.Get_Col("ITEM_ID")->Get_AsText(row), row_dec(rows, "QTY", row), step);
    if (Dec_Sub(rest, step, rest) != 0) break;
    position = next;
  }
  return 0;
}

std::unique_ptr<TC_DS_OFFER_SLICE> Create_DS_OFFER_SLICE(const std::string& session_id, std::string& error) {
  auto offer = std::make_unique<TC_DS_OFFER_SLICE>();
  if (offer->create_session_class(session_id, error) != 0) return nullptr;
  return offer;
}

void Register_DS_OFFER_SLICE_Class() {
  Register_Class("TC_DS_OFFER_SLICE", [] { return std::make_unique<TC_DS_OFFER_SLICE>(); });
}

TC_DS_OFFER_SLICE* C_DS_Offer_Slice_List::Get_Item(int Index) const {
  return Index >= 0 && Index < Count() ? f_offers[static_cast<std::size_t>(Index)].get() : nullptr;
}

TC_DS_OFFER_SLICE* C_DS_Offer_Slice_List::get_by_id(const std::string& offer_id) const {
  for (const auto& offer : f_offers)
    if (offer->Code() == offer_id) return offer.get();
  return nullptr;
}

int Load_Offer_Slice_List(const std::string& session_id, const std::string& Date, C_DS_Offer_Slice_List& List) {
  List.Clear();
  O_Query query;
  // The join repeats the header on each slice row and drops offers without slices. FOR_PROGRAMS is
  // not filtered here, unlike in Load_By_Date.
  if (const int rc = Open_Bound(query, session_id,
                                {"Select A.*", ",B.ITEM_ID,B.QTY,B.OFFER_BP", "From &DS_OFFER_SLICE_HEADER_TBL A",
                                 ",&DS_OFFER_SLICE_TBL B", "Where A.DS_Offer_Slice = B.DS_OFFER_SLICE",
                                 "And A.FROM_DATE <= :OFFER_DATE", "And A.TO_DATE >= :OFFER_DATE",
                                 "And (A.HELD < :HELD OR A.HELD IS NULL)", "Order By A.DS_OFFER_SLICE, B.OFFER_BP"},
                                {{"OFFER_DATE", Date}, {"HELD", "1"}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    const std::string code = query.Stored_Text("DS_OFFER_SLICE");
    TC_DS_OFFER_SLICE* offer = List.get_by_id(code);
    if (offer == nullptr) {
      std::string error;
      std::unique_ptr<TC_DS_OFFER_SLICE> made = Create_DS_OFFER_SLICE(session_id, error);
      if (!made) {
        List.Clear();
        return kErr_Invalid_Data;
      }
      // The pointer stays valid after the move into the list, because the list holds the object
      // through a unique_ptr. HELD and FOR_PROGRAMS are not copied from the query, so these
      // objects serve the walk and are not full records.
      offer = made.get();
      for (const char* text : {"DS_OFFER_SLICE", "ANAME", "LNAME"}) offer->set_prop_astext(text, query.Stored_Text(text));
      offer->Get_Prop("FROM_DATE")->SetAsDate(query.AsDate("FROM_DATE"));
      offer->Get_Prop("TO_DATE")->SetAsDate(query.AsDate("TO_DATE"));
      offer->Get_Prop("MAX_TIMES")->SetAsNum(query.AsNum("MAX_TIMES"));
      List.Add(std::move(made));
    }
    O_Abs_Detail_Class& rows = offer->items_Detailed();
    const int row = rows.Add_Empty_Row() - 1;
    rows.Get_Col("ITEM_ID")->Set_AsText(row, query.Stored_Text("ITEM_ID"));
    rows.Get_Col("QTY")->Set_AsNum(row, query.AsNum("QTY"));
    rows.Get_Col("OFFER_BP")->Set_AsNum(row, query.AsNum("OFFER_BP"));
  }
  // Waits until all rows are in, as a step depends on the threshold before it.
  for (int i = 0; i < List.Count(); ++i) List.Get_Item(i)->Calc_Step_BP();
  return 0;
}

}  // namespace vdo
