// The screen bound to a dictionary entry and a master table: creation,
// activation, key controls, further tables and the key checks.
#include "forms/engine/med_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "controls/base/control.h"
#include "controls/edits/db_combo.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/text.h"
#include "data/auto_number.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/record_reads.h"
#include "data/table_info.h"
#include "data/table_info_entry.h"
#include "forms/base/form_prop.h"
#include "grids/columns/column_list.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/custom_grid.h"
#include "session/periods.h"

namespace vdo {

O_MedForm::O_MedForm() = default;
O_MedForm::~O_MedForm() = default;

void O_MedForm::Create(QWidget* owner) {
  o_preForm::Create(owner);
  Create_Footer_Panel();
  F_Save_changes = ctNone;
  // These flags, the attribute table and the further-tables list go back to their start values
  // before the property component is looked for, so they are reset even when none is found.
  f_force_load_perm = f_distr_is_loaded = f_no_ctrl_attr = f_no_form_security = f_no_bareed = false;
  f_internal_process = kLogicFalse;
  F_Ctrls_Attr_Table.reset();
  F_Extra_Master_Tables_Info.clear();
  // The screen's first interface form-property component.
  auto* prop = dynamic_cast<O_IFFrmProp*>(Form_Prop());
  // The component from Form_Prop() wins; the children are only a fallback, and once one has
  // matched, the null test skips the rest.
  for (QObject* child : children())
    if (prop == nullptr) prop = dynamic_cast<O_IFFrmProp*>(child);
  // Without a property component the dictionary id, master table and Use_Distr keep the values
  // they already had.
  if (prop == nullptr) return;
  FDict_ID = prop->Dict_ID();
  SetMaster_Table_Info(prop->Master_Table_Info());
  // Must follow SetMaster_Table_Info, which writes the entry's own name. Only the name is replaced
  // here; the entry pointer stays, and Find_Master_Table_Info goes by the name.
  if (!prop->Master_Table_Info_name().empty()) F_Master_Table_Info_name = prop->Master_Table_Info_name();
  F_Use_Distr = prop->Use_Distr();
}

void O_MedForm::SetMaster_Table_Info(O_Table_Info* info) {
  F_Master_Table_Info = info;
  // A null entry leaves the name in place, so the catalogue can still be searched by it.
  if (info != nullptr) F_Master_Table_Info_name = info->Name();
}

O_Table_Info* O_MedForm::Find_Master_Table_Info() {
  if (Trim_Text(F_Master_Table_Info_name).empty()) return nullptr;
  return Get_Table_Info(Getsession_id(), F_Master_Table_Info_name);
}

// ---------------------------------------------------------------------------
// Activation

int O_MedForm::Activate_Form() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // The halves of the form's size are taken from the centre: an 800 x 600 form on a 1920 x 1080
    // area at the origin, centre (959, 539), moves to (559, 239).
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  Reload_Ctrls_Attr();
  if (O_Dict* dict = get_dict(FDict_ID)) {
    // Each language is tested on its own, so a title set in only one of them gets just the other
    // from the dictionary.
    if (Title().AText().empty()) Title().SetAText(dict->Obj_Name().AText());
    if (Title().LText().empty()) Title().SetLText(dict->Obj_Name().LText());
  }
  // The result is only kept for the return: the layout, list and pop-up steps below run even when
  // it is not 0.
  const int result = o_preForm::Activate_Form();
  if (Apply_Layout_File() == 0) Load_Ctrls_Attr();
  Reload_DB_Lists();
  Add_Popup_Items();
  return result;
}

void O_MedForm::Add_Popup_Items() {
  o_preForm::Add_Popup_Items();
  if (!f_no_ctrl_attr) Add_Ctrl_Attr_Menu();
}

void O_MedForm::Adjust_Sub_Form_Controls(const std::vector<O_CustomControl*>& controls) {
  if (F_System_Form == kLogicTrue) return;
  o_preForm::Adjust_Sub_Form_Controls(controls);
  Load_Ctrls_Attr();
}

// ---------------------------------------------------------------------------
// Key controls

TO_Periods* O_MedForm::periods() { return Get_Session_Periods(Getsession_id(), GetOwner_Module_Id()); }

T_Logic O_MedForm::Is_Control_Key(const O_CustomControl* control) const {
  return control != nullptr && control->Tbl_Key_Order() > 0 ? kLogicTrue : kLogicFalse;
}

std::unique_ptr<O_Controls> O_MedForm::Form_Key_Controls() {
  auto keys = std::make_unique<O_Controls>();
  for (O_CustomControl* control : Get_Controls())
    if (auto* data = dynamic_cast<O_Control*>(control); data != nullptr && data->Tbl_Key_Order() > 0)
      keys->Insert_By_Key_Order(data);
  // The fallback control has no key order above 0, so Is_Control_Key still answers "0" for it
  // although it is in this list.
  if (keys->count() == 0 && !FDict_ID.empty())
    if (auto* first = dynamic_cast<O_Control*>(Get_Control_By_Dict(Comp_Id(), Upper_Text(FDict_ID), kLogicFalse)))
      keys->Insert_By_Key_Order(first);
  return keys;
}

