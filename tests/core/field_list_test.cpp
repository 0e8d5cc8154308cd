// Field lists: the three name rules, adding versus forced and put,
// copies between lists, positions, removal, readers of missing fields and
// the S_PARAM fallback, comparisons, record states, the list of rows and
// the name and value texts.
#include "core/field_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vdo {
namespace {

// The names of the list in order, "<nil>" for an empty entry.
std::vector<std::string> names(const O_Flds& flds) {
  // A nil entry must be tested before Name() is called, because lists here can hold null pointers
  // after Add_Force(nullptr) or a padded insert. The marker keeps such gaps visible in the
  // expected name lists.
  std::vector<std::string> out;
  for (int i = 0; i < flds.count(); ++i) out.push_back(flds.Get(i) ? flds.Get(i)->Name() : "<nil>");
  return out;
}

// The fixture keeps four entries: "code" at 0, " Name" with a leading blank at 1, a nil entry at 2
// and "Code" at 3. Where both 0 and 3 fit a query, the lookups must answer with the earlier one.
TEST(FieldListTest, ThreeNameRules) {
  O_Flds flds;
  flds.Add_Force(O_Fld::Create_Text("code", "1"));
  flds.Add_Force(O_Fld::Create_Text(" Name", "2"));
  flds.Add_Force(nullptr);
  flds.Add_Force(O_Fld::Create_Text("Code", "3"));  // a duplicate under rule T and U

  struct row {
    const char* query;
    int trimmed;  // rule T: Fld_index
    int upper;    // rule U: index of Fld_By_Name's field
  };
  // Rule T ignores case and outer blanks on both sides, so "Name" reaches the stored " Name" at 1.
  // Rule U ignores case only: "Name" misses there, while " NAME" with the same blank hits. Blank
  // queries find nothing, and "cod" and "codex" show that a shared beginning isn't a match.
  const std::vector<row> rows = {
      {"code", 0, 0},   {"CODE", 0, 0},   {" code", 0, -1}, {"code\t\r\n", 0, -1},
      {"Name", 1, -1},  {" NAME", 1, 1},  {"", -1, -1},     {"   ", -1, -1},
      {"cod", -1, -1},  {"codex", -1, -1},
  };
  // Turns a returned pointer back into a position so that it can be compared with the table. The
  // null check matters: without it a failed lookup would equal the nil entry and give 2 instead of
  // -1.
  auto index_of = [&](const O_Fld* fld) {
    for (int i = 0; i < flds.count(); ++i)
      if (flds.Get(i) == fld && fld != nullptr) return i;
    return -1;
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string("query '") + r.query + "'");
    EXPECT_EQ(flds.Fld_index(r.query), r.trimmed);
    EXPECT_EQ(index_of(flds.Fld_Is_Exist(r.query)), r.trimmed);
    EXPECT_EQ(index_of(flds.Fld_By_Name(r.query)), r.upper);
    // Name_AsText goes by rule U, so " code" reads as empty text even though Fld_index finds that
    // field under rule T.
    EXPECT_EQ(flds.Name_AsText(r.query), r.upper < 0 ? "" : flds.Get(r.upper)->AsText());
  }

  // Rule E: names that differ only in case make two lists unequal.
  O_Flds upper, lower;
  upper.Add_Text_Fld("CODE", "1");
  lower.Add_Text_Fld("Code", "1");
  // The same two lists differ under Is_Equal and still match under Flds_Matched, so the two calls
  // can't stand in for each other when names vary in case.
  EXPECT_EQ(upper.Is_Equal(lower), '0');
  EXPECT_EQ(upper.Flds_Matched(lower), '1');

  // A renamed field is found by its new name only.
  EXPECT_EQ(flds.rename_fld(" CODE ", "Item"), '1');
  // The rename found its field through " CODE ", blanks and case ignored, and took the first
  // match. With entry 0 now called "Item", the query "code" moves on to the duplicate at 3.
  EXPECT_EQ(flds.Fld_index("item"), 0);
  EXPECT_EQ(flds.Fld_index("code"), 3);
  EXPECT_EQ(flds.rename_fld("none", "x"), '0');
}

