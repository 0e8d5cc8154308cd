// The shipment record's totals and record operations (see ship_record.h).
#include "distribution/shipments/ship_record.h"

#include <vector>

#include "core/codec.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/auto_number.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/sys_table_utils.h"
#include "data/transactions.h"
#include "distribution/core/ds_globals.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_price.h"
#include "session/message_boxes.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Recomputes the weight, price and amount columns of a shipment's row and carries out smaller
// lookups, numbering and updates around that row. Update_Shipment_Totals rebuilds the columns from
// documents, deductions and price rows, while Recalc_Shipment_Amount takes the invoice totals as
// they are and refreshes only the deductions and the amount. Both compute the amount as invoices
// less returns less deductions, so a change of that rule belongs in both.
constexpr const char* kShipments = "DS_SHIPMENT_TBL";
// As text this sorts before every real date, so a shipment without a receipt compares as the
// earliest.
constexpr const char* kNo_Pay_Date = "0000-00-00";

// A value that does not convert reads as 0, so one such column does not end the whole calculation.
Decimal record_dec(const O_Query& query, const char* column) {
  Decimal value;
  return Num2Dec(query.AsNum(column), value) == 0 ? value : Decimal();
}
Decimal flds_dec(const O_Flds& flds, const char* column) {
  Decimal value;
  return Num2Dec(flds.get_num(column), value) == 0 ? value : Decimal();
}

// a x the integer sign (1, -1 or 0 in practice).
Decimal signed_by(Decimal value, int sign) {
  // 12.5 with sign -1 gives -12.5, which takes returned goods off the weight; a product that fails
  // counts as 0.
  Decimal out;
  return Dec_Mul(value, Decimal::Of_Int(sign), Decimal::kScale, out) == 0 ? out : Decimal();
}

// The key of the shipment's row.
struct Shipment_Key : O_Flds {
  // The number goes into the key as given, so any trimming is up to the caller.
  explicit Shipment_Key(const std::string& shipment) { Add_Text_Fld("DS_SHIPMENT", shipment); }
};

// The rows of the one read of `Update_Shipment_Totals`, told apart by
// ROW_KIND, with these columns (null where a kind has none):
//   1 document   DOC_SIGN (VOU_SIGN), AMOUNT (INV_NET_AFTER_TAX),
//                WEIGHT (INV_WEIGHT), ACTUAL (INST_AMOUNT), SUPPLEMENT
//                (IS_SUPPLEMENT of the shipment's type)
//   2 payment    AMOUNT (PAID_AMOUNT, deserved)
//   3 deduction  AMOUNT (NET_VAL, calculated)
//   4 price row  AMOUNT (MIN_CHARGE), PER_KG (SHIPMENT_VALUE), WEIGHT
//                (FROM_WEIGHT), ACTUAL (TO_WEIGHT), in the price order
//                COUNTER, ADD_DATE, ADD_TIME
enum Totals_Row_Kind { kDocument_Row = 1, kPayment_Row, kDeduction_Row, kPrice_Row };

// Each Select of the union must give the same ten columns in the same order, with NULL where it
// has no value. The names come from the first Select, so the aliases there are the ones the
// reading loop uses. Union All is needed: a plain Union would merge two payments of the same
// amount into one row and count them once.
TStringList totals_lines(bool price_for_branch) {
  // The outer join keeps the documents of a shipment whose type has no row; their SUPPLEMENT is
  // then null.
  TStringList lines = {
      "Select 1 As ROW_KIND, A.VOU_SIGN As DOC_SIGN, A.INV_NET_AFTER_TAX As AMOUNT, A.INV_WEIGHT As WEIGHT,",
      "       A.INST_AMOUNT As ACTUAL, NULL As PER_KG, C.IS_SUPPLEMENT As SUPPLEMENT,",
      "       NULL As COUNTER, NULL As ADD_DATE, NULL As ADD_TIME",
      "From &AR_INV_TBL A, &DS_SHIPMENT_TBL B",
      "     Left Outer Join &DS_SHIPMENT_TYPE_TBL C On C.DS_SHIPMENT_TYPE = B.DS_SHIPMENT_TYPE",
      "Where A.DS_SHIPMENT = :SHIPMENT And B.DS_SHIPMENT = A.DS_SHIPMENT",
      "And (A.VOID < :VOID Or A.VOID Is Null)",
      "Union All",
      "Select 2, NULL, P.PAID_AMOUNT, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
      "From &DS_PAY_FOR_DISTR_TBL P Where P.DS_SHIPMENT = :SHIPMENT",
      "Union All",
      "Select 3, NULL, D.NET_VAL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
      "From &DS_DISTR_BONUS_DEDUCT_TBL D Where D.DS_SHIPMENT = :SHIPMENT",
      "Union All",
      "Select 4, NULL, R.MIN_CHARGE, R.FROM_WEIGHT, R.TO_WEIGHT, R.SHIPMENT_VALUE, NULL,",
      "       R.COUNTER, R.ADD_DATE, R.ADD_TIME",
      "From &DS_SHIPMENT_PRICES_TBL R, &DS_SHIPMENT_TBL S",
      "Where S.DS_SHIPMENT = :SHIPMENT And R.DS_SHIPMENT_PLACE = S.DS_SHIPMENT_PLACE",
      "And R.DS_SHIPMENT_COMP = S.DS_SHIPMENT_COMP"};
  // This matches the sales location condition in Get_Shipping_Price; changing one alone would let
  // the two price the same shipment differently. It can be appended here because the price rows
  // are the last Select of the union.
  if (price_for_branch) lines.push_back("And R.SL_LOC_ID = S.SL_LOC_ID");
  // The columns after ROW_KIND put the price rows in the order that Shipping_Price_Of_Rows depends
  // on. They are null for the other kinds, whose order does not matter because they are only
  // summed.
  lines.push_back("Order By ROW_KIND, COUNTER, ADD_DATE, ADD_TIME");
  return lines;
}

}  // namespace

