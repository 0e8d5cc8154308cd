// The desktop program as a process on the offscreen platform: a first start
// in an empty folder, a second start on it, the monthly run's log-in on the
// folder it made, a start whose first administrator has no password yet,
// and arguments it refuses.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kit/temp_dir.h"

namespace vdo {
namespace {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs the program with the environment settings and the arguments (each
// quoted for the shell).
Outcome run_vdo(const std::string& environment, const std::vector<std::string>& arguments) {
  std::string command = "env -u VDO_LOGIN_PASSWORD -u VDO_FIRST_ADMIN_PASSWORD QT_QPA_PLATFORM=offscreen " +
                        environment + " " + VDO_PROGRAM;
  for (const std::string& a : arguments) command += " '" + a + "'";
  command += " 2>&1 </dev/null";
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) outcome.output += buffer;
  const int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}

unsigned mode_of(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The first column of the first row, read with the SQLite API; "<error>"
// when the statement fails.
std::string sqlite_value(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string value = "<error>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      value = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

// The catalogue's physical names of the company and user tables.
constexpr const char* kCompanies = "A000031C";
constexpr const char* kUsers = "A0000301";

TEST(Vdo_Program, FirstStartMakesItsDataAndASecondStartAddsNothing) {
  Temp_Dir temp("vdo_program");
  ASSERT_TRUE(temp.ok());
  const std::string data = temp.file("data");
  const std::string shot = temp.file("main.png");
  const Outcome first = run_vdo("VDO_FIRST_ADMIN_PASSWORD=Start-123 VDO_LOGIN_PASSWORD=Start-123",
                                {data, "01", "001", "--screenshot", shot});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output.find("Start-123"), std::string::npos) << "a password is never echoed";
  EXPECT_EQ(mode_of(data), 0700u);
  EXPECT_EQ(mode_of(data + "/OrvaneINI.CFG"), 0600u);
  std::ifstream png(shot, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG") << "the main window was grabbed";

  const std::string db = data + "/vdo.db";
  const std::string companies = std::string("SELECT COUNT(*) || ' ' || MIN(COMP_ID) || ' ' || MIN(LNAME) FROM ") +
                                kCompanies;
  const std::string users = std::string("SELECT COUNT(*) || ' ' || MIN(USER_ID) || ' ' || MIN(USER_TYPE) FROM ") + kUsers;
  EXPECT_EQ(sqlite_value(db, companies), "1 01 Vodedi Dizar Ovevar");
  EXPECT_EQ(sqlite_value(db, users), "1 001 A");
  std::ifstream log(data + "/ERRLog.Log", std::ios::binary);
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("company 01"), std::string::npos);
  EXPECT_EQ(logged.find("Start-123"), std::string::npos) << "a password is never logged";

  // The same folder again: the password set on the first start logs in,
  // and nothing is made twice.
  const Outcome second = run_vdo("VDO_LOGIN_PASSWORD=Start-123", {data, "01", "001", "--screenshot", shot});
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(sqlite_value(db, companies), "1 01 Vodedi Dizar Ovevar");
  EXPECT_EQ(sqlite_value(db, users), "1 001 A");

  // The monthly run logs in on the folder the program made: it then stops
  // only for the periods nobody has set up yet.
  const std::string month_calc = std::string("env VDO_LOGIN_PASSWORD=Start-123 ") + VDO_MONTH_CALC_PROGRAM + " '" +
                                 data + "' 01 001 1 2>&1 </dev/null";
  FILE* pipe = popen(month_calc.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  const int raw = pclose(pipe);
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << said;
  EXPECT_NE(said.find("error -1152"), std::string::npos) << said;
}

TEST(Vdo_Program, StartEndsWithoutAWindowWhenTheLogInFailsOrTheArgumentsAreWrong) {
  Temp_Dir temp("vdo_program");
  ASSERT_TRUE(temp.ok());
  const std::string data = temp.file("data");
  const std::string shot = temp.file("none.png");
  struct Case {
    const char* what;
    std::string environment;
    std::vector<std::string> arguments;
    int status;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"the first administrator without a password of its own", "", {data, "01", "001", "--screenshot", shot}, 1,
       "-1075"},
      {"a wrong password", "VDO_LOGIN_PASSWORD=wrong", {data, "01", "001", "--screenshot", shot}, 1, "-1084"},
      {"an unknown option", "", {data, "--bogus"}, 2, "unknown option --bogus"},
      {"a screenshot without its file", "", {data, "--screenshot"}, 2, "--screenshot needs a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = run_vdo(c.environment, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
  }
  std::ifstream png(shot);
  EXPECT_FALSE(png.good()) << "no main window was shown";
}

}  // namespace
}  // namespace vdo
