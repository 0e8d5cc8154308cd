/*
 * Implements the shared behaviour of controls that paint themselves: texts, language, mirroring,
 * look and mouse clicks. A change to a text comes back through its OnChange handler to a virtual
 * hook, and most look setters just store the value and ask for a repaint. A language switch runs
 * through the hint, the caption and the direction check in a fixed order, and mirroring needs a
 * parent to measure against. Painting fills the background when opaque and then calls Paint, where
 * derived controls draw and may use the caption painter. Session, module and language come from
 * the owning screen when one is found.
 */
#include "controls/panels/graphics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

#include "controls/base/form_base.h"
#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "core/session_info.h"
#include "session/captions.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {

int Font_Char_Height(const QFont& font) {
  // Qt reports a pixel size of -1 for a font sized in points, so the point size is converted: 12
  // points give 16 pixels.
  if (font.pixelSize() > 0) return font.pixelSize();
  return static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
}

O_Graphics::O_Graphics(QWidget* parent)
    : QWidget(parent),
      F_Lang(Get_Second_Language()),
      F_Cap(std::make_unique<O_Text>()),
      F_Hint(std::make_unique<O_Text>()),
      F_Color(kClBtnFace) {
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(false);
  // The handlers capture this control, so they must be cleared before it goes; the destructor does
  // that.
  F_Cap->OnChange = [this](O_Persistent*) { Caption_Changed(); };
  F_Hint->OnChange = [this](O_Persistent*) { Hint_Changed(); };
}

O_Graphics::~O_Graphics() {
  // The texts go with the control; no change may reach it from now on.
  F_Cap->OnChange = nullptr;
  F_Hint->OnChange = nullptr;
}

void O_Graphics::SetHint(std::unique_ptr<O_Text> hint) {
  if (hint == nullptr) return;
  // The old text is freed here together with its handler, so the new one has to be wired again and
  // the tool tip refreshed by hand.
  F_Hint = std::move(hint);
  F_Hint->OnChange = [this](O_Persistent*) { Hint_Changed(); };
  Hint_Changed();
}

void O_Graphics::SetCaption_ID(const std::string& id) {
  F_Caption_ID = id;
  Set_Caption_Text();
}

void O_Graphics::Set_Caption_Text() {
  if (GetUse_Caption_Text(session_id()) == kLogicFalse || F_Caption_ID.empty()) return;
  const std::string first = Get_Caption_AText(F_Caption_ID, F_Cap->AText());
  const std::string second = Get_Caption_LText(F_Caption_ID, F_Cap->LText());
  // Assigned only when a side differs, so a caption that already matches the table sets off no
  // change handling.
  if (first != F_Cap->AText() || second != F_Cap->LText()) F_Cap->Assign(first, second);
}

int O_Graphics::Text_Direction() const { return Get_Language_Direction(F_Lang); }

void O_Graphics::Check_Direction() {
  const int direction = Text_Direction();
  // Without a parent the old direction is kept, so the mirroring stays due and happens at the
  // first check after a parent exists.
  if (direction == F_Old_Direction || parentWidget() == nullptr) return;
  Mirror_Left();
  F_Old_Direction = direction;
}

void O_Graphics::SetLanguage(T_Language language) {
  // Runs even when the language stays the same, to catch up on a mirroring that was due while
  // there was no parent.
  Check_Direction();
  if (language == F_Lang) return;
  F_Lang = language;
  Hint_Changed();
  Language_Changed();
  // The stored language now gives the new direction, so this second check is the one that mirrors
  // for the switch itself.
  Check_Direction();
  After_Set_Language();
}

void O_Graphics::Language_Changed() {
  // A control without a parent skips the caption table, the repaint and the event; its language is
  // already stored.
  if (parentWidget() == nullptr) return;
  Set_Caption_Text();
  update();
  if (F_On_Change_Language) F_On_Change_Language(this);
}

void O_Graphics::Hint_Changed() {
  setToolTip(To_QString(F_Lang == Get_First_Language() ? F_Hint->AText() : F_Hint->LText()));
}

void O_Graphics::Mirror_Left() {
  FFliped = !FFliped;
  // In a parent 400 wide, a control at x 10 and 100 wide moves to 290, and a second mirroring
  // brings it back to 10. The parent must exist; Check_Direction makes sure of that before
  // calling.
  move(parentWidget()->width() - x() - width(), y());
  update();
}

