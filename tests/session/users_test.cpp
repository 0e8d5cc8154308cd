// Users and groups: the field mappings of main and module rows, the groups
// of a user, and one table of users and groups whose in-memory answers are
// checked against the effective-type routine on both engines.
#include "session/users.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/record_reads.h"
#include "data/record_save.h"
#include "security_fixture.h"
#include "session/user_type.h"

namespace vdo {
namespace {

// Checks how users and groups turn table rows into types, languages, keys and administrator
// answers, and back into rows. The plain tests work on field sets in memory, while the
// parameterised ones write real rows and run once per engine. In the table test the same rows take
// two paths, one through Read_User_Module_Type and one through Load_User_Type_Rows and
// Apply_User_Type_Rows into an O_User, and both must give the expected type. Users get their id
// and company before module settings or loaded rows are attached.
TEST(Users_Test, MainRowLettersAndAdministrators) {
  struct Case {
    const char* letter;
    T_User_Type type;
    T_Logic admin;
  };
  // Letters are trimmed and matched without regard to case, and an empty or unknown one falls back
  // to the normal user. Filled straight from a main row, S counts as administrator; user S2 in the
  // table test below, whose rows pass through Apply_User_Type_Rows, does not.
  const std::vector<Case> cases = {
      {"", utNORMAL_USER, kLogicFalse},          {"X", utNORMAL_USER, kLogicFalse},
      {"a", utADMIN_USER, kLogicTrue},           {" s ", utCOMPANY_SUPER_USER, kLogicTrue},
      {"M", utMODULE_SUPER_USER, kLogicFalse},   {"I", utDATA_ENTRY_USER, kLogicFalse},
  };
  for (const Case& c : cases) {
    O_Flds row;
    row.Add_Text_Fld("USER_ID", "U1");
    row.Add_Text_Fld("USER_TYPE", c.letter);
    O_User user;
    user.Fill_From_Flds(row);
    EXPECT_EQ(user.Local_User_Type(), c.type) << "'" << c.letter << "'";
    EXPECT_EQ(user.Is_Admin(), c.admin) << "'" << c.letter << "'";
  }
}

TEST(Users_Test, GroupsAreFoundByTrimmedUpperCasedIdAndKeptOnce) {
  O_User user;
  auto make = [](const std::string& id) {
    auto group = std::make_unique<O_Group>();
    group->SetId(id);
    return group;
  };
  O_Security_Class* upper = user.Security_Groups().Add(make("GRP1"));
  user.Security_Groups().Add(make("grp2"));
  // Only the id asked for is normalised: " grp1" becomes "GRP1" and matches, while "grp2" becomes
  // "GRP2" and misses the group stored as "grp2".
  EXPECT_EQ(user.Security_Groups().Get(" grp1"), upper);
  EXPECT_EQ(user.Security_Groups().Get("grp2"), nullptr) << "a group stored in lower case";
  // A second group with an id already held is not added: the call returns the first one and the
  // count stays at 2.
  EXPECT_EQ(user.Security_Groups().Add(make("GRP1")), upper);
  EXPECT_EQ(user.Security_Groups().count(), 2);
}

// Three languages share two stored values, so LANG_02 is written as "1" and comes back as LATIN;
// only ARABIC and LATIN survive the round trip.
TEST(Users_Test, LanguageIsStoredAsZeroOrOne) {
  for (T_Language language : {ARABIC, LATIN, LANG_02}) {
    O_Group group;
    group.SetId("G1");
    group.SetLanguage(language);
    std::unique_ptr<O_Flds> row = group.Obj2Main_Flds();
    EXPECT_EQ(row->get_text("LANG"), language == ARABIC ? "0" : "1");
    O_Group back;
    back.Fill_From_Flds(*row);
    EXPECT_EQ(back.Language(), language == ARABIC ? ARABIC : LATIN);

    O_Module_Security_Class settings(&group, "DS");
    settings.SetLanguage(language);
    std::unique_ptr<O_Flds> module_row = settings.Obj2Module_Flds();
    EXPECT_EQ(module_row->get_text("LANG"), language == ARABIC ? "0" : "1");
  }
}

TEST(Users_Test, ModuleRowsAndTheirKeysFollowTheType) {
  struct Case {
    const char* letter;
    const char* module;  // MODULE_ID and COMP_ID written
    const char* comp;
    T_Logic owner_admin;  // the owner's Is_Admin after reading the row
  };
  // The letter decides which column is widened to "NO". M holds for one module in every company,
  // so COMP_ID becomes "NO"; S holds for every module of one company, so MODULE_ID does. C and the
  // empty letter keep both "DS" and "01".
  const std::vector<Case> cases = {
      {"M", "DS", "NO", kLogicFalse},
      {"S", "NO", "01", kLogicTrue},
      {"C", "DS", "01", kLogicFalse},
      {"", "DS", "01", kLogicFalse},
  };
  for (const Case& c : cases) {
    O_User user;
    user.SetId("U1");
    user.SetComp_Id("01");
    O_Module_Security_Class& settings = O_Module_Security_Class::Create(user, "DS");
    // The row carries only the letter, so the module and company written later come from the
    // settings and their owner.
    O_Flds row;
    row.Add_Text_Fld("USER_TYPE", c.letter);
    settings.load_from_flds(row);
    EXPECT_EQ(user.get_Module_Security("DS"), &settings);
    EXPECT_EQ(user.get_Module_Security("ds"), nullptr) << "module ids compare exactly";
    // Loading a module row also changes the owner's answer: S makes the user an administrator, M
    // and C do not.
    EXPECT_EQ(user.Is_Admin(), c.owner_admin) << c.letter;
    std::unique_ptr<O_Flds> written = settings.Obj2Module_Flds();
    EXPECT_EQ(written->get_text("MODULE_ID"), c.module) << c.letter;
    EXPECT_EQ(written->get_text("COMP_ID"), c.comp) << c.letter;
    EXPECT_EQ(written->get_text("USER_ID"), "U1");
    std::unique_ptr<O_Flds> key = settings.Module_Key_Flds();
    // The key keeps "DS" and "NO" whatever the letter, so it can differ from the written row,
    // which for S holds "NO" and "01".
    EXPECT_EQ(key->get_text("MODULE_ID"), "DS");
    EXPECT_EQ(key->get_text("COMP_ID"), "NO");
  }
}

using testing_security::Engine;
using testing_security::engine_name;

class Users_Db_Test : public testing_security::Security_Db_Test {
 protected:
  // The schema is registered first so that the base SetUp already finds it.
  void SetUp() override {
    Register_Users_Schema();
    Security_Db_Test::SetUp();
  }
};

// One table of users and groups; every case is answered by the effective-type
// routine and by the objects filled from the same rows.
TEST_P(Users_Db_Test, InMemoryAnswersAgreeWithTheEffectiveType) {
  const std::string comp = prefix_;
  main_row("G", id("GM"), "N");
  module_row("G", id("GM"), "MM", comp, "M");
  main_row("U", id("N1"), "N");
  member(id("N1"), id("GM"));
  // The user's own N must not hide the M that comes from the group.
  module_row("U", id("N1"), "MM", comp, "N");
  main_row("U", id("A1"), "A");
  module_row("U", id("A1"), "MM", comp, "N");
  main_row("U", id("S1"), "N");
  module_row("U", id("S1"), "NO", comp, "S");
  main_row("U", id("S2"), "S");  // a main row "S" alone gives nothing
  main_row("U", id("E1"), "");
  module_row("U", id("E1"), "MM", comp, "");
  main_row("U", id("Q1"), "Q");
  module_row("U", id("Q1"), "MM", comp, "Z");
  main_row("U", id("L1"), "a");
  main_row("U", id("M1"), "N");
  module_row("U", id("M1"), "MM", "NO", "M");
  module_row("U", id("M1"), "MM", comp, "I");
  main_row("U", id("C1"), "N");
  module_row("U", id("C1"), "MM", "NO", "I");
  module_row("U", id("C1"), "NO", comp, "S");
  main_row("G", id("GS"), "N");
  module_row("G", id("GS"), "NO", comp, "S");
  main_row("U", id("G1"), "N");
  member(id("G1"), id("GS"));

  struct Case {
    const char* user;
    const char* module;
    T_User_Type type;
    // Super also covers M, which is limited to its module; admin is true only for the A and S
    // results.
    T_Logic super;
    T_Logic admin;
  };
  const std::vector<Case> cases = {
      {"N1", "MM", utMODULE_SUPER_USER, kLogicTrue, kLogicFalse},  // its group is M in MM
      {"N1", "XX", utNORMAL_USER, kLogicFalse, kLogicFalse},
      {"A1", "MM", utADMIN_USER, kLogicTrue, kLogicTrue},          // main row A, module row N
      {"A1", "XX", utADMIN_USER, kLogicTrue, kLogicTrue},
      {"S1", "XX", utCOMPANY_SUPER_USER, kLogicTrue, kLogicTrue},  // module row S
      {"S2", "MM", utNORMAL_USER, kLogicFalse, kLogicFalse},
      {"E1", "MM", utNORMAL_USER, kLogicFalse, kLogicFalse},       // empty letters
      {"Q1", "MM", utNORMAL_USER, kLogicFalse, kLogicFalse},       // unknown letters
      {"L1", "MM", utADMIN_USER, kLogicTrue, kLogicTrue},          // lower-case a
      {"M1", "MM", utMODULE_SUPER_USER, kLogicTrue, kLogicFalse},  // module super row first
      {"C1", "MM", utCOMPANY_SUPER_USER, kLogicTrue, kLogicTrue},  // company super past an earlier row
      {"G1", "XX", utCOMPANY_SUPER_USER, kLogicTrue, kLogicTrue},  // through a group
  };
  for (const Case& c : cases) {
    // Starting from the highest type makes a call that leaves the output untouched fail in the
    // cases expecting a lower one.
    T_User_Type effective = utADMIN_USER;
    ASSERT_EQ(Read_User_Module_Type(kSession, id(c.user), c.module, comp, effective), 0) << c.user;
    User_Type_Rows rows;
    ASSERT_EQ(Load_User_Type_Rows(kSession, id(c.user), comp, rows), 0) << c.user;
    // A new user for each case keeps settings applied for one module out of the next.
    O_User user;
    user.SetId(id(c.user));
    user.SetComp_Id(comp);
    Apply_User_Type_Rows(user, rows, c.module);
    EXPECT_EQ(effective, c.type) << c.user << " in " << c.module;
    EXPECT_EQ(user.Module_User_Type(c.module), c.type) << c.user << " in " << c.module;
    EXPECT_EQ(user.Is_Super(c.module), c.super) << c.user << " in " << c.module;
    EXPECT_EQ(user.Is_Admin(), c.admin) << c.user;
  }
}

// A main row written from a user and read back: names, language, the coded
// password and the expiry parameter survive both engines.
TEST_P(Users_Db_Test, MainRowRoundTrip) {
  O_User user;
  user.SetId(id("RT"));
  // Quotes, semicolons, dashes, a backslash and bytes above 0x7F, here and in the password, must
  // come back unchanged, which shows that values are stored as data and not read as SQL.
  user.Name().Assign("\xE3\xD4\xD1\xDD", "Admin's; --");
  user.SetLanguage(LATIN);
  user.SetLocal_User_Type(utADMIN_USER);
  user.SetPassword("p@ss;'--\\x\xC7");
  user.Setpassword_has_expire(kLogicTrue);
  user.SetSite_Id("B2");
  user.SetSite_is_Prefix(kLogicTrue);
  std::unique_ptr<O_Flds> row = user.Obj2Main_Flds();
  EXPECT_NE(row->get_text("USER_WORD"), user.Password()) << "the password is stored coded";
  // The same key serves the save and the read, so both address one row.
  std::unique_ptr<O_Flds> key = user.Main_Key_Flds();
  ASSERT_EQ(Save_Table_Rec(kSession, "00", "S_USER_TBL", key.get(), *row), 0);

  O_Flds stored;
  ASSERT_EQ(Get_Table_Rec(kSession, "S_USER_TBL", key.get(), &stored, ""), 0);
  EXPECT_EQ(stored.get_text("LANG"), "1");
  O_User back;
  back.Fill_From_Flds(stored);
  EXPECT_EQ(back.Id(), id("RT"));
  EXPECT_EQ(back.Name().AText(), "\xE3\xD4\xD1\xDD");
  EXPECT_EQ(back.Name().LText(), "Admin's; --");
  EXPECT_EQ(back.Language(), LATIN);
  EXPECT_EQ(back.Local_User_Type(), utADMIN_USER);
  // Compares plain values: filling from the stored row has to undo the coding seen above.
  EXPECT_EQ(back.Password(), user.Password());
  EXPECT_EQ(back.password_has_expire(), kLogicTrue);
  EXPECT_EQ(back.Site_Id(), "B2");
  EXPECT_EQ(back.Site_is_Prefix(), kLogicTrue);
}

// Without this line the TEST_P cases would have no engine to run on; engine_name supplies the
// suffix that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, Users_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb), engine_name);

}  // namespace
}  // namespace vdo
