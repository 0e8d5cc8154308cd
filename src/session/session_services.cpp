// The session services: implementations of the interfaces of the core and
// the database layer over the basic records and the session list.
#include "session/session_services.h"

#include <mutex>
#include <string>
#include <vector>

#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "data/session_connections.h"
#include "data/session_records.h"
#include "data/session_trans.h"
#include "session/basic_session.h"
#include "session/captions.h"
#include "session/companies.h"
#include "session/config_files.h"
#include "session/dicts.h"
#include "session/periods.h"
#include "session/session.h"
#include "session/session_db.h"

namespace vdo {

namespace {

// Takes no session lock itself. The methods below test the result for null and answer an unknown
// session with a neutral value.
o_basic_session* record_of(const std::string& session_id) { return Get_Basic_Session(session_id); }

// The session of the id under the session lock; null when none.
o_session* session_of(const std::string& session_id) {
  o_session_list* list = Session_List();
  return list != nullptr ? list->get_session(session_id) : nullptr;
}

// One object stands behind four interfaces, so the core and the database layer see the same
// sessions. It holds no data of its own: the answers come from the basic records, the session list
// and the free routines of the session subsystem.
class Session_Services final : public O_Session_Info,
                               public O_Session_Trans_State,
                               public O_Session_Connections,
                               public O_Session_Records {
 public:
  // ---- Records of a session: the dictionary cache, the user's security
  // record, the caption store, the company records and the fiscal periods.
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& session_id) override {
    // The leading `::vdo::` is needed here and in the similar methods below: the bare name would
    // find this member first and call itself without end.
    return ::vdo::Get_Session_Dict_Lists(session_id);
  }
  std::shared_ptr<O_comp_Dict_List> Get_Session_Comp_Dict_List(const std::string& session_id) override {
    return ::vdo::Get_Session_Comp_Dict_List(session_id);
  }
  T_Logic Is_Super(const std::string& session_id, const std::string& module_id) override {
    // Held past the lookup, until the question is answered, so that the session cannot be taken
    // off the list by another thread while its pointer is in use.
    std::lock_guard<std::recursive_mutex> guard(Session_Lock());
    const o_session* session = session_of(session_id);
    return session != nullptr ? session->Is_Super(module_id) : kLogicFalse;
  }
  std::string Get_Caption_AText(const std::string& key, const std::string& default_text) override {
    return ::vdo::Get_Caption_AText(key, default_text);
  }
  std::string Get_Caption_LText(const std::string& key, const std::string& default_text) override {
    return ::vdo::Get_Caption_LText(key, default_text);
  }
  std::string Get_Company_System_Prefix(const std::string& session_id, const std::string& module_id,
                                        const std::string& comp_id) override {
    return Get_Company(session_id, module_id, comp_id)->GetSystem_Prefix();
  }
  int Get_Periods_Year_Order(const std::string& session_id, const std::string& module_id,
                             const std::string& comp_id, const std::string& date) override {
    return ::vdo::Get_Periods_Year_Order(session_id, module_id, comp_id, date);
  }
  int Get_Periods_Period_Num(const std::string& session_id, const std::string& module_id,
                             const std::string& comp_id, const std::string& date) override {
    return ::vdo::Get_Periods_Period_Num(session_id, module_id, comp_id, date);
  }

  // ---- Session values
  std::string Get_Session_Comp_Id(const std::string& session_id) override {
    const o_basic_session* r = record_of(session_id);
    return r != nullptr ? r->Comp_Id : std::string();
  }
  std::string Get_Session_User_Id(const std::string& session_id) override {
    const o_basic_session* r = record_of(session_id);
    return r != nullptr ? r->User_Id : std::string();
  }
  std::string Get_Session_Consolid_Comp_Id(const std::string& session_id) override {
    const o_basic_session* r = record_of(session_id);
    return r != nullptr ? r->consolid_comp_id : std::string();
  }
  std::string Get_Session_Site_Id_Prefix(const std::string& session_id) override {
    const o_basic_session* r = record_of(session_id);
    return r != nullptr ? r->site_id_prefix() : std::string();
  }
  // The id passed in is ignored: the account comes from the default session's record, whichever
  // session asks. It is `account_id`, a different field from the `site_account_id` used in site
  // keys.
  std::string Get_Default_Account_Id(const std::string&) override {
    const o_basic_session* r = record_of(Default_Session_Id());
    return r != nullptr ? r->account_id : std::string();
  }
  // An unknown session gives a marker value instead of an empty text. The record's own value is
  // brought up to date when a system connection is requested (session/session_db.cpp), so it
  // follows a change of data path from that request on.
  std::string Get_Session_Native_Driver(const std::string& session_id) override {
    const o_basic_session* r = record_of(session_id);
    return r != nullptr ? r->session_native_driver : std::string(kUnknown_Session_Driver);
  }
  std::string Get_Session_Path(const std::string& session_id) override {
    const o_basic_session* r = record_of(session_id);
    return r != nullptr ? r->Path() : std::string();
  }
  // Without a record list the base class answers. The qualified name calls its version directly;
  // an unqualified call would come back to this override.
  std::string Get_Main_Path() override {
    const o_basic_session_list* list = Basic_Session_List();
    return list != nullptr ? list->main_path() : O_Session_Info::Get_Main_Path();
  }
  // Both arms are string views so that the user id is not copied; the view points into the record
  // and is used just for this call. An unknown session still gets an id, made without a user.
  std::string Get_Session_Unique_Id(const std::string& session_id) override {
    const o_basic_session* r = record_of(session_id);
    return New_Unique_Id_For(r != nullptr ? std::string_view(r->User_Id) : std::string_view());
  }
  // Zero stands both for no error and for an unknown session, so callers cannot tell the two apart
  // here.
  int Get_Session_Error_No(const std::string& session_id) override {
    const o_basic_session* r = record_of(session_id);
    return r != nullptr ? r->error_no : 0;
  }
  // For an unknown session the number is dropped; no record is made to hold it.
  void Set_Session_Error_No(const std::string& session_id, int error_no) override {
    if (o_basic_session* r = record_of(session_id)) r->error_no = error_no;
  }
  std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) override {
    return Get_Session_Main_Params(session_id).get_param_text(param_id);
  }

