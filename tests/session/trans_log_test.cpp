// The operation log: operation types and their names, the fields of an
// operation and its screen, and the rows the writer stores (read back with
// plain SQL).
#include "session/trans_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/codec.h"
#include "kit/test_services.h"
#include "periods_log_fixture.h"
#include "session/platform.h"
#include "session/version.h"

namespace vdo {
namespace {

using testing_periods::Engine;
using testing_periods::engine_name;
using testing_periods::Periods_Log_Test;

// Follows an operation from its kind to its stored row: a form operation becomes a type code, the
// code gets an Arabic and a Latin name, and these go into a field list that the writer completes
// and inserts. The plain tests check the naming steps without a database. The database tests call
// the writer and find their rows by the serial it leaves in the field list, or by the user. Names
// and settings come from registered services, so a test that swaps in its own must restore the
// former ones before its object goes out of scope.
std::string cp1256(const char* utf8) { return Utf8_To_Cp1256(utf8); }

TEST(Trans_Log, OperationTypesOfFormOperations) {
  // Columns: operation, record exists, type.
  struct Row {
    T_Form_Operation op;
    T_Logic exists;
    const char* type;
  };
  // Only foSave depends on whether the record exists: 10 when it is new, 11 when it is there.
  // foSaveAdd and foSaveModify fix the type themselves, which the rows show by pairing them with
  // the opposite flag. Operations that are not logged give an empty type.
  const std::vector<Row> rows = {
      {foSave, kLogicFalse, "10"},   {foSave, kLogicTrue, "11"},     {foSaveAdd, kLogicTrue, "10"},
      {foSaveModify, kLogicFalse, "11"}, {foDelete, kLogicTrue, "15"}, {foProcess, kLogicFalse, "16"},
      {foPrint, kLogicFalse, "18"},  {foClose, kLogicFalse, ""},     {foClose, kLogicTrue, ""},
      {foNone, kLogicFalse, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(Form_Op_Type(row.op, row.exists), row.type) << row.op << row.exists;
}

TEST(Trans_Log, NamesOfOperationTypes) {
  // Types 10 to 18 are named by the caption store, which gives its defaults
  // while no caption is registered.
  struct Row {
    int type;
    std::string aname;
    std::string lname;
  };
  const std::vector<Row> rows = {
      {1, cp1256("دخول"), "Login"},
      {2, cp1256("دحول فاشل"), "Illegal Log"},
      {5, "", ""},  // named by the logout row only
      {6, cp1256("تغيير كلمة السر بنجاح"), "Change Password Successfull"},
      {7, cp1256("تغيير كلمة السر  - لم تنجح العملية"), "Change Password - Failed"},
      {10, cp1256("إضافة"), "Add"},
      {11, cp1256("تعديل"), "Modify"},
      {15, cp1256("حذف"), "Delete"},
      {16, cp1256("إجراء عملية"), "Process"},
      {18, cp1256("طباعة نموذج"), "Form Print"},
      {20, cp1256("فتح فترة"), "Open Period"},
      {21, cp1256("فتح فترة سابقة"), "Open Prev. Period"},
      {22, cp1256("إقفال فترة"), "Close Period"},
      {23, cp1256("إقفال آخر فترة"), "Close Last Open Period"},
      {0, "", ""},
      {3, "", ""},
      {99, "", ""},
  };
  for (const Row& row : rows) {
    // The outputs start with text so that an unknown type such as 99 has to blank both of them.
    // Untouched outputs would keep the names of the previous operation in a caller that reuses its
    // strings.
    std::string aname = "stale";
    std::string lname = "stale";
    Get_Op_Type_Names(row.type, aname, lname);
    EXPECT_EQ(aname, row.aname) << row.type;
    EXPECT_EQ(lname, row.lname) << row.type;
  }
  EXPECT_EQ(Get_Form_Op_Name(ARABIC, foDelete), cp1256("حذف"));
  // Without knowing whether the record exists, foSave is named as an addition.
  EXPECT_EQ(Get_Form_Op_Name(LATIN, foSave), "Add");
  EXPECT_EQ(Get_Form_Op_Name(LATIN, foClose), "");
}

// A caption store that knows S_ADD and S_DELETE and records what is asked.
class Caption_Records : public Test_Services {
 public:
  std::map<std::string, std::pair<std::string, std::string>> captions = {{"S_ADD", {"ADD-A", "ADD-L"}},
                                                                         {"S_DELETE", {"DEL-A", "DEL-L"}}};
  std::vector<std::string> asked;

  // Only this lookup notes its key. Naming a type asks for both languages, so noting the Latin
  // lookup as well would list each key twice.
  std::string Get_Caption_AText(const std::string& key, const std::string& default_text) override {
    asked.push_back(key);
    auto it = captions.find(key);
    // An unknown key gives back the caller's default, as for a caption that was never registered.
    return it == captions.end() ? default_text : it->second.first;
  }
  std::string Get_Caption_LText(const std::string& key, const std::string& default_text) override {
    auto it = captions.find(key);
    return it == captions.end() ? default_text : it->second.second;
  }
};

TEST(Trans_Log, TypesTenToEighteenAreNamedByTheCaptionStore) {
  Caption_Records records;
  // The services are registered by the address of a local object, so the restore at the end has to
  // run before this test returns.
  const Saved_Services saved = Register_Test_Services(&records);
  std::string aname;
  std::string lname;
  // Seven types are named but five keys are noted: 1 and 20 have fixed names and do not reach the
  // store.
  for (int type : {1, 10, 11, 15, 16, 18, 20}) Get_Op_Type_Names(type, aname, lname);
  EXPECT_EQ(records.asked, (std::vector<std::string>{"S_ADD", "S_MODIFY", "S_DELETE", "S_PROCESS", "S_PREPRINT"}));
  Get_Op_Type_Names(10, aname, lname);
  EXPECT_EQ(aname, "ADD-A");
  EXPECT_EQ(lname, "ADD-L");
  EXPECT_EQ(Get_Form_Op_Name(ARABIC, foDelete), "DEL-A");
  // The store has no S_PROCESS, so the default name comes through.
  EXPECT_EQ(Get_Form_Op_Name(LATIN, foProcess), "Process");
  Restore_Test_Services(saved);
}

TEST(Trans_Log, OperationTypeFields) {
  O_Flds two_digits;
  // "01" and "1" lead to the same names because the type is read as a number, but OP_TYPE keeps
  // the text as it was given.
  Add_Op_Type_Flds("01", two_digits);
  O_Flds one_digit;
  Add_Op_Type_Flds("1", one_digit);
  EXPECT_EQ(two_digits.AsText("OP_TYPE"), "01");
  EXPECT_EQ(one_digit.AsText("OP_TYPE"), "1");
  for (const char* name : {"OP_ANAME", "OP_LNAME"}) EXPECT_EQ(two_digits.AsText(name), one_digit.AsText(name));
  EXPECT_EQ(one_digit.AsText("OP_LNAME"), "Login");

  O_Flds none;
  // An operation without a type still adds the three fields, all blank, and succeeds. Callers can
  // therefore rely on the fields being there.
  EXPECT_EQ(Add_Form_Op_Flds(foClose, kLogicTrue, none), 0);
  EXPECT_EQ(none.count(), 3);
  for (const char* name : {"OP_TYPE", "OP_ANAME", "OP_LNAME"}) EXPECT_EQ(none.AsText(name), "") << name;

  // A field the list has keeps its value.
  O_Flds given;
  // Added before the call, since the order matters: the routine fills in what is missing and does
  // not overwrite. The type still becomes 11, for an existing record.
  given.Add_Text_Fld("OP_LNAME", "Saved from import");
  EXPECT_EQ(Add_Form_Op_Flds(foSave, kLogicTrue, given), 0);
  EXPECT_EQ(given.AsText("OP_TYPE"), "11");
  EXPECT_EQ(given.AsText("OP_LNAME"), "Saved from import");
}

// ---------------------------------------------------------------------------
// Rows of the log

class Trans_Log_Db_Test : public Periods_Log_Test {
 protected:
  void SetUp() override {
    Periods_Log_Test::SetUp();
    // A failure or skip in the base SetUp returns only from that function, so it has to be checked
    // here before the database is used.
    if (HasFatalFailure() || IsSkipped()) return;
    log_ = ensure_sys_table("S_TRANS_LOG_TBL", "USER_ID");
  }

  // The columns of the row with the serial; "<null>" for a null column.
  std::map<std::string, std::string> row_of(const std::string& serial) {
    std::map<std::string, std::string> row;
    Db_Result result = select("SELECT * FROM " + log_ + " WHERE S_SERIAL = '" + serial + "'");
    EXPECT_EQ(result.record_count(), 1) << serial;
    // An empty result gives an empty map, which the caller reports as "<no column>" instead of
    // reading a value that is not there.
    if (result.is_empty()) return row;
    for (const Column_Info& column : result.columns()) {
      const Column_Value& value = result.value(column.name);
      // Upper-case keys let the expected names match however the engine spells its columns. Null
      // gets a text of its own because the replication row depends on telling it from an empty
      // string.
      row[Upper_Text(column.name)] = value.is_null ? "<null>" : value.text;
    }
    return row;
  }
  // Counted for this test's user only, since other tests may have rows in the same log table.
  int rows_of_user() { return count_of("SELECT COUNT(*) FROM " + log_ + " WHERE USER_ID = '" + user() + "'"); }

  std::string log_;
};

TEST_P(Trans_Log_Db_Test, RowsAsTheWriterCompletesThem) {
  const std::string version = Get_Version_Text();
  const std::string machine = Get_Computer_Name();
  const std::string os_user = Get_Windows_User_Name();
  const std::string lname = "Win. User = " + os_user + " , Machine = " + machine;

  struct Row {
    const char* name;
    const char* replication;
    std::map<std::string, std::string> given;     // fields of the caller
    std::map<std::string, std::string> expected;  // columns of the stored row
  };
  // Blank dictionary fields become NO, and spaces count as blank. A caller's ANAME gets the
  // version appended after " - ", while a caller's VERSION_NO takes the place of the program's own
  // version. Under replication the machine, user and name columns stay null even with a version
  // given, but the dictionary default still applies.
  const std::vector<Row> rows = {
      {"nothing given",
       "0",
       {{"DICT_VAL", "  "}},
       {{"MACHINE_NAME", machine},
        {"OS_USER", os_user},
        {"LNAME", lname},
        {"ANAME", version},
        {"DICT_ID", "NO"},
        {"DICT_VAL", "NO"},
        {"DICT_VAL_TYPE", "NO"},
        {"OP_TYPE", "10"},
        {"OP_LNAME", "Add"},
        {"OP_CATEGORY", "0"},
        {"MODULE_ID", "DS"},
        {"COMP_ID", comp()}}},
      {"caller's text, machine and key",
       "0",
       {{"ANAME", "Saved by the cashier"},
        {"MACHINE_NAME", "PACK-01"},
        {"DICT_ID", "ITEMS"},
        {"DICT_VAL", "I'1;--"},
        {"DICT_VAL_TYPE", "G1"}},
       {{"ANAME", "Saved by the cashier - " + version},
        {"MACHINE_NAME", "PACK-01"},
        {"OS_USER", os_user},
        {"LNAME", "Win. User = " + os_user + " , Machine = PACK-01"},
        {"DICT_ID", "ITEMS"},
        {"DICT_VAL", "I'1;--"},
        {"DICT_VAL_TYPE", "G1"}}},
      {"caller's version", "0", {{"VERSION_NO", "V.[240101]"}}, {{"ANAME", "V.[240101]"}}},
      {"replication",
       "1",
       {{"VERSION_NO", "V.[240101]"}, {"DICT_VAL", ""}},
       {{"MACHINE_NAME", "<null>"},
        {"OS_USER", "<null>"},
        {"LNAME", "<null>"},
        {"ANAME", "<null>"},
        {"DICT_VAL", "NO"},
        {"OP_TYPE", "10"}}},
  };
  for (const Row& row : rows) {
    // Set for every row, because the value stays in the services and would otherwise carry over
    // from the row before.
    dict_services_.params["_REPLICATION"] = row.replication;
    O_Flds flds;
    flds.Add_Text_Fld("OP_CATEGORY", "0");
    for (const auto& [name, value] : row.given) flds.Add_Text_Fld(name, value);
    Add_Form_Op_Flds(foSave, kLogicFalse, flds);
    ASSERT_EQ(Write_Trans_Log(kSession, "DS", flds), 0) << row.name;
    // VERSION_NO only feeds ANAME. The writer takes it out of the caller's list, whether or not it
    // was given.
    EXPECT_EQ(flds.Fld_Is_Exist("VERSION_NO"), nullptr) << row.name;
    // The writer leaves the new serial in the caller's list, which is how exactly this row is
    // found again.
    const std::map<std::string, std::string> stored = row_of(flds.AsText("S_SERIAL"));
    for (const auto& [column, value] : row.expected) {
      // A column missing from the row shows up as "<no column>", so a wrong column name is not
      // mistaken for a blank value.
      auto it = stored.find(column);
      EXPECT_EQ(it == stored.end() ? "<no column>" : it->second, value) << row.name << ": " << column;
    }
  }
}

TEST_P(Trans_Log_Db_Test, LogoutRow) {
  EXPECT_EQ(Write_Logout_Log(kSession, "DS"), 0);
  Db_Result result = select("SELECT * FROM " + log_ + " WHERE USER_ID = '" + user() + "'");
  ASSERT_EQ(result.record_count(), 1);
  // The logout type is stored with two digits, "05", and its names come from this row's own
  // writer; looking up type 5 gives blank names.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"OP_TYPE", "05"},
      {"OP_ANAME", cp1256("خروج")},
      {"OP_LNAME", "Logout"},
      {"OP_CATEGORY", "0"},
      {"FORM_ANAME", cp1256("خروج من النظام")},
      {"FORM_LNAME", "Logout from module"},
      {"DICT_ID", "NO"},
      {"DICT_VAL", "NO"},
      {"DICT_VAL_TYPE", "NO"},
      {"MACHINE_NAME", Get_Computer_Name()},
  };
  for (const auto& [column, value] : expected) EXPECT_EQ(result.value(column).text, value) << column;
}

TEST_P(Trans_Log_Db_Test, AFailedInsertIsReturned) {
  // An error already set in the session comes back as the writer's result, so the caller sees the
  // original -77, and no row is added.
  dict_services_.error_no = -77;  // the session's save failed: nothing more is written
  O_Flds flds;
  Add_Op_Type_Flds("16", flds);
  EXPECT_EQ(Write_Trans_Log(kSession, "DS", flds), -77);
  dict_services_.error_no = 0;
  EXPECT_EQ(rows_of_user(), 0);
}

TEST_P(Trans_Log_Db_Test, FormNamesWithTheDictionaryEntryName) {
  auto entry = module_entry("ITEM");
  entry->Obj_Name().Assign(cp1256("الأصناف"), "Items");
  O_Flds named;
  EXPECT_EQ(Add_Form_Name_Flds(kSession, id("ITEM"), cp1256("شاشة"), "Screen", named), 0);
  // The entry's name follows the form's name after " - ", in each language separately: "Screen"
  // and "Items" give "Screen - Items".
  EXPECT_EQ(named.AsText("FORM_ANAME"), cp1256("شاشة - الأصناف"));
  EXPECT_EQ(named.AsText("FORM_LNAME"), "Screen - Items");

  O_Flds unnamed;
  // An id without a dictionary entry returns -1225, yet both fields are added with the plain form
  // names, so a caller may go on with the row.
  EXPECT_EQ(Add_Form_Name_Flds(kSession, id("NONE"), "A", "L", unnamed), -1225);
  EXPECT_EQ(unnamed.AsText("FORM_ANAME"), "A");
  EXPECT_EQ(unnamed.AsText("FORM_LNAME"), "L");
}

INSTANTIATE_TEST_SUITE_P(Engines, Trans_Log_Db_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

// Without the log table (a database of its own: SQLite only, since the
// MariaDB server keeps the system tables of every test).
class Trans_Log_No_Table_Test : public Periods_Log_Test {};

TEST_P(Trans_Log_No_Table_Test, AMissingTableSkipsTheLogAndSaysSoOnce) {
  O_Flds flds;
  Add_Op_Type_Flds("15", flds);
  // A missing table is not an error for the caller, so the operation being logged can go on. The
  // three fields counted next are the type and its two names: the list was left before anything
  // was completed.
  EXPECT_EQ(Write_Trans_Log(kSession, "DS", flds), 0);
  EXPECT_EQ(flds.count(), 3);  // nothing completed
  EXPECT_EQ(Write_Trans_Log(kSession, "DS", flds), 0);
  // The third write takes the other entry point, so the single note checked below covers both
  // writers.
  EXPECT_EQ(Write_Logout_Log(kSession, "DS"), 0);

  std::ifstream file(dir_ / "ERRLog.Log", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string note = "The operation log is off";
  const std::size_t first = log.find(note);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("S_TRANS_LOG_TBL", first), std::string::npos);
  // The search restarts one character after the first match, so it can only find a second note.
  // Three skipped writes must leave one.
  EXPECT_EQ(log.find(note, first + 1), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Engines, Trans_Log_No_Table_Test, ::testing::Values(Engine::sqlite), engine_name);

}  // namespace
}  // namespace vdo
