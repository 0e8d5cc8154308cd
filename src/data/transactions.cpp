// Driver transactions of a connection and the nested transactions of a
// session.
#include "data/transactions.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "core/dialect.h"
#include "core/session_info.h"
#include "data/session_trans.h"
#include "core/text.h"
#include "core/status.h"
#include "data/db_info.h"
#include "data/engine_file.h"

namespace vdo {

// ---------------------------------------------------------------------------
// One connection

int O_DB_Info::note_session_failure(int rc) {
  const std::string session_id = Getsession_id();
  if (Session_In_Transaction(session_id) > 0 && Get_Session_Error_No(session_id) == 0)
    Set_Session_Error_No(session_id, rc);
  return rc;
}

void O_DB_Info::log_lost_transaction(const std::string& what) {
  Log_DB_Error(Getsession_id(), what + " Db : Driver =<" + connection_text(),
               "transaction ended by the database before its end: its changes may be committed or lost ");
}

int O_DB_Info::Start_Transaction() {
  if (Is_Sql() == kLogicFalse) return 0;
  const std::string session_id = Getsession_id();
  int open_rc = 0;
  if (!Connected()) open_rc = DBE_Has_Connections() ? Connect_DB() : kErr_No_Connection;
  if (!f_FDAC_DB) {
    Log_DB_Error(session_id, "start trans. Db : Driver =<" + connection_text(), "start trans. for non exist db ");
    return note_session_failure(kErr_No_Connection);
  }
  if (!Connected()) {
    Log_DB_Error(session_id, "start trans. error - Db  : Driver =<" + connection_text(),
                 "start trans. for closed db ");
    return note_session_failure(open_rc != 0 ? open_rc : kErr_Db_Not_Open);
  }
  if (In_Transaction()) return 0;
  // Begun here before and no longer open: the engine ended it by itself.
  // A new transaction keeps what follows undoable; the loss fails the save.
  const bool lost = f_FDAC_DB->trans_begun;
  f_FDAC_DB->trans_begun = false;
  if (lost) log_lost_transaction("start trans.");
  if (!f_FDAC_DB->db->begin()) {
    Log_DB_Error(session_id, "exception error in start trans. Db : Driver =<" + connection_text(),
                 f_FDAC_DB->db->last_error().message);
    return note_session_failure(kErr_Cannot_Commit);
  }
  f_FDAC_DB->trans_begun = true;
  return lost ? note_session_failure(kErr_Cannot_Commit) : 0;
}

int O_DB_Info::Commit_DB() {
  const std::string session_id = Getsession_id();
  if (!f_FDAC_DB) {
    Log_DB_Error(session_id, "commit Db : Driver =<" + connection_text(), "commit for non exist db ");
    return kErr_No_Connection;
  }
  if (Is_Sql() == kLogicFalse) return kErr_Cannot_Commit;
  // Whatever was begun ends here.
  const bool begun = f_FDAC_DB->trans_begun;
  f_FDAC_DB->trans_begun = false;
  if (!Connected()) {
    Log_DB_Error(session_id, "commit Db : Driver =<" + connection_text(), "commit for closed db ");
    return kErr_Db_Not_Open;
  }
  if (!In_Transaction()) {
    if (begun)
      log_lost_transaction("commit");
    else if (DB_Type() == DATA_DB_TYPE)
      Log_DB_Error(session_id,
                   "commit Db : db_type =<" + DB_Type2Text(DB_Type()) + "> Driver =<" + connection_text(),
                   "commit not in trans. db ");
    return kErr_Cannot_Commit;
  }
  const bool committed = f_FDAC_DB->db->commit();
  const std::string message = f_FDAC_DB->db->last_error().message;
  int rc = refresh_DB();
  if (!committed) {
    rc = kErr_Cannot_Commit;
    Log_DB_Error(session_id, "commit Db error : Driver =<" + connection_text(), message);
  }
  return rc;
}

int O_DB_Info::Rollback_DB() {
  const std::string session_id = Getsession_id();
  if (Is_Sql() == kLogicFalse) return kErr_Rollback;
  if (!f_FDAC_DB) {
    Log_DB_Error(session_id, "rollback Db : Driver =<" + connection_text(), "rollback for non exist db ");
    return kErr_No_Connection;
  }
  const bool begun = f_FDAC_DB->trans_begun;
  f_FDAC_DB->trans_begun = false;
  if (!Connected()) {
    Log_DB_Error(session_id, "rollback Db : Driver =<" + connection_text(), "rollback for closed db ");
    return kErr_Db_Not_Open;
  }
  if (!In_Transaction()) {
    if (begun)
      log_lost_transaction("rollback");
    else if (DB_Type() == DATA_DB_TYPE)
      Log_DB_Error(session_id,
                   "rollback Db : db_type =<" + DB_Type2Text(DB_Type()) + "> Driver =<" + connection_text(),
                   "rollback not in trans. db ");
    return kErr_Rollback;
  }
  const bool rolled_back = f_FDAC_DB->db->rollback();
  const std::string message = f_FDAC_DB->db->last_error().message;
  int rc = refresh_DB();
  if (!rolled_back) {
    rc = kErr_Rollback;
    Log_DB_Error(session_id, "rollback Db error : Driver =<" + connection_text(), message);
  }
  return rc;
}

int O_DB_Info::end_Transaction() {
  if (!In_Transaction() && !Transaction_Lost()) return 0;
  // A lost transaction makes both fail, logged; its status then also rolls
  // the rest of the session's save back.
  const int rc = Get_Session_Error_No(Getsession_id()) != 0 ? Rollback_DB() : Commit_DB();
  return rc != 0 ? note_session_failure(rc) : 0;
}

int O_DB_Info::refresh_DB() {
  if (!f_FDAC_DB) {
    Log_DB_Error(Getsession_id(), "refresh Db : Driver =<" + connection_text(), "start trans. for non exist db ");
    return kErr_No_Connection;
  }
  // What a close ends ends here too (`Close_Abs_DB`); the engine connects
  // again, or renews its connection in place where it has no server session.
  f_FDAC_DB->trans_begun = false;
  int rc = 0;
  if (!f_FDAC_DB->db->reconnect()) {
    rc = kErr_Cannot_Open_Db;
    Log_DB_Error(Getsession_id(), "refresh Db error : Driver =<" + connection_text(),
                 f_FDAC_DB->db->last_error().message);
  }
  return rc;
}

// ---------------------------------------------------------------------------
// The session

namespace {

// Whether a covered connection lacks the server part of its record and so
// takes the first connection's record: no driver, or no server (an embedded
// "SQLITE" file has none and needs none).
bool lacks_server(const O_DB_Info& info) {
  if (Trim_Text(info.Driver_Name()).empty()) return true;
  return !Dialect_Of(info.Driver_Name()).file_database && Trim_Text(info.Server_Name()).empty();
}

// Holds the session services' transaction lock for a scope.
class trans_lock {
 public:
  trans_lock() : f_state(Session_Trans_State()) { f_state.Lock_Session_Trans(); }
  ~trans_lock() { f_state.Unlock_Session_Trans(); }
  trans_lock(const trans_lock&) = delete;
  trans_lock& operator=(const trans_lock&) = delete;

