// The short user screen `TO_user_simple` ("O_USER_SIMPLE"): id, names and
// password only. The forms engine writes the S_USER_TBL row itself (OBJ_TYPE
// "U", USER_TYPE, USER_ID, the names, the coded password in USER_WORD, LANG
// of the screen's language and HELD "0"; OWNER is not written); the screen
// codes the password before the save. Every user it makes is an
// administrator ("A"); a loaded user keeps the type it has.
//
// After the save of an administrator, and after any delete, the user's
// module, permission, module-company and group rows of the session's
// company go (`Delete_Security_Obj_Rows`): an administrator needs none. A
// user of another type saved here keeps them, and with them its groups
// and menus. A failed clean-up rolls the save or delete back. Deleting the
// last administrator is refused (-1164), as on the full user screen.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Control;
class O_Flds;

class TO_user_simple : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Handlers
  void valid_user(O_PreControl* Sender, T_Logic& OK);
  void Validate_pass(O_PreControl* Sender, T_Logic& OK);
  void USER_OWNERInitData(O_PreControl* Sender);
  void OBJ_TYPEInitData(O_PreControl* Sender);
  void USER_TYPEInitData(O_PreControl* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void Save_Sercurity(QObject* Sender);
  void O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

 private:
  O_Control* ctrl(const char* name);
  std::string text(const char* name);
  // The user's dependent rows go; false (the error kept) when that failed.
  bool Clean_Up(T_Logic& OK);
};

// Registers the screen's definition and class.
void Register_User_Simple_Screen();

}  // namespace vdo
