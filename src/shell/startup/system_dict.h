// `TSystem_Dict`: the definition of the system module "00", the framework's
// own dictionaries (users and groups, dictionary types and values, close
// levels, saved reports, notifications, companies, amounts, dates, names
// and the other texts every screen may use). Each has `Use_System_Prefix`
// "0"; their captions and entity names in both languages.
//
// The definition is system_dict.json, in the definition form of
// modules/definition.h, compiled into the program. `Register_System_Dict`
// makes the data module once and registers its dictionaries as those of
// module "00" (modules/dll_module.h: the dictionaries leave the data module
// for the module dictionary list); `Free_System_Dict` frees the data module
// at the end of the run.
#pragma once

#include <string>

namespace vdo {

class TDLLModule;

// The id of the system module.
inline constexpr const char* kSystem_Module_Id = "00";
// The definition file's name, as load errors name it.
inline constexpr const char* kSystem_Dict_File = "system_dict.json";

// The data module of the system dictionaries while it exists; null before
// `Register_System_Dict` and after `Free_System_Dict`.
TDLLModule* System_Dict();
// Makes the data module when it does not exist, sets S_USER, S_Rep_Config
// and S_GROUP to no system prefix once more and registers every dictionary
// under module "00" (a second call registers nothing again). 0, or
// kDefinition_Load_Error with the load error in `error`.
int Register_System_Dict(std::string& error);
// Frees the data module (what it registered stays registered).
void Free_System_Dict();

}  // namespace vdo
