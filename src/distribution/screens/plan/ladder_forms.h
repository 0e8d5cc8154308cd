// The two ladder screens of the bonus plan, process screens that edit a
// whole table in one grid `Bonus_Grid`:
//   TB_DS_BONUS_SCHEDULE  (B_DS_BONUS_SCHEDULE) the PD ladder, DS_BP_BONUS_TBL;
//   TB_DS_BONUS_Gift      (B_DS_BONUS_SCHEDULE) the retail-gift ladder,
//                         DS_RETAIL_BONUS_TBL.
// The columns write what the run's ladders read (distribution/network/
// bonus_ladders.h); Level_Id numbers the rows into LEVEL_ID when saved.
//
// A ladder is contiguous: row 1 keeps the FROM_BP typed in, every later row
// starts one BP above the end of the row before it, and the ends rise
// strictly from row to row.
//   O_DEFrmProp1StartForm  every row of the table into the grid;
//   From_BP_PreValid       entering From_BP of a row after the first sets it
//                          to the previous row's TO_BP + 1;
//   TO_BP_Valid            (the schedule binds it also to the ratio, the
//                          expenses, the tax and the minima) from row 2 on,
//                          TO_BP must lie above the previous row's TO_BP,
//                          else -1108; when it does, From_BP follows;
//   O_PFrmProp1DoIt        in the process transaction: the whole grid is
//                          checked first (`Check_Ladder`): the first filled
//                          row whose end is no number, is not above the
//                          previous filled row's end (or, in row 1, lies below
//                          its own start) takes the cursor and the process
//                          fails with -1108, writing nothing; else every
//                          filled row after the first gets its From_BP and
//                          the grid's rows are saved.
// Codes typed into the group, unit and gift cells are checked against their
// dictionaries by the engine's bound read (-1106 for an unknown code); an
// empty cell is accepted. The gift ladder's `Qual_Unit_Grp` is captioned as
// a qualification group, checked against the qualification units and
// stored in QUAL_GRP_ID.
#pragma once

#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Grid;

// One filled row of a ladder as typed: its start and end texts.
struct T_Ladder_Row {
  std::string from_bp;
  std::string to_bp;
};

// The whole-ladder check. 0 and, per row, the start it is saved with (row 1
// its own, each later row the previous end + 1); or kErr_Invalid_Data with
// `bad` the 0-based index of the first row whose end is no number, whose
// end is not above the previous row's end, or (row 1) whose start is no
// number or lies above its end.
int Check_Ladder(const std::vector<T_Ladder_Row>& rows, std::vector<Decimal>& starts, int& bad);

class T_DS_Ladder_Form : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void From_BP_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void TO_BP_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Qual_Grp_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Qual_Unit_Grp_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void BONUS_GRP_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  O_Grid* Grid() const { return f_grid; }
  // The grid's filled rows (1-based), in order.
  std::vector<int> Filled_Rows();

 protected:
  // The grid `Bonus_Grid` over the table with the ladder's own columns
  // between TO_BP and the remarks; the shared handlers bound.
  void Make_Ladder_Grid(const char* table, const std::vector<const char*>& end_checked);
  // A code cell checked against its column's dictionary; empty accepted.
  void Check_Code_Cell(O_Column* Col, int Row_No, T_Logic& OK);

  O_Grid* f_grid = nullptr;
};

class TB_DS_BONUS_SCHEDULE : public T_DS_Ladder_Form {
 public:
  void Create(QWidget* owner) override;
};

class TB_DS_BONUS_Gift : public T_DS_Ladder_Form {
 public:
  void Create(QWidget* owner) override;
};

void Register_Ladder_Screens();

}  // namespace vdo
