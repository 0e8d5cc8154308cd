// The one-way rule of the libraries, read from the #include lines of every
// source and header under src/ and app/:
//  - a library includes its own headers and those of the libraries it
//    stands on (directly or further down), never one above or beside it;
//  - Qt headers (<Q...>) only where the folder's Qt column allows them:
//    none below src/controls nor in the folders the layout declares plain,
//    QtCore and QtGui alone where it says so;
//  - the database engines' headers only in src/data/db;
//  - the engines' driver names ("SQLITE", "MYSQL") written in code only in
//    src/data/db and core/dialect (the engines' descriptions): elsewhere
//    code asks the dialect or the data layer for what an engine offers;
//  - every file lies in a folder of the table, so a new library or a new
//    plain folder adds its line here before its first file lands.
// The rules are the table below. A second test runs them on a small tree of
// faults (fixtures/), one per rule, so that a rule that stops biting fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Qt_Use { none, gui, widgets };  // gui: QtCore and QtGui headers only

struct Folder_Rule {
  const char* folder;     // under src/ ("app" is the program); the longest match decides
  const char* stands_on;  // libraries directly below, blank-separated; null: a folder of the library above it
  Qt_Use headers;         // Qt its headers may include
  Qt_Use sources;         // Qt its sources may include
};

// clang-format off
const Folder_Rule kRules[] = {
  // folder                  stands on                           headers          sources
  {"core",                   "",                                 Qt_Use::none,    Qt_Use::none},
  {"platform",               "core",                             Qt_Use::none,    Qt_Use::none},
  {"data",                   "core",                             Qt_Use::none,    Qt_Use::none},
  {"session",                "data",                             Qt_Use::none,    Qt_Use::none},
  {"modules",                "session",                          Qt_Use::none,    Qt_Use::none},
  {"controls",               "modules platform",                 Qt_Use::widgets, Qt_Use::widgets},
  {"controls/binding",       nullptr,                            Qt_Use::none,    Qt_Use::none},
  // Painting declares QtGui types only; its sources draw through the
  // widget style (QStyle) where a control must look native.
  {"controls/paint",         nullptr,                            Qt_Use::gui,     Qt_Use::widgets},
  {"grids",                  "controls",                         Qt_Use::widgets, Qt_Use::widgets},
  {"grids/model",            nullptr,                            Qt_Use::none,    Qt_Use::none},
  {"forms",                  "grids",                            Qt_Use::widgets, Qt_Use::widgets},
  {"shell",                  "forms",                            Qt_Use::widgets, Qt_Use::widgets},
  {"distribution/core",      "modules platform",                 Qt_Use::none,    Qt_Use::none},
  {"distribution/network",   "distribution/core",                Qt_Use::none,    Qt_Use::none},
  {"distribution/invoices",  "distribution/network",             Qt_Use::none,    Qt_Use::none},
  // The ledger posting of shipment documents reads the shipments' tables;
  // the stock vouchers share the invoices' store-balance check.
  {"distribution/documents", "distribution/shipments distribution/invoices", Qt_Use::none, Qt_Use::none},
  {"distribution/shipments", "distribution/core",                Qt_Use::none,    Qt_Use::none},
  {"distribution/screens",   "forms distribution/invoices distribution/documents distribution/shipments",
                                                                 Qt_Use::widgets, Qt_Use::widgets},
  {"distribution",           "forms distribution/invoices distribution/documents distribution/shipments",
                                                                 Qt_Use::widgets, Qt_Use::widgets},
  {"reports/engine",         "controls",                         Qt_Use::gui,     Qt_Use::gui},
  {"reports/engine/model",   nullptr,                            Qt_Use::none,    Qt_Use::none},
  {"reports/engine/pages",   nullptr,                            Qt_Use::none,    Qt_Use::none},
  {"reports/engine/pdf",     nullptr,                            Qt_Use::none,    Qt_Use::none},
  {"reports/engine/paint",   nullptr,                            Qt_Use::gui,     Qt_Use::gui},
  {"reports/engine/view",    nullptr,                            Qt_Use::widgets, Qt_Use::widgets},
  {"reports/output",         "forms reports/engine",             Qt_Use::widgets, Qt_Use::widgets},
  // Report configurations: plain C++ over the business objects.
  {"reports/output/config",   nullptr,                           Qt_Use::none,    Qt_Use::none},
  // The program's printer and the print dialog (Qt PrintSupport).
  {"reports/output/printer",  nullptr,                           Qt_Use::widgets, Qt_Use::widgets},
  // Barcodes, QR codes and amounts in words: plain C++ and QtGui drawing.
  {"reports/output/printing", nullptr,                           Qt_Use::gui,     Qt_Use::gui},
  // The configuration dialogs, the page setup and the customisation dialog.
  {"reports/output/screens",  nullptr,                           Qt_Use::widgets, Qt_Use::widgets},
  {"reports",                "forms distribution reports/engine reports/output",
                                                                 Qt_Use::widgets, Qt_Use::widgets},
  {"app",                    "shell distribution distribution/screens reports",
                                                                 Qt_Use::widgets, Qt_Use::widgets},
};
// clang-format on

