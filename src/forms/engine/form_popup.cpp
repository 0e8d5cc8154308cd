// The data-entry engine's pop-up items, its developer hot key, and the
// module, company and dictionary under which a screen reads and writes.
#include "controls/base/control.h"
#include "controls/services/key_table.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "forms/base/open_forms.h"
#include "forms/engine/data_form.h"
#include "modules/popup_menu.h"
#include "session/users.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Pop-up menu

void O_Form::Add_Clear_Form_Popup_Item() {
  // The item mirrors the tool bar's clear button, so it is left out where there is no bar, no such
  // button or no click handler behind it, and on a slave screen.
  O_Basic_ToolBar* bar = Panel();
  if (bar == nullptr || Fire_Mode() == ffmSlave) return;
  O_UserBtn* clear = bar->Button("SYS_BTN_CLEAR_FORM");
  if (clear == nullptr || !clear->OnClick()) return;
  o_popup_menu_item* item = Add_Popup_Menu_secured("SYS_BTN_CLEAR_FORM", "S_MENU_DEL_DATA",
                                                   Utf8_To_Cp1256("مسح الشاشة"), "Clear Form", kLogicFalse,
                                                   [this](void*) {
                                                     // The bar is asked for again at the time of the
                                                     // click, since the one seen while building the menu
                                                     // may be gone by then. Going through the button runs
                                                     // the same handler as a click on the bar.
                                                     if (Panel() != nullptr) Panel()->click_btn("SYS_BTN_CLEAR_FORM");
                                                   });
  if (item == nullptr) return;
  // The button's state is copied once, while the menu is built. The enabled state is taken over
  // for a visible button alone.
  item->Setmenu_visible(clear->Visible());
  if (clear->Visible()) item->Setmenu_enable(clear->Enabled());
}

void O_Form::Add_Security_Popup_Items() {
  // Tested before the first separator, so that other users do not get an empty section in the
  // menu.
  if (Current_User().Is_Admin() != kLogicTrue) return;
  Add_Popup_separator("S_SEC_SEP_1");
  Add_Popup_Menu_secured("FORM_SECURITY", "S_FORM_SECURITY", Utf8_To_Cp1256("سرية الشاشة "), "Form Secrity",
                         kLogicTrue, [this](void*) { Show_Form_Security(); });
  Add_Popup_Menu_secured("FORM_MENU_SECURITY", "", Utf8_To_Cp1256("سرية قائمة الشاشة "), "Form Menu Secrity",
                         kLogicTrue, [this](void*) { Show_Form_Menu_Security(); });
  Add_Popup_separator("S_SEC_SEP_2");
}

// The order of the calls is the order of the items. The language is set and the user's menu
// attributes are applied after the last item is added, because both work on items that already
// exist; an item added below them would miss both.
void O_Form::Build_Popup_Menu() {
  Add_Clear_Form_Popup_Item();
  o_preForm::Add_Popup_Items();
  Add_Popup_separator("SEPARATOR_O_02");
  Add_Popup_Menu_secured("PROPERTY", "", Utf8_To_Cp1256("مواصفات"), "Property", kLogicTrue,
                         [this](void*) { Show_Form_Attributes(); });
  if (!f_no_ctrl_attr) Add_Ctrl_Attr_Menu();
  Add_Security_Popup_Items();
  if (APopupMenu() != nullptr) APopupMenu()->SetLanguage(GetLanguage());
  Apply_Menu_Attrs();
}

void O_Form::Show_Form_Attributes() { Show_Screen_Dialog(this, "TFORM_ATTRUBUTES"); }

void O_Form::Show_Form_Security() { Show_Screen_Dialog(this, "TFORM_CTRL_SECURITY"); }

void O_Form::Show_Form_Menu_Security() { Show_Screen_Dialog(this, "TForm_Menu_Security"); }

// ---------------------------------------------------------------------------
// Keys

void O_Form::KeysHandling(QObject* Sender, T_Virtual_Key& Key) {
  // Counts on the function keys having consecutive codes: F1 plus 8 is F9.
  constexpr int kF9 = key::kF1 + 8;
  // The mask keeps the Ctrl and Shift bits and requires both: Ctrl+F9 alone does not match, while
  // a further modifier does no harm. The key still goes on to the base handling afterwards.
  if (Key.key == kF9 && (Key.shift & (kShiftCtrl | kShiftShift)) == (kShiftCtrl | kShiftShift))
    Save_Dict_Table_Fields();
  O_MedForm::KeysHandling(Sender, Key);
}

// ---------------------------------------------------------------------------
// Identity

std::string O_Form::GetModule_Id() {
  // Takes the first non-empty answer in a fixed order: the stored module, the dictionary's, the
  // master table's, then the base class's. Putting a later source earlier would change the module
  // of screens that have several.
  std::string module = form_data().f_Module_Id;
  if (!module.empty()) return module;
  if (!FDict_ID.empty())
    if (O_Dict* dict = get_dict(FDict_ID)) module = dict->Module_Id;
  if (module.empty())
    if (O_Table_Info* master = Master_Table_Info()) module = master->GetModule_Id();
  // The qualified call matters: an unqualified one would call this method again without end.
  if (module.empty()) module = O_MedForm::GetModule_Id();
  // An empty result is not stored, so the sources are asked again next time, when a dictionary or
  // table may have become known.
  if (!module.empty()) form_data().f_Module_Id = module;
  return module;
}

// A master table in the data database can name its own company, which then goes before the
// screen's. Any other table, or an empty answer, falls back to the base class.
std::string O_Form::Comp_Id() {
  if (F_Master_Table_Info != nullptr && F_Master_Table_Info->DB_Type() == DATA_DB_TYPE) {
    const std::string comp = Get_Table_Name_Comp_Id(Getsession_id(), F_Master_Table_Info);
    if (!comp.empty()) return comp;
  }
  return O_MedForm::Comp_Id();
}

const std::string& O_Form::Dict_ID() const {
  if (!FDict_ID.empty()) return FDict_ID;
  O_Control* key = const_cast<O_Form*>(this)->Key_Control();
  // The method returns a reference, so the key control's dictionary is kept in a member; a local
  // string would be gone on return. The next call that gets here overwrites it, so a caller who
  // needs the value longer copies it.
  f_read_dict_id = key != nullptr ? key->GetDict_ID() : std::string();
  return f_read_dict_id;
}

// ---------------------------------------------------------------------------
// Related screens

void O_Form::Add_Form2Forms_List(const std::string& Form_Name, const std::string& ACaption,
                                 const std::string& LCaption) {
  // Packs the entry as one text with ";" between the parts: "F", "A" and "L" give "F;A;L". An
  // empty caption is left out together with its separator.
  std::string line = Form_Name;
  if (!ACaption.empty()) line += ";" + ACaption;
  if (!LCaption.empty()) line += ";" + LCaption;
  F_Forms_List.push_back(line);
}

// Null both when no screen of that name is open and when the open one is not an `O_Form`.
O_Form* Find_Open_O_Form(const std::string& name) { return dynamic_cast<O_Form*>(Find_Open_Form(name)); }

}  // namespace vdo
