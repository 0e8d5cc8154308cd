// The basic business object's checks on both engines: validation of a code
// (exists, detailed, not held, open to the user), its place in a
// three-level format, its father on disk, and its use by transactions of
// another table or by sons in its own table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic_class_fixture.h"
#include "core/status.h"

namespace vdo {
namespace {

using testing_basic::Basic_Class_Test;
using testing_basic::Engine;

class Basic_Checks : public Basic_Class_Test {
 protected:
  // Codes of two digits per level, three levels: 01 is followed by its
  // grandson, 02 by its son, 03 by the unrelated 04 (held); 05 is secured.
  O_Dict* coded_items() {
    O_Dict* dict = item_table(false, {2, 2, 2});
    run_setup("INSERT INTO " + items() +
              " (S_SERIAL, CODE, NAME, HELD) VALUES ('S1', '01', 'one', '0'), ('S2', '010101', 'grandson', '0'), "
              "('S3', '02', 'two', '0'), ('S4', '0201', 'son', '0'), ('S5', '03', 'three', '0'), "
              "('S6', '04', 'held', '1'), ('S7', '05', 'secured', '0')");
    dict->add_user_secured_code("05");
    return dict;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Basic_Checks, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_basic::engine_name);

TEST_P(Basic_Checks, ValidClassChecksInOrderAndLeavesTheCodeLoaded) {
  coded_items();
  struct Row {
    const char* what;
    const char* code;
    T_Logic detail, active, secured;
    bool one_level;
    int expected;
  };
  const T_Logic y = kLogicTrue, n = kLogicFalse;
  const std::vector<Row> rows = {
      {"unknown code", "09", n, n, n, false, kErr_Code_Not_In_Master},
      {"empty code", "", y, y, y, false, kErr_Empty_Key},
      {"a son follows: summary", "02", y, n, n, false, kErr_Code_Summary},
      {"a grandson follows: detailed", "01", y, n, n, false, 0},
      {"an unrelated code follows: detailed", "03", y, n, n, false, 0},
      {"a one-level format has no summary codes", "02", y, n, n, true, 0},
      {"held", "04", y, y, y, false, kErr_Code_Marked_Held},
      {"held, activity not asked", "04", n, n, y, false, 0},
      {"secured", "05", y, y, y, false, kErr_Code_Secured},
      {"secured, security not asked", "05", n, y, n, false, 0},
      {"no flags", "0201", n, n, n, false, 0},
  };
  for (const Row& row : rows) {
    const auto item_object = item();
    if (row.one_level) {
      item_object->ID_Prop->Format().Levels().SetCount(1);
      item_object->ID_Prop->Format().Levels().Put(1, 6);
    }
    item_object->ID_Prop->SetAsText(row.code);
    EXPECT_EQ(item_object->Valid_Class(row.detail, row.active, row.secured), row.expected) << row.what;
    if (row.expected == 0) {
      EXPECT_EQ(item_object->Rec_Exist, kLogicTrue) << row.what;
      EXPECT_FALSE(item_object->Get_Prop("Item_Name")->AsText().empty()) << row.what << ": loaded";
    }
  }
}

TEST_P(Basic_Checks, HierarchyOfACodeAndItsFatherOnDisk) {
  coded_items();
  const auto code = item();
  code->ID_Prop->SetAsText("01");
  // Columns: code asked about, ancestor, father.
  const std::vector<std::tuple<const char*, T_Logic, T_Logic>> rows = {
      {"01", kLogicTrue, kLogicFalse},
      {"0101", kLogicTrue, kLogicTrue},
      {"010101", kLogicTrue, kLogicFalse},
      {"0201", kLogicFalse, kLogicFalse},
  };
  for (const auto& [id, ancestor, father] : rows) {
    EXPECT_EQ(code->Is_Ancestor("code", id), ancestor) << id;
    EXPECT_EQ(code->Is_Father("Code", id), father) << id;
  }
  EXPECT_EQ(code->Is_Ancestor("Nothing", "01"), kLogicFalse);
  EXPECT_EQ(code->Get_Level(), 1);

  // The father of a son is read into the other object.
  const auto son = item();
  son->ID_Prop->SetAsText("0201");
  EXPECT_EQ(son->Get_Level(), 2);
  const auto father = item();
  ASSERT_EQ(son->Get_Father_From_Disk(*father), kLogicTrue);
  EXPECT_EQ(father->ID_Prop->AsText(), "02");
  EXPECT_EQ(father->Get_Prop("Item_Name")->AsText(), "two");

  // A first-level code has none; the other object is left alone.
  const auto untouched = item();
  untouched->ID_Prop->SetAsText("77");
  untouched->Rec_Exist = kLogicTrue;
  EXPECT_EQ(code->Get_Father_From_Disk(*untouched), kLogicFalse);
  EXPECT_EQ(untouched->ID_Prop->AsText(), "77");
  EXPECT_EQ(untouched->Rec_Exist, kLogicTrue);
}

class Basic_Usage : public Basic_Checks {
 protected:
  void TearDown() override {
    for (O_Fld_Transaction* trans : made_) Fld_Transactions().Remove(trans);
    Basic_Checks::TearDown();
  }
  void add_transaction(const std::string& table, const std::string& fld_name, O_Dict* dict) {
    auto trans = std::make_unique<O_Fld_Transaction>();
    trans->Dict_Id = "tb_item";
    trans->Setmaster_Table_Info_Name(table);
    trans->SetFld_Name(fld_name);
    trans->Dictionary = dict;
    made_.push_back(trans.get());
    Fld_Transactions().add(std::move(trans));
  }
  std::vector<O_Fld_Transaction*> made_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Basic_Usage, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_basic::engine_name);

TEST_P(Basic_Usage, AnotherTablesRowsOrSonsInTheOwnTableUseACode) {
  O_Dict* dict = coded_items();
  const O_Table_Info* uses = make_table("USE", {Text_Col("ITEM_CODE", 20)}, {"ITEM_CODE"});
  run_setup("INSERT INTO " + physical(uses) + " (ITEM_CODE) VALUES ('03')");
  add_transaction(uses->Name(), "ITEM_CODE", dict);
  add_transaction(table_->Name(), "CODE", dict);

  // Columns: code, used.
  const std::vector<std::pair<const char*, T_Logic>> rows = {
      {"03", kLogicTrue},   // a row of the other table holds it
      {"02", kLogicTrue},   // its son follows in its own table
      {"01", kLogicFalse},  // a grandson is no son
      {"04", kLogicFalse},
  };
  for (const auto& [code, used] : rows) {
    const auto item_object = item();
    item_object->ID_Prop->SetAsText(code);
    EXPECT_EQ(item_object->Has_Transaction(), used) << code;
    ASSERT_EQ(item_object->Trans_Tables.count(), 2) << code;
    EXPECT_EQ(item_object->Trans_Tables.get_obj(0)->Comp_Id, "01");
  }

  // Without key properties: "0", and the transactions are not loaded.
  const auto keyless = item();
  keyless->ID_Prop->SetAsText("03");
  keyless->Set_Key_Prop("Code", 0);
  EXPECT_EQ(keyless->Has_Transaction(), kLogicFalse);
  EXPECT_EQ(keyless->Trans_Tables.count(), 0);
}

}  // namespace
}  // namespace vdo
