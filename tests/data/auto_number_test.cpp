// Automatic numbering: prefixes from the format, the date and the user, the
// cases that make no code, and the next number above the highest stored
// code on both engines.
#include "data/auto_number.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/db/result.h"
#include "data/dict.h"
#include "data/query.h"
#include "data/schema.h"
#include "kit/test_services.h"
#include "statements_fixture.h"

namespace vdo {
namespace {

// Session "S1" (company "05", user "7") with parameters, a company prefix
// and fiscal periods that put every date in year 2 and period 5.
class Number_Services : public Test_Services {
 public:
  // A value set here wins. A parameter not in the map falls back to the answer of Test_Services,
  // so a test sets only what it needs.
  std::map<std::string, std::string> params;
  std::string company_prefix;

  // Only "S1" is a known session. Any other id gets an empty company and user, so code that passes
  // on the wrong session shows up in the results.
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == "S1" ? "05" : ""; }
  std::string Get_Session_User_Id(const std::string& id) override { return id == "S1" ? "7" : ""; }
  std::string Get_Main_Param_Text(const std::string& id, const std::string& param_id) override {
    auto it = params.find(param_id);
    return it != params.end() ? it->second : Test_Services::Get_Main_Param_Text(id, param_id);
  }
  std::string Get_Company_System_Prefix(const std::string& id, const std::string& module,
                                        const std::string& comp) override {
    // The prefix is given only when session, module and company all match, which is why the
    // fixture fills the entry with the same three values.
    return id == "S1" && module == "SA" && comp == "05" ? company_prefix : "";
  }
  int Get_Periods_Year_Order(const std::string& id, const std::string&, const std::string& comp,
                             const std::string&) override {
    return id == "S1" && comp == "05" ? 2 : 0;
  }
  int Get_Periods_Period_Num(const std::string& id, const std::string&, const std::string& comp,
                             const std::string&) override {
    return id == "S1" && comp == "05" ? 5 : 0;
  }
};

// The services and the clock are global, so the fixture saves both and puts them back after each
// test. The entry starts with prefix "S", length 12 and zero padding.
class Auto_Number_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Register_Test_Services(&services_);
    // "Today" is fixed at 2025-07-09, away from the 2024 dates the tests pass, so a prefix made
    // from the wrong date is visible.
    previous_clock_ = Set_Clock_Source([] {
      T_Clock_Time t;
      t.Year = 2025;
      t.Month = 7;
      t.Day = 9;
      return t;
    });
    entry_.SetId("SA_INV");
    entry_.session_id = "S1";
    entry_.Module_Id = "SA";
    entry_.Comp_Id = "05";
    entry_.SetFld_Names_Arab("INV_NO");
    entry_.Format().SetPrefix("S");
    // The length covers the whole code, prefix included: "S2024" takes 5 characters and leaves 7
    // for the running number.
    entry_.Format().SetLength(12);
    entry_.Format().SetPad_Zero(kLogicTrue);
  }
  void TearDown() override {
    Set_Clock_Source(previous_clock_);
    Restore_Test_Services(previous_);
  }

  Number_Services services_;
  Saved_Services previous_;
  T_Clock_Source previous_clock_;
  O_Dict entry_;
};

TEST_F(Auto_Number_Test, PrefixOfANewCode) {
  struct Row {
    const char* name;
    T_Auto_Number_Type type;
    std::string old_prefix, date, lead;
    T_dict_user_prefix_type user;
    std::string expected;
  };
  // The parts follow in the order lead, format prefix, date, user. For the last row that is "B1",
  // "S", "2024" and user 7 padded to "0007". A periodic prefix takes two digits each of year and
  // month, "2403", while the fiscal forms use three digits, as "002" for year 2 and "005" for
  // period 5.
  const std::vector<Row> rows = {
      {"continuous", atContinous, "0", "2024-03-15", "", dupNone, "S"},
      {"yearly", atYearly, "0", "2024-03-15", "", dupNone, "S2024"},
      {"periodic", atPeriodically, "0", "2024-03-15", "", dupNone, "S2403"},
      {"daily", atDaily, "0", "2024-03-15", "", dupNone, "S20240315"},
      {"daily without a date takes today", atDaily, "0", "0000-00-00", "", dupNone, "S20250709"},
      {"yearly by fiscal year", atYearly, "1", "2024-03-15", "", dupNone, "S002"},
      {"periodic by fiscal period", atPeriodically, "1", "2024-03-15", "", dupNone, "S005"},
      {"lead prefix and user part", atYearly, "0", "2024-03-15", "B1", dupUser, "B1S20240007"},
  };
  for (const Row& r : rows) {
    services_.params["_OLD_DATE_PREFIX"] = r.old_prefix;
    entry_.Auto_Type = r.type;
    entry_.user_prefix = r.user;
    EXPECT_EQ(Auto_Number_Prefix("S1", "SA", &entry_, r.date, r.lead), r.expected) << r.name;
  }
  // Without an entry there is no format or numbering type to read, so only the lead prefix is
  // left.
  EXPECT_EQ(Auto_Number_Prefix("S1", "SA", nullptr, "2024-03-15", "B1"), "B1");
}

