// The list box: appending and its refusals, finding and moving items, the
// count and the selection, value exchange, dragging within one list and
// between two, loading from a table on both engines, and grabs in English
// and Arabic.
#include "controls/edits/list_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <string>
#include <vector>

#include "core/codec.h"
#include "data/dict.h"
#include "kit/dict_builders.h"
#include "kit/test_screen.h"
#include "modules/db_fixture.h"
#include "session/ui_session.h"

namespace vdo {
namespace {

// Columns of a filled list: Arabic key, Latin key, Arabic text, Latin text.
void fill(O_ListBox& box, const std::vector<std::vector<std::string>>& items) {
  // Each inner vector must hold four strings, since the indexes are not checked.
  for (const auto& i : items) box.Add_element(i[0], i[1], i[2], i[3]);
}

// The Latin keys in item order show insertion, removal and moves in one comparison, so the tests
// below check a list by this vector.
std::vector<std::string> latin_keys(const O_ListBox& box) { return box.GetItems_Buffer_Latin(); }

// An item is refused when one existing item matches it in both keys and both texts, and case does
// not count: k, l, ta, TL blocks K, L, TA, TL. The second row guards against searching column by
// column, where K, L, TA and TL are each found somewhere, yet no single item holds the four
// together. A match in three parts still leaves room for the new item.
TEST(List_Box, ADuplicateIsOneItemHavingAllFourTexts) {
  // Columns: the items already there, whether the item (K, L, TA, TL) is
  // appended.
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> items;
    bool appended;
  };
  const Case cases[] = {
      {"one item has all four, case aside", {{"k", "l", "ta", "TL"}}, false},
      {"the four spread over three items", {{"K", "x1", "y1", "z1"}, {"x2", "L", "y2", "z2"}, {"x3", "y3", "TA", "TL"}},
       true},
      {"three of the four", {{"K", "L", "TA", "other"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_ListBox box;
    fill(box, c.items);
    const int before = box.Items_Count();
    box.Add_element("K", "L", "TA", "TL");
    EXPECT_EQ(box.Items_Count(), before + (c.appended ? 1 : 0));
    // The stored texts, the count and the rows of the widget have to agree after an append and
    // after a refusal alike, because row numbers serve as indexes into the stored items.
    EXPECT_EQ(static_cast<int>(box.GetItems_Arabic().size()), box.Items_Count());
    EXPECT_EQ(box.ListBox()->count(), box.Items_Count());
  }
}

TEST(List_Box, MaxLinesStopsAppending) {
  O_ListBox box;
  box.Setmax_lines(3);
  fill(box, {{"1", "1", "a", "a"}, {"2", "2", "b", "b"}, {"3", "3", "c", "c"}});
  // The fourth item differs from the others in its keys and texts, so its refusal comes from the
  // limit of 3 and not from the duplicate check.
  box.Add_element("4", "4", "d", "d");
  EXPECT_EQ(box.Items_Count(), 3);
}

TEST(List_Box, FindingKeysAndDeletingByThem) {
  O_ListBox box;
  // The key abc stands twice on purpose: as the Latin key of item 1 and as the Arabic key of item
  // 2. The language passed to the search decides which one is found.
  fill(box, {{"x", "ZZ", "a", "a"}, {"y", "ABC", "b", "b"}, {"abc", "Q", "c", "c"}});
  // The search ignores case and surrounding white space, line ends included, on the text it is
  // given.
  EXPECT_EQ(box.Get_Value_Index(LATIN, " abc "), 1);
  EXPECT_EQ(box.Get_Value_Index(ARABIC, "\tABC\r\n"), 2);
  EXPECT_EQ(box.Get_Value_Index(LATIN, "none"), -1);
  // The Arabic keys are searched first.
  EXPECT_TRUE(box.Delete_Item_by_id("abc"));
  // Item 2 (abc, Q) went and item 1 (y, ABC) stayed, though both match in one of their keys.
  EXPECT_EQ(latin_keys(box), (std::vector<std::string>{"ZZ", "ABC"}));
  EXPECT_TRUE(box.remove_value(LATIN, "abc"));
  EXPECT_EQ(latin_keys(box), (std::vector<std::string>{"ZZ"}));
  EXPECT_FALSE(box.Delete_Item_by_id("nothing"));
  // With one item left the count is 1, an index just past the end. Deleting there does nothing,
  // and reading at -1 gives an empty text.
  box.Delete_Item(box.Items_Count());
  EXPECT_EQ(box.Items_Count(), 1);
  EXPECT_EQ(box.Get_AItem(-1), "");
}

TEST(List_Box, CountAndSelection) {
  O_ListBox box;
  int changes = 0;
  box.SetOnChangeValue([&](O_PreControl*) { ++changes; });
  // Growing from nothing makes five blank items and selects item 0, so a list with items has a
  // selection from the start.
  box.SetItems_Count(5);
  EXPECT_EQ(box.Items_Count(), 5);
  EXPECT_EQ(box.ListBox()->count(), 5);
  EXPECT_EQ(box.GetSelected_Item(), 0);
  EXPECT_EQ(box.Get_LItem(4), "");
  box.SetSelected_Item(3);
  // The events fired so far are noted first, because sizing the list may have fired some too; the
  // check then covers the second selection alone.
  const int after_select = changes;
  box.SetSelected_Item(3);
  EXPECT_EQ(changes, after_select) << "the current index fires nothing";
  // Cutting 5 items to 2 leaves the selected index 3 without an item, so the selection has to
  // move.
  box.SetItems_Count(2);
  EXPECT_EQ(box.GetSelected_Item(), 0) << "a selection beyond the count goes to item 0";
  // An empty list has no valid index, which is why the selection becomes -1 and not 0.
  box.SetItems_Count(0);
  EXPECT_EQ(box.GetSelected_Item(), -1);
  EXPECT_EQ(box.ListBox()->count(), 0);
}

TEST(List_Box, ShiftingAndInsertingMoveAllParts) {
  // Columns: operation, the Latin keys after it; the list is A B C D E.
  struct Case {
    const char* name;
    // The operation runs on a fresh five-item list for each row of the table, so no row depends on
    // the one before it.
    std::function<void(O_ListBox&)> run;
    std::vector<std::string> keys;
  };
  // A shift copies a range over its neighbours and keeps the count; places it leaves behind hold
  // their old items. Shift_Up 2..3 by 1 puts C and D at 1 and 2, while D also stays at 3. Steps
  // that would run off the list shrink to what fits: moving 1..2 up by 3 would reach -2, so it
  // moves by 1, and moving 2..3 down by 4 would reach 7, so it stops at the last index, 4.
  const Case cases[] = {
      {"Shift_Up 2..3 by 1", [](O_ListBox& b) { b.Shift_Up(2, 3, 1); }, {"A", "C", "D", "D", "E"}},
      {"Shift_Up 1..2 by 3: the step shrinks to 1", [](O_ListBox& b) { b.Shift_Up(1, 2, 3); },
       {"B", "C", "C", "D", "E"}},
      {"Shift_Down 0..1 by 2", [](O_ListBox& b) { b.Shift_Down(0, 1, 2); }, {"A", "B", "A", "B", "E"}},
      {"Shift_Down 2..3 by 4: the step shrinks to 1", [](O_ListBox& b) { b.Shift_Down(2, 3, 4); },
       {"A", "B", "C", "C", "D"}},
      {"insert_Item at 1", [](O_ListBox& b) { b.insert_Item(1, "n", "n", "N", "N"); },
       {"A", "N", "B", "C", "D", "E"}},
      {"insert_Item beyond the end appends", [](O_ListBox& b) { b.insert_Item(9, "n", "n", "N", "N"); },
       {"A", "B", "C", "D", "E", "N"}},
      {"Delete_Item 1", [](O_ListBox& b) { b.Delete_Item(1); }, {"A", "C", "D", "E"}},
      {"Exchange_Items 0 and 4", [](O_ListBox& b) { b.Exchange_Items(0, 4); }, {"E", "B", "C", "D", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_ListBox box;
    // Each text is its key with a t in front, so a text that parted from its key during a move can
    // be told at once.
    for (const char* k : {"A", "B", "C", "D", "E"}) box.Add_element(k, k, std::string("t") + k, std::string("t") + k);
    c.run(box);
    EXPECT_EQ(latin_keys(box), c.keys);
    // The texts move with the keys.
    for (int i = 0; i < box.Items_Count(); ++i)
      if (box.Get_Buffer_Latin_Item(i) != "N") {
        // The inserted item is left out because its text is a plain N, without the t the other
        // texts carry.
        EXPECT_EQ(box.Get_LItem(i), "t" + box.Get_Buffer_Latin_Item(i));
      }
    EXPECT_EQ(box.ListBox()->count(), box.Items_Count());
  }
}

TEST(List_Box, ValueExchangeWithTheBuffers) {
  O_ListBox box;
  fill(box, {{"a0", "L0", "x", "x"}, {"a1", "L1", "y", "y"}, {"a2", "L2", "z", "z"}});
  // Selecting a row copies its two keys, not its texts, into the value buffers.
  box.SetSelected_Item(1);
  EXPECT_EQ(box.GetLValue()->AsText(), "L1");
  EXPECT_EQ(box.GetAValue()->AsText(), "a1");
  // The exchange works backwards too: a key written to the buffer selects the row that has it,
  // here L2 in row 2.
  box.GetLValue()->SetAsText("L2");
  EXPECT_EQ(box.GetSelected_Item(), 2) << "the buffer shows itself";
  box.GetLValue()->SetAsText("no such key");
  EXPECT_EQ(box.GetSelected_Item(), 2) << "no match keeps the selection";
  // With a single value for both languages the Latin key is the one kept, so row 0 gives L0 and
  // not a0.
  box.SetSingle_Value(kLogicTrue);
  box.SetSelected_Item(0);
  EXPECT_EQ(box.GetLValue()->AsText(), "L0");
}

TEST(List_Box, AListEntryOfTheDictionaryGivesTheItems) {
  // The session is declared before the box and so is destroyed after it; the dictionary the box
  // found by its id is still there when the box goes.
  Dict_Session session;
  Dict_Spec spec;
  spec.id = "LB_STATUS";
  O_Dict* dict = session.Add(spec);
  dict->Ctrl_Type = IS_LIST;
  // Lines: language (0 first, 1 second), key, text; the shortest list counts.
  dict->Modules_Forms() = {"0;O;" + Utf8_To_Cp1256("مفتوح"), "1;OPEN;Open", "0;C;" + Utf8_To_Cp1256("مغلق"),
                           "1;CLOSED;Closed", "0;X;" + Utf8_To_Cp1256("زائد")};
  O_ListBox box;
  box.SetDict_ID("LB_STATUS");
  box.Load_From_Dict();
  // Keys pair up by their order within each language: O with OPEN, C with CLOSED. The first
  // language has three lines and the second two, so two items come out and X is dropped.
  ASSERT_EQ(box.Items_Count(), 2);
  EXPECT_EQ(box.GetItems_Buffer_Arabic(), (TStringList{"O", "C"}));
  EXPECT_EQ(box.GetItems_Buffer_Latin(), (TStringList{"OPEN", "CLOSED"}));
  EXPECT_EQ(box.Get_LItem(1), "Closed");
  EXPECT_EQ(box.GetDictionary(), dict);
  box.Load_From_Dict();
  EXPECT_EQ(box.Items_Count(), 2) << "a filled list is not loaded again";
}

TEST(List_Box, WritingAListCutsItToTheCount) {
  O_ListBox box;
  box.SetItems_Count(6);
  TStringList eight{"1", "2", "3", "4", "5", "6", "7", "8"};
  // The caller's own list is shortened, not just a copy: eight texts go in, the count of 6 rules,
  // and the variable holds six afterwards. Pass a list whose tail may be lost.
  box.SetItems_Latin(eight);
  EXPECT_EQ(eight.size(), 6u);
  EXPECT_EQ(box.GetItems_Latin().back(), "6");
  EXPECT_EQ(box.ListBox()->item(5)->text(), "6");
}

// ---- Dragging

class List_Box_Drag : public ::testing::Test {
 protected:
  // Both lists may start a drag and take a drop, and each names the two ids as allowed sources, so
  // a test that wants a refusal has to take one of these settings away.
  List_Box_Drag() {
    screen.resize(400, 200);
    for (O_ListBox* box : {&a, &b}) {
      box->setParent(&screen);
      box->resize(150, 120);
      box->Setdrag_begin_accept(kLogicTrue);
      box->Setdrag_over_accept(kLogicTrue);
      box->Setdrag_from_ctrls({"LIST_A", "list_b"});
    }
    a.SetID("LIST_A");
    b.SetID("LIST_B");
    b.move(200, 0);
    fill(a, {{"1", "1", "one", "one"}, {"2", "2", "two", "two"}, {"3", "3", "three", "three"}});
    fill(b, {{"9", "9", "nine", "nine"}});
    a.on_activate_form();
    b.on_activate_form();
    screen.show();
    // Drag mode is kept by session id and not in a list, so a drag left over from another test
    // would make the first drop here act. It is switched off before and after each test.
    Set_Drag_Mode_Off(a.session_id());
  }
  ~List_Box_Drag() override { Set_Drag_Mode_Off(a.session_id()); }

  // The point is in the viewport's coordinates, the same ones the mouse and drop events below are
  // sent in.
  static QPoint centre(O_ListBox& box, int row) {
    return box.ListBox()->visualItemRect(box.ListBox()->item(row)).center();
  }
  // Pressing and releasing without a move is enough to start a drag; the mode stays on after the
  // release and waits for a drop.
  static void press(O_ListBox& box, QPoint at) {
    QTest::mousePress(box.ListBox()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(box.ListBox()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  // The drag enters the list (which makes it the drop's target when it
  // accepts), then drops.
  static void drop(O_ListBox& box, QPoint at) {
    // The mime data stays empty, since the list learns what is dragged from the session's drag
    // state and not from the event.
    QMimeData data;
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.ListBox()->viewport(), &enter);
    QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.ListBox()->viewport(), &event);
  }

  // The lists are children of the screen and also members declared after it. They are destroyed
  // first and take themselves off their parent, so the screen does not delete them a second time;
  // keep this order.
  Test_Screen screen;
  O_ListBox a;
  O_ListBox b;
};

TEST_F(List_Box_Drag, WithinOneListTheItemsExchange) {
  press(a, centre(a, 0));
  EXPECT_TRUE(Is_Drag_Mode_On(a.session_id()));
  // The drag text is the key of the pressed row, not its shown text "one".
  EXPECT_EQ(Get_Drag_Drop_Text(a.session_id()), "1");
  // Dropping row 0 on row 2 swaps the two and leaves the middle alone: 1 2 3 becomes 3 2 1.
  drop(a, centre(a, 2));
  EXPECT_EQ(latin_keys(a), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_FALSE(Is_Drag_Mode_On(a.session_id()));
  // The first drop ended the drag mode, so a further drop event finds nothing to move.
  drop(a, centre(a, 1));
  EXPECT_EQ(latin_keys(a), (std::vector<std::string>{"3", "2", "1"})) << "no second drop without a drag";
}

TEST_F(List_Box_Drag, BetweenTwoListsTheItemIsCopiedOnce) {
  int after = 0;
  b.Setdrag_after_event([&](O_PreControl*, QObject*) { ++after; });
  press(a, centre(a, 1));
  // A drop between lists inserts at the row under the pointer, pushing 9 from row 0 to row 1.
  drop(b, centre(b, 0));
  EXPECT_EQ(latin_keys(b), (std::vector<std::string>{"2", "9"})) << "inserted under the drop";
  EXPECT_EQ(b.Get_LItem(0), "two");
  EXPECT_EQ(after, 1);
  press(a, centre(a, 1));
  // The lists are 120 high and this point lies below their few rows, so no item is under the drop.
  // The key 2 is refused here although there is room.
  drop(b, QPoint(5, 110));
  EXPECT_EQ(latin_keys(b), (std::vector<std::string>{"2", "9"})) << "a key already there is not copied";
  press(a, centre(a, 2));
  drop(b, QPoint(5, 110));
  EXPECT_EQ(latin_keys(b), (std::vector<std::string>{"2", "9", "3"})) << "below the last item it is appended";
  // The source keeps its three items: between lists a drag copies, while within one list it
  // exchanges.
  EXPECT_EQ(latin_keys(a), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(List_Box_Drag, AListNotNamedIsRefused) {
  // The new names replace those set by the fixture. The list still takes drops as such, so the
  // refusal rests on the source's id alone.
  b.Setdrag_from_ctrls({"SOMETHING_ELSE"});
  press(a, centre(a, 1));
  drop(b, centre(b, 0));
  EXPECT_EQ(latin_keys(b), (std::vector<std::string>{"9"}));
}

// ---- Loading from a table

using testing_modules::Engine;
using testing_modules::Modules_Db_Test;

// An empty class gives these tests a suite name of their own, which the instantiation below needs
// to run each of them once per engine.
class List_Box_Load : public Modules_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, List_Box_Load, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(List_Box_Load, RowsBecomeItemsWithPaddedTexts) {
  O_Table_Info* table = make_table("LB_ROWS", "CODE VARCHAR(10), NAME VARCHAR(10), LNAME VARCHAR(8)");
  // B2 goes in before A1, so the order checked below must come from the load and not from the
  // order of insertion.
  run("INSERT INTO " + physical(table) + " VALUES ('B2', 'abcdef', 'x')");
  run("INSERT INTO " + physical(table) + " VALUES ('A1', 'ab', 'yy')");
  O_ListBox box;
  box.SetMaster_Table_Info(table);
  int fired = 0;
  box.SetLoad_Data_Event([&](O_PreListBox*) { ++fired; });
  // The first column list builds the Arabic texts and the second the Latin ones; CODE leads both
  // and also becomes the key of each item.
  box.Load_Data("", "CODE;NAME", "CODE;LNAME");
  // The event belongs to the load as a whole: two rows, one call.
  EXPECT_EQ(fired, 1);
  // Two rows give three items, because an empty item is put in front and selected; table rows
  // therefore start at index 1.
  ASSERT_EQ(box.Items_Count(), 3);
  EXPECT_EQ(box.Get_LItem(0), " None ");
  EXPECT_EQ(box.GetSelected_Item(), 0);
  // Ordered by CODE; a column of size 10: "ab" padded to 8, "abcdef" kept,
  // then two blanks each.
  EXPECT_EQ(box.Get_AItem(1), "A1        ab        ");
  EXPECT_EQ(box.Get_AItem(2), "B2        abcdef  ");
  // The padding follows the size of the column: LNAME has 8, so "yy" is padded to 6 and two blanks
  // follow.
  EXPECT_EQ(box.Get_LItem(1), "A1        yy      ");
  // The keys stay as stored, without the padding of the texts, so they can be compared with table
  // values.
  EXPECT_EQ(box.Get_Buffer_Item(1), "A1");
  EXPECT_EQ(box.Get_Buffer_Latin_Item(2), "B2");
}

TEST_P(List_Box_Load, AnEmptyTableLeavesTheEmptyItemAndNoTableLoadsNothing) {
  O_Table_Info* table = make_table("LB_EMPTY", "CODE VARCHAR(10)");
  O_ListBox box;
  box.Add_element("k", "k", "kept", "kept");
  O_ListBox other;
  other.Add_element("k", "k", "kept", "kept");
  // Without a table the load ends before the old items are cleared.
  other.Load_Data("", "CODE", "CODE");
  EXPECT_EQ(other.Items_Count(), 1) << "without a table the items stay";
  box.SetMaster_Table_Info(table);
  // With a table the old item is cleared even though no row comes back, and the empty item takes
  // its place.
  box.Load_Data("", "CODE", "CODE");
  ASSERT_EQ(box.Items_Count(), 1);
  EXPECT_EQ(box.Get_LItem(0), " None ");
  EXPECT_EQ(box.GetSelected_Item(), 0);
}

// ---- Grabs

TEST(List_Box, GrabsPutTheItemTextsOnTheReadingSide) {
  // Saving an image does not create missing folders, so the folder has to exist first.
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // Columns: language, grab name, whether the texts stand at the right.
  struct Case {
    T_Language language;
    const char* file;
    bool right;
  };
  const Case cases[] = {{LATIN, "list_box_en.png", false}, {ARABIC, "list_box_ar.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Test_Screen screen;
    screen.resize(220, 120);
    O_ListBox box(&screen);
    box.setGeometry(10, 10, 200, 100);
    box.SetEdit_Width(200);
    box.Add_element("1", "1", Utf8_To_Cp1256("نقدا"), "Cash");
    box.Add_element("2", "2", Utf8_To_Cp1256("آجل"), "Credit");
    box.Add_element("3", "3", Utf8_To_Cp1256("شيك"), "Cheque");
    box.SetLanguage(c.language);
    box.on_activate_form();
    // Item 1 is selected so that the highlight stays off item 0, the row measured below, where it
    // could be taken for ink.
    box.SetSelected_Item(1);
    screen.show();
    const QImage image = box.grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    // The ink of the first item's row.
    const QRect row = box.ListBox()->visualItemRect(box.ListBox()->item(0))
                          .translated(box.ListBox()->viewport()->mapTo(&box, QPoint(0, 0)));
    // The limits start outside the image on opposite sides, so the first dark pixel sets both, and
    // right stays at -1 when nothing is drawn.
    int left = image.width();
    int right = -1;
    for (int x = row.left(); x <= row.right(); ++x)
      for (int y = row.top(); y <= row.bottom(); ++y)
        if (qGray(image.pixel(x, y)) < 110) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, 0) << "the item is drawn";
    // The whole text must lie on one side of the middle. In a grab 200 wide, right-hand ink has to
    // start beyond 100 and left-hand ink has to end before it.
    if (c.right) {
      EXPECT_GT(left, image.width() / 2);
    } else {
      EXPECT_LT(right, image.width() / 2);
    }
  }
}

}  // namespace
}  // namespace vdo
