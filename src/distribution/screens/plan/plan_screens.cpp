// Registration of the plan screens.
#include "distribution/screens/plan/plan_screens.h"

#include "distribution/screens/plan/chique_title_forms.h"

namespace vdo {

void Register_Plan_Screens() { Register_Chique_Title_Screens(); }

}  // namespace vdo
