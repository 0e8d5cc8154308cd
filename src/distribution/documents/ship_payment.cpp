// The collection of delivered shipments (see ship_payment.h).
#include "distribution/documents/ship_payment.h"

#include <algorithm>
#include <utility>

#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/statements.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_widths.h"
#include "distribution/network/batch_insert.h"
#include "distribution/network/cash_handover.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/shipment_moves.h"

namespace vdo {
namespace {

// Stores, reads and checks one collection receipt and moves its shipments, with 0 for success and
// a return at the first failing status. The same number keys the receipt twice: with FLAG_TYPE in
// the receipt tables, and with TRANS_TYPE in the collection document, its details, the cash count
// and the posting records. Status changes go through one helper to `move_shipments`, apart from
// the row writes. The code begins no transaction itself, so the caller must hold one for a
// receipt's steps to stand or fall together.
constexpr const char* kModule = "SA";

// Tells a filled date from an empty one by length alone: "" and "0000-00-00" count as no date, and
// other texts of ten characters are taken as one.
bool is_date(const std::string& date) {
  const std::string d = Trim_Text(date);
  return d.size() == 10 && d != "0000-00-00";
}

// A stored number as a decimal: empty or null reads as 0.
int stored_dec(const std::string& text, Decimal& out) {
  const std::string t = Trim_Text(text);
  if (t.empty()) {
    out = Decimal();
    return 0;
  }
  return Text2Dec(t, out) == 0 ? 0 : kErr_Invalid_Data;
}

// Pads to four digits so that sorting COUNTER as text gives the row order: 12 becomes "0012". This
// order holds up to 9999 rows. The size test also keeps the unsigned subtraction from wrapping on
// longer numbers.
std::string counter_text(std::size_t n) {
  std::string text = std::to_string(n);
  return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

int exec(const std::string& session_id, TStringList lines, const Bound_Values& bind) {
  O_Query query;
  return Exec_Bound_Lines(query, session_id, std::move(lines), bind);
}

// The rows of `table` of the receipt's collection deleted.
int delete_trans_rows(const std::string& session_id, const char* table, const std::string& doc_id) {
  // A table name cannot be bound like a value, so it is joined into the text; the one caller
  // passes fixed names.
  return exec(session_id,
              {std::string("Delete From &") + table, "Where TRANS_TYPE = :TYPE And DS_SHIPMENT_TRANS = :DOC"},
              {{"TYPE", kShip_Payment_Type}, {"DOC", doc_id}});
}

// Collecting and taking back are the same step of the status machine, told apart only by `undo`.
// All items go in one request, so a refusal concerns the whole list.
int run_move(const std::string& session_id, bool undo, const std::string& receiver,
             const std::vector<Ship_Move_Item>& items, Ship_Refusal* refused) {
  Ship_Move_Request request;
  request.step = Ship_Step::collect;
  request.undo = undo;
  request.receiver = receiver;
  return move_shipments(session_id, request, items, refused);
}

}  // namespace

void Register_Ship_Payment_Schema() {
  constexpr int kId = kDistr_Id_Width;
  Add_Table_Schema_Columns("AR_INV_TBL",
                           {Text_Col("FLAG_TYPE", 10), Text_Col("DOC_ID", kId), Date_Col("DOC_DATE"),
                            Text_Col("SL_LOC_ID", kId), Text_Col("SM_ID", kId), Text_Col("ANAME", 255),
                            Text_Col("LNAME", 255), Text_Col("REF_NO", kId), Text_Col("CC_ID", kId),
                            Text_Col("PRJ_ID", kId), Text_Col("BRANCH_ID", kId), Num_Col("VOU_SIGN"),
                            Text_Col("PERIOD_NO", kPeriod_No_Width), Text_Col("GROUP_ID", kId),
                            Text_Col("V_DISTR_ID", kId), Logic_Col("VOID"), Text_Col("AR_AC_ID", kId),
                            Text_Col("SHIFT_ID", kId), Text_Col("CR_LMT_TYP", 1), Num_Col("OTHER_PAYMENT"),
                            Num_Col("CASH_VAL"), Num_Col("INV_NET_AFTER_TAX"), Text_Col("DISTR_ID", kId),
                            Num_Col("NET_VAL")},
                           {});
}

const std::array<Payment_Denomination, kPayment_Denominations>& Payment_Denomination_Table() {
  // Entry i names the column and unit of `counts[i]`, so a change of order here must be matched
  // wherever the counts are filled. Units are text so that 0.25 or 0.01 becomes a decimal without
  // passing through a binary float.
  static const std::array<Payment_Denomination, kPayment_Denominations> table = {{
      {"POUNDS_200", "200"},
      {"POUNDS_100", "100"},
      {"POUNDS_50", "50"},
      {"POUNDS_20", "20"},
      {"POUNDS_10", "10"},
      {"POUNDS_5", "5"},
      {"POUNDS_1", "1"},
      {"POUNDS_HALF", "0.5"},
      {"POUNDS_QUARTER", "0.25"},
      {"CENTS", "0.01"},
  }};
  return table;
}

int Payment_Count_Total(const Payment_Cash_Count& count, Decimal& total) {
  // Starts from the card amount and adds count times unit for each denomination: a card amount of
  // 50, two of POUNDS_200 and three of POUNDS_QUARTER give 50 + 400 + 0.75 = 450.75. The sum is
  // built in a local, so `total` keeps its old value on failure.
  Decimal sum = count.visa;
  for (int i = 0; i < kPayment_Denominations; ++i) {
    Decimal unit, part;
    if (Text2Dec(Payment_Denomination_Table()[static_cast<std::size_t>(i)].unit, unit) != 0) return kErr_Invalid_Data;
    if (Money_Set_Total(count.counts[static_cast<std::size_t>(i)], unit, part) != 0) return kErr_Invalid_Data;
    if (Dec_Add(sum, part, sum) != 0) return kErr_Invalid_Data;
  }
  total = sum;
  return 0;
}

int Check_Payment_Difference(Decimal net_val, Decimal amounts, int decimals, Decimal& difference) {
  if (Dec_Sub(net_val, amounts, difference) != 0) return kErr_Invalid_Data;
  // Rounding comes after the subtraction, so a remainder too small for the currency does not
  // refuse a receipt. With 2 decimals, 100 against 100.004 leaves -0.004, which rounds to 0 and
  // passes; 100 against 100.01 leaves -0.01 and is refused.
  return Dec_Round(difference, decimals) < Decimal() ? kDS_Cash_Below_Amounts : 0;
}

int Check_Payment_Amount(Decimal amount, Decimal old_amount, Decimal balance, int decimals) {
  Decimal added;
  // Only the increase over the old amount is held against the balance, which must therefore
  // already have the old amount taken off. With old 40 and balance 20, a new amount of 60 adds 20
  // and passes, while 61 adds 21 and is refused. An old amount of zero tests the full amount.
  if (Dec_Sub(amount, old_amount, added) != 0) return kErr_Invalid_Data;
  return Dec_Round(added, decimals) > Dec_Round(balance, decimals) ? kDS_Amount_Above_Balance : 0;
}

int Receiver_Collectable_Shipments(const std::string& session_id, const std::string& receiver,
                                   const std::string& from, const std::string& to, TStringList& codes) {
  codes.clear();
  // The null test is needed because in SQL a comparison with null is not true, so shipments whose
  // HELD was never set would otherwise drop out.
  TStringList lines = {"Select A.DS_SHIPMENT", "From &DS_SHIPMENT_TBL A", "Where A.RECEIVER = :RECEIVER",
                       "  And A.SHIPMENT_STATUS = :STATUS", "  And (A.HELD < :ONE Or A.HELD Is Null)"};
  Bound_Values bind = {{"RECEIVER", receiver}, {"STATUS", "3"}, {"ONE", "1"}};
  // Each bound adds its condition and its value together, so no parameter is left without a value.
  // Once a bound applies, shipments with a null DLV_DATE no longer match.
  if (is_date(from)) {
    lines.push_back("  And A.DLV_DATE >= :FROM_DATE");
    bind.emplace_back("FROM_DATE", Trim_Text(from));
  }
  if (is_date(to)) {
    lines.push_back("  And A.DLV_DATE <= :TO_DATE");
    bind.emplace_back("TO_DATE", Trim_Text(to));
  }
  lines.push_back("Order By A.DS_SHIPMENT");
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id, lines, bind); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) codes.push_back(Trim_Text(query.AsText("DS_SHIPMENT")));
  return 0;
}

