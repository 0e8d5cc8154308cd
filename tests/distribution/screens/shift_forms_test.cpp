// The cashier-shift screens on both engines, offscreen: opening shows the
// shift and the date it opens on, refuses an unknown number (-1106) and
// any opening while a shift is open (20009); its process opens the shift
// and clears the screen; closing refuses a closed shift (20010) and closes
// an open one; the definition keeps its first date once opened and saves
// the shift with its users; the search screen lists the shifts. Read back
// with plain SQL. Grabs in both languages.
#include "distribution/screens/cash/shift_forms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"
#include "kit/message_recorder.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// Drives the real shift screens against a seeded company and checks them through three channels:
// the controls, the recorded message boxes and the table rows. `make_company` has to run first,
// because the screens look up the shifts it stores. `open` then builds and starts a screen,
// `choose` types a number and validates it, and `Do_Process` acts on the shift last accepted. The
// screens of one test share the same table, so what one writes decides what the next accepts, and
// the steps within a test cannot be reordered freely.
class Shift_Forms_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Pay_Db_Test::SetUp();
    // A fatal failure or skip in the base only returns from the base's own function, so it is
    // checked again here. `ready_` then stays false and `TearDown` leaves the program's date alone
    // instead of overwriting it with an empty `saved_today_`.
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Edit_Columns();
    Register_Search_Forms();
    Register_Distr_Screens();
    // The distribution module's messages and dictionaries, as the program
    // registers them.
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    saved_today_ = Main_Data().Today_Date;
    // A fixed today makes the opening date of a shift without dates predictable: 000002 must offer
    // 2024-06-01.
    Main_Data().Today_Date = "2024-06-01";
    ready_ = true;
  }
  void TearDown() override {
    // The screens were created on the session, so they are destroyed before the base fixture takes
    // its part down.
    forms_.clear();
    if (ready_) Main_Data().Today_Date = saved_today_;
    Pay_Db_Test::TearDown();
  }
  // Each engine has its own block of company numbers: test 1 uses 951 on SQLite and 956 on
  // MariaDB. With n from 1 to 3 the blocks do not meet.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 950 + n : 955 + n); }

  // The three shifts are all closed and differ in their dates, one for each way an opening date is
  // found: a first date only, no date, and an earlier opening.
  void make_company(const std::string& company) {
    make_pay_company(company);
    add_shift("000001", "0", "2024-03-05", "", "الصباحية", "Morning");
    add_shift("000002", "0", "", "", "المسائية", "Evening");
    add_shift("000003", "0", "2023-01-01", "2024-01-31", "الليلية", "Night");
  }
  void add_shift(const std::string& id, const std::string& status, const std::string& init,
                 const std::string& last_open, const char* aname, const char* lname) {
    O_Flds rec;
    rec.Add_Text_Fld("SHIFT_ID", id);
    rec.Add_Text_Fld("ANAME", Utf8_To_Cp1256(aname));
    rec.Add_Text_Fld("LNAME", lname);
    rec.Add_Text_Fld("SHIFT_STATUS", status);
    // An empty date leaves the column out of the insert; `shifts` later reads such a null as an
    // empty string.
    if (!init.empty()) rec.Add_Date_Fld("INIT_DATE", init);
    if (!last_open.empty()) rec.Add_Date_Fld("LAST_OPEN_DATE", last_open);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_SHIFT_TBL", rec), 0) << id;
  }
  // "id|status|last opening" of every shift.
  std::vector<std::string> shifts() {
    std::vector<std::string> rows;
    Db_Result r = select("SELECT SHIFT_ID, SHIFT_STATUS, LAST_OPEN_DATE FROM " + physical("DS_SHIFT_TBL") +
                         " ORDER BY SHIFT_ID");
    // Only the first ten characters of the date are kept, so a value stored with a time part
    // compares the same on either engine.
    for (r.first(); !r.eof(); r.next())
      rows.push_back(r.value(0).text + "|" + r.value(1).text + "|" +
                     (r.value(2).is_null ? "" : r.value(2).text.substr(0, 10)));
    return rows;
  }

  // Builds the screen by its registered class name, as `Form`, and hands it to `forms_`. The
  // returned reference stays valid until `TearDown`, even when later calls grow the vector,
  // because the vector moves the pointers and not the screens.
  template <class Form>
  Form& open(const char* cls, T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, kSession);
    auto* form = dynamic_cast<Form*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // The shift number typed and validated; the answer.
  static T_Logic choose(U_Abs_form& form, const std::string& id) {
    O_Control* key = control(form, "SHIFT_ID");
    key->SetAsText(id);
    return key->DoValidate();
  }
  // The placeholder avoids calling `back()` on an empty list, and a search for a message number in
  // it simply fails.
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  static void grab(QWidget& form, const std::string& name) {
    // Saving an image does not create folders, so the path is made first.
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
  std::string saved_today_;
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Shift_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Shift_Forms_Test, OpeningAndClosingThroughTheScreens) {
  make_company(comp(1));
  auto& opening = open<TP_DS_OPEN_SHIFT>("TP_DS_OPEN_SHIFT", LATIN);
  // number -> accepted, message, date it opens on
  const struct {
    const char* id;
    T_Logic accepted;
    int message;
    const char* open_date;
  } cases[] = {{"9", kLogicFalse, kErr_Code_Not_In_Master, ""},
               {"1", kLogicTrue, 0, "2024-03-05"},
               {"000002", kLogicTrue, 0, "2024-06-01"},
               {"3", kLogicTrue, 0, "2024-02-01"}};
  // Shift 1 was never opened and offers its INIT_DATE, 2024-03-05. Shift 2 has no dates and offers
  // today. Shift 3 was last opened on 2024-01-31 and offers the day after, 2024-02-01, rather than
  // its older INIT_DATE.
  for (const auto& c : cases) {
    // Cleared before each step, so that `last_box` can only show a message of that step.
    messages_.clear();
    EXPECT_EQ(choose(opening, c.id), c.accepted) << c.id;
    if (c.message != 0) EXPECT_NE(last_box().find(std::to_string(c.message)), std::string::npos) << last_box();
    else EXPECT_EQ(control(opening, "OPEN_DATE")->GetAsDate(), c.open_date) << c.id;
  }
  // These values belong to shift 3, the last of the cases; another last case would break them and
  // the process below.
  EXPECT_EQ(control(opening, "NAME")->GetAsText(), "Night");
  EXPECT_EQ(control(opening, "LAST_OPEN_DATE")->GetAsDate(), "2024-01-31");
  EXPECT_EQ(control(opening, "INIT_DATE")->GetAsDate(), "2023-01-01");
  opening.resize(600, 320);
  opening.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&opening));
  grab(opening, "open_shift_en");

  messages_.clear();
  opening.Do_Process(&opening);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  // The process stores the offered date as the last opening and sets the status to 1; the other
  // two rows keep their null dates.
  EXPECT_EQ(shifts(), (std::vector<std::string>{"000001|0|", "000002|0|", "000003|1|2024-02-01"}));
  EXPECT_EQ(control(opening, "SHIFT_ID")->Empty_Data(), kLogicTrue) << "cleared after the process";
  EXPECT_EQ(control(opening, "NAME")->GetAsText(), "");
  // While it is open nothing opens, itself neither.
  for (const char* id : {"1", "3"}) {
    messages_.clear();
    EXPECT_EQ(choose(opening, id), kLogicFalse) << id;
    EXPECT_NE(last_box().find("20009"), std::string::npos) << last_box();
  }

  auto& closing = open<TP_DS_CLOSE_SHIFT>("TP_DS_CLOSE_SHIFT", LATIN);
  messages_.clear();
  // Shift 2 exists but is closed, which gives a different message from the unknown number 9 below.
  EXPECT_EQ(choose(closing, "2"), kLogicFalse);
  EXPECT_NE(last_box().find("20010"), std::string::npos) << last_box();
  messages_.clear();
  EXPECT_EQ(choose(closing, "9"), kLogicFalse);
  EXPECT_NE(last_box().find("1106"), std::string::npos) << last_box();
  messages_.clear();
  ASSERT_EQ(choose(closing, "3"), kLogicTrue) << last_box();
  EXPECT_EQ(control(closing, "SHIFT_STATUS")->GetAsText(), "1");
  closing.Do_Process(&closing);
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  // Closing resets the status only; the last opening date stays.
  EXPECT_EQ(shifts(), (std::vector<std::string>{"000001|0|", "000002|0|", "000003|0|2024-02-01"}));
  // Closed between the check and the process by another station: 20010,
  // nothing written.
  ASSERT_EQ(choose(opening, "3"), kLogicTrue);
  opening.Do_Process(&opening);
  ASSERT_EQ(choose(closing, "3"), kLogicTrue);
  // The closing screen has already accepted shift 3, so only a second check inside its process can
  // refuse it. The update has no condition and closes every shift, which is also what lets the
  // Arabic screen accept shift 1 below.
  ASSERT_TRUE(setup_->execute(Sql_Statement("UPDATE " + physical("DS_SHIFT_TBL") + " SET SHIFT_STATUS = '0'")));
  messages_.clear();
  closing.Do_Process(&closing);
  EXPECT_NE(last_box().find("20010"), std::string::npos) << last_box();

  // The opening screen in Arabic: the key on the right.
  auto& arabic = open<TP_DS_OPEN_SHIFT>("TP_DS_OPEN_SHIFT", ARABIC);
  ASSERT_EQ(choose(arabic, "1"), kLogicTrue) << last_box();
  arabic.resize(600, 320);
  arabic.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&arabic));
  grab(arabic, "open_shift_ar");
  EXPECT_GT(arabic.Get_Control("SHIFT_ID")->geometry().center().x(), arabic.width() / 2);
  // The first English screen is still alive in `forms_` and serves as the mirror image of the
  // Arabic one.
  EXPECT_LT(opening.Get_Control("SHIFT_ID")->geometry().center().x(), opening.width() / 2);
}

