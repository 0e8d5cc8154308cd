// Text routines: the trimming, case, null-value, position, padding and
// replacement rules that stored keys and codes depend on.
#include "core/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vdo {
namespace {

// cp1256 bytes of an Arabic word (alef, lam, meem) and a lone Arabic letter.
const std::string kArabic = "\xC7\xE1\xE3";
// This is a constant of its own because a hex escape takes in every hex digit after it: "\x0BAB"
// would be read as one escape. The literals "\xA0" "A" below are split for the same reason.
const std::string kVerticalTab = "\x0B";

// One row of a table-driven test. The std::function member lets plain routines and lambdas that
// fix extra arguments stand in the same table.
struct TextCase {
  const char* name;
  std::function<std::string(const std::string&)> routine;
  std::string input;
  std::string expected;
};

void Check(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    // EXPECT lets the remaining rows run after a failure, and the row name tells which one failed.
    EXPECT_EQ(c.routine(c.input), c.expected) << c.name;
  }
}

// The set is narrower than that of isspace, which also accepts vertical tab and form feed.
// Replacing these routines with a library trim would change stored keys.
TEST(Text, TrimmingRemovesExactlyBlankTabCrLf) {
  Check({
      // name, routine, input, expected
      {"mixed blanks both ends", Trim_Text, "\t AB \r\n", "AB"},
      {"inner blanks stay", Trim_Text, "  A B  ", "A B"},
      {"all blank", Trim_Text, " \t\r\n", ""},
      {"vertical tab stays", Trim_Text, kVerticalTab + "AB ", kVerticalTab + "AB"},
      {"form feed stays", Trim_Text, "\fAB", "\fAB"},
      {"left only", Trim_Left, " \tA ", "A "},
      {"right only", Trim_Right, " A\r\n", " A"},
      {"right keeps trailing vertical tab", Trim_Right, "A" + kVerticalTab, "A" + kVerticalTab},
      {"arabic bytes are not blanks", Trim_Text, " " + kArabic + " ", kArabic},
      // byte 0xA0 (no-break space in cp1256) is not a blank character
      {"no-break space stays", Trim_Text, "\xA0" "A", "\xA0" "A"},
  });
}

// Only a to z change. A locale-aware conversion could alter bytes from 128 up and so damage Arabic
// text.
TEST(Text, UpperCasingTouchesOnlyLatinLetters) {
  Check({
      {"latin and digit", Upper_Text, "abc1", "ABC1"},
      {"arabic unchanged", Upper_Text, kArabic, kArabic},
      // every byte from 128 to 255 must come back unchanged
      {"high bytes unchanged", Upper_Text, "\xE0\xE7\xE8\xE9\xEA\xFF", "\xE0\xE7\xE8\xE9\xEA\xFF"},
      {"trim and upper", Trim_Upper, " ab" + kArabic + " ", "AB" + kArabic},
      {"second entry", Trim_Upper_Text, "\tx\n", "X"},
      {"first char of trimmed", First_Char_Text, "  xyz", "x"},
      {"first char of blank", First_Char_Text, " \t ", ""},
  });
  // The counter is an int because a char could not hold 256 and the loop would not end.
  for (int b = 128; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Upper_Text(byte), byte) << "byte " << b;
  }
  // Same_Upper_Text answers what comparing the upper-cased texts answers.
  const std::string texts[] = {"", "a", "A", "ab", "aB", "Ab_1", "AB_1", "ab_2", "\xE9x", "\xE9X", "\xC9x", kArabic};
  // Each of the 12 texts is compared with all 12, itself included. "\xE9x" equals "\xE9X", but
  // "\xC9x" differs from both because high bytes have no case here.
  for (const std::string& a : texts)
    for (const std::string& b : texts)
      EXPECT_EQ(Same_Upper_Text(a, b), Upper_Text(a) == Upper_Text(b)) << a << " / " << b;
}

// Only leading characters go: the last zero of "000120" stays. A text made up of nothing but the
// character becomes empty.
TEST(Text, TrimLeftChar) {
  EXPECT_EQ(Trim_Left_Char("000120", "0"), "120");
  EXPECT_EQ(Trim_Left_Char("0000", "0"), "");
  EXPECT_EQ(Trim_Left_Char("00ab", "00"), "00ab");  // more than one character matches nothing
  EXPECT_EQ(Trim_Left_Char("ab", ""), "ab");
}

