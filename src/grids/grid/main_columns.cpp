// Main columns: the combo column put in front of a combo-dictionary column.
#include "grids/grid/main_columns.h"

#include <memory>
#include <string>

#include "core/codec.h"
#include "core/field_list.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "grids/columns/column_list.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/custom_grid.h"

namespace vdo {
namespace {

T_Col_Parse_Exp& parse_exp_step() {
  static T_Col_Parse_Exp step;
  return step;
}

bool is_combo_dict_column(O_Column& column) {
  O_Dict* dict = column.GetDictionary();
  return dict != nullptr && dict->Ctrl_Type == IS_COMBO;
}

// The table's rows under the condition: keys the key field, texts the
// name fields each followed by two blanks.
void fill_from_table(O_Combo_Column& combo, const O_Table_Info* table, const std::string& key_field,
                     const std::string& arabic_fields, const std::string& latin_fields,
                     const std::string& condition) {
  combo.SetItems_Count(0);
  if (table == nullptr) return;
  const std::unique_ptr<O_Flds> anames = Names_Text2Flds(arabic_fields);
  const std::unique_ptr<O_Flds> lnames = Names_Text2Flds(latin_fields);
  auto texts = [](O_Query& query, const O_Flds& names) {
    std::string text;
    for (int i = 0; i < names.count(); ++i) text += query.AsText(names.Get(i)->Name()) + "  ";
    return text;
  };
  O_Query query;
  if (Open_Select_By_Key_Flds(combo.session_id(), table, nullptr, nullptr, kLogicFalse, condition, &query) == 0 &&
      query.Active())
    for (query.First(); !query.Eof(); query.Next()) {
      const std::string key = query.AsText(key_field);
      combo.Add_raw_Item(key, key, texts(query, *anames), texts(query, *lnames));
    }
  combo.Refresh_Lists();
}

}  // namespace

O_Combo_Column* Create_Main_Column(O_Column& column) {
  O_Custom_Grid* grid = column.Parent_Grid();
  if (grid == nullptr || !is_combo_dict_column(column) || column.Ctrl_Org_Mode() == CONTROL_IS_ALWAYS_HIDDEN)
    return nullptr;
  const std::string name = Upper_Text(column.Ctrl_Name() + "_CLIENT");
  if (grid->Cols().Get_Col(name) != nullptr) return nullptr;

  auto* combo = new O_Combo_Column(column.parentWidget());
  combo->SetName(name);
  combo->SetParent(grid);
  combo->SetID(name);
  combo->SetMain_Control(&column);
  combo->SetCtrl_Mode(column.GetCtrl_Mode());
  column.Hide_Org_Ctrl();
  combo->SetLanguage(column.GetLanguage());
  combo->SetLine_No(column.Line_No());
  combo->SetCol_Width(column.Col_Width());
  combo->Caption().Assign(column.Caption().AText(), column.Caption().LText());
  combo->SetDict_ID(column.GetDict_ID());
  combo->Load_From_Dict();
  combo->SetSaved2Disk(column.Saved() == kLogicTrue);
  column.SetSaved2Disk(false);
  combo->SetOrder(column.Order());
  grid->Cols().ReInsert(grid->Cols().indexof(&column), combo);

  // The filter; detailed codes only in a format of several levels.
  column.Do_Filter_Event();
  std::string filter = column.Valid_Filter();
  if (combo->GetFormat().Max_levels() > 1)
    filter = (Is_Empty_Text(filter) ? "" : "(" + filter + ") And ") + std::string(" DETAILED = \"1\" ");
  O_Dict* dict = column.GetDictionary();
  fill_from_table(*combo, column.GetMaster_Table_Info(), column.GetMaster_FldName(), dict->Name_AFld_Name,
                  dict->Name_LFld_Name, filter);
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
    auto* main = dynamic_cast<O_Column*>(column->Main_Control());
    if (main == nullptr) continue;
    for (int row = 1; row <= grid.Row_Count(); ++row) column->Set_AsText(row, main->Get_AsText(row));
  }
}

void Register_Col_Parse_Exp(T_Col_Parse_Exp step) { parse_exp_step() = std::move(step); }

void Set_Col_Parse_Exp(O_Custom_Grid& grid, O_Column& column) {
  if (parse_exp_step()) parse_exp_step()(grid, column);
}

}  // namespace vdo
