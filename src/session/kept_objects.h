// What the layers above keep per session: a module's state, its shared
// parameter objects. Each object is kept for one session record
// (session/basic_session.h) under a name of its owner's choosing and is
// freed when that record is freed, when the session subsystem stops, or
// when another object is kept under its name; a new session starts without
// any. Nothing is kept for a session id that has no record (before start-up,
// an unknown id in multi-session mode): the layer above then keeps its own.
//
// Everything runs on the user-interface thread; nothing is locked.
#pragma once

#include <memory>
#include <string>

namespace vdo {

class o_basic_session;

// What a layer above keeps; freed with its session.
class O_Session_Object {
 public:
  O_Session_Object() = default;
  O_Session_Object(const O_Session_Object&) = delete;
  O_Session_Object& operator=(const O_Session_Object&) = delete;
  virtual ~O_Session_Object() = default;
};

// The object kept for the session's record under the name; null when none
// or without a record.
O_Session_Object* Get_Session_Object(const std::string& session_id, const std::string& name);
// Keeps the object for the session's record under the name, freeing the one
// kept there before, and returns it. Null frees the one kept under the
// name. Without a record nothing is kept and the object is freed: null.
O_Session_Object* Keep_Session_Object(const std::string& session_id, const std::string& name,
                                      std::unique_ptr<O_Session_Object> object);

// ---- For the session subsystem
// Frees what is kept for the record, the last kept first (before the
// record itself goes).
void Free_Record_Objects(const o_basic_session* record);
// Frees what is kept for every record, the last kept first.
void Free_All_Session_Objects();

}  // namespace vdo
