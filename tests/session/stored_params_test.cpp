// Stored parameters on a temporary SQLite file and on the MariaDB test
// server, with the same rows: the merge of computer, user and all-users
// rows, the reads for one user, the system parameters loaded at log-in, memo
// values, hostile ids and values, the writers' statuses and the deletes.
#include "session/stored_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "core/text.h"
#include "session/basic_session.h"
#include "session/platform.h"
#include "session/session.h"
#include "session/sys_params.h"
#include "params_fixture.h"

namespace vdo {
namespace {

using testing_params::Engine;
using testing_params::Params_Db_Test;

// Plants parameter rows with put, runs the stored-parameter routines on them, and checks either
// what those return or, through stored and count, what the table then holds. Rows are told apart
// by company, user and id; "NO" in the company or user column stands for all of them, and a
// computer's rows carry its name in the user column. The tests go from the merge and the one-user
// reads to the loads into parameter objects, then to the writers and the deletes. The global
// parameter list, the single-session flag and the registered session records outlive a test, so
// the tests that touch them clear them or put them back.
class Stored_Params_Test : public Params_Db_Test {};

// The merged rows of a read, by id: "value/type".
std::map<std::string, std::string> merged(const O_Data_Table& rows) {
  std::map<std::string, std::string> out;
  // Keying by id makes the comparison independent of row order. Two rows with the same id would
  // collapse into the later one, so a duplicate does not show up here.
  for (int row = 0; row < rows.Rows_Count(); ++row)
    out[rows.Get_Cell_AsText("PARAM_ID", row)] =
        rows.Get_Cell_AsText("PARAM_VAL", row) + "/" + rows.Get_Cell_AsText("PARAM_TYPE", row);
  return out;
}

TEST_P(Stored_Params_Test, MergeTakesComputerThenUserThenAllUsers) {
  // The same name must go to put and to Read_Params_Table, or the computer's rows are not matched.
  const std::string pc = Get_Computer_Name();
  // id, computer value, user value, all-users value ("-" for no row).
  struct Case {
    const char* id;
    const char* machine;
    const char* user;
    const char* all;
    const char* expected;  // value/type; "" when the id is left out
  };
  // The first value that is neither blank nor zero wins, in the order computer, user, all users.
  // If there are only zeros, the last zero in that order is reported: M_BOTH0 has 0, 0 and a
  // blank, giving 0/USER, while M_ALL_ZERO goes one step further to 0/NO. M_MACHINE0 keeps its
  // 0/MACHINE because no later row exists.
  const std::vector<Case> cases = {
      {"M_USER5", "", "5", "7", "5/USER"},
      {"M_MACHINE0", "0", "-", "-", "0/MACHINE"},
      {"M_BOTH0", "0", "0", "", "0/USER"},
      {"M_ALL_ZERO", "0", "0", "0", "0/NO"},
      {"M_MACHINE", "x", "5", "7", "x/MACHINE"},
      {"M_ALL", "-", "", "7", "7/NO"},
      {"M_BLANK", "", "", "", ""},
  };
  TStringList ids;
  for (const Case& c : cases) {
    ids.push_back(c.id);
    // "-" writes no row while "" writes a row with a blank value. The merge has to pass over both,
    // so the two are kept apart here.
    if (std::string(c.machine) != "-") put("001", pc, c.id, c.machine);
    if (std::string(c.user) != "-") put("001", "U1", c.id, c.user);
    if (std::string(c.all) != "-") put("001", "NO", c.id, c.all);
  }
  // Another company's rows and another user's rows never count.
  put("002", "U1", "M_ALL", "other company");
  put("001", "U2", "M_ALL", "other user");

  O_Data_Table rows;
  ASSERT_EQ(Read_Params_Table(kSession, pc, "U1", ids, rows, true, true, true), 0);
  const std::map<std::string, std::string> got = merged(rows);
  for (const Case& c : cases) {
    auto found = got.find(c.id);
    // An id missing from the result compares as "". That is what M_BLANK expects: three blank rows
    // give no merged row at all.
    EXPECT_EQ(found == got.end() ? "" : found->second, c.expected) << c.id;
  }
  // A merged row also carries the value of each source, not just the winner: M_MACHINE is decided
  // by "x", yet the all-users 7 can still be read from it.
  EXPECT_EQ(rows.Get_Cell_AsText("MACHINE_VAL", rows.Search_Single("PARAM_ID", "M_MACHINE")), "x");
  EXPECT_EQ(rows.Get_Cell_AsText("NO_USER_VAL", rows.Search_Single("PARAM_ID", "M_MACHINE")), "7");
}

// Within one source, the row of company NO beats the row of company 001, so C_ID gives B and not
// A. No row is planted for PC9, which leaves the computer source empty, and the lower-case "c_id"
// still finds C_ID.
TEST_P(Stored_Params_Test, AllCompaniesRowWinsForOneSource) {
  put("001", "U1", "C_ID", "A");
  put("NO", "U1", "C_ID", "B");
  put("001", "NO", "C_OWN", "own");
  O_Data_Table rows;
  ASSERT_EQ(Read_Params_Table(kSession, "PC9", "U1", {"c_id", "C_OWN"}, rows, true, true, true), 0);
  EXPECT_EQ(merged(rows), (std::map<std::string, std::string>{{"C_ID", "B/USER"}, {"C_OWN", "own/NO"}}));
}

TEST_P(Stored_Params_Test, ParamTextOfOneUser) {
  put("001", "NO", "T_ALL", "7");
  put("001", "", "T_BLANK", "3");
  put("001", "NO", "T_BLANK", "7");
  put("001", "", "T_ZERO", "0");
  put("001", "NO", "T_ZERO", "7");
  put("001", "U1", "T_OWN", "4");
  put("001", "NO", "T_OWN", "7");
  put("001", "NO", "T_FLAG", "1");
  struct Case {
    const char* user;
    const char* id;
    const char* expected;
  };
  // A blank user reads the blank-user row first and falls back to the all-users row when the first
  // is missing or zero: T_BLANK gives 3, T_ZERO skips its 0 and gives 7. User NO goes to the
  // all-users row directly, so T_OWN gives 7 and not U1's 4.
  const std::vector<Case> cases = {
      {"U1", "T_ALL", ""},  // a real user never reads the all-users rows
      {"U1", "T_OWN", "4"},  {"", "T_ALL", "7"},   {"", "T_BLANK", "3"},
      {"", "T_ZERO", "7"},   {"NO", "T_OWN", "7"}, {"U1", "T_NONE", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Get_Param_Text(kSession, c.user, c.id), c.expected) << "user '" << c.user << "' " << c.id;
  // Without a user the read behaves as for the blank user, so 3 comes back and not the all-users
  // 7. The id is matched whatever its case.
  EXPECT_EQ(Get_Param_Int(kSession, "t_blank"), 3);
  EXPECT_EQ(Get_User_Param_Int(kSession, "U1", "T_OWN"), 4);
  EXPECT_TRUE(Get_Param_Bool(kSession, "T_FLAG"));
  // T_FLAG has only an all-users row. The read without a user finds its 1, but the read for U1
  // does not fall back to it and yields false.
  EXPECT_EQ(Get_Param_Logic(kSession, "U1", "T_FLAG"), kLogicFalse);

}

TEST_P(Stored_Params_Test, LoadingAListForAUserOrForAll) {
  put("001", "NO", "L_A", "all");
  put("NO", "NO", "L_A", "every company");
  put("001", "U1", "L_A", "mine");
  put("001", "NO", "L_B", "b");

  O_Param_Data_List list(kSession);
  list.Add_Param_Id("L_A");
  list.Add_Param_Id("l_b");
  ASSERT_EQ(Load_User_Params(kSession, "", "NO", list), 0);
  // One block: every all-users row of the company and of all companies.
  std::multimap<std::string, std::string> got;
  // This load does not merge: L_A arrives twice, once for each company. A multimap keeps both
  // items, where a plain map would drop one unnoticed.
  for (int i = 0; i < list.count(); ++i) got.emplace(list.Get_Item(i)->Param_Id(), list.Get_Item(i)->Param_Val());
  EXPECT_EQ(got, (std::multimap<std::string, std::string>{
                     {"L_A", "all"}, {"L_A", "every company"}, {"L_B", "b"}}));
  // Param_Names gives each id once although L_A has two items. Sorting removes any dependence on
  // the order of the rows.
  TStringList names = list.Param_Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (TStringList{"L_A", "L_B"}));

  // A second load replaces the items of the first but still uses the ids added above. U1 has no
  // L_B row, so a single item is left.
  ASSERT_EQ(Load_User_Params(kSession, "", "U1", list), 0);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.Get_Item(0)->Param_Val(), "mine");
  EXPECT_EQ(list.Get_Item(0)->Param_Found(), kLogicTrue);

