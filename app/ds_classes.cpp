#include "ds_classes.h"

#include "distribution/screens/distr_screens.h"

namespace vdo {

void Register_DS_Classes() { Register_Distr_Screens(); }

void Register_Ship_Post_Classes() {}

}  // namespace vdo
