// The network maintenance screens on both engines, offscreen, read back with
// plain SQL, questions answered by the message recorder: the code correction
// screen's "Fill" twice shows the same counts and writes nothing, its process
// writes the corrected rows and says -2002, a failed save (the work table
// gone, a refused commit) shows its number and leaves everything as it was;
// the rebuild screen (all or one down-line, "No", a refused write), the level
// rebuild (-2002, -2003, a level below 1) and the removal of inactive
// distributors (removed and rebuilt, a date in no period, a negative limit)
// and the change-sponsor run (the open requests filled, moved and marked
// done; a cycle two rows would close stops and rolls the run back, naming
// the row). Grabs in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/edit.h"
#include "controls/panels/buttons.h"
#include "core/number.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/icode.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/network_screens_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network/change_sponsor_form.h"
#include "distribution/screens/network/icode_correct_form.h"
#include "distribution/screens/network/network_maint_forms.h"
#include "controls/edits/check_box.h"
#include "session/periods.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "core/codec.h"
#include "distribution/network/network_queries.h"
#include "distribution/network/sponsor_change.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/messages.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;

// Adds nothing to the shared fixture; the tests need a class of their own name so that TEST_P and
// the instantiation below bind to this suite alone. Each test hands comp() a different number, 1
// to 10, so no two of them ask for the same company.
class Network_Maint_Screens_Test : public testing_network::Network_Screens_Test {};

