// Caption and message lookups, each against a plain std::unordered_map
// lookup of the same keys measured in the same run:
//   - 1,000,000 `Get_Caption_AText` lookups in a store of 5,000 captions,
//     against a map from the upper-cased id to the text; and the same
//     lookups through `Get_Caption_Lang_Text` with the language given, which
//     leaves out asking the system parameters for the first language;
//   - 1,000,000 `Get_Message_No_AText` lookups of the built-in and module
//     numbers, against a map from the number to the text.
// Both sides return the text as a new std::string; the map side upper-cases
// a copy of the asked caption id, as the store matches ids. The first
// language comes from the global system parameters (`Get_First_Language`,
// their defaults here). Each figure is the best of five runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "session/captions.h"
#include "session/messages.h"

namespace {

constexpr int kCaptions = 5000;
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

void report(const char* what, double ours, double baseline) {
  std::printf("%-34s ours %.3f s  unordered_map %.3f s  ratio %.2f\n", what, ours, baseline, ours / baseline);
}

}  // namespace

int main() {
  // Captions: ids as dictionaries and screens name them, looked up in the
  // case the code writes them (half upper, half lower).
  std::vector<std::string> ids;
  std::unordered_map<std::string, std::string> caption_map;
  for (int i = 0; i < kCaptions; ++i) {
    const std::string id = "S_CAPTION_" + std::to_string(i) + (i % 3 == 0 ? "_NAME" : "_CODE");
    const std::string arabic = "\xC7\xE1\xE4\xD5 " + std::to_string(i);
    vdo::Add_Caption_Text(id, arabic, "Text " + std::to_string(i));
    caption_map.emplace(id, arabic);
    ids.push_back(id);
  }
  std::vector<std::string> queries;
  for (int i = 0; i < kCaptions; ++i) {
    std::string q = ids[(i * 7919) % kCaptions];
    if (i % 2 == 1)
      for (char& c : q)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    queries.push_back(q);
  }

  long long checksum = 0;
  const double caption_baseline = seconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      const std::string& q = queries[i % kCaptions];
      std::string key = q;
      for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      auto it = caption_map.find(key);
      std::string text = it == caption_map.end() ? std::string() : it->second;
      checksum += static_cast<long long>(text.size());
    }
  });
  const double caption_ours = seconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      std::string text = vdo::Get_Caption_AText(queries[i % kCaptions], "default");
      checksum += static_cast<long long>(text.size());
    }
  });

  // The store alone, the language given (no parameter read).
  const double caption_store_only = seconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      std::string text = vdo::Get_Caption_Lang_Text(vdo::ARABIC, queries[i % kCaptions], "default");
      checksum += static_cast<long long>(text.size());
    }
  });

  // Messages: the 171 built-in numbers and 200 module numbers.
  std::vector<int> numbers;
  std::unordered_map<int, std::string> message_map;
  const vdo::O_Message_Text_List& table = vdo::Message_Table();
  for (int i = 0; i < table.count(); ++i) numbers.push_back(table.Get_Item(i)->Id());
  for (int n = 20001; n <= 20200; ++n) {
    vdo::Register_Message(n, "\xD1\xD3\xC7\xE1\xC9 " + std::to_string(n), "Message " + std::to_string(n));
    numbers.push_back(n);
  }
  for (int n : numbers) message_map.emplace(n, vdo::Get_Message_AText(n));
  const int kinds = static_cast<int>(numbers.size());

  const double message_baseline = seconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      auto it = message_map.find(numbers[(i * 31) % kinds]);
      std::string text = it == message_map.end() ? std::string() : it->second;
      checksum += static_cast<long long>(text.size());
    }
  });
  const double message_ours = seconds([&] {
    for (int i = 0; i < kLookups; ++i) {
      std::string text = vdo::Get_Message_No_AText(numbers[(i * 31) % kinds]);
      checksum += static_cast<long long>(text.size());
    }
  });

  report("Get_Caption_AText (5,000 captions)", caption_ours, caption_baseline);
  report("Get_Caption_Lang_Text (ARABIC)", caption_store_only, caption_baseline);
  report("Get_Message_No_AText", message_ours, message_baseline);
  std::printf("checksum %lld\n", checksum);
  return 0;
}
