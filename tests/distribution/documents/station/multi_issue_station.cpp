// A station of the two-station multi-invoice issue test: one program
// instance that fills a document of distributor D1's open credit invoices
// and saves it in one session transaction as the issue screen does (the
// invoices and items locked, the rows checked against a fresh reading and
// the store, the vouchers written, the checks repeated, DLV_QTY rewritten);
// the transaction commits only when every step passed.
//
// Usage: multi_issue_station FOLDER ENGINE DATABASE COMPANY STATION BARRIER
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company: its tables and rows exist already
//   STATION   1 to 9: the instance marker "T$SA0n" and the user "S" + n
//   BARRIER   a folder shared with the test. Each station writes "filled_n"
//             once its document is filled and waits for "save_n"; station 1
//             then writes "held_1" once its vouchers are written and waits
//             for "go"; any other station writes "ready_n" just before its
//             transaction begins.
// Prints "status N" (0 saved, else the refusal). Exits 0 when it could
// run, 2 when it could not start.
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
#include "distribution/documents/branch_stock.h"
#include "distribution/documents/multi_issue.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/shipments/shipments_schema.h"
#include "kit/station_session.h"
#include "modules/dll_module.h"
#include "session/periods.h"
#include "session/session.h"
#include "session/startup.h"

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 7) {
    std::cerr << "usage: multi_issue_station FOLDER ENGINE DATABASE COMPANY STATION BARRIER\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string company = argv[4];
  const std::string station = argv[5];
  const std::filesystem::path barrier = argv[6];

  if (!station::Start_Station(folder, station)) return 2;
  Register_Invoice_Schema();
  Register_Shipment_Record_Schema();
  Register_Branch_Stock_Schema();
  Register_Stock_Classes();
  std::string error;
  if (Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error) == nullptr) return 2;
  if (Register_Module_By_Id("ST", false) != 0) return 2;

  const std::string session_id = station::Connect_Station_Session(engine, argv[3], "S" + station, company);
  Get_Session_Periods(session_id, "SA")->SetYear_Start("2024-01-01");

  // The fill, as the screen makes it.
  std::vector<Open_Issue_Line> lines;
  int rc = Load_Open_Items(session_id, kDS_Multi_Issue_Screen, "D1", "", "CR", "", lines);
  if (rc == 0) rc = Remove_Short_Items(session_id, "D1", "S1", false, lines);
  Multi_Issue_Doc doc;
  doc.inv_type = "CR";
  doc.distr_id = "D1";
  doc.store_id = "S1";
  doc.vou_date = "2024-03-20";
  doc.ds_shipment = "SH1";
  for (const Open_Issue_Line& l : lines) {
    if (doc.invoices.empty() || doc.invoices.back() != l.doc_id) doc.invoices.push_back(l.doc_id);
    doc.rows.push_back(Multi_Issue_Row{l.doc_id, l.item_id, l.gift_type, l.rest, Decimal(), l.item_weight,
                                       l.item_bp, ""});
  }
  std::ofstream(barrier / ("filled_" + station)) << doc.rows.size();
  station::Wait_For_File(barrier / ("save_" + station));
  if (station == "1") {
    Set_Multi_Issue_Seam([&](const std::string& step) {
      if (step != "written") return;
      std::ofstream(barrier / "held_1") << "1";
      station::Wait_For_File(barrier / "go");
    });
  } else {
    std::ofstream(barrier / ("ready_" + station)) << station;
  }

  if (rc == 0) rc = Start_Session_Trans(session_id);
  if (rc == 0) {
    std::string short_item;
    // The screen's save: locks, checks against a fresh reading, the write
    // with its checks repeated, DLV_QTY.
    TStringList items;
    for (const Multi_Issue_Row& r : doc.rows) items.push_back(r.item_id);
    std::vector<Open_Issue_Line> fresh;
    rc = Lock_Issue_Invoices(session_id, doc.inv_type, doc.invoices, items);
    if (rc == 0) rc = Load_Open_Items(session_id, kDS_Multi_Issue_Screen, "D1", "", "CR", "", fresh);
    if (rc == 0) rc = Remove_Short_Items(session_id, "D1", "S1", false, fresh);
    if (rc == 0) rc = Check_Rest_Qty(fresh, doc.rows, "");
    if (rc == 0) rc = Check_Issued_Qty(session_id, doc, "", short_item);
    if (rc == 0)
      rc = Write_Multi_Issue(
          session_id, doc,
          [&](std::string& no) {
            no = "0000000" + station;
            return 0;
          },
          "", short_item);
    if (rc == 0) rc = Refresh_Invoices_Dlv_Qty(session_id, doc.inv_type, doc.invoices);
    if (rc != 0) Set_Session_Error_No(session_id, rc);
    const int ended = End_Session_Trans(session_id);
    if (rc == 0) rc = ended;
  }
  std::cout << "status " << rc << std::endl;
  Stop_Session_Subsystem();
  return 0;
}
