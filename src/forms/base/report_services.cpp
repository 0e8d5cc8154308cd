// The registries of the report and output services, with their defaults.
#include "forms/base/report_services.h"

namespace vdo {

namespace {

O_Report_Services* g_report = nullptr;
O_Output_Services* g_output = nullptr;

}  // namespace

O_Report_Services& Report_Services() {
  static O_Report_Services fallback;
  return g_report != nullptr ? *g_report : fallback;
}

O_Output_Services& Output_Services() {
  static O_Output_Services fallback;
  return g_output != nullptr ? *g_output : fallback;
}

O_Report_Services* Register_Report_Services(O_Report_Services* services) {
  O_Report_Services* before = g_report;
  g_report = services;
  return before;
}

O_Output_Services* Register_Output_Services(O_Output_Services* services) {
  O_Output_Services* before = g_output;
  g_output = services;
  return before;
}

}  // namespace vdo
