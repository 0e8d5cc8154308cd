// The tool-bar actions of the data-entry engine besides saving: deleting
// the shown record, printing it, running a process screen's action and
// moving to the first, previous, next or last record. The routines are
// members of `O_Form` (forms/engine/data_form.h) and live in
// record_actions.cpp; this header holds their event slots and numbers.
//
// Delete and process run inside one session transaction, as the save
// does, and share its hooks (before/after the transaction, after commit,
// after rollback) and its transaction log:
//
//   Delete_Form_Data   close-date check (shown; refuses before any
//                      question) -> foDelete on -> focused control valid
//                      (else "0", silently) -> question -> transaction:
//                      Before_Delete, OnDelete or the default delete,
//                      After_Delete (each may refuse), log row "15" ->
//                      commit or rollback. The outcome is the
//                      transaction's: a refused commit is a failure
//                      (After_Rollback, the record kept on the screen).
//                      Only after a commit is the screen cleared, and a
//                      slave screen closed. Do_Delete keeps a refusal as
//                      Op_error -1054 without showing it again.
//   Do_Process         no OnDoIt or an invalid focused control: nothing;
//                      else foProcess, transaction: OnDoIt, log row "16";
//                      Op_error, the session's error or a refused commit
//                      rolls back; after a commit the screen clears when
//                      clear_after_process. The timers keep running.
//   Do_Print_Form      no transaction: before_Print_event, focused control,
//                      the print question, OnPrint or the default print of
//                      the pre-printed stationery, log row, after_Print_event.
//   Do_First .. Do_Last  OnFirst .. OnLast when set; else, with
//                      Default_Events, the record reader moves under the
//                      navigation filter and its message is shown.
// A transaction that cannot start runs none of its handlers.
#pragma once

#include "core/status.h"
#include "core/types.h"
#include "forms/base/form_events.h"

namespace vdo {

// The screen's handlers of the process and navigation actions, as the
// data-entry and process bases take them from the form-property component
// (the delete's handlers are the save cycle's record events). An empty
// slot runs the engine's default, or nothing.
struct O_Record_Action_Events {
  TNotifyEvent OnDoIt;
  TNotifyEvent OnFirst;
  TNotifyEvent OnPrev;
  TNotifyEvent OnNext;
  TNotifyEvent OnLast;
};

}  // namespace vdo
