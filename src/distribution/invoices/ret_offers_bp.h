// Offers, programs and BP on a return invoice: the gifts a return takes
// back with the BP it takes away, and the checks that refuse a return that
// would leave the distributor gifts no longer paid for. The return screens
// (ret_inv_form.h) gather the figures and show the refusals; these rules
// read the database only through bound values and show nothing.
//
// Gift lines by kind (GIFT_TYPE): 7 BP-offer gift (tag = the offer's code),
// 8 program or slice gift, 9 bag item, 151 and 152 item-combination gifts
// (152 chosen by the buyer).
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo {

class C_DS_Offer_for_item_List;

// Distribution messages.
inline constexpr int kDS_Ret_Gifts_Unpaid = 20035;       // the return would leave gifts unpaid
inline constexpr int kDS_Change_Item_In_Store = 20077;   // the unissued item is in the store
inline constexpr int kDS_Ret_Set_Offer_Lines = 20081;    // a set-offer line on the return
inline constexpr int kDS_Change_Days_Passed = 20085;     // the days allowed for a change passed

// The integer part of the TOTAL_BP sum of the live invoices of `ret_type`
// whose ORG_INV_ID is `org_id`, leaving out the return `except_id` (the one
// being edited, so its stored figure is not counted twice); 0 when none or
// when the read fails.
int Get_Org_Inv_Returned_BP(const std::string& session_id, const std::string& ret_type, const std::string& org_id,
                            const std::string& except_id = "");

// Whether the return's date lies in another month than its source's.
bool Differs_From_Org_Month(const std::string& doc_date, const std::string& org_date);
// The first and last day of the month the programs of a return count in:
// the return's month, or the source's when the two differ.
void Ret_Programs_Period(const std::string& doc_date, const std::string& org_date, std::string& from,
                         std::string& to);

// ---- The gift of a BP offer counted on the source invoice alone
struct Ret_Gift_Input {
  Decimal org_bp;          // TOTAL_BP of the source invoice
  Decimal ret_bp;          // TOTAL_BP of this return
  int earlier_ret_bp = 0;  // `Get_Org_Inv_Returned_BP`
  Decimal offer_bp;        // OFFER_BP
  Decimal prize_qty;       // the prize row's QTY per time
  Decimal old_qty;         // the gift line's quantity loaded on the return
  Decimal old_st_qty;      // and its issued quantity loaded
};
struct Ret_Gift_Result {
  bool marked = false;  // the gift line goes back
  Decimal qty, st_qty;  // with these quantities (0 when it stays)
  friend bool operator==(const Ret_Gift_Result&, const Ret_Gift_Result&) = default;
};
// B = integer of ret_bp + earlier; T1 = times the source still earns with
// org_bp - B; the line held old_qty / prize_qty times (T0, the times org_bp
// earns, when the prize quantity is 0); G = that - T1. G above 0: G prizes
// go back, ST_QTY at most what was issued; else the line stays.
Ret_Gift_Result Ret_BP_Gift(const Ret_Gift_Input& in);

// ---- Refusals
// A refusal: kDS_Ret_Gifts_Unpaid with its detail in each language (the
// first-language text in the stored code page), or 0.
struct Ret_BP_Refusal {
  int message = 0;
  std::string first_detail, second_detail;
};
// Programs: N the distributor's net BP of the period, P the BP already
// taken as program gifts, B this return's BP, S the BP it had when stored
// (0 for a new one). Nothing to check when P is 0; refused when B - S is
// above the allowed A = N - P.
Ret_BP_Refusal Ret_Programs_Verdict(int net_bp, Decimal programs_bp, int ret_bp, int stored_bp);
// Invoice offers: E the distributor's BP of the month after this return, O
// the BP the offers' gifts kept need. Refused when O is above 0 and above
// E; the detail gives E, O and D = E - O.
Ret_BP_Refusal Ret_Inv_Offers_Verdict(int kept_bp, Decimal offers_bp);
// Item offers: E the BP of the offer's items returned, O the BP its gift
// returned with them stands for. Refused when O is above 0 and E above O
// (items back, their gift kept); the detail gives E, O and D = E - O.
Ret_BP_Refusal Ret_Item_Offers_Verdict(int returned_bp, Decimal gift_bp);

// ---- The return's lines as the marking rules see them
struct Ret_Offer_Line {
  std::string item_id;
  int gift_type = 0;
  bool marked = false;
  Decimal qty, old_qty;
  Decimal stored_qty;   // QTY as loaded (the cell's swap value)
  Decimal item_bp;      // ITEM_BP of one unit
  Decimal unit_min_bp;  // UNIT_MIN_BP
};
// The whole invoice: every line with an item marked but the bag (kind 9),
// which stays with the distributor.
void Mark_All_Lines(std::vector<Ret_Offer_Line>& lines);
// From the last line up: a program line (kind 8) with a loaded quantity
// answers true at once; program lines without one are dropped on the way
// (`dropped` gets their indexes, last first).
bool Scan_Program_Lines(std::vector<Ret_Offer_Line>& lines, std::vector<int>* dropped = nullptr);
// Item-combination gifts follow their items: every 151/152 line unmarked,
// then for each bonus item of the offers the marked sold lines match, its
// 152 line (else its 151 line) marked. The list's offers must be loaded.
void Mark_Item_Offer_Lines(const C_DS_Offer_for_item_List& offers, std::vector<Ret_Offer_Line>& lines);
// The bonus items as `Mark_Item_Offer_Lines` finds them applied: lines of
// each item, 152 before 151, marked.
void Mark_Bonus_Lines(const std::vector<std::string>& bonus_items, std::vector<Ret_Offer_Line>& lines);
// The minimum BP of an ordinary line on a return: what stays of it (its
// loaded quantity less the returned one when marked) against what stays of
// the other ordinary lines of other items, in BP, divided by its
// UNIT_MIN_BP. 0, or kDS_Item_Min_BP (20075).
int Ret_Item_Min_BP(const std::vector<Ret_Offer_Line>& lines, int index);

}  // namespace vdo
