// The receivables document types: one table, read by code.
#include "distribution/core/ar_types.h"

#include <array>

#include "core/codec.h"
#include "core/text.h"

namespace vdo {
namespace {

// A row of the table. The texts point to literals, so a row owns nothing; an empty dictionary or
// name means the type has none.
struct Doc_Type {
  const char* code;
  const char* dict;
  int sign;
  const char* aname;  // UTF-8, converted to cp1256 when read
  const char* lname;
};

// The size must equal the number of rows: a larger one would leave rows with a null code, which
// the lookup would compare as text.
constexpr std::array<Doc_Type, 9> kDoc_Types = {{
    {"CA", "AR_CASH_INV", +1, "ف.مبيعات نقدية", "Cash AR Inv."},
    {"RC", "AR_RET_CASH", -1, "مرتجع مبيعات نقدية", "Ret.Cash AR Inv."},
    {"CR", "AR_CREDIT_INV", +1, " ف.مبيعات آجلة", "Credit AR Inv."},
    {"RD", "AR_RET_CREDIT", -1, " مرتجع مبيعات آجلة", "Ret. Credit AR Inv."},
    {"DN", "AR_DEBIT_NOTE", +1, " إشعار إضافة", "AR Debit Note"},
    {"CN", "AR_CREDIT_NOTE", -1, " إشعار خصـم", "AR Credit Note"},
    {"PR", "AR_PAYMENT_RECEIPT", -1, "سند قبض", "AR Payment Receipt"},
    {"RP", "AR_RET_PAYMENT_RECEIPT", +1, "سند دفع", "AR Ret. Payment Receipt"},
    {"AR_INST", "", +1, "", ""},
}};

// The entry of the code, compared exactly; null when none.
const Doc_Type* find(const std::string& code) {
  for (const Doc_Type& type : kDoc_Types)
    if (code == type.code) return &type;
  return nullptr;
}

}  // namespace

// " cr " counts as credit here, while the exact lookups below do not know it and give sign 0.
T_Logic Is_Credit_Doc(const std::string& code) {
  const std::string c = Trim_Upper_Text(code);
  return c == "CR" || c == "RD" ? kLogicTrue : kLogicFalse;
}

// No row has sign 0, so 0 tells an unknown code from a known one.
int AR_Doc_Sign(const std::string& code) {
  const Doc_Type* type = find(code);
  return type != nullptr ? type->sign : 0;
}

// AR_INST is in the table yet gives an empty text, as an unknown code does; only the sign tells
// the two apart.
std::string AR_Doc_Type_Dict(const std::string& code) {
  const Doc_Type* type = find(code);
  return type != nullptr ? type->dict : "";
}

// The conversion runs on each call, since the table keeps the name in UTF-8.
std::string AR_Doc_Type_AName(const std::string& code) {
  const Doc_Type* type = find(code);
  return type != nullptr ? Utf8_To_Cp1256(type->aname) : "";
}

std::string AR_Doc_Type_LName(const std::string& code) {
  const Doc_Type* type = find(code);
  return type != nullptr ? type->lname : "";
}

}  // namespace vdo
