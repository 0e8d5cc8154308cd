// The grid's part of the page-change guard.
#include "grids/grid/page_guard.h"

#include "controls/panels/page_control.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

void Register_Grid_Page_Guard() {
  O_PageControl::Set_Page_Leave_Edit_Hook([](O_Control* control) {
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) grid->Go_Out();
  });
}

}  // namespace vdo
