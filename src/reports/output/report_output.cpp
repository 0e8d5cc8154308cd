/*
 * Puts one output-services object and the report screens into program-wide registries at the
 * start, and takes the services and the caption prompt out again at the stop. The start keeps the
 * services that were registered before and the stop puts them back, so the two calls work as a
 * pair guarded by `started`. Picture requests go on to the dictionary loader, printer requests to
 * the shared printer object.
 */
#include "reports/output/report_output.h"

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "controls/paint/pictures.h"
#include "forms/base/report_services.h"
#include "forms/utilities/report_config_caption.h"
#include "reports/output/config/rep_config.h"
#include "reports/output/printer/printer.h"
#include "reports/output/printing/dict_images.h"
#include "reports/output/screens/page_setup.h"
#include "reports/output/screens/rep_config_dialogs.h"
#include "reports/output/screens/report_customize.h"

namespace vdo {
namespace {

// The output services this library answers; the rest keep their defaults.
class O_Report_Output_Services : public O_Output_Services {
 public:
  int Load_Dict_Image(const std::string& session_id, const std::string& dict_id, const std::string& key, int index,
                      QImage& picture) override {
    // The caller's picture goes in first and is read back whatever the status, so a load that
    // leaves `loaded` alone hands the same picture back.
    T_Picture loaded;
    loaded.SetGraphic(picture);
    const int rc = vdo::Load_Dict_Image(session_id, dict_id, key, index, loaded);
    picture = loaded.Graphic();
    return rc;
  }
  // The printer list and selection are the program printer's, so a printer
  // a screen selects is the one every print uses.
  std::vector<std::string> Printer_Names() override { return GetPrinter().Names(); }
  std::string Current_Printer() override { return GetPrinter().Current(); }
  bool Select_Printer(const std::string& name) override { return GetPrinter().Select(name); }
};

bool started = false;
std::unique_ptr<O_Report_Output_Services> services;
O_Output_Services* services_before = nullptr;

}  // namespace

int Start_Report_Output() {
  if (started) return -1;
  started = true;
  services = std::make_unique<O_Report_Output_Services>();
  services_before = Register_Output_Services(services.get());
  Register_Rep_Config_Schema();
  Register_Rep_Config_Dialogs();
  Register_Page_Setup();
  Register_Report_Customize();
  return 0;
}

void Stop_Report_Output() {
  if (!started) return;
  // The earlier services go back before `services` is reset; otherwise the registry would hold a
  // pointer to a destroyed object.
  Register_Output_Services(services_before);
  Register_Rep_Config_Caption_Dialog({});
  services.reset();
  Release_Printer();
  started = false;
}

}  // namespace vdo
