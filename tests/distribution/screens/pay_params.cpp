// The parameters of the payment screens' tests (see pay_params.h).
#include "pay_params.h"

#include <gtest/gtest.h>

#include "distribution/core/sa_params.h"

namespace vdo::testing_distr {

void Set_Pay_Param(const std::string& name, const std::string& value) {
  Register_SA_Params_Class();
  TC_SA_Params* params = Get_SA_Params();
  ASSERT_NE(params, nullptr);
  params->Set_Param_Text(name, value);
}

void Free_Pay_Params() { Free_SA_Params(); }

}  // namespace vdo::testing_distr
