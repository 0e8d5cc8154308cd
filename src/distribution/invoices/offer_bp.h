// The BP offer `TC_DS_OFFER_BP`: every full OFFER_BP points a distributor's
// purchases carry earn the offer's prize rows once. One record serves seven
// kinds (FOR_PROGRAMS, `kOffer_Kinds`): the plain BP offer, program,
// activation, selected items, catalogue, inactive distributor and the
// offer bound to item classifications. Its layout is its definition,
// tc_ds_offer_bp.json: the header of DS_OFFER_BP_TBL, the prize rows
// (`items_Detailed`, DS_OFFER_BP_PRIZE_TBL: COUNTER, ITEM_ID,
// DS_ITEM_CATEGORY, QTY) and the classification rows
// (`item_classify_details`, DS_OFFER_BP_ITEM_CLASSIFY_TBL: DS_ITEM_CLASSIFY1
// to 4, counter property ITEM_CLASSIFY_COUNTER).
//
// Preparing a loaded offer (`Disk2Class_By_Key`):
//   - without DS_USE_ITEM_CLASSIFY "1" the classification detail is
//     detached from the record (neither loaded, saved nor deleted);
//   - a selected-items offer (kind 3) with a mark above 0 lists the items
//     whose V_PART_NO is the mark, by ITEM_ID, in `f_selected_item_list`;
//   - else a category offer (IS_CATEGORY "1") drops the item rows of an
//     earlier expansion and appends, per category row, one row per item of
//     the category (same category and QTY, no COUNTER); the category rows
//     stay, without item.
// The two lists of a date (`Load_Offer_BP_List`, `Load_Offer_Program_List`)
// leave held offers out (HELD "1"; a null HELD is not held).
//
// Counts over a distributor's history (offer_counts.cpp) read the
// distributor's live invoices (VOID below "1" or null) of the offer's own
// period, FROM_DATE and TO_DATE inclusive, through the index of AR_INV_TBL
// by (DISTR_ID, DOC_DATE) and of the lines by (DOC_TYPE, DOC_ID); every sum
// is signed by VOU_SIGN, so returns count against sales; the gift lines are
// those of the kind's counting gift type. Times are truncated toward zero;
// a divisor of 0 (or below) gives 0. No count reports an error: a read that
// fails counts as nothing. Every value is bound.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"
#include "core/types.h"
#include "distribution/core/item_queries.h"
#include "modules/master_class.h"

namespace vdo {

class O_Abs_Detail_Class;
class TC_SA_Params;

// One kind of offer (FOR_PROGRAMS): its captions on the definition screen
// (Arabic in UTF-8), the GIFT_TYPE its gift lines carry, and the gift type
// whose lines the history counts read (null: every line, no condition).
struct T_Offer_Kind {
  int kind;
  const char* aname_utf8;
  const char* lname;
  int gift_type;
  const char* counted_gift_type;
};

// Kind 1 counts "NOT_USED", which no line carries; kind 6 is offered only
// when DS_USE_ITEM_CLASSIFY is on and is applied with the BP offers.
inline constexpr T_Offer_Kind kOffer_Kinds[] = {
    {0, "عرض", "Offer", 7, "7"},
    {1, "برنامج", "Program", 8, "NOT_USED"},
    {2, "تنشيط", "Activation", 11, "11"},
    {3, "أصناف مختارة", "Selected Items", 12, nullptr},
    {4, "كتلوج", "Catalog", 13, "13"},
    {5, "عضو غير نشط(جديد سابقا)", "inactive (New Distr)old", 14, "14"},
    {6, "هدايا تبويب الأصناف", "Items Classify Offer", 7, nullptr},
};

// The kind's row; null for a kind not in the table.
const T_Offer_Kind* Offer_Kind(int kind);
// The GIFT_TYPE of the kind's gift lines; 0 for an unknown kind.
int Program_Kind_Gift_Type(int kind);

// value / per truncated toward zero; 0 when per is 0 or below.
int Dec_Times(Decimal value, Decimal per);

// The items of a category (`Get_Category_Items` of the item queries).
inline std::unique_ptr<TStringList> Get_Category_Items_List(const std::string& session_id,
                                                            const std::string& category) {
  return Get_Category_Items(session_id, category);
}

// The sum of TOTAL_BP x VOU_SIGN of the distributor's live invoices of the
// types "CA", "CR", "RC" and "RD" dated from..to, but for the invoice
// `inv_id`, at the sales location unless `all_locations` (the parameter
// DS_ACTIVATION_FOR_COMP) is set; truncated to an integer, 0 when none or
// when the read fails. `offer_id` is not used.
int Distr_Other_Inv_BP(const std::string& session_id, const std::string& offer_id, const std::string& loc_id,
                       const std::string& distr_id, const std::string& inv_id, const std::string& from_date,
                       const std::string& to_date, bool all_locations);

// One prize: item and quantity per time.
struct C_DS_Item_Offer {
  std::string Item_Id;
  Decimal Qty;
};

// The prizes an offer hands out; owns them.
class C_DS_Items_Offer {
 public:
  int Count() const { return static_cast<int>(f_items.size()); }
  // Null outside 0 .. Count - 1.
  C_DS_Item_Offer* Get_Item(int Index) const;
  void Add(C_DS_Item_Offer item) { f_items.push_back(std::make_unique<C_DS_Item_Offer>(std::move(item))); }

