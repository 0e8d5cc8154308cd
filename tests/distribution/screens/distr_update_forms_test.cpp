// The counter's distributor screens on both engines, offscreen, read back
// with plain SQL: the contact and data update screens write only their own
// columns (a status another session changed meanwhile survives), stamp the
// renewal date and clear after the commit; a refused save keeps the screen
// filled; the service centre limits the distributors offered; the mobile
// number test as a table. The sponsor-change request: downline and self
// refused, an upper sponsor accepted, status "10" on save, read-only once
// "20", last month's own bonus limit, hostile remarks kept. Grabs in both
// languages.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/icode.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/network/sponsor_change.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network_screens_fixture.h"
#include "distribution/screens/distributors/distr_update_form.h"
#include "distribution/screens/network/sponsor_request_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/edit_columns.h"
#include "kit/message_recorder.h"
#include "session/messages.h"
#include "session/perms.h"
#include "session/periods.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_network::Distr_Screens_Kit;

// Two dates are at work here: Today_Date is set to 2024-05-10 while the clock stands at
// 2024-05-01. The renewal date a screen stores therefore tells which of the two it took.
class Distr_Update_Forms_Test : public Distr_Screens_Kit<Pay_Db_Test> {
 protected:
  void SetUp() override {
    Distr_Screens_Kit<Pay_Db_Test>::SetUp();
    // After a failed or skipped base set-up nothing has been saved yet. ready_ stays false, and
    // TearDown leaves the globals alone instead of writing back empty copies.
    if (HasFatalFailure() || IsSkipped()) return;
    saved_today_ = Main_Data().Today_Date;
    Main_Data().Today_Date = "2024-05-10";
    saved_prefix_ = DS_Globals().Branch_Prefix;
    ready_ = true;
  }
  void TearDown() override {
    // The screens go first, while the periods, the globals and the base fixture they were opened
    // on still stand.
    forms_.clear();
    if (ready_) {
      Main_Data().Today_Date = saved_today_;
      DS_Globals().Branch_Prefix = saved_prefix_;
      Free_Session_Periods(kSession);
    }
    Distr_Screens_Kit<Pay_Db_Test>::TearDown();
  }
  // Each engine gets its own run of company numbers: comp(1) is 731 on sqlite and 741 on mariadb.
  // Each test takes its own n. Keep n at 10 or below, since comp(11) on sqlite would be 741 again.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 730 + n : 740 + n); }

