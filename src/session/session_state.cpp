// The per-session state shared by both session kinds, and the list that
// finds them by id.
#include "session/session_state.h"

#include <algorithm>

#include "core/date.h"
#include "core/globals.h"
#include "core/text.h"

namespace vdo {

namespace {

// Idle time after which a session may be removed: 1500 seconds are 25 minutes. The limit itself
// already counts as expired.
constexpr int kExpiry_Seconds = 1500;
constexpr const char* kFallback_Id = "XX";

bool single_session() { return Main_Data().single_session; }

// The program folder of the record list.
std::string program_folder() {
  // Before the record list exists, the folder of the program file stands in for it.
  const o_basic_session_list* records = Basic_Session_List();
  return records != nullptr ? records->main_path() : Exe_Folder();
}

}  // namespace

// Turns the clock into one running count, so times on either side of midnight can be subtracted.
// Day 1 at 01:02:03.004 gives ((24 + 1) * 60 + 2) * 60000 + 3000 + 4 = 90123004. A date that
// cannot be encoded counts as day 0. The day is a long long, which keeps the whole sum in 64 bits.
long long Session_Clock_Millis() {
  const T_Clock_Time now = Clock_Now();
  const long long day = Encode_Date_Clamped(now.Year, now.Month, now.Day).value_or(0);
  return ((day * 24 + now.Hour) * 60 + now.Minute) * 60000LL + now.Second * 1000LL + now.Millisecond;
}

// ---------------------------------------------------------------------------
// The state of one session

o_session_state::o_session_state(const std::string& s_id)
    : f_basic_session(Attach_Basic_Session(s_id)), f_dict_list(s_id) {
  // One clock reading for both fields, so a new session starts with exactly the same creation and
  // access time.
  f_init_time = f_last_access_time = Session_Clock_Millis();
}

o_session_state::~o_session_state() {
  // Its own record, even when the lookup by id would now give another
  // (single-session mode turned on after it was attached).
  if (o_basic_session_list* records = Basic_Session_List()) records->release(f_basic_session);
}

// A session without a record goes by the default id, which also keeps it from expiring, since
// is_expired compares this id.
std::string o_session_state::session_id() const {
  return f_basic_session != nullptr ? f_basic_session->basic_session_id() : Default_Session_Id();
}

// This and the properties below keep their values in the shared basic record, not in this object,
// so a change is seen by whoever reads the record. Without a record, reading gives an empty text
// and writing does nothing.
std::string o_session_state::user_id() const { return f_basic_session ? f_basic_session->User_Id : ""; }
void o_session_state::Setuser_id(const std::string& user_id) {
  if (f_basic_session) f_basic_session->User_Id = user_id;
}

std::string o_session_state::user_type_text() const { return f_basic_session ? f_basic_session->user_type : ""; }
void o_session_state::Setuser_type_text(const std::string& letter) {
  if (f_basic_session) f_basic_session->user_type = letter;
}
// The record stores the type as a letter; this pair converts on the way in and out, so the letter
// and the type cannot drift apart.
T_User_Type o_session_state::user_type() const { return Letter2User_Type(user_type_text()); }
void o_session_state::Setuser_type(T_User_Type type) { Setuser_type_text(User_Type2Letter(type)); }

std::string o_session_state::path() const { return f_basic_session ? f_basic_session->Path() : ""; }
void o_session_state::Setpath(const std::string& path) {
  // The new path is brought into folder form before it is compared, so another spelling of the
  // same folder does not throw away working connections.
  if (f_basic_session == nullptr || Folder_Path(path) == f_basic_session->Path()) return;
  f_basic_session->SetPath(path);
  // The connections were opened for the old folder's configuration. Without the reset, requests
  // would go on using the old databases.
  reset_db_infos();
}

std::string o_session_state::site_id_prefix() const {
  return f_basic_session ? f_basic_session->site_id_prefix() : "";
}
void o_session_state::Setsite_id_prefix(const std::string& prefix) {
  if (f_basic_session) f_basic_session->Setsite_id_prefix(prefix);
}

std::string o_session_state::site_account_id() const {
  return f_basic_session ? f_basic_session->site_account_id : "";
}
void o_session_state::Setsite_account_id(const std::string& account_id) {
  if (f_basic_session) f_basic_session->site_account_id = account_id;
}

std::string o_session_state::consolid_comp_id() const {
  return f_basic_session ? f_basic_session->consolid_comp_id : "";
}
void o_session_state::Setconsolid_comp_id(const std::string& comp_id) {
  if (f_basic_session) f_basic_session->consolid_comp_id = comp_id;
}

std::string o_session_state::server_id() const { return f_basic_session ? f_basic_session->server_id : ""; }

std::string o_session_state::comp_id() const { return f_basic_session ? f_basic_session->Comp_Id : ""; }
void o_session_state::Setcomp_id(const std::string& comp_id) {
  if (f_basic_session) f_basic_session->Comp_Id = comp_id;
}

// Takes over the named fields and passes over blank ones, so a caller can send just what changes.
// ACCOUNT_ID goes into `site_account_id`. Without a record nothing is taken over.
void o_session_state::set_session_data(const O_Flds& flds) {
  if (f_basic_session == nullptr) return;
  o_basic_session& record = *f_basic_session;
  bool reload = false;
  // Goes through Setpath and not straight to the record, so that the connections are reset when
  // the folder really changes.
  if (std::string path = flds.AsText("PATH"); !Is_Empty_Text(path)) {
    Setpath(path);
    reload = true;
  }
  if (std::string account = flds.AsText("ACCOUNT_ID"); !Is_Empty_Text(account)) record.site_account_id = account;
  if (std::string user = flds.AsText("USER_ID"); !Is_Empty_Text(user)) record.User_Id = user;
  if (std::string comp = flds.AsText("COMP_ID"); !Is_Empty_Text(comp)) {
    // Must be compared before the next line overwrites the old company, or the difference would no
    // longer be seen.
    reload = reload || comp != record.Comp_Id;
    record.Comp_Id = comp;
  }
  // The one field without a test for blank: an empty prefix is passed on as well, which lets a
  // caller clear it.
  record.Setsite_id_prefix(flds.AsText("SITE_ID_PREFIX"));
  if (std::string consolid = flds.AsText("CONSOLID_COMP_ID"); !Is_Empty_Text(consolid))
    record.consolid_comp_id = consolid;
  if (reload) load_main_params();
}

// The counterpart of set_session_data, with the same six field names, so a session's values can be
// carried into another one. Earlier contents of the list are cleared first.
void o_session_state::get_session_data(O_Flds& flds) const {
  flds.clear_data();
  flds.Add_Text_Fld("PATH", path());
  flds.Add_Text_Fld("ACCOUNT_ID", site_account_id());
  flds.Add_Text_Fld("USER_ID", user_id());
  flds.Add_Text_Fld("COMP_ID", comp_id());
  flds.Add_Text_Fld("SITE_ID_PREFIX", site_id_prefix());
  flds.Add_Text_Fld("CONSOLID_COMP_ID", consolid_comp_id());
}

void o_session_state::set_access_time() { f_last_access_time = Session_Clock_Millis(); }

// Whole seconds, rounded down: 1499999 milliseconds give 1499, which is still below the expiry
// limit.
int o_session_state::idle_seconds() const {
  return static_cast<int>((Session_Clock_Millis() - f_last_access_time) / 1000);
}

// The session with the default id does not expire, however long it is idle.
bool o_session_state::is_expired() const {
  return session_id() != Default_Session_Id() && idle_seconds() >= kExpiry_Seconds;
}

int o_session_state::load_main_params() {
  if (f_basic_session == nullptr) return -1;
  if (f_basic_session->main_params_loaded) return 0;
  if (single_session()) return -1;
  f_basic_session->main_params_loaded = true;
  return -1;
}

// ---------------------------------------------------------------------------
// The list

o_session_state_list::~o_session_state_list() {
  // Last to first, so that the default session (made first) goes last.
  while (!f_items.empty()) f_items.pop_back();
}

// An index out of range gives null, so callers may pass a search result of -1 without testing it
// first.
o_session_state* o_session_state_list::get_item(int index) const {
  return index >= 0 && index < count() ? f_items[static_cast<std::size_t>(index)].get() : nullptr;
}

void o_session_state_list::set_item(int index, std::unique_ptr<o_session_state> session) {
  if (index < 0 || index >= count()) return;
  std::unique_ptr<o_session_state>& slot = f_items[static_cast<std::size_t>(index)];
  // Must come before the assignment below, which destroys the old session; otherwise `f_default`
  // would point to a freed object.
  if (slot.get() == f_default) f_default = session.get();
  slot = std::move(session);
}

// In single-session mode an existing default is returned again, so a second call makes no second
// session. Otherwise a new session becomes the default and the former one stays in the list as an
// ordinary session.
o_session_state* o_session_state_list::create_default(bool publish_id) {
  f_default = get_new_session();
  if (f_default != nullptr && publish_id) Set_Default_Session_Id(f_default->session_id());
  return f_default;
}

// The list owns the new session and the caller borrows the pointer. A blank id is replaced by a
// generated one. Duplicates are not refused: with two sessions of one id, index_of_session finds
// the one added first.
o_session_state* o_session_state_list::add_new_session(const std::string& session_id) {
  const std::string id = Is_Empty_Text(session_id) ? New_Session_Id() : session_id;
  std::lock_guard<std::recursive_mutex> guard(f_lock);
  f_items.push_back(new_session(id));
  return f_items.back().get();
}

o_session_state* o_session_state_list::add_session_with_data(const std::string& session_id,
                                                             const std::string& account_id, const std::string& path,
                                                             const std::string& comp_id) {
  o_session_state* session = add_new_session(session_id);
  if (o_basic_session* record = session->basic_session()) {
    record->site_account_id = account_id;
    record->SetPath(path);
    record->Comp_Id = comp_id;
  }
  return session;
}

o_session_state* o_session_state_list::get_new_session_with_path(const std::string& path) {
  return add_session_with_data(New_Session_Id(), "", path, "001");
}

// In single-session mode the default session is handed out once it exists; before that, this is
// also how the default itself gets made.
o_session_state* o_session_state_list::get_new_session() {
  if (single_session() && f_default != nullptr) return f_default;
  return get_new_session_with_path(program_folder());
}

std::string o_session_state_list::get_new_path_session_id(const std::string& path) {
  return get_new_session_with_path(path)->session_id();
}

std::string o_session_state_list::get_new_session_id() { return get_new_session()->session_id(); }

o_session_state* o_session_state_list::get_session(const std::string& session_id) {
  std::lock_guard<std::recursive_mutex> guard(f_lock);
  // May be null when no default session has been made. This way out neither removes expired
  // sessions nor renews the access time.
  if (single_session() || Is_Empty_Text(session_id)) return f_default;
  // Done before the search, so an expired session is not brought back by being asked for: after
  // 1600 idle seconds its id is unknown and goes to the fallback session.
  remove_expired_sessions();
  o_session_state* session = nullptr;
  if (const int index = index_of_session(session_id); index >= 0) {
    session = get_item(index);
    if (session->basic_session() != nullptr && !session->basic_session()->main_params_loaded)
      session->load_main_params();
  } else if (const int fallback = index_of_session(kFallback_Id); fallback >= 0) {
    // One fallback session serves every unknown id.
    session = get_item(fallback);
  } else {
    // Reached when neither the id nor the fallback is listed. An unknown id such as "A17" makes
    // the session "XX" with site account "XX"; asking for "XX" itself makes it with a blank
    // account.
    session = add_session_with_data(kFallback_Id, session_id == kFallback_Id ? "" : kFallback_Id, program_folder(),
                                    "001");
  }
  // Restarts the idle time of the session handed out, so lookups keep it alive. For an unknown id
  // it is the fallback session that is renewed.
  session->set_access_time();
  return session;
}

// Compares the ids exactly, case included, and gives the first match or -1. It takes no lock;
// get_session and delete_session call it with the lock held.
int o_session_state_list::index_of_session(const std::string& session_id) const {
  for (std::size_t i = 0; i < f_items.size(); ++i)
    if (f_items[i]->session_id() == session_id) return static_cast<int>(i);
  return -1;
}

void o_session_state_list::remove_expired_sessions() {
  if (single_session()) return;
  // Runs backwards because an erase moves the later items down: after erasing index 2 of 4, the
  // former item 3 sits at 2 and has already been checked.
  for (int i = count() - 1; i >= 0; --i) {
    o_session_state* session = get_item(i);
    // The default is also recognised by its pointer, since create_default may leave its id
    // unpublished, and then the id test in is_expired would not spare it.
    if (session == f_default || !session->is_expired()) continue;
    f_items.erase(f_items.begin() + i);
  }
}

// Searches by id directly instead of through get_session, so an unknown id gives -1 and does not
// create or delete the fallback session.
int o_session_state_list::delete_session(const std::string& session_id) {
  std::lock_guard<std::recursive_mutex> guard(f_lock);
  const int index = index_of_session(session_id);
  if (index < 0) return -1;
  // Cleared before the erase frees the object. Until a new default is made, lookups that ask for
  // the default get null.
  if (get_item(index) == f_default) f_default = nullptr;
  f_items.erase(f_items.begin() + index);
  return 0;
}

// Looks up through get_session, so an unknown id can give the fallback session's number, and the
// call renews the access time. No session gives -1; a session without a record gives 0.
int o_session_state_list::get_session_error(const std::string& session_id) {
  o_session_state* session = get_session(session_id);
  if (session == nullptr) return -1;
  return session->basic_session() != nullptr ? session->basic_session()->error_no : 0;
}

// Follows the same lookup, so a number set under an unknown id lands in the fallback session's
// record and is shared by the other unknown ids.
void o_session_state_list::set_session_error(const std::string& session_id, int error_no) {
  o_session_state* session = get_session(session_id);
  if (session != nullptr && session->basic_session() != nullptr) session->basic_session()->error_no = error_no;
}

}  // namespace vdo
