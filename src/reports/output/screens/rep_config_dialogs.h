// The dialogs of report configurations: the caption asked when a new
// configuration is saved (`TRep_Config_Caption`, registered as the caption
// prompt of saved configurations) and the chooser of a screen's saved
// configurations (`TChoose_Rep_Config`).
//
// Caption dialog: "Accepted" starts "0"; Accept sets "1" and closes; Cancel
// closes. Chooser: at start nothing is chosen and the list is filled with
// the configurations of the module and screen that are not its default
// (every company's); OK on a non-empty list chooses the selected one (the
// first without a selection) and closes; Cancel chooses nothing; a double
// click and the Enter key act as OK. Unlike the saved-contents chooser it
// derives from, a list of one configuration is shown all the same.
#pragma once

#include <string>

#include "core/enums.h"
#include "forms/engine/data_form.h"
#include "forms/utilities/saved_keys.h"

namespace vdo {

class O_EDIT;

class TRep_Config_Caption : public O_Form {
 public:
  O_EDIT* Rep_Config_Caption_Ctrl();
  void Accept_BtnClick();
  void Cancel_BtnClick();
  T_Logic Accepted = kLogicFalse;

 protected:
  void After_Create_Form() override;

 private:
  void Close_Dialog();
};

// The caption typed in a new caption dialog of the session, shown modally
// in the language and centred on the screen; "" when it was not accepted.
std::string Get_Rep_Config_Caption(const std::string& session_id, T_Language language);

class TChoose_Rep_Config : public TChoose_Save_ID {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void O_IFFrmProp1StartForm(QObject* Sender);
  // The list again from S_Rep_Config_Header_Tbl: REP_ID as key,
  // REP_ACAPTION and REP_LCAPTION as texts, the values bound.
  void Fill_Config_List();
  void Accept_Btn() { OK_BtnClick(); }

  std::string Running_Module_Id;
  std::string Rep_Form_name;
  // The chosen configuration; "" for none.
  const std::string& Rep_Config_Id() const { return Save_Id; }
};

// Registers the two dialogs' screens and the caption prompt.
void Register_Rep_Config_Dialogs();

}  // namespace vdo