// Blank texts count as empty for the first two routines, but the result is not trimmed: " A" comes
// back with its blank. Replace_Text_If looks at the flag alone, so it can replace a text with an
// empty one.
TEST(Text, DefaultsAndReplacementsIgnoreBlankTexts) {
  EXPECT_EQ(Text_Or_Default(" \t", "B"), "B");
  EXPECT_EQ(Text_Or_Default(" A", "B"), " A");
  EXPECT_EQ(Replace_If_Not_Empty("old", "  "), "old");
  EXPECT_EQ(Replace_If_Not_Empty("old", "new"), "new");
  EXPECT_EQ(Replace_Text_If("old", "", true), "");
  EXPECT_EQ(Replace_Text_If("old", "", false), "old");
}

// After trimming, a text is null when it holds nothing but zeros, dots, dashes, slashes and
// backslashes. One digit from 1 to 9 or one letter makes it a value, so "0.01" is not null while
// "0.00" is.
TEST(Text, NullValues) {
  struct Row {
    const char* name;
    std::string text;
    T_Logic is_null;
  };
  const std::vector<Row> rows = {
      {"empty", "", '1'},
      {"blanks only", " \t ", '1'},
      {"zero", "0", '1'},
      {"zero amount", "0.00", '1'},
      {"empty date", "0000-00-00", '1'},
      {"slashed empty date", "0000/00/00", '1'},
      {"dash", "-", '1'},
      {"dashes", "---", '1'},
      {"backslash", "\\", '1'},
      {"digit one to nine", "0.01", '0'},
      {"latin letter", "O", '0'},
      {"arabic letter", kArabic, '0'},
      {"inner tab is not a null byte", "0\t0", '0'},
  };
  for (const Row& r : rows) {
    // The three routines must agree on every row; they differ only in the form of the answer.
    EXPECT_EQ(Is_Null_Value_Logic(r.text), r.is_null) << r.name;
    EXPECT_EQ(Is_Null_Value(r.text), r.is_null == '1') << r.name;
    EXPECT_EQ(Not_Null_Value(r.text), r.is_null == '0') << r.name;
  }
}

TEST(Text, EmptinessAndZeroTests) {
  EXPECT_TRUE(Is_Empty_Text(" \r\n\t"));
  EXPECT_FALSE(Is_Empty_Text(kVerticalTab));
  EXPECT_TRUE(Not_Empty_Text("a"));
  // T_Logic answers are the characters '1' and '0'. Both are nonzero, so a caller has to compare
  // with '1' and cannot use the answer directly as a condition.
  EXPECT_EQ(Is_Empty_Text_Logic(""), '1');
  EXPECT_EQ(Is_Empty_Text_Logic("x"), '0');

  // The two zero tests part on Latin letters: "x" is not a zero text, but it is a zero number
  // because it has no digit from 1 to 9.
  struct Row {
    const char* name;
    std::string text;
    bool zero_text;
    bool zero_num;
  };
  const std::vector<Row> rows = {
      {"zero amount", "0.00", true, true},
      {"hash", "#", true, true},
      {"small amount", "0.01", false, false},
      {"latin letter", "x", false, true},
      {"arabic letters never count", kArabic, true, true},
      {"empty", "", true, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Is_Zero_Text(r.text), r.zero_text) << r.name;
    EXPECT_EQ(Not_Zero_Text(r.text), !r.zero_text) << r.name;
    EXPECT_EQ(Is_Zero_Num(r.text), r.zero_num) << r.name;
    EXPECT_EQ(Is_Zero_Num_Logic(r.text), r.zero_num ? '1' : '0') << r.name;
  }
}

// Trimming happens before the search, so blanks at the ends are neither found nor reported as
// foreign characters.
TEST(Text, CharSetTestsLookAtTheTrimmedText) {
  EXPECT_TRUE(Has_Char_In_Set("a-b", "-/"));
  EXPECT_FALSE(Has_Char_In_Set(" ab ", " "));  // the blanks are trimmed away
  EXPECT_TRUE(Has_Char_Not_In_Set("12a", "0123456789"));
  EXPECT_FALSE(Has_Char_Not_In_Set(" 12 ", "0123456789"));
}

