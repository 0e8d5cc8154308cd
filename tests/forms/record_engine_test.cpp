// Reading records on both engines: navigation in key order against an
// independent ORDER BY, key validation deciding new or existing records
// and the rules that refuse a key, foreign codes (missing, held, summary),
// the sons of a hierarchical code, the changed-by-another-user check, and
// hostile key values that navigate and validate with every value bound.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/db_info.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "data/table_info_entry.h"
#include "data/table_names.h"
#include "forms/engine/data_form.h"
#include "forms/engine/dict_code_rules.h"
#include "forms/forms_test_kit.h"
#include "forms/toolbars/tool_bars.h"
#include "kit/dict_builders.h"
#include "kit/engine_fixture.h"
#include "kit/message_recorder.h"
#include "kit/test_scope.h"
#include "kit/test_services.h"

namespace vdo {
namespace {

constexpr const char* kSession = "REC1";
constexpr const char* kComp = "01";

// Answers only for the session kSession. Another id gets the base class's driver, a null pointer
// or an empty company, so code that passes the wrong session id fails visibly instead of reaching
// the test's database.
class Record_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == kSession ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == kSession ? db : nullptr;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == kSession ? kComp : ""; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return id == kSession ? &lists : nullptr;
  }
  std::string driver;
  // Borrowed from the fixture, which owns the object in db_ and sets this pointer before the
  // services are registered.
  O_DB_Info* db = nullptr;
  o_comp_dict_lists lists{kSession};
};

using Row_Values = std::map<std::string, std::string>;

// An edit on the screen with a field and a key order.
O_EDIT* Add_Edit(O_Form& form, const std::string& name, int key_order, const std::string& dict_id = "") {
  // The dictionary is loaded before the control is registered, so the form takes it in with its
  // dictionary settings in place. Controls are numbered in the order of these calls, which matters
  // to tests where a slave must come before its master.
  auto* edit = new O_EDIT(&form);
  edit->setObjectName(QString::fromStdString(name));
  edit->SetFld_Name(name);
  edit->SetTbl_Key_Order(key_order);
  if (!dict_id.empty()) {
    edit->SetDict_ID(dict_id);
    edit->Load_From_Dict();
  }
  form.Register_Control(edit, static_cast<int>(form.Get_Controls().size()) + 1);
  return edit;
}

class RecordEngineTest : public Engine_Fixture {
 protected:
  RecordEngineTest() : Engine_Fixture("R", "records.db", "vdo_records") {}

  // The base set-up fills record_, from which the connection and driver name are taken, so it has
  // to run first. After a skip or a fatal failure nothing more is built, and the members below
  // stay null.
  void SetUp() override {
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    scope_ = std::make_unique<Test_Scope>();
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    Register_Test_Services(&session_);
    Set_Default_Session_Id(kSession);
  }

  void TearDown() override {
    // The table entries go first, then the connection is closed, and only then does the base class
    // tidy up. db_ is tested because this also runs after a set-up that stopped early.
    for (O_Table_Info* info : infos_) Free_Table_Info(info);
    if (db_) db_->Close_DB();
    db_.reset();
    scope_.reset();
    Engine_Fixture::TearDown();
  }

