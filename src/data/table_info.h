// The table catalogue: one `O_Table_Info` per table of the system, found by
// the neutral name that SQL writes after "&" ("&S_USER_TBL") or by its short
// table id, together with the permanent memo of names looked up in vain.
//
// The system tables (core of the catalogue) join it before its first use:
// every routine here that reads or adds to the catalogue makes sure of
// that. The entries and their ownership: data/table_info_entry.h. The
// run-time entries that rows of S_SYS_TABLE_TBL add or override, and the
// lookup that reads them: data/table_info_load.h.
//
// Lookups by name ignore case and hand back entries the caller must not
// free. Nothing here is locked: the catalogue is used on the one
// user-interface thread.
#pragma once

#include <string>

#include "data/table_info_entry.h"

namespace vdo {

// The catalogue (with the system tables in it).
O_Tables_Info& Tables_Info();

// A new entry appended to the catalogue (always, like every entry made by a
// data module), then named. Never null.
O_Table_Info* Create_Table_Info(const std::string& name = "");
// Takes the entry out of the catalogue and frees it; nothing for an entry
// the catalogue does not hold.
void Free_Table_Info(O_Table_Info* info);

// ---- Lookups

// The first entry whose name equals the name, ignoring case; null for an
// empty name.
O_Table_Info* Find_Table_Info_By_Name(const std::string& name);
// The first entry whose `GetTable_Id` equals the upper-cased id and whose
// `GetModule_Id` equals the module exactly; null for an empty id.
O_Table_Info* Find_Table_Info_By_Module_Id(const std::string& module_id, const std::string& table_id);
// The same, null when the id is blank.
O_Table_Info* Find_Table_Info_By_Id(const std::string& module_id, const std::string& table_id);

// The memo of names looked up and not found: it only grows while the
// program runs, and a recorded name stays missing even when an entry of
// that name is created later.
bool Is_Missing_Table_Name(const std::string& name);
void Add_Missing_Table_Name(const std::string& name);

// The lookup of every table macro: null for a blank or recorded missing
// name, else `Find_Table_Info_By_Name`.
O_Table_Info* Get_Table_Info(const std::string& session_id, const std::string& name);

}  // namespace vdo
