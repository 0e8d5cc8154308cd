// Named events: the event list by id, and the timed events that timers drive.
#include "core/events.h"

#include <climits>
#include <cmath>
#include <utility>

#include "core/date_text.h"
#include "core/predicates.h"
#include "core/text.h"

namespace vdo {

// ---------------------------------------------------------------------------
// o_event_list

o_event* o_event_list::get_event(std::string_view id) const {
  // Stored ids are already upper-cased, so folding the argument once lets the loop compare
  // exactly; "abc" finds an event kept as "ABC". Null slots in the list are stepped over.
  const std::string key = Upper_Text(id);
  for (int i = 0; i < count(); ++i) {
    o_event* e = get_obj(i);
    if (e != nullptr && e->event_id == key) return e;
  }
  return nullptr;
}

namespace {

// The event of the id, appended to the list when missing.
o_event& event_of(o_event_list& list, std::string_view id) {
  if (o_event* found = list.get_event(id)) return *found;
  auto created = std::make_unique<o_event>();
  created->event_id = Upper_Text(id);
  // The raw pointer is taken before the move, because created is null afterwards. The list then
  // owns the event.
  o_event* e = created.get();
  list.add(std::move(created));
  return *e;
}

}  // namespace

o_event* o_event_list::add_event(std::string_view id, events::TNotifyEvent event) {
  o_event& e = event_of(*this, id);
  e.event = std::move(event);
  return &e;
}

o_event* o_event_list::add_obj_event(std::string_view id, t_object_event event) {
  o_event& e = event_of(*this, id);
  e.obj_event = std::move(event);
  return &e;
}

o_event* o_event_list::add_obj_err_event(std::string_view id, t_object_error_event event) {
  o_event& e = event_of(*this, id);
  e.err_event = std::move(event);
  return &e;
}

int o_event_list::remove_event(std::string_view id) {
  const int index = indexof(get_event(id));
  if (index < 0) return -1;
  // The event goes at once, without the retiring that the timed list does. A procedure may still
  // remove its own event, because process_event runs a copy and does not touch e after the call.
  delete_free(index);
  return 0;
}

bool o_event_list::process_event(std::string_view id, void* object, int& error_code) {
  o_event* e = get_event(id);
  if (e == nullptr) return false;
  // Cleared before the call, so a stale code from the caller cannot pass for a result. Only
  // err_event receives the code and can change it.
  error_code = 0;
  // The procedure runs from a copy: it may remove its own event.
  if (e->event) {
    events::TNotifyEvent procedure = e->event;
    procedure(object);
  } else if (e->obj_event) {
    t_object_event procedure = e->obj_event;
    procedure(object);
  } else if (e->err_event) {
    t_object_error_event procedure = e->err_event;
    procedure(object, error_code);
  }
  return true;
}

o_event_list& Global_Event_List() {
  static o_event_list list;
  return list;
}

bool Process_Global_Event(std::string_view id, void* component, int& error_code) {
  return Global_Event_List().process_event(id, component, error_code);
}

// ---------------------------------------------------------------------------
// o_notifyevent

void o_notifyevent::set_event_id(std::string_view id) { f_event_id = Upper_Text(id); }

void o_notifyevent::set_event_times(int timer_interval) {
  // nearbyint rounds halves to even in the default rounding mode.
  const long double ticks = std::nearbyint(Safe_Div(f_interval, timer_interval));
  // Converting a floating value outside the int range is undefined, so both ends are clamped
  // before the cast. Within range, an interval of 1000 on a 400 ms timer gives 2.5 and so 2 ticks,
  // while 600 on 400 gives 1.5 and also 2.
  if (ticks >= INT_MAX) {
    f_event_times = INT_MAX;
  } else if (ticks <= INT_MIN) {
    f_event_times = INT_MIN;
  } else {
    f_event_times = static_cast<int>(ticks);
  }
  // Besides restarting an interval count, this re-arms a date-time event that has already fired,
  // as its counter stays 1 until then.
  f_check_counter = 0;
}

int o_notifyevent::DoEvent(void* object) {
  // The in-process flag drops a tick that arrives while this event's own procedure is still
  // running, so the procedure is not re-entered from here.
  if (f_pause || f_in_process) return 0;
  f_in_process = true;
  if (is_date_time_event()) {
    do_date_time_event(object);
  } else {
    do_interval_event(object);
  }
  f_in_process = false;
  return 0;
}

bool o_notifyevent::is_date_time_event() const {
  return Is_Zero_Num_Logic(f_event_date) == kLogicFalse || !f_event_on_time.empty();
}

void o_notifyevent::do_interval_event(void* object) {
  ++f_check_counter;
  // With 3 ticks per firing, the counter reaches 1 and 2 and returns, then reaches 3, is reset and
  // fires. With 0 or 1, no tick is held back.
  if (f_check_counter < f_event_times && f_event_times > 1) return;
  f_check_counter = 0;
  fire(object, true);
}

void o_notifyevent::do_date_time_event(void* object) {
  // An empty time sorts before any text, so an event with only a date is due from the first tick
  // of that day. An event with only a time fires on the first tick that finds the time reached,
  // even if it passed long before. One whose date goes by without a tick stays silent.
  if (f_check_counter != 0) return;
  // Plain byte-wise text comparisons of "YYYY-MM-DD" and "hh:mm:ss".
  const bool time_due = f_event_on_time <= Now_Time_Text();
  const bool has_date = Is_Zero_Num_Logic(f_event_date) == kLogicFalse;
  if (!time_due || (has_date && f_event_date != Today_Text())) return;
  // Set before firing, so that a procedure calling set_event_times re-arms the event; set
  // afterwards, it would undo that reset.
  f_check_counter = 1;
  fire(object, true);
}

void o_notifyevent::fire(void* object, bool with_sound) {
  if (with_sound && f_sound_on) Beep_Sound();
  // Each procedure runs from a copy: it may replace the event's procedures.
  if (f_event) {
    events::TNotifyEvent procedure = f_event;
    procedure(object);
  }
  // Read only after the first procedure has returned, so an obj_event replaced by it takes effect
  // in this same firing. This also needs the event to be alive still, which the list's running
  // guard ensures when a procedure removes it.
  if (f_obj_event) {
    t_object_event procedure = f_obj_event;
    procedure(object);
  }
}

// ---------------------------------------------------------------------------
// o_notifyevent_list

// Marks the list as running for its lifetime; when the outermost run ends,
// the events retired during it are freed.
class o_notifyevent_list::running {
 public:
  explicit running(o_notifyevent_list& list) : f_list(list) { ++f_list.f_run_depth; }
  ~running() {
    // Runs nest: a procedure of a tick that calls Donotifyevent raises the depth to 2, and the
    // inner return to 1 frees nothing, since the outer run may still use the retired events.
    if (--f_list.f_run_depth == 0) f_list.f_retired.clear();
  }
  running(const running&) = delete;
  running& operator=(const running&) = delete;

