// The dictionary services of the query object, answered from the
// dictionary entries, their codes and their access filters.
#pragma once

#include <string>

#include "core/sql_text.h"
#include "data/query.h"

namespace vdo {

// What the query asks of the dictionary layer: the access filter of a
// table's dictionary (bound), a dictionary's table and code column, and the
// column linking another table to a dictionary.
class O_Dict_Query_Services : public O_Query_Dict_Services {
 public:
  Sql_Lines Dict_Filter(const std::string& session_id, const std::string& dict_id, const std::string& alias) override;
  bool Comp_Dict_Table(const std::string& session_id, const std::string& dict_id, Dict_Table& table) override;
  std::string Dict_Link_Fld(const std::string& session_id, const std::string& dict_id,
                            const std::string& table_name) override;
};

// Registers the dictionary layer's services with the query object (the
// program's start-up calls it once); returns the services registered before.
O_Query_Dict_Services* Register_Dict_Query_Services();

}  // namespace vdo
