// The counter's screens of a distributor's extra data, opened from the menu:
// `TP_DS_DISTR_EXTRA` (tax identity, bank account, statuses) and the
// reduced `TP_DS_DISTR_EXTRA_I` (only the tax group, kept in TAX_IDENT as
// the bonus tax reads it). Same handlers, different controls: choosing the
// distributor reads his DS_DISTR_EXTRA_TBL row (the record counts as
// existing when there is one), the process button stores the screen's
// saved controls through `Save_Distr_Extra_Flds` (insert or update), and
// the screen clears after the commit; a refused store keeps it filled.
#pragma once

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class TP_DS_DISTR_EXTRA : public O_PForm {
 public:
  // The engine's creation, then the two status lists.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
};

class TP_DS_DISTR_EXTRA_I : public TP_DS_DISTR_EXTRA {};

// Registers both screens' classes and definitions.
void Register_Distr_Extra_Screens();

}  // namespace vdo
