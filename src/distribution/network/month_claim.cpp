// The claim of a monthly bonus run on its period (see month_claim.h).
#include "distribution/network/month_claim.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/connection.h"
#include "data/db/faults.h"
#include "data/db/result.h"
#include "data/db/statement.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "session/platform.h"

namespace vdo {
namespace {

constexpr const char* kClaim_Table = "DS_MONTH_RUN_CLAIM_TBL";
// How long a station tries while another connection holds the embedded
// database's write lock (the engine's own busy wait), and how often it
// reads the claim again meanwhile.
constexpr auto kBusy_Wait = std::chrono::milliseconds(5000);
constexpr auto kBusy_Retry = std::chrono::milliseconds(10);
// How long a server station waits for the server to drop the named lock of
// a holder of this computer that is gone.
constexpr int kGone_Wait_Seconds = 10;

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string now_text() {
  const T_Clock_Time t = Clock_Now();
  return std::to_string(t.Year) + "-" + two(t.Month) + "-" + two(t.Day) + " " + two(t.Hour) + ":" + two(t.Minute) +
         ":" + two(t.Second);
}

std::string first_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return Trim_Text(line);
}

// A process's start as "boot id/clock ticks since boot" (so that a process
// id used again, even after a restart, is another holder); "" when the
// process is gone or a zombie.
std::string process_start(long pid) {
  const std::string stat = first_line("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream fields(stat.substr(close + 1));
  std::vector<std::string> after;  // from the state (field 3) on
  for (std::string field; fields >> field;) after.push_back(field);
  if (after.size() < 20 || after[0] == "Z" || after[0] == "X") return "";
  return first_line("/proc/sys/kernel/random/boot_id") + "/" + after[19];
}

// The claims this process holds, for the nested claims of their session
// and for telling its own live claims from its stale ones.
struct T_Held_Claim {
  long pid;
  std::string session, comp, period, claim_no;
};
std::vector<T_Held_Claim>& held_claims() {
  static std::vector<T_Held_Claim> held;
  return held;
}

const T_Held_Claim* find_held(const std::string& session, const std::string& comp, const std::string& period) {
  const long pid = static_cast<long>(getpid());
  for (const T_Held_Claim& h : held_claims())
    if (h.pid == pid && h.session == session && h.comp == comp && h.period == period) return &h;
  return nullptr;
}

std::string next_claim_no() {
  static long count = 0;
  return std::to_string(++count);
}

// A claim row as stored.
struct T_Claim_Row {
  std::string holder, station, pid, start, claim_no;
};

// Whether the row's holder still runs. A holder of another station lives
// for a server (which alone knows); for the embedded database it is stale.
bool holder_lives(const T_Claim_Row& row, bool other_station_lives) {
  if (row.station != Get_Computer_Name()) return other_station_lives;
  char* end = nullptr;
  const long pid = std::strtol(row.pid.c_str(), &end, 10);
  if (end == row.pid.c_str() || pid <= 0) return false;
  const std::string start = process_start(pid);
  if (start.empty() || start != row.start) return false;
  if (pid != static_cast<long>(getpid())) return true;
  // This process: only while the claim is still held here.
  return std::any_of(held_claims().begin(), held_claims().end(),
                     [&](const T_Held_Claim& h) { return h.pid == pid && h.claim_no == row.claim_no; });
}

// The claim table on the connection that serves it.
struct T_Claim_Table {
  Db_Connection* connection = nullptr;
  std::string name;
};

int claim_table(const std::string& session_id, T_Claim_Table& out) {
  const O_Table_Info* info = Find_Table_Info_By_Name(kClaim_Table);
  if (info == nullptr) return kErr_No_Table;
  O_DB_Info* db = Get_Table_Info_DB_Info(session_id, info);
  out.connection = db != nullptr ? db->connection() : nullptr;
  if (out.connection == nullptr) return kErr_No_Connection;
  out.name = Build_Absolute_Table_Name(session_id, info);
  if (out.name.empty()) return kErr_No_Table;
  // A database made before the claim table gets it (outside a
  // transaction: a server would commit one at a schema statement).
  static std::set<std::string> made;
  const std::string made_key = out.connection->params().driver + "|" + out.connection->params().database + "|" +
                               out.connection->params().host + "|" + out.name;
  if (made.count(made_key) == 0 && !out.connection->in_transaction()) {
    // Only a missing table is made: making runs statements that wait for
    // the write lock a running run holds.
    std::vector<std::string> names;
    if (!out.connection->table_names(names)) return kErr_No_Connection;
    const bool present = std::any_of(names.begin(), names.end(),
                                     [&](const std::string& n) { return Upper_Text(n) == Upper_Text(out.name); });
    const Table_Schema* schema = Find_Table_Schema(kClaim_Table);
    if (schema == nullptr) return kErr_No_Table;
    if (!present && Apply_Table_Schema(*out.connection, out.name, Table_Schema_Columns(*schema), schema->key, nullptr,
                                       schema->unique_key, schema->indexes) != 0)
      return kErr_No_Table;
    made.insert(made_key);
  }
  return 0;
}

// Reads the period's claim row: 0 (with `found`), or kErr_Database.
int read_claim(Db_Connection& db, const std::string& table, const std::string& comp, const std::string& period,
               T_Claim_Row& row, bool& found) {
  Sql_Statement select("SELECT HOLDER, STATION, PROCESS_ID, PROCESS_START, CLAIM_NO FROM " + table +
                       " WHERE COMP_ID = :COMP AND PERIOD_NO = :PERIOD");
  select.bind_text("COMP", comp);
  select.bind_text("PERIOD", period);
  Db_Result result;
  if (!db.select(select, result)) return kErr_Database;
  found = !result.is_empty();
  if (!found) return 0;
  result.first();
  const auto text = [&](int i) { return result.value(i).is_null ? std::string() : Trim_Text(result.value(i).text); };
  row = T_Claim_Row{text(0), text(1), text(2), text(3), text(4)};
  return 0;
}

// Replaces the period's row by the claimant's: 0 or kErr_Database.
int write_claim(Db_Connection& db, const std::string& table, const std::string& comp, const std::string& period,
                const T_Claim_Row& row) {
  Sql_Statement remove("DELETE FROM " + table + " WHERE COMP_ID = :COMP AND PERIOD_NO = :PERIOD");
  remove.bind_text("COMP", comp);
  remove.bind_text("PERIOD", period);
  if (!db.execute(remove)) return kErr_Database;
  Sql_Statement insert("INSERT INTO " + table +
                       " (COMP_ID, PERIOD_NO, HOLDER, STATION, PROCESS_ID, PROCESS_START, CLAIM_NO)"
                       " VALUES (:COMP, :PERIOD, :HOLDER, :STATION, :PID, :START, :NO)");
  insert.bind_text("COMP", comp);
  insert.bind_text("PERIOD", period);
  insert.bind_text("HOLDER", row.holder);
  insert.bind_text("STATION", row.station);
  insert.bind_text("PID", row.pid);
  insert.bind_text("START", row.start);
  insert.bind_text("NO", row.claim_no);
  return db.execute(insert) && db.rows_affected() == 1 ? 0 : kErr_Database;
}

// Deletes the claimant's own row; false when that failed.
bool delete_claim(Db_Connection& db, const std::string& table, const std::string& comp, const std::string& period,
                  const T_Claim_Row& row) {
  Sql_Statement remove("DELETE FROM " + table +
                       " WHERE COMP_ID = :COMP AND PERIOD_NO = :PERIOD AND STATION = :STATION"
                       " AND PROCESS_ID = :PID AND PROCESS_START = :START AND CLAIM_NO = :NO");
  remove.bind_text("COMP", comp);
  remove.bind_text("PERIOD", period);
  remove.bind_text("STATION", row.station);
  remove.bind_text("PID", row.pid);
  remove.bind_text("START", row.start);
  remove.bind_text("NO", row.claim_no);
  return db.execute(remove);
}

// The server's named lock: 1 taken, 0 held elsewhere, -1 not asked.
int server_lock(Db_Connection& db, const std::string& key, int wait_seconds) {
  Sql_Statement get("SELECT GET_LOCK(" + Month_Claim_Lock_Sql() + ", :WAIT) AS GOT");
  get.bind_text("CLAIM_KEY", key);
  get.bind_text("WAIT", std::to_string(wait_seconds));
  Db_Result result;
  if (!db.select(get, result) || result.is_empty()) return -1;
  result.first();
  return Trim_Text(result.value(0).text) == "1" ? 1 : 0;
}

// The claim's own server connections, by claim number: each ends with its
// claim, or with the process.
std::vector<std::pair<std::string, std::unique_ptr<Db_Connection>>>& server_connections() {
  static std::vector<std::pair<std::string, std::unique_ptr<Db_Connection>>> connections;
  return connections;
}

void drop_server_connection(const std::string& claim_no) {
  auto& all = server_connections();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& c) { return c.first == claim_no; }), all.end());
}

}  // namespace

