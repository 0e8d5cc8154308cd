// The item classification screens (see item_classify_forms.h).
#include "distribution/screens/shipments/item_classify_forms.h"

namespace vdo {

// Adds one validation handler to a table chained to the flat master form's, built once and shared
// by the four list screens.
const O_Form_Handlers& O_Item_Classify_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t(&O_Ship_Flat_Master_Form::Class_Handlers());
    t.Add("DS_ITEM_CLASSIFYValidate", &O_Ship_Flat_Master_Form::Key_Validate);
    return t;
  }();
  return table;
}

}  // namespace vdo
