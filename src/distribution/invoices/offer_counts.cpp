// The BP offer's counts over a distributor's invoices (see offer_bp.h): how
// often the offer was granted in its period, how often the period's points
// deserve it, and what an activation offer still gives.
//
// Every history query has one frame, in this order:
//   select lines; "From &AR_INV_TBL A, &SA_Invoices_Items_Tbl B" (and a
//   third table); the join of header and lines and live invoices only;
//   conditions before the distributor; distributor and dates; the counting
//   gift type of the offer's kind; conditions after it; grouping.
#include <map>
#include <set>

#include "core/number.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/offer_bp.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// The parts of one history query.
struct History_Query {
  // These are whole lines of SQL, the word Select included, because open_history puts them first
  // and unchanged.
  TStringList select;
  std::string third_table;   // ",&TABLE C" or empty
  TStringList before_distr;  // conditions before the distributor
  TStringList after_kind;    // conditions after the gift-type line
  // Goes last in the text, so it may hold Group By, Having and Order By, in that order.
  TStringList grouping;
  // Values for the placeholders in this query's own conditions. The frame itself adds VOID,
  // DISTR_ID, FROM_DATE, TO_DATE and GIFT_TYPE, so the parts must not reuse those names.
  Bound_Values values;
};

// Opens the query over the distributor's invoices dated from..to, with the
// gift-type line of the offer's kind.
int open_history(const TC_DS_OFFER_BP& offer, O_Query& query, History_Query parts, const std::string& distr_id,
                 const std::string& from_date, const std::string& to_date) {
  TStringList lines = std::move(parts.select);
  lines.insert(lines.end(), {"From &AR_INV_TBL A", "     ,&SA_Invoices_Items_Tbl B"});
  if (!parts.third_table.empty()) lines.push_back("     " + parts.third_table);
  // The null test is needed because a comparison with null is not true in SQL: without it,
  // invoices whose VOID was never filled would drop out of every count.
  lines.insert(lines.end(),
               {"Where A.FLAG_TYPE = B.DOC_TYPE", "And A.DOC_ID = B.DOC_ID", "AND (A.VOID < :VOID or A.VOID is NULL)"});
  lines.insert(lines.end(), parts.before_distr.begin(), parts.before_distr.end());
  lines.insert(lines.end(),
               {"And A.DISTR_ID = :DISTR_ID", "And A.DOC_DATE >= :FROM_DATE", "And A.DOC_DATE <= :TO_DATE"});
  Bound_Values values = std::move(parts.values);
  values.insert(values.end(), {{"VOID", "1"}, {"DISTR_ID", distr_id}, {"FROM_DATE", from_date}, {"TO_DATE", to_date}});
  const T_Offer_Kind* kind = Offer_Kind(offer.Kind());
  // A kind that is unknown or has no counted gift type adds no condition here, so the query then
  // takes lines of whatever gift type.
  if (kind != nullptr && kind->counted_gift_type != nullptr) {
    lines.push_back("And B.GIFT_TYPE = :GIFT_TYPE");
    values.emplace_back("GIFT_TYPE", kind->counted_gift_type);
  }
  lines.insert(lines.end(), parts.after_kind.begin(), parts.after_kind.end());
  lines.insert(lines.end(), parts.grouping.begin(), parts.grouping.end());
  return Open_Bound(query, offer.session_id(), std::move(lines), values);
}

// The column as a decimal; 0 for a null or a number the decimal cannot hold.
Decimal column_dec(const O_Query& query, const char* column) {
  Decimal out;
  return Num2Dec(query.AsNum(column), out) == 0 ? out : Decimal();
}

// OFFER_BP read as an integer (truncated).
int offer_bp_int(const TC_DS_OFFER_BP& offer) { return Dec_Times(offer.Offer_BP(), Decimal::Of_Int(1)); }

