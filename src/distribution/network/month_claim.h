// One monthly bonus run per company and period at a time: the run's claim.
//
// A run claims its company's period before it reads or writes anything; a
// run of the same period that starts while the claim stands is refused at
// once with kErr_Rec_In_Use (-1160), told who holds it (user, station,
// start time), and writes nothing. The claim is a row of
// DS_MONTH_RUN_CLAIM_TBL (company, period, the holder's text and identity:
// station, process id, process start, claim number):
//   - embedded database (SQLite): the row is the claim. It is read, and
//     written when none stands, inside one write transaction, so that two
//     stations can never both write it; taken outside a caller's
//     transaction it is committed at once, so that a run that starts while
//     another works reads it without waiting for the other's write lock
//     (a station that finds the database's write lock taken reads the row
//     again and tries again, so it never waits behind a run it should be
//     refused by). A row left by a holder that is gone (its process ended,
//     or another process has its id now) is stale and taken over: a killed
//     run never keeps its period claimed. The file is shared in
//     write-ahead-log mode, which works on one computer only, so a row of
//     another station's name is stale as well;
//   - database server (MariaDB): the server's named lock on the company's
//     database, company and period (GET_LOCK), taken on the connection of
//     the claim table and dropped by the server with that connection, is
//     the claim; the row names the holder for the refused station. A
//     holder of this computer that is gone is waited for (a few seconds)
//     while the server notices its connection went.
// The run of a session that already holds its period's claim (a program
// that claimed before logging in) goes on under that claim: the nested
// claim takes and releases nothing.
// States: free --Take (0)--> held --Release / destruction--> free;
// free --Take (-1160)--> free, with `Holder` naming who holds it.
#pragma once

#include <string>

namespace vdo {

class O_Month_Run_Claim {
 public:
  O_Month_Run_Claim() = default;
  O_Month_Run_Claim(const O_Month_Run_Claim&) = delete;
  O_Month_Run_Claim& operator=(const O_Month_Run_Claim&) = delete;
  ~O_Month_Run_Claim() { Release(); }

  // Claims the session's company's period (its number as the run binds it,
  // `Period_No_Text`). 0; kErr_Rec_In_Use with `Holder` set when another
  // run holds it; kErr_No_Table / kErr_No_Connection when the claim table
  // or its connection is missing; kErr_Database when the claim could not be
  // read or written (the database busy past its wait included).
  int Take(const std::string& session_id, const std::string& period_no);
  // Lets the period go; nothing when it is not held or only nested.
  void Release();
  bool Held() const { return f_state != State::free; }
  // Held under an earlier claim of the same session in this process.
  bool Nested() const { return f_state == State::nested; }

  // The holder as the refused station reads it: "user U, station S, since
  // YYYY-MM-DD HH:MM:SS" (empty when the claim row could not be read).
  std::string Holder;

 private:
  enum class State { free, owned, nested };
  State f_state = State::free;
  std::string f_session;
  std::string f_comp;
  std::string f_period;
  std::string f_table;     // the claim table's physical name
  // The claim row's identity: station, process id and start, claim number.
  std::string f_station, f_pid, f_start, f_claim_no;
};

// The claim's name on a database server, as SQL: the named lock of the
// connection's database, company and period (bound as :CLAIM_KEY, the
// company, "_" and the period).
std::string Month_Claim_Lock_Sql();
std::string Month_Claim_Key(const std::string& comp_id, const std::string& period_no);
// A process's start as a claim row names it ("boot id/clock ticks since
// boot"); "" when the process is gone or a zombie.
std::string Month_Claim_Process_Start(long pid);

}  // namespace vdo
