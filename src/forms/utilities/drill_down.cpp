// Drill-down screens, the image viewer, the keyboard layout and the forms
// engine's process services.
#include "forms/utilities/drill_down.h"

#include <memory>

#include "controls/base/control.h"
#include "controls/edits/image.h"
#include "controls/paint/pictures.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/ctrl_prop_form.h"
#include "forms/editors/form_ctrl_security_form.h"
#include "grids/grid/custom_grid.h"
#include "forms/engine/data_form.h"
#include "forms/grid_dialogs/grid_dialogs.h"
#include "modules/main_menu.h"
#include "modules/user_maintenance.h"
#include "session/perms.h"
#include "session/platform.h"

namespace vdo {
namespace {

// The main menu item's set when the menu opens the screen, else the
// user's set for it; starts from an empty set of ALL_ACCESS.
std::unique_ptr<O_Perms> drill_down_perms(const std::string& session_id, const std::string& module_id,
                                          const std::string& comp_id, const std::string& form_id,
                                          const std::string& dict_id) {
  std::unique_ptr<O_Perms> perms = O_Perms::CreateNormal(ALL_ACCESS);
  // No main menu, or a menu without this screen, leads on to the user's own permissions below.
  o_main_menu* menu = Active_Main_Menu();
  if (O_Menu_Item* item = menu != nullptr ? menu->Get_Menu_By_Form_ID(form_id) : nullptr) {
    perms->Assign(item->Perm());
    return perms;
  }
  T_User_Type user_type = utNORMAL_USER;
  Get_User_Form_Perm(session_id, Get_Session_User_Id(session_id), module_id, comp_id, form_id, form_id, dict_id,
                     user_type, *perms);
  return perms;
}

// Adapter through which the forms engine reaches screens and dialogs by interface. It holds no
// state and each method forwards to a free function. Where the names are equal the vdo:: prefix is
// essential: without it Set_Keyboard_Layout, for one, would call itself without end.
class O_Forms_Process_Services : public O_Screen_By_Id_Services {
 public:
  int Show_Drill_Down_Form(const std::string& session_id, T_Language language, const std::string& owner_module_id,
                           const std::string& module_id, const std::string& comp_id, const std::string& form_id,
                           const std::string& dict_id, std::string& key) override {
    // The interface has no form parameter, so screens opened this way get an empty one.
    return vdo::Show_Drill_Down_Form(session_id, language, owner_module_id, module_id, comp_id, form_id, dict_id,
                                     "", key);
  }
  void Set_Keyboard_Layout(T_Language language) override { vdo::Set_Keyboard_Layout(language); }
  void Show_Image(const std::string& session_id, const T_Picture& picture, int width, int height) override {
    vdo::Show_Image(session_id, picture, width, height);
  }
  void Show_Search_In_Grid(QWidget* grid, int column) override { Show_Grid_Search(grid, column); }
  void Show_Load_Columns_Form(QWidget* grid) override { Show_Grid_Load_Columns(grid); }
  void Show_Ctrl_Prop_Form(O_CustomControl* control) override { vdo::Show_Ctrl_Prop_Form(control); }
  void Show_Grid_Ctrl_Security(QWidget* grid) override {
    // A widget that is not an O_Custom_Grid reaches the function as null.
    vdo::Show_Grid_Ctrl_Security(dynamic_cast<O_Custom_Grid*>(grid));
  }
};

}  // namespace

// Opens a screen by id over the current one, optionally on a given record, and hands back the
// record it was left on. The checks run from cheap to costly: id, permissions, registered class,
// then the form itself, and each failure gives the same error code with key untouched. The
// parameter key is both input and output.
int Show_Drill_Down_Form(const std::string& session_id, T_Language language, const std::string& owner_module_id,
                         const std::string& module_id, const std::string& comp_id, const std::string& form_id,
                         const std::string& dict_id, const std::string& form_param, std::string& key) {
  // The id is normalised once and used for permissions and class name alike: " cust " becomes
  // CUST, and the class looked up is TCUST.
  const std::string id = Upper_Text(Trim_Text(form_id));
  if (id.empty()) return kErr_No_Drill_Down_Form;
  const std::unique_ptr<O_Perms> perms = drill_down_perms(session_id, module_id, comp_id, id, dict_id);
  // Tested before the form is made, so a user with no permission at all never causes it to be
  // built.
  if (perms->Has_One_True() != kLogicTrue) return kErr_No_Drill_Down_Form;
  if (!Form_Class_Exists("T" + id)) return kErr_No_Drill_Down_Form;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("T" + id, Application_Main_Form(), session_id);
  // The cast pointer only borrows the form; made keeps ownership and destroys it when the function
  // returns.
  auto* screen = dynamic_cast<o_preForm*>(made.get());
  if (screen == nullptr) return kErr_No_Drill_Down_Form;

  screen->assign_perm(*perms);
  auto* data_form = dynamic_cast<O_Form*>(screen);
  if (data_form != nullptr) {
    O_Dict* dict = Get_Dict_By_Id(session_id, dict_id);
    // Only a user-defined dictionary is passed on; for others the form keeps the dictionary it
    // has.
    if (dict != nullptr && dict->Is_Dict_User_Defined() == kLogicTrue) data_form->SetDict_ID(dict->Id());
  }
  // Owner module, fire mode, forced permission loading and form parameter are all set before
  // Start_Form, so they are in place when the form's start code runs.
  screen->SetOwner_Module_Id(owner_module_id);
  screen->SetFire_Mode(ffmSlave);
  if (data_form != nullptr) {
    data_form->Setforce_load_perm(true);
    data_form->SetForm_Param(form_param);
  }
  screen->Start_Form(screen);
  screen->Set_Lang(language);
  // The form must not free itself on closing: made will delete it, and the key control is still
  // read after the screen has been shown.
  screen->F_release_On_Close = false;

  O_Control* key_control = data_form != nullptr ? data_form->Key_Control() : nullptr;
  // An empty key, or a form without a key control, skips this step and the screen opens as it
  // started.
  if (key_control != nullptr && !key.empty()) {
    key_control->SetAsText(key);
    key_control->DoBuffer2Screen(key_control->GetLanguage());
    // A key that fails validation is replaced by the control's initial data, so the screen does
    // not open on a rejected code.
    if (key_control->Force_DoValidate() != kLogicTrue) key_control->Init_Data();
  }
  screen->Set_Lang(language);
  screen->Show_Form(kLogicFalse, kLogicTrue);
  // Read once Show_Form has returned, so the caller gets the key as the user left it. Without a
  // key control the caller's value is unchanged.
  if (key_control != nullptr) key = key_control->GetAsText();
  return 0;
}

// If the viewer screen is not registered, nothing is shown and the caller is not told.
void Show_Image(const std::string& session_id, const T_Picture& picture, int width, int height) {
  std::unique_ptr<U_Abs_form> viewer = Create_Registered_Form("TTO_SHOW_IMAGE", nullptr, session_id);
  if (viewer == nullptr) return;
  viewer->Setsession_id(session_id);
  viewer->Start_Form(viewer.get());
  // Sizes are applied after the start and independently: width 800 with height 0 makes the viewer
  // 800 wide and leaves its height as it was.
  if (width >= 1) viewer->resize(width, viewer->height());
  if (height >= 1) viewer->resize(viewer->width(), height);
  if (auto* image = dynamic_cast<O_Image*>(viewer->Get_Control("Image_ctrl"))) image->SetPicture(picture);
  viewer->Show_Form(kLogicFalse, kLogicTrue);
}

void Set_Keyboard_Layout(T_Language language) { Set_Keyboard_Language(language); }

void Register_Forms_Process_Services() {
  // Static because its address is handed over and must stay valid after this function returns; a
  // repeated call registers the same object.
  static O_Forms_Process_Services services;
  Register_Process_Services(&services);
}

}  // namespace vdo
