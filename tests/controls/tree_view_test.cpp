// The tree control: defaults, keys, printing and its rows as painted in
// English and Arabic (grabs written to VDO_CONTROLS_GRAB_DIR).
#include "controls/trees/tree_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/qt_text.h"
#include "controls/services/key_table.h"
#include "controls/services/process.h"
#include "core/codec.h"
#include "core/globals.h"
#include "kit/core_test_scope.h"
#include "kit/core_test_services.h"
#include "kit/message_recorder.h"
#include "modules/popup_menu.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Like a plain append, but with texts: the Arabic one is stored in code page 1256, the Latin ones
// as given. A node may have several Latin texts, as A1 does below.
O_TreeNode* add(O_CustomTree& tree, O_TreeNode* parent, const std::string& id, const std::string& arabic,
                const std::vector<std::string>& latin) {
  auto node = std::make_unique<O_TreeNode>(&tree);
  O_TreeNode* raw = node.get();
  raw->SetID(id);
  raw->ATexts() = {Utf8_To_Cp1256(arabic)};
  raw->LTexts() = latin;
  tree.Add(parent, std::move(node));
  return raw;
}

// A (A1 (A11, A12), A2), B (B1), C (C1), fully expanded.
struct Three_Levels {
  O_Tree tree;
  O_TreeNode *A, *A1, *A11, *A12, *A2, *B, *B1, *C, *C1;
  Three_Levels() {
    A = add(tree, nullptr, "A", "الفرع أ", {"Branch A"});
    A1 = add(tree, A, "A1", "الموزع 1", {"Seller 1", "(gold)"});
    A11 = add(tree, A1, "A11", "الموزع 11", {"Seller 11"});
    A12 = add(tree, A1, "A12", "الموزع 12", {"Seller 12"});
    A2 = add(tree, A, "A2", "الموزع 2", {"Seller 2"});
    B = add(tree, nullptr, "B", "الفرع ب", {"Branch B"});
    B1 = add(tree, B, "B1", "الموزع ب1", {"Seller B1"});
    C = add(tree, nullptr, "C", "الفرع ج", {"Branch C"});
    C1 = add(tree, C, "C1", "الموزع ج1", {"Seller C1"});
    // Gives nine rows, counted from 0: A 0, A1 1, A11 2, A12 3, A2 4, B 5, B1 6, C 7 and C1 8. The
    // row numbers and key cases below rely on this order.
    tree.FullExpand();
  }
};

TEST(Tree_View, A_New_Tree) {
  O_Tree tree;
  EXPECT_EQ(tree.ItemCount(), 0);
  EXPECT_EQ(tree.RowCount(), 0);
  EXPECT_EQ(tree.Current_Node(), tree.Root());
  EXPECT_EQ(tree.Picture(tbtClose).size(), QSize(15, 15));
  EXPECT_EQ(tree.Picture(tbtOpen).size(), QSize(15, 15));
  EXPECT_EQ(tree.Picture(tbtLeaf).size(), QSize(15, 15));
  // A lower bound and not an exact value, because the width is shared by all trees in the program
  // and does not shrink once a wider picture has raised it.
  EXPECT_GE(Tree_Picture_Width(), 15);
  EXPECT_EQ(tree.BoldOnSelect(), kLogicTrue);
  EXPECT_EQ(tree.Selected_Node_Color(), 0xC0C0C0);
  EXPECT_EQ(tree.size(), QSize(121, 97));
  // 120 percent of the text height, rounded to the nearest pixel, plus 12. A height of 16 gives
  // 19.2, so 19 + 12 = 31; a height of 18 gives 21.6, so the last term adds one and the result is
  // 34.
  EXPECT_EQ(tree.DefaultRowHeight(), tree.row_height() * 120 / 100 + 12 + (tree.row_height() * 120 % 100 >= 50));
  ASSERT_EQ(tree.PopupMenu()->Count(), 2);
  EXPECT_EQ(tree.PopupMenu()->get_item(1)->Name(), "_TREE_COLLAPS_ALL");
  tree.Setimage_shape(isMenu);
  EXPECT_EQ(tree.Picture(tbtOpen).size(), QSize(9, 15));
  EXPECT_EQ(tree.Picture(tbtLeaf), tree.Picture(tbtOpen));  // leaves show the open menu
  EXPECT_GE(Tree_Picture_Width(), 15);                      // never lowered
}

