// The GL-id checks on both engines, on an offscreen screen with an account
// control and a GL-id control over the chart of distribution/core/
// gl_chart.h: the check as one table of accounts and numbers with the
// message boxes recorded, the messages in the control's language, the
// search condition for linked, unlinked and unknown accounts run as a
// query, and grabs of the screen in both languages.
#include "distribution/screens/accounts/gl_checks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "controls/edits/code_edit.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "data/db/result.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/gl_chart.h"
#include "distribution/screens/distr_screens.h"
#include "kit/message_recorder.h"
#include "kit/test_screen.h"
#include "session/messages.h"
#include "session/session_db_fixture.h"

namespace vdo {
namespace {

// Each test gets a fresh pair of account and number tables and two controls on one screen. SetUp
// creates the tables, then fills them, then builds the controls, which load their settings from
// the dictionaries. The tests type into the controls and read back the answer, the recorded boxes
// and the hint.
class GL_Checks_Test : public testing_session::Session_Db_Test {
 protected:
  void SetUp() override {
    Register_Distr_Schema();
    Session_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp returns from that function only, so this one has
    // to stop by itself; otherwise it would go on with a session that may not be there.
    if (HasFatalFailure() || IsSkipped()) return;
    testing_distr::Register_Ledger_Modules();
    Register_Distr_Screens();
    // A company of the test's own: its account tables are the test's alone.
    session_->Setcomp_id(prefix_);
    // The order of the names matters: it makes tables_[0] the account table and tables_[1] the
    // number table, and the fill and the inserts below address them by these positions.
    for (const char* name : {"ACC_TABLE", "WHEEL_NO_TBL"}) {
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      const Table_Schema* schema = Find_Table_Schema(name);
      ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
      const std::string physical = Build_Absolute_Table_Name(id_, info);
      // Drops what an interrupted run may have left behind, so the schema is applied to a table
      // that does not exist yet.
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                   schema->unique_key, schema->indexes),
                0)
          << physical;
      // The table info is looked up by name and outlives this loop, so its existence flag is
      // overwritten once the table has been rebuilt.
      info->SetTable_Is_Exist(ltNon);
      // Reached only when the create succeeded, since the ASSERT above leaves SetUp. TearDown
      // drops exactly the tables in this list.
      tables_.push_back(physical);
      made_.push_back(name);
    }
    // Read again after the creates, so that the list of tables includes the two new ones.
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    // Runs one statement with its texts bound by name, without the colon: "C" fills :C. A failing
    // ASSERT in here ends only the lambda, not SetUp, but the test is still marked as failed.
    const testing_distr::Sql_Runner run = [this](const std::string& sql,
                                                 const std::vector<std::pair<const char*, std::string>>& texts) {
      Sql_Statement statement(sql);
      for (const auto& [name, value] : texts) statement.bind_text(name, value);
      ASSERT_TRUE(setup_->execute(statement)) << sql << ": " << setup_->last_error().message;
    };
    testing_distr::Fill_GL_Chart(run, tables_[0], tables_[1]);
    // A linked account whose code holds a double quote, with one number.
    run("INSERT INTO " + tables_[0] +
            " (S_SERIAL, GL_AC_ID, ANAME, LNAME, DETAILED, LNK2WHL_NO, HAS_SUB, HELD) VALUES ('Q', :C, 'q', 'q',"
            " '1', '1', '0', '0')",
        {{"C", "21\"05"}});
    run("INSERT INTO " + tables_[1] + " (S_SERIAL, ID_ID, ANAME, LNAME, DETAILED, GL_AC_ID, HELD)"
            " VALUES ('QW', 'WQ', 'q', 'q', '1', :C, '0')",
        {{"C", "21\"05"}});

    // The controls are created with the screen as parent. account_ and gl_id_ only borrow them, so
    // neither may be used once screen_ is reset.
    screen_ = std::make_unique<Test_Screen>();
    screen_->resize(520, 80);
    account_ = screen_->add(new o_id_edit(screen_.get()));
    account_->setGeometry(8, 8, 500, 24);
    // The source text is UTF-8 while the captions hold code page 1256, hence the conversion of the
    // Arabic half; the English half is plain ASCII and goes in as it is.
    account_->Caption().Assign(Utf8_To_Cp1256("الحساب"), "Account");
    account_->SetFld_Name("GL_AC_ID");
    account_->SetDict_ID("ACC");
    account_->Load_From_Dict();
    account_->SetCaption_Width(130);
    account_->Setname_width(170);
    gl_id_ = screen_->add(new o_id_edit(screen_.get()));
    gl_id_->setGeometry(8, 44, 500, 24);
    gl_id_->Caption().Assign(Utf8_To_Cp1256("الرقم التحليلى"), "Analytical No.");
    gl_id_->SetFld_Name("ID_ID");
    gl_id_->SetDict_ID("ID");
    gl_id_->Load_From_Dict();
    gl_id_->SetCaption_Width(130);
    gl_id_->Setname_width(170);
  }