 private:
  std::vector<std::unique_ptr<C_DS_Item_Offer>> f_items;
};

class TC_DS_OFFER_BP : public TMaster_Class {
 public:
  TC_DS_OFFER_BP() = default;
  ~TC_DS_OFFER_BP() override;

  const char* Class_Name() const override { return "TC_DS_OFFER_BP"; }
  T_Definition_Source Stored_Definition() const override;

  // ---- Loading
  // Loads the offer whose DS_OFFER_BP is set and prepares it (see the head
  // of this file); the header load's answer ("1" found).
  T_Logic Disk2Class_By_Key() override;
  // Clears the record, then loads the plain BP offer (kind 0, not held)
  // valid on the date that started last; "0" when none.
  T_Logic Load_By_Date(const std::string& Date);

  // ---- The record
  std::string Code() const;
  std::string From_Date() const;
  std::string To_Date() const;
  Decimal Offer_BP() const;
  Decimal Max_BP() const;
  // FOR_PROGRAMS read as an integer (0 when empty).
  int Kind() const;
  bool Is_Category() const;
  O_Abs_Detail_Class& items_Detailed() const;
  // The classification rows, attached or not.
  O_Abs_Detail_Class& item_classify_details() const;
  // Attaches (true) or detaches the classification detail from the
  // record's loads, saves and deletes; a detached detail keeps no rows.
  void Attach_Item_Classify(bool attach);
  bool Item_Classify_Attached() const { return f_detached_classify == nullptr; }

  // ---- Queries on the offer
  // BP / OFFER_BP truncated toward zero; 0 when OFFER_BP is 0 or below.
  int offer_Times(Decimal BP) const;
  // The prizes, a new list the caller owns: one per prize row in row
  // order; for a category offer only rows whose ITEM_ID and category are
  // both non-null (`Is_Null_Value_Logic`), the first such row of each
  // category.
  std::unique_ptr<C_DS_Items_Offer> Get_Offer_Items() const;
  // Whether a classification row matches: each non-empty cell equals the
  // argument of its position; a row of empty cells matches all. False
  // without rows.
  bool item_classify_is_match(const std::string& classify1, const std::string& classify2,
                              const std::string& classify3, const std::string& classify4) const;
  // ITEM_ID of each prize row of the category that has an item, in row
  // order.
  std::unique_ptr<TStringList> Get_Category_Items(const std::string& Category) const;
  // The category of the first prize row of the item that has a category;
  // empty when none.
  std::string Get_Category_By_Item(const std::string& Item) const;
  std::unique_ptr<TStringList> Get_Category_Items_By_Item(const std::string& Item) const;

