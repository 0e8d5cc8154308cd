// Named events: procedures tied to text ids.
//
// The event list maps an id to a procedure; the application shell offers
// every menu command to the global event list before it opens a screen, and a
// command whose id has a procedure is handled by it. The notify-event list
// holds timed events, each firing every so many milliseconds or once at a
// date and time, driven by the ticks of a named timer (core/timers.h).
//
// Ids are upper-cased when stored and every lookup upper-cases the id it is
// given, so ids match whatever their case.
//
// Procedures may change the list that runs them: an event removed (or the
// whole list cleared) while one of the list's procedures is running leaves
// the list at once but is freed only when the outermost run of the list has
// returned, so no procedure runs on, and no run reads, a freed event.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/enums.h"
#include "core/obj_list.h"

namespace vdo {

// A procedure bound to an object, taking the sender (the object that raised
// the event: the timer for timed events, the screen component for menu
// commands). Senders come from every layer, so they travel untyped. It has a
// namespace of its own: the screens' handler of the same name takes a typed
// sender, and one unit may include both the event lists and the screens.
namespace events {
using TNotifyEvent = std::function<void(void* sender)>;
}  // namespace events
// A procedure taking one object.
using t_object_event = std::function<void(void* object)>;
// A procedure bound to an object, taking an object and an error code it may
// set.
using t_object_error_event = std::function<void(void* object, int& error_code)>;

// ---------------------------------------------------------------------------
// Events by id

// One id with up to three procedures; any of them may be unset.
class o_event {
 public:
  std::string event_id;  // upper-cased
  events::TNotifyEvent event;
  t_object_event obj_event;
  t_object_error_event err_event;
};

// Events by id, at most one per id; the list owns them.
class o_event_list : public O_List<o_event> {
 public:
  // The event at the index (0 to count - 1).
  o_event* get_item(int index) const { return get_obj(index); }
  // The event of the id; nil when none.
  o_event* get_event(std::string_view id) const;
  // Finds the event of the id, or appends a new one, then sets that one
  // procedure, leaving the other two as they were. Returns the event.
  o_event* add_event(std::string_view id, events::TNotifyEvent event);
  o_event* add_obj_event(std::string_view id, t_object_event event);
  o_event* add_obj_err_event(std::string_view id, t_object_error_event event);
  // Frees the event of the id: 0; -1 when there is none.
  int remove_event(std::string_view id);
  // False when no event has the id (error_code untouched). Otherwise sets
  // error_code to 0 and calls the first procedure that is set, in the order
  // event (object), obj_event (object), err_event (object, error_code), and
  // returns true, also when none is set.
  bool process_event(std::string_view id, void* object, int& error_code);
};

// The one global event list, created on first use.
o_event_list& Global_Event_List();
// process_event on the global list: the shell opens the screen of a menu
// command only when this returns false.
bool Process_Global_Event(std::string_view id, void* component, int& error_code);

// ---------------------------------------------------------------------------
// Timed events

// An event that fires on the ticks of a timer: every n-th tick (an interval
// event), or once when its date and time have come (a date-time event).
// After construction every field is empty, 0 or false, and the type etany.
class o_notifyevent {
 public:
  const std::string& event_id() const { return f_event_id; }
  // Stores the id upper-cased.
  void set_event_id(std::string_view id);
  const events::TNotifyEvent& event() const { return f_event; }
  void set_event(events::TNotifyEvent event) { f_event = std::move(event); }
  const t_object_event& obj_event() const { return f_obj_event; }
  void set_obj_event(t_object_event event) { f_obj_event = std::move(event); }
  // Milliseconds between firings of an interval event. Changing it takes
  // effect through set_event_times.
  int interval() const { return f_interval; }
  void set_interval(int milliseconds) { f_interval = milliseconds; }
  // "YYYY-MM-DD" or empty.
  const std::string& event_date() const { return f_event_date; }
  void set_event_date(std::string_view date) { f_event_date = date; }
  // "hh:mm:ss" or empty.
  const std::string& event_on_time() const { return f_event_on_time; }
  void set_event_on_time(std::string_view time) { f_event_on_time = time; }
  // Beep when firing.
  bool sound_on() const { return f_sound_on; }
  void set_sound_on(bool on) { f_sound_on = on; }
  // A paused event neither counts ticks nor fires; its counter is kept.
  bool pause() const { return f_pause; }
  void set_pause(bool paused) { f_pause = paused; }
  t_event_type event_type() const { return f_event_type; }
  void set_event_type(t_event_type type) { f_event_type = type; }

