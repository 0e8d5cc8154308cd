// The cheque-title screens: the definition `TB_DS_CHIQUE_TITLE`
// (B_DS_CHIQUE_TITLE, every title saved with ID_LEVEL "1"), the award run
// `TP_DS_CALC_CHIQUE_TITLE` (P_DS_CALC_CHIQUE_TITLE) and the suggestion run
// `TP_DS_CALC_CHIQUE_TITLE_SUGGEST` (P_DS_CALC_CHIQUE_TITLE_SUGGEST). The
// runs are the network library's (distribution/network/chique_titles.h);
// the screens give them their range.
//
// The two run screens: the months FROM_MONTH_DATE and TO_MONTH_DATE are
// edited; a change of either shows FROM_DATE (the from month's first day),
// TO_DATE (the to month's last day) and their "SA" periods FROM_PERIOD_NO
// and TO_PERIOD_NO as three digits. The process shows them again, the start
// time, empties the end time, runs `Calc_Chique_Titles` in the process
// transaction with LOAD_PREV_TITLE_DATA (starts "1"), and shows the end
// time; its result is the process error number. The suggestion screen
// passes FROM_TIMES and TO_TIMES, and refuses a TO_TIMES of 0 with -1235
// before anything runs. After a commit: -2002 and the screen cleared;
// after a rollback: -2003.
#pragma once

#include "core/types.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_PreControl;

class TB_DS_CHIQUE_TITLE : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The engine validates the key and loads an existing title.
  void DS_CHIQUE_TITLEValidate(O_PreControl* Sender, T_Logic& OK);
  // ID_LEVEL "1" with the saved fields.
  void O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds);
};

class TP_DS_CALC_CHIQUE_TITLE : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void MONTH_DATEChangeValue(O_PreControl* Sender);
  void LOAD_PREV_TITLE_DATAInitData(O_PreControl* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);
  // The four displays from the two months.
  void Show_Range();

 protected:
  // The run with the screen's range and the times given.
  void run(int from_times, int to_times);
};

class TP_DS_CALC_CHIQUE_TITLE_SUGGEST : public TP_DS_CALC_CHIQUE_TITLE {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void O_PFrmProp1DoIt(QObject* Sender);
};

void Register_Chique_Title_Screens();

}  // namespace vdo
