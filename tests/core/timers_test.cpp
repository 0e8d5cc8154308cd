// Named timers driven by hand through their manual tick sources: ticks reach
// the events, re-entrant ticks are dropped, stopping and resuming all timers
// restarts only the ones that were running, and the global list keeps the
// default timer.
#include "core/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"

namespace vdo {
namespace {

// Each test starts from a fresh global list holding the running default
// timer.
class Timers : public ::testing::Test {
 protected:
  // Freeing comes first so that no timer left from earlier work survives into the test. The count
  // checks further down rely on starting at 1, the default timer.
  void SetUp() override {
    Free_Global_Timers();
    Create_Global_Timers();
  }
  void TearDown() override { Free_Global_Timers(); }

  // Gives a stopped timer as long as the id is new in the test. For an id already in the list,
  // Add_Global_Timer hands back the existing timer as it is, running or not. The list owns the
  // timer, so tests never delete the pointer.
  static o_timer* Stopped_Timer(const char* id, int interval) { return Add_Global_Timer(id, interval); }
  static o_timer* Running_Timer(const char* id, int interval) {
    o_timer* t = Add_Global_Timer(id, interval);
    t->run_timer();
    return t;
  }
};

// The default timer can be found by the empty id and by its full name in another case. The
// interval is read from the timer and from its tick source, because the timer keeps its own figure
// and has to pass it on to the source.
TEST_F(Timers, DefaultTimerExistsRunningEveryTwoSeconds) {
  o_timer* t = Global_Timer_List().get_by_id("");
  ASSERT_NE(t, nullptr) << "an empty id means the default timer";
  EXPECT_EQ(t->timer_id(), "_DEFAULT_TIMER");
  EXPECT_EQ(Global_Timer_List().get_by_id("_default_timer"), t);
  EXPECT_EQ(t->timer_interval(), 2000);
  EXPECT_TRUE(t->is_timer_running());
  EXPECT_EQ(t->tick_source().interval(), 2000);
  EXPECT_EQ(Default_Timer(), t);
  EXPECT_EQ(Add_Global_Timer("", 5), t) << "adding the empty id finds the default timer";
}

// Ids are stored in upper case, so "sync", "SYNC" and "Sync" name one timer. The second add asks
// for 5000 but finds the existing timer, and the interval stays 1000.
TEST_F(Timers, AddTimerReturnsAnExistingTimerUnchangedAndANewOneStopped) {
  o_timer* t = Stopped_Timer("sync", 1000);
  EXPECT_EQ(t->timer_id(), "SYNC");
  EXPECT_FALSE(t->is_timer_running());
  EXPECT_EQ(Add_Global_Timer("SYNC", 5000), t);
  EXPECT_EQ(t->timer_interval(), 1000);
  // Two timers: the default one and SYNC. A second SYNC entry would make it 3.
  EXPECT_EQ(Global_Timer_List().count(), 2);
  Remove_Global_Timer("Sync");
  EXPECT_EQ(Global_Timer_List().get_by_id("SYNC"), nullptr);
  EXPECT_EQ(Global_Timer_List().count(), 1);
}

TEST_F(Timers, AddingAnEventCallsItOnceAtOnceUnlessStopped) {
  o_timer* t = Stopped_Timer("T", 1000);
  std::vector<void*> senders;
  // Records the sender of each call, so one vector shows both how often the procedure was called
  // and with what.
  auto record = [&](void* sender) { senders.push_back(sender); };
  // The first call happens inside add_event, before it returns, and carries nullptr where a tick
  // would pass the timer. The event then waits 3000 / 1000 = 3 ticks between calls.
  o_notifyevent* e = t->add_event("NOW", etany, record, 3000);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->event_times(), 3);
  EXPECT_EQ(senders, (std::vector<void*>{nullptr})) << "called once with a nil sender";
  t->add_event_stoped("LATER", etany, record, 3000);
  EXPECT_EQ(senders.size(), 1u);
  t->add_obj_event("OBJ", etany, record, 1000);
  EXPECT_EQ(senders.size(), 2u);
  // A date and time event waits for its moment and makes no first call, so the count of senders
  // stays at 2.
  t->add_date_time_event("AT", etany, record, "", "23:59:59");
  EXPECT_EQ(senders.size(), 2u);
  EXPECT_EQ(t->event_list().count(), 4);

