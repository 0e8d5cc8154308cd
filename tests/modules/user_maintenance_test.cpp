// Users, groups and their module settings read from their tables on a
// started session of both engines.
#include "modules/user_maintenance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "data/db/result.h"
#include "data/dict_load.h"
#include "menu_db_fixture.h"
#include "session/companies.h"
#include "session/passwords.h"
#include "session/perms.h"
#include "session/security.h"
#include "session/stored_params.h"
#include "session/trans_log.h"
#include "session/session.h"
#include "session/session_db_fixture.h"
#include "session/users.h"

namespace vdo {
namespace {

// Checks the type and rights a user ends up with from rows in the user, group, module and
// permission tables, and the log-in built on them. The tests write rows by plain SQL through the
// fixture's own connection, call the loading routines on the started session, and compare what
// those return or leave in Current_User(). Login_Test extends this fixture with log-in sources and
// the log table, while Screen_Perm_Test stands on the menu fixture instead. Session user and
// company, Current_User() and Main_Data() are shared state, so tests set them before loading and
// put back what they changed where it matters.
class User_Maintenance_Test : public testing_session::Session_Db_Test {
 protected:
  // A fatal failure or skip inside the base SetUp returns only from that function, so it has to be
  // asked for here before session_ and the table names are used.
  void SetUp() override {
    Register_Users_Schema();
    Register_User_Maintenance_Schema();
    Register_Trans_Log_Schema();
    Register_Params_Schema();
    Register_Companies_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    users_ = sys_table("S_USER_TBL", "USER_ID");
    modules_ = sys_table("S_MODULE_USER_TBL", "USER_ID");
    members_ = sys_table("S_USER_GRP_TBL", "USER_ID");
    session_->Setcomp_id(prefix_);
  }

  // Names are bound without their colon: the pair {"U", id} fills :U. The ASSERT leaves only this
  // helper, so after a failed insert the calling test still runs on and its later expectations
  // fail too; the first message, with the SQL text, is the one to read.
  void run(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : values) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }
  // The last name is built from the id, so a test can tell that this very row was loaded: id "PS"
  // reads back as "Name PS". Passing "1" for groups on a "G" row makes the group count for every
  // user, without a membership row.
  void main_row(const std::string& type, const std::string& id, const std::string& user_type,
                const std::string& groups = "0") {
    run("INSERT INTO " + users_ + " (OBJ_TYPE, USER_ID, USER_TYPE, GROUPS, ANAME, LNAME) VALUES (:O, :U, :T, :G, 'a', :L)",
        {{"O", type}, {"U", id}, {"T", user_type}, {"G", groups}, {"L", "Name " + id}});
  }
  // Writes user rows only, since OBJ_TYPE is fixed to 'U'; rows of a group need their own INSERT.
  // "NO" stands for no restriction: module "NO" with a company covers all modules of that company,
  // and a module with company "NO" covers that module in every company.
  void module_row(const std::string& module, const std::string& comp, const std::string& id, const std::string& type) {
    run("INSERT INTO " + modules_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE) VALUES (:M, :C, 'U', :U, :T)",
        {{"M", module}, {"C", comp}, {"U", id}, {"T", type}});
  }
  // Only the key is filled in; nothing is read from the tables until the test passes the object to
  // a load routine. The caller owns the object and has to keep it alive while it uses module
  // settings obtained from it.
  std::unique_ptr<O_User> user(const std::string& id) {
    auto u = std::make_unique<O_User>();
    u->SetId(id);
    u->SetComp_Id(prefix_);
    return u;
  }

  // The membership belongs to the company prefix_, so it counts only while the session or the call
  // asks about that company.
  void member_row(const std::string& id, const std::string& group) {
    run("INSERT INTO " + members_ + " (COMP_ID, USER_ID, GROUP_ID) VALUES (:C, :U, :G)",
        {{"C", prefix_}, {"U", id}, {"G", group}});
  }

