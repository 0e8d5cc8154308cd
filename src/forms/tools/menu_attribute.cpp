// The menu-item attribute editor (see menu_attribute.h).
#include "forms/tools/menu_attribute.h"

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "data/record_save.h"
#include "forms/utilities/dialog_buttons.h"
#include "modules/main_menu.h"

namespace vdo {

namespace {
// Edits one menu item that belongs to the caller, both in memory and in its table row. The caller
// sets the item and Main_menu_Id before the form starts; the start handler copies the item into
// the controls, and Save_btnClick copies the controls back and writes the row. Saved is reset at
// the start and becomes true only after a successful write, so the caller can read it once the
// form has closed.
constexpr const char* kMenu_Tbl = "S_Menu_Tbl";
}  // namespace

const O_Form_Handlers& TO_Menu_Attribute::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TO_Menu_Attribute::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TO_Menu_Attribute::Create(QWidget* owner) {
  O_Form::Create(owner);
  Add_Dialog_Button(this, "Save_btn", Utf8_To_Cp1256("&حفظ"), "&Save", 8, 156, [this] { Save_btnClick(); });
  Add_Dialog_Button(this, "CANCEL_BTN", Utf8_To_Cp1256("&إلغاء"), "C&ancel", 126, 156,
                    [this] { Cancel_btnClick(); });
}

void TO_Menu_Attribute::O_IFFrmProp1StartForm(QObject* sender) {
  (void)sender;
  Saved = kLogicFalse;
  if (FMenu == nullptr) return;
  // A definition without this control is tolerated: here the caption is not shown, and in
  // Save_btnClick the item keeps the captions it has.
  if (auto* caption = dynamic_cast<O_Control*>(Get_Control("Menu_Caption"))) {
    caption->SetAText(FMenu->ACaption());
    caption->SetLText(FMenu->LCaption());
  }
  if (auto* in_bar = dynamic_cast<O_Control*>(Get_Control("INBAR"))) in_bar->SetAsLogic(FMenu->In_Bar());
}

int TO_Menu_Attribute::Save_btnClick() {
  if (FMenu == nullptr) return 0;
  if (auto* caption = dynamic_cast<O_Control*>(Get_Control("Menu_Caption"))) {
    caption->DoScreen2Buffer();
    FMenu->SetACaption(caption->GetAText());
    FMenu->SetLCaption(caption->GetLText());
  }
  FMenu->Assign_Caption();
  if (auto* in_bar = dynamic_cast<O_Control*>(Get_Control("INBAR"))) FMenu->SetIn_Bar(in_bar->GetAsLogic());
  O_Flds row;
  // The row is built from the item and not from the controls, so the captions and the flag have to
  // be in the item by now.
  FMenu->Menu2Flds(row);
  O_Flds keys;
  keys.Add_Text_Fld("MODULE_ID", FMenu->Module_Id());
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(Getsession_id()));
  keys.Add_Text_Fld("MAIN_MENU", Main_menu_Id);
  keys.Add_Text_Fld("MENU_ID", FMenu->Id());
  if (const int rc = Save_Table_Rec(Getsession_id(), GetOwner_Module_Id(), kMenu_Tbl, &keys, row); rc != 0) {
    Execute_Error(rc);
    return rc;
  }
  Saved = kLogicTrue;
  close();
  return 0;
}

void TO_Menu_Attribute::Cancel_btnClick() {
  Saved = kLogicFalse;
  close();
}

}  // namespace vdo
