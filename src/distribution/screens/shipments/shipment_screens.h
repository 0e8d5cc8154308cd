// Registration of the shipment screens: the masters of what a shipment
// names, the zone process, the shipping companies' search, the item
// classification screens, the shipping prices and the searches of
// shipments and their documents.
#pragma once

namespace vdo {

// Registers the classes and definitions; a second call changes nothing.
void Register_Shipment_Screens();

}  // namespace vdo
