// Named events: the event list by id, and timed events counting the ticks
// they are given, with the clock and the beep replaced.
#include "core/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "core/predicates.h"

namespace vdo {
namespace {

// Exercises two kinds of event list: one that runs a procedure on request by id, and one whose
// events fire as ticks or clock times come due. The first tests call process_event and check its
// result together with the error code it leaves. The timed tests run on a fixture that pins the
// clock and counts beeps, so time moves when a test changes it and a tick is one call of DoEvents.
// Procedures record into local variables captured by reference, and several change the list they
// are running from.
TEST(EventList, IdsIgnoreCaseAndOneEventHoldsEachKindOfProcedure) {
  o_event_list list;
  std::vector<std::string> calls;
  o_event* first = list.add_event("open", [&](void*) { calls.push_back("event"); });
  o_event* second = list.add_obj_event("OPEN", [&](void*) { calls.push_back("obj_event"); });
  EXPECT_EQ(first, second);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(first->event_id, "OPEN");
  EXPECT_EQ(list.get_event("oPeN"), first);

  // Starts at a value other than 0 so that the check below proves process_event wrote the code.
  int error = 99;
  EXPECT_TRUE(list.process_event("Open", nullptr, error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"event"})) << "only the first procedure that is set";
}

TEST(EventList, ProcessEventCallsTheFirstProcedureSetInOrder) {
  o_event_list list;
  int sender_seen = 0;
  list.add_obj_event("OBJ", [&](void* object) { sender_seen = *static_cast<int*>(object); });
  list.add_obj_err_event("ERR", [](void*, int& error) { error = -1160; });
  // Fills a second slot of the existing OBJ event. If this procedure ran for "obj", the code would
  // end as -1 instead of 0.
  list.add_obj_err_event("OBJ", [](void*, int& error) { error = -1; });
  list.add_obj_err_event("NONE", nullptr);

  int value = 7;
  int error = 5;
  EXPECT_TRUE(list.process_event("obj", &value, error));
  EXPECT_EQ(sender_seen, 7);
  EXPECT_EQ(error, 0) << "obj_event comes before err_event";

  EXPECT_TRUE(list.process_event("err", nullptr, error));
  EXPECT_EQ(error, -1160) << "err_event may set the error code";

  error = 5;
  EXPECT_TRUE(list.process_event("none", nullptr, error)) << "an event with no procedure still handles the id";
  EXPECT_EQ(error, 0);

  // The call before left 0 here, so 5 is set again to tell an untouched code from a cleared one.
  error = 5;
  EXPECT_FALSE(list.process_event("missing", nullptr, error));
  EXPECT_EQ(error, 5) << "an unknown id leaves the error code alone";
}

TEST(EventList, RemoveEventAndAProcedureThatRemovesItself) {
  o_event_list list;
  int calls = 0;
  // The procedure removes its own event while process_event is still running it, so the removal
  // must not destroy the callable before it returns.
  list.add_event("SELF", [&](void*) {
    ++calls;
    EXPECT_EQ(list.remove_event("self"), 0);
  });
  int error = 1;
  EXPECT_TRUE(list.process_event("self", nullptr, error));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(list.get_event("SELF"), nullptr);
  EXPECT_EQ(list.remove_event("self"), -1);
}

TEST(EventList, GlobalListHandlesMenuCommands) {
  int handled = 0;
  // The global list outlives this test, while the procedure refers to the local counter. The
  // removal at the end keeps a later call from reaching a variable that is gone.
  Global_Event_List().add_event("events_test_menu", [&](void*) { ++handled; });
  int error = 3;
  EXPECT_TRUE(Process_Global_Event("EVENTS_TEST_MENU", nullptr, error));
  EXPECT_FALSE(Process_Global_Event("events_test_other", nullptr, error));
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Global_Event_List().remove_event("events_test_menu"), 0);
}

// Timed events run with a pinned clock and a counted beep.
class NotifyEvent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock lambda reads now_ at the time of the call, so Set_Now takes effect without
    // installing the clock again.
    previous_clock_ = Set_Clock_Source([this] { return now_; });
    previous_beep_ = Set_Beep_Handler([this] { ++beeps_; });
  }
  // Both replacements hold this, and the fixture is destroyed after its test, so the previous
  // handlers have to go back before then.
  void TearDown() override {
    Set_Clock_Source(previous_clock_);
    Set_Beep_Handler(previous_beep_);
  }
  void Set_Now(int year, int month, int day, int hour, int minute, int second) {
    now_ = T_Clock_Time{year, month, day, hour, minute, second, 0};
  }

  T_Clock_Time now_{2025, 1, 9, 12, 0, 0, 0};
  int beeps_ = 0;

 private:
  T_Clock_Source previous_clock_;
  T_Beep_Handler previous_beep_;
};

