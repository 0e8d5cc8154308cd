// Offers, programs and BP on a return invoice (see ret_offers_bp.h).
#include "distribution/invoices/ret_offers_bp.h"

#include <algorithm>
#include <cmath>

#include "core/codec.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/number.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/invoice_lines.h"
#include "distribution/invoices/line_kinds.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_item.h"

namespace vdo {
namespace {

// Works out which gift lines a return takes back and when it must be refused because gifts would
// be left unpaid. Callers gather the figures: Get_Org_Inv_Returned_BP gives the earlier returns
// that Ret_BP_Gift takes as input, and Ret_Programs_Period gives the month to sum over. The
// verdict functions turn such figures into a message code with its detail in two languages. The
// marking functions change a vector of lines in place, and Mark_Item_Offer_Lines reads the marks
// of the sold lines, so those must be set before it runs.
constexpr int kRet_Program_Line = 8;
constexpr int kRet_Bag_Line = 9;
constexpr int kRet_Item_Offer_Gift = 151;
constexpr int kRet_Item_Offer_Choice = 152;

std::string ret_num_text(Decimal value) { return Float2Text(Dec2Num(value)); }
std::string ret_num_text(int value) { return Float2Text(value); }

// A failed subtraction counts as 0, so callers have no error code to check. In ret_offers_verdict
// that means no refusal, because 0 has neither of the refused signs.
Decimal ret_sub(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : Decimal();
}

Decimal ret_mul(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Mul(a, b, Decimal::kScale, out) == 0 ? out : Decimal();
}

// The whole part of a BP figure, toward zero.
int ret_whole(Decimal value) { return static_cast<int>(value.Millionths() / Decimal::kOne); }

// The offers' detail with E, O and D = E - O; refused when D has the sign
// given (-1: the gifts need more than E; +1: E is more than they cover).
Ret_BP_Refusal ret_offers_verdict(const char* first_head, const char* second_head, int bp, Decimal offers_bp,
                              int refused_sign) {
  Ret_BP_Refusal out;
  const Decimal diff = ret_sub(Decimal::Of_Int(bp), offers_bp);
  // BP that exactly equals the offers' need passes. With sign -1, E = 100 and O = 150 give D = -50
  // and a refusal, while O = 100 gives D = 0 and none.
  if (offers_bp.Sign() <= 0 || diff.Sign() != refused_sign) return out;
  const std::string e = ret_num_text(bp), o = ret_num_text(offers_bp), d = ret_num_text(diff);
  out.message = kDS_Ret_Gifts_Unpaid;
  out.first_detail = Utf8_To_Cp1256(std::string(first_head) + " - نقاط العضو = " + e + " - نقاط العروض = " + o +
                                    " - الفرق = " + d);
  out.second_detail = std::string(second_head) + " - Distr BP = " + e + " - Offers BP = " + o + " - Diff BP = " + d;
  return out;
}

}  // namespace

int Get_Org_Inv_Returned_BP(const std::string& session_id, const std::string& ret_type, const std::string& org_id,
                            const std::string& except_id) {
  O_Query query;
  if (Open_Bound(query, session_id,
                 {"Select Sum(A.TOTAL_BP) As RET_BP", "From &AR_INV_TBL A", "Where A.FLAG_TYPE = :FLAG_TYPE",
                  "And A.ORG_INV_ID = :ORG_INV_ID", "And A.DOC_ID <> :EXCEPT_ID",
                  "And (A.VOID < :VOID or A.VOID is NULL)"},
                 {{"FLAG_TYPE", ret_type}, {"ORG_INV_ID", org_id}, {"EXCEPT_ID", except_id}, {"VOID", "1"}}) != 0 ||
      query.Eof())
    return 0;
  Decimal bp;
  if (Num2Dec(query.AsNum("RET_BP"), bp) != 0) return 0;
  // The sum is read as a floating number, so it is rounded to 4 places before the fraction is cut:
  // 119.9999999 counts as 120, where cutting alone would give 119.
  return ret_whole(Dec_Round(bp, 4));
}

bool Differs_From_Org_Month(const std::string& doc_date, const std::string& org_date) {
  return Month_First_Date(doc_date) != Month_First_Date(org_date);
}

void Ret_Programs_Period(const std::string& doc_date, const std::string& org_date, std::string& from,
                         std::string& to) {
  // A May return of an April invoice gives the first and last day of April; a return in the
  // invoice's own month gives that month.
  const std::string& date = Differs_From_Org_Month(doc_date, org_date) ? org_date : doc_date;
  from = Month_First_Date(date);
  to = Month_Last_Date(date);
}

// Example: org_bp 500, ret_bp 100.5, earlier 100, offer_bp 100, prize_qty 2, old_qty 10,
// old_st_qty 3. Returned is 100 + 100 = 200, so 300 BP still earn 3 times; the line held 10 / 2 =
// 5 times, so 2 go back: qty 4, st_qty 3.
Ret_Gift_Result Ret_BP_Gift(const Ret_Gift_Input& in) {
  const int returned = ret_whole(in.ret_bp) + in.earlier_ret_bp;
  const int still = Dec_Times(ret_sub(in.org_bp, Decimal::Of_Int(returned)), in.offer_bp);
  const int held = in.prize_qty.Sign() > 0 ? Div_Int(in.old_qty, in.prize_qty) : Dec_Times(in.org_bp, in.offer_bp);
  const int back = held - still;
  Ret_Gift_Result out;
  // When the source still earns as many times as the line held, or more, the default result leaves
  // the line in place with zero quantities.
  if (back <= 0) return out;
  out.marked = true;
  out.qty = ret_mul(in.prize_qty, Decimal::Of_Int(back));
  out.st_qty = std::min(out.qty, in.old_st_qty);
  return out;
}

Ret_BP_Refusal Ret_Programs_Verdict(int net_bp, Decimal programs_bp, int ret_bp, int stored_bp) {
  Ret_BP_Refusal out;
  if (programs_bp.Is_Zero()) return out;
  // Only the BP this return adds to its stored figure is tested. With N = 300 and P = 250, A is
  // 50: B = 80 with S = 20 adds 60 and is refused, B = 70 adds 50 and passes. When P is above N, A
  // is negative and even an unchanged return is refused.
  const Decimal allowed = ret_sub(Decimal::Of_Int(net_bp), programs_bp);
  if (!(Decimal::Of_Int(ret_bp - stored_bp) > allowed)) return out;
  const std::string n = ret_num_text(net_bp), p = ret_num_text(programs_bp), a = ret_num_text(allowed);
  out.message = kDS_Ret_Gifts_Unpaid;
  out.first_detail = Utf8_To_Cp1256(" - عروض البرامج  - نقاط العضو = " + n + " - نقاط البرامج = " + p +
                                    " - المسموح به = " + a);
  out.second_detail = "Programs offers -  - Distr BP = " + n + " - Programs BP = " + p + " - Allowed BP = " + a;
  return out;
}

Ret_BP_Refusal Ret_Inv_Offers_Verdict(int kept_bp, Decimal offers_bp) {
  return ret_offers_verdict(" - عروض الفواتير - ", " - Inv. Offers - ", kept_bp, offers_bp, -1);
}

Ret_BP_Refusal Ret_Item_Offers_Verdict(int returned_bp, Decimal gift_bp) {
  return ret_offers_verdict(" - عروض الأصناف - ", " - Items offers - ", returned_bp, gift_bp, 1);
}

void Mark_All_Lines(std::vector<Ret_Offer_Line>& lines) {
  for (Ret_Offer_Line& line : lines)
    if (!line.item_id.empty()) line.marked = line.gift_type != kRet_Bag_Line;
}

bool Scan_Program_Lines(std::vector<Ret_Offer_Line>& lines, std::vector<int>* dropped) {
  // Going backward keeps the lower indexes valid after each erase, so every index in `dropped` is
  // also the line's original one and a caller can delete its own rows in that order. Lines dropped
  // before a true answer stay dropped.
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    if (lines[i].gift_type != kRet_Program_Line) continue;
    if (lines[i].old_qty.Sign() > 0) return true;
    lines.erase(lines.begin() + i);
    if (dropped != nullptr) dropped->push_back(i);
  }
  return false;
}

