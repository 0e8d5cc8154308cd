// The user security record: answers from its tables, and loading it on both
// engines from user, group, membership, permission and module rows.
#include "session/security.h"

#include <gtest/gtest.h>

#include <string>

#include "security_fixture.h"
#include "session/user_type.h"

namespace vdo {
namespace {

// A permission row of the record's table.
void add_row(o_security& sec, const std::string& user, const std::string& menu, const std::string& form,
             const std::string& dict, const std::string& permission) {
  O_Data_Table& table = sec.data_table();
  // Add_Empty_Row returns the number of rows after the addition, so the index of the new row is
  // one less.
  const int row = table.Add_Empty_Row() - 1;
  table.Set_Text("USER_ID", row, user);
  table.Set_Text("MODULE_ID", row, "DS");
  table.Set_Text("MENU_ID", row, menu);
  table.Set_Text("FORM_ID", row, form);
  table.Set_Text("DICT_ID", row, dict);
  table.Set_Text("PERMISSION", row, permission);
}

TEST(Security_Test, AnswersFromTheTables) {
  o_security sec;
  sec.Setuser_id("U1");
  add_row(sec, "U1", "M1", "F1", "", "IV");
  add_row(sec, "U1", "M2", "", "D1", "UP");
  add_row(sec, "U1", "M1", "", "", "D");  // the last row of a menu answers
  add_row(sec, "U2", "M3", "F3", "D3", "IUD");

  EXPECT_EQ(sec.get_menu_security_astext("DS", "M1"), "D");
  EXPECT_EQ(sec.get_menu_security_astext("DS", "M3"), "") << "another user's row";
  EXPECT_EQ(sec.get_form_dict_security_astext("F1", "none"), "IV") << "by form id alone";
  EXPECT_EQ(sec.get_form_dict_security_astext("none", "D1"), "UP") << "by dictionary id alone";
  EXPECT_EQ(sec.get_form_dict_security_astext("", ""), "") << "an empty id matches no row";
  EXPECT_EQ(sec.get_form_dict_security_astext("F3", "D3"), "");
  EXPECT_EQ(Perm_Set2Text(sec.get_form_dict_security("", "D1")), "UP");
  EXPECT_TRUE(sec.module_has_perm("DS"));
  EXPECT_FALSE(sec.module_has_perm("GL"));

  O_Data_Table& modules = sec.module_table();
  modules.Set_Text("MODULE_ID", modules.Add_Empty_Row() - 1, "DS");
  modules.Set_Text("USER_TYPE", modules.Rows_Count() - 1, "M");
  EXPECT_EQ(sec.get_module_user_type("DS"), utMODULE_SUPER_USER);
  EXPECT_EQ(sec.get_module_user_type("GL"), utNORMAL_USER);
  // Menu rows are found by user and menu id, and the module asked for decides only whether the
  // user is a super user there. So M9, which has no row, gets the full set in DS, while in GL the
  // row stored for M1 under DS still answers.
  EXPECT_EQ(sec.get_menu_security_astext("DS", "M9"), "IUDVPAC");
  EXPECT_EQ(sec.get_menu_security_astext("GL", "M1"), "D");
  EXPECT_EQ(sec.get_form_dict_security_astext("F1", ""), "IV") << "screens follow the general type";

  sec.Setuser_type_text(" s ");
  EXPECT_EQ(sec.user_type(), utCOMPANY_SUPER_USER);
  EXPECT_EQ(sec.get_module_user_type("GL"), utCOMPANY_SUPER_USER) << "a company super user in every module";
  EXPECT_EQ(sec.get_form_dict_security_astext("F9", ""), "IUDVPAC");
  EXPECT_EQ(sec.Is_Super("GL"), kLogicTrue);
  sec.Setuser_type(utADMIN_USER);
  // The general type outranks the module row, which still says M for DS.
  EXPECT_EQ(sec.get_module_user_type("DS"), utADMIN_USER);

  o_security copy;
  // assign_from takes over the type and the four permission rows, while the module rows are not
  // part of the copy.
  copy.assign_from(sec);
  EXPECT_EQ(copy.user_type(), utADMIN_USER);
  EXPECT_EQ(copy.data_table().Rows_Count(), 4);
  EXPECT_EQ(copy.module_table().Rows_Count(), 0);
}

TEST(Security_Test, ListFindsRecordsByExactIds) {
  O_security_list list;
  auto make = [&](const std::string& session, const std::string& user) {
    auto sec = std::make_unique<o_security>();
    sec->Setsession_id(session);
    sec->Setuser_id(user);
    // The raw pointer is taken before the move hands the record to the list. It can be compared
    // later because the list keeps the record itself, not a copy.
    o_security* kept = sec.get();
    list.add(std::move(sec));
    return kept;
  };
  o_security* a = make("S1", "U1");
  o_security* b = make("S2", "U1");
  EXPECT_EQ(list.get_user("S2", "U1"), b);
  EXPECT_EQ(list.get_user_by_session("S1"), a);
  // Both records belong to U1; by the id alone the one added first is returned.
  EXPECT_EQ(list.get_user_by_id("U1"), a);
  EXPECT_EQ(list.get_user_by_id("u1"), nullptr);
  EXPECT_EQ(list.get_user("S1", "U2"), nullptr);
}

// ---------------------------------------------------------------------------
// Loading on the engines

using testing_security::Engine;
using testing_security::engine_name;

// The class adds nothing but a suite name of its own, which INSTANTIATE_TEST_SUITE_P needs to run
// these tests on both engines.
class Security_Load_Test : public testing_security::Security_Db_Test {};

TEST_P(Security_Load_Test, GroupsMergeAndReloadForgets) {
  const std::string user = id("U'\";--");  // bound, not pasted
  const std::string sales = id("G1");
  const std::string store = id("G2");
  main_row("U", user, "N");
  main_row("G", sales, "N");
  main_row("G", store, "N");
  member(user, sales);
  member(user, store);
  // G3 has a permission row for M4 but another member, so that row must not reach this user.
  member(id("OTHER"), id("G3"));
  perm_row("U", user, "DS", "M1", "READWRITE", "IV");
  // Rights of the user and of the groups are united, even where the access types of the rows
  // differ: IV and UP give IUVP for M1. For M2, 110001 gives I, U and A, and the lower-case c of
  // the other group adds C.
  perm_row("G", sales, "DS", "M1", "ALLACCESS", "UP");
  perm_row("G", sales, "DS", "M2", "READWRITE", "110001");
  perm_row("G", store, "DS", "M2", "READWRITE", "c");
  perm_row("G", store, "DS", "M3", "PROCESS", "A");
  perm_row("G", id("G3"), "DS", "M4", "PROCESS", "A");
  module_row("U", user, "DS", prefix_, "M");
  log_in("U'\";--");

  o_security sec;
  ASSERT_EQ(Load_User_Security(kSession, sec), 0);
  EXPECT_EQ(sec.user_id(), user);
  EXPECT_EQ(sec.comp_id(), prefix_);
  EXPECT_EQ(sec.user_type(), utNORMAL_USER);
  // The merged rights are asked for under GL, because the module row makes the user a super user
  // in DS, where the full set would hide them.
  EXPECT_EQ(sec.get_menu_security_astext("GL", "M1"), "IUVP");
  EXPECT_EQ(sec.get_menu_security_astext("GL", "M2"), "IUAC") << "positional 110001 read as add, update, access";
  EXPECT_EQ(sec.get_menu_security_astext("GL", "M3"), "A") << "a menu only a group permits";
  EXPECT_EQ(sec.get_menu_security_astext("GL", "M4"), "") << "a group the user is not in";
  EXPECT_EQ(sec.get_module_user_type("DS"), utMODULE_SUPER_USER);
  EXPECT_EQ(sec.get_menu_security_astext("DS", "M4"), "IUDVPAC") << "module super user in DS only";
  EXPECT_TRUE(sec.module_has_perm("DS"));

  // A module row deleted and a group permission withdrawn: the reload lowers both.
  run_setup("DELETE FROM " + modules_ + " WHERE USER_ID = " + q(user));
  run_setup("DELETE FROM " + perms_ + " WHERE USER_ID = " + q(store) + " AND MENU_ID = 'M3'");
  ASSERT_EQ(Load_User_Security(kSession, sec), 0);
  EXPECT_EQ(sec.get_module_user_type("DS"), utNORMAL_USER);
  EXPECT_EQ(sec.get_menu_security_astext("DS", "M4"), "");
  EXPECT_EQ(sec.get_menu_security_astext("DS", "M3"), "");
  // With the module row gone, DS too answers from the merged rows.
  EXPECT_EQ(sec.get_menu_security_astext("DS", "M1"), "IUVP");
}

TEST_P(Security_Load_Test, SuperTypesReadNoRowsAndFailuresLeaveNothing) {
  const std::string admin = id("A");
  main_row("U", admin, "a");
  // The administrator does have a permission row, so a count of 0 after loading shows that it was
  // not read, rather than that there was none.
  perm_row("U", admin, "DS", "M1", "READWRITE", "V");
  const std::string normal = id("N");
  main_row("U", normal, "N");
  perm_row("U", normal, "DS", "M1", "READWRITE", "V");
  module_row("U", normal, "GL", prefix_, "O");

  o_security sec;
  // The normal user is loaded first so that the record holds rows which the administrator's load
  // has to clear.
  log_in("N");
  ASSERT_EQ(Load_User_Security(kSession, sec), 0);
  EXPECT_EQ(sec.data_table().Rows_Count(), 1);
  EXPECT_EQ(sec.module_table().Rows_Count(), 2) << "GL, and every other module";

  log_in("A");
  ASSERT_EQ(Load_User_Security(kSession, sec), 0);
  EXPECT_EQ(sec.user_type(), utADMIN_USER);
  EXPECT_EQ(sec.data_table().Rows_Count(), 0) << "nothing of the earlier load survives";
  EXPECT_EQ(sec.module_table().Rows_Count(), 0);
  EXPECT_EQ(sec.get_form_dict_security_astext("F", ""), "IUDVPAC");

  dict_services_.user = normal + "\x01";
  // The record held an administrator before this call, so a failed load must bring the type down
  // to normal as well as leave the rows empty; otherwise an unknown user would keep the full
  // rights.
  EXPECT_EQ(Load_User_Security(kSession, sec), kErr_User_Id_Not_Exist);
  EXPECT_EQ(sec.user_type(), utNORMAL_USER);
  EXPECT_EQ(sec.data_table().Rows_Count(), 0);
  EXPECT_EQ(sec.get_menu_security_astext("DS", "M1"), "");
  // The known user is put back first, so that the company id is the only thing wrong in the next
  // load.
  log_in("N");
  dict_services_.comp = prefix_ + "\n";
  EXPECT_EQ(Load_User_Security(kSession, sec), kErr_Company_Not_Exist);
}

// The TEST_P bodies run only through this line, once for each engine, and engine_name supplies the
// ending of the test names.
INSTANTIATE_TEST_SUITE_P(Engines, Security_Load_Test, testing::Values(Engine::sqlite, Engine::mariadb), engine_name);

}  // namespace
}  // namespace vdo
