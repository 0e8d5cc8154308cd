// Screens by id: the lists as data, the kind an id's prefix gives, opening
// listed, unbuilt and unknown ids; and the start-up lists of screen
// customisations read from the company's rows on both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "data/field_map.h"
#include "forms/base/open_forms.h"
#include "forms/base/pre_form.h"
#include "forms/definitions/form_classes.h"
#include "shell/registry/screen_list.h"
#include "shell/registry/startup_lists.h"
#include "shell_db_fixture.h"

namespace vdo {
namespace {

TEST(Screen_List, ListsAndKindsByPrefix) {
  // The counts pin both lists, so a class added to or dropped from either one has to change its
  // number here as well.
  EXPECT_EQ(System_Screen_Classes().size(), 63u);
  EXPECT_EQ(DS_Screen_Classes().size(), 319u);
  // Columns: the class, its id's kind.
  const std::pair<std::string_view, T_Screen_Id_Kind> cases[] = {
      {"B_DS_GROUP", skBase_Data},       {"T_DS_Shipment", skTransaction}, {"D_E_CA_INV", skDocument},
      {"p_ds_otp", skProcess},           {"Q_DS_ITEM_TRANS", skReport_Query}, {"R_INV_PRINT", skReport_Output},
      {"S_DS_DISTR", skSearch},          {"DS_Distr_Tree", skOther},      {"O_DB_OP", skOther},
      {"SEARCH_USER", skOther},          {"_S_COMP", skOther},            {"", skOther},
  };
  // A kind needs its letter followed at once by an underscore, in either case: "p_ds_otp" is a
  // process, while "DS_Distr_Tree" and "SEARCH_USER" fall to skOther although D and S are kind
  // letters. A leading underscore, a letter without a kind ("O_DB_OP") and the empty id end there
  // too.
  for (const auto& [id, kind] : cases) EXPECT_EQ(Screen_Id_Kind(id), kind) << id;
  // This lookup takes the class name with its leading T, unlike the ids above, and matches it in
  // any case.
  EXPECT_TRUE(Is_Listed_Screen_Class("tb_ds_distr"));
  EXPECT_TRUE(Is_Listed_Screen_Class("TCHANGE_PASSWORD_FORM"));
  EXPECT_FALSE(Is_Listed_Screen_Class("TB_DS_NOWHERE"));
}

// A fixture screen registered under a listed id.
class Group_Screen : public o_preForm {};

// An id is its class name without the leading T: "B_DS_GROUP" opens what is registered as
// "TB_DS_GROUP".
TEST(Screen_List, ListedUnbuiltAndUnknownIdsOpenNothing) {
  Register_Screen_By_Id_Service();
  // The first nullptr below proves something only while nobody has registered a builder under this
  // class, so that is checked beforehand.
  ASSERT_FALSE(Form_Class_Exists("TB_DS_PACKAGE_UNIT"));
  // Taken before the refused openings and compared after them, so a half-made window left behind
  // would show as a larger count.
  const int windows = QApplication::topLevelWidgets().size();
  EXPECT_EQ(Create_Form_By_Id("B_DS_PACKAGE_UNIT"), nullptr);  // listed, not built
  EXPECT_EQ(Create_Form_By_Id("B_DS_NOWHERE"), nullptr);       // on no list
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
  // The list of unbuilt classes gives the stored name with its T, not the id that was asked for.
  const std::vector<std::string> unbuilt = Unbuilt_Screen_Classes();
  EXPECT_NE(std::find(unbuilt.begin(), unbuilt.end(), "TB_DS_PACKAGE_UNIT"), unbuilt.end());

  // Registering a builder is what turns a listed class into one that opens. The fixture class lets
  // the cast below tell that this very builder ran.
  Register_Form_Class("TB_DS_GROUP", fkData_Entry, [] { return std::make_unique<Group_Screen>(); });
  for (const char* id : {"B_DS_GROUP", "b_ds_group", "B_Ds_Group"}) {
    // The caller owns the returned form, hence the delete in each round. A null result fails the
    // expectation and is harmless to delete.
    o_preForm* form = Create_Form_By_Id(id);
    EXPECT_NE(dynamic_cast<Group_Screen*>(form), nullptr) << id;
    delete form;
  }
  // The registration is not tied to this test's scope. Left in place, it would go on answering for
  // "TB_DS_GROUP" in whatever runs later in the process.
  Unregister_Form_Class("TB_DS_GROUP");
}

// ---------------------------------------------------------------------------
// Start-up lists

class Startup_Lists_Test : public Shell_Db_Test {
 protected:
  // The order is schema registration, then the base's session start, then the tables. A table
  // asked for earlier would have no started session behind it.
  void SetUp() override {
    Register_Startup_Lists_Schema();
    Shell_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function, so it has to be
    // asked for here before going on.
    if (HasFatalFailure() || IsSkipped()) return;
    ctrl_attr_ = sys_table("S_CTRL_ATTR_TBL", "COMP_ID");
    extra_ = sys_table("S_EXTRA_DATA_CONFIG_TBL", "COMP_ID");
    values_ = sys_table("S_FORM_VALUES_TBL", "COMP_NO");
    security_ = sys_table("S_FORM_CTRL_SECURITY_TBL", "COMP_NO");
    close_user_ = sys_table("S_CLOSE_USER_DICT_TBL", "COMP_ID");
    close_grp_ = sys_table("S_CLOSE_GRP_DICT_TBL", "COMP_ID");
  }
  // A name of this test's own (the lists live as long as the process).
  std::string name(const char* what) const { return prefix_ + what; }

