// Grid tool bars: the standard buttons in layout order from the reading
// edge, hidden buttons taking no room, the automatic width, button states
// in a read-only session, hot keys, inserted buttons and their order, the
// clicks reaching the grid, and pictures of the bar in both languages.
#include "grids/tools/grid_tool_bar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "grids/grid/custom_grid.h"
#include "kit/core_test_scope.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// A grid that records the moves its bar asks for.
class Recording_Grid : public O_Custom_Grid {
 public:
  using O_Custom_Grid::O_Custom_Grid;
  T_Logic Move_Up() override { return moves.push_back("up"), kLogicTrue; }
  T_Logic Move_Down() override { return moves.push_back("down"), kLogicTrue; }
  T_Logic Move_PgUp() override { return moves.push_back("page up"), kLogicTrue; }
  T_Logic Move_PgDn() override { return moves.push_back("page down"), kLogicTrue; }
  void Search_In_Grid() override { moves.push_back("search"); }
  std::vector<std::string> moves;
};

// System parameters by id over the unknown session's answers.
struct Param_Session : O_Session_Info {
  std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) override {
    const auto found = params.find(param_id);
    return found != params.end() ? found->second : O_Session_Info::Get_Main_Param_Text(session_id, param_id);
  }
  std::map<std::string, std::string> params;
};

class Grid_Bar_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    params_.SetLang1_Direction(0);
    params_.SetLang2_Direction(1);
    previous_ = Set_Main_Sys_Params(&params_);
    Register_Session_Info(&session_);
    grid_.resize(400, 200);
  }
  void TearDown() override { Set_Main_Sys_Params(previous_); }

  // The ids of the visible buttons from the reading edge.
  static std::vector<std::string> Reading_Order(const O_Grid_General_ToolBar& bar, bool ltr) {
    std::vector<O_UserBtn*> shown;
    for (O_UserBtn* b : bar.Buttons())
      if (b->Visible()) shown.push_back(b);
    std::sort(shown.begin(), shown.end(), [ltr](O_UserBtn* a, O_UserBtn* b) { return ltr ? a->x() < b->x() : a->x() > b->x(); });
    std::vector<std::string> ids;
    for (O_UserBtn* b : shown) ids.push_back(b->Btn_Id());
    return ids;
  }

  Core_Test_Scope scope_;
  o_main_sys_params params_;
  o_main_sys_params* previous_ = nullptr;
  Param_Session session_;
  Recording_Grid grid_;
};

TEST_F(Grid_Bar_Test, Standard_Buttons_From_The_Reading_Edge) {
  auto* bar = new O_Grid_ToolBar(&grid_);
  EXPECT_EQ(bar->Parent_Grid(), &grid_);
  EXPECT_EQ(bar->Count(), 9);
  const std::vector<std::string> order = {"SYS_BTN_CLEAR_FORM", "SYS_BTN_DEL_GRID_ROW", "SYS_BTN_FIRST",
                                          "SYS_BTN_PREV",       "SYS_BTN_NEXT",         "SYS_BTN_LAST",
                                          "SYS_BTN_SEARCH"};
  struct Case {
    T_Language language;
    bool ltr;
  };
  for (const Case c : {Case{LATIN, true}, Case{ARABIC, false}, Case{LATIN, true}}) {
    bar->SetLanguage(c.language);
    EXPECT_EQ(Reading_Order(*bar, c.ltr), order) << c.ltr;
    // Side by side from 2 pixels inside the reading edge, 18 x 36.
    O_UserBtn* first = bar->Button("SYS_BTN_CLEAR_FORM");
    EXPECT_EQ(first->height(), 18);
    EXPECT_EQ(first->width(), 36);
    EXPECT_EQ(c.ltr ? first->x() : bar->width() - first->x() - first->width(), 2);
    EXPECT_EQ(first->Language(), c.language);
  }
  // The hidden two stay hidden; the hints come from the defaults.
  EXPECT_FALSE(bar->Button("SYS_BTN_ADD_CTRLS")->Visible());
  EXPECT_FALSE(bar->Button("SYS_BTN_EXTRA_DATA")->Visible());
  EXPECT_EQ(bar->Button("SYS_BTN_CLEAR_FORM")->Hint().LText(), "Clear Grid");
  EXPECT_EQ(bar->Button("SYS_BTN_CLEAR_FORM")->ShortCut(), 0x8043);
  // Button is case-sensitive, Hide_Buttons is not and matches inside a text.
  EXPECT_EQ(bar->Button("sys_btn_prev"), nullptr);
  bar->Hide_Buttons("x,sys_btn_prev,y");
  EXPECT_FALSE(bar->Button("SYS_BTN_PREV")->Visible());
}

