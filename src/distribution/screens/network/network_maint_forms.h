// The network maintenance screens over the rebuild runs
// (distribution/network/icode_rebuild.h, network_queries.h):
//   `TP_ICODE_UPDATE` ("P_ICODE_UPDATE"): the codes of the whole network,
//     or of one distributor's down-line, rebuilt from the sponsor links by
//     the screen's own button after a question; the run is one transaction
//     of its own: the rebuild's box, then -2002, or its own message with
//     the network as before;
//   `TP_DS_BUILD_LEVEL_ICODE` ("P_DS_BUILD_LEVEL_ICODE"): new codes for the
//     childless distributors of one level (from 2), by its own button, in
//     one transaction: -2002, or -2003 with nothing changed;
//   `TP_DS_REMOVE_TERMINATE_DISTR` ("P_DS_REMOVE_TERMINATE_DISTR"): the
//     process removes the distributors whose points since a date stay at
//     most a limit and, when anyone went, rebuilds the network, both inside
//     the process transaction.
// Each shows the run's progress in its two caption lines.
#pragma once

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class TP_ICODE_UPDATE : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void ALL_DISTRChangeValue(O_PreControl* Sender);
  void O_UserBtn1Click();
};

class TP_DS_BUILD_LEVEL_ICODE : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void Distr_LevelInitData(O_PreControl* Sender);
  void O_UserBtn1Click();
};

class TP_DS_REMOVE_TERMINATE_DISTR : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
};

// Registers the three screens' classes and definitions.
void Register_Network_Maint_Screens();

}  // namespace vdo
