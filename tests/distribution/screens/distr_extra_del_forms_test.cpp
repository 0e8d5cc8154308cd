// The distributor extra-data, new-distributor deletion, tax group and
// default tax group screens on both engines, offscreen, read back with
// plain SQL (today pinned to 2024-05-01 by the fixture's clock): deletion as
// a table of who may go, only his row deleted, refused when a son arrives
// after the button was enabled, held to the station's centre; extra data
// inserted then updated, the reduced screen's group in TAX_IDENT, a refused
// store rolled back with the screen kept; tax brackets with counters, an
// empty percent not stored, hostile remarks; the default group stored,
// the screen closed, another company untouched. Grabs in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/distr_extra.h"
#include "distribution/network/distr_register.h"
#include "distribution/network/icode.h"
#include "distribution/network/new_distr_delete.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network_screens_fixture.h"
#include "distribution/screens/distributors/distr_extra_forms.h"
#include "distribution/screens/distributors/new_distr_del_form.h"
#include "distribution/screens/distributors/tax_group_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/messages.h"
#include "session/perms.h"
#include "session/stored_params.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_network::Distr_Screens_Kit;

// Fixture for each test here: it works as centre "1" while a test runs, builds a small sponsor
// tree on request, and offers short helpers to type into a field and read back messages and stored
// rows.
class Distr_Extra_Del_Forms_Test : public Distr_Screens_Kit<Pay_Db_Test> {
 protected:
  void SetUp() override {
    Distr_Screens_Kit<Pay_Db_Test>::SetUp();
    // When the base set-up failed or skipped, nothing below has run and ready_ stays false, so
    // TearDown leaves the globals alone instead of writing back a centre that was never saved.
    if (HasFatalFailure() || IsSkipped()) return;
    saved_centre_ = DS_Globals().Sales_Location_Id;
    // The centre is process-wide state, so it is saved first and put back in TearDown; a test left
    // with "1" in place would change what later tests see.
    DS_Globals().Sales_Location_Id = "1";
    Forget_Distr_Extra_Table(kSession);
    ready_ = true;
  }
  void TearDown() override {
    // The forms go first, while the session, the centre and the database they were opened with are
    // still in place.
    forms_.clear();
    if (ready_) {
      DS_Globals().Sales_Location_Id = saved_centre_;
      Forget_Distr_Extra_Table(kSession);
    }
    Distr_Screens_Kit<Pay_Db_Test>::TearDown();
  }
  // Gives every test its own company number on each engine: comp(3) is "753" on SQLite and "773"
  // on MariaDB. Keep n from 1 to 19, because comp(20) on SQLite would be "770" and run into the
  // other range.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 750 + n : 770 + n); }

