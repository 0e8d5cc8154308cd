// Registration of the invoice screens.
#pragma once

namespace vdo {

void Register_Invoice_Screens();

}  // namespace vdo
