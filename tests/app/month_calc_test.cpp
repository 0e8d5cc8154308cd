// The command-line entry of the monthly bonus run as a process: what it
// prints and its exit status when its arguments or its data folder do not
// let it start, and on a data folder the desktop program made: a bad
// period, a missing or wrong password and an unknown company; then, on an
// embedded and on a MariaDB data folder the program made, a run over a plan
// and a dozen distributors the test writes into the program's tables.
// The run's figures are tested in process (tests/distribution/network).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/db/statement.h"
#include "data/test_engines.h"
#include "distribution/network/bonus_network.h"
#include "kit/server_data_folder.h"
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

TEST(Month_Calc_Entry, PrintsItsUsageOrRefusesToStartWithoutItsArgumentsOrADatabase) {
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
      {"asked for its usage", {"--help"}, 0, "usage: vdo-month-calc DATA_FOLDER COMPANY USER PERIOD [-]"},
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
      // The program's first start made the distribution tables, which the
      // run names as the program did: with nobody entered it calculates
      // nothing and succeeds.
      {"a company with nobody entered", password, "", {data, "01", "001", "7"}, 0,
       "Month bonus run: status 0, 0 distributors loaded"},
      {"the password read from standard input", "", "Start-123\n", {data, "01", "001", "7", "-"}, 0,
       "Month bonus run: status 0"},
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


using test_engines::Engine;

// The catalogue ids of the tables the run reads and writes: a program names
// a company's table by its prefix, the company and this id.
const std::map<std::string, std::string>& Run_Table_Ids() {
  static const std::map<std::string, std::string> ids = {
      {"DS_BP_BONUS_TBL", "AZ8"},        {"DS_QUAL_UNIT_TBL", "AZ7"},
      {"DS_QUAL_GRP_TBL", "AZ71"},       {"DS_QUAL_GRP_UNITS_TBL", "AZ72"},
      {"DS_DISTR_TYPE_TBL", "AZ3"},      {"DS_DISTR_TYPE_DETAIL_TBL", "AZ31"},
      {"DS_DISTR_TBL", "AZ1"},           {"AR_INV_TBL", "87"},
      {"DS_DISTR_BONUS_DEDUCT_TBL", "DSD"}, {"DS_DISTR_PERIOD_TBL", "DSA0"},
      {"DS_MONTH_CALC_DISTR_TBL", "AZA1"}, {"DS_MONTH_DISTR_NET_BONUS_TBL", "AZA11"}};
  return ids;
}

// The month run on a data folder the desktop program made, on each engine.
class Month_Calc_Run : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    data_ = folder_.file("data");
    if (GetParam() == Engine::mariadb) {
      VDO_SKIP_WITHOUT_MARIADB();
      make_mariadb_folder();
      if (HasFatalFailure()) return;
    }
    // The first start makes the folder (or the server's tables), company 01
    // and its administrator 001.
    const Outcome made = run_entry({data_, "01", "001", "--screenshot", folder_.file("main.png")},
                                   "VDO_FIRST_ADMIN_PASSWORD=Start-123 " + kPassword, "", VDO_PROGRAM);
    ASSERT_EQ(made.status, 0) << made.output;
    if (GetParam() == Engine::sqlite) params_ = Connect_Params{"SQLITE", "", 0, data_ + "/vdo.db", "", ""};
    db_ = make_db_connection(params_);
    ASSERT_TRUE(db_->open()) << db_->last_error().message;
    std::vector<std::string> tables;
    ASSERT_TRUE(db_->table_names(tables)) << db_->last_error().message;
    for (const auto& [name, id] : Run_Table_Ids()) {
      std::vector<std::string> found;
      for (const std::string& table : tables) {
        std::string upper = table;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper.size() > id.size() + 1 && upper.compare(upper.size() - id.size(), id.size(), id) == 0 &&
            std::isdigit(static_cast<unsigned char>(upper[upper.size() - id.size() - 1])) != 0)
          found.push_back(table);
      }
      ASSERT_EQ(found.size(), 1u) << name << " (" << id << "): the program made it once";
      physical_[name] = found[0];
    }
  }

  void TearDown() override { db_.reset(); }

  // Monthly periods of module "SA" from 2024-01-01, open up to 12, and a
  // plan with a dozen distributors and their July purchases.
  void write_run_data() {
    ASSERT_TRUE(db_->execute(Sql_Statement("DELETE FROM A000032C WHERE MODULE_ID = 'SA' AND COMP_ID = '01'")))
        << db_->last_error().message;
    ASSERT_TRUE(db_->execute(Sql_Statement(
        "INSERT INTO A000032C (MODULE_ID, COMP_ID, YEAR_START, START_OPEN, FIRST_OPEN, LAST_OPEN, PER_LEN, DATE_TYPE)"
        " VALUES ('SA', '01', '2024-01-01', 1, 1, 12, 12, 1)")))
        << db_->last_error().message;
    bonus_network::T_Made made;
    std::string error;
    ASSERT_TRUE(bonus_network::Write_Bonus_Network(*db_, names(), 12, 7, &made, &error)) << error;
  }

  // A database of its own on the test server, named by the folder's
  // connection file.
  void make_mariadb_folder() {
    std::string error;
    ASSERT_TRUE(server_.make(data_, "vdo_start_month_" + std::to_string(::getpid()), error)) << error;
    params_ = server_.params();
  }

  bonus_network::Table_Names names() const {
    return [this](const std::string& table) {
      const auto it = physical_.find(table);
      return it == physical_.end() ? std::string("NO_TABLE_" + table) : it->second;
    };
  }

  // One number the statement selects; -1 when it cannot be read.
  long double number(const std::string& sql) {
    Db_Result result;
    if (!db_->select(Sql_Statement(sql), result) || result.eof()) return -1;
    return bonus_network::number(result.value(0));
  }

  const std::string kPassword = "VDO_LOGIN_PASSWORD=Start-123";
  Temp_Dir folder_{"vdo_month_calc"};
  std::string data_;
  Server_Data_Folder server_;
  Connect_Params params_;
  std::unique_ptr<Db_Connection> db_;
  std::map<std::string, std::string> physical_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Month_Calc_Run, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

