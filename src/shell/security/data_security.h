// The data-security screens: which codes of a coded dictionary a user or
// group may use (rows of S_USER_ACCESS_TBL: company, dictionary, user or
// "G_" + group, code). With the dictionary's secured access type 1 the
// stored codes are the only ones allowed, with any other the stored codes
// are barred.
//
//   TO_User_Data_sec ("O_USER_DATA_SEC"): one user's codes of the
//     dictionary of its parent form's key control; a code entered again
//     updates its stored row.
//   TDict_Data_User_Security_Form ("DICT_DATA_SECURITY_FORM"): one user's
//     or group's codes of a chosen dictionary; opened from a screen with a
//     key control it offers only that control's dictionary and the
//     screen's module.
//   TDict_Data_Security_Form: which users have one code of a dictionary.
//
// Each save runs in the process transaction; when it concerns the
// logged-in user the user's secured codes of the dictionary are reloaded
// as a log-in loads them (security_rows.h), so the change holds at once.
#pragma once

#include <functional>
#include <string>

#include "core/enums.h"
#include "shell/security/security_form.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;
class O_Dict;
class O_Flds;
class O_Grid;

// What the data-security screens share: the company, module and dictionary
// lists, the code grid and its key fields.
class O_Data_Sec_Form : public O_Security_PForm {
 public:
  // COMP_LIST from S_MASTER_COMP_TBL (disabled with fewer than two),
  // set to the session's company.
  void Fill_Comp_List();
  // MODULE_LIST: only the owner module when `only_owner`, else the
  // installed modules of S_CONFIG_TBL; disabled with fewer than two; set
  // to the owner module.
  void Fill_Module_List(bool only_owner);
  // DICT_NAME: only `dict_id` (disabled) when given; else the visible basic
  // and voucher dictionaries of the company, the module and the common ones.
  void Fill_Dict_Names(const std::string& module, const std::string& dict_id);
  // The dictionary chosen in DICT_NAME; null without one.
  O_Dict* Chosen_Dict();
  std::string Chosen_Comp() { return Combo_Value("COMP_LIST"); }
  O_Grid* Grid() const { return f_grid; }
  // Reloads the logged-in user's codes of the chosen dictionary when the
  // rows just saved concern him.
  void Refresh_If_Logged_In(bool concerns_user);

 protected:
  // A grid on the screen over S_USER_ACCESS_TBL; registered as a control.
  O_Grid* Make_Access_Grid(const std::string& name, int left, int top, int width, int height);
  // The grid's events bound to the screen's handlers `name` + "Key_Flds_Event",
  // "Saved_Flds_Event", "Before_Save" and "After_Save" (those it has); with
  // a Key_Ctrl nothing is read while it or the chosen dictionary is empty.
  // Registers the grid.
  void Bind_Grid_Handlers(O_Grid* grid, const std::string& name, const std::string& Key_Ctrl);
  // A grid of the chosen dictionary's rows: keyed by company, dictionary and
  // Key_Fld = Key_Value; each written row gets the owner module and the
  // dictionary's access type; before a save every row is marked changed,
  // so all are written again.
  void Chosen_Dict_Key_Flds(O_Flds* flds, const std::string& Key_Fld, const std::string& Key_Value);
  void Chosen_Dict_Saved_Flds(O_Flds* flds);
  void Mark_Rows_Changed();
  O_Grid* f_grid = nullptr;
};

