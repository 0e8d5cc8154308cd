// Registration of the shipment status screens: the frame's rows, the
// release screen among them, each with its definition.
#include "distribution/screens/shipments/status_screens.h"

#include <memory>
#include <string_view>

#include "distribution/screens/shipments/held_forms.h"
#include "distribution/screens/shipments/status_trans_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"

namespace vdo::embedded {
// Ties each shipment status screen's class name to its embedded definition text and to a factory
// that builds its form. The strings declared here are defined elsewhere and only viewed.
// Register_Ship_Status_Screens walks a local list, looks up the member of the same class name, and
// registers first the definition and then the form class. The member is what makes one form class
// serve several screens.
extern const std::string_view distr_t_ds_shipment_cancel_json;
extern const std::string_view distr_t_ds_shipment_br_rcv_json;
extern const std::string_view distr_t_ds_shipment_br_dlv_json;
extern const std::string_view distr_t_ds_shipment_br_ret_dlv_json;
extern const std::string_view distr_t_ds_shipment_br_pay_json;
extern const std::string_view distr_t_ds_shipment_br_out_json;
extern const std::string_view distr_t_ds_shipment_br_back_json;
extern const std::string_view distr_t_ds_shipment_held_json;
extern const std::string_view distr_t_ds_shipment_unheld_json;
}  // namespace vdo::embedded

namespace vdo {

// A new screen needs a row here and a row of the same class name in Ship_Status_Members.
void Register_Ship_Status_Screens() {
  const struct {
    const char* name;
    const char* file;
    std::string_view definition;
  } screens[] = {
      {"TT_DS_SHIPMENT_CANCEL", "t_ds_shipment_cancel.json", embedded::distr_t_ds_shipment_cancel_json},
      {"TT_DS_SHIPMENT_BR_RCV", "t_ds_shipment_br_rcv.json", embedded::distr_t_ds_shipment_br_rcv_json},
      {"TT_DS_SHIPMENT_BR_DLV", "t_ds_shipment_br_dlv.json", embedded::distr_t_ds_shipment_br_dlv_json},
      {"TT_DS_SHIPMENT_BR_RET_DLV", "t_ds_shipment_br_ret_dlv.json", embedded::distr_t_ds_shipment_br_ret_dlv_json},
      {"TT_DS_SHIPMENT_BR_PAY", "t_ds_shipment_br_pay.json", embedded::distr_t_ds_shipment_br_pay_json},
      {"TT_DS_SHIPMENT_BR_OUT", "t_ds_shipment_br_out.json", embedded::distr_t_ds_shipment_br_out_json},
      {"TT_DS_SHIPMENT_BR_BACK", "t_ds_shipment_br_back.json", embedded::distr_t_ds_shipment_br_back_json},
      {"TT_DS_SHIPMENT_HELD", "t_ds_shipment_held.json", embedded::distr_t_ds_shipment_held_json},
      {"TT_DS_SHIPMENT_UNHELD", "t_ds_shipment_unheld.json", embedded::distr_t_ds_shipment_unheld_json},
  };
  for (const auto& s : screens) {
    const Ship_Status_Member* member = Find_Ship_Status_Member(s.name);
    // A name without a member gets neither a definition nor a form class, and nothing is reported.
    if (member == nullptr) continue;
    Register_Screen_Definition(s.name, s.file, s.definition);
    // The factories keep the bare member pointer. It points into a static table, so it is still
    // valid when a form is created long after this loop has ended.
    if (member->step == Ship_Step::release)
      Register_Form_Class(s.name, fkData_Entry, [member] { return std::make_unique<TT_DS_SHIPMENT_UNHELD>(*member); });
    else
      Register_Form_Class(s.name, fkData_Entry, [member] { return std::make_unique<TT_Ship_Status_Form>(*member); });
  }
}

}  // namespace vdo
