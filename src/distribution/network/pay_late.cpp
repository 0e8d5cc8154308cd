// The late-bonus table, its totals and the month totals (see pay_late.h).
#include "distribution/network/pay_late.h"

#include <vector>

#include "core/codec.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/row_stream.h"

namespace vdo {
namespace {

// The table's columns, in order.
void make_columns(O_Data_Table& table) {
  table.Clear();
  struct Column {
    const char* id;
    T_Data_Type type;
  };
  static const Column columns[] = {
      {"DISTR_ID", IS_TEXT},        {"PAID_AMOUNT", IS_NUMBER},         {"HELD_AMOUNT", IS_NUMBER},
      {"PERIOD_DATE", IS_DATE},     {"Bonus_Balance", IS_NUMBER},       {"TRANS_STATUS", IS_LOGIC},
      {"BONUS_FOR_THIS_MONTH", IS_LOGIC}, {"ACTIVE", IS_LOGIC},         {"PRINTED", IS_LOGIC},
      {"ROW_COLOR", IS_NUMBER},     {"PAID_ANOTES", IS_TEXT},           {"PAID_LNOTES", IS_TEXT},
      {"PREV_PAID", IS_NUMBER},     {"PAID_SERVICE_CENTER", IS_TEXT},   {"PAID_SERVICE_CENTER_ANAME", IS_TEXT},
      {"PAID_SERVICE_CENTER_LNAME", IS_TEXT}, {"PAID_DATE", IS_DATE},   {"AREMARKS", IS_TEXT},
      {"LREMARKS", IS_TEXT},        {"ALLOWED", IS_LOGIC}};
  for (const Column& c : columns) table.Add_Column(c.id, c.type, c.id);
}

// Sum_Late_Bonus_Table parses PAID_AMOUNT back with Text2Dec, so an amount goes into its cell and
// out again as decimal text, with no binary floating number in between.
void set_amount(O_Data_Table& table, const char* column, int row, Decimal amount) {
  table.Set_Cell_AsText(column, row, Dec2Text(amount));
}

}  // namespace

// Turns the two stored tables into plain row lists and leaves every decision about them to
// Build_Late_Bonus_Table. The table is touched only before the checks and after both reads have
// succeeded, so no failure of a read can leave half a grid.
int Load_Late_Bonus_Table(const T_Pay_Rules& rules, const std::string& session_id, const std::string& distr_id,
                          const std::string& bonus_type, const std::string& ref_date, t_ds_from_what mode,
                          O_Data_Table& table) {
  // Laid out before the checks, so that a refused call or a failed read still hands back a table
  // with its columns and no rows.
  make_columns(table);
  // From here on `type` is used, not `bonus_type`: a blank one would fail the type check and match
  // no payment later.
  const std::string type = Is_Empty_Text(bonus_type) ? "1" : bonus_type;
  if (int rc = Check_Pay_Distr_Id(distr_id); rc != 0) return rc;
  if (int rc = Check_Pay_Bonus_Type(type); rc != 0) return rc;
  if (int rc = Check_Pay_Date(ref_date); rc != 0) return rc;
  // One start date bound into both reads: a net-bonus month read without its payments would look
  // unpaid and be proposed again.
  const std::string start = Late_Bonus_Start_Date(rules, ref_date);
  const std::vector<std::pair<std::string, std::string>> bind = {
      {"BONUS_TYPE", type}, {"DISTR_ID", distr_id}, {"START_DATE", start}};

  // The net-bonus rows: payable ones, or every one for display.
  TStringList lines = {"select A.*,0 as HELD_AMOUNT", "from &DS_MONTH_DISTR_NET_BONUS_TBL A",
                       "where a.BONUS_TYPE= :BONUS_TYPE", "and A.DISTR_ID= :DISTR_ID", "and A.PERIOD_DATE >= :START_DATE"};
  if (mode != fw_for_show) lines.push_back("and A.TRANS_STATUS = \"0\"");
  // Build_Late_Bonus_Table adds its rows in the order of `net` and does not sort, so the month
  // order of the grid comes from this clause.
  lines.push_back("order by A.PERIOD_DATE, A.S_SERIAL");
  std::vector<T_Late_Net_Row> net;
  // The row callback has no way to stop the read, so an amount that does not convert is noted here
  // and reported once the read has ended. A failed read's own status goes first.
  int bad_amount = 0;
  int rc = Pay_Each_Row(session_id, lines, bind, [&](const O_Stream_Row& q) {
    T_Late_Net_Row r;
    r.distr_id = q.Stored_Text("DISTR_ID");
    // Net rows and payments are matched by equal month text. Reduced to the first day, a row dated
    // the 15th still meets a payment dated the 1st of the same month.
    r.month = Month_First_Date(q.AsDate("PERIOD_DATE"));
    r.exp_date = q.AsDate("EXP_DATE");
    r.status = Trim_Text(q.Stored_Text("TRANS_STATUS"));
    r.aname = q.Stored_Text("ANAME");
    r.lname = q.Stored_Text("LNAME");
    if (Num2Dec(q.AsNum("TRANS_AMOUNT"), r.trans) != 0) bad_amount = kErr_Invalid_Data;
    net.push_back(std::move(r));
  });
  if (rc == 0) rc = bad_amount;
  if (rc != 0) return rc;

  // The distributor's payments of the same months, with the paying centre.
  std::vector<T_Late_Paid_Row> paid;
  // The outer join keeps a payment whose SL_LOC_ID has no row among the sales locations. With an
  // inner join that payment would vanish and its month would be offered a second time.
  rc = Pay_Each_Row(session_id,
                    {"select A.* ,SC.ANAME as SL_LOC_ANAME,SC.LNAME as SL_LOC_LNAME", "from &DS_PAY_FOR_DISTR_TBL A",
                     "  left outer join &SA_Sales_Locations_Tbl SC", "  on A.SL_LOC_ID = SC.SL_LOC_ID",
                     "where A.BONUS_TYPE= :BONUS_TYPE", "and A.DISTR_ID= :DISTR_ID",
                     "and A.PERIOD_DATE >= :START_DATE"},
                    bind, [&](const O_Stream_Row& q) {
                      T_Late_Paid_Row p;
                      p.distr_id = q.Stored_Text("DISTR_ID");
                      p.month = Month_First_Date(q.AsDate("PERIOD_DATE"));
                      p.bonus_type = Trim_Text(q.Stored_Text("BONUS_TYPE"));
                      p.voucher = q.Stored_Text("DS_PAY_FOR_DISTR");
                      p.sl_loc_id = q.Stored_Text("SL_LOC_ID");
                      p.sl_aname = q.Stored_Text("SL_LOC_ANAME");
                      p.sl_lname = q.Stored_Text("SL_LOC_LNAME");
                      p.doc_date = q.AsDate("DOC_DATE");
                      p.aname = q.Stored_Text("ANAME");
                      p.lname = q.Stored_Text("LNAME");
                      p.id_card = q.Stored_Text("ID_CARD");
                      if (Num2Dec(q.AsNum("PAID_AMOUNT"), p.paid) != 0) bad_amount = kErr_Invalid_Data;
                      paid.push_back(std::move(p));
                    });
  if (rc == 0) rc = bad_amount;
  if (rc != 0) return rc;
  return Build_Late_Bonus_Table(rules, type, ref_date, mode, net, paid, table);
}

// The reference date goes to the first of its month before the months are taken off, so its day
// plays no part: with late_months 3, both 1 May and 31 May give 1 February.
std::string Late_Bonus_Start_Date(const T_Pay_Rules& rules, const std::string& ref_date) {
  return Add_Months_To_Date(Month_First_Date(ref_date), -rules.late_months);
}

// Each net row inside its window becomes one grid row in one of three states: held, paid earlier,
// or open. Only an open row keeps a PAID_AMOUNT other than 0, which is why the totals can add that
// column without looking at the state. The cash minimum is judged last, over the finished rows.
int Build_Late_Bonus_Table(const T_Pay_Rules& rules, const std::string& type, const std::string& ref_date,
                           t_ds_from_what mode, const std::vector<T_Late_Net_Row>& net,
                           const std::vector<T_Late_Paid_Row>& paid, O_Data_Table& table) {
  make_columns(table);
  for (const T_Late_Net_Row& r : net) {
    if (Check_Late_Bonus_Window(rules, type, ref_date, r.month, r.exp_date) != 0) continue;
    const bool held = r.status == "1";
    // Rows are addressed from 0, and the call answers the count with the new row included.
    const int row = table.Add_Empty_Row() - 1;
    table.Set_Cell_AsText("DISTR_ID", row, r.distr_id);
    table.Set_Cell_AsDate("PERIOD_DATE", row, r.month);
    // Shown held, a month's amount moves to HELD_AMOUNT.
    set_amount(table, "Bonus_Balance", row, held ? Decimal{} : r.trans);
    set_amount(table, "HELD_AMOUNT", row, held ? r.trans : Decimal{});
    table.Set_Cell_AsLogic("TRANS_STATUS", row, held ? kLogicTrue : kLogicFalse);
    // Every row starts as payable, and the held and paid branches take back ACTIVE and PRINTED.
    // ALLOWED must already be "1" when the sum below runs, since the sum skips other rows.
    for (const char* flag : {"ACTIVE", "PRINTED", "ALLOWED"}) table.Set_Cell_AsLogic(flag, row, kLogicTrue);
    // The dates are compared as text. The expiry day itself still counts as this month, and an
    // empty EXP_DATE sorts before any date, so such a row counts as late.
    table.Set_Cell_AsLogic("BONUS_FOR_THIS_MONTH", row, ref_date <= r.exp_date ? kLogicTrue : kLogicFalse);
    // A hold goes before a payment: the row is finished here and `paid` is not searched, so
    // PREV_PAID and the service centre columns stay unfilled.
    if (held) {
      table.Set_Cell_AsLogic("ACTIVE", row, kLogicFalse);
      table.Set_Cell_AsLogic("PRINTED", row, kLogicFalse);
      table.Set_Cell_AsInt("ROW_COLOR", row, kRow_Color_Held);
      table.Set_Cell_AsText("PAID_ANOTES", row, r.aname);
      table.Set_Cell_AsText("PAID_LNOTES", row, r.lname);
      set_amount(table, "PAID_AMOUNT", row, Decimal{});
      continue;
    }
    // The whole amount is proposed until a payment of the month turns up. With 250 due and no
    // payment PAID_AMOUNT stays 250; with 100 paid earlier it becomes 0 and PREV_PAID 100, and the
    // other 150 is not proposed.
    set_amount(table, "PAID_AMOUNT", row, r.trans);
    for (const T_Late_Paid_Row& p : paid) {
      if (p.distr_id != r.distr_id || p.month != r.month || p.bonus_type != type) continue;
      table.Set_Cell_AsLogic("ACTIVE", row, kLogicFalse);
      table.Set_Cell_AsLogic("PRINTED", row, kLogicFalse);
      table.Set_Cell_AsInt("ROW_COLOR", row, kRow_Color_Paid);
      set_amount(table, "PAID_AMOUNT", row, Decimal{});
      set_amount(table, "PREV_PAID", row, p.paid);
      table.Set_Cell_AsText("PAID_SERVICE_CENTER", row, p.sl_loc_id);
      table.Set_Cell_AsText("PAID_SERVICE_CENTER_ANAME", row, p.sl_aname);
      table.Set_Cell_AsText("PAID_SERVICE_CENTER_LNAME", row, p.sl_lname);
      table.Set_Cell_AsDate("PAID_DATE", row, p.doc_date);
      table.Set_Cell_AsText("AREMARKS", row, p.aname);
      table.Set_Cell_AsText("LREMARKS", row, p.lname);
      // Only the label, a UTF-8 literal, is converted; the card number is joined afterwards, just
      // as it was read.
      table.Set_Cell_AsText("PAID_ANOTES", row, Utf8_To_Cp1256("رقم البطاقة = ") + p.id_card);
      table.Set_Cell_AsText("PAID_LNOTES", row, "ID Card = " + p.id_card);
      break;
    }
  }

  // Only type "1" is held to the cash minimum; rows of type "2" keep ALLOWED at "1".
  if (type == "1" && table.Rows_Count() > 0) {
    Decimal this_month, late;
    if (int sum = Sum_Late_Bonus_Table(table, this_month, late); sum != 0) return sum;
    // The refusal covers the whole table, never single months. Late_Voucher_Months_Of relies on
    // that and looks at ALLOWED in row 0 only, and a later Sum_Late_Bonus_Table then answers 0 and
    // 0.
    if (Bonus_Below_Cash_Minimum(rules, this_month, late, mode))
      for (int row = 0; row < table.Rows_Count(); ++row) table.Set_Cell_AsLogic("ALLOWED", row, kLogicFalse);
  }
  return 0;
}

int Load_Late_Bonus_Table(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                          const std::string& ref_date, t_ds_from_what mode, O_Data_Table& table) {
  return Load_Late_Bonus_Table(Current_Pay_Rules(), session_id, distr_id, bonus_type, ref_date, mode, table);
}

// With an open row of 100 for this month, late rows of 40 and 25 and a month paid earlier at 0,
// the answer is 100 and 65.
int Sum_Late_Bonus_Table(const O_Data_Table& table, Decimal& this_month, Decimal& late) {
  this_month = Decimal{};
  late = Decimal{};
  Dec_Sum current, earlier;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    if (table.Get_Cell_AsLogic("ALLOWED", row) != kLogicTrue) continue;
    Decimal amount;
    if (Text2Dec(table.Get_Cell_AsText("PAID_AMOUNT", row), amount) != 0) return kErr_Invalid_Data;
    (table.Get_Cell_AsLogic("BONUS_FOR_THIS_MONTH", row) == kLogicTrue ? current : earlier).Add(amount);
  }
  // A sum that left its range is remembered in its Dec_Sum, so one check after the loop is enough.
  // The results are set only after it, which keeps both at 0 on failure.
  if (current.Status() != 0 || earlier.Status() != 0) return kErr_Invalid_Data;
  this_month = current.Total();
  late = earlier.Total();
  return 0;
}

