// The save cycle of a data-entry screen on both engines, in a started
// session: a document screen (numbered key, a note, a remark kept in an
// extra table, a grid of lines) saves header, extra row, grid rows and the
// log row in one transaction, read back through a second connection; a
// table of failure points where nothing stays and the screen keeps its
// work; saves refused while another runs; the close date and required
// fields refused before writing; the log switched off for new records;
// printing only after a commit; drawn and typed numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "controls/edits/date_edit.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/db/result.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/transactions.h"
#include "forms/engine/data_form.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/companies.h"
#include "session/session_db_fixture.h"
#include "session/trans_log.h"

namespace vdo {
namespace {

using testing_session::Session_Db_Test;

// The document screen: prints and clears are counted.
class Doc_Form : public O_Form {
 public:
  void Do_Print_Form(QObject*) override { ++prints; }
  void Do_Clear_Form(QObject* sender) override {
    ++clears;
    O_Form::Do_Clear_Form(sender);
  }
  int prints = 0;
  int clears = 0;
};

class Save_Cycle_Test : public Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Trans_Log_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // The program's connections read uncommitted rows; a dropped connection's
    // rows stay visible to them until the server has noticed the drop and
    // rolled its transaction back. The test's own reads see committed rows
    // only, so they do not depend on when that happens.
    if (GetParam() == test_engines::Engine::mariadb) {
      ASSERT_TRUE(setup_->execute(Sql_Statement("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED")))
          << setup_->last_error().message;
    }
    log_ = sys_table("S_TRANS_LOG_TBL", "FORM_ANAME");
    header_ = make_table("DH", {Text_Col("DOC_NO", 20), Text_Col("NOTE", 40)}, {"DOC_NO"});
    extra_ = make_table("DX", {Text_Col("DOC_NO", 20), Text_Col("REMARK", 40)}, {});
    lines_ = make_table("DL", {Text_Col("DOC_NO", 20), Text_Col("ITEM", 20), Text_Col("QTY", 10)}, {});
    auto dict = std::make_shared<O_Dict>();
    dict->SetId("DOC" + prefix_);
    dict->session_id = id_;
    dict->Comp_Id = Get_Session_Comp_Id(id_);
    dict->SetFld_Names_Arab("DOC_NO");
    dict->SetMaster_Table_Info(header_.entry);
    dict->Format().Levels().SetCount(1);
    dict->Format().Levels().Put(1, 6);
    dict->Format().SetPad_Zero(kLogicTrue);
    dict->Auto_Type = atContinous;
    dict->loaded = kLogicTrue;
    dict_ = Add_Comp_Dict(id_, Get_Session_Comp_Id(id_), dict);
    ASSERT_NE(dict_, nullptr);
  }

