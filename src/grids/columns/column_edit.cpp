// A column's edit control and cells: creating, placing, showing and hiding
// the control, copying values between it and the current cell, focusing the
// column, initial values, tab stops, pre-validation, double clicks, the mode
// given to the control and the colour a cell is painted in.
//
// Life of a column's editor: not focused (control hidden) ->
// `Set_Col_Focused` (control over the current cell, in the mode of
// `Set_Edit_Control_Mode`, holding the cell's value) -> not focused again
// (`Set_Col_Not_Focused`, or `Hide_Other_Columns_Controls` when another
// column takes the focus). While focused every change of the control is
// copied into the cell and every change of the cell into the control.
#include <cmath>

#include "controls/base/med_control.h"
#include "controls/services/entry_checks.h"
#include "core/number.h"
#include "core/text.h"
#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

constexpr T_Color kClGray = 0x808080;
constexpr T_Color kClSilver = 0xC0C0C0;
constexpr T_Color kClPaleYellow = 0xCBFEFC;

}  // namespace

// ---------------------------------------------------------------------------
// The edit control

void O_Column::Set_Edit_Control(O_Control* control) {
  // The replaced control is deleted here, so a pointer to it kept elsewhere dangles afterwards.
  // Passing the control already in place changes nothing, and passing null deletes the control and
  // leaves the column without one.
  if (F_Edit_Control != nullptr && F_Edit_Control != control) delete F_Edit_Control.data();
  F_Edit_Control = control;
}

bool O_Column::Edit_Over_Cell(const O_Custom_Grid* grid) {
  return grid != nullptr && (grid->Ctrl_Type() == IS_GRID || grid->Edit_Over_Cell());
}

// Places the control in one of two ways. Where the grid does not edit over its cells, it is shrunk
// to zero size at the column's corner; otherwise it takes its top from the grid's current cell and
// its left and width from the column.
void O_Column::Adjust_Edit_Control() {
  O_Control* edit = F_Edit_Control;
  if (edit == nullptr) return;
  if (!Edit_Over_Cell(FParent_Grid)) {
    if (edit->geometry() != QRect(x(), y(), 0, 0)) edit->setGeometry(x(), y(), 0, 0);
    if (edit->GetEdit_Width() != 0) edit->SetEdit_Width(0);
  } else {
    const int top = FParent_Grid->Get_data_Cell_Top(this, Current_Cell());
    QRect r = edit->geometry();
    if (r.top() != top) r.moveTop(top);
    if (r.left() != x()) r.moveLeft(x());
    if (r.width() != width()) r.setWidth(width());
    if (height() != FParent_Grid->Row_Height()) r.setHeight(FParent_Grid->Row_Height());
    // All changes are gathered in r first, so the widget is moved at most once, and not at all
    // when it already lies over the cell.
    if (r != edit->geometry()) edit->setGeometry(r);
    if (edit->GetEdit_Width() != r.width()) edit->SetEdit_Width(r.width());
  }
  edit->on_activate_form();
}

// Does nothing until the column is focused and while the grid reports Out(). The value is copied
// last, into a control that already has its place and its mode.
void O_Column::Show_Edit_Control() {
  if (F_Edit_Control == nullptr || F_Col_Is_Focused != kLogicTrue) return;
  if (FParent_Grid == nullptr || FParent_Grid->Out() == kLogicTrue) return;
  Adjust_Edit_Control();
  Set_Edit_Control_Mode();
  Copy_Value_From_Cell2Control(Current_Cell());
}

