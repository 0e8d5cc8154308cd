// The tailoring editors' shared pieces (see editor_kit.h).
#include "forms/editors/editor_kit.h"

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "forms/base/abs_form.h"
#include "forms/engine/data_form.h"
#include "grids/columns/counter_column.h"
#include "grids/grid/table_grid.h"
#include "session/user_type.h"

namespace vdo {

void Add_Editor_Columns(O_Grid* grid, const std::vector<Editor_Column>& columns) {
  for (const Editor_Column& def : columns) {
    O_Column* column = nullptr;
    // A counter column is built here by hand: it is owned by the grid's parent widget, or by the
    // grid itself when it has none, then attached through SetParent. Its id serves as both name
    // and ID.
    if (def.type == IS_COUNTER_COLUMN) {
      QWidget* owner = grid->parentWidget() != nullptr ? grid->parentWidget() : grid;
      column = new O_Counter_Column(owner);
      column->SetName(def.id);
      column->SetParent(grid);
      column->SetID(def.id);
    } else {
      column = grid->Add_column(def.id, def.type);
    }
    const std::string afield = def.afield;
    // Only a null lfield falls back to afield; "" stays empty. CTRL_NAME with a null lfield gets
    // "CTRL_NAME" for both languages and so becomes a single-value column, while an empty afield
    // sets no field names at all.
    const std::string lfield = def.lfield != nullptr ? def.lfield : def.afield;
    if (!afield.empty()) {
      column->SetFld_Name_Arab(afield);
      column->SetFld_Name_Latin(lfield);
      if (afield == lfield) column->SetSingle_Value(kLogicTrue);
    }
    column->SetSaved(def.saved ? kLogicTrue : kLogicFalse);
    column->Caption().Assign(Utf8_To_Cp1256(def.atext), def.ltext);
    if (def.width > 0) column->SetCol_Width(def.width);
    column->SetCtrl_Mode(def.mode);
    column->SetStart_Mode(def.mode);
  }
}

O_Grid* Make_Editor_Grid(U_Abs_form& form, const std::string& table, const std::vector<Editor_Column>& columns) {
  auto* grid = new O_Grid(&form);
  grid->SetName("CTRLS_GRID");
  grid->SetTable_Info_Name(table);
  grid->SetRow_Key_Col_Id("CTRL_NAME");
  grid->SetAppend(kLogicFalse);
  Add_Editor_Columns(grid, columns);
  return grid;
}

void Place_Editor_Grid(U_Abs_form& form, O_Grid* grid, int left, int top, int width, int height) {
  grid->Loaded();
  grid->SetBounds(left, top, width, height);
  // The number passed is one past the controls already registered: with 7 on the screen the grid
  // gets 8.
  form.Register_Control(grid, static_cast<int>(form.Get_Controls().size()) + 1);
}

int Check_Key_Flds(const O_Flds& keys) {
  for (int i = 0; i < keys.count(); ++i)
    if (const O_Fld* fld = keys.Get(i); fld != nullptr && Id_Has_Control_Char(keys.AsText(fld->Name())))
      return kErr_Invalid_Data;
  return 0;
}

std::string Control_Text(O_Control* control) {
  return control != nullptr ? Trim_Text(control->GetAsText()) : std::string();
}

T_Logic Validate_Obj_Code(O_Form& form, O_Control* id, O_Control* name, O_Flds& row) {
  // Cleared before any return, so an empty code leaves the caller no values from an earlier
  // choice.
  row.clear_data();
  if (id == nullptr) return kLogicFalse;
  const std::string code = Control_Text(id);
  if (code.empty()) {
    if (name != nullptr) name->Init_Data();
    return kLogicTrue;
  }
  // A code holding a control character is refused before the dictionary is asked. Both kinds of
  // refusal then go through the same Execute_Error test, where 0 passes.
  const int rc = Id_Has_Control_Char(code) ? kErr_Invalid_Data : form.Valid_Foreign_Id(id, kLogicTrue, &row);
  if (form.Execute_Error(rc) != kLogicTrue) {
    if (name != nullptr) name->Init_Data();
    return kLogicFalse;
  }
  // Only LATIN takes LNAME; every other language takes ANAME.
  if (name != nullptr) name->SetAsText(row.AsText(form.GetLanguage() == LATIN ? "LNAME" : "ANAME"));
  return kLogicTrue;
}

}  // namespace vdo
