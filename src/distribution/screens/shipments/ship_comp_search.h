// The search screen of the shipping companies `TS_DS_SHIPMENT_COMP`
// (S_DS_SHIPMENT_COMP): one row per company with the largest fixed charge
// and per-kilogram charge among its price rows (none: empty), and the
// minimum weight, the weight at which the per-kilogram charge reaches the
// fixed charge. Ordered by company code. The company screen's key hides the
// two charge columns when it opens this search.
#pragma once

#include "core/lines.h"
#include "distribution/screens/search/search_screens.h"

namespace vdo {

class TS_DS_SHIPMENT_COMP : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

// The companies with their largest charges, as the grid runs it.
TStringList Shipment_Comp_Search_Sql();

// Fixed charge / per-kilogram charge; 0 when the per-kilogram charge is 0.
long double Min_Weight_Display(long double fixed_charge, long double kg_charge);

}  // namespace vdo
