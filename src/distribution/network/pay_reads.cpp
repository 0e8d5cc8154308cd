// The net-bonus and payment rows of a distributor, added up in decimals
// (see pay_reads.h).
#include "distribution/network/pay_reads.h"

#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/network/row_stream.h"

namespace vdo {
namespace {

using Bind = std::vector<std::pair<std::string, std::string>>;

// The conditions shared by both reads.
void add_range(TStringList& lines, Bind& bind, const std::string& distr_id, const std::string& bonus_type,
               const std::string& from_date, const std::string& to_date) {
  lines.push_back(" Where A.DISTR_ID = :DISTR_ID");
  lines.push_back(" And A.PERIOD_DATE >= :FROM_DATE");
  lines.push_back(" And A.PERIOD_DATE <= :TO_DATE");
  // The names here must match the colon placeholders in the conditions. The assignment replaces
  // whatever the list held, and BONUS_TYPE is appended only together with its condition, so each
  // placeholder keeps exactly one value.
  bind = {{"DISTR_ID", distr_id}, {"FROM_DATE", from_date}, {"TO_DATE", to_date}};
  if (!Is_Empty_Text(bonus_type)) {
    lines.push_back(" And A.BONUS_TYPE = :BONUS_TYPE");
    bind.emplace_back("BONUS_TYPE", bonus_type);
  }
}

// Compares byte by byte from an empty start, so a tie or an empty text changes nothing. Each
// column is taken on its own, and the results may come from different rows: vouchers "V1" and "V2"
// with names "B" and "A" give "V2" and "B".
void keep_greatest(std::string& kept, const std::string& text) {
  if (text > kept) kept = text;
}

}  // namespace

int Pay_Each_Row(const std::string& session_id, const TStringList& lines, const Bind& bind,
                 const std::function<void(const O_Stream_Row&)>& row) {
  O_Query query;
  query.SQL() = lines;
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  return Stream_Query_Rows(query, session_id, row);
}

int Read_Net_Bonus_Sums(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                        const std::string& from_date, const std::string& to_date, T_Net_Bonus_Sums& sums) {
  // Cleared before the read, so a reused struct adds nothing from an earlier call. After a failure
  // the row counts may be partly filled, while the amounts are still at their defaults.
  sums = T_Net_Bonus_Sums{};
  TStringList lines = {" Select A.TRANS_AMOUNT, A.BONUS_AMOUNT, A.TAX_RET_AMOUNT, A.TRANS_STATUS, A.ANAME",
                       " From &DS_MONTH_DISTR_NET_BONUS_TBL A"};
  Bind bind;
  add_range(lines, bind, distr_id, bonus_type, from_date, to_date);
  // The order decides which held row counts as the first and so gives the reason: the earliest
  // month, then the lowest serial.
  lines.push_back(" Order By A.PERIOD_DATE, A.S_SERIAL");
  Dec_Sum trans, bonus, tax;
  const int rc = Pay_Each_Row(session_id, lines, bind, [&](const O_Stream_Row& q) {
    ++sums.rows;
    trans.Add_Num(q.AsNum("TRANS_AMOUNT"));
    bonus.Add_Num(q.AsNum("BONUS_AMOUNT"));
    tax.Add_Num(q.AsNum("TAX_RET_AMOUNT"));
    if (Trim_Text(q.Stored_Text("TRANS_STATUS")) == "1") {
      // The count is tested before it is raised, so just the first held row sets the reason; two
      // held rows give 2 and the first one's ANAME.
      if (sums.held_rows++ == 0) sums.held_reason = Trim_Text(q.Stored_Text("ANAME"));
    }
  });
  // The row callback returns nothing, so a bad amount shows up only in the sums' own statuses.
  // Those are tested after the read's status, and the totals are copied out once all three have
  // passed.
  if (rc != 0) return rc;
  for (const Dec_Sum* s : {&trans, &bonus, &tax})
    if (s->Status() != 0) return s->Status();
  sums.trans_amount = trans.Total();
  sums.bonus_amount = bonus.Total();
  sums.tax_ret_amount = tax.Total();
  return 0;
}

int Read_Paid_Bonus_Sums(const std::string& session_id, const std::string& distr_id, const std::string& bonus_type,
                         const std::string& from_date, const std::string& to_date, T_Paid_Bonus_Sums& sums) {
  sums = T_Paid_Bonus_Sums{};
  TStringList lines = {" Select A.PAID_AMOUNT, A.DS_PAY_FOR_DISTR, A.SL_LOC_ID, A.DOC_DATE, A.ANAME, A.LNAME,"
                       " A.ID_CARD",
                       " From &DS_PAY_FOR_DISTR_TBL A"};
  Bind bind;
  add_range(lines, bind, distr_id, bonus_type, from_date, to_date);
  // No ordering is added to this select, because neither a sum nor a greatest text depends on the
  // order of the rows.
  Dec_Sum paid;
  const int rc = Pay_Each_Row(session_id, lines, bind, [&](const O_Stream_Row& q) {
    ++sums.rows;
    paid.Add_Num(q.AsNum("PAID_AMOUNT"));
    keep_greatest(sums.voucher, q.Stored_Text("DS_PAY_FOR_DISTR"));
    keep_greatest(sums.sl_loc_id, q.Stored_Text("SL_LOC_ID"));
    keep_greatest(sums.doc_date, q.AsDate("DOC_DATE"));
    keep_greatest(sums.aname, q.Stored_Text("ANAME"));
    keep_greatest(sums.lname, q.Stored_Text("LNAME"));
    keep_greatest(sums.id_card, q.Stored_Text("ID_CARD"));
  });
  if (rc != 0) return rc;
  if (paid.Status() != 0) return paid.Status();
  sums.paid_amount = paid.Total();
  return 0;
}

}  // namespace vdo
