// Change notification shared by values, texts, code formats and the
// settings objects of screens.
#pragma once

#include <functional>

namespace vdo {

// Base of the objects that announce their changes (values, texts, code
// formats, settings objects) to one handler, synchronously, with the
// changed object as sender.
class O_Persistent {
 public:
  using T_Notify_Event = std::function<void(O_Persistent* sender)>;

  O_Persistent() = default;
  O_Persistent(const O_Persistent&) = delete;
  O_Persistent& operator=(const O_Persistent&) = delete;
  virtual ~O_Persistent() = default;

  // The one change handler; empty for none.
  T_Notify_Event OnChange;

  // Calls `OnChange` with this object when it is set; else does nothing.
  virtual void Do_Change() {
    if (OnChange) OnChange(this);
  }
};

}  // namespace vdo
