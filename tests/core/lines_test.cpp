// Line lists: the splitting and joining rules that fix the shape of
// ";"-separated stored values, tokenising, and list cleaning and searching.
#include "core/lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/obj_list.h"

namespace vdo {
namespace {

using Lines = TStringList;

TEST(Lines, LinesFromText) {
  struct Row {
    const char* name;
    std::string text;
    Lines expected;
  };
  // A break ends a line rather than separating two, so "\n" gives one empty line, a final break
  // adds none and an empty text gives no line at all. "\r\n" counts as one break, but the reverse
  // order counts as two and leaves an empty line between them.
  const std::vector<Row> rows = {
      {"every line break kind", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"empty lines kept", "a\n\nb", {"a", "", "b"}},
      {"final break adds no line", "a\r\n", {"a"}},
      {"empty text", "", {}},
      {"lone break", "\n", {""}},
      {"lf cr is two breaks", "a\n\rb", {"a", "", "b"}},
  };
  for (const Row& r : rows) EXPECT_EQ(Lines_From_Text(r.text), r.expected) << r.name;
}

TEST(Lines, SplitBySemicolon) {
  struct Row {
    const char* name;
    std::string text;
    Lines expected;
  };
  // Trimming is done once on the whole text, not on each item, so "A ; B" keeps its inner blanks.
  // A blank text gives no items, while a single ";" gives two empty ones. A quote has a meaning
  // only as the first character of an item: in "\"a\"b;c" the quotes are dropped and the b after
  // them still belongs to the item, giving "ab" and "c".
  const std::vector<Row> rows = {
      {"empty item kept", "A;B;;C", {"A", "B", "", "C"}},
      {"text trimmed first", "  A;B \t", {"A", "B"}},
      {"empty text", "", {}},
      {"blank text", " \r\n", {}},
      {"blanks inside stay", "A ; B", {"A ", " B"}},
      {"trailing delimiter", "A;", {"A", ""}},
      {"leading delimiter", ";A", {"", "A"}},
      {"only a delimiter", ";", {"", ""}},
      {"quoted item keeps its delimiter", "\"a;b\";c", {"a;b", "c"}},
      {"doubled quote inside quotes", "\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
      {"quote not at item start is plain", "a\"b;c", {"a\"b", "c"}},
      {"unclosed quote runs to the end", "\"a;b", {"a;b"}},
      {"text after closing quote stays in the item", "\"a\"b;c", {"ab", "c"}},
      {"arabic", "\xC7\xE1;\xE3", {"\xC7\xE1", "\xE3"}},
  };
  // The three functions must follow the same rules, so each row runs through all of them; a rule
  // changed in one has to change in the others.
  for (const Row& r : rows) {
    EXPECT_EQ(Split_By_Semicolon(r.text), r.expected) << r.name;
    EXPECT_EQ(Semicolon_Split(r.text), r.expected) << r.name;
    EXPECT_EQ(Semicolon_Text2List(r.text), r.expected) << r.name;
  }
}

TEST(Lines, SplitDelimitedIntoClearsTheList) {
  Lines list = {"old"};
  Split_Delimited_Into("a,b", ',', list);
  EXPECT_EQ(list, (Lines{"a", "b"}));
  // A blank text still clears the target, so a caller never sees items from an earlier split.
  Split_Delimited_Into("  ", ',', list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Split_Delimited("1|2", '|'), (Lines{"1", "2"}));
}

TEST(Lines, SplitTextBy) {
  struct Row {
    const char* name;
    std::string text, separator;
    Lines expected;
  };
  // Matches are taken from the left and do not overlap. In "aaaaa" the separator "aa" is found at
  // 0 and 2, which leaves two empty parts and the last "a". A result sized by counting overlapping
  // matches would come out too long.
  const std::vector<Row> rows = {
      {"separator found ignoring case, blanks kept", "x AND y and z", "AND", {"x ", " y ", " z"}},
      {"empty parts kept", "aANDANDb", "and", {"a", "", "b"}},
      {"text trimmed first", "  a--b  ", "--", {"a", "b"}},
      {"no separator", "abc", "--", {"abc"}},
      {"blank text", "  ", "--", {}},
      // "aaa" counts "aa" twice (overlapping) but holds only one to split at.
      {"overlapping count", "aaa", "aa", {"", "a"}},
      {"occurrences taken left to right", "aaaaa", "aa", {"", "", "a"}},
      {"separators at both ends", "--a--", "--", {"", "a", ""}},
      {"separator only", "--", "--", {"", ""}},
      {"separator longer than the text", "ab", "abc", {"ab"}},
      {"empty separator splits nothing", "a b", "", {"a b"}},
      {"bytes above 127 compared as they are", "\xC7\xE1x\xC7\xE1y", "\xC7\xE1", {"", "x", "y"}},
  };
  for (const Row& r : rows) {
    Lines list = {"old"};
    Split_Text_By(r.text, r.separator, list);
    EXPECT_EQ(list, r.expected) << r.name;
    EXPECT_EQ(Split2List(r.text, r.separator), r.expected) << r.name;
  }
  // One-character separators split strictly, with quoted items.
  EXPECT_EQ(Split_Text2List("\"a,b\",c", ","), (Lines{"a,b", "c"}));
}

TEST(Lines, SplitTextByKeepsEveryPartOfALongText) {
  // 400,000 separators in letter cases that vary, between numbered parts.
  constexpr int kParts = 400001;
  std::string text = "0";
  // The parts are numbers and the separators letters, so no part can be mistaken for a separator.
  // The text starts as 0Ab1aB2Ab3, and its spelling changes with each step to exercise the
  // comparison that ignores case.
  for (int i = 1; i < kParts; ++i) text.append(i % 2 == 0 ? "aB" : "Ab").append(std::to_string(i));
  Lines list;
  Split_Text_By(text, "ab", list);
  ASSERT_EQ(list.size(), static_cast<std::size_t>(kParts));
  // The size is asserted first, so the index below stays in range. The loop stops at the first
  // wrong part, as one shifted split would otherwise report hundreds of thousands of failures.
  for (int i = 0; i < kParts; ++i)
    if (list[i] != std::to_string(i)) FAIL() << "part " << i << " is [" << list[i] << "]";
}

TEST(Lines, AddSemicolonItemsAppends) {
  Lines list = {"x"};
  // A blank text returns -1 and leaves the list alone, whereas the splitting functions above would
  // clear it. Inside a text that is not blank, empty items are still added.
  EXPECT_EQ(Add_Semicolon_Items(" \t", list), -1);
  EXPECT_EQ(list, (Lines{"x"}));
  EXPECT_EQ(Add_Semicolon_Items("a;;b", list), 0);
  EXPECT_EQ(list, (Lines{"x", "a", "", "b"}));
}

TEST(Lines, Tokenize) {
  Lines list;
  Tokenize_Sql_Words("select sum(a.qty, 0) from #T:x", list);
  // Delimiters and blanks become lines of their own, so the lines put together in order give back
  // the input. The dot is no delimiter, which keeps "a.qty" in one piece.
  EXPECT_EQ(list, (Lines{"select", " ", "sum", "(", "a.qty", ",", " ", "0", ")", " ", "from", " ", "#", "T",
                         ":", "x"}));

  Tokenize_Sql_Words("a  b", list);  // cleared first; each blank is its own line
  EXPECT_EQ(list, (Lines{"a", " ", " ", "b"}));

  Lines words = {"keep"};
  // Passing false keeps the commas out of the list, so of this text only the two words are added.
  EXPECT_EQ(Tokenize_Text(",,a,,b,", ",", false, words), 0);
  EXPECT_EQ(words, (Lines{"keep", "a", "b"}));  // appended; empty words never become lines
}

TEST(Lines, Join) {
  struct Row {
    const char* name;
    Lines lines;
    std::string expected;
  };
  // Joining drops lines of length zero but keeps lines of blanks. Positions are lost that way:
  // {"A", "", "B"} becomes "A;B", and B comes back from a split at index 1 instead of 2. Values
  // whose position matters cannot be stored through this join.
  const std::vector<Row> rows = {
      {"empty lines skipped", {"A", "", "B"}, "A;B"},
      {"single empty line", {""}, ""},
      {"single blank line unchanged", {" "}, " "},
      {"empty list", {}, ""},
      {"all empty", {"", ""}, ""},
      {"leading and trailing empty lines", {"", "A", ""}, "A"},
      {"blank lines are not empty", {"A", " ", "B"}, "A; ;B"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Join_By_Semicolon(r.lines), r.expected) << r.name;
    EXPECT_EQ(List2Semicolon_Text(r.lines), r.expected) << r.name;
  }
  EXPECT_EQ(Join_List_Text({"a", "b"}, ", "), "a, b");
  // Empty lines are skipped with a longer separator too, so a list of conditions gets no " AND "
  // without a condition beside it.
  EXPECT_EQ(Join_List_With({"a", "", "b"}, " AND "), "a AND b");
  // A split of a joined list gives back its non-empty lines.
  EXPECT_EQ(Split_By_Semicolon(Join_By_Semicolon({"x", "", "y z"})), (Lines{"x", "y z"}));
}

TEST(Lines, CleaningAndShaping) {
  Lines list = {"Abc"};
  // The comparison ignores case and the first spelling stays: "aBC" is refused and the list keeps
  // "Abc".
  EXPECT_FALSE(Add_Unique_Line(list, "aBC"));
  EXPECT_TRUE(Add_Unique_Line(list, "abd"));
  EXPECT_EQ(list, (Lines{"Abc", "abd"}));

  // An empty list counts as all empty. The answer is the character '1' or '0', and both are
  // non-zero, so it has to be compared and not used directly as a condition.
  EXPECT_EQ(All_Lines_Empty({}), '1');
  EXPECT_EQ(All_Lines_Empty({" ", "\t"}), '1');
  EXPECT_EQ(All_Lines_Empty({" ", "x"}), '0');

  Lines trimmed = {" a ", "  ", "b\t", ""};
  // Lines that are empty after trimming are removed, so indexes into the list may change.
  Trim_Lines(&trimmed);
  EXPECT_EQ(trimmed, (Lines{"a", "b"}));
  Lines upper = {" a ", "\r\n", "b" "\xC7"};
  Trim_Upper_Lines(&upper);
  EXPECT_EQ(upper, (Lines{"A", "B" "\xC7"}));
  // A null list is accepted and ignored, which is why these two functions take a pointer.
  Trim_Lines(nullptr);

  Lines dup = {"A", "b", "B", "c"};
  // Case is ignored and the last spelling wins, the opposite of Add_Unique_Line: "b" gives way to
  // "B" here, and "x" to "X" below.
  Remove_Duplicate_Lines(dup);
  EXPECT_EQ(dup, (Lines{"A", "B", "c"}));
  Lines dup2 = {"x", "y", "X", "y", "z"};
  Remove_Duplicate_Lines(dup2);
  EXPECT_EQ(dup2, (Lines{"X", "y", "z"}));

  Lines quotes = {"a = \"b\"", "  "};
  // The line of blanks is emptied but not removed, so the number of lines stays the same.
  Double2Single_Quotes(quotes);
  EXPECT_EQ(quotes, (Lines{"a = 'b'", ""}));

  Lines sized = {"a", "b", "c"};
  // Cuts from the end or fills up with empty lines, and returns the resulting count. A negative
  // count is treated as 0.
  EXPECT_EQ(Set_Lines_Count(sized, 1), 1);
  EXPECT_EQ(sized, (Lines{"a"}));
  EXPECT_EQ(Set_Lines_Count(sized, 3), 3);
  EXPECT_EQ(sized, (Lines{"a", "", ""}));
  EXPECT_EQ(Set_Lines_Count(sized, -2), 0);

  Lines target = {"1", "2"};
  Insert_Lines_At(target, {"a", "b"}, 1);
  EXPECT_EQ(target, (Lines{"1", "a", "b", "2"}));
  // Position 4 equals the size and therefore appends. A negative position, as in the next call,
  // inserts at the front.
  Insert_Lines_At(target, {"z"}, 4);
  EXPECT_EQ(target, (Lines{"1", "a", "b", "2", "z"}));
  Insert_Lines_At(target, {"f"}, -3);
  EXPECT_EQ(target.front(), "f");
}

// A list entry told apart by its number. It has no default constructor, so a list that grows
// cannot simply make new ones.
struct Item {
  explicit Item(int v) : value(v) {}
  int value;
};

TEST(Lines, SetListCountHandsBackRemovedEntries) {
  O_List<Item> list;
  list.add(std::make_unique<Item>(1));
  list.add(std::make_unique<Item>(2));
  list.add(std::make_unique<Item>(3));
  // The entries cut off are handed back in list order together with their ownership, so they live
  // until the caller lets go of them.
  std::vector<std::unique_ptr<Item>> removed = Set_List_Count(list, 1);
  EXPECT_EQ(list.count(), 1);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0]->value, 2);
  EXPECT_EQ(removed[1]->value, 3);