// When the sum cannot be held, the first operand comes back unchanged, so the order of the
// arguments decides which value survives.
Decimal dec_sum(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Add(a, b, out) == 0 ? out : a;
}

// When the difference cannot be held, nothing is subtracted and the first operand comes back.
Decimal dec_diff(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : a;
}

// Net quantities per item, items in ITEM_ID order, groups whose net is 0
// left out.
const TStringList kPer_Item_Grouping = {"Group By B.ITEM_ID", "Having Sum(B.QTY*A.VOU_SIGN) <> 0",
                                        "Order By B.ITEM_ID"};

}  // namespace

// Takes the dates from the offer itself, so these points cover the same period as the grants that
// the callers set against them.
int TC_DS_OFFER_BP::period_net_bp(const std::string& distr_id) const {
  return Get_Distr_Net_BP(session_id(), distr_id, From_Date(), To_Date(), Sql_Lines{});
}

// Turns a granted quantity into a number of grants: the first detail row of the item gives the
// quantity per grant, and the division is truncated. With QTY 3 per grant, a quantity of 7 counts
// 2. An item the offer does not give counts 0, which lets callers pass items granted by other
// offers.
int TC_DS_OFFER_BP::Program_Offer_Times(const std::string& Inv_Offer_Item_Id, Decimal Inv_Offer_Qty) const {
  const O_Abs_Detail_Class& rows = items_Detailed();
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    if (rows.Get_Col("ITEM_ID")->Get_AsText(row) != Inv_Offer_Item_Id) continue;
    Decimal per_time;
    if (Num2Dec(rows.Get_Col("QTY")->Get_AsNum(row), per_time) != 0) return 0;
    return Dec_Times(Inv_Offer_Qty, per_time);
  }
  return 0;
}

// Counts grants of this offer alone, judged by a single gift item: the first one with a net
// quantity other than 0. If that item has net 4 and the offer gives 2 per grant, the result is 2.
// A failed query gives 0, just like a period without grants.
int TC_DS_OFFER_BP::Get_Distr_Program_Times(const std::string& Distr_Id, const std::string& From_date,
                                            const std::string& To_Date) const {
  History_Query parts;
  parts.select = {"Select B.ITEM_ID,SUM(B.QTY*A.VOU_SIGN) As SUM_QTY", ",MAX(C.OFFER_BP) As OFFER_BP",
                  ",MAX(C.DS_OFFER_BP) As DS_OFFER_BP"};
  parts.third_table = ",&DS_OFFER_BP_TBL C";
  parts.before_distr = {"And B.DS_PRIZE_ROW_ID = C.DS_OFFER_BP", "And B.DS_PRIZE_ROW_ID = :OFFER_ID"};
  parts.values = {{"OFFER_ID", Code()}};
  // The first item in code order counts, the same on every engine.
  parts.grouping = kPer_Item_Grouping;
  O_Query query;
  if (open_history(*this, query, std::move(parts), Distr_Id, From_date, To_Date) != 0 || query.Eof()) return 0;
  return Program_Offer_Times(query.Stored_Text("ITEM_ID"), column_dec(query, "SUM_QTY"));
}