  // Centre "1": root 300001 (joined 2024-01-10) with N1 (joined this month,
  // nothing else), N2 (this month, 1 BP), N3 (last month), N4 (this month,
  // one recruit N5); 300009 of centre "2".
  void make_company(const std::string& company) {
    make_pay_company(company);
    const Table_Schema* in_use = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(in_use, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*in_use), in_use->key), 0);
    // The table list is read again because the table above was created through the set-up
    // connection, behind the back of db_.
    db_->force_Read_Db_Tables();
    const std::string root = Make_ICode("", 1, "1");
    add_distr("300001", "", "1", 1, 1, root);
    const char* const sons[] = {"300002", "300003", "300004", "300005"};
    // The position i + 1 is passed twice, as the distributor's place among his brothers and inside
    // his code, and the two must agree. 300005 is the fourth son, so the code of his recruit
    // 300006 below is built on Make_ICode(root, 4, "1").
    for (int i = 0; i < 4; ++i) add_distr(sons[i], "300001", "1", 2, i + 1, Make_ICode(root, i + 1, "1"));
    add_distr("300006", "300005", "1", 3, 1, Make_ICode(Make_ICode(root, 4, "1"), 1, "1"));
    add_distr("300009", "", "2", 1, 2, Make_ICode("", 2, "2"));
    const std::string distrs = physical("DS_DISTR_TBL");
    // This sets everybody to a May date, so it must run before the two updates that move 300001
    // and 300004 back to earlier months. 2024-05-02 is a day after the pinned today but in the
    // same month, which is what counts as new here.
    run_setup("UPDATE " + distrs + " SET ANAME = DISTR_ID, LNAME = DISTR_ID, JOIN_DATE = '2024-05-02'");
    run_setup("UPDATE " + distrs + " SET JOIN_DATE = '2024-01-10' WHERE DISTR_ID = '300001'");
    run_setup("UPDATE " + distrs + " SET JOIN_DATE = '2024-04-20' WHERE DISTR_ID = '300004'");
    // One invoice with 1 BP dated in May gives 300003 his month's points; with no recruit and a
    // May joining date, the points are the sole reason to refuse him.
    run_setup("INSERT INTO " + physical("AR_INV_TBL") +
              " (S_SERIAL, FLAG_TYPE, DOC_ID, DISTR_ID, DOC_DATE, TOTAL_BP, DISC_RATIO) VALUES "
              "('I1', 'CA', 'I1', '300003', '2024-05-03', 1, 0)");
    // Clears any error the set-up left in the session, so that a later check sees what the screen
    // itself did.
    session_.error_no = 0;
  }

  // Enters a value the way a user does who then leaves the field: the text is set and the
  // validation run, and its verdict is returned. Fields set with SetAsText alone in the tests skip
  // that validation.
  static T_Logic type(U_Abs_form& form, const char* name, const std::string& value) {
    O_Control* c = control(form, name);
    c->SetAsText(value);
    return c->DoValidate();
  }
  // True when the last message box shows both the number and the text of the given message, so a
  // box with another message does not pass.
  bool told(int number) {
    const std::string box = last_box();
    return box.find(Num2Text(number)) != std::string::npos && box.find(Get_Message_LText(number)) != std::string::npos;
  }
  std::string extra(const std::string& id, const std::string& column) {
    Db_Result r = select_bound("SELECT " + column + " FROM " + physical(kDistr_Extra_Table) + " WHERE DISTR_ID = :V", id);
    if (r.is_empty()) return "<none>";
    return r.value(0).is_null ? "" : r.value(0).text;
  }


  std::string saved_centre_;
  // Set at the end of SetUp; TearDown restores the centre only when it is true.
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Distr_Extra_Del_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Distr_Extra_Del_Forms_Test, OnlyANewDistributorWithNothingMayGo) {
  make_company(comp(1));
  // Each refused case breaks one condition alone, so a wrong button state points to one rule.
  const struct {
    const char* distr;
    bool enabled;
    const char* bp;
    const char* sons;
  } cases[] = {
      {"300002", true, "0", "0"},   // this month, nothing else
      {"300003", false, "1", "0"},  // 1 BP this month
      {"300004", false, "0", "0"},  // joined last month
      {"300005", false, "0", "1"},  // one recruit
  };
  auto& form = open<TP_DS_NEW_DISTR_DEL>("TP_DS_NEW_DISTR_DEL");
  // With no distributor typed yet there is nobody to delete, so the button starts disabled.
  EXPECT_FALSE(form.Panel()->btn_enable("SYS_BTN_PROCESS"));
  // The allowed distributor comes first, so the button has to be switched off again by the next
  // one and not merely stay as it began.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distr);
    ASSERT_EQ(type(form, "DISTR_ID", c.distr), kLogicTrue) << last_box();
    EXPECT_EQ(form.Panel()->btn_enable("SYS_BTN_PROCESS"), c.enabled);
    EXPECT_EQ(control(form, "TOTAL_BP")->GetAsText(), c.bp);
    EXPECT_EQ(control(form, "SONS_COUNT")->GetAsText(), c.sons);
  }
  // The loop ended on 300005, who may not go, so the allowed one is typed again before the click.
  ASSERT_EQ(type(form, "DISTR_ID", "300002"), kLogicTrue) << last_box();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(distr_value("300002", "DISTR_ID"), "<none>") << last_box();
  // His sponsor's other recruits and theirs stay where they were.
  for (const char* kept : {"300003", "300004", "300005"}) EXPECT_EQ(distr_value(kept, "SPONSOR_ID"), "300001");
  EXPECT_EQ(distr_value("300006", "SPONSOR_ID"), "300005");
  // make_company adds seven distributors, 300001 to 300006 and 300009; one deletion leaves six.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_TBL")), 6);
  EXPECT_EQ(control(form, "DISTR_ID")->Empty_Data(), kLogicTrue);
  // Another centre's distributor is neither typed nor searched.
  EXPECT_EQ(type(form, "DISTR_ID", "300009"), kLogicFalse);
  O_Flds query_flds;
  // Raises the search event directly: the filter holds a placeholder, and its value travels
  // separately in query_flds, here the "1" set in SetUp.
  control(form, "DISTR_ID")->DoSearch_Query_Filter_Event(query_flds);
  EXPECT_EQ(control(form, "DISTR_ID")->SQL_Where(), "A.SERVICE_CENTER = ##F_SERVICE_CENTER");
  EXPECT_EQ(query_flds.AsText("F_SERVICE_CENTER"), "1");
}

