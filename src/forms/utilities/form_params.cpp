// Parameter screens' controls to and from stored parameters and ini files
// (see form_params.h).
#include "forms/utilities/form_params.h"

#include <vector>

#include "controls/base/caption_control.h"
#include "controls/base/control.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "forms/engine/data_form.h"
#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"
#include "session/files.h"
#include "session/ini_file.h"
#include "session/param_data.h"
#include "session/stored_params.h"
#include "session/user_type.h"

namespace vdo {

namespace {

constexpr const char* kMain_Section = "MAIN";

// The screen's saved data controls in control order; grids hold no
// parameter.
std::vector<O_Control*> saved_controls(O_Form& form) {
  std::vector<O_Control*> controls;
  for (O_CustomControl* custom : form.Get_Controls()) {
    auto* control = dynamic_cast<O_Control*>(custom);
    if (control == nullptr || dynamic_cast<O_Custom_Grid*>(custom) != nullptr || !control->Saved2Disk()) continue;
    controls.push_back(control);
  }
  return controls;
}

// The name a single-value control was stored under before it had a field
// name: its component name upper-cased, when that differs.
std::string old_name(O_Control& control, const std::string& fld_name) {
  const std::string name = control.Ctrl_Name();
  return name == Upper_Text(fld_name) ? std::string() : name;
}

void add_id(O_Param_Data_List& list, const std::string& id) {
  if (Not_Empty_Text(id)) list.Add_Param_Id(id);
}

// How a control is stored: a memo as one memo parameter (the text of the
// control's language, under its field name), a single-value control as one
// parameter, a two-language control as two.
enum class Kind { memo, single, pair };

Kind kind_of(O_Control& control) {
  if (control.Data_Type() == IS_MEMO) return Kind::memo;
  return control.Single() ? Kind::single : Kind::pair;
}

// The list's ids: per control its field name (and, for a single-value
// control, its old name), or its Arabic then its Latin field name.
void collect_ids(O_Form& form, O_Param_Data_List& list) {
  list.Clear_Params_id();
  for (O_Control* control : saved_controls(form)) {
    switch (kind_of(*control)) {
      case Kind::memo: add_id(list, control->GetFld_Name()); break;
      case Kind::single: {
        const std::string fld_name = control->GetFld_Name();
        add_id(list, fld_name);
        add_id(list, old_name(*control, fld_name));
        break;
      }
      case Kind::pair:
        add_id(list, control->GetFld_Name_Arab());
        add_id(list, control->GetFld_Name_Latin());
        break;
    }
  }
}

// The value read for the id, when one was.
bool stored_value(const O_Param_Data_List& list, const std::string& id, std::string& value) {
  if (Is_Empty_Text(id)) return false;
  const O_Param_Data* entry = list.Get_Param_by_id(id);
  if (entry == nullptr) return false;
  value = entry->Param_Val();
  return true;
}

void validate_when_filled(O_Control& control) {
  if (control.Empty_Data() != kLogicTrue) control.DoValidate();
}

// The text a value read becomes, when it differs, then validated when not
// empty.
void put_text(O_Control& control, const std::string& value) {
  if (value == control.GetAsText()) return;
  control.SetAsText(value);
  validate_when_filled(control);
}

void fill_controls(O_Form& form, const O_Param_Data_List& list) {
  for (O_Control* control : saved_controls(form)) {
    std::string value;
    switch (kind_of(*control)) {
      case Kind::memo:
        if (stored_value(list, control->GetFld_Name(), value)) put_text(*control, value);
        break;
      case Kind::single: {
        const std::string fld_name = control->GetFld_Name();
        if (stored_value(list, fld_name, value) || stored_value(list, old_name(*control, fld_name), value))
          put_text(*control, value);
        break;
      }
      case Kind::pair: {
        bool found = false;
        if (stored_value(list, control->GetFld_Name_Arab(), value)) control->SetAText(value), found = true;
        if (stored_value(list, control->GetFld_Name_Latin(), value)) control->SetLText(value), found = true;
        if (found) validate_when_filled(*control);
        break;
      }
    }
  }
}

// Nothing could be read: the saved controls start again from their
// initial data; the key control keeps what the user entered.
void reset_controls(O_Form& form) {
  for (O_Control* control : saved_controls(form)) {
    if (form.Is_Key_Control(control) == kLogicTrue) continue;
    control->Init_Data();
    control->DoValidate();
  }
}

T_Logic load_for_key(const std::string& key, O_Form* Form) {
  if (Form == nullptr) return kLogicFalse;
  O_Param_Data_List list(Form->Getsession_id());
  collect_ids(*Form, list);
  if (list.Param_Names().empty()) return kLogicTrue;
  // The key's own rows, then the all-users rows ("NO" alone when the key
  // is "NO"). A user id and a computer name are both plain user keys of the
  // rows, so one read serves both loads: the key as computer and as user.
  const int rc = Load_Params_List(list.session_id(), key, key, TStringList(list.Param_Names()), list, true, true,
                                  true);
  if (rc != 0) {
    reset_controls(*Form);
    return kLogicFalse;
  }
  fill_controls(*Form, list);
  return kLogicTrue;
}

bool empty_pair(O_Control& control) {
  return Is_Empty_Text(control.GetAText()) && Is_Empty_Text(control.GetLText());
}

}  // namespace

// ---- Stored parameters ------------------------------------------------------------------

TStringList Form_Param_Ids(O_Form* Form) {
  if (Form == nullptr) return {};
  O_Param_Data_List list(Form->Getsession_id());
  collect_ids(*Form, list);
  return list.Param_Names();
}

T_Logic Load_Form_Params(O_Form* Form) { return Load_Form_User_Params(kAll_Slot, Form); }

T_Logic Load_Form_User_Params(const std::string& key, O_Form* Form) { return load_for_key(key, Form); }

T_Logic Load_Form_Machine_Params(const std::string& machine_name, O_Form* Form) {
  return load_for_key(machine_name, Form);
}

T_Logic Save_Form_Params(O_Form* Form) { return Save_Form_User_Params(kAll_Slot, Form, kLogicTrue); }

T_Logic Save_Form_User_Params(const std::string& key, O_Form* Form, T_Logic save_empty) {
  if (Form == nullptr) return kLogicFalse;
  const std::string session_id = Form->Getsession_id();
  const std::string comp = Get_Session_Comp_Id(session_id);
  O_Param_Data_List list(session_id);
  for (O_Control* control : saved_controls(*Form)) {
    // What the user typed reaches the control's value first.
    control->DoScreen2Buffer();
    const Kind kind = kind_of(*control);
    if (save_empty == kLogicFalse) {
      const bool empty = kind == Kind::pair ? empty_pair(*control) : control->Empty_Data() == kLogicTrue;
      if (empty) continue;
    }
    // A parameter without an id is not written.
    auto add = [&](const std::string& id, const std::string& value, t_data_kind data_kind) {
      if (Not_Empty_Text(id)) list.Add_Param_kind(comp, key, id, value, data_kind);
    };
    switch (kind) {
      case Kind::memo: add(control->GetFld_Name(), control->GetAsText(), dkparam); break;
      case Kind::single: add(control->GetFld_Name(), control->GetAsText(), dkdata); break;
      case Kind::pair:
        add(control->GetFld_Name_Arab(), control->GetAText(), dkdata);
        add(control->GetFld_Name_Latin(), control->GetLText(), dkdata);
        break;
    }
  }
  if (list.count() == 0) return kLogicTrue;
  return Save_Param_List(Form->GetOwner_Module_Id(), list) == 0 ? kLogicTrue : kLogicFalse;
}

int Delete_Form_Params(O_Form* Form) { return Delete_Form_User_Params(kAll_Slot, Form); }

int Delete_Form_User_Params(const std::string& key, O_Form* Form) {
  if (Form == nullptr) return 0;
  O_Param_Data_List list(Form->Getsession_id());
  collect_ids(*Form, list);
  if (list.Param_Names().empty()) return 0;
  for (const std::string& id : list.Param_Names())
    if (Id_Has_Control_Char(id)) return kErr_Invalid_Data;
  // A blank company or key would widen the delete to every company or user.
  const std::string comp = Get_Session_Comp_Id(list.session_id());
  if (Is_Empty_Text(comp) || Is_Empty_Text(key)) return kErr_Empty_Key;
  return Delete_Param_List(comp, key, list);
}

// ---- Ini file ---------------------------------------------------------------------------

int Save_Form_Ini(O_Form* Form, const TStringList& Fld_Names, const std::string& File_Path) {
  if (Form == nullptr) return 0;
  O_Ini_File ini(File_Path);
  O_Ini_Section* main = ini.Section_By_Name(kMain_Section);
  if (main == nullptr) main = ini.add_section(kMain_Section);
  for (O_Control* control : saved_controls(*Form)) {
    const std::string fld_name = control->GetFld_Name();
    if (Is_Empty_Text(fld_name)) continue;
    for (const std::string& listed : Fld_Names)
      if (Upper_Text(listed) == Upper_Text(fld_name)) {
        control->DoScreen2Buffer();
        main->WriteString(fld_name, control->GetAsText());
        break;
      }
  }
  main->sort_by_line_name();
  return ini.write_Ini_File(File_Path) == 0 ? 0 : kErr_No_File;
}

namespace {

// The grid's rows from the sections of its name standing together from
// the first one.
void load_grid_sections(O_Custom_Grid& grid, const O_Ini_File& ini) {
  const std::string name = grid.Ctrl_Name();
  const int first = ini.Sections.get_section_index(name);
  if (first < 0) return;
  grid.Init_Data();
  for (int i = first; i < ini.Sections.count(); ++i) {
    const O_Ini_Section* section = ini.Sections.Get_Item(i);
    if (section == nullptr || section->Name != name) break;
    // The grid's one empty row after emptying takes the first section.
    int row = grid.Row_Count();
    if (!(i == first && row == 1 && grid.Empty_Row(1) == kLogicTrue)) {
      if (grid.Add_Empty_Row() == row) break;  // the grid takes no more rows
      row = grid.Row_Count();
    }
    for (int l = 0; l < section->count(); ++l) {
      const O_Ini_Line* line = section->Get_Item(l);
      O_Column* column = line != nullptr ? grid.get_column_by_fld_name(line->Line_name()) : nullptr;
      if (column == nullptr) continue;
      column->Set_AsText(row, line->Line_Value);
      grid.Valid_Cell(column->ID(), row);
    }
  }
}

}  // namespace

int Load_Form_Ini(O_Form* Form, const std::string& File_Path) {
  if (Form == nullptr) return 0;
  if (File_Is_Exist(File_Path) != kLogicTrue) return kErr_No_File;
  O_Ini_File ini(File_Path);
  if (const O_Ini_Section* main = ini.Section_By_Name(kMain_Section)) {
    for (O_Control* control : saved_controls(*Form)) {
      if (dynamic_cast<O_Basic_Control*>(control) == nullptr) continue;
      const std::string fld_name = control->GetFld_Name();
      if (Is_Empty_Text(fld_name)) continue;
      if (const O_Ini_Line* line = main->Get_Line_By_Name(fld_name)) control->SetAsText(line->Line_Value);
    }
  }
  for (O_CustomControl* custom : Form->Get_Controls())
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(custom)) load_grid_sections(*grid, ini);
  return 0;
}

}  // namespace vdo
