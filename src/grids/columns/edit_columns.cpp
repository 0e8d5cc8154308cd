// The edit columns: header.
#include "grids/columns/edit_columns.h"

#include "controls/base/published.h"
#include "controls/dialogs/calendar.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/date_edit.h"
#include "controls/edits/number_edit.h"
#include "core/globals.h"
#include "core/text.h"
#include "grids/columns/column_factory.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {
// Ties grid columns to single-line edits for codes, text, numbers and dates. Each column makes its
// edit once, on demand, through Create_Edit_Control, and Take_Edit puts it on the column hidden.
// Setup_Edit_Control then copies settings and handlers from the column into the edit, the common
// part first and a kind's own part after it. Settings stay in the column's fields, so they can be
// set before an edit exists; button clicks act only with a grid and on a row it does not report
// inactive.
constexpr int kKey_R = 'R';
}  // namespace

void Register_Edit_Columns() {
  Register_Column_Kind(IS_EDIT, [](QWidget* owner) -> O_Column* { return new O_ID_Column(owner); });
  Register_Column_Kind(IS_TEXT_EDIT, [](QWidget* owner) -> O_Column* { return new O_Text_Column(owner); });
  Register_Column_Kind(IS_NUM_EDIT, [](QWidget* owner) -> O_Column* { return new O_Num_Column(owner); });
  Register_Column_Kind(IS_DATE_EDIT, [](QWidget* owner) -> O_Column* { return new O_Date_Column(owner); });
}

// ---------------------------------------------------------------------------
// O_PreEdit_Column

O_PreEdit_Column::O_PreEdit_Column(QWidget* parent) : O_Column(parent) {
  // A virtual call in a constructor runs this class's version, so the type here is IS_EDIT_COLUMN.
  // The text, number and date columns call it again in their own constructors; the ID column keeps
  // this one.
  Init_Ctrl_Type();
  SetData_Type(IS_TEXT);
}

const O_Published& O_PreEdit_Column::Class_Published() {
  static const O_Published table = [] {
    O_Published t(&O_Column::Class_Published());
    t.Boolean("Button_Visible", &O_PreEdit_Column::SetButton_Visible);
    t.Boolean("User_Button_Visible", &O_PreEdit_Column::SetUser_Button_Visible);
    t.Event("User_Button_Click", &O_PreEdit_Column::SetUser_Button_Click);
    return t;
  }();
  return table;
}

void O_PreEdit_Column::SetButton_Visible(bool v) {
  F_Button_Visible = v;
  if (O_PreEDIT* edit = Edit()) edit->SetButton_Visible(v);
}

void O_PreEdit_Column::SetUser_Button_Visible(bool v) {
  F_User_Button_Visible = v;
  if (O_PreEDIT* edit = Edit()) edit->SetUser_Button_Visible(v);
}

void O_PreEdit_Column::SetUser_Button_Click(T_Control_Event h) {
  // Copied before the move below, which may leave h empty.
  F_User_Button_Click = h;
  if (O_PreEDIT* edit = Edit()) edit->SetUser_Button_Click(std::move(h));
}

void O_PreEdit_Column::SetOn_Key_Down(O_CustomMaskEdit::T_Key_Down_Event h) {
  f_on_key_down = std::move(h);
  // The virtual call repeats the whole setup, so a number or date column reapplies its own
  // settings too.
  if (Edit() != nullptr) Setup_Edit_Control();
}

void O_PreEdit_Column::Copy_Prev_cell_Data() {
  const int row = Current_Cell();
  // Rows count from 1: row 3 takes row 2's value, while row 1 has none above it and stays as it
  // is.
  if (row <= 1 || !Valid_Row(row)) return;
  Get_Cell_Val(row).Assign(&Get_Cell_Val(row - 1));
}

void O_PreEdit_Column::Take_Edit(O_PreEDIT* edit, bool use_defaults_off) {
  edit->SetTransparent(false);
  // Only the ID column asks for this, and it holds until Setup_Edit_Control puts the column's own
  // UseDefaults in the edit.
  if (use_defaults_off) edit->SetUseDefaults(false);
  edit->SetID(ID());
  edit->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  Set_Edit_Control(edit);
  Adjust_Edit_Control();
}