  // A catalogue entry and its physical table of text columns.
  O_Table_Info* make_table(const std::string& stem, const std::vector<std::string>& columns) {
    // The prefix goes into the entry's id, and the physical name is built from the entry. Every
    // column is text, so {"ICODE", "S_SERIAL"} becomes "ICODE VARCHAR(40), S_SERIAL VARCHAR(40)",
    // and numbers stored there compare as text.
    O_Table_Info* info = Create_Table_Info(prefix_ + stem);
    info->SetTable_Id(prefix_ + stem);
    infos_.push_back(info);
    const std::string table = Build_Absolute_Table_Name(kSession, info);
    // Noted for dropping before the CREATE runs, so the table is on the list whatever happens
    // afterwards.
    drop_later(table);
    std::string sql = "CREATE TABLE " + table + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i] + " VARCHAR(40)";
    run_setup(sql + ")");
    return info;
  }
  std::string physical(const O_Table_Info* info) { return Build_Absolute_Table_Name(kSession, info); }

  void insert(const O_Table_Info* info, const Row_Values& row) {
    // One pass over the map builds both lists, so names and parameters stay in step: ACODE and
    // NAME give "(ACODE, NAME) VALUES (:ACODE, :NAME)". The values are bound, which lets the
    // hostile key test store quotes and SQL marks. Columns left out of the row get no value and
    // are null.
    std::string names, params;
    for (const auto& [name, value] : row) {
      names += (names.empty() ? "" : ", ") + name;
      params += (params.empty() ? ":" : ", :") + name;
    }
    Sql_Statement statement("INSERT INTO " + physical(info) + " (" + names + ") VALUES (" + params + ")");
    for (const auto& [name, value] : row) statement.bind_text(name, value);
    ASSERT_TRUE(setup_->execute(statement)) << setup_->last_error().message;
  }

  // A dictionary of the session whose master table is the entry.
  O_Dict* add_dict(const std::string& stem, O_Table_Info* info, const std::string& code_field,
                   std::vector<int> widths = {20}) {
    // The widths are the lengths of the code's levels. With {1, 2} the code "1" is a first level
    // and "101" lies below it; the default is a single level of 20.
    Dict_Spec spec;
    spec.id = prefix_ + stem;
    spec.format.widths = std::move(widths);
    spec.code_fields = {code_field};
    O_Dict* dict = Add_Comp_Dict(kSession, kComp, Make_Dict(spec));
    // The table entry is attached to the dictionary that Add_Comp_Dict returns, after it has
    // joined the session's lists. The caller gets that same object, so a test can still change its
    // rules afterwards.
    dict->SetMaster_Table_Info(info);
    dict->session_id = kSession;
    return dict;
  }

  std::unique_ptr<O_Form> screen(O_Table_Info* master) {
    // The master may be null, as in the foreign code test, where the screen has no record of its
    // own. Full permission is granted so that a disabled button can be put down to the state of
    // the record and not to missing rights.
    auto form = Create_Form<O_Form>(nullptr);
    form->form_data().Setlanguage(LATIN);
    form->SetMaster_Table_Info(master);
    auto* bar = new O_DEForm_ToolBar(form.get());
    form->SetPanel(bar);
    form->set_full_permission();
    return form;
  }
  static bool enabled(O_Form& form, const char* id) {
    // The cast is unchecked and relies on the panel being the toolbar that screen() installs. A
    // form built in another way must not be passed here.
    return static_cast<O_DEForm_ToolBar*>(form.Panel())->Button(id)->Enabled();
  }

  // Key pairs (BRANCH, DOC_NO) in the order a plain ORDER BY BRANCH, DOC_NO
  // gives them: through the raw sqlite3 API on SQLite, through the test's
  // own connection on MariaDB.
  std::vector<std::pair<std::string, std::string>> ordered_keys(const O_Table_Info* info) {
    const std::string sql = "SELECT BRANCH, DOC_NO FROM " + physical(info) + " ORDER BY BRANCH, DOC_NO";
    std::vector<std::pair<std::string, std::string>> keys;
    if (!mariadb()) {
      // A second connection opened on the file itself, bypassing the data layer under test. It
      // sees committed rows only, so the inserts must be finished before this is called.
      sqlite3* raw = nullptr;
      EXPECT_EQ(sqlite3_open(record_.Sql_DB_Name.c_str(), &raw), SQLITE_OK);
      sqlite3_stmt* stmt = nullptr;
      EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
      // Both key columns must hold a value in every row: sqlite3_column_text gives a null pointer
      // for NULL, and a string cannot be built from that.
      while (sqlite3_step(stmt) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
      sqlite3_finalize(stmt);
      sqlite3_close(raw);
    } else {
      Db_Result result = select(sql);
      for (result.first(); !result.eof(); result.next()) keys.emplace_back(result.value(0).text, result.value(1).text);
    }
    return keys;
  }

  std::unique_ptr<Test_Scope> scope_;
  std::unique_ptr<O_DB_Info> db_;
  Record_Session session_;
  // Entries made by make_table, freed in TearDown; tests keep plain pointers to them and must not
  // free them.
  std::vector<O_Table_Info*> infos_;
  Message_Recorder messages_;
};

