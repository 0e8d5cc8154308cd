// The kinds of an invoice line (GIFT_TYPE, an integer kept as text) and
// what follows from a line's kind without a grid: who writes such a line,
// what its prize tag (DS_PRIZE_ROW_ID) holds, whether the user may enter
// it, and the colour of its line number (the COUNTER cell's font).
//
//   0        sold line                                   the user
//   1        item of a retail-gift package               sets and gifts
//   2        manual gift (IS_GIFT ticked)                item entry
//   3, 4     item-offer prize named by item              sets and gifts    tag: sold item
//   5, 6     item-offer prize named by category          sets and gifts    tag: sold item   yellow on a sale
//   7        BP offer / "TYPE_2" program prize           offers run        tag: code        green
//   8        slice offer / "TYPE_1" program prize        offers run        tag: "SLC;" tag  blue
//   9        bag item                                    offers run
//   11       activation item                             offers run        tag: code        aqua
//   12       selected-items prize                        offers run        tag: code        maroon
//   13       new-distributor prize                       offers run        tag: code
//   14       inactive-distributor prize                  offers run        tag: code        navy
//   20       component of an item set                    sets and gifts
//   49, 50   default invoice items (Admin, Regular)      sets and gifts
//   151      item-combination gift                       offers run        tag: code
//   152      item-combination gift chosen by the buyer   offers run        tag: code        yellow on a sale
//
// 49 and 50 are the character codes of "1" and "2" that stored invoices
// carry; they stay 49 and 50. They are free lines but not gift lines: they
// keep their price. Colours are platform colour numbers (blue in the high
// byte); the screens turn them into their own colour type in one place.
#pragma once

#include <string>
#include <vector>

#include "core/enums.h"

namespace vdo {

// Who writes a line of the kind.
enum class Line_Writer { user, item_entry, sets_and_gifts, offers_run };

struct Line_Kind {
  int gift_type;
  const char* line;      // what the line is
  Line_Writer written_by;
  const char* tag;       // what DS_PRIZE_ROW_ID holds ("" none)
  T_Color colour;        // the line number's colour; kNoColor for none
  bool sale_only;        // the colour (and the row's activity) on a sale only
};

inline constexpr T_Color kKind_Yellow = 0xFFFF;
inline constexpr T_Color kKind_Green = 0x8000;
inline constexpr T_Color kKind_Blue = 0xFF0000;
inline constexpr T_Color kKind_Maroon = 0x80;
inline constexpr T_Color kKind_Navy = 0x800000;
inline constexpr T_Color kKind_Aqua = 0xFFFF00;

// Every kind, in GIFT_TYPE order.
const std::vector<Line_Kind>& Line_Kinds();
// The kind's entry; null for a number no line carries.
const Line_Kind* Find_Line_Kind(int gift_type);

// A free line: GIFT_TYPE 1..999.
bool Is_Free_Kind(int gift_type);
// A gift line (priced 0): GIFT_TYPE 1..40, 151 or 152. A set component is
// one as well (see `Is_Set_Component`).
bool Is_Gift_Kind(int gift_type);
// An item-combination gift (151, 152); the chosen one (152).
bool Is_Item_Offer_Gift_Kind(int gift_type);
bool Is_Choice_Gift_Kind(int gift_type);
// A line of an item set's component: ITEMSET_ROW_COL set and not the
// line's own item (both trimmed).
bool Is_Set_Component(const std::string& item_id, const std::string& set_item);
// The line's prize kind: its GIFT_TYPE when its prize tag is set, else 0.
int Prize_Gift_Type(int gift_type, const std::string& prize_tag);
// A line filled from a sales order (its SEARCH_FILTER is "IS_ORDER").
bool Is_Order_Filter(const std::string& search_filter);

// How a line shows: whether its cells may be entered and its number's
// colour. A line without item is active and uncoloured; a free line is
// inactive; kinds 5, 6 and 152 are active and yellow on a sale, inactive
// and uncoloured on a return; the other kinds take their table colour.
struct Line_Look {
  bool active = true;
  T_Color colour = kNoColor;
  friend bool operator==(const Line_Look&, const Line_Look&) = default;
};
Line_Look Look_Of_Line(bool has_item, int gift_type, bool on_sale);

}  // namespace vdo
