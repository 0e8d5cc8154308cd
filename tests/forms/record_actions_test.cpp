// The delete, process and print actions on both engines: each outcome read
// back through the test's own connection, failures injected with the
// database fault plan (a refused commit), questions answered by the
// message recorder.
#include "forms/engine/record_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/session_info.h"
#include "data/db/faults.h"
#include "data/db_info.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "forms/base/report_services.h"
#include "forms/forms_test_kit.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"
#include "kit/engine_fixture.h"
#include "kit/test_services.h"

namespace vdo {
namespace {

constexpr const char* kSession = "ACT1";
constexpr const char* kComp = "01";

// One session over the test's database, with its transaction depth and
// error number.
class Action_Session : public Test_Services {
 public:
  bool known(const std::string& id) const { return id == kSession; }
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return known(id) ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return known(id) ? db : nullptr;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return known(id) ? kComp : ""; }
  int Get_Session_Error_No(const std::string& id) override { return known(id) ? error_no : 0; }
  void Set_Session_Error_No(const std::string& id, int no) override {
    if (known(id)) error_no = no;
  }
  int Session_In_Transaction(const std::string& id) override { return known(id) ? depth : 0; }
  void Set_Session_Trans_Depth(const std::string& id, int d) override {
    if (known(id)) depth = d;
  }
  std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& id) override {
    return known(id) && db != nullptr ? std::vector<O_DB_Info*>{db} : std::vector<O_DB_Info*>{};
  }
  std::string driver;
  O_DB_Info* db = nullptr;
  int error_no = 0;
  int depth = 0;
};

// A data-entry screen that records its transaction hooks and clears.
class Action_Screen : public O_DEForm {
 public:
  void Do_Clear_Form(QObject* sender) override {
    ++clears;
    O_DEForm::Do_Clear_Form(sender);
  }
  int clears = 0;
};

// A process screen that counts its clears.
class Action_Process : public O_PForm {
 public:
  void Do_Clear_Form(QObject* sender) override {
    ++clears;
    O_PForm::Do_Clear_Form(sender);
  }
  int clears = 0;
};

// A recording print service.
struct Print_Recorder : O_Output_Services {
  Print_Recorder() : previous(Register_Output_Services(this)) {}
  ~Print_Recorder() override { Register_Output_Services(previous); }
  T_Logic Print_Form_PrePrinted(U_Abs_form&) override {
    ++prints;
    return kLogicTrue;
  }
  O_Output_Services* previous;
  int prints = 0;
};

class RecordActionsTest : public Engine_Fixture {
 protected:
  RecordActionsTest() : Engine_Fixture("A", "record_actions.db", "vdo_record_actions") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    scope_ = std::make_unique<Test_Scope>();
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    saved_ = Register_Test_Services(&session_);
    Set_Default_Session_Id(kSession);
    info_ = Create_Table_Info(prefix_ + "BASE");
    info_->SetTable_Id(prefix_ + "BASE");
    table_ = Build_Absolute_Table_Name(kSession, info_);
    drop_later(table_);
    run_setup("CREATE TABLE " + table_ + " (S_SERIAL VARCHAR(40), CODE VARCHAR(20), ANAME VARCHAR(40))");
    run_setup("INSERT INTO " + table_ + " (CODE, ANAME) VALUES ('A1', 'first')");
  }

  void TearDown() override {
    if (info_ != nullptr) Free_Table_Info(info_);
    if (db_) db_->Close_DB();
    db_.reset();
    if (scope_) Restore_Test_Services(saved_);
    scope_.reset();
    Engine_Fixture::TearDown();
  }

  std::unique_ptr<Action_Screen> screen() {
    auto form = Create_Form<Action_Screen>(nullptr);
    form->form_data().Setlanguage(LATIN);
    form->set_full_permission();
    form->After_Commit = [this](QObject*) { hooks_.push_back("commit"); };
    form->After_Rollback = [this](QObject*) { hooks_.push_back("rollback"); };
    return form;
  }
  // The handler's delete of row A1, through the screen's session.
  int delete_row() {
    O_Flds keys;
    keys.Add_Text_Fld("CODE", "A1");
    return Delete_Table_Info_Flds(kSession, info_, &keys, "");
  }
  int insert_row(const std::string& code) {
    O_Flds row;
    row.Add_Text_Fld("CODE", code);
    row.Add_Text_Fld("ANAME", "added");
    return Add_Table_Info_Rec_No_Std(kSession, info_, row);
  }
  int rows() { return count_of("SELECT COUNT(*) FROM " + table_); }

  std::unique_ptr<Test_Scope> scope_;
  std::unique_ptr<O_DB_Info> db_;
  Action_Session session_;
  Saved_Services saved_;
  O_Table_Info* info_ = nullptr;
  std::string table_;
  std::vector<std::string> hooks_;
  Forms_Session forms_;
  Message_Recorder messages_;
};

