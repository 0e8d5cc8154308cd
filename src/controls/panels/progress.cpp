// The progress panel and its free routines.
#include "controls/panels/progress.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QResizeEvent>

#include "controls/base/qt_text.h"
#include "core/globals.h"
#include "core/text.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// The pixel height of the bar and of the label, so the stacked layout needs 30.
constexpr int kPart_Height = 15;

// Direction 1 counts as left to right, and every other value as right to left.
bool right_to_left(T_Language language) { return Get_Language_Direction(language) != 1; }

}  // namespace

// ---- The bar

T_ProgressBar::T_ProgressBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  setRange(0, f_max);
  setValue(0);
}

void T_ProgressBar::Setposition(int position) {
  f_position = position;
  // During the marquee only the field changes; SetMarquee(false) puts the kept position on the
  // bar.
  if (!f_marquee) setValue(position);
}

void T_ProgressBar::SetMarquee(bool marquee) {
  if (marquee == f_marquee) return;
  f_marquee = marquee;
  if (marquee) {
    // Qt shows a progress bar whose minimum and maximum are both 0 as busy.
    setRange(0, 0);
  } else {
    // The real range returns first, then the position: five single steps taken from 0 during the
    // marquee show as 5.
    setRange(0, f_max);
    setValue(f_position);
  }
}

void T_ProgressBar::Step(int n) {
  // From 99 a step of 1 gives 100, the maximum, and so becomes 0. The counter does not wrap: after
  // 150 single steps the position is 50 and the counter 150.
  int position = f_position + n;
  if (position == f_max) position = 0;
  Setposition(position);
  f_counter += n;
}

// ---- The panel

O_Gage_Process::O_Gage_Process(QWidget* parent)
    : QWidget(parent), F_Lang(), F_Progress_Bar(new T_ProgressBar(this)), F_Label1(new T_label(this)) {
  resize(185, 2 * kPart_Height);
  F_Progress_Bar->resize(width(), kPart_Height);
  F_Label1->resize(width(), kPart_Height);
  F_Label1->setAlignment(Qt::AlignCenter);
  F_Label1->setAutoFillBackground(true);
  SetLanguage(Get_First_Language());
  place_children();
}

O_Gage_Process::~O_Gage_Process() {
  // The QPointer is null once the watched parent is gone, so the filter is removed only from a
  // living widget.
  if (watched_parent_) watched_parent_->removeEventFilter(this);
}

void O_Gage_Process::SetLanguage(T_Language language) {
  // Without a parent the language is not stored either, so the same call made again after the
  // panel is placed still takes effect.
  if (language == F_Lang || parentWidget() == nullptr) return;
  F_Lang = language;
  // Mirrors the left edge: in a parent 800 wide, a panel 185 wide at x 10 moves to 605.
  move(parentWidget()->width() - width() - x(), y());
  setLayoutDirection(right_to_left(language) ? Qt::RightToLeft : Qt::LeftToRight);
  refresh_caption();
  F_Label1->repaint();
}

void O_Gage_Process::SetProgress_Align(T_Progress_Align align) {
  F_Progress_Align = align;
  Adjust();
}

void O_Gage_Process::Adjust() {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  // Nothing here reacts to a change of parent, so Adjust must run after the panel is put into a
  // window. It then moves the event filter from the former parent to the new one.
  if (watched_parent_ != parent) {
    if (watched_parent_) watched_parent_->removeEventFilter(this);
    watched_parent_ = parent;
    parent->installEventFilter(this);
  }
  switch (F_Progress_Align) {
    case paOver:
      // The panel keeps its height and takes the parent's width: 30 high in a parent 600 high, it
      // starts at y 570.
      setGeometry(0, parent->height() - height(), parent->width(), height());
      break;
    case paLine:
      // Keeps the panel's own x and width, and leaves one pixel free above and below.
      setGeometry(x(), 1, width(), parent->height() - 2);
      break;
    case paNone:
      return;
  }
  setLayoutDirection(right_to_left(F_Lang) ? Qt::RightToLeft : Qt::LeftToRight);
  // Called directly because Qt sends no resize event at once when the size is unchanged or the
  // panel is hidden.
  place_children();
}

void O_Gage_Process::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, width, height);
  place_children();
}

// Only observes: the base class gives the answer, so the parent still handles its own resize.
bool O_Gage_Process::eventFilter(QObject* watched, QEvent* event) {
  // A panel docked at the bottom follows its parent's size.
  if (watched == watched_parent_ && event->type() == QEvent::Resize && F_Progress_Align == paOver) Adjust();
  return QWidget::eventFilter(watched, event);
}

void O_Gage_Process::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place_children();
}

