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
// Controls install the tracker when the first of them is made; it lives as
// long as the application object.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace vdo {

class O_MedControl;

class O_Focus_Tracker : public QObject {
  Q_OBJECT

 public:
  // Makes the tracker once an application object exists; later calls do
  // nothing.
  static void Install();
  // The installed tracker; null before `Install`.
  static O_Focus_Tracker* Instance();

  // The value-buffer controls around the widget, innermost first (the
  // widget itself when it is one), up to its window.
  static std::vector<O_MedControl*> Control_Chain(QWidget* widget);

 private:
  explicit O_Focus_Tracker(QObject* parent);
  void Focus_Changed(QWidget* old_widget, QWidget* new_widget);
  // The last focused widget the tracker saw in the window; null.
  QWidget* Last_In(QWidget* window);
  void Set_Last(QWidget* window, QWidget* widget);

  struct Window_Focus {
    QPointer<QWidget> window;
    QPointer<QWidget> widget;
  };
  std::vector<Window_Focus> f_last;
  bool f_restoring = false;
};

}  // namespace vdo
