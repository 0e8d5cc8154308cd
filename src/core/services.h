// Session services that the core and the database layer need from the
// session subsystem above them: session values (company, user, site, paths,
// database driver, error number, unique ids), system parameters, the error
// log, the transaction state of a session (its error number, nesting depth
// and the connections a transaction covers), the scrambling of stored texts
// and streams, caption texts, and the dictionary entries, company records
// and fiscal periods a session has loaded.
//
// The core cannot depend on the session subsystem, so it declares the few
// services it uses as one small interface with a registry. The session
// subsystem registers its implementation at start-up; until then (and in the
// core's own tests) a default implementation answers what an unknown session
// answers: empty texts, 0, the driver "MSSQL", the system parameters'
// defaults, no connections. A test may register a fake and must restore the
// previous one.
//
// Callers use the free routines below (`Get_Session_Comp_Id`, ...), which
// forward to the registered instance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/lines.h"
#include "core/types.h"

namespace vdo {

class T_Stream;
class O_DB_Info;
struct T_DB_Data;
class O_comp_Dict_List;
class o_comp_dict_lists;

// The services of the session subsystem. Every member has a default that
// answers as for an unknown session; an implementation overrides what it
// knows. Session ids are texts; the empty id names the default session.
class O_Session_Services {
 public:
  O_Session_Services() = default;
  O_Session_Services(const O_Session_Services&) = delete;
  O_Session_Services& operator=(const O_Session_Services&) = delete;
  virtual ~O_Session_Services() = default;

  // ---- Session values (unknown session: "" / 0 / "MSSQL")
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
  // The session's data folder, ending in its separator so that file names
  // can be appended; "" for an unknown session.
  virtual std::string Get_Session_Path(const std::string& session_id);
  // The program folder, ending in "/". The default is the folder of the
  // running program.
  virtual std::string Get_Main_Path();
  // The error number last recorded for the session; 0 for none or an
  // unknown session.
  virtual int Get_Session_Error_No(const std::string& session_id);
  // A new unique id for the session's user (`New_Unique_Id_For` of the
  // user id; the empty user id for an unknown session). Every call advances
  // the unique-id counter.
  virtual std::string Get_Session_Unique_Id(const std::string& session_id);

  // ---- Transactions of a session
  // Records the session's error number (0 clears it). An unknown session
  // keeps nothing.
  virtual void Set_Session_Error_No(const std::string& session_id, int error_no);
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

  // ---- Connections of a session (the session keeps them; null for an
  // unknown session, the default)
  // The session's connection for a connection record, made and kept on
  // first use.
  virtual O_DB_Info* Get_DB_Info_By_DB_Data(const std::string& session_id, const T_DB_Data& data);
  // The session's forced connection when one is set; else the local
  // connection for LOC_DB_TYPE, the system connection for CONFIG_DB_TYPE and
  // SYS_DB_TYPE; else the connection of the module and company, made on
  // first use from their connection data; null when the session has no
  // connection data for them.
  virtual O_DB_Info* Get_Session_DB_Info(const std::string& session_id, const std::string& module_id,
                                         const std::string& comp_id, T_DB_TYPE db_type);

  // ---- System parameters
  // The text of the system parameter `param_id` of the session; the
  // application-wide parameters for an unknown session. The default answers
  // the parameters' initial values ("S_USE_CAPTION_TEXT" "1", the other
  // switches read here "0") and "" for any other id.
  virtual std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id);

  // ---- Error log
  // Appends one whole entry (its header, the lines, and the closing line) to
  // the session's error log. Returns 0 or an error number. The default
  // appends `Err_Log_Entry_Text` to the file "ERRLog.Log" (found without
  // regard to case, created when missing) in the session's data folder; a
  // session without a data folder logs into `Get_Main_Path()`. It returns -1
  // when no folder is known or the file cannot be written.
  virtual int Write_Err_Log_Entry(const std::string& session_id, const TStringList& lines);

  // ---- Scrambled and packed texts
  // The text scrambled by the system's own coding. The default leaves it
  // unchanged (no coding scheme is known below the session subsystem).
  virtual std::string Code_Text(const std::string& text);
  // The reverse of `Code_Text`: the plain text of a scrambled one. The
  // default leaves it unchanged, as `Code_Text` does.
  virtual std::string Decode_Text(const std::string& text);
  // The value of a stored text column when the database holds coded texts.
  // The default leaves it unchanged.
  virtual std::string Code_Data_Text(const std::string& text);
  // The whole content of the stream as text: mode 1 Base64, any other mode
  // the packed form. The default writes standard Base64 for every mode (in
  // lines of 76 characters joined by CR LF for mode 1, on one line
  // otherwise). The stream is read from its beginning.
  virtual std::string Stream_To_Text(int mode, T_Stream& stream);
  // Fills the stream with the content a text of `Stream_To_Text` in the same
  // mode describes, and rewinds it. Returns 0, or -1 when the text is not of
  // that form (the stream then holds what could be read).
  virtual int Text_To_Stream(int mode, const std::string& text, T_Stream& stream);

  // ---- Captions
  // The first / second language text of a caption key; the default text
  // when the key is unknown (the default implementation knows no key).
  virtual std::string Get_Caption_AText(const std::string& key, const std::string& default_text);
  virtual std::string Get_Caption_LText(const std::string& key, const std::string& default_text);