  // ---- Transaction state
  int Session_In_Transaction(const std::string& session_id) override {
    // The depth is read under the lock that Lock_Session_Trans takes, so another thread's
    // transaction start or end is seen either before or after it, not halfway.
    std::lock_guard<std::recursive_mutex> guard(Session_Lock());
    const o_session* session = session_of(session_id);
    return session != nullptr ? session->in_transaction() : 0;
  }
  // Stores the depth as given, without a range check or counting; the caller works out the new
  // value. An unknown session is passed over.
  void Set_Session_Trans_Depth(const std::string& session_id, int depth) override {
    std::lock_guard<std::recursive_mutex> guard(Session_Lock());
    if (o_session* session = session_of(session_id)) session->Setin_transaction(depth);
  }
  // An unknown session gives an empty list. With a forced connection set, the system connection's
  // file is not read. The pointers in the list are borrowed, not handed over.
  std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& session_id) override {
    std::lock_guard<std::recursive_mutex> guard(Session_Lock());
    const o_session* session = session_of(session_id);
    if (session == nullptr) return {};
    // A system connection without its record reads the data path's
    // connection file first.
    if (session->force_db_info() == nullptr && session->sys_db_info() != nullptr)
      Read_Sys_Connection_If_Empty(Get_Session_Path(session_id), *session->sys_db_info());
    // Taken after the read above, so the system connection already has its record when the list is
    // made up.
    return session->trans_db_infos();
  }
  // An unknown session counts as not forced, the same answer as a session without a forced
  // connection.
  bool Session_Trans_Is_Forced(const std::string& session_id) override {
    std::lock_guard<std::recursive_mutex> guard(Session_Lock());
    const o_session* session = session_of(session_id);
    return session != nullptr && session->force_db_info() != nullptr;
  }
  // A bare lock instead of a guard, because the lock has to outlast this call. Each call needs one
  // Unlock_Session_Trans on the same thread. The mutex is recursive, so that thread may use the
  // other methods here in between.
  void Lock_Session_Trans() override { Session_Lock().lock(); }
  void Unlock_Session_Trans() override { Session_Lock().unlock(); }

  // ---- Connections (session/session_db.h, under the session lock)
  O_DB_Info* Get_DB_Info_By_DB_Data(const std::string& session_id, const T_DB_Data& data) override {
    return ::vdo::Get_DB_Info_By_DB_Data(session_id, data);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& session_id, const std::string& module_id,
                                 const std::string& comp_id, T_DB_TYPE db_type) override {
    return ::vdo::Get_Session_DB_Info(session_id, module_id, comp_id, db_type);
  }
  T_Logic Loc_DB_Is_Defined() override { return ::vdo::Loc_DB_Is_Defined(); }
};

// The registries keep its address, so it has static storage and outlives the calls that register
// and unregister it.
Session_Services g_services;

// What was registered before, per interface. The separate flag is needed because the earlier
// pointers may well be null, so null cannot show whether registration took place.
struct Previous_Services {
  bool registered = false;
  O_Session_Info* info = nullptr;
  O_Session_Trans_State* trans = nullptr;
  O_Session_Connections* connections = nullptr;
  O_Session_Records* records = nullptr;
};

Previous_Services g_previous;

}  // namespace

void Register_Session_Services() {
  // A second run would save this object as its own predecessor, and unregistering would then put
  // it back instead of the earlier services.
  if (g_previous.registered) return;
  // Each call installs the object and returns the one it replaces. Members are filled in
  // declaration order and braces evaluate left to right, so the calls must stay in the order info,
  // trans, connections, records.
  g_previous = {true, Register_Session_Info(&g_services), Register_Session_Trans_State(&g_services),
                Register_Session_Connections(&g_services), Register_Session_Records(&g_services)};
}

void Unregister_Session_Services() {
  // Without an earlier registration the saved pointers are null, and restoring them would wipe out
  // services that someone else had registered.
  if (!g_previous.registered) return;
  Register_Session_Info(g_previous.info);
  Register_Session_Trans_State(g_previous.trans);
  Register_Session_Connections(g_previous.connections);
  Register_Session_Records(g_previous.records);
  // Clears the flag too, so the services can be registered again and will then save whatever is
  // current at that time.
  g_previous = {};
}

}  // namespace vdo
