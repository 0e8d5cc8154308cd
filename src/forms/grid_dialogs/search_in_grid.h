// The find dialog of a grid (`TSearch_in_Grid`): a value looked for in the
// grid's current column, forward (Search: the search edit's validation or
// the Search button) or backward (Prev.) from the current row, without
// wrapping round. A row matches when its cell text equals the search text
// exactly or, with "Nearst match" checked, when it holds the search text's
// significant part (the edit's code format's net text) in any letter case.
// The first match moves the grid to the same column at that row, but only
// when the column's cell at the current row validates; otherwise the
// search goes on past it. Escape closes the dialog where the grid stands.
#pragma once

#include "forms/engine/data_form.h"

namespace vdo {

class O_CHECKBOX;
class O_Column;
class O_Custom_Grid;
class O_EDIT;

class TSearch_in_Grid : public O_Form {
 public:
  // The engine's creation, then `FormCreate`.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  O_Column* Column() const { return F_Column; }
  // Stores the column; a column of one dictionary gives it to the search
  // edit, and the edit's search button shows as the column's own on a code
  // column, hidden on any other.
  void SetColumn(O_Column* column);
  O_Custom_Grid* Grid() const { return F_Grid; }
  void SetGrid(O_Custom_Grid* grid) { F_Grid = grid; }

  O_EDIT* Search_Ctrl();
  O_CHECKBOX* NEARST_MATCH();

  // Rows after (before) the current one, nearest first: "1" when the grid
  // moved to a match, "0" when none was found or none could be reached;
  // "0" without grid or column.
  T_Logic Search_Forward() { return Search(true); }
  T_Logic Search_Backward() { return Search(false); }
  // Whether the row's cell matches the search edit's text.
  bool Row_Matches(int row);

  // ---- Handlers
  void FormCreate();
  void Search_CtrlValidate(O_PreControl* sender, T_Logic& ok);
  void Search_BtnClick();
  void Prev_BtnClick();
  // Escape closes the dialog; other keys go on to the engine.
  void KeysHandling(QObject* sender, T_Virtual_Key& key) override;

 private:
  T_Logic Search(bool forward);

  O_Column* F_Column = nullptr;
  O_Custom_Grid* F_Grid = nullptr;
};

// The find dialog on the grid's column of that index, in the grid's
// language, shown modally and freed; nothing for no grid, a bad index or
// an unregistered dialog class.
void Show_Search_In_Grid_Dialog(O_Custom_Grid* grid, int column);

}  // namespace vdo
