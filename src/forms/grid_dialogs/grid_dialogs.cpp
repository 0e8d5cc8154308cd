// Registration of the grid's dialogs and their openers.
#include "forms/grid_dialogs/grid_dialogs.h"

#include <string_view>

#include "controls/panels/order_list.h"
#include "forms/definitions/screen_definition.h"
#include "forms/grid_dialogs/load_columns_form.h"
#include "forms/grid_dialogs/search_in_grid.h"
#include "forms/screens/screen_class.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Makes the grid's column chooser and find dialog known to the forms engine and opens them for a
// given widget. Registration has to come before the chooser is opened, since that dialog is
// created by its registered class name. The openers take a plain widget and cast it to the grid
// type their dialog needs; a failed cast, null included, opens nothing.
extern const std::string_view forms_load_columns_form_json;
extern const std::string_view forms_search_in_grid_json;
}  // namespace vdo::embedded

namespace vdo {

void Register_Grid_Dialogs() {
  Register_Forms_Control_Classes();
  // The class may already be registered, and then that registration is kept.
  if (!Control_Class_Exists("o_panel_order_list"))
    Register_Control_Class("o_panel_order_list", [](QWidget* parent) { return new o_panel_order_list(parent); });
  Register_Screen_Definition("TO_GRID_LOAD_COLUMNS_FORM", "load_columns_form.json",
                             embedded::forms_load_columns_form_json);
  Register_Screen_Class<TO_Grid_Load_Columns_Form>("TO_Grid_Load_Columns_Form");
  Register_Screen_Definition("TSEARCH_IN_GRID", "search_in_grid.json", embedded::forms_search_in_grid_json);
  Register_Screen_Class<TSearch_in_Grid>("TSearch_in_Grid");
}

void Show_Grid_Load_Columns(QWidget* grid) {
  if (auto* table_grid = dynamic_cast<O_Grid*>(grid)) Show_Load_Columns_Dialog(table_grid);
}

void Show_Grid_Search(QWidget* grid, int column) {
  if (auto* custom_grid = dynamic_cast<O_Custom_Grid*>(grid)) Show_Search_In_Grid_Dialog(custom_grid, column);
}

}  // namespace vdo
