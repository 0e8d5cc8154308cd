// The sponsor-change request screen (see sponsor_request_form.h).
#include "distribution/screens/network/sponsor_request_form.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/sponsor_change.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"

namespace vdo {

namespace embedded {
// Keeps a request's displays in step with two typed ids, the distributor and his new sponsor, and
// tests whether the move may be requested. show_distr and show_new_sponsor read the rows and fill
// the displays; the validators then take codes and levels back from those displays, so filling
// must come before Check_New_Sponsor. Validating the distributor ends by validating the new
// sponsor again, so the pair is tested whichever was typed first. f_ds_params lives from the start
// of the form to its close.
extern const std::string_view distr_t_ds_change_sponsor_request_json;
}  // namespace embedded

namespace {

// The distributor's row; 0, -1106 when there is none, or the read's status.
int distr_row(const std::string& session, const std::string& id, O_Flds& row) {
  O_Flds keys;
  keys.Add_Text_Fld("DISTR_ID", id);
  const int rc = Get_Table_Rec(session, "DS_DISTR_TBL", &keys, &row, "");
  return rc == kErr_No_Data ? kErr_Code_Not_In_Master : rc;
}

// The cast to int keeps decimals out of the text: a level of 3 gives "3", where to_string on a
// floating value would give "3.000000".
std::string level_text(const O_Flds& row) { return std::to_string(static_cast<int>(row.AsNum("DISTR_LEVEL"))); }

// A name companion takes both languages' names.
void show_names(O_Control* c, const O_Flds* row) {
  // A null row blanks both names, which is how the callers clear a name after a failed read.
  if (c == nullptr) return;
  c->GetAValue()->SetAsText(row != nullptr ? row->AsText("ANAME") : std::string());
  c->GetLValue()->SetAsText(row != nullptr ? row->AsText("LNAME") : std::string());
  c->Buffer2Screen(c->GetLanguage());
}

}  // namespace

TT_DS_CHANGE_SPONSOR_REQUEST::TT_DS_CHANGE_SPONSOR_REQUEST() = default;
TT_DS_CHANGE_SPONSOR_REQUEST::~TT_DS_CHANGE_SPONSOR_REQUEST() = default;

const O_Form_Handlers& TT_DS_CHANGE_SPONSOR_REQUEST::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TT_DS_CHANGE_SPONSOR_REQUEST;
    O_Form_Handlers t;
    t.Add("O_deFrmProp1StartForm", &F::O_deFrmProp1StartForm);
    t.Add("O_deFrmProp1CloseForm", &F::O_deFrmProp1CloseForm);
    t.Add("SERVICE_CENTERInitData", &F::SERVICE_CENTERInitData);
    t.Add("STATUSInitData", &F::STATUSInitData);
    t.Add("DS_CHANGE_SPONSOR_REQUESTValidate", &F::DS_CHANGE_SPONSOR_REQUESTValidate);
    t.Add("NEW_SPONSOR_IDValidate", &F::NEW_SPONSOR_IDValidate);
    t.Add("Distr_IdValidate", &F::Distr_IdValidate);
    return t;
  }();
  return table;
}

O_Control* TT_DS_CHANGE_SPONSOR_REQUEST::ctrl(const char* name) {
  return dynamic_cast<O_Control*>(Get_Control(name));
}

std::string TT_DS_CHANGE_SPONSOR_REQUEST::text(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

void TT_DS_CHANGE_SPONSOR_REQUEST::set_text(const char* name, const std::string& value) {
  if (O_Control* c = ctrl(name)) c->SetAsText(value);
}

void TT_DS_CHANGE_SPONSOR_REQUEST::O_deFrmProp1StartForm(QObject*) {
  f_ds_params = Create_SA_Params(Getsession_id());
  if (f_ds_params) f_ds_params->Load_Parameters();
  // Called by hand because SERVICE_CENTERInitData does nothing while f_ds_params is null, so an
  // initialisation that ran before this point left the field without its default.
  if (O_Control* centre = ctrl("SERVICE_CENTER")) SERVICE_CENTERInitData(centre);
}

void TT_DS_CHANGE_SPONSOR_REQUEST::O_deFrmProp1CloseForm(QObject*) { f_ds_params.reset(); }

void TT_DS_CHANGE_SPONSOR_REQUEST::SERVICE_CENTERInitData(O_PreControl* Sender) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c != nullptr && f_ds_params) c->SetAsText(Trim_Text(f_ds_params->Param_Text("DEF_SL_LOC")));
}

void TT_DS_CHANGE_SPONSOR_REQUEST::STATUSInitData(O_PreControl* Sender) {
  // The starting status of a request; DS_CHANGE_SPONSOR_REQUESTValidate treats a higher one as
  // already carried out.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("10");
}

