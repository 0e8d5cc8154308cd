// One monthly bonus run per company and period at a time.
//
// A run holds the period while it works; another station that starts a run
// of the same period is refused at once with kErr_Rec_In_Use (-1160)
// and told who holds it (user, station, start time), and changes nothing.
// The hold ends with the run, and with the holder's process or connection
// when the run dies, so a killed run never leaves the period locked:
//   - on every engine, an exclusive lock (flock) on the file
//     "MONTH_CALC_" + company + "_" + period + ".LCK" in the session's data
//     folder, which the operating system drops with the process; the file
//     holds the holder's details for the refused station to read;
//   - on MariaDB besides, the server's named lock
//     "vdo_month_calc_" + company + "_" + period (GET_LOCK), taken on the
//     session's connection and dropped by the server when that connection
//     ends, so that stations on other computers are kept out too.
// States: free --Acquire (0)--> held --Release / destruction--> free;
// free --Acquire (-1160)--> free, with `Holder` naming who holds it.
#pragma once

#include <string>

#include "core/status.h"

namespace vdo {

class O_Month_Run_Lock {
 public:
  O_Month_Run_Lock() = default;
  O_Month_Run_Lock(const O_Month_Run_Lock&) = delete;
  O_Month_Run_Lock& operator=(const O_Month_Run_Lock&) = delete;
  ~O_Month_Run_Lock() { Release(); }

  // Holds the session's company's period (its number as the run binds it).
  // 0; kErr_Rec_In_Use with `Holder` set when another run holds it;
  // kErr_Database when the lock file cannot be made or the server's lock
  // cannot be asked for.
  int Acquire(const std::string& session_id, const std::string& period_no);
  // Lets the period go; nothing when it is not held.
  void Release();
  bool Held() const { return f_fd >= 0; }

  // The holder as the refused station reads it: "user U, station S, since
  // YYYY-MM-DD HH:MM:SS".
  std::string Holder;

 private:
  std::string f_session;
  std::string f_server_lock;  // the server's lock name while held there
  int f_fd = -1;
};

}  // namespace vdo
