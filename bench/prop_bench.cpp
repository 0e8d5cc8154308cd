// Property lookups by name: 1,000,000 `O_Prop_List.Get` plus `AsText` on a
// business object of 60 text properties, against the same lookups in a
// plain std::unordered_map from the names to the texts, in the same run.
// Both sides return the text as a new std::string; the names are asked in
// the case they were declared in, cycling through all 60. Each figure is
// the best of five runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "modules/abs_class.h"

namespace {

constexpr int kProps = 60;
constexpr int kLookups = 1000000;
constexpr int kRounds = 5;

// The shortest of `kRounds` runs of the body (the machine may be shared).
template <class F>
double seconds(F&& body) {
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    body();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  vdo::O_Abs_Class object;
  object.CreateNew();
  std::unordered_map<std::string, std::string> map;
  std::vector<std::string> names;
  for (int i = 0; i < kProps; ++i) {
    // Names as business classes declare them: a few shared stems.
    const std::string name = std::string(i % 3 == 0 ? "Item_" : i % 3 == 1 ? "Cust_Acc_" : "Qty_") + std::to_string(i);
    const std::string text = "value " + std::to_string(i * 37);
    object.Add_prop(name, vdo::PROPERTY_TEXT, "FLD_" + std::to_string(i))->SetAsText(text);
    map.emplace(name, text);
    names.push_back(name);
  }
  std::vector<std::string> queries;
  for (int i = 0; i < kProps; ++i) queries.push_back(names[(i * 7) % kProps]);

  long long checksum = 0;
  const double baseline = seconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      auto it = map.find(queries[i % kProps]);
      std::string text = it == map.end() ? std::string() : it->second;
      checksum += static_cast<long long>(text.size());
    }
  });
  const double ours = seconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      const vdo::O_Abs_Property* prop = object.Properties.Get(queries[i % kProps]);
      std::string text = prop == nullptr ? std::string() : prop->AsText();
      checksum += static_cast<long long>(text.size());
    }
  });
  std::printf("%-34s ours %.3f s  unordered_map %.3f s  ratio %.2f\n", "Get + AsText, 60 properties", ours, baseline,
              ours / baseline);
  std::printf("(checksum %lld)\n", checksum);
  return 0;
}
