// The basic business object on both engines: the save (automatic code,
// insert with a fresh S_SERIAL, update of the same row, the operation log),
// the save handlers and the master marker, a row gone before its update,
// the delete, the update of chosen columns, and codes with hostile
// characters; read back with plain SQL.
#include <gtest/gtest.h>

#include <memory>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "basic_class_fixture.h"
#include "core/codec.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/transactions.h"

namespace vdo {
namespace {

using testing_basic::Basic_Class_Test;
using testing_basic::Engine;

// A definition names the code property and the handlers; a name that no
// handler table or component holds fails the creation.
TEST(Basic_Definition, NamesTheCodePropertyAndTheHandlers) {
  class TC_Checked_Item : public O_Abs_Basic_Class {
   public:
    explicit TC_Checked_Item(std::string definition) : definition_(std::move(definition)) {}
    const char* Class_Name() const override { return "TC_Checked_Item"; }
    T_Definition_Source Stored_Definition() const override { return {"checked_item.json", definition_}; }
    const O_Class_Handlers& Handlers() const override {
      static const O_Class_Handlers table = [] {
        O_Class_Handlers t(&Own_Handlers());
        t.Add("Refuse", &TC_Checked_Item::Refuse);
        return t;
      }();
      return table;
    }
    void Refuse(T_Logic& verdict) { verdict = kLogicFalse; }

   private:
    std::string definition_;
  };
  const std::string components = R"("Components": [{"Class": "O_Property", "Name": "Code", "Fld_Name": "CODE"},
      {"Class": "O_Property", "Name": "Day", "Prop_Type": "PROPERTY_DATE", "Fld_Name": "DAY"}])";
  std::string error;
  TC_Checked_Item made(R"({"ID_Prop": "code", "Date_prop": "Day", "Before_Save": "Refuse", )" + components + "}");
  ASSERT_EQ(made.create_session_class("", error), 0) << error;
  EXPECT_EQ(made.ID_Prop, made.Get_Prop("Code"));
  EXPECT_EQ(made.Date_prop, made.Get_Prop("Day"));
  EXPECT_EQ(made.Do_Before_Save(), kLogicFalse);
  EXPECT_EQ(made.Do_After_Save(), kLogicTrue);
  EXPECT_EQ(made.Class_Type, MASTER_CLASS);
  // Made for a session, the object belongs to it, not to the default one.
  TC_Checked_Item other(R"({"ID_Prop": "code", "Date_prop": "Day", "Before_Save": "Refuse", )" + components + "}");
  ASSERT_EQ(other.create_session_class("S_OTHER", error), 0) << error;
  EXPECT_EQ(other.session_id(), "S_OTHER");

  // Properties by id or column; a missing one reads empty and takes nothing.
  made.set_prop_astext("code", "C7");
  made.set_prop_astext("Nothing", "x");
  EXPECT_EQ(made.get_prop_astext("CODE"), "C7");
  EXPECT_EQ(made.get_fld_name_astext("code"), "C7");
  EXPECT_EQ(made.get_prop_astext("Nothing"), "");
  auto signature = std::make_unique<O_Value>(IS_TEXT);
  signature->SetAsText("signed");
  made.Set_Signature("Code", std::move(signature));
  EXPECT_EQ(made.get_prop_astext("Code"), "signed");
  EXPECT_EQ(made.ID_Prop->Is_Signature, kLogicTrue);

  // The screen's name, else the owner's.
  O_Property owner;
  owner.SetName("F_OWNER");
  made.Owner = &owner;
  EXPECT_EQ(made.owner_form_name(), "F_OWNER");
  made.Setowner_form_name("F_ITEMS");
  EXPECT_EQ(made.owner_form_name(), "F_ITEMS");

  // Rows: definition; the load error.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {R"({"After_Delete": "Nowhere", )" + components + "}",
       "checked_item.json: After_Delete: no handler \"Nowhere\" in class TC_Checked_Item"},
      {R"({"ID_Prop": "Name", )" + components + "}", "checked_item.json: ID_Prop: no property \"Name\""},
  };
  for (const auto& [definition, message] : rows) {
    TC_Checked_Item bad(definition);
    EXPECT_NE(bad.create_session_class("", error), 0) << definition;
    EXPECT_EQ(error, message);
  }
}

class Basic_Save : public Basic_Class_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Basic_Save, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_basic::engine_name);

