// A station of the two-station payment receipt tests: one program instance
// that saves or deletes one receipt in one session transaction, as the
// receipt screen's save and delete do.
//
// Usage: receipt_station FOLDER ENGINE DATABASE COMPANY STATION MODE DOC INV AMOUNT LOADED_INV LOADED_AMOUNT BARRIER
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company: its tables exist already
//   STATION   1 to 9: the instance marker "T$SA0n" and the user "S" + n
//   MODE      "new" (a new receipt), "edit" (a loaded one changed) or
//             "delete" (a loaded one deleted)
//   DOC       the receipt; INV and AMOUNT what it pays after the save;
//             LOADED_INV and LOADED_AMOUNT what it paid when loaded
//   BARRIER   a folder shared with the test. Station 1 writes "held_1" once
//             its payment is moved and waits for "go" before its commit;
//             any other station writes "ready_n" just before its
//             transaction begins.
// Prints "status N" (0 done, another number for a refusal or failure).
// Exits 0 when it could run, 2 when it could not start.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/decimal.h"
#include "distribution/documents/payment_receipt.h"
#include "distribution/invoices/inv_schema.h"
#include "kit/station_session.h"
#include "receipt_steps.h"
#include "session/startup.h"

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 13) {
    std::cerr << "usage: receipt_station FOLDER ENGINE DATABASE COMPANY STATION MODE DOC INV AMOUNT LOADED_INV "
                 "LOADED_AMOUNT BARRIER\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string station = argv[5];
  const std::string mode = argv[6];
  const std::string doc = argv[7];
  const std::filesystem::path barrier = argv[12];
  Receipt_Payment now{argv[8], Decimal()}, loaded{argv[10], Decimal()};
  if (Text2Dec(argv[9], now.amount) != 0 || Text2Dec(argv[11], loaded.amount) != 0) return 2;

  if (!station::Start_Station(folder, station)) return 2;
  Register_Invoice_Schema();
  Register_Payment_Receipt_Schema();
  const std::string session_id = station::Connect_Station_Session(argv[2], argv[3], "S" + station, argv[4]);

  std::function<void()> hold;
  if (station == "1") {
    hold = [&] {
      std::ofstream(barrier / "held_1") << "1";
      station::Wait_For_File(barrier / "go");
    };
  } else {
    std::ofstream(barrier / ("ready_" + station)) << station;
  }
  int rc = 0;
  if (mode == "delete") rc = testing_receipts::Delete_Receipt(session_id, doc, loaded, hold);
  else rc = testing_receipts::Save_Receipt(session_id, doc, mode == "edit" ? &loaded : nullptr, now, hold);
  std::cout << "status " << rc << std::endl;
  Stop_Session_Subsystem();
  return 0;
}