INSTANTIATE_TEST_SUITE_P(Engines, RecordEngineTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// ---------------------------------------------------------------------------
// Navigation

TEST_P(RecordEngineTest, NavigationFollowsThePlainOrderComparingOnlyTheLastKey) {
  O_Table_Info* docs = make_table("DOCS", {"BRANCH", "DOC_NO", "S_SERIAL", "NOTE"});
  auto form = screen(docs);
  O_EDIT* branch = Add_Edit(*form, "BRANCH", 1);
  O_EDIT* doc = Add_Edit(*form, "DOC_NO", 2);
  // Only DOC_NO is marked as the key to validate. It is the column the moves compare, while BRANCH
  // takes part in the ordering alone.
  doc->SetValidate_key(kLogicTrue);
  O_EDIT* note = Add_Edit(*form, "NOTE", 0);

  // An empty table gives a different number for each kind of move: no data for the first record,
  // -1103 for the end and -1104 for the beginning.
  EXPECT_EQ(form->First_Record(), kErr_No_Data) << "an empty table";
  EXPECT_EQ(form->Next_Record(), -1103);
  EXPECT_EQ(form->Prev_Record(), -1104);

  int serial = 0;
  for (const auto& [b, d] : std::vector<std::pair<std::string, std::string>>{
           {"B", "004"}, {"A", "003"}, {"C", "005"}, {"A", "001"}, {"B", "002"}})
    insert(docs, {{"BRANCH", b}, {"DOC_NO", d}, {"S_SERIAL", std::to_string(++serial)}, {"NOTE", b + d}});
  // The rows went in out of order and come back as A001, A003, B002, B004, C005, at indexes 0 to
  // 4. The expected positions below are all indexes into this list.
  const auto order = ordered_keys(docs);
  ASSERT_EQ(order.size(), 5u);
  // The oracle: the first row in key order whose DOC_NO lies above (the last
  // row whose DOC_NO lies below) the current one.
  const auto neighbour = [&](const std::string& current, bool next) -> int {
    // Forward from A001 this gives 1, 3, 4, passing over B002 because 002 is not above 003.
    // Backward from C005 it gives 3, 2, 0, passing over A003 because 003 is not below 002. So the
    // two directions visit different rows, and -1 means there is no further row.
    if (next) {
      for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i].second > current) return static_cast<int>(i);
    } else {
      for (std::size_t i = order.size(); i-- > 0;)
        if (order[i].second < current) return static_cast<int>(i);
    }
    return -1;
  };
  // The note holds branch and number joined, so a screen that moved its keys but kept the old
  // record would be caught here.
  const auto shows = [&](int index) {
    const auto& [b, d] = order[index];
    EXPECT_EQ(branch->GetAsText(), b);
    EXPECT_EQ(doc->GetAsText(), d);
    EXPECT_EQ(note->GetAsText(), b + d) << "the record is loaded";
    EXPECT_EQ(form->RecExist(), kLogicTrue);
  };

  ASSERT_EQ(form->Next_Record(), 0) << "an empty key moves to the first record";
  shows(0);
  ASSERT_EQ(form->Last_Record(), 0);
  shows(static_cast<int>(order.size()) - 1);
  ASSERT_EQ(form->First_Record(), 0);
  shows(0);
  int at = 0;
  // The expected index is worked out before each move from the row now shown, and the loop ends
  // when the oracle finds none. The move after it must therefore be refused.
  for (int expected = neighbour(order[at].second, true); expected >= 0; expected = neighbour(order[at].second, true)) {
    ASSERT_EQ(form->Next_Record(), 0);
    at = expected;
    shows(at);
  }
  EXPECT_EQ(order[at].second, "005");
  EXPECT_EQ(form->Next_Record(), -1103) << "the end";
  // A refused move must leave the screen on the record it had, not cleared or half loaded.
  shows(at);
  for (int expected = neighbour(order[at].second, false); expected >= 0;
       expected = neighbour(order[at].second, false)) {
    ASSERT_EQ(form->Prev_Record(), 0);
    at = expected;
    shows(at);
  }
  EXPECT_EQ(form->Prev_Record(), -1104) << "the beginning";
  shows(at);
  // From A003 the next DOC_NO above is 004 in branch B: B002 is passed over,
  // in one statement with a row limit and the key bound.
  ASSERT_EQ(neighbour("003", true), 3);
  O_Flds keys, row;
  keys.Add_Text_Fld("BRANCH", "A");
  keys.Add_Text_Fld("DOC_NO", "003");
  // Opened just before the query, so the count of one statement below covers this move alone and
  // not the walking done earlier.
  Db_Statement_Trace trace;
  ASSERT_EQ(form->Move_Record_Query(doc, docs, keys, row, mdNext, ""), 0);
  EXPECT_EQ(row.get_text("BRANCH") + row.get_text("DOC_NO"), "B004");
  ASSERT_EQ(trace.statements().size(), 1u);
  const std::string sql = Upper_Text(trace.statements()[0]);
  EXPECT_NE(sql.find("LIMIT 1"), std::string::npos) << sql;
  EXPECT_NE(sql.find("ORDER BY BRANCH,DOC_NO"), std::string::npos) << sql;
  // The current key must not appear in the statement text, which shows that it travelled as a
  // bound value.
  EXPECT_EQ(sql.find("003"), std::string::npos) << sql;
}

