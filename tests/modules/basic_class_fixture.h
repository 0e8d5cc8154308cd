// What the basic-class tests share: the session "S1" of the dictionary
// fixture (every table on one connection of the engine under test, a user
// of the test's own), an item table of the test's own with its dictionary
// entry TB_ITEM (code column CODE, numbered automatically when asked), the
// operation log table, and an item class whose definition names its code
// property. Rows are read back with plain SQL on the test's own connection.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/dict.h"
#include "data/dict_load.h"
#include "data/dict_session_fixture.h"
#include "data/schema.h"
#include "modules/basic_class.h"
#include "session/trans_log.h"

namespace vdo::testing_basic {

using testing_dict::Engine;
using testing_dict::engine_name;

inline constexpr const char* kItem_Definition = R"({
  "ID_Prop": "Code",
  "Components": [
    {"Class": "O_Property", "Name": "Code", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "CODE",
     "Dict_Id": "TB_ITEM", "Key_order": 1},
    {"Class": "O_Property", "Name": "Item_Name", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "NAME"},
    {"Class": "O_Property", "Name": "Price", "Prop_Type": "PROPERTY_NUM", "Fld_Name": "PRICE"}
  ]
})";

// An item: the code is its key; tests may mark it a master, and run a hook
// once the numbering gave a code (where another station may take it).
class TC_Basic_Item : public O_Abs_Basic_Class {
 public:
  const char* Class_Name() const override { return "TC_Basic_Item"; }
  T_Definition_Source Stored_Definition() const override { return {"basic_item.json", kItem_Definition}; }
  bool Is_Master_Class() const override { return master; }
  int Fill_Auto_Number_Props() override {
    const int rc = O_Abs_Basic_Class::Fill_Auto_Number_Props();
    if (after_numbering) after_numbering(ID_Prop->AsText());
    return rc;
  }
  T_Logic Key_Is_Exist() override {
    const T_Logic exists = O_Abs_Basic_Class::Key_Is_Exist();
    if (after_key_check) after_key_check();
    return exists;
  }

  bool master = false;
  std::function<void(const std::string& code)> after_numbering;
  std::function<void()> after_key_check;
};

class Basic_Class_Test : public testing_dict::Dict_Db_Test {
 protected:
  void SetUp() override {
    Register_Trans_Log_Schema();
    Dict_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Forget_Trans_Log_Session(kSession);
    log_ = ensure_sys_table("S_TRANS_LOG_TBL", "USER_ID");
    user_ = dict_services_.user;
  }

  void TearDown() override {
    Forget_Trans_Log_Session(kSession);
    Dict_Db_Test::TearDown();
  }

  // The item table and the entry TB_ITEM on it, with a format of the
  // level widths given, numbered (and padded with zeros) when `automatic`.
  // The table is made from the entry's declaration (a numbered entry's key
  // is unique).
  O_Dict* item_table(bool automatic, std::vector<int> levels = {4}) {
    table_ = Create_Table_Info(prefix_ + "IT");
    entries_.push_back(table_);
    table_->SetModule_Id("DS");
    table_->SetTable_Id(prefix_ + "IT");
    table_->SetDB_Type(DATA_DB_TYPE);
    drop_later(physical(table_));

    auto dict = std::make_shared<O_Dict>();
    dict->SetId("TB_ITEM");
    dict->session_id = kSession;
    dict->Comp_Id = "01";
    dict->SetFld_Names_Arab("CODE");
    dict->SetMaster_Table_Info(table_);
    dict->Format().Levels().SetCount(static_cast<int>(levels.size()));
    for (std::size_t i = 0; i < levels.size(); ++i) dict->Format().Levels().Put(static_cast<int>(i) + 1, levels[i]);
    dict->Format().SetPad_Zero(automatic ? kLogicTrue : kLogicFalse);
    dict->Auto_Type = automatic ? atContinous : atNoAuto;

    Add_Dict_Table_Schema(*dict, {Text_Col("CODE", 20), Text_Col("NAME", 60), Num_Col("PRICE"), Text_Col("HELD", 1),
                                  Text_Col("REC_OWNER", 1)});
    const Table_Schema* schema = Find_Table_Schema(table_->Name());
    EXPECT_NE(schema, nullptr);
    if (schema != nullptr) {
      EXPECT_EQ(Apply_Table_Schema(*setup_, physical(table_), Table_Schema_Columns(*schema), schema->key, nullptr,
                                   schema->unique_key),
                0);
    }
    if (db_->Connected()) db_->force_Read_Db_Tables();
    return Add_Comp_Dict(kSession, "01", dict);
  }

  std::unique_ptr<TC_Basic_Item> item() {
    auto made = std::make_unique<TC_Basic_Item>();
    std::string error;
    EXPECT_EQ(made->create_session_class(kSession, error), 0) << error;
    return made;
  }

  std::string items() const { return physical(table_); }
  // The log rows of the test's user: "type:code" in order of writing.
  std::string log_rows() {
    Db_Result rows = select("SELECT OP_TYPE, DICT_VAL FROM " + log_ + " WHERE USER_ID = '" + user_ +
                            "' ORDER BY S_SERIAL");
    std::string text;
    for (rows.first(); !rows.eof(); rows.next())
      text += (text.empty() ? "" : " ") + rows.value(0).text + ":" + rows.value(1).text;
    return text;
  }

  O_Table_Info* table_ = nullptr;
  std::string log_;
  std::string user_;
};

}  // namespace vdo::testing_basic