TEST(FieldListTest, AddNeverOverwrites) {
  O_Flds flds;
  // The pointer is kept because every later add under this name must return this very field, with
  // its text "1" and its type unchanged, even when the add asks for a number.
  O_Fld* first = flds.Add_Text_Fld("code", "1");
  EXPECT_EQ(flds.Add_Text_Fld("CODE", "2"), first);
  EXPECT_EQ(flds.Add_Text_Fld(" code", "3"), first);
  EXPECT_EQ(flds.Add_Num_Fld("Code", 4), first);
  EXPECT_EQ(names(flds), (std::vector<std::string>{"code"}));
  EXPECT_EQ(first->AsText(), "1");
  EXPECT_EQ(first->Data_Type(), IS_TEXT);

  // A refused field stays with the caller.
  auto refused = O_Fld::Create_Text("CODE", "x");
  // std::move is only a cast, so the pointer stays filled unless Add really takes it. A caller can
  // therefore tell a refused field from an accepted one by checking its own pointer afterwards.
  EXPECT_EQ(flds.Add(std::move(refused)), first);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->AsText(), "x");
  EXPECT_EQ(flds.Add(nullptr), nullptr);
  // Add(nullptr) returns null and still appends an entry, so the count is 2: the field "code" and
  // one nil entry.
  EXPECT_EQ(flds.count(), 2);

  // A structure add leaves an existing field's type alone, so "code" stays text. Only the new
  // AMOUNT takes the required flag, the size 18 and the 3 decimals.
  flds.Add_Fld_Struct("code", IS_NUMBER, '1', 10, 2);
  EXPECT_EQ(first->Data_Type(), IS_TEXT);
  flds.Add_Fld_Struct("AMOUNT", IS_NUMBER, '1', 18, 3);
  O_Fld* amount = flds.Fld_Is_Exist("amount");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->Required(), '1');
  EXPECT_EQ(amount->Size(), 18);
  EXPECT_EQ(amount->Dec(), 3);

  O_Fld* qty = flds.Add_Num_Fld_Op("QTY", 5, usAdd);
  EXPECT_EQ(qty->Update_Op(), usAdd);
  // On an existing field the op adders behave differently from the plain ones: the value 9 is
  // dropped and QTY stays 5, but the update operation does change, here from usAdd to usSubtract.
  EXPECT_EQ(flds.Add_Num_Fld_Op("QTY", 9, usSubtract), qty);
  EXPECT_EQ(qty->Update_Op(), usSubtract);
  EXPECT_EQ(qty->AsNum(), 5);
  EXPECT_EQ(flds.Add_Text_Fld_op("code", "z", usNone)->Update_Op(), usNone);

  EXPECT_EQ(flds.Add_Logic_Fld("L", '1')->Data_Type(), IS_LOGIC);
  // A date read as a number is its serial day, counted from 1899-12-30 as day 0, which makes
  // 2025-01-01 day 45658.
  EXPECT_EQ(flds.Add_Date_Fld("D", "2025-01-01")->AsNum(), 45658);
  EXPECT_EQ(flds.Add_table_Fld("T", "rows")->Data_Type(), IS_TABLE);
  int object = 0;
  EXPECT_EQ(flds.Add_object_Fld("O", &object)->Asobject(), &object);
  // A null line list is accepted and gives an empty memo. With lines present, each one is closed
  // by CR LF, the last included, as the next check shows.
  EXPECT_EQ(flds.Add_Memo_Fld("M", nullptr)->Value()->Text(), "");
  TStringList lines{"a", "b"};
  EXPECT_EQ(flds.Add_Memo_Fld("M2", &lines)->Value()->Text(), "a\r\nb\r\n");
  EXPECT_EQ(flds.Add_Memo_text_Fld("M3", "x\r\n")->Data_Type(), IS_MEMO);
  EXPECT_EQ(flds.Add_empty_Fld("E", IS_DATE)->AsText(), "");
}

// The adders look the new field's own name keys up: in a short list (a
// scan) and in a long one (the index), a name differing in case or blanks
// finds the field there, a blank name never does.
TEST(FieldListTest, AddersFindTheNameInShortAndLongLists) {
  // Two fields keep the list on the scan and 200 bring in the index, so both lookup paths must
  // give the same answers.
  for (const int size : {2, 200}) {
    O_Flds flds;
    for (int i = 0; i < size; ++i) flds.Add_Text_Fld("F" + std::to_string(i), "v");
    O_Fld* first = flds.Add_Text_Fld("code_x", "1");
    EXPECT_EQ(flds.Add_Text_Fld(" CODE_X\t", "2"), first) << size;
    EXPECT_EQ(flds.Add_Num_Fld("Code_X", 3), first) << size;
    EXPECT_EQ(flds.Add_Logic_Fld("CODE_x ", '1'), first) << size;
    // The blanks that are ignored around a name include line ends as well as spaces and tabs.
    EXPECT_EQ(flds.Add_Date_Fld("\r\ncode_x", "2025-01-01"), first) << size;
    EXPECT_EQ(first->AsText(), "1");
    // A blank name can't be found again, so the second add makes another field instead of
    // returning the first. The count is then size + 3: the numbered fields, code_x and two blank
    // ones, for example 5 when size is 2.
    O_Fld* blank = flds.Add_Text_Fld(" ", "a");
    EXPECT_NE(flds.Add_Text_Fld(" ", "b"), blank) << size;
    EXPECT_EQ(flds.count(), size + 3) << size;
  }
}

