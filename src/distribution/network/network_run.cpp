// The all-or-nothing transaction of the network runs.
#include "distribution/network/network_run.h"

#include "core/err_log.h"
#include "core/session_info.h"
#include "data/session_trans.h"
#include "data/transactions.h"

namespace vdo {
namespace {

// A text padded with blanks on the right to `width` (a longer one is kept).
std::string pad_right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

int Run_In_Network_Trans(const std::string& session_id, const std::function<int()>& work) {
  const bool own = Session_In_Transaction(session_id) == 0;
  if (const int rc = Start_Session_Trans(session_id); rc != 0) {
    // A nested level that could not start still ends, for the outer save.
    End_Session_Trans(session_id);
    return rc;
  }
  int rc = work();
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  if (rc == 0 && own) rc = ended;
  return rc;
}

void Write_Cycle_Error(const std::string& session_id, const std::vector<std::string>& member_ids) {
  std::string ids;
  for (const std::string& id : member_ids) ids += (ids.empty() ? "" : ",") + id;
  Write_Err_Log(session_id, "recursion circuler error  - distr list  " + ids);
}

void Write_Unreachable_List(const std::string& session_id, const std::vector<T_Unreachable_Line>& lines) {
  Begin_Err_Log(session_id);
  Write_Err_Log_Line(" Serial   Distr id   D. Level Sponsor Id  ");
  Write_Err_Log_Line(std::string(42, '-'));
  for (const T_Unreachable_Line& line : lines)
    Write_Err_Log_Line(pad_right(std::to_string(line.position), 10) + pad_right(line.id, 12) +
                       pad_right(std::to_string(line.level), 10) + pad_right(line.sponsor, 12));
  End_Err_Log();
}

}  // namespace vdo