// Headers of the database engines, allowed only under this folder.
const char* const kEngine_Headers[] = {"sqlite3.h", "sqlite3ext.h", "mysql.h", "mariadb/mysql.h", "errmsg.h",
                                       "mysqld_error.h"};
constexpr const char* kEngine_Folder = "data/db";
// Driver names of the engines, and where code may write them.
const char* const kEngine_Names[] = {"\"SQLITE\"", "\"MYSQL\""};
const char* const kEngine_Name_Files[] = {"core/dialect.h", "core/dialect.cpp"};

struct Violation {
  std::string where;  // "src/core/x.h:12"
  std::string what;
};

bool under(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The row whose folder holds the path (relative to src/), the longest; null
// when none does.
const Folder_Rule* rule_of(const std::string& path) {
  const Folder_Rule* best = nullptr;
  for (const Folder_Rule& rule : kRules)
    if (under(path, rule.folder) && (!best || std::string(rule.folder).size() > std::string(best->folder).size()))
      best = &rule;
  return best;
}

// The library a row belongs to: itself, or for a folder row the library
// row whose folder holds it.
const Folder_Rule* library_of(const Folder_Rule* rule) {
  while (rule && !rule->stands_on) rule = rule_of(rule->folder);
  return rule;
}

const Folder_Rule* library_named(const std::string& name) {
  for (const Folder_Rule& rule : kRules)
    if (name == rule.folder && rule.stands_on) return &rule;
  return nullptr;
}

// Every library below `library`, directly or further down.
std::set<std::string> below(const Folder_Rule& library) {
  std::set<std::string> seen;
  std::vector<const Folder_Rule*> open{&library};
  while (!open.empty()) {
    const Folder_Rule* at = open.back();
    open.pop_back();
    std::istringstream names(at->stands_on);
    for (std::string name; names >> name;) {
      const Folder_Rule* next = library_named(name);
      EXPECT_NE(next, nullptr) << at->folder << " stands on \"" << name << "\", which the table does not name";
      if (next && seen.insert(name).second) open.push_back(next);
    }
  }
  return seen;
}

std::vector<std::string> split_dirs(const std::string& text) {
  std::vector<std::string> dirs;
  std::istringstream in(text);
  for (std::string dir; std::getline(in, dir, ':');)
    if (!dir.empty()) dirs.push_back(dir);
  return dirs;
}

// Whether a Qt header belongs to QtCore or QtGui.
bool gui_level(const std::string& header) {
  if (header.rfind("QtCore/", 0) == 0 || header.rfind("QtGui/", 0) == 0) return true;
  for (const std::string& dir : split_dirs(VDO_QT_GUI_LEVEL_DIRS))
    if (fs::exists(fs::path(dir) / header)) return true;
  return false;
}

bool is_qt_header(const std::string& header) {
  return header.size() > 1 && header[0] == 'Q' && std::isupper(static_cast<unsigned char>(header[1])) != 0;
}

const char* qt_use_name(Qt_Use use) {
  return use == Qt_Use::none ? "no Qt" : use == Qt_Use::gui ? "QtCore and QtGui only" : "Qt";
}

// The delimiter ('<' or '"') and the name of an #include line; false for
// any other line.
bool parse_include(const std::string& line, char& delimiter, std::string& name) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return false;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '<' && line[at] != '"')) return false;
  delimiter = line[at];
  const std::size_t end = line.find(delimiter == '<' ? '>' : '"', at + 1);
  if (end == std::string::npos) return false;
  name = line.substr(at + 1, end - at - 1);
  return true;
}

// The line without a trailing // comment (one outside a string literal);
// empty for a line inside a block comment's usual "*" margin.
std::string code_part(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line.compare(first, 2, "/*") == 0 || line[first] == '*') return "";
  bool in_string = false;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] == '\\' && in_string) {
      ++i;
    } else if (line[i] == '"') {
      in_string = !in_string;
    } else if (!in_string && line[i] == '/' && line[i + 1] == '/') {
      return line.substr(0, i);
    }
  }
  return line;
}

bool may_name_engines(const std::string& path) {
  if (under(path, kEngine_Folder)) return true;
  return std::find(std::begin(kEngine_Name_Files), std::end(kEngine_Name_Files), path) != std::end(kEngine_Name_Files);
}

