// The barcode encoder: a text turned into the module string of one of 23
// linear symbologies, with their check characters. Plain C++; the drawing
// of a module string lives in barcode.h.
//
// The module string holds one character per bar or space:
//   "0" to "3"  a space of module width 0 to 3;
//   "5" to "8"  a full-height bar of module width 0 to 3;
//   "A" to "D"  a bar of two fifths of the height (PostNet's short bars).
// Module width 0 is the narrow module; the others follow from the ratio
// (`Barcode_Module_Widths`). Symbologies whose standard gives element widths
// 1 to 4 (Code 128, Code 93, EAN/UPC digits) map width n to module width
// n - 1, so with the default ratio 2 the four widths are 1, 2, 3 and 4
// narrow modules.
//
// Rules every encoder keeps:
//   - nothing is thrown; a text its symbology cannot encode (a character
//     outside the set, a numeric type with another character, a text too
//     long for its fixed length) gives kErr_Barcode_Not_Encodable with the
//     1-based position of the first offending character and no modules:
//     a scanner must read what is printed, so nothing is skipped or
//     replaced;
//   - numeric types work on the text trimmed of characters below 33;
//   - the returned text is the one the caller stores back: trimmed, padded
//     to the fixed length, with a check digit the option appends; the
//     readable text adds EAN's check digit, which is never stored back, so
//     encoding the same text again gives the same bars.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vdo {

enum TBarcodeType {
  bcCode_2_5_interleaved,
  bcCode_2_5_industrial,
  bcCode_2_5_matrix,
  bcCode39,
  bcCode39Extended,
  bcCode128A,
  bcCode128B,
  bcCode128C,
  bcCode93,
  bcCode93Extended,
  bcCodeMSI,
  bcCodePostNet,
  bcCodeCodabar,
  bcCodeEAN8,
  bcCodeEAN13,
  bcCodeUPC_A,
  bcCodeUPC_E0,
  bcCodeUPC_E1,
  bcCodeUPC_Supp2,
  bcCodeUPC_Supp5,
  bcCodeEAN128A,
  bcCodeEAN128B,
  bcCodeEAN128C,
};
inline constexpr int kBarcode_Type_Count = 23;

// Texts drawn with the bars: none, the code text, the type name, both.
enum TBarcodeOption { bcoNone, bcoCode, bcoTyp, bcoBoth };
// How the optional check digit of EAN, UPC-A and EAN-128 is computed.
enum TCheckSumMethod { csmNone, csmModulo10 };

// The display name of the type ("2_5_interleaved", "Code39", "Codebar"...);
// "" for a value outside the enumeration.
std::string Barcode_Type_Name(TBarcodeType typ);
// True for the types whose text must be all digits.
bool Barcode_Type_Is_Numeric(TBarcodeType typ);

// The 43 characters of Code 39 and Code 93 in the order of their values.
inline constexpr std::string_view kCode39_Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// ---------------------------------------------------------------------------
// Check characters. Digit texts hold "0" to "9" only.

// The EAN/UPC check digit: digits weighted 3 and 1 alternately from the
// rightmost (weight 3), (10 - sum mod 10) mod 10.
int Check_Modulo10(std::string_view digits);
// The optional check digit by method: the modulo-10 digit as a text, or ""
// for csmNone.
std::string Check_Digit_Text(std::string_view digits, TCheckSumMethod method);
// Code 39 modulo 43: the character whose value is the sum of the values of
// the text's characters mod 43; 0 when a character is outside the set.
char Code39_Check_Char(std::string_view text);
// Code 93's C and K check values over the data values (0 to 46): C weights
// 1 to 20 from the rightmost, K weights 1 to 15 with C at weight 1.
void Code93_Check_Values(const std::vector<int>& values, int& c, int& k);
// MSI modulo 10 (Luhn): from the rightmost digit every other digit, read as
// one number, is doubled and its digits summed, the other digits added;
// (10 - sum mod 10) mod 10.
int MSI_Check_Digit(std::string_view digits);
// The UPC-E check digit: the modulo-10 digit of the UPC-A number the six
// digits expand to under the number system (0 or 1).
int UPC_E_Check_Digit(std::string_view six_digits, int number_system);
// The UPC-A number (11 digits, no check) of six UPC-E digits.
std::string UPC_E_Expand(std::string_view six_digits, int number_system);
// The add-on check: the digits weighted 3 on the last and 9 and 3
// alternately going left, mod 10 (the 5-digit add-on's parity row).
int UPC_Supp_Check(std::string_view digits);
// Code 128's value of a character in the A column (codes 32 to 95) or the
// B column (codes 32 to 126); -1 when the column holds no such character.
int Code128_Value(char c, bool column_a);

// ---------------------------------------------------------------------------
// Module strings

struct Barcode_Code {
  int status = 0;        // 0 or kErr_Barcode_Not_Encodable
  int bad_position = 0;  // 1-based position in the text of the character refused, 0 when none
  std::string text;      // the text to store back
  std::string shown;     // the readable text: the text, or for EAN-8 and EAN-13 the digits the bars carry
  std::string modules;   // the module string; empty when refused
};

// Encodes the text in the type. `checksum` adds or recomputes the optional
// check digit of the types that have one (EAN-8, EAN-13, UPC, add-ons,
// EAN-128, Code 39); the types whose check is part of the symbology (Code
// 128, Code 93, MSI) always carry it.
Barcode_Code Encode_Barcode(TBarcodeType typ, const std::string& text, bool checksum, TCheckSumMethod method);

// The ratio as the type takes it: 2.25 to 3.0 for 2 of 5 matrix; 2.0 to 3.0
// for the other 2 of 5 types, Code 39, Codabar and EAN/UPC; unchanged for
// Code 128, Code 93, MSI, PostNet and EAN-128.
double Barcode_Clamped_Ratio(TBarcodeType typ, double ratio);

struct Barcode_Module_Widths {
  int width[4] = {1, 2, 3, 4};  // pixels of module widths 0 to 3
  bool clamped = false;         // a width above kBarcode_Max_Module_Width was cut to it
};
inline constexpr int kBarcode_Max_Module_Width = 127;
// Width 0 = modul; width 1 = modul x clamped ratio, rounded; width 2 =
// width 1 x 3 div 2; width 3 = width 1 x 2; each at most 127 pixels.
Barcode_Module_Widths Barcode_Module_Widths_Of(TBarcodeType typ, int modul, double ratio);

// Module codes: a bar (full or half), a half bar, the module width 0 to 3
// (-1 for a character that is no module code).
bool Module_Is_Bar(char code);
bool Module_Is_Half_Bar(char code);
int Module_Width_Index(char code);
// The sum of the module widths of the string.
int Module_String_Width(const std::string& modules, const Barcode_Module_Widths& widths);

}  // namespace vdo