  // Rows of the table whose column equals the value.
  int count(const std::string& table, const std::vector<std::pair<const char*, std::string>>& where) {
    // The always-true condition lets each pair be appended with AND, and an empty list counts the
    // whole table. The column name doubles as the parameter name, so {"USER_ID", id} becomes " AND
    // USER_ID = :USER_ID"; a column can therefore appear only once in a list.
    std::string sql = "SELECT COUNT(*) FROM " + table + " WHERE 1 = 1";
    for (const auto& [column, value] : where) sql += std::string(" AND ") + column + " = :" + column;
    Sql_Statement statement(sql);
    for (const auto& [column, value] : where) statement.bind_text(column, value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    // A count query gives one row even when nothing matches, so -1 means that no result came back
    // and can't be mistaken for a true count of 0.
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }

  std::string users_;
  std::string modules_;
  std::string members_;
};

// Each TEST_P of the fixture runs once per engine. A derived fixture doesn't inherit this, which
// is why Login_Test has an instantiation of its own.
INSTANTIATE_TEST_SUITE_P(Engines, User_Maintenance_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// Follows the type in two steps: what the main row alone gives, then what the module rows add. The
// type held for the module and the user's own local type are checked apart, because a row can
// change one and leave the other.
TEST_P(User_Maintenance_Test, MainAndModuleRowsGiveTheUserType) {
  const std::string missing = prefix_ + "X";
  const std::string company_super = prefix_ + "S";
  const std::string module_super = prefix_ + "M";
  const std::string admin = prefix_ + "A";
  // The "S" in this main row has no effect by itself: the local type is still utNORMAL_USER after
  // the main row and rises only once the company row below is read.
  main_row("U", company_super, "S");
  main_row("U", module_super, "N");
  main_row("U", admin, "A");
  module_row("NO", prefix_, company_super, "S");
  // Two rows compete for GL. The "M" row for company "NO" decides although it is inserted second,
  // so the result doesn't hang on insertion order. Being a module type, it leaves the local type
  // at utNORMAL_USER.
  module_row("GL", prefix_, module_super, "N");
  module_row("GL", "NO", module_super, "M");
  const std::string admin_with_s = prefix_ + "AS";
  main_row("U", admin_with_s, "A");
  module_row("NO", prefix_, admin_with_s, "S");
  const std::string super_past = prefix_ + "SP";
  main_row("U", super_past, "N");
  // The "I" row for GL decides the module's settings, giving utDATA_ENTRY_USER, yet the
  // company-wide "S" row behind it still raises the local type. Code that stopped reading at the
  // first matching row would lose that rise.
  module_row("GL", "NO", super_past, "I");
  module_row("NO", prefix_, super_past, "S");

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
      {admin_with_s, utADMIN_USER, utCOMPANY_SUPER_USER, utADMIN_USER},  // a company row never lowers
      {super_past, utNORMAL_USER, utDATA_ENTRY_USER, utCOMPANY_SUPER_USER},  // the company row counts past the first
  };
  // The order of calls matters: the main row sets the local type, and only then may the module
  // rows raise it. Checking the local type on both sides of Load_Obj_Module_Security shows which
  // of the two steps caused a change.
  for (const Case& c : cases) {
    std::unique_ptr<O_User> made = user(c.id);
    O_User& u = *made;
    ASSERT_EQ(Load_Security_Obj(id_, u), 0) << c.id;
    EXPECT_EQ(u.Name().LText(), "Name " + c.id);
    EXPECT_EQ(u.Local_User_Type(), c.local_after_main_row) << c.id;
    O_Module_Security_Class* settings = Load_Obj_Module_Security(u, "GL");
    EXPECT_EQ(settings->User_Type(), c.in_module) << c.id;
    EXPECT_EQ(u.Local_User_Type(), c.local_after_module_row) << c.id;
    // The second call has to return the same object, not an equal one, so that settings changed
    // through one pointer are seen through the other.
    EXPECT_EQ(Load_Obj_Module_Security(u, "GL"), settings) << "found again, not made twice";
  }

  // An id holding a control character is turned down as invalid data, an answer distinct from that
  // for an id that merely has no row.
  EXPECT_EQ(Load_Security_Obj(id_, *user(prefix_ + "\x02")), kErr_Invalid_Data);
}

// Three groups separate the ways in: one by a membership row, one by its GROUPS flag of "1", and
// one by neither, which must stay out. The module row belongs to the flagged group alone, so the
// user's "M" in GL can only have come through that group.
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

  // Load_Session_User takes the user and company from the session, so the id has to be set before
  // the call.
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
  // This user has no rows at all, and the load still answers 0, unlike Load_Security_Obj for a
  // missing main row. The reference taken earlier is used again on purpose: the same object is
  // refilled, and groups and module types of the first user must be gone from it.
  ASSERT_EQ(Load_Session_User(id_), 0);
  EXPECT_EQ(current.Security_Groups().Get(listed), nullptr);
  EXPECT_EQ(current.Module_User_Type("GL"), utNORMAL_USER);
}

