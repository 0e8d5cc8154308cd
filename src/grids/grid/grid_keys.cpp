// The grid's keys and its move-and-validate machine.
//
// States: at rest (FStable "1") or moving (FStable "0", from remembering
// the old cell in step 4 of `Do_Key_Action` until the move ends); inside
// the grid (FIn_Grid "1": every `Move`, `Go_In`) or left (FIn_Grid "0":
// leaving forwards sets FHit_Bottom, backwards FHit_Top, `Go_Out`, the
// focus going away). `Do_Key_Action` (action, skip):
//   1. kaNon answers "0"; unless skip, the current cell must validate;
//   2. leaving forwards: with Edit_empty_row "0", kaExitNEXT, or a forward
//      move (kaDOWN, kaNEXT, kaPGDN, kaEND, kaBottom) on an empty row or on
//      a key column of a row with an empty key; Confirm_Exit asks -1003
//      first and Cancel turns the action into kaNon;
//   3. leaving backwards: kaExitPrev, or kaPREV on the first row's first
//      tab stop; the same question;
//   4. otherwise the move: the old cell is remembered when at rest, then
//      the action's hook (Move_Up ... Move_Bottom, the row delete and
//      insert, the mark, the search and form buttons);
//   5. a grid left answers "0";
//   6. a cell that cannot be stopped on carries the move on (kaDOWN as
//      kaNEXT at the last row or when the row stayed; the page and end
//      moves stop there; a delete goes on as kaPREV or kaNEXT; an insert
//      takes its row out again; others repeat); a follow-up that could not
//      move puts the cursor back on the old cell;
//   7. at rest again, "1".
#include "controls/services/entry_checks.h"
#include "controls/services/key_table.h"
#include "controls/services/screen.h"
#include "core/status.h"
#include "core/text.h"
#include "grids/grid/custom_grid.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {
constexpr int kDelete_Key = 46;
}  // namespace

T_Key_Action O_Custom_Grid::Key_To_Action(int key, T_Shift_State shift) {
  if (shift == kShiftNone) {
    switch (key) {
      case key::kTab:
      case key::kEnter: return kaNEXT;
      case key::kSpace: return Space_Marks_Row() ? kaMarkRow : kaOtherKey;
      case key::kPageUp: return kaPGUP;
      case key::kPageDown: return kaPGDN;
      // The row's first cell, as Ctrl+Home: the key stays in the grid.
      case key::kHome: return kaHOME;
      case key::kUp: return Combo_Dropped() ? kaComboUp : kaUP;
      case key::kDown: return Combo_Dropped() ? kaComboDown : kaDOWN;
      default: return kaOtherKey;
    }
  }
  if (shift == kShiftCtrl) {
    switch (key) {
      case key::kEnter: return kaExitNEXT;
      case key::kPageUp: return kaTOP;
      case key::kPageDown: return kaBottom;
      case key::kHome: return kaHOME;
      case key::kEnd: return kaEND;
      case key::kUp: return kaUP;
      case key::kDown: return kaDOWN;
      case kDelete_Key:
      case key::kY: return kaDeleteRow;
      case key::kN: return kaInsertRow;
      default: return kaOtherKey;
    }
  }
  if (shift == kShiftShift && (key == key::kTab || key == key::kEnter)) return kaPREV;
  if (shift == kShiftAlt && key == key::kEnter) return kaExitPrev;
  return kaOtherKey;
}

bool O_Custom_Grid::Combo_Dropped() const {
  O_Column* current = get_column(FCurrent_Col);
  return current != nullptr && current->Ctrl_Type() == IS_COMBO_COLUMN && current->List_Dropped();
}

bool O_Custom_Grid::Handle_The_Key(int key, T_Shift_State shift) {
  // Escape undoes the typing in the current cell (a refused value no longer
  // holds the person there); on an unchanged cell it goes on to the screen.
  if (key == key::kEscape && shift == kShiftNone) {
    O_Column* current = get_column(FCurrent_Col);
    return current != nullptr && FIn_Grid == kLogicTrue && current->Restore_Old_Value_Cell(FCurrent_Row);
  }
  const T_Key_Action action = Key_To_Action(key, shift);
  if (action == kaOtherKey) return false;
  struct Moving {
    T_Logic& flag;
    explicit Moving(T_Logic& f) : flag(f) { flag = kLogicTrue; }
    ~Moving() { flag = kLogicFalse; }
  } moving(FMoveing_Flag);
  Move(action);
  return true;
}