TEST(Tree_View, Keys) {
  struct Case {
    const char* name;
    const char* start;
    int key;
    T_Shift_State shift;
    const char* expected;
    int beeps;
  };
  // A key that finds nowhere to go leaves the node as it is and beeps once. Plain Up and Down
  // follow the visible rows, so Down leads from A12 out to A2, while with Ctrl they stay among
  // siblings.
  const std::vector<Case> cases = {
      {"End", "A1", key::kEnd, kShiftNone, "C1", 0},
      {"Home", "B1", key::kHome, kShiftNone, "A", 0},
      {"Left on a top-level node", "B", key::kLeft, kShiftNone, "B", 1},
      {"Left", "A12", key::kLeft, kShiftNone, "A1", 0},
      {"Right on an expanded node", "A1", key::kRight, kShiftNone, "A11", 0},
      {"Right on a leaf", "A11", key::kRight, kShiftNone, "A11", 1},
      {"Ctrl+Up", "A2", key::kUp, kShiftCtrl, "A1", 0},
      {"Ctrl+Up on a first child", "A1", key::kUp, kShiftCtrl, "A1", 1},
      {"Ctrl+Down", "A", key::kDown, kShiftCtrl, "B", 0},
      {"Ctrl+Down on a last child", "A2", key::kDown, kShiftCtrl, "A2", 1},
      {"Down", "A12", key::kDown, kShiftNone, "A2", 0},
      {"Up", "B", key::kUp, kShiftNone, "A2", 0},
  };
  for (const Case& c : cases) {
    // A fresh tree and recorder for every case keep the selection and the beep count from carrying
    // over.
    Three_Levels t;
    Message_Recorder recorder;
    t.tree.Set_Current_Node_By_Id(c.start);
    t.tree.Process_Key(c.key, c.shift);
    EXPECT_EQ(t.tree.Current_Node()->ID(), c.expected) << c.name;
    EXPECT_EQ(t.tree.Row(), t.tree.Row_Of(t.tree.Current_Node())) << c.name;
    EXPECT_EQ(recorder.beeps, c.beeps) << c.name;
  }
}

TEST(Tree_View, Expanding_Keys_And_Double_Click) {
  Three_Levels t;
  t.tree.FullCollapse();
  ASSERT_EQ(t.tree.RowCount(), 3);
  ASSERT_EQ(t.tree.Current_Node(), t.tree.Root());
  // Works with no node selected, since it opens the whole tree and not just one branch.
  QTest::keyClick(&t.tree, Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(t.tree.RowCount(), 9);
  t.tree.FullCollapse();
  t.tree.SetCurrent_Node(t.A);
  QTest::keyClick(&t.tree, '+');
  EXPECT_TRUE(t.A->Expanded());
  // Only A opens: A, A1, A2, B and C.
  EXPECT_EQ(t.tree.RowCount(), 5);
  QTest::keyClick(&t.tree, '-');
  EXPECT_FALSE(t.A->Expanded());
  QTest::keyClick(&t.tree, '*');
  // All nine rows show, so B and C were opened as well; A's branch alone would give seven.
  EXPECT_EQ(t.tree.RowCount(), 9);

  // A double click on the current node's row collapses it, again expands.
  t.tree.resize(300, 300);
  t.tree.SetCurrent_Node(t.B);
  // A point three pixels into B's row. This holds while all rows have the default height and the
  // view is not scrolled, which is why the tree was made 300 pixels high.
  const QPoint b_row(20, t.tree.Row_Of(t.B) * t.tree.DefaultRowHeight() + 3);
  QTest::mouseDClick(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, b_row);
  EXPECT_FALSE(t.B->Expanded());
  QTest::mouseDClick(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, b_row);
  EXPECT_TRUE(t.B->Expanded());
  // A click selects the row's node.
  QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(20, t.tree.Row_Of(t.C1) * t.tree.DefaultRowHeight() + 3));
  EXPECT_EQ(t.tree.Current_Node(), t.C1);
}

// Keeps the lines of each error log entry in memory and reports success.
struct Log_Recorder : Core_Test_Services {
  std::vector<TStringList> entries;
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    entries.push_back(lines);
    return 0;
  }
};

