// The order the bonus run keeps its distributors in after loading them:
// the stored level, highest first (a null level last, as the engines sort
// it), then the id, then the order they were read in.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace vdo {

// The positions 0 to levels.size() - 1 in that order. `levels` holds each
// one's stored level (minus infinity for a null one); `id_of` its id.
std::vector<int> Load_Order(std::vector<double> levels, const std::function<std::string_view(int)>& id_of);

}  // namespace vdo
