// The clean-up of a service centre's old invoices, `TP_DS_REMOVE_INVOICES`
// ("P_DS_REMOVE_INVOICES", definition p_ds_remove_invoices.json): the
// cut-off date, the window length and whether the other centres' invoices
// go; the centre is the screen's own DEF_SL_LOC, shown and not editable
// (without one the process button stays off). The process runs
// `T_DS_Branch_Clean_Up` (distribution/documents/branch_clean_up.h), which
// commits window by window; the screen shows the window, its number and
// the current step while it runs, keeps its buttons off meanwhile, and ends
// with -2002, or -2003 naming the first window that failed.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_PreControl;
class TC_SA_Params;
struct T_Clean_Up_Result;

class TP_DS_REMOVE_INVOICES : public O_PForm {
 public:
  TP_DS_REMOVE_INVOICES();
  ~TP_DS_REMOVE_INVOICES() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void TO_DATEInitData(O_PreControl* Sender);
  void Remove_other_branches_invInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void DIVIDED_DAYSInitData(O_PreControl* Sender);

  // PROCESS_TEXT's two texts, painted at once.
  void Show_Process_Text(const std::string& first, const std::string& second);

  TC_SA_Params* Sa_Params() const { return f_sa_params.get(); }
  // How the last run ended (null before the first).
  const T_Clean_Up_Result* Last_Run() const { return f_last_run.get(); }

 private:
  std::string ctrl_text(const char* name);
  void set_ctrl_text(const char* name, const std::string& text);
  void show_result(const T_Clean_Up_Result& result);

  std::unique_ptr<TC_SA_Params> f_sa_params;
  std::unique_ptr<T_Clean_Up_Result> f_last_run;
  bool f_running = false;
};

void Register_Remove_Invoices_Screen();

}  // namespace vdo
