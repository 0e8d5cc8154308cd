// The table catalogue: lookups ignoring case, the permanent memo of missing
// names, the refusal of duplicate names and ids, copying entries, and rows
// of S_SYS_TABLE_TBL overriding entries.
#include "data/table_info.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "catalogue_fixture.h"
#include "core/globals.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/sys_tables.h"
#include "data/table_info_load.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// Entries made by a test are freed at its end. Names carry the test's own
// prefix, since the memo of missing names lasts for the whole process.
class Table_Info_Test : public testing::Test {
 protected:
  // Runs after a failed ASSERT too, so entries do not stay in the shared catalogue. The
  // single-session flag goes back to true because one test switches it off.
  void TearDown() override {
    for (O_Table_Info* info : made_) Free_Table_Info(info);
    Main_Data().single_session = true;
  }
  // The entry is recorded at once, so a test that stops early still has it freed.
  // Create_Table_Info also puts it in the catalogue, where lookups find it.
  O_Table_Info* make(const std::string& name) {
    made_.push_back(Create_Table_Info(name));
    return made_.back();
  }
  // Plain pointers, released through Free_Table_Info in TearDown; tests must not delete them.
  std::vector<O_Table_Info*> made_;
};

// The comparison is by pointer: each spelling must lead to the same catalogue entry, not to an
// equal copy. Case is ignored but spaces are not trimmed, so "S_USER_TBL " finds nothing.
TEST_F(Table_Info_Test, LookupsIgnoreCaseAndBlankNamesFindNothing) {
  const O_Table_Info* users = System_Tables().Table("S_USER_TBL");
  ASSERT_NE(users, nullptr);
  struct Case {
    const char* name;
    const O_Table_Info* expected;
  };
  const Case cases[] = {
      {"S_USER_TBL", users}, {"s_user_tbl", users}, {"S_User_Tbl", users},
      {"", nullptr},         {"   ", nullptr},     {"S_USER_TBL ", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(Get_Table_Info("", c.name), c.expected) << "[" << c.name << "]";
  EXPECT_EQ(Find_Table_Info_By_Name("s_grp_tbl"), System_Tables().Table("S_GRP_TBL"));
}

// The id ignores case while the module does not. Find_Module_Table_Info accepts either the table's
// id or its name in the last argument, as the two calls with "Q7" and "t_info_by_id" show.
TEST_F(Table_Info_Test, FindsByTableIdOfAModule) {
  O_Table_Info* info = make("T_INFO_BY_ID");
  info->SetModule_Id("ZQ");
  info->SetDB_Type(DATA_DB_TYPE);
  info->SetTable_Id("q7");
  EXPECT_EQ(Find_Table_Info_By_Id("ZQ", " q7 "), nullptr) << "the id is upper-cased, not trimmed";
  EXPECT_EQ(Find_Table_Info_By_Id("ZQ", "q7"), info);
  EXPECT_EQ(Find_Table_Info_By_Id("zq", "Q7"), nullptr) << "the module compares exactly";
  EXPECT_EQ(Find_Table_Info_By_Id("ZQ", "  "), nullptr);
  EXPECT_EQ(Find_Module_Table_Info("", "ZQ", "Q7"), info);
  EXPECT_EQ(Find_Module_Table_Info("", "ZQ", "t_info_by_id"), info);
  // A system table's module is "00" whatever its data module says.
  EXPECT_EQ(Find_Table_Info_By_Id("00", "STB"), System_Tables().Table("S_SYS_TABLE_TBL"));
}

// A failed lookup has a lasting effect, so the order matters: an entry must be created before its
// name is first looked up through Get_Table_Info or Find_Module_Table_Info.
// Find_Table_Info_By_Name does not consult the memo and still finds an entry made later.
TEST_F(Table_Info_Test, AMissingNameStaysMissing) {
  static int run = 0;  // the memo outlives a repeated run of the test
  const std::string name = "T_INFO_MISSING_LATER_" + std::to_string(++run);
  EXPECT_FALSE(Is_Missing_Table_Name(name));
  // This failed lookup is what enters the name in the memo; the next check asks in lower case to
  // show that the memo ignores case.
  EXPECT_EQ(Find_Module_Table_Info("", "ZQ", name), nullptr);
  EXPECT_TRUE(Is_Missing_Table_Name("t_info_missing_later_" + std::to_string(run)));
  make(name);
  EXPECT_NE(Find_Table_Info_By_Name(name), nullptr) << "the entry is in the catalogue";
  EXPECT_EQ(Get_Table_Info("", name), nullptr) << "but the macro lookup keeps it missing";
  EXPECT_EQ(Find_Module_Table_Info("", "ZQ", name), nullptr);
}

// Names and ids share one lookup, Get_By_Name_Or_Id, so a new name equal to an existing id such as
// "01" is refused just like a repeated name.
TEST_F(Table_Info_Test, AddRefusesAnEntryNamedLikeANameOrIdInTheCatalogue) {
  struct Case {
    const char* name;
    bool added;
  };
  const Case cases[] = {
      {"01", false},            // the id of S_USER_TBL
      {"s_user_tbl", false},    // a name, ignoring case
      {"t_info_added", true},   // appended, upper-cased
  };
  for (const Case& c : cases) {
    // Built directly, since Create_Table_Info would already put the entry in the catalogue and
    // leave Add nothing to decide.
    auto info = std::make_unique<O_Table_Info>();
    info->SetName(c.name);
    info->SetTable_Id("zz9");
    // Ownership passes to Add in either case. A refusal returns null, and the test then has
    // nothing to free.
    O_Table_Info* added = Tables_Info().Add(std::move(info));
    EXPECT_EQ(added != nullptr, c.added) << c.name;
    if (added == nullptr) continue;
    // An accepted entry joins the list that TearDown frees, as if make had created it.
    made_.push_back(added);
    EXPECT_EQ(added->Name(), "T_INFO_ADDED");
    EXPECT_EQ(Tables_Info().Get_By_Name_Or_Id("ZZ9"), added);
  }
  // Entries made by data modules are always appended, even under a taken id.
  O_Table_Info* same_id = make("T_INFO_SAME_ID");
  // The id "01" already belongs to S_USER_TBL. It is set after creation, and the entry must remain
  // in the catalogue all the same.
  same_id->SetTable_Id("01");
  EXPECT_GE(Tables_Info().indexof(same_id), 0);
}

// Assign copies what describes the table, but not the target's identity: name, naming rule, db_id
// and the link to a data module stay out of the copy.
TEST_F(Table_Info_Test, AssignKeepsNameAndNamingRule) {
  O_Table_Info* from = make("T_INFO_FROM");
  from->SetDB_Type(HISTORY_DB_TYPE);
  from->SetTable_Id("f1");
  from->SetDict_Id("dict_a");
  from->Logical_Name().Assign("A", "L");
  from->Visible = kLogicFalse;
  from->Is_Consolid = kLogicTrue;
  from->Has_Separate_DB = kLogicTrue;
  from->DB_Data.Driver_Name = "SQLITE";
  from->Name_type = ntGeneric_module;
  from->db_id = "X";
  O_Comp_Info comp;
  // The source has no stored module of its own, so "DS" reaches it only through this data module.
  // The target has no data module and must therefore store "DS" itself.
  comp.SetModule_Id("DS");
  from->SetComp_Info(&comp);

  O_Table_Info* to = make("T_INFO_TO");
  // A rule different from the source's, so that a copied rule would be noticed.
  to->Name_type = ntDefault_module;
  to->Assign(from);
  EXPECT_EQ(to->Name(), "T_INFO_TO");
  EXPECT_EQ(to->Name_type, ntDefault_module);
  EXPECT_EQ(to->db_id, "");
  EXPECT_EQ(to->Comp_Info(), nullptr);
  EXPECT_EQ(to->Module_Id(), "DS") << "the module as GetModule_Id gives it";
  EXPECT_EQ(to->GetTable_Id(), "F1");
  EXPECT_EQ(to->DB_Type(), HISTORY_DB_TYPE);
  // The kind of database is held both on the entry and inside its connection record, and Assign
  // has to bring both to the same value.
  EXPECT_EQ(to->DB_Data.DB_Type, HISTORY_DB_TYPE);
  EXPECT_EQ(to->DB_Data.Driver_Name, "SQLITE");
  EXPECT_EQ(to->Dict_Id(), "DICT_A");
  EXPECT_EQ(to->Logical_Name().LText(), "L");
  EXPECT_EQ(to->Visible, kLogicFalse);
  EXPECT_EQ(to->Is_Consolid, kLogicTrue);
  EXPECT_EQ(to->Has_Separate_DB, kLogicTrue);
  // Assigning null clears the table id but leaves the kind of database, so it is not a full reset.
  to->Assign(nullptr);
  EXPECT_EQ(to->GetTable_Id(), "");
  EXPECT_EQ(to->DB_Type(), HISTORY_DB_TYPE);
}

// A stored module wins. Without one, SYS and LOC tables give "00" even when a data module is
// attached, and a DATA table gives its data module's, or nothing when it has none.
TEST_F(Table_Info_Test, ModuleOfAnEntry) {
  O_Comp_Info comp;
  comp.SetModule_Id("DS");
  struct Case {
    const char* label;
    const char* module;
    T_DB_TYPE db_type;
    bool with_comp;
    const char* expected;
  };
  const Case cases[] = {
      {"stored module", "PY", SYS_DB_TYPE, true, "PY"},
      {"blank module of a SYS table", " ", SYS_DB_TYPE, true, "00"},
      {"blank module of a LOC table", "", LOC_DB_TYPE, false, "00"},
      {"blank module of a DATA table: the data module's", "", DATA_DB_TYPE, true, "DS"},
      {"blank module, no data module", "", DATA_DB_TYPE, false, ""},
  };
  for (const Case& c : cases) {
    // The same name is created in every round; entries made this way are appended without the
    // duplicate check that Add applies.
    O_Table_Info* info = make("T_INFO_MODULE");
    info->SetModule_Id(c.module);
    info->SetDB_Type(c.db_type);
    if (c.with_comp) info->SetComp_Info(&comp);
    EXPECT_EQ(info->GetModule_Id(), c.expected) << c.label;
  }
}

// With the flag off, the getter gives ltNon, neither the ltOff just set nor the ltOn kept before.
// A caller then has to ask the database again.
TEST_F(Table_Info_Test, ExistenceIsKeptOnlyInSingleSessionMode) {
  O_Table_Info* info = make("T_INFO_EXIST");
  info->SetTable_Is_Exist(ltOn);
  EXPECT_EQ(info->Table_Is_Exist(), ltOn);
  Main_Data().single_session = false;
  info->SetTable_Is_Exist(ltOff);
  EXPECT_EQ(info->Table_Is_Exist(), ltNon);
}

// Text columns that are blank or absent leave the entry alone, but the two flags are overwritten
// even when the row has no such column. The row below omits both, so both turn from true to false.
TEST_F(Table_Info_Test, RowsOverrideOnlyNonBlankColumns) {
  O_Table_Info* info = make("T_INFO_ROW");
  info->SetModule_Id("DS");
  info->SetDB_Type(DATA_DB_TYPE);
  info->SetTable_Id("R1");
  info->SetDict_Id("D1");
  info->Logical_Name().Assign("A1", "L1");
  info->Visible = kLogicTrue;
  info->Is_Consolid = kLogicTrue;

  // ANAME is left out while LNAME is given, which shows that the two halves of the logical name
  // are overridden separately: "A1" stays and "L1" becomes "L2".
  O_Flds row;
  row.Add_Text_Fld("TABLE_INFO_NAME", "t_info_row");
  row.Add_Text_Fld("DB_TYPE", " ");
  row.Add_Text_Fld("MODULE_ID", "");
  row.Add_Text_Fld("TABLE_ID", "  ");
  row.Add_Text_Fld("DICT_ID", "d2");
  row.Add_Text_Fld("LNAME", "L2");
  row.Add_Text_Fld("DATA_DRVR", "SQLITE");
  row.Add_Text_Fld("DATA_DB", "other.db");
  Table_Info_From_Flds(*info, row);
  EXPECT_EQ(info->Name(), "T_INFO_ROW");
  EXPECT_EQ(info->DB_Type(), DATA_DB_TYPE);
  EXPECT_EQ(info->Module_Id(), "DS");
  EXPECT_EQ(info->GetTable_Id(), "R1") << "an empty TABLE_ID keeps the id";
  EXPECT_EQ(info->Dict_Id(), "D2");
  EXPECT_EQ(info->Logical_Name().AText(), "A1");
  EXPECT_EQ(info->Logical_Name().LText(), "L2");
  EXPECT_EQ(info->Visible, kLogicFalse) << "IS_VISIBLE always overwrites";
  EXPECT_EQ(info->Is_Consolid, kLogicFalse) << "IS_CONSOLID always overwrites";
  EXPECT_EQ(info->DB_Data.Driver_Name, "SQLITE");
  EXPECT_EQ(info->DB_Data.Sql_DB_Name, "other.db");

  struct Db_Type_Case {
    const char* text;
    T_DB_TYPE expected;
  };
  // A digit selects a kind of database; "9" and "x" fall back to DATA_DB_TYPE. As "9" follows "8"
  // on the same entry, the result is a real fallback and not the previous kind being kept.
  const Db_Type_Case types[] = {{"0", CONFIG_DB_TYPE}, {"3", SYS_DB_TYPE}, {"8", EXTRA2_DB_TYPE},
                                {"9", DATA_DB_TYPE},   {"x", DATA_DB_TYPE}};
  for (const Db_Type_Case& c : types) {
    // A new row for each round, since only DB_TYPE and IS_VISIBLE should be present. "1" turns on
    // the flag that the earlier row had cleared.
    O_Flds typed;
    typed.Add_Text_Fld("DB_TYPE", c.text);
    typed.Add_Text_Fld("IS_VISIBLE", "1");
    Table_Info_From_Flds(*info, typed);
    EXPECT_EQ(info->DB_Type(), c.expected) << c.text;
    EXPECT_EQ(info->Visible, kLogicTrue);
  }
}

// The display name is traced through its fallbacks: with nothing set it is the caller's "Item",
// with a dictionary id it is "DICT", and once a field name is set that name wins over both.
TEST_F(Table_Info_Test, DescribedFields) {
  O_Table_Info* info = make("T_INFO_FIELDS");
  O_Table_Field_Item* first = info->Field_List().Add();
  O_Table_Field_Item* second = info->Field_List().Add();
  EXPECT_EQ(info->Field_List().Owner(), info);
  EXPECT_EQ(first->Order(), 1);
  EXPECT_EQ(second->Order(), 2);
  EXPECT_EQ(first->Data_Type(), IS_TEXT);
  EXPECT_EQ(first->Display_Name("Item"), "Item");
  first->SetDict_Id("DICT");
  EXPECT_EQ(first->Display_Name("Item"), "DICT");
  // Setting the AFld name also fills the LFld name, but only while that is empty. The second call
  // therefore changes the first to "ANAME2" and leaves the other at "ANAME".
  first->SetData_AFld_Name("ANAME");
  EXPECT_EQ(first->Data_LFld_Name(), "ANAME") << "filled while empty";
  first->SetData_AFld_Name("ANAME2");
  EXPECT_EQ(first->Data_LFld_Name(), "ANAME");
  EXPECT_EQ(first->Display_Name("Item"), "ANAME2");
}

// Without an event the result is an empty list and not null, so callers can count it unchecked.
// The list comes back in a unique_ptr and belongs to the caller.
TEST_F(Table_Info_Test, KeyFieldsComeFromTheEvent) {
  O_Table_Info* info = make("T_INFO_KEYS");
  EXPECT_EQ(info->Get_Key_Flds()->count(), 0);
  info->Master_Keys_Event = [](O_Flds& flds) { flds.Add_Text_Fld("CODE", ""); };
  std::unique_ptr<O_Flds> keys = info->Get_Key_Flds();
  // An ASSERT, because the next line reads field 0 and must not run on an empty list.
  ASSERT_EQ(keys->count(), 1);
  EXPECT_EQ(keys->Get(0)->Name(), "CODE");
}

// The number of entries is fixed at 86 here and again in the first-use test, so declaring another
// system table means changing both.
TEST(System_Tables_Test, DeclaredEntries) {
  const TSystem_Tables& tables = System_Tables();
  EXPECT_EQ(tables.Tables().size(), 86u);
  EXPECT_EQ(tables.System_Comp.Comp_Id(), "000");
  EXPECT_EQ(tables.System_Comp.Module_Id(), "00");
  for (const O_Table_Info* info : tables.Tables()) {
    // The address is compared: the entries share the one System_Comp and do not hold copies of it.
    EXPECT_EQ(info->Comp_Info(), &tables.System_Comp) << info->Name();
    EXPECT_EQ(info->GetModule_Id(), "00") << info->Name();
    // These three tables are the visible ones; all other system tables are declared hidden.
    const bool config = info->Name() == "S_CONFIG_TBL" || info->Name() == "S_LOC_TBL" ||
                        info->Name() == "S_LOC_USER_TBL";
    EXPECT_EQ(info->Visible, config ? kLogicTrue : kLogicFalse) << info->Name();
  }
  EXPECT_EQ(tables.Table("S_CONFIG_TBL")->DB_Type(), CONFIG_DB_TYPE);
  EXPECT_EQ(tables.Table("S_LOC_TBL")->DB_Type(), LOC_DB_TYPE);
  EXPECT_EQ(tables.Table("S_USER_TBL")->DB_Type(), SYS_DB_TYPE);
  EXPECT_EQ(tables.Table("S_DICT_IMAGE_TBL")->Has_Separate_DB, kLogicTrue);
  EXPECT_EQ(tables.Table("S_BAREED_TBL")->Logical_Name().LText(), "Bareed");
  EXPECT_EQ(tables.Table("S_BAREED_TBL")->Logical_Name().AText(), "\xC8\xD1\xED\xCF");
  EXPECT_EQ(tables.Table("s_sync_process_tbl")->GetTable_Id(), "SYP");
}

// Whichever of the data module, the catalogue, a new entry or a lookup is
// used first in a process, the system tables join the catalogue once. Each
// case runs in a process of its own (the death-test child), where nothing
// touched the catalogue before.
TEST(System_Tables_Test, AnyFirstUseMakesTheSystemTablesOnce) {
  // The threadsafe style starts the test program anew for each child. The default style only
  // forks, and the child would inherit a catalogue the parent has already filled.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*first_use)();
  };
  const Case cases[] = {
      {"the data module", [] { System_Tables(); }},
      {"the catalogue", [] { Tables_Info(); }},
      {"a new entry", [] { Create_Table_Info("T_FIRST_USE"); }},
      {"a lookup", [] { Find_Table_Info_By_Name("S_USER_TBL"); }},
      {"a lookup by id", [] { Find_Table_Info_By_Id("00", "STB"); }},
  };
  for (const Case& c : cases) {
    // The child does the checking and reports through its exit code, 0 when S_USER_TBL occurs once
    // and all 86 tables are there. It leaves by _Exit, which skips destructors and exit handlers
    // that could disturb that code.
    EXPECT_EXIT(
        {
          c.first_use();
          int users = 0;
          for (int i = 0; i < Tables_Info().count(); ++i)
            if (Tables_Info().Get_table(i)->Name() == "S_USER_TBL") ++users;
          const bool once = users == 1 && System_Tables().Tables().size() == 86u &&
                            Find_Table_Info_By_Name("s_user_tbl") == System_Tables().Table("S_USER_TBL");
          std::_Exit(once ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << c.what;
  }
}

// ---- Entries from the rows of S_SYS_TABLE_TBL

class Sys_Table_Rows_Test : public testing_catalogue::Catalogue_Db_Test {};

// The system tables carry real physical names: only on the test's own
// SQLite file, since tests of other processes share the MariaDB server.
INSTANTIATE_TEST_SUITE_P(SQLite, Sys_Table_Rows_Test, testing::Values(testing_catalogue::Engine::sqlite),
                         testing_catalogue::engine_name);

// Three rows cover the three outcomes: one matches an existing entry and changes it in place, one
// names a new table and adds an entry, and one has a blank name and is skipped.
TEST_P(Sys_Table_Rows_Test, RowsOverrideAndAddEntries) {
  // The flag may already be set by an earlier test in the process, so a failed load is checked to
  // leave it as it was, not to leave it false.
  const bool loaded = Sys_Table_Infos_Loaded();
  EXPECT_EQ(Load_Sys_Table_Infos(kSession), kErr_No_Table) << "no S_SYS_TABLE_TBL yet";
  EXPECT_EQ(Sys_Table_Infos_Loaded(), loaded);
  ASSERT_EQ(Create_Or_Upgrade_Schema(kSession), 0);

  O_Table_Info* kept = make_entry("ROW");
  const std::string new_name = "T_" + id_ + "_NEW";
  // A00003STB is the physical name of S_SYS_TABLE_TBL. The '4' turns the entry into a HISTORY
  // table, and its empty TABLE_ID must not erase the id.
  run("INSERT INTO A00003STB (TABLE_INFO_NAME, DB_TYPE, TABLE_ID, IS_VISIBLE, LNAME) VALUES ('" +
      kept->Name() + "', '4', '', '0', 'Latin')");
  run("INSERT INTO A00003STB (TABLE_INFO_NAME, DB_TYPE, MODULE_ID, TABLE_ID, IS_VISIBLE, DATA_DRVR, DATA_DB) "
      "VALUES ('" + new_name + "', '1', 'ZQ', 'n1', '1', 'SQLITE', 'other.db')");
  run("INSERT INTO A00003STB (TABLE_INFO_NAME, TABLE_ID) VALUES ('  ', 'X9')");

  // Counted after make_entry, so the difference is due to the load alone.
  const int before = Tables_Info().count();
  ASSERT_EQ(Load_Sys_Table_Infos(kSession), 0);
  EXPECT_TRUE(Sys_Table_Infos_Loaded());
  EXPECT_EQ(Tables_Info().count(), before + 1) << "one new entry; a row without a name makes none";

  EXPECT_EQ(kept->GetTable_Id(), id_ + "ROW") << "an empty TABLE_ID keeps the id";
  EXPECT_EQ(kept->DB_Type(), HISTORY_DB_TYPE);
  EXPECT_EQ(kept->Visible, kLogicFalse);
  EXPECT_EQ(kept->Logical_Name().LText(), "Latin");

  O_Table_Info* added = Find_Table_Info_By_Name(new_name);
  ASSERT_NE(added, nullptr);
  // The load created this entry, not make_entry, so it has to be added to the fixture's list by
  // hand.
  entries_.push_back(added);
  // The row holds "n1" and the lookup asks for "N1": ids from rows are matched without regard to
  // case too.
  EXPECT_EQ(Find_Module_Table_Info(kSession, "ZQ", "N1"), added);
  EXPECT_EQ(added->GetModule_Id(), "ZQ");
  EXPECT_EQ(added->DB_Type(), DATA_DB_TYPE);
  EXPECT_EQ(added->Visible, kLogicTrue);
  EXPECT_EQ(added->DB_Data.Driver_Name, "SQLITE");
  EXPECT_EQ(added->DB_Data.Sql_DB_Name, "other.db");
}

// A select the database refuses comes back as the query's refusal, and the
// catalogue stays as it was.
TEST_P(Sys_Table_Rows_Test, ARefusedSelectIsReportedAndChangesNothing) {
  // The table exists, so the load gets past its existence check and fails in the select. That
  // separates kErr_Sql_Exec from the kErr_No_Table of a missing table.
  make_table("A00003STB");  // S_SYS_TABLE_TBL without its columns
  const int before = Tables_Info().count();
  EXPECT_EQ(Load_Sys_Table_Infos(kSession), kErr_Sql_Exec);
  EXPECT_EQ(Tables_Info().count(), before);
}

// Saves one entry twice and reads the physical row directly, so that an error shared by saving and
// loading could not hide itself.
TEST_P(Sys_Table_Rows_Test, SavedEntriesReadBack) {
  EXPECT_EQ(Save_Table_Info(kSession, *make_entry("MISSING")), kErr_No_Table) << "no S_SYS_TABLE_TBL yet";
  ASSERT_EQ(Create_Or_Upgrade_Schema(kSession), 0);
  EXPECT_EQ(Table_Has_No_Rows(kSession, *Find_Table_Info_By_Name("S_SYS_TABLE_TBL")), kLogicTrue);

  O_Table_Info* info = make_entry("SAVED");
  info->SetDict_Id("dict_s");
  info->SetDB_Type(HISTORY_DB_TYPE);
  info->Visible = kLogicFalse;
  info->Logical_Name().Assign("\xC8\xD1\xED\xCF", "Mail");
  ASSERT_EQ(Save_Table_Info(kSession, *info), 0);
  // The first part of the name is now empty. The save must write that blank over the earlier text,
  // which is why ANAME is expected to be "".
  info->Logical_Name().Assign("", "Mail 2");
  ASSERT_EQ(Save_Table_Info(kSession, *info), 0) << "the second save updates the row";
  EXPECT_EQ(Table_Has_No_Rows(kSession, *Find_Table_Info_By_Name("S_SYS_TABLE_TBL")), kLogicFalse);

  Db_Result rows;
  ASSERT_TRUE(setup_->select(Sql_Statement("SELECT TABLE_INFO_NAME, MODULE_ID, COMP_ID, DICT_ID, DB_TYPE, "
                                           "TABLE_ID, IS_VISIBLE, ANAME, LNAME FROM A00003STB"),
                             rows));
  // One record after two saves proves the second was an update. It is an ASSERT because the loop
  // below reads values from that row.
  ASSERT_EQ(rows.record_count(), 1);
  // The stored forms differ from what the test set: the dictionary id is upper-cased,
  // HISTORY_DB_TYPE becomes "4" and a false flag becomes "0".
  const std::vector<std::pair<const char*, std::string>> expected = {
      {"TABLE_INFO_NAME", info->Name()}, {"MODULE_ID", "ZQ"},  {"COMP_ID", "NO"},
      {"DICT_ID", "DICT_S"},             {"DB_TYPE", "4"},     {"TABLE_ID", id_ + "SAVED"},
      {"IS_VISIBLE", "0"},               {"ANAME", ""},        {"LNAME", "Mail 2"}};
  for (const auto& [column, value] : expected) EXPECT_EQ(rows.value(column).text, value) << column;
}

}  // namespace
}  // namespace vdo
