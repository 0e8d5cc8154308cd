// The damage voucher: a stock voucher of type "ST_DA_DMG_O" (numbered by
// the dictionary ST_DAM_VOU_ID) whose lines carry VOU_SIGN -1, so the
// damaged quantity leaves the store.
//
// `TC_ST_ABS_STOCK_OUT_VOU` is the common base of stock-out vouchers: the
// stock voucher (TC_ST_ABS_Stock_Vou, distribution/core/stock_vouchers.h)
// with nothing added. `TC_ST_Damage_Vou` adds nothing either: made, it is
// bound to ST_DAM_VOU_ID with Transaction_Type "ST_DA_DMG_O". Its header
// DS_SHIPMENT names the compensation document that wrote it.
#pragma once

#include "distribution/core/stock_vouchers.h"

namespace vdo {

// The numbering dictionary and the transaction type of damage vouchers.
inline constexpr const char* kST_Dam_Vou_Dict = "ST_DAM_VOU_ID";
inline constexpr const char* kST_Damage_Trans_Type = "ST_DA_DMG_O";

class TC_ST_ABS_STOCK_OUT_VOU : public TC_ST_ABS_Stock_Vou {
 public:
  const char* Class_Name() const override { return "TC_ST_ABS_STOCK_OUT_VOU"; }
};

class TC_ST_Damage_Vou : public TC_ST_ABS_STOCK_OUT_VOU {
 public:
  const char* Class_Name() const override { return "TC_ST_Damage_Vou"; }
  T_Definition_Source Stored_Definition() const override;

 protected:
  // The base's creation, then the dictionary and the transaction type.
  void After_Create_Class() override;
};

// Registers both classes under their names.
void Register_Damage_Classes();

}  // namespace vdo
