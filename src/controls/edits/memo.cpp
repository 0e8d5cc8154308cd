// The memo control: the inner box and the bilingual memo around it.
#include "controls/edits/memo.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <cmath>

#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "controls/services/process.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {
// ---- O_CustomMEMO ---------------------------------------------------------------------

O_CustomMEMO::O_CustomMEMO(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setFrameShape(QFrame::StyledPanel);
  Recreate();
}

// Recreate reformats the whole document, so an unchanged alignment returns early.
void O_CustomMEMO::SetAlignment(T_Alignment alignment) {
  if (alignment == F_Alignment) return;
  F_Alignment = alignment;
  Recreate();
}

// F_Direction has to be set before Recreate, which derives layout direction, alignment and block
// formats from it. The caret goes to the start only when the box has a parent.
void O_CustomMEMO::SetLanguage(T_Language language) {
  if (language == F_Language) return;
  F_Language = language;
  F_Direction = Get_Language_Direction(language);
  Recreate();
  if (parentWidget() != nullptr) moveCursor(QTextCursor::Start);
  Process_Services().Set_Keyboard_Layout(language);
  update();
}

// Writes the direction and alignment twice: as the document's default option and into the format
// of each existing block. The signals are blocked because a textChanged from here would reach the
// handler in O_PreMEMO's constructor and be stored as typing.
void O_CustomMEMO::Recreate() {
  // Re-formatting is no typed change.
  const QSignalBlocker quiet(this);
  // Right to left: the text reads from the right, the scroll bar on the
  // left (Qt puts it there for a right-to-left widget).
  setLayoutDirection(F_Direction == 0 ? Qt::RightToLeft : Qt::LeftToRight);
  QTextOption option = document()->defaultTextOption();
  // Direction 0 wins over F_Alignment: a left-justified memo still gets the right flag when it
  // reads right to left.
  const bool right = F_Direction == 0 || F_Alignment == taRightJustify;
  option.setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
  option.setTextDirection(F_Direction == 0 ? Qt::RightToLeft : Qt::LeftToRight);
  document()->setDefaultTextOption(option);
  // Existing blocks follow the new option.
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
  format.setLayoutDirection(F_Direction == 0 ? Qt::RightToLeft : Qt::LeftToRight);
  // Merging changes just the two properties set above and leaves the blocks' other formatting
  // alone.
  cursor.mergeBlockFormat(format);
}

std::string O_CustomMEMO::Text() const { return From_QString(toPlainText()); }

// setPlainText replaces the blocks, so the formatting is applied again afterwards. The blocker in
// Recreate does not cover setPlainText: textChanged is emitted here, and a caller that is only
// showing data must hold f_showing.
void O_CustomMEMO::SetText(const std::string& text) {
  setPlainText(To_QString(text));
  Recreate();
}

void O_CustomMEMO::keyPressEvent(QKeyEvent* event) {
  // Neither a tab nor a line break is typed: the keys go to the screen.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    // An ignored key event is passed on to the parent widget, and returning before the base call
    // leaves the text unchanged.
    event->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// ---- O_PreMEMO ------------------------------------------------------------------------

O_PreMEMO::O_PreMEMO(QWidget* parent) : O_Basic_caption_Control(parent), f_memo(new O_CustomMEMO(this)) {
  Init_Ctrl_Type();
  F_Single_Value = kLogicFalse;
  SetData_Type(IS_MEMO);
  resize(180, 20);
  SetEdit_Width(120);
  SetEdit_Ctrl(f_memo);
  setFocusProxy(f_memo);
  f_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  t_font font = Font();
  font.setBold(true);
  font.Setcolor(8388608);
  SetFont(font);
  QObject::connect(f_memo, &QPlainTextEdit::textChanged, f_memo, [this] {
    // f_showing is true while the program fills or clears the box. Without this test, text just
    // read from the buffer would be written back to it and reported as a change.
    if (f_showing) return;
    DoScreen2Buffer();
    Do_Change();
  });
  Arrange();
}

O_PreMEMO::~O_PreMEMO() = default;

// ---- Lines ------------------------------------------------------------------------------

void O_PreMEMO::add_lang_text(T_Language language, const std::string& text) {
  Get_Buffer(language)->add2memo(text);
}

std::string O_PreMEMO::memo_astext() { return GetasValue()->AsText(); }

void O_PreMEMO::fill_from_stringlist(const TStringList& lines) {
  O_Value* buffer = GetasValue();
  // The lines are added to what the buffer holds, so it is emptied first to replace the old text.
  buffer->Clear();
  buffer->add2memo_lines(lines);
}

void O_PreMEMO::fill2stringlist(TStringList& lines) { lines = Lines_From_Text(GetasValue()->AsText()); }

// ---- The control chain --------------------------------------------------------------------

void O_PreMEMO::Apply_Alignment() {
  // Numbers are right-aligned in either direction; other data is right-aligned only for direction
  // 0.
  const bool right = Direction() == 0 || Data_Type() == IS_NUMBER;
  f_memo->SetAlignment(right ? taRightJustify : taLeftJustify);
}

// The order matters: the typed text is stored while GetLanguage() still gives the old language,
// then the base switches, and only then is the box turned to the new direction and filled from the
// new language's buffer. Storing after the switch would put the old text under the new language.
void O_PreMEMO::SetLanguage(T_Language language) {
  const bool changed = language != GetLanguage();
  // What was typed in the language shown is kept (a control not shown in
  // any language yet has nothing typed).
  if (changed && GetLanguage() != LANG_NONE) DoScreen2Buffer();
  O_Basic_caption_Control::SetLanguage(language);
  if (!changed) return;
  f_memo->SetLanguage(GetLanguage());
  DoBuffer2Screen(GetLanguage());
  Apply_Alignment();
  Arrange();
}

void O_PreMEMO::Apply_Defaults() {
  O_Basic_caption_Control::Apply_Defaults();
  const O_Defaults& defaults = Get_Global_Defaults();
  f_memo->setFrameShape(In_Grid() ? QFrame::NoFrame : QFrame::StyledPanel);
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
      SetEdit_Color(defaults.Edit_Color());
      break;
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
      // There is no fallback colour here, unlike in SetCtrl_Mode: for kNoColor SetEdit_Color
      // returns at once and the box keeps its colour.
      SetEdit_Color(defaults.Disable_Edit_Color());
      break;
    default:
      break;
  }
}