  // Growing removes nothing and fills the new places with null, so code that walks such a list
  // must check each entry.
  EXPECT_TRUE(Set_List_Count(list, 3).empty());
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.get_obj(2), nullptr);
}

TEST(Lines, Searching) {
  const Lines list = {"x", "SELECT *", "from T", "select a"};
  EXPECT_EQ(Index_Of_No_Case("from t", list), 2);
  // The whole line has to match, so "from" does not find "from T". An empty search text is valid
  // here and finds the first empty line.
  EXPECT_EQ(Index_Of_No_Case("from", list), -1);
  EXPECT_EQ(Index_Of_No_Case("", {"", "a"}), 0);

  EXPECT_EQ(Find_Line_Containing("sel", list), 1);
  EXPECT_EQ(Find_Line_Containing("zzz", list), -1);
  // The search for a part of a line is different: an empty text finds nothing, although every line
  // could be said to contain it.
  EXPECT_EQ(Find_Line_Containing("", list), -1);
  EXPECT_EQ(Find_Line_Containing("x", {}), -1);
  // An end of -1 means up to the last line, and an end beyond the list, such as 99, is cut back to
  // it. A negative start begins at 0. The two searches that return -1 end too early: one stops
  // before index 1 and the other before index 3.
  EXPECT_EQ(Find_Line_Containing_From("sel", list, 2, -1), 3);
  EXPECT_EQ(Find_Line_Containing_From("sel", list, -5, 0), -1);
  EXPECT_EQ(Find_Line_Containing_From("sel", list, 2, 2), -1);
  EXPECT_EQ(Find_Line_Containing_From("sel", list, 2, 99), 3);
}

}  // namespace
}  // namespace vdo