  // Without ids nothing is read and the list stays.
  O_Data_Table table;
  // The column is there to be lost: a read that cleared or rebuilt the table before refusing the
  // empty id list would change the column count.
  table.Add_text_Column("KEEP");
  EXPECT_EQ(Read_Params_Table(kSession, "PC9", "U1", {}, table, true, true, true), -1);
  EXPECT_EQ(table.Columns_Count(), 1);
  EXPECT_EQ(Load_Params_List(kSession, "PC9", "U1", {}, list, true, true, true), -1);
  EXPECT_EQ(list.count(), 1);
}

TEST_P(Stored_Params_Test, SystemParametersLoadedFromRows) {
  const std::string pc = Get_Computer_Name();
  session_.user = "U9";
  o_main_sys_params params(session_.path);
  // Counted before the load, so that the last check proves that a row whose id the object lacks
  // adds no key.
  const int keys = params.Count();
  put("001", "U9", "S_LANG1", "1");
  // The computer's 1 and the all-users 0 differ, so the direction read below shows which row was
  // taken.
  put("001", pc, "S_LANG1_DIRECTION", "1");
  put("001", "NO", "S_LANG1_DIRECTION", "0");
  put("NO", "NO", "S_PASSWORD_DAYS", "30");
  put("002", "NO", "S_SMTP_PORT_NO", "25");  // another company
  // The marker sits in PARAM_VAL and the real text is passed separately. The load has to follow
  // the marker and deliver "t0k3n", not the marker.
  put("001", "NO", "S_WHATS_TOKEN", kParam_Memo_Marker, "t0k3n");
  put("001", "NO", "_IMAGE_BACKGROUND_PATH", "/bg/");  // no key of the object
  ASSERT_EQ(Load_Main_Params(kSession, params), 0);
  EXPECT_EQ(params.Lang1(), LATIN);
  EXPECT_EQ(params.Lang1_Direction(), 1);
  EXPECT_EQ(params.assign_asint("S_PASSWORD_DAYS", -1), 30);
  EXPECT_EQ(params.whats_token(), "t0k3n");
  // Keys without rows keep their defaults.
  EXPECT_EQ(params.smtp_mail_port(), 0);
  EXPECT_EQ(params.Lang2(), LATIN);
  EXPECT_EQ(params.Use_Site_ID(), kLogicTrue);
  EXPECT_EQ(params.background_Images_Path(), "");
  EXPECT_EQ(params.Count(), keys);
}

TEST_P(Stored_Params_Test, SessionRecordsLoadTheirOwnParametersOnce) {
  o_basic_session_list records(session_.path);
  // The registered list is a local object, so the previous pointer is kept and put back before
  // this one goes out of scope.
  o_basic_session_list* previous_records = Set_Basic_Session_List(&records);
  const bool single = Main_Data().single_session;
  put("001", "NO", "S_SMTP_SERVER_NAME", "mail.example");
  put("001", "NO", "T_FLAG", "1");
  {
    Main_Data().single_session = false;
    o_session session(kSession);
    o_basic_session* record = session.basic_session();
    ASSERT_NE(record, nullptr);
    // With the flag on, the load returns -1 and leaves the record unmarked, so the later call with
    // the flag off still does the real load.
    Main_Data().single_session = true;
    EXPECT_EQ(session.load_main_params(), -1);  // the global parameters serve
    EXPECT_FALSE(record->main_params_loaded);
    Main_Data().single_session = false;
    EXPECT_EQ(session.load_main_params(), 0);
    EXPECT_TRUE(record->main_params_loaded);
    EXPECT_EQ(record->main_params.smtp_mail_server(), "mail.example");
    // Changing the row after the load makes a second read visible: the next load also returns 0,
    // but the record keeps "mail.example".
    ASSERT_EQ(Save_Param(kSession, "DS", "001", "NO", "S_SMTP_SERVER_NAME", "other"), 0);
    EXPECT_EQ(session.load_main_params(), 0);
    EXPECT_EQ(record->main_params.smtp_mail_server(), "mail.example");

    // Values read for the session are kept in its parameter list.
    EXPECT_EQ(Get_Session_Param_Text(kSession, "S_SMTP_SERVER_NAME"), "other");
    EXPECT_EQ(Get_Session_Param_Logic(kSession, "T_FLAG"), kLogicTrue);
    // The session's parameter list is separate from main_params: for the same key it holds the
    // "other" read just now, while main_params keeps the value of the first load.
    EXPECT_EQ(record->f_session_param.get_param_text("S_SMTP_SERVER_NAME"), "other");
    EXPECT_EQ(Get_Session_Data_Logic(kSession, "T_FLAG"), kLogicTrue);
  }
  // The inner block has ended, so the session is gone before its record list is unregistered.
  Main_Data().single_session = single;
  Set_Basic_Session_List(previous_records);
}

TEST_P(Stored_Params_Test, MemoValuesRoundTrip) {
  const std::string arabic = Utf8_To_Cp1256("الرياض: قيمة \"طويلة\"");
  std::string long_value;
  // Whole lines are added until the text has at least 10240 bytes. Each holds a quote, a
  // semicolon, dashes and a line break, so quoting is tested along with length.
  for (int i = 0; long_value.size() < 10240; ++i) long_value += "line " + std::to_string(i) + " ';--\r\n";
  struct Case {
    const char* id;
    std::string value;
    t_data_kind kind;
    const char* stored_val;  // PARAM_VAL in the table
  };
  // Kind dkparam puts even a short text in the memo. Kind dkdata keeps the value in PARAM_VAL
  // unless it is too long or equals the marker, which would otherwise be taken for a pointer to
  // the memo.
  const std::vector<Case> cases = {
      {"V_MEMO", "short memo", dkparam, "S_PARAM"},
      {"V_LONG", long_value, dkdata, "S_PARAM"},  // longer than PARAM_VAL holds
      {"V_MARKER", "S_PARAM", dkdata, "S_PARAM"},  // the marker itself as a value
      {"V_ARABIC", arabic, dkdata, nullptr},
      {"V_ARABIC_MEMO", arabic, dkparam, "S_PARAM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(Save_Param_Kind(kSession, "DS", "001", "U1", c.id, c.value, c.kind), 0);
    EXPECT_EQ(stored("PARAM_VAL", "001", "U1", c.id), c.stored_val ? c.stored_val : c.value);
    EXPECT_EQ(Get_Param_Text(kSession, "U1", c.id), c.value);
  }
  // Written again as plain data, the row holds the value itself.
  ASSERT_EQ(Save_Param(kSession, "DS", "001", "U1", "V_MEMO", "plain"), 0);
  EXPECT_EQ(stored("PARAM_VAL", "001", "U1", "V_MEMO"), "plain");
  EXPECT_EQ(Get_Param_Text(kSession, "U1", "V_MEMO"), "plain");
  // Rewriting V_MEMO updated its row instead of adding one: five cases, five rows.
  EXPECT_EQ(count(), static_cast<int>(cases.size()));
}

TEST_P(Stored_Params_Test, HostileIdsAndValuesStayInTheirRows) {
  const std::string arabic = Utf8_To_Cp1256("مفتاح");
  const std::vector<std::string> texts = {"O'Neil", "a\"b", "x --", "%_", arabic, "a;b:c\\d"};
  put("001", "U1", "BYSTANDER", "safe");
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Each text serves as user, id and value at once, so all three have to be quoted correctly for
    // the row to be found again.
    ASSERT_EQ(Save_Param(kSession, "DS", "001", text, "H" + text, text), 0);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // Ids are stored in upper case while users and values keep theirs: "O'Neil" is found under
    // HO'NEIL with its value unchanged. The read below passes a lower-case "h" and must reach the
    // same row.
    EXPECT_EQ(stored("PARAM_VAL", "001", text, Upper_Text("H" + text)), text);
    EXPECT_EQ(Get_Param_Text(kSession, text, "h" + text), text);
  }
  EXPECT_EQ(count(), static_cast<int>(texts.size()) + 1);
  // The id is compared literally. Taken as a pattern, H%_ would match all six H rows; only one
  // goes, and the count falls from 7 to 6.
  EXPECT_EQ(Delete_Param(kSession, "H%_", ""), 0);
  // The extra condition narrows the delete. The row exists but belongs to O'Neil, so nothing is
  // removed, and that still counts as success.
  EXPECT_EQ(Delete_Param(kSession, "HO'NEIL", "USER_NO = \"nobody\""), 0);
  EXPECT_EQ(count(), static_cast<int>(texts.size()));
  EXPECT_EQ(stored("PARAM_VAL", "001", "U1", "BYSTANDER"), "safe");

  // An id holding a control character is refused before anything is written.
  for (const std::string& bad : {std::string("BAD\nID"), std::string("BAD\tID"), std::string("BAD\x7F")}) {
    O_Param_Data_List list(kSession);
    // The good item comes first on purpose: a writer that checked ids one at a time would have
    // stored it before reaching the bad one.
    list.Add_Param("001", "U1", "GOOD", "1");
    list.Add_Param("001", "U1", bad, "2");
    EXPECT_EQ(Save_Param_List("DS", list), kErr_Invalid_Data);
  }
  EXPECT_EQ(count(), static_cast<int>(texts.size()));
}

TEST_P(Stored_Params_Test, FirstFailureOfAListIsReportedAndTheRestWritten) {
  refuse_inserts_of("W_BAD");
  O_Param_Data_List list(kSession);
  list.Add_Param("001", "U1", "W_BAD", "s3cr3t-value");
  list.Add_Param("001", "U1", "W_ONE", "1");
  list.Add_Param("001", "NO", "W_TWO", "2");
  // An item without an id is passed over without an error. Of the four items one is refused and
  // one skipped, which leaves the two rows counted below.
  list.Add_Param("001", "U1", "", "skipped");
  const int rc = Save_Param_List("DS", list);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(stored("PARAM_VAL", "001", "U1", "W_ONE"), "1");
  EXPECT_EQ(stored("MODULE_ID", "001", "NO", "W_TWO"), "DS");
  EXPECT_EQ(stored("USER_ID", "001", "NO", "W_TWO"), "U1");  // the writer, in the audit column
  // The refusal is logged without the value.
  const std::string log = error_log();
  EXPECT_NE(log.find("refused"), std::string::npos);
  EXPECT_EQ(log.find("s3cr3t-value"), std::string::npos);

  // A later failure is reported too.
  O_Param_Data_List later(kSession);
  later.Add_Param("001", "U1", "W_THREE", "3");
  later.Add_Param("001", "U1", "W_BAD", "x");
  // The refused item is now the last one, and the status is the same as before: neither the
  // position nor an earlier success changes what is reported.
  EXPECT_EQ(Save_Param_List("DS", later), rc);
  EXPECT_EQ(stored("PARAM_VAL", "001", "U1", "W_THREE"), "3");
}

TEST_P(Stored_Params_Test, DeletingTheRowsOfAList) {
  const std::string pc = Get_Computer_Name();
  struct Row {
    const char* comp;
    std::string user;
    const char* id;
  };
  const std::vector<Row> rows = {
      {"001", "U1", "X"}, {"NO", "U1", "X"}, {"", "U1", "X"},  {" ", "U1", "X"},  {"001", "NO", "X"},
      {"001", "", "X"},   {"001", pc, "X"},  {"002", "U1", "X"}, {"001", "U2", "X"}, {"001", "U1", "Y"}};
  for (const Row& r : rows) put(r.comp, r.user, r.id, "v");

  O_Param_Data_List& global = Global_Param_Data_List();
  global.Clear();
  global.Add_Param("001", "U1", "X", "cached");
  global.Add_Param("001", "U1", "Y", "cached");

  O_Param_Data_List list(kSession);
  list.Add_Param_Id("x");
  // Company and user are matched exactly here: of the ten rows only 001/U1/X goes, and the NO and
  // blank companies keep theirs. The cached X leaves the global list with it, so a later lookup
  // there cannot return a deleted value.
  ASSERT_EQ(Delete_Param_List("001", "U1", list), 0);
  EXPECT_EQ(count(), 9);
  EXPECT_EQ(stored("PARAM_VAL", "001", "U1", "X"), "<none>");
  ASSERT_EQ(global.count(), 1);
  EXPECT_EQ(global.Get_Item(0)->Param_Id(), "Y");

  // Blank company and user: the list's own, all and blank ones, and this
  // computer's rows.
  ASSERT_EQ(Delete_Param_List("", "", list), 0);
  // Six of the nine rows go: U1's under NO, "" and " ", and those of 001 for NO, the blank user
  // and this computer. Company 002, user U2 and id Y remain.
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(count("PARAM_ID = 'X' AND COMP_NO = '002'"), 1);
  EXPECT_EQ(count("PARAM_ID = 'X' AND USER_NO = 'U2'"), 1);
  EXPECT_EQ(count("PARAM_ID = 'Y'"), 1);

  O_Param_Data_List none(kSession);
  // A list without ids deletes nothing, even though the condition matches a row. The next call,
  // with X in its list, removes that row.
  EXPECT_EQ(Delete_Param_List_Where("COMP_NO = \"002\"", none), 0);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(Delete_Param_List_Where("COMP_NO = \"002\"", list), 0);
  EXPECT_EQ(count(), 2);
  global.Clear();
  global.Clear_Params_id();
}

INSTANTIATE_TEST_SUITE_P(Engines, Stored_Params_Test, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_params::engine_name);

}  // namespace
}  // namespace vdo
