// The BP offer record, its preparation, its prize list and the two lists of
// offers valid on a date (see offer_bp.h).
#include "distribution/invoices/offer_bp.h"

#include <set>
#include <string_view>

#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/bound_query.h"
#include "modules/detail_class.h"

namespace vdo {

namespace embedded {
// Loads offers that turn invoice points into prizes, prepares their rows and answers lookups on
// them. An offer is created through Create_DS_OFFER_BP, given its code and loaded by key, which
// settles the classification detail first and then may list marked items or expand categories into
// item rows; the prize and category lookups read the prize rows. The two list loaders share the
// validity conditions but differ in depth: the BP list fills offers straight from a joined query
// without expansion, the program list loads them one by one by key. Ratios of points go through
// Dec_Times.
extern const std::string_view k_tc_ds_offer_bp_json;
}

namespace {

constexpr const char* kClassify_Detail = "item_classify_details";

// The property as a decimal; 0 when it cannot be held.
Decimal prop_dec(const O_Abs_Class& object, const char* name) {
  Decimal out;
  return Num2Dec(object.Get_Prop(name)->AsNum(), out) == 0 ? out : Decimal();
}

// The offer lines every list query shares: valid on the date, not held.
void add_validity(TStringList& lines, const std::string& alias) {
  lines.push_back("Where " + alias + "FROM_DATE <= :OFFER_DATE");
  lines.push_back("And " + alias + "TO_DATE >= :OFFER_DATE");
  // The null test is needed because a comparison with null is not true in SQL, and the brackets
  // keep the OR from loosening the date conditions. The caller has to bind OFFER_DATE and HELD.
  lines.push_back("And (" + alias + "HELD < :HELD OR " + alias + "HELD IS NULL)");
}

}  // namespace

// ---------------------------------------------------------------------------
// Kinds and small services

const T_Offer_Kind* Offer_Kind(int kind) {
  for (const T_Offer_Kind& row : kOffer_Kinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

int Program_Kind_Gift_Type(int kind) {
  const T_Offer_Kind* row = Offer_Kind(kind);
  return row != nullptr ? row->gift_type : 0;
}

int Dec_Times(Decimal value, Decimal per) {
  if (per.Sign() <= 0) return 0;
  // Both sides are in millionths, so the scale cancels: 250 over 100 is 250000000 / 100000000 = 2,
  // and -150 over 100 gives -1. The guard above also keeps a zero divisor away from the integer
  // division.
  return static_cast<int>(value.Millionths() / per.Millionths());
}

int Distr_Other_Inv_BP(const std::string& session_id, const std::string& /*offer_id*/, const std::string& loc_id,
                       const std::string& distr_id, const std::string& inv_id, const std::string& from_date,
                       const std::string& to_date, bool all_locations) {
  TStringList lines = {"Select Sum(A.TOTAL_BP*A.VOU_SIGN) As INV_BP",
                       "From &AR_INV_TBL A",
                       "Where A.DISTR_ID = :DISTR_ID",
                       "And A.DOC_DATE >= :FROM_DATE",
                       "And A.DOC_DATE <= :TO_DATE",
                       "And A.DOC_ID <> :INV_ID",
                       "And A.FLAG_TYPE In (:CA, :CR, :RC, :RD)",
                       "And (A.VOID < :VOID or A.VOID is NULL)"};
  Bound_Values values = {{"DISTR_ID", distr_id}, {"FROM_DATE", from_date}, {"TO_DATE", to_date},
                         {"INV_ID", inv_id},     {"CA", "CA"},           {"CR", "CR"},
                         {"RC", "RC"},           {"RD", "RD"},           {"VOID", "1"}};
  if (!all_locations) {
    lines.push_back("And A.SL_LOC_ID = :LOC_ID");
    values.emplace_back("LOC_ID", loc_id);
  }
  O_Query query;
  Decimal bp;
  // The order of the tests matters: the row is looked at only after the query opened, and the sum
  // is read only when there is a row.
  if (Open_Bound(query, session_id, std::move(lines), values) != 0 || query.Eof() ||
      Num2Dec(query.AsNum("INV_BP"), bp) != 0)
    return 0;
  // Dividing by 1 serves to drop the fraction toward zero: 149.75 becomes 149 and -2.5 becomes -2.
  return Dec_Times(bp, Decimal::Of_Int(1));
}

// ---------------------------------------------------------------------------
// Prize list

C_DS_Item_Offer* C_DS_Items_Offer::Get_Item(int Index) const {
  return Index >= 0 && Index < Count() ? f_items[static_cast<std::size_t>(Index)].get() : nullptr;
}

// ---------------------------------------------------------------------------
// The offer record

TC_DS_OFFER_BP::~TC_DS_OFFER_BP() = default;

T_Definition_Source TC_DS_OFFER_BP::Stored_Definition() const {
  return {"tc_ds_offer_bp.json", embedded::k_tc_ds_offer_bp_json};
}

const TC_SA_Params& TC_DS_OFFER_BP::SA_Params() const { return Params != nullptr ? *Params : *Get_SA_Params(); }

std::string TC_DS_OFFER_BP::Code() const { return get_prop_astext("DS_OFFER_BP"); }
std::string TC_DS_OFFER_BP::From_Date() const { return Get_Prop("FROM_DATE")->AsDate(); }
std::string TC_DS_OFFER_BP::To_Date() const { return Get_Prop("TO_DATE")->AsDate(); }
Decimal TC_DS_OFFER_BP::Offer_BP() const { return prop_dec(*this, "OFFER_BP"); }
Decimal TC_DS_OFFER_BP::Max_BP() const { return prop_dec(*this, "MAX_BP"); }
int TC_DS_OFFER_BP::Kind() const { return static_cast<int>(Text2Num(Trim_Text(get_prop_astext("FOR_PROGRAMS")))); }
bool TC_DS_OFFER_BP::Is_Category() const { return get_prop_astext("IS_CATEGORY") == "1"; }

O_Abs_Detail_Class& TC_DS_OFFER_BP::items_Detailed() const { return *Detail_By_Id("items_Detailed"); }

O_Abs_Detail_Class& TC_DS_OFFER_BP::item_classify_details() const {
  return f_detached_classify ? *f_detached_classify : *Detail_By_Id(kClassify_Detail);
}

// Moves ownership of the one detail object between Detail_List and f_detached_classify. A repeated
// call with the same value changes nothing, and the holder being null is what marks the detail as
// attached.
void TC_DS_OFFER_BP::Attach_Item_Classify(bool attach) {
  if (attach) {
    if (f_detached_classify) Detail_List.push_back(std::move(f_detached_classify));
    return;
  }
  if (f_detached_classify) return;
  O_Abs_Detail_Class* detail = Detail_By_Id(kClassify_Detail);
  for (auto it = Detail_List.begin(); it != Detail_List.end(); ++it)
    if (it->get() == detail) {
      detail->Clear_Rows();
      // The pointer is moved out before its slot is erased, or the erase would destroy the detail;
      // the loop is left at once because the erase invalidates the iterator.
      f_detached_classify = std::move(*it);
      Detail_List.erase(it);
      return;
    }
}

T_Logic TC_DS_OFFER_BP::Disk2Class_By_Key() {
  // This has to come before the base load, which works on the details attached at that moment. The
  // item list is cleared before it too, so a load that finds nothing leaves no items of an earlier
  // offer.
  Attach_Item_Classify(SA_Params().Param_Text("DS_USE_ITEM_CLASSIFY") == "1");
  f_selected_item_list.clear();
  const T_Logic found = TMaster_Class::Disk2Class_By_Key();
  if (found != kLogicTrue) return found;
  // At most one preparation runs, and the marked list goes first. A kind 3 offer whose mark is 0
  // or below falls through to the category test like the other kinds.
  if (Kind() == 3 && prop_dec(*this, "SELECTED_ITEMS_MARK").Sign() > 0)
    load_selected_items();
  else if (Is_Category())
    expand_categories();
  return found;
}

// The mark is a number in the record but is bound as text against V_PART_NO. A query that cannot
// be opened leaves the list empty and reports nothing to the caller.
void TC_DS_OFFER_BP::load_selected_items() {
  O_Query query;
  if (Open_Bound(query, session_id(),
                 {"Select A.ITEM_ID", "From &ST_ITEM_TBL A", "Where A.V_PART_NO = :MARK", "Order By A.ITEM_ID"},
                 {{"MARK", Float2Text(Get_Prop("SELECTED_ITEMS_MARK")->AsNum())}}) != 0)
    return;
  for (; !query.Eof(); query.Next()) f_selected_item_list.push_back(query.Stored_Text("ITEM_ID"));
}

// With category rows A and B at 0 and 1, A having three items and B two, the items of A land in
// rows 2 to 4 and those of B in 5 and 6; rows 0 and 1 stay as the source for the next expansion.
void TC_DS_OFFER_BP::expand_categories() {
  O_Abs_Detail_Class& rows = items_Detailed();
  O_Detail_Property* item = rows.Get_Col("ITEM_ID");
  O_Detail_Property* category = rows.Get_Col("DS_ITEM_CATEGORY");
  O_Detail_Property* qty = rows.Get_Col("QTY");
  // Rows of an earlier expansion (a category and an item) go first, so a
  // second expansion never doubles them.
  for (int row = rows.Rows_Count() - 1; row >= 0; --row)
    if (!Is_Empty_Text(item->Get_AsText(row)) && !Is_Empty_Text(category->Get_AsText(row))) rows.Delete_Detail(row);
  // The count is fixed before rows are appended; reading it in the loop would expand the new rows
  // as well, since they carry a category again.
  const int category_rows = rows.Rows_Count();
  for (int row = 0; row < category_rows; ++row) {
    const std::string code = category->Get_AsText(row);
    // A row without category names no items: expanding it would hand out
    // every item that has no category.
    if (Is_Empty_Text(code)) continue;
    const std::string per_time = qty->Get_AsText(row);
    const std::unique_ptr<TStringList> category_items = Get_Category_Items_List(session_id(), code);
    for (const std::string& id : *category_items) {
      const int added = rows.Add_Empty_Row() - 1;
      item->Set_AsText(added, id);
      category->Set_AsText(added, code);
      qty->Set_AsText(added, per_time);
    }
  }
}

// The query only finds the code; the record itself comes from the load by key, so it is prepared
// like an offer opened by its code. Between offers that start on the same day, the first code in
// ascending order wins.
T_Logic TC_DS_OFFER_BP::Load_By_Date(const std::string& Date) {
  Init_Data();
  TStringList lines = {"Select A.DS_OFFER_BP", "From &DS_OFFER_BP_TBL A"};
  add_validity(lines, "A.");
  lines.push_back("And A.FOR_PROGRAMS = :KIND");
  lines.push_back("Order By A.FROM_DATE DESC, A.DS_OFFER_BP");
  O_Query query;
  if (Open_Bound(query, session_id(), std::move(lines), {{"OFFER_DATE", Date}, {"HELD", "1"}, {"KIND", "0"}}) != 0 ||
      query.Eof())
    return kLogicFalse;
  set_prop_astext("DS_OFFER_BP", query.Stored_Text("DS_OFFER_BP"));
  return Disk2Class_By_Key();
}

int TC_DS_OFFER_BP::offer_Times(Decimal BP) const { return Dec_Times(BP, Offer_BP()); }

std::unique_ptr<C_DS_Items_Offer> TC_DS_OFFER_BP::Get_Offer_Items() const {
  auto items = std::make_unique<C_DS_Items_Offer>();
  const O_Abs_Detail_Class& rows = items_Detailed();
  const O_Detail_Property* item = rows.Get_Col("ITEM_ID");
  const O_Detail_Property* category = rows.Get_Col("DS_ITEM_CATEGORY");
  const O_Detail_Property* qty = rows.Get_Col("QTY");
  const bool by_category = Is_Category();
  std::set<std::string> given;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    const std::string id = item->Get_AsText(row);
    if (by_category) {
      const std::string code = category->Get_AsText(row);
      // The category is recorded only after both null tests pass, since || stops at the first true
      // one. Otherwise the leading category row, which has no item, would use up its category and
      // the offer would give no prize for it.
      if (Is_Null_Value(id) || Is_Null_Value(code) || !given.insert(code).second) continue;
    }
    Decimal per_time;
    if (Num2Dec(qty->Get_AsNum(row), per_time) != 0) per_time = Decimal();
    items->Add({id, per_time});
  }
  return items;
}

bool TC_DS_OFFER_BP::item_classify_is_match(const std::string& classify1, const std::string& classify2,
                                            const std::string& classify3, const std::string& classify4) const {
  const O_Abs_Detail_Class& rows = item_classify_details();
  const std::string* given[] = {&classify1, &classify2, &classify3, &classify4};
  const char* columns[] = {"DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4"};
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    bool match = true;
    for (int i = 0; i < 4 && match; ++i) {
      const std::string cell = rows.Get_Col(columns[i])->Get_AsText(row);
      // An empty cell accepts any value: a row with "A" in the first column and the rest empty
      // matches a first classification of "A" whatever the other three are. The comparison is
      // exact, without trimming.
      match = cell.empty() || cell == *given[i];
    }
    if (match) return true;
  }
  return false;
}

std::unique_ptr<TStringList> TC_DS_OFFER_BP::Get_Category_Items(const std::string& Category) const {
  auto items = std::make_unique<TStringList>();
  const O_Abs_Detail_Class& rows = items_Detailed();
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    const std::string id = rows.Get_Col("ITEM_ID")->Get_AsText(row);
    if (rows.Get_Col("DS_ITEM_CATEGORY")->Get_AsText(row) == Category && !Is_Empty_Text(id)) items->push_back(id);
  }
  return items;
}

