// How the distribution documents are numbered and browsed: each document
// dictionary takes the station's branch prefix (`Branch_Prefix`), and
// where the table below asks, the user's id as a second prefix, a fixed
// code length and a browsing filter on the user's own documents. The
// program's start runs `Setup_DS_Doc_Numbering`, and so do the invoice,
// shipment, cash-invoice and cash-shipment screens when they are made; a
// second run changes nothing.
//
// `Dict_Prefix_Filter` restricts a record list to the station's and the
// user's documents: the prefix is matched literally ("%", "_" and quotes
// in a prefix or user id neither widen nor break it).
#pragma once

#include <string>

#include "core/types.h"

namespace vdo {

class O_Dict;

// Sets the session's dictionary `dict_id` up (nothing when the session has
// none): Use_System_Prefix "1" with System_Prefix = Branch_Prefix when that
// is not blank, else "0"; a code length above 0 becomes the format's
// length and the width of its first level, and the code is not adjusted;
// user_prefix "1": the user id of width 4 leads the code; a prefix
// dictionary id is kept; user_filter "1": browsing shows the session
// user's documents only. A switch at "0" undoes nothing an earlier call set.
void Setup_Doc_Dict(const std::string& session_id, const std::string& dict_id, const std::string& prefix_dict_id,
                    T_Logic user_prefix, T_Logic user_filter, int code_length);

// Every document dictionary of the distribution as the table of
// doc_numbering.cpp gives it, with the user prefix of the cash invoices
// from DS_USER_IN_CASH_INV and of the stock receipts from
// DS_USER_IN_INVOICE_ID (the process-wide parameter object); the sales
// issue screen is added once to the sales voucher's screens and sales
// orders number without the prefix.
void Setup_DS_Doc_Numbering(const std::string& session_id);

// The condition that keeps the station's and the user's documents of the
// dictionary: table prefix + the code column + ' Like "' + Branch_Prefix +
// the dictionary's user prefix + '%"', matched literally.
std::string Dict_Prefix_Filter(const std::string& table_prefix, const O_Dict& dict);
// The same without a table prefix.
std::string Dict_Prefix_Filter_Plain(const O_Dict& dict);

}  // namespace vdo
