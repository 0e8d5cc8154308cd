// Companies and modules: the global lists and their lookups, loading and
// saving the company rows on both engines, and the close-date checks.
#include "session/companies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "data/record_reads.h"
#include "periods_log_fixture.h"
#include "session/basic_session.h"
#include "session/sys_params.h"
#include "session/users.h"

namespace vdo {
namespace {

// Modules added by a test, taken out of the global list afterwards.
class Modules_Test : public testing::Test {
 protected:
  // The global list outlives each test, so a module left in it would be found by later lookups and
  // would upset counts such as the one compared with added_.
  void TearDown() override {
    for (O_Module* module : added_) Modules_List().Remove(module);
  }
  // Add takes over the new module and hands back the listed one, which is an older object when the
  // session and id are already there, so callers use the returned pointer.
  O_Module* add(const std::string& session, const std::string& id) {
    O_Module* listed = Modules_List().Add(std::make_unique<O_Module>(session, id));
    // A second add of the same module returns the same pointer; keeping it once makes TearDown
    // remove it once and keeps added_.size() equal to the number of distinct modules.
    if (std::find(added_.begin(), added_.end(), listed) == added_.end()) added_.push_back(listed);
    return listed;
  }
  std::vector<O_Module*> added_;
};

TEST_F(Modules_Test, ListedOncePerSessionAndIdFoundInAnyCase) {
  O_Module* first = add("S1", "qz");
  EXPECT_EQ(first->Module_Id(), "QZ");
  EXPECT_EQ(first->Module_Name().AText(), "") << "no earlier module of the id";
  // Named only after it was listed, so the "Stores" seen on the S2 module below was copied when
  // that one was added.
  first->Module_Name().Assign("\xE3\xCE\xD2\xE4", "Stores");
  first->Setsub_Module_Id("Q1");

  EXPECT_EQ(add("S1", "Qz"), first) << "same session and id in another case";
  O_Module* second = add("S2", "QZ");
  ASSERT_NE(second, first);
  EXPECT_EQ(second->Module_Name().LText(), "Stores") << "names copied from the first module of the id";
  // Three calls of add leave two modules. The comparison also needs the global list to hold
  // nothing but this test's modules.
  EXPECT_EQ(Modules_List().count(), static_cast<int>(added_.size()));

  // Both S1 and S2 hold QZ by now; the one listed first is returned.
  EXPECT_EQ(Get_Module("", "qz"), first) << "an empty session finds any session's module";
  EXPECT_EQ(Get_Module("S2", "qZ"), second);
  EXPECT_EQ(Get_Module("S3", "QZ"), nullptr);
  EXPECT_EQ(Get_Sub_Module_Id("S1", "QZ"), "Q1");
  EXPECT_EQ(Get_Sub_Module_Id("S1", "QY"), "");
  EXPECT_EQ(Get_Module_AName("QZ"), "\xE3\xCE\xD2\xE4");
  EXPECT_EQ(Get_Module_Name(LATIN, "qz"), "Stores");
  EXPECT_EQ(Get_Module_LName("QY"), "");
}

TEST(Module_Test, SignatureFollowsTheTableSegmentFlag) {
  struct Case {
    const char* id;
    T_Logic flag;
    const char* sig;
  };
  // The signature is not simply the id: with the flag on, GL gives CC while DS gives its own id,
  // and with the flag off DS gives an empty text.
  const std::vector<Case> cases = {{"GL", kLogicTrue, "CC"}, {"DS", kLogicTrue, "DS"}, {"DS", kLogicFalse, ""}};
  for (const Case& c : cases) {
    O_Module module("S1", c.id);
    module.SetUse_Module_Seg_in_DB_Name(c.flag);
    std::unique_ptr<O_Flds> flds = module.Module_Properties2Flds();
    EXPECT_EQ(flds->get_text("MODULE_SIG"), c.sig) << c.id << " " << c.flag;
    EXPECT_EQ(flds->get_text("MODULE_ID"), c.id);
  }
}

TEST(Company_List_Test, ModuleIdInAnyCaseCompanyAndSessionExactly) {
  O_Company_List list;
  auto make = [](const std::string& session, const std::string& module, const std::string& comp) {
    auto company = std::make_unique<O_Company>(session, comp);
    company->SetModule_Id(module);
    return company;
  };
  list.Add(make("S1", "DS", "C1"));
  // The list took over the pointer that make returned, so the object is fetched back from it; the
  // lookups below are compared with it by address.
  O_Company* c1 = list.Get_Item(0);
  struct Case {
    const char* session;
    const char* module;
    const char* comp;
    bool found;
  };
  // Against the stored S1, DS, C1 each row changes one part: the case of the module, of the
  // company, of the session, a trailing blank on the company, and another module. Only the first
  // still matches.
  const std::vector<Case> cases = {{"S1", "ds", "C1", true},  {"S1", "DS", "c1", false},
                                   {"s1", "DS", "C1", false}, {"S1", "DS", "C1 ", false},
                                   {"S1", "GL", "C1", false}};
  for (const Case& c : cases)
    EXPECT_EQ(list.Get(c.session, c.module, c.comp), c.found ? c1 : nullptr)
        << c.session << "/" << c.module << "/" << c.comp;
}

using testing_periods::Engine;
using testing_periods::engine_name;

// Most tests insert rows by plain SQL and then call the company functions. The cached companies
// are dropped before and after each test, so that a result comes from the tables and not from an
// earlier run.
class Companies_Db_Test : public testing_periods::Periods_Log_Test {
 protected:
  void SetUp() override {
    Register_Companies_Schema();
    Periods_Log_Test::SetUp();
    // A fatal failure or a skip inside the base SetUp returns only from that function, so without
    // this check the lines below would run on a half-prepared fixture.
    if (HasFatalFailure() || IsSkipped()) return;
    master_ = sys_table_of_test("S_MASTER_COMP_TBL", "COMP_ID");
    module_ = sys_table_of_test("S_MODULE_COMP_TBL", "COMP_ID");
    Free_Companies();
    // Loading a company whose master row has READ_ONLY set turns this global on, so its value is
    // kept for TearDown to put back.
    read_only_ = Main_Sys_Params().Read_Only();
  }
  void TearDown() override {
    Free_Companies();
    Main_Sys_Params().SetRead_Only(read_only_);
    // The load test turns the site prefix on; left on, it could give its prefix to companies
    // loaded by later tests.
    Current_User().SetSite_is_Prefix(kLogicFalse);
    Current_User().SetSite_Id("");
    Periods_Log_Test::TearDown();
  }

