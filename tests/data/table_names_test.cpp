// Physical table names: the naming table per company, module, kind of
// database and naming rule, and the names of the system tables.
#include "data/table_names.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "catalogue_fixture.h"
#include "core/globals.h"
#include "data/db_info.h"
#include "data/sys_tables.h"
#include "data/table_info.h"
#include "kit/test_services.h"

namespace vdo {
namespace {

// A session whose company and consolidated company the test sets.
class Company_Session : public Test_Services {
 public:
  // The session argument is ignored; the answer is read from the public field at each call, so a
  // test can change company between two namings.
  std::string Get_Session_Comp_Id(const std::string&) override { return comp; }
  std::string Get_Session_Consolid_Comp_Id(const std::string&) override { return consolid; }
  std::string comp = "001";
  std::string consolid = "099";
};

class Table_Names_Test : public testing::Test {
 protected:
  void SetUp() override { previous_ = Register_Test_Services(&session_); }
  // The earlier services go back first, so nothing later in the process calls into this fixture's
  // session. The multi-company flag is shared state and is reset for the same reason.
  void TearDown() override {
    Restore_Test_Services(previous_);
    Main_Data().is_multi_comp = false;
    for (O_Table_Info* info : made_) Free_Table_Info(info);
  }

  // The running size of the list makes each name distinct within a test: T_NAMES_0, T_NAMES_1 and
  // so on. The defaults give an unconsolidated table without a special naming rule.
  O_Table_Info* make(const std::string& module, T_DB_TYPE db_type, const std::string& id,
                     t_name_type rule = ntnone, T_Logic consolid = kLogicFalse) {
    O_Table_Info* info = Create_Table_Info("T_NAMES_" + std::to_string(made_.size()));
    info->SetModule_Id(module);
    info->SetDB_Type(db_type);
    info->SetTable_Id(id);
    info->Name_type = rule;
    info->Is_Consolid = consolid;
    made_.push_back(info);
    return info;
  }