void O_PreEdit_Column::Setup_Edit_Control() {
  O_PreEDIT* edit = Edit();
  if (edit == nullptr) return;
  O_Column::Setup_Edit_Control();
  edit->SetUseDefaults(UseDefaults());
  Adjust_Edit_Control();
  edit->SetButton_Visible(F_Button_Visible);
  edit->SetOnChangeValue([this](O_PreControl*) { Edit_Control_Changed(); });
  // Ctrl+R copies the cell above; the screen's own key handler runs first.
  edit->SetOn_Key_Down([this](O_CustomMaskEdit* sender, int& key, T_Shift_State shift) {
    if (f_on_key_down) f_on_key_down(sender, key, shift);
    // The handler above gets key by reference, so it can stop the copy by changing the key. The
    // shift state must equal kShiftCtrl exactly, so Ctrl+Shift+R does not copy.
    if (key == kKey_R && shift == kShiftCtrl) {
      Copy_Prev_cell_Data();
      key = 0;
    }
  });
}

void O_PreEdit_Column::Fire_Button_Click() {
  if (!F_Button_Visible || Parent_Grid() == nullptr) return;
  if (Parent_Grid()->Get_Active_Row(Current_Cell()) == kLogicFalse) return;
  Fire_Search_Form(spColumn);
}

// ---------------------------------------------------------------------------
// O_ID_Column

O_ID_Column::O_ID_Column(QWidget* parent) : O_PreEdit_Column(parent) {
  SetClear_Empty_Cell(kLogicTrue);
  F_Single_Value = kLogicTrue;
  SetData_Type(IS_TEXT);
}

void O_ID_Column::Create_Edit_Control() {
  if (Edit_Control() != nullptr || Parent_Grid() == nullptr) return;
  auto* edit = new O_EDIT(Parent_Grid());
  // The field starts as ' ', which Validate_Cell leaves alone, so making the edit turns
  // upper-casing on. A value given to SetCase_Sensitive lasts only when it is set after this.
  F_Case_Sensitive = kLogicFalse;
  edit->SetCharCase(F_CharCase);
  Take_Edit(edit, true);
}

void O_ID_Column::SetCharCase(TEditCharCase c) {
  F_CharCase = c;
  if (O_PreEDIT* edit = Edit()) edit->SetCharCase(c);
}

T_Logic O_ID_Column::Validate_Cell(int row) {
  T_Column_Value_Event detached = std::move(Cell_Change_Event());
  // A moved-from handler may still hold something, so it is cleared explicitly. While it is away,
  // neither the rewrite to upper case nor the column's validation can call it: "ab1" becomes "AB1"
  // without the handler running.
  Cell_Change_Event() = nullptr;
  if (F_Case_Sensitive == kLogicFalse) {
    const std::string text = Get_AsText(row);
    const std::string upper = Upper_Text(text);
    if (upper != text) Set_AsText(row, upper);
  }
  const T_Logic ok = O_Column::Validate_Cell(row);
  // A handler set meanwhile (by the screen's handler itself) wins.
  if (!Cell_Change_Event()) Cell_Change_Event() = std::move(detached);
  return ok;
}

// ---------------------------------------------------------------------------
// O_Text_Column

O_Text_Column::O_Text_Column(QWidget* parent) : O_PreEdit_Column(parent) {
  Init_Ctrl_Type();
  F_Single_Value = kLogicFalse;
  SetData_Type(IS_TEXT);
}

void O_Text_Column::Create_Edit_Control() {
  if (Edit_Control() != nullptr || Parent_Grid() == nullptr) return;
  Take_Edit(new O_Text_EDIT(Parent_Grid()), false);
}

// ---------------------------------------------------------------------------
// O_Num_Column

