// What the invoice offers the distributor on top of an invoice, before and
// after the user chooses: the candidate table (the program choices of the
// programs valid on the offer date, the whole-invoice BP offers and the
// activation offers), the tables the choice dialog hands back, the gift
// item rows a choice turns into, and the reads the program-items dialog
// makes (the period the programs of a date span and a distributor's
// program gift lines in it).
//
// Candidate table: the choice table of program_offer_list.h (PROG_ID,
// ANAME, LNAME, CHOICE, BP, PROG_PREV_BP, TOTAL_DISTR_BP, REST_DISTR_BP,
// TIMES, AVAILABLE_DISTR_BP, MAX_TIMES, OFFER_TYPE); OFFER_TYPE "TYPE_1" a
// program choice, "TYPE_2" a BP offer (PROG_ID its code), "ACTIVATION" an
// activation offer.
//
// Chosen table (columns in order; T text, N number): PROG_ID T, ANAME T,
// LNAME T, CHOICE T, TIMES N, BP N, PROG_PREV_BP N, OFFER_TYPE T, ITEM_ID T.
//
// Gift item table: PROG_ID T, PROG_KIND T, CHOICE T, ITEM_CHOICE T,
// TIMES N, ITEM_ID T, QTY N, BP N, OFFER_TYPE T; one row per gift item, the
// line's quantity QTY x TIMES.
//
// Every value reaches the database bound.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/decimal.h"

namespace vdo {

class C_DS_Offer_BP_List;
class C_DS_Program_Offer_List;
class O_Query;

// The choice dialog's refusals: the chosen BP passes the BP allowed (or
// the invoice's), the times pass those available (or the program's cap).
inline constexpr int kDS_Chosen_BP_Exceeded = 20069;
inline constexpr int kDS_Times_Exceeded = 20073;

inline constexpr const char* kOffer_Type_Program = "TYPE_1";
inline constexpr const char* kOffer_Type_BP = "TYPE_2";
inline constexpr const char* kOffer_Type_Activation = "ACTIVATION";

// The invoice the candidates are built for.
struct Program_Gift_Request {
  std::string session_id;
  std::string loc_id;
  std::string distr_id;
  std::string join_date;
  std::string offer_date;
  Decimal invoice_bp;
  // DS_ACTIVATION_PROG_CHOOSE_ITEM is "1": activation offers are chosen here.
  bool activation_choose_item = false;
};

// The columns of each table (the table emptied first).
void Init_Candidate_Table(O_Data_Table& table);
void Init_Chosen_Table(O_Data_Table& table);
void Init_Gift_Item_Table(O_Data_Table& table);

// The candidate table (emptied first): the program choices of the programs
// of the offer date (`get_distr_all_programs`), then, when an offer list
// is given, for each offer in order: a kind-2 offer, when activation
// offers are chosen here, as an "ACTIVATION" row of its activation times
// (when above 0); a kind-0 whole-invoice offer (FOR_ALL_INV "1") whose
// OFFER_BP the invoice reaches as a "TYPE_2" row of invoice BP / OFFER_BP
// times. Other offers are skipped.
void Program_Candidates(C_DS_Program_Offer_List& programs, const C_DS_Offer_BP_List* offers,
                        const Program_Gift_Request& request, O_Data_Table& candidates);

// The chosen rows in order into gift item rows (the table gets its columns
// first): a "TYPE_1" row gives its program's gift rows for the code
// (`add_items2table` with the code as choice and item choice), a "TYPE_2"
// row one row per prize row of its offer (none when the offer is not in
// the list), an "ACTIVATION" row one row of the picked item, quantity 1.
void Chosen_To_Gift_Items(const C_DS_Program_Offer_List& programs, const C_DS_Offer_BP_List* offers,
                          const O_Data_Table& chosen, O_Data_Table& gift_items);

// The earliest PROGRAM_FROM_DATE of the programs not held (HELD below "1")
// that start on or before the date, and the latest PROGRAM_TO_DATE of
// those that end on or after it; empty when none or the read fails.
std::string Get_Programs_Min_From_Date(const std::string& session_id, const std::string& date);
std::string Get_Programs_Max_To_Date(const std::string& session_id, const std::string& date);

// Opens, in the session, the distributor's program gift lines (GIFT_TYPE
// 8) of invoices not voided dated from .. to, newest first (DOC_DATE, then
// ADD_DATE, descending): FLAG_TYPE, DOC_ID, DOC_DATE, QTY and ST_QTY signed
// by the invoice (returns negative), S_SERIAL, DS_PRIZE_ROW_ID, ITEM_ID,
// ITEM_ANAME, ITEM_LNAME. The open's status.
int Open_Distr_Program_Gift_Lines(O_Query& query, const std::string& session_id, const std::string& distr_id,
                                  const std::string& from_date, const std::string& to_date);

}  // namespace vdo
