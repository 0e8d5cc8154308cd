// The candidates of the choose-program dialog and the gift rows of a
// choice (see program_gifts.h).
#include "distribution/invoices/program_gifts.h"

#include "core/text.h"
#include "data/query.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/program_offer_list.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// Builds the tables around the choose-program dialog: the candidates a distributor may pick for an
// invoice, and the gift rows that follow from the picks. Program_Candidates collects programs
// first, then BP and activation offers, and sees that each row has an OFFER_TYPE.
// Chosen_To_Gift_Items reads that type to decide where a picked row's items come from, so both
// must use the same type codes. The Init functions set up the columns before a table is filled.
// Separate queries give the outer dates of the programs and a distributor's past gift lines.
void add_candidate(O_Data_Table& table, const char* type, const TC_DS_OFFER_BP& offer, int times) {
  const int row = table.Add_Empty_Row() - 1;
  table.Set_Cell_AsText("OFFER_TYPE", row, type);
  table.Set_Cell_AsText("PROG_ID", row, offer.Code());
  table.Set_Cell_AsText("ANAME", row, offer.get_prop_astext("ANAME"));
  table.Set_Cell_AsText("LNAME", row, offer.get_prop_astext("LNAME"));
  table.Set_Cell_AsInt("TIMES", row, times);
  table.Set_Cell_AsNum("BP", row, Dec2Num(offer.Offer_BP()));
}

// QTY is stored as passed and is not multiplied by TIMES here; PROG_KIND, CHOICE and ITEM_CHOICE
// are left unset on these rows.
void add_gift_row(O_Data_Table& table, const std::string& prog_id, const std::string& item, long double qty,
                  int times, long double bp, const char* type) {
  const int row = table.Add_Empty_Row() - 1;
  table.Set_Cell_AsText("PROG_ID", row, prog_id);
  table.Set_Cell_AsText("ITEM_ID", row, item);
  table.Set_Cell_AsNum("QTY", row, qty);
  table.Set_Cell_AsInt("TIMES", row, times);
  table.Set_Cell_AsNum("BP", row, bp);
  table.Set_Cell_AsText("OFFER_TYPE", row, type);
}

// aggregate and compare go into the SQL text itself, so they must stay the fixed words the two
// callers pass; the date is bound as a parameter. aggregate also picks the column: MIN reads the
// start date, anything else the end date. A failed read and no match both give an empty string.
std::string one_date(const std::string& session_id, const char* aggregate, const char* compare,
                     const std::string& date) {
  O_Query query;
  const std::string column = std::string(aggregate) == "MIN" ? "PROGRAM_FROM_DATE" : "PROGRAM_TO_DATE";
  if (Open_Bound(query, session_id,
                 {"Select " + std::string(aggregate) + "(A." + column + ") as PROG_DATE",
                  "From &DS_PROGRAM_Offer_TBL A", "Where A.HELD < :HELD",
                  "And A." + column + " " + compare + " :PROG_DATE"},
                 {{"HELD", "1"}, {"PROG_DATE", date}}) != 0)
    return "";
  if (query.Eof()) return "";
  const std::string found = query.AsDate("PROG_DATE");
  // MIN or MAX over no matching programs still returns one row, holding null, so Eof alone does
  // not tell; a date text without a digit from 1 to 9 counts as none.
  return found.find_first_of("123456789") == std::string::npos ? "" : found;
}

}  // namespace

void Init_Candidate_Table(O_Data_Table& table) {
  table.Clear();
  for (const char* column : {"PROG_ID", "ANAME", "LNAME", "CHOICE"}) table.Add_text_Column(column);
  for (const char* column :
       {"BP", "PROG_PREV_BP", "TOTAL_DISTR_BP", "REST_DISTR_BP", "TIMES", "AVAILABLE_DISTR_BP", "MAX_TIMES"})
    table.Add_num_Column(column);
  table.Add_text_Column("OFFER_TYPE");
}

void Init_Chosen_Table(O_Data_Table& table) {
  table.Clear();
  for (const char* column : {"PROG_ID", "ANAME", "LNAME", "CHOICE"}) table.Add_text_Column(column);
  for (const char* column : {"TIMES", "BP", "PROG_PREV_BP"}) table.Add_num_Column(column);
  table.Add_text_Column("OFFER_TYPE");
  table.Add_text_Column("ITEM_ID");
}

void Init_Gift_Item_Table(O_Data_Table& table) {
  table.Clear();
  for (const char* column : {"PROG_ID", "PROG_KIND", "CHOICE", "ITEM_CHOICE"}) table.Add_text_Column(column);
  table.Add_num_Column("TIMES");
  table.Add_text_Column("ITEM_ID");
  table.Add_num_Column("QTY");
  table.Add_num_Column("BP");
  table.Add_text_Column("OFFER_TYPE");
}