// An empty id counts as unknown without a read. On failure each display is blanked, so nothing of
// the previous distributor remains. The result speaks for the distributor alone: if his sponsor
// has no row, the sponsor's id is still shown, with name and level blank, and 0 is returned.
int TT_DS_CHANGE_SPONSOR_REQUEST::show_distr(const std::string& id) {
  O_Flds row;
  const int rc = id.empty() ? kErr_Code_Not_In_Master : distr_row(Getsession_id(), id, row);
  show_names(ctrl("DISTR_NAME"), rc == 0 ? &row : nullptr);
  set_text("Distr_Level", rc == 0 ? level_text(row) : "");
  set_text("DISTR_ICODE", rc == 0 ? Trim_Text(row.AsText("ICODE")) : "");
  const std::string sponsor = rc == 0 ? Trim_Text(row.AsText("SPONSOR_ID")) : "";
  set_text("OLD_SPONSOR_ID", sponsor);
  O_Flds sponsor_row;
  const bool has_sponsor = !sponsor.empty() && distr_row(Getsession_id(), sponsor, sponsor_row) == 0;
  show_names(ctrl("OLD_SPONSOR_NAME"), has_sponsor ? &sponsor_row : nullptr);
  set_text("OLD_SPONSOR_LEVEL", has_sponsor ? level_text(sponsor_row) : "");
  return rc;
}

// On failure the name, level and code are blanked, so a later check cannot pick up the code of a
// sponsor typed before.
int TT_DS_CHANGE_SPONSOR_REQUEST::show_new_sponsor(const std::string& id) {
  O_Flds row;
  const int rc = id.empty() ? kErr_Code_Not_In_Master : distr_row(Getsession_id(), id, row);
  show_names(ctrl("NEW_SPONSOR_NAME"), rc == 0 ? &row : nullptr);
  set_text("new_SPONSOR_LEVEL", rc == 0 ? level_text(row) : "");
  set_text("NEW_SPONSOR_ICODE", rc == 0 ? Trim_Text(row.AsText("ICODE")) : "");
  return rc;
}

// Shows the details of a stored request when its number changes; a number with no record is left
// for a new request. The status is compared as text: "10" or an empty status leaves the entry
// buttons as they are, and "20" turns them off.
void TT_DS_CHANGE_SPONSOR_REQUEST::DS_CHANGE_SPONSOR_REQUESTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr || id->Is_Value_Changed() != kLogicTrue) return;
  if (const int rc = Valid_Id(id); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  if (RecExist() != kLogicTrue) return;
  // The results of both calls are ignored on purpose of display: a stored request still opens,
  // with blanks, when one of its distributors can no longer be read.
  show_distr(text("Distr_Id"));
  show_new_sponsor(text("NEW_SPONSOR_ID"));
  // A request the change-sponsor run carried out stays as it was done.
  if (text("STATUS") > "10") Set_Data_Entry_Buttons(kLogicFalse);
}

void TT_DS_CHANGE_SPONSOR_REQUEST::NEW_SPONSOR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* sponsor = dynamic_cast<O_Control*>(Sender);
  if (sponsor == nullptr || sponsor->Empty_Data() == kLogicTrue) return;
  const std::string id = Trim_Text(sponsor->GetAsText());
  if (const int rc = show_new_sponsor(id); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // The current sponsor again is no move.
  if (id == text("OLD_SPONSOR_ID")) return;
  // The sponsor's code and level were put in the displays by show_new_sponsor just above, the
  // distributor's by show_distr. While no distributor has been typed, his id goes in empty.
  const int rc = Check_New_Sponsor(text("Distr_Id"), text("DISTR_ICODE"), static_cast<int>(Text2Num(text("Distr_Level"))),
                                   id, text("NEW_SPONSOR_ICODE"),
                                   static_cast<int>(Text2Num(text("new_SPONSOR_LEVEL"))));
  if (rc != 0) OK = Execute_Error(rc);
}

// The last step passes on the same OK, so a new sponsor that fails against this distributor
// refuses the distributor's field. With no new sponsor typed, that call returns at once and leaves
// OK alone.
void TT_DS_CHANGE_SPONSOR_REQUEST::Distr_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* distr = dynamic_cast<O_Control*>(Sender);
  if (distr == nullptr || distr->Empty_Data() == kLogicTrue) return;
  const std::string id = Trim_Text(distr->GetAsText());
  // The displays are filled before the request check, so a distributor refused by that check is
  // still shown with his name, level and sponsor.
  if (const int rc = show_distr(id); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  if (const int rc = Check_Sponsor_Request_Distr(Getsession_id(), id, Today_Gregorian_Text()); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // A new sponsor typed first is tested against this distributor now.
  if (O_Control* sponsor = ctrl("NEW_SPONSOR_ID")) NEW_SPONSOR_IDValidate(sponsor, OK);
}

void Register_Sponsor_Request_Screen() {
  // The definition and the class are registered by separate calls under one name, which has to
  // stay the same in both.
  Register_Screen_Definition("TT_DS_CHANGE_SPONSOR_REQUEST", "t_ds_change_sponsor_request.json",
                             embedded::distr_t_ds_change_sponsor_request_json);
  Register_Screen_Class<TT_DS_CHANGE_SPONSOR_REQUEST>("TT_DS_CHANGE_SPONSOR_REQUEST");
}

}  // namespace vdo
