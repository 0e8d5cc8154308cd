// Distributor records: month statuses, the yearly history texts, the
// buffer list's lookups, the buffer's field list, and the node forest of the
// network tools.
#include "distribution/core/distr_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "distribution/core/distr_status.h"

namespace vdo {
namespace {

// Reading and writing fall back differently: an empty or unknown letter reads as a new recruit,
// while the number 7 cast to the enum is written as 'A'. Blanks around a letter are ignored, so "
// I " is inactive.
TEST(Distr_Status, LettersAndStatuses) {
  EXPECT_EQ(Letter_Status(""), dsNewRecruit);
  EXPECT_EQ(Letter_Status("9"), dsNewRecruit);
  EXPECT_EQ(Letter_Status(" I "), dsInActive);
  EXPECT_EQ(Letter_Status("T"), dsTerminated);
  EXPECT_EQ(Status_Letter(dsActive), 'A');
  EXPECT_EQ(Status_Letter(static_cast<T_Distr_Status>(7)), 'A');
  EXPECT_EQ(Status_Letter(dsNewActive), 'R');
}

TEST(Distr_Status, YearStatusTexts) {
  // A year text holds one character per month and '9' stands for a month without a status: three
  // letters are followed by nine 9s.
  EXPECT_EQ(Normalize_Year_Status("AAC"), "AAC999999999");
  EXPECT_EQ(Normalize_Year_Status("ACRAIT" "NNAAIIZZ"), "ACRAITNNAAII") << "14 characters are cut to 12";
  // Periods above 12 wrap round (14 - 12 = 2), and the empty text is first filled with 9s, so the
  // letter lands in the second of twelve places.
  EXPECT_EQ(Set_Year_Status_Month('I', 14, ""), "9I9999999999") << "period 14 is month 2";
  EXPECT_EQ(Set_Year_Status_Month('T', 0, "AAA"), "TAA999999999") << "no month writes the first";
  // Period 0 has no letter and answers '9' although each month holds an 'A'; period 13 wraps to
  // month 1 and finds the 'I'.
  EXPECT_EQ(Year_Status_Letter("0", "AAAAAAAAAAAA"), '9');
  EXPECT_EQ(Year_Status_Letter("13", "IAAAAAAAAAAA"), 'I');
  // In "NCRAIT" the third letter is 'R', a new active. Two lines on, period 6 looks one month back
  // and finds the 'I' in place 5, not the 'T' in place 6.
  EXPECT_EQ(Year_Status_Of_Period("3", "NCRAIT"), dsNewActive);
  EXPECT_EQ(Prev_Period_Status("1", "TTTTTTTTTTTT"), dsNewRecruit) << "period 1 has no month before";
  EXPECT_EQ(Prev_Period_Status("6", "NCRAIT"), dsInActive);
}

TEST(Distr_Status, YearDistrTypes) {
  const std::string twelve = "A;B;C;D;E;F;G;H;I;J;K;L;";
  struct Case {
    std::string text;
    std::string months;  // the twelve entries joined
  };
  // Each month's item needs its own closing semicolon, so dropping the last one loses month 12. In
  // "DX; E ;;F;" the items give D, E, a blank and F, and the eight months that have no item are
  // blanks too.
  const Case cases[] = {
      {twelve, "ABCDEFGHIJKL"},
      {twelve.substr(0, twelve.size() - 1), "ABCDEFGHIJK "},  // month 12 has no item after it
      {"DX; E ;;F;", "DE F        "},                          // a two-letter item gives its first letter
      {"", "            "},
  };
  for (const Case& c : cases) {
    const T_Year_Distr_Types types = Split_Year_Distr_Type(c.text);
    std::string months;
    // A month without a type comes back as one blank, not as an empty text; this keeps the joined
    // text twelve characters long and each month in its place.
    for (const std::string& t : types) months += t;
    EXPECT_EQ(months, c.months) << c.text;
  }
  T_Year_Distr_Types types = Split_Year_Distr_Type(twelve);
  // Joining writes an entry whole, although splitting keeps just the first letter of an item. It
  // also closes the last item with the semicolon that splitting needs for month 12.
  types[1] = "GOLD";
  EXPECT_EQ(Join_Year_Distr_Type(types), "A;GOLD;C;D;E;F;G;H;I;J;K;L;");
}

std::unique_ptr<C_Distr_Buffer> buffer(const std::string& id) {
  auto b = std::make_unique<C_Distr_Buffer>();
  b->Distr_Id = id;
  return b;
}

TEST(Distr_Buffers, LookupsAnswerTheFirstBufferOfAnId) {
  c_distr_buffer_list list;
  auto first = buffer("00000002");
  // The plain pointer is taken before the buffer is moved into the list, which owns it from then
  // on; the checks below compare addresses, as two buffers share this id.
  C_Distr_Buffer* first_raw = first.get();
  list.add(buffer("00000001"));
  list.add(std::move(first));
  list.add(buffer("00000002"));
  EXPECT_EQ(list.get_distr("00000002"), first_raw);
  list.add(buffer("00000003"));  // after a lookup
  ASSERT_NE(list.get_distr("00000003"), nullptr);
  // Ids are compared as whole texts: seven digits do not find the eight-digit id.
  EXPECT_EQ(list.get_distr("0000003"), nullptr);
  // This second owner is built over a buffer the list already holds. The list has to let go of it
  // without deleting, or item 1 would point at freed memory. The count stays 4: the ids 1, 2, 2
  // and 3.
  list.add(std::unique_ptr<C_Distr_Buffer>(first_raw));  // already held: not added twice
  EXPECT_EQ(list.count(), 4);
  EXPECT_EQ(list.get_item(1), first_raw);
  EXPECT_EQ(list.get_item(4), nullptr);
  // Clearing must empty the look-up index along with the buffers, or the next look-up would answer
  // a pointer to a deleted one.
  list.clear_data();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.get_distr("00000001"), nullptr);
}

TEST(Distr_Buffers, LongIdsAndManyBuffersAreFoundByTheirOwnIds) {
  // Ids of the id column's full width (20) lie outside the record; the
  // index grows past its first room while the list is added to.
  c_distr_buffer_list list;
  // The 17 letters and three digits make 20 characters. The remainder repeats ids from i = 700 on:
  // 705 gives the same id as 5, so ids 0 to 299 occur twice and 300 to 699 once.
  const auto id = [](int i) { return "LONG-DISTRIBUTOR-" + std::to_string(100 + i % 700); };
  for (int i = 0; i < 1000; ++i) {
    list.add(buffer(id(i)));
    // This look-up runs when eleven buffers are held, so the 989 adds after it must keep an index
    // already in use up to date.
    if (i == 10) ASSERT_EQ(list.get_distr(id(3)), list.get_item(3));
  }
  EXPECT_EQ(list.get_distr(id(5)), list.get_item(5)) << "the first of an id";
  EXPECT_EQ(list.get_distr(id(699)), list.get_item(699));
  // The beginning of existing ids is not a match.
  EXPECT_EQ(list.get_distr("LONG-DISTRIBUTOR-1"), nullptr);
  EXPECT_EQ(list.get_item(999)->Distr_Id, id(999));
}

TEST(Distr_Buffers, CompactTextsReadAsTheirTexts) {
  // text: what is stored; read: what it reads as.
  struct Case {
    const char* text;
    const char* short_read;  // T_Short_Text
    const char* date_read;   // T_Date_Code
  } const cases[] = {
      {"", "", "0000-00-00"},
      {"2024-07-15", "2024-07-15", "2024-07-15"},
      {"0000-00-00", "0000-00-00", "0000-00-00"},
      {"123456789012345", "123456789012345", "0000-00-00"},            // 15: inside the record
      {"1234567890123456", "1234567890123456", "0000-00-00"},          // 16: on the heap
      {"2024-7-15", "2024-7-15", "0000-00-00"},                        // not a date: empty
      {"\xC7\xE1\xD4\xD1\xDF\xC9 \"x\"; --", "\xC7\xE1\xD4\xD1\xDF\xC9 \"x\"; --", "0000-00-00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const T_Short_Text text = c.text;
    // The target starts with 27 characters, more than the 15 kept inside the record, so the
    // assignment must replace a text on the heap by a short one as well as by a long one.
    T_Short_Text copy = "something else that is long";
    copy = text;
    EXPECT_EQ(copy.str(), c.short_read);
    EXPECT_EQ(copy, std::string(c.short_read));
    EXPECT_EQ("<" + copy + ">", std::string("<") + c.short_read + ">");
    T_Rare_Text rare = c.text;
    EXPECT_EQ(rare.str(), c.text);
    EXPECT_EQ(rare.empty(), *c.text == '\0');
    EXPECT_EQ(T_Date_Code(c.text).str(), c.date_read);
  }
  // Dates compare as their texts do, with dates and with texts.
  const T_Date_Code july = "2024-07-15";
  EXPECT_TRUE(july >= std::string("2024-07-01") && july <= std::string("2024-07-31"));
  EXPECT_TRUE(july < T_Date_Code("2024-08-01"));
  // An empty date reads as "0000-00-00" and so sorts before any real one.
  EXPECT_TRUE(T_Date_Code() < july);
  // The tenth characters decide: '5' comes after a blank and before 'x'. Were these texts turned
  // into dates first, both would become the empty date and the second comparison would fail.
  EXPECT_TRUE(july > std::string("2024-07-1 ") && july < std::string("2024-07-1x")) << "a text that is no date compares as text";
}

TEST(Distr_Buffers, SonsBorrowedOrOwned) {
  C_Distr_Buffer a, b, c;
  C_Distr_Buffer* row[] = {&b, &c};
  // Borrowing refers to the caller's array, which must outlive the use. The array has room for
  // two, so the push_back below has to move to storage of its own before it adds a third. The sons
  // are plain pointers to locals, and are not owned.
  a.Sons.borrow(row, 2);
  ASSERT_EQ(a.Sons.size(), 2u);
  EXPECT_EQ(a.Sons[1], &c);
  a.Sons.push_back(&a);  // leaves the borrowed row alone
  EXPECT_EQ(row[0], &b);
  EXPECT_EQ(std::vector<C_Distr_Buffer*>(a.Sons.begin(), a.Sons.end()), (std::vector<C_Distr_Buffer*>{&b, &c, &a}));
  // A copy has its own list: clearing the sons of `a` leaves the three in the copy.
  const C_Distr_Buffer copy = a;
  a.Sons.clear();
  EXPECT_TRUE(a.Sons.empty());
  EXPECT_EQ(copy.Sons.size(), 3u);
}

TEST(Distr_Buffers, FieldsUnderTheirNames) {
  C_Distr_Buffer b;
  b.Distr_Id = "00000007";
  b.Sponsor_Separted_Level = 3;
  b.Personal_BP = 12.5;
  b.deserve_bouns = kLogicTrue;
  b.Dir_Sons_Bonus_Amount = 9;
  b.Diamond_Sons_Bonus_Amount = 4;
  b.distr_activation_deduction_18 = &b;
  // The field added first takes index 0, which is why DISTR_ID is expected at index 1 and ICODE at
  // 2 below.
  O_Flds flds;
  flds.Add_Text_Fld("YEAR_STATUS", "kept");
  b.fill_flds(flds);
  EXPECT_EQ(flds.AsText("DISTR_ID"), "00000007");
  // The field name is spelled differently from the member Sponsor_Separted_Level; readers ask by
  // the field's spelling, so the two cannot be made alike on one side alone.
  EXPECT_EQ(flds.AsNum("SPONSOR_SATRTED_LEVEL"), 3);
  EXPECT_EQ(flds.AsNum("Personal_BP"), 12.5L);
  EXPECT_EQ(flds.AsText("deserve_bouns"), "1");
  EXPECT_EQ(flds.AsText("LAST_INV_DATE"), "0000-00-00");
  EXPECT_EQ(flds.AsText("YEAR_STATUS"), "kept") << "a field the list holds keeps its value";
  // A member with a value need not become a field: this one was set to 9 and is left out, while
  // Diamond_Sons_Bonus_Amount is passed on.
  EXPECT_EQ(flds.Fld_Is_Exist("Dir_Sons_Bonus_Amount"), nullptr);
  EXPECT_EQ(flds.Fld_Is_Exist("aname"), nullptr);
  EXPECT_EQ(flds.AsNum("Diamond_Sons_Bonus_Amount"), 4);
  EXPECT_EQ(flds.AsText("distr_activation_deduction_15"), "") << "no bearer";
  EXPECT_EQ(flds.AsText("distr_activation_deduction_18"), "00000007") << "a bearer as its id";
  EXPECT_EQ(flds.Fld_AsText(1), "00000007") << "declaration order, after the field held before";
  EXPECT_EQ(flds.Fld_AsText(2), "");  // ICODE
}

// The node carries its sponsor as an id; add_node makes the links between nodes.
std::unique_ptr<C_Distr_Node> node(const std::string& id, const std::string& sponsor) {
  auto n = std::make_unique<C_Distr_Node>();
  n->Distr_Id = id;
  n->Sponsor_Id = sponsor;
  return n;
}

TEST(Distr_Nodes, AddNodeAdoptsOnlyTheLaterOfTwoWaitingRoots) {
  C_Distr_Node_list forest;
  forest.add_node(node("B1", "A"));
  forest.add_node(node("B2", "A"));
  forest.add_node(node("A", "ROOT"));  // the sponsor is absent: adopts B2 only
  // B1 stays a root although its sponsor is now present, so the roots are B1 and A.
  ASSERT_EQ(forest.count(), 2);
  EXPECT_EQ(forest.get_item(0)->Distr_Id, "B1");
  C_Distr_Node* a = forest.get_item(1);
  ASSERT_EQ(a->Distr_Id, "A");
  ASSERT_EQ(a->Sons.size(), 1u);
  EXPECT_EQ(a->Sons[0]->Distr_Id, "B2");
  EXPECT_EQ(a->Sons[0]->Sponsor, a);

  forest.add_node(node("C", "B2"));  // the sponsor is in the forest
  EXPECT_EQ(forest.get_distr_node("C")->Sponsor->Distr_Id, "B2");
  EXPECT_EQ(a->get_son_distr("C"), forest.get_distr_node("C"));
  EXPECT_EQ(forest.get_item(0)->get_son_distr("C"), nullptr) << "not below B1";

  forest.add_node(node("ROOT", ""));  // adopts A, the last waiting for it
  // Still two roots: ROOT has taken the place of A, which is now its son. C is then found three
  // levels down, through A and B2.
  ASSERT_EQ(forest.count(), 2);
  EXPECT_EQ(forest.get_item(1)->Distr_Id, "ROOT");
  EXPECT_EQ(forest.get_item(1)->get_son_distr("C")->Distr_Id, "C");

  // Removing a son removes what hangs below it: C went with B2, and neither may still be found by
  // id.
  a->Clear_Distr(a->Sons[0].get());
  EXPECT_EQ(forest.get_distr_node("B2"), nullptr);
  EXPECT_EQ(forest.get_distr_node("C"), nullptr);
  forest.free_data();
  EXPECT_EQ(forest.count(), 0);
  EXPECT_EQ(forest.get_distr_node("A"), nullptr);
}

TEST(Distr_Nodes, DuplicateIdsAnswerTheFirstInForestOrder) {
  C_Distr_Node_list forest;
  forest.add_node(node("R1", ""));
  forest.add_node(node("R2", ""));
  forest.add_node(node("X", "R2"));
  forest.add_node(node("X", "R1"));  // the same id again, earlier in the forest's order
  // The tree of R1 comes before that of R2, so the X added last is the one found. The search below
  // R2 stays inside that tree and answers the other X.
  C_Distr_Node* found = forest.get_distr_node("X");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Sponsor_Id, "R1");
  EXPECT_EQ(forest.get_item(1)->get_son_distr("X")->Sponsor_Id, "R2");
}

TEST(Distr_Nodes, AChainOfAnyDepthIsFreed) {
  C_Distr_Node_list forest;
  // One nested call per level would mean 100,000 of them and could exhaust the stack, so searching
  // and freeing must not recurse down the chain. Freeing the sons leaves the root itself, hence
  // the count of 1.
  constexpr int kDepth = 100000;
  forest.add_node(node("0", ""));
  for (int i = 1; i < kDepth; ++i) forest.add_node(node(std::to_string(i), std::to_string(i - 1)));
  EXPECT_EQ(forest.get_item(0)->get_son_distr(std::to_string(kDepth - 1))->Distr_Id, std::to_string(kDepth - 1));
  forest.get_item(0)->free_Sons();
  EXPECT_EQ(forest.get_distr_node("1"), nullptr);
  EXPECT_EQ(forest.count(), 1);
}

}  // namespace
}  // namespace vdo
