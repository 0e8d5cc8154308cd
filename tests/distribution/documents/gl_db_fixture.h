// What the journal voucher tests share: the distribution session on the
// engine under test with session transactions over its one connection and
// its error number kept (so a refused save rolls the caller's transaction
// back), a company of the test's own holding the GL tables, the small chart
// of accounts of distribution/core/gl_chart.h, the dictionary, menu and
// parameter tables under table ids of the test's own, the GL module's
// definition registered, the "GL" periods starting 2024-01-01, a voucher
// type "01" numbered continuously, and vouchers and reads of the stored
// rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "core/status.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "distribution/core/distr_db_fixture.h"
#include "distribution/core/gl_chart.h"
#include "distribution/documents/gl_doc_schema.h"
#include "distribution/documents/gl_jvr.h"
#include "distribution/documents/gl_jvr_type.h"
#include "distribution/documents/gl_params.h"
#include "modules/detail_class.h"
#include "modules/menu_store.h"
#include "modules/module_config.h"
#include "session/periods.h"
#include "session/stored_params.h"

namespace vdo::testing_gl {

using test_engines::Engine;

// A voucher type as its save takes it.
struct Type_Def {
  std::string id = "";
  std::string aname = "", lname = "", ashort = "", lshort = "";
  std::string cc = "", prj = "";
  std::string curr_jvr = "0";
};

// One line: account, debit, credit, cost centre, project, currency.
struct Line {
  std::string ac;
  std::string debit = "0";
  std::string credit = "0";
  std::string cc = "";
  std::string prj = "";
  std::string curr = "";
};

inline Decimal dec(const std::string& text) {
  Decimal value;
  EXPECT_EQ(Text2Dec(text, value), 0) << text;
  return value;
}

class GL_Db_Test : public testing_distr::Distr_Trans_Db_Test {
 protected:
  void SetUp() override {
    Register_GL_Doc_Schema();
    Register_Menu_Store_Schema();
    Register_Params_Schema();
    Register_Module_Config_Schema();
    Distr_Trans_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    testing_distr::Register_Ledger_Modules();
    Register_GL_Document_Classes();
    Free_GL_Params();
    Forget_Disk_Dict_Ids();
    Forget_Dict_Module_Map();
    Distr_Dict_List().clear();
    use_company(prefix_);
    for (const Physical_Table_Schema& t : distr_tables())
      for (const char* name : {"ACC_TABLE", "WHEEL_NO_TBL", "JVR_TYPE_TBL", "JVR_HEADER_TBL", "TRANSACTION_TBL",
                               "JVR_HEADER_PREVIEW_TBL", "TRANSACTION_PREVIEW_TBL"})
        if (t.name == physical(name)) {
          ASSERT_EQ(Apply_Table_Schema(*setup_, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes), 0)
              << name << ": " << setup_->last_error().message;
        }
    // System tables under ids of the test's own: its rows are its alone.
    dicts_ = own_sys_table("S_DICT_TBL", "D");
    menus_ = own_sys_table("S_MENU_TBL", "M");
    params_ = own_sys_table("S_PARAM_TBL", "P");
    map_ = own_sys_table("S_DICT_MODULE_TBL", "X");
    own_sys_table("S_SYS_DICT_TBL", "S");
    testing_distr::Fill_GL_Chart(
        [this](const std::string& sql, const std::vector<std::pair<const char*, std::string>>& texts) {
          run(sql, texts);
        },
        physical("ACC_TABLE"), physical("WHEEL_NO_TBL"));
    Get_Session_Periods(kSession, "GL")->SetYear_Start("2024-01-01");
    save_type({"01", "Sales JV", "Sales JV"});
  }

  void TearDown() override {
    for (auto& [info, id] : restore_ids_) {
      info->SetTable_Id(id);
      info->SetTable_Is_Exist(ltNon);
    }
    Free_GL_Params();
    Free_Session_Periods(kSession);
    Forget_Dict_Module_Map();
    Distr_Dict_List().clear();
    Distr_Trans_Db_Test::TearDown();
  }

  std::string own_sys_table(const char* name, const char* letter) {
    O_Table_Info* info = Find_Table_Info_By_Name(name);
    EXPECT_NE(info, nullptr) << name;
    if (info == nullptr) return "";
    restore_ids_.emplace_back(info, info->Table_Id());
    info->SetTable_Id(prefix_.substr(1) + letter);
    info->SetTable_Is_Exist(ltNon);
    const std::string table = Build_Absolute_Table_Name(kSession, info);
    drop_later(table);
    const Table_Schema* schema = Find_Table_Schema(name);
    EXPECT_NE(schema, nullptr) << name;
    if (schema != nullptr) {
      EXPECT_EQ(Apply_Table_Schema(*setup_, table, Table_Schema_Columns(*schema), schema->key), 0)
          << name << ": " << setup_->last_error().message;
    }
    return table;
  }

