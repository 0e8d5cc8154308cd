/*
 * Gives the framework's panels their painted look and, for the captioned variant, the text band at
 * the top. The setters only store a value and schedule a repaint; the paint event opens a painter
 * and hands it to the overridable Paint, which draws from the stored values. Every caption reaches
 * the label through Show_Caption, whether a refresh, the defaults or the caption table started it.
 */
#include "controls/panels/panels.h"

#include <QPainter>

#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/painting.h"
#include "core/session_info.h"
#include "session/captions.h"
#include "session/defaults.h"

namespace vdo {

O_Custom_Panel::O_Custom_Panel(QWidget* parent) : O_PreControl(parent) {
  Init_Ctrl_Type();
  resize(185, 41);
  SetTransparent(true);
}

void O_Custom_Panel::SetFrame(bool value) {
  if (value == F_Frame) return;
  F_Frame = value;
  update();
}

void O_Custom_Panel::SetBorderEdge(bool value) {
  if (value == FBorderEdge) return;
  FBorderEdge = value;
  update();
}

void O_Custom_Panel::SetBevelOuter(T_Panel_Bevel value) {
  F_Bevel_Outer = value;
  update();
}

void O_Custom_Panel::SetBevelInner(T_Panel_Bevel value) {
  F_Bevel_Inner = value;
  update();
}

void O_Custom_Panel::SetBevelWidth(int value) {
  // Widths below 1 become 1, so a drawn bevel moves the next one inward by at least a pixel.
  F_Bevel_Width = std::max(1, value);
  update();
}

void O_Custom_Panel::Paint(QPainter& canvas) {
  const int w = width();
  const int h = height();
  if (FBorderEdge) {
    // Raised along the top: two highlight lines. Etched along the bottom:
    // highlight outside, shadow inside.
    Canvas_Fill_Rect(canvas, TRect{0, 0, w, 2}, kClBtnHighlight);
    // The far edges are exclusive: at height 41 the highlight fills row 40 and the shadow below
    // fills row 39.
    Canvas_Fill_Rect(canvas, TRect{0, h - 1, w, h}, kClBtnHighlight);
    Canvas_Fill_Rect(canvas, TRect{0, h - 2, w, h - 1}, kClBtnShadow);
  }
  if (!F_Frame) return;
  TRect rect{0, 0, w - 1, h - 1};
  for (const T_Panel_Bevel bevel : {F_Bevel_Outer, F_Bevel_Inner}) {
    // A bevel of bvNone skips the inset as well as the drawing, so without an outer bevel the
    // inner one sits on the panel's edge.
    if (bevel == bvNone) continue;
    const bool lowered = bevel == bvLowered;
    Canvas_Draw_Bevel(canvas, lowered ? kClBtnShadow : kClBtnHighlight, lowered ? kClBtnHighlight : kClBtnShadow,
                      rect, F_Bevel_Width);
    // With width 2 on a 185 x 41 panel, the outer bevel gets 0, 0, 184, 40 and the inner one 2, 2,
    // 182, 38.
    rect = TRect{rect.Left + F_Bevel_Width, rect.Top + F_Bevel_Width, rect.Right - F_Bevel_Width,
                 rect.Bottom - F_Bevel_Width};
  }
}

void O_Custom_Panel::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  Paint(canvas);
}

O_caption_Panel::O_caption_Panel(QWidget* parent) : O_Custom_Panel(parent), f_label(new QLabel(this)) {
  f_label->setAttribute(Qt::WA_TranslucentBackground);
  f_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Starting at 2 keeps the label clear of the two highlight rows that BorderEdge paints.
  f_label->setGeometry(0, 2, width(), f_label->sizeHint().height());
}

void O_caption_Panel::resizeEvent(QResizeEvent* event) {
  O_Custom_Panel::resizeEvent(event);
  f_label->setGeometry(0, 2, width(), f_label->sizeHint().height());
}

void O_caption_Panel::Show_Caption(const std::string& text) {
  const QString shown = To_QString(text);
  if (f_label->text() == shown) return;
  f_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  f_label->setText(shown);
  // Measured after setText, because the label's size hint depends on its text.
  f_label->setGeometry(0, 2, width(), f_label->sizeHint().height());
  update();
}

void O_caption_Panel::Refresh_Caption() {
  O_Custom_Panel::Refresh_Caption();
  Show_Caption(Ctrl_Caption(GetLanguage()));
}

void O_caption_Panel::Apply_Defaults() {
  O_Custom_Panel::Apply_Defaults();
  Show_Caption(Ctrl_Caption(GetLanguage()));
  if (UseDefaults()) {
    t_font font;
    Text_To_Font(font, Get_Global_Defaults().Title_Attributes().Font_astext);
    f_label->setFont(font);
    QPalette palette = f_label->palette();
    // The font setting carries a colour too, but a widget font has none, so the colour goes in
    // through the palette role a label writes its text with.
    palette.setColor(QPalette::WindowText, To_QColor(font.Getcolor()));
    f_label->setPalette(palette);
  }
}

void O_caption_Panel::Set_Caption_Text() {
  if (GetUse_Caption_Text(session_id()) == kLogicFalse) return;
  if (!GetCaption_Id().empty()) {
    const std::string first = Get_Caption_AText(GetCaption_Id(), "");
    const std::string second = Get_Caption_LText(GetCaption_Id(), "");
    // An empty table text leaves that side as it was, so a table entry with one language filled in
    // changes only that language.
    if (!first.empty()) Caption().SetAText(first);
    if (!second.empty()) Caption().SetLText(second);
  }
  Show_Caption(Ctrl_Caption(GetLanguage()));
}

}  // namespace vdo