// Two null values are the same however they are written, so "0000-00-00" equals "0". Other texts
// are compared without regard to Latin case.
TEST(Text, SameValue) {
  struct Row {
    const char* name;
    std::string a, b;
    bool same;
  };
  const std::vector<Row> rows = {
      {"zero and empty", "0", "", true},
      {"empty date and empty", "0000-00-00", "", true},
      {"empty date and zero", "0000-00-00", "0", true},
      {"case ignored", "abc", "ABC", true},
      {"arabic equal", kArabic, kArabic, true},
      {"different", "abc", "abd", false},
      {"zero and one", "0", "1", false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Same_Value_Text(r.a, r.b), r.same) << r.name;
    EXPECT_EQ(Same_Value_Text2(r.a, r.b), r.same) << r.name;
    EXPECT_EQ(Not_Same_Value_Text(r.a, r.b), !r.same) << r.name;
  }
  // The normal form explains the rows above: null values become "" and other texts are
  // upper-cased, after which a plain comparison is enough.
  EXPECT_EQ(Norm_Value_Text("0.00"), "");
  EXPECT_EQ(Norm_Value_Text("ab"), "AB");
}

TEST(Text, CharacterClasses) {
  EXPECT_TRUE(Is_Latin_Letter("q"));
  EXPECT_TRUE(Is_Latin_Letter("Q"));
  EXPECT_FALSE(Is_Latin_Letter("1"));
  EXPECT_FALSE(Is_Latin_Letter("\xC7"));
  EXPECT_FALSE(Is_Latin_Letter(""));
  EXPECT_TRUE(Is_Digit_Text("7"));
  EXPECT_FALSE(Is_Digit_Text("a"));
  EXPECT_TRUE(Is_Digit_Char('0'));
  // The slash is the byte just before '0', so this checks the lower edge of the digit range.
  EXPECT_FALSE(Is_Digit_Char('/'));

  EXPECT_FALSE(Is_Letter_Char('\x80'));  // 128 itself is not a letter
  EXPECT_TRUE(Is_Letter_Char('\x81'));
  EXPECT_TRUE(Is_Letter_Char('\xFF'));
  EXPECT_TRUE(Is_Identifier_Char('_'));
  EXPECT_FALSE(Is_Identifier_Char('-'));

  // An empty text passes because it has no wrong character. A caller that needs a name must test
  // for emptiness separately.
  EXPECT_TRUE(Is_Identifier_Text(""));
  EXPECT_TRUE(Is_Identifier_Text("S_SERIAL" + kArabic));
  EXPECT_FALSE(Is_Identifier_Text("A.B"));
  // Both length routines give 2 for "AB.C". They differ when every character is allowed: this one
  // answers -1, and Identifier_Prefix_Length answers the full length, 3.
  EXPECT_EQ(Identifier_Length("AB.C"), 2);
  EXPECT_EQ(Identifier_Length("ABC"), -1);
  EXPECT_EQ(Identifier_Prefix_Length("AB.C"), 2);
  EXPECT_EQ(Identifier_Prefix_Length("ABC"), 3);
  // The position counts from one, and -1 means that no such character was found, which includes
  // the empty text.
  EXPECT_EQ(First_Non_Digit_Pos("12a"), 3);
  EXPECT_EQ(First_Non_Digit_Pos("123"), -1);
  EXPECT_EQ(First_Non_Digit_Pos(""), -1);

  // Characters that are not allowed are replaced and not removed, so the length stays the same.
  // Arabic bytes count as letters and are kept.
  EXPECT_EQ(Identifier_Text("a b-c" + kArabic), "a_b_c" + kArabic);
  EXPECT_EQ(Identifier_Text_With("a.b", '$'), "a$b");
  // A fill character of 0 selects the underscore; no zero byte is put into the text.
  EXPECT_EQ(Identifier_Text_With("a.b", 0), "a_b");
  EXPECT_EQ(Identifier_Chars("a.b c"), "a.b c");

  EXPECT_EQ(Is_Date_Separator("-"), '1');
  EXPECT_EQ(Is_Date_Separator("/"), '1');
  EXPECT_EQ(Is_Date_Separator("\\"), '1');
  EXPECT_EQ(Is_Date_Separator("."), '0');
  EXPECT_TRUE(Ends_With_Hash_Or_Percent("50%"));
  EXPECT_TRUE(Ends_With_Hash_Or_Percent("##"));
  EXPECT_FALSE(Ends_With_Hash_Or_Percent(""));

  // The index counts from zero, unlike the text positions used elsewhere.
  EXPECT_EQ(Letter_Of_Index(0), "A");
  EXPECT_EQ(Letter_Of_Index(1), "B");
  // The code is the unsigned byte value, so '\xFF' gives 255 and not -1 where char is signed.
  EXPECT_EQ(Char2Code('\xFF'), 255);
  EXPECT_EQ(Int2Char(200), '\xC8');
  EXPECT_EQ(Code2Char(65), 'A');
}

