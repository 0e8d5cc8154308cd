// What the security-record and user-type tests share: the session "S1" of
// the dictionary fixture (every table served by one connection of the
// engine under test) in a company of the test's own, the security tables
// made from their declarations, and writers of their rows. System tables on
// the MariaDB server are shared by the tests, so every id carries the
// test's prefix and the company is the prefix itself: groups for all users
// made here reach no other test's company.
#pragma once

#include <string>

#include "data/dict_session_fixture.h"
#include "session/security.h"

namespace vdo::testing_security {

using testing_dict::Engine;
using testing_dict::engine_name;

class Security_Db_Test : public testing_dict::Dict_Db_Test {
 protected:
  void SetUp() override {
    Dict_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Security_Schema();
    dict_services_.comp = prefix_;
    users_ = ensure_sys_table("S_USER_TBL", "USER_ID");
    modules_ = ensure_sys_table("S_MODULE_USER_TBL", "USER_ID");
    members_ = ensure_sys_table("S_USER_GRP_TBL", "USER_ID");
    perms_ = ensure_sys_table("S_USER_PERM_TBL", "USER_ID");
  }

  // SQL text of a value (the tests' own ids and letters only).
  static std::string q(const std::string& v) {
    std::string text = "'";
    for (char c : v) text += c == '\'' ? std::string("''") : std::string(1, c);
    return text + "'";
  }

  void main_row(const std::string& obj_type, const std::string& id, const std::string& type,
                const std::string& groups = "0") {
    run_setup("INSERT INTO " + users_ + " (OBJ_TYPE, USER_ID, USER_TYPE, GROUPS) VALUES (" + q(obj_type) + ", " +
              q(id) + ", " + q(type) + ", " + q(groups) + ")");
  }
  void member(const std::string& user, const std::string& group) {
    run_setup("INSERT INTO " + members_ + " (USER_ID, GROUP_ID, COMP_ID) VALUES (" + q(user) + ", " + q(group) +
              ", " + q(prefix_) + ")");
  }
  void module_row(const std::string& obj_type, const std::string& id, const std::string& module,
                  const std::string& comp, const std::string& type) {
    run_setup("INSERT INTO " + modules_ + " (MODULE_ID, COMP_ID, OBJ_TYPE, USER_ID, USER_TYPE) VALUES (" +
              q(module) + ", " + q(comp) + ", " + q(obj_type) + ", " + q(id) + ", " + q(type) + ")");
  }
  void perm_row(const std::string& obj_type, const std::string& id, const std::string& module,
                const std::string& menu, const std::string& access, const std::string& permission) {
    run_setup("INSERT INTO " + perms_ + " (OBJ_TYPE, USER_ID, COMP_ID, MODULE_ID, MENU_ID, ACCESSTYPE, PERMISSION)" +
              " VALUES (" + q(obj_type) + ", " + q(id) + ", " + q(prefix_) + ", " + q(module) + ", " + q(menu) +
              ", " + q(access) + ", " + q(permission) + ")");
  }

  // The session's user becomes the test's id of that base.
  void log_in(const std::string& base) { dict_services_.user = id(base); }

  std::string users_;
  std::string modules_;
  std::string members_;
  std::string perms_;
};

}  // namespace vdo::testing_security
