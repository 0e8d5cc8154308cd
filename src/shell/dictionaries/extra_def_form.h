// The extra-data definitions screen (screen "EXTRA_DEF_FORM", class
// TExtra_Def_Form): for a main dictionary, the other dictionaries whose
// codes each of its records carries as extra fields ("DA_" + the related
// id), with the width of the code and whether the code or its description
// shows. The definitions are the main dictionary's rows of
// S_EXTRA_DATA_CONFIG_TBL marked OBJ_ADD "1" (OBJ_SEGMENT "0"); the segment
// rows the code-format screen keeps in the same table are neither shown nor
// written here. The additional-data sub-form of the data-entry screens
// builds its controls from these rows.
//
// Choosing: DICT_LIST offers the dictionaries with a table of the company
// and the owner module; leaving it (or a double click) makes the selected
// one the main dictionary and reads its rows, while a new selection empties
// the grid until it is confirmed. ADD_DICT_LIST offers the company's and
// the common dictionaries, table-less ones too; leaving it, a double click
// or the "<" button adds the selected one as a row, once.
//
// Saving (the process button, inside the process transaction): the empty
// rows go, the grid's rows are written, numbered in COUNTER. After the
// commit the main dictionary is known to have extra data, its master table
// gets the "DA_" columns it lacks (schema statements, outside the
// transaction) and the rows are read again. After a rollback the rows keep
// their state from before the save, so the next save writes them again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;
class O_ListBox;
class O_UserBtn;

class TExtra_Def_Form : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The main dictionary being defined; "" before one is chosen.
  std::string F_Dict_Id;
  // "0": the screen fills its list of main dictionaries itself.
  T_Logic f_fire_from_form = kLogicFalse;

  O_Grid* Grid() const { return f_grid; }
  O_ListBox* List(const std::string& name);
  O_UserBtn* Add_Button() const { return f_add_button; }
  // The lists as the start fills them (ADD_DICT_LIST without F_Dict_Id).
  void Fill_Dict_List();
  void Fill_Add_Dict_List();
  // The selected main dictionary becomes F_Dict_Id and its rows are read.
  void Choose_Main_Dict();
  // The selected dictionary of ADD_DICT_LIST as a new row, unless there is
  // no selection, no main dictionary, or a row has it already.
  void Add_Selected_Dict();
  // Whether the show type of the row may be entered: its dictionary has
  // text codes kept in a table.
  bool May_Enter_Show_Type(int row);

  // ---- Handlers
  void O_IFFrmProp1StartForm(QObject* sender);
  void O_PFrmProp1DoIt(QObject* sender);
  void DICT_LISTValidate(O_PreControl* sender, T_Logic& ok);
  void DICT_LISTDblClick(O_PreControl* sender);
  void DICT_LISTChangeValue(O_PreControl* sender);
  void ADD_DICT_LISTValidate(O_PreControl* sender, T_Logic& ok);
  void ADD_DICT_LISTDblClick(O_PreControl* sender);
  void add_obj_btnClick(QObject* sender);
  void Show_Data_PreValid(int row, T_Logic& ok);
  void EXTRA_DEF_GRIDBefore_Save(T_Logic& ok);
  void EXTRA_DEF_GRIDKey_Flds_Event(O_Flds* flds);
  void EXTRA_DEF_GRIDSaved_Flds_Event(O_Flds* flds);
  void EXTRA_DEF_GRIDAfter_Retrieve(T_Logic& ok);

 protected:
  int DoAfter_Commit(int Err) override;
  int DoAfter_db_trans() override;

 private:
  void Make_Grid();
  void Make_Add_Button();
  // The "DA_" columns of the rows added to the main dictionary's table;
  // 0 or the first failure.
  int Add_Extra_Columns();

  O_Grid* f_grid = nullptr;
  O_UserBtn* f_add_button = nullptr;
  // Each row's existence and row key before the save; whether it
  // committed.
  std::vector<std::pair<T_Logic, std::string>> f_rows_before;
  bool f_saving = false;
  bool f_committed = false;
};

}  // namespace vdo
