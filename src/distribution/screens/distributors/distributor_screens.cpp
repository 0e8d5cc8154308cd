// Registration of the distributors screens.
#include "distribution/screens/distributors/distributor_screens.h"

#include "distribution/screens/distributors/distr_extra_form.h"
#include "distribution/screens/distributors/distr_form.h"
#include "distribution/screens/distributors/distr_update_form.h"

namespace vdo {

// Registers the extra-data screen, the distributor screen and both update screens by calling each
// one's own registration, with nothing passed between them.
void Register_Distributors_Screens() {
  Register_Distr_Extra_Screen();
  Register_Distr_Screen();
  Register_Distr_Update_Screens();
}

}  // namespace vdo
