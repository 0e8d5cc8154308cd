// Parameter list: prefix versus exact lookups, setting and duplicates,
// typed readers of absent parameters, and the exchange forms.
#include "core/param_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vdo {
namespace {

// Adds each line as it stands, so lines without "=", empty lines and names with blanks reach the
// list unchanged.
o_param_list lines_of(std::initializer_list<const char*> lines) {
  o_param_list list;
  for (const char* line : lines) list.Add(line);
  return list;
}

TEST(ParamListTest, PrefixLookupVersusExactLookup) {
  // The order matters: DATE_FROM stands before DATE, so a prefix lookup of "DATE" stops at
  // DATE_FROM, while the exact lookup goes on to the DATE line.
  const o_param_list list = lines_of({"DATE_FROM=2024-01-01", "DATE=2024-02-01", "ABC", "Mixed=v=w", " PAD =x"});
  struct row {
    const char* id;
    const char* prefix;  // get_param_text
    const char* exact;   // get_param_exact_text
    bool exists;         // is_exist
  };
  const std::vector<row> rows = {
      {"DATE", "2024-01-01", "2024-02-01", true},
      {"date=", "2024-02-01", "", false},  // "=" makes the prefix test exact
      {"date_from", "2024-01-01", "2024-01-01", true},
      {"ABC", "", "ABC", false},  // a line without "=": no name
      {"MIXED", "v=w", "v=w", true},
      {"PAD", "", "", true},  // the name is trimmed only by is_exist
      {" PAD ", "x", "x", true},
      {"", "", "", false},
      {"NONE", "", "", false},
  };
  for (const row& r : rows) {
    EXPECT_EQ(list.get_param_text(r.id), r.prefix) << "[" << r.id << "]";
    EXPECT_EQ(list.get_param_exact_text(r.id), r.exact) << "[" << r.id << "]";
    EXPECT_EQ(list.is_exist(r.id), r.exists) << "[" << r.id << "]";
  }
  // A copy, because list is const and the checks further down still need it unchanged.
  o_param_list unnamed = list;
  unnamed.add_param_text("", "v");  // a line without "=" is no parameter of empty name
  EXPECT_EQ(unnamed.Strings(2), "ABC");
  EXPECT_EQ(unnamed.Strings(5), "=v");
  // A line without "=" is returned whole both as its name and as its value.
  EXPECT_EQ(list.get_name(2), "ABC");
  EXPECT_EQ(list.get_value(2), "ABC");
  EXPECT_EQ(list.get_name(3), "Mixed");
  // The line is split at its first "=", so later ones belong to the value.
  EXPECT_EQ(list.get_value(3), "v=w");
  EXPECT_TRUE(list.is_all_exist("date", "2024-02-01"));
  EXPECT_FALSE(list.is_all_exist("mixed", "V=W"));  // name compared as stored
}

TEST(ParamListTest, SettingReplacesTheLineOrAppends) {
  o_param_list list;
  list.add_param_text("a", "x");
  list.add_param_text("b", "1");
  // Names match ignoring case, so this replaces the first line where it stands and B keeps its
  // place.
  list.add_param_text("A", "y");
  EXPECT_EQ(list.param2ini(), (TStringList{"A=y", "B=1"}));
  // Returns the line's index whether or not it was added: 1 for the existing B, then 2 for the new
  // C.
  EXPECT_EQ(list.add_param("b", "other"), 1);  // existing: kept as it is
  EXPECT_EQ(list.add_param("c", "New Value"), 2);
  EXPECT_EQ(list.param2ini(), (TStringList{"A=y", "B=1", "C=New Value"}));

  list.set_value(2, "z");
  // Add takes the raw line and does not upper-case the name as the add_param routines do.
  list.Add("low=1");
  list.set_value(3, "2");
  EXPECT_EQ(list.Strings(3), "low=2");  // the name keeps its case
  list.remove("c");
  list.remove("missing");
  EXPECT_EQ(list.param2ini(), (TStringList{"A=y", "B=1", "low=2"}));
  // Three lines are left after the removal, so index 3 is just past the end.
  EXPECT_THROW(list.set_value(3, "v"), std::out_of_range);
  EXPECT_THROW(list.get_name(-1), std::out_of_range);
}

TEST(ParamListTest, AcceptDuplicationKeepsOneLinePerPair) {
  o_param_list list;
  // With duplication accepted, a name may repeat with another value, but the third call repeats
  // the pair A and 1 apart from case and adds nothing.
  list.set_accept_duplication(true);
  list.add_param_text("A", "1");
  list.add_param_text("A", "2");
  list.add_param_text("a", "1");
  EXPECT_EQ(list.param2ini(), (TStringList{"A=1", "A=2"}));
  EXPECT_EQ(list.get_param_text("A"), "1");
  list.remove("a");  // only the first line
  EXPECT_EQ(list.param2ini(), (TStringList{"A=2"}));
}

TEST(ParamListTest, TypedWritersAndReaders) {
  o_param_list list;
  list.add_param_num("num", 12.5L);
  list.add_param_int("int", -3);
  list.add_param_date("day", "2024-02-29");
  list.add_param_logic("flag", kLogicTrue);
  list.add_param_boolean("no", false);
  list.add_param_text("empty", "");
  list.add_param_text("blank", "  ");
  list.add_param_text("word", "abc");
  // Names are written in upper case, logic values as 1 or 0, and blank values keep their blanks.
  EXPECT_EQ(list.param2ini(), (TStringList{"NUM=12.5", "INT=-3", "DAY=2024-02-29", "FLAG=1", "NO=0",
                                           "EMPTY=", "BLANK=  ", "WORD=abc"}));

  struct row {
    const char* id;
    long double num;
    int integer;
    T_Logic logic;
  };
  // The number readers give -1 for an absent, empty or blank parameter but 0 for text that is no
  // number, so -1 cannot be told from a stored -1. As logic, -3 is false and "abc" is true.
  const std::vector<row> rows = {
      {"NUM", 12.5L, 12, kLogicTrue},  {"INT", -3, -3, kLogicFalse},    {"FLAG", 1, 1, kLogicTrue},
      {"NO", 0, 0, kLogicFalse},       {"ABSENT", -1, -1, kLogicFalse}, {"EMPTY", -1, -1, kLogicFalse},
      {"BLANK", -1, -1, kLogicFalse},  {"WORD", 0, 0, kLogicTrue},
  };
  for (const row& r : rows) {
    EXPECT_EQ(list.get_param_num(r.id), r.num) << r.id;
    EXPECT_EQ(list.get_param_int(r.id), r.integer) << r.id;
    EXPECT_EQ(list.get_param_logic(r.id), r.logic) << r.id;
    EXPECT_EQ(list.get_param_boolean(r.id), r.logic == kLogicTrue) << r.id;
  }
  EXPECT_EQ(list.get_param_date("day"), "2024-02-29");
  // The default is used only when the parameter is absent.
  EXPECT_EQ(list.assign_asint("ABSENT", 7), 7);
  EXPECT_EQ(list.assign_asnum("ABSENT", 2.5L), 2.5L);
  EXPECT_EQ(list.assign_asint("EMPTY", 7), -1);  // present but empty
  EXPECT_EQ(list.assign_asint("INT", 7), -3);
}

TEST(ParamListTest, IsMatchComparesEachIdExactly) {
  const o_param_list list = lines_of({"A=1", "B=x"});
  struct row {
    const char* ids;
    const char* values;
    bool match;
  };
  // Ids and values are paired by position. A missing value fails the match, values are compared
  // with case, and an empty id list matches since there is nothing to compare.
  const std::vector<row> rows = {
      {"A;B", "1;x", true}, {"a; b", "1;x", false},  // " b" is no line's prefix
      {"A;B", "1;X", false}, {"A;B", "1", false},    {"", "", true}, {"C", "", false},
  };
  for (const row& r : rows) EXPECT_EQ(list.is_match(r.ids, r.values), r.match) << r.ids << " / " << r.values;
}

TEST(ParamListTest, ExchangeForms) {
  o_param_list list = lines_of({"A=1", "", "B=2"});
  // The one-line form leaves out the empty line, while Text keeps it and ends each line with CR
  // LF.
  EXPECT_EQ(list.param2text(), "A=1;B=2");
  EXPECT_EQ(list.Text(), "A=1\r\n\r\nB=2\r\n");

  o_param_list back;
  back.text2param(list.param2text());
  EXPECT_EQ(back.param2ini(), (TStringList{"A=1", "B=2"}));
  // A semicolon inside a value is not escaped, so reading the text back splits it into "C=x" and a
  // separate line "y".
  back.add_param_text("C", "x;y");
  o_param_list split;
  split.text2param(back.param2text());
  EXPECT_EQ(split.param2ini(), (TStringList{"A=1", "B=2", "C=x", "y"}));
  // Reading an empty text clears the list instead of leaving one empty line.
  split.text2param("");
  EXPECT_EQ(split.Count(), 0);

  o_param_list copy;
  copy.add_param_text("OLD", "1");
  // Replaces what the copy held, so OLD is gone, and the empty line is copied too.
  copy.assign_from(list);
  EXPECT_EQ(copy.param2ini(), (TStringList{"A=1", "", "B=2"}));
  copy.ini2param({"X=9"});
  EXPECT_EQ(copy.get_param_int("x"), 9);
  // Both CR LF and a lone LF end a line, and the last line needs no ending.
  copy.set_Text("P=1\r\nQ=2\nR=3");
  EXPECT_EQ(copy.param2ini(), (TStringList{"P=1", "Q=2", "R=3"}));
}

}  // namespace
}  // namespace vdo
