// The two screens of posting shipment documents to the general ledger,
// process screens declared by their definitions beside this file:
//
//   TP_DS_SHIP_PARAMS (P_DS_SHIP_PARAMS): the link parameters. On start
//   every control is filled from the parameters stored for all users
//   (`Load_Form_Params`); the process stores every control for all users
//   ("NO") and the screen closes after the commit. Each analytical-number
//   control pairs with its account (the control of the same name with
//   "_GL_AC" for "_GL_ID"): its search offers only the numbers that account
//   allows and its check refuses another (accounts/gl_checks.h).
//
//   TP_DS_SHIP_DLV_POST2GL (P_DS_SHIP_DLV_POST2GL): the posting run of
//   distribution/documents/ship_gl_post.h over the dates chosen (a date
//   range list filling FROM_DATE and TO_DATE), with REMOVE_EXIST_JV asking
//   for the range's earlier postings to be removed first. The run's start
//   and end times are shown; a refused run shows its numbered message, then
//   -2003; a committed one -2002.
#pragma once

#include "core/types.h"
#include "distribution/documents/ship_gl_post.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Flds;
class O_PreControl;

class TP_DS_SHIP_PARAMS : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void O_PFrmProp1StartForm(QObject* Sender);
  // In the process transaction: every control stored; -1054 when not.
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  // The analytical-number controls: the search and the check against the
  // paired account.
  void GL_IdSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void GL_IdValidate(O_PreControl* Sender, T_Logic& OK);
};

class TP_DS_SHIP_DLV_POST2GL : public O_PForm, public T_DS_Ship_Post_Run {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The date list joined to its two dates.
  void O_PFrmProp1StartForm(QObject* Sender);
  // The run; a refusal becomes the operation's error (the frame shows it).
  void O_PFrmProp1DoIt(QObject* Sender);
  // -2002 "Operation Done Successfully".
  void O_PFrmProp1After_Commit(QObject* Sender);
  // -2003 "Operation Done Not Successfully".
  void O_PFrmProp1After_Rollback(QObject* Sender);
};

// Registers both screens (definitions and classes) and the date controls
// they use; a second call changes nothing.
void Register_Ship_Post_Screens();

}  // namespace vdo
