// Display boxes: a bound value the user never edits (a total, a name looked
// up from a code, a status date), painted by the control itself, with no
// inner edit: `O_Custom_Display_Edit` and its published variants
// `O_Display_Edit` (one field), `O_Display_Text_Edit` (a field per
// language), `O_Display_Num_Edit` (a number) and `O_Display_Date_Edit` (a
// date).
//
// Modes: a display box is displayed without a tab stop; only that mode,
// hidden and always hidden are taken, any other mode is ignored.
//
// The box (`Box_Rect`): with D the display defaults' shadow depth, left to
// right it runs from client width - Edit_Width to client width - 1 with the
// caption on its left; right to left from D to Edit_Width with the caption
// on its right; always the full client height.
//
// Painting (nothing while hidden): the background, the caption beside the
// box at the reading start, then a one-pixel frame round the box (the box
// shrinks by one) or, with the defaults' 3-D look, a sunken edge (the box
// shrinks to its inside), then `Paint_Text`: the box filled with the
// defaults' colour of displayed edits and the value drawn on one line in
// the defaults' edit font, 3 pixels in from the left (left to right) or 2
// from the right (right to left), aligned to the reading start. Numbers show
// the format's decimals and always stand right-aligned; dates show in the
// box's calendar and date format, in the control's language.
//
// A new value repaints only the box (shrunk by one pixel). The display
// defaults message (`kDefaults_Changed_Event`) re-applies the edit font,
// the 3-D look and the colour of displayed edits when UseDefaults is on.
#pragma once

#include <string>

#include "controls/base/control.h"
#include "controls/paint/painting.h"
#include "core/enums.h"
#include "core/types.h"

namespace vdo {

class O_Custom_Display_Edit : public O_Control {
 public:
  // 120 x 20; displayed without a tab stop, also as its original mode;
  // Date_Type_Original "1".
  explicit O_Custom_Display_Edit(QWidget* parent = nullptr);
  ~O_Custom_Display_Edit() override;

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // Only CONTROL_IS_DISPLAYED_NON_STOP, CONTROL_IS_HIDDEN and
  // CONTROL_IS_ALWAYS_HIDDEN are taken.
  void SetCtrl_Mode(T_Control_Mode mode) override;
  // Repaints the box, shrunk by one pixel, unless hidden.
  void Buffer2Screen(T_Language L) override;
  void On_Defaults_Changed() override;

  // The box of the header comment.
  TRect Box_Rect() const;
  // The text the box shows for the control's language (header comment).
  std::string Display_Text();

  // ---- Dates
  T_Date_Format Date_Format() const { return F_Date_Format; }
  void SetDate_Format(T_Date_Format format);
  T_Date_Type Date_Type() const { return F_Date_Type; }
  void SetDate_Type(T_Date_Type type);
  T_Logic Date_Type_Original() const { return F_Date_Type_Original; }
  // "1" makes the calendar the application's date type.
  void SetDate_Type_Original(T_Logic original);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Fills the rectangle and draws the value in it with the alignment.
  virtual void Paint_Text(QPainter& canvas, TRect rect, int alignment);

  T_Date_Format F_Date_Format = YY_MM_DD;
  T_Logic F_Date_Type_Original = kLogicTrue;
  T_Date_Type F_Date_Type = GREGORIAN;
};

class O_Display_Edit : public O_Custom_Display_Edit {
 public:
  using O_Custom_Display_Edit::O_Custom_Display_Edit;
};

// Two values, one per language.
class O_Display_Text_Edit : public O_Custom_Display_Edit {
 public:
  explicit O_Display_Text_Edit(QWidget* parent = nullptr);
};

class O_Display_Num_Edit : public O_Custom_Display_Edit {
 public:
  explicit O_Display_Num_Edit(QWidget* parent = nullptr);
};

// A date shown as DD_MM_YY in the application's calendar.
class O_Display_Date_Edit : public O_Custom_Display_Edit {
 public:
  explicit O_Display_Date_Edit(QWidget* parent = nullptr);
};

}  // namespace vdo
