// The page control: caption and hint lists kept in step with the tabs, the
// language switch, the page-change guard, the page keys, hiding and
// disabling pages, the background behind the pages, and pictures in both
// languages.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/panels/page_control.h"
#include "controls/paint/backgrounds.h"
#include "core/codec.h"
#include "core/status.h"
#include "kit/caption_edit.h"
#include "kit/core_test_scope.h"
#include "kit/message_recorder.h"
#include "kit/test_screen.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// ARABIC, the first language, reads right to left; LATIN left to right.
class Page_Control_Test : public ::testing::Test {
 protected:
  // Runs before each test body, so a control made there already finds these settings: direction 0
  // for the right-to-left language, 1 for the left-to-right one.
  void SetUp() override {
    params_.SetLang1_Direction(0);
    params_.SetLang2_Direction(1);
    // The call hands back the settings installed before, which TearDown needs.
    previous_ = Set_Main_Sys_Params(&params_);
  }
  // Puts the earlier settings back while params_ still exists; otherwise the global pointer would
  // outlive the fixture member it points to.
  void TearDown() override { Set_Main_Sys_Params(previous_); }

  // Pages without text, each holding a label.
  static void add_pages(O_PageControl& pages, int n) {
    for (int i = 0; i < n; ++i) {
      // Made without a parent: addTab takes the page over, and it is then deleted with the
      // control.
      auto* page = new QWidget;
      new QLabel(QString("page %1").arg(i + 1), page);
      // The empty text leaves the captions to the control's own numbered defaults, which the first
      // test checks.
      pages.addTab(page, QString());
    }
  }

  Core_Test_Scope scope_;
  o_main_sys_params params_;
  o_main_sys_params* previous_ = nullptr;
};

// Turns a UTF-8 literal into the code page 1256 bytes in which the control's captions and hints
// are compared.
std::string cp(const char* utf8) { return Utf8_To_Cp1256(utf8); }

TEST_F(Page_Control_Test, ListsFollowThePagesAndGetAnswersEmptyOutOfRange) {
  O_PageControl pages;
  add_pages(pages, 3);
  const std::string arabic = cp("عنوان عربي");
  EXPECT_EQ(pages.Captions_A(), (TStringList{arabic + "1", arabic + "2", arabic + "3"}));
  EXPECT_EQ(pages.Captions_L(), (TStringList{"TabSheet1", "TabSheet2", "TabSheet3"}));
  EXPECT_EQ(pages.DualHints(), (TStringList{"Hint1", "Hint2", "Hint3"}));

  // A tab's text set goes into the shown (first) language's list.
  pages.Set_Tab_Caption(1, "Second");
  // Page indexes count from 0 and the default captions from 1, so index 1 loses its Arabic default
  // ending in "2" and keeps "TabSheet2" in the other language.
  EXPECT_EQ(pages.Get_Captions(1, ARABIC), "Second");
  EXPECT_EQ(pages.Get_Captions(1, LATIN), "TabSheet2");
  // With three pages the valid indexes are 0 to 2; these are the nearest ones on either side.
  for (int bad : {-1, 3}) {
    EXPECT_EQ(pages.Get_Captions(bad, ARABIC), "") << bad;
    EXPECT_EQ(pages.Get_Captions(bad, LATIN), "") << bad;
    EXPECT_EQ(pages.Get_Hints(bad, LATIN), "") << bad;
  }

  // The page is deleted directly, without removeTab, so the three lists have to follow the tab
  // widget's own removal of the page.
  delete pages.widget(2);
  EXPECT_EQ(pages.count(), 2);
  EXPECT_EQ(pages.Captions_A().size(), 2u);
  EXPECT_EQ(pages.Captions_L().size(), 2u);
  EXPECT_EQ(pages.DualHints().size(), 2u);

  // A written list of the shown language gives the tabs their texts and is
  // padded to one line per page.
  pages.SetCaptions_A({"One"});
  EXPECT_EQ(pages.tabText(0), "One");
  // The missing second line is filled with the numbered default, not with "Second", which the tab
  // held until the list was written.
  EXPECT_EQ(pages.Captions_A(), (TStringList{"One", arabic + "2"}));
  // The other language's list changes no tab.
  pages.Set_Captions(0, LATIN, "First");
  EXPECT_EQ(pages.tabText(0), "One");
  EXPECT_EQ(pages.Get_Captions(0, LATIN), "First");
}

