// Registration of the shipment screens.
#include "distribution/screens/shipments/shipment_screens.h"

#include <string_view>

#include "controls/edits/db_combo.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "distribution/screens/shipments/cash_ship_form.h"
#include "distribution/screens/shipments/item_classify_forms.h"
#include "distribution/screens/shipments/items_review_form.h"
#include "distribution/screens/shipments/ship_comp_search.h"
#include "distribution/screens/shipments/ship_abs_form.h"
#include "distribution/screens/shipments/ship_form.h"
#include "distribution/screens/shipments/ship_info_form.h"
#include "distribution/screens/shipments/ship_master_forms.h"
#include "distribution/screens/shipments/selected_codes_form.h"
#include "distribution/screens/shipments/ship_price_form.h"
#include "distribution/screens/shipments/shipment_search.h"
#include "distribution/screens/shipments/ship_packing_form.h"
#include "distribution/screens/shipments/ship_weigh_form.h"
#include "distribution/screens/shipments/shipment_return_screens.h"
#include "distribution/screens/shipments/renumber_forms.h"
#include "distribution/screens/shipments/place_forms.h"
#include "distribution/screens/shipments/ship_print_form.h"
#include "distribution/screens/shipments/ship_print_multi_form.h"
#include "distribution/screens/shipments/ship_docs_form.h"
#include "distribution/screens/shipments/ship_void_form.h"

namespace vdo::embedded {
// Makes the shipment screens known to the form engine under string names, so that other code can
// open them without their C++ types. The definitions declared here are each tied to one class and
// one name below; further screens are registered through functions that bring their own
// definitions. The one control class these steps may need is registered ahead of them. The views
// are only declared here, so a misspelt name shows up when the program is linked.
extern const std::string_view distr_b_ds_shipment_receiver_json;
extern const std::string_view distr_b_ds_shipment_place_json;
extern const std::string_view distr_b_ds_shipment_comp_json;
extern const std::string_view distr_b_ds_state_json;
extern const std::string_view distr_b_ds_sm_json;
extern const std::string_view distr_b_ds_shipment_zone_json;
extern const std::string_view distr_b_ds_shipment_type_json;
extern const std::string_view distr_b_ds_item_classify1_json;
extern const std::string_view distr_b_ds_item_classify2_json;
extern const std::string_view distr_b_ds_item_classify3_json;
extern const std::string_view distr_b_ds_item_classify4_json;
extern const std::string_view distr_p_ds_shipment_place_zone_json;
extern const std::string_view distr_s_ds_shipment_comp_json;
extern const std::string_view distr_p_ds_shipment_prices_json;
extern const std::string_view distr_s_ds_shipment_json;
extern const std::string_view distr_o_selected_codes_json;
extern const std::string_view distr_s_ds_shipment_trans_json;
extern const std::string_view distr_s_ds_prev_distr_json;
extern const std::string_view distr_s_ds_shipment_payment_json;
}  // namespace vdo::embedded