TEST(FieldListTest, ForcedAndPutWriteThroughTheExistingType) {
  O_Flds flds;
  flds.Add_Num_Fld("PRICE", 1);
  // The text is converted to the field's own type. PRICE stays a number, and the comma in "1,234"
  // is read as a thousands separator.
  flds.put_text("price", "1,234");
  EXPECT_EQ(flds.Fld_Is_Exist("PRICE")->Data_Type(), IS_NUMBER);
  EXPECT_EQ(flds.get_num("PRICE"), 1234);

  flds.put_int("COUNT", 3);
  EXPECT_EQ(flds.Fld_Is_Exist("COUNT")->Data_Type(), IS_NUMBER);
  flds.put_boolean("FLAG", true);
  EXPECT_EQ(flds.Fld_Is_Exist("FLAG")->Data_Type(), IS_LOGIC);
  flds.put_date("DAY", "2025-01-01");
  // DAY was created as a date, so the number is taken as a serial day: 45659 is one day after
  // 45658 and reads back as 2025-01-02.
  flds.put_num("DAY", 45659);
  EXPECT_EQ(flds.get_date("DAY"), "2025-01-02");
  flds.put_logic("FLAG", '0');
  EXPECT_EQ(flds.get_logic("FLAG"), '0');
  EXPECT_EQ(flds.put_Text_Fld("PRICE", "7")->AsNum(), 7);
  EXPECT_EQ(flds.put_Num_Fld("NEW_NUM", 2)->Data_Type(), IS_NUMBER);
  EXPECT_EQ(flds.put_Logic_Fld("NEW_LOGIC", '1')->AsText(), "1");
  EXPECT_EQ(flds.put_Date_Fld("NEW_DATE", "2025-01-01")->Data_Type(), IS_DATE);

  // The forced value operations take type and content; Update only changes.
  O_Value text(IS_TEXT);
  text.SetAsText("abc");
  // Unlike the put calls above, a forced add replaces the type too, so the number PRICE becomes a
  // text field.
  flds.Add_Fld_forced("price", &text);
  EXPECT_EQ(flds.Fld_Is_Exist("PRICE")->Data_Type(), IS_TEXT);
  flds.add_forced_Fld_Data("COUNT", &text);
  EXPECT_EQ(flds.get_text("COUNT"), "abc");
  // Update_Fld_Data on an unknown name does nothing and creates no field, whereas
  // add_forced_Fld_Data with the same arguments creates it.
  flds.Update_Fld_Data("MISSING", &text);
  EXPECT_EQ(flds.Fld_Is_Exist("MISSING"), nullptr);
  flds.add_forced_Fld_Data("MISSING", &text);
  EXPECT_EQ(flds.get_text("MISSING"), "abc");

  // Add_Copy_Fld: an existing field takes value, size and decimals.
  auto copy = O_Fld::Create_Num("price", 9);
  copy->SetSize(12);
  // PRICE exists, so its contents are copied over and the passed field stays with the caller,
  // which is why copy is still set afterwards. EXTRA below is new and is added.
  flds.Add_Copy_Fld(std::move(copy));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(flds.Fld_Is_Exist("PRICE")->AsNum(), 9);
  EXPECT_EQ(flds.Fld_Is_Exist("PRICE")->Size(), 12);
  flds.Add_Copy_Fld(O_Fld::Create_Text("EXTRA", "e"));
  EXPECT_EQ(flds.get_text("extra"), "e");
}

