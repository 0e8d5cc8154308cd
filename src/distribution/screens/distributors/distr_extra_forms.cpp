// The distributor extra-data screens of the menu (see distr_extra_forms.h).
#include "distribution/screens/distributors/distr_extra_forms.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/network/distr_extra.h"
#include "distribution/screens/distributors/distr_extra_form.h"
#include "forms/screens/screen_class.h"

namespace vdo {

namespace embedded {
extern const std::string_view distr_p_ds_distr_extra_json;
extern const std::string_view distr_p_ds_distr_extra_i_json;
}  // namespace embedded

void TP_DS_DISTR_EXTRA::Create(QWidget* owner) {
  O_PForm::Create(owner);
  Fill_Distr_Extra_Status_Lists(*this);
}

const O_Form_Handlers& TP_DS_DISTR_EXTRA::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_DISTR_EXTRA;
    O_Form_Handlers t;
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

// An empty id passes unchecked. Otherwise the distributor is looked up in DS_DISTR_TBL first, so
// an unknown id is refused through OK before the names or the previous distributor's values are
// touched.
void TP_DS_DISTR_EXTRA::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr || id->Empty_Data() == kLogicTrue) return;
  const std::string session = Getsession_id();
  const std::string distr = Trim_Text(id->GetAsText());
  O_Flds keys;
  keys.Add_Text_Fld("DISTR_ID", distr);
  O_Flds distr_row;
  // A missing row is reported as an unknown code; other statuses go to the message unchanged.
  if (const int rc = Get_Table_Rec(session, "DS_DISTR_TBL", &keys, &distr_row, ""); rc != 0) {
    OK = Execute_Error(rc == kErr_No_Data ? kErr_Code_Not_In_Master : rc);
    return;
  }
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("NAME"))) {
    name->GetAValue()->SetAsText(distr_row.AsText("ANAME"));
    name->GetLValue()->SetAsText(distr_row.AsText("LNAME"));
    name->Buffer2Screen(name->GetLanguage());
  }
  // The previous distributor's values go before this one's are shown.
  for (O_CustomControl* c : Get_Controls())
    if (auto* control = dynamic_cast<O_Control*>(c); control != nullptr && control != id && control->Saved2Disk())
      control->Init_Data();
  // No row here is a normal answer: kErr_No_Data passes the check below and marks the record as
  // not existing, and the controls stay as just cleared. Another status refuses the id, with the
  // old values already gone.
  O_Flds row;
  const int rc = Get_Distr_Extra_Flds(session, distr, &row);
  if (rc != 0 && rc != kErr_No_Data) {
    OK = Execute_Error(rc);
    return;
  }
  SetRecExist(rc == 0 ? kLogicTrue : kLogicFalse);
  if (rc == 0 && row.count() > 0) Copy_Flds2Form(row);
}

// The id is checked again because the validation lets an empty one through. Failures are handed to
// the engine with SetOp_error rather than shown here.
void TP_DS_DISTR_EXTRA::O_PFrmProp1DoIt(QObject*) {
  O_Control* id = dynamic_cast<O_Control*>(Get_Control("DISTR_ID"));
  if (id == nullptr || id->Empty_Data() == kLogicTrue) {
    SetOp_error(kErr_Code_Not_In_Master);
    return;
  }
  O_Flds fields;
  // Collects the form's fields; the id is also passed separately, trimmed in the same way as in
  // the validation, so that reading and storing use the same key.
  Form2Flds(fields);
  if (const int rc = Save_Distr_Extra_Flds(Getsession_id(), Trim_Text(id->GetAsText()), &fields); rc != 0)
    SetOp_error(rc);
}

void TP_DS_DISTR_EXTRA::O_PFrmProp1After_Commit(QObject*) { Do_Clear_Form(this); }

void Register_Distr_Extra_Screens() {
  // Both classes inherit the same handler table, so the two definitions alone make the screens
  // differ.
  Register_Screen<TP_DS_DISTR_EXTRA>("TP_DS_DISTR_EXTRA", "p_ds_distr_extra.json",
                                     embedded::distr_p_ds_distr_extra_json);
  Register_Screen<TP_DS_DISTR_EXTRA_I>("TP_DS_DISTR_EXTRA_I", "p_ds_distr_extra_i.json",
                                       embedded::distr_p_ds_distr_extra_i_json);
}

}  // namespace vdo
