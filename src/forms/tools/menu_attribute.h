// The menu-item attribute editor ("TO_MENU_ATTRIBUTE", the menu tree's
// "MENU_ATTRIBUTE" item on an item without sub-items): the item's two
// captions and its in-bar flag. Save writes them to the item (its shown
// caption rebuilt) and stores the item's row of S_Menu_Tbl under MODULE_ID
// (the item's module), COMP_ID (the session's company), MAIN_MENU and
// MENU_ID, updated when it exists, else inserted; `Saved` tells the caller
// whether it was stored. Cancel closes unsaved.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/engine/data_form.h"

namespace vdo {

class O_Menu_Item;

class TO_Menu_Attribute : public O_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void Create(QWidget* owner) override;

  O_Menu_Item* Menu() const { return FMenu; }
  void SetMenu(O_Menu_Item* item) { FMenu = item; }
  std::string Main_menu_Id;
  T_Logic Saved = kLogicFalse;

  // The buttons' work. Save: 0, or the write's status (shown; the editor
  // stays open).
  int Save_btnClick();
  void Cancel_btnClick();
  void O_IFFrmProp1StartForm(QObject* sender);

 private:
  O_Menu_Item* FMenu = nullptr;
};

}  // namespace vdo
