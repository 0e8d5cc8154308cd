// Menu activation: the shell's main menu and its items, whose click is the
// one road from the menu to work.
//
// A click, in order: an item with sub-items does nothing; the menu gate
// (shell/menus/menu_gate.h) may end it; a named global event registered
// under the item's form id may take it; else the screen of the form id is
// opened (a new one when the item asks for a new screen on every click,
// else the open one is brought forward), with the item's session,
// language, permissions and parameters; when no screen class answers, an
// outside program named after the item is started with a parameter file.
//
// A data-entry screen is never made for an item that grants no permission:
// the registry of screen classes says which classes are data-entry screens,
// so the refusal (-1088) comes before anything is created.
//
// Outside programs are looked for in "Forms/" under the program's folder
// (names found without regard to case), started detached, without a shell,
// with the parameter file's path as their one argument. Parameter files are
// written to "Forms/TMP/" (folder 0700, file 0600) and never deleted here.
#pragma once

#include <memory>
#include <string>

#include "modules/main_menu.h"

namespace vdo {

class O_Active_Menu_Item : public O_Menu_Item {
 public:
  using O_Menu_Item::O_Menu_Item;

  void Menu_Click(O_Menu_Item* Sender) override;
  // 0 when a screen was found or made (or refused for want of permission),
  // else non-zero.
  int Fire_Form() override;
  void Run_Program() override { Run_Module_Program(); }
  void Run_Module_Program();
  // -1 when no named event of the form id ran, else the result it left.
  int Fire_Menu_Event();
  // Writes the item's parameter file; its full path ("" when it could not
  // be written).
  std::string Write_Program_Params();
  // The outside program the item would start; "" when none exists.
  std::string Module_Program_File();
};

class O_Active_Main_Menu : public o_main_menu {
 public:
  using o_main_menu::o_main_menu;
  std::unique_ptr<O_Menu_Item> Create_Menu_Item() override;
};

// The shell's one main menu, made on first use and made the modules'
// active main menu; it lives until the program ends.
O_Active_Main_Menu& Active_Shell_Menu();

// How outside programs are started; tests replace it. `Start_Program`
// answers whether the program started.
class O_Program_Starter {
 public:
  virtual ~O_Program_Starter() = default;
  virtual bool Start_Program(const std::string& program, const std::string& argument);
};
// Makes `starter` the one used (null: the default again); the previous one.
O_Program_Starter* Register_Program_Starter(O_Program_Starter* starter);
// The folder of the outside programs, with its trailing "/": "Forms/" under
// the program's folder unless set (tests set a folder of their own; empty
// sets the default back).
std::string Module_Programs_Folder();
void Set_Module_Programs_Folder(const std::string& folder);

}  // namespace vdo
