// The run-time entries of the table catalogue: the rows of S_SYS_TABLE_TBL
// that add entries or override declared ones, read on demand by the lookup
// that may need them, and written back from the entries.
//
// The rows are read and written through the query object and the statement
// builders (data/query.h, data/record_save.h): every value is bound.
#pragma once

#include <string>

#include "core/field_list.h"
#include "core/types.h"
#include "data/table_info.h"

namespace vdo {

// ---- The module lookup

// The entry of a name, or of a table id of the module; the first time a
// name is not found, the rows of S_SYS_TABLE_TBL are loaded and searched;
// a name still not found is recorded as missing for the rest of the run.
O_Table_Info* Find_Module_Table_Info(const std::string& session_id, const std::string& module_id,
                                     const std::string& name);

// ---- Entries from S_SYS_TABLE_TBL

// Reads the rows of S_SYS_TABLE_TBL ordered by TABLE_INFO_NAME: each row
// overrides the entry of its name, or makes a new one (`Table_Info_From_Flds`).
// Returns the existence status of the table (then nothing is read and the
// rows count as not loaded), else the status of the query's select: 0;
// kErr_Sql_Exec (-1059) when the database refused it; kErr_Cannot_Open
// (-1031) when there was no connection to run it on (data/query.h). A
// failed select leaves the catalogue as it was.
int Load_Sys_Table_Infos(const std::string& session_id);
// Whether the rows have been loaded in this run.
bool Sys_Table_Infos_Loaded();

// Writes the entry's row of S_SYS_TABLE_TBL (updated when a row of its name
// exists, else inserted, with module the entry's module): TABLE_INFO_NAME,
// MODULE_ID, COMP_ID "NO", DICT_ID, DB_TYPE (its digit), TABLE_ID,
// IS_VISIBLE, ANAME and LNAME; `Is_Consolid` and the connection record are
// not written. Returns the existence status of S_SYS_TABLE_TBL when it is
// missing, else the status of the write.
int Save_Table_Info(const std::string& session_id, const O_Table_Info& info);
// Saves every catalogue entry in order; 0, or the first refusal's status
// (the entries after it are not written).
int Save_All_Table_Infos(const std::string& session_id);
// The same for the entries of one module.
int Save_Module_Table_Infos(const std::string& session_id, const std::string& module_id);

// "1" when no first row of the entry's table can be read (no row, no
// table, or a failed read), else "0".
T_Logic Table_Has_No_Rows(const std::string& session_id, const O_Table_Info& info);

// Overrides an entry from a row of S_SYS_TABLE_TBL. Each text column
// replaces its property only when it is not blank: TABLE_INFO_NAME the
// name, DB_TYPE the kind of database (its number text), MODULE_ID,
// TABLE_ID, DICT_ID, ANAME and LNAME; DATA_SRVR, DATA_DB, DATA_DRVR,
// DATA_USER and DATA_PASS the connection record. IS_VISIBLE and
// IS_CONSOLID always replace theirs ("0" when the row lacks them).
void Table_Info_From_Flds(O_Table_Info& info, const O_Flds& row);

}  // namespace vdo