void O_Gage_Process::place_children() {
  const int w = width();
  const int h = height();
  switch (F_Progress_Align) {
    case paOver:
      F_Progress_Bar->setGeometry(0, h - kPart_Height, w, kPart_Height);
      F_Label1->setGeometry(0, h - 2 * kPart_Height, w, kPart_Height);
      break;
    case paLine: {
      // The label first in the reading direction, two thirds of the width.
      const int bar_width = w / 3;
      // At width 185 the bar gets 61 and the label 122. The 2 pixels lost to rounding fall between
      // them, since each is set against its own edge.
      const int label_width = bar_width * 2;
      if (right_to_left(F_Lang)) {
        F_Label1->setGeometry(w - label_width, 0, label_width, h);
        F_Progress_Bar->setGeometry(0, 0, bar_width, h);
      } else {
        F_Label1->setGeometry(0, 0, label_width, h);
        F_Progress_Bar->setGeometry(w - bar_width, 0, bar_width, h);
      }
      break;
    }
    case paNone:
      break;
  }
}

void O_Gage_Process::Assign_Cap1(const std::string& first, const std::string& second) {
  F_Cap1.Assign(first, second);
  refresh_caption();
  F_Progress_Bar->Step(1);
}

void O_Gage_Process::Assign_Cap2(const std::string& first, const std::string& second) {
  F_Cap2.Assign(first, second);
  refresh_caption();
  F_Progress_Bar->Step(1);
}

std::string O_Gage_Process::Caption_Text() const {
  const bool first = F_Lang == Get_First_Language();
  // Any language other than the first reads the LText side.
  const std::string& text1 = first ? F_Cap1.AText() : F_Cap1.LText();
  const std::string& text2 = first ? F_Cap2.AText() : F_Cap2.LText();
  // Blanks are trimmed only for this test; the text itself is shown untrimmed. "Loading" and "Page
  // 3" give "Loading -- Page 3".
  if (Trim_Text(text2).empty()) return text1;
  return text1.empty() ? text2 : text1 + " -- " + text2;
}

void O_Gage_Process::refresh_caption() { F_Label1->setText(To_QString(Caption_Text())); }

// ---- The free routines

namespace {

// The QPointer turns null when the window holding the panel deletes it, and the next
// Get_Gage_Process then makes a new panel.
QPointer<O_Gage_Process>& global_panel() {
  static QPointer<O_Gage_Process> panel;
  return panel;
}

bool on_desktop() { return Main_Data().env_type == etdesktop; }

}  // namespace

O_Gage_Process* Get_Gage_Process() {
  if (!on_desktop()) return nullptr;
  QPointer<O_Gage_Process>& panel = global_panel();
  if (panel.isNull()) {
    panel = new O_Gage_Process();
    panel->Adjust();
  }
  return panel.data();
}

void Begin_Process() {}

void Start_Process() {
  if (!on_desktop()) return;
  Begin_Process();
  // Needs no null test, because the getter answers null only under the condition already checked
  // above.
  Get_Gage_Process()->Progress_Bar()->SetMarquee(true);
}

void Start_Process_Steps(int steps) {
  (void)steps;
  Start_Process();
}

namespace {

// Shows the label's new text now; paint and timer events run, user input
// waits until the operation returns to the event loop. The held-back input
// stays queued: the dispatcher is woken so that the event loop delivers it
// next (the glib dispatcher would otherwise wait for a further window-system
// event).
void show_now(O_Gage_Process* panel) {
  panel->Label()->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(); dispatcher != nullptr)
    dispatcher->wakeUp();
}

}  // namespace

// Timer handlers can run before this returns, so the caller's data must be fit for them at every
// caption.
void Show_Process_Caption(const std::string& first, const std::string& second) {
  if (!on_desktop()) return;
  O_Gage_Process* panel = Get_Gage_Process();
  panel->Assign_Cap1(first, second);
  show_now(panel);
}

void Show_Process_Caption2(const std::string& first, const std::string& second) {
  if (!on_desktop()) return;
  O_Gage_Process* panel = Get_Gage_Process();
  panel->Assign_Cap2(first, second);
  show_now(panel);
}

void Set_Process_Language(T_Language language) {
  if (!on_desktop()) return;
  Get_Gage_Process()->SetLanguage(language);
}

void End_Process() {
  if (!on_desktop()) return;
  O_Gage_Process* panel = Get_Gage_Process();
  // Emptying a caption steps the bar like any other caption, so the position and the counter must
  // be cleared after both calls.
  panel->Assign_Cap1("", "");
  panel->Assign_Cap2("", "");
  T_ProgressBar* bar = panel->Progress_Bar();
  bar->Setposition(0);
  bar->Setcounter(0);
  // Comes last so that the bar leaves the marquee with position 0 already stored, not with the
  // position the operation reached.
  bar->SetMarquee(false);
}

}  // namespace vdo