// Both routines here take the user id as an argument and must answer for that id, whoever is
// logged in. The stored permission set and the type are checked together because a high enough
// type replaces the stored set.
TEST_P(User_Maintenance_Test, ScreenTypeAndMenuSetFollowTheUserAskedAbout) {
  const std::string perms_table = sys_table("S_USER_PERM_TBL", "USER_ID");
  const std::string admin = prefix_ + "A";
  const std::string company_super = prefix_ + "S";
  const std::string module_super = prefix_ + "M";
  const std::string in_group = prefix_ + "G";
  const std::string group = prefix_ + "GR";
  const std::string normal = prefix_ + "N";
  main_row("U", admin, "A");
  main_row("U", company_super, "N");
  main_row("U", module_super, "N");
  main_row("U", in_group, "N");
  main_row("G", group, "N");
  main_row("U", normal, "S");  // a main row "S" alone gives nothing
  module_row("NO", prefix_, company_super, "S");
  module_row("GL", "NO", module_super, "M");
  member_row(in_group, group);
  // The "C" row belongs to the group and names GL, so its member becomes a module-company super
  // user in GL and stays a normal user in AP.
  run("INSERT INTO " + modules_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE) VALUES ('GL', :C, 'G', :G, 'C')",
      {{"C", prefix_}, {"G", group}});
  // The administrator and the company super user get no stored set, so the full set expected for
  // them can come only from their type.
  for (const std::string& id : {normal, module_super, in_group})
    run("INSERT INTO " + perms_table +
            " (OBJ_TYPE, USER_ID, COMP_ID, MODULE_ID, MENU_ID, ACCESSTYPE, PERMISSION) VALUES ('U', :U, :C, 'GL', :M, "
            "'READ_WRITE_ACCESS', 'IUV')",
        {{"U", id}, {"C", prefix_}, {"M", prefix_ + "MENU"}});

  O_Perms full;
  full.Set_Full_Permission();
  // The logged-in user is an administrator: it must not lend its rights.
  Current_User().SetLocal_User_Type(utADMIN_USER);

  struct Case {
    std::string id;
    T_User_Type in_gl;
    T_User_Type in_ap;
    std::string menu_set;  // "" for no stored set
  };
  // Module-level types don't widen the menu set: module_super is utMODULE_SUPER_USER in GL but
  // still gets its stored "IUV". Only the administrator and the company super user receive the
  // full set. The last user has no rows, hence an empty set and an error code.
  const std::vector<Case> cases = {
      {admin, utADMIN_USER, utADMIN_USER, full.astext()},
      {company_super, utCOMPANY_SUPER_USER, utCOMPANY_SUPER_USER, full.astext()},
      {module_super, utMODULE_SUPER_USER, utNORMAL_USER, "IUV"},
      {in_group, utMODULE_COMPANY_SUPER_USER, utNORMAL_USER, "IUV"},
      {normal, utNORMAL_USER, utNORMAL_USER, "IUV"},
      {prefix_ + "X", utNORMAL_USER, utNORMAL_USER, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Get_User_Module_Type(id_, c.id, "GL", prefix_), c.in_gl) << c.id;
    EXPECT_EQ(Get_User_Module_Type(id_, c.id, "AP", prefix_), c.in_ap) << c.id;
    O_Perms perms;
    const int rc = Get_User_Menu_Perm(id_, c.id, prefix_, prefix_ + "MENU", perms);
    EXPECT_EQ(rc, c.menu_set.empty() ? kErr_Code_Not_In_Master : 0) << c.id;
    EXPECT_EQ(perms.astext(), c.menu_set) << c.id;
  }
  O_Perms perms;
  EXPECT_EQ(Get_User_Menu_Perm(id_, normal, prefix_, "", perms), kErr_Code_Not_In_Master) << "no menu id";
  EXPECT_EQ(Get_User_Menu_Perm(id_, normal, "OTHER", prefix_ + "MENU", perms), kErr_Code_Not_In_Master) << "another company";
  // Current_User() outlives this test's local objects, so the administrator type lent to it above
  // is taken away again.
  Current_User().SetLocal_User_Type(utNORMAL_USER);
}