TEST_P(Basic_Save, NumbersANewCodeInsertsThenUpdatesTheSameRowAndLogs) {
  item_table(true);
  const auto first = item();
  first->Get_Prop("Item_Name")->SetAsText("Bolt");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(first->Save2Disk(), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(first->ID_Prop->AsText(), "0001");
  EXPECT_EQ(first->Rec_Exist, kLogicTrue);
  const std::string serial = first->Record_Key;
  EXPECT_FALSE(serial.empty());
  EXPECT_EQ(value_of("SELECT S_SERIAL FROM " + items() + " WHERE CODE = '0001'"), serial);

  // Saved again: the same row, modified.
  first->Get_Prop("Item_Name")->SetAsText("Bolt M6");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(first->Save2Disk(), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items()), 1);
  EXPECT_EQ(value_of("SELECT NAME FROM " + items() + " WHERE S_SERIAL = '" + serial + "'"), "Bolt M6");

  // A typed code is kept; the next number follows the highest code.
  const auto typed = item();
  typed->ID_Prop->SetAsText("0777");
  const auto next = item();
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(typed->Save2Disk(), 0);
  ASSERT_EQ(next->Save2Disk(), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(typed->ID_Prop->AsText(), "0777");
  EXPECT_EQ(next->ID_Prop->AsText(), "0778");
  EXPECT_NE(next->Record_Key, typed->Record_Key);
  EXPECT_EQ(log_rows(), "10:0001 11:0001 10:0777 10:0778");
}

// Two stations number at once: the other one stores the code this save was
// given between the numbering and the insert. The numbered dictionary's
// unique key refuses the insert; the save numbers again, once, stores the
// next code and leaves the session's error number alone. (SQLite lets no
// other connection write between a transaction's read and its write: the
// write would fail on its stale snapshot. There the save runs on its own.)
TEST_P(Basic_Save, ACodeTakenMeanwhileIsNumberedAgain) {
  item_table(true);
  const Table_Schema* schema = Find_Table_Schema(table_->Name());
  ASSERT_NE(schema, nullptr);
  EXPECT_TRUE(schema->unique_key);
  EXPECT_EQ(schema->key, std::vector<std::string>{"CODE"});

  const auto saved = item();
  int taken = 0;
  saved->after_numbering = [&](const std::string& code) {
    ++taken;
    run_setup("INSERT INTO " + items() + " (S_SERIAL, CODE, NAME) VALUES ('OTHER', '" + code + "', 'other')");
  };
  const bool in_transaction = mariadb();
  if (in_transaction) {
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
  }
  EXPECT_EQ(saved->Save2Disk(), 0);
  EXPECT_EQ(dict_services_.error_no, 0);
  if (in_transaction) {
    EXPECT_EQ(End_Session_Trans(kSession), 0);
  }
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(saved->ID_Prop->AsText(), "0002");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items()), 2);
  EXPECT_EQ(count_of("SELECT COUNT(DISTINCT CODE) FROM " + items()), 2);
  EXPECT_EQ(value_of("SELECT CODE FROM " + items() + " WHERE S_SERIAL = '" + saved->Record_Key + "'"), "0002");
  EXPECT_EQ(log_rows(), "10:0002");
}

// A numbered save whose every code is refused as taken (here a second
// unique key refuses its name) gives up after its tries: the save fails, the
// session fails with it, nothing is stored and the object has no code.
TEST_P(Basic_Save, ACodeRefusedAtEveryTryFailsTheSaveAfterItsTries) {
  item_table(true);
  run_setup("CREATE UNIQUE INDEX " + items() + "_N ON " + items() + " (NAME)");
  run_setup("INSERT INTO " + items() + " (S_SERIAL, CODE, NAME) VALUES ('OTHER', '0001', 'Bolt')");
  const auto saved = item();
  saved->Get_Prop("Item_Name")->SetAsText("Bolt");
  int inserts = 0;
  {
    Db_Fault_Plan counting(Db_Fault_Point::prepare, 1000000);
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    EXPECT_NE(saved->Save2Disk(), 0);
    EXPECT_NE(dict_services_.error_no, 0);
    EXPECT_NE(End_Session_Trans(kSession), 0);
    inserts = counting.seen();
  }
  EXPECT_GT(inserts, O_Abs_Basic_Class::kNumbering_Tries) << "each try an insert at least";
  EXPECT_LT(inserts, 10 * O_Abs_Basic_Class::kNumbering_Tries) << "bounded";
  EXPECT_EQ(saved->ID_Prop->Empty_Data(), kLogicTrue);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items()), 1);
  EXPECT_EQ(log_rows(), "");
}

TEST_P(Basic_Save, AnObjectFilledWithoutALoadUpdatesTheRowItsKeyFinds) {
  item_table(false);
  run_setup("INSERT INTO " + items() + " (S_SERIAL, CODE, NAME, PRICE) VALUES ('SER-1', 'A1', 'old', 1)");
  const auto filled = item();
  filled->ID_Prop->SetAsText("A1");
  filled->Get_Prop("Item_Name")->SetAsText("new");
  filled->Get_Prop("Price")->SetAsNum(2.5);
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(filled->Save2Disk(), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(filled->Record_Key, "SER-1");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items()), 1);
  EXPECT_EQ(value_of("SELECT NAME FROM " + items() + " WHERE S_SERIAL = 'SER-1'"), "new");
  EXPECT_EQ(log_rows(), "11:A1");
}

