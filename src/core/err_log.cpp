// The error log: the default writer (the file "ERRLog.Log"), its registry,
// and the entry being written between Begin_Err_Log and End_Err_Log.
#include "core/err_log.h"

#include <fstream>

#include "core/date_text.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/trace.h"

namespace vdo {

namespace {

O_Err_Log_Writer& default_writer() {
  static O_Err_Log_Writer writer;
  return writer;
}

O_Err_Log_Writer* g_registered = nullptr;

// The entry being written by Begin_Err_Log ... End_Err_Log.
struct pending_err_log {
  bool open = false;
  std::string session_id;
  TStringList lines;
};

pending_err_log& err_log() {
  static pending_err_log entry;
  return entry;
}

}  // namespace

// A session without a data folder (every session while no session subsystem
// is registered) logs into the program folder, so that no entry is lost
// unseen; -1 when no folder is known or the file cannot be written.
int O_Err_Log_Writer::Write_Err_Log_Entry(const std::string& session_id, const TStringList& lines) {
  std::string folder = Get_Session_Path(session_id);
  if (folder.empty()) folder = Get_Main_Path();
  if (folder.empty()) return -1;
  std::ofstream file(Entry_Name_In(folder, "ERRLog.Log"), std::ios::binary | std::ios::app);
  if (!file) return -1;
  file << Err_Log_Entry_Text(session_id, lines);
  file.flush();
  return file ? 0 : -1;
}

O_Err_Log_Writer& Err_Log_Writer() { return g_registered != nullptr ? *g_registered : default_writer(); }

O_Err_Log_Writer* Register_Err_Log_Writer(O_Err_Log_Writer* writer) {
  O_Err_Log_Writer* previous = g_registered;
  g_registered = writer;
  return previous;
}

int Begin_Err_Log(const std::string& session_id) {
  if (err_log().open) End_Err_Log();
  err_log().open = true;
  err_log().session_id = session_id;
  err_log().lines.clear();
  return 0;
}

int Write_Err_Log_Line(const std::string& text) {
  if (!err_log().open) return -1;
  err_log().lines.push_back(text);
  return 0;
}

int Write_Err_Log_Lines(const TStringList& lines) {
  if (!err_log().open) return -1;
  err_log().lines.insert(err_log().lines.end(), lines.begin(), lines.end());
  return 0;
}

int End_Err_Log() {
  if (!err_log().open) return 0;
  pending_err_log entry = std::move(err_log());
  err_log() = pending_err_log{};
  return Err_Log_Writer().Write_Err_Log_Entry(entry.session_id, entry.lines);
}

int Write_Err_Log(const std::string& session_id, const std::string& text) {
  return Err_Log_Writer().Write_Err_Log_Entry(session_id, TStringList{text});
}

int Add_Err_Log(const std::string& session_id, const std::string& text) { return Write_Err_Log(session_id, text); }

std::string Err_Log_Entry_Text(const std::string& session_id, const TStringList& lines) {
  const T_Clock_Time now = Clock_Now();
  std::string text = std::string(200, '*') + "\r\n";
  text += "Company : " + Get_Session_Comp_Id(session_id) + "   User : " + Get_Session_User_Id(session_id) +
          "   Date : " + Make_Date_Text(now.Year, now.Month, now.Day) + "   Time : " + Time2Text(now) +
          "   Version : " + Main_Data().Version_No() + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text + std::string(200, '=') + "\r\n";
}

int Add_Session_Error_Text(const std::string&, const std::string&) { return 0; }

}  // namespace vdo
