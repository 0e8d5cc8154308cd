// The basic session record: the plain data of one session (user, company,
// site, data folder, language, screen size, system parameters and the error
// number that decides the session's transaction), the global list of
// records, and the free routines that read and write a record by session id.
//
// Sharing: the session context and the light session context each attach
// the record of their id when they are made (`Attach_Basic_Session`: the
// found record's create count rises, or a new record is made) and release
// it when they are freed (`Release_Basic_Session`: the count falls and the
// record is freed at 0).
//
// Lookup: `o_basic_session_list::get_basic_session` uses the default session
// id in place of the given one when the id is blank or the program runs in
// single-session mode (`Main_Data().single_session`), so then every id
// reaches the default session's record; otherwise the first record of that
// exact id. The default record is remembered, so that the lookups the
// database layer makes on every statement neither scan nor allocate.
//
// Folders: the data path always ends in "/" (a path given without one gets
// it), and the folders below it are joined by `Join_Path` (session/files.h).
//
// The readers that the core and the database layer ask as well
// (`Get_Session_Comp_Id`, `Get_Session_User_Id`, `Get_Session_Path`,
// `Get_Session_Error_No`, `Get_Session_Native_Driver`, ...) are declared in
// core/session_info.h and answered from these records through the session
// services (session/session_services.h).
//
// The routines find no record before start-up and for an unknown id in
// multi-session mode; they then answer empty texts, 0 or the stated
// default, and writers change nothing. None of them creates a record except
// `Attach_Basic_Session`. Nothing here is locked: everything runs on the
// user-interface thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/lines.h"
#include "core/param_list.h"
#include "core/session_info.h"
#include "core/stream.h"
#include "core/types.h"
#include "session/files.h"
#include "session/sys_params.h"

namespace vdo {

class o_basic_session {
 public:
  // A record of that id with the initial values below; the caller appends
  // it to the list (`o_basic_session_list::add`).
  explicit o_basic_session(const std::string& s_id, const std::string& main_path);
  o_basic_session(const o_basic_session&) = delete;
  o_basic_session& operator=(const o_basic_session&) = delete;

  const std::string& basic_session_id() const { return f_basic_session_id; }

  // The site id prefix. A blank text is ignored; any other sets the prefix
  // and the line "SITE_ID_PREFIX" of the session data.
  const std::string& site_id_prefix() const { return f_site_id_prefix; }
  void Setsite_id_prefix(const std::string& prefix);
  // Clears the prefix and its session-data line.
  void init_site_id_prefix();

  // The data path, always ending in "/" (see `Folder_Path`).
  const std::string& Path() const { return f_path; }
  void SetPath(const std::string& path) { f_path = Folder_Path(path); }

  // The session's width (height) over the design width (height) of the
  // application data when both are above 100; otherwise 1.
  long double screen_width_ratio() const;
  long double screen_height_ratio() const;

  // Sets "PATH", "ACCOUNT_ID" (from `site_account_id`), "USER_ID",
  // "COMP_ID", "SITE_ID_PREFIX" and "CONSOLID_COMP_ID" in the list, in this
  // order.
  void get_session_data(o_param_list& data) const;
  // "PATH", "COMP_ID", "ACCOUNT_ID", "USER_ID", "USER_TYPE",
  // "SITE_ID_PREFIX" (through the prefix writer) and "CONSOLID_COMP_ID"
  // replace the record's values unless blank.
  void set_session_data(const o_param_list& data);
  // Copies every field of the other record except its id, module id,
  // create count, error number and image; lists line by line,
  // `extra_data` as a reference.
  void copy_from_session(const o_basic_session& from_session);

  // ---- Data
  o_param_list f_session_data;        // holds "SITE_ID_PREFIX" in step with the prefix
  o_main_sys_params main_params;      // the session's own system parameters
  bool main_params_loaded = false;    // loaded from the database
  std::string module_id;
  int create_count = 1;               // holders of the record
  int screen_width = 0;
  int screen_height = 0;
  o_param_list session_errors;
  std::string account_id;
  T_Language language = ARABIC;
  int error_no = 0;                   // decides the session's transaction
  std::string site_account_id;        // session-data key "ACCOUNT_ID"
  std::string path_id;
  T_Logic path_is_secured = kLogicFalse;
  std::string User_Id;
  std::string User_password;
  std::string User_image_text;
  T_Stream User_image;
  std::string user_aname;
  std::string user_lname;
  std::string user_type;              // one letter (`Letter2User_Type`)
  std::string Comp_Id = "001";
  std::string cust_aname;
  std::string cust_lname;
  std::string comp_aname;
  std::string comp_lname;
  std::string consolid_comp_id;
  std::string Main_Menu_Id;
  std::string sub_Menu_Id;
  bool Read_Only = false;
  TStringList processing_list;
  o_param_list f_session_param;       // parameter values kept for the session
  std::string session_native_driver;  // of the system connection; "" until it is fetched
  std::string server_id;
  std::string prefix;
  void* extra_data = nullptr;         // not owned

 private:
  std::string f_basic_session_id;
  std::string f_site_id_prefix;
  std::string f_path;
};

// The global list of records; it owns them.
class o_basic_session_list {
 public:
  // `main_path`: the program folder (ends in "/").
  explicit o_basic_session_list(const std::string& main_path);
  o_basic_session_list(const o_basic_session_list&) = delete;
  o_basic_session_list& operator=(const o_basic_session_list&) = delete;

