// A QTimer as the tick source of the named timers.
#include "shell/startup/qt_tick_source.h"

#include <QTimer>

namespace vdo {
namespace {

// Drives a named timer from Qt: each timeout of the QTimer calls the inherited `tick()`, and the
// interval and on/off state live only in that QTimer. Timeouts arrive only while the thread's
// event loop runs.
class Qt_Tick_Source : public T_Tick_Source {
 public:
  Qt_Tick_Source() {
    // The timer is a member, so the connection ends before the captured `this` becomes invalid.
    QObject::connect(&f_timer, &QTimer::timeout, [this] { tick(); });
  }
  void set_interval(int milliseconds) override { f_timer.setInterval(milliseconds); }
  int interval() const override { return f_timer.interval(); }
  void set_enabled(bool enabled) override {
    if (enabled)
      f_timer.start();
    else
      f_timer.stop();
  }
  bool enabled() const override { return f_timer.isActive(); }

 private:
  QTimer f_timer;
};

}  // namespace

std::unique_ptr<T_Tick_Source> Make_Qt_Tick_Source() { return std::make_unique<Qt_Tick_Source>(); }

T_Tick_Source_Factory Install_Qt_Tick_Source() { return Set_Tick_Source_Factory(&Make_Qt_Tick_Source); }

}  // namespace vdo
