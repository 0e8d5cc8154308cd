// A user's control security on a grid (see grid_security.h).
#include "grids/tools/grid_security.h"

#include "controls/panels/buttons.h"
#include "controls/panels/secured_controls.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/grid_tool_bar.h"
#include "grids/tools/grid_values.h"
#include "session/ctrl_security.h"

namespace vdo {

// Only an O_Grid that has a bar panel contributes; a null grid, another kind of grid or a missing
// bar leaves the list as it was.
void Get_Grid_Secured_Buttons(O_Custom_Grid* grid, std::vector<o_button*>& list) {
  auto* table_grid = dynamic_cast<O_Grid*>(grid);
  if (table_grid == nullptr || table_grid->Bar_Panel() == nullptr) return;
  for (O_UserBtn* button : table_grid->Bar_Panel()->Buttons()) Add_Secured_Button(button, list);
}

void Get_Grid_Secured_Menu_Items(O_Custom_Grid* grid, std::vector<o_popup_menu_item*>& list) {
  if (grid != nullptr) Get_Secured_Menu_Items(grid->APopUpMenu(), list);
}

// A null grid is harmless here, since both collecting functions then add nothing and the settings
// meet empty lists.
void Set_Grid_Security_Data(const O_Form_Ctrl_Security& security, O_Custom_Grid* grid) {
  std::vector<o_button*> buttons;
  Get_Grid_Secured_Buttons(grid, buttons);
  Apply_Buttons_Ctrl_Security(security.Ctrl_Security_List(), buttons);
  std::vector<o_popup_menu_item*> items;
  Get_Grid_Secured_Menu_Items(grid, items);
  Apply_Menu_Ctrl_Security(security.Ctrl_Security_List(), items);
}

// The settings are looked up under the grid's full name and must be loaded before they are
// applied, as Set_Grid_Security_Data only reads the list.
void Set_Grid_Ctrl_Security(const std::string& User_Id, O_Custom_Grid* grid) {
  if (grid == nullptr) return;
  O_Form_Ctrl_Security security(grid->session_id(), Get_Grid_Full_Name(grid));
  security.Load_User_Data(User_Id);
  Set_Grid_Security_Data(security, grid);
}

}  // namespace vdo