// Gives the control the column's identity, dictionary, language, size, handlers, tables and
// format. Set_Col_Focused runs it on the change from not focused to focused, not when the focus
// merely moves to another cell of the same column.
void O_Column::Setup_Edit_Control() {
  O_Control* edit = F_Edit_Control;
  if (edit == nullptr) return;
  edit->SetID(ID());
  const std::string dict_id = Get_cell_Dict_Id(Current_Cell());
  // The dictionary id belongs to the current cell, so it can differ from row to row; the
  // dictionary is loaded again when the id has changed.
  if (edit->GetDict_ID() != dict_id) {
    edit->SetDict_ID(dict_id);
    edit->Load_From_Dict();
  }
  if (FParent_Grid != nullptr && edit->parentWidget() != FParent_Grid) edit->setParent(FParent_Grid);
  edit->SetLanguage(GetLanguage());
  // The two resizes set one dimension each and keep the other. A row height of 20 with a line
  // width of 1 gives a control 21 high.
  if (FParent_Grid != nullptr) edit->resize(edit->width(), FParent_Grid->Row_Height() + FParent_Grid->Line_Width());
  edit->resize(FCol_Width, edit->height());
  edit->SetCaption_Width(0);
  edit->SetEdit_Width(FCol_Width);
  // The handler found on the control is saved before the column's own is put in its place. Without
  // the flag a second run would save the column's own handler as the earlier one, and
  // Edit_Control_Value_Changed would then call itself without end.
  if (FOn_Change_Is_Assigned != kLogicTrue) {
    FOn_Change_Of_Edit_Control = edit->GetOnChangeValue();
    edit->SetOnChangeValue([this](O_PreControl*) { Edit_Control_Value_Changed(); });
    FOn_Change_Is_Assigned = kLogicTrue;
  }
  if (F_Col_Is_Focused != kLogicTrue) edit->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  edit->SetTable_Info(GetTable_Info());
  edit->SetMaster_Table_Info(GetMaster_Table_Info());
  // A column without a dictionary lends the control its own format; otherwise the format comes by
  // way of the dictionary. Either must be in place before Set_Format.
  if (GetDictionary() == nullptr)
    edit->GetFormat().Assign(GetFormat());
  else
    edit->SetDictionary(GetDictionary());
  edit->Set_Format();
  edit->SetOnDblClick([this](O_PreControl*) { Edit_Control_DblClick(); });
}

void O_Column::Edit_Control_Value_Changed() {
  if (F_Edit_Control == nullptr) return;
  // The control's earlier handler runs before the copy, so whatever value it leaves in the control
  // is what reaches the cell.
  if (FOn_Change_Of_Edit_Control) FOn_Change_Of_Edit_Control(F_Edit_Control);
  Copy_Value_From_Control2Cell();
}

void O_Column::Init_Edit_Control() {
  if (F_Edit_Control == nullptr) return;
  F_Edit_Control->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  F_Edit_Control->Init_Data();
}

// ---------------------------------------------------------------------------
// Focus

void O_Column::Set_Col_Focused() {
  // Also called for a column that already has the focus: the setup and the hiding of other columns
  // are then skipped, but the control is placed, given its mode and filled again for the current
  // cell.
  if (FParent_Grid == nullptr) return;
  if (F_Edit_Control == nullptr) Create_Edit_Control();
  if (F_Edit_Control == nullptr) return;
  // A refusal returns before anything is changed, so the column that had the focus keeps it.
  if (Is_Tab_Stop() != kLogicTrue || PreValidate_Cell(Current_Cell()) != kLogicTrue) return;
  const bool was_focused = F_Col_Is_Focused == kLogicTrue;
  // The setup must come before the flag is set, because it hides the control of an unfocused
  // column. The flag in turn must be set before Show_Edit_Control, which returns at once without
  // it.
  if (!was_focused) Setup_Edit_Control();
  F_Col_Is_Focused = kLogicTrue;
  FParent_Grid->Go_In();
  Show_Edit_Control();
  if (F_Edit_Control->isVisible()) F_Edit_Control->setFocus(Qt::OtherFocusReason);
  F_Edit_Control->Clear2Empty_String();
  if (!was_focused) {
    Hide_Other_Columns_Controls();
    FParent_Grid->update();
  }
}

void O_Column::Hide_Other_Columns_Controls() {
  // Grids of other types are left alone here. Columns that have no control yet are passed over by
  // Set_Col_Not_Focused itself.
  if (FParent_Grid == nullptr || FParent_Grid->Ctrl_Type() != IS_GRID) return;
  for (O_Column* other : FParent_Grid->Cols())
    if (other != this) other->Set_Col_Not_Focused();
}

// Copies no value, as the cell already received each change through the change handler. The cell
// is repainted because the control no longer covers it.
void O_Column::Set_Col_Not_Focused() {
  if (F_Edit_Control == nullptr) return;
  if (F_Edit_Control->GetCtrl_Mode() != CONTROL_IS_HIDDEN) F_Edit_Control->Hide_Ctrl();
  if (F_Col_Is_Focused == kLogicTrue) {
    F_Col_Is_Focused = kLogicFalse;
    if (FParent_Grid != nullptr) FParent_Grid->Paint_Cell(this, Current_Cell()), FParent_Grid->update();
  }
}

