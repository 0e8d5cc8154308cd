// What the permission report computes, on both engines: the header rows of
// a user or group range, a user's groups and a group's members as the lines
// opening a section, the permission rows of the company (of the owner
// module alone with "All Modules" off), each row's menu name (the module
// menu's entry, else the id) and flag columns, and the header's type and
// status texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "data/query.h"
#include "modules/main_menu.h"
#include "shell/admin/perm_report.h"
#include "shell/security_db_fixture.h"

namespace vdo {
namespace {

using test_engines::Engine;

class Perm_Report_Test : public Security_Db_Test {
 protected:
  void SetUp() override {
    Security_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    other_module_ = prefix_ + "N";
    config_ = sys_table("S_CONFIG_TBL", "MODULE_ID");
    // The module menu knows M1 and M2 only, so a permission for another menu id has no entry to
    // take its name from.
    data_module(module_, {{"", "M1=F1"}, {"", "M2=F2"}});
    // The names are the module id with "a" or "L" in front, so a printed line shows which language
    // column it came from.
    for (const std::string& module : {module_, other_module_})
      run("INSERT INTO " + config_ + " (MODULE_ID, MODU_ANAME, MODU_LNAME) VALUES (:M, :A, :L)",
          {{"M", module}, {"A", "a" + module}, {"L", "L" + module}});
    // U1 and U2 share the group G1. U3 gets a header but no membership, which makes it the user
    // without groups.
    member("U1", "G1");
    member("U2", "G1");
    // The type codes cover a normal user (N), a data entry user (I) and an administrator (A), and
    // U2 is the one that is held.
    header("U", "U1", "N", "0");
    header("U", "U2", "I", "1");
    header("U", "U3", "A", "0");
    header("G", "G1", "N", "0");
  }

  std::string id(const char* which) const { return prefix_ + which; }
  // The object type is part of the serial, so a user and a group with the same id would still get
  // different keys. The names are the short id with "a" or "L" in front, without the prefix.
  void header(const char* obj_type, const char* which, const char* user_type, const char* held) {
    run("INSERT INTO " + users_ +
            " (S_SERIAL, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE, HELD, ANAME, LNAME) VALUES (:S, :C, :O, :U, :T, :H, :A, :L)",
        {{"S", id(which) + obj_type}, {"C", prefix_}, {"O", obj_type}, {"U", id(which)}, {"T", user_type}, {"H", held},
         {"A", std::string("a") + which}, {"L", std::string("L") + which}});
  }
  void member(const char* user, const char* group) {
    run("INSERT INTO " + groups_ + " (S_SERIAL, COMP_ID, USER_ID, GROUP_ID) VALUES (:S, :C, :U, :G)",
        {{"S", id(user) + group}, {"C", prefix_}, {"U", id(user)}, {"G", id(group)}});
  }
  // The serial joins user, menu id and module, so one user can hold many rows. The time is passed
  // in so that rows can be told apart; the tests give rising times and expect the rows in that
  // order.
  void permission(const std::string& module, const char* obj_type, const char* which, const char* menu_id,
                  const char* permission, const char* time) {
    run("INSERT INTO " + perms_ +
            " (S_SERIAL, MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, MENU_ID, ACCESSTYPE, PERMISSION, ADD_DATE, ADD_TIME)"
            " VALUES (:S, :M, :C, :O, :U, :I, 'ALL_ACCESS', :P, '2026-01-01', :T)",
        {{"S", id(which) + menu_id + module}, {"M", module}, {"C", prefix_}, {"O", obj_type}, {"U", id(which)},
         {"I", menu_id}, {"P", permission}, {"T", time}});
  }
  // Flattens a section to one text per line: a rule line becomes "----", any other kind its
  // second-language text. That lets a whole section be compared as one list.
  std::vector<std::string> section(const char* obj_type, const char* which) {
    std::vector<T_Perm_Section_Line> lines;
    EXPECT_EQ(Perm_Section_Lines(id_, obj_type, id(which), lines), 0);
    std::vector<std::string> texts;
    for (const T_Perm_Section_Line& line : lines)
      texts.push_back(line.kind == T_Perm_Section_Line::lkRule ? "----" : line.ltext);
    return texts;
  }