  Company_Session session_;
  Saved_Services previous_;
  std::vector<O_Table_Info*> made_;
};

// A usual name is "A", the module's prefix, the company in base 36, the digit of the database kind
// and the id: "ADS01112" is A, DS, 01, 1, 12. Company 037 is 1*36+1, so "11"; 100 is 2*36+28, so
// "2S"; the consolidated 099 is 2*36+27, so "2R"; and 1296 is 36*36, which needs "100".
TEST_F(Table_Names_Test, NamingTable) {
  struct Case {
    const char* label;
    const char* module;
    T_DB_TYPE db_type;
    const char* id;
    t_name_type rule;
    T_Logic consolid;
    const char* company;
    bool multi_comp;
    const char* expected;
  };
  const Case cases[] = {
      {"module table, company 001, id 12", "DS", DATA_DB_TYPE, "12", ntnone, '0', "001", false, "ADS01112"},
      {"company 037 in base 36", "DS", DATA_DB_TYPE, "12", ntnone, '0', "037", false, "ADS11112"},
      {"company 100", "DS", DATA_DB_TYPE, "12", ntnone, '0', "100", false, "ADS2S112"},
      {"company above 1295 takes three characters", "DS", DATA_DB_TYPE, "12", ntnone, '0', "1296", false,
       "ADS100112"},
      {"multi-company mode: every company names 001", "DS", DATA_DB_TYPE, "12", ntnone, '0', "037", true,
       "ADS01112"},
      {"PY shares the prefix HR", "PY", DATA_DB_TYPE, "12", ntnone, '0', "001", false, "AHR01112"},
      {"GL shares the prefix CC", "gl", SDATA_DB_TYPE, "7", ntnone, '0', "001", false, "ACC0127"},
      {"generic module", "DS", HISTORY_DB_TYPE, "5", ntGeneric_module, '0', "002", false, "AXX0245"},
      {"default module", "DS", DATA_DB_TYPE, "5", ntDefault_module, '0', "002", false, "A000215"},
      {"no module: no name", "DS", DATA_DB_TYPE, "5", ntNoModule, '0', "002", false, ""},
      {"NO_DB_TYPE: company as given, no digit", "DS", NO_DB_TYPE, "T", ntnone, '0', "001", false, "A001T"},
      {"consolidated table takes the consolidated company", "DS", DATA_DB_TYPE, "12", ntnone, '1', "001",
       false, "ADS2R112"},
      {"LOC table ignores company and consolidation", "DS", LOC_DB_TYPE, "9", ntnone, '1', "037", false,
       "A000009"},
      {"SYS table in multi-company mode", "DS", SYS_DB_TYPE, "9", ntGeneric_module, '0', "037", true,
       "A000039"},
      {"id is upper-cased and trimmed", "DS", DATA_DB_TYPE, " ab ", ntnone, '0', "001", false, "ADS011AB"},
      {"no id: no name", "DS", DATA_DB_TYPE, "", ntnone, '0', "001", false, ""},
      {"no company: no name", "DS", DATA_DB_TYPE, "12", ntnone, '0', "", false, ""},
      {"an id that is not a name gives no name", "DS", DATA_DB_TYPE, "1;DROP", ntnone, '0', "001", false, ""},
      {"a company that is not a name gives no name", "DS", NO_DB_TYPE, "T", ntnone, '0', "0 1", false, ""},
  };
  // Every row gets a fresh entry, so no name built for an earlier company or mode can influence
  // it.
  for (const Case& c : cases) {
    session_.comp = c.company;
    Main_Data().is_multi_comp = c.multi_comp;
    const O_Table_Info* info = make(c.module, c.db_type, c.id, c.rule, c.consolid);
    EXPECT_EQ(Build_Absolute_Table_Name("S1", info), c.expected) << c.label;
  }
}

// Complements the table above by changing one entry again and again. A name remembered for the
// entry must be dropped when the company, module, id or multi-company mode changes, and going back
// to the first settings must give the first name again.
TEST_F(Table_Names_Test, OneEntryFollowsChangesOfCompanyModuleAndId) {
  O_Table_Info* info = make("DS", DATA_DB_TYPE, "12");
  const std::string first = Build_Absolute_Table_Name("S1", info);
  EXPECT_EQ(first, "ADS01112");
  EXPECT_EQ(Build_Absolute_Table_Name("S1", info), first);  // named again: the same name
  session_.comp = "037";
  EXPECT_EQ(Build_Absolute_Table_Name("S1", info), "ADS11112") << "a change of company gives its name";
  info->SetModule_Id("PY");
  EXPECT_EQ(Build_Absolute_Table_Name("S1", info), "AHR11112") << "a change of module gives its name";
  info->SetTable_Id("13");
  EXPECT_EQ(Build_Absolute_Table_Name("S1", info), "AHR11113");
  // Multi-company mode replaces the company part "11" with "01" and leaves the rest of the name
  // alone.
  Main_Data().is_multi_comp = true;
  EXPECT_EQ(Build_Absolute_Table_Name("S1", info), "AHR01113");
  Main_Data().is_multi_comp = false;
  session_.comp = "001";
  info->SetModule_Id("DS");
  info->SetTable_Id("12");
  EXPECT_EQ(Build_Absolute_Table_Name("S1", info), first);
}

// The company part is "00" in each name, even for 1296, which would otherwise take three
// characters. Several entries share one physical table: users, groups and security are all
// A0000301, and both permission tables are A0000303.
TEST_F(Table_Names_Test, SystemTablesNameTheSameTableForEveryCompany) {
  struct Case {
    const char* table;
    const char* expected;
  };
  const Case cases[] = {
      {"S_USER_TBL", "A0000301"},      {"S_GRP_TBL", "A0000301"},      {"S_SECURITY_TBL", "A0000301"},
      {"S_USER_PERM_TBL", "A0000303"}, {"S_GRP_PERM_TBL", "A0000303"}, {"S_SYS_TABLE_TBL", "A00003STB"},
      {"S_CONFIG_TBL", "A0000000"},    {"S_LOC_TBL", "A000000S"},      {"S_CTRL_ATTR_TBL", "A000032FC"},
  };
  for (const char* company : {"001", "037", "1296"}) {
    session_.comp = company;
    for (const Case& c : cases)
      EXPECT_EQ(Build_Absolute_Table_Name("S1", Find_Table_Info_By_Name(c.table)), c.expected)
          << c.table << " for company " << company;
  }
  // A null entry gives an empty name, so callers can pass on a failed lookup.
  EXPECT_EQ(Build_Absolute_Table_Name("S1", nullptr), "");
}

// Separates the company whose data a table holds from the company written into its name. They
// differ in multi-company mode, where the name uses "001" for both DATA tables.
TEST_F(Table_Names_Test, CompanyOfATable) {
  session_.comp = "005";
  session_.consolid = "900";
  const O_Table_Info* data = make("DS", DATA_DB_TYPE, "1");
  const O_Table_Info* consolidated = make("DS", DATA_DB_TYPE, "1", ntnone, kLogicTrue);
  // Marked as consolidated on purpose: for a SYS table that flag is ignored and the company stays
  // "000".
  const O_Table_Info* sys = make("DS", SYS_DB_TYPE, "1", ntnone, kLogicTrue);
  // Without an entry the session's company is the answer.
  EXPECT_EQ(Get_Table_Comp_Id("S1", nullptr), "005");
  EXPECT_EQ(Get_Table_Comp_Id("S1", data), "005");
  EXPECT_EQ(Get_Table_Comp_Id("S1", consolidated), "900");
  EXPECT_EQ(Get_Table_Comp_Id("S1", sys), "000");
  Main_Data().is_multi_comp = true;
  EXPECT_EQ(Get_Table_Name_Comp_Id("S1", data), "001");
  EXPECT_EQ(Get_Table_Name_Comp_Id("S1", consolidated), "001");
  EXPECT_EQ(Get_Table_Name_Comp_Id("S1", sys), "000");
}

TEST_F(Table_Names_Test, ConnectionOfATable) {
  // Hands out two distinguishable connections, so the tests can tell by address whether the
  // session's or the table's own record was used.
  struct Two_Connections : Company_Session {
    O_DB_Info* Get_Session_DB_Info(const std::string&, const std::string& module, const std::string& comp,
                                   T_DB_TYPE db_type) override {
      // Keeps the arguments as text, which lets the test check what was asked for as well as which
      // connection came back.
      asked = module + "/" + comp + "/" + DB_Type2Text(db_type);
      return &session_db;
    }
    O_DB_Info* Get_DB_Info_By_DB_Data(const std::string&, const T_DB_Data&) override { return &own_db; }
    O_DB_Info session_db, own_db;
    std::string asked;
  } connections;
  Register_Test_Services(&connections);

  session_.comp = "005";
  O_Table_Info* info = make("DS", HISTORY_DB_TYPE, "1");
  EXPECT_EQ(Get_Table_Info_DB_Info("S1", nullptr), nullptr);
  EXPECT_EQ(Get_Table_Info_DB_Info("S1", info), &connections.session_db);
  EXPECT_EQ(connections.asked, "DS/001/4") << "module, company part of the name, kind of database";

  // The flag alone is not enough: with an empty record the session's connection is still used.
  info->Has_Separate_DB = kLogicTrue;
  EXPECT_EQ(Get_Table_Info_DB_Info("S1", info), &connections.session_db) << "no own record";
  // The two functions now part ways. Get_Table_Info_DB_Info is content with a driver name, while
  // Get_Table_DB_Info also wants a database name and stays with the session's connection until it
  // is set.
  info->DB_Data.Driver_Name = "SQLITE";
  EXPECT_EQ(Get_Table_Info_DB_Info("S1", info), &connections.own_db);
  EXPECT_EQ(Get_Table_DB_Info("S1", info), &connections.session_db) << "the record is not complete";
  info->DB_Data.Sql_DB_Name = "own.db";
  EXPECT_EQ(Get_Table_DB_Info("S1", info), &connections.own_db);
  // The local services end with this function, so the fixture's session is registered again before
  // the registered pointer is left dangling.
  Register_Test_Services(&session_);
}

// ---- Existence checks on a real database

using testing_catalogue::Catalogue_Db_Test;
using testing_catalogue::Engine;

class Table_Exist_Test : public Catalogue_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Table_Exist_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_catalogue::engine_name);

// Distinguishes two failures: kErr_No_Table means the entry is known but its physical table is
// absent, and kErr_Table_Not_Found means no entry has that name.
TEST_P(Table_Exist_Test, ChecksThePhysicalTableOfTheSessionsCompany) {
  const O_Table_Info* present = make_entry("P");
  const O_Table_Info* absent = make_entry("A");
  const std::string physical = Build_Absolute_Table_Name(kSession, present);
  // The expected parts are A, module ZQ, company 01, kind 1 and then the id, which starts with the
  // test's own id_ to keep runs apart on a shared server.
  EXPECT_EQ(physical, "AZQ011" + id_ + "P");
  make_table(physical);

  EXPECT_EQ(Table_Info_Exist(kSession, present->Name()), 0);
  std::string lower = present->Name();
  // tolower is undefined for negative values, and a plain char may be negative, hence the cast to
  // unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(Table_Info_Exist(kSession, lower), 0);
  EXPECT_EQ(Table_Info_Exist(kSession, absent->Name()), kErr_No_Table);
  EXPECT_EQ(Table_Info_Exist(kSession, "T_" + id_ + "_NO_ENTRY"), kErr_Table_Not_Found);
  EXPECT_EQ(Table_Full_Name(kSession, present), physical) << "no owner prefix on these engines";

  // The answer kept for company 001 must go before the company changes, or it would be given for
  // 002 as well. With the mode off and the mark cleared, the check builds the name for 002 and
  // asks the database.
  Main_Data().single_session = false;
  present->SetTable_Is_Exist(ltNon);
  session_.comp = "002";
  EXPECT_EQ(Table_Info_Exist(kSession, present->Name()), kErr_No_Table) << "company 002 has its own table";
}

// In this mode the first answer sticks to the entry, even a negative one. Code that creates a
// table has to reset the mark itself before the table is seen.
TEST_P(Table_Exist_Test, SingleSessionModeKeepsTheDatabasesAnswer) {
  const O_Table_Info* later = make_entry("L");
  EXPECT_EQ(Check_Table_Info_Exist(kSession, later), kErr_No_Table);
  EXPECT_EQ(later->Table_Is_Exist(), ltOff);
  make_table(Build_Absolute_Table_Name(kSession, later));
  // The connection's own table list is refreshed, so it already contains the new table; the old
  // answer that follows can come only from the entry.
  ASSERT_EQ(db_->force_Read_Db_Tables(), 0);
  EXPECT_EQ(Check_Table_Info_Exist(kSession, later), kErr_No_Table) << "the kept answer, not the database's";

  Main_Data().single_session = false;
  later->SetTable_Is_Exist(ltNon);
  EXPECT_EQ(Check_Table_Info_Exist(kSession, later), 0);
  EXPECT_EQ(later->Table_Is_Exist(), ltNon) << "nothing kept outside single-session mode";
}

// A table list the database could not give says nothing about a table: no
// table is kept as missing from it, and the list is read again later.
TEST_P(Table_Exist_Test, AListThatCouldNotBeReadIsNotAnAnswer) {
  const O_Table_Info* info = make_entry("U");
  make_table(Build_Absolute_Table_Name(kSession, info));
  // Opened before the damage is done, so that what fails below is the listing and not the opening.
  ASSERT_EQ(db_->Open_DB(), 0);
  const bool sqlite = GetParam() == Engine::sqlite;
  // Listing fails: on SQLite a schema row that does not parse (the open
  // connection sees it at its next read), on MariaDB the connection killed.
  if (sqlite) {
    // SQLite refuses direct changes to sqlite_master unless this is on.
    run("PRAGMA writable_schema = ON");
    run("INSERT INTO sqlite_master VALUES ('table', 'ZZ_BROKEN', 'ZZ_BROKEN', 0, 'CREATE TABLE ZZ_BROKEN (')");
    // A changed schema version makes the other open connection discard its cached schema and parse
    // it again, which is when it meets the broken row.
    run("PRAGMA schema_version = 1000");
  } else {
    // The id is asked on the connection under test, while the KILL goes through run, so a
    // connection does not end itself.
    Db_Result id;
    ASSERT_TRUE(db_->connection()->select(Sql_Statement("SELECT CONNECTION_ID()"), id));
    run("KILL CONNECTION " + id.value(0).text);
  }
  EXPECT_EQ(db_->force_Read_Db_Tables(), -1055);
  // (A MariaDB connection that notices its loss may reconnect and answer.)
  const int rc = Check_Table_Info_Exist(kSession, info);
  if (sqlite) {
    // The lower call reports the unread list as -1055, but the entry check turns it into
    // kErr_No_Table. Its return value alone therefore does not tell a missing table from a failed
    // listing.
    EXPECT_EQ(db_->Table_Exist(Build_Absolute_Table_Name(kSession, info)), -1055);
    EXPECT_EQ(rc, kErr_No_Table);
  }
  EXPECT_NE(info->Table_Is_Exist(), ltOff) << "single-session mode keeps no answer from an unread list";

  if (sqlite) {
    // The repair follows the same path back: remove the row while the schema is still writable,
    // change the version once more so that it is read again, then switch writing off.
    run("DELETE FROM sqlite_master WHERE name = 'ZZ_BROKEN'");
    run("PRAGMA schema_version = 1001");
    run("PRAGMA writable_schema = OFF");
  } else {
    // Dropping the lost connection makes the next check open a new one.
    db_->Force_Close_DB();
  }
  EXPECT_EQ(Check_Table_Info_Exist(kSession, info), 0) << "the list is read again";
  EXPECT_EQ(info->Table_Is_Exist(), ltOn);
}

// A data file that cannot be opened or made is reported as such, not as a
// missing table, and is no answer about the table.
TEST_P(Table_Exist_Test, AConnectionThatCannotOpenIsNotAnAnswer) {
  const O_Table_Info* info = make_entry("C");
  // The table really exists on the working connection, so any answer of "missing" in the loop
  // would be wrong.
  make_table(Build_Absolute_Table_Name(kSession, info));
  std::ofstream(dir_ / "plain_file") << "not a folder";
  std::filesystem::create_directory(dir_ / "read_only");
  // Reading and entering are allowed but writing is not, so SQLite cannot make x.db there.
  std::filesystem::permissions(dir_ / "read_only", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // The superuser writes into a read-only folder all the same.
  const bool read_only_holds = geteuid() != 0;
  struct Case {
    const char* what;
    std::filesystem::path file;
  };
  const Case cases[] = {
      {"missing folder", dir_ / "no_such_folder" / "x.db"},
      {"a file where the folder should be", dir_ / "plain_file" / "x.db"},
      {"read-only folder", dir_ / "read_only" / "x.db"},
  };
  for (const Case& c : cases) {
    // The row is recognised by its label, so a change to the label in the list has to be made here
    // too.
    if (!read_only_holds && std::string(c.what) == "read-only folder") continue;
    O_DB_Info broken;
    T_DB_Data record;
    record.Driver_Name = "SQLITE";
    record.Sql_DB_Name = c.file.string();
    broken.assign_from_db_data(record);
    // The session borrows a connection that lives for one round only; the working one is put back
    // straight after the loop, before the next check.
    session_.db = &broken;
    EXPECT_EQ(Check_Table_Info_Exist(kSession, info), -1051) << c.what;
    // ltNon after the failure is what allows the final check to ask again and find the table.
    EXPECT_EQ(info->Table_Is_Exist(), ltNon) << c.what;
  }
  session_.db = db_.get();
  EXPECT_EQ(Check_Table_Info_Exist(kSession, info), 0);
  EXPECT_EQ(info->Table_Is_Exist(), ltOn);
  // Write access is given back before the test ends, since an ordinary user cannot remove files
  // from the folder without it.
  std::filesystem::permissions(dir_ / "read_only", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace vdo
