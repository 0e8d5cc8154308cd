// The table bands' database fixture: a session over a temporary SQLite
// file or the MariaDB test server, a LINES table, the database's own sums
// and a report whose table prints NO, CODE, NAME and two summed numbers.
#pragma once

#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "core/codec.h"
#include "core/decimal.h"
#include "core/globals.h"
#include "data/db_info.h"
#include "data/dict_list.h"
#include "data/query.h"
#include "data/table_info.h"
#include "data/table_info_entry.h"
#include "data/table_names.h"
#include "kit/dict_builders.h"
#include "kit/engine_fixture.h"
#include "kit/temp_dir.h"
#include "kit/test_scope.h"
#include "kit/test_services.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "reports/engine/pdf_readers.h"
#include "reports/engine/report_page_paint.h"
#include "session/users.h"

namespace vdo {


// Builds the ground that table band tests stand on and leaves firing the report to them. SetUp
// registers a session over the engine's database and creates the LINES table; a test then fills it
// with insert, takes a Run from make_run, changes what it needs and calls FireReport. Expected
// totals come from the database through sql_sum, and dec_of and dec_of_text bring printed numbers
// and database texts to the same Decimal type for comparison. The session id has to match in the
// services, the database info and the dictionaries a test adds.
constexpr const char* kTbl_Session = "RTBL1";
constexpr const char* kTbl_Comp = "01";

// Only kTbl_Session is served; for another id the pointers are null and the driver comes from the
// base class. db points to the object owned by the fixture's db_, which SetUp assigns before
// registering the session.
class Table_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == kTbl_Session ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == kTbl_Session ? db : nullptr;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == kTbl_Session ? kTbl_Comp : ""; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return id == kTbl_Session ? &lists : nullptr;
  }
  std::string driver;
  O_DB_Info* db = nullptr;
  o_comp_dict_lists lists{kTbl_Session};
};

// Lets a test choose the page height and so how many rows fit before a break; make_run writes
// inches ahead of the run.
class Query_Page_Host : public O_Report_Host {
 public:
  double Printer_Page_Height_In_Inch() override { return inches; }
  double inches = 11;
};

// The user's site settings for one test.
class Site_User {
 public:
  // The initializers read the user's old settings before the body overwrites them. The destructor
  // puts them back, so nested objects must end in reverse order, as scoped locals do.
  Site_User(T_Logic prefixed, const std::string& site)
      : was_prefixed_(Current_User().Site_is_Prefix()), was_site_(Current_User().Site_Id()) {
    Current_User().SetSite_is_Prefix(prefixed);
    Current_User().SetSite_Id(site);
  }
  ~Site_User() {
    Current_User().SetSite_is_Prefix(was_prefixed_);
    Current_User().SetSite_Id(was_site_);
  }

 private:
  T_Logic was_prefixed_;
  std::string was_site_;
};

inline Dict_Spec table_dict_spec(const char* id, const char* code_field = "CODE") {
  Dict_Spec spec;
  spec.id = id;
  spec.code_fields = {code_field};
  return spec;
}

inline Decimal dec_of_text(const std::string& text) {
  Decimal d;
  Text2Dec(text, d);
  return d;
}

// Takes the number an element holds, while dec_of_text takes the text the database returns;
// comparing the two as Decimal avoids comparing a binary fraction with a decimal one.
inline Decimal dec_of(long double value) {
  Decimal d;
  Num2Dec(value, d);
  return d;
}

