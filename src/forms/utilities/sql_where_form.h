// The report selection form (`TSQLWhere_Form`, screen "Q_ABSSQL", caption
// "Report Selection"): a report query screen offers coded entities (item,
// distributor, customer ...); the user picks one, types a from-code and a
// to-code, adds the range, repeats, and confirms. `Get_Selection_SQL_Where`
// hands back one SQL condition per range and the ranges themselves to the
// caller's list box, so that they come back the next time the form opens.
//
// A selection text offers one entity in up to five parts split at ";":
//   1 dictionary id (the text is skipped without it, for an unknown
//     dictionary, or for one whose mode is CONTROL_IS_HIDDEN or
//     CONTROL_IS_ALWAYS_HIDDEN);
//   2 the column tested in the report query (else the dictionary's code
//     field, its last first-language key field);
//   3, 4 the entity's names (else the dictionary's object names);
//   5 the table alias of the column (trimmed, followed by "."; none when
//     empty).
//
// A range's condition is "(F >= from) AND (F <= to)", F the alias and
// column; a code of two or more levels ends on the hidden `Next_Id` (a copy
// of the to-code) with two blanks on each side of "<=". The codes are
// written as literals of the neutral form (`Sql_Literal`), so a code holding
// a quote or "%" stays a value; a column or alias that is not a plain name
// adds no range. The same condition twice shows "Condition is already
// exist" and adds nothing.
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_ComboBox;
class O_Control;
class O_Dict;
class O_EDIT;
class O_ListBox;
class O_PreListBox;
class O_Table_Info;

// One offered entity.
class O_Selection_Data {
 public:
  O_Dict* Dict = nullptr;  // not owned
  std::string Master_Fld_Name;
  std::string Query_Fld_Name;
  O_Table_Info* Table_Info = nullptr;  // the dictionary's master table
  std::string Table_Alias;             // "alias." or empty
  std::string AObj_Name, LObj_Name;
  std::string ATitle, LTitle;  // not used
};

class O_Selection_Data_List : public O_List<O_Selection_Data> {
 public:
  O_Selection_Data* Get_Item(int Index) const { return get_obj(Index); }
};

class TSQLWhere_Form : public O_PForm {
 public:
  TSQLWhere_Form();
  ~TSQLWhere_Form() override;
  // The process base's creation; the process button confirms.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // Builds `F_Selections` from the selection texts (see the header) with
  // the screen's session's dictionaries.
  void Assign_Selection_List(const TStringList& Selection_List);
  // `Condition_List` into the list box: the count, both value lists and
  // both text lists.
  void Assign_Selections(O_PreListBox* List);

  // ---- Handlers
  // The offered entities into `Condition_Compo` (the first chosen), then
  // the caller's ranges into `Condition_List`.
  void O_PFrmProp1StartForm(QObject* Sender);
  // Both code edits bound to the chosen entity, the names to its name
  // fields, all four cleared.
  void Set_Controls(O_PreControl* Sender);
  void Valid_First_Key(O_PreControl* Sender, T_Logic& Ok);
  // Then `Next_Id` takes the to-code's text.
  void Valid_Last_Key(O_PreControl* Sender, T_Logic& Ok);
  void Add_To_Condition_List();
  void Remove_Item();
  // Confirms: `F_SQL_Where` takes the conditions, `F_Ok` "1", the form
  // closes.
  void O_PFrmProp1DoIt(QObject* Sender);

  // ---- Parts
  O_ComboBox* Condition_Compo();
  O_EDIT* From_Id_Edit();
  O_EDIT* To_Id_Edit();
  O_Control* ID_NAME();
  O_Control* To_Id_Display();
  O_Control* Next_Id();
  O_ListBox* Condition_List();
  // The entity chosen in the combo box; null.
  O_Selection_Data* Chosen();

  O_Selection_Data_List F_Selections;
  O_PreListBox* F_Selection_List = nullptr;  // the caller's, not owned
  TStringList F_SQL_Where;
  // "1" once confirmed (the name F_OK is taken by a POSIX macro).
  T_Logic F_Ok = kLogicFalse;

 protected:
  void After_Create_Form() override;
};

// Shows the form modally over the selection texts, in the language and on
// the session and modules of the list box's screen, its ranges restored
// from the list box. A new list of the conditions when the user confirmed
// (the list box then takes the ranges), else an empty one (the list box
// unchanged).
std::unique_ptr<TStringList> Get_Selection_SQL_Where(const TStringList& Selection_List, O_PreListBox* List);

}  // namespace vdo
