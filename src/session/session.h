// The session context: the run-time state of one session id (the basic
// record, the database connections of the session, its dictionary cache,
// its logical flags and the nesting depth of its transaction), the global
// session list, the session lock and the free routines that reach a session
// by id.
//
// Connections of a session:
//   - the system connection (`O_Sys_DB_Info`: module "00", company "000",
//     SYS_DB_TYPE), owned; it also serves CONFIG_DB_TYPE;
//   - the listed connections, owned, matched by server and database name;
//   - the forced connection, not owned: while it is set it answers every
//     request of the session and the session's transaction covers it alone.
// The local connection (LOC_DB_TYPE) belongs to the list and serves every
// session.
//
// Security: each session holds the security record of its user
// (session/security.h), made with the session in the global list of
// records and taken out when the session ends. `load_security` loads it for
// the session's user and company and makes its general type the session's
// user type; until then, and for another user or company than the one it
// was loaded for, it grants nothing.
//
// Transactions: the depth lives here, the error number in the basic record;
// the one implementation of starting and ending a session's transaction is
// that of data/transactions.h, which asks the session services
// (session/session_services.h) for the depth, the error number and the
// connections a transaction covers, in this order: the forced connection
// alone when one is set; else the system connection first, then the listed
// ones in list order. A commit over several connections is not atomic: each
// connection commits on its own, so a failure after the first commit leaves
// the earlier ones committed.
//
// The session lock is one re-entrant mutex (`Session_Lock`), held while a
// session is made and appended, for the lookups of `Get_Session` and of the
// connection routines, and by the transaction routines of the database
// layer for a whole start and the ending part of an end. Everything runs on
// the user-interface thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/language_texts.h"
#include "data/db_info.h"
#include "session/security.h"
#include "session/session_state.h"

namespace vdo {

class o_session : public o_session_state {
 public:
  // The basic record of `s_id` attached; a system connection of the
  // session; no listed connection, none forced; an empty security record.
  explicit o_session(const std::string& s_id);
  // Frees the system connection, then the listed ones (the forced one is
  // not the session's to free), then takes its security record out of the
  // global list.
  ~o_session() override;

  // Sets the record's company, then that of every listed connection.
  void Setcomp_id(const std::string& comp_id) override;
  // Closes every connection of the session and clears its connection data,
  // so that the next use reads the data of the new path; what the catalogue
  // knew of its tables' existence is forgotten.
  void reset_db_infos() override;
  // Loads the security record (`Load_User_Security` for the session's user
  // and company) and sets the session's user type to its general type;
  // returns the loader's status (after a failure the record grants
  // nothing and the type is normal).
  int load_security() override;
  // The session's security record, its session id refreshed.
  o_security& security();
  // "1" when the record, loaded for the session's present user and company,
  // makes the user a super user of the module; "0" otherwise.
  T_Logic Is_Super(const std::string& module_id) const;

  // 0 when the record's parameters are loaded. Single-session mode reads
  // nothing (the global system parameters serve): -1. Otherwise the record
  // is marked loaded and its system parameters are read from the stored
  // parameters (`Load_Main_Params`): 0, or -1 when that failed (not
  // retried).
  int load_main_params() override;

  // ---- Connections
  O_DB_Info* sys_db_info() const { return f_sys_db_info.get(); }
  O_DB_Info* force_db_info() const { return f_force_db_info; }
  void set_force_db_info(O_DB_Info* db_info) { f_force_db_info = db_info; }
  void clear_force_db_info() { f_force_db_info = nullptr; }
  int db_info_count() const { return static_cast<int>(f_db_info_list.size()); }
  O_DB_Info* get_db_info_item(int index) const;
  // Appends the connection (owned from then on) and returns it; null is
  // ignored.
  O_DB_Info* add_db_info(std::unique_ptr<O_DB_Info> db_info);
  // The first listed connection whose `Server_Name` and `SQL_DB_Name` equal
  // the given ones exactly; null when none.
  O_DB_Info* find_db_info(const std::string& server_name, const std::string& sql_db_name) const;
  // A listed connection of the record (found by server and database name),
  // made with the session's id and company when none is listed.
  O_DB_Info* db_info_for(const T_DB_Data& data);
  // The connections a transaction of the session covers, in order (see the
  // top of the file).
  std::vector<O_DB_Info*> trans_db_infos() const;

