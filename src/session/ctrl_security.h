// Control security of screens and grids: which buttons, pop-up items and
// pages of a screen or grid a user may use, beyond his menu permissions.
//
// Rows of S_FORM_CTRL_SECURITY_TBL name a company (COMP_NO), a user or group
// (USER_NO, OBJ_TYPE "U" / "G"), the screen's component name or a grid's
// full name (FORM_NAME), a control (CTRL_NAME: a button id, a pop-up item's
// or a page's component name) and an action (ACTION_ID) with its choice
// (ACTION_CHOICE "0" none, "1" off, "2" on). Only the action "ON_OFF"
// carries a choice; any other reads as no choice.
//
// Loading (`O_Form_Ctrl_Security::Load_User_Data`) reads the rows of the
// user and of every group he belongs to into one list per control. When a
// control has several rows of one action, the largest choice wins: "on"
// over "off", "off" over none. The screens and grids that apply the list
// (forms/engine/form_ctrl_security.h, grids/tools/grid_security.h) look at
// each control's first action only. This library sees no widgets: it
// keeps names and choices.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/obj_list.h"

namespace vdo {

// The choice of the action, from its stored text, when the action id is
// exactly "ON_OFF"; saNon otherwise (and for a text that is no choice).
T_Security_Action Security_Action_Choice(const std::string& Action_ID, const std::string& Choice_Text);

class O_Security_Action {
 public:
  O_Security_Action(std::string action_id, T_Security_Action choice)
      : Action_ID(std::move(action_id)), Action_Choice(choice) {}
  std::string Action_ID;
  T_Security_Action Action_Choice = saNon;
};

// The actions of one control.
class O_Security_Action_List : public O_List<O_Security_Action> {
 public:
  O_Security_Action* Get_Item(int Index) const { return get_obj(Index); }
  // The first action whose id equals the upper-cased argument; -1.
  int Get_Index(const std::string& Action_ID) const;
  O_Security_Action* Get_Action(const std::string& Action_ID) const;
  // A new action of that id (kept as given) with the choice; an action of
  // that id already there takes the choice when it is larger.
  O_Security_Action* Add_Action(const std::string& Action_ID, T_Security_Action Action_Choice);
};

class O_Ctrl_Security {
 public:
  explicit O_Ctrl_Security(const std::string& name);
  // Upper case.
  std::string Ctrl_Name;
  O_Security_Action_List Action_List;
  // The choice of the first action; saNon without one.
  T_Security_Action First_Choice() const;
};

// The controls of one screen or grid.
class O_Ctrl_Security_List : public O_List<O_Ctrl_Security> {
 public:
  O_Ctrl_Security* Get_Item(int Index) const { return get_obj(Index); }
  // The first control whose name equals the upper-cased argument; -1.
  int Get_Index(const std::string& Ctrl_Name) const;
  O_Ctrl_Security* Get_Ctrl(const std::string& Ctrl_Name) const;
  // The control (appended, upper-cased, when new), then `Add_Action`.
  O_Ctrl_Security* Add_Ctrl_Action(const std::string& Ctrl_Name, const std::string& Action_ID,
                                   T_Security_Action Choice);
};

// The settings of one screen or grid for one user.
class O_Form_Ctrl_Security {
 public:
  // `name`: the screen's component name or the grid's full name.
  O_Form_Ctrl_Security(std::string session_id, std::string name)
      : f_session_id(std::move(session_id)), f_name(std::move(name)) {}

  const std::string& session_id() const { return f_session_id; }
  const std::string& Name() const { return f_name; }
  O_Ctrl_Security_List& Ctrl_Security_List() { return f_list; }
  const O_Ctrl_Security_List& Ctrl_Security_List() const { return f_list; }

  // The rows of the user and of his groups for the name, in the session's
  // company. Nothing is read (the list stays empty) without the table,
  // without a name, or for a name not listed at start-up as having rows
  // (`Is_Ctrl_Security_Form`); a failing read leaves the list empty. 0.
  int Load_User_Data(const std::string& User_Id);

 private:
  std::string f_session_id;
  std::string f_name;
  O_Ctrl_Security_List f_list;
};

}  // namespace vdo