  void TearDown() override {
    forms_.clear();
    for (Table* t : {&header_, &extra_, &lines_}) {
      if (setup_ && !t->physical.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + t->physical));
      if (t->entry != nullptr) Free_Table_Info(t->entry);
    }
    Session_Db_Test::TearDown();
  }

  struct Table {
    O_Table_Info* entry = nullptr;
    std::string physical;
  };

  // A data table of the test (its key unique when given).
  Table make_table(const std::string& stem, const std::vector<Schema_Column>& columns,
                   const std::vector<std::string>& key) {
    Table t;
    const std::string name = stem + prefix_;
    t.entry = Create_Table_Info(name);
    t.entry->SetModule_Id("DS");
    t.entry->SetTable_Id(name);
    t.entry->SetDB_Type(DATA_DB_TYPE);
    t.physical = Build_Absolute_Table_Name(id_, t.entry);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + t.physical));
    const Table_Schema schema{name, columns, key};
    EXPECT_EQ(Apply_Table_Schema(*setup_, t.physical, Table_Schema_Columns(schema), key, nullptr, !key.empty()), 0);
    return t;
  }

  // The screen: key DOC_NO (numbered), NOTE, REMARK in the extra table and
  // a grid of lines with two rows.
  Doc_Form& screen(const std::string& note) {
    forms_.push_back(Create_Form<Doc_Form>(nullptr));
    Doc_Form& form = *forms_.back();
    form.form_data().Setlanguage(LATIN);
    form.SetOwner_Module_Id("DS");
    form.SetMaster_Table_Info(header_.entry);
    form.SetDict_ID(dict_->Id());
    form.SetDefault_Events(true);
    form.Title().Assign(prefix_, prefix_);
    key_of(form) = add_edit(form, "DOC_NO", 1);
    key_of(form)->SetDict_ID(dict_->Id());
    key_of(form)->Load_From_Dict();
    add_edit(form, "NOTE", 0)->SetAsText(note);
    O_EDIT* remark = add_edit(form, "REMARK", 0);
    remark->SetOther_Table(kLogicTrue);
    remark->SetTable_Info(extra_.entry);
    remark->SetAsText("r-" + note);
    auto* grid = new O_Grid(&form);
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    grid->SetTable_Info(lines_.entry);
    for (const char* id : {"ITEM", "QTY"}) {
      O_Column* column = grid->Add_column(id, IS_EDIT);
      column->SetFld_Name(id);
      column->SetSaved(kLogicTrue);
    }
    grid->Loaded();
    form.Register_Control(grid, static_cast<int>(form.Get_Controls().size()) + 1);
    grid->get_column_by_id("ITEM")->Set_AsText(1, "P1");
    grid->get_column_by_id("QTY")->Set_AsText(1, "3");
    grid->Add_Empty_Row();
    grid->get_column_by_id("ITEM")->Set_AsText(2, "P2");
    grid->get_column_by_id("QTY")->Set_AsText(2, "4");
    return form;
  }
  O_EDIT* add_edit(O_Form& form, const std::string& field, int key_order) {
    auto* edit = new O_EDIT(&form);
    edit->setObjectName(QString::fromStdString(field));
    edit->SetFld_Name(field);
    edit->SetTbl_Key_Order(key_order);
    edit->SetSaved2Disk(true);
    form.Register_Control(edit, static_cast<int>(form.Get_Controls().size()) + 1);
    return edit;
  }
  O_EDIT*& key_of(O_Form& form) { return keys_[&form]; }
  static O_EDIT* edit(O_Form& form, const std::string& id) { return dynamic_cast<O_EDIT*>(form.Get_Control(id)); }
  static O_Grid* grid(O_Form& form) { return dynamic_cast<O_Grid*>(form.Get_Control("LINES")); }

  // The number of rows the statement finds, read through the test's own
  // connection; :P binds `value`.
  int count(const std::string& sql, const std::string& value) {
    Sql_Statement statement(sql);
    statement.bind_text("P", value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }
  // Header, extra and line rows of the document whose note is `note`, and
  // the log rows of the operation type.
  int headers(const std::string& note) {
    return count("SELECT COUNT(*) FROM " + header_.physical + " WHERE NOTE = :P", note);
  }
  int extras(const std::string& note) {
    return count("SELECT COUNT(*) FROM " + extra_.physical + " WHERE REMARK = :P", "r-" + note);
  }
  int lines(const std::string& doc) {
    return count("SELECT COUNT(*) FROM " + lines_.physical + " WHERE DOC_NO = :P", doc);
  }
  int logs(const std::string& type) {
    return count("SELECT COUNT(*) FROM " + log_ + " WHERE FORM_ANAME = '" + prefix_ + "' AND OP_TYPE = :P", type);
  }

  // The position, counted from 1, of the n-th statement writing into the
  // table in the statements a save ran.
  static int nth_write(const std::vector<std::string>& statements, const std::string& physical, int n) {
    const std::string table = Upper_Text(physical);
    for (std::size_t i = 0; i < statements.size(); ++i) {
      const std::string text = Upper_Text(statements[i]);
      if (text.find("INSERT") != std::string::npos && text.find(table) != std::string::npos && --n == 0)
        return static_cast<int>(i) + 1;
    }
    return -1;
  }

  Message_Recorder messages_;
  std::string log_;
  Table header_, extra_, lines_;
  O_Dict* dict_ = nullptr;
  std::vector<std::unique_ptr<Doc_Form>> forms_;
  std::map<O_Form*, O_EDIT*> keys_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Save_Cycle_Test, ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Save_Cycle_Test, NewRecordCommitsEveryRowTogetherAndModifyUpdatesItsRow) {
  Doc_Form& form = screen("first");
  form.SetPrn_Add(kLogicTrue);
  EXPECT_EQ(form.do_Save_Form_Data(), 0);
  const std::string doc = key_of(form)->AsText();
  EXPECT_EQ(doc, "000001");
  EXPECT_EQ(headers("first"), 1);
  EXPECT_EQ(extras("first"), 1);
  EXPECT_EQ(lines(doc), 2);
  EXPECT_EQ(logs("10"), 1);
  EXPECT_EQ(form.prints, 1);
  EXPECT_FALSE(form.Record_Key().empty());
  EXPECT_EQ(Main_Data().DB_On_Progress, kLogicFalse);
  EXPECT_EQ(form.Running_State(foSave), kLogicFalse);
  // The saved key is shown once, with nothing else.
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find("Saved With No :000001"), std::string::npos);

  // The shown record exists now: a modify updates its row by S_SERIAL.
  form.SetRecExist(kLogicTrue);
  edit(form, "NOTE")->SetAsText("second");
  edit(form, "REMARK")->SetAsText("r-second");
  EXPECT_EQ(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(headers("first"), 0);
  EXPECT_EQ(headers("second"), 1);
  EXPECT_EQ(extras("second"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + header_.physical + " WHERE DOC_NO <> :P", ""), 1);
  EXPECT_EQ(logs("11"), 1);
  EXPECT_EQ(form.prints, 1) << "Prn_Mod is off";

  // A record key that finds no row: by S_SERIAL nothing is found and the
  // save fails; by key the row is updated.
  form.SetRecord_Key("NO-SUCH-SERIAL");
  edit(form, "NOTE")->SetAsText("third");
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(headers("second"), 1);
  form.Setupdate_by_key(kLogicTrue);
  EXPECT_EQ(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(headers("third"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + header_.physical + " WHERE DOC_NO <> :P", ""), 1);
}

TEST_P(Save_Cycle_Test, EveryFailurePointLeavesNoRowKeepsTheScreenAndSaysItOnce) {
  // A save first, so that the later ones run the same statements.
  EXPECT_EQ(screen("warm").do_Save_Form_Data(), 0);
  struct Case {
    const char* name;
    // Arms the failure on the screen; `trace` holds the statements of a
    // good save of the same shape.
    std::function<std::unique_ptr<Db_Fault_Plan>(Doc_Form&, const std::vector<std::string>& trace)> arm;
    int expected;  // 0: any failure
  };
  bool thrown = false;
  const std::vector<Case> cases = {
      {"before save refuses",
       [](Doc_Form& form, const std::vector<std::string>&) {
         form.Before_Save = [](T_Logic& ok) { ok = kLogicFalse; };
         return nullptr;
       },
       kErr_Rollback},
      {"second grid row refused",
       [this](Doc_Form&, const std::vector<std::string>& trace) {
         return std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, nth_write(trace, lines_.physical, 2));
       },
       0},
      {"after save refuses",
       [](Doc_Form& form, const std::vector<std::string>&) {
         form.After_Save = [](T_Logic& ok) { ok = kLogicFalse; };
         return nullptr;
       },
       kErr_Rollback},
      {"after save throws",
       [&thrown](Doc_Form& form, const std::vector<std::string>&) {
         form.After_Save = [&thrown](T_Logic&) {
           thrown = true;
           throw std::runtime_error("handler failed");
         };
         return nullptr;
       },
       kErr_Database},
      {"commit refused",
       [](Doc_Form&, const std::vector<std::string>&) {
         return std::make_unique<Db_Fault_Plan>(Db_Fault_Point::commit, 1);
       },
       0},
      // Last: the session's connection is gone afterwards.
      {"connection dropped between header and grid",
       [this](Doc_Form&, const std::vector<std::string>& trace) {
         return std::make_unique<Db_Fault_Plan>(Db_Fault_Point::prepare, nth_write(trace, lines_.physical, 1),
                                                Db_Fault_Effect::drop);
       },
       0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> trace;
    {
      const Db_Statement_Trace traced;
      EXPECT_EQ(screen("good" + std::to_string(n)).do_Save_Form_Data(), 0);
      trace = traced.statements();
    }
    const std::string note = "bad" + std::to_string(n++);
    Doc_Form& form = screen(note);
    int rollbacks = 0;
    int commits = 0;
    form.After_Rollback = [&rollbacks](QObject*) { ++rollbacks; };
    form.After_Commit = [&commits](QObject*) { ++commits; };
    form.SetPrn_Add(kLogicTrue);
    form.SetDataChanged(kLogicTrue);
    const std::unique_ptr<Db_Fault_Plan> plan = c.arm(form, trace);
    messages_.clear();
    form.Do_Save(&form);
    const int r = form.Op_error();
    if (c.expected != 0) {
      EXPECT_EQ(r, c.expected);
    } else {
      EXPECT_NE(r, 0);
    }
    if (plan) {
      EXPECT_TRUE(plan->hit());
    }
    EXPECT_EQ(headers(note), 0);
    EXPECT_EQ(extras(note), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM " + lines_.physical + " WHERE S_SERIAL IS NULL OR S_SERIAL <> :P", ""),
              2 * (n + 1));
    EXPECT_EQ(logs("10"), n + 1);
    // The screen keeps the user's work; the drawn number went back.
    EXPECT_EQ(edit(form, "NOTE")->AsText(), note);
    EXPECT_EQ(grid(form)->get_column_by_id("ITEM")->Get_AsText(2), "P2");
    EXPECT_EQ(key_of(form)->Empty_Data(), kLogicTrue) << key_of(form)->AsText();
    EXPECT_EQ(form.DataChanged(), kLogicTrue);
    EXPECT_EQ(form.clears, 0);
    EXPECT_EQ(form.prints, 0);
    EXPECT_EQ(rollbacks, 1);
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(messages_.boxes.size(), 1u);
    for (const auto& box : messages_.boxes) EXPECT_EQ(box.text.find("Saved With No"), std::string::npos);
    EXPECT_EQ(Main_Data().DB_On_Progress, kLogicFalse);
    EXPECT_EQ(form.Running_State(foSave), kLogicFalse);
    EXPECT_EQ(form.current_form_op(), foNone);
  }
  EXPECT_TRUE(thrown);
}

TEST_P(Save_Cycle_Test, ASaveInsideASaveIsRefusedAndTheOtherScreenKeepsItsWork) {
  Doc_Form& first = screen("outer");
  Doc_Form& second = screen("inner");
  int nested = 1;
  int again = 1;
  first.After_Save = [&](T_Logic&) {
    second.Do_Save(&second);
    nested = second.Op_error();
    again = first.do_Save_Form_Data();
  };
  EXPECT_EQ(first.do_Save_Form_Data(), 0);
  EXPECT_EQ(nested, kErr_Db_In_Progress);
  EXPECT_EQ(again, kSave_Already_Running);
  EXPECT_EQ(headers("outer"), 1);
  EXPECT_EQ(headers("inner"), 0);
  EXPECT_EQ(edit(second, "NOTE")->AsText(), "inner");
  EXPECT_EQ(second.clears, 0);
  // The refusal of the other screen is said once; the running one's second
  // save is silent.
  ASSERT_EQ(messages_.boxes.size(), 2u);
  EXPECT_NE(messages_.boxes[0].text.find("Database in progress"), std::string::npos);
  EXPECT_NE(messages_.boxes[1].text.find("Saved With No"), std::string::npos);
}

TEST_P(Save_Cycle_Test, CloseDateAndRequiredFieldsRefuseBeforeWriting) {
  // A date on the module's close date: refused before any statement.
  auto company = std::make_unique<O_Company>(id_, Get_Session_Comp_Id(id_));
  company->SetModule_Id("DS");
  company->SetComp_Close_date("2024-03-31");
  Company_List().Add(std::move(company));
  {
    Doc_Form& form = screen("closed");
    O_EDIT* date = add_edit(form, "DOC_DATE", 0);
    date->SetSaved2Disk(false);
    date->SetAsText("2024-03-31");
    form.SetDate_Ctrl_Id("DOC_DATE");
    const Db_Statement_Trace traced;
    EXPECT_EQ(form.do_Save_Form_Data(), kErr_Date_Closed);
    EXPECT_TRUE(traced.statements().empty());
    EXPECT_EQ(messages_.boxes.size(), 1u);
  }
  // Empty required controls: one dialog lists them, nothing is written.
  messages_.clear();
  Doc_Form& form = screen("required");
  edit(form, "NOTE")->SetSave_Empty(false);
  edit(form, "NOTE")->SetAsText("");
  edit(form, "REMARK")->SetForce_Default(kLogicTrue);
  edit(form, "REMARK")->SetAsText("");
  EXPECT_EQ(form.do_Save_Form_Data(), kErr_Important_Empty);
  EXPECT_EQ(logs("10"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + header_.physical + " WHERE DOC_NO <> :P", ""), 0);
  EXPECT_EQ(edit(form, "NOTE")->GetEdit_Color(), 3779316) << "an empty required edit is marked";
  // The list is the one message.
  ASSERT_EQ(messages_.boxes.size(), 1u);
  const std::string& text = messages_.boxes[0].text;
  EXPECT_EQ(text.find("Error(s) in the following field(s) :"), 0u) << text;
  EXPECT_NE(text.find("\nNOTE Cant not be empty"), std::string::npos) << text;
  EXPECT_NE(text.find("\nREMARK Cant not be empty"), std::string::npos) << text;
}

TEST_P(Save_Cycle_Test, ADateOutsideTheOpenPeriodsIsRefused) {
  // A session without company tables has no open period (the MariaDB
  // server's shared system tables may hold other tests' periods).
  if (GetParam() == test_engines::Engine::mariadb) GTEST_SKIP() << "the open periods are checked on SQLite";
  Doc_Form& form = screen("period");
  auto* date = new O_Date_EDIT(&form);
  date->setObjectName("DOC_DATE");
  date->SetValidate_Period(true);
  date->SetAsDate("2024-03-15");
  form.Register_Control(date, static_cast<int>(form.Get_Controls().size()) + 1);
  form.SetDate_Ctrl_Id("DOC_DATE");
  EXPECT_EQ(form.do_Save_Form_Data(), kErr_Date_Out_Of_Periods);
  EXPECT_EQ(headers("period"), 0);
  EXPECT_EQ(messages_.boxes.size(), 1u);
}

TEST_P(Save_Cycle_Test, TheMasterWriteRunsOnceWhateverTheTryCount) {
  Doc_Form& form = screen("once");
  form.SetSave_Try_Times(3);
  int calls = 0;
  form.OnSave = [&](QObject*) {
    ++calls;
    form.SetOp_error(kErr_Rollback);
  };
  EXPECT_EQ(form.do_Save_Form_Data(), kErr_Rollback);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(headers("once"), 0);
}

TEST_P(Save_Cycle_Test, DeletingTakesOutHeaderExtraRowsAndGridRows) {
  Doc_Form& form = screen("gone");
  ASSERT_EQ(form.do_Save_Form_Data(), 0);
  const std::string doc = key_of(form)->AsText();
  ASSERT_EQ(lines(doc), 2);
  form.SetRecExist(kLogicTrue);
  ASSERT_EQ(Start_Session_Trans(id_), 0);
  EXPECT_EQ(form.Del_Master_Rec(), 0);
  EXPECT_EQ(End_Session_Trans(id_), 0);
  EXPECT_EQ(headers("gone"), 0);
  EXPECT_EQ(extras("gone"), 0);
  EXPECT_EQ(lines(doc), 0);
}

TEST_P(Save_Cycle_Test, NewRecordsWriteNoLogRowWhenPreventedModifiesStillDo) {
  Doc_Form& form = screen("quiet");
  form.prevent_trans_log_state({foSaveAdd});
  EXPECT_EQ(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(headers("quiet"), 1);
  EXPECT_EQ(logs("10"), 0);
  form.SetRecExist(kLogicTrue);
  edit(form, "NOTE")->SetAsText("loud");
  EXPECT_EQ(form.do_Save_Form_Data(), 0);
  EXPECT_EQ(logs("11"), 1);
}

TEST_P(Save_Cycle_Test, DrawnAndTypedNumbers) {
  Doc_Form& first = screen("one");
  EXPECT_EQ(first.do_Save_Form_Data(), 0);
  EXPECT_EQ(key_of(first)->AsText(), "000001");
  Doc_Form& second = screen("two");
  EXPECT_EQ(second.do_Save_Form_Data(), 0);
  EXPECT_EQ(key_of(second)->AsText(), "000002");
  // A number typed by hand is kept when free, refused when stored.
  Doc_Form& typed = screen("typed");
  key_of(typed)->SetAsText("000007");
  EXPECT_EQ(typed.do_Save_Form_Data(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + header_.physical + " WHERE DOC_NO = :P", "000007"), 1);
  Doc_Form& taken = screen("taken");
  key_of(taken)->SetAsText("000002");
  messages_.clear();
  EXPECT_EQ(taken.do_Save_Form_Data(), kErr_Cannot_Generate_Key);
  EXPECT_EQ(key_of(taken)->Empty_Data(), kLogicTrue) << key_of(taken)->AsText();
  EXPECT_EQ(headers("taken"), 0);
  EXPECT_EQ(messages_.boxes.size(), 1u);
}

}  // namespace
}  // namespace vdo
