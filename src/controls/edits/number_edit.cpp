// The number edit: numeric entry, the calculator or search from the side
// button, and the calculated-control hooks.
#include "controls/edits/number_edit.h"

#include <QPixmap>

#include "controls/base/published.h"
#include "controls/base/speed_button.h"
#include "controls/dialogs/calculator.h"
#include "controls/services/entry_checks.h"
#include "core/number.h"

namespace vdo {
namespace {

// The side button's glyph: the program's "CALCULATOR" bitmap, else "=".
void Calculator_Glyph(O_CustomSpeedBtn* button) {
  // The button can be null, because SetButton_Visible passes on whatever Button() returns.
  if (button == nullptr) return;
  const QPixmap glyph(":/bitmaps/CALCULATOR.png");
  if (!glyph.isNull())
    button->setIcon(QIcon(glyph));
  else
    button->setText("=");
}

}  // namespace

O_Num_EDIT::O_Num_EDIT(QWidget* parent) : O_PreEDIT(parent) {
  Init_Ctrl_Type();
  SetData_Type(IS_NUMBER);
  // This reaches the override below, which also sets the glyph; the base constructor could not
  // have reached it.
  SetButton_Visible(true);
}

O_Num_EDIT::~O_Num_EDIT() = default;

const O_Published& O_Num_EDIT::Class_Published() {
  // Built once, on the first call, and chained to the base edit's table, whose entries stay
  // reachable.
  static const O_Published table = [] {
    using C = O_Num_EDIT;
    O_Published t(&O_PreEDIT::Class_Published());
    t.Logic("Calculated", &C::SetCalculated);
    t.Text("Calc_Exp", &C::SetCalc_Exp);
    t.Boolean("Thousand_Separators", &C::SetThousand_Separators);
    t.Logic("Signed", &C::SetSigned);
    return t;
  }();
  return table;
}

void O_Num_EDIT::Set_Parse_Exp() {
  // Dropping the old formula first leaves Parse_Exp null when the control is no longer calculated.
  // SetCalculated and SetCalc_Exp only store their values, so call this after changing either.
  F_Parse_Exp.reset();
  if (F_Calculated == kLogicTrue) F_Parse_Exp = Text2Parse_Exp(F_Calc_Exp);
}

// The sign flag has no copy here; the inner edit holds it.
T_Logic O_Num_EDIT::Signed() const { return EDIT()->Signed() ? kLogicTrue : kLogicFalse; }

void O_Num_EDIT::SetSigned(T_Logic is_signed) { EDIT()->SetSigned(is_signed == kLogicTrue); }

void O_Num_EDIT::SetButton_Visible(bool visible) {
  O_PreEDIT::SetButton_Visible(visible);
  if (visible) Calculator_Glyph(Button());
  update();
}

void O_Num_EDIT::Fire_Click_Button() {
  if (Button() == nullptr || !Button_Visible() || GetCtrl_Mode() != CONTROL_IS_EDITED) return;
  if (DoPreValidate() == kLogicFalse) return;
  // A named search screen takes precedence, and the calculator is then not opened.
  if (!F_Search_ID.empty()) {
    Fire_Search_Form(spControl);
    return;
  }
  long double result = 0;
  // The value changes only on kLogicTrue; any other answer leaves it as it was.
  if (Show_Calculator_Form(GetLanguage(), this, result) == kLogicTrue) SetAsNum(result);
}

void O_Num_EDIT::Init_Data() {
  // SetThousand_Separators only stores the flag, so a later change reaches the inner edit at the
  // next Init_Data.
  EDIT()->SetThousand_Separators(F_Thousand_Separator);
  O_PreEDIT::Init_Data();
  if (O_Value* buffer = Value_Buffer()) buffer->SetDecimals(GetFormat().Dec());
}

void O_Num_EDIT::Screen2Buffer() {
  Events_Detached detached(*this);
  O_Value* buffer = Single() ? GetLValue() : Get_Buffer(GetLanguage());
  // With 0 decimals, a typed 12.5 is stored as 13 and -12.5 as -13.
  buffer->SetAsNum(Round_Num(EDIT()->AsNum(), GetDecimals()));
}

T_Logic O_Num_EDIT::DoValidate() {
  const T_Logic result = O_PreEDIT::DoValidate();
  // A refused value triggers no recalculation, nor does a control for which no data-entry screen
  // is found.
  if (result == kLogicTrue)
    if (O_Entry_Services* screen = Get_Parent_O_Form(this)) screen->Calc_Exp_Ctrl(this, 0);
  return result;
}

void O_Num_EDIT::Do_Change() {
  O_PreEDIT::Do_Change();
  Calc_Exp_Ctrls(0);
}

}  // namespace vdo
