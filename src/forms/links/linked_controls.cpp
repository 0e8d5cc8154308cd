// Linked controls of the data-entry engine: slaves of a master control,
// main controls edited in a hidden control's place, dictionaries chosen by
// another control's value, a whole form as the editing form of one grid
// row, and the related-screens button.
//
// Slaves. A control whose Master_Ctrl_ID names a basic control of the form
// is listed (upper-cased id) in that master's Slave_Ctrls, once;
// `Adjust_Slave_Ctrl` lists by component name (screen code calls it). A
// master that is no basic control lists nothing.
//
// Per-value dictionaries. A control whose dictionary follows a master
// dictionary takes the dictionary id composed of its own and the text of
// the form's control of the master dictionary: "PRICE-A1" when the form
// knows that dictionary, else "PRICE_A1".
//
// Main controls. A coded control (not a key) whose dictionary asks for a
// combo gets a client combo in front of it (forms/utilities/client_combos.h);
// a grid gets the combo columns of its coded columns. The visible control
// takes the hidden one's field names; texts pass between them on a new
// record (visible -> hidden) and after a record is found (hidden ->
// visible).
//
// Grid-row forms. For each control whose id names a column of the grid,
// the row's cells and the control's values are copied both ways: the
// second-language value always, the first-language value only for a
// column that keeps two values. A control with a client control passes its
// text through it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/caption_control.h"
#include "controls/base/control.h"
#include "controls/edits/number_edit.h"
#include "controls/panels/buttons.h"
#include "core/predicates.h"
#include "core/text.h"
#include "data/dict.h"
#include "forms/engine/data_form.h"
#include "forms/toolbars/tool_bars.h"
#include "forms/utilities/client_combos.h"
#include "grids/columns/column.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/column_list.h"
#include "grids/grid/custom_grid.h"
#include "grids/grid/main_columns.h"
#include "modules/popup_menu.h"

namespace vdo {
namespace {

std::string Text_Of(O_CustomControl* control) {
  auto* data = dynamic_cast<O_Control*>(control);
  return data != nullptr ? data->GetAsText() : "";
}

void Set_Text_Of(O_CustomControl* control, const std::string& text) {
  if (auto* data = dynamic_cast<O_Control*>(control)) data->SetAsText(text);
}

void Add_Once(TStringList& list, const std::string& entry) {
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

// The dictionary id of the base and the value: "BASE-VALUE" when the form
// knows that dictionary, else "BASE_VALUE"; the base for an empty value.
std::string Per_Value_Dict_Id(O_Form& form, const std::string& base, const std::string& value) {
  const std::string id = Compose_Key(base, value, kLogicFalse);
  return form.get_dict(id) != nullptr ? id : Compose_Key(base, value, kLogicTrue);
}

// The form's controls as they stand (the walks below may add controls).
std::vector<O_CustomControl*> Controls_Now(const O_Form& form) { return form.Get_Controls(); }

bool Keeps_Two_Values(O_Column& column) { return column.F_Single_Value == kLogicFalse; }

}  // namespace

// ---------------------------------------------------------------------------
// Slaves

void O_Form::Adjust_Slave_Ctrls() {
  for (O_CustomControl* control : Controls_Now(*this)) {
    if (control->Master_Ctrl_ID().empty()) continue;
    if (auto* master = dynamic_cast<O_Basic_Control*>(Get_Control(control->Master_Ctrl_ID())))
      Add_Once(master->Slave_Ctrls(), Upper_Text(control->ID()));
  }
}

void O_Form::Adjust_Slave_Ctrl(O_CustomControl* Ctrl) {
  auto* master = dynamic_cast<O_Basic_Control*>(Ctrl);
  if (master == nullptr) return;
  const std::string name = Upper_Text(master->Ctrl_Name());
  for (O_CustomControl* control : Controls_Now(*this))
    if (Upper_Text(control->Master_Ctrl_ID()) == name) Add_Once(master->Slave_Ctrls(), Upper_Text(control->Ctrl_Name()));
}

void O_Form::Remove_Ctrl_From_Slave_Ctrl(O_CustomControl* Master_Ctrl, O_CustomControl* Slave_Ctrl) {
  auto* master = dynamic_cast<O_Basic_Control*>(Master_Ctrl);
  if (master == nullptr || Slave_Ctrl == nullptr) return;
  std::erase(master->Slave_Ctrls(), Upper_Text(Slave_Ctrl->Ctrl_Name()));
}

// ---------------------------------------------------------------------------
// Per-value dictionaries

void O_Form::Adjust_Dict_By_Master() {
  for (O_CustomControl* control : Controls_Now(*this)) {
    control->Set_Ctrl_Caption();
    O_Dict* dict = control->GetDictionary();
    if (dict == nullptr || dict->Master_Dict_Id.empty()) continue;
    O_CustomControl* master = Get_Control_By_Dict(control->GetMaster_Comp_Id(), dict->Master_Dict_Id, kLogicFalse);
    if (master == nullptr) continue;
    control->SetDict_ID(Per_Value_Dict_Id(*this, control->GetDict_ID(), Text_Of(master)));
    control->Load_From_Dict();
  }
}

void O_Form::Load_Dict_From_Main_Dict(const std::string& Main_Dict_Id, O_CustomControl* Key_Ctrl,
                                      const std::string& Dict_Post_Fix) {
  if (Key_Ctrl == nullptr) return;
  const std::string id = Per_Value_Dict_Id(*this, Main_Dict_Id, Dict_Post_Fix);
  if (id == Key_Ctrl->GetDict_ID()) return;
  const std::string text = Text_Of(Key_Ctrl);
  const bool keep = !Key_Ctrl->Empty_text(text);
  Key_Ctrl->SetDict_ID(id);
  Key_Ctrl->Load_From_Dict();
  if (keep) Set_Text_Of(Key_Ctrl, text);
}

// ---------------------------------------------------------------------------
// Main controls

void O_Form::Create_Main_Controls() {
  for (O_CustomControl* control : Controls_Now(*this)) {
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) {
      const std::vector<O_Column*> columns(grid->Cols().begin(), grid->Cols().end());
      for (O_Column* column : columns)
        if (column->Main_Control() == nullptr) Create_Client_Combo_Column(column);
      continue;
    }
    auto* coded = dynamic_cast<O_Control*>(control);
    O_Dict* dict = control->GetDictionary();
    if (coded != nullptr && dict != nullptr && dict->Ctrl_Type == IS_COMBO && coded->Main_Control() == nullptr &&
        coded->Tbl_Key_Order() == 0)
      Create_Client_Combo(coded);
  }
}

void O_Form::Adjust_Main_Controls() {
  for (O_CustomControl* control : Controls_Now(*this)) {
    control->Set_Ctrl_Caption();
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) {
      for (O_Column* column : grid->Cols()) Set_Ctrl_Parse_Exp(column);
      Adjust_Main_Columns(*grid);
    } else if (dynamic_cast<O_Num_EDIT*>(control) != nullptr) {
      Set_Ctrl_Parse_Exp(control);
    } else if (O_CustomControl* main = control->Main_Control()) {
      control->SetFld_Name_Arab(main->GetFld_Name_Arab());
      control->SetFld_Name_Latin(main->GetFld_Name_Latin());
      Set_Text_Of(main, Text_Of(control));
    }
  }
}

