// The core's test scope (kit/core_test_scope.h) together with the database
// layer's session services: everything a test registers or sets is put back
// when the scope goes.
#pragma once

#include "kit/core_test_scope.h"
#include "kit/test_services.h"

namespace vdo {

class Test_Scope : public Core_Test_Scope {
 public:
  Test_Scope() : services_(Register_Test_Services(nullptr)) { Restore_Test_Services(services_); }
  ~Test_Scope() { Restore_Test_Services(services_); }

 private:
  Saved_Services services_;
};

}  // namespace vdo
