/*
 * Works out the gift lines an invoice earns from BP offers, slice grants and item offers, using
 * plain records instead of the loaded offer objects. The two snapshot functions copy the offer
 * lists into those records, and Offer_Run_Lines passes one output list through the three steps.
 * The BP and slice steps only append to it, while the item step may also rewrite an item-offer
 * line already there. The order of offers matters, because earlier ones use up month points and
 * sold lines that later ones would count.
 */
#include "distribution/invoices/inv_offers_run.h"

#include <algorithm>

#include "core/text.h"
#include "distribution/invoices/choice_codes.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_item.h"
#include "core/number.h"
#include "modules/detail_class.h"

namespace vdo {

namespace offers_run_impl {

// The product is kept to 6 decimals, so 1.5 taken 3 times gives 4.5. A failed multiplication gives
// 0, which in the BP step means no gift line.
Decimal run_times(Decimal per_time, int times) {
  Decimal out;
  return Dec_Mul(per_time, Decimal::Of_Int(times), 6, out) == 0 ? out : Decimal();
}

// The rows are alternatives, but within a row each filled cell must equal the line's class at that
// position. An empty cell accepts anything, so a row with only its first cell filled tests that
// class alone. An offer without rows matches no line.
bool classify_matches(const Offer_Run_BP_Offer& offer, const Offer_Run_Line& line) {
  for (const auto& row : offer.classify_rows) {
    bool match = true;
    for (int i = 0; i < 4 && match; ++i) match = row[i].empty() || row[i] == line.classify[i];
    if (match) return true;
  }
  return false;
}

// The points an offer counts: the invoice alone, the month, or the
// classified sold lines.
Decimal offer_base(const Offer_Run_Input& in, const Offer_Run_BP_Offer& offer, Decimal month_left) {
  if (offer.for_all_inv) return in.invoice_bp;
  // Classified lines count only when the switch is on and the offer is of kind 6; otherwise the
  // offer draws on the month's remaining points.
  if (!(in.use_item_classify && offer.kind == 6)) return month_left;
  Dec_Sum sum;
  for (const Offer_Run_Line& line : in.lines)
    if (!Is_Null_Value(line.item) && line.kind == 0 && classify_matches(offer, line)) sum.Add(line.total_item_bp);
  return sum.Status() == 0 ? sum.Total() : Decimal();
}

// The whole-invoice offer of kind 0 yields to the combo: not applied when
// there are at least two to choose from, nor when another one is chosen.
bool skipped_by_combo(const Offer_Run_Input& in, const Offer_Run_BP_Offer& offer) {
  if (!offer.for_all_inv || offer.kind != 0) return false;
  // With a count of 3 or more the offer is skipped even if it is the one chosen; with 2 or fewer
  // the choice below decides, and a blank choice skips nothing.
  if (in.inv_offer_items > 2) return true;
  const std::string chosen = Trim_Text(in.inv_offer_value);
  return !chosen.empty() && chosen != Trim_Text(offer.code);
}

}  // namespace offers_run_impl

using namespace offers_run_impl;

void BP_Offer_Lines(const Offer_Run_Input& in, std::vector<Offer_Gift_Line>& out) {
  Decimal month_left;
  // The month's points and this invoice's points form one pool for the month offers. If they
  // cannot be added, no BP-offer line is made, not even for whole-invoice offers.
  if (Dec_Add(in.month_bp, in.invoice_bp, month_left) != 0) return;
  for (const Offer_Run_BP_Offer& offer : in.bp_offers) {
    if (skipped_by_combo(in, offer)) continue;
    // With 550 points and offers of 200 and then 100, the first applies 2 times and leaves 150,
    // the second once and leaves 50. The list order therefore decides the result. Whole-invoice
    // offers take nothing from this pool, but a classified offer does, although it counts its own
    // lines.
    const int times = Div_Int(offer_base(in, offer, month_left), offer.offer_bp);
    if (times < 1) continue;
    // What a bigger month offer used is not there for the next one.
    if (!offer.for_all_inv) Dec_Sub(month_left, run_times(offer.offer_bp, times), month_left);
    for (const Offer_Run_Prize& prize : offer.prizes) {
      const std::string item = Trim_Text(prize.item);
      if (Is_Null_Value(item)) continue;
      // A month offer grants only what the month has not yet given: 3 earned with 2 already given
      // adds 1, and with 3 given adds no line. Without the callback nothing is deducted.
      const Decimal given = offer.for_all_inv || !in.month_gift_qty ? Decimal() : in.month_gift_qty(item);
      Decimal qty;
      if (Dec_Sub(run_times(prize.qty, times), given, qty) != 0 || !(qty > Decimal())) continue;
      out.push_back({item, 7, offer.code, qty, Decimal(), ""});
    }
  }
}

void Slice_Offer_Lines(const Offer_Run_Input& in, std::vector<Offer_Gift_Line>& out) {
  for (const Offer_Run_Slice_Grant& grant : in.slices) {
    if (Is_Null_Value(grant.item)) continue;
    // The quantity is taken as granted. The points go into the tag, from which Slice_Tag_Points
    // can read them back.
    out.push_back({grant.item, 8, Slice_Prize_Row_Tag(grant.offer, grant.step_bp), grant.qty, Decimal(), ""});
  }
}

void Item_Offer_Lines(const Offer_Run_Input& in, std::vector<Offer_Gift_Line>& out) {
  // The sold lines; each serves at most one counted row of one offer.
  std::vector<std::pair<std::string, Decimal>> sold;
  for (const Offer_Run_Line& line : in.lines)
    if (!Is_Null_Value(line.item) && line.kind == 0) sold.emplace_back(line.item, line.qty);
  for (const Offer_Run_Item_Offer& offer : in.item_offers) {
    Dec_Sum sum;
    for (const std::string& item : offer.items) {
      // Takes the first remaining sold line of the item. With two lines of A, of 2 and 3, an offer
      // that lists A once counts 2, and the other line stays for a later row or offer.
      auto hit = std::find_if(sold.begin(), sold.end(), [&](const auto& s) { return s.first == item; });
      if (hit == sold.end()) continue;
      sum.Add(hit->second);
      // The line is used up even if the offer then falls short of its quantity, so offers further
      // down the list cannot count it.
      sold.erase(hit);
    }
    // Whole times only: 7 sold against an offer of 3 gives 2. A sum that cannot be formed gives 0
    // and the bonus loop does not run.
    int left = sum.Status() == 0 ? Div_Int(sum.Total(), offer.qty_for_offer) : 0;
    const int matched = left;
    const int bonus_rows = static_cast<int>(offer.bonus.size());
    for (int i = 0; i < bonus_rows && left > 0; ++i) {
      const Offer_Run_Prize& bonus = offer.bonus[i];
      if (Is_Null_Value(bonus.item)) continue;
      int times = left;
      // Without a choice every bonus row gets the full number of times and `left` stays as it is.
      // With a choice the rows share that number.
      if (offer.choosen) {
        // Matched 5 over 2 rows gives the first row 2 and the last the remaining 3. Matched 2 over
        // 3 rows gives 1 and 1, and the loop stops before the third. A single match goes whole to
        // the first row with an item.
        if (i < bonus_rows - 1 && matched > 1 && bonus_rows > 1) times = std::max(matched / bonus_rows, 1);
        left -= times;
      }
      // A bonus quantity below 1 is raised to 1 for each time, so 0 stored and 3 times gives 3.
      const Decimal qty = run_times(std::max(bonus.qty, Decimal::Of_Int(1)), times);
      const auto same = [&](int kind) {
        return std::find_if(out.begin(), out.end(),
                            [&](const Offer_Gift_Line& g) { return g.item == bonus.item && g.kind == kind; });
      };
      // An existing item-offer line for the same item is reused, the choice kind being looked for
      // first. Its tag and quantity are replaced, not added to.
      auto line = same(kGift_Item_Offer_Choice);
      if (line == out.end()) line = same(kGift_Item_Offer);
      // Inserting can move the whole list in memory, so the iterator it returns must be used from
      // here on.
      if (line == out.end()) line = out.insert(out.end(), Offer_Gift_Line{});
      line->item = bonus.item;
      line->kind = offer.choosen ? kGift_Item_Offer_Choice : kGift_Item_Offer;
      line->tag = offer.code;
      line->qty = line->buffered_qty = qty;
      line->search_filter = offer.choosen ? offer.bonus_filter : std::string();
    }
  }
}

std::vector<Offer_Gift_Line> Offer_Run_Lines(const Offer_Run_Input& in) {
  std::vector<Offer_Gift_Line> out;
  BP_Offer_Lines(in, out);
  Slice_Offer_Lines(in, out);
  Item_Offer_Lines(in, out);
  return out;
}

std::vector<Offer_Run_BP_Offer> Snapshot_BP_Offers(const C_DS_Offer_BP_List& list) {
  std::vector<Offer_Run_BP_Offer> offers;
  for (int i = 0; i < list.Count(); ++i) {
    const TC_DS_OFFER_BP& o = *list.Get_Item(i);
    Offer_Run_BP_Offer offer;
    offer.code = o.Code();
    offer.offer_bp = o.Offer_BP();
    offer.for_all_inv = o.get_prop_astext("FOR_ALL_INV") == "1";
    offer.kind = o.Kind();
    const O_Abs_Detail_Class& rows = o.items_Detailed();
    for (int row = 0; row < rows.Rows_Count(); ++row) {
      Decimal qty;
      // A quantity that does not convert becomes 0, and BP_Offer_Lines then makes no gift line for
      // that prize.
      if (Num2Dec(rows.Get_Col("QTY")->Get_AsNum(row), qty) != 0) qty = Decimal();
      offer.prizes.push_back({rows.Get_Col("ITEM_ID")->Get_AsText(row), qty});
    }
    // Without attached rows the list stays empty, so a kind 6 offer counted by classification
    // finds no points.
    if (o.Item_Classify_Attached()) {
      const O_Abs_Detail_Class& classify = o.item_classify_details();
      for (int row = 0; row < classify.Rows_Count(); ++row)
        offer.classify_rows.push_back({classify.Get_Col("DS_ITEM_CLASSIFY1")->Get_AsText(row),
                                       classify.Get_Col("DS_ITEM_CLASSIFY2")->Get_AsText(row),
                                       classify.Get_Col("DS_ITEM_CLASSIFY3")->Get_AsText(row),
                                       classify.Get_Col("DS_ITEM_CLASSIFY4")->Get_AsText(row)});
    }
    offers.push_back(std::move(offer));
  }
  return offers;
}

std::vector<Offer_Run_Item_Offer> Snapshot_Item_Offers(const C_DS_Offer_for_item_List& list) {
  std::vector<Offer_Run_Item_Offer> offers;
  for (int i = 0; i < list.Count(); ++i) {
    const TC_DS_OFFER_FOR_ITEM& o = *list.Get_Item(i);
    Offer_Run_Item_Offer offer;
    offer.code = o.Code();
    offer.choosen = o.Choosen();
    offer.qty_for_offer = o.Qty_For_Offer();
    const O_Abs_Detail_Class& items = o.ITEM_Detailed();
    // Item ids are copied as stored and later compared with the sold lines as exact text, so a
    // difference in padding or case would prevent a match.
    for (int row = 0; row < items.Rows_Count(); ++row) offer.items.push_back(items.Get_Col("ITEM_ID")->Get_AsText(row));
    const O_Abs_Detail_Class& bonus = o.bonus_Detailed();
    for (int row = 0; row < bonus.Rows_Count(); ++row) {
      Decimal qty;
      // Here a quantity of 0 still grants the item, because Item_Offer_Lines raises it to 1 for
      // each time.
      if (Num2Dec(bonus.Get_Col("BONUS_QTY")->Get_AsNum(row), qty) != 0) qty = Decimal();
      offer.bonus.push_back({bonus.Get_Col("BONUS_ITEM_ID")->Get_AsText(row), qty});
    }
    offer.bonus_filter = o.bonus_items_as_filter("");
    offers.push_back(std::move(offer));
  }
  return offers;
}

}  // namespace vdo