TEST_P(Shift_Forms_Test, TheDefinitionKeepsItsFirstDateOnceOpened) {
  make_company(comp(2));
  auto& form = open<TB_DS_SHIFT>("TB_DS_SHIFT", LATIN);
  T_Logic ok = kLogicFalse;
  // The handler is called directly and answers through `ok`. It starts false here and is true
  // before the second call, so each expected answer must have been written by the handler.
  form.INIT_DATEPreValidate(nullptr, ok);
  EXPECT_EQ(ok, kLogicTrue) << "a new shift";
  control(form, "LAST_OPEN_DATE")->SetAsDate("2024-01-31");
  form.INIT_DATEPreValidate(nullptr, ok);
  EXPECT_EQ(ok, kLogicFalse) << "opened before";
  form.resize(600, 470);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  grab(form, "shift_definition_en");

  // A new shift saved with its users. The engine marks the record in use
  // in a system table, made here when missing and never dropped (other
  // tests on the server use it too).
  for (const char* table : {"S_CONCURENCY_TBL"}) {
    const Table_Schema* schema = Find_Table_Schema(table);
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical(table), Table_Schema_Columns(*schema), schema->key), 0);
  }
  // The table was made through `setup_`, so `db_` reads its list of tables again before the save
  // needs it.
  db_->force_Read_Db_Tables();
  form.Clear_Form();
  control(form, "SHIFT_ID")->SetAsText("7");
  messages_.clear();
  // Unlike the opening and closing screens, the definition accepts a number that is not in the
  // table, since that is how a shift is created.
  EXPECT_EQ(control(form, "SHIFT_ID")->DoValidate(), kLogicTrue) << last_box();
  O_Control* name = control(form, "NAME");
  // The name control holds an Arabic and a Latin value; both are set, whatever language the screen
  // shows.
  name->GetAValue()->SetAsText(Utf8_To_Cp1256("الإضافية"));
  name->GetLValue()->SetAsText("Extra");
  control(form, "INIT_DATE")->SetAsDate("2024-07-01");
  O_Grid& users = *form.Users_Grid();
  users.Set_astext("USER_NO", 1, "U1");
  // Grid rows count from 1. The first is there after the clear, the second has to be added before
  // it can be filled.
  users.Add_Empty_Row();
  users.Set_astext("USER_NO", 2, "U2");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // The typed "7" is stored as the six-digit key 000007, in the shift and in its user rows alike.
  EXPECT_EQ(value_of("SELECT LNAME FROM " + physical("DS_SHIFT_TBL") + " WHERE SHIFT_ID = '000007'"), "Extra");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_SHIFT_USERS_TBL") + " WHERE SHIFT_ID = '000007'"), 2);
}

