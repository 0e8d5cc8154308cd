// The connection files and the start-up settings file.
#include "session/config_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/db_info.h"
#include "files_fixture.h"
#include "session/scramble.h"

namespace vdo {
namespace {

using testing_files::Files_Test;

// A record whose every field tells whether a reader touched it.
T_DB_Data untouched_record() {
  T_DB_Data data;
  data.DB_Path = "old path";
  data.Sql_DB_Name = "old db";
  data.Server_Name = "old server";
  data.Driver_Name = "old driver";
  data.Native_Driver_Name = "old native";
  data.User_Name = "old user";
  data.Password = "old password";
  data.DB_Type = SYS_DB_TYPE;
  data.db_id = "old id";
  return data;
}

// The ini form of a password: the swapped code of each character.
std::string number_list(const std::string& password) {
  std::string text;
  for (const char c : password) {
    // Plain char may be signed, which would make codes from 128 up negative and send them to the
    // wrong branch of the swap.
    const int b = static_cast<unsigned char>(c);
    // "Pw;1" has the codes 80, 119, 59 and 49 and becomes 207;246;186;176, while a code of 200
    // would become 73. A semicolon in the password turns into a number, so it cannot be taken for
    // the separator.
    text += (text.empty() ? "" : ";") + std::to_string(b >= 128 ? b - 127 : b + 127);
  }
  return text;
}

class Config_Files_Test : public Files_Test {
 protected:
  void TearDown() override {
    // The start-up test installs a lambda that holds references to its local variables. They are
    // gone by now, so a later call through the writer would use dead objects.
    Set_Session_Comp_Id_Writer(nullptr);
    Files_Test::TearDown();
  }
};

TEST_F(Config_Files_Test, ConnectionFilesReadInIniOrScrambledForm) {
  const std::string ini_text = "[MAIN]\r\nSERVER=srv1\r\nDATABASE=erp\r\nDRIVER=MYSQL\r\nUSER=app\r\nPASSWORD=" +
                               number_list("Pw;1") + "\r\nPATH=/elsewhere/\r\n";
  std::string positional;
  // The flag selects the scheme Code_Data_Text writes with. It is set for this one text and
  // cleared again, so the reader has to recognise the positional scheme without help from the
  // flag.
  Main_Data().Code_Page_127 = kLogicTrue;
  positional = Code_Data_Text("srv3##erp3##MYSQL##app3##pw3");
  Main_Data().Code_Page_127 = kLogicFalse;
  struct Row {
    const char* name;
    std::string content;
    std::string server, database, user, password;
  };
  // The scrambled texts hold server, database, driver, user and password in that order, parted by
  // ##. Values a file does not give are expected empty, not left at their old contents.
  const std::vector<Row> rows = {
      {"ini form, password as a list of codes, PATH ignored", ini_text, "srv1", "erp", "app", "Pw;1"},
      {"ini form among other text", "junk line\r\n" + ini_text + "[OTHER]\r\nX=1\r\n", "srv1", "erp", "app", "Pw;1"},
      {"ini form without a password", "[main]\nSERVER=srv1\nDRIVER=MYSQL\n", "srv1", "", "", ""},
      {"scrambled, swap scheme", Code_Data_Text("srv2##erp2##MYSQL##app2##pw2"), "srv2", "erp2", "app2", "pw2"},
      {"scrambled, positional scheme", positional, "srv3", "erp3", "app3", "pw3"},
      {"no usable connection", "[OTHER]\nSERVER=x\n", "", "", "", ""},
  };
  for (const Row& row : rows) {
    const std::string folder = dir_ + "data/";
    put_file("data/OrvaneINI.CFG", row.content);
    T_DB_Data data = untouched_record();
    // True tells that the file was found, not that it held a connection: the last row returns true
    // with empty fields.
    EXPECT_TRUE(Read_Sys_Connection_File(folder, data)) << row.name;
    EXPECT_EQ(data.Server_Name, row.server) << row.name;
    EXPECT_EQ(data.Sql_DB_Name, row.database) << row.name;
    EXPECT_EQ(data.User_Name, row.user) << row.name;
    EXPECT_EQ(data.Password, row.password) << row.name;
    // The folder asked for is stored, even where the ini text has its own PATH.
    EXPECT_EQ(data.DB_Path, folder) << row.name;
    EXPECT_EQ(data.Native_Driver_Name, "old native") << row.name;
    EXPECT_EQ(data.DB_Type, SYS_DB_TYPE) << row.name;
    EXPECT_EQ(data.db_id, "old id") << row.name;
    // Reading the positional text must not leave the global scheme flag switched on.
    EXPECT_EQ(Main_Data().Code_Page_127, kLogicFalse) << row.name;
  }

  // A missing file leaves the record untouched.
  T_DB_Data data = untouched_record();
  EXPECT_FALSE(Read_Sys_Connection_File(dir_ + "nowhere/", data));
  EXPECT_EQ(Read_Connection_File(dir_ + "nowhere/OrvaneLOC.CFG", data), -1);
  EXPECT_EQ(data.Server_Name, "old server");
  EXPECT_EQ(data.DB_Path, "old path");

  // The file is found without regard to case.
  put_file("lower/orvaneini.cfg", "[MAIN]\nSERVER=found\n");
  EXPECT_TRUE(Read_Sys_Connection_File(dir_ + "LOWER/", data));
  EXPECT_EQ(data.Server_Name, "found");
  // The path recorded is the one on disk, "lower/", not the "LOWER/" that was asked for.
  EXPECT_EQ(data.DB_Path, dir_ + "lower/");
}

TEST_F(Config_Files_Test, ATransactionReadsTheSystemConnectionOnlyWhenDriverOrServerIsEmpty) {
  put_file("data/OrvaneINI.CFG", "[MAIN]\nSERVER=srv\nDRIVER=MYSQL\nDATABASE=erp\n");
  struct Row {
    const char* name;
    std::string driver, server;
    bool read;
  };
  // A server of blanks only counts as empty. The empty database name in these rows does not cause
  // a read, as the last row shows.
  const std::vector<Row> rows = {
      {"no driver", "", "old", true},
      {"a blank server", "MSSQL", "  ", true},
      {"driver and server set", "MSSQL", "old", false},
  };
  for (const Row& row : rows) {
    O_DB_Info sys;
    T_DB_Data data;
    data.Driver_Name = row.driver;
    data.Server_Name = row.server;
    sys.assign_from_db_data(data);
    EXPECT_EQ(Read_Sys_Connection_If_Empty(dir_ + "data/", sys), row.read) << row.name;
    EXPECT_EQ(sys.Server_Name(), row.read ? "srv" : row.server) << row.name;
    // Copies the record back out to see DB_Path, which stays empty when no file was read.
    sys.assign_to_db_data(data);
    EXPECT_EQ(data.DB_Path, row.read ? dir_ + "data/" : "") << row.name;
  }
  O_DB_Info sys;
  EXPECT_FALSE(Read_Sys_Connection_If_Empty(dir_ + "nowhere/", sys));
  EXPECT_EQ(sys.Server_Name(), "");
}

TEST_F(Config_Files_Test, OnlyTheDriverSqliteInCapitalsSwitchesTheEngine) {
  const std::vector<std::pair<std::string, T_DBE>> rows = {
      {"SQLITE", dbeSqlite}, {"sqlite", dbeFDAC}, {"MYSQL", dbeFDAC}, {" SQLITE", dbeFDAC}};
  for (const auto& [driver, engine] : rows) {
    // The engine setting is global and the first row switches it to SQLite, so without this reset
    // the later rows would still see dbeSqlite.
    Main_Data().Set_DBE(dbeFDAC);
    // The quotes keep the leading blank of " SQLITE", which would otherwise be at risk of being
    // trimmed into a match.
    const std::string file = put_file("OrvaneLOC.CFG", "[MAIN]\nDRIVER=\"" + driver + "\"\n");
    T_DB_Data data;
    EXPECT_EQ(Read_Connection_File(file, data), 0);
    EXPECT_EQ(data.Driver_Name, driver);
    EXPECT_EQ(Main_Data().DBE(), engine) << driver;
  }
}

TEST_F(Config_Files_Test, StartUpSettingsApplyMainThenTheModuleSection) {
  std::map<std::string, std::string> companies = {{"S1", "01"}};
  std::vector<std::string> writes;
  // Also updates the session in the test services, so that a company forced by MAIN is what the
  // session reports from then on.
  Set_Session_Comp_Id_Writer([&](const std::string& session_id, const std::string& comp_id) {
    companies[session_id] = comp_id;
    writes.push_back(comp_id);
    services_.sessions[session_id].comp_id = comp_id;
  });
  Main_Data().Set_DBE(dbeFDAC);
  Main_Data().is_multi_account = false;
  Main_Data().is_multi_comp = false;
  // The engine name is accepted here in small letters, unlike the driver of a connection file, and
  // the module id "ds" finds the section [DS].
  put_file("prog/orvaneprog.cfg",
           "[MAIN]\nDBE=ADO\nMULTI_ACC=1\nFORCED_COMP_ID=05\n[DS]\nDBE=sqlite\nMULTI_ACC=0\nMULTI_COMP=0\n");

  Read_Prog_Settings("S1", "ds");
  EXPECT_EQ(Main_Data().DBE(), dbeSqlite);  // the module's section wins
  EXPECT_TRUE(Main_Data().is_multi_account);  // a false value leaves it as it was
  EXPECT_FALSE(Main_Data().is_multi_comp);
  // MAIN forced 05; the module section has no FORCED_COMP_ID, so its
  // default, the company taken before, comes back.
  EXPECT_EQ(writes, (std::vector<std::string>{"05", "01"}));
  EXPECT_EQ(companies["S1"], "01");

  // A session whose company was empty keeps the forced one.
  writes.clear();
  // This session starts with an empty company, so there is no earlier value to write back after
  // MAIN forces 05.
  services_.sessions["S2"] = {dir_ + "s2/", "", "U2"};
  Read_Prog_Settings("S2", "DS");
  EXPECT_EQ(writes, std::vector<std::string>{"05"});
  EXPECT_EQ(companies["S2"], "05");

  // Without a module id only MAIN applies; an unknown engine name gives
  // BDE, which the engine setting stores as FDAC.
  put_file("prog/orvaneprog.cfg", "[MAIN]\nDBE=other\n[DS]\nDBE=SQLITE\n");
  Read_Prog_Settings("S1", "");
  EXPECT_EQ(Main_Data().DBE(), dbeFDAC);

  // No file: nothing happens.
  std::filesystem::remove(dir_ + "prog/orvaneprog.cfg");
  // Set to a value other than the FDAC left by the step before, so that an unwanted reset would
  // show.
  Main_Data().Set_DBE(dbeADO);
  Read_Prog_Settings("S1", "DS");
  EXPECT_EQ(Main_Data().DBE(), dbeADO);
}

}  // namespace
}  // namespace vdo
