// What the dictionary-loading, access-filter, query-table and system-table
// tests share: the session "S1" of the statement-builder fixture (every
// table served by one connection of the engine under test) that also keeps
// its dictionary entries per company, answers a user of the test's own, a
// super-user flag and a local-database flag; the system tables the tests
// need, made from their declarations; module entries and rows that are
// taken away again afterwards (system tables on the MariaDB server are
// shared by the tests, so rows carry the test's own ids).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "kit/test_services.h"
#include "statements_fixture.h"

namespace vdo::testing_dict {

using testing_builders::Builder_Session_Services;
using testing_builders::Builder_Test;
using testing_builders::Engine;
using testing_builders::engine_name;

// The text with A to Z lower-cased (tests spell names in another case).
inline std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

class Dict_Session_Services : public Builder_Session_Services {
 public:
  std::string user = "U7";
  std::string comp = "01";
  T_Logic super = kLogicFalse;
  T_Logic loc_db = kLogicFalse;
  std::unique_ptr<o_comp_dict_lists> lists = std::make_unique<o_comp_dict_lists>("S1");

  std::string Get_Session_Comp_Id(const std::string& id) override { return known(id) ? comp : ""; }
  std::string Get_Session_User_Id(const std::string& id) override { return known(id) ? user : ""; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return known(id) ? lists.get() : nullptr;
  }
  std::shared_ptr<O_comp_Dict_List> Get_Session_Comp_Dict_List(const std::string& id) override {
    if (!known(id)) return nullptr;
    auto list = std::make_shared<O_comp_Dict_List>();
    list->assign_from(*lists->get_comp_list(comp));
    return list;
  }
  T_Logic Is_Super(const std::string& id, const std::string&) override { return known(id) ? super : kLogicFalse; }
  T_Logic Loc_DB_Is_Defined() override { return loc_db; }

  // Forgets every loaded entry, as a new session would.
  void new_lists() { lists = std::make_unique<o_comp_dict_lists>("S1"); }
};

class Dict_Db_Test : public Builder_Test {
 protected:
  void SetUp() override {
    Builder_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    dict_services_.driver = services_.driver;
    dict_services_.path = services_.path;
    dict_services_.db = services_.db;
    dict_services_.user = prefix_ + "U";
    Register_Test_Services(&dict_services_);
    Forget_Disk_Dict_Ids();
    dict_registered_ = true;
  }

  void TearDown() override {
    for (const auto& [table, where] : cleanups_)
      if (setup_ && setup_->is_open()) setup_->execute(Sql_Statement("DELETE FROM " + table + " WHERE " + where));
    for (const std::shared_ptr<O_Dict>& entry : module_entries_) Get_Module_Dict_List().Delete_Dict(entry.get());
    Forget_Disk_Dict_Ids();
    if (dict_registered_) Register_Test_Services(&services_);
    Builder_Test::TearDown();
  }

  // The physical name of a system table for the session.
  static std::string sys_table(const std::string& name) {
    return Build_Absolute_Table_Name(kSession, Find_Table_Info_By_Name(name));
  }

  // Makes the system table when it is missing (never dropped: other tests
  // on the server use it too); its rows whose `column` begins with the
  // test's prefix are deleted afterwards.
  std::string ensure_sys_table(const std::string& name, const std::string& column) {
    const Table_Schema* schema = Find_Table_Schema(name);
    EXPECT_NE(schema, nullptr) << name;
    const std::string physical = sys_table(name);
    if (schema == nullptr) return physical;
    EXPECT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key), 0) << physical;
    if (db_->Connected()) db_->force_Read_Db_Tables();
    const std::string where = column + " LIKE '" + prefix_ + "%'";
    setup_->execute(Sql_Statement("DELETE FROM " + physical + " WHERE " + where));
    cleanups_.push_back({physical, where});
    return physical;
  }

  // A module entry of the test's own, taken out of the module list
  // afterwards. Its id is the test's prefix + base.
  std::shared_ptr<O_Dict> module_entry(const std::string& base, const std::string& module = "DS") {
    auto entry = std::make_shared<O_Dict>();
    entry->SetId(prefix_ + base);
    entry->Module_Id = module;
    entry->Comp_Id = "NO";
    EXPECT_TRUE(Get_Module_Dict_List().Add(entry));
    module_entries_.push_back(entry);
    return entry;
  }

  std::string id(const std::string& base) const { return prefix_ + base; }

  Dict_Session_Services dict_services_;
  bool dict_registered_ = false;
  std::vector<std::pair<std::string, std::string>> cleanups_;
  std::vector<std::shared_ptr<O_Dict>> module_entries_;
};

}  // namespace vdo::testing_dict
