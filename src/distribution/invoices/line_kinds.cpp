// The kinds of an invoice line (see line_kinds.h).
#include "distribution/invoices/line_kinds.h"

#include <algorithm>

#include "core/text.h"

namespace vdo {

// Classifies invoice lines by GIFT_TYPE from two sources that have to agree: a constant table with
// a kind's description, writer, tag and colour, and range tests that never consult the table.
// Look_Of_Line joins them, taking the activity from the free range and the colour from the table.
// The table is built on the first call and then shared, so references and entry pointers taken
// from it stay valid. A new kind needs a table entry and a check of the ranges.
const std::vector<Line_Kind>& Line_Kinds() {
  using W = Line_Writer;
  static const std::vector<Line_Kind> kinds = {
      {0, "sold line", W::user, "", kNoColor, false},
      {1, "item of a retail-gift package", W::sets_and_gifts, "", kNoColor, false},
      {2, "manual gift", W::item_entry, "", kNoColor, false},
      {3, "first item-offer prize, by item", W::sets_and_gifts, "sold item", kNoColor, false},
      {4, "second item-offer prize, by item", W::sets_and_gifts, "sold item", kNoColor, false},
      {5, "first item-offer prize, by category", W::sets_and_gifts, "sold item", kKind_Yellow, true},
      {6, "second item-offer prize, by category", W::sets_and_gifts, "sold item", kKind_Yellow, true},
      {7, "BP offer or TYPE_2 program prize", W::offers_run, "offer or program code", kKind_Green, false},
      {8, "slice offer or TYPE_1 program prize", W::offers_run, "slice or program tag", kKind_Blue, false},
      {9, "bag item", W::offers_run, "", kNoColor, false},
      {11, "activation item", W::offers_run, "offer or program code", kKind_Aqua, false},
      {12, "selected-items prize", W::offers_run, "offer code", kKind_Maroon, false},
      {13, "new-distributor prize", W::offers_run, "offer code", kNoColor, false},
      {14, "inactive-distributor prize", W::offers_run, "offer code", kKind_Navy, false},
      {20, "component of an item set", W::sets_and_gifts, "", kNoColor, false},
      {49, "default invoice item, Admin", W::sets_and_gifts, "", kNoColor, false},
      {50, "default invoice item, Regular", W::sets_and_gifts, "", kNoColor, false},
      {151, "item-combination gift", W::offers_run, "offer code", kNoColor, false},
      {152, "item-combination gift of the buyer's choice", W::offers_run, "offer code", kKind_Yellow, true},
  };
  return kinds;
}

const Line_Kind* Find_Line_Kind(int gift_type) {
  const auto& kinds = Line_Kinds();
  const auto it = std::find_if(kinds.begin(), kinds.end(), [&](const Line_Kind& k) { return k.gift_type == gift_type; });
  return it != kinds.end() ? &*it : nullptr;
}

bool Is_Free_Kind(int gift_type) { return gift_type >= 1 && gift_type <= 999; }

bool Is_Gift_Kind(int gift_type) { return (gift_type >= 1 && gift_type <= 40) || Is_Item_Offer_Gift_Kind(gift_type); }

bool Is_Item_Offer_Gift_Kind(int gift_type) { return gift_type == 151 || gift_type == 152; }

bool Is_Choice_Gift_Kind(int gift_type) { return gift_type == 152; }

bool Is_Set_Component(const std::string& item_id, const std::string& set_item) {
  const std::string set = Trim_Text(set_item);
  // Item "A" with set "A " is no component, while item "B" with set "A" is one.
  return !set.empty() && set != Trim_Text(item_id);
}

int Prize_Gift_Type(int gift_type, const std::string& prize_tag) {
  return Trim_Text(prize_tag).empty() ? 0 : gift_type;
}

bool Is_Order_Filter(const std::string& search_filter) { return Trim_Text(search_filter) == "IS_ORDER"; }

Line_Look Look_Of_Line(bool has_item, int gift_type, bool on_sale) {
  Line_Look look;
  if (!has_item) return look;
  // The activity is settled before the table lookup, so a free number without an entry, such as
  // 10, comes out inactive and uncoloured.
  if (Is_Free_Kind(gift_type)) look.active = false;
  const Line_Kind* kind = Find_Line_Kind(gift_type);
  if (kind == nullptr) return look;
  if (kind->sale_only) {
    // The assignment replaces both fields, since kinds 5, 6 and 152 lie in the free range and were
    // made inactive above; setting the colour alone would leave them closed to entry on a sale.
    if (on_sale) look = {true, kind->colour};
    return look;
  }
  look.colour = kind->colour;
  return look;
}

}  // namespace vdo