  void TearDown() override {
    // The controls go first, while the session and the tables still exist. After a skipped or
    // failed SetUp, setup_ may be null and tables_ empty, which the lines below allow for.
    screen_.reset();
    if (setup_)
      for (const std::string& table : tables_) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + table));
    Session_Db_Test::TearDown();
  }

  // Switches both controls together, activating each one after its language is set, so that the
  // activation already runs in the new language.
  void use_language(T_Language language) {
    for (o_id_edit* e : {account_, gl_id_}) {
      e->SetLanguage(language);
      e->on_activate_form();
    }
  }

  // The numbers the search condition of the GL-id control offers.
  std::vector<std::string> offered(const std::string& filter) {
    // Puts the condition unchanged after "Where", so a malformed one fails when the query opens.
    // The fixed order lets the callers compare whole vectors. The open is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    O_Query query;
    query.SQL() = {"Select ID_ID", "From &WHEEL_NO_TBL", "Where " + filter, "Order By ID_ID"};
    EXPECT_EQ(query.Open_Query(id_), 0) << filter;
    std::vector<std::string> ids;
    for (; !query.Eof(); query.Next()) ids.push_back(query.AsText_trim("ID_ID"));
    return ids;
  }

  void grab(const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    screen_->grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  // Physical names in creation order: accounts first, numbers second.
  std::vector<std::string> tables_;
  std::unique_ptr<Test_Screen> screen_;
  o_id_edit* account_ = nullptr;
  o_id_edit* gl_id_ = nullptr;
  // Collects the boxes a check raises. The tests clear it before each check, so that a count of
  // one means one box from that check.
  Message_Recorder messages_;
};

INSTANTIATE_TEST_SUITE_P(Engines, GL_Checks_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// In the chart W1 and W2 belong to account 2101, W3 to 2102 and W9 to none. A linked account takes
// only its own numbers; an unlinked one takes only a number of no account, or none at all.
TEST_P(GL_Checks_Test, WhichNumberGoesWithWhichAccount) {
  O_Dict* accounts = Get_Dict_By_Id(id_, "ACC");
  ASSERT_NE(accounts, nullptr);
  struct Case {
    const char* name;
    const char* account;
    const char* number;
    T_Logic answer;
    int message;       // the one box shown, 0 for none
    const char* hint;  // the second-language hint after the check
  };
  // Answer and message are independent: 2102 with an empty number shows box 67 and is still
  // accepted, while an unusable account is refused without a box. A linked account's refused
  // number leaves its name in the hint if it exists, as W3 does; an unlinked account's refused
  // number leaves none.
  const Case cases[] = {
      {"linked, its own number", "2101", "W1", kLogicTrue, 0, "Cairo Branch"},
      {"linked, its own number, account code with blanks", " 2101 ", "W2", kLogicTrue, 0, "Alexandria Branch"},
      {"linked, another account's number", "2101", "W3", kLogicFalse, 66, "Paper Supplier"},
      {"linked, a number of no account", "2101", "W9", kLogicFalse, 66, "Free Number"},
      {"linked, empty", "2101", "", kLogicFalse, 67, ""},
      {"linked, a number that does not exist", "2101", "W404", kLogicFalse, -1106, ""},
      {"unlinked with sub-numbers, empty: warned, accepted", "2102", "", kLogicTrue, 67, ""},
      {"unlinked, empty", "2104", "", kLogicTrue, 0, ""},
      {"unlinked, a number of no account", "2102", "W9", kLogicTrue, 0, "Free Number"},
      {"unlinked, a number of an account", "2102", "W1", kLogicFalse, 66, ""},
      {"unlinked, a number of its own all the same", "2102", "W3", kLogicFalse, 66, ""},
      {"not detailed", "11", "W9", kLogicFalse, 0, ""},
      {"held", "2103", "W9", kLogicFalse, 0, ""},
      {"barred to the user", "2104", "W9", kLogicFalse, 0, ""},
      {"no such account", "9999", "W9", kLogicFalse, 0, ""},
      {"no account, a number", "", "W9", kLogicFalse, 0, ""},
      {"both empty", "", "", kLogicTrue, 0, ""},
  };
  use_language(LATIN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    // Emptied so that a hint found after the check was set by this case and not left by the one
    // before.
    gl_id_->Hint().Assign("", "");
    // The bar is tied to the row by its name, so renaming the row means changing this line too.
    // Row "unlinked, empty" uses the same account 2104 without the bar and is accepted.
    if (std::string(c.name) == "barred to the user") accounts->add_user_secured_code("2104");
    gl_id_->SetAsText(c.number);
    O_Flds fields;
    fields.Add_Text_Fld("KEPT", "k");
    EXPECT_EQ(Valid_GL_Id_Control(*gl_id_, c.account, &fields), c.answer);
    // Lifted before the ASSERT below, which could leave the test early and keep 2104 barred in the
    // dictionary.
    accounts->clear_user_secured_codes();
    if (c.message == 0) {
      // The text after << is evaluated only when the expectation fails, so front() is never called
      // on an empty list.
      EXPECT_TRUE(messages_.boxes.empty()) << messages_.boxes.front().text;
    } else {
      ASSERT_EQ(messages_.boxes.size(), 1u);
      EXPECT_NE(messages_.boxes[0].text.find(Num2Text(c.message)), std::string::npos) << messages_.boxes[0].text;
      EXPECT_NE(messages_.boxes[0].text.find(Get_Message_LText(c.message)), std::string::npos)
          << messages_.boxes[0].text;
      EXPECT_EQ(messages_.boxes[0].language, LATIN);
    }
    EXPECT_EQ(gl_id_->Hint().LText(), c.hint);
    // Accepted numbers join the caller's fields, which keep their own.
    const bool joined = c.answer == kLogicTrue && *c.number != '\0';
    // An accepted empty number adds nothing: 2102 with "" answers kLogicTrue, yet ID_ID stays
    // empty, hence the second half of the condition for joined.
    EXPECT_EQ(fields.get_text("ID_ID"), joined ? c.number : "");
    EXPECT_EQ(fields.get_text("KEPT"), "k");
  }
  // Without a field list the check answers the same.
  gl_id_->SetAsText("W1");
  EXPECT_EQ(Valid_GL_Id_Control(*gl_id_, "2101"), kLogicTrue);
}

TEST_P(GL_Checks_Test, MessagesAndHintInTheControlsLanguage) {
  const struct {
    T_Language language;
    const char* suffix;
  } languages[] = {{LATIN, "en"}, {ARABIC, "ar"}};
  for (const auto& l : languages) {
    SCOPED_TRACE(l.suffix);
    use_language(l.language);
    messages_.clear();
    account_->SetAsText("2101");
    gl_id_->SetAsText("W3");
    EXPECT_EQ(Valid_GL_Id_Control(*gl_id_, account_->GetAsText()), kLogicFalse);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].language, l.language);
    const std::string text66 = l.language == LATIN ? Get_Message_LText(66) : Get_Message_AText(66);
    // The box text is in code page 1256 and is converted for the failure output only; the
    // comparison itself uses the raw bytes.
    EXPECT_NE(messages_.boxes[0].text.find(text66), std::string::npos) << Cp1256_To_Utf8(messages_.boxes[0].text);

    // Accepted: the hint in both languages; the names shown for the grab.
    gl_id_->SetAsText("W1");
    // The accepted check fills these fields from the number's record, and Load_Names below takes
    // the names from them.
    O_Flds number;
    ASSERT_EQ(Valid_GL_Id_Control(*gl_id_, "2101", &number), kLogicTrue);
    EXPECT_EQ(gl_id_->Hint().AText(), Utf8_To_Cp1256("فرع القاهرة"));
    EXPECT_EQ(gl_id_->Hint().LText(), "Cairo Branch");
    gl_id_->Load_Names(&number);
    // The account control is never validated in this test, so its names are given by hand.
    O_Flds account;
    account.Add_Text_Fld("ANAME", Utf8_To_Cp1256("العملاء"));
    account.Add_Text_Fld("LNAME", "Customers");
    account_->Load_Names(&account);
    screen_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen_.get()));
    // The hint holds both names at once, whereas the label shows only the one in the control's
    // language.
    EXPECT_EQ(gl_id_->Name_Label()->text(),
              l.language == LATIN ? QString("Cairo Branch") : QString::fromUtf8("فرع القاهرة"));
    grab("gl_id_check_" + std::string(l.suffix));
  }
}