TEST(Tree_View, Errors_In_Handlers_Stop_At_The_Tree) {
  Core_Test_Scope scope;
  Log_Recorder log;
  Register_Core_Test_Services(&log);
  Main_Data().env_type = etdesktop;
  Message_Recorder messages;
  Three_Levels t;
  // Selected before the handler is installed, so that the key press is the first thing to set off
  // the exception.
  t.tree.SetCurrent_Node(t.A);
  // Qt does not support exceptions that pass through its event loop, so the tree has to stop this
  // one itself. It is expected to end as one log entry and one message box.
  t.tree.OnChange = [](O_TreeNode*) { throw ETreeError("Outline index not found"); };
  QTest::keyClick(&t.tree, Qt::Key_Down);  // caught where the key is dispatched
  ASSERT_EQ(log.entries.size(), 1u);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_NE(messages.boxes[0].text.find("Outline index not found"), std::string::npos);
  t.tree.OnChange = nullptr;
  QTest::keyClick(&t.tree, Qt::Key_Down);
  // After the error the tree must still take keys, with the current node and the selected row in
  // step.
  EXPECT_EQ(t.tree.Current_Node(), t.tree.GetVisibleNode(t.tree.Row()));
}

// Registers itself as the process services for its own lifetime and puts the former ones back at
// the end, so nested recorders must end in reverse order. Printing goes to an image in memory
// instead of a printer.
struct Print_Recorder : O_Process_Services {
  Print_Recorder() : previous(Register_Process_Services(this)) { page.fill(Qt::white); }
  ~Print_Recorder() override { Register_Process_Services(previous); }
  bool Begin_Print_Job() override { ++begun; return true; }
  void End_Print_Job() override { ++ended; }
  QPaintDevice* Print_Page() override { return &page; }
  O_Process_Services* previous;
  QImage page{600, 600, QImage::Format_RGB32};
  int begun = 0;
  int ended = 0;
};

TEST(Tree_View, Print_Tree_Prints_The_Fully_Expanded_Tree) {
  Three_Levels t;
  t.tree.FullCollapse();
  const QImage picture = t.tree.Tree_Picture();
  EXPECT_EQ(t.tree.RowCount(), 9);  // expanded for the picture
  EXPECT_EQ(picture.height(), 9 * t.tree.DefaultRowHeight());
  Print_Recorder printer;
  // Both images get the same resolution, so that the picture lands on the page at its own size and
  // can be compared pixel by pixel from the top left corner.
  printer.page.setDotsPerMeterX(picture.dotsPerMeterX());
  printer.page.setDotsPerMeterY(picture.dotsPerMeterY());
  t.tree.Print_Tree();
  EXPECT_EQ(printer.begun, 1);
  EXPECT_EQ(printer.ended, 1);
  int differing = 0;
  for (int y = 0; y < picture.height() && y < 600; ++y)
    for (int x = 0; x < picture.width() && x < 600; ++x) differing += printer.page.pixel(x, y) != picture.pixel(x, y);
  // Up to 2 percent of the picture's pixels may differ: for 300 by 280 pixels that is fewer than
  // 1680.
  EXPECT_LT(differing, picture.width() * picture.height() / 50);
}

// The threshold separates black lines and letters from the silver of the current row, whose grey
// value is 192.
bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }

// Counts the yellow of the folder pictures. Both ranges exclude their end. x is clipped to the
// image but y is not, so the rows passed must lie inside it. White fails the test on blue, silver
// the one on red.
int yellow_pixels(const QImage& image, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
      const QColor c = image.pixelColor(x, y);
      count += c.red() > 200 && c.green() > 150 && c.blue() < 130;
    }
  return count;
}