// The loop sorts each row by its kind into a running sum or the price list. The price is worked
// out after the loop, since it needs the full weight and the price rows come last. Nothing is
// written until every sum and subtraction has succeeded.
int Update_Shipment_Totals(const std::string& session_id, const std::string& shipment) {
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id, totals_lines(Ship_Price_For_Branch()),
                                      {{"SHIPMENT", shipment}, {"VOID", "1"}});
      rc != 0)
    return rc;
  Dec_Sum weight, actual, invoices, returns, deductions;
  bool supplement = false, documents = false;
  std::vector<Ship_Price_Row> prices;
  for (; !query.Eof(); query.Next()) {
    const Decimal amount = record_dec(query, "AMOUNT");
    switch (query.AsInt("ROW_KIND")) {
      case kDocument_Row: {
        // The sign also picks the sum for the amount. A document with sign 0 adds nothing to the
        // weights, yet its amount goes to the returns.
        const int sign = query.AsInt("DOC_SIGN");
        documents = true;
        // Weights are netted by sign: 10 kg sold and 4 kg returned leave 6. The amounts stay
        // unsigned, because invoices and returns are stored in separate columns.
        weight.Add(signed_by(record_dec(query, "WEIGHT"), sign));
        actual.Add(signed_by(record_dec(query, "ACTUAL"), sign));
        (sign < 1 ? returns : invoices).Add(amount);
        // The flag comes from the shipment's type, not from the document, so overwriting it on
        // each row changes nothing.
        supplement = query.AsText("SUPPLEMENT") == "1";
        break;
      }
      case kPayment_Row:
      case kDeduction_Row:
        // Payments and deductions share one sum because only their total is stored;
        // Get_Shipment_Deductions keeps them apart.
        deductions.Add(amount);
        break;
      case kPrice_Row:
        // In a price row WEIGHT and ACTUAL carry the range's bounds. The values must follow the
        // field order of Ship_Price_Row: from, to, fixed charge, charge per kilogram.
        prices.push_back({record_dec(query, "WEIGHT"), record_dec(query, "ACTUAL"), amount,
                          record_dec(query, "PER_KG")});
        break;
      default:
        break;
    }
  }
  // The loop does not check its additions; a failed one is kept in the sum's status and stops the
  // routine here, before the row is touched.
  for (const Dec_Sum* sum : {&weight, &actual, &invoices, &returns, &deductions})
    if (sum->Status() != 0) return sum->Status();
  // Without documents the shipment has no place to price: 0.
  const Decimal price = documents ? Shipping_Price_Of_Rows(prices, weight.Total(), supplement) : Decimal();
  Decimal amount;
  // Returns were summed as positive amounts, so they are subtracted: invoices 500, returns 120 and
  // deductions 30 give 350.
  int rc = Dec_Sub(invoices.Total(), returns.Total(), amount);
  if (rc == 0) rc = Dec_Sub(amount, deductions.Total(), amount);
  if (rc != 0) return rc;
  O_Flds set;
  set.Add_Num_Fld("SHIP_TOTAL_WEIGHT", Dec2Num(weight.Total()));
  set.Add_Num_Fld("ACTUAL_WEIGHT", Dec2Num(actual.Total()));
  set.Add_Num_Fld("WEIGHT_PRICE", Dec2Num(price));
  set.Add_Num_Fld("INVOICES_TOTAL", Dec2Num(invoices.Total()));
  set.Add_Num_Fld("RETURN_TOTAL", Dec2Num(returns.Total()));
  set.Add_Num_Fld("DEDUCT_TOTAL", Dec2Num(deductions.Total()));
  set.Add_Num_Fld("SHIPMENT_AMOUNT", Dec2Num(amount));
  const Shipment_Key key(shipment);
  return Update_Table_Recs(session_id, kShipments, &key, set, "");
}

