// The stock area of the distribution screens: the item balance screen and
// the stock vouchers between branches.
#pragma once

namespace vdo {

// Registers the stock screens; a second call changes nothing.
void Register_Stock_Screens();

}  // namespace vdo
