// Opening a select of neutral SQL lines with named text values bound: the
// one way the offer engines read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/lines.h"
#include "data/query.h"

namespace vdo {

using Bound_Values = std::vector<std::pair<std::string, std::string>>;

// The lines into the query's SQL, each value bound as text under its name,
// then opened: the query's status.
inline int Open_Bound(O_Query& query, const std::string& session_id, TStringList lines,
                      const Bound_Values& values) {
  query.SQL() = std::move(lines);
  for (const auto& [name, value] : values) query.Params().Set_Text(name, value);
  return query.Open_Query(session_id);
}

}  // namespace vdo