TEST(FieldListTest, CopiesBetweenListsCarryNamesAndValuesOnly) {
  O_Flds source;
  O_Fld* code = source.Add_Text_Fld("CODE", "A1");
  // Size and update operation are set to values other than the defaults, so that the checks below
  // can tell whether a copy carried them over.
  code->SetSize(20);
  code->SetUpdate_Op(usAdd);
  source.Add_Num_Fld("QTY", 5);

  O_Flds copy;
  copy.Add_Text_Fld("OLD", "x");
  // Assign replaces the whole list: OLD disappears, and the copies are separate fields with size 0
  // and usReplace, the defaults. Is_Equal still holds, so it doesn't look at size or update
  // operation.
  copy.Assign(source);
  EXPECT_EQ(names(copy), (std::vector<std::string>{"CODE", "QTY"}));
  EXPECT_EQ(copy.Fld_Is_Exist("CODE")->Size(), 0);
  EXPECT_EQ(copy.Fld_Is_Exist("CODE")->Update_Op(), usReplace);
  EXPECT_NE(copy.Fld_Is_Exist("CODE"), code);
  EXPECT_EQ(copy.Is_Equal(source), '1');
  // Assigning a list to itself must keep its fields. Emptying the target before reading the source
  // would lose both of them.
  copy.Assign(copy);
  EXPECT_EQ(copy.count(), 2);

  O_Flds target;
  target.Add_Num_Fld("QTY", 1);
  target.Add_Text_Fld("OTHER", "o");
  // QTY keeps its own value 1 because Add_Flds skips names already present. Only CODE is new, and
  // it goes to the end.
  target.Add_Flds(source);
  EXPECT_EQ(target.get_num("QTY"), 1);
  EXPECT_EQ(names(target), (std::vector<std::string>{"QTY", "OTHER", "CODE"}));

  O_Flds forced;
  forced.Add_Text_Fld("qty", "old");
  // The forced variant overwrites the text field "qty" with the number, type included, and adds
  // CODE, which makes 2 fields and no duplicate.
  forced.Add_Flds_forced(source);
  EXPECT_EQ(forced.Fld_Is_Exist("QTY")->Data_Type(), IS_NUMBER);
  EXPECT_EQ(forced.count(), 2);

  O_Flds put;
  put.Add_Text_Fld("qty", "old");
  put.Put_Flds_Data(source);
  EXPECT_EQ(put.get_num("QTY"), 5);

  O_Flds only_existing;
  only_existing.Add_Text_Fld("code", "");
  // Copy_Flds_Data fills fields that are already there and never adds one, so QTY from the source
  // is left out.
  only_existing.Copy_Flds_Data(source);
  EXPECT_EQ(names(only_existing), (std::vector<std::string>{"code"}));
  EXPECT_EQ(only_existing.get_text("CODE"), "A1");
}

TEST(FieldListTest, InsertingAtPositions) {
  O_Flds flds;
  O_Value value(IS_TEXT);
  value.SetAsText("v");
  // Inserting past the end pads the gap with nil entries: position 3 of an empty list gives three
  // of them and then X.
  EXPECT_TRUE(flds.Insert_Fld(3, "X", value));
  EXPECT_EQ(names(flds), (std::vector<std::string>{"<nil>", "<nil>", "<nil>", "X"}));
  // The name is checked before anything is inserted, ignoring case and blanks, so " x" clashes
  // with X. The list stays unchanged and the caller gets false.
  EXPECT_FALSE(flds.Insert_Fld(0, " x", value));
  // Reading a nil entry by position is allowed and gives the fixed results of a missing field, the
  // zero date here and empty text next.
  EXPECT_EQ(flds.Fld_AsDate(0), "0000-00-00");
  EXPECT_EQ(flds.Fld_AsText(1), "");
  EXPECT_EQ(flds.Fld_AsText(3), "v");
  flds.Optimize();
  EXPECT_EQ(names(flds), (std::vector<std::string>{"X"}));

  EXPECT_TRUE(flds.Insert_num_Fld(0, "N", 2));
  EXPECT_EQ(flds.Get(0)->Data_Type(), IS_NUMBER);
  EXPECT_TRUE(flds.Insert_logic_Fld(1, "L", '1'));
  // Before this insert the list is N, L, X, so position 3 is exactly the end and needs no padding.
  // Position 9 for T then lies beyond four fields, which adds nil entries at 4 to 8 and makes the
  // count 10.
  EXPECT_TRUE(flds.Insert_date_Fld(3, "D", "2025-01-01"));
  EXPECT_TRUE(flds.Insert_text_Fld(9, "T", "t"));
  EXPECT_EQ(flds.count(), 10);
  flds.Optimize();
  EXPECT_EQ(names(flds), (std::vector<std::string>{"N", "L", "X", "D", "T"}));

  // This insert doesn't check names, so a second N goes in. The list has 5 fields after Optimize,
  // so positions 5 and 6 are padded and the new field lands at 7.
  flds.Insert_Fld_in_Order(O_Fld::Create_Text("N", "dup"), 7);
  EXPECT_EQ(flds.count(), 8);
  EXPECT_EQ(flds.Get(7)->AsText(), "dup");

  O_Flds other;
  other.Add_Text_Fld("A", "a");
  other.Add_Text_Fld("N", "skipped");
  other.Add_Text_Fld("B", "b");
  O_Flds target;
  target.Add_Text_Fld("N", "n");
  // A goes in front of N, the duplicate N is skipped, and B ends up at 2 rather than 1, so a
  // skipped field still uses up its position.
  target.Insert_Flds(0, other);
  EXPECT_EQ(names(target), (std::vector<std::string>{"A", "N", "B"}));
}