void O_Form::Copy_Main_Controls_Data() {
  for (O_CustomControl* control : Controls_Now(*this)) {
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) Copy_Main_Columns_Data(*grid);
    else if (O_CustomControl* main = control->Main_Control()) Set_Text_Of(control, Text_Of(main));
  }
}

// ---------------------------------------------------------------------------
// Grid-row forms

void O_Form::Add_Form2Grid_Columns(O_Custom_Grid* Grid) {
  if (Grid == nullptr) return;
  for (O_CustomControl* control : Controls_Now(*this)) {
    if (dynamic_cast<O_Custom_Grid*>(control) != nullptr) continue;
    const std::string id = Upper_Text(control->ID());
    if (Grid->Cols().Get_Col(id) != nullptr) continue;
    O_Column* column = Make_Column(control->Ctrl_Type(), Grid->parentWidget() != nullptr ? Grid->parentWidget() : Grid);
    // Two-valued cells are made when the column joins the grid.
    column->SetSingle_Value(control->F_Single_Value);
    column->SetParent(Grid);
    column->SetCtrl_Mode_Loaded(CONTROL_IS_HIDDEN);
    column->Caption().Assign(control->Ctrl_Caption(ARABIC), control->Ctrl_Caption(LATIN));
    column->SetSaved2Disk(control->Saved2Disk());
    column->SetFld_Name_Arab(control->GetFld_Name_Arab());
    column->SetFld_Name_Latin(control->GetFld_Name_Latin());
    column->SetName(control->Ctrl_Name());
    column->SetID(id);
  }
  Grid->Adjust_Grid();
}

void O_Form::Grid_Row2Form(O_Custom_Grid* Grid, int Row_No) {
  if (Grid == nullptr) return;
  for (O_CustomControl* control : Controls_Now(*this)) {
    O_Column* column = Grid->Cols().Get_Col(control->ID());
    auto* data = dynamic_cast<O_MedControl*>(control);
    if (column == nullptr || data == nullptr || !column->Valid_Row(Row_No)) continue;
    if (Keeps_Two_Values(*column)) data->GetAValue()->Assign(&column->Get_ACell_Val(Row_No));
    data->GetLValue()->Assign(&column->Get_LCell_Val(Row_No));
    if (O_CustomControl* client = control->Client_Control()) Set_Text_Of(client, Text_Of(control));
  }
}

void O_Form::Form2Grid_Row(O_Custom_Grid* Grid, int Row_No) {
  if (Grid == nullptr) return;
  for (O_CustomControl* control : Controls_Now(*this)) {
    O_Column* column = Grid->Cols().Get_Col(control->ID());
    auto* data = dynamic_cast<O_MedControl*>(control);
    if (column == nullptr || data == nullptr || !column->Valid_Row(Row_No)) continue;
    if (O_CustomControl* client = control->Client_Control()) Set_Text_Of(control, Text_Of(client));
    if (Keeps_Two_Values(*column)) column->Get_ACell_Val(Row_No).Assign(data->GetAValue());
    column->Get_LCell_Val(Row_No).Assign(data->GetLValue());
  }
}

void O_Form::Fire_Grid_Form(O_Custom_Grid* Grid, int Row_No) {
  if (Grid == nullptr) return;
  Set_Lang(Grid->GetLanguage());
  Grid_Row2Form(Grid, Row_No);
  // Shown without a start, which would clear the row's values.
  Show_Form_Mode(kLogicTrue, kLogicFalse);
  Form2Grid_Row(Grid, Row_No);
}

// ---------------------------------------------------------------------------
// Related screens

void O_Form::Screens_Button_Click(QObject* Sender) {
  (void)Sender;
  O_Basic_ToolBar* bar = Panel();
  O_UserBtn* button = bar != nullptr ? bar->Button("SYS_BTN_FORM") : nullptr;
  if (button == nullptr) return;
  f_forms_popup = std::make_unique<O_PopupMenu>();
  f_forms_popup->Setsession_id(Getsession_id());
  f_forms_popup->SetLanguage(GetLanguage());
  Show_Forms_Popup_Menu(*f_forms_popup, button);
}

}  // namespace vdo