  // Centres "1" and "2"; root 100001 at "1" with son 100002 (grandson
  // 100004) and son 100003; 200001 a root of centre "2".
  void make_company(const std::string& company) {
    make_pay_company(company);
    // The table S_CONCURENCY_TBL is built here from its registered schema, through the set-up
    // connection. db_ then has to read its list of tables again to learn of it.
    const Table_Schema* in_use = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(in_use, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*in_use), in_use->key), 0);
    db_->force_Read_Db_Tables();
    // With the year starting in January, April is the fourth period. The bonus test relies on this
    // when it stores its amounts under '004'.
    Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
    add_centre("1", "c1", "Centre 1");
    add_centre("2", "c2", "Centre 2");
    // A code is built from the parent's code, so the order is root, son, grandson. The downline
    // refusals are tested against this tree, so the codes must agree with the sponsor ids passed
    // beside them.
    const std::string root = Make_ICode("", 1, "1");
    const std::string son = Make_ICode(root, 1, "1");
    add_distr("100001", "", "1", 1, 1, root);
    add_distr("100002", "100001", "1", 2, 1, son);
    add_distr("100003", "100001", "1", 2, 2, Make_ICode(root, 2, "1"));
    add_distr("100004", "100002", "1", 3, 1, Make_ICode(son, 1, "1"));
    add_distr("200001", "", "2", 1, 2, Make_ICode("", 2, "2"));
    // Every distributor starts with the same mail and telephone. A later check can then tell a
    // written column from an untouched one, and a changed row from its neighbours.
    run_setup("UPDATE " + physical("DS_DISTR_TBL") +
              " SET ANAME = DISTR_ID, LNAME = DISTR_ID, DISTR_STATUS = 'A', E_MAIL = 'old@x', TELEPHONE = '01000000000'");
    session_.error_no = 0;
  }

  // Opens a screen the way the program does, by its registered class name, and returns it ready
  // for typing. The defaults give a user of centre "1" who may not touch other centres'
  // distributors.
  template <class F>
  F& open(const char* cls, const char* centre = "1", const char* any_centre = "0", T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, kSession);
    auto* form = dynamic_cast<F*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    // Ownership passes to forms_, which keeps the screen until TearDown. The returned reference
    // thus holds for the whole test, and several screens can be open side by side.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    form->SetOwner_Module_Id("SA");
    form->Perm().Set_Full_Permission();
    // The update screens' parameters are their own, made with the screen.
    if constexpr (std::is_base_of_v<TP_DS_DISTR_UPDATE, F>) {
      // Both parameters are set before Start_Form, so the screen starts with the centre and the
      // right already in place.
      form->Sa_Params()->Set_Param_Text("DEF_SL_LOC", centre);
      form->Sa_Params()->Set_Param_Text("DS_CAN_UPDATE_DISTR_DATA", any_centre);
    }
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // Typed as a clerk does: the text, then the control's validation.
  static T_Logic type(U_Abs_form& form, const char* name, const std::string& value) {
    O_Control* c = control(form, name);
    c->SetAsText(value);
    return c->DoValidate();
  }
  // Whether the last box told the numbered message.
  bool told(int number) {
    // Number and text must both stand in the same box. Only the last box is looked at, so callers
    // clear messages_ before each case, or a box from an earlier case could answer for this one.
    const std::string box = last_box();
    return box.find(Num2Text(number)) != std::string::npos && box.find(Get_Message_LText(number)) != std::string::npos;
  }


  std::string saved_today_, saved_prefix_;
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Distr_Update_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Distr_Update_Forms_Test, ContactUpdateWritesOnlyItsColumnsAndClears) {
  make_company(comp(1));
  auto& form = open<TP_DS_DISTR_CONTACT_UPDATE>("TP_DS_DISTR_CONTACT_UPDATE");
  // Validating the id is what loads the row: the stored telephone appears on the screen without
  // having been typed.
  ASSERT_EQ(type(form, "DISTR_ID", "100002"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "TELEPHONE")->GetAsText(), "01000000000");
  ASSERT_EQ(type(form, "TELEPHONE", "01234567890"), kLogicTrue) << last_box();
  control(form, "FAX")->SetAsText("01999999999");
  // Another session changes the status and the mail between load and save.
  run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET DISTR_STATUS = 'H', E_MAIL = 'new@x' WHERE DISTR_ID = '100002'");
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(distr_value("100002", "TELEPHONE"), "01234567890") << last_box();
  EXPECT_EQ(distr_value("100002", "FAX"), "01999999999");
  // The screen loaded 'A' and 'old@x' before the other session wrote. A save that wrote back the
  // whole loaded row would bring those values in again, and this check and the next would fail.
  EXPECT_EQ(distr_value("100002", "DISTR_STATUS"), "H");
  EXPECT_EQ(distr_value("100002", "E_MAIL"), "new@x");
  // The day is Today_Date, the 10th, and not the clock's 1st. Only the first ten characters are
  // compared, which leaves out a time part.
  EXPECT_EQ(distr_value("100002", "LAST_RENEWAL_DATE").substr(0, 10), "2024-05-10");
  // A neighbour's row keeps its telephone, so the update was held to the one distributor.
  EXPECT_EQ(distr_value("100003", "TELEPHONE"), "01000000000");
  // Cleared for the next distributor.
  EXPECT_EQ(control(form, "DISTR_ID")->Empty_Data(), kLogicTrue);
}

