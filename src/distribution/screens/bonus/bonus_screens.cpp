// Registration of the bonus screens.
#include "distribution/screens/bonus/bonus_screens.h"

#include "distribution/screens/bonus/month_calc.h"

namespace vdo {

void Register_Bonus_Screens() { Register_Month_Calc_Screens(); }

}  // namespace vdo
