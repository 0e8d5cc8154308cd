// Connection objects: pooling and the use count, the refusals, closing,
// company changes, the table list, relative database names, the framed
// error-log entry, the engine file and the list lookups.
#include "data/db_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/globals.h"
#include "data/engine_file.h"
#include "db_info_fixture.h"

namespace vdo {
namespace {

using testing_db::Engine;
using testing_db::Engine_Test;
using testing_db::Session_Test_Base;

// Opens connection objects against real databases and reads the outcome from return codes, the use
// count in tag(), the size of the pool and the session's error log. The engine tests take their
// record and tables from Engine_Test, whose setup_ connection works apart from the objects under
// test. The other tests need no server: they use the session folders of Session_Test_Base, or no
// fixture. The pool, the chosen engine and the single-session flag belong to the whole process, so
// pool sizes are compared with a count taken just before, and changed settings are put back.
class Db_Info_Test : public Engine_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Db_Info_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_db::engine_name);

TEST_P(Db_Info_Test, EqualRecordsOfOneSessionShareOneDriverConnection) {
  // A second object B opens after A: the session and the change to A's
  // record; whether they share on MariaDB and on SQLite (which ignores user,
  // password and server, and reaches one file however its path is
  // spelled); whether B's login differs from A's (MariaDB then refuses it).
  struct Case {
    const char* name;
    const char* session_b;
    std::function<void(T_DB_Data&)> change;
    bool shared_mariadb;
    bool shared_sqlite;
    bool login_differs;
  };
  const std::filesystem::path file = record_.Sql_DB_Name;
  // The folder must exist for sub/.. to resolve, and the link leads back to dir_ itself, so
  // link/test.db and test.db are one file.
  std::filesystem::create_directory(dir_ / "sub");
  std::filesystem::create_directory_symlink(dir_, dir_ / "link");
  const std::vector<Case> cases = {
      {"equal records", "S1", [](T_DB_Data&) {}, true, true, false},
      {"driver and server in another case", "S1",
       [](T_DB_Data& d) {
         d.Driver_Name = testing_db::lower(d.Driver_Name);
         d.Server_Name = Upper_Text(d.Server_Name);
       },
       true, true, false},
      {"password in another case", "S1", [](T_DB_Data& d) { d.Password = Upper_Text(d.Password); }, false, true,
       true},
      {"user in another case", "S1", [](T_DB_Data& d) { d.User_Name = Upper_Text(d.User_Name); }, false, true,
       true},
      {"another session", "S2", [](T_DB_Data&) {}, false, false, false},
      {"SQLite: the file's path through '.' and '..'", "S1",
       [&](T_DB_Data& d) { d.Sql_DB_Name = (file.parent_path() / "sub" / ".." / "." / file.filename()).string(); },
       true, true, false},
      {"SQLite: the file's path through a link, another server", "S1",
       [&](T_DB_Data& d) {
         d.Sql_DB_Name = (file.parent_path() / "link" / file.filename()).string();
         d.Server_Name = "elsewhere";
       },
       true, true, false},
  };
  create_table("POOL", "(K INTEGER)");
  for (const Case& c : cases) {
    if (mariadb() && std::string(c.name).rfind("SQLite:", 0) == 0) continue;
    SCOPED_TRACE(c.name);
    const bool shares = mariadb() ? c.shared_mariadb : c.shared_sqlite;
    auto a = make_info("S1", record_);
    ASSERT_EQ(a->Open_DB(), 0);
    // Counted after A is open, so the later difference is B's share alone: 0 when it joined A's
    // connection, 1 when it got its own.
    const int pooled = Pooled_Connection_Count();
    T_DB_Data other = record_;
    c.change(other);
    auto b = make_info(c.session_b, other);
    // A refused login still leaves a pool entry: on MariaDB a changed password gives -1051 here,
    // and the pool grows by one below. SQLite ignores the password, so the same case returns 0 and
    // shares.
    EXPECT_EQ(b->Open_DB(), mariadb() && c.login_differs ? -1051 : 0);
    EXPECT_EQ(a->DB_FDAC() == b->DB_FDAC(), shares);
    EXPECT_EQ(Pooled_Connection_Count(), pooled + (shares ? 0 : 1));
    EXPECT_EQ(a->tag(), shares ? 2 : 1);
    if (!shares) continue;

    EXPECT_EQ(b->Open_DB(), 0) << "opening again counts once";
    EXPECT_EQ(b->tag(), 2);
    // Fetched before the closes, because the last checks read the entry after both objects have
    // let go; the pool must therefore keep it in memory at a use count of 0.
    T_Pooled_Connection* shared = a->DB_FDAC();
    // The count runs 2, 1, 0. After this close A reports itself unconnected while the driver
    // connection stays open for B, so Connected() answers for the object, not for the shared
    // connection.
    EXPECT_EQ(a->Close_DB(), 0);
    EXPECT_FALSE(a->Connected());
    EXPECT_TRUE(b->Connected());
    EXPECT_EQ(b->tag(), 1);
    EXPECT_EQ(b->Close_DB(), 0);
    EXPECT_FALSE(shared->db->is_open()) << "the last close closes it";
    EXPECT_EQ(shared->Tag, 0);
  }
}

TEST_P(Db_Info_Test, ForceCloseClosesForEveryUserAndTheOthersReopen) {
  create_table("FORCE", "(K INTEGER)");
  auto a = make_info("S1", record_);
  auto b = make_info("S1", record_);
  ASSERT_EQ(a->Open_DB(), 0);
  ASSERT_EQ(b->Open_DB(), 0);
  T_Pooled_Connection* shared = b->DB_FDAC();
  EXPECT_EQ(a->Force_Close_DB(), 0);
  EXPECT_FALSE(shared->db->is_open());
  EXPECT_EQ(shared->Tag, 0);
  // B took no part in the forced close, yet must report it. It keeps its pointer, so freeing the
  // pool entry in Force_Close_DB would leave that pointer dangling.
  EXPECT_FALSE(b->Connected());
  EXPECT_EQ(b->DB_FDAC(), shared) << "the other object still refers to it";
  ASSERT_EQ(b->Open_DB(), 0);
  EXPECT_EQ(b->tag(), 1);
  ASSERT_EQ(a->Open_DB(), 0);
  EXPECT_EQ(a->tag(), 2);
}

TEST_P(Db_Info_Test, ChangingTheCompanyClosesAndEmptiesTheRecord) {
  create_table("COMP", "(K INTEGER)");
  // Starts with an empty record and sets the company first, because a change of company empties
  // the record; one assigned earlier could be lost.
  auto a = make_info("S1", T_DB_Data{});
  a->Setcomp_id("01");
  a->assign_from_db_data(record_);
  a->SetDB_Type(HISTORY_DB_TYPE);
  ASSERT_EQ(a->Open_DB(), 0);
  a->Setcomp_id("01");
  EXPECT_TRUE(a->Connected()) << "the same company does nothing";
  EXPECT_EQ(a->Driver_Name(), record_.Driver_Name);
  a->Setcomp_id("02");
  EXPECT_FALSE(a->Connected());
  EXPECT_EQ(a->DB_FDAC(), nullptr);
  T_DB_Data now;
  a->assign_to_db_data(now);
  EXPECT_EQ(now.Driver_Name + now.Server_Name + now.Sql_DB_Name + now.User_Name + now.Password, "");
  EXPECT_EQ(now.DB_Type, HISTORY_DB_TYPE) << "kept";
  EXPECT_EQ(a->Open_DB(), -1055);
}

TEST_P(Db_Info_Test, TableExistIgnoresCaseInTheListReadAtOpen) {
  const std::string table = create_table("EXISTS_T", "(K INTEGER)");
  auto a = make_info("S1", record_);
  ASSERT_EQ(a->Open_DB(), 0);
  // Whatever case the engine reports the name in, at least one of the two spellings differs from
  // it, so an exact comparison would fail here.
  EXPECT_EQ(a->Table_Exist(testing_db::lower(table)), 0);
  EXPECT_EQ(a->Table_Exist(Upper_Text(table)), 0);
  EXPECT_EQ(a->Table_Exist(prefix_ + "NO_SUCH"), -1173);
  // Created after the open: not seen until the list is read again.
  const std::string later = create_table("LATER", "(K INTEGER)");
  // The list dates from Open_DB, so after a table is made through another connection,
  // force_Read_Db_Tables has to run before Table_Exist can find it.
  EXPECT_EQ(a->Table_Exist(later), -1173);
  EXPECT_EQ(a->force_Read_Db_Tables(), 0);
  EXPECT_EQ(a->Table_Exist(later), 0);
  EXPECT_EQ(a->DB_Owner(), "");
}

TEST_P(Db_Info_Test, FailedOpenWritesOneFramedEntryWithoutThePassword) {
  Set_Clock_Source([] { return T_Clock_Time{2025, 3, 15, 10, 30, 0, 0}; });
  auto a = make_info("S1", refused_record());
  EXPECT_EQ(a->Open_DB(), -1051);
  // Taken off before the first ASSERT, which could leave the test early with the fixed clock still
  // in place.
  Set_Clock_Source(nullptr);
  EXPECT_FALSE(a->Connected());
  // The object whose open failed still counts as a user: tag() tells how many hold the connection,
  // not that it is open.
  EXPECT_EQ(a->tag(), 1) << "kept, to be tried again";

  const TStringList lines = log_lines("S1");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], std::string(200, '*'));
  EXPECT_EQ(lines[1], "Company : 01   User : U1   Date : 2025-03-15   Time : 10:30:00   Version : " +
                          Main_Data().Version_No());
  // The database name comes from the object, since refused_record() points SQLite at a file in a
  // missing folder, not at record_'s file.
  EXPECT_EQ(lines[2], "Can Not Open Db : Driver =<" + record_.Driver_Name + ">  Server =<" +
                          record_.Server_Name + "> Db Name =<" + a->DB_Name() + "> User Name = <" +
                          record_.User_Name + ">");
  EXPECT_FALSE(lines[3].empty()) << "the database's own message";
  EXPECT_EQ(lines[4], std::string(200, '='));
  for (const std::string& line : lines) {
    // On MariaDB the refused record carries a wrong password, so both the one tried and the right
    // one are looked for.
    EXPECT_EQ(line.find(a->Password()), std::string::npos) << line;
    EXPECT_EQ(line.find(record_.Password), std::string::npos) << line;
  }
  EXPECT_TRUE(log_lines("S2").empty());
}

