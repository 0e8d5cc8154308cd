// What the database benchmarks share: a fake session whose every table lives
// on one connection, the set-up of that connection (on SQLite or the test
// server), the catalogue entry of the measured table, a temporary folder,
// the layers' log on the standard error, and a timer.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/err_log.h"
#include "core/globals.h"
#include "data/db/connection.h"
#include "data/db/result.h"
#include "data/db/statement.h"
#include "data/dict_list.h"
#include "data/db_info.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "kit/row_writer.h"
#include "kit/test_services.h"

namespace vdo::bench {

inline constexpr const char* kSession = "BENCH";

// The benchmark session's physical name of a catalogue table.
inline std::string physical(const std::string& name) {
  return Build_Absolute_Table_Name(kSession, Find_Table_Info_By_Name(name));
}

// The rows of a catalogue table; -1 when the count fails.
inline long count_rows(Db_Connection& db, const std::string& table) {
  Db_Result result;
  if (!db.select(Sql_Statement("SELECT COUNT(*) FROM " + physical(table)), result) || result.is_empty()) return -1;
  return std::atol(result.value(0).text.c_str());
}

// "INSERT INTO table (columns) VALUES (:P0, ...), ..." for `rows` rows.
inline Sql_Statement multi_insert(const std::string& table, const std::vector<std::string>& columns, int rows) {
  return kit::multi_row_insert(physical(table), columns, rows);
}

inline Param_Value text(std::string value) { return Param_Value{Param_Value::Type::text, std::move(value)}; }

// One session whose every table lives on the connection `db`.
class Bench_Services : public Test_Services {
 public:
  O_DB_Info* db = nullptr;
  std::string driver = "SQLITE";
  int error_no = 0;
  int depth = 0;
  std::string Get_Session_Comp_Id(const std::string&) override { return "01"; }
  std::string Get_Session_User_Id(const std::string&) override { return "U1"; }
  std::string Get_Session_Native_Driver(const std::string&) override { return driver; }
  int Get_Session_Error_No(const std::string&) override { return error_no; }
  void Set_Session_Error_No(const std::string&, int no) override { error_no = no; }
  int Session_In_Transaction(const std::string&) override { return depth; }
  void Set_Session_Trans_Depth(const std::string&, int d) override { depth = d; }
  std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string&) override { return {db}; }
  O_DB_Info* Get_Session_DB_Info(const std::string&, const std::string&, const std::string&, T_DB_TYPE) override {
    return db;
  }
};

// `db` as the benchmark session's data connection described by `record`.
inline void set_up_db(O_DB_Info& db, const T_DB_Data& record) {
  db.Setsession_id(kSession);
  db.assign_from_db_data(record);
  db.SetDB_Type(DATA_DB_TYPE);
}

// The benchmark session on one SQLite file: its services registered and it
// the default session.
struct Bench_Session {
  explicit Bench_Session(const std::string& sqlite_file) {
    T_DB_Data record;
    record.Driver_Name = "SQLITE";
    record.Sql_DB_Name = sqlite_file;
    set_up_db(db, record);
    services.db = &db;
    Register_Test_Services(&services);
    Set_Default_Session_Id(kSession);
  }
  Bench_Session(const Bench_Session&) = delete;
  Bench_Session& operator=(const Bench_Session&) = delete;

  Bench_Services services;
  O_DB_Info db;
};

// The connection record of the MariaDB server of `params`.
inline T_DB_Data mariadb_record(const Connect_Params& params) {
  T_DB_Data record;
  record.Driver_Name = "MYSQL";
  record.Server_Name = params.host + ":" + std::to_string(params.port);
  record.Sql_DB_Name = params.database;
  record.User_Name = params.user;
  record.Password = params.password;
  return record;
}

// The benchmark session moved to the MariaDB server of `params`, through
// `db` (which must outlive the session's use of it).
inline void use_mariadb(Bench_Session& session, O_DB_Info& db, const Connect_Params& params) {
  set_up_db(db, mariadb_record(params));
  session.services.db = &db;
  session.services.driver = "MYSQL";
}

