// Drawn graphics: light controls that paint themselves on their parent
// (labels, frames, separators and the outer part of buttons). `O_Graphics`
// gives them a bilingual caption and hint, a caption id read from the
// caption table, a language of their own with its text direction, mirroring
// inside the parent when the direction changes, transparency, alignment and
// spacing of the caption, and the caption painter; `O_CustomGraphics` adds
// the frame settings; `O_Separator` is a 4-pixel etched vertical line.
//
// A graphic control is a plain QWidget that takes no focus and fills no
// background of its own: a transparent control shows its parent through.
//
// Language: created in the system's second language, left to right. Each
// switch first checks the direction: when the direction of the control's
// language differs from the one last laid out and the control has a parent,
// the control is mirrored once (Left := parent width - Left - Width). So a
// switch between two languages of the same direction never moves it.
//
// Caption painting (`Paint_Caption`), with w the caption's width and t the
// font's character height in pixels:
//   y: vaTop top margin; vaBottom height - bottom margin; vaCenter
//      height / 2 - t / 2;
//   x: the reading start (haLeft left to right, haRight right to left) at
//      left margin + line width + horizontal spacing + 5; the far side at
//      width - right margin - 2 * line width - horizontal spacing - w - 5;
//      haCenter centred between the margins;
//   the frame location then moves y: inside, below the top line or above
//      the bottom one; outside or on the line, to the very top (0) or bottom
//      (height - t - 1); a centred caption stays;
//   drawn with the look (shadow, colours) by `Canvas_Draw_Effect_Text` in
//   (x, y - 1, x + w, y + t + 2).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "controls/paint/fonts.h"
#include "controls/paint/painting.h"
#include "core/enums.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

class O_Graphics;

// A graphic control's event: the handler takes the control.
using T_Graphic_Control_Event = std::function<void(O_Graphics* sender)>;

// The character height in pixels of a font: its pixel size, or its point
// size at 96 dots per inch, rounded.
int Font_Char_Height(const QFont& font);

class O_Graphics : public QWidget {
 public:
  // Transparent, UseDefaults on, vaTop and haLeft, spacings 0, the second
  // language, laid out left to right, empty texts; no focus.
  explicit O_Graphics(QWidget* parent = nullptr);
  ~O_Graphics() override;

  T_Control_Type ctrl_type() const { return f_control_type; }

  // ---- Texts
  O_Text& Caption() { return *F_Cap; }
  const O_Text& Caption() const { return *F_Cap; }
  O_Text& Hint() { return *F_Hint; }
  // The given text replaces the hint; the control owns it from now on.
  void SetHint(std::unique_ptr<O_Text> hint);
  const std::string& Caption_ID() const { return F_Caption_ID; }
  // Stores the id, then `Set_Caption_Text`.
  void SetCaption_ID(const std::string& id);
  // Unless S_USE_CAPTION_TEXT is "0" or the id is empty: both sides of the
  // caption from the caption table (the present texts as defaults).
  virtual void Set_Caption_Text();

  // ---- Language
  T_Language Language() const { return F_Lang; }
  // Direction check; for a different language: store it, the hint, the
  // caption (`Language_Changed`), the direction check again and
  // `After_Set_Language`.
  virtual void SetLanguage(T_Language language);
  // `Get_Language_Direction` of the control's language: 1 left to right.
  int Text_Direction() const;
  int Old_Direction() const { return F_Old_Direction; }
  bool Fliped() const { return FFliped; }
  void SetOnChange_Language(T_Graphic_Control_Event handler) { F_On_Change_Language = std::move(handler); }

  // ---- Look
  bool GetTransparent() const { return !F_Opaque; }
  virtual void SetTransparent(bool value);
  bool UseDefaults() const { return F_UseDefaults; }
  void SetUseDefaults(bool value);
  bool WordWrap() const { return F_WordWrap; }
  virtual void SetWordWrap(bool value);
  T_Color Color() const { return F_Color; }
  void SetColor(T_Color color);
  const t_font& Font() const { return F_Font; }
  void SetFont(const t_font& font);
  T_Hor_Alignment Align_Horizontal() const { return F_HA; }
  void SetAlign_Horizontal(T_Hor_Alignment value);
  T_Ver_Alignment Align_Virtical() const { return F_VA; }
  void SetAlign_Virtical(T_Ver_Alignment value);
  int Spacing_Ver() const { return F_VSpacing; }
  int Spacing_Hor() const { return F_HSpacing; }
  // Only values >= 0 that differ are taken.
  void SetSpacing_Ver(int value);
  void SetSpacing_Hor(int value);