INSTANTIATE_TEST_SUITE_P(Engines, RecordActionsTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(RecordActionsTest, DeleteOutcomesFollowTheTransaction) {
  struct Case {
    const char* name;
    bool confirm;         // the delete question's answer
    bool refuse_before;   // Before_Delete answers "0"
    bool handler;         // OnDelete deletes the row
    bool refuse_commit;   // the commit is refused
    T_Logic result;
    int rows_left;
    int clears;
    std::vector<std::string> hooks;
  };
  const Case cases[] = {
      {"answered no", false, false, true, false, kLogicFalse, 1, 0, {}},
      {"before delete refuses", true, true, true, false, kLogicFalse, 1, 0, {"rollback"}},
      {"handler deletes", true, false, true, false, kLogicTrue, 0, 1, {"commit"}},
      {"no handler, no default", true, false, false, false, kLogicTrue, 1, 1, {"commit"}},
      {"commit refused", true, false, true, true, kLogicFalse, 1, 0, {"rollback"}},
  };
  for (const Case& c : cases) {
    hooks_.clear();
    messages_.clear();
    auto form = screen();
    form->SetRecExist(kLogicTrue);
    form->SetDefault_Events(false);
    if (c.refuse_before) form->Before_Delete = [](T_Logic& ok) { ok = kLogicFalse; };
    if (c.handler)
      form->OnDelete = [&](QObject*) {
        if (delete_row() != 0) form->SetOp_error(kErr_Rollback_Done);
      };
    messages_.answer(c.confirm ? kLogicTrue : kLogicFalse);
    std::unique_ptr<Db_Fault_Plan> plan;
    if (c.refuse_commit) plan = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::commit, 1);
    EXPECT_EQ(form->Delete_Form_Data(), c.result) << c.name;
    plan.reset();
    EXPECT_EQ(rows(), c.rows_left) << c.name;
    EXPECT_EQ(form->clears, c.clears) << c.name;
    EXPECT_EQ(hooks_, c.hooks) << c.name;
    EXPECT_EQ(form->Running_State(foDelete), kLogicFalse) << c.name;
    EXPECT_EQ(session_.depth, 0) << c.name;
    // Do_Delete keeps the refusal as -1054 without showing it again.
    if (c.result == kLogicFalse && c.confirm) {
      EXPECT_NE(form->Op_error(), 0) << c.name;
    }
    run_setup("DELETE FROM " + table_);
    run_setup("INSERT INTO " + table_ + " (CODE, ANAME) VALUES ('A1', 'first')");
  }
}

TEST_P(RecordActionsTest, ProcessCommitsRollsBackAndClearsOnlyAfterACommit) {
  struct Case {
    const char* name;
    int handler_error;    // Op_error the handler sets
    bool bad_statement;   // the handler's builder fails
    bool refuse_commit;
    T_Logic clear_after;
    int rows_added;
    int clears;
    std::vector<std::string> hooks;
  };
  const Case cases[] = {
      {"committed", 0, false, false, kLogicFalse, 1, 0, {"commit"}},
      {"committed and cleared", 0, false, false, kLogicTrue, 1, 1, {"commit"}},
      {"handler error", -1130, false, false, kLogicTrue, 0, 0, {"rollback"}},
      {"builder failure", 0, true, false, kLogicTrue, 0, 0, {"rollback"}},
      {"commit refused", 0, false, true, kLogicTrue, 0, 0, {"rollback"}},
  };
  for (const Case& c : cases) {
    hooks_.clear();
    messages_.clear();
    auto form = Create_Form<Action_Process>(nullptr);
    form->form_data().Setlanguage(LATIN);
    form->After_Commit = [this](QObject*) { hooks_.push_back("commit"); };
    form->After_Rollback = [this](QObject*) { hooks_.push_back("rollback"); };
    form->Setclear_after_process(c.clear_after);
    form->Action_Events().OnDoIt = [&](QObject*) {
      EXPECT_EQ(form->current_form_op(), foProcess);
      EXPECT_EQ(insert_row("P1"), 0);
      if (c.bad_statement) {
        Db_Fault_Plan refused(Db_Fault_Point::prepare, 1);
        EXPECT_NE(insert_row("P2"), 0);
      }
      if (c.handler_error != 0) form->SetOp_error(c.handler_error);
    };
    std::unique_ptr<Db_Fault_Plan> plan;
    if (c.refuse_commit) plan = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::commit, 1);
    form->Do_Process(form.get());
    plan.reset();
    EXPECT_EQ(rows(), 1 + c.rows_added) << c.name;
    EXPECT_EQ(hooks_, c.hooks) << c.name;
    EXPECT_EQ(form->clears, c.clears) << c.name;
    EXPECT_EQ(form->Op_error(), 0) << c.name;
    EXPECT_EQ(form->current_form_op(), foNone) << c.name;
    if (c.handler_error != 0) {
      ASSERT_FALSE(messages_.boxes.empty()) << c.name;
      EXPECT_NE(messages_.boxes.back().text.find(std::to_string(c.handler_error)), std::string::npos) << c.name;
    }
    run_setup("DELETE FROM " + table_ + " WHERE CODE = 'P1'");
  }
}

TEST_P(RecordActionsTest, PrintAsksWhenToldAndRunsTheDefaultPrint) {
  Print_Recorder printer;
  for (const T_Logic answer : {kLogicFalse, kLogicTrue}) {
    messages_.clear();
    auto form = screen();
    form->SetPrn_Confirm(kLogicTrue);
    messages_.answer(answer);
    const int before = printer.prints;
    form->Do_Print_Form(form.get());
    EXPECT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(printer.prints - before, answer == kLogicTrue ? 1 : 0);
  }
  // A screen's own print handler replaces the default print.
  auto form = screen();
  int own = 0;
  form->SetOnPrint([&](QObject*) { ++own; });
  const int before = printer.prints;
  form->Do_Print_Form(form.get());
  EXPECT_EQ(own, 1);
  EXPECT_EQ(printer.prints, before);
}

}  // namespace
}  // namespace vdo