  // A procedure that removes its own event on that first call.
  EXPECT_EQ(t->add_event("ONCE", etany, [t](void*) { t->remove_event("ONCE"); }, 0), nullptr);
  // The null result tells the caller that the event was gone before add_event returned. A pointer
  // to it would have been useless by then.
  EXPECT_EQ(t->event_list().get_notifyevent("ONCE"), nullptr);
}

// Both events are added with add_event_stoped, so no first call mixes with the calls made by
// ticks.
TEST_F(Timers, TicksOfARunningTimerReachItsEventsWithTheTimerAsSender) {
  o_timer* t = Stopped_Timer("T", 1000);
  std::vector<void*> senders;
  int every_third = 0;
  t->add_event_stoped("EACH", etany, [&](void* sender) { senders.push_back(sender); }, 1000);
  t->add_event_stoped("THIRD", etany, [&](void*) { ++every_third; }, 3000);

  t->tick_source().tick();
  EXPECT_TRUE(senders.empty()) << "a stopped timer does not tick";

  t->run_timer();
  // Six ticks call EACH six times. THIRD needs 3000 / 1000 = 3 ticks, so it is called on the third
  // and the sixth, twice in all.
  for (int i = 0; i < 6; ++i) t->tick_source().tick();
  EXPECT_EQ(senders, std::vector<void*>(6, t));
  EXPECT_EQ(every_third, 2);
}

// The event procedure sends a tick to its own timer. If that tick were handled, it would call the
// same procedure again and recurse without end.
TEST_F(Timers, TickArrivingWhileATickRunsIsDropped) {
  o_timer* t = Running_Timer("T", 1000);
  int fired = 0;
  t->add_event_stoped("SLOW", etany, [&](void*) {
    ++fired;
    EXPECT_TRUE(t->in_processing());
    t->tick_source().tick();  // the message loop delivers the next tick meanwhile
  }, 1000);
  t->tick_source().tick();
  t->tick_source().tick();
  // One call for each of the two outer ticks. The inner ticks are dropped and not kept for later,
  // and the second outer tick still gets through because the processing flag is reset when the
  // first one ends.
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(t->in_processing());
}

// Stopping has to remember which timers were running, since afterwards all three look the same.
// STOPPED is there to show that resuming does not simply start the whole list.
TEST_F(Timers, StopAndResumeRestartOnlyTimersThatWereRunning) {
  o_timer* running = Running_Timer("RUNNING", 1000);
  o_timer* stopped = Stopped_Timer("STOPPED", 1000);
  o_timer* def = Default_Timer();
  Stop_All_Timers();
  EXPECT_FALSE(running->is_timer_running());
  EXPECT_FALSE(stopped->is_timer_running());
  EXPECT_FALSE(def->is_timer_running());
  Resume_All_Timers();
  EXPECT_TRUE(running->is_timer_running());
  EXPECT_FALSE(stopped->is_timer_running());
  EXPECT_TRUE(def->is_timer_running());
}

// Stops and resumes are counted in pairs. After two stops the first resume starts nothing, and the
// second one restarts what was running before.
TEST_F(Timers, NestedStopAndResumeRestartOnlyAtTheOutermostResume) {
  o_timer* running = Running_Timer("RUNNING", 1000);
  o_timer* stopped = Stopped_Timer("STOPPED", 1000);
  Stop_All_Timers();   // posting
  Stop_All_Timers();   // saving inside it
  Resume_All_Timers();
  EXPECT_FALSE(running->is_timer_running()) << "the outer work is still going on";
  Resume_All_Timers();
  EXPECT_TRUE(running->is_timer_running());
  EXPECT_FALSE(stopped->is_timer_running());

  // A timer started during the outer work and stopped by an inner stop runs
  // again at the end.
  Stop_All_Timers();
  // The timer really runs here, between the outer and the inner stop. The inner stop must add it
  // to the timers to restart while keeping RUNNING, which the outer stop had already halted.
  stopped->run_timer();
  Stop_All_Timers();
  Resume_All_Timers();
  // The inner resume leaves even the timer that its own stop halted at rest, because the outer
  // stop is still open.
  EXPECT_FALSE(stopped->is_timer_running());
  Resume_All_Timers();
  EXPECT_TRUE(stopped->is_timer_running());
  EXPECT_TRUE(running->is_timer_running());
}

TEST_F(Timers, DefaultTimerRoutinesStartItAgainAfterStopAllTimers) {
  Stop_All_Timers();
  EXPECT_FALSE(Global_Timer_List().get_by_id("")->is_timer_running());
  int fired = 0;
  // The interval is given in seconds here, so 3 becomes 3000 ms on the event. The result is 0 on
  // success, not a pointer to the event.
  EXPECT_EQ(Add_Default_Timer_Event_Sec("STATUS", etany, [&](void*) { ++fired; }, 3), 0);
  o_timer* def = Global_Timer_List().get_by_id("");
  EXPECT_TRUE(def->is_timer_running());
  EXPECT_EQ(fired, 1) << "called once at once";
  o_notifyevent* e = def->event_list().get_notifyevent("status");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->interval(), 3000);
  EXPECT_EQ(e->event_times(), 2) << "3000 / 2000 = 1.5 rounds to even 2";

