// The payment-codes process (see otp_form.h).
#include "distribution/screens/bonus/otp_form.h"

#include <string>
#include <string_view>

#include "controls/base/control.h"
#include "core/date_text.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/network/pay_codes.h"
#include "distribution/screens/network/progress_captions.h"
#include "forms/screens/screen_class.h"
#include "session/message_boxes.h"

namespace vdo {

namespace embedded {
// The text of the screen's JSON definition; it is only declared here, and Register_Otp_Screen
// passes it on together with the class.
extern const std::string_view distr_p_ds_otp_json;
}  // namespace embedded

// The table is built once, on the first call, and shared by every instance; it holds member
// pointers and no object, so sharing it is harmless.
const O_Form_Handlers& Tp_ds_otp::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = Tp_ds_otp;
    O_Form_Handlers t;
    t.Add("FROM_DATEValidate", &F::FROM_DATEValidate);
    t.Add("TO_DATEValidate", &F::TO_DATEValidate);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

// The date is checked before either control is written, so a refused date leaves both as they
// were. With 2024-02-10, FROM_DATE becomes 2024-02-01 and TO_DATE 2024-02-29. If either control is
// missing the result is kLogicFalse with no message.
T_Logic Tp_ds_otp::set_month(const std::string& date) {
  auto* from = dynamic_cast<O_Control*>(Get_Control("FROM_DATE"));
  auto* to = dynamic_cast<O_Control*>(Get_Control("TO_DATE"));
  if (from == nullptr || to == nullptr) return kLogicFalse;
  const std::string first = Month_First_Date(date);
  if (Is_Empty_Text(date) || date == "0000-00-00" || first.empty()) return Execute_Error(kErr_Invalid_Date);
  from->SetAsDate(first);
  to->SetAsDate(Month_Last_Date(date));
  return kLogicTrue;
}

void Tp_ds_otp::FROM_DATEValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control != nullptr) OK = set_month(control->GetAsDate());
}

void Tp_ds_otp::TO_DATEValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control != nullptr) OK = set_month(control->GetAsDate());
}

// FROM_DATE alone is read, because set_month keeps both dates in one month. The progress object
// must outlive the generation, so it is made first and ends with this method. A non-zero status
// becomes the operation's error.
void Tp_ds_otp::O_PFrmProp1DoIt(QObject*) {
  auto* from = dynamic_cast<O_Control*>(Get_Control("FROM_DATE"));
  O_Caption_Progress progress(*this);
  const int rc = Generate_Period_Pay_Codes(Getsession_id(), from != nullptr ? from->GetAsDate() : "");
  if (rc != 0) SetOp_error(rc);
}

void Tp_ds_otp::O_PFrmProp1After_Commit(QObject*) { Show_Message_No(GetLanguage(), kMsg_Operation_Done); }

void Tp_ds_otp::O_PFrmProp1After_Rollback(QObject*) { Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done); }

void Register_Otp_Screen() { Register_Screen<Tp_ds_otp>("Tp_ds_otp", "p_ds_otp.json", embedded::distr_p_ds_otp_json); }

}  // namespace vdo
