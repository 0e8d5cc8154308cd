// Which connection serves a session, through the started session
// subsystem: module connection data from the company tables (module row
// over company row over the system connection's data, shared connections,
// bound ids), the forced connection over every kind, the local connection
// from the program folder's file, a data path change followed to the new
// folder's database, and a company row that cannot be read. The company
// tables live in the engine under test; their rows carry the test's own
// company ids, since the MariaDB server's tables are shared.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/globals.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/test_engines.h"
#include "session/session.h"
#include "session/session_db.h"
#include "session_db_fixture.h"

namespace vdo {
namespace {

using test_engines::Engine;
using testing_session::Test_Prefix;

// Writes a connection file of the ini form.
void write_connection_file(const std::string& file, const std::string& driver, const std::string& database) {
  std::ofstream out(file, std::ios::binary);
  out << "[MAIN]\r\nDRIVER=" << driver << "\r\nDATABASE=" << database << "\r\n";
}

// The rows of a table as another connection sees them.
int count_rows(Db_Connection& db, const std::string& table) {
  Db_Result result;
  if (!db.select(Sql_Statement("SELECT COUNT(*) FROM " + table), result)) return -1;
  result.first();
  return std::atoi(result.value(0).text.c_str());
}

class Session_DB_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    master_ = sys_table("S_MASTER_COMP_TBL", "COMP_ID");
    module_ = sys_table("S_MODULE_COMP_TBL", "COMP_ID");
  }

  // A row of the company table (module empty) or of a module; empty
  // columns are written empty.
  struct Row {
    std::string module, comp, server, driver, db, user, pass;
  };
  void insert(const Row& r) {
    const bool master = r.module.empty();
    Sql_Statement ins("INSERT INTO " + (master ? master_ : module_) +
                      " (S_SERIAL, MODULE_ID, COMP_ID, DATA_SRVR, DATA_DRVR, DATA_DB, DATA_USER, DATA_PASS)"
                      " VALUES (:S, :M, :C, :SRV, :DRV, :DB, :U, :P)");
    ins.bind_text("S", prefix_ + std::to_string(++serial_));
    ins.bind_text("M", r.module);
    ins.bind_text("C", r.comp);
    ins.bind_text("SRV", r.server);
    ins.bind_text("DRV", r.driver);
    ins.bind_text("DB", r.db);
    ins.bind_text("U", r.user);
    ins.bind_text("P", r.pass);
    ASSERT_TRUE(setup_->execute(ins)) << setup_->last_error().message;
  }

  std::string comp(const std::string& base) const { return prefix_ + base; }

  std::string master_;
  std::string module_;
  int serial_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, Session_DB_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Session_DB_Test, ModuleRowOverCompanyRowOverTheSystemConnection) {
  // A company id with a quote and a ";" reaches the reads as one bound value.
  const std::string odd = comp("';X");
  insert({"", comp("1"), "srv_a ", "MYSQL", "DB_A", "U_A", "p@ss A"});
  insert({"DS", comp("1"), "SRV_B", "", "", "", ""});
  insert({"AR", comp("1"), "SRV_C", "", "DB_C", "", ""});
  insert({"AP", comp("1"), "SRV_C", "", "DB_C", "", ""});
  insert({"", odd, "SRV_Q", "MYSQL$$MSSQL", "DB_Q", "", ""});

  // module, company; the record expected: server, driver, native driver,
  // database, user, password.
  struct Case {
    const char* name;
    std::string module, comp;
    std::string server, driver, native, db, user, pass;
  };
  const std::vector<Case> cases = {
      {"module row's server, company row's database", "DS", comp("1"), "SRV_B", "MYSQL", "MYSQL", "DB_A", "U_A",
       "p@ss A"},
      {"company row alone", "GL", comp("1"), "srv_a", "MYSQL", "MYSQL", "DB_A", "U_A", "p@ss A"},
      {"module row names its own database", "AR", comp("1"), "SRV_C", "MYSQL", "MYSQL", "DB_C", "U_A", "p@ss A"},
      {"no rows: the system connection's data", "DS", comp("2"), record_.Server_Name, record_.Driver_Name,
       record_.Driver_Name, record_.Sql_DB_Name, record_.User_Name, record_.Password},
      {"an id holding a quote and a ';'", "DS", odd, "SRV_Q", "MYSQL", "MSSQL", "DB_Q", record_.User_Name,
       record_.Password},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_DB_Info* db = Get_Session_DB_Info(id_, c.module, c.comp, DATA_DB_TYPE);
    ASSERT_NE(db, nullptr);
    EXPECT_NE(db, session_->sys_db_info());
    EXPECT_EQ(db->Server_Name(), c.server);
    EXPECT_EQ(db->Driver_Name(), c.driver);
    EXPECT_EQ(db->Native_Driver_Name(), c.native);
    EXPECT_EQ(db->SQL_DB_Name(), c.db);
    EXPECT_EQ(db->User_Name(), c.user);
    EXPECT_EQ(db->Password(), c.pass);
    EXPECT_EQ(Get_DB_Info(id_, c.module, c.comp, HISTORY_DB_TYPE), db) << "one object per module and company";
  }

  // Two modules whose rows name the same server and database share one
  // connection; the module data stays one record per module.
  O_DB_Info* ar = Get_Session_DB_Info(id_, "AR", comp("1"), DATA_DB_TYPE);
  EXPECT_EQ(Get_Session_DB_Info(id_, "AP", comp("1"), DATA_DB_TYPE), ar);
  EXPECT_NE(Get_Session_DB_Info(id_, "DS", comp("1"), DATA_DB_TYPE), ar);
  EXPECT_NE(get_module_db_data(id_, "AR", comp("1")), get_module_db_data(id_, "ap", comp("1")));
  EXPECT_EQ(get_module_db_data(id_, "ar", comp("1")), get_module_db_data(id_, "AR", comp("1")));

  // Rows changed later are not read again in this run.
  insert({"GL", comp("1"), "SRV_LATE", "", "", "", ""});
  EXPECT_EQ(Get_Session_DB_Info(id_, "GL", comp("1"), DATA_DB_TYPE)->Server_Name(), "srv_a");
}

