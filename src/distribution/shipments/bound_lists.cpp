// Bound value lists of the shipment statements (see bound_lists.h).
#include "distribution/shipments/bound_lists.h"

#include <algorithm>

#include "core/dialect.h"
#include "core/session_info.h"

namespace vdo {

// Builds the text and binds the values in one pass, so each marker in the SQL has its entry in
// `bind`. An empty list returns before anything is bound, since "In ()" is not valid SQL.
std::string In_List_Condition(const std::string& column, const std::string& name, const TStringList& values,
                              Bound_Values& bind) {
  if (values.empty()) return "1 = 0";
  std::string text = "(";
  for (std::size_t i = 0; i < values.size(); ++i) {
    // With 501 values, i = 500 closes the first list and writes ") Or COL In (" for the last
    // value; the final "))" closes that list and the outer bracket.
    if (i % kIn_List_Size == 0) text += (i == 0 ? "" : ") Or ") + column + " In (";
    else text += ", ";
    // The number follows the size of `bind`, not i, so names stay distinct when values are bound
    // already: after two others the first is N_3.
    const std::string param = name + "_" + std::to_string(bind.size() + 1);
    text += ":" + param;
    bind.emplace_back(param, values[i]);
  }
  return text + "))";
}

std::size_t Values_Per_Statement(const std::string& session_id, int uses, int others) {
  const int limit = Dialect_Of(Get_Session_Native_Driver(session_id)).max_bound_values;
  // Rounds down: a limit of 2000 with 4 others and 2 uses leaves 998 values.
  const int room = (limit - std::max(others, 0)) / std::max(uses, 1);
  return static_cast<std::size_t>(std::max(room, 1));
}

std::vector<TStringList> Split_For_Statements(const TStringList& values, std::size_t per_statement) {
  // A step of 0 would keep `at` in place and the loop would never end.
  per_statement = std::max<std::size_t>(per_statement, 1);
  std::vector<TStringList> groups;
  for (std::size_t at = 0; at < values.size(); at += per_statement)
    groups.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(at),
                        values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), at + per_statement)));
  return groups;
}

namespace {
void prepare(O_Query& query, TStringList lines, const Bound_Values& bind) {
  query.SQL() = std::move(lines);
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
}
}  // namespace

int Open_Bound_Lines(O_Query& query, const std::string& session_id, TStringList lines, const Bound_Values& bind) {
  prepare(query, std::move(lines), bind);
  return query.Open_Query(session_id);
}

int Exec_Bound_Lines(O_Query& query, const std::string& session_id, TStringList lines, const Bound_Values& bind) {
  prepare(query, std::move(lines), bind);
  return query.Exec_Query(session_id);
}

}  // namespace vdo
