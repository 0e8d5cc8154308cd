// The accounting periods screen (see periods_form.h).
#include "shell/admin/periods_form.h"

#include <array>
#include <memory>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/events.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/text.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "session/message_boxes.h"
#include "session/periods.h"
#include "session/trans_log.h"

namespace vdo {

namespace embedded {
// Lets a user set a financial year start and a starting period, then open and close periods at
// either end of the open window. The four buttons made in Create all lead to Run_Period_Op, which
// takes its names, events and log code from kOps. Values travel from the controls into F_Periods
// through controls_to_periods and back through show_periods. reload_stored overwrites that same
// object with the stored state, so typed values must be copied in after a reload, not before it.
// F_Periods is set when the screen starts and is null again after it closes.
extern const std::string_view shell_absperiod_form_json;
}  // namespace embedded

namespace {

// What each move is called and announced as.
struct Period_Op_Info {
  // Serves as both the control name and the button id.
  const char* button;
  const char* atext;  // UTF-8
  const char* ltext;
  const char* before_event;
  const char* after_event;
  const char* log_type;
};

// Indexed by T_Period_Op, so the rows must keep the order of that enum. The two opening moves
// share one "after" event and the two closing moves share the other; only the "before" events and
// the log codes tell all four apart.
const std::array<Period_Op_Info, 4> kOps = {{
    {"Open_Period_Btn", "فتح فترة", "Open Next Period", "BEFOR_OPEN_PERIOD_EVENT", "AFTER_OPEN_PERIOD_EVENT", "20"},
    {"Close_Period_Btn", "إقفال فترة", "Close Period", "BEFOR_CLOSE_PERIOD_EVENT", "AFTER_CLOSE_PERIOD_EVENT", "22"},
    {"Open_Last_Period_Btn", "فتح فترة سابقة", "Open Prev. Period", "BEFOR_OPEN_PREV_PERIOD_EVENT",
     "AFTER_OPEN_PERIOD_EVENT", "21"},
    {"Close_Last_Period_Btn", "إقفال آخر فترة", "Close Last Open", "BEFOR_CLOSE_LAST_PERIOD_EVENT",
     "AFTER_CLOSE_PERIOD_EVENT", "23"},
}};

// A failure that shows nothing more: the refusal was shown already.
constexpr int kShown_Refusal = -1;

// Blank means empty, spaces only, or the zero date "0000-00-00".
bool blank_date(const std::string& text) {
  const std::string trimmed = Trim_Text(text);
  return trimmed.empty() || trimmed == "0000-00-00";
}

}  // namespace

void TAbsPeriod_Form::Create(QWidget* owner) {
  O_PForm::Create(owner);
  for (int op = poOpen_Next; op <= poClose_Last; ++op) {
    const Period_Op_Info& info = kOps[op];
    auto* button = new O_UserBtn(this);
    button->SetName(info.button);
    button->SetBtn_Id(info.button);
    button->Caption().Assign(Utf8_To_Cp1256(info.atext), info.ltext);
    // The step of 171 is the width of 161 plus a gap of 10: the first button starts at 12 and the
    // fourth at 12 + 3 * 171 = 525.
    button->setGeometry(12 + op * 171, 196, 161, 28);
    button->SetFlat(false);
    // `op` is captured by value because the loop variable has changed and gone by the time of a
    // click.
    button->SetOnClick([this, op](QObject*) { Run_Period_Op(static_cast<T_Period_Op>(op)); });
    f_buttons[op] = button;
  }
}

const O_Form_Handlers& TAbsPeriod_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &TAbsPeriod_Form::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1CloseForm", &TAbsPeriod_Form::O_PFrmProp1CloseForm);
    t.Add("START_OPEN_CtrlValidate", &TAbsPeriod_Form::START_OPEN_CtrlValidate);
    t.Add("YEAR_START_DateValidate", &TAbsPeriod_Form::YEAR_START_DateValidate);
    t.Add("Quit_Form", &TAbsPeriod_Form::Quit_Form);
    return t;
  }();
  return table;
}

// Null when the control is missing or is not an O_Control, so callers test the result.
O_Control* TAbsPeriod_Form::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

// A missing control reads as an empty text, so the checks treat it like a field left blank.
std::string TAbsPeriod_Form::text(const char* name) {
  O_Control* control = ctrl(name);
  return control != nullptr ? Trim_Text(control->AsText()) : std::string();
}

