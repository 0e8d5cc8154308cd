// Registration of the network screens.
#pragma once

namespace vdo {

void Register_Network_Screens();

}  // namespace vdo
