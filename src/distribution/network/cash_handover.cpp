// The cashier hand-over's figures and checks (see cash_handover.h).
#include "distribution/network/cash_handover.h"

#include <utility>

#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/statements.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/row_stream.h"

namespace vdo {
namespace {

using Bind = std::vector<std::pair<std::string, std::string>>;

// A stored or summed number into a decimal of three places.
int read_amount(const O_Stream_Row& q, const char* column, Decimal& out) {
  // A Sum over no rows comes back as null, so a cashier without earlier hand-overs reads as zero
  // and not as an error.
  if (q.Is_Null(column)) {
    out = Decimal();
    return 0;
  }
  Decimal value;
  // On failure `out` keeps its former value, so the status must be looked at before the amount is
  // used.
  if (Num2Dec(q.AsNum(column), value) != 0) return kErr_Invalid_Data;
  out = Dec_Round(value, kCash_Decimals);
  return 0;
}

// The sub-select of one sum of the earlier hand-overs of the row's user.
std::string earlier_sum(const char* column, const char* as) {
  // The text starts with a comma because it continues a select list. It is a sub-select and not a
  // join, since joining the hand-over rows to the invoices would count each invoice once per
  // hand-over. The bound names are shared with the outer statement.
  return std::string(",(Select Sum(D.") + column +
         ") From &DS_TRANS_DETAIL_TBL D Where D.USER_NO = USR.USER_ID And D.TRANS_DATE = :TRANS_DATE"
         " And D.SL_LOC_ID = :SL_LOC_ID And D.TRANS_TYPE = :TRANS_TYPE) As " +
         as;
}

}  // namespace

int Read_Cash_Cell(const std::string& text, Decimal& out) {
  Decimal value;
  // The sign is tested before rounding, so "-0.0001" is refused although it would round to zero,
  // while "12.3456" is taken as 12.346.
  if (Text2Dec(Trim_Text(text), value) != 0 || value < Decimal()) return kErr_Invalid_Data;
  out = Dec_Round(value, kCash_Decimals);
  return 0;
}

int Money_Set_Total(Decimal set_count, Decimal set_amount, Decimal& total) {
  // Both factors are cut to three decimals before the product, so the total agrees with the
  // figures as they are kept: 2.0004 x 50 is worked out as 2.000 x 50 = 100, not 100.02.
  return Dec_Mul(Dec_Round(set_count, kCash_Decimals), Dec_Round(set_amount, kCash_Decimals), kCash_Decimals, total);
}

int Read_Money_Sets(const std::string& session_id, bool offered_only, std::vector<T_Money_Set>& sets) {
  sets.clear();
  TStringList lines = {"Select A.DS_MONEY_SET, A.ANAME, A.LNAME, A.SET_AMOUNT, A.HELD From &DS_MONEY_SET_TBL A"};
  Bind bind;
  if (offered_only) {
    // In SQL a null HELD fails the comparison, so the second test is needed to keep such rows on
    // offer.
    lines.push_back("Where (A.HELD < :HELD Or A.HELD Is Null)");
    bind.emplace_back("HELD", "1");
  }
  lines.push_back("Order By A.DS_MONEY_SET");
  int bad = 0;
  const int rc = Pay_Each_Row(session_id, lines, bind, [&](const O_Stream_Row& q) {
    T_Money_Set set;
    set.number = q.AsInt("DS_MONEY_SET");
    set.aname = q.Stored_Text("ANAME");
    set.lname = q.Stored_Text("LNAME");
    set.held = Trim_Text(q.Stored_Text("HELD")) == "1";
    // A bad amount does not stop the reading: the set is still added, with its amount left at the
    // default, and the caller gets the error after the last row.
    if (read_amount(q, "SET_AMOUNT", set.set_amount) != 0 && bad == 0) bad = kErr_Invalid_Data;
    sets.push_back(std::move(set));
  });
  // An empty table is a valid empty list here, so kErr_No_Data is not passed on.
  if (rc != 0 && rc != kErr_No_Data) return rc;
  return bad;
}

bool Move_Money_Set(std::vector<T_Money_Set>& sets, int index, int step) {
  const int other = index + step;
  const int count = static_cast<int>(sets.size());
  // Everything is tested before the swap, so a refused move leaves both the order and the numbers
  // untouched.
  if ((step != -1 && step != 1) || index < 0 || index >= count || other < 0 || other >= count) return false;
  std::swap(sets[static_cast<std::size_t>(index)], sets[static_cast<std::size_t>(other)]);
  // The whole list is renumbered, not just the swapped pair, which also closes gaps: with numbers
  // 2, 5, 9, moving the last one up gives 1, 2, 3 with the former 9 in second place.
  for (int i = 0; i < count; ++i) sets[static_cast<std::size_t>(i)].number = i + 1;
  return true;
}

int Rewrite_Money_Sets(const std::string& session_id, const std::string& module_id,
                       const std::vector<T_Money_Set>& sets) {
  // Deleting first lets a set take a number that another stored row held until now. A failing
  // insert returns at once with the list half written, so the caller must roll its transaction
  // back on any non-zero status.
  if (int rc = Delete_All_Table_Recs(session_id, "DS_MONEY_SET_TBL"); rc != 0) return rc;
  for (const T_Money_Set& set : sets) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_MONEY_SET", std::to_string(set.number));
    rec.Add_Text_Fld("ANAME", set.aname);
    rec.Add_Text_Fld("LNAME", set.lname);
    rec.Add_Num_Fld("SET_AMOUNT", Dec2Num(set.set_amount));
    rec.Add_Text_Fld("HELD", set.held ? "1" : "0");
    if (int rc = Insert_Table_Rec(session_id, module_id, "DS_MONEY_SET_TBL", rec); rc != 0) return rc;
  }
  return 0;
}

