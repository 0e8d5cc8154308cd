// The distribution program's table catalogues: physical names of
// definitions across the catalogues for two companies, the ids two
// definitions share, the general-ledger catalogues that agree, the letters
// of credit named for the purchasing company, and the counts.
#include "distribution/core/ds_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/obj_list.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/suite_tables.h"
#include "kit/test_services.h"

namespace vdo {
namespace {

// Stands in for the session service and answers for session "N1" alone; any other id gets an empty
// string. The company is a plain field, so a test can switch companies between two name builds
// without opening a new session.
class Names_Session : public Test_Services {
 public:
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == "N1" ? comp : ""; }
  // The consolidated company stays 099 whatever comp holds, which is why a consolidated table is
  // expected to have one name for both companies.
  std::string Get_Session_Consolid_Comp_Id(const std::string& id) override { return id == "N1" ? "099" : ""; }
  std::string comp;
};

class DS_Tables_Test : public testing::Test {
 protected:
  // The catalogues must exist before a test looks up a table, and the fake session must be
  // registered before a physical name is built for "N1". What was registered before is kept in
  // saved_ for TearDown.
  void SetUp() override {
    Create_Distr_Table_Catalogues();
    saved_ = Register_Test_Services(&session_);
  }
  // session_ is a member of the fixture and dies with it, so the earlier services have to be put
  // back before that happens.
  void TearDown() override { Restore_Test_Services(saved_); }

  // The catalogue module of a class name ("TGL_Tables").
  static O_Tables_Data_Module* catalogue(const std::string& name) {
    // The leading T of the class name is dropped and case is ignored, so "TGL_Tables" matches a
    // module whose Name() is "GL_Tables". An empty name would make substr throw.
    for (O_Tables_Data_Module* module : Suite_Table_Catalogues())
      if (compare_no_case(module->Name(), name.substr(1)) == 0) return module;
    // An unknown name gives null, which the physical-name test turns into a failure carrying the
    // name.
    return nullptr;
  }

  // Sets the company before each build, because the fake session keeps the last one. The same
  // definition can thus be named for 001 and then for 047.
  std::string name_for(const std::string& comp, const O_Table_Info* info) {
    session_.comp = comp;
    return Build_Absolute_Table_Name("N1", info);
  }

