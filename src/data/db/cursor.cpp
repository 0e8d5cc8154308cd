// The engine-neutral part of a cursor: its store, its states, its place in
// the connection's list of open cursors.
#include "data/db/cursor.h"

#include <utility>

namespace vdo {

Db_Cursor::Db_Cursor(Db_Cursor_Owner& owner) : owner_(&owner) { owner.enrol_cursor(this); }

Db_Cursor::~Db_Cursor() {
  if (owner_ != nullptr) owner_->leave_cursor(this);
}

void Db_Cursor::end(State state, std::string error) {
  if (state_ != State::reading) return;
  release();
  state_ = state;
  error_ = std::move(error);
}

int Db_Cursor::read_one(Row& row) {
  if (owner_ == nullptr) {
    end(State::failed, "the connection is closed");
    return -1;
  }
  if (std::string why; owner_->planned_read_fault(why)) {
    // A drop closed the connection and detached this cursor already: the
    // planned reason replaces the one the detach left.
    state_ = State::reading;
    end(State::failed, std::move(why));
    return -1;
  }
  std::string error;
  const int got = step(row, error);
  if (got > 0) return 1;
  if (got == 0) {
    end(State::done, {});
    return 0;
  }
  // A lost connection has detached the cursor (failed, "closed"): the
  // engine's reason is the one to keep.
  state_ = State::reading;
  end(State::failed, std::move(error));
  return -1;
}

int Db_Cursor::fetch(Row& row, std::string& error) {
  if (!store_.empty()) {
    row = std::move(store_.front());
    store_.pop_front();
    return 1;
  }
  if (state_ == State::done) return 0;
  if (state_ == State::failed) {
    error = error_;
    return -1;
  }
  const int got = read_one(row);
  if (got < 0) error = error_;
  return got;
}

void Db_Cursor::read_rest() {
  Row row;
  while (state_ == State::reading && read_one(row) > 0) store_.push_back(std::move(row));
}

void Db_Cursor::detach() {
  end(State::failed, "the connection was closed while the rows were read");
  owner_ = nullptr;
}

}  // namespace vdo