TEST(Tree_View, Rows_Painted_In_Both_Languages) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // The positions for Arabic below are reckoned from the right edge, so the test stops here if
  // Arabic does not run right to left.
  ASSERT_EQ(Get_Language_Direction(ARABIC), 0);
  struct Case {
    const char* name;
    T_Language language;
    const char* file;
  };
  const Case cases[] = {{"English", LATIN, "tree_en.png"}, {"Arabic", ARABIC, "tree_ar.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Three_Levels t;
    // Without scroll bars the viewport keeps the full width, and left and right can be compared as
    // mirror images.
    t.tree.SetScrollBars(ssNone);
    t.tree.resize(320, 260);
    t.tree.SetLanguage(c.language);
    t.tree.SetCurrent_Node(t.A12);
    const QImage full = t.tree.grab().toImage();
    ASSERT_TRUE(full.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    // The checks use a grab of the viewport, because Cell_Rect counts from its corner and not from
    // the frame of the tree.
    const QImage image = t.tree.viewport()->grab().toImage();
    const bool rtl = c.language == ARABIC;

    const int h2 = t.tree.row_height() / 2;
    const int W = Tree_Picture_Width();
    // Distance between the vertical lines of two levels. With a row height of 16 and pictures 15
    // wide, h2 is 8 and step is 8 + 7 + 2 = 17, so levels 1 to 3 lie at 8, 25 and 42.
    const int step = h2 + W / 2 + 2;
    auto x_of = [&](const TRect& r, int level) {
      const int offset = h2 + (level - 1) * step;
      // Right is the first pixel outside the row, hence the - 1. In a row 320 wide, level 3 at 42
      // becomes 277.
      return rtl ? r.Right - 1 - offset : r.Left + offset;
    };
    // A11's row: A1's line (level 2) runs through it (A1 has a next
    // sibling), its own line at level 3 goes to the bottom.
    const TRect r11 = t.tree.Cell_Rect(t.tree.Row_Of(t.A11));
    EXPECT_TRUE(dark(image, x_of(r11, 2), r11.Top + 1));
    EXPECT_TRUE(dark(image, x_of(r11, 3), r11.Bottom - 2));
    auto mirror = [](const TRect& r, int x) { return r.Left + r.Right - 1 - x; };
    EXPECT_FALSE(dark(image, mirror(r11, x_of(r11, 3)), r11.Bottom - 2));  // nothing at the mirrored place
    // A's open folder right after its horizontal line, on the reading side.
    const TRect ra = t.tree.Cell_Rect(0);
    // The horizontal line is h2 long and the picture starts where it ends. With the numbers above
    // the box covers 16 to 30 in English; in Arabic it runs leftward from 303 and covers 288 to
    // 302.
    const int pos = x_of(ra, 1) + (rtl ? -h2 : h2);
    const int box_left = rtl ? pos - W : pos;
    const int on_side = yellow_pixels(image, box_left, box_left + W, ra.Top, ra.Bottom);
    // The mirror swaps the ends, so the last column of the box becomes the first column of its
    // mirrored place.
    const int mirrored_left = mirror(ra, box_left + W - 1);
    const int mirrored = yellow_pixels(image, mirrored_left, mirrored_left + W, ra.Top, ra.Bottom);
    EXPECT_GT(on_side, 30);
    EXPECT_EQ(mirrored, 0);
    // The current row is filled silver.
    const TRect rc = t.tree.Cell_Rect(t.tree.Row_Of(t.A12));
    // Column 1 lies before the first tree line in English, so it shows the bare background of the
    // row.
    EXPECT_EQ(image.pixel(1, rc.Top + 1), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(image.pixel(1, ra.Top + 1) & 0xFFFFFF, 0xFFFFFFu);
    // A1 in English has two texts: the ink starts five blanks into its box.
    if (!rtl) {
      const TRect r1 = t.tree.Cell_Rect(t.tree.Row_Of(t.A1));
      const int text_left = x_of(r1, 2) + h2 + W + 4;
      const int blanks = QFontMetrics(t.tree.font()).horizontalAdvance("     ");
      int first = -1;
      // Goes column by column, so the first dark pixel found is the leftmost. The inner break ends
      // only the column; the test on first ends the search. The margins keep the edges of the cell
      // out.
      for (int x = text_left; x < r1.Right - 6 && first < 0; ++x)
        for (int y = r1.Top + 2; y < r1.Bottom - 2; ++y)
          if (dark(image, x, y)) {
            first = x;
            break;
          }
      // A few pixels of play on either side allow for the space that a letter leaves at its edge
      // and for smoothed outlines.
      EXPECT_GE(first, text_left + blanks - 1);
      EXPECT_LE(first, text_left + blanks + 3);
    }
  }
}

TEST(Tree_View, Language_Switch_Mirrors_Position_And_Scroll) {
  QWidget parent;
  parent.resize(400, 200);
  Three_Levels t;
  t.tree.setParent(&parent);
  t.tree.setGeometry(10, 5, 100, 120);
  t.tree.SetLanguage(LATIN);
  EXPECT_EQ(t.tree.x(), 10);
  t.tree.SetLanguage(ARABIC);
  // The gap of 10 on the left becomes a gap of 10 on the right: 400 - 10 - 100 = 290.
  EXPECT_EQ(t.tree.x(), 400 - 10 - 100);
  QScrollBar* bar = t.tree.horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);  // the texts are wider than the tree
  bar->setValue(0);
  t.tree.Expand_Node(t.A1);  // already expanded: still scrolls in right to left
  // Right to left, the reading side is at the end of the scroll range, so showing the start of the
  // rows means the maximum.
  EXPECT_EQ(bar->value(), bar->maximum());
  bar->setValue(3);
  t.tree.SetLanguage(LATIN);
  EXPECT_EQ(t.tree.x(), 10);
  // The distance from the reading side is mirrored with the language: 3 from the left end becomes
  // 3 from the right end.
  EXPECT_EQ(bar->value(), bar->maximum() - 3);
  // The tree is a member of t and not a heap object, so the parent must not come to delete it as a
  // child.
  t.tree.setParent(nullptr);
}

// The horizontal extent counts unmeasured rows by their characters'
// advances: in either language it stays within a few pixels of the widest
// row measured exactly.
TEST(Tree_View, The_Extent_Follows_The_Widest_Row) {
  for (T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == LATIN ? "Latin" : "Arabic");
    QWidget parent;
    parent.resize(300, 200);
    Three_Levels t;
    t.tree.setParent(&parent);
    // A width of 60 is less than the rows need. Only then does the scroll range reflect the
    // extent, because for narrower content the maximum would stay at 0.
    t.tree.setGeometry(0, 0, 60, 120);
    parent.show();
    t.tree.SetLanguage(language);
    t.tree.SetScrollBars(ssBoth);
    t.tree.Expand_Node(t.A1);
    int widest = 0;
    for (O_TreeNode* node : {t.A, t.A1, t.A11, t.A12, t.A2, t.B, t.B1, t.C, t.C1})
      widest = std::max(widest, t.tree.GetNodeDisplayWidth(node));
    // The maximum is the last scroll position, so the whole extent is that position plus the width
    // of one view.
    const int extent = t.tree.horizontalScrollBar()->maximum() + t.tree.viewport()->width();
    EXPECT_GE(extent, widest);
    // Allows 2 pixels plus 5 percent over the exact width: for a widest row of 200 the extent may
    // reach 212.
    EXPECT_LE(extent, widest + 2 + widest / 20);
    t.tree.setParent(nullptr);
  }
}

