#include "reports/engine/report_engine.h"

#include <memory>

#include "reports/engine/paint/locale_numbers.h"
#include "reports/engine/paint/qt_shaper.h"
#include "reports/engine/paint/qt_text_measurer.h"

namespace vdo {
namespace {

bool started = false;
// The PDF writers' text shaper while the engine runs.
std::unique_ptr<O_Qt_Pdf_Shaper> shaper;
O_Pdf_Shaper* shaper_before = nullptr;
// Number elements' locale format while the engine runs.
std::unique_ptr<O_Qt_Locale_Number_Format> number_format;
O_Locale_Number_Format* number_format_before = nullptr;
// The reports' text measurer while the engine runs.
std::unique_ptr<O_Qt_Text_Measurer> measurer;
O_Rep_Text_Measurer* measurer_before = nullptr;

}  // namespace

int Start_Report_Engine() {
  if (started) return -1;
  started = true;
  shaper = std::make_unique<O_Qt_Pdf_Shaper>();
  shaper_before = Register_Pdf_Shaper(shaper.get());
  number_format = std::make_unique<O_Qt_Locale_Number_Format>();
  number_format_before = Register_Locale_Number_Format(number_format.get());
  measurer = std::make_unique<O_Qt_Text_Measurer>();
  measurer_before = Register_Rep_Text_Measurer(measurer.get());
  return 0;
}

void Stop_Report_Engine() {
  if (!started) return;
  Register_Rep_Text_Measurer(measurer_before);
  measurer.reset();
  Register_Locale_Number_Format(number_format_before);
  number_format.reset();
  Register_Pdf_Shaper(shaper_before);
  shaper.reset();
  started = false;
}

bool Report_Engine_Started() { return started; }

}  // namespace vdo
