// The progress panel: the cycling bar, the caption text, the reset, no
// panel outside the desktop, user input held back while a caption shows,
// and pictures of the panel in a host window in both languages.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

#include "controls/panels/progress.h"
#include "core/codec.h"
#include "core/globals.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// The global panel goes at the end of each test.
struct Global_Panel_Test : ::testing::Test {
  void TearDown() override { delete Get_Gage_Process(); }
};

TEST(Progress_Panel, Captions_And_Steps) {
  QWidget host;
  auto* panel = new O_Gage_Process(&host);
  // Before the panel had a parent the language stayed; in a host it is taken.
  panel->SetLanguage(LATIN);
  EXPECT_EQ(panel->Language(), LATIN);
  struct Case {
    const char* name;
    const char* cap1;
    const char* cap2;
    const char* shown;
  };
  const Case cases[] = {
      {"first only", "Loading", "", "Loading"},
      {"both", "Loading", "Items", "Loading -- Items"},
      {"second only", "", "Items", "Items"},
      {"blank second", "Loading", "  ", "Loading"},
  };
  for (const Case& c : cases) {
    panel->Assign_Cap1("AR", c.cap1);
    panel->Assign_Cap2("AR2", c.cap2);
    EXPECT_EQ(panel->Caption_Text(), c.shown) << c.name;
    EXPECT_EQ(panel->Label()->text().toStdString(), c.shown) << c.name;
  }
  // Eight captions, eight steps; a step that reaches the maximum starts again.
  T_ProgressBar* bar = panel->Progress_Bar();
  EXPECT_EQ(bar->counter(), 8);
  EXPECT_EQ(bar->position(), 8);
  bar->Setposition(bar->Max() - 1);
  panel->Assign_Cap1("", "Step");
  EXPECT_EQ(bar->position(), 0);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(bar->counter(), 9);
}

TEST(Progress_Panel, Language_Needs_A_Parent) {
  O_Gage_Process panel;
  const T_Language before = panel.Language();
  panel.SetLanguage(Get_Other_Language(before));
  EXPECT_EQ(panel.Language(), before);
}

TEST_F(Global_Panel_Test, End_Process_Resets) {
  Start_Process_Steps(10);
  Show_Process_Caption("A", "Posting");
  Show_Process_Caption2("B", "Invoices");
  O_Gage_Process* panel = Get_Gage_Process();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Progress_Bar()->Marquee());
  End_Process();
  EXPECT_EQ(panel->Caption_Text(), "");
  EXPECT_EQ(panel->Progress_Bar()->position(), 0);
  EXPECT_EQ(panel->Progress_Bar()->counter(), 0);
  EXPECT_FALSE(panel->Progress_Bar()->Marquee());
  EXPECT_EQ(Get_Gage_Process(), panel);  // one panel for the process
}

TEST_F(Global_Panel_Test, Nothing_Outside_The_Desktop) {
  Main_Data().env_type = etservice;
  EXPECT_EQ(Get_Gage_Process(), nullptr);
  Show_Process_Caption("A", "B");
  Start_Process();
  End_Process();
  Main_Data().env_type = etdesktop;
  O_Gage_Process* panel = Get_Gage_Process();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Caption_Text(), "");  // a new panel: nothing reached it
  EXPECT_EQ(panel->Progress_Bar()->counter(), 0);
}

TEST_F(Global_Panel_Test, User_Input_Waits_For_The_Caption) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  // A key typed while the operation runs: queued as the window system does.
  QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window.windowHandle(), QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  Show_Process_Caption("A", "Saving");
  Show_Process_Caption2("B", "Rows");
  EXPECT_EQ(edit->text(), "");
  // Once the operation gives control back, the key arrives.
  QCoreApplication::processEvents();
  EXPECT_EQ(edit->text(), "x");
}

TEST(Progress_Panel, Pictures_In_Both_Languages) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  struct Case {
    const char* name;
    T_Language language;
    const char* caption;  // UTF-8
  };
  const Case cases[] = {{"progress_en", LATIN, "Loading items -- Page 3"},
                        {"progress_ar", ARABIC, "تحميل الأصناف -- صفحة 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool rtl = Get_Language_Direction(c.language) != 1;
    // The main window's way: a line two thirds as wide as its own panel.
    QWidget host;
    host.resize(600, 24);
    host.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    auto* panel = new O_Gage_Process(&host);
    panel->SetLanguage(c.language == ARABIC ? LATIN : ARABIC);
    panel->SetLanguage(c.language);
    panel->SetBounds(rtl ? 200 : 0, 0, 400, 22);
    panel->SetProgress_Align(paLine);
    const std::string text = Utf8_To_Cp1256(c.caption);
    panel->Assign_Cap1(text, text);
    for (int i = 0; i < 39; ++i) panel->Progress_Bar()->Step(1);
    EXPECT_EQ(panel->geometry(), QRect(rtl ? 200 : 0, 1, 400, 22));
    // The label first in the reading direction.
    EXPECT_EQ(panel->Label()->geometry(), QRect(rtl ? 134 : 0, 0, 266, 22));
    EXPECT_EQ(panel->Label()->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_EQ(panel->Progress_Bar()->position(), 40);
    EXPECT_TRUE(host.grab().save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.name + ".png"));
    // The splash window's way: docked at the bottom, following the window.
    QWidget splash;
    splash.resize(300, 120);
    auto* over = new O_Gage_Process(&splash);
    over->SetProgress_Align(paOver);
    splash.show();
    over->Assign_Cap1(text, text);
    splash.resize(320, 140);
    EXPECT_EQ(over->geometry(), QRect(0, 110, 320, 30));
    EXPECT_TRUE(splash.grab().save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.name + "_splash.png"));
  }
}

}  // namespace
}  // namespace vdo