void O_PreMEMO::SetCtrl_Mode(T_Control_Mode mode) {
  // With a dictionary attached, even the current mode is applied again, which also renews font and
  // colours from the defaults.
  if (mode == GetCtrl_Mode() && GetDictionary() == nullptr) return;
  O_Basic_caption_Control::SetCtrl_Mode(mode);
  const O_Defaults& defaults = Get_Global_Defaults();
  t_font font = Font();
  Text_To_Font(font, defaults.Edit_Font_astext());
  f_memo->setFont(font);
  const T_Color edit_color = defaults.Edit_Color();
  const T_Color display_color = defaults.Disable_Edit_Color() != kNoColor ? defaults.Disable_Edit_Color() : kClBtnFace;
  // isHidden tests the box's own hidden state, so a box that is invisible merely because its
  // window is not shown yet is left alone.
  if (GetCtrl_Mode() != CONTROL_IS_HIDDEN && f_memo->isHidden()) f_memo->setVisible(true);
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
      f_memo->setReadOnly(false);
      SetEdit_Color(edit_color);
      break;
    case CONTROL_IS_DISPLAYED:
      f_memo->setReadOnly(true);
      SetEdit_Color(display_color);
      break;
    case CONTROL_IS_DISPLAYED_NON_STOP:
      f_memo->setReadOnly(true);
      setEnabled(false);
      SetEdit_Color(display_color);
      break;
    case CONTROL_IS_HIDDEN:
      f_memo->setVisible(false);
      break;
    default:
      break;
  }
}

void O_PreMEMO::Buffer2Screen(T_Language L) {
  // Only the language on display has a place in the box; a request for another one changes
  // nothing.
  if (L != GetLanguage()) return;
  f_showing = true;
  // The buffer's lines, each ended by CR LF, as the box's lines.
  f_memo->SetText(Join_List_Text(Lines_From_Text(Get_Buffer(L)->AsText()), "\n"));
  f_showing = false;
}

void O_PreMEMO::Screen2Buffer() {
  Events_Detached detached(*this);
  SetData_Type(IS_MEMO);
  GetasValue()->SetAsMemo(Lines_From_Text(f_memo->Text()));
}

void O_PreMEMO::SetEdit_Color(T_Color color) {
  if (color == kNoColor) return;
  f_color = color;
  QPalette palette = f_memo->palette();
  palette.setColor(QPalette::Base, To_QColor(color));
  f_memo->setPalette(palette);
  update();
}

void O_PreMEMO::Clear_Data() {
  O_Basic_caption_Control::Clear_Data();
  // The flag is a plain bool that Buffer2Screen leaves false, so it is set after the base call,
  // directly around the clearing.
  f_showing = true;
  f_memo->clear();
  f_showing = false;
}

void O_PreMEMO::ChangeScale(int m, int d) {
  const int width_before = width();
  O_Basic_caption_Control::ChangeScale(m, d);
  // The geometry is scaled here only if the base call left the width as it was, so that it is not
  // scaled twice. For m = 3 and d = 2, a 180 by 20 control becomes 270 by 30; halves round away
  // from zero.
  if (m != d && width() == width_before) {
    auto scaled = [m, d](int v) { return static_cast<int>(std::lround(v * m / static_cast<double>(d))); };
    setGeometry(scaled(x()), scaled(y()), scaled(width()), scaled(height()));
  }
}

void O_PreMEMO::SetFocus() {
  // isVisible is false while a parent is hidden, so a call before the window is shown has no
  // effect.
  if (f_memo->isEnabled() && f_memo->isVisible()) f_memo->setFocus(Qt::OtherFocusReason);
}

void O_PreMEMO::paintEvent(QPaintEvent* event) {
  O_Basic_caption_Control::paintEvent(event);
  const O_Defaults& defaults = Get_Global_Defaults();
  if (defaults.Edit_Ctrl_Shaded() != kLogicTrue) return;
  const int depth = defaults.Shadow_Depth();
  QPainter painter(this);
  const QColor shadow = To_QColor(kClBtnShadow);
  const int bottom = height() - depth;
  // The shadow lies below the box and on its right, or on its left for direction 0. With depth 3,
  // a 180 by 20 control and the box at x = 60, the bottom strip starts at x = 63, y = 17 and is
  // 117 wide; the side strip starts at x = 177, y = 3. The box is a child widget and paints over
  // whatever part it covers.
  if (Direction() != 0) {
    painter.fillRect(QRect(f_memo->x() + depth, bottom, width() - f_memo->x() - depth, depth), shadow);
    painter.fillRect(QRect(width() - depth, depth, depth, height() - depth), shadow);
  } else {
    painter.fillRect(QRect(0, bottom, GetEdit_Width() - depth, depth), shadow);
    painter.fillRect(QRect(0, depth, depth + 1, height() - depth), shadow);
  }
}

void O_PreMEMO::resizeEvent(QResizeEvent* event) {
  O_Basic_caption_Control::resizeEvent(event);
  Arrange();
}

}  // namespace vdo
