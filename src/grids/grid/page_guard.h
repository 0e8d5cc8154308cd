// A grid that the page control's page-change guard validates leaves its
// edit state (controls/panels/page_control.h). Installed once at the grid
// library's start.
#pragma once

namespace vdo {

void Register_Grid_Page_Guard();

}  // namespace vdo