// Checks one file; `path` is relative to src/ (or "app/...").
void check_file(const fs::path& file, const std::string& shown, const std::string& path,
                std::vector<Violation>& out) {
  const Folder_Rule* rule = rule_of(path);
  if (!rule) {
    out.push_back({shown + ":1", "lies in a folder the include rules do not name: add its line to the table"});
    return;
  }
  const Folder_Rule* library = library_of(rule);
  const std::set<std::string> allowed = below(*library);
  const std::string ext = file.extension().string();
  const bool header = ext == ".h" || ext == ".hpp" || ext == ".hxx";
  const Qt_Use qt = header ? rule->headers : rule->sources;

  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    char delimiter = 0;
    std::string name;
    if (!parse_include(line, delimiter, name)) {
      if (may_name_engines(path)) continue;
      const std::string code = code_part(line);
      for (const char* engine : kEngine_Names)
        if (code.find(engine) != std::string::npos)
          out.push_back({shown + ":" + std::to_string(number),
                         std::string("names the engine ") + engine + " outside src/" + kEngine_Folder +
                             " and core/dialect: ask the dialect or the data layer for what it offers"});
      continue;
    }
    const std::string where = shown + ":" + std::to_string(number);
    if (delimiter == '"') {
      const Folder_Rule* target = library_of(rule_of(name));
      if (!target || target == library || allowed.count(target->folder) != 0) continue;
      out.push_back({where, "includes " + name + " of " + target->folder + ", which " + library->folder +
                                " does not stand on"});
      continue;
    }
    if (std::find(std::begin(kEngine_Headers), std::end(kEngine_Headers), name) != std::end(kEngine_Headers)) {
      if (!under(path, kEngine_Folder))
        out.push_back({where, "includes the database engine header " + name + " outside src/" + kEngine_Folder});
      continue;
    }
    if (!is_qt_header(name)) continue;
    if (qt == Qt_Use::widgets || (qt == Qt_Use::gui && gui_level(name))) continue;
    out.push_back({where, "includes <" + name + "> where the folder " + rule->folder + " allows " +
                              qt_use_name(qt) + (header ? " in headers" : "")});
  }
}

// Checks every source and header under root/src and root/app, in path
// order; `files` counts them when given.
std::vector<Violation> check_tree(const fs::path& root, std::size_t* files_read = nullptr) {
  std::vector<std::pair<std::string, fs::path>> files;
  for (const char* top : {"src", "app"}) {
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() ||
          (ext != ".h" && ext != ".hpp" && ext != ".hxx" && ext != ".cpp" && ext != ".cc" && ext != ".cxx"))
        continue;
      files.emplace_back(fs::relative(entry.path(), root).generic_string(), entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  if (files_read) *files_read = files.size();
  std::vector<Violation> out;
  for (const auto& [shown, file] : files) {
    const std::string path = shown.rfind("src/", 0) == 0 ? shown.substr(4) : shown;
    check_file(file, shown, path, out);
  }
  return out;
}

TEST(Include_Rules, SourceTreeKeepsThem) {
  ASSERT_FALSE(split_dirs(VDO_QT_GUI_LEVEL_DIRS).empty()) << "the build names no QtCore/QtGui header folder";
  std::size_t files = 0;
  for (const Violation& v : check_tree(VDO_SOURCE_ROOT, &files)) ADD_FAILURE() << v.where << ": " << v.what;
  EXPECT_GT(files, 100u) << "the source tree was not found under " << VDO_SOURCE_ROOT;
}

TEST(Include_Rules, EachRuleFindsItsFault) {
  // The fixture tree holds one fault per rule next to lines that are
  // allowed; exactly these are reported.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"src/controls/binding/bind.h:2", "includes <QObject> where the folder controls/binding allows no Qt in headers"},
      {"src/controls/paint/brush.h:3",
       "includes <QWidget> where the folder controls/paint allows QtCore and QtGui only in headers"},
      {"src/core/upward.h:2", "includes data/query.h of data, which core does not stand on"},
      {"src/core/upward.h:3", "includes <QString> where the folder core allows no Qt in headers"},
      {"src/distribution/core/scale.h:3",
       "includes controls/base/control_base.h of controls, which distribution/core does not stand on"},
      {"src/distribution/core/stock_screen.h:2",
       "includes distribution/screens/stock/stock_screens.h of distribution/screens, which distribution/core does "
       "not stand on"},
      {"src/gadgets/thing.h:1", "lies in a folder the include rules do not name: add its line to the table"},
      {"src/grids/model/rows.h:2",
       "includes <QAbstractItemModel> where the folder grids/model allows no Qt in headers"},
      {"src/session/engine.cpp:2", "includes the database engine header sqlite3.h outside src/data/db"},
      {"src/session/engine.cpp:5",
       "names the engine \"SQLITE\" outside src/data/db and core/dialect: ask the dialect or the data layer for "
       "what it offers"},
      {"src/shell/beside.h:3",
       "includes distribution/invoices/invoice_form.h of distribution/invoices, which shell does not stand on"},
  };
  const std::vector<Violation> found = check_tree(VDO_LAYERS_FIXTURES_DIR);
  std::vector<std::pair<std::string, std::string>> seen;
  for (const Violation& v : found) seen.emplace_back(v.where, v.what);
  EXPECT_EQ(seen, expected);
}

}  // namespace
