// Drawing of a barcode on a painter (see barcode.h).
#include "reports/output/printing/barcode.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <cmath>
#include <numbers>
#include <string>

#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "core/err_log.h"
#include "core/status.h"

namespace vdo {

void O_Custom_Barcode::SetModul(int modul) {
  if (modul >= 1 && modul <= 49) F_Modul = modul;
}

// The cast truncates toward zero: a ratio of 1.5 turns 5 into 7 and -5 into -7.
int O_Custom_Barcode::_X(long double x) const { return static_cast<int>(std::trunc(XRatio * x)); }
int O_Custom_Barcode::_Y(long double y) const { return static_cast<int>(std::trunc(YRatio * y)); }

// Both ratios start at 0, which would collapse every position to 0. DrawBarcode and DrawText each
// call this, since DrawText can also be called on its own. The 1 is stored in the members and
// stays there.
void O_Custom_Barcode::Normalise_Ratios() {
  if (XRatio == 0) XRatio = 1;
  if (YRatio == 0) YRatio = 1;
}

std::string O_Custom_Barcode::Build_Modules(Barcode_Module_Widths& widths) {
  widths = Barcode_Module_Widths_Of(Typ, F_Modul, Ratio);
  Barcode_Code code = Encode_Barcode(Typ, Text, Checksum, CheckSumMethod);
  // The status is stored before the refusal returns, while Text, F_Shown and F_Shown_For keep
  // their earlier values when the text is refused.
  F_Status = code.status;
  if (code.status != 0) {
    std::string what = code.bad_position > 0 ? "character " + std::to_string(code.bad_position) : "its length";
    Write_Err_Log("", "Barcode " + Barcode_Type_Name(Typ) + " \"" + Text + "\": " + what + " cannot be encoded");
    return "";
  }
  Text = code.text;
  F_Shown = code.shown;
  // Remembers which Text the readable form belongs to, so DrawText can tell when Text was changed
  // after the encoding.
  F_Shown_For = Text;
  if (widths.clamped)
    Write_Err_Log("", "Barcode " + Barcode_Type_Name(Typ) + ": module widths above " +
                          std::to_string(kBarcode_Max_Module_Width) + " pixels were cut to " +
                          std::to_string(kBarcode_Max_Module_Width));
  return code.modules;
}

// Runs a full encoding, so asking for the width also rewrites Text, updates the status and may
// write to the log.
int O_Custom_Barcode::Width() {
  Barcode_Module_Widths widths;
  return Module_String_Width(Build_Modules(widths), widths);
}

std::string O_Custom_Barcode::Module_String() {
  Barcode_Module_Widths widths;
  return Build_Modules(widths);
}

void O_Custom_Barcode::Fill_Module(QPainter& canvas, QPointF origin, int x, int w, int h, bool half,
                                   T_Color color) const {
  if (w <= 0 || h <= 0) return;
  // With h = 50 a short bar starts at 50 - 20 = 30 and reaches down to 50.
  int top = half ? h - h * 2 / 5 : 0;
  double a = Angle * std::numbers::pi / 180.0;
  double c = std::cos(a), s = std::sin(a);
  // At 90 degrees (px, py) becomes (py, -px), so the bars run upwards. Neighbouring modules
  // compute their shared edge from the same px and so round it alike, leaving no gap or overlap.
  auto corner = [&](int px, int py) {
    return origin + QPointF(std::round(px * c + py * s), std::round(-px * s + py * c));
  };
  QPolygonF polygon;
  polygon << corner(x, top) << corner(x, h) << corner(x + w, h) << corner(x + w, top);
  canvas.setBrush(QBrush(To_QColor(color)));
  canvas.drawPolygon(polygon);
}

int O_Custom_Barcode::DrawBarcode(QPainter& canvas) {
  Normalise_Ratios();
  Barcode_Module_Widths widths;
  std::string modules = Build_Modules(widths);
  // Returns before canvas.save(), so a refusal needs no restore and keeps the previous drawn
  // width.
  if (F_Status != 0) return F_Status;
  canvas.save();
  long double label_ratio = Label_Ratio == 0 ? 1.0L : Label_Ratio;
  // Smoothing would blur the bar edges and an outline pen would widen each module, so both are
  // off.
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(Qt::NoPen);
  QPointF origin(_X(Left), _Y(Top));
  int h = _Y(Height);
  int x = 0;
  for (char code : modules) {
    // Each module is truncated by itself: width 3 at a label ratio of 1.5 gives 4, so the total
    // can fall short of the scaled Width().
    int w = static_cast<int>(std::trunc(widths.width[Module_Width_Index(code)] * label_ratio));
    // Spaces are painted too, in the background colour.
    Fill_Module(canvas, origin, x, w, h, Module_Is_Half_Bar(code), Module_Is_Bar(code) ? ColorBar : Color);
    x += w;
  }
  F_Drawn_Width = x;
  if (ShowText != bcoNone) DrawText(canvas);
  canvas.restore();
  return 0;
}

void O_Custom_Barcode::Write_Text(QPainter& canvas, int x, int y, const std::string& text) {
  if (text.empty()) return;
  // The rectangle is only an anchor at its top-left corner, made large enough that the text is not
  // cut at its edges.
  canvas.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                  To_QString(text));
}

// Positions use Left, Top and Height with the ratios but not Angle, so the texts stay horizontal
// under a rotated barcode.
void O_Custom_Barcode::DrawText(QPainter& canvas) {
  Normalise_Ratios();
  canvas.save();
  canvas.setPen(QPen(Qt::black));
  canvas.setBrush(QBrush(Qt::white));
  if (ShowText == bcoCode || ShowText == bcoBoth) {
    Write_Text(canvas, _X(Left), _Y(Top + Height), F_Shown_For == Text ? F_Shown : Text);
    Write_Text(canvas, _X(Left), _Y(Top + Height + 11), Extra_Text1);
    Write_Text(canvas, _X(Left), _Y(Top + Height + 22), Extra_Text2);
  }
  if (ShowText == bcoTyp || ShowText == bcoBoth)
    Write_Text(canvas, _X(Left), _Y(Top + Height + 11), Barcode_Type_Name(Typ));
  canvas.restore();
}

}  // namespace vdo
