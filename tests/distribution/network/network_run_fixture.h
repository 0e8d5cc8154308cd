// What the tests of the network runs (code rebuild, subtree move) share:
// the network fixture with the session keeping its transactions and error
// number over the test's connection, the error log caught, and the stored
// rows read back with the test's own SQL.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/err_log.h"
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