O_Control* O_MedForm::Key_Control() {
  const std::unique_ptr<O_Controls> keys = Form_Key_Controls();
  // The temporary list dies on return while the control is still used by the caller, so the list
  // must not own its controls.
  return keys->count() == 0 ? nullptr : keys->Get_Index(keys->count() - 1);
}

// ---------------------------------------------------------------------------
// Further tables and lists

void O_MedForm::Adjust_Extra_Master_Tables() {
  // Valid_Form_Id calls this on each key check, so the list is emptied first or entries would pile
  // up.
  F_Extra_Master_Tables_Info.clear();
  O_Table_Info* master = Master_Table_Info();
  for (O_CustomControl* control : Get_Controls()) {
    if (dynamic_cast<O_Custom_Grid*>(control) != nullptr || control->Other_Table() != kLogicTrue) continue;
    O_Table_Info* info = control->GetTable_Info();
    if (info == nullptr || info == master) continue;
    // Valid_Form_Id reads one row per entry in this order, so a repeated entry would read the same
    // row again.
    if (std::find(F_Extra_Master_Tables_Info.begin(), F_Extra_Master_Tables_Info.end(), info) ==
        F_Extra_Master_Tables_Info.end())
      F_Extra_Master_Tables_Info.push_back(info);
  }
}

void O_MedForm::Reload_DB_Lists() {
  // Walks a copy of the control list, so a change to the screen's list during a reload cannot
  // invalidate the loop.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) {
    if (auto* combo = dynamic_cast<O_DB_ComboBox*>(control)) combo->Load_Combo_Data();
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control))
      for (int i = 0; i < grid->Cols().Col_Count(); ++i)
        if (auto* column = dynamic_cast<O_DB_Combo_Column*>(grid->Cols().Get_Item(i))) column->Load_Combo_Data();
  }
}

// ---------------------------------------------------------------------------
// Key checks

int O_MedForm::Check_Father_Code(O_Control* Ctrl) {
  if (Ctrl == nullptr) return 0;
  if (Ctrl->GetFormat().Max_levels() <= 1) return 0;
  Ctrl->DoScreen2Buffer();
  const std::string code = Ctrl->GetAsText();
  const O_Format& format = Ctrl->GetFormat();
  const int level = format.Get_Level(code);
  if (level <= 1) return 0;
  // A level 3 code yields its level 2 text, which must itself measure as level 2; otherwise the
  // code is refused before any table is read.
  const std::string father = format.Level_Text(code, level - 1);
  if (format.Get_Level(father) != level - 1) return kErr_Summary_Code_Missing;
  O_Dict* dict = Ctrl->GetDictionary();
  if (dict == nullptr) return 0;
  const std::unique_ptr<O_Flds> keys = dict->Key_Flds(father);
  O_Flds row;
  // Any status but 0 counts as a missing father, a failed read included.
  if (Get_Table_Info_Rec(Getsession_id(), Ctrl->GetMaster_Table_Info(), keys.get(), &row, "") != 0)
    return kErr_Summary_Code_Missing;
  return row.Is_Detailed_Rec() == kLogicTrue ? kErr_Father_Is_Detailed : 0;
}

int O_MedForm::Check_System_Prefix(O_Control* Ctrl) {
  O_Control* key = Key_Control();
  if (key == nullptr || Ctrl == nullptr) return 0;
  // The prefix comes from the key control's dictionary, while the code, format and status tested
  // below are those of Ctrl.
  const std::string prefix = Get_Dict_Auto_Num_Prefix(key->GetDictionary());
  O_Dict* dict = Ctrl->GetDictionary();
  if (prefix.empty() || dict == nullptr) return 0;
  const std::string code = Ctrl->GetAsText();
  // A code shorter than the prefix compares unequal, so an empty code does not begin with it.
  const bool begins = code.compare(0, prefix.size(), prefix) == 0;
  const O_Format& format = Ctrl->GetFormat();
  // Relies on the record state being set first, as Valid_Form_Id does. With prefix "AB", "AB7"
  // passes, while "A7" and the bare "AB" are refused, since something must follow the prefix.
  if (dict->Status == dtBasic && RecExist() == kLogicFalse && format.Max_levels() == 1 &&
      format.Segments().Count() <= 1)
    return begins && code.size() > prefix.size() ? 0 : kErr_System_Prefix_Missing;
  // Here the prefix alone is enough, so "AB" passes.
  if (dict->Status == dtVoucher && RecExist() == kLogicTrue && !begins) return kErr_System_Prefix_Missing;
  return 0;
}

}  // namespace vdo
