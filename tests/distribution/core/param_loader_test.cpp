// Parameter properties from parameter rows on each engine: the precedence
// of machine, user and all-users rows, a stored "0" that never overrides, a
// property without stored id, machine rows keyed by the host name, and
// publishing in the session's parameter list.
#include "distribution/core/param_loader.h"

#include <gtest/gtest.h>

#include "modules/abs_class.h"
#include "modules/master_class.h"
#include "params_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Params_Db_Test;

// Checks how stored parameter rows reach the properties of an object built from the definition
// below. A test picks its company, writes rows with put, makes an object through make_params and
// runs a loader on it. It then reads the properties with text and, in the second test, the
// session's list with published. The "5" of User_Width is the value that remains when no row
// applies.
constexpr std::string_view kParams_Class = R"({
  "Components": [
    {"Class": "O_Property", "Name": "User_Width", "Prop_Type": "PROPERTY_NUM", "Fld_Name": "DS_USER_ID_WIDTH", "Value": "5"},
    {"Class": "O_Property", "Name": "Country", "Prop_Type": "PROPERTY_ID", "Fld_Name": "ds_country"},
    {"Class": "O_Property", "Name": "Unstored", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": " ", "Value": "keep"},
    {"Class": "O_Property", "Name": "Same_Id", "Prop_Type": "PROPERTY_ID", "Fld_Name": "DS_COUNTRY"}
  ]
})";

class TC_Test_Params : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_Test_Params"; }
  T_Definition_Source Stored_Definition() const override { return {"test_params.json", kParams_Class}; }
};

class Param_Loader_Test : public Params_Db_Test {
 protected:
  // Registering on each call lets the tests run in any order. Each object starts from the
  // definition's values, so nothing loaded into an earlier one carries over.
  std::unique_ptr<O_Abs_Class> make_params() {
    Register_Class("TC_Test_Params", [] { return std::make_unique<TC_Test_Params>(); });
    std::string error;
    std::unique_ptr<O_Abs_Class> made = Create_Class("TC_Test_Params", kSession, error);
    EXPECT_NE(made, nullptr) << error;
    return made;
  }
  // The property is dereferenced unchecked, so the name must be one that kParams_Class defines.
  static std::string text(const O_Abs_Class& object, const char* name) {
    return object.Properties.Get(name)->AsText();
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Param_Loader_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Param_Loader_Test, MachineBeforeUserBeforeAllUsers) {
  use_company("701");
  // Machine rows use the same USER_NO column as user rows, with the host name in place of the
  // user.
  const std::string machine = Get_Computer_Name();
  ASSERT_FALSE(machine.empty());
  // machine, user, all users -> all levels; machine and user only
  struct Case {
    const char* name;
    const char* machine_value;
    const char* user_value;
    const char* all_value;
    const char* all_levels;
    const char* user_levels;
  };
  const Case cases[] = {
      {"user over all users", "", "8", "6", "8", "8"},
      {"a user 0 never overrides", "", "0", "6", "6", "5"},
      {"machine first", "9", "8", "6", "9", "9"},
      {"only all users", nullptr, nullptr, "6", "6", "5"},
      {"nothing stored", nullptr, nullptr, nullptr, "5", "5"},
  };
  for (const Case& c : cases) {
    run_setup("DELETE FROM " + table_);
    if (c.machine_value) put("701", machine, "DS_USER_ID_WIDTH", c.machine_value);
    if (c.user_value) put("701", "U1", "DS_USER_ID_WIDTH", c.user_value);
    if (c.all_value) put("NO", "NO", "DS_USER_ID_WIDTH", c.all_value);
    std::unique_ptr<O_Abs_Class> all = make_params();
    EXPECT_EQ(Load_Param_Values(*all), kLogicTrue) << c.name;
    EXPECT_EQ(text(*all, "User_Width"), c.all_levels) << c.name;
    // A second object is needed, since the first already holds what all levels gave. With user "0"
    // and all users "6" the first shows 6, but this one keeps 5 because the all-users row isn't
    // read for it.
    std::unique_ptr<O_Abs_Class> user = make_params();
    EXPECT_EQ(Load_User_Param_Values(*user), 0) << c.name;
    EXPECT_EQ(text(*user, "User_Width"), c.user_levels) << c.name;
  }
  std::unique_ptr<O_Abs_Class> general = make_params();
  EXPECT_EQ(Load_Gen_Param_Values(*general), 0);
  EXPECT_EQ(text(*general, "User_Width"), "5");
}

TEST_P(Param_Loader_Test, StoredIdsArePublishedAndBlankOnesLeftAlone) {
  use_company("702");
  put("702", "NO", "DS_COUNTRY", "EGY");
  // UNSTORED is the property's name in capitals, not a stored id, so this row must not reach it.
  put("NO", "NO", "UNSTORED", "changed");
  std::unique_ptr<O_Abs_Class> params = make_params();
  TStringList ids;
  Get_Param_Fld_Names(*params, ids);
  // DS_COUNTRY appears once, in capitals, although two properties give it in different case; the
  // blank id is left out.
  EXPECT_EQ(ids, (TStringList{"DS_USER_ID_WIDTH", "DS_COUNTRY"}));

  EXPECT_EQ(Load_Param_Values(*params), kLogicTrue);
  EXPECT_EQ(text(*params, "Country"), "EGY");
  EXPECT_EQ(text(*params, "Same_Id"), "EGY") << "two properties of one id both take it";
  EXPECT_EQ(text(*params, "Unstored"), "keep");
  EXPECT_EQ(published("COUNTRY"), "EGY");
  EXPECT_EQ(published("UNSTORED"), "keep") << "published all the same";
  EXPECT_EQ(published("USER_WIDTH"), "5");

  // A read that fails changes nothing and still publishes.
  params->Properties.Get("Country")->SetAsText("MOR");
  run_setup("DROP TABLE " + table_);
  EXPECT_EQ(Load_Param_Values(*params), kLogicFalse);
  EXPECT_EQ(text(*params, "Country"), "MOR");
  EXPECT_EQ(published("COUNTRY"), "MOR");
}

}  // namespace
}  // namespace vdo
