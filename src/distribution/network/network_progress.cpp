// The progress panel of the network runs and the gate of its row captions.
#include "distribution/network/network_progress.h"

#include "core/globals.h"

namespace vdo {
namespace {

class Silent_Progress : public O_Network_Progress {
 public:
  void Show_Process_Caption(const std::string&, const std::string&) override {}
  void Show_Process_Caption2(const std::string&, const std::string&) override {}
  void End_Process() override {}
};

Silent_Progress& silent() {
  static Silent_Progress progress;
  return progress;
}

O_Network_Progress*& registered() {
  static O_Network_Progress* progress = nullptr;
  return progress;
}

// Milliseconds of the clock reading, counted from the start of its month:
// enough to measure the short gaps between two rows.
long long clock_ms() {
  const T_Clock_Time t = Clock_Now();
  return ((((static_cast<long long>(t.Day) * 24 + t.Hour) * 60 + t.Minute) * 60 + t.Second) * 1000) +
         t.Millisecond;
}

}  // namespace

O_Network_Progress& Network_Progress() {
  O_Network_Progress* progress = registered();
  return progress != nullptr ? *progress : silent();
}

O_Network_Progress* Register_Network_Progress(O_Network_Progress* progress) {
  O_Network_Progress* previous = registered();
  registered() = progress;
  return previous;
}

bool O_Progress_Gate::Due() {
  if (f_started && ++f_count < f_rows) return false;
  f_count = 0;
  const long long now = clock_ms();
  // A reading before the last one (a new month began) counts as due.
  if (f_started && now >= f_last_ms && now - f_last_ms < kInterval_Ms) return false;
  f_started = true;
  f_last_ms = now;
  return true;
}

}  // namespace vdo
