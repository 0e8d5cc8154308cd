// Session services: what the core answers while no session subsystem is
// registered, a registered fake, the system-parameter switches, the error
// log entries, the stream text form, and text files.
#include "core/session_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/err_log.h"
#include "core/lines.h"
#include "core/stream.h"
#include "core/text_coding.h"
#include "kit/core_test_services.h"

namespace vdo {
namespace {

// A fake session subsystem: one known session "S1", and a recorder of
// error-log entries.
struct fake_services : Core_Test_Services {
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == "S1" ? "01" : ""; }
  std::string Get_Session_User_Id(const std::string& id) override { return id == "S1" ? "1234567" : ""; }
  // Every id other than "S1" gets "MSSQL", the same answer as with no service registered, so only
  // "S1" can show that the fake was asked.
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == "S1" ? "ORACLE" : "MSSQL";
  }
  int Get_Session_Error_No(const std::string& id) override { return id == "S1" ? -1054 : 0; }
  // Only two parameters of "S1" are switched on. Everything else goes to the base class, so the
  // other parameters keep their default answers.
  std::string Get_Main_Param_Text(const std::string& id, const std::string& param) override {
    if (id == "S1" && param == "_OLD_DATE_PREFIX") return "1";
    if (id == "S1" && param == "_ADD_SITE_FLD") return "1";
    return O_Session_Info::Get_Main_Param_Text(id, param);
  }
  // Keeps each delivered entry in order of arrival and returns 0, which the callers report as
  // success. The tests read the entries back by index.
  int Write_Err_Log_Entry(const std::string& id, const TStringList& lines) override {
    entries.push_back({id, lines});
    return 0;
  }
  struct entry {
    std::string session;
    TStringList lines;
  };
  std::vector<entry> entries;
};

// Registers a fake for the test and puts the previous services back.
class ServicesFakeTest : public ::testing::Test {
 protected:
  // The fake is a member of the fixture, so it must be unregistered in TearDown, which runs before
  // the fixture is destroyed. Otherwise the core would be left holding a pointer to a dead object.
  void SetUp() override { previous = Register_Core_Test_Services(&fake); }
  void TearDown() override { Restore_Core_Test_Services(previous); }
  fake_services fake;
  Saved_Core_Services previous;
};

// The three null checks on the returned services make sure that no earlier test left anything
// registered. Since the former state was empty, there is nothing to put back at the end.
TEST(ServicesTest, DefaultAnswersAsForAnUnknownSession) {
  const Saved_Core_Services before = Register_Core_Test_Services(nullptr);
  ASSERT_EQ(before.info, nullptr);
  ASSERT_EQ(before.err_log, nullptr);
  ASSERT_EQ(before.coding, nullptr);
  EXPECT_EQ(Get_Session_Comp_Id("S1"), "");
  EXPECT_EQ(Get_Session_User_Id("S1"), "");
  EXPECT_EQ(Get_Session_Consolid_Comp_Id("S1"), "");
  EXPECT_EQ(Get_Session_Site_Id_Prefix("S1"), "");
  EXPECT_EQ(Get_Default_Account_Id("S1"), "");
  EXPECT_EQ(Get_Session_Native_Driver("S1"), "MSSQL");
  EXPECT_EQ(Get_Default_Native_Driver(), "MSSQL");
  EXPECT_TRUE(Session_Driver_Is_MSSQL("S1"));
  EXPECT_FALSE(Session_Driver_Is_Oracle("S1"));
  EXPECT_EQ(Get_Session_Path("S1"), "");
  EXPECT_EQ(Get_Session_Error_No("S1"), 0);
  // With no coding service registered, text passes through Code_Text unchanged.
  EXPECT_EQ(Text_Coding().Code_Text("secret"), "secret");
  EXPECT_EQ(Add_Session_Error_Text("S1", "text"), 0);

  // The path has to end in '/', because file names are appended to it directly, as the error log
  // test does with its folder.
  std::string main_path = Get_Main_Path();
  ASSERT_FALSE(main_path.empty());
  EXPECT_EQ(main_path.back(), '/');
  EXPECT_EQ(access(main_path.c_str(), F_OK), 0);

  // Unique ids differ from call to call.
  EXPECT_NE(Get_Session_Unique_Id("S1"), Get_Session_Unique_Id("S1"));
}

// The default services with the program folder pointed at a test folder.
struct program_folder_services : Core_Test_Services {
  std::string main_path;
  std::string Get_Main_Path() override { return main_path; }
};

