// The counter's two screens that correct a registered distributor without
// the full distributor screen: `TP_DS_DISTR_UPDATE` ("P_DS_DISTR_UPDATE",
// identity and contact data, area, bank account and tax number) and
// `TP_DS_DISTR_CONTACT_UPDATE` ("P_DS_DISTR_CONTACT_UPDATE", only the
// telephone and the WhatsApp number kept in FAX). Both are process screens:
// the distributor typed in DISTR_ID is loaded, the process button stores
// the edited columns by key with LAST_RENEWAL_DATE stamped, and the screen
// clears after the commit (a refused save keeps it filled).
//
// Only the screen's saved controls are written, never the row as loaded:
// a status, type, history or sponsor another session changed meanwhile
// stays. Counter staff pick only distributors of their own service centre
// (DEF_SL_LOC) unless DS_CAN_UPDATE_DISTR_DATA is "1"; the centre is a
// value in the search and an escaped literal in the key check, never
// pasted text.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Control;
class O_Flds;
class TC_SA_Params;

class TP_DS_DISTR_UPDATE : public O_PForm {
 public:
  TP_DS_DISTR_UPDATE();
  ~TP_DS_DISTR_UPDATE() override;

  // The engine's creation, then the screen's parameters made and loaded.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* Sender);
  void SERVICE_CENTERInitData(O_PreControl* Sender);
  void Distr_IdSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds);
  void Distr_IdValid_Filter_Event(O_PreControl* Sender);
  void Distr_IdValidate(O_PreControl* Sender, T_Logic& OK);
  void TELEPHONEValidate(O_PreControl* Sender, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // The service centre of the parameters, taken at start.
  std::string F_Service_Center;
  TC_SA_Params* Sa_Params() const { return f_params.get(); }

 protected:
  // The date stamped in LAST_RENEWAL_DATE: today's Gregorian date here.
  virtual std::string Renewal_Date() const;

 private:
  O_Control* ctrl(const char* name);
  std::string param(const char* name) const;
  // Counter staff are held to their own centre.
  bool own_centre_only() const;

  std::unique_ptr<TC_SA_Params> f_params;
};

class TP_DS_DISTR_CONTACT_UPDATE : public TP_DS_DISTR_UPDATE {
 protected:
  // The application's current date.
  std::string Renewal_Date() const override;
};

// Registers both screens' classes and definitions.
void Register_Distr_Update_Screens();

}  // namespace vdo
