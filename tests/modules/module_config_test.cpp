// Module records and their configuration rows, company activation and the
// distribution columns, on a started session of both engines.
#include "modules/module_config.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "session/basic_session.h"
#include "session/companies.h"
#include "session/session_db_fixture.h"

namespace vdo {
namespace {

// Module configuration is tried against database tables: module rows are read or written, a
// company is activated for a module, and a table gains a column for each dictionary distributed to
// its module. The code under test uses session id_, while setup_ prepares and inspects the tables
// directly. Module records, companies, the dictionary map and the distribution list stay in memory
// between calls, so they are cleared around the tests. Ids start with prefix_, by which TearDown
// recognises the module records to remove.
class Module_Config_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    // The schemas are registered ahead of the base SetUp, so that their tables are known by the
    // time it prepares the session.
    Register_Module_Config_Schema();
    Register_Companies_Schema();
    Session_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    config_ = sys_table("S_CONFIG_TBL", "MODULE_ID");
    // The session's company becomes prefix_ itself. The distribution test relies on this, as its
    // dictionary map rows carry the same company id.
    session_->Setcomp_id(prefix_);
    Free_Companies();
    Forget_Dict_Module_Map();
  }

  void TearDown() override {
    Forget_Dict_Module_Map();
    Free_Companies();
    Distr_Dict_List().clear();
    // The loop runs backwards because Remove shortens the list; going forwards, the entry that
    // moves into the freed place would be skipped.
    for (int i = Modules_List().count() - 1; i >= 0; --i) {
      O_Module* module = Modules_List().get_obj(i);
      // rfind with position 0 can match only at the start, so this asks whether the id begins with
      // the prefix. Records of other modules are left in the list.
      if (module->Module_Id().rfind(prefix_, 0) == 0) Modules_List().Remove(module);
    }
    for (O_Table_Info* info : infos_) Free_Table_Info(info);
    // TearDown also runs after a SetUp that failed or was skipped, so the connection may be
    // missing or closed.
    if (setup_ && setup_->is_open())
      for (const std::string& table : tables_) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table));
    // The base class is taken down last, since dropping the tables still needs its setup_
    // connection.
    Session_Db_Test::TearDown();
  }

  void run(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& values) {
    Sql_Statement statement(sql);
    for (const auto& [name, value] : values) statement.bind_text(name, value);
    // A failed ASSERT leaves only this helper. The calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
  }

  // The MODU_ANAME of each configuration row of the test's modules.
  std::map<std::string, std::string> config_rows() {
    Sql_Statement select("SELECT MODULE_ID, MODU_ANAME FROM " + config_ + " WHERE MODULE_ID LIKE :P");
    select.bind_text("P", prefix_ + "%");
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    std::map<std::string, std::string> rows;
    for (result.first(); !result.eof(); result.next()) rows[result.value(0).text] = result.value(1).text;
    return rows;
  }

  bool configured(const std::string& id) const {
    for (const std::string& line : Configured_Modules())
      if (line == id) return true;
    return false;
  }

  std::string config_;
  std::vector<O_Table_Info*> infos_;
  std::vector<std::string> tables_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Module_Config_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Module_Config_Test, ConfigRowsReadOrWrittenOncePerRun) {
  const std::string with_row = prefix_ + "A";
  const std::string without_row = prefix_ + "B";
  // Only the first module gets a row, so a single load covers both ways: the existing row is read
  // and the missing one is written.
  run("INSERT INTO " + config_ + " (MODULE_ID, MODU_ANAME, MODU_LNAME) VALUES (:M, 'stored', 'Stored')",
      {{"M", with_row}});

  std::string lower = with_row;
  // The cast matters because std::tolower is undefined for negative values, which a plain char can
  // hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  TStringList ids = {lower, without_row};
  // One id is passed in lower case, yet its record is found under the upper-case id below, so case
  // is evened out on the way.
  ASSERT_EQ(Load_Modules_Config(id_, ids), 0);
  ASSERT_NE(Get_Module(id_, with_row), nullptr) << "a record made for the id";
  EXPECT_EQ(Get_Module(id_, with_row)->Module_Name().LText(), "Stored") << "the row was read";
  EXPECT_TRUE(Get_Module(id_, with_row)->is_loaded_from_disk());
  ASSERT_NE(Get_Module(id_, without_row), nullptr);
  EXPECT_EQ(config_rows().count(without_row), 1u) << "the missing row written";

  // Changed rows are not read again in this run.
  run("UPDATE " + config_ + " SET MODU_LNAME = 'Changed' WHERE MODULE_ID = :M", {{"M", with_row}});
  run("DELETE FROM " + config_ + " WHERE MODULE_ID = :M", {{"M", without_row}});
  // The list is filled anew because the call removes ids from it.
  ids = {with_row, without_row};
  EXPECT_EQ(Load_Modules_Config(id_, ids), 0);
  EXPECT_TRUE(ids.empty()) << "configured ids leave the list";
  EXPECT_EQ(Get_Module(id_, with_row)->Module_Name().LText(), "Stored");
  EXPECT_EQ(config_rows().count(without_row), 0u) << "nothing written again";

  // One module on its own: written once; then neither read nor written.
  const std::string single = prefix_ + "C";
  // Creating the module also configures it: the row is written, the id is entered among the
  // configured modules and the init flag is set. A second call returns the same record.
  O_Module* module = Create_Module(id_, single);
  EXPECT_EQ(Create_Module(id_, single), module);
  EXPECT_EQ(module->Init_Flag(), kLogicTrue);
  EXPECT_TRUE(configured(single));
  EXPECT_EQ(config_rows().count(single), 1u);
  run("DELETE FROM " + config_ + " WHERE MODULE_ID = :M", {{"M", single}});
  // The row is gone by now, yet the load returns 0 and writes nothing. What was configured in this
  // run decides, not the state of the table.
  EXPECT_EQ(Load_Module_Config(*module), 0);
  EXPECT_EQ(config_rows().count(single), 0u);

  // A consolidation module registers without its configuration row.
  O_Module consolidation(id_, prefix_ + "K");
  // The flag has to be set before Init_Once, which then marks the module as initialised but
  // neither writes a row nor enters the id among the configured modules.
  consolidation.SetConsolid_Module(kLogicTrue);
  EXPECT_EQ(Init_Once(consolidation, false), 0);
  EXPECT_EQ(consolidation.Init_Flag(), kLogicTrue);
  EXPECT_FALSE(configured(prefix_ + "K"));
  EXPECT_EQ(config_rows().count(prefix_ + "K"), 0u);
}

