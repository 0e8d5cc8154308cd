// Small look-ups of the shipment screens: a distributor's delivery
// addresses, the last weighing and item review of a shipment, the preparer
// of a shipment transaction, a reference number's owner, the packing
// weight, and the shipping-fee discount ladder,
// kept as saved values (distribution/core/saved_values.h) under the owner
// and key "DS_SHIP_FEES_DISC", one row per step with the number columns
// FROM_BP, TO_BP and DISC_RATIO. The system parameters screen edits it; the
// shipment screen reads it once when it starts and asks for the ratio of a
// shipment's BP.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/lines.h"

namespace vdo {

class O_Flds;

// "Ref No used with other shipment".
inline constexpr int kDS_Ref_No_Used = 20060;
// No shipment number: a shipment saved without one, or a credit invoice
// without its shipment.
inline constexpr int kDS_No_Shipment_No = 20052;
// A document screen asked for from a shipment not saved yet.
inline constexpr int kDS_Shipment_Not_Saved = 20053;

// The distinct delivery addresses (ADDRESS_NOTES) of the distributor's
// shipments that sort above eleven blanks and "0", with the caller's extra
// condition (neutral SQL of the caller, no values of its own; none when
// blank): the list's lines become the addresses trimmed, blank ones left
// out. The read's status.
int Get_Distr_Ship_Addresses(const std::string& session_id, const std::string& distr_id,
                             const std::string& condition, TStringList& addresses);
// The shipment's last weighing ("DS_SHIP_WEIGHT") and last item review
// ("DS_SHIP_ITEM_REV") rows of DS_SHIPMENT_TRANS_DETAIL_TBL, by TRANS_DATE
// and ADD_TIME: their fields added to the list; 0 when found, -1225 when
// there is none.
int Get_Ship_Weight_Trans(const std::string& session_id, const std::string& shipment, O_Flds& fields);
int Get_Ship_Item_Review(const std::string& session_id, const std::string& shipment, O_Flds& fields);
// The preparer of a shipment transaction: its "PREPARE_STATUS_30" row of
// DS_SHIPMENT_TRANS_TBL with RECEIVER and today's TRANS_DATE, updated when
// it exists, else inserted (module "SA"). The write's status.
int Save_Ship_Prepare_Receiver(const std::string& session_id, const std::string& trans_id,
                               const std::string& receiver);
// The preparer saved for the transaction (emptied first); 0 when found.
int Get_Ship_Prepare_Receiver(const std::string& session_id, const std::string& trans_id, std::string& receiver);
// 0 for a null-like reference number. Else the shipment holding it: with a
// current shipment that differs, kDS_Ref_No_Used; otherwise it is written
// to `shipment` and the answer is 0 (also when none holds it).
int Check_Ship_Ref_No(const std::string& session_id, const std::string& ref_no, const std::string& current,
                      std::string& shipment);
// DS_PACKING_WEIGHT of the process-wide parameter object; 0.5 when it is 0.
long double Packing_Weight();

// The owner id and key text of the ladder's saved values.
inline constexpr const char* kShip_Fees_Disc_Id = "DS_SHIP_FEES_DISC";

// Appends the ladder's rows to the table, in step order (a table without
// rows first takes the stored columns). The read's status: 0, -1235 when
// the saved-values table is missing, or the database layer's.
int Load_Ship_Fees_Disc(const std::string& session_id, O_Data_Table& table);

// The discount ratio of the BP: the rows are scanned from the last to the
// first and the first whose FROM_BP <= BP <= TO_BP gives its DISC_RATIO (a
// row whose FROM_BP is above its TO_BP never matches); 0 when none does.
// Bounds are compared after rounding to two decimals.
long double Ship_Fees_Disc_Ratio(long double bp, const O_Data_Table& ladder);

}  // namespace vdo
