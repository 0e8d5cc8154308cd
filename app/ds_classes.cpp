/*
 * Passes the two start-up registrations on to the screen library's own registration functions.
 */
#include "ds_classes.h"

#include "distribution/screens/distr_screens.h"
#include "distribution/screens/documents/ship_post_forms.h"

namespace vdo {

void Register_DS_Classes() { Register_Distr_Screens(); }

void Register_Ship_Post_Classes() { Register_Ship_Post_Screens(); }

}  // namespace vdo
