// The command-line entry of the monthly bonus run as a process: what it
// prints and its exit status when its arguments or its data folder do not
// let it start. The run itself, with its log-in's answers, is tested in
// process (tests/distribution/network).
#include <gtest/gtest.h>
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

// Runs the program with the arguments (each quoted for the shell) and an
// empty password variable.
Outcome run_entry(const std::vector<std::string>& arguments) {
  std::string command = "env -u VDO_LOGIN_PASSWORD " + std::string(VDO_MONTH_CALC_PROGRAM);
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

}  // namespace
}  // namespace vdo