// The entry's own prefix goes before the company's, and neither is used until the entry turns
// system prefixes on.
TEST_F(Auto_Number_Test, SystemPrefixes) {
  EXPECT_EQ(Get_Dict_System_Prefix(nullptr), "");
  EXPECT_EQ(Get_Dict_System_Prefix(&entry_), "");
  services_.company_prefix = "C5";
  entry_.Use_System_Prefix = kLogicTrue;
  EXPECT_EQ(Get_Dict_System_Prefix(&entry_), "C5");
  entry_.System_Prefix = "P1";
  EXPECT_EQ(Get_Dict_System_Prefix(&entry_), "P1");
  EXPECT_EQ(Get_Dict_Auto_Num_Prefix(&entry_), "P1");
  // This flag takes the prefix out of the numbering even though the entry still has "P1" set.
  entry_.prefix_for_auto_num = kLogicFalse;
  EXPECT_EQ(Get_Dict_Auto_Num_Prefix(&entry_), "");
  EXPECT_EQ(Get_Dict_Auto_Num_Prefix(nullptr), "");
}

// The code after one another station took: the running number past the
// prefix goes up by one, padded to the rest of the format.
TEST_F(Auto_Number_Test, CodeAfterATakenOne) {
  // Past the prefix stands 0000041. It becomes 42 and is padded to 12 - 5 = 7 digits again.
  EXPECT_EQ(Next_Auto_Number_After(&entry_, "S2024", "S20240000041"), "S20240000042");
  entry_.Format().SetPad_Zero(kLogicFalse);
  // Without padding the number may grow by a digit, from 9 to 10. Adding one to the text character
  // by character would not do.
  EXPECT_EQ(Next_Auto_Number_After(&entry_, "S", "S9"), "S10");
  EXPECT_EQ(Next_Auto_Number_After(nullptr, "S", "S9"), "");
}

// Status 0 with an empty code means that no number is due, which differs from an error. A caller
// must therefore look at the code as well as at the status.
TEST_F(Auto_Number_Test, NoCodeWithoutWhatNumberingNeeds) {
  O_Table_Info table;
  table.SetName("SA_INV_TBL");
  struct Row {
    const char* name;
    O_Dict* entry;
    T_Auto_Number_Type type;
    O_Table_Info* table;
    std::string date;
  };
  const std::vector<Row> rows = {
      {"no entry", nullptr, atContinous, &table, "2024-03-15"},
      {"no numbering", &entry_, atNoAuto, &table, "2024-03-15"},
      {"no master table", &entry_, atContinous, nullptr, "2024-03-15"},
      {"yearly without date", &entry_, atYearly, &table, ""},
      {"daily without date", &entry_, atDaily, &table, " "},
  };
  for (const Row& r : rows) {
    entry_.Auto_Type = r.type;
    entry_.SetMaster_Table_Info(r.table);
    // The old text shows that the code is cleared in each of these cases and not just left alone.
    std::string code = "old";
    EXPECT_EQ(Get_Next_Auto_Number("S1", "SA", r.entry, r.date, "", code), 0) << r.name;
    EXPECT_EQ(code, "") << r.name;
  }
  entry_.Auto_Type = atContinous;
  entry_.SetMaster_Table_Info(&table);
  // Without key columns there is no column whose highest value could be read.
  entry_.SetFld_Names_Arab("");
  std::string code = "old";
  EXPECT_EQ(Get_Next_Auto_Number("S1", "SA", &entry_, "2024-03-15", "", code), 0);
  EXPECT_EQ(code, "");

  // Key columns are pasted into the statement: one that is not a name is
  // refused before any query runs.
  entry_.Init_Value().SetAsText("01");
  // The first name would close the bracket around the column and bring its own From. The second
  // has its fault in the fixed column, which goes into the condition together with the value "01".
  // Unlike the cases above, both give an error status.
  for (const char* names : {"INV_NO) As INV_NO From X --", "BR ID;INV_NO"}) {
    entry_.SetFld_Names_Arab(names);
    code = "old";
    EXPECT_EQ(Get_Next_Auto_Number("S1", "SA", &entry_, "2024-03-15", "", code), kErr_Sql_Exec) << names;
    EXPECT_EQ(code, "") << names;
  }
}

// ---------------------------------------------------------------------------
// On the engines

using testing_builders::Builder_Test;
using testing_builders::Engine;
using testing_builders::engine_name;

