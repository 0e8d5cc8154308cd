// System-table utilities: the version check, the mail switch, and on both
// engines the values of dictionary records, permission rows, table-field
// definitions, the database version row, data-location pass texts, and the
// lists of visible dictionaries offered to a user.
#include "data/sys_table_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "dict_session_fixture.h"

namespace vdo {
namespace {

// A required version that sorts after the program's own gives -1005; an equal or smaller one gives
// 0. The comparison is textual, so a short text is not padded: "2025" is a prefix of "20250109"
// and passes, while "3" fails because '3' sorts after '2'.
TEST(Sys_Table_Utils_Test, VersionsComparedCharacterByCharacter) {
  O_Main_Data& main = Main_Data();
  // Main_Data() returns a reference to state shared with other tests, so the three parts are
  // copied by value here and put back at the end. The checks between are EXPECT, which lets the
  // restoring lines run after a mismatch.
  const std::string year = main.Version_Year, month = main.Version_month, day = main.Version_day;
  main.Version_Year = "2025";
  main.Version_month = "01";
  main.Version_day = "09";
  struct Row {
    const char* required;
    int expected;
  };
  const std::vector<Row> rows = {{"20250109", 0}, {"20241231", 0}, {"20250110", -1005}, {"2025", 0}, {"3", -1005}};
  for (const Row& r : rows) EXPECT_EQ(Check_Valid_Version(r.required), r.expected) << r.required;
  main.Version_Year = year;
  main.Version_month = month;
  main.Version_day = day;
}

TEST(Sys_Table_Utils_Test, MailSwitchedOffAsksNothing) {
  // The default services answer "0" for S_USE_BAREED and know no connection.
  EXPECT_EQ(Check_Bareed_Table("no session"), -1);
}

// ---------------------------------------------------------------------------
// On the engines

using testing_dict::Dict_Db_Test;
using testing_dict::Engine;
using testing_dict::engine_name;

// The empty class gives these tests a suite name of their own, which the instantiation at the end
// binds to the two engines.
class Sys_Table_Utils_Db_Test : public Dict_Db_Test {};

// Writes one value through the API, then reads the physical row directly, so that key, company and
// module columns are checked as well as the round trip.
TEST_P(Sys_Table_Utils_Db_Test, ValuesOfDictionaryRecords) {
  const std::string values = ensure_sys_table("S_VALUES_TBL", "DICT_ID");
  const std::string dict = id("DOC");
  // The quote, the semicolon and the dashes would end or cut an SQL literal if the code were
  // pasted in unescaped; the record must be found under exactly this text.
  const std::string code = "C;1'x \"--";
  EXPECT_EQ(Get_Dict_Value_Fld_Name(kSession, dict, code), "");
  EXPECT_EQ(Set_Dict_Value_Fld(kSession, dict, code, "COLOR", "red"), 0);
  // The same dictionary, code and field are set again, which must update the row: the count below
  // is 1 and the value is the second one, quotes included.
  EXPECT_EQ(Set_Dict_Value_Fld(kSession, dict, code, "COLOR", "blue 'b'"), 0);
  EXPECT_EQ(Get_Dict_Value_Fld_Name(kSession, dict, code), "COLOR");
  const std::string where = " WHERE DICT_ID = '" + dict + "'";
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + values + where), 1);
  EXPECT_EQ(value_of("SELECT FLD_VAL FROM " + values + where), "blue 'b'");
  EXPECT_EQ(value_of("SELECT COMP_NO FROM " + values + where), "01");
  EXPECT_EQ(value_of("SELECT MODULE_ID FROM " + values + where), "00");
  // "C" is the part of the code before the semicolon. Finding nothing shows that the whole code is
  // compared.
  EXPECT_EQ(Get_Dict_Value_Fld_Name(kSession, dict, "C"), "");
  // Both the switch and the table are needed before the mail check can answer 0; with the switch
  // at "0" the answer is -1, as the test without a session shows.
  dict_services_.params["S_USE_BAREED"] = "1";
  ensure_sys_table("S_BAREED_TBL", "S_SERIAL");
  EXPECT_EQ(Check_Bareed_Table(kSession), 0);
  // The row was stored with COMP_NO "01", so the same lookup from company "02" finds nothing.
  dict_services_.comp = "02";
  EXPECT_EQ(Get_Dict_Value_Fld_Name(kSession, dict, code), "");
}

