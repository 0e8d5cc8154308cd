// The distribution module's state and its shared parameter objects belong to
// the default session: a session that ends takes them along, the next one
// starts from none of them, and the parameter objects of one company are
// not those of another.
#include <gtest/gtest.h>

#include <string>

#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/sa_params.h"
#include "session/basic_session.h"
#include "session/kept_objects.h"
#include "session/session_fixture.h"

namespace vdo {
namespace {

class DS_Session_State_Test : public testing_session::Session_Test {
 protected:
  // The session ended and a new one started, as a second log-in of the
  // same run does.
  void restart() {
    Stop_Session_Subsystem();
    ASSERT_EQ(Start_Session_Subsystem(folder_), 0);
  }
};

TEST_F(DS_Session_State_Test, TheModulesStateEndsWithItsSession) {
  DS_Module_Start();
  DS_Globals().Branch_Prefix = "12";
  DS_Globals().Open_Shift_Id = "SH1";
  ASSERT_NE(DS_Globals().DS_Main_Data, nullptr);
  restart();
  EXPECT_EQ(DS_Globals().Branch_Prefix, "") << "another session's prefix is not this one's";
  EXPECT_EQ(DS_Globals().Open_Shift_Id, "");
  EXPECT_EQ(DS_Globals().DS_Main_Data, nullptr);
  DS_Module_Start();
  DS_Globals().Branch_Prefix = "34";
  EXPECT_EQ(DS_Globals().Branch_Prefix, "34");
  DS_Module_End();
  EXPECT_EQ(DS_Globals().Branch_Prefix, "");
}

TEST_F(DS_Session_State_Test, TheSharedParameterObjectsBelongToTheSessionAndItsCompany) {
  Register_SA_Params_Class();
  TC_SA_Params* params = Get_SA_Params();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->session_id(), Default_Session_Id());
  params->Set_Param_Text("DS_BRANCH_PREFIX", "12");
  EXPECT_EQ(Get_SA_Params(), params) << "made once for the session";
  EXPECT_EQ(Get_SA_Params()->Param_Text("DS_BRANCH_PREFIX"), "12");

  // Another company of the same session has parameters of its own.
  Set_Session_Comp_Id(Default_Session_Id(), "002");
  EXPECT_EQ(Get_SA_Params()->Param_Text("DS_BRANCH_PREFIX"), "");
  Get_SA_Params()->Set_Param_Text("DS_BRANCH_PREFIX", "34");

  restart();
  TC_SA_Params* fresh = Get_SA_Params();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->session_id(), Default_Session_Id());
  EXPECT_EQ(fresh->Param_Text("DS_BRANCH_PREFIX"), "") << "a new session loads its own";
  Free_SA_Params();
  EXPECT_EQ(Get_Session_Object(Default_Session_Id(), "TC_SA_Params"), nullptr);
}

}  // namespace
}  // namespace vdo
