// The monitor and the schedule entry of the background runs (see
// background_monitor.h).
#include "shell/admin/background_monitor.h"

#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/list_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/predicates.h"
#include "core/status.h"
#include "core/text.h"
#include "core/timers.h"
#include "forms/definitions/form_classes.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "forms/utilities/dialog_buttons.h"
#include "shell/admin/background_process.h"

namespace vdo {

namespace embedded {
// Runs two screens: a monitor that lists background processes beside a ticking clock, and a
// schedule entry that checks the form name typed in. When the monitor starts, it loads the process
// list, fills the list box from it and then starts the clock timer. Restart drops the list and
// loads again, while clear empties only the box. The loaded processes point at the list box and
// the timer calls back into the form, so both are released in the form's destructor.
extern const std::string_view shell_background_monitor_json;
extern const std::string_view shell_background_process_def_json;
}  // namespace embedded

// ---------------------------------------------------------------------------
// The monitor

To_Background_Process_do_form::To_Background_Process_do_form() {
  // A system screen: no control attributes, mail panel or screen security.
  F_System_Form = kLogicTrue;
  Setno_ctrl_attr(true);
  Setno_bareed(true);
  Setno_form_security(true);
}

To_Background_Process_do_form::~To_Background_Process_do_form() {
  f_list.reset();
  // The timer's callback captures this form; left registered, a later tick would call `Show_Time`
  // on a destroyed object.
  Remove_Default_Timer_Event(kBackground_Clock_Event);
}

const O_Form_Handlers& To_Background_Process_do_form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &To_Background_Process_do_form::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void To_Background_Process_do_form::After_Create_Form() {
  O_Form::After_Create_Form();
  SetPanel(new O_Basic_ToolBar(this));
  f_clear_button = Add_Dialog_Button(this, "Clear_Button", Utf8_To_Cp1256("مسح"), "Clear", 398, 376,
                                     [this] { Clear_ButtonClick(); });
  f_restart_btn = Add_Dialog_Button(this, "Restart_btn", Utf8_To_Cp1256("إعادة التشغيل"), "Restart", 518, 376,
                                    [this] { Restart_btnClick(); });
}

O_ListBox* To_Background_Process_do_form::Process_msg_litbox() {
  // The cast gives null when the control is missing or of another type, so callers test the result
  // before using it.
  return dynamic_cast<O_ListBox*>(Get_Control("Process_msg_litbox"));
}

O_EDIT* To_Background_Process_do_form::TIME_NOW_CTRL() { return dynamic_cast<O_EDIT*>(Get_Control("TIME_NOW_CTRL")); }

void To_Background_Process_do_form::Load_And_List() {
  f_list = std::make_unique<o_background_process_list>(Getsession_id(), GetOwner_Module_Id());
  // A failed load is reported but does not end the method; whatever the list holds by then is
  // still shown.
  if (const int rc = f_list->load_data(); rc != 0) Execute_Error(rc);
  O_ListBox* box = Process_msg_litbox();
  if (box == nullptr) return;
  const bool first_language = GetLanguage() == ARABIC;
  for (int i = 0; i < f_list->count(); ++i) {
    o_background_process* process = f_list->get_item(i);
    process->f_disp_obj = box;
    const O_Flds& row = *process->f_data_flds;
    // Only the name is trimmed, so a process without a name leaves a blank at the end of its line.
    const std::string text = process->f_form_name + " " + process->f_process_date + " " + process->f_process_time +
                             " " + Trim_Text(row.get_text(first_language ? "ANAME" : "LNAME"));
    // Appended even when an earlier load listed the same process.
    box->insert_Item(box->Items_Count(), text, text, process->f_process_id, process->f_process_id);
  }
  box->Refresh_Lists();
}

void To_Background_Process_do_form::Show_Time() {
  O_EDIT* clock = TIME_NOW_CTRL();
  if (clock == nullptr) return;
  clock->SetAsText(Now_Time_Text());
  // `SetAsText` changes the control's value only; this call brings it to the screen.
  clock->DoBuffer2Screen(GetLanguage());
}

void To_Background_Process_do_form::O_IFFrmProp1StartForm(QObject*) {
  Load_And_List();
  // The destructor removes the event by this same name, so the two must stay equal. The period is
  // one second.
  Add_Default_Timer_Event_Sec(kBackground_Clock_Event, etdb, [this](void*) { Show_Time(); }, 1);
}

void To_Background_Process_do_form::Restart_btnClick() {
  // The box is not emptied here: if 3 processes were listed and the same 3 are loaded again, it
  // shows 6 lines unless it was cleared in between.
  f_list.reset();
  Load_And_List();
}

void To_Background_Process_do_form::Clear_ButtonClick() {
  O_ListBox* box = Process_msg_litbox();
  if (box == nullptr) return;
  // The processes in `f_list` stay loaded; only their lines go.
  box->Clear_list();
  box->Refresh_Lists();
}

// ---------------------------------------------------------------------------
// The schedule entry

void TO_BACKGROUND_PROCESS::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  SetDate_Ctrl_Id("PROCESS_DATE");
}

const O_Form_Handlers& TO_BACKGROUND_PROCESS::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("FORM_NAMEValidate", &TO_BACKGROUND_PROCESS::FORM_NAMEValidate);
    return t;
  }();
  return table;
}

void TO_BACKGROUND_PROCESS::FORM_NAMEValidate(O_PreControl* Sender, T_Logic& Ok) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control == nullptr) return;
  // The typed text must reach the buffer first, since `GetAsText` would otherwise give the value
  // from before the edit.
  control->DoScreen2Buffer();
  const std::string id = Trim_Text(control->GetAsText());
  // The entry leaves out the leading "T" of the class name: "O_BACKGROUND_PROCESS" is looked up as
  // "TO_BACKGROUND_PROCESS". An empty or known name leaves `Ok` as the caller set it.
  if (id.empty() || Form_Class_Exists("T" + id)) return;
  Ok = Execute_Error(kErr_No_Drill_Down_Form);
}

// ---------------------------------------------------------------------------

void Register_Background_Screens() {
  // Class, text name and definition are paired by hand; the compiler does not check that they
  // belong together.
  Register_Screen<To_Background_Process_do_form>("To_Background_Process_do_form", "background_monitor.json",
                                                 embedded::shell_background_monitor_json);
  Register_Screen<TO_BACKGROUND_PROCESS>("TO_BACKGROUND_PROCESS", "background_process_def.json",
                                         embedded::shell_background_process_def_json);
}

}  // namespace vdo