  const std::string& main_path() const { return f_main_path; }
  int count() const { return static_cast<int>(f_items.size()); }
  // The record at the index; null outside the list.
  o_basic_session* get_item(int index) const;

  // A new record of that id, appended and returned.
  o_basic_session* add(const std::string& s_id);
  // The lookup described at the top; null when none.
  o_basic_session* get_basic_session(const std::string& basic_session_id);
  // The record of that exact id (no default); null when none.
  o_basic_session* find(const std::string& basic_session_id) const;
  // Takes the record of that exact id out of the list and hands it over;
  // null when none.
  std::unique_ptr<o_basic_session> delete_basic_session(const std::string& basic_session_id);
  // Frees the record; nothing when it is not listed.
  void free_record(o_basic_session* record);
  // One holder less: the count falls and the record is freed at 0.
  void release(o_basic_session* record);

 private:
  std::string f_main_path;
  std::vector<std::unique_ptr<o_basic_session>> f_items;
  // The record of the default session id, checked against that id on use.
  o_basic_session* f_default = nullptr;
};

// The global list between start-up and shutdown; null outside them.
o_basic_session_list* Basic_Session_List();
// Makes `list` the global list (not owned) and returns the previous one.
o_basic_session_list* Set_Basic_Session_List(o_basic_session_list* list);

// ---- Sharing

// The found record with its create count raised, or a new record of the id
// (null before start-up).
o_basic_session* Attach_Basic_Session(const std::string& session_id);
// -1 when no record; else the count falls and the record is freed at 0; 0.
int Release_Basic_Session(const std::string& session_id);
o_basic_session* Get_Basic_Session(const std::string& session_id);

// ---- User
void Set_Session_User_Id(const std::string& session_id, const std::string& user_id);
void Set_Session_User_Password(const std::string& session_id, const std::string& password);
// Copies the stream into the record's picture / the picture into the stream.
void Set_Session_User_Image(const std::string& session_id, T_Stream& image);
void Get_Session_User_Image(const std::string& session_id, T_Stream& image);
void Set_Session_User_Names(const std::string& session_id, const std::string& aname, const std::string& lname);
std::string Get_Session_User_AName(const std::string& session_id);
std::string Get_Session_User_LName(const std::string& session_id);
// `user_aname` of the default session id's record.
std::string Get_Default_User_AName();

// ---- Company
void Set_Session_Comp_Id(const std::string& session_id, const std::string& comp_id);
std::string Get_Session_Comp_AName(const std::string& session_id);
// 0, or -1 when no record.
int Set_Session_Comp_Names(const std::string& session_id, const std::string& aname, const std::string& lname);
void Set_Session_Consolid_Comp_Id(const std::string& session_id, const std::string& comp_id);
// A blank prefix is ignored.
void Set_Session_Site_Id_Prefix(const std::string& session_id, const std::string& prefix);

// ---- Data path
// Writes the record's path only; the session's connections are not reset
// (the session context's `Setpath` does that).
void Set_Session_Path(const std::string& session_id, const std::string& path);
std::string Get_Session_Path_Id(const std::string& session_id);
void Set_Session_Path_Id(const std::string& session_id, const std::string& path_id);
// "0" when no record.
T_Logic Get_Session_Path_Secured(const std::string& session_id);
// Whether a record was found.
bool Set_Session_Path_Secured(const std::string& session_id, T_Logic secured);


// ---- System parameters
// In multi-session mode the record's own parameters when there is a record;
// otherwise the global system parameters.
o_main_sys_params& Get_Session_Main_Params(const std::string& session_id);

// ---- Customer and program
// `cust_aname` / `cust_lname` of the default session id's record.
void Set_Cust_AName(const std::string& name);
void Set_Cust_LName(const std::string& name);
// Of the most recently created record; "" without records.
std::string Get_Cust_AName();
std::string Get_Cust_LName();
// `Get_Cust_AName`, a blank and the session's company name.
std::string Get_Cust_Comp_Title(const std::string& session_id);

// ---- Folders and files below the data path
// path + "IMAGES/".
std::string Get_Session_Images_Path(const std::string& session_id);
// path + "IMAGES/MENU/" + company + "/".
std::string Get_Session_Menu_Images_Path(const std::string& session_id);
// The menu images path + name + ".png".
std::string Get_Menu_Image_File_Name(const std::string& session_id, const std::string& name);
// path + "PDF/" + prefix + a new unique id + ".PDF"; every call a new name.
std::string Get_Session_PDF_File_Name(const std::string& session_id, const std::string& prefix);
// path + "Temp/" + a new unique id + the extension.
std::string Get_Session_Temp_File_Name(const std::string& session_id, const std::string& ext);

// ---- The session parameter list
// The name's value; "0" when no record.
T_Logic Get_Session_Data_Logic(const std::string& session_id, const std::string& name);
// Set the name (nothing when no record); 0.
int Set_Session_Data_Text(const std::string& session_id, const std::string& name, const std::string& text);
int Set_Session_Data_Logic(const std::string& session_id, const std::string& name, T_Logic value);

}  // namespace vdo
