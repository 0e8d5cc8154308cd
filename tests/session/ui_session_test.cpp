// The sessions' user-interface state: entries by session id, single-session
// mode sharing one entry, and the drag mode a drop switches off.
#include "session/ui_session.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "kit/core_test_scope.h"

namespace vdo {
namespace {

// Checks the per-session state through the free functions that take a session id, then counts
// entries directly on the list behind them. The fixture installs its own empty list for each test
// and keeps the pointer it replaced. The destructor body puts that pointer back before the members
// die, so the installed list never outlives its storage. Each test sets single_session itself
// before its first lookup.
class Ui_Session : public ::testing::Test {
 protected:
  Ui_Session() { previous_ = Set_UI_Session_List(&list_); }
  ~Ui_Session() override { Set_UI_Session_List(previous_); }

  Core_Test_Scope scope_;
  o_ui_session_list list_;
  o_ui_session_list* previous_ = nullptr;
};

TEST_F(Ui_Session, ANewIdStartsWithTheDragModeOff) {
  Main_Data().single_session = false;
  EXPECT_FALSE(Is_Drag_Mode_On("NEW_ID"));
  EXPECT_EQ(Get_UI_Session("NEW_ID")->f_drag_mode, dmoff);
  EXPECT_EQ(Get_Drag_Drop_Point("NEW_ID"), TPoint{});
  // Several reads of one unknown id leave a single entry, so a lookup adds it at most once.
  EXPECT_EQ(list_.count(), 1);
}

TEST_F(Ui_Session, SingleSessionModeSharesOneEntry) {
  // Columns: mode, whether two ids reach one entry.
  struct Case {
    const char* name;
    bool single;
    bool shared;
  };
  const Case cases[] = {{"single session", true, true}, {"several sessions", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the entry of the first case would remain and the second would count 3 instead
    // of 2.
    list_.clear();
    Main_Data().single_session = c.single;
    Set_Default_Session_Id("S_DEFAULT");
    Set_Drag_Drop_Text("S1", "first");
    Set_Drag_Drop_Text("S2", "second");
    Set_Drag_Drop_Point("S2", {4, 7});
    EXPECT_EQ(Get_Drag_Drop_Text("S1"), c.shared ? "second" : "first");
    EXPECT_EQ(Get_Drag_Drop_Point("S1"), (c.shared ? TPoint{4, 7} : TPoint{}));
    EXPECT_EQ(list_.count(), c.shared ? 1 : 2);
    if (c.shared) {
      EXPECT_EQ(Get_UI_Session("S1")->session_id(), "S_DEFAULT");
    }
  }
}

TEST_F(Ui_Session, ABlankIdIsTheDefaultSessionsAndDeletingTakesOneEntryOut) {
  Main_Data().single_session = false;
  Set_Default_Session_Id("S_DEFAULT");
  Set_Drag_Mode_On("  ");
  EXPECT_TRUE(Is_Drag_Mode_On("S_DEFAULT"));
  Set_Drag_Mode_Off("S_DEFAULT");
  // Two spaces and an empty id both reach the entry of S_DEFAULT.
  EXPECT_FALSE(Is_Drag_Mode_On(""));
  Get_UI_Session("OTHER");
  // The caller receives ownership, so the entry stays readable after leaving the list.
  std::unique_ptr<o_ui_session> taken = list_.delete_ui_session("OTHER");
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->session_id(), "OTHER");
  EXPECT_EQ(list_.delete_ui_session("OTHER"), nullptr);
  EXPECT_EQ(list_.count(), 1);
}

}  // namespace
}  // namespace vdo