  // Makes this session a copy of the other: the basic record, the system
  // connection's data, the forced connection's data when both have one,
  // new listed connections assigned from the other's, the dictionary cache
  // (new copies of the entries), the depth and the flags.
  void copy_from_session(const o_session& from_session);

 private:
  std::unique_ptr<O_Sys_DB_Info> f_sys_db_info;
  O_DB_Info* f_force_db_info = nullptr;
  o_security* f_security = nullptr;  // owned by the global list
  std::vector<std::unique_ptr<O_DB_Info>> f_db_info_list;
};

class o_session_list : public o_session_state_list {
 public:
  // Guarded by `Session_Lock`.
  o_session_list();
  ~o_session_list() override;

  o_session* get_item(int index) const { return static_cast<o_session*>(o_session_state_list::get_item(index)); }
  o_session* default_session() const { return static_cast<o_session*>(f_default); }
  o_session* get_session(const std::string& session_id) {
    return static_cast<o_session*>(o_session_state_list::get_session(session_id));
  }
  o_session* add_new_session(const std::string& session_id) {
    return static_cast<o_session*>(o_session_state_list::add_new_session(session_id));
  }
  o_session* add_session_with_data(const std::string& session_id, const std::string& account_id,
                                const std::string& path, const std::string& comp_id) {
    return static_cast<o_session*>(o_session_state_list::add_session_with_data(session_id, account_id, path, comp_id));
  }
  o_session* get_new_session_with_path(const std::string& path) {
    return static_cast<o_session*>(o_session_state_list::get_new_session_with_path(path));
  }
  o_session* get_new_session() { return static_cast<o_session*>(o_session_state_list::get_new_session()); }
  // The last-made session of that exact company; null when none.
  o_session* get_session_by_comp(const std::string& comp_id) const;
  void set_force_db_info(const std::string& session_id, O_DB_Info* db_info);
  void clear_force_db_info(const std::string& session_id);

  // The connection a session uses for a module, company and database type,
  // and the session's connection of a connection record: the lookups of
  // session/session_db.h, under the lock. Null when the session is unknown.
  O_DB_Info* get_db_info(const std::string& session_id, const std::string& module_id, const std::string& comp_id,
                         T_DB_TYPE db_type);
  O_DB_Info* get_db_info_by_db_data(const std::string& session_id, const T_DB_Data& data);
  O_loc_DB_Info& loc_db_info() { return f_loc_db_info; }
  // The module connection data met so far, per site key, module and
  // company (session/session_db.h); shared by the sessions of a site.
  o_module_db_data_list& module_db_data_list() { return f_module_db_data_List; }

 protected:
  std::unique_ptr<o_session_state> new_session(const std::string& session_id) override;

 private:
  O_loc_DB_Info f_loc_db_info;
  o_module_db_data_list f_module_db_data_List;
};

// The session lock.
std::recursive_mutex& Session_Lock();

// The global session list between start-up and shutdown; null outside them.
o_session_list* Session_List();
// Makes `list` the global list (not owned) and returns the previous one.
o_session_list* Set_Session_List(o_session_list* list);

// `load_security` of the session of the id; -1 when there is none.
int Load_User_Security(const std::string& session_id);

// The session of the id (the list's lookup, under the lock); its
// parameters are loaded when they were not. Null before start-up.
o_session* Get_Session(const std::string& session_id);
// The default session; null before start-up.
o_session* Default_Session();
// Start-up step right after the session list is made: the default session
// becomes a new session (a new "S" id, the program folder, company "001")
// and the default session id its id.
o_session* Create_Default_Session();
// The forced connection of the session (no lock); nothing for an unknown
// session.
void Set_Session_Force_DB_Info(const std::string& session_id, O_DB_Info* db_info);
void Clear_Session_Force_DB_Info(const std::string& session_id);

}  // namespace vdo
