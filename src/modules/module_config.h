// Bringing a module into use for a session: its record made on first
// demand, its configuration row (S_CONFIG_TBL) read or written once per run,
// its definitions registered once, a company made current for the session;
// and the dictionary-module map (S_DICT_MODULE_TBL), which says which
// dictionaries are distributed into which module and so which extra code
// columns a module's tables carry.
//
// Module and company ids are bound in every statement; an id holding a
// control character is refused before anything is read. User-interface
// thread only.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/status.h"
#include "core/types.h"
#include "data/dict_list.h"
#include "data/table_info.h"
#include "session/companies.h"

namespace vdo {

// A module id holding a control character is refused with
// kErr_Invalid_Data (core/status.h).

// ---------------------------------------------------------------------------
// Module records

// The module ids whose configuration row has been read or written in this
// run (each once, upper-cased).
TStringList& Configured_Modules();

// The session's module record, else `Create_Module`.
O_Module* Get_Or_Load_Module(const std::string& session_id, const std::string& module_id);
// The session's module record when there is one; otherwise a new record,
// listed, then `Init_Once` with the run flag set for the application's main
// module.
O_Module* Create_Module(const std::string& session_id, const std::string& module_id);
// 0 at once when the module is initialised; otherwise `Load_Definitions`,
// and the module counts as initialised when that answered 0.
int Init_Once(O_Module& module, bool run);
// Reads the configuration row (not for a consolidation module nor module
// "00"), then registers the module's definitions. 0: a module without data
// module still counts as initialised.
int Load_Definitions(O_Module& module, bool run);
// 0 when the id was configured before in this run or S_CONFIG_TBL is
// missing; the row taken when found, written when missing (the write's
// status); kErr_Invalid_Data for an id holding a control character; or the
// status of a read that failed.
int Load_Module_Config(O_Module& module);
// Writes the module's row when S_CONFIG_TBL exists (the write's status);
// 0 without the table.
int Add_Config_Rec(const O_Module& module);
// The same for a temporary record of the id, named from the listed modules.
int Add_Module_Config_Rec(const std::string& session_id, const std::string& module_id);
// Configures the ids of the list (upper-cased) not configured before in this
// run, with one read for all of them; records are made for ids the session
// has none of, and rows written for ids without one. Ids configured before
// leave the list; an id holding a control character leaves it too and is
// reported in the error log. 0, or the status of the read.
int Load_Modules_Config(const std::string& session_id, TStringList& ids);
// The ids of the loaded, initialised and running modules, each once, then
// `Load_Modules_Config` with them.
int Load_Registered_Modules_Config(const std::string& session_id);
// Appends each source line upper-cased unless the target holds it.
void Merge_Module_Ids(const TStringList& source, TStringList& target);
// `Create_Module`, then its periods screen becomes the given one.
void Set_Module_Periods_Form(const std::string& session_id, const std::string& module_id,
                             const std::string& form_name);

// ---------------------------------------------------------------------------
// Companies

// Makes the company current for the session and module: company id, site
// prefix (when the company has one), dictionary permissions (all companies
// and users, the company for all users, the company for the session's
// user), the application's date type, and the consolidation company when
// it has one (which is loaded too). Null when the session has no record of
// the module or the company does not exist.
O_Company* Activate_Module_Company(const std::string& session_id, const std::string& module_id,
                                   const std::string& comp_id);
// Each title becomes the module's name in its language and three blanks
// when the module record exists; the company's name is appended when the
// company exists. 0 when either was found, else -1 (titles untouched).
int Get_Module_Comp_Names(const std::string& session_id, const std::string& module_id, const std::string& comp_id,
                          std::string& a_title, std::string& l_title);
// The session's display defaults take the active company's main company's
// defaults, then the company's own, then the logged-in user's.
void Apply_Company_Defaults(const std::string& session_id);

// ---------------------------------------------------------------------------
// Dictionary-module map

// The map: S_DICT_MODULE_TBL rows of one company (DICT_ID, DICT_MODULE_ID,
// MODULE_ID) ordered by DICT_MODULE_ID, DICT_ID.
O_Data_Table& Dict_Module_Map();
// Empties the map, so that the next need reads it again.
void Forget_Dict_Module_Map();
// Refills the map with the rows of the session's company. 0 (map untouched)
// without the table; kErr_Company_Not_Exist for a company id holding a
// control character; else the read's status.
int Load_Dict_Module_Table(const std::string& session_id);
// The dictionaries distributed into the module, in map order, marked
// distributed, into the emptied target; the map is loaded first when empty
// (its status is then the answer), and each owning module is brought into
// use. Unknown dictionaries are skipped.
int Fill_Module_Distr_Dicts(const std::string& session_id, const std::string& module_id,
                            O_module_Dict_List& target);
// `Fill_Module_Distr_Dicts` into the distributed-dictionary list.
int Load_Module_Distr_Dicts(const std::string& session_id, const std::string& module_id);
// Adds to the table the distribution columns ("DA_" + dictionary id, text,
// the code length but at least 50) of the dictionaries distributed into the
// table's module that it lacks. 0 without table info or dictionaries, else
// the status of `Add_Missing_Columns`.
int Add_Distr_Columns(const std::string& session_id, const O_Table_Info* info);
int Add_Distr_Columns_By_Name(const std::string& session_id, const std::string& table_name);

// Declares the columns of S_CONFIG_TBL and S_DICT_MODULE_TBL these routines
// read and write.
void Register_Module_Config_Schema();

}  // namespace vdo
