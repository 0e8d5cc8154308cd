// The four item classification screens: main classification, sub
// classification, level 1 and level 2. They share one table,
// DS_ITEM_CLASSIFY_TBL, whose key is the list's type ("1" to "4", the
// initial value of each list's dictionary) and the code, so one code may
// stand in each list. Each screen (b_ds_item_classify<n>.json) differs only
// in its dictionary and captions; every row is saved with ID_LEVEL 1 and
// DETAILED "1".
#pragma once

#include "distribution/screens/shipments/ship_master_forms.h"

namespace vdo {

class O_Item_Classify_Form : public O_Ship_Flat_Master_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
};

class TB_DS_ITEM_CLASSIFY1 : public O_Item_Classify_Form {};
class TB_DS_ITEM_CLASSIFY2 : public O_Item_Classify_Form {};
class TB_DS_ITEM_CLASSIFY3 : public O_Item_Classify_Form {};
class TB_DS_ITEM_CLASSIFY4 : public O_Item_Classify_Form {};

}  // namespace vdo
