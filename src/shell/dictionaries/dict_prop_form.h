// The dictionary properties screen (screen "O_DICT_PROP_FORM", class
// TO_DICT_Prop_Form): for one coded dictionary of the session's company its
// caption, the use of the system prefix and of the user's id in automatic
// numbers, an alternate code when a code is held, saving with the
// dictionary transactions, its use as a distribution field with the
// installed modules it is distributed into (S_DICT_MODULE_TBL), and its
// data-security type.
//
// The list of dictionaries spans every module of the session and the
// borrowed ones; the code format itself is not changed here, so a
// dictionary whose table holds codes may be saved.
//
// Saving (the process button, `Save_Id`, inside the process transaction):
//   the dictionary row of a copy -> its module rows deleted -> the checked
//   rows of the module grid written (none while the dictionary is not used
//   for distribution).
// Any failure is the process error: the transaction rolls back, its number
// is shown and neither the session's dictionary nor the tables change.
// After the commit the session's dictionary takes the saved properties, the
// dictionary-module map is read again on its next use, S_ALTERNATE_ID is
// added to the dictionary's table when the alternate code is on (a schema
// statement, so outside the transaction; an existing column is left alone)
// and "Data is saved ." is shown, followed by the column's failure if any.
#pragma once

#include <string>

#include "shell/numbering/numbering_form.h"

namespace vdo {

class O_Grid;

class TO_DICT_Prop_Form : public O_Numbering_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Lists and showing
  // Every module's dictionaries and the company's, then the borrowed ones
  // (the argument is not used).
  void Fill_Dict_List(const std::string& module) override;
  void Load_Selected_Dict() override;
  void Dict2Form(O_Dict& dict);
  void Form2Dict(O_Dict& dict) override;
  // Whether the dictionary may be used for distribution: text codes kept
  // in a table.
  static bool May_Distribute(const O_Dict& dict);
  // The saved rows of the dictionary, then one row per installed module.
  void Fill_Modules_Grid();
  O_Grid* Modules_Grid() const { return f_grid; }

  // ---- Handlers
  void O_DEFrmProp1StartForm(QObject* sender);
  void Dict_Name_Change_Value(O_PreControl* sender);
  void Use_For_DistributeChangeValue(O_PreControl* sender);
  void VISIBLE_For_AllChangeValue(O_PreControl* sender);
  void USER_WIDTHPreValidate(O_PreControl* sender, T_Logic& ok);
  void Modules_GridKey_Flds_Event(O_Flds* flds);
  void DICT_MODULE_IDCellChange(int row);

 protected:
  bool Codes_Lock_Definition() const override { return false; }
  int Save_Own_Rows(O_Dict& saved) override;
  int After_Saved(O_Dict& live, const O_Dict& saved) override;

 private:
  void Make_Modules_Grid();
  // Whether the company's map holds rows of the dictionary.
  bool Has_Module_Rows(const O_Dict& dict);

  O_Grid* f_grid = nullptr;
};

}  // namespace vdo
