// Menus of modules built from design-time menus and stored rows, the
// shell's menu assembled from them, and the logged-in user's permissions
// applied, on both engines.
#include "modules/module_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_db_fixture.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo {
namespace {

class Module_Menus_Test : public testing_modules::Menu_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Module_Menus_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Module_Menus_Test, StoredRowsJoinTheDesignTimeMenu) {
  const std::string module = prefix_ + "A";
  const std::string other = prefix_ + "B";
  data_module(module, {{"", "F"}, {"F", "F1=FORM1"}, {"F", "F2=FORM2"}});
  // Read in menu-id order: the son comes before its father.
  menu_row("A_SON", "Z_FATHER", module, module);
  menu_row("Z_FATHER", "F", module, module);
  menu_row("EVERY", "F", "", module);
  menu_row("OTHER", "F", other, module);
  menu_row("F1", "F", module, module, "0");       // hides a design-time item
  menu_row("HIDDEN", "F", module, module, "0");   // a new hidden item

  ASSERT_EQ(Load_Module_Comp_Menu(id_, module, prefix_, ""), 0);
  const o_main_menu* menu = Main_Menus().Get_Module_Comp_Menu(module, prefix_, "");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(outline(*menu), "F(F2 EVERY Z_FATHER(A_SON))");

  // Built once: asking again keeps the listed menu.
  ASSERT_EQ(Load_Module_Comp_Menu(id_, module, prefix_, ""), 0);
  EXPECT_EQ(Main_Menus().Count(), 1);

