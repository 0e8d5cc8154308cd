// The focus tracker: the one place where controls are entered and left.
//
// One object listens to the application's focus changes. Within a window
// it compares the chain of framework controls around the widget that had
// the focus (every value-buffer control up to the window) with the chain
// around the widget that gets it:
//   1. each control left (in the old chain only) runs its focus exit,
//      innermost first; an exit whose validation fails takes the focus back
//      to the widget that had it (under a re-entry guard, so that move runs
//      nothing) and no control is entered;
//   2. each control entered (in the new chain only) runs its focus entry,
//      outermost first.
// A step that moves the focus itself (a refused pre-validation moving on,
// a screen's handler) ends the round: the move it made is a round of its
// own. Focus going to another window, or to none, runs nothing: each
// window keeps its own last focused widget, and coming back to it is no
// change. Widgets that take no focus (side and tool buttons are
// Qt::NoFocus) cause no change, so clicking them validates nothing.
//
// Controls install the tracker when the first of them is made, giving it
// their steps (`O_Focus_Steps`); it lives as long as the application
// object.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace vdo {

// What the tracker asks of the widgets it walks: whether one is a live
// value-buffer control, and that control's focus exit (false: the
// validation failed, the focus goes back) and focus entry.
struct O_Focus_Steps {
  bool (*is_control)(const QWidget* widget) = nullptr;
  bool (*exit)(QWidget* control) = nullptr;
  void (*entry)(QWidget* control) = nullptr;
};

class O_Focus_Tracker : public QObject {
  Q_OBJECT

 public:
  // Makes the tracker with the controls' steps once an application object
  // exists; later calls do nothing.
  static void Install(const O_Focus_Steps& steps);
  // The installed tracker; null before `Install`.
  static O_Focus_Tracker* Instance();

  // The value-buffer controls around the widget, innermost first (the
  // widget itself when it is one), up to its window.
  std::vector<QWidget*> Control_Chain(QWidget* widget) const;

 private:
  O_Focus_Tracker(QObject* parent, const O_Focus_Steps& steps);
  void Focus_Changed(QWidget* old_widget, QWidget* new_widget);
  // The last focused widget the tracker saw in the window; null.
  QWidget* Last_In(QWidget* window);
  void Set_Last(QWidget* window, QWidget* widget);

  struct Window_Focus {
    QPointer<QWidget> window;
    QPointer<QWidget> widget;
  };
  O_Focus_Steps f_steps;
  std::vector<Window_Focus> f_last;
  bool f_restoring = false;
};

}  // namespace vdo