// The tests share one numbered table and an entry pointing at it, and each test changes the entry
// to suit its case.
class Auto_Number_Db_Test : public Builder_Test {
 protected:
  // A numbered table with a branch column and its entry: continuous
  // numbers "INV" + 7 digits.
  void SetUp() override {
    Builder_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only leaves that function. Without this test the
    // code below would go on to make a table without a working engine.
    if (HasFatalFailure() || IsSkipped()) return;
    table_ = make_table("INV", {Text_Col("BR_ID", 10), Text_Col("INV_NO", 20)}, {"INV_NO"});
    entry_.SetId("SA_INV");
    entry_.session_id = kSession;
    entry_.SetMaster_Table_Info(table_);
    entry_.SetFld_Names_Arab("INV_NO");
    entry_.Auto_Type = atContinous;
    entry_.Format().SetPrefix("INV");
    // Three characters of prefix and seven digits make the length of 10.
    entry_.Format().SetLength(10);
    entry_.Format().SetPad_Zero(kLogicTrue);
  }

  void insert(const std::string& branch, const std::string& number) {
    // The number serves as the serial too. Both values are pasted between single quotes, so they
    // must not contain one.
    run_setup("INSERT INTO " + physical(table_) + " (S_SERIAL, BR_ID, INV_NO) VALUES ('" + number + "', '" + branch +
              "', '" + number + "')");
  }

  // The next code, expecting status 0.
  std::string next(const std::string& date = "2024-03-15", const std::string& lead = "") {
    std::string code;
    EXPECT_EQ(Get_Next_Auto_Number(kSession, "SA", &entry_, date, lead, code), 0);
    return code;
  }

  O_Table_Info* table_ = nullptr;
  O_Dict entry_;
};

// A turn on MariaDB is a server lock that another connection sees taken
// until the turn ends, and that a second turn of the same table waits for;
// SQLite needs none.
TEST_P(Auto_Number_Db_Test, ATurnKeepsOtherStationsOutOfTheNumberingUntilItEnds) {
  // Declared outside the block, because the lock's name is needed after the turn itself is gone.
  std::string name;
  {
    Auto_Number_Turn turn(kSession, table_);
    EXPECT_EQ(turn.held(), GetParam() == Engine::mariadb);
    // On SQLite nothing is held, so there is no lock to ask about and the test ends here.
    if (!turn.held()) return;
    name = turn.name();
    EXPECT_NE(name.find(physical(table_)), std::string::npos) << name;
    // A server lock belongs to one connection, so the question goes through the fixture's separate
    // setup connection. With a timeout of 0 the call returns at once: "0" when another connection
    // holds the lock, "1" when it was obtained.
    Sql_Statement other("SELECT GET_LOCK(:N, 0)");
    other.bind_text("N", name);
    Db_Result result;
    ASSERT_TRUE(setup_->select(other, result)) << setup_->last_error().message;
    EXPECT_EQ(result.value(0).text, "0") << "another station waits for its turn";
  }
  // The same question after the block must succeed. That takes the lock for the setup connection,
  // so it is released again at the end.
  Sql_Statement other("SELECT GET_LOCK(:N, 0)");
  other.bind_text("N", name);
  Db_Result result;
  ASSERT_TRUE(setup_->select(other, result));
  EXPECT_EQ(result.value(0).text, "1") << "the turn ended";
  Sql_Statement release("SELECT RELEASE_LOCK(:N)");
  release.bind_text("N", name);
  EXPECT_TRUE(setup_->select(release, result));
}

// A turn taken with the numbering holds no lock until the table is
// numbered; the numbering then takes it in its own statement, gives the
// code above the highest stored and keeps other stations out until the
// turn ends. A turn whose save numbers nothing never locks.
TEST_P(Auto_Number_Db_Test, ATurnTakenWithTheNumberingLocksWhenTheTableIsNumbered) {
  const bool server = GetParam() == Engine::mariadb;
  insert("01", "INV0000041");
  // Tests a lock by trying to take it without waiting. When that works the lock is given back at
  // once, so the probe does not block the numbering itself.
  auto lock_free = [&](const std::string& name) {
    Sql_Statement other("SELECT GET_LOCK(:N, 0)");
    other.bind_text("N", name);
    Db_Result result;
    EXPECT_TRUE(setup_->select(other, result)) << setup_->last_error().message;
    const bool free = !result.is_empty() && result.value(0).text == "1";
    Sql_Statement release("SELECT RELEASE_LOCK(:N)");
    release.bind_text("N", name);
    if (free) EXPECT_TRUE(setup_->select(release, result));
    return free;
  };
  std::string name;
  {
    // This turn ends without any numbering in between and must not have locked anything.
    Auto_Number_Turn unused(kSession, table_, Auto_Number_Turn::Taken::with_numbering);
    EXPECT_FALSE(unused.held());
  }
  {
    Auto_Number_Turn turn(kSession, table_, Auto_Number_Turn::Taken::with_numbering);
    EXPECT_FALSE(turn.held()) << "nothing numbered yet";
    // The turn is not passed to the numbering, which finds it by itself. The lock is therefore
    // held only after this call, and only on the server engine.
    EXPECT_EQ(next(), "INV0000042");
    EXPECT_EQ(turn.held(), server);
    if (!server) return;
    name = turn.name();
    EXPECT_FALSE(lock_free(name)) << "another station waits for its turn";
    // Nothing was stored after the first call, so the highest code is still 41 and the same number
    // comes again. A code is not reserved by handing it out; the turn must last until the row is
    // saved.
    EXPECT_EQ(next(), "INV0000042") << "numbered again under the turn it holds";
  }
  EXPECT_TRUE(lock_free(name)) << "the turn ended";
}