TEST_P(Distr_Extra_Del_Forms_Test, ASonSavedMeanwhileStopsTheDeletion) {
  make_company(comp(2));
  auto& form = open<TP_DS_NEW_DISTR_DEL>("TP_DS_NEW_DISTR_DEL");
  ASSERT_EQ(type(form, "DISTR_ID", "300002"), kLogicTrue) << last_box();
  // Proves the button was enabled on the old state, so the refusal below comes from a check made
  // at the click.
  ASSERT_TRUE(form.Panel()->btn_enable("SYS_BTN_PROCESS"));
  // Another station registers a son under him.
  add_distr("300007", "300002", "1", 3, 1, Make_ICode(Make_ICode(Make_ICode("", 1, "1"), 1, "1"), 1, "1"));
  // Drops earlier messages, so that told() judges the box raised by this click.
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_TRUE(told(kErr_Distr_Has_Sons)) << last_box();
  EXPECT_EQ(distr_value("300002", "DISTR_ID"), "300002");
  EXPECT_EQ(control(form, "DISTR_ID")->GetAsText(), "300002");
  // The library refuses the other two reasons the same way.
  EXPECT_EQ(Delete_New_Distr(kSession, "300003", "2024-05-01"), kDS_Distr_Has_Month_BP);
  EXPECT_EQ(Delete_New_Distr(kSession, "300004", "2024-05-01"), kDS_Distr_Not_New_This_Month);
  // An unknown distributor gets an answer of his own, not one of the three refusals.
  EXPECT_EQ(Delete_New_Distr(kSession, "777777", "2024-05-01"), kErr_Code_Not_In_Master);
}

TEST_P(Distr_Extra_Del_Forms_Test, ExtraDataInsertedThenUpdatedOrRolledBack) {
  make_company(comp(3));
  auto& form = open<TP_DS_DISTR_EXTRA>("TP_DS_DISTR_EXTRA");
  ASSERT_EQ(type(form, "DISTR_ID", "300002"), kLogicTrue) << last_box();
  // No extra row exists yet, so this first store has to insert; after the second typing RecExist
  // turns true and the store has to update.
  EXPECT_EQ(form.RecExist(), kLogicFalse);
  EXPECT_EQ(control(form, "NAME")->GetAsText(), "300002");
  // Both kinds of quote must come back unchanged from the table and later in the screen.
  control(form, "TAX_IDENT")->SetAsText("O'Neil \"7\"");
  control(form, "DISTR_TAX_STATUS")->SetAsText("FREE");
  control(form, "DISTR_EXTRA_STATUS")->SetAsText("ACTIVE");
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(extra("300002", "TAX_IDENT"), "O'Neil \"7\"") << last_box();
  EXPECT_EQ(extra("300002", "TAX_STATUS"), "FREE");
  EXPECT_EQ(extra("300002", "DISTR_EXTRA_STATUS"), "ACTIVE");
  EXPECT_EQ(control(form, "DISTR_ID")->Empty_Data(), kLogicTrue);

  ASSERT_EQ(type(form, "DISTR_ID", "300002"), kLogicTrue) << last_box();
  EXPECT_EQ(form.RecExist(), kLogicTrue);
  EXPECT_EQ(control(form, "TAX_IDENT")->GetAsText(), "O'Neil \"7\"");
  control(form, "BANK_AC")->SetAsText("B-1");
  {
    // Makes a statement fail while it is prepared, for as long as this block lasts; hit() confirms
    // that the click really ran into it. Once the block ends, the same click can succeed.
    Db_Fault_Plan fault(Db_Fault_Point::prepare, 1);
    messages_.clear();
    form.Panel()->click_btn("SYS_BTN_PROCESS");
    EXPECT_TRUE(fault.hit());
  }
  EXPECT_NE(last_box(), "<none>");
  EXPECT_EQ(extra("300002", "BANK_AC"), "");
  EXPECT_EQ(control(form, "BANK_AC")->GetAsText(), "B-1");
  // The failed store may have left its error in the session; it is cleared before the retry.
  session_.error_no = 0;
  form.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(extra("300002", "BANK_AC"), "B-1") << last_box();
  // Still one row after the insert and the later update, so the second store did not add another.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical(kDistr_Extra_Table)), 1);

  // The reduced screen keeps the tax group in TAX_IDENT.
  run_setup("INSERT INTO " + physical("DS_TAX_GROUP_TBL") + " (S_SERIAL, DS_TAX_GROUP, ANAME, LNAME) VALUES "
            "('G1', '00000003', 'g', 'Group 3')");
  auto& reduced = open<TP_DS_DISTR_EXTRA_I>("TP_DS_DISTR_EXTRA_I");
  ASSERT_EQ(type(reduced, "DISTR_ID", "300003"), kLogicTrue) << last_box();
  // The typed "3" is matched to the group stored as '00000003', and the padded form is what ends
  // up in TAX_IDENT.
  ASSERT_EQ(type(reduced, "DS_TAX_GROUP", "3"), kLogicTrue) << last_box();
  reduced.Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(extra("300003", "TAX_IDENT"), "00000003") << last_box();
}

