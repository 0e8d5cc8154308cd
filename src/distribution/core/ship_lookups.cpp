// The shipment look-ups (see ship_lookups.h).
#include "distribution/core/ship_lookups.h"

#include "core/date_text.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/saved_values.h"

namespace vdo {
namespace {

// The value rounded to two decimals; 0 for one that is no amount.
Decimal bp_of(long double value) {
  // A number that Num2Dec refuses counts as 0, so in the ladder it matches a step that starts at
  // 0. BP and bounds both pass through here and so meet at the same precision: 99.996 becomes
  // 100.00 and reaches a step that begins at 100.
  Decimal d;
  if (Num2Dec(value, d) != 0) return Decimal();
  return Dec_Round(d, 2);
}

// The last detail row of the shipment of the transaction type, by date and
// time of adding.
int last_ship_detail(const std::string& session_id, const std::string& shipment, const char* trans_type,
                     O_Flds& fields) {
  O_Flds keys;
  keys.Add_Text_Fld("DS_SHIPMENT", shipment);
  keys.Add_Text_Fld("TRANS_TYPE", trans_type);
  // ADD_TIME only decides between rows of one TRANS_DATE, so of two weighings on the same day the
  // later one is taken.
  return Get_Table_Rec_Ordered(session_id, "DS_SHIPMENT_TRANS_DETAIL_TBL", "", "TRANS_DATE,ADD_TIME", kLogicTrue,
                               &keys, "", &fields);
}

// Saving and reading the preparer both build their key here, so what one writes the other finds.
// The two fields are the unique key of DS_SHIPMENT_TRANS_TBL and name one row at most.
void prepare_key(const std::string& trans_id, O_Flds& keys) {
  keys.Add_Text_Fld("TRANS_TYPE", "PREPARE_STATUS_30");
  keys.Add_Text_Fld("DS_SHIPMENT_TRANS", trans_id);
}

}  // namespace

int Get_Distr_Ship_Addresses(const std::string& session_id, const std::string& distr_id,
                             const std::string& condition, TStringList& addresses) {
  O_Query query;
  query.SQL() = {"select A.ADDRESS_NOTES as ADDRESS", "from &DS_SHIPMENT_TBL A", "where A.DISTR_ID = :DISTR_ID",
                 "and A.ADDRESS_NOTES > :BLANKS"};
  // The condition is one more term of the where clause, so it has to be added before GROUP BY.
  if (!Trim_Text(condition).empty()) query.SQL().push_back("and " + condition);
  query.SQL().push_back("GROUP BY A.ADDRESS_NOTES");
  query.Params().Set_Text("DISTR_ID", distr_id);
  query.Params().Set_Text("BLANKS", "           0");
  // Emptied before the query runs, so a failing read leaves no addresses of an earlier
  // distributor.
  addresses.clear();
  const int rc = query.Open_Query(session_id);
  if (rc != 0) return rc;
  for (; !query.Eof(); query.Next())
    if (std::string address = Trim_Text(query.Stored_Text("ADDRESS")); !address.empty())
      addresses.push_back(std::move(address));
  query.Close();
  return 0;
}

int Get_Ship_Weight_Trans(const std::string& session_id, const std::string& shipment, O_Flds& fields) {
  return last_ship_detail(session_id, shipment, "DS_SHIP_WEIGHT", fields);
}

int Get_Ship_Item_Review(const std::string& session_id, const std::string& shipment, O_Flds& fields) {
  return last_ship_detail(session_id, shipment, "DS_SHIP_ITEM_REV", fields);
}

int Save_Ship_Prepare_Receiver(const std::string& session_id, const std::string& trans_id,
                               const std::string& receiver) {
  O_Flds keys;
  prepare_key(trans_id, keys);
  O_Flds data;
  data.Add_Text_Fld("RECEIVER", receiver);
  // The date is set again at each save, so it tells when the preparer was last saved, not when he
  // was first named.
  data.Add_Text_Fld("TRANS_DATE", Today_Gregorian_Text());
  return Save_Table_Rec(session_id, "SA", "DS_SHIPMENT_TRANS_TBL", &keys, data);
}

int Get_Ship_Prepare_Receiver(const std::string& session_id, const std::string& trans_id, std::string& receiver) {
  receiver.clear();
  O_Flds keys;
  prepare_key(trans_id, keys);
  O_Flds row;
  const int rc = Get_Table_Rec(session_id, "DS_SHIPMENT_TRANS_TBL", &keys, &row, "");
  if (rc == 0) receiver = row.AsText("RECEIVER");
  return rc;
}

int Check_Ship_Ref_No(const std::string& session_id, const std::string& ref_no, const std::string& current,
                      std::string& shipment) {
  // Suppose shipment "15" holds the number. Current "15" gives 0 and `shipment` "15"; current "16"
  // gives kDS_Ref_No_Used; a blank current gives 0 and `shipment` "15". A caller without a current
  // shipment therefore learns from `shipment`, not from the result, that the number is taken.
  // Except where the owner is written, `shipment` keeps what the caller passed in.
  if (Is_Null_Value(ref_no)) return 0;
  O_Flds keys;
  keys.Add_Text_Fld("REF_NO", ref_no);
  O_Flds row;
  const int rc = Get_Table_Rec(session_id, "DS_SHIPMENT_TBL", &keys, &row, "");
  // No row means that the number is free, which is a good answer here and not an error.
  if (rc == kErr_No_Data) return 0;
  if (rc != 0) return rc;
  const std::string owner = row.AsText("DS_SHIPMENT");
  if (!Trim_Text(current).empty() && owner != current) return kDS_Ref_No_Used;
  shipment = owner;
  return 0;
}

long double Packing_Weight() {
  TC_SA_Params* params = Get_SA_Params();
  // Without a parameter object the weight is 0 too, so that case ends in the same 0.5 as an unset
  // parameter.
  const long double weight = params != nullptr ? Text2Num(params->Param_Text("DS_PACKING_WEIGHT")) : 0;
  return weight == 0 ? 0.5L : weight;
}

int Load_Ship_Fees_Disc(const std::string& session_id, O_Data_Table& table) {
  O_Flds key;
  // One text is the owner id, the key's field name and its value; rows saved under any other
  // combination are not found.
  key.Add_Text_Fld(kShip_Fees_Disc_Id, kShip_Fees_Disc_Id);
  return Load_Values_Table(session_id, kShip_Fees_Disc_Id, &key, table);
}

long double Ship_Fees_Disc_Ratio(long double bp, const O_Data_Table& ladder) {
  const Decimal value = bp_of(bp);
  // Going backwards lets the later step win where two meet: with 0 to 100 at 3 and 100 to 200 at
  // 5, a BP of 100 gets 5. A BP of 250 lies in no step and gets 0.
  for (int row = ladder.Rows_Count() - 1; row >= 0; --row) {
    const Decimal from = bp_of(ladder.Get_Cell_AsNum("FROM_BP", row));
    const Decimal to = bp_of(ladder.Get_Cell_AsNum("TO_BP", row));
    if (from <= value && value <= to) return ladder.Get_Cell_AsNum("DISC_RATIO", row);
  }
  return 0;
}

}  // namespace vdo