TEST_F(Page_Control_Test, LanguageSwitchMirrorsOnceAndExchangesCaptionsAndHints) {
  QWidget parent;
  parent.resize(400, 200);
  O_PageControl pages(&parent);
  pages.setGeometry(10, 5, 200, 150);
  add_pages(pages, 2);
  pages.SetCaptions_A({cp("الأولى"), cp("الثانية")});
  pages.SetCaptions_L({"First", "Second"});
  pages.Set_Hints(0, ARABIC, cp("عون 1"));
  pages.Set_Hints(1, ARABIC, cp("عون 2"));
  pages.SetDualHints({"Hint one", "Hint two"});
  // No SetLanguage call has run yet, so the direction comes from construction alone.
  EXPECT_EQ(pages.layoutDirection(), Qt::RightToLeft) << "made in the first language";

  pages.SetLanguage(LATIN);
  // The control is mirrored within its parent: 400 - 10 - 200 = 190.
  EXPECT_EQ(pages.x(), 190);
  EXPECT_EQ(pages.layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(pages.tabText(1), "Second");
  // Hints are asked for by language, so both texts stay reachable whichever language is shown.
  EXPECT_EQ(pages.Get_Hints(0, LATIN), "Hint one");
  EXPECT_EQ(pages.Get_Hints(0, ARABIC), cp("عون 1"));

  pages.SetLanguage(LATIN);
  // A second mirroring would give 400 - 190 - 200 = 10, so 190 shows that the repeated call moved
  // nothing.
  EXPECT_EQ(pages.x(), 190) << "the same language mirrors nothing";

  pages.SetLanguage(ARABIC);
  EXPECT_EQ(pages.x(), 10);
  EXPECT_EQ(pages.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(pages.tabText(0), To_QString(cp("الأولى")));
  // After a switch there and back each hint must be in its own list again; one exchange too many
  // or too few would swap the two languages.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pages.Get_Hints(i, ARABIC), cp(i == 0 ? "عون 1" : "عون 2")) << i;
  EXPECT_EQ(pages.DualHints(), (TStringList{"Hint one", "Hint two"}));
}

// A screen with a page control whose first page holds an edit.
struct Paged_Screen {
  Paged_Screen() : pages(new O_PageControl(&screen)) {
    screen.resize(400, 240);
    pages->setGeometry(10, 10, 380, 220);
    for (int i = 0; i < 3; ++i) {
      auto* page = new QWidget;
      pages->addTab(page, QString("P%1").arg(i + 1));
      edits[i] = screen.add(new Caption_Edit(page));
      edits[i]->setGeometry(10, 10, 200, 25);
    }
  }
  // Must stay declared before pages: members are initialised in declaration order, and pages is
  // built with the address of screen as its parent, which also deletes it.
  Test_Screen screen;
  O_PageControl* pages;
  Caption_Edit* edits[3] = {};
};

TEST_F(Page_Control_Test, PageChangeIsRefusedWhileTheFocusedEditFailsValidation) {
  // Collects the message boxes, so the test can count one for each refused page change.
  Message_Recorder messages;
  Paged_Screen s;
  bool bad = true;
  s.edits[0]->SetOnValidate([&](O_PreControl* sender, T_Logic& ok) {
    // When bad is false, ok is left as it came in. The flag is captured by reference, so clearing
    // it later lets the same edit pass.
    if (bad) ok = sender->execute_error(kErr_Code_Summary);
  });
  s.screen.show();
  // A widget has the keyboard focus only in an active window, and the guard depends on the focused
  // edit, so the test stops here if activation fails.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s.screen));
  s.edits[0]->edit->setFocus();
  ASSERT_TRUE(s.edits[0]->edit->hasFocus());

  // The key goes to the page control itself, and the focus stays in the edit on page 0.
  QTest::keyClick(s.pages, Qt::Key_PageDown);
  EXPECT_EQ(s.pages->currentIndex(), 0);
  EXPECT_EQ(messages.boxes.size(), 1u);

  // A click on another tab is refused the same way.
  QTest::mouseClick(s.pages->tabBar(), Qt::LeftButton, {}, s.pages->tabBar()->tabRect(2).center());
  EXPECT_EQ(s.pages->currentIndex(), 0);
  // The count rises by exactly one per attempt, so a refused click validates once and does not ask
  // again while the tab stays put.
  EXPECT_EQ(messages.boxes.size(), 2u);
  // So is Qt's own page key.
  QTest::keyClick(s.pages, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(s.pages->currentIndex(), 0);
  EXPECT_EQ(messages.boxes.size(), 3u);

  bad = false;
  // The same key as in the first attempt now moves the page, so only the failed validation had
  // held it back.
  QTest::keyClick(s.pages, Qt::Key_PageDown);
  EXPECT_EQ(s.pages->currentIndex(), 1);
}

TEST_F(Page_Control_Test, PageKeysMoveWrapAndLeaveShiftedKeysAlone) {
  Paged_Screen s;
  // Columns: key, shift state, handled, page after (from page 0 each time
  // unless noted), key after.
  struct Case {
    const char* name;
    int key;
    T_Shift_State shift;
    int start;
    bool handled;
    int page;
    int key_after;
  };
  const Case cases[] = {
      {"Page Down", 34, kShiftNone, 0, true, 1, 0},
      {"Page Up wraps to the last", 33, kShiftNone, 0, true, 2, 0},
      {"Page Down on the last wraps to the first", 34, kShiftNone, 2, true, 0, 0},
      {"Shift+Page Down passed on", 34, kShiftShift, 0, false, 0, 34},
      {"Ctrl+Page Up passed on", 33, kShiftCtrl, 0, false, 0, 33},
      {"an arrow is not Handle_This_Key's", 39, kShiftNone, 0, false, 0, 39},
  };
  for (const Case& c : cases) {
    // Sets the page anew for each case, so no case depends on where the one before it ended.
    s.pages->setCurrentIndex(c.start);
    // A copy, because Handle_This_Key changes its argument: a key it uses comes back as 0, a key
    // it passes on comes back unchanged.
    int key = c.key;
    EXPECT_EQ(s.pages->Handle_This_Key(key, c.shift), c.handled) << c.name;
    EXPECT_EQ(s.pages->currentIndex(), c.page) << c.name;
    EXPECT_EQ(key, c.key_after) << c.name;
  }
  // The arrows through the key handler.
  s.pages->setCurrentIndex(0);
  int key = 39;
  // KeyDown takes 39, the key that Handle_This_Key passed on in the table above, and moves from
  // page 0 to 1; 37 moves back.
  EXPECT_TRUE(s.pages->KeyDown(key, kShiftNone));
  EXPECT_EQ(s.pages->currentIndex(), 1);
  key = 37;
  EXPECT_TRUE(s.pages->KeyDown(key, kShiftNone));
  EXPECT_EQ(s.pages->currentIndex(), 0);
}

TEST_F(Page_Control_Test, HiddenPageLosesItsTabAndItsControlsAndIsSkipped) {
  Paged_Screen s;
  s.pages->Hide_Page(s.pages->widget(1));
  EXPECT_FALSE(s.pages->isTabVisible(1));
  EXPECT_EQ(s.edits[1]->GetCtrl_Mode(), CONTROL_IS_ALWAYS_HIDDEN);
  EXPECT_EQ(s.edits[0]->GetCtrl_Mode(), CONTROL_IS_EDITED);
  int key = 34;
  s.pages->Handle_This_Key(key, kShiftNone);
  // The hidden page keeps its index, so Page Down from 0 skips 1 and lands on 2.
  EXPECT_EQ(s.pages->currentIndex(), 2);

  s.pages->Disable_Page(s.pages->widget(0));
  EXPECT_EQ(s.edits[0]->Is_Editable(), kLogicFalse);
  // Disabling is per page: the edit on page 2 stays editable.
  EXPECT_EQ(s.edits[2]->Is_Editable(), kLogicTrue);
}

TEST_F(Page_Control_Test, DisablingReachesControlsInPanelsAndInnerPageControls) {
  Paged_Screen s;
  // An inner page control on the last page, with an edit of its own.
  auto* inner = new O_PageControl(s.pages->widget(2));
  // This edit lies two page controls deep, so disabling the outer pages reaches it only by going
  // down into the inner control.
  auto* inner_page = new QWidget;
  inner->addTab(inner_page, "Inner");
  auto* inner_edit = s.screen.add(new Caption_Edit(inner_page));
  s.pages->Setcolor(kClYellow);
  s.pages->create_panels();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(s.edits[i]->parentWidget(), s.pages->widget(i)) << "moved into the page's panel";
    EXPECT_EQ(s.pages->get_tabsheet_color(i), kClYellow) << i;
  }
  // Index 3 is one past the last of the three pages.
  EXPECT_EQ(s.pages->get_tabsheet_color(3), kClYellow) << "past the pages: the control's colour";

  s.pages->disable_pages();
  for (Caption_Edit* edit : {s.edits[0], s.edits[1], s.edits[2], inner_edit})
    EXPECT_EQ(edit->Is_Editable(), kLogicFalse);

  s.pages->Hide_Page(s.pages->widget(2));
  EXPECT_TRUE(inner->isHidden());
  EXPECT_EQ(s.edits[2]->GetCtrl_Mode(), CONTROL_IS_ALWAYS_HIDDEN);
}

// The shared form background, emptied again when the test ends.
struct Shared_Background {
  explicit Shared_Background(QColor color) {
    // A reference, so the assignment below replaces the shared picture; changing a copy would
    // leave it empty.
    QImage& picture = Background_Bitmap(bgForm);
    picture = QImage(40, 30, QImage::Format_RGB32);
    picture.fill(color);
  }
  // Also runs when a failed ASSERT leaves the test early, so no picture is carried into the next
  // test.
  ~Shared_Background() { Background_Bitmap(bgForm) = QImage(); }
};

TEST_F(Page_Control_Test, BackgroundPictureLiesBehindEveryPageOnce) {
  QWidget parent;
  O_PageControl pages(&parent);
  add_pages(pages, 2);
  pages.Loaded();
  EXPECT_EQ(O_PageControl::Page_Picture(pages.widget(0)), nullptr) << "no picture, nothing made";

  Shared_Background background(QColor(200, 220, 255));
  pages.Loaded();
  // A second call that may lay the picture, so a missing check for an existing one would show up
  // as two in the count below.
  pages.after_activate_form();
  for (int i = 0; i < 2; ++i) {
    QWidget* page = pages.widget(i);
    QWidget* picture = O_PageControl::Page_Picture(page);
    ASSERT_NE(picture, nullptr) << i;
    EXPECT_EQ(picture->property("Tag").toInt(), 2345);
    // Qt keeps child widgets in stacking order, lowest first. The label was made before the
    // picture, so the picture comes first only if it was lowered.
    EXPECT_EQ(page->children().first(), picture) << "at the back";
    int pictures = 0;
    // Each child with the tag adds one; a child without the property reads as 0 and adds nothing.
    for (QObject* child : page->children()) pictures += child->property("Tag").toInt() == 2345;
    EXPECT_EQ(pictures, 1) << i;
  }
}

TEST_F(Page_Control_Test, GrabsInBothLanguages) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  Shared_Background background(QColor(200, 220, 255));
  for (T_Language language : {LATIN, ARABIC}) {
    QWidget parent;
    parent.resize(320, 160);
    O_PageControl pages(&parent);
    pages.setGeometry(0, 0, 320, 160);
    add_pages(pages, 3);
    pages.SetCaptions_A({cp("الرئيسية"), cp("العنوان"), cp("ملاحظات")});
    pages.SetCaptions_L({"Main", "Address", "Notes"});
    pages.SetLanguage(LATIN);
    // From LATIN, ARABIC is a real switch and LATIN changes nothing. As wide as its parent, the
    // control stays at 320 - 0 - 320 = 0 when mirrored.
    pages.SetLanguage(language);
    pages.Loaded();
    parent.show();
    const QImage image = parent.grab().toImage();
    image.save(QString(VDO_CONTROLS_GRAB_DIR "/page_control_") + (language == ARABIC ? "ar" : "en") + ".png");
    // The first tab lies at the start of the reading direction.
    const QRect first = pages.tabBar()->tabRect(0);
    const QRect last = pages.tabBar()->tabRect(2);
    // Tab rectangles are in the tab bar's own coordinates, so the left edges can be compared
    // directly.
    if (language == ARABIC) {
      EXPECT_GT(first.left(), last.left());
    } else {
      EXPECT_LT(first.left(), last.left());
    }
  }
}

}  // namespace
}  // namespace vdo
