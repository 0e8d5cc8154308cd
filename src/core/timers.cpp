// Named timers: tick sources, timers with their timed events, the global
// list with the default timer, and stopping and resuming all timers.
#include "core/timers.h"

#include <climits>
#include <utility>

#include "core/text.h"

namespace vdo {

namespace {

// The static lives inside the function, so it exists from the first call on, even if that call
// comes from another file's static initializer.
T_Tick_Source_Factory& tick_source_factory() {
  static T_Tick_Source_Factory factory;
  return factory;
}

// Falls back to a Manual_Tick_Source both when no factory is set and when the factory returns
// null, so f_timer is never null and o_timer uses it untested.
std::unique_ptr<T_Tick_Source> new_tick_source() {
  if (const T_Tick_Source_Factory& factory = tick_source_factory()) {
    if (std::unique_ptr<T_Tick_Source> source = factory()) return source;
  }
  return std::make_unique<Manual_Tick_Source>();
}

// The id under which a timer is stored and found.
std::string timer_key(std::string_view id) {
  // The constant is returned as it stands, so it must itself be upper case for "" and the
  // written-out default id to give one key. Nothing is trimmed: " " is a different id from "".
  return id.empty() ? std::string(Default_Timer_Id) : Upper_Text(id);
}

}  // namespace

// Returns the factory held before, so a caller can put it back. Timers that already exist keep
// their tick source; only later ones ask the new factory.
T_Tick_Source_Factory Set_Tick_Source_Factory(T_Tick_Source_Factory factory) {
  return std::exchange(tick_source_factory(), std::move(factory));
}

// ---------------------------------------------------------------------------
// o_timer

o_timer::o_timer(int interval)
    : f_timer(new_tick_source()), f_event_list(std::make_unique<o_notifyevent_list>()), f_timer_interval(interval) {
  f_timer->set_enabled(false);
  f_timer->set_interval(interval);
  // The handler captures the raw this pointer, so the timer must stay at one address; the
  // destructor takes the handler off again. A new timer is stopped until run_timer.
  f_timer->set_on_tick([this] { run_events(); });
}

o_timer::~o_timer() {
  f_timer->set_enabled(false);
  f_timer->set_on_tick(nullptr);
}

void o_timer::run_timer() {
  // The interval is passed on at each start, because set_timer_time changes only the field and
  // relies on this call to reach the tick source.
  f_timer->set_interval(f_timer_interval);
  f_timer->set_enabled(true);
}

void o_timer::stop_timer() { f_timer->set_enabled(false); }

bool o_timer::is_timer_running() const { return f_timer->enabled(); }

void o_timer::stop_running_timer() {
  // Overwrites the status that resume_run_timer reads. A second call on a timer already stopped
  // would store false, and the resume would then leave it stopped.
  f_last_run_status = is_timer_running();
  stop_timer();
}

void o_timer::resume_run_timer() {
  if (f_last_run_status) run_timer();
}

// Stops first so that the events take over the new interval with the tick source disabled. The
// timer runs afterwards even if it was stopped before.
void o_timer::set_timer_time(int milliseconds) {
  f_timer_interval = milliseconds;
  stop_timer();
  for (int i = 0; i < f_event_list->count(); ++i) {
    if (o_notifyevent* e = f_event_list->Get_Item(i)) e->set_event_times(f_timer_interval);
  }
  run_timer();
}

// Adds the event without running it, unlike add_event. The returned pointer is still owned by the
// event list.
o_notifyevent* o_timer::add_event_stoped(std::string_view event_id, t_event_type type, events::TNotifyEvent event,
                                         int interval) {
  o_notifyevent* e = f_event_list->add_notifyevent(event_id, type, std::move(event), interval);
  e->set_event_times(f_timer_interval);
  return e;
}

// Marks the timer busy for its lifetime, so that removing the timer from
// its list meanwhile only retires it.
class o_timer::busy {
 public:
  // A count, not a flag, because uses nest: a procedure run by run_events may call add_event on
  // the same timer, giving 2, and the timer stays busy until the outer guard ends.
  explicit busy(o_timer& timer) : f_timer(timer) { ++f_timer.f_busy; }
  ~busy() { --f_timer.f_busy; }
  busy(const busy&) = delete;
  busy& operator=(const busy&) = delete;

