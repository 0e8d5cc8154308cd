// A grid on a page: changing the page validates it and takes it out of its
// edit state.
#include <QTest>
#include <gtest/gtest.h>

#include "controls/panels/page_control.h"
#include "core/globals.h"
#include "grids/grid/custom_grid.h"
#include "grids/grid/page_guard.h"
#include "kit/core_test_scope.h"
#include "kit/message_recorder.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

TEST(Grid_Page_Guard, PageChangeTakesTheFocusedGridOutOfItsEditState) {
  Core_Test_Scope scope;
  Message_Recorder messages;
  Main_Data().env_type = etdesktop;
  // Installs the static hook that the last line of this test clears; the page change reaches the
  // grid through it.
  Register_Grid_Page_Guard();
  Test_Screen screen;
  screen.resize(400, 300);
  auto* pages = new O_PageControl(&screen);
  pages->setGeometry(0, 0, 400, 300);
  auto* first = new QWidget;
  pages->addTab(first, "Lines");
  pages->addTab(new QWidget, "Notes");
  auto* grid = new O_Custom_Grid(first);
  grid->SetCtrl_Mode(CONTROL_IS_EDITED);
  screen.add(grid);
  screen.show();
  // Keyboard focus needs an active window, so the test waits for this before focusing the grid.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  grid->setFocus();
  ASSERT_TRUE(grid->hasFocus());
  grid->Go_In();
  // Out() is false while the grid is being edited, so this fixes the starting state that the page
  // change must undo.
  ASSERT_EQ(grid->Out(), kLogicFalse);

  int key = 34;
  EXPECT_TRUE(pages->Handle_This_Key(key, kShiftNone));
  EXPECT_EQ(pages->currentIndex(), 1);
  EXPECT_EQ(grid->Out(), kLogicTrue);
  // The hook is static and would outlive this test, so it is cleared for the tests that follow.
  O_PageControl::Set_Page_Leave_Edit_Hook(nullptr);
}

}  // namespace
}  // namespace vdo