// The test server named by the VDO_TEST_MYSQL_* variables (an empty host
// when they are unset).
inline Connect_Params mariadb_params() {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  return Connect_Params{"MYSQL", env("VDO_TEST_MYSQL_HOST"),
                        static_cast<unsigned>(std::atoi(env("VDO_TEST_MYSQL_PORT").c_str())),
                        env("VDO_TEST_MYSQL_DB"), env("VDO_TEST_MYSQL_USER"), env("VDO_TEST_MYSQL_PASSWORD")};
}

// A session for the benchmarks that open screens: its company (its own on
// the shared test server, so benchmarks of several sizes never meet) and the
// company's dictionary lists.
class Screen_Bench_Services : public Bench_Services {
 public:
  std::string comp = "01";
  std::unique_ptr<o_comp_dict_lists> lists = std::make_unique<o_comp_dict_lists>(kSession);
  std::string Get_Session_Comp_Id(const std::string&) override { return comp; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string&) override { return lists.get(); }
};

// The screen benchmarks' session on "sqlite" (a temporary file named by
// `stem`, removed at the end) or on the test server (`mariadb_comp` its
// company): its services registered and it the default session.
struct Engine_Bench_Session {
  Engine_Bench_Session(const std::string& engine, const std::string& stem, const std::string& mariadb_comp) {
    T_DB_Data record;
    if (engine == "sqlite") {
      record.Driver_Name = "SQLITE";
      file = (std::filesystem::temp_directory_path() / (stem + ".db")).string();
      record.Sql_DB_Name = file;
    } else {
      const Connect_Params params = mariadb_params();
      record.Driver_Name = "MYSQL";
      record.Server_Name = params.host + ":" + std::to_string(params.port);
      record.Sql_DB_Name = params.database;
      record.User_Name = params.user;
      record.Password = params.password;
      services.driver = "MYSQL";
      services.comp = mariadb_comp;
    }
    set_up_db(db, record);
    services.db = &db;
    Register_Test_Services(&services);
    Set_Default_Session_Id(kSession);
  }
  ~Engine_Bench_Session() {
    db.Close_DB();
    if (!file.empty()) std::filesystem::remove(file);
  }
  Engine_Bench_Session(const Engine_Bench_Session&) = delete;
  Engine_Bench_Session& operator=(const Engine_Bench_Session&) = delete;
  Db_Connection* connection() {
    if (!db.Connected() && db.Open_DB() != 0) return nullptr;
    return db.connection();
  }

  std::string file;
  Screen_Bench_Services services;
  O_DB_Info db;
};

// A plain connection to the SQLite file, for making and filling tables
// outside the session; null when it does not open.
inline std::unique_ptr<Db_Connection> open_sqlite(const std::string& file) {
  std::unique_ptr<Db_Connection> db = make_db_connection(Connect_Params{"SQLITE", "", 0, file, "", ""});
  if (!db->open()) return nullptr;
  return db;
}

// A new folder "vdo_<stem>_XXXXXX" in the system's temporary folder; empty
// when it cannot be made. The benchmark removes it.
inline std::string make_temp_dir(const std::string& stem) {
  std::string dir = (std::filesystem::temp_directory_path() / ("vdo_" + stem + "_XXXXXX")).string();
  return mkdtemp(dir.data()) != nullptr ? dir : std::string();
}

// What the layers log goes to the standard error.
struct Stderr_Log : O_Err_Log_Writer {
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    for (const std::string& line : lines) std::fprintf(stderr, "  %s\n", line.c_str());
    return 0;
  }
};

// The catalogue entry of a data table of module DS.
inline O_Table_Info* bench_table(const std::string& name, const std::string& table_id) {
  O_Table_Info* entry = Create_Table_Info(name);
  entry->SetModule_Id("DS");
  entry->SetTable_Id(table_id);
  entry->SetDB_Type(DATA_DB_TYPE);
  return entry;
}

template <class F>
double seconds(F&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vdo::bench
