// The distribution screens' test program: one application object of the
// system for every test, on the offscreen platform unless another is named.
#include <gtest/gtest.h>

#include "controls/base/event_guard.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vdo::O_Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
