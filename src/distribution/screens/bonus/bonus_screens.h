// The bonus area of the distribution screens: the month-calculation
// document and its search screen, the net-bonus upkeep with its
// spreadsheet family and views, and the payment codes.
#pragma once

namespace vdo {

// Registers the bonus screens; a second call changes nothing.
void Register_Bonus_Screens();

}  // namespace vdo