TEST_P(Module_Config_Test, IdWithControlCharacterIsRefused) {
  const std::string bad = prefix_ + "\x01";
  TStringList ids = {bad};
  // In a list, a refused id is dropped and the call still returns 0. For a single module the same
  // id gives kErr_Invalid_Data.
  EXPECT_EQ(Load_Modules_Config(id_, ids), 0);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(Get_Module(id_, bad), nullptr);
  O_Module module(id_, bad);
  EXPECT_EQ(Load_Module_Config(module), kErr_Invalid_Data);
  EXPECT_FALSE(configured(Upper_Text(bad)));
  EXPECT_TRUE(config_rows().empty());
}

TEST_P(Module_Config_Test, ActivateModuleCompanySetsTheSessionsCompany) {
  const std::string master = sys_table("S_MASTER_COMP_TBL", "COMP_ID");
  const std::string module_comp = sys_table("S_MODULE_COMP_TBL", "COMP_ID");
  const std::string module = prefix_ + "M";
  const std::string comp = prefix_ + "1";
  const std::string consolid = prefix_ + "9";
  const std::string plain = prefix_ + "2";
  // Only comp gets DATE_TYPE 0, which must activate as HEJRY; the other two get 1, which stands
  // for GREGORIAN.
  for (const std::string& c : {comp, consolid, plain})
    run("INSERT INTO " + master + " (COMP_ID, ANAME, LNAME, DATE_TYPE) VALUES (:C, 'a', :L, :D)",
        {{"C", c}, {"L", "Name " + c}, {"D", c == comp ? "0" : "1"}});
  // This row ties comp to its consolidation company and to the site prefix P7. The company plain
  // has no such row.
  run("INSERT INTO " + module_comp + " (MODULE_ID, COMP_ID, CNSLD_COMP, SYS_PREFIX) VALUES (:M, :C, :K, 'P7')",
      {{"M", module}, {"C", comp}, {"K", consolid}});

  EXPECT_EQ(Activate_Module_Company(id_, module, comp), nullptr) << "no module record yet";
  Create_Module(id_, module)->Module_Name().Assign("m", "Stock");
  // The consolidation id and the date type start with values that activating comp must replace, so
  // a call that left them alone would be noticed.
  Set_Session_Consolid_Comp_Id(id_, "KEPT");
  Main_Data().Date_Type = GREGORIAN;

  O_Company* company = Activate_Module_Company(id_, module, comp);
  ASSERT_NE(company, nullptr);
  EXPECT_EQ(company->active_comp(), kLogicTrue);
  EXPECT_EQ(Get_Session_Comp_Id(id_), comp);
  EXPECT_EQ(Get_Session_Site_Id_Prefix(id_), "P7");
  EXPECT_EQ(Main_Data().Date_Type, HEJRY);
  EXPECT_EQ(Get_Session_Consolid_Comp_Id(id_), consolid);
  EXPECT_NE(Company_List().Get(id_, module, consolid), nullptr) << "the consolidation company is loaded";

  // The date type follows the new company, while the consolidation id from the previous activation
  // stays, as plain has none to put in its place.
  O_Company* second = Activate_Module_Company(id_, module, plain);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Main_Data().Date_Type, GREGORIAN);
  EXPECT_EQ(Get_Session_Consolid_Comp_Id(id_), consolid) << "no consolidation company: kept";
  EXPECT_EQ(Activate_Module_Company(id_, module, prefix_ + "X"), nullptr) << "unknown company";

  // The titles are both input and output. Without a module record the company's name is appended,
  // so "L:" becomes "L:Name " and the id. With one, the whole text is replaced by the module name,
  // three spaces and the company's name. A result of -1 leaves them as they were.
  std::string a_title = "A:";
  std::string l_title = "L:";
  EXPECT_EQ(Get_Module_Comp_Names(id_, prefix_ + "N", plain, a_title, l_title), 0);
  EXPECT_EQ(l_title, "L:Name " + plain) << "no module record: the company's name appended";
  EXPECT_EQ(Get_Module_Comp_Names(id_, module, plain, a_title, l_title), 0);
  EXPECT_EQ(l_title, "Stock   Name " + plain);
  EXPECT_EQ(Get_Module_Comp_Names(id_, prefix_ + "N", prefix_ + "X", a_title, l_title), -1);
  EXPECT_EQ(l_title, "Stock   Name " + plain);
}

