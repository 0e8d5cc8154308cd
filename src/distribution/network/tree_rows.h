// The tree columns of distributors (DISTR_ID, SPONSOR_ID, SERVICE_CENTER,
// ICODE, DISTR_LEVEL, DISTR_ORDER) read for the network runs: the whole
// rebuild, the correction and the subtree move read the same six columns,
// each for every distributor it touches, so they share one reader that
// hands each row over where the engine holds it, without a text per value
// or a lookup by name per read.
//
// The texts are the stored ones, byte for byte (the sponsor not trimmed);
// a level or order reads as the query's AsInt reads it: 0 when null.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/lines.h"

namespace vdo {

// One distributor's tree columns; the texts valid only during the call
// that hands them over.
struct T_Tree_Row {
  std::string_view id, sponsor, center, icode;
  int level = 0, order = 0;
};

// Reads the tree columns of the distributors of DS_DISTR_TBL (alias A)
// that the `where` lines select ("Where A.SPONSOR_ID In (:S0, :S1)"; none:
// every distributor), in id order, binding each (name, text) pair, and
// hands each row to `take`. The query's status (`O_Query::Open_Query_Rows`);
// on failure `take` may have seen part of the rows.
int Read_Tree_Rows(const std::string& session_id, const TStringList& where,
                   const std::vector<std::pair<std::string, std::string>>& params,
                   const std::function<void(const T_Tree_Row&)>& take);

}  // namespace vdo
