// Screens by id and what is done to the screens of the open-forms list
// (the lists themselves: screen_lists.h).
//
// The finders walk the live screens. Screens made by id
// (`Create_Form_By_Id`) belong to the application: the program's main
// window, when there is one, is their parent, and a close whose action is
// caFree deletes them (later, from the event loop).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/services/process.h"
#include "core/enums.h"
#include "core/types.h"
#include "forms/base/screen_lists.h"

namespace vdo {

class O_Menu_Item;
class O_PageControl;
class U_Abs_form;
class o_preForm;

// ---- Finding and creating
// A new screen of the class "T" + id for the session (the main window its
// parent), owned by the application; null for an empty or unknown id
// (nothing shown).
o_preForm* Create_Form_By_Id(const std::string& id, const std::string& session_id = std::string());
// The first live screen whose upper-cased component name, or whose
// `Form_Name`, equals the trimmed, upper-cased id, when it is an
// `o_preForm`; null.
o_preForm* Find_Open_Form(const std::string& id);
// Every live screen matching the same way.
std::vector<U_Abs_form*> Find_Open_Forms(const std::string& id);
o_preForm* Find_preForm_By_Component_Name(const std::string& name);
// The open screen of the id, else a new one.
o_preForm* Get_Form_By_Id(const std::string& id, const std::string& session_id = std::string());
// `Get_Form_By_Id`, the language, `Show_Form_Mode` (Modal, "1").
o_preForm* Show_Form_By_Id(const std::string& id, T_Logic Modal, T_Language Lang,
                           const std::string& session_id = std::string());

// ---- Screens on tabs
// Screens go on tabs: the session's "_ASSIGN_FORM2TAB" is "1" (a missing
// parameter reads "0") and a master page control exists.
bool Forms_To_Tabs(const std::string& session_id);

// ---- The open-forms list
// Off the list; the area form moves to the screen at its place (else the
// last), or, the list emptied, to none beside the main window.
void Remove_Open_Form(o_preForm* form);
void Set_Area_Form(o_preForm* master, o_preForm* form);
// The area form's window activated, its focused control keeping the focus
// (the screen itself when none has it); the other screens are left alone.
void Refocus_Area_Forms();
void Set_Open_Forms_Buttons(o_preForm* master);
// -1 when a screen refused to close, else 0.
int Close_All_Open_Forms();

// ---- Display settings
// The display-settings notice (window message 1025, the first after
// WM_USER, on the old platform): every live screen, and every widget on
// it, gets `kDefaults_Changed_Event` (controls/base/pre_control.h), so its
// controls re-apply the program's display defaults.
void Notify_Display_Settings_Changed();

// ---- Closing the program
// Silent mode pushed (and left), the main window closed.
void Close_Master_Form();

// ---- Menu items applied to screens
void Apply_Menu_Item_To_Form(o_preForm* form, O_Menu_Item* item);
void Apply_Menu_Id_To_Form(o_preForm* form, const std::string& Menu_Id);

// ---- Dialogs of a screen
// The registered dialog class made on the screen's session, the screen as
// its parent form, in the screen's language, shown modally with its start
// and freed after; nothing when the class is not registered.
void Show_Screen_Dialog(o_preForm* form, const std::string& class_name);

// The controls' process services answered by the forms engine: screens by
// id (the other services keep their defaults; the form utilities add
// theirs in a class derived from this one).
class O_Screen_By_Id_Services : public O_Process_Services {
 public:
  std::unique_ptr<o_Abs_form> Create_Form_By_Id(const std::string& form_id) override;
};

// Registers the forms engine's screens-by-id with the controls' process
// services.
void Register_Screen_By_Id_Service();

}  // namespace vdo