int Read_Cashier_Days(const std::string& session_id, const std::string& sl_loc_id, const std::string& date,
                      const std::string& user_id, std::vector<T_Cashier_Day>& rows) {
  rows.clear();
  // The grouping is by USER_ID alone, so the names pass through Max to be selectable.
  TStringList lines = {
      "Select USR.USER_ID, Max(USR.ANAME) As ANAME, Max(USR.LNAME) As LNAME",
      ",Sum(A.NET_VAL * A.VOU_SIGN) As INV_AMOUNT, Sum(A.INV_ADD_TAX * A.VOU_SIGN) As INV_ADD_TAX",
      earlier_sum("INV_AMOUNT", "PREV_INV_AMOUNT"),
      earlier_sum("AMOUNT", "PREV_AMOUNT"),
      "From &S_USER_TBL USR, &AR_INV_TBL A",
      "Where USR.OBJ_TYPE = :OBJ_TYPE And A.DOC_DATE = :TRANS_DATE And USR.USER_ID = A.USER_ID",
      " And A.SL_LOC_ID = :SL_LOC_ID And (A.VOID < :VOID Or A.VOID Is Null)",
      " And A.FLAG_TYPE In (:CA, :CR, :RC, :RD)"};
  Bind bind = {{"OBJ_TYPE", "U"}, {"TRANS_DATE", Trim_Text(date)}, {"SL_LOC_ID", Trim_Text(sl_loc_id)},
               {"TRANS_TYPE", kCashier_Dlv_Type}, {"VOID", "1"}, {"CA", "CA"}, {"CR", "CR"}, {"RC", "RC"},
               {"RD", "RD"}};
  // A blank user id leaves the filter out, which widens the result to all cashiers of the centre.
  if (!Trim_Text(user_id).empty()) {
    lines.push_back(" And USR.USER_ID = :USER_ID");
    bind.emplace_back("USER_ID", Trim_Text(user_id));
  }
  lines.push_back("Group By USR.USER_ID");
  lines.push_back("Order By USR.USER_ID");
  int bad = 0;
  const int rc = Pay_Each_Row(session_id, lines, bind, [&](const O_Stream_Row& q) {
    T_Cashier_Day day;
    day.user_id = Trim_Text(q.Stored_Text("USER_ID"));
    day.aname = q.Stored_Text("ANAME");
    day.lname = q.Stored_Text("LNAME");
    // Each step runs only while `r` is still 0, so `r` ends up as the first failure. With net
    // 1000, tax 140 and 400 handed over earlier, 740 is left to hand over.
    int r = read_amount(q, "INV_AMOUNT", day.inv_amount);
    if (r == 0) r = read_amount(q, "INV_ADD_TAX", day.inv_add_tax);
    if (r == 0) r = read_amount(q, "PREV_INV_AMOUNT", day.prev_inv_amount);
    if (r == 0) r = read_amount(q, "PREV_AMOUNT", day.prev_amount);
    Decimal with_tax;
    if (r == 0) r = Dec_Add(day.inv_amount, day.inv_add_tax, with_tax);
    if (r == 0) r = Dec_Sub(with_tax, day.prev_inv_amount, day.to_hand_over);
    // A cashier whose figures fail is left out of `rows`; the others are still read, and the first
    // failure is returned at the end.
    if (r != 0) {
      if (bad == 0) bad = r;
      return;
    }
    rows.push_back(std::move(day));
  });
  if (rc != 0 && rc != kErr_No_Data) return rc;
  return bad;
}

