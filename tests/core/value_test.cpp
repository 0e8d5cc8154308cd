// Typed values: the read and write tables per data type, change signals,
// type changes, clearing, comparisons, emptiness, memo lines, value lists
// and bilingual texts.
#include "core/value.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/stream.h"

namespace vdo {
namespace {

// A value of the type holding the raw text.
std::unique_ptr<O_Value> raw(T_Data_Type type, const std::string& text) {
  auto v = O_Value::Create(type);
  // SetText stores the text as it is, without converting it to the type. That lets a row begin
  // with text such as "0012.50" in a number, which a converting writer would not leave there.
  v->SetText(text);
  return v;
}

struct read_row {
  const char* name;
  T_Data_Type type;
  std::string text;
  std::string as_text;
  long double as_num;
  T_Logic as_logic;
  std::string as_date;
};

// Dates and numbers convert through a day count in which 0 is 1899-12-30 and 45658 is 2025-01-01.
// For 12.5 the fraction is dropped and day 12 is 1900-01-11. The date 2024-02-30 counts as
// February 29, day 45351, while its text stays unchanged. As logic, a text is false when it is
// empty, is "0" or begins with a blank.
TEST(ValueTest, ReadsConvertByTheValuesType) {
  const std::vector<read_row> rows = {
      {"text word", IS_TEXT, "abc", "abc", 0, '1', "abc"},
      {"text with grouping comma reads 0", IS_TEXT, "1,234", "1,234", 0, '1', "1,234"},
      {"text number", IS_TEXT, "12.5", "12.5", 12.5L, '1', "12.5"},
      {"text empty", IS_TEXT, "", "", 0, '0', ""},
      {"text leading blank is false", IS_TEXT, " 1", " 1", 1, '0', " 1"},
      {"text zero", IS_TEXT, "0", "0", 0, '0', "0"},
      {"table as text", IS_TABLE, "Y", "Y", 0, '1', "Y"},
      {"new number", IS_NUMBER, "", "0", 0, '0', "1899-12-30"},
      {"number serial", IS_NUMBER, "45658", "45658", 45658, '1', "2025-01-01"},
      {"number with leading zeros", IS_NUMBER, "0012.50", "12.5", 12.5L, '1', "1900-01-11"},
      {"memo", IS_MEMO, "a\r\nb", "a\r\nb", 0, '0', ""},
      {"date", IS_DATE, "2025-01-01", "2025-01-01", 45658, '0', "2025-01-01"},
      {"date february clamped", IS_DATE, "2024-02-30", "2024-02-30", 45351, '0', "2024-02-30"},
      {"empty date", IS_DATE, "0000-00-00", "0000-00-00", 0, '0', "0000-00-00"},
      {"logic 2", IS_LOGIC, "2", "1", 1, '1', ""},
      {"logic Y", IS_LOGIC, "Y", "1", 1, '1', ""},
      {"logic 1 with trailing blanks", IS_LOGIC, "1  ", "1", 1, '1', ""},
      {"logic 0", IS_LOGIC, "0", "0", 0, '0', ""},
      {"logic empty", IS_LOGIC, "", "0", 0, '0', ""},
      {"unknown", IS_UNKNOWN, "12", "12", 12, '1', "12"},
      {"time raw only", IS_TIME, "10:30", "", 0, '0', ""},
      {"object", IS_OBJECT, "x", "", 0, '0', ""},
  };
  for (const read_row& row : rows) {
    SCOPED_TRACE(row.name);
    auto v = raw(row.type, row.text);
    EXPECT_EQ(v->AsText(), row.as_text);
    // The comparison is exact, which works because 12.5 and the whole numbers in the table have
    // exact binary forms.
    EXPECT_EQ(v->AsNum(), row.as_num);
    EXPECT_EQ(v->AsLogic(), row.as_logic);
    EXPECT_EQ(v->AsDate(), row.as_date);
    // Reading must leave the raw text alone, so it is compared after the readers have run.
    EXPECT_EQ(v->Text(), row.text);
  }
}

TEST(ValueTest, IntAndBooleanFollowNumberAndLogic) {
  // The fraction is cut off towards zero. Rounding down would give -8.
  EXPECT_EQ(raw(IS_NUMBER, "-7.9")->AsInt(), -7);
  EXPECT_EQ(raw(IS_TEXT, "7.9")->AsInt(), 7);
  EXPECT_TRUE(raw(IS_LOGIC, "1")->Asboolean());
  EXPECT_FALSE(raw(IS_NUMBER, "0")->Asboolean());
  // In a memo each line break becomes one blank, the last one included. The same characters in a
  // plain text value are left as they are.
  EXPECT_EQ(raw(IS_MEMO, "a\r\nb\r\n")->AsMemoText(), "a b ");
  EXPECT_EQ(raw(IS_TEXT, "a\r\nb")->AsMemoText(), "a\r\nb");
  // Value_Num takes the number from the raw text even for a time value, a type that AsText shows
  // as empty.
  EXPECT_EQ(raw(IS_TIME, "12")->Value_Num(), 12);
}

enum writer { by_text, by_num, by_logic, by_date };

// Rows that do not write a logic value give 0 in that field, which is not the character '0' that
// stands for false.
struct write_row {
  const char* name;
  T_Data_Type type;
  std::string before;
  writer how;
  std::string text;   // for by_text and by_date
  long double num;    // for by_num
  T_Logic logic;      // for by_logic
  std::string after;  // the raw text afterwards
};

// Each row sets raw text, writes through one writer and checks the raw text left behind. The
// number writer stores only a changed number: "abc" counts as 0, so an empty number, which already
// reads 0, stays empty, while 7 becomes "0". Text written into a number may hold grouping commas,
// although a text value "1,234" read as a number gives 0.
TEST(ValueTest, WritesConvertIntoTheValuesType) {
  const std::vector<write_row> rows = {
      {"grouped number text into number", IS_NUMBER, "", by_text, "1,234", 0, 0, "1234"},
      {"unparsable text into number reading 0", IS_NUMBER, "", by_text, "abc", 0, 0, ""},
      {"unparsable text into number 7", IS_NUMBER, "7", by_text, "abc", 0, 0, "0"},
      {"number into text", IS_TEXT, "", by_num, "", 12.5L, 0, "12.5"},
      {"serial into date", IS_DATE, "", by_num, "", 45658, 0, "2025-01-01"},
      {"date into number", IS_NUMBER, "", by_date, "2025-01-01", 0, 0, "45658"},
      {"date text into date", IS_DATE, "x", by_text, "2024-12-31", 0, 0, "2024-12-31"},
      {"logic 0 into text empties", IS_TEXT, "abc", by_logic, "", 0, '0', ""},
      {"logic 1 into text", IS_TEXT, "", by_logic, "", 0, '1', "1"},
      {"logic into number", IS_NUMBER, "", by_logic, "", 0, '1', "1"},
      {"logic clears a date", IS_DATE, "2025-01-01", by_logic, "", 0, '1', ""},
      {"logic into memo stores nothing", IS_MEMO, "m", by_logic, "", 0, '1', "m"},
      {"text with leading blank into logic", IS_LOGIC, "1", by_text, " yes", 0, 0, "0"},
      {"text Y into logic", IS_LOGIC, "0", by_text, "Y", 0, 0, "1"},
      {"empty text into logic", IS_LOGIC, "1", by_text, "", 0, 0, "0"},
      {"number 3 into logic", IS_LOGIC, "0", by_num, "", 3, 0, "1"},
      {"date into logic stores nothing", IS_LOGIC, "1", by_date, "2025-01-01", 0, 0, "1"},
      {"date into memo stores nothing", IS_MEMO, "m", by_date, "2025-01-01", 0, 0, "m"},
      {"number into unknown", IS_UNKNOWN, "", by_num, "", 5, 0, "5"},
      {"text into time stores nothing", IS_TIME, "10:30", by_text, "11:00", 0, 0, "10:30"},
      {"text into image stores nothing", IS_IMAGE, "", by_text, "x", 0, 0, ""},
  };
  for (const write_row& row : rows) {
    SCOPED_TRACE(row.name);
    auto v = raw(row.type, row.before);
    switch (row.how) {
      case by_text: v->SetAsText(row.text); break;
      case by_num: v->SetAsNum(row.num); break;
      case by_logic: v->SetAsLogic(row.logic); break;
      case by_date: v->SetAsDate(row.text); break;
    }
    EXPECT_EQ(v->Text(), row.after);
    // A writer converts what it is given to the type of the value and does not change that type.
    EXPECT_EQ(v->Data_Type(), row.type);
  }
}

TEST(ValueTest, CreatorsWriteThroughTheirWriters) {
  auto zero = O_Value::Create_Num(0);
  // A new number already reads 0, so writing 0 changes nothing and the raw text stays empty.
  EXPECT_EQ(zero->Text(), "");
  EXPECT_EQ(zero->AsText(), "0");
  EXPECT_EQ(O_Value::Create_Num(5)->Text(), "5");
  EXPECT_EQ(O_Value::Create_Logic('1')->Text(), "1");
  EXPECT_EQ(O_Value::Create_Date("2025-01-01")->AsNum(), 45658);
  EXPECT_EQ(O_Value::Create_ID("K1")->Data_Type(), IS_TEXT);
  auto image = O_Value::Create(IS_IMAGE);
  // An image value has its stream from the start, so callers can write to it without setting one
  // first. Until a format is known the stream type is stAny.
  ASSERT_NE(image->Asstream(), nullptr);
  EXPECT_EQ(image->Asstream()->stream_Type(), stAny);
}

// Counts the change signals of a value.
struct signal_counter {
  int calls = 0;
  // Takes the object's single OnChange slot. The handler keeps the addresses of the counter and of
  // the object, so both must stay alive and in place while signals can come.
  void attach(O_Persistent& object) {
    object.OnChange = [this, &object](O_Persistent* sender) {
      EXPECT_EQ(sender, &object);
      ++calls;
    };
  }
};

// Writers may call one another, and the counts show it. Text written into a number signals once
// for the text and once more if the number changes: "2" over 1 gives 2 signals, and "2" over 2
// gives 1. Adding a signal or dropping one changes how often listeners run, even when the stored
// result is the same.
TEST(ValueTest, WritersSignalAsTheTablesSay) {
  struct case_row {
    const char* name;
    T_Data_Type type;
    std::string before;
    std::function<void(O_Value&)> write;
    int calls;
  };
  // The two sources are made before the table because its procedures hold references to them.
  O_Value memo_source(IS_MEMO);
  memo_source.SetText("x\r\n");
  O_Value text_source(IS_TEXT);
  text_source.SetText("same");
  const std::vector<case_row> rows = {
      {"unchanged text still signals", IS_TEXT, "a", [](O_Value& v) { v.SetAsText("a"); }, 1},
      {"unchanged number does not", IS_NUMBER, "5", [](O_Value& v) { v.SetAsNum(5); }, 0},
      {"unchanged date does not", IS_DATE, "2025-01-01", [](O_Value& v) { v.SetAsDate("2025-01-01"); }, 0},
      {"text into number signals twice", IS_NUMBER, "1", [](O_Value& v) { v.SetAsText("2"); }, 2},
      {"equal text into number once", IS_NUMBER, "2", [](O_Value& v) { v.SetAsText("2"); }, 1},
      {"logic into text twice", IS_TEXT, "", [](O_Value& v) { v.SetAsLogic('1'); }, 2},
      {"raw text once", IS_NUMBER, "1", [](O_Value& v) { v.SetText("9"); }, 1},
      {"memo copy is silent", IS_MEMO, "", [&](O_Value& v) { v.Assign_Value(&memo_source); }, 0},
      {"text copy signals though unchanged", IS_TEXT, "same",
       [&](O_Value& v) { v.Assign_Value(&text_source); }, 1},
      {"clear signals", IS_NUMBER, "4", [](O_Value& v) { v.Clear(); }, 1},
      {"type change is silent", IS_TEXT, "a", [](O_Value& v) { v.SetData_Type(IS_NUMBER); }, 0},
      {"stream into non-image is silent", IS_TEXT, "a",
       [](O_Value& v) {
         T_Stream s;
         v.SetAsstream(&s);
       },
       0},
  };
  for (const case_row& row : rows) {
    SCOPED_TRACE(row.name);
    // The starting text is set before the counter is attached, so the signal from SetText is not
    // counted.
    auto v = raw(row.type, row.before);
    signal_counter counter;
    counter.attach(*v);
    row.write(*v);
    EXPECT_EQ(counter.calls, row.calls);
  }
  // The silent row above proves only that no signal came. This copy shows that the text is taken
  // over all the same.
  O_Value memo(IS_MEMO);
  memo.Assign_Value(&memo_source);
  EXPECT_EQ(memo.Text(), "x\r\n");
}

// The text survives some type changes and not others. Text to memo keeps "abc", a change to number
// resets it to "0", a change to image keeps that "0" and adds a stream, and a change to date
// empties the text and drops the stream.
TEST(ValueTest, TypeChangeResetsTheTextAndTheStream) {
  auto v = raw(IS_TEXT, "abc");
  v->SetData_Type(IS_MEMO);
  EXPECT_EQ(v->Text(), "abc");
  v->SetData_Type(IS_NUMBER);
  EXPECT_EQ(v->Text(), "0");
  v->SetData_Type(IS_IMAGE);
  EXPECT_EQ(v->Text(), "0");
  ASSERT_NE(v->Asstream(), nullptr);
  v->SetData_Type(IS_DATE);
  EXPECT_EQ(v->Text(), "");
  EXPECT_EQ(v->Asstream(), nullptr);
}

TEST(ValueTest, ClearKeepsTypedZerosAndForgetsReferences) {
  auto number = raw(IS_NUMBER, "4");
  // Clearing a number or a logic value leaves "0" and not an empty text.
  number->Clear();
  EXPECT_EQ(number->Text(), "0");
  auto logic = raw(IS_LOGIC, "1");
  logic->Clear();
  EXPECT_EQ(logic->Text(), "0");

  int target = 42;
  O_Value object(IS_OBJECT);
  // The value only refers to the object and does not own it. Clearing forgets the pointer and must
  // not delete the target, which here is a variable on the stack.
  object.SetAsobject(&target);
  EXPECT_EQ(object.Asobject(), &target);
  EXPECT_FALSE(object.value_is_empty());
  object.Clear();
  EXPECT_EQ(object.Asobject(), nullptr);
  EXPECT_EQ(target, 42);

  O_Value image(IS_IMAGE);
  image.Asstream()->Write("abc", 3);
  // Clearing empties the stream but keeps the same stream object, so a pointer taken earlier can
  // still be used.
  T_Stream* held = image.Asstream();
  image.Clear();
  EXPECT_EQ(image.Asstream(), held);
  EXPECT_EQ(held->Size(), 0);
}

TEST(ValueTest, AssignTakesTypeAndContentButNotReferences) {
  O_Value target(IS_TEXT);
  // Assign takes over the type of the source as well as its content. The source is a temporary
  // that ends with this statement, so the content has to be copied.
  target.Assign(raw(IS_NUMBER, "12.5").get());
  EXPECT_EQ(target.Data_Type(), IS_NUMBER);
  EXPECT_EQ(target.AsNum(), 12.5L);

  O_Value date(IS_DATE);
  // Assign_Value keeps the type of the target and converts, so day 45658 arrives as a date text.
  date.Assign_Value(raw(IS_NUMBER, "45658").get());
  EXPECT_EQ(date.Text(), "2025-01-01");

  int target_object = 1;
  O_Value object(IS_OBJECT);
  object.SetAsobject(&target_object);
  O_Value copy(IS_TEXT);
  // The type is taken over, but the reference to the object is not.
  copy.Assign(&object);
  EXPECT_EQ(copy.Data_Type(), IS_OBJECT);
  EXPECT_EQ(copy.Asobject(), nullptr);

  O_Value image(IS_IMAGE);
  image.Asstream()->Setfile_ext("png");
  // Four bytes: the escape ends before P, which is not a hex digit, and the closing zero is not
  // written.
  image.Asstream()->Write("\x89PNG", 4);
  O_Value image_copy(IS_TEXT);
  image_copy.Assign(&image);
  ASSERT_NE(image_copy.Asstream(), nullptr);
  EXPECT_EQ(image_copy.Asstream()->Bytes(), "\x89PNG");
  EXPECT_EQ(image_copy.Asstream()->stream_Type(), stPng);

  // Assigning null changes nothing, so the type from the earlier copy is still there.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Data_Type(), IS_OBJECT);
}

struct compare_row {
  const char* name;
  T_Data_Type left_type;
  std::string left;
  T_Data_Type right_type;
  std::string right;
  T_Logic equal, greater, less, nearest;
};

// The type on the left decides how both sides are read, so the number 5 equals the text "5.0".
// Texts are equal without regard to case and trailing blanks, but greater and less look at the
// characters themselves. "abc" is therefore both equal to and greater than "ABC", since small
// letters sort after capitals. Nearest asks whether the right text begins with the left one,
// ignoring case and outer blanks, so "ab" matches " ABC ".
TEST(ValueTest, ComparisonsFollowTheLeftType) {
  const std::vector<compare_row> rows = {
      {"trailing blanks and case ignored", IS_TEXT, "abc  ", IS_TEXT, "ABC", '1', '1', '0', '1'},
      {"leading blank counts", IS_TEXT, " abc", IS_TEXT, "abc", '0', '0', '1', '1'},
      {"greater is case-sensitive", IS_TEXT, "abc", IS_TEXT, "ABC", '1', '1', '0', '1'},
      {"blank texts are equal", IS_TEXT, " \t", IS_TEXT, "", '1', '1', '0', '0'},
      {"number against text", IS_NUMBER, "5", IS_TEXT, "5.0", '1', '0', '0', '1'},
      {"number order", IS_NUMBER, "10", IS_NUMBER, "9", '0', '1', '0', '0'},
      {"memo is byte-wise, never ordered", IS_MEMO, "b", IS_MEMO, "a", '0', '0', '0', '0'},
      {"dates by text", IS_DATE, "2025-01-02", IS_DATE, "2025-01-01", '0', '1', '0', '0'},
      {"logic one over zero", IS_LOGIC, "1", IS_LOGIC, "0", '0', '1', '0', '0'},
      {"unknown never equal", IS_UNKNOWN, "a", IS_UNKNOWN, "a", '0', '0', '0', '1'},
      {"prefix nearest", IS_TEXT, "ab", IS_TEXT, " ABC ", '0', '1', '0', '1'},
      {"empty left is never nearest", IS_TEXT, "", IS_TEXT, "abc", '0', '0', '1', '0'},
  };
  for (const compare_row& row : rows) {
    SCOPED_TRACE(row.name);
    auto left = raw(row.left_type, row.left);
    auto right = raw(row.right_type, row.right);
    EXPECT_EQ(left->Is_Equal(*right), row.equal);
    EXPECT_EQ(left->Is_Greater(*right), row.greater);
    EXPECT_EQ(left->Is_Less(*right), row.less);
    EXPECT_EQ(left->Is_Equal_Nearest(*right), row.nearest);
    // The combined comparisons must agree with the simple ones for the same pair, so the expected
    // result is worked out from the row instead of having columns of its own.
    EXPECT_EQ(left->Is_Equal_Greater(*right), (row.equal == '1' || row.greater == '1') ? '1' : '0');
    EXPECT_EQ(left->Is_Equal_Less(*right), (row.equal == '1' || row.less == '1') ? '1' : '0');
  }
  // Images do not compare as equal even when their streams hold the same byte.
  O_Value a(IS_IMAGE), b(IS_IMAGE);
  a.Asstream()->Write("x", 1);
  b.Asstream()->Write("x", 1);
  EXPECT_EQ(a.Is_Equal(b), '0');
}

// What counts as empty depends on the type. A logic "0" and the date "0000-00-00" are values,
// while a number equal to zero is empty. A text is empty when it holds nothing but blanks and
// control characters.
TEST(ValueTest, EmptinessByType) {
  EXPECT_FALSE(raw(IS_LOGIC, "0")->value_is_empty());
  EXPECT_FALSE(raw(IS_DATE, "0000-00-00")->value_is_empty());
  EXPECT_TRUE(raw(IS_NUMBER, "0.0")->value_is_empty());
  EXPECT_TRUE(raw(IS_TEXT, " \t\x01\r\n")->value_is_empty());
  EXPECT_EQ(raw(IS_TEXT, "x")->Is_Empty(), '0');
  EXPECT_TRUE(O_Value(IS_IMAGE).value_is_empty());
  EXPECT_TRUE(O_Value(IS_FLDS).value_is_empty());
  EXPECT_TRUE(raw(IS_MEMO, "a")->value_not_empty());
}

TEST(ValueTest, MemoLines) {
  EXPECT_EQ(raw(IS_MEMO, "")->line_count(), 0);
  // CR LF, a lone LF and a lone CR each end a line. The break at the end does not open a fifth
  // line.
  EXPECT_EQ(raw(IS_MEMO, "a\r\nb\nc\rd\r\n")->line_count(), 4);

  // The memo holds only a blank and a line break and so counts as empty. The first added line
  // replaces that content instead of following it, and the whole step signals twice.
  auto memo = raw(IS_MEMO, " \r\n");
  signal_counter counter;
  counter.attach(*memo);
  memo->add2memo("first");
  EXPECT_EQ(memo->Text(), "first\r\n");
  EXPECT_EQ(counter.calls, 2);
  memo->add2memo_lines({"second", "third"});
  EXPECT_EQ(memo->Text(), "first\r\nsecond\r\nthird\r\n");
  // SetAsMemo replaces the old lines and ends each new one with CR LF, so the empty second item
  // shows up as a blank line.
  memo->SetAsMemo({"x", ""});
  EXPECT_EQ(memo->Text(), "x\r\n\r\n");
}

TEST(ValueTest, ValueListOwnsAndCopies) {
  O_Values list;
  list.Add(O_Value::Create_Num(1));
  list.Add(O_Value::Create_Text("a"));
  // The list is now logic, 1, "a". Setting item 2 replaces "a" with the date, and deleting item 0
  // leaves 1 and the date.
  list.Insert(0, O_Value::Create_Logic('1'));
  list.Set_Item(2, O_Value::Create_Date("2025-01-01"));
  EXPECT_EQ(list.Get_Item(2)->AsNum(), 45658);
  // Delete passes ownership to the caller, so the value lives on after it has left the list.
  std::unique_ptr<O_Value> taken = list.Delete(0);
  EXPECT_EQ(taken->Data_Type(), IS_LOGIC);

  O_Values copy;
  copy.Add(O_Value::Create_Text("kept"));
  // Assign adds to the list and does not replace it: the one item already there and two copies
  // make 3.
  copy.Assign(list);
  ASSERT_EQ(copy.count(), 3);
  EXPECT_EQ(copy.Get_Item(0)->AsText(), "kept");
  EXPECT_EQ(copy.Get_Item(1)->Data_Type(), IS_NUMBER);
  // The pointers differ because the copy owns values of its own, and clearing one list leaves the
  // other intact.
  EXPECT_NE(copy.Get_Item(1), list.Get_Item(0));
  copy.Clear();
  EXPECT_EQ(copy.count(), 0);
  EXPECT_THROW(copy.Get_Item(0), std::out_of_range);
}

TEST(ValueTest, BilingualText) {
  O_Text text;
  signal_counter counter;
  counter.attach(text);
  // Both texts are set in one call with a single signal. The first is written as single bytes and
  // must come back byte for byte.
  text.Assign("\xDF\xE6\xCF", "Code");
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(text.Get(ARABIC), "\xDF\xE6\xCF");
  // Each of the other languages tried here gets the second text. LANG_NONE also writes to it, as
  // the next step shows.
  for (T_Language lang : {LATIN, LANG_02, LANG_NONE}) EXPECT_EQ(text.Get(lang), "Code");
  text.Put(LANG_NONE, "Name");
  EXPECT_EQ(text.LText(), "Name");
  EXPECT_EQ(counter.calls, 2);
  text.Clear();
  EXPECT_EQ(text.AText(), "");
  // Clearing sends no signal, so the count stays at 2: one from Assign and one from Put.
  EXPECT_EQ(counter.calls, 2);

  o_id_text pair(7);
  EXPECT_EQ(pair.Id(), 7);
  EXPECT_EQ(pair.Text().AText(), "");
}

}  // namespace
}  // namespace vdo
