// The distribution parameter object on each engine: its definition, the
// forced values against what the session's list keeps, the code prefix, the
// user-code width, the stored default store, the inactive-months fallback,
// the shower ratios and the brand's distributors.
#include "distribution/core/sa_params.h"

#include <gtest/gtest.h>

#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_module.h"
#include "modules/attributes.h"
#include "params_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Params_Db_Test;

// Fixture for the tests below. It starts the DS module on top of the parameter database of the
// engine under test. Loading a parameter object also writes DS_Globals() and the user dictionary's
// format, so several tests call loaded() only for those effects and then read the globals.
class SA_Params_Test : public Params_Db_Test {
 protected:
  void SetUp() override {
    Params_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that function, so it has to be
    // asked for here. Without the check the module would start with no database behind it.
    if (HasFatalFailure() || IsSkipped()) return;
    DS_Module_Start();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the module ends while the database fixture still
    // stands.
    DS_Module_End();
    Params_Db_Test::TearDown();
  }

  // The company's distribution tables (the grids' table among them).
  void use_tables(const std::string& comp) {
    // The company is chosen before the schema is made. ASSERT_EQ leaves only this helper, so a
    // test body carries on after a failure here and shows further errors of its own.
    use_company(comp);
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
  }
  // Each call builds a new object and reads the tables again, so rows put after an earlier call
  // are seen. The checks are EXPECT because ASSERT cannot be used in a function that returns a
  // value; a failed creation gives back null.
  std::unique_ptr<TC_SA_Params> loaded() {
    std::unique_ptr<TC_SA_Params> params = Create_SA_Params(kSession);
    EXPECT_NE(params, nullptr);
    if (params) params->Load_Parameters();
    return params;
  }
  // Writes one grid row directly. S_SERIAL is PARAM_ID and COUNTER joined, for example
  // DS_SHOWER_PARAM0001, so a counter must not repeat within one PARAM_ID. What the columns mean
  // depends on the grid: a shower row keeps its start date in ID, the ratio in QTY and the minimum
  // BP in LREMARKS.
  void grid_row(const char* param_id, const char* counter, const char* id, const char* qty, const char* lremarks) {
    Sql_Statement insert("INSERT INTO " + physical("DS_DEF_INV_ITEMS_TBL") +
                         " (S_SERIAL, PARAM_ID, COUNTER, ID, QTY, LREMARKS) VALUES (:S, :P, :C, :I, :Q, :L)");
    insert.bind_text("S", std::string(param_id) + counter);
    insert.bind_text("P", param_id);
    insert.bind_text("C", counter);
    insert.bind_text("I", id);
    insert.bind_text("Q", qty);
    insert.bind_text("L", lremarks);
    EXPECT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, SA_Params_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Looks at the object as created, before any load, so only the company is set and no tables are
// made.
TEST_P(SA_Params_Test, TheDefinition) {
  use_company("801");
  std::unique_ptr<TC_SA_Params> params = Create_SA_Params(kSession);
  ASSERT_NE(params, nullptr);
  // The total guards the whole definition: adding or removing a property means changing this
  // number too.
  EXPECT_EQ(params->Properties.count(), 138);
  struct Case {
    const char* name;
    const char* stored_id;
    T_Property_Type type;
    const char* dict;
  };
  // Mostly properties whose name and stored id differ, since a mix-up there would read another
  // parameter's row. DEF_CC is stored as SA_DEF_CC, while the stored id DEF_CC belongs to the
  // property CC_ID.
  const Case cases[] = {
      {"DEF_SL_LOC", "SA_DEF_SL_LOC", PROPERTY_ID, ""},
      {"DEF_ST", "SA_DEF_ST", PROPERTY_ID, "ST_STORE"},
      {"SA_TERMINATED_MONTHES", "DS_TERMINATED_MONTHES", PROPERTY_NUM, ""},
      {"DS_BAG_BP", "DS_PAG_BP", PROPERTY_NUM, ""},
      {"DS_TRELLAN_DISTR", "DS_TRELLAN_DISTR", PROPERTY_ID, "DS_DISTR"},
      {"DS_NO_INV_RSRV_FROM_DATE", "DS_NO_INV_RSRV_FROM_DATE", PROPERTY_DATE, ""},
      {"DS_USE_OTP", "DS_USE_OTP", PROPERTY_LOGIC, ""},
      {"DEF_CC", "SA_DEF_CC", PROPERTY_ID, ""},
      {"CC_ID", "DEF_CC", PROPERTY_ID, "CC"},
      {"DS_CB_CASH_TYPE", "DS_CB_CASH_TYPE", PROPERTY_ID, "CB_CashType"},
      {"DS_SHOWER_PERCENT_not_used", "DS_SHOWER_PERCENT", PROPERTY_NUM, ""},
  };
  for (const Case& c : cases) {
    const O_Abs_Property* prop = params->Properties.Get(c.name);
    ASSERT_NE(prop, nullptr) << c.name;
    EXPECT_EQ(prop->Fld_Name(), c.stored_id) << c.name;
    EXPECT_EQ(prop->Prop_Type(), c.type) << c.name;
    EXPECT_EQ(prop->Dict_Id(), c.dict) << c.name;
  }
  // Values before a load: the switch and the percentage read "0", the id reads as empty text.
  EXPECT_EQ(params->Param_Text("DS_USE_OTP"), "0");
  EXPECT_EQ(params->Param_Text("DS_TAX_PERCENT"), "0");
  EXPECT_EQ(params->Param_Text("DEF_SL_LOC"), "");
  ASSERT_EQ(params->Detail_Count(), 2);
  for (const char* grid : {"DS_DEF_INV_ITEM_DETAIL", "DS_SHOWER_RATIO_GRID"}) {
    const O_Abs_Detail_Class* detail = params->Detail_By_Id(grid);
    ASSERT_NE(detail, nullptr) << grid;
    EXPECT_EQ(detail->Properties.count(), 4) << grid;
  }
  O_Flds keys;
  // Both grids live in one table and PARAM_ID tells their rows apart. This is the same key that
  // the shower rows in the last test are inserted with.
  params->DS_SHOWER_RATIO_GRIDKeyFldsEvent(keys);
  EXPECT_EQ(keys.AsText("PARAM_ID"), "DS_SHOWER_PARAM");
}

// Three parameters read a fixed value whatever is stored: MOR, 0 and 0 against the rows EGY, 1 and
// 1. The published list still gives the stored texts, so the two sources differ on purpose.
TEST_P(SA_Params_Test, ForcedValuesAndWhatTheSessionListKeeps) {
  use_tables("802");
  put("802", "NO", "DS_COUNTRY", "EGY");
  put("802", "NO", "DS_ZONE_FOR_COMP", "1");
  put("802", "NO", "DS_GENERATE_TAX_INV", "1");
  put("802", "NO", "SA_DEF_SL_LOC", "03");
  std::unique_ptr<TC_SA_Params> params = loaded();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->Param_Text("DS_COUNTRY"), "MOR");
  EXPECT_EQ(params->Param_Text("DS_ZONE_FOR_COMP"), "0");
  EXPECT_EQ(params->Param_Text("DS_GENERATE_TAX_INV"), "0");
  EXPECT_EQ(published("DS_COUNTRY"), "EGY");
  EXPECT_EQ(published("DS_ZONE_FOR_COMP"), "1");
  EXPECT_EQ(published("DS_GENERATE_TAX_INV"), "1");
  // The globals follow the object and not the list: the country is the forced one, the sales
  // location the stored one. No row put here sets the tax return switch, yet it ends up true.
  EXPECT_EQ(DS_Globals().Country_Code, "MOR");
  EXPECT_EQ(DS_Globals().Sales_Location_Id, "03");
  EXPECT_EQ(DS_Globals().Tax_Return_Switch, kLogicTrue);

  // The process-wide instances: made and loaded once, at their levels.
  TC_SA_Params* all = Get_SA_Params();
  ASSERT_NE(all, nullptr);
  // A second call has to return the same object, not a newly loaded one.
  EXPECT_EQ(Get_SA_Params(), all);
  EXPECT_EQ(all->Param_Text("DS_COUNTRY"), "MOR");
  EXPECT_EQ(Get_SA_Gen_Params()->Param_Text("DS_COUNTRY"), "EGY") << "nothing forced";
  EXPECT_EQ(Get_SA_User_Params()->Param_Text("DS_COUNTRY"), "") << "no user or machine row";
  // These instances outlive the test body. If they were kept, a later test or the other engine
  // would get values loaded from this company.
  Free_SA_Params();
}

TEST_P(SA_Params_Test, CodePrefixUserWidthAndDefaultStore) {
  use_tables("803");
  // A user dictionary with codes of length 5 is registered for the company, so that loading has a
  // format to change. The checks below watch it through the pointer Add_Comp_Dict returns.
  auto users = std::make_shared<O_Dict>();
  users->SetId("S_USER");
  users->Format().SetLength(5);
  O_Dict* user_dict = Add_Comp_Dict(kSession, "803", users);
  ASSERT_NE(user_dict, nullptr);

  // DS_BRANCH_PREFIX, DEF_SL_LOC -> prefix
  struct Prefix_Case {
    const char* branch_prefix;
    const char* sales_location;
    const char* prefix;
  };
  // The branch prefix wins over the sales location, which is used only when no branch prefix is
  // stored; with neither the prefix is empty.
  for (const Prefix_Case& c : {Prefix_Case{"07", "03", "07"}, Prefix_Case{nullptr, "03", "03"},
                               Prefix_Case{nullptr, nullptr, ""}}) {
    run_setup("DELETE FROM " + table_);
    if (c.branch_prefix) put("803", "NO", "DS_BRANCH_PREFIX", c.branch_prefix);
    if (c.sales_location) put("803", "NO", "SA_DEF_SL_LOC", c.sales_location);
    // A leftover value shows that each load writes the prefix, also in the third case, where the
    // result is empty.
    DS_Globals().Branch_Prefix = "stale";
    loaded();
    EXPECT_EQ(DS_Globals().Branch_Prefix, c.prefix);
  }

  // A width of 0 leaves the user-code format; 7 sets it.
  run_setup("DELETE FROM " + table_);
  put("803", "NO", "DS_USER_ID_WIDTH", "0");
  loaded();
  EXPECT_EQ(user_dict->Format().Length(), 5);
  run_setup("DELETE FROM " + table_);
  put("803", "NO", "DS_USER_ID_WIDTH", "7");
  loaded();
  EXPECT_EQ(user_dict->Format().Length(), 7);
  // The width goes to the first level of the code as well as to the total length, so the two stay
  // in step.
  EXPECT_EQ(user_dict->Format().Levels().Get(1), 7);

  // The user's store holding "" or "0" is deleted; the company's applies.
  for (const char* user_value : {"", "0"}) {
    run_setup("DELETE FROM " + table_);
    put("803", "U1", "SA_DEF_ST", user_value);
    put("803", "NO", "SA_DEF_ST", "ST01");
    put("NO", "NO", "SA_DEF_ST", "00000000000000000000");
    std::unique_ptr<TC_SA_Params> params = loaded();
    EXPECT_EQ(params->Param_Text("DEF_ST"), "ST01") << "[" << user_value << "]";
    // Counted in the table itself: the load removes the user's row and does not merely pass over
    // it. The two rows left are the company's and the one stored under NO / NO.
    EXPECT_EQ(count("USER_NO = 'U1'"), 0) << "[" << user_value << "]";
    EXPECT_EQ(count("PARAM_ID = 'SA_DEF_ST'"), 2) << "twenty zeros stay";
  }
}

TEST_P(SA_Params_Test, FourIdsFallBackOnTheIdsTheScreenWrites) {
  use_tables("804");
  // property, its own id, the screen's id; stored own value, stored
  // screen value -> property
  struct Id {
    const char* property;
    const char* own;
    const char* screen;
    bool logic;  // a switch shows any real value as "1"
  };
  // Each entry pairs the id a property is read from with the id the screen stores it under.
  const Id ids[] = {{"SA_INACTIVE_MONTHES", "SA_INACTIVE_MONTHES", "DS_INACTIVE_MONTHES", false},
                    {"SA_Min_RECRUIT_BP", "SA_MIN_RECRUIT_BP", "DS_MIN_RECRUIT_BP", false},
                    {"FORCE_DEF_SL", "SA_FORCE_DEF_SL", "SA_FORCE_DEF_SC", true},
                    {"DS_CB_CASH_TYPE", "DS_CB_CASH_TYPE", "DS_CB_CASHTYPE", false}};
  struct Case {
    const char* own;
    const char* screen;
    const char* shown;
  };
  // Every id goes through four cases. Own 2 with screen 3 gives 2; own 0 counts as not set, so
  // screen 4 gives 4; with neither row the value is null. A switch shows 1 for 2, 3 or 4 alike.
  for (const Id& id : ids)
    for (const Case& c : {Case{nullptr, "3", "3"}, Case{"2", "3", "2"}, Case{"0", "4", "4"}, Case{nullptr, nullptr, ""}}) {
      run_setup("DELETE FROM " + table_);
      if (c.own) put("804", "NO", id.own, c.own);
      if (c.screen) put("804", "NO", id.screen, c.screen);
      const std::string shown = loaded()->Param_Text(id.property);
      if (*c.shown == 0)
        EXPECT_TRUE(Is_Null_Value(shown)) << id.property << ": " << shown;
      else
        EXPECT_EQ(shown, id.logic ? "1" : c.shown) << id.property << " " << (c.own ? c.own : "-") << " / " << (c.screen ? c.screen : "-");
    }
  // A user's own screen value comes before the all-users one.
  run_setup("DELETE FROM " + table_);
  put("804", "NO", "DS_MIN_RECRUIT_BP", "100");
  put("804", session_.user, "DS_MIN_RECRUIT_BP", "150");
  // The property's own id has no row here, so both candidates come from the screen's id and only
  // the user decides: 150, not 100.
  EXPECT_EQ(loaded()->Param_Text("SA_Min_RECRUIT_BP"), "150");
}

TEST_P(SA_Params_Test, ShowerRatiosAndTheBrandsDistributors) {
  use_tables("805");
  // Saved newest first, as the system-parameters screen saves them.
  grid_row("DS_SHOWER_PARAM", "0001", "2024-01-01", "5", "100");
  grid_row("DS_SHOWER_PARAM", "0002", "2023-06-01", "3", "50");
  grid_row("DS_INV_ITEM", "1", "ITEM1", "2", "");
  put("805", "NO", "DS_TRELLAN_DISTR", "00000001");
  put("805", "NO", "DS_MOBILE_DISTR", "00000002");
  std::unique_ptr<TC_SA_Params> params = loaded();
  // One table feeds both grids, so the counts of 1 and 2 show that each takes only the rows of its
  // own PARAM_ID.
  ASSERT_EQ(params->Detail_By_Id("DS_DEF_INV_ITEM_DETAIL")->Rows_Count(), 1);
  ASSERT_EQ(params->Detail_By_Id("DS_SHOWER_RATIO_GRID")->Rows_Count(), 2);

  // invoice date -> ratio, minimum BP
  struct Case {
    const char* date;
    long double ratio;
    long double min_bp;
  };
  // The row with the latest date not after the invoice date applies. 2024-01-01 itself already
  // gets 5 and 100, the day before falls back to the row of 2023-06-01 with 3 and 50, and a date
  // before both rows gets 0 and 0.
  for (const Case& c : {Case{"2024-02-01", 5, 100}, Case{"2024-01-01", 5, 100}, Case{"2023-12-31", 3, 50},
                        Case{"2023-05-31", 0, 0}}) {
    // Starting from -1 proves that get_shower_data writes both outputs, even when no row
    // qualifies.
    long double ratio = -1, min_bp = -1;
    EXPECT_EQ(params->get_shower_data(c.date, ratio, min_bp), 0);
    EXPECT_EQ(ratio, c.ratio) << c.date;
    EXPECT_EQ(min_bp, c.min_bp) << c.date;
  }
  grid_row("DS_SHOWER_PARAM", "0003", "", "1", "10");
  // The grid is read at load time, so the new row needs a fresh load.
  params = loaded();
  long double ratio = -1, min_bp = -1;
  params->get_shower_data("2023-05-31", ratio, min_bp);
  EXPECT_EQ(ratio, 1) << "a row without date qualifies for every invoice";

  // Either of the two stored distributors matches, and only as the whole text: a leading space is
  // not trimmed, and neither "0" nor an empty id ever counts.
  const std::pair<const char*, bool> ids[] = {{"0", false},       {"", false},          {"00000001", true},
                                              {"00000002", true}, {"00000003", false},  {" 00000001", false}};
  for (const auto& [id, expected] : ids) EXPECT_EQ(params->is_trellan_distr(id), expected) << "[" << id << "]";
}

}  // namespace
}  // namespace vdo
