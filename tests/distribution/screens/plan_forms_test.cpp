// The bonus plan's screens on both engines, offscreen, read back with plain
// SQL, messages taken by the recorder:
//   - the ladders: the whole-ladder check as a table; a second row stored
//     from one above the first row's end whatever was typed; a ratio typed
//     into a row whose end is not above the previous end refused (-1108);
//     a first row raised above the second refused by the process on row 2
//     with nothing saved; group, unit and gift codes in cells checked
//     (-1106), empty accepted; the gift ladder the same;
//   - the bonus unit's entry rules as a table, and the screen following
//     them; a level other than 0 makes the distribution "Group";
//   - the distributor type: "OR" in every row and never stored, its groups
//     checked, its rows saved with it;
//   - the oracle: a plan entered through the seven screens and the same
//     plan written by SQL load alike through the bonus run's loaders and
//     give the same month rows;
//   - grabs of every screen and one search screen in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/edit.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/status.h"
#include "data/schema.h"
#include "data/session_trans.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/bonus_ladders.h"
#include "distribution/network/month_bonus_fixture.h"
#include "distribution/network/plan_records.h"
#include "distribution/screens/bonus/month_run.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network_screens_fixture.h"
#include "distribution/screens/plan/ladder_forms.h"
#include "distribution/screens/plan/plan_master_forms.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "modules/detail_class.h"
#include "session/messages.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Month_Bonus_Db_Test;
using testing_distr::One_Connection_Trans;
using Texts = std::vector<std::string>;

// ---- The whole-ladder check ----------------------------------------------------------------

TEST(Check_Ladder, StartsFollowTheEndsAndTheFirstBadRowIsNamed) {
  // rows (from-to) -> status, bad row, starts
  const struct {
    // bad is an index counted from 0, and -1 means no row is at fault. The starts are listed only
    // for accepted ladders.
    const char* name;
    std::vector<T_Ladder_Row> rows;
    int status;
    int bad;
    Texts starts;
  } cases[] = {
      {"empty", {}, 0, -1, {}},
      {"one row keeps its start", {{"5", "100"}}, 0, -1, {"5"}},
      {"later rows start one above", {{"1", "100"}, {"7", "200"}, {"", "300.5"}}, 0, -1, {"1", "101", "201"}},
      {"an end not above the previous", {{"1", "100"}, {"101", "100"}}, kErr_Invalid_Data, 1, {}},
      {"row 1 raised above row 2", {{"1", "300"}, {"101", "200"}, {"201", "400"}}, kErr_Invalid_Data, 1, {}},
      {"an empty end after the first", {{"1", "100"}, {"101", ""}}, kErr_Invalid_Data, 1, {}},
      {"an end that is no number", {{"1", "100"}, {"101", "2x0"}}, kErr_Invalid_Data, 1, {}},
      {"row 1 starting above its end", {{"150", "100"}}, kErr_Invalid_Data, 0, {}},
      {"row 1 start no number", {{"a", "100"}}, kErr_Invalid_Data, 0, {}},
  };
  for (const auto& c : cases) {
    std::vector<Decimal> starts;
    // A value that no case expects, so a check that returned without setting bad would fail here.
    int bad = -7;
    EXPECT_EQ(Check_Ladder(c.rows, starts, bad), c.status) << c.name;
    EXPECT_EQ(bad, c.bad) << c.name;
    // For a refused ladder the starts are not looked at; their content after a failure is not part
    // of what is tested.
    if (c.status != 0) continue;
    Texts shown;
    // Compared as text so a failure prints readable rows. In the third case the typed starts "7"
    // and "" are ignored: 100 + 1 gives "101" and 200 + 1 gives "201", while row 1 keeps its "1".
    for (Decimal d : starts) shown.push_back(Dec2Text(d));
    EXPECT_EQ(shown, c.starts) << c.name;
  }
}

// ---- The bonus unit's entry rules ----------------------------------------------------------

TEST(Bonus_Unit_Entry, WhichControlsCanBeEntered) {
  // category, amount, gift, level, scope -> amount, gift, from, scope, distribute, level
  const struct {
    // The inputs come first and the expected rights second. amount and gift say whether that field
    // is filled. For category "2" a filled one closes the other and both are open while both are
    // empty; for "0" and "1" the amount is open and the gift closed.
    const char* cat;
    bool amount, gift;
    const char* level;
    const char* scope;
    bool e_amount, e_gift, e_from, e_scope, e_distribute, e_level;
  } cases[] = {
      {"0", false, false, "0", "0", true, false, true, true, true, false},
      {"0", true, false, "0", "1", true, false, true, true, true, true},
      {"0", false, false, "2", "1", true, false, true, false, false, true},
      {"", false, false, "", "", true, false, true, true, true, false},
      {"1", true, false, "0", "2", true, false, false, false, false, true},
      {"2", false, false, "0", "0", true, true, false, false, false, false},
      {"2", true, false, "0", "0", true, false, false, false, false, false},
      {"2", false, true, "0", "0", false, true, false, false, false, false},
      {"2", false, true, "3", "2", false, true, false, false, false, true},
  };
  for (const auto& c : cases) {
    // The level field follows the scope in these cases: closed for "0" or empty, open for "1" and
    // "2". A level other than 0 in turn closes scope and distribution, as the row with category
    // "0" and level "2" shows.
    const T_Bonus_Unit_Entry e = Bonus_Unit_Entry(c.cat, c.amount, c.gift, c.level, c.scope);
    // Spells out the inputs, since the cases have no names and a bare failure would not tell which
    // row it came from.
    const std::string name = std::string("cat ") + c.cat + " amount " + (c.amount ? "1" : "0") + " gift " +
                             (c.gift ? "1" : "0") + " level " + c.level + " scope " + c.scope;
    EXPECT_EQ(e.amount, c.e_amount) << name;
    EXPECT_EQ(e.gift, c.e_gift) << name;
    EXPECT_EQ(e.bonus_from, c.e_from) << name;
    EXPECT_EQ(e.scope, c.e_scope) << name;
    EXPECT_EQ(e.distribute, c.e_distribute) << name;
    EXPECT_EQ(e.for_level, c.e_level) << name;
  }
}

// ---- The screens ---------------------------------------------------------------------------

class Plan_Forms_Test : public testing_network::Distr_Screens_Kit<Month_Bonus_Db_Test> {
 protected:
  // Adds a transaction state and a temporary folder to the month fixture. When the base set-up
  // fails or skips, nothing is registered and registered_trans_ stays false.
  void SetUp() override {
    Distr_Screens_Kit<Month_Bonus_Db_Test>::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // The transaction state works on the fixture's own connection, so it gets the database before
    // it is registered for the screens to use.
    trans_.db = db_.get();
    session_.keep_error_no = true;
    ASSERT_TRUE(folder_.ok());
    session_.path = folder_.path().string() + "/";
    // The state registered before is kept, because the registration outlives this test and must be
    // handed back in TearDown.
    previous_trans_ = Register_Session_Trans_State(&trans_);
    registered_trans_ = true;
  }
  void TearDown() override {
    // The forms go first, while the transaction state and the database they were opened with are
    // still in place. Only then is the earlier state registered again and the base taken down.
    forms_.clear();
    if (registered_trans_) Register_Session_Trans_State(previous_trans_);
    Distr_Screens_Kit<Month_Bonus_Db_Test>::TearDown();
  }
  // Gives each engine its own range of companies, so n = 1 is 831 on SQLite and 841 on MariaDB. n
  // has to stay below 10: 11 on SQLite would be 841 again. Each test takes its own n.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 830 + n : 840 + n); }

