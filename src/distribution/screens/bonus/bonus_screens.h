// The bonus area of the distribution screens: the month-calculation
// document and its search screen.
#pragma once

namespace vdo {

// Registers the bonus screens; a second call changes nothing.
void Register_Bonus_Screens();

}  // namespace vdo