// One table of row sets, each user asked three ways: the effective-type
// routine (`Get_User_Module_Type`), the security record, and the logged-in
// user in memory after `Load_Session_User` and `Load_User_Module_Security`.
// All three answer the same letter in every module.
TEST_P(User_Maintenance_Test, EveryRowSetGivesOneTypeAskedThreeWays) {
  // A row: object type, id (the test's prefix + tag), module, company
  // ("C" the case's company, "C2" another, "NO" every company), letter.
  struct Row {
    const char* obj_type;
    const char* tag;
    const char* module;
    const char* comp;
    const char* type;
  };
  // A case: its user, its company ("F" for a company of its own), its
  // rows (main rows with module "MAIN", memberships with module "MEMBER" and
  // the group in `type`) and the letters expected in GL, DS and XX (a
  // module no row names).
  struct Case {
    const char* name;
    const char* user;
    const char* comp;
    std::vector<Row> rows;
    // One letter for each entry of the modules array below, in the same order: "SAS" means S in
    // GL, A in DS and S in XX. XX shows what reaches a module that has no row of its own.
    const char* expected;  // letters for GL, DS, XX
  };
  // In "SAS", the group's company row gives S in all modules and the user's own DS row lifts DS to
  // A. In "MIN", GL takes the larger of the groups' O and M, DS the user's own I, and XX has
  // nothing, so N. In "OMO", the company row gives O throughout and the group's M is larger in DS.
  // Among a user's own rows it is the order that decides instead: M for company "NO" comes before
  // I, giving "MNN".
  const std::vector<Case> cases = {
      {"main A, company super row S", "U1", "C", {{"U", "U1", "MAIN", "", "A"}, {"U", "U1", "NO", "C", "S"}}, "AAA"},
      {"group main A with its own company super row",
       "U2",
       "C",
       {{"U", "U2", "MAIN", "", "N"}, {"G", "G2", "MAIN", "", "A"}, {"U", "U2", "MEMBER", "", "G2"},
        {"G", "G2", "NO", "C", "S"}},
       "AAA"},
      {"company row M", "U3", "C", {{"U", "U3", "MAIN", "", "N"}, {"U", "U3", "NO", "C", "M"}}, "MMM"},
      {"company row O", "U4", "C", {{"U", "U4", "NO", "C", "O"}}, "OOO"},
      {"company row A", "U5", "C", {{"U", "U5", "MAIN", "", "N"}, {"U", "U5", "NO", "C", "A"}}, "AAA"},
      {"own DS row A in a group of company super users",
       "U6",
       "C",
       {{"U", "U6", "MAIN", "", "N"}, {"U", "U6", "DS", "C", "A"}, {"G", "G6", "MAIN", "", "N"},
        {"U", "U6", "MEMBER", "", "G6"}, {"G", "G6", "NO", "C", "S"}},
       "SAS"},
      {"module super row first", "U7", "C", {{"U", "U7", "GL", "NO", "M"}, {"U", "U7", "GL", "C", "I"}}, "MNN"},
      {"company super past an earlier row",
       "U8",
       "C",
       {{"U", "U8", "GL", "NO", "I"}, {"U", "U8", "NO", "C", "S"}},
       "SSS"},
      {"company row M before a module row C", "U9", "C", {{"U", "U9", "NO", "C", "M"}, {"U", "U9", "GL", "C", "C"}},
       "MMM"},
      {"a group's module-company row", "UA", "C",
       {{"U", "UA", "MAIN", "", "N"}, {"G", "GA", "MAIN", "", "N"}, {"U", "UA", "MEMBER", "", "GA"},
        {"G", "GA", "GL", "C", "C"}},
       "CNN"},
      {"two groups, the larger wins", "UB", "C",
       {{"G", "GB", "GL", "C", "O"}, {"G", "GC", "GL", "NO", "M"}, {"U", "UB", "MEMBER", "", "GB"},
        {"U", "UB", "MEMBER", "", "GC"}, {"U", "UB", "DS", "C", "I"}},
       "MIN"},
      {"main S alone gives nothing", "UD", "C", {{"U", "UD", "MAIN", "", "S"}}, "NNN"},
      {"lower-case a", "UE", "C", {{"U", "UE", "MAIN", "", "a"}}, "AAA"},
      {"rows of another company", "UF", "C",
       {{"U", "UF", "NO", "C2", "S"}, {"U", "UF", "GL", "C2", "A"}}, "NNN"},
      {"unknown and empty letters", "UG", "C", {{"U", "UG", "GL", "C", "Z"}, {"U", "UG", "NO", "C", ""}}, "NNN"},
      {"a group for every user", "UH", "F",
       {{"U", "UH", "MAIN", "", "N"}, {"G", "GH", "MAIN", "", "N"}, {"G", "GH", "DS", "C", "C"}}, "NCN"},
      {"module super user in a group, company row O of its own", "UI", "C",
       {{"U", "UI", "NO", "C", "O"}, {"G", "GI", "DS", "NO", "M"}, {"U", "UI", "MEMBER", "", "GI"}},
       "OMO"},
  };
  const char* const modules[] = {"GL", "DS", "XX"};
  // Rows of earlier cases stay in the tables while later ones run, so each case needs user and
  // group tags of its own. For the same reason the group for every user has its module row in a
  // separate company, where it can't alter the answers of other cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string comp = std::string(c.comp) == "F" ? prefix_ + "F" : prefix_;
    // Any code other than "C" and "C2" passes through unchanged, which is how "NO" reaches the
    // table as written.
    auto comp_of = [&](const std::string& code) {
      return code == "C" ? comp : code == "C2" ? prefix_ + "2" : code;
    };
    // The module field selects the table. In a membership row, type holds the group's tag and not
    // a letter, and the company is the case's own whatever the row says; main rows ignore the
    // company as well.
    for (const Row& r : c.rows) {
      const std::string module = r.module;
      if (module == "MAIN") {
        // The group of the case "a group for every user" serves its own company only.
        const bool for_all = std::string(r.tag) == "GH";
        main_row(r.obj_type, prefix_ + r.tag, r.type, for_all ? "1" : "0");
      } else if (module == "MEMBER") {
        run("INSERT INTO " + members_ + " (COMP_ID, USER_ID, GROUP_ID) VALUES (:C, :U, :G)",
            {{"C", comp}, {"U", prefix_ + r.tag}, {"G", prefix_ + r.type}});
      } else {
        run("INSERT INTO " + modules_ +
                " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE) VALUES (:M, :C, :O, :U, :T)",
            {{"M", module}, {"C", comp_of(r.comp)}, {"O", r.obj_type}, {"U", prefix_ + r.tag}, {"T", r.type}});
      }
    }
    // User and company must both be in the session before the two loads, since neither load is
    // told them. The security record is then read once and asked about all three modules.
    const std::string user_id = prefix_ + c.user;
    session_->Setuser_id(user_id);
    session_->Setcomp_id(comp);
    o_security sec;
    ASSERT_EQ(Load_User_Security(id_, sec), 0);
    ASSERT_EQ(Load_Session_User(id_), 0);
    for (int m = 0; m < 3; ++m) {
      const T_User_Type expected = Letter2User_Type(std::string(1, c.expected[m]));
      EXPECT_EQ(Get_User_Module_Type(id_, user_id, modules[m], comp), expected) << modules[m] << ": routine";
      EXPECT_EQ(sec.get_module_user_type(modules[m]), expected) << modules[m] << ": security record";
      // The user in memory needs each module's settings loaded before Module_User_Type is asked,
      // whereas the security record answers directly. The load gives 0 for XX too, although no row
      // names that module.
      ASSERT_EQ(Load_User_Module_Security(Current_User(), modules[m]), 0);
      EXPECT_EQ(Current_User().Module_User_Type(modules[m]), expected) << modules[m] << ": user in memory";
    }
  }
  // The cases may have moved the session to another company; the one chosen in SetUp is put back.
  session_->Setcomp_id(prefix_);
}

