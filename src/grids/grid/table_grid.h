// `O_Grid`: the table-bound grid. Here it brings the cursor's movement
// that the editable grid leaves as hooks: the tab-stop columns judged per
// cell of the current row, the row steps down and up (appending at the
// end), the column steps with their wrapping to the next or previous row,
// paging, top and bottom, home and end, the full `Go_To_Location`, the
// switch between the multi-line and the one-line layout, row marks and
// the row deletes that first move the cursor off the last row. Its
// binding to a table comes with its own file.
//
// Moves answer "1" when the cursor moved and "0" when blocked; a blocked
// step at the bottom (top) sets FHit_Bottom (FHit_Top) and takes the
// cursor out of the grid (FIn_Grid "0"), which the move machine turns into
// leaving the grid forwards (backwards).
#pragma once

#include "grids/grid/custom_grid.h"

namespace vdo {

class O_Grid : public O_Custom_Grid {
 public:
  explicit O_Grid(QWidget* parent = nullptr);

  void Init_Ctrl_Type() override { F_Control_Type = IS_GRID; }

  // ---- Tab stops at the current row
  int First_Tab_Col() override;
  int Last_Tab_Col() override;
  int Next_Tab_Col(int col) override;
  int Prev_Tab_Col(int col) override;
  // The first row the cursor may stop on that is not hidden; Row_Count + 1.
  int First_Row() override;

  // ---- Moves
  virtual T_Logic Move_Down_Step();
  virtual T_Logic Move_Up_Step();
  T_Logic Move_Down() override { return Move_Down_Step(); }
  T_Logic Move_Up() override { return Move_Up_Step(); }
  T_Logic Move_Next() override;
  T_Logic Move_Prev() override;
  T_Logic Move_PgUp() override;
  T_Logic Move_PgDn() override;
  T_Logic Move_Top() override;
  T_Logic Move_Bottom() override;
  void Move_Home() override;
  void Move_End() override;
  void Go_To_Location(int col, int row) override;
  void Go_To_Row(int col, int row) override;
  void After_Move() override;
  void Scroll_Up() override { Do_Key_Action(kaUP, false); }
  void Scroll_Down() override { Do_Key_Action(kaDOWN, false); }
  void Scroll_Next() override { Do_Key_Action(kaNEXT, false); }
  void Scroll_Prev() override { Do_Key_Action(kaPREV, false); }
  bool Want_Toolbar() override { return true; }

  // ---- Layout
  // A multi-line grid shows its columns on one line, or back on their
  // designed lines; its height in pixels stays.
  void Switch_Grid_Line_No() override;

  // ---- Marks and deletes
  void Mark_Row(int row) override;
  void unMark_Row(int row) override;
  int Is_Row_Marked(int row) override;
  void Delete_Row(int row) override;
  void Force_Delete_Row(int row) override;
  void Do_After_Delete_Row() override;
  void SetAfter_Delete_Row(T_Notify_Grid_Event h) { F_After_Delete_Row = std::move(h); }

 private:
  // The last row, or the one before it when the last is hidden.
  int Last_Step_Row() const;
  // The window's first row when the current row fell below it.
  void Follow_Current_Row_Down();
  T_Logic Cell_Is_Tab_Stop(int col);

  T_Notify_Grid_Event F_After_Delete_Row;
};

}  // namespace vdo