// The session has no folder of its own, so the log file is expected in the program folder, which
// the fake points at a fresh temporary folder. Both ways of writing are tried: one call for a
// whole entry, and Begin, lines and End.
TEST(ServicesTest, DefaultErrorLogOfASessionWithoutFolderGoesToTheProgramFolder) {
  // mkdtemp writes the generated name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char dir[] = "/tmp/vdo_errlog_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string folder = std::string(dir) + "/";
  program_folder_services services;
  services.main_path = folder;
  Saved_Core_Services previous = Register_Core_Test_Services(&services);

  EXPECT_EQ(Get_Session_Path("S1"), "");
  EXPECT_EQ(Write_Err_Log("S1", "CAN NOT OPEN TABLE"), 0);
  Begin_Err_Log("S1");
  Write_Err_Log_Line("second entry");
  EXPECT_EQ(End_Err_Log(), 0);
  const TStringList log = Load_Text_File(folder + "ERRLog.Log");
  // An entry takes four lines: a row of stars, a heading that starts with "Company : ", the text
  // and a row of equal signs. Two entries make 8 lines, and the text of the second is at 4 + 2 =
  // 6.
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0], std::string(200, '*'));
  EXPECT_EQ(log[1].rfind("Company : ", 0), 0u);
  EXPECT_EQ(log[2], "CAN NOT OPEN TABLE");
  EXPECT_EQ(log[3], std::string(200, '='));
  EXPECT_EQ(log[6], "second entry");
  EXPECT_EQ(log[7], std::string(200, '='));

  // Nothing written is a failure the caller sees, never a success.
  services.main_path = "";
  EXPECT_NE(Write_Err_Log("S1", "lost"), 0);
  services.main_path = folder + "missing/";
  EXPECT_NE(Write_Err_Log("S1", "lost"), 0);
  // An entry without lines is also written out at its end, so the missing folder shows up in the
  // result of End_Err_Log.
  Begin_Err_Log("S1");
  EXPECT_NE(End_Err_Log(), 0);

  // The services object is local, so it must be unregistered before it goes out of scope. The log
  // file is removed before the folder because rmdir takes only an empty folder.
  Restore_Core_Test_Services(previous);
  std::remove((folder + "ERRLog.Log").c_str());
  rmdir(dir);
}

TEST(ServicesTest, DefaultSystemParameters) {
  // The getters share one signature, so a plain function pointer lets one loop check them all.
  // T_Logic values are compared as the characters '0' and '1', not as numbers.
  struct row {
    const char* name;
    T_Logic (*getter)(const std::string&);
    T_Logic expected;
  };
  const std::vector<row> rows = {
      {"add site field", GetAdd_Site_Field, '0'}, {"coded data", GetCoded_Data, '0'},
      {"read only", GetRead_Only, '0'},          {"replication", GetReplication, '0'},
      {"internal mail", Getuse_Bareed, '0'},     {"caption table", GetUse_Caption_Text, '1'},
      {"old date prefix", Getold_Date_Prefix, '0'},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.getter("ANY"), r.expected);
  }
  EXPECT_EQ(Prefix_Length("ANY"), 4);
  // The year prefix is the four year digits as they stand, so year 0025 keeps its zeros. The year
  // and month prefix takes two digits of each: 2024-03 gives "24" and "03", joined as "2403".
  EXPECT_EQ(Date_Year_Prefix("2025-03-15"), "2025");
  EXPECT_EQ(Date_Year_Prefix("0025-03-15"), "0025");
  EXPECT_EQ(Date_Year_Month_Prefix("2024-03-15"), "2403");
  EXPECT_EQ(Get_Main_Param_Text("", "S_LANG1"), "");
}

TEST_F(ServicesFakeTest, RegisteredServicesAnswer) {
  // The casts give the address of the matching base part of the fake, which is what the accessors
  // return.
  EXPECT_EQ(&Session_Info(), static_cast<O_Session_Info*>(&fake));
  EXPECT_EQ(&Err_Log_Writer(), static_cast<O_Err_Log_Writer*>(&fake));
  EXPECT_EQ(Get_Session_Comp_Id("S1"), "01");
  EXPECT_EQ(Get_Session_Comp_Id("S2"), "");
  EXPECT_TRUE(Session_Driver_Is_Oracle("S1"));
  EXPECT_FALSE(Session_Driver_Is_MSSQL("S1"));
  EXPECT_EQ(Get_Session_Error_No("S1"), -1054);
  EXPECT_EQ(GetAdd_Site_Field("S1"), '1');
  EXPECT_EQ(Prefix_Length("S1"), 3);
  EXPECT_EQ(Prefix_Length("S2"), 4);

  // The default session id outlives the test, so the former value is saved here and put back after
  // the check.
  std::string previous_default = Default_Session_Id();
  Set_Default_Session_Id("S1");
  EXPECT_EQ(Get_Default_Native_Driver(), "ORACLE");
  Set_Default_Session_Id(previous_default);

  // The user id of the session enters its unique ids: a key of digits as
  // base 36 (1234567 is "QGLJ").
  EXPECT_NE(Get_Session_Unique_Id("S1").find("QGLJ"), std::string::npos);
}