  void run(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& texts = {}) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : texts) statement.bind_text(name, value);
    EXPECT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }

  // Runs the body inside a session transaction; the transaction ends as the
  // session's error number says, which is then cleared.
  template <class Body>
  void in_transaction(Body body) {
    ASSERT_EQ(db_->Start_Transaction(), 0);
    body();
    db_->end_Transaction();
    session_.error_no = 0;
  }

  // Saves a type in its own transaction; the save's status.
  int save_type(const Type_Def& def, const std::string& auto_type = "C") {
    std::string error;
    std::unique_ptr<TC_GL_JVR_Type> type = Create_GL_JVR_Type(kSession, error);
    EXPECT_NE(type, nullptr) << error;
    if (!type) return -1;
    type->set_prop_astext("JVR_TYPE_ID", def.id);
    if (type->Disk2Class_By_Key() != kLogicTrue) type->set_prop_astext("JVR_TYPE_ID", def.id);
    // Both names of a column are set: the short one is written first.
    type->set_prop_astext("ANAME", def.aname);
    type->set_prop_astext("ASHORT", def.ashort);
    type->set_prop_astext("LNAME", def.lname);
    type->set_prop_astext("LSHORT", def.lshort);
    type->set_prop_astext("CC_ID", def.cc);
    type->set_prop_astext("PRJ_ID", def.prj);
    type->set_prop_astext("CURR_JVR", def.curr_jvr);
    type->set_prop_astext("AUTO_NUM", "1");
    type->set_prop_astext("AUTO_TYPE", auto_type);
    type->set_prop_astext("PAD_ZERO", "1");
    type->set_prop_astext("NUM_WIDTH", "6");
    int rc = 0;
    in_transaction([&] { rc = type->Save2Disk(); });
    return rc;
  }

  // A new voucher of the type dated 2024-03-15 with the lines (kept as
  // field lists with `kept`).
  std::unique_ptr<TC_GL_JVR> voucher(const std::vector<Line>& lines, const std::string& type = "01",
                                     bool kept = false) {
    std::string error;
    std::unique_ptr<TC_GL_JVR> v = Create_GL_JVR(kSession, "SA", error);
    EXPECT_NE(v, nullptr) << error;
    if (!v) return nullptr;
    v->set_prop_astext("JVR_TYPE", type);
    v->Get_Prop("TRANS_DATE")->SetAsDate("2024-03-15");
    v->set_prop_astext("AName", "JV");
    v->set_prop_astext("LNAME", "JV");
    for (const Line& l : lines) add(*v, l, kept);
    return v;
  }
  static int add(TC_GL_JVR& v, const Line& l, bool kept = false) {
    T_GL_JVR_Detail d;
    d.GL_Ac = l.ac;
    d.CC_id = l.cc;
    d.PRJ_id = l.prj;
    d.Curr_ID = l.curr;
    d.Debit = dec(l.debit);
    d.Credit = dec(l.credit);
    d.Curr_Rate = 1;
    d.ADescr = "line";
    d.LDescr = "line " + l.ac;
    d.Doc_No = l.ac + "/" + l.debit;
    d.Doc_Type = "DS";
    return kept ? v.Add_Trans_Record(d) : v.Add_Trans_Line(d);
  }
  // Saves the voucher in a transaction of its own; the save's status.
  int save(TC_GL_JVR& v) {
    int rc = 0;
    in_transaction([&] { rc = v.Save2Disk(); });
    return rc;
  }

  int rows_of(const std::string& table) { return count_of("SELECT COUNT(*) FROM " + physical(table)); }
  // A column of the stored header of the type and number.
  std::string header(const std::string& no, const std::string& column, const std::string& table = "JVR_HEADER_TBL") {
    return value_of("SELECT " + column + " FROM " + physical(table) + " WHERE JVR_TYPE = '01' AND TRANS_NO = '" +
                    no + "'");
  }
  // The stored lines of the number in counter order: each line's columns
  // joined by blanks.
  std::vector<std::string> lines_of(const std::string& no, const std::string& columns,
                                    const std::string& table = "TRANSACTION_TBL") {
    Db_Result r = select("SELECT " + columns + " FROM " + physical(table) + " WHERE JVR_TYPE = '01' AND TRANS_NO = '" +
                         no + "' ORDER BY COUNTER");
    std::vector<std::string> out;
    for (r.first(); !r.eof(); r.next()) {
      std::string text;
      for (int c = 0; c < static_cast<int>(r.columns().size()); ++c) text += (c > 0 ? " " : "") + (r.value(c).is_null ? "<null>" : r.value(c).text);
      out.push_back(text);
    }
    return out;
  }
  static std::string num(const std::string& text) { return Dec2Text(dec(text)); }

  std::string dicts_, menus_, params_, map_;
  std::vector<std::pair<O_Table_Info*, std::string>> restore_ids_;
};

}  // namespace vdo::testing_gl