bool O_Custom_Grid::Action_Skips_Validation(T_Key_Action action) {
  return action == kaDeleteRow || action == kaMarkRow || action == kaFireSearch || action == kaFireForm;
}

void O_Custom_Grid::Move(T_Key_Action action) {
  FHit_Top = kLogicFalse;
  FHit_Bottom = kLogicFalse;
  FIn_Grid = kLogicTrue;
  const int col = FCurrent_Col, row = FCurrent_Row;
  Do_Key_Action(action, Action_Skips_Validation(action));
  if (Out() == kLogicTrue) {
    if (Get_Parent_O_Form(this) != nullptr)
      if (O_Screen_Services* screen = Get_Parent_preForm(this)) {
        if (FHit_Top == kLogicTrue) {
          screen->GoNextControlOf(this, false);
        } else {
          QWidget* form = Get_Parent_Form(this);
          QWidget* focused = form != nullptr ? form->focusWidget() : nullptr;
          screen->GoNextControlOf(focused != nullptr ? focused : this, true);
        }
      }
  }
  if (col != FCurrent_Col || row != FCurrent_Row) {
    After_Move();
    Adjust_ScrollIng();
  }
  Flush_Paint();
}

T_Logic O_Custom_Grid::Confirm_Leaving() {
  if (F_Confirm_Exit != kLogicTrue) return kLogicTrue;
  return Confirm_Error_No(GetLanguage(), kMsg_Are_You_Sure);
}

T_Logic O_Custom_Grid::Do_Key_Action(T_Key_Action action, bool skip) {
  // 1.
  if (action == kaNon) return kLogicFalse;
  if (!skip && Valid_Current_Cell() != kLogicTrue) return kLogicFalse;
  const int row = Current_Row();
  O_Column* current = get_column(FCurrent_Col);
  // 2.
  const bool forward = action == kaDOWN || action == kaNEXT || action == kaPGDN || action == kaEND || action == kaBottom;
  bool leave_forward = false;
  if (F_Edit_empty_row == kLogicFalse) {
    if (action == kaExitNEXT)
      leave_forward = true;
    else if (forward) {
      if (Empty_Row(row) == kLogicTrue)
        leave_forward = true;
      else if (!F_Row_Key_Col_Id.empty() && current != nullptr && Col_In_Key_Row(current->ID()) == kLogicTrue &&
               Empty_Key_Row(row) == kLogicTrue)
        leave_forward = true;
    }
  }
  if (leave_forward) {
    if (Confirm_Leaving() != kLogicTrue) return kLogicFalse;
    FHit_Bottom = kLogicTrue;
    FIn_Grid = kLogicFalse;
  } else if (action == kaExitPrev || (action == kaPREV && row == First_Row() && FCurrent_Col == First_Tab_Col())) {
    // 3.
    if (Confirm_Leaving() != kLogicTrue) return kLogicFalse;
    FHit_Top = kLogicTrue;
    FIn_Grid = kLogicFalse;
  } else {
    // 4.
    if (FStable == kLogicTrue) FOld_Col = FCurrent_Col, FOld_Row = FCurrent_Row;
    FStable = kLogicFalse;
    switch (action) {
      case kaUP: Move_Up(); break;
      case kaDOWN: Move_Down(); break;
      case kaNEXT: Move_Next(); break;
      case kaPREV: Move_Prev(); break;
      case kaPGUP: Move_PgUp(); break;
      case kaPGDN: Move_PgDn(); break;
      case kaHOME: Move_Home(); break;
      case kaEND: Move_End(); break;
      case kaTOP: Move_Top(); break;
      case kaBottom: Move_Bottom(); break;
      case kaDeleteRow: Delete_Current_Row_By_Key(); break;
      case kaInsertRow: Insert_Current_Row_By_Key(); break;
      case kaMarkRow: Mark_Row(Current_Row()); break;
      case kaFireSearch: Fire_Click_Button(); break;
      case kaFireForm: Fire_Form(); break;
      default: break;
    }
  }
  // 5.
  if (Out() == kLogicTrue) {
    FStable = kLogicTrue;
    return kLogicFalse;
  }
  // 6.
  O_Column* now = FCurrent_Col >= 0 ? get_column(FCurrent_Col) : nullptr;
  if (now != nullptr && FStable == kLogicFalse &&
      (PreValid_Cell(now->ID(), FCurrent_Row) != kLogicTrue || now->GetCtrl_Mode() == CONTROL_IS_DISPLAYED_NON_STOP)) {
    T_Key_Action next = action;
    bool follow = true;
    switch (action) {
      case kaDOWN:
        // Onto an empty row the entry starts at its first cell: moving on
        // along an empty row would leave the grid.
        if (FCurrent_Row == Row_Count() || FCurrent_Row == FOld_Row)
          next = FCurrent_Row != FOld_Row && Empty_Row(FCurrent_Row) == kLogicTrue ? kaHOME : kaNEXT;
        break;
      case kaPGUP:
      case kaPGDN:
      case kaHOME:
      case kaEND:
      case kaTOP:
      case kaBottom:
        FStable = kLogicTrue;
        follow = false;
        break;
      case kaDeleteRow:
        next = FCurrent_Row == 1 && FCurrent_Row == FOld_Row ? kaPREV : kaNEXT;
        break;
      case kaInsertRow:
        Delete_Row(FCurrent_Row);
        follow = false;
        break;
      default:
        break;
    }
    if (follow && ++f_follow_depth <= Row_Count() * std::max(1, columncount()) + 1) {
      Do_Key_Action(next, true);
      --f_follow_depth;
      if (FStable == kLogicFalse) {
        Set_Current_Col(FOld_Col);
        Set_Current_Row(FOld_Row);
      }
    } else if (follow) {
      --f_follow_depth;
    }
  }
  // 7.
  FStable = kLogicTrue;
  return kLogicTrue;
}

