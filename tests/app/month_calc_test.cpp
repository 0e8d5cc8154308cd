// The command-line entry of the monthly bonus run as a process: what it
// prints and its exit status when its arguments or its data folder do not
// let it start, and on a data folder the desktop program made: a company
// without the run's tables, a bad period, a missing or wrong password and
// an unknown company.
// The run's figures are tested in process (tests/distribution/network).
#include <gtest/gtest.h>
#include <sqlite3.h>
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

// Runs the program (the month run's unless another is named) with the
// environment settings and the arguments (each quoted for the shell), the
// password variables unset unless the settings give them, and the text as
// standard input.
Outcome run_entry(const std::vector<std::string>& arguments, const std::string& environment = "",
                  const std::string& input = "", const std::string& program = VDO_MONTH_CALC_PROGRAM) {
  std::string command = "printf '%s' '" + input + "' | env -u VDO_LOGIN_PASSWORD -u VDO_FIRST_ADMIN_PASSWORD " +
                        "QT_QPA_PLATFORM=offscreen " + environment + " " + program;
  for (const std::string& a : arguments) command += " '" + a + "'";
  command += " 2>&1";
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) outcome.output += buffer;
  const int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}

TEST(Month_Calc_Entry, RefusesToStartWithoutItsArgumentsOrADatabase) {
  Temp_Dir folder("vdo_month_calc");
  ASSERT_TRUE(folder.ok());
  const std::string data = folder.path().string();
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"no arguments", {}, 2, "usage: vdo-month-calc DATA_FOLDER COMPANY USER PERIOD [-]"},
      {"a period missing", {data, "001", "U1"}, 2, "usage:"},
      {"a password given as an argument", {data, "001", "U1", "7", "secret"}, 2, "usage:"},
      {"no such data folder", {data + "/none", "001", "U1", "7"}, 2, "no data folder"},
      {"a data folder naming no database", {data, "001", "U1", "7"}, 2, "names no database (OrvaneINI.CFG)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run_entry(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("secret"), std::string::npos) << "a password is never echoed";
  }
}

// Runs the statement on the SQLite file; false when it fails.
bool sqlite_exec(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

TEST(Month_Calc_Entry, RunsAPeriodOnTheProgramsDataFolder) {
  Temp_Dir folder("vdo_month_calc");
  ASSERT_TRUE(folder.ok());
  const std::string data = folder.file("data");
  // The desktop program's first start makes the folder, company 01 and its
  // administrator 001.
  const Outcome made = run_entry({data, "01", "001", "--screenshot", folder.file("main.png")},
                                 "VDO_FIRST_ADMIN_PASSWORD=Start-123 VDO_LOGIN_PASSWORD=Start-123", "",
                                 VDO_PROGRAM);
  ASSERT_EQ(made.status, 0) << made.output;
  // Monthly periods of module "SA" from 2024-01-01, open up to 12 (the
  // company's row of the module table, physical name A000032C).
  ASSERT_TRUE(sqlite_exec(data + "/vdo.db",
                          "DELETE FROM A000032C WHERE MODULE_ID = 'SA' AND COMP_ID = '01';"
                          "INSERT INTO A000032C (MODULE_ID, COMP_ID, YEAR_START, START_OPEN, FIRST_OPEN, LAST_OPEN,"
                          " PER_LEN, DATE_TYPE) VALUES ('SA', '01', '2024-01-01', 1, 1, 12, 12, 1)"));

  struct Case {
    const char* name;
    std::string environment;
    std::string input;
    std::vector<std::string> arguments;
    int status;
    const char* says;
  };
  const std::string password = "VDO_LOGIN_PASSWORD=Start-123";
  const Case cases[] = {
      // The program's first start makes no distribution tables: the run
      // stops at once with the engine's message, past the log-in.
      {"a company without the distribution tables", password, "", {data, "01", "001", "7"}, 1,
       "error -1173: DATA TABLE IS NOT EXIST"},
      {"the password read from standard input", "", "Start-123\n", {data, "01", "001", "7", "-"}, 1,
       "error -1173: "},
      {"a period after the last open one", password, "", {data, "01", "001", "13"}, 1,
       "error -1152: Period 013 is no period of module \"SA\" (1 to 12): no bonus was calculated"},
      {"a period that is no number", password, "", {data, "01", "001", "7x"}, 1,
       "error -1152: The period number \"7x\" is not a number"},
      {"no password", "", "", {data, "01", "001", "7"}, 1, "error -1084: "},
      {"a wrong password", "VDO_LOGIN_PASSWORD=wrong", "", {data, "01", "001", "7"}, 1, "error -1084: "},
      {"an unknown company", password, "", {data, "77", "001", "7"}, 1, "error -1072: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run_entry(c.arguments, c.environment, c.input);
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("Start-123"), std::string::npos) << "a password is never echoed";
  }
}

}  // namespace
}  // namespace vdo
