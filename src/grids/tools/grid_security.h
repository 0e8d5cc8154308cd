// A user's control security applied to a grid: the rows of the grid's full
// name (screen name, "_", grid name) for the user and his groups switch the
// secured buttons of its tool bar and the secured items of its pop-up menu
// (see controls/panels/secured_controls.h for the rules). Grids have no
// pages. The table grid applies it at the end of its activation.
#pragma once

#include <string>
#include <vector>

namespace vdo {

class O_Custom_Grid;
class O_Form_Ctrl_Security;
class o_button;
class o_popup_menu_item;

// The visible buttons of the grid's tool bar marked secured, appended.
void Get_Grid_Secured_Buttons(O_Custom_Grid* grid, std::vector<o_button*>& list);
// The top-level items of the grid's pop-up menu tagged secured, appended.
void Get_Grid_Secured_Menu_Items(O_Custom_Grid* grid, std::vector<o_popup_menu_item*>& list);
// The loaded settings onto the grid's buttons and pop-up items.
void Set_Grid_Security_Data(const O_Form_Ctrl_Security& security, O_Custom_Grid* grid);
// Loads the user's settings of the grid and applies them.
void Set_Grid_Ctrl_Security(const std::string& User_Id, O_Custom_Grid* grid);

}  // namespace vdo
