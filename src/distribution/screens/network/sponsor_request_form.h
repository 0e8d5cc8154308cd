// The sponsor-change request screen `TT_DS_CHANGE_SPONSOR_REQUEST`
// ("T_DS_CHANGE_SPONSOR_REQUEST") over DS_CHANGE_SPONSOR_REQUEST_TBL: the
// counter records that a distributor asks to move under another sponsor.
// A request starts "10" (New); the change-sponsor run carries it out later
// and sets "20" (Done), after which the screen shows it read-only.
//
// Beside the stored columns the screen shows, from the distributor rows,
// the distributor's name, level and code, its current sponsor with name and
// level, and the new sponsor's name, level and code. The new sponsor is
// refused (20019) when it is the distributor himself or stands in his
// downline; the distributor is refused (-1108) when his own bonus of last
// month reached the limit (see distribution/network/sponsor_change.h).
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Control;
class TC_SA_Params;

class TT_DS_CHANGE_SPONSOR_REQUEST : public O_DEForm {
 public:
  TT_DS_CHANGE_SPONSOR_REQUEST();
  ~TT_DS_CHANGE_SPONSOR_REQUEST() override;

  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Handlers
  void O_deFrmProp1StartForm(QObject* Sender);
  void O_deFrmProp1CloseForm(QObject* Sender);
  void SERVICE_CENTERInitData(O_PreControl* Sender);
  void STATUSInitData(O_PreControl* Sender);
  void DS_CHANGE_SPONSOR_REQUESTValidate(O_PreControl* Sender, T_Logic& OK);
  void NEW_SPONSOR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void Distr_IdValidate(O_PreControl* Sender, T_Logic& OK);

  // The screen's own parameters, made at start and freed at close.
  TC_SA_Params* ds_Params() const { return f_ds_params.get(); }

 private:
  O_Control* ctrl(const char* name);
  std::string text(const char* name);
  void set_text(const char* name, const std::string& value);
  // The distributor's and the new sponsor's display companions from their
  // rows; 0, or -1106 when the row is missing.
  int show_distr(const std::string& id);
  int show_new_sponsor(const std::string& id);

  std::unique_ptr<TC_SA_Params> f_ds_params;
};

// Registers the screen's class and definition.
void Register_Sponsor_Request_Screen();

}  // namespace vdo
