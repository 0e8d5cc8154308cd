// The reservation voucher of a sales order: a stock voucher of type
// "ST_RS_RSO_O" (numbered by the dictionary ST_RES_VOU_ID) whose lines carry
// VOU_SIGN 0, so they change no store balance and count only as reserved
// quantity (distribution/core/stock_qty.h).
//
// `TC_ST_ABS_Reservation_Vou` is the stock voucher (TC_ST_ABS_Stock_Vou,
// distribution/core/stock_vouchers.h) with the header properties TRNSF_TYPE
// and ORG_VOU (texts) and the line property DLV_QTY (a number, column
// DLV_QTY of ST_TRANS_DETAILS_TBL). `TC_ST_Reservation_Vou` adds nothing:
// made, it is bound to ST_RES_VOU_ID with Transaction_Type "ST_RS_RSO_O".
#pragma once

#include "distribution/core/stock_vouchers.h"

namespace vdo {

// The numbering dictionary of the reservation vouchers.
inline constexpr const char* kST_Res_Vou_Dict = "ST_RES_VOU_ID";

class TC_ST_ABS_Reservation_Vou : public TC_ST_ABS_Stock_Vou {
 public:
  const char* Class_Name() const override { return "TC_ST_ABS_Reservation_Vou"; }
  T_Definition_Source Stored_Definition() const override;
};

class TC_ST_Reservation_Vou : public TC_ST_ABS_Reservation_Vou {
 public:
  const char* Class_Name() const override { return "TC_ST_Reservation_Vou"; }

 protected:
  // The base's creation, then the dictionary and the transaction type.
  void After_Create_Class() override;
};

// Declares the column DLV_QTY of ST_TRANS_DETAILS_TBL and the amounts and
// links of a sales order's lines in SA_SALES_ORDER_TRANS_TBL.
void Register_Reservation_Schema();
// Registers both classes under their names.
void Register_Reservation_Classes();

}  // namespace vdo
