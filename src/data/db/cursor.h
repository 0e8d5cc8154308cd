// An open select of a connection, read a row at a time: the source of a
// lazy result (data/db/result.h). Private to src/data/db/: each engine
// derives its own, holding its engine statement.
//
// States and the calls that move between them:
//   reading --a read finds no more rows--> done: the statement freed;
//   reading --a read fails, or the connection closes (detach)--> failed:
//     the statement freed; every later read fails with the same reason;
//   reading --read_rest()--> done or failed: every remaining row read into
//     the cursor's own store, which later reads hand out first.
// The connection calls read_rest() on each of its open cursors before a
// statement that writes and before a transaction begins or ends, so that a
// lazy result keeps the rows of the moment it opened and a rollback never
// cuts one half-read. A test's fault plan can hit any row read from the
// engine (Db_Fault_Point::read, data/db/faults.h).
//
// A cursor knows its connection only as the owner below, which the
// connection implements: this header stands below data/db/connection.h.
#pragma once

#include <deque>
#include <string>

#include "data/db/result.h"

namespace vdo {

class Db_Cursor;

// What a cursor asks of the connection it reads on.
class Db_Cursor_Owner {
 public:
  // Adds the cursor to the owner's open cursors, or takes it off.
  virtual void enrol_cursor(Db_Cursor* cursor) = 0;
  virtual void leave_cursor(Db_Cursor* cursor) = 0;
  // Whether a test's fault plan fails this row read: true with the reason
  // in `why` (a planned drop has closed the owner by then, which detached
  // its cursors).
  virtual bool planned_read_fault(std::string& why) = 0;

 protected:
  ~Db_Cursor_Owner() = default;
};

class Db_Cursor : public Db_Row_Source {
 public:
  // Registers with `owner`, which must be open.
  explicit Db_Cursor(Db_Cursor_Owner& owner);
  // Unregisters. A derived cursor frees its engine statement in its own
  // destructor (release()), before this one runs.
  ~Db_Cursor() override;
  Db_Cursor(const Db_Cursor&) = delete;
  Db_Cursor& operator=(const Db_Cursor&) = delete;

  int fetch(Row& row, std::string& error) override;

  // For the connection: reads every remaining row into the store and frees
  // the statement (a failure on the way is kept for the read that reaches it).
  void read_rest();
  // For the connection, as it closes: frees the statement; reads of rows
  // not read yet fail.
  void detach();

 protected:
  // The engine reads the next row into `row`: 1; 0 at the end; -1 on failure,
  // with the reason in `error` (also recorded as the connection's error).
  // The engine may close its connection on the way (a lost one), which
  // detaches this cursor; it must not touch its statement after that.
  virtual int step(Row& row, std::string& error) = 0;
  // Frees the engine statement; called again after that, does nothing.
  virtual void release() = 0;

  Db_Cursor_Owner* owner() const { return owner_; }

 private:
  enum class State { reading, done, failed };
  // One row from the engine, through the fault plan's read point.
  int read_one(Row& row);
  void end(State state, std::string error);

  Db_Cursor_Owner* owner_;
  std::deque<Row> store_;
  State state_ = State::reading;
  std::string error_;
};

}  // namespace vdo
