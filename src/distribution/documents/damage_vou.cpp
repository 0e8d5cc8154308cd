// The damage voucher classes (see damage_vou.h).
#include "distribution/documents/damage_vou.h"

#include <memory>
#include <string>
#include <string_view>

namespace vdo::embedded {
extern const std::string_view k_tc_st_damage_vou_json;
}  // namespace vdo::embedded

namespace vdo {

T_Definition_Source TC_ST_Damage_Vou::Stored_Definition() const {
  // Built on the first call and kept for the rest of the program, so every later voucher reuses
  // the same combined text.
  static const std::string text = Stock_Vou_Definition_With(embedded::k_tc_st_damage_vou_json);
  return {"tc_st_damage_vou.json", text};
}

void TC_ST_Damage_Vou::After_Create_Class() {
  // The base's creation runs first, so the dictionary and the transaction type set after it are
  // the values that stay.
  TC_ST_ABS_STOCK_OUT_VOU::After_Create_Class();
  set_voucher_dict(kST_Dam_Vou_Dict);
  set_prop_astext("Transaction_Type", kST_Damage_Trans_Type);
}

void Register_Damage_Classes() {
  Register_Class("TC_ST_ABS_STOCK_OUT_VOU", [] { return std::make_unique<TC_ST_ABS_STOCK_OUT_VOU>(); });
  Register_Class("TC_ST_Damage_Vou", [] { return std::make_unique<TC_ST_Damage_Vou>(); });
}

}  // namespace vdo
