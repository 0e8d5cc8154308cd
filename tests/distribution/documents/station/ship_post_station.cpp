// A station of the two-station posting test: one program instance that
// posts the shipment documents of a date range to the general ledger on
// the test's company. After its load it says so in the shared folder and
// waits for the other station's load, so that both claim documents they
// both saw.
//
// Usage: ship_post_station FOLDER ENGINE DATABASE COMPANY STATION BARRIER FROM TO [remove]
//   FOLDER    the program folder of this instance (made when missing)
//   ENGINE    "SQLITE" (DATABASE: the file) or "MYSQL" (the test server of
//             the VDO_TEST_MYSQL_* variables; DATABASE is not used)
//   COMPANY   the test's company; its system tables carry the ids the
//             posting tests give them (the company without its first
//             letter, then D, M, P, X, S)
//   STATION   1 or 2: the instance marker "T$SA0n", the user "W" + COMPANY + n
//   BARRIER   a folder both stations share: "loaded_N" says station N loaded
//   FROM, TO  the range
//   remove    the range's earlier postings are removed first
// Prints "rc STATUS posted N" and exits 0; 2 when the station could not
// start. A station refused otherwise than by a claim already taken prints
// its error log after that line, so that a failing test shows the
// server's reason.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "core/globals.h"
#include "core/status.h"
#include "data/db_info.h"
#include "data/table_info.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/gl_chart.h"
#include "distribution/documents/gl_doc_schema.h"
#include "distribution/documents/gl_jvr.h"
#include "distribution/documents/ship_gl_post.h"
#include "distribution/documents/ship_params.h"
#include "modules/menu_store.h"
#include "modules/module_config.h"
#include "kit/station_session.h"
#include "session/periods.h"
#include "session/session.h"
#include "session/startup.h"
#include "session/stored_params.h"

namespace {

class Barrier_Run : public vdo::T_DS_Ship_Post_Run {
 public:
  Barrier_Run(std::filesystem::path folder, std::string me, std::string other)
      : folder_(std::move(folder)), me_(std::move(me)), other_(std::move(other)) {}

 protected:
  void After_Load(const vdo::T_Ship_Post_Kind&) override {
    std::ofstream(folder_ / ("loaded_" + me_)) << me_;
    // Bounded, so that a station whose partner died does not hang.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(folder_ / ("loaded_" + other_)) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::yield();
  }

 private:
  std::filesystem::path folder_;
  std::string me_, other_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace vdo;
  const bool remove = argc == 10 && std::string(argv[9]) == "remove";
  if (argc != 9 && !remove) {
    std::cerr << "usage: ship_post_station FOLDER ENGINE DATABASE COMPANY STATION BARRIER FROM TO [remove]\n";
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const std::string engine = argv[2];
  const std::string company = argv[4];
  const std::string station = argv[5];
  const std::string other = station == "1" ? "2" : "1";

  if (!station::Start_Station(folder, station)) return 2;
  Register_GL_Doc_Schema();
  Register_Menu_Store_Schema();
  Register_Params_Schema();
  Register_Module_Config_Schema();
  Register_Distr_Schema();
  testing_distr::Register_Ledger_Modules();
  Register_GL_Document_Classes();
  for (const auto& [name, letter] : {std::pair{"S_DICT_TBL", "D"}, std::pair{"S_MENU_TBL", "M"},
                                     std::pair{"S_PARAM_TBL", "P"}, std::pair{"S_DICT_MODULE_TBL", "X"},
                                     std::pair{"S_SYS_DICT_TBL", "S"}})
    if (O_Table_Info* info = Find_Table_Info_By_Name(name)) info->SetTable_Id(company.substr(1) + letter);

  const std::string session_id = station::Connect_Station_Session(engine, argv[3], "W" + company + station, company);
  Get_Session_Periods(session_id, "GL")->SetYear_Start("2024-01-01");
  TC_DS_Ship_Params* params = Get_DS_Ship_Params(session_id);
  if (params == nullptr) return 2;
  for (const auto& [name, value] : {std::pair{"DS_SHIP_JVR_TYPE", "01"}, std::pair{"DS_SHIP_CASHBOX_GL_AC", "1101"},
                                    std::pair{"DS_SHIP_CASHBOX_GL_ID", "C1"}, std::pair{"DS_SHIP_CUSTODY_GL_AC", "1102"},
                                    std::pair{"DS_SHIP_CUSTODY_GL_ID", "K1"}})
    params->Set_Param_Text(name, value);

  Barrier_Run run(argv[6], station, other);
  const int rc = run.Run(session_id, argv[7], argv[8], remove, LATIN);
  std::cout << "rc " << rc << " posted " << run.Posted_Documents << std::endl;
  if (rc != 0 && rc != kErr_Rec_Changed)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename().string().ends_with(".Log"))
        std::cout << entry.path().filename().string() << ":\n" << std::ifstream(entry.path()).rdbuf() << std::endl;
  Free_DS_Ship_Params();
  Stop_Session_Subsystem();
  return 0;
}
