// A distributor's invoices as the offer engine and the invoice screen ask
// about them: whether he has BP in a period, his activation BP, whether his
// only paid invoices are membership-fee invoices, his latest fee invoice,
// and the rule that makes a new distributor's fee invoice free when his
// first purchase in the free window reaches the BP the parameters ask
// (DS_NEW_DISTR_FREE_USE, _BP, _FROM_DATE, _TO_DATE, DS_NEW_DISTR_FEES_ITEM
// of the process-wide parameter object).
//
// Every value is bound. Making an invoice free changes the invoice, its
// first line (which must hold the fee item) and the distributor's fees in
// the caller's transaction, and only when all three rows exist; otherwise
// nothing changes and the answer is 0 with `done` false.
#pragma once

#include <string>

#include "core/types.h"

namespace vdo {

class O_Flds;

// Declares the invoice and distributor columns read and written here.
// `Register_Distr_Schema` calls it.
void Register_Fee_Queries_Schema();

// "1" when the sum of the distributor's invoices' TOTAL_BP above 0 is above
// 0, counting invoices of every type, void ones included; a date bound
// applies only when it holds a digit 1 to 9. "0" otherwise or on failure.
T_Logic Distr_Has_BP(const std::string& session_id, const std::string& distr_id, const std::string& from_date,
                     const std::string& to_date);
// SUM(TOTAL_BP * VOU_SIGN) of the distributor's invoices of the types CA,
// CR, RC and RD, not void, dated within the bounds, other than the excluded
// document, at the sales location unless DS_ACTIVATION_FOR_COMP is "1"; as
// a whole number (0 on failure). The offer id is not used.
int Distr_Activation_BP(const std::string& session_id, const std::string& offer_id, const std::string& sl_loc_id,
                        const std::string& distr_id, const std::string& excluded_doc, const std::string& from_date,
                        const std::string& to_date);
// True when none of the distributor's invoices with NET_VAL above 0 has a
// line of another item than the fee item; false when one has or the read
// fails.
bool Distr_Has_Only_Fees_Invoices(const std::string& session_id, const std::string& distr_id);
// The latest (by DOC_DATE) of the distributor's invoices with NET_VAL above
// 0 and a line of the fee item: DOC_ID, FLAG_TYPE and DOC_DATE added to the
// fields; 0 when found, -1225 when none, else the read's status.
int Get_Distr_Fees_Invoice(const std::string& session_id, const std::string& distr_id, O_Flds& fields);
// Makes the distributor's fee invoice free: its totals 0 and its remarks
// "Distr. Fees Invoice -- Update to be free" in both languages, its line
// "0001" of the fee item 0 in price, quantities, discounts, values and BP,
// and the distributor's REG_FEES and PAID_FEES 0. `done` tells that all
// three were changed. 0 and nothing changed when an id is empty, there is
// no fee item, or the invoice, the line or the distributor does not exist;
// else the first failing statement's status.
int Make_Fees_Invoice_Free(const std::string& session_id, const std::string& distr_id, const std::string& doc_type,
                           const std::string& doc_id, bool& done);
// Run when a distributor's invoice is saved: when the free-fee switch is on,
// the date lies in the free window, the BP reaches its minimum, a fee item
// is set, the distributor bought nothing but fees and his latest fee
// invoice is found, that invoice is made free. The status and `done` of
// that, else 0 and false.
int Check_Free_Fees_Invoice(const std::string& session_id, const std::string& distr_id, const std::string& date,
                            long double bp, bool& done);

}  // namespace vdo