TEST_P(Distr_Update_Forms_Test, DataUpdateStampsTodayAndARefusedSaveKeepsTheScreen) {
  make_company(comp(2));
  auto& form = open<TP_DS_DISTR_UPDATE>("TP_DS_DISTR_UPDATE");
  ASSERT_EQ(type(form, "DISTR_ID", "100003"), kLogicTrue) << last_box();
  // Quotes, an SQL comment mark, the LIKE signs % and _, and Arabic in code page 1256 must all
  // come back from the table unchanged.
  const std::string hostile = "a\"b' -- 50%_off " + Utf8_To_Cp1256("عنوان");
  control(form, "ADDRESS")->SetAsText(hostile);
  control(form, "E_MAIL")->SetAsText("m@x");
  {
    // The update of the row fails: nothing written, the screen kept.
    Db_Fault_Plan fault(Db_Fault_Point::prepare, 1);
    // The plan fails the first statement prepared while it is in scope. The closing brace ends it,
    // so the second click below runs undisturbed. hit() proves that the save reached the fault;
    // otherwise the unchanged row would prove nothing.
    form.Panel()->click_btn("SYS_BTN_PROCESS");
    EXPECT_TRUE(fault.hit());
  }
  EXPECT_EQ(distr_value("100003", "E_MAIL"), "old@x");
  EXPECT_EQ(control(form, "DISTR_ID")->GetAsText(), "100003");
  EXPECT_EQ(control(form, "E_MAIL")->GetAsText(), "m@x");
  // An error left in the session by the refused save is cleared, so the second click is judged on
  // its own. The screen is not filled again: it saves what it kept.
  session_.error_no = 0;
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(distr_value("100003", "E_MAIL"), "m@x") << last_box();
  EXPECT_EQ(distr_value("100003", "ADDRESS"), hostile);
  // The telephone is shown, not written; the renewal is the clock's day.
  EXPECT_EQ(distr_value("100003", "TELEPHONE"), "01000000000");
  // Today_Date is the 10th, yet the 1st is stored: unlike the contact screen, this one does not
  // take its day from Today_Date.
  EXPECT_EQ(distr_value("100003", "LAST_RENEWAL_DATE").substr(0, 10), "2024-05-01");
}

TEST_P(Distr_Update_Forms_Test, OnlyTheOwnCentresDistributorsUnlessAllowed) {
  make_company(comp(3));
  // A centre holding a quote is a value, not SQL text.
  const std::string odd_centre = "9'x";
  add_centre(odd_centre, "c9", "Centre 9");
  add_distr("900001", "", odd_centre, 1, 3, Make_ICode("", 3, "9"));
  auto& own = open<TP_DS_DISTR_UPDATE>("TP_DS_DISTR_UPDATE", odd_centre.c_str());
  EXPECT_EQ(type(own, "DISTR_ID", "900001"), kLogicTrue) << last_box();
  auto& limited = open<TP_DS_DISTR_UPDATE>("TP_DS_DISTR_UPDATE");
  EXPECT_EQ(type(limited, "DISTR_ID", "200001"), kLogicFalse);
  // The refusal also leaves no record loaded, so there is nothing of the other centre's
  // distributor to save.
  EXPECT_EQ(limited.RecExist(), kLogicFalse);
  // The search is held to the centre through a value of its query.
  O_Flds query_flds;
  // The event has to run before the two checks: it sets the control's condition and puts the
  // centre into query_flds. The SQL text holds only the marker, while the value "1" travels beside
  // it.
  control(limited, "DISTR_ID")->DoSearch_Query_Filter_Event(query_flds);
  EXPECT_EQ(control(limited, "DISTR_ID")->SQL_Where(), "A.SERVICE_CENTER = ##F_SERVICE_CENTER");
  EXPECT_EQ(query_flds.AsText("F_SERVICE_CENTER"), "1");
  auto& any = open<TP_DS_DISTR_UPDATE>("TP_DS_DISTR_UPDATE", "1", "1");
  EXPECT_EQ(type(any, "DISTR_ID", "200001"), kLogicTrue) << last_box();
  O_Flds free_flds;
  control(any, "DISTR_ID")->DoSearch_Query_Filter_Event(free_flds);
  EXPECT_EQ(control(any, "DISTR_ID")->SQL_Where(), "");
  // An unknown distributor.
  EXPECT_EQ(type(any, "DISTR_ID", "777777"), kLogicFalse);
}