  // The company with its schema; the engine marks a saved record in use in a
  // system table, made here when missing and never dropped (other tests on
  // the server use it too). Two qualification groups, a unit, a bonus group
  // and a gift package to refer to.
  void make_company(const std::string& company) {
    make_month_company(company);
    const Table_Schema* schema = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*schema), schema->key), 0);
    // The connection's table list was read before these tables existed, so it is read again or the
    // new ones would not be found in it.
    db_->force_Read_Db_Tables();
  }
  // The codes differ per table on purpose: "QG" exists as a group but not as a unit, which the
  // gift test uses to show which table a column is checked against.
  void add_refs() {
    insert("DS_QUAL_GRP_TBL", {{"QUAL_GRP_ID", "QG"}, {"HELD", "0"}, {"QUAL_CAT", "0"}});
    insert("DS_QUAL_UNIT_TBL", {{"QUAL_UNIT_ID", "QU"}, {"HELD", "0"}, {"QUAL_CAT", "0"}});
    insert("DS_BONUS_GRP_TBL", {{"BONUS_GRP_ID", "BG"}, {"HELD", "0"}, {"BNS_CAT", "0"}});
    insert("DS_PACKAGE_UNIT_TBL", {{"PACKAGE_UNIT_ID", "PK"}, {"LNAME", "Bag"}});
  }
  // Writes through the program's own record insert, with texts and numbers as separate fields. A
  // failed ASSERT here ends this helper and not the test, so a caller goes on with the next
  // record.
  void insert(const char* table, const std::vector<std::pair<std::string, std::string>>& texts,
              const std::vector<std::pair<std::string, long double>>& nums = {}) {
    O_Flds rec;
    for (const auto& [name, value] : texts) rec.Add_Text_Fld(name, value);
    for (const auto& [name, value] : nums) rec.Add_Num_Fld(name, value);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table;
  }

  // The text put into the control and checked as leaving it checks it.
  static T_Logic put(U_Abs_form& form, const char* name, const std::string& text) {
    // SetAsText does no checking by itself, so DoValidate is called in place of the focus leaving
    // the control. A control name that doesn't exist gives kLogicFalse, the same as a refused
    // value.
    O_Control* c = control(form, name);
    if (c == nullptr) return kLogicFalse;
    c->SetAsText(text);
    return c->DoValidate();
  }
  static void put_name(U_Abs_form& form, const char* aname, const std::string& lname) {
    // The name is one control with an Arabic and a Latin part. The source text is UTF-8, and the
    // Arabic part is converted to code page 1256 before it is set.
    O_Control* name = control(form, "NAME");
    name->GetAValue()->SetAsText(Utf8_To_Cp1256(aname));
    name->GetLValue()->SetAsText(lname);
  }
  // The text put into a cell and the cell checked as leaving it checks it.
  static T_Logic enter(O_Grid& grid, const char* column_id, int row, const std::string& text) {
    // Sets the cell and then runs its check, without key events. Set_asnum in the tests skips the
    // check altogether, which is how a wrong value gets into a row.
    grid.Set_astext(column_id, row, text);
    return grid.Valid_Cell(column_id, row);
  }
  // Adds empty rows until the wanted one exists and returns its number, so the call can stand
  // inside the argument list that uses the row. Grid rows count from 1.
  static int row_for(O_Grid& grid, int row) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    return row;
  }
  // The click returns no result. Callers clear the messages first, then look at the boxes and the
  // stored rows to learn whether the process went through.
  static void process(O_Form& form) { form.Panel()->click_btn("SYS_BTN_PROCESS"); }
  // Looks for the message's Latin text inside any box recorded since the last clear, so
  // messages_.clear() has to come before the action being tested.
  bool said(int number) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(Get_Message_LText(number)) != std::string::npos) return true;
    return false;
  }
  // The rows of a statement, columns joined by "|", numbers in their one
  // text form, a null as empty (a blank cell is stored as either).
  Texts rows_of(const std::string& sql) {
    Db_Result result;
    EXPECT_TRUE(setup_->select(Sql_Statement(sql), result)) << sql << ": " << setup_->last_error().message;
    Texts rows;
    for (result.first(); !result.eof(); result.next()) {
      std::string row;
      for (int i = 0; i < static_cast<int>(result.columns().size()); ++i) {
        const auto v = result.value(i);
        std::string text = v.is_null ? "" : v.text;
        // Numbers are read and written again so both engines give one form, for instance "5.00"
        // and "5". Any text starting with a digit or a minus is treated this way, so a counter
        // such as "0001" appears as "1" in the expected rows. Codes starting with a letter stay as
        // they are.
        if (!v.is_null && !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
          text = Num2Text(Text2Num(text));
        row += (i == 0 ? "" : "|") + text;
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Sorted by level, because the tests compare the rows by position.
  Texts schedule_rows() {
    return rows_of("SELECT LEVEL_ID, FROM_BP, TO_BP, BONUS_RATIO, QUAL_GRP_ID FROM " + physical("DS_BP_BONUS_TBL") +
                   " ORDER BY LEVEL_ID");
  }
  Texts gift_rows() {
    return rows_of("SELECT LEVEL_ID, FROM_BP, TO_BP, BONUS_AMOUNT, PACKAGE_UNIT_ID, QUAL_GRP_ID FROM " +
                   physical("DS_RETAIL_BONUS_TBL") + " ORDER BY LEVEL_ID");
  }
  // Waits until the window is really exposed, as a picture taken earlier could show it before it
  // was laid out or painted.
  static void show(QWidget& form) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  // Registered by address, so it must stay alive until TearDown has put previous_trans_ back.
  One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  // Tells TearDown whether previous_trans_ holds a state to restore. The pointer can't tell that,
  // since a null may itself be the earlier state.
  bool registered_trans_ = false;
  Temp_Dir folder_{"vdo_plan_forms"};
};

INSTANTIATE_TEST_SUITE_P(Engines, Plan_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Plan_Forms_Test, TheScheduleIsContiguousAndItsEndsRise) {
  make_company(comp(1));
  add_refs();
  auto& form = open<TB_DS_BONUS_SCHEDULE>("TB_DS_BONUS_SCHEDULE");
  O_Grid& grid = *form.Grid();
  // Row 1 from 1 to 100; row 2 typed from 7 to 200.
  EXPECT_EQ(type_cell(grid, "From_BP", row_for(grid, 1), "1"), kLogicTrue);
  // Row 1 has no row above it, so its typed start is kept and is the one start in the ladder that
  // a user decides.
  EXPECT_EQ(type_cell(grid, "TO_BP", 1, "100"), kLogicTrue);
  EXPECT_EQ(type_cell(grid, "Bonus_Ratio", 1, "5"), kLogicTrue);
  EXPECT_EQ(enter(grid, "Qual_Grp_ID", 1, ""), kLogicTrue) << "empty accepted";
  // The 7 goes in without a check. Checking the end of row 2 must replace it by the end of row 1
  // plus one: 100 + 1 = 101.
  grid.Set_asnum("From_BP", row_for(grid, 2), 7);
  messages_.clear();
  EXPECT_EQ(enter(grid, "TO_BP", 2, "200"), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_asnum("From_BP", 2), 101) << "From_BP follows the previous end";
  // The wrong start is put back after the correction, so the 101 found in the table later shows
  // that it is derived again before the rows are stored.
  grid.Set_asnum("From_BP", 2, 7);
  EXPECT_EQ(enter(grid, "Bonus_Ratio", 2, "8"), kLogicTrue);
  // Codes in the group cells: unknown refused, known accepted.
  for (const char* column : {"Qual_Grp_ID", "BONUS_GRP_ID"}) {
    messages_.clear();
    EXPECT_EQ(enter(grid, column, 2, "ZZ"), kLogicFalse) << column;
    EXPECT_TRUE(said(kErr_Code_Not_In_Master)) << column << " " << last_box();
  }
  EXPECT_EQ(enter(grid, "Qual_Grp_ID", 2, "QG"), kLogicTrue) << last_box();
  EXPECT_EQ(enter(grid, "BONUS_GRP_ID", 2, "BG"), kLogicTrue) << last_box();

  // A ratio typed into a row ending below the previous end is refused.
  grid.Set_asnum("TO_BP", row_for(grid, 3), 150);
  messages_.clear();
  // 150 was set without a check and is below the 200 of row 2, so the fault comes to light when
  // another cell of row 3 is checked.
  EXPECT_EQ(enter(grid, "Bonus_Ratio", 3, "9"), kLogicFalse);
  EXPECT_TRUE(said(kErr_Invalid_Data)) << last_box();
  // The refused row is taken out again, otherwise the process that follows would stop on it.
  grid.Force_Delete_Row(3);

  messages_.clear();
  process(form);
  EXPECT_FALSE(said(kErr_Invalid_Data)) << last_box();
  // Row 1 ends in an empty field because its group was left empty. rows_of gives the same text for
  // a null and a blank, so either way of storing it passes.
  EXPECT_EQ(schedule_rows(), (Texts{"1|1|100|5|", "2|101|200|8|QG"}));
  EXPECT_EQ(session_.depth, 0);

  // Row 1 raised above row 2's end: refused on row 2, nothing written.
  grid.Set_asnum("TO_BP", 1, 300);
  // Set_asnum changes the cell without an edit by the user, so the row is marked as changed by
  // hand for the process to take it up.
  grid.Set_Row_Changed(1, kLogicTrue);
  messages_.clear();
  process(form);
  EXPECT_TRUE(said(kErr_Invalid_Data)) << last_box();
  // With row 1 ending at 300, row 2 ending at 200 no longer rises. The cursor goes to the row at
  // fault, not to the row that was changed: index 1 in Check_Ladder is row 2 in the grid.
  EXPECT_EQ(grid.Current_Row(), 2);
  // The raised end of row 1 is valid in itself but is not stored either; the ladder is written as
  // a whole or not at all.
  EXPECT_EQ(schedule_rows(), (Texts{"1|1|100|5|", "2|101|200|8|QG"}));
  EXPECT_EQ(session_.depth, 0);

  // Row 2 raised too: saved, row 2 starting at 301.
  grid.Set_asnum("TO_BP", 2, 400);
  // With 400 above 300 the same ladder is accepted, and the start of row 2 moves to 300 + 1 = 301
  // although nobody typed it.
  grid.Set_Row_Changed(2, kLogicTrue);
  messages_.clear();
  process(form);
  EXPECT_FALSE(said(kErr_Invalid_Data)) << last_box();
  EXPECT_EQ(schedule_rows(), (Texts{"1|1|300|5|", "2|301|400|8|QG"}));

  // A screen opened again shows the stored ladder.
  auto& again = open<TB_DS_BONUS_SCHEDULE>("TB_DS_BONUS_SCHEDULE");
  // Compares the numbers of the filled rows, counted from 1, so an extra row loaded from the table
  // would show here.
  EXPECT_EQ(again.Filled_Rows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(again.Grid()->Get_asnum("From_BP", 2), 301);
  again.resize(1150, 420);
  show(again);
  grab(again, "plan_bonus_schedule_en");
  auto& ar = open<TB_DS_BONUS_SCHEDULE>("TB_DS_BONUS_SCHEDULE", ARABIC);
  ar.resize(1150, 420);
  show(ar);
  grab(ar, "plan_bonus_schedule_ar");
  EXPECT_EQ(ar.Grid()->layoutDirection(), Qt::RightToLeft) << "the ladder reads from the right";
}

TEST_P(Plan_Forms_Test, TheGiftLadderKeepsItsAmountAndGift) {
  make_company(comp(2));
  add_refs();
  auto& form = open<TB_DS_BONUS_Gift>("TB_DS_BONUS_Gift");
  O_Grid& grid = *form.Grid();
  // This ladder starts at 0, so a first start of 0 has to be kept as a value and not taken for an
  // empty cell.
  EXPECT_EQ(type_cell(grid, "From_BP", row_for(grid, 1), "0"), kLogicTrue);
  EXPECT_EQ(type_cell(grid, "TO_BP", 1, "99"), kLogicTrue);
  EXPECT_EQ(type_cell(grid, "BONUS_AMOUNT", 1, "10"), kLogicTrue);
  messages_.clear();
  EXPECT_EQ(enter(grid, "PACKAGE_UNIT_ID", 1, "NOPE"), kLogicFalse);
  EXPECT_TRUE(said(kErr_Code_Not_In_Master)) << last_box();
  EXPECT_EQ(enter(grid, "PACKAGE_UNIT_ID", 1, "PK"), kLogicTrue) << last_box();
  // The "group" column takes qualification units: a group code is unknown.
  messages_.clear();
  EXPECT_EQ(enter(grid, "Qual_Unit_Grp", 1, "QG"), kLogicFalse);
  EXPECT_TRUE(said(kErr_Code_Not_In_Master)) << last_box();
  EXPECT_EQ(enter(grid, "Qual_Unit_Grp", 1, "QU"), kLogicTrue) << last_box();
  grid.Set_asnum("From_BP", row_for(grid, 2), 3);
  messages_.clear();
  // 50 is not above the 99 of row 1. The refusal already comes at the end cell, and typing 500 in
  // the same cell afterwards is accepted.
  EXPECT_EQ(enter(grid, "TO_BP", 2, "50"), kLogicFalse) << "an end below the previous";
  EXPECT_TRUE(said(kErr_Invalid_Data)) << last_box();
  EXPECT_EQ(enter(grid, "TO_BP", 2, "500"), kLogicTrue) << last_box();
  EXPECT_EQ(enter(grid, "BONUS_AMOUNT", 2, "25"), kLogicTrue);
  // Overwrites the start after the last cell check, so the stored 100 (99 + 1) can come only from
  // the process.
  grid.Set_asnum("From_BP", 2, 3);
  messages_.clear();
  process(form);
  EXPECT_FALSE(said(kErr_Invalid_Data)) << last_box();
  // The unit code typed in Qual_Unit_Grp is stored in the column QUAL_GRP_ID, so "QU" appears last
  // in row 1. Row 2 has neither a gift nor a unit and ends in two empty fields.
  EXPECT_EQ(gift_rows(), (Texts{"1|0|99|10|PK|QU", "2|100|500|25||"}));

  // 600 is above the 500 of row 2, which makes row 2 the refused one. The table must keep both old
  // rows.
  grid.Set_asnum("TO_BP", 1, 600);
  grid.Set_Row_Changed(1, kLogicTrue);
  messages_.clear();
  process(form);
  EXPECT_TRUE(said(kErr_Invalid_Data)) << last_box();
  EXPECT_EQ(grid.Current_Row(), 2);
  EXPECT_EQ(gift_rows(), (Texts{"1|0|99|10|PK|QU", "2|100|500|25||"}));
  EXPECT_EQ(session_.depth, 0);

  for (T_Language language : {LATIN, ARABIC}) {
    auto& shown = open<TB_DS_BONUS_Gift>("TB_DS_BONUS_Gift", language);
    shown.resize(860, 420);
    show(shown);
    grab(shown, std::string("plan_bonus_gift_") + (language == LATIN ? "en" : "ar"));
  }
}

TEST_P(Plan_Forms_Test, TheBonusUnitFollowsItsEntryRules) {
  make_company(comp(3));
  add_refs();
  auto& form = open<TB_DS_BONUS_UNIT>("TB_DS_BONUS_UNIT");
  // BU7 is a code not stored yet; a new key is accepted and starts a new record.
  ASSERT_EQ(put(form, "BONUS_UNIT_ID", "BU7"), kLogicTrue) << last_box();
  put_name(form, "وحدة", "Unit");
  // DoPreValidate answers whether the control may be entered at this moment, from the values now
  // on the form. The fields can therefore be set in any order with SetAsText before asking.
  const auto enterable = [&](const char* name) { return control(form, name)->DoPreValidate(); };
  // A "Gift" with a gift: no amount; with an amount: no gift.
  control(form, "Bonus_Cat")->SetAsText("2");
  control(form, "MERSH_UNIT_ID")->SetAsText("PK");
  EXPECT_EQ(enterable("AMOUNT"), kLogicFalse);
  EXPECT_EQ(enterable("MERSH_UNIT_ID"), kLogicTrue);
  EXPECT_EQ(enterable("Bonus_From"), kLogicFalse);
  // The gift is emptied before the amount is filled, so the two questions after it see a record
  // with an amount alone.
  control(form, "MERSH_UNIT_ID")->SetAsText("");
  control(form, "AMOUNT")->SetAsText("40");
  EXPECT_EQ(enterable("AMOUNT"), kLogicTrue);
  EXPECT_EQ(enterable("MERSH_UNIT_ID"), kLogicFalse);
  // A "Ratio": scope "No Level" keeps the level closed; a level closes the
  // scope and makes the distribution "Group".
  control(form, "Bonus_Cat")->SetAsText("0");
  control(form, "AMOUNT")->SetAsText("3");
  control(form, "Bonus_Scope")->SetAsText("0");
  EXPECT_EQ(enterable("FOR_LEVEL"), kLogicFalse);
  EXPECT_EQ(enterable("Bonus_Scope"), kLogicTrue);
  EXPECT_EQ(enterable("Bonus_From"), kLogicTrue);
  control(form, "Bonus_Scope")->SetAsText("1");
  EXPECT_EQ(enterable("FOR_LEVEL"), kLogicTrue);
  // Starts from "0", so the "1" found below can only come from the rule that a level sets the
  // distribution.
  control(form, "DISTRIBUTE_TYPE")->SetAsText("0");
  ASSERT_EQ(put(form, "FOR_LEVEL", "2"), kLogicTrue);
  // The handler is called directly after the level is entered. It sets the distribution to "1";
  // the sender may be null, as it is here.
  form.Bonus_ScopeChangeValue(nullptr);
  EXPECT_EQ(control(form, "DISTRIBUTE_TYPE")->GetAsText(), "1");
  EXPECT_EQ(enterable("Bonus_Scope"), kLogicFalse);
  EXPECT_EQ(enterable("DISTRIBUTE_TYPE"), kLogicFalse);
  // The gift code checked: unknown refused, empty accepted.
  messages_.clear();
  // The code is checked against the gift packages although the field is closed for entry at this
  // category, since put() does not ask DoPreValidate.
  EXPECT_EQ(put(form, "MERSH_UNIT_ID", "NOPE"), kLogicFalse);
  EXPECT_TRUE(said(kErr_Code_Not_In_Master)) << last_box();
  EXPECT_EQ(put(form, "MERSH_UNIT_ID", ""), kLogicTrue) << last_box();
  control(form, "Bonus_From")->SetAsText("1");
  control(form, "Bonus_Times")->SetAsText("4");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // The distribution is stored as the "1" set by the rule and not as the "0" put in before, and
  // the refused gift code left nothing that stops the save.
  EXPECT_EQ(rows_of("SELECT BONUS_UNIT_ID, BONUS_CAT, AMOUNT, FOR_LEVEL, BONUS_FROM, BONUS_SCOPE, DISTRIBUTE_TYPE, "
                    "BONUS_TIMES, LNAME FROM " +
                    physical("DS_BONUS_UNIT_TBL")),
            (Texts{"BU7|0|3|2|1|1|1|4|Unit"}));
  form.resize(620, 500);
  show(form);
  grab(form, "plan_bonus_unit_en");
  auto& ar = open<TB_DS_BONUS_UNIT>("TB_DS_BONUS_UNIT", ARABIC);
  // Entering the key of a stored unit loads it, so the Arabic picture shows the record saved
  // above.
  ASSERT_EQ(put(ar, "BONUS_UNIT_ID", "BU7"), kLogicTrue) << last_box();
  ar.resize(620, 500);
  show(ar);
  grab(ar, "plan_bonus_unit_ar");
}

TEST_P(Plan_Forms_Test, TheDistributorTypeShowsOrAndSavesItsRows) {
  make_company(comp(4));
  add_refs();
  auto& form = open<TB_DS_DISTR_TYPE>("TB_DS_DISTR_TYPE");
  ASSERT_EQ(put(form, "DISTR_TYPE_ID", "T9"), kLogicTrue) << last_box();
  put_name(form, "مدير", "Leader");
  // group -> accepted, message
  const struct {
    // The order matters for what is saved later: the last accepted codes, "BG" and then "QG", are
    // the ones left on the form. The empty code in between shows that a group is optional.
    const char* control;
    const char* code;
    T_Logic accepted;
  } codes[] = {{"QUAL_GRP_ID", "ZZ", kLogicFalse}, {"QUAL_GRP_ID", "", kLogicTrue},
               {"BONUS_GRP_ID", "ZZ", kLogicFalse}, {"BONUS_GRP_ID", "BG", kLogicTrue},
               {"QUAL_GRP_ID", "QG", kLogicTrue}};
  for (const auto& c : codes) {
    messages_.clear();
    EXPECT_EQ(put(form, c.control, c.code), c.accepted) << c.control << " " << c.code;
    // The message must appear exactly when the code is refused, so an accepted code with a
    // needless message fails as well.
    EXPECT_EQ(said(kErr_Code_Not_In_Master), c.accepted != kLogicTrue) << c.control << " " << c.code << last_box();
  }
  control(form, "DISTR_LEVEL")->SetAsText("3");
  control(form, "GOLD_RATIO")->SetAsText("2.5");
  O_Grid& grid = *form.Detail_Grid();
  grid.Set_asnum("FOR_MONTHES", row_for(grid, 1), 2);
  grid.Set_asnum("FROM_MONTHES", 1, 3);
  grid.Set_asnum("FOR_MONTHES", row_for(grid, 2), 1);
  grid.Set_asnum("FROM_MONTHES", 2, 1);
  // Row 3 gets no values. It still shows "OR", but the column alone does not make it a row to
  // save: the table ends with two detail rows.
  row_for(grid, 3);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid.Get_astext("OR_COL", row), "OR") << row;
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows_of("SELECT DISTR_TYPE_ID, DISTR_LEVEL, QUAL_GRP_ID, BONUS_GRP_ID, GOLD_RATIO, LNAME FROM " +
                    physical("DS_DISTR_TYPE_TBL")),
            (Texts{"T9|3|QG|BG|2.5|Leader"}));
  // The counter numbers the rows in grid order. It is compared as "1" and "2" because rows_of
  // reads it as a number.
  EXPECT_EQ(rows_of("SELECT DISTR_TYPE_ID, COUNTER, FOR_MONTHES, FROM_MONTHES FROM " +
                    physical("DS_DISTR_TYPE_DETAIL_TBL") + " ORDER BY COUNTER"),
            (Texts{"T9|1|2|3", "T9|2|1|1"}));

  // Opened again: the rows with "OR" each.
  auto& again = open<TB_DS_DISTR_TYPE>("TB_DS_DISTR_TYPE");
  ASSERT_EQ(put(again, "DISTR_TYPE_ID", "T9"), kLogicTrue) << last_box();
  // Stops the test when the rows were not loaded, because the next lines read row 2.
  ASSERT_GE(again.Detail_Grid()->Row_Count(), 2);
  EXPECT_EQ(again.Detail_Grid()->Get_asnum("FOR_MONTHES", 2), 1);
  EXPECT_EQ(again.Detail_Grid()->Get_astext("OR_COL", 2), "OR");
  again.resize(620, 500);
  show(again);
  grab(again, "plan_distr_type_en");
  auto& ar = open<TB_DS_DISTR_TYPE>("TB_DS_DISTR_TYPE", ARABIC);
  ASSERT_EQ(put(ar, "DISTR_TYPE_ID", "T9"), kLogicTrue) << last_box();
  ar.resize(620, 500);
  show(ar);
  grab(ar, "plan_distr_type_ar");

  // The search screen lists the type by key and name.
  for (T_Language language : {LATIN, ARABIC}) {
    // The search screens are made by a creator of their own and not by open(), so the load status,
    // language and start are handled here.
    std::unique_ptr<O_Query_Search_Form> search = Create_Query_Search_Form(kSession, "S_DS_DISTR_TYPE");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->Load_Status(), 0) << search->Load_Error();
    search->Set_Lang(language);
    search->Start_Form(search.get());
    O_Query_Search_Grid* sg = search->Search_grid();
    ASSERT_NE(sg, nullptr);
    // T9 is the sole type in this company, so it has to be the first row of the result.
    EXPECT_EQ(sg->Get_astext("ID_CODE", 1), "T9");
    search->resize(620, 460);
    show(*search);
    grab(*search, std::string("plan_distr_type_search_") + (language == LATIN ? "en" : "ar"));
  }
}

TEST_P(Plan_Forms_Test, EveryPlanScreenNamesWhatExists) {
  make_company(comp(8));
  // Covers the seven entry screens and the five search screens, including some that no other test
  // here opens. An empty list from the check means that it found no name without a match.
  for (const char* cls :
       {"TB_DS_BONUS_SCHEDULE", "TB_DS_BONUS_Gift", "TB_DS_DISTR_TYPE", "TB_DS_BONUS_UNIT", "TB_DS_BONUS_Grp",
        "TB_DS_Qual_Unit", "TB_DS_Qual_Grp", "TS_DS_DISTR_TYPE", "TS_DS_BONUS_UNIT", "TS_DS_BONUS_GRP",
        "TS_DS_QUAL_UNIT", "TS_DS_QUAL_GRP"}) {
    std::unique_ptr<U_Abs_form> form = Create_Registered_Form(cls, nullptr, kSession);
    ASSERT_NE(form, nullptr) << cls;
    EXPECT_EQ(form->Load_Status(), 0) << cls << " " << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), Texts{}) << cls;
  }
}