// Another user deletes the row after the key was found and before the
// update: the save reports the changed record and fails the session.
// (Outside a session transaction, so that the other connection's delete
// does not wait for this session's locks on either engine.)
TEST_P(Basic_Save, ARowGoneBeforeItsUpdateGivesTheChangedRecordStatus) {
  item_table(false);
  run_setup("INSERT INTO " + items() + " (S_SERIAL, CODE, NAME, PRICE) VALUES ('SER-2', 'B1', 'old', 0)");
  const auto loaded = item();
  loaded->ID_Prop->SetAsText("B1");
  ASSERT_EQ(loaded->Disk2Class_By_Key(), kLogicTrue);
  loaded->after_key_check = [&] { run_setup("DELETE FROM " + items() + " WHERE CODE = 'B1'"); };
  EXPECT_EQ(loaded->Save2Disk(), kErr_Rec_Changed);
  EXPECT_EQ(dict_services_.error_no, kErr_Rec_Changed);
  dict_services_.error_no = 0;
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items()), 0);
  EXPECT_EQ(log_rows(), "");
}

TEST_P(Basic_Save, HandlersVetoAndTheMasterMarkerSkipsThem) {
  item_table(true);
  const std::string count = "SELECT COUNT(*) FROM " + items();

  // After-save veto: the row was written, but the session fails and the
  // caller's transaction rolls it back; no log row. The object forgets the
  // row and its code with it.
  const auto vetoed = item();
  vetoed->After_Save = [](T_Logic& verdict) { verdict = kLogicFalse; };
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(vetoed->Save2Disk(), kErr_Rollback);
  EXPECT_EQ(vetoed->Rec_Exist, kLogicFalse);
  EXPECT_EQ(vetoed->Record_Key, "");
  EXPECT_EQ(vetoed->ID_Prop->Empty_Data(), kLogicTrue);
  EXPECT_EQ(dict_services_.error_no, kErr_Rollback);
  EXPECT_NE(End_Session_Trans(kSession), 0);
  EXPECT_EQ(count_of(count), 0);
  EXPECT_EQ(log_rows(), "");

  // Before-save veto: nothing numbered, nothing written.
  const auto refused = item();
  refused->Before_Save = [](T_Logic& verdict) { verdict = kLogicFalse; };
  refused->Saved_Flds.Add_Text_Fld("HELD", "1");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(refused->Save2Disk(), kErr_Rollback);
  EXPECT_NE(End_Session_Trans(kSession), 0);
  EXPECT_EQ(refused->ID_Prop->Empty_Data(), kLogicTrue) << "not numbered";
  EXPECT_EQ(refused->Saved_Flds.count(), 0) << "emptied whatever happened";

  // A master's header save runs neither handler.
  const auto master = item();
  master->master = true;
  master->Before_Save = [](T_Logic& verdict) { verdict = kLogicFalse; };
  master->After_Save = [](T_Logic& verdict) { verdict = kLogicFalse; };
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  EXPECT_EQ(master->Save2Disk(), 0);
  EXPECT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(count_of(count), 1);
  EXPECT_EQ(log_rows(), "10:0001");
}

TEST_P(Basic_Save, DeleteOfANeverLoadedObjectAndUpdateOfChosenColumns) {
  item_table(false);
  run_setup("INSERT INTO " + items() + " (S_SERIAL, CODE, NAME, PRICE) VALUES ('S1', 'C1', 'one', 1), "
            "('S2', 'C2', 'two', 2)");

  // Chosen columns: an id that is no property is left out.
  const auto chosen = item();
  chosen->ID_Prop->SetAsText("C1");
  chosen->Get_Prop("Item_Name")->SetAsText("renamed");
  chosen->Get_Prop("Price")->SetAsNum(9);
  EXPECT_EQ(chosen->Update_Flds("Item_Name; Nothing"), 0);
  EXPECT_EQ(value_of("SELECT NAME FROM " + items() + " WHERE CODE = 'C1'"), "renamed");
  EXPECT_EQ(value_of("SELECT PRICE FROM " + items() + " WHERE CODE = 'C1'").substr(0, 1), "1");

  // A vetoed delete deletes nothing and still answers 0.
  const auto kept = item();
  kept->ID_Prop->SetAsText("C2");
  kept->Before_Delete = [](T_Logic& verdict) { verdict = kLogicFalse; };
  EXPECT_EQ(kept->Del_From_Disk(), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items() + " WHERE CODE = 'C2'"), 1);

  // Never loaded, but its key exists: deleted and logged.
  const auto gone = item();
  gone->ID_Prop->SetAsText("C2");
  EXPECT_EQ(gone->Rec_Exist, kLogicFalse);
  EXPECT_EQ(gone->Del_From_Disk(), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items() + " WHERE CODE = 'C2'"), 0);
  EXPECT_EQ(log_rows(), "15:C2");

  // Nothing to delete: 0, nothing logged.
  EXPECT_EQ(gone->Del_From_Disk(), 0);
  EXPECT_EQ(log_rows(), "15:C2");
}

