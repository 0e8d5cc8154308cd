// The objects a layer above keeps per session: found by session and name,
// replaced under a name, freed with their record or by the subsystem's
// stop, never shared by another session, nothing kept without a record.
#include "session/kept_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/session_info.h"
#include "session/basic_session.h"
#include "session_fixture.h"

namespace vdo {
namespace {

using Kept_Objects_Test = testing_session::Session_Test;

// Notes its name when it is freed.
struct Counted : O_Session_Object {
  Counted(std::vector<std::string>& freed, std::string name) : freed_(freed), name_(std::move(name)) {}
  ~Counted() override { freed_.push_back(name_); }
  std::vector<std::string>& freed_;
  std::string name_;
};

TEST_F(Kept_Objects_Test, KeptObjectsBelongToTheirSessionsRecord) {
  std::vector<std::string> freed;
  Main_Data().single_session = false;
  ASSERT_NE(Attach_Basic_Session("S_ONE"), nullptr);
  ASSERT_NE(Attach_Basic_Session("S_TWO"), nullptr);
  O_Session_Object* one = Keep_Session_Object("S_ONE", "PARAMS", std::make_unique<Counted>(freed, "one"));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(Get_Session_Object("S_ONE", "PARAMS"), one);
  EXPECT_EQ(Get_Session_Object("S_TWO", "PARAMS"), nullptr) << "another session starts without it";
  EXPECT_EQ(Get_Session_Object("S_ONE", "OTHER"), nullptr);
  EXPECT_EQ(Keep_Session_Object("S_NOBODY", "PARAMS", std::make_unique<Counted>(freed, "lost")), nullptr);
  EXPECT_EQ(freed, std::vector<std::string>{"lost"}) << "nothing is kept without a record";

  Keep_Session_Object("S_ONE", "PARAMS", std::make_unique<Counted>(freed, "one again"));
  EXPECT_EQ(freed, (std::vector<std::string>{"lost", "one"})) << "the one kept before is freed";
  Keep_Session_Object("S_TWO", "PARAMS", std::make_unique<Counted>(freed, "two"));
  EXPECT_EQ(Release_Basic_Session("S_ONE"), 0);
  EXPECT_EQ(freed, (std::vector<std::string>{"lost", "one", "one again"})) << "freed with its record";
  EXPECT_NE(Get_Session_Object("S_TWO", "PARAMS"), nullptr);
  Keep_Session_Object("S_TWO", "PARAMS", nullptr);
  EXPECT_EQ(freed.back(), "two");
  EXPECT_EQ(Get_Session_Object("S_TWO", "PARAMS"), nullptr);

  // A record of the same id made again starts without them.
  ASSERT_NE(Attach_Basic_Session("S_ONE"), nullptr);
  EXPECT_EQ(Get_Session_Object("S_ONE", "PARAMS"), nullptr);

  Keep_Session_Object(Default_Session_Id(), "PARAMS", std::make_unique<Counted>(freed, "default"));
  Stop_Session_Subsystem();
  EXPECT_EQ(freed.back(), "default") << "the subsystem's stop frees what every session keeps";
  ASSERT_EQ(Start_Session_Subsystem(folder_), 0);
  EXPECT_EQ(Get_Session_Object(Default_Session_Id(), "PARAMS"), nullptr);
}

}  // namespace
}  // namespace vdo
