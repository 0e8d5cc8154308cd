// The transaction log's administration on both engines: the detailed
// report's filters run through `Trans_Log_Query` over a fixture log as one
// table of box states and expected rows; the summary's counts per module
// and user within the dates, grouped either way, with "All Modules" off, on
// and off again; the purge by its routine and by its screen (one user for
// one week, empty ends, a user id holding a quote, a range that ends before
// it starts). Each test dates its rows in a year of its own, so that rows of
// other tests sharing the MariaDB tables are never in its ranges.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "shell/admin/trans_log_purge.h"
#include "shell/admin/trans_log_report.h"
#include "shell/shell_db_fixture.h"
#include "shell/startup/system_dict.h"

namespace vdo {
namespace {

using test_engines::Engine;

// One fixture log row; `id` ends its serial and names it in the cases.
struct Log_Row {
  const char* id;
  const char* user;    // appended to the test's prefix
  const char* module;  // "1": the owner module, "2": another
  const char* comp;    // "1": the session's company, "2": another
  const char* date;    // month and day, after the test's year
  const char* op_type;
  const char* dict_id;
  const char* dict_val;
};

class Trans_Log_Admin_Test : public Shell_Db_Test {
 protected:
  void SetUp() override {
    Shell_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_System_Dict(error), 0) << error;
    Forget_Disk_Dict_Ids();
    sys_table("S_DICT_TBL", "COMP_ID");
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Trans_Log_Purge();
    sys_table("S_TRANS_LOG_TBL", "S_SERIAL");
  }
  void TearDown() override {
    forms_.clear();
    Forget_Disk_Dict_Ids();
    Shell_Db_Test::TearDown();
  }

