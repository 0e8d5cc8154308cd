// The all-or-nothing transaction of the network runs.
#include "distribution/network/network_run.h"

#include "core/session_info.h"
#include "data/session_trans.h"
#include "data/transactions.h"

namespace vdo {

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

}  // namespace vdo
