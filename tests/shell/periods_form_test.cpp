// The accounting periods screen on both engines, offscreen: the states and
// buttons as one table (the stored window before, the button, what the
// "before" event answers; the stored window after, the log row, the events
// fired), the modes before and after initialisation, the process button's
// refusal, a move made meanwhile by another station kept, and grabs in both
// languages. Rows are read back with raw SQL.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/events.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "session/periods.h"
#include "shell/admin/periods_form.h"
#include "shell/shell_db_fixture.h"

namespace vdo {
namespace {

using test_engines::Engine;

// A stored window: year start, starting, first and last open period.
struct Window {
  // Written as year, month, day, for example "2026-01-01".
  const char* year_start;
  int start, first, last;
};

class Periods_Form_Test : public Shell_Db_Test {
 protected:
  void SetUp() override {
    // The periods schema is registered before the base class sets up, so that it is known by the
    // time the base set-up runs.
    Register_Periods_Schema();
    Shell_Db_Test::SetUp();
    // A fatal failure or a skip inside the base set-up returns only from that function, so it has
    // to be asked for here before the tables are used.
    if (HasFatalFailure() || IsSkipped()) return;
    module_comp_ = sys_table("S_MODULE_COMP_TBL", "COMP_ID");
    sys_table("S_TRANS_LOG_TBL", "MODULE_ID");
    module_ = prefix_;
    // Periods kept for the session by an earlier test must not answer for the rows of this one.
    Free_Session_Periods(id_);
    Register_Periods_Form();
    // The handlers go into a global list and capture this fixture, so TearDown has to remove every
    // one of them.
    for (const char* event : kEvents)
      Global_Event_List().add_obj_err_event(event, [this, event](void* sender, int& error_code) {
        fired_.push_back(event);
        // The sender must be the form opened last. open() sets form_ only at its end, so an event
        // fired while a form is still starting would fail here.
        EXPECT_EQ(sender, form_);
        // Only the first event since fired_ was cleared gets the prepared answer. In the button
        // cases that is the "before" event, and an "after" event that follows leaves the error
        // code as it came.
        if (fired_.size() == 1) error_code = before_answer_;
      });
  }
  // The handlers go first, since they point at this fixture, and the forms are destroyed before
  // the base class takes down what they ran on.
  void TearDown() override {
    for (const char* event : kEvents) Global_Event_List().remove_event(event);
    form_ = nullptr;
    forms_.clear();
    Free_Session_Periods(id_);
    Shell_Db_Test::TearDown();
  }

