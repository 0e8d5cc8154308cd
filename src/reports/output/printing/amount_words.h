// Amounts written out in words, in Arabic or in English, as invoices,
// receipts and vouchers print them: the words of the whole amount, then the
// fraction as a count of hundredths (or thousandths) with the currency
// name, then the closing text.
//
// The amount is read exactly, digit by digit, never as a binary fraction:
// it is rounded half away from zero to its decimals first (2.999 with two
// decimals is three, with no fraction), and only then split into the whole
// part and the fraction. The sign is dropped. Whole parts up to fifteen
// digits (below 10^15) are written; a larger one writes nothing.
//
// The words are those of the tables in amount_words.cpp, blanks included,
// so printed documents keep reading as they always have:
//   - Arabic groups of three digits join with " و"; teens are the ones word
//     (or "أحد ", "إثنا ") and "عشرة"; a thousands group of 1 or 2 is
//     replaced by " ألف " / " ألفان " (likewise millions ...), 3 to 10 take
//     the plural, 11 and more the singular;
//   - English groups are "Ones Hundred " + the rest ("and " before tens and
//     ones, not before a teens word) and the scale word without plural;
//     groups join with a blank after each but the last and one more before
//     the last; a blank ends the words when a fraction follows;
//   - a fraction above 0 adds " and " (English) or " و" (Arabic), the
//     fraction with at least `decimals` digits, " / ", the scale (10 to the
//     power of the decimals, 1 for none), a blank and the currency name;
//     without a fraction the currency name is not written;
//   - a blank and the closing text of the language end the result.
// An amount of 0 gives a blank and the closing text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/decimal.h"

namespace vdo {

// The digits of one group of three: ones, tens, hundreds.
using T_HUNDRED_Digits = std::array<std::int32_t, 3>;

// One group of three digits with its words.
struct T_Tafqeet_Num {
  T_HUNDRED_Digits Hundreds_Char{};
  std::int32_t Hundreds = 0;  // the group's value, 0 to 999
  std::string Hundreds_Arabic_Text;
  std::string Hundreds_Latin_Text;
};

// The five groups of a whole amount, units first.
struct T_Number_Hundreds {
  T_Tafqeet_Num Hundreds;
  T_Tafqeet_Num Thousands;
  T_Tafqeet_Num Millions;
  T_Tafqeet_Num Billions;
  T_Tafqeet_Num Trillions;
};

// The words of the amount (cp1256) into `words`. `Latin` 0 writes Arabic
// words and the Arabic closing text, any other value English words and
// the Latin closing text. `decimals` is the number of fraction digits (0
// or fewer: none; above 15 counts as 15). 0; kErr_Amount_Too_Large when the
// rounded whole part has more than fifteen digits, and kErr_Invalid_Data
// for a text that is no number, each with `words` emptied.
int Amount_To_Words(std::string& words, unsigned char Latin, Decimal amount, int decimals, const std::string& currency,
                    const std::string& arabic_closing, const std::string& latin_closing);
// The same for a stored number's text (Num2Text's shape, an exponent
// allowed: "1E15"), whose amount may lie beyond the money type's range.
int Amount_To_Words(std::string& words, unsigned char Latin, std::string_view amount, int decimals,
                    const std::string& currency, const std::string& arabic_closing, const std::string& latin_closing);

}  // namespace vdo
