// Approval and close levels on a data-entry screen of both engines: records
// closed at a level read back through key validation under close-level
// answers of three levels, the buttons and the message the close-level rule
// leaves, the footer's level text, and the approval columns a save writes;
// under the program's own answers (no levels) nothing of it happens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/edits/code_edit.h"
#include "core/text.h"
#include "data/db/result.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "forms/engine/close_levels.h"
#include "forms/screens/de_form.h"
#include "kit/message_recorder.h"
#include "session/session_db_fixture.h"
#include "session/trans_log.h"

namespace vdo {
namespace {

// Three close levels; the user closes up to `user`.
struct Level_Answers : O_Close_Level_Answers {
  // Both answers ignore their arguments, so every dictionary has three levels and every user the
  // same one. This 3 is the number after the slash in the footer texts.
  int Get_Dict_Max_Close_Level(const std::string&, const std::string&) override { return 3; }
  int Get_User_Close_Level(const std::string&, const std::string&) override { return user; }
  // Changed by the tests even after the object is registered, since the program holds only a
  // pointer to it.
  int user = 0;
};

// Each test gets its own document table and a dictionary over it, both built in SetUp. Rows go in
// and are read back through setup_, the test's own connection, while the screen works through the
// session id_.
class ApprovalTest : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Trans_Log_Schema();
    Session_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp ends only that function, so it has to be asked
    // for here before setup_ is used.
    if (HasFatalFailure() || IsSkipped()) return;
    sys_table("S_TRANS_LOG_TBL", "FORM_ANAME");
    // A shown record asks the record-in-use registry.
    sys_table("S_CONCURENCY_TBL", "COMP_ID");
    const std::string name = "AP" + prefix_;
    docs_ = Create_Table_Info(name);
    docs_->SetModule_Id("DS");
    docs_->SetTable_Id(name);
    docs_->SetDB_Type(DATA_DB_TYPE);
    table_ = Build_Absolute_Table_Name(id_, docs_);
    // A run that broke off may have left the table behind. Dropping it first makes every test
    // start from an empty one.
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table_));
    // S_SERIAL is not listed although add_doc fills it, so the schema calls below have to supply
    // that column.
    const Table_Schema schema{name,
                              {Text_Col("CODE", 20), Text_Col("ANAME", 40), Text_Col("S_APPROVED", 1),
                               Text_Col("CLOSE_LEVEL", 10)},
                              {"CODE"}};
    ASSERT_EQ(Apply_Table_Schema(*setup_, table_, Table_Schema_Columns(schema), {"CODE"}, nullptr, true), 0);
    auto dict = std::make_shared<O_Dict>();
    dict->SetId("APDOC");
    dict->session_id = id_;
    dict->Comp_Id = Get_Session_Comp_Id(id_);
    dict->SetFld_Names_Arab("CODE");
    dict->SetMaster_Table_Info(docs_);
    dict->Format().Levels().SetCount(1);
    dict->Format().Levels().Put(1, 10);
    dict->approve_type = datApprove;
    // The dictionary is put together here in memory, so its loaded flag is set by hand.
    dict->loaded = kLogicTrue;
    // Later changes go through the returned pointer: the footer test sets another approve_type on
    // it before it opens a screen.
    dict_ = Add_Comp_Dict(id_, Get_Session_Comp_Id(id_), dict);
    ASSERT_NE(dict_, nullptr);
  }

  // Runs even when SetUp stopped halfway, hence the checks on setup_, table_ and docs_. The
  // answers are withdrawn first because levels_ dies with the fixture, and the table is dropped
  // while setup_ still exists.
  void TearDown() override {
    Set_Close_Level_Answers(nullptr);
    if (setup_ && !table_.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table_));
    if (docs_ != nullptr) Free_Table_Info(docs_);
    Session_Db_Test::TearDown();
  }

  // Writes the row past the screen, so a test can start from any status and level. The ASSERT
  // leaves only this helper; the calling test goes on.
  void add_doc(const std::string& code, const std::string& approved, const std::string& level) {
    Sql_Statement insert("INSERT INTO " + table_ +
                         " (S_SERIAL, CODE, ANAME, S_APPROVED, CLOSE_LEVEL) VALUES (:S, :C, :A, :P, :L)");
    insert.bind_text("S", "S-" + code);
    insert.bind_text("C", code);
    insert.bind_text("A", "doc " + code);
    insert.bind_text("P", approved);
    insert.bind_text("L", level);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  // The approval columns of the row, "|" between them; "<none>" without it.
  std::string approval_of(const std::string& code) {
    Sql_Statement select("SELECT S_APPROVED, CLOSE_LEVEL FROM " + table_ + " WHERE CODE = :P");
    select.bind_text("P", code);
    Db_Result result;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    if (result.is_empty()) return "<none>";
    // Two empty columns read "|", which keeps a row without approval data apart from a missing
    // row.
    return Trim_Text(result.value(0).text) + "|" + Trim_Text(result.value(1).text);
  }

  // The screen of documents, started, with every permission.
  std::unique_ptr<O_DEForm> screen() {
    auto form = Create_Form<O_DEForm>(nullptr);
    form->form_data().Setlanguage(LATIN);
    form->SetOwner_Module_Id("DS");
    form->SetMaster_Table_Info(docs_);
    // Has to be the id given to the dictionary in SetUp.
    form->SetDict_ID("APDOC");
    form->SetDefault_Events(true);
    form->Title().Assign(prefix_, prefix_);
    form->set_full_permission();
    for (const char* field : {"CODE", "ANAME"}) {
      auto* edit = new O_EDIT(form.get());
      edit->setObjectName(field);
      edit->SetFld_Name(field);
      // CODE is the first and only key field; 0 leaves ANAME out of the key.
      edit->SetTbl_Key_Order(std::string(field) == "CODE" ? 1 : 0);
      edit->SetSaved2Disk(true);
      // Numbers the control one past those registered so far: with none before them, CODE gets 1
      // and ANAME 2.
      form->Register_Control(edit, static_cast<int>(form->Get_Controls().size()) + 1);
    }
    // Comes last, when table, dictionary, permissions and controls are all in place.
    form->Activate_Form();
    return form;
  }
  // The key typed and validated, as leaving the key control does.
  static int show(O_DEForm& form, const std::string& code) {
    // The cast is not checked, so the form must come from screen(), which registers CODE as an
    // O_EDIT.
    auto* key = dynamic_cast<O_EDIT*>(form.Get_Control("CODE"));
    key->SetAsText(code);
    return form.Valid_Form_Id(key, "");
  }

  Message_Recorder messages_;
  Level_Answers levels_;
  O_Table_Info* docs_ = nullptr;
  std::string table_;
  O_Dict* dict_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, ApprovalTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// A record above the user's level locks all four buttons, and the message depends on whether the
// record has reached the top level. A record within the user's level can be modified and deleted,
// but printed only at the top level.
TEST_P(ApprovalTest, CloseLevelRuleLeavesButtonsAndMessage) {
  add_doc("L1", "N", "1");
  add_doc("L2", "N", "2");
  add_doc("L3", "A", "3");
  struct Case {
    const char* name;
    bool levels;        // the three-level answers, else the program's own
    int user;           // the user's close level
    const char* code;
    // expected
    bool save, modify, remove, print;
    const char* message;  // "" for none
    t_approve_status status;
  };
  // L2 stands at 2, above the user's 1 but below 3, so it reads as not approved; L3 stands at 3
  // and reads as closed. In the last case L3 still holds "A" in its row, yet the status is asnone
  // because no levels are in force.
  const Case cases[] = {
      {"level 1 user, record at 2 of 3", true, 1, "L2", false, false, false, false, "Record is not Approved",
       asnotapproved},
      {"level 1 user, record at 3 of 3", true, 1, "L3", false, false, false, false,
       "Record was Closed by approval level", asapproved},
      {"level 3 user, record at 3 of 3 prints", true, 3, "L3", false, true, true, true, "", asapproved},
      {"level 2 user, record at 1 of 3 passes, no print", true, 2, "L1", false, true, true, false, "",
       asnotapproved},
      {"no levels: nothing touched", false, 0, "L3", false, true, true, true, "", asnone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    levels_.user = c.user;
    // Null brings back the program's own answers, also after a case that used levels_.
    Set_Close_Level_Answers(c.levels ? &levels_ : nullptr);
    messages_.clear();
    // A new screen for each case, so no button state is carried over from the one before.
    auto form = screen();
    // A locked record is still accepted and shown: the lock lies in the buttons, not in the result
    // of the validation.
    EXPECT_EQ(show(*form, c.code), 0);
    EXPECT_EQ(form->RecExist(), kLogicTrue);
    O_Basic_ToolBar* bar = form->Panel();
    EXPECT_EQ(bar->btn_enable("SYS_BTN_SAVE"), c.save);
    EXPECT_EQ(bar->btn_enable("SYS_BTN_MODIFY"), c.modify);
    EXPECT_EQ(bar->btn_enable("SYS_BTN_DELETE"), c.remove);
    EXPECT_EQ(bar->btn_enable("SYS_BTN_PRINT"), c.print);
    if (*c.message == '\0') {
      EXPECT_TRUE(messages_.boxes.empty());
    } else {
      // Has to be an ASSERT, since boxes[0] is read next.
      ASSERT_EQ(messages_.boxes.size(), 1u);
      EXPECT_NE(messages_.boxes[0].text.find(c.message), std::string::npos) << messages_.boxes[0].text;
    }
    EXPECT_EQ(form->approve_status(), c.status);
  }
}

TEST_P(ApprovalTest, FooterShowsTheTransferPrefixBeforeTheLevels) {
  dict_->approve_type = datTransOn;
  Set_Close_Level_Answers(&levels_);
  // The top level, so none of the records below lies above the user.
  levels_.user = 3;
  add_doc("T0", "N", "0");
  add_doc("F0", "", "0");
  add_doc("T2", "N", "2");
  struct Case {
    const char* code;
    const char* footer;
  };
  // The text ends in the record's level, a slash and the highest level: T2 at 2 of 3 gives "2/3".
  // Only at level 0 does On- or Off- stand before it.
  const Case cases[] = {
      {"T0", "Exist Record On-0/3"},   // not approved: the transfer is on
      {"F0", "Exist Record Off-0/3"},  // no status: the transfer is off
      {"T2", "Exist Record 2/3"},      // past the first level: no prefix
      {"NEW", "New Record On-0/3"},
  };
  for (const Case& c : cases) {
    auto form = screen();
    form->Create_Footer_Panel();
    // NEW is no key in the table. Nothing is typed for it; the status text is asked for on the
    // empty screen.
    if (std::string(c.code) != "NEW") show(*form, c.code);
    else form->Status_Text();
    EXPECT_EQ(form->footer_panel_label_ltext(), c.footer) << c.code;
  }
}

TEST_P(ApprovalTest, SavesWriteApprovalColumnsOnlyUnderLevels) {
  add_doc("E2", "N", "2");
  struct Case {
    const char* name;
    bool levels;
    const char* code;  // typed key; an existing record is modified
    const char* written;
  };
  // N1 starts as not approved at level 0. E2 must come back as it was added, so a save that reset
  // the level would show "N|0". N2 leaves both columns empty.
  const Case cases[] = {
      {"new record under levels", true, "N1", "N|0"},
      {"existing record keeps its status and level", true, "E2", "N|2"},
      {"new record without levels", false, "N2", "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At level 3 the user stands above E2's level 2; a lower level than the record's would lock it
    // against the change.
    levels_.user = 3;
    Set_Close_Level_Answers(c.levels ? &levels_ : nullptr);
    auto form = screen();
    show(*form, c.code);
    dynamic_cast<O_EDIT*>(form->Get_Control("ANAME"))->SetAsText("saved");
    ASSERT_EQ(form->do_Save_Form_Data(), 0);
    // Read from the table itself, so it proves what was written and not what the screen holds.
    EXPECT_EQ(approval_of(c.code), c.written);
  }
}

}  // namespace
}  // namespace vdo