int Read_Payment_Receipt(const std::string& session_id, const std::string& doc_id, std::vector<Payment_Row>& rows,
                         std::string& receiver) {
  rows.clear();
  receiver.clear();
  const Bound_Values bind = {{"FLAG", kShip_Payment_Flag}, {"DOC", doc_id}};
  O_Query head;
  if (const int rc = Open_Bound_Lines(head, session_id,
                                      {"Select A.SM_ID", "From &AR_INV_TBL A", "Where A.FLAG_TYPE = :FLAG And A.DOC_ID = :DOC"},
                                      bind);
      rc != 0)
    return rc;
  // A missing header is no error: the receiver stays "" and the rows are still read.
  if (!head.Eof()) receiver = Trim_Text(head.AsText("SM_ID"));
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id,
                                      {"Select A.DS_SHIPMENT, A.AMOUNT, A.CURR_BAL", "From &DS_SHIPMENT_PAYMENT_TBL A",
                                       "Where A.FLAG_TYPE = :FLAG And A.DOC_ID = :DOC", "Order By A.COUNTER"},
                                      bind);
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    Payment_Row row;
    row.shipment = Trim_Text(query.AsText("DS_SHIPMENT"));
    // A number that cannot be read ends the load with the earlier rows already in `rows`, so the
    // caller must check the status before using them.
    if (stored_dec(query.AsText("AMOUNT"), row.amount) != 0 || stored_dec(query.AsText("CURR_BAL"), row.curr_bal) != 0)
      return kErr_Invalid_Data;
    rows.push_back(std::move(row));
  }
  return 0;
}

