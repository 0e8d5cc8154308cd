// Registration of the items screens (see items_screens.h).
#include "distribution/screens/items/items_screens.h"

#include <string_view>

#include "distribution/screens/items/item_form.h"
#include "distribution/screens/items/item_master_forms.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"

namespace vdo::embedded {
// Registers the area's screens in one call: the control classes first, then the item screen with
// its embedded JSON definition, then the item master screens, which are registered by a function
// of their own.
extern const std::string_view distr_b_sa_st_item_json;
}  // namespace vdo::embedded

namespace vdo {

void Register_Items_Screens() {
  Register_Forms_Control_Classes();
  Register_Screen<TB_SA_ST_ITEM>("TB_SA_ST_ITEM", "b_sa_st_item.json", embedded::distr_b_sa_st_item_json);
  Register_Item_Master_Screens();
}

}  // namespace vdo
