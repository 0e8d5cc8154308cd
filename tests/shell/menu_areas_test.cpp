// The menu areas and the menu tree against hand-computed layouts: the size
// table by the number of buttons, the row height that follows the parent,
// the gap of an empty menu, which items become buttons and nodes, clicks,
// and the pictures read from the data folder without regard to case.
#include "shell/main_window/menu_areas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <filesystem>

#include "controls/panels/buttons.h"
#include "kit/temp_dir.h"
#include "shell/main_window_kit.h"
#include "shell/main_window/menu_pictures.h"
#include "shell/main_window/menu_tree.h"

namespace vdo {
namespace {

class Menu_Areas_Test : public ::testing::Test {
 protected:
  Menu_Areas_Test() {
    parent.resize(1200, 700);
    areas.Setparent_ctrl(&parent);
  }
  Window_Session session;
  QWidget parent;
  O_Menus_Areas areas;
};

TEST_F(Menu_Areas_Test, SizesFollowTheTableAndTheParentsHeight) {
  // N, buttons per row C, gap G, row height H for a 700-high parent: above
  // 20 buttons H = (700 - menus x G - 80) div rows; 3,500 buttons take the
  // last row of the table and the least row height.
  struct Case {
    int n, c, g, h;
  };
  const Case cases[] = {
      {20, 6, 20, 50},                            // no recomputation
      {59, 6, 20, (700 - 20 - 80) / 10},          // 10 rows
      {60, 7, 10, (700 - 10 - 80) / 9},           // 9 rows
      {101, 8, 10, (700 - 10 - 80) / 13},         // 13 rows
      {3500, 8, 10, kMin_Area_Row_Height},        // 438 rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    auto menu = Make_Menu({Screens_Menu("A", c.n)});
    areas.Load_From_Menu(menu.get());
    ASSERT_EQ(areas.count(), c.n);
    EXPECT_EQ(Menus_Areas_Sizes().C, c.c);
    EXPECT_EQ(Menus_Areas_Sizes().G, c.g);
    EXPECT_EQ(Menus_Areas_Sizes().H, c.h);
    EXPECT_FALSE(areas.Visible());
    // Every button lies inside the parent's width, its frame around it.
    const O_Menu_Item_Area* last = areas.Get_Item(c.n - 1);
    EXPECT_LE(last->F_Btn->geometry().right(), parent.width());
    EXPECT_EQ(last->f_frame->geometry(), last->F_Btn->geometry().adjusted(-4, -4, 2, 2));
  }
}

TEST_F(Menu_Areas_Test, ThirtyButtonsInThreeMenusGiveRowsOf93) {
  auto menu = Make_Menu({Screens_Menu("A", 10), Screens_Menu("B", 10), Screens_Menu("C", 10)});
  areas.Load_From_Menu(menu.get());
  ASSERT_EQ(areas.count(), 30);
  EXPECT_EQ(areas.Order_Count_List(), (std::vector<int>{10, 10, 10}));
  EXPECT_EQ(Menus_Areas_Sizes().H, 93);
  // W = 1200 div 6 = 200; the first row starts at 30, each menu H + G
  // lower, the seventh button of a menu on its second row.
  struct Place {
    int index, left, top;
  };
  for (const Place p : {Place{0, 6, 35}, Place{5, 1006, 35}, Place{6, 6, 128}, Place{10, 6, 35 + 2 * 93 + 20},
                        Place{20, 6, 35 + 4 * 93 + 40}}) {
    SCOPED_TRACE(p.index);
    const QRect button = areas.Get_Item(p.index)->F_Btn->geometry();
    EXPECT_EQ(button, QRect(p.left, p.top, 200 - 12, 93 - 10));
  }
  EXPECT_EQ(areas.Get_Item(12)->F_Order, "01_0003");
  EXPECT_EQ(areas.Area().top(), 30);
  EXPECT_EQ(areas.Area().bottom(), 30 + 5 * 93 + 40 + 93);
}

TEST_F(Menu_Areas_Test, AnEmptyTopMenuKeepsItsGapAndOnlyLeavesBecomeButtons) {
  // B has only a separator and a hidden item; the tools menu never shows;
  // C's screens sit one level further down, under an item that is no
  // button itself.
  Menu_Spec empty{"B", "Empty", {{"B_SEP", "-"}, {"B_HID", "Hidden", {}, false}}};
  Menu_Spec deep{"C", "Deep", {Menu_Spec{"C_SUB", "Sub", Screens_Menu("CS", 11).sons}}};
  auto menu = Make_Menu({Screens_Menu("A", 11), empty, deep, Screens_Menu("_TOOLS_DEF", 4)});
  areas.Load_From_Menu(menu.get());
  ASSERT_EQ(areas.count(), 22);
  EXPECT_EQ(areas.Order_Count_List(), (std::vector<int>{11, 0, 11}));
  // rows 2 + 0 + 2; three gaps: (700 - 60 - 80) div 4.
  EXPECT_EQ(Menus_Areas_Sizes().H, 140);
  for (int i = 0; i < areas.count(); ++i) EXPECT_NE(areas.Get_Item(i)->F_Menu_Item->Id(), "C_SUB");
  EXPECT_EQ(areas.Get_Item(11)->F_Menu_Item->Id(), "CS1");
  EXPECT_EQ(areas.Get_Item(11)->F_Order, "02_0001");
}

TEST_F(Menu_Areas_Test, OnlyVisibleButtonsClickTheirItems) {
  auto menu = Make_Menu({Screens_Menu("A", 3)});
  int clicks = 0;
  menu->Get_Menu_Item("A2")->SetOnClick([&clicks](O_Menu_Item*) { ++clicks; });
  areas.Load_From_Menu(menu.get());
  o_button* button = areas.Get_Item(1)->F_Btn;
  EXPECT_EQ(button->ID(), "A2");
  button->Click_Button();
  EXPECT_EQ(clicks, 0) << "loaded hidden: no click";
  areas.SetVisible(true);
  EXPECT_TRUE(button->isVisibleTo(&parent));
  button->Click_Button();
  EXPECT_EQ(clicks, 1);
  areas.Setuse_style(true);
  EXPECT_FALSE(button->Flat());
}

TEST_F(Menu_Areas_Test, ButtonsMirrorWithTheScreensLanguage) {
  auto menu = Make_Menu({Screens_Menu("A", 3)});
  areas.Load_From_Menu(menu.get());
  const QRect latin = areas.Get_Item(0)->F_Btn->geometry();
  areas.Setlanguage(ARABIC);
  const QRect arabic = areas.Get_Item(0)->F_Btn->geometry();
  EXPECT_EQ(arabic.left(), parent.width() - latin.left() - latin.width());
  EXPECT_EQ(areas.Get_Item(0)->f_frame->geometry(), arabic.adjusted(-4, -4, 2, 2));
}

TEST(Menu_Tree, NodesShowVisibleItemsWithDashedSeparatorsAndClickOnDoubleClickOrEnter) {
  Window_Session session;
  auto menu = Make_Menu({Menu_Spec{"F", "File", {{"F1", "Open"}, {"F_SEP", "-"}, {"F2", "Gone", {}, false},
                                                 {"F3", "More", {{"F31", "Deep"}}}}},
                         Menu_Spec{"H", "Hidden", {}, false}});
  O_Panel_MenuTree panel;
  panel.resize(200, 300);
  panel.Begin_Loading(menu.get());
  O_Panel_Menu_Tree* tree = panel.Tree();
  ASSERT_EQ(tree->ItemCount(), 1);
  O_TreeNode* file = tree->Get(0);
  EXPECT_EQ(Node_Menu_Item(file), menu->Get_Menu_Item("F"));
  ASSERT_EQ(file->Count(), 3);
  EXPECT_EQ(file->GetNode(0)->ID(), "F1");
  EXPECT_EQ(file->GetNode(0)->GetLText(0), "Open");
  EXPECT_EQ(file->GetNode(1)->GetLText(0), std::string(70, '-'));
  EXPECT_EQ(file->GetNode(1)->GetAText(0), std::string(70, '-'));
  EXPECT_EQ(file->GetNode(2)->GetNode(0)->ID(), "F31");

  std::vector<std::string> clicked;
  menu->for_each([&clicked](O_Menu_Item& item) {
    item.SetOnClick([&clicked](O_Menu_Item* sender) { clicked.push_back(sender->Id()); });
  });
  file->Expand();
  tree->SetCurrent_Node(file->GetNode(0));
  QTest::keyClick(tree, Qt::Key_Return);
  tree->SetCurrent_Node(file->GetNode(2));
  tree->Click_Current_Item();
  EXPECT_EQ(clicked, (std::vector<std::string>{"F1", "F3"})) << "an item with sons is clicked as well";
  // The attribute command does nothing on an item with sons.
  tree->Menu_Attribute_Click();
  panel.Begin_Loading(menu.get());
  EXPECT_EQ(tree->ItemCount(), 1) << "loading again replaces the nodes";
}

TEST(Menu_Pictures, FilesAreFoundWithoutRegardToCaseAndMissingOnesLeaveThePicture) {
  Window_Session session;
  Temp_Dir dir("vdo_menu_pictures");
  ASSERT_TRUE(dir.ok());
  const std::filesystem::path folder = dir.path() / "Images" / "menu" / "01";
  std::filesystem::create_directories(folder);
  QImage red(48, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString((folder / "f1.PNG").string())));
  session.Set_Path(dir.folder());
  Clear_Menu_Pictures();
  auto menu = Make_Menu({Menu_Spec{"F", "File", {{"F1", "Open"}, {"F2", "Close"}}}});
  const QImage kept = Default_Menu_Picture("KEEP");
  Set_Menu_Item_Picture(*menu->Get_Menu_Item("F2"), kept);
  Load_Main_Menu_Images("", menu.get());
  const QImage f1 = Menu_Item_Picture(*menu->Get_Menu_Item("F1"));
  ASSERT_EQ(f1.size(), QSize(24, 24));
  EXPECT_EQ(QColor(f1.pixel(12, 12)), QColor(Qt::red)) << "stretched into 24 x 24";
  EXPECT_EQ(Menu_Item_Picture(*menu->Get_Menu_Item("F2")), kept);
  EXPECT_TRUE(Menu_Item_Picture(*menu->Get_Menu_Item("F")).isNull());
  EXPECT_FALSE(Menu_Item_Picture_Or_Default(*menu->Get_Menu_Item("F")).isNull());
  Clear_Menu_Pictures();
}

}  // namespace
}  // namespace vdo
