// A station of the two-station old-items test: one program instance that
// delivers 5 of distributor D1's old item A in one session transaction as
// the old-items issue's save does (the item locked, then the quantity
// spread over the open rows); the transaction commits only when every step
// passed.
//
// Usage: old_items_station FOLDER ENGINE DATABASE COMPANY STATION BARRIER
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company: its tables and rows exist already
//   STATION   1 to 9: the instance marker "T$SA0n" and the user "S" + n
//   BARRIER   a folder shared with the test. Station 1 writes "held_1" once
//             its rows are written and waits for "go"; any other station
//             waits for "save_n", then writes "ready_n" just before its
//             transaction begins.
// Prints "status N" (0 delivered, else the refusal). Exits 0 when it could
// run, 2 when it could not start.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/session_info.h"
#include "data/transactions.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/documents/old_items.h"
#include "distribution/invoices/inv_schema.h"
#include "kit/station_session.h"
#include "modules/dll_module.h"
#include "session/startup.h"

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 7) {
    std::cerr << "usage: old_items_station FOLDER ENGINE DATABASE COMPANY STATION BARRIER\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string company = argv[4];
  const std::string station = argv[5];
  const std::filesystem::path barrier = argv[6];

  if (!station::Start_Station(folder, station)) return 2;
  Register_Distr_Schema();
  Register_Invoice_Schema();
  Register_Branch_Stock_Schema();
  Register_Stock_Classes();
  std::string error;
  if (Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error) == nullptr) return 2;
  if (Register_Module_By_Id("ST", false) != 0) return 2;
  const std::string session_id = station::Connect_Station_Session(engine, argv[3], "S" + station, company);

  Decimal five;
  Text2Dec("5", five);
  const std::vector<Issue_Row> rows = {{"A", 0, five, {}}};
  if (station != "1") {
    station::Wait_For_File(barrier / ("save_" + station));
    std::ofstream(barrier / ("ready_" + station)) << station;
  }
  int rc = Start_Session_Trans(session_id);
  if (rc == 0) {
    std::string short_item;
    rc = Lock_Stock_Items(session_id, {"A"});
    if (rc == 0) rc = Mark_Old_Items_Delivered(session_id, "D1", rows, "", 1, short_item);
    if (station == "1") {
      std::ofstream(barrier / "held_1") << "1";
      station::Wait_For_File(barrier / "go");
    }
    if (rc != 0) Set_Session_Error_No(session_id, rc);
    const int ended = End_Session_Trans(session_id);
    if (rc == 0) rc = ended;
  }
  std::cout << "status " << rc << std::endl;
  Stop_Session_Subsystem();
  return 0;
}