// Every TEST_P body runs once per engine, so expected values must hold on both. The two picture
// tests skip themselves on MariaDB.
INSTANTIATE_TEST_SUITE_P(Engines, Network_Maint_Screens_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// Compares the distributor rows and the work table around each step: two fills must leave both as
// they were, and only the process may change them. The three faults found by the fill (wrong = 3)
// must come back as three saved rows and three rows in the work table.
TEST_P(Network_Maint_Screens_Test, CorrectionFillsTwiceThenSavesInTheProcess) {
  make_company(comp(1));
  const auto before = rows();
  auto& form = open<TP_DS_Remove_Icode_Duplicate>("TP_DS_Remove_Icode_Duplicate");
  ASSERT_NO_FATAL_FAILURE(fill(form));
  // Kept for the comparison after the second fill: counters that were added to instead of started
  // afresh would then show 12 loaded, not 6.
  const std::vector<std::string> first = counters(form);
  // loaded, outside the sponsor's code, duplicate, level, order, wrong, saved
  EXPECT_EQ(first, (std::vector<std::string>{"6", "1", "0", "1", "1", "3", "0"}));
  // Start and end are compared with one exact time, so the test relies on a clock that stands
  // still during the run.
  EXPECT_EQ(text(form, "LOAD_START_TIME"), "10:00:00");
  EXPECT_EQ(text(form, "LOAD_END_TIME"), "10:00:00");
  ASSERT_NO_FATAL_FAILURE(fill(form));
  EXPECT_EQ(counters(form), first);
  EXPECT_EQ(rows(), before) << "a fill writes nothing";
  EXPECT_EQ(temp_count(), 0);

  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(text(form, "SAVED_COUNT"), "3");
  EXPECT_EQ(text(form, "SAVE_END_TIME"), "10:00:00");
  // A code grows by five digits a level: 01001 for the top, 0100101003 for its third son. 300006
  // hangs under 300003, whose code is 0100101002, and so gets 0100101002 followed by 01001.
  EXPECT_EQ(distr_value("300004", "ICODE"), "0100101003");
  // Only the first character is compared, so that a number read back with decimals, such as 3.00,
  // passes as well as a plain 3.
  EXPECT_EQ(distr_value("300004", "DISTR_ORDER").substr(0, 1), "3");
  EXPECT_EQ(distr_value("300005", "DISTR_LEVEL").substr(0, 1), "3");
  EXPECT_EQ(distr_value("300006", "ICODE"), "010010100201001");
  EXPECT_EQ(temp_count(), 3);
  EXPECT_EQ(session_.depth, 0);
}

// The refused commit comes first because the work table must still exist for temp_count() to show
// that its rows went back too. Once the table is dropped, only the distributor rows can be
// compared.
TEST_P(Network_Maint_Screens_Test, AFailedCorrectionShowsItsNumberAndKeepsEverything) {
  make_company(comp(2));
  const auto before = rows();
  auto& form = open<TP_DS_Remove_Icode_Duplicate>("TP_DS_Remove_Icode_Duplicate");
  // The commit refused.
  messages_.clear();
  {
    // The plan lives only inside this block, so the reads below run after it is gone. hit() proves
    // that the process really got as far as the commit; without it, a process that stopped earlier
    // would pass as well.
    Db_Fault_Plan plan(Db_Fault_Point::commit, 1);
    form.Panel()->click_btn("SYS_BTN_PROCESS");
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_FALSE(told(kMsg_Operation_Done)) << last_box();
  // Asks only that some box was shown, without fixing its text, which leaves room for the two
  // engines to report different numbers.
  EXPECT_NE(last_box(), "<none>");
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(temp_count(), 0);
  EXPECT_EQ(session_.depth, 0);
  // The work table gone: the database layer's number.
  run_setup("DROP TABLE " + physical("DS_DISTR_TEMP_TBL"));
  messages_.clear();
  // Clears any number left by the refused commit, so that the second failure is judged on its own.
  session_.error_no = 0;
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_FALSE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_NE(last_box(), "<none>");
  EXPECT_EQ(rows(), before);
}

// Each screen is brought to a filled state before its picture, but no process is run, so the
// Arabic round starts from the same data as the English one.
TEST_P(Network_Maint_Screens_Test, ScreensInBothLanguages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "one set of pictures";
  make_company(comp(3));
  for (const T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "_ar" : "_en";
    auto& correction = open<TP_DS_Remove_Icode_Duplicate>("TP_DS_Remove_Icode_Duplicate", language);
    ASSERT_NO_FATAL_FAILURE(fill(correction));
    grab(correction, "icode_correct" + suffix);
    auto& rebuild = open<TP_ICODE_UPDATE>("TP_ICODE_UPDATE", language);
    // The text is set from code, so the test calls DoValidate itself; the validation is what
    // brings the distributor's level and code onto the screen.
    control(rebuild, "DISTR_ID")->SetAsText("300003");
    ASSERT_EQ(control(rebuild, "DISTR_ID")->DoValidate(), kLogicTrue) << last_box();
    grab(rebuild, "icode_update" + suffix);
    grab(open<TP_DS_BUILD_LEVEL_ICODE>("TP_DS_BUILD_LEVEL_ICODE", language), "build_level_icode" + suffix);
    auto& removal = open<TP_DS_REMOVE_TERMINATE_DISTR>("TP_DS_REMOVE_TERMINATE_DISTR", language);
    control(removal, "TO_DATE")->SetAsDate("2024-02-01");
    control(removal, "MAX_BP")->SetAsText("100");
    grab(removal, "remove_terminate_distr" + suffix);
  }
}

// The order of the runs matters. "No" and the refused write come first and must leave the faulty
// codes in place; then one down-line is rebuilt while the rest is still wrong, which is how the
// test can tell that the rest was not touched; the whole network comes last.
TEST_P(Network_Maint_Screens_Test, RebuildScreenRunsTheWholeNetworkOrOneDownLine) {
  make_company(comp(4));
  const auto before = rows();
  auto& form = open<TP_ICODE_UPDATE>("TP_ICODE_UPDATE");
  // This screen does not offer the usual process button; its runs are started through click_own().
  EXPECT_FALSE(form.Panel()->Button("SYS_BTN_PROCESS")->isVisible());
  O_Control* id = control(form, "DISTR_ID");
  id->SetAsText("300003");
  ASSERT_EQ(id->DoValidate(), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "DISTR_LEVEL")->GetAsText(), "2");
  EXPECT_EQ(control(form, "ICODE")->GetAsText(), "0100101002");
  auto* all = dynamic_cast<O_CHECKBOX*>(form.Get_Control("ALL_DISTR"));
  ASSERT_NE(all, nullptr);
  all->SetChecked(true);
  // Setting the state from code is followed by an explicit Do_Change, the handler under test:
  // ticking empties and locks the distributor field, unticking unlocks it.
  all->Do_Change();
  EXPECT_EQ(id->Empty_Data(), kLogicTrue);
  EXPECT_FALSE(id->isEnabled());
  all->SetChecked(false);
  all->Do_Change();
  EXPECT_TRUE(id->isEnabled());
  id->SetAsText("X9");
  EXPECT_EQ(id->DoValidate(), kLogicFalse) << "not a distributor";

  // "No": nothing runs.
  id->SetAsText("300003");
  ASSERT_EQ(id->DoValidate(), kLogicTrue) << last_box();
  messages_.clear();
  // The answer has to be waiting before the click, since the question is asked and answered inside
  // it.
  messages_.answer(kLogicFalse);
  ASSERT_NO_FATAL_FAILURE(click_own(form));
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(messages_.boxes.size(), 1u) << "the question alone";

  // A write refused: the run's message, every code as before.
  messages_.clear();
  messages_.answer(kLogicTrue);
  {
    Db_Fault_Plan plan(Db_Fault_Point::prepare, 3);
    ASSERT_NO_FATAL_FAILURE(click_own(form));
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(rows(), before);
  // Box 0 is the question and box 1 the run's own message; at least one more must follow it.
  ASSERT_GE(messages_.boxes.size(), 3u);
  EXPECT_EQ(messages_.boxes[1].text, "Error in saving data");
  EXPECT_FALSE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(session_.depth, 0);

  // B's down-line alone: B1 rebuilt under B, C (outside it) untouched.
  messages_.clear();
  // The field still holds 300003 and the box is unticked, so this run is limited to that
  // down-line. 300004 keeps its wrong code here and gets the right one only in the next run.
  messages_.answer(kLogicTrue);
  ASSERT_NO_FATAL_FAILURE(click_own(form));
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(distr_value("300006", "ICODE"), "010010100201001");
  const auto partial = rows();
  for (const char* outside : {"300001", "300002", "300003", "300004", "300005"})
    EXPECT_EQ(partial.at(outside), before.at(outside)) << outside;

  // No distributor and all unchecked: the whole network.
  id->Clear_Data();
  messages_.clear();
  messages_.answer(kLogicTrue);
  ASSERT_NO_FATAL_FAILURE(click_own(form));
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  // The codes ending in 01001 and 01002 under the top belong to 300002 and 300003, so 300004 gets
  // the next one, 01003.
  EXPECT_EQ(distr_value("300004", "ICODE"), "0100101003");
  EXPECT_EQ(distr_value("300005", "DISTR_LEVEL").substr(0, 1), "3");
  EXPECT_EQ(box_texts().front(), "The System Will Build The Internal Code .. Are you Sure ?");
}

TEST_P(Network_Maint_Screens_Test, LevelRebuildSaysDoneOrNotDone) {
  make_company(comp(5));
  // Leaves of level 2 under R that clash: C with A (A has a son, so keeps
  // its code).
  auto& form = open<TP_DS_BUILD_LEVEL_ICODE>("TP_DS_BUILD_LEVEL_ICODE");
  EXPECT_EQ(control(form, "DISTR_LEVEL")->GetAsText(), "2");
  // A level below 1: refused before the question.
  control(form, "DISTR_LEVEL")->SetAsText("0");
  messages_.clear();
  ASSERT_NO_FATAL_FAILURE(click_own(form));
  EXPECT_TRUE(told(kErr_Invalid_Data)) << last_box();
  // One box means that the refusal came without the question being asked.
  EXPECT_EQ(messages_.boxes.size(), 1u);

  control(form, "DISTR_LEVEL")->SetAsText("2");
  const auto before = rows();
  messages_.clear();
  messages_.answer(kLogicTrue);
  {
    Db_Fault_Plan plan(Db_Fault_Point::prepare, 2);
    ASSERT_NO_FATAL_FAILURE(click_own(form));
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_TRUE(told(kMsg_Operation_Not_Done)) << last_box();
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(session_.depth, 0);

  messages_.clear();
  messages_.answer(kLogicTrue);
  ASSERT_NO_FATAL_FAILURE(click_own(form));
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  // insert() reports false for a code already in the set, so the loop fails on the first son that
  // shares a code with an earlier one. Which free code a moved son gets is left open; only
  // 300002's is fixed.
  std::set<std::string> codes;
  for (const char* son : {"300002", "300003", "300004"})
    EXPECT_TRUE(codes.insert(distr_value(son, "ICODE")).second) << son;
  EXPECT_EQ(distr_value("300002", "ICODE"), "0100101001") << "a sponsor keeps his code";
}

TEST_P(Network_Maint_Screens_Test, RemovalTakesTheInactiveAndRebuildsInOneProcess) {
  make_pay_company(comp(6));
  // Opens periods 1 to 12 of a year starting 2024-01-01, so that 2024-02-01 falls in a period and
  // 2031-02-01 does not.
  TO_Periods* periods = Get_Session_Periods(kSession, "SA");
  periods->SetYear_Start("2024-01-01");
  periods->SetStart_Open(1);
  periods->SetFirst_Open(1);
  periods->SetLast_Open(12);
  // X bought little and goes; its sons Y and Z move up to S beside W.
  add_distr("S", "", "1", 1, 1, "01001");
  add_distr("W", "S", "1", 2, 2, "0100101002");
  add_distr("X", "S", "1", 2, 1, "0100101001");
  add_distr("Y", "X", "1", 3, 1, "010010100101001");
  add_distr("Z", "X", "1", 3, 2, "010010100101002");
  // X's 10 lies below the limit of 100 used later, while the 500 of W, Y and Z lies above it.
  add_invoice("X", "2024-03-05", 10);
  for (const char* buyer : {"W", "Y", "Z"}) add_invoice(buyer, "2024-03-01", 500);
  session_.error_no = 0;
  const auto before = rows();
  auto& form = open<TP_DS_REMOVE_TERMINATE_DISTR>("TP_DS_REMOVE_TERMINATE_DISTR");

  // A negative limit: its number, nothing removed.
  control(form, "TO_DATE")->SetAsDate("2024-02-01");
  control(form, "MAX_BP")->SetAsText("-1");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kErr_Negative_Value)) << last_box();
  EXPECT_EQ(rows(), before);
  // A date in no period: nobody goes, nothing is rebuilt.
  control(form, "TO_DATE")->SetAsDate("2031-02-01");
  // A valid limit is put back so that the date alone decides the outcome of this run.
  control(form, "MAX_BP")->SetAsText("100");
  messages_.clear();
  session_.error_no = 0;
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(rows(), before) << last_box();

  control(form, "TO_DATE")->SetAsDate("2024-02-01");
  messages_.clear();
  session_.error_no = 0;
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(distr_value("X", "DISTR_ID"), "<none>");
  EXPECT_EQ(distr_value("Y", "SPONSOR_ID"), "S");
  // Y takes the code that X gave up, 0100101001. Z gets 0100101003, which leaves 0100101002 to W,
  // who had it before.
  EXPECT_EQ(distr_value("Y", "ICODE"), "0100101001");
  EXPECT_EQ(distr_value("Z", "ICODE"), "0100101003");
  EXPECT_EQ(session_.depth, 0);
}

// The six requests cover each way a request can be treated. R02 and R03 also depend on each other:
// 400004 becomes a sponsor and is itself moved in the same run.
TEST_P(Network_Maint_Screens_Test, ChangeSponsorCarriesOutTheOpenRequests) {
  make_sponsor_tree(comp(7));
  add_request("R01", "400005", "400003");
  add_request("R02", "400007", "400004");
  add_request("R03", "400004", "400002");
  add_request("R04", "400003", "400001") /* the current sponsor: skipped, stays open */;
  add_request("R05", "400006", "400004", "10", "1") /* void */;
  add_request("R06", "400006", "400003", "20") /* done */;
  auto& form = open<TP_DS_CHANGE_SPONSOR>("TP_DS_CHANGE_SPONSOR");
  ASSERT_NO_FATAL_FAILURE(fill_requests(form));
  O_Grid& grid = *form.Grid();
  std::vector<std::string> filled = grid_distrs(form);
  // Sorted because the order of the filled rows is not under test here.
  std::sort(filled.begin(), filled.end());
  EXPECT_EQ(filled, (std::vector<std::string>{"400003", "400004", "400005", "400007"})) << "open, not void";
  // Grid rows count from 1, so 0 can stand for "not found".
  int a1 = 0;
  for (int row = 1; row <= grid.Row_Count(); ++row)
    if (grid.Get_astext("DISTR_ID_COL", row) == "400005") a1 = row;
  ASSERT_GT(a1, 0);
  EXPECT_EQ(grid.Get_ltext("DISTR_ID_COL_NAME", a1), "Ahmed");
  EXPECT_EQ(grid.Get_atext("DISTR_ID_COL_NAME", a1), Utf8_To_Cp1256("أحمد"));
  EXPECT_EQ(grid.Get_astext("DISTR_LEVEL", a1), "3");
  EXPECT_EQ(grid.Get_astext("DISTR_SPONSOR_ID_COL", a1), "400002");
  EXPECT_EQ(grid.Get_astext("DISTR_SPONSOR_LEVEL", a1), "2");
  EXPECT_EQ(grid.Get_ltext("NEW_SPONSOR_ID_COL_NAME", a1), "Badr");
  EXPECT_EQ(grid.Get_astext("NEW_SPONSOR_ICODE_COL", a1), "0100101002");
  EXPECT_EQ(grid.Get_astext("DISTR_COUNT_COL", a1),
            std::to_string(Count_Downline(kSession, "010010100101001")));
  // The count leaves out the distributor himself: below 400005 there is only 400006.
  EXPECT_EQ(grid.Get_astext("DISTR_COUNT_COL", a1), "1");

  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(distr_value("400005", "SPONSOR_ID"), "400003");
  // 400005 ends on level 3, so his code has 15 digits. His son's code must begin with it, which
  // shows that the down-line moved along.
  EXPECT_EQ(distr_value("400006", "ICODE").substr(0, 15), distr_value("400005", "ICODE"));
  EXPECT_EQ(distr_value("400007", "SPONSOR_ID"), "400004");
  EXPECT_EQ(distr_value("400004", "SPONSOR_ID"), "400002");
  EXPECT_EQ(distr_value("400003", "SPONSOR_ID"), "400001");
  for (const char* done : {"R01", "R02", "R03", "R06"}) EXPECT_EQ(request_status(done), "20") << done;
  // R04 was listed but changed nothing, and R05 was never listed, so both keep their status.
  for (const char* open_one : {"R04", "R05"}) EXPECT_EQ(request_status(open_one), "10") << open_one;
  EXPECT_TRUE(grid_distrs(form).empty()) << "cleared after the commit";
  EXPECT_EQ(session_.depth, 0);
}

TEST_P(Network_Maint_Screens_Test, ChangeSponsorRunStopsAtACycleAndKeepsEverything) {
  make_sponsor_tree(comp(8));
  const auto before = rows();
  auto& form = open<TP_DS_CHANGE_SPONSOR>("TP_DS_CHANGE_SPONSOR");
  O_Grid& grid = *form.Grid();
  // The cell refuses a sponsor in the distributor's own down-line.
  ASSERT_EQ(type_cell(grid, "DISTR_ID_COL", 1, "400002"), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_astext("DISTR_COUNT_COL", 1), "2");
  EXPECT_EQ(grid.Get_astext("DISTR_SPONSOR_ID_COL", 1), "400001");
  messages_.clear();
  EXPECT_EQ(type_cell(grid, "NEW_SPONSOR_ID_COL", 1, "400006"), kLogicFalse);
  EXPECT_TRUE(told(kDS_Sponsor_In_Same_Tree)) << last_box();
  // An unknown distributor.
  messages_.clear();
  EXPECT_EQ(type_cell(grid, "NEW_SPONSOR_ID_COL", 1, "499999"), kLogicFalse);
  EXPECT_NE(last_box(), "<none>");

  // Each request alone is sound; the second closes a cycle once the first
  // has moved A under B: B would go under A1.
  add_request("Q01", "400002", "400003");
  add_request("Q02", "400003", "400005");
  add_request("Q03", "400004", "400007");
  // Drops the row typed above, so that the grid holds the requests alone.
  grid.Init_Data();
  ASSERT_NO_FATAL_FAILURE(fill_requests(form));
  // Compared unsorted, unlike in the test before: the message below names row 2, and that row is
  // emptied later, so 400003 must stand exactly there.
  ASSERT_EQ(grid_distrs(form), (std::vector<std::string>{"400002", "400003", "400004"}));
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_FALSE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_TRUE(told(kDS_Sponsor_In_Same_Tree)) << last_box();
  EXPECT_NE(last_box().find("line no : 2 : 400003 Badr"), std::string::npos) << last_box();
  EXPECT_EQ(rows(), before) << "every move rolled back";
  // Q01 had been sound and Q03 stands after the fault, yet both stay open: the run is carried out
  // whole or not at all.
  for (const char* id : {"Q01", "Q02", "Q03"}) EXPECT_EQ(request_status(id), "10") << id;
  EXPECT_EQ(grid_distrs(form), (std::vector<std::string>{"400002", "400003", "400004"})) << "the rows stay for another try";
  EXPECT_EQ(session_.depth, 0);

  // The faulty row emptied: an empty row is skipped, the others go through.
  grid.Set_astext("DISTR_ID_COL", 2, "");
  messages_.clear();
  session_.error_no = 0;
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(distr_value("400002", "SPONSOR_ID"), "400003");
  EXPECT_EQ(distr_value("400004", "SPONSOR_ID"), "400007");
  EXPECT_EQ(request_status("Q01"), "20");
  // Its row was emptied, so the request was not carried out and stays open for a later fill.
  EXPECT_EQ(request_status("Q02"), "10");
  EXPECT_EQ(request_status("Q03"), "20");
}

TEST_P(Network_Maint_Screens_Test, ChangeSponsorRequestCarriedOutElsewhereRollsTheRunBack) {
  make_sponsor_tree(comp(9));
  add_request("P01", "400005", "400003");
  add_request("P02", "400004", "400002");
  const auto before = rows();
  auto& form = open<TP_DS_CHANGE_SPONSOR>("TP_DS_CHANGE_SPONSOR");
  ASSERT_NO_FATAL_FAILURE(fill_requests(form));
  // Another station carries out the second request after the fill.
  run_setup("UPDATE " + physical("DS_CHANGE_SPONSOR_REQUEST_TBL") +
            " SET STATUS = '20' WHERE DS_CHANGE_SPONSOR_REQUEST = 'P02'");
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kErr_Rec_Changed)) << last_box();
  EXPECT_EQ(rows(), before);
  // P01 was sound in itself, but it goes back together with the run.
  EXPECT_EQ(request_status("P01"), "10");
}

// The requests are filled but not processed, so they are still open when the second language fills
// its grid.
TEST_P(Network_Maint_Screens_Test, ChangeSponsorInBothLanguages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "one set of pictures";
  make_sponsor_tree(comp(10));
  add_request("G01", "400005", "400003");
  add_request("G02", "400004", "400002");
  for (const T_Language language : {LATIN, ARABIC}) {
    auto& form = open<TP_DS_CHANGE_SPONSOR>("TP_DS_CHANGE_SPONSOR", language);
    ASSERT_NO_FATAL_FAILURE(fill_requests(form));
    grab(form, std::string("change_sponsor") + (language == ARABIC ? "_ar" : "_en"));
  }
}

}  // namespace
}  // namespace vdo
