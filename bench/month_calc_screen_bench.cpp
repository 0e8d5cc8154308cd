// The month-calculation document's F2 against `Run_Month_Bonus` called
// directly, on a generated national network (the generator of
// tests/distribution/network/bonus_network.h), on SQLite (a file) and on
// MariaDB (the test server of the VDO_TEST_MYSQL_* variables), on the
// offscreen platform.
//
// One process per engine: the network is made once (a file, or a company
// on the server, used again when it is there), the screen opened once on
// period 7 and shown; then round after round the direct run and F2 of the
// same period, the order swapped every round, each replacing the month
// rows the other wrote. The screen's run adds its progress lines to the
// list box; the direct run shows none.
//
// Output, per engine:
//   round engine=E n=N round=R direct_s= screen_s= lines=L
//   summary engine=E n=N rounds=R direct_median_s= screen_median_s= ratio= lines=L
// ratio: the screen's median over the direct run's median (goal: 1.05 at
// most); lines: the list box's lines after the last F2. Details go to
// stderr.
//
// Usage: month_calc_screen_bench [--n 50000] [--rounds 5] [--engine sqlite|mariadb|both] [--seed 1]
//        month_calc_screen_bench --one sqlite|mariadb [--only direct|screen] ...
// (--one: that engine in this process; --only: one side alone, for a
// profile.)
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_db.h"
#include "controls/base/event_guard.h"
#include "controls/edits/db_combo.h"
#include "data/dict_list.h"
#include "data/schema.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/network/bonus_network.h"
#include "distribution/screens/bonus/month_calc.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "kit/message_recorder.h"
#include "session/periods.h"
#include "session/stored_params.h"

namespace vdo {
// The monthly run (distribution/network/month_bonus.h, whose classes the
// forms' headers must not meet), called here without its result.
struct T_Month_Bonus_Result;
int Run_Month_Bonus(const std::string& session_id, const std::string& start_distr_id, const std::string& period_no,
                    TStringList* progress_list, T_Month_Bonus_Result* result);
}  // namespace vdo

namespace {

using namespace vdo;
using namespace vdo::bench;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The benchmark session of one network: its company, its engine, its
// dictionaries (the screen reads its own).
class Screen_Services : public Bench_Services {
 public:
  std::string comp = "01";
  std::string path = std::filesystem::temp_directory_path().string() + "/";
  std::unique_ptr<o_comp_dict_lists> lists = std::make_unique<o_comp_dict_lists>(kSession);
  std::string Get_Session_Comp_Id(const std::string&) override { return comp; }
  std::string Get_Session_Path(const std::string&) override { return path; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string&) override { return lists.get(); }
};

struct Screen_Session {
  Screen_Session(const std::string& engine, int n, unsigned long seed) {
    T_DB_Data record;
    if (engine == "sqlite") {
      record.Driver_Name = "SQLITE";
      record.Sql_DB_Name = (std::filesystem::temp_directory_path() /
                            ("vdo_month_calc_screen_" + std::to_string(n) + "_" + std::to_string(seed) + ".db"))
                               .string();
      // The session's data folder beside the network's own file.
      services.path = record.Sql_DB_Name + ".d/";
      std::filesystem::create_directories(services.path);
    } else {
      record = mariadb_record(mariadb_params());
      services.driver = "MYSQL";
      // A company of its own per size and seed (two base-36 digits in the
      // table names: 2 to 1291), apart from the bonus bench's.
      services.comp = std::to_string(2 + (static_cast<unsigned long>(n) * 37 + seed + 7) % 1290);
    }
    set_up_db(db, record);
    services.db = &db;
    Register_Test_Services(&services);
    Set_Default_Session_Id(kSession);
    Register_Distr_Schema();
    Register_Params_Schema();
  }
  Db_Connection* connection() {
    if (!db.Connected() && db.Open_DB() != 0) return nullptr;
    return db.connection();
  }
  long count(const std::string& table) {
    Db_Connection* c = connection();
    Db_Result result;
    if (c == nullptr ||
        !c->select(Sql_Statement("SELECT COUNT(*) FROM " + bonus_network::physical_name(kSession, table)), result) ||
        result.is_empty())
      return -1;
    return std::atol(result.value(0).text.c_str());
  }

