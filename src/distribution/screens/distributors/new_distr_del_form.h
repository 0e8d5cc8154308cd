// The counter's deletion of a distributor registered by mistake,
// `TP_DS_NEW_DISTR_DEL` ("P_DS_NEW_DISTR_DEL"): the distributor (of the
// station's own service centre only) is loaded with his join date,
// address, notes and sponsor, and the screen shows his BP this month and
// the number under him. The process button is enabled only for a
// distributor who joined this month with no BP and no one under him; the
// deletion reads the three again inside the process transaction (see
// distribution/network/new_distr_delete.h) and removes only his
// DS_DISTR_TBL row. The screen clears after the commit.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Flds;

class TP_DS_NEW_DISTR_DEL : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  // The process button waits for a distributor who may go.
  void O_PFrmProp1StartForm(QObject* Sender);
  void DISTR_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds);
  void DISTR_IDValid_Filter_Event(O_PreControl* Sender);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

 private:
  std::string distr_id();
};

// Registers the screen's class and definition.
void Register_New_Distr_Del_Screen();

}  // namespace vdo
