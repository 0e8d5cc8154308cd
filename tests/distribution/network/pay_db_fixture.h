// What the payment tests share: the network session with the company's
// distribution tables, session transactions over the test's connection,
// net-bonus rows, payments and service centres written as fixture data,
// payment rows for the writer, the payments read back with plain SQL, and
// stations: child processes on connections of their own.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "distribution/network/month_bonus_fixture.h"
#include "distribution/network/network_db_fixture.h"
#include "distribution/network/pay_once.h"

namespace vdo::testing_distr {

class Pay_Db_Test : public Network_Db_Test {
 protected:
  void SetUp() override {
    Network_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    trans_.db = db_.get();
    session_.keep_error_no = true;
    previous_trans_ = Register_Session_Trans_State(&trans_);
    previous_log_ = Register_Err_Log_Writer(&log_);
    registered_pay_ = true;
  }
  void TearDown() override {
    Set_Pay_Once_Seam(nullptr);
    if (registered_pay_) {
      Register_Err_Log_Writer(previous_log_);
      Register_Session_Trans_State(previous_trans_);
    }
    Network_Db_Test::TearDown();
  }

  void make_pay_company(const std::string& comp) { ASSERT_TRUE(make_network(comp)); }

  // A net-bonus row written as the bonus run writes it.
  void add_net(const std::string& distr, const std::string& month, const std::string& type, long double amount,
               const std::string& status = "0", const std::string& exp_date = "", const std::string& aname = "",
               const std::string& lname = "") {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Date_Fld("PERIOD_DATE", month);
    rec.Add_Text_Fld("BONUS_TYPE", type);
    rec.Add_Num_Fld("TRANS_AMOUNT", amount);
    rec.Add_Num_Fld("BONUS_AMOUNT", amount);
    rec.Add_Text_Fld("TRANS_STATUS", status);
    rec.Add_Date_Fld("EXP_DATE", exp_date);
    rec.Add_Text_Fld("ANAME", aname);
    rec.Add_Text_Fld("LNAME", lname);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_DISTR_NET_BONUS_TBL", rec), 0) << distr << " " << month;
  }
  // A stored payment, written as fixture data (not through the writer).
  void add_paid(const std::string& voucher, const std::string& distr, const std::string& month,
                const std::string& type, long double amount, const std::string& centre = "C1",
                const std::string& doc_date = "2024-04-02", const std::string& id_card = "",
                const std::string& remark = "") {
    O_Flds rec;
    rec.Add_Text_Fld("DS_PAY_FOR_DISTR", voucher);
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Date_Fld("PERIOD_DATE", month);
    rec.Add_Text_Fld("BONUS_TYPE", type);
    rec.Add_Num_Fld("PAID_AMOUNT", amount);
    rec.Add_Text_Fld("SL_LOC_ID", centre);
    rec.Add_Date_Fld("DOC_DATE", doc_date);
    rec.Add_Text_Fld("ID_CARD", id_card);
    rec.Add_Text_Fld("ANAME", remark);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_PAY_FOR_DISTR_TBL", rec), 0) << voucher;
  }
  void add_centre(const std::string& id, const std::string& aname, const std::string& lname) {
    O_Flds rec;
    rec.Add_Text_Fld("SL_LOC_ID", id);
    rec.Add_Text_Fld("ANAME", aname);
    rec.Add_Text_Fld("LNAME", lname);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_SALES_LOCATIONS_TBL", rec), 0) << id;
  }