  // Stopped by hand to show that removing an event starts the default timer too, even when no
  // event is left in it.
  def->stop_timer();
  EXPECT_EQ(Remove_Default_Timer_Event("STATUS"), 0);
  EXPECT_TRUE(def->is_timer_running());
  EXPECT_EQ(def->event_list().count(), 0);
  // Pairs with the Stop_All_Timers at the top, so the test does not end with a stop still open.
  Resume_All_Timers();
}

// An event counts ticks, not time, so a new timer interval means a new tick count: 6000 / 1000 = 6
// becomes 6000 / 2000 = 3. The call also starts the timer, though it was stopped before.
TEST_F(Timers, SetTimerTimeRecomputesEventsAndStartsTheTimer) {
  o_timer* t = Stopped_Timer("T", 1000);
  o_notifyevent* e = t->add_event_stoped("E", etany, nullptr, 6000);
  EXPECT_EQ(e->event_times(), 6);
  t->tick_source().tick();
  t->set_timer_time(2000);
  EXPECT_TRUE(t->is_timer_running());
  EXPECT_EQ(t->tick_source().interval(), 2000);
  EXPECT_EQ(e->event_times(), 3);
  EXPECT_EQ(e->check_counter(), 0);

  // The new count uses the timer's present interval, 10000 / 2000 = 5. The event is found although
  // its id is given in lower case.
  t->set_event_interval("e", 10000);
  EXPECT_EQ(e->interval(), 10000);
  EXPECT_EQ(e->event_times(), 5);
  // An unknown event id is passed over without an error.
  t->set_event_interval("missing", 10000);
}

// The first tick finds the event paused and the second finds it resumed, so one call is expected
// from two ticks.
TEST_F(Timers, PauseAndResumeAnEventById) {
  o_timer* t = Running_Timer("T", 1000);
  int fired = 0;
  t->add_event_stoped("E", etany, [&](void*) { ++fired; }, 1000);
  t->pause_event("e");
  t->tick_source().tick();
  t->resume_event("E");
  t->tick_source().tick();
  t->pause_event("missing");
  EXPECT_EQ(fired, 1);
}