  Names_Session session_;
  Saved_Services saved_;
};

TEST_F(DS_Tables_Test, PhysicalNamesForTwoCompanies) {
  // Companies 001 and 047 (base 36: 01 and 1B); consolidated tables are the
  // consolidated company's (099, 2R); the common prefix CC for every module.
  struct Case {
    const char* module;  // catalogue class, or "DS"/"REP"
    const char* table;
    const char* comp_001;
    const char* comp_047;
  };
  // The company codes follow from base 36: 47 is 1*36 + 11, giving 1B, and 99 is 2*36 + 27, giving
  // 2R. ACC_CNSLD_TBL carries 2R in both columns, while ST_USERS_TBL has the same name for both
  // because it contains neither company's code.
  const Case cases[] = {
      {"DS", "DS_DISTR_TBL", "ACC011AZ1", "ACC1B1AZ1"},
      {"DS", "DS_MONTH_DISTR_NET_BONUS_TEMP_TBL", "ACC011AZA11T", "ACC1B1AZA11T"},
      {"DS", "DS_QUAL_UNIT_TBL", "ACC011AZ7", "ACC1B1AZ7"},
      {"REP", "DS_PAY_FOR_DISTR_REP_TBL", "ACC011DSDP", "ACC1B1DSDP"},
      {"TGL_Tables", "JVR_HEADER_TBL", "ACC011" "7B", "ACC1B1" "7B"},
      {"TGL_Tables", "ACC_CNSLD_TBL", "ACC2R174", "ACC2R174"},
      {"TAR_Tables", "AR_INV_TBL", "ACC01187", "ACC1B187"},
      {"TAP_Tables", "AP_EXP_TBL", "ACC011BU", "ACC1B1BU"},
      {"TSt_Tables", "ST_USERS_TBL", "A0000301", "A0000301"},
      {"TSt_Tables", "ST_RECOST_TEMP_TBL", "ACC011STTCST", "ACC1B1STTCST"},
      {"TSA_Tables", "SA_SALES_LOCATIONS_TBL", "ACC011AG", "ACC1B1AG"},
      {"TTX_Tables", "TX_TAX_GROUP_TBL", "ACC011G31", "ACC1B1G31"},
      {"TCB_Tables", "CB_SHIFT_TBL", "ACC011E0S1", "ACC1B1E0S1"},
  };
  for (const Case& c : cases) {
    const std::string module = c.module;
    // "DS" and "REP" are short marks rather than class names, so they are resolved here and don't
    // go through catalogue(). The cast gives the branches a common pointer type.
    O_Tables_Data_Module* owner = module == "DS"    ? static_cast<O_Tables_Data_Module*>(&DS_Tables())
                                  : module == "REP" ? &DS_Tables_Rep()
                                                    : catalogue(module);
    ASSERT_NE(owner, nullptr) << c.module;
    const O_Table_Info* info = owner->Table(c.table);
    // A missing table ends the test here, before its null pointer reaches the name builder; the
    // two name checks below don't stop it, so both companies are reported.
    ASSERT_NE(info, nullptr) << c.table;
    EXPECT_EQ(name_for("001", info), c.comp_001) << c.table;
    EXPECT_EQ(name_for("047", info), c.comp_047) << c.table;
  }
}

TEST_F(DS_Tables_Test, DefinitionsAndCounts) {
  EXPECT_EQ(DS_Tables().Tables().size(), 126u);
  EXPECT_EQ(DS_Tables_Rep().Tables().size(), 6u);
  std::size_t suite = 0;
  for (const O_Tables_Data_Module* module : Suite_Table_Catalogues()) suite += module->Tables().size();
  EXPECT_EQ(Suite_Table_Catalogues().size(), 12u);
  EXPECT_EQ(suite, 304u);

  // The schema's entries, as the query layer finds them by "&" name.
  const O_Table_Info* distr = Find_Table_Info_By_Name("ds_distr_tbl");
  // Compares addresses: the lower-case lookup must return the catalogue's own entry, not an equal
  // copy.
  ASSERT_EQ(distr, DS_Tables().Table("DS_DISTR_TBL"));
  EXPECT_EQ(distr->Comp_Info(), &DS_Tables().RUN_COMP());
  EXPECT_EQ(distr->GetModule_Id(), "SA");
  EXPECT_EQ(distr->DB_Type(), DATA_DB_TYPE);
  EXPECT_EQ(distr->Visible, kLogicTrue);
  EXPECT_EQ(DS_Tables().Table("DS_DISTR_TYPE_TBL")->Logical_Name().LText(), "Documents Types Table");
  for (const O_Table_Info* rep : DS_Tables_Rep().Tables()) EXPECT_EQ(rep->Has_Separate_DB, kLogicTrue) << rep->Name();
  std::string company = "001";
  // The event rewrites its argument in place, here from "001" to "000".
  COMP_0Get_Comp_Event(company);
  EXPECT_EQ(company, "000");

  // Seven ids serve two definitions each: 119 physical tables.
  std::set<std::string> names;
  // The set merges equal names, so 126 definitions less 7 repeats leave 119. Together with the
  // seven separate pairs checked below, this shows that no other two definitions share a name; a
  // new definition must raise both counts or join the pairs.
  for (const O_Table_Info* info : DS_Tables().Tables()) names.insert(name_for("001", info));
  EXPECT_EQ(names.size(), 119u);
  const char* const shared[][2] = {
      {"DS_MERSH_GRP_TBL", "DS_QUAL_UNIT_TBL"},
      {"DS_MERSH_GRP_DETAIL_TBL", "DS_QUAL_GRP_TBL"},
      {"DS_RETAIL_BONUS_ISSUE_DETAIL_TBL", "DS_MONTH_CALC_DOC_TBL"},
      {"DS_CHANGE_INV_NEW_ITEMS_TBL", "DS_CHANGE_INV_RET_ITEMS_TBL"},
      {"DS_CHANGE_INV_ST_NEW_ITEMS_TBL", "DS_CHANGE_INV_ST_RET_ITEMS_TBL"},
      {"DS_PRIZE_PACKAGE_TBL_NOT_USED", "DS_OFFER_SLICE_HEADER_TBL"},
      {"DS_PRIZE_PACKAGE_DETAIL_TBL_NOT_USED", "DS_OFFER_SLICE_TBL"},
  };
  for (const auto& pair : shared)
    EXPECT_EQ(name_for("001", DS_Tables().Table(pair[0])), name_for("001", DS_Tables().Table(pair[1]))) << pair[0];
}

TEST_F(DS_Tables_Test, CatalogueMarksAndCompanies) {
  // Both general-ledger catalogues give the same tables the same ids.
  const O_Tables_Data_Module* dm = catalogue("TDM_Tables");
  const O_Tables_Data_Module* gl = catalogue("TGL_Tables");
  // Equal sizes are required first, since the loop indexes both lists by one counter. Entries are
  // compared by position, so their order must agree too.
  ASSERT_EQ(dm->Tables().size(), gl->Tables().size());
  for (std::size_t i = 0; i < dm->Tables().size(); ++i) {
    EXPECT_EQ(dm->Tables()[i]->Name(), gl->Tables()[i]->Name());
    EXPECT_EQ(dm->Tables()[i]->GetTable_Id(), gl->Tables()[i]->GetTable_Id()) << dm->Tables()[i]->Name();
  }
  // The letters of credit are named for the purchasing company.
  for (const O_Table_Info* info : catalogue("TLC_Tables")->Tables()) EXPECT_EQ(info->GetModule_Id(), "PU") << info->Name();
  // The module id is a property of the table, not of its catalogue: a TAP_Tables entry answers PU
  // here, and a TSt_Tables entry answers AP below.
  EXPECT_EQ(catalogue("TAP_Tables")->Table("AP_EXP_TBL")->GetModule_Id(), "PU");
  EXPECT_EQ(catalogue("TSt_Tables")->Table("ST_VENDORS_TBL")->GetModule_Id(), "AP");

  // Company events: the managers answer "000", the consolidated companies
  // leave the company as it was.
  EXPECT_EQ(gl->Comp("Comp_Manager")->Comp_Id(), "000");
  EXPECT_EQ(dm->Comp("Comp_Manager")->Comp_Id(), "000");
  for (const char* event_comp : {"TGL_Tables/Cnsld_Comp", "TAR_Tables/AR_Cnsld_Comp"}) {
    const std::string path = event_comp;
    // The part before the slash picks the catalogue and the part after it the company object
    // within it.
    O_Comp_Info* comp = catalogue(path.substr(0, path.find('/')))->Comp(path.substr(path.find('/') + 1));
    ASSERT_NE(comp, nullptr) << path;
    comp->SetComp_Id("005");
    EXPECT_EQ(comp->Comp_Id(), "005") << path;
    // The company object belongs to the catalogue, not to this test, so the id is cleared to keep
    // "005" from staying behind in it.
    comp->SetComp_Id("");
  }

  // Marks.
  struct Mark_Case {
    const char* module;
    const char* table;
    const char* dict;
    T_Logic visible;
    T_Logic consolid;
    T_Table_Type type;
  };
  // CC_CNSLD_TBL is listed twice on purpose: it is consolidated in TDM_Tables and not in
  // TGL_Tables. The two catalogues agree on names and ids, but not on this mark.
  const Mark_Case marks[] = {
      {"TDM_Tables", "CC_TABLE", "CC", kLogicTrue, kLogicFalse, ttTable},
      {"TDM_Tables", "CC_CNSLD_TBL", "", kLogicTrue, kLogicTrue, ttTable},
      {"TGL_Tables", "CC_CNSLD_TBL", "", kLogicTrue, kLogicFalse, ttTable},
      {"TGL_Tables", "GL_TRANS_VIEW_TBL", "", kLogicTrue, kLogicFalse, ttView},
      {"TAR_Tables", "BANK_TBL", "", kLogicFalse, kLogicFalse, ttTable},
      {"TLC_Tables", "PU_LC_OPERATION_TYPE", "PU_LC_TYPES", kLogicTrue, kLogicFalse, ttTable},
      {"TSt_Tables", "ST_USERS_TBL", "", kLogicFalse, kLogicFalse, ttTable},
  };
  for (const Mark_Case& m : marks) {
    const O_Table_Info* info = catalogue(m.module)->Table(m.table);
    ASSERT_NE(info, nullptr) << m.table;
    // Module and table are both printed, as the table name alone would not tell the two
    // CC_CNSLD_TBL rows apart.
    EXPECT_EQ(info->Dict_Id(), m.dict) << m.module << " " << m.table;
    EXPECT_EQ(info->Visible, m.visible) << m.module << " " << m.table;
    EXPECT_EQ(info->Is_Consolid, m.consolid) << m.module << " " << m.table;
    EXPECT_EQ(info->Table_Type, m.type) << m.module << " " << m.table;
  }
  // Unlike DS_DISTR_TBL, which is in the data database, the users table is marked for the system
  // one.
  EXPECT_EQ(catalogue("TSt_Tables")->Table("ST_USERS_TBL")->DB_Type(), SYS_DB_TYPE);
  EXPECT_EQ(catalogue("TSt_Tables")->Table("ST_RECOST_TEMP_TBL")->Has_Separate_DB, kLogicTrue);
}

}  // namespace
}  // namespace vdo
