// The find dialog of a grid (see search_in_grid.h).
#include "forms/grid_dialogs/search_in_grid.h"

#include "controls/edits/check_box.h"
#include "controls/edits/code_edit.h"
#include "controls/panels/buttons.h"
#include "controls/services/key_table.h"
#include "core/codec.h"
#include "core/text.h"
#include "forms/definitions/form_classes.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {

// Compared with `key.key` in `KeysHandling`; 27 is the Escape key code.
constexpr int kEscape = 27;

// The two buttons, drawn controls made in code, at their left-to-right
// places below the edit (a right-to-left screen mirrors them).
struct button_spec {
  const char* id;
  const char* atext;  // UTF-8
  const char* ltext;
  int left;
  void (TSearch_in_Grid::*click)();
};
constexpr button_spec kButtons[] = {
    {"Search_Btn", "&بحث", "&Search", 40, &TSearch_in_Grid::Search_BtnClick},
    {"Prev_Btn", "&سابق", "&Prev.", 170, &TSearch_in_Grid::Prev_BtnClick},
};

}  // namespace

void TSearch_in_Grid::Create(QWidget* owner) {
  O_Form::Create(owner);
  for (const button_spec& spec : kButtons) {
    auto* button = new O_UserBtn(this);
    button->SetName(spec.id);
    button->SetBtn_Id(spec.id);
    button->Caption().Assign(Utf8_To_Cp1256(spec.atext), spec.ltext);
    button->setGeometry(spec.left, 84, 110, 28);
    // The member pointer is copied into the lambda because the loop variable `spec` is gone once
    // the loop moves on, while the click comes much later.
    button->SetOnClick([this, click = spec.click](QObject*) { (this->*click)(); });
    button->SetLanguage(GetLanguage());
  }
  FormCreate();
}

const O_Form_Handlers& TSearch_in_Grid::Form_Handlers() const {
  // Built once, on the first call, and shared by every instance of the dialog. It can be shared
  // because the entry is a member pointer and is not bound to one object.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("Search_CtrlValidate", &TSearch_in_Grid::Search_CtrlValidate);
    return t;
  }();
  return table;
}

// Null when the screen has no such control or one of another class, so users of this getter test
// the result first.
O_EDIT* TSearch_in_Grid::Search_Ctrl() { return dynamic_cast<O_EDIT*>(Get_Control("Search_Ctrl")); }

O_CHECKBOX* TSearch_in_Grid::NEARST_MATCH() { return dynamic_cast<O_CHECKBOX*>(Get_Control("NEARST_MATCH")); }

void TSearch_in_Grid::SetColumn(O_Column* column) {
  F_Column = column;
  O_EDIT* edit = Search_Ctrl();
  if (column == nullptr || edit == nullptr) return;
  // The edit can take just one dictionary, so a column that works with several leaves the edit's
  // own unchanged.
  if (column->Multi_Dict() == kLogicFalse) {
    edit->SetDict_ID(column->GetDict_ID());
    edit->Load_From_Dict();
  }
  auto* code_column = dynamic_cast<O_PreEdit_Column*>(column);
  // The class alone is not enough: a column of this class but another control type also gets the
  // button hidden.
  const bool code = code_column != nullptr && code_column->Ctrl_Type() == IS_EDIT_COLUMN;
  edit->SetButton_Visible(code && code_column->Button_Visible());
}

// ---------------------------------------------------------------------------
// Finding

bool TSearch_in_Grid::Row_Matches(int row) {
  O_EDIT* edit = Search_Ctrl();
  if (edit == nullptr || F_Column == nullptr) return false;
  const std::string cell = F_Column->Get_AsText(row);
  const std::string wanted = edit->GetAsText();
  O_CHECKBOX* nearest = NEARST_MATCH();
  // `Pos_Text` counts from 1, so 0 means not found. Without the check box, or with it unchecked,
  // the exact comparison below decides.
  if (nearest != nullptr && nearest->Checked()) return Pos_Text(edit->GetFormat().Get_Format_Net_Text(wanted), cell) > 0;
  return cell == wanted;
}

T_Logic TSearch_in_Grid::Search(bool forward) {
  if (F_Grid == nullptr || F_Column == nullptr) return kLogicFalse;
  const int current = F_Grid->Current_Row();
  const int step = forward ? 1 : -1;
  // Rows run from 1 to `Row_Count`, and `end` lies one step beyond. From row 3 of 5, forward tries
  // 4 and 5 and stops at 6; backward tries 2 and 1 and stops at 0. The loop stops on equality, so
  // the current row must lie within the grid's rows.
  const int end = forward ? F_Grid->Row_Count() + 1 : 0;
  for (int row = current + step; row != end; row += step) {
    if (!Row_Matches(row)) continue;
    // The cell being left must be valid before the grid moves off it.
    if (F_Column->Validate_Cell(F_Grid->Current_Row()) != kLogicTrue) continue;
    F_Grid->Go_To_Location(F_Column->Col_Order(), row);
    return kLogicTrue;
  }
  return kLogicFalse;
}

// ---------------------------------------------------------------------------
// Handlers

void TSearch_in_Grid::FormCreate() { Title().Assign(Utf8_To_Cp1256("بحث"), "Search"); }

// The validation result is left as it came in, so a search without a match does not reject the
// typed text.
void TSearch_in_Grid::Search_CtrlValidate(O_PreControl*, T_Logic&) { Search_Forward(); }

void TSearch_in_Grid::Search_BtnClick() { Search_Forward(); }

void TSearch_in_Grid::Prev_BtnClick() { Search_Backward(); }

void TSearch_in_Grid::KeysHandling(QObject* sender, T_Virtual_Key& key) {
  if (key.key == kEscape) {
    // The key is cleared and the engine is not called, so Escape gets no second handling there.
    key.key = 0;
    Set_Modal_Result(0);
    hide();
    return;
  }
  O_Form::KeysHandling(sender, key);
}

void Show_Search_In_Grid_Dialog(O_Custom_Grid* grid, int column) {
  if (grid == nullptr || column < 0 || column >= grid->columncount()) return;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TSearch_in_Grid", nullptr, grid->session_id());
  auto* dialog = dynamic_cast<TSearch_in_Grid*>(made.get());
  if (dialog == nullptr) return;
  // Grid, column and language are all set before the modal call, which returns only when the
  // dialog closes; `made` then frees it.
  dialog->SetGrid(grid);
  dialog->SetColumn(grid->get_column(column));
  dialog->Set_Lang(grid->GetLanguage());
  dialog->Show_Form(kLogicTrue, kLogicTrue);
}

}  // namespace vdo
