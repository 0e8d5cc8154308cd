// The column chooser (`TO_Grid_Load_Columns_Form`, screen
// "O_GRID_LOAD_COLUMNS_FORM"): the user picks and orders the grid columns,
// or screen controls, that an imported file fills. Its order list offers
// them, the selection list holds the choice in the chosen order.
//
// Offered items (two keys: the upper-cased component name; texts: its
// caption in each language, the name where a caption is empty):
//   - from `Grid`: each column in column order, except a hidden column that
//     is not saved, a hidden column with a dictionary whose name does not
//     hold the grid's name, and a column neither saved nor editable;
//   - from `Form` without a grid: each basic data control, not hidden, in
//     tab order; with `Op_Type` 0 only saved ones, with 2 only ones with a
//     dictionary.
//
// `Op_Type` 0 reads and writes the load file (grids/tools/load_columns.h):
// at start its ids, in file order, are chosen in turn where offered
// (ids not offered are passed over); confirming writes the chosen ids,
// trimmed and upper-cased, one per line, as the whole new file. Hints a
// user wrote after ";" are not carried over. The new file is written
// beside the old one and renamed over it, so a failed write leaves the old
// file whole; the dialog then says so and stays open with `OK` "0".
// `Op_Type` 1 and 2 touch no file.
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;
class o_panel_order_list;

class TO_Grid_Load_Columns_Form : public O_PForm {
 public:
  // `Grid` and `Form` none, `OK` "0", `Op_Type` 0; the two list titles.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // "1" once the user confirmed.
  T_Logic OK() const { return f_ok; }
  const std::string& Ini_File() const { return F_Ini_File; }
  O_Grid* Grid() const { return F_Grid; }
  void SetGrid(O_Grid* grid) { F_Grid = grid; }
  O_Form* Form() const { return F_Form; }
  void SetForm(O_Form* form) { F_Form = form; }
  // 0 the load file's choice, 1 all controls, 2 dictionary controls.
  int Op_Type() const { return F_Op_Type; }
  void SetOp_Type(int op_type) { F_Op_Type = op_type; }

  o_panel_order_list* LOAD_ORDER_LIST();

  // The inherited switch, then the focus to the order list.
  void Set_Lang(T_Language language) override;

  // ---- Handlers
  // Hides the clear button, fills the order list and, with `Op_Type` 0,
  // chooses what the load file names; highlights the first chosen item.
  void O_RQFrmProp1StartForm(QObject* sender);
  // `OK` "1", the load file written with `Op_Type` 0, the dialog closed; a
  // failed write is told and keeps the dialog open with `OK` "0".
  void O_PFrmProp1DoIt(QObject* sender);

  // ---- Steps
  void Fill_From_Grid();
  void Fill_From_Form();
  // The load file's name into `F_Ini_File` and its ids chosen in order.
  void Select_From_Load_File();
  // The chosen ids as the whole load file: 0 or the write's status.
  int Write_Load_File();

 private:
  T_Logic f_ok = kLogicFalse;
  std::string F_Ini_File;
  O_Grid* F_Grid = nullptr;
  O_Form* F_Form = nullptr;
  int F_Op_Type = 0;
};

// The ids of a load file, in file order: each non-blank line trimmed, cut
// before its first ";"; with `hints` given, the line's second ";" part
// upper-cased (empty without one) goes there line for line. A missing file
// gives none.
std::unique_ptr<TStringList> Read_Load_File_Ids(const std::string& file, TStringList* hints);

// The chooser for the grid, in its language, shown modally and freed;
// nothing when the dialog's class is not registered.
void Show_Load_Columns_Dialog(O_Grid* grid);

}  // namespace vdo
