// The basic session record, its global list and the routines by session id.
#include "session/basic_session.h"

#include <algorithm>

#include "core/globals.h"
#include "core/text.h"
#include "session/kept_objects.h"

namespace vdo {

namespace {

// Every routine by session id below reaches its data through this one pointer: `record_of` asks
// the list for the record, and the routine then reads or writes that record's fields. The list is
// borrowed and not freed here; while the pointer is null, each lookup ends in null, which the
// callers turn into an empty text, a default or no action. Records enter through
// `Attach_Basic_Session` and leave through `Release_Basic_Session`, so a record pointer stays
// usable only while some holder still counts on it.
o_basic_session_list* g_list = nullptr;

bool single_session() { return Main_Data().single_session; }

// The record of the id, or null (before start-up too).
o_basic_session* record_of(const std::string& session_id) {
  // The lookup may refresh the list's remembered default record, so even a plain read can change
  // the list's state.
  return g_list != nullptr ? g_list->get_basic_session(session_id) : nullptr;
}

o_basic_session* default_record() { return record_of(Default_Session_Id()); }

// The record's data path and company; "" when no record.
std::string path_of(const std::string& session_id) {
  const o_basic_session* r = record_of(session_id);
  return r != nullptr ? r->Path() : std::string();
}

std::string comp_of(const std::string& session_id) {
  const o_basic_session* r = record_of(session_id);
  return r != nullptr ? r->Comp_Id : std::string();
}

// Both sizes must exceed 100, which also keeps a zero design size out of the division. The cast
// comes before the division because two ints would lose the fraction: 1920 over 1280 gives 1.5,
// and 1280 over 1920 gives about 0.67 instead of 0. A record whose screen size was never set holds
// 0 and so gets 1.
long double screen_ratio(int size, int design) {
  return size > 100 && design > 100 ? static_cast<long double>(size) / design : 1.0L;
}

}  // namespace

// ---------------------------------------------------------------------------
// The record

o_basic_session::o_basic_session(const std::string& s_id, const std::string& main_path)
    : main_params(main_path), f_basic_session_id(s_id), f_path(Folder_Path(main_path)) {}

// Prefix and session-data line are written together so that readers of either see the same value.
// As blanks are dropped, this cannot clear a prefix; `init_site_id_prefix` is the way to do that.
void o_basic_session::Setsite_id_prefix(const std::string& prefix) {
  if (Is_Empty_Text(prefix)) return;
  f_site_id_prefix = prefix;
  f_session_data.set_param("SITE_ID_PREFIX", prefix);
}

void o_basic_session::init_site_id_prefix() {
  f_site_id_prefix.clear();
  // The line is set to an empty text and not left alone, otherwise the session data would still
  // hold the old prefix.
  f_session_data.set_param("SITE_ID_PREFIX", "");
}

long double o_basic_session::screen_width_ratio() const {
  return screen_ratio(screen_width, Main_Data().design_screen_width);
}

long double o_basic_session::screen_height_ratio() const {
  return screen_ratio(screen_height, Main_Data().design_screen_height);
}

void o_basic_session::get_session_data(o_param_list& data) const {
  data.set_param("PATH", f_path);
  // The key "ACCOUNT_ID" stands for `site_account_id` here and in `set_session_data`; the separate
  // field `account_id` is touched by neither.
  data.set_param("ACCOUNT_ID", site_account_id);
  data.set_param("USER_ID", User_Id);
  data.set_param("COMP_ID", Comp_Id);
  data.set_param("SITE_ID_PREFIX", f_site_id_prefix);
  data.set_param("CONSOLID_COMP_ID", consolid_comp_id);
}

void o_basic_session::set_session_data(const o_param_list& data) {
  // Writes a field only when the list has a non-blank value for it, so a partly filled list
  // updates some fields and keeps the rest. With "COMP_ID" = "002" and a blank "USER_ID", the
  // company changes and the user stays.
  auto take = [&data](const char* key, std::string& target) {
    std::string value = data.get_param_exact_text(key);
    if (!Is_Empty_Text(value)) target = std::move(value);
  };
  // The path goes through `SetPath` and not through `take`, because the field must keep its
  // closing "/".
  if (std::string path = data.get_param_exact_text("PATH"); !Is_Empty_Text(path)) SetPath(path);
  take("COMP_ID", Comp_Id);
  take("ACCOUNT_ID", site_account_id);
  take("USER_ID", User_Id);
  take("USER_TYPE", user_type);
  // Needs no blank test here, since the writer makes its own; it also brings the session-data line
  // into step.
  Setsite_id_prefix(data.get_param_exact_text("SITE_ID_PREFIX"));
  take("CONSOLID_COMP_ID", consolid_comp_id);
}

// The create count stays behind because it must match this record's own holders: a copied count
// would free the record too early or too late. The error number stays because it decides this
// session's own transaction. Fields are copied by hand, so a new field of the record needs a line
// here too.
void o_basic_session::copy_from_session(const o_basic_session& from) {
  if (&from == this) return;
  // The session data and the prefix are copied directly, as a pair that already agrees. Going
  // through `Setsite_id_prefix` would ignore a blank source prefix and leave the old one in place.
  f_session_data = from.f_session_data;
  f_site_id_prefix = from.f_site_id_prefix;
  main_params.assign_from(from.main_params);
  // The flag travels with the parameters so that it keeps describing the set now held.
  main_params_loaded = from.main_params_loaded;
  screen_width = from.screen_width;
  screen_height = from.screen_height;
  session_errors = from.session_errors;
  account_id = from.account_id;
  language = from.language;
  site_account_id = from.site_account_id;
  f_path = from.f_path;
  path_id = from.path_id;
  path_is_secured = from.path_is_secured;
  User_Id = from.User_Id;
  User_password = from.User_password;
  User_image_text = from.User_image_text;
  user_aname = from.user_aname;
  user_lname = from.user_lname;
  user_type = from.user_type;
  Comp_Id = from.Comp_Id;
  cust_aname = from.cust_aname;
  cust_lname = from.cust_lname;
  comp_aname = from.comp_aname;
  comp_lname = from.comp_lname;
  consolid_comp_id = from.consolid_comp_id;
  Main_Menu_Id = from.Main_Menu_Id;
  sub_Menu_Id = from.sub_Menu_Id;
  Read_Only = from.Read_Only;
  processing_list = from.processing_list;
  f_session_param = from.f_session_param;
  session_native_driver = from.session_native_driver;
  server_id = from.server_id;
  prefix = from.prefix;
  // Only the pointer is copied, so both records then refer to the same object and neither frees
  // it.
  extra_data = from.extra_data;
}

// ---------------------------------------------------------------------------
// The list

o_basic_session_list::o_basic_session_list(const std::string& main_path) : f_main_path(Folder_Path(main_path)) {}

// A negative index is allowed and gives null; the customer name readers rely on this when they ask
// for `count() - 1` of an empty list, which is -1.
o_basic_session* o_basic_session_list::get_item(int index) const {
  return index >= 0 && index < count() ? f_items[static_cast<std::size_t>(index)].get() : nullptr;
}

// The id is not checked for duplicates. `find` returns the first match, so a second record of the
// same id would stay hidden behind the first. Each record is held by its own pointer, so the
// returned address stays valid when the vector grows.
o_basic_session* o_basic_session_list::add(const std::string& s_id) {
  f_items.push_back(std::make_unique<o_basic_session>(s_id, f_main_path));
  return f_items.back().get();
}

o_basic_session* o_basic_session_list::get_basic_session(const std::string& basic_session_id) {
  if (!single_session() && !Is_Empty_Text(basic_session_id)) return find(basic_session_id);
  const std::string& default_id = Default_Session_Id();
  // The remembered record is used only while its id still equals the current default id; a changed
  // default id leads to a new scan. When no such record exists null is stored, and the next lookup
  // scans again, so a default record added later is found.
  if (f_default == nullptr || f_default->basic_session_id() != default_id) f_default = find(default_id);
  return f_default;
}

o_basic_session* o_basic_session_list::find(const std::string& basic_session_id) const {
  for (const auto& item : f_items)
    if (item->basic_session_id() == basic_session_id) return item.get();
  return nullptr;
}

// The create count is not consulted: the record leaves the list however many holders it has. Their
// pointers then stay valid only as long as the caller keeps the returned record.
std::unique_ptr<o_basic_session> o_basic_session_list::delete_basic_session(const std::string& basic_session_id) {
  auto it = std::find_if(f_items.begin(), f_items.end(),
                         [&](const auto& item) { return item->basic_session_id() == basic_session_id; });
  if (it == f_items.end()) return nullptr;
  // Ownership is taken out first, because erasing the element would otherwise destroy the record
  // that is to be handed over.
  std::unique_ptr<o_basic_session> taken = std::move(*it);
  // What the layers above keep for a session stays with its list.
  Free_Record_Objects(taken.get());
  f_items.erase(it);
  // The list no longer holds this record, so the remembered pointer must go too, or default
  // lookups would still return it.
  if (f_default == taken.get()) f_default = nullptr;
  return taken;
}

void o_basic_session_list::free_record(o_basic_session* record) {
  // Matched by address and not by id, so the right one goes even if two records share an id.
  auto it = std::find_if(f_items.begin(), f_items.end(), [&](const auto& item) { return item.get() == record; });
  if (it == f_items.end()) return;
  if (f_default == record) f_default = nullptr;
  // Runs before the erase because the erase destroys the record, and the objects kept for it are
  // found by its address.
  Free_Record_Objects(record);
  f_items.erase(it);
}

void o_basic_session_list::release(o_basic_session* record) {
  // A record starts with a count of 1. Attached twice it stands at 2; the first release leaves 1
  // and keeps it, the second reaches 0 and frees it. The caller must not use the pointer after
  // that last release.
  if (record != nullptr && --record->create_count <= 0) free_record(record);
}

o_basic_session_list* Basic_Session_List() { return g_list; }

o_basic_session_list* Set_Basic_Session_List(o_basic_session_list* list) {
  o_basic_session_list* previous = g_list;
  g_list = list;
  return previous;
}

// ---------------------------------------------------------------------------
// Sharing

o_basic_session* Attach_Basic_Session(const std::string& session_id) {
  if (g_list == nullptr) return nullptr;
  // Uses the same lookup as the other routines, so a blank id shares the default session's record
  // when there is one.
  if (o_basic_session* record = g_list->get_basic_session(session_id)) {
    ++record->create_count;
    return record;
  }
  // The count is not raised here: the initial 1 of a new record already stands for this caller.
  return g_list->add(session_id);
}

int Release_Basic_Session(const std::string& session_id) {
  o_basic_session* record = record_of(session_id);
  if (record == nullptr) return -1;
  // `g_list` cannot be null at this point, since a record was found through it.
  g_list->release(record);
  return 0;
}

o_basic_session* Get_Basic_Session(const std::string& session_id) { return record_of(session_id); }

// ---------------------------------------------------------------------------
// User

void Set_Session_User_Id(const std::string& session_id, const std::string& user_id) {
  if (o_basic_session* r = record_of(session_id)) r->User_Id = user_id;
}

void Set_Session_User_Password(const std::string& session_id, const std::string& password) {
  if (o_basic_session* r = record_of(session_id)) r->User_password = password;
}

void Set_Session_User_Image(const std::string& session_id, T_Stream& image) {
  if (o_basic_session* r = record_of(session_id)) r->User_image.Assign(&image);
}

void Get_Session_User_Image(const std::string& session_id, T_Stream& image) {
  // Without a record the caller's stream is left as it was; it is not emptied.
  if (o_basic_session* r = record_of(session_id)) image.Assign(&r->User_image);
}

void Set_Session_User_Names(const std::string& session_id, const std::string& aname, const std::string& lname) {
  if (o_basic_session* r = record_of(session_id)) {
    r->user_aname = aname;
    r->user_lname = lname;
  }
}

std::string Get_Session_User_AName(const std::string& session_id) {
  const o_basic_session* r = record_of(session_id);
  return r != nullptr ? r->user_aname : std::string();
}

std::string Get_Session_User_LName(const std::string& session_id) {
  const o_basic_session* r = record_of(session_id);
  return r != nullptr ? r->user_lname : std::string();
}

std::string Get_Default_User_AName() {
  const o_basic_session* r = default_record();
  return r != nullptr ? r->user_aname : std::string();
}

// ---------------------------------------------------------------------------
// Company

void Set_Session_Comp_Id(const std::string& session_id, const std::string& comp_id) {
  if (o_basic_session* r = record_of(session_id)) r->Comp_Id = comp_id;
}

std::string Get_Session_Comp_AName(const std::string& session_id) {
  const o_basic_session* r = record_of(session_id);
  return r != nullptr ? r->comp_aname : std::string();
}

int Set_Session_Comp_Names(const std::string& session_id, const std::string& aname, const std::string& lname) {
  o_basic_session* r = record_of(session_id);
  if (r == nullptr) return -1;
  r->comp_aname = aname;
  r->comp_lname = lname;
  return 0;
}

void Set_Session_Consolid_Comp_Id(const std::string& session_id, const std::string& comp_id) {
  if (o_basic_session* r = record_of(session_id)) r->consolid_comp_id = comp_id;
}

void Set_Session_Site_Id_Prefix(const std::string& session_id, const std::string& prefix) {
  if (o_basic_session* r = record_of(session_id)) r->Setsite_id_prefix(prefix);
}

// ---------------------------------------------------------------------------
// Data path

void Set_Session_Path(const std::string& session_id, const std::string& path) {
  if (o_basic_session* r = record_of(session_id)) r->SetPath(path);
}

std::string Get_Session_Path_Id(const std::string& session_id) {
  const o_basic_session* r = record_of(session_id);
  return r != nullptr ? r->path_id : std::string();
}

void Set_Session_Path_Id(const std::string& session_id, const std::string& path_id) {
  if (o_basic_session* r = record_of(session_id)) r->path_id = path_id;
}

T_Logic Get_Session_Path_Secured(const std::string& session_id) {
  const o_basic_session* r = record_of(session_id);
  // The answer for a missing record equals that for an unsecured path, so the two cannot be told
  // apart by this result.
  return r != nullptr ? r->path_is_secured : kLogicFalse;
}

bool Set_Session_Path_Secured(const std::string& session_id, T_Logic secured) {
  o_basic_session* r = record_of(session_id);
  if (r == nullptr) return false;
  r->path_is_secured = secured;
  return true;
}

// ---------------------------------------------------------------------------
// System parameters

o_main_sys_params& Get_Session_Main_Params(const std::string& session_id) {
  // Single-session mode goes to the global parameters without looking for a record. The result is
  // a reference, so changes made through it act on the shared object, and one into a record ends
  // with that record.
  if (!single_session())
    if (o_basic_session* r = record_of(session_id)) return r->main_params;
  return Main_Sys_Params();
}

// ---------------------------------------------------------------------------
// Customer

void Set_Cust_AName(const std::string& name) {
  if (o_basic_session* r = default_record()) r->cust_aname = name;
}

void Set_Cust_LName(const std::string& name) {
  if (o_basic_session* r = default_record()) r->cust_lname = name;
}

std::string Get_Cust_AName() {
  // Records are only ever appended, so the last element is the one created most recently.
  const o_basic_session* r = g_list != nullptr ? g_list->get_item(g_list->count() - 1) : nullptr;
  return r != nullptr ? r->cust_aname : std::string();
}

std::string Get_Cust_LName() {
  const o_basic_session* r = g_list != nullptr ? g_list->get_item(g_list->count() - 1) : nullptr;
  return r != nullptr ? r->cust_lname : std::string();
}

std::string Get_Cust_Comp_Title(const std::string& session_id) {
  // The blank is added even when a name is empty; with neither name known the title is a single
  // blank.
  return Get_Cust_AName() + " " + Get_Session_Comp_AName(session_id);
}

// ---------------------------------------------------------------------------
// Folders and files

std::string Get_Session_Images_Path(const std::string& session_id) {
  return Folder_Path(Join_Path(path_of(session_id), "IMAGES"));
}

std::string Get_Session_Menu_Images_Path(const std::string& session_id) {
  // For the path "/data/" and the company "001" this gives "/data/IMAGES/MENU/001/".
  return Folder_Path(Join_Path(Join_Path(Get_Session_Images_Path(session_id), "MENU"), comp_of(session_id)));
}

std::string Get_Menu_Image_File_Name(const std::string& session_id, const std::string& name) {
  // The extension is appended to whatever is passed, so the name must come without one: "logo"
  // gives "logo.png".
  return Join_Path(Get_Session_Menu_Images_Path(session_id), name + ".png");
}

std::string Get_Session_PDF_File_Name(const std::string& session_id, const std::string& prefix) {
  // Only the name is built; neither the file nor its folder is created here.
  return Join_Path(Join_Path(path_of(session_id), "PDF"), prefix + New_Unique_Id() + ".PDF");
}

std::string Get_Session_Temp_File_Name(const std::string& session_id, const std::string& ext) {
  // The extension must bring its own dot, as in ".txt", because none is added.
  return Join_Path(Join_Path(path_of(session_id), "Temp"), New_Unique_Id() + ext);
}

// ---------------------------------------------------------------------------
// The session parameter list

T_Logic Get_Session_Data_Logic(const std::string& session_id, const std::string& name) {
  const o_basic_session* r = record_of(session_id);
  return r != nullptr ? r->f_session_param.get_param_logic(name) : kLogicFalse;
}

int Set_Session_Data_Text(const std::string& session_id, const std::string& name, const std::string& text) {
  // The result is 0 whether or not a record was found, so it does not tell the caller that the
  // text was stored.
  if (o_basic_session* r = record_of(session_id)) r->f_session_param.set_param(name, text);
  return 0;
}

int Set_Session_Data_Logic(const std::string& session_id, const std::string& name, T_Logic value) {
  if (o_basic_session* r = record_of(session_id)) r->f_session_param.add_param_logic(name, value);
  return 0;
}

}  // namespace vdo