 private:
  O_Session_Trans_State& f_state;
};

// Ends the transaction on every covered connection by the error number,
// then clears the depth and, unless a forced connection was ended (whose
// save reads the number itself), the error number. The result as
// `End_Session_Trans` says. A connection whose transaction the engine ended
// by itself fails the save before any connection commits, so that the
// others roll back.
int end_session(const std::string& session_id, int error_no) {
  const bool forced = Session_Trans_Is_Forced(session_id);
  const std::vector<O_DB_Info*> infos = Get_Session_Trans_DB_Infos(session_id);
  if (error_no == 0)
    for (O_DB_Info* info : infos)
      if (info != nullptr && info->Transaction_Lost()) {
        error_no = kErr_Cannot_Commit;
        Set_Session_Error_No(session_id, error_no);
        break;
      }
  for (O_DB_Info* info : infos) {
    if (info == nullptr) continue;
    const int rc = info->end_Transaction();
    if (rc != 0 && error_no == 0) {
      error_no = rc;
      Set_Session_Error_No(session_id, rc);
    }
  }
  if (!forced) Set_Session_Error_No(session_id, 0);
  Set_Session_Trans_Depth(session_id, 0);
  return error_no;
}

// The tasks left for after each session's outermost commit.
std::mutex& commit_tasks_mutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::vector<std::function<void()>>>& commit_tasks() {
  static std::map<std::string, std::vector<std::function<void()>>> tasks;
  return tasks;
}
std::vector<std::function<void()>> take_commit_tasks(const std::string& session_id) {
  std::lock_guard<std::mutex> guard(commit_tasks_mutex());
  auto it = commit_tasks().find(session_id);
  if (it == commit_tasks().end()) return {};
  std::vector<std::function<void()>> tasks = std::move(it->second);
  commit_tasks().erase(it);
  return tasks;
}

}  // namespace

void After_Session_Commit(const std::string& session_id, std::function<void()> task) {
  if (!task) return;
  if (Session_In_Transaction(session_id) <= 0) {
    task();
    return;
  }
  std::lock_guard<std::mutex> guard(commit_tasks_mutex());
  commit_tasks()[session_id].push_back(std::move(task));
}

int Start_Session_Trans(const std::string& session_id) {
  trans_lock lock;
  const int depth = std::max(Session_In_Transaction(session_id), 0);
  // An error of an enclosing save survives a nested start.
  if (depth == 0) Set_Session_Error_No(session_id, 0);
  Set_Session_Trans_Depth(session_id, depth + 1);
  const std::vector<O_DB_Info*> infos = Get_Session_Trans_DB_Infos(session_id);
  int result = 0;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    if (infos[i] == nullptr) continue;
    if (i > 0 && infos[0] != nullptr && lacks_server(*infos[i])) infos[i]->Assign_DB_Data(*infos[0]);
    const int rc = infos[i]->Start_Transaction();
    if (result == 0) result = rc;
  }
  // An outermost start that failed (a connection busy past its wait, or
  // closed) leaves no transaction behind, whether or not its caller ends
  // it: what began rolls back and the depth is 0 again. The error number
  // stays for the caller to read until the next start clears it.
  if (result != 0 && depth == 0) {
    for (O_DB_Info* info : infos)
      if (info != nullptr && (info->In_Transaction() || info->Transaction_Lost())) info->Rollback_DB();
    Set_Session_Trans_Depth(session_id, 0);
  }
  // Tasks of an earlier transaction that never ended are not this one's.
  if (depth == 0) take_commit_tasks(session_id);
  return result;
}

int End_Session_Trans(const std::string& session_id) {
  const int error_no = Get_Session_Error_No(session_id);
  std::vector<std::function<void()>> tasks;
  int result = 0;
  {
    trans_lock lock;
    const int depth = Session_In_Transaction(session_id) - 1;
    if (depth > 0) {
      Set_Session_Trans_Depth(session_id, depth);
      return error_no;
    }
    result = end_session(session_id, error_no);
    tasks = take_commit_tasks(session_id);
  }
  // Outside the lock: a task may read, or start a transaction of its own.
  if (result == 0)
    for (const std::function<void()>& task : tasks) task();
  return result;
}

int Close_Session_Trans(const std::string& session_id) {
  trans_lock lock;
  Set_Session_Trans_Depth(session_id, 1);
  return End_Session_Trans(session_id);
}

}  // namespace vdo