// Positions count from one and a count of -1 means up to the end. A start below one is moved to
// one without shortening the count: position 0 with count 2 gives "AB", not "A".
TEST(Text, CopyTextBounds) {
  struct Row {
    const char* name;
    int pos, count;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"middle", 2, 3, "BCD"},
      {"to the end", 3, -1, "CDE"},
      {"position below one counts as one", 0, 2, "AB"},
      {"negative position", -5, 1, "A"},
      {"count past the end stops", 4, 10, "DE"},
      {"count zero", 2, 0, ""},
      {"position past the end", 6, 1, ""},
      {"last byte", 5, 1, "E"},
  };
  for (const Row& r : rows) EXPECT_EQ(Copy_Text("ABCDE", r.pos, r.count), r.expected) << r.name;
  EXPECT_EQ(Copy_Text("", 1, -1), "");
  EXPECT_EQ(Char_At("ABC", 2), "B");
  EXPECT_EQ(Char_At("ABC", 4), "");
  // The length is counted in bytes, which matches characters here because cp1256 uses one byte for
  // each.
  EXPECT_EQ(Text_Length(kArabic), 3);
}

TEST(Text, BytesAtPositions) {
  // Positions outside 1 to the length give 0. A zero byte stored in the text would give the same
  // answer.
  EXPECT_EQ(Get_Char_At("ABC", 0), 0);
  EXPECT_EQ(Get_Char_At("ABC", 4), 0);
  EXPECT_EQ(Get_Char_At("", 1), 0);
  EXPECT_EQ(Get_Char_At("ABC", 3), 'C');

  std::string s = "ABC";
  Set_Char_At(s, 2, 'x');
  // Writes at 0 and at 4 are ignored. Set_Char_At does not lengthen the text, so only the change
  // at 2 shows.
  Set_Char_At(s, 0, 'y');
  Set_Char_At(s, 4, 'z');
  EXPECT_EQ(s, "AxC");

  EXPECT_EQ(Insert_Text("ABC", "xy", 2), "AxyBC");
  // A position past the end appends, where Set_Char_At would do nothing.
  EXPECT_EQ(Insert_Text("ABC", "xy", 10), "ABCxy");
  EXPECT_EQ(Insert_Text("ABC", "xy", 1), "xyABC");
  EXPECT_EQ(Delete_Text("ABCDE", 2, 2), "ADE");
  EXPECT_EQ(Delete_Text("ABCDE", 4, 10), "ABC");
  // Delete_Text ignores a position below one, whereas Copy_Text treats it as one. Cutting a text
  // with both calls therefore needs a valid position.
  EXPECT_EQ(Delete_Text("ABCDE", 0, 2), "ABCDE");
  EXPECT_EQ(Delete_Text("ABCDE", 6, 1), "ABCDE");
  EXPECT_EQ(Delete_Chars("ABCDE", 1, 1), "BCDE");
}

