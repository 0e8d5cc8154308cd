// A station of the tests of several programs on one database: one program
// instance that saves new records of the numbered item class
// (station_item.h), each save in a session transaction of its own, as a
// user at a workstation does.
//
// Usage: modules_station FOLDER ENGINE DATABASE PREFIX STATION COUNT
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   PREFIX    the test's prefix: the item table and the user id carry it
//   STATION   1 to 9: the instance marker "T$SA0n", the user PREFIX + "S" + n
//   COUNT     how many records to save
// Prints "table NAME", then a line "failed STATUS" for each save that
// failed, then "saved N of COUNT" (and, when a save failed, the program's
// error log). Exits 0 when every save succeeded, 1
// when one failed, 2 when the station could not start.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "core/globals.h"
#include "core/status.h"
#include "data/dict_load.h"
#include "data/table_names.h"
#include "data/transactions.h"
#include "session/session.h"
#include "session/startup.h"
#include "session/trans_log.h"
#include "station_item.h"

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 7) {
    std::cerr << "usage: modules_station FOLDER ENGINE DATABASE PREFIX STATION COUNT\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string prefix = argv[4];
  const std::string station = argv[5];
  const int count = std::atoi(argv[6]);
  std::filesystem::create_directories(folder);

  Set_Instance_Id("T$SA0" + station);
  Main_Data().single_session = true;
  if (Start_Session_Subsystem(folder) != 0) return 2;
  Register_Trans_Log_Schema();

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
  session->Setuser_id(prefix + "S" + station);

  O_Table_Info* table = testing_stations::Station_Item_Table(prefix);
  Add_Session_Dict(session_id, testing_stations::Station_Item_Dict(session_id, table));
  std::cout << "table " << Build_Absolute_Table_Name(session_id, table) << "\n";

  int saved = 0;
  for (int i = 0; i < count; ++i) {
    testing_stations::TC_Station_Item item;
    std::string error;
    if (item.create_session_class(session_id, error) != 0) {
      std::cerr << error << "\n";
      break;
    }
    item.Get_Prop("Item_Name")->SetAsText("S" + station + "-" + std::to_string(i));
    int rc = Start_Session_Trans(session_id);
    if (rc == 0) rc = item.Save2Disk();
    const int ended = End_Session_Trans(session_id);
    if (rc == 0) rc = ended;
    if (rc == 0)
      ++saved;
    else
      std::cout << "failed " << rc << "\n";
  }
  std::cout << "saved " << saved << " of " << count << std::endl;
  if (saved != count) {
    // What the failed saves wrote to the program's error log.
    std::ifstream log(folder + "ERRLog.Log");
    std::cout << log.rdbuf() << std::endl;
  }
  Free_Table_Info(table);
  Stop_Session_Subsystem();
  return saved == count ? 0 : 1;
}
