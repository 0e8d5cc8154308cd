// Numbers in the user's locale for number elements formatted `nfWindows`:
// the system locale's grouping, decimal point and negative sign, two
// decimals (the locale's usual number of digits). `Start_Report_Engine`
// registers one for the program.
#pragma once

#include "reports/engine/pages/number_format.h"

namespace vdo {

class O_Qt_Locale_Number_Format : public O_Locale_Number_Format {
 public:
  bool Format_Number(const std::string& value, std::string& text) override;
};

}  // namespace vdo