TEST(Text, Searching) {
  // Results count from one, leaving 0 free to mean not found. Pos_Text ignores Latin case, and an
  // empty search text is never found.
  EXPECT_EQ(Pos_Text("b", "ABC"), 2);
  EXPECT_EQ(Pos_Text("", "ABC"), 0);
  EXPECT_EQ(Pos_Text("x", "ABC"), 0);
  EXPECT_EQ(Pos_Text(kArabic, "ab" + kArabic), 3);
  EXPECT_EQ(Pos_Upper("Bc", "abc"), 2);

  // The result is the match position plus one: callers count on it.
  EXPECT_EQ(Pos_Text_From("ABC DEF", 4, " "), 5);
  // "DEF" starts at 5, so the answer is 6. The search includes the start position itself, and
  // since a match gives at least 2, 0 can only mean not found.
  EXPECT_EQ(Pos_Text_From("ABC DEF", 1, "def"), 6);
  EXPECT_EQ(Pos_Text_From("ABC DEF", 6, "abc"), 0);
  EXPECT_EQ(Pos_Text_From("ABC", 9, "a"), 0);

  // Unlike Pos_Text_From, this returns the position itself. The dashes stand at 2 and 4: a start
  // of 3 finds 4, and a start of 2 finds 2.
  EXPECT_EQ(Char_Pos_From("a-b-c", 3, "-"), 4);
  EXPECT_EQ(Char_Pos_From("a-b-c", 2, "-"), 2);
  EXPECT_EQ(Char_Pos_From("a-b-c", 6, "-"), 0);
  EXPECT_EQ(Char_Pos_From("abc", 1, "B"), 0);  // exact bytes

  EXPECT_EQ(Last_Pos_Text("bc", "abcabc"), 5);
  EXPECT_EQ(Last_Pos_Text("aa", "aaa"), 2);  // overlapping
  EXPECT_EQ(Last_Pos_Text("x", "abc"), 0);

  // The dashes are at 5 and 8, so the second is 8; asking for more than there are gives 0.
  EXPECT_EQ(Nth_Pos_Text("2024-05-06", "-", 2), 8);
  EXPECT_EQ(Nth_Pos_Text("2024-05-06", "-", 3), 0);

  // Matches may overlap: "aa" is counted at 1 and at 2. The count can thus be higher than the
  // number of replacements possible in the same text.
  EXPECT_EQ(Count_Occurrences("aaa", "aa"), 2);
  EXPECT_EQ(Count_Occurrences("aAaA", "a"), 4);
  EXPECT_EQ(Count_Occurrences("abc", ""), 0);
  EXPECT_EQ(Count_Occurrences("", "a"), 0);

  std::string s = "x AND y and z";
  // The text is changed in place and the result is the position where the match stood. Only the
  // first match goes, and the blanks on both sides of it stay, which leaves two in a row.
  EXPECT_EQ(Delete_First_Text(s, "and"), 3);
  EXPECT_EQ(s, "x  y and z");
  EXPECT_EQ(Delete_First_Text(s, "or"), 0);
  EXPECT_EQ(s, "x  y and z");
}

TEST(Text, TextBetweenComparesBytes) {
  // Both bounds belong to the range. Dates can be compared as text because year, month and day
  // stand in that order with fixed widths.
  EXPECT_EQ(Is_Text_Between("2024-02-29", "2024-01-01", "2024-12-31"), '1');
  EXPECT_EQ(Is_Text_Between("2025-01-01", "2024-01-01", "2024-12-31"), '0');
  EXPECT_EQ(Is_Text_Between("2024-01-01", "2024-01-01", "2024-01-01"), '1');
  // Arabic bytes sort above every Latin letter (unsigned byte order).
  EXPECT_EQ(Text_In_Range(kArabic, "A", "z"), '0');
  EXPECT_EQ(Text_In_Range(kArabic, "A", "\xFF"), '1');
  // Shorter first on a common prefix.
  EXPECT_EQ(Text_In_Range("AB", "ABC", "ZZZ"), '0');
}

// The width is a minimum, so a longer text comes back whole. Code that builds fixed-width keys has
// to check the length itself.
TEST(Text, PaddingNeverCuts) {
  EXPECT_EQ(Pad_Left("7", '0', 3), "007");
  EXPECT_EQ(Pad_Right("ab", ' ', 4), "ab  ");
  EXPECT_EQ(Pad_Left("12345", '0', 3), "12345");
  EXPECT_EQ(Pad_Right("12345", '0', 3), "12345");
  EXPECT_EQ(Pad_Left("", '*', 2), "**");
}

TEST(Text, Repeats) {
  EXPECT_EQ(Repeat_Char('-', 3), "---");
  EXPECT_EQ(Repeat_Char('-', -1), "");
  EXPECT_EQ(Char_Text_Of(2, 'x'), "xx");
  // Here 0 is an ordinary fill byte and gives three real zero bytes, unlike the 0 passed to
  // Identifier_Text_With. The expected text needs an explicit length because a literal would end
  // at the first zero.
  EXPECT_EQ(Char_Text_Of(3, 0), std::string(3, '\0'));
  EXPECT_EQ(Repeat_Text("ab", 3), "ababab");
  EXPECT_EQ(Repeat_Text("ab", 0), "");
}

