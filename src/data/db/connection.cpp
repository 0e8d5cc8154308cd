// The checks every engine shares.
#include "data/db/connection.h"

#include <algorithm>

#include "core/dialect.h"
#include "data/db/cursor.h"
#include "data/db/faults.h"

namespace vdo {

// Returning false lets a caller record and report a failure in one statement, as in "return
// fail(...)".
bool Db_Connection::fail(Db_Error_Kind kind, int native_code, std::string message) {
  const std::string& password = params_.password;
  if (!password.empty()) {
    // The search resumes after the four stars, so a password made of stars cannot match its own
    // replacement and loop forever.
    for (std::size_t at = message.find(password); at != std::string::npos;
         at = message.find(password, at + 4))
      message.replace(at, password.size(), "****");
  }
  error_ = Db_Error{kind, native_code, std::move(message)};
  return false;
}

bool Is_Duplicate_Key_Refusal(const Db_Connection& db) {
  const Db_Error& error = db.last_error();
  if (!error.refused()) return false;
  // SQLite: SQLITE_CONSTRAINT_UNIQUE, SQLITE_CONSTRAINT_PRIMARYKEY;
  // MariaDB: ER_DUP_ENTRY, ER_DUP_ENTRY_WITH_KEY_NAME.
  switch (Dialect_Of(db.params().driver).backend) {
    case Db_Backend::sqlite:
      // The whole extended code is compared: both values share the low byte 19 with every other
      // SQLite constraint failure, so testing that byte alone would take a NOT NULL refusal for a
      // duplicate key.
      return error.native_code == 2067 || error.native_code == 1555;
    case Db_Backend::mariadb:
      return error.native_code == 1062 || error.native_code == 1586;
    case Db_Backend::none:
      break;
  }
  return false;
}

bool Is_Lock_Refusal(const Db_Connection& db) {
  const Db_Error& error = db.last_error();
  if (!error.refused()) return false;
  // SQLite: SQLITE_BUSY, SQLITE_LOCKED and their extended codes;
  // MariaDB: ER_LOCK_WAIT_TIMEOUT, ER_LOCK_DEADLOCK.
  switch (Dialect_Of(db.params().driver).backend) {
    case Db_Backend::sqlite:
      // SQLite keeps the primary code in the low byte: 517 (a busy snapshot) & 0xff gives 5, so it
      // counts as busy.
      return (error.native_code & 0xff) == 5 || (error.native_code & 0xff) == 6;
    case Db_Backend::mariadb:
      return error.native_code == 1205 || error.native_code == 1213;
    case Db_Backend::none:
      break;
  }
  return false;
}

bool Db_Connection::fail_not_open() {
  return fail(Db_Error_Kind::connection, 0, "the connection is not open");
}

bool Db_Connection::planned_fault(Db_Fault_Point point) {
  Db_Fault_Effect effect = Db_Fault_Effect::fail;
  if (!Db_Fault_Plan::take(point, this, effect)) return false;
  // fail() returns false, so the negation answers "a fault was hit". Native code 0 matches neither
  // Is_Duplicate_Key_Refusal nor Is_Lock_Refusal, so callers see a plain refusal.
  if (effect == Db_Fault_Effect::fail) return !fail(Db_Error_Kind::refused, 0, "planned failure");
  do_close();
  rows_affected_ = 0;
  // Recorded after do_close(), so the planned loss is the error that stays.
  return !fail(Db_Error_Kind::connection, 0, "planned loss of the connection");
}

bool Db_Connection::open() {
  error_ = {};
  if (is_open()) return true;
  return do_open();
}

void Db_Connection::close() {
  error_ = {};
  rows_affected_ = 0;
  if (is_open()) do_close();
}

bool Db_Connection::reconnect() {
  error_ = {};
  rows_affected_ = 0;
  // When the renewal in place fails, close() clears whatever error it left and open() decides the
  // outcome.
  if (is_open() && do_renew()) return true;
  close();
  return open();
}

std::unique_ptr<Db_Cursor> Db_Connection::do_open_cursor(const Sql_Statement&, std::vector<Column_Info>&) {
  fail(Db_Error_Kind::other, 0, "the engine cannot read rows on demand");
  return nullptr;
}

void Db_Connection::leave_cursor(Db_Cursor* cursor) {
  // A cursor no longer listed, as after close_cursors(), is simply not found.
  cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), cursor), cursors_.end());
}

bool Db_Connection::planned_read_fault(std::string& why) {
  if (!planned_fault(Db_Fault_Point::read)) return false;
  why = error_.message;
  return true;
}

void Db_Connection::close_cursors() {
  // The list is emptied before any cursor is detached, so one that leaves meanwhile does not
  // change the vector being walked.
  const std::vector<Db_Cursor*> open = std::move(cursors_);
  cursors_.clear();
  for (Db_Cursor* cursor : open) cursor->detach();
}