TEST_P(Session_DB_Test, AForcedConnectionAnswersEveryKind) {
  O_DB_Info forced;
  forced.assign_from_db_data(record_);
  Set_Session_Force_DB_Info(id_, &forced);
  for (T_DB_TYPE type : {LOC_DB_TYPE, CONFIG_DB_TYPE, SYS_DB_TYPE, DATA_DB_TYPE, SEND_DB_TYPE})
    EXPECT_EQ(Get_Session_DB_Info(id_, "DS", comp("1"), type), &forced) << static_cast<int>(type);
  T_DB_Data other;
  other.Driver_Name = "MYSQL";
  other.Server_Name = "ELSEWHERE";
  other.Sql_DB_Name = "OTHER";
  EXPECT_EQ(Get_DB_Info_By_DB_Data(id_, other), &forced);

  Clear_Session_Force_DB_Info(id_);
  EXPECT_EQ(Get_Session_DB_Info(id_, "DS", comp("1"), LOC_DB_TYPE), &Session_List()->loc_db_info());
  EXPECT_EQ(Get_Sys_DB_Info(id_), session_->sys_db_info());
  EXPECT_EQ(Get_Session_DB_Info(id_, "00", "000", CONFIG_DB_TYPE), session_->sys_db_info());
  O_DB_Info* listed = Get_DB_Info_By_DB_Data(id_, other);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->Server_Name(), "ELSEWHERE");
  EXPECT_EQ(Get_DB_Info_By_DB_Data(id_, other), listed);
}

TEST_P(Session_DB_Test, ACompanyRowThatCannotBeReadKeepsNothing) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "a view over a missing table is made on SQLite only";
  // The company table is a view whose table is gone: the read fails.
  ASSERT_TRUE(setup_->execute(Sql_Statement("DROP TABLE " + master_)));
  ASSERT_TRUE(setup_->execute(Sql_Statement("CREATE TABLE GONE_" + prefix_ + " (COMP_ID VARCHAR(10))")));
  ASSERT_TRUE(setup_->execute(Sql_Statement("CREATE VIEW " + master_ + " AS SELECT * FROM GONE_" + prefix_)));
  ASSERT_TRUE(setup_->execute(Sql_Statement("DROP TABLE GONE_" + prefix_)));
  Find_Table_Info_By_Name("S_MASTER_COMP_TBL")->SetTable_Is_Exist(ltNon);

  EXPECT_EQ(Get_Session_DB_Info(id_, "DS", comp("1"), DATA_DB_TYPE), nullptr);
  EXPECT_EQ(Session_List()->module_db_data_list().count(), 0);

  // Readable again: the next request reads it.
  ASSERT_TRUE(setup_->execute(Sql_Statement("DROP VIEW " + master_)));
  master_ = sys_table("S_MASTER_COMP_TBL", "COMP_ID");
  insert({"", comp("1"), "SRV_A", "MYSQL", "DB_A", "", ""});
  O_DB_Info* db = Get_Session_DB_Info(id_, "DS", comp("1"), DATA_DB_TYPE);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->SQL_DB_Name(), "DB_A");
}