TEST_P(Module_Config_Test, DistributionColumnsAddedOnceAtLeastFiftyWide) {
  const std::string map = sys_table("S_DICT_MODULE_TBL", "COMP_ID");
  const std::string target = prefix_ + "D";
  const std::string owner = prefix_ + "O";
  struct Entry {
    std::string id;
    int length;
    int width;
  };
  // A length of 12 is below the minimum and gives a column 50 wide; 80 is above it and is kept.
  const std::vector<Entry> entries = {{prefix_ + "S12", 12, 50}, {prefix_ + "L80", 80, 80}};
  for (const Entry& e : entries) {
    auto dict = std::make_shared<O_Dict>();
    dict->SetId(e.id);
    dict->Format().SetLength(e.length);
    // The column width comes from the dictionary's format, so the session must hold the dictionary
    // before the columns are added.
    ASSERT_NE(Add_Session_Dict(id_, dict), nullptr);
    run("INSERT INTO " + map + " (COMP_ID, DICT_ID, DICT_MODULE_ID, MODULE_ID) VALUES (:C, :D, :T, :O)",
        {{"C", prefix_}, {"D", e.id}, {"T", target}, {"O", owner}});
  }
  // Rows of another company and of another module distribute nothing here.
  run("INSERT INTO " + map + " (COMP_ID, DICT_ID, DICT_MODULE_ID, MODULE_ID) VALUES (:C, :D, :T, :O)",
      {{"C", prefix_ + "Z"}, {"D", prefix_ + "OTHER"}, {"T", target}, {"O", owner}});
  run("INSERT INTO " + map + " (COMP_ID, DICT_ID, DICT_MODULE_ID, MODULE_ID) VALUES (:C, :D, :T, :O)",
      {{"C", prefix_}, {"D", prefix_ + "ELSE"}, {"T", prefix_ + "E"}, {"O", owner}});

  O_Table_Info* info = Create_Table_Info(prefix_ + "T");
  // The pointer is noted at once, so TearDown frees it even if a later ASSERT ends the test.
  infos_.push_back(info);
  info->SetTable_Id(info->Name());
  // This id matches DICT_MODULE_ID in the two map rows above, which is how their dictionaries are
  // chosen for the table.
  info->SetModule_Id(target);
  info->SetDB_Type(SYS_DB_TYPE);
  const std::string physical = Build_Absolute_Table_Name(id_, info);
  // The name is recorded before the table exists. TearDown drops with IF EXISTS, so it does not
  // matter how far the creation gets.
  tables_.push_back(physical);
  // A table left over from an interrupted run would already have columns and upset the counts
  // below.
  setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
  ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns({info->Name(), {Text_Col("CODE", 20)}, {}}),
                               {}),
            0);

  // Column name (upper-cased) to its width.
  auto columns = [&] {
    // SQLite reports the declared type as text, while MariaDB gives the character width as a
    // number, so only the SQLite answer has to be taken apart.
    const bool sqlite = GetParam() == testing_session::Engine::sqlite;
    Sql_Statement select(sqlite ? "SELECT name, type FROM pragma_table_info(:T)"
                                : "SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM information_schema.columns "
                                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = LOWER(:T)");
    select.bind_text("T", physical);
    Db_Result result;
    EXPECT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
    std::map<std::string, int> found;
    for (result.first(); !result.eof(); result.next()) {
      std::string width = result.value(1).text;
      if (sqlite) {
        const auto open = width.find('(');
        // For a type such as VARCHAR(50) the bracket is at 7 and its partner at 10, so two
        // characters from position 8 give "50". A type without a bracket counts as 0.
        width = open == std::string::npos ? "0" : width.substr(open + 1, width.find(')') - open - 1);
      }
      // An empty width is turned into 0 first, because std::stoi throws on an empty string.
      found[Upper_Text(result.value(0).text)] = width.empty() ? 0 : std::stoi(width);
    }
    return found;
  };
  // Counting the columns beforehand keeps the test independent of how many Table_Schema_Columns
  // produces.
  const std::size_t before = columns().size();

  ASSERT_EQ(Add_Distr_Columns_By_Name(id_, info->Name()), 0);
  std::map<std::string, int> after = columns();
  EXPECT_EQ(after.size(), before + entries.size());
  // The column name is DA_ followed by the dictionary id. A column that was not added reads as
  // width 0 from the map and so fails here too.
  for (const Entry& e : entries) EXPECT_EQ(after["DA_" + e.id], e.width) << e.id;
  ASSERT_EQ(Distr_Dict_List().count(), 2);
  EXPECT_EQ(Distr_Dict_List().Get_Item(0)->is_distr, kLogicTrue);
  EXPECT_NE(Get_Module(id_, owner), nullptr) << "the owning module is brought into use";

  EXPECT_EQ(Add_Distr_Columns(id_, info), 0);
  EXPECT_EQ(columns().size(), before + entries.size()) << "a second run adds nothing";
  // Having nothing to work on is no error: a null table and an unknown table name both give 0.
  EXPECT_EQ(Add_Distr_Columns(id_, nullptr), 0);
  EXPECT_EQ(Add_Distr_Columns_By_Name(id_, prefix_ + "NONE"), 0);
}

}  // namespace
}  // namespace vdo
