// The list-box item routines (copy, move, move across) and the two-list
// chooser: its five buttons with their limits and events, the excluded
// key, the layout, and its placing in English and Arabic (grabs written to
// VDO_CONTROLS_GRAB_DIR), mirrored exactly once.
#include "controls/panels/order_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QAbstractButton>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/list_box.h"
#include "controls/edits/list_box_items.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "kit/core_test_scope.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// "akey/lkey/atext/ltext" per item.
std::vector<std::string> items(const O_PreListBox& list) {
  // Joins all four parts of each item, so one comparison shows whether keys and texts stayed
  // together.
  std::vector<std::string> out;
  for (int i = 0; i < list.Items_Count(); ++i)
    out.push_back(list.Get_Buffer_Item(i) + "/" + list.Get_Buffer_Latin_Item(i) + "/" + list.Get_AItem(i) + "/" +
                  list.Get_LItem(i));
  return out;
}

// Reads the first-language key alone, for tests where only presence and order matter.
std::vector<std::string> keys(const O_PreListBox& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Items_Count(); ++i) out.push_back(list.Get_Buffer_Item(i));
  return out;
}

void fill(O_PreListBox& list, const std::vector<std::string>& ks) {
  // Derives the other three parts from the key: "A" becomes the item that items() prints as
  // "A/lA/aA/tA".
  for (const std::string& k : ks) list.Add_element(k, "l" + k, "a" + k, "t" + k);
}

TEST(ListBox_Items, CopySkipsAKeyTheTargetHas) {
  // Declared first so that it is destroyed last, after the list boxes of the test.
  Core_Test_Scope scope;
  O_ListBox source;
  O_ListBox target;
  fill(source, {"A", "B"});
  target.Add_element("B", "other", "x", "y");
  // Index 1 is B, which the target already has under other texts. It is skipped, and the target's
  // own B keeps its texts in the check below.
  Copy_ListBox_Item(1, &source, &target);
  Copy_ListBox_Item(-3, &source, &target);  // a negative index means the first item
  Copy_ListBox_Item(5, &source, &target);   // past the end: nothing
  EXPECT_EQ(items(target), (std::vector<std::string>{"B/other/x/y", "A/lA/aA/tA"}));

  // Copying everything empties the target first; repeated keys go in once.
  source.Add_element("A", "second", "a2", "t2");
  target.Setmax_lines(1);  // the line limit does not stop a copy
  // The target held B, A before this call and holds A, B after it, so it was emptied and filled in
  // source order. The second A is left out by its key alone, although its texts differ.
  Copy_ListBox_Items(&source, &target);
  EXPECT_EQ(keys(target), (std::vector<std::string>{"A", "B"}));
}