class Db_Info_No_Db_Test : public Session_Test_Base {};

TEST_F(Db_Info_No_Db_Test, NoDriverOrAnotherEngineGivesNoConnection) {
  // Driver name, engine, what the pool gains.
  struct Case {
    const char* name;
    const char* driver;
    T_DBE engine;
    int pooled;
  };
  const std::vector<Case> cases = {
      {"blank driver", "   ", dbeFDAC, 0},
      {"driver without engine", "ORACLE", dbeFDAC, 1},
      {"engine other than FDAC", "SQLITE", dbeADO, 0},
  };
  T_DB_Data record;
  record.Sql_DB_Name = (dir_ / "x.db").string();
  record.Server_Name = "H";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Main_Data().Set_DBE(c.engine);
    record.Driver_Name = c.driver;
    auto a = make_info("S1", record);
    const int before = Pooled_Connection_Count();
    EXPECT_EQ(a->Open_DB(), -1055);
    EXPECT_FALSE(a->Connected());
    EXPECT_EQ(Pooled_Connection_Count(), before + c.pooled);
    // ORACLE gets a pool entry and a connection although Open_DB refuses it; a blank driver or
    // another engine is turned away without a pool entry.
    EXPECT_EQ(a->connection() != nullptr, c.pooled == 1);
  }
  Main_Data().Set_DBE(dbeFDAC);
  // SQLite creates a missing file when it opens and uses one, so the absent file shows that the
  // ADO case stopped at the refusal.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.db")) << "no engine touched the file";
}

