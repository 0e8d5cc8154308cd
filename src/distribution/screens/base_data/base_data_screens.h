// Registration of the distribution's base-data screens:
//   TB_DS_BANK            B_DS_BANK            banks (base_forms.h)
//   TB_DS_GROUP           B_DS_GROUP           customer groups (base_forms.h)
//   TS_DS_GROUP           S_DS_GROUP           the groups' search screen
//   TB_AR_SALESAREA       AREA_DEF_FORM        sales areas (base_forms.h)
//   TS_AR_SALESAREA       S_AR_SALESAREA       the areas' search screen
//   TB_DS_SERVICE_CENTER  B_DS_SERVICE_CENTER  service centres and their
//                                              stores (service_center_form.h)
//   TD_E_IT_SETS          D_E_IT_SETS          compound items (item_sets_form.h)
//   TS_ST_ITEM_INV        S_ST_ITEM_INV        items with their lines on one
//   TS_ST_ITEM_ST_VOU     S_ST_ITEM_ST_VOU     invoice / stock voucher
//                                              (item_line_search.h)
// Each screen is its definition (base_data/<file>.json) and its class.
#pragma once

namespace vdo {

// Registers the nine classes with their definitions; a second call
// changes nothing.
void Register_Base_Data_Screens();

}  // namespace vdo
