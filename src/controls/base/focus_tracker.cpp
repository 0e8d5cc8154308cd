// The focus tracker: focus exit and entry of the framework controls on the
// application's focus changes.
#include "controls/base/focus_tracker.h"

#include <QApplication>
#include <algorithm>

namespace vdo {

namespace {

// Turns the application's focus changes into exit and entry steps for nested controls. It
// remembers the last focused widget of each window and compares the chains of controls above the
// old and new widgets: those left are exited innermost first, then the new ones entered outermost
// first. A refused exit puts the focus back.
O_Focus_Tracker* g_tracker = nullptr;

bool holds(const std::vector<QWidget*>& chain, const QWidget* control) {
  return std::find(chain.begin(), chain.end(), control) != chain.end();
}

}  // namespace

O_Focus_Tracker::O_Focus_Tracker(QObject* parent, const O_Focus_Steps& steps) : QObject(parent), f_steps(steps) {
  connect(qApp, &QApplication::focusChanged, this, &O_Focus_Tracker::Focus_Changed);
}

void O_Focus_Tracker::Install(const O_Focus_Steps& steps) {
  if (g_tracker != nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  g_tracker = new O_Focus_Tracker(QCoreApplication::instance(), steps);
  // Clearing the pointer lets `Install` work again after the application object is gone.
  connect(g_tracker, &QObject::destroyed, [] { g_tracker = nullptr; });
}

O_Focus_Tracker* O_Focus_Tracker::Instance() { return g_tracker; }

std::vector<QWidget*> O_Focus_Tracker::Control_Chain(QWidget* widget) const {
  std::vector<QWidget*> chain;
  // The climb includes the window itself and stops there, so an owner window's controls never join
  // the chain.
  for (QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget())
    if (f_steps.is_control(w)) chain.push_back(w);
  return chain;
}

QWidget* O_Focus_Tracker::Last_In(QWidget* window) {
  for (const Window_Focus& each : f_last)
    if (each.window == window) return each.widget;
  return nullptr;
}

void O_Focus_Tracker::Set_Last(QWidget* window, QWidget* widget) {
  // Entries of destroyed windows have turned null and are dropped here.
  f_last.erase(std::remove_if(f_last.begin(), f_last.end(), [](const Window_Focus& each) { return !each.window; }),
               f_last.end());
  for (Window_Focus& each : f_last)
    if (each.window == window) {
      each.widget = widget;
      return;
    }
  f_last.push_back({window, widget});
}

void O_Focus_Tracker::Focus_Changed(QWidget* old_widget, QWidget* new_widget) {
  (void)old_widget;
  // Focus leaving the application keeps the memory, so returning to the same widget runs no steps.
  if (f_restoring || new_widget == nullptr) return;
  QWidget* window = new_widget->window();
  QPointer<QWidget> previous = Last_In(window);
  if (previous == new_widget) return;
  Set_Last(window, new_widget);
  const QPointer<QWidget> now = new_widget;
  const std::vector<QWidget*> old_chain = Control_Chain(previous);
  const std::vector<QWidget*> new_chain = Control_Chain(new_widget);
  // A round ends when a step moved the focus on (that move ran its own).
  const auto moved_on = [&] { return !now || Last_In(window) != now; };

  for (QWidget* control : old_chain) {
    // From edit A to edit B in one panel, the panel is in both chains: only A exits and only B
    // enters.
    if (holds(new_chain, control)) continue;
    if (!f_steps.exit(control)) {
      if (moved_on()) return;
      Set_Last(window, previous);
      if (previous) {
        // The memory already names the old widget again, and the flag keeps `setFocus` from
        // starting another round.
        f_restoring = true;
        previous->setFocus(Qt::OtherFocusReason);
        f_restoring = false;
      }
      return;
    }
    if (moved_on()) return;
  }
  for (auto it = new_chain.rbegin(); it != new_chain.rend(); ++it) {
    if (holds(old_chain, *it)) continue;
    f_steps.entry(*it);
    if (moved_on()) return;
  }
}

}  // namespace vdo