// ---------------------------------------------------------------------------
// Copying

void O_Column::Copy_Value_From_Control2Cell() {
  O_Control* edit = F_Edit_Control;
  if (edit == nullptr || F_Col_Is_Focused != kLogicTrue) return;
  const int row = Current_Cell();
  O_Value* value = edit->Get_Buffer(GetLanguage());
  if (value == nullptr) return;
  // The number is rounded in the control's own buffer, so cell and control agree. With a
  // dictionary the decimals come from the cell's format, otherwise from the column: 2.346 with 2
  // decimals is stored as 2.35.
  if (Is_Numeric()) {
    O_Dict* dict = Get_cell_Dict(row);
    const int dec = dict != nullptr ? Get_Cell_format(row).Dec() : GetDecimals();
    const long double rounded = Round_Num(value->AsNum(), dec);
    if (rounded != value->AsNum()) value->SetAsNum(rounded);
  }
  // The comparison must stand before the assignment below; afterwards the cell would hold the new
  // text and the row would not be marked as changed.
  if (GetFormat().is_not_equal(value->AsText(), Get_AsText(row)) && FParent_Grid != nullptr)
    FParent_Grid->Set_Row_Changed(row, kLogicTrue);
  // The value is stored without an event, and Do_Cell_Change is then called once, if the cell
  // counts as changed.
  Assign_Value2cell_No_Event(*value, row);
  if (Is_Value_Changed(row) == kLogicTrue) Do_Cell_Change(row);
}

void O_Column::Copy_Value_From_Cell2Control(int row) {
  // This rounding applies to any valid row, focused or not, and writes back into the cell itself.
  // Cell events are held off meanwhile, so the correction does not pass for a change by the user.
  if (Is_Numeric() && Valid_Row(row)) {
    O_Value& v = Get_LCell_Val(row);
    const long double rounded = Round_Num(v.AsNum(), GetDecimals());
    if (rounded != v.AsNum()) {
      No_Cell_Events quiet(*this);
      v.SetAsNum(rounded);
    }
  }
  O_Control* edit = F_Edit_Control;
  if (edit == nullptr || F_Col_Is_Focused != kLogicTrue || row != Current_Cell()) return;
  // The change handler is taken off while the buffers are filled; otherwise the copy would run
  // back from the control into the cell. It must be put back on the way out, so any return added
  // in between has to restore it too.
  T_Control_Event saved = edit->GetOnChangeValue();
  edit->SetOnChangeValue(nullptr);
  // A column with two languages fills both buffers, so the control can switch language without
  // losing the other text.
  if (!Single())
    if (O_Value* a = edit->Get_Buffer(First_Language())) a->Assign(&Get_ACell_Val(row));
  if (O_Value* l = edit->Get_Buffer(Get_Second_Language())) l->Assign(&Get_LCell_Val(row));
  edit->Buffer2Screen(edit->GetLanguage());
  edit->SetOnChangeValue(std::move(saved));
}

void O_Column::Do_Display_Data(int row, O_Value& value) {
  if (FOn_Display) FOn_Display(this, row, value);
}

// ---------------------------------------------------------------------------
// Initial values

void O_Column::Init_Cell_Value(int row) {
  if (!Valid_Row(row)) return;
  No_Cell_Events quiet(*this);
  O_Value& init = Make_Init_Value();
  O_Cell_Data* cell = Cell(row);
  // The old values receive the same initial value as the current ones, so a freshly initialised
  // cell shows no difference between the two.
  if (!Single()) {
    cell->Buffer_Arab().Assign(&init);
    cell->Old_Value_Arab().Assign(&init);
  }
  cell->Buffer_Latin().Assign(&init);
  cell->Old_Value().Assign(&init);
}

void O_Column::Init_Cell(int row) {
  if (!Valid_Row(row)) return;
  // A counter column takes its text from the row number and leaves early: no init event, no
  // default value and no repainting of the footer.
  if (FCounter == kLogicTrue) {
    Set_AsText(row, Int2Text4(row));
    return;
  }
  // An init handler takes the place of the default value rather than adding to it, and runs with
  // cell events held off.
  if (FInit_Event) {
    No_Cell_Events quiet(*this);
    FInit_Event(Get_Cell_Val(row));
  } else {
    Init_Cell_Value(row);
  }
  if (F_Edit_Control != nullptr && F_Col_Is_Focused == kLogicTrue && row == Current_Cell()) F_Edit_Control->Init_Data();
  if (FParent_Grid != nullptr) FParent_Grid->Paint_Col_Footer(this);
}