// ---- The oracle ----------------------------------------------------------------------------

// The month fixture's plan (three PD steps over Q1 of U1, the types D and
// G) with names, a bonus unit BU1 in a bonus group BG1 and two gift steps.
class Plan_Oracle_Test : public Plan_Forms_Test {
 protected:
  // The fixture with the month plan's other parts, its plan rows removed.
  void make_bare(const std::string& company) {
    // The two halves of the comparison call this for different companies, so both start from the
    // same month data and differ just in how the plan is written.
    make_company(company);
    write_month_fixture();
    write_month_plan(company);
    for (const char* table : {"DS_BP_BONUS_TBL", "DS_QUAL_UNIT_TBL", "DS_QUAL_GRP_TBL", "DS_QUAL_GRP_UNITS_TBL",
                              "DS_DISTR_TYPE_TBL", "DS_DISTR_TYPE_DETAIL_TBL"})
      ASSERT_TRUE(setup_->execute(Sql_Statement("DELETE FROM " + physical(table))));
    // Clears an error number left by the preparation, so the first loader or screen doesn't start
    // with it.
    session_.error_no = 0;
  }
  // One step of the schedule. An empty qual means that no group is written or typed for the step,
  // not that an empty code is entered.
  struct Step {
    long double from, to, ratio, expense, tax;
    const char* qual;
  };
  // The steps follow each other without a gap, 99 to 100 and 249 to 250. They have to, since the
  // screens derive the later starts and the SQL side writes them as given here.
  static const std::vector<Step>& steps() {
    static const std::vector<Step> s = {
        {0, 99, 0, 0, 0, ""}, {100, 249, 5, 4, 1, "Q1"}, {250, 99999999, 8, 10, 2, "Q1"}};
    return s;
  }
  struct Type {
    const char* id;
    const char* lname;
    const char* director;
    int level;
    long double dir, gold, fixed;
    int for_monthes, from_monthes;
  };
  // Both writers read this list and steps(), so a changed figure changes both plans alike. The
  // remaining records are written out twice and must be edited in both places.
  static const std::vector<Type>& types() {
    static const std::vector<Type> t = {{"D", "Director", "1", 1, 5, 0, 30, 1, 1},
                                        {"G", "Gold", "0", 2, 0, 2, 70, 2, 3}};
    return t;
  }