// Rows 2, 3 and 4 each differ from the deleted row in one column, type, module or user, so a
// condition dropped from the delete would lower the count below 3.
TEST_P(Sys_Table_Utils_Db_Test, PermissionRowsOfAModuleAreDeleted) {
  const std::string perms = ensure_sys_table("S_USER_PERM_TBL", "USER_ID");
  const std::string user = prefix_ + "U";
  auto perm_row = [&](const std::string& serial, const std::string& who, const std::string& module,
                      const std::string& type) {
    run_setup("INSERT INTO " + perms + " (S_SERIAL, USER_ID, COMP_ID, MODULE_ID, OBJ_TYPE) VALUES ('" + prefix_ +
              serial + "', '" + who + "', '01', '" + module + "', '" + type + "')");
  };
  perm_row("1", user, "DS", "M");
  perm_row("2", user, "DS", "R");
  perm_row("3", user, "ST", "M");
  perm_row("4", prefix_ + "V", "DS", "M");
  // The prefix matches both users, U and V, so a delete that reached the other user's row would
  // show in the count.
  const std::string mine = " WHERE USER_ID LIKE '" + prefix_ + "%'";
  // A blank module is accepted with 0 but deletes nothing; it must not be taken to mean all
  // modules.
  EXPECT_EQ(Delete_User_Module_Perms(kSession, "  ", "01", "M", user), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + perms + mine), 4);
  EXPECT_EQ(Delete_User_Module_Perms(kSession, "DS", "01", "M", user), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + perms + mine), 3);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + perms + " WHERE S_SERIAL = '" + prefix_ + "1'"), 0);
}

// A given form selects by form across dictionaries; a blank form selects by dictionary instead.
// The rows are arranged so that the two choices give different controls.
TEST_P(Sys_Table_Utils_Db_Test, TableFieldsOfAScreenOrADictionary) {
  const std::string fields = ensure_sys_table("S_DICT_TABLE_FIELDS_TBL", "DICT_ID");
  // The module arrives with its own SQL quotes, unlike the other arguments, so that a row can also
  // carry a real NULL.
  auto field_row = [&](const std::string& serial, const std::string& module, const std::string& form,
                       const std::string& dict, const std::string& ctrl) {
    run_setup("INSERT INTO " + fields + " (S_SERIAL, MODULE_ID, FORM_NAME, DICT_ID, CTRL_NAME) VALUES ('" + prefix_ +
              serial + "', " + module + ", '" + form + "', '" + id(dict) + "', '" + ctrl + "')");
  };
  const std::string form = prefix_ + "F1";
  field_row("1", "'DS'", form, "D1", "B");
  field_row("2", "'DS'", form, "D2", "A");
  field_row("3", "'DS'", "", "D1", "C");
  field_row("4", "NULL", form, "D1", "N");  // no module: never read
  O_Data_Table table;
  // The lambda reads the table by reference, so each call shows the latest load. The one table
  // serves all three loads, and leftover rows from an earlier one would appear in the list.
  auto ctrls = [&table]() {
    TStringList names;
    for (int r = 0; r < table.Rows_Count(); ++r) names.push_back(table.Get_Cell_AsText("CTRL_NAME", r));
    return names;
  };
  ASSERT_EQ(Load_Dict_Table_Fields(kSession, id("D1"), form, "", table), 0);
  // A belongs to D2 and still appears, since the form decides here. It was inserted after B, so
  // the rows come back by control name and not in order of insertion.
  EXPECT_EQ(ctrls(), (TStringList{"A", "B"}));
  // A form of one space counts as blank. D1 then gives B, which has a form, and C, which has none.
  ASSERT_EQ(Load_Dict_Table_Fields(kSession, id("D1"), " ", "", table), 0);
  EXPECT_EQ(ctrls(), (TStringList{"B", "C"}));
  // The extra condition names the table by the alias A and narrows B and C to C.
  ASSERT_EQ(Load_Dict_Table_Fields(kSession, id("D1"), "", "A.CTRL_NAME <> \"B\"", table), 0);
  EXPECT_EQ(ctrls(), (TStringList{"C"}));
}

// Takes the requirement through its stages: no table, no row, a blank version, a later version and
// the program's own. Only the later one is refused.
TEST_P(Sys_Table_Utils_Db_Test, DatabaseVersionRowOfTheMainModule) {
  O_Main_Data& main = Main_Data();
  const std::string saved_module = main.main_module_id;
  // The test's prefix serves as the main module, so the check reads this test's row and not that
  // of another run on the same server.
  main.main_module_id = prefix_;
  if (!mariadb()) {
    EXPECT_EQ(Check_DB_Valid_Version(kSession), 0);  // no table yet
  }
  const std::string config = ensure_sys_table("S_CONFIG_TBL", "MODULE_ID");
  EXPECT_EQ(Check_DB_Valid_Version(kSession), 0);  // no row
  run_setup("INSERT INTO " + config + " (S_SERIAL, MODULE_ID, VALID_VERSION) VALUES ('" + prefix_ + "', '" +
            prefix_ + "', ' ')");
  EXPECT_EQ(Check_DB_Valid_Version(kSession), 0);
  const std::string set = "UPDATE " + config + " SET VALID_VERSION = ";
  const std::string where = " WHERE MODULE_ID = '" + prefix_ + "'";
  run_setup(set + "'99991231'" + where);
  EXPECT_EQ(Check_DB_Valid_Version(kSession), kErr_Old_Version);
  run_setup(set + "'" + main.Version_No() + "'" + where);
  EXPECT_EQ(Check_DB_Valid_Version(kSession), 0);
  main.main_module_id = saved_module;
}

