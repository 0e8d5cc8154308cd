// The edit columns: grid columns edited through a single-line edit. The
// code column `O_ID_Column` (the code edit, upper-cased codes), the
// two-language text column `O_Text_Column`, the numeric column
// `O_Num_Column` (rounding, totals, a formula the screen calculates) and the
// date column `O_Date_Column` (calendar on its side button), on their
// common base `O_PreEdit_Column`, which links the column to the edit's side
// and user buttons and keys (Ctrl+R copies the cell above).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "controls/edits/edit.h"
#include "core/expression.h"
#include "grids/columns/column.h"

namespace vdo {

class O_PreEdit_Column : public O_Column {
 public:
  explicit O_PreEdit_Column(QWidget* parent = nullptr);
  void Init_Ctrl_Type() override { F_Control_Type = IS_EDIT_COLUMN; }
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  O_PreEDIT* Edit() const { return dynamic_cast<O_PreEDIT*>(Edit_Control()); }
  bool Button_Visible() const { return F_Button_Visible; }
  void SetButton_Visible(bool v);
  bool User_Button_Visible() const { return F_User_Button_Visible; }
  void SetUser_Button_Visible(bool v);
  void SetUser_Button_Click(T_Control_Event h);
  void SetOn_Key_Down(O_CustomMaskEdit::T_Key_Down_Event h);
  const O_CustomMaskEdit::T_Key_Down_Event& GetOn_Key_Down() const { return f_on_key_down; }

  // The current row (above 1) takes a copy of the row above's value in the
  // column's language; the cell change runs.
  void Copy_Prev_cell_Data();
  void Setup_Edit_Control() override;
  // The column's search form, on an active row, when the button shows.
  void Fire_Button_Click() override;

 protected:
  // Puts a new edit of the column's kind on the grid, hidden.
  void Take_Edit(O_PreEDIT* edit, bool use_defaults_off);

 private:
  bool F_Button_Visible = true;
  bool F_User_Button_Visible = false;
  T_Control_Event F_User_Button_Click;
  O_CustomMaskEdit::T_Key_Down_Event f_on_key_down;
};

class O_ID_Column : public O_PreEdit_Column {
 public:
  explicit O_ID_Column(QWidget* parent = nullptr);
  void Create_Edit_Control() override;
  TEditCharCase CharCase() const { return F_CharCase; }
  void SetCharCase(TEditCharCase c);
  T_Logic Case_Sensitive() const { return F_Case_Sensitive; }
  void SetCase_Sensitive(T_Logic v) { F_Case_Sensitive = v; }
  // Upper-cases the code (Case_Sensitive "0") with OnCellChange detached,
  // then the column's validation.
  T_Logic Validate_Cell(int row) override;

 private:
  T_Logic F_Case_Sensitive = ' ';
  TEditCharCase F_CharCase = ecNormal;
};

class O_Text_Column : public O_PreEdit_Column {
 public:
  explicit O_Text_Column(QWidget* parent = nullptr);
  void Init_Ctrl_Type() override { F_Control_Type = IS_TEXT_COLUMN; }
  void Create_Edit_Control() override;
};

class O_Num_Column : public O_PreEdit_Column {
 public:
  explicit O_Num_Column(QWidget* parent = nullptr);
  void Init_Ctrl_Type() override { F_Control_Type = IS_NUM_COLUMN; }
  void Create_Edit_Control() override;
  // The edit column's setup; the edit takes the sign and the decimals.
  void Setup_Edit_Control() override;
  T_Logic Signed() const { return F_Signed; }
  void SetSigned(T_Logic v) { F_Signed = v; }
  T_Logic Calculated() const { return F_Calculated; }
  void SetCalculated(T_Logic v) { F_Calculated = v; }
  const std::string& Calc_Exp() const { return F_Calc_Exp; }
  void SetCalc_Exp(const std::string& v) { F_Calc_Exp = v; }
  O_Parse_Exp* Parse_Exp() const { return F_Parse_Exp.get(); }
  // Drops the parsed formula; with Calculated "1" parses Calc_Exp anew.
  void Set_Parse_Exp();
  void Fire_Button_Click() override;

 private:
  T_Logic F_Signed = kLogicTrue;
  T_Logic F_Calculated = kLogicFalse;
  std::string F_Calc_Exp;
  std::unique_ptr<O_Parse_Exp> F_Parse_Exp;
};

class O_Date_Column : public O_PreEdit_Column {
 public:
  explicit O_Date_Column(QWidget* parent = nullptr);
  void Init_Ctrl_Type() override { F_Control_Type = IS_DATE_COLUMN; }
  void Create_Edit_Control() override;
  bool Century_On() const { return F_C; }
  void SetCentury_On(bool v);
  T_Date_Format Date_Format() const { return F_Date_Format; }
  void SetDate_Format(T_Date_Format v) { F_Date_Format = v, Set_Format(); }
  // The edit takes the column's format; the column is repainted.
  void Set_Format() override;
  // The edit column's setup; the edit takes the calendar and format.
  void Setup_Edit_Control() override;
  T_Date_Type Date_Type() const { return F_Date_Type; }
  void SetDate_Type(T_Date_Type v) { F_Date_Type = v; }
  T_Logic Date_Type_Original() const { return F_Date_Type_Original; }
  void SetDate_Type_Original(T_Logic v);
  // The calendar on an active row; its date becomes the cell's.
  void Fire_Button_Click() override;

 private:
  bool F_C = true;
  T_Date_Format F_Date_Format = DD_MM_YY;
  T_Date_Type F_Date_Type = GREGORIAN;
  T_Logic F_Date_Type_Original = kLogicTrue;
};

// Registers the four edit columns with the column factory: IS_EDIT (any
// other type) the ID column, IS_TEXT_EDIT, IS_NUM_EDIT, IS_DATE_EDIT.
void Register_Edit_Columns();

}  // namespace vdo