 private:
  o_notifyevent_list& f_list;
};

int o_notifyevent_list::get_notifyevent_index(std::string_view id) const {
  const std::string key = Upper_Text(id);
  for (int i = 0; i < count(); ++i) {
    const o_notifyevent* e = get_obj(i);
    if (e != nullptr && e->f_event_id == key) return i;
  }
  return -1;
}

o_notifyevent* o_notifyevent_list::get_notifyevent(std::string_view id) const {
  const int index = get_notifyevent_index(id);
  return index < 0 ? nullptr : get_obj(index);
}

o_notifyevent* o_notifyevent_list::add_notifyevent(std::string_view id, t_event_type type, events::TNotifyEvent event,
                                                   int interval) {
  auto created = std::make_unique<o_notifyevent>();
  created->set_event_id(id);
  // Only the interval is stored here. The ticks per firing remain 0 until set_event_times is
  // called, and until then an interval event fires on every tick.
  created->f_interval = interval;
  created->f_event = std::move(event);
  created->f_event_type = type;
  o_notifyevent* e = created.get();
  add(std::move(created));
  return e;
}

o_notifyevent* o_notifyevent_list::add_object_event(std::string_view id, t_event_type type, t_object_event event,
                                                    int interval) {
  o_notifyevent* e = add_notifyevent(id, type, nullptr, interval);
  e->f_obj_event = std::move(event);
  return e;
}

o_notifyevent* o_notifyevent_list::add_date_time_notifyevent(std::string_view id, t_event_type type,
                                                             events::TNotifyEvent event, std::string_view date,
                                                             std::string_view time) {
  // If date and time are both empty, is_date_time_event is false and the event is run as an
  // interval event with interval 0.
  o_notifyevent* e = add_notifyevent(id, type, std::move(event), 0);
  e->f_event_date = date;
  e->f_event_on_time = time;
  return e;
}

void o_notifyevent_list::remove_notifyevent(std::string_view id) {
  const int index = get_notifyevent_index(id);
  if (index >= 0) delete_free(index);
}

void o_notifyevent_list::delete_free(int index) {
  if (f_run_depth > 0) {
    // Ownership moves from the list to f_retired, so lookups miss the event immediately while
    // pointers held by a running procedure or tick stay valid.
    f_retired.push_back(Delete(index));
    return;
  }
  O_List<o_notifyevent>::delete_free(index);
}

void o_notifyevent_list::run_event_now(o_notifyevent& event, void* object) {
  running guard(*this);
  // Calling fire directly bypasses the pause flag, the counter and the beep. A date-time event run
  // this way still fires later at its own time.
  event.fire(object, false);
}

int o_notifyevent_list::Donotifyevent(std::string_view id, void* object) {
  o_notifyevent* e = get_notifyevent(id);
  if (e == nullptr) return -1;
  run_event_now(*e, object);
  return 0;
}

void o_notifyevent_list::DoEvents(void* object) {
  if (f_in_process) return;
  running guard(*this);
  f_in_process = true;
  // The tick walks a copy of the pointers, because procedures may add or remove events and shift
  // the indexes. Retired events keep their memory until the guard ends, so an event added
  // meanwhile cannot take the address of a removed one and be mistaken for it in the indexof
  // check.
  std::vector<o_notifyevent*> due;
  due.reserve(count());
  for (int i = 0; i < count(); ++i) due.push_back(get_obj(i));
  for (o_notifyevent* e : due) {
    // Skips events that an earlier procedure of this tick removed; they are
    // still alive (retired) until the guard ends.
    if (e != nullptr && indexof(e) >= 0) e->DoEvent(object);
  }
  f_in_process = false;
}

}  // namespace vdo