TEST(FieldListTest, Removing) {
  O_Flds flds;
  flds.Add_Force(O_Fld::Create_Text("A", "first"));
  flds.Add_Force(O_Fld::Create_Text("a", "second"));
  // Of two fields with the same name the later one is removed and "first" remains. The result 0
  // means success, not a position, since the removed field stood at 1.
  EXPECT_EQ(flds.Delete_Fld_By_name("A"), 0);
  ASSERT_EQ(flds.count(), 1);
  EXPECT_EQ(flds.Get(0)->AsText(), "first");
  EXPECT_EQ(flds.Delete_Fld_By_name("B"), -1);
  EXPECT_EQ(flds.Delete_Fld_By_name(""), -1);
  // Deleting ignores case but not blanks, so " A" finds nothing and returns -1 just like an
  // unknown or empty name.
  EXPECT_EQ(flds.Delete_Fld_By_name(" A"), -1);

  flds.Add_Num_Fld("ZERO", 0);
  flds.Add_Text_Fld("BLANK", " ");
  flds.Add_Date_Fld("NO_DATE", "0000-00-00");
  flds.Add_Logic_Fld("OFF", '0');
  flds.Add_Force(nullptr);
  // What counts as empty depends on the type: the number 0 and a blank text are removed, while a
  // zero date, a logic '0' and a nil entry stay.
  flds.remove_empty_flds();
  EXPECT_EQ(names(flds), (std::vector<std::string>{"A", "NO_DATE", "OFF", "<nil>"}));
  flds.Delete_Fld_By_Index(1);
  EXPECT_EQ(names(flds), (std::vector<std::string>{"A", "OFF", "<nil>"}));
  // Three entries are left, so 5 is out of range and throws, unlike deleting by an unknown name,
  // which returns -1.
  EXPECT_THROW(flds.Delete_Fld_By_Index(5), std::out_of_range);
}

TEST(FieldListTest, ReadersOfMissingFieldsAndTheSParamFallback) {
  O_Flds flds;
  EXPECT_EQ(flds.get_text("X"), "");
  EXPECT_EQ(flds.get_num("X"), 0);
  EXPECT_EQ(flds.get_int("X"), 0);
  EXPECT_EQ(flds.get_date("X"), "");
  EXPECT_EQ(flds.get_logic("X"), '0');
  EXPECT_FALSE(flds.get_boolean("X"));
  EXPECT_EQ(flds.AsDate("X"), "");
  EXPECT_EQ(flds.AsNum("X"), 0);
  // Only Name_AsDate answers the zero date for a missing field. AsDate and get_date answer empty
  // text, so callers that test for "no date" must know which reader they use.
  EXPECT_EQ(flds.Name_AsDate("X"), "0000-00-00");
  EXPECT_EQ(flds.Name_AsNum("X"), 0);
  EXPECT_EQ(flds.Name_AsInt("X"), 0);
  EXPECT_EQ(flds.Name_AsLogic("X"), '0');
  EXPECT_EQ(flds.Name_AsText_trim("X"), "");
  EXPECT_TRUE(flds.Name_AsMemo("X").empty());
  EXPECT_TRUE(flds.AsMemo("X").empty());

  // The first put creates the S_PARAM field as a memo, and the following ones add their lines to
  // the same field.
  flds.put_text_param("S_PARAM", "qty", "5");
  flds.put_text_param("S_PARAM", "DUE", "2025-01-01");
  flds.put_text_param("S_PARAM", "OK", "1");
  EXPECT_EQ(flds.Fld_Is_Exist("S_PARAM")->Data_Type(), IS_MEMO);
  EXPECT_EQ(flds.AsNum("QTY"), 5);
  EXPECT_EQ(flds.AsInt("qty"), 5);
  // The fallback isn't general: AsText ignores S_PARAM although AsNum, AsInt, AsDate, AsLogic,
  // Asboolean and AsMemo use it. The get_ readers don't use it either, so get_num("QTY") below is
  // 0.
  EXPECT_EQ(flds.AsText("QTY"), "");
  EXPECT_EQ(flds.AsDate("DUE"), "2025-01-01");
  EXPECT_EQ(flds.AsLogic("OK"), '1');
  EXPECT_TRUE(flds.Asboolean("OK"));
  EXPECT_EQ(flds.AsMemo("QTY"), (TStringList{"5"}));
  EXPECT_EQ(flds.get_num("QTY"), 0);
  EXPECT_EQ(flds.AsNum("PRICE"), 0);

  // A field of the name wins over the sub-parameter.
  flds.Add_Num_Fld("QTY", 8);
  EXPECT_EQ(flds.AsNum("QTY"), 8);

  flds.Add_Text_Fld("D", " 0000-00-00 ");
  EXPECT_EQ(flds.Name_AsText_trim("D"), "0000-00-00");
  // Trimming alone keeps the zero date as text, while Name_AbsText treats it as no value and
  // returns an empty text.
  EXPECT_EQ(flds.Name_AbsText("D"), "");
  flds.Add_Memo_text_Fld("NOTE", "a\r\nb\r\n");
  EXPECT_EQ(flds.AsMemo("note"), (TStringList{"a", "b"}));
  EXPECT_EQ(flds.Name_AsMemo("NOTE"), (TStringList{"a", "b"}));
}

