// The distribution module's definition `TDS_SYSTEM`, module "SA": the data
// module that carries its numbered messages (`DS_Messages` at offset 20000,
// `SA_Messages` at 1200), its 80 dictionaries, its field transactions
// (`DS_Flds_Trans`), its linked modules (`DS_Linked_Modules`: GL, AR, ST,
// TX, AP, PU, CB, LC, MB) and its eight design-time menus (`DS_Main_Menu`,
// `ds_menu_ship`, `DS_SC_Main_Menu`, `DS_MENU_EXT_I`, `DS_MENU_EXT_E`,
// `DS_MENU_O`, `DS_MENU_WEB`, `DS_MENU_AUTO_OP`, in that order).
//
// The definition is ds_system.json, in the definition form of
// modules/definition.h, compiled into the program. The bonus run, the
// network tools and the screens all need its messages and dictionaries, so
// it lives with the distribution core; the shell only creates it (last of
// the definitions) and registers it when module "SA" is initialised.
//
// Registration (modules/dll_module.h) copies the messages into the message
// table, the dictionaries into the module dictionary list and the field
// transactions into their list, once per run. The linked modules whose
// definitions are not part of the program are noted in the error log.
#pragma once

#include <string>
#include <string_view>

namespace vdo {

class TDLLModule;

// The module id of the distribution module.
inline constexpr const char* kDS_Module_Id = "SA";
// The definition file's name, as load errors name it.
inline constexpr const char* kDS_System_File = "ds_system.json";

// The definition text (UTF-8 JSON) as compiled in.
std::string_view DS_System_Definition();

// Makes `TDS_SYSTEM` from its definition and lists it among the data
// modules; while it is listed, a later call hands back the same one. Null,
// with the load error in `error`, when the definition does not load.
TDLLModule* Create_DS_SYSTEM(std::string& error);

// Makes `TDS_SYSTEM` when it is not listed, then registers module "SA"
// (`Register_Module_By_Id` with the run flag): 0, or the load error
// (kDefinition_Load_Error, the text in `error`), or the registration's
// answer. Registering again changes nothing.
int Register_DS_SYSTEM(bool run, std::string& error);

}  // namespace vdo
