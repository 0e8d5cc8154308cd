// Field-list costs: looking fields up by name in a record-sized list, and
// creating and freeing fields, each against a plain baseline measured in the
// same run (a vector of name/value pairs searched by exact comparison, and a
// heap-allocated name/value pair); a number field is created from its
// number, so it is also set against a pair whose value std::to_chars writes.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/field_list.h"
#include "core/text.h"

namespace {

using vdo::O_Fld;
using vdo::O_Flds;

constexpr int kFields = 60;
constexpr int kLookups = 1000000;
constexpr int kCreations = 1000000;

template <class F>
double seconds(F&& body) {
  auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Record-like column names: "ITEM_CODE_00" ... of mixed length.
std::vector<std::string> field_names() {
  const char* stems[] = {"ITEM_CODE", "QTY", "UNIT_PRICE", "DISTR_ID", "SHIP_DATE", "S_SERIAL"};
  std::vector<std::string> names;
  for (int i = 0; i < kFields; ++i) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "_%02d", i);
    names.push_back(std::string(stems[i % 6]) + suffix);
  }
  return names;
}

// The lookup rule of a list that normalises every stored name on every
// lookup: the cost this list's kept keys avoid.
int naive_index(const O_Flds& flds, const std::string& name) {
  std::string key = vdo::Trim_Upper_Text(name);
  if (key.empty()) return -1;
  for (int i = 0; i < flds.count(); ++i)
    if (flds.Get(i) != nullptr && vdo::Trim_Upper_Text(flds.Get(i)->Name()) == key) return i;
  return -1;
}

}  // namespace

int main() {
  const std::vector<std::string> names = field_names();

  O_Flds flds;
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& name : names) {
    flds.Add_Text_Fld(name, "value of " + name);
    pairs.emplace_back(name, "value of " + name);
  }
  // Queries walk the names with a stride so every position is hit evenly.
  std::vector<std::string> queries;
  for (int i = 0; i < kFields; ++i) queries.push_back(names[(i * 7) % kFields]);

  long long checksum = 0;
  const double baseline_lookup = seconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      const std::string& q = queries[i % kFields];
      for (const auto& pair : pairs)
        if (pair.first == q) {
          checksum += static_cast<long long>(pair.second.size());
          break;
        }
    }
  });
  const double our_lookup = seconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      const O_Fld* fld = flds.Fld_Is_Exist(queries[i % kFields]);
      checksum += static_cast<long long>(fld->Value()->Text().size());
    }
  });
  const double naive_lookup = seconds([&] {
    for (int i = 0; i < kLookups / 10; ++i) checksum += naive_index(flds, queries[i % kFields]);
  }) * 10;

  const double baseline_create = seconds([&] {
    for (int i = 0; i < kCreations; ++i) {
      auto pair = std::make_unique<std::pair<std::string, std::string>>(names[i % kFields], "A1");
      checksum += static_cast<long long>(pair->first.size());
    }
  });
  const double our_create = seconds([&] {
    for (int i = 0; i < kCreations; ++i) {
      auto fld = O_Fld::Create_Text(names[i % kFields], "A1");
      checksum += static_cast<long long>(fld->Name().size());
    }
  });

  // The plain side of a number field: the pair's value written from the
  // number by std::to_chars.
  const double baseline_create_num = seconds([&] {
    for (int i = 0; i < kCreations; ++i) {
      char text[32];
      const double number = 1234.5 + i % 7;
      char* end = std::to_chars(text, text + sizeof text, number).ptr;
      auto pair = std::make_unique<std::pair<std::string, std::string>>(names[i % kFields],
                                                                          std::string(text, static_cast<std::size_t>(end - text)));
      checksum += static_cast<long long>(pair->first.size());
    }
  });
  const double our_create_num = seconds([&] {
    for (int i = 0; i < kCreations; ++i) {
      auto fld = O_Fld::Create_Num(names[i % kFields], 1234.5L + i % 7);
      checksum += static_cast<long long>(fld->Name().size());
    }
  });

  std::printf("field list of %d fields, %d lookups by name (rule T: trimmed, upper-cased)\n", kFields, kLookups);
  std::printf("  baseline (vector of pairs, exact ==): %8.3f s\n", baseline_lookup);
  std::printf("  O_Flds::Fld_Is_Exist:                 %8.3f s   ratio %.2f\n", our_lookup,
              our_lookup / baseline_lookup);
  std::printf("  re-normalising every stored name:     %8.3f s   ratio %.2f (estimated from %d lookups)\n",
              naive_lookup, naive_lookup / baseline_lookup, kLookups / 10);
  std::printf("creating and freeing %d fields\n", kCreations);
  std::printf("  baseline (heap name/value pair):      %8.3f s\n", baseline_create);
  std::printf("  O_Fld::Create_Text:                   %8.3f s   ratio %.2f\n", our_create,
              our_create / baseline_create);
  std::printf("  baseline, value from to_chars:        %8.3f s\n", baseline_create_num);
  std::printf("  O_Fld::Create_Num:                    %8.3f s   ratio %.2f (%.2f against the pair)\n",
              our_create_num, our_create_num / baseline_create_num, our_create_num / baseline_create);
  std::printf("(checksum %lld)\n", checksum);
  return 0;
}
