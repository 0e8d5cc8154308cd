// A data folder whose connection file names a database of its own on the
// MariaDB test server, as a program started on that folder finds it. The
// database is made (dropped first, a leftover of an earlier run) when the
// folder is, and dropped when the object goes.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "data/db/connection.h"
#include "data/db/statement.h"
#include "data/test_engines.h"

namespace vdo {

class Server_Data_Folder {
 public:
  Server_Data_Folder() = default;
  ~Server_Data_Folder() {
    if (database_.empty()) return;
    Connect_Params server = params_;
    server.database.clear();
    auto connection = make_db_connection(server);
    if (connection->open()) connection->execute(Sql_Statement("DROP DATABASE IF EXISTS " + database_));
  }
  Server_Data_Folder(const Server_Data_Folder&) = delete;
  Server_Data_Folder& operator=(const Server_Data_Folder&) = delete;

  // Makes the database `database` (of the names the test user may make,
  // those of programs started on the server: "vdo_start_...") and the
  // folder with its connection file. False with `error` when either fails.
  bool make(const std::string& folder, const std::string& database, std::string& error) {
    T_DB_Data record;
    test_engines::Fill_Mariadb_Record(record, params_);
    params_.database.clear();
    auto server = make_db_connection(params_);
    if (!server->open()) return failed(error, server->last_error().message);
    if (!server->execute(Sql_Statement("DROP DATABASE IF EXISTS " + database)) ||
        !server->execute(Sql_Statement("CREATE DATABASE " + database + " CHARACTER SET cp1256 COLLATE cp1256_general_ci")))
      return failed(error, server->last_error().message);
    database_ = database;
    params_.database = database;
    if (::mkdir(folder.c_str(), 0700) != 0) return failed(error, "cannot make " + folder);
    // The file's password form: each character's code plus 127, or minus
    // 127 from 129 up (the reader swaps the two halves of the byte range).
    std::string password;
    for (unsigned char c : params_.password)
      password += (password.empty() ? "" : ";") + std::to_string(c < 129 ? c + 127u : c - 127u);
    std::ofstream file(folder + "/OrvaneINI.CFG", std::ios::binary);
    file << "[MAIN]\r\nDRIVER=MYSQL\r\nSERVER=" << params_.host << ":" << params_.port << "\r\nDATABASE=" << database
         << "\r\nUSER=" << params_.user << "\r\nPASSWORD=" << password << "\r\n";
    if (!file.flush()) return failed(error, "cannot write the connection file");
    return true;
  }

  // The connection to the folder's database.
  const Connect_Params& params() const { return params_; }

 private:
  static bool failed(std::string& error, const std::string& what) {
    error = what;
    return false;
  }

  Connect_Params params_;
  std::string database_;
};

}  // namespace vdo
