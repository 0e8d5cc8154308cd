// The main window as the application object's window: the one call the
// program's start makes, kept apart from the window's own header so that
// the start does not take in the screens' declarations.
#pragma once

namespace vdo {

// From now on the application object's run shows a `TMaster_Form`, made
// and started by the factory (replacing the plain stand-in window).
void Register_Master_Form_Factory();

}  // namespace vdo
