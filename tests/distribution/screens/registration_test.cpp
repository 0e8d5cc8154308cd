// The screen library's one registration entry: every area's screens are
// registered once, however often it runs.
#include "distribution/screens/distr_screens.h"

#include <gtest/gtest.h>

#include "forms/definitions/form_classes.h"

namespace vdo {
namespace {

TEST(Distr_Screens, RegisteringAgainChangesNothing) {
  Register_Distr_Screens();
  const std::vector<std::string> first = Form_Class_Names();
  Register_Distr_Screens();
  EXPECT_EQ(Form_Class_Names(), first);
}

}  // namespace
}  // namespace vdo
