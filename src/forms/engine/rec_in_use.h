// The record-in-use registry: the codes that screens of the running program
// instances have taken into work, as rows of S_CONCURENCY_TBL (company,
// upper-case dictionary id, upper-case screen id, code, instance id, user).
//
// Protocol of a screen: `Check_Rec_In_Use` on a code it is about to take
// (others only "1" lets the same user reopen his own document), refusing it
// on kErr_Rec_In_Use; `Lock_Rec` once accepted; `Unlock_Form_Recs` when the
// work is saved, cleared or the screen closes. The registry is advisory: a
// code is guarded only where a screen checks it.
//
// Instances: a row belongs to the instance whose marker (session/
// instance_marker.h) is named by INSTANCEID. An instance is live while its
// process holds the marker's lock; a marker file alone proves nothing, since
// a file another process holds open can be deleted. `Remove_Stale_Recs`,
// run by every instance's start-up, removes the rows of instances that are
// not live.
//
// Check and lock are separate statements, so two instances may both find a
// code free; `Lock_Rec` therefore looks again, inside its transaction, for
// rows of other instances on the code and backs out with kErr_Rec_In_Use.
// On SQLite the write transaction serialises the two, so exactly one keeps
// the code; a server reading uncommitted rows may refuse both, never keep
// both.
//
// Transactions: `Lock_Rec`, `Unlock_Form_Recs`, `Remove_Stale_Recs` and
// `Clear_Concurency_Recs` run in a session transaction. Inside a caller's
// transaction (a save) theirs is nested: nothing is committed before the
// caller's end, and their failure becomes the session's error number so
// that the caller's transaction rolls back; success leaves a number the
// caller set in place.
//
// Statuses: 0; kErr_Rec_In_Use; kErr_Database (-1057) for a failed read or
// write (a failed check also writes the session's error log).
#pragma once

#include <string>

#include "core/status.h"
#include "core/types.h"

namespace vdo {

class o_Abs_form;

// kErr_Rec_In_Use when a row of the session's company holds the code under
// the dictionary (with others only "1": a row of another user); 0 when none
// does or the dictionary id is empty.
int Check_Rec_In_Use(const std::string& session_id, const std::string& dict_id, const std::string& code,
                     T_Logic others_only);
// Registers the code for this instance and screen (one row, however often
// it is called); 0 for an empty dictionary id. A screen passes its
// `Rec_Lock_Name`, so that its unlock lets go of its codes only, not those
// of another screen of the same id.
int Lock_Rec(const std::string& session_id, const std::string& module_id, const std::string& dict_id,
             const std::string& form_id, const std::string& code);
// Removes this instance's rows of the screen.
int Unlock_Form_Recs(const std::string& session_id, const std::string& form_id);
// The name a screen holds codes under: its id, "#" and a number no other
// screen of the run carries (given on the first call and kept by the
// screen), so that two screens of one id take and let go of their own codes.
std::string Rec_Lock_Name(o_Abs_form& screen);
// Lets go of the codes the screen holds under its `Rec_Lock_Name`, if it
// was ever given one: a data-entry screen that goes calls it, so that what
// it held (after a failed save, say) holds up no later screen.
int Release_Screen_Recs(o_Abs_form& screen);
// Removes the rows of every instance that is not live in the session's data
// path; with no live instance at all, every row.
int Remove_Stale_Recs(const std::string& session_id);
// Removes every row.
int Clear_Concurency_Recs(const std::string& session_id);

// Hooks of per-dictionary locking that lock nothing: a code is always free
// and a lock always taken or released (0).
int Is_Dict_Val_Locked(const std::string& session_id, const std::string& dict_id);
int Release_Dict_Locks(const std::string& session_id, const std::string& dict_id);
int Lock_Dict_Val(const std::string& session_id, const std::string& module_id, const std::string& dict_id,
                  const std::string& form_id, const std::string& code);
int Release_Form_Locks(const std::string& session_id, const std::string& form_name);

}  // namespace vdo
