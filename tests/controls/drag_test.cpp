// Dragging a value from one control to another through the session's drag
// state: the listed sources, the validation of the dropped value, the
// before-drop veto, and a second drop without a new drag.
#include "controls/base/drag.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <string>

#include "kit/caption_edit.h"
#include "kit/test_screen.h"
#include "session/ui_session.h"

namespace vdo {
namespace {

class Value_Drag : public ::testing::Test {
 public:
  Value_Drag() {
    screen.resize(400, 100);
    from.setParent(&screen);
    to.setParent(&screen);
    other.setParent(&screen);
    from.setGeometry(0, 0, 150, 25);
    to.setGeometry(0, 30, 150, 25);
    other.setGeometry(0, 60, 150, 25);
    from.SetID("FROM_CODE");
    other.SetID("OTHER_CODE");
    from.Setdrag_begin_accept(kLogicTrue);
    other.Setdrag_begin_accept(kLogicTrue);
    to.Setdrag_over_accept(kLogicTrue);
    to.Setdrag_from_ctrls({"from_code"});
    to.SetOnValidate([this](O_PreControl*, T_Logic& ok) {
      if (to.edit->text() == "BAD") ok = kLogicFalse;
    });
    to.Setdrag_after_event([this](O_PreControl*, QObject*) { ++after; });
    for (Caption_Edit* c : {&from, &to, &other}) c->on_activate_form();
    from.SetAsText("A-1");
    other.SetAsText("O-1");
    to.SetAsText("OLD");
    screen.show();
    Set_Drag_Mode_Off(to.session_id());
  }
  ~Value_Drag() override { Set_Drag_Mode_Off(to.session_id()); }

  static void drag_from(Caption_Edit& source) { QTest::mousePress(source.edit, Qt::LeftButton); }
  // The drag enters the edit (which makes it the drop's target when it
  // accepts), then drops.
  void drop() {
    QMimeData data;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to.edit, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to.edit, &event);
  }

  Test_Screen screen;
  Caption_Edit from;
  Caption_Edit to;
  Caption_Edit other;
  int after = 0;
};

TEST_F(Value_Drag, AListedSourcesValueIsTakenOnce) {
  drag_from(from);
  EXPECT_TRUE(Is_Drag_Mode_On(to.session_id()));
  EXPECT_EQ(Get_Drag_Drop_Text(to.session_id()), "A-1");
  drop();
  EXPECT_EQ(to.AsText(), "A-1");
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(Is_Drag_Mode_On(to.session_id()));
  to.SetAsText("OLD");
  drop();
  EXPECT_EQ(to.AsText(), "OLD") << "no second drop without a new drag";
  EXPECT_EQ(after, 1);
}

TEST_F(Value_Drag, ADropIsRefusedOrUndone) {
  // Columns: source, its value, a before-drop error, text afterwards, and
  // whether the drag mode is still on.
  struct Case {
    const char* name;
    Caption_Edit Value_Drag::*source;
    const char* value;
    int before_error;
    const char* text;
    bool mode_on;
  };
  const Case cases[] = {
      {"a source not listed", &Value_Drag::other, "O-1", 0, "OLD", true},
      {"a value failing validation", &Value_Drag::from, "BAD", 0, "OLD", false},
      {"a before-drop error", &Value_Drag::from, "A-2", 5, "OLD", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    after = 0;
    to.SetAsText("OLD");
    (this->*c.source).SetAsText(c.value);
    to.Setdrag_before_event([&](O_PreControl*, QObject*, int& err) { err = c.before_error; });
    drag_from(this->*c.source);
    drop();
    EXPECT_EQ(to.AsText(), c.text);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Is_Drag_Mode_On(to.session_id()), c.mode_on);
    Set_Drag_Mode_Off(to.session_id());
  }
}

}  // namespace
}  // namespace vdo
