// Named timers: each timer ticks at its interval and, at every tick, gives
// each of its timed events (core/events.h) the chance to fire. Timers are
// kept by id in one global list; the default timer "_DEFAULT_TIMER" ticks
// every 2,000 ms from program start (the status bar hangs its refresh on it)
// and background processes create timers of their own.
//
// Ticks come from a tick source. Everything runs on the one user-interface
// thread: the program's source is a timer of that thread's message loop;
// tests use the manual source and deliver each tick by hand, so no test
// waits. A tick that arrives while a tick of the same timer is running (an
// event procedure that processes messages) is dropped.
//
// Saving, deleting, opening a screen from the menu and posting stop all
// timers around the work and resume them afterwards (Stop_All_Timers,
// Resume_All_Timers), so that only timers that were running start again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/events.h"
#include "core/obj_list.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Tick sources

// What makes a timer tick: a message-loop timer in the program, the manual
// source in tests. A new source is disabled. The source calls tick() at each
// interval while it is enabled.
class T_Tick_Source {
 public:
  virtual ~T_Tick_Source() = default;
  virtual void set_interval(int milliseconds) = 0;
  virtual int interval() const = 0;
  virtual void set_enabled(bool enabled) = 0;
  virtual bool enabled() const = 0;

  // The procedure each tick runs (the owning timer's tick).
  void set_on_tick(std::function<void()> handler) { f_on_tick = std::move(handler); }
  // Delivers one tick to the procedure; a disabled source delivers none.
  void tick() {
    if (enabled() && f_on_tick) f_on_tick();
  }

 private:
  std::function<void()> f_on_tick;
};

// A source that ticks only when tick() is called: the default until the
// program installs its message-loop source, and the one tests use.
class Manual_Tick_Source : public T_Tick_Source {
 public:
  void set_interval(int milliseconds) override { f_interval = milliseconds; }
  int interval() const override { return f_interval; }
  void set_enabled(bool enabled) override { f_enabled = enabled; }
  bool enabled() const override { return f_enabled; }

 private:
  int f_interval = 0;
  bool f_enabled = false;
};

// Makes the tick source of each new timer.
using T_Tick_Source_Factory = std::function<std::unique_ptr<T_Tick_Source>()>;
// Installs the factory for timers created from now on and returns the
// previous one; an empty factory puts the manual source back.
T_Tick_Source_Factory Set_Tick_Source_Factory(T_Tick_Source_Factory factory);

// ---------------------------------------------------------------------------
// Timers

// The id of the default timer, and its interval.
inline constexpr std::string_view Default_Timer_Id = "_DEFAULT_TIMER";
inline constexpr int Default_Timer_Interval = 2000;

// A tick source with the timed events it drives. Each tick runs DoEvents of
// the event list with this timer as the object handed to the events.
class o_timer {
 public:
  // A stopped timer with an empty event list and a disabled tick source of
  // the given interval.
  explicit o_timer(int interval);
  ~o_timer();
  o_timer(const o_timer&) = delete;
  o_timer& operator=(const o_timer&) = delete;

  const std::string& timer_id() const { return f_timer_id; }
  int timer_interval() const { return f_timer_interval; }
  // A tick is running.
  bool in_processing() const { return f_in_processing; }
  // A tick, or the call at once of a newly added event, is running: a timer
  // removed now is only retired (see o_timer_list).
  bool is_busy() const { return f_busy > 0; }
  // Whether the timer was running when stop_running_timer last stopped it.
  bool last_run_status() const { return f_last_run_status; }
  T_Tick_Source& tick_source() { return *f_timer; }
  o_notifyevent_list& event_list() { return *f_event_list; }

  // Sets the source's interval to the timer's and enables it.
  void run_timer();
  // Disables the source.
  void stop_timer();
  bool is_timer_running() const;
  // Remembers whether the timer is running, then stops it.
  void stop_running_timer();
  // Runs the timer again when it was running at the last stop_running_timer.
  void resume_run_timer();
  // Stores the interval, recomputes every event's ticks per firing and runs
  // the timer, also when it was stopped.
  void set_timer_time(int milliseconds);

  // Adds an interval event, sets its ticks per firing from the timer's
  // interval and calls its procedure once at once with a nil sender. Returns
  // the event; nil when that first call removed it, or removed or cleared
  // the timer.
  o_notifyevent* add_event(std::string_view event_id, t_event_type type, events::TNotifyEvent event, int interval);
  // The same without the call at once.
  o_notifyevent* add_event_stoped(std::string_view event_id, t_event_type type, events::TNotifyEvent event, int interval);
  // add_event with a procedure taking an object.
  o_notifyevent* add_obj_event(std::string_view event_id, t_event_type type, t_object_event event, int interval);
  // Adds a date-time event ("YYYY-MM-DD" or empty, "hh:mm:ss" or empty); no
  // call at once.
  o_notifyevent* add_date_time_event(std::string_view event_id, t_event_type type, events::TNotifyEvent event,
                                     std::string_view date, std::string_view time);
  // Frees the first event of the id; nothing when none.
  void remove_event(std::string_view event_id);
  // When the event exists: its interval and ticks per firing.
  void set_event_interval(std::string_view event_id, int milliseconds);
  // When the event exists: pauses it / lets it count and fire again.
  void pause_event(std::string_view event_id);
  void resume_event(std::string_view event_id);
  // Stops the timer and frees all its events; the timer stays in its list.
  void clear_timer();