// Rows shown by an expansion or added in a batch can only widen the extent,
// so only they are measured; hiding rows measures the whole tree again and
// may narrow it.
TEST(Tree_View, Added_Or_Shown_Rows_Widen_The_Extent_Hidden_Ones_Narrow_It) {
  QWidget parent;
  parent.resize(300, 200);
  Three_Levels t;
  t.tree.setParent(&parent);
  t.tree.setGeometry(0, 0, 60, 120);
  parent.show();
  t.tree.SetLanguage(LATIN);
  t.tree.SetScrollBars(ssBoth);
  const auto extent = [&t] { return t.tree.horizontalScrollBar()->maximum() + t.tree.viewport()->width(); };
  const int before = extent();
  // A wide son added in a batch under a shown node.
  t.tree.BeginUpdate();
  // Sixty wide letters, so this row is sure to exceed all the others. A2 was a leaf, and the new
  // row shows only once A2 is expanded.
  O_TreeNode* wide = add(t.tree, t.A2, "A21", "موزع", {std::string(60, 'W')});
  t.tree.EndUpdate();
  t.tree.Expand_Node(t.A2);
  EXPECT_GT(extent(), before);
  EXPECT_GE(extent(), t.tree.GetNodeDisplayWidth(wide));
  const int widened = extent();
  // A narrow son added alone keeps it.
  add(t.tree, t.B, "B2", "ب2", {"b"});
  // B is expanded, so the new row does show. It is narrower than the widest one, and the extent
  // must stay the same to the pixel.
  EXPECT_EQ(extent(), widened);
  // The wide row hidden: the whole tree measured again, narrower.
  t.tree.Collapse_Node(t.A2);
  const int narrowed = extent();
  // The extent can shrink only if the hidden row is dropped from the measure; a kept maximum would
  // leave it at the old width.
  EXPECT_LT(narrowed, widened);
  t.tree.Expand_Node(t.A2);
  EXPECT_GT(extent(), narrowed) << "shown again, it widens again";
  EXPECT_GE(extent(), t.tree.GetNodeDisplayWidth(wide));
  t.tree.setParent(nullptr);
}

}  // namespace
}  // namespace vdo
