// The network operations at national size, on SQLite (a file) and MariaDB
// (the test server of the VDO_TEST_MYSQL_* variables): the whole rebuild of
// the tree columns (cold, every row written; then on its own result, no row
// written), the correction of a damaged network, and two subtree moves,
// each against a plain recursive-SQL baseline on the same engine and rows
// (tests/distribution/network/network_ops.h).
//
// The network is the bonus benchmark's (tests/distribution/network/
// bonus_network.h), made once per engine, size and seed in the same file or
// company, so both benchmarks share it. Beside it, in two more companies of
// the same database, the benchmark keeps the network rebuilt once (sound)
// and a work copy: before each measured operation and before each baseline
// the work copy is refilled from the generated or the sound network, so
// every run starts from the same rows. Every operation runs in a fresh
// process: its resident memory just before the operation, its peak after.
//
// Output: one line per measurement, then one summary per engine and
// operation:
//   op engine=E n=N op=rebuild|rebuild_sound|correct|move_big|move_small total_s= sql_s= us_per_distr=
//      bytes_per_distr= rows_written= [phase times]
//   summary engine=E op=O linearity=X sql_ratio=X calc_ratio=X bytes_per_distr=N agree=yes|no
// linearity: the largest over the smallest time per distributor across the
// sizes (per moved distributor for the moves); sql_ratio: the smallest over
// the sizes of the baseline's time over ours; calc_ratio (rebuild only): the
// smallest over the sizes of the recursive closure's time alone over our
// load, link and build; bytes_per_distr: the largest (peak - resident
// before) / n. agree: the levels the links give (the closure's depths) are
// stored for every distributor they reach, the `ICODE Like` down-line of
// 1,000 seeded distributors is their down-line by the links, the damage was
// mended, and after a move a whole rebuild writes no row.
//
// Usage: network_ops_bench [--sizes 50000,200000,500000] [--engine sqlite|mariadb|both] [--seed 1]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_db.h"
#include "data/schema.h"
#include "distribution/network/bonus_network.h"
#include "distribution/network/icode_correct.h"
#include "distribution/network/icode_rebuild.h"
#include "distribution/network/network_ops.h"
#include "distribution/network/network_run.h"
#include "distribution/network/subtree_move.h"
#include "network_bench.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

const char* const kOps[] = {"rebuild", "rebuild_sound", "correct", "move_big", "move_small"};

// The companies beside the generated network's: the sound network and the
// work copy, numbers in the range the table names hold (2 to 1291).
std::string comp_after(const std::string& comp, int step) {
  const int number = std::atoi(comp.c_str());
  if (number < 2) return "0" + std::to_string(number + step);  // SQLite's "01": "02", "03"
  return std::to_string(2 + (number - 2 + step) % 1290);
}

struct Op_Session : Network_Session {
  Op_Session(const std::string& engine, int n, unsigned long seed)
      : Network_Session(engine, n, seed), sqlite(engine == "sqlite"), generated(services.comp),
        sound(comp_after(generated, 1)), work(comp_after(generated, 2)) {
    dialect.sqlite = sqlite;
  }
  // The distributors' table of a company.
  std::string distrs(const std::string& comp) {
    const std::string keep = services.comp;
    services.comp = comp;
    std::string name = Build_Absolute_Table_Name(kSession, Find_Table_Info_By_Name("DS_DISTR_TBL"));
    services.comp = keep;
    return name;
  }
  // The work copy refilled from a company's network.
  bool refill(const std::string& from) {
    Db_Connection* db = connection();
    std::string error;
    const std::string to = distrs(work);
    const bool ok = db != nullptr &&
                    network_ops::exec(*db, (sqlite ? "DELETE FROM " : "TRUNCATE TABLE ") + to, &error) &&
                    network_ops::exec(*db, "INSERT INTO " + to + " SELECT * FROM " + distrs(from), &error);
    if (!ok) std::fprintf(stderr, "refilling the work copy: %s\n", error.c_str());
    // The refill's log written back now, not by the measured commit.
    if (ok && sqlite) db->execute(Sql_Statement("PRAGMA wal_checkpoint(TRUNCATE)"));
    return ok;
  }
  bool blank_work() {
    std::string error;
    const bool ok = network_ops::exec(*connection(),
                                      "UPDATE " + distrs(work) + " SET ICODE = NULL, DISTR_LEVEL = NULL, DISTR_ORDER = NULL",
                                      &error);
    if (!ok) std::fprintf(stderr, "blanking: %s\n", error.c_str());
    return ok;
  }
  // The session's company becomes the work copy.
  void use_work() { services.comp = work; }