  // ---- Dictionaries, companies and fiscal periods of a session
  // A new list sharing the dictionary entries loaded for the session's
  // company; null for an unknown session (the default).
  virtual std::shared_ptr<O_comp_Dict_List> Get_Session_Comp_Dict_List(const std::string& session_id);
  // The session's own company lists of loaded dictionary entries (the
  // session keeps them; the dictionary layer finds, adds and fills entries
  // in them); null for an unknown session (the default).
  virtual o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& session_id);
  // The system prefix of the company record of the session, module and
  // company; "" when there is none (the default).
  virtual std::string Get_Company_System_Prefix(const std::string& session_id, const std::string& module_id,
                                                const std::string& comp_id);
  // The 1-based order of the fiscal year / the number of the fiscal period
  // holding the date, among the fiscal periods of the module and company;
  // 0 when no period holds it (the default).
  virtual int Get_Periods_Year_Order(const std::string& session_id, const std::string& module_id,
                                     const std::string& comp_id, const std::string& date);
  virtual int Get_Periods_Period_Num(const std::string& session_id, const std::string& module_id,
                                     const std::string& comp_id, const std::string& date);

  // ---- Security and the local database
  // "1" when the session's user is a super user for the module; "0" for an
  // unknown session (the default).
  virtual T_Logic Is_Super(const std::string& session_id, const std::string& module_id);
  // "1" when the local database's connection names a database; "0" when
  // none is defined (the default).
  virtual T_Logic Loc_DB_Is_Defined();
};

// ---- Registry

// The registered services; the default implementation when none is.
// Never null.
O_Session_Services& Session_Services();
// Registers `services` (not owned; it must outlive its registration) and
// returns the one registered before (null when the default was in use).
// Passing null goes back to the default implementation.
O_Session_Services* Register_Session_Services(O_Session_Services* services);

// ---- The default session

// The id of the process's default (main) session; "" until one is set.
const std::string& Default_Session_Id();
void Set_Default_Session_Id(const std::string& session_id);

// ---- Session values (forward to the registered services)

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
int Get_Session_Error_No(const std::string& session_id);
std::string Get_Session_Unique_Id(const std::string& session_id);

// ---- Transactions of a session (forward to the registered services)

void Set_Session_Error_No(const std::string& session_id, int error_no);
int Session_In_Transaction(const std::string& session_id);
void Set_Session_Trans_Depth(const std::string& session_id, int depth);
std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& session_id);

// ---- Connections of a session (forward to the registered services)

O_DB_Info* Get_DB_Info_By_DB_Data(const std::string& session_id, const T_DB_Data& data);
O_DB_Info* Get_Session_DB_Info(const std::string& session_id, const std::string& module_id,
                               const std::string& comp_id, T_DB_TYPE db_type);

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

// ---- Error log. An entry is begun, filled line by line and ended; it
// reaches the session's log as one whole entry when it ends. The statuses
// are informative: callers may ignore them.

// Begins an entry for the session (an entry still open is ended first).
int Begin_Err_Log(const std::string& session_id);
// Adds a line / lines to the open entry; -1 when no entry is open.
int Write_Err_Log_Line(const std::string& text);
int Write_Err_Log_Lines(const TStringList& lines);
// Ends the open entry and hands it to the log; 0 when no entry is open.
int End_Err_Log();
// One whole entry holding the text. `Add_Err_Log` is a second name.
int Write_Err_Log(const std::string& session_id, const std::string& text);
int Add_Err_Log(const std::string& session_id, const std::string& text);
// The text of one entry as the log file keeps it, each line ended by CR LF:
// a line of 200 "*"; a line naming the session's company and user, the
// date and time of the clock and the program version (`Version_No`); the
// entry's lines; a line of 200 "=".
std::string Err_Log_Entry_Text(const std::string& session_id, const TStringList& lines);
// Does nothing and returns 0.
int Add_Session_Error_Text(const std::string& session_id, const std::string& text);

// The lines of a text file (broken at CR LF, LF or CR); no line when the
// file is missing or cannot be read.
TStringList Load_Text_File(const std::string& path);

// ---- Scrambled and packed texts

std::string Code_Text(const std::string& text);
std::string Decode_Text(const std::string& text);
std::string Code_Data_Text(const std::string& text);
std::string Stream_To_Text(int mode, T_Stream& stream);
int Text_To_Stream(int mode, const std::string& text, T_Stream& stream);

// ---- Captions

std::string Get_Caption_AText(const std::string& key, const std::string& default_text);
std::string Get_Caption_LText(const std::string& key, const std::string& default_text);

// ---- Dictionaries, companies and fiscal periods (forward to the services)

std::shared_ptr<O_comp_Dict_List> Get_Session_Comp_Dict_List(const std::string& session_id);
o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& session_id);
std::string Get_Company_System_Prefix(const std::string& session_id, const std::string& module_id,
                                      const std::string& comp_id);
int Get_Periods_Year_Order(const std::string& session_id, const std::string& module_id,
                           const std::string& comp_id, const std::string& date);
int Get_Periods_Period_Num(const std::string& session_id, const std::string& module_id,
                           const std::string& comp_id, const std::string& date);

// ---- Security and the local database (forward to the services)

T_Logic Is_Super(const std::string& session_id, const std::string& module_id);
T_Logic Loc_DB_Is_Defined();

}  // namespace vdo