  // Makes an SQL text literal by doubling each single quote inside, so O'K becomes 'O''K'. The
  // quoted company name in the load test depends on it.
  static std::string q(const std::string& v) {
    std::string text = "'";
    for (char c : v) text += c == '\'' ? std::string("''") : std::string(1, c);
    return text + "'";
  }
  void master_row(const std::string& comp, const std::string& aname, const std::string& read_only = "0") {
    run_setup("INSERT INTO " + master_ + " (S_SERIAL, COMP_ID, ANAME, LNAME, READ_ONLY, DATE_TYPE) VALUES (" +
              q(comp + "M") + ", " + q(comp) + ", " + q(aname) + ", 'Co', " + q(read_only) + ", 1)");
  }
  // The year starts on 2024-01-01 with periods 3 to 4 open, which the close-date test relies on:
  // 2024-03-01 falls inside and 2024-06-01 outside. The serial joins company and module, so one
  // test can insert several modules.
  void module_row(const std::string& module, const std::string& close_date, const std::string& prefix = "") {
    run_setup("INSERT INTO " + module_ +
              " (S_SERIAL, MODULE_ID, COMP_ID, SYS_PREFIX, CLOSE_DATE, YEAR_START, START_OPEN, FIRST_OPEN,"
              " LAST_OPEN, PER_LEN, SHIFTS, DATE_TYPE) VALUES (" +
              q(comp() + module) + ", " + q(module) + ", " + q(comp()) + ", " + q(prefix) + ", " + q(close_date) +
              ", '2024-01-01', 1, 3, 4, 12, 0, 1)");
  }
  // The stored module row of the test's company, or -1225 when none.
  int stored_module_row(const std::string& module, O_Flds& row) {
    O_Flds key;
    key.Add_Text_Fld("MODULE_ID", module);
    key.Add_Text_Fld("COMP_ID", comp());
    return Get_Table_Rec(kSession, "S_MODULE_COMP_TBL", &key, &row, "");
  }