// Contrasts two ways of reading: the general load, which picks the row that decides the type, and
// the single-row reload, which takes the company's own row exactly as stored. The two GL rows
// carry different letters, so each result shows which row was read.
TEST_P(User_Maintenance_Test, OrdinaryRowAndModuleCompanyRowReload) {
  const std::string module_comp = sys_table("S_MODULE_COMP_USER_TBL", "USER_ID");
  const std::string id = prefix_ + "U";
  main_row("U", id, "N");
  module_row("GL", "NO", id, "M");
  run("INSERT INTO " + modules_ +
          " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE, LANG, OWNER_DEF) VALUES ('GL', :C, 'U', :U, 'S', '1', '1')",
      {{"C", prefix_}, {"U", id}});
  run("INSERT INTO " + module_comp + " (MODULE_ID, COMP_ID, USER_ID, LANGUAGE, CLOSE_DATE) VALUES ('GL', :C, :U, 1, :D)",
      {{"C", prefix_}, {"U", id}, {"D", "2026-03-31"}});

  std::unique_ptr<O_User> made = user(id);
  O_User& u = *made;
  ASSERT_EQ(Load_Security_Obj(id_, u), 0);
  // The pointer is kept for the whole test: both the single-row reload and the later
  // module-company load write into this same settings object.
  O_Module_Security_Class* settings = Load_Obj_Module_Security(u, "GL");
  ASSERT_EQ(settings->User_Type(), utMODULE_SUPER_USER) << "the module-super row comes first";

  // Only the company's own row, taken as stored: its "S" does not make the
  // owner a company super user.
  ASSERT_EQ(Load_Module_Security_Row(*settings), 0);
  EXPECT_EQ(settings->User_Type(), utCOMPANY_SUPER_USER);
  EXPECT_EQ(settings->Language(), LATIN);
  EXPECT_EQ(settings->Has_Defaults(), kLogicTrue);
  EXPECT_EQ(u.Local_User_Type(), utNORMAL_USER);

  // The reload above changed the language of the module settings only. The user's own language
  // follows when Load_User_Module_Comp reads LANGUAGE 1, while the close date from that same row
  // lands in the module settings.
  EXPECT_EQ(u.Language(), ARABIC);
  ASSERT_EQ(Load_User_Module_Comp(u, "GL"), 0);
  EXPECT_EQ(u.Language(), LATIN);
  EXPECT_NE(settings->Close_Date(), "");
  EXPECT_NE(Load_User_Module_Comp(u, "AP"), 0) << "no row of that module";
  // Settings for AP are handed out even without a row, so the pointer can be used here; it is the
  // row reload that reports the row as absent.
  EXPECT_NE(Load_Module_Security_Row(*Load_Obj_Module_Security(u, "AP")), 0);
}