  Screen_Services services;
  O_DB_Info db;
};

// Makes the network unless it is there. True when it is.
bool prepare(Screen_Session& session, const std::string& engine, int n, unsigned long seed) {
  if (Create_Or_Upgrade_Schema(kSession) != 0) std::fprintf(stderr, "schema: not every table was made\n");
  if (session.count("DS_DISTR_TBL") == n && session.count("AR_INV_TBL") >= 2L * n) return true;
  Db_Connection* db = session.connection();
  if (db == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return false;
  }
  for (const char* table : {"DS_DISTR_TBL", "AR_INV_TBL", "DS_DISTR_BONUS_DEDUCT_TBL", "DS_DISTR_PERIOD_TBL",
                            "DS_MONTH_CALC_DISTR_TBL", "DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL",
                            "DS_MONTH_DISTR_NET_BONUS_TBL", "DS_BP_BONUS_TBL", "DS_QUAL_UNIT_TBL", "DS_QUAL_GRP_TBL",
                            "DS_QUAL_GRP_UNITS_TBL", "DS_DISTR_TYPE_TBL", "DS_DISTR_TYPE_DETAIL_TBL"})
    db->execute(Sql_Statement("DELETE FROM " + bonus_network::physical_name(kSession, table)));
  bonus_network::T_Made made;
  std::string error;
  const double made_in = seconds([&] {
    if (!bonus_network::Write_Bonus_Network(*db, kSession, n, seed, &made, &error)) made.distributors = 0;
  });
  if (made.distributors != n) {
    std::fprintf(stderr, "%s n=%d: the network was not written: %s\n", engine.c_str(), n, error.c_str());
    return false;
  }
  std::fprintf(stderr, "made engine=%s n=%d in %.1f s\n", engine.c_str(), n, made_in);
  return true;
}

// The process's processor time (user and system) in seconds: less moved by
// the other programs of a shared machine than the wall clock.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The process's system time alone (page faults, the engine's sockets and
// files), in seconds.
double sys_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// One engine's rounds; prints its lines. 0, else 1.
int measure(const std::string& engine, int n, int rounds, unsigned long seed, const std::string& only) {
  Screen_Session session(engine, n, seed);
  if (!prepare(session, engine, n, seed)) return 1;
  DS_Module_Start();
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetYear_Start("2024-01-01");
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(12);
  if (session.connection() == nullptr) return 1;

  Register_Edit_Columns();
  Register_Search_Forms();
  Register_Distr_Screens();
  Message_Recorder messages;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_DS_MONTH_CALC", nullptr, kSession);
  auto* form = dynamic_cast<TP_DS_MONTH_CALC*>(made.get());
  if (form == nullptr || form->Load_Status() != 0) {
    std::fprintf(stderr, "the screen did not open: %s\n", form != nullptr ? form->Load_Error().c_str() : "no class");
    return 1;
  }
  form->SetOwner_Module_Id("SA");
  form->Start_Form(form);
  form->Set_Lang(LATIN);
  // July, the month the network buys in.
  O_Period_Combo* combo = form->Period_Combo();
  combo->SetSelected_Item(6);
  combo->DoScreen2Buffer();
  if (combo->GetAsText() != "007") {
    std::fprintf(stderr, "the period combo holds %s, not 007\n", combo->GetAsText().c_str());
    return 1;
  }
  form->resize(620, 460);
  form->show();
  QApplication::processEvents();

  struct Timed {
    double wall = -1;
    double cpu = 0;
    double sys = 0;
  };
  const auto timed = [](auto&& body) {
    Timed t;
    const double cpu_before = cpu_seconds();
    const double sys_before = sys_seconds();
    t.wall = seconds(body);
    t.cpu = cpu_seconds() - cpu_before;
    t.sys = sys_seconds() - sys_before;
    return t;
  };
  const auto direct = [&]() -> Timed {
    int rc = 0;
    Timed t = timed([&] { rc = Run_Month_Bonus(kSession, "", "007", nullptr, nullptr); });
    if (rc != 0) {
      std::fprintf(stderr, "direct run failed: %d\n", rc);
      t.wall = -1;
    }
    return t;
  };
  const auto screen = [&]() -> Timed {
    int rc = 0;
    Timed t = timed([&] {
      rc = form->Calc_Month();
      // What the screen shows when the run ends (the repaint of its list).
      QApplication::processEvents();
    });
    if (rc != 0 || !messages.boxes.empty()) {
      std::fprintf(stderr, "F2 failed: %d %s\n", rc, messages.boxes.empty() ? "" : messages.boxes[0].text.c_str());
      t.wall = -1;
    }
    return t;
  };

  // A warm-up of each, unmeasured: the file's pages in the cache.
  if (direct().wall < 0 || screen().wall < 0) return 1;
  std::vector<double> direct_wall, screen_wall, direct_cpu, screen_cpu, ratios, cpu_ratios;
  std::size_t lines_before = form->Progress_Lines().size();
  std::vector<double> lines_per_run;
  for (int r = 0; r < rounds; ++r) {
    Timed d, s;
    if (!only.empty()) {
      // For a profile of one side: that side alone, the other given the
      // same figures.
      d = only == "direct" ? direct() : screen();
      s = d;
    } else if (r % 2 == 0) {
      d = direct();
      s = screen();
    } else {
      s = screen();
      d = direct();
    }
    if (d.wall < 0 || s.wall < 0) return 1;
    direct_wall.push_back(d.wall);
    screen_wall.push_back(s.wall);
    direct_cpu.push_back(d.cpu);
    screen_cpu.push_back(s.cpu);
    ratios.push_back(s.wall / d.wall);
    cpu_ratios.push_back(d.cpu > 0 ? s.cpu / d.cpu : 0);
    const std::size_t lines = form->Progress_Lines().size();
    std::printf("round engine=%s n=%d round=%d direct_s=%.3f screen_s=%.3f ratio=%.3f direct_cpu_s=%.3f "
                "screen_cpu_s=%.3f cpu_ratio=%.3f direct_sys_s=%.3f screen_sys_s=%.3f first=%s lines=%zu\n",
                engine.c_str(), n, r + 1, d.wall, s.wall, ratios.back(), d.cpu, s.cpu, cpu_ratios.back(), d.sys, s.sys,
                r % 2 == 0 ? "direct" : "screen", lines);
    std::fflush(stdout);
    lines_per_run.push_back(static_cast<double>(lines) - static_cast<double>(lines_before));
    lines_before = lines;
  }
  // The screen's own part, apart from the run: what one progress line costs
  // on the full list (its oldest line dropped, the list shown again),
  // times the lines a run adds.
  for (int i = 0; i < TP_DS_MONTH_CALC::kProgress_Lines; ++i) form->Add_Progress_Line("x", "x");
  constexpr int kLines = 2000;
  const double per_line = seconds([&] {
                            for (int i = 0; i < kLines; ++i)
                              form->Add_Progress_Line("   Distr No 0100" + std::to_string(i),
                                                      "   Distr No 0100" + std::to_string(i));
                            QApplication::processEvents();
                          }) /
                          kLines;
  const double dm = median(direct_wall), sm = median(screen_wall);
  std::printf("summary engine=%s n=%d rounds=%d direct_median_s=%.3f screen_median_s=%.3f ratio=%.3f "
              "median_round_ratio=%.3f direct_cpu_median_s=%.3f screen_cpu_median_s=%.3f cpu_ratio=%.3f "
              "median_round_cpu_ratio=%.3f lines_per_run=%.0f us_per_line=%.1f lines_share=%.5f\n",
              engine.c_str(), n, rounds, dm, sm, dm > 0 ? sm / dm : 0, median(ratios), median(direct_cpu),
              median(screen_cpu), median(direct_cpu) > 0 ? median(screen_cpu) / median(direct_cpu) : 0,
              median(cpu_ratios), median(lines_per_run), per_line * 1e6,
              dm > 0 ? median(lines_per_run) * per_line / dm : 0);
  std::fflush(stdout);
  made.reset();
  Free_Session_Periods(kSession);
  DS_Module_End();
  return 0;
}

std::string self_path() {
  char path[4096];
  const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return "";
  path[size] = 0;
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int n = 50000;
  int rounds = 5;
  std::string engines = "both";
  unsigned long seed = 1;
  std::string one_engine;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--n") {
      n = std::atoi(next().c_str());
    } else if (arg == "--rounds") {
      rounds = std::atoi(next().c_str());
    } else if (arg == "--engine") {
      engines = next();
    } else if (arg == "--seed") {
      seed = std::strtoul(next().c_str(), nullptr, 10);
    } else if (arg == "--only") {
      only = next();
    } else if (arg == "--one") {
      one_engine = next();
    } else {
      std::fprintf(stderr, "usage: %s [--n 50000] [--rounds 5] [--engine sqlite|mariadb|both] [--seed 1]\n", argv[0]);
      return 2;
    }
  }
  if (!one_engine.empty()) {
    O_Application app(argc, argv);
    return measure(one_engine, n, rounds, seed, only);
  }
  // Each engine in a process of its own, so that one's registrations and
  // memory do not weigh on the other.
  int failures = 0;
  for (const std::string engine : {"sqlite", "mariadb"}) {
    if (engines != "both" && engines != engine) continue;
    if (engine == "mariadb" && env("VDO_TEST_MYSQL_HOST").empty()) {
      std::printf("summary engine=mariadb not measured: VDO_TEST_MYSQL_HOST is not set\n");
      continue;
    }
    const std::string command = "'" + self_path() + "' --one " + engine + " --n " + std::to_string(n) +
                                " --rounds " + std::to_string(rounds) + " --seed " + std::to_string(seed);
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("summary engine=%s failed\n", engine.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
