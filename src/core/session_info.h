// What the core and the database layer ask of a session: its company, user,
// site, account, native driver, folders, error number, system parameters and
// new unique ids.
//
// Sessions belong to the session subsystem above the core, so the core
// declares the questions as one small interface with a registry. The session
// subsystem registers its implementation at start-up; until then (and in the
// tests of the lower layers) the default implementation answers what an
// unknown session answers: empty texts, 0, the driver "MSSQL", the system
// parameters' initial values. A test may register a fake and must restore
// the previous one.
//
// Callers use the free routines below, which forward to the registered
// instance; the session subsystem implements the interface and does not
// define these routines again.
#pragma once

#include <string>

#include "core/types.h"

namespace vdo {

// Session ids are texts; the empty id names the default session.
class O_Session_Info {
 public:
  O_Session_Info() = default;
  O_Session_Info(const O_Session_Info&) = delete;
  O_Session_Info& operator=(const O_Session_Info&) = delete;
  virtual ~O_Session_Info() = default;

  // ---- Session values (unknown session: "" / "MSSQL")
  virtual std::string Get_Session_Comp_Id(const std::string& session_id);
  virtual std::string Get_Session_User_Id(const std::string& session_id);
  virtual std::string Get_Session_Consolid_Comp_Id(const std::string& session_id);
  virtual std::string Get_Session_Site_Id_Prefix(const std::string& session_id);
  // The account id of the default session ("" without one); the session id
  // is not used.
  virtual std::string Get_Default_Account_Id(const std::string& session_id);
  // The native driver name of the session's system connection ("MSSQL",
  // "ORACLE", "MYSQL", ...); "MSSQL" for an unknown session.
  virtual std::string Get_Session_Native_Driver(const std::string& session_id);
  // The session's data folder, ending in "/" so that file names can be
  // appended; "" for an unknown session.
  virtual std::string Get_Session_Path(const std::string& session_id);
  // The program folder, ending in "/". The default is the folder of the
  // running program.
  virtual std::string Get_Main_Path();
  // A new unique id for the session's user (`New_Unique_Id_For` of the
  // user id; the empty user id for an unknown session). Every call advances
  // the unique-id counter.
  virtual std::string Get_Session_Unique_Id(const std::string& session_id);

  // ---- Error number: the failure that decides how the session's
  // transaction ends. 0 for none or an unknown session, which keeps nothing.
  virtual int Get_Session_Error_No(const std::string& session_id);
  virtual void Set_Session_Error_No(const std::string& session_id, int error_no);

  // ---- System parameters
  // The text of the system parameter `param_id` of the session; the
  // application-wide parameters for an unknown session. The default answers
  // the parameters' initial values ("S_USE_CAPTION_TEXT" "1", the other
  // switches read here "0") and "" for any other id.
  virtual std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id);
};

// The registered implementation; the default one when none is. Never null.
O_Session_Info& Session_Info();
// Registers `info` (not owned; it must outlive its registration) and returns
// the one registered before (null when the default was in use). Passing null
// goes back to the default implementation.
O_Session_Info* Register_Session_Info(O_Session_Info* info);

// ---- The default session

// The id of the process's default (main) session; "" until one is set.
const std::string& Default_Session_Id();
void Set_Default_Session_Id(const std::string& session_id);

// ---- Session values (forward to the registered implementation)

std::string Get_Session_Comp_Id(const std::string& session_id);
std::string Get_Session_User_Id(const std::string& session_id);
std::string Get_Session_Consolid_Comp_Id(const std::string& session_id);
std::string Get_Session_Site_Id_Prefix(const std::string& session_id);
std::string Get_Default_Account_Id(const std::string& session_id);
std::string Get_Session_Native_Driver(const std::string& session_id);
// The native driver of the default session ("MSSQL" without one).
std::string Get_Default_Native_Driver();
// True when the session's native driver is exactly "MSSQL" / "ORACLE".
bool Session_Driver_Is_MSSQL(const std::string& session_id);
bool Session_Driver_Is_Oracle(const std::string& session_id);
std::string Get_Session_Path(const std::string& session_id);
std::string Get_Main_Path();
std::string Get_Session_Unique_Id(const std::string& session_id);
int Get_Session_Error_No(const std::string& session_id);
void Set_Session_Error_No(const std::string& session_id, int error_no);

// ---- System parameters of a session (the application-wide ones for an
// unknown session, and for the empty id in the routines that have no
// session). Each switch is the T_Logic of its parameter text.

std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id);
T_Logic GetAdd_Site_Field(const std::string& session_id);    // "_ADD_SITE_FLD"
T_Logic GetCoded_Data(const std::string& session_id);        // "S_CODED_DATA"
T_Logic GetRead_Only(const std::string& session_id);         // "S_READ_ONLY"
T_Logic GetReplication(const std::string& session_id);       // "_REPLICATION"
T_Logic Getuse_Bareed(const std::string& session_id);        // "S_USE_BAREED"
T_Logic GetUse_Caption_Text(const std::string& session_id);  // "S_USE_CAPTION_TEXT"
T_Logic Getold_Date_Prefix(const std::string& session_id);   // "_OLD_DATE_PREFIX"
// The length of the date part of automatic numbers: 3 when
// "_OLD_DATE_PREFIX" is "1", else 4.
int Prefix_Length(const std::string& session_id);
// The year of a date text "YYYY-MM-DD" left-padded with "0" to the
// application-wide `Prefix_Length` (a longer year is not cut).
std::string Date_Year_Prefix(const std::string& date);
// The third and fourth digits of the year and the month padded to two
// digits: 2024-03-15 gives "2403".
std::string Date_Year_Month_Prefix(const std::string& date);

}  // namespace vdo
