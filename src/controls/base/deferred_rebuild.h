// A Qt view that follows a model of the lower layers (a menu, a pop-up, and
// later the tool bars, the status panel and the open-forms list): the view
// attaches itself to the model as an observer, and each change the model
// announces schedules one rebuild of the view on the event loop, however
// many changes come before it runs. A handler run from the view may
// therefore change, or free, the model it was chosen from: the view is
// rebuilt after the handler returned, never under it.
//
// The model holds its observers by pointer, through `Add_Observer` and
// `Remove_Observer`; it tells them when it changed and when it is being
// freed. The view holds one `Deferred_Rebuild` as a member, forwards those
// two calls to `Changed` and `Freed`, and calls `Rebuilding` first in its
// rebuild:
//
//   class O_View : public QMenu, public o_popup_observer {
//     void Popup_Changed(O_PopupMenu&) override { f_follow.Changed(); }
//     void Popup_Freed(O_PopupMenu&) override { f_follow.Freed(); }
//     void Sync() { f_follow.Rebuilding(); ... f_follow.Model() ... }
//     Deferred_Rebuild<O_PopupMenu, o_popup_observer> f_follow{this, this, menu, [this] { Sync(); }};
//   };
//
// States: idle, or pending (one rebuild queued on the event loop). `Changed`
// and `Freed` move idle to pending and queue the rebuild; `Rebuilding`
// moves back to idle. A rebuild still queued when the view goes is dropped
// with it (the view is the queued call's context).
#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <utility>

namespace vdo {

template <class T_Model, class T_Observer>
class Deferred_Rebuild {
 public:
  // Follows `model` (not owned; null follows nothing) for `view`, which is
  // also the model's observer; `rebuild` rebuilds the view from the model.
  Deferred_Rebuild(QObject* view, T_Observer* observer, T_Model* model, std::function<void()> rebuild)
      : f_view(view), f_observer(observer), f_model(model), f_rebuild(std::move(rebuild)) {
    if (f_model) f_model->Add_Observer(f_observer);
  }
  ~Deferred_Rebuild() {
    if (f_model) f_model->Remove_Observer(f_observer);
  }
  Deferred_Rebuild(const Deferred_Rebuild&) = delete;
  Deferred_Rebuild& operator=(const Deferred_Rebuild&) = delete;

  // The model followed; null once it was freed.
  T_Model* Model() const { return f_model; }

  // The model changed: a rebuild is queued unless one is already.
  void Changed() {
    if (f_pending) return;
    f_pending = true;
    QMetaObject::invokeMethod(f_view, [this] { f_rebuild(); }, Qt::QueuedConnection);
  }

  // The model is being freed: it is forgotten now, and the view is emptied
  // on the event loop (a click handler of the view may be freeing it).
  void Freed() {
    f_model = nullptr;
    Changed();
  }

  // Called first by the rebuild, queued or direct: a later change queues
  // a rebuild again.
  void Rebuilding() { f_pending = false; }

 private:
  QObject* f_view;
  T_Observer* f_observer;
  T_Model* f_model;
  std::function<void()> f_rebuild;
  bool f_pending = false;
};

}  // namespace vdo