// A text of blanks only gives "" before any replacement, so replacing ' ' by 'x' in three blanks
// does not give "xxx". Remove_Non_Printable drops bytes below 32, tab included, but keeps the
// blank and byte 127.
TEST(Text, CharReplacementsAndRemovals) {
  Check({
      {"replace char", [](const std::string& s) { return Replace_Char(s, '/', '-'); }, "a/b/c", "a-b-c"},
      {"replace char of blanks gives empty", [](const std::string& s) { return Replace_Char(s, ' ', 'x'); },
       "   ", ""},
      {"replace char with zero removes", [](const std::string& s) { return Replace_Char(s, '/', 0); },
       "a/b/", "ab"},
      {"replace char with text", [](const std::string& s) { return Replace_Char_With_Text(s, '\'', "''"); },
       "it's", "it''s"},
      {"replace char with text of blank", [](const std::string& s) { return Replace_Char_With_Text(s, ' ', "x"); },
       " \t", ""},
      {"remove char", [](const std::string& s) { return Remove_Char(s, ','); }, "1,234,567", "1234567"},
      {"remove char byte", [](const std::string& s) { return Remove_Char_Byte(s, '\xC7'); }, kArabic, "\xE1\xE3"},
      {"remove blanks keeps tabs", Remove_Blanks, " a\tb c ", "a\tbc"},
      {"remove char set", [](const std::string& s) { return Remove_Char_Set(s, "-/"); }, "2024-01/02", "20240102"},
      {"remove digits", Remove_Digits, "a1b22c" + kArabic, "abc" + kArabic},
      {"remove non printable", Remove_Non_Printable, std::string("a\x01\tb\x1F\x20\x7F", 7), "ab \x7F"},
      {"crlf pair to blank, lone cr and lf stay", Replace_CRLF_Space, "a\r\nb\rc\nd", "a b\rc\nd"},
      {"lf cr is not a pair", Replace_CRLF_Space, "a\n\rb", "a\n\rb"},
  });
}

// The search ignores Latin case, and the new text is not searched again, so "aa" with "a" replaced
// by "aa" ends as "aaaa". Removing the only content is refused: "xx" without "x" stays "xx", while
// "axbx" becomes "ab".
TEST(Text, ReplaceAllText) {
  struct Row {
    const char* name;
    std::string text, old_text, new_text, expected;
  };
  const std::vector<Row> rows = {
      {"case ignored, new kept as given", "aXbX", "x", "-", "a-b-"},
      {"only occurrences and empty new gives the text back", "xx", "x", "", "xx"},
      {"removal", "axbx", "x", "", "ab"},
      {"equal ignoring case leaves text", "abc", "B", "b", "abc"},
      {"longer old", "select * from T where T.a", "t.", "Q.", "select * from T where Q.a"},
      {"new contains old does not loop", "aa", "a", "aa", "aaaa"},
      {"empty old leaves text", "abc", "", "x", "abc"},
      {"no occurrence", "abc", "z", "y", "abc"},
      {"arabic", kArabic + "-" + kArabic, "-", "+", kArabic + "+" + kArabic},
  };
  for (const Row& r : rows) EXPECT_EQ(Replace_All_Text(r.text, r.old_text, r.new_text), r.expected) << r.name;
}

TEST(Text, SmallBuilders) {
  // A dot anywhere in the text is enough to leave it alone, and a blank text gets none.
  EXPECT_EQ(Add_Dot_If_None("abc"), "abc.");
  EXPECT_EQ(Add_Dot_If_None("a.bc"), "a.bc");
  EXPECT_EQ(Add_Dot_If_None("  "), "  ");

  // The path is trimmed before the slash is added. A closing backslash also counts as a separator,
  // and an empty path stays empty so that it does not turn into the root folder.
  EXPECT_EQ(Add_Path_Slash(" /data/rep "), "/data/rep/");
  EXPECT_EQ(Add_Path_Slash("/data/"), "/data/");
  EXPECT_EQ(Add_Path_Slash("Rep\\"), "Rep\\");
  EXPECT_EQ(Add_Path_Slash(""), "");

  EXPECT_EQ(Tbl_Name("ITEM", "01"), "TBL_ITEM_01");
  // An empty second part also drops its underscore.
  EXPECT_EQ(Tbl_Name("ITEM", ""), "TBL_ITEM");

  // An empty default becomes the number 0, so a text column has to pass a quoted default such as
  // ''. The expression is placed in the result twice.
  EXPECT_EQ(Sql_Null_Case("SUM(A.QTY)", ""), "case when SUM(A.QTY) is null then 0 else SUM(A.QTY) end");
  EXPECT_EQ(Sql_Null_Case("A.NAME", "''"), "case when A.NAME is null then '' else A.NAME end");
}

