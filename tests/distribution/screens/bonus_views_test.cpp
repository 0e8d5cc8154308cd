// The bonus views on both engines, offscreen: one distributor's net bonus of
// a month with its latest payment (date, centre name, notes) or, unpaid,
// the row's own description; his points by fiscal period between two
// months, the sales three times the total points, across periods 9 and 10.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/value.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/network/pay_rules.h"
#include "distribution/screens/bonus/bonus_views.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network_screens_fixture.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "session/messages.h"
#include "session/periods.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_network::Distr_Screens_Kit;

// Seeds a small company on the engine under test, opens a bonus screen on it, types into the
// controls as a user would and compares what the controls or the grid then show. Both tests keep
// one order: rows first, then the session error cleared, then the form opened, then values entered
// through enter(), whose validation makes the form look its data up. The fixture gives the session
// a temporary folder for the test's length and takes forms, periods and database down in that
// order.
class Bonus_Views_Test : public Distr_Screens_Kit<Pay_Db_Test> {
 protected:
  void SetUp() override {
    Distr_Screens_Kit<Pay_Db_Test>::SetUp();
    // A fatal failure or a skip in the base SetUp returns from that call alone, so it has to be
    // asked for here before the session is touched.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
  }
  void TearDown() override {
    // The forms go first, while the session's periods and the database they were opened on are
    // still there.
    forms_.clear();
    // The periods belong to the session and not to the fixture; left in place, the year set up by
    // one test would still hold in the next.
    Free_Session_Periods(kSession);
    Distr_Screens_Kit<Pay_Db_Test>::TearDown();
  }
  // The letter keeps the two engines' companies apart and the number the tests' own: comp(80) is
  // W80 on SQLite and Y80 on MariaDB.
  std::string comp(int n) const { return (GetParam() == Engine::sqlite ? "W" : "Y") + std::to_string(n); }

  // The text is trimmed so that padding does not decide a comparison. A null control reads as an
  // empty string.
  static std::string text(U_Abs_form& form, const char* name) {
    O_Control* c = control(form, name);
    return c == nullptr ? "" : Trim_Text(c->GetAsText());
  }
  // Sets the value and then validates the control, as leaving the field would; the result is the
  // control's own verdict. With date set, the value is ISO text given to SetAsDate. The control
  // must exist, since its pointer is used directly.
  static T_Logic enter(U_Abs_form& form, const char* name, const std::string& value, bool date = false) {
    O_Control* c = control(form, name);
    if (date) c->SetAsDate(value);
    else c->SetAsText(value);
    return c->DoValidate();
  }

  Temp_Dir folder_{"vdo_bonus_views"};
};

