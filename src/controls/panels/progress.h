// The progress panel: one process-wide panel with a progress bar and a
// label showing up to two bilingual captions, in which long operations
// (loading grids, exports, reports, posting, the monthly bonus run) say
// what they are doing. The main window and the splash window put the panel
// into themselves and set its language and layout; any code then shows
// captions and advances the bar through the free routines below without
// knowing where the panel is.
//
// The bar cycles: each caption given advances it one step, and a step that
// reaches the maximum starts again at 0. The label shows the first caption
// in the panel's language, then " -- " and the second when that is not
// blank (the second alone when the first is empty).
//
// The free routines act only in the desktop environment (`env_type`); in
// any other they do nothing and `Get_Gage_Process` answers null. Showing a
// caption lets pending paint and timer events run so the change shows
// during the operation, but holds back user input until the operation
// gives control back, so no second operation starts inside the first.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <string>

#include "core/enums.h"
#include "core/value.h"

namespace vdo {

enum T_Progress_Align {
  paNone,  // the layout is left alone
  paOver,  // docked at the bottom of its parent, label above the bar
  paLine,  // a line inside its parent, label and bar side by side
};

// The panel's bar: a position that cycles below the maximum, a step
// counter, and a marquee look while the length of an operation is unknown.
class T_ProgressBar : public QProgressBar {
 public:
  explicit T_ProgressBar(QWidget* parent = nullptr);
  int counter() const { return f_counter; }
  void Setcounter(int counter) { f_counter = counter; }
  int position() const { return f_position; }
  void Setposition(int position);
  int Max() const { return f_max; }
  // Marquee: the bar runs continuously; the position is kept meanwhile.
  void SetMarquee(bool marquee);
  bool Marquee() const { return f_marquee; }
  // Position + n, 0 when that is the maximum; the counter grows by n.
  void Step(int n);

 private:
  int f_counter = 0;
  int f_position = 0;
  int f_max = 100;
  bool f_marquee = false;
};

class T_label : public QLabel {
 public:
  explicit T_label(QWidget* parent = nullptr) : QLabel(parent) {}
};

class O_Gage_Process : public QWidget {
 public:
  // A bar and a label 15 pixels high, the label's text centred on an
  // opaque face; empty captions; paOver; the first language (taken only
  // once the panel has a parent).
  explicit O_Gage_Process(QWidget* parent = nullptr);
  ~O_Gage_Process() override;

  T_Language Language() const { return F_Lang; }
  // Nothing for the current language or without a parent; else the panel
  // is mirrored in its parent, reads in the language's direction and shows
  // its caption in it.
  void SetLanguage(T_Language language);
  T_Progress_Align Progress_Align() const { return F_Progress_Align; }
  void SetProgress_Align(T_Progress_Align align);
  // Places the panel in its parent by its alignment (nothing without one).
  void Adjust();
  // The bounds; in a line the label takes two thirds, the bar one third.
  void SetBounds(int left, int top, int width, int height);

  // Store the caption, show the text, step the bar once.
  void Assign_Cap1(const std::string& first, const std::string& second);
  void Assign_Cap2(const std::string& first, const std::string& second);
  // The label's text in the panel's language.
  std::string Caption_Text() const;

  T_ProgressBar* Progress_Bar() const { return F_Progress_Bar; }
  T_label* Label() const { return F_Label1; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh_caption();
  void place_children();

  T_Language F_Lang;
  T_ProgressBar* F_Progress_Bar;
  T_label* F_Label1;
  O_Text F_Cap1;
  O_Text F_Cap2;
  T_Progress_Align F_Progress_Align = paOver;
  QPointer<QWidget> watched_parent_;
};

// The global panel, made (without parent) on first use; null outside the
// desktop. It goes with the window it is put in.
O_Gage_Process* Get_Gage_Process();
// Marks where a long operation begins.
void Begin_Process();
// The bar runs continuously.
void Start_Process();
void Start_Process_Steps(int steps);
// The first (second) caption of the global panel; the panel repaints.
void Show_Process_Caption(const std::string& first, const std::string& second);
void Show_Process_Caption2(const std::string& first, const std::string& second);
void Set_Process_Language(T_Language language);
// Both captions emptied, the bar at 0 with counter 0 and its normal look.
void End_Process();

}  // namespace vdo