class Report_Table_Test : public Engine_Fixture {
 protected:
  Report_Table_Test() : Engine_Fixture("T", "report_table.db", "vdo_report_table") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    // An ASSERT or skip in the base SetUp ends only that call. Without this test the setup would
    // go on with a record_ that may not be filled.
    if (HasFatalFailure() || IsSkipped()) return;
    scope_ = std::make_unique<Test_Scope>();
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kTbl_Session);
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    saved_ = Register_Test_Services(&session_);
    Set_Default_Session_Id(kTbl_Session);
    table_ = prefix_ + "LINES";
    drop_later(table_);
    run_setup("CREATE TABLE " + table_ +
              " (NO INT, CODE VARCHAR(20), NAME VARCHAR(60), BRANCH VARCHAR(20), AMOUNT DECIMAL(14,2),"
              " QTY DECIMAL(14,3))");
  }
  void TearDown() override {
    // An early return in SetUp leaves scope_ null and saved_ unfilled, and then there is nothing
    // to restore.
    if (scope_) Restore_Test_Services(saved_);
    scope_.reset();
    Engine_Fixture::TearDown();
  }

  void insert(int no, const std::string& code, const std::string& name, const std::string& branch,
              const std::string& amount, const std::string& qty) {
    Sql_Statement insert("INSERT INTO " + table_ +
                         " (NO, CODE, NAME, BRANCH, AMOUNT, QTY) VALUES (:N, :C, :M, :B, :A, :Q)");
    // Numbers travel as decimal text, so an amount such as 37.57 is not rounded through a binary
    // float before the database stores it.
    insert.bind_text("N", std::to_string(no));
    insert.bind_text("C", code);
    insert.bind_text("M", name);
    insert.bind_text("B", branch);
    insert.bind_text("A", amount);
    insert.bind_text("Q", qty);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  // The database's sum of a column over rows NO from .. to (all when from
  // is 0), as a decimal.
  Decimal sql_sum(const std::string& column, int from = 0, int to = 0) {
    Sql_Statement sum("SELECT SUM(" + column + ") FROM " + table_ + (from > 0 ? " WHERE NO BETWEEN :F AND :T" : ""));
    // The placeholders are in the SQL only when a range was asked for, so they are bound only
    // then. BETWEEN takes in both ends.
    if (from > 0) {
      sum.bind_text("F", std::to_string(from));
      sum.bind_text("T", std::to_string(to));
    }
    Db_Result result;
    EXPECT_TRUE(setup_->select(sum, result)) << setup_->last_error().message;
    return result.is_empty() ? Decimal() : dec_of_text(result.value(0).text);
  }

  // A report over the rows with a table: NO, CODE (a code of the
  // dictionary), NAME, and two summed numbers.
  struct Run {
    // Members are destroyed from the last to the first: the columns go before their table, the
    // table before the report, and the report before the query and host it points to. Keep this
    // order when adding members.
    Query_Page_Host host;
    O_Query query;
    O_Report report;
    std::unique_ptr<o_rep_table> table;
    std::unique_ptr<O_Rep_Num_Column> no, amount, qty;
    std::unique_ptr<O_Rep_ID_Column> code;
    std::unique_ptr<O_Rep_Text_Column> name;
  };
  std::unique_ptr<Run> make_run(double inches, const std::string& dict_id = "") {
    // The Run lives on the heap because the report and the table keep addresses of its members;
    // moving the unique_ptr leaves those addresses valid.
    auto run = std::make_unique<Run>();
    run->host.inches = inches;
    run->query.set_db_info(db_.get());
    run->query.SetSQL({"SELECT NO, CODE, NAME, BRANCH, AMOUNT, QTY FROM " + table_ + " ORDER BY NO"});
    run->report.SetHost(&run->host);
    run->report.SetReportWidth(700);
    run->table = std::make_unique<o_rep_table>(&run->report.Panel());
    run->table->SetName("Lines");
    run->table->Query = &run->query;
    run->table->Footer_Draw = kLogicTrue;
    // Each call attaches a new column to the table at once, so the order of the calls below
    // matters: QTY is made last and is the column that takes spare width.
    auto number = [&](const char* id, int dec) {
      auto column = std::make_unique<O_Rep_Num_Column>(run->table.get());
      column->SetId(id);
      column->SetName(id);
      column->SetFld_Name(id);
      column->Format().SetDec(dec);
      column->SetWidth(90);
      column->Caption.Assign(id, id);
      return column;
    };
    run->no = number("NO", 0);
    run->code = std::make_unique<O_Rep_ID_Column>(run->table.get());
    run->code->SetId("CODE");
    run->code->SetName("CODE");
    run->code->SetFld_Name("CODE");
    run->code->SetDict_Id(dict_id);
    run->name = std::make_unique<O_Rep_Text_Column>(run->table.get());
    run->name->SetId("NAME");
    run->name->SetName("NAME");
    run->name->SetFld_Name("NAME");
    run->name->SetWidth(200);
    run->code->Caption.Assign("CODE", "CODE");
    run->name->Caption.Assign("NAME", "NAME");
    run->amount = number("AMOUNT", 2);
    // Only AMOUNT and QTY are summed; NO is numeric too but gets no total.
    run->amount->make_column_summed();
    run->qty = number("QTY", 3);
    run->qty->make_column_summed();
    return run;
  }

  std::unique_ptr<Test_Scope> scope_;
  std::unique_ptr<O_DB_Info> db_;
  Table_Session session_;
  Saved_Services saved_;
  std::string table_;
};

}  // namespace vdo
