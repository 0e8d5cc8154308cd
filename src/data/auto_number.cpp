// Automatic numbering of codes: prefixes and the next running number.
#include "data/auto_number.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/date_text.h"
#include "core/dialect.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "data/session_records.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/db/result.h"
#include "data/db_info.h"
#include "data/dict.h"
#include "data/query.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {

std::string Get_Dict_System_Prefix(const O_Dict* entry) {
  if (entry == nullptr || entry->Use_System_Prefix != kLogicTrue) return "";
  if (!entry->System_Prefix.empty()) return entry->System_Prefix;
  return Session_Records().Get_Company_System_Prefix(entry->session_id, entry->Module_Id, entry->Comp_Id);
}

std::string Get_Dict_Auto_Num_Prefix(const O_Dict* entry) {
  if (entry == nullptr || entry->prefix_for_auto_num == kLogicFalse) return "";
  return Get_Dict_System_Prefix(entry);
}

namespace {

// The part of the prefix that restarts the numbering.
std::string date_part(const std::string& session_id, const std::string& module_id, const O_Dict& entry,
                      const std::string& date) {
  const bool old_prefix = Getold_Date_Prefix(session_id) == kLogicTrue;
  switch (entry.Auto_Type) {
    case atYearly:
      if (!old_prefix) return Date_Year_Prefix(date);
      return Int2Text_Zero_Pad(Session_Records().Get_Periods_Year_Order(session_id, module_id,
                                                      Get_Table_Comp_Id(session_id, entry.Table_Info()), date),
                               Prefix_Length(session_id));
    case atPeriodically:
      if (!old_prefix) return Date_Year_Month_Prefix(date);
      return Int2Text_Zero_Pad(Session_Records().Get_Periods_Period_Num(session_id, module_id,
                                                      Get_Table_Comp_Id(session_id, entry.Table_Info()), date),
                               Prefix_Length(session_id));
    case atDaily:
      return Date2Compact_Text(Is_Zero_Num(date) ? Today_Gregorian_Text() : date);
    default:
      return "";
  }
}

bool is_dated(T_Auto_Number_Type type) { return type == atYearly || type == atPeriodically || type == atDaily; }

}  // namespace

// ---------------------------------------------------------------------------
// Turns

namespace {

// The lock name of a table: its database and physical names; a name longer
// than the server takes (64 characters) as a hash of it.
std::string turn_name(const std::string& database, const std::string& table) {
  std::string name = "vdo.number." + database + "." + table;
  if (name.size() <= 64) return name;
  std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return "vdo.number." + std::string(hex);
}

// The turn waiting for its table's numbering; null when none waits.
Auto_Number_Turn* g_waiting_turn = nullptr;

// The connection and lock name of the table's turn; null on an engine
// without turns (SQLite) or a closed connection.
Db_Connection* turn_connection(const std::string& session_id, const O_Table_Info* table, std::string& name) {
  if (table == nullptr) return nullptr;
  O_DB_Info* db = Get_Table_Info_DB_Info(session_id, table);
  if (db == nullptr || Dialect_Of(db->Driver_Name()).backend != Db_Backend::mariadb) return nullptr;
  Db_Connection* connection = db->connection();
  if (connection == nullptr || !connection->is_open()) return nullptr;
  name = turn_name(connection->params().database, Build_Absolute_Table_Name(session_id, table));
  return connection;
}

}  // namespace

// What the numbering does with the waiting turn.
struct Auto_Number_Turn_Access {
  // The waiting turn when it is the turn of `table`, with its connection
  // and lock name (no longer waiting then: the caller asks for its lock in
  // the numbering's statement and gives the answer to `answered`); null
  // otherwise. A waiting turn of another table is taken here first, on its
  // own.
  static Auto_Number_Turn* claim(const std::string& session_id, const O_Table_Info* table, Db_Connection*& db,
                                 std::string& name) {
    Auto_Number_Turn* turn = g_waiting_turn;
    if (turn == nullptr || turn->f_waiting_db == nullptr) return nullptr;
    db = turn->f_waiting_db;
    name = turn->f_waiting_name;
    turn->f_waiting_db = nullptr;
    std::string own;
    if (turn_connection(session_id, table, own) == db && own == name) return turn;
    turn->take(db, name);
    return nullptr;
  }
  // The lock's answer in the numbering's statement: held on "1"; a failed
  // statement may have taken it, so it is given back as if held.
  static void answered(Auto_Number_Turn& turn, Db_Connection* connection, const std::string& name, bool ran,
                       const std::string& answer) {
    if (ran && answer != "1") return;
    turn.f_db = connection;
    turn.f_name = name;
  }
};

