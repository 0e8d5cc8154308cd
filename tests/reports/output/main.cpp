// The report output test program: one application object for every test,
// the library started around the run. Tests run on the offscreen platform.
#include <gtest/gtest.h>

#include "controls/base/event_guard.h"
#include "reports/output/report_output.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vdo::O_Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  vdo::Start_Report_Output();
  const int status = RUN_ALL_TESTS();
  vdo::Stop_Report_Output();
  return status;
}
