// The column's cells: growth, typed access, change handling, old, swap and
// deleted values, searches, totals, the counter, filling from field lists,
// and putting the column on its grid.
#include "grids/columns/column.h"

#include <algorithm>

#include "controls/base/published.h"
#include "controls/services/screen.h"
#include "core/number.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/table_info_entry.h"
#include "data/table_names.h"
#include "grids/grid/custom_grid.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// The last name of a ";"-separated list of names.
std::string last_name(const std::string& names) {
  // "A; B" gives "B" and "A;" gives an empty name. A text without ";" comes back as it is,
  // untrimmed.
  const std::size_t at = names.rfind(';');
  return at == std::string::npos ? names : Trim_Text(names.substr(at + 1));
}

// The first of the names (ignoring empty ones) that the list holds.
O_Fld* first_present(const O_Flds& flds, std::initializer_list<const std::string*> names) {
  // The order of the names is their priority: a later name is tried only when the list holds none
  // of the earlier ones.
  for (const std::string* name : names)
    if (!name->empty())
      if (O_Fld* fld = flds.Fld_Is_Exist(*name)) return fld;
  return nullptr;
}

// Any alignment other than left or right, such as centred, stays as it is.
T_Alignment mirrored(T_Alignment a) {
  if (a == taLeftJustify) return taRightJustify;
  if (a == taRightJustify) return taLeftJustify;
  return a;
}

}  // namespace

// `f_invalid_value` is the value handed out for rows that have no cell, so the accessors can
// return a reference in any case.
O_Column::O_Column(QWidget* parent) : O_CustomControl(parent), f_invalid_value(std::make_unique<O_Value>(IS_TEXT)) {
  Init_Ctrl_Type();
  setVisible(false);
  resize(FCol_Width, 1);
  // The cell font.
  t_font cell;
  cell.Setname("MS Sans Serif");
  cell.setPixelSize(11);
  SetFont(cell);
}

O_Column::~O_Column() {
  // A column freed while on its grid leaves the grid's list first.
  if (FParent_Grid != nullptr) Take_Off_Grid();
  // The edit control is the column's (the grid may have freed it first).
  delete F_Edit_Control.data();
}

