// The control-attributes editor ("CTRLS_ATTRIBUTES_FORM"): the rows of
// S_CTRL_ATTR_TBL that tailor one screen's controls for the company and
// one user ("NO": all users). The screen being tailored is the editor's
// parent form (`O_MedForm::Show_Ctrls_Attributes`).
//
// The grid lists the target's controls in five groups (pages, data
// controls by position, grids with their columns, secured buttons, secured
// pop-up items), then takes the stored rows of the chosen user onto the
// first listed row of each control name. Structure rows (grid, column-less
// grid rows, page, button, menu item) edit only CHANGED and CTRL_MODE.
//
// The process button, inside the process transaction: the stored rows of
// the company, screen and user deleted; every listed row written (S_PARAM
// keeps the stored sub-parameters the editor does not show and takes
// S_SAVE_TRANS_LOG and CTRL_TYPE); then the CHANGED "0" rows of the
// company and screen, of any user, deleted, so only rows in force stay;
// the screen listed as having attributes. A company, screen or user id
// holding a control character is refused with kErr_Invalid_Data before
// anything is written.
#pragma once

#include <map>
#include <string>

#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Grid;

class TCtrls_Attributes_Form : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void Create(QWidget* owner) override;
  void Start_Form(QObject* O) override;

  // The screen being tailored, its form name upper-cased, and whether
  // controls of mode CONTROL_IS_HIDDEN are listed ("1" from the pop-up).
  O_Form* Frm = nullptr;
  std::string Frm_Name;
  T_Logic Show_Hidden = kLogicTrue;

  O_Grid* Ctrls_Grid() const { return f_grid; }
  // Clears the grid and lists the target's controls.
  void Load_Ctrls_From_Form();
  // The stored rows of the shown company, screen and user onto the listed
  // rows; 0, or the read's status.
  int Load_Ctrls_From_Disk();
  // The type's declared name ("IS_PAGE", "IS_GRID"...).
  static std::string Control_Type_Name(T_Control_Type type);
  // The user id of the rows: the USER_ID control, "NO" when empty.
  std::string Key_User_Id();
  // COMP_ID, FORM_NAME and USER_ID of the rows.
  void Key_Flds(O_Flds& keys);
  // The save steps; 0 or the first failure.
  int Save_Attributes();

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* sender);
  void O_PFrmProp1DoIt(QObject* sender);
  void O_PFrmProp1After_Commit(QObject* sender);
  void USER_IDValidate(O_PreControl* sender, T_Logic& ok);
  void COMPANY_IDInitData(O_PreControl* sender);
  void FORM_NAMEInitData(O_PreControl* sender);
  void Ctrls_GridKey_Flds_Event(O_Flds* Flds);
  void CTRLS_GRIDSaved_Row_Flds_Event(O_Flds* Flds, int Row_No);
  void Ctrl_Cap_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void CTRL_Mode_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DEFAULT_VALUE_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void FORCE_DEFAULT_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void PRN_ORDER_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void Ctrl_Width_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void Save2Dict_Trans_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void SEARCH_ORDER_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DEFAULT_VALUE_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DEFAULT_VALUESearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds);

  // Whether the row is a grid, page, button or menu-item row.
  bool Structure_Row(int row);

 private:
  // A listed row for the control name with its captions and type.
  int Add_Row(const std::string& name, const std::string& acaption, const std::string& lcaption,
              const std::string& type, const std::string& dict_id);
  // The target's data control or grid column of the row's CTRL_NAME.
  O_CustomControl* Row_Control(int row);
  // The column's cell set up for the row's control (dictionary, search).
  void Bind_Default_Cell(int row);
  // Every cell but CHANGED needs CHANGED "1".
  bool Row_Changed(int row);

  O_Grid* f_grid = nullptr;
  // The stored S_PARAM of each listed control name.
  std::map<std::string, std::string> f_stored_params;
};

// Registers the editor's definition and class; again changes nothing.
void Register_Ctrls_Attributes_Screen();

}  // namespace vdo
