// System parameters: every key reachable by its own name despite the
// prefix lookup, the readers of missing keys, the language routines on the
// global instance, the internal-mail suspension, and the core's date
// prefixes fed from the parameters.
#include "session/sys_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session_info.h"
#include "session_fixture.h"

namespace vdo {
namespace {

using testing_session::Session_Test;

TEST(Sys_Params, EveryKeyReadsItsOwnLineDespiteThePrefixLookup) {
  // A lookup takes the first line that begins with the name, so a key
  // created after a key that is its prefix would never be read. Give every
  // line a value of its own and read each back by its name.
  o_main_sys_params params("/prog/");
  ASSERT_GE(params.Count(), 50);
  for (int i = 0; i < params.Count(); ++i) params.set_value(i, "v" + std::to_string(i));
  for (int i = 0; i < params.Count(); ++i)
    EXPECT_EQ(params.get_param_text(params.get_name(i)), "v" + std::to_string(i)) << params.get_name(i);
}

TEST(Sys_Params, LanguagesAndDirectionsAreTheirOwnKeys) {
  o_main_sys_params params;
  params.SetLang1(LATIN);
  params.SetLang1_Direction(1);
  params.SetLang2(ARABIC);
  params.SetLang2_Direction(0);
  EXPECT_EQ(params.Lang1(), LATIN);
  EXPECT_EQ(params.Lang1_Direction(), 1);
  EXPECT_EQ(params.Lang2(), ARABIC);
  EXPECT_EQ(params.Lang2_Direction(), 0);
  EXPECT_EQ(params.get_param_text("S_LANG1"), "1");
}

TEST(Sys_Params, DefaultsAndReadersOfMissingKeys) {
  // Key removed (empty: none); the reader; its value before and after.
  struct Case {
    const char* key;
    long double (*read)(const o_main_sys_params&);
    long double initial;
    long double missing;
  };
  const std::vector<Case> cases = {
      {"S_SMTP_PORT_NO", [](const o_main_sys_params& p) -> long double { return p.smtp_mail_port(); }, 0, -1},
      {"S_SMTP_MODE", [](const o_main_sys_params& p) -> long double { return p.smtp_mode(); }, 0, -1},
      {"S_LANG1", [](const o_main_sys_params& p) -> long double { return Language2Int(p.Lang1()); }, 0, 0},
      {"S_LANG2", [](const o_main_sys_params& p) -> long double { return Language2Int(p.Lang2()); }, 1, 1},
      {"S_Lang2_Direction", [](const o_main_sys_params& p) -> long double { return p.Lang2_Direction(); }, 1, 0},
      {"SYS_BAREED_INTERVAL", [](const o_main_sys_params& p) { return p.Bareed_interval(); }, 3, 3},
      {"SYS_BAREED_LOAD_DAYS", [](const o_main_sys_params& p) { return p.Bareed_load_days(); }, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    o_main_sys_params params;
    EXPECT_EQ(c.read(params), c.initial);
    params.remove(c.key);
    EXPECT_EQ(c.read(params), c.missing);
  }
  o_main_sys_params params("/prog/");
  EXPECT_EQ(params.Images_Path(), "/prog/IMAGES/");
  EXPECT_EQ(params.background_Images_Path(), "") << "not created";
  params.Setsmtp_mail_server("mail.example.com:25");
  EXPECT_EQ(params.smtp_mail_server(), "mail.example.com:25");
}

TEST_F(Session_Test, LanguageRoutinesReadTheGlobalParameters) {
  // Lang1, Lang2; then the language asked; first, other, direction.
  struct Case {
    const char* name;
    T_Language lang1;
    T_Language lang2;
    T_Language asked;
    T_Language first;
    T_Language other;
    int direction;
  };
  const std::vector<Case> cases = {
      {"defaults, first language", ARABIC, LATIN, ARABIC, ARABIC, LATIN, 0},
      {"defaults, second language", ARABIC, LATIN, LATIN, ARABIC, ARABIC, 1},
      {"defaults, a third language", ARABIC, LATIN, LANG_02, ARABIC, ARABIC, 1},
      {"swapped, first language", LATIN, ARABIC, LATIN, LATIN, ARABIC, 1},
      {"swapped, second language", LATIN, ARABIC, ARABIC, LATIN, LATIN, 0},
  };
  o_main_sys_params& params = Main_Sys_Params();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    params.SetLang1(c.lang1);
    params.SetLang2(c.lang2);
    // Directions follow the languages: Arabic right to left.
    params.SetLang1_Direction(c.lang1 == ARABIC ? 0 : 1);
    params.SetLang2_Direction(c.lang2 == ARABIC ? 0 : 1);
    EXPECT_EQ(Get_First_Language(), c.first);
    EXPECT_EQ(Get_Second_Language(), c.lang2);
    EXPECT_EQ(Get_Other_Language(c.asked), c.other);
    EXPECT_EQ(Get_Language_Direction(c.asked), c.direction);
  }
}

TEST_F(Session_Test, SuspendingTheInternalMailTwiceLeavesItOff) {
  o_main_sys_params& params = Main_Sys_Params();
  params.Setuse_Bareed(kLogicTrue);
  EXPECT_EQ(Suspend_Bareed(), kLogicTrue);
  EXPECT_EQ(params.use_Bareed(), kLogicFalse);
  Resume_Bareed();
  EXPECT_EQ(params.use_Bareed(), kLogicTrue);

  EXPECT_EQ(Suspend_Bareed(), kLogicTrue);
  EXPECT_EQ(Suspend_Bareed(), kLogicFalse);
  EXPECT_EQ(params.org_use_Bareed(), kLogicFalse);
  Resume_Bareed();
  EXPECT_EQ(params.use_Bareed(), kLogicFalse);

  Enable_Concurency();
  EXPECT_EQ(params.use_concurency(), kLogicTrue);
  Disable_Concurency();
  EXPECT_EQ(params.use_concurency(), kLogicFalse);
}

TEST_F(Session_Test, TheCoreReadsItsSwitchesAndDatePrefixesFromTheParameters) {
  o_main_sys_params& params = Main_Sys_Params();
  EXPECT_EQ(Prefix_Length(""), 4);
  EXPECT_EQ(Date_Year_Prefix("0999-03-15"), "0999");
  params.Setold_Date_Prefix(kLogicTrue);
  EXPECT_EQ(Prefix_Length(""), 3);
  EXPECT_EQ(Date_Year_Prefix("0999-03-15"), "999");
  EXPECT_EQ(Date_Year_Prefix("2025-03-15"), "2025");
  EXPECT_EQ(Date_Year_Month_Prefix("2025-03-15"), "2503");

  EXPECT_EQ(GetRead_Only("any id"), kLogicFalse);
  params.SetRead_Only(kLogicTrue);
  EXPECT_EQ(GetRead_Only("any id"), kLogicTrue);
  EXPECT_EQ(GetUse_Caption_Text(""), kLogicTrue);
}

}  // namespace
}  // namespace vdo
