// The control-security editor ("FORM_CTRL_SECURITY"): which secured
// buttons, pop-up items and tab pages of one screen, or which buttons and
// pop-up items of one grid, a user ("U") or a group ("G") may use, as rows
// of S_FORM_CTRL_SECURITY_TBL (ACTION_ID "ON_OFF", ACTION_CHOICE "1" off,
// "2" on; "0" none is not kept). The screen is the editor's parent form
// (`O_Form::Show_Form_Security`); a grid is given by
// `Show_Grid_Ctrl_Security` and its rows are named by the grid's full name.
//
// Only normal users are secured this way: choosing another kind of user
// shows -1250 and leaves the process button off. Without the table the
// listing and the save show -1173 and nothing is written.
//
// The process button, inside the process transaction: the rows of the
// company, name, id and object type deleted; the rows whose choice is not
// "0" written; the key's rows of choice "0" deleted; the name listed as
// having control-security rows. An id holding a control character is
// refused with kErr_Invalid_Data and nothing is written.
#pragma once

#include <string>

#include "forms/screens/p_form.h"

namespace vdo {

class O_Custom_Grid;
class O_Grid;

class TForm_Ctrl_Security : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void Create(QWidget* owner) override;
  void Start_Form(QObject* O) override;

  // The screen or the grid being secured (one of them), the session's
  // user at opening, and whether the table exists.
  o_preForm* Frm = nullptr;
  O_Custom_Grid* Grid = nullptr;
  std::string User;
  T_Logic F_Security_table_Exist = kLogicFalse;

  O_Grid* Ctrls_Grid() const { return f_grid; }
  // The FORM_NAME of the rows: the grid's full name, else the screen's
  // component name upper-cased.
  std::string Secured_Name();
  // Rebuilds the list and reads the stored choices.
  void Load_Ctrls();
  // The save steps; 0 or the first failure.
  int Save_Security();

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* sender);
  void O_PFrmProp1DoIt(QObject* sender);
  void O_PFrmProp1After_Commit(QObject* sender);
  void USER_NOValidate(O_PreControl* sender, T_Logic& ok);
  void USER_NOSearch_Query_Filter_Event(O_PreControl* sender, O_Flds& Query_Flds);
  void USER_NOValid_Filter_Event(O_PreControl* sender);
  void Ctrls_GridKey_Flds_Event(O_Flds* Flds);
  void COMPANY_IDInitData(O_PreControl* sender);
  void FORM_NAMEInitData(O_PreControl* sender);
  void Ctrl_TypeInitData(O_PreControl* sender);
  void OBJ_TYPEInitData(O_PreControl* sender);
  void OBJ_TYPEChangeValue(O_PreControl* sender);
  void ACTION_IDInit_Event(O_Value& Value);
  void ACTION_CHOICEInit_Event(O_Value& Value);

 private:
  int Add_Row(const std::string& name, const std::string& acaption, const std::string& lcaption, int class_type,
              const std::string& menu_id);
  // The OBJ_TYPE control's value, "U" when empty.
  std::string Obj_Type();
  void Key_Flds(O_Flds& keys);

  O_Grid* f_grid = nullptr;
};

// Opens the editor for the grid, modally, on the grid's session and
// language.
void Show_Grid_Ctrl_Security(O_Custom_Grid* grid);

// Registers the editor's definition and class; again changes nothing.
void Register_Form_Ctrl_Security_Screen();

}  // namespace vdo