// The adding routines of the list answer -1 when the timer does not exist and 0 when it does.
// Removing an event answers 0 even for an unknown timer, since there is nothing left to remove.
TEST_F(Timers, ListRoutinesNeedAnExistingTimer) {
  o_timer_list& list = Global_Timer_List();
  int fired = 0;
  auto count = [&](void*) { ++fired; };
  EXPECT_EQ(list.add_timer_event("NONE", "E", etany, count, 1000), -1);
  EXPECT_EQ(list.add_timer_event_stoped("NONE", "E", etany, count, 1000), -1);
  EXPECT_EQ(list.add_timer_obj_event("NONE", "E", etany, count, 1000), -1);
  EXPECT_EQ(Add_Global_Date_Time_Event("NONE", "E", etany, count, "", "08:00:00"), -1);
  EXPECT_EQ(list.remove_timer_event("NONE", "E"), 0);
  EXPECT_EQ(list.count(), 1) << "no timer was made on the way";
  // A refused add must not make the first call either.
  EXPECT_EQ(fired, 0);

  o_timer* t = Stopped_Timer("T", 1000);
  EXPECT_EQ(list.add_timer_event("t", "E1", etany, count, 1000), 0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(list.add_timer_event_stoped("t", "E2", etany, count, 1000), 0);
  EXPECT_EQ(list.add_timer_obj_event("t", "E3", etany, count, 1000), 0);
  // E1 and E3 were each called once on being added. E2 went in through the stopped form and made
  // no call, so the total is 2.
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(Add_Global_Date_Time_Event("t", "E4", etany, count, "", "08:00:00"), 0);
  EXPECT_EQ(t->event_list().count(), 4);
  EXPECT_EQ(list.remove_timer_event("t", "e1"), 0);
  EXPECT_EQ(t->event_list().count(), 3);

  Run_Global_Timer("t");
  EXPECT_TRUE(t->is_timer_running());
  // Clearing stops the timer and empties its events but keeps the object, so the pointer t can
  // still be used below.
  Clear_Global_Timer("t");
  EXPECT_FALSE(t->is_timer_running());
  EXPECT_EQ(t->event_list().count(), 0);
  EXPECT_EQ(list.get_by_id("T"), t) << "a cleared timer stays in the list";
  Run_Global_Timer("none");
  Clear_Global_Timer("none");
}

// CLEAR is added before NEXT and so has its turn first. Once it has emptied the list, the running
// tick must not go on to events that were there when it began.
TEST_F(Timers, EventsMayClearOrRemoveTheirOwnTimerDuringATick) {
  o_timer* clearing = Running_Timer("CLEARING", 1000);
  clearing->add_event_stoped("CLEAR", etany, [clearing](void*) { clearing->clear_timer(); }, 1000);
  clearing->add_event_stoped("NEXT", etany, [](void*) { ADD_FAILURE() << "cleared before its turn"; }, 1000);
  clearing->tick_source().tick();
  EXPECT_EQ(clearing->event_list().count(), 0);
  EXPECT_FALSE(clearing->is_timer_running());

  int fired = 0;
  o_timer* removing = Running_Timer("BACKGROUND", 1000);
  removing->add_event_stoped("DONE", etany, [&](void*) {
    ++fired;
    // The timer leaves the list at once, but its tick is still on the call stack. The object must
    // outlive that tick, so freeing it waits for a later change of the list.
    Remove_Global_Timer("background");
  }, 1000);
  removing->tick_source().tick();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(Global_Timer_List().get_by_id("BACKGROUND"), nullptr);
  Add_Global_Timer("OTHER", 1000);  // a later change of the list frees the removed timer
}

// The first call runs inside add_event, so the procedure can remove the very timer whose method is
// still at work. The method must not touch a freed object afterwards, and it returns nullptr
// because the event is gone.
TEST_F(Timers, AnEventsFirstCallMayClearOrRemoveItsOwnTimer) {
  o_timer* t1 = Add_Global_Timer("T1", 1000);
  t1->run_timer();
  EXPECT_EQ(t1->add_event("E", etany, [](void*) { Remove_Global_Timer("T1"); }, 1000), nullptr);
  EXPECT_EQ(Global_Timer_List().get_by_id("T1"), nullptr);

  o_timer* t2 = Add_Global_Timer("T2", 1000);
  EXPECT_EQ(t2->add_obj_event("E", etany, [](void*) { Remove_Global_Timer("T2"); }, 1000), nullptr);
  EXPECT_EQ(Global_Timer_List().get_by_id("T2"), nullptr);

  Add_Global_Timer("T3", 1000);
  // The result is 0 although the timer is gone by the time the call returns. It says that the
  // timer was found, not that the event still exists.
  EXPECT_EQ(Global_Timer_List().add_timer_event("T3", "E", etany, [](void*) { Remove_Global_Timer("T3"); }, 1000),
            0);
  EXPECT_EQ(Global_Timer_List().get_by_id("T3"), nullptr);

  o_timer* t4 = Add_Global_Timer("T4", 1000);
  // Clearing takes the event away but leaves the timer in the list, so t4 stays usable on the next
  // line and counts in the total at the end.
  EXPECT_EQ(t4->add_event("E", etany, [](void*) { Clear_Global_Timer("T4"); }, 1000), nullptr);
  EXPECT_EQ(t4->event_list().count(), 0);

  // Added from inside a tick of the same timer: still retired, not freed.
  o_timer* t5 = Running_Timer("T5", 1000);
  // Two uses of the timer are nested here, the tick and the add_event inside it. The end of the
  // inner one must not free the timer while the outer one still needs it.
  t5->add_event_stoped("TICK", etany, [t5](void*) {
    EXPECT_EQ(t5->add_event("NOW", etany, [](void*) { Remove_Global_Timer("T5"); }, 1000), nullptr);
  }, 1000);
  t5->tick_source().tick();
  EXPECT_EQ(Global_Timer_List().get_by_id("T5"), nullptr);

  Add_Global_Timer("OTHER", 1000);  // a later change of the list frees the removed timers
  EXPECT_EQ(Global_Timer_List().count(), 3) << "the default timer, T4 and OTHER";
}

TEST_F(Timers, NewTimersTakeTheirTickSourceFromTheInstalledFactory) {
  std::vector<Manual_Tick_Source*> made;
  // The factory hands ownership of the source to its caller and keeps a plain pointer in made.
  // That pointer is good for as long as the timer lives.
  T_Tick_Source_Factory previous = Set_Tick_Source_Factory([&made] {
    auto source = std::make_unique<Manual_Tick_Source>();
    made.push_back(source.get());
    return source;
  });
  o_timer* t = Stopped_Timer("FROM_FACTORY", 500);
  // Put back before the first ASSERT, which leaves the test on failure. Otherwise the installed
  // factory would go on holding a reference to the local vector made.
  Set_Tick_Source_Factory(previous);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(&t->tick_source(), made[0]);
  EXPECT_EQ(made[0]->interval(), 500);
  // A new timer is stopped, so its source has the interval already but is not enabled yet.
  EXPECT_FALSE(made[0]->enabled());
}

}  // namespace
}  // namespace vdo
