// Passwords and other secret values never reach the error log: a refused
// statement is logged with the values of USER_WORD, DATA_PASS, PASSWORD,
// PARAM_VAL and S_PARAM written "***", whether the engine's message quotes
// them or a "~" token pasted them into the SQL.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/db_info.h"
#include "data/query.h"
#include "data/statements.h"
#include "statements_fixture.h"

namespace vdo {
namespace {

using testing_builders::Builder_Test;
using testing_builders::Engine;

TEST(Secret_Names, GeneratedParameterNamesOfSecretColumnsAreSecret) {
  for (const char* name : {"USER_WORD", "user_word", "I_USER_WORD", "S_DATA_PASS_2", "K_PARAM_VAL", "I_S_PARAM",
                           "PASSWORD", "OLD_PASSWORD", "S_PARAM"})
    EXPECT_TRUE(Is_Secret_Name(name)) << name;
  for (const char* name : {"USER_ID", "I_CODE", "WORD", "PARAM", "I_PARAM_VALUE", "S_PARAMS", "USER_WORDS", ""})
    EXPECT_FALSE(Is_Secret_Name(name)) << name;
}

class Secret_Log_Test : public Builder_Test {
 protected:
  std::string log() {
    std::ifstream file(dir_ / "ERRLog.Log", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
};

TEST_P(Secret_Log_Test, ARefusedStatementLogsNoSecretValue) {
  const O_Table_Info* table = make_table("SEC", {Text_Col("USER_ID", 10), Text_Col("USER_WORD", 40)});
  const std::string name = table->Name();
  run_setup("CREATE UNIQUE INDEX " + prefix_ + "UW ON " + physical(table) + " (USER_WORD)");
  const std::string secret = "Pw-Secret-77";

  // A second row with the same password breaks the unique index; MariaDB's
  // message quotes the duplicate value.
  O_Flds rec;
  rec.Add_Text_Fld("USER_ID", "U1");
  rec.Add_Text_Fld("USER_WORD", secret);
  ASSERT_EQ(Insert_Table_Flds(kSession, name, rec), 0);
  rec.add_forced_text_Fld("USER_ID", "U2");
  EXPECT_EQ(Insert_Table_Flds(kSession, name, rec), kErr_Sql_Exec);

  // A "~" token pastes its value into the SQL of a refused select.
  O_Query query;
  query.SetSQL({"Select * From &" + name, "Where USER_WORD = '~USER_WORD' And NO_SUCH_COLUMN = 1"});
  query.Query_Flds().Add_Text_Fld("USER_WORD", " " + secret + " ");
  EXPECT_NE(query.Open_Query(kSession), 0);

  const std::string text = log();
  EXPECT_NE(text.find("NO_SUCH_COLUMN"), std::string::npos) << text;
  EXPECT_NE(text.find("USER_WORD = '***'"), std::string::npos) << text;
  EXPECT_EQ(text.find(secret), std::string::npos) << text;
  EXPECT_EQ(text.find("Secret-77"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Engines, Secret_Log_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_builders::engine_name);

}  // namespace
}  // namespace vdo
