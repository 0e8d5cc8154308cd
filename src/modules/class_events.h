// The handler kinds of business objects, named in class definitions and
// bound to member functions of the class (modules/abs_class.h).
//
//   t_logic_event     before and after a save or delete: the verdict comes
//                     in as "1"; a handler vetoes by setting "0".
//   T_Data_Row_Event  before a detail row is written or deleted: the row's
//                     state and its field list, both open to change.
#pragma once

#include <functional>

#include "core/field_list.h"
#include "core/row_state.h"
#include "core/types.h"

namespace vdo {

using t_logic_event = std::function<void(T_Logic& OK)>;
using T_Data_Row_Event = std::function<void(O_Row_Info& Row_Info, O_Flds& Flds)>;

}  // namespace vdo