TEST(Text, IncLastChar) {
  EXPECT_EQ(Inc_Last_Char("AB"), "AC");
  // An empty text gives a single byte of value 2 and not an empty result.
  EXPECT_EQ(Inc_Last_Char(""), std::string(1, '\x02'));
  // There is no carry into the byte before, so this result sorts below its input. A caller that
  // uses the routine to get an upper bound cannot rely on it for texts ending in 255.
  EXPECT_EQ(Inc_Last_Char("A\xFF"), std::string("A\0", 2));  // 255 wraps to 0
  EXPECT_EQ(Inc_Last_Char("A\x7F"), "A\x80");
}

// Length is tested first, so "a1" gives -1076 although it also lacks a symbol. A compound password
// needs a letter, a digit and another character, and blanks at the ends do not count as that
// character.
TEST(Text, CheckPasswordText) {
  struct Row {
    const char* name;
    std::string password;
    int min_length;
    T_Logic compound;
    int expected;
  };
  const std::vector<Row> rows = {
      {"too short", "abc", 6, '0', -1076},
      {"too short wins over compound", "a1", 6, '1', -1076},
      {"letters and digits not compound", "abcd1234", 6, '1', -1077},
      {"letters digits and a symbol", "abc123#x", 6, '1', 0},
      {"no minimum", "", 0, '0', 0},
      {"compound not required", "abcdefgh", 6, '0', 0},
      {"arabic letters count as letters", kArabic + "12!", 0, '1', 0},
      {"blanks around are not the symbol", " abc123 ", 0, '1', -1077},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Check_Password_Text(r.password, r.min_length, r.compound), r.expected) << r.name;
  }
}

TEST(Text, ByteArrays) {
  // The explicit length of 4 keeps the embedded zero byte, which would otherwise end the text
  // after "a".
  const std::string with_zero("a\0" "b\xC7", 4);
  t_char_array bytes = Text2Char_Array(with_zero);
  // This is an ASSERT because the next line reads index 3, which a shorter array would not have.
  ASSERT_EQ(bytes.size(), 4u);
  EXPECT_EQ(bytes[3], 0xC7);
  EXPECT_EQ(Char_Array2Text(bytes), with_zero);
  EXPECT_EQ(Char_Array2Text({}), "");

  // The zero byte goes from the middle and the later bytes move up, leaving 3 of the 4.
  Remove_Zero_Bytes(bytes);
  EXPECT_EQ(Char_Array2Text(bytes), "ab\xC7");

  Set_Char_Array_Length(bytes, 6);
  ASSERT_EQ(bytes.size(), 6u);
  // Array indexes count from zero, unlike text positions. Index 2 overwrites the byte \xC7, and
  // the two bytes left over from growing to 6 are zero.
  EXPECT_EQ(Put_Text_In_Char_Array(bytes, 2, "XY"), 2);
  EXPECT_EQ(Char_Array2Text(bytes), std::string("abXY\0\0", 6));

  // Bytes that would fall outside the array are not written.
  EXPECT_EQ(Put_Text_In_Char_Array(bytes, 4, "1234"), 2);
  // From index 4 only 6 - 4 = 2 bytes fit, so "12" is written and the result is 2, not 4. The
  // array does not grow.
  EXPECT_EQ(Char_Array2Text(bytes), "abXY12");
  // Index 6 is one past the last byte. This and the negative index write nothing and return 0.
  EXPECT_EQ(Put_Text_In_Char_Array(bytes, 6, "z"), 0);
  EXPECT_EQ(Put_Text_In_Char_Array(bytes, -1, "z"), 0);
  EXPECT_EQ(Char_Array2Text(bytes), "abXY12");
}

}  // namespace
}  // namespace vdo
