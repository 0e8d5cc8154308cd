#include "seeded_documents.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/number.h"
#include "data/statements.h"
#include "distribution/shipments/ship_trans.h"
#include "ledger_oracle.h"

namespace vdo::testing_ledger {

namespace {

std::string day(int d) {
  char text[16];
  std::snprintf(text, sizeof text, "2024-03-%02d", d);
  return text;
}

std::string cents(long long c) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", c / 100, c % 100);
  return text;
}

int pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }

// One move of one shipment: its day, its place in the shipment's road
// (moves of a shipment go in this order), the step and the driver.
struct Move {
  int day = 1;
  int phase = 0;
  Ship_Step step = Ship_Step::deliver;
  int driver = 0;
  int shipment = 0;
};

std::string driver_id(int d) { return "R" + std::to_string(d + 1); }
std::string shipment_id(int s) { return "S" + std::to_string(s + 1); }
std::string account_of(int d) { return "2104|I" + driver_id(d); }

}  // namespace

std::pair<std::string, std::string> Seeded_Range(std::mt19937& rng) {
  int from = 1 + pick(rng, 31), to = 1 + pick(rng, 31);
  if (from > to) std::swap(from, to);
  return {day(from), day(to)};
}

int Seed_Shipment_Month(const std::string& session_id, std::uint32_t seed, const Seed_Size& size, Seeded_Month& out,
                        std::string& what) {
  std::mt19937 rng(seed);
  for (int d = 0; d < size.drivers; ++d) {
    O_Flds rec;
    rec.Add_Text_Fld("RECEIVER", driver_id(d));
    rec.Add_Text_Fld("ANAME", "A-" + driver_id(d));
    rec.Add_Text_Fld("LNAME", "L-" + driver_id(d));
    rec.Add_Text_Fld("GL_AC_ID", "2104");
    rec.Add_Text_Fld("GL_ID_ID", "I" + driver_id(d));
    if (const int rc = Insert_Table_Rec(session_id, "SA", "DS_SHIPMENT_RECEIVER_TBL", rec); rc != 0) {
      what = "driver " + driver_id(d);
      return rc;
    }
  }
  std::vector<long long> amount(size.shipments);
  std::map<int, long long> owed;
  std::vector<Move> moves;
  for (int s = 0; s < size.shipments; ++s) {
    // Amounts from 0.01 to 2,500.00, a few of them round.
    amount[s] = pick(rng, 10) == 0 ? 100LL * (1 + pick(rng, 25)) : 1 + pick(rng, 250000);
    O_Flds rec;
    rec.Add_Text_Fld("DS_SHIPMENT", shipment_id(s));
    rec.Add_Text_Fld("SHIPMENT_STATUS", "2");
    rec.Add_Text_Fld("VOID", "0");
    rec.Add_Text_Fld("HELD", "0");
    rec.Add_Num_Fld("SHIPMENT_AMOUNT", Text2Num(cents(amount[s])));
    rec.Add_Num_Fld("PAID_AMOUNT", 0);
    if (const int rc = Insert_Table_Rec(session_id, "SA", "DS_SHIPMENT_TBL", rec); rc != 0) {
      what = "shipment " + shipment_id(s);
      return rc;
    }
    // Its road: delivered (9 in 10), perhaps brought back and delivered
    // again, then collected, brought back or left with the driver.
    if (pick(rng, 10) == 0) continue;
    int d = 1 + pick(rng, 26), driver = pick(rng, size.drivers);
    moves.push_back({d, 0, Ship_Step::deliver, driver, s});
    owed[driver] += amount[s];
    if (pick(rng, 4) == 0) {
      d += pick(rng, 2);
      moves.push_back({d, 1, Ship_Step::return_delivery, driver, s});
      owed[driver] -= amount[s];
      if (pick(rng, 2) == 0) continue;
      d += pick(rng, 2);
      driver = pick(rng, size.drivers);
      moves.push_back({d, 2, Ship_Step::deliver, driver, s});
      owed[driver] += amount[s];
    }
    const int end = pick(rng, 10);
    if (end == 0) continue;  // still with the driver
    d += pick(rng, 3);
    const Ship_Step last = end == 1 ? Ship_Step::return_delivery : Ship_Step::collect;
    moves.push_back({d, 3, last, driver, s});
    owed[driver] -= amount[s];
  }
  // One document per day, road place, step and driver, its shipments in
  // the order drawn; the documents go in the order of their days.
  std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
    return std::tie(a.day, a.phase, a.step, a.driver) < std::tie(b.day, b.phase, b.step, b.driver);
  });
  for (std::size_t at = 0; at < moves.size();) {
    const Move& first = moves[at];
    Ship_Step_Doc doc;
    doc.step = first.step;
    doc.date = day(first.day);
    doc.receiver = driver_id(first.driver);
    std::size_t next = at;
    for (; next < moves.size() && moves[next].day == first.day && moves[next].phase == first.phase &&
           moves[next].step == first.step && moves[next].driver == first.driver;
         ++next) {
      const int s = moves[next].shipment;
      doc.items.push_back({shipment_id(s), "", "", first.step == Ship_Step::collect ? cents(amount[s]) : ""});
    }
    Ship_Refusal refusal;
    if (const int rc = write_shipment_step(session_id, doc, &refusal); rc != 0) {
      what = std::string(Ship_Step_Of(doc.step).name) + " on " + doc.date + " by " + doc.receiver + " (shipment " +
             refusal.shipment + ")";
      return rc;
    }
    ++out.documents[Ship_Step_Of(doc.step).trans_type];
    at = next;
  }
  for (const auto& [d, c] : owed) out.owed[account_of(d)] = Cents_Text(Decimal::From_Millionths(c * 10000));
  return 0;
}

}  // namespace vdo::testing_ledger