TEST_F(Grid_Bar_Test, Clicks_Reach_The_Grid) {
  auto* bar = new O_Grid_ToolBar(&grid_);
  for (const char* id : {"SYS_BTN_FIRST", "SYS_BTN_PREV", "SYS_BTN_NEXT", "SYS_BTN_LAST", "SYS_BTN_SEARCH"})
    bar->Button(id)->speed_btn()->click();
  EXPECT_EQ(grid_.moves, (std::vector<std::string>{"page up", "up", "down", "page down", "search"}));
}

TEST_F(Grid_Bar_Test, Auto_Width_And_Order) {
  auto* bar = new O_Grid_General_ToolBar(&grid_);
  ASSERT_EQ(bar->Count(), 4);
  bar->Hide_Button("SYS_BTN_LAST");
  bar->SetAutoWidth(true);
  EXPECT_EQ(bar->width(), 112);  // 4 + 3 x 36
  bar->SetBounds(0, 0, 300, 22);
  EXPECT_EQ(bar->width(), 112);
  // An inserted button goes to its index; an index equal to the count is
  // outside the list and changes nothing.
  O_UserBtn* added = bar->Insert_Btn("SYS_BTN_SAVE", "a", "Save", "", "", 1, nullptr);
  EXPECT_EQ(bar->GetIndexOf(added), 1);
  bar->SetControlIndex(added, bar->Count());
  EXPECT_EQ(bar->GetIndexOf(added), 1);
  bar->SetControlIndex(added, 0);
  EXPECT_EQ(bar->Get_Button(0), added);
  delete added;
  EXPECT_EQ(bar->Count(), 4);
  EXPECT_EQ(bar->GetIndexOf(added), -1);
}

TEST_F(Grid_Bar_Test, Button_States_In_A_Read_Only_Session) {
  auto* bar = new O_Grid_General_ToolBar(&grid_);
  bar->Insert_Btn("SYS_BTN_SAVE", "", "Save", "", "", -1, nullptr);
  session_.params["S_READ_ONLY"] = "1";
  struct Case {
    const char* id;
    T_Logic on_off;
    T_Logic answer;
    bool enabled;
  };
  const Case cases[] = {
      {"SYS_BTN_SAVE", kLogicTrue, kLogicTrue, false},   // read only: stays off
      {"SYS_BTN_SAVE", kLogicTrue, kLogicFalse, false},  // the state before
      {"SYS_BTN_NEXT", kLogicFalse, kLogicTrue, false},
      {"SYS_BTN_NEXT", kLogicTrue, kLogicFalse, true},
      {"NO_SUCH_BTN", kLogicTrue, kLogicFalse, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bar->Status_Btn(c.id, c.on_off), c.answer) << c.id;
    if (O_UserBtn* b = bar->Button(c.id)) {
      EXPECT_EQ(b->Enabled(), c.enabled) << c.id;
    }
  }
}

TEST_F(Grid_Bar_Test, Hot_Key_Only_While_Visible) {
  auto* bar = new O_Grid_General_ToolBar(&grid_);
  constexpr int kF7 = 118;
  EXPECT_TRUE(bar->HotKey(kF7, kShiftNone));
  EXPECT_TRUE(bar->HotKey(kF7, kShiftCtrl));  // Ctrl+F7: page up
  EXPECT_FALSE(bar->HotKey(kF7, kShiftAlt));
  bar->Hide_Button("SYS_BTN_PREV");
  EXPECT_FALSE(bar->HotKey(kF7, kShiftNone));
  EXPECT_EQ(grid_.moves, (std::vector<std::string>{"up", "page up"}));
  // A bar inside a bar answers for its buttons.
  auto* outer = new O_Grid_General_ToolBar(nullptr);
  outer->Hide_All_Buttons();
  auto* inner = new O_Grid_General_ToolBar(&grid_);
  inner->setParent(outer);
  EXPECT_TRUE(outer->HotKey(117, kShiftNone));  // F6 of the inner bar
  EXPECT_EQ(grid_.moves.back(), "down");
  delete outer;
}

TEST_F(Grid_Bar_Test, Pictures_In_Both_Languages) {
  QDir().mkpath(VDO_GRIDS_GRAB_DIR);
  for (const T_Language language : {LATIN, ARABIC}) {
    Recording_Grid grid;
    grid.resize(400, 60);
    auto* bar = new O_Grid_ToolBar(&grid);
    bar->SetLanguage(language);
    const QString file = QString(VDO_GRIDS_GRAB_DIR "/grid_tool_bar_") + (language == ARABIC ? "ar" : "en") + ".png";
    EXPECT_TRUE(grid.grab().save(file));
  }
}

}  // namespace
}  // namespace vdo