TEST_P(RecordEngineTest, NavigationStaysWithinTheSystemPrefix) {
  O_Table_Info* items = make_table("PFX", {"ICODE", "S_SERIAL"});
  O_Dict* dict = add_dict("PFX", items, "ICODE");
  dict->Use_System_Prefix = kLogicTrue;
  // The percent sign is there to be mistaken for a wildcard. Taken as a pattern, P% would also let
  // in PX3; taken literally it leaves only P%1 and P%2, with A1 and Z9 outside at both ends.
  dict->System_Prefix = "P%";
  int serial = 0;
  for (const char* code : {"A1", "P%1", "P%2", "PX3", "Z9"})
    insert(items, {{"ICODE", code}, {"S_SERIAL", std::to_string(++serial)}});
  auto form = screen(items);
  O_EDIT* key = Add_Edit(*form, "ICODE", 1, dict->Id());
  key->SetValidate_key(kLogicTrue);
  // A1 sorts before the prefix and Z9 after it, so both the first and the last move have to apply
  // the prefix and not only the steps between.
  ASSERT_EQ(form->First_Record(), 0);
  EXPECT_EQ(key->GetAsText(), "P%1");
  ASSERT_EQ(form->Next_Record(), 0);
  EXPECT_EQ(key->GetAsText(), "P%2");
  EXPECT_EQ(form->Next_Record(), -1103) << "PX3 is not under the prefix P% taken literally";
  ASSERT_EQ(form->Last_Record(), 0);
  EXPECT_EQ(key->GetAsText(), "P%2");
}

// ---------------------------------------------------------------------------
// Key validation

