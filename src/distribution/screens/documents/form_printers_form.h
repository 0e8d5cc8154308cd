// The per-user printer settings of a screen `TP_DS_Form_Printers`
// (P_DS_FORM_PRINTERS, definition p_ds_form_printers.json): for the screen
// `Frm_Name`, for one user, every user ("NO") or this computer, the printer
// it prints on, whether it prints after adding or modifying and asks
// first (its S_FORM_ATTR_TBL row), and a second printer kept as the "DS"
// parameter `Printer_Param_Name` of the same owner.
//
// Whose settings (`Owner_Id`): see `Form_Printer_Owner_Id`. USER_ID is
// entered only by an administrator and only while BY_MACHINE_NAME is not
// checked; checking BY_MACHINE_NAME puts this computer's name into it and
// loads that row; clearing it empties USER_ID. The process button saves
// the row and the second printer (`Save_Form_Printers`) and clears the
// screen. Both printer lists begin with "Default Printer" (an empty name),
// then the installed printers of the output services.
#pragma once

#include <memory>
#include <string>

#include "forms/screens/p_form.h"

namespace vdo {

class O_PreControl;

class TP_DS_Form_Printers : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  std::string Frm_Name;
  std::string Printer_Param_Name;

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void COMPANY_IDInitData(O_PreControl* Sender);
  void FORM_NAMEInitData(O_PreControl* Sender);
  void MACHINE_NAMEInitData(O_PreControl* Sender);
  void USER_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void USER_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void By_Machine_NameValidate(O_PreControl* Sender, T_Logic& OK);
  void By_Machine_NameChangeValue(O_PreControl* Sender);

  std::string Owner_Id();
  bool By_Machine();
  // The owner's row and second printer into the controls; a missing row
  // clears the settings. 0 or the read's status.
  int Load_Settings();
  // 0 or the first failing status.
  int Save_Settings();
};

// The screen made and started for the screen name and parameter, the second
// printer's first-language caption set, not shown; null when it cannot be made.
std::unique_ptr<TP_DS_Form_Printers> Open_Form_Printers(const std::string& session_id, const std::string& frm_name,
                                                        const std::string& printer_param_name,
                                                        const std::string& other_printer_caption);
// `Open_Form_Printers`, shown modally and freed when it closes; 0.
int Show_Form_Printers(const std::string& session_id, const std::string& frm_name,
                       const std::string& printer_param_name, const std::string& other_printer_caption);

void Register_Form_Printers_Screen();

}  // namespace vdo
