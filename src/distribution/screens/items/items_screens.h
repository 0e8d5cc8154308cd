// The items area of the distribution screens: the item definition screen.
#pragma once

namespace vdo {

// Registers the screens' classes and definitions.
void Register_Items_Screens();

}  // namespace vdo
