// The error log: entries framed by a line of 200 "*" and a line of 200 "=",
// headed by the session's company and user, the date and time and the
// program version, appended to "ERRLog.Log" in the session's data folder.
//
// Where an entry ends up is the session subsystem's to decide, so the core
// declares one small writer interface with a registry; the default writer
// appends to the file described below. Entries never carry passwords.
#pragma once

#include <string>

#include "core/lines.h"

namespace vdo {

class O_Err_Log_Writer {
 public:
  O_Err_Log_Writer() = default;
  O_Err_Log_Writer(const O_Err_Log_Writer&) = delete;
  O_Err_Log_Writer& operator=(const O_Err_Log_Writer&) = delete;
  virtual ~O_Err_Log_Writer() = default;

  // Appends one whole entry (its header, the lines, and the closing line) to
  // the session's error log. Returns 0 or an error number. The default
  // appends `Err_Log_Entry_Text` to the file "ERRLog.Log" (found without
  // regard to case, created when missing) in the session's data folder; a
  // session without a data folder logs into `Get_Main_Path()`. It returns -1
  // when no folder is known or the file cannot be written.
  virtual int Write_Err_Log_Entry(const std::string& session_id, const TStringList& lines);
};

// The registered writer; the default one when none is. Never null.
O_Err_Log_Writer& Err_Log_Writer();
// Registers `writer` (not owned) and returns the one registered before (null
// for the default). Passing null goes back to the default.
O_Err_Log_Writer* Register_Err_Log_Writer(O_Err_Log_Writer* writer);

// An entry is begun, filled line by line and ended; it reaches the session's
// log as one whole entry when it ends. The statuses are informative:
// callers may ignore them.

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

}  // namespace vdo
