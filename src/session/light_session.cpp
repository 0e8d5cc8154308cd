// The light session context and its global list.
#include "session/light_session.h"

#include "core/globals.h"

namespace vdo {

namespace {

o_session_class_list* g_light = nullptr;

}  // namespace

o_session_class_list::o_session_class_list() : o_session_state_list(Session_Class_Lock()) {}

o_session_class_list::~o_session_class_list() {
  std::lock_guard<std::recursive_mutex> guard(f_lock);
  while (!f_items.empty()) f_items.pop_back();
  f_default = nullptr;
}

std::unique_ptr<o_session_state> o_session_class_list::new_session(const std::string& session_id) {
  return std::make_unique<o_session_class>(session_id);
}

std::recursive_mutex& Session_Class_Lock() {
  static std::recursive_mutex lock;
  return lock;
}

o_session_class_list* Session_Class_List() { return g_light; }

o_session_class_list* Set_Session_Class_List(o_session_class_list* list) {
  o_session_class_list* previous = g_light;
  g_light = list;
  return previous;
}

o_session_class* Create_Default_Session_Class() {
  // In single-session mode its id is the default session id already; in
  // multi-session mode it has a record of its own and the default session
  // id stays the session context's, so that the empty id names the same
  // record for every routine.
  return g_light != nullptr ? static_cast<o_session_class*>(g_light->create_default(false)) : nullptr;
}

}  // namespace vdo
