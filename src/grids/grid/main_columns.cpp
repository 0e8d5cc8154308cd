// Main columns: the combo column put in front of a combo-dictionary column.
#include "grids/grid/main_columns.h"

#include <memory>
#include <string>

#include "core/codec.h"
#include "core/text.h"
#include "data/dict.h"
#include "grids/columns/column_list.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/custom_grid.h"

namespace vdo {
namespace {

// The step lives in a function-local static, built on the first call, so it is ready even if
// another file registers during static initialisation. It stays empty until then.
T_Col_Parse_Exp& parse_exp_step() {
  static T_Col_Parse_Exp step;
  return step;
}

bool is_combo_dict_column(O_Column& column) {
  O_Dict* dict = column.GetDictionary();
  return dict != nullptr && dict->Ctrl_Type == IS_COMBO;
}

}  // namespace

O_Combo_Column* Create_Main_Column(O_Column& column) {
  O_Custom_Grid* grid = column.Parent_Grid();
  if (grid == nullptr || !is_combo_dict_column(column) || column.Ctrl_Org_Mode() == CONTROL_IS_ALWAYS_HIDDEN)
    return nullptr;
  // The combo's name doubles as the mark that the column is already served: for a column `City` it
  // is `CITY_CLIENT`, and a grid that has such a column gets no second one.
  const std::string name = Upper_Text(column.Ctrl_Name() + "_CLIENT");
  if (grid->Cols().Get_Col(name) != nullptr) return nullptr;

  auto* combo = new O_Combo_Column(column.parentWidget());
  combo->SetName(name);
  combo->SetParent(grid);
  combo->SetID(name);
  combo->SetMain_Control(&column);
  combo->SetCtrl_Mode(column.GetCtrl_Mode());
  // Hidden only after its mode was copied above, so the combo takes the mode the column had until
  // then.
  column.Hide_Org_Ctrl();
  combo->SetLanguage(column.GetLanguage());
  combo->SetLine_No(column.Line_No());
  combo->SetCol_Width(column.Col_Width());
  combo->Caption().Assign(column.Caption().AText(), column.Caption().LText());
  combo->SetDict_ID(column.GetDict_ID());
  combo->Load_From_Dict();
  combo->SetSaved2Disk(column.Saved() == kLogicTrue);
  // The saved flag moves over to the combo, so the pair does not save the same value twice.
  column.SetSaved2Disk(false);
  combo->SetOrder(column.Order());
  grid->Cols().ReInsert(grid->Cols().indexof(&column), combo);

  // The filter; detailed codes only in a format of several levels.
  column.Do_Filter_Event();
  std::string filter = column.Valid_Filter();
  // The brackets keep an Or inside the column's filter from binding to the added And: `A = 1 Or B
  // = 2` becomes `(A = 1 Or B = 2) And DETAILED = "1"`. An empty filter leaves the condition
  // alone.
  if (combo->GetFormat().Max_levels() > 1)
    filter = (Is_Empty_Text(filter) ? "" : "(" + filter + ") And ") + std::string(" DETAILED = \"1\" ");
  O_Dict* dict = column.GetDictionary();
  Fill_Combo_Column_From_Table_Info(*combo, column.GetMaster_Table_Info(), column.GetMaster_FldName(),
                                    dict->Name_AFld_Name, dict->Name_LFld_Name, filter);
  // The empty choice goes in after the fill, at index 0, so it stands ahead of the table's rows.
  // Its code is the empty text as the combo's format writes it.
  const std::string empty = combo->GetFormat().Adjust_Format_Text("");
  combo->Insert_Item(0, empty, empty, Utf8_To_Cp1256("بدون"), "None");

  if (Trim_Text(Upper_Text(grid->Row_Key_Col_Id())) == Upper_Text(column.ID()))
    grid->SetRow_Key_Col_Id(combo->ID());
  grid->Adjust_Grid();
  return combo;
}

int Create_Main_Columns(O_Custom_Grid& grid) {
  // The list changes as columns are made: walk a copy.
  std::vector<O_Column*> columns(grid.Cols().begin(), grid.Cols().end());
  int made = 0;
  // Combos from an earlier run have a main control and are passed over.
  for (O_Column* column : columns)
    if (column->Main_Control() == nullptr && Create_Main_Column(*column) != nullptr) ++made;
  return made;
}

void Adjust_Main_Columns(O_Custom_Grid& grid) {
  for (O_Column* column : grid.Cols()) {
    Set_Col_Parse_Exp(grid, *column);
    if (O_CustomControl* main = column->Main_Control()) {
      column->SetFld_Name_Arab(main->GetFld_Name_Arab());
      column->SetFld_Name_Latin(main->GetFld_Name_Latin());
    }
  }
}

void Copy_Main_Columns_Data(O_Custom_Grid& grid) {
  for (O_Column* column : grid.Cols()) {
    // The main control may be absent or not a column; the cast gives null for both and the cells
    // stay as they are.
    auto* main = dynamic_cast<O_Column*>(column->Main_Control());
    if (main == nullptr) continue;
    for (int row = 1; row <= grid.Row_Count(); ++row) column->Set_AsText(row, main->Get_AsText(row));
  }
}

void Register_Col_Parse_Exp(T_Col_Parse_Exp step) { parse_exp_step() = std::move(step); }

void Set_Col_Parse_Exp(O_Custom_Grid& grid, O_Column& column) {
  // Calling an empty `std::function` throws, so the step is tested first.
  if (parse_exp_step()) parse_exp_step()(grid, column);
}

}  // namespace vdo
