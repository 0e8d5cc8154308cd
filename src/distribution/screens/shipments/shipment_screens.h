// Registration of the shipment screens: the masters of what a shipment
// names, the zone process, the shipping companies' search and the item
// classification screens.
#pragma once

namespace vdo {

// Registers the classes and definitions; a second call changes nothing.
void Register_Shipment_Screens();

}  // namespace vdo