const O_Published& O_Column::Class_Published() {
  // Ties each property name to its setter once, on first use; the base table is the parent, so
  // names not listed here are looked up there.
  static const O_Published table = [] {
    O_Published t(&O_CustomControl::Class_Published());
    t.Integer("Col_Width", &O_Column::SetCol_Width);
    t.Integer("Order", &O_Column::SetOrder);
    t.Integer("Line_No", &O_Column::SetLine_No);
    t.Logic("Summed", &O_Column::SetSummed);
    t.Logic("Counter", &O_Column::SetCounter);
    t.Logic("Multi_Dict", &O_Column::SetMulti_Dict);
    t.Logic("No_Duplication", &O_Column::SetNo_Duplication);
    t.Logic("Clear_Row_On_Change", &O_Column::SetClear_Row_On_Change);
    t.Logic("Clear_Empty_Cell", &O_Column::SetClear_Empty_Cell);
    t.Logic("Footer_Draw", &O_Column::SetFooter_Draw);
    t.Logic("Header_Draw", &O_Column::SetHeader_Draw);
    t.Enumeration("Start_Mode", &O_Column::SetStart_Mode);
    t.Text("Related_Control_Id", &O_Column::SetRelated_Control_Id);
    t.Text("Master_Col_Id", &O_Column::SetMaster_Col_Id);
    t.Text("Actual_AFld_Name", &O_Column::SetActual_AFld_Name);
    t.Text("Actual_LFld_Name", &O_Column::SetActual_LFld_Name);
    t.Text_Pair("Footer_Caption", &O_Column::Footer_Caption);
    t.Event("OnCellChange", &O_Column::SetOnCellChange);
    t.Event("On_General_Event", &O_Column::SetOn_General_Event);
    t.Event("On_PreValid", &O_Column::SetOn_PreValid);
    t.Event("On_Valid", &O_Column::SetOn_Valid);
    t.Event("OnDblClick", &O_Column::SetOnDblClick);
    t.Event("After_Select_Search", &O_Column::SetAfter_Select_Search);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// The grid

void O_Column::SetParent(QWidget* parent) {
  // A null parent takes the column off its grid; any other parent must be a grid, or the call
  // throws.
  if (parent == nullptr) {
    setParent(nullptr);
    if (FParent_Grid != nullptr) Take_Off_Grid();
    return;
  }
  auto* grid = dynamic_cast<O_Custom_Grid*>(parent);
  if (grid == nullptr) throw EInvalid_Grid_Operation("Column Must Be Created on Grid");
  O_Columns& cols = grid->Cols();
  // The scan finishes before anything is changed, so a second counter column throws while the
  // grid's list is still untouched. A column already on the grid returns below without being added
  // or renamed.
  bool present = false;
  for (O_Column* other : cols) {
    if (other == this) {
      present = true;
      continue;
    }
    if (FCounter == kLogicTrue && other->Counter() == kLogicTrue)
      throw EInvalid_Grid_Operation("Two Counter Columns Are Not Allowed");
  }
  if (present) return;
  setParent(grid);
  setVisible(false);
  FParent_Grid = grid;
  if (FCounter == kLogicTrue) {
    SetOrder(-1);
    F_Line_No = 1;
    move(0, y());
    cols.Insert(0, this);  // no other counter holds the head
  } else {
    // Takes the order again from the tab order, which `SetOrder` keeps equal to it for columns
    // that are not counters.
    F_Order = F_Tab_Order;
    cols.Add(this);
    grid->Sort_Columns();
  }
  // The count already includes this column, so the third column added becomes "Col3", replacing
  // any id it had.
  SetID("Col" + std::to_string(cols.Col_Count()));
  move(x(), 1);
  resize(width(), grid->Row_Height());
  // Runs once `FParent_Grid` is set, because the editors are created as children of the grid. The
  // loop after it adds empty cells until the column has as many as the grid has rows.
  Create_Edit_Control();
  while (Cells_Count() < grid->Row_Count()) Add_Empty_Cell();
}

// Needs a grid; both callers test for one. The pointer is cleared first, so anything the grid
// calls back while sorting finds the column already detached. The column leaves the key columns as
// well as the column list.
void O_Column::Take_Off_Grid() {
  O_Custom_Grid* grid = FParent_Grid;
  FParent_Grid = nullptr;
  if (grid->Cols().Remove(this)) grid->Sort_Columns();
  grid->Key_Cols().Remove(this);
}

// Rows count from 1, and a column without a grid acts as if row 1 were current.
int O_Column::Current_Cell() const { return FParent_Grid != nullptr ? FParent_Grid->Current_Row() : 1; }

// A position in the grid's column list, or -1 without a grid.
int O_Column::Col_Order() const { return FParent_Grid != nullptr ? FParent_Grid->Cols().indexof(this) : -1; }

void O_Column::Resort() {
  // Sorting waits until the grid itself has a parent; before that, changes of order or line are
  // only stored.
  if (FParent_Grid != nullptr && FParent_Grid->parentWidget() != nullptr) FParent_Grid->Sort_Columns();
}

T_Language O_Column::First_Language() const { return Get_First_Language(); }

// ---------------------------------------------------------------------------
// Cell values

O_Value& O_Column::Stand_By_Value() {
  // Reset on each call, so text written to a missing row does not show up in the next read. All
  // missing rows share this one object, so a reference to it must not be kept across calls.
  f_invalid_value->SetData_Type(F_Data_Type);
  f_invalid_value->Assign(&Make_Init_Value());
  return *f_invalid_value;
}

O_Value& O_Column::Get_Cell_Value(T_Language L, int row) {
  O_Cell_Data* cell = Cell(row);
  if (cell == nullptr) return Stand_By_Value();
  // A two-valued column keeps its first-language value in the Arab buffer and the other in the
  // Latin one; a single-valued column uses the Latin buffer whatever the language.
  O_Value& v = (!Single() && L == First_Language()) ? cell->Buffer_Arab() : cell->Buffer_Latin();
  v.SetData_Type(F_Data_Type);
  return v;
}

O_Value& O_Column::Get_Old_Value_Cell_Value(T_Language L, int row) {
  O_Cell_Data* cell = Cell(row);
  if (cell == nullptr) return Stand_By_Value();
  return (!Single() && L == First_Language()) ? cell->Old_Value_Arab() : cell->Old_Value();
}

void O_Column::Assign_Value2acell(const O_Value& value, int row) {
  O_Cell_Data* cell = Cell(row);
  if (cell == nullptr) return;
  cell->Buffer_Arab().Assign_Value(&value);
  // Set after the copy, so the cell ends with the column's type whatever type the source value
  // had.
  cell->Buffer_Arab().SetData_Type(F_Data_Type);
}

void O_Column::Assign_Value2lcell(const O_Value& value, int row) {
  O_Cell_Data* cell = Cell(row);
  if (cell == nullptr) return;
  cell->Buffer_Latin().Assign_Value(&value);
  cell->Buffer_Latin().SetData_Type(F_Data_Type);
}

void O_Column::Assign_Value2cell(const O_Value& value, int row) {
  // The column's current language picks the buffer here; `Single()` is not consulted.
  if (GetLanguage() == First_Language())
    Assign_Value2acell(value, row);
  else
    Assign_Value2lcell(value, row);
}

void O_Column::Assign_Value2cell_No_Event(const O_Value& value, int row) {
  if (!Valid_Row(row)) return;
  // The guard lasts to the end of the method and so covers the assignment. `Cell_Value_Changed`
  // writes forced defaults through here, and a change event raised by that write would lead
  // straight back into it.
  No_Cell_Events quiet(*this);
  Get_Cell_Val(row).Assign(&value);
}

// ---------------------------------------------------------------------------
// Cell state

O_Cell_Info* O_Column::Get_Cell_Info(int row) const {
  O_Cell_Data* cell = Cell(row);
  return cell != nullptr ? &cell->Cell_Info() : nullptr;
}

O_Format& O_Column::Get_Cell_format(int row) {
  // Only a dictionary already held by the cell counts; nothing is loaded here. Until
  // `Get_cell_Dict` has stored one, the column's own format is used.
  if (FMulti_Dict == kLogicTrue)
    if (O_Cell_Info* info = Get_Cell_Info(row); info != nullptr && info->dict() != nullptr)
      return info->dict()->Format();
  return GetFormat();
}

void O_Column::Set_Cell_Changed(int row, T_Logic flag) {
  O_Cell_Info* info = Get_Cell_Info(row);
  if (info == nullptr) return;
  info->SetChanged(flag);
  // The same flag goes to the grid for the whole row, for clearing as well as for setting.
  if (FParent_Grid != nullptr) FParent_Grid->Set_Row_Changed(row, flag);
}

T_Logic O_Column::Get_Cell_Changed(int row) const {
  O_Cell_Info* info = Get_Cell_Info(row);
  // A row without a cell reports as changed; `Get_Active_Cell` likewise reports it as active.
  return info != nullptr ? info->Changed() : kLogicTrue;
}

void O_Column::Set_Active_Cell(int row, T_Logic flag) {
  O_Cell_Info* info = Get_Cell_Info(row);
  // An unchanged flag returns early and so saves a repaint.
  if (info == nullptr || info->Active() == flag) return;
  info->SetActive(flag);
  if (FParent_Grid != nullptr) FParent_Grid->Paint_Cell(this, row);
}

T_Logic O_Column::Get_Active_Cell(int row) const {
  O_Cell_Info* info = Get_Cell_Info(row);
  return info != nullptr ? info->Active() : kLogicTrue;
}

std::string O_Column::Get_Cell_Hint(T_Language L, int row) const {
  O_Cell_Data* cell = Cell(row);
  if (cell == nullptr) return "";
  // Hints depend on the language alone: unlike values, they are kept apart by language even in a
  // single-valued column.
  return L == Get_First_Language() ? cell->Hint_Arab() : cell->Hint_Latin();
}

void O_Column::Set_Cell_Hint(T_Language L, int row, const std::string& text) {
  O_Cell_Data* cell = Cell(row);
  if (cell == nullptr) return;
  if (L == Get_First_Language())
    cell->SetHint_Arab(text);
  else
    cell->SetHint_Latin(text);
}

// ---------------------------------------------------------------------------
// Dictionaries and sessions per cell

std::string O_Column::Get_cell_Dict_Id(int row) const {
  if (FMulti_Dict != kLogicTrue) return GetDict_ID();
  O_Cell_Info* info = Get_Cell_Info(row);
  // A cell without an id of its own falls back to the column's dictionary id.
  if (info == nullptr || info->cell_Dict_Id().empty()) return GetDict_ID();
  return info->cell_Dict_Id();
}

void O_Column::Set_Cell_Dict_Id(int row, const std::string& id) {
  if (FMulti_Dict != kLogicTrue) return;
  O_Cell_Info* info = Get_Cell_Info(row);
  if (info == nullptr || info->cell_Dict_Id() == id) return;
  // The id is stored first, because `Get_cell_Dict` below reads it to find the dictionary. For the
  // current row the column itself takes the id and dictionary too; other rows change only their
  // cell.
  info->Setcell_Dict_Id(id);
  if (row == Current_Cell()) {
    SetDict_ID(id);
    SetDictionary(Get_cell_Dict(row));
  }
}

O_Dict* O_Column::Get_cell_Dict(int row) {
  if (FMulti_Dict == kLogicTrue) {
    O_Cell_Info* info = Get_Cell_Info(row);
    if (info != nullptr && !info->cell_Dict_Id().empty()) {
      // The cell keeps its dictionary and looks it up again only when the ids differ. If the
      // lookup finds nothing, the column's dictionary is returned and the next call tries again.
      if (info->dict() == nullptr || info->dict()->Id() != info->cell_Dict_Id())
        info->Setdict(Get_Dict_By_Id(Get_cell_session_Id(row), info->cell_Dict_Id()));
      if (info->dict() != nullptr) return info->dict();
    }
  }
  return GetDictionary();
}

std::string O_Column::Get_cell_session_Id(int row) const {
  O_Cell_Info* info = Get_Cell_Info(row);
  if (info != nullptr && !info->session_id().empty()) return info->session_id();
  // The base is named explicitly because the column's own `session_id()` would answer for the
  // current row instead of `row`.
  return O_CustomControl::session_id();
}

void O_Column::Set_Cell_session_Id(int row, const std::string& id) {
  if (O_Cell_Info* info = Get_Cell_Info(row)) info->Setsession_id(id);
}

std::string O_Column::session_id() const {
  const int row = Current_Cell();
  if (O_Cell_Info* info = Get_Cell_Info(row); info != nullptr && !info->session_id().empty())
    return info->session_id();
  return O_CustomControl::session_id();
}

O_Dict* O_Column::Master_Dictionary(int row) {
  // Zero or a negative row means the current one.
  if (row <= 0) row = Current_Cell();
  O_Dict* dict = nullptr;
  if (O_CustomControl* master = Find_Master_Control()) {
    // A master that is itself a column may have a dictionary per cell, so the one of the same row
    // is used. Only when the master control yields none does the master dictionary id decide.
    if (auto* column = dynamic_cast<O_Column*>(master))
      dict = column->Get_cell_Dict(row);
    else
      dict = master->GetDictionary();
  }
  if (dict == nullptr && !GetDict_Id_Master().empty())
    dict = Get_Dict_By_Id(Get_cell_session_Id(row), GetDict_Id_Master());
  return dict;
}

std::string O_Column::Ctrl_Fld_Name_Arab(int row) {
  std::string name = GetFld_Name_Arab();
  // A field name set on the column wins. Otherwise an external control takes its name from the
  // master's dictionary, according to what it shows: name, level, date or detail.
  if (!name.empty() || !F_External_Ctrl || F_External_Ctrl_Type == ectFld) return name;
  O_Dict* dict = Master_Dictionary(row);
  if (dict == nullptr) return name;
  switch (F_External_Ctrl_Type) {
    case ectName: return dict->Name_AFld_Name;
    case ectLevel: return dict->Level_Fld_name;
    case ectDate: return dict->Date_Fld_Name;
    case ectDetailed: return dict->Detailed_Fld_Name;
    default: return name;
  }
}

std::string O_Column::Ctrl_Fld_Name_Latin(int row) {
  std::string name = GetFld_Name_Latin();
  if (!name.empty() || !F_External_Ctrl || F_External_Ctrl_Type == ectFld) return name;
  O_Dict* dict = Master_Dictionary(row);
  if (dict == nullptr) return name;
  // Only the name field differs from the first-language version; level, date and detailed fields
  // serve both languages.
  switch (F_External_Ctrl_Type) {
    case ectName: return dict->Name_LFld_Name;
    case ectLevel: return dict->Level_Fld_name;
    case ectDate: return dict->Date_Fld_Name;
    case ectDetailed: return dict->Detailed_Fld_Name;
    default: return name;
  }
}

std::unique_ptr<O_Flds> O_Column::Master_Flds(int row) {
  std::unique_ptr<O_Flds> flds = O_CustomControl::Master_Flds();
  // The base builds the key fields; the last one then takes the value of the requested row's cell,
  // so that the list describes that row. An empty list is returned as it is.
  if (flds && flds->count() > 0)
    if (O_Fld* last = flds->Get(flds->count() - 1); last != nullptr && last->Value() != nullptr)
      last->Value()->Assign(&Get_Cell_Val(row));
  return flds;
}

namespace {
// The texts of the named fields (";"-separated names) the list holds,
// joined by " ; ".
std::string name_flds_text(const O_Flds& flds, const std::string& names) {
  std::string joined;
  for (const std::string& name : Split_By_Semicolon(names))
    if (O_Fld* fld = name.empty() ? nullptr : flds.Fld_Is_Exist(name)) {
      if (!joined.empty()) joined += " ; ";
      joined += fld->AsText();
    }
  return joined;
}
}  // namespace

void O_Column::Assign_Hint_from_Flds(int row, const O_Flds* flds) {
  O_Cell_Data* cell = Cell(row);
  if (cell == nullptr) return;
  // No field list clears both hints, while a missing dictionary or an empty name list below leaves
  // the hint as it was.
  if (flds == nullptr) {
    cell->SetHint_Arab("");
    cell->SetHint_Latin("");
    return;
  }
  O_Dict* dict = Get_cell_Dict(row);
  if (dict == nullptr) return;
  if (!dict->Name_AFld_Name.empty()) cell->SetHint_Arab(name_flds_text(*flds, dict->Name_AFld_Name));
  if (!dict->Name_LFld_Name.empty()) cell->SetHint_Latin(name_flds_text(*flds, dict->Name_LFld_Name));
}

void O_Column::Adjust_Cell_Text(int row) {
  if (!Single() || Is_Numeric() || !Valid_Row(row)) return;
  const std::string text = Get_AsText(row);
  const std::string adjusted = Adjust_Format_text(row, Trim_Right(text));
  // Written only when the text really differs, so adjusting a cell that is already in order raises
  // no change.
  if (adjusted != text) Set_AsText(row, adjusted);
}

O_Table_Info* O_Column::GetTable_Info() {
  if (O_Table_Info* own = F_Table_Info) return own;
  // The grid's table stands in only for a column that is saved to disk; other columns without a
  // table of their own have none.
  if (FParent_Grid != nullptr && F_Saved2Disk) return FParent_Grid->GetTable_Info();
  return nullptr;
}

std::string O_Column::Get_Master_Module_Id() {
  if (O_Table_Info* master = GetMaster_Table_Info()) return master->GetModule_Id();
  return FParent_Grid != nullptr ? FParent_Grid->Module_Id() : Module_Id();
}

std::string O_Column::GetMaster_Comp_Id() {
  if (O_Table_Info* master = GetMaster_Table_Info())
    return Get_Table_Comp_Id(Get_cell_session_Id(Current_Cell()), master);
  return FParent_Grid != nullptr ? FParent_Grid->GetMaster_Comp_Id() : O_CustomControl::GetMaster_Comp_Id();
}

T_Logic O_Column::Is_Active_Control() { return O_CustomControl::Is_Active_Control(); }

void O_Column::Set_User_Attributes(const O_Flds& flds) {
  // When the grid has more than one line, CTRL_MODE is filtered out whatever its case, so user
  // attributes do not alter the column's mode there. A copy is built and the caller's list stays
  // untouched.
  if (FParent_Grid != nullptr && FParent_Grid->parentWidget() != nullptr && FParent_Grid->Max_Lines() > 1) {
    O_Flds kept;
    for (int i = 0; i < flds.count(); ++i)
      if (O_Fld* fld = flds.Get(i); fld != nullptr && Upper_Text(fld->Name()) != "CTRL_MODE")
        kept.Add_Fld(fld->Name(), fld->Value());
    O_CustomControl::Set_User_Attributes(kept);
  } else {
    O_CustomControl::Set_User_Attributes(flds);
  }
  if (FParent_Grid != nullptr) FParent_Grid->Adjust_Grid();
}

// ---------------------------------------------------------------------------
// Old, swap and deleted values

void O_Column::assign_Old_Value_Cell(int row) {
  O_Cell_Data* cell = Cell(row);
  if (cell == nullptr) return;
  // Both languages are stored as the state that `Is_Value_Changed` compares with and
  // `Restore_Old_Value_Cell` returns to.
  cell->Old_Value_Arab().Assign(&cell->Buffer_Arab());
  cell->Old_Value().Assign(&cell->Buffer_Latin());
}

bool O_Column::Restore_Old_Value_Cell(int row) {
  O_Cell_Data* cell = Cell(row);
  // The test compares the value of the current language; once it finds a difference, both
  // languages are restored. False means that nothing was done.
  if (cell == nullptr || Is_Value_Changed(row) != kLogicTrue) return false;
  cell->Buffer_Arab().Assign(&cell->Old_Value_Arab());
  cell->Buffer_Latin().Assign(&cell->Old_Value());
  Do_Cell_Change(row);
  Calc_Total();
  Copy_Value_From_Cell2Control(row);
  if (FParent_Grid != nullptr) FParent_Grid->Paint_Cell(this, row);
  return true;
}

void O_Column::Clear_Old_Value_Cell(int row) {
  O_Cell_Data* cell = Cell(row);
  if (cell == nullptr || !cell->Has_Old_Values()) return;
  cell->Old_Value_Arab().Clear();
  cell->Old_Value().Clear();
}

void O_Column::set_Old_Value_astext(int row, const std::string& text) {
  if (Valid_Row(row)) Get_Old_Value_Cell_Value(GetLanguage(), row).SetAsText(text);
}

std::string O_Column::Get_Old_Value_astext(int row) {
  if (!Valid_Row(row)) return "";
  return Get_Old_Value_Cell_Value(GetLanguage(), row).AsText();
}

void O_Column::Swap() {
  // Both lists are emptied into local vectors first, which then own the cells, so each list can be
  // refilled from the other without a cell being lost.
  std::vector<std::unique_ptr<O_Cell_Data>> current = FCells_data.clear();
  std::vector<std::unique_ptr<O_Cell_Data>> swapped = FSwap_Cells_data.clear();
  for (auto& cell : swapped) {
    // Cells coming from the swap list become the live ones and need this column's change handler.
    Bind_Cell(*cell);
    FCells_data.Add(std::move(cell));
  }
  for (auto& cell : current) FSwap_Cells_data.Add(std::move(cell));
  // The live cells are now different objects with other values, so neither the running total nor
  // the search indexes hold any longer.
  f_total_due = true;
  Index_Reset();
}

void O_Column::Init_Swap_Value() {
  // Copies the live and deleted cells as the state that `Is_Org_Value_Changed` later compares
  // with. Each target list takes the column's type before it is filled.
  FSwap_Deleted_Cells_data.SetData_Type(F_Data_Type);
  FSwap_Deleted_Cells_data.Assign(FDeleted_Cells_data);
  FSwap_Cells_data.SetData_Type(F_Data_Type);
  FSwap_Cells_data.Assign(FCells_data);
}

void O_Column::clear_Swap_cell(int row) {
  // Rows count from 1 and the list from 0, hence `row - 1` here and in the swap accessors below.
  if (O_Cell_Data* cell = FSwap_Cells_data.Get_Cell_Data(row - 1)) cell->clear();
}

std::string O_Column::Get_Swap_Cell_text(int row) const {
  O_Cell_Data* cell = FSwap_Cells_data.Get_Cell_Data(row - 1);
  if (cell == nullptr) return "";
  if (!Single() && GetLanguage() == Get_First_Language()) return cell->Buffer_Arab().AsText();
  return cell->Buffer_Latin().Text();
}

std::string O_Column::Get_Swap_Cell_atext(int row) const {
  O_Cell_Data* cell = FSwap_Cells_data.Get_Cell_Data(row - 1);
  if (cell == nullptr) return "";
  return Single() ? cell->Buffer_Latin().Text() : cell->Buffer_Arab().AsText();
}

std::string O_Column::Get_Swap_Cell_ltext(int row) const {
  O_Cell_Data* cell = FSwap_Cells_data.Get_Cell_Data(row - 1);
  return cell != nullptr ? cell->Buffer_Latin().Text() : "";
}

long double O_Column::Get_Swap_Cell_num(int row) const {
  O_Cell_Data* cell = FSwap_Cells_data.Get_Cell_Data(row - 1);
  if (cell == nullptr) return 0;
  if (!Single() && GetLanguage() == Get_First_Language()) return cell->Buffer_Arab().AsNum();
  return cell->Buffer_Latin().AsNum();
}

void O_Column::set_Swap_Cell_num(int row, long double n) {
  O_Cell_Data* cell = FSwap_Cells_data.Get_Cell_Data(row - 1);
  if (cell == nullptr) return;
  if (!Single() && GetLanguage() == Get_First_Language())
    cell->Buffer_Arab().SetAsNum(n);
  else
    cell->Buffer_Latin().SetAsNum(n);
}

O_Value* O_Column::Get_Deleted_Cell_Value(T_Language L, int index) const {
  // Unlike the row-based accessors, this takes a position counted from 0 in the deleted list and
  // answers null when there is none.
  O_Cell_Data* cell = FDeleted_Cells_data.Get_Cell_Data(index);
  if (cell == nullptr) return nullptr;
  return (!Single() && L == Get_First_Language()) ? &cell->Buffer_Arab() : &cell->Buffer_Latin();
}

// ---------------------------------------------------------------------------
// Rows as a whole

void O_Column::Bind_Cell(O_Cell_Data& cell) {
  // The change event finds the row through the cell: no search.
  O_Cell_Data* at = &cell;
  auto changed = [this, at](O_Persistent*) {
    // The indexes hear of the change before `Cell_Value_Changed` runs, so a handler that searches
    // for equal values sees the new one. Testing one pointer covers both: the two indexes must
    // exist together.
    if (f_same_value) f_same_value->Touched(at), f_same_norm->Touched(at);
    // The row is asked for when the event fires, so inserting or deleting cells above needs no new
    // binding.
    Cell_Value_Changed(at->Row());
  };
  cell.Buffer_Latin().OnChange = changed;
  if (cell.Single_Value() == kLogicFalse) cell.Buffer_Arab().OnChange = changed;
}

std::unique_ptr<O_Cell_Data> O_Column::New_Cell() {
  auto cell = O_Cell_Data::Create(F_Data_Type, F_Single_Value);
  const bool search_grid = FParent_Grid != nullptr && FParent_Grid->Ctrl_Type() == IS_SEARCH_GRID;
  O_Dict* dict = GetDictionary();
  // A counter column gets no initial value, as its callers write the row number. For others
  // `FInit_Event` may alter the initial value before it is copied into the cell.
  if (FCounter != kLogicTrue) {
    O_Value& init = Make_Init_Value();
    if (FInit_Event) FInit_Event(init);
    cell->Buffer_Latin().Assign(&init);
    if (!Single()) cell->Buffer_Arab().Assign(&init);
  }
  // A dictionary default replaces the initial value in the Latin buffer, but not in a search grid.
  if (!search_grid && F_Force_Dict_Default == kLogicTrue && dict != nullptr && dict->Has_Default_Value() == kLogicTrue)
    cell->Buffer_Latin().Assign_Value(&dict->Dict_Default_Value());
  return cell;
}

void O_Column::Add_Empty_Cell() {
  auto cell = New_Cell();
  // The number is the position the cell is about to take: with 4 cells present the new one gets 5.
  // It is written before `Bind_Cell`, so it raises no change.
  if (FCounter == kLogicTrue) cell->Buffer_Latin().SetAsText(Int2Text4(Cells_Count() + 1));
  const int dec = GetFormat().Dec();
  cell->Buffer_Latin().SetDecimals(dec);
  if (!Single()) cell->Buffer_Arab().SetDecimals(dec);
  Bind_Cell(*cell);
  // Must come before the move below, after which `cell.get()` would be null.
  Index_Added(cell.get());
  FCells_data.Add(std::move(cell));
  if (FSummed == kLogicTrue) f_total_due = true;
}

void O_Column::Insert_Empty_Cell(int row) {
  auto cell = New_Cell();
  if (FCounter == kLogicTrue) cell->Buffer_Latin().SetAsText(Int2Text4(row));
  Bind_Cell(*cell);
  Index_Added(cell.get());
  // With 5 cells, row 2 inserts at position 1, row 0 at 0 and row 9 at 5, the end.
  const int at = std::clamp(row - 1, 0, Cells_Count());
  FCells_data.insert(at, std::move(cell));
  if (FSummed == kLogicTrue) f_total_due = true;
  // The cells after the new one have moved down a row, so the counter is renumbered from the new
  // cell on.
  if (FCounter == kLogicTrue) Adjust_Counter(at + 1);
}

void O_Column::Delete_Cell(int row, T_Logic Rec_Exist) {
  if (Valid_Row(row)) {
    std::unique_ptr<O_Cell_Data> cell = FCells_data.Delete(row - 1);
    // The indexes know the cell by its address and must forget it before it is freed or moved to
    // the deleted list.
    if (f_same_value) f_same_value->Removed(cell.get()), f_same_norm->Removed(cell.get());
    if (FSummed == kLogicTrue) {
      if (FParent_Grid == nullptr || FParent_Grid->Row_Mode_Is_Hidden(row) != kLogicTrue)
        sub2Summed_Value(static_cast<double>(cell->Buffer_Latin().AsNum()));
      if (FParent_Grid != nullptr) FParent_Grid->Paint_Col_Footer(this);
    }
    // A cell whose record exists is kept in the deleted list, without handlers, so that later
    // writes to it do not reach the column. Otherwise it is freed when this block ends.
    if (Rec_Exist == kLogicTrue) {
      cell->Buffer_Latin().OnChange = nullptr;
      cell->Buffer_Arab().OnChange = nullptr;
      FDeleted_Cells_data.Add(std::move(cell));
    }
    // The rows below have moved up by one, so the counter is renumbered from the deleted position.
    Adjust_Counter(row);
  }
  clear_Swap_cell(row);
}

void O_Column::Shift_Cell_Down_By_Step(int row, int step) {
  // Both ends must be valid rows. The target is overwritten and the source keeps its values.
  if (row <= 0 || !Valid_Row(row) || !Valid_Row(row + step)) return;
  Assign_Value2acell(Get_ACell_Val(row), row + step);
  Assign_Value2lcell(Get_LCell_Val(row), row + step);
}

void O_Column::Shift_Cell_Up_By_Step(int row, int step) {
  if (row <= 1 || !Valid_Row(row) || !Valid_Row(row - step)) return;
  Assign_Value2acell(Get_ACell_Val(row), row - step);
  Assign_Value2lcell(Get_LCell_Val(row), row - step);
}

void O_Column::Shift_Cells_Down() {
  // Runs from the bottom up so that each value is read before it is overwritten: 1, 2, 3 becomes
  // 1, 1, 2. From the top down, the first value would fill the whole column.
  for (int row = Cells_Count() - 1; row >= 1; --row) Shift_Cell_Down(row);
}

void O_Column::Shift_Cells_Up() {
  // Runs from the top down for the same reason: 1, 2, 3 becomes 2, 3, 3, and the last row keeps
  // its value.
  for (int row = 2; row <= Cells_Count(); ++row) Shift_Cell_Up(row);
}

void O_Column::Init_Cells_Data() {
  for (int row = 1; row <= Cells_Count(); ++row) Init_Cell(row);
}

void O_Column::Init_Col_Data() {
  // The indexes refer to cells by address, so they are reset before the lists free them.
  Index_Reset();
  FCells_data.Clear();
  FSwap_Cells_data.Clear();
  FDeleted_Cells_data.Clear();
  FSwap_Deleted_Cells_data.Clear();
  // Runs after the lists are emptied, so the comparison state starts out empty too.
  Init_Swap_Value();
  Clear_Deleted_Buffer();
  Clear_Summed_Value();
}

T_Logic O_Column::Empty_Cell(int row) {
  const std::string text = Get_AsText(row);
  // In a code column a zero text counts as empty; elsewhere the format decides.
  if (value_is_code()) return Is_Zero_Text(text) ? kLogicTrue : kLogicFalse;
  return GetFormat().empty_str(text);
}

T_Logic O_Column::Empty_Data() {
  for (int row = 1; row <= Cells_Count(); ++row) {
    // Rows the grid counts as empty are passed over, and a column without any rows answers true.
    if (FParent_Grid != nullptr && FParent_Grid->Empty_Row(row) == kLogicTrue) continue;
    if (Empty_Cell(row) == kLogicFalse) return kLogicFalse;
  }
  return kLogicTrue;
}

void O_Column::set_all_Cells_value(const std::string& text) {
  for (int row = 1; row <= Cells_Count(); ++row)
    if (FParent_Grid == nullptr || FParent_Grid->Empty_Row(row) != kLogicTrue) Set_AsText(row, text);
}

TStringList O_Column::asStringlist() {
  TStringList list;
  // Empty cells are left out, so positions in the result are not row numbers: "A", "", "C" gives
  // "A", "C".
  for (int row = 1; row <= Cells_Count(); ++row)
    if (Empty_Cell(row) == kLogicFalse) list.push_back(Get_AsText(row));
  return list;
}

// ---------------------------------------------------------------------------
// Searches

int O_Column::Get_Text_Index(const std::string& text) {
  O_Format& format = GetFormat();
  // Answers the first row equal under the column's format, or -1; the comparison is the format's,
  // not a plain text match.
  for (int row = 1; row <= Cells_Count(); ++row)
    if (format.is_equal(Get_AsText(row), text)) return row;
  return -1;
}

int O_Column::Get_Value_Refrence(const O_Value& value) { return Get_Text_Index(value.AsText()); }

int O_Column::Text_Value_Order(int row) {
  const std::string text = Get_AsText(row);
  int order = 1;
  // Counts equal texts above the row, starting from 1: for A, B, A, A row 4 answers 3. Here the
  // texts must match exactly.
  for (int above = 1; above < row && above <= Cells_Count(); ++above)
    if (Get_AsText(above) == text) ++order;
  return order;
}

int O_Column::Duplicate_Index_Value(int row) {
  if (!Valid_Row(row)) return -1;
  // Candidates in rows the grid counts as empty are skipped; -1 means that no other candidate is
  // left.
  for (int other : Rows_With_Same_Value(row))
    if (FParent_Grid == nullptr || FParent_Grid->Empty_Row(other) != kLogicTrue) return other;
  return -1;
}

// ---------------------------------------------------------------------------
// Change tests

T_Logic O_Column::Is_Value_Changed(int row) {
  if (!Valid_Row(row)) return kLogicFalse;
  const std::string now = Get_Cell_Val(row).AsText();
  const std::string old = Get_Old_Value_Cell_Value(GetLanguage(), row).AsText();
  // The format compares, so two spellings it treats as equal are no change. Only the value of the
  // current language is looked at.
  return GetFormat().is_not_equal(now, old) ? kLogicTrue : kLogicFalse;
}

T_Logic O_Column::Is_Arabic_Value_Changed(int row) {
  if (!Valid_Row(row)) return kLogicFalse;
  return GetFormat().is_not_equal(Get_ACell_Val(row).AsText(), Get_Old_Value_Cell_Value(ARABIC, row).AsText())
             ? kLogicTrue
             : kLogicFalse;
}

T_Logic O_Column::Is_Latin_Value_Changed(int row) {
  if (!Valid_Row(row)) return kLogicFalse;
  return GetFormat().is_not_equal(Get_LCell_Val(row).AsText(), Get_Old_Value_Cell_Value(LATIN, row).AsText())
             ? kLogicTrue
             : kLogicFalse;
}

T_Logic O_Column::Is_swap_Value_Changed(int row) {
  return Get_Swap_Cell_text(row) != Get_AsText(row) ? kLogicTrue : kLogicFalse;
}

T_Logic O_Column::Is_Org_Value_Changed(int row) {
  // A row beyond the stored cells was added since, so it counts as changed.
  if (row > Swap_Cells_Count()) return kLogicTrue;
  // Numbers are compared as numbers, so a different spelling such as "5" and "5.00" is no change.
  if (Is_Numeric()) return Get_Swap_Cell_num(row) != Get_AsNum(row) ? kLogicTrue : kLogicFalse;
  if (Single()) return Get_Swap_Cell_text(row) != Get_AsText(row) ? kLogicTrue : kLogicFalse;
  if (Get_Swap_Cell_atext(row) != Get_AText(row)) return kLogicTrue;
  return Get_Swap_Cell_ltext(row) != Get_LText(row) ? kLogicTrue : kLogicFalse;
}

// ---------------------------------------------------------------------------
// Totals

void O_Column::Calc_Summed_Value() {
  // Cleared even for a column that is not summed, so the flag does not stay set there.
  f_total_due = false;
  if (!Is_Numeric() || FSummed != kLogicTrue) return;
  long double sum = 0;
  for (int row = 1; row <= Cells_Count(); ++row) {
    // Hidden rows do not count towards the total.
    if (FParent_Grid != nullptr && FParent_Grid->Row_Mode_Is_Hidden(row) == kLogicTrue) continue;
    sum += Cell(row)->Buffer_Latin().AsNum();
  }
  // Passing through text with the column's decimals rounds the sum and drops binary remainders:
  // with 2 decimals, 0.1 + 0.2 is stored as 0.30.
  FSummed_Value = static_cast<double>(Text2Num(Num2Text_Decimals(sum, GetDecimals())));
}

double O_Column::Summed_Value() {
  // Sums afresh on every call, so the answer does not depend on `f_total_due`.
  Calc_Summed_Value();
  return static_cast<double>(Text2Num(Set_Text_Decimals(Num2Text(FSummed_Value), GetDecimals())));
}

double O_Column::Summed_swap_Value() {
  long double sum = 0;
  for (int row = 1; row <= Cells_Count(); ++row) sum += Get_Swap_Cell_num(row);
  return static_cast<double>(sum);
}

void O_Column::Calc_Total() {
  Calc_Summed_Value();
  if (FParent_Grid != nullptr) FParent_Grid->Paint_Col_Footer(this);
}

void O_Column::add2Summed_Value(double n) {
  if (FSummed != kLogicTrue) return;
  if (f_total_due) Calc_Summed_Value();
  FSummed_Value += n;
  Do_Change_Total();
}

void O_Column::sub2Summed_Value(double n) {
  if (FSummed != kLogicTrue) return;
  if (f_total_due) Calc_Summed_Value();
  FSummed_Value -= n;
  Do_Change_Total();
}

void O_Column::Clear_Summed_Value() {
  if (FSummed != kLogicTrue) return;
  FSummed_Value = 0;
  f_total_due = false;
  Do_Change_Total();
}

void O_Column::Do_Change_Total() {
  if (F_On_Change_Total) F_On_Change_Total(FSummed_Value);
}

void O_Column::Adjust_Counter(int row) {
  if (FCounter != kLogicTrue) return;
  // Renumbering is not a user's edit, so the cells' events are held off; the loop therefore
  // reports each row as changed to the grid itself.
  No_Cell_Events quiet(*this);
  for (int r = std::max(row, 1); r <= Cells_Count(); ++r) {
    Set_AsText(r, Int2Text4(r));
    if (FParent_Grid != nullptr) FParent_Grid->Set_Row_Changed(r, kLogicTrue);
  }
}

// ---------------------------------------------------------------------------
// Change handling

void O_Column::Cell_Value_Changed(int row) {
  // Nothing below runs while events are held off or for a cell that is no longer in a valid row.
  if (f_detached > 0 || !Valid_Row(row)) return;
  Set_Cell_Changed(row, kLogicTrue);
  const bool search_grid = FParent_Grid != nullptr && FParent_Grid->Ctrl_Type() == IS_SEARCH_GRID;
  if (!search_grid && F_Force_Dict_Default == kLogicTrue) {
    O_Dict* dict = Get_cell_Dict(row);
    // With a forced default, whatever was entered is replaced by the dictionary's value at once.
    // This applies only when the column sits on a form and not in a search grid.
    if (dict != nullptr && dict->Has_Default_Value() == kLogicTrue && dict->Force_Default == kLogicTrue &&
        Get_Parent_preForm(this) != nullptr)
      Assign_Value2cell_No_Event(dict->Dict_Default_Value(), row);
  }
  if (FParent_Grid != nullptr) {
    FParent_Grid->Paint_Cell(this, row);
    // The edit control shows one cell only, so it is refreshed just when that cell is the one that
    // changed.
    if (row == FParent_Grid->Current_Row()) Copy_Value_From_Cell2Control(row);
  }
  if (FSummed == kLogicTrue) {
    // The total is read when asked for (Summed_Value, the footer), so a
    // change does not sum the column.
    f_total_due = true;
    if (FParent_Grid != nullptr) FParent_Grid->Paint_Col_Footer(this);
  }
  // Last, so that the handler finds any forced default in place and the row already marked and
  // painted.
  Do_Cell_Change(row);
}

void O_Column::Do_Cell_Change(int row) {
  // The handler runs before the expressions, so values it writes are included in their
  // calculation.
  if (F_Cell_Change_Event) F_Cell_Change_Event(this, row);
  Calc_Exp_Ctrls(row);
}

void O_Column::DoAfter_Select_Search(int row) {
  if (F_After_Select_Search) F_After_Select_Search(this, row);
}

T_Logic O_Column::DoGeneral_Event(int row) {
  // Starts as true, so a column without a handler answers true.
  T_Logic ok = kLogicTrue;
  if (F_On_General_Event) F_On_General_Event(this, row, ok);
  return ok;
}

// ---------------------------------------------------------------------------
// Field lists

O_Fld* O_Column::Get_Cell_value_From_Flds(int row, const O_Flds* flds, T_Language L) {
  if (flds == nullptr) return nullptr;
  // A ";" list may name several key fields; the last one is the column's own value.
  const std::string a = last_name(Ctrl_Fld_Name_Arab(row));
  const std::string l = last_name(Ctrl_Fld_Name_Latin(row));
  const std::string ma = last_name(GetMaster_FldName_Arab());
  const std::string ml = last_name(GetMaster_FldName_Latin());
  if (a.empty() && l.empty() && ma.empty() && ml.empty()) return nullptr;
  std::string ta, tl;
  // With a table letter the prefixed name is tried first: letter "B" and field "CODE" look for
  // "B_CODE", then "CODE", then the master's field name.
  if (!F_Table_Letter.empty() && !a.empty()) {
    ta = F_Table_Letter + "_" + a;
    tl = F_Table_Letter + "_" + l;
  }
  // A single-valued column goes by the first-language names whatever language is asked for.
  if (!Single() && L != Get_First_Language()) return first_present(*flds, {&tl, &l, &ml});
  return first_present(*flds, {&ta, &a, &ma});
}

// An "S_PARAM" column with a master field name takes the sub-parameter of
// that name from the list's "S_PARAM" field and nothing else; any other
// column takes its second-language field (two-valued) and its
// first-language field.
int O_Column::Fill_From_Flds(int row, const O_Flds* flds, int which) {
  (void)which;
  if (flds == nullptr) return 0;
  const std::string master_l = GetMaster_FldName_Latin();
  const std::string master = GetMaster_FldName();
  if (Upper_Text(GetFld_Name()) == "S_PARAM" && (!master_l.empty() || !master.empty())) {
    if (!Single() && !master_l.empty()) Set_LText(row, flds->get_text_param("S_PARAM", master_l));
    if (!master.empty()) Set_AsText(row, flds->get_text_param("S_PARAM", master));
    return 0;
  }
  // A field that is missing or has no value leaves the cell as it was; it does not clear it.
  if (!Single())
    if (O_Fld* fld = Get_Cell_value_From_Flds(row, flds, LATIN); fld != nullptr && fld->Value() != nullptr)
      Assign_Value2lcell(*fld->Value(), row);
  if (O_Fld* fld = Get_Cell_value_From_Flds(row, flds, Get_First_Language()); fld != nullptr && fld->Value() != nullptr)
    Assign_Value2acell(*fld->Value(), row);
  return 0;
}

// ---------------------------------------------------------------------------
// Language, type and properties

void O_Column::SetLanguage(T_Language language) {
  // The language object must agree as well, so a column whose `Lang()` is not set up yet still
  // runs through the change.
  if (language == GetLanguage() && Lang() != nullptr && Lang()->Lang() == language) return;
  O_CustomControl::SetLanguage(language);
  // Which buffer a cell's text comes from depends on the language, so indexes built for the old
  // one no longer hold.
  Index_Reset();
  if (Direction_Changed() == kLogicTrue) {
    FHeader_Alignment = mirrored(FHeader_Alignment);
    // When the reading direction turns, the header is mirrored in every case, but cells and footer
    // of a numeric column keep their side unless it is a combo.
    const bool numeric_kept = Is_Numeric() && Ctrl_Type() != IS_COMBO && Ctrl_Type() != IS_COMBO_COLUMN;
    if (!numeric_kept) {
      FFooter_Alignment = mirrored(FFooter_Alignment);
      FCell_Alignment = mirrored(FCell_Alignment);
    }
  }
  update();
}

void O_Column::SetData_Type(T_Data_Type type) {
  O_CustomControl::SetData_Type(type);
  Index_Reset();
  // All four lists follow the column's type, so that live, swapped and deleted cells stay
  // comparable.
  for (O_Cells_Data* list : {&FCells_data, &FSwap_Cells_data, &FDeleted_Cells_data, &FSwap_Deleted_Cells_data})
    list->SetData_Type(type);
}

void O_Column::SetStart_Mode(T_Control_Mode mode) {
  // The mode is stored as the original one too, not only as the current one.
  SetCtrl_Org_Mode(mode);
  if (GetCtrl_Mode() != mode) SetCtrl_Mode(mode);
  Resort();
}

void O_Column::SetOrder(int order) {
  // A counter column ignores the order given and stays at -1, ahead of columns ordered from 0.
  if (FCounter == kLogicTrue) {
    F_Order = -1;
    F_Tab_Order = 0;
  } else {
    F_Order = order;
    F_Tab_Order = order;
  }
  Resort();
}

void O_Column::SetLine_No(int line) {
  if (line == F_Line_No) return;
  F_Line_No = line;
  Resort();
}

void O_Column::Loaded() {
  O_CustomControl::Loaded();
  // Remembers the order and line in force once loading is done, apart from later changes to
  // either.
  F_Org_Order = F_Order;
  F_Org_Line_No = F_Line_No;
}

void O_Column::SetSummed(T_Logic v) {
  FSummed = v;
  // Switching the sum off also switches off the footer drawing; switching it on does not turn that
  // back on. A numeric column is then right-aligned in cells and footer.
  if (v == kLogicFalse)
    FFooter_Draw = kLogicFalse;
  else if (Is_Numeric() && Ctrl_Type() == IS_NUM_COLUMN)
    FCell_Alignment = FFooter_Alignment = taRightJustify;
  f_total_due = true;
  Do_Change_Total();
}

void O_Column::SetCol_Width(int w) {
  // An unchanged width returns early and so avoids a resize and repaint.
  if (w == FCol_Width) return;
  FCol_Width = w;
  resize(w, height());
  update();
}

void O_Column::SetHead_3d(T_Logic v) { FHead_3d = v, update(); }
void O_Column::SetCell_3d(T_Logic v) { FCell_3d = v, update(); }
void O_Column::SetFooter_3d(T_Logic v) { FFooter_3d = v, update(); }
void O_Column::SetHead_Color(T_Color c) { FHead_Color = c, update(); }
void O_Column::SetFooter_Color(T_Color c) { FFooter_Color = c, update(); }

void O_Column::SetHead_Font(const std::string& name, int height) {
  FHead_Font_Name = name;
  FHead_Font_Height = height;
  update();
}

void O_Column::SetFooter_Font(const std::string& name, int height) {
  FFooter_Font_Name = name;
  FFooter_Font_Height = height;
  update();
}

// Stored in upper case, so anything compared with it must be in upper case as well.
void O_Column::SetRelated_Control_Id(const std::string& id) { FRelated_Control_Id = Upper_Text(id); }

}  // namespace vdo