std::string TC_DS_OFFER_BP::Get_Category_By_Item(const std::string& Item) const {
  const O_Abs_Detail_Class& rows = items_Detailed();
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    const std::string code = rows.Get_Col("DS_ITEM_CATEGORY")->Get_AsText(row);
    if (rows.Get_Col("ITEM_ID")->Get_AsText(row) == Item && !Is_Empty_Text(code)) return code;
  }
  return "";
}

std::unique_ptr<TStringList> TC_DS_OFFER_BP::Get_Category_Items_By_Item(const std::string& Item) const {
  return Get_Category_Items(Get_Category_By_Item(Item));
}

void Register_DS_OFFER_BP_Class() {
  Register_Class("TC_DS_OFFER_BP", [] { return std::make_unique<TC_DS_OFFER_BP>(); });
}

std::unique_ptr<TC_DS_OFFER_BP> Create_DS_OFFER_BP(const std::string& session_id, const TC_SA_Params* params,
                                                   std::string& error) {
  auto offer = std::make_unique<TC_DS_OFFER_BP>();
  if (offer->create_session_class(session_id, error) != 0) return nullptr;
  offer->Params = params;
  return offer;
}

// ---------------------------------------------------------------------------
// Lists

TC_DS_OFFER_BP* C_DS_Offer_BP_List::Get_Item(int Index) const {
  return Index >= 0 && Index < Count() ? f_offers[static_cast<std::size_t>(Index)].get() : nullptr;
}