TEST_P(Basic_Save, TheLogRowNamesTheScreenTheCodeAndItsType) {
  item_table(false);
  const auto typed = item();
  typed->Set_Key_Prop("Item_Name", 1);
  typed->Set_Key_Prop("Code", 2);
  typed->ID_Prop->SetAsText("L1");
  typed->Get_Prop("Item_Name")->SetAsText("TYPE-A");
  typed->Setowner_form_name("F_ITEMS");
  typed->owner_form_key = "K9";
  typed->owner_form_op = foSaveModify;
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  ASSERT_EQ(typed->Save2Disk(), 0);
  ASSERT_EQ(End_Session_Trans(kSession), 0);

  Db_Result row = select("SELECT OP_TYPE, OP_CATEGORY, DICT_ID, DICT_VAL, DICT_VAL_TYPE, FORM_ANAME, FORM_LNAME FROM " +
                         log_ + " WHERE USER_ID = '" + user_ + "'");
  ASSERT_EQ(row.record_count(), 1);
  EXPECT_EQ(row.value("OP_TYPE").text, "10");
  EXPECT_EQ(row.value("OP_CATEGORY").text, "0");
  EXPECT_EQ(row.value("DICT_ID").text, "TB_ITEM");
  EXPECT_EQ(row.value("DICT_VAL").text, "L1");
  EXPECT_EQ(row.value("DICT_VAL_TYPE").text, "TYPE-A");
  const std::string from = "-From:F_ITEMS -Key:K9 -Op:" + Utf8_To_Cp1256("تعديل");
  const std::string aname = row.value("FORM_ANAME").text;
  EXPECT_EQ(aname.rfind(Utf8_To_Cp1256("داخلي "), 0), 0u) << aname;
  EXPECT_EQ(aname.substr(aname.size() - std::min(aname.size(), from.size())), from);
  EXPECT_EQ(row.value("FORM_LNAME").text.rfind("Internal", 0), 0u);
}

TEST_P(Basic_Save, LoadsByKeyAndNextAndHostileCodesRoundTrip) {
  item_table(false);
  const std::vector<std::string> codes = {"O'Neil", "a\"b", Utf8_To_Cp1256("صنف١"), "%_", "x;--"};
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  for (const std::string& code : codes) {
    const auto saved = item();
    saved->ID_Prop->SetAsText(code);
    saved->Get_Prop("Item_Name")->SetAsText("name of " + code);
    EXPECT_EQ(saved->Save2Disk(), 0) << code;
  }
  ASSERT_EQ(End_Session_Trans(kSession), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + items()), static_cast<int>(codes.size()));
  for (const std::string& code : codes) {
    const auto loaded = item();
    loaded->ID_Prop->SetAsText(code);
    EXPECT_EQ(loaded->Disk2Class_By_Key(), kLogicTrue) << code;
    EXPECT_EQ(loaded->Get_Prop("Item_Name")->AsText(), "name of " + code);
    EXPECT_EQ(loaded->Swap_Data_Changed(), kLogicFalse) << "the loaded state is the reference";
  }

  // A missing key loads nothing and leaves the properties.
  const auto missing = item();
  missing->ID_Prop->SetAsText("%");
  missing->Get_Prop("Item_Name")->SetAsText("typed");
  missing->Rec_Exist = kLogicTrue;
  EXPECT_EQ(missing->Disk2Class_By_Key(), kLogicFalse);
  EXPECT_EQ(missing->Rec_Exist, kLogicFalse);
  EXPECT_EQ(missing->Get_Prop("Item_Name")->AsText(), "typed");

  // The next record in key order.
  const auto next = item();
  next->ID_Prop->SetAsText("%");
  ASSERT_EQ(next->Copy_Next2Class(), kLogicTrue);
  EXPECT_EQ(next->ID_Prop->AsText(), "%_");
  EXPECT_EQ(next->Rec_Exist, kLogicFalse) << "left as it was";
}

}  // namespace
}  // namespace vdo
