// The check list box: marks travelling as a field list, marks kept when
// items move, are inserted or the language changes, initial data against
// clearing, value exchange, and grabs in English and Arabic.
#include "controls/edits/check_list_box.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/field_list.h"
#include "data/dict.h"
#include "kit/dict_builders.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// Items keyed A, B, C... with texts "a<key>" and "l<key>".
void fill(O_check_ListBox& box, const std::vector<std::string>& keys) {
  // Key "B" gives the texts "aB" and "lB", so a text read back from the control shows both the
  // item and the language in use. Keys are passed on as they come, repeated ones too.
  for (const std::string& k : keys) box.Add_element(k, "a" + k, "l" + k);
}

std::vector<bool> marks(const O_check_ListBox& box) {
  std::vector<bool> out;
  // One entry per item in list order, so a repeated key has its own entry and the length equals
  // Items_Count().
  for (int i = 0; i < box.Items_Count(); ++i) out.push_back(box.get_checked(i));
  return out;
}

// "NAME=value" per field, in order.
std::vector<std::string> fields(const O_Flds& flds) {
  std::vector<std::string> out;
  for (int i = 0; i < flds.count(); ++i) out.push_back(flds.Get(i)->Name() + "=" + flds.Get(i)->AsText());
  return out;
}

TEST(Check_List_Box, MarksTravelAsAFieldList) {
  O_check_ListBox box;
  EXPECT_EQ(box.Add_element("A", "aa", "la"), 1);
  // The list is now A B C A, with key A at 0 and at 3. Checking item 3 below marks only the second
  // A, which must not turn the field A to 1.
  fill(box, {"B", "C", "A"});
  box.set_checked(1, true);
  box.set_checked(3, true);
  O_Flds flds;
  // A field left from before shows that the fill empties the list first; otherwise OLD=x would
  // stand ahead of A=0.
  flds.Add_Text_Fld("OLD", "x");
  box.fill_flds_from_check_list(flds);
  EXPECT_EQ(fields(flds), (std::vector<std::string>{"A=0", "B=1", "C=0"}))
      << "the old fields go; a repeated key keeps its first item's mark";

  // Back: " b " finds B, an unknown name is ignored, items without a field
  // keep their marks.
  box.clear_checked();
  // C is checked by hand and gets no field below, so its mark can survive only if the fill leaves
  // unnamed items alone. B goes from off to on through " b ", which needs the name trimmed and
  // compared without case.
  box.set_checked(2, true);
  O_Flds back;
  back.Add_Text_Fld(" b ", "1");
  back.Add_Text_Fld("ZZ", "1");
  back.Add_Text_Fld("A", "0");
  box.fill_check_list_from_flds(back);
  EXPECT_EQ(marks(box), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(box.select_count(), 2);
}

TEST(Check_List_Box, InsertingAndDeletingMoveTheMarksWithTheItems) {
  // Columns: operation, keys after it, marks after it; the list is A B C
  // with B checked and B carrying caption id and object.
  struct Case {
    const char* name;
    // Returns an int so that inserts, which give the new item's index, and deletes, which give
    // nothing, fit one table. The delete cases return a constant 0.
    std::function<int(O_check_ListBox&)> run;
    int result;
    std::vector<std::string> keys;
    std::vector<bool> marks;
  };
  const Case cases[] = {
      {"insert before the checked item", [](O_check_ListBox& b) { return b.insert_Item(1, "aN", "lN", "N"); }, 1,
       {"A", "N", "B", "C"}, {false, false, true, false}},
      {"insert at the checked item's place, empty", [](O_check_ListBox& b) { return b.Insert_Empty_Item(1); }, 1,
       {"A", "", "B", "C"}, {false, false, true, false}},
      {"insert beyond the end appends", [](O_check_ListBox& b) { return b.insert_Item(9, "aN", "lN", "N"); }, 3,
       {"A", "B", "C", "N"}, {false, true, false, false}},
      {"delete before the checked item", [](O_check_ListBox& b) { b.Delete_Item(0); return 0; }, 0, {"B", "C"},
       {true, false}},
      {"delete outside does nothing", [](O_check_ListBox& b) { b.Delete_Item(3); return 0; }, 0, {"A", "B", "C"},
       {false, true, false}},
      {"remove_value by a trimmed key", [](O_check_ListBox& b) { return b.remove_value(LATIN, " b ") ? 1 : 0; }, 1,
       {"A", "C"}, {false, false}},
  };
  // Each case starts from a fresh box, as the operations change the list and its marks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_check_ListBox box;
    fill(box, {"A", "B", "C"});
    box.set_checked(1, true);
    // Caption ids run parallel to the items, one per item, with only B's filled. An insert or
    // delete that missed this list would leave CAP_B beside a neighbour.
    TStringList ids{"", "CAP_B", ""};
    box.SetCaption_Id_Items(ids);
    // Only the presence of the object is checked below; the number 7 is not read back.
    box.Set_Buffer(1, std::make_shared<int>(7));
    EXPECT_EQ(c.run(box), c.result);
    EXPECT_EQ(box.GetItems_Buffer(), c.keys);
    EXPECT_EQ(marks(box), c.marks);
    // The box's own item data and the rows of the inner list widget have to stay the same length
    // after every operation.
    EXPECT_EQ(box.ListBox()->count(), box.Items_Count());
    // B is looked up again because its index moves: 2 after an insert at 1, 0 after deleting A.
    // Once B is removed the index is -1, so no item equals it and every remaining item must have
    // an empty caption id and no object.
    const int b = box.Get_Value_Index(LATIN, "B");
    for (int i = 0; i < box.Items_Count(); ++i) {
      EXPECT_EQ(box.Caption_Id_Items()[i], i == b ? "CAP_B" : "") << "item " << i;
      EXPECT_EQ(box.Get_Buffer(i) != nullptr, i == b) << "item " << i;
      // The item made by Insert_Empty_Item has no key to build an expected text from, so it is
      // left out.
      if (!box.Get_Buffer_Item(i).empty()) {
        EXPECT_EQ(box.Get_LItem(i), "l" + box.Get_Buffer_Item(i));
      }
    }
  }
}

