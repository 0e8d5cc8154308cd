// The record-in-use registry: a table of check and lock cases on both
// engines (other instances' rows written as they would be), a lock inside
// a failing save, and program instances as real processes on a SQLite file
// in a temporary data path: a code another live instance holds, rows of
// ended instances removed at start, and two instances locking one code at
// the same moment. Rows are read back with plain SQL.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/session_info.h"
#include "data/db/result.h"
#include "data/session_trans.h"
#include "data/transactions.h"
#include "forms/engine/rec_in_use.h"
#include "session/basic_session.h"
#include "session/instance_marker.h"
#include "session/session_db_fixture.h"

extern char** environ;

namespace vdo {
namespace {

using testing_session::Session_Db_Test;

// A program instance (instance/rec_holder.cpp) the test talks to through
// its standard input and output.
class Holder_Process {
 public:
  bool start(const std::vector<std::string>& args) {
    int in[2], out[2];
    // Close-on-exec: a second instance must not hold the first one's input open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::string path = VDO_FORMS_REC_HOLDER_PROGRAM;
    std::vector<std::string> copies = args;
    std::vector<char*> argv{path.data()};
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = fdopen(out[0], "r");
    return rc == 0 && from_ != nullptr;
  }
  // The next line the instance prints ("" at its end).
  std::string line() {
    char buffer[256];
    if (from_ == nullptr || std::fgets(buffer, sizeof buffer, from_) == nullptr) return "";
    std::string text = buffer;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  void say(const std::string& text) {
    const std::string line = text + "\n";
    if (write(to_, line.data(), line.size()) < 0) ADD_FAILURE() << "cannot write to the instance";
  }
  // Ends the input and waits for the exit; its status.
  int finish() {
    if (to_ >= 0) close(to_);
    to_ = -1;
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    if (from_ != nullptr) std::fclose(from_);
    from_ = nullptr;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Holder_Process() { finish(); }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  FILE* from_ = nullptr;
};

class Rec_In_Use_Test : public Session_Db_Test {
 protected:
  void SetUp() override {
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    table_ = sys_table("S_CONCURENCY_TBL", "COMP_ID");
    saved_instance_ = Instance_Id();
    Set_Instance_Id("T$RU01");
    Set_Session_Comp_Id(id_, prefix_);
    Set_Session_User_Id(id_, "U1");
  }
  void TearDown() override {
    Set_Instance_Id(saved_instance_);
    Session_Db_Test::TearDown();
  }

  // A row of the registry as another instance writes it.
  void add_row(const std::string& instance, const std::string& user, const std::string& code) {
    Sql_Statement insert("INSERT INTO " + table_ +
                         " (S_SERIAL, COMP_ID, DICT_ID, FORM_ID, DICT_VALUE, INSTANCEID, USER_ID)"
                         " VALUES (:S, :C, 'RU_DOC', 'RU_FORM', :V, :I, :U)");
    insert.bind_text("S", prefix_ + instance + code);
    insert.bind_text("C", prefix_);
    insert.bind_text("V", code);
    insert.bind_text("I", instance);
    insert.bind_text("U", user);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  // Rows of the company (of the code, of the instance when given).
  int rows(const std::string& code = "", const std::string& instance = "") {
    std::string sql = "SELECT COUNT(*) FROM " + table_ + " WHERE COMP_ID = :C";
    if (!code.empty()) sql += " AND DICT_VALUE = :V";
    if (!instance.empty()) sql += " AND INSTANCEID = :I";
    Sql_Statement select(sql);
    select.bind_text("C", prefix_);
    if (!code.empty()) select.bind_text("V", code);
    if (!instance.empty()) select.bind_text("I", instance);
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }

  std::string table_;
  std::string saved_instance_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Rec_In_Use_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Rec_In_Use_Test, CheckAndLockAnswerByHolderUserAndInstance) {
  add_row("T$RU02", "U2", "HELD-U2");    // another instance, another user
  add_row("T$RU03", "U1", "HELD-U1");    // another instance, the same user
  add_row("T$RU01", "U1", "MINE");       // this instance
  add_row("T$RU02", "U2", "Q'\"--;%");  // a code of quotes and SQL marks
  struct Case {
    const char* name;
    const char* dict;
    const char* code;
    T_Logic others_only;
    int check;
  };
  const Case cases[] = {
      {"held by another user", "RU_DOC", "HELD-U2", kLogicFalse, kErr_Rec_In_Use},
      {"held by another user, others only", "RU_DOC", "HELD-U2", kLogicTrue, kErr_Rec_In_Use},
      {"held by the same user", "RU_DOC", "HELD-U1", kLogicFalse, kErr_Rec_In_Use},
      {"held by the same user, others only", "RU_DOC", "HELD-U1", kLogicTrue, 0},
      {"dictionary id in lower case", "ru_doc", "HELD-U2", kLogicFalse, kErr_Rec_In_Use},
      {"free code", "RU_DOC", "FREE", kLogicFalse, 0},
      {"another dictionary", "RU_OTHER", "HELD-U2", kLogicFalse, 0},
      {"empty dictionary id", "", "HELD-U2", kLogicFalse, 0},
      {"quoted code held", "RU_DOC", "Q'\"--;%", kLogicFalse, kErr_Rec_In_Use},
      {"a prefix of the quoted code", "RU_DOC", "Q'", kLogicFalse, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check_Rec_In_Use(id_, c.dict, c.code, c.others_only), c.check) << c.name;

  // Locking twice leaves one row; a code another instance holds backs out
  // (this instance's row goes with it) whoever its user is.
  EXPECT_EQ(Lock_Rec(id_, "DS", "RU_DOC", "RU_FORM", "NEW"), 0);
  EXPECT_EQ(Lock_Rec(id_, "DS", "ru_doc", "ru_form", "NEW"), 0);
  EXPECT_EQ(rows("NEW", "T$RU01"), 1);
  EXPECT_EQ(Lock_Rec(id_, "DS", "RU_DOC", "RU_FORM", "HELD-U1"), kErr_Rec_In_Use);
  EXPECT_EQ(rows("HELD-U1", "T$RU01"), 0);
  EXPECT_EQ(Lock_Rec(id_, "DS", "", "RU_FORM", "X"), 0);
  EXPECT_EQ(Get_Session_Error_No(id_), 0);

  // Unlocking takes this instance's rows of the screen only.
  EXPECT_EQ(Lock_Rec(id_, "DS", "RU_DOC", "RU_OTHER_FORM", "KEEP"), 0);
  EXPECT_EQ(Unlock_Form_Recs(id_, "ru_form"), 0);
  EXPECT_EQ(rows("NEW"), 0);
  EXPECT_EQ(rows("MINE"), 0);
  EXPECT_EQ(rows("KEEP"), 1);
  EXPECT_EQ(rows("HELD-U2"), 1);
  // Clearing empties the whole table: only on a file of this test's own.
  if (GetParam() == test_engines::Engine::sqlite) {
    EXPECT_EQ(Clear_Concurency_Recs(id_), 0);
    EXPECT_EQ(rows(), 0);
  }
}

TEST_P(Rec_In_Use_Test, ALockInsideAFailingSaveKeepsItsNumberAndCommitsNothing) {
  ASSERT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(Lock_Rec(id_, "DS", "RU_DOC", "RU_FORM", "IN-SAVE"), 0);
  EXPECT_EQ(Session_In_Transaction(id_), 1) << "the lock's transaction is nested in the save's";
  // The save fails after the lock: its number stays through the unlock.
  Set_Session_Error_No(id_, -1170);
  EXPECT_NE(Unlock_Form_Recs(id_, "RU_OTHER"), 0);
  EXPECT_EQ(Get_Session_Error_No(id_), -1170);
  EXPECT_EQ(End_Session_Trans(id_), -1170);
  EXPECT_EQ(rows("IN-SAVE"), 0);

  // A lock that is refused inside a save fails the save.
  add_row("T$RU02", "U2", "TAKEN");
  ASSERT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(Lock_Rec(id_, "DS", "RU_DOC", "RU_FORM", "FIRST"), 0);
  EXPECT_EQ(Lock_Rec(id_, "DS", "RU_DOC", "RU_FORM", "TAKEN"), kErr_Rec_In_Use);
  EXPECT_EQ(Get_Session_Error_No(id_), kErr_Rec_In_Use);
  EXPECT_EQ(End_Session_Trans(id_), kErr_Rec_In_Use);
  EXPECT_EQ(rows("FIRST"), 0);
  EXPECT_EQ(rows("TAKEN"), 1);
}

// Program instances as processes: SQLite only (a temporary data path).
class Rec_In_Use_Instances_Test : public Rec_In_Use_Test {
 protected:
  Holder_Process& holder(const std::string& instance, const std::string& user, const std::string& code) {
    holders_.emplace_back(std::make_unique<Holder_Process>());
    Holder_Process& process = *holders_.back();
    EXPECT_TRUE(process.start({folder_ + "inst_" + instance, record_.Sql_DB_Name, data_path(), instance, prefix_,
                               user, code}));
    EXPECT_EQ(process.line(), "ready");
    return process;
  }
  std::string data_path() {
    std::string path = Get_Session_Path(id_);
    if (!path.empty() && path.back() == '/') path.pop_back();
    return path;
  }
  std::vector<std::unique_ptr<Holder_Process>> holders_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Rec_In_Use_Instances_Test, ::testing::Values(test_engines::Engine::sqlite),
                         test_engines::engine_name);

TEST_P(Rec_In_Use_Instances_Test, AnotherLiveInstanceHoldsItsCodeUntilItEnds) {
  Holder_Process& other = holder("T$RU05", "U2", "DOC-1");
  other.say("lock");
  ASSERT_EQ(other.line(), "lock 0");
  EXPECT_EQ(Check_Rec_In_Use(id_, "RU_DOC", "DOC-1", kLogicTrue), kErr_Rec_In_Use);
  EXPECT_EQ(Lock_Rec(id_, "DS", "RU_DOC", "RU_FORM", "DOC-1"), kErr_Rec_In_Use);

  // Start-up of an instance: rows of an instance whose marker file is
  // there but unlocked, and of one without a marker, go; the live one's
  // stay.
  O_Instance_Marker ended;
  ASSERT_EQ(ended.Take(data_path() + "/T$RU06"), 0);
  ended.Release();
  add_row("T$RU06", "U3", "ENDED");
  add_row("T$RU07", "U3", "GONE");
  EXPECT_EQ(Remove_Stale_Recs(id_), 0);
  EXPECT_EQ(rows("ENDED"), 0);
  EXPECT_EQ(rows("GONE"), 0);
  EXPECT_EQ(rows("DOC-1", "T$RU05"), 1);

  // The instance ends without releasing: the next start removes its rows
  // although its marker file stays.
  EXPECT_EQ(other.finish(), 0);
  EXPECT_EQ(rows("DOC-1", "T$RU05"), 1);
  EXPECT_EQ(Remove_Stale_Recs(id_), 0);
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(Check_Rec_In_Use(id_, "RU_DOC", "DOC-1", kLogicFalse), 0);

  // No live marker at all: every row goes.
  add_row("T$RU08", "U3", "ANY");
  EXPECT_EQ(Remove_Stale_Recs(id_), 0);
  EXPECT_EQ(rows(), 0);
}

TEST_P(Rec_In_Use_Instances_Test, TwoInstancesLockingOneCodeAtOnceLeaveOneHolder) {
  Holder_Process& first = holder("T$RU11", "U1", "SAME");
  Holder_Process& second = holder("T$RU12", "U2", "SAME");
  first.say("lock");
  second.say("lock");
  const std::string answers[] = {first.line(), second.line()};
  EXPECT_EQ(std::count(std::begin(answers), std::end(answers), "lock 0"), 1) << answers[0] << " / " << answers[1];
  EXPECT_EQ(std::count(std::begin(answers), std::end(answers), "lock -1160"), 1) << answers[0] << " / " << answers[1];
  EXPECT_EQ(rows("SAME"), 1);
}

}  // namespace
}  // namespace vdo