std::string Month_Claim_Key(const std::string& comp_id, const std::string& period_no) {
  return Trim_Text(comp_id) + "_" + Trim_Text(period_no);
}

std::string Month_Claim_Process_Start(long pid) { return process_start(pid); }

std::string Month_Claim_Lock_Sql() { return "CONCAT('vdo_month_', MD5(CONCAT(DATABASE(), '/', :CLAIM_KEY)))"; }

int O_Month_Run_Claim::Take(const std::string& session_id, const std::string& period_no) {
  Release();
  Holder.clear();
  const std::string comp = Trim_Text(Get_Session_Comp_Id(session_id));
  const std::string period = Trim_Text(period_no);
  if (find_held(session_id, comp, period) != nullptr) {
    f_state = State::nested;
    return 0;
  }
  T_Claim_Table table;
  if (const int rc = claim_table(session_id, table); rc != 0) return rc;
  Db_Connection& session_db = *table.connection;

  T_Claim_Row mine;
  mine.station = Get_Computer_Name();
  mine.pid = std::to_string(static_cast<long>(getpid()));
  mine.start = process_start(static_cast<long>(getpid()));
  mine.claim_no = next_claim_no();
  mine.holder = "user " + Get_Session_User_Id(session_id) + ", station " + mine.station + ", since " + now_text();

  const auto refused = [&](const T_Claim_Row& row, bool found) {
    Holder = found ? row.holder : "";
    return kErr_Rec_In_Use;
  };
  T_Claim_Row row;
  bool found = false;

  if (Dialect_Of(session_db.params().driver).named_locks) {
    // A connection of the claim's own: the session's is renewed at every
    // commit, which would drop the server's lock with it.
    auto own = make_db_connection(session_db.params());
    if (!own->open()) return kErr_No_Connection;
    const std::string key = Month_Claim_Key(comp, period);
    int got = server_lock(*own, key, 0);
    if (got == 0) {
      if (read_claim(*own, table.name, comp, period, row, found) != 0) return kErr_Database;
      // A holder of this computer that is gone: the server drops its lock
      // once it notices the connection went.
      if (found && row.station == mine.station && !holder_lives(row, true))
        got = server_lock(*own, key, kGone_Wait_Seconds);
      if (got == 0) return refused(row, found);
    }
    if (got != 1) return kErr_Database;
    const bool written = own->begin() && write_claim(*own, table.name, comp, period, mine) == 0 && own->commit();
    if (!written) {
      if (own->in_transaction()) own->rollback();
      return kErr_Database;
    }
    server_connections().emplace_back(mine.claim_no, std::move(own));
  } else if (session_db.in_transaction()) {
    // Inside the caller's transaction, which holds the write lock already:
    // the row goes with it.
    if (read_claim(session_db, table.name, comp, period, row, found) != 0) return kErr_Database;
    if (found && holder_lives(row, false)) return refused(row, found);
    if (write_claim(session_db, table.name, comp, period, mine) != 0) return kErr_Database;
  } else {
    const auto deadline = std::chrono::steady_clock::now() + kBusy_Wait;
    for (;;) {
      // A claim that stands is seen without waiting for the write lock.
      if (read_claim(session_db, table.name, comp, period, row, found) != 0) return kErr_Database;
      if (found && holder_lives(row, false)) return refused(row, found);
      bool begun = false;
      {
        const Db_Lock_Wait_Limit no_wait(0);
        begun = session_db.begin();
      }
      if (!begun) {
        if (!Is_Lock_Refusal(session_db) || std::chrono::steady_clock::now() >= deadline) return kErr_Database;
        std::this_thread::sleep_for(kBusy_Retry);
        continue;
      }
      // Read again under the write lock: nobody writes a claim between.
      int rc = read_claim(session_db, table.name, comp, period, row, found);
      if (rc == 0 && found && holder_lives(row, false)) rc = kErr_Rec_In_Use;
      if (rc == 0) rc = write_claim(session_db, table.name, comp, period, mine);
      if (rc != 0) {
        session_db.rollback();
        return rc == kErr_Rec_In_Use ? refused(row, found) : rc;
      }
      if (!session_db.commit()) return kErr_Database;
      break;
    }
  }
  held_claims().push_back({static_cast<long>(getpid()), session_id, comp, period, mine.claim_no});
  f_state = State::owned;
  f_session = session_id;
  f_comp = comp;
  f_period = period;
  f_table = table.name;
  f_station = mine.station;
  f_pid = mine.pid;
  f_start = mine.start;
  f_claim_no = mine.claim_no;
  return 0;
}

void O_Month_Run_Claim::Release() {
  const State state = f_state;
  f_state = State::free;
  if (state != State::owned) return;
  auto& held = held_claims();
  held.erase(std::remove_if(held.begin(), held.end(), [&](const T_Held_Claim& h) { return h.claim_no == f_claim_no; }),
             held.end());
  // A row that cannot be deleted is stale now: its claim is no longer held
  // here, and the next run takes it over.
  const T_Claim_Row mine{"", f_station, f_pid, f_start, f_claim_no};
  bool on_server = false;
  for (auto& [claim_no, connection] : server_connections())
    if (claim_no == f_claim_no) {
      on_server = true;
      delete_claim(*connection, f_table, f_comp, f_period, mine);
    }
  if (on_server) {
    // Ending the claim's own connection drops the server's lock.
    drop_server_connection(f_claim_no);
    return;
  }
  T_Claim_Table table;
  if (claim_table(f_session, table) == 0) delete_claim(*table.connection, table.name, f_comp, f_period, mine);
}

}  // namespace vdo