// The answer moves from -1 to 0 only once a local database is defined and some location has a
// non-empty pass text.
TEST_P(Sys_Table_Utils_Db_Test, PassTextOfADataLocation) {
  EXPECT_EQ(Has_Loc_Path_Pass(kSession), -1);  // no local database defined
  dict_services_.loc_db = kLogicTrue;
  const std::string locations = ensure_sys_table("S_LOC_TBL", "PATH_CODE");
  EXPECT_EQ(Loc_Table_Exist(), 0);
  run_setup("INSERT INTO " + locations + " (S_SERIAL, PATH_CODE, PATH_PASS) VALUES ('" + prefix_ + "1', '" + prefix_ +
            "1', '')");
  if (!mariadb()) {
    EXPECT_EQ(Has_Loc_Path_Pass(kSession), -1);  // the server's table is shared
  }
  // The first location still has an empty text, so one filled row among several is enough for 0.
  run_setup("INSERT INTO " + locations + " (S_SERIAL, PATH_CODE, PATH_PASS) VALUES ('" + prefix_ + "2', '" + prefix_ +
            "2', 'pw')");
  EXPECT_EQ(Has_Loc_Path_Pass(kSession), 0);
}

TEST_P(Sys_Table_Utils_Db_Test, VisibleDictionariesOfferedToAUser) {
  // Columns: base id, module, status, visible, hidden mode, loaded for the
  // company too.
  struct Entry {
    const char* base;
    const char* module;
    T_Dict_Status status;
    T_Logic visible;
    bool hidden;
    bool company;
  };
  // For module ST and basic status, INV fails by status, HIDDEN by control mode and OFF by its
  // visible flag. COMMON is offered through module "00", and CASH, of module CB, only through the
  // extra ids.
  const std::vector<Entry> entries = {
      {"ITEM", "ST", dtBasic, '1', false, true},   {"INV", "ST", dtVoucher, '1', false, false},
      {"HIDDEN", "ST", dtBasic, '1', true, false}, {"OFF", "ST", dtBasic, '0', false, false},
      {"COMMON", "00", dtBasic, '1', false, false}, {"CASH", "CB", dtBasic, '1', false, false},
  };
  for (const Entry& e : entries) {
    std::shared_ptr<O_Dict> d = module_entry(e.base, e.module);
    d->Status = e.status;
    d->Dict_Visible = e.visible;
    d->Caption().SetLText("module");
    if (e.hidden) d->SetCtrl_Mode(CONTROL_IS_HIDDEN);
    if (e.company) {
      // The copy is taken while the caption is "module" and then renamed, so the caption tells
      // later which of the two entries a list holds.
      auto copy = std::make_shared<O_Dict>();
      copy->Assign(*d);
      copy->Caption().SetLText("company");
      dict_services_.lists->add_comp_dict("01", copy);
    }
  }
  // This is a reference to the shared list, so the additions are undone from the saved copy at the
  // end.
  TStringList& extra = Extra_Dict_Ids();
  const TStringList saved_extra = extra;
  extra.push_back(id("CASH"));
  // An extra id without a dictionary entry must add nothing; it is absent from both results below.
  extra.push_back(id("NOWHERE"));

  // The ids of the test's own entries in a list.
  auto ids = [this](const O_module_Dict_List& list) {
    TStringList out;
    // With start position 0, rfind can match only at the beginning, so this tests for the prefix
    // and leaves out entries the test did not make.
    for (int i = 0; i < list.count(); ++i)
      if (list.Get_Item(i)->Id().rfind(prefix_, 0) == 0) out.push_back(list.Get_Item(i)->Id());
    std::sort(out.begin(), out.end());
    return out;
  };
  O_module_Dict_List target;
  Fill_Visible_Dicts(kSession, target, "ST", "", Dict_Status_Bit(dtBasic));
  // Filling the same target a second time must not duplicate entries; the expected list still has
  // each id once.
  Fill_Visible_Dicts(kSession, target, "ST", "", Dict_Status_Bit(dtBasic));
  EXPECT_EQ(ids(target), (TStringList{id("CASH"), id("COMMON"), id("ITEM")}));
  // The module's entry came after the company's copy and replaced it.
  EXPECT_EQ(target.Get_By_Id(id("ITEM"))->Caption().LText(), "module");
  EXPECT_EQ(target.Get_By_Id(id("ITEM"))->Comp_Id, "01");

  // Only the module's own entries, of both statuses.
  O_module_Dict_List module_only;
  // COMMON drops out because module "00" is not included here, INV enters through the voucher bit,
  // and CASH stays because the extra ids apply to this list too.
  Fill_Module_Visible_Dicts(kSession, module_only, "ST", Dict_Status_Bit(dtBasic) | Dict_Status_Bit(dtVoucher));
  EXPECT_EQ(ids(module_only), (TStringList{id("CASH"), id("INV"), id("ITEM")}));
  extra = saved_extra;
}

// Every TEST_P above runs once for each engine, with engine_name supplying the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Engines, Sys_Table_Utils_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

}  // namespace
}  // namespace vdo
