// A barcode drawn on a painter: the text encoded by barcode_encoder.h and
// its bars painted at a position, height, module width and angle, in the
// chosen colours, with its readable texts below.
//
// Geometry: positions and heights are drawing units scaled by `XRatio` and
// `YRatio` (0 counts as 1): `_X`(x) = truncate(XRatio x x). A module of
// width w spans x .. x + w of the running position and 0 .. h of the bar
// height; the rectangle's corners are rotated by `Angle` degrees (x' = x cos
// a + y sin a, y' = -x sin a + y cos a, rounded) about the barcode's origin,
// so at 0 degrees a module fills exactly w x h pixels. Short bars (PostNet)
// are two fifths of the height and stand on the baseline.
//
// A text its type cannot encode draws nothing: `DrawBarcode` returns
// kErr_Barcode_Not_Encodable, `Status` keeps it, and the error log names the
// type, the text and the refused character's position.
#pragma once

#include <QPointF>
#include <string>

#include "controls/paint/fonts.h"
#include "core/enums.h"
#include "reports/output/printing/barcode_encoder.h"

class QPainter;

namespace vdo {

inline constexpr T_Color kBarcode_White = 0xFFFFFF;
inline constexpr T_Color kBarcode_Black = 0x000000;

class O_Custom_Barcode {
 public:
  O_Custom_Barcode() = default;
  O_Custom_Barcode(const O_Custom_Barcode&) = delete;
  O_Custom_Barcode& operator=(const O_Custom_Barcode&) = delete;
  virtual ~O_Custom_Barcode() = default;

  std::string Text;
  std::string Extra_Text1;
  std::string Extra_Text2;
  int Left = 0;
  int Top = 0;
  int Height = 0;
  double Ratio = 2.0;
  TBarcodeType Typ = bcCode_2_5_interleaved;
  bool Checksum = false;
  TCheckSumMethod CheckSumMethod = csmModulo10;
  TBarcodeOption ShowText = bcoNone;
  double Angle = 0.0;
  t_font Font;
  T_Color Color = kBarcode_White;
  T_Color ColorBar = kBarcode_Black;
  long double XRatio = 0;
  long double YRatio = 0;
  long double Label_Ratio = 0;

  // The narrow module in pixels; values outside 1 to 49 leave it unchanged.
  int GetModul() const { return F_Modul; }
  void SetModul(int modul);

  // The width of the last drawing in pixels (0 before the first).
  int drawn_width() const { return F_Drawn_Width; }
  // The status of the last encoding: 0 or kErr_Barcode_Not_Encodable.
  int Status() const { return F_Status; }
  // The sum of the module widths of the current text and type (no label
  // ratio, no scaling); 0 when the text cannot be encoded.
  int Width();
  // The current module string (numeric types store their trimmed text
  // back, padded types their padded text); "" when it cannot be encoded.
  std::string Module_String();

  // Paints the bars at (Left, Top), then the texts unless ShowText is
  // bcoNone. The painter's font, pen and brush are restored afterwards.
  // 0, or kErr_Barcode_Not_Encodable with nothing drawn.
  int DrawBarcode(QPainter& canvas);
  // Paints the texts only: for bcoCode and bcoBoth the code text (as the
  // last drawing's bars carry it, EAN's check digit included) under the
  // bars and the two extra texts 11 and 22 units lower, for bcoTyp and
  // bcoBoth the type name 11 units under the bars (over Extra_Text1).
  virtual void DrawText(QPainter& canvas);

  int _X(long double x) const;
  int _Y(long double y) const;

  virtual std::string Get_Code_Text() const { return Text; }
  virtual void Set_Code_Text(const std::string& text) { Text = text; }
  virtual void Set_Extra_Text1(const std::string& text) { Extra_Text1 = text; }
  virtual void Set_Extra_Text2(const std::string& text) { Extra_Text2 = text; }

 protected:
  // Encodes Text in Typ, stores the text back and keeps the status; logs a
  // refusal and a clamped module width. Empty when refused.
  std::string Build_Modules(Barcode_Module_Widths& widths);
  // Fills the module's rectangle (x .. x + w, 0 .. h, or the lower two
  // fifths for a short bar) rotated by Angle about `origin`.
  void Fill_Module(QPainter& canvas, QPointF origin, int x, int w, int h, bool half, T_Color color) const;
  // Writes the text with its top-left corner at (x, y) in the painter's font.
  static void Write_Text(QPainter& canvas, int x, int y, const std::string& text);
  void Normalise_Ratios();

  // The readable text of the last encoding and the Text it was made for.
  std::string F_Shown;
  std::string F_Shown_For;
  int F_Modul = 1;
  int F_Drawn_Width = 0;
  int F_Status = 0;
};

}  // namespace vdo