 private:
  friend class o_timer_list;
  class busy;

  // One tick: DoEvents of the event list, unless a tick is already running.
  void run_events();
  // The call at once of a newly added event; the event when it is still in
  // the list of a timer that is still in its list, else nil.
  o_notifyevent* run_new_event(o_notifyevent* e);

  bool f_in_processing = false;
  // Ticks and calls at once running now (they nest).
  int f_busy = 0;
  // Set when the timer's list retires it.
  bool f_removed = false;
  std::string f_timer_id;
  std::unique_ptr<T_Tick_Source> f_timer;
  bool f_last_run_status = false;
  std::unique_ptr<o_notifyevent_list> f_event_list;
  int f_timer_interval = 0;
};

// Timers by id; the list owns them. An empty id means the default timer.
//
// A timer removed while it is busy (a tick of it is running, or the call at
// once of an event being added to it) leaves the list and stops at once; it
// is freed by a later change of the list, once that work has returned.
class o_timer_list : public O_List<o_timer> {
 public:
  ~o_timer_list() override;

  o_timer* get_item(int index) const { return get_obj(index); }
  // The timer of the id (upper-cased; empty means "_DEFAULT_TIMER"); nil
  // when none.
  o_timer* get_by_id(std::string_view id) const;
  // The timer of the id when there is one (its interval unchanged);
  // otherwise a new stopped timer of the interval, appended. Returns it.
  o_timer* add_timer(std::string_view id, int milliseconds);
  // The o_timer operation of the same name on the timer of timer_id: 0; -1
  // when there is no such timer.
  int add_timer_event(std::string_view timer_id, std::string_view event_id, t_event_type type, events::TNotifyEvent event,
                      int interval);
  int add_timer_event_stoped(std::string_view timer_id, std::string_view event_id, t_event_type type,
                             events::TNotifyEvent event, int interval);
  int add_timer_obj_event(std::string_view timer_id, std::string_view event_id, t_event_type type,
                          t_object_event event, int interval);
  int add_timer_date_time_event(std::string_view timer_id, std::string_view event_id, t_event_type type,
                                events::TNotifyEvent event, std::string_view date, std::string_view time);
  // Removes the event when the timer exists; 0 in every case.
  int remove_timer_event(std::string_view timer_id, std::string_view event_id);
  // Frees the timer of the id with its events; nothing when none.
  void remove_timer(std::string_view id);

  // Frees the timer at the index (see the class comment for a running one).
  void delete_free(int index) override;

 private:
  int index_of_timer(std::string_view id) const;
  // Frees the retired timers whose tick has returned.
  void free_retired();

  std::vector<std::unique_ptr<o_timer>> f_retired;
};

// ---------------------------------------------------------------------------
// The global timers. Any routine below creates the global list (with the
// default timer running) when it does not exist yet.

// Creates the global list with the default timer running; nothing when it
// exists. The program calls it at start, after installing its tick source.
void Create_Global_Timers();
// Frees every timer and its events. Not to be called from inside a tick.
void Free_Global_Timers();
// The global list.
o_timer_list& Global_Timer_List();

// The default timer, created with 2,000 ms when missing; started (again) and
// returned.
o_timer* Default_Timer();
// add_timer on the global list.
o_timer* Add_Global_Timer(std::string_view id, int milliseconds);
// remove_timer on the global list.
void Remove_Global_Timer(std::string_view id);
// run_timer of the timer, when it exists.
void Run_Global_Timer(std::string_view id);
// clear_timer of the timer, when it exists.
void Clear_Global_Timer(std::string_view id);
// add_timer_date_time_event on the global list: 0, or -1 without the timer.
int Add_Global_Date_Time_Event(std::string_view timer_id, std::string_view event_id, t_event_type type,
                               events::TNotifyEvent event, std::string_view date, std::string_view time);
// add_event on Default_Timer (so the procedure also runs once at once): 0.
int Add_Default_Timer_Event(std::string_view event_id, t_event_type type, events::TNotifyEvent event, int milliseconds);
// Add_Default_Timer_Event with seconds times 1000.
int Add_Default_Timer_Event_Sec(std::string_view event_id, t_event_type type, events::TNotifyEvent event, int seconds);
// remove_event on Default_Timer: 0.
int Remove_Default_Timer_Event(std::string_view event_id);

// Stops every timer of the global list, in order, remembering which were
// running; Resume_All_Timers runs those again. Pairs may nest (posting saves
// a document): an inner stop leaves the outer one's record alone and also
// records timers started since, an inner resume changes nothing, and the
// outermost resume runs every timer that any stop of the nest found running.
void Stop_All_Timers();
void Resume_All_Timers();

// Stop_All_Timers for its lifetime: the resume runs on every way out of
// the scope, a failure's early return included.
class T_Timers_Stopped {
 public:
  T_Timers_Stopped() { Stop_All_Timers(); }
  ~T_Timers_Stopped() { Resume_All_Timers(); }
  T_Timers_Stopped(const T_Timers_Stopped&) = delete;
  T_Timers_Stopped& operator=(const T_Timers_Stopped&) = delete;
};

}  // namespace vdo
