// Registration of the shipment status screens (cancel, the branch path,
// hold and release): status_trans_forms.h and held_forms.h.
#pragma once

namespace vdo {

void Register_Ship_Status_Screens();

}  // namespace vdo
