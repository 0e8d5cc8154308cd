// Module strings of the barcode symbologies, from the standards' tables
// (see barcode_encoder.h).
#include "reports/output/printing/barcode_encoder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"

namespace vdo {

namespace {

// 2 of 5: the five elements of each digit, "1" wide.
const char* const k2of5[10] = {"00110", "10001", "01001", "11000", "00101",
                               "10100", "01100", "00011", "10010", "01010"};

// Code 39: the nine elements (bar, space, ... bar) of each character, "1"
// wide; the last row is the start and stop character "*".
const char* const kCode39[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010", "010010100"};

// Code 93: element widths of the values 0 to 46 (the 43 characters, then
// the shifts ($), (%), (/), (+)).
const char* const kCode93[47] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211"};
constexpr int kShift_Dollar = 43, kShift_Percent = 44, kShift_Slash = 45, kShift_Plus = 46;

// Full ASCII: each code 0 to 127 as a shift and a character, or the
// character alone (shift 0). Shifts are written "$", "%", "/", "+".
struct Ascii_Pair {
  // 0 means that `c` stands alone and no shift symbol is written.
  char shift;
  char c;
};
// The tests must stay in ascending order, because each upper bound relies on the earlier lines
// having taken the lower codes. `code` must lie in 0 to 127.
Ascii_Pair Full_Ascii(int code) {
  if (code == 0) return {'%', 'U'};
  if (code <= 26) return {'$', static_cast<char>('A' + code - 1)};
  if (code <= 31) return {'%', static_cast<char>('A' + code - 27)};
  if (code == 32) return {0, ' '};
  if (code <= 44) return {'/', static_cast<char>('A' + code - 33)};
  if (code == 45) return {'/', 'M'};
  if (code == 46) return {'/', 'N'};
  if (code == 47) return {'/', 'O'};
  if (code <= 57) return {0, static_cast<char>(code)};
  if (code == 58) return {'/', 'Z'};
  // Codes 59 to 63 become %F to %J; the two later ranges continue the letters, 91 to 95 as %K to
  // %O and 123 to 127 as %P to %T.
  if (code <= 63) return {'%', static_cast<char>('F' + code - 59)};
  if (code == 64) return {'%', 'V'};
  if (code <= 90) return {0, static_cast<char>(code)};
  if (code <= 95) return {'%', static_cast<char>('K' + code - 91)};
  if (code == 96) return {'%', 'W'};
  // Lower case is "+" and the capital letter: "a" is 97, and 97 - 32 = 65 is "A".
  if (code <= 122) return {'+', static_cast<char>(code - 32)};
  return {'%', static_cast<char>('P' + code - 123)};
}

// Code 128: element widths of the values 0 to 105, then the stop.
const char* const kCode128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
constexpr int kCode128_FNC1 = 102, kCode128_Stop = 106;

// MSI and PostNet: the bits of each digit, most significant first / the
// five PostNet elements, "1" a full bar.
const char* const kPostNet[10] = {"11000", "00011", "00101", "00110", "01001",
                                  "01010", "01100", "10001", "10010", "10100"};

// Codabar: the seven elements of each character, "1" wide.
constexpr std::string_view kCodabar_Chars = "0123456789-$:/.+ABCD";
// The rows stand in the order of kCodabar_Chars, whose find() result is used as the row index, so
// both must change together.
const char* const kCodabar[20] = {"0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001",
                                  "0100100", "0110000", "1001000", "0001100", "0011000", "1000101", "1010001",
                                  "1010100", "0010101", "0011010", "0101001", "0001011", "0001110"};

// EAN/UPC: set A digits as widths of space, bar, space, bar; set C is bar,
// space, bar, space of the same widths; set B is set C read backwards.
const char* const kEAN_A[10] = {"3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112"};
// Parities ("A" or "B") of digits 2 to 7 of EAN-13 by digit 1.
const char* const kEAN13_Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                       "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// UPC-E number system 0 by check digit: "E" even, "O" odd.
const char* const kUPC_E_Parity[10] = {"EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
                                       "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE"};
// The 5-digit add-on by its check: "A" odd, "B" even.
const char* const kSupp5_Parity[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                       "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

// A width text ("211412") as module codes: widths at odd places are bars.
std::string Widths_To_Modules(std::string_view widths, bool bar_first = true) {
  // "211412" starting with a bar becomes "605351": '5' plus width - 1 for a bar, '0' plus width -
  // 1 for a space. Widths must be 1 to 4, since the codes have only four width steps.
  std::string out;
  bool bar = bar_first;
  for (char w : widths) {
    out += static_cast<char>((bar ? '5' : '0') + (w - '1'));
    bar = !bar;
  }
  return out;
}

// A wide/narrow pattern as module codes alternating bar and space.
std::string Pattern_To_Modules(std::string_view pattern) {
  // "000110100" becomes "505160605". Patterns of odd length end on a bar, which is why callers
  // append "0" as the narrow gap before the next character.
  std::string out;
  bool bar = true;
  for (char p : pattern) {
    out += static_cast<char>((bar ? '5' : '0') + (p == '1' ? 1 : 0));
    bar = !bar;
  }
  return out;
}

// Digit 0 has the widths "3211": set A gives "2605", set B reads them backwards as "0517", and set
// C starts with a bar as "7150". Sets A and B start with a space and end on a bar, so the guards
// around them must begin and end to match.
std::string EAN_Digit(char digit, char set) {
  std::string widths = kEAN_A[digit - '0'];
  if (set == 'C') return Widths_To_Modules(widths, true);
  if (set == 'B') std::reverse(widths.begin(), widths.end());
  return Widths_To_Modules(widths, false);
}

// The module string stays empty. `position` counts from 1, and 0 says that no single character is
// to blame.
Barcode_Code Refused(const std::string& text, int position) {
  Barcode_Code code;
  code.status = kErr_Barcode_Not_Encodable;
  code.bad_position = position;
  code.text = text;
  return code;
}

// A longer text comes back uncut, so callers with a fixed length must check the size themselves.
std::string Pad_Left(const std::string& text, std::size_t length) {
  return text.size() < length ? std::string(length - text.size(), '0') + text : text;
}

// Bytes below 33, blanks included, are cut from both ends only. One inside the text stays and is
// refused later, with its position counted in the trimmed text.
std::string Trim_Controls(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) < 33) --e;
  return text.substr(b, e - b);
}

// The text must hold digits only, because each character indexes k2of5 directly.
void Encode_2of5(Barcode_Code& code, TBarcodeType typ) {
  const std::string& t = code.text;
  std::string& m = code.modules;
  if (typ == bcCode_2_5_interleaved) {
    m = "5050";
    // Digits are taken in pairs, the first in the bars and the second in the spaces: "12" becomes
    // "6051505061". A last unpaired digit would be left out, so Encode_Barcode makes the length
    // even beforehand.
    for (std::size_t i = 0; i + 1 < t.size(); i += 2)
      for (int e = 0; e < 5; ++e) {
        m += k2of5[t[i] - '0'][e] == '1' ? '6' : '5';
        m += k2of5[t[i + 1] - '0'][e] == '1' ? '1' : '0';
      }
    m += "605";
  } else if (typ == bcCode_2_5_industrial) {
    m = "606050";
    // Only the bars carry the digit here; each space is narrow.
    for (char c : t)
      for (int e = 0; e < 5; ++e) m += k2of5[c - '0'][e] == '1' ? "60" : "50";
    m += "605060";
  } else {
    // Bars and spaces both carry the digit, and the added "0" parts one digit from the next. The
    // '7' in the start and stop is a bar of the third width, one and a half times the wide one.
    m = "705050";
    for (char c : t) m += Pattern_To_Modules(k2of5[c - '0']) + "0";
    m += "70505";
  }
}

// Code 39 of a text of its 43 characters.
std::string Code39_Modules(const std::string& t, bool checksum) {
  // Each character must be one of the 43, since a failed find() would index outside kCode39.
  // Encode_Barcode tests or translates the text first.
  std::string m = Pattern_To_Modules(kCode39[43]) + "0";
  for (char c : t) m += Pattern_To_Modules(kCode39[kCode39_Chars.find(c)]) + "0";
  // The check character covers the text as encoded, so for the extended type it counts the shift
  // characters too.
  if (checksum) m += Pattern_To_Modules(kCode39[kCode39_Chars.find(Code39_Check_Char(t))]) + "0";
  // The stop character gets no gap after it, so the symbol ends on a bar.
  return m + Pattern_To_Modules(kCode39[43]);
}

std::string Code93_Modules(const std::vector<int>& values) {
  int c = 0, k = 0;
  // Both check characters are added whatever the caller's checksum setting, which this function is
  // not given.
  Code93_Check_Values(values, c, k);
  std::string m = Widths_To_Modules("111141");
  for (int v : values) m += Widths_To_Modules(kCode93[v]);
  m += Widths_To_Modules(kCode93[c]) + Widths_To_Modules(kCode93[k]);
  // This is the start pattern with one more narrow bar. Every other character ends on a space, so
  // that bar is needed to close the last one.
  return m + Widths_To_Modules("1111411");
}

// Square and curly brackets are not among the 43 characters, so in plain Code 93 they serve to
// write the four shift symbols. -1 marks a character that cannot be encoded.
int Code93_Value(char c) {
  switch (c) {
    case '[': return kShift_Dollar;
    case ']': return kShift_Percent;
    case '{': return kShift_Slash;
    case '}': return kShift_Plus;
    default: {
      std::size_t v = kCode39_Chars.find(c);
      return v == std::string_view::npos ? -1 : static_cast<int>(v);
    }
  }
}

int Code93_Shift_Value(char shift) {
  switch (shift) {
    case '$': return kShift_Dollar;
    case '%': return kShift_Percent;
    case '/': return kShift_Slash;
    // Full_Ascii gives only four shifts, so what remains here is "+".
    default: return kShift_Plus;
  }
}

// The text must have been checked already: a value of -1 from Code128_Value would index before the
// table.
void Encode_Code128(Barcode_Code& code, TBarcodeType typ) {
  bool ean = typ == bcCodeEAN128A || typ == bcCodeEAN128B || typ == bcCodeEAN128C;
  bool c_type = typ == bcCode128C || typ == bcCodeEAN128C;
  bool a_type = typ == bcCode128A || typ == bcCodeEAN128A;
  std::vector<int> values;
  if (c_type) {
    // Two digits form one value, so "1234" gives 12 and 34. The loop reads i + 1 without a test
    // and relies on the even length that Encode_Barcode ensures.
    for (std::size_t i = 0; i < code.text.size(); i += 2)
      values.push_back((code.text[i] - '0') * 10 + (code.text[i + 1] - '0'));
  } else {
    for (char c : code.text) values.push_back(Code128_Value(c, a_type));
  }
  // The start value selects the character set and also opens the checksum, without a weight.
  int start = c_type ? 105 : (a_type ? 103 : 104);
  std::string& m = code.modules;
  m = Widths_To_Modules(kCode128[start]);
  int sum = start;
  int weight = 1;
  if (ean) {
    m += Widths_To_Modules(kCode128[kCode128_FNC1]);
    sum += kCode128_FNC1;
    // FNC1 takes the place of weight 1, so the data begins at weight 2. In set B the text "A"
    // (value 33) gives 104 + 33 = 137, remainder 34; with FNC1 it gives 104 + 102 + 66 = 272,
    // remainder 66.
    weight = 2;
  }
  for (int v : values) {
    m += Widths_To_Modules(kCode128[v]);
    sum += v * weight++;
  }
  // The remainder is 0 to 102, so it cannot reach the start or stop patterns.
  m += Widths_To_Modules(kCode128[sum % 103]);
  // The stop pattern has seven elements instead of six, so that the symbol ends on a bar.
  m += Widths_To_Modules(kCode128[kCode128_Stop]);
}

// EAN-13 / UPC-A module string of 13 digits (UPC-A with a leading "0").
std::string EAN13_Modules(const std::string& d) {
  std::string m = "505";
  // The first digit gets no bars of its own; it is carried by the choice of set A or B for the
  // next six. A leading "0" selects set A throughout, which makes the symbol a UPC-A.
  const char* parity = kEAN13_Parity[d[0] - '0'];
  for (int i = 1; i <= 6; ++i) m += EAN_Digit(d[static_cast<std::size_t>(i)], parity[i - 1]);
  // The guard starts and ends with a space, because the left half ends on a bar and the right half
  // begins with one.
  m += "05050";
  for (int i = 7; i <= 12; ++i) m += EAN_Digit(d[static_cast<std::size_t>(i)], 'C');
  return m + "505";
}

// The position of the first character of the text outside the set, 0 when
// every character belongs to it.
template <typename Accept>
int First_Refused(const std::string& text, Accept accept) {
  // The result counts from 1 so that 0 is free to mean accepted; an empty text gives 0 as well.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!accept(text[i])) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

std::string Barcode_Type_Name(TBarcodeType typ) {
  static const char* const kNames[kBarcode_Type_Count] = {
      "2_5_interleaved", "2_5_industrial", "2_5_matrix", "Code39",    "Code39 Extended", "Code128A",
      "Code128B",        "Code128C",       "Code93",     "Code93 Extended", "MSI",       "PostNet",
      "Codebar",         "EAN8",           "EAN13",      "UPC_A",     "UPC_E0",          "UPC_E1",
      "UPC Supp2",       "UPC Supp5",      "EAN128A",    "EAN128B",   "EAN128C"};
  // The names are indexed by the enum's value, so their order must follow TBarcodeType.
  if (typ < 0 || typ >= kBarcode_Type_Count) return "";
  return kNames[typ];
}

// Types listed here are trimmed and limited to digits before encoding. The table lookups by c -
// '0' depend on that, so a new type that uses them must be added here.
bool Barcode_Type_Is_Numeric(TBarcodeType typ) {
  switch (typ) {
    case bcCode_2_5_interleaved:
    case bcCode_2_5_industrial:
    case bcCode_2_5_matrix:
    case bcCode128C:
    case bcCodeMSI:
    case bcCodePostNet:
    case bcCodeEAN8:
    case bcCodeEAN13:
    case bcCodeUPC_A:
    case bcCodeUPC_E0:
    case bcCodeUPC_E1:
    case bcCodeUPC_Supp2:
    case bcCodeUPC_Supp5:
    case bcCodeEAN128C:
      return true;
    default:
      return false;
  }
}

Barcode_Code Encode_Barcode(TBarcodeType typ, const std::string& text, bool checksum, TCheckSumMethod method) {
  // Later code indexes and switches on the type, so a value outside the enum is refused at once,
  // with position 0.
  if (typ < 0 || typ >= kBarcode_Type_Count) return Refused(text, 0);
  Barcode_Code code;
  code.text = text;
  std::string& t = code.text;
  if (Barcode_Type_Is_Numeric(typ)) {
    t = Trim_Controls(text);
    if (int bad = First_Refused(t, [](char c) { return c >= '0' && c <= '9'; }); bad != 0) return Refused(t, bad);
  }
  std::string& m = code.modules;
  switch (typ) {
    case bcCode_2_5_interleaved:
      // "123" becomes "0123", and the padded text is what the caller gets back.
      if (t.size() % 2 != 0) t = "0" + t;
      Encode_2of5(code, typ);
      break;
    case bcCode_2_5_industrial:
    case bcCode_2_5_matrix:
      Encode_2of5(code, typ);
      break;
    case bcCode39: {
      int bad = First_Refused(t, [](char c) { return kCode39_Chars.find(c) != std::string_view::npos; });
      if (bad != 0) return Refused(t, bad);
      m = Code39_Modules(t, checksum);
      break;
    }
    case bcCode39Extended: {
      int bad = First_Refused(t, [](char c) { return static_cast<unsigned char>(c) < 128; });
      if (bad != 0) return Refused(t, bad);
      // The translated text is used for the bars only: "a" is drawn as "+A", while code.text and
      // the readable text keep "a".
      std::string plain;
      for (char c : t) {
        Ascii_Pair pair = Full_Ascii(c);
        if (pair.shift != 0) plain += pair.shift;
        plain += pair.c;
      }
      m = Code39_Modules(plain, checksum);
      break;
    }
    case bcCode128A:
    case bcCode128B:
    case bcCodeEAN128A:
    case bcCodeEAN128B: {
      if (checksum && (typ == bcCodeEAN128A || typ == bcCodeEAN128B)) {
        // The check digit counts the text's digits; a text of other
        // characters gets none.
        if (First_Refused(t, [](char c) { return c >= '0' && c <= '9'; }) == 0) t += Check_Digit_Text(t, method);
      }
      bool a_type = typ == bcCode128A || typ == bcCodeEAN128A;
      int bad = First_Refused(t, [a_type](char c) { return Code128_Value(c, a_type) >= 0; });
      if (bad != 0) return Refused(t, bad);
      Encode_Code128(code, typ);
      break;
    }
    case bcCode128C:
    case bcCodeEAN128C:
      // The check digit comes before the padding, since it changes whether the length is even:
      // "123" becomes "1236" with it and "0123" without.
      if (checksum && typ == bcCodeEAN128C) t += Check_Digit_Text(t, method);
      if (t.size() % 2 != 0) t = "0" + t;
      Encode_Code128(code, typ);
      break;
    case bcCode93:
    case bcCode93Extended: {
      std::vector<int> values;
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (typ == bcCode93) {
          int v = Code93_Value(t[i]);
          // The position refers to the text, not to `values`, which can be longer because an
          // extended character may add two values.
          if (v < 0) return Refused(t, static_cast<int>(i) + 1);
          values.push_back(v);
        } else {
          if (static_cast<unsigned char>(t[i]) >= 128) return Refused(t, static_cast<int>(i) + 1);
          Ascii_Pair pair = Full_Ascii(t[i]);
          if (pair.shift != 0) values.push_back(Code93_Shift_Value(pair.shift));
          // Full_Ascii returns only capital letters, digits or a blank here, all among the 43
          // characters, so find() succeeds.
          values.push_back(static_cast<int>(kCode39_Chars.find(pair.c)));
        }
      }
      m = Code93_Modules(values);
      break;
    }
    case bcCodeMSI: {
      // Longer numbers than this were never printed correctly and no
      // scanner's buffer expects them.
      if (t.size() >= 20) return Refused(t, 20);
      // The check digit is added whatever `checksum` says. It goes into the bars only and is not
      // part of the text handed back.
      std::string digits = t + static_cast<char>('0' + MSI_Check_Digit(t));
      m = "60";
      // Each digit is four bits, a 1 as wide bar and narrow space, a 0 as narrow bar and wide
      // space: 5 is 0101 and becomes "51605160".
      for (char c : digits)
        for (int bit = 3; bit >= 0; --bit) m += ((c - '0') >> bit) & 1 ? "60" : "51";
      m += "515";
      break;
    }
    case bcCodePostNet:
      // All bars are equally narrow and the height carries the data: '5' is a full bar and 'A' a
      // short one. Digit 1 becomes "A1A1A15151" between the two full frame bars.
      m = "51";
      for (char c : t)
        for (int e = 0; e < 5; ++e) m += kPostNet[c - '0'][e] == '1' ? "51" : "A1";
      m += "5";
      break;
    case bcCodeCodabar: {
      int bad = First_Refused(t, [](char c) { return kCodabar_Chars.find(c) != std::string_view::npos; });
      if (bad != 0) return Refused(t, bad);
      // Start A and stop B are always added around the text, even when it holds letters A to D
      // itself.
      m = Pattern_To_Modules(kCodabar[kCodabar_Chars.find('A')]) + "0";
      for (char c : t) m += Pattern_To_Modules(kCodabar[kCodabar_Chars.find(c)]) + "0";
      m += Pattern_To_Modules(kCodabar[kCodabar_Chars.find('B')]);
      break;
    }
    case bcCodeEAN8: {
      std::string d = checksum ? Pad_Left(t, 7) : Pad_Left(t, 8);
      if (checksum) {
        d = d.substr(d.size() - 7);
        d += Check_Digit_Text(d, method);
      }
      if (d.size() > 8) return Refused(t, 9);
      // Seven digits remain here when the checksum is on but the method yields no digit.
      if (d.size() != 8) return Refused(t, 0);
      m = "505";
      for (int i = 0; i < 4; ++i) m += EAN_Digit(d[static_cast<std::size_t>(i)], 'A');
      m += "05050";
      for (int i = 4; i < 8; ++i) m += EAN_Digit(d[static_cast<std::size_t>(i)], 'C');
      m += "505";
      // The padded number with its check digit goes to `shown` only. The text handed back stays as
      // entered, so encoding it again does not add a second check digit.
      code.shown = d;
      break;
    }
    case bcCodeEAN13: {
      // Without `checksum` the thirteenth digit must be in the text and is drawn as given. With
      // it, "1234567" is padded to "000001234567" and gets the check digit 0.
      std::size_t data_length = checksum ? 12 : 13;
      std::string d = Pad_Left(t, data_length);
      if (d.size() > data_length) return Refused(t, static_cast<int>(data_length) + 1);
      if (checksum) d += Check_Digit_Text(d, method);
      // As for EAN-8, this catches a check method that yields no digit.
      if (d.size() != 13) return Refused(t, 0);
      m = EAN13_Modules(d);
      code.shown = d;
      break;
    }
    case bcCodeUPC_A: {
      if (t.size() > 12) return Refused(t, 13);
      if (checksum) {
        // With twelve digits the last is replaced, and a shorter text is padded to eleven before
        // the digit is added. The result has twelve digits, so encoding it again gives the same
        // text. `method` plays no part here.
        t = Pad_Left(t.size() >= 12 ? t.substr(0, 11) : t, 11);
        t += static_cast<char>('0' + Check_Modulo10(t));
      }
      t = Pad_Left(t, 12);
      m = EAN13_Modules("0" + t);
      break;
    }
    case bcCodeUPC_E0:
    case bcCodeUPC_E1: {
      // With the check on, six digits get it appended and a seventh is
      // replaced; padding to 7 first would shift the data by one digit.
      if (t.size() > 7) return Refused(t, 8);
      // The added "0" only holds the place of the check digit, which is filled in below once the
      // six data digits are known.
      t = checksum ? Pad_Left(t.substr(0, std::min<std::size_t>(t.size(), 6)), 6) + "0" : Pad_Left(t, 7);
      int number_system = typ == bcCodeUPC_E0 ? 0 : 1;
      // "123456" in system 0 expands to "01234500006", whose weighted sum is 45, so the check
      // digit is 5 and the text becomes "1234565".
      char check = static_cast<char>('0' + UPC_E_Check_Digit(t.substr(0, 6), number_system));
      if (checksum) t = t.substr(0, 6) + check;
      // Only six digits get bars; the check digit is carried by their parities. The computed digit
      // is used even when the text supplies a different seventh one.
      const char* parity = kUPC_E_Parity[check - '0'];
      m = "505";
      for (int i = 0; i < 6; ++i) {
        // Number system 1 uses the same table with even and odd exchanged, so "E" selects set B in
        // system 0 and set A in system 1.
        bool even = (parity[i] == 'E') == (number_system == 0);
        m += EAN_Digit(t[static_cast<std::size_t>(i)], even ? 'B' : 'A');
      }
      // The end guard starts with a space because the sixth digit ends on a bar.
      m += "050505";
      break;
    }
    case bcCodeUPC_Supp2:
    case bcCodeUPC_Supp5: {
      // The data digits are encoded; one digit after them is the shown
      // check digit, which the bars do not carry.
      std::size_t n = typ == bcCodeUPC_Supp2 ? 2 : 5;
      t = Pad_Left(t, n);
      // One digit beyond the data is allowed as a check digit, so the first one too many is at
      // position n + 2.
      if (t.size() > n + 1) return Refused(t, static_cast<int>(n) + 2);
      std::string d = t.substr(0, n);
      int check = UPC_Supp_Check(d);
      t = checksum ? d + static_cast<char>('0' + check) : t;
      std::string parity;
      if (n == 2) {
        // The two-digit value modulo 4 selects the sets: 27 leaves 3, so both digits use set B.
        int value = (d[0] - '0') * 10 + (d[1] - '0');
        const char* const rows[4] = {"AA", "AB", "BA", "BB"};
        parity = rows[value % 4];
      } else {
        // Here the check digit selects the sets: "12345" has check 1, so the digits use B, A, B,
        // A, A.
        parity = kSupp5_Parity[check];
      }
      m = "506";
      for (std::size_t i = 0; i < n; ++i) {
        // A narrow space and bar part the digits. The last one gets none, as these symbols have no
        // end guard.
        if (i > 0) m += "05";
        m += EAN_Digit(d[i], parity[i]);
      }
      break;
    }
  }
  // Types that set no readable text of their own show the text as stored, with whatever padding or
  // check digit was written into it.
  if (code.shown.empty()) code.shown = code.text;
  return code;
}

// Types that are not listed get their ratio back unlimited.
double Barcode_Clamped_Ratio(TBarcodeType typ, double ratio) {
  switch (typ) {
    case bcCode_2_5_matrix:
      return std::clamp(ratio, 2.25, 3.0);
    case bcCode_2_5_interleaved:
    case bcCode_2_5_industrial:
    case bcCode39:
    case bcCode39Extended:
    case bcCodeCodabar:
    case bcCodeEAN8:
    case bcCodeEAN13:
    case bcCodeUPC_A:
    case bcCodeUPC_E0:
    case bcCodeUPC_E1:
    case bcCodeUPC_Supp2:
    case bcCodeUPC_Supp5:
      return std::clamp(ratio, 2.0, 3.0);
    default:
      return ratio;
  }
}

Barcode_Module_Widths Barcode_Module_Widths_Of(TBarcodeType typ, int modul, double ratio) {
  Barcode_Module_Widths widths;
  long long w1 = std::llround(modul * Barcode_Clamped_Ratio(typ, ratio));
  // The four widths are for codes ending in 0 to 3. A module of 2 with ratio 2 gives 2, 4, 6, 8,
  // exact multiples as EAN needs. A module of 1 with ratio 2.5 rounds to 3 and gives 1, 3, 4, 6,
  // since 9 / 2 is cut to 4.
  long long raw[4] = {modul, w1, w1 * 3 / 2, w1 * 2};
  for (int i = 0; i < 4; ++i) {
    // One width over the limit sets the flag for the whole set, and Build_Modules then logs it.
    // After cutting, different widths can become equal.
    if (raw[i] > kBarcode_Max_Module_Width) widths.clamped = true;
    widths.width[i] = static_cast<int>(std::clamp<long long>(raw[i], 0, kBarcode_Max_Module_Width));
  }
  return widths;
}

// Codes '0' to '3' are spaces, '5' to '8' full bars and 'A' to 'D' short bars; the offset within
// each range is the width index.
bool Module_Is_Bar(char code) { return (code >= '5' && code <= '8') || (code >= 'A' && code <= 'D'); }
bool Module_Is_Half_Bar(char code) { return code >= 'A' && code <= 'D'; }
int Module_Width_Index(char code) {
  if (code >= '0' && code <= '3') return code - '0';
  if (code >= '5' && code <= '8') return code - '5';
  if (code >= 'A' && code <= 'D') return code - 'A';
  // Module_String_Width skips such a code, but DrawBarcode uses the index directly, so module
  // strings may hold only the codes above.
  return -1;
}

int Module_String_Width(const std::string& modules, const Barcode_Module_Widths& widths) {
  int total = 0;
  for (char code : modules)
    if (int i = Module_Width_Index(code); i >= 0) total += widths.width[i];
  return total;
}

}  // namespace vdo