TEST_P(Distr_Update_Forms_Test, MobileNumbers) {
  make_company(comp(4));
  auto& form = open<TP_DS_DISTR_CONTACT_UPDATE>("TP_DS_DISTR_CONTACT_UPDATE");
  ASSERT_EQ(type(form, "DISTR_ID", "100002"), kLogicTrue) << last_box();
  // Length and digits both count. 10 and 12 digits are refused, and so are 11 characters with a
  // letter or a blank among them, which a test of length alone would let through.
  const struct {
    const char* phone;
    bool ok;
  } cases[] = {{"", true},           {"01234567890", true}, {"0123456789", false},
               {"012345678901", false}, {"0123456789a", false}, {"01234 67890", false}};
  for (const auto& c : cases) {
    messages_.clear();
    EXPECT_EQ(type(form, "TELEPHONE", c.phone), c.ok ? kLogicTrue : kLogicFalse) << c.phone;
    if (!c.ok) { EXPECT_TRUE(told(kErr_Invalid_Mobile_No)) << c.phone << ": " << last_box(); }
  }
}

TEST_P(Distr_Update_Forms_Test, SponsorRequestRefusesTheDownlineAndHimself) {
  make_company(comp(5));
  auto& form = open<TT_DS_CHANGE_SPONSOR_REQUEST>("TT_DS_CHANGE_SPONSOR_REQUEST");
  ASSERT_EQ(type(form, "Distr_Id", "100002"), kLogicTrue) << last_box();
  // Old sponsor and level are filled from the stored tree, where 100002 stands at level 2 under
  // 100001.
  EXPECT_EQ(control(form, "OLD_SPONSOR_ID")->GetAsText(), "100001");
  EXPECT_EQ(control(form, "Distr_Level")->GetAsText(), "2");
  const struct {
    const char* sponsor;
    bool ok;
  } cases[] = {
      {"100004", false},  // his own son
      {"100002", false},  // himself
      {"100003", true},   // same level, another line
      {"200001", true},   // a root of another centre
      {"100001", true},   // the current sponsor: no move, no test
  };
  // All cases run on one screen, so a refused sponsor must not stop the next one from being typed
  // over it.
  for (const auto& c : cases) {
    messages_.clear();
    EXPECT_EQ(type(form, "NEW_SPONSOR_ID", c.sponsor), c.ok ? kLogicTrue : kLogicFalse) << c.sponsor;
    if (!c.ok) { EXPECT_TRUE(told(kDS_Sponsor_In_Same_Tree)) << c.sponsor << ": " << last_box(); }
  }
  // A sponsor typed before the distributor is tested when he comes.
  auto& late = open<TT_DS_CHANGE_SPONSOR_REQUEST>("TT_DS_CHANGE_SPONSOR_REQUEST");
  // SetAsText without DoValidate leaves the sponsor untested at this point. The test falls to the
  // distributor's own entry: 100004 lies two levels below 100001, so the id is refused there.
  control(late, "NEW_SPONSOR_ID")->SetAsText("100004");
  EXPECT_EQ(type(late, "Distr_Id", "100001"), kLogicFalse);
}

TEST_P(Distr_Update_Forms_Test, SponsorRequestSavedNewThenReadOnlyWhenDone) {
  make_company(comp(6));
  DS_Globals().Branch_Prefix = "";
  auto& form = open<TT_DS_CHANGE_SPONSOR_REQUEST>("TT_DS_CHANGE_SPONSOR_REQUEST");
  ASSERT_EQ(type(form, "Distr_Id", "100004"), kLogicTrue) << last_box();
  ASSERT_EQ(type(form, "NEW_SPONSOR_ID", "100003"), kLogicTrue) << last_box();
  const std::string remarks = "x\"y' -- " + Utf8_To_Cp1256("ملاحظة");
  control(form, "Remarks")->SetAsText(remarks);
  form.Panel()->click_btn("SYS_BTN_SAVE");
  // The table holds only this request, so no condition is needed. The indexes below follow the
  // column order, 0 for the number up to 5 for LNAME, where the remarks of this LATIN screen are
  // stored.
  Db_Result r = select("SELECT DS_CHANGE_SPONSOR_REQUEST, STATUS, DISTR_ID, NEW_SPONSOR_ID, SERVICE_CENTER, LNAME FROM " +
                       physical("DS_CHANGE_SPONSOR_REQUEST_TBL"));
  ASSERT_EQ(r.record_count(), 1) << last_box();
  // The test never types a number; the save gives one. It is read back here to open the same
  // request on a second screen.
  const std::string number = r.value(0).text;
  EXPECT_EQ(r.value(1).text, "10");
  EXPECT_EQ(r.value(2).text, "100004");
  EXPECT_EQ(r.value(3).text, "100003");
  EXPECT_EQ(r.value(4).text, control(form, "SERVICE_CENTER")->GetAsText());
  EXPECT_EQ(r.value(5).text, remarks);

  // Carried out by the change-sponsor run: shown, not changed.
  run_setup("UPDATE " + physical("DS_CHANGE_SPONSOR_REQUEST_TBL") + " SET STATUS = '20'");
  auto& done = open<TT_DS_CHANGE_SPONSOR_REQUEST>("TT_DS_CHANGE_SPONSOR_REQUEST");
  ASSERT_EQ(type(done, "DS_CHANGE_SPONSOR_REQUEST", number), kLogicTrue) << last_box();
  EXPECT_EQ(control(done, "Distr_Id")->GetAsText(), "100004");
  // Only the request's status was changed by SQL, the distributor himself was not moved, so his
  // sponsor is still 100002.
  EXPECT_EQ(control(done, "OLD_SPONSOR_ID")->GetAsText(), "100002");
  EXPECT_FALSE(done.Panel()->btn_enable("SYS_BTN_SAVE"));
  EXPECT_FALSE(done.Panel()->btn_enable("SYS_BTN_DELETE"));
}

