// What the report configuration tests share on each engine: a started
// session (session/session_db_fixture.h) whose company numbers
// configurations through the dictionary "S_Rep_Config", the two
// configuration tables made from their declarations, configurations of the
// test's own screen names (they hold the test's prefix), and reads of the
// stored rows with the test's own SQL. Rows of the test are removed when it
// ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/db/result.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "kit/message_recorder.h"
#include "reports/output/config/rep_config.h"
#include "session/session_db_fixture.h"

namespace vdo {

class Rep_Config_Db_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Rep_Config_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    header_ = sys_table("S_REP_CONFIG_HEADER_TBL", "REP_FORM_NAME");
    detail_ = sys_table("S_REP_CONFIG_DETAIL_TBL", "ITEM_NAME");
    comp_ = Get_Session_Comp_Id(id_);
    // The configurations live in a system table: their dictionary is that
    // of the system tables' company.
    O_Table_Info* table = Find_Table_Info_By_Name("S_REP_CONFIG_HEADER_TBL");
    const std::string dict_comp = Get_Table_Comp_Id(id_, table);
    auto dict = std::make_shared<O_Dict>();
    dict->SetId("S_Rep_Config");
    dict->session_id = id_;
    dict->Comp_Id = dict_comp;
    dict->SetFld_Names_Arab("REP_ID");
    dict->SetMaster_Table_Info(table);
    dict->Format().Levels().SetCount(1);
    dict->Format().Levels().Put(1, 10);
    dict->Format().SetPad_Zero(kLogicTrue);
    dict->Auto_Type = atContinous;
    dict->Status = dtVoucher;
    dict->loaded = kLogicTrue;
    ASSERT_NE(Add_Comp_Dict(id_, dict_comp, dict), nullptr);
  }

  void TearDown() override {
    // Rows of the test's configurations go before their headers do.
    if (setup_ && setup_->is_open() && !detail_.empty()) {
      Sql_Statement del("DELETE FROM " + detail_ + " WHERE REP_ID IN (SELECT REP_ID FROM " + header_ +
                        " WHERE REP_FORM_NAME LIKE :P)");
      del.bind_text("P", "%" + prefix_ + "%");
      setup_->execute(del);
    }
    Session_Db_Test::TearDown();
  }

  // A new, empty configuration of module "DS" for the session.
  std::unique_ptr<TRep_Config> config() {
    auto made = std::make_unique<TRep_Config>();
    std::string error;
    EXPECT_EQ(made->Create_Config("DS", id_, error), 0) << error;
    return made;
  }
  std::string form_name(const char* name) const { return prefix_ + name; }

  // A header row written with the test's own SQL. Its id begins with "-",
  // below every digit, so that the numbering of new configurations (one
  // above the highest id) does not read it.
  void add_header(const std::string& id, const std::string& form, const std::string& comp, const char* def,
                  const std::string& module = "DS", const std::string& caption = "") {
    const std::string rep_id = "-" + id;
    Sql_Statement insert("INSERT INTO " + header_ +
                         " (S_SERIAL, REP_ID, REP_FORM_NAME, COMP_ID, MODULE_ID, DEFAULT_REP, REP_ACAPTION,"
                         " REP_LCAPTION) VALUES (:S, :R, :F, :C, :M, :D, :A, :L)");
    insert.bind_text("S", "S" + rep_id);
    insert.bind_text("R", rep_id);
    insert.bind_text("F", form);
    insert.bind_text("C", comp);
    insert.bind_text("M", module);
    insert.bind_text("D", def);
    insert.bind_text("A", caption.empty() ? rep_id : caption);
    insert.bind_text("L", caption.empty() ? rep_id : caption);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  // Column values of the rows the SQL selects, "|"-joined per row.
  std::vector<std::string> rows(const std::string& sql, const std::vector<std::string>& binds = {}) {
    Sql_Statement statement(sql);
    for (std::size_t i = 0; i < binds.size(); ++i) statement.bind_text("P" + std::to_string(i), binds[i]);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << sql << ": " << setup_->last_error().message;
    std::vector<std::string> out;
    for (result.first(); !result.eof(); result.next()) {
      std::string row;
      for (std::size_t c = 0; c < result.columns().size(); ++c)
        row += (c ? "|" : "") + result.value(static_cast<int>(c)).text;
      out.push_back(row);
    }
    return out;
  }
  // "REP_ID:DEFAULT_REP" of the screen's configurations of a company, by id.
  std::vector<std::string> defaults_of(const std::string& form, const std::string& comp) {
    std::vector<std::string> out;
    for (const std::string& row : rows("SELECT REP_ID, DEFAULT_REP FROM " + header_ +
                                           " WHERE REP_FORM_NAME = :P0 AND COMP_ID = :P1 ORDER BY REP_ID",
                                       {form, comp})) {
      std::string r = row;
      r[r.find('|')] = ':';
      out.push_back(r);
    }
    return out;
  }

  Message_Recorder messages_;
  std::string header_, detail_, comp_;
};

}  // namespace vdo