// Periods of module "SA", a plan (ladder, qualification groups, types), a
// dozen distributors and their July purchases written with the test's own
// SQL into the tables as the program named them; the run of period 7 writes
// a month row per distributor whose points the recursive SQL confirms and
// the net bonuses it prints the total of; a second run replaces them.
TEST_P(Month_Calc_Run, CalculatesAPeriodOnTheProgramsTablesAndASecondRunReplacesIt) {
  write_run_data();
  if (HasFatalFailure()) return;
  std::string error;

  const std::string month_rows = "SELECT COUNT(*) FROM " + physical_["DS_MONTH_CALC_DISTR_TBL"] +
                                 " WHERE PERIOD_NO = '007'";
  const std::string net_rows = "SELECT COUNT(*) FROM " + physical_["DS_MONTH_DISTR_NET_BONUS_TBL"];
  const std::string net_sum = "SELECT SUM(TRANS_AMOUNT) FROM " + physical_["DS_MONTH_DISTR_NET_BONUS_TBL"];
  long double first_net = -1;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Outcome outcome = run_entry({data_, "01", "001", "7"}, kPassword);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::size_t at = outcome.output.find("net total ");
    ASSERT_NE(at, std::string::npos) << outcome.output;
    const long double printed = std::strtold(outcome.output.c_str() + at + 10, nullptr);

    EXPECT_EQ(number(month_rows), 12) << "a month row per distributor";
    std::unordered_map<std::string, bonus_network::T_Rollup> expected;
    ASSERT_TRUE(bonus_network::Recursive_Rollup(*db_, names(), "MONTH_CALC_SEP_" + std::to_string(::getpid()),
                                                expected, &error))
        << error;
    long compared = 0;
    std::string first;
    EXPECT_EQ(bonus_network::Compare_Month_Rows(*db_, names(), expected, &compared, &first), 0) << first;
    EXPECT_EQ(compared, 12);
    EXPECT_GT(number(net_rows), 0) << "net bonuses were written";
    const long double net = number(net_sum);
    EXPECT_NEAR(static_cast<double>(net), static_cast<double>(printed), 0.01) << outcome.output;
    if (run == 1) first_net = net;
    else EXPECT_NEAR(static_cast<double>(net), static_cast<double>(first_net), 0.001) << "replaced, not added";
  }
}

