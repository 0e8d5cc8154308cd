// Code formats: lengths, masks, normalising typed codes, levels and the
// hierarchy, next ids, search patterns, emptiness, segments, level tables and
// the flat form.
#include "core/code_format.h"
#include "kit/core_test_services.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>


namespace vdo {
namespace {

// Level widths (level 1 first), separator, zero padding, prefix, postfix.
struct format_spec {
  // The defaults let a row name just its widths and separator; padding, prefix and postfix follow
  // in that order when a row needs them.
  format_spec(std::vector<int> w, std::string sep, T_Logic p = kLogicFalse, std::string pre = "",
              std::string post = "")
      : widths(std::move(w)), separator(std::move(sep)), pad(p), prefix(std::move(pre)), postfix(std::move(post)) {}
  std::vector<int> widths;
  std::string separator;
  T_Logic pad;
  std::string prefix;
  std::string postfix;
};

// A new format starts with level 1 at width 20. That width is cleared first, then the widths go in
// from level 1 up, so {2, 2, 3} becomes levels 1, 2 and 3. The caller owns the result, and rows
// that test a mask set it afterwards.
std::unique_ptr<O_Format> make_format(const format_spec& spec) {
  auto f = O_Format::Create();
  f->Levels().Put(1, 0);
  for (std::size_t i = 0; i < spec.widths.size(); ++i) f->Levels().Put(static_cast<int>(i) + 1, spec.widths[i]);
  f->SetSeparator(spec.separator);
  f->SetPad_Zero(spec.pad);
  f->SetPrefix(spec.prefix);
  f->SetPostfix(spec.postfix);
  return f;
}

// The format of most hierarchy cases: 2-2-3, "-", zero padded.
std::unique_ptr<O_Format> levels_223() { return make_format({{2, 2, 3}, "-", kLogicTrue}); }

// For 2-2-3 the running lengths are 2, then 2+1+2 = 5, then 5+1+3 = 9, and the levels start at
// positions 1, 4 and 7, counted from 1. A separator of two characters still adds one position, so
// 2-2 gives 5. Prefix and postfix lie inside the length: 8 with "AB" and "Z" leaves a net length
// of 8-2-1 = 5.
TEST(CodeFormatTest, LengthsCountEachSeparatorAsOnePosition) {
  struct row {
    const char* name;
    format_spec spec;
    int length, net_length, max_levels;
    std::vector<int> level_lengths;  // Level_Length(1..)
    std::vector<int> starts;         // Get_Level_Start_Pos(1..)
  };
  const std::vector<row> rows = {
      {"new format", {{20}, ""}, 20, 20, 1, {20}, {1}},
      {"3.2", {{3, 2}, "."}, 6, 6, 2, {3, 6}, {1, 5}},
      {"2-2-3", {{2, 2, 3}, "-"}, 9, 9, 3, {2, 5, 9}, {1, 4, 7}},
      {"two-character separator", {{2, 2}, "::"}, 5, 5, 2, {2, 5}, {1, 4}},
      {"no separator", {{2, 2, 2}, ""}, 6, 6, 3, {2, 4, 6}, {1, 3, 5}},
      {"prefix and postfix", {{8}, "", kLogicFalse, "AB", "Z"}, 8, 5, 1, {8}, {1}},
  };
  for (const row& r : rows) {
    auto f = make_format(r.spec);
    EXPECT_EQ(f->Length(), r.length) << r.name;
    EXPECT_EQ(f->Net_Length(), r.net_length) << r.name;
    EXPECT_EQ(f->Max_levels(), r.max_levels) << r.name;
    for (std::size_t i = 0; i < r.level_lengths.size(); ++i) {
      EXPECT_EQ(f->Level_Length(static_cast<int>(i) + 1), r.level_lengths[i]) << r.name << " level " << i + 1;
      EXPECT_EQ(f->Get_Level_Start_Pos(static_cast<int>(i) + 1), r.starts[i]) << r.name << " level " << i + 1;
    }
  }
}

TEST(CodeFormatTest, SettingsLengthAndMaskWriters) {
  O_Format f;
  EXPECT_EQ(f.data_type(), IS_TEXT);
  EXPECT_EQ(f.Mask_Char(), mcChar);
  // A separator made of a single zero character counts as none at all.
  f.SetSeparator(std::string(1, '\0'));
  EXPECT_EQ(f.Separator(), "");
  EXPECT_EQ(f.Has_Separator(), '0');
  f.SetSeparator("-");
  EXPECT_EQ(f.Has_Separator(), '1');

  f.SetSeparator("");
  f.SetLength(6);
  EXPECT_EQ(f.Length(), 6);
  f.SetEdit_Format("99-99-99-99");  // cut to the length
  EXPECT_EQ(f.Edit_Format(), "99-99-");
  EXPECT_EQ(f.User_Format(), '1');
  f.SetEdit_Format("");
  EXPECT_EQ(f.User_Format(), '0');

  // With several levels the widths and separators decide the length, 2+1+2+1+3 = 9, so both
  // SetLength(4) and the mask leave the format as it was.
  auto multi = levels_223();
  multi->SetLength(4);
  multi->SetEdit_Format("9999");
  EXPECT_EQ(multi->Length(), 9);
  EXPECT_EQ(multi->Edit_Format(), "");
}

// Three masks are compared. Levels_Format() keeps c for level 1 even in a padded format, the
// absolute mask turns every c of a padded format into 9, and Get_Edit_Format() adds the prefix:
// width 6 with "AB" has 6-2 = 4 nines, and "cc" in front makes 6 again.
TEST(CodeFormatTest, EditMasks) {
  struct row {
    const char* name;
    format_spec spec;
    std::string edit_format;
    std::string levels_format, absolute, whole;
    int length_after;
  };
  const std::vector<row> rows = {
      {"padded levels", {{2, 2, 3}, "-", kLogicTrue}, "", "cc-99-999", "99-99-999", "99-99-999", 9},
      {"unpadded levels", {{2, 2, 3}, "-"}, "", "cc-cc-ccc", "cc-cc-ccc", "cc-cc-ccc", 9},
      {"padded single level", {{5}, "", kLogicTrue}, "", "", "99999", "99999", 5},
      {"unpadded single level has no mask", {{5}, ""}, "", "", "", "", 5},
      {"explicit mask fixes the length", {{10}, ""}, "99/cc", "", "99/cc", "99/cc", 5},
      {"padded explicit mask", {{10}, "", kLogicTrue}, "99/cc", "", "99/99", "99/99", 5},
      {"padded with prefix covers the net part", {{6}, "", kLogicTrue, "AB"}, "", "", "9999", "cc9999", 6},
  };
  for (const row& r : rows) {
    auto f = make_format(r.spec);
    // Must come before the reads below, since an explicit mask also sets the length: "99/cc" takes
    // the format from 10 to 5.
    f->SetEdit_Format(r.edit_format);
    EXPECT_EQ(f->Levels_Format(), r.levels_format) << r.name;
    EXPECT_EQ(f->Absolute_Edit_Format(), r.absolute) << r.name;
    EXPECT_EQ(f->Get_Edit_Format(), r.whole) << r.name;
    EXPECT_EQ(f->Length(), r.length_after) << r.name;
  }
}

TEST(CodeFormatTest, PrefixFormatGoesInFrontAndALoopOfPrefixFormatsEnds) {
  auto year = make_format({{2}, "", kLogicTrue});
  auto f = make_format({{6}, "", kLogicTrue});
  // The format is handed over as a plain pointer and year stays owned by the test, so year has to
  // live as long as f is asked for its mask.
  f->SetPrefix_Format(year.get());
  EXPECT_EQ(f->Absolute_Edit_Format(), "999999");  // "99" + "999999" cut to 6

  f->SetEdit_Format("c/cccc");
  EXPECT_EQ(f->Absolute_Edit_Format(), "999/99");  // "99" + "9/9999" cut to 6

  // A prefix format that leads back to the format itself.
  year->SetPrefix_Format(f.get());
  // Following the prefix formats without noticing the loop would never return. The results also
  // stay within each format's own length, 2 for year and 6 for f.
  EXPECT_EQ(year->Absolute_Edit_Format(), "99");
  f->SetPrefix_Format(f.get());
  EXPECT_EQ(f->Absolute_Edit_Format(), "9/9999");
}

// Typed text is laid over the mask position by position. "0102" on 99-99-999 puts 0 and 1 into
// level 1, loses its third character to the separator and puts the 2 into the first place of level
// 2, which gives "01-20-000". A padded single level without a mask is instead filled from the
// right, so "12" becomes "00012".
TEST(CodeFormatTest, AdjustFormatText) {
  struct row {
    const char* name;
    format_spec spec;
    std::string edit_format;
    std::string typed, stored;
  };
  // The prefix rows depend on the net length, 6-2 = 4: "123" is shorter and gets "AB", while
  // "1234" already has 4 characters and is taken as it is.
  const std::vector<row> rows = {
      {"level parts left-aligned", {{2, 2, 3}, "-", kLogicTrue}, "", "01", "01-00-000"},
      {"two levels typed", {{2, 2, 3}, "-", kLogicTrue}, "", "01-02", "01-02-000"},
      {"one digit fills level 1 from the left", {{2, 2, 3}, "-", kLogicTrue}, "", "1", "10-00-000"},
      {"empty code of a padded format", {{2, 2, 3}, "-", kLogicTrue}, "", "", "00-00-000"},
      {"null value typed", {{2, 2, 3}, "-", kLogicTrue}, "", " 0 ", "00-00-000"},
      {"separator position takes the literal", {{2, 2, 3}, "-", kLogicTrue}, "", "0102", "01-20-000"},
      {"unpadded levels keep blanks, trailing ones dropped", {{2, 2}, "-"}, "", "01", "01-"},
      {"no separator", {{2, 2, 2}, "", kLogicTrue}, "", "0102", "010200"},
      {"single level right-aligned", {{5}, "", kLogicTrue}, "", "12", "00012"},
      {"single level trimmed", {{5}, "", kLogicTrue}, "", " 12 ", "00012"},
      {"single level zero", {{5}, "", kLogicTrue}, "", "0", "00000"},
      {"longer than the mask is not cut", {{5}, "", kLogicTrue}, "", "123456", "123456"},
      {"prefix on a short code", {{6}, "", kLogicFalse, "AB"}, "", "123", "AB123"},
      {"no prefix at exactly the net length", {{6}, "", kLogicFalse, "AB"}, "", "1234", "1234"},
      {"postfix", {{6}, "", kLogicFalse, "", "X"}, "", "12", "12X"},
      // The padded net part always reaches the net length: the prefix stays
      // for the dictionary's own adjusting to add.
      {"padded code with prefix", {{6}, "", kLogicTrue, "AB"}, "", "12", "0012"},
      {"mask: blanks under 9 become 0", {{10}, ""}, "99-99", "1", "10-00"},
      {"mask: literals replace what was typed", {{10}, ""}, "99-99", "12345", "12-45"},
      {"mask: blanks under c stay", {{10}, ""}, "cc/99", "A", "A /00"},
      {"unpadded null value kept without a mask", {{5}, ""}, "", "0", "0"},
  };
  for (const row& r : rows) {
    auto f = make_format(r.spec);
    f->SetEdit_Format(r.edit_format);
    EXPECT_EQ(f->Adjust_Format_Text(r.typed), r.stored) << r.name;
  }

  // With the switch on, the text comes back untouched, blanks included. Without it the same format
  // would trim and pad, as it does for " 12 " above.
  auto f = make_format({{5}, "", kLogicTrue});
  f->Setdont_adjust_text(true);
  EXPECT_EQ(f->Adjust_Format_Text(" 7 "), " 7 ");
}

// The level of a code is the deepest one holding something other than zeros, so "00-00-100" is
// level 3 although the levels above it are empty. An empty code and an all-zero code both count as
// level 1.
TEST(CodeFormatTest, LevelsAndHierarchy) {
  auto f = levels_223();
  struct level_row {
    std::string code;
    int level;
    std::string net;
  };
  // The net text ends with the code's level: "01-02-000" loses its last part together with the
  // separator before it. A half-typed level such as the one in "01-1" counts as well.
  const std::vector<level_row> levels = {
      {"01-02-000", 2, "01-02"}, {"01-00-000", 1, "01"},   {"01-02-003", 3, "01-02-003"},
      {"00-00-000", 1, "00"},    {"", 1, ""},              {"01-1", 2, "01-1"},
      {"00-00-100", 3, "00-00-100"},
  };
  for (const level_row& r : levels) {
    EXPECT_EQ(f->Get_Level(r.code), r.level) << r.code;
    EXPECT_EQ(f->Get_Levels_Net_Text(r.code), r.net) << r.code;
    EXPECT_EQ(f->Get_Net_Text(r.code), r.net) << r.code;
  }

  struct cut_row {
    const char* name;
    format_spec spec;
    std::string code;
    int level;
    std::string cut;
  };
  // Level_Text() empties what lies below the wanted level, with zeros in a padded format and
  // blanks in an unpadded one. It never lengthens a code, so "01-02" cut to level 1 is "01-00".
  // Without a separator the blanks at the end are dropped, hence "0102". In "01::2" nothing is
  // taken for a separator, and the three characters after level 1 all become zeros.
  const std::vector<cut_row> cuts = {
      {"padded, to level 1", {{2, 2, 3}, "-", kLogicTrue}, "01-02-003", 1, "01-00-000"},
      {"padded, to level 2", {{2, 2, 3}, "-", kLogicTrue}, "01-02-003", 2, "01-02-000"},
      {"unpadded blanks", {{2, 2, 3}, "-"}, "01-02-003", 1, "01-  -   "},
      {"short code changed where it has characters", {{2, 2, 3}, "-", kLogicTrue}, "01-02", 1, "01-00"},
      {"two-character separator is never recognised", {{2, 2}, "::", kLogicTrue}, "01::2", 1, "01000"},
      {"no separator, padded", {{2, 2, 2}, "", kLogicTrue}, "010203", 1, "010000"},
      {"no separator, unpadded", {{2, 2, 2}, ""}, "010203", 2, "0102"},
      {"single level unchanged", {{6}, "", kLogicTrue}, "123456", 1, "123456"},
  };
  for (const cut_row& r : cuts)
    EXPECT_EQ(make_format(r.spec)->Level_Text(r.code, r.level), r.cut) << r.name;

  struct family_row {
    std::string father, son;
    T_Logic is_father, is_ancestor;
  };
  // Father means exactly one level up, ancestor any number of levels. A code is its own ancestor
  // but not its own father, as the row with "01-02-000" twice shows.
  const std::vector<family_row> family = {
      {"01-00-000", "01-02-000", '1', '1'}, {"01-00-000", "01-02-003", '0', '1'},
      {"01-02-000", "01-02-003", '1', '1'}, {"01-02-000", "01-02-000", '0', '1'},
      {"01-02-000", "01-00-000", '0', '0'}, {"01-00-000", "02-01-000", '0', '0'},
      {"01-02-000", "01-03-001", '0', '0'},
  };
  for (const family_row& r : family) {
    EXPECT_EQ(f->Is_Father(r.father, r.son), r.is_father) << r.father << " / " << r.son;
    EXPECT_EQ(f->Is_Ancestor(r.father, r.son), r.is_ancestor) << r.father << " / " << r.son;
  }

  // Without separators the widths alone divide the code: "010200" reads as 01, 02 and 00, so its
  // level is 2.
  auto flat = make_format({{2, 2, 2}, "", kLogicTrue});
  EXPECT_EQ(flat->Get_Level("010200"), 2);
  EXPECT_EQ(flat->Is_Father("010000", "010200"), '1');
}

// The last character of the code's own level is raised by character code, not as a number. 9 is
// followed by A, so "19" gives "1A" and not "20", and Z is followed by "[". A carry happens just
// at character code 255.
TEST(CodeFormatTest, NextIdAtSameLevelAndFirstSon) {
  struct row {
    const char* name;
    format_spec spec;
    std::string code, next;
  };
  // In the carry rows a position holding code 255 goes back to 0 and the one before it is raised:
  // "01-0" plus this character turns into "01-10". When both places of level 2 hold it, the carry
  // steps over the separator and raises level 1 to 02. If no position is left to raise, the code
  // comes back unchanged.
  const std::string ff(1, '\xFF');
  const std::vector<row> rows = {
      {"level 2", {{2, 2, 3}, "-", kLogicTrue}, "01-02-000", "01-03-000"},
      {"9 becomes A", {{2, 2, 3}, "-", kLogicTrue}, "01-09-000", "01-0A-000"},
      {"no carry past 9", {{2}, "", kLogicTrue}, "19", "1A"},
      {"after A", {{2}, "", kLogicTrue}, "1A", "1B"},
      {"after Z", {{2}, "", kLogicTrue}, "1Z", "1["},
      {"deepest level", {{2, 2, 3}, "-", kLogicTrue}, "01-02-009", "01-02-00A"},
      {"empty code", {{2, 2, 3}, "-", kLogicTrue}, "", ""},
      {"code 255 carries", {{2, 2, 3}, "-", kLogicTrue}, "01-0" + ff + "-000", "01-10-000"},
      {"carry skips the separator", {{2, 2, 3}, "-", kLogicTrue}, "01-" + ff + ff + "-000", "02-00-000"},
      {"no successor at all", {{3}, ""}, ff + ff + ff, ff + ff + ff},
  };
  for (const row& r : rows) EXPECT_EQ(make_format(r.spec)->Next_ID_At_Same_Level(r.code), r.next) << r.name;

  auto f = levels_223();
  // The first son is the code with the level below raised from its zeros: 00 becomes 01 under
  // level 1, and 000 becomes 001 under level 2.
  EXPECT_EQ(f->First_Son("01-00-000"), "01-01-000");
  EXPECT_EQ(f->First_Son("01-02-000"), "01-02-001");
  EXPECT_EQ(f->First_Son("01-02-003"), "01-02-004");  // deepest: its own level
  EXPECT_EQ(f->First_Son(""), "");
}

// Characters that carry nothing are removed from the end until one that does is met. In "12-30"
// under 99-99 the last 0 goes and the 3 stops it, giving "12-3"; in "12-00" both zeros and then
// the dash go, giving "12". Leading zeros stay, as " 01200 " becoming "012" shows.
TEST(CodeFormatTest, NetTexts) {
  struct row {
    const char* name;
    format_spec spec;
    std::string edit_format, code, format_net;
  };
  const std::vector<row> rows = {
      {"padded, trailing zeros and blanks", {{6}, "", kLogicTrue}, "", " 01200 ", "012"},
      {"padded, all zeros", {{6}, "", kLogicTrue}, "", "000", ""},
      {"unpadded, trimmed", {{6}, ""}, "", " 1200 ", "1200"},
      {"mask: zeros under 9 and literals under themselves", {{10}, ""}, "99-99", "12-00", "12"},
      {"mask: blanks under c", {{10}, ""}, "cc/cc", "AB/  ", "AB"},
      {"mask: a significant position stops", {{10}, ""}, "99-99", "12-30", "12-3"},
  };
  for (const row& r : rows) {
    auto f = make_format(r.spec);
    f->SetEdit_Format(r.edit_format);
    EXPECT_EQ(f->Get_Format_Net_Text(r.code), r.format_net) << r.name;
    EXPECT_EQ(f->Get_Search_Net_Text(r.code), r.format_net) << r.name;
  }

  auto plain = make_format({{6}, "", kLogicTrue});
  EXPECT_EQ(plain->Get_Net_Text("001200"), "001200");  // no mask of its own
  // For segments, zeros, blanks, dashes and both slashes are dropped from the end. A text made of
  // nothing else, such as "0-0", is kept whole instead of becoming empty.
  EXPECT_EQ(plain->Get_Segments_Search_Net_Text("AB-00/ \\"), "AB");
  EXPECT_EQ(plain->Get_Segments_Search_Net_Text("0-0"), "0-0");
  EXPECT_EQ(plain->Get_Segments_Net_Text("AB-00"), "AB-00");
}

// Zeros and blanks turn into the one-character wildcard "_". A code shorter than the format also
// gets "%" for the rest: "01-02" has 5 of 9 positions and gets it, "01-02-000" fills all 9 and
// does not.
TEST(CodeFormatTest, SearchPatterns) {
  auto f = levels_223();
  EXPECT_EQ(f->Get_Search_Text("01-02"), "_1-_2%");
  EXPECT_EQ(f->Get_Search_Text("01-02-000"), "_1-_2-___");
  EXPECT_EQ(f->Get_Search_Text("A 1"), "A_1%");
  EXPECT_EQ(f->Get_Search_Text(""), "%");

  // The pattern for sons is the net code, the separator and "%". Where there can be no sons, on
  // the deepest level or in a format with one level, and where there is no format, the code itself
  // comes back and matches just itself.
  EXPECT_EQ(Get_Format_Sons_Like_Text(f.get(), "01-02-000"), "01-02-%");
  EXPECT_EQ(Get_Format_Sons_Like_Text(f.get(), "01-00-000"), "01-%");
  EXPECT_EQ(Get_Format_Sons_Like_Text(f.get(), "01-02-003"), "01-02-003");
  EXPECT_EQ(Get_Format_Sons_Like_Text(nullptr, "01-02-000"), "01-02-000");
  EXPECT_EQ(Get_Format_Sons_Like_Text(make_format({{2, 2, 2}, "", kLogicTrue}).get(), "010000"), "01%");
  EXPECT_EQ(Get_Format_Sons_Like_Text(make_format({{6}, "", kLogicTrue}).get(), "000012"), "000012");
}

// Changes two answers of the test services: the driver name, which selects the wildcard, and one
// parameter, which shortens the text prefix. Other parameters go straight to the base
// implementation named in the call.
struct access_services : Core_Test_Services {
  std::string Get_Session_Native_Driver(const std::string&) override { return "MSACCESS"; }
  std::string Get_Main_Param_Text(const std::string& id, const std::string& param) override {
    if (param == "_OLD_DATE_PREFIX") return "1";
    return O_Session_Info::Get_Main_Param_Text(id, param);
  }
};

TEST(CodeFormatTest, SessionDriverAndPrefixLengthComeFromTheServices) {
  auto f = levels_223();
  // The prefix is what follows the leading "S": four characters here, "2024", and three, "024",
  // once the parameter below answers "1".
  EXPECT_EQ(f->Get_Text_Prefix("", "S", "S20240000001"), "2024");

  access_services fake;
  // The fake is a local object, so the previous services must be put back before it goes out of
  // scope; later tests would otherwise call into a destroyed object. The checks in between are
  // EXPECT, not ASSERT, so a failing one still reaches the restore.
  Saved_Core_Services previous = Register_Core_Test_Services(&fake);
  EXPECT_EQ(Get_Format_Sons_Like_Text(f.get(), "01-02-000"), "01-02-*");
  EXPECT_EQ(f->Get_Text_Prefix("", "S", "S0240000001"), "024");
  Restore_Core_Test_Services(previous);
}

// What counts as empty depends on the data type. A text is empty when just zeros and punctuation
// are left, a number when its value is 0, a date or time when its digits are zeros, and a logic
// value when it is false. A memo has to be blank.
TEST(CodeFormatTest, EmptinessAndEquality) {
  struct row {
    const char* name;
    format_spec spec;
    T_Data_Type type;
    std::string text;
    T_Logic empty;
  };
  const std::vector<row> empties = {
      {"blank", {{5}, ""}, IS_NUMBER, "  ", '1'},
      {"unpadded single level zeros", {{5}, ""}, IS_TEXT, "000", '1'},
      {"unpadded single level letter", {{5}, ""}, IS_TEXT, "00A", '0'},
      {"padded single level", {{5}, "", kLogicTrue}, IS_TEXT, "00-00", '1'},
      {"multi-level unpadded zeros", {{2, 2}, "-"}, IS_TEXT, "00-00", '1'},
      {"Arabic letters do not count", {{5}, "", kLogicTrue}, IS_TEXT, "0\xC7", '1'},
      {"number zero", {{5}, ""}, IS_NUMBER, "0.00", '1'},
      {"number", {{5}, ""}, IS_NUMBER, "0.01", '0'},
      {"empty date", {{10}, ""}, IS_DATE, "0000-00-00", '1'},
      {"date", {{10}, ""}, IS_DATE, "2024-01-01", '0'},
      {"midnight", {{8}, ""}, IS_TIME, "00:00:00", '1'},
      {"one second", {{8}, ""}, IS_TIME, "00:00:01", '0'},
      {"logic false", {{1}, ""}, IS_LOGIC, "0", '1'},
      {"logic true", {{1}, ""}, IS_LOGIC, "1", '0'},
      {"memo never empty unless blank", {{5}, ""}, IS_MEMO, "0", '0'},
  };
  for (const row& r : empties) {
    auto f = make_format(r.spec);
    f->Setdata_type(r.type);
    // The same question has three forms, two answering with the characters '1' and '0' and one
    // with a bool, and they have to agree on every row.
    EXPECT_EQ(f->empty_str(r.text), r.empty) << r.name;
    EXPECT_EQ(f->not_empty_str(r.text), r.empty == '1' ? '0' : '1') << r.name;
    EXPECT_EQ(f->empty_text(r.text), r.empty == '1') << r.name;
  }

  struct eq_row {
    const char* name;
    format_spec spec;
    T_Data_Type type;
    std::string a, b;
    bool equal;
  };
  // Equality is not the same as both being empty. The date "0000-00-00" is empty and still differs
  // from "", because dates are compared by their bytes, while "007" and "7" match by value. Two
  // empty codes of a text format match just when it is padded.
  const std::vector<eq_row> equalities = {
      {"padded empty codes", {{2}, "", kLogicTrue}, IS_TEXT, "00", "  ", true},
      {"unpadded empty codes differ", {{2}, ""}, IS_TEXT, "00", "  ", false},
      {"unknown type, padded", {{2}, "", kLogicTrue}, IS_UNKNOWN, "", "  ", true},
      {"numbers", {{3}, ""}, IS_NUMBER, "007", "7", true},
      {"different numbers", {{3}, ""}, IS_NUMBER, "7", "8", false},
      {"dates only byte for byte", {{10}, ""}, IS_DATE, "0000-00-00", "", false},
      {"logic", {{1}, ""}, IS_LOGIC, "1", "Y", true},
      {"same bytes", {{10}, ""}, IS_MEMO, "x", "x", true},
  };
  for (const eq_row& r : equalities) {
    auto f = make_format(r.spec);
    f->Setdata_type(r.type);
    EXPECT_EQ(f->is_equal(r.a, r.b), r.equal) << r.name;
    EXPECT_EQ(f->is_not_equal(r.a, r.b), !r.equal) << r.name;
  }
}

// The splitters append to the list they are given and leave clearing to the caller, which is why
// the list is emptied between most calls.
TEST(CodeFormatTest, SplittingIntoLevels) {
  auto f = levels_223();
  TStringList parts;
  EXPECT_EQ(f->text2stringlist("01-02-003", parts), 3);
  EXPECT_EQ(parts, (TStringList{"01", "02", "003"}));
  parts = {"kept"};
  EXPECT_EQ(f->text2stringlist("01-02", parts), 3);  // appends; stops when used up
  EXPECT_EQ(parts, (TStringList{"kept", "01", "02"}));
  parts.clear();
  // A missing separator gives 0 and adds nothing, so the caller can tell a text that does not fit
  // from one that merely ends early.
  EXPECT_EQ(f->text2stringlist("0102003", parts), 0);  // separator missing
  EXPECT_TRUE(parts.empty());

  parts.clear();
  // Here the separators do not fix the parts. "1-2-3" is read as 123 and cut by the widths: 12 for
  // level 1, 3 padded to 03 for level 2, and nothing left for level 3, which becomes 000.
  f->text_levels2stringlist("1-2-3", parts);
  EXPECT_EQ(parts, (TStringList{"12", "03", "000"}));
  EXPECT_EQ(f->set_separator_in_text("0102003"), "01-02-003");
  EXPECT_EQ(f->Get_text_without_separator("01-02-003"), "0102003");

  auto single = make_format({{5}, "", kLogicTrue});
  parts.clear();
  // For a single level the two calls differ: the first stores the padded code, the second the text
  // as it was typed.
  single->text_levels2stringlist("12", parts);
  single->text2stringlist("12", parts);
  EXPECT_EQ(parts, (TStringList{"00012", "12"}));
  EXPECT_EQ(single->set_separator_in_text("12"), "12");

  // A blank used as separator is not taken out, so the text comes back as it went in.
  auto blank_separator = make_format({{2, 2}, " "});
  EXPECT_EQ(blank_separator->Get_text_without_separator("01 02"), "01 02");

  // Writes the parts into the level table itself, whose entries are read from index 1, in line
  // with the level numbers.
  f->Assign_Level_Text("01-02-003");
  EXPECT_EQ(f->Levels().Rec_Levels[1].Text, "01");
  EXPECT_EQ(f->Levels().Rec_Levels[2].Text, "02");
  EXPECT_EQ(f->Levels().Rec_Levels[3].Text, "003");
}

// Two segments: a padded three-digit part and an unpadded two-character part.
std::unique_ptr<O_Format> segmented() {
  // The width 20 given here has no effect once segments are added: the length is then 3+1+2 = 6,
  // the two segments and one separator.
  auto f = make_format({{20}, "-"});
  auto first = std::make_unique<O_Segment>();
  first->SetDict_Format(*make_format({{3}, "", kLogicTrue}));
  auto second = std::make_unique<O_Segment>();
  second->Dict_Format().SetLength(2);
  second->SetAuto_Serial(kLogicTrue);
  // Adding moves the segment into the list, which owns it from then on; first and second are empty
  // afterwards.
  f->Segments().Add_Segment(std::move(first));
  f->Segments().Add_Segment(std::move(second));
  return f;
}

// Each segment brings its own padding, so the mask is "999-cc" and an empty code becomes "000-  ".
// The blanks at the end stay here, and adjusting that result again changes nothing.
TEST(CodeFormatTest, SegmentedCodes) {
  auto f = segmented();
  // Get_Segment() counts from 0 while Segment_Length() counts from 1, so both of these read the
  // three-digit part.
  EXPECT_EQ(f->Segments().Get_Segment(0)->Size(), 3);
  EXPECT_EQ(f->Length(), 6);
  EXPECT_EQ(f->Segment_Length(1), 3);
  EXPECT_EQ(f->Segments_Length(), 6);
  EXPECT_EQ(f->Net_Length(), 6);
  EXPECT_EQ(f->Absolute_Edit_Format(), "999-cc");
  EXPECT_EQ(f->Get_Edit_Format(), "999-cc");
  EXPECT_EQ(f->Adjust_Format_Text(""), "000-  ");
  EXPECT_EQ(f->Adjust_Format_Text("000-  "), "000-  ");
  EXPECT_EQ(f->Adjust_Format_Text("012-AB"), "012-AB");
  EXPECT_EQ(f->Get_Net_Text("012-AB"), "012-AB");
  EXPECT_EQ(f->Get_Search_Net_Text("012-00"), "012");
  EXPECT_EQ(f->Has_Auto_Serial_Segment(), '1');

  f->Data2Segments("012-AB");
  EXPECT_EQ(f->Segments().Get_Segment(0)->Segment_Text(), "012");
  EXPECT_EQ(f->Segments().Get_Segment(1)->Segment_Text(), "AB");
  // The separator decides the split and the parts are stored without padding. A text with no
  // separator fills the first segment and clears the second, which held "AB" until now.
  f->Data2Segments("7");
  EXPECT_EQ(f->Segments().Get_Segment(0)->Segment_Text(), "7");
  EXPECT_EQ(f->Segments().Get_Segment(1)->Segment_Text(), "");

  // A segment in the list is not added twice; deleting hands it back.
  O_Segments& list = f->Segments();
  // Ownership returns to the caller. The segment taken out was the one with the automatic serial,
  // so the format stops reporting one. An index outside the list gives null and changes nothing.
  std::unique_ptr<O_Segment> taken = list.Delete_Segment(1);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(f->Has_Auto_Serial_Segment(), '0');
  EXPECT_EQ(list.Delete_Segment(5), nullptr);
  EXPECT_EQ(list.Get_Segment(-1), nullptr);

  O_Segments copy;
  // The source is a temporary that is gone after this statement, so the checks below read segments
  // that belong to the copy.
  copy.Assign(segmented()->Segments());
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Get_Segment(1)->Auto_Serial(), '1');
  EXPECT_EQ(copy.Get_Segment(0)->Size(), 20);  // the segment's own format is not copied
}

TEST(CodeFormatTest, LevelTable) {
  O_Levels levels;
  EXPECT_EQ(levels.Count(), 1);
  EXPECT_EQ(levels.Level1(), 20);

  // Clears the width of 20 that a new table gives level 1.
  levels.Put(1, 0);
  levels.Add(4);  // no width anywhere: Count reads 1, so level 2
  EXPECT_EQ(levels.Level2(), 4);

  levels.Clear();
  levels.Put(1, 3);
  levels.Put(2, 2);
  levels.Put(3, 4);
  // Neither 100 nor 0 is a usable level number: the writes are ignored, and reading those levels
  // gives 0.
  levels.Put(100, 7);
  levels.Put(0, 7);
  EXPECT_EQ(levels.Get(0), 0);
  EXPECT_EQ(levels.Get(100), 0);
  // Deleting closes the gap: the widths 3, 2, 4 become 3, 4, and the old level 3 is now read as
  // level 2. A number above the count, as in the later call with 5, changes nothing.
  levels.Delete(2);
  EXPECT_EQ(levels.Count(), 2);
  EXPECT_EQ(levels.Level1(), 3);
  EXPECT_EQ(levels.Level2(), 4);
  EXPECT_EQ(levels.Level3(), 0);
  levels.Delete(5);
  EXPECT_EQ(levels.Count(), 2);

  levels.Rec_Levels[1].Text = "01";
  levels.Rec_Levels[2].Dict_Id = "D";
  // Raising the count keeps the widths already there and gives new levels 20, so 3, 4 becomes 3,
  // 4, 20, 20. Texts and dictionary ids are cleared, even those of levels that stay. Lowering the
  // count sets the widths above it to 0.
  levels.SetCount(4);
  EXPECT_EQ(levels.Count(), 4);
  EXPECT_EQ(levels.Level2(), 4);
  EXPECT_EQ(levels.Level3(), 20);
  EXPECT_EQ(levels.Rec_Levels[1].Text, "");
  EXPECT_EQ(levels.Rec_Levels[2].Dict_Id, "");
  levels.SetCount(1);
  EXPECT_EQ(levels.Count(), 1);
  EXPECT_EQ(levels.Level2(), 0);
}

// Takes one format through a plain copy and then through the flat form and back. The data type and
// the switch against adjusting stay behind in a plain copy, so they have to be set again where
// they matter.
TEST(CodeFormatTest, AssignAndTheFlatForm) {
  auto source = levels_223();
  source->SetId("F1");
  source->SetPrefix("P");
  source->SetDec(2);
  source->Setdata_type(IS_NUMBER);
  source->Setdont_adjust_text(true);
  source->Levels().Rec_Levels[1].Dict_Id = "D";

  O_Format copy;
  copy.Assign(*source);
  EXPECT_EQ(copy.Id(), "F1");
  EXPECT_EQ(copy.Length(), 9);
  EXPECT_EQ(copy.Separator(), "-");
  EXPECT_EQ(copy.Pad_Zero(), '1');
  EXPECT_EQ(copy.Prefix(), "P");
  EXPECT_EQ(copy.Dec(), 2);
  EXPECT_EQ(copy.Levels().Rec_Levels[1].Dict_Id, "D");
  EXPECT_EQ(copy.data_type(), IS_TEXT);  // not copied
  EXPECT_FALSE(copy.dont_adjust_text());

  // The flat form starts with one level of width 100, unlike O_Format with its 20.
  O_DLL_Dict_Format flat;
  EXPECT_EQ(flat.Length(), 100);
  EXPECT_EQ(flat.Max_levels(), 1);
  EXPECT_EQ(flat.Levels().Level1(), 100);
  flat.Assign(*source);
  EXPECT_EQ(flat.Length(), 9);
  EXPECT_EQ(flat.Max_levels(), 3);
  EXPECT_EQ(flat.Levels().Level3(), 3);

  O_Format back;
  back.Assign_DLL_Dict_Format(flat);
  EXPECT_EQ(back.Length(), 9);
  // A short code adjusted to "01-00-000" shows that the widths, the separator and the padding all
  // came back from the flat form.
  EXPECT_EQ(back.Adjust_Format_Text("01"), "01-00-000");
  EXPECT_EQ(back.Prefix(), "P");

  O_DLL_Dict_Format single;
  // The length has to be set before the mask, which is cut when it is stored: eleven nines leave
  // eight. Converting back also marks the mask as one given by the user.
  single.SetLength(8);
  single.SetEdit_Format("99999999999");
  EXPECT_EQ(single.Edit_Format(), "99999999");
  O_Format from_single;
  from_single.Assign_DLL_Dict_Format(single);
  EXPECT_EQ(from_single.Length(), 8);
  EXPECT_EQ(from_single.User_Format(), '1');
}

// The flat table keeps its count apart from the widths, unlike O_Levels, whose count follows from
// them. It starts at 0, and SetCount(100) is refused. The readers answer 0 for a level above the
// count, even when a width is stored there.
TEST(CodeFormatTest, FlatLevelTable) {
  O_DLL_Format_Levels levels;
  EXPECT_EQ(levels.Count(), 0);
  levels.SetCount(0);
  levels.SetCount(100);
  EXPECT_EQ(levels.Count(), 0);
  levels.Clear();
  EXPECT_EQ(levels.Count(), 1);
  levels.SetLevel1(5);
  levels.SetLevel2(6);  // above the count: ignored
  levels.Put(3, 7);     // written even above the count
  EXPECT_EQ(levels.Level2(), 0);
  EXPECT_EQ(levels.Level3(), 0);
  levels.Add(2);
  EXPECT_EQ(levels.Count(), 2);
  EXPECT_EQ(levels.Level2(), 2);

  O_Levels table;
  // The raw widths are 5, 2 and 7. The 7 was written while the count was 1, became invisible to
  // the flat readers, and turns up here because O_Levels counts the widths it finds.
  table.Assign_DLL_Format_Level(levels);  // the raw widths, level 3 included
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.Level3(), 7);

  // The remaining width moves down, so the 2 of level 2 is now level 1 and the count falls from 2
  // to 1.
  levels.Delete(1);
  EXPECT_EQ(levels.Count(), 1);
  EXPECT_EQ(levels.Level1(), 2);

  // In this direction the count is taken over along with the widths, so level 3 is readable at
  // once.
  O_DLL_Format_Levels from_table;
  from_table.Assign(table);
  EXPECT_EQ(from_table.Count(), 3);
  EXPECT_EQ(from_table.Level3(), 7);
}

}  // namespace
}  // namespace vdo