  // The names sys_table returned; they are spliced into the SQL text, while row values are bound.
  std::string ctrl_attr_, extra_, values_, security_, close_user_, close_grp_;
};

TEST_P(Startup_Lists_Test, CompanyWithoutRowsListsNothing) {
  // A company without rows is no error: the load still returns 0.
  EXPECT_EQ(Load_Startup_Lists(id_), 0);
  // The lists may hold entries other tests loaded, so the check looks for this test's prefix
  // instead of expecting empty lists.
  for (const TStringList* list : {&Ctrl_Attr_Forms(), &Form_Attr_Forms(), &Ctrl_Security_Forms()})
    for (const std::string& entry : *list) EXPECT_EQ(entry.find(prefix_), std::string::npos) << entry;
  EXPECT_EQ(Is_Close_Level_Dict(name("D")), kLogicFalse);
}

TEST_P(Startup_Lists_Test, EachListFromItsTableForTheCompanyOnly) {
  const std::string comp = prefix_;
  // The same prefix with its first character replaced: "T1A" would give "X1A".
  const std::string other = "X" + prefix_.substr(1);
  // Table, column and placeholder texts are joined into the statement, the values are bound by
  // name. Each name in the bound list is its placeholder without the colon.
  auto insert = [&](const std::string& table, const std::string& columns, const std::string& values,
                    const std::vector<std::pair<const char*, std::string>>& bound) {
    run("INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")", bound);
  };
  // Both companies get the same set of rows, and every form or dictionary name starts with this
  // test's prefix. Only the company column and the ending (Mine or Other) tell them apart, so a
  // load that forgot the company would list the Other names.
  for (const std::string& c : {comp, other}) {
    const std::string mark = c == comp ? "Mine" : "Other";
    insert(ctrl_attr_, "COMP_ID, FORM_NAME, CTRL_NAME", ":C, :F, :N",
           {{"C", c}, {"F", name(("_Attr" + mark).c_str())}, {"N", "A"}});
    // A second control of the same form: two rows which must end as one entry, counted further
    // down.
    insert(ctrl_attr_, "COMP_ID, FORM_NAME, CTRL_NAME", ":C, :F, :N",
           {{"C", c}, {"F", name(("_Attr" + mark).c_str())}, {"N", "B"}});
    // One of the two flags is enough to be listed; the next insert has both at 0 and must stay
    // out.
    insert(extra_, "MODULE_ID, COMP_ID, DICT_ID, RELATED_DICT, OBJ_ADD, OBJ_SEGMENT", ":M, :C, :D, :R, :A, :S",
           {{"M", "SA"}, {"C", c}, {"D", name(("_Adds" + mark).c_str())}, {"R", "R"}, {"A", "1"}, {"S", "0"}});
    insert(extra_, "MODULE_ID, COMP_ID, DICT_ID, RELATED_DICT, OBJ_ADD, OBJ_SEGMENT", ":M, :C, :D, :R, :A, :S",
           {{"M", "SA"}, {"C", c}, {"D", name(("_Plain" + mark).c_str())}, {"R", "R"}, {"A", "0"}, {"S", "0"}});
    insert(values_, "COMP_NO, FORM_NAME", ":C, :F", {{"C", c}, {"F", name(("_Saved" + mark).c_str())}});
    insert(security_, "COMP_NO, FORM_NAME, CTRL_NAME", ":C, :F, :N",
           {{"C", c}, {"F", name(("_Secure" + mark).c_str())}, {"N", "SYS_BTN_SAVE"}});
  }
  // Close levels: the users' highest wins over the groups' for one
  // dictionary; a dictionary only the groups name takes theirs.
  for (const auto& [table, dict, level] : {std::tuple{close_user_, "_Both", "2"}, std::tuple{close_user_, "_Both", "5"},
                                            std::tuple{close_grp_, "_Both", "9"}, std::tuple{close_grp_, "_Grp", "3"}})
    insert(table, "COMP_ID, DICT_ID, CLOSE_LEVEL", ":C, :D, :L", {{"C", comp}, {"D", name(dict)}, {"L", level}});
  // Its name carries this test's prefix as well, so only the company can keep this dictionary out
  // of the close levels.
  insert(close_user_, "COMP_ID, DICT_ID, CLOSE_LEVEL", ":C, :D, :L", {{"C", other}, {"D", name("_Elsewhere")}, {"L", "4"}});

  // One call reads all the tables filled above, for the company of the session.
  EXPECT_EQ(Load_Startup_Lists(id_), 0);
  // Listed upper-cased and found in any case; another company's rows are not.
  EXPECT_EQ(Is_Ctrl_Attr_Form(name("_attrmine")), kLogicTrue);
  EXPECT_EQ(Is_Ctrl_Attr_Form(name("_AttrOther")), kLogicFalse);
  // Counts exact matches with the upper-cased name. The rows for controls A and B would give 2 if
  // the load did not group them by form.
  int listed = 0;
  for (const std::string& entry : Ctrl_Attr_Forms()) listed += entry == Upper_Text(name("_AttrMine")) ? 1 : 0;
  EXPECT_EQ(listed, 1) << "grouped by form, stored upper-cased";
  EXPECT_EQ(Has_Extra_Data(name("_AddsMine")), kLogicTrue);
  EXPECT_EQ(Has_Extra_Data(name("_PlainMine")), kLogicFalse) << "adds neither fields nor segments";
  // The same question is also answered from S_FORM_VALUES_TBL: a form with a saved values row
  // counts without any row among the extra data.
  EXPECT_EQ(Has_Extra_Data(name("_SavedMine")), kLogicTrue);
  EXPECT_EQ(Has_Extra_Data(name("_SavedOther")), kLogicFalse);
  EXPECT_EQ(Is_Ctrl_Security_Form(name("_SECUREMINE")), kLogicTrue);
  EXPECT_EQ(Is_Ctrl_Security_Form(name("_SecureOther")), kLogicFalse);
  // The users' rows say 2 and 5, the group's says 9. The result is 5, so the group's level is
  // passed over even though it is higher.
  EXPECT_EQ(Get_Close_Level(name("_Both")), 5);
  EXPECT_EQ(Get_Close_Level(name("_Grp")), 3);
  EXPECT_EQ(Is_Close_Level_Dict(name("_Elsewhere")), kLogicFalse);
  // S_FORM_ATTR_TBL was not made, so its step was skipped (running it
  // would have failed). Made, its rows are listed at the next load.
  const std::string form_attr = sys_table("S_FORM_ATTR_TBL", "COMP_ID");
  // The row goes in after the first load, so only the load that follows can bring it into the
  // list.
  insert(form_attr, "COMP_ID, FORM_NAME", ":C, :F", {{"C", comp}, {"F", name("_Look")}});
  EXPECT_EQ(Load_Startup_Lists(id_), 0);
  EXPECT_EQ(Is_Form_Attr_Form(name("_look")), kLogicTrue);
}

// Runs each TEST_P of the fixture once per engine, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, Startup_Lists_Test, ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo
