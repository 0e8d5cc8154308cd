// Users, groups and their module settings read from their tables on a
// started session of both engines.
#include "modules/user_maintenance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "session/session.h"
#include "session/session_db_fixture.h"
#include "session/users.h"

namespace vdo {
namespace {

class User_Maintenance_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Users_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    users_ = sys_table("S_USER_TBL", "USER_ID");
    modules_ = sys_table("S_MODULE_USER_TBL", "USER_ID");
    members_ = sys_table("S_USER_GRP_TBL", "USER_ID");
    session_->Setcomp_id(prefix_);
  }

  void run(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : values) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }
  void main_row(const std::string& type, const std::string& id, const std::string& user_type,
                const std::string& groups = "0") {
    run("INSERT INTO " + users_ + " (OBJ_TYPE, USER_ID, USER_TYPE, GROUPS, ANAME, LNAME) VALUES (:O, :U, :T, :G, 'a', :L)",
        {{"O", type}, {"U", id}, {"T", user_type}, {"G", groups}, {"L", "Name " + id}});
  }
  void module_row(const std::string& module, const std::string& comp, const std::string& id, const std::string& type) {
    run("INSERT INTO " + modules_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE) VALUES (:M, :C, 'U', :U, :T)",
        {{"M", module}, {"C", comp}, {"U", id}, {"T", type}});
  }
  std::unique_ptr<O_User> user(const std::string& id) {
    auto u = std::make_unique<O_User>();
    u->SetId(id);
    u->SetComp_Id(prefix_);
    return u;
  }

  std::string users_;
  std::string modules_;
  std::string members_;
};

INSTANTIATE_TEST_SUITE_P(Engines, User_Maintenance_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(User_Maintenance_Test, MainAndModuleRowsGiveTheUserType) {
  const std::string missing = prefix_ + "X";
  const std::string company_super = prefix_ + "S";
  const std::string module_super = prefix_ + "M";
  const std::string admin = prefix_ + "A";
  main_row("U", company_super, "S");
  main_row("U", module_super, "N");
  main_row("U", admin, "A");
  module_row("NO", prefix_, company_super, "S");
  module_row("GL", prefix_, module_super, "N");
  module_row("GL", "NO", module_super, "M");

  O_User none;
  none.SetId(missing);
  EXPECT_NE(Load_Security_Obj(id_, none), 0) << "no main row";
  EXPECT_EQ(none.Local_User_Type(), utNORMAL_USER);
  EXPECT_EQ(none.Name().LText(), "");

  struct Case {
    std::string id;
    T_User_Type local_after_main_row;
    T_User_Type in_module;
    T_User_Type local_after_module_row;
  };
  const std::vector<Case> cases = {
      {company_super, utNORMAL_USER, utCOMPANY_SUPER_USER, utCOMPANY_SUPER_USER},
      {module_super, utNORMAL_USER, utMODULE_SUPER_USER, utNORMAL_USER},
      {admin, utADMIN_USER, utADMIN_USER, utADMIN_USER},  // no module row: the owner's type
  };
  for (const Case& c : cases) {
    std::unique_ptr<O_User> made = user(c.id);
    O_User& u = *made;
    ASSERT_EQ(Load_Security_Obj(id_, u), 0) << c.id;
    EXPECT_EQ(u.Name().LText(), "Name " + c.id);
    EXPECT_EQ(u.Local_User_Type(), c.local_after_main_row) << c.id;
    O_Module_Security_Class* settings = Load_Obj_Module_Security(u, "GL");
    EXPECT_EQ(settings->User_Type(), c.in_module) << c.id;
    EXPECT_EQ(u.Local_User_Type(), c.local_after_module_row) << c.id;
    EXPECT_EQ(Load_Obj_Module_Security(u, "GL"), settings) << "found again, not made twice";
  }

  EXPECT_EQ(Load_Security_Obj(id_, *user(prefix_ + "\x02")), kInvalid_Security_Id);
}

TEST_P(User_Maintenance_Test, GroupsOfTheUserAndForAllUsersAreLoaded) {
  const std::string member = prefix_ + "U";
  const std::string listed = prefix_ + "G1";
  const std::string for_all = prefix_ + "G2";
  const std::string other = prefix_ + "G3";
  main_row("U", member, "N");
  main_row("G", listed, "N");
  main_row("G", for_all, "N", "1");
  main_row("G", other, "N");
  run("INSERT INTO " + members_ + " (COMP_ID, USER_ID, GROUP_ID) VALUES (:C, :U, :G)",
      {{"C", prefix_}, {"U", member}, {"G", listed}});
  run("INSERT INTO " + modules_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE) VALUES ('GL', :C, 'G', :G, 'M')",
      {{"C", prefix_}, {"G", for_all}});

  session_->Setuser_id(member);
  ASSERT_EQ(Load_Session_User(id_), 0);
  O_User& current = Current_User();
  EXPECT_EQ(current.Id(), member);
  EXPECT_EQ(current.Comp_Id(), prefix_);
  ASSERT_NE(current.Security_Groups().Get(listed), nullptr) << "a membership row";
  ASSERT_NE(current.Security_Groups().Get(for_all), nullptr) << "a group for every user";
  EXPECT_EQ(current.Security_Groups().Get(other), nullptr);
  EXPECT_EQ(current.Security_Groups().Get(for_all)->Name().LText(), "Name " + for_all) << "main row loaded";

  ASSERT_EQ(Load_User_Module_Security(current, "GL"), 0);
  EXPECT_EQ(current.Module_User_Type("GL"), utMODULE_SUPER_USER) << "a group's module row counts";

  // Another user of the session: nothing of the first one stays.
  session_->Setuser_id(prefix_ + "V");
  ASSERT_EQ(Load_Session_User(id_), 0);
  EXPECT_EQ(current.Security_Groups().Get(listed), nullptr);
  EXPECT_EQ(current.Module_User_Type("GL"), utNORMAL_USER);
}

}  // namespace
}  // namespace vdo