void Mark_Bonus_Lines(const std::vector<std::string>& bonus_items, std::vector<Ret_Offer_Line>& lines) {
  for (const std::string& item : bonus_items) {
    // At most one line is marked per bonus item: the first 152 line with that item, or the first
    // 151 line when there is no 152. An item with neither is passed over.
    for (int kind : {kRet_Item_Offer_Choice, kRet_Item_Offer_Gift}) {
      auto found = std::find_if(lines.begin(), lines.end(), [&](const Ret_Offer_Line& line) {
        return line.item_id == item && line.gift_type == kind;
      });
      if (found == lines.end()) continue;
      found->marked = true;
      break;
    }
  }
}

void Mark_Item_Offer_Lines(const C_DS_Offer_for_item_List& offers, std::vector<Ret_Offer_Line>& lines) {
  O_Data_Table items;
  items.Add_text_Column("ITEM_ID");
  items.Add_num_Column("QTY");
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    Ret_Offer_Line& line = lines[i];
    if (Is_Item_Offer_Gift_Kind(line.gift_type)) {
      // Old gift marks are cleared even when no sold line is marked and the function returns early
      // below, so no gift goes back without its items.
      line.marked = false;
    } else if (line.marked && !line.item_id.empty() && !Is_Gift_Kind(line.gift_type)) {
      const int row = items.Add_Empty_Row() - 1;
      items.Set_Cell_AsText("ITEM_ID", row, line.item_id);
      items.Set_Cell_AsText("QTY", row, Dec2Text(line.qty));
    }
  }
  if (items.Rows_Count() == 0) return;
  O_Data_Table bonus;
  Get_Matched_Offers_Bonus_Items(offers, items, bonus);
  std::vector<std::string> bonus_items;
  for (int row = 0; row < bonus.Rows_Count(); ++row) bonus_items.push_back(bonus.Get_Cell_AsText("ITEM_ID", row));
  Mark_Bonus_Lines(bonus_items, lines);
}

