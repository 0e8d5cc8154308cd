// Lists of values inside the shipment statements: every value bound, never
// pasted into the SQL text, so a shipment or item number holding quotes,
// "%", "--" or Arabic text matches byte for byte.
//
// A list becomes "(COL In (:N_1, ..., :N_k) Or COL In (...))", at most
// kIn_List_Size values in each In, and a statement binds no more values than
// its engine accepts (`Sql_Dialect::max_bound_values`): a longer list is
// split over several statements by `Split_For_Statements`.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/lines.h"
#include "data/query.h"

namespace vdo {

// Named text values bound to a statement, in the order they were added.
using Bound_Values = std::vector<std::pair<std::string, std::string>>;

// Values in one In list: some products refuse lists of a thousand or more.
inline constexpr std::size_t kIn_List_Size = 500;

// The condition of `column` being one of the values (see the header
// comment); the values are added to `bind` under `name` + "_" + 1, 2, ...
// An empty list gives a condition no row meets ("1 = 0").
std::string In_List_Condition(const std::string& column, const std::string& name, const TStringList& values,
                              Bound_Values& bind);

// How many values of a list one statement of the session may hold when
// the list is written `uses` times and `others` further values are bound;
// at least 1.
std::size_t Values_Per_Statement(const std::string& session_id, int uses, int others);

// The values in groups of at most `per_statement` (at least 1), in order;
// none for an empty list.
std::vector<TStringList> Split_For_Statements(const TStringList& values, std::size_t per_statement);

// The lines into the query's SQL, each value bound as text under its name:
// the query's open status.
int Open_Bound_Lines(O_Query& query, const std::string& session_id, TStringList lines, const Bound_Values& bind);
// The same run as a statement without result.
int Exec_Bound_Lines(O_Query& query, const std::string& session_id, TStringList lines, const Bound_Values& bind);

}  // namespace vdo
