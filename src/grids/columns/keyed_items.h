// Columns that store an item's key and show its text (the combo columns)
// offer their item lists through this interface, so that the grid's
// spreadsheet export writes the text a user sees, not the stored key.
#pragma once

#include <string>

#include "core/enums.h"

namespace vdo {

class O_Keyed_Items {
 public:
  virtual ~O_Keyed_Items() = default;
  // The index of the item whose key in the language's list is the text;
  // -1 when none.
  virtual int Get_Value_Index(T_Language language, const std::string& text) const = 0;
  // The shown text of the item at index, from the first-language list when
  // first_language is true, else from the second-language list; "" for a
  // bad index.
  virtual std::string Item_Text(bool first_language, int index) const = 0;
};

}  // namespace vdo
