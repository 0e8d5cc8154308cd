// What the network runs that must change all or nothing (the code
// rebuild, the subtree move, the removal with rebuild) share: their session
// transaction and what they tell beyond their status.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vdo {

// Rows of the tree columns a network run writes to one statement on a
// server: measured on a 50,000 network, 500 a statement saves a third of
// the time 100 take, and longer statements are slower again.
inline constexpr int kRows_Per_Update = 500;

struct T_Network_Run {
  int status = 0;
  // The distributor a failure concerns: the sponsor whose son's code was
  // refused, the first distributor of a statement that failed, the
  // distributor or sponsor not found.
  std::string distr_id;
  long long loaded = 0;   // distributors of the work
  long long written = 0;  // rows written (0 when the run failed: nothing is kept)
  // Distributors no root reached by the links (orphans, cycle members and
  // the distributors below cycles), numbered as or under tops.
  std::vector<std::string> unreachable;
};

// Runs `work` in one session transaction: its own when the caller holds
// none (committed when `work` returns 0, rolled back otherwise), else a
// nested level of the caller's, whose error number a failure of `work`
// sets, so that the caller's save rolls back. `work`'s status; else, for an
// own transaction, the status of its start or its commit.
int Run_In_Network_Trans(const std::string& session_id, const std::function<int()>& work);

// A distributor no top reaches by the links (an orphan, a cycle member, one
// below a cycle), as the error lists of the runs name it.
struct T_Unreachable_Line {
  long long position = 0;  // in the run's list, from 0
  std::string id;
  int level = 0;  // as stored
  std::string sponsor;
};

// The error-log entry of one sponsor cycle: its members' ids.
void Write_Cycle_Error(const std::string& session_id, const std::vector<std::string>& member_ids);
// The error-log entry of the unreachable distributors: a header, a rule and
// a line each (position, id, stored level, sponsor, padded into columns);
// written also when empty.
void Write_Unreachable_List(const std::string& session_id, const std::vector<T_Unreachable_Line>& lines);

}  // namespace vdo
