// Object lists: ownership (what frees and what hands back), the duplicate
// rule, count, pack, moves, out-of-range errors, and the keyed list.
#include "core/obj_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vdo {
namespace {

// An item that counts how many of its kind are alive.
struct item {
  // Shared by the whole test program, which is why the fixture sets it back to 0 before each test.
  static inline int live = 0;
  int id;
  explicit item(int i) : id(i) { ++live; }
  ~item() { --live; }
};

std::unique_ptr<item> make(int id) { return std::make_unique<item>(id); }

// The ids of the list in order, -1 for a nil entry.
template <class L>
std::vector<int> ids(const L& list) {
  // Reads through count and get_obj alone, so the same helper serves O_List, o_sort_list and lists
  // derived from them.
  std::vector<int> out;
  for (int i = 0; i < list.count(); ++i) out.push_back(list.get_obj(i) ? list.get_obj(i)->id : -1);
  return out;
}

// Lists and handed-back pointers are locals of the test body, so they are destroyed before
// TearDown runs. By then each item must have been freed, whether a list or the test owned it last.
class ObjListTest : public ::testing::Test {
 protected:
  void SetUp() override { item::live = 0; }
  void TearDown() override { EXPECT_EQ(item::live, 0) << "an item leaked or was freed twice"; }
};

TEST_F(ObjListTest, AddRefusesAnObjectAlreadyHeldButKeepsNilEntries) {
  O_List<item> list;
  list.add(make(1));
  item* one = list.get_obj(0);
  // Wraps a pointer the list already owns in a second unique_ptr. The list has to let go of the
  // refused pointer without deleting it, or its own entry would point at a freed item.
  list.add(std::unique_ptr<item>(one));  // the same object a second time
  list.insert(0, std::unique_ptr<item>(one));
  // The result is the index of the entry that holds the object: 0 for the one already there, and 3
  // below for a new one appended after item 1 and two nil entries.
  EXPECT_EQ(list.Add_not_exist(std::unique_ptr<item>(one)), 0);
  list.add(nullptr);
  list.add(nullptr);
  EXPECT_EQ(ids(list), (std::vector<int>{1, -1, -1}));
  EXPECT_EQ(list.Add_not_exist(make(2)), 3);
  EXPECT_TRUE(list.object_is_exist(one));
  // Nil can be searched for like an object, and the first of the two nil entries is reported.
  EXPECT_EQ(list.indexof(nullptr), 1);
  EXPECT_EQ(item::live, 2);
}

TEST_F(ObjListTest, TakingOutHandsBackWhileFreeingOperationsFree) {
  O_List<item> list;
  for (int i = 0; i < 5; ++i) list.add(make(i));

  // The list starts as 0 1 2 3 4. Delete takes 1, Remove takes 0 and set_obj swaps 2 for 7, which
  // leaves 7 3 4 in the list and three items with the test.
  std::unique_ptr<item> taken = list.Delete(1);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->id, 1);
  std::unique_ptr<item> removed = list.Remove(list.get_obj(0));
  EXPECT_EQ(removed->id, 0);
  EXPECT_EQ(list.Remove(taken.get()), nullptr);  // no longer held
  std::unique_ptr<item> old = list.set_obj(0, make(7));
  EXPECT_EQ(old->id, 2);
  // The five first items and item 7 are all alive, since nothing has been freed so far.
  EXPECT_EQ(item::live, 6);

  list.delete_free(1);  // id 3
  EXPECT_EQ(item::live, 5);
  EXPECT_EQ(ids(list), (std::vector<int>{7, 4}));

  std::vector<std::unique_ptr<item>> cleared = list.clear();
  EXPECT_EQ(list.count(), 0);
  ASSERT_EQ(cleared.size(), 2u);
  EXPECT_EQ(item::live, 5);  // clear frees nothing

  // The items go back into the list so that clear_data, unlike clear, can be seen to free them.
  // The two pointers left in cleared are null after the move.
  for (auto& p : cleared) list.add(std::move(p));
  list.clear_data();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(item::live, 3);  // taken, removed, old
}

