// Registration of the base-data screens (see base_data_screens.h).
#include "distribution/screens/base_data/base_data_screens.h"

#include <string_view>

#include "distribution/screens/base_data/base_forms.h"
#include "distribution/screens/base_data/item_line_search.h"
#include "distribution/screens/base_data/item_sets_form.h"
#include "distribution/screens/base_data/service_center_form.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"

namespace vdo::embedded {
// Ties each base-data screen class to its registered name, its definition's file name and the
// definition's JSON text. The texts are string views declared `extern`, so the names have to match
// their definitions exactly or the program does not link. One call registers the control classes
// first and the screens after them, and keeps no state of its own.
extern const std::string_view distr_b_ds_bank_json;
extern const std::string_view distr_b_ds_group_json;
extern const std::string_view distr_s_ds_group_json;
extern const std::string_view distr_b_ar_salesarea_json;
extern const std::string_view distr_s_ar_salesarea_json;
extern const std::string_view distr_b_ds_service_center_json;
extern const std::string_view distr_d_e_it_sets_json;
extern const std::string_view distr_s_st_item_inv_json;
extern const std::string_view distr_s_st_item_st_vou_json;
}  // namespace vdo::embedded

namespace vdo {
void Register_Base_Data_Screens() {
  Register_Forms_Control_Classes();
  // The class, its name, the file name and the text are separate arguments that must describe the
  // same screen. The compiler checks none of this: exchanging two of the string views still
  // compiles and gives a screen the other's definition.
  Register_Screen<TB_DS_BANK>("TB_DS_BANK", "b_ds_bank.json", embedded::distr_b_ds_bank_json);
  Register_Screen<TB_DS_GROUP>("TB_DS_GROUP", "b_ds_group.json", embedded::distr_b_ds_group_json);
  Register_Screen<TS_DS_GROUP>("TS_DS_GROUP", "s_ds_group.json", embedded::distr_s_ds_group_json);
  Register_Screen<TB_AR_SALESAREA>("TB_AR_SALESAREA", "b_ar_salesarea.json", embedded::distr_b_ar_salesarea_json);
  Register_Screen<TS_AR_SALESAREA>("TS_AR_SALESAREA", "s_ar_salesarea.json", embedded::distr_s_ar_salesarea_json);
  Register_Screen<TB_DS_SERVICE_CENTER>("TB_DS_SERVICE_CENTER", "b_ds_service_center.json",
                                        embedded::distr_b_ds_service_center_json);
  Register_Screen<TD_E_IT_SETS>("TD_E_IT_SETS", "d_e_it_sets.json", embedded::distr_d_e_it_sets_json);
  // The two item searches share a base form, yet each is registered with a definition of its own.
  Register_Screen<TS_ST_ITEM_INV>("TS_ST_ITEM_INV", "s_st_item_inv.json", embedded::distr_s_st_item_inv_json);
  Register_Screen<TS_ST_ITEM_ST_VOU>("TS_ST_ITEM_ST_VOU", "s_st_item_st_vou.json",
                                     embedded::distr_s_st_item_st_vou_json);
}

}  // namespace vdo
