// Test fakes of the session for the core's tests: one class that can stand
// in for every service the core asks of a session, and the registration of
// all of them at once with the previous ones given back. The database
// layer's tests use kit/test_services.h, which adds that layer's services.
//
// A fake derives from `Core_Test_Services` and overrides what its test
// needs; the rest answers as an unknown session.
#pragma once

#include "core/err_log.h"
#include "core/session_info.h"
#include "core/text_coding.h"

namespace vdo {

struct Core_Test_Services : O_Session_Info, O_Err_Log_Writer, O_Text_Coding {};

// The services registered before a `Register_Core_Test_Services`.
struct Saved_Core_Services {
  O_Session_Info* info = nullptr;
  O_Err_Log_Writer* err_log = nullptr;
  O_Text_Coding* coding = nullptr;
};

// Registers every service of `services` (null: the defaults) and returns the
// ones registered before.
inline Saved_Core_Services Register_Core_Test_Services(Core_Test_Services* services) {
  return {Register_Session_Info(services), Register_Err_Log_Writer(services), Register_Text_Coding(services)};
}

// Puts back the services a `Register_Core_Test_Services` returned.
inline void Restore_Core_Test_Services(const Saved_Core_Services& saved) {
  Register_Session_Info(saved.info);
  Register_Err_Log_Writer(saved.err_log);
  Register_Text_Coding(saved.coding);
}

}  // namespace vdo
