// What the application object does with a logged-in session before it shows
// the main window: the session's main menu (the module menus of the company,
// the system tools menu, the stored rows of the system module "00"), the
// dictionary relations of the company, and the caption-text step.
#pragma once

#include <string>

namespace vdo {

class o_main_menu;

// Builds the active main menu for the session (nothing and -1 without one);
// see `Build_Session_Main_Menu`. 0.
int Load_Session_Main_Menu(const std::string& session_id, const std::string& sub_menu_id);
// Builds `menu` for the session, in this order: the menu takes the
// session's company, session and sub-menu id; the suites' entries; for
// every initialised module but "00", its company menu is built, listed and
// merged into the active main menu (with one module the menu takes that
// module's id and module id, and the sub-menu id when given); top-level
// entries without sons are freed; the system tools menu is added; the
// stored rows of module "00" for the company are added last, a row
// replacing a tools item of the same id. `menu` must be the active main
// menu.
void Build_Session_Main_Menu(o_main_menu& menu, const std::string& session_id, const std::string& sub_menu_id);

// Marks the session's dictionaries related by the company's S_OBJ_DEF_DETAIL_TBL
// rows of owner "DICT_REL": a base dictionary that exists gets
// `has_base_relation`, and then a detail dictionary that exists gets
// `has_detail_relation` and the base id's items in its
// `detail_relation_base_list`. A row whose base dictionary does not exist
// marks neither. `condition` is extra neutral SQL without values. 0 when
// the table is missing or the query opened; else the open's status.
int Load_Dict_Relations(const std::string& session_id, const std::string& condition);

// The caption texts of a caption category for the session. No category
// has texts of its own yet: nothing is loaded and the captions stay as
// registered. 0.
int Load_Captions_Category(const std::string& session_id, const std::string& category);
// The caption texts of the session's caption category (its system
// parameter S_CAPTION_TEXT_CATEGORY) through `Load_Captions_Category`. 0.
int Load_Session_Captions(const std::string& session_id);

// The application's icon file: the session's data path + "IMAGES/PROG/" +
// name + ".ico" (folders and file found without regard to case).
std::string App_Icon_File(const std::string& session_id, const std::string& name);
// Sets the application's icon from that file: 0 (a file that does not load
// leaves the icon as it was), or kErr_No_File when the file does not exist.
int Load_App_Icon(const std::string& session_id, const std::string& name);
// Writes the application's icon into that file, its folder made first. 0,
// or -1 when it could not be written.
int Save_App_Icon(const std::string& session_id, const std::string& name);

// Declares the columns the start-up reads of S_DICT_TYPE_TBL (the tools
// menu's dictionary types), S_OBJ_DEF_DETAIL_TBL (the relations) and
// S_CONFIG_TBL (the starting language), so that `Create_Or_Upgrade_Schema`
// makes them.
void Register_Startup_Schema();

}  // namespace vdo
