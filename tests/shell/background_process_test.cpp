// Scheduled background runs on both engines, the clock pinned and the
// timers' ticks delivered by hand: the schedule lists only today's
// processes of the monitor's module still ahead and runs each once at the
// first tick at or after its time; a data-entry, a process and a report
// request screen each get their main button pressed after their saved
// contents were loaded, another kind gets nothing; a missing screen class
// and a refused save leave their number on the line and the run goes on;
// Restart, Clear and closing the monitor; the entry screen refuses a
// screen id without a class; the monitor grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/timers.h"
#include "data/db/faults.h"
#include "data/dict_load.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/item_db_fixture.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "modules/user_maintenance.h"
#include "session/users.h"
#include "shell/admin/background_monitor.h"
#include "shell/admin/background_process.h"
#include "shell/startup/system_dict.h"

namespace vdo {
namespace {

// What the test screens saw when their button was pressed: kind, CODE and
// ANAME.
std::vector<std::string>& pressed() {
  // Function-local, so the screen classes reach it without a pointer to the fixture, and it
  // outlives the screens a run creates and destroys. SetUp empties it, because otherwise the
  // entries of one test would still be there for the next.
  static std::vector<std::string> list;
  return list;
}

// The form is read at the moment of the press, so an entry proves that the saved contents were on
// the screen before the button was pressed and not after. A control that is missing or is no
// O_Control gives "?" instead of a crash.
std::string seen(O_Form& form, const char* kind) {
  auto text = [&form](const char* name) {
    auto* control = dynamic_cast<O_Control*>(form.Get_Control(name));
    if (control == nullptr) return std::string("?");
    // Brings the shown text into the buffer first, since GetAsText is asked right after it.
    control->DoScreen2Buffer();
    return control->GetAsText();
  };
  // A process screen holding C1 and N1 gives "P:C1|N1", the form in which the tests compare it.
  return std::string(kind) + ":" + text("CODE") + "|" + text("ANAME");
}

// The data-entry screen: the items of the fixture dictionary BITEM.
constexpr std::string_view kDe_Json = R"({
  "Class": "TBG_DE", "Width": 460, "Height": 200,
  "Form_Prop": {"Class": "O_DEFrmProp", "Name": "O_DEFrmProp1", "Id": "BG_DE", "Dict_ID": "BITEM",
                "Caption": {"AText": "items", "LText": "Items"}, "Default_Events": true},
  "Components": [
    {"Class": "O_EDIT", "Name": "CODE", "Left": 16, "Top": 48, "Width": 260, "Height": 24, "Fld_Name": "CODE",
     "Dict_ID": "BITEM", "Tbl_Key_Order": 1, "Validate_key": "1", "Saved2Disk": true},
    {"Class": "O_EDIT", "Name": "ANAME", "Left": 16, "Top": 80, "Width": 420, "Height": 24, "Fld_Name": "ANAME",
     "Saved2Disk": true},
    {"Class": "O_EDIT", "Name": "LNAME", "Left": 16, "Top": 112, "Width": 420, "Height": 24, "Fld_Name": "LNAME",
     "Saved2Disk": true}
  ]
})";

// Two plain edits for the other kinds.
std::string plain_json(const std::string& class_name, const std::string& prop) {
  // The class name is put between quotes here, while prop is spliced in as it stands and so has to
  // be a complete JSON object of its own. Neither is escaped, so a quote inside class_name would
  // break the definition.
  return R"({"Class": ")" + class_name + R"(", "Width": 400, "Height": 160, "Form_Prop": )" + prop +
         R"(, "Components": [
    {"Class": "O_EDIT", "Name": "CODE", "Left": 16, "Top": 48, "Width": 260, "Height": 24},
    {"Class": "O_EDIT", "Name": "ANAME", "Left": 16, "Top": 80, "Width": 260, "Height": 24}]})";
}

// Adds nothing to its base and records nothing in pressed(): its run is judged by the record it
// leaves in the fixture's table.
class Bg_De_Form : public O_DEForm {};

