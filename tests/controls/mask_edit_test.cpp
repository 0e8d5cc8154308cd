// The masked number and date edit: number texts (rounding, refusals,
// separators), calculator-style typing and deleting, date masks, the
// clipboard keys, and grabs of a number edit in English and Arabic.
#include "controls/edits/mask_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <string>
#include <vector>

#include "controls/base/qt_text.h"
#include "core/codec.h"
#include "core/text.h"
#include "kit/message_recorder.h"

namespace vdo {
namespace {

// A numeric edit of the width and decimals, with its change events counted.
struct Number_Edit {
  // The width is set before the decimals, which are checked against it. The handler comes last, so
  // the set-up adds nothing to the count. It holds this object's address, so a copied Number_Edit
  // would count in the original.
  explicit Number_Edit(int width = 10, int decimals = 2) {
    edit.SetDigitWidth(width);
    edit.SetDecimals(decimals);
    edit.SetEntryRequired(tNumeric);
    edit.SetOnChange([this](O_CustomMaskEdit*) { ++changes; });
  }
  O_CustomMaskEdit edit;
  int changes = 0;
};

// A date edit: day, month and year places, blank "0".
struct Date_Edit {
  // In the mask a 9 takes a digit and the slashes are fixed, at indexes 2 and 5 counted from 0. As
  // in Number_Edit, the handler is attached last and points at this object, so do not copy it.
  Date_Edit() {
    edit.SetEntryRequired(tMask);
    edit.SetMask_Blank('0');
    edit.SetEditMask("99/99/9999");
    edit.SetOnChange([this](O_CustomMaskEdit*) { ++changes; });
  }
  O_CustomMaskEdit edit;
  int changes = 0;
};

// Each character becomes one key click at the current caret, so callers set the caret first where
// the place matters.
void type(QWidget& w, const char* keys) {
  for (const char* k = keys; *k != '\0'; ++k) QTest::keyClick(&w, *k);
}

TEST(Mask_Edit, ZeroTextsByWidthAndDecimals) {
  // Columns: width, decimals, zero text.
  struct Case {
    int width;
    int decimals;
    const char* zero;
  };
  // The 0 before the point is dropped when the width is just one more than the decimals, as with 3
  // and 2. Without decimals there is no point either.
  const Case cases[] = {{10, 2, "0.00"}, {3, 2, ".00"}, {4, 0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zero);
    Number_Edit n(c.width, c.decimals);
    EXPECT_EQ(n.edit.Text(), c.zero);
  }
}

TEST(Mask_Edit, NumberTextsAreRoundedHalfAwayFromZeroOrRefused) {
  // Columns: the text written, the text shown afterwards (refused texts
  // leave "7.00").
  struct Case {
    const char* value;
    const char* shown;
  };
  // Halves round by size, with the sign put aside: -2.345 gives -2.35 just as 2.345 gives 2.35. A
  // value that rounds to zero loses its sign, so -0.004 shows 0.00. A leading plus is taken and
  // dropped, while a sign at the end, a second point, a letter or an empty text is refused as a
  // whole.
  const Case cases[] = {
      {"1234.567", "1234.57"}, {"-2.345", "-2.35"}, {"2.345", "2.35"}, {"-2.344", "-2.34"},
      {"+5", "5.00"},          {"5-", "7.00"},      {"1.2.3", "7.00"}, {"", "7.00"},
      {"12a", "7.00"},         {"-0.004", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Number_Edit n;
    n.edit.SetText("7");
    ASSERT_EQ(n.edit.Text(), "7.00");
    // Writing the 7 fired an event of its own, so counting starts again here.
    n.changes = 0;
    n.edit.SetText(c.value);
    EXPECT_EQ(n.edit.Text(), c.shown);
    // Refusal is read from the expected text, so a new row must not use a valid value that shows
    // 7.00.
    const bool refused = std::string(c.shown) == "7.00";
    EXPECT_EQ(n.changes, refused ? 0 : 1) << "one change event for a taken value";
  }
}

TEST(Mask_Edit, SeparatorsShowUnfocusedAndGoOnFocus) {
  Number_Edit n;
  n.edit.SetThousand_Separators(true);
  n.edit.SetText("1234567");
  EXPECT_EQ(n.edit.Text(), "1,234,567.00");
  // The number is read without its separators; they belong to the shown text.
  EXPECT_EQ(n.edit.AsNum(), 1234567);
  // The focus events are sent straight to the edit, so the test does not depend on the window
  // being active.
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&n.edit, &in);
  EXPECT_EQ(n.edit.Text(), "1234567.00");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&n.edit, &out);
  EXPECT_EQ(n.edit.Text(), "1,234,567.00");
  // Six digits are the telling case: counting the sign as a digit would put a comma right behind
  // it.
  n.edit.SetText("-123456");
  EXPECT_EQ(n.edit.Text(), "-123,456.00") << "the sign stays in front of the groups";
  // Switching the separators off rewrites the shown text at once, without waiting for a focus
  // change.
  n.edit.SetThousand_Separators(false);
  EXPECT_EQ(n.edit.Text(), "-123456.00");
}

TEST(Mask_Edit, TypingANumberFillsTheIntegerPartThenTheDecimals) {
  Number_Edit n;
  // The caret stands in front of the 0 of "0.00", and the first digit typed there replaces that 0
  // instead of giving 50.00.
  n.edit.setCursorPosition(0);
  // Columns: key typed, text and caret after it.
  struct Step {
    char key;
    const char* text;
    int caret;
  };
  // Digits before the point push the integer part on, from 5 to 53. The point key leaves the text
  // alone and moves the caret from 2 to 3. Behind the point digits overwrite: 7 and 5 turn 00 into
  // 75. The last 9 finds no place left, so text and caret stay.
  const Step steps[] = {{'5', "5.00", 1}, {'3', "53.00", 2}, {'.', "53.00", 3},
                        {'7', "53.70", 4}, {'5', "53.75", 5}, {'9', "53.75", 5}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(1, s.key));
    QTest::keyClick(&n.edit, s.key);
    EXPECT_EQ(n.edit.Text(), s.text);
    EXPECT_EQ(n.edit.cursorPosition(), s.caret);
  }
  // A letter changes nothing; "-" puts the sign in front.
  QTest::keyClick(&n.edit, 'x');
  EXPECT_EQ(n.edit.Text(), "53.75");
  // The sign goes in front wherever the caret is, and the caret then stands right behind it, at 1
  // instead of 5.
  QTest::keyClick(&n.edit, '-');
  EXPECT_EQ(n.edit.Text(), "-53.75");
  EXPECT_EQ(n.edit.cursorPosition(), 1);
}

