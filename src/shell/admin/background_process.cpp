// Scheduled background runs (see background_process.h).
#include "shell/admin/background_process.h"

#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "core/status.h"
#include "core/text.h"
#include "core/timers.h"
#include "data/query_tables.h"
#include "forms/base/open_forms.h"
#include "forms/base/pre_form.h"
#include "forms/engine/data_form.h"
#include "forms/engine/form_values.h"
#include "forms/toolbars/tool_bars.h"
#include "session/messages.h"

namespace vdo {
namespace {

constexpr const char* kSchedule_Table = "S_BACKGROUND_PROCESS_TBL";

// The button a screen of the kind runs on; null for the kinds that run
// nothing.
const char* main_button(T_Form_Type type) {
  switch (type) {
    case ftDE_Form: return "SYS_BTN_SAVE";
    case ftP_Form: return "SYS_BTN_PROCESS";
    case ftRQ_Form: return "SYS_BTN_PRINT";
    default: return nullptr;
  }
}

// Presses the screen's main button: 0 when its kind runs nothing or the
// action worked; kErr_No_Permission when the button is missing, hidden or
// disabled; else the action's status.
int press_main_button(o_preForm& screen) {
  const char* id = main_button(screen.GetForm_Type());
  if (id == nullptr) return 0;
  O_Basic_ToolBar* bar = screen.Panel();
  if (bar == nullptr || !bar->btn_visible(id) || !bar->btn_enable(id)) return kErr_No_Permission;
  bar->click_btn(id);
  auto* form = dynamic_cast<O_Form*>(&screen);
  return form != nullptr ? form->Last_Action_Error() : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// One process

o_background_process::o_background_process(const std::string& s_id) : f_session_id(s_id) {}

o_background_process::~o_background_process() = default;

void o_background_process::Process_Event(void* /*sender*/) {
  if (f_done) return;
  if (Today_Text() != f_process_date || Now_Time_Text() < f_process_time) return;
  f_done = true;
  Push_Silent(kLogicTrue);
  Run_Process();
  Pop_Silent();
}

void o_background_process::Append_Line(const std::string& atext, const std::string& ltext) {
  O_PreListBox* box = f_disp_obj.data();
  if (box == nullptr) return;
  // After a restart the process may be listed twice: its own line is the
  // last one.
  const std::string key = Upper_Text(Trim_Text(f_process_id));
  int line = box->Items_Count() - 1;
  while (line >= 0 && Upper_Text(Trim_Text(box->Get_Buffer_Latin_Item(line))) != key) --line;
  if (line < 0) return;
  box->Set_AItem(line, box->Get_AItem(line) + atext);
  box->Set_LItem(line, box->Get_LItem(line) + ltext);
  box->Refresh_Lists();
}

int o_background_process::Report_Failure(int status) {
  const std::string number = std::to_string(status);
  const std::string atext = Get_Message_No_AText(status);
  const std::string ltext = Get_Message_No_LText(status);
  Append_Line(" --- " + number + " " + atext, " --- " + number + " " + ltext);
  Write_Err_Log(f_session_id, "Background process " + f_process_id + " (" + f_form_name + ") " + number + " " +
                                  (ltext.empty() ? atext : ltext));
  return status;
}

int o_background_process::Run_Process() {
  // The screen belongs to this run, whoever its parent is.
  std::unique_ptr<o_preForm> screen(Create_Form_By_Id(f_form_name, f_session_id));
  if (!screen) return Report_Failure(kErr_No_Drill_Down_Form);
  auto* form = dynamic_cast<O_Form*>(screen.get());
  // No menu item opened the screen: it runs with the user's own permissions
  // for it.
  if (form != nullptr) form->Setforce_load_perm(true);
  screen->Start_Form(screen.get());
  int rc = form != nullptr ? Load_Form_Values(form, "", f_process_id) : 0;
  Append_Line(Utf8_To_Cp1256(" --- تم بدأ العملية ... ") + Now_Time_Text(),
              " --- Processing Starts... " + Now_Time_Text());
  if (rc == 0) rc = press_main_button(*screen);
  Append_Line(Utf8_To_Cp1256(" --- إنتهت العملية ... ") + Now_Time_Text(),
              " --- Processing End... " + Now_Time_Text());
  screen.reset();
  return rc != 0 ? Report_Failure(rc) : 0;
}

// ---------------------------------------------------------------------------
// The list

o_background_process_list::o_background_process_list(const std::string& s_id, const std::string& m_id)
    : f_session_id(s_id), f_module_id(m_id) {}

o_background_process_list::~o_background_process_list() {
  Remove_Global_Timer(kBackground_Timer_Id);
  clear_data();
}

int o_background_process_list::load_data() {
  Clear_Global_Timer(kBackground_Timer_Id);
  clear_data();
  const std::string today = Today_Text();
  const std::string now = Now_Time_Text();
  // The module, today and the time travel as query fields, bound.
  O_Flds values;
  values.Add_Text_Fld("BG_MODULE_ID", f_module_id);
  values.Add_Text_Fld("BG_DATE", today);
  values.Add_Text_Fld("BG_TIME", now);
  const TStringList lines = {"Select A.*",
                             std::string("From &") + kSchedule_Table + " A",
                             "Where A.MODULE_ID = ##BG_MODULE_ID",
                             "And A.PROCESS_DATE >= ##BG_DATE",
                             "And A.PROCESS_TIME > ##BG_TIME",
                             "Order By A.PROCESS_DATE,A.PROCESS_TIME"};
  O_Data_Table rows;
  if (const int rc = Load_Sql2Data_Table_Flds(f_session_id, lines, &values, rows); rc != 0) return rc;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    // The query admits later days: only today's processes still ahead run.
    const std::string date = Trim_Text(rows.Get_Cell_AsText("PROCESS_DATE", row));
    const std::string time = Trim_Text(rows.Get_Cell_AsText("PROCESS_TIME", row));
    if (date != today || time < now) continue;
    auto process = std::make_unique<o_background_process>(f_session_id);
    process->f_process_id = Trim_Text(rows.Get_Cell_AsText("S_BACKGROUND_PROCESS", row));
    process->f_process_date = date;
    process->f_process_time = time;
    process->f_form_name = Trim_Text(rows.Get_Cell_AsText("FORM_NAME", row));
    process->f_data_flds = rows.Row_As_Flds(row);
    o_background_process* added = process.get();
    add(std::move(process));
    Add_Global_Timer(kBackground_Timer_Id, kBackground_Timer_Interval);
    Add_Global_Date_Time_Event(kBackground_Timer_Id, added->f_process_id, etdb,
                               [added](void* sender) { added->Process_Event(sender); }, date, time);
  }
  Run_Global_Timer(kBackground_Timer_Id);
  return 0;
}

}  // namespace vdo
