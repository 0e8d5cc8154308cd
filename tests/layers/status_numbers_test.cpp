// The numbered statuses, read from the sources: every framework number
// (-1000 to -2999) is named once, in src/core/status.h, with one name per
// number; a distribution message number (20000 to 20999) has one name too.
// Each number whose comment quotes its message text says what the built-in
// message table (src/session/messages.json) says for it, so a name cannot
// drift to the wrong number unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Definition {
  std::string name;
  int number = 0;
  std::string where;    // "src/core/status.h:12"
  std::string comment;  // the comment lines just above, joined
};

bool framework_number(int n) { return n <= -1000 && n >= -2999; }
bool distribution_number(int n) { return n >= 20000 && n <= 20999; }

std::vector<Definition> definitions_in(const fs::path& file, const std::string& shown) {
  static const std::regex definition(R"(constexpr\s+int\s+(k\w+)\s*=\s*(-?\d+)\s*;)");
  std::vector<Definition> found;
  std::ifstream in(file);
  std::string line, comment;
  for (int line_no = 1; std::getline(in, line); ++line_no) {
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, 2, "//") == 0) {
      comment += (comment.empty() ? "" : " ") + line.substr(first + 2 + (line.size() > first + 2 ? 1 : 0));
      continue;
    }
    std::smatch m;
    if (std::regex_search(line, m, definition)) {
      const int number = std::stoi(m[2].str());
      if (framework_number(number) || distribution_number(number))
        found.push_back({m[1].str(), number, shown + ":" + std::to_string(line_no), comment});
    }
    comment.clear();
  }
  return found;
}

std::vector<Definition> all_definitions() {
  const fs::path root = VDO_SOURCE_ROOT;
  std::vector<Definition> all;
  for (const char* top : {"src", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string shown = fs::relative(entry.path(), root).generic_string();
      for (Definition& d : definitions_in(entry.path(), shown)) all.push_back(std::move(d));
    }
  }
  return all;
}

// Number -> second-language text of the built-in message table.
std::map<int, std::string> builtin_latin_texts() {
  std::ifstream in(std::string(VDO_SOURCE_ROOT) + "/src/session/messages.json");
  static const std::regex entry(R"re("ID":\s*(-?\d+),.*"LText":\s*"((?:[^"\\]|\\.)*)")re");
  std::map<int, std::string> texts;
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_search(line, m, entry)) texts[std::stoi(m[1].str())] = m[2].str();
  }
  return texts;
}

TEST(Status_Numbers, EachNumberHasOneNameInItsHeader) {
  std::map<int, std::vector<Definition>> by_number;
  std::map<std::string, std::vector<std::string>> by_name;
  std::vector<std::string> faults;
  for (const Definition& d : all_definitions()) {
    by_number[d.number].push_back(d);
    by_name[d.name].push_back(d.where);
    if (framework_number(d.number) && d.where.rfind("src/core/status.h:", 0) != 0)
      faults.push_back(d.where + ": " + d.name + " is a framework number outside src/core/status.h");
  }
  for (const auto& [number, named] : by_number) {
    if (named.size() < 2) continue;
    std::string names;
    for (const Definition& d : named) names += " " + d.name + " (" + d.where + ")";
    faults.push_back(std::to_string(number) + " is named more than once:" + names);
  }
  for (const auto& [name, places] : by_name) {
    if (places.size() > 1) faults.push_back(name + " is defined " + std::to_string(places.size()) + " times");
  }
  EXPECT_GT(by_number.size(), 60u) << "the sources were not read";
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The table of src/core/status.h: each number that quotes a message text
// quotes the built-in table's text of that number.
TEST(Status_Numbers, QuotedTextsAreTheMessageTable) {
  const std::map<int, std::string> texts = builtin_latin_texts();
  ASSERT_GT(texts.size(), 100u) << "the message table was not read";
  const fs::path status = fs::path(VDO_SOURCE_ROOT) / "src/core/status.h";
  const std::vector<Definition> table = definitions_in(status, "src/core/status.h");
  ASSERT_GT(table.size(), 60u);
  int quoted = 0;
  for (const Definition& d : table) {
    SCOPED_TRACE(d.where + " " + d.name);
    EXPECT_FALSE(d.comment.empty()) << "a number says what it means";
    if (d.comment.empty() || d.comment[0] != '"') continue;
    const std::string text = d.comment.substr(1, d.comment.find('"', 1) - 1);
    const auto it = texts.find(d.number);
    ASSERT_NE(it, texts.end()) << "quotes \"" << text << "\" but the message table has no " << d.number;
    EXPECT_EQ(text, it->second);
    ++quoted;
  }
  EXPECT_GT(quoted, 50);
}

}  // namespace