// The link between button and method is a name: the definition's "OnDoIt" says "Run_It" and the
// handler table below has to hold the same word.
class Bg_P_Form : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override {
    // Built by the lambda at the first call and shared by later instances. That works because the
    // table holds a pointer to a member function and nothing of a particular form.
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Run_It", &Bg_P_Form::Run_It);
      return t;
    }();
    return table;
  }
  void Run_It(QObject*) { pressed().push_back(seen(*this, "P")); }
};

// A report request: the request bar, its print button printing through the
// screen's print handler.
class Bg_Rq_Form : public O_Form {
 public:
  // The base creates the form first, then the form type and the request bar are set, and the
  // button's event comes after the bar that carries the button.
  void Create(QWidget* owner) override {
    O_Form::Create(owner);
    form_data().Form_Type = ftRQ_Form;
    SetPanel(new O_RQForm_ToolBar(this));
    // The button does not record anything itself. It goes through Do_Print_Form, so an "RQ" entry
    // shows that the whole way from the button to the handler given to SetOnPrint was taken.
    Set_Btn_Event("SYS_BTN_PRINT", [this](QObject* sender) { Do_Print_Form(sender); });
    SetOnPrint([this](QObject*) { pressed().push_back(seen(*this, "RQ")); });
  }
};

// Another kind with a process bar: nothing of it may be pressed.
class Bg_Other_Form : public O_Form {
 public:
  // Unlike the request screen this one sets no form type of its own, yet it has a process bar and
  // handlers. Three button ids lead to the recording handler, so a press of one of them by mistake
  // would show up as an "O" entry.
  void Create(QWidget* owner) override {
    O_Form::Create(owner);
    SetPanel(new O_PForm_ToolBar(this));
    for (const char* id : {"SYS_BTN_PROCESS", "SYS_BTN_SAVE", "SYS_BTN_PRINT"})
      Set_Btn_Event(id, [this](QObject*) { pressed().push_back(seen(*this, "O")); });
  }
};

