// The click road of the shell's menu items, the outside programs and their
// parameter files.
#include "shell/menus/active_menu.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "controls/base/qt_text.h"
#include "core/enums.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "forms/base/form_prop.h"
#include "forms/base/open_forms.h"
#include "forms/base/pre_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/engine/data_form.h"
#include "session/files.h"
#include "session/message_boxes.h"
#include "session/users.h"
#include "shell/menus/menu_gate.h"
#include "shell/menus/click_services.h"

namespace vdo {

namespace {

// Carries a menu click from the item to its outcome. The click passes a chain of steps (gate,
// named event, screen, outside program), and a step that returns 0 has dealt with it, so the later
// ones are skipped. The last step looks for a program file, writes the parameter file and hands
// both paths to the starter. The starter and the programs folder are shared state of this unit,
// changed through their two setters and read anew at each use.
O_Program_Starter g_default_starter;
O_Program_Starter* g_starter = nullptr;
std::string g_programs_folder;

// The file under the programs folder, found without regard to case; "" when
// it does not exist.
std::string existing_program(const std::string& name) {
  if (Trim_Text(name).empty()) return "";
  const std::string path = Find_Path_No_Case(Module_Programs_Folder() + name);
  std::error_code ec;
  // The error_code overload makes a path that cannot be examined count as missing instead of
  // throwing.
  return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

std::string perm_letters(const O_Perms& perms) {
  struct Letter {
    T_Perm_Type type;
    char letter;
  };
  // The letters come out in the order of this table: add and print permission alone give "IP".
  static const Letter kLetters[] = {{ptADD_PERM, 'I'},  {ptUPD_PERM, 'U'},    {ptDEL_PERM, 'D'},
                                    {ptDISP_PERM, 'V'}, {ptPRN_PERM, 'P'},    {ptACCESS_PERM, 'A'},
                                    {ptCustomize_Report_Perm, 'C'}};
  std::string letters;
  for (const Letter& l : kLetters)
    if (perms.Get_Logic(l.type) == kLogicTrue) letters += l.letter;
  return letters;
}

// Writes the whole text to the file, appended, created owner-only.
bool append_owner_only(const std::string& path, const std::string& text) {
  // The mode 0600 takes effect only when the file is created; an existing file keeps its mode and
  // is extended. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  // One write may take only part of the text, so each round goes on from `done`. An interrupted
  // call is repeated; another failure leaves `done` short, which the return value reports.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The close stands first in the condition so that the descriptor is released after a short write
  // too.
  return ::close(fd) == 0 && done == text.size();
}

}  // namespace

bool O_Program_Starter::Start_Program(const std::string& program, const std::string& argument) {
  // The argument is one list element, so a path with spaces still reaches the program as a single
  // argument.
  return QProcess::startDetached(To_QString(program), QStringList{To_QString(argument)});
}

O_Program_Starter* Register_Program_Starter(O_Program_Starter* starter) {
  O_Program_Starter* before = g_starter;
  // Only the pointer is kept: the caller owns the starter and must keep it alive while it is
  // registered.
  g_starter = starter;
  return before;
}

std::string Module_Programs_Folder() {
  return g_programs_folder.empty() ? Exe_Folder() + "Forms/" : g_programs_folder;
}

void Set_Module_Programs_Folder(const std::string& folder) {
  // "/opt/progs" is stored as "/opt/progs/". An empty folder stays empty, since that is the mark
  // for the default.
  g_programs_folder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// ---------------------------------------------------------------------------
// The click

void O_Active_Menu_Item::Menu_Click(O_Menu_Item* Sender) {
  (void)Sender;
  if (Count() > 0) return;
  if (Menu_Gate().ProcessMenu(*this) != kLogicTrue) return;
  // An event that leaves 0 ends the click. With no event (-1), or another result, the click goes
  // on to the screen.
  if (Fire_Menu_Event() == 0) return;
  // A refusal for want of permission returns 0 as well, so a refused item does not fall through to
  // an outside program.
  if (Fire_Form() == 0) return;
  Run_Module_Program();
}

int O_Active_Menu_Item::Fire_Menu_Event() {
  const std::string form_id = Form_id();
  if (form_id.empty()) return -1;
  int result = -1;
  // Events are looked up by the upper-cased form id. An event that itself leaves -1 cannot be told
  // from no event here.
  if (!Run_Named_Event(Upper_Text(form_id), this, result)) return -1;
  return result;
}

int O_Active_Menu_Item::Fire_Form() {
  // Lives until the method returns, so timers and mail polling resume on the early returns too.
  Screen_Opening_Pause pause;
  std::string form_id = Form_id();
  Start_Trace_Lines("fire form " + form_id);
  const std::string session = session_id();
  const bool fresh = new_from() == kLogicTrue;

  // The screen's id: the item's, else the master dictionary's screen for
  // the item's module.
  if (!Form_Class_Exists("T" + Trim_Upper(form_id)) && Dict() != nullptr && !Dict()->Master_Dict_Id.empty()) {
    // Reached only when the item's own id has no screen class; the master's screen replaces the id
    // only if its class exists.
    if (O_Dict* master = Get_Dict_By_Id(session, Dict()->Master_Dict_Id)) {
      const std::string master_form = master->Module_Form_Id(Module_Id());
      if (Form_Class_Exists("T" + Trim_Upper(master_form))) form_id = master_form;
    }
  }
  // A form id "inv_form " gives the class name "TINV_FORM".
  const std::string class_name = "T" + Trim_Upper(form_id);
  // 1 sends the click on to the outside program. The id is tested by itself because a blank one
  // would still give the class name "T".
  if (Trim_Text(form_id).empty() || !Form_Class_Exists(class_name)) return 1;

  // A data-entry screen without any permission is refused before it exists.
  if (Form_Class_Kind(class_name) == fkData_Entry && Perm().Has_One_True() != kLogicTrue) {
    Show_Error_No(Language(), kErr_No_Permission);
    return 0;
  }
  o_preForm* form = fresh ? Create_Form_By_Id(form_id, session) : Get_Form_By_Id(form_id, session);
  if (form == nullptr) return 1;

  // Only O_Form screens take the item's group, module and permissions below; other screens get at
  // most the language and are shown.
  auto* entry = dynamic_cast<O_Form*>(form);
  if (entry == nullptr) {
    // Any other screen is started and shown in the menu's language: shown
    // unstarted, a dialog knows neither its user nor its rules.
    if (Language() != LANG_NONE) form->Set_Lang(Language());
    form->Show_Form(kLogicTrue, kLogicFalse);
    return 0;
  }
  if (Forms_To_Tabs(session)) entry->Assign_Form2Tab();
  entry->Setsession_id(session);
  if (entry->Form_Prop() != nullptr) entry->Form_Prop()->Setrelease_On_Close(true);
  if (Perm().Has_One_True() != kLogicTrue) {
    // Another class of the same id answered: refused, nothing shown.
    Show_Error_No(Language(), kErr_No_Permission);
    return 0;
  }
  // An item without a menu leaves the screen's language mode as it is.
  if (main_menu() != nullptr) entry->SetLang_Mode(main_menu()->Lang_Mode());
  if (Language() != LANG_NONE) entry->Set_Lang(Language());
  entry->SetGroup_Id(Group_Id());
  entry->SetModule_Id(Module_Id());
  entry->SetOwner_Module_Id(Module_Id());
  // The item's values go in before the show, so the screen opens with them already set.
  Apply_Menu_Item_To_Form(entry, this);
  entry->Show_Form_Mode(kLogicFalse, kLogicTrue);
  Add_Trace_Line("form is showed  " + form_id);
  return 0;
}

// ---------------------------------------------------------------------------
// Outside programs

std::string O_Active_Menu_Item::Module_Program_File() {
  // A program name set on the item is final: when its file is missing the answer is "", without
  // trying the derived names.
  const std::string exe = Trim_Text(Exe_Name());
  if (!exe.empty()) {
    // A name with a slash is taken as a path of its own, not as one under the programs folder.
    if (exe.find('/') != std::string::npos) {
      std::error_code ec;
      return std::filesystem::is_regular_file(Find_Path_No_Case(exe), ec) ? Find_Path_No_Case(exe) : "";
    }
    return existing_program(exe);
  }
  // The first existing file wins. With form id "INV", dictionary "ITEM" and module "20" the order
  // is INV.exe, ITEM.exe, 20Module.exe, then the same pattern with the dictionary's module.
  std::string found;
  std::string dict_module;
  const std::string form_id = Form_id();
  if (!form_id.empty()) found = existing_program(form_id + ".exe");
  if (found.empty() && !Dict_Id().empty() && Dict() != nullptr) {
    found = existing_program(Dict()->Id() + ".exe");
    dict_module = Dict()->Module_Id;
  }
  if (found.empty()) found = existing_program(Module_Id() + "Module.exe");
  if (found.empty() && !dict_module.empty()) found = existing_program(dict_module + "Module.exe");
  return found;
}

void O_Active_Menu_Item::Run_Module_Program() {
  const std::string program = Module_Program_File();
  if (program.empty()) {
    // Neither a screen nor a program answers the item: the user is told
    // "Form is not exist".
    Show_Error_No(Language(), kErr_No_Drill_Down_Form);
    return;
  }
  const std::string params = Write_Program_Params();
  // The program is started only with a parameter file; if that could not be written, the click
  // ends here.
  if (params.empty()) return;
  O_Program_Starter& starter = g_starter != nullptr ? *g_starter : g_default_starter;
  starter.Start_Program(program, params);
}

std::string O_Active_Menu_Item::Write_Program_Params() {
  const std::string session = session_id();
  // MODULE_ID becomes the dictionary's module when the item's dictionary is found, while
  // OWNER_MODULE_ID stays the item's own.
  std::string module_id = Module_Id();
  if (!Dict_Id().empty())
    if (O_Dict* dict = Get_Dict_By_Id(session, Dict_Id())) module_id = dict->Module_Id;
  T_Language_Mode mode = main_menu() != nullptr ? main_menu()->Lang_Mode() : BILENGUAL;
  // LANGUAGE is 0 for Arabic and 1 for every other value, LANG_NONE included.
  const TStringList lines = {
      "MODULE_ID=" + module_id,
      "OWNER_MODULE_ID=" + Module_Id(),
      "COMP_ID=" + Get_Session_Comp_Id(session),
      "USER_ID=" + Get_Session_User_Id(session),
      "PATH=" + Get_Session_Path(session),
      "LANGUAGE=" + std::to_string(Language() == ARABIC ? 0 : 1),
      "LANG_MODE=" + std::to_string(static_cast<int>(mode)),
      "FORM_PARAM=" + Form_Param(),
      "DICT_ID=" + Dict_Id(),
      "FORM_ID=" + Form_id(),
      "PERM=" + perm_letters(Perm()),
      "USER_TYPE=" + User_Type2Letter(Current_User().Local_User_Type()),
      "CONSOLED_COMP_ID=" + Get_Session_Consolid_Comp_Id(session),
  };
  const std::string folder = Find_Path_No_Case(Module_Programs_Folder() + "TMP");
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    // Missing parent folders get the default mode; only the last folder is made with 0700. EEXIST
    // is accepted because another process may have made it since the test.
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
  }
  // A fresh id in the name gives each start its own file, so programs started in a row do not
  // share parameters.
  const std::string path = folder + "/Tmp" + New_Unique_Id() + ".tmp";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return append_owner_only(path, text) ? path : std::string();
}

// ---------------------------------------------------------------------------
// The menu

std::unique_ptr<O_Menu_Item> O_Active_Main_Menu::Create_Menu_Item() {
  // Making the items here is what gives this menu's items the click handling above.
  return std::make_unique<O_Active_Menu_Item>(this);
}

O_Active_Main_Menu& Active_Shell_Menu() {
  // The initializer runs once, so the menu is registered as the active one before the first caller
  // gets it. It is never deleted, so no destructor runs on it at exit.
  static O_Active_Main_Menu* menu = [] {
    auto* made = new O_Active_Main_Menu();
    Set_Active_Main_Menu(made);
    return made;
  }();
  return *menu;
}

}  // namespace vdo