  std::string config_;
  std::string other_module_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Perm_Report_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Perm_Report_Test, SectionsOpenWithGroupsOrMembers) {
  const std::string normal = User_Type_Name(LATIN, utNORMAL_USER);
  // The blanks around the titles belong to the text and are compared too.
  const std::vector<std::string> permissions_title = {" Menu Permissions  ", "----", "----"};
  // A user without groups: the permissions title and its lines only.
  EXPECT_EQ(section("U", "U3"), permissions_title);
  // A member row is a label, the full id, the name and the type. For U1 that is "Group :", the
  // prefixed G1, "LG1" and the normal user type. The permissions title follows after one rule
  // line.
  std::vector<std::string> user = {" User Groups  ", "Group :" + id("G1") + " LG1 " + normal, "----"};
  user.insert(user.end(), permissions_title.begin(), permissions_title.end());
  EXPECT_EQ(section("U", "U1"), user);
  std::vector<std::string> group = {" Users of Group  ", "User :" + id("U1") + " LU1 " + normal,
                                    "User :" + id("U2") + " LU2 " + User_Type_Name(LATIN, utDATA_ENTRY_USER), "----"};
  group.insert(group.end(), permissions_title.begin(), permissions_title.end());
  EXPECT_EQ(section("G", "G1"), group);
  // The first-language texts of a member row.
  std::vector<T_Perm_Section_Line> lines;
  ASSERT_EQ(Perm_Section_Lines(id_, "U", id("U1"), lines), 0);
  EXPECT_EQ(lines[1].atext, Utf8_To_Cp1256("المجموعة :") + id("G1") + " aG1 " + User_Type_Name(ARABIC, utNORMAL_USER));
  // An id holding a quote is a bound value: no row, no failure.
  EXPECT_EQ(section("U", "U1' OR '1'='1"), permissions_title);
}

TEST_P(Perm_Report_Test, HeadersOfTheRangeWithTypeAndStatus) {
  O_Flds request;
  request.Add_Text_Fld("FROM_USER", id("U1"));
  request.Add_Text_Fld("TO_USER", id("U9"));
  request.Add_Text_Fld("User_type_Choice", "0");
  // Has to come after the choice is set, since it derives USER_TYPE from it: "0" selects users,
  // "U".
  Set_User_Perm_Filters(request, prefix_, module_);
  EXPECT_EQ(request.AsText("USER_TYPE"), "U");
  O_Query query;
  query.SetSQL(Rep_Query());
  query.SetQuery_Flds(request);
  ASSERT_EQ(query.Open_Query(id_), 0);
  std::vector<std::string> rows;
  for (; !query.Eof(); query.Next()) {
    std::string type_a, type_l, held_a, held_l;
    // USER_TYPE has two meanings here: in the request it is the kind of object, U for users, while
    // in a result row it is the user's own type, such as N or I.
    Perm_Header_Type_Texts(query.AsText("USER_TYPE"), type_a, type_l);
    Perm_Header_Held_Texts(query.AsText("HELD"), held_a, held_l);
    // The prefix is cut off so that the expected rows can be written with the short ids.
    rows.push_back(query.AsText("USER_ID").substr(prefix_.size()) + " " + type_l + " " + held_l);
    if (query.AsText("HELD") == "1") EXPECT_EQ(held_a, Utf8_To_Cp1256("موقوف"));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"U1 " + User_Type_Name(LATIN, utNORMAL_USER) + " Active",
                                            "U2 " + User_Type_Name(LATIN, utDATA_ENTRY_USER) + " Held",
                                            "U3 " + User_Type_Name(LATIN, utADMIN_USER) + " Active"}));
  // The group range.
  request.put_text("User_type_Choice", "1");
  // The filters are worked out again because the choice has changed, and the request is then
  // handed to the query anew before it is reopened.
  Set_User_Perm_Filters(request, prefix_, module_);
  request.put_text("FROM_USER", id("G1"));
  request.put_text("TO_USER", id("G1"));
  query.SetQuery_Flds(request);
  ASSERT_EQ(query.Open_Query(id_), 0);
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.AsText("USER_ID"), id("G1"));
}

TEST_P(Perm_Report_Test, PermissionRowsWithMenuNamesAndFlags) {
  // The three rows cover a menu the module knows, an id it does not know, and a row of another
  // module.
  permission(module_, "U", "U1", "M1", "IA", "10:00:01");
  permission(module_, "U", "U1", "ZZ", "IUDVPAC", "10:00:02");
  permission(other_module_, "U", "U1", "Q1", "V", "10:00:03");
  const auto rows = [&](const char* all_modules) {
    O_Flds request;
    request.Add_Text_Fld("ALL_MODULES", all_modules);
    // The "All Modules" value must already be in the request, as it decides here whether rows of
    // other modules are let in. The user and object type are put in afterwards.
    Set_User_Perm_Filters(request, prefix_, module_);
    request.put_text("USER_ID", id("U1"));
    request.put_text("OBJ_TYPE", "U");
    O_Query query;
    query.SetSQL(Data_Query());
    query.SetQuery_Flds(request);
    EXPECT_EQ(query.Open_Query(id_), 0);
    std::vector<std::string> printed;
    for (; !query.Eof(); query.Next()) {
      // The row texts are made from a field list and not from the query, so the three columns
      // needed are copied over first.
      O_Flds row;
      for (const char* name : {"MODULE_ID", "MENU_ID", "PERMISSION"}) row.Add_Text_Fld(name, query.AsText(name));
      const T_Perm_Row_Texts texts = Perm_Row_Texts(id_, row);
      std::string line = texts.menu_aname + "/" + texts.menu_lname + ":";
      // An empty flag is printed as a dot, so each of the seven columns keeps its place in the
      // line.
      for (const std::string& flag : texts.flags) line += flag.empty() ? "." : flag;
      printed.push_back(line + " " + query.AsText("USER_LNAME") + " " + query.AsText("MODU_LNAME"));
    }
    return printed;
  };
  // Columns: Add, Modify, Delete, Print, Access, Display, Customize.
  const std::vector<std::string> owner = {"aM1/M1:X...X.. LU1 L" + module_, "ZZ/ZZ:XXXXXXX LU1 L" + module_};
  EXPECT_EQ(rows("0"), owner);
  std::vector<std::string> all = owner;
  all.push_back("Q1/Q1:.....X. LU1 L" + other_module_);
  // Switching all modules on adds the other module's row after the owner's rows and leaves those
  // unchanged.
  EXPECT_EQ(rows("1"), all);
}

TEST_P(Perm_Report_Test, ModuleTitleIsItsNameOrItsId) {
  std::string atext, ltext;
  // The set-up stores no configuration row for this id, so both languages fall back to the id
  // itself.
  Perm_Module_Title(id_, prefix_ + "Q", atext, ltext);
  EXPECT_EQ(ltext, prefix_ + "Q");
  EXPECT_EQ(atext, prefix_ + "Q");
}

}  // namespace
}  // namespace vdo
