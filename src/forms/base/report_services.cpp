// The registries of the report and output services, with their defaults.
#include "forms/base/report_services.h"

#include <QPrinterInfo>
#include <QStringList>

#include "core/text.h"

namespace vdo {

namespace {

// Both pointers are borrowed: nothing here deletes them, so a registered object must stay alive
// until another pointer or null replaces it.
O_Report_Services* g_report = nullptr;
O_Output_Services* g_output = nullptr;

}  // namespace

std::vector<std::string> O_Output_Services::Printer_Names() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

std::string O_Output_Services::Current_Printer() {
  // The system is asked on each call until a selection succeeds.
  if (!f_printer_chosen) return QPrinterInfo::defaultPrinterName().toStdString();
  return f_printer;
}

bool O_Output_Services::Select_Printer(const std::string& name) {
  // Printer_Names is virtual, so an override's list decides which names are accepted.
  for (const std::string& installed : Printer_Names())
    if (Upper_Text(installed) == Upper_Text(name)) {
      // Keeps the installed spelling: asking for "laser" when "Laser" is installed stores "Laser".
      f_printer = installed;
      f_printer_chosen = true;
      return true;
    }
  return false;
}

O_Report_Services& Report_Services() {
  static O_Report_Services fallback;
  return g_report != nullptr ? *g_report : fallback;
}

O_Output_Services& Output_Services() {
  // The fallback holds its own printer selection, which does not carry over to services registered
  // later.
  static O_Output_Services fallback;
  return g_output != nullptr ? *g_output : fallback;
}

O_Report_Services* Register_Report_Services(O_Report_Services* services) {
  O_Report_Services* before = g_report;
  g_report = services;
  return before;
}

O_Output_Services* Register_Output_Services(O_Output_Services* services) {
  // Returning the old pointer lets a caller restore it by registering it again.
  O_Output_Services* before = g_output;
  g_output = services;
  return before;
}

}  // namespace vdo
