/*
 * Provides a row lock and a comparison of gift lines, for a caller that runs the offers between
 * the two. The lock has to come first and inside the open transaction, or the run could count a
 * history that another save is about to change. The comparison reads no database and sees only the
 * two lists.
 */
#include "distribution/invoices/inv_month_offer_check.h"

#include <map>
#include <utility>

#include "core/text.h"
#include "data/query.h"

namespace vdo {

int Lock_Distr_Row(const std::string& session_id, const std::string& distr_id) {
  O_Query query;
  query.SQL() = {"Update &DS_DISTR_TBL Set DISTR_ID = DISTR_ID", " Where DISTR_ID = :LOCK_DISTR_ID"};
  query.Params().Set_Text("LOCK_DISTR_ID", Trim_Text(distr_id));
  return query.Exec_Query(session_id);
}

bool Month_Offer_Lines_Exceed(const std::vector<Offer_Gift_Line>& invoice,
                              const std::vector<Offer_Gift_Line>& granted) {
  // Quantities add up per trimmed item and tag, so a gift split over two lines of 1 still fits a
  // grant of 2.
  std::map<std::pair<std::string, std::string>, Dec_Sum> carried, allowed;
  for (const Offer_Gift_Line& line : invoice)
    if (line.kind == 7) carried[{Trim_Text(line.item), Trim_Text(line.tag)}].Add(line.qty);
  for (const Offer_Gift_Line& line : granted)
    if (line.kind == 7) allowed[{Trim_Text(line.item), Trim_Text(line.tag)}].Add(line.qty);
  for (const auto& [key, sum] : carried) {
    const auto it = allowed.find(key);
    // A gift the run did not grant has a limit of 0. Carrying less than the grant is accepted, and
    // a sum that cannot be formed counts as too much.
    const Decimal limit = it == allowed.end() ? Decimal() : it->second.Total();
    if (sum.Status() != 0 || sum.Total() > limit) return true;
  }
  return false;
}

}  // namespace vdo