// Each Select fills one of the two columns and puts 0 in the other, so the loop can add both
// columns of every row without asking which table it came from.
int Get_Shipment_Deductions(const std::string& session_id, const std::string& shipment, Decimal& deserved,
                            Decimal& calculated) {
  // The results are cleared first and set only after both sums are checked, so a failure leaves 0
  // in both, not an older value.
  deserved = calculated = Decimal();
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id,
                                      {"Select A.PAID_AMOUNT As SUM_DESERV_COMM, 0 As SUM_CALC_COMM",
                                       "From &DS_PAY_FOR_DISTR_TBL A Where A.DS_SHIPMENT = :SHIPMENT",
                                       "Union All", "Select 0, A.NET_VAL",
                                       "From &DS_DISTR_BONUS_DEDUCT_TBL A Where A.DS_SHIPMENT = :SHIPMENT"},
                                      {{"SHIPMENT", shipment}});
      rc != 0)
    return rc;
  Dec_Sum deserved_sum, calculated_sum;
  for (; !query.Eof(); query.Next()) {
    deserved_sum.Add(record_dec(query, "SUM_DESERV_COMM"));
    calculated_sum.Add(record_dec(query, "SUM_CALC_COMM"));
  }
  if (deserved_sum.Status() != 0) return deserved_sum.Status();
  if (calculated_sum.Status() != 0) return calculated_sum.Status();
  deserved = deserved_sum.Total();
  calculated = calculated_sum.Total();
  return 0;
}

Decimal Get_Shipment_Deduct_Total(const std::string& session_id, const std::string& shipment) {
  Decimal deserved, calculated, total;
  if (Get_Shipment_Deductions(session_id, shipment, deserved, calculated) != 0) return Decimal();
  return Dec_Add(deserved, calculated, total) == 0 ? total : Decimal();
}

// With `fields` given the stored row is not read, so totals that the screen holds but has not
// saved are the ones used.
int Recalc_Shipment_Amount(const std::string& session_id, const std::string& shipment, O_Flds* fields) {
  O_Flds values;
  if (fields != nullptr) {
    values.Add_Flds(*fields);
  } else {
    const Shipment_Key key(shipment);
    if (const int rc = Get_Table_Rec(session_id, kShipments, &key, &values, ""); rc != 0) return rc;
  }
  // The deductions are read from their tables even when `fields` is given, because the
  // DEDUCT_TOTAL it carries may date from before the change.
  const Decimal deductions = Get_Shipment_Deduct_Total(session_id, shipment);
  Decimal amount;
  int rc = Dec_Sub(flds_dec(values, "INVOICES_TOTAL"), flds_dec(values, "RETURN_TOTAL"), amount);
  if (rc == 0) rc = Dec_Sub(amount, deductions, amount);
  if (rc != 0) return rc;
  O_Flds set;
  set.Add_Num_Fld("DEDUCT_TOTAL", Dec2Num(deductions));
  set.Add_Num_Fld("SHIPMENT_AMOUNT", Dec2Num(amount));
  rc = Update_Shipment_Rec(session_id, shipment, set);
  // The caller's record gets the new values whatever the update returned, so success has to be
  // judged by the status.
  if (fields != nullptr) {
    // SetAsNum follows the add so that the value is set whether the field was new or already
    // there.
    fields->Add_Num_Fld("DEDUCT_TOTAL", 0)->SetAsNum(Dec2Num(deductions));
    fields->Add_Num_Fld("SHIPMENT_AMOUNT", 0)->SetAsNum(Dec2Num(amount));
  }
  return rc;
}

T_Logic Confirm_Inv_Date_Vs_Shipment(const std::string& inv_date, const std::string& ship_date) {
  // An invoice of the 1st passes for a shipment of the 8th, since the two dates are then equal,
  // but not for one of the 9th. The text comparison needs both dates in the same year-first form.
  if (!(Add_Days_To_Date(inv_date, 7) < ship_date)) return kLogicTrue;
  // Being static, the text is converted to code page 1256 once, on first use.
  static const std::string text = Utf8_To_Cp1256("تاريخ الفاتورة أقدم من البوليصة بأكثر من أسبوع");
  return Show_Message(Get_First_Language(), text, "");
}