// Goes through a user's whole life: insert, update by key, module rows, defaults, then delete. Row
// counts are taken at each stage because a wrong key would show up as an extra row or as one left
// behind.
TEST_P(User_Maintenance_Test, SavedRowsReadBackAndDeleteKeepsOtherCompanies) {
  const std::string perms_table = sys_table("S_USER_PERM_TBL", "USER_ID");
  const std::string module_comp = sys_table("S_MODULE_COMP_USER_TBL", "USER_ID");
  const std::string id = prefix_ + "U";
  const std::string other_comp = prefix_ + "O";

  O_User saved;
  saved.SetId(id);
  saved.SetComp_Id(prefix_);
  saved.Name().Assign("a", "Saved");
  saved.SetPassword("p\x01w");  // codes to bytes below 32 as well
  ASSERT_EQ(Save_Security_Obj(saved), 0);
  saved.Name().SetLText("Saved again");
  ASSERT_EQ(Save_Security_Obj(saved), 0) << "updated by its key";
  EXPECT_EQ(count(users_, {{"USER_ID", id}}), 1);
  EXPECT_EQ(Main_Data().Use_Non_Printable_Char, kLogicFalse) << "cleared after the write";
  std::unique_ptr<O_User> read = user(id);
  ASSERT_EQ(Load_Security_Obj(id_, *read), 0);
  EXPECT_EQ(read->Name().LText(), "Saved again");
  EXPECT_EQ(read->Password(), "p\x01w");

  // Each type writes its own row; defaults alone never add a row that
  // would decide the type first.
  struct Case {
    T_User_Type type;
    std::string module;
    std::string comp;
  };
  // The type decides the key written: a normal user keeps module and company, a module super user
  // is stored under company "NO", and a company super user under module "NO". The last is created
  // for "IN" on purpose, to show that its own module doesn't reach the row.
  const std::vector<Case> cases = {
      {utNORMAL_USER, "GL", prefix_}, {utMODULE_SUPER_USER, "AP", "NO"}, {utCOMPANY_SUPER_USER, "NO", prefix_}};
  for (const Case& c : cases) {
    O_Module_Security_Class& settings =
        O_Module_Security_Class::Create(saved, c.type == utCOMPANY_SUPER_USER ? "IN" : c.module);
    settings.SetUser_Type(c.type);
    ASSERT_EQ(Save_Module_Security(settings), 0) << c.module;
    EXPECT_EQ(count(modules_, {{"USER_ID", id}, {"MODULE_ID", c.module}, {"COMP_ID", c.comp},
                               {"USER_TYPE", User_Type2Letter(c.type)}}),
              1)
        << c.module;
  }
  O_Module_Security_Class& fresh = O_Module_Security_Class::Create(saved, "FA");
  // Saved twice, so the second call has to find the first one's row; the count of 1 below would
  // otherwise be 2.
  Save_Module_Defaults(fresh);
  Save_Module_Defaults(fresh);
  EXPECT_EQ(count(modules_, {{"USER_ID", id}, {"MODULE_ID", "FA"}, {"COMP_ID", prefix_}, {"USER_TYPE", "N"}}), 1);
  EXPECT_EQ(count(modules_, {{"USER_ID", id}, {"COMP_ID", "NO"}}), 1) << "only the module-super row of AP";
  EXPECT_EQ(Save_User_Defaults(saved), 0);
  // Four rows stand now: GL, AP under company "NO", the company-wide row under module "NO", and
  // FA. Save_User_Defaults must not have added a fifth.
  EXPECT_EQ(count(modules_, {{"USER_ID", id}}), 4);

  // Rows of other companies and module-super rows outlive the user's delete.
  module_row("GL", other_comp, id, "N");
  run("INSERT INTO " + perms_table + " (OBJ_TYPE, USER_ID, COMP_ID, MODULE_ID, MENU_ID) VALUES ('U', :U, :C, 'GL', 'M1')",
      {{"U", id}, {"C", prefix_}});
  run("INSERT INTO " + module_comp + " (MODULE_ID, COMP_ID, USER_ID, LANGUAGE) VALUES ('GL', :C, :U, 1)",
      {{"C", prefix_}, {"U", id}});
  member_row(id, prefix_ + "G");
  // Of the five module rows, the three of company prefix_ go (GL, "NO" and FA). The AP row under
  // "NO" and the GL row of the other company remain, one each. Permission, module-company and
  // membership rows of this company go along with the user.
  ASSERT_EQ(Delete_Security_Obj(saved), 0);
  EXPECT_EQ(count(users_, {{"USER_ID", id}}), 0);
  EXPECT_EQ(count(modules_, {{"USER_ID", id}, {"COMP_ID", prefix_}}), 0);
  EXPECT_EQ(count(modules_, {{"USER_ID", id}, {"COMP_ID", other_comp}}), 1);
  EXPECT_EQ(count(modules_, {{"USER_ID", id}, {"COMP_ID", "NO"}}), 1);
  EXPECT_EQ(count(perms_table, {{"USER_ID", id}}), 0);
  EXPECT_EQ(count(module_comp, {{"USER_ID", id}}), 0);
  EXPECT_EQ(count(members_, {{"USER_ID", id}}), 0);
  EXPECT_EQ(Delete_Security_Obj_Row(id_, "U", prefix_ + "\n"), kErr_Invalid_Data);
}

// The program's arguments and the password's other sources for one log-in.
struct Login_Input {
  // Position matters: the program name, the company, the user, then the password. With no fourth
  // argument the password comes from the environment, and "-" in its place means standard input.
  std::vector<std::string> arguments;
  const char* env = nullptr;  // the environment variable, unset when null
  std::string stdin_text{};
};

class Login_Test : public User_Maintenance_Test {
 protected:
  void SetUp() override {
    User_Maintenance_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    log_ = sys_table("S_TRANS_LOG_TBL", "USER_ID");
    params_table_ = sys_table("S_PARAM_TBL", "USER_NO");
    sys_table("S_PARAM_TBL", "COMP_NO");
    companies_ = sys_table("S_MASTER_COMP_TBL", "COMP_ID");
  }
  // The environment variable and the command line belong to the process, not to the fixture, so
  // they would carry over into the next test if left set.
  void TearDown() override {
    unsetenv(kLogin_Password_Env);
    Set_Command_Line({});
    User_Maintenance_Test::TearDown();
  }
  // Saves through Save_Security_Obj and not by plain SQL, because the password is coded on its way
  // to the table and a raw insert would not match at log-in.
  void add_user(const std::string& id, const std::string& password, T_Logic held = kLogicFalse,
                T_Logic expires = kLogicFalse) {
    O_User u;
    u.SetId(id);
    u.SetPassword(password);
    u.SetHeld(held);
    u.Setpassword_has_expire(expires);
    ASSERT_EQ(Save_Security_Obj(u), 0) << id;
  }
  // Sets every source afresh on each call, and unsets the variable when none is given, so one
  // case's password can't let a later case in.
  int login(const Login_Input& input) {
    Set_Command_Line(input.arguments);
    if (input.env != nullptr)
      setenv(kLogin_Password_Env, input.env, 1);
    else
      unsetenv(kLogin_Password_Env);
    std::istringstream in(input.stdin_text);
    // Standard input is read from a local string for the length of the call. The old buffer has to
    // be back before the function returns, or std::cin would point at a destroyed stream. Changing
    // the buffer also clears the stream's state, so an end of file in one log-in doesn't block the
    // next.
    std::streambuf* previous = std::cin.rdbuf(in.rdbuf());
    const int rc = Login_From_Command_Line(id_);
    std::cin.rdbuf(previous);
    return rc;
  }
  // "01" is the log entry of an accepted log-in and "02" that of a refused one.
  int log_rows(const std::string& user_id, const char* op_type) {
    return count(log_, {{"USER_ID", user_id}, {"OP_TYPE", op_type}});
  }