TEST(Check_List_Box, InitialDataUnchecksAndClearingKeepsTheMarks) {
  for (const bool init : {true, false}) {
    SCOPED_TRACE(init ? "Init_Data" : "Clear_Data");
    O_check_ListBox box;
    fill(box, {"A", "B", "C"});
    // All marks are set and the highlight is put on the last item, so that both effects show: the
    // highlight returns to 0 either way, while only Init_Data takes the marks from 3 to 0.
    box.select_all();
    box.SetSelected_Item(2);
    if (init)
      box.Init_Data();
    else
      box.Clear_Data();
    EXPECT_EQ(box.select_count(), init ? 0 : 3);
    EXPECT_EQ(box.GetSelected_Item(), 0);
  }
}

TEST(Check_List_Box, ALanguageSwitchKeepsMarksAndTheHighlight) {
  O_check_ListBox box;
  box.SetLanguage(LATIN);
  fill(box, {"A", "B", "C"});
  box.set_checked(0, true);
  box.set_checked(2, true);
  box.SetSelected_Item(1);
  // The row texts change language here, so marks and highlight have to be carried over the change.
  // The pattern on, off, on with the highlight on the unchecked item keeps the two states apart.
  box.SetLanguage(ARABIC);
  EXPECT_EQ(box.ListBox()->item(1)->text(), "aB");
  EXPECT_EQ(marks(box), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(box.GetSelected_Item(), 1);
  box.SetLanguage(LATIN);
  EXPECT_EQ(box.ListBox()->item(1)->text(), "lB");
  EXPECT_EQ(marks(box), (std::vector<bool>{true, false, true}));
}

TEST(Check_List_Box, TheHighlightedKeyIsTheValue) {
  O_check_ListBox box;
  fill(box, {"A", "B", "C"});
  int changes = 0;
  box.SetOnChangeValue([&](O_PreControl*) { ++changes; });
  box.SetSelected_Item(2);
  EXPECT_EQ(box.AsText(), "C");
  EXPECT_EQ(changes, 1);
  // The link works in both directions: choosing an item gives the value its key, and setting the
  // value moves the highlight to the item of that key.
  box.GetLValue()->SetAsText("B");
  EXPECT_EQ(box.GetSelected_Item(), 1);
  box.GetLValue()->SetAsText("b");
  EXPECT_EQ(box.GetSelected_Item(), 1) << "the match is exact";
  int double_clicks = 0;
  box.SetOnDblClick([&](O_PreControl*) { ++double_clicks; });
  // The signal is raised directly on the inner list, so no window has to be shown and no mouse
  // position worked out.
  emit box.ListBox()->itemDoubleClicked(box.ListBox()->item(0));
  EXPECT_EQ(double_clicks, 1) << "the inner list's double-click runs the handler";
  // The check list box stays opaque: the request is accepted without effect.
  box.SetTransparent(true);
  EXPECT_FALSE(box.GetTransparent());
  // With no items the highlight becomes -1, and asking for the mark of an index that no longer
  // exists gives false.
  box.SetItems_Count(0);
  EXPECT_EQ(box.GetSelected_Item(), -1);
  EXPECT_FALSE(box.get_checked(0));
}

TEST(Check_List_Box, AListEntryOfTheDictionaryGivesItemsKeyedInTheFirstLanguage) {
  Dict_Session session;
  Dict_Spec spec;
  spec.id = "CLB_LAYOUTS";
  O_Dict* dict = session.Add(spec);
  dict->Ctrl_Type = IS_LIST;
  dict->Modules_Forms() = {"0;I;" + Utf8_To_Cp1256("فاتورة"), "1;INV;Invoice", "0;W;" + Utf8_To_Cp1256("بوليصة"),
                           "1;WAY;Waybill"};
  O_check_ListBox box;
  box.SetDict_ID("CLB_LAYOUTS");
  box.Load_From_Dict();
  EXPECT_EQ(box.GetItems_Buffer(), (TStringList{"I", "W"}));
  EXPECT_EQ(box.GetItems_Latin(), (TStringList{"Invoice", "Waybill"}));
}

TEST(Check_List_Box, GrabsPutTheBoxesOnTheReadingSide) {
  // Saving an image does not create its folder, so the folder must exist before the first grab.
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // Columns: language, grab name, whether the boxes stand at the right.
  struct Case {
    T_Language language;
    const char* file;
    bool right;
  };
  const Case cases[] = {{LATIN, "check_list_box_en.png", false}, {ARABIC, "check_list_box_ar.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Test_Screen screen;
    screen.resize(220, 120);
    O_check_ListBox box(&screen);
    box.setGeometry(10, 10, 200, 100);
    box.SetEdit_Width(200);
    box.Add_element("1", Utf8_To_Cp1256("فاتورة"), "Invoice");
    box.Add_element("2", Utf8_To_Cp1256("بوليصة"), "Waybill");
    box.Add_element("3", Utf8_To_Cp1256("إيصال"), "Receipt");
    box.set_checked(0, true);
    box.set_checked(2, true);
    box.SetLanguage(c.language);
    box.on_activate_form();
    // The highlight goes to the second row, while the ink is measured on the first.
    box.SetSelected_Item(1);
    screen.show();
    const QImage image = box.grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    QListWidget* list = box.ListBox();
    // visualItemRect is relative to the list's viewport, but the image covers the whole box, so
    // the rectangle is moved into the box's coordinates before pixels are read.
    const QRect row = list->visualItemRect(list->item(0)).translated(list->viewport()->mapTo(&box, QPoint(0, 0)));
    // The check box is the first thing in the reading direction: the
    // leftmost (rightmost) ink of the row lies within the row's first
    // (last) quarter, and the text sits on the same side of the middle.
    int left = image.width();
    // Starting values that the first dark pixel replaces. If the row has no ink, right stays -1
    // and the assertion below stops the case.
    int right = -1;
    for (int x = row.left(); x <= row.right(); ++x)
      for (int y = row.top(); y <= row.bottom(); ++y)
        if (qGray(image.pixel(x, y)) < 110) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, 0);
    // For a row 200 wide starting at 0, Arabic needs ink beyond 149 and none up to 66; Latin needs
    // ink before 50 and none from 133 on.
    if (c.right) {
      EXPECT_GT(right, row.right() - row.width() / 4);
      EXPECT_GT(left, row.left() + row.width() / 3);
    } else {
      EXPECT_LT(left, row.left() + row.width() / 4);
      EXPECT_LT(right, row.right() - row.width() / 3);
    }
  }
}

}  // namespace
}  // namespace vdo