TC_DS_OFFER_BP* C_DS_Offer_BP_List::Get_Offer_By_BP(Decimal BP, const std::string& Date) const {
  // The first hit is the highest threshold when the list is in the order of Load_Offer_BP_List:
  // with offers at 300, 200 and 100 points, 250 points give the 200 one. Dates are compared as
  // text, which needs a form that sorts by date.
  for (const auto& offer : f_offers)
    if (offer->Offer_BP() <= BP && offer->From_Date() <= Date && Date <= offer->To_Date()) return offer.get();
  return nullptr;
}

TC_DS_OFFER_BP* C_DS_Offer_BP_List::Get_Offer_Bp_id(const std::string& offer_id) const {
  for (const auto& offer : f_offers)
    if (offer->Code() == offer_id) return offer.get();
  return nullptr;
}

TC_DS_OFFER_BP* C_DS_Offer_BP_List::Get_Offer_Bp_By_Item(const std::string& Item) const {
  for (const auto& offer : f_offers) {
    // In a list from Load_Offer_BP_List category offers are not expanded, so an item is found only
    // where a prize row names it itself.
    const O_Abs_Detail_Class& rows = offer->items_Detailed();
    for (int row = 0; row < rows.Rows_Count(); ++row)
      if (rows.Get_Col("ITEM_ID")->Get_AsText(row) == Item) return offer.get();
  }
  return nullptr;
}

