// Registration of the screen tools: the developer view and its query
// viewer, the background-picture chooser, the menu-item attribute editor
// and the record audit dialog.
#pragma once

namespace vdo {

// Registers the five classes with their definitions. Again: nothing
// changes.
void Register_Screen_Tools();

}  // namespace vdo
