// Test fakes of the session for the database layer's tests (and those
// above it): one class that can stand in for every service the core and the
// database layer ask of a session, and the registration of all of them at
// once with the previous ones given back.
//
// A fake derives from `Test_Services` and overrides what its test needs; the
// rest answers as an unknown session.
#pragma once

#include "data/session_connections.h"
#include "data/session_records.h"
#include "data/session_trans.h"
#include "kit/core_test_services.h"

namespace vdo {

struct Test_Services : Core_Test_Services, O_Session_Trans_State, O_Session_Connections, O_Session_Records {};

// The services registered before a `Register_Test_Services`.
struct Saved_Services {
  Saved_Core_Services core;
  O_Session_Trans_State* trans = nullptr;
  O_Session_Connections* connections = nullptr;
  O_Session_Records* records = nullptr;
};

// Registers every service of `services` (null: the defaults) and returns the
// ones registered before.
inline Saved_Services Register_Test_Services(Test_Services* services) {
  Saved_Services saved;
  saved.core = Register_Core_Test_Services(services);
  saved.trans = Register_Session_Trans_State(services);
  saved.connections = Register_Session_Connections(services);
  saved.records = Register_Session_Records(services);
  return saved;
}

// Puts back the services a `Register_Test_Services` returned.
inline void Restore_Test_Services(const Saved_Services& saved) {
  Restore_Core_Test_Services(saved.core);
  Register_Session_Trans_State(saved.trans);
  Register_Session_Connections(saved.connections);
  Register_Session_Records(saved.records);
}

}  // namespace vdo