// The order inside a test matters: rows and saved contents go in first, then the clock is set,
// then the monitor is opened, and last the ticks are delivered.
class Background_Process_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Register_Users_Schema();
    Register_User_Maintenance_Schema();
    Item_Db_Test::SetUp();
    // A fatal assertion in the base's SetUp leaves only that function, so without this check the
    // code below would go on without a working database.
    if (HasFatalFailure() || IsSkipped()) return;
    // The logged-in user is an administrator: the screens a run opens take
    // the user's permissions.
    const std::string users = sys_table("S_USER_TBL", "USER_ID");
    sys_table("S_MODULE_USER_TBL", "USER_ID");
    sys_table("S_USER_GRP_TBL", "USER_ID");
    // The user's id serves as the row's serial as well, and it carries the test's prefix, like the
    // other rows written here.
    Sql_Statement admin("INSERT INTO " + users + " (S_SERIAL, OBJ_TYPE, USER_ID, USER_TYPE) VALUES (:S, 'U', :U, 'A')");
    admin.bind_text("S", prefix_ + "ROOT");
    admin.bind_text("U", prefix_ + "ROOT");
    ASSERT_TRUE(setup_->execute(admin)) << setup_->last_error().message;
    // The same id goes to the current user and to the session, so both name the row just inserted.
    // TearDown empties the current user again.
    Current_User().SetId(prefix_ + "ROOT");
    session_->Setuser_id(prefix_ + "ROOT");
    std::string error;
    ASSERT_EQ(Register_System_Dict(error), 0) << error;
    schedule_ = sys_table("S_BACKGROUND_PROCESS_TBL", "S_BACKGROUND_PROCESS");
    values_ = sys_table("S_FORM_VALUES_TBL", "KEY_VAL");
    Register_Background_Screens();
    Register_Screen<Bg_De_Form>("TBG_DE", "bg_de.json", kDe_Json);
    // Static, like the two texts below, so the definitions stay in memory after SetUp returns and
    // are built once for the whole run.
    static const std::string p_json = plain_json(
        "TBG_P", R"({"Class": "O_PFrmProp", "Name": "O_PFrmProp1", "Id": "BG_P", "OnDoIt": "Run_It"})");
    static const std::string rq_json =
        plain_json("TBG_RQ", R"({"Class": "O_IFFrmProp", "Name": "O_IFFrmProp1", "Id": "BG_RQ"})");
    static const std::string o_json =
        plain_json("TBG_O", R"({"Class": "O_IFFrmProp", "Name": "O_IFFrmProp1", "Id": "BG_O"})");
    Register_Screen<Bg_P_Form>("TBG_P", "bg_p.json", p_json);
    Register_Screen<Bg_Rq_Form>("TBG_RQ", "bg_rq.json", rq_json);
    Register_Screen<Bg_Other_Form>("TBG_O", "bg_o.json", o_json);
    pressed().clear();
    // The lambda reads now_ at every call, so at() takes effect at once without registering the
    // source again. It holds this fixture's pointer, which is why TearDown has to put the former
    // source back before the fixture is gone.
    previous_clock_ = Set_Clock_Source([this] { return now_; });
    at("09:00:00");
  }
  void TearDown() override {
    // The monitor goes first, while the pinned clock and the registered screen classes are still
    // in place.
    monitor_.reset();
    Current_User().SetId("");
    Set_Clock_Source(previous_clock_);
    // SetUp registers these four classes for each test, so they are taken out again here.
    for (const char* name : {"TBG_DE", "TBG_P", "TBG_RQ", "TBG_O"}) Unregister_Form_Class(name);
    Item_Db_Test::TearDown();
  }

  // The pinned clock: 2026-03-10 at the time.
  void at(const std::string& hms) {
    // Fields are cut by position, so the hour needs two digits: "09:59:30" gives 9, 59 and 30,
    // while "9:59:30" would hand "9:" and then "9:" to the conversion and yield a wrong time.
    now_ = T_Clock_Time{2026, 3, 10, std::stoi(hms.substr(0, 2)), std::stoi(hms.substr(3, 2)),
                        std::stoi(hms.substr(6, 2)), 0};
  }
  // One tick of the named timer at the time (none when it does not exist).
  void tick(const std::string& hms) {
    // The clock moves before the tick, because the tick's handler compares the schedule with the
    // time it reads then. The clock moves even if there is no timer to tick.
    at(hms);
    if (o_timer* timer = Global_Timer_List().get_by_id(kBackground_Timer_Id)) timer->tick_source().tick();
  }
  // A schedule row of the test (its id carries the prefix).
  std::string row(const std::string& id, const std::string& date, const std::string& time, const std::string& form,
                  const std::string& module = "") {
    const std::string pid = prefix_ + id;
    Sql_Statement insert("INSERT INTO " + schedule_ +
                         " (S_SERIAL, S_BACKGROUND_PROCESS, ANAME, LNAME, PROCESS_DATE, PROCESS_TIME, FORM_NAME,"
                         " MODULE_ID) VALUES (:S, :P, :A, :L, :D, :T, :F, :M)");
    insert.bind_text("S", pid);
    insert.bind_text("P", pid);
    // The Arabic name is stored as CP1256 bytes and the Latin one as "Run " and the id, so a line
    // shows which of the two was taken: P10 gives "Run P10" in Latin.
    insert.bind_text("A", Utf8_To_Cp1256("عملية ") + id);
    insert.bind_text("L", "Run " + id);
    insert.bind_text("D", date);
    insert.bind_text("T", time);
    insert.bind_text("F", form);
    // Without a module the row gets prefix_, the same id open_monitor gives the monitor as its
    // owner module. A test passes another id to make a row the monitor must leave out.
    insert.bind_text("M", module.empty() ? prefix_ : module);
    // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
    EXPECT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
    return pid;
  }
  // The screen's contents saved under the process id: CODE and ANAME (and
  // LNAME when it has one).
  void save_contents(const std::string& form_id, const std::string& pid, const std::string& code,
                     const std::string& name) {
    // Uses a screen of its own, destroyed at the end of the function. What a run later shows can
    // therefore come only from what was stored under pid.
    std::unique_ptr<o_preForm> screen(Create_Form_By_Id(form_id, id_));
    auto* form = dynamic_cast<O_Form*>(screen.get());
    ASSERT_NE(form, nullptr) << form_id;
    form->Start_Form(form);
    // A control the screen lacks is passed over, so one list serves both kinds: with the name "N1"
    // the data-entry screen also gets LNAME "N1-l", while the plain screens have no LNAME.
    for (const auto& [control, text] : {std::pair<const char*, std::string>{"CODE", code}, {"ANAME", name},
                                        {"LNAME", name + "-l"}})
      if (auto* c = dynamic_cast<O_Control*>(form->Get_Control(control))) {
        c->SetAsText(text);
        // The text is set in the buffer and then brought to the screen, so both agree when the
        // contents are saved.
        c->DoBuffer2Screen(LATIN);
      }
    ASSERT_EQ(form->Save_Form_Contents(pid), 0);
  }
  To_Background_Process_do_form& open_monitor(T_Language language = LATIN) {
    // The old monitor has to be gone before the next is created. With the second reset alone the
    // new one would be built while the old still lived, and both use the same timer and event ids.
    monitor_.reset();
    // Opened by its class's id, as a stored menu row opens it.
    monitor_.reset(dynamic_cast<To_Background_Process_do_form*>(Create_Form_By_Id("O_BACKGROUND_PROCESS_DO_FORM", id_)));
    EXPECT_NE(monitor_, nullptr);
    // Module and language are set before Start_Form, and callers read the lines as soon as this
    // function returns.
    monitor_->SetOwner_Module_Id(prefix_);
    monitor_->Set_Lang(language);
    monitor_->Start_Form(monitor_.get());
    return *monitor_;
  }
  // The list box's lines in the language.
  std::vector<std::string> lines(T_Language language = LATIN) {
    // Indexes start at 0, and the box's order is kept, so tests may compare by position.
    std::vector<std::string> out;
    O_ListBox* box = monitor_->Process_msg_litbox();
    for (int i = 0; i < box->Items_Count(); ++i)
      out.push_back(language == LATIN ? box->Get_LItem(i) : box->Get_AItem(i));
    return out;
  }
  std::string error_log() {
    // Binary, so the bytes of the log come back unchanged. A log that does not exist gives an
    // empty text, and the searches in it then fail with a plain message.
    std::ifstream in(folder_ + "ERRLog.Log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string schedule_;
  std::string values_;
  // The time the clock source hands out. Changing it delivers no tick.
  T_Clock_Time now_;
  // Held from SetUp to TearDown, where it is registered again.
  T_Clock_Source previous_clock_;
  std::unique_ptr<To_Background_Process_do_form> monitor_;
};

// Each test below runs once per engine, with the engine's name as the suffix of its own.
INSTANTIATE_TEST_SUITE_P(Engines, Background_Process_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// A finished line is the listed text, this mark, the start time, the end mark and the end time.
// With the clock pinned the two times are equal.
const std::string kStart_L = " --- Processing Starts... ";
const std::string kEnd_L = " --- Processing End... ";

// Of four rows one may be listed: P09 is past, PT is for tomorrow and PO belongs to another
// module.
TEST_P(Background_Process_Test, OnlyTodaysProcessesStillAheadRunOnceAtTheirTime) {
  const std::string due = row("P10", "2026-03-10", "10:00:00", "BG_P");
  row("P09", "2026-03-10", "09:00:00", "BG_P");
  row("PT", "2026-03-11", "10:30:00", "BG_P");
  row("PO", "2026-03-10", "10:00:00", "BG_P", prefix_ + "X");
  save_contents("BG_P", due, "C1", "N1");
  // Half a minute before the due time, so 10:00:00 is still ahead and 09:00:00 is behind when the
  // monitor reads the schedule.
  at("09:59:30");
  const std::string listed = "BG_P 2026-03-10 10:00:00 ";
  open_monitor(ARABIC);
  EXPECT_EQ(lines(ARABIC), std::vector<std::string>{listed + Utf8_To_Cp1256("عملية P10")});
  EXPECT_EQ(lines(LATIN), lines(ARABIC)) << "the same text in both lists";
  // Opening again destroys the Arabic monitor, so what follows speaks of the Latin one alone.
  To_Background_Process_do_form& monitor = open_monitor(LATIN);
  ASSERT_EQ(lines(), std::vector<std::string>{listed + "Run P10"});
  ASSERT_EQ(monitor.f_background_process_list()->count(), 1);
  // The line's hidden value is the process id, which ties the line to its row.
  EXPECT_EQ(monitor.Process_msg_litbox()->Get_Buffer_Item(0), due);

  // Columns: the tick's time, the runs so far, the line after it.
  struct Tick {
    const char* time;
    std::size_t runs;
    std::string line;
  };
  // The line stays the same through the later ticks. A second run at 10:00:59 or 23:59:59 would
  // raise the count in pressed() and change the marks.
  const std::string done = listed + "Run P10" + kStart_L + "10:00:00" + kEnd_L + "10:00:00";
  const std::vector<Tick> ticks = {
      {"09:59:59", 0, listed + "Run P10"},
      {"10:00:00", 1, done},
      {"10:00:59", 1, done},
      {"10:01:00", 1, done},
      {"23:59:59", 1, done},
  };
  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.time);
    tick(t.time);
    EXPECT_EQ(pressed().size(), t.runs);
    EXPECT_EQ(lines(), std::vector<std::string>{t.line});
  }
  EXPECT_EQ(pressed(), std::vector<std::string>{"P:C1|N1"});
  // The name stays Latin because the monitor was opened in Latin, but the marks added by the run
  // differ between the two lists.
  EXPECT_EQ(lines(ARABIC)[0], listed + "Run P10" + Utf8_To_Cp1256(" --- تم بدأ العملية ... ") + "10:00:00" +
                                  Utf8_To_Cp1256(" --- إنتهت العملية ... ") + "10:00:00");

  // The clock event writes the time at once and at each tick of the default
  // timer.
  EXPECT_EQ(monitor.TIME_NOW_CTRL()->findChild<QLineEdit*>()->text().toStdString(), "09:59:30");
  at("10:00:05");
  Default_Timer()->tick_source().tick();
  EXPECT_EQ(monitor.TIME_NOW_CTRL()->findChild<QLineEdit*>()->text().toStdString(), "10:00:05");
}

