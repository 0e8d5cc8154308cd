// Which connection serves a session, a module, a company and a kind of
// database.
//
// Connections (their objects are data/db_info.h's):
//   - the forced connection of a session answers every request of the
//     session while it is set, whatever the kind;
//   - LOC_DB_TYPE: the one local connection of the session list, read from
//     "OrvaneLOC.CFG" of the program folder while its record is not whole;
//   - CONFIG_DB_TYPE: the session's system connection, read from
//     "OrvaneINI.CFG" of the data path while its record is not whole;
//   - SYS_DB_TYPE: the session's system connection, read again from
//     "OrvaneINI.CFG" of the data path unless its record is whole and was
//     read from that very path (so a new data path is followed); the
//     session's native driver then becomes the connection's;
//   - every other kind: the module connection data of the session's site
//     key, the module and the company, served by the session's listed
//     connection of the same server and database name (made and listed on
//     first use). Two modules whose data name the same server and database
//     share one connection.
// A record is whole when it names a driver, a database and (except for an
// SQLite file, which has no server) a server (`Is_Empty_DB_Data`).
//
// Module connection data: one record per site key (the session record's
// site account, or its data path upper-cased when that is blank), module and
// company, made on first request and kept by the session list: the system
// connection's record, overridden column by column by the company's row of
// S_MASTER_COMP_TBL and then by the module's row of S_MODULE_COMP_TBL (key
// MODULE_ID, COMP_ID). A blank column keeps the earlier value. Ids reach
// the reads as bound values. A company without rows is served from the
// system database.
//
// DATA_PASS holds the password as it stands: every database user who may
// read the two company tables reads it. It travels only inside the
// connection record, as its own parameter to the database layer, and is
// never written to a log or a message.
//
// Writing a new data path to a session closes and empties every connection
// of the session (session/session.h), so the next request reads the new
// folder's configuration.
//
// The lookups run under the session lock, the reading of configuration
// files and company rows included; the lock is re-entrant, so a company-row
// read that asks for the system connection enters it again.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/language_texts.h"
#include "core/predicates.h"
#include "core/types.h"

namespace vdo {

class O_DB_Info;

// The connection of the session, module, company and kind (see above);
// null for an unknown session, and for a data kind when the session has no
// module connection data for it. The connection belongs to the session (the
// local one to the session list); callers never free it.
O_DB_Info* Get_Session_DB_Info(const std::string& session_id, const std::string& module_id,
                               const std::string& comp_id, T_DB_TYPE db_type);
O_DB_Info* Get_DB_Info(const std::string& session_id, const std::string& module_id, const std::string& comp_id,
                       T_DB_TYPE db_type);
// The forced connection when set; else the session's listed connection of
// the record's server and database name, made and listed when none is.
// Null for an unknown session.
O_DB_Info* Get_DB_Info_By_DB_Data(const std::string& session_id, const T_DB_Data& data);
// The system connection of the session (module "00", company "000",
// SYS_DB_TYPE).
O_DB_Info* Get_Sys_DB_Info(const std::string& session_id);
O_DB_Info* Get_Session_Sys_DB_Info(const std::string& session_id);
// The local connection (the default session's LOC_DB_TYPE request).
O_DB_Info* Get_Loc_DB_Info();

// "1" when the local connection names a database.
T_Logic Loc_DB_Is_Defined();
// The program folder + "OrvaneLOC.CFG".
std::string Loc_Cfg_File_Name();
// Reads that file into the record when it exists (`Read_Connection_File`);
// false, the record untouched, when it does not.
bool Read_Loc_DB_Data(T_DB_Data& data);

// Copies the connection columns of a company row into the record: DATA_SRVR
// into the server, DATA_DRVR into the driver (and its native driver, by the
// "$$" rule of core/db_data.h), DATA_DB into the database name, DATA_USER
// and DATA_PASS into user and password. A column missing or blank after
// trimming leaves the record's value.
void Assign_Module_DB_Data(o_module_db_data& data, const O_Flds& row);

// The module connection data of the session's site key, the module and the
// company: the kept record, else `load_module_db_data`. Null for an unknown
// session.
o_module_db_data* get_module_db_data(const std::string& session_id, const std::string& module_id,
                                     const std::string& comp_id);
// Builds the record from the system connection and the company rows (see
// above) and keeps it. Null for an unknown session, and when a company row
// could not be read (a read that fails for another reason than a missing
// table or row): nothing is kept then, so that the module's tables are not
// sought in the system database by mistake and the next request tries
// again.
o_module_db_data* load_module_db_data(const std::string& session_id, const std::string& module_id,
                                      const std::string& comp_id);

// Declares the connection columns of S_MASTER_COMP_TBL and
// S_MODULE_COMP_TBL in the schema registry.
void Register_Session_DB_Schema();

}  // namespace vdo