void O_Graphics::SetTransparent(bool value) {
  if (value == GetTransparent()) return;
  F_Opaque = !value;
  // The attribute tells Qt that this widget covers all its pixels, so it need not draw what lies
  // behind. It has to agree with paintEvent, which fills the background only for an opaque
  // control.
  setAttribute(Qt::WA_OpaquePaintEvent, F_Opaque);
  update();
}

void O_Graphics::SetUseDefaults(bool value) {
  if (value == F_UseDefaults) return;
  F_UseDefaults = value;
  update();
}

void O_Graphics::SetWordWrap(bool value) {
  if (value == F_WordWrap) return;
  F_WordWrap = value;
  update();
}

void O_Graphics::SetColor(T_Color color) {
  F_Color = color;
  Color_Changed();
  update();
}

void O_Graphics::SetFont(const t_font& font) {
  F_Font = font;
  Font_Changed();
}

void O_Graphics::SetAlign_Horizontal(T_Hor_Alignment value) {
  if (value == F_HA) return;
  F_HA = value;
  update();
}

void O_Graphics::SetAlign_Virtical(T_Ver_Alignment value) {
  if (value == F_VA) return;
  F_VA = value;
  update();
}

void O_Graphics::SetSpacing_Ver(int value) {
  if (value < 0 || value == F_VSpacing) return;
  F_VSpacing = value;
  update();
}

void O_Graphics::SetSpacing_Hor(int value) {
  if (value < 0 || value == F_HSpacing) return;
  F_HSpacing = value;
  update();
}

namespace {
// Shared by the margin and line width setters: a repaint is requested only for a real change.
// Unlike the spacing setters, it takes negative values.
void set_int(QWidget* w, int& field, int value) {
  if (field == value) return;
  field = value;
  w->update();
}
}  // namespace

void O_Graphics::SetLeft_Margin(int value) { set_int(this, F_Left_Margin, value); }
void O_Graphics::SetRight_Margin(int value) { set_int(this, F_Right_Margin, value); }
void O_Graphics::SetTop_Margin(int value) { set_int(this, F_Top_Margin, value); }
void O_Graphics::SetBottom_Margin(int value) { set_int(this, F_Bottom_Margin, value); }
void O_Graphics::SetLineWidth(int value) { set_int(this, F_LineWidth, value); }

void O_Graphics::SetFrame_Location(T_Frame_Location value) {
  if (value == FLoc) return;
  FLoc = value;
  update();
}

std::string O_Graphics::session_id() const {
  o_Abs_form* form = Find_Owner_Abs_Form(const_cast<O_Graphics*>(this));
  return form != nullptr ? form->Getsession_id() : Default_Session_Id();
}

std::string O_Graphics::Owner_Module_Id() const {
  o_Abs_form* form = Find_Owner_Abs_Form(const_cast<O_Graphics*>(this));
  return form != nullptr ? form->GetOwner_Module_Id() : std::string();
}

void O_Graphics::Loaded() {
  o_Abs_form* form = Find_Owner_Abs_Form(this);
  if (form == nullptr) return;
  // A screen with no language set leaves the control in the one it was created with.
  const T_Language language = form->GetLanguage();
  if (language != LANG_NONE) SetLanguage(language);
}

void O_Graphics::Click() {
  if (F_OnClick) F_OnClick(this);
  if (o_Abs_form* form = Find_Owner_Abs_Form(this)) form->Click();
}

void O_Graphics::ChangeScale(int m, int d) {
  // Equal values need no work, and a zero divisor is refused. Each of the four bounds is rounded
  // by itself, halves away from zero: a width of 50 at 120 / 96 is 62.5 and becomes 63.
  if (m == d || d == 0) return;
  const double r = static_cast<double>(m) / d;
  auto scaled = [r](int v) { return static_cast<int>(std::lround(v * r)); };
  setGeometry(scaled(x()), scaled(y()), scaled(width()), scaled(height()));
}

void O_Graphics::clear_area(QPainter& canvas) {
  if (parentWidget() == nullptr) return;
  Canvas_Fill_Rect(canvas, TRect{0, 0, width(), height()}, F_Color);
}

t_font O_Graphics::Caption_Font() const {
  t_font font = F_Font;
  // Starts from a copy of the control's font, so the defaults are applied to the copy and the
  // stored font stays as set.
  if (F_UseDefaults) Text_To_Font(font, Get_Global_Defaults().Title_Attributes().Font_astext);
  return font;
}

