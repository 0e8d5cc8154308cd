// The gifts the programs and the special offer kinds of the program list
// add to an invoice, without screen: each "collect" function reads the
// offers already loaded and the distributor's counts and appends one node
// per prize to a code-balance list (code the item, Balance the quantity,
// Extra_Data the offer's code); the invoice screen writes the nodes as
// lines. Also the points of the program choices, the selected items' BP,
// the bag count and the two reads of the inactive-distributor offers.
//
// Offer kinds (FOR_PROGRAMS) read here: 2 activation, 3 selected items,
// 4 new distributor, 5 inactive distributor. A brand distributor collects
// nothing. Every value reaches the database bound.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"
#include "core/types.h"
#include "distribution/invoices/inv_offers_run.h"

namespace vdo {

class C_DS_Offer_BP_List;
class O_Code_Balance_List;
class O_Data_Table;

inline constexpr int kOffer_Kind_Activation = 2;
inline constexpr int kOffer_Kind_Selected_Items = 3;
inline constexpr int kOffer_Kind_New_Distr = 4;
inline constexpr int kOffer_Kind_Inactive_Distr = 5;

// The invoice as the collect steps read it.
struct Program_Step_Invoice {
  std::string session_id;
  std::string loc_id;
  std::string distr_id;
  std::string doc_id;
  std::string join_date;
  std::string offer_date;
  Decimal invoice_bp;   // TOTAL_BP
  Decimal personal_bp;  // PERSONAL_BP: the distributor's own BP of the period
  Decimal loaded_bp;    // TOTAL_BP when the invoice was loaded; 0 for a new one
  bool brand = false;   // a brand distributor
};

// New-distributor offers (the offers of `kind`, 4): per offer in list
// order, the times still deserved with the invoice's added points (its
// TOTAL_BP less what it held when loaded, as integers); a distributor who
// joined within the offer's dates, with no personal BP and an invoice of
// 0 BP, deserves it once unless one was given already. A deserving offer
// gives each prize once.
void Collect_Program_Gifts(int kind, const C_DS_Offer_BP_List& offers, const Program_Step_Invoice& invoice,
                           O_Code_Balance_List& list);

// Activation offers (kind 2): the times each earns by this invoice, each
// prize quantity x times; the points they consume (times x OFFER_BP
// summed) come back.
Decimal Collect_Activation_Gifts(const C_DS_Offer_BP_List& offers, const Program_Step_Invoice& invoice,
                                 O_Code_Balance_List& list);

// Inactive-distributor offers (kind 5) for the inactive period from..to
// (the parameters; nothing unless both hold a digit other than 0): only a
// distributor who bought before `from` and not within from..to; per offer
// valid on the offer date, once per offer period (no live kind-14 line of
// the distributor dated in it) and when the invoice reaches OFFER_BP: each
// prize at its quantity.
void Collect_Reactivation_Gifts(const C_DS_Offer_BP_List& offers, const Program_Step_Invoice& invoice,
                                const std::string& inactive_from, const std::string& inactive_to,
                                O_Code_Balance_List& list);

// The sum, as integers, of TOTAL_ITEM_BP over the lines whose TOTAL_ITEM_BP
// is above 0 and whose item is contained (ignoring case) in a line of the
// list.
int Selected_Items_BP(const TStrings& items, const std::vector<Offer_Run_Line>& lines);

// Selected-items offers (kind 3) valid on the offer date: the selected
// items' BP over OFFER_BP, truncated, times each prize.
void Collect_Selected_Items_Gifts(const C_DS_Offer_BP_List& offers, const std::vector<Offer_Run_Line>& lines,
                                  const Program_Step_Invoice& invoice, O_Code_Balance_List& list);

// The lines of the program choice's gift table (program_gifts.h), in its
// order, rows without an item skipped: "TYPE_1" kind 8 tagged by program
// and item choice, "TYPE_2" kind 7 and "ACTIVATION" kind 11 tagged by the
// program, any other type kind 0; quantity QTY x TIMES. The points of the
// programs given come back: TIMES x BP once per "TYPE_1" program and item
// choice, "C2" programs not counted.
Decimal Program_Gift_Lines(const O_Data_Table& gift_items, std::vector<Offer_Gift_Line>& out);

// The bags for the issued points: points / per_bag (10 when per_bag is 0),
// raised to the next whole number when it has a fraction; 0 for no points.
Decimal Bag_Count(Decimal points, Decimal per_bag);

// "1" when the distributor's invoices with positive TOTAL_BP dated
// from..to (an empty or zero end is open), voided ones left out, sum above
// 0 points; else "0" (also when the read fails).
T_Logic Distr_Has_Purchases(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                            const std::string& to_date);

// Whether a live invoice of the distributor dated from..to has a line of
// kind 14; true also when the read fails, so no gift is given twice.
bool Distr_Has_Reactivation_Gift(const std::string& session_id, const std::string& distr_id,
                                 const std::string& from_date, const std::string& to_date);

}  // namespace vdo
