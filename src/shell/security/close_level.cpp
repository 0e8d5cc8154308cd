// The user close-level sub-form (see close_level.h).
#include "shell/security/close_level.h"

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/sys_table_utils.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

// Builds the grid and the close button in code, after the base form is created. The dictionary
// column has no choices until Fill_Dict_Items supplies them. f_grid is set once the grid is set
// up, and the methods that use it do nothing while it is null.
void TUser_Close_Level::Create(QWidget* owner) {
  O_Form::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("USER_LEVEL_GRID");
  grid->SetBounds(12, 48, 436, 250);
  grid->SetTable_Info_Name("S_CLOSE_USER_DICT_TBL");
  auto* dicts = dynamic_cast<O_Combo_Column*>(grid->Add_column("DICT_ID_COL", IS_COMBO));
  dicts->SetFld_Name("DICT_ID");
  dicts->SetSaved(kLogicTrue);
  dicts->Caption().Assign(Utf8_To_Cp1256("العناصر"), "Dictionaries");
  dicts->SetCol_Width(260);
  dicts->SetOn_Valid([this](O_Column* col, int row, T_Logic& ok) { DICT_ID_COL_Valid(col, row, ok); });
  auto* levels = dynamic_cast<O_Combo_Column*>(grid->Add_column("CLOSE_LEVEL", IS_COMBO));
  levels->SetFld_Name("CLOSE_LEVEL");
  levels->SetSaved(kLogicTrue);
  levels->Caption().Assign(Utf8_To_Cp1256("مستوى الإعتماد"), "Approval Level");
  levels->SetCol_Width(150);
  levels->Add_Item("", "", Utf8_To_Cp1256("بدون"), "No Level");
  // Levels 1 to 9, with the number as text for the value: level 3 has the value "3" and the
  // caption "Level 3".
  for (int level = 1; level <= 9; ++level) {
    const std::string n = std::to_string(level);
    levels->Add_Item(n, n, Utf8_To_Cp1256("المستوى ") + n, "Level " + n);
  }
  grid->SetKey_Flds_Event([this](O_Flds* flds) { User_Level_GridKey_Flds_Event(flds); });
  // The level column of the table is numeric: "no level" is written as 0,
  // which no item shows, so it reads back as no level.
  grid->SetOn_Save_Row([grid](int row, O_Custom_Grid*, T_Logic&) {
    // A row with a level is left as it is; blanks alone count as no level.
    if (!Trim_Text(grid->Get_atext("CLOSE_LEVEL", row)).empty()) return;
    grid->Set_atext("CLOSE_LEVEL", row, "0");
    grid->Set_ltext("CLOSE_LEVEL", row, "0");
  });
  grid->Loaded();
  Register_Control(grid, static_cast<int>(Get_Controls().size()) + 1);
  f_grid = grid;
  auto* close_btn = new O_UserBtn(this);
  close_btn->SetName("Close_Btn");
  close_btn->SetBtn_Id("Close_Btn");
  close_btn->Caption().Assign(Utf8_To_Cp1256("&إغلاق"), "&Close");
  close_btn->setGeometry(348, 310, 100, 28);
  close_btn->SetOnClick([this](QObject* sender) { Close_BtnClick(sender); });
  close_btn->SetLanguage(GetLanguage());
}

// The table holds member pointers and no instance, so one table, made at the first call, serves
// every form of this class.
const O_Form_Handlers& TUser_Close_Level::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TUser_Close_Level;
    O_Form_Handlers t;
    t.Add("User_Level_GridKey_Flds_Event", &F::User_Level_GridKey_Flds_Event);
    t.Add("DICT_ID_COL_Valid", &F::DICT_ID_COL_Valid);
    t.Add("Close_BtnClick", &F::Close_BtnClick);
    return t;
  }();
  return table;
}

// Replaces the choices with the module's visible basic and voucher dictionaries. Clearing first
// keeps those of an earlier module from staying; a module without such dictionaries leaves the
// column with no choices.
void TUser_Close_Level::Fill_Dict_Items(const std::string& module_id) {
  auto* dicts = f_grid != nullptr ? dynamic_cast<O_Combo_Column*>(f_grid->get_column_by_id("DICT_ID_COL")) : nullptr;
  if (dicts == nullptr) return;
  dicts->SetItems_Count(0);
  O_module_Dict_List list;
  Fill_Module_Visible_Dicts(Getsession_id(), list, module_id, Dict_Status_Bit(dtBasic) | Dict_Status_Bit(dtVoucher));
  for (int i = 0; i < list.count(); ++i)
    if (const O_Dict* entry = list.Get_Item(i))
      dicts->Add_Item(entry->Id(), entry->Id(), entry->Obj_Name().AText(), entry->Obj_Name().LText());
}

// Names the owner of the rows: module and user are read from the owner controls at the moment of
// the event, the company from the session. A missing control gives an empty key value.
void TUser_Close_Level::User_Level_GridKey_Flds_Event(O_Flds* Flds) {
  if (Flds == nullptr) return;
  Flds->Add_Text_Fld("OWNER_MODULE_ID",
                     Owner_Module_Id_Ctrl != nullptr ? Trim_Text(Owner_Module_Id_Ctrl->AsText()) : std::string());
  Flds->Add_Text_Fld("OWNER_COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  Flds->Add_Text_Fld("OWNER_USER_ID",
                     Owner_User_Id_Ctrl != nullptr ? Trim_Text(Owner_User_Id_Ctrl->AsText()) : std::string());
}

// Refuses a dictionary that another row already has, ignoring case and outer blanks: with "GL_AC"
// in row 1, " gl_ac" in row 3 is refused. Without a duplicate OK stays untouched.
void TUser_Close_Level::DICT_ID_COL_Valid(O_Column*, int Row_No, T_Logic& OK) {
  if (f_grid == nullptr) return;
  const std::string dict = Upper_Text(Trim_Text(f_grid->Get_atext("DICT_ID_COL", Row_No)));
  // Empty cells are let through, or two rows not yet filled in would count as duplicates.
  if (dict.empty()) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (row != Row_No && Upper_Text(Trim_Text(f_grid->Get_atext("DICT_ID_COL", row))) == dict) {
      OK = Execute_Error(kErr_Duplicated_Data);
      return;
    }
}

void TUser_Close_Level::Close_BtnClick(QObject*) { close(); }

// Gives the status of the fill, or 0 when there is no grid, so 0 alone does not prove that rows
// were read.
int TUser_Close_Level::Load_Levels() { return f_grid != nullptr ? Fill_Grid(f_grid) : 0; }

int TUser_Close_Level::Save_Levels() { return f_grid != nullptr ? Save_Grid_Data(f_grid) : 0; }

}  // namespace vdo
