// Registration of the bonus screens.
#include "distribution/screens/bonus/bonus_screens.h"

#include "distribution/screens/bonus/bonus_sheet_forms.h"
#include "distribution/screens/bonus/bonus_views.h"
#include "distribution/screens/bonus/month_calc.h"
#include "distribution/screens/bonus/net_bonus_forms.h"
#include "distribution/screens/bonus/otp_form.h"

namespace vdo {

// Registers the bonus area's screens by handing the work to one function per group; the screens'
// classes and definitions stay with their own groups.
void Register_Bonus_Screens() {
  Register_Month_Calc_Screens();
  Register_Bonus_Sheet_Screens();
  Register_Otp_Screen();
  Register_Net_Bonus_Screens();
  Register_Bonus_View_Screens();
}

}  // namespace vdo
