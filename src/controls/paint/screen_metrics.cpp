// Screen size and resolution from Qt's primary screen.
#include "controls/paint/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <cfenv>
#include <cmath>

namespace vdo {

namespace {

// Null both before a QGuiApplication exists and when Qt reports no screen; each caller falls back
// to fixed figures, so the metrics can be asked for in either case.
const QScreen* primary() {
  return QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
}

struct Stored_PPI {
  int x = 0;
  int y = 0;
};

// Measured on first use unless set before.
Stored_PPI& stored() {
  // Filled once, so a later change of the primary screen does not alter scaling until
  // Set_Stored_Screen_PPI is called.
  static Stored_PPI ppi{Screen_PPI_X(), Screen_PPI_Y()};
  return ppi;
}

}  // namespace

int Round_Half_Even(long double x) {
  // nearbyint follows the thread's current rounding mode, so halves go to even only under
  // FE_TONEAREST. The caller's mode is put back afterwards.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long double rounded = std::nearbyint(x);
  std::fesetround(saved);
  return static_cast<int>(rounded);
}

int Screen_Width() {
  const QScreen* screen = primary();
  return screen != nullptr ? screen->geometry().width() : 800;
}

int Screen_Height() {
  const QScreen* screen = primary();
  return screen != nullptr ? screen->geometry().height() : 600;
}

int Screen_PPI_X() {
  const QScreen* screen = primary();
  return screen != nullptr ? Round_Half_Even(screen->logicalDotsPerInchX()) : kDesign_Pixels_Per_Inch;
}

int Screen_PPI_Y() {
  const QScreen* screen = primary();
  return screen != nullptr ? Round_Half_Even(screen->logicalDotsPerInchY()) : kDesign_Pixels_Per_Inch;
}

double Screen_Ratio_X() { return static_cast<double>(stored().x) / kDesign_Pixels_Per_Inch; }
double Screen_Ratio_Y() { return static_cast<double>(stored().y) / kDesign_Pixels_Per_Inch; }

double Screen_Scale_Ratio() { return Screen_Ratio_Y(); }

// At 96 pixels per inch this is 96 / 25.4 = 3.78, rounded to 4.
int Screen_Pixels_Per_MM_X() { return Round_Half_Even(stored().x / 25.4L); }
int Screen_Pixels_Per_MM_Y() { return Round_Half_Even(stored().y / 25.4L); }

void Set_Stored_Screen_PPI(int x, int y) { stored() = Stored_PPI{x, y}; }

}  // namespace vdo
