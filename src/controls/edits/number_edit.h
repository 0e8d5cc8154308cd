// `O_Num_EDIT`, the number edit of the screens (quantities, prices,
// amounts, percentages): the base edit with numeric entry of the control's
// decimals, sign and thousand separators, whose side button opens the
// control's search screen when it names one, else the calculator
// (controls/dialogs/calculator.h).
//
// Value: what is typed is stored rounded half away from zero to the
// control's decimals, as a number, in the second-language buffer (one
// value) or the buffer of the control's language.
//
// Calculated controls: with `Calculated` "1" the control's value follows
// the formula `Calc_Exp` over other controls of its screen; the parsed
// formula (`Parse_Exp`) is owned by the control and rebuilt by
// `Set_Parse_Exp`. The data-entry screen does the arithmetic: an accepted
// validation asks it to recalculate what depends on this control
// (`Calc_Exp_Ctrl`), as does every change of the value (`Calc_Exp_Ctrls`).
#pragma once

#include <memory>
#include <string>

#include "controls/edits/edit.h"
#include "core/expression.h"

namespace vdo {

class O_Num_EDIT : public O_PreEDIT {
 public:
  // Number data, the side button shown with the calculator glyph, not
  // calculated, no formula.
  explicit O_Num_EDIT(QWidget* parent = nullptr);
  ~O_Num_EDIT() override;

  // "Calculated", "Calc_Exp", "Thousand_Separators" and "Signed" after
  // the base edit's (which publishes "Decimals", "Size" and "Search_ID").
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  void Init_Ctrl_Type() override { F_Control_Type = IS_NUM_EDIT; }

  // ---- Properties
  T_Logic Calculated() const { return F_Calculated; }
  void SetCalculated(T_Logic calculated) { F_Calculated = calculated; }
  const std::string& Calc_Exp() const { return F_Calc_Exp; }
  void SetCalc_Exp(const std::string& formula) { F_Calc_Exp = formula; }
  // The parsed formula; null unless calculated with a formula parsed.
  O_Parse_Exp* Parse_Exp() const { return F_Parse_Exp.get(); }
  // Drops the parsed formula; with `Calculated` "1" parses `Calc_Exp`.
  void Set_Parse_Exp();
  // The model's flag, passed to the inner edit at `Init_Data`.
  bool Thousand_Separators() const { return F_Thousand_Separator; }
  void SetThousand_Separators(bool on) { F_Thousand_Separator = on; }
  // "1" lets the inner edit take negative numbers.
  T_Logic Signed() const;
  void SetSigned(T_Logic is_signed);

  // ---- The control chain
  // The calculator glyph when shown.
  void SetButton_Visible(bool visible) override;
  // Only when the side button is shown, the mode is exactly edited and
  // pre-validation allows: the search screen when the control names one
  // (`Search_ID`), else the calculator in the control's language, whose
  // result on Done becomes `AsNum`.
  void Fire_Click_Button() override;
  // The inner edit's separators from the control's, the base's initial
  // data, then the value buffer takes the format's decimals.
  void Init_Data() override;
  // The inner edit's number rounded to the decimals into the buffer.
  void Screen2Buffer() override;
  // The model's chain; when accepted, the data-entry screen recalculates
  // what depends on this control.
  T_Logic DoValidate() override;
  // The base's change, then `Calc_Exp_Ctrls(0)`.
  void Do_Change() override;

 private:
  T_Logic F_Calculated = kLogicFalse;
  std::string F_Calc_Exp;
  std::unique_ptr<O_Parse_Exp> F_Parse_Exp;
};

}  // namespace vdo
