// The distribution module's screen classes, registered with the form-class
// registry at start-up, before any log-in or screen: the screen library of
// the module (distribution/screens/distr_screens.h) registers them, area by
// area. Classes of the module's list that are not built yet are not
// registered (shell/registry/screen_list.h).
#pragma once

namespace vdo {

void Register_DS_Classes();
// The shipment GL link parameters and posting screens, right after the
// module's classes.
void Register_Ship_Post_Classes();

}  // namespace vdo
