// Registration of the screen-tailoring editors: the control-attributes
// editor, the control-properties dialog and the control-security editor.
// Registering again changes nothing.
#pragma once

namespace vdo {

void Register_Tailoring_Editors();

}  // namespace vdo