  bool sqlite;
  network_ops::T_Dialect dialect;
  std::string generated, sound, work;
};

// Makes the network unless it is there, then the sound copy. 0, else 1.
int prepare(const std::string& engine, int n, unsigned long seed) {
  Op_Session session(engine, n, seed);
  for (const std::string& comp : {session.generated, session.sound, session.work}) {
    session.services.comp = comp;
    if (Create_Or_Upgrade_Schema(kSession) != 0) std::fprintf(stderr, "schema: not every table was made\n");
  }
  session.services.comp = session.generated;
  Db_Connection* db = session.connection();
  if (db == nullptr) {
    std::fprintf(stderr, "%s: no connection\n", engine.c_str());
    return 1;
  }
  bool made_now = false;
  if (session.count("DS_DISTR_TBL") != n) {
    made_now = true;
    bonus_network::Clear_Bonus_Network(*db, bonus_network::Session_Table_Names(kSession));
    bonus_network::T_Made made;
    std::string error;
    const double made_in = seconds([&] {
      if (!bonus_network::Write_Bonus_Network(*db, kSession, n, seed, &made, &error)) made.distributors = 0;
    });
    if (made.distributors != n) {
      std::fprintf(stderr, "%s n=%d: the network was not written: %s\n", engine.c_str(), n, error.c_str());
      return 1;
    }
    std::fprintf(stderr, "made engine=%s n=%d in %.1f s: root sons %d, depth up to %d\n", engine.c_str(), n, made_in,
                 made.root_sons, made.max_depth);
  }
  session.services.comp = session.sound;
  if (!made_now && session.count("DS_DISTR_TBL") == n) return 0;
  // The sound network: the generated one rebuilt once.
  if (!session.refill(session.generated)) return 1;
  session.use_work();
  T_Network_Run run;
  if (Rebuild_Network_ICode(kSession, "", 0, &run) != 0) {
    std::fprintf(stderr, "%s n=%d: the first rebuild failed: %d %s\n", engine.c_str(), n, run.status,
                 run.distr_id.c_str());
    return 1;
  }
  std::string error;
  if (!network_ops::exec(*db, "DELETE FROM " + session.distrs(session.sound), &error) ||
      !network_ops::exec(*db, "INSERT INTO " + session.distrs(session.sound) + " SELECT * FROM " +
                                  session.distrs(session.work),
                         &error)) {
    std::fprintf(stderr, "%s n=%d: the sound copy: %s\n", engine.c_str(), n, error.c_str());
    return 1;
  }
  return 0;
}

// The work copy's rows against the links: levels against the closure's
// depths for every distributor it reaches, the down-line of 1,000 seeded
// distributors. Whether they agree; the unreached count.
bool links_agree(Op_Session& session, unsigned long seed, long* unreached) {
  std::unordered_map<std::string, int> depths;
  std::vector<network_ops::T_Row> rows;
  std::string error, first;
  const std::string table = session.distrs(session.work);
  if (!network_ops::Closure_Depths(*session.connection(), table, depths, &error) ||
      !network_ops::Read_Rows(*session.connection(), table, rows, &error)) {
    std::fprintf(stderr, "  the closure: %s\n", error.c_str());
    return false;
  }
  const long levels = network_ops::Level_Mismatches(rows, depths, unreached, &first);
  const long downlines = network_ops::Downline_Mismatches(rows, depths, 1000, seed, &first);
  if (levels != 0 || downlines != 0)
    std::fprintf(stderr, "  %ld levels and %ld down-lines differ from the links: %s\n", levels, downlines,
                 first.c_str());
  return levels == 0 && downlines == 0;
}

long written_by_a_rebuild() {
  T_Network_Run run;
  return Rebuild_Network_ICode(kSession, "", 0, &run) == 0 ? run.written : -1;
}

struct T_Measure {
  double total = 0, sql = 0;
  long bytes = 0;
  long long written = 0;
  long units = 0;  // distributors, or moved distributors
  std::string phases;
  bool agree = true;
};

// Our whole rebuild, its phases timed.
int timed_rebuild(T_Measure& m, double* calc) {
  C_Distr_Tree tree(kSession);
  double load = 0, link = 0, build = 0, save = 0;
  const int rc = Run_In_Network_Trans(kSession, [&] {
    int status = 0;
    load = seconds([&] { status = tree.Load_root_node() == 0 ? tree.Load() : -1; });
    if (status != 0) return status;
    link = seconds([&] { tree.Adjust_List(); });
    build = seconds([&] { status = tree.Build_ICode(); });
    if (status != 0) return status;
    save = seconds([&] { status = tree.Save_ICode(); });
    return status;
  });
  tree.Write_Error_List();
  m.written = rc == 0 ? tree.Result.written : 0;
  char text[160];
  std::snprintf(text, sizeof text, " load_s=%.3f link_s=%.3f build_s=%.3f save_s=%.3f", load, link, build, save);
  m.phases = text;
  if (calc) *calc = load + link + build;
  return rc;
}

