// A parameter screen's controls as stored parameters on both engines, read
// back with raw SQL, and as lines of an ini file. One fixture screen: a
// single-value edit with an initial value, a two-language edit, a memo, an
// edit not saved, a key edit and a grid.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/edits/code_edit.h"
#include "controls/edits/memo.h"
#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/db/result.h"
#include "forms/engine/data_form.h"
#include "forms/utilities/form_params.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/files.h"
#include "session/session_db_fixture.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

// The fixture screen, in control order: SINGLE (P_SINGLE, initial value
// "DEF"), PAIR (P_ANAME / P_LNAME), NOTES (memo, P_NOTES), UNSAVED
// (P_UNSAVED, not saved), KEYCTL (P_KEY, the key) and the grid LINES
// (columns ITEM and QTY by those field names).
struct Params_Screen {
  // The raw pointers below are made with this form as their parent and nothing here deletes them,
  // so they are used only while the form lives.
  std::unique_ptr<O_Form> form;
  O_EDIT* single = nullptr;
  O_Text_EDIT* pair = nullptr;
  O_MEMO* notes = nullptr;
  O_EDIT* unsaved = nullptr;
  O_EDIT* key = nullptr;
  O_Grid* grid = nullptr;
  std::vector<int> validated_qty_rows;  // rows whose QTY cell was validated

  Params_Screen() : form(Create_Form<O_Form>(nullptr)) {
    form->SetName("PARAMS_SCREEN");
    form->form_data().Setlanguage(LATIN);
    form->SetOwner_Module_Id("DS");
    // Counted up before each use, so SINGLE registers as 1 and the grid as 6. This order decides
    // the sequence of ids that Form_Param_Ids returns.
    int order = 0;
    single = add<O_EDIT>("SINGLE", ++order, true);
    single->SetFld_Name("P_SINGLE");
    // Differs from the texts the tests type in, so a control that was reset to its initial value
    // can be told from one that was cleared or kept.
    single->SetDefault_Value("DEF");
    pair = add<O_Text_EDIT>("PAIR", ++order, true);
    pair->SetFld_Name_Arab("P_ANAME");
    pair->SetFld_Name_Latin("P_LNAME");
    notes = add<O_MEMO>("NOTES", ++order, true);
    notes->SetFld_Name("P_NOTES");
    unsaved = add<O_EDIT>("UNSAVED", ++order, false);
    unsaved->SetFld_Name("P_UNSAVED");
    key = add<O_EDIT>("KEYCTL", ++order, true);
    key->SetFld_Name("P_KEY");
    key->SetTbl_Key_Order(1);
    grid = new O_Grid(form.get());
    grid->setObjectName("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    // Each column's field name equals its id; the ini test fills cells through keys of these
    // names.
    for (const char* id : {"ITEM", "QTY"}) grid->Add_column(id, IS_EDIT)->SetFld_Name(id);
    // The callback holds this, so a screen must stay where it was constructed; moving it would
    // leave the grid writing to the old object's vector.
    grid->get_column_by_id("QTY")->SetOn_Valid(
        [this](O_Column*, int row, T_Logic&) { validated_qty_rows.push_back(row); });
    grid->Loaded();
    form->Register_Control(grid, ++order);
    form->Set_Lang(LATIN);
  }

  // Creates a control with the form as parent and gives it its name and saved flag before
  // registering it. The field name is set by the caller afterwards.
  template <class Control>
  Control* add(const char* name, int order, bool saved) {
    auto* control = new Control(form.get());
    control->setObjectName(name);
    control->SetSaved2Disk(saved);
    form->Register_Control(control, order);
    return control;
  }

  // Sets the five saved values in control order, the two languages of PAIR counting separately.
  // The unsaved edit always gets "u", so tests can check that a load left it alone.
  void fill(const std::string& s, const std::string& a, const std::string& l, const std::string& n,
            const std::string& k) {
    single->SetAsText(s);
    pair->SetAText(a);
    pair->SetLText(l);
    notes->SetAsText(n);
    key->SetAsText(k);
    unsaved->SetAsText("u");
  }
  // Texts in the order of fill's arguments with the unsaved edit last: index 0 is SINGLE, 3 the
  // memo, 4 the key. Tests rely on these positions.
  std::vector<std::string> shown() {
    return {single->GetAsText(), pair->GetAText(), pair->GetLText(), notes->GetAsText(), key->GetAsText(),
            unsaved->GetAsText()};
  }
};

// ---------------------------------------------------------------------------
// Stored parameters

class FormParamsTest : public testing_session::Session_Db_Test {
 protected:
  // The schema is registered before the base set-up runs. When that set-up fails or skips, the
  // rest is left out, as it needs the session. User and machine keys start with the test's prefix.
  void SetUp() override {
    Register_Params_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    params_ = sys_table("S_PARAM_TBL", "COMP_NO");
    // The screen's company is the prefix itself, which is why stored() and put() use the prefix
    // when no company is given.
    session_->Setcomp_id(prefix_);
    user_ = prefix_ + "U";
    machine_ = prefix_ + "PC";
  }

