// Registration of the network screens.
#include "distribution/screens/network/network_screens.h"

#include "distribution/screens/network/change_sponsor_form.h"
#include "distribution/screens/network/distr_tree_form.h"
#include "distribution/screens/network/icode_correct_form.h"
#include "distribution/screens/network/network_maint_forms.h"
#include "distribution/screens/network/sponsor_request_form.h"

namespace vdo {

// Calls the registration of each group of network screens in turn, so a caller needs one call and
// need not know the separate screens; the maintenance group alone brings in three.
void Register_Network_Screens() {
  Register_Sponsor_Request_Screen();
  Register_ICode_Correct_Screen();
  Register_Network_Maint_Screens();
  Register_Change_Sponsor_Screen();
  Register_Distr_Tree_Screen();
}

}  // namespace vdo