// The largest son subtree of the brand root, or the subtree nearest 100,
// and a son of the root outside it to move it under.
bool choose_move(Op_Session& session, bool big, std::string& distr, std::string& sponsor, long& size) {
  std::vector<network_ops::T_Row> rows;
  std::string error;
  if (!network_ops::Read_Rows(*session.connection(), session.distrs(session.work), rows, &error)) return false;
  const std::string root = bonus_network::distr_id(0);
  std::string root_code;
  std::vector<const network_ops::T_Row*> by_code;
  for (const network_ops::T_Row& row : rows) {
    by_code.push_back(&row);
    if (row.id == root) root_code = row.code;
  }
  std::sort(by_code.begin(), by_code.end(), [](auto* a, auto* b) { return a->code < b->code; });
  const auto subtree = [&](const std::string& code) {
    auto it = std::lower_bound(by_code.begin(), by_code.end(), code, [](auto* r, const std::string& c) { return r->code < c; });
    long count = 0;
    for (; it != by_code.end() && (*it)->code.compare(0, code.size(), code) == 0; ++it) ++count;
    return count;
  };
  distr.clear();
  size = 0;
  for (const network_ops::T_Row& row : rows) {
    if (row.id == root) continue;
    if (big && row.sponsor != root) continue;
    const long s = subtree(row.code);
    if (big ? s > size : (distr.empty() || std::labs(s - 100) < std::labs(size - 100))) {
      distr = row.id;
      size = s;
    }
  }
  std::string distr_code;
  for (const network_ops::T_Row& row : rows)
    if (row.id == distr) distr_code = row.code;
  for (const network_ops::T_Row& row : rows)
    if (row.sponsor == root && row.id != distr && distr_code.compare(0, row.code.size(), row.code) != 0 &&
        row.code.compare(0, distr_code.size(), distr_code) != 0) {
      sponsor = row.id;
      break;
    }
  return !distr.empty() && !sponsor.empty() && !root_code.empty();
}

// Both sides are timed up to and with their commit (ours at the end of its
// transaction, the baseline's statements in autocommit or its own COMMIT):
// a side that leaves a transaction open would leave its commit untimed.
bool committed(Db_Connection& db, const std::string& engine, int n, const char* side) {
  if (!db.in_transaction()) return true;
  std::fprintf(stderr, "%s n=%d: %s left its transaction open\n", engine.c_str(), n, side);
  return false;
}

