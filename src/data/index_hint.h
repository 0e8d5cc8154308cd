// A planner hint naming one of a table's declared indexes.
#pragma once

#include <string>

#include "data/schema.h"

namespace vdo {

// On MariaDB, "Force Index (<name>)" of the table's declared index, to put
// after the table's alias where the server's statistics would rate a whole
// scan better than the index; empty on SQLite (whose planner takes the
// index) and when the table or that index is not declared.
std::string Force_Index_Hint(const std::string& session_id, const std::string& table, const Schema_Index& index);

}  // namespace vdo