TEST_F(NotifyEvent, TicksPerFiringRoundHalvesToEven) {
  struct Case { const char* name; int interval; int timer_interval; int times; };
  // The count is interval divided by timer interval, rounded to the nearest whole number with ties
  // going to even: 1500/1000 is 1.5 and gives 2, 2500/1000 is 2.5 and also gives 2. A timer
  // interval of 0 gives 0 instead of a division.
  const Case cases[] = {
      {"three timer ticks", 3000, 1000, 3},
      {"a half rounds down to even 0", 500, 1000, 0},
      {"one and a half rounds up to even 2", 1500, 1000, 2},
      {"two and a half rounds down to even 2", 2500, 1000, 2},
      {"just above a half", 2600, 1000, 3},
      {"timer interval 0", 3000, 0, 0},
  };
  for (const Case& c : cases) {
    o_notifyevent e;
    e.set_interval(c.interval);
    // The argument is the timer's interval, not a number of ticks; event_times returns the derived
    // count.
    e.set_event_times(c.timer_interval);
    EXPECT_EQ(e.event_times(), c.times) << c.name;
    EXPECT_EQ(e.check_counter(), 0) << c.name;
  }
}

TEST_F(NotifyEvent, IntervalEventFiresOnEveryNthTick) {
  struct Case { const char* name; int interval; std::vector<int> fired_on; };
  // 3000/1000 needs three ticks, and counting starts over after a firing, hence 3, 6, 9. 500/1000
  // rounds to 0, which means due on every tick, not never.
  const Case cases[] = {
      {"every third tick", 3000, {3, 6, 9}},
      {"every tick when the event is faster than the timer", 500, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"every tick for one timer interval", 1000, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    o_notifyevent_list list;
    std::vector<int> fired;
    int tick = 0;
    list.add_notifyevent("I", etany, [&](void*) { fired.push_back(tick); }, c.interval)->set_event_times(1000);
    // The loop reuses the outer tick because the procedure captured that variable; a new loop
    // variable would leave 0 in the recorded numbers.
    for (tick = 1; tick <= 9; ++tick) list.DoEvents(nullptr);
    EXPECT_EQ(fired, c.fired_on) << c.name;
  }
}

TEST_F(NotifyEvent, PausedEventNeitherCountsNorFires) {
  o_notifyevent_list list;
  int fired = 0;
  o_notifyevent* e = list.add_notifyevent("P", etany, [&](void*) { ++fired; }, 3000);
  e->set_event_times(1000);
  list.DoEvents(nullptr);
  // One of the three needed ticks is already counted. The five paused ticks add nothing, so two
  // more after the pause complete the three.
  e->set_pause(true);
  for (int i = 0; i < 5; ++i) list.DoEvents(nullptr);
  EXPECT_EQ(e->check_counter(), 1) << "the counter is kept while paused";
  EXPECT_EQ(fired, 0);
  e->set_pause(false);
  list.DoEvents(nullptr);
  list.DoEvents(nullptr);
  EXPECT_EQ(fired, 1);
}

TEST_F(NotifyEvent, TimeOnlyEventFiresOnceAtOrAfterItsTime) {
  o_notifyevent_list list;
  int fired = 0;
  o_notifyevent* e = list.add_date_time_notifyevent("AT8", etany, [&](void*) { ++fired; }, "", "08:00:00");
  ASSERT_TRUE(e->is_date_time_event());
  // Set before the first tick, because the fixture starts at noon, when 08:00:00 has already
  // passed and the event would fire.
  Set_Now(2025, 1, 9, 7, 59, 59);
  list.DoEvents(nullptr);
  EXPECT_EQ(fired, 0);
  Set_Now(2025, 1, 9, 8, 0, 0);
  list.DoEvents(nullptr);
  EXPECT_EQ(fired, 1);
  Set_Now(2025, 1, 9, 9, 30, 0);
  list.DoEvents(nullptr);
  Set_Now(2025, 1, 10, 8, 0, 1);
  list.DoEvents(nullptr);
  EXPECT_EQ(fired, 1) << "not again, not even on the following days";

  // Besides deriving the tick count, this call resets the counter. The clock still stands at
  // 08:00:01, so the next tick finds the time reached.
  e->set_event_times(1000);
  list.DoEvents(nullptr);
  EXPECT_EQ(fired, 2) << "a counter reset lets it fire once more";
}

TEST_F(NotifyEvent, DatedEventFiresOnlyOnItsDate) {
  o_notifyevent_list list;
  int fired = 0;
  list.add_date_time_notifyevent("ON_DATE", etdb, [&](void*) { ++fired; }, "2025-01-10", "08:00:00");
  // 23:00 is past the time but on the day before, and 07:00 the next day has the right date but is
  // too early. Neither condition is enough alone.
  Set_Now(2025, 1, 9, 23, 0, 0);
  list.DoEvents(nullptr);
  Set_Now(2025, 1, 10, 7, 0, 0);
  list.DoEvents(nullptr);
  EXPECT_EQ(fired, 0);
  Set_Now(2025, 1, 10, 8, 15, 0);
  list.DoEvents(nullptr);
  EXPECT_EQ(fired, 1);
}

TEST_F(NotifyEvent, DateTimeEventOrIntervalEvent) {
  struct Case { const char* date; const char* time; bool date_time; };
  // A date of zeros counts as no date, while either a real date or a time makes a date-time event.
  const Case cases[] = {
      {"", "", false}, {"0000-00-00", "", false}, {"2025-01-10", "", true}, {"", "08:00:00", true}};
  for (const Case& c : cases) {
    o_notifyevent e;
    e.set_event_date(c.date);
    e.set_event_on_time(c.time);
    EXPECT_EQ(e.is_date_time_event(), c.date_time) << "date '" << c.date << "' time '" << c.time << "'";
  }
}

TEST_F(NotifyEvent, FiringBeepsWhenSoundIsOnAndCallsBothProcedures) {
  o_notifyevent_list list;
  std::vector<std::string> calls;
  // Interval 0 makes the event due on both ticks. Unlike process_event, which stops at the first
  // procedure set, a firing here runs event and then obj_event.
  o_notifyevent* e = list.add_notifyevent("S", etany, [&](void*) { calls.push_back("event"); }, 0);
  e->set_obj_event([&](void*) { calls.push_back("obj_event"); });
  list.DoEvents(nullptr);
  EXPECT_EQ(beeps_, 0);
  e->set_sound_on(true);
  list.DoEvents(nullptr);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"event", "obj_event", "event", "obj_event"}));
}

