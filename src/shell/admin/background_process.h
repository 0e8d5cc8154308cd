// Scheduled background runs: a saved screen that the program opens at a time
// of day, fills with the contents saved under the process id and runs by
// pressing its main button (save for a data-entry screen, process for a
// process screen, print for a report request).
//
// The schedule is S_BACKGROUND_PROCESS_TBL, one row per process (id
// S_BACKGROUND_PROCESS, names, PROCESS_DATE, PROCESS_TIME "hh:mm:ss",
// FORM_NAME, MACHINE_NAME, MODULE_ID). A process list loads the rows of its
// module that are still ahead today and hangs one date-time event per
// process on the named timer "_BACK_GROUND_TIMER" (60,000 ms); the list
// lives only while the monitor screen is open (background_monitor.h), and
// freeing it removes the timer.
//
// A process: loaded (`f_done` false) -> started at the first tick at or
// after its time (`f_done` true, its start line written) -> finished (its
// end line written). It runs at most once per load. A run that fails
// (no screen class for FORM_NAME: -1123; the save, process or print
// refused or failed: that action's status) appends the number and its text
// to the process's line and writes an error-log entry.
#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "core/field_list.h"
#include "core/obj_list.h"

namespace vdo {

class O_PreListBox;
class o_preForm;

// The named timer of the scheduled runs and its interval.
inline constexpr const char* kBackground_Timer_Id = "_BACK_GROUND_TIMER";
inline constexpr int kBackground_Timer_Interval = 60000;

class o_background_process {
 public:
  // A process of the session, not done, without fields.
  explicit o_background_process(const std::string& s_id);
  ~o_background_process();
  o_background_process(const o_background_process&) = delete;
  o_background_process& operator=(const o_background_process&) = delete;

  std::string f_session_id;
  std::string f_process_id;
  std::string f_process_date;  // "YYYY-MM-DD"
  std::string f_process_time;  // "hh:mm:ss"
  std::string f_form_name;
  bool f_done = false;
  // A copy of the whole schedule row.
  std::unique_ptr<O_Flds> f_data_flds;
  // The list box that shows the run's progress; not owned.
  QPointer<O_PreListBox> f_disp_obj;

  // The timer's tick: once today's date is the process's and the time has
  // come (text comparison), marks the process done and runs it with
  // messages silenced. Nothing when it is done already.
  void Process_Event(void* sender);
  // The run itself: the screen of `f_form_name` made with the user's
  // permissions for it (as its menu item would give them), started and filled
  // with the contents saved under `f_process_id`, its main button pressed
  // between the start and end lines, the screen freed. 0, or the failure
  // (also written on the line and to the error log).
  int Run_Process();
  // Appends the texts to the first- and second-language texts of the
  // process's line (the last list-box item whose value is the process id:
  // a restart lists it again below its old line); nothing without the list
  // box or the line.
  void Append_Line(const std::string& atext, const std::string& ltext);

 private:
  // The status, its message texts on the line, and an error-log entry.
  int Report_Failure(int status);
};

// The processes of one module and session, in schedule order; the list owns
// them.
class o_background_process_list : public O_List<o_background_process> {
 public:
  o_background_process_list(const std::string& s_id, const std::string& m_id);
  // Removes the named timer (and with it every event bound to a process)
  // before the processes are freed.
  ~o_background_process_list() override;

  std::string f_session_id;
  std::string f_module_id;

  o_background_process* get_item(int index) const { return get_obj(index); }
  // Stops and clears the named timer, empties the list, reads the module's
  // rows dated today or later with a time after now (every value bound),
  // keeps those of today still ahead, hangs a date-time event per process
  // on the named timer (made with 60,000 ms when missing) and runs it. 0, or
  // the read's status (the list then stays empty and the timer stopped).
  int load_data();
};

}  // namespace vdo
