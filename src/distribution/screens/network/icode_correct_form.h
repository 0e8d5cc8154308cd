// The code correction screen `TP_DS_Remove_Icode_Duplicate`
// ("P_DS_REMOVE_ICODE_DUPLICATE"): "Fill" analyses the whole network
// (distribution/network/icode_correct.h) and shows the counts and the
// load times, writing nothing; the process action analyses afresh (the
// network may have changed since) and saves the corrections inside the
// process transaction, showing the save times; a failure rolls the work
// table and the distributors back and shows its number. -2002 after the
// commit.
#pragma once

#include "core/types.h"
#include "distribution/network/icode_correct.h"
#include "forms/screens/p_form.h"

namespace vdo {

class TP_DS_Remove_Icode_Duplicate : public O_PForm {
 public:
  TP_DS_Remove_Icode_Duplicate();
  ~TP_DS_Remove_Icode_Duplicate() override;

  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  // "Fill": the analysis alone.
  void O_UserBtn1Click();
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // The screen's node list: filled by the analysis, emptied after saving.
  C_node_list f_distr_list{true};

 private:
  // Clears the displays, runs the analysis with the load times; 0 or its
  // status.
  int analyse();
  void show_counters();
  void set_text(const char* name, const std::string& value);
};

// Registers the screen's class and definition.
void Register_ICode_Correct_Screen();

}  // namespace vdo