TEST(ListBox_Items, MoveTakesTextsKeysAndObjectTogether) {
  Core_Test_Scope scope;
  O_ListBox list;
  fill(list, {"A", "B", "C"});
  auto tag = std::make_shared<int>(7);
  // The object hangs on A at index 0. It must follow A through the moves below and leave nothing
  // behind at the index it came from.
  list.Set_Buffer(0, tag);

  list.SetSelected_Item(0);
  Move_ListBox_Item(&list, kLogicTrue);  // up from the first: nothing
  EXPECT_EQ(keys(list), (std::vector<std::string>{"A", "B", "C"}));
  Move_ListBox_Item(&list, kLogicFalse);  // down
  EXPECT_EQ(items(list), (std::vector<std::string>{"B/lB/aB/tB", "A/lA/aA/tA", "C/lC/aC/tC"}));
  EXPECT_EQ(list.Get_Buffer(1), tag);
  EXPECT_EQ(list.Get_Buffer(0), nullptr);
  EXPECT_EQ(list.GetSelected_Item(), 1) << "the moved item stays selected";
  // Takes A from index 1 to 2, which is the last place, so the call after it has nowhere to go.
  Move_ListBox_Item(&list, kLogicFalse);
  Move_ListBox_Item(&list, kLogicFalse);  // down from the last: nothing
  EXPECT_EQ(keys(list), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(list.GetSelected_Item(), 2);
  EXPECT_EQ(list.Get_Buffer(2), tag);
}

TEST(ListBox_Items, MoveAcrossKeepsBothSelectionsInRange) {
  Core_Test_Scope scope;
  // Columns: source keys, source selection, target selection before; the
  // lists and selections after.
  struct Case {
    const char* name;
    std::vector<std::string> source;
    int source_at;
    int target_at;
    std::vector<std::string> source_after, target_after;
    int source_sel, target_sel;
  };
  // In the first row B leaves index 1 and C slides into it, so the source selection stays 1. In
  // the second row index 1 no longer exists and the selection falls back to 0. An emptied source
  // ends at -1. The target keeps a selection it already has; with none, it takes index 1, where
  // the moved item landed behind T.
  const Case cases[] = {
      {"middle item: the source keeps its index", {"A", "B", "C"}, 1, 0, {"A", "C"}, {"T", "B"}, 1, 0},
      {"last item: the source selects its new last", {"A", "B"}, 1, 0, {"A"}, {"T", "B"}, 0, 0},
      {"only item: the source has none left", {"A"}, 0, 0, {}, {"T", "A"}, -1, 0},
      {"into a list without selection: it selects the moved item", {"A"}, 0, -1, {}, {"T", "A"}, -1, 1},
      {"no selection: nothing moves", {"A"}, -1, 0, {"A"}, {"T"}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_ListBox source;
    O_ListBox target;
    fill(source, c.source);
    fill(target, {"T"});
    source.SetSelected_Item(c.source_at);
    // Here -1 means no selection, for the target as for the source.
    target.SetSelected_Item(c.target_at);
    Move_Selected_ListBox_Item(&source, &target);
    EXPECT_EQ(keys(source), c.source_after);
    EXPECT_EQ(keys(target), c.target_after);
    EXPECT_EQ(source.GetSelected_Item(), c.source_sel);
    EXPECT_EQ(target.GetSelected_Item(), c.target_sel);
  }
}

// A panel with items "K1".."Kn" and a recorder of its events.
struct Order_List_Fixture : ::testing::Test {
  // Members are built from the top down and destroyed in reverse: the scope comes before the
  // screen, and the screen before the panel that is constructed on it.
  Core_Test_Scope scope;
  Test_Screen screen;
  o_panel_order_list* panel = new o_panel_order_list(&screen);
  std::vector<std::string> events;
  // The answer given to the event before DEL. Any value other than 0 stops the deletion; the other
  // actions are not affected.
  int veto_for_del = 0;

  void SetUp() override {
    // The result comes in by reference, and the handler answers through it. It is written for DEL
    // only, so the other actions keep the value the panel passed in.
    panel->Setbtn_click_before_event([this](QObject*, const std::string& action, int& result) {
      events.push_back("before " + action);
      if (action == "DEL") result = veto_for_del;
    });
    panel->Setbtn_click_after([this](QObject*, const std::string& action, int&) { events.push_back("after " + action); });
  }
  // Numbers start at 1, so K1 sits at index 0 of the order list and K3 at index 2.
  void items_of(int n) {
    for (int i = 1; i <= n; ++i)
      panel->add_order_item("K" + std::to_string(i), "a" + std::to_string(i), "l" + std::to_string(i));
  }
  std::vector<std::string> chosen() { return keys(*panel->select_list()); }
};

TEST_F(Order_List_Fixture, SelectionLimitHolds) {
  items_of(5);
  panel->Setmax_selection(2);
  panel->Refresh_Lists();
  // Three clicks against a limit of two. The third finds the selection full, so it copies nothing
  // and raises no events.
  for (int i = 0; i < 3; ++i) panel->one_Btn_Click(nullptr);
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K2"}));
  EXPECT_EQ(events, (std::vector<std::string>{"before ONE", "after ONE", "before ONE", "after ONE"}))
      << "a full selection asks nothing";
  // The highlight went from 0 to 1 to 2 with the two copies, which is why repeated clicks take one
  // item after another.
  EXPECT_EQ(panel->order_list()->GetSelected_Item(), 2) << "the highlight moved on after each copy";

  panel->All_Btn_Click(nullptr);
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K2"}));
  // Zero means no limit: the next click on the all button brings in all five items, where the
  // limit of two had stopped it before.
  panel->Setmax_selection(0);
  panel->Refresh_Lists();
  panel->All_Btn_Click(nullptr);
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K2", "K3", "K4", "K5"}));
}

TEST_F(Order_List_Fixture, RepeatedAndExcludedKeysStayOut) {
  items_of(2);
  panel->add_order_item("K1", "other", "other");  // the same first-language key again
  panel->add_order_item("X1", "x", "x");
  // X1 stays in the order list but may not be chosen, whether by the all button, the one button or
  // a direct copy.
  panel->Setunselected_id("X1");
  panel->select_all_btn()->inner()->click();  // a mouse click runs the same
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K2"}));
  panel->clear_select_list();
  // As many clicks as the order list has items, the repeated K1 and the excluded X1 among them.
  // Only two may arrive.
  for (int i = 0; i < 4; ++i) panel->one_Btn_Click(nullptr);
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K2"}));
  // Written in another case than the excluded X1, and still not added.
  panel->copy_selected_item("x1");
  panel->copy_selected_item("k2");  // found ignoring case, already chosen
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K2"}));
  EXPECT_EQ(panel->Remove_Unselected(), 0);
  panel->Setunselected_id("");
  EXPECT_EQ(panel->Remove_Unselected(), 1);
}

TEST_F(Order_List_Fixture, VetoAndEndsChangeNothing) {
  items_of(3);
  panel->All_Btn_Click(nullptr);
  // Drops the events raised by filling the selection, so the checks below see only the actions
  // under test.
  events.clear();

  veto_for_del = 1;
  panel->select_list()->SetSelected_Item(1);
  panel->del_btn_click(nullptr);
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K2", "K3"}));
  EXPECT_EQ(events, (std::vector<std::string>{"before DEL"})) << "a vetoed action tells no after-event";

  events.clear();
  panel->select_list()->SetSelected_Item(0);
  panel->Up_Btn_Click(nullptr);
  // Index 2 is K3, the last item. This selection also stays in place for the successful UP further
  // down.
  panel->select_list()->SetSelected_Item(2);
  panel->Down_Btn_Click(nullptr);
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K2", "K3"}));
  EXPECT_TRUE(events.empty()) << "UP on the first and DOWN on the last ask nothing";

  // K3 is still selected at index 2. It changes places with K2, and the highlight follows it to
  // index 1.
  panel->Up_Btn_Click(nullptr);
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K3", "K2"}));
  EXPECT_EQ(panel->select_list()->GetSelected_Item(), 1);
  veto_for_del = 0;
  // With the veto lifted, the same button removes K3 from index 1 and the highlight steps back to
  // 0.
  panel->del_btn_click(nullptr);
  EXPECT_EQ(chosen(), (std::vector<std::string>{"K1", "K2"}));
  EXPECT_EQ(panel->select_list()->GetSelected_Item(), 0) << "the item before the deleted one";
  // The list was last cleared before the moves at both ends, so it also shows that those moves
  // raised nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"before UP", "after UP", "before DEL", "after DEL"}));
}

TEST_F(Order_List_Fixture, LayoutFollowsCaptionAndMoveButtons) {
  panel->SetBounds(0, 0, 355, 150);
  EXPECT_EQ(panel->order_list()->y(), 5) << "no caption";
  // The width of 355 is used up by gaps of 5, two lists of 135 and two button columns of 30: 5 +
  // 135 + 5 + 30 + 5 + 135 + 5 + 30 + 5. The height of 140 is 150 less a gap above and below.
  EXPECT_EQ(panel->order_list()->geometry(), QRect(5, 5, 135, 140));
  EXPECT_EQ(panel->select_list()->geometry(), QRect(180, 5, 135, 140));
  EXPECT_EQ(panel->select_all_btn()->geometry(), QRect(145, 5, 30, 30));
  EXPECT_EQ(panel->select_one_btn()->geometry(), QRect(145, 40, 30, 30));
  // The delete button is placed from the bottom: 115 + 30 = 145, level with the lower edge of the
  // lists. The down button ends there too, at 105 + 40.
  EXPECT_EQ(panel->delete_btn()->geometry(), QRect(145, 115, 30, 30));
  EXPECT_EQ(panel->up_btn()->geometry(), QRect(320, 5, 30, 40));
  EXPECT_EQ(panel->down_btn()->geometry(), QRect(320, 105, 30, 40));

  panel->Caption().Assign("", "Columns");
  // Placed again with the same bounds so that the new caption counts. The lists start at 20
  // instead of 5 and lose 15 in height, which keeps their lower edge at 145.
  panel->SetBounds(0, 0, 355, 150);
  EXPECT_EQ(panel->order_list()->y(), 20) << "a caption in either language";
  EXPECT_EQ(panel->order_list()->height(), 125);

  // Takes effect without another SetBounds. The 30 of the move column is shared between the lists,
  // so the selection list starts at 5 + 150 + 5 + 30 + 5 = 195.
  panel->Sethide_movment_btn(true);
  EXPECT_EQ(panel->order_list()->width(), 150) << "each list 15 wider";
  EXPECT_EQ(panel->select_list()->geometry(), QRect(195, 20, 150, 125));
  panel->Setshow_up_down_btns(kLogicFalse);
  // The screen is not shown in this test, so the button's own hidden flag is asked rather than its
  // visibility.
  EXPECT_TRUE(panel->up_btn()->isHidden());
  EXPECT_EQ(panel->select_one_btn()->btn_caption(), ">");
}

TEST(Order_List, PlacedAndMirroredOnceInBothLanguages) {
  Core_Test_Scope scope;
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // Columns: language, grab, lefts of the order list, the selection list,
  // the select buttons and the move buttons, the one-button caption. Arabic
  // mirrors each English left once: 355 - left - width.
  struct Case {
    T_Language language;
    const char* file;
    int order_left, select_left, buttons_left, move_left;
    const char* one_caption;
  };
  // The Arabic lefts follow from the English ones: 355 - 5 - 135 = 215, 355 - 180 - 135 = 40, 355
  // - 145 - 30 = 180 and 355 - 320 - 30 = 5. Mirroring twice would bring back the English numbers,
  // so a repeated mirroring fails the checks.
  const Case cases[] = {{LATIN, "order_list_en.png", 5, 180, 145, 320, ">"},
                        {ARABIC, "order_list_ar.png", 215, 40, 180, 5, "<"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Test_Screen screen;
    // Leaves a border of 10 on each side of the panel: 10 + 355 + 10 by 10 + 150 + 10.
    screen.resize(375, 170);
    auto* panel = new o_panel_order_list(&screen);
    panel->Caption().Assign(Utf8_To_Cp1256("الأعمدة"), "Columns");
    panel->add_order_item("NO", Utf8_To_Cp1256("الرقم"), "Number");
    panel->add_order_item("NAME", Utf8_To_Cp1256("الاسم"), "Name");
    panel->add_order_item("DATE", Utf8_To_Cp1256("التاريخ"), "Date");
    panel->SetLanguage(c.language);
    panel->SetBounds(10, 10, 355, 150);
    panel->on_activate_form();
    panel->copy_index_item(1);
    // A second placing and a repeated switch must not mirror again.
    panel->SetBounds(10, 10, 355, 150);
    panel->SetLanguage(c.language);
    screen.show();
    const QImage image = panel->grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));

    // Positions are relative to the panel, so its own offset of 10 on the screen does not enter
    // into them.
    EXPECT_EQ(panel->order_list()->x(), c.order_left);
    EXPECT_EQ(panel->select_list()->x(), c.select_left);
    EXPECT_EQ(panel->select_all_btn()->x(), c.buttons_left);
    EXPECT_EQ(panel->up_btn()->x(), c.move_left);
    EXPECT_EQ(panel->down_btn()->x(), c.move_left);
    EXPECT_EQ(panel->select_one_btn()->btn_caption(), c.one_caption);
    // The all button doubles the arrow of the one button, so both turn together with the reading
    // direction, while the caption of the up button stays the same.
    EXPECT_EQ(panel->select_all_btn()->btn_caption(), std::string(c.one_caption) + c.one_caption);
    EXPECT_EQ(panel->up_btn()->btn_caption(), "^");
    EXPECT_EQ(panel->select_list()->GetLanguage(), c.language);
  }
}

}  // namespace
}  // namespace vdo
