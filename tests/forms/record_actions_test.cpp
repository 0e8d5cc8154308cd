// The delete, process and print actions on both engines: each outcome read
// back through the test's own connection (item rows and log rows),
// failures injected with the database fault plan (a refused statement, a
// refused commit), questions answered by the message recorder.
#include "forms/engine/record_action_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "core/session_info.h"
#include "data/db/faults.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "forms/base/report_services.h"
#include "forms/item_db_fixture.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"
#include "session/companies.h"

namespace vdo {
namespace {

// A data-entry screen of items that counts its clears, records its
// transaction hooks and can have an invalid focused control.
class Actions_Form : public O_DEForm {
 public:
  // Counted before the base class runs, so a clear asked for by the delete run shows up in the
  // table's clears column even when the screen ends up looking the same.
  void Do_Clear_Form(QObject* sender) override {
    ++clears;
    O_DEForm::Do_Clear_Form(sender);
  }
  // With focus_valid true the real check decides. Only the false setting forces a refusal, so the
  // other cases still go through the base class.
  T_Logic Valid_current_Control() override {
    return focus_valid ? O_DEForm::Valid_current_Control() : kLogicFalse;
  }
  int clears = 0;
  bool focus_valid = true;
};

class Actions_Process : public O_PForm {
 public:
  void Do_Clear_Form(QObject* sender) override {
    ++clears;
    O_PForm::Do_Clear_Form(sender);
  }
  int clears = 0;
};

// A recording print service.
struct Print_Recorder : O_Output_Services {
  // Registers itself and keeps the service the registration hands back. The destructor registers
  // that one again, so a recorder must outlive each screen action it is meant to catch and must go
  // before the next test.
  Print_Recorder() : previous(Register_Output_Services(this)) {}
  ~Print_Recorder() override { Register_Output_Services(previous); }
  T_Logic Print_Form_PrePrinted(U_Abs_form&) override {
    ++prints;
    return kLogicTrue;
  }
  O_Output_Services* previous;
  int prints = 0;
};

class RecordActionsTest : public Item_Db_Test {
 protected:
  // Key fields and ANAME are marked as saved. DOC_DATE, which the close date case adds with key
  // order 0, is not. The registration number is the count of controls plus one, so CODE gets 1,
  // ANAME 2 and DOC_DATE 3.
  O_EDIT* add_edit(O_Form& form, const std::string& field, int key_order) {
    auto* edit = new O_EDIT(&form);
    edit->setObjectName(QString::fromStdString(field));
    edit->SetFld_Name(field);
    edit->SetTbl_Key_Order(key_order);
    edit->SetSaved2Disk(key_order > 0 || field == "ANAME");
    form.Register_Control(edit, static_cast<int>(form.Get_Controls().size()) + 1);
    return edit;
  }
  // The items screen showing the existing item A1.
  std::unique_ptr<Actions_Form> screen() {
    // Nothing is read from the database here: the texts are typed in and RecExist is set by hand.
    // A test that needs the row on disk has to add it first. Both hooks append to the fixture's
    // list, which outlives the form, so each case must empty the list before it starts.
    auto form = Create_Form<Actions_Form>(nullptr);
    form->form_data().Setlanguage(LATIN);
    form->SetOwner_Module_Id("DS");
    form->SetMaster_Table_Info(items_);
    form->SetDict_ID("BITEM");
    form->Title().Assign(prefix_, prefix_);
    form->set_full_permission();
    add_edit(*form, "CODE", 1)->SetAsText("A1");
    add_edit(*form, "ANAME", 0)->SetAsText("first");
    form->SetRecExist(kLogicTrue);
    form->After_Commit = [this](QObject*) { hooks_.push_back("commit"); };
    form->After_Rollback = [this](QObject*) { hooks_.push_back("rollback"); };
    return form;
  }
  std::unique_ptr<Actions_Process> process_screen() {
    auto form = Create_Form<Actions_Process>(nullptr);
    form->form_data().Setlanguage(LATIN);
    form->SetOwner_Module_Id("DS");
    form->Title().Assign(prefix_, prefix_);
    form->After_Commit = [this](QObject*) { hooks_.push_back("commit"); };
    form->After_Rollback = [this](QObject*) { hooks_.push_back("rollback"); };
    return form;
  }
  // An item written by a handler through the screens' session.
  int insert_item(const std::string& code) {
    // Runs on the session id_, the one whose transaction the process action opens, so the row
    // shares the fate of that transaction. The read-back uses another connection and sees the row
    // only if it was committed.
    O_Flds row;
    row.Add_Text_Fld("CODE", code);
    row.Add_Text_Fld("ANAME", "added");
    return Add_Table_Info_Rec_No_Std(id_, items_, row);
  }

