// The field-map component of a data module: the pairs of a dictionary and
// the column that holds its codes in a table (data/field_map.h).
//
// Definition keys: O_Map_Fld_Collection "Map_Fld_List": [{Dict_Id,
// Table_Info (a table name), Fld_Name}]
#pragma once

#include "data/field_map.h"
#include "modules/definition.h"

namespace vdo {

class O_Map_Fld_Component : public O_Component {
 public:
  const char* Class_Name() const override { return "O_Map_Fld_Collection"; }
  O_Map_Fld_Collection Collection;
};

}  // namespace vdo
