// Suites of modules and the suite list of the process.
#include "modules/suites.h"

#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/lines.h"

namespace vdo {
namespace {

// Joins the ids with commas in list order, so one comparison checks content, order and duplicates
// together. An empty list gives "".
std::string ids(const O_Suite_module_List& modules) {
  TStringList v;
  modules.fill_module_list(v);
  std::string text;
  for (const std::string& id : v) text += (text.empty() ? "" : ",") + id;
  return text;
}

TEST(Suites, ModuleTextsAddEachIdOnce) {
  struct Case {
    std::string text, modules;
  };
  // The text is split at semicolons, and each part is trimmed and upper-cased. Blank parts are
  // skipped, so " ; ;" adds nothing, and the second "DS" meets the stored one.
  const std::vector<Case> cases = {
      {"DS; st ;DS", "DS,ST"},
      {"", ""},
      {" ; ;", ""},
      // Lookups compare exactly: a lower-case id never meets its stored
      // upper-case form.
      {"zq;zq", "ZQ,ZQ"},
  };
  for (const Case& c : cases) {
    O_Suite suite;
    suite.Add_Suite_Modules(c.text);
    EXPECT_EQ(ids(suite.Modules_List()), c.modules) << c.text;
  }
  EXPECT_GE(Index_Of_No_Case("ST", Registered_Module_Ids()), 0) << "registered as a module of the application";
}

TEST(Suites, NamesAndSubModules) {
  O_Suite_module_List modules;
  // The id is stored as "GL", so the second call meets this entry and does not add another.
  modules.Add_Suite_module("gl", "a-gl", "GL");
  modules.Add_Suite_module("GL", " \t", "");
  EXPECT_EQ(modules.Get_Suite_module("GL")->AName, "a-gl") << "blank names keep earlier ones";
  EXPECT_EQ(modules.Get_Suite_module("GL")->lname, "GL");
  EXPECT_EQ(modules.Get_Suite_module("gl"), nullptr);

  modules.Add_sub_Module("ap", "", "a", "l");
  EXPECT_EQ(modules.Get_Suite_module("AP"), nullptr) << "no sub-module id, nothing added";
  // One call creates both the missing module AP and its sub-module P1.
  modules.Add_sub_Module("ap", "p1", "a-p1", "P1");
  ASSERT_NE(modules.Get_Suite_module("AP"), nullptr);
  const o_suite_sub_module* sub = modules.Get_Suite_module("AP")->sub_module_list().Get_Suite_sub_module("P1");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->lname, "P1");

  modules.set_modules_names();
  EXPECT_EQ(modules.Get_Suite_module("GL")->AName, "a-gl") << "set names stay";
}

TEST(Suites, TheProcessListHoldsEachSuiteOnce) {
  O_Suite_List& list = Suite_List();
  // The list belongs to the process, so it is cleared here and again at the end to keep the tests
  // independent.
  list.clear_data();
  O_Suite* first = list.Add_Suite_with_modules("S1", "a1", "l1", "DS");
  // A known suite id returns the existing suite with its old names, but the new modules are still
  // added: "DS" becomes "DS,GL".
  EXPECT_EQ(list.Add_Suite_with_modules("S1", "x", "y", "GL"), first);
  list.Add_Suite("s2", "a2", "l2");
  list.Add_Module("s2", "ap", "", "");
  // No suite has this id, so nothing is added and XX belongs to no suite below.
  list.Add_Module("NONE", "XX", "", "");
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(first->Suite_AName, "a1");
  EXPECT_EQ(ids(first->Modules_List()), "DS,GL");

  struct Case {
    std::string module, suite;
  };
  // An unknown module gives an empty suite id. Module ids are stored upper-cased, so "gl" finds
  // nothing, while the suite id "s2" stays as written.
  for (const Case& c : std::vector<Case>{{"GL", "S1"}, {"AP", "s2"}, {"XX", ""}, {"gl", ""}})
    EXPECT_EQ(list.Get_Suite_ID_By_Module(c.module), c.suite) << c.module;
  EXPECT_EQ(list.Get_Suite("S2"), nullptr) << "suite ids compare exactly";
  list.clear_data();
}

}  // namespace
}  // namespace vdo