  std::string log_;
  std::string params_table_;
  std::string companies_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Login_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Login_Test, CommandLineChecksInOrderAndLogsEachAttempt) {
  const std::string plain = prefix_ + "P";
  const std::string empty = prefix_ + "E";
  const std::string held = prefix_ + "H";
  const std::string expired = prefix_ + "X";
  add_user(plain, "secret");
  add_user(empty, "");
  add_user(held, "secret", kLogicTrue);
  add_user(expired, "secret", kLogicFalse, kLogicTrue);
  // Expiry needs both parts: the limit of 30 days for the company and a user flagged as expiring.
  // Only the expired user has the flag, and a password date of 2000-01-01 is far beyond the limit.
  ASSERT_EQ(Save_Param(id_, "00", prefix_, "NO", "S_PASSWORD_DAYS", "30"), 0);
  ASSERT_EQ(Save_Password_Date(id_, expired, "2000-01-01"), 0);

  struct Case {
    const char* what;
    std::string user;
    Login_Input input;
    int expected;
  };
  // The results fix the order of the checks: a held user with a wrong password is told about the
  // password, and learns of the hold only with the right one. With "-", standard input wins over
  // the environment, so "guess" in the variable doesn't matter. The line end after "secret" is not
  // part of the password.
  const std::vector<Case> cases = {
      {"unknown user", prefix_ + "Z", {{"X", prefix_, prefix_ + "Z", "secret"}}, kErr_User_Id_Not_Exist},
      {"wrong password", plain, {{"X", prefix_, plain, "guess"}}, kErr_Password_Not_Correct},
      {"right password", plain, {{"X", prefix_, plain, "secret"}}, 0},
      {"'' for the empty password", empty, {{"X", prefix_, empty, "''"}}, 0},
      {"held, wrong password", held, {{"X", prefix_, held, "guess"}}, kErr_Password_Not_Correct},
      {"held", held, {{"X", prefix_, held, "secret"}}, kErr_Code_Held},
      {"expired", expired, {{"X", prefix_, expired, "secret"}}, kErr_Password_Expired},
      {"from the environment", plain, {{"X", prefix_, plain}, "secret"}, 0},
      {"wrong in the environment", plain, {{"X", prefix_, plain}, "guess"}, kErr_Password_Not_Correct},
      {"from standard input", plain, {{"X", prefix_, plain, "-"}, "guess", "secret\n"}, 0},
      {"wrong on standard input", plain, {{"X", prefix_, plain, "-"}, "secret", "guess\n"}, kErr_Password_Not_Correct},
  };
  const std::string kept_before = Main_Data().Password;
  for (const Case& c : cases) {
    // Several cases share a user, so the log is compared with its count before the log-in, never
    // with a fixed number.
    const int accepted = log_rows(c.user, "01");
    const int refused = log_rows(c.user, "02");
    // The marker equals no password used here, so a value left untouched can be told from one set
    // to the empty password.
    Main_Data().Password = "<before>";
    EXPECT_EQ(login(c.input), c.expected) << c.what;
    // The accepted password is kept for a later password change; a refused
    // one is not.
    EXPECT_EQ(Main_Data().Password, c.expected != 0 ? "<before>" : c.user == empty ? "" : "secret") << c.what;
    EXPECT_EQ(log_rows(c.user, "01"), accepted + (c.expected == 0 ? 1 : 0)) << c.what;
    EXPECT_EQ(log_rows(c.user, "02"), refused + (c.expected == 0 ? 0 : 1)) << c.what;
    if (c.expected == 0) {
      EXPECT_EQ(Current_User().Id(), c.user) << c.what;
      EXPECT_EQ(Get_Session_Comp_Id(id_), prefix_) << c.what;
    }
  }
  EXPECT_EQ(login({{"X", prefix_}}), kErr_User_Id_Not_Exist) << "no user argument";
  Main_Data().Password = kept_before;
}

// An empty installation: these need tables no other test shares, which the
// MariaDB test server does not give.
TEST_P(Login_Test, FirstAdministratorMustChangeItsPassword) {
  if (GetParam() == testing_session::Engine::mariadb) GTEST_SKIP() << "needs tables of its own";
  // The counts of 1 below mean something only if no administrator exists yet. The second
  // Ensure_Admin_User call must find the first one's user and add nothing.
  ASSERT_EQ(count(users_, {{"USER_TYPE", "A"}}), 0);
  ASSERT_EQ(Ensure_Admin_User(id_), 0);
  ASSERT_EQ(Ensure_Admin_User(id_), 0);
  EXPECT_EQ(count(users_, {{"USER_TYPE", "A"}}), 1);
  EXPECT_EQ(count(users_, {{"USER_ID", kAdmin_User_Id}, {"OBJ_TYPE", "U"}}), 1);
  EXPECT_TRUE(Password_Must_Change(id_, kAdmin_User_Id));
  // The password is matched before expiry is looked at: '' gets as far as the expired answer,
  // while "x" stops at the password. Both are refusals, hence two "02" rows.
  EXPECT_EQ(login({{"X", prefix_, kAdmin_User_Id, "''"}}), kErr_Password_Expired) << "whatever S_PASSWORD_DAYS says";
  EXPECT_EQ(login({{"X", prefix_, kAdmin_User_Id, "x"}}), kErr_Password_Not_Correct);
  EXPECT_EQ(log_rows(kAdmin_User_Id, "02"), 2);

  const std::string plain = prefix_ + "P";
  add_user(plain, "secret");
  ASSERT_EQ(count(companies_, {}), 0);
  // With an empty company argument the log-in takes a company from the table. While that table is
  // empty there is none to take; once the row ending in "K" exists, the same arguments succeed and
  // the session holds that company.
  EXPECT_EQ(login({{"X", "", plain, "secret"}}), kErr_Company_Not_Exist) << "no company anywhere";
  run("INSERT INTO " + companies_ + " (COMP_ID) VALUES (:C)", {{"C", prefix_ + "K"}});
  EXPECT_EQ(login({{"X", "", plain, "secret"}}), 0);
  EXPECT_EQ(Get_Session_Comp_Id(id_), prefix_ + "K") << "the first company";
}

