// The transaction-log purge `TP_SYS_TRANS_LOG_REMOVE` ("P_SYS_TRANS_LOG_REMOVE",
// administrators only): its process action deletes from S_TRANS_LOG_TBL
// the rows of a user range and a date range, in every module and company,
// inside the process transaction.
//
// FROM_USER and TO_USER are required range ends of the user dictionary: an
// empty one takes the first or last user id. FROM_DATE and TO_DATE bound
// ADD_DATE, both included.
#pragma once

#include <string>

#include "forms/screens/p_form.h"

namespace vdo {

// Deletes the log rows whose USER_ID lies from `from_user` to `to_user`
// and whose ADD_DATE lies from `from_date` to `to_date` (all bound values);
// `deleted`, when given, receives the row count. 0 on success;
// kErr_Invalid_Data for an empty end (nothing runs);
// kErr_To_Date_Before_From when the dates end before they start, or the
// users do (nothing runs); the query's status otherwise.
int Purge_Trans_Log(const std::string& session_id, const std::string& from_user, const std::string& to_user,
                    const std::string& from_date, const std::string& to_date, long long* deleted = nullptr);

class TP_SYS_TRANS_LOG_REMOVE : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // Fills the empty user ends from the dictionary, then `Purge_Trans_Log`;
  // a failure becomes the process error (the transaction rolls back).
  void O_PFrmProp1DoIt(QObject* Sender);
  // Rows the last purge deleted.
  long long Deleted() const { return f_deleted; }

 private:
  long long f_deleted = 0;
};

void Register_Trans_Log_Purge();

}  // namespace vdo
