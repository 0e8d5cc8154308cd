// The shared parts of the user and group definition screens (see
// security_screen_kit.h).
#include "shell/users/security_screen_kit.h"

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/radio_group.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "forms/base/open_forms.h"
#include "forms/screens/de_form.h"
#include "grids/grid/table_grid.h"
#include "modules/menu_store.h"
#include "session/companies.h"
#include "session/perms.h"
#include "shell/security/permission_form.h"
#include "shell/users/config_form.h"

namespace vdo {

namespace {

// Holds the steps that the user and group definition screens share. One set of functions turns a
// radio entry into a letter and a user type and back. Another fills the "Modules" list and reads
// the choice, which also decides the module whose permissions are edited. Edited permissions
// gather in a list owned by the caller and reach the tables only when the save or delete helper
// walks that list. The rest checks member grid rows, opens the configuration screen and switches a
// global text setting for the length of a scope.
constexpr const char* kType_Letters[] = {"A", "C", "N", "I", "O"};
// The position of "N" in the letters above, which is also the radio entry. The order of that array
// is therefore fixed by the radio.
constexpr int kNormal_Type_Entry = 2;

// Null when the control is absent or is not a combo box; the callers here test for it.
O_PreComboBox* modules_list(O_DEForm& screen) { return dynamic_cast<O_PreComboBox*>(screen.Get_Control("Modules")); }

}  // namespace

// The bound 5 is the length of kType_Letters and must grow with it. An unchecked radio's -1 gives
// "N".
std::string Type_Letter_Of_Entry(int entry) { return entry >= 0 && entry < 5 ? kType_Letters[entry] : "N"; }

// Not a full inverse of User_Type_Of_Entry: types without an entry of their own also show as
// normal.
int Entry_Of_User_Type(T_User_Type type) {
  switch (type) {
    case utADMIN_USER: return 0;
    case utMODULE_COMPANY_SUPER_USER: return 1;
    case utDATA_ENTRY_USER: return 3;
    case utQUERY_REPORT_USER: return 4;
    default: return kNormal_Type_Entry;
  }
}

// Goes through the letter, so Letter2User_Type stays the one place that ties letters to types.
// Entry 7, for example, becomes "N" first.
T_User_Type User_Type_Of_Entry(int entry) { return Letter2User_Type(Type_Letter_Of_Entry(entry)); }

std::string Type_Radio_Letter(const o_radiogroupbox* radio) {
  return Type_Letter_Of_Entry(radio != nullptr ? radio->GetRadioChecked() : kNormal_Type_Entry);
}

void Get_Type_Radio_Letter(O_PreControl* sender) {
  auto* radio = dynamic_cast<o_radiogroupbox*>(sender);
  // With nothing checked the texts stay as they are, instead of becoming the "N" that
  // Type_Radio_Letter would return.
  if (radio == nullptr || radio->GetRadioChecked() < 0) return;
  const std::string letter = Type_Radio_Letter(radio);
  radio->SetAText(letter);
  radio->SetLText(letter);
}

void Init_Start_Lang(O_PreControl* sender) {
  auto* lang = dynamic_cast<O_Control*>(sender);
  if (lang == nullptr) return;
  lang->SetAsText(Main_Data().Lang_Mode == English ? "1" : "0");
  if (Main_Data().Lang_Mode != BILENGUAL) lang->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
}

void Fill_Security_Modules(O_DEForm& screen) {
  O_PreComboBox* modules = modules_list(screen);
  if (modules == nullptr) return;
  const std::string session = screen.Getsession_id();
  // Emptied first, so a second call does not list the modules twice.
  modules->SetItems_Count(0);
  const TStringList& ids = Registered_Module_Ids();
  if (ids.empty()) {
    const std::string own = screen.GetOwner_Module_Id();
    const O_Module* module = Get_Module(session, own);
    modules->Add_Item(own, own, module != nullptr ? module->Module_Name().AText() : own,
                      module != nullptr ? module->Module_Name().LText() : own);
  } else {
    for (const std::string& id : ids) {
      if (Trim_Text(id) == "00") continue;
      const O_Module* module = Get_Module(session, id);
      if (module == nullptr || module->Consolid_Module() == kLogicTrue) continue;
      modules->Add_Item(module->Module_Id(), module->Module_Id(), module->Module_Name().AText(),
                        module->Module_Name().LText());
    }
  }
  // The selection has to come before the last line, which reads it back. If every registered
  // module was skipped, the list is empty and the owner module stays what it was.
  if (modules->Items_Count() > 0) modules->SetSelected_Item(0);
  if (modules->Items_Count() < 2) modules->Disable_Ctrl();
  screen.SetOwner_Module_Id(Chosen_Security_Module(screen));
}

std::string Chosen_Security_Module(O_DEForm& screen) {
  if (O_PreComboBox* modules = modules_list(screen)) {
    const int index = modules->GetSelected_Item();
    // The index is checked against both ends, so an empty list or no selection falls through to
    // the owner module.
    if (index >= 0 && index < modules->Items_Count()) return Trim_Text(modules->buffer_atext(index));
  }
  return screen.GetOwner_Module_Id();
}

void Edit_Cached_Menu_Perms(O_DEForm& screen, const std::string& obj_type, const std::string& id,
                            O_Main_Menu_Perm_list& lists) {
  std::string aname;
  std::string lname;
  if (auto* name = dynamic_cast<O_Control*>(screen.Get_Control("USER_NAME_Ctrl"))) {
    aname = name->GetAText();
    lname = name->GetLText();
  }
  O_PreComboBox* modules = modules_list(screen);
  // No list, no selection and entry 0 all count as the first module.
  const bool first = modules == nullptr || modules->GetSelected_Item() <= 0;
  Show_Permission_Form(screen.Getsession_id(), Chosen_Security_Module(screen), id, aname, lname, obj_type,
                       utNORMAL_USER, lists, first ? kLogicTrue : kLogicFalse, screen.GetLanguage());
}

int Save_Cached_Menu_Perms(const std::string& session_id, const O_Main_Menu_Perm_list& lists,
                           const std::string& comp_id, const std::string& obj_type, const std::string& id) {
  int rc = 0;
  // The loop ends at the first nonzero rc. Lists written before it are not undone here, so that is
  // left to the caller.
  for (int i = 0; i < lists.count() && rc == 0; ++i)
    if (const O_main_Menu_Perm* list = lists.Get_Item(i)) rc = Save_User_Menu_Perms(session_id, *list, comp_id, obj_type, id);
  return rc;
}

int Delete_Cached_Menu_Perms(const std::string& session_id, const O_Main_Menu_Perm_list& lists,
                             const std::string& comp_id, const std::string& obj_type, const std::string& id) {
  int rc = 0;
  // Stops in the same way as the save, and passes over null entries.
  for (int i = 0; i < lists.count() && rc == 0; ++i)
    if (const O_main_Menu_Perm* list = lists.Get_Item(i))
      rc = Delete_User_Menu_Perms(session_id, *list, comp_id, obj_type, id);
  return rc;
}

int Show_Member_Names(const std::string& session_id, O_Grid& grid, const std::string& obj_type,
                      const std::string& id_col, const std::string& name_col, int row) {
  O_Flds keys;
  keys.Add_Text_Fld("OBJ_TYPE", obj_type);
  // Groups and users share S_USER_TBL, so a group's id is also looked up under USER_ID and only
  // OBJ_TYPE tells them apart.
  keys.Add_Text_Fld("USER_ID", Trim_Text(grid.Get_atext(id_col, row)));
  O_Flds found;
  const int rc = Get_Table_Rec(session_id, "S_USER_TBL", &keys, &found, "");
  // The names are written on failure too, so a row whose id was changed to an unknown one does not
  // keep the former name.
  grid.Set_atext(name_col, row, rc == 0 ? found.get_text("ANAME") : std::string());
  grid.Set_ltext(name_col, row, rc == 0 ? found.get_text("LNAME") : std::string());
  return rc == 0 ? 0 : kErr_Code_Not_In_Master;
}

int Check_Member_Row(const std::string& session_id, O_Grid& grid, const std::string& obj_type,
                     const std::string& id_col, const std::string& name_col, int row) {
  const std::string id = Trim_Text(grid.Get_atext(id_col, row));
  if (id.empty()) return 0;
  if (const int rc = Show_Member_Names(session_id, grid, obj_type, id_col, name_col, row); rc != 0) return rc;
  // Grid rows count from 1, and the row itself is left out. With "G1" in row 1, typing "G1 " in
  // row 3 is trimmed, matches and is refused.
  for (int other = 1; other <= grid.Row_Count(); ++other)
    if (other != row && Trim_Text(grid.Get_atext(id_col, other)) == id) return kErr_Duplicated_Data;
  return 0;
}

TConfig_form* Open_Config_Form(const std::string& session_id) {
  o_preForm* open = Find_Open_Form("CONFIG_FORM");
  auto* config = dynamic_cast<TConfig_form*>(open != nullptr ? open : Create_Form_By_Id("CONFIG_FORM", session_id));
  // Only a newly made screen is started, since starting one already open would lose its settings.
  if (config != nullptr && open == nullptr) config->Start_Form(config);
  return config;
}


// The old value is saved before the switch, so scopes can nest: the inner one puts back kLogicTrue
// and the outer one the original value.
Non_Printable_Scope::Non_Printable_Scope() : before_(Main_Data().Use_Non_Printable_Char) {
  Main_Data().Use_Non_Printable_Char = kLogicTrue;
}

Non_Printable_Scope::~Non_Printable_Scope() { Main_Data().Use_Non_Printable_Char = before_; }

}  // namespace vdo
