// Screens by id and the open-forms list.
//
// Live screens. Every screen (`U_Abs_form`) is on the list of live screens
// from its construction to its destruction, in the order made; screens on
// tabs of the main window are not windows of their own, so the list, not
// the platform's top-level windows, is what the finders walk. A screen
// leaves this list, the open-forms list and the current area form when it
// is destroyed, whatever destroys it.
//
// Screens made by id (`Create_Form_By_Id`) belong to the application: the
// program's main window, when there is one, is their parent, and a close
// whose action is caFree deletes them (later, from the event loop).
//
// The open-forms list holds the screens shown in the main window's work
// area in the order first shown there, with the current area form; while
// the list holds screens the current area form is one of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/services/process.h"
#include "core/enums.h"
#include "core/types.h"

namespace vdo {

class O_Menu_Item;
class O_PageControl;
class U_Abs_form;
class o_preForm;

// ---- Live screens
const std::vector<U_Abs_form*>& Live_Screens();
void Add_Live_Screen(U_Abs_form* form);
// Leaves every list (live, open forms, current area form).
void Forget_Screen(U_Abs_form* form);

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

// ---- The master window's page control for screens on tabs (the main
// window publishes it); null.
O_PageControl* Master_Page_Control();
void Set_Master_Page_Control(O_PageControl* pages);
// Screens go on tabs: the session's "_ASSIGN_FORM2TAB" is "1" (a missing
// parameter reads "0") and a master page control exists.
bool Forms_To_Tabs(const std::string& session_id);

// ---- The open-forms list
o_preForm* Get_Area_Form();
const std::vector<o_preForm*>& Open_Forms();
void Add_Open_Form(o_preForm* form);
void Remove_Open_Form(o_preForm* form);
int Open_Form_Index(const o_preForm* form);
void Set_Area_Form(o_preForm* master, o_preForm* form);
// The area form's window activated, its focused control keeping the focus
// (the screen itself when none has it); the other screens are left alone.
void Refocus_Area_Forms();
void Set_Open_Forms_Buttons(o_preForm* master);
// -1 when a screen refused to close, else 0.
int Close_All_Open_Forms();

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
