// Control security of screens and grids (see ctrl_security.h).
#include "session/ctrl_security.h"

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/field_map.h"
#include "data/query_tables.h"
#include "data/table_names.h"

namespace vdo {

// Only the action id "ON_OFF", in exactly that case, carries a choice. The number is compared with
// the two known values instead of being cast, so any other number becomes saNon and no value
// outside the enum gets into the lists.
T_Security_Action Security_Action_Choice(const std::string& Action_ID, const std::string& Choice_Text) {
  if (Action_ID != "ON_OFF") return saNon;
  const int choice = Text2Int(Trim_Text(Choice_Text));
  return choice == saOff ? saOff : choice == saOn ? saOn : saNon;
}

// Only the wanted id is upper-cased; stored ids are compared as they stand, so an entry can be
// found only if its `Action_ID` is held in upper case.
int O_Security_Action_List::Get_Index(const std::string& Action_ID) const {
  const std::string wanted = Upper_Text(Action_ID);
  for (int i = 0; i < count(); ++i)
    if (get_obj(i)->Action_ID == wanted) return i;
  return -1;
}

O_Security_Action* O_Security_Action_List::Get_Action(const std::string& Action_ID) const {
  const int index = Get_Index(Action_ID);
  return index < 0 ? nullptr : get_obj(index);
}

// Keeps one entry per action id. A repeated id raises the stored choice when the new one is
// greater and otherwise changes nothing, so the result does not depend on the order of the calls.
// The numeric order of T_Security_Action is therefore a precedence: renumbering its values would
// change which choice wins.
O_Security_Action* O_Security_Action_List::Add_Action(const std::string& Action_ID,
                                                      T_Security_Action Action_Choice) {
  if (O_Security_Action* action = Get_Action(Action_ID)) {
    if (Action_Choice > action->Action_Choice) action->Action_Choice = Action_Choice;
    return action;
  }
  add(std::make_unique<O_Security_Action>(Action_ID, Action_Choice));
  return last();
}

// The upper-casing here is what lets `O_Ctrl_Security_List::Get_Index`, which upper-cases only its
// argument, match the stored name.
O_Ctrl_Security::O_Ctrl_Security(const std::string& name) : Ctrl_Name(Upper_Text(name)) {}

T_Security_Action O_Ctrl_Security::First_Choice() const {
  return Action_List.count() == 0 ? saNon : Action_List.Get_Item(0)->Action_Choice;
}

int O_Ctrl_Security_List::Get_Index(const std::string& Ctrl_Name) const {
  const std::string wanted = Upper_Text(Ctrl_Name);
  for (int i = 0; i < count(); ++i)
    if (get_obj(i)->Ctrl_Name == wanted) return i;
  return -1;
}

O_Ctrl_Security* O_Ctrl_Security_List::Get_Ctrl(const std::string& Ctrl_Name) const {
  const int index = Get_Index(Ctrl_Name);
  return index < 0 ? nullptr : get_obj(index);
}

// The control is created when its name first appears; later calls for that name add to the same
// action list, where repeated actions are merged.
O_Ctrl_Security* O_Ctrl_Security_List::Add_Ctrl_Action(const std::string& Ctrl_Name, const std::string& Action_ID,
                                                       T_Security_Action Choice) {
  O_Ctrl_Security* control = Get_Ctrl(Ctrl_Name);
  if (control == nullptr) {
    add(std::make_unique<O_Ctrl_Security>(Ctrl_Name));
    control = last();
  }
  control->Action_List.Add_Action(Action_ID, Choice);
  return control;
}

// Returns 0 on every path. A missing table or an empty form name leaves the earlier list in place;
// past those checks the list is cleared first, so a form without control security or a failed read
// ends with an empty list.
int O_Form_Ctrl_Security::Load_User_Data(const std::string& User_Id) {
  if (Table_Info_Exist(f_session_id, "S_FORM_CTRL_SECURITY_TBL") != 0) return 0;
  if (f_name.empty()) return 0;
  f_list.clear_data();
  if (Is_Ctrl_Security_Form(f_name) != kLogicTrue) return 0;
  // The user's own rows (whatever their type), then the rows of his groups.
  O_Flds values;
  values.Add_Text_Fld("CS_COMP", Get_Session_Comp_Id(f_session_id));
  values.Add_Text_Fld("CS_USER", User_Id);
  values.Add_Text_Fld("CS_FORM", f_name);
  // UNION ALL keeps duplicates, and the loop below merges them. A user with one row of his own and
  // two groups naming the same control and action gets three rows but one entry, holding the
  // greatest choice; his own row has no priority over a group's. In rows of type "G", USER_NO
  // holds the group id.
  const TStringList lines = {"Select A.CTRL_NAME,A.ACTION_ID,A.ACTION_CHOICE",
                             "From &S_FORM_CTRL_SECURITY_TBL A",
                             "Where A.COMP_NO=##CS_COMP",
                             "And A.USER_NO=##CS_USER",
                             "And A.FORM_NAME=##CS_FORM",
                             "Union ALL",
                             "Select A.CTRL_NAME,A.ACTION_ID,A.ACTION_CHOICE",
                             "From &S_FORM_CTRL_SECURITY_TBL A",
                             "     ,&S_User_Grp_Tbl USER_GRP",
                             "Where A.COMP_NO=##CS_COMP",
                             "And A.FORM_NAME=##CS_FORM",
                             "And A.OBJ_TYPE =\"G\" And USER_GRP.GROUP_ID = A.USER_NO",
                             "And USER_GRP.USER_ID=##CS_USER",
                             "Order By CTRL_NAME"};
  O_Data_Table rows;
  if (Load_Sql2Data_Table_Flds(f_session_id, lines, &values, rows) != 0) return 0;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    const std::string action = rows.Get_Cell_AsText("ACTION_ID", row);
    f_list.Add_Ctrl_Action(rows.Get_Cell_AsText("CTRL_NAME", row), action,
                           Security_Action_Choice(action, rows.Get_Cell_AsText("ACTION_CHOICE", row)));
  }
  return 0;
}

}  // namespace vdo