// ---------------------------------------------------------------------------
// Validation

T_Logic O_Custom_Grid::PreValid_Cell(const std::string& col_id, int row) {
  O_Column* column = get_column_by_id(col_id);
  if (column == nullptr || Valid_row_Location(row) != kLogicTrue) return kLogicTrue;
  return column->PreValidate_Cell(row);
}

T_Logic O_Custom_Grid::Valid_Cell(const std::string& col_id, int row) {
  O_Column* column = get_column_by_id(col_id);
  if (column == nullptr || Valid_row_Location(row) != kLogicTrue) return kLogicTrue;
  return column->Validate_Cell(row);
}

T_Logic O_Custom_Grid::Valid_Current_Cell() {
  O_Column* column = FCurrent_Col >= 0 ? get_column(FCurrent_Col) : nullptr;
  return column != nullptr ? column->Validate_Cell(Current_Row()) : kLogicTrue;
}

T_Logic O_Custom_Grid::Validate_row(int row) {
  for (O_Column* column : FCols)
    if (column->Validate_Cell(row) != kLogicTrue) return kLogicFalse;
  return kLogicTrue;
}

T_Logic O_Custom_Grid::DoPreValidate() {
  if (O_Control::DoPreValidate() != kLogicTrue) return kLogicFalse;
  return PreValid_Cell(Current_Col_Id(), FCurrent_Row);
}

T_Logic O_Custom_Grid::DoValidate() {
  if (O_Control::DoValidate() != kLogicTrue) return kLogicFalse;
  return Valid_Cell(Current_Col_Id(), FCurrent_Row);
}

T_Logic O_Custom_Grid::force_valid_current_form_control() {
  O_Entry_Services* form = Get_Parent_O_Form(this);
  return form != nullptr ? form->force_Valid_current_Control() : kLogicTrue;
}

int O_Custom_Grid::Duplicate_Columns_Values(const std::string& columns, int row) {
  std::vector<O_Column*> listed;
  for (const std::string& id : Split_By_Semicolon(columns))
    if (O_Column* column = get_column_by_id(id)) listed.push_back(column);
  if (listed.empty() || Valid_row_Location(row) != kLogicTrue) return 0;
  // The first column's hash gives the candidates; the others must agree.
  for (int other : listed[0]->Rows_With_Same_Norm_Text(row)) {
    bool same = true;
    for (std::size_t i = 1; i < listed.size() && same; ++i)
      same = Same_Value_Text(listed[i]->Get_AsText(other), listed[i]->Get_AsText(row));
    if (same) return kErr_Duplicated_Data;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Entering and leaving

T_Logic O_Custom_Grid::Out() const { return FIn_Grid == kLogicFalse ? kLogicTrue : kLogicFalse; }

void O_Custom_Grid::Go_In() {
  FHit_Top = kLogicFalse;
  FHit_Bottom = kLogicFalse;
  FIn_Grid = kLogicTrue;
}

void O_Custom_Grid::Go_Out() { FIn_Grid = kLogicFalse; }

void O_Custom_Grid::PageUp() { Move(kaPGUP); }
void O_Custom_Grid::PageDown() { Move(kaPGDN); }

}  // namespace vdo
