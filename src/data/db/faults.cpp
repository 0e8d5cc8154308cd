// The armed fault plan, lock-wait watch, lock-wait limit and statement trace of
// data/db/faults.h.
#include "data/db/faults.h"

#include <utility>

namespace vdo {
namespace {

// Keeps four independent stacks of armed test objects, each linked through `previous_` with its
// newest object in one of these pointers. Constructors push and destructors restore the saved
// pointer unconditionally, so objects of one type must be destroyed in reverse order of arming.
// The static functions consult the newest object alone and never fall back to an older one.
Db_Fault_Plan* g_armed = nullptr;
Db_Lock_Wait_Watch* g_watch = nullptr;
Db_Statement_Trace* g_trace = nullptr;
Db_Lock_Wait_Limit* g_limit = nullptr;

}  // namespace

Db_Fault_Plan::Db_Fault_Plan(Db_Fault_Point point, int nth, Db_Fault_Effect effect, const Db_Connection* only)
    : point_(point), nth_(nth), effect_(effect), only_(only), previous_(g_armed) {
  g_armed = this;
}

Db_Fault_Plan::~Db_Fault_Plan() { g_armed = previous_; }

bool Db_Fault_Plan::take(Db_Fault_Point point, const Db_Connection* db, Db_Fault_Effect& effect) {
  Db_Fault_Plan* plan = g_armed;
  // A spent plan still shadows the plan armed before it until it is destroyed.
  if (plan == nullptr || plan->hit_ || plan->point_ != point) return false;
  if (plan->only_ != nullptr && plan->only_ != db) return false;
  // With `nth_` 3, calls one and two leave `seen_` at 1 and 2; the third hits, and counting stops
  // there.
  if (++plan->seen_ != plan->nth_) return false;
  plan->hit_ = true;
  effect = plan->effect_;
  return true;
}

Db_Lock_Wait_Watch::Db_Lock_Wait_Watch(std::function<void()> waiting)
    : waiting_(std::move(waiting)), previous_(g_watch) {
  g_watch = this;
}

Db_Lock_Wait_Watch::~Db_Lock_Wait_Watch() { g_watch = previous_; }

void Db_Lock_Wait_Watch::note_wait() {
  Db_Lock_Wait_Watch* watch = g_watch;
  if (watch == nullptr) return;
  // Counted before the callback, which therefore sees this wait in `waits()`.
  ++watch->waits_;
  if (watch->waiting_) watch->waiting_();
}

Db_Lock_Wait_Limit::Db_Lock_Wait_Limit(int ms) : ms_(ms), previous_(g_limit) { g_limit = this; }

Db_Lock_Wait_Limit::~Db_Lock_Wait_Limit() { g_limit = previous_; }

// The pointer decides, not the value: an armed limit of 0 returns 0, not `usual`.
int Db_Lock_Wait_Limit::ms_or(int usual) { return g_limit != nullptr ? g_limit->ms_ : usual; }

Db_Statement_Trace::Db_Statement_Trace(const Db_Connection* only) : only_(only), previous_(g_trace) {
  g_trace = this;
}

Db_Statement_Trace::~Db_Statement_Trace() { g_trace = previous_; }

void Db_Statement_Trace::note(const Db_Connection* db, const std::string& sql) {
  Db_Statement_Trace* trace = g_trace;
  if (trace == nullptr || (trace->only_ != nullptr && trace->only_ != db)) return;
  trace->statements_.push_back(sql);
}

}  // namespace vdo
