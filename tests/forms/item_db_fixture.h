// What the action tests and the base-data screen's walk-through share on
// each engine: a started session, its transaction log table, a table of
// items keyed by CODE (with ANAME and LNAME) behind the dictionary entry
// "BITEM", and reads of rows and log rows through the test's own
// connection. The screens' titles carry the test's prefix, so that the log
// rows of one test are its own on the shared MariaDB server.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "data/db/result.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "kit/message_recorder.h"
#include "session/session_db_fixture.h"
#include "session/trans_log.h"

namespace vdo {

class Item_Db_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Trans_Log_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    log_ = sys_table("S_TRANS_LOG_TBL", "FORM_ANAME");
    const std::string name = "BI" + prefix_;
    items_ = Create_Table_Info(name);
    items_->SetModule_Id("DS");
    items_->SetTable_Id(name);
    items_->SetDB_Type(DATA_DB_TYPE);
    table_ = Build_Absolute_Table_Name(id_, items_);
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table_));
    const Table_Schema schema{name, {Text_Col("CODE", 20), Text_Col("ANAME", 40), Text_Col("LNAME", 40)}, {"CODE"}};
    ASSERT_EQ(Apply_Table_Schema(*setup_, table_, Table_Schema_Columns(schema), {"CODE"}, nullptr, true), 0);
    auto dict = std::make_shared<O_Dict>();
    dict->SetId("BITEM");
    dict->session_id = id_;
    dict->Comp_Id = Get_Session_Comp_Id(id_);
    dict->SetFld_Names_Arab("CODE");
    dict->SetMaster_Table_Info(items_);
    dict->Format().Levels().SetCount(1);
    dict->Format().Levels().Put(1, 10);
    dict->loaded = kLogicTrue;
    dict_ = Add_Comp_Dict(id_, Get_Session_Comp_Id(id_), dict);
    ASSERT_NE(dict_, nullptr);
  }

  void TearDown() override {
    if (setup_ && !table_.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table_));
    if (items_ != nullptr) Free_Table_Info(items_);
    Session_Db_Test::TearDown();
  }

  // An item row written through the test's own connection.
  void add_item(const std::string& code, const std::string& name) {
    Sql_Statement insert("INSERT INTO " + table_ + " (S_SERIAL, CODE, ANAME, LNAME) VALUES (:S, :C, :A, :L)");
    insert.bind_text("S", "S-" + code);
    insert.bind_text("C", code);
    insert.bind_text("A", name);
    insert.bind_text("L", name);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  int count(const std::string& sql, const std::string& value) {
    Sql_Statement statement(sql);
    statement.bind_text("P", value);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }
  int items() { return count("SELECT COUNT(*) FROM " + table_ + " WHERE CODE <> :P", ""); }
  // The item's Arabic name; "<none>" without the row.
  std::string name_of(const std::string& code) {
    Sql_Statement statement("SELECT ANAME FROM " + table_ + " WHERE CODE = :P");
    statement.bind_text("P", code);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << setup_->last_error().message;
    return result.is_empty() ? "<none>" : result.value(0).text;
  }
  // Log rows of this test's screens of the operation type.
  int logs(const std::string& type) {
    return count("SELECT COUNT(*) FROM " + log_ + " WHERE FORM_ANAME = '" + prefix_ + "' AND OP_TYPE = :P", type);
  }

  Message_Recorder messages_;
  std::string log_;
  O_Table_Info* items_ = nullptr;
  std::string table_;
  O_Dict* dict_ = nullptr;
};

}  // namespace vdo