TEST_P(Distr_Extra_Del_Forms_Test, TaxBracketsKeptWithTheirCounters) {
  make_company(comp(4));
  auto& form = open<TB_DS_TAX_GROUP>("TB_DS_TAX_GROUP");
  // No group was inserted beforehand here, so the screen accepts a new code and pads "5" to
  // "00000005".
  ASSERT_EQ(type(form, "DS_TAX_GROUP", "5"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "DS_TAX_GROUP")->GetAsText(), "00000005");
  control(form, "NAME")->SetAsText("Five");
  O_Grid& grid = *form.Data_Grid();
  // Converted to code page 1256 before it enters the grid, and the same bytes are expected back
  // from the table.
  const std::string arabic = Utf8_To_Cp1256("ملاحظة");
  const struct {
    const char* percent;
    const char* to;
    std::string remark;
  } rows[] = {{"5", "1000", "O'Neil"}, {"", "2000", "no percent"}, {"12.5", "5000", "a\"b " + arabic}};
  for (int i = 0; i < 3; ++i) {
    // The grid already offers its first row, so a row is added only from the second on. Grid rows
    // count from 1 and the array from 0, hence i + 1.
    if (i > 0) grid.Add_Empty_Row();
    grid.Set_astext("TAX_PERCENT", i + 1, rows[i].percent);
    grid.Set_astext("TO_AMOUNT", i + 1, rows[i].to);
    grid.Set_ltext("REMARKS", i + 1, rows[i].remark);
  }
  messages_.clear();
  form.Panel()->click_btn("SYS_BTN_SAVE");
  Db_Result r = select("SELECT COUNTER, TAX_PERCENT, TO_AMOUNT, LNAME, DS_TAX_GROUP FROM " +
                       physical("DS_TAX_GROUP_DETAIL_TBL") + " ORDER BY COUNTER");
  // Three rows were typed and the one with an empty percent is dropped, so got[1] below is the
  // third typed row, 12.5 up to 5000.
  ASSERT_EQ(r.record_count(), 2) << last_box();
  std::vector<std::vector<std::string>> got;
  for (r.first(); !r.eof(); r.next()) {
    got.emplace_back();
    for (int c = 0; c < 5; ++c) got.back().push_back(r.value(c).text);
  }
  ASSERT_EQ(got.size(), 2u);
  // Compared as numbers, so the way an engine writes its decimals does not matter.
  EXPECT_EQ(Text2Num(got[0][1]), 5);
  EXPECT_EQ(Text2Num(got[1][1]), 12.5);
  EXPECT_EQ(Text2Num(got[1][2]), 5000);
  EXPECT_EQ(got[0][3], "O'Neil");
  EXPECT_EQ(got[1][3], "a\"b " + arabic);
  EXPECT_EQ(got[0][4], "00000005");
  // The query already sorts by COUNTER; the strict comparison shows that the two counters differ.
  EXPECT_LT(got[0][0], got[1][0]);
}