TEST_P(Background_Process_Test, EachKindPressesItsButtonOnItsSavedContentsSilently) {
  const std::string de = row("KDE", "2026-03-10", "10:00:00", "BG_DE");
  // The form name is in lower case on purpose: the run must still find the screen registered with
  // the id BG_P.
  const std::string p = row("KP", "2026-03-10", "10:00:00", "bg_p");
  const std::string rq = row("KRQ", "2026-03-10", "10:00:00", "BG_RQ");
  const std::string other = row("KO", "2026-03-10", "10:00:00", "BG_O");
  // A quote and a percent sign in the key, so a value pasted into SQL text or used as a pattern
  // would not come back as it was.
  const std::string code = prefix_ + "'D%";
  save_contents("BG_DE", de, code, Utf8_To_Cp1256("اسم 'أ'"));
  save_contents("BG_P", p, "P1", "O'Neil");
  save_contents("BG_RQ", rq, "R1", "10%");
  save_contents("BG_O", other, "O1", "x");
  open_monitor();
  ASSERT_EQ(lines().size(), 4u);
  // Opening screens to save their contents may have left messages, and the check below is about
  // the tick alone.
  messages_.boxes.clear();
  tick("10:00:00");

  EXPECT_EQ(name_of(code), Utf8_To_Cp1256("اسم 'أ'")) << "the saved record is the saved contents";
  Sql_Statement latin("SELECT LNAME FROM " + table_ + " WHERE CODE = :P");
  latin.bind_text("P", code);
  Db_Result result;
  ASSERT_TRUE(setup_->select(latin, result));
  ASSERT_FALSE(result.is_empty());
  EXPECT_EQ(result.value(0).text, Utf8_To_Cp1256("اسم 'أ'") + "-l");
  // The data-entry run is missing here because its screen records nothing; its proof is the record
  // read above.
  EXPECT_EQ(pressed(), (std::vector<std::string>{"P:P1|O'Neil", "RQ:R1|10%"})) << "nothing of the other kind";
  EXPECT_TRUE(messages_.boxes.empty()) << (messages_.boxes.empty() ? "" : messages_.boxes[0].text);
  for (const std::string& line : lines()) {
    // The fourth line is checked too: a screen of another kind is opened and marked as started and
    // ended although no button of it is pressed.
    EXPECT_NE(line.find(kStart_L + "10:00:00" + kEnd_L + "10:00:00"), std::string::npos) << line;
    // An error number follows the last mark as " --- -1123", so this piece of text would betray a
    // failure on a line.
    EXPECT_EQ(line.find(" --- -"), std::string::npos) << line;
  }
}

