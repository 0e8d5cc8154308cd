// The table-bound grid's load file and its import from a file the user
// picks: the load file's name, the before and after events, and the
// choice of the import by the picked file's extension.
#include <filesystem>

#include "controls/base/qt_text.h"
#include "controls/services/entry_checks.h"
#include "controls/services/file_dialogs.h"
#include "controls/services/screen.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/excel_transfer.h"
#include "grids/tools/text_import.h"
#include "session/files.h"
#include "session/message_boxes.h"
#include "session/messages.h"

namespace vdo {

namespace {

// The existing file of that name, letter case ignored; "" when none.
std::string existing_file(const std::string& name) {
  if (name.empty()) return "";
  const std::string found = Find_Path_No_Case(name);
  std::error_code ignored;
  return std::filesystem::is_regular_file(found, ignored) ? found : std::string();
}

}  // namespace

std::string O_Grid::Get_Load_Ini_File_Name() {
  if (!F_Load_Ini_File_Name.empty()) return F_Load_Ini_File_Name;
  std::string name = Ctrl_Name() + ".ini";
  if (auto* screen = dynamic_cast<QObject*>(Get_Parent_preForm(this)))
    name = Upper_Text(From_QString(screen->objectName())) + "_" + name;
  return Get_Session_Path(session_id()) + "ini/" + name;
}

T_Logic O_Grid::do_before_load_from_file() {
  T_Logic ok = kLogicTrue;
  if (f_before_load_from_file) f_before_load_from_file(ok);
  return ok;
}

T_Logic O_Grid::do_after_load_from_file() {
  T_Logic ok = kLogicTrue;
  if (f_after_load_from_file) f_after_load_from_file(ok);
  return ok;
}

void O_Grid::Load_From_File() {
  if (do_before_load_from_file() != kLogicTrue) return;
  if (force_valid_current_form_control() != kLogicTrue) return;
  const std::string name = Get_Load_Ini_File_Name();
  std::string load_file = existing_file(name);
  if (load_file.empty()) {
    if (O_Entry_Services* form = Get_Parent_O_Form(this)) load_file = existing_file(form->Get_DE_Grid_Ini_File_Name());
  }
  if (load_file.empty()) {
    // The missing file's message in the first language; the second
    // language says which file is missing.
    Show_Message(GetLanguage(), Get_Message_No_AText(kErr_No_File) + " " + name, "The load file is missing " + name);
    return;
  }
  set_control_state_load_from_file();
  const std::string data_file = File_Dialogs().Open_File_Name(this, GetLanguage(),
                                                              "files (*.xls *.xlsx *.x* *.txt *.csv)");
  if (!data_file.empty()) {
    const std::string extension = Upper_Text(std::filesystem::path(data_file).extension().string());
    if (extension.find("XL") != std::string::npos)
      Import_Excel_File2Grid(load_file, data_file, this);
    else if (extension == ".TXT" || extension == ".CSV")
      Import_CSV_File2Grid(load_file, data_file, this);
  }
  do_after_load_from_file();
  clear_control_state_load_from_file();
}

}  // namespace vdo
