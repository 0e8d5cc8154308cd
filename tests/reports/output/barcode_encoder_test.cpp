// The barcode encoder as tables: check characters per family against
// published examples and values worked out by hand from the standards, the
// encoder's own rules (trimming, padding, module widths) and the texts a
// symbology cannot encode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "reports/output/printing/barcode_encoder.h"

namespace vdo {
namespace {

// A width text ("211412") as module codes, bars first.
std::string W(const std::string& widths) {
  std::string out;
  // Even positions are bars, written '5' to '8' for widths 1 to 4, and odd positions are spaces,
  // written '0' to '3': "211412" becomes "605351". A text of odd length, such as the stop
  // "2331112", ends on a bar.
  for (std::size_t i = 0; i < widths.size(); ++i) out += static_cast<char>((i % 2 == 0 ? '5' : '0') + widths[i] - '1');
  return out;
}

struct Digit_Case {
  const char* name;
  const char* digits;
  int check;
};

TEST(Barcode_Check, Modulo10OfEanAndUpc) {
  const Digit_Case cases[] = {
      {"EAN-13", "400638133393", 1},      // 4006381333931
      {"EAN-8", "9638507", 4},            // 96385074
      {"UPC-A", "03600029145", 2},        // 036000291452
      {"UPC-A zeros", "00000000000", 0},  //
  };
  // Weights 3 and 1 alternate from the rightmost digit, so one function serves texts of 7, 11 and
  // 12 digits. For 9638507 that is 3 x (7+5+3+9) + (0+8+6) = 86, and 4 completes 90. A sum already
  // on a multiple of ten gives 0, not 10.
  for (const Digit_Case& c : cases) EXPECT_EQ(Check_Modulo10(c.digits), c.check) << c.name;
  EXPECT_EQ(Check_Digit_Text("400638133393", csmModulo10), "1");
  // The check comes as text ready to append, so csmNone has to yield an empty string and not "0".
  EXPECT_EQ(Check_Digit_Text("400638133393", csmNone), "");
}

TEST(Barcode_Check, UpcEChecksTheExpandedNumber) {
  struct Case {
    const char* six;
    int number_system;
    // The number system and the ten digits rebuilt from the six, still without a check digit. The
    // sixth digit decides where the zeros go: 425261 ends in 1 and becomes 42 1 0000 526.
    const char* upc_a;
    int check;
  } const cases[] = {
      {"123456", 0, "01234500006", 5},  // UPC-E 01234565
      {"123456", 1, "11234500006", 2},  //
      {"425261", 0, "04210000526", 4},  // last digit 1: manufacturer d1 d2 d6
      {"123453", 0, "01230000045", 0},  // last digit 3
      {"123454", 0, "01234000005", 0},  // last digit 4
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UPC_E_Expand(c.six, c.number_system), c.upc_a) << c.six;
    EXPECT_EQ(UPC_E_Check_Digit(c.six, c.number_system), Check_Modulo10(c.upc_a)) << c.six;
  }
  // Fixed numbers, so that the two functions cannot agree on a wrong value: 01234500006 gives 3 x
  // (0+2+4+0+0+6) + (1+3+5+0+0) = 45, hence 5. Number system 1 adds 3 for its leading digit: 48,
  // hence 2.
  EXPECT_EQ(UPC_E_Check_Digit("123456", 0), 5);
  EXPECT_EQ(UPC_E_Check_Digit("123456", 1), 2);
}

TEST(Barcode_Check, Code39Modulo43AndMsiAndAddOns) {
  EXPECT_EQ(Code39_Check_Char("CODE39"), 'W');  // 12+24+13+14+3+9 = 75, 75 mod 43 = 32
  EXPECT_EQ(Code39_Check_Char("0"), '0');
  EXPECT_EQ(Code39_Check_Char("%%"), '+');  // 84 mod 43 = 41
  // A character outside the set gives the null character, which must not be confused with the
  // valid check character '0'.
  EXPECT_EQ(Code39_Check_Char("a"), 0);

  const Digit_Case msi[] = {
      {"odd length", "1234567", 4},  // 1357 x 2 = 2714 -> 14, + 2+4+6 = 26
      {"even length", "123456", 6},
      {"five digits", "80523", 4},
      {"zero", "0", 0},
  };
  // Every other digit, starting with the last, forms a number that is doubled and has its digits
  // summed. For 123456 that is 246 x 2 = 492, so 15, plus 1+3+5 makes 24, and 6 completes 30.
  for (const Digit_Case& c : msi) EXPECT_EQ(MSI_Check_Digit(c.digits), c.check) << c.name;

  // The result is the last digit of the sum itself, not what is missing to the next ten. The
  // rightmost digit weighs 3, so a two-digit text begins with weight 9.
  EXPECT_EQ(UPC_Supp_Check("52435"), 7);  // 3 x (5+4+5) + 9 x (2+3) = 87
  EXPECT_EQ(UPC_Supp_Check("12"), 5);     // 9 x 1 + 3 x 2
}

TEST(Barcode_Check, Code93CAndKWeightsRestartAtTheirOwnLengths) {
  // 20 characters: C's weights run 1 to 20, K's restart after 15. Worked
  // out by hand from the standard: C = 42 ("%"), K = 17 ("H").
  std::string text = "CODE93ABCDEFGHIJKLMN";
  const std::string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  std::vector<int> values;
  for (char c : text) values.push_back(static_cast<int>(chars.find(c)));
  int c = 0, k = 0;
  Code93_Check_Values(values, c, k);
  EXPECT_EQ(c, 42);
  EXPECT_EQ(k, 17);
  // Short text, the standard's own example "TEST93": C = "+", K = "6".
  values.clear();
  // The std::string matters: a loop over the bare literal would also visit its closing null
  // character, which find does not know, and add a -1 to the values.
  for (char ch : std::string("TEST93")) values.push_back(static_cast<int>(chars.find(ch)));
  // C is 3x1 + 9x2 + 29x3 + 28x4 + 14x5 + 29x6 = 464, and 464 mod 47 = 41. K then counts C as the
  // rightmost character with weight 1: 617 mod 47 = 6.
  Code93_Check_Values(values, c, k);
  EXPECT_EQ(c, 41);
  EXPECT_EQ(k, 6);
}

TEST(Barcode_Encoder, Code128ValuesAndCheckSymbol) {
  // C "123" is the pairs "01" and "23": check (105 + 1 + 23 x 2) mod 103 = 49.
  Barcode_Code c = Encode_Barcode(bcCode128C, "123", false, csmModulo10);
  EXPECT_EQ(c.text, "0123");
  EXPECT_EQ(c.modules, W("211232") + W("222122") + W("312131") + W("211331") + W("2331112"));
  // B "," is value 12: check (104 + 12) mod 103 = 13.
  Barcode_Code b = Encode_Barcode(bcCode128B, ",", false, csmModulo10);
  EXPECT_EQ(b.modules, W("211214") + W("112232") + W("122132") + W("2331112"));
  EXPECT_EQ(Code128_Value(',', false), 12);
  EXPECT_EQ(Code128_Value('a', false), 65);
  // With true the lower-case letter has no value. The mark for that is -1 because 0 is the value
  // of the space.
  EXPECT_EQ(Code128_Value('a', true), -1);
  // EAN-128 puts FNC1 (102) after the start: check (105 + 102 + 12 x 2) mod 103 = 25.
  Barcode_Code e = Encode_Barcode(bcCodeEAN128C, "12", false, csmModulo10);
  EXPECT_EQ(e.modules, W("211232") + W("411131") + W("112232") + W("321122") + W("2331112"));
}

TEST(Barcode_Encoder, TextsStoredBackAndModuleStrings) {
  struct Case {
    const char* name;
    TBarcodeType typ;
    const char* text;
    bool checksum;
    // What the text becomes after encoding. UPC-A and UPC-E0 take their check digit into it, while
    // EAN-13 and EAN-8 leave it as given even when the bars carry one. EAN-128 C appends the check
    // 3 to "12" before it pads, hence "0123".
    const char* stored;
    // 5 to 8 are bars, 0 to 3 spaces and A a short bar. In the interleaved pair 12 the bars carry
    // the 1 (wide, three narrow, wide) and the spaces the 2 (narrow, wide, two narrow, wide): 60
    // 51 50 50 61. MSI adds its check 8 although checksum is false.
    const char* modules;  // null: not checked here
  } const cases[] = {
      {"numeric text trimmed", bcCode_2_5_industrial, " 123 ", false, "123", nullptr},
      {"interleaved odd gets a leading 0", bcCode_2_5_interleaved, "12345", false, "012345", nullptr},
      {"interleaved pair 12", bcCode_2_5_interleaved, "12", false, "12",
       "5050" "60" "51" "50" "50" "61" "605"},
      {"EAN-13 of 13 digits unchanged", bcCodeEAN13, "4006381333931", false, "4006381333931", nullptr},
      {"EAN-13 of 12 with check", bcCodeEAN13, "400638133393", true, "400638133393", nullptr},
      {"EAN-8 of 9 keeps the last 7", bcCodeEAN8, "123456789", true, "123456789", nullptr},
      {"UPC-A of 11 gets its check", bcCodeUPC_A, "03600029145", true, "036000291452", nullptr},
      {"UPC-A of 12 has its 12th replaced", bcCodeUPC_A, "036000291459", true, "036000291452", nullptr},
      {"UPC-A padded to 12", bcCodeUPC_A, "12345", false, "000000012345", nullptr},
      {"UPC-E0 of 6 gets its check", bcCodeUPC_E0, "123456", true, "1234565", nullptr},
      {"UPC-E0 of 7 has its 7th replaced", bcCodeUPC_E0, "1234569", true, "1234565", nullptr},
      {"UPC-E0 padded to 7", bcCodeUPC_E0, "12345", false, "0012345", nullptr},
      {"add-on 2 shows its check", bcCodeUPC_Supp2, "12", true, "125", nullptr},
      {"add-on 5 check not stacked", bcCodeUPC_Supp5, "524357", true, "524357", nullptr},
      {"Code 128 C odd padded", bcCode128C, "5", false, "05", nullptr},
      {"EAN-128 C check then pad", bcCodeEAN128C, "12", true, "0123", nullptr},
      {"PostNet 1", bcCodePostNet, "1", false, "1", "51" "A1A1A15151" "5"},
      {"MSI 1 with check 8", bcCodeMSI, "1", false, "1", "60" "51515160" "60515151" "515"},
      {"Codabar 1", bcCodeCodabar, "1", false, "1",
       "5061515" "0" "5050615" "0" "5151506"},
  };
  for (const Case& c : cases) {
    Barcode_Code code = Encode_Barcode(c.typ, c.text, c.checksum, csmModulo10);
    EXPECT_EQ(code.status, 0) << c.name;
    EXPECT_EQ(code.text, c.stored) << c.name;
    // A std::string must not be built from a null pointer.
    if (c.modules != nullptr) {
      EXPECT_EQ(code.modules, std::string(c.modules)) << c.name;
    }
  }
  // EAN-8 of 9 digits with check encodes its last 7 and their check digit.
  Barcode_Code ean8 = Encode_Barcode(bcCodeEAN8, "123456789", true, csmModulo10);
  Barcode_Code ean8_same = Encode_Barcode(bcCodeEAN8, "34567890", false, csmModulo10);
  EXPECT_EQ(Check_Modulo10("3456789"), 0);
  EXPECT_EQ(ean8.modules, ean8_same.modules);
  // EAN's readable text is the digits the bars carry; the text stays.
  EXPECT_EQ(ean8.shown, "34567890");
  Barcode_Code ean13 = Encode_Barcode(bcCodeEAN13, "400638133393", true, csmModulo10);
  EXPECT_EQ(ean13.text, "400638133393");
  EXPECT_EQ(ean13.shown, "4006381333931");
  EXPECT_EQ(Encode_Barcode(bcCodeUPC_A, "03600029145", true, csmModulo10).shown, "036000291452");
}

TEST(Barcode_Encoder, TextsTheTypeCannotEncodeAreRefusedWithTheirPosition) {
  struct Case {
    const char* name;
    TBarcodeType typ;
    const char* text;
    bool checksum;
    // Counted from 1, for numeric types in the trimmed text: " 1 2" becomes "1 2", whose space is
    // character 2. The overlong texts have one digit too many, so their position is also their
    // length. Asking for a check lowers the limit of EAN-13 from 13 digits to 12.
    int position;
  } const cases[] = {
      {"star inside Code 39", bcCode39, "AB*C", false, 3},
      {"lower case in Code 39", bcCode39, "ABc", false, 3},
      {"Code 39 extended above 127", bcCode39Extended, "A\xC7", false, 2},
      {"lower case in Code 128 A", bcCode128A, "abc", false, 1},
      {"control character in Code 128 B", bcCode128B, "A\tB", false, 2},
      {"Arabic letter in Code 128 B", bcCodeEAN128B, "1\xC7", false, 2},
      {"lower case in Code 93", bcCode93, "AbC", false, 2},
      {"Code 93 extended above 127", bcCode93Extended, "ab\xE1", false, 3},
      {"letter in Codabar", bcCodeCodabar, "12X4", false, 3},
      {"letter in a numeric type", bcCodeEAN13, "12A", false, 3},
      {"letter after trimming", bcCode_2_5_interleaved, " 1 2", false, 2},
      {"EAN-8 of 9 digits", bcCodeEAN8, "123456789", false, 9},
      {"EAN-13 of 14 digits", bcCodeEAN13, "12345678901234", false, 14},
      {"EAN-13 of 13 digits with check", bcCodeEAN13, "4006381333931", true, 13},
      {"UPC-A of 13 digits", bcCodeUPC_A, "1234567890123", false, 13},
      {"MSI of 20 digits", bcCodeMSI, "12345678901234567890", false, 20},
  };
  for (const Case& c : cases) {
    Barcode_Code code = Encode_Barcode(c.typ, c.text, c.checksum, csmModulo10);
    EXPECT_EQ(code.status, kErr_Barcode_Not_Encodable) << c.name;
    EXPECT_EQ(code.bad_position, c.position) << c.name;
    // A refused text must leave no partial bars that a caller could draw.
    EXPECT_TRUE(code.modules.empty()) << c.name;
  }
  EXPECT_EQ(Encode_Barcode(bcCodeMSI, "1234567890123456789", false, csmModulo10).status, 0);
  EXPECT_EQ(Encode_Barcode(bcCode93, "A[B]C{D}", false, csmModulo10).status, 0);
}

TEST(Barcode_Encoder, TypeNamesAndModuleWidths) {
  EXPECT_EQ(Barcode_Type_Name(bcCode_2_5_interleaved), "2_5_interleaved");
  EXPECT_EQ(Barcode_Type_Name(bcCodeCodabar), "Codebar");
  EXPECT_EQ(Barcode_Type_Name(bcCodeUPC_Supp5), "UPC Supp5");
  EXPECT_EQ(Barcode_Type_Name(bcCodeEAN128C), "EAN128C");
  EXPECT_EQ(Barcode_Type_Name(static_cast<TBarcodeType>(23)), "");
  EXPECT_TRUE(Barcode_Type_Is_Numeric(bcCodeEAN128C));
  EXPECT_FALSE(Barcode_Type_Is_Numeric(bcCodeEAN128B));

  struct Case {
    const char* name;
    TBarcodeType typ;
    int modul;
    double ratio;
    // w0 is the module and w1 the module times the ratio. The last two follow from the rounded w1:
    // half as much again with the fraction dropped, and double. For the matrix type at module 2
    // the ratio rises to 2.25, 4.5 becomes 5, and 7 and 10 follow.
    int w0, w1, w2, w3;
    bool clamped;
  } const cases[] = {
      {"defaults", bcCode128B, 1, 2.0, 1, 2, 3, 4, false},
      {"module 2", bcCode39, 2, 2.0, 2, 4, 6, 8, false},
      {"matrix ratio at least 2.25", bcCode_2_5_matrix, 2, 2.0, 2, 5, 7, 10, false},
      {"Code 39 ratio at most 3", bcCode39, 1, 5.0, 1, 3, 4, 6, false},
      {"Code 128 ratio as given", bcCode128A, 1, 5.0, 1, 5, 7, 10, false},
      {"cut at 127", bcCode128B, 49, 2.0, 49, 98, 127, 127, true},
  };
  for (const Case& c : cases) {
    Barcode_Module_Widths w = Barcode_Module_Widths_Of(c.typ, c.modul, c.ratio);
    EXPECT_EQ(w.width[0], c.w0) << c.name;
    EXPECT_EQ(w.width[1], c.w1) << c.name;
    EXPECT_EQ(w.width[2], c.w2) << c.name;
    EXPECT_EQ(w.width[3], c.w3) << c.name;
    // Only the widths above 127 are cut: 98 stays, while 147 and 196 become 127.
    EXPECT_EQ(w.clamped, c.clamped) << c.name;
  }
}

}  // namespace
}  // namespace vdo