TEST_F(NotifyEvent, DonotifyeventRunsAtOnceWhateverItsCounterAndPause) {
  o_notifyevent_list list;
  int object_calls = 0;
  void* seen = nullptr;
  int sender = 0;
  o_notifyevent* e = list.add_object_event("OBJ", etmemory, [&](void* object) {
    ++object_calls;
    seen = object;
  }, 60000);
  // 60000/1000 would need 60 ticks, and none is given. The direct call passes over the counter and
  // the pause, and stays silent although sound is on.
  e->set_event_times(1000);
  e->set_pause(true);
  e->set_sound_on(true);
  EXPECT_EQ(list.Donotifyevent("obj", &sender), 0);
  EXPECT_EQ(object_calls, 1);
  EXPECT_EQ(seen, &sender);
  EXPECT_EQ(beeps_, 0);
  EXPECT_EQ(list.Donotifyevent("missing", nullptr), -1);
}

TEST_F(NotifyEvent, SameIdTwiceIsFoundAndRemovedFirstFirst) {
  o_notifyevent_list list;
  o_notifyevent* first = list.add_notifyevent("dup", etany, nullptr, 1000);
  // Unlike add_event, which returns the existing event for a known id, this adds a second entry.
  o_notifyevent* second = list.add_notifyevent("DUP", etany, nullptr, 2000);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.get_notifyevent("Dup"), first);
  list.remove_notifyevent("dup");
  EXPECT_EQ(list.get_notifyevent("dup"), second);
  list.remove_notifyevent("dup");
  // One removal more than there are entries: an unknown id must leave the list as it is.
  list.remove_notifyevent("dup");
  EXPECT_EQ(list.count(), 0);
}

TEST_F(NotifyEvent, TickFromInsideAnEventProcedureIsDropped) {
  o_notifyevent_list list;
  int fired = 0;
  list.add_notifyevent("REENTER", etany, [&](void*) {
    ++fired;
    EXPECT_TRUE(list.in_process());
    // The event is due on every tick, so without the guard behind in_process this call would
    // recurse without end. Two outer ticks therefore give exactly two firings.
    list.DoEvents(nullptr);
  }, 0);
  list.DoEvents(nullptr);
  list.DoEvents(nullptr);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(list.in_process());
}

TEST_F(NotifyEvent, ProceduresMayRemoveEventsDuringATick) {
  o_notifyevent_list list;
  std::vector<std::string> calls;
  list.add_notifyevent("A", etany, [&](void*) {
    calls.push_back("A");
    // A is removed while its first procedure runs, yet its obj_event still follows, so the tick
    // must keep the event alive until both are done.
    list.remove_notifyevent("a");
    list.remove_notifyevent("b");
    list.add_notifyevent("C", etany, [&](void*) { calls.push_back("C"); }, 0);
  }, 0)->set_obj_event([&](void*) { calls.push_back("A obj"); });
  list.add_notifyevent("B", etany, [&](void*) { calls.push_back("B"); }, 0);
  list.DoEvents(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "A obj"})) << "B was removed, C waits for the next tick";
  list.DoEvents(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "A obj", "C"}));

  // Empties the list, including the entry being run, while DoEvents is still going through it.
  list.add_notifyevent("CLEAR", etany, [&](void*) { list.clear_data(); }, 0);
  list.DoEvents(nullptr);
  EXPECT_EQ(list.count(), 0);
}

}  // namespace
}  // namespace vdo
