// Fixed texts on screens:
//   `O_Label`        the bilingual label: always transparent, the caption of
//                    its language inside its margins, aligned and read in
//                    the language's direction, optionally wrapped, and able
//                    to size its height and width to the text (text size
//                    plus the margins);
//   `O_GraphicLabel` a bilingual label with a drop shadow (ShadowDistance
//                    down, and towards the reading start's far side: right
//                    in left to right, left in right to left; never on a
//                    letter pixel) and letters filled with a vertical
//                    gradient from GFromColor to GToColor;
//   `O_GradLabel`    a single-language display caption whose letters are
//                    filled with one of five gradients.
// Letters of the two drawn labels are painted without anti-aliasing, so a
// letter pixel is exactly the font's colour.
#pragma once

#include <cstdint>

#include <QImage>
#include <string>

#include "controls/panels/graphics.h"

namespace vdo {

class O_Label : public O_CustomGraphics {
 public:
  // IS_LABEL, 20 high, no automatic size.
  explicit O_Label(QWidget* parent = nullptr);

  // The object name; an empty side of the caption takes it.
  void SetName(const std::string& name);

  bool IsAutoHeight() const { return F_AutoHeight; }
  bool IsAutoWidth() const { return F_AutoWidth; }
  void SetIsAutoHeight(bool value);
  void SetIsAutoWidth(bool value);
  // The text measured in the whole client rectangle, plus the margins.
  int Auto_Height() const;
  int Auto_Width() const;

  // A label stays transparent whatever is written.
  void SetTransparent(bool value) override { (void)value; }
  void SetWordWrap(bool value) override;
  void Set_Caption_Text() override;
  void SetLanguage(T_Language language) override;
  // The bounds, the automatic height and width replacing the asked ones.
  void SetBounds(int left, int top, int width, int height);

 protected:
  void Caption_Changed() override;
  void Font_Changed() override;
  void Paint(QPainter& canvas) override;

 private:
  int text_flags(bool mirrored) const;
  QRect measure() const;
  void apply_auto_height();
  void apply_auto_width();
  void apply_auto_size();

  bool F_AutoHeight = false;
  bool F_AutoWidth = false;
};

class O_GraphicLabel : public O_Graphics {
 public:
  // 100 x 25, opaque, no shadow (distance 2, button-shadow colour), no
  // gradient (blue to black).
  explicit O_GraphicLabel(QWidget* parent = nullptr);

  bool Shadow() const { return FShadow; }
  void SetShadow(bool value);
  int ShadowDistance() const { return FShadowDistance; }
  void SetShadowDistance(int value);
  T_Color ShadowColor() const { return FShadowColor; }
  void SetShadowColor(T_Color value);
  bool RealShadow() const { return FRealShadow; }
  void SetRealShadow(bool value);
  bool Gradation() const { return FGradation; }
  void SetGradation(bool value);
  T_Color GFromColor() const { return FFromColor; }
  void SetGFromColor(T_Color value);
  T_Color GToColor() const { return FToColor; }
  void SetGToColor(T_Color value);
  // Stored only: the label never wraps.
  bool LabelWordWrap() const { return FWordWrap; }
  void SetLabelWordWrap(bool value) { FWordWrap = value; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  void SetLanguage(T_Language language) override;

  // The label's picture as it paints it.
  QImage Render() const;
  // The text of the label's language: first language AText, else LText.
  std::string Shown_Text() const;

 protected:
  void Caption_Changed() override;
  void Font_Changed() override;
  void Paint(QPainter& canvas) override;

 private:
  QRect text_box(const QFont& font, const QString& text) const;
  void apply_auto_size();

  bool FShadow = false;
  int FShadowDistance = 2;
  T_Color FShadowColor;
  bool FGradation = false;
  bool FRealShadow = false;
  T_Color FFromColor = 0xFF0000;
  T_Color FToColor = 0;
  bool FWordWrap = false;
  bool FAutoSize = false;
};

enum T_GradientStyle : std::uint8_t { gsHorz, gsVert, gsRect, gsVertCenter, gsHorzCenter };

class O_GradLabel : public QWidget {
 public:
  // "GradeLabel", yellow to red, vertical, centred, 75 x 25, a bold italic
  // 18-point font.
  explicit O_GradLabel(QWidget* parent = nullptr);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  T_Color BeginColor() const { return FBeginColor; }
  void SetBeginColor(T_Color value);
  T_Color EndColor() const { return FEndColor; }
  void SetEndColor(T_Color value);
  T_GradientStyle GradientStyle() const { return FGradientStyle; }
  void SetGradientStyle(T_GradientStyle value);
  int Alignment() const { return FAlignmnet; }
  // kAlign_Left, kAlign_Right or kAlign_Center.
  void SetAlignment(int value);
  const t_font& Font() const { return F_Font; }
  void SetFont(const t_font& font);

  // The picture drawn at the control's corner: gradient letters on a
  // transparent ground.
  QImage Render() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  T_Color FBeginColor = 0xFFFF;
  T_Color FEndColor = 255;
  T_GradientStyle FGradientStyle = gsVert;
  std::string FCaption = "GradeLabel";
  int FAlignmnet = kAlign_Center;
  t_font F_Font;
};

}  // namespace vdo
