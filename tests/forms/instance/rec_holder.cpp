// A program instance of the record-in-use tests: it holds its instance
// marker for as long as it runs and registers one code when told to.
//
// Usage: forms_rec_holder FOLDER DATABASE MARKER_DIR INSTANCE COMPANY USER CODE
//   FOLDER      the program folder of this instance (made when missing)
//   DATABASE    the SQLite file of the system tables
//   MARKER_DIR  the data path whose instance marker INSTANCE it takes
//   COMPANY, USER  the session's company and user
//   CODE        the code of dictionary "RU_DOC" it registers for screen
//               "RU_FORM"
// Prints "ready" once the marker is held; each line "lock" read from the
// standard input registers the code and prints "lock STATUS"; the end of
// the input ends the run (and the marker's lock). Exit 2 when it cannot
// start.
#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/globals.h"
#include "forms/engine/rec_in_use.h"
#include "session/basic_session.h"
#include "session/instance_marker.h"
#include "session/session.h"
#include "session/startup.h"

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 8) {
    std::cerr << "usage: forms_rec_holder FOLDER DATABASE MARKER_DIR INSTANCE COMPANY USER CODE\n";
    return 2;
  }
  QCoreApplication app(argc, argv);
  const std::string folder = std::string(argv[1]) + "/";
  std::filesystem::create_directories(folder);
  O_Instance_Marker marker;
  if (marker.Take(std::string(argv[3]) + "/" + argv[4]) != 0) return 2;
  Set_Instance_Id(argv[4]);
  Main_Data().single_session = true;
  if (Start_Session_Subsystem(folder) != 0) return 2;
  T_DB_Data record;
  record.Driver_Name = "SQLITE";
  record.Sql_DB_Name = argv[2];
  o_session* session = Default_Session();
  const std::string session_id = Default_Session_Id();
  record.DB_Path = session->path();
  session->sys_db_info()->assign_from_db_data(record);
  Set_Session_Comp_Id(session_id, argv[5]);
  Set_Session_User_Id(session_id, argv[6]);

  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);)
    if (line == "lock") std::cout << "lock " << Lock_Rec(session_id, "DS", "RU_DOC", "RU_FORM", argv[7]) << std::endl;
  Stop_Session_Subsystem();
  return 0;
}
