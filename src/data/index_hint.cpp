// A planner hint naming one of a table's declared indexes.
#include "data/index_hint.h"

#include <algorithm>

#include "core/dialect.h"
#include "core/session_info.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {

// Builds the hint through a chain of checks, each ending in an empty text when it fails: the
// session's backend, the table's declared schema, an equal index in it, and a physical table name.
std::string Force_Index_Hint(const std::string& session_id, const std::string& table, const Schema_Index& index) {
  if (Dialect_Of(Get_Session_Native_Driver(session_id)).backend != Db_Backend::mariadb) return "";
  const Table_Schema* schema = Find_Table_Schema(table);
  if (schema == nullptr || std::find(schema->indexes.begin(), schema->indexes.end(), index) == schema->indexes.end())
    return "";
  // The index name is derived from the physical table name, not from the `table` argument.
  const std::string physical = Build_Absolute_Table_Name(session_id, Get_Table_Info(session_id, table));
  return physical.empty() ? "" : "Force Index (" + Schema_Index_Name(physical, index) + ")";
}

}  // namespace vdo