TEST_P(Background_Process_Test, AMissingClassAndARefusedSaveLeaveTheirNumbersAndTheRunGoesOn) {
  const std::string missing = row("F1", "2026-03-10", "10:00:00", "BG_NO_SUCH_SCREEN");
  const std::string de = row("F2", "2026-03-10", "10:00:00", "BG_DE");
  const std::string p = row("F3", "2026-03-10", "10:00:00", "BG_P");
  const std::string code = prefix_ + "F";
  save_contents("BG_DE", de, code, "refused");
  save_contents("BG_P", p, "P3", "after");
  open_monitor();
  messages_.boxes.clear();
  {
    // The first commit of the tick is the data-entry screen's save.
    Db_Fault_Plan plan(Db_Fault_Point::commit, 1);
    // The contents were saved before the plan began, so their commits do not count towards its
    // first one. The plan ends with this block.
    tick("10:00:00");
    // Without this the test could pass although no commit was refused at all.
    EXPECT_TRUE(plan.hit());
  }
  const std::vector<std::string> shown = lines();
  ASSERT_EQ(shown.size(), 3u);
  // The screen was never opened, so the number follows the listed text directly, with no start or
  // end mark before it.
  EXPECT_EQ(shown[0], "BG_NO_SUCH_SCREEN 2026-03-10 10:00:00 Run F1 --- -1123 Form is not exist");
  EXPECT_EQ(lines(ARABIC)[0], "BG_NO_SUCH_SCREEN 2026-03-10 10:00:00 Run F1 --- -1123 " +
                                  Utf8_To_Cp1256("الشاشة غير موجودة"));
  // The refused save did start and end, so its number comes after both marks. The test asks for a
  // negative number and leaves open which one.
  const std::string de_marks = kStart_L + "10:00:00" + kEnd_L + "10:00:00 --- -";
  EXPECT_NE(shown[1].find(de_marks), std::string::npos) << shown[1];
  EXPECT_EQ(name_of(code), "<none>") << "the refused save wrote nothing";
  EXPECT_EQ(shown[2], "BG_P 2026-03-10 10:00:00 Run F3" + kStart_L + "10:00:00" + kEnd_L + "10:00:00");
  EXPECT_EQ(pressed(), std::vector<std::string>{"P:P3|after"});
  EXPECT_TRUE(messages_.boxes.empty());
  // The log carries the process id, the screen id and the number, so a failure can be traced after
  // the list has been cleared.
  const std::string log = error_log();
  EXPECT_NE(log.find(missing + " (BG_NO_SUCH_SCREEN) -1123"), std::string::npos) << log;
  EXPECT_NE(log.find(de + " (BG_DE) -"), std::string::npos) << log;
}