TEST_P(Distr_Update_Forms_Test, SponsorRequestAfterLastMonthsOwnBonus) {
  make_company(comp(7));
  // The clock stands at 2024-05-01: last month is April, period 004.
  const auto bonus = [&](const char* distr, const char* amount) {
    // The distributor's id also serves as S_SERIAL, which is unique here because each distributor
    // gets one row. The amount goes in unquoted, as a number.
    run_setup("INSERT INTO " + physical("DS_MONTH_CALC_DISTR_TBL") + " (S_SERIAL, DISTR_ID, PERIOD_NO, PD_BONUS_ACTUAL) VALUES ('" +
              std::string(distr) + "', '" + distr + "', '004', " + amount + ")");
  };
  // 21 and 20.99 stand on either side of the limit: 100002 is refused and 100003 passes. The 500
  // of 100001 is there to show that a sponsor's bonus does not count against those below him, such
  // as 100004, who has no row.
  bonus("100002", "21");
  bonus("100003", "20.99");
  bonus("100001", "500");
  auto& form = open<TT_DS_CHANGE_SPONSOR_REQUEST>("TT_DS_CHANGE_SPONSOR_REQUEST");
  EXPECT_EQ(type(form, "Distr_Id", "100002"), kLogicFalse);
  EXPECT_TRUE(told(kErr_Invalid_Data)) << last_box();
  EXPECT_EQ(type(form, "Distr_Id", "100003"), kLogicTrue) << last_box();
  // Another distributor's 500 is not this one's.
  EXPECT_EQ(type(form, "Distr_Id", "100004"), kLogicTrue) << last_box();
}

TEST_P(Distr_Update_Forms_Test, ScreensInBothLanguages) {
  // The engine makes no difference to the pictures, so they are taken once.
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "one set of pictures";
  make_company(comp(8));
  for (const T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "_ar" : "_en";
    auto& update = open<TP_DS_DISTR_UPDATE>("TP_DS_DISTR_UPDATE", "1", "0", language);
    ASSERT_EQ(type(update, "DISTR_ID", "100002"), kLogicTrue) << last_box();
    // The grab comes after the id is validated, so the picture shows a filled screen.
    grab(update, "distr_update" + suffix);
    auto& contact = open<TP_DS_DISTR_CONTACT_UPDATE>("TP_DS_DISTR_CONTACT_UPDATE", "1", "0", language);
    ASSERT_EQ(type(contact, "DISTR_ID", "100002"), kLogicTrue) << last_box();
    grab(contact, "distr_contact_update" + suffix);
    auto& request = open<TT_DS_CHANGE_SPONSOR_REQUEST>("TT_DS_CHANGE_SPONSOR_REQUEST", "1", "0", language);
    ASSERT_EQ(type(request, "Distr_Id", "100004"), kLogicTrue) << last_box();
    ASSERT_EQ(type(request, "NEW_SPONSOR_ID", "100003"), kLogicTrue) << last_box();
    grab(request, "sponsor_request" + suffix);
  }
}

}  // namespace
}  // namespace vdo
