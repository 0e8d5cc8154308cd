// The controls' test program: one application object of the system for
// every test, so events dispatch as in the program. Tests run on the
// offscreen platform (CTest sets it); a run from the command line, and the
// test listing CTest makes without the tests' environment, use it too
// unless another platform is named.
#include <gtest/gtest.h>

#include "controls/base/event_guard.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vdo::O_Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
