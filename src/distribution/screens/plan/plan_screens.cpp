// Registration of the plan screens.
#include "distribution/screens/plan/plan_screens.h"

#include "distribution/screens/plan/chique_title_forms.h"
#include "distribution/screens/plan/ladder_forms.h"
#include "distribution/screens/plan/plan_master_forms.h"

namespace vdo {

// Does nothing but run the three registrations of the plan area in turn: cheque titles, ladders,
// then the master screens.
void Register_Plan_Screens() {
  Register_Chique_Title_Screens();
  Register_Ladder_Screens();
  Register_Plan_Master_Screens();
}

}  // namespace vdo