int Load_Offer_BP_List(const std::string& session_id, const std::string& Date, C_DS_Offer_BP_List& List,
                       const TC_SA_Params* params) {
  List.Clear();
  TStringList lines = {"Select A.*", ",B.COUNTER,B.ITEM_ID,B.DS_ITEM_CATEGORY,B.QTY", "From &DS_Offer_BP_TBL A",
                       ",&DS_OFFER_BP_PRIZE_TBL B"};
  add_validity(lines, "A.");
  // The order by code keeps the joined rows of one offer together, which the grouping below relies
  // on; offers of equal OFFER_BP could otherwise mix.
  lines.insert(lines.end(), {"And A.DS_Offer_BP = B.DS_Offer_BP", "And (A.FOR_PROGRAMS = :OFFER",
                             "  OR A.FOR_PROGRAMS = :CLASSIFY)", "Order By A.OFFER_BP Desc, A.DS_Offer_BP, B.COUNTER"});
  O_Query query;
  if (const int rc = Open_Bound(query, session_id, std::move(lines),
                                {{"OFFER_DATE", Date}, {"HELD", "1"}, {"OFFER", "0"}, {"CLASSIFY", "6"}});
      rc != 0)
    return rc;
  const bool use_classify =
      (params != nullptr ? *params : *Get_SA_Params()).Param_Text("DS_USE_ITEM_CLASSIFY") == "1";
  TC_DS_OFFER_BP* offer = nullptr;
  for (; !query.Eof(); query.Next()) {
    const std::string code = query.Stored_Text("DS_OFFER_BP");
    // A change of code starts a new offer, and the rows that follow add to it. The raw pointer
    // stays valid while the list grows, since the list moves only its owning pointers.
    if (offer == nullptr || offer->Code() != code) {
      std::string error;
      std::unique_ptr<TC_DS_OFFER_BP> made = Create_DS_OFFER_BP(session_id, params, error);
      if (!made) return kErr_Invalid_Data;
      offer = made.get();
      // Only the fields set here and in the lines below are filled; code that needs another header
      // field has to load the offer by its key.
      for (const char* text : {"DS_OFFER_BP", "ANAME", "LNAME", "FOR_ALL_INV", "FOR_PROGRAMS", "FOR_EXIST_QTY"})
        offer->set_prop_astext(text, query.Stored_Text(text));
      offer->Get_Prop("FROM_DATE")->SetAsDate(query.AsDate("FROM_DATE"));
      offer->Get_Prop("TO_DATE")->SetAsDate(query.AsDate("TO_DATE"));
      offer->Get_Prop("OFFER_BP")->SetAsNum(query.AsNum("OFFER_BP"));
      offer->Attach_Item_Classify(use_classify);
      if (use_classify && offer->Kind() == 6) offer->item_classify_details().Disk2Class_By_Key();
      List.Add(std::move(made));
    }
    O_Abs_Detail_Class& rows = offer->items_Detailed();
    const int row = rows.Add_Empty_Row() - 1;
    for (const char* column : {"COUNTER", "ITEM_ID", "DS_ITEM_CATEGORY"})
      rows.Get_Col(column)->Set_AsText(row, query.Stored_Text(column));
    rows.Get_Col("QTY")->Set_AsNum(row, query.AsNum("QTY"));
  }
  return 0;
}