// Screen permissions come from the menu entry that opens the screen; a
// screen missing from its module's menu is looked for in the menu of its
// dictionary's module.
class Screen_Perm_Test : public testing_modules::Menu_Db_Test {
 protected:
  void SetUp() override {
    Register_User_Maintenance_Schema();
    Menu_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    users_ = sys_table("S_USER_TBL", "USER_ID");
    modules_ = sys_table("S_MODULE_USER_TBL", "USER_ID");
    // The name is not kept because no test of this fixture writes memberships.
    sys_table("S_USER_GRP_TBL", "USER_ID");
  }
  std::string users_;
  std::string modules_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Screen_Perm_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Screen_Perm_Test, ScreenMissingFromItsModuleFallsBackToItsDictionarysModule) {
  const std::string module = prefix_ + "A";
  const std::string dict_module = prefix_ + "B";
  const std::string dict_id = prefix_ + "D";
  const std::string normal = prefix_ + "N";
  const std::string company_super = prefix_ + "S";
  // Each pair is a parent and an entry below it: F hangs at the top, and FA under F opens
  // SCREEN_A. SCREEN_X is placed only in the other module's menu, so finding it from the first
  // module requires the fallback.
  data_module(module, {{"", "F"}, {"F", "FA=SCREEN_A"}});
  data_module(dict_module, {{"", "G"}, {"G", "GX=SCREEN_X"}});
  auto dict = std::make_shared<O_Dict>();
  dict->SetId(dict_id);
  // This link drives the fallback: from the dictionary id to the dictionary in the session, and
  // from there to the module whose menu is searched next.
  dict->Module_Id = dict_module;
  ASSERT_NE(Add_Session_Dict(id_, dict), nullptr);
  for (const std::string& id : {normal, company_super})
    run("INSERT INTO " + users_ + " (OBJ_TYPE, USER_ID, USER_TYPE) VALUES ('U', :U, 'N')", {{"U", id}});
  run("INSERT INTO " + modules_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE) VALUES ('NO', :C, 'U', :U, 'S')",
      {{"C", prefix_}, {"U", company_super}});
  // The two sets differ, so the result tells which menu entry was used: "U" means FA and "IV"
  // means GX.
  perm_row("U", normal, prefix_, "FA", "U");
  perm_row("U", normal, prefix_, "GX", "IV");

  O_Perms full;
  full.Set_Full_Permission();
  struct Case {
    const char* what;
    std::string user, form, dict;
    int answer;
    T_User_Type type;
    std::string set;
  };
  // SCREEN_X with the dictionary gives "IV" through GX; without one the search ends in
  // kErr_Code_Not_In_Master. The company super user gets the full set for the same screen even
  // with no dictionary, so its type is enough without a menu entry.
  const std::vector<Case> cases = {
      {"in the module's menu", normal, "SCREEN_A", dict_id, 0, utNORMAL_USER, "U"},
      {"in the dictionary's module's menu", normal, "SCREEN_X", dict_id, 0, utNORMAL_USER, "IV"},
      {"no dictionary to fall back on", normal, "SCREEN_X", "", kErr_Code_Not_In_Master, utNORMAL_USER, ""},
      {"a super type takes the full set", company_super, "SCREEN_X", "", 0, utCOMPANY_SUPER_USER, full.astext()},
  };
  for (const Case& c : cases) {
    // Starts at a type that no case expects, so a call that leaves it unset fails the comparison,
    // the error case included.
    T_User_Type type = utADMIN_USER;
    O_Perms perms;
    EXPECT_EQ(Get_User_Form_Perm(id_, c.user, module, prefix_, c.form, c.form, c.dict, type, perms), c.answer)
        << c.what;
    EXPECT_EQ(type, c.type) << c.what;
    EXPECT_EQ(perms.astext(), c.set) << c.what;
  }
  O_Perms perms;
  // Asks the dictionary's module directly and passes a name that matches no entry, so only the
  // form id can lead to GX.
  EXPECT_EQ(Get_User_Form_Menu_Perm(id_, normal, dict_module, prefix_, "other", "SCREEN_X", "", perms), 0)
      << "found by form id";
  EXPECT_EQ(perms.astext(), "IV");
}

}  // namespace
}  // namespace vdo
