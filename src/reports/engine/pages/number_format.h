// Numbers written in the number format of the user's locale, for number
// elements formatted `nfWindows`. The pages are plain C++, so they declare
// the one call they need and a registry; the report engine registers the
// QtGui implementation (reports/engine/paint/locale_numbers.h) when it
// starts. With none registered the call fails and elements fall back to
// their own format.
#pragma once

#include <string>

namespace vdo {

class O_Locale_Number_Format {
 public:
  O_Locale_Number_Format() = default;
  O_Locale_Number_Format(const O_Locale_Number_Format&) = delete;
  O_Locale_Number_Format& operator=(const O_Locale_Number_Format&) = delete;
  virtual ~O_Locale_Number_Format() = default;

  // Writes the number text `value` ("." as decimal point, no grouping) as
  // the locale writes numbers, cp1256, into `text`; false when the text is
  // not a number or the locale cannot write it.
  virtual bool Format_Number(const std::string& value, std::string& text) = 0;
};

// The registered format; null when none is.
O_Locale_Number_Format* Locale_Number_Format();
// Registers `format` (not owned; null for none) and returns the one
// registered before.
O_Locale_Number_Format* Register_Locale_Number_Format(O_Locale_Number_Format* format);

}  // namespace vdo