// A connection file naming the driver SQLITE switches the process to the
// engine dbeSqlite; its connections open like those of dbeFDAC.
TEST_F(Db_Info_No_Db_Test, TheSqliteEngineOpensConnections) {
  T_DB_Data record;
  record.Driver_Name = "SQLITE";
  record.Sql_DB_Name = (dir_ / "engine.db").string();
  Main_Data().Set_DBE(dbeSqlite);
  auto info = make_info("S1", record);
  EXPECT_EQ(info->Open_DB(), 0);
  EXPECT_TRUE(info->Connected());
  info->Close_DB();
  Main_Data().Set_DBE(dbeFDAC);
}

TEST_F(Db_Info_No_Db_Test, RelativeDatabaseNamesLieInTheSessionFolder) {
  // Driver, configured name; expected database name and path.
  struct Case {
    const char* driver;
    const char* name;
    std::string db_name;
    std::string db_path;
  };
  const std::string folder = session("S1").path;
  const std::vector<Case> cases = {
      {"SQLITE", ".\\data.db", folder + "data.db", ""},
      {"SQLITE", "./data.db", folder + "data.db", ""},
      {"MSACCESS", ".\\acc.mdb", folder + "acc.mdb", ""},
      {"DBASE", ".\\ship", ".\\ship", folder + "ship"},
      {"MYSQL", ".\\shop", ".\\shop", ""},
      {"SQLITE", "/var/data.db", "/var/data.db", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " " + c.name);
    O_DB_Info a;
    a.Setsession_id("S1");
    a.SetDriver_Name(c.driver);
    a.SetSQL_DB_Name(c.name);
    // Nothing is opened; the adjustment alone rewrites the names. SQLITE and MSACCESS get the
    // folder in the database name, DBASE keeps its name and gets the folder in DB_Path, and MYSQL
    // and the absolute path stay as given.
    a.Adjust_Db_Info();
    EXPECT_EQ(a.SQL_DB_Name(), c.db_name);
    EXPECT_EQ(a.DB_Path(), c.db_path);
  }
}

