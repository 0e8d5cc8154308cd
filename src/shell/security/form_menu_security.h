// The screen-menu permission editor (screen "FORM_CTRL_SECURITY", class
// TForm_Menu_Security): the permission set of one screen's own menu item
// for one user or group, opened from the screen's administrator pop-up
// item "FORM_MENU_SECURITY" (`Frm` is its parent form).
//
// Start: the item that opens `Frm` is looked up in the listed menu of
// Frm's module and the session's company (by form id, form name, then
// dictionary); without one the process button stays disabled and
// `Show_Form` shows nothing. Choosing a user (only a normal one:
// -1250 otherwise) or a group loads the stored set of the row
// (company, menu item, user or group, object type) into the item's set and
// shows it in the seven boxes by the item's access type. A box change puts
// its kind into the set; checking any box grants Access too. The process
// button (inside the process transaction) replaces the row of that key,
// also when the set is empty.
#pragma once

#include <string>

#include "shell/security/security_form.h"

namespace vdo {

class O_Form;
class O_Menu_Item;

class TForm_Menu_Security : public O_Security_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void Start_Form(QObject* O) override;
  // Nothing is shown (0) without the screen's menu item, once started.
  int Show_Form(T_Logic With_Start, T_Logic Modal) override;

  // The screen whose menu item is edited, and that item (null when none).
  O_Form* Frm = nullptr;
  O_Menu_Item* f_menu_item = nullptr;
  std::string User;

  // The shown object: its id, "U" or "G".
  std::string Obj_Id();
  std::string Obj_Type();

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* sender);
  void O_PFrmProp1DoIt(QObject* sender);
  void O_PFrmProp1After_Commit(QObject* sender);
  void USER_NOValidate(O_PreControl* sender, T_Logic& ok);
  void FORM_NAMEInitData(O_PreControl* sender);
  void OBJ_TYPEInitData(O_PreControl* sender);
  void OBJ_TYPEChangeValue(O_PreControl* sender);
  // The seven boxes share one handler under their seven names.
  void Perm_CHKChangeValue(O_PreControl* sender);
};

}  // namespace vdo
