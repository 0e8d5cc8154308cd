// The item-set and package-unit master records: their definitions.
#include "distribution/core/stock_masters.h"

#include <string_view>

namespace vdo::embedded {
extern const std::string_view k_tc_st_item_set_json;
extern const std::string_view k_tc_ds_package_unit_json;
}  // namespace vdo::embedded

namespace vdo {

T_Definition_Source TC_ST_ITEM_SET::Stored_Definition() const {
  return {"tc_st_item_set.json", embedded::k_tc_st_item_set_json};
}

T_Definition_Source TC_DS_Package_Unit::Stored_Definition() const {
  return {"tc_ds_package_unit.json", embedded::k_tc_ds_package_unit_json};
}

}  // namespace vdo
