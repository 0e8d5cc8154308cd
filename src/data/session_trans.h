// What a session transaction needs to keep of its session: the nesting depth
// and the connections it covers.
//
// Sessions belong to the session subsystem above the database layer, so the
// layer declares these questions as one small interface with a registry; the
// transaction routines of data/transactions.h stand on it. Until the session
// subsystem registers its implementation, every session answers as an
// unknown one: depth 0, no connections, nothing kept.
#pragma once

#include <string>
#include <vector>

namespace vdo {

class O_DB_Info;

class O_Session_Trans_State {
 public:
  O_Session_Trans_State() = default;
  O_Session_Trans_State(const O_Session_Trans_State&) = delete;
  O_Session_Trans_State& operator=(const O_Session_Trans_State&) = delete;
  virtual ~O_Session_Trans_State() = default;

  // The session's transaction nesting depth; 0 for none or an unknown
  // session.
  virtual int Session_In_Transaction(const std::string& session_id);
  // Sets the depth. An unknown session keeps nothing.
  virtual void Set_Session_Trans_Depth(const std::string& session_id, int depth);
  // The connections a transaction of the session covers, in the order they
  // start and end: the session's forced connection alone when one is set;
  // else its system connection (its record reloaded from the session's
  // configuration when its driver or server is empty), then every other
  // connection of the session. The session keeps them. None for an unknown
  // session.
  virtual std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& session_id);
  // True while the session's forced connection is set: its transaction then
  // covers that connection alone, and the end leaves the error number to
  // the save that forced it. False for an unknown session (the default).
  virtual bool Session_Trans_Is_Forced(const std::string& session_id);
  // Taken for a whole start and for the ending part of an end (after the
  // error number is read), so that no lookup of the session's connections
  // runs in between. Re-entrant: the calls made inside take it again. The
  // default takes nothing.
  virtual void Lock_Session_Trans();
  virtual void Unlock_Session_Trans();
};

// The registered implementation; the default one when none is. Never null.
O_Session_Trans_State& Session_Trans_State();
// Registers `state` (not owned) and returns the one registered before (null
// for the default). Passing null goes back to the default.
O_Session_Trans_State* Register_Session_Trans_State(O_Session_Trans_State* state);

// Forward to the registered implementation.
int Session_In_Transaction(const std::string& session_id);
void Set_Session_Trans_Depth(const std::string& session_id, int depth);
std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& session_id);
bool Session_Trans_Is_Forced(const std::string& session_id);

}  // namespace vdo
