// The transaction state of a session: the default answers (as for an
// unknown session) and the registry.
#include "data/session_trans.h"

namespace vdo {

namespace {

O_Session_Trans_State& default_state() {
  static O_Session_Trans_State state;
  return state;
}

// Read and written without a lock, so registration must not run at the same time as lookups from
// other threads.
O_Session_Trans_State* g_registered = nullptr;

}  // namespace

int O_Session_Trans_State::Session_In_Transaction(const std::string&) { return 0; }
// The depth is dropped: after setting 1, the default still answers 0.
void O_Session_Trans_State::Set_Session_Trans_Depth(const std::string&, int) {}
std::vector<O_DB_Info*> O_Session_Trans_State::Get_Session_Trans_DB_Infos(const std::string&) { return {}; }
bool O_Session_Trans_State::Session_Trans_Is_Forced(const std::string&) { return false; }
// Empty, so with the default registered the pair excludes no other thread.
void O_Session_Trans_State::Lock_Session_Trans() {}
void O_Session_Trans_State::Unlock_Session_Trans() {}

O_Session_Trans_State& Session_Trans_State() { return g_registered != nullptr ? *g_registered : default_state(); }

// Replacing the state between a lock and its unlock would send an unlock made through
// `Session_Trans_State()` to a different object.
O_Session_Trans_State* Register_Session_Trans_State(O_Session_Trans_State* state) {
  O_Session_Trans_State* previous = g_registered;
  g_registered = state;
  return previous;
}

// The call goes through the object and is virtual, so it reaches the member of the same name and
// does not recurse.
int Session_In_Transaction(const std::string& session_id) {
  return Session_Trans_State().Session_In_Transaction(session_id);
}
void Set_Session_Trans_Depth(const std::string& session_id, int depth) {
  Session_Trans_State().Set_Session_Trans_Depth(session_id, depth);
}
// The vector is the caller's own, but its pointers refer to connections the session keeps, so they
// must not be deleted here.
std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& session_id) {
  return Session_Trans_State().Get_Session_Trans_DB_Infos(session_id);
}

bool Session_Trans_Is_Forced(const std::string& session_id) {
  return Session_Trans_State().Session_Trans_Is_Forced(session_id);
}

}  // namespace vdo
