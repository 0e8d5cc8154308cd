// The reservation voucher classes (see reservation_vou.h).
#include "distribution/documents/reservation_vou.h"

#include <memory>
#include <string>
#include <string_view>

#include "data/schema.h"
#include "distribution/core/ds_widths.h"
#include "distribution/core/stock_qty.h"

namespace vdo::embedded {
// The text is defined in another source file. The extern is needed because a const at namespace
// scope would otherwise be local to this one.
extern const std::string_view k_tc_st_abs_reservation_vou_json;
}  // namespace vdo::embedded

namespace vdo {

T_Definition_Source TC_ST_ABS_Reservation_Vou::Stored_Definition() const {
  // The text is put together on the first call and kept until the program ends, so later calls
  // reuse it. TC_ST_Reservation_Vou inherits this method and shares the definition.
  static const std::string text = Stock_Vou_Definition_With(embedded::k_tc_st_abs_reservation_vou_json);
  return {"tc_st_abs_reservation_vou.json", text};
}

void TC_ST_Reservation_Vou::After_Create_Class() {
  // The base creation runs first, so the dictionary and the type set below are applied to a
  // finished voucher and are not overwritten by it.
  TC_ST_ABS_Reservation_Vou::After_Create_Class();
  set_voucher_dict(kST_Res_Vou_Dict);
  set_prop_astext("Transaction_Type", kST_Reserve_Trans_Type);
}

void Register_Reservation_Schema() {
  Add_Table_Schema_Columns("ST_TRANS_DETAILS_TBL", {Num_Col("DLV_QTY")}, {});
  // An order line's amounts and its links to the rows the order manages.
  Add_Table_Schema_Columns("SA_SALES_ORDER_TRANS_TBL",
                           {Num_Col("DISC_RATIO"), Num_Col("DISC_VAL"), Num_Col("TOT_PRICE"), Num_Col("NET_PRICE"),
                            Num_Col("PACK_UNITS"), Text_Col("OFFER_ITEM_ID", kDistr_Id_Width),
                            Text_Col("OFFER_ITEM_ID2", kDistr_Id_Width), Text_Col("DS_PRIZE_ROW_ID", kDistr_Id_Width)},
                           {"DOC_ID"});
}

void Register_Reservation_Classes() {
  // The name registered must stay equal to what Class_Name returns.
  Register_Class("TC_ST_ABS_Reservation_Vou", [] { return std::make_unique<TC_ST_ABS_Reservation_Vou>(); });
  Register_Class("TC_ST_Reservation_Vou", [] { return std::make_unique<TC_ST_Reservation_Vou>(); });
}

}  // namespace vdo
