// A station of the two-station return test: one program instance that
// saves a cash return of a quantity of one item against a source invoice
// as the return screen's save does, in one session transaction: the
// source's header row taken first, the return's header and line written,
// the source's returned value moved, its quantities checked again as they
// now stand, its returned and delivered quantities recomputed; the
// transaction commits only when every step passed.
//
// Usage: inv_return_station FOLDER ENGINE DATABASE COMPANY STATION SOURCE ITEM QTY
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company: its invoice tables and the source exist
//   STATION   1 to 9: the instance marker "T$SA0n", the user "S" + n and
//             the return "RET" + n
//   SOURCE    the cash invoice returned; ITEM and QTY the line given back
//             (at 10 a unit, no tax)
// Prints "status N" (0 saved, 1219 refused, another number for a
// failure). Exits 0 when it could run, 2 when it could not start.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "data/query.h"
#include "data/transactions.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/inv_schema.h"
#include "modules/dll_module.h"
#include "session/session.h"
#include "session/startup.h"

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

int exec(const std::string& session_id, vdo::TStringList sql, const std::vector<std::pair<std::string, std::string>>& values) {
  vdo::O_Query query;
  query.SQL() = std::move(sql);
  for (const auto& [name, value] : values) query.Params().Set_Text(name, value);
  return query.Exec_Query(session_id);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc != 9) {
    std::cerr << "usage: inv_return_station FOLDER ENGINE DATABASE COMPANY STATION SOURCE ITEM QTY\n";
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

  const std::string org_id = argv[6];
  const std::string item = argv[7];
  vdo::Decimal qty, value;
  Text2Dec(argv[8], qty);
  Dec_Mul(qty, Decimal::Of_Int(10), Decimal::kScale, value);
  const std::string ret_id = "RET" + station;
  const std::vector<Return_Line> lines = {{item, 0, "", qty, qty}};

  int rc = Start_Session_Trans(session_id);
  if (rc == 0) {
    rc = Lock_Return_Source(session_id, "CA", org_id);
    if (rc == 0)
      rc = exec(session_id,
                {"Insert Into &AR_INV_TBL (S_SERIAL, FLAG_TYPE, DOC_ID, DOC_DATE, DISTR_ID, ORG_INV_ID, VOU_SIGN, VOID,",
                 " NET_VAL, INV_NET_AFTER_TAX)",
                 "Values (:S_SERIAL, :FLAG_TYPE, :DOC_ID, :DOC_DATE, :DISTR_ID, :ORG_INV_ID, :VOU_SIGN, :VOID, :NET, :NET)"},
                {{"S_SERIAL", ret_id}, {"FLAG_TYPE", "RC"}, {"DOC_ID", ret_id}, {"DOC_DATE", "2024-03-15"},
                 {"DISTR_ID", "D1"}, {"ORG_INV_ID", org_id}, {"VOU_SIGN", "-1"}, {"VOID", "0"},
                 {"NET", Dec2Text(value)}});
    if (rc == 0)
      rc = exec(session_id,
                {"Insert Into &SA_INVOICES_ITEMS_TBL (S_SERIAL, DOC_TYPE, DOC_ID, ITEM_ID, GIFT_TYPE, QTY, ST_QTY,",
                 " PACK_UNITS, NET_VALUE, NET_TOTAL)",
                 "Values (:S_SERIAL, :DOC_TYPE, :DOC_ID, :ITEM_ID, :GIFT_TYPE, :QTY, :QTY, :UNITS, :PRICE, :NET)"},
                {{"S_SERIAL", ret_id + "-1"}, {"DOC_TYPE", "RC"}, {"DOC_ID", ret_id}, {"ITEM_ID", item},
                 {"GIFT_TYPE", "0"}, {"QTY", Dec2Text(qty)}, {"UNITS", "1"}, {"PRICE", "10"}, {"NET", Dec2Text(value)}});
    if (rc == 0) rc = Update_Org_Return_Value(session_id, "CA", org_id, value, '+');
    if (rc == 0) rc = Check_Return_Within_Source(session_id, "CA", org_id, lines);
    if (rc == 0) rc = Refresh_Source_Qtys(session_id, "CA", org_id);
    if (rc != 0) Set_Session_Error_No(session_id, rc);
    const int ended = End_Session_Trans(session_id);
    if (rc == 0) rc = ended;
  }
  std::cout << "status " << rc << std::endl;
  Stop_Session_Subsystem();
  return 0;
}
