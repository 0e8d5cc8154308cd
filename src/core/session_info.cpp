// Session values: the default answers (as for an unknown session), the
// registry of the implementation in use, and the routines built on it.
#include "core/session_info.h"

#include <unistd.h>

#include <climits>
#include <cstddef>

#include "core/date_text.h"
#include "core/dialect.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

namespace {

// The local static is built on the first call, so the default answers can be used even while other
// globals are still being initialised. The class has no fields, so one shared instance can serve
// every session id.
O_Session_Info& default_info() {
  static O_Session_Info info;
  return info;
}

// Null stands for the default implementation, which Session_Info() then picks. The pointer is only
// borrowed: nothing here deletes it.
O_Session_Info* g_registered = nullptr;

// Returns a mutable reference so that the getter and the setter below work on the same string,
// which starts empty.
std::string& default_session_id() {
  static std::string id;
  return id;
}

// Reads through the free Get_Main_Param_Text, so a registered implementation decides the switch
// and the built-in values count only while none is registered.
T_Logic param_logic(const std::string& session_id, const char* param_id) {
  return Text2Logic(Get_Main_Param_Text(session_id, param_id));
}

}  // namespace

// ---------------------------------------------------------------------------
// Default answers

std::string O_Session_Info::Get_Session_Comp_Id(const std::string&) { return ""; }
std::string O_Session_Info::Get_Session_User_Id(const std::string&) { return ""; }
std::string O_Session_Info::Get_Session_Consolid_Comp_Id(const std::string&) { return ""; }
std::string O_Session_Info::Get_Session_Site_Id_Prefix(const std::string&) { return ""; }
std::string O_Session_Info::Get_Default_Account_Id(const std::string&) { return ""; }
std::string O_Session_Info::Get_Session_Native_Driver(const std::string&) { return kUnknown_Session_Driver; }
std::string O_Session_Info::Get_Session_Path(const std::string&) { return ""; }

