// The message form on the offscreen platform: its answers through a real
// modal loop driven by QtTest events, its layout in both languages, and
// the glyphs of its Arabic texts. Pictures of every box are written to
// VDO_CONTROLS_GRAB_DIR.
#include "controls/dialogs/message_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <string>

#include "controls/base/qt_text.h"
#include "core/codec.h"
#include "core/globals.h"
#include "session/message_boxes.h"
#include "session/message_service.h"

namespace vdo {
namespace {

// What a test does to the modal box once it is open; it receives null
// when no box opened.
using Box_Action = std::function<void(QWidget* box)>;

// Runs `show` with `act` queued to run inside its modal loop, and gives
// every queued event its turn before returning, so nothing is left for the
// next test.
template <typename Show>
T_Logic run_modal(Show show, const Box_Action& act) {
  QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
  const T_Logic result = show();
  QCoreApplication::processEvents();
  return result;
}

QPushButton* button(QWidget* box, const char* name) { return box->findChild<QPushButton*>(QString::fromLatin1(name)); }

void click(QWidget* box, const char* name) {
  QPushButton* b = button(box, name);
  ASSERT_NE(b, nullptr) << name;
  QTest::mouseClick(b, Qt::LeftButton);
}

TEST(Message_Form, AnswersOneOnlyForOK) {
  struct Case {
    const char* name;
    int buttons;
    std::function<void(QWidget*)> act;
    T_Logic result;
  };
  const Case cases[] = {
      {"OK of a question", kButtons_OK_Cancel, [](QWidget* b) { click(b, "OK"); }, '1'},
      {"Cancel of a question", kButtons_OK_Cancel, [](QWidget* b) { click(b, "Cancel"); }, '0'},
      {"question closed", kButtons_OK_Cancel, [](QWidget* b) { b->close(); }, '0'},
      {"OK of information", kButtons_OK, [](QWidget* b) { click(b, "OK"); }, '1'},
      {"Escape on a question", kButtons_OK_Cancel, [](QWidget* b) { QTest::keyClick(b, Qt::Key_Escape); }, '0'},
      {"no buttons, closed", kButtons_None, [](QWidget* b) { b->close(); }, '0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool opened = false;
    const T_Logic result = run_modal([&] { return Show_Message_Form(LATIN, "Text", "Title", c.buttons); },
                                     [&](QWidget* box) {
                                       opened = box != nullptr;
                                       if (box != nullptr) c.act(box);
                                     });
    EXPECT_TRUE(opened);
    EXPECT_EQ(result, c.result);
  }
}

TEST(Message_Form, NoFormOutsideTheDesktopOrWhenSilent) {
  const t_env_type previous = Main_Data().env_type;
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "service");
    if (silent) Silent_On();
    else Main_Data().env_type = etservice;
    bool opened = false;
    const T_Logic result = run_modal([] { return Show_Message_Form(LATIN, "Text", "Title", kButtons_OK); },
                                     [&](QWidget* box) {
                                       opened = box != nullptr;
                                       if (box != nullptr) box->close();
                                     });
    if (silent) Silent_Off();
    Main_Data().env_type = previous;
    EXPECT_FALSE(opened);
    EXPECT_EQ(result, '0');
  }
}

// A question opens with the focus on Cancel, information on OK.
TEST(Message_Form, OpensWithTheFocusOnTheFirstButtonOfTheTabOrder) {
  for (const auto& [buttons, focused] : {std::pair{kButtons_OK_Cancel, "Cancel"}, std::pair{kButtons_OK, "OK"}}) {
    SCOPED_TRACE(focused);
    QString seen;
    run_modal([&] { return Show_Message_Form(LATIN, "Text", "Title", buttons); },
              [&](QWidget* box) {
                if (box == nullptr) return;
                // The focus moves in when the window becomes active.
                EXPECT_TRUE(QTest::qWaitForWindowActive(box));
                if (QWidget* f = QApplication::focusWidget()) seen = f->objectName();
                box->close();
              });
    EXPECT_EQ(seen.toStdString(), focused);
  }
}

// The registered form is what the session's boxes show.
TEST(Message_Form, RegisteredAsTheMessageService) {
  O_Message_Service* previous = Register_Message_Form();
  QString text;
  const T_Logic result = run_modal([] { return Confirm_Message(LATIN, "first", "Delete the row?"); },
                                   [&](QWidget* box) {
                                     if (box == nullptr) return;
                                     text = box->findChild<QLabel*>("Message")->text();
                                     click(box, "OK");
                                   });
  Register_Message_Service(previous);
  EXPECT_EQ(result, '1');
  EXPECT_EQ(text, "Delete the row?");
}

// ---- Layout

struct Box_Case {
  const char* name;
  T_Language language;
  int buttons;
  const char* text;  // UTF-8
};

const Box_Case kBoxes[] = {
    {"ArabicQuestion", ARABIC, kButtons_OK_Cancel, "هل أنت متأكد من حذف هذا السجل؟"},
    {"ArabicInformation", ARABIC, kButtons_OK, "رسالة رقم  :-1054 خطأ فى كتابة البيانات تم إلغاء العملية كاملة"},
    {"ArabicNoButton", ARABIC, kButtons_None, "جاري الحفظ"},
    {"EnglishQuestion", LATIN, kButtons_OK_Cancel, "Are You Sure ?"},
    {"EnglishInformation", LATIN, kButtons_OK, "Message No :-1054 Cancelling database operations .. Rollback is done"},
    {"EnglishNoButton", LATIN, kButtons_None, "Saving"},
};

std::unique_ptr<TMessageForm> make(const Box_Case& c) {
  return Create_Message_Form(c.language, Utf8_To_Cp1256(c.text), "Title", c.buttons);
}

// Buttons by set and language: none, OK, or OK left of Cancel, centred on
// one row below the text; captions of the box's language.
TEST(Message_Form_Layout, ButtonsCentredBelowTheTextOKLeftOfCancel) {
  for (const Box_Case& c : kBoxes) {
    SCOPED_TRACE(c.name);
    const auto form = make(c);
    const QLabel* label = form->findChild<QLabel*>("Message");
    const QPushButton* ok = button(form.get(), "OK");
    const QPushButton* cancel = button(form.get(), "Cancel");
    const bool arabic = c.language == ARABIC;
    EXPECT_EQ(form->findChildren<QPushButton*>().size(), c.buttons == kButtons_None ? 0 : c.buttons == 1 ? 2 : 1);
    if (c.buttons == kButtons_None) continue;
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), arabic ? QString::fromUtf8("موافق") : QString("OK"));
    EXPECT_GT(ok->y(), label->geometry().bottom());
    int row_left = ok->x();
    int row_right = ok->geometry().right();
    if (c.buttons == kButtons_OK_Cancel) {
      ASSERT_NE(cancel, nullptr);
      EXPECT_EQ(cancel->text(), arabic ? QString::fromUtf8("إلغاء الأمر") : QString("Cancel"));
      EXPECT_EQ(cancel->y(), ok->y());
      EXPECT_GT(cancel->x(), ok->geometry().right()) << "OK left of Cancel in both directions";
      row_right = cancel->geometry().right();
    }
    EXPECT_LE(std::abs((row_left + row_right + 1) - form->width()), 1) << "row centred";
    EXPECT_EQ(form->height(), ok->geometry().bottom() + 1 + label->y()) << "bottom margin equals the top one";
  }
}

