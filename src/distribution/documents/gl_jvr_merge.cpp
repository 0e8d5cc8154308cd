// Merging equal lines of a journal voucher: one pass over a hash of each
// line's key texts, then the merged lines taken out in one compaction.
#include <unordered_map>

#include "core/status.h"
#include "distribution/documents/gl_jvr.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// The absolute value of an amount (always in range).
Decimal jvr_abs(Decimal value) { return value.Sign() < 0 ? -value : value; }

// The net of a pair of amounts: (x, 0) for x >= 0, else (0, -x).
void jvr_net(Decimal x, Decimal& left, Decimal& right) {
  left = x.Sign() >= 0 ? x : Decimal();
  right = x.Sign() >= 0 ? Decimal() : -x;
}

}  // namespace

std::string TC_GL_JVR::merge_key(int row) const {
  // Texts joined by a unit separator, which no code holds.
  std::string key = f_cols.ac->Get_AsText(row);
  for (const O_Detail_Property* col : {f_cols.curr, f_cols.id, f_cols.prj, f_cols.cc}) {
    key += '\x1f';
    key += col->Get_AsText(row);
  }
  for (const O_Detail_Property* col : f_cols.analysis) {
    key += '\x1f';
    key += col->Get_AsText(row);
  }
  return key;
}

int TC_GL_JVR::merge_into(int target, int row) {
  Decimal d1, c1, cd1, cc1, d2, c2, cd2, cc2;
  if (Cell_Dec(f_cols.debit, target, d1) != 0 || Cell_Dec(f_cols.credit, target, c1) != 0 ||
      Cell_Dec(f_cols.cur_debit, target, cd1) != 0 || Cell_Dec(f_cols.cur_credit, target, cc1) != 0 ||
      Cell_Dec(f_cols.debit, row, d2) != 0 || Cell_Dec(f_cols.credit, row, c2) != 0 ||
      Cell_Dec(f_cols.cur_debit, row, cd2) != 0 || Cell_Dec(f_cols.cur_credit, row, cc2) != 0)
    return kErr_Invalid_Data;
  Decimal x, y;
  Dec_Sum local, currency;
  local.Add(d1);
  local.Add(d2);
  local.Add(-c1);
  local.Add(-c2);
  currency.Add(cd1);
  currency.Add(cd2);
  currency.Add(-cc1);
  currency.Add(-cc2);
  if (local.Status() != 0 || currency.Status() != 0) return kErr_Invalid_Data;
  x = local.Total();
  y = currency.Total();
  Decimal debit, credit, cur_debit, cur_credit, rate;
  jvr_net(x, debit, credit);
  jvr_net(y, cur_debit, cur_credit);
  if (!y.Is_Zero() && Dec_Div(jvr_abs(x), jvr_abs(y), Decimal::kScale, rate) != 0) return kErr_Invalid_Data;
  f_cols.debit->Set_AsText(target, Dec2Text(debit));
  f_cols.credit->Set_AsText(target, Dec2Text(credit));
  f_cols.cur_debit->Set_AsText(target, Dec2Text(cur_debit));
  f_cols.cur_credit->Set_AsText(target, Dec2Text(cur_credit));
  f_cols.rate->Set_AsText(target, Dec2Text(rate));
  return 0;
}