// Lines are held back between Begin_Err_Log and End_Err_Log and reach the writer in a single call.
// That is why the fake has no entries until the end, and then one that holds all three lines.
TEST_F(ServicesFakeTest, ErrorLogEntriesArriveWhole) {
  // With no entry open, a line is refused with -1 and is not kept for the next entry.
  EXPECT_EQ(Write_Err_Log_Line("before any entry"), -1);
  Begin_Err_Log("S1");
  Write_Err_Log_Line("CAN NOT OPEN TABLE");
  Write_Err_Log_Lines({"select *", "from &S_VALUES_TBL"});
  EXPECT_TRUE(fake.entries.empty());
  End_Err_Log();
  ASSERT_EQ(fake.entries.size(), 1u);
  EXPECT_EQ(fake.entries[0].session, "S1");
  EXPECT_EQ(fake.entries[0].lines, (TStringList{"CAN NOT OPEN TABLE", "select *", "from &S_VALUES_TBL"}));
  // Ending when no entry is open returns 0 and delivers nothing, so a second end does no harm.
  EXPECT_EQ(End_Err_Log(), 0);
  EXPECT_EQ(fake.entries.size(), 1u);

  // An entry still open when another begins is ended first.
  Begin_Err_Log("S1");
  Write_Err_Log_Line("first");
  Begin_Err_Log("S2");
  End_Err_Log();
  // One entry came from the first part, "first" was delivered by the second Begin, and the S2
  // entry makes three. An entry with no lines is still delivered.
  ASSERT_EQ(fake.entries.size(), 3u);
  EXPECT_EQ(fake.entries[1].lines, (TStringList{"first"}));
  EXPECT_EQ(fake.entries[2].session, "S2");
  EXPECT_TRUE(fake.entries[2].lines.empty());

  Add_Err_Log("S2", "one line");
  EXPECT_EQ(fake.entries.back().lines, (TStringList{"one line"}));
}

TEST(ServicesTest, DefaultStreamTextsRoundTrip) {
  std::string bytes;
  // 7 and 256 share no factor, so the 200 products are 200 different byte values, among them zero
  // and values above 127.
  for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i * 7);

  std::string base64 = Text_Coding().Bytes_To_Text(1, bytes);
  EXPECT_NE(base64.find("\r\n"), std::string::npos);
  // Mode 1 is base64 broken into lines: 200 bytes make 268 characters, and the first break comes
  // after 76. Mode 0 gives one unbroken text, without '.'.
  EXPECT_EQ(base64.find("\r\n"), 76u);
  std::string packed = Text_Coding().Bytes_To_Text(0, bytes);
  EXPECT_EQ(packed.find('\n'), std::string::npos);
  EXPECT_EQ(packed.find('.'), std::string::npos);

  for (int mode : {0, 1}) {
    std::string back;
    EXPECT_EQ(Text_Coding().Text_To_Bytes(mode, Text_Coding().Bytes_To_Text(mode, bytes), back), 0);
    EXPECT_EQ(back, bytes);
  }
  std::string bad;
  // '$' is not a character of the mode 0 text form, so decoding reports -1 instead of skipping it.
  EXPECT_EQ(Text_Coding().Text_To_Bytes(0, "ab$cd", bad), -1);
  EXPECT_EQ(Text_Coding().Bytes_To_Text(0, ""), "");
}

TEST(ServicesTest, LoadTextFile) {
  char name[] = "/tmp/vdo_services_XXXXXX";
  // mkstemp creates and opens the file. Its descriptor is closed at once, since the stream below
  // opens the file again by name.
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read. The content mixes both line endings, has no ending on its last line,
  // and carries bytes above 127 that must come back unchanged.
  std::ofstream(name, std::ios::binary) << "OrvaneDBE\r\nSQLITE\n\xC7\xE1\xD1\xED\xC7\xE1";
  EXPECT_EQ(Load_Text_File(name), (TStringList{"OrvaneDBE", "SQLITE", "\xC7\xE1\xD1\xED\xC7\xE1"}));
  // Once the file is gone, loading it gives an empty list and no exception.
  std::remove(name);
  EXPECT_TRUE(Load_Text_File(name).empty());
}

}  // namespace
}  // namespace vdo
