// Physical table names and the connection that serves a table.
//
// Several companies and modules share one database. A table is known
// everywhere by its neutral name (its catalogue entry, data/table_info.h);
// its physical name is built from the entry, the session's company and the
// kind of database:
//
//   "A" + prefix + company in base 36 (two characters) + DB-type digit + table id
//
// The prefix is the module's table prefix (`Table_Module_Id`: modules of
// the common company share "CC", PA and PY "HR", RM and RT "RS"), "00" or
// "XX" by the entry's naming rule; LOC, CONFIG and SYS tables always use
// "00" and company "000", so S_USER_TBL (SYS, id 01) is A0000301 for every
// company. The DB-type digit is "0" for LOC and CONFIG, "1" DATA, "2" SDATA,
// "3" SYS, "4" HISTORY, "5" SEND, "6" RECEIVE, "7" EXTRA1, "8" EXTRA2. A
// NO_DB_TYPE table is "A" + company as given + table id.
//
// In multi-company mode all companies share one set of tables (company
// "001", or "000" for LOC, CONFIG and SYS tables), told apart by their
// COMP_ID column.
//
// A physical name is pasted into SQL as a name, so only names made of
// letters, digits and "_" are built: an entry whose parts hold any other
// character gets the empty name, which the database refuses as it refuses
// any other empty name.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/status.h"

namespace vdo {

class O_DB_Info;
class O_Table_Info;

// ---- Names

// The company of a table: the session's company for a null entry; "000" for
// LOC, CONFIG and SYS tables; the session's consolidated company when the
// entry's `Is_Consolid` is "1"; else the session's company.
std::string Get_Table_Comp_Id(const std::string& session_id, const O_Table_Info* info);
// The company part of the physical name: in multi-company mode "000" for
// LOC, CONFIG and SYS tables and "001" for every other; else
// `Get_Table_Comp_Id`.
std::string Get_Table_Name_Comp_Id(const std::string& session_id, const O_Table_Info* info);

// "A" + prefix + `Base36_Code2` of the company + DB-type digit.
std::string Table_Name_Head(const std::string& prefix, const std::string& comp_id, T_DB_TYPE db_type);
// The physical name from its parts (see the header comment); empty, outside
// NO_DB_TYPE, when the table id, the prefix or the company is blank, and
// always empty when the name would hold a character other than a letter, a
// digit or "_".
std::string Compose_Table_Name(const std::string& prefix, const std::string& comp_id, T_DB_TYPE db_type,
                               const std::string& table_id);
// The physical name of an entry for the session; empty for a null entry and
// for the naming rule `ntNoModule` (outside NO_DB_TYPE).
std::string Build_Absolute_Table_Name(const std::string& session_id, const O_Table_Info* info);
std::string Absolute_Table_Name(const std::string& session_id, const O_Table_Info* info);

// The physical name of the catalogue entry `name` qualified for the
// connection's driver: "user." on ORACLE with a user, nothing on ORACLE
// without one, the connection's owner prefix (`DB_Owner`) on every other
// driver. Empty when the connection is null or cannot be opened, or the
// catalogue has no entry of that name.
std::string Owner_Qualified_Name(const std::string& session_id, O_DB_Info* db, const std::string& name);
// `Owner_Qualified_Name` on the entry's own connection.
std::string Table_Owner_Name(const std::string& session_id, const O_Table_Info* info);
// `Table_Owner_Name`, with the database name and "." before it on MSSQL
// when the owner prefix is not empty (ERPDATA.dbo.A0000301).
std::string Table_Full_Name(const std::string& session_id, const O_Table_Info* info);

// ---- Connections

// The session's connection for an entry: its own connection record when
// `Has_Separate_DB` is "1" and the record is complete; otherwise the
// session's connection for the entry's module, company part and kind of
// database. Null when the session has none.
O_DB_Info* Get_Table_DB_Info(const std::string& session_id, const O_Table_Info* info);
// The connection that serves an entry, opened: a separate entry with a
// driver first asks for the connection of its own record; otherwise (or
// when that gives none) `Get_Table_DB_Info`. Null for a null entry or when
// no connection serves it. A connection that cannot be opened is returned
// closed (its user finds out).
O_DB_Info* Get_Table_Info_DB_Info(const std::string& session_id, const O_Table_Info* info);

// ---- Existence

// 0 when the entry's physical table exists on its connection;
// kErr_Cannot_Open_Db when the connection cannot be opened (a data file or
// folder that cannot be opened or made, a server that refuses); else -1173
// (missing, no connection serves it, or its table list cannot be read). In
// single-session mode the database's answer (present or missing) is kept on
// the entry and a later check does not ask again; a failed connection is
// not an answer and is not kept.
int Check_Table_Info_Exist(const std::string& session_id, const O_Table_Info* info);
// -1060 when the catalogue has no entry of that name, else
// `Check_Table_Info_Exist`.
int Table_Info_Exist(const std::string& session_id, const std::string& name);

}  // namespace vdo
