// Pins the clock of globals.h to one moment for the life of a test object,
// so time-stamped results are known in advance; the previous source comes
// back when it goes out of scope.
#pragma once

#include "core/globals.h"

namespace vdo {

class Pinned_Clock {
 public:
  explicit Pinned_Clock(const T_Clock_Time& moment)
      : previous_(Set_Clock_Source([moment] { return moment; })) {}
  ~Pinned_Clock() { Set_Clock_Source(previous_); }
  Pinned_Clock(const Pinned_Clock&) = delete;
  Pinned_Clock& operator=(const Pinned_Clock&) = delete;

 private:
  T_Clock_Source previous_;
};

}  // namespace vdo