int Read_Earlier_Handovers(const std::string& session_id, const std::string& sl_loc_id, const std::string& date,
                           const std::string& user_id, Decimal& prev_inv_amount, Decimal& prev_amount) {
  // Cleared before the query, so that no returned row means zero sums and not the caller's old
  // values.
  prev_inv_amount = prev_amount = Decimal();
  int bad = 0;
  const int rc = Pay_Each_Row(
      session_id,
      {"Select Sum(D.INV_AMOUNT) As PREV_INV_AMOUNT, Sum(D.AMOUNT) As PREV_AMOUNT From &DS_TRANS_DETAIL_TBL D",
       "Where D.USER_NO = :USER_NO And D.TRANS_DATE = :TRANS_DATE And D.SL_LOC_ID = :SL_LOC_ID",
       " And D.TRANS_TYPE = :TRANS_TYPE"},
      {{"USER_NO", Trim_Text(user_id)}, {"TRANS_DATE", Trim_Text(date)}, {"SL_LOC_ID", Trim_Text(sl_loc_id)},
       {"TRANS_TYPE", kCashier_Dlv_Type}},
      [&](const O_Stream_Row& q) {
        int r = read_amount(q, "PREV_INV_AMOUNT", prev_inv_amount);
        if (r == 0) r = read_amount(q, "PREV_AMOUNT", prev_amount);
        if (r != 0 && bad == 0) bad = r;
      });
  if (rc != 0 && rc != kErr_No_Data) return rc;
  return bad;
}

int Read_Cashier_Day(const std::string& session_id, const std::string& sl_loc_id, const std::string& date,
                     const std::string& user_id, T_Cashier_Day& day) {
  // The reset comes first, so `user_id` must not refer to the field inside `day`, which would be
  // emptied before it is read.
  day = T_Cashier_Day();
  day.user_id = Trim_Text(user_id);
  std::vector<T_Cashier_Day> rows;
  if (int rc = Read_Cashier_Days(session_id, sl_loc_id, date, user_id, rows); rc != 0) return rc;
  if (!rows.empty()) {
    day = rows.front();
    return 0;
  }
  // No invoice that day: zeros, less what was handed over earlier.
  if (int rc = Read_Earlier_Handovers(session_id, sl_loc_id, date, user_id, day.prev_inv_amount, day.prev_amount);
      rc != 0)
    return rc;
  // The result is zero or negative when the earlier sum is not negative: 250 handed over without
  // an invoice gives -250. The names stay empty on this path.
  return Dec_Sub(Decimal(), day.prev_inv_amount, day.to_hand_over);
}

int Check_Earlier_Handovers(const std::string& session_id, const std::string& sl_loc_id, const std::string& date,
                            const std::vector<T_Handover_Seen>& seen, std::string& changed_user) {
  changed_user.clear();
  for (const T_Handover_Seen& cashier : seen) {
    Decimal prev_inv, prev_amount;
    if (int rc = Read_Earlier_Handovers(session_id, sl_loc_id, date, cashier.user_id, prev_inv, prev_amount);
        rc != 0)
      return rc;
    // The re-read sums are already rounded to three decimals, so the remembered ones are rounded
    // alike; otherwise a fourth decimal would look like a change. Both sums are compared, since a
    // hand-over may move one and leave the other.
    if (prev_inv != Dec_Round(cashier.prev_inv_amount, kCash_Decimals) ||
        prev_amount != Dec_Round(cashier.prev_amount, kCash_Decimals)) {
      changed_user = Trim_Text(cashier.user_id);
      return kErr_Invalid_Data;
    }
  }
  return 0;
}

}  // namespace vdo
