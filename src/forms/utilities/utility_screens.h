// Registration of the form utilities' screens (the saved-key dialog, the
// extra-query screen and the image viewer), their control classes and the
// forms engine's process services. Registering again changes nothing.
#pragma once

namespace vdo {

void Register_Form_Utilities();

}  // namespace vdo