void TAbsPeriod_Form::enable_buttons(bool on) {
  for (O_UserBtn* button : f_buttons)
    if (button != nullptr) button->setEnabled(on);
}

void TAbsPeriod_Form::controls_to_periods(bool with_window) {
  F_Periods->SetYear_Start(text("YEAR_START_Date"));
  F_Periods->SetStart_Open(Text2Int(text("START_OPEN_Ctrl")));
  if (!with_window) return;
  F_Periods->SetFirst_Open(Text2Int(text("FIRST_OPEN_Ctrl")));
  F_Periods->SetLast_Open(Text2Int(text("LAST_OPEN_Ctrl")));
}

void TAbsPeriod_Form::show_periods() {
  const auto put = [this](const char* name, const std::string& value) {
    if (O_Control* control = ctrl(name)) control->SetAsText(value);
  };
  // Zero stands for "no period" and is shown as an empty field.
  const auto number = [](int value) { return value != 0 ? std::to_string(value) : std::string(); };
  const bool dated = !blank_date(F_Periods->Year_Start());
  put("YEAR_START_Date", dated ? F_Periods->Year_Start() : std::string());
  put("START_OPEN_Ctrl", number(F_Periods->Start_Open()));
  put("FIRST_OPEN_Ctrl", number(F_Periods->First_Open()));
  put("LAST_OPEN_Ctrl", number(F_Periods->Last_Open()));
  put("Periods_Per_Year", std::to_string(F_Periods->Periods_per_Year()));
  // Dates of period 0 mean nothing: they stay empty.
  const auto date_of = [&](int period, bool end) {
    if (!dated || period <= 0) return std::string();
    return end ? F_Periods->End_Date_Of_Period(period) : F_Periods->Start_Date_Of_Period(period);
  };
  // The window runs from the start of its first period to the end of its last: with 3 to 5 open,
  // the start date of 3 and the end date of 5 are shown.
  put("START_DATE_Ctrl", date_of(F_Periods->Start_Open(), false));
  put("FIRST_DATE_Ctrl", date_of(F_Periods->First_Open(), false));
  put("LAST_DATE_Ctrl", date_of(F_Periods->Last_Open(), true));
}

// Loads into a temporary object with the same module and company, then copies it over. The
// session's object keeps its address, so F_Periods stays valid.
bool TAbsPeriod_Form::reload_stored() {
  TO_Periods stored(F_Periods->Module_Id(), F_Periods->Comp_Id(), GREGORIAN);
  stored.Setsession_id(F_Periods->session_id());
  stored.Load();
  F_Periods->assign_from(stored);
  return stored.Initialized() == kLogicTrue;
}

void TAbsPeriod_Form::Load_periods() {
  F_Periods = Get_Periods(Getsession_id(), GetOwner_Module_Id(), "");
  const bool initialized = reload_stored();
  // Once initialised, the year start and starting period are locked; until then they can be edited
  // and the buttons wait for the validators to enable them.
  for (const char* name : {"YEAR_START_Date", "START_OPEN_Ctrl"})
    if (O_Control* control = ctrl(name)) {
      if (initialized) control->Disable_Ctrl();
      else control->Init_Mode();
    }
  enable_buttons(initialized);
  show_periods();
}

void TAbsPeriod_Form::O_PFrmProp1StartForm(QObject*) { Load_periods(); }

void TAbsPeriod_Form::O_PFrmProp1CloseForm(QObject*) {
  // Get_Periods hands out the session's own object: the session frees it.
  F_Periods = nullptr;
}

// Never refuses the entry. Before initialisation both ends of the window follow the starting
// period, so entering 4 gives the window 4 to 4.
void TAbsPeriod_Form::START_OPEN_CtrlValidate(O_PreControl*, T_Logic& OK) {
  OK = kLogicTrue;
  if (F_Periods == nullptr) return;
  controls_to_periods(true);
  if (F_Periods->Initialized() != kLogicTrue) {
    F_Periods->SetFirst_Open(F_Periods->Start_Open());
    F_Periods->SetLast_Open(F_Periods->Start_Open());
  }
  show_periods();
  enable_buttons(!blank_date(text("YEAR_START_Date")));
}

void TAbsPeriod_Form::YEAR_START_DateValidate(O_PreControl*, T_Logic& OK) {
  OK = kLogicTrue;
  if (text("START_OPEN_Ctrl").empty()) return;
  T_Logic start_ok = kLogicTrue;
  START_OPEN_CtrlValidate(ctrl("START_OPEN_Ctrl"), start_ok);
  // The call above enables the buttons on the year start alone, so both fields are tested here.
  // The starting period is read again because show_periods may have blanked it, as it does for 0.
  enable_buttons(!text("START_OPEN_Ctrl").empty() && !blank_date(text("YEAR_START_Date")));
}

