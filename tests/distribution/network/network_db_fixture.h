// What the database tests of the network share: the distribution session
// fixture with the schema made for the test's own company, distributor rows
// written through the session, a recorder of the progress panel, and the
// clock pinned (the progress gate reads it).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/globals.h"
#include "data/statements.h"
#include "distribution/core/distr_db_fixture.h"
#include "distribution/network/network_progress.h"

namespace vdo::testing_distr {

// The captions shown, in order: "1:" or "2:" and the second-language text,
// "end" for the end.
class Progress_Recorder : public O_Network_Progress {
 public:
  void Show_Process_Caption(const std::string&, const std::string& ltext) override { shown.push_back("1:" + ltext); }
  void Show_Process_Caption2(const std::string&, const std::string& ltext) override { shown.push_back("2:" + ltext); }
  void End_Process() override { shown.push_back("end"); }
  std::vector<std::string> shown;
};

class Network_Db_Test : public Distr_Db_Test {
 protected:
  // Makes the company's distribution tables; false (and a failure) when it
  // cannot.
  bool make_network(const std::string& comp) {
    use_company(comp);
    const int rc = make_schema();
    EXPECT_EQ(rc, 0) << setup_->last_error().message;
    return rc == 0;
  }

  void add_distr(const std::string& id, const std::string& sponsor, const std::string& centre, int level, int order,
                 const std::string& icode) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", id);
    rec.Add_Text_Fld("SPONSOR_ID", sponsor);
    rec.Add_Text_Fld("SERVICE_CENTER", centre);
    rec.Add_Num_Fld("DISTR_LEVEL", level);
    rec.Add_Num_Fld("DISTR_ORDER", order);
    rec.Add_Text_Fld("ICODE", icode);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_TBL", rec), 0) << id;
  }

  void add_invoice(const std::string& distr, const std::string& date, long double bp) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Num_Fld("TOTAL_BP", bp);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0) << distr;
  }

  // A column of the distributor's row as the test's own connection reads
  // it; "<none>" without the row. `select_bound` binds its one value to :V.
  std::string distr_value(const std::string& id, const std::string& column) {
    Db_Result r = select_bound("SELECT " + column + " FROM " + physical("DS_DISTR_TBL") + " WHERE DISTR_ID = :V", id);
    if (r.is_empty()) return "<none>";
    return r.value(0).is_null ? "<null>" : r.value(0).text;
  }
  int count_bound(const std::string& sql, const std::string& value) {
    Db_Result r = select_bound(sql, value);
    return r.is_empty() ? -1 : std::atoi(r.value(0).text.c_str());
  }
  Db_Result select_bound(const std::string& sql, const std::string& value) {
    Sql_Statement statement(sql);
    statement.bind_text("V", value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    return result;
  }

  void SetUp() override {
    Distr_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    previous_progress_ = Register_Network_Progress(&progress_);
    previous_clock_ = Set_Clock_Source([] { return T_Clock_Time{2024, 5, 1, 10, 0, 0, 0}; });
    pinned_ = true;
  }
  void TearDown() override {
    if (pinned_) Set_Clock_Source(previous_clock_);
    Register_Network_Progress(previous_progress_);
    Distr_Db_Test::TearDown();
  }

  Progress_Recorder progress_;
  O_Network_Progress* previous_progress_ = nullptr;
  T_Clock_Source previous_clock_;
  bool pinned_ = false;
};

}  // namespace vdo::testing_distr
