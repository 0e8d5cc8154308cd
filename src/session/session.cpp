// The session context, the global session list and the session lock.
#include "session/session.h"

#include "core/globals.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/table_info.h"
#include "session/stored_params.h"

namespace vdo {

namespace {

// Holds the state and connections of each session and lets other code reach a session by id
// through one global list pointer. Until Set_Session_List has set that pointer, the free routines
// that use it return null or -1 or do nothing. Get_Session is the usual way in and reads a
// session's parameters the first time it is reached. Each session puts a security record into the
// global security list when it is made and takes it out when it ends.
o_session_list* g_sessions = nullptr;

// Every catalogue entry asks its database again on its next use.
void forget_tables_existence() {
  const O_Tables_Info& catalogue = Tables_Info();
  for (int i = 0; i < catalogue.count(); ++i)
    if (const O_Table_Info* entry = catalogue.Get_table(i)) entry->SetTable_Is_Exist(ltNon);
}

}  // namespace

// ---------------------------------------------------------------------------
// One session

o_session::o_session(const std::string& s_id) : o_session_state(s_id), f_sys_db_info(std::make_unique<O_Sys_DB_Info>()) {
  f_sys_db_info->Setsession_id(session_id());
  auto security = std::make_unique<o_security>();
  security->Setsession_id(session_id());
  // The plain pointer is taken before the move, since the list owns the record afterwards. Only
  // the session id is set, so Is_Super refuses until load_security has run.
  f_security = security.get();
  Security_List().add(std::move(security));
}

o_session::~o_session() {
  f_sys_db_info.reset();
  f_db_info_list.clear();
  Security_List().Remove(f_security);
  // What was known of the tables' existence was known of this session's
  // databases; the next session asks its own.
  forget_tables_existence();
}

int o_session::load_security() {
  // This is the two-argument loader that fills a record, not the one-argument routine further
  // down, which calls this method.
  const int rc = ::vdo::Load_User_Security(session_id(), *f_security);
  // Done after a failure as well: the record's type is normal by then, so a stronger type from an
  // earlier load does not linger in the session.
  Setuser_type(f_security->user_type());
  return rc;
}

o_security& o_session::security() {
  f_security->Setsession_id(session_id());
  return *f_security;
}

// Example: the record was loaded for company "001" and the session has since moved to "002". The
// companies differ, so the answer is "0" for every module until load_security runs again.
T_Logic o_session::Is_Super(const std::string& module_id) const {
  // A record loaded for another user or company says nothing of this one.
  if (f_security->user_id().empty() || f_security->user_id() != user_id() || f_security->comp_id() != comp_id())
    return kLogicFalse;
  return f_security->Is_Super(module_id);
}

void o_session::Setcomp_id(const std::string& comp_id) {
  o_session_state::Setcomp_id(comp_id);
  for (const auto& info : f_db_info_list) info->Setcomp_id(comp_id);
}

void o_session::reset_db_infos() {
  // The connection objects are closed and emptied but not replaced, so pointers handed out earlier
  // stay valid. A forced connection that is not among the session's own is left alone.
  f_sys_db_info->Force_Close_DB();
  f_sys_db_info->init_db_data();
  for (const auto& info : f_db_info_list) {
    info->Force_Close_DB();
    info->init_db_data();
  }
  // What was known of the tables' existence was known of the old databases.
  forget_tables_existence();
}

int o_session::load_main_params() {
  o_basic_session* record = basic_session();
  if (record == nullptr) return -1;
  if (record->main_params_loaded) return 0;
  // The loaded mark stays unset here, so Get_Session comes back on each call, gets -1 again and
  // ignores it.
  if (Main_Data().single_session) return -1;
  // Marked before the read, so a Get_Session made while reading does not start a second load. The
  // mark also stays after a failure, and later calls then return 0 at the test above.
  record->main_params_loaded = true;
  return Load_Main_Params(session_id(), record->main_params) == 0 ? 0 : -1;
}

O_DB_Info* o_session::get_db_info_item(int index) const {
  return index >= 0 && index < db_info_count() ? f_db_info_list[static_cast<std::size_t>(index)].get() : nullptr;
}

O_DB_Info* o_session::add_db_info(std::unique_ptr<O_DB_Info> db_info) {
  if (!db_info) return nullptr;
  // The list holds pointers to the connections, so the address returned stays valid when the list
  // grows.
  f_db_info_list.push_back(std::move(db_info));
  return f_db_info_list.back().get();
}

O_DB_Info* o_session::find_db_info(const std::string& server_name, const std::string& sql_db_name) const {
  for (const auto& info : f_db_info_list)
    if (info->Server_Name() == server_name && info->SQL_DB_Name() == sql_db_name) return info.get();
  return nullptr;
}

O_DB_Info* o_session::db_info_for(const T_DB_Data& data) {
  // Blanks around the database name are removed before the comparison, while the server name is
  // compared as given.
  if (O_DB_Info* listed = find_db_info(data.Server_Name, Trim_Text(data.Sql_DB_Name))) return listed;
  auto info = std::make_unique<O_DB_Info>();
  info->Setsession_id(session_id());
  info->Setcomp_id(comp_id());
  info->assign_from_db_data(data);
  return add_db_info(std::move(info));
}

std::vector<O_DB_Info*> o_session::trans_db_infos() const {
  if (f_force_db_info != nullptr) return {f_force_db_info};
  std::vector<O_DB_Info*> infos;
  infos.reserve(f_db_info_list.size() + 1);
  infos.push_back(f_sys_db_info.get());
  for (const auto& info : f_db_info_list)
    if (info.get() != f_sys_db_info.get()) infos.push_back(info.get());
  return infos;
}

void o_session::copy_from_session(const o_session& from) {
  // Without this test a copy onto itself would clear its own connection list before reading from
  // it.
  if (&from == this) return;
  if (f_basic_session != nullptr && from.f_basic_session != nullptr)
    f_basic_session->copy_from_session(*from.f_basic_session);
  f_sys_db_info->Assign(*from.f_sys_db_info);
  if (f_force_db_info != nullptr && from.f_force_db_info != nullptr) f_force_db_info->Assign(*from.f_force_db_info);
  // This frees the old listed connections, so pointers to them obtained before the copy must not
  // be used any more.
  f_db_info_list.clear();
  for (const auto& info : from.f_db_info_list) {
    auto copy = std::make_unique<O_DB_Info>();
    copy->Setsession_id(session_id());
    copy->Assign(*info);
    add_db_info(std::move(copy));
  }
  f_dict_list.clear_dict_lists();
  const o_comp_dict_lists& from_dicts = from.f_dict_list;
  for (int i = 0; i < from_dicts.count(); ++i) {
    const O_comp_Dict_List* from_list = from_dicts.get_obj(i);
    if (from_list == nullptr) continue;
    O_comp_Dict_List* list = f_dict_list.get_comp_list(from_list->Comp_Id);
    for (int j = 0; j < from_list->count(); ++j) {
      const O_Dict* entry = from_list->Get_Item(j);
      if (entry == nullptr) continue;
      auto copy = std::make_shared<O_Dict>();
      copy->Assign(*entry);
      list->Add(std::move(copy));
    }
  }
  // The security record is not copied. This session keeps its own, and Is_Super answers "0" while
  // that record's user or company differs from the session's.
  f_in_transaction = from.f_in_transaction;
  f_params_list = from.f_params_list;
}

// ---------------------------------------------------------------------------
// The list

o_session_list::o_session_list() : o_session_state_list(Session_Lock()) {}

// The sessions are emptied out here because this class's members, the local connection among them,
// are destroyed before the base class and the items it holds. Left to the base, the sessions would
// outlive that connection.
o_session_list::~o_session_list() {
  // The sessions go before the local connection and the lock's users.
  std::lock_guard<std::recursive_mutex> guard(f_lock);
  while (!f_items.empty()) f_items.pop_back();
  f_default = nullptr;
}

// The base list makes its sessions through this hook. The static casts to o_session in this class
// rely on every item having been made as one.
std::unique_ptr<o_session_state> o_session_list::new_session(const std::string& session_id) {
  return std::make_unique<o_session>(session_id);
}

o_session* o_session_list::get_session_by_comp(const std::string& comp_id) const {
  for (int i = count() - 1; i >= 0; --i)
    if (o_session* session = get_item(i); session->comp_id() == comp_id) return session;
  return nullptr;
}

void o_session_list::set_force_db_info(const std::string& session_id, O_DB_Info* db_info) {
  if (o_session* session = get_session(session_id)) session->set_force_db_info(db_info);
}

void o_session_list::clear_force_db_info(const std::string& session_id) {
  if (o_session* session = get_session(session_id)) session->clear_force_db_info();
}

// ---------------------------------------------------------------------------
// Free routines

std::recursive_mutex& Session_Lock() {
  static std::recursive_mutex lock;
  return lock;
}

o_session_list* Session_List() { return g_sessions; }

// Neither list is freed. The previous pointer is returned so that the caller can put it back or
// dispose of it.
o_session_list* Set_Session_List(o_session_list* list) {
  o_session_list* previous = g_sessions;
  g_sessions = list;
  return previous;
}

o_session* Get_Session(const std::string& session_id) {
  if (g_sessions == nullptr) return nullptr;
  o_session* session = g_sessions->get_session(session_id);
  // The status is ignored: a session whose parameters could not be read is still returned.
  if (session != nullptr && session->basic_session() != nullptr && !session->basic_session()->main_params_loaded)
    session->load_main_params();
  return session;
}

// Going through Get_Session means the session's parameters are tried before its security is
// loaded.
int Load_User_Security(const std::string& session_id) {
  o_session* session = Get_Session(session_id);
  return session != nullptr ? session->load_security() : -1;
}

o_session* Default_Session() { return g_sessions != nullptr ? g_sessions->default_session() : nullptr; }

o_session* Create_Default_Session() {
  return g_sessions != nullptr ? static_cast<o_session*>(g_sessions->create_default(true)) : nullptr;
}

// The session only borrows the connection, so it has to be cleared again before its owner frees
// it.
void Set_Session_Force_DB_Info(const std::string& session_id, O_DB_Info* db_info) {
  if (g_sessions != nullptr) g_sessions->set_force_db_info(session_id, db_info);
}

void Clear_Session_Force_DB_Info(const std::string& session_id) {
  if (g_sessions != nullptr) g_sessions->clear_force_db_info(session_id);
}

}  // namespace vdo
