// The decisions of the offers run on an invoice, without screen or
// database: from a snapshot of the invoice's lines, the offers valid on the
// offer date and the distributor's counts, the gift lines the run writes,
// in the run's fixed order (BP offers, slice offers, item-combination
// offers). The screen removes its automatic lines first, then writes these
// through its own cell validation (stock checks included).
//
// The engines' objects are turned into plain offers by the Snapshot_*
// functions; the slice grants are the slice engine's answer for the
// distributor (it reads the history), handed in as they are.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo {

class C_DS_Offer_BP_List;
class C_DS_Offer_for_item_List;

// One line of the invoice as the run reads it.
struct Offer_Run_Line {
  std::string item;
  int kind = 0;  // GIFT_TYPE
  Decimal qty;
  Decimal total_item_bp;
  std::array<std::string, 4> classify;  // DS_ITEM_CLASSIFY1 to 4
};

struct Offer_Run_Prize {
  std::string item;
  Decimal qty;
};

// A BP offer (kinds 0 and 6) as the run applies it.
struct Offer_Run_BP_Offer {
  std::string code;
  Decimal offer_bp;
  bool for_all_inv = false;
  int kind = 0;  // FOR_PROGRAMS
  std::vector<Offer_Run_Prize> prizes;  // prize rows in order; empty item: a category row
  std::vector<std::array<std::string, 4>> classify_rows;
};

// A slice the slice engine granted: its offer, item, quantity and step.
struct Offer_Run_Slice_Grant {
  std::string offer;
  std::string item;
  Decimal qty;
  Decimal step_bp;
};

// An item-combination offer.
struct Offer_Run_Item_Offer {
  std::string code;
  bool choosen = false;
  Decimal qty_for_offer;
  std::vector<std::string> items;       // the counted rows' items, in row order
  std::vector<Offer_Run_Prize> bonus;   // the bonus rows, in row order
  std::string bonus_filter;             // the search filter of a choice line
};

struct Offer_Run_Input {
  std::vector<Offer_Run_Line> lines;
  Decimal invoice_bp;  // TOTAL_BP of the invoice
  Decimal month_bp;    // the distributor's net BP of the month at this centre, this invoice left out
  // The distributor's net quantity of an item on kind-7 lines this month.
  std::function<Decimal(const std::string& item)> month_gift_qty;
  int inv_offer_items = 0;       // entries of the whole-invoice offer combo, the empty one included
  std::string inv_offer_value;   // the offer chosen in it
  bool use_item_classify = false;
  std::vector<Offer_Run_BP_Offer> bp_offers;  // OFFER_BP descending
  std::vector<Offer_Run_Slice_Grant> slices;
  std::vector<Offer_Run_Item_Offer> item_offers;  // code order
};

// A gift line to write.
struct Offer_Gift_Line {
  std::string item;
  int kind = 0;
  std::string tag;  // DS_PRIZE_ROW_ID
  Decimal qty;
  Decimal buffered_qty;       // item-combination lines: restored when a choice line's item changes
  std::string search_filter;  // choice lines: the offer's bonus items
  bool operator==(const Offer_Gift_Line&) const = default;
};

// Kind-7 lines of the BP offers appended to `out`.
void BP_Offer_Lines(const Offer_Run_Input& in, std::vector<Offer_Gift_Line>& out);
// Kind-8 lines of the slice grants (items that are null values skipped).
void Slice_Offer_Lines(const Offer_Run_Input& in, std::vector<Offer_Gift_Line>& out);
// Kinds 151 and 152 of the item-combination offers. A bonus item that
// already has a line of kind 152 (else 151) in `out` reuses it: the later
// offer's quantity, tag and kind stand.
void Item_Offer_Lines(const Offer_Run_Input& in, std::vector<Offer_Gift_Line>& out);
// The three in their order.
std::vector<Offer_Gift_Line> Offer_Run_Lines(const Offer_Run_Input& in);

// The engines' lists as the run's plain offers.
std::vector<Offer_Run_BP_Offer> Snapshot_BP_Offers(const C_DS_Offer_BP_List& list);
std::vector<Offer_Run_Item_Offer> Snapshot_Item_Offers(const C_DS_Offer_for_item_List& list);

}  // namespace vdo
