// The user close-level sub-form (screen "USER_CLOSE_LEVEL", class
// TUser_Close_Level): per dictionary, the approval level up to which a
// user may close records (S_CLOSE_USER_DICT_TBL, one row per module,
// company, user and dictionary; an empty level for none, else 1 to 9).
//
// The user screen that embeds it creates it on its session, starts it,
// adds it as its sub-form, sets `Owner_User_Id_Ctrl` and
// `Owner_Module_Id_Ctrl` to its user-id control and module combo, fills
// the dictionary column's items (`Fill_Dict_Items`) and shows it from its
// approval button; it fills and saves the grid with its own record. The
// rows are keyed by the module shown there, so switching the module shows
// another set of rows for the same user. A dictionary chosen twice is
// refused with -1130.
#pragma once

#include <string>

#include "forms/engine/data_form.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Grid;

class TUser_Close_Level : public O_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  O_Control* Owner_User_Id_Ctrl = nullptr;
  O_Control* Owner_Module_Id_Ctrl = nullptr;

  O_Grid* Grid() const { return f_grid; }
  // The dictionary column's items: the module's visible dictionaries.
  void Fill_Dict_Items(const std::string& module_id);
  // Reads the rows of the shown user and module; 0 or the read's status.
  int Load_Levels();
  // Writes the rows (inside the caller's transaction); 0 or the status.
  int Save_Levels();

  // ---- Handlers
  void User_Level_GridKey_Flds_Event(O_Flds* Flds);
  void DICT_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Close_BtnClick(QObject* Sender);

 private:
  O_Grid* f_grid = nullptr;
};

}  // namespace vdo