  // A payment row for the writer; the amount as its text.
  static std::unique_ptr<O_Flds> pay_row(const std::string& voucher, const std::string& distr,
                                         const std::string& month, const std::string& type,
                                         const std::string& amount) {
    auto rec = std::make_unique<O_Flds>();
    rec->Add_Text_Fld("DS_PAY_FOR_DISTR", voucher);
    rec->Add_Text_Fld("DISTR_ID", distr);
    rec->Add_Date_Fld("PERIOD_DATE", month);
    rec->Add_Text_Fld("BONUS_TYPE", type);
    rec->Add_Text_Fld("PAID_AMOUNT", amount);
    rec->Add_Text_Fld("SL_LOC_ID", "C1");
    rec->Add_Date_Fld("DOC_DATE", "2024-04-05");
    rec->Add_Text_Fld("DETAILED", "N");
    return rec;
  }
  // Pays one row in a session transaction of the test's own; the status.
  int pay(const std::string& voucher, const std::string& distr, const std::string& month, const std::string& type,
          const std::string& amount, T_Pay_Refusal* refusal = nullptr) {
    auto rec = pay_row(voucher, distr, month, type, amount);
    EXPECT_EQ(Start_Session_Trans(kSession), 0);
    const int rc = Write_Pay_Voucher(kSession, {rec.get()}, refusal);
    const int ended = End_Session_Trans(kSession);
    EXPECT_EQ(trans_.depth, 0);
    return rc != 0 ? rc : ended;
  }

  // The payments stored, "distributor|month|type|voucher|amount", in order.
  std::vector<std::string> payments(const std::string& where = "") {
    std::vector<std::string> rows;
    Db_Result r = select("SELECT DISTR_ID, PERIOD_DATE, BONUS_TYPE, DS_PAY_FOR_DISTR, PAID_AMOUNT FROM " +
                         physical("DS_PAY_FOR_DISTR_TBL") + (where.empty() ? "" : " WHERE " + where) +
                         " ORDER BY DISTR_ID, PERIOD_DATE, BONUS_TYPE, DS_PAY_FOR_DISTR");
    for (r.first(); !r.eof(); r.next()) {
      std::string amount = r.value(4).text;
      Decimal d;
      if (Text2Dec(amount, d) == 0) amount = Dec2Text(d);
      rows.push_back(r.value(0).text + "|" + r.value(1).text.substr(0, 10) + "|" + r.value(2).text + "|" +
                     r.value(3).text + "|" + amount);
    }
    return rows;
  }

  // ---- Stations

  // Runs `body` in a child process as station `n`, on a connection of its
  // own (the parent's connections stay untouched: the child never uses,
  // closes or frees them and ends by _exit). The body writes what it has to
  // tell into `out`, which the parent reads with `finish_station`.
  struct Station {
    pid_t pid = -1;
    std::string out_file;
  };
  Station start_station(int n, const std::function<void(std::ostream& out)>& body) {
    Station station;
    station.out_file = dir_.string() + "/station" + std::to_string(n) + ".out";
    station.pid = fork();
    if (station.pid != 0) return station;
    // The child's connection object counts as another session's, so that it
    // gets a driver connection of its own; its row ids carry its own
    // instance id.
    Main_Data().single_session = false;
    Set_Instance_Id("T$SA0" + std::to_string(n));
    auto own = std::make_unique<O_DB_Info>();
    own->Setsession_id(std::string(kSession) + "-S" + std::to_string(n));
    own->assign_from_db_data(record_);
    session_.db = own.get();
    trans_.db = own.get();
    session_.user = "U" + std::to_string(n);
    {
      std::ofstream out(station.out_file);
      body(out);
    }
    own->Close_DB();
    _exit(0);
  }
  // Waits for the station's end; what it wrote.
  static std::string finish_station(const Station& station) {
    int status = 0;
    waitpid(station.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station " << station.pid;
    std::ifstream in(station.out_file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  Err_Log_Recorder log_;
  O_Err_Log_Writer* previous_log_ = nullptr;
  bool registered_pay_ = false;
};

// A one-byte signal between a station and the test: `send` from one side,
// `receive` on the other (false when the sender ended first).
struct Signal {
  int fds[2] = {-1, -1};
  Signal() { EXPECT_EQ(pipe(fds), 0); }
  ~Signal() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  void send() const {
    const char byte = 's';
    if (write(fds[1], &byte, 1) != 1) _exit(3);
  }
  bool receive() const {
    char byte = 0;
    return read(fds[0], &byte, 1) == 1;
  }
  // In the parent once every station is started: its own ends of the pipe
  // so that a station that ended is seen.
  void close_writer() {
    close(fds[1]);
    fds[1] = -1;
  }
};

}  // namespace vdo::testing_distr