int Write_Payment_Rows(const std::string& session_id, const Ship_Payment& payment) {
  // Deleting first means a receipt that shrank from five shipments to three keeps no leftover
  // rows. An empty `payment.rows` ends up as a plain delete.
  if (const int rc = exec(session_id, {"Delete From &DS_SHIPMENT_PAYMENT_TBL", "Where FLAG_TYPE = :FLAG And DOC_ID = :DOC"},
                          {{"FLAG", kShip_Payment_Flag}, {"DOC", payment.doc_id}});
      rc != 0)
    return rc;
  O_Batch_Insert rows(session_id, kModule, "DS_SHIPMENT_PAYMENT_TBL", kPayment_Rows_Per_Statement, true);
  for (std::size_t i = 0; i < payment.rows.size(); ++i) {
    const Payment_Row& row = payment.rows[i];
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", kShip_Payment_Flag);
    rec.Add_Text_Fld("DOC_ID", payment.doc_id);
    rec.Add_Text_Fld("COUNTER", counter_text(i + 1));
    rec.Add_Text_Fld("DS_SHIPMENT", row.shipment);
    rec.Add_Num_Fld("AMOUNT", Dec2Num(row.amount));
    rec.Add_Num_Fld("CURR_BAL", Dec2Num(row.curr_bal));
    if (const int rc = rows.Add(rec); rc != 0) return rc;
  }
  // The last, partly filled chunk is sent here: 600 rows go as 250, 250 and 100. Without this call
  // the remainder would be lost.
  return rows.Flush();
}

