// The collect steps of the programs and special offers, the program
// choice's lines and points, the selected items' BP and the bag count (see
// program_steps.h).
#include "distribution/invoices/program_steps.h"

#include <memory>

#include "core/code_list.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/choice_codes.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/program_gifts.h"

namespace vdo {
namespace {

// Works out the gifts an invoice earns from its offers and the points they use. Each Collect step
// walks the offers, keeps those of its kind, decides how many times the offer is earned and passes
// that to add_prizes, which adds the prizes to the caller's list; a brand invoice gets nothing
// from these steps. Program_Gift_Lines turns chosen gift rows into invoice lines and totals their
// points, and Bag_Count rounds points up to bags. The two Distr_Has functions ask the database
// about earlier purchases and gifts for the reactivation step. Nothing is kept between calls, so
// results live only in the return values and the caller's lists.
constexpr int kReactivation_Line_Kind = 14;

// A text needs at least one digit other than zero to count as a date, so an empty text or one made
// only of zeros and separators means no date.
bool has_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

bool date_within(const std::string& date, const std::string& from, const std::string& to) {
  // Both ends are inclusive and compared as text, so the three dates must share a sortable form.
  // An empty end date fails every date, while an empty start date leaves that side open.
  return has_date(date) && from <= date && date <= to;
}

// The whole part of a decimal (toward zero), within an int.
int whole(Decimal value) { return static_cast<int>(Dec_Trunc(value, 0).Millionths() / Decimal::kOne); }

Decimal cell_dec(const O_Data_Table& table, const char* column, int row) {
  Decimal out;
  // A number that does not convert to a decimal counts as 0.
  return Num2Dec(table.Get_Cell_AsNum(column, row), out) == 0 ? out : Decimal();
}

// Each prize of the offer as a node: its quantity x times, the offer's code.
void add_prizes(const TC_DS_OFFER_BP& offer, int times, O_Code_Balance_List& list) {
  // The prize list is owned here and freed on return, so nothing may keep a pointer to its items.
  const std::unique_ptr<C_DS_Items_Offer> prizes = offer.Get_Offer_Items();
  if (!prizes) return;
  for (int i = 0; i < prizes->Count(); ++i) {
    const C_DS_Item_Offer* prize = prizes->Get_Item(i);
    Decimal qty;
    // A prize whose quantity overflows is left out and the others are still added. A quantity of 2
    // given 3 times adds 6.
    if (prize == nullptr || Dec_Mul(prize->Qty, Decimal::Of_Int(times), Decimal::kScale, qty) != 0) continue;
    list.Add_Full_Node(prize->Item_Id, offer.Code(), Dec2Num(qty));
  }
}

}  // namespace

void Collect_Program_Gifts(int kind, const C_DS_Offer_BP_List& offers, const Program_Step_Invoice& invoice,
                           O_Code_Balance_List& list) {
  if (invoice.brand) return;
  // The whole parts are taken before subtracting, so only crossing a whole point counts: from
  // 100.6 to 101.2 adds 1, while from 100.1 to 100.9 adds 0.
  const int added = whole(invoice.invoice_bp) - whole(invoice.loaded_bp);
  const bool nothing_bought = invoice.personal_bp.Is_Zero() && invoice.invoice_bp.Is_Zero();
  for (int i = 0; i < offers.Count(); ++i) {
    const TC_DS_OFFER_BP& offer = *offers.Get_Item(i);
    if (offer.Kind() != kind) continue;
    int times = offer.Distr_Deserve_Program_Offer_Times(invoice.distr_id, added);
    // For a distributor with no BP at all who joined within the offer's dates, this replaces the
    // times found above: once if the offer counts no earlier times for them, otherwise not at all.
    if (nothing_bought && date_within(invoice.join_date, offer.From_Date(), offer.To_Date()))
      times = offer.Distr_Program_Offer_Times(invoice.distr_id, kLogicTrue) == 0 ? 1 : 0;
    // However many times the offer reports, one set of prizes is given.
    if (times > 0) add_prizes(offer, 1, list);
  }
}

Decimal Collect_Activation_Gifts(const C_DS_Offer_BP_List& offers, const Program_Step_Invoice& invoice,
                                 O_Code_Balance_List& list) {
  Dec_Sum points;
  if (invoice.brand) return Decimal();
  for (int i = 0; i < offers.Count(); ++i) {
    const TC_DS_OFFER_BP& offer = *offers.Get_Item(i);
    if (offer.Kind() != kOffer_Kind_Activation) continue;
    const int times = offer.get_activation_offer_times(invoice.loc_id, invoice.distr_id, "", invoice.doc_id,
                                                       invoice.offer_date, invoice.invoice_bp);
    if (times <= 0) continue;
    Decimal used;
    // The points used are the offer's BP for each time, so an offer of 50 BP earned twice uses
    // 100. If the product overflows, the points are skipped but the prizes are still added.
    if (Dec_Mul(offer.Offer_BP(), Decimal::Of_Int(times), Decimal::kScale, used) == 0) points.Add(used);
    add_prizes(offer, times, list);
  }
  return points.Total();
}

void Collect_Reactivation_Gifts(const C_DS_Offer_BP_List& offers, const Program_Step_Invoice& invoice,
                                const std::string& inactive_from, const std::string& inactive_to,
                                O_Code_Balance_List& list) {
  if (invoice.brand || !has_date(inactive_from) || !has_date(inactive_to)) return;
  const std::string& session = invoice.session_id;
  // The empty start leaves the search open at the beginning and the end is the day before the
  // inactive period, so a distributor who never bought before that period is not treated as
  // returning.
  if (Distr_Has_Purchases(session, invoice.distr_id, "", Date_Add_Days(inactive_from, -1)) == kLogicFalse) return;
  // A single purchase with BP inside the period means the distributor was not inactive.
  if (Distr_Has_Purchases(session, invoice.distr_id, inactive_from, inactive_to) == kLogicTrue) return;
  for (int i = 0; i < offers.Count(); ++i) {
    const TC_DS_OFFER_BP& offer = *offers.Get_Item(i);
    if (offer.Kind() != kOffer_Kind_Inactive_Distr) continue;
    if (!date_within(invoice.offer_date, offer.From_Date(), offer.To_Date())) continue;
    if (invoice.invoice_bp < offer.Offer_BP()) continue;
    // Looks for any reactivation gift line dated within this offer's period, not for this offer's
    // own prizes, so a gift from another such offer in those dates also blocks it. The tests above
    // need no read and come first, which saves a query for offers that cannot apply.
    if (Distr_Has_Reactivation_Gift(session, invoice.distr_id, offer.From_Date(), offer.To_Date())) continue;
    add_prizes(offer, 1, list);
  }
}

int Selected_Items_BP(const TStrings& items, const std::vector<Offer_Run_Line>& lines) {
  int sum = 0;
  for (const Offer_Run_Line& line : lines) {
    // Lines with zero or negative BP are passed over, so a returned item does not lower the sum.
    if (!(line.total_item_bp > Decimal())) continue;
    if (Find_Line_Containing(Trim_Text(line.item), items) < 0) continue;
    // Each line loses its fraction before it is added: 10.7 and 5.6 give 15, not 16.
    sum += whole(line.total_item_bp);
  }
  return sum;
}

void Collect_Selected_Items_Gifts(const C_DS_Offer_BP_List& offers, const std::vector<Offer_Run_Line>& lines,
                                  const Program_Step_Invoice& invoice, O_Code_Balance_List& list) {
  if (invoice.brand) return;
  for (int i = 0; i < offers.Count(); ++i) {
    const TC_DS_OFFER_BP& offer = *offers.Get_Item(i);
    if (offer.Kind() != kOffer_Kind_Selected_Items) continue;
    if (!date_within(invoice.offer_date, offer.From_Date(), offer.To_Date())) continue;
    const Decimal selected = Decimal::Of_Int(Selected_Items_BP(offer.f_selected_item_list, lines));
    if (selected < offer.Offer_BP()) continue;
    // Selected BP of 250 against an offer of 100 gives 2 times; the remaining 50 earns nothing.
    const int times = Div_Int(selected, offer.Offer_BP());
    if (times > 0) add_prizes(offer, times, list);
  }
}

Decimal Program_Gift_Lines(const O_Data_Table& gift_items, std::vector<Offer_Gift_Line>& out) {
  Dec_Sum points;
  TStringList counted;
  for (int row = 0; row < gift_items.Rows_Count(); ++row) {
    const std::string item = Trim_Text(gift_items.Get_Cell_AsText("ITEM_ID", row));
    // A row without an item yields no line and no points, and does not mark its choice as counted.
    if (Is_Null_Value(item)) continue;
    const std::string type = Trim_Text(gift_items.Get_Cell_AsText("OFFER_TYPE", row));
    const std::string prog = Trim_Text(gift_items.Get_Cell_AsText("PROG_ID", row));
    const std::string item_choice = Trim_Text(gift_items.Get_Cell_AsText("ITEM_CHOICE", row));
    const int times = gift_items.Get_Cell_AsInt("TIMES", row);
    Offer_Gift_Line line;
    line.item = item;
    // The type sets both the line kind and the tag. Program rows carry a tag built from program
    // and item choice, which lets later reads find the choice again; the two other known types
    // carry the bare code. An unknown type keeps the line's default kind and tag.
    if (type == kOffer_Type_Program) {
      line.kind = 8;
      line.tag = Prize_Row_Tag(prog, item_choice);
    } else if (type == kOffer_Type_BP) {
      line.kind = 7;
      line.tag = prog;
    } else if (type == kOffer_Type_Activation) {
      line.kind = 11;
      line.tag = prog;
    }
    // On overflow the line is still written, with quantity 0.
    if (Dec_Mul(cell_dec(gift_items, "QTY", row), Decimal::Of_Int(times), Decimal::kScale, line.qty) != 0)
      line.qty = Decimal();
    out.push_back(line);
    // A choice counts once however many gift items it has; the
    // new-distributor programs ("C2") count nothing.
    if (type != kOffer_Type_Program || !Add_Unique_Line(counted, prog + ";" + item_choice)) continue;
    if (Trim_Text(gift_items.Get_Cell_AsText("PROG_KIND", row)) == "C2") continue;
    Decimal bp;
    // Two items of one choice at 100 BP taken twice give two lines but only 200 points.
    if (Dec_Mul(cell_dec(gift_items, "BP", row), Decimal::Of_Int(times), Decimal::kScale, bp) == 0) points.Add(bp);
  }
  return points.Total();
}

Decimal Bag_Count(Decimal points, Decimal per_bag) {
  // A bag size of zero means 10 points per bag, whereas a negative one gives no bags below.
  const Decimal per = per_bag.Is_Zero() ? Decimal::Of_Int(10) : per_bag;
  if (!(points > Decimal()) || !(per > Decimal())) return Decimal();
  const int bags = Div_Int(points, per);
  Decimal covered;
  // If the covered points cannot be computed, the count of full bags is returned without rounding
  // up.
  if (Dec_Mul(Decimal::Of_Int(bags), per, Decimal::kScale, covered) != 0) return Decimal::Of_Int(bags);
  // A started bag counts as a whole one: 25 points at 10 per bag fill 2 bags covering 20, so the
  // result is 3, while 20 points give exactly 2.
  return Decimal::Of_Int(covered < points ? bags + 1 : bags);
}

T_Logic Distr_Has_Purchases(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                            const std::string& to_date) {
  TStringList sql = {"Select SUM(A.TOTAL_BP) as SUM_BP", "From &AR_INV_TBL A", "Where A.DISTR_ID = :DISTR_ID",
                     "And A.TOTAL_BP > :NO_BP", "And (A.VOID < :VOID or A.VOID is NULL)"};
  Bound_Values values = {{"DISTR_ID", distr_id}, {"NO_BP", "0"}, {"VOID", "1"}};
  // Each bound is added together with its value, so the statement and its parameters stay in step.
  // A missing date leaves that side of the range open, which the reactivation step uses for its
  // search before the inactive period.
  if (has_date(from_date)) {
    sql.push_back("And A.DOC_DATE >= :FROM_DATE");
    values.push_back({"FROM_DATE", from_date});
  }
  if (has_date(to_date)) {
    sql.push_back("And A.DOC_DATE <= :TO_DATE");
    values.push_back({"TO_DATE", to_date});
  }
  O_Query query;
  if (Open_Bound(query, session_id, std::move(sql), values) != 0 || query.Eof()) return kLogicFalse;
  Decimal sum;
  if (Num2Dec(query.AsNum("SUM_BP"), sum) != 0) return kLogicFalse;
  // A SUM without grouping returns one row even when no invoice matches, so reaching a row proves
  // nothing and the sum itself must be above 0.
  return sum > Decimal() ? kLogicTrue : kLogicFalse;
}

bool Distr_Has_Reactivation_Gift(const std::string& session_id, const std::string& distr_id,
                                 const std::string& from_date, const std::string& to_date) {
  O_Query query;
  if (Open_Bound(query, session_id,
                 {"select A.DOC_ID", "from &SA_INVOICES_ITEMS_TBL A", "  ,&AR_INV_TBL B",
                  "where A.DOC_TYPE=B.FLAG_TYPE", "and A.DOC_ID = B.DOC_ID", "AND (B.VOID < :VOID or B.VOID is NULL)",
                  "And B.DISTR_ID = :DISTR_ID", "And B.DOC_DATE >= :FROM_DATE", "And B.DOC_DATE <= :TO_DATE",
                  "And A.GIFT_TYPE = :GIFT_TYPE"},
                 {{"VOID", "1"},
                  {"DISTR_ID", distr_id},
                  {"FROM_DATE", from_date},
                  {"TO_DATE", to_date},
                  {"GIFT_TYPE", std::to_string(kReactivation_Line_Kind)}}) != 0)
    return true;  // unknown: the gift is not given twice on a failed read
  // One matching line is enough. Lines on voided invoices are filtered out, so voiding the invoice
  // that carried the gift makes it available again.
  return !query.Eof();
}

}  // namespace vdo
