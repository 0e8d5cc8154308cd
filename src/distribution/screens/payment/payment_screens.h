// Registration of the bonus payment screens.
#pragma once

namespace vdo {

void Register_Payment_Screens();

}  // namespace vdo