void Db_Connection::read_cursors_rest() {
  // A read may drop the connection, which empties the list: walk a copy.
  const std::vector<Db_Cursor*> open = cursors_;
  // An earlier cursor's read may have made this one leave, so its pointer is looked up in the live
  // list before it is used.
  for (Db_Cursor* cursor : open)
    if (std::find(cursors_.begin(), cursors_.end(), cursor) != cursors_.end()) cursor->read_rest();
}

bool Db_Connection::begin() {
  // Reading comes before the error is cleared and the connection checked: a read may record an
  // error of its own or lose the connection.
  read_cursors_rest();
  error_ = {};
  if (!is_open()) return fail_not_open();
  if (in_transaction()) return fail(Db_Error_Kind::other, 0, "a transaction is already active");
  return do_begin();
}

bool Db_Connection::commit() {
  read_cursors_rest();
  error_ = {};
  if (!is_open()) return fail_not_open();
  if (!in_transaction()) return fail(Db_Error_Kind::other, 0, "no transaction is active");
  // A planned fault skips do_commit(), so the transaction is still open and is rolled back below
  // like one whose commit failed.
  if (!planned_fault(Db_Fault_Point::commit) && do_commit()) return true;
  // The rollback may record its own error, so the commit's is kept aside and put back.
  const Db_Error commit_error = error_;
  if (in_transaction()) do_rollback();
  error_ = commit_error;
  return false;
}

bool Db_Connection::rollback() {
  read_cursors_rest();
  error_ = {};
  if (!is_open()) return fail_not_open();
  if (!in_transaction()) return fail(Db_Error_Kind::other, 0, "no transaction is active");
  return do_rollback();
}

bool Db_Connection::table_names(std::vector<std::string>& names) {
  error_ = {};
  names.clear();
  if (!is_open()) return fail_not_open();
  if (!do_table_names(names)) {
    // Names gathered before the failure are dropped, so the caller never gets a partial list.
    names.clear();
    return false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

bool Db_Connection::check_ready(const Sql_Statement& statement) {
  if (!is_open()) return fail_not_open();
  // A text that an engine would read otherwise than the lexer (an open
  // comment swallowing what follows, say) never reaches it.
  if (!statement.refusal().empty())
    return fail(Db_Error_Kind::refused, 0, "the statement is refused: " + statement.refusal());
  // An engine stops reading a statement text at a NUL byte; values with NUL
  // bytes travel as parameters.
  if (statement.engine_text().find('\0') != std::string::npos)
    return fail(Db_Error_Kind::other, 0, "the statement text holds a NUL byte");
  if (const std::string name = statement.first_unbound(); !name.empty())
    return fail(Db_Error_Kind::other, 0, "the parameter :" + name + " has no value");
  return true;
}

bool Db_Connection::select(const Sql_Statement& statement, Db_Result& result) {
  result.clear();
  // Rows gather outside the result, which therefore stays cleared when the run fails halfway.
  Db_Result::collector rows;
  if (!select_rows(statement, rows)) return false;
  rows.load_into(result);
  return true;
}

bool Db_Connection::select_rows(const Sql_Statement& statement, Db_Row_Sink& sink) {
  error_ = {};
  rows_affected_ = 0;
  if (!check_ready(statement) || planned_fault(Db_Fault_Point::prepare)) return false;
  // Noted only past the checks and the prepare fault, so the trace leaves out statements stopped
  // before the engine.
  Db_Statement_Trace::note(this, statement.sql());
  return do_run(statement, &sink) && !planned_fault(Db_Fault_Point::step);
}

bool Db_Connection::select_lazy(const Sql_Statement& statement, Db_Result& result) {
  result.clear();
  error_ = {};
  rows_affected_ = 0;
  if (!check_ready(statement) || planned_fault(Db_Fault_Point::prepare)) return false;
  Db_Statement_Trace::note(this, statement.sql());
  std::vector<Column_Info> columns;
  std::unique_ptr<Db_Cursor> cursor = do_open_cursor(statement, columns);
  if (!cursor) return false;
  if (planned_fault(Db_Fault_Point::step)) return false;
  // A first read that failed may have recorded its error already, a planned fault for instance;
  // only when none is recorded does the result's own message become the error.
  if (!result.load_lazy(std::move(columns), std::move(cursor)))
    return error_.ok() ? fail(Db_Error_Kind::refused, 0, result.read_error()) : false;
  return true;
}

bool Db_Connection::execute(const Sql_Statement& statement) {
  read_cursors_rest();
  error_ = {};
  rows_affected_ = 0;
  if (!check_ready(statement) || planned_fault(Db_Fault_Point::prepare)) return false;
  Db_Statement_Trace::note(this, statement.sql());
  // The step fault is tested after do_run(), so false can be returned for a statement that the
  // engine has already carried out.
  return do_run(statement, nullptr) && !planned_fault(Db_Fault_Point::step);
}

}  // namespace vdo