int Check_Payment_Not_Posted(const std::string& session_id, const std::string& doc_id) {
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id,
                                      {"Select P.DS_SHIPMENT_TRANS", "From &DS_SHIPMENT_POST_TBL P",
                                       "Where P.TRANS_TYPE = :TYPE And P.DS_SHIPMENT_TRANS = :DOC"},
                                      {{"TYPE", kShip_Payment_Type}, {"DOC", doc_id}});
      rc != 0)
    return rc;
  // One posting record is enough to close the receipt. Removing the GL posting deletes that
  // record, and the receipt can then be changed again.
  return query.Eof() ? 0 : kErr_Record_Closed;
}

int Pay_Receipt_Shipments(const std::string& session_id, const std::string& receiver,
                          const std::string& stored_receiver, const TStringList& stored,
                          const std::vector<std::pair<std::string, std::string>>& rows, Ship_Refusal* refused) {
  // Taking back comes first so that a shipment kept on the receipt is "3" again before it is
  // collected anew. With A and B stored and B and C in `rows`, A and B return to "3", then B and C
  // go to "4" and A stays free. The undo uses the stored receiver because the edited receipt may
  // name another one.
  if (!stored.empty())
    if (const int rc = Unpay_Receipt_Shipments(session_id, stored_receiver, stored, refused); rc != 0) return rc;
  std::vector<Ship_Move_Item> items;
  for (const auto& [shipment, seen] : rows) {
    // A shipment the stored receipt held was "4" when the screen read it.
    const bool was_stored = std::find(stored.begin(), stored.end(), shipment) != stored.end();
    // The status the screen saw is out of date for these after the undo above, so it is left
    // blank; for the others it is passed on as read.
    items.push_back({shipment, was_stored ? std::string() : seen, "", ""});
  }
  return run_move(session_id, false, receiver, items, refused);
}

int Unpay_Receipt_Shipments(const std::string& session_id, const std::string& receiver, const TStringList& stored,
                            Ship_Refusal* refused) {
  std::vector<Ship_Move_Item> items;
  for (const std::string& shipment : stored) items.push_back({shipment, "", "", ""});
  // A receipt without stored shipments has nothing to undo and succeeds without reaching the
  // status machine.
  if (items.empty()) return 0;
  return run_move(session_id, true, receiver, items, refused);
}

int Write_Payment_Trans(const std::string& session_id, const Ship_Payment& payment, bool rewrite) {
  // The insert below does not replace anything, so a rewrite must clear the document, its details
  // and the cash count under this number first.
  if (rewrite)
    if (const int rc = Delete_Payment_Trans(session_id, payment.doc_id); rc != 0) return rc;
  O_Flds header;
  header.Add_Text_Fld("TRANS_TYPE", kShip_Payment_Type);
  header.Add_Text_Fld("DS_SHIPMENT_TRANS", payment.doc_id);
  header.Add_Text_Fld("RECEIVER", payment.receiver);
  header.Add_Text_Fld("DS_SM", payment.ds_sm);
  header.Add_Date_Fld("TRANS_DATE", payment.date);
  header.Add_Text_Fld("ANAME", payment.aname);
  header.Add_Text_Fld("LNAME", payment.lname);
  if (const int rc = Add_Table_Rec(session_id, kModule, "DS_SHIPMENT_TRANS_TBL", header); rc != 0) return rc;
  O_Batch_Insert details(session_id, kModule, "DS_SHIPMENT_TRANS_DETAIL_TBL", kPayment_Rows_Per_Statement, true);
  for (std::size_t i = 0; i < payment.rows.size(); ++i) {
    const Payment_Row& row = payment.rows[i];
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", kShip_Payment_Type);
    rec.Add_Text_Fld("DS_SHIPMENT_TRANS", payment.doc_id);
    rec.Add_Text_Fld("COUNTER", counter_text(i + 1));
    rec.Add_Text_Fld("DS_SHIPMENT", row.shipment);
    rec.Add_Date_Fld("TRANS_DATE", payment.date);
    rec.Add_Text_Fld("ANAME", payment.aname);
    rec.Add_Text_Fld("LNAME", payment.lname);
    rec.Add_Num_Fld("NO_OF_PACKING", Dec2Num(row.curr_bal));
    // The GL posting sums GUID_WEIGHT over a document's rows as the amount collected, so the
    // amount has to stay in this column: rows of 30 and 45 are posted as 75.
    rec.Add_Num_Fld("GUID_WEIGHT", Dec2Num(row.amount));
    if (const int rc = details.Add(rec); rc != 0) return rc;
  }
  // The details must be flushed before the cash count is written, so that a failure in the last
  // chunk is returned and not passed over.
  if (const int rc = details.Flush(); rc != 0) return rc;
  return Write_Money_Count(session_id, payment);
}