void Program_Candidates(C_DS_Program_Offer_List& programs, const C_DS_Offer_BP_List* offers,
                        const Program_Gift_Request& request, O_Data_Table& candidates) {
  Init_Candidate_Table(candidates);
  programs.get_distr_all_programs(request.session_id, request.distr_id, request.join_date, request.offer_date,
                                  request.invoice_bp, candidates);
  // Runs before the offers are added, so it touches program rows only; a row left without a type
  // would give no gift rows later.
  for (int at = 0; at < candidates.Rows_Count(); ++at)
    if (Trim_Text(candidates.Get_Cell_AsText("OFFER_TYPE", at)).empty())
      candidates.Set_Cell_AsText("OFFER_TYPE", at, kOffer_Type_Program);
  if (offers == nullptr) return;
  for (int i = 0; i < offers->Count(); ++i) {
    const TC_DS_OFFER_BP* offer = offers->Get_Item(i);
    if (offer == nullptr) continue;
    if (offer->Kind() != 0) {
      // Of the offers whose Kind is not 0, only Kind 2 can become a candidate, and only when the
      // request sets activation_choose_item.
      if (!request.activation_choose_item || offer->Kind() != 2) continue;
      const int times = offer->get_activation_offer_times(request.loc_id, request.distr_id, "", "",
                                                          request.offer_date, request.invoice_bp);
      if (times > 0) add_candidate(candidates, kOffer_Type_Activation, *offer, times);
      continue;
    }
    // An invoice of 250 points against an offer of 100 gives TIMES 2; one of 90 points is left
    // out.
    if (Trim_Text(offer->get_prop_astext("FOR_ALL_INV")) != "1" || request.invoice_bp < offer->Offer_BP()) continue;
    add_candidate(candidates, kOffer_Type_BP, *offer, Div_Int(request.invoice_bp, offer->Offer_BP()));
  }
}

void Chosen_To_Gift_Items(const C_DS_Program_Offer_List& programs, const C_DS_Offer_BP_List* offers,
                          const O_Data_Table& chosen, O_Data_Table& gift_items) {
  Init_Gift_Item_Table(gift_items);
  for (int at = 0; at < chosen.Rows_Count(); ++at) {
    const std::string type = Trim_Text(chosen.Get_Cell_AsText("OFFER_TYPE", at));
    const std::string prog_id = chosen.Get_Cell_AsText("PROG_ID", at);
    const int times = chosen.Get_Cell_AsInt("TIMES", at);
    if (type == kOffer_Type_Program) {
      const std::string choice = chosen.Get_Cell_AsText("CHOICE", at);
      programs.add_items2table(prog_id, choice, choice, times, gift_items);
    } else if (type == kOffer_Type_BP) {
      const TC_DS_OFFER_BP* offer = offers != nullptr ? offers->Get_Offer_Bp_id(prog_id) : nullptr;
      // Without a list, or with a code it does not hold, the picked row yields no gifts and no
      // error.
      if (offer == nullptr) continue;
      const O_Abs_Detail_Class& prizes = offer->items_Detailed();
      // Each prize row repeats the offer's TIMES and BP: 3 prizes of a 100-point offer chosen 2
      // times give 3 rows, each with TIMES 2 and BP 100, so summing BP over the rows would count
      // the offer 3 times.
      for (int row = 0; row < prizes.Rows_Count(); ++row)
        add_gift_row(gift_items, prog_id, prizes.Get_Col("ITEM_ID")->Get_AsText(row),
                     prizes.Get_Col("QTY")->Get_AsNum(row), times, Dec2Num(offer->Offer_BP()), kOffer_Type_BP);
    } else if (type == kOffer_Type_Activation) {
      // The picked item comes from the chosen row itself, with quantity 1; the offers list is not
      // consulted.
      add_gift_row(gift_items, prog_id, chosen.Get_Cell_AsText("ITEM_ID", at), 1, times,
                   chosen.Get_Cell_AsNum("BP", at), kOffer_Type_Activation);
    }
  }
}

// Compares start dates alone, so a program that ended before the date still counts; likewise
// Get_Programs_Max_To_Date counts programs that have not started yet.
std::string Get_Programs_Min_From_Date(const std::string& session_id, const std::string& date) {
  return one_date(session_id, "MIN", "<=", date);
}

std::string Get_Programs_Max_To_Date(const std::string& session_id, const std::string& date) {
  return one_date(session_id, "MAX", ">=", date);
}

// Quantities are multiplied by VOU_SIGN, so a document of sign -1 with 2 pieces reads as -2. The
// inner join drops lines whose item is not in ST_ITEM_TBL. On success the caller steps through the
// query, latest invoice date first.
int Open_Distr_Program_Gift_Lines(O_Query& query, const std::string& session_id, const std::string& distr_id,
                                  const std::string& from_date, const std::string& to_date) {
  return Open_Bound(query, session_id,
                    {"SELECT HEAD.FLAG_TYPE,HEAD.DOC_ID,HEAD.DOC_DATE",
                     ",TRANS.QTY*HEAD.VOU_SIGN as QTY,TRANS.ST_QTY*HEAD.VOU_SIGN As ST_QTY,TRANS.S_SERIAL",
                     ",TRANS.DS_PRIZE_ROW_ID", ",TRANS.ITEM_ID,ITEM.ANAME As ITEM_ANAME", ",ITEM.LNAME As ITEM_LNAME",
                     "FROM &AR_INV_Tbl HEAD", ",&SA_Invoices_Items_Tbl TRANS", ",&ST_ITEM_TBL ITEM",
                     "WHERE ( HEAD.DISTR_ID = :DISTR_ID)", "AND ( TRANS.DOC_ID = HEAD.DOC_ID )",
                     "AND ( TRANS.DOC_TYPE = HEAD.FLAG_TYPE)", "AND ( TRANS.ITEM_ID= ITEM.ITEM_ID)",
                     "AND (HEAD.VOID < :VOID or HEAD.VOID is NULL)", "And HEAD.DOC_DATE >= :FROM_DATE",
                     "And HEAD.DOC_DATE <= :TO_DATE", "And TRANS.GIFT_TYPE= :GIFT_TYPE",
                     "ORDER BY HEAD.DOC_DATE Desc,HEAD.ADD_DATE Desc"},
                    {{"DISTR_ID", distr_id},
                     {"VOID", "1"},
                     {"FROM_DATE", from_date},
                     {"TO_DATE", to_date},
                     {"GIFT_TYPE", "8"}});
}

}  // namespace vdo