TEST_P(Distr_Extra_Del_Forms_Test, TheDefaultTaxGroupIsStoredAndTheScreenCloses) {
  make_company(comp(5));
  // The parameter table under an id of this test's own.
  Register_Params_Schema();
  O_Table_Info* params = Find_Table_Info_By_Name("S_PARAM_TBL");
  ASSERT_NE(params, nullptr);
  const std::string params_id = params->Table_Id();
  // The table description is shared, so giving it this test's prefix sends the screen to a
  // separate parameter table. It must happen before the absolute name is built below.
  params->SetTable_Id(prefix_);
  params->SetTable_Is_Exist(ltNon);
  // Puts the old id back when the test ends, also when an ASSERT returns early; otherwise later
  // tests would use this test's table.
  struct Restore {
    O_Table_Info* info;
    std::string id;
    ~Restore() { info->SetTable_Id(id); }
  } restore{params, params_id};
  const std::string params_table = Build_Absolute_Table_Name(kSession, params);
  // Registered before the table is created, so it is dropped even if a later step fails.
  drop_later(params_table);
  const Table_Schema* schema = Find_Table_Schema("S_PARAM_TBL");
  ASSERT_NE(schema, nullptr);
  ASSERT_EQ(Apply_Table_Schema(*setup_, params_table, Table_Schema_Columns(*schema), schema->key), 0);
  db_->force_Read_Db_Tables();
  // Another company's default stays as it is.
  run_setup("INSERT INTO " + params_table + " (COMP_NO, USER_NO, PARAM_ID, PARAM_VAL) VALUES "
            "('XX9', 'NO', 'DS_TAX_GROUP', '00000009')");
  run_setup("INSERT INTO " + physical("DS_TAX_GROUP_TBL") + " (S_SERIAL, DS_TAX_GROUP, ANAME, LNAME) VALUES "
            "('G1', '00000004', 'g', 'Group 4')");
  auto& form = open<TP_DS_PARAMS_Extra_I>("TP_DS_PARAMS_EXTRA_I");
  // Passes when the print button is missing as well as when it is there but hidden.
  EXPECT_FALSE(form.Panel()->Button("SYS_BTN_PRINT") != nullptr && form.Panel()->Button("SYS_BTN_PRINT")->isVisible());
  ASSERT_EQ(type(form, "DS_TAX_GROUP", "4"), kLogicTrue) << last_box();
  // The form has to be visible first, or the check after the click would pass without the screen
  // having closed itself.
  form.show();
  form.Panel()->click_btn("SYS_BTN_SAVE");
  EXPECT_FALSE(form.isVisible()) << last_box();
  // A newly opened screen shows the stored default, so the value was really saved and reads back
  // padded.
  auto& again = open<TP_DS_PARAMS_Extra_I>("TP_DS_PARAMS_EXTRA_I");
  EXPECT_EQ(control(again, "DS_TAX_GROUP")->GetAsText(), "00000004");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + params_table + " WHERE COMP_NO = 'XX9' AND PARAM_VAL = '00000009'"), 1);
}

TEST_P(Distr_Extra_Del_Forms_Test, ScreensInBothLanguages) {
  // Skipped before any table is built; the pictures are taken on SQLite alone.
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "one set of pictures";
  make_company(comp(6));
  for (const T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == ARABIC ? "_ar" : "_en";
    auto& extra_form = open<TP_DS_DISTR_EXTRA>("TP_DS_DISTR_EXTRA", language);
    ASSERT_EQ(type(extra_form, "DISTR_ID", "300002"), kLogicTrue) << last_box();
    grab(extra_form, "distr_extra" + suffix);
    auto& deletion = open<TP_DS_NEW_DISTR_DEL>("TP_DS_NEW_DISTR_DEL", language);
    // 300005 has a recruit, so this picture shows a distributor who may not be deleted.
    ASSERT_EQ(type(deletion, "DISTR_ID", "300005"), kLogicTrue) << last_box();
    grab(deletion, "new_distr_del" + suffix);
    auto& groups = open<TB_DS_TAX_GROUP>("TB_DS_TAX_GROUP", language);
    ASSERT_EQ(type(groups, "DS_TAX_GROUP", "1"), kLogicTrue) << last_box();
    groups.Data_Grid()->Set_astext("TAX_PERCENT", 1, "5");
    groups.Data_Grid()->Set_astext("TO_AMOUNT", 1, "1000");
    grab(groups, "tax_group" + suffix);
  }
}

}  // namespace
}  // namespace vdo