O_Num_Column::O_Num_Column(QWidget* parent) : O_PreEdit_Column(parent) {
  Init_Ctrl_Type();
  SetClear_Empty_Cell(kLogicFalse);
  SetData_Type(IS_NUMBER);
  F_Single_Value = kLogicTrue;
  SetCell_Alignment(taRightJustify);
}

void O_Num_Column::Create_Edit_Control() {
  if (Edit_Control() != nullptr || Parent_Grid() == nullptr) return;
  Take_Edit(new O_Num_EDIT(Parent_Grid()), false);
}

void O_Num_Column::Setup_Edit_Control() {
  auto* edit = dynamic_cast<O_Num_EDIT*>(Edit());
  if (edit == nullptr) return;
  O_PreEdit_Column::Setup_Edit_Control();
  edit->SetSigned(F_Signed);
  edit->SetDecimals(GetDecimals());
}

void O_Num_Column::Set_Parse_Exp() {
  // Dropped first, so a column no longer calculated keeps no old formula. SetCalc_Exp and
  // SetCalculated only store, so call this after them for the change to count.
  F_Parse_Exp.reset();
  if (F_Calculated == kLogicTrue) F_Parse_Exp = Text2Parse_Exp(F_Calc_Exp);
}

void O_Num_Column::Fire_Button_Click() {
  if (!Button_Visible() || Parent_Grid() == nullptr) return;
  if (Parent_Grid()->Get_Active_Row(Current_Cell()) == kLogicFalse) return;
  if (O_PreEDIT* edit = Edit()) edit->Fire_Click_Button();
}

// ---------------------------------------------------------------------------
// O_Date_Column

O_Date_Column::O_Date_Column(QWidget* parent) : O_PreEdit_Column(parent) {
  Init_Ctrl_Type();
  SetClear_Empty_Cell(kLogicFalse);
  SetData_Type(IS_DATE);
  F_Single_Value = kLogicTrue;
}

void O_Date_Column::Create_Edit_Control() {
  if (Edit_Control() != nullptr || Parent_Grid() == nullptr) return;
  Take_Edit(new O_Date_EDIT(Parent_Grid()), false);
}

void O_Date_Column::Set_Format() {
  if (auto* edit = dynamic_cast<O_Date_EDIT*>(Edit())) {
    edit->SetDate_Format(F_Date_Format);
    edit->SetCentury_On(F_C);
    edit->Set_Format();
  }
  update();
}

void O_Date_Column::Setup_Edit_Control() {
  auto* edit = dynamic_cast<O_Date_EDIT*>(Edit());
  if (edit == nullptr) return;
  O_PreEdit_Column::Setup_Edit_Control();
  edit->SetDate_Type(F_Date_Type);
  edit->SetCentury_On(F_C);
  edit->SetDate_Format(F_Date_Format);
  edit->Set_Format();
  edit->SetDate_Type_Original(F_Date_Type_Original);
}

void O_Date_Column::SetCentury_On(bool v) {
  F_C = v;
  // Room for the date text: 31/12/2024 takes 10 characters, 31/12/24 takes 8.
  SetSizeInChar(v ? 10 : 8);
  Set_Format();
}

void O_Date_Column::SetDate_Type_Original(T_Logic v) {
  F_Date_Type_Original = v;
  // Copied only at this moment: a later change in Main_Data does not reach the column by itself,
  // and turning the flag off keeps the type last set.
  if (v == kLogicTrue) F_Date_Type = Main_Data().Date_Type;
}

void O_Date_Column::Fire_Button_Click() {
  if (!Button_Visible() || Parent_Grid() == nullptr) return;
  // Kept across the calendar, so the date goes to the row it was opened for even if the current
  // row moves meanwhile.
  const int row = Current_Cell();
  if (Parent_Grid()->Get_Active_Row(row) == kLogicFalse) return;
  std::string chosen;
  if (Show_Calendar_Form(GetLanguage(), F_Date_Type, Get_AsDate(row), Edit(), 0, 0, chosen) == kLogicTrue)
    Set_AsDate(row, chosen);
}

}  // namespace vdo
