// How the long network runs (removing inactive distributors, renumbering a
// level) report progress: the two captions of the progress panel, each in
// both languages (cp1256), and its end. The screens register their panel;
// the default shows nothing, so the runs work without a screen.
//
// A run shows its opening caption, then at most a few per-row captions a
// second: `O_Progress_Gate` lets a row's caption through when it is the
// run's first or when 250 ms passed since the last one it let through, by
// the clock source of core/globals.h (tests pin it). The run's end is shown
// always.
#pragma once

#include <string>

namespace vdo {

class O_Network_Progress {
 public:
  virtual ~O_Network_Progress() = default;
  virtual void Show_Process_Caption(const std::string& atext, const std::string& ltext) = 0;
  virtual void Show_Process_Caption2(const std::string& atext, const std::string& ltext) = 0;
  // Clears both captions.
  virtual void End_Process() = 0;
};

// The registered panel; a panel that shows nothing when none is. Never null.
O_Network_Progress& Network_Progress();
// Registers the panel (not owned; null: none) and returns the one before.
O_Network_Progress* Register_Network_Progress(O_Network_Progress* progress);

class O_Progress_Gate {
 public:
  static constexpr long long kInterval_Ms = 250;
  // The rows between two clock readings in the loops of a whole network: a
  // reading costs more than the row's own work there.
  static constexpr int kNetwork_Rows = 64;
  // Reads the clock at every `rows_per_reading`-th call (the first call
  // always reads it).
  explicit O_Progress_Gate(int rows_per_reading = 1) : f_rows(rows_per_reading) {}
  // Whether a row's caption is to be shown now.
  bool Due();

 private:
  bool f_started = false;
  int f_rows;
  int f_count = 0;
  long long f_last_ms = 0;
};

}  // namespace vdo