TEST_P(Shift_Forms_Test, TheSearchScreenListsTheShifts) {
  make_company(comp(3));
  // Puts one open shift in the list next to two closed ones.
  ASSERT_TRUE(setup_->execute(Sql_Statement("UPDATE " + physical("DS_SHIFT_TBL") + " SET SHIFT_STATUS = '1' WHERE SHIFT_ID = '000003'")));
  for (T_Language language : {LATIN, ARABIC}) {
    // The form belongs to this pass of the loop, so each language starts from a new one.
    std::unique_ptr<O_Query_Search_Form> form = Create_Query_Search_Form(kSession, "S_DS_SHIFT");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->Set_Lang(language);
    form->Start_Form(form.get());
    O_Query_Search_Grid& grid = *form->Search_grid();
    std::vector<std::string> columns;
    // Columns are numbered from 0, whereas records start at 1, so record 3 below is the last of
    // the three shifts.
    for (int i = 0; i < grid.columncount(); ++i) columns.push_back(grid.get_column(i)->ID());
    EXPECT_EQ(columns, (std::vector<std::string>{"SHIFT_ID", "NAME", "LAST_OPEN_DATE", "SHIFT_STATUS"}));
    ASSERT_EQ(grid.Last_Visible_Record(), 3);
    // The one NAME column shows LNAME or ANAME by language; the Arabic text comes back in code
    // page 1256, as it was stored.
    EXPECT_EQ(grid.Get_astext("NAME", 3), language == LATIN ? "Night" : Utf8_To_Cp1256("الليلية"));
    form->resize(620, 460);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    grab(*form, language == LATIN ? "shift_search_en" : "shift_search_ar");
  }
}

}  // namespace
}  // namespace vdo
