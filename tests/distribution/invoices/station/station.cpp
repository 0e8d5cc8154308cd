// A station of the invoice numbering test: one program instance that saves
// cash invoices of one line through the invoice voucher, each in a session
// transaction of its own, as a cashier does.
//
// Usage: invoices_station FOLDER ENGINE DATABASE COMPANY STATION COUNT
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company: its invoice tables exist already
//   STATION   1 to 9: the instance marker "T$SA0n", the user "S" + n
//   COUNT     how many invoices to save
// Prints "headers NAME" and "lines NAME" (the physical tables), a line
// "failed STATUS MESSAGE" for each save that failed, then "saved N of
// COUNT". Exits 0 when every save succeeded, 1 when one failed, 2 when the
// station could not start.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "core/globals.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/transactions.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/invoices/inv_voucher.h"
#include "modules/detail_class.h"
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
  if (argc != 7) {
    std::cerr << "usage: invoices_station FOLDER ENGINE DATABASE COMPANY STATION COUNT\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string company = argv[4];
  const std::string station = argv[5];
  const int count = std::atoi(argv[6]);
  std::filesystem::create_directories(folder);

  Set_Instance_Id("T$SA0" + station);
  Main_Data().single_session = true;
  if (Start_Session_Subsystem(folder) != 0) return 2;
  Register_Invoice_Schema();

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
  DS_Globals().Branch_Prefix = "B1";
  std::unique_ptr<TC_SA_Params> params = Create_SA_Params(session_id);
  if (!params) return 2;
  params->Set_Param_Text("DS_INV_TAX_PERCENT", "14");
  params->Set_Param_Text("DS_GENERATE_TAX_INV", "1");

  std::cout << "headers " << Build_Absolute_Table_Name(session_id, Find_Table_Info_By_Name("AR_INV_TBL")) << "\n";
  std::cout << "lines " << Build_Absolute_Table_Name(session_id, Find_Table_Info_By_Name("SA_INVOICES_ITEMS_TBL"))
            << "\n";
  int saved = 0;
  for (int i = 0; i < count; ++i) {
    std::string error;
    std::unique_ptr<TC_DS_ABS_INV> inv = Create_DS_ABS_INV(session_id, "SA", "CA", error);
    if (!inv) {
      std::cout << "failed creation " << error << "\n";
      break;
    }
    inv->Params = params.get();
    inv->set_prop_astext("DISTR_ID", "D" + station);
    inv->Get_Prop("Doc_Date")->SetAsDate("2024-03-15");
    inv->set_prop_astext("STORE_ID", "S1");
    // The line's item names its station and number: each line is found
    // under its own header afterwards.
    O_Abs_Detail_Class& items = inv->Items();
    const int row = items.Add_Empty_Row() - 1;
    items.Get_Col("ITEM_ID")->Set_AsText(row, "S" + station + "-" + std::to_string(i));
    items.Get_Col("Qty")->Set_AsNum(row, 1);
    items.Get_Col("Total_Price")->Set_AsText(row, "10.5");
    inv->set_prop_astext("TOTAL_VAL", "10.5");
    inv->set_prop_astext("NET_VAL", "10.5");
    int rc = Start_Session_Trans(session_id);
    if (rc == 0) rc = inv->Save2Disk();
    const int ended = End_Session_Trans(session_id);
    if (rc == 0) rc = ended;
    if (rc == 0)
      ++saved;
    else
      std::cout << "failed " << rc << " " << inv->Last_Error << "\n";
  }
  std::cout << "saved " << saved << " of " << count << std::endl;
  params.reset();
  Stop_Session_Subsystem();
  return saved == count ? 0 : 1;
}
