// Registration of the screens around returned and reviewed shipments: the
// return of undelivered shipments, its search, the returned-shipment
// picker, the review of delivered shipments, the bakery items dialog and
// the collection of delivered shipments.
#pragma once

namespace vdo {

void Register_Shipment_Return_Screens();

}  // namespace vdo