TEST_P(Background_Process_Test, RestartAppendsWhatIsAheadClearEmptiesClosingRemovesTheTimers) {
  const std::string first = row("R1", "2026-03-10", "10:00:00", "BG_P");
  const std::string second = row("R2", "2026-03-10", "10:30:00", "BG_P");
  save_contents("BG_P", first, "A", "1");
  save_contents("BG_P", second, "B", "2");
  at("09:59:30");
  To_Background_Process_do_form& monitor = open_monitor();
  tick("10:00:00");
  at("10:10:00");
  // At 10:10 R1 is past and is not added again, while R2 is still ahead and gets a second line
  // below its old one.
  monitor.Restart_btnClick();
  const std::string r1 = "BG_P 2026-03-10 10:00:00 Run R1" + kStart_L + "10:00:00" + kEnd_L + "10:00:00";
  const std::string r2 = "BG_P 2026-03-10 10:30:00 Run R2";
  EXPECT_EQ(lines(), (std::vector<std::string>{r1, r2, r2}));
  // R2 now stands in the list twice but must run once: pressed() gains a single "P:B|2", and the
  // older line stays as it was.
  tick("10:30:00");
  EXPECT_EQ(lines(), (std::vector<std::string>{r1, r2, r2 + kStart_L + "10:30:00" + kEnd_L + "10:30:00"}))
      << "the reloaded process marks its own line";
  EXPECT_EQ(pressed(), (std::vector<std::string>{"P:A|1", "P:B|2"}));

  // Clearing touches the lines and leaves the timer and the clock event alone, as the next two
  // checks show. They go when the monitor is destroyed.
  monitor.Clear_ButtonClick();
  EXPECT_EQ(monitor.Process_msg_litbox()->Items_Count(), 0);
  ASSERT_NE(Global_Timer_List().get_by_id(kBackground_Timer_Id), nullptr);
  ASSERT_NE(Default_Timer()->event_list().get_notifyevent(kBackground_Clock_Event), nullptr);
  monitor_.reset();
  EXPECT_EQ(Global_Timer_List().get_by_id(kBackground_Timer_Id), nullptr);
  EXPECT_EQ(Default_Timer()->event_list().get_notifyevent(kBackground_Clock_Event), nullptr);
}

