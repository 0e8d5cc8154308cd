// The session's main menu, dictionary relations, captions and icon; see
// session_menu.h.
#include "shell/startup/session_menu.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/globals.h"
#include "core/lines.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/schema.h"
#include "modules/main_menu.h"
#include "modules/menu_rows.h"
#include "modules/module_menus.h"
#include "session/basic_session.h"
#include "session/files.h"
#include "session/sys_params.h"
#include "shell/startup/system_menu.h"

namespace vdo {
// Prepares what a session shows and knows at its start: the main menu merged from the suite and
// its modules, the relation marks on the dictionaries, and the window icon. Load_Session_Main_Menu
// hands the active menu to the builder. Menu and relations are both read for the session's
// company, so that company must be set first. The table declarations have to be registered before
// the schema is made, as the relation query reads one of those tables.
void Build_Session_Main_Menu(o_main_menu& menu, const std::string& session_id, const std::string& sub_menu_id) {
  const std::string comp_id = Get_Session_Comp_Id(session_id);
  menu.SetComp_Id(comp_id);
  menu.Setsession_id(session_id);
  menu.Setsub_menu_id(sub_menu_id);
  Add_Suite_Menus(menu);
  TStringList modules;
  // Module "00" is left out here because its rows are added last; the size of the remaining list
  // also decides below whether the menu takes a module's id.
  for (const std::string& id : Init_Module_Ids())
    if (id != "00") modules.push_back(id);
  for (const std::string& module_id : modules) {
    Load_Module_Comp_Menu(session_id, module_id, comp_id, sub_menu_id);
    // A module with no menu listed for this company and sub-menu simply adds nothing.
    if (const o_main_menu* listed = Main_Menus().Get_Module_Comp_Menu(module_id, comp_id, sub_menu_id))
      Add_Module_Menu_To_Active(*listed);
    // With one module the menu is that module's (the merge would leave the
    // listed menu's own id).
    if (modules.size() == 1) {
      if (!Trim_Text(sub_menu_id).empty()) menu.Setsub_menu_id(sub_menu_id);
      menu.SetId(module_id);
      menu.SetModule_Id(module_id);
    }
  }
  // Waits until the modules are merged, since a top menu empty before may have been filled by one
  // of them. The system menu and the rows of "00" come after and are not touched by this removal.
  Remove_Empty_Top_Menus(menu);
  Build_System_Menu(menu);
  Load_Module_Menu_Rows("00", comp_id, menu);
}

int Load_Session_Main_Menu(const std::string& session_id, const std::string& sub_menu_id) {
  o_main_menu* menu = Active_Main_Menu();
  if (menu == nullptr) return -1;
  Build_Session_Main_Menu(*menu, session_id, sub_menu_id);
  return 0;
}

int Load_Dict_Relations(const std::string& session_id, const std::string& condition) {
  // A database without the table has no relations, which is no failure.
  if (Check_Table_Exist(session_id, "S_OBJ_DEF_DETAIL_TBL") != 0) return 0;
  O_Query query;
  query.SQL() = {"Select BASE_DICT_ID,DETAIL_DICT_ID", "from &S_OBJ_DEF_DETAIL_TBL", "Where COMP_ID = :MP_COMP_ID",
                 "And OWNER = :MP_OWNER"};
  // The condition becomes part of the SQL text, unlike the two bound values, so it must be a
  // complete expression without its own leading "And".
  if (!Trim_Text(condition).empty()) query.SQL().push_back("And " + condition);
  // Grouping yields each base and detail pair once.
  query.SQL().push_back("Group By BASE_DICT_ID,DETAIL_DICT_ID");
  query.SQL().push_back("Order By BASE_DICT_ID,DETAIL_DICT_ID");
  query.Params().Set_Text("MP_COMP_ID", Get_Session_Comp_Id(session_id));
  query.Params().Set_Text("MP_OWNER", "DICT_REL");
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    std::unique_ptr<O_Flds> row = query.GetFlds();
    const std::string base_id = Trim_Text(row->get_text("BASE_DICT_ID"));
    O_Dict* base = base_id.empty() ? nullptr : Get_Dict_By_Id(session_id, base_id);
    if (base == nullptr) continue;
    // The base is marked before the detail is looked up, so it keeps its mark even when the detail
    // dictionary is unknown and the row is skipped.
    base->Sethas_base_relation(true);
    const std::string detail_id = Trim_Text(row->get_text("DETAIL_DICT_ID"));
    O_Dict* detail = detail_id.empty() ? nullptr : Get_Dict_By_Id(session_id, detail_id);
    if (detail == nullptr) continue;
    detail->Sethas_detail_relation(true);
    TStringList items;
    // A base id may hold several ids: "A;B" puts A and B on the detail's list, and a later row
    // "B;C" adds only C. Empty pieces are dropped, and loading again adds no duplicates.
    Split_Delimited_Into(base_id, ';', items);
    for (const std::string& item : items) {
      TStringList& list = detail->detail_relation_base_list();
      if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
  }
  return 0;
}

void Register_Startup_Schema() {
  // Must run before the schema is created or upgraded; Run_Program calls it ahead of
  // prepare_database.
  Add_Table_Schema_Columns("S_DICT_TYPE_TBL",
                           {Text_Col("COMP_ID", 10), Text_Col("DICT_TYPE_ID", 20), Text_Col("DATA_TYPE", 1),
                            Date_Col("ADD_DATE"), Text_Col("ADD_TIME", 12)},
                           {"COMP_ID", "DICT_TYPE_ID"});
  Add_Table_Schema_Columns("S_OBJ_DEF_DETAIL_TBL",
                           {Text_Col("COMP_ID", 10), Text_Col("OWNER", 20), Text_Col("BASE_DICT_ID", 40),
                            Text_Col("DETAIL_DICT_ID", 40)},
                           {"COMP_ID", "OWNER", "BASE_DICT_ID", "DETAIL_DICT_ID"});
  // The language the program starts in, per module (empty: as it was).
  Add_Table_Schema_Columns("S_CONFIG_TBL", {Text_Col("MODULE_ID", 10), Text_Col("START_LANG", 2)}, {"MODULE_ID"});
}

int Load_Captions_Category(const std::string& /*session_id*/, const std::string& /*category*/) { return 0; }

int Load_Session_Captions(const std::string& session_id) {
  Load_Captions_Category(session_id, Get_Session_Main_Params(session_id).Caption_Text_Category());
  return 0;
}

std::string App_Icon_File(const std::string& session_id, const std::string& name) {
  // Loading and saving share this path, so a saved icon is found again under the same name.
  return Find_Path_No_Case(Get_Session_Path(session_id) + "IMAGES/PROG/" + name + ".ico");
}

int Load_App_Icon(const std::string& session_id, const std::string& name) {
  const std::string file = App_Icon_File(session_id, name);
  if (!std::filesystem::is_regular_file(file)) return kErr_No_File;
  const QIcon icon(QString::fromStdString(file));
  // A QIcon made from a file name can be non-null though its image is unreadable, hence the test
  // for sizes. Such a file leaves the current icon in place and still answers 0.
  if (!icon.isNull() && !icon.availableSizes().isEmpty()) QApplication::setWindowIcon(icon);
  return 0;
}

int Save_App_Icon(const std::string& session_id, const std::string& name) {
  const std::string file = App_Icon_File(session_id, name);
  if (Force_File_Dir(file) != kLogicTrue) return -1;
  const QIcon icon = QApplication::windowIcon();
  const QList<QSize> sizes = icon.availableSizes();
  // An icon that reports no sizes is asked for 32 by 32.
  const QSize size = sizes.isEmpty() ? QSize(32, 32) : sizes.last();
  // An empty pixmap, or a Qt without its ICO writer, makes `save` answer false and gives -1.
  return icon.pixmap(size).save(QString::fromStdString(file), "ICO") ? 0 : -1;
}

}  // namespace vdo
