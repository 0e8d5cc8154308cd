// The invoice line model as the grid's quantity cell uses it: the cost of
// one quantity change (`Invoice_Lines::Update`, its running sums and the
// discounted offer rows the moved BP reaches) on invoices of 10, 100 and
// 1,000 lines, against a full recomputation of the same invoice
// (`Invoice_Lines::Recompute`, every line priced and summed again) in the
// same run. A fifth of the lines are discounted offer rows whose BP
// follows the invoice's BP. Prints nanoseconds per change, the growth
// against 10 lines and the ratio to the full recomputation. Run a Release
// build without sanitizers.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "distribution/invoices/invoice_lines.h"

using namespace vdo;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Decimal cents(int n) { return Decimal::From_Millionths(static_cast<std::int64_t>(n) * 10'000); }

Invoice_Line_Input line(std::mt19937& rng, int i) {
  Invoice_Line_Input in;
  in.item_id = "IT" + std::to_string(i);
  in.qty = Decimal::Of_Int(1 + static_cast<int>(rng() % 9));
  in.unit_price = cents(100 + static_cast<int>(rng() % 20000));
  in.item_bp = in.org_bp = Decimal::Of_Int(static_cast<int>(rng() % 60));
  in.item_bv = in.org_bv = cents(static_cast<int>(rng() % 4000));
  in.units = Decimal::Of_Int(1);
  in.weight = cents(static_cast<int>(rng() % 300));
  if (i % 5 == 0) {  // a discounted offer row
    in.disc_ratio = Decimal::Of_Int(10 + static_cast<int>(rng() % 30));
    in.prize_type = 3;
    in.in_offer_window = true;
    in.offer_inv_bp = Decimal::Of_Int(static_cast<int>(rng() % 40000));
  }
  return in;
}

}  // namespace

int main() {
  Invoice_Rules rules;
  rules.tax_percent = Decimal::Of_Int(14);
  std::printf("%8s %16s %10s %18s %10s\n", "lines", "change ns", "vs 10", "recompute ns", "ratio");
  double base = 0;
  for (int size : {10, 100, 1000}) {
    std::mt19937 rng(42);
    Invoice_Lines lines(rules);
    for (int i = 0; i < size; ++i) lines.Insert(i, line(rng, i));
    // One quantity typed into a row, row after row, as a clerk edits.
    const int changes = 200000;
    std::vector<Invoice_Line_Input> inputs;
    for (int i = 0; i < size; ++i) inputs.push_back(lines.Input(i));
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < changes; ++k) {
      const int row = static_cast<int>(rng() % static_cast<unsigned>(size));
      inputs[row].qty = Decimal::Of_Int(1 + static_cast<int>(rng() % 12));
      if (lines.Update(row, inputs[row]) != 0) return 1;
    }
    const double change_ns = seconds_since(start) * 1e9 / changes;
    const int recomputes = 2'000'000 / size;
    Invoice_Totals totals;
    start = std::chrono::steady_clock::now();
    for (int k = 0; k < recomputes; ++k)
      if (lines.Recompute(lines.Bp_Basis(), totals, nullptr) != 0) return 1;
    const double recompute_ns = seconds_since(start) * 1e9 / recomputes;
    if (!(totals == lines.Totals())) {
      std::printf("the running sums differ from the recomputation\n");
      return 1;
    }
    if (size == 10) base = change_ns;
    std::printf("%8d %16.0f %9.2fx %18.0f %9.1fx\n", size, change_ns, change_ns / base, recompute_ns,
                recompute_ns / change_ns);
  }
  return 0;
}