// A run of the program as a child process whose standard input and output
// the test holds: started with VDO_MONTH_CALC_HOLD_AT, it says "held at
// STEP" and waits there for a line.
class Held_Run {
 public:
  Held_Run(const std::vector<std::string>& arguments, const std::string& step, const std::string& password) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(in[1]);
      close(out[0]);
      unsetenv("VDO_FIRST_ADMIN_PASSWORD");
      setenv("VDO_LOGIN_PASSWORD", password.c_str(), 1);
      setenv("VDO_MONTH_CALC_HOLD_AT", step.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      std::vector<char*> argv;
      std::string program = VDO_MONTH_CALC_PROGRAM;
      argv.push_back(program.data());
      std::vector<std::string> copies = arguments;
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Held_Run() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Reads its output until the line that says it holds; false when it
  // ended first.
  bool held() {
    std::string line;
    while (read_line(line))
      if (line.rfind("held at ", 0) == 0) return true;
    return false;
  }
  // Lets it go on and waits for its end: its exit status (-1 when it did
  // not exit).
  int finish() {
    if (to_ >= 0) {
      if (write(to_, "\n", 1) != 1) {
      }
      close(to_);
      to_ = -1;
    }
    std::string line;
    while (read_line(line)) {
    }
    int raw = 0;
    if (waitpid(pid_, &raw, 0) != pid_) return -1;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
  }
  const std::string& output() const { return output_; }

 private:
  bool read_line(std::string& line) {
    line.clear();
    char c = 0;
    while (from_ >= 0 && read(from_, &c, 1) == 1) {
      output_ += c;
      if (c == '\n') return true;
      line += c;
    }
    return !line.empty();
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  int status_ = -1;
  std::string output_;
};

// Two runs of one period started together: while the first holds (at its
// claim before its log-in, or inside its transaction between calculating
// and saving), the second is refused at once with -1160 naming the first,
// and writes nothing; the first then completes, and the rows are one run's
// (a run alone afterwards writes the same).
class Month_Calc_Two_Runs : public Month_Calc_Run {
 protected:
  // The run's rows, audit columns aside.
  std::vector<std::string> rows() {
    std::vector<std::string> all;
    const auto add = [&](const std::string& sql) {
      Db_Result result;
      EXPECT_TRUE(db_->select(Sql_Statement(sql), result)) << sql << ": " << db_->last_error().message;
      for (result.first(); !result.eof(); result.next()) {
        std::string row;
        for (int i = 0; i < static_cast<int>(result.columns().size()); ++i)
          row += (i == 0 ? "" : "|") + (result.value(i).is_null ? std::string("<null>") : result.value(i).text);
        all.push_back(row);
      }
    };
    add("SELECT DISTR_ID, PERIOD_NO, TOTAL_BP, TOTAL_BV, GRP_BV, PD_BONUS, PD_BONUS_ACTUAL, BONUS_STATUS,"
        " DISTR_STATUS, TAX_AMOUNT, MAX_TYPE_LEVEL FROM " +
        physical_["DS_MONTH_CALC_DISTR_TBL"] + " ORDER BY PERIOD_NO, DISTR_ID");
    add("SELECT DISTR_ID, PERIOD_DATE, BONUS_TYPE, TRANS_STATUS, TRANS_AMOUNT, BONUS_AMOUNT FROM " +
        physical_["DS_MONTH_DISTR_NET_BONUS_TBL"] + " ORDER BY DISTR_ID, PERIOD_DATE, BONUS_TYPE");
    add("SELECT DISTR_ID, PERIOD_NO, BP, BV FROM " + physical_["DS_DISTR_PERIOD_TBL"] + " ORDER BY DISTR_ID, PERIOD_NO");
    add("SELECT DISTR_ID, YEAR_STATUS, YEAR_DISTR_TYPE, MAX_TYPE_LEVEL, DISTR_STATUS FROM " +
        physical_["DS_DISTR_TBL"] + " ORDER BY DISTR_ID");
    return all;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Month_Calc_Two_Runs, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Month_Calc_Two_Runs, TheSecondIsRefusedAtOnceAndTheFirstWritesOneRunsRows) {
  write_run_data();
  if (HasFatalFailure()) return;
  const std::vector<std::string> arguments = {data_, "01", "001", "7"};
  for (const char* step : {"claim", "calculate"}) {
    SCOPED_TRACE(step);
    const std::vector<std::string> before = rows();
    Held_Run first(arguments, step, "Start-123");
    ASSERT_TRUE(first.held()) << first.output();
    const Outcome second = run_entry(arguments, kPassword);
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("error -1160: Object ID is used by another user: user 001, station "),
              std::string::npos)
        << second.output;
    EXPECT_EQ(rows(), before) << "the refused run wrote nothing";
    ASSERT_EQ(first.finish(), 0) << first.output();
    EXPECT_NE(first.output().find("Month bonus run: status 0"), std::string::npos) << first.output();
    const std::vector<std::string> after = rows();
    EXPECT_EQ(number("SELECT COUNT(*) FROM " + physical_["DS_MONTH_CALC_DISTR_TBL"] + " WHERE PERIOD_NO = '007'"), 12);
    const Outcome alone = run_entry(arguments, kPassword);
    ASSERT_EQ(alone.status, 0) << alone.output;
    EXPECT_EQ(rows(), after) << "one run's rows";
  }
}

}  // namespace
}  // namespace vdo
