// The menu gate: the administration screens are known in any case, and a
// registered gate replaces the default until it is taken back.
#include <gtest/gtest.h>

#include "modules/main_menu.h"
#include "shell/menus/menu_gate.h"

namespace vdo {
namespace {

TEST(Menu_Gate, AdministrationScreensAreKnownInAnyCase) {
  EXPECT_TRUE(Is_Admin_Only_Form("SECURITY_FORM"));
  EXPECT_TRUE(Is_Admin_Only_Form("change_loc_password_form"));
  EXPECT_TRUE(Is_Admin_Only_Form("P_Sys_Trans_Log_Remove"));
  EXPECT_FALSE(Is_Admin_Only_Form("CHANGE_PASSWORD_FORM"));
  EXPECT_FALSE(Is_Admin_Only_Form(""));
}

class Refusing_Gate : public O_Menu_Gate {
 public:
  T_Logic ProcessMenu(O_Menu_Item&) override { return kLogicFalse; }
};

TEST(Menu_Gate, RegisteredGateIsAskedUntilTakenBack) {
  Refusing_Gate refusing;
  O_Menu_Gate* before = Register_Menu_Gate(&refusing);
  EXPECT_EQ(&Menu_Gate(), &refusing);
  Register_Menu_Gate(before);
  EXPECT_NE(&Menu_Gate(), &refusing);
}

}  // namespace
}  // namespace vdo