  // ---- Frame settings (drawn by the frame controls)
  int Left_Margin() const { return F_Left_Margin; }
  int Right_Margin() const { return F_Right_Margin; }
  int Top_Margin() const { return F_Top_Margin; }
  int Bottom_Margin() const { return F_Bottom_Margin; }
  void SetLeft_Margin(int value);
  void SetRight_Margin(int value);
  void SetTop_Margin(int value);
  void SetBottom_Margin(int value);
  int LineWidth() const { return F_LineWidth; }
  void SetLineWidth(int value);
  T_Frame_Location Frame_Location() const { return FLoc; }
  void SetFrame_Location(T_Frame_Location value);

  // ---- The screen
  // Always false: controls are not designed inside the program.
  bool Is_Design_Time() const { return false; }
  // The default session id; the owning screen's when there is one.
  std::string session_id() const;
  // The owning screen's module id; "" without one.
  std::string Owner_Module_Id() const;
  // Runs once the screen is built: takes the screen's language.
  virtual void Loaded();
  // OnClick, then the owning screen's click.
  virtual void Click();
  void SetOnClick(T_Graphic_Control_Event handler) { F_OnClick = std::move(handler); }
  // Nothing when m equals d; else the bounds times m / d, rounded. The font
  // is not scaled.
  virtual void ChangeScale(int m, int d);
  // Does nothing here.
  void Flip() {}

 protected:
  // Hooks, in the order the header lists them.
  virtual void Caption_Changed() { update(); }
  virtual void Hint_Changed();
  virtual void Color_Changed() {}
  virtual void Font_Changed() { update(); }
  virtual void Language_Changed();
  virtual void Paint_Caption(QPainter& canvas);
  virtual void Mirror_Left();
  virtual void After_Set_Language() {}
  // The control's own drawing; nothing here.
  virtual void Paint(QPainter& canvas) { (void)canvas; }
  // The font the caption is drawn in: the title look's with UseDefaults,
  // else the control's.
  t_font Caption_Font() const;
  // Fills the client rectangle with Color when the control has a parent.
  void clear_area(QPainter& canvas);
  // The direction check of the header.
  void Check_Direction();

  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  T_Control_Type f_control_type = IS_NONE;
  int F_Left_Margin = 0;
  int F_Right_Margin = 0;
  int F_Top_Margin = 0;
  int F_Bottom_Margin = 0;
  int F_LineWidth = 0;
  T_Frame_Location FLoc = flInside;
  int F_Old_Direction = 1;
  bool FFliped = false;

 private:
  T_Language F_Lang;
  std::unique_ptr<O_Text> F_Cap;
  std::string F_Caption_ID;
  std::unique_ptr<O_Text> F_Hint;
  T_Ver_Alignment F_VA = vaTop;
  T_Hor_Alignment F_HA = haLeft;
  int F_VSpacing = 0;
  int F_HSpacing = 0;
  bool F_UseDefaults = true;
  bool F_WordWrap = false;
  bool F_Opaque = false;
  T_Color F_Color;
  t_font F_Font;
  T_Graphic_Control_Event F_On_Change_Language;
  T_Graphic_Control_Event F_OnClick;
};

class O_CustomGraphics : public O_Graphics {
 public:
  // Caption inside, lowered box, line width 1, 50 x 50, margins 0.
  explicit O_CustomGraphics(QWidget* parent = nullptr);

  T_Frame_Style Style() const { return FStyle; }
  void SetStyle(T_Frame_Style value);
  T_Frame_Shape Shape() const { return FShape; }
  void SetShape(T_Frame_Shape value);

 protected:
  T_Frame_Style FStyle = bsLowered;
  T_Frame_Shape FShape = bsBox;
};

// A vertical etched line, always 4 pixels wide (a fixed width): a raised edge on the left
// and an etched one on the right of a 2-pixel strip in the middle.
class O_Separator : public O_Graphics {
 public:
  explicit O_Separator(QWidget* parent = nullptr);

 protected:
  void Paint(QPainter& canvas) override;
};

}  // namespace vdo