// One measured operation; prints its line. 0 when it agrees, 3 when not, 1
// when something failed.
int measure(const std::string& engine, int n, unsigned long seed, const std::string& op) {
  Op_Session session(engine, n, seed);
  if (session.connection() == nullptr) return 1;
  Db_Connection& db = *session.connection();
  const std::string work = session.distrs(session.work);
  std::string error;
  T_Measure m;
  m.units = n;
  double calc = 0, closure = 0;
  long unreached = 0;
  int rc = 0;

  if (op == "rebuild" || op == "rebuild_sound") {
    const bool cold = op == "rebuild";
    if (!session.refill(cold ? session.generated : session.sound) || (cold && !session.blank_work())) return 1;
    session.use_work();
    const long before = resident_bytes();
    m.total = seconds([&] { rc = timed_rebuild(m, &calc); });
    if (!committed(db, engine, n, "the rebuild")) return 1;
    m.bytes = (peak_bytes() - before) / n;
    if (rc != 0) {
      std::fprintf(stderr, "%s n=%d: the rebuild failed: %d\n", engine.c_str(), n, rc);
      return 1;
    }
    m.agree = links_agree(session, seed, &unreached) && unreached == 0 && (cold ? m.written == n : m.written == 0);
    if (!session.refill(cold ? session.generated : session.sound) || (cold && !session.blank_work())) return 1;
    bool ok = false;
    m.sql = seconds([&] { ok = network_ops::Recursive_Rebuild(db, session.dialect, work, "NOB_" + session.work, &closure, &error); });
    if (!committed(db, engine, n, "the baseline")) return 1;
    if (!ok) {
      std::fprintf(stderr, "%s n=%d: the recursive rebuild failed: %s\n", engine.c_str(), n, error.c_str());
      return 1;
    }
    char text[120];
    std::snprintf(text, sizeof text, " calc_s=%.3f closure_s=%.3f", calc, closure);
    m.phases += text;
  } else if (op == "correct") {
    network_ops::T_Damage damage;
    if (!session.refill(session.sound) || !network_ops::Damage_Network(db, work, seed, &damage, &error)) {
      std::fprintf(stderr, "%s n=%d: damaging: %s\n", engine.c_str(), n, error.c_str());
      return 1;
    }
    session.use_work();
    C_node_list list(true);
    T_Network_Run run;
    double analyse = 0, load = 0, link = 0, duplicates = 0, codes = 0, save = 0;
    const long before = resident_bytes();
    m.total = seconds([&] {
      rc = Run_In_Network_Trans(kSession, [&] {
        int status = 0;
        // The analysis's phases, as Analyse_ICode_Corrections runs them.
        analyse = seconds([&] {
          load = seconds([&] { status = Load_Correction_List(kSession, list, &run); });
          if (status != 0) return;
          link = seconds([&] { Build_Correction_Tree(kSession, list, &run); });
          duplicates = seconds([&] { Mark_Duplicate_ICodes(list); });
          codes = seconds([&] { status = Correct_All_ICodes(list, &run); });
        });
        if (status != 0) return status;
        save = seconds([&] { status = Save_ICode_Corrections(kSession, list, &run); });
        return status;
      });
    });
    if (!committed(db, engine, n, "the correction")) return 1;
    m.bytes = (peak_bytes() - before) / n;
    if (rc != 0) {
      std::fprintf(stderr, "%s n=%d: the correction failed: %d %s\n", engine.c_str(), n, rc, run.distr_id.c_str());
      return 1;
    }
    m.written = ICode_Correct_Counters().saved;
    list.free_data();
    // Mended: the links' levels everywhere they reach, the cycle's subtree
    // unreached, and nothing left for a rebuild to change.
    m.agree = links_agree(session, seed, &unreached) && unreached == damage.cut_off && written_by_a_rebuild() == 0;
    char text[300];
    std::snprintf(text, sizeof text,
                  " analyse_s=%.3f (load_s=%.3f link_s=%.3f dup_s=%.3f codes_s=%.3f) save_s=%.3f damaged=%ld cut_off=%ld",
                  analyse, load, link, duplicates, codes, save, damage.swapped + damage.levels + damage.copied_codes + 2, damage.cut_off);
    m.phases = text;
    if (!session.refill(session.sound) || !network_ops::Damage_Network(db, work, seed, nullptr, &error)) return 1;
    bool ok = false;
    m.sql = seconds([&] { ok = network_ops::Recursive_Correct(db, session.dialect, work, "NOC_" + session.work, &error); });
    if (!committed(db, engine, n, "the baseline")) return 1;
    if (!ok) {
      std::fprintf(stderr, "%s n=%d: the recursive correction failed: %s\n", engine.c_str(), n, error.c_str());
      return 1;
    }
  } else {
    if (!session.refill(session.sound)) return 1;
    std::string distr, sponsor;
    long size = 0;
    if (!choose_move(session, op == "move_big", distr, sponsor, size)) {
      std::fprintf(stderr, "%s n=%d: no subtree to move\n", engine.c_str(), n);
      return 1;
    }
    session.use_work();
    m.units = size;
    T_Network_Run run;
    const long before = resident_bytes();
    m.total = seconds([&] { rc = Move_Distr_SubTree(kSession, distr, sponsor, &run); });
    if (!committed(db, engine, n, "the move")) return 1;
    m.bytes = (peak_bytes() - before) / n;
    if (rc != 0) {
      std::fprintf(stderr, "%s n=%d: the move failed: %d %s\n", engine.c_str(), n, rc, run.distr_id.c_str());
      return 1;
    }
    m.written = run.written;
    m.agree = links_agree(session, seed, &unreached) && unreached == 0 && written_by_a_rebuild() == 0;
    char text[160];
    std::snprintf(text, sizeof text, " moved=%ld distr=%s sponsor=%s", size, distr.c_str(), sponsor.c_str());
    m.phases = text;
    if (!session.refill(session.sound)) return 1;
    bool ok = false;
    m.sql = seconds(
        [&] { ok = network_ops::Recursive_Move(db, session.dialect, work, "NOM_" + session.work, distr, sponsor, &error); });
    if (!committed(db, engine, n, "the baseline")) return 1;
    if (!ok) {
      std::fprintf(stderr, "%s n=%d: the recursive move failed: %s\n", engine.c_str(), n, error.c_str());
      return 1;
    }
  }
  std::printf("op engine=%s n=%d op=%s total_s=%.3f sql_s=%.3f us_per_distr=%.3f bytes_per_distr=%ld rows_written=%lld%s\n",
              engine.c_str(), n, op.c_str(), m.total, m.sql, m.units > 0 ? m.total / m.units * 1e6 : 0, m.bytes,
              m.written, m.phases.c_str());
  std::fflush(stdout);
  return m.agree ? 0 : 3;
}

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--sizes a,b,c] [--engine sqlite|mariadb|both] [--seed n]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {50000, 200000, 500000};
  std::string engines = "both";
  unsigned long seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--ping") {
      Network_Session session(next(), 1, 0);
      return session.connection() != nullptr ? 0 : 1;
    }
    if (arg == "--prepare" || arg == "--measure") {
      const std::string engine = next();
      const int n = std::atoi(next().c_str());
      const unsigned long s = std::strtoul(next().c_str(), nullptr, 10);
      return arg == "--prepare" ? prepare(engine, n, s) : measure(engine, n, s, next());
    }
    if (arg == "--sizes") {
      sizes = parse_sizes(next());
      if (sizes.empty()) return usage(argv[0]);
    } else if (arg == "--engine") {
      engines = next();
      if (engines != "sqlite" && engines != "mariadb" && engines != "both") return usage(argv[0]);
    } else if (arg == "--seed") {
      seed = std::strtoul(next().c_str(), nullptr, 10);
    } else {
      return usage(argv[0]);
    }
  }

  std::vector<std::string> summaries;
  int failures = 0;
  for (const std::string engine : {"sqlite", "mariadb"}) {
    if (engines != "both" && engines != engine) continue;
    std::string why;
    if (!reachable(engine, why)) {
      summaries.push_back("summary engine=" + engine + " not measured: " + why);
      ++failures;
      continue;
    }
    struct Figures {
      double fastest = 0, slowest = 0, sql_ratio = 0, calc_ratio = 0;
      long bytes = 0;
      bool agree = true;
    };
    std::unordered_map<std::string, Figures> figures;
    for (const int n : sizes) {
      std::string out;
      if (run_child("--prepare " + engine + " " + std::to_string(n) + " " + std::to_string(seed), out) != 0) {
        std::fprintf(stderr, "%s n=%d: the network could not be made\n", engine.c_str(), n);
        ++failures;
        for (const char* op : kOps) figures[op].agree = false;
        continue;
      }
      for (const std::string op : kOps) {
        Figures& f = figures[op];
        out.clear();
        const int status =
            run_child("--measure " + engine + " " + std::to_string(n) + " " + std::to_string(seed) + " " + op, out);
        std::fputs(out.c_str(), stdout);
        std::fflush(stdout);
        if (status != 0) f.agree = false;
        if (status != 0 && status != 3) {
          std::fprintf(stderr, "%s n=%d %s: the measured process failed\n", engine.c_str(), n, op.c_str());
          ++failures;
          continue;
        }
        const double per = field(out, "us_per_distr");
        f.fastest = f.fastest == 0 ? per : std::min(f.fastest, per);
        f.slowest = std::max(f.slowest, per);
        const double ratio = field(out, "total_s") > 0 ? field(out, "sql_s") / field(out, "total_s") : 0;
        f.sql_ratio = f.sql_ratio == 0 ? ratio : std::min(f.sql_ratio, ratio);
        if (op == "rebuild" && field(out, "calc_s") > 0) {
          const double calc = field(out, "closure_s") / field(out, "calc_s");
          f.calc_ratio = f.calc_ratio == 0 ? calc : std::min(f.calc_ratio, calc);
        }
        f.bytes = std::max(f.bytes, static_cast<long>(field(out, "bytes_per_distr")));
      }
    }
    for (const std::string op : kOps) {
      const Figures& f = figures[op];
      char line[256];
      std::snprintf(line, sizeof line,
                    "summary engine=%s op=%s linearity=%.2f sql_ratio=%.2f calc_ratio=%.2f bytes_per_distr=%ld agree=%s",
                    engine.c_str(), op.c_str(), f.fastest > 0 ? f.slowest / f.fastest : 0, f.sql_ratio, f.calc_ratio,
                    f.bytes, f.agree ? "yes" : "no");
      summaries.push_back(line);
    }
  }
  for (const std::string& s : summaries) std::printf("%s\n", s.c_str());
  return failures == 0 ? 0 : 1;
}