  // The column of the stored row; "<none>" when there is no row.
  std::string stored(const std::string& user, const std::string& id, const char* column = "PARAM_VAL",
                     const std::string& comp = "") {
    Sql_Statement select(std::string("SELECT ") + column + " FROM " + params_ +
                         " WHERE COMP_NO = :C AND USER_NO = :U AND PARAM_ID = :P");
    select.bind_text("C", comp.empty() ? prefix_ : comp);
    select.bind_text("U", user);
    select.bind_text("P", id);
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    return result.is_empty() ? std::string("<none>") : result.value(0).text;
  }
  // Counts the rows of each company starting with the prefix, so a row put under prefix plus "X"
  // counts too. The extra condition is appended as it stands and must begin with its own " AND".
  // An empty result gives -1, which no real count equals.
  int rows(const std::string& where = "") {
    Sql_Statement select("SELECT COUNT(*) FROM " + params_ + " WHERE COMP_NO LIKE :C" + where);
    select.bind_text("C", prefix_ + "%");
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }
  // Writes a row directly, without the code under test. A failed assertion here leaves only this
  // helper, and the calling test goes on with the failure recorded.
  void put(const std::string& user, const std::string& id, const std::string& value,
           const std::string& comp = "") {
    Sql_Statement insert("INSERT INTO " + params_ +
                         " (S_SERIAL, COMP_NO, USER_NO, PARAM_ID, PARAM_VAL) VALUES (:S, :C, :U, :P, :V)");
    insert.bind_text("S", prefix_ + std::to_string(++serial_));
    insert.bind_text("C", comp.empty() ? prefix_ : comp);
    insert.bind_text("U", user);
    insert.bind_text("P", id);
    insert.bind_text("V", value);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  // Removes the rows but leaves serial_ running, so rows put afterwards in the same test still get
  // new serials.
  void clear_rows() {
    Sql_Statement del("DELETE FROM " + params_ + " WHERE COMP_NO LIKE :C");
    del.bind_text("C", prefix_ + "%");
    ASSERT_TRUE(setup_->execute(del)) << setup_->last_error().message;
  }

  Message_Recorder messages_;
  std::string params_;
  std::string user_;
  std::string machine_;
  int serial_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, FormParamsTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(FormParamsTest, IdsInControlOrderAndSaveEmpty) {
  Params_Screen screen;
  // A single-value edit's component name follows its field name (the name
  // it was stored under before it had one); the grid and the unsaved edit
  // have none.
  EXPECT_EQ(Form_Param_Ids(screen.form.get()),
            (TStringList{"P_SINGLE", "SINGLE", "P_ANAME", "P_LNAME", "P_NOTES", "P_KEY", "KEYCTL"}));

  // Encoded to the code page here because the stored text is compared with it byte for byte.
  const std::string arabic = Utf8_To_Cp1256("اسم");
  screen.fill("s1", arabic, "l1", "n1", "K1");
  EXPECT_EQ(Save_Form_User_Params(user_, screen.form.get(), kLogicTrue), kLogicTrue);
  EXPECT_EQ(stored(user_, "P_SINGLE"), "s1");
  EXPECT_EQ(stored(user_, "P_ANAME"), arabic);
  EXPECT_EQ(stored(user_, "P_LNAME"), "l1");
  // A memo's row holds the name S_PARAM as its value, while the text itself stands in the S_PARAM
  // column. Reading the value column alone would not give the memo's text.
  EXPECT_EQ(stored(user_, "P_NOTES"), "S_PARAM");
  EXPECT_EQ(stored(user_, "P_NOTES", "S_PARAM"), "n1");
  EXPECT_EQ(stored(user_, "P_KEY"), "K1");
  EXPECT_EQ(stored(user_, "P_UNSAVED"), "<none>");
  EXPECT_EQ(stored(user_, "SINGLE"), "<none>");
  EXPECT_EQ(stored(user_, "P_SINGLE", "MODULE_ID"), "DS");

  // An emptied control: skipped with save-empty "0", written empty with "1".
  screen.pair->SetAText("");
  // Both languages are emptied, so the pair adds two rows to the check: each keeps its old value
  // after the first save and turns empty after the second.
  screen.pair->SetLText("");
  EXPECT_EQ(Save_Form_User_Params(user_, screen.form.get(), kLogicFalse), kLogicTrue);
  EXPECT_EQ(stored(user_, "P_ANAME"), arabic);
  EXPECT_EQ(stored(user_, "P_LNAME"), "l1");
  EXPECT_EQ(Save_Form_User_Params(user_, screen.form.get(), kLogicTrue), kLogicTrue);
  EXPECT_EQ(stored(user_, "P_ANAME"), "");
  EXPECT_EQ(stored(user_, "P_LNAME"), "");
  // P_SINGLE, P_ANAME, P_LNAME, P_NOTES and P_KEY. Three saves still leave one row for each, so a
  // later save replaces a row instead of adding another.
  EXPECT_EQ(rows(), 5);
}

// Every case starts from no rows and a new screen, so no row or text carries over. The key "NO"
// marks the row for all users. A user's load falls back to it, while a machine's load does not
// turn to a user's row.
TEST_P(FormParamsTest, WhichStoredRowALoadShows) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rows;  // user key, value of P_SINGLE
    const char* load;                                       // "user", "machine" or "all"
    const char* shown;                                      // "before": the control kept its text
  };
  const std::string u = user_, pc = machine_;
  const Case cases[] = {
      {"the user's own row", {{u, "u"}, {"NO", "all"}}, "user", "u"},
      {"no row of the user: all users'", {{"NO", "all"}}, "user", "all"},
      {"a machine's row is not the user's", {{pc, "pc"}, {"NO", "all"}}, "user", "all"},
      {"a user's value of only 0 gives way", {{u, "0"}, {"NO", "all"}}, "user", "all"},
      {"the machine's own row", {{pc, "pc"}, {u, "u"}, {"NO", "all"}}, "machine", "pc"},
      {"no row of the machine or all users", {{u, "u"}}, "machine", "before"},
      {"all users: their row only", {{u, "u"}, {"NO", "all"}}, "all", "all"},
      {"all users without a row", {{u, "u"}, {pc, "pc"}}, "all", "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_rows();
    for (const auto& [key, value] : c.rows) put(key, "P_SINGLE", value);
    Params_Screen screen;
    // Neither the initial "DEF" nor a stored value, so finding it after the load proves the
    // control was not touched.
    screen.single->SetAsText("before");
    const std::string load = c.load;
    const T_Logic answer = load == "user"      ? Load_Form_User_Params(u, screen.form.get())
                           : load == "machine" ? Load_Form_Machine_Params(pc, screen.form.get())
                                               : Load_Form_Params(screen.form.get());
    // Finding no row is not a failure: the cases that expect "before" answer true as well.
    EXPECT_EQ(answer, kLogicTrue);
    EXPECT_EQ(screen.single->GetAsText(), c.shown);
  }
}

// The row is stored under the component name SINGLE only. Loading finds it there, and the next
// save writes the same value under P_SINGLE.
TEST_P(FormParamsTest, AnOldComponentNameRowIsReadAndSavedUnderTheFieldName) {
  put("NO", "SINGLE", "old");
  Params_Screen screen;
  EXPECT_EQ(Load_Form_Params(screen.form.get()), kLogicTrue);
  EXPECT_EQ(screen.single->GetAsText(), "old");
  EXPECT_EQ(Save_Form_Params(screen.form.get()), kLogicTrue);
  EXPECT_EQ(stored("NO", "P_SINGLE"), "old");
  // The field name's row wins once there is one.
  Sql_Statement stale("UPDATE " + params_ + " SET PARAM_VAL = 'stale' WHERE COMP_NO = :C AND PARAM_ID = 'SINGLE'");
  stale.bind_text("C", prefix_);
  ASSERT_TRUE(setup_->execute(stale)) << setup_->last_error().message;
  // A new screen, so "old" can come only from the stored P_SINGLE row and not from text left in
  // the first one.
  Params_Screen again;
  EXPECT_EQ(Load_Form_Params(again.form.get()), kLogicTrue);
  EXPECT_EQ(again.single->GetAsText(), "old");
}

TEST_P(FormParamsTest, ValuesComeBackByteForByte) {
  const std::string arabic = Utf8_To_Cp1256("القيمة 'أ' -- ؛");
  // 337 bytes in all: 37 of mixed text with a line break, quotes and a percent sign, then 300
  // letters.
  const std::string long_memo = "first line\r\nsecond 'x' \"y\" -- ; 100% " + std::string(300, 'm');
  Params_Screen saved;
  saved.fill("it's \"q\" -- ; DROP TABLE x; 100%_", arabic, "a;b--c%'d\"", long_memo, "K'1");
  // Expected values are taken from the controls after filling, not from the literals, so the
  // comparison covers storage alone and not what a control may do to text set in it.
  const std::vector<std::string> before = saved.shown();
  ASSERT_EQ(Save_Form_Params(saved.form.get()), kLogicTrue);
  // A save without a user key writes under "NO".
  EXPECT_EQ(stored("NO", "P_NOTES"), "S_PARAM");
  EXPECT_EQ(stored("NO", "P_NOTES", "S_PARAM"), before[3]);
  EXPECT_EQ(stored("NO", "P_SINGLE"), before[0]);
  EXPECT_EQ(stored("NO", "P_ANAME"), arabic);

  Params_Screen loaded;
  EXPECT_EQ(Load_Form_Params(loaded.form.get()), kLogicTrue);
  std::vector<std::string> back = loaded.shown();
  back.back() = before.back();  // the unsaved edit is not stored
  EXPECT_EQ(back, before);
}

TEST_P(FormParamsTest, ARefusedReadResetsTheSavedControls) {
  Params_Screen screen;
  screen.fill("typed", "a", "l", "n", "K1");
  {
    // Refuses the first prepare while this block lasts. The hit check shows that the load really
    // met the refusal, so the false answer has the intended cause.
    const Db_Fault_Plan refused(Db_Fault_Point::prepare, 1);
    EXPECT_EQ(Load_Form_User_Params(user_, screen.form.get()), kLogicFalse);
    EXPECT_TRUE(refused.hit());
  }
  // Initial data again; the key and the unsaved edit keep what they hold.
  EXPECT_EQ(screen.shown(), (std::vector<std::string>{"DEF", "", "", "", "K1", "u"}));
}

// The first save creates the rows, so the traced save and the refused one both work on existing
// rows and the position found in the trace can be used for the refusal.
TEST_P(FormParamsTest, ASaveWhoseFirstRowIsRefusedSaysSoAndWritesTheOthers) {
  Params_Screen screen;
  screen.fill("old", "oa", "ol", "on", "ok");
  ASSERT_EQ(Save_Form_User_Params(user_, screen.form.get(), kLogicTrue), kLogicTrue);
  // Where the first row's statement falls among a save's statements.
  std::vector<std::string> trace;
  {
    const Db_Statement_Trace traced;
    ASSERT_EQ(Save_Form_User_Params(user_, screen.form.get(), kLogicTrue), kLogicTrue);
    trace = traced.statements();
  }
  // The fault plan counts from 1 and the trace from 0, so the index is raised by one: a first
  // match at trace[2] gives 3. The loop ends at the first match, and -1 remains if there is none.
  // Both texts are upper-cased so that letter case cannot hide the table name.
  int nth = -1;
  for (std::size_t i = 0; i < trace.size() && nth < 0; ++i)
    if (Upper_Text(trace[i]).find(Upper_Text(params_)) != std::string::npos) nth = static_cast<int>(i) + 1;
  ASSERT_GT(nth, 0);

  // Every value changes, so each row shows afterwards whether this save reached it.
  screen.fill("new", "na", "nl", "nn", "nk");
  {
    const Db_Fault_Plan refused(Db_Fault_Point::prepare, nth);
    EXPECT_EQ(Save_Form_User_Params(user_, screen.form.get(), kLogicTrue), kLogicFalse);
    EXPECT_TRUE(refused.hit());
  }
  EXPECT_EQ(stored(user_, "P_SINGLE"), "old");
  EXPECT_EQ(stored(user_, "P_ANAME"), "na");
  EXPECT_EQ(stored(user_, "P_LNAME"), "nl");
  EXPECT_EQ(stored(user_, "P_NOTES", "S_PARAM"), "nn");
  EXPECT_EQ(stored(user_, "P_KEY"), "nk");
}

TEST_P(FormParamsTest, DeleteTakesOnlyTheKeysRowsOfTheScreensCompany) {
  const std::string other_comp = prefix_ + "X";
  // Seven rows for the user, of which P_OTHER is no id of the screen. With the three rows below
  // there are ten; deleting the six that match leaves four. KEYCTL is also an id of the screen but
  // has no row here, which does not disturb the delete.
  for (const char* id : {"P_SINGLE", "SINGLE", "P_ANAME", "P_LNAME", "P_NOTES", "P_KEY", "P_OTHER"})
    put(user_, id, "v");
  put(prefix_ + "U2", "P_SINGLE", "v");
  put("NO", "P_SINGLE", "v");
  put(user_, "P_SINGLE", "v", other_comp);
  Params_Screen screen;
  // Zero is the success status and not a number of rows: six rows go in this call.
  EXPECT_EQ(Delete_Form_User_Params(user_, screen.form.get()), 0);
  EXPECT_EQ(stored(user_, "P_OTHER"), "v");  // not a parameter of the screen
  EXPECT_EQ(stored(prefix_ + "U2", "P_SINGLE"), "v");
  EXPECT_EQ(stored("NO", "P_SINGLE"), "v");
  EXPECT_EQ(stored(user_, "P_SINGLE", "PARAM_VAL", other_comp), "v");
  EXPECT_EQ(rows(), 4);
  EXPECT_EQ(Delete_Form_Params(screen.form.get()), 0);
  EXPECT_EQ(stored("NO", "P_SINGLE"), "<none>");
  EXPECT_EQ(rows(), 3);

  // Refused before anything runs: a blank key, an id with a control
  // character; a screen without saved controls has nothing to delete.
  put(user_, "P_SINGLE", "v");
  Params_Screen odd;
  // The hex escape ends before the S, which is no hex digit, so the name holds one character of
  // value 1 between "P_" and "SINGLE".
  odd.single->SetFld_Name("P_\x01SINGLE");
  auto bare = Create_Form<O_Form>(nullptr);
  struct Refusal {
    const char* name;
    std::string key;
    O_Form* form;
    int status;
  };
  const Refusal refusals[] = {
      {"blank key", " ", screen.form.get(), kErr_Empty_Key},
      {"control character", user_, odd.form.get(), kErr_Invalid_Data},
      {"no saved controls", user_, bare.get(), 0},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // Starts anew for each case, so statements of an earlier case or of the set-up are not
    // counted.
    const Db_Statement_Trace traced;
    EXPECT_EQ(Delete_Form_User_Params(r.key, r.form), r.status);
    EXPECT_TRUE(traced.statements().empty());
  }
  // The three rows left by the deletes plus the P_SINGLE row put back above, which a refused call
  // must not remove.
  EXPECT_EQ(rows(), 4);
}

// ---------------------------------------------------------------------------
// Ini file

class FormIniTest : public testing_session::Session_Test {
 protected:
  // Adds no separator of its own; a name may include a subfolder, as in "ini/DS_PARAMS.INI".
  std::string file(const char* name) const { return folder_ + name; }
  Message_Recorder messages_;
};

TEST_F(FormIniTest, SaveWritesTheListedSavedControlsSorted) {
  const std::string path = file("ini/DS_PARAMS.INI");
  ASSERT_EQ(Replace_File_Text(path, "[OTHER]\r\nX=1\r\n[MAIN]\r\nZZ=old\r\nP_SINGLE=old\r\n"), 0);
  Params_Screen screen;
  screen.fill("s", "a", "l", "n", "K1");
  // Of the four ids, "p_single" matches in spite of its case and is written as P_SINGLE, P_UNSAVED
  // is left out because its control is not saved, and P_NONE has no control. Neither of the last
  // two makes the call fail.
  EXPECT_EQ(Save_Form_Ini(screen.form.get(), {"p_single", "P_UNSAVED", "P_KEY", "P_NONE"}, path), 0);
  // The other section and the unlisted key ZZ survive, the keys of MAIN come out sorted, and a
  // blank line closes each section.
  EXPECT_EQ(Load_File_Bytes(path), "[OTHER]\r\nX=1\r\n\r\n[MAIN]\r\nP_KEY=K1\r\nP_SINGLE=s\r\nZZ=old\r\n\r\n");
  // A missing file and folder are made.
  const std::string fresh = file("new/params.ini");
  EXPECT_EQ(Save_Form_Ini(screen.form.get(), {"P_SINGLE"}, fresh), 0);
  EXPECT_EQ(Load_File_Bytes(fresh), "[MAIN]\r\nP_SINGLE=s\r\n\r\n");
}

TEST_F(FormIniTest, AWriteThatFailsKeepsTheOldFile) {
  const std::string path = file("ini/DS_PARAMS.INI");
  ASSERT_EQ(Replace_File_Text(path, "[MAIN]\r\nP_SINGLE=old\r\n"), 0);
  Params_Screen screen;
  // 4096 characters against the limit of 1024 bytes set below, so the new text cannot be written
  // whole.
  screen.fill(std::string(4096, 'z'), "a", "l", "n", "K1");
  // The file system takes no file as big as the new text.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
  // one again afterwards.
  small.rlim_cur = 1024;
  // Going over the limit raises SIGXFSZ, whose default action ends the process. With the signal
  // ignored the write fails with an error instead, which the save can report.
  const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The status is kept and checked only after limit and signal handler are restored, so that the
  // limit does not apply to the checks or to later tests.
  const int status = Save_Form_Ini(screen.form.get(), {"P_SINGLE"}, path);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(status, kErr_No_File);
  EXPECT_EQ(Load_File_Bytes(path), "[MAIN]\r\nP_SINGLE=old\r\n");
}

TEST_F(FormIniTest, LoadFillsSavedControlsAndTheGridsSections) {
  Params_Screen screen;
  screen.fill("s", "a", "l", "n", "K1");
  // A missing file is reported and changes no control, unlike a refused database read, which
  // resets the saved ones.
  EXPECT_EQ(Load_Form_Ini(screen.form.get(), file("missing.ini")), kErr_No_File);
  EXPECT_EQ(screen.shown(), (std::vector<std::string>{"s", "a", "l", "n", "K1", "u"}));

  const std::string path = file("params.ini");
  // Each LINES section stands for one grid row. The run ends at OTHER, so the LINES section after
  // it adds no row. The second section has a key without a column, which is passed over, and the
  // third leaves out ITEM.
  ASSERT_EQ(Replace_File_Text(path,
                              "[MAIN]\r\nP_SINGLE=from file\r\nP_UNSAVED=no\r\n"
                              "[LINES]\r\nITEM=A1\r\nQTY=1\r\n"
                              "[LINES]\r\nITEM=A2\r\nNOPE=x\r\n"
                              "[LINES]\r\nQTY=3\r\n"
                              "[OTHER]\r\nITEM=B\r\n"
                              "[LINES]\r\nITEM=late\r\n"),
            0);
  EXPECT_EQ(Load_Form_Ini(screen.form.get(), path), 0);
  EXPECT_EQ(screen.single->GetAsText(), "from file");
  EXPECT_EQ(screen.unsaved->GetAsText(), "u");
  std::vector<std::pair<std::string, std::string>> lines;
  // Grid rows are numbered from 1, and the row numbers recorded by the QTY callback follow the
  // same count.
  for (int row = 1; row <= screen.grid->Row_Count(); ++row)
    lines.emplace_back(screen.grid->Get_astext("ITEM", row), screen.grid->Get_astext("QTY", row));
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::string>>{{"A1", "1"}, {"A2", ""}, {"", "3"}}));
  // Row 2 has no QTY key, so its cell stays empty and is not validated; only cells that the file
  // fills run the callback.
  EXPECT_EQ(screen.validated_qty_rows, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace vdo