  // Ticks counted since the last firing; for a date-time event, 1 once it
  // has fired.
  int check_counter() const { return f_check_counter; }
  // Timer ticks per firing.
  int event_times() const { return f_event_times; }
  // The event's procedures are running.
  bool in_process() const { return f_in_process; }

  // Ticks per firing become interval / timer interval (0 for a timer
  // interval of 0), rounded to the nearest whole number with halves to even;
  // the counter restarts. Called whenever the event joins a timer or either
  // interval changes.
  void set_event_times(int timer_interval);
  // One tick: nothing while the event is paused or already running;
  // otherwise runs it as a date-time event when is_date_time_event holds, as
  // an interval event otherwise. Always 0.
  int DoEvent(void* object);
  // True when the date holds a digit 1 to 9, or a time is set.
  bool is_date_time_event() const;

 private:
  friend class o_notifyevent_list;

  // Counts the tick; fires on every tick when the ticks per firing are 0 or
  // 1, else on every n-th tick.
  void do_interval_event(void* object);
  // Fires once, on the first tick at or after the event's time (on the
  // event's date when it has one); then not again until set_event_times.
  void do_date_time_event(void* object);
  // Beeps when the sound is on, then calls event and obj_event, each when set.
  void fire(void* object, bool with_sound);

  std::string f_event_id;
  events::TNotifyEvent f_event;
  t_object_event f_obj_event;
  int f_interval = 0;
  std::string f_event_date;
  std::string f_event_on_time;
  int f_check_counter = 0;
  bool f_pause = false;
  bool f_sound_on = false;
  int f_event_times = 0;
  bool f_in_process = false;
  t_event_type f_event_type = etany;
};

// The timed events of one timer, in the order added; the list owns them.
class o_notifyevent_list : public O_List<o_notifyevent> {
 public:
  o_notifyevent* Get_Item(int index) const { return get_obj(index); }
  // Index of the first event of the id; -1 when none.
  int get_notifyevent_index(std::string_view id) const;
  // The first event of the id; nil when none.
  o_notifyevent* get_notifyevent(std::string_view id) const;
  // Appends an interval event (not paused, no sound) calling event, and
  // returns it. An id already present is added again behind the first, which
  // lookups keep finding.
  o_notifyevent* add_notifyevent(std::string_view id, t_event_type type, events::TNotifyEvent event, int interval);
  // The same with a procedure taking an object.
  o_notifyevent* add_object_event(std::string_view id, t_event_type type, t_object_event event, int interval);
  // add_notifyevent with interval 0, then the date ("YYYY-MM-DD" or empty)
  // and the time ("hh:mm:ss" or empty).
  o_notifyevent* add_date_time_notifyevent(std::string_view id, t_event_type type, events::TNotifyEvent event,
                                           std::string_view date, std::string_view time);
  // Frees the first event of the id; nothing when none.
  void remove_notifyevent(std::string_view id);
  // Runs the event of the id at once, whatever its counter and pause flag:
  // event, then obj_event, each when set. 0; -1 when there is no such event.
  int Donotifyevent(std::string_view id, void* object);
  // Runs the procedures of an event of this list at once, as Donotifyevent.
  void run_event_now(o_notifyevent& event, void* object);
  // One tick: DoEvent on every event, in list order. A tick that arrives
  // while a tick of this list is running is dropped. Events added during the
  // tick wait for the next one; events removed during it are skipped.
  void DoEvents(void* object);
  // A tick is running.
  bool in_process() const { return f_in_process; }

  // Frees the event at the index; while the list is running the event only
  // leaves the list and is freed when the run has returned.
  void delete_free(int index) override;

 private:
  class running;

  bool f_in_process = false;
  int f_run_depth = 0;
  std::vector<std::unique_ptr<o_notifyevent>> f_retired;
};

}  // namespace vdo