Auto_Number_Turn::Auto_Number_Turn(const std::string& session_id, const O_Table_Info* table, Taken when) {
  std::string name;
  Db_Connection* connection = turn_connection(session_id, table, name);
  if (connection == nullptr) return;
  if (when == Taken::now) {
    take(connection, name);
    return;
  }
  f_waiting_db = connection;
  f_waiting_name = name;
  f_hidden = g_waiting_turn;
  g_waiting_turn = this;
}

void Auto_Number_Turn::take(Db_Connection* connection, const std::string& name) {
  Sql_Statement lock("SELECT GET_LOCK(:NAME, :WAIT)");
  lock.bind_text("NAME", name);
  lock.bind_text("WAIT", std::to_string(kAuto_Number_Turn_Wait));
  Db_Result result;
  if (!connection->select(lock, result) || result.is_empty() || result.value(0).text != "1") return;
  f_db = connection;
  f_name = name;
}

Auto_Number_Turn::~Auto_Number_Turn() {
  // Out of the waiting chain, wherever it stands in it.
  for (Auto_Number_Turn** at = &g_waiting_turn; *at != nullptr; at = &(*at)->f_hidden)
    if (*at == this) {
      *at = f_hidden;
      break;
    }
  if (f_db == nullptr || !f_db->is_open()) return;
  Sql_Statement release("SELECT RELEASE_LOCK(:NAME)");
  release.bind_text("NAME", f_name);
  Db_Result ignored;
  f_db->select(release, ignored);
}

// ---------------------------------------------------------------------------
// Numbering

std::string Auto_Number_Prefix(const std::string& session_id, const std::string& module_id, O_Dict* entry,
                               const std::string& date, const std::string& lead_prefix) {
  if (entry == nullptr) return lead_prefix;
  return lead_prefix + entry->Format().Prefix() + date_part(session_id, module_id, *entry, date) +
         entry->get_dict_user_prefix();
}

