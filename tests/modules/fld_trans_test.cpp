// Dictionary items made into dictionary entries, field transactions and
// their lookups, and the usage checks on both engines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/err_log.h"
#include "data/dict.h"
#include "db_fixture.h"
#include "modules/dict_items.h"
#include "modules/fld_trans.h"

namespace vdo {
namespace {

// Records the error-log entries instead of writing the file.
class Err_Log_Recorder : public O_Err_Log_Writer {
 public:
  // Registers itself for its lifetime and keeps the writer it replaces, which the destructor puts
  // back. Nested recorders must therefore end in reverse order, as scoped objects do.
  Err_Log_Recorder() { previous_ = Register_Err_Log_Writer(this); }
  ~Err_Log_Recorder() override { Register_Err_Log_Writer(previous_); }
  // Each line becomes an entry of its own, so an expected count of one entry also means a one-line
  // message.
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    for (const std::string& line : lines) entries.push_back(line);
    return 0;
  }
  std::vector<std::string> entries;

 private:
  O_Err_Log_Writer* previous_ = nullptr;
};

// Copy2Dict derives the numbering type from two item fields: Auto_Number '1' with atNoAuto turns
// into atContinous, and the other combinations here copy Auto_Type as it is. The id arrives
// upper-cased.
TEST(Dict_Item, Copy2DictNumbersByTypeAndKeepsUnsetTable) {
  struct Row {
    const char* name;
    T_Logic auto_number;
    T_Auto_Number_Type item_type;
    T_Auto_Number_Type dict_type;
  };
  const std::vector<Row> rows = {
      {"numbered without type becomes continuous", '1', atNoAuto, atContinous},
      {"numbered with a type keeps it", '1', atYearly, atYearly},
      {"not numbered copies the type", '0', atDaily, atDaily},
      {"not numbered without type", '0', atNoAuto, atNoAuto},
  };
  for (const Row& row : rows) {
    O_Dict_Item item;
    item.Id = "item";
    item.Auto_Number = row.auto_number;
    item.Auto_Type = row.item_type;
    O_Dict dict;
    // Set before the copy because the item names no table: an empty name must not wipe the one the
    // dictionary already has.
    dict.Setmaster_Table_Info_Name("KEPT_TBL");
    item.Copy2Dict(dict);
    EXPECT_EQ(dict.Auto_Type, row.dict_type) << row.name;
    EXPECT_EQ(dict.Id(), "ITEM") << row.name;
    EXPECT_EQ(dict.master_Table_Info_Name(), "KEPT_TBL") << row.name << ": no table set on the item";
  }
}

// Transactions of the test's own, taken out of the process-wide list after.
class Fld_Trans_Test : public ::testing::Test {
 protected:
  void TearDown() override {
    for (O_Fld_Transaction* trans : made_) Fld_Transactions().Remove(trans);
  }
  O_Fld_Transaction* add(const std::string& id, const std::string& dict_id) {
    auto trans = std::make_unique<O_Fld_Transaction>();
    trans->ID = id;
    trans->Dict_Id = dict_id;
    // The raw pointer is noted before the move, which leaves trans empty; the list owns the object
    // from then on, and made_ only remembers what TearDown has to remove.
    made_.push_back(trans.get());
    Fld_Transactions().add(std::move(trans));
    return made_.back();
  }
  std::vector<O_Fld_Transaction*> made_;
};

TEST_F(Fld_Trans_Test, DictionaryTransactionsMatchIgnoringCaseInListOrder) {
  O_Fld_Transaction* first = add("T1", "Ft_Item");
  add("T2", "FT_OTHER");
  O_Fld_Transaction* third = add("T3", "FT_ITEM");

  O_Trans_Tables found;
  // The search compares Dict_Id without case, collects the listed objects themselves rather than
  // copies, and returns 0 when it finds some, -1 when it finds none.
  EXPECT_EQ(Get_Dict_Transactions("ft_item", found), 0);
  ASSERT_EQ(found.count(), 2);
  EXPECT_EQ(found.get_obj(0), first);
  EXPECT_EQ(found.get_obj(1), third);

  O_Trans_Tables none;
  EXPECT_EQ(Get_Dict_Transactions("FT_NONE", none), -1);
  // An empty id still gives a list object, one with no entries, and not a null pointer.
  EXPECT_EQ(New_Dict_Transactions_List("")->count(), 0);
  EXPECT_EQ(New_Dict_Transactions_List("FT_OTHER")->count(), 1);
}

TEST(Fld_Transaction, ReadersAndAssignments) {
  O_Fld_Transaction trans;
  EXPECT_EQ(trans.GetFld_Name(), "") << "no names and no dictionary";
  O_Dict dict;
  // With no field names of its own the transaction falls back to its dictionary's list, and
  // GetFld_Name answers with the last name: "COMP_ID;ITEM_CODE" gives ITEM_CODE.
  dict.SetFld_Names_Arab("COMP_ID;ITEM_CODE");
  trans.Dictionary = &dict;
  EXPECT_EQ(trans.GetFld_Name(), "ITEM_CODE");

  O_Fld_Item item;
  item.ID = "F1";
  item.Dict_Id = "ITEM";
  item.Setmaster_table_Info_name("ST_TRANS_TBL");
  item.Fld_Name = "ITEM_NO";
  item.Fld_Ctrl = "E_ITEM";
  trans.ID = "KEEP";
  trans.Module_Id = "ST";
  // The assignment leaves ID alone and takes over the table by name only, so Master_Table_Info
  // stays null until a check resolves it. GetFld_Name now answers ITEM_NO instead of the
  // dictionary's ITEM_CODE.
  trans.Assign_From_Fld_Item(item);
  EXPECT_EQ(trans.ID, "KEEP");
  EXPECT_EQ(trans.Dict_Id, "ITEM");
  EXPECT_EQ(trans.Master_Table_Info, nullptr);
  EXPECT_EQ(trans.Getmaster_Table_Info_Name(), "ST_TRANS_TBL");
  EXPECT_EQ(trans.GetFld_Name(), "ITEM_NO");
  EXPECT_EQ(trans.Fld_Ctrl, "E_ITEM");

  O_Flds row;
  row.Add_Text_Fld("DICT_ID", "CUST");
  row.Add_Text_Fld("FLD_NAME", "CUST_NO");
  row.Add_Text_Fld("TABLE_ID", "AR_TRANS");
  row.Add_Num_Fld("DB_TYPE", 2);
  trans.Flds2Class(row);
  EXPECT_EQ(trans.Dict_Id, "CUST");
  EXPECT_EQ(trans.GetFld_Name(), "CUST_NO");
  EXPECT_EQ(trans.Table_Id, "AR_TRANS");
  EXPECT_EQ(trans.DB_Type, DATA_DB_TYPE);
}

using testing_modules::Engine;
using testing_modules::Modules_Db_Test;

// A dictionary of codes in two levels of two digits, or in one level.
std::unique_ptr<O_Dict> code_dict(bool two_levels) {
  O_Dict_Item item;
  item.Id = "FT_CODE";
  item.Fld_Names_Arab = "CODE";
  if (two_levels) {
    item.Format.Levels().SetCount(2);
    // Levels are put by index from 1, each with a width of two, so the widths add up to the length
    // of 4; the one-level form sets the length alone.
    item.Format.Levels().Put(1, 2);
    item.Format.Levels().Put(2, 2);
    item.Format.SetLength(4);
  } else {
    item.Format.SetLength(4);
  }
  auto dict = std::make_unique<O_Dict>();
  item.Copy2Dict(*dict);
  return dict;
}

class Fld_Trans_Checks : public Modules_Db_Test {};

// The answer comes from the code that follows in the table. After 01 comes 0101, one level deeper,
// so 01 has sons; after 02 comes 03 on the same level, and after 03 nothing, so both answer '0'.
// With the one-level format 01 answers '0' over the same data.
TEST_P(Fld_Trans_Checks, CodeHasSonsWhenTheNextCodeIsOneLevelBelow) {
  O_Table_Info* info = make_table("CODES", "COMP_ID VARCHAR(10), CODE VARCHAR(20)");
  run("INSERT INTO " + physical(info) + " VALUES ('01', '01'), ('01', '0101'), ('01', '02'), ('01', '03')");
  const std::unique_ptr<O_Dict> two = code_dict(true);
  const std::unique_ptr<O_Dict> one = code_dict(false);

  struct Row {
    const char* name;
    const O_Dict* dict;
    const char* code;
    T_Logic sons;
  };
  const std::vector<Row> rows = {
      {"01 followed by 0101", two.get(), "01", '1'},
      {"02 followed by 03", two.get(), "02", '0'},
      {"last code", two.get(), "03", '0'},
      {"one-level format never reads", one.get(), "01", '0'},
  };
  for (const Row& row : rows) {
    O_Fld_Transaction trans;
    trans.Setmaster_Table_Info_Name(info->Name());
    trans.SetFld_Name("COMP_ID;CODE");
    trans.Dictionary = const_cast<O_Dict*>(row.dict);
    O_Flds keys;
    keys.Add_Text_Fld("COMP_ID", "01");
    keys.Add_Text_Fld("CODE", row.code);
    EXPECT_EQ(Fld_Trans_Code_Has_Sons(kSession, trans, keys), row.sons) << row.name;
    EXPECT_EQ(trans.Master_Table_Info, info) << row.name << ": resolved by name and kept";
  }
}

// The check trims the key fields in place, so the caller's list is changed: " 01 " and "A7  " find
// the row '01', 'A7' and stay trimmed afterwards.
TEST_P(Fld_Trans_Checks, KeyExistsTrimsTheCallersKeys) {
  O_Table_Info* info = make_table("USES", "COMP_ID VARCHAR(10), ITEM_NO VARCHAR(20)");
  run("INSERT INTO " + physical(info) + " VALUES ('01', 'A7')");
  O_Fld_Transaction trans;
  trans.Setmaster_Table_Info_Name(info->Name());
  trans.SetFld_Name("COMP_ID;ITEM_NO");

  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", " 01 ");
  keys.Add_Text_Fld("ITEM_NO", "A7  ");
  EXPECT_EQ(Fld_Trans_Key_Is_Exist(kSession, trans, keys), '1');
  EXPECT_EQ(keys.Get(0)->AsText(), "01") << "trimmed in the caller's list";
  EXPECT_EQ(keys.Get(1)->AsText(), "A7");
  keys.Get(1)->SetAsText("A8");
  EXPECT_EQ(Fld_Trans_Key_Is_Exist(kSession, trans, keys), '0');

  // Resolved once: a later name does not move the check to another table.
  trans.Setmaster_Table_Info_Name("NO_SUCH_TBL");
  keys.Get(1)->SetAsText("A7");
  EXPECT_EQ(Fld_Trans_Key_Is_Exist(kSession, trans, keys), '1');
}

// A check that cannot run answers "0" and says so in the error log.
TEST_P(Fld_Trans_Checks, UncheckedAnswersAreLogged) {
  O_Table_Info* info = make_table("LOGGED", "COMP_ID VARCHAR(10), ITEM_NO VARCHAR(20)");
  run("INSERT INTO " + physical(info) + " VALUES ('01', 'A7')");
  struct Row {
    const char* name;
    std::string table;
    const char* fld_names;
    bool key_check;
    const char* logged;
  };
  // In the third case three keys meet two names, which cannot be paired; in the last, the
  // dictionary that would give the code levels is absent.
  const std::vector<Row> rows = {
      {"no table info", "", "COMP_ID;ITEM_NO", true, "no table info"},
      {"unknown table", prefix_ + "MISSING", "COMP_ID;ITEM_NO", true, "no table info"},
      {"two names for three keys", info->Name(), "COMP_ID;ITEM_NO", true, "2 field names for 3 key fields"},
      {"no dictionary for sons", info->Name(), "COMP_ID;ITEM_NO", false, "no dictionary"},
  };
  for (const Row& row : rows) {
    // Made anew for each case, so the count of one entry covers this case alone and the former
    // writer returns at the end of the pass.
    Err_Log_Recorder log;
    O_Fld_Transaction trans;
    trans.ID = "FT_LOGGED";
    trans.Setmaster_Table_Info_Name(row.table);
    trans.SetFld_Name(row.fld_names);
    O_Flds keys;
    keys.Add_Text_Fld("COMP_ID", "01");
    if (std::string(row.name) == "two names for three keys") keys.Add_Text_Fld("X", "x");
    keys.Add_Text_Fld("ITEM_NO", "A7");
    const T_Logic answer = row.key_check ? Fld_Trans_Key_Is_Exist(kSession, trans, keys)
                                         : Fld_Trans_Code_Has_Sons(kSession, trans, keys);
    EXPECT_EQ(answer, '0') << row.name;
    // A fatal check, because the next lines index entries[0].
    ASSERT_EQ(log.entries.size(), 1u) << row.name;
    EXPECT_NE(log.entries[0].find("FT_LOGGED"), std::string::npos) << log.entries[0];
    EXPECT_NE(log.entries[0].find(row.logged), std::string::npos) << log.entries[0];
  }
}

// Only the checks that read tables run once per engine; the tests further up use no engine and run
// a single time.
INSTANTIATE_TEST_SUITE_P(Engines, Fld_Trans_Checks, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
