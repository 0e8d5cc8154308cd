// The engines behind make_db_connection; private to src/data/db/.
#pragma once

#include <memory>

#include "data/db/connection.h"

namespace vdo {

std::unique_ptr<Db_Connection> make_sqlite_connection(const Connect_Params& params);
std::unique_ptr<Db_Connection> make_mariadb_connection(const Connect_Params& params);

}  // namespace vdo
