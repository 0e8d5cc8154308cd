// The distributors area of the distribution screens: the distributor
// screen and the distributor's extra data.
#pragma once

namespace vdo {

// Registers the distributors screens; a second call changes nothing.
void Register_Distributors_Screens();

}  // namespace vdo
