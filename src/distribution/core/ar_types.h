// The receivables document types every invoice, return, note and payment row
// carries in its type column (FLAG_TYPE, DOC_TYPE and the like): the
// two-letter codes with their sign, the dictionary that numbers the
// documents of the type and their names in both languages.
//
//   code     dictionary              sign  names
//   CA       AR_CASH_INV              +1   cash sales invoice
//   RC       AR_RET_CASH              -1   cash sales return
//   CR       AR_CREDIT_INV            +1   credit sales invoice
//   RD       AR_RET_CREDIT            -1   credit sales return
//   DN       AR_DEBIT_NOTE            +1   debit note
//   CN       AR_CREDIT_NOTE           -1   credit note
//   PR       AR_PAYMENT_RECEIPT       -1   payment receipt
//   RP       AR_RET_PAYMENT_RECEIPT   +1   returned payment receipt
//   AR_INST  (none)                   +1   (none)
//
// Codes are compared exactly, letter case included; only the credit test
// trims and upper-cases first. An unknown code has sign 0 and empty texts.
// Names are cp1256; the first-language names of CR, RD, DN and CN begin
// with a blank, as the reports that print them expect.
#pragma once

#include <string>

#include "core/types.h"

namespace vdo {

// "1" when the code, trimmed and upper-cased, is CR or RD.
T_Logic Is_Credit_Doc(const std::string& code);
// +1, -1, or 0 for a code not in the table.
int AR_Doc_Sign(const std::string& code);
// The numbering dictionary of the code's documents; "" when it has none.
std::string AR_Doc_Type_Dict(const std::string& code);
// The code's first- / second-language name; "" when it has none.
std::string AR_Doc_Type_AName(const std::string& code);
std::string AR_Doc_Type_LName(const std::string& code);

}  // namespace vdo