namespace vdo {
// Works in three stages: the combo control class, the screens whose definitions are declared
// above, and the groups with their own registration functions. A new screen needs its extern
// declaration and its call kept in step, or it belongs in one of the groups.
void Register_Shipment_Screens() {
  // The check keeps a repeated call, or an earlier registration elsewhere, from adding the class
  // twice. It comes first so that the class name is known before any of these screens is built;
  // the weighing screen, for one, casts four of its controls to this class. The new combo belongs
  // to the parent widget it is given.
  if (!Control_Class_Exists("O_DB_ComboBox"))
    Register_Control_Class("O_DB_ComboBox", [](QWidget* parent) { return new O_DB_ComboBox(parent); });
  // The template argument fixes the class that gets built, the first string is the name it is
  // looked up by, and the last two are the definition's file name and its embedded text. All four
  // must belong to the same screen, and the compiler cannot check that for the strings.
  Register_Screen<TB_DS_SHIPMENT_RECEIVER>("TB_DS_SHIPMENT_RECEIVER", "b_ds_shipment_receiver.json",
                                           embedded::distr_b_ds_shipment_receiver_json);
  Register_Screen<TB_DS_SHIPMENT_PLACE>("TB_DS_SHIPMENT_PLACE", "b_ds_shipment_place.json",
                                        embedded::distr_b_ds_shipment_place_json);
  Register_Screen<TB_DS_SHIPMENT_COMP>("TB_DS_SHIPMENT_COMP", "b_ds_shipment_comp.json",
                                       embedded::distr_b_ds_shipment_comp_json);
  Register_Screen<TB_DS_STATE>("TB_DS_STATE", "b_ds_state.json", embedded::distr_b_ds_state_json);
  Register_Screen<TB_DS_SM>("TB_DS_SM", "b_ds_sm.json", embedded::distr_b_ds_sm_json);
  Register_Screen<TB_DS_SHIPMENT_ZONE>("TB_DS_SHIPMENT_ZONE", "b_ds_shipment_zone.json",
                                       embedded::distr_b_ds_shipment_zone_json);
  Register_Screen<TB_DS_SHIPMENT_TYPE>("TB_DS_SHIPMENT_TYPE", "b_ds_shipment_type.json",
                                       embedded::distr_b_ds_shipment_type_json);
  // The four classifications are separate classes with separate definitions, so a change to one
  // definition does not reach the other three.
  Register_Screen<TB_DS_ITEM_CLASSIFY1>("TB_DS_ITEM_CLASSIFY1", "b_ds_item_classify1.json",
                                        embedded::distr_b_ds_item_classify1_json);
  Register_Screen<TB_DS_ITEM_CLASSIFY2>("TB_DS_ITEM_CLASSIFY2", "b_ds_item_classify2.json",
                                        embedded::distr_b_ds_item_classify2_json);
  Register_Screen<TB_DS_ITEM_CLASSIFY3>("TB_DS_ITEM_CLASSIFY3", "b_ds_item_classify3.json",
                                        embedded::distr_b_ds_item_classify3_json);
  Register_Screen<TB_DS_ITEM_CLASSIFY4>("TB_DS_ITEM_CLASSIFY4", "b_ds_item_classify4.json",
                                        embedded::distr_b_ds_item_classify4_json);
  Register_Screen<TP_DS_SHIPMENT_PLACE_ZONE>("TP_DS_SHIPMENT_PLACE_ZONE", "p_ds_shipment_place_zone.json",
                                             embedded::distr_p_ds_shipment_place_zone_json);
  Register_Screen<TS_DS_SHIPMENT_COMP>("TS_DS_SHIPMENT_COMP", "s_ds_shipment_comp.json",
                                       embedded::distr_s_ds_shipment_comp_json);
  Register_Screen<TP_DS_SHIPMENT_PRICES>("TP_DS_SHIPMENT_PRICES", "p_ds_shipment_prices.json",
                                         embedded::distr_p_ds_shipment_prices_json);
  Register_Screen<TS_DS_SHIPMENT>("TS_DS_SHIPMENT", "s_ds_shipment.json", embedded::distr_s_ds_shipment_json);
  Register_Screen<To_selected_codes>("To_selected_codes", "o_selected_codes.json",
                                     embedded::distr_o_selected_codes_json);
  // The registered name repeats the class's mixed-case spelling, while the file name is in lower
  // case. Code that opens the screen by name should use the spelling registered here.
  Register_Screen<TS_DS_Shipment_TRANS>("TS_DS_Shipment_TRANS", "s_ds_shipment_trans.json",
                                        embedded::distr_s_ds_shipment_trans_json);
  Register_Screen<TS_DS_PREV_DISTR>("TS_DS_PREV_DISTR", "s_ds_prev_distr.json", embedded::distr_s_ds_prev_distr_json);
  Register_Screen<TS_DS_SHIPMENT_PAYMENT>("TS_DS_SHIPMENT_PAYMENT", "s_ds_shipment_payment.json",
                                          embedded::distr_s_ds_shipment_payment_json);
  // The weighing screen opens its items review by registered name when the button is pressed. The
  // order of these two registrations therefore does not matter, but without this one the button
  // would open nothing.
  Register_Items_Review_Screens();
  // Leads to seven more registration functions, among them the review and payment screens.
  Register_Shipment_Return_Screens();
  Register_Ship_Abs_Form_Screen();
  Register_Ship_Form_Screen();
  Register_Ship_Weigh_Screen();
  Register_Ship_Packing_Screen();
  Register_Renumber_Screens();
  Register_Place_Screen();
  Register_Cash_Ship_Screens();
  Register_Ship_Info_Screens();
  Register_Ship_Print_Form_Screen();
  Register_Ship_Print_Multi_Screen();
  Register_Ship_Docs_Screen();
  Register_Ship_Void_Screen();
}

}  // namespace vdo