TEST(Db_Info_Names, OwnerPrefixFromTheFirstListedTable) {
  // Table list, driver, current prefix; expected prefix.
  struct Case {
    TStringList tables;
    const char* driver;
    const char* current;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{}, "MSSQL", "", "dbo."},
      {{}, "MYSQL", "x.", "x."},
      {{"shop.t1", "shop.t2"}, "MYSQL", "", "shop."},
      {{"erp.dbo.T1"}, "MSSQL", "", "dbo."},
      {{"T1"}, "MSSQL", "x.", "x."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " " + (c.tables.empty() ? "" : c.tables[0]));
    // The prefix is the part just before the table name, with its dot: erp.dbo.T1 gives "dbo." and
    // shop.t1 gives "shop.". A first name without a dot keeps the current prefix. With an empty
    // list MYSQL keeps it too, while MSSQL with none set falls back to "dbo.".
    EXPECT_EQ(Detect_Owner_Prefix(c.tables, c.driver, c.current), c.expected);
  }
  EXPECT_EQ(Table_Name_Part("erp.dbo.T1"), "T1");
  EXPECT_EQ(Table_Name_Part("T1"), "T1");
}

TEST_F(Db_Info_No_Db_Test, EngineFileNamesTheEngine) {
  // File name on disk (none: no file), its text, and the engine after
  // reading it when the process was on dbeExpress.
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    T_DBE engine;
  };
  const std::vector<Case> cases = {
      {"lower case with blanks", "OrvaneDBE.Cfg", "  fdac \r\n", dbeFDAC},
      {"BDE", "OrvaneDBE.Cfg", "BDE", dbeFDAC},
      {"unknown word", "OrvaneDBE.Cfg", "ORACLE", dbeFDAC},
      {"ADO, name in another case, later lines ignored", "orvanedbe.cfg", "ado\nFDAC\n", dbeADO},
      {"SQLITE", "ORVANEDBE.CFG", "Sqlite", dbeSqlite},
      {"empty file", "OrvaneDBE.Cfg", "", dbeExpress},
      {"no file", nullptr, nullptr, dbeExpress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop variable refers into the vector, so the pointer difference is the case's index,
    // giving prog_0 to prog_6. Separate folders keep one case from finding another's file.
    const std::filesystem::path folder = dir_ / ("prog_" + std::to_string(&c - cases.data()));
    std::filesystem::create_directory(folder);
    if (c.file) std::ofstream(folder / c.file, std::ios::binary) << c.text;
    services_.main_path = folder.string() + "/";
    // None of the file texts selects this engine, so finding dbeExpress afterwards means the
    // setting was left alone.
    Main_Data().Set_DBE(dbeExpress);
    Read_DBE_File();
    // Blanks and case do not matter, and the first line decides. BDE and an unknown word select
    // dbeFDAC, while an empty or absent file changes nothing.
    EXPECT_EQ(Main_Data().DBE(), c.engine);
    EXPECT_EQ(DBE_Is_FDAC(), c.engine == dbeFDAC);
  }
  services_.main_path.clear();
}

TEST(Db_Info_List, LookupsBySessionServerAndDatabase) {
  O_DB_Info a, b;
  a.SetServer_Name("Srv");
  a.SetSQL_DB_Name("Shop");
  a.Setsession_id("S1");
  b.SetServer_Name("SRV");
  b.SetSQL_DB_Name("SHOP");
  b.Setsession_id("S2");
  // Saved by hand, for a plain TEST has no fixture to put the process-wide flag back.
  const bool single = Main_Data().single_session;
  Main_Data().single_session = false;
  o_db_info_list list;
  list.add(nullptr);
  list.add(&a);
  list.add(&b);
  // The object a comes first and would match if case were ignored, so getting b shows an exact
  // comparison.
  EXPECT_EQ(list.get_db_info_by_server("SRV", "SHOP", DATA_DB_TYPE), &b) << "exact";
  EXPECT_EQ(list.count(), 2) << "nil entries removed";
  EXPECT_EQ(list.get_db_info_by_server("srv", "shop", DATA_DB_TYPE), nullptr);
  // Ignoring case, both objects match this server and database; the session id decides between
  // them.
  EXPECT_EQ(list.get_db_info_by_session_server("S2", "srv", "shop", SYS_DB_TYPE), &b) << "ignoring case";
  EXPECT_EQ(list.get_db_info_by_session_server("S3", "srv", "shop", SYS_DB_TYPE), nullptr);
  list.Remove(&b);
  EXPECT_EQ(list.get_db_info_by_session_server("S2", "srv", "shop", SYS_DB_TYPE), nullptr);
  Main_Data().single_session = single;
}

}  // namespace
}  // namespace vdo