int Write_Money_Count(const std::string& session_id, const Ship_Payment& payment) {
  // This is a plain insert; an earlier count of the same receipt has to be deleted before it.
  // Denominations with a zero count are written too, so the row holds a value for each column of
  // the table.
  O_Flds money;
  money.Add_Text_Fld("TRANS_TYPE", kShip_Payment_Type);
  money.Add_Text_Fld("DS_SHIPMENT_TRANS", payment.doc_id);
  money.Add_Date_Fld("TRANS_DATE", payment.date);
  money.Add_Num_Fld("VISA_AMOUNT", Dec2Num(payment.count.visa));
  for (int i = 0; i < kPayment_Denominations; ++i)
    money.Add_Num_Fld(Payment_Denomination_Table()[static_cast<std::size_t>(i)].name,
                      Dec2Num(payment.count.counts[static_cast<std::size_t>(i)]));
  return Add_Table_Rec(session_id, kModule, "DS_PAYMENT_MONEY_TBL", money);
}

int Delete_Payment_Trans(const std::string& session_id, const std::string& doc_id) {
  // Only the rows of the collection document go here. The DS_SHIPMENT_PAYMENT_TBL rows and the
  // shipments' statuses are left as they are, so deleting a whole receipt also needs
  // `Unpay_Receipt_Shipments` and a delete of those rows.
  for (const char* table : {"DS_SHIPMENT_TRANS_DETAIL_TBL", "DS_SHIPMENT_TRANS_TBL", "DS_PAYMENT_MONEY_TBL"})
    if (const int rc = delete_trans_rows(session_id, table, doc_id); rc != 0) return rc;
  return 0;
}

int Load_Money_Count(const std::string& session_id, const std::string& doc_id, Payment_Cash_Count& count) {
  // Clearing first keeps counts of a receipt loaded earlier from showing when this one has no row.
  // If a stored number fails below, the count is only partly filled and must not be used.
  count = Payment_Cash_Count();
  O_Query query;
  if (const int rc = Open_Bound_Lines(query, session_id,
                                      {"Select *", "From &DS_PAYMENT_MONEY_TBL A",
                                       "Where A.TRANS_TYPE = :TYPE And A.DS_SHIPMENT_TRANS = :DOC"},
                                      {{"TYPE", kShip_Payment_Type}, {"DOC", doc_id}});
      rc != 0)
    return rc;
  if (query.Eof()) return 0;
  if (stored_dec(query.AsText("VISA_AMOUNT"), count.visa) != 0) return kErr_Invalid_Data;
  for (int i = 0; i < kPayment_Denominations; ++i)
    if (stored_dec(query.AsText(Payment_Denomination_Table()[static_cast<std::size_t>(i)].name),
                   count.counts[static_cast<std::size_t>(i)]) != 0)
      return kErr_Invalid_Data;
  return 0;
}

}  // namespace vdo
