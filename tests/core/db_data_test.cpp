// Connection records from and to field lists, and file names kept in parts.
#include "core/db_data.h"
#include "kit/core_test_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>


namespace vdo {
namespace {

// Checks how connection settings and file names are taken apart and put together again. Three of
// the tests run over a table of rows, each holding an input and what it must give, and stream the
// row's name or text into the failure message. Records are filled before a call, so a value that
// was kept can be told from one that was cleared. The scrambling test swaps the registered core
// services and has to put the earlier ones back before its first check. The last test also touches
// the disk, in a temporary folder that it removes at the end.
TEST(DbData, DriverSettingSplit) {
  struct Row {
    std::string setting, driver, native;
  };
  // The first $$ splits the setting, so A$$B$$C gives driver A and native name B$$C. Without a $$
  // both names are the whole text, and blanks around either part are trimmed.
  const std::vector<Row> rows = {
      {" MSSQL $$ ODBC ", "MSSQL", "ODBC"},
      {"ORACLE", "ORACLE", "ORACLE"},
      {" SQLITE ", "SQLITE", "SQLITE"},
      {"A$$B$$C", "A", "B$$C"},
      {"", "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Get_Driver_Name(r.setting), r.driver) << r.setting;
    EXPECT_EQ(Get_Native_Driver_Name(r.setting), r.native) << r.setting;
  }
}

// The caller owns the list. When it is passed on as *text_flds(...), the temporary lives until the
// end of that full statement, so the called function can still read it.
std::unique_ptr<O_Flds> text_flds(const std::vector<std::pair<std::string, std::string>>& values) {
  auto flds = std::make_unique<O_Flds>();
  for (const auto& [name, value] : values) flds->Add_Text_Fld(name, value);
  return flds;
}

TEST(DbData, DataFieldsFillTheRecord) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fields;
    T_DB_Data expected;
  };
  // Old values let a row tell kept from cleared: after the MSSQL row the password must be empty,
  // not old_pass, while the database name must still be OLD_DB.
  T_DB_Data start;
  start.Sql_DB_Name = "OLD_DB";
  start.User_Name = "old_user";
  start.Password = "old_pass";
  // Copies start at each call, so a row spells out just the members it expects to differ. start
  // has to be filled before the rows are built.
  const auto record = [&start](auto change) {
    T_DB_Data data = start;
    change(data);
    return data;
  };
  const std::vector<Row> rows = {
      {"user and password as given, server trimmed and upper-cased",
       {{"DATA_DB", "erp"},
        {"DATA_DRVR", "MYSQL"},
        {"DATA_SRVR", "  db.local \t"},
        {"DATA_USER", "ali"},
        {"data_pass", "p'w\"d"}},
       record([](T_DB_Data& d) {
         d.Sql_DB_Name = "erp";
         d.Driver_Name = d.Native_Driver_Name = "MYSQL";
         d.Server_Name = "DB.LOCAL";
         d.User_Name = "ali";
         d.Password = "p'w\"d";
       })},
      {"MSSQL without user gets sa", {{"DATA_DRVR", "MSSQL$$ODBC"}}, record([](T_DB_Data& d) {
         // No user was sent, yet old_user gives way to sa with an empty password. The mssql row
         // further down keeps both old values, so the case of the driver name matters.
         d.Driver_Name = "MSSQL";
         d.Native_Driver_Name = "ODBC";
         d.User_Name = "sa";
         d.Password = "";
       })},
      {"INTRBASE without user gets SYSDBA", {{"DATA_DRVR", "INTRBASE"}}, record([](T_DB_Data& d) {
         d.Driver_Name = d.Native_Driver_Name = "INTRBASE";
         d.User_Name = "SYSDBA";
         d.Password = kIntrbase_Default_Password;
       })},
      {"lower-case mssql gets no default user", {{"DATA_DRVR", "mssql"}}, record([](T_DB_Data& d) {
         d.Driver_Name = d.Native_Driver_Name = "mssql";
       })},
      {"empty fields keep the record", {{"DATA_DB", ""}, {"DATA_SRVR", "  "}}, start},
      {"user without password field empties the password", {{"DATA_User", "omar"}}, record([](T_DB_Data& d) {
         // A new user must not be paired with the password of the old one, so old_pass goes
         // although no password field was sent.
         d.User_Name = "omar";
         d.Password = "";
       })},
  };
  for (const Row& r : rows) {
    // The call writes into its second argument, so each row needs a fresh copy or values would
    // leak into the next row.
    T_DB_Data data = start;
    Data_Flds2DB_Data(*text_flds(r.fields), data);
    EXPECT_EQ(data.Sql_DB_Name, r.expected.Sql_DB_Name) << r.name;
    EXPECT_EQ(data.Driver_Name, r.expected.Driver_Name) << r.name;
    EXPECT_EQ(data.Native_Driver_Name, r.expected.Native_Driver_Name) << r.name;
    EXPECT_EQ(data.Server_Name, r.expected.Server_Name) << r.name;
    EXPECT_EQ(data.User_Name, r.expected.User_Name) << r.name;
    EXPECT_EQ(data.Password, r.expected.Password) << r.name;
  }
}

// Scrambles by reversing the text, so a plain password is easy to spot.
class Reversing_Services : public Core_Test_Services {
 public:
  // Reversing twice gives the text back, so both directions share one body: secret becomes terces,
  // and terces becomes secret.
  std::string Code_Text(const std::string& text) override { return std::string(text.rbegin(), text.rend()); }
  std::string Decode_Text(const std::string& text) override { return std::string(text.rbegin(), text.rend()); }
};

TEST(DbData, SysFieldsKeepThePasswordScrambled) {
  T_DB_Data data;
  data.Server_Name = "SRV";
  data.Driver_Name = "MYSQL";
  data.Native_Driver_Name = "MYSQL";
  data.Sql_DB_Name = "erp";
  data.DB_Path = "/data/";
  data.User_Name = "ali";
  data.Password = "secret";

  Reversing_Services reversing;
  // reversing is registered by address and must outlive its registration; previous is needed to
  // undo the swap.
  Saved_Core_Services previous = Register_Core_Test_Services(&reversing);
  const std::unique_ptr<O_Flds> scrambled = DB_Data2Sys_Flds(data);
  T_DB_Data unscrambled;
  Sys_Flds2DB_Data(*scrambled, unscrambled);
  // Restored before the first check, because a failing ASSERT_EQ leaves the test at once and would
  // skip a later restore, with the local object still registered.
  Restore_Core_Test_Services(previous);
  EXPECT_EQ(unscrambled.Password, "secret");
  ASSERT_EQ(scrambled->count(), 5);
  EXPECT_EQ(Get_Flds_Names_Text(scrambled.get()), "SYS_SRVR,SYS_DRVR,SYS_DB,SYS_USER,SYS_PASS");
  EXPECT_EQ(scrambled->get_text("SYS_PASS"), "terces");
  EXPECT_EQ(scrambled->get_text("SYS_DB"), "erp");

  // Back through the field list: the password comes from SYS_PASS.
  const std::unique_ptr<O_Flds> flds = DB_Data2Sys_Flds(data);
  T_DB_Data back;
  Sys_Flds2DB_Data(*flds, back);
  EXPECT_EQ(back.Server_Name, "SRV");
  EXPECT_EQ(back.Driver_Name, "MYSQL");
  EXPECT_EQ(back.Sql_DB_Name, "erp");
  EXPECT_EQ(back.User_Name, "ali");
  EXPECT_EQ(back.Password, "secret");

  // With PARADOX the SYS_DB field carries DB_Path, here /data/, in place of the database name erp.
  T_DB_Data paradox = data;
  paradox.Driver_Name = "PARADOX";
  EXPECT_EQ(DB_Data2Sys_Flds(paradox)->get_text("SYS_DB"), "/data/");
}

TEST(DbData, EmptyAndCopies) {
  T_DB_Data full;
  full.Sql_DB_Name = "erp";
  full.Server_Name = "SRV";
  full.Driver_Name = "MYSQL";
  EXPECT_EQ(Is_Empty_DB_Data(full), kLogicFalse);
  T_DB_Data no_server = full;
  // One blank must count as no server, so a plain test for empty text would not be enough.
  no_server.Server_Name = " ";
  EXPECT_EQ(Is_Empty_DB_Data(no_server), kLogicTrue);
  no_server.Driver_Name = "SQLITE";  // a file: no server needed
  EXPECT_EQ(Is_Empty_DB_Data(no_server), kLogicFalse);
  no_server.Sql_DB_Name = "";
  EXPECT_EQ(Is_Empty_DB_Data(no_server), kLogicTrue);

  T_DB_Data source = full;
  source.DB_Path = "/p/";
  source.DB_Type = SYS_DB_TYPE;
  source.db_id = "SRC";
  source.Password = "pw";
  T_DB_Data target;
  target.db_id = "TGT";
  Copy_DB_Data(source, target);
  EXPECT_EQ(target.DB_Path, "/p/");
  EXPECT_EQ(target.Password, "pw");
  EXPECT_EQ(target.DB_Type, SYS_DB_TYPE);
  // The copy takes over path, password and type but leaves the target its own db_id.
  EXPECT_EQ(target.db_id, "TGT");

  T_DB_Data partial;
  partial.User_Name = "new";
  partial.DB_Type = DATA_DB_TYPE;
  // The empty Sql_DB_Name in partial must not wipe erp. DB_Type stays SYS_DB_TYPE although partial
  // holds another type.
  Copy_Not_Empty_DB_Data(partial, target);
  EXPECT_EQ(target.User_Name, "new");
  EXPECT_EQ(target.Sql_DB_Name, "erp");
  EXPECT_EQ(target.DB_Type, SYS_DB_TYPE);
}

TEST(DbData, DiskFileNameParts) {
  struct Row {
    std::string full, drive, path, name, ext, back;
    T_Logic has_drive, from_root;
  };
  // The path includes the drive and the closing separator, which may be a backslash or a slash.
  // The name ends at the last dot, so A.B.TXT gives A.B and TXT. C:X.TXT has a drive but does not
  // start from the root, as no separator follows the colon.
  const std::vector<Row> rows = {
      {"C:\\DATA\\A.B.TXT", "C:", "C:\\DATA\\", "A.B", "TXT", "C:\\DATA\\A.B.TXT", '1', '1'},
      {"\\DATA\\X.TXT", "", "\\DATA\\", "X", "TXT", "\\DATA\\X.TXT", '0', '1'},
      {"DATA\\X.TXT", "", "DATA\\", "X", "TXT", "DATA\\X.TXT", '0', '0'},
      {"C:X.TXT", "C:", "C:", "X", "TXT", "C:X.TXT", '1', '0'},
      {"C:\\README", "C:", "C:\\", "README", "", "C:\\README", '1', '1'},
      {"/srv/erp/Rep/R01001.RPT", "", "/srv/erp/Rep/", "R01001", "RPT", "/srv/erp/Rep/R01001.RPT", '0', '1'},
      {"report.rpt", "", "", "report", "rpt", "report.rpt", '0', '0'},
      {"", "", "", "", "", "", '0', '0'},
  };
  for (const Row& r : rows) {
    const O_Disk_File_Name file(r.full);
    EXPECT_EQ(file.Drive(), r.drive) << r.full;
    EXPECT_EQ(file.Path(), r.path) << r.full;
    EXPECT_EQ(file.Module_Path(), r.path) << r.full;
    EXPECT_EQ(file.File_Name(), r.name) << r.full;
    EXPECT_EQ(file.Ext(), r.ext) << r.full;
    EXPECT_EQ(file.Full_Name(), r.back) << r.full;
    EXPECT_EQ(file.Path_has_Drive(), r.has_drive) << r.full;
    EXPECT_EQ(file.Is_Path_From_Root(), r.from_root) << r.full;
  }
}

TEST(DbData, DiskFileNameMovesAndExists) {
  O_Disk_File_Name file("C:\\DATA\\A.TXT");
  // The drive is part of the path, so it moves from C: to D: while name and extension stay.
  file.SetPath("D:\\BACKUP\\");
  EXPECT_EQ(file.Full_Name(), "D:\\BACKUP\\A.TXT");
  EXPECT_EQ(file.Drive(), "D:");

  O_Disk_File_Name copy;
  copy.assign_from(file);
  EXPECT_EQ(copy.Full_Name(), "D:\\BACKUP\\A.TXT");

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vdo_db_data_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string name = (folder / "present.txt").string();
  // The unnamed stream is destroyed at the end of this statement, which closes the file before it
  // is looked for.
  std::ofstream(name) << "x";
  EXPECT_EQ(O_Disk_File_Name(name).Is_File(), kLogicTrue);
  EXPECT_EQ(O_Disk_File_Name((folder / "absent.txt").string()).Is_File(), kLogicFalse);
  EXPECT_EQ(O_Disk_File_Name(folder.string() + "/").Is_File(), kLogicFalse);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vdo