TEST_P(Background_Process_Test, TheEntryScreenRefusesAScreenIdWithoutAClass) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TO_BACKGROUND_PROCESS", nullptr, id_);
  // The unique_ptr owns the screen; the pointer below is only a typed view of it.
  auto* screen = dynamic_cast<TO_BACKGROUND_PROCESS*>(made.get());
  ASSERT_NE(screen, nullptr);
  screen->Set_Lang(LATIN);
  screen->Start_Form(screen);
  auto* form_name = dynamic_cast<O_Control*>(screen->Get_Control("FORM_NAME"));
  ASSERT_NE(form_name, nullptr);
  // Columns: the typed id, accepted.
  const std::vector<std::pair<std::string, T_Logic>> cases = {
      {"BG_P", kLogicTrue}, {" bg_de ", kLogicTrue}, {"BG_NO_SUCH_SCREEN", kLogicFalse}, {"", kLogicTrue}};
  for (const auto& [id, accepted] : cases) {
    SCOPED_TRACE(id);
    messages_.boxes.clear();
    form_name->SetAsText(id);
    form_name->DoBuffer2Screen(LATIN);
    // Set to true anew for each case, so a refusal has to be written by the validator and cannot
    // be left over from the case before.
    T_Logic ok = kLogicTrue;
    screen->FORM_NAMEValidate(form_name, ok);
    EXPECT_EQ(ok, accepted);
    // Both sides are yes-or-no values: the message with -1123 must be there exactly when the id
    // was refused. For "BG_P" both are false, for "BG_NO_SUCH_SCREEN" both are true.
    EXPECT_EQ(!messages_.boxes.empty() && messages_.boxes[0].text.find("-1123") != std::string::npos,
              accepted == kLogicFalse);
  }
}

TEST_P(Background_Process_Test, TheMonitorIsGrabbedInBothLanguages) {
  const std::string due = row("G1", "2026-03-10", "10:00:00", "BG_P");
  row("G2", "2026-03-10", "11:00:00", "BG_P");
  save_contents("BG_P", due, "G", "1");
  at("09:59:30");
  for (T_Language language : {LATIN, ARABIC}) {
    To_Background_Process_do_form& monitor = open_monitor(language);
    monitor.resize(640, 420);
    // One process has run and one is still waiting, so the picture shows both kinds of line.
    tick("10:00:00");
    // Turned back so that in the second language the new monitor finds both processes ahead again.
    // At 10:00:00 the first would no longer count.
    at("09:59:30");
    QDir().mkpath(VDO_SHELL_GRAB_DIR);
    const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/background_monitor_" +
                             (language == LATIN ? "en" : "ar") + ".png";
    EXPECT_TRUE(monitor.grab().save(QString::fromStdString(file)));
  }
}

}  // namespace
}  // namespace vdo
