// Records that register themselves as framework metadata when a screen
// saves them: `O_Add_Menu` makes the saved record an item of the main menu
// (a row of S_Menu_Tbl, also placed in the running menu), `O_Add_Dict` a
// dictionary entry derived from a master entry (a row of S_Dict_Tbl, also
// registered in the session). A screen definition places one of each as a
// component and names in its properties the controls that hold the id, the
// captions and the other values.
//
// The data-entry engine (`O_Form`) finds the last component of each class
// on the screen and calls its add operation after the master record was
// written, its delete operation after it was deleted, both inside the save
// or delete transaction: a failed row write sets the session's error
// number, so the rows stand or fall with the record. Both do nothing when
// they do not sit on a form-engine screen.
//
// Ids are joined as base id + "-" + the control's value, trimmed and
// upper-cased; the base id alone when the value is empty. A control's value
// is read after the screen's text was moved into its buffer, so what the
// user typed counts.
#pragma once

#include <string>
#include <utility>

#include "controls/base/control_base.h"
#include "core/stream.h"

namespace vdo {

class O_Control;
class O_Dict;
class o_preForm;

class O_Add_Menu : public O_abs_Control {
 public:
  explicit O_Add_Menu(QWidget* parent = nullptr);

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // Register the shown record as a menu item: a new item of the active main
  // menu filled from the properties and controls, placed under its father
  // when the father is in the menu (taking the father's bar and icon flags,
  // help number, group and permissions), and its row written under the
  // screen's owner module either way.
  void Add_Form_Data2Menu();
  // Deletes the row (and the running item) of father id + "-" + the id
  // control's value; nothing without the id control.
  void Delete_Form_Data_From_Menu();
  // The item id the record gives; "" without the id control.
  std::string Record_Menu_Id();

  std::string Added_Menu_Id;
  std::string Ctrl_Menu_Caption;
  std::string Ctrl_Menu_Id;
  std::string Father_Menu_Id;
  bool Menu_Active = true;
  std::string Menu_Form_ID;
  std::string Menu_Form_Param;
  std::string Menu_Exe_Name;
  std::string Menu_Dict_Id;
  std::string Menu_Access_Type;
  bool Menu_Check = false;
  // An assigned event's text replaces the property, also when empty.
  T_Text_Event Menu_Form_Id_Event, Menu_Form_Param_Event, Menu_Exe_Name_Event, Menu_Dict_Id_Event,
      Menu_Access_Type_Event;
  void SetMenu_Form_Id_Event(T_Text_Event e) { Menu_Form_Id_Event = std::move(e); }
  void SetMenu_Form_Param_Event(T_Text_Event e) { Menu_Form_Param_Event = std::move(e); }
  void SetMenu_Exe_Name_Event(T_Text_Event e) { Menu_Exe_Name_Event = std::move(e); }
  void SetMenu_Dict_Id_Event(T_Text_Event e) { Menu_Dict_Id_Event = std::move(e); }
  void SetMenu_Access_Type_Event(T_Text_Event e) { Menu_Access_Type_Event = std::move(e); }

 private:
  std::string property_or_event(const std::string& property, const T_Text_Event& event) const;
};

class O_Add_Dict : public O_abs_Control {
 public:
  explicit O_Add_Dict(QWidget* parent = nullptr);

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // Register the shown record as a dictionary entry: with the id control
  // and the master entry loaded for the screen's company, the entry
  // master id + "-" + value (the loaded one, else a copy of the master
  // registered in the session) takes the company, master id, id, the value
  // as initial value and the named controls' values, and is saved to
  // S_Dict_Tbl under the screen's module.
  void Add_Form_Data2Dict();
  // Deletes the S_Dict_Tbl rows of the record's entry (module, company,
  // id); the loaded entry stays until it is reloaded.
  void Delete_Form_Data_From_Dict();
  // The named controls' values into the entry, each only when its control
  // is on the screen: name and caption, leading zeros, numbering type,
  // start number, prefix, postfix, code length (the maximum width follows).
  void Update_Dict(O_Dict& Dict);

  std::string Ctrl_Dict_Id;
  std::string Ctrl_Dict_Name;
  std::string Main_Dict_Id;
  std::string Ctrl_Pad_Zero;
  std::string Ctrl_Auto_Type;
  std::string Ctrl_Auto_Num;
  std::string Ctrl_Auto_Prefix;
  std::string Ctrl_Auto_Postfix;
  std::string Ctrl_Start_Num;
  std::string Ctrl_Num_Width;
};

// The screen a component sits on when it is a form-engine screen; null.
o_preForm* Link_Owner_Form(const QWidget* component);
// The named control of the screen with the screen's text moved into its
// buffer; null when the screen has no data control of that name.
O_Control* Link_Control(o_preForm& form, const std::string& name);

// Registers the two component classes for screen definitions. Again:
// nothing changes.
void Register_Menu_Link_Classes();

}  // namespace vdo
