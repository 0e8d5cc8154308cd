// The menu-item registration component and what both components share
// (see menu_links.h).
#include <memory>

#include "controls/base/control.h"
#include "controls/base/published.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text.h"
#include "forms/base/pre_form.h"
#include "forms/definitions/screen_definition.h"
#include "forms/menu_links/menu_links.h"
#include "modules/main_menu.h"
#include "modules/menu_store.h"

namespace vdo {

namespace {

// Publishes one string member under a property name. The pointer to member is bound to a class,
// not to an object, so one table serves every component: the lambda applies it to whichever
// control it is handed. The static_cast is unchecked, so a table built for C may only be used with
// objects of C.
template <class C>
void text_field(O_Published& t, const char* name, std::string C::*field) {
  t.Property(name, [field](O_abs_Control& c, Def_Object& o, std::string_view key) {
    o.text(key, static_cast<C&>(c).*field);
  });
}

// Boolean twin of text_field, with the same rule that the control passed in must be a C.
template <class C>
void bool_field(O_Published& t, const char* name, bool C::*field) {
  t.Property(name, [field](O_abs_Control& c, Def_Object& o, std::string_view key) {
    o.boolean(key, static_cast<C&>(c).*field);
  });
}

// The row write's failure left as the session's error number, so that the
// save or delete transaction that called rolls back.
void keep_failure(const std::string& session_id, int rc) {
  // The first error wins. If the session already holds an error, a later failing write leaves it
  // in place, and a zero result never clears it.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
}

}  // namespace

// The search starts at the parent, so the component itself is never the answer, and with nested
// screens the nearest one above is returned. A null component skips the loop and gives null.
o_preForm* Link_Owner_Form(const QWidget* component) {
  for (QWidget* w = component != nullptr ? component->parentWidget() : nullptr; w != nullptr; w = w->parentWidget())
    if (auto* form = dynamic_cast<o_preForm*>(w)) return form;
  return nullptr;
}

O_Control* Link_Control(o_preForm& form, const std::string& name) {
  if (Trim_Text(name).empty()) return nullptr;
  // The cast also gives null for a hit that is not an O_Control, so callers test for one thing
  // only.
  auto* control = dynamic_cast<O_Control*>(form.Get_Control(name));
  if (control != nullptr) control->DoScreen2Buffer();
  return control;
}

// ---------------------------------------------------------------------------
// O_Add_Menu

O_Add_Menu::O_Add_Menu(QWidget* parent) : O_abs_Control(parent) {
  // The component is a widget only so that it has a place in the screen's widget tree, where
  // Link_Owner_Form climbs from it. It takes no focus and is not shown.
  setFocusPolicy(Qt::NoFocus);
  hide();
}

const O_Published& O_Add_Menu::Class_Published() {
  // Built once, on the first call, and shared by all instances afterwards.
  static const O_Published table = [] {
    using C = O_Add_Menu;
    O_Published t(&O_abs_Control::Class_Published());
    text_field(t, "Added_Menu_Id", &C::Added_Menu_Id);
    text_field(t, "Ctrl_Menu_Caption", &C::Ctrl_Menu_Caption);
    text_field(t, "Ctrl_Menu_Id", &C::Ctrl_Menu_Id);
    text_field(t, "Father_Menu_Id", &C::Father_Menu_Id);
    bool_field(t, "Menu_Active", &C::Menu_Active);
    text_field(t, "Menu_Form_ID", &C::Menu_Form_ID);
    text_field(t, "Menu_Form_Param", &C::Menu_Form_Param);
    text_field(t, "Menu_Exe_Name", &C::Menu_Exe_Name);
    text_field(t, "Menu_Dict_Id", &C::Menu_Dict_Id);
    text_field(t, "Menu_Access_Type", &C::Menu_Access_Type);
    bool_field(t, "Menu_Check", &C::Menu_Check);
    t.Event("Menu_Form_Id_Event", &C::SetMenu_Form_Id_Event);
    t.Event("Menu_Form_Param_Event", &C::SetMenu_Form_Param_Event);
    t.Event("Menu_Exe_Name_Event", &C::SetMenu_Exe_Name_Event);
    t.Event("Menu_Dict_Id_Event", &C::SetMenu_Dict_Id_Event);
    t.Event("Menu_Access_Type_Event", &C::SetMenu_Access_Type_Event);
    return t;
  }();
  return table;
}

std::string O_Add_Menu::property_or_event(const std::string& property, const T_Text_Event& event) const {
  if (!event) return property;
  // The event works on a copy that starts out as the property's text, so the property keeps its
  // own value for the next save.
  std::string text = property;
  event(text);
  return text;
}

// Builds the key exactly as Add_Form_Data2Menu does, so that a delete reaches the row the add
// wrote. With father "SALES" and the value "12a" the id is "SALES-12A". Change both places
// together.
std::string O_Add_Menu::Record_Menu_Id() {
  o_preForm* form = Link_Owner_Form(this);
  O_Control* id = form != nullptr ? Link_Control(*form, Ctrl_Menu_Id) : nullptr;
  return id != nullptr ? Compose_Key(Father_Menu_Id, id->GetAText(), kLogicFalse) : std::string();
}

void O_Add_Menu::Add_Form_Data2Menu() {
  o_preForm* form = Link_Owner_Form(this);
  if (form == nullptr) return;
  const std::string session = form->Getsession_id();
  o_main_menu* menu = Active_Main_Menu();
  // Without an active main menu a free-standing item is made instead, so the row can still be
  // filled and written.
  std::unique_ptr<O_Menu_Item> item = menu != nullptr ? menu->Create_Menu_Item() : o_main_menu::Create_popup_Menu_Item();

  if (!Trim_Text(Father_Menu_Id).empty()) item->SetFather_Id(Father_Menu_Id);
  if (O_Control* id = Link_Control(*form, Ctrl_Menu_Id))
    item->SetId(Compose_Key(Father_Menu_Id, id->GetAText(), kLogicFalse));
  if (O_Control* caption = Link_Control(*form, Ctrl_Menu_Caption)) {
    item->SetACaption(caption->GetAText());
    item->SetLCaption(caption->GetLText());
  }
  item->SetForm_id(property_or_event(Menu_Form_ID, Menu_Form_Id_Event));
  item->SetExe_Name(property_or_event(Menu_Exe_Name, Menu_Exe_Name_Event));
  item->SetForm_Param(property_or_event(Menu_Form_Param, Menu_Form_Param_Event));
  item->SetAccess_Type(Text2Access_Type(property_or_event(Menu_Access_Type, Menu_Access_Type_Event)));
  item->SetDict_Id(property_or_event(Menu_Dict_Id, Menu_Dict_Id_Event));
  item->SetEnabled(Menu_Active);

  O_Menu_Item* father = menu != nullptr && !item->Father_Id().empty() ? menu->Get_Menu_Item(item->Father_Id()) : nullptr;
  // Insert_Menu takes over the item and leaves the unique_ptr empty, so the row is written through
  // this plain pointer, which follows the item into the menu.
  O_Menu_Item* written = item.get();
  if (father != nullptr) {
    if (!item->Stored_Form_id().empty()) item->SetFather_Id(father->Id());
    item->SetIn_Bar(father->In_Bar());
    item->SetHas_Icon(father->Has_Icon());
    // A father without a positive help number leaves the item's own number alone.
    if (father->HelpContext > 0) item->HelpContext = father->HelpContext;
    item->SetGroup_Id(father->Group_Id());
    written = father->Insert_Menu(std::move(item));
    // Permissions are copied onto the item that Insert_Menu returned, once it has its place under
    // the father.
    written->Perm().Assign(father->Perm());
    written->Set_Dict_Prop();
  }
  // A missing father leaves the item out of the running menu; its row is
  // written all the same.
  keep_failure(session, Save_Menu_Item_Row(session, form->GetOwner_Module_Id(), *written));
}

void O_Add_Menu::Delete_Form_Data_From_Menu() {
  o_preForm* form = Link_Owner_Form(this);
  // Without the id control Record_Menu_Id gives an empty string, so this check keeps the delete
  // from running with an empty id.
  if (form == nullptr || Link_Control(*form, Ctrl_Menu_Id) == nullptr) return;
  const std::string session = form->Getsession_id();
  keep_failure(session, Delete_Menu_Row(session, Record_Menu_Id()));
}

void Register_Menu_Link_Classes() {
  // The static's initialiser runs on the first call only, which is what makes repeated calls
  // harmless.
  static const bool registered = [] {
    Register_Forms_Control_Classes();
    Register_Control_Class("O_Add_Menu", [](QWidget* parent) { return new O_Add_Menu(parent); });
    Register_Control_Class("O_Add_Dict", [](QWidget* parent) { return new O_Add_Dict(parent); });
    return true;
  }();
  (void)registered;
}

}  // namespace vdo
