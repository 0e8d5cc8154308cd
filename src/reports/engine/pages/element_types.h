// Small shared types of rendered elements: the rectangle they are placed by
// and how number elements are formatted.
//
// A rectangle is in screen pixels of the page, origin at the page's top
// left; the width and height readers of elements count the right and bottom
// edges in (right - left + 1).
#pragma once

#include <cstdint>

#include "core/predicates.h"

namespace vdo {

// How a number element writes its number: by the user's locale (the
// platform's number format) or by its own decimals, thousands separators
// and negative format.
enum T_Numeric_Format : std::uint8_t { nfWindows, nfDefined };

// Whether a row or an item prints in the run.
enum T_basic_Printing_status : std::uint8_t { psNone, psPrinted, psCancel };

}  // namespace vdo