  struct Case {
    std::string form_name, form_id, found;
  };
  const std::vector<Case> cases = {{"x", "form2", "F2"}, {"FORM2", "x", "F2"}, {"x", "y", ""}, {"", "", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(Find_Form_Menu_Id(id_, module, prefix_, "", c.form_name, c.form_id, ""), c.found)
        << c.form_name << "/" << c.form_id;

  // Without a design-time menu a module gets no rows and is not listed; the
  // system module gets its rows all the same.
  menu_row("SYS", "", "00", "00");
  menu_row("SYS_ELSE", "", "00", "ANOTHER");  // of another main menu
  menu_row("OF_B", "", other, other);
  EXPECT_EQ(Create_Module_Comp_Menu(id_, other, prefix_, "")->Count(), 0);
  ASSERT_EQ(Load_Module_Comp_Menu(id_, other, prefix_, ""), 0);
  EXPECT_EQ(Main_Menus().Get_Module_Comp_Menu(other, prefix_, ""), nullptr);
  EXPECT_EQ(outline(*Create_Module_Comp_Menu(id_, "00", prefix_, "")), "SYS");
}

TEST_P(Module_Menus_Test, ShellMenuHoldsTheModulesUnderTheirSuites) {
  const std::string a = prefix_ + "A";
  const std::string b = prefix_ + "B";
  data_module(a, {{"", "F"}, {"F", "F1"}});
  data_module(b, {{"", "G"}, {"G", "G1"}});
  ASSERT_EQ(Load_Module_Comp_Menu(id_, a, prefix_, ""), 0);
  ASSERT_EQ(Load_Module_Comp_Menu(id_, b, prefix_, ""), 0);

  struct Case {
    const char* what;
    std::vector<std::string> modules;  // initialised, in order
    std::vector<std::vector<std::string>> suites;  // id, then its modules
    std::string shell;
  };
  const std::vector<Case> cases = {
      {"one module: its menu", {a}, {}, "F(F1)"},
      {"two modules, one suite: modules at the top", {a, b}, {{"S1", a}}, a + "(F(F1)) " + b + "(G(G1))"},
      {"two suites", {a, b}, {{"S1", a}, {"S2", b}, {"S3"}},
       "SUITE_S1(" + a + "(F(F1))) SUITE_S2(" + b + "(G(G1)))"},
  };
  for (const Case& c : cases) {
    Clear_Init_Module_Ids();
    Suite_List().clear_data();
    for (const std::string& id : c.modules) Add_Init_Module_Id(id);
    for (const auto& suite : c.suites) {
      O_Suite* made = Suite_List().Add_Suite(suite[0], "a" + suite[0], suite[0]);
      for (std::size_t i = 1; i < suite.size(); ++i) made->Add_Suite_Modules(suite[i]);
    }
    o_main_menu shell;
    Set_Active_Main_Menu(&shell);
    Add_Suite_Menus(shell);
    Add_Suite_Menus(shell);  // a second run finds the entries it made
    for (const std::string& id : c.modules) Add_Module_Menu_To_Active(*Main_Menus().Get_Module_Comp_Menu(id, prefix_, ""));
    Remove_Empty_Top_Menus(shell);
    EXPECT_EQ(outline(shell), c.shell) << c.what;
    Set_Active_Main_Menu(nullptr);
  }
}

TEST_P(Module_Menus_Test, NormalUserTakesItsOwnAndItsGroupsRows) {
  const std::string module = prefix_ + "A";
  const std::string user = prefix_ + "U";
  const std::string group = prefix_ + "G";
  data_module(module, {{"", "F"}, {"F", "F1"}, {"F", "F2"}, {"F", "F3"}});
  perm_row("U", user, prefix_, "F1", "I");
  perm_row("G", group, prefix_, "F1", "U");
  perm_row("G", group, prefix_, "F2", "V");
  perm_row("U", user, prefix_ + "Z", "F3", "I");  // another company
  Add_Init_Module_Id(module);
  ASSERT_EQ(Load_Module_Comp_Menu(id_, module, prefix_, ""), 0);
  const o_main_menu& listed = *Main_Menus().Get_Module_Comp_Menu(module, prefix_, "");

  O_User& current = Current_User();
  current.SetId(user);
  current.Security_Groups().clear_data();
  auto member_of = std::make_unique<O_Group>();
  member_of->SetId(group);
  current.Security_Groups().Add(std::move(member_of));

  // What a user of each type ends with on each item.
  const auto perms_of = [&](T_User_Type type) {
    o_main_menu shell;
    Set_Active_Main_Menu(&shell);
    Add_Module_Menu_To_Active(listed);
    Apply_Current_User_Menu_Perms(id_, type);
    std::string text;
    for (const char* id : {"F1", "F2", "F3"}) text += std::string(id) + "=" + shell.Get_Menu_Item(id)->Perm().astext() + " ";
    Set_Active_Main_Menu(nullptr);
    return text;
  };
  EXPECT_EQ(perms_of(utNORMAL_USER), "F1=IU F2=V F3= ");
  // A module super user is judged by its type: the same sets as without
  // any stored row.
  o_main_menu alone;
  alone.Assign_From_Menu(listed);
  O_main_Menu_Perm none;
  alone.Assign_Perm(true, utMODULE_SUPER_USER, &none);
  std::string by_type;
  for (const char* id : {"F1", "F2", "F3"}) by_type += std::string(id) + "=" + alone.Get_Menu_Item(id)->Perm().astext() + " ";
  EXPECT_EQ(perms_of(utMODULE_SUPER_USER), by_type);

  // One object's rows into a given list, which keeps what it held.
  O_main_Menu_Perm given;
  auto kept = std::make_unique<O_Menu_Item_Perm>(READ_WRITE_ACCESS);
  kept->Setmenu_Id("KEPT");
  given.Add(std::move(kept));
  o_main_menu menu;
  menu.Setsession_id(id_);
  menu.Assign_From_Menu(listed);
  Assign_Menu_User_Perms(false, "G", group, utNORMAL_USER, menu, &given);
  EXPECT_EQ(given.count(), 3);
  EXPECT_EQ(menu.Get_Menu_Item("F2")->Perm().astext(), "V");
  current.Security_Groups().clear_data();
  current.SetId("");
}

}  // namespace
}  // namespace vdo
