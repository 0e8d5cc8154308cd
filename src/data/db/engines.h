// The engines behind make_db_connection; private to src/data/db/.
#pragma once

#include <memory>
#include <string_view>

#include "data/db/connection.h"

namespace vdo {

// The first word of a statement text (letters only) after blanks and
// opening parentheses; empty when the text opens with anything else (a
// comment, for one). The engines keep prepared statements by the kind this
// word names.
inline std::string_view statement_word(std::string_view sql) {
  std::size_t i = 0;
  while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '\n' || sql[i] == '('))
    ++i;
  std::size_t end = i;
  while (end < sql.size() && ((sql[end] >= 'A' && sql[end] <= 'Z') || (sql[end] >= 'a' && sql[end] <= 'z'))) ++end;
  return sql.substr(i, end - i);
}

std::unique_ptr<Db_Connection> make_sqlite_connection(const Connect_Params& params);
std::unique_ptr<Db_Connection> make_mariadb_connection(const Connect_Params& params);

}  // namespace vdo
