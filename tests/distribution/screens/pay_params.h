// The payment screens' tests set the distribution parameters here: the
// parameter object's header cannot sit beside the forms' headers in one
// file (both name a different TNotifyEvent).
#pragma once

#include <string>

namespace vdo::testing_distr {

// The process-wide parameter object, made when missing, takes the value.
void Set_Pay_Param(const std::string& name, const std::string& value);
// Frees the process-wide parameter objects.
void Free_Pay_Params();

}  // namespace vdo::testing_distr