  void write_plan_by_sql() {
    int level = 0;
    for (const Step& s : steps()) {
      std::vector<std::pair<std::string, std::string>> texts;
      // The field is left out when there is no group, so the column keeps whatever the insert
      // gives an absent value.
      if (*s.qual != '\0') texts.push_back({"QUAL_GRP_ID", s.qual});
      insert("DS_BP_BONUS_TBL", texts,
             {{"LEVEL_ID", ++level}, {"FROM_BP", s.from}, {"TO_BP", s.to}, {"BONUS_RATIO", s.ratio},
              {"EXP_PERCENT", s.expense}, {"FIXED_EXP", 0}, {"TAX_PERCENT", s.tax}, {"MIN_PERSONAL_BP", 0},
              {"MIN_NEW_DISTR", 0}, {"MIN_NEW_DISTR_BP", 0}});
    }
    // The unit U1 goes into QUAL_GRP_ID, matching the gift screen, whose Qual_Unit_Grp column is
    // stored there.
    insert("DS_RETAIL_BONUS_TBL", {{"QUAL_GRP_ID", "U1"}},
           {{"LEVEL_ID", 1}, {"FROM_BP", 0}, {"TO_BP", 99}, {"BONUS_AMOUNT", 10}});
    insert("DS_RETAIL_BONUS_TBL", {}, {{"LEVEL_ID", 2}, {"FROM_BP", 100}, {"TO_BP", 500}, {"BONUS_AMOUNT", 25}});
    insert("DS_QUAL_UNIT_TBL", {{"QUAL_UNIT_ID", "U1"}, {"LNAME", "Personal"}, {"HELD", "0"}, {"QUAL_CAT", "0"}},
           {{"AMOUNT", 200}, {"MIN_BP", 100}, {"MAX_BP", 999999}, {"GRP_COUNT", 0}});
    insert("DS_QUAL_GRP_TBL", {{"QUAL_GRP_ID", "Q1"}, {"LNAME", "All"}, {"HELD", "0"}, {"QUAL_CAT", "0"}});
    insert("DS_QUAL_GRP_UNITS_TBL", {{"QUAL_GRP_ID", "Q1"}, {"COUNTER", "0001"}, {"QUAL_UNIT_ID", "U1"}});
    // The distribution is "1" because the level is 2: the screen sets it so by its own rule, and
    // the SQL plan has to state the result.
    insert("DS_BONUS_UNIT_TBL",
           {{"BONUS_UNIT_ID", "BU1"}, {"LNAME", "Level"}, {"HELD", "0"}, {"BONUS_CAT", "0"}, {"BONUS_FROM", "1"},
            {"BONUS_SCOPE", "1"}, {"DISTRIBUTE_TYPE", "1"}},
           {{"AMOUNT", 3}, {"FOR_LEVEL", 2}, {"BONUS_TIMES", 0}});
    insert("DS_BONUS_GRP_TBL", {{"BONUS_GRP_ID", "BG1"}, {"LNAME", "Any"}, {"HELD", "0"}, {"BNS_CAT", "1"}});
    insert("DS_BONUS_GRP_UNITS_TBL", {{"BONUS_GRP_ID", "BG1"}, {"COUNTER", "0001"}, {"BONUS_UNIT_ID", "BU1"}});
    for (const Type& t : types()) {
      insert("DS_DISTR_TYPE_TBL",
             {{"DISTR_TYPE_ID", t.id}, {"LNAME", t.lname}, {"IS_DIRECTOR", t.director}, {"QUAL_GRP_ID", "Q1"}},
             {{"DISTR_LEVEL", t.level}, {"DIR_RATIO", t.dir}, {"GOLD_RATIO", t.gold}, {"SAPHIRE_RATIO", 0},
              {"DIAMOND_RATIO", 0}, {"FIXED_BONUS_AMOUNT", t.fixed}});
      insert("DS_DISTR_TYPE_DETAIL_TBL", {{"DISTR_TYPE_ID", t.id}, {"COUNTER", "0001"}},
             {{"FOR_MONTHES", t.for_monthes}, {"FROM_MONTHES", t.from_monthes}});
    }
  }