int TC_GL_JVR::Optimize_Mode(T_JVR_Merge mode) {
  Last_Error = 0;
  records_to_rows();
  if (const int rc = Apply_Income_Analysis(); rc != 0) return Last_Error = rc;
  O_Abs_Detail_Class& rows = Lines();
  const int count = rows.Rows_Count();
  // The first live line of every key: the line each later one of that key
  // merges into. It is never merged itself, so it stays the target while
  // the later lines are folded in, from the last to the first.
  std::unordered_map<std::string, int> first;
  first.reserve(static_cast<std::size_t>(count));
  std::vector<int> target(static_cast<std::size_t>(count), -1);
  for (int row = 0; row < count; ++row) {
    if (!live(row)) continue;
    const auto [at, added] = first.emplace(merge_key(row), row);
    if (!added) target[static_cast<std::size_t>(row)] = at->second;
  }
  std::vector<char> gone(static_cast<std::size_t>(count), 0);
  for (int row = count - 1; row >= 0; --row) {
    const int into = target[static_cast<std::size_t>(row)];
    if (into < 0) continue;
    if (mode == T_JVR_Merge::debit && f_cols.debit->Get_AsNum(row) == 0) continue;
    if (mode == T_JVR_Merge::credit && f_cols.credit->Get_AsNum(row) == 0) continue;
    if (const int rc = merge_into(into, row); rc != 0) return Last_Error = rc;
    gone[static_cast<std::size_t>(row)] = 1;
  }
  drop_rows(gone);
  return Last_Error = clean_lines();
}

int TC_GL_JVR::Optimize_Line(int Line_No) {
  records_to_rows();
  O_Abs_Detail_Class& rows = Lines();
  if (Line_No < 0 || Line_No >= rows.Rows_Count() || !live(Line_No)) return 0;
  const std::string key = merge_key(Line_No);
  for (int row = 0; row < Line_No; ++row) {
    if (!live(row) || merge_key(row) != key) continue;
    if (const int rc = merge_into(row, Line_No); rc != 0) return rc;
    std::vector<char> gone(static_cast<std::size_t>(rows.Rows_Count()), 0);
    gone[static_cast<std::size_t>(Line_No)] = 1;
    drop_rows(gone);
    return 0;
  }
  return 0;
}

int TC_GL_JVR::clean_lines() {
  O_Abs_Detail_Class& rows = Lines();
  std::vector<char> gone(static_cast<std::size_t>(rows.Rows_Count()), 0);
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    if (!live(row)) continue;
    Decimal d, c, cd, cc, x, y, rate;
    if (Cell_Dec(f_cols.debit, row, d) != 0 || Cell_Dec(f_cols.credit, row, c) != 0 ||
        Cell_Dec(f_cols.cur_debit, row, cd) != 0 || Cell_Dec(f_cols.cur_credit, row, cc) != 0 ||
        Dec_Sub(d, c, x) != 0 || Dec_Sub(cd, cc, y) != 0)
      return kErr_Invalid_Data;
    if ((cd.Sign() > 0 || cc.Sign() > 0) && !y.Is_Zero()) {
      if (Dec_Div(x, y, Decimal::kScale, rate) != 0) return kErr_Invalid_Data;
      f_cols.rate->Set_AsText(row, Dec2Text(rate));
    }
    if (d == c) gone[static_cast<std::size_t>(row)] = 1;
  }
  drop_rows(gone);
  return 0;
}

void TC_GL_JVR::drop_rows(const std::vector<char>& gone) {
  O_Abs_Detail_Class& rows = Lines();
  std::vector<char> out(gone.size(), 0);
  bool any = false;
  for (std::size_t row = 0; row < gone.size(); ++row) {
    if (!gone[row]) continue;
    O_Row_Info* info = rows.Get_Row_Info(static_cast<int>(row));
    // A stored line is deleted by the next save.
    if (!info->Row_Key().empty()) {
      info->SetDeleted(kLogicTrue);
    } else {
      out[row] = 1;
      any = true;
    }
  }
  if (any) remove_rows(out);
}

void TC_GL_JVR::remove_rows(const std::vector<char>& gone) {
  O_Abs_Detail_Class& rows = Lines();
  const int count = rows.Rows_Count();
  // Kept rows first, in order, the removed ones after them, taken off the
  // end.
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row)
    if (!gone[static_cast<std::size_t>(row)]) order.push_back(row);
  const int kept = static_cast<int>(order.size());
  for (int row = 0; row < count; ++row)
    if (gone[static_cast<std::size_t>(row)]) order.push_back(row);
  reorder_rows(order);
  for (int row = count - 1; row >= kept; --row) rows.Delete_Detail(row);
}

}  // namespace vdo
