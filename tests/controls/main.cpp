// The controls' test program: one QApplication for every test. Tests run
// on the offscreen platform (CTest sets it); a run from the command line,
// and the test listing CTest makes without the tests' environment, use it
// too unless another platform is named.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