  void save(O_Form& form) {
    messages_.clear();
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  }
  // Entering the key makes a new record or loads the stored one, so it has to come before the
  // other fields are filled.
  void key(U_Abs_form& form, const char* name, const std::string& id) {
    ASSERT_EQ(put(form, name, id), kLogicTrue) << name << " " << last_box();
  }
  // Makes the row when needed and expects the value to be accepted. A refusal is reported with the
  // last message, and the entry goes on.
  void cell(O_Grid& grid, const char* column, int row, const std::string& text) {
    row_for(grid, row);
    EXPECT_EQ(enter(grid, column, row, text), kLogicTrue) << column << " " << row << " " << last_box();
  }

  void write_plan_by_screens() {
    // The order of the screens follows the code checks: a code must already be stored when another
    // screen names it. So the unit is saved before its group, the bonus unit before its group, and
    // the group Q1 before the types and the schedule that refer to it.
    auto& unit = open<TB_DS_Qual_Unit>("TB_DS_Qual_Unit");
    key(unit, "Qual_Unit_ID", "U1");
    put_name(unit, "شخصي", "Personal");
    control(unit, "Qual_Cat")->SetAsText("0");
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"Amount", "200"}, {"With_Min_BP", "100"},
                                      {"MAX_BP", "999999"}, {"GRP_COUNT", "0"}})
      control(unit, name)->SetAsText(value);
    save(unit);

    auto& group = open<TB_DS_Qual_Grp>("TB_DS_Qual_Grp");
    key(group, "Qual_Grp_ID", "Q1");
    put_name(group, "الكل", "All");
    control(group, "Qual_Cat")->SetAsText("0");
    cell(*group.Detail_Grid(), "Qual_Unit_ID", 1, "U1");
    // The name comes from the unit saved just before, which shows that the code was looked up and
    // not merely kept as text.
    EXPECT_EQ(group.Detail_Grid()->Get_astext("UNIT_NAME", 1), "Personal");
    save(group);

    auto& bonus_unit = open<TB_DS_BONUS_UNIT>("TB_DS_BONUS_UNIT");
    key(bonus_unit, "BONUS_UNIT_ID", "BU1");
    put_name(bonus_unit, "مستوى", "Level");
    for (const auto& [name, value] :
         {std::pair<const char*, const char*>{"Bonus_Cat", "0"}, {"AMOUNT", "3"}, {"Bonus_From", "1"},
          {"Bonus_Scope", "1"}, {"DISTRIBUTE_TYPE", "0"}, {"Bonus_Times", "0"}})
      control(bonus_unit, name)->SetAsText(value);
    // DISTRIBUTE_TYPE was entered as "0". The level and the handler after it turn it into the "1"
    // that the SQL plan holds, so without these two lines the plans would differ.
    ASSERT_EQ(put(bonus_unit, "FOR_LEVEL", "2"), kLogicTrue);
    bonus_unit.Bonus_ScopeChangeValue(nullptr);
    save(bonus_unit);

    auto& bonus_group = open<TB_DS_BONUS_Grp>("TB_DS_BONUS_Grp");
    key(bonus_group, "BONUS_GRP_ID", "BG1");
    put_name(bonus_group, "أي", "Any");
    control(bonus_group, "BONUS_CAT")->SetAsText("1");
    cell(*bonus_group.Detail_Grid(), "BONUS_UNIT_ID", 1, "BU1");
    save(bonus_group);

    for (const Type& t : types()) {
      auto& type = open<TB_DS_DISTR_TYPE>("TB_DS_DISTR_TYPE");
      key(type, "DISTR_TYPE_ID", t.id);
      // The Arabic name has no counterpart in the SQL plan. That does no harm, as loaded_plan()
      // reads LNAME alone.
      put_name(type, "نوع", t.lname);
      control(type, "IS_DIRECTOR")->SetAsText(t.director);
      ASSERT_EQ(put(type, "QUAL_GRP_ID", "Q1"), kLogicTrue) << last_box();
      control(type, "DISTR_LEVEL")->SetAsText(std::to_string(t.level));
      control(type, "DIR_RATIO")->SetAsText(Num2Text(t.dir));
      control(type, "GOLD_RATIO")->SetAsText(Num2Text(t.gold));
      control(type, "FIXED_BONUS_AMOUNT")->SetAsText(Num2Text(t.fixed));
      O_Grid& rows = *type.Detail_Grid();
      cell(rows, "FOR_MONTHES", 1, std::to_string(t.for_monthes));
      cell(rows, "FROM_MONTHES", 1, std::to_string(t.from_monthes));
      save(type);
    }

    auto& schedule = open<TB_DS_BONUS_SCHEDULE>("TB_DS_BONUS_SCHEDULE");
    O_Grid& pd = *schedule.Grid();
    int row = 0;
    for (const Step& s : steps()) {
      ++row;
      // From row 2 on a meaningless start is typed. The saved plan matches only if the screen
      // replaces it: 99 + 1 = 100 in row 2 and 249 + 1 = 250 in row 3.
      cell(pd, "From_BP", row, row == 1 ? Num2Text(s.from) : "12345");
      cell(pd, "TO_BP", row, Num2Text(s.to));
      cell(pd, "Bonus_Ratio", row, Num2Text(s.ratio));
      cell(pd, "EXP_PERCENT", row, Num2Text(s.expense));
      cell(pd, "TAX_PERCENT", row, Num2Text(s.tax));
      if (*s.qual != '\0') cell(pd, "Qual_Grp_ID", row, s.qual);
    }
    messages_.clear();
    process(schedule);
    // The click reports nothing back, so the missing message is the first sign that the ladder was
    // taken; the loaders compare the content later.
    EXPECT_FALSE(said(kErr_Invalid_Data)) << last_box();

    auto& gift = open<TB_DS_BONUS_Gift>("TB_DS_BONUS_Gift");
    O_Grid& retail = *gift.Grid();
    cell(retail, "From_BP", 1, "0");
    cell(retail, "TO_BP", 1, "99");
    cell(retail, "BONUS_AMOUNT", 1, "10");
    cell(retail, "Qual_Unit_Grp", 1, "U1");
    // No start is entered for row 2. It has to become 99 + 1 = 100, the value the SQL plan writes.
    cell(retail, "TO_BP", 2, "500");
    cell(retail, "BONUS_AMOUNT", 2, "25");
    messages_.clear();
    process(gift);
    EXPECT_FALSE(said(kErr_Invalid_Data)) << last_box();
  }

  // What the bonus run's loaders give, one line per record.
  Texts loaded_plan() {
    // Reads the plan with the classes the month run uses and turns it into lines of text, in a
    // fixed order of kinds. Two plans are equal when the lists are, and a failure prints the
    // record that differs.
    Texts out;
    C_DS_PD_Bonuses pd(kSession);
    EXPECT_EQ(pd.Load(), 0);
    for (int i = 0; i < pd.Count(); ++i) {
      const C_DS_PD_Bonus* s = pd.Get_Level_Bonus(i);
      // Holds the minimum conditions and fixed expense as well, which the screens were never
      // given. The SQL plan writes 0 there, so a cell left empty must load as 0.
      out.push_back("PD " + std::to_string(s->Level_No) + " " + Num2Text(s->From_BP) + "-" + Num2Text(s->To_BP) +
                    " " + Num2Text(s->Bonus_Ratio) + " " + Num2Text(s->EXP_PERCENT) + " " +
                    Num2Text(s->Fixed_EXP) + " " + Num2Text(s->level_tax_percent) + " " +
                    std::to_string(s->MIN_PERSONAL_BP) + " " + std::to_string(s->MIN_NEW_DISTR) + " " +
                    std::to_string(s->MIN_NEW_DISTR_BP) + " q=" + s->Qual_Grp_Id + " b=" + s->Bonus_Grp_Id);
    }
    C_DS_Retail_Bonuses retail(kSession);
    EXPECT_EQ(retail.Load(), 0);
    for (int i = 0; i < retail.Count(); ++i) {
      const C_DS_Retail_Bonus* s = retail.Get_Retail_Bonus(i);
      out.push_back("GIFT " + Num2Text(s->From_BP) + "-" + Num2Text(s->To_BP) + " " + Num2Text(s->Bonus_Amount) +
                    " p=" + s->Package_Id + " q=" + s->Qual_Grp_ID + " b=" + s->Bonus_Grp_ID);
    }
    // Reads the fields by property name, so the loaded records need no accessor of their own for
    // the comparison. Each value carries its name in the line.
    const auto props = [](const TMaster_Class& record, std::initializer_list<const char*> names) {
      std::string line;
      for (const char* name : names) line += std::string(" ") + name + "=" + record.get_prop_astext(name);
      return line;
    };
    const auto rows = [](const TMaster_Class& record, const char* detail, std::initializer_list<const char*> cols) {
      std::string line;
      const O_Abs_Detail_Class* d = record.Detail_By_Id(detail);
      // A record without the named detail gives a visible mark, so it can't be mistaken for a
      // detail that has no rows.
      if (d == nullptr) return std::string(" <no rows>");
      for (int r = 0; r < d->Rows_Count(); ++r)
        for (const char* col : cols) line += std::string(" ") + col + "=" + d->Get_Col(col)->Get_AsText(r);
      return line;
    };
    // Types, groups and bonus groups also list their detail rows in stored order, so a lost or
    // reordered line changes the text.
    C_DS_Distr_Types types(kSession);
    EXPECT_EQ(types.Load(), 0);
    for (int i = 0; i < types.Count(); ++i) {
      const TC_DS_Distr_Type& t = *types.Get_Distr(i);
      out.push_back("TYPE " + t.Key_Id() +
                    props(t, {"LNAME", "IS_DIRECTOR", "DISTR_LEVEL", "Qual_Grp_Id", "BONUS_GRP_ID", "DIR_RATIO",
                              "GOLD_RATIO", "SAPHIRE_RATIO", "DIAMOND_RATIO", "FIXED_BONUS_AMOUNT"}) +
                    rows(t, "Detailed1", {"For_Monthes", "FROM_MONTHES"}));
    }
    C_DS_QUAL_UNITS units(kSession);
    EXPECT_EQ(units.Load(), 0);
    for (int i = 0; i < units.Count(); ++i)
      out.push_back("QU " + units.Get_Qual(i)->Key_Id() +
                    props(*units.Get_Qual(i), {"LNAME", "QUAL_CAT", "Amount", "Min_BP", "MAX_BP", "GRP_COUNT"}));
    C_DS_Qual_Groups groups(kSession);
    EXPECT_EQ(groups.Load(), 0);
    for (int i = 0; i < groups.Count(); ++i)
      out.push_back("QG " + groups.Get_Qual(i)->Key_Id() + props(*groups.Get_Qual(i), {"LNAME", "QUAL_CAT"}) +
                    rows(*groups.Get_Qual(i), "Detailed", {"QUAL_Unit_Id"}));
    C_DS_BONUS_UNITS bonus_units(kSession);
    EXPECT_EQ(bonus_units.Load(), 0);
    for (int i = 0; i < bonus_units.Count(); ++i)
      out.push_back("BU " + bonus_units.Get_Bonus(i)->Key_Id() +
                    props(*bonus_units.Get_Bonus(i), {"LNAME", "BONUS_CAT", "AMOUNT", "FOR_LEVEL", "MERSH_UNIT_ID",
                                                      "BONUS_FROM", "BONUS_SCOPE", "DISTRIBUTE_TYPE"}));
    C_DS_BONUS_Groups bonus_groups(kSession);
    EXPECT_EQ(bonus_groups.Load(), 0);
    for (int i = 0; i < bonus_groups.Count(); ++i)
      out.push_back("BG " + bonus_groups.Get_Bonus(i)->Key_Id() +
                    props(*bonus_groups.Get_Bonus(i), {"LNAME", "BNS_CAT"}) +
                    rows(*bonus_groups.Get_Bonus(i), "Detailed", {"Bonus_Unit_Id"}));
    return out;
  }
  // Picks the figures that follow from the plan: points, the bonus computed and paid, and the tax.
  // The rows are sorted by distributor, so the order in which the run wrote them doesn't matter.
  Texts month_rows() {
    return rows_of("SELECT DISTR_ID, PERIOD_NO, PERSONAL_BP, GRP_BV, PD_BONUS, PD_BONUS_ACTUAL, TAX_AMOUNT FROM " +
                   physical("DS_MONTH_CALC_DISTR_TBL") + " WHERE PERIOD_NO = '007' ORDER BY DISTR_ID");
  }
  void run_july() {
    T_Month_Run_Outcome outcome;
    // Period "007" is July and must match the period in month_rows(). A failed run reports its own
    // message.
    ASSERT_EQ(Run_Month_For_Screen(kSession, "007", nullptr, outcome), 0) << outcome.lmessage;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Plan_Oracle_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Plan_Oracle_Test, APlanEnteredOnScreenLoadsAndRunsAsTheSamePlanWrittenBySql) {
  make_bare(comp(5));
  write_plan_by_sql();
  // Taken before the second plan is written, as the expected value for it. The company of the SQL
  // plan is not used again after its month rows are read.
  const Texts expected = loaded_plan();
  // 3 schedule steps, 2 gift steps, 2 types, and one each of unit, group, bonus unit and bonus
  // group make 11. Without this check two plans that both failed to load would count as equal.
  ASSERT_EQ(expected.size(), 11u);
  run_july();
  const Texts expected_month = month_rows();
  // Guards the last comparison in the same way: two runs without any rows would match and prove
  // nothing.
  ASSERT_FALSE(expected_month.empty());

  // A company of its own, so nothing written by the SQL plan or its run can be loaded here.
  make_bare(comp(6));
  write_plan_by_screens();
  // Compared before the month is run, so a difference in the plan shows up as such and not just as
  // different bonus amounts.
  EXPECT_EQ(loaded_plan(), expected);
  run_july();
  EXPECT_EQ(month_rows(), expected_month);
}

