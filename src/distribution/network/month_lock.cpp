// The hold of a monthly bonus run on its period (see month_lock.h).
#include "distribution/network/month_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "session/platform.h"

namespace vdo {
namespace {

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string now_text() {
  const T_Clock_Time t = Clock_Now();
  return std::to_string(t.Year) + "-" + two(t.Month) + "-" + two(t.Day) + " " + two(t.Hour) + ":" + two(t.Minute) +
         ":" + two(t.Second);
}

// A name part of plain letters, digits and "_" (anything else "_").
std::string plain(const std::string& text) {
  std::string out = Trim_Text(text);
  for (char& c : out)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = '_';
  return out;
}

std::string read_all(int fd) {
  std::string text;
  char buffer[256];
  if (lseek(fd, 0, SEEK_SET) != 0) return text;
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return Trim_Text(text);
}

// The server's named lock, asked on the connection of the distributors'
// table (where the run writes): 1 taken, 0 held elsewhere, -1 not asked.
int server_lock(const std::string& session_id, const std::string& name, bool take) {
  O_DB_Info* db = Get_Table_DB_Info(session_id, Get_Table_Info(session_id, "DS_DISTR_TBL"));
  if (db == nullptr) return -1;
  O_Query query;
  O_Query_Params params;
  params.Set_Text("LOCK_NAME", name);
  const TStringList lines = {take ? "Select GET_LOCK(:LOCK_NAME, 0) As GOT" : "Select RELEASE_LOCK(:LOCK_NAME) As GOT"};
  if (Run_Sql_Lines(session_id, lines, nullptr, &params, false, &query, db) != 0 || query.Eof()) return -1;
  return query.AsInt("GOT") == 1 ? 1 : 0;
}

}  // namespace

int O_Month_Run_Lock::Acquire(const std::string& session_id, const std::string& period_no) {
  Release();
  Holder.clear();
  const std::string key = plain(Get_Session_Comp_Id(session_id)) + "_" + plain(period_no);
  std::string folder = Get_Session_Path(session_id);
  if (Trim_Text(folder).empty()) folder = Get_Main_Path();
  if (Trim_Text(folder).empty()) folder = ".";
  if (!folder.empty() && folder.back() != '/') folder += "/";
  const std::string file = folder + "MONTH_CALC_" + key + ".LCK";
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return kErr_Database;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    Holder = read_all(fd);
    close(fd);
    return errno == EWOULDBLOCK ? kErr_Rec_In_Use : kErr_Database;
  }
  // A server that holds named locks also keeps runs of other stations that
  // reach it from another folder out.
  if (Dialect_Of(Get_Session_Native_Driver(session_id)).named_locks) {
    const std::string name = "vdo_month_calc_" + key;
    const int got = server_lock(session_id, name, true);
    if (got != 1) {
      Holder = read_all(fd);
      flock(fd, LOCK_UN);
      close(fd);
      return got == 0 ? kErr_Rec_In_Use : kErr_Database;
    }
    f_server_lock = name;
  }
  const std::string details =
      "user " + Get_Session_User_Id(session_id) + ", station " + Get_Computer_Name() + ", since " + now_text();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, details.data(), details.size(), 0) != static_cast<ssize_t>(details.size())) {
    flock(fd, LOCK_UN);
    close(fd);
    if (!f_server_lock.empty()) server_lock(session_id, f_server_lock, false);
    f_server_lock.clear();
    return kErr_Database;
  }
  f_session = session_id;
  f_fd = fd;
  return 0;
}

void O_Month_Run_Lock::Release() {
  if (f_fd < 0) return;
  if (!f_server_lock.empty()) server_lock(f_session, f_server_lock, false);
  f_server_lock.clear();
  // The details go with the hold: a stale text is never shown.
  const int truncated = ftruncate(f_fd, 0);
  (void)truncated;
  flock(f_fd, LOCK_UN);
  close(f_fd);
  f_fd = -1;
}

}  // namespace vdo
