// What every station program of a two-station test does before its own
// work: start as an instance of its own on its own program folder, then
// connect the default session to the test's database; and the bounded wait
// for a file the test or the other station writes.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "core/globals.h"
#include "core/session_info.h"
#include "session/session.h"
#include "session/startup.h"

namespace vdo::station {

inline std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Bounded, so that a station whose partner died does not hang.
inline void Wait_For_File(const std::filesystem::path& file) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
}

// The instance marker "T$SA0" + station, single-session mode and the
// session subsystem on `folder` (made when missing, ends in "/"). False
// when the subsystem cannot start.
inline bool Start_Station(const std::string& folder, const std::string& station) {
  std::filesystem::create_directories(folder);
  Set_Instance_Id("T$SA0" + station);
  Main_Data().single_session = true;
  return Start_Session_Subsystem(folder) == 0;
}

// The default session on the test's database, as `user` of `company`:
// ENGINE "SQLITE" (`database` is the file) or "MYSQL" (the test server of
// the VDO_TEST_MYSQL_* variables; `database` is not used). Its id.
inline std::string Connect_Station_Session(const std::string& engine, const std::string& database,
                                           const std::string& user, const std::string& company) {
  T_DB_Data record;
  record.Driver_Name = engine;
  if (engine == "SQLITE") {
    record.Sql_DB_Name = database;
  } else {
    const std::string port = Env("VDO_TEST_MYSQL_PORT");
    record.Server_Name = Env("VDO_TEST_MYSQL_HOST") + (port.empty() ? "" : ":" + port);
    record.Sql_DB_Name = Env("VDO_TEST_MYSQL_DB");
    record.User_Name = Env("VDO_TEST_MYSQL_USER");
    record.Password = Env("VDO_TEST_MYSQL_PASSWORD");
  }
  o_session* session = Default_Session();
  record.DB_Path = session->path();
  session->sys_db_info()->assign_from_db_data(record);
  session->Setuser_id(user);
  session->Setcomp_id(company);
  return Default_Session_Id();
}

}  // namespace vdo::station