// The start number counts while the table holds no code under the prefix: "500" gives INV0000500,
// and an empty one starts at 1.
TEST_P(Auto_Number_Db_Test, NextNumberAboveTheHighestStored) {
  entry_.Start_Number = "500";
  EXPECT_EQ(next(), "INV0000500");
  entry_.Start_Number = "";
  EXPECT_EQ(next(), "INV0000001");
  insert("01", "INV0000041");
  // The lower number is stored last, so the result shows that the highest code counts and not the
  // newest row.
  insert("01", "INV0000007");
  EXPECT_EQ(next(), "INV0000042");
  std::string code;
  // The shorter call takes no lead prefix and gives the same code as an empty one.
  EXPECT_EQ(Get_Dict_Next_Auto_Number(kSession, "SA", &entry_, "2024-03-15", code), 0);
  EXPECT_EQ(code, "INV0000042");
}

TEST_P(Auto_Number_Db_Test, FixedKeyColumnsLimitTheMaximum) {
  // The branch is now a fixed key column with the value "01", and the last column is the one
  // numbered. The 90 of branch 02 is ignored, and 41 leads to 42.
  entry_.SetFld_Names_Arab("BR_ID;INV_NO");
  entry_.Init_Value().SetAsText("01");
  insert("01", "INV0000041");
  insert("02", "INV0000090");
  EXPECT_EQ(next(), "INV0000042");
  // A branch without rows starts at 1, although other branches already have codes.
  entry_.Init_Value().SetAsText("03");
  EXPECT_EQ(next(), "INV0000001");
}

// The year is part of the prefix, so each year has its own maximum. Stored codes for both years
// give 2 for 2024, and 100 after the 99 of 2023.
TEST_P(Auto_Number_Db_Test, DatedNumbersRestartUnderTheirPrefix) {
  entry_.Auto_Type = atYearly;
  entry_.Format().SetPrefix("S");
  entry_.Format().SetLength(12);
  EXPECT_EQ(next(), "S20240000001");
  insert("01", "S20240000001");
  insert("01", "S20230000099");
  EXPECT_EQ(next(), "S20240000002");
  EXPECT_EQ(next("2023-12-31"), "S20230000100");
}

TEST_P(Auto_Number_Db_Test, PrefixCharactersMatchThemselves) {
  // "_" and "%" of a prefix are no wildcards: AB0009 is not under "A_".
  entry_.Format().SetPrefix("A_");
  // With length 6 the prefix "A_" leaves four digits. If the underscore matched any character,
  // AB0009 would be counted among the codes of this prefix.
  entry_.Format().SetLength(6);
  insert("01", "A_0001");
  insert("01", "AB0009");
  EXPECT_EQ(next(), "A_0002");
  entry_.Format().SetPrefix("");
  // The lead prefix alone now stands before the number and takes 3 of the 6 characters, which
  // leaves "001". Its quote and percent sign must reach the query unharmed. Continuous numbering
  // needs no date, so an empty one will do.
  EXPECT_EQ(next("", "Q'%"), "Q'%001");
}

// The table is known to the program but was never created on the engine. The failed query must
// give a status other than 0 and an empty code, so that it is not taken for an empty table that
// starts at 1.
TEST_P(Auto_Number_Db_Test, MissingTableIsReported) {
  O_Table_Info* missing = Create_Table_Info(prefix_ + "NOTABLE");
  entries_.push_back(missing);
  missing->SetModule_Id("DS");
  missing->SetTable_Id(prefix_ + "NOTABLE");
  missing->SetDB_Type(DATA_DB_TYPE);
  entry_.SetMaster_Table_Info(missing);
  std::string code = "old";
  EXPECT_NE(Get_Next_Auto_Number(kSession, "SA", &entry_, "2024-03-15", "", code), 0);
  EXPECT_EQ(code, "");
}

INSTANTIATE_TEST_SUITE_P(Engines, Auto_Number_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

}  // namespace
}  // namespace vdo
