// The stock parameter object on each engine: its sixty stored properties,
// what `Load_ST_Parameters` leaves in the object and in the session's stock
// dictionaries for a table of stored rows, the second quantity's mode saved
// for the company only when it changes, and a failed read.
#include "distribution/core/st_params.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/code_format.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "params_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Params_Db_Test;

// Points the shared table info of the company dictionaries at a physical table of the test's own,
// so that saved dictionaries can be counted without touching other rows. The test bodies call
// make_dicts first, then store parameter rows, then load, and compare the dictionaries through the
// pointers kept here.
class ST_Params_Test : public Params_Db_Test {
 protected:
  void SetUp() override {
    Params_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only leaves that function, so it has to be
    // checked here. dict_info_ then stays null, which TearDown relies on.
    if (HasFatalFailure() || IsSkipped()) return;
    // The company dictionaries' table under an id of the test's own.
    dict_info_ = Find_Table_Info_By_Name("S_DICT_TBL");
    ASSERT_NE(dict_info_, nullptr);
    // Kept before the id is replaced, because the table info is found by name and outlives this
    // test; TearDown puts the id back.
    previous_dict_id_ = dict_info_->Table_Id();
    dict_info_->SetTable_Id(prefix_.substr(1) + "D");
    dict_info_->SetTable_Is_Exist(ltNon);
    // The physical name is built from the table info, so the new id must be set before this call.
    dict_table_ = Build_Absolute_Table_Name(kSession, dict_info_);
    // Registered before the table is made, so the drop is already arranged if the assertion below
    // ends SetUp early.
    drop_later(dict_table_);
    const Table_Schema* schema = Find_Table_Schema("S_DICT_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, dict_table_, Table_Schema_Columns(*schema), schema->key), 0)
        << setup_->last_error().message;
  }
  void TearDown() override {
    // TearDown also runs after a SetUp that stopped early, when there is no table info to restore.
    if (dict_info_ != nullptr) {
      dict_info_->SetTable_Id(previous_dict_id_);
      dict_info_->SetTable_Is_Exist(ltNon);
    }
    Params_Db_Test::TearDown();
  }

  // The company's stock dictionaries as the module defines them: a store
  // code without default, bar codes of 20, costs and quantities of 3
  // decimals, the second quantity in the given mode.
  void make_dicts(const std::string& comp, T_Control_Mode qty2_mode) {
    // The company is made current first, and callers then use session_.comp for their stored rows.
    // Each call overwrites the five dictionary pointers, so they refer to the company made last.
    use_company(comp);
    const auto add = [&](const char* id, int length, int dec, T_Control_Mode mode) {
      auto dict = std::make_shared<O_Dict>();
      dict->SetId(id);
      dict->Format().SetLength(length);
      dict->Format().SetDec(dec);
      dict->SetCtrl_Mode(mode);
      O_Dict* added = Add_Comp_Dict(kSession, comp, dict);
      EXPECT_NE(added, nullptr) << id;
      return added;
    };
    store_ = add("ST_STORE", 4, 0, CONTROL_IS_UNKNOWN);
    bar_code_ = add("ST_BAR_CODE", 20, 0, CONTROL_IS_UNKNOWN);
    cost_ = add("ST_COST", 12, 3, CONTROL_IS_UNKNOWN);
    qty_ = add("ST_QTY", 12, 3, CONTROL_IS_UNKNOWN);
    qty2_ = add("ST_QTY2", 12, 3, qty2_mode);
  }
  // Creates a fresh parameter object and loads it once, checking the load's answer. The checks
  // here do not stop the test, so the result can be null and a caller that uses it must test it
  // first.
  std::unique_ptr<TC_ST_Param> loaded(T_Logic expected = kLogicTrue) {
    std::unique_ptr<TC_ST_Param> params = Create_ST_Param(kSession);
    EXPECT_NE(params, nullptr);
    if (params) {
      EXPECT_EQ(params->Load_ST_Parameters(), expected);
    }
    return params;
  }
  // Counts over all companies in the table, so a test that expects an exact number empties the
  // table before each case.
  int saved_dicts(const char* id) { return count_of("SELECT COUNT(*) FROM " + dict_table_ + " WHERE DICT_ID = '" + id + "'"); }

  O_Table_Info* dict_info_ = nullptr;
  std::string previous_dict_id_;
  std::string dict_table_;
  O_Dict* store_ = nullptr;
  O_Dict* bar_code_ = nullptr;
  O_Dict* cost_ = nullptr;
  O_Dict* qty_ = nullptr;
  O_Dict* qty2_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, ST_Params_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(ST_Params_Test, SixtyStoredPropertiesUnderTheirIds) {
  use_company("811");
  std::unique_ptr<TC_ST_Param> params = Create_ST_Param(kSession);
  ASSERT_NE(params, nullptr);
  // Counts the properties that have a stored id; one with an empty field name is not read from or
  // written to a row and is left out.
  int stored = 0;
  for (int i = 0; i < params->Properties.count(); ++i)
    if (!params->Properties.Get_Prop(i)->Fld_Name().empty()) ++stored;
  EXPECT_EQ(stored, 60);
  // property, stored id, type, start value
  struct Case {
    const char* name;
    const char* stored_id;
    T_Property_Type type;
    const char* start;
  };
  // A sample of the sixty. Some stored ids differ from the property name, as with Linked2GL under
  // ST_LINK2GL, so both are compared. The start values are read before the load further down,
  // while the object is still as created.
  const Case cases[] = {
      {"Default_Store", "ST_DEF_ST", PROPERTY_ID, ""},
      {"Force_Default_Store", "ST_FORCE_DEF_STORE", PROPERTY_LOGIC, "0"},
      {"Issue_With_Over_Draft", "ST_Z_QTY", PROPERTY_TEXT, ""},
      {"Stock_evaluation_Method", "ST_EVALUATION", PROPERTY_TEXT, ""},
      {"Linked2GL", "ST_LINK2GL", PROPERTY_LOGIC, "0"},
      {"ST_QTY_DECIMALS", "ST_QTY_DECIMALS", PROPERTY_NUM, "0"},
      {"ST_POST_GRP_LEVEL", "ST_POST_GRP_LEVEL", PROPERTY_TEXT, ""},
      {"ST_STORE_MIN_QTY", "ST_STORE_MIN_QTY", PROPERTY_TEXT, ""},
      {"ST_CALC_COST_ON_START", "ST_CALC_COST_ON_START", PROPERTY_LOGIC, "0"},
  };
  for (const Case& c : cases) {
    const O_Abs_Property* prop = params->Properties.Get(c.name);
    ASSERT_NE(prop, nullptr) << c.name;
    EXPECT_EQ(prop->Fld_Name(), c.stored_id) << c.name;
    EXPECT_EQ(prop->Prop_Type(), c.type) << c.name;
    EXPECT_EQ(params->Param_Text(c.name), c.start) << c.name;
  }
  // The three read-only properties stay out of the object's saves, also
  // after a load.
  params->Load_ST_Parameters();
  for (const char* name : {"Linked2GL", "Issue_Method", "Stock_evaluation_Method"})
    EXPECT_EQ(params->Properties.Get(name)->Saved, kLogicFalse) << name;
  // The counterpart to the loop above: an ordinary property keeps its saved flag, so the load does
  // not simply clear the flag everywhere.
  EXPECT_EQ(params->Properties.Get("Default_Store")->Saved, kLogicTrue);
}

TEST_P(ST_Params_Test, StoredRowsAndWhatTheObjectAndTheDictionariesHold) {
  using Rows = std::vector<std::pair<const char*, const char*>>;
  using Props = std::vector<std::pair<const char*, const char*>>;
  struct Case {
    const char* what;
    Rows stored;
    Props object;  // property -> text after the load
    // Stays at the 20 given by make_dicts when no width is stored; a stored ST_BAR_CODE_WIDTH of
    // 13 replaces it.
    int bar_code_length;
    // Unlike the bar code length, the decimals are taken over even when no row is stored: the
    // dictionary starts with 3, and the property's start value 0 replaces it. The same holds for
    // qty_dec.
    int cost_dec;
    T_Control_Mode cost_mode;
    int qty_dec;
    // A stored "-" counts as no default store: the dictionary's default stays empty and nothing is
    // forced, although ST_FORCE_DEF_STORE is 1. With "0007" the default is set, and it is forced
    // only if the flag is stored too.
    const char* store_default;
    T_Logic store_forced;
  };
  const Case cases[] = {
      {"journal vouchers never", {{"ST_GENERATE_JV", "1"}}, {{"ST_GENERATE_JV", "0"}}, 20, 0, CONTROL_IS_UNKNOWN, 0, "",
       kLogicFalse},
      {"package check needs packages",
       {{"ST_PACKAGE", "0"}, {"ST_CHECK_PACKAGE_QTY", "1"}},
       {{"ST_CHECK_PACKAGE_QTY", "0"}}, 20, 0, CONTROL_IS_UNKNOWN, 0, "", kLogicFalse},
      {"packages keep the check",
       {{"ST_PACKAGE", "1"}, {"ST_CHECK_PACKAGE_QTY", "1"}},
       {{"ST_CHECK_PACKAGE_QTY", "1"}}, 20, 0, CONTROL_IS_UNKNOWN, 0, "", kLogicFalse},
      {"two dimensions", {{"ST_ITEM_DIM_COUNT", "2"}}, {{"ST_USE_DIM", "1"}}, 20, 0, CONTROL_IS_UNKNOWN, 0, "",
       kLogicFalse},
      {"dimensions affect quantities", {{"ST_DIM_AFFECT_QTY", "1"}}, {{"ST_USE_DIM", "1"}}, 20, 0, CONTROL_IS_UNKNOWN, 0,
       "", kLogicFalse},
      {"no dimensions", {}, {{"ST_USE_DIM", "0"}}, 20, 0, CONTROL_IS_UNKNOWN, 0, "", kLogicFalse},
      {"formats and hidden cost",
       {{"ST_BAR_CODE_WIDTH", "13"}, {"ST_COST_DECIMALS", "4"}, {"ST_HIDE_COST", "1"}, {"ST_QTY_DECIMALS", "2"},
        {"ST_EVALUATION", "1"}},
       {{"Stock_evaluation_Method", "1"}}, 13, 4, CONTROL_IS_ALWAYS_HIDDEN, 2, "", kLogicFalse},
      {"shown cost", {{"ST_COST_DECIMALS", "2"}}, {}, 20, 2, CONTROL_IS_UNKNOWN, 0, "", kLogicFalse},
      {"default store \"-\"", {{"ST_DEF_ST", "-"}, {"ST_FORCE_DEF_STORE", "1"}}, {}, 20, 0, CONTROL_IS_UNKNOWN, 0, "",
       kLogicFalse},
      {"a real default store", {{"ST_DEF_ST", "0007"}}, {{"Default_Store", "0007"}}, 20, 0, CONTROL_IS_UNKNOWN, 0,
       "0007", kLogicFalse},
      {"a forced default store", {{"ST_DEF_ST", "0007"}, {"ST_FORCE_DEF_STORE", "1"}}, {}, 20, 0, CONTROL_IS_UNKNOWN,
       0, "0007", kLogicTrue},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets its own company, from 820 upwards, so lengths, decimals and defaults set by
    // one load cannot carry over into the next case.
    make_dicts(std::to_string(820 + n++), CONTROL_IS_HIDDEN);
    run_setup("DELETE FROM " + table_);
    // Must follow make_dicts, which switches the session to the case's company.
    for (const auto& [id, value] : c.stored) put(session_.comp, "NO", id, value);
    std::unique_ptr<TC_ST_Param> params = loaded();
    ASSERT_NE(params, nullptr);
    for (const auto& [name, text] : c.object) EXPECT_EQ(params->Param_Text(name), text) << name;
    EXPECT_EQ(bar_code_->Format().Length(), c.bar_code_length);
    EXPECT_EQ(cost_->Format().Dec(), c.cost_dec);
    EXPECT_EQ(cost_->Ctrl_Mode(), c.cost_mode);
    EXPECT_EQ(qty_->Format().Dec(), c.qty_dec);
    EXPECT_EQ(store_->Dict_Default_Value().AsText(), c.store_default);
    EXPECT_EQ(store_->Force_Default, c.store_forced);
  }
}

TEST_P(ST_Params_Test, TheSecondQuantityIsSavedForTheCompanyOnlyWhenItsModeChanges) {
  // ST_USE_QTY2, the dictionary's mode before -> mode after, rows saved
  struct Case {
    const char* use_qty2;
    T_Control_Mode before;
    T_Control_Mode after;
    int saved;
  };
  // ST_USE_QTY2 of "1" calls for the unknown mode and "0" for the hidden one. Where the dictionary
  // already has that mode nothing is saved; in the second and fourth cases it differs, so the load
  // changes it and one row appears.
  const Case cases[] = {{"1", CONTROL_IS_UNKNOWN, CONTROL_IS_UNKNOWN, 0},
                        {"1", CONTROL_IS_HIDDEN, CONTROL_IS_UNKNOWN, 1},
                        {"0", CONTROL_IS_HIDDEN, CONTROL_IS_HIDDEN, 0},
                        {"0", CONTROL_IS_UNKNOWN, CONTROL_IS_HIDDEN, 1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.use_qty2) + " from " + std::to_string(c.before));
    make_dicts(std::to_string(840 + n++), c.before);
    run_setup("DELETE FROM " + table_);
    // Removes the row a previous case may have saved, since the count below does not look at the
    // company.
    run_setup("DELETE FROM " + dict_table_);
    put(session_.comp, "NO", "ST_USE_QTY2", c.use_qty2);
    loaded();
    EXPECT_EQ(qty2_->Ctrl_Mode(), c.after);
    EXPECT_EQ(saved_dicts("ST_QTY2"), c.saved);
    // This load uses a new parameter object but the same dictionary, whose mode the first load has
    // already made to fit.
    loaded();
    EXPECT_EQ(saved_dicts("ST_QTY2"), c.saved) << "a second load finds the mode fitting";
  }
}

TEST_P(ST_Params_Test, AFailedReadChangesNoDictionaryButTheFixedValuesApply) {
  make_dicts("850", CONTROL_IS_HIDDEN);
  // Three different decimals tell the sources apart: 2 in the stored row, 5 set in the object
  // below and 3 in the dictionary. Finding 3 at the end shows that neither of the others reached
  // it.
  put("850", "NO", "ST_QTY_DECIMALS", "2");
  std::unique_ptr<TC_ST_Param> params = Create_ST_Param(kSession);
  ASSERT_NE(params, nullptr);
  params->Set_Param_Text("ST_GENERATE_JV", "1");
  params->Set_Param_Text("ST_CHECK_PACKAGE_QTY", "1");
  params->Set_Param_Text("ST_QTY_DECIMALS", "5");
  // After a successful load this would turn the hidden mode into the unknown one and save a row,
  // so a dictionary still hidden at the end shows that step was not taken.
  params->Set_Param_Text("ST_USE_QTY2", "1");
  run_setup("DROP TABLE " + table_);
  // Resets the existence state held for the parameter table, which has just been dropped through
  // the setup connection.
  info_->SetTable_Is_Exist(ltNon);
  EXPECT_EQ(params->Load_ST_Parameters(), kLogicFalse);
  // Both values were set to "1" above and are forced back although the load answers false:
  // vouchers are never generated, and the package check falls because ST_PACKAGE was not set.
  EXPECT_EQ(params->Param_Text("ST_GENERATE_JV"), "0");
  EXPECT_EQ(params->Param_Text("ST_CHECK_PACKAGE_QTY"), "0");
  EXPECT_EQ(qty_->Format().Dec(), 3);
  EXPECT_EQ(qty2_->Ctrl_Mode(), CONTROL_IS_HIDDEN);
  EXPECT_EQ(saved_dicts("ST_QTY2"), 0);
}

}  // namespace
}  // namespace vdo