  std::string module(const char* which) const { return prefix_ + (std::string(which) == "1" ? "" : "X"); }
  std::string user(const char* which) const { return prefix_ + which; }
  void add_users(std::initializer_list<const char*> ids) {
    for (const char* id : ids)
      run("INSERT INTO " + users_ + " (S_SERIAL, OBJ_TYPE, USER_ID, USER_TYPE, ANAME, LNAME) VALUES (:S, 'U', :U, 'N', :A, :L)",
          {{"S", user(id)}, {"U", user(id)}, {"A", std::string("a") + id}, {"L", std::string("L") + id}});
  }
  void add_log(const std::string& year, const std::vector<Log_Row>& rows) {
    int order = 0;
    for (const Log_Row& row : rows)
      run("INSERT INTO " + log_ +
              " (S_SERIAL, USER_ID, MODULE_ID, COMP_ID, ADD_DATE, ADD_TIME, OP_TYPE, DICT_ID, DICT_VAL) "
              "VALUES (:S, :U, :M, :C, :D, :T, :O, :DI, :DV)",
          {{"S", prefix_ + "_" + row.id}, {"U", user(row.user)}, {"M", module(row.module)},
           {"C", std::string(row.comp) == "1" ? prefix_ : prefix_ + "2"}, {"D", year + "-" + row.date},
           {"T", "10:00:0" + std::to_string(order++)}, {"O", row.op_type}, {"DI", row.dict_id}, {"DV", row.dict_val}});
  }
  // The ids of the rows the query lists, in its order (rows of other tests
  // left out).
  std::vector<std::string> listed(const TStringList& sql, const O_Flds& request, const char* column = "S_SERIAL") {
    O_Query query;
    query.SetSQL(sql);
    query.SetQuery_Flds(request);
    EXPECT_EQ(query.Open_Query(id_), 0);
    std::vector<std::string> ids;
    for (; !query.Eof(); query.Next()) {
      const std::string value = query.AsText(column);
      if (value.rfind(prefix_, 0) == 0) ids.push_back(value.substr(prefix_.size()));
    }
    return ids;
  }
  std::vector<std::string> serials_left() {
    Sql_Statement statement("SELECT S_SERIAL FROM " + log_ + " WHERE S_SERIAL LIKE :P ORDER BY S_SERIAL");
    statement.bind_text("P", prefix_ + "_%");
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result));
    std::vector<std::string> ids;
    for (result.first(); !result.is_empty() && !result.eof(); result.next())
      ids.push_back(result.value(0).text.substr(prefix_.size() + 1));
    return ids;
  }
  static void process(O_PForm& form) {
    T_Btn_Click_Event click = form.OnDoIt();
    ASSERT_TRUE(click);
    click(nullptr);
  }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_SHELL_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_SHELL_GRAB_DIR) + "/" + name + ".png"));
  }
  TP_SYS_TRANS_LOG_REMOVE& purge_screen(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_SYS_TRANS_LOG_REMOVE", nullptr, id_);
    auto* form = dynamic_cast<TP_SYS_TRANS_LOG_REMOVE*>(made.get());
    EXPECT_NE(form, nullptr);
    forms_.push_back(std::move(made));
    form->SetOwner_Module_Id("00");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static void put(O_Form& form, const char* name, const std::string& value) {
    auto* control = dynamic_cast<O_Control*>(form.Get_Control(name));
    ASSERT_NE(control, nullptr) << name;
    control->SetAsText(value);
  }

  std::vector<std::unique_ptr<U_Abs_form>> forms_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Trans_Log_Admin_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

const std::vector<Log_Row> kDetail_Log = {
    // id   user module comp date     type  dictionary  key
    {"1", "A", "1", "1", "03-01", "01", "NO", "NO"},
    {"2", "A", "1", "1", "03-01", "02", "NO", "NO"},
    {"3", "A", "1", "1", "03-02", "10", "S_USER", "U1"},
    {"4", "A", "2", "1", "03-02", "11", "S_USER", "U5"},
    {"5", "B", "1", "1", "03-03", "16", "DS_DISTR", "D1"},
    {"6", "B", "2", "2", "03-03", "15", "S_USER", "U9"},
    {"7", "B", "1", "1", "03-04", "05", "NO", "NO"},
    {"8", "C", "1", "1", "03-04", "18", "DS_DISTR", "D'2"},
    {"9", "C", "1", "1", "04-01", "10", "S_USER", "U1"},
};

TEST_P(Trans_Log_Admin_Test, DetailedFiltersListTheRowsOfTheBoxes) {
  add_log("1981", kDetail_Log);
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> request;  // boxes and values set
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"every box and All", {}, {"_1", "_2", "_3", "_4", "_5", "_6", "_7", "_8"}},
      {"login and trying login off", {{"INCLUDE_LOGIN", "0"}, {"INCLUDE_ILLEGAL_LOGIN", "0"}},
       {"_3", "_4", "_5", "_6", "_7", "_8"}},
      {"add and process off", {{"INCLUDE_ADD", "0"}, {"INCLUDE_PROCESS", "0"}}, {"_1", "_2", "_4", "_6", "_7", "_8"}},
      {"every box off", {{"INCLUDE_ADD", "0"}, {"INCLUDE_MODIFY", "0"}, {"INCLUDE_DELETE", "0"}, {"INCLUDE_PRINT", "0"},
                         {"INCLUDE_PROCESS", "0"}, {"INCLUDE_LOGIN", "0"}, {"INCLUDE_LOGOUT", "0"},
                         {"INCLUDE_ILLEGAL_LOGIN", "0"}}, {}},
      {"owner module only", {{"ALL_MODULES", "0"}}, {"_1", "_2", "_3", "_5", "_7", "_8"}},
      {"dictionary, no keys", {{"DICT", "S_USER"}}, {"_3", "_4", "_6"}},
      {"dictionary, key range", {{"DICT", "S_USER"}, {"FROM_ID", "U2"}, {"TO_ID", "U9"}}, {"_4", "_6"}},
      {"dictionary, upper key only", {{"DICT", "S_USER"}, {"TO_ID", "U5"}}, {"_3", "_4"}},
      {"a key holding a quote", {{"DICT", "DS_DISTR"}, {"FROM_ID", "D'2"}, {"TO_ID", "D'2"}}, {"_8"}},
      {"keys without dictionary", {{"FROM_ID", "U2"}, {"TO_ID", "U2"}}, {"_1", "_2", "_3", "_4", "_5", "_6", "_7", "_8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_Flds request;
    request.Add_Text_Fld("FROM_USER", user("A"));
    request.Add_Text_Fld("TO_USER", user("C"));
    request.Add_Text_Fld("FROM_DATE", "1981-03-01");
    request.Add_Text_Fld("TO_DATE", "1981-03-31");
    for (const auto& [box, value] : c.request) request.put_text(box, value);
    Set_Trans_Log_Filters(request, module("1"));
    EXPECT_EQ(listed(Trans_Log_Query(), request), c.rows) << request.AsText("OP_FILTER");
  }
}

TEST_P(Trans_Log_Admin_Test, SummaryCountsWithinTheDatesPerModuleAndUser) {
  add_users({"A", "B", "C"});
  add_log("1984", kDetail_Log);
  // Each row: the group key (module id and user id, less the prefix) and the
  // log, add, modify, delete and print counts.
  const auto summary = [&](const char* from, const char* to, bool by_user, bool all_modules) {
    O_Flds request;
    request.Add_Text_Fld("FROM_DATE", std::string("1984-") + from);
    request.Add_Text_Fld("TO_DATE", std::string("1984-") + to);
    request.Add_Text_Fld("GROUP_BY_USER", by_user ? "1" : "0");
    request.Add_Text_Fld("GROUP_BY_MODULE", by_user ? "0" : "1");
    request.Add_Text_Fld("ALL_MODULES", all_modules ? "1" : "0");
    Set_Log_Summary_Filters(request, module("1"));
    O_Query query;
    query.SetSQL(Reo_query());
    query.SetQuery_Flds(request);
    EXPECT_EQ(query.Open_Query(id_), 0);
    std::vector<std::string> rows;
    for (; !query.Eof(); query.Next()) {
      if (query.AsText("USER_ID").rfind(prefix_, 0) != 0) continue;
      std::string row = query.AsText("MODULE_ID").substr(prefix_.size()) + "/" +
                        query.AsText("USER_ID").substr(prefix_.size()) + " " + query.AsText("USER_LNAME") + ":";
      for (const char* count : {"LOG_COUNT", "ADD_COUNT", "MODIFY_COUNT", "DELETE_COUNT", "PRINT_COUNT"})
        row += " " + std::to_string(static_cast<int>(std::stod("0" + query.AsText(count))));
      rows.push_back(row);
    }
    return rows;
  };
  // The whole month, grouped by module: modules in order, users within.
  EXPECT_EQ(summary("03-01", "03-31", false, true),
            (std::vector<std::string>{"/A LA: 1 1 0 0 0", "/B LB: 0 0 0 0 0", "/C LC: 0 0 0 0 1",
                                      "X/A LA: 0 0 1 0 0", "X/B LB: 0 0 0 1 0"}));
  // Grouped by user: users in order, modules within.
  EXPECT_EQ(summary("03-01", "03-31", true, true),
            (std::vector<std::string>{"/A LA: 1 1 0 0 0", "X/A LA: 0 0 1 0 0", "/B LB: 0 0 0 0 0",
                                      "X/B LB: 0 0 0 1 0", "/C LC: 0 0 0 0 1"}));
  // One day counts that day's rows only, not the user's rows of every day.
  EXPECT_EQ(summary("03-02", "03-02", false, true),
            (std::vector<std::string>{"/A LA: 0 1 0 0 0", "X/A LA: 0 0 1 0 0"}));
  // "All Modules" off, on and off again.
  const std::vector<std::string> owner_only = {"/A LA: 1 1 0 0 0", "/B LB: 0 0 0 0 0", "/C LC: 0 0 0 0 1"};
  EXPECT_EQ(summary("03-01", "03-31", false, false), owner_only);
  EXPECT_EQ(summary("03-01", "03-31", false, true).size(), 5u);
  EXPECT_EQ(summary("03-01", "03-31", false, false), owner_only);
}

TEST_P(Trans_Log_Admin_Test, PurgeDeletesOneUsersWeekAndNothingElse) {
  const std::vector<Log_Row> log = {
      // id   user module comp date     type
      {"01", "A", "1", "1", "04-30", "10", "NO", "NO"},
      {"02", "A", "1", "1", "05-01", "10", "NO", "NO"},
      {"03", "A", "2", "2", "05-04", "11", "NO", "NO"},
      {"04", "A", "1", "2", "05-07", "01", "NO", "NO"},
      {"05", "A", "1", "1", "05-08", "10", "NO", "NO"},
      {"06", "B", "1", "1", "05-03", "10", "NO", "NO"},
      {"07", "C", "2", "2", "05-03", "10", "NO", "NO"},
      {"08", "A'Q", "1", "1", "05-03", "10", "NO", "NO"},
  };
  add_log("1982", log);
  long long deleted = 0;
  EXPECT_EQ(Purge_Trans_Log(id_, user("A"), user("A"), "1982-05-01", "1982-05-07", &deleted), 0);
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(serials_left(), (std::vector<std::string>{"01", "05", "06", "07", "08"}));
  // A user id holding a quote is one bound value.
  EXPECT_EQ(Purge_Trans_Log(id_, user("A'Q"), user("A'Q"), "1982-05-01", "1982-05-31", &deleted), 0);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(serials_left(), (std::vector<std::string>{"01", "05", "06", "07"}));
  // Bad input deletes nothing and says why.
  EXPECT_EQ(Purge_Trans_Log(id_, user("A"), user("C"), "1982-05-31", "1982-05-01", &deleted),
            kErr_To_Date_Before_From);
  EXPECT_EQ(Purge_Trans_Log(id_, user("A"), user("C"), "", "1982-05-31", &deleted), kErr_Invalid_Data);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(serials_left().size(), 4u);
}

TEST_P(Trans_Log_Admin_Test, PurgeScreenWithEmptyEndsDeletesTheDatesInEveryCompany) {
  add_users({"A", "B"});
  const std::vector<Log_Row> log = {
      {"01", "A", "1", "1", "06-01", "10", "NO", "NO"},
      {"02", "B", "2", "2", "06-02", "10", "NO", "NO"},
      {"03", "A", "1", "2", "06-30", "10", "NO", "NO"},
      {"04", "B", "1", "1", "07-01", "10", "NO", "NO"},
  };
  add_log("1983", log);
  TP_SYS_TRANS_LOG_REMOVE& form = purge_screen();
  EXPECT_EQ(Check_Screen_Names(form), std::vector<std::string>{});
  put(form, "FROM_DATE", "1983-06-01");
  put(form, "TO_DATE", "1983-06-30");
  process(form);
  EXPECT_TRUE(messages_.boxes.empty()) << messages_.boxes.front().text;
  EXPECT_EQ(form.Deleted(), 3);
  EXPECT_EQ(serials_left(), (std::vector<std::string>{"04"}));
  // The ends took the first and last user ids.
  auto* from = dynamic_cast<O_Control*>(form.Get_Control("FROM_USER"));
  auto* to = dynamic_cast<O_Control*>(form.Get_Control("TO_USER"));
  EXPECT_EQ(from->AsText(), cell("SELECT MIN(USER_ID) FROM " + users_ + " WHERE OBJ_TYPE = 'U'", {}));
  EXPECT_EQ(to->AsText(), cell("SELECT MAX(USER_ID) FROM " + users_ + " WHERE OBJ_TYPE = 'U'", {}));

  // A range that ends before it starts: the number shown, nothing deleted.
  put(form, "FROM_DATE", "1983-07-31");
  put(form, "TO_DATE", "1983-07-01");
  process(form);
  EXPECT_TRUE(shown(kErr_To_Date_Before_From));
  EXPECT_EQ(serials_left(), (std::vector<std::string>{"04"}));
}

TEST_P(Trans_Log_Admin_Test, PurgeScreenGrabbedInBothLanguages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "the pictures are the same on both engines";
  for (T_Language language : {LATIN, ARABIC}) {
    TP_SYS_TRANS_LOG_REMOVE& form = purge_screen(language);
    put(form, "FROM_DATE", "1983-06-01");
    put(form, "TO_DATE", "1983-06-30");
    grab(form, std::string("trans_log_purge") + (language == ARABIC ? "_ar" : "_en"));
    form.close();
  }
}

}  // namespace
}  // namespace vdo
