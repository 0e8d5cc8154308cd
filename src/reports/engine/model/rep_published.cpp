// The screen side of reading the report's published events: its handlers.
#include "reports/engine/model/rep_published.h"

#include "controls/base/form_base.h"

namespace vdo {

const O_Form_Handlers& Rep_Screen_Handlers(o_Abs_form& screen) { return screen.Form_Handlers(); }

}  // namespace vdo
