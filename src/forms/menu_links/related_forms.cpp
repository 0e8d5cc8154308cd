// The related-screens pop-up (see related_forms.h) and the data-entry
// engine's hooks that use this folder's components.
#include "forms/menu_links/related_forms.h"

#include <QWidget>

#include "controls/base/popup_menu_view.h"
#include "core/session_info.h"
#include "core/text.h"
#include "forms/engine/data_form.h"
#include "forms/menu_links/menu_links.h"
#include "modules/main_menu.h"
#include "modules/menu_rows.h"
#include "modules/popup_menu.h"
#include "modules/user_maintenance.h"
#include "session/perms.h"

namespace vdo {

namespace {

// The item of the module's menu for the session's company that opens the
// form; null.
O_Menu_Item* module_menu_item(const std::string& session_id, const std::string& module_id,
                              const std::string& form_id) {
  const o_main_menu* menu = Main_Menus().Get_Module_Comp_Menu(module_id, Get_Session_Comp_Id(session_id), "");
  // A module without a menu for this company gives null, the same answer as a menu without the
  // form, so the caller treats both as "not on the menu".
  return menu != nullptr ? menu->Get_Menu_By_Form_ID(form_id) : nullptr;
}

// The last component of the class on the screen; null.
template <class C>
C* last_component(QWidget& form) {
  // There is no early exit: each further match replaces the one before, so the last in
  // findChildren order wins. The search goes through all levels, so a component placed inside a
  // panel or tab page is found too.
  C* last = nullptr;
  for (QWidget* child : form.findChildren<QWidget*>())
    if (auto* found = dynamic_cast<C*>(child)) last = found;
  return last;
}

}  // namespace

std::vector<std::shared_ptr<O_Menu_Item>> Fill_Forms_Popup_Menu(const std::string& session_id,
                                                               const std::string& module_id,
                                                               const TStringList& forms_list, O_PopupMenu& popup) {
  std::vector<std::shared_ptr<O_Menu_Item>> made;
  o_main_menu* active = Active_Main_Menu();
  for (std::size_t i = 0; i < forms_list.size(); ++i) {
    const TStringList names = Split_By_Semicolon(forms_list[i]);
    // A skipped entry still uses up its position. For the list "A", "", "C" the orders are 1 and 3
    // and the names FORM_ITEM_1 and FORM_ITEM_3, while the returned vector holds two items.
    if (names.empty() || Trim_Text(names[0]).empty()) continue;
    const std::string form_id = Trim_Text(names[0]);
    // Captions are optional in an entry; a missing one becomes empty text.
    std::string acaption = names.size() > 1 ? names[1] : std::string();
    std::string lcaption = names.size() > 2 ? names[2] : std::string();
    std::shared_ptr<O_Menu_Item> item(active != nullptr ? active->Create_Menu_Item()
                                                        : o_main_menu::Create_popup_Menu_Item());
    // The menu's own item takes precedence, and its captions replace those of the entry.
    if (O_Menu_Item* on_menu = module_menu_item(session_id, module_id, form_id)) {
      item->SetId(on_menu->Id());
      item->SetAccess_Type(on_menu->Access_Type());
      item->Perm().Assign(on_menu->Perm());
      acaption = on_menu->ACaption();
      lcaption = on_menu->LCaption();
    } else {
      // Not on the menu: the permissions the user holds for the screen,
      // as the drill-down gives them, never a full set.
      item->SetId(form_id);
      item->SetAccess_Type(ALL_ACCESS);
      // Get_User_Form_Perm works on this set, which is then copied into the item, so the local one
      // may go at the end of the block.
      std::unique_ptr<O_Perms> perms = O_Perms::CreateNormal(ALL_ACCESS);
      T_User_Type user_type = utNORMAL_USER;
      Get_User_Form_Perm(session_id, Get_Session_User_Id(session_id), module_id, Get_Session_Comp_Id(session_id),
                         form_id, form_id, "", user_type, *perms);
      item->Perm().Assign(*perms);
    }
    item->SetOrder(static_cast<int>(i) + 1);
    item->SetForm_id(form_id);
    item->SetACaption(acaption);
    item->SetLCaption(lcaption);
    item->Assign_Caption();
    // The lambda holds the item by shared pointer. That matters because Show_Forms_Popup_Menu
    // drops the returned vector at once, and a plain pointer would then dangle when the entry is
    // clicked.
    popup.Add_Menu("FORM_ITEM_" + std::to_string(i + 1), acaption, lcaption, [item](void*) { item->Click(); });
    made.push_back(item);
  }
  return made;
}

void Popup_Menu_Below(O_PopupMenu& popup, QWidget* control) {
  if (popup.Count() == 0 || control == nullptr) return;
  // Middle of the control's bottom edge. A control at x 100, y 10 that is 40 wide and 20 high
  // gives (120, 30).
  QPoint at(control->x() + control->width() / 2, control->y() + control->height());
  // x() and y() are relative to the parent, so the parent has to do the mapping; mapping through
  // the control itself would add its offset twice.
  if (control->parentWidget() != nullptr) at = control->parentWidget()->mapToGlobal(at);
  auto* view = new O_Popup_Menu_View(&popup, control);
  // popup() returns while the menu is still open, so the view can't be a local object. It deletes
  // itself on closing, and each call makes a new one.
  view->setAttribute(Qt::WA_DeleteOnClose);
  // Sync comes before sizeHint so that the centring uses the width after syncing. A view 200 wide
  // starts 100 to the left of the middle point.
  view->Sync();
  view->popup(QPoint(at.x() - view->sizeHint().width() / 2, at.y()));
}

void Show_Forms_Popup_Menu(const std::string& session_id, const std::string& module_id,
                           const TStringList& forms_list, O_PopupMenu& popup, QWidget* button) {
  Fill_Forms_Popup_Menu(session_id, module_id, forms_list, popup);
  Popup_Menu_Below(popup, button);
}

// ---------------------------------------------------------------------------
// The engine's hooks

void O_Form::Show_Forms_Popup_Menu(O_PopupMenu& popup, QWidget* button) {
  // The vdo:: prefix is needed: inside the class the member's own name hides the free function.
  vdo::Show_Forms_Popup_Menu(Getsession_id(), GetOwner_Module_Id(), Forms_List(), popup, button);
}

// A screen without the component is the normal case and does nothing. The three hooks below follow
// the same pattern for their component and operation.
void O_Form::Add_Form_Data2Menu() {
  if (auto* component = last_component<O_Add_Menu>(*this)) component->Add_Form_Data2Menu();
}
void O_Form::Add_Form_Data2Dict() {
  if (auto* component = last_component<O_Add_Dict>(*this)) component->Add_Form_Data2Dict();
}
void O_Form::Delete_Form_Data_From_Menu() {
  if (auto* component = last_component<O_Add_Menu>(*this)) component->Delete_Form_Data_From_Menu();
}
void O_Form::Delete_Form_Data_From_Dict() {
  if (auto* component = last_component<O_Add_Dict>(*this)) component->Delete_Form_Data_From_Dict();
}

}  // namespace vdo
