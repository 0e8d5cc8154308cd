// A station of the two-station stock test: one program instance that, in
// one session transaction, writes an invoice's stock voucher issuing a
// quantity of one item and checks the store's balance again after its
// lines, as the invoice screen's save does; the transaction commits only
// when the check passed.
//
// Usage: inv_stock_station FOLDER ENGINE DATABASE COMPANY STATION ITEM QTY
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company: its stock tables exist already
//   STATION   1 to 9: the instance marker "T$SA0n", the user "S" + n, the
//             invoice "INV" + n and its voucher "V" + n
// Prints "status N" (0 saved, 1001 refused for stock, another number for a
// failure). Exits 0 when it could run, 2 when it could not start.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/session_info.h"
#include "data/transactions.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/invoices/inv_save.h"
#include "distribution/invoices/inv_schema.h"
#include "modules/dll_module.h"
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
  if (argc != 8) {
    std::cerr << "usage: inv_stock_station FOLDER ENGINE DATABASE COMPANY STATION ITEM QTY\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string company = argv[4];
  const std::string station = argv[5];
  std::filesystem::create_directories(folder);

  Set_Instance_Id("T$SA0" + station);
  Main_Data().single_session = true;
  if (Start_Session_Subsystem(folder) != 0) return 2;
  Register_Invoice_Schema();
  Register_Stock_Classes();
  std::string error;
  if (Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error) == nullptr) return 2;
  if (Register_Module_By_Id("ST", false) != 0) return 2;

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
  session->Setuser_id("S" + station);
  session->Setcomp_id(company);

  Inv_Stock_Source source;
  source.inv_type = "CA";
  source.doc_id = "INV" + station;
  source.doc_date = "2024-03-15";
  source.store_id = "S1";
  source.distr_id = "D" + station;
  source.voucher_id = "V" + station;
  Decimal qty;
  Text2Dec(argv[7], qty);
  source.lines.push_back({argv[6], "0", qty, Decimal::Of_Int(1), Decimal::Of_Int(1), Decimal()});

  int rc = Start_Session_Trans(session_id);
  if (rc == 0) {
    Inv_Stock_Result result;
    rc = Save_Inv_Stock_Voucher(session_id, source, result);
    std::vector<std::pair<std::string, Decimal>> shortages;
    if (rc == 0) rc = Recheck_Store_Balance(session_id, source.store_id, {argv[6]}, shortages);
    if (rc != 0) Set_Session_Error_No(session_id, rc);
    const int ended = End_Session_Trans(session_id);
    if (rc == 0) rc = ended;
  }
  std::cout << "status " << rc << std::endl;
  Stop_Session_Subsystem();
  return 0;
}