  // Inserts and never updates, so a test that stores a second window has to delete the first row
  // itself. The prefix serves as both the company and the module, which keeps the row apart from
  // other data.
  void store(const Window& w) {
    run("INSERT INTO " + module_comp_ +
            " (S_SERIAL, MODULE_ID, COMP_ID, YEAR_START, START_OPEN, FIRST_OPEN, LAST_OPEN, PER_LEN, DATE_TYPE) "
            "VALUES (:S, :M, :C, :Y, :A, :F, :L, '12', '1')",
        {{"S", prefix_ + "P"}, {"M", module_}, {"C", prefix_}, {"Y", w.year_start},
         {"A", std::to_string(w.start)}, {"F", std::to_string(w.first)}, {"L", std::to_string(w.last)}});
  }
  // The column name becomes part of the SQL text, as an identifier cannot be a bound value. Text
  // without a number reads as 0 through atoi.
  int stored(const char* column) {
    return std::atoi(cell("SELECT " + std::string(column) + " FROM " + module_comp_ +
                              " WHERE MODULE_ID = :M AND COMP_ID = :C",
                          {{"M", module_}, {"C", prefix_}})
                         .c_str());
  }
  int logged(const char* op_type) {
    return std::atoi(cell("SELECT COUNT(*) FROM " + log_ + " WHERE MODULE_ID = :M AND OP_TYPE = :T AND OP_CATEGORY = '0'",
                          {{"M", module_}, {"T", op_type}})
                         .c_str());
  }
  // The steps are in order: the owner module is set before the form starts, and the language after
  // it. The returned reference stays good until TearDown, because forms_ holds pointers and its
  // growth does not move the forms themselves.
  TAbsPeriod_Form& open(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TAbsPeriod_Form", nullptr, id_);
    auto* form = dynamic_cast<TAbsPeriod_Form*>(made.get());
    EXPECT_NE(form, nullptr);
    forms_.push_back(std::move(made));
    form->SetOwner_Module_Id(module_);
    form->Start_Form(form);
    form->Set_Lang(language);
    form_ = form;
    return *form;
  }
  // A name that does not resolve, or resolves to something other than an O_Control, comes back as
  // null.
  static O_Control* ctrl(TAbsPeriod_Form& form, const char* name) {
    return dynamic_cast<O_Control*>(form.Get_Control(name));
  }
  static std::string text(TAbsPeriod_Form& form, const char* name) {
    O_Control* control = ctrl(form, name);
    return control != nullptr ? control->AsText() : "<none>";
  }
  // Walks the operations by number, so it relies on the enum keeping the button operations in one
  // unbroken run from poOpen_Next to poClose_Last. A false result means that at least one button
  // is off, not that all of them are.
  static bool buttons_on(TAbsPeriod_Form& form) {
    for (int op = poOpen_Next; op <= poClose_Last; ++op)
      if (!form.Button(static_cast<T_Period_Op>(op))->isEnabled()) return false;
    return true;
  }
  // Enters the year start and the starting period as a user does, each
  // validated after it is typed.
  static void enter(TAbsPeriod_Form& form, const std::string& year_start, const std::string& start) {
    T_Logic ok = kLogicTrue;
    ctrl(form, "YEAR_START_Date")->SetAsText(year_start);
    form.YEAR_START_DateValidate(ctrl(form, "YEAR_START_Date"), ok);
    ctrl(form, "START_OPEN_Ctrl")->SetAsText(start);
    form.START_OPEN_CtrlValidate(ctrl(form, "START_OPEN_Ctrl"), ok);
  }
  // Runs the handler behind the process button directly. An empty handler stops here instead of
  // throwing when it is called.
  static void process(O_PForm& form) {
    T_Btn_Click_Event click = form.OnDoIt();
    ASSERT_TRUE(click);
    click(nullptr);
  }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_SHELL_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_SHELL_GRAB_DIR) + "/" + name + ".png"));
  }

  // The four moves have a "before" event each but share two "after" events: opening next and
  // opening previous end in the same one, and so do closing and closing the last.
  static constexpr const char* kEvents[] = {
      "BEFOR_OPEN_PERIOD_EVENT",       "AFTER_OPEN_PERIOD_EVENT",  "BEFOR_CLOSE_PERIOD_EVENT",
      "AFTER_CLOSE_PERIOD_EVENT",      "BEFOR_OPEN_PREV_PERIOD_EVENT", "BEFOR_CLOSE_LAST_PERIOD_EVENT"};
  std::string module_comp_;
  std::string module_;
  // Event names in the order they fired. Clearing it also makes the next event the one that
  // receives before_answer_.
  std::vector<std::string> fired_;
  int before_answer_ = 0;
  // Not owned: the form opened last, which lives in forms_.
  TAbsPeriod_Form* form_ = nullptr;
  // Closed forms stay here too, so references from open() remain valid through the whole test.
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Periods_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Periods_Form_Test, ButtonsMoveTheStoredWindowAsTheRulesSay) {
  struct Case {
    const char* name;
    Window before;
    T_Period_Op op;
    int answer;  // of the "before" event
    int first, last;
    const char* log_type;  // "" for no row
    std::vector<std::string> events;
  };
  // From a window of 3 to 5, opening next gives 3 to 6, closing 4 to 5, opening previous 2 to 5
  // and closing the last 3 to 4. A window of one period, 4 to 4, stays as it is when closed from
  // either end, and so does a first period already at the start, yet these are still logged and
  // fire the "after" event. A refusal leaves one event and no log row.
  const std::vector<Case> cases = {
      // name                    stored window             button        answer  first last  log   events
      {"open next",             {"2026-01-01", 2, 3, 5},  poOpen_Next,  0,      3,    6,    "20", {"BEFOR_OPEN_PERIOD_EVENT", "AFTER_OPEN_PERIOD_EVENT"}},
      {"close",                 {"2026-01-01", 2, 3, 5},  poClose,      0,      4,    5,    "22", {"BEFOR_CLOSE_PERIOD_EVENT", "AFTER_CLOSE_PERIOD_EVENT"}},
      {"open previous",         {"2026-01-01", 2, 3, 5},  poOpen_Prev,  0,      2,    5,    "21", {"BEFOR_OPEN_PREV_PERIOD_EVENT", "AFTER_OPEN_PERIOD_EVENT"}},
      {"close last open",       {"2026-01-01", 2, 3, 5},  poClose_Last, 0,      3,    4,    "23", {"BEFOR_CLOSE_LAST_PERIOD_EVENT", "AFTER_CLOSE_PERIOD_EVENT"}},
      {"close one open period", {"2026-01-01", 2, 4, 4},  poClose,      0,      4,    4,    "22", {"BEFOR_CLOSE_PERIOD_EVENT", "AFTER_CLOSE_PERIOD_EVENT"}},
      {"cancel one open period",{"2026-01-01", 2, 4, 4},  poClose_Last, 0,      4,    4,    "23", {"BEFOR_CLOSE_LAST_PERIOD_EVENT", "AFTER_CLOSE_PERIOD_EVENT"}},
      {"reopen below start",    {"2026-01-01", 3, 3, 5},  poOpen_Prev,  0,      3,    5,    "21", {"BEFOR_OPEN_PREV_PERIOD_EVENT", "AFTER_OPEN_PERIOD_EVENT"}},
      {"before refuses open",   {"2026-01-01", 2, 3, 5},  poOpen_Next,  -1108,  3,    5,    "",   {"BEFOR_OPEN_PERIOD_EVENT"}},
      {"before refuses close",  {"2026-01-01", 2, 3, 5},  poClose,      -1108,  3,    5,    "",   {"BEFOR_CLOSE_PERIOD_EVENT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from nothing: the stored row, the log rows and the session's periods all go
    // before the new window is stored, or the counts and the loaded window would come from the
    // case before.
    run("DELETE FROM " + module_comp_ + " WHERE COMP_ID = :C", {{"C", prefix_}});
    run("DELETE FROM " + log_ + " WHERE MODULE_ID = :M", {{"M", module_}});
    Free_Session_Periods(id_);
    fired_.clear();
    messages_.boxes.clear();
    store(c.before);
    before_answer_ = c.answer;
    TAbsPeriod_Form& form = open();
    ASSERT_TRUE(buttons_on(form));
    // A refusal by the "before" event is returned unchanged as the result of the operation.
    EXPECT_EQ(form.Run_Period_Op(c.op), c.answer);
    EXPECT_EQ(stored("FIRST_OPEN"), c.first);
    EXPECT_EQ(stored("LAST_OPEN"), c.last);
    EXPECT_EQ(text(form, "FIRST_OPEN_Ctrl"), std::to_string(c.first));
    EXPECT_EQ(text(form, "LAST_OPEN_Ctrl"), std::to_string(c.last));
    // All four types are counted, so a row of the wrong type fails as well as a missing one. The
    // empty type of a refused case matches none of them, which makes every expected count 0.
    for (const char* type : {"20", "21", "22", "23"}) EXPECT_EQ(logged(type), std::string(type) == c.log_type ? 1 : 0) << type;
    EXPECT_EQ(fired_, c.events);
    // With an answer of 0 no message may have been shown.
    EXPECT_EQ(shown(c.answer), c.answer != 0);
    form.close();
  }
}

TEST_P(Periods_Form_Test, FirstOpenFixesYearStartAndStartingPeriod) {
  TAbsPeriod_Form& form = open();
  // Every name the definition gives resolves.
  EXPECT_EQ(Check_Screen_Names(form), std::vector<std::string>{});
  // Nothing stored: the year start and the starting period are editable and
  // nothing can move.
  EXPECT_EQ(ctrl(form, "YEAR_START_Date")->Is_Editable(), kLogicTrue);
  EXPECT_EQ(ctrl(form, "START_OPEN_Ctrl")->Is_Editable(), kLogicTrue);
  EXPECT_FALSE(buttons_on(form));
  // Closing or reopening before initialisation does nothing and logs nothing.
  EXPECT_EQ(form.Run_Period_Op(poClose), 0);
  EXPECT_EQ(form.Run_Period_Op(poOpen_Prev), 0);
  // The two moves differ here: the close stops after its "before" event, while opening the
  // previous period also fires the "after" event although nothing was moved.
  EXPECT_EQ(fired_, (std::vector<std::string>{"BEFOR_CLOSE_PERIOD_EVENT", "BEFOR_OPEN_PREV_PERIOD_EVENT",
                                              "AFTER_OPEN_PERIOD_EVENT"}));
  EXPECT_EQ(cell("SELECT COUNT(*) FROM " + module_comp_ + " WHERE COMP_ID = :C", {{"C", prefix_}}), "0");

  // The starting period fills both ends of the window. Counted from January, period 3 is March,
  // hence the dates from 1 to 31 March below.
  enter(form, "2026-01-01", "3");
  EXPECT_TRUE(buttons_on(form));
  EXPECT_EQ(text(form, "FIRST_OPEN_Ctrl"), "3");
  EXPECT_EQ(text(form, "LAST_OPEN_Ctrl"), "3");
  EXPECT_EQ(text(form, "START_DATE_Ctrl"), "2026-03-01");
  EXPECT_EQ(text(form, "LAST_DATE_Ctrl"), "2026-03-31");

  fired_.clear();
  // The first opening stores the starting period itself, so the window is 3 to 3 and not 3 to 4.
  // From then on the year start and the starting period are locked.
  EXPECT_EQ(form.Run_Period_Op(poOpen_Next), 0);
  EXPECT_EQ(stored("START_OPEN"), 3);
  EXPECT_EQ(stored("FIRST_OPEN"), 3);
  EXPECT_EQ(stored("LAST_OPEN"), 3);
  // Only the date part is compared, as the stored text may carry a time after it.
  EXPECT_EQ(cell("SELECT YEAR_START FROM " + module_comp_ + " WHERE COMP_ID = :C", {{"C", prefix_}}).substr(0, 10),
            "2026-01-01");
  EXPECT_EQ(logged("20"), 1);
  EXPECT_EQ(ctrl(form, "YEAR_START_Date")->Is_Editable(), kLogicFalse);
  EXPECT_EQ(ctrl(form, "START_OPEN_Ctrl")->Is_Editable(), kLogicFalse);

  // Opened again, the stored periods are initialised: fixed, buttons on.
  form.close();
  // Without this the second form could be served from periods the session still holds, and the
  // test would not show that the stored row alone is enough.
  Free_Session_Periods(id_);
  TAbsPeriod_Form& again = open(ARABIC);
  EXPECT_EQ(ctrl(again, "YEAR_START_Date")->Is_Editable(), kLogicFalse);
  EXPECT_TRUE(buttons_on(again));
  EXPECT_EQ(text(again, "FIRST_DATE_Ctrl"), "2026-03-01");
}

TEST_P(Periods_Form_Test, ProcessStoresOnlyWithYearStartAndStartingPeriod) {
  TAbsPeriod_Form& form = open();
  // The year start is left out on purpose: a starting period by itself must not be enough to
  // store.
  ctrl(form, "START_OPEN_Ctrl")->SetAsText("2");
  process(form);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  // The text is matched exactly as the screen shows it, spelling included.
  EXPECT_NE(messages_.boxes[0].text.find("Required Data Not Exisit ... Saving Not Allowed"), std::string::npos);
  EXPECT_EQ(cell("SELECT COUNT(*) FROM " + module_comp_ + " WHERE COMP_ID = :C", {{"C", prefix_}}), "0");

  messages_.boxes.clear();
  enter(form, "2026-07-01", "2");
  process(form);
  // Some other message is allowed here, as long as it is not the refusal.
  EXPECT_TRUE(messages_.boxes.empty() || messages_.boxes[0].text.find("Required") == std::string::npos);
  EXPECT_EQ(stored("START_OPEN"), 2);
  EXPECT_EQ(stored("FIRST_OPEN"), 2);
}

TEST_P(Periods_Form_Test, MoveMadeMeanwhileAtAnotherStationIsKept) {
  store({"2026-01-01", 1, 3, 8});
  TAbsPeriod_Form& form = open();
  ASSERT_EQ(text(form, "FIRST_OPEN_Ctrl"), "3");
  // Another station, with periods of its own, closes a period.
  TO_Periods other(module_, prefix_, GREGORIAN);
  other.Setsession_id(id_);
  ASSERT_EQ(other.Load(), 0);
  ASSERT_EQ(other.Close_period(), 0);
  ASSERT_EQ(stored("FIRST_OPEN"), 4);
  // This screen still showed 3: its close moves on from what is stored.
  EXPECT_EQ(form.Run_Period_Op(poClose), 0);
  EXPECT_EQ(stored("FIRST_OPEN"), 5);
  EXPECT_EQ(text(form, "FIRST_OPEN_Ctrl"), "5");
  // And the other station's open is kept by this screen's cancel.
  ASSERT_EQ(other.Load(), 0);
  ASSERT_EQ(other.Open_period(), 0);
  EXPECT_EQ(form.Run_Period_Op(poClose_Last), 0);
  EXPECT_EQ(stored("LAST_OPEN"), 8);
}

TEST_P(Periods_Form_Test, GrabbedInBothLanguages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "the pictures are the same on both engines";
  store({"2026-01-01", 2, 3, 5});
  // Both forms read the one stored window and so differ only in language. The pictures end in
  // "_en" and "_ar".
  for (T_Language language : {LATIN, ARABIC}) {
    TAbsPeriod_Form& form = open(language);
    form.resize(form.width(), form.height());
    grab(form, std::string("periods_form") + (language == ARABIC ? "_ar" : "_en"));
    form.close();
  }
}

}  // namespace
}  // namespace vdo