TEST(Message_Form_Layout, FirstLanguageBoxReadsRightToLeft) {
  for (const Box_Case& c : kBoxes) {
    SCOPED_TRACE(c.name);
    const auto form = make(c);
    const Qt::LayoutDirection expected = c.language == ARABIC ? Qt::RightToLeft : Qt::LeftToRight;
    EXPECT_EQ(form->layoutDirection(), expected);
    EXPECT_EQ(form->findChild<QLabel*>("Message")->layoutDirection(), expected);
    EXPECT_EQ(form->L, c.language);
    EXPECT_EQ(form->windowTitle(), "Title");
  }
}

// A one-word text is as tall as the icon; a long one wraps within half the
// screen; the form sits in the middle of the screen.
TEST(Message_Form_Layout, TextWrapsInHalfTheScreenAndIsAtLeastIconHigh) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  std::string long_text;
  for (int i = 0; i < 60; ++i) long_text += "word" + std::to_string(i) + " ";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {{"one word", "Saved"}, {"long", long_text}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto form = Create_Message_Form(LATIN, c.text, "Title", kButtons_OK);
    const QLabel* label = form->findChild<QLabel*>("Message");
    const QLabel* image = form->findChild<QLabel*>("Image");
    const QPushButton* ok = button(form.get(), "OK");
    EXPECT_EQ(image->geometry(), QRect(image->x(), image->y(), 32, 32));
    EXPECT_EQ(label->y(), image->y());
    EXPECT_GT(label->x(), image->geometry().right());
    const int line = label->fontMetrics().height();
    if (c.text == "Saved") {
      EXPECT_EQ(label->height(), 32);
      EXPECT_GE(form->height(), 32 + ok->height() + 2 * image->y());
    } else {
      EXPECT_LE(label->width(), screen.width() / 2);
      EXPECT_GT(label->height(), 3 * line) << "wrapped over several lines";
      // The label's own wrapping needs no more height than was measured.
      EXPECT_LE(label->heightForWidth(label->width()), label->height());
    }
    EXPECT_LE(std::abs(form->geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(form->geometry().center().y() - screen.center().y()), 1);
  }
}

// Every character of the Arabic texts is drawn with a real glyph of some
// font, not the empty box of a missing one; pictures of every box are
// written for people to look at.
TEST(Message_Form_Layout, ArabicTextsHaveGlyphsAndEveryBoxIsGrabbed) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  for (const Box_Case& c : kBoxes) {
    SCOPED_TRACE(c.name);
    const auto form = make(c);
    for (const QPushButton* b : form->findChildren<QPushButton*>()) {
      QTextLayout layout(b->text(), b->font());
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << b->text().toStdString();
    }
    const QLabel* label = form->findChild<QLabel*>("Message");
    QTextLayout layout(label->text(), label->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
      for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << c.text;
    EXPECT_TRUE(form->grab().save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.name + ".png"));
  }
}

}  // namespace
}  // namespace vdo
