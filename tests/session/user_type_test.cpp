// The effective user type: one table of users and groups on both engines,
// and the rule on rows in memory.
#include "session/user_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "security_fixture.h"

namespace vdo {
namespace {

TEST(User_Type_Test, FirstModuleRowFoundDecides) {
  using Row = User_Type_Obj::Module_Row;
  struct Case {
    const char* name;
    std::vector<Row> rows;
    T_User_Type main_type;
    T_User_Type in_ds;  // module DS, company 01
  };
  const std::vector<Case> cases = {
      {"no rows", {}, utNORMAL_USER, utNORMAL_USER},
      {"main row A", {{"DS", "01", utNORMAL_USER}}, utADMIN_USER, utADMIN_USER},
      {"main row M alone", {}, utMODULE_SUPER_USER, utNORMAL_USER},
      {"module super row first", {{"DS", "01", utDATA_ENTRY_USER}, {"DS", "NO", utMODULE_SUPER_USER}},
       utNORMAL_USER, utMODULE_SUPER_USER},
      {"company row before the ordinary one", {{"DS", "01", utQUERY_REPORT_USER}, {"NO", "01", utDATA_ENTRY_USER}},
       utNORMAL_USER, utDATA_ENTRY_USER},
      {"company super counts past an earlier row", {{"DS", "NO", utDATA_ENTRY_USER}, {"NO", "01", utCOMPANY_SUPER_USER}},
       utNORMAL_USER, utCOMPANY_SUPER_USER},
      {"rows of other modules and companies", {{"GL", "01", utMODULE_SUPER_USER}, {"DS", "02", utMODULE_SUPER_USER}},
       utNORMAL_USER, utNORMAL_USER},
  };
  for (const Case& c : cases) {
    User_Type_Obj obj{"U", "U1", c.main_type, c.rows};
    EXPECT_EQ(Obj_Module_Type(obj, "DS", "01"), c.in_ds) << c.name;
  }
}

using testing_security::Engine;
using testing_security::engine_name;

class User_Type_Db_Test : public testing_security::Security_Db_Test {};

TEST_P(User_Type_Db_Test, TypesOfUsersAndTheirGroups) {
  const std::string comp = prefix_;
  const std::string other_comp = prefix_.substr(0, 8) + "X";
  main_row("G", id("GM"), "N");
  module_row("G", id("GM"), "MM", comp, "M");
  main_row("U", id("N1"), "N");
  member(id("N1"), id("GM"));
  main_row("U", id("A1"), "A");
  module_row("U", id("A1"), "MM", comp, "N");
  main_row("U", id("S1"), "N");
  module_row("U", id("S1"), "NO", comp, "S");
  main_row("U", id("S2"), "S");
  main_row("U", id("M1"), "N");
  module_row("U", id("M1"), "MM", "NO", "M");
  module_row("U", id("M1"), "MM", comp, "I");
  main_row("U", id("G1"), "N");
  member(id("G1"), id("GX"));  // a group without a main row still counts
  module_row("G", id("GX"), "XX", comp, "O");
  // A group for all users, without membership rows: C in module CC here.
  main_row("G", id("GA"), "N", "1");
  module_row("G", id("GA"), "CC", comp, "C");

  struct Case {
    const char* user;
    const char* module;
    std::string comp;
    T_User_Type expected;
  };
  const std::vector<Case> cases = {
      {"N1", "MM", comp, utMODULE_SUPER_USER},          // a group that is M in module MM
      {"N1", "XX", comp, utNORMAL_USER},
      {"A1", "MM", comp, utADMIN_USER},                 // main row A: everywhere
      {"A1", "ZZ", other_comp, utADMIN_USER},
      {"S1", "ZZ", comp, utCOMPANY_SUPER_USER},         // a company super row: every module
      {"S1", "ZZ", other_comp, utNORMAL_USER},          // ... of that company only
      {"S2", "ZZ", comp, utNORMAL_USER},                // main row S alone
      {"M1", "MM", comp, utMODULE_SUPER_USER},          // module super row read before the company's
      {"M1", "MM", other_comp, utMODULE_SUPER_USER},
      {"G1", "XX", comp, utQUERY_REPORT_USER},
      {"S2", "CC", comp, utMODULE_COMPANY_SUPER_USER},  // the group for all users
      {"S2", "CC", other_comp, utNORMAL_USER},
  };
  for (const Case& c : cases) {
    T_User_Type type = utADMIN_USER;
    EXPECT_EQ(Read_User_Module_Type(kSession, id(c.user), c.module, c.comp, type), 0) << c.user;
    EXPECT_EQ(type, c.expected) << c.user << " in " << c.module << " of " << c.comp;
  }

  User_Type_Rows rows;
  ASSERT_EQ(Load_User_Type_Rows(kSession, id("N1"), comp, rows), 0);
  std::vector<std::string> groups = rows.Group_Ids();
  ASSERT_GE(groups.size(), 2u);
  EXPECT_EQ(groups[0], id("GM")) << "membership groups come first";
  EXPECT_NE(std::find(groups.begin(), groups.end(), id("GA")), groups.end());
  EXPECT_EQ(rows.General_Type(), utNORMAL_USER);

  T_User_Type type = utADMIN_USER;
  EXPECT_EQ(Read_User_Module_Type(kSession, id("N1") + "\t", "MM", comp, type), kErr_User_Id_Not_Exist);
  EXPECT_EQ(type, utNORMAL_USER);
  EXPECT_EQ(Read_User_Module_Type(kSession, id("N1"), "MM", comp + "\x7f", type), kErr_Company_Not_Exist);
}

INSTANTIATE_TEST_SUITE_P(Engines, User_Type_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb), engine_name);

}  // namespace
}  // namespace vdo