class TDict_Data_User_Security_Form : public O_Data_Sec_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // A parent form with a key control gives its dictionary and its module.
  void Start_Form(QObject* O) override;

  std::string f_current_dict_id;  // the dictionary opened for; "" from the menu
  std::string f_last_dict_id;

  bool Is_Group() { return Text("SEC_TYPE") == "1"; }
  // The USER_ID of the rows: the user, or "G_" + the group.
  std::string Row_User_Id();
  // The chosen dictionary to the code column, the grid's title and rows.
  void Apply_Chosen_Dict();

  // ---- Handlers
  void O_PFrmProp1StartForm(QObject* sender);
  void O_PFrmProp1DoIt(QObject* sender);
  void O_PFrmProp1After_Commit(QObject* sender);
  void O_PFrmProp1Before_Clear_Form(T_Logic& ok) { (void)ok; }
  void Dict_NameChangeValue(O_PreControl* sender);
  void Dict_NameValidate(O_PreControl* sender, T_Logic& ok);
  void USER_CTRLValidate(O_PreControl* sender, T_Logic& ok);
  void SEC_TYPEChangeValue(O_PreControl* sender);
  void DICT_NAMEInitData(O_PreControl* sender);
  void OBJ_ACCESS_GRIDKey_Flds_Event(O_Flds* Flds);
  void OBJ_ACCESS_GRIDSaved_Flds_Event(O_Flds* Flds);
  void OBJ_ACCESS_GRIDBefore_Save(O_Custom_Grid* Grid, T_Logic& Ok);
  // The logged-in user's codes reloaded when the rows are his.
  void OBJ_ACCESS_GRIDAfter_Save(O_Custom_Grid* Grid, T_Logic& Ok);
};

class TO_User_Data_sec : public O_Data_Sec_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // A parent form with a key control gives its dictionary.
  void Start_Form(QObject* O) override;

  std::string f_dict_id;  // the dictionary of the screen's key control
  // The grid's rows of the user and dictionary, read again.
  void Load_User_Codes();
  // A code entered in the row: a stored row of it marks the grid row as
  // existing with that row's S_SERIAL, so the save updates it.
  void Mark_Stored_Code(int row);

  void O_PFrmProp1StartForm(QObject* sender);
  void O_PFrmProp1DoIt(QObject* sender);
  void O_PFrmProp1After_Commit(QObject* sender);
  void USER_CODEValidate(O_PreControl* sender, T_Logic& ok);
  void Load_btnClick(QObject* sender);
  // The dictionary's name.
  void DICT_ID_CTRLInitData(O_PreControl* sender);
  void ID_CODE_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Data_GRIDKey_Flds_Event(O_Flds* Flds);
};

class TDict_Data_Security_Form : public O_Data_Sec_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The chosen dictionary to the code control, the grid's title and rows.
  void Apply_Chosen_Dict();
  // The grid and the code emptied (company, module and dictionary stay).
  void Clear_Code();

  void O_PFrmProp1StartForm(QObject* sender);
  void O_PFrmProp1DoIt(QObject* sender);
  void O_PFrmProp1After_Commit(QObject* sender) { (void)sender, Clear_Code(); }
  void O_PFrmProp1Before_Clear_Form(T_Logic& ok) { (void)ok, Clear_Code(); }
  void Dict_NameChangeValue(O_PreControl* sender);
  void Dict_NameValidate(O_PreControl* sender, T_Logic& ok);
  void ID_CTRLValidate(O_PreControl* sender, T_Logic& ok);
  // -1130 for a user already in another row; else the user must exist.
  void User_Id_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void User_Access_GridKey_Flds_Event(O_Flds* Flds);
  void User_Access_GridSaved_Flds_Event(O_Flds* Flds);
  void User_Access_GridBefore_Save(O_Custom_Grid* Grid, T_Logic& Ok);
  // The logged-in user's codes reloaded when he is among the rows.
  void User_Access_GridAfter_Save(O_Custom_Grid* Grid, T_Logic& Ok);

 private:
  std::string f_last_dict_id;
};

// Openers: the screen made on the session and language, shown modally and
// freed. The first shows a user's codes of the dictionary; the second one
// user's or group's codes of that dictionary only, in the module.
void Show_User_Data_Sec(const std::string& session_id, const std::string& dict_id, T_Language language);
void Show_Dict_Data_User_Security(const std::string& session_id, const std::string& module_id,
                                  const std::string& dict_id, T_Language language);

}  // namespace vdo
