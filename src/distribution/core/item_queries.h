// What the invoice, sales-order, issue and receipt screens ask about items,
// offers and invoices, and the next free distributor id of a service
// centre.
//
// Every value is bound (ids holding quotes, "%", "_" or Arabic text match
// byte for byte); no routine shows a message. A reader answers 0 or an
// empty text when nothing matches; a routine that answers a status answers
// the query layer's status when the read fails. Amounts and quantities are
// decimals (core/decimal.h).
#pragma once

#include <memory>
#include <string>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/lines.h"

namespace vdo {

// An invoice's lines do not add up to its header.
inline constexpr int kDS_Incorrect_Inv_Total = 20032;

// COST of the item in ST_ITEM_TBL; 0 when there is none.
Decimal Get_Item_Cost(const std::string& session_id, const std::string& item_id);
// The first ITEM_ID (in ITEM_ID order) of the category; empty when none.
std::string Get_Category_Item(const std::string& session_id, const std::string& category);
// Every ITEM_ID of the category, ordered by ITEM_ID; the caller owns the
// list (empty when none or when the read fails, never null).
std::unique_ptr<TStringList> Get_Category_Items(const std::string& session_id, const std::string& category);

// The DS_ITEM_OFFER_TBL row of the item valid on the date (FROM_DATE <=
// date <= TO_DATE), the one that started last, added to the fields (a field
// already there keeps its value): 0; kErr_Code_Not_In_Master (-1106) when
// none; else the read's status.
int Get_Item_Offer(const std::string& session_id, const std::string& item_id, const std::string& date,
                   O_Flds& flds);

// The distributor's last package invoice (HAS_PACKAGE "1", by DOC_DATE
// then ADD_TIME) of the "SA" period of the date, added to the fields: 0;
// kErr_No_Data (-1225) when there is none; else the read's status.
int Get_Distr_Package_Invoice(const std::string& session_id, const std::string& distr_id, const std::string& date,
                              O_Flds& flds);

// The BP of the documents of the type made against the original invoice
// (void ones count too), read as a whole number; 0 when none.
int Get_Returned_BP(const std::string& session_id, const std::string& doc_type, const std::string& org_inv_id);

// 0 when the lines' NET_TOTAL of the invoice, its header's TOTAL_VAL and
// the expected total agree after rounding each to the local amount's
// decimals (exactly, when the dictionary "S_LOCAL_AMOUNT" is unknown);
// kDS_Incorrect_Inv_Total when they differ or the invoice has no line; the
// read's status when it fails.
int Check_Invoice_Total(const std::string& session_id, const std::string& doc_type, const std::string& doc_id,
                        Decimal expected_total);

// The signed quantity (QTY x VOU_SIGN) of the item on the distributor's
// live invoices (VOID below "1" or null) dated from..to, of the gift type
// (every line, gift or not, for -1); every item for an empty item.
Decimal Get_Distr_Item_Gift_Qty(const std::string& session_id, const std::string& distr_id,
                                const std::string& item_id, const std::string& from_date, const std::string& to_date,
                                int gift_type);

// The next free distributor id of the prefix (a service centre): the last
// DS_DISTR_TBL id beginning with the prefix (matched literally), else the
// FROM_DISTR_ID of the sales location of that id in the cache of the
// globals, else the prefix padded with "0" to the width, plus 1, padded on
// the left with "0" to the width (the code length of the dictionary
// "DS_DISTR"; the base's own length when the dictionary is unknown).
// Empty when the next id would no longer begin with the prefix, would be
// longer than the width, or when the base is not a number: the
// distributor screen refuses the registration then.
std::string Next_Distr_Id(const std::string& session_id, const std::string& prefix);

}  // namespace vdo
