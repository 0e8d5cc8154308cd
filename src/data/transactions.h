// Transactions: one driver transaction per connection (the operations of
// `O_DB_Info` in data/db_info.h) and the nesting of a session's saves.
//
// A session counts its nesting depth (data/session_trans.h) and keeps an
// error number (core/session_info.h). States of a session:
//   depth 0 --Start_Session_Trans--> depth 1: the error number cleared, a
//     driver transaction started on every connection the session's
//     transaction covers (`Get_Session_Trans_DB_Infos`); it is a write
//     transaction, which on an SQLite file takes the write lock at once,
//     waiting up to the busy timeout while another program writes;
//   depth n --Start_Session_Trans--> depth n + 1 (the error number kept);
//   depth n > 1 --End_Session_Trans--> depth n - 1, nothing ended;
//   depth 1 --End_Session_Trans / Close_Session_Trans (any depth)--> depth 0:
//     every connection commits when the error number is 0 and rolls back
//     otherwise (`end_Transaction`), then the error number is cleared
//     unless the session's forced connection was the one ended (the save
//     that forced it reads the number).
// Each connection commits on its own: a commit over several connections is
// not atomic, and a failure after the first commit leaves the earlier ones
// committed (the failure is still reported and the rest roll back).
// A step that fails sets the error number (a failed start does so itself),
// so the whole nested save rolls back at depth 0. A connection opened while
// the depth is above 0 joins the transaction at once (`Open_DB`). A driver
// transaction that the engine ended by itself (a deadlock rolled it back, a
// schema statement committed it, the connection was lost) fails the save
// with -1052: found when the next statement joins the transaction (a new
// one is begun, so that what follows is rolled back rather than written at
// once), or at depth 0 before any connection commits.
#pragma once

#include <functional>
#include <string>

namespace vdo {

// Clears the session's error number when no transaction is running, raises
// the depth, and starts a driver transaction on each connection the session's
// transaction covers; a connection after the first whose driver or server
// (for "SQLITE": driver) is empty first takes the first one's record. Returns
// 0, or the first failed start's status (the error number then holds it).
// An outermost start that fails rolls back what it began and leaves the
// depth at 0, so the session is as before it; ending it after that, as a
// caller may, changes nothing. A nested start that fails keeps its level
// for its caller's end, and the error number rolls the whole save back.
int Start_Session_Trans(const std::string& session_id);
// Lowers the depth; at depth 0 ends the transaction on every covered
// connection and clears the error number (kept after ending a forced
// connection). Returns the error number as it was before the call; when it
// was 0 and ending a connection failed, that status, which also becomes the
// error number while the remaining connections end, so that they roll back;
// -1052 when a covered connection lost its transaction
// (`O_DB_Info::Transaction_Lost`), and then every connection rolls back.
int End_Session_Trans(const std::string& session_id);
// `End_Session_Trans` with every nesting level closed at once.
int Close_Session_Trans(const std::string& session_id);

// Leaves a task for the end of the session's outermost transaction: the
// tasks run in the order left, at depth 0, once every covered connection
// committed; they are dropped when the transaction rolls back (or its
// outermost start failed). Outside a transaction the task runs at once.
// For what must not outlive a rollback: audit files, checks of what was
// committed.
void After_Session_Commit(const std::string& session_id, std::function<void()> task);

}  // namespace vdo