TEST_F(ObjListTest, DestroyingTheListFreesWhatItHolds) {
  {
    auto list = std::make_unique<O_List<item>>();
    list->add(make(1));
    list->add(make(2));
    // Handing the list to a base pointer makes the end of the block destroy it through o_obj_list,
    // so the items must be freed on that path too.
    std::unique_ptr<o_obj_list<item>> base = std::move(list);
  }
  EXPECT_EQ(item::live, 0);
}

TEST_F(ObjListTest, CountShrinksByHandingBackAndGrowsWithNilEntries) {
  O_List<item> list;
  for (int i = 0; i < 5; ++i) list.add(make(i));
  // The cut entries come back in list order, here 2, 3 and 4, and stay alive because the caller
  // now owns them.
  std::vector<std::unique_ptr<item>> cut = list.set_count(2);
  EXPECT_EQ(ids(list), (std::vector<int>{0, 1}));
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0]->id, 2);
  EXPECT_EQ(item::live, 5);

  EXPECT_TRUE(list.set_count(5).empty());
  EXPECT_EQ(ids(list), (std::vector<int>{0, 1, -1, -1, -1}));
  // Gives 0 1 nil 9 nil nil, so pack has to close gaps both before and after a held item while
  // keeping the order.
  list.insert(3, make(9));
  list.pack();
  EXPECT_EQ(ids(list), (std::vector<int>{0, 1, 9}));
}

TEST_F(ObjListTest, MoveAndMoveFromList) {
  O_List<item> list;
  for (int i = 0; i < 4; ++i) list.add(make(i));
  // The second index is the place the item has once the move is done: 0 goes to the end and the
  // others step down by one.
  list.move(0, 3);
  EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3, 0}));
  list.move(2, 2);
  EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3, 0}));

  // The other list holds one object this list holds already: it leaves the
  // other list without a second entry here, and is freed only once.
  O_List<item> other;
  other.add(make(5));
  // For a moment both lists own item 1. move_from_list must settle that, because two owners at the
  // end of the test would free it twice.
  other.add(std::unique_ptr<item>(list.get_obj(0)));
  other.add(make(6));
  list.move_from_list(other);
  EXPECT_EQ(other.count(), 0);
  EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3, 0, 5, 6}));

  // A list moved into itself must keep its six entries.
  list.move_from_list(list);
  EXPECT_EQ(list.count(), 6);
}

TEST_F(ObjListTest, IndexesOutsideTheListThrowAndLeaveItUnchanged) {
  O_List<item> list;
  EXPECT_THROW(list.last(), std::out_of_range);
  // A plain try block is used where the message text matters, as EXPECT_THROW checks the type
  // alone. FAIL catches the case where nothing is thrown.
  try {
    list.first();
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Argument out of range");
  }
  list.add(make(1));
  list.add(make(2));
  // Each operation is wrapped in a lambda that works on the same list, so a call that changed it
  // before throwing would show in the check after it. Items made for a refused call must be freed
  // as well, since TearDown counts them.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"get_obj -1", [&] { list.get_obj(-1); }},
      {"get_obj count", [&] { list.get_obj(2); }},
      {"set_obj count", [&] { list.set_obj(2, make(3)); }},
      {"insert past count", [&] { list.insert(3, make(3)); }},
      {"insert -1", [&] { list.insert(-1, make(3)); }},
      {"Delete count", [&] { list.Delete(2); }},
      {"delete_free -1", [&] { list.delete_free(-1); }},
      {"move to count", [&] { list.move(0, 2); }},
      {"count -1", [&] { list.set_count(-1); }},
  };
  for (const auto& [name, op] : cases) {
    EXPECT_THROW(op(), std::out_of_range) << name;
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2})) << name;
  }
}

