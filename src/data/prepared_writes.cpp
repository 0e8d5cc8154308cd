// Writes of a known shape (see prepared_writes.h).
#include "data/prepared_writes.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/lines.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/db/connection.h"
#include "data/db/recent_cache.h"
#include "data/db/statement.h"
#include "data/db_info.h"
#include "data/query.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// How many shapes are kept at most.
constexpr std::size_t kPrepared_Writes_Max = 64;

struct Prepared_Write {
  O_DB_Info* db = nullptr;  // compared only: the connection the table resolves to now is used
  std::string full_name;    // the physical name the query wrote
  Sql_Statement statement;  // the prepared text, values unbound
  std::vector<std::string> value_names;  // the builder's values' names, in order
  std::vector<int> slots;   // per parameter of the statement: the builder's value that fills it
};

Recent_Cache<Prepared_Write>& prepared_writes() {
  thread_local Recent_Cache<Prepared_Write> kept(kPrepared_Writes_Max);
  return kept;
}

std::string shape_key(const std::string& session_id, const std::string& table, const std::string& shape) {
  std::string key;
  key.reserve(session_id.size() + table.size() + shape.size() + 2);
  key += session_id;
  key += '\x1e';
  key += table;
  key += '\x1e';
  key += shape;
  return key;
}

Param_Value value_of(const Sql_Param& param) {
  Param_Value value;
  if (!param.is_null) {
    value.type = param.data_type == IS_IMAGE ? Param_Value::Type::blob : Param_Value::Type::text;
    value.bytes = param.value;
  }
  return value;
}

// The statement's parameters filled from the builder's values by name, as
// the query binds them (the last value of a name wins). Empty when a
// parameter has no value among them: the query then added values of its own.
std::vector<int> slots_of(const Sql_Statement& statement, const Sql_Params& params) {
  const std::vector<std::string>& names = statement.param_names();
  std::vector<int> slots(names.size(), -1);
  for (std::size_t k = 0; k < names.size(); ++k) {
    for (std::size_t i = params.size(); i-- > 0;)
      if (names[k].size() == params[i].name.size() && compare_no_case(names[k], params[i].name) == 0) {
        slots[k] = static_cast<int>(i);
        break;
      }
    if (slots[k] < 0) return {};
  }
  return slots;
}

// The table's connection and physical name as the query resolves them
// (Expand_Table_Macros); false when the query itself should look again.
bool resolve_table(const std::string& session_id, const std::string& table, O_DB_Info*& db,
                   std::string& full_name) {
  O_Table_Info* info = Get_Table_Info(session_id, table);
  if (info == nullptr || Check_Table_Info_Exist(session_id, info) != 0) return false;
  db = Get_Table_Info_DB_Info(session_id, info);
  if (db == nullptr || !db->Connected() || db->Is_Sql() == kLogicFalse || db->connection() == nullptr)
    return false;
  full_name = Table_Full_Name(session_id, info);
  return true;
}

// Runs the kept statement with the builder's values, ending as every write
// does (Run_Prepared_Write).
int run_prepared(const std::string& session_id, const Prepared_Write& kept, O_DB_Info* db,
                 const Sql_Params& params, long long* rows_affected) {
  Sql_Statement statement = kept.statement;  // shares the parsed text
  for (std::size_t k = 0; k < kept.slots.size(); ++k)
    statement.bind_at(static_cast<int>(k), value_of(params[static_cast<std::size_t>(kept.slots[k])]));
  long long rows = 0;
  const int rc = Run_Prepared_Write(
      session_id, *db, statement,
      [&](const std::string& message) {
        std::vector<std::string> secrets;
        for (std::size_t i = 0; i < params.size(); ++i)
          if (Is_Secret_Name(kept.value_names[i])) secrets.push_back(params[i].value);
        Log_Sql_Error(session_id, message, Lines_From_Text(statement.sql()), secrets);
      },
      rows);
  if (rows_affected != nullptr) *rows_affected = rows;
  return rc;
}

// Runs the statement through the query, which prepares it afresh.
int exec_through_query(const std::string& session_id, Sql_Lines&& stmt, O_Query& query,
                       long long* rows_affected) {
  query.Params().Set_All(std::move(stmt.params));
  query.SQL() = std::move(stmt.lines);
  const int rc = query.Exec_Query(session_id);
  if (rows_affected != nullptr) *rows_affected = query.Rows_Affected();
  return rc;
}

}  // namespace

int run_table_write(const std::string& session_id, const std::string& table, const std::string& shape,
                    Table_Write& write, long long* rows_affected) {
  if (GetRead_Only(session_id) == kLogicTrue) {
    O_Query query;
    return exec_through_query(session_id, write.statement(), query, rows_affected);
  }
  std::string key = shape_key(session_id, table, shape);
  O_DB_Info* db = nullptr;
  std::string full_name;
  const bool resolved = resolve_table(session_id, table, db, full_name);
  if (Prepared_Write* kept = prepared_writes().find(key)) {
    if (resolved && kept->db == db && kept->full_name == full_name) {
      Sql_Params values;
      values.reserve(kept->value_names.size());
      write.values(values);
      if (values.size() == kept->value_names.size())
        return run_prepared(session_id, *kept, db, values, rows_affected);
    }
    prepared_writes().drop(key);
  }

  // The query prepares and runs it; what it prepared is kept for the next
  // statement of this shape.
  Sql_Lines stmt = write.statement();
  const Sql_Params params = stmt.params;
  O_Query query;
  const int rc = exec_through_query(session_id, std::move(stmt), query, rows_affected);
  if (rc != 0 || !resolved || query.DB_Info() != db) return rc;
  std::vector<int> slots = slots_of(query.Statement(), params);
  if (slots.size() != query.Statement().param_names().size()) return rc;
  Prepared_Write made;
  made.db = db;
  made.full_name = std::move(full_name);
  made.statement = query.Statement();
  made.statement.clear_bindings();
  made.value_names.reserve(params.size());
  for (const Sql_Param& p : params) made.value_names.push_back(p.name);
  made.slots = std::move(slots);
  prepared_writes().keep(std::move(key), std::move(made));
  return rc;
}

}  // namespace vdo