  std::string master_;
  std::string module_;
  T_Logic read_only_ = kLogicFalse;
};

TEST_P(Companies_Db_Test, LoadTakesBothRowsAndMakesAMissingModuleRow) {
  master_row(comp(), "\xD4\xD1\xDF\xC9 'A'", "1");
  module_row("MA", "2024-02-29", "P1");
  ASSERT_NE(Main_Sys_Params().Read_Only(), kLogicTrue) << "the fixture starts writable";

  O_Company* company = Get_Company(kSession, "MA", comp());
  EXPECT_EQ(company->Load_Result(), 0);
  EXPECT_EQ(company->Config_Loaded(), kLogicTrue);
  EXPECT_EQ(company->Comp_name().AText(), "\xD4\xD1\xDF\xC9 'A'");
  EXPECT_EQ(company->GetSystem_Prefix(), "P1");
  EXPECT_EQ(company->Close_date(), "2024-02-29");
  EXPECT_EQ(Main_Sys_Params().Read_Only(), kLogicTrue) << "a READ_ONLY master row";
  EXPECT_EQ(Get_Company(kSession, "ma", comp()), company) << "listed";

  O_Flds row;
  // Asserted before the load, so that the row found afterwards must come from Load_Company.
  ASSERT_EQ(stored_module_row("MB", row), kErr_No_Data);
  Current_User().SetSite_Id("B7");
  Current_User().SetSite_is_Prefix(kLogicTrue);
  // The master row inserted above serves this object too; only the MB module row is missing, and
  // that does not make the load fail.
  O_Company fresh(kSession, comp());
  fresh.SetModule_Id("MB");
  EXPECT_EQ(Load_Company(fresh), 0);
  EXPECT_EQ(fresh.GetSystem_Prefix(), "B7") << "the user's site as prefix";
  O_Flds inserted;
  ASSERT_EQ(stored_module_row("MB", inserted), 0) << "the missing module row was inserted";
  // The prefix B7 lives only in the loaded object: the inserted row keeps an empty SYS_PREFIX.
  EXPECT_EQ(inserted.get_text("SYS_PREFIX"), "");
  EXPECT_TRUE(Is_Null_Value(inserted.get_text("CLOSE_DATE")));
  EXPECT_EQ(inserted.get_text("MODULE_ID"), "MB");
}

TEST_P(Companies_Db_Test, AMissingMasterRowIsRememberedForTheRun) {
  const std::string missing = comp() + "X";
  O_Company* company = Get_Company(kSession, "MA", missing);
  // A failed load still gives an object and not null, so a caller has to look at Load_Result.
  ASSERT_NE(company, nullptr);
  EXPECT_EQ(company->Load_Result(), kErr_Company_Not_Exist);
  EXPECT_EQ(company->Config_Loaded(), kLogicFalse);
  EXPECT_EQ(Company_List().Get(kSession, "MA", missing), nullptr) << "not listed";

  // A row that appears later is not read: the miss is not queried again.
  master_row(missing, "late");
  // The same address shows that the failed company is kept and handed out again, although
  // Company_List does not find it.
  EXPECT_EQ(Get_Company(kSession, "MA", missing), company);
  EXPECT_EQ(company->Load_Result(), kErr_Company_Not_Exist);
  EXPECT_EQ(company->Comp_name().AText(), "");
}

TEST_P(Companies_Db_Test, SavedCompanyLoadsBackAndIsListedWithItsNames) {
  O_Company company(kSession, comp());
  company.SetModule_Id("MS");
  // The semicolon, the double quotes and the dashes mean something in SQL, so they show that the
  // name is stored as plain data.
  company.Comp_name().Assign("\xC7\xE1\xD4\xD1\xDF\xC9", "Co; \"Ltd\" --");
  company.SetPhone("+20 2");
  company.SetSystem_Prefix("SP");
  company.SetComp_Close_date("2023-12-31");
  ASSERT_EQ(Save_Company(company), 0);
  company.SetSystem_Prefix("SQ");
  ASSERT_EQ(Save_Company(company), 0) << "the second save updates";

  // A separate object, so the values checked come from the tables and not from the memory of the
  // saved one.
  O_Company back(kSession, comp());
  back.SetModule_Id("MS");
  ASSERT_EQ(Load_Company(back), 0);
  EXPECT_EQ(back.Comp_name().LText(), "Co; \"Ltd\" --");
  EXPECT_EQ(back.Phone(), "+20 2");
  EXPECT_EQ(back.GetSystem_Prefix(), "SQ");
  EXPECT_EQ(back.Close_date(), "2023-12-31");

  O_Data_Table table;
  EXPECT_EQ(Load_Module_Companies(kSession, "A.COMP_ID = \"" + comp() + "\" And A.MODULE_ID = \"MS\"", table), 0);
  // One row after two saves: the second did not add another.
  ASSERT_EQ(table.Rows_Count(), 1);
  EXPECT_EQ(table.Get_Cell_AsText("ANAME", 0), "\xC7\xE1\xD4\xD1\xDF\xC9");
  EXPECT_EQ(Load_Module_Companies(kSession, "A.COMP_ID = \"" + comp() + "Z\"", table), kErr_Company_Not_Exist);
}

// The company's calendar is the global calendar of every date typed and
// moved: a company saved with one loads back with the same.
TEST_P(Companies_Db_Test, TheCalendarIsSavedWithTheCompany) {
  // Both passes use the same company and module, so the second saves over the first one's rows.
  // With two different types, no fixed default could satisfy both.
  for (const T_Date_Type type : {HEJRY, GREGORIAN}) {
    O_Company company(kSession, comp());
    company.SetModule_Id("MD");
    company.SetDate_Type(type);
    ASSERT_EQ(Save_Company(company), 0);
    O_Company back(kSession, comp());
    back.SetModule_Id("MD");
    ASSERT_EQ(Load_Company(back), 0);
    EXPECT_EQ(back.Date_Type(), type) << "saved and loaded back";
  }
}

TEST_P(Companies_Db_Test, CloseDatesAndOpenPeriods) {
  master_row(comp(), "C");
  module_row("MC", "2024-03-31");
  // An empty close date and the zero date both count as no close date: even 2000-01-01 passes
  // Check_Close_Date for ME.
  module_row("ME", "");
  module_row("MZ", "0000-00-00");
  struct Case {
    const char* module;
    const char* date;
    int closed;  // Check_Close_Date
    int open;    // Check_Date_Is_Open: periods 3 and 4 of 2024 are open
  };
  const std::vector<Case> cases = {
      {"MC", "2024-03-31", kErr_Date_Closed, kErr_Date_Closed},  // the close date itself
      {"MC", "2024-03-30", kErr_Date_Closed, kErr_Date_Closed},
      {"MC", "2024-04-01", 0, 0},
      {"MC", "2024-06-01", 0, kErr_Date_Out_Of_Periods},
      {"ME", "2000-01-01", 0, kErr_Date_Out_Of_Periods},
      {"ME", "2024-03-01", 0, 0},
      {"MZ", "2024-03-01", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check_Close_Date(kSession, c.module, c.date), c.closed) << c.module << " " << c.date;
    // The close date is reported ahead of the periods: for MC, 2024-03-30 lies in open period 3
    // and still gives kErr_Date_Closed, while 2024-06-01 is past the close date and fails on the
    // periods.
    EXPECT_EQ(Check_Date_Is_Open(kSession, c.module, c.date), c.open) << c.module << " " << c.date;
  }
}

// Runs each TEST_P above once per engine, so the five tests give ten runs.
INSTANTIATE_TEST_SUITE_P(Engines, Companies_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

}  // namespace
}  // namespace vdo