 private:
  o_timer& f_timer;
};

o_notifyevent* o_timer::run_new_event(o_notifyevent* e) {
  {
    busy guard(*this);
    f_event_list->run_event_now(*e, nullptr);
  }
  // The procedure may have removed its event, cleared or removed its timer.
  // An event removed then was freed only now, and a removed timer is still
  // alive (retired), so no other object can have taken either address.
  if (f_removed) return nullptr;
  // Only the address of e is compared; e must not be dereferenced here, as it may already be
  // freed.
  return f_event_list->indexof(e) >= 0 ? e : nullptr;
}

// The procedure runs once before this returns, so the result is null when it removed its own event
// or the timer.
o_notifyevent* o_timer::add_event(std::string_view event_id, t_event_type type, events::TNotifyEvent event, int interval) {
  return run_new_event(add_event_stoped(event_id, type, std::move(event), interval));
}

o_notifyevent* o_timer::add_obj_event(std::string_view event_id, t_event_type type, t_object_event event,
                                      int interval) {
  o_notifyevent* e = f_event_list->add_object_event(event_id, type, std::move(event), interval);
  e->set_event_times(f_timer_interval);
  return run_new_event(e);
}

// Neither runs the event at once nor hands it the timer's interval, unlike the other ways of
// adding.
o_notifyevent* o_timer::add_date_time_event(std::string_view event_id, t_event_type type, events::TNotifyEvent event,
                                            std::string_view date, std::string_view time) {
  return f_event_list->add_date_time_notifyevent(event_id, type, std::move(event), date, time);
}

void o_timer::remove_event(std::string_view event_id) { f_event_list->remove_notifyevent(event_id); }

void o_timer::set_event_interval(std::string_view event_id, int milliseconds) {
  if (o_notifyevent* e = f_event_list->get_notifyevent(event_id)) {
    e->set_interval(milliseconds);
    e->set_event_times(f_timer_interval);
  }
}

void o_timer::pause_event(std::string_view event_id) {
  if (o_notifyevent* e = f_event_list->get_notifyevent(event_id)) e->set_pause(true);
}

void o_timer::resume_event(std::string_view event_id) {
  if (o_notifyevent* e = f_event_list->get_notifyevent(event_id)) e->set_pause(false);
}

void o_timer::clear_timer() {
  stop_timer();
  f_event_list->clear_data();
}

void o_timer::run_events() {
  // A tick that arrives while a procedure is still running is dropped, not queued.
  if (f_in_processing) return;
  // Keeps a timer removed by one of its own procedures alive, so that f_in_processing can still be
  // written after DoEvents.
  busy guard(*this);
  f_in_processing = true;
  f_event_list->DoEvents(this);
  f_in_processing = false;
}

// ---------------------------------------------------------------------------
// o_timer_list

o_timer_list::~o_timer_list() {
  f_retired.clear();
  clear_data();
}

int o_timer_list::index_of_timer(std::string_view id) const {
  const std::string key = timer_key(id);
  for (int i = 0; i < count(); ++i) {
    const o_timer* t = get_obj(i);
    if (t != nullptr && t->f_timer_id == key) return i;
  }
  return -1;
}

o_timer* o_timer_list::get_by_id(std::string_view id) const {
  const int index = index_of_timer(id);
  return index < 0 ? nullptr : get_obj(index);
}

// An existing timer wins and keeps its interval: after add_timer("a", 100), add_timer("A", 500)
// finds key "A" and returns the first timer, still at 100. A new timer is not started.
o_timer* o_timer_list::add_timer(std::string_view id, int milliseconds) {
  free_retired();
  if (o_timer* found = get_by_id(id)) return found;
  auto created = std::make_unique<o_timer>(milliseconds);
  created->f_timer_id = timer_key(id);
  o_timer* t = created.get();
  add(std::move(created));
  return t;
}

int o_timer_list::add_timer_event(std::string_view timer_id, std::string_view event_id, t_event_type type,
                                  events::TNotifyEvent event, int interval) {
  o_timer* t = get_by_id(timer_id);
  if (t == nullptr) return -1;
  t->add_event(event_id, type, std::move(event), interval);
  return 0;
}

int o_timer_list::add_timer_event_stoped(std::string_view timer_id, std::string_view event_id, t_event_type type,
                                         events::TNotifyEvent event, int interval) {
  o_timer* t = get_by_id(timer_id);
  if (t == nullptr) return -1;
  t->add_event_stoped(event_id, type, std::move(event), interval);
  return 0;
}

int o_timer_list::add_timer_obj_event(std::string_view timer_id, std::string_view event_id, t_event_type type,
                                      t_object_event event, int interval) {
  o_timer* t = get_by_id(timer_id);
  if (t == nullptr) return -1;
  t->add_obj_event(event_id, type, std::move(event), interval);
  return 0;
}

int o_timer_list::add_timer_date_time_event(std::string_view timer_id, std::string_view event_id,
                                            t_event_type type, events::TNotifyEvent event, std::string_view date,
                                            std::string_view time) {
  o_timer* t = get_by_id(timer_id);
  if (t == nullptr) return -1;
  t->add_date_time_event(event_id, type, std::move(event), date, time);
  return 0;
}

// Returns 0 even when the timer is unknown, whereas the adding methods return -1.
int o_timer_list::remove_timer_event(std::string_view timer_id, std::string_view event_id) {
  if (o_timer* t = get_by_id(timer_id)) t->remove_event(event_id);
  return 0;
}

void o_timer_list::remove_timer(std::string_view id) {
  const int index = index_of_timer(id);
  if (index >= 0) delete_free(index);
}

void o_timer_list::delete_free(int index) {
  free_retired();
  o_timer* t = get_obj(index);
  if (t != nullptr && t->is_busy()) {
    t->stop_timer();
    t->f_removed = true;
    // Delete hands over ownership without destroying the timer, so the procedure now running on it
    // can finish. f_removed tells run_new_event to return null.
    f_retired.push_back(Delete(index));
    return;
  }
  O_List<o_timer>::delete_free(index);
}

// Runs only from add_timer and delete_free, so a retired timer may outlive its last procedure
// until the next such call or the end of the list.
void o_timer_list::free_retired() {
  std::erase_if(f_retired, [](const std::unique_ptr<o_timer>& t) { return !t->is_busy(); });
}

// ---------------------------------------------------------------------------
// The global timers

namespace {

std::unique_ptr<o_timer_list>& global_timers() {
  static std::unique_ptr<o_timer_list> list;
  return list;
}

// How many Stop_All_Timers are waiting for their Resume_All_Timers.
int& stop_depth() {
  static int depth = 0;
  return depth;
}

}  // namespace

void Create_Global_Timers() {
  if (global_timers()) return;
  global_timers() = std::make_unique<o_timer_list>();
  // The list must be stored before this call: Default_Timer comes back here through
  // Global_Timer_List, and the test at the top ends that recursion.
  Default_Timer();
}

void Free_Global_Timers() {
  global_timers().reset();
  // Without this, a list created later would start with stops still pending, and its first
  // Resume_All_Timers might restart nothing.
  stop_depth() = 0;
}

o_timer_list& Global_Timer_List() {
  Create_Global_Timers();
  return *global_timers();
}

o_timer* Default_Timer() {
  o_timer* t = Global_Timer_List().add_timer(Default_Timer_Id, Default_Timer_Interval);
  // Every call starts the timer, also when it was found stopped, so even removing an event through
  // Default_Timer sets it running.
  t->run_timer();
  return t;
}

o_timer* Add_Global_Timer(std::string_view id, int milliseconds) {
  return Global_Timer_List().add_timer(id, milliseconds);
}

void Remove_Global_Timer(std::string_view id) { Global_Timer_List().remove_timer(id); }

void Run_Global_Timer(std::string_view id) {
  if (o_timer* t = Global_Timer_List().get_by_id(id)) t->run_timer();
}

void Clear_Global_Timer(std::string_view id) {
  if (o_timer* t = Global_Timer_List().get_by_id(id)) t->clear_timer();
}

int Add_Global_Date_Time_Event(std::string_view timer_id, std::string_view event_id, t_event_type type,
                               events::TNotifyEvent event, std::string_view date, std::string_view time) {
  return Global_Timer_List().add_timer_date_time_event(timer_id, event_id, type, std::move(event), date, time);
}

int Add_Default_Timer_Event(std::string_view event_id, t_event_type type, events::TNotifyEvent event, int milliseconds) {
  Default_Timer()->add_event(event_id, type, std::move(event), milliseconds);
  return 0;
}

int Add_Default_Timer_Event_Sec(std::string_view event_id, t_event_type type, events::TNotifyEvent event, int seconds) {
  // Multiplied in 64 bits, then held to the int range: 3000000 seconds give 3000000000 ms, above
  // 2147483647, so INT_MAX is used.
  const long long milliseconds = static_cast<long long>(seconds) * 1000;
  const int held = milliseconds > INT_MAX ? INT_MAX : milliseconds < INT_MIN ? INT_MIN : static_cast<int>(milliseconds);
  return Add_Default_Timer_Event(event_id, type, std::move(event), held);
}

int Remove_Default_Timer_Event(std::string_view event_id) {
  Default_Timer()->remove_event(event_id);
  return 0;
}

void Stop_All_Timers() {
  o_timer_list& list = Global_Timer_List();
  const bool outermost = ++stop_depth() == 1;
  for (int i = 0; i < list.count(); ++i) {
    o_timer* t = list.get_item(i);
    // A nested stop touches only timers started since the outer one. Timer A, running at the first
    // stop, has true stored; stopping it again at depth 2 would store false and lose its restart.
    if (t != nullptr && (outermost || t->is_timer_running())) t->stop_running_timer();
  }
}

void Resume_All_Timers() {
  if (stop_depth() > 0) --stop_depth();
  // Only the last matching resume restarts timers: after two stops the first call goes from 2 to 1
  // and returns, the second reaches 0 and goes on.
  if (stop_depth() > 0) return;
  o_timer_list& list = Global_Timer_List();
  for (int i = 0; i < list.count(); ++i) {
    if (o_timer* t = list.get_item(i)) t->resume_run_timer();
  }
}

}  // namespace vdo
