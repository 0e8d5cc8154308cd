// A seam that lets a test make one connection call fail on purpose, so that
// it can prove a failure comes back as a status and the session's
// transaction rolls back. Nothing fails unless a test arms a plan; without
// one each connection call pays one pointer test.
//
// The points a plan can hit, counted from 1 over every connection (or over
// one connection only) from the moment the plan is armed:
//   prepare  before a statement (select or execute) reaches the engine:
//            the statement does not run;
//   step     after a statement ran on the engine: its effect stays in the
//            open transaction, the call still reports failure;
//   read     before a lazy result reads one row from the engine (on demand,
//            or with the rest before a write): the row is not read, and
//            neither is any row after it;
//   commit   instead of the engine's commit: the transaction rolls back.
// What happens at the hit point:
//   fail     the call fails as refused by the database;
//   drop     the connection is closed under the caller (the engine rolls an
//            open transaction back) and the call fails as a lost connection.
// A plan hits once; the calls after it run as usual.
//
// A test can also watch lock waits (`Db_Lock_Wait_Watch`): an SQLite
// connection that finds the file locked by another connection tells the
// watch before it starts to wait, so a test can release the lock exactly
// then instead of guessing a time. MariaDB waits on the server and tells
// nothing.
//
// A test can also shorten the wait for a lock another connection holds
// (`Db_Lock_Wait_Limit`), to see a save give up without waiting the usual
// time: SQLite's busy wait (5 s), MariaDB's row-lock wait (the server's
// setting, whole seconds; set on the connection when its next transaction
// begins).
//
// A test can also read which statements the connections ran
// (`Db_Statement_Trace`): while one is armed, every statement that passes a
// connection's checks and its fault plan on its way to the engine (select,
// lazy select or execute) leaves its text, as given, parameters unbound.
// Nothing is kept unless a test arms a trace.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vdo {

class Db_Connection;

enum class Db_Fault_Point { prepare, step, read, commit };
enum class Db_Fault_Effect { fail, drop };

// Armed for its lifetime: the last plan armed is the one that counts; when
// it goes, the one armed before it counts again.
class Db_Fault_Plan {
 public:
  // Hits the `nth` call at `point` (1 is the next one) on `only`, or on any
  // connection when `only` is null.
  Db_Fault_Plan(Db_Fault_Point point, int nth, Db_Fault_Effect effect = Db_Fault_Effect::fail,
                const Db_Connection* only = nullptr);
  ~Db_Fault_Plan();
  Db_Fault_Plan(const Db_Fault_Plan&) = delete;
  Db_Fault_Plan& operator=(const Db_Fault_Plan&) = delete;

  // Whether the hit came.
  bool hit() const { return hit_; }
  // Calls at the plan's point counted so far (on its connection).
  int seen() const { return seen_; }

  // For the connections: counts a call at `point` on `db`; true, with the
  // effect in `effect`, when this is the call the armed plan hits.
  static bool take(Db_Fault_Point point, const Db_Connection* db, Db_Fault_Effect& effect);

 private:
  Db_Fault_Point point_;
  int nth_;
  Db_Fault_Effect effect_;
  const Db_Connection* only_;
  int seen_ = 0;
  bool hit_ = false;
  Db_Fault_Plan* previous_;
};

// Armed for its lifetime, like a plan (the last one armed counts).
class Db_Lock_Wait_Watch {
 public:
  // `waiting` runs, on the waiting connection's thread, each time a
  // connection begins to wait for a lock another connection holds; it may
  // release that lock through the other connection (never through the
  // waiting one).
  explicit Db_Lock_Wait_Watch(std::function<void()> waiting);
  ~Db_Lock_Wait_Watch();
  Db_Lock_Wait_Watch(const Db_Lock_Wait_Watch&) = delete;
  Db_Lock_Wait_Watch& operator=(const Db_Lock_Wait_Watch&) = delete;

  // The waits begun so far.
  int waits() const { return waits_; }

  // For the engines: a connection begins to wait for a lock.
  static void note_wait();

 private:
  std::function<void()> waiting_;
  int waits_ = 0;
  Db_Lock_Wait_Watch* previous_;
};

// Armed for its lifetime, like a plan (the last one armed counts).
class Db_Lock_Wait_Limit {
 public:
  // Waits of at most `ms` milliseconds (MariaDB: the whole seconds above).
  explicit Db_Lock_Wait_Limit(int ms);
  ~Db_Lock_Wait_Limit();
  Db_Lock_Wait_Limit(const Db_Lock_Wait_Limit&) = delete;
  Db_Lock_Wait_Limit& operator=(const Db_Lock_Wait_Limit&) = delete;

  // For the engines: the armed limit in milliseconds, or `usual` when none
  // is armed.
  static int ms_or(int usual);

 private:
  int ms_;
  Db_Lock_Wait_Limit* previous_;
};

// Armed for its lifetime, like a plan (the last one armed counts).
class Db_Statement_Trace {
 public:
  // Keeps the statements of `only`, or of every connection when it is null.
  explicit Db_Statement_Trace(const Db_Connection* only = nullptr);
  ~Db_Statement_Trace();
  Db_Statement_Trace(const Db_Statement_Trace&) = delete;
  Db_Statement_Trace& operator=(const Db_Statement_Trace&) = delete;

  // The texts in the order the statements ran.
  const std::vector<std::string>& statements() const { return statements_; }
  void clear() { statements_.clear(); }

  // For the connections: `db` sends the statement text to its engine.
  static void note(const Db_Connection* db, const std::string& sql);

 private:
  const Db_Connection* only_;
  std::vector<std::string> statements_;
  Db_Statement_Trace* previous_;
};

}  // namespace vdo