int Load_Offer_Program_List(const std::string& session_id, const std::string& Date, C_DS_Offer_BP_List& List,
                            const TC_SA_Params* params) {
  List.Clear();
  TStringList lines = {"Select A.DS_OFFER_BP", "From &DS_Offer_BP_TBL A"};
  add_validity(lines, "A.");
  lines.insert(lines.end(), {"And A.FOR_PROGRAMS In (:ACTIVATION, :OFFER, :INACTIVE, :CATALOG)",
                             "Order By A.FROM_DATE DESC, A.PREV_MONTH_DS_OFFER_BP DESC, A.DS_OFFER_BP"});
  O_Query query;
  if (const int rc = Open_Bound(query, session_id, std::move(lines),
                                {{"OFFER_DATE", Date},
                                 {"HELD", "1"},
                                 {"ACTIVATION", "2"},
                                 {"OFFER", "0"},
                                 {"INACTIVE", "5"},
                                 {"CATALOG", "4"}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    std::string error;
    std::unique_ptr<TC_DS_OFFER_BP> offer = Create_DS_OFFER_BP(session_id, params, error);
    if (!offer) return kErr_Invalid_Data;
    offer->set_prop_astext("DS_OFFER_BP", query.Stored_Text("DS_OFFER_BP"));
    // None of the kinds selected is 3, so the preparation here comes down to the classification
    // detail and the category expansion, at the cost of further reads per offer.
    offer->Disk2Class_By_Key();
    List.Add(std::move(offer));
  }
  return 0;
}

}  // namespace vdo
