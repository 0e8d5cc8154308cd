// The distributor update screens (see distr_update_form.h).
#include "distribution/screens/distributors/distr_update_form.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"

namespace vdo {

namespace embedded {
// Loads one distributor by its typed number and writes the screen's edited controls back with a
// fresh renewal date. Create loads the parameters, and the start event takes from them the centre
// kept in F_Service_Center, which the search, the key check and the centre's initial value then
// share. Validation refuses a number that leaves no record loaded, and the process step tests for
// the record again before it saves. The contact screen inherits this whole path and replaces only
// the source of the stamped date.
extern const std::string_view distr_p_ds_distr_update_json;
extern const std::string_view distr_p_ds_distr_contact_update_json;
}  // namespace embedded

namespace {
// The field of the search's query values that holds the centre.
constexpr const char* kCentre_Value = "F_SERVICE_CENTER";
}  // namespace

TP_DS_DISTR_UPDATE::TP_DS_DISTR_UPDATE() = default;
TP_DS_DISTR_UPDATE::~TP_DS_DISTR_UPDATE() = default;

void TP_DS_DISTR_UPDATE::Create(QWidget* owner) {
  O_PForm::Create(owner);
  // The start event and own_centre_only read these values through param(), so they have to be
  // loaded before either runs. If no object is made, param() returns empty text.
  f_params = Create_SA_Params(Getsession_id());
  if (f_params) f_params->Load_Parameters();
}

const O_Form_Handlers& TP_DS_DISTR_UPDATE::Form_Handlers() const {
  // Built on the first call and shared by both screens, since the contact screen does not override
  // this method.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_DISTR_UPDATE;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("SERVICE_CENTERInitData", &F::SERVICE_CENTERInitData);
    t.Add("Distr_IdSearch_Query_Filter_Event", &F::Distr_IdSearch_Query_Filter_Event);
    t.Add("Distr_IdValid_Filter_Event", &F::Distr_IdValid_Filter_Event);
    t.Add("Distr_IdValidate", &F::Distr_IdValidate);
    t.Add("TELEPHONEValidate", &F::TELEPHONEValidate);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

O_Control* TP_DS_DISTR_UPDATE::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

std::string TP_DS_DISTR_UPDATE::param(const char* name) const {
  return f_params ? Trim_Text(f_params->Param_Text(name)) : std::string();
}

// Only the exact text "1", after trimming, lifts the restriction. An empty value, another letter
// or missing parameters keep the staff held to their own centre.
bool TP_DS_DISTR_UPDATE::own_centre_only() const { return param("DS_CAN_UPDATE_DISTR_DATA") != "1"; }

std::string TP_DS_DISTR_UPDATE::Renewal_Date() const { return Today_Gregorian_Text(); }

std::string TP_DS_DISTR_CONTACT_UPDATE::Renewal_Date() const { return Main_Data().Today_Date; }

void TP_DS_DISTR_UPDATE::O_PFrmProp1StartForm(QObject*) {
  F_Service_Center = param("DEF_SL_LOC");
  const int width = static_cast<int>(Text2Num(param("DS_ID_CARD_WIDTH")));
  // The parameter is multiplied by 8 to get the edit width, so 14 gives 112. Zero or a negative
  // number leaves the control's width as it was.
  if (width > 0)
    if (O_Control* c = ctrl("DISTR_IDENT")) c->SetEdit_Width(width * 8);
  // The engine stores a loaded record by its serial; this screen by key.
  Setupdate_by_key(kLogicTrue);
}

void TP_DS_DISTR_UPDATE::SERVICE_CENTERInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(F_Service_Center);
}

void TP_DS_DISTR_UPDATE::Distr_IdSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds) {
  auto* c = dynamic_cast<O_CustomControl*>(Sender);
  if (c == nullptr || !own_centre_only()) return;
  // The condition carries only the name of a query value, and the next line supplies the centre
  // under that same name. Both must use kCentre_Value, or the condition refers to a value that is
  // not there.
  c->SetSQL_Where(std::string("A.SERVICE_CENTER = ##") + kCentre_Value);
  Query_Flds.Add_Text_Fld(kCentre_Value, F_Service_Center);
}

void TP_DS_DISTR_UPDATE::Distr_IdValid_Filter_Event(O_PreControl* Sender) {
  auto* c = dynamic_cast<O_CustomControl*>(Sender);
  if (c == nullptr) return;
  // This filter is plain text with no query values beside it, so the centre goes in as an escaped
  // literal. The empty filter is set explicitly, so that one from an earlier call does not linger.
  c->SetValid_Filter(own_centre_only() ? "SERVICE_CENTER = " + Sql_Literal(F_Service_Center) : std::string());
}

void TP_DS_DISTR_UPDATE::Distr_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr || id->Is_Value_Changed() != kLogicTrue) return;
  // The key check comes first so that its own error number is the one shown. A zero result is not
  // enough here: this screen only corrects existing distributors, so a record must also be loaded.
  if (const int rc = Valid_Id(id); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  if (RecExist() != kLogicTrue) OK = Execute_Error(kErr_Code_Not_In_Master);
}

void TP_DS_DISTR_UPDATE::TELEPHONEValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  if (const int rc = Check_Mobile_No(c->GetAsText()); rc != 0) OK = Execute_Error(rc);
}

void TP_DS_DISTR_UPDATE::O_PFrmProp1DoIt(QObject*) {
  // Nothing is written without a loaded distributor.
  if (RecExist() != kLogicTrue) {
    // This event has no OK argument to clear, so the refusal is passed on as the operation's
    // error.
    SetOp_error(kErr_Code_Not_In_Master);
    return;
  }
  // The stamp must be in its control before the save, which stores what the controls hold. The
  // virtual call gives today's Gregorian date here and the application's current date on the
  // contact screen.
  if (O_Control* date = ctrl("LAST_RENEWAL_DATE")) date->SetAsDate(Renewal_Date());
  Save_Master_Rec();
}

void TP_DS_DISTR_UPDATE::O_PFrmProp1After_Commit(QObject*) { Do_Clear_Form(this); }

void Register_Distr_Update_Screens() {
  Register_Screen_Definition("TP_DS_DISTR_UPDATE", "p_ds_distr_update.json", embedded::distr_p_ds_distr_update_json);
  Register_Screen_Class<TP_DS_DISTR_UPDATE>("TP_DS_DISTR_UPDATE");
  Register_Screen_Definition("TP_DS_DISTR_CONTACT_UPDATE", "p_ds_distr_contact_update.json",
                             embedded::distr_p_ds_distr_contact_update_json);
  Register_Screen_Class<TP_DS_DISTR_CONTACT_UPDATE>("TP_DS_DISTR_CONTACT_UPDATE");
}

}  // namespace vdo