TEST_P(RecordEngineTest, KeyValidationDecidesNewOrExistingAndRefusesWhatItMust) {
  O_Table_Info* items = make_table("KEYS", {"ICODE", "S_SERIAL", "NAME", "POSTED", "REC_OWNER", "USER_ID",
                                             "MODULE_ID", "COMP_ID", "ADD_DATE"});
  O_Dict* dict = add_dict("KEYS", items, "ICODE");
  insert(items, {{"ICODE", "A1"}, {"S_SERIAL", "71"}, {"NAME", "first"}, {"USER_ID", "U7"}, {"MODULE_ID", "31"},
                 {"COMP_ID", "01"}, {"ADD_DATE", "2026-01-02"}});
  insert(items, {{"ICODE", "P1"}, {"S_SERIAL", "72"}, {"NAME", "posted"}, {"POSTED", "1"}});
  insert(items, {{"ICODE", "S1"}, {"S_SERIAL", "73"}, {"NAME", "system"}, {"REC_OWNER", "S"}});
  insert(items, {{"ICODE", "X1"}, {"S_SERIAL", "74"}, {"NAME", "secured"}});
  dict->User_Secured_Access_Type = 0;
  // X1 is also a real row of the table, so its refusal can only come from the secured list and not
  // from a missing record.
  dict->User_Secured_Codes() = {"X1"};

  struct Case {
    const char* name;
    const char* code;
    int result;
    T_Logic exists;
    const char* serial;    // Record_Key after the check
    const char* loaded;    // NAME shown
    const char* shown;     // message number shown, "" for none
    // When true, save is on for a new key and modify and delete for an existing one. For the
    // posted and the system record it is false and all three must be off, although both are loaded
    // and count as existing.
    bool buttons_on;       // save, modify and delete follow the record state
  };
  const Case cases[] = {
      {"a new key", "NEW", 0, kLogicFalse, "", "", "", true},
      {"an existing key", "A1", 0, kLogicTrue, "71", "first", "", true},
      {"a secured code keeps the state", "X1", kErr_Code_Secured, kLogicFalse, "", "", "", true},
      {"a posted record is shown, not edited", "P1", 0, kLogicTrue, "72", "posted", ":-1125", false},
      {"a system record is shown, not edited", "S1", 0, kLogicTrue, "73", "system", ":-1164", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    // Each case gets a fresh screen that starts as a new record. That is why the secured code,
    // which changes nothing, still expects RecExist to be false, an empty serial and the save
    // button on.
    auto form = screen(items);
    form->SetDict_ID(dict->Id());
    O_EDIT* key = Add_Edit(*form, "ICODE", 1, dict->Id());
    O_EDIT* name = Add_Edit(*form, "NAME", 0);
    key->SetAsText(c.code);
    EXPECT_EQ(form->Valid_Id(key), c.result);
    EXPECT_EQ(form->RecExist(), c.exists);
    EXPECT_EQ(form->Record_Key(), c.serial);
    EXPECT_EQ(name->GetAsText(), c.loaded);
    if (*c.shown == '\0') {
      EXPECT_TRUE(messages_.boxes.empty());
    } else {
      ASSERT_EQ(messages_.boxes.size(), 1u);
      EXPECT_NE(messages_.boxes[0].text.find(c.shown), std::string::npos) << messages_.boxes[0].text;
    }
    const bool exists = c.exists == kLogicTrue;
    EXPECT_EQ(enabled(*form, "SYS_BTN_SAVE"), c.buttons_on && !exists);
    EXPECT_EQ(enabled(*form, "SYS_BTN_MODIFY"), c.buttons_on && exists);
    EXPECT_EQ(enabled(*form, "SYS_BTN_DELETE"), c.buttons_on && exists);
  }

  // The audit values of the loaded record go to the form's parameters.
  auto form = screen(items);
  // Stays on A1 for the rest of the test: the refusals further down are judged by whether this
  // record, serial 71, is still the current one.
  O_EDIT* key = Add_Edit(*form, "ICODE", 1, dict->Id());
  key->SetAsText("A1");
  ASSERT_EQ(form->Valid_Id(key), 0);
  EXPECT_EQ(form->form_param_list().get_param_text("USER_ID"), "U7");
  EXPECT_EQ(form->form_param_list().get_param_text("S_SERIAL"), "71");
  EXPECT_EQ(form->form_param_list().get_param_text("ADD_DATE"), "2026-01-02");
  EXPECT_EQ(form->Parent_Module_Id(), "31");
  EXPECT_EQ(form->Current_Flds().get_text("NAME"), "first");

  // An auto-numbered key holding a number that does not exist: -1106, and
  // the shown record stays an existing one.
  dict->Auto_Type = atContinous;
  ASSERT_EQ(key->Auto_Number(), kLogicTrue);
  key->SetAsText("999");
  EXPECT_EQ(form->Valid_Id(key), kErr_Code_Not_In_Master);
  EXPECT_EQ(form->RecExist(), kLogicTrue);
  EXPECT_EQ(form->Record_Key(), "71") << "still the shown record's";
  key->SetAsText("X1");
  EXPECT_EQ(form->Valid_Id(key), kErr_Code_Secured);
  EXPECT_EQ(form->Record_Key(), "71");
  key->SetAsText("");
  EXPECT_EQ(form->Valid_Id(key), 0) << "an empty auto-numbered key is a new record";
  EXPECT_EQ(form->RecExist(), kLogicFalse);
}

// ---------------------------------------------------------------------------
// Foreign codes

TEST_P(RecordEngineTest, ForeignCodesMissingHeldAndSummary) {
  O_Table_Info* codes = make_table("ACC", {"ACODE", "NAME", "HELD", "S_ALTERNATE_ID", "DETAILED"});
  // Code 1 is the summary and 101 its son under the widths {1, 2}. Rows 3, 4 and 5 are held and
  // differ only in the alternate: another code, an empty one, and the code itself.
  O_Dict* dict = add_dict("ACC", codes, "ACODE", {1, 2});
  for (const Row_Values& row : std::vector<Row_Values>{
           {{"ACODE", "1"}, {"DETAILED", "0"}, {"NAME", "summary"}},
           {{"ACODE", "101"}, {"DETAILED", "1"}, {"NAME", "son"}},
           {{"ACODE", "2"}, {"DETAILED", "1"}, {"NAME", "detail"}},
           {{"ACODE", "3"}, {"DETAILED", "1"}, {"HELD", "1"}, {"S_ALTERNATE_ID", "2"}},
           {{"ACODE", "4"}, {"DETAILED", "1"}, {"HELD", "1"}, {"S_ALTERNATE_ID", ""}},
           {{"ACODE", "5"}, {"DETAILED", "1"}, {"HELD", "1"}, {"S_ALTERNATE_ID", "5"}}})
    insert(codes, row);

  struct Case {
    const char* name;
    const char* code;
    bool summary_accepted;
    // Stronger than summary_accepted: with both set, the summary code 1 is refused with -1212
    // instead of being let through.
    bool detail_only;
    int result;
    // The check may rewrite the control. Held code 3 names 2 as its alternate, so the text becomes
    // 2 and the result is 0. Code 5 names itself, which offers no way out, so it is refused and
    // its text kept.
    const char* text_after;
  };
  const Case cases[] = {
      {"missing", "9", false, false, kErr_No_Data, "9"},
      {"detailed", "2", false, false, 0, "2"},
      {"held with an alternate", "3", false, false, 0, "2"},
      {"held without an alternate", "4", false, false, kErr_Code_Marked_Held, "4"},
      {"held, its own alternate", "5", false, false, kErr_Code_Marked_Held, "5"},
      {"a summary whose next code is its son", "1", false, false, kErr_Code_Summary, "1"},
      {"a summary the control accepts", "1", true, false, 0, "1"},
      {"a summary on a detail-only control", "1", true, true, -1212, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = screen(nullptr);
    // Key order 0 makes this a foreign code and not a key of the screen, so it is checked through
    // Valid_Foreign_Id.
    O_EDIT* code = Add_Edit(*form, "ACODE", 0, dict->Id());
    O_EDIT* name = Add_Edit(*form, "NAME", 0);
    code->Slave_Ctrls() = {"NAME"};
    code->SetSummary_Accept_Trans(c.summary_accepted ? kLogicTrue : kLogicFalse);
    code->Setdetail_only(c.detail_only ? kLogicTrue : kLogicFalse);
    code->SetAsText(c.code);
    O_Flds record;
    EXPECT_EQ(form->Valid_Foreign_Id(code, kLogicFalse, &record), c.result);
    EXPECT_EQ(code->GetAsText(), c.text_after);
    // Record and slave are compared only after success. For held code 3 this means the record of
    // code 2, so the slave shows "detail"; for the accepted summary it shows "summary".
    if (c.result == 0) {
      EXPECT_EQ(record.get_text("ACODE"), c.text_after) << "the record of the validated code";
      EXPECT_EQ(name->GetAsText(), record.get_text("NAME")) << "the slave control follows";
    }
  }
}

TEST_P(RecordEngineTest, ALoadedRecordKeepsItsSavedSlaveValues) {
  O_Table_Info* codes = make_table("CUS", {"ACODE", "NAME"});
  O_Dict* dict = add_dict("CUS", codes, "ACODE");
  insert(codes, {{"ACODE", "2"}, {"NAME", "from the code"}});
  O_Table_Info* docs = make_table("ORD", {"DOC", "S_SERIAL", "ACODE", "STORED_NAME", "STORED_EXT"});
  // The stored name differs from the name in the code's record, so each assertion can tell which
  // of the two sources filled a control.
  insert(docs, {{"DOC", "1"}, {"S_SERIAL", "9"}, {"ACODE", "2"}, {"STORED_NAME", "as saved"}, {"STORED_EXT", "kept"}});

  auto form = screen(docs);
  O_EDIT* key = Add_Edit(*form, "DOC", 1);
  // The slaves come before their master, so a fill from the code's record
  // after the load would overwrite them.
  O_EDIT* stored = Add_Edit(*form, "STORED_NAME", 0);
  stored->SetMaster_FldName("NAME");
  // Being saved with the record is what separates this slave from SHOWN_NAME. The docs table has
  // no SHOWN_NAME column, so that control can get its text only from the code's record.
  stored->SetSaved2Disk(true);
  O_EDIT* shown = Add_Edit(*form, "SHOWN_NAME", 0);
  shown->SetMaster_FldName("NAME");
  // An external slave saved with the record (a shipment's store beside its
  // place): neither the record's fill nor the code's would reach it.
  O_EDIT* external = Add_Edit(*form, "STORED_EXT", 0);
  external->SetMaster_FldName("NAME");
  external->SetSaved2Disk(true);
  external->SetExternal_Ctrl(true);
  O_EDIT* code = Add_Edit(*form, "ACODE", 0, dict->Id());
  code->Slave_Ctrls() = {"STORED_NAME", "SHOWN_NAME", "STORED_EXT"};

  key->SetAsText("1");
  // Loading the record brings in ACODE 2, and the code's own record then feeds its slaves. The
  // three assertions on the slaves settle which of them that fill may touch.
  ASSERT_EQ(form->Valid_Id(key), 0);
  EXPECT_EQ(code->GetAsText(), "2");
  EXPECT_EQ(stored->GetAsText(), "as saved") << "a saved slave keeps the record's value";
  EXPECT_EQ(shown->GetAsText(), "from the code") << "a slave that is not saved follows the code";
  EXPECT_EQ(external->GetAsText(), "kept") << "a saved external slave reads back what was saved";
  EXPECT_EQ(form->Running_State(foLoadFromDisk), kLogicFalse);
  // Filling controls during a load must not count as an edit by the user, so the form has to come
  // out of it unchanged.
  EXPECT_EQ(form->DataChanged(), kLogicFalse);

  // Typing another code afterwards fills every slave.
  code->SetAsText("2");
  ASSERT_EQ(form->Valid_Foreign_Id(code, kLogicFalse, nullptr), 0);
  EXPECT_EQ(stored->GetAsText(), "from the code");
}

TEST_P(RecordEngineTest, SubCodesOfAHierarchicalCode) {
  O_Table_Info* codes = make_table("SUBS", {"ACODE"});
  O_Dict* tree = add_dict("SUBS", codes, "ACODE", {1, 2});
  // Both dictionaries look at the same rows; only the widths differ. Although 101 begins with 1,
  // the flat dictionary has no second level and so must report no sons.
  O_Dict* flat = add_dict("FLAT", codes, "ACODE", {3});
  // The last three codes are pattern characters. Taken as a wildcard, "_" would find 101 below it,
  // so it must be matched as itself.
  for (const char* code : {"1", "101", "2", "%", "%01", "_"}) insert(codes, {{"ACODE", code}});
  const std::vector<std::tuple<O_Dict*, std::string, T_Logic>> cases = {
      {tree, "1", kLogicTrue},    // 101 lies below it
      {tree, "2", kLogicFalse},   // nothing below it
      {tree, "101", kLogicFalse}, // the last level
      {tree, "%", kLogicTrue},    // "%01" lies below "%"
      {tree, "_", kLogicFalse},   // "_" matches no other code literally
      {flat, "1", kLogicFalse},   // one level: no sons
  };
  for (const auto& [dict, code, expected] : cases) EXPECT_EQ(Has_Sub_Codes(kSession, code, dict), expected) << code;

  // A code with sons has transactions: its delete is off and a control
  // marked for it is shown read-only until a key without them comes.
  auto form = screen(codes);
  form->SetDict_ID(tree->Id());
  O_EDIT* key = Add_Edit(*form, "ACODE", 1, tree->Id());
  O_EDIT* marked = Add_Edit(*form, "MARKED", 0);
  marked->SetHas_Trans_Mode(CONTROL_IS_DISPLAYED);
  key->SetAsText("1");
  ASSERT_EQ(form->Valid_Id(key), 0);
  EXPECT_EQ(form->Has_Transaction(), kLogicTrue);
  EXPECT_EQ(marked->GetCtrl_Mode(), CONTROL_IS_DISPLAYED);
  EXPECT_FALSE(enabled(*form, "SYS_BTN_DELETE"));
  EXPECT_TRUE(enabled(*form, "SYS_BTN_MODIFY"));
  // Moves on the same screen from a key with sons to one without: the read-only mode and the
  // disabled delete left by key 1 must both be undone, not merely stay off on a fresh form.
  key->SetAsText("2");
  ASSERT_EQ(form->Valid_Id(key), 0);
  EXPECT_EQ(form->Has_Transaction(), kLogicFalse);
  EXPECT_EQ(marked->GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_TRUE(enabled(*form, "SYS_BTN_DELETE"));
}

// ---------------------------------------------------------------------------
// Loading and the changed-record check

TEST_P(RecordEngineTest, ChangedByAnotherUserAfterTheLoad) {
  O_Table_Info* items = make_table("CHG", {"ICODE", "S_SERIAL", "NAME"});
  insert(items, {{"ICODE", "A"}, {"S_SERIAL", "5"}, {"NAME", "before"}});
  auto form = screen(items);
  O_EDIT* key = Add_Edit(*form, "ICODE", 1);
  O_EDIT* name = Add_Edit(*form, "NAME", 0);

  {
    // Lives only in this block, so the statements of the later load are not counted against the
    // new record.
    Db_Statement_Trace trace;
    key->SetAsText("NEW");
    EXPECT_EQ(form->Check_Current_Record(), 0) << "a new record";
    EXPECT_TRUE(trace.statements().empty()) << "nothing is read for a new record";
  }
  key->SetAsText("A");
  ASSERT_EQ(form->Valid_Id(key), 0);
  EXPECT_EQ(name->GetAsText(), "before");
  EXPECT_EQ(form->Check_Current_Record(), 0) << "nobody changed it";
  // Written on the set-up connection, past the form, as another user's save would be. The serial
  // stays the same, so the change has to be noticed by comparing values and not by a missing row.
  run_setup("UPDATE " + physical(items) + " SET NAME = 'after' WHERE S_SERIAL = '5'");
  EXPECT_EQ(form->Check_Current_Record(), kErr_Rec_Changed);
  // Reading again also renews the values the check compares with. Otherwise the last check would
  // go on reporting the old change.
  ASSERT_EQ(form->Copy_Disk2Form(), 0) << "the record read again";
  EXPECT_EQ(name->GetAsText(), "after");
  EXPECT_EQ(form->Check_Current_Record(), 0);
}

// ---------------------------------------------------------------------------
// Hostile keys

TEST_P(RecordEngineTest, HostileKeysNavigateAndValidateBound) {
  O_Table_Info* items = make_table("HOST", {"ICODE", "S_SERIAL", "NAME"});
  // Quotes, a percent sign, a comment mark, separators and Arabic text in its single-byte form.
  // Each would break or bend a statement if it were pasted into the SQL text.
  const std::vector<std::string> codes = {"a\"b", "c'd", "e%f", "g--h", Utf8_To_Cp1256("عربي"), "k;l:m"};
  int serial = 0;
  for (const std::string& code : codes)
    insert(items, {{"ICODE", code}, {"S_SERIAL", std::to_string(++serial)}, {"NAME", "n" + std::to_string(serial)}});
  auto form = screen(items);
  O_EDIT* key = Add_Edit(*form, "ICODE", 1);
  key->SetValidate_key(kLogicTrue);
  O_EDIT* name = Add_Edit(*form, "NAME", 0);

  Db_Statement_Trace trace;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(i);
    // The move at the end of each pass shifts the key to another row, so it is typed anew every
    // time. Rows were numbered from 1 in this order, so index 0 must show n1.
    key->SetAsText(codes[i]);
    ASSERT_EQ(form->Valid_Id(key), 0);
    EXPECT_EQ(form->RecExist(), kLogicTrue);
    EXPECT_EQ(name->GetAsText(), "n" + std::to_string(i + 1));
    const int moved = form->Next_Record();
    // Which code sorts last is left open, since the engines may order these characters
    // differently. Reaching the end is accepted for any of them, another error is not.
    EXPECT_TRUE(moved == 0 || moved == -1103) << moved;
    if (moved == 0) {
      EXPECT_EQ(form->RecExist(), kLogicTrue);
    }
  }
  // Without this the loop below would pass on an empty trace and prove nothing.
  ASSERT_FALSE(trace.statements().empty());
  for (const std::string& sql : trace.statements())
    for (const std::string& code : codes) EXPECT_EQ(sql.find(code), std::string::npos) << sql;
  // Every row is reached by stepping from the first.
  ASSERT_EQ(form->First_Record(), 0);
  // Starts at 1 for the record First_Record has just shown. Each successful step adds one, so a
  // code skipped in the middle leaves the total below 6.
  std::size_t visited = 1;
  while (form->Next_Record() == 0) ++visited;
  EXPECT_EQ(visited, codes.size());
}

}  // namespace
}  // namespace vdo