void O_Column::Init_row_Cell(int row) {
  // With several dictionaries in one column the format belongs to the cell, so the types listed
  // below start from an empty text shaped by that cell's own format.
  if (FMulti_Dict != kLogicTrue) {
    Init_Cell(row);
    return;
  }
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_NUMBER:
    case IS_MEMO:
    case IS_DATE:
    case IS_TIME:
    case IS_UNKNOWN:
      Set_AsText(row, Get_Cell_format(row).Adjust_Format_Text(""));
      break;
    default:
      Init_Cell(row);
  }
  if (FInit_Event) FInit_Event(Get_Cell_Val(row));
}

// ---------------------------------------------------------------------------
// Tab stops and pre-validation

T_Logic O_Column::Is_Tab_Stop() {
  // A column on a line beyond the grid's Max_Lines is no stop: with F_Line_No 3 and Max_Lines 2 it
  // is skipped.
  if (FCounter == kLogicTrue) return kLogicFalse;
  if (FParent_Grid != nullptr && F_Line_No > FParent_Grid->Max_Lines()) return kLogicFalse;
  if (Is_Hidden() == kLogicTrue || GetCtrl_Mode() == CONTROL_IS_DISPLAYED_NON_STOP) return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_Column::Is_Cell_Tab_Stop(int row) {
  // The cell's own mode can take away a tab stop but cannot grant one that the column refuses.
  if (Is_Tab_Stop() != kLogicTrue) return kLogicFalse;
  O_Cell_Info* info = Get_Cell_Info(row);
  if (info == nullptr) return kLogicTrue;
  const T_Control_Mode m = info->Cell_Mode();
  return m == CONTROL_IS_DISPLAYED_NON_STOP || m == CONTROL_IS_HIDDEN || m == CONTROL_IS_ALWAYS_HIDDEN ? kLogicFalse
                                                                                                        : kLogicTrue;
}

// While the row's key cell is empty, the other visible columns of that row refuse the focus, so
// the key has to be filled first. The key column itself is exempt, its id being compared trimmed
// and in upper case.
T_Logic O_Column::Cell_Can_Be_Focused(int row) {
  T_Logic ok = kLogicTrue;
  if (FParent_Grid != nullptr) {
    const std::string key = Upper_Text(Trim_Text(FParent_Grid->Row_Key_Col_Id()));
    if (!key.empty() && Is_Hidden() != kLogicTrue && Upper_Text(Trim_Text(ID())) != key)
      if (O_Column* key_column = FParent_Grid->Cols().Get_Col(key))
        ok = key_column->Empty_Cell(row) == kLogicTrue ? kLogicFalse : kLogicTrue;
  }
  // The cell's text is adjusted even when the key check has refused the focus, so asking this
  // question may alter the cell.
  Adjust_Cell_Text(row);
  // The handler is asked after the key check has passed, so it cannot overturn that refusal.
  if (ok == kLogicTrue && FOn_PreValid) FOn_PreValid(this, row, ok);
  return ok;
}

T_Logic O_Column::PreValidate_Cell(int row) {
  // Refusing here also skips the text adjustment and the handler in Cell_Can_Be_Focused.
  if (FParent_Grid != nullptr && FParent_Grid->GetCtrl_Mode() == CONTROL_IS_DISPLAYED_NON_STOP) return kLogicFalse;
  return Cell_Can_Be_Focused(row);
}

// ---------------------------------------------------------------------------
// Double click

void O_Column::do_DblClick(int row) {
  if (F_OnDblClick) F_OnDblClick(this, row);
}

void O_Column::Edit_Control_DblClick() {
  if (FParent_Grid == nullptr || FParent_Grid->Get_Active_Row(Current_Cell()) == kLogicFalse) return;
  do_DblClick(Current_Cell());
  // The control is tested and F_Form_ID read after the double-click handler has run, so what the
  // handler did to either is taken into account.
  if (F_Edit_Control != nullptr) F_Edit_Control->SetForm_ID(F_Form_ID);
}

// ---------------------------------------------------------------------------
// Modes

void O_Column::SetCtrl_Mode(T_Control_Mode mode) {
  // The base class must store the mode first, since Set_Edit_Control_Mode reads it back through
  // GetCtrl_Mode.
  O_CustomControl::SetCtrl_Mode(mode);
  Set_Edit_Control_Mode();
  Resort();
}

void O_Column::Force_Mode(T_Control_Mode mode) {
  O_CustomControl::Force_Mode(mode);
  // The mode goes to the control as given, without the checks of focus, grid mode and active row
  // made in Set_Edit_Control_Mode.
  if (F_Edit_Control != nullptr) F_Edit_Control->Force_Mode(mode);
}

void O_Column::Set_Edit_Control_Mode() {
  O_Control* edit = F_Edit_Control;
  if (edit == nullptr) return;
  if (F_Col_Is_Focused != kLogicTrue) {
    if (edit->GetCtrl_Mode() != CONTROL_IS_HIDDEN) edit->Hide_Ctrl();
    return;
  }
  T_Control_Mode m = GetCtrl_Mode();
  // The control gets the plain form of the column's mode; the ALWAYS variants matter to the column
  // alone.
  if (m == CONTROL_IS_ALWAYS_DISPLAYED) m = CONTROL_IS_DISPLAYED;
  if (m == CONTROL_IS_ALWAYS_EDITED) m = CONTROL_IS_EDITED;
  if (m == CONTROL_IS_ALWAYS_HIDDEN) m = CONTROL_IS_HIDDEN;
  if (FParent_Grid != nullptr) {
    if (FParent_Grid->Out() == kLogicTrue) return;
    switch (FParent_Grid->GetCtrl_Mode()) {
      case CONTROL_IS_EDITED:
      case CONTROL_IS_ALWAYS_EDITED:
        // In an editable grid the column's mode decides, except that a non-stop column hides its
        // control. In the displayed and hidden cases below the grid's mode decides alone.
        edit->SetCtrl_Mode(GetCtrl_Mode() == CONTROL_IS_DISPLAYED_NON_STOP ? CONTROL_IS_HIDDEN : m);
        break;
      case CONTROL_IS_DISPLAYED:
      case CONTROL_IS_DISPLAYED_NON_STOP:
      case CONTROL_IS_ALWAYS_DISPLAYED:
        edit->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
        break;
      case CONTROL_IS_HIDDEN:
      case CONTROL_IS_ALWAYS_HIDDEN:
        edit->SetCtrl_Mode(CONTROL_IS_HIDDEN);
        break;
      default:
        break;
    }
    // Stands last so that it overrides the choice above: an editable column in an editable grid
    // still gets a control that merely displays on an inactive row.
    if (FParent_Grid->Get_Active_Row(Current_Cell()) == kLogicFalse) edit->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  } else {
    edit->SetCtrl_Mode(m);
  }
}

// ---------------------------------------------------------------------------
// Colours

T_Color O_Column::Set_Forced_Paint_Color(int row, T_Color& colour) {
  // The cell's colour goes before the row's. When neither is set, colour is left untouched and
  // kNoColor is returned.
  T_Color forced = kNoColor;
  if (O_Cell_Info* info = Get_Cell_Info(row); info != nullptr && info->Color() != kNoColor) forced = info->Color();
  if (forced == kNoColor && FParent_Grid != nullptr)
    if (O_Row_Info* state = FParent_Grid->Get_Row_Info(row); state != nullptr && state->Color() != kNoColor)
      forced = state->Color();
  if (forced != kNoColor) colour = forced;
  return forced;
}

T_Color O_Column::Get_Paint_Color(int row) {
  // Later assignments win: the column's colour, the cell's own, the grid defaults, and at the end
  // the forced colours again, because the defaults may have painted over the cell's own.
  T_Color colour = F_Cell_Color;
  if (O_Cell_Info* info = Get_Cell_Info(row); info != nullptr && info->Color() != kNoColor) colour = info->Color();
  O_Custom_Grid* grid = FParent_Grid;
  if (UseDefaults() && grid != nullptr) {
    const bool marked = grid->Is_Row_Marked(row) != -1;
    const bool current = row == grid->Current_Row();
    const bool search = grid->Ctrl_Type() == IS_SEARCH_GRID;
    const bool query = grid->Ctrl_Type() == IS_QUERY_GRID;
    O_Defaults& d = Get_Global_Defaults();
    if (d.Grid_User_Defined() == kLogicTrue) {
      colour = d.Grid_Cell_Color();
      if (search || query) {
        // On a marked current row a search grid uses the highlighted mark colour, while a query
        // grid keeps the ordinary mark colour.
        if (marked)
          colour = search && current ? d.Grid_Mark_Hilight_Color() : d.Grid_Mark_Color();
        else if (current)
          colour = d.Grid_Hilight_Color();
      } else {
        // Rows 2, 4, 6 and so on get the second colour, except in a counter column. The inactive
        // colour then covers the banding, and in an IS_GRID grid the mark covers both.
        if (FCounter != kLogicTrue && row % 2 == 0) colour = d.Grid_Second_Color();
        if (Get_Active_Cell(row) == kLogicFalse) colour = d.Grid_Inactive_Color();
        if (grid->Ctrl_Type() == IS_GRID && marked) colour = d.Grid_Mark_Color();
      }
    } else {
      if (FCounter == kLogicTrue) colour = current ? kClGray : kClSilver;
      if (search || query) {
        if (marked)
          colour = search && current ? kClRed : kClGreen;
        else if (current)
          colour = kClYellow;
      } else {
        // Here the even rows are banded when a row spans more than one line. The inactive colour
        // comes last, so unlike in the branch above it covers the mark.
        if (grid->Max_Lines() > 1 && FCounter != kLogicTrue && row % 2 == 0) colour = kClPaleYellow;
        if (grid->Ctrl_Type() == IS_GRID && marked) colour = d.Grid_Mark_Color();
        if (Get_Active_Cell(row) == kLogicFalse) colour = kClBtnFace;
      }
    }
  }
  Set_Forced_Paint_Color(row, colour);
  return colour;
}

// ---------------------------------------------------------------------------
// Normalised texts

std::string O_Column::Cell_Text_Of(const O_Cell_Data* cell) const {
  // Single-language columns keep their text in the Latin buffer, so the other one is read when the
  // column has two languages and currently shows the first.
  const bool first = !Single() && GetLanguage() == Get_First_Language();
  return (first ? cell->Buffer_Arab() : cell->Buffer_Latin()).AsText();
}

void O_Column::Make_Indexes() {
  auto row_of = [](Cell_Text_Index::Cell c) { return static_cast<const O_Cell_Data*>(c)->Row(); };
  // The cells are listed when the index asks for them, not when it is built, so rows added in
  // between are included.
  auto cells = [this] {
    std::vector<Cell_Text_Index::Cell> all;
    all.reserve(FCells_data.count());
    for (int i = 0; i < FCells_data.count(); ++i) all.push_back(FCells_data.Get_Cell_Data(i));
    return all;
  };
  // Equal by the format: numbers by value, logic values by meaning, empty
  // padded codes alike; other texts as they stand.
  f_same_value = std::make_unique<Cell_Text_Index>(
      [this](Cell_Text_Index::Cell c) {
        const std::string text = Cell_Text_Of(static_cast<const O_Cell_Data*>(c));
        O_Format& format = GetFormat();
        switch (F_Data_Type) {
          case IS_NUMBER:
            // Going through the number and back gives equal values one spelling, so that 1.5 and
            // 1.50 fall together.
            return Num2Text(Text2Num(text));
          case IS_LOGIC:
            return std::string(1, Text2Logic(text));
          case IS_TEXT:
          case IS_UNKNOWN:
            return format.Pad_Zero() == kLogicTrue && format.empty_text(text) ? std::string() : text;
          default:
            return text;
        }
      },
      row_of, cells);
  // The second index uses the normalised text whatever the data type, so numbers get no treatment
  // by value here.
  f_same_norm = std::make_unique<Cell_Text_Index>(
      [this](Cell_Text_Index::Cell c) { return Norm_Value_Text(Cell_Text_Of(static_cast<const O_Cell_Data*>(c))); },
      row_of, cells);
}

std::vector<int> O_Column::Rows_With_Same_Value(int row) {
  if (!Valid_Row(row)) return {};
  // Built on first use; one call of Make_Indexes creates both indexes, whichever of the two
  // lookups comes first. An invalid row gives an empty list and builds nothing.
  if (!f_same_value) Make_Indexes();
  return f_same_value->Same_As(Cell(row));
}

std::vector<int> O_Column::Rows_With_Same_Norm_Text(int row) {
  if (!Valid_Row(row)) return {};
  if (!f_same_norm) Make_Indexes();
  return f_same_norm->Same_As(Cell(row));
}

}  // namespace vdo
