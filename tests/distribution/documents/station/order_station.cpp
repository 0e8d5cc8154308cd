// A station of the two-station reservation test: one program instance that
// saves a sales order's reservation of one item in one session transaction
// as the order screen's save does (lock, old voucher out, new voucher in,
// the re-check); the transaction commits only when the re-check passed.
//
// Usage: order_station FOLDER ENGINE DATABASE COMPANY STATION ITEM QTY BARRIER
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company: its tables exist already
//   STATION   1 to 9: the instance marker "T$SA0n", the user "S" + n and
//             the distributor "D" + n
//   BARRIER   a folder shared with the test. Station 1 writes "held_1" once
//             its voucher is written and waits for "go" before its
//             re-check; any other station writes "ready_n" just before its
//             transaction begins.
// Prints "status N" (0 saved, 1001 refused for stock, another number for a
// failure). Exits 0 when it could run, 2 when it could not start.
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
#include "distribution/documents/reservation_vou.h"
#include "distribution/documents/sales_order.h"
#include "distribution/invoices/inv_schema.h"
#include "kit/station_session.h"
#include "modules/dll_module.h"
#include "session/session.h"
#include "session/startup.h"

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 9) {
    std::cerr << "usage: order_station FOLDER ENGINE DATABASE COMPANY STATION ITEM QTY BARRIER\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string company = argv[4];
  const std::string station = argv[5];
  const std::filesystem::path barrier = argv[8];

  if (!station::Start_Station(folder, station)) return 2;
  Register_Invoice_Schema();
  Register_Reservation_Schema();
  Register_Stock_Classes();
  Register_Reservation_Classes();
  std::string error;
  if (Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error) == nullptr) return 2;
  if (Register_Module_By_Id("ST", false) != 0) return 2;

  const std::string session_id = station::Connect_Station_Session(engine, argv[3], "S" + station, company);

  Sales_Order_Reservation order;
  order.doc_date = "2024-03-15";
  order.store_id = "S1";
  order.distr_id = "D" + station;
  order.so_inv_type = "CA";
  Decimal qty;
  Text2Dec(argv[7], qty);
  order.lines.push_back({argv[6], qty, "0"});
  if (station == "1") {
    Set_Reservation_Seam([&] {
      std::ofstream(barrier / "held_1") << "1";
      station::Wait_For_File(barrier / "go");
    });
  } else {
    std::ofstream(barrier / ("ready_" + station)) << station;
  }

  int rc = Start_Session_Trans(session_id);
  if (rc == 0) {
    std::string short_item;
    rc = Rebuild_Reservation(session_id, "S", order, short_item);
    if (rc != 0) Set_Session_Error_No(session_id, rc);
    const int ended = End_Session_Trans(session_id);
    if (rc == 0) rc = ended;
  }
  std::cout << "status " << rc << std::endl;
  Stop_Session_Subsystem();
  return 0;
}