  // ---- Counts over the distributor's history (offer_counts.cpp)
  // qty / QTY of the first prize row of the item, truncated; 0 when that
  // QTY is 0 or below or no row holds the item.
  int Program_Offer_Times(const std::string& Inv_Offer_Item_Id, Decimal Inv_Offer_Qty) const;
  // Times this offer was granted between the dates, by its own prize lines
  // (tag = its code) of the kind: the net quantity of the first item in
  // ITEM_ID order whose net is not 0, through `Program_Offer_Times`.
  int Get_Distr_Program_Times(const std::string& Distr_Id, const std::string& From_date,
                              const std::string& To_Date) const;
  // Times granted in the period by the kind's gift lines (only this
  // offer's with This_Offer_Only "1"), items in ITEM_ID order: the largest
  // item count; a category offer adds the counts of the further items of a
  // category already met. 0 when OFFER_BP is 0.
  int Distr_Program_Offer_Times(const std::string& Distr_Id, T_Logic This_Offer_Only) const;
  // OFFER_BP x `Distr_Program_Offer_Times`.
  Decimal Distr_Program_Offer_prev_Times_bp(const std::string& Distr_Id, T_Logic This_Offer_Only) const;
  // Times still deserved with Add_BP more points, within the previous
  // month's offer's count when PREV_MONTH_DS_OFFER_BP names one; a
  // catalogue offer at most once per period. May be negative (nothing due).
  int Distr_Deserve_Program_Offer_Times(const std::string& Distr_Id, int Add_BP) const;
  // Times an activation offer is earned by an invoice of inv_bp points
  // dated inv_date (0 outside the period): the invoice's points, or with
  // FOR_ALL_INV off the period's other invoices' too less the points
  // already granted, capped by MAX_BP less those. flag_type is not used.
  int get_activation_offer_times(const std::string& loc_id, const std::string& distr_id,
                                 const std::string& flag_type, const std::string& inv_id,
                                 const std::string& inv_date, Decimal inv_bp) const;
  // (period net BP + Add_BP) / OFFER_BP truncated; 0 when not positive.
  int Distr_Month_Program_Offer_Times(const std::string& Distr_Id, int Add_BP) const;
  // Net quantity of the item on the kind's gift lines of the period; 0
  // when OFFER_BP is 0.
  Decimal Program_Offer_ST_Qty(const std::string& Distr_Id, const std::string& Item) const;
  // Points consumed between the dates by the kind's gift lines: per
  // invoice, the offer its largest tag names (each offer loaded once per
  // call; a deleted one counts 0) times its OFFER_BP, signed.
  int Distr_Used_Offer_BP(const std::string& Distr_Id, const std::string& From, const std::string& To) const;
  // (period net BP + Add_BP - `Distr_Used_Offer_BP`) / OFFER_BP truncated;
  // 0 when not positive or OFFER_BP is 0.
  int Distr_Remaining_Offer_Times(const std::string& Distr_Id, int Add_BP) const;
  // The previous month's offer's `Distr_Program_Offer_Times` (Distr, "0")
  // over its own period and kind: 0 with found "1" (a code that no longer
  // exists counts 0), or -1 with found "0" and times 0 without one.
  int Get_Prev_Month_Times(const std::string& Distr_Id, int& times, T_Logic& found) const;
  // "1" when an offer of another code is valid on the date (kind and HELD
  // not looked at).
  static T_Logic Other_Offer_Valid_On(const std::string& session_id, const std::string& offer_id,
                                      const std::string& date);

  // The parameters read: `Params`, or the process-wide `Get_SA_Params()`.
  const TC_SA_Params& SA_Params() const;

  TStringList f_selected_item_list;
  const TC_SA_Params* Params = nullptr;  // not owned; null: the process-wide object

 private:
  void expand_categories();
  void load_selected_items();
  // The distributor's net BP of the offer's period.
  int period_net_bp(const std::string& distr_id) const;

  std::unique_ptr<O_Abs_Detail_Class> f_detached_classify;
};

// A new offer of the session with the parameters (null: the process-wide
// ones); null, with the reason, when the definition fails.
std::unique_ptr<TC_DS_OFFER_BP> Create_DS_OFFER_BP(const std::string& session_id, const TC_SA_Params* params,
                                                   std::string& error);
// Registers the class under "TC_DS_OFFER_BP".
void Register_DS_OFFER_BP_Class();

// Offers; owns them. The lookups scan in list order and answer the first
// hit, or null.
class C_DS_Offer_BP_List {
 public:
  void Add(std::unique_ptr<TC_DS_OFFER_BP> Node) { f_offers.push_back(std::move(Node)); }
  int Count() const { return static_cast<int>(f_offers.size()); }
  // Null outside 0 .. Count - 1.
  TC_DS_OFFER_BP* Get_Item(int Index) const;
  void Clear() { f_offers.clear(); }

  // OFFER_BP <= BP and FROM_DATE <= Date <= TO_DATE.
  TC_DS_OFFER_BP* Get_Offer_By_BP(Decimal BP, const std::string& Date) const;
  TC_DS_OFFER_BP* Get_Offer_Bp_id(const std::string& offer_id) const;
  // The item stands as ITEM_ID in a prize row.
  TC_DS_OFFER_BP* Get_Offer_Bp_By_Item(const std::string& Item) const;

 private:
  std::vector<std::unique_ptr<TC_DS_OFFER_BP>> f_offers;
};

// The BP offers (kinds 0 and 6, not held) valid on the date, with their
// prize rows, from one joined query: by OFFER_BP descending, then code;
// offers without prize rows are not listed; not expanded. Kind 6 offers
// get their classification rows when DS_USE_ITEM_CLASSIFY is "1". The list
// is cleared first. 0, or the query's status (the list then stays empty).
int Load_Offer_BP_List(const std::string& session_id, const std::string& Date, C_DS_Offer_BP_List& List,
                       const TC_SA_Params* params = nullptr);
// The offers of kinds 0, 2, 4 and 5 (not held) valid on the date, each
// loaded and prepared by key: by FROM_DATE descending, then
// PREV_MONTH_DS_OFFER_BP descending. The list is cleared first. 0, or the
// query's status.
int Load_Offer_Program_List(const std::string& session_id, const std::string& Date, C_DS_Offer_BP_List& List,
                            const TC_SA_Params* params = nullptr);

}  // namespace vdo