int Get_Late_Bonus_Totals(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                          const std::string& ref_date, t_ds_from_what mode, Decimal& this_month, Decimal& late) {
  this_month = Decimal{};
  late = Decimal{};
  O_Data_Table table;
  const int rc = Load_Late_Bonus_Table(session_id, distr_id, bonus_type, ref_date, mode, table);
  // The totals were zeroed above, so a failed load or an empty table leaves 0 in both.
  if (rc != 0 || table.Rows_Count() == 0) return rc;
  return Sum_Late_Bonus_Table(table, this_month, late);
}

int Get_Distr_Month_Bonus_Totals(const std::string& session_id, const std::string& distr_id,
                                 const std::string& bonus_type, const std::string& from_date,
                                 const std::string& to_date, O_Flds& flds) {
  if (int rc = Check_Pay_Distr_Id(distr_id); rc != 0) return rc;
  // A blank type is passed to both reads as it is, unlike in Load_Late_Bonus_Table, where it
  // becomes "1".
  if (!Is_Empty_Text(bonus_type))
    if (int rc = Check_Pay_Bonus_Type(bonus_type); rc != 0) return rc;
  if (Check_Pay_Date(from_date) != 0 || Check_Pay_Date(to_date) != 0) return kErr_Invalid_Date;
  T_Paid_Bonus_Sums paid;
  T_Net_Bonus_Sums net;
  // Both reads come before the first field is added, so a failure in either leaves `flds` as the
  // caller gave it.
  if (int rc = Read_Paid_Bonus_Sums(session_id, distr_id, bonus_type, from_date, to_date, paid); rc != 0) return rc;
  if (int rc = Read_Net_Bonus_Sums(session_id, distr_id, bonus_type, from_date, to_date, net); rc != 0) return rc;
  const bool tax_returns = DS_Globals().Tax_Return_Switch == kLogicTrue;
  flds.Add_Num_Fld("Paid_Month_net_Bonus", Dec2Num(paid.paid_amount));
  flds.Add_Num_Fld("Month_TRANS_AMOUNT", Dec2Num(net.trans_amount));
  flds.Add_Num_Fld("Month_BONUS_AMOUNT", Dec2Num(net.bonus_amount));
  flds.Add_Num_Fld("TAX_RET_AMOUNT", tax_returns ? Dec2Num(net.tax_ret_amount) : 0);
  // The same figure as Paid_Month_net_Bonus, given again under the name used with the payment
  // fields that follow.
  flds.Add_Num_Fld("TOTAL_PAID", Dec2Num(paid.paid_amount));
  flds.Add_Text_Fld("DS_PAY_FOR_DISTR", paid.voucher);
  flds.Add_Text_Fld("SL_LOC_ID", paid.sl_loc_id);
  flds.Add_Date_Fld("DOC_DATE", paid.doc_date);
  flds.Add_Text_Fld("ANAME", paid.aname);
  flds.Add_Text_Fld("LNAME", paid.lname);
  flds.Add_Text_Fld("ID_CARD", paid.id_card);
  return 0;
}

}  // namespace vdo
