// The item offer `TC_DS_OFFER_FOR_ITEM`: buy these items, get those bonus
// items. When the quantities of the offer's items on an invoice add up to
// QTY_FOR_OFFER, the invoice earns the bonus rows once per full quantity.
// Its layout is its definition, tc_ds_offer_for_item.json: the header of
// DS_Offer_FOR_ITEM_TBL and two details in one table,
// DS_OFFER_FOR_ITEM_DETAIL_TBL, told apart by ITEM_TYPE: the counted items
// (`ITEM_Detailed`, ITEM_TYPE "ITEM": COUNTER, ITEM_ID, QTY, and
// MATCHED_TIMES kept in memory only) and the bonus items (`bonus_Detailed`,
// ITEM_TYPE "BONUS": BONUS_COUNTER, BONUS_ITEM_ID, BONUS_QTY, OPTIONAL, on
// the columns COUNTER, ITEM_ID, QTY, OPTIONAL). The per-item QTY of the
// counted rows is kept for the definition screen; the engine always works on
// the total.
//
// Items table, the argument of the matching: an `O_Data_Table` with the
// text column ITEM_ID and the number column QTY, one row per invoice line
// that is not a gift line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/types.h"
#include "modules/master_class.h"

namespace vdo {

class O_Abs_Detail_Class;
class O_Flds;

// The ITEM_TYPE of the two details.
inline constexpr const char* kOffer_Item_Row = "ITEM";
inline constexpr const char* kOffer_Bonus_Row = "BONUS";
// The GIFT_TYPE of an item offer's bonus line: fixed, or a choice (CHOOSEN).
inline constexpr int kGift_Item_Offer = 151;
inline constexpr int kGift_Item_Offer_Choice = 152;

class TC_DS_OFFER_FOR_ITEM : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_DS_OFFER_FOR_ITEM"; }
  T_Definition_Source Stored_Definition() const override;
  const O_Class_Handlers& Handlers() const override;

  std::string Code() const;
  Decimal Qty_For_Offer() const;
  bool Choosen() const;
  // GIFT_TYPE of the offer's bonus lines: 152 when CHOOSEN, else 151.
  int Gift_Type() const;
  O_Abs_Detail_Class& ITEM_Detailed() const;
  O_Abs_Detail_Class& bonus_Detailed() const;

  // The key of each detail: the offer code and its ITEM_TYPE.
  void ITEM_DetailedKeyFldsEvent(O_Flds& Flds);
  void bonus_DetailedKeyFldsEvent(O_Flds& Flds);

  // 0 when any counted item stands in the table's ITEM_ID column, else -1.
  int items_has_one_matched(const O_Data_Table& item_data) const;
  // Times the offer is earned: for each counted row in row order, the first
  // table row of the same ITEM_ID adds its QTY to a sum and is deleted
  // (whatever the result, so a line serves at most one row of one offer);
  // the sum / QTY_FOR_OFFER truncated, 0 when either is not above 0.
  int items_matched_times(O_Data_Table& item_data) const;
  // The condition selecting the bonus items: ((alias ITEM_ID="X")OR(...)),
  // each code a text literal of the neutral form (quotes doubled), so the
  // query layer writes it for the engine; empty without bonus rows.
  std::string bonus_items_as_filter(const std::string& alias) const;
  // The bonus item codes joined by ";" in row order.
  std::string bonus_items_astext() const;
};

// A new offer of the session; null, with the reason, when the definition
// fails.
std::unique_ptr<TC_DS_OFFER_FOR_ITEM> Create_DS_OFFER_FOR_ITEM(const std::string& session_id, std::string& error);
// Registers the class under "TC_DS_OFFER_FOR_ITEM".
void Register_DS_OFFER_FOR_ITEM_Class();

// Item offers in code order; owns them.
class C_DS_Offer_for_item_List {
 public:
  void Add(std::unique_ptr<TC_DS_OFFER_FOR_ITEM> Node) { f_offers.push_back(std::move(Node)); }
  int Count() const { return static_cast<int>(f_offers.size()); }
  // Null outside 0 .. Count - 1.
  TC_DS_OFFER_FOR_ITEM* Get_Item(int Index) const;
  void Clear() { f_offers.clear(); }

 private:
  std::vector<std::unique_ptr<TC_DS_OFFER_FOR_ITEM>> f_offers;
};

// Clears the list and fills it with the offers valid on the date (both ends
// inclusive) whose HELD is exactly "0", each loaded by key (header and both
// details), in code order. 0, or the status of the failed read (the list
// then stays empty).
int Load_Offer_For_Item_List(const std::string& session_id, const std::string& Date, C_DS_Offer_for_item_List& List);

// The bonus rows of every offer of the list (in list order) that has one of
// its items in `items`: `result` is cleared and gets the columns ITEM_ID,
// DS_OFFER_FOR_ITEM, GIFT_TYPE (151, or 152 for a choice) and QTY (left
// 0), one row per bonus row. `items` is not changed. The return screens
// find with it the bonus lines that go back with the returned items.
void Get_Matched_Offers_Bonus_Items(const C_DS_Offer_for_item_List& List, const O_Data_Table& items,
                                    O_Data_Table& result);

}  // namespace vdo
