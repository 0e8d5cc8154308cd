// What the tests of the network runs (code rebuild, subtree move) share:
// the network fixture with the session keeping its transactions and error
// number over the test's connection, the error log caught, and the stored
// rows read back with the test's own SQL.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/err_log.h"
#include "core/globals.h"
#include "distribution/network/network_progress.h"
#include "network_db_fixture.h"

namespace vdo::testing_distr {

class Err_Log_Lines : public O_Err_Log_Writer {
 public:
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    entries.push_back(std::vector<std::string>(lines.begin(), lines.end()));
    return 0;
  }
  std::vector<std::vector<std::string>> entries;
};

class Network_Run_Test : public Network_Db_Test {
 protected:
  struct Place {
    std::string sponsor, code;
    int level = 0, order = 0;
    bool operator==(const Place&) const = default;
  };
  // A distributor as the test writes it.
  struct Distr {
    std::string id, sponsor, centre;
    int level = 0, order = 0;
    std::string code;
  };

  void SetUp() override {
    Network_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    session_.keep_transactions = true;
    session_.keep_error_no = true;
    previous_log_ = Register_Err_Log_Writer(&log_);
    logging_ = true;
  }
  void TearDown() override {
    if (logging_) Register_Err_Log_Writer(previous_log_);
    Network_Db_Test::TearDown();
  }

  // Runs `run` in a child process on a connection of its own (never the
  // parent's) and kills it with SIGKILL once its save is under way: the
  // child's progress panel stops it when `stop_at(caption, caption2)` says
  // so, given the English texts of the last caption and of the second
  // caption just shown. A clock a second further at every reading lets the
  // progress gate show every caption it may. The killed run is then the
  // server's to roll back.
  void kill_run_in_save(const std::function<bool(const std::string&, const std::string&)>& stop_at,
                        const std::function<void()>& run) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      Main_Data().single_session = false;
      auto own = std::make_unique<O_DB_Info>();
      own->Setsession_id(std::string(kSession) + "-CHILD");
      own->assign_from_db_data(record_);
      session_.db = own.get();
      static long long seconds = 0;
      Set_Clock_Source([] {
        ++seconds;
        return T_Clock_Time{2024, 5, 1, 10, static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), 0};
      });
      struct Killer : O_Network_Progress {
        int ready = -1;
        std::function<bool(const std::string&, const std::string&)> stop_at;
        std::string caption;
        void Show_Process_Caption(const std::string&, const std::string& ltext) override { caption = ltext; }
        void Show_Process_Caption2(const std::string&, const std::string& ltext) override {
          if (!stop_at(caption, ltext)) return;
          char byte = 'k';
          if (write(ready, &byte, 1) != 1) _exit(2);
          for (;;) pause();
        }
        void End_Process() override {}
      } killer;
      killer.ready = ready[1];
      killer.stop_at = stop_at;
      Register_Network_Progress(&killer);
      run();
      _exit(1);  // not reached: the parent kills it first
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child reached its save";
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
  }

  // Replaces the network with the rows, in one transaction.
  void write_network(const std::vector<Distr>& rows) {
    run_setup("DELETE FROM " + physical("DS_DISTR_TBL"));
    ASSERT_EQ(db_->Start_Transaction(), 0);
    for (const Distr& d : rows) ASSERT_NO_FATAL_FAILURE(add_distr(d.id, d.sponsor, d.centre, d.level, d.order, d.code));
    ASSERT_EQ(db_->Commit_DB(), 0);
  }

  // Every distributor's sponsor, code, level and order, by id.
  std::map<std::string, Place> places() {
    std::map<std::string, Place> out;
    Db_Result r = select("SELECT DISTR_ID, SPONSOR_ID, ICODE, DISTR_LEVEL, DISTR_ORDER FROM " +
                         physical("DS_DISTR_TBL"));
    for (r.first(); !r.eof(); r.next())
      out[r.value("DISTR_ID").text] = {r.value("SPONSOR_ID").text, r.value("ICODE").text,
                                       std::atoi(r.value("DISTR_LEVEL").text.c_str()),
                                       std::atoi(r.value("DISTR_ORDER").text.c_str())};
    return out;
  }
  // Every stored column of the rows the runs touch, audit columns included,
  // one text per distributor, by id.
  std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> out;
    Db_Result r = select(
        "SELECT DISTR_ID, SPONSOR_ID, SERVICE_CENTER, ICODE, DISTR_LEVEL, DISTR_ORDER, LAST_DATE, LAST_USER, SENT "
        "FROM " + physical("DS_DISTR_TBL"));
    for (r.first(); !r.eof(); r.next()) {
      std::string row;
      for (int c = 1; c < 9; ++c) row += (r.value(c).is_null ? "<null>" : r.value(c).text) + "|";
      out[r.value(0).text] = row;
    }
    return out;
  }

  Err_Log_Lines log_;
  O_Err_Log_Writer* previous_log_ = nullptr;
  bool logging_ = false;
};

}  // namespace vdo::testing_distr
