// A station of the two-station delivery test: one program instance that,
// round after round, lists shipment "R" + round as the counter clerk does
// (it reads status "2") and saves a delivery of it to its own receiver,
// each save in a session transaction of its own. Before each save it waits
// for the other station to reach the same round, so both save at the same
// moment.
//
// Usage: ship_station FOLDER ENGINE DATABASE COMPANY STATION ROUNDS BARRIER
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company: its shipment tables exist already
//   STATION   1 or 2: the instance marker "T$SA0n", the user "W" + COMPANY
//             + n, the receiver "RCV" + n
//   ROUNDS    how many shipments to race for
//   BARRIER   a folder both stations share: "sN_rI" says station N is at
//             round I
//   a last "return" or "collect" races those steps instead; "renumber"
//   renumbers shipment "R" + round to "R" + round + "S" + STATION (a
//   station that finds it renumbered already answers 20052)
// Prints "round I STATUS" for each round, then "done". Exits 0 when every
// save succeeded or was refused with -1176, 1 otherwise, 2 when the station
// could not start.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "core/globals.h"
#include "core/status.h"
#include "data/db_info.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "data/transactions.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/shipments/ship_renumber.h"
#include "distribution/shipments/ship_trans.h"
#include "distribution/shipments/shipments_schema.h"
#include "session/session.h"
#include "session/startup.h"

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 8 && argc != 9) {
    std::cerr << "usage: ship_station FOLDER ENGINE DATABASE COMPANY STATION ROUNDS BARRIER [return|collect|branch]\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string company = argv[4];
  const std::string station = argv[5];
  const int rounds = std::atoi(argv[6]);
  const std::filesystem::path barrier = argv[7];
  // An eighth argument "return": the stations return delivered shipments.
  const bool returning = argc > 8 && std::string(argv[8]) == "return";
  // Or "collect": the stations collect the payment of delivered shipments.
  const bool collecting = argc > 8 && std::string(argv[8]) == "collect";
  // Or "branch": the stations hand "701" shipments to their own branch
  // receiver "BRC" + STATION.
  const bool branch = argc > 8 && std::string(argv[8]) == "branch";
  // Or "renumber": the stations give the same shipment two new numbers.
  const bool renumbering = argc > 8 && std::string(argv[8]) == "renumber";
  const std::string other = station == "1" ? "2" : "1";
  std::filesystem::create_directories(folder);

  Set_Instance_Id("T$SA0" + station);
  Main_Data().single_session = true;
  if (Start_Session_Subsystem(folder) != 0) return 2;
  Register_Distr_Schema();
  Register_Shipment_Record_Schema();
  Register_Shipment_Trans_Class();
  std::string error;
  if (Register_DS_SYSTEM(false, error) != 0) {
    std::cerr << error << "\n";
    return 2;
  }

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
  session->Setuser_id("W" + company + station);
  session->Setcomp_id(company);
  DS_Globals().Branch_Prefix = "";

  bool all_known = true;
  for (int round = 0; round < rounds; ++round) {
    std::ofstream(barrier / ("s" + station + "_r" + std::to_string(round))) << station;
    // Spins (yielding) until the other station stands at this round too.
    while (!std::filesystem::exists(barrier / ("s" + other + "_r" + std::to_string(round))))
      std::this_thread::yield();
    if (renumbering) {
      const std::string id = "R" + std::to_string(round);
      int rc = Start_Session_Trans(session_id);
      if (rc == 0) rc = Renumber_Shipments(session_id, {{id, id + "S" + station}});
      if (rc != 0) Set_Session_Error_No(session_id, rc);
      const int ended = End_Session_Trans(session_id);
      if (rc == 0) rc = ended;
      if (rc != 0 && rc != kErr_Rec_Changed && rc != kDS_No_Shipment_No) all_known = false;
      std::cout << "round " << round << " " << rc << "\n";
      continue;
    }
    Ship_Step_Doc doc;
    doc.date = "2024-03-20";
    if (branch) {
      doc.step = Ship_Step::branch_deliver;
      doc.receiver = "BRC" + station;
      doc.items = {{"R" + std::to_string(round), "701", "", ""}};
    } else if (collecting) {
      doc.step = Ship_Step::collect;
      doc.receiver = "RCV";
      doc.items = {{"R" + std::to_string(round), "3", "", ""}};
    } else if (returning) {
      // Both stations take back the shipment their one receiver brings.
      doc.step = Ship_Step::return_delivery;
      doc.receiver = "RCV";
      doc.items = {{"R" + std::to_string(round), "3", "", ""}};
    } else {
      doc.step = Ship_Step::deliver;
      doc.receiver = "RCV" + station;
      doc.items = {{"R" + std::to_string(round), "2", "", ""}};
    }
    const int rc = write_shipment_step(session_id, doc);
    if (rc != 0 && rc != kErr_Rec_Changed) all_known = false;
    std::cout << "round " << round << " " << rc << "\n";
  }
  std::cout << "done" << std::endl;
  Stop_Session_Subsystem();
  return all_known ? 0 : 1;
}
