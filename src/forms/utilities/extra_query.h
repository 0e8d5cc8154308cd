// The extra-query screen (`TQ_Extra_Query_Data`, screen
// "Q_EXTRA_QUERY_DATA"): the user builds a condition over a dictionary and
// its extra data, line by line: conditions (object, operator, value),
// connectors AND and OR, and parentheses. Report request and search screens
// offer it their dictionaries (`Add_Selected_Dict_Id`), show it modally and
// take the first-language buffer texts of `Condition_List` (each the SQL of
// its line) as an extra condition.
//
// Lines. Each line keeps its two display texts and, as both buffer texts,
// its SQL: the connector waiting in front of it, a blank, then the line's
// own SQL. A condition's value is written as one neutral literal
// (`Sql_Literal`), so quotes inside the value stay part of it.
//
// States: `F_Must_And_Or` is "1" after a condition until AND or OR follows
// (a second condition is refused meanwhile, and AND or OR is refused while
// it is "0"); `F_Qaws_Count` counts the parentheses left open. The screen
// closes with an empty list, or with balanced parentheses (-1231 "Brackets
// are not balanced" otherwise) and a list that does not end with AND or OR
// (-1232 "Error in AND - OR" otherwise).
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "core/types.h"
#include "forms/engine/data_form.h"
#include "forms/utilities/extra_objs.h"

namespace vdo {

class O_ComboBox;
class O_Control;
class O_EDIT;
class O_ListBox;

class TQ_Extra_Query_Data : public O_Form {
 public:
  TQ_Extra_Query_Data();
  ~TQ_Extra_Query_Data() override;
  const O_Form_Handlers& Form_Handlers() const override;

  // Offers the dictionary (entry id + ";" + alias + ";" + table name, once,
  // case ignored) unless it exists and is hidden.
  void Add_Selected_Dict_Id(const std::string& Dict_Id, const std::string& Table_Alias,
                            const std::string& Trans_table_Name);
  void Clear_Selected_Dict();
  // `DICT` lists the offered dictionaries that exist (the first selected);
  // the value entries are put over `From_Obj`, which becomes the current
  // one; no connector waits.
  void Adjust_Filter_Dict();
  // The objects of the chosen dictionary into `OBJ_ID`; `From_Obj` takes
  // the dictionary of the chosen object.
  virtual void Load_Obj_Data();
  // The value entry of the chosen object's kind becomes the current one.
  void Select_Value_Control();
  // Appends a line (see the header); "Condition is already exist" and no
  // line when its SQL equals a stored buffer text (case ignored).
  void Add_Condition(const std::string& A, const std::string& L, const std::string& SQL_A,
                     const std::string& SQL_L, const std::string& Next);

  // ---- Handlers
  void O_IFFrmProp1StartForm(QObject* Sender);
  void DICTValidate(O_PreControl* Sender, T_Logic& Ok);
  virtual void OBJ_IDChangeValue(O_PreControl* Sender);
  void Obj_Validate(O_PreControl* Sender, T_Logic& Ok);
  virtual void Add_BtnClick();
  void Remove_BtnClick();
  void And_Or_BtnClick();
  void Clear_BtnClick();
  void Form_Close_Query(QObject* sender, bool& CanClose) override;

  // ---- Parts
  O_ComboBox* DICT();
  O_ComboBox* OBJ_ID();
  O_EDIT* From_Obj();
  O_Control* From_Num_Obj();
  O_Control* From_Date_Obj();
  O_ComboBox* From_Combo_Obj();
  O_ComboBox* Operator_ctrl();
  O_ComboBox* AND_OR();
  O_ListBox* Condition_List();
  const TStringList& Dict_ID_List() const { return F_Dict_ID_List; }
  O_Control* Current_From() const { return F_Current_From; }
  int Qaws_Count() const { return F_Qaws_Count; }
  T_Logic Must_And_Or() const { return F_Must_And_Or; }
  const O_Extra_Obj_List& Obj_List() const { return F_Obj_List; }

 protected:
  void After_Create_Form() override;
  void Set_Must_And_Or(T_Logic v) { F_Must_And_Or = v; }
  void Set_Current_From(O_Control* control) { F_Current_From = control; }

 private:
  // The SQL column of the object for the offered entry's table.
  std::string Obj_Column(const O_Extra_Obj& obj, bool own, const std::string& table_name);
  void Add_And_Or();
  void Build_Condition();

  TStringList F_Dict_ID_List;
  O_Control* F_Current_From = nullptr;
  std::string F_Last_AND_OR;
  int F_Qaws_Count = 0;
  O_Extra_Obj_List F_Obj_List;
  T_Logic F_Must_And_Or = kLogicFalse;
};

}  // namespace vdo