TEST_P(Plan_Oracle_Test, EveryMasterScreenInBothLanguages) {
  make_bare(comp(7));
  write_plan_by_sql();
  const struct {
    // The class, its key control and the record to load, then the window size and the name of the
    // picture, to which the language is added.
    const char* cls;
    const char* key_control;
    const char* key;
    int width, height;
    const char* grab_name;
  } screens[] = {{"TB_DS_Qual_Unit", "Qual_Unit_ID", "U1", 620, 380, "plan_qual_unit"},
                 {"TB_DS_Qual_Grp", "Qual_Grp_ID", "Q1", 620, 460, "plan_qual_grp"},
                 {"TB_DS_BONUS_Grp", "BONUS_GRP_ID", "BG1", 620, 460, "plan_bonus_grp"}};
  for (const auto& s : screens)
    for (T_Language language : {LATIN, ARABIC}) {
      // Opened as the common base class, because the loop needs no more than the key entry that
      // these screens share.
      auto& form = open<O_DEForm>(s.cls, language);
      key(form, s.key_control, s.key);
      form.resize(s.width, s.height);
      show(form);
      grab(form, std::string(s.grab_name) + (language == LATIN ? "_en" : "_ar"));
    }
  auto& group = open<TB_DS_Qual_Grp>("TB_DS_Qual_Grp");
  key(group, "Qual_Grp_ID", "Q1");
  EXPECT_EQ(group.Detail_Grid()->Get_astext("Qual_Unit_ID", 1), "U1");
  // The group's detail row was inserted with the unit code alone, so the name must have been
  // fetched from the unit when the group was loaded.
  EXPECT_EQ(group.Detail_Grid()->Get_astext("UNIT_NAME", 1), "Personal") << "the unit's name joined";
}

}  // namespace
}  // namespace vdo
