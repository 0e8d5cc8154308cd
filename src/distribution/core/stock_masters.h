// Two small master records the distribution documents load by key, each a
// definition and nothing else:
//   `TC_ST_ITEM_SET` (tc_st_item_set.json): a compound item of ST_ITEM_TBL
//     (ITEM_ID, GR_ID, P_P_NO, MAX_DISC, MIN_PROFIT) with its components in
//     ST_ITEM_SET_TBL (detail "GRID": REL_IT_ID, PACKING_ID,
//     REL_P_UNITS_COL, QTY_COL);
//   `TC_DS_Package_Unit` (tc_ds_package_unit.json): a retail-gift package
//     of DS_PACKAGE_UNIT_TBL (Package_Unit_ID, ANAME, LNAME) with its items
//     in DS_PACKAGE_UNIT_ITEMS_TBL (detail "ITEMS_GRID": ITEM_ID, Counter,
//     QTY).
// distribution/core/stock_vouchers.h registers them with the vouchers.
#pragma once

#include "modules/master_class.h"

namespace vdo {

class TC_ST_ITEM_SET : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_ST_ITEM_SET"; }
  T_Definition_Source Stored_Definition() const override;
};

class TC_DS_Package_Unit : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_DS_Package_Unit"; }
  T_Definition_Source Stored_Definition() const override;
};

}  // namespace vdo