  std::vector<std::string> hooks_;
};

INSTANTIATE_TEST_SUITE_P(Engines, RecordActionsTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// The company with its close date must be listed before the first case runs. Log rows are never
// removed between cases, so log_rows is a running total: the default delete brings it to 1, the
// run without handler or default to 2, the own handler to 3, and the refused commit leaves it at
// 3.
TEST_P(RecordActionsTest, DeleteOutcomesFollowTheTransaction) {
  auto company = std::make_unique<O_Company>(id_, Get_Session_Comp_Id(id_));
  company->SetModule_Id("DS");
  company->SetComp_Close_date("2024-03-31");
  Company_List().Add(std::move(company));
  enum Handler { none, deletes, refuses_before };
  // The fields deleted and row_gone are separate because an action can succeed without removing
  // anything. With no handler and no default events the run commits, clears and logs, yet A1 stays
  // in the table.
  struct Case {
    const char* name;
    bool closed_date;      // the record is dated on the close date
    bool focus_valid;
    bool confirm;          // the delete question's answer
    Handler handler;
    bool default_events;
    bool refuse_commit;
    // expected
    bool deleted;          // Delete_Form_Data "1"
    bool asked;            // the question was put
    bool row_gone;
    int clears;
    std::vector<std::string> hooks;
    int log_rows;          // "15", counted over the cases
  };
  const Case cases[] = {
      {"close date", true, true, true, none, true, false, false, false, false, 0, {}, 0},
      {"invalid focused control", false, false, true, none, true, false, false, false, false, 0, {}, 0},
      {"answered no", false, true, false, none, true, false, false, true, false, 0, {}, 0},
      {"before delete refuses", false, true, true, refuses_before, true, false, false, true, false, 0, {"rollback"}, 0},
      {"default delete", false, true, true, none, true, false, true, true, true, 1, {"commit"}, 1},
      {"no handler, no default", false, true, true, none, false, false, true, true, false, 1, {"commit"}, 2},
      {"own handler", false, true, true, deletes, false, false, true, true, true, 1, {"commit"}, 3},
      {"commit refused", false, true, true, none, true, true, false, true, false, 0, {"rollback"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    add_item("A1", "first");
    hooks_.clear();
    messages_.clear();
    auto form = screen();
    form->focus_valid = c.focus_valid;
    form->SetDefault_Events(c.default_events);
    if (c.closed_date) {
      // The date equals the close date exactly, 2024-03-31, so this case pins the boundary: the
      // close date itself is already closed for deleting.
      add_edit(*form, "DOC_DATE", 0)->SetAsText("2024-03-31");
      form->SetDate_Ctrl_Id("DOC_DATE");
    }
    // The handler refuses through its reference argument. The question has been put by then, which
    // is why this case expects asked to be true together with a rollback.
    if (c.handler == refuses_before) form->Before_Delete = [](T_Logic& ok) { ok = kLogicFalse; };
    if (c.handler == deletes)
      form->OnDelete = [&](QObject*) {
        // An own handler reports failure through Op_error, so a non-zero status from the table
        // delete is turned into kErr_Rollback. Without that the run would have no word from the
        // form that the delete went wrong.
        O_Flds keys;
        keys.Add_Text_Fld("CODE", "A1");
        if (Delete_Table_Info_Flds(id_, items_, &keys, "") != 0) form->SetOp_error(kErr_Rollback);
      };
    messages_.answer(c.confirm ? kLogicTrue : kLogicFalse);
    std::unique_ptr<Db_Fault_Plan> plan;
    // Armed only after the item is added and the screen built, so that the commit it refuses is
    // the one made by Do_Delete. It is dropped straight after the call, before anything is read
    // back or cleaned up.
    if (c.refuse_commit) plan = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::commit, 1);
    form->Do_Delete(form.get());
    plan.reset();
    EXPECT_EQ(form->Op_error(), c.deleted ? 0 : kErr_Rollback);
    // Only the first box is searched, so the question counts as asked only when no other message
    // came before it.
    const bool asked = !messages_.boxes.empty() && messages_.boxes[0].text.find("Are You Sure") != std::string::npos;
    EXPECT_EQ(asked, c.asked);
    if (c.closed_date) {
      ASSERT_EQ(messages_.boxes.size(), 1u);
      EXPECT_NE(messages_.boxes[0].text.find("1185"), std::string::npos);
    }
    if (!c.focus_valid) {
      EXPECT_TRUE(messages_.boxes.empty()) << "refused silently";
    }
    EXPECT_EQ(name_of("A1"), c.row_gone ? "<none>" : "first");
    EXPECT_EQ(form->clears, c.clears);
    EXPECT_EQ(hooks_, c.hooks);
    EXPECT_EQ(logs("15"), c.log_rows);
    // Checked after every outcome, the early refusals included: a delete state left on would make
    // the form look busy to whatever runs next.
    EXPECT_EQ(form->Running_State(foDelete), kLogicFalse);
    if (c.clears == 0) {
      EXPECT_EQ(dynamic_cast<O_EDIT*>(form->Get_Control("CODE"))->AsText(), "A1") << "the record stays on the screen";
      EXPECT_EQ(form->RecExist(), kLogicTrue);
    }
    // Several cases leave A1 in place, and the next one adds it again, so the row is removed here.
    // Where the delete already took it, the statement simply matches nothing.
    Sql_Statement clean("DELETE FROM " + table_ + " WHERE CODE = :P");
    clean.bind_text("P", "A1");
    setup_->execute(clean);
  }
}

TEST_P(RecordActionsTest, ProcessCommitsRollsBackAndClearsOnlyAfterACommit) {
  // The counts in log_rows run on over the cases here too: two commits bring the total to 2 and
  // the three failing cases must leave it there.
  struct Case {
    const char* name;
    int handler_error;     // Op_error the handler sets
    bool refused_statement;
    bool refuse_commit;
    T_Logic clear_after;
    bool kept;             // the handler's row stays
    int clears;
    std::vector<std::string> hooks;
    int log_rows;          // "16", counted over the cases
  };
  const Case cases[] = {
      {"committed", 0, false, false, kLogicFalse, true, 0, {"commit"}, 1},
      {"committed and cleared", 0, false, false, kLogicTrue, true, 1, {"commit"}, 2},
      {"handler error", -1130, false, false, kLogicTrue, false, 0, {"rollback"}, 2},
      {"refused statement", 0, true, false, kLogicTrue, false, 0, {"rollback"}, 2},
      {"commit refused", 0, false, true, kLogicTrue, false, 0, {"rollback"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hooks_.clear();
    messages_.clear();
    auto form = process_screen();
    form->Setclear_after_process(c.clear_after);
    // This handler is set on the action events and runs inside the standard process run, with its
    // transaction, hooks and log. SetOnDoIt at the end of the test replaces that run instead.
    form->Action_Events().OnDoIt = [&](QObject*) {
      EXPECT_EQ(form->current_form_op(), foProcess);
      EXPECT_EQ(insert_item("P1"), 0);
      if (c.refused_statement) {
        // The plan lives only in this block, after P1 has been written, so only P2 is refused. The
        // handler sets no Op_error in this case, yet P1 must be rolled back as well: a failed
        // statement is enough to fail the run.
        Db_Fault_Plan refused(Db_Fault_Point::prepare, 1);
        EXPECT_NE(insert_item("P2"), 0);
      }
      if (c.handler_error != 0) form->SetOp_error(c.handler_error);
    };
    std::unique_ptr<Db_Fault_Plan> plan;
    if (c.refuse_commit) plan = std::make_unique<Db_Fault_Plan>(Db_Fault_Point::commit, 1);
    form->Do_Process(form.get());
    plan.reset();
    EXPECT_EQ(name_of("P1"), c.kept ? "added" : "<none>");
    EXPECT_EQ(hooks_, c.hooks);
    EXPECT_EQ(form->clears, c.clears);
    EXPECT_EQ(logs("16"), c.log_rows);
    // Unlike a failed delete, which leaves kErr_Rollback behind, a process run ends with Op_error
    // at 0 even after a rollback. Failure is judged by the missing row, the hook and the log
    // count.
    EXPECT_EQ(form->Op_error(), 0);
    EXPECT_EQ(form->current_form_op(), foNone);
    if (c.handler_error != 0) {
      ASSERT_EQ(messages_.boxes.size(), 1u);
      EXPECT_NE(messages_.boxes[0].text.find(std::to_string(c.handler_error)), std::string::npos);
    }
    Sql_Statement clean("DELETE FROM " + table_ + " WHERE CODE = :P");
    clean.bind_text("P", "P1");
    setup_->execute(clean);
  }
  // A handler written to OnDoIt replaces the run: no transaction, no log.
  hooks_.clear();
  auto form = process_screen();
  form->SetOnDoIt([&](QObject*) {
    EXPECT_EQ(Session_In_Transaction(id_), 0);
    EXPECT_EQ(insert_item("P9"), 0);
  });
  // Goes through the panel button, so the path from the click to the replaced handler is covered
  // too. The log count stays at the 2 reached by the cases above.
  form->Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(name_of("P9"), "added");
  EXPECT_EQ(logs("16"), 2);
  EXPECT_TRUE(hooks_.empty());
}

TEST_P(RecordActionsTest, PrintAsksWhenToldAndLogsWhatItPrinted) {
  Print_Recorder printer;
  // The refusal comes first on purpose: log rows add up, so the count is 0 after the no and 1
  // after the yes. In the other order the expected values would not hold.
  for (const T_Logic answer : {kLogicFalse, kLogicTrue}) {
    messages_.clear();
    auto form = screen();
    form->SetPrn_Confirm(kLogicTrue);
    messages_.answer(answer);
    const int before = printer.prints;
    form->Panel()->click_btn("SYS_BTN_PRINT");
    EXPECT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(printer.prints - before, answer == kLogicTrue ? 1 : 0);
    EXPECT_EQ(logs("18"), answer == kLogicTrue ? 1 : 0);
  }
  // A screen's own print handler replaces the default print.
  auto form = screen();
  int own = 0;
  form->SetOnPrint([&](QObject*) { ++own; });
  const int before = printer.prints;
  form->Do_Print_Form(form.get());
  EXPECT_EQ(own, 1);
  EXPECT_EQ(printer.prints, before);
  // The own handler printed nothing through the service, but the count still goes from 1 to 2: the
  // log row is written for a replaced print as well.
  EXPECT_EQ(logs("18"), 2);
}

}  // namespace
}  // namespace vdo
