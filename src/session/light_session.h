// The light session context: the per-session state of a session (basic
// record, flags, dictionary cache, access times) without connections or
// transaction work, in a global list of its own with the lookup rules of
// the session list (session/session_state.h) and a lock of its own.
//
// The list is made at start-up after the session list, with one default
// light session. In single-session mode that default attaches the default
// session's basic record (its create count becomes 2) and leaves the
// default session id as it was.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "session/session_state.h"

namespace vdo {

// The state alone: its company writer touches no connection, its path
// writer resets nothing, `load_main_params` reads nothing and
// `load_security` answers 0 (those of `o_session_state`).
class o_session_class : public o_session_state {
 public:
  explicit o_session_class(const std::string& s_id) : o_session_state(s_id) {}
};

class o_session_class_list : public o_session_state_list {
 public:
  // Guarded by `Session_Class_Lock`.
  o_session_class_list();
  ~o_session_class_list() override;

  o_session_class* get_item(int index) const {
    return static_cast<o_session_class*>(o_session_state_list::get_item(index));
  }
  o_session_class* default_session() const { return static_cast<o_session_class*>(f_default); }
  o_session_class* get_session(const std::string& session_id) {
    return static_cast<o_session_class*>(o_session_state_list::get_session(session_id));
  }
  o_session_class* add_new_session(const std::string& session_id) {
    return static_cast<o_session_class*>(o_session_state_list::add_new_session(session_id));
  }
  o_session_class* add_session_with_data(const std::string& session_id, const std::string& account_id,
                                const std::string& path, const std::string& comp_id) {
    return static_cast<o_session_class*>(o_session_state_list::add_session_with_data(session_id, account_id, path, comp_id));
  }
  o_session_class* get_new_session_with_path(const std::string& path) {
    return static_cast<o_session_class*>(o_session_state_list::get_new_session_with_path(path));
  }
  o_session_class* get_new_session() { return static_cast<o_session_class*>(o_session_state_list::get_new_session()); }

 protected:
  std::unique_ptr<o_session_state> new_session(const std::string& session_id) override;
};

// The light session lock.
std::recursive_mutex& Session_Class_Lock();

// The global light list between start-up and shutdown; null outside them.
o_session_class_list* Session_Class_List();
// Makes `list` the global light list (not owned) and returns the previous
// one.
o_session_class_list* Set_Session_Class_List(o_session_class_list* list);

// Start-up step after `Create_Default_Session`: the default light session
// becomes a new light session. In single-session mode it shares the default
// session's record and id; in multi-session mode it gets a record of its
// own, and the default session id stays the session context's.
o_session_class* Create_Default_Session_Class();

}  // namespace vdo
