// The security record of a started session, on both engines: loaded for
// the session's user and company, it answers the lower layers' super-user
// question for the modules where the user is super and no other, and
// grants nothing before it is loaded or once another user is logged in.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/session_records.h"
#include "session/session.h"
#include "session_db_fixture.h"

namespace vdo {
namespace {

class Session_Security_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    users_ = sys_table("S_USER_TBL", "USER_ID");
    modules_ = sys_table("S_MODULE_USER_TBL", "USER_ID");
    sys_table("S_USER_GRP_TBL", "USER_ID");
    sys_table("S_USER_PERM_TBL", "USER_ID");
    session_->Setcomp_id(prefix_);
  }

  void run(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : values) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << setup_->last_error().message;
  }

  std::string users_;
  std::string modules_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Session_Security_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Session_Security_Test, IsSuperAnswersFromTheLoadedRecord) {
  const std::string user = prefix_ + "U";
  run("INSERT INTO " + users_ + " (OBJ_TYPE, USER_ID, USER_TYPE, GROUPS) VALUES ('U', :U, 'N', '0')",
      {{"U", user}});
  run("INSERT INTO " + modules_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE) VALUES ('DS', :C, 'U', :U, 'M')",
      {{"C", prefix_}, {"U", user}});
  session_->Setuser_id(user);
  O_Session_Records& records = Session_Records();
  EXPECT_EQ(records.Is_Super(id_, "DS"), kLogicFalse) << "nothing loaded yet";

  ASSERT_EQ(Load_User_Security(id_), 0);
  EXPECT_EQ(session_->security().user_id(), user);
  EXPECT_EQ(session_->user_type(), utNORMAL_USER) << "the general type";
  EXPECT_EQ(records.Is_Super(id_, "DS"), kLogicTrue);
  EXPECT_EQ(records.Is_Super(id_, "GL"), kLogicFalse);
  EXPECT_EQ(session_->security().get_menu_security_astext("DS", "ANY"), "IUDVPAC");

  // Another user logged in: the record of the first grants nothing.
  session_->Setuser_id(prefix_ + "V");
  EXPECT_EQ(records.Is_Super(id_, "DS"), kLogicFalse);
  ASSERT_EQ(Load_User_Security(id_), 0);
  EXPECT_EQ(records.Is_Super(id_, "DS"), kLogicFalse);
}

}  // namespace
}  // namespace vdo