// Nets each item over the period, converts each net to grants and, outside category offers, keeps
// the highest count. One grant can hand out several items, so adding them would count it more than
// once: items at 2 and 3 grants give 3, not 5.
int TC_DS_OFFER_BP::Distr_Program_Offer_Times(const std::string& Distr_Id, T_Logic This_Offer_Only) const {
  if (Offer_BP().Sign() <= 0) return 0;
  History_Query parts;
  parts.select = {"Select B.ITEM_ID,Sum(B.QTY*A.VOU_SIGN) as SUM_QTY"};
  // Without this condition, grants made under other offers of the same gift type count too, as
  // long as this offer also gives the item.
  if (This_Offer_Only == kLogicTrue) {
    parts.after_kind = {"And B.DS_PRIZE_ROW_ID = :OFFER_ID"};
    parts.values = {{"OFFER_ID", Code()}};
  }
  parts.grouping = kPer_Item_Grouping;
  O_Query query;
  if (open_history(*this, query, std::move(parts), Distr_Id, From_Date(), To_Date()) != 0) return 0;
  const bool by_category = Is_Category();
  std::set<std::string> met;
  int result = 0;
  for (; !query.Eof(); query.Next()) {
    const Decimal qty = column_dec(query, "SUM_QTY");
    // The grouping already leaves out zero nets, but column_dec also returns 0 for a null or a
    // number that does not fit; such rows are passed over here.
    if (qty.Is_Zero()) continue;
    const std::string item = query.Stored_Text("ITEM_ID");
    const int times = Program_Offer_Times(item, qty);
    // Items of one category share its gift: their counts add up.
    if (by_category && !met.insert(Get_Category_By_Item(item)).second)
      result += times;
    else
      result = std::max(result, times);
  }
  return result;
}

// Converts the grants back into points, the grant count times OFFER_BP: 3 grants at 250 are 750. A
// product that cannot be held gives 0.
Decimal TC_DS_OFFER_BP::Distr_Program_Offer_prev_Times_bp(const std::string& Distr_Id,
                                                          T_Logic This_Offer_Only) const {
  Decimal out;
  if (Dec_Mul(Offer_BP(), Decimal::Of_Int(Distr_Program_Offer_Times(Distr_Id, This_Offer_Only)), Decimal::kScale,
              out) != 0)
    return Decimal();
  return out;
}

// Adds up the points spent on grants, whichever offer made them. The query gives one row per
// document, and each is valued with the OFFER_BP of the offer it names, cut to an integer. A
// document with sign 1 and 2 grants at 100 adds 200; one with sign -1 and 1 grant takes 100 off
// again.
int TC_DS_OFFER_BP::Distr_Used_Offer_BP(const std::string& Distr_Id, const std::string& From,
                                        const std::string& To) const {
  History_Query parts;
  parts.select = {"Select A.FLAG_TYPE,A.DOC_ID,MAX(A.VOU_SIGN) As INV_SIGN",
                  ",MAX(B.DS_PRIZE_ROW_ID) As PROGRAM_ID,MAX(A.TOTAL_BP*A.VOU_SIGN) As TOTAL_BP",
                  ",MAX(B.ITEM_ID) As ITEM_ID,MAX(B.QTY) As QTY"};
  parts.grouping = {"Group By A.FLAG_TYPE,A.DOC_ID"};
  O_Query query;
  if (open_history(*this, query, std::move(parts), Distr_Id, From, To) != 0) return 0;
  // Each offer a grant names is loaded once per call; null: no such offer.
  std::map<std::string, std::unique_ptr<TC_DS_OFFER_BP>> offers;
  int used = 0;
  for (; !query.Eof(); query.Next()) {
    const std::string code = query.Stored_Text("PROGRAM_ID");
    // A new code enters the map as null before the load is tried, so a blank or unknown code is
    // remembered and not looked up again for later documents.
    auto [at, added] = offers.try_emplace(code);
    if (added && !Is_Empty_Text(code)) {
      std::string error;
      std::unique_ptr<TC_DS_OFFER_BP> offer = Create_DS_OFFER_BP(session_id(), Params, error);
      if (offer) {
        offer->set_prop_astext("DS_OFFER_BP", code);
        if (offer->Disk2Class_By_Key() == kLogicTrue) at->second = std::move(offer);
      }
    }
    const TC_DS_OFFER_BP* granted = at->second.get();
    if (granted == nullptr) continue;
    const int value =
        granted->Program_Offer_Times(query.Stored_Text("ITEM_ID"), column_dec(query, "QTY")) * offer_bp_int(*granted);
    used += query.AsInt("INV_SIGN") * value;
  }
  return used;
}