TEST(FieldListTest, SubParametersByFieldName) {
  O_Flds flds;
  flds.put_num_param("OPTIONS", "rate", 2.5L);
  flds.put_int_param("OPTIONS", "N", 3);
  flds.put_logic_param("OPTIONS", "L", '1');
  flds.put_boolean_param("OPTIONS", "B", true);
  flds.put_date_param("OPTIONS", "D", "2025-01-01");
  // All five values share one field, one "ID=value" line each in the order they were put, with the
  // ids stored in upper case. Reading a sub-parameter of a missing field, or a missing id, gives
  // the empty result of the type.
  ASSERT_EQ(flds.count(), 1);
  EXPECT_EQ(flds.get_text("OPTIONS"), "RATE=2.5\r\nN=3\r\nL=1\r\nB=1\r\nD=2025-01-01\r\n");
  EXPECT_EQ(flds.get_num_param("options", "RATE"), 2.5L);
  EXPECT_EQ(flds.get_int_param("OPTIONS", "N"), 3);
  EXPECT_EQ(flds.get_logic_param("OPTIONS", "L"), '1');
  EXPECT_TRUE(flds.get_boolean_param("OPTIONS", "B"));
  EXPECT_EQ(flds.get_date_param("OPTIONS", "D"), "2025-01-01");
  EXPECT_EQ(flds.get_text_param("MISSING", "D"), "");
  EXPECT_EQ(flds.get_num_param("OPTIONS", "ABSENT"), 0);
}

TEST(FieldListTest, MatchingAndEquality) {
  O_Flds record;
  record.Add_Text_Fld("CODE", "ab");
  record.Add_Date_Fld("DUE", "0000-00-00");
  O_Flds key;
  key.Add_Text_Fld(" code", "AB ");
  // The key's name has a leading blank, and its value differs in case and by a trailing blank.
  // Neither prevents the match.
  EXPECT_EQ(record.Flds_Matched(key), '1');
  EXPECT_EQ(record.Fld_Matched(key.Get(0)), '1');
  // The nearest match accepts "ab" against "abc" because one is the beginning of the other.
  EXPECT_EQ(record.Fld_Matched_Nearest(O_Fld::Create_Text("CODE", "abc").get()), '1');
  EXPECT_EQ(record.Fld_Matched(O_Fld::Create_Text("MISSING", "x").get()), '0');
  // An empty key sets no condition, so any record matches it.
  EXPECT_EQ(record.Flds_Matched(O_Flds()), '1');

  O_Flds empty_due;
  empty_due.Add_Text_Fld("due", "");
  empty_due.Add_Text_Fld("code", "AB");
  // Order doesn't matter here, as the two lists hold their fields the other way round. A zero date
  // also equals an empty text.
  EXPECT_TRUE(record.Flds_are_equal(empty_due));
  empty_due.Add_Text_Fld("EXTRA", "");
  // EXTRA is empty but absent from the record, and a missing name is enough to make the lists
  // unequal. The check runs over the argument's fields only, so an empty argument is equal to the
  // record.
  EXPECT_FALSE(record.Flds_are_equal(empty_due));
  EXPECT_TRUE(record.Flds_are_equal(O_Flds()));

  O_Flds a, b;
  EXPECT_EQ(a.Is_Equal(b), '1');
  a.Add_Num_Fld("N", 1);
  b.Add_Text_Fld("N", "1.0");
  // The field on the left decides how values are compared. As a number 1 equals "1.0", but as text
  // "1.0" differs from "1", so swapping the two sides changes the answer.
  EXPECT_EQ(a.Is_Equal(b), '1');
  EXPECT_EQ(b.Is_Equal(a), '0');
}