// Every test of the suite runs once for each engine, with the engine in its name.
INSTANTIATE_TEST_SUITE_P(Engines, Bonus_Views_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// March is paid at centre C1 with a remark; April is not paid: its own
// description shows where the payment's notes would.
TEST_P(Bonus_Views_Test, Bonus_Data_Shows_The_Month_And_Its_Latest_Payment) {
  make_pay_company(comp(80));
  add_distr("000001", "", "C1", 1, 1, "000001");
  add_centre("C1", Utf8_To_Cp1256("المركز الأول"), "First centre");
  add_net("000001", "2024-03-01", "1", 150, "0", "", "march", "march");
  add_net("000001", "2024-04-01", "1", 90, "1", "", "held: no ID", "held: no ID");
  // The two payments add up to March's net bonus, 100 + 50 = 150, while the date, centre and notes
  // come from the later one, P2 of 9 April.
  add_paid("P1", "000001", "2024-03-01", "1", 100, "C1", "2024-04-02", "", "first part");
  add_paid("P2", "000001", "2024-03-01", "1", 50, "C1", "2024-04-09", "", "rest");
  session_.error_no = 0;
  auto& form = open<TP_DS_DISTR_BONUS_DATA>("TP_DS_DISTR_BONUS_DATA");

  // Any day of the month will do: the 10th finds the row stored under 2024-03-01. The month is
  // accepted although no distributor has been entered yet.
  ASSERT_EQ(enter(form, "MONTH_DATE", "2024-03-10", true), kLogicTrue)
      << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
  ASSERT_EQ(enter(form, "DISTR_ID", "000001"), kLogicTrue);
  EXPECT_EQ(text(form, "TRANS_AMOUNT"), "150");
  EXPECT_EQ(text(form, "PAID_MONTH_NET_BONUS"), "150");
  // Read as a date, so the comparison does not depend on the display format.
  EXPECT_EQ(control(form, "PAID_DATE")->GetAsDate(), "2024-04-09");
  EXPECT_EQ(text(form, "PAID_SERVICE_CENTER"), "C1");
  EXPECT_EQ(text(form, "PAID_SERVICE_CENTER_NAME"), "First centre");
  // The remark was written in the first language only.
  EXPECT_EQ(control(form, "PAID_NOTES")->GetAValue()->AsText(), "rest");
  // The row's own description stays in its field beside the payment's notes, which read "rest".
  EXPECT_EQ(text(form, "BONUS_NOTES"), "march");

  // The distributor is still in the form, so validating the month alone must reload the row and
  // replace March's payment.
  ASSERT_EQ(enter(form, "MONTH_DATE", "2024-04-10", true), kLogicTrue);
  EXPECT_EQ(text(form, "TRANS_AMOUNT"), "90");
  EXPECT_EQ(control(form, "TRANS_STATUS")->GetAsLogic(), kLogicTrue);
  // An unpaid month shows a paid sum of 0, while its centre is blank.
  EXPECT_EQ(text(form, "PAID_MONTH_NET_BONUS"), "0");
  EXPECT_EQ(text(form, "PAID_NOTES"), "held: no ID");
  EXPECT_EQ(text(form, "PAID_SERVICE_CENTER"), "");

  // A month without a row: told, the row's fields cleared.
  messages_.clear();
  // The refusal is the expected result here; the boxes were cleared just before, so the one
  // examined next comes from this entry.
  EXPECT_EQ(enter(form, "MONTH_DATE", "2024-05-10", true), kLogicFalse);
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_NE(messages_.boxes.back().text.find(Get_Message_LText(kDS_No_Month_Bonus)), std::string::npos)
      << messages_.boxes.back().text;
  EXPECT_EQ(text(form, "TRANS_AMOUNT"), "");
}

// Periods 8 to 11 stored; September to October lists 9 and 10 in order,
// whatever the text order of other periods, with their first dates and
// three times the total points.
TEST_P(Bonus_Views_Test, Bonuses_By_Period_Cross_Nine_To_Ten) {
  make_pay_company(comp(81));
  // The year starts in January with periods 1 to 12 open, so a month's number is its period:
  // September is 009 and October 010. This is set before the form opens.
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetYear_Start("2024-01-01");
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(12);
  // Periods 008 and 011 lie just outside the range asked for, and the row of 000002 lies inside
  // it, so a missing period or distributor filter would show as an extra row.
  const struct {
    const char* distr;
    const char* period;
    int count;
    const char* personal;
    const char* total;
  } stored[] = {{"000001", "008", 3, "10", "100"},  {"000001", "009", 4, "20", "200.5"},
                {"000001", "010", 5, "30", "300"},  {"000001", "011", 6, "40", "400"},
                {"000002", "009", 7, "50", "500"}};
  for (const auto& s : stored) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", s.distr);
    rec.Add_Text_Fld("PERIOD_NO", s.period);
    rec.Add_Num_Fld("GRP_COUNT", s.count);
    rec.Add_Text_Fld("PERSONAL_BP", s.personal);
    rec.Add_Text_Fld("TOTAL_BP", s.total);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_MONTH_CALC_DISTR_TBL", rec), 0) << s.period;
  }
  session_.error_no = 0;
  auto& form = open<TP_DS_DISTR_BONUSES>("TP_DS_DISTR_BONUSES");
  control(form, "DISTR_ID")->SetAsText("000001");
  // The dates widen to whole months: 20 September gives a range starting on the 1st, and 5 October
  // one ending on the 31st.
  ASSERT_EQ(enter(form, "FROM_MONTH", "2024-09-20", true), kLogicTrue);
  ASSERT_EQ(enter(form, "TO_MONTH", "2024-10-05", true), kLogicTrue);
  EXPECT_EQ(text(form, "FROM_PERIOD"), "009");
  EXPECT_EQ(text(form, "TO_PERIOD"), "010");
  EXPECT_EQ(control(form, "FROM_DATE")->GetAsDate(), "2024-09-01");
  EXPECT_EQ(control(form, "TO_DATE")->GetAsDate(), "2024-10-31");
  ASSERT_EQ(form.Fill_Data(), 0);
  O_Grid& grid = *form.Grid();
  std::vector<std::string> rows;
  // Grid rows count from 1, and rows without a period are passed over because the grid may hold
  // blank ones.
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    if (grid.Empty_Cell("PERIOD_NO", row) == kLogicTrue) continue;
    Decimal sales;
    // Parsed and written back, so that the column's number format does not matter.
    EXPECT_EQ(Text2Dec(grid.Get_astext("SALES_AMOUNT", row), sales), 0);
    rows.push_back(grid.Get_astext("PERIOD_NO", row) + "|" + grid.Get_asdate("PERIOD_DATE", row) + "|" +
                   grid.Get_astext("GRP_COUNT", row) + "|" + Dec2Text(sales));
  }
  // The sales come from the total points and not the personal ones: 200.5 × 3 = 601.5 and 300 × 3
  // = 900.
  EXPECT_EQ(rows, (std::vector<std::string>{"009|2024-09-01|4|601.5", "010|2024-10-01|5|900"}));
}

}  // namespace
}  // namespace vdo
