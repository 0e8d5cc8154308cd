// A station of the two-station compensation test: one program instance that
// compensates a shortage of one item on one credit invoice in one session
// transaction, as the compensation screen's save does.
//
// Usage: compensation_station FOLDER ENGINE DATABASE COMPANY STATION INVOICE ITEM QTY BARRIER
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company: its tables exist already
//   STATION   1 to 9: the instance marker "T$SA0n" and the user "S" + n
//   BARRIER   a folder shared with the test. Station 1 writes "held_1" once
//             its quantities are lowered and waits for "go" before it goes
//             on to the damage voucher and the commit; any other station
//             writes "ready_n" just before its transaction begins.
// Prints "status N" (0 compensated, another number for a failure). Exits 0
// when it could run, 2 when it could not start.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "core/globals.h"
#include "core/session_info.h"
#include "data/transactions.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/compensation.h"
#include "distribution/documents/damage_vou.h"
#include "distribution/invoices/inv_schema.h"
#include "kit/station_session.h"
#include "modules/dll_module.h"
#include "session/session.h"
#include "session/startup.h"

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 10) {
    std::cerr << "usage: compensation_station FOLDER ENGINE DATABASE COMPANY STATION INVOICE ITEM QTY BARRIER\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string company = argv[4];
  const std::string station = argv[5];
  const std::filesystem::path barrier = argv[9];

  if (!station::Start_Station(folder, station)) return 2;
  Register_Invoice_Schema();
  Register_Compensation_Schema();
  Register_Stock_Classes();
  Register_Damage_Classes();
  std::string error;
  if (Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error) == nullptr) return 2;
  if (Register_Module_By_Id("ST", false) != 0) return 2;

  const std::string session_id = station::Connect_Station_Session(engine, argv[3], "S" + station, company);

  O_Data_Table rows;
  Decimal qty;
  Text2Dec(argv[8], qty);
  Add_Compensation_Row(rows, "CR", argv[6], "", argv[7], qty, kCompensate_Shortage, "CMP" + station);
  if (station == "1") {
    Set_Damage_Voucher_Seam([&] {
      std::ofstream(barrier / "held_1") << "1";
      station::Wait_For_File(barrier / "go");
      return 0;
    });
  } else {
    std::ofstream(barrier / ("ready_" + station)) << station;
  }

  int rc = Start_Session_Trans(session_id);
  if (rc == 0) {
    std::string damage;
    rc = Compensate_Shipment_Items(session_id, "S1", rows, foSave, damage);
    if (rc != 0) Set_Session_Error_No(session_id, rc);
    const int ended = End_Session_Trans(session_id);
    if (rc == 0) rc = ended;
  }
  std::cout << "status " << rc << std::endl;
  Stop_Session_Subsystem();
  return 0;
}