int Get_Next_Auto_Number(const std::string& session_id, const std::string& module_id, O_Dict* entry,
                         const std::string& date, const std::string& lead_prefix, std::string& code) {
  code.clear();
  if (entry == nullptr) {
    Debug_Message("Dict is not defined ..Can not create auto number");
    return 0;
  }
  if (entry->Auto_Type == atNoAuto) return 0;
  O_Table_Info* info = entry->Table_Info();
  if (info == nullptr) {
    Debug_Message("Table info for dict : " + entry->Id() + " is not defined ..Can not create auto number");
    return 0;
  }
  if (Is_Empty_Text(date) && is_dated(entry->Auto_Type)) {
    Debug_Message("Date value is not defined ..Can not create auto number");
    return 0;
  }

  const std::string prefix = Auto_Number_Prefix(session_id, module_id, entry, date, lead_prefix);
  const int n = Text_Length(prefix);
  std::unique_ptr<O_Flds> keys = entry->Key_Flds("");
  if (keys->count() == 0) {
    Debug_Message("field name for dict : " + entry->Id() + " is not defined ..Can not create auto number");
    return 0;
  }
  // The columns are pasted into the statement: each must be a name.
  if (!entry->Check_Column_Names(*keys)) return kErr_Sql_Exec;
  const std::string column = keys->Get(keys->count() - 1)->Name();

  // The fixed key columns, equal to their values (empty ones too), and the
  // code column beginning with the prefix; every value bound.
  O_Flds conditions;
  for (int i = 0; i + 1 < keys->count(); ++i)
    if (const O_Fld* fld = keys->Get(i)) conditions.Add_Force(O_Fld::Create_Text(fld->Name(), fld->AsText()));
  if (!prefix.empty()) conditions.Add_Force(O_Fld::Create_Text(column, prefix));
  Sql_Lines where = Flds2Where_Lines("A", conditions, prefix.empty() ? 0 : 1);

  Sql_Lines stmt;
  stmt.lines = {"Select MAX(" + column + ") As " + column, "From  &" + info->Name() + " A"};
  if (!where.lines.empty()) {
    stmt.lines.push_back("Where ");
    stmt.lines.insert(stmt.lines.end(), where.lines.begin(), where.lines.end());
    stmt.params = std::move(where.params);
  }
  const O_Format& format = entry->Format();
  if (format.Pad_Zero() == kLogicTrue && entry->Check_Length == kLogicTrue) {
    O_DB_Info* db = Get_Table_Info_DB_Info(session_id, info);
    if (db != nullptr && Dialect_Of(db->Driver_Name()).padded_max_by_length) {
      stmt.lines.push_back(stmt.lines.size() > 2 ? "And" : "Where ");
      stmt.lines.push_back("LEN(" + column + ") = " + Num2Text(format.Length()));
    }
  }

  // A turn waiting for this numbering asks for its lock in the same
  // statement: the subquery reads the lock's answer, so the server reads
  // the highest code only once the lock is answered.
  Db_Connection* turn_db = nullptr;
  std::string turn_lock;
  Auto_Number_Turn* const turn = Auto_Number_Turn_Access::claim(session_id, info, turn_db, turn_lock);
  if (turn != nullptr) {
    const bool filtered = stmt.lines.size() > 2;
    TStringList lines = {"Select T.TURN, (Select MAX(" + column + ")"};
    lines.insert(lines.end(), stmt.lines.begin() + 1, stmt.lines.end());
    lines.push_back(std::string(filtered ? "And " : "Where ") + "Coalesce(T.TURN, 1) In (0, 1)");
    lines.push_back(") As " + column);
    lines.push_back("From (Select GET_LOCK(:TURN_NAME, :TURN_WAIT) As TURN) T");
    stmt.lines = std::move(lines);
    stmt.params.push_back({"TURN_NAME", turn_lock});
    stmt.params.push_back({"TURN_WAIT", std::to_string(kAuto_Number_Turn_Wait)});
  }
  O_Query query;
  const int ran = run_statement(session_id, std::move(stmt), nullptr, false, &query);
  const bool answered = ran == 0 && query.Active() && !query.Eof();
  if (turn != nullptr)
    Auto_Number_Turn_Access::answered(*turn, turn_db, turn_lock, ran == 0, answered ? query.AsText("TURN") : "");
  if (ran != 0) return ran;
  std::string value = answered ? query.AsText(column) : "";

  bool increment = true;
  if (value.empty()) {
    if (Is_Zero_Num(entry->Start_Number)) {
      value = "0";
    } else {
      value = entry->Start_Number;
      increment = false;
    }
  } else {
    code = Next_Auto_Number_After(entry, prefix, value);
    return 0;
  }
  const int width = format.Length() - n;
  value = increment ? Next_Num_Text(value, format.Pad_Zero(), width) : Num_Text_Pad(value, format.Pad_Zero(), width);
  code = prefix + value;
  return 0;
}

std::string Next_Auto_Number_After(const O_Dict* entry, const std::string& prefix, const std::string& taken) {
  if (entry == nullptr) return "";
  const int n = Text_Length(prefix);
  const O_Format& format = entry->Format();
  return prefix + Next_Num_Text(Copy_Text(taken, n + 1, -1), format.Pad_Zero(), format.Length() - n);
}

int Get_Dict_Next_Auto_Number(const std::string& session_id, const std::string& module_id, O_Dict* entry,
                              const std::string& date, std::string& code) {
  return Get_Next_Auto_Number(session_id, module_id, entry, date, Get_Dict_System_Prefix(entry), code);
}

}  // namespace vdo
