// One call starts the modules subsystem and one stops it.
#include "modules/startup.h"

#include <gtest/gtest.h>

#include "data/schema.h"

namespace vdo {
namespace {

TEST(Modules_Startup, StartsOnceAndDeclaresTheLayersTables) {
  ASSERT_EQ(Start_Modules_Subsystem(), 0);
  EXPECT_TRUE(Modules_Subsystem_Started());
  EXPECT_EQ(Start_Modules_Subsystem(), -1) << "already started";
  for (const char* table : {"S_CONFIG_TBL", "S_USER_GRP_TBL", "S_MENU_TBL", "S_USER_PERM_TBL", "S_DICT_TRANS_TBL"})
    EXPECT_NE(Find_Table_Schema(table), nullptr) << table;
  Stop_Modules_Subsystem();
  EXPECT_FALSE(Modules_Subsystem_Started());
  Stop_Modules_Subsystem();  // stopping twice changes nothing
  ASSERT_EQ(Start_Modules_Subsystem(), 0) << "starts again after a stop";
  Stop_Modules_Subsystem();
}

}  // namespace
}  // namespace vdo
