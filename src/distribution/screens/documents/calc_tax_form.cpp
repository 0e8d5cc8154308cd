// The monthly bonus-tax run (see calc_tax_form.h).
#include "distribution/screens/documents/calc_tax_form.h"

#include <QTime>
#include <string_view>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "controls/edits/date_edit.h"
#include "core/status.h"
#include "distribution/documents/bonus_tax.h"
#include "forms/screens/screen_class.h"
#include "session/message_boxes.h"

namespace vdo {

namespace embedded {
// Runs the bonus tax for one month from a screen. The chosen month is turned into its first day
// and period number, which are kept in two controls, and the run reads them back from there. A
// nonzero result is recorded on the form, and the handlers after commit and rollback tell the user
// how it ended.
extern const std::string_view distr_p_ds_calc_tax_json;
}  // namespace embedded

namespace {

void set_ctrl(U_Abs_form& form, const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(form.Get_Control(name))) c->SetAsText(text);
}

std::string clock_text() { return QTime::currentTime().toString("hh:mm:ss").toStdString(); }

}  // namespace

const O_Form_Handlers& TP_DS_CALC_TAX::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_CALC_TAX;
    O_Form_Handlers t;
    t.Add("Month_DateChangeValue", &F::Month_DateChangeValue);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

void TP_DS_CALC_TAX::derive_period() {
  auto* month = dynamic_cast<O_Control*>(Get_Control("MONTH_DATE"));
  std::string first, period;
  // Without a month control an empty date is passed on. Both results are written to the screen
  // whatever they hold, so an old period does not stay beside a new month.
  Bonus_Tax_Month(Getsession_id(), month != nullptr ? month->GetAsDate() : std::string(), first, period);
  if (auto* c = dynamic_cast<O_Control*>(Get_Control("MONTH_FIRST_DATE"))) c->SetAsDate(first);
  set_ctrl(*this, "PERIOD_NO", period);
}

void TP_DS_CALC_TAX::Month_DateChangeValue(O_PreControl* Sender) {
  (void)Sender;
  derive_period();
}

void TP_DS_CALC_TAX::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // Derived again at the run, so the engine gets values that match the month now on the screen
  // even if no change event came before.
  derive_period();
  auto* first = dynamic_cast<O_Control*>(Get_Control("MONTH_FIRST_DATE"));
  auto* period = dynamic_cast<O_Control*>(Get_Control("PERIOD_NO"));
  if (first == nullptr || period == nullptr || first->Empty_Data() == kLogicTrue) {
    SetOp_error(kErr_Invalid_Date);
    return;
  }
  set_ctrl(*this, "START_OP_TIME_CTRL", clock_text());
  // The end time is blanked so that a former run's time does not stand beside the new start; it is
  // filled after a failed run too.
  set_ctrl(*this, "END_OP_TIME_CTRL", "");
  const int rc = Calc_Bonus_Tax(Getsession_id(), period->GetAsText(), first->GetAsDate());
  if (rc != 0) SetOp_error(rc);
  set_ctrl(*this, "END_OP_TIME_CTRL", clock_text());
}

void TP_DS_CALC_TAX::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  Show_Error_No(GetLanguage(), kMsg_Operation_Done);
  Do_Clear_Form(this);
}

void TP_DS_CALC_TAX::O_PFrmProp1After_Rollback(QObject* Sender) {
  (void)Sender;
  Show_Error_No(GetLanguage(), kMsg_Operation_Not_Done);
}

void Register_Calc_Tax_Screen() {
  // Guards against registering the control class twice, and comes before the screen is registered.
  if (!Control_Class_Exists("O_Month_EDIT"))
    Register_Control_Class("O_Month_EDIT", [](QWidget* parent) { return new O_Month_EDIT(parent); });
  Register_Screen<TP_DS_CALC_TAX>("TP_DS_CALC_TAX", "p_ds_calc_tax.json", embedded::distr_p_ds_calc_tax_json);
}

}  // namespace vdo