TEST(Mask_Edit, AFullIntegerPartTakesNoMoreDigits) {
  Number_Edit n(4, 2);
  n.edit.setCursorPosition(0);
  type(n.edit, "1234");
  EXPECT_EQ(n.edit.Text(), "1234.00");
  EXPECT_EQ(n.edit.cursorPosition(), 5) << "the caret jumps the point once the integer part is full";
  // The caret goes back in front of the point, where one more integer digit would have to go; with
  // four already there the 5 is refused and the decimals stay untouched.
  n.edit.setCursorPosition(4);
  QTest::keyClick(&n.edit, '5');
  EXPECT_EQ(n.edit.Text(), "1234.00");
}

TEST(Mask_Edit, DeletingInANumberKeepsTheDecimals) {
  // Columns: start text, caret, key, modifiers, text after.
  struct Case {
    const char* name;
    const char* text;
    int caret;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* after;
  };
  // The decimals keep their number: deleting the 3 of 12.34 moves the 4 up and fills with 0,
  // giving 12.40. The point itself cannot be removed, so Backspace behind it takes the 2 and
  // leaves 1.34. With Ctrl, Backspace clears to the zero text.
  const Case cases[] = {
      {"Delete on the first decimal", "12.34", 3, Qt::Key_Delete, Qt::NoModifier, "12.40"},
      {"Delete on an integer digit", "12.34", 0, Qt::Key_Delete, Qt::NoModifier, "2.34"},
      {"Backspace after the point removes the digit before it", "12.34", 3, Qt::Key_Backspace, Qt::NoModifier,
       "1.34"},
      {"Backspace at the start", "12.34", 0, Qt::Key_Backspace, Qt::NoModifier, "12.34"},
      {"Ctrl+Backspace", "12.34", 5, Qt::Key_Backspace, Qt::ControlModifier, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Number_Edit n;
    n.edit.SetText(c.text);
    n.edit.setCursorPosition(c.caret);
    n.changes = 0;
    QTest::keyClick(&n.edit, c.key, c.modifiers);
    EXPECT_EQ(n.edit.Text(), c.after);
    // One key may fire more than one event, so the check asks for at least one, and just where the
    // text changed.
    if (std::string(c.after) != c.text) {
      EXPECT_GE(n.changes, 1) << "the owner hears the change";
    }
  }
}

TEST(Mask_Edit, DecimalsWiderThanTheWidthAreRefused) {
  Number_Edit n(4, 2);
  // Five decimals do not fit a width of 4, so the old 2 stay; below, a width of 2 is refused
  // because those 2 decimals would fill it.
  n.edit.SetDecimals(5);
  EXPECT_EQ(n.edit.Decimals(), 2);
  n.edit.SetDigitWidth(2);
  EXPECT_EQ(n.edit.DigitWidth(), 4);
  // Three decimals in a width of 4 still fit, at the price of the 0 before the point.
  n.edit.SetDecimals(3);
  EXPECT_EQ(n.edit.Decimals(), 3);
  EXPECT_EQ(n.edit.Text(), ".000");
}

TEST(Mask_Edit, DateMaskTakesValidTextsOnly) {
  Date_Edit d;
  EXPECT_EQ(d.edit.Text(), "00/00/0000");
  EXPECT_EQ(d.edit.Mask_Length(), 10);
  // These places count from 1, unlike the caret: place 3 is the first slash, so the input place
  // after 2 is 4, and the one before 4 is 2.
  EXPECT_EQ(d.edit.Next_Input_Place(2), 4);
  EXPECT_EQ(d.edit.Prev_Input_Place(4), 2);
  d.edit.SetText("12/05/2024");
  EXPECT_EQ(d.edit.Text(), "12/05/2024");
  d.changes = 0;
  // Unlike a number edit, which keeps its old value on a refusal, the mask drops the date it had
  // and goes back to blanks. That changes the text, hence the one event.
  d.edit.SetText("12-05-2024");
  EXPECT_EQ(d.edit.Text(), "00/00/0000") << "a fixed place out of place leaves the blank text";
  EXPECT_EQ(d.changes, 1);
}

TEST(Mask_Edit, TypingIntoADateMask) {
  Date_Edit d;
  d.edit.setCursorPosition(0);
  // Typed digits replace the blank zeros, so the text keeps its ten characters throughout.
  type(d.edit, "12");
  EXPECT_EQ(d.edit.Text(), "12/00/0000");
  EXPECT_EQ(d.edit.cursorPosition(), 3) << "the caret skips the separator";
  QTest::keyClick(&d.edit, 'a');
  EXPECT_EQ(d.edit.Text(), "12/00/0000") << "a letter in a digit place";
  // Caret 2 stands on the first slash. The digit is dropped there, not carried on into the month.
  d.edit.setCursorPosition(2);
  QTest::keyClick(&d.edit, '7');
  EXPECT_EQ(d.edit.Text(), "12/00/0000") << "typing over the separator";
  EXPECT_EQ(d.edit.cursorPosition(), 2);
}

TEST(Mask_Edit, DeletingAcrossADateSeparator) {
  // Columns: caret, key, text and caret after it; the text is 12/05/2024.
  struct Case {
    const char* name;
    int caret;
    Qt::Key key;
    const char* after;
    int caret_after;
  };
  // Backspace from 3 steps over the slash and blanks the 2 at index 1, so 12 becomes 10 and the
  // caret rests at 1. Delete at 0 takes the 1, moves the 2 forward and fills with the blank: 20,
  // with the month left in place. The arrow keys step over the slash in the same way, from 1 to 3
  // and back.
  const Case cases[] = {
      {"Backspace after the separator clears the day's last digit", 3, Qt::Key_Backspace, "10/05/2024", 1},
      {"Delete on the separator", 2, Qt::Key_Delete, "12/05/2024", 2},
      {"Delete shifts the rest of its run only", 0, Qt::Key_Delete, "20/05/2024", 0},
      {"Backspace at the start", 0, Qt::Key_Backspace, "12/05/2024", 0},
      {"Right skips the separator", 1, Qt::Key_Right, "12/05/2024", 3},
      {"Left skips it back", 3, Qt::Key_Left, "12/05/2024", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Date_Edit d;
    d.edit.SetText("12/05/2024");
    d.edit.setCursorPosition(c.caret);
    QTest::keyClick(&d.edit, c.key);
    EXPECT_EQ(d.edit.Text(), c.after);
    EXPECT_EQ(d.edit.cursorPosition(), c.caret_after);
  }
}

TEST(Mask_Edit, PlainTextKeepsItsLimitsAndHandlers) {
  // Columns: digits only, maximum length, the handler's change of "x",
  // keys typed, text afterwards.
  struct Case {
    const char* name;
    bool only_digits;
    int max_length;
    char x_becomes;
    const char* keys;
    const char* text;
  };
  // A maximum length of 0 means no limit, as the first row shows with three characters. An x that
  // becomes x stands for a handler that changes nothing.
  const Case cases[] = {
      {"plain", false, 0, 'x', "a1x", "a1x"},
      {"digits only", true, 0, 'x', "a1b2", "12"},
      {"three at most", false, 3, 'x', "abcd", "abc"},
      {"the handler changes x", false, 0, 'y', "axa", "aya"},
      {"the handler drops x", false, 0, '\0', "axa", "aa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_CustomMaskEdit edit;
    edit.SetOnlyDigits(c.only_digits);
    edit.SetMaxLength(c.max_length);
    // The handler gets the character by reference before it goes in, so it can replace it, or drop
    // it by setting it to zero.
    edit.SetOnKeyPress([&](O_CustomMaskEdit*, char& key) {
      if (key == 'x') key = c.x_becomes;
    });
    type(edit, c.keys);
    EXPECT_EQ(edit.Text(), c.text);
  }
}

// Key presses as the X server's keyboard gives them: an Arabic letter has
// no virtual-key code (its Qt key is the letter itself).
TEST(Mask_Edit, TypedKeysGoInAsTheFieldAllowsOrBeep) {
  // One letter serves both as the typed text and, by its code 0x645, as the Qt key.
  const QString meem = QString::fromUtf8("\u0645");
  // Columns: field, Qt key, typed text, text afterwards (UTF-8), beeps, the
  // key left to the screen.
  enum Field { kPlain, kDigits, kIdMask };
  struct Case {
    const char* name;
    Field field;
    int key;
    QString typed;
    const char* text;
    int beeps;
    bool left_to_screen;
  };
  // Three outcomes occur. A character that fits goes in; one that does not is used up with a beep;
  // Tab and Enter do neither and are passed on, so the screen can use them to move on. Their typed
  // texts, tab and return, must not be taken for refused characters, or leaving a digit field
  // would beep.
  const Case cases[] = {
      {"Arabic letter", kPlain, 0x645, meem, "\u0645", 0, false},
      {"Latin letter", kPlain, Qt::Key_A, "a", "a", 0, false},
      {"digit", kPlain, Qt::Key_7, "7", "7", 0, false},
      {"space", kPlain, Qt::Key_Space, " ", " ", 0, false},
      {"Tab", kPlain, Qt::Key_Tab, "\t", "", 0, true},
      {"Enter", kPlain, Qt::Key_Return, "\r", "", 0, true},
      {"Arabic letter, digits only", kDigits, 0x645, meem, "", 1, false},
      {"Latin letter, digits only", kDigits, Qt::Key_A, "a", "", 1, false},
      {"digit, digits only", kDigits, Qt::Key_7, "7", "7", 0, false},
      {"space, digits only", kDigits, Qt::Key_Space, " ", "", 1, false},
      {"Tab, digits only", kDigits, Qt::Key_Tab, "\t", "", 0, true},
      {"Latin letter, id mask", kIdMask, Qt::Key_A, "a", "", 1, false},
      {"Arabic letter, id mask", kIdMask, 0x645, meem, "", 1, false},
      {"digit, id mask", kIdMask, Qt::Key_7, "7", "7", 0, false},
      {"Tab, id mask", kIdMask, Qt::Key_Tab, "\t", "", 0, true},
      {"Enter, id mask", kIdMask, Qt::Key_Return, "\r", "", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case starts the count of beeps at zero, and it is set up before the
    // edit so that it is there for the key.
    Message_Recorder messages;
    O_CustomMaskEdit edit;
    if (c.field == kDigits) edit.SetOnlyDigits(true);
    if (c.field == kIdMask) {
      edit.SetEntryRequired(tMask);
      edit.SetEditMask("99");
    }
    // The event is built by hand because key and text have to be given separately, and because its
    // accepted flag is read after sending.
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.typed);
    QApplication::sendEvent(&edit, &press);
    // A mask shows its blank places; the typed character is what counts.
    const std::string shown = Cp1256_To_Utf8(edit.Text());
    EXPECT_EQ(c.field == kIdMask ? Trim_Text(shown) : shown, c.text);
    EXPECT_EQ(messages.beeps, c.beeps);
    // Qt offers an ignored key event to the parent widget, so a key that is not accepted is one
    // left to the screen.
    EXPECT_EQ(!press.isAccepted(), c.left_to_screen);
  }
}

TEST(Mask_Edit, AKeyTheHandlerClearsIsUsedUp) {
  O_CustomMaskEdit edit;
  // The handler sees the key code, which is the capital A for a typed a. Clearing it here stops
  // the character as well, so just the b arrives.
  edit.SetOnKeyDown([](O_CustomMaskEdit*, int& key, T_Shift_State) {
    if (key == 'A') key = 0;
  });
  type(edit, "ab");
  EXPECT_EQ(edit.Text(), "b");
}

TEST(Mask_Edit, ClipboardKeys) {
  Number_Edit n;
  n.edit.SetText("12.5");
  // No selection is made here, and the copy takes the whole formatted text, 12.50 and not the 12.5
  // that was written.
  QTest::keyClick(&n.edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "12.50");
  // Without its tab the text reads 34.5. The paste replaces the old 12.50 and is formatted like a
  // written value, which gives 34.50.
  QApplication::clipboard()->setText("3\t4.5");
  QTest::keyClick(&n.edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(n.edit.Text(), "34.50") << "control characters dropped";
  Date_Edit d;
  QApplication::clipboard()->setText("01/02/2003");
  // Ctrl+P pastes as Ctrl+V does, and the text passes through the date mask.
  QTest::keyClick(&d.edit, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(d.edit.Text(), "01/02/2003");
}

TEST(Mask_Edit, GrabsShowNumbersRightAlignedInBothLanguages) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // Columns: language, grab name.
  struct Case {
    T_Language language;
    const char* file;
  };
  const Case cases[] = {{LATIN, "number_edit_en.png"}, {ARABIC, "number_edit_ar.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Number_Edit n;
    n.edit.resize(200, 24);
    n.edit.SetLanguage(c.language);
    n.edit.SetThousand_Separators(true);
    n.edit.SetText("-1234.5");
    const QImage image = n.edit.grab().toImage();
    ASSERT_TRUE(image.save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    // The ink lies in the right half.
    int left = image.width();
    // A right limit still at -1 after the scan means that no dark pixel was found.
    int right = -1;
    // The outermost pixels are skipped, since a dark frame line there would count as ink and spoil
    // both limits.
    for (int x = 3; x < image.width() - 3; ++x)
      for (int y = 4; y < image.height() - 4; ++y)
        if (qGray(image.pixel(x, y)) < 110) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, 0) << "the number is drawn";
    // The number has to start beyond the middle and end within 20 pixels of the right edge, in
    // Arabic as in English: the language must not turn its side.
    EXPECT_GT(left, image.width() / 2);
    EXPECT_GT(right, image.width() - 20);
  }
}

}  // namespace
}  // namespace vdo
