// Automatic numbering of codes: the code of a new record of an entity that
// numbers its codes (Auto_Type other than atNoAuto).
//
// A new code is a prefix followed by a running number:
//   lead prefix + format prefix + date part + user part + running number
// The date part restarts the numbering every year ("2024", or the fiscal
// year's order "001" under the old date prefixes), every period ("2403", or
// the fiscal period's number) or every day ("20240315"); continuous
// numbering has none. The running number is one above the highest number
// stored under the same prefix in the entity's master table (its key
// columns fixed to the entry's init values), zero-padded to the rest of the
// format length when the format pads; with nothing stored it starts at the
// entry's start number, or at 1.
//
// Nothing is reserved: two sessions asking at the same time get the same
// code, unless each holds its turn (`Auto_Number_Turn`) from the numbering
// to the insert. Cases where no code can be made (no entry, no numbering, no master
// table, no key column, no date for a dated numbering) answer 0 with an
// empty code; callers test the code. A failing query answers its status; a
// key column of the entry that is not a name answers kErr_Sql_Exec (-1059,
// logged) without a query.
#pragma once

#include <string>

namespace vdo {

class Db_Connection;
class O_Dict;
class O_Table_Info;

// While one lives, the stations that number codes of the table take turns:
// from the numbering of a new code to its insert, no other connection that
// asks for its turn numbers the same table, so two stations are not given
// one code. On MariaDB a named lock of the server (GET_LOCK on the
// database and table names, bound as a value), waited for up to
// kAuto_Number_Turn_Wait seconds; a turn not had (a timeout, a failed
// statement) lets the save go on, and a code another station stored first
// is then refused and numbered again. The server gives the lock back when
// the object goes, or when the connection closes. Nothing on SQLite: a
// session's write transaction keeps every other writer out already.
//
// A turn is taken when it is made (`Taken::now`), or with the table's next
// numbering (`Taken::with_numbering`): `Get_Next_Auto_Number` then asks
// for the lock in the statement that reads the highest code, which reads
// the code only once the lock is answered (one round trip fewer), and a
// save that numbers nothing takes no lock at all. One turn waits at a time
// (the latest made; it puts back the one it hid when it goes); a numbering
// of another table takes the waiting turn first, on its own.
class Auto_Number_Turn {
 public:
  enum class Taken { now, with_numbering };
  Auto_Number_Turn(const std::string& session_id, const O_Table_Info* table, Taken when = Taken::now);
  ~Auto_Number_Turn();
  Auto_Number_Turn(const Auto_Number_Turn&) = delete;
  Auto_Number_Turn& operator=(const Auto_Number_Turn&) = delete;

  // Whether the turn is held (false on SQLite, where none is needed, and
  // while it waits for its numbering).
  bool held() const { return f_db != nullptr; }
  // The server's name of the lock; "" when none is held.
  const std::string& name() const { return f_name; }

 private:
  friend struct Auto_Number_Turn_Access;
  // Asks the server for the lock on `connection`; held when it answers 1.
  void take(Db_Connection* connection, const std::string& name);

  Db_Connection* f_db = nullptr;  // the connection holding the lock
  std::string f_name;
  // While waiting for the numbering: the connection and the lock's name.
  Db_Connection* f_waiting_db = nullptr;
  std::string f_waiting_name;
  Auto_Number_Turn* f_hidden = nullptr;  // the turn that waited before this one
};
inline constexpr int kAuto_Number_Turn_Wait = 10;

// The code of a new record: 0 with the code, 0 with an empty code when no
// code can be made, or the query's status (code empty). The date is a date
// text "YYYY-MM-DD"; the module is the module of the calling screen.
int Get_Next_Auto_Number(const std::string& session_id, const std::string& module_id, O_Dict* entry,
                         const std::string& date, const std::string& lead_prefix, std::string& code);
// The same with the entry's system prefix (Get_Dict_System_Prefix) as lead
// prefix.
int Get_Dict_Next_Auto_Number(const std::string& session_id, const std::string& module_id, O_Dict* entry,
                              const std::string& date, std::string& code);
// The code that follows `taken` under the prefix (the whole prefix of
// `Auto_Number_Prefix`): what the numbering gives when `taken` is the
// highest code stored. For a save whose numbered code another station
// stored first. Empty for a null entry.
std::string Next_Auto_Number_After(const O_Dict* entry, const std::string& prefix, const std::string& taken);
// The whole prefix of a new code: lead prefix, format prefix, date part and
// user part.
std::string Auto_Number_Prefix(const std::string& session_id, const std::string& module_id, O_Dict* entry,
                               const std::string& date, const std::string& lead_prefix);
// "" for a null entry or when Use_System_Prefix is not "1"; else
// System_Prefix, or when that is empty the system prefix of the entry's
// company.
std::string Get_Dict_System_Prefix(const O_Dict* entry);
// "" for a null entry or when prefix_for_auto_num is "0"; else
// Get_Dict_System_Prefix. Screens numbering codes of other entities pass it
// as lead prefix.
std::string Get_Dict_Auto_Num_Prefix(const O_Dict* entry);

}  // namespace vdo
