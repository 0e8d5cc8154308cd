// vdo-month-calc: the monthly bonus run of one period from the command line,
// as the month-calculation document runs it from its save.
//
// Usage: vdo-month-calc DATA_FOLDER COMPANY USER PERIOD [-]
//        vdo-month-calc --help
//   DATA_FOLDER  the data folder, whose "OrvaneINI.CFG" names the database
//   COMPANY      the company to calculate
//   USER         the user who logs in
//   PERIOD       the period number of module "SA"
//   -            read the password as one line of standard input; without
//                it the password is the VDO_LOGIN_PASSWORD variable's
// Prints one summary line. Exit status 0 when the run went through; 1 when
// the log-in or the run failed, with "error NUMBER: TEXT" naming the message
// (nothing of the run is then kept); 2 for wrong arguments or a data folder
// without a database. --help prints the usage and exits 0.
//
// The company's period is claimed before the log-in, which writes to the
// database: a run that starts while another run of the period works is
// refused at once with -1160 naming the holder, and writes nothing, rather
// than wait for the other's writes to end (see month_claim.h).
//
// For tests, VDO_MONTH_CALC_HOLD_AT names a step ("claim", once the period
// is claimed before the log-in, or a step of the run's seam, month_bonus.h)
// at which the program prints "held at STEP" on its own line and waits for
// a line (or the end) of its standard input before it goes on.
//
// It starts as the desktop program does (suite_start.h), so that it names
// every table as the program named it when it made the data folder.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "data/db_info.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/period_points.h"
#include "distribution/network/month_bonus.h"
#include "distribution/network/month_claim.h"
#include "modules/startup.h"
#include "modules/user_maintenance.h"
#include "session/companies.h"
#include "session/config_files.h"
#include "session/basic_session.h"
#include "session/messages.h"
#include "session/session.h"
#include "session/startup.h"
#include "suite_start.h"

namespace {

constexpr const char* kUsage =
    "usage: vdo-month-calc DATA_FOLDER COMPANY USER PERIOD [-]\n"
    "  runs the monthly bonus run of period PERIOD (of module \"SA\") for COMPANY\n"
    "  on the database DATA_FOLDER's OrvaneINI.CFG names, logged in as USER\n"
    "  the password: VDO_LOGIN_PASSWORD, or \"-\" to read it from standard input\n"
    "  exit status: 0 done, 1 the log-in or the run failed, 2 wrong arguments\n";

// The failure line: the message number and its second-language text (the
// run's own message when it gave one).
int fail(int status, const std::string& text) {
  std::string shown = text.empty() ? vdo::Get_Message_LText(status) : text;
  if (shown.empty()) shown = "status " + std::to_string(status);
  std::cout << "error " << status << ": " << shown << std::endl;
  return 1;
}

// Holds the program at the step VDO_MONTH_CALC_HOLD_AT names (see above).
void hold_at(const std::string& step) {
  const char* named = std::getenv("VDO_MONTH_CALC_HOLD_AT");
  if (named == nullptr || step != named) return;
  std::cout << "held at " << step << std::endl;
  std::string line;
  std::getline(std::cin, line);
}

// A period number in digits: the run claims it (any other text the run
// refuses before it reads or writes anything).
bool digits_only(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string seconds(double value) {
  const long long ms = static_cast<long long>(value * 1000 + 0.5);
  return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + std::to_string(ms % 100 / 10) +
         std::to_string(ms % 10);
}

// Claims the company's period for the run, before the log-in: 0, or the
// claim's status (kErr_Rec_In_Use with the holder in `claim`).
int claim_period(const std::string& session_id, const std::string& comp, const std::string& user,
                 const std::string& period, vdo::O_Month_Run_Claim& claim) {
  if (!digits_only(period)) return 0;
  // The log-in sets them again once it has checked them.
  vdo::Set_Session_Comp_Id(session_id, comp);
  vdo::Set_Session_User_Id(session_id, user);
  const int rc = claim.Take(session_id, vdo::Period_No_Text(period));
  if (rc == 0) hold_at("claim");
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vdo;
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (argc < 5 || argc > 6 || (argc == 6 && std::string(argv[5]) != "-")) {
    std::cerr << kUsage;
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += "/";
  if (!std::filesystem::is_directory(folder)) {
    std::cerr << "no data folder " << folder << "\n";
    return 2;
  }
  const std::string comp = argv[2];
  const std::string user = argv[3];
  const std::string period = argv[4];

  Main_Data().single_session = true;
  if (Start_Session_Subsystem(folder) != 0) return 2;
  Start_Modules_Subsystem();
  Declare_Suite_Schema();
  int exit_code = 0;
  {
    o_session* session = Default_Session();
    const std::string session_id = Default_Session_Id();
    T_DB_Data record;
    if (!Read_Sys_Connection_File(folder, record)) {
      std::cerr << "the data folder " << folder << " names no database (OrvaneINI.CFG)\n";
      exit_code = 2;
    } else {
      session->sys_db_info()->assign_from_db_data(record);
      // The log-in reads the company, the user and the password's source
      // from the program's arguments.
      Set_Command_Line({folder, comp, user, argc == 6 ? "-" : ""});
      std::string error;
      O_Company* company = nullptr;
      // Let go before the session subsystem stops.
      O_Month_Run_Claim claim;
      if (const int rc = Create_Suite_Definitions(error); rc != 0) {
        exit_code = fail(rc, error);
      } else if (const int registered = Register_Suite_Modules(error); registered != 0) {
        exit_code = fail(registered, error);
      } else if (const int claimed = claim_period(session_id, comp, user, period, claim); claimed != 0) {
        exit_code = claimed == kErr_Rec_In_Use
                        ? fail(claimed, "Object ID is used by another user" +
                                            (claim.Holder.empty() ? std::string() : ": " + claim.Holder))
                        : fail(claimed, "The period could not be claimed for the run: no bonus was calculated");
      } else if (const int logged = Login_From_Command_Line(session_id); logged != 0) {
        exit_code = fail(logged, "");
      } else if (company = New_Company(session_id, "SA", Get_Session_Comp_Id(session_id));
                 company->Load_Result() == kErr_Company_Not_Exist) {
        // The log-in takes any company id; a run needs one that exists.
        exit_code = fail(kErr_Company_Not_Exist, "");
      } else {
        DS_Module_Start();
        T_Month_Bonus_Result result;
        Set_Month_Run_Seam(hold_at);
        const int rc2 = Run_Month_Bonus(session_id, "", period, nullptr, &result);
        Set_Month_Run_Seam(nullptr);
        if (rc2 != 0) {
          exit_code = fail(rc2, result.lmessage);
        } else {
          std::cout << Month_Bonus_Summary(result) << " Rows written " << result.rows_written << ", net total "
                    << Num2Text(result.net_total) << "; seconds: load " << seconds(result.load_seconds) << ", link "
                    << seconds(result.link_seconds) << ", calculate " << seconds(result.calc_seconds) << ", save "
                    << seconds(result.save_seconds) << "." << std::endl;
        }
        DS_Module_End();
      }
    }
  }
  Stop_Modules_Subsystem();
  Stop_Session_Subsystem();
  return exit_code;
}