// A derived list whose overridden slots the list's own operations reach.
class counting_list : public O_List<item> {
 public:
  int freed = 0;
  int added = 0;
  // Counts the call and then leaves the freeing to the base list, so ownership works as in a plain
  // O_List.
  void delete_free(int index) override {
    ++freed;
    O_List<item>::delete_free(index);
  }
  void add(std::unique_ptr<item> obj) override {
    ++added;
    O_List<item>::add(std::move(obj));
  }
  // Clears here because, once this destructor has finished, virtual calls made by the base
  // destructor no longer reach the overrides of this class.
  ~counting_list() override { clear_data(); }
};

TEST_F(ObjListTest, ClearDataAndMoveFromListGoThroughTheVirtualSlots) {
  counting_list list;
  O_List<item> other;
  other.add(make(1));
  other.add(make(2));
  // Both counts would stay 0 if move_from_list or clear_data worked on the storage directly
  // instead of calling add and delete_free.
  list.move_from_list(other);
  EXPECT_EQ(list.added, 2);
  list.clear_data();
  EXPECT_EQ(list.freed, 2);
}

TEST_F(ObjListTest, FreeRoutines) {
  std::unique_ptr<item> ref = make(1);
  Free_Obj_Ref(ref);
  EXPECT_EQ(ref, nullptr);
  // The first call left the pointer null, so a second call on it must be harmless.
  Free_Obj_Ref(ref);  // nil: nothing
  EXPECT_EQ(item::live, 0);

  O_List<item> list;
  list.add(make(2));
  Clear_List_Data(&list);
  // A null list pointer has to be accepted; the cast gives it a list type.
  Free_List_Items(static_cast<O_List<item>*>(nullptr));
  EXPECT_EQ(list.count(), 0);
}

// ---------------------------------------------------------------------------
// Keys compared ignoring case, byte by byte.

TEST(CompareNoCaseTest, UpperCasesOnlyLatinLettersAndComparesBytes) {
  struct row {
    const char* name;
    std::string a, b;
    // Expected sign of comparing a with b; the size of the result is not part of the rule.
    int sign;
  };
  // Bytes above 127 must compare as unsigned: \xC7 is 199 and sorts after 'Z' (90), while as a
  // signed char it would be -57 and sort first.
  const std::vector<row> rows = {
      {"case ignored", "abc", "ABC", 0},
      {"digits and signs", "a1_", "A1_", 0},
      {"shorter first", "AB", "ABC", -1},
      {"Arabic bytes unchanged", "\xC7\xE1", "\xC7\xE1", 0},
      {"Arabic above Latin", "\xC7", "Z", 1},
      {"Arabic bytes not folded", "\xC7", "\xE7", -1},
      {"underscore between cases", "_", "a", 1},  // '_' (95) > 'A' (65)
      {"blank is part of the key", " ABC", "ABC", -1},
  };
  for (const row& r : rows) {
    int c = compare_no_case(r.a, r.b);
    EXPECT_EQ((c > 0) - (c < 0), r.sign) << r.name;
    // Swapping the arguments must flip the sign, which a sorted list relies on for a consistent
    // order.
    int back = compare_no_case(r.b, r.a);
    EXPECT_EQ((back > 0) - (back < 0), -r.sign) << r.name;
  }
}

// Takes over the live count check and gives the keyed list tests a suite name of their own.
class SortListTest : public ObjListTest {};