TEST(FieldListTest, RecordStateChecks) {
  struct row {
    const char* name;
    const char* field;
    const char* text;
    T_Logic detailed;
    T_Logic not_held;
    int posted;
    int owner;
  };
  // A record with no state fields counts as detailed and not held, and both checks return 0. Each
  // other row sets a single field, which proves that it changes its own check and leaves the other
  // three at these results.
  const std::vector<row> rows = {
      {"no state fields", nullptr, nullptr, '1', '1', 0, 0},
      {"not detailed", "DETAILED", "0", '0', '1', 0, 0},
      {"held", "HELD", "1", '1', '0', 0, 0},
      {"not held", "HELD", "0", '1', '1', 0, 0},
      {"posted", "POSTED", "1", '1', '1', -1125, 0},
      {"system record", "REC_OWNER", "S", '1', '1', 0, -1164},
      {"created by another entity", "REC_OWNER", "O", '1', '1', 0, -1167},
      {"closed by another entity", "REC_OWNER", "C", '1', '1', 0, -1161},
      {"owner letter is case-sensitive", "REC_OWNER", "s", '1', '1', 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    O_Flds record;
    if (r.field != nullptr) record.Add_Text_Fld(r.field, r.text);
    EXPECT_EQ(record.Is_Detailed_Rec(), r.detailed);
    EXPECT_EQ(record.Is_Not_Held_Rec(), r.not_held);
    EXPECT_EQ(record.Check_Posted_Rec(), r.posted);
    EXPECT_EQ(record.Check_Rec_Owner(), r.owner);
  }
}

TEST(FieldListTest, RowsFiledById) {
  O_Flds_list rows;
  O_Flds* header = rows.Get_add_Flds_By_id("Header");
  // Row ids ignore case but not blanks, so "HEADER" returns the existing row and " header" finds
  // none.
  EXPECT_EQ(rows.Get_add_Flds_By_id("HEADER"), header);
  EXPECT_EQ(rows.Get_Flds_By_id(" header"), nullptr);
  // The field adders file by row id: "header" reuses the first row and "LINES" creates a second,
  // hence the count of 2.
  rows.Add_Text_Fld("header", "CODE", "A1");
  rows.Add_Num_Fld("LINES", "QTY", 2);
  EXPECT_EQ(rows.count(), 2);

  O_Flds extra;
  extra.Setid("HEADER");
  extra.Add_Text_Fld("CODE", "ignored");
  extra.Add_Text_Fld("NAME", "n");
  // A list is merged into the row with its id and doesn't become a new row. Existing fields win,
  // so CODE stays A1 and only NAME is added.
  rows.Add_Flds(extra);
  EXPECT_EQ(header->get_text("CODE"), "A1");
  EXPECT_EQ(header->get_text("NAME"), "n");

  EXPECT_EQ(rows.Get_Fld_By_Fld_name_astext("qty"), "2");
  EXPECT_EQ(rows.Get_Fld_By_Fld_name_astext("MISSING"), "");
  EXPECT_EQ(rows.Get_Fld_By_Fld_name_asnum("QTY"), 2);
  EXPECT_EQ(rows.Name_AsDate("MISSING"), "");
  EXPECT_EQ(rows.Name_AsLogic("MISSING"), '0');
  // Without a row id the first row that has the field is used. Reading 7.9 as an integer cuts the
  // fraction off and gives 7.
  rows.set_asnum("QTY", 7.9L);
  EXPECT_EQ(rows.get_asint("QTY"), 7);
  // Setting a field that no row holds changes nothing and creates no field.
  rows.set_astext("MISSING", "x");
  EXPECT_EQ(rows.Get_Fld_By_Fld_name("MISSING"), nullptr);
  EXPECT_EQ(rows.Get_Flds_By_Fld_name("CODE", "A1"), header);
  // The value is compared exactly here, so "a1" misses the "A1" that Flds_Matched would accept.
  EXPECT_EQ(rows.Get_Flds_By_Fld_name("CODE", "a1"), nullptr);

  // A blank row id doesn't stop the removal: NAME is still found and taken from the header row. An
  // id that names no row returns -1 instead.
  EXPECT_EQ(rows.remove_fld_from_flds("   ", "NAME"), 0);
  EXPECT_EQ(header->Fld_Is_Exist("NAME"), nullptr);
  EXPECT_EQ(rows.remove_fld_from_flds("LINES", "QTY"), 0);
  EXPECT_EQ(rows.remove_fld_from_flds("NONE", "QTY"), -1);
  EXPECT_EQ(rows.remove_fld("QTY"), -1);

  O_Flds_list other;
  other.Add_Text_Fld("FOOTER", "TOTAL", "9");
  O_Flds* footer = other.Get(0);
  // Moving hands over the row objects themselves, so the footer pointer stays valid in its new
  // list. add_Flds_List below makes copies and leaves its source filled.
  rows.Move_Flds_List(other);
  EXPECT_EQ(other.count(), 0);
  EXPECT_EQ(rows.Get_Flds_By_id("footer"), footer);

  O_Flds_list copies;
  copies.add_Flds_List(rows);
  EXPECT_EQ(copies.count(), 3);
  EXPECT_NE(copies.Get_Flds_By_id("FOOTER"), footer);
  EXPECT_EQ(copies.Get_Flds_By_id("FOOTER")->get_text("TOTAL"), "9");
}

TEST(FieldListTest, SortByTheFirstRowsFieldType) {
  auto values_of = [](const O_Flds_list& rows) {
    std::vector<std::string> out;
    for (int i = 0; i < rows.count(); ++i) out.push_back(rows.Get(i)->get_text("K"));
    return out;
  };
  O_Flds_list texts;
  int row_id = 0;
  // Each text needs its own row id. With a repeated id the adder would find K already present and
  // keep the first value.
  for (const char* k : {"9", "10", "b", "B"}) texts.Add_Text_Fld(std::to_string(row_id++), "K", k);
  // The first row's K is text, so rows sort as text: "10" comes before "9", and capital B before
  // small b.
  texts.Sort("k");
  EXPECT_EQ(values_of(texts), (std::vector<std::string>{"10", "9", "B", "b"}));

  O_Flds_list numbers;
  for (const char* k : {"9", "10", "-1"}) numbers.Add_Num_Fld(k, "K", std::stold(k));
  // A row without K is compared as 0 in a numeric sort and so lands between -1 and 9, although its
  // text reads as empty.
  numbers.Get_add_Flds_By_id("none");
  numbers.Sort("K");
  EXPECT_EQ(values_of(numbers), (std::vector<std::string>{"-1", "", "9", "10"}));

  O_Flds_list untouched;
  untouched.Get_add_Flds_By_id("first");
  untouched.Add_Text_Fld("second", "K", "a");
  // The first row has no K and therefore gives no type to sort by, and it is still in front
  // afterwards.
  untouched.Sort("K");
  EXPECT_EQ(untouched.Get(0)->id(), "first");

  texts.Swap(0, 3);
  EXPECT_EQ(values_of(texts), (std::vector<std::string>{"b", "9", "B", "10"}));
  texts.Swap(1, 1);
  EXPECT_EQ(texts.Get(1)->get_text("K"), "9");
  // A refused exchange takes no row out.
  EXPECT_THROW(texts.Swap(0, 5), std::out_of_range);
  EXPECT_THROW(texts.Swap(-1, 0), std::out_of_range);
  // The range is checked even when both positions are the same, so (4, 4) throws on four rows
  // while (1, 1) is a valid exchange that changes nothing.
  EXPECT_THROW(texts.Swap(4, 4), std::out_of_range);
  EXPECT_EQ(values_of(texts), (std::vector<std::string>{"b", "9", "B", "10"}));
}

TEST(FieldListTest, NamesAndValuesAsTexts) {
  // The repeated "code" is dropped, ignoring case. Outer blanks of the whole text go, so " CODE"
  // and "QTY " lose theirs, and " n " keeps only the blank after the semicolon. QTY has no value
  // left and becomes an empty text field.
  auto flds = Values_Text2Flds(" CODE;Name;code;QTY ", "A1; n ");
  EXPECT_EQ(names(*flds), (std::vector<std::string>{"CODE", "Name", "QTY"}));
  EXPECT_EQ(flds->get_text("CODE"), "A1");
  EXPECT_EQ(flds->get_text("NAME"), " n");  // items are not trimmed
  EXPECT_EQ(flds->get_text("QTY"), "");
  EXPECT_EQ(flds->Fld_Is_Exist("QTY")->Data_Type(), IS_TEXT);
  EXPECT_EQ(Fld_Names2Flds("")->count(), 0);

  flds->Add_Text_Fld("Due date", "");
  // All three name functions give upper case, but only this one keeps the blank inside "Due date".
  // The joined form and the list drop it and give DUEDATE.
  EXPECT_EQ(Get_Flds_Names_Text(flds.get()), "CODE,NAME,QTY,DUE DATE");
  EXPECT_EQ(Join_Flds_Names(flds.get(), '|'), "CODE|NAME|QTY|DUEDATE");
  EXPECT_EQ(Flds_Names2List(flds.get()), (TStringList{"CODE", "NAME", "QTY", "DUEDATE"}));
  EXPECT_EQ(Get_Flds_Names_Text(nullptr), "");
  EXPECT_EQ(Join_Flds_Names(nullptr, ','), "");
}

}  // namespace
}  // namespace vdo
