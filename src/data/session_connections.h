// The connections a session keeps: what the database layer asks of the
// session subsystem to reach a table's database.
//
// The session subsystem registers its implementation; until then every
// session answers as an unknown one: no connection, no local database.
// Callers ask through `Session_Connections()`.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

class O_DB_Info;
struct T_DB_Data;

class O_Session_Connections {
 public:
  O_Session_Connections() = default;
  O_Session_Connections(const O_Session_Connections&) = delete;
  O_Session_Connections& operator=(const O_Session_Connections&) = delete;
  virtual ~O_Session_Connections() = default;

  // The session's connection for a connection record, made and kept on
  // first use; null for an unknown session (the default).
  virtual O_DB_Info* Get_DB_Info_By_DB_Data(const std::string& session_id, const T_DB_Data& data);
  // The session's forced connection when one is set; else the local
  // connection for LOC_DB_TYPE, the system connection for CONFIG_DB_TYPE and
  // SYS_DB_TYPE; else the connection of the module and company, made on
  // first use from their connection data; null when the session has no
  // connection data for them (and for an unknown session, the default).
  virtual O_DB_Info* Get_Session_DB_Info(const std::string& session_id, const std::string& module_id,
                                         const std::string& comp_id, T_DB_TYPE db_type);
  // "1" when the local database's connection names a database; "0" when
  // none is defined (the default).
  virtual T_Logic Loc_DB_Is_Defined();
};

// The registered implementation; the default one when none is. Never null.
O_Session_Connections& Session_Connections();
// Registers `connections` (not owned) and returns the one registered before
// (null for the default). Passing null goes back to the default.
O_Session_Connections* Register_Session_Connections(O_Session_Connections* connections);

}  // namespace vdo