int Ret_Item_Min_BP(const std::vector<Ret_Offer_Line>& lines, int index) {
  if (index < 0 || index >= static_cast<int>(lines.size())) return 0;
  const Ret_Offer_Line& own = lines[index];
  if (own.gift_type != 0 || own.unit_min_bp.Is_Zero()) return 0;
  // Example: 10 loaded and 4 returned leave 6. If the other items come to 300 BP and unit_min_bp
  // is 50, 300 / 50 allows 6 and the line passes; returning only 3 leaves 7 and is refused.
  const Decimal stays = own.marked ? ret_sub(own.old_qty, own.qty) : own.old_qty;
  Dec_Sum others;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const Ret_Offer_Line& line = lines[i];
    // Other lines of the same item are left out, so an item cannot supply the BP that its own
    // minimum asks of the rest.
    if (i == index || line.gift_type != 0 || line.item_id.empty() || line.item_id == own.item_id) continue;
    others.Add(ret_mul(line.old_qty, line.item_bp));
    if (line.marked) others.Add(-ret_mul(line.stored_qty, line.item_bp));
  }
  Decimal allowed;
  if (Dec_Div(others.Total(), own.unit_min_bp, Decimal::kScale, allowed) != 0) return 0;
  return stays > allowed ? kDS_Item_Min_BP : 0;
}

}  // namespace vdo