int TAbsPeriod_Form::Run_Period_Op(T_Period_Op op) {
  if (F_Periods == nullptr) return 0;
  const Period_Op_Info& info = kOps[op];
  int refused = 0;
  Process_Global_Event(info.before_event, this, refused);
  if (refused != 0) {
    Execute_Error(refused);
    return refused;
  }
  // What is stored wins over what the screen showed when it opened: another
  // station may have moved the window meanwhile. Before initialisation the
  // screen's year start and starting period are the ones to use.
  const bool initialized = reload_stored();
  // Must follow the reload, which has just emptied the object when nothing is stored.
  if (!initialized) controls_to_periods(true);
  if (op == poClose && !initialized) return 0;

  int rc = 0;
  // Decides whether a log row is written. It stays false for poOpen_Prev and poClose_Last before
  // initialisation: they store nothing and log nothing, but the "after" event is still raised.
  bool ran = initialized;
  switch (op) {
    case poOpen_Next:
      ran = true;
      if (initialized) {
        rc = F_Periods->Open_period();
      } else {
        // The first opening creates the window instead of moving it: a starting period of 4 is
        // saved as first 4, last 4. The two fields are locked only once the save has worked.
        F_Periods->SetFirst_Open(F_Periods->Start_Open());
        F_Periods->SetLast_Open(F_Periods->Start_Open());
        rc = F_Periods->Save();
        if (rc == 0)
          for (const char* name : {"YEAR_START_Date", "START_OPEN_Ctrl"})
            if (O_Control* control = ctrl(name)) control->Force_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
      }
      break;
    case poClose: rc = F_Periods->Close_period(); break;
    case poOpen_Prev:
      if (initialized) rc = F_Periods->Open_Prev_period();
      break;
    case poClose_Last:
      if (initialized) rc = F_Periods->Cancel_Last_Open_Period();
      break;
  }
  if (rc != 0) {
    // The store refused: show what is stored and why.
    reload_stored();
    show_periods();
    Execute_Error(rc);
    return rc;
  }
  show_periods();
  if (ran) {
    O_Flds flds;
    flds.Add_Text_Fld("OP_CATEGORY", "0");
    flds.Add_Text_Fld("FORM_ANAME", Title().AText());
    flds.Add_Text_Fld("FORM_LNAME", Title().LText());
    Add_Op_Type_Flds(info.log_type, flds);
    flds.Add_Text_Fld("DICT_ID", "");
    flds.Add_Text_Fld("DICT_VAL", "");
    flds.Add_Text_Fld("DICT_VAL_TYPE", "");
    // The move is already stored here. A log failure is shown and returned, and the "after" event
    // is then not raised.
    if (int logged = vdo::Write_Trans_Log(Getsession_id(), GetOwner_Module_Id(), flds); logged != 0) {
      Execute_Error(logged);
      return logged;
    }
  }
  // The answer is dropped because the move is done and the event can no longer stop it.
  int ignored = 0;
  Process_Global_Event(info.after_event, this, ignored);
  return 0;
}

void TAbsPeriod_Form::Quit_Form(QObject*) {
  if (F_Periods == nullptr) return;
  // Tested on the controls before the reload, so nothing is stored while either field is blank.
  if (blank_date(text("YEAR_START_Date")) || text("START_OPEN_Ctrl").empty()) {
    Show_Message(GetLanguage(), Utf8_To_Cp1256("لم يتم الأدخــال بالطــريقة السليمة ... غير مسموح بالتسجيل"),
                 "Required Data Not Exisit ... Saving Not Allowed");
    SetOp_error(kShown_Refusal);
    return;
  }
  // A window moved meanwhile at another station stays as stored.
  controls_to_periods(!reload_stored());
  if (int rc = F_Periods->Save(); rc != 0) SetOp_error(rc);
}

void Register_Periods_Form() {
  // The definition and the class are registered under the same name, which has to stay the same in
  // both calls.
  Register_Screen_Definition("TAbsPeriod_Form", "absperiod_form.json", embedded::shell_absperiod_form_json);
  Register_Form_Class("TAbsPeriod_Form", fkOther, [] { return std::make_unique<TAbsPeriod_Form>(); });
}

}  // namespace vdo