int Get_Credit_Inv_Shipment(const std::string& session_id, const std::string& inv_id, O_Flds* fields) {
  // Emptying comes before the read, so no fields of an earlier shipment remain when the lookup
  // fails.
  if (fields != nullptr) fields->clear_data();
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id,
                                      {"SELECT SHIP.*", "From &DS_SHIPMENT_TBL SHIP, &AR_INV_TBL INV",
                                       "Where INV.FLAG_TYPE = :FLAG_TYPE And INV.DOC_ID = :DOC_ID",
                                       "And (INV.VOID < :VOID Or INV.VOID Is Null)",
                                       "And INV.DS_SHIPMENT = SHIP.DS_SHIPMENT"},
                                      {{"FLAG_TYPE", "CR"}, {"DOC_ID", inv_id}, {"VOID", "1"}});
      rc != 0)
    return rc;
  // The join drops an invoice whose shipment number has no row, so that case gets the same status
  // as an unknown invoice.
  if (query.Eof()) return kErr_Code_Not_In_Master;
  if (fields != nullptr) fields->Add_Flds(*query.Get_Current_Flds());
  return 0;
}

std::string Get_Shipment_Pay_Date(const std::string& session_id, const std::string& shipment) {
  O_Query query;
  if (Open_Bound_Lines(query, session_id,
                       {"select MAX(A.DOC_DATE) As LAST_DATE", "From &AR_INV_TBL A, &DS_SHIPMENT_PAYMENT_TBL B",
                        "Where A.FLAG_TYPE = B.FLAG_TYPE And A.DOC_ID = B.DOC_ID", "And B.DS_SHIPMENT = :SHIPMENT"},
                       {{"SHIPMENT", shipment}}) != 0 ||
      query.Eof())
    return kNo_Pay_Date;
  // MAX without a Group By gives one row even when no receipt matches, with a null date, so the
  // end-of-data test alone would not catch that case.
  const std::string date = query.AsDate("LAST_DATE");
  return Is_Empty_Text(date) ? kNo_Pay_Date : date;
}

std::string New_Shipment_Number(const std::string& session_id, const std::string& dict_id) {
  O_Dict* dict = Get_Dict_By_Id(session_id, dict_id);
  return dict != nullptr ? Next_Branch_Number(session_id, dict) : std::string();
}

std::string Next_Branch_Number(const std::string& session_id, O_Dict* dict) {
  if (dict == nullptr) return "";
  // These settings have to be made before Get_Dict_Next_Auto_Number, which numbers by the
  // dictionary it is given. They are set again on each call, so the current branch prefix applies.
  dict->Use_System_Prefix = kLogicTrue;
  dict->System_Prefix = DS_Globals().Branch_Prefix;
  dict->Check_Length = kLogicTrue;
  dict->user_prefix = dupUser;
  dict->user_prefix_width = 4;
  std::string number;
  if (Get_Dict_Next_Auto_Number(session_id, "SA", dict, Today_Text(), number) != 0) return "";
  return number;
}

int Update_Shipment_Rec(const std::string& session_id, const std::string& shipment, O_Flds& fields) {
  // The test comes before the key is built, so a record without a shipment number never reaches
  // the update.
  if (Is_Null_Value_Logic(shipment) == kLogicTrue) return 0;
  const Shipment_Key key(shipment);
  return Update_Table_Recs(session_id, kShipments, &key, fields, "");
}

bool Is_Shipment_Not_Counted(const std::string& session_id, const std::string& shipment) {
  const Shipment_Key key(shipment);
  O_Flds row;
  // Only the status column is read. Any failed read, not just a missing row, answers true.
  if (Get_Table_Rec_Cols(session_id, kShipments, &key, &row, "", "SHIPMENT_STATUS") != 0) return true;
  return Ship_Status_Not_Counted(row.get_text("SHIPMENT_STATUS"));
}

// The mark on the shipment and the print row are written in one transaction level, so neither
// stays without the other.
int Set_Shipment_Printed(const std::string& session_id, const std::string& shipment) {
  int rc = Start_Session_Trans(session_id);
  if (rc == 0) {
    O_Flds set;
    set.Add_Text_Fld("DETAILED", "P");
    const Shipment_Key key(shipment);
    rc = Update_Table_Recs(session_id, kShipments, &key, set, "");
  }
  // The fresh id gives a second print of the same shipment its own row beside the first.
  if (rc == 0) rc = Set_Dict_Value_Fld(session_id, "DS_SHIPMENT_PRINT", shipment, New_Unique_Id(), shipment);
  // The session must hold the error before the level ends, since End_Session_Trans receives no
  // status from here.
  if (rc != 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  return rc != 0 ? rc : ended;
}

}  // namespace vdo