std::string O_Session_Info::Get_Main_Path() {
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned count. A failure
  // gives -1 and falls back to "./", which still ends in the "/" that callers need to append file
  // names.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  std::string path(buffer, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  // The + 1 keeps the slash itself: "/opt/app/prog" gives "/opt/app/".
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The user id comes from a virtual call, so an implementation that overrides only
// Get_Session_User_Id gets ids for its own users here.
std::string O_Session_Info::Get_Session_Unique_Id(const std::string& session_id) {
  return New_Unique_Id_For(Get_Session_User_Id(session_id));
}

int O_Session_Info::Get_Session_Error_No(const std::string&) { return 0; }
// The number is dropped, so with the default implementation a later Get_Session_Error_No still
// answers 0.
void O_Session_Info::Set_Session_Error_No(const std::string&, int) {}

// The id is upper-cased before the comparisons, so "s_read_only" also answers "0". The ids listed
// here must stay in upper case to match.
std::string O_Session_Info::Get_Main_Param_Text(const std::string&, const std::string& param_id) {
  // The initial values of the switches the core and the database layer read.
  std::string id = Upper_Text(param_id);
  if (id == "S_USE_CAPTION_TEXT") return "1";
  if (id == "_ADD_SITE_FLD" || id == "S_CODED_DATA" || id == "S_READ_ONLY" || id == "_REPLICATION" ||
      id == "S_USE_BAREED" || id == "_OLD_DATE_PREFIX")
    return "0";
  // A caller cannot tell an unknown id from a parameter whose text is empty.
  return "";
}

// ---------------------------------------------------------------------------
// Registry and default session

O_Session_Info& Session_Info() { return g_registered != nullptr ? *g_registered : default_info(); }

// To undo a registration, pass the returned pointer back, null included. Nested registrations must
// be undone in reverse order, or a replaced instance becomes current again.
O_Session_Info* Register_Session_Info(O_Session_Info* info) {
  O_Session_Info* previous = g_registered;
  g_registered = info;
  return previous;
}

// This refers to the live string, so a held reference shows a later Set_Default_Session_Id; copy
// it to keep the old id.
const std::string& Default_Session_Id() { return default_session_id(); }
void Set_Default_Session_Id(const std::string& session_id) { default_session_id() = session_id; }

// ---------------------------------------------------------------------------
// Session values

std::string Get_Session_Comp_Id(const std::string& session_id) {
  return Session_Info().Get_Session_Comp_Id(session_id);
}
std::string Get_Session_User_Id(const std::string& session_id) {
  return Session_Info().Get_Session_User_Id(session_id);
}
std::string Get_Session_Consolid_Comp_Id(const std::string& session_id) {
  return Session_Info().Get_Session_Consolid_Comp_Id(session_id);
}
std::string Get_Session_Site_Id_Prefix(const std::string& session_id) {
  return Session_Info().Get_Session_Site_Id_Prefix(session_id);
}
std::string Get_Default_Account_Id(const std::string& session_id) {
  return Session_Info().Get_Default_Account_Id(session_id);
}
std::string Get_Session_Native_Driver(const std::string& session_id) {
  return Session_Info().Get_Session_Native_Driver(session_id);
}
// Both the default id and the implementation are looked up on each call, so a change to either
// takes effect at once.
std::string Get_Default_Native_Driver() { return Get_Session_Native_Driver(Default_Session_Id()); }
// Compares the product of the dialect found for the driver name, leaving the mapping of names to
// Dialect_Named.
bool Session_Driver_Is_MSSQL(const std::string& session_id) {
  return Dialect_Named(Get_Session_Native_Driver(session_id)).product == Db_Product::mssql;
}
bool Session_Driver_Is_Oracle(const std::string& session_id) {
  return Dialect_Named(Get_Session_Native_Driver(session_id)).product == Db_Product::oracle;
}
std::string Get_Session_Path(const std::string& session_id) { return Session_Info().Get_Session_Path(session_id); }
std::string Get_Main_Path() { return Session_Info().Get_Main_Path(); }
std::string Get_Session_Unique_Id(const std::string& session_id) {
  return Session_Info().Get_Session_Unique_Id(session_id);
}
int Get_Session_Error_No(const std::string& session_id) { return Session_Info().Get_Session_Error_No(session_id); }
void Set_Session_Error_No(const std::string& session_id, int error_no) {
  Session_Info().Set_Session_Error_No(session_id, error_no);
}

// ---------------------------------------------------------------------------
// System parameters

std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) {
  return Session_Info().Get_Main_Param_Text(session_id, param_id);
}
// The ids passed by these switches must match those in the default Get_Main_Param_Text, or the
// default answers "" instead of the initial value.
T_Logic GetAdd_Site_Field(const std::string& session_id) { return param_logic(session_id, "_ADD_SITE_FLD"); }
T_Logic GetCoded_Data(const std::string& session_id) { return param_logic(session_id, "S_CODED_DATA"); }
T_Logic GetRead_Only(const std::string& session_id) { return param_logic(session_id, "S_READ_ONLY"); }
T_Logic GetReplication(const std::string& session_id) { return param_logic(session_id, "_REPLICATION"); }
T_Logic Getuse_Bareed(const std::string& session_id) { return param_logic(session_id, "S_USE_BAREED"); }
T_Logic GetUse_Caption_Text(const std::string& session_id) {
  return param_logic(session_id, "S_USE_CAPTION_TEXT");
}
T_Logic Getold_Date_Prefix(const std::string& session_id) {
  return param_logic(session_id, "_OLD_DATE_PREFIX");
}
// Only kLogicTrue selects 3; every other T_Logic value gives 4.
int Prefix_Length(const std::string& session_id) {
  return Getold_Date_Prefix(session_id) == kLogicTrue ? 3 : 4;
}

// The empty session id selects the application-wide width. Year 987 gives "0987" at width 4 and
// "987" at width 3, while 2024 stays "2024" at both.
std::string Date_Year_Prefix(const std::string& date) {
  return Int2Text_Zero_Pad(Year_Of_Date(date), Prefix_Length(""));
}

// Copy_Text counts from 1, so 3, 2 takes "24" out of "2024". The century is lost: 1924-03-15 and
// 2024-03-15 both give "2403".
std::string Date_Year_Month_Prefix(const std::string& date) {
  return Copy_Text(Year_Text_Of_Date(date), 3, 2) + Month_Text_Of_Date(date);
}

}  // namespace vdo