void O_Graphics::Paint_Caption(QPainter& canvas) {
  if (isHidden()) return;
  // 1. The look.
  O_Text_Attributes own;
  const O_Text_Attributes* look = &own;
  const t_font font = Caption_Font();
  if (F_UseDefaults) {
    look = &Get_Global_Defaults().Title_Attributes();
  } else {
    // Without the defaults, a local look carries the control's own font; it must outlive the
    // drawing call below, which gets a pointer to it.
    own.Font_astext = Font_To_Text(F_Font);
  }
  canvas.setFont(font);
  const std::string text = F_Cap->Get(F_Lang);
  // 2. Width and character height.
  const int w = canvas.fontMetrics().horizontalAdvance(To_QString(text));
  const int t = Font_Char_Height(font);
  // 3. Vertical start.
  int y = F_VA == vaTop ? F_Top_Margin : F_VA == vaBottom ? height() - F_Bottom_Margin : height() / 2 - t / 2;
  // 4. Horizontal start.
  const bool ltr = Text_Direction() != 0;
  int x = 0;
  if (F_HA == haCenter) {
    // With width 200, no margins and a caption 60 wide, x is 100 - 30 = 70.
    x = (width() - F_Left_Margin - F_Right_Margin) / 2 + F_Left_Margin - w / 2;
  } else if ((F_HA == haLeft) == ltr) {
    // Taken when alignment and reading direction agree, that is haLeft in left to right or haRight
    // in right to left. With line width 1 and no margin or spacing, x is 6.
    x = F_Left_Margin + F_LineWidth + F_HSpacing + 5;
  } else {
    // The far side, measured back from the right edge: width 200, caption 60 and line width 1 give
    // 200 - 2 - 60 - 5 = 133.
    x = width() - F_Right_Margin - 2 * F_LineWidth - F_HSpacing - w - 5;
  }
  // 5. The frame location.
  if (FLoc == flInside) {
    if (F_VA == vaTop) y += F_VSpacing + F_LineWidth + 1;
    // Only here is the text height taken off, since step 3 left y at the bottom edge: height 50,
    // line width 1 and t 16 give 50 - 1 - 16 - 1 = 32.
    if (F_VA == vaBottom) y = y - F_VSpacing - F_LineWidth - t - 1;
  } else {
    // On or outside the border the value of step 3 is dropped, because the margins there make room
    // for the caption itself.
    if (F_VA == vaTop) y = 0;
    if (F_VA == vaBottom) y = height() - t - 1;
  }
  // 6. The brush.
  if (GetTransparent()) {
    canvas.setBrush(Qt::NoBrush);
  } else {
    canvas.setBrush(To_QColor(F_Color));
  }
  // 7. The caption; the rectangle holds it exactly, so the alignment is
  // that of the rectangle's own edge.
  Canvas_Draw_Effect_Text(canvas, text, TRect{x, y - 1, x + w, y + t + 2}, F_HA, F_VA, look);
}

void O_Graphics::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  // The fill comes first, or it would wipe out what Paint draws.
  if (!GetTransparent()) clear_area(canvas);
  Paint(canvas);
}

void O_Graphics::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the control does not count, so dragging off the control before letting go
  // cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
  QWidget::mouseReleaseEvent(event);
}

O_CustomGraphics::O_CustomGraphics(QWidget* parent) : O_Graphics(parent) {
  FLoc = flInside;
  F_LineWidth = 1;
  resize(50, 50);
}

void O_CustomGraphics::SetStyle(T_Frame_Style value) {
  if (value == FStyle) return;
  FStyle = value;
  update();
}

void O_CustomGraphics::SetShape(T_Frame_Shape value) {
  if (value == FShape) return;
  FShape = value;
  update();
}

O_Separator::O_Separator(QWidget* parent) : O_Graphics(parent) { setFixedWidth(4); }

void O_Separator::Paint(QPainter& canvas) {
  // A 2-pixel strip in the middle, 2 pixels beyond top and bottom.
  const int inset = (width() - 2) / 2;
  // At width 4 the inset is 1, so the strip runs from 1 to 3: the highlight takes column 1 and the
  // shadow column 2. The parts above and below the control are clipped.
  const TRect strip{inset, -2, width() - inset, height() + 2};
  // Raised edge on the left, etched on the right.
  Canvas_Fill_Rect(canvas, TRect{strip.Left, strip.Top, strip.Left + 1, strip.Bottom}, kClBtnHighlight);
  Canvas_Fill_Rect(canvas, TRect{strip.Right - 1, strip.Top, strip.Right, strip.Bottom}, kClBtnShadow);
}

}  // namespace vdo