// Each condition is compared as text and then run, so both its exact form and the numbers it lets
// through are covered.
TEST_P(GL_Checks_Test, TheSearchConditionOfferedNumbers) {
  struct Case {
    const char* text;
    const char* filter;
    std::vector<std::string> numbers;
  };
  // An unlinked, unknown or empty account gives the same condition, numbers with an empty
  // GL_AC_ID, which offers W9. In the quoted code the inner quote is doubled, so "21""05" is read
  // back as 21"05 and finds WQ. The last text matches no account as a whole and falls back to the
  // empty code.
  const Case cases[] = {
      {"2101", " DETAILED =\"1\" and GL_AC_ID = \"2101\"", {"W1", "W2"}},
      {"2102", " DETAILED =\"1\" and GL_AC_ID = \"\"", {"W9"}},
      {"7777", " DETAILED =\"1\" and GL_AC_ID = \"\"", {"W9"}},
      {"", " DETAILED =\"1\" and GL_AC_ID = \"\"", {"W9"}},
      // The code is one escaped literal: its quote stays part of it.
      {"21\"05", " DETAILED =\"1\" and GL_AC_ID = \"21\"\"05\"", {"WQ"}},
      {"21\"05\" or \"1\"=\"1", " DETAILED =\"1\" and GL_AC_ID = \"\"", {"W9"}},
  };
  for (const Case& c : cases) {
    // The account code is typed into the GL-id control itself, since the filter takes its code
    // from the control it is given.
    gl_id_->SetAsText(c.text);
    const std::string filter = GL_Ac_Search_Filter(*gl_id_);
    EXPECT_EQ(filter, c.filter) << c.text;
    EXPECT_EQ(offered(filter), c.numbers) << c.text;
  }
}

}  // namespace
}  // namespace vdo