// Points not yet spent, divided by OFFER_BP and truncated. With 500 net points, Add_BP 100 and 200
// used, 400 are open; at OFFER_BP 150 that is 2 grants.
int TC_DS_OFFER_BP::Distr_Remaining_Offer_Times(const std::string& Distr_Id, int Add_BP) const {
  if (Offer_BP().Sign() <= 0) return 0;
  const int open = period_net_bp(Distr_Id) + Add_BP - Distr_Used_Offer_BP(Distr_Id, From_Date(), To_Date());
  return open > 0 ? Dec_Times(Decimal::Of_Int(open), Offer_BP()) : 0;
}

// Tells through found whether the offer names a previous one, and through times how often that one
// was granted in its own period. The return is -1 when no code is set or the object cannot be
// created; times is then 0, so a caller must look at found to tell this from a real count of 0.
int TC_DS_OFFER_BP::Get_Prev_Month_Times(const std::string& Distr_Id, int& times, T_Logic& found) const {
  found = kLogicFalse;
  times = 0;
  const std::string prev_code = get_prop_astext("PREV_MONTH_DS_OFFER_BP");
  if (Is_Empty_Text(prev_code)) return -1;
  std::string error;
  std::unique_ptr<TC_DS_OFFER_BP> prev = Create_DS_OFFER_BP(session_id(), Params, error);
  if (!prev) return -1;
  prev->set_prop_astext("DS_OFFER_BP", prev_code);
  // A code that no longer exists loads nothing: OFFER_BP 0 counts 0.
  prev->Disk2Class_By_Key();
  found = kLogicTrue;
  times = prev->Distr_Program_Offer_Times(Distr_Id, kLogicFalse);
  return 0;
}

// Both ends of an offer's range are inclusive, and the one OFFER_DATE value serves both
// placeholders. A failed query answers no.
T_Logic TC_DS_OFFER_BP::Other_Offer_Valid_On(const std::string& session_id, const std::string& offer_id,
                                             const std::string& date) {
  O_Query query;
  if (Open_Bound(query, session_id,
                 {"Select A.DS_OFFER_BP", "From &DS_OFFER_BP_TBL A", "Where A.DS_OFFER_BP <> :OFFER_ID",
                  " And A.FROM_DATE <= :OFFER_DATE", " And A.TO_DATE >= :OFFER_DATE"},
                 {{"OFFER_ID", offer_id}, {"OFFER_DATE", date}}) != 0)
    return kLogicFalse;
  return query.Eof() ? kLogicFalse : kLogicTrue;
}

// Chooses between three rules: a named previous offer sets a ceiling, kind 4 allows a single
// grant, and the rest depends on whether another offer is valid on this offer's first day.
int TC_DS_OFFER_BP::Distr_Deserve_Program_Offer_Times(const std::string& Distr_Id, int Add_BP) const {
  int prev = 0;
  T_Logic found = kLogicFalse;
  Get_Prev_Month_Times(Distr_Id, prev, found);
  if (found == kLogicTrue) {
    // The previous month's count is a ceiling on this month's.
    if (prev == 0) return 0;
    const int given = Distr_Program_Offer_Times(Distr_Id, kLogicFalse);
    if (given >= prev) return 0;
    // Both limits hold: with 3 grants last month, 1 given now and points left for 5, the result is
    // 2.
    return std::min(prev - given, Distr_Remaining_Offer_Times(Distr_Id, Add_BP));
  }
  const int points = period_net_bp(Distr_Id) + Add_BP;
  if (Kind() == 4) {
    // A catalogue is granted at most once per period.
    const int per = offer_bp_int(*this);
    // Integer division, then the cap: 950 points at 300 would earn 3, which becomes 1.
    const int earned = std::min(per > 0 ? points / per : 0, 1);
    return Get_Distr_Program_Times(Distr_Id, From_Date(), To_Date()) == 0 ? earned : 0;
  }
  // With no other offer on the first day, only this offer's own grants are deducted: 1000 points
  // at 300 earn 3, and 1 already given leaves 2. Otherwise the points spent on other offers come
  // off first: 1000 less 500 used leaves 500, which is 1 grant.
  if (Other_Offer_Valid_On(session_id(), Code(), From_Date()) != kLogicTrue)
    return Dec_Times(Decimal::Of_Int(points), Offer_BP()) - Get_Distr_Program_Times(Distr_Id, From_Date(), To_Date());
  const int open = points - Distr_Used_Offer_BP(Distr_Id, From_Date(), To_Date());
  return open > 0 ? Dec_Times(Decimal::Of_Int(open), Offer_BP()) : 0;
}

