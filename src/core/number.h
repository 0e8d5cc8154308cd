// Numbers and truth values: the one text form of numbers, rounding and
// fixed-decimal formatting of amounts, zero-padded serials, base-36 and
// base-140 codes, and the one-character truth value T_Logic.
//
// Every stored number text has the shape Num2Text writes and Text2Num reads:
// "." as decimal point, no digit grouping, 15 significant digits. Neither
// routine depends on the process locale. Numbers are long double; rounding
// and the 15-digit text work on the value as a double (its 18-significant-
// digit decimal expansion), so 0.1 + 0.2 writes "0.3" and 2.675, whose
// stored double lies just below the half, rounds to 2.67.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/types.h"

namespace vdo {

// ---- Truth values ---------------------------------------------------------

// '1' for true, '0' for false.
T_Logic Bool2Logic(bool value);
T_Logic Boolean2Logic(bool value);
// The text "1" or "0".
std::string Bool2Text(bool value);
// True only for '1'.
bool Logic2Bool(T_Logic value);
bool Logic2Boolean(T_Logic value);
// The one-character text of the character.
std::string Logic2Text(char value);
// '0' for 0, '1' for any other value.
T_Logic Num2Logic(long double value);
T_Logic Number2Logic(long double value);
// 0 for '0', 1 for any other character.
long double Logic2Num(T_Logic value);
long double Logic2Number(T_Logic value);
// True when not 0.
bool Int2Bool(int value);
// True when the trimmed text is not empty and the untrimmed text is byte-wise
// greater than "0": "1", "Y" and "00" are true; "0", "-1", "" and a text with
// a leading blank are false.
bool Text2Bool(std::string_view text);
// Text2Bool as T_Logic.
T_Logic Text2Logic(std::string_view text);
// '0' for '1', '1' for any other character.
T_Logic Not_Logic(T_Logic value);
// '1' only when both are '1'.
T_Logic And_Logic(T_Logic a, T_Logic b);
// '0' only when both are '0'; any other character counts as true.
T_Logic Or_Logic(T_Logic a, T_Logic b);

// ---- Number and text ------------------------------------------------------

// Reads a number text: blanks anywhere are ignored, leading zeros dropped,
// then an optional sign, digits with at most one ".", and an optional
// exponent ("E"/"e", optional sign, digits) must make up the whole text.
// Anything else (grouping commas, letters, two points, a lone sign) reads
// as 0, and so does a value outside the range of a double: a magnitude
// above its largest value, or nonzero below its smallest normal value
// ("1e400" and "1e-400" both read as 0). Never fails.
long double Text2Num(std::string_view text);
long double Text2Float(std::string_view text);
// The whole part of Text2Num, truncated toward zero and held to the 32-bit
// range (a value beyond it gives the nearest bound).
int Text2Int(std::string_view text);
int Text2Integer(std::string_view text);
// Writes a number with 15 significant digits, "." as decimal point, no
// grouping, no trailing zeros ("12.5", "100", "-0.5", "0" for 0). Magnitudes
// below 0.0001 are written in fixed notation with 15 decimals
// ("0.000010000000000"); more than 15 integer digits give an exponent form
// ("1E20", never with "+"). Infinity and NaN give "0".
std::string Num2Text(long double value);
std::string Float2Text(long double value);
// Num2Text(Text2Num(text)); a text Num2Text wrote in fixed notation comes
// back as it is, without being read and written again.
std::string Num2Text_Of_Text(std::string_view text);
// Num2Text of a signed 8-bit integer.
std::string Small_Int2Text(std::int8_t value);
// The whole part of Text2Num(Num2Text(value)): the 15-digit rounding first,
// then truncation toward zero, held to the 32-bit range.
int Num2Int(long double value);
// Rounds half up in magnitude at the given decimal, working on the value's
// 18-significant-digit decimal expansion as a double (1.005 and 2.675 round
// down, 0.125 rounds to 0.13). Decimals below 0 return the value unchanged;
// infinity and NaN give 0.
long double Round_Num(long double value, int decimals);
// 0 stays 0, other values Round_Num.
long double Round_Nonzero_Num(long double value, int decimals);
// a and b are equal after Round_Num of each to the decimals.
bool Is_Equal_Rounded(long double a, long double b, int decimals);
// Is_Equal_Rounded with 3 decimals / its negation.
bool Equal_Num3(long double a, long double b);
bool Not_Equal_Num3(long double a, long double b);
// The rounded number with exactly the given decimals ("5.00"); 0 or fewer
// decimals give the whole part of the rounded number without a point.
std::string Num2Text_Decimals(long double value, int decimals);
// Text2Num of Num2Text_Decimals.
long double Round_Num_By_Text(long double value, int decimals);
// The trimmed, upper-cased number text cut or padded with "0" to the given
// decimals without rounding ("1.239" with 2 gives "1.23"); with 0 or fewer
// decimals the integer part alone. An empty text with decimals above 0 counts
// as "0"; with 0 or fewer it stays empty.
std::string Set_Text_Decimals(std::string_view text, int decimals);
// Set_Text_Decimals of Num2Text; a negative number written "(...)" without
// its sign when parentheses are asked for.
std::string Format_Num_Decimals(long double value, int decimals, bool parentheses);
// As Format_Num_Decimals with "," between groups of three integer digits
// ("-1,234,567.89" or "(1,234,567.89)").
std::string Format_Num_Thousands(long double value, int decimals, bool parentheses);
// Num2Text padded on the left with "0" to the width (never cut).
std::string Num2Text_Zero_Pad(long double value, int width);
// The same for an integer.
std::string Int2Text_Zero_Pad(int value, int width);
// Zero-padded to 4 / 3 / 3 characters.
std::string Int2Text4(int value);
std::string Num2Text3(long double value);
std::string Pad3_Text(std::string_view text);
// Num2Text(Text2Num(text)), padded with "0" to the width when pad is '1'.
std::string Num_Text_Pad(std::string_view text, T_Logic pad, int width);
// Num2Text(Text2Num(text) + 1), padded with "0" to the width when pad is
// '1'; a width of 0 or less means the length of the given text. A text of
// digits (blanks aside) is counted on as a digit string, so a serial of any
// length keeps all its digits ("2024000000000001" gives "2024000000000002",
// never an exponent form).
std::string Next_Num_Text(std::string_view text, T_Logic pad, int width);
// Adds increment to the trailing digits of the code, keeping their width
// (a sum needing more digits widens it): "A009" + 1 = "A010",
// "A99" + 1 = "A100". The digits are added as a digit string, exact at any
// length. A code without trailing digits gets Num2Text of the increment
// appended: "ABC" + 1 = "ABC1".
std::string Inc_Code_Serial(std::string_view code, int increment);
// Characters after "." in Num2Text of the fractional part; 0 without ".".
int Decimal_Count(long double value);
// '1' when the trimmed text is a sign alone, or an optional sign followed by
// digits, at most one ".", at most one "E"/"e", and "-" only after the
// exponent mark ("12.5E-3"); '0' otherwise ("1.2.3", "1E+5", "12a", "").
T_Logic Is_Num_Text(std::string_view text);
// '1' when the text is not empty after removing trailing blanks and every
// byte of the untrimmed text is "0" to "9" (a trailing blank gives '0').
T_Logic Is_All_Digits(std::string_view text);

// ---- Comparison and arithmetic -------------------------------------------

// '1' when low <= high and low <= x <= high; a reversed range gives '0'.
T_Logic Is_Num_Between(long double x, long double low, long double high);
T_Logic Num_In_Range(long double x, long double low, long double high);
// The larger / smaller.
long double Max_Num(long double a, long double b);
long double Min_Num(long double a, long double b);
// Num2Int of the larger / smaller.
int Max_Int(long double a, long double b);
int Min_Int(long double a, long double b);
// x multiplied by itself n times; 1 for n of 0 or less.
long double Num_Power(long double x, int n);
long double Power_Num(long double x, int n);
// a + b, a - b, a * b, a / b for "+", "-", "*", "/"; 0 for "/" with b = 0
// and for any other operator.
long double Calc_Op(std::string_view op, long double a, long double b);

// ---- Codes in other bases -------------------------------------------------

// The whole part of the absolute value in base 36 ("0"-"9", "A"-"Z"), most
// significant first; "0" for values below 1.
std::string Num2Base36(long double value);
// The trimmed, upper-cased text read as base 36; bytes are not checked
// (each is worth c - 48 below 58, else c - 55). The sum wraps as a 32-bit
// integer.
int Base36_2Int(std::string_view text);
// Num2Base36 of Text2Int of the text, padded with "0" to 2 characters.
std::string Base36_Code2(std::string_view text);
// n in the given base, most significant first: digit d is the character of
// code d + 40 for d up to 50 and d + 72 above; "(" for 0. Meant for base 140
// and n >= 0; a negative n is written as its magnitude, a base below 2
// gives "".
std::string Int2Base_Text(int value, int base);
// Int2Base_Text with base 140.
std::string Int2Base140_Text(int value);

}  // namespace vdo
