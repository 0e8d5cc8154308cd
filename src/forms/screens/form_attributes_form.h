// The screen-attributes dialog ("FORM_ATTRUBUTES"): one screen's form
// attributes (S_FORM_ATTR_TBL) for a user, all users (an empty user: "NO")
// or this machine (REC_OWNER "1"): printing after adding and after
// modifying, the print question, the default printer ("" the current one,
// "NO" chosen when printing) and whether all changes of the screen go to
// the transaction log (S_PARAM sub-parameter S_SAVE_TRANS_LOG).
//
// It edits the screen it was opened for (its parent form, see
// `O_Form::Show_Form_Attributes`): starting fills the printer list, hides
// the data-entry settings for a screen that is not a data-entry screen and
// loads the row of the shown key. The process button writes the row
// (update, else insert), clears the dialog and lists the screen as having
// form attributes, so that its next creation reads them.
#pragma once

#include <string>

#include "forms/screens/p_form.h"

namespace vdo {

class TForm_Attrubutes : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void Start_Form(QObject* O) override;

  // The screen being configured and its name in upper case.
  O_Form* f_related_form = nullptr;
  std::string Frm_Name;

  // The row of the shown key into the controls; a missing row clears the
  // settings. 0, or the read's status other than "no row".
  int Load_Attr_Row();
  // Writes the row of the shown key; 0 or the write's status.
  int Save_Attr_Row();

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* sender);
  void O_PFrmProp1DoIt(QObject* sender);
  void COMPANY_IDInitData(O_PreControl* sender);
  void FORM_NAMEInitData(O_PreControl* sender);
  void MACHINE_NAMEInitData(O_PreControl* sender);
  void USER_IDPreValidate(O_PreControl* sender, T_Logic& ok);
  void USER_IDValidate(O_PreControl* sender, T_Logic& ok);
  void By_Machine_NameChangeValue(O_PreControl* sender);

 private:
  // The user id of the key: the user control's text, "NO" when empty.
  std::string Key_User_Id();
  bool By_Machine() const;
};

// Registers the dialog's definition and class; again changes nothing.
void Register_Form_Attributes_Screen();

}  // namespace vdo
