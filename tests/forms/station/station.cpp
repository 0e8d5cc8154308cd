// A station of the tests of several screens saving on one database: one
// program instance whose document screen (station_doc.h) saves new records,
// each through the screen's save cycle, as a user at a workstation does.
//
// Usage: forms_station FOLDER ENGINE DATABASE PREFIX STATION COUNT
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   PREFIX    the test's prefix: the document table carries it
//   STATION   1 to 9: the instance marker "T$SF0n"
//   COUNT     how many records to save
// Prints "failed STATUS" for each save that failed, then "saved N of
// COUNT". Exits 0 when every save succeeded, 1 when one failed, 2 when the
// station could not start.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "core/globals.h"
#include "data/dict_load.h"
#include "session/session.h"
#include "session/startup.h"
#include "station_doc.h"

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 7) {
    std::cerr << "usage: forms_station FOLDER ENGINE DATABASE PREFIX STATION COUNT\n";
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string prefix = argv[4];
  const std::string station = argv[5];
  const int count = std::atoi(argv[6]);
  std::filesystem::create_directories(folder);

  Set_Instance_Id("T$SF0" + station);
  Main_Data().single_session = true;
  if (Start_Session_Subsystem(folder) != 0) return 2;

  T_DB_Data record;
  record.Driver_Name = engine;
  if (engine == "SQLITE") {
    record.Sql_DB_Name = argv[3];
  } else {
    const std::string port = env("VDO_TEST_MYSQL_PORT");
    record.Server_Name = env("VDO_TEST_MYSQL_HOST") + (port.empty() ? "" : ":" + port);
    record.Sql_DB_Name = env("VDO_TEST_MYSQL_DB");
    record.User_Name = env("VDO_TEST_MYSQL_USER");
    record.Password = env("VDO_TEST_MYSQL_PASSWORD");
  }
  o_session* session = Default_Session();
  const std::string session_id = Default_Session_Id();
  record.DB_Path = session->path();
  session->sys_db_info()->assign_from_db_data(record);

  O_Table_Info* table = testing_stations::Station_Doc_Table(prefix);
  Add_Session_Dict(session_id, testing_stations::Station_Doc_Dict(session_id, table));

  int saved = 0;
  for (int i = 0; i < count; ++i) {
    auto screen = testing_stations::Station_Doc_Screen(table, "S" + station + "-" + std::to_string(i));
    const int rc = screen->do_Save_Form_Data();
    if (rc == 0)
      ++saved;
    else
      std::cout << "failed " << rc << "\n";
  }
  std::cout << "saved " << saved << " of " << count << std::endl;
  Free_Table_Info(table);
  Stop_Session_Subsystem();
  return saved == count ? 0 : 1;
}
