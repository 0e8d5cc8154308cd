// The kinds of handler a screen offers to its form-property component: each
// is a member function of the screen bound by name through the screen's
// handler table (controls/base/form_handlers.h).
//   TNotifyEvent   a step happened; the screen is the sender
//   t_logic_event  a step asks leave: the verdict comes preset to "1" and
//                  the handler sets "0" to refuse (modules/class_events.h)
//   t_Flds_Event   the record's field list, to read or extend
//   T_Text_Event   a text the handler supplies or changes
//   t_error_event  a status the handler supplies or changes
#pragma once

#include <functional>
#include <string>

#include "core/field_list.h"
#include "modules/class_events.h"

class QObject;

namespace vdo {

using TNotifyEvent = std::function<void(QObject* Sender)>;
using t_Flds_Event = std::function<void(O_Flds& Flds)>;
using T_Text_Event = std::function<void(std::string& Text)>;
using t_error_event = std::function<void(int& Result)>;

}  // namespace vdo
