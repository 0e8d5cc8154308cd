// The delete, print, process and navigation actions of the data-entry
// engine (see forms/engine/record_action_events.h for their order of steps).
#include "core/status.h"
#include "forms/engine/record_action_events.h"

#include <exception>

#include "core/codec.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/record_reads.h"
#include "data/transactions.h"
#include "forms/base/report_services.h"
#include "forms/engine/data_form.h"
#include "session/captions.h"
#include "session/message_boxes.h"

namespace vdo {

// The framework's timers (core/timers.h, whose event names clash with the
// screens' own); stopped around a delete.
void Stop_All_Timers();
void Resume_All_Timers();

namespace {

// Runs the step; an exception it raises sets the number to "Database
// Error".
template <typename F>
void guarded(F&& step, int& error) {
  // Keeping the exception here lets Delete_Form_Data and Do_Process go on to End_Session_Trans. A
  // step that returns normally leaves the number as it was.
  try {
    step();
  } catch (const std::exception&) {
    error = kErr_Database;
  } catch (...) {
    error = kErr_Database;
  }
}

// Keeps the framework's timers stopped for its life.
class Timers_Stopped {
 public:
  Timers_Stopped() { Stop_All_Timers(); }
  ~Timers_Stopped() { Resume_All_Timers(); }
  // A copy would restart the timers when it goes, while the first object still counts on them
  // being stopped.
  Timers_Stopped(const Timers_Stopped&) = delete;
  Timers_Stopped& operator=(const Timers_Stopped&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------
// Delete

void O_Form::Do_Delete(QObject* Sender) {
  (void)Sender;
  // A declined question or an invalid focused control also answers other than "1", so those set
  // kErr_Rollback too, although no transaction was opened for them.
  if (Delete_Form_Data() != kLogicTrue) SetOp_error(kErr_Rollback);
}

// The handler refuses by changing ok; a screen without a handler gets the "1" it starts with.
T_Logic O_Form::Do_Before_Delete() {
  T_Logic ok = kLogicTrue;
  if (Before_Delete) Before_Delete(ok);
  return ok;
}

T_Logic O_Form::Do_After_Delete() {
  T_Logic ok = kLogicTrue;
  if (After_Delete) After_Delete(ok);
  return ok;
}

T_Logic O_Form::Delete_Form_Data() {
  // This return stands before foDelete goes on, so it has no form state to take back.
  if (Execute_Error(Check_Module_Close_Date()) != kLogicTrue) return kLogicFalse;
  Add_Form_State(foDelete);
  bool committed = false;
  T_Logic ok = kLogicFalse;
  // An invalid focused control refuses the delete silently.
  if (Valid_current_Control() == kLogicTrue && Confirm_Delete() == kLogicTrue) {
    const std::string session = Getsession_id();
    // Clears what an earlier action left, since the steps below read any number in Op_error as a
    // failure of this delete.
    SetOp_error(0);
    Dobefore_db_trans();
    int err = 0;
    {
      // The block ends before the outcome handlers, so the timers are running again when
      // DoAfter_Rollback or DoAfter_Commit is called.
      Timers_Stopped timers;
      // The work inside the transaction; ok ends "1" only when all of it
      // succeeded and the log row is written.
      const auto work = [&] {
        ok = Do_Before_Delete();
        if (ok == kLogicTrue) {
          // OnDelete returns nothing and reports a failure through Op_error. With neither OnDelete
          // nor Default_Events no record is deleted here, yet ok stays "1", so After_Delete and
          // the log row still follow.
          if (OnDelete) {
            OnDelete(this);
            ok = Op_error() == 0 ? kLogicTrue : kLogicFalse;
          } else if (Default_Events()) {
            ok = Execute_Error(Del_Master_Rec());
          }
        }
        if (ok == kLogicTrue) {
          // Op_error is looked at on both sides of After_Delete: a number already there skips the
          // handler, and one the handler leaves refuses the delete even if it answered "1".
          const T_Logic after = Op_error() == 0 ? Do_After_Delete() : kLogicFalse;
          ok = after == kLogicTrue && Op_error() == 0 ? kLogicTrue : kLogicFalse;
        }
        if (ok == kLogicTrue && Get_Session_Error_No(session) == 0) ok = Execute_Error(Write_Trans_Log(foDelete));
        if (ok != kLogicTrue) SetOp_error(kErr_Rollback);
      };
      // Nothing runs outside the transaction when it could not start.
      int error = Start_Session_Trans(session);
      if (error == 0) guarded(work, error);
      if (error != 0) {
        ok = kLogicFalse;
        SetOp_error(error);
      }
      // End_Session_Trans gets no outcome as an argument, so the failure must be in the session's
      // error number before it is called. A 0 is not written, as it would wipe out a number the
      // session already holds.
      if (Op_error() != 0) Set_Session_Error_No(session, Op_error());
      // Taken before the end, so that the number of the work itself goes to DoAfter_Rollback; the
      // status of the end counts only when this one is 0.
      err = Get_Session_Error_No(session);
      const int ended = End_Session_Trans(session);
      Execute_Error(ended);
      // A refused commit is a failure like any other.
      if (err == 0) err = ended;
    }
    if (err != 0) {
      ok = kLogicFalse;
      if (Op_error() == 0) SetOp_error(err);
      DoAfter_Rollback(err);
    } else {
      committed = true;
      DoAfter_Commit(err);
      // Do_Clear_Form may ask about changed data, and a refusal there would leave the deleted
      // record on the screen; the flag is lowered first.
      SetDataChanged(kLogicFalse);
      Do_Clear_Form(this);
    }
    DoAfter_db_trans();
  }
  const bool slave = Fire_Mode() == ffmSlave;
  // foDelete comes off after every outcome except a committed delete on a slave screen, which
  // closes with it still on.
  if (!(slave && committed)) Remove_Form_State(foDelete);
  if (slave && committed) close();
  return ok;
}

// ---------------------------------------------------------------------------
// Print

void O_Form::Do_Print_Form(QObject* Sender) {
  (void)Sender;
  f_last_action_error = 0;
  if (f_before_print_event) {
    T_Logic ok = kLogicTrue;
    f_before_print_event(ok);
    // Only "0" stops the print. The action's result is then whatever number the handler left in
    // Op_error, possibly 0.
    if (ok == kLogicFalse) {
      f_last_action_error = Op_error();
      return;
    }
  }
  if (Valid_current_Control() != kLogicTrue) {
    f_last_action_error = kSave_Invalid_Control;
    return;
  }
  // A declined question ends the action with result 0 and without the after-print event.
  if (Prn_Confirm() == kLogicTrue && confirm_err(kMsg_Confirm_Print) != kLogicTrue) return;
  if (F_Prn_Ev) F_Prn_Ev(this);
  else Output_Services().Print_Form_PrePrinted(*this);
  // A failed print gets no log row, and a failed log row becomes the result of the print. The
  // after-print event runs in both cases.
  if (Op_error() == 0) SetOp_error(Write_Trans_Log(foPrint));
  f_last_action_error = Op_error();
  if (f_after_print_event) f_after_print_event(this);
}

// ---------------------------------------------------------------------------
// Process

void O_Form::Do_Process(QObject* Sender) {
  (void)Sender;
  f_last_action_error = 0;
  if (!F_Action_Events.OnDoIt) return;
  if (Valid_current_Control() != kLogicTrue) {
    f_last_action_error = kSave_Invalid_Control;
    return;
  }
  const std::string session = Getsession_id();
  Setcurrent_form_op(foProcess);
  SetOp_error(0);
  Dobefore_db_trans();
  const auto work = [&] {
    F_Action_Events.OnDoIt(this);
    // The handler's own number comes first, then the log row's, then the session's; the log row is
    // written only if the handler left 0.
    int r = Op_error();
    if (r == 0) r = Write_Trans_Log(foProcess);
    if (r == 0) r = Get_Session_Error_No(session);
    if (r != 0) SetOp_error(r);
  };
  // Nothing runs outside the transaction when it could not start.
  int error = Start_Session_Trans(session);
  if (error == 0) guarded(work, error);
  if (error != 0) SetOp_error(error);
  // Writing 0 here hides no error: Op_error is still 0 only if the work has just read the
  // session's number as 0.
  Set_Session_Error_No(session, Op_error());
  const int ended = End_Session_Trans(session);
  Execute_Error(ended);
  // A refused commit is a failure like any other.
  if (Op_error() == 0 && ended != 0) SetOp_error(ended);
  // Kept in a local because Op_error is set back to 0 below; callers find the outcome in
  // f_last_action_error.
  const int result = Op_error();
  f_last_action_error = result;
  if (result != 0) DoAfter_Rollback(result);
  else DoAfter_Commit(result);
  DoAfter_db_trans();
  if (result == 0 && clear_after_process() == kLogicTrue) Do_Clear_Form(this);
  SetOp_error(0);
  Setcurrent_form_op(foNone);
  if (result == 0 && Fire_Mode() == ffmSlave) close();
}

// ---------------------------------------------------------------------------
// Navigation

void O_Form::Assign_Navigation_Events() {
  if (Panel() == nullptr) return;
  Set_Btn_Event("SYS_BTN_FIRST", [this](QObject* sender) { Do_First(sender); });
  Set_Btn_Event("SYS_BTN_PREV", [this](QObject* sender) { Do_Prev(sender); });
  Set_Btn_Event("SYS_BTN_NEXT", [this](QObject* sender) { Do_Next(sender); });
  Set_Btn_Event("SYS_BTN_LAST", [this](QObject* sender) { Do_Last(sender); });
}

void O_Form::Do_First(QObject* Sender) {
  if (F_Action_Events.OnFirst) F_Action_Events.OnFirst(Sender);
  else if (Default_Events()) Execute_Error(First_Record(navigation_filter()));
}

void O_Form::Do_Prev(QObject* Sender) {
  if (F_Action_Events.OnPrev) F_Action_Events.OnPrev(Sender);
  else if (Default_Events()) Execute_Error(Prev_Record(navigation_filter()));
}

void O_Form::Do_Next(QObject* Sender) {
  if (F_Action_Events.OnNext) F_Action_Events.OnNext(Sender);
  else if (Default_Events()) Execute_Error(Next_Record(navigation_filter()));
}

void O_Form::Do_Last(QObject* Sender) {
  if (F_Action_Events.OnLast) F_Action_Events.OnLast(Sender);
  else if (Default_Events()) Execute_Error(Last_Record(navigation_filter()));
}

// The screen's own filter replaces that of its dictionary; the two are not joined. An unknown
// dictionary gives no filter.
std::string O_Form::navigation_filter() {
  if (!F_Navigation_Filter.empty() || FDict_ID.empty()) return F_Navigation_Filter;
  O_Dict* dict = get_dict(FDict_ID);
  return dict != nullptr ? dict->navigation_filter : std::string();
}

// ---------------------------------------------------------------------------
// Keys and the key check

void O_Form::Process_Key_Action(int& Key, T_Key_Action Action) {
  // The base class handles every action first. For kaClear the key is set to 0 even when
  // Do_Clear_Form was refused, since that returns no result.
  O_MedForm::Process_Key_Action(Key, Action);
  if (Action != kaClear) return;
  Do_Clear_Form(this);
  Key = 0;
}

// Without a master table or key fields the answer is also 0, so 0 alone does not prove that a
// record was found. The row read is thrown away; only the status matters.
int O_Form::Check_Form_Key_Is_Exist() {
  O_Table_Info* table = Master_Table_Info();
  if (table == nullptr) return 0;
  const std::unique_ptr<O_Flds> keys = Form_Key_Flds();
  if (keys == nullptr || keys->count() == 0) return 0;
  O_Flds row;
  return Get_Table_Info_Rec(Getsession_id(), table, keys.get(), &row, "");
}

}  // namespace vdo