// ---------------------------------------------------------------------------
// Configuration files

class Session_DB_Files_Test : public testing_session::Session_Test {
 protected:
  void SetUp() override {
    Session_Test::SetUp();
    previous_dbe_ = Main_Data().DBE();
  }
  void TearDown() override {
    Session_Test::TearDown();
    Main_Data().Set_DBE(previous_dbe_);
  }
  T_DBE previous_dbe_ = dbeFDAC;
};

TEST_F(Session_DB_Files_Test, TheLocalConnectionIsReadFromTheProgramFolder) {
  EXPECT_EQ(Loc_Cfg_File_Name(), folder_ + "OrvaneLOC.CFG");
  T_DB_Data data;
  EXPECT_FALSE(Read_Loc_DB_Data(data));
  EXPECT_EQ(Get_Loc_DB_Info()->SQL_DB_Name(), "");
  EXPECT_EQ(Loc_DB_Is_Defined(), kLogicFalse);

  write_connection_file(folder_ + "orvaneloc.cfg", "SQLITE", folder_ + "local.db");
  O_DB_Info* loc = Get_Loc_DB_Info();
  EXPECT_EQ(loc, &Session_List()->loc_db_info());
  EXPECT_EQ(loc->SQL_DB_Name(), folder_ + "local.db");
  EXPECT_EQ(Loc_DB_Is_Defined(), kLogicTrue);
}

// A new data path: the session's connections are closed and emptied, the
// next system request reads the new folder's configuration, and rows
// written afterwards land in the new folder's database.
TEST_F(Session_DB_Files_Test, ANewDataPathIsFollowedToItsDatabase) {
  const std::string first = folder_ + "first/";
  const std::string second = folder_ + "second/";
  for (const std::string& folder : {first, second}) {
    std::filesystem::create_directories(folder);
    write_connection_file(folder + "OrvaneINI.CFG", "SQLITE", folder + "data.db");
  }
  const std::string id = Default_Session_Id();
  o_session* session = Default_Session();
  session->Setpath(first);

  O_Table_Info* entry = Create_Table_Info("PT" + Test_Prefix("T"));
  entry->SetModule_Id("DS");
  entry->SetTable_Id(entry->Name());
  entry->SetDB_Type(DATA_DB_TYPE);
  const std::string physical = Build_Absolute_Table_Name(id, entry);
  std::vector<std::unique_ptr<Db_Connection>> files;
  for (const std::string& folder : {first, second}) {
    files.push_back(make_db_connection(Connect_Params{"SQLITE", "", 0, folder + "data.db", "", ""}));
    ASSERT_TRUE(files.back()->open());
    ASSERT_EQ(Apply_Table_Schema(*files.back(), physical, Table_Schema_Columns({entry->Name(), {Num_Col("K")}, {}}),
                                 {}),
              0);
  }
  auto write = [&](int k) {
    O_Flds rec;
    rec.Add_Num_Fld("K", k);
    return Insert_Table_Flds(id, entry->Name(), rec);
  };

  EXPECT_EQ(Get_Sys_DB_Info(id)->SQL_DB_Name(), first + "data.db");
  EXPECT_EQ(write(1), 0);
  O_DB_Info* before = Get_Session_DB_Info(id, "DS", session->comp_id(), DATA_DB_TYPE);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->SQL_DB_Name(), first + "data.db");

  session->Setpath(second);
  EXPECT_FALSE(session->sys_db_info()->Connected());
  EXPECT_EQ(session->sys_db_info()->SQL_DB_Name(), "") << "emptied";
  EXPECT_EQ(before->SQL_DB_Name(), "") << "emptied";
  EXPECT_EQ(Get_Sys_DB_Info(id)->SQL_DB_Name(), second + "data.db");
  EXPECT_EQ(write(2), 0);
  EXPECT_EQ(write(3), 0);

  EXPECT_EQ(count_rows(*files[0], physical), 1);
  EXPECT_EQ(count_rows(*files[1], physical), 2);
  files.clear();
  Free_Table_Info(entry);
}

}  // namespace
}  // namespace vdo