TEST_F(SortListTest, KeysAreUpperCasedAndFoundIgnoringCase) {
  o_sort_list<item> list;
  auto x = make(1);
  auto y = make(2);
  // Kept because x is empty once the list has taken the item.
  item* px = x.get();
  EXPECT_TRUE(list.add_node("abc", std::move(x)));
  // The key equals "abc" when case is ignored, so the node is refused. std::move by itself moves
  // nothing, so y can still hold its item afterwards.
  EXPECT_FALSE(list.add_node("ABC", std::move(y)));
  ASSERT_TRUE(y);  // refused: still the caller's
  EXPECT_EQ(list.get_by_key("Abc"), px);
  EXPECT_EQ(list.get_by_key(" abc"), nullptr);
  EXPECT_EQ(list.get_index("missing"), -1);

  // Arabic keys keep their bytes and sort after Latin ones.
  const std::string arabic = "\xE3\xCD\xE3\xCF";
  EXPECT_TRUE(list.add_node(arabic, make(3)));
  EXPECT_TRUE(list.add_node("b", make(4)));
  EXPECT_TRUE(list.add_node("a_b", make(5)));
  EXPECT_EQ(ids(list), (std::vector<int>{1, 5, 4, 3}));  // ABC < A_B ("B" < "_") < B < Arabic
  EXPECT_EQ(list.get_by_key(arabic)->id, 3);
  EXPECT_EQ(list.get_by_key("A_B")->id, 5);
  EXPECT_EQ(list.get_index("B"), 2);
}

TEST_F(SortListTest, UnsortedListAcceptsInsertAndMoveUntilTheFirstLookup) {
  o_sort_list<item> list;
  // The steps give c, then a c, then a c b, and the move of index 2 to 1 gives a b c.
  list.insert(0, "c", make(3));
  list.insert(0, "a", make(1));
  list.insert(2, "b", make(2));
  list.move(2, 1);
  EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(list.sorted());

  list.move(0, 2);
  list.sort();  // sorts, flag unchanged
  EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(list.sorted());

  list.move(0, 2);  // 2 3 1
  // A lookup on an unsorted list sorts it first and also sets the flag, which sort alone did not
  // do.
  EXPECT_EQ(list.get_by_key("C")->id, 3);
  EXPECT_TRUE(list.sorted());
  EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));
  try {
    list.insert(0, "d", make(4));
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Operation not allowed on sorted list");
  }
  // Both indexes are in range, so the sorted flag is what refuses the move; std::out_of_range is
  // itself a std::logic_error and would match too.
  EXPECT_THROW(list.move(0, 1), std::logic_error);
  EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));

  // Clearing the flag allows inserting by index again, and the present order stays.
  list.set_sorted(false);
  list.insert(3, "d", make(4));
  EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SortListTest, OwnershipRemoveAndIndexErrors) {
  o_sort_list<item> list;
  for (int i = 0; i < 5; ++i) list.insert(i, std::string(1, static_cast<char>('a' + i)), make(i));
  item* shared = list.get_obj(1);
  // Unlike O_List::add, set_obj here lets one object stand at two indexes. The list then has two
  // entries but the object must still be freed once.
  std::unique_ptr<item> old = list.set_obj(4, std::unique_ptr<item>(shared));  // held at 1 and 4
  EXPECT_EQ(old->id, 4);
  // The search runs from the end, so the later of the two entries is taken out.
  std::unique_ptr<item> removed = list.Remove(shared);
  EXPECT_EQ(list.count(), 4);
  EXPECT_EQ(list.get_obj(1), shared);  // the entry at 4 went, the one at 1 stays
  // Both removed and the entry at index 1 point to the item, so one of them has to give up
  // ownership without deleting.
  static_cast<void>(removed.release());  // the list still owns it once

  try {
    list.get_obj(4);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (4)");
  }
  EXPECT_THROW(list.Delete(-1), std::out_of_range);
  EXPECT_EQ(list.count(), 4);

  std::unique_ptr<item> taken = list.Delete(0);
  list.set_obj(0, nullptr);  // the shared item comes back and is dropped: freed
  list.pack();
  EXPECT_EQ(ids(list), (std::vector<int>{2, 3}));
  std::vector<std::unique_ptr<item>> cleared = list.clear();
  EXPECT_EQ(cleared.size(), 2u);
  EXPECT_EQ(item::live, 4);  // taken, old, and the two cleared

  // Inserting by index into an unsorted list does not refuse a repeated key: both items go in
  // under "k" and clear_data frees both.
  for (auto& p : cleared) list.insert(0, "k", std::move(p));
  list.clear_data();
  EXPECT_EQ(item::live, 2);
}

}  // namespace
}  // namespace vdo
