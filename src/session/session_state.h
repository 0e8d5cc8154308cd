// What the session context (session/session.h) and the light session
// context (session/light_session.h) share: the per-session state around the
// basic session record (session data, logical flags, dictionary cache,
// access times) and the list that finds sessions by id.
//
// A session attaches the basic record of its id when it is made and
// releases it when it is freed (session/basic_session.h). Its own kinds
// differ only in what touches connections and parameters: the virtual
// `Setcomp_id`, `reset_db_infos`, `load_main_params` and `load_security`.
//
// Finding a session by id (`o_session_state_list::get_session`):
//   - a blank id, or any id in single-session mode: the default session,
//     with nothing else done (no expiry, no time stamp);
//   - otherwise expired sessions are removed first (not the default; idle
//     for 1500 seconds or more), then the first session of that exact id is
//     taken (its parameters loaded when they were not); the id "XX" not
//     found makes the fallback session "XX"; any other unknown id is given
//     that one fallback session, made once (with the account "XX") and
//     reused by every later unknown id; a fallback session has the program
//     folder as its data path and the company "001"; the session found
//     gets its access time.
// Times come from the clock of core/globals.h.
//
// Every list is guarded by a re-entrant lock it is given: held while a
// session is made and appended, and for the lookups.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/param_list.h"
#include "core/types.h"
#include "data/dict_list.h"
#include "session/basic_session.h"

namespace vdo {

// The moment of the clock as milliseconds from the calendar's origin.
long long Session_Clock_Millis();

class o_session_state {
 public:
  // Attaches the basic record of `s_id`; both times are now.
  explicit o_session_state(const std::string& s_id);
  // Releases the basic record of its `session_id`.
  virtual ~o_session_state();
  o_session_state(const o_session_state&) = delete;
  o_session_state& operator=(const o_session_state&) = delete;

  // The attached record; null when made before start-up.
  o_basic_session* basic_session() const { return f_basic_session; }

  // ---- Properties on the record
  // The record's id; the default session id without a record.
  std::string session_id() const;
  std::string user_id() const;
  void Setuser_id(const std::string& user_id);
  // The user type's one letter, and the type it names.
  std::string user_type_text() const;
  void Setuser_type_text(const std::string& letter);
  T_User_Type user_type() const;
  void Setuser_type(T_User_Type type);
  // The data path. Writing a different one stores it and then
  // `reset_db_infos`.
  std::string path() const;
  void Setpath(const std::string& path);
  // A blank prefix is ignored.
  std::string site_id_prefix() const;
  void Setsite_id_prefix(const std::string& prefix);
  std::string site_account_id() const;
  void Setsite_account_id(const std::string& account_id);
  std::string consolid_comp_id() const;
  void Setconsolid_comp_id(const std::string& comp_id);
  std::string server_id() const;
  std::string comp_id() const;
  // Sets the record's company (and, for a session context, that of its
  // listed connections).
  virtual void Setcomp_id(const std::string& comp_id);

  // ---- Logical flags of the session
  T_Logic get_logic_param(const std::string& param_id) const { return f_params_list.get_param_logic(param_id); }
  void put_logic_param(const std::string& param_id, T_Logic v) { f_params_list.add_param_logic(param_id, v); }

  // ---- Session data as fields: "PATH", "ACCOUNT_ID", "USER_ID",
  // "COMP_ID", "SITE_ID_PREFIX", "CONSOLID_COMP_ID".
  // A blank field changes nothing. "PATH" goes through `Setpath`; "COMP_ID"
  // replaces the record's company directly. A path given or a company
  // changed loads the parameters again (`load_main_params`).
  void set_session_data(const O_Flds& flds);
  // Clears the list and adds the six text fields in that order.
  void get_session_data(O_Flds& flds) const;

  // ---- Access times
  void set_access_time();
  long long last_access_millis() const { return f_last_access_time; }
  long long init_millis() const { return f_init_time; }
  // Whole seconds since the last access.
  int idle_seconds() const;
  // Not the default session and idle for 1500 seconds or more.
  bool is_expired() const;

  // ---- Parameters and security
  // 0 when the record's parameters are loaded; otherwise -1, and in
  // multi-session mode the record is marked loaded (a failed load is not
  // retried). Reads nothing: the session context reads the stored
  // parameters (session/session.h).
  virtual int load_main_params();
  // Called after the path changed.
  virtual void reset_db_infos() {}
  // The security record of the session's user; 0 (nothing is loaded yet).
  virtual int load_security() { return 0; }

  // The dictionary cache, one list per company.
  o_comp_dict_lists& dict_list() { return f_dict_list; }
  const o_comp_dict_lists& dict_list() const { return f_dict_list; }
  // The transaction nesting depth; 0 outside a transaction.
  int in_transaction() const { return f_in_transaction; }
  void Setin_transaction(int depth) { f_in_transaction = depth; }

 protected:
  o_basic_session* f_basic_session = nullptr;
  o_comp_dict_lists f_dict_list;
  int f_in_transaction = 0;
  long long f_init_time = 0;
  long long f_last_access_time = 0;
  o_param_list f_params_list;
};

class o_session_state_list {
 public:
  explicit o_session_state_list(std::recursive_mutex& lock) : f_lock(lock) {}
  virtual ~o_session_state_list();
  o_session_state_list(const o_session_state_list&) = delete;
  o_session_state_list& operator=(const o_session_state_list&) = delete;

  std::recursive_mutex& lock() const { return f_lock; }
  int count() const { return static_cast<int>(f_items.size()); }
  // The session at the index; null outside the list.
  o_session_state* get_item(int index) const;
  // Frees the session at the index and puts `session` there (ignored
  // outside the list).
  void set_item(int index, std::unique_ptr<o_session_state> session);

  // The default session; null before `create_default`.
  o_session_state* default_session() const { return f_default; }
  // The default session becomes `get_new_session`; with `publish_id` the
  // default session id becomes its `session_id`.
  o_session_state* create_default(bool publish_id);

  // A new session of that id (a blank id: `New_Session_Id`), appended
  // under the lock.
  o_session_state* add_new_session(const std::string& session_id);
  // `add_new_session`, then the record's account, path and company.
  o_session_state* add_session_with_data(const std::string& session_id, const std::string& account_id,
                                         const std::string& path, const std::string& comp_id);
  // A new session with a new id, the path and the company "001".
  o_session_state* get_new_session_with_path(const std::string& path);
  // In single-session mode the default session when there is one;
  // otherwise `get_new_session_with_path` of the program folder.
  o_session_state* get_new_session();
  std::string get_new_path_session_id(const std::string& path);
  std::string get_new_session_id();

  // The lookup described at the top of the file.
  o_session_state* get_session(const std::string& session_id);
  // The index of the first session of that exact id; -1.
  int index_of_session(const std::string& session_id) const;
  // Multi-session mode: frees every expired session, last to first.
  void remove_expired_sessions();
  // Frees the first session of that id: 0; -1 when none.
  int delete_session(const std::string& session_id);
  // The record's error number of the session found; -1 when none.
  int get_session_error(const std::string& session_id);
  void set_session_error(const std::string& session_id, int error_no);

 protected:
  // A new session of this list's kind.
  virtual std::unique_ptr<o_session_state> new_session(const std::string& session_id) = 0;

  std::recursive_mutex& f_lock;
  std::vector<std::unique_ptr<o_session_state>> f_items;
  o_session_state* f_default = nullptr;
};

}  // namespace vdo
