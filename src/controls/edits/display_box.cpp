// Display boxes (see display_box.h).
#include "controls/edits/display_box.h"

#include <QPaintEvent>
#include <QPainter>

#include "controls/base/published.h"
#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "core/date.h"
#include "core/globals.h"
#include "core/number.h"
#include "session/defaults.h"

namespace vdo {

// Paints a bound value straight onto the control's own surface. The setters store state and ask
// for a repaint; paintEvent then draws the background, caption and frame, and Paint_Text fetches
// the value afresh through Display_Text, so no formatted string is cached here. Box_Rect supplies
// the geometry both for the partial repaint after a value change and for the full painting, which
// keeps the two in step. The derived constructors set their data type, single-value flag or date
// settings after the base constructor has run.
O_Custom_Display_Edit::O_Custom_Display_Edit(QWidget* parent) : O_Control(parent) {
  resize(120, 20);
  Calc_Edit_Width();
  SetCtrl_Mode_Loaded(CONTROL_IS_DISPLAYED_NON_STOP);
  SetCtrl_Org_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
  Show_Mode();
}

O_Custom_Display_Edit::~O_Custom_Display_Edit() = default;

const O_Published& O_Custom_Display_Edit::Class_Published() {
  static const O_Published table = [] {
    using C = O_Custom_Display_Edit;
    O_Published t(&O_Control::Class_Published());
    t.Enumeration("Date_Format", &C::SetDate_Format);
    t.Enumeration("Date_Type", &C::SetDate_Type);
    t.Logic("Date_Type_Original", &C::SetDate_Type_Original);
    return t;
  }();
  return table;
}

// A refused mode returns before the base is called, so the current mode stays in force.
void O_Custom_Display_Edit::SetCtrl_Mode(T_Control_Mode mode) {
  if (mode != CONTROL_IS_DISPLAYED_NON_STOP && mode != CONTROL_IS_HIDDEN && mode != CONTROL_IS_ALWAYS_HIDDEN) return;
  O_Control::SetCtrl_Mode(mode);
}

// The language is ignored because painting reads GetLanguage() itself.
void O_Custom_Display_Edit::Buffer2Screen(T_Language L) {
  (void)L;
  if (Is_Ctrl_Mode_Hidden(GetCtrl_Mode()) == kLogicTrue) return;
  const TRect box = Box_Rect();
  update(QRect(box.Left + 1, box.Top + 1, box.Width() - 2, box.Height() - 2));
}

void O_Custom_Display_Edit::On_Defaults_Changed() {
  // The stored font draws the caption and the stored colour fills the area round the box;
  // Paint_Text reads its own font and fill from the defaults at each paint.
  if (!UseDefaults()) return;
  const O_Defaults& defaults = Get_Global_Defaults();
  t_font font = Font();
  Text_To_Font(font, defaults.Edit_Font_astext());
  SetFont(font);
  SetCtl3D(defaults.Edit_Ctrl3D() == kLogicTrue);
  SetColor(defaults.Disable_Edit_Color());
  update();
}

TRect O_Custom_Display_Edit::Box_Rect() const {
  const int w = width();
  const int h = height();
  // With a client 200 wide and an Edit_Width of 120, the left-to-right box runs from 80 to 199.
  if (!right2left()) return TRect{w - GetEdit_Width(), 0, w - 1, h};
  return TRect{Get_Global_Defaults().Shadow_Depth(), 0, GetEdit_Width(), h};
}

std::string O_Custom_Display_Edit::Display_Text() {
  // The value is owned here and freed on return; without one the box is drawn empty.
  const std::unique_ptr<O_Value> value = Get_Displayed_Data(GetLanguage());
  if (!value) return {};
  switch (Data_Type()) {
    case IS_TEXT:
      return value->AsText();
    case IS_NUMBER:
      return Format_Num_Decimals(value->AsNum(), GetDecimals(), false);
    case IS_DATE: {
      O_Date date(F_Date_Type);
      date.Set_Date_Buffer(value->AsDate());
      return date.Get_Str(F_Date_Format, GetLanguage());
    }
    default:
      return {};
  }
}

void O_Custom_Display_Edit::SetDate_Format(T_Date_Format format) {
  F_Date_Format = format;
  update();
}

void O_Custom_Display_Edit::SetDate_Type(T_Date_Type type) {
  F_Date_Type = type;
  update();
}

void O_Custom_Display_Edit::SetDate_Type_Original(T_Logic original) {
  F_Date_Type_Original = original;
  // Copies the application's calendar at this moment; turning the flag off leaves the calendar as
  // it was.
  if (original == kLogicTrue) SetDate_Type(Main_Data().Date_Type);
}

void O_Custom_Display_Edit::paintEvent(QPaintEvent* event) {
  (void)event;
  if (Is_Ctrl_Mode_Hidden(GetCtrl_Mode()) == kLogicTrue) return;
  QPainter canvas(this);
  if (!GetTransparent()) canvas.fillRect(rect(), To_QColor(GetColor()));
  const bool rtl = right2left();
  TRect box = Box_Rect();
  // The caption beside the box, at the reading start.
  const TRect caption = rtl ? TRect{box.Right, 0, width(), height()} : TRect{0, 0, box.Left, height()};
  Canvas_Draw_Text(canvas, caption, Ctrl_Caption(GetLanguage()), &Font(), rtl ? kAlign_Right : kAlign_Left,
                   GetLanguage(), kLogicFalse);
  const bool three_d = Get_Global_Defaults().Edit_Ctrl3D() == kLogicTrue;
  const T_Color fill = Get_Global_Defaults().Disable_Edit_Color();
  // The frame's corners are the box's last pixels.
  Canvas_Draw_Edit_Box(canvas, TRect{box.Left, box.Top, box.Right - 1, box.Bottom - 1}, three_d, rtl, fill);
  const int edge = three_d ? 2 : 1;
  // With the 3-D edge, a box of 80, 0, 199, 20 becomes 82, 2, 197, 18.
  box = TRect{box.Left + edge, box.Top + edge, box.Right - edge, box.Bottom - edge};
  Paint_Text(canvas, box, rtl ? kAlign_Right : kAlign_Left);
}

void O_Custom_Display_Edit::Paint_Text(QPainter& canvas, TRect rect, int alignment) {
  const O_Defaults& defaults = Get_Global_Defaults();
  Canvas_Fill_Rect(canvas, rect, defaults.Disable_Edit_Color());
  const std::string text = Display_Text();
  if (Data_Type() == IS_NUMBER) alignment = kAlign_Right;
  // The margin is taken after the fill, so the strip beside the text has the box's colour too.
  if (right2left()) {
    rect.Right -= 2;
  } else {
    rect.Left += 3;
  }
  t_font font = Font();
  Text_To_Font(font, defaults.Edit_Font_astext());
  Canvas_Draw_Text(canvas, rect, text, &font, alignment, GetLanguage(), kLogicFalse);
}

O_Display_Text_Edit::O_Display_Text_Edit(QWidget* parent) : O_Custom_Display_Edit(parent) {
  SetSingle_Value(kLogicFalse);
}

O_Display_Num_Edit::O_Display_Num_Edit(QWidget* parent) : O_Custom_Display_Edit(parent) { SetData_Type(IS_NUMBER); }

O_Display_Date_Edit::O_Display_Date_Edit(QWidget* parent) : O_Custom_Display_Edit(parent) {
  SetData_Type(IS_DATE);
  // Replaces the base's YY_MM_DD; the call below then fetches the calendar, which would otherwise
  // stay GREGORIAN.
  F_Date_Format = DD_MM_YY;
  SetDate_Type_Original(kLogicTrue);
}

}  // namespace vdo