// Example: 300 points from other invoices and 200 from this one make 500. One earlier grant at 200
// leaves 300, a maximum of 400 leaves room for 200, and at 200 per grant the result is 1.
int TC_DS_OFFER_BP::get_activation_offer_times(const std::string& loc_id, const std::string& distr_id,
                                               const std::string& /*flag_type*/, const std::string& inv_id,
                                               const std::string& inv_date, Decimal inv_bp) const {
  // The dates are compared as text, so they must be in a form whose text order is date order. Both
  // ends of the period are inclusive.
  if (inv_date < From_Date() || inv_date > To_Date()) return 0;
  Decimal points = inv_bp;
  Decimal used;
  // With FOR_ALL_INV set to "1" the invoice stands alone: no other invoices are added and used
  // stays 0, so the maximum below also applies to this invoice by itself.
  if (get_prop_astext("FOR_ALL_INV") != "1") {
    const bool all_locations = SA_Params().Param_Text("DS_ACTIVATION_FOR_COMP") == "1";
    points = dec_sum(Decimal::Of_Int(Distr_Other_Inv_BP(session_id(), Code(), loc_id, distr_id, inv_id, From_Date(),
                                                        To_Date(), all_locations)),
                     inv_bp);
    used = Distr_Program_Offer_prev_Times_bp(distr_id, kLogicTrue);
  }
  points = dec_diff(points, used);
  const Decimal max_bp = Max_BP();
  // A maximum of 0 or less means no limit. Otherwise only the part of it not yet used by earlier
  // grants is available.
  if (max_bp.Sign() > 0) {
    if (used >= max_bp) return 0;
    points = std::min(points, dec_diff(max_bp, used));
  }
  const int per = offer_bp_int(*this);
  return per > 0 && points >= Offer_BP() ? Dec_Times(points, Decimal::Of_Int(per)) : 0;
}

// What the period's points earn in total; earlier grants are not deducted, unlike in
// Distr_Remaining_Offer_Times.
int TC_DS_OFFER_BP::Distr_Month_Program_Offer_Times(const std::string& Distr_Id, int Add_BP) const {
  const int points = period_net_bp(Distr_Id) + Add_BP;
  return points > 0 ? Dec_Times(Decimal::Of_Int(points), Offer_BP()) : 0;
}

// Net quantity of one item over the period, counting grants of other offers with the same gift
// type as well. The sum has no grouping, so it gives a row even when nothing matches; its null
// then becomes 0 in column_dec.
Decimal TC_DS_OFFER_BP::Program_Offer_ST_Qty(const std::string& Distr_Id, const std::string& Item) const {
  if (Offer_BP().Sign() <= 0) return Decimal();
  History_Query parts;
  parts.select = {"Select Sum(B.QTY*A.VOU_SIGN) as SUM_QTY"};
  parts.after_kind = {"And B.ITEM_ID = :ITEM_ID"};
  parts.values = {{"ITEM_ID", Item}};
  O_Query query;
  if (open_history(*this, query, std::move(parts), Distr_Id, From_Date(), To_Date()) != 0 || query.Eof())
    return Decimal();
  return column_dec(query, "SUM_QTY");
}

}  // namespace vdo
