// The desktop program as a process on the offscreen platform: a first start
// in an empty folder, a second start on it, the monthly run's log-in on the
// folder it made, starts that end without a main window (no password yet, a
// wrong one, a newer database, a hundred running instances, wrong
// arguments), and a start on the MariaDB test server.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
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
  EXPECT_EQ(mode_of(data + "/vdo.db"), 0600u);
  EXPECT_EQ(mode_of(data + "/ERRLog.Log"), 0600u);
  EXPECT_EQ(mode_of(data + "/T$SA00"), 0u) << "the instance marker is gone after a clean end";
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
  EXPECT_EQ(logged.find("Can not read database tables"), std::string::npos) << "the empty database is no failure";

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

// Runs one SQL statement on the file; false when it fails.
bool sqlite_run(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool done = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

// Holds the markers of a hundred running instances of module SA in the
// folder for its lifetime.
class Hundred_Instances {
 public:
  explicit Hundred_Instances(const std::string& folder) {
    for (int n = 0; n < 100; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "T$SA%02d", n);
      const int fd = ::open((folder + "/" + name).c_str(), O_RDWR | O_CREAT, 0600);
      if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) fds_.push_back(fd);
    }
  }
  ~Hundred_Instances() {
    for (int fd : fds_) ::close(fd);
  }
  bool ok() const { return fds_.size() == 100; }

 private:
  std::vector<int> fds_;
};

TEST(Vdo_Program, StartEndsWithoutAWindowWhenTheLogInFailsOrTheArgumentsAreWrong) {
  Temp_Dir temp("vdo_program");
  ASSERT_TRUE(temp.ok());
  const std::string data = temp.file("data");
  const std::string shot = temp.file("none.png");
  const std::string newer = temp.file("newer");
  const std::string busy = temp.file("busy");
  const std::string admin = "VDO_FIRST_ADMIN_PASSWORD=Start-123 VDO_LOGIN_PASSWORD=Start-123";
  // A folder whose database asks for a newer program, and one with a
  // hundred running instances.
  for (const std::string& folder : {newer, busy})
    ASSERT_EQ(run_vdo(admin, {folder, "01", "001", "--screenshot", shot}).status, 0);
  std::remove(shot.c_str());
  const std::string config = sqlite_value(newer + "/vdo.db",
                                          "SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE "
                                          "'%VALID_VERSION%'");
  ASSERT_TRUE(sqlite_run(newer + "/vdo.db", "UPDATE " + config + " SET VALID_VERSION = '999999'")) << config;
  Hundred_Instances running(busy);
  ASSERT_TRUE(running.ok());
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
      {"a database of a newer program", admin, {newer, "01", "001", "--screenshot", shot}, 1, "-1005"},
      {"a hundred running instances", admin, {busy, "01", "001", "--screenshot", shot}, 1, "يعمل بالفعل 100 مرة"},
      {"an unknown option", "", {data, "--bogus"}, 2, "unknown option --bogus"},
      {"a screenshot without its file", "", {data, "--screenshot"}, 2, "--screenshot needs a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = run_vdo(c.environment, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome.output;
    EXPECT_EQ(occurrences(outcome.output, c.says), 1) << "said once: " << outcome.output;
  }
  std::ifstream png(shot);
  EXPECT_FALSE(png.good()) << "no main window was shown";
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Runs a statement with the MariaDB client as the test user; true when it
// succeeded.
bool mariadb_run(const std::string& sql) {
  const std::string command = "MYSQL_PWD='" + env("VDO_TEST_MYSQL_PASSWORD") + "' mariadb --no-defaults -h " +
                              env("VDO_TEST_MYSQL_HOST") + " -P " + env("VDO_TEST_MYSQL_PORT") + " -u " +
                              env("VDO_TEST_MYSQL_USER") + " -e \"" + sql + "\" >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(Vdo_Program, ConnectionFileNamingTheServerStartsThere) {
  if (env("VDO_TEST_MYSQL_HOST").empty()) {
    if (!env("CI").empty()) FAIL() << "MariaDB test server missing: VDO_TEST_MYSQL_HOST is not set under CI";
    GTEST_SKIP() << "MariaDB test server not configured (VDO_TEST_MYSQL_HOST unset); scripts/test.sh starts one";
  }
  // A database of its own: the program's first start seeds a company and an
  // administrator, which other tests' shared tables must not see.
  const std::string database = "vdo_start_" + std::to_string(::getpid());
  ASSERT_TRUE(mariadb_run("DROP DATABASE IF EXISTS " + database + "; CREATE DATABASE " + database +
                          " CHARACTER SET cp1256 COLLATE cp1256_general_ci"));
  Temp_Dir temp("vdo_program");
  ASSERT_TRUE(temp.ok());
  const std::string data = temp.file("data");
  ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
  // The file's password form: each character's code plus 127 (the reader
  // swaps the two halves of the byte range back).
  std::string password;
  for (unsigned char c : env("VDO_TEST_MYSQL_PASSWORD"))
    password += (password.empty() ? "" : ";") + std::to_string(c < 129 ? c + 127u : c - 127u);
  {
    std::ofstream file(data + "/OrvaneINI.CFG", std::ios::binary);
    file << "[MAIN]\r\nDRIVER=MYSQL\r\nSERVER=" << env("VDO_TEST_MYSQL_HOST") << ":" << env("VDO_TEST_MYSQL_PORT")
         << "\r\nDATABASE=" << database << "\r\nUSER=" << env("VDO_TEST_MYSQL_USER") << "\r\nPASSWORD=" << password
         << "\r\n";
  }
  const std::string shot = temp.file("main.png");
  const std::string admin = "VDO_FIRST_ADMIN_PASSWORD=Start-123 VDO_LOGIN_PASSWORD=Start-123";
  const Outcome first = run_vdo(admin, {data, "01", "001", "--screenshot", shot});
  EXPECT_EQ(first.status, 0) << first.output;
  const Outcome second = run_vdo("VDO_LOGIN_PASSWORD=Start-123", {data, "01", "001", "--screenshot", shot});
  EXPECT_EQ(second.status, 0) << second.output;
  std::ifstream made(data + "/vdo.db");
  EXPECT_FALSE(made.good()) << "no embedded database beside the server's";
  mariadb_run("DROP DATABASE IF EXISTS " + database);
}

}  // namespace
}  // namespace vdo
