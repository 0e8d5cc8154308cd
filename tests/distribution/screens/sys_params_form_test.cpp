// The system parameters screen on both engines, offscreen, over a company of
// the test's own, read back with plain SQL: every stored control round-trips
// to its parameter row and to a private parameter object (the four ids the
// object reads under other names included) and the bonus run's status
// window follows the screen; the parameter file written, removed and read
// over the stored values; the forced and gated switches; the discount
// ladder; the shower rows newest first; the per-desk rows of this company
// only; a refused parameter write that changes nothing; the delete; the
// classification button. Pages 1, 2 and 6 grabbed in English and Arabic.
#include <gtest/gtest.h>

#include <QDir>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/edits/date_edit.h"
#include "controls/edits/number_edit.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/lines.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/faults.h"
#include "data/schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/item_classify_seed.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/network/month_bonus.h"
#include "distribution/network/month_bonus_fixture.h"
#include "distribution/core/ds_globals.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/linked_screens.h"
#include "distribution/screens/params/sys_params_form.h"
#include "forms/definitions/definition_check.h"
#include "forms/base/form_prop.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/default_search.h"
#include "forms/search/search_form.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "modules/attributes.h"
#include "modules/dll_module.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Month_Bonus_Db_Test;
using testing_distr::One_Connection_Trans;
using Lines = std::vector<std::string>;

// Holds what the parameter screen tests share. SetUp registers the modules, columns and screens,
// then a test calls make_company before open, so that the tables stand when the screen starts.
// Values go in through set, enter or cell, save runs the screen's own save, and stored, grid_rows
// and ladder_rows read the result through setup_ with plain SQL, so a check does not lean on the
// screen's own reading. Every screen stays in forms_ until TearDown, and messages_ holds the boxes
// shown since it was last cleared.
class Sys_Params_Test : public Month_Bonus_Db_Test {
 protected:
  void SetUp() override {
    Month_Bonus_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that call, so it is asked for
    // here before db_ is used. TearDown still runs after this return.
    if (HasFatalFailure() || IsSkipped()) return;
    trans_.db = db_.get();
    session_.keep_error_no = true;
    // The state registered before is kept and put back in TearDown, because trans_ ends with the
    // fixture and must not stay registered after it.
    previous_trans_ = Register_Session_Trans_State(&trans_);
    registered_trans_ = true;
    // A static local, so the modules are made and registered once in the process and not again for
    // later tests. A failure in here is reported only in the test that ran it first.
    static const bool modules = [] {
      struct Module {
        const char* class_name;
        const char* id;
        const char* messages;
        int offset;
      };
      for (const Module& m : {Module{"TST_System", "ST", "St_Message", 1000}, Module{"TGL_System", "GL", "GL_Messages", 0},
                              Module{"TAR_SYSTEM", "AR", "AR_Messages", 300}, Module{"TAP_System", "AP", "AP_Messages", 500},
                              Module{"TCB_System", "CB", "CB_Messages", 600}}) {
        std::string error;
        EXPECT_NE(Create_Suite_Module(m.class_name, m.id, m.messages, m.offset, error), nullptr) << error;
        EXPECT_EQ(Register_Module_By_Id(m.id, false), 0) << m.id;
      }
      return true;
    }();
    (void)modules;
    // Unlike the modules above, these registrations run at every SetUp, so they have to bear being
    // repeated in one process.
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Register_Search_Forms();
    Register_Default_Search_Form();
    Register_Distr_Screens();
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    // The data folder the parameter file lives in.
    data_ = (dir_ / "data").string();
    std::filesystem::create_directories(data_);
    // The session path ends in a slash while data_ does not; file_path adds its own, so both lead
    // to the same folder.
    session_.path = data_ + "/";
  }
  void TearDown() override {
    // The screens go first, while the session, the transaction state and the database they worked
    // with are still there.
    forms_.clear();
    // values_ is empty until make_company has set it, so a test that stopped earlier deletes
    // nothing. The table holds rows of several companies, hence the delete by COMP_NO.
    if (!values_.empty()) run_setup("DELETE FROM " + values_ + " WHERE COMP_NO = '" + session_.comp + "'");
    if (registered_trans_) Register_Session_Trans_State(previous_trans_);
    Month_Bonus_Db_Test::TearDown();
  }
  // The engine chooses the base of the company number: n = 1 gives "861" on sqlite and "871" on
  // MariaDB.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 860 + n : 870 + n); }

  // The company's tables, the shared values table, the "SA" periods; no
  // parameter rows.
  void make_company(int n) {
    make_month_company(comp(n));
    // With no WHERE, this empties the table for all companies. A test that needs parameter rows of
    // another company has to put them in after make_company.
    run_setup("DELETE FROM " + table_);
    const Table_Schema* schema = Find_Table_Schema("S_VALUES_TBL");
    // A failed ASSERT in this helper returns from the helper only; the calling test goes on unless
    // it asks for fatal failures itself.
    ASSERT_NE(schema, nullptr);
    values_ = physical("S_VALUES_TBL");
    ASSERT_EQ(Apply_Table_Schema(*setup_, values_, Table_Schema_Columns(*schema), schema->key), 0);
    // Rows a broken-off run may have left under the same company number would add to the ladder
    // counts.
    run_setup("DELETE FROM " + values_ + " WHERE COMP_NO = '" + comp(n) + "'");
    // The table was applied through setup_, so the exist mark is reset and db_ reads its tables
    // again, in this order after the table is made.
    Find_Table_Info_By_Name("S_VALUES_TBL")->SetTable_Is_Exist(ltNon);
    db_->force_Read_Db_Tables();
  }
  // Adds one row to the table, each value as a text field whatever the column holds, so numbers
  // such as ITEM_TYPE are given as "0" or "1".
  void add(const char* table, const std::vector<std::pair<const char*, std::string>>& values) {
    O_Flds rec;
    for (const auto& [name, value] : values) rec.Add_Text_Fld(name, value);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table;
  }

  // Makes the screen by its registered class name and starts it, which is when the stored values
  // and the parameter file are read. Each call gives a new screen beside the earlier ones. The
  // returned reference stays good when forms_ grows, since the vector moves the pointers and not
  // the screens.
  TDS_SYS_PARAMS& open(T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDS_SYS_PARAMS", nullptr, kSession);
    auto* form = dynamic_cast<TDS_SYS_PARAMS*>(made.get());
    EXPECT_NE(form, nullptr);
    // Ownership passes from made to forms_ here; without the release both would delete the same
    // screen.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
    form->SetOwner_Module_Id("DS");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Puts the text in without running the control's validation, so a test can give a value that the
  // look-ups or gates would refuse. Use enter where the validation is what is tested.
  static void set(U_Abs_form& form, const char* name, const std::string& text) { control(form, name)->SetAsText(text); }
  static std::string shown(U_Abs_form& form, const char* name) { return control(form, name)->GetAsText(); }
  // Sets the text and then validates it; the result is kLogicFalse when the control refuses the
  // value.
  static T_Logic enter(U_Abs_form& form, const char* name, const std::string& text) {
    O_Control* c = control(form, name);
    c->SetAsText(text);
    return c->DoValidate();
  }
  // Rows count from 1 and missing ones are added first, so asking for row 2 of an empty grid adds
  // two rows. The text is already in the cell when the column validates it, so a refused text is
  // not taken back by this helper.
  static T_Logic cell(O_Grid& grid, const char* column, int row, const std::string& text) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext(column, row, text);
    return grid.get_column_by_id(column)->Validate_Cell(row);
  }
  int save(TDS_SYS_PARAMS& form) {
    // Cleared first, so box_says and box_named after a save see only the boxes of that save.
    messages_.clear();
    const int rc = form.do_Save_Form_Data();
    // Checked after a refused save as well: on either way out the transaction has to be closed.
    EXPECT_EQ(trans_.depth, 0);
    return rc;
  }

  // The stored value of the id for a user key of a company; "<none>".
  std::string stored(const std::string& id, const std::string& user = "NO", std::string company = "") {
    // A default argument cannot name a member of the object, so the empty text stands for the
    // session's own company.
    if (company.empty()) company = session_.comp;
    Sql_Statement select("SELECT PARAM_VAL FROM " + table_ + " WHERE COMP_NO = :C AND USER_NO = :U AND PARAM_ID = :P");
    select.bind_text("C", company);
    select.bind_text("U", user);
    select.bind_text("P", id);
    Db_Result r;
    EXPECT_TRUE(setup_->select(select, r)) << setup_->last_error().message;
    r.first();
    return r.eof() ? "<none>" : r.value(0).text;
  }
  // "COUNTER|ID|QTY|LREMARKS" of a parameter grid's rows, by COUNTER.
  Lines grid_rows(const char* param_id) {
    Lines out;
    Sql_Statement select("SELECT COUNTER, ID, QTY, LREMARKS FROM " + physical("DS_DEF_INV_ITEMS_TBL") +
                         " WHERE PARAM_ID = :P ORDER BY COUNTER");
    select.bind_text("P", param_id);
    Db_Result r;
    EXPECT_TRUE(setup_->select(select, r)) << setup_->last_error().message;
    for (r.first(); !r.eof(); r.next()) {
      std::string qty = r.value(2).text;
      // A quantity may read back with a decimal part, so a closing ".0" is cut: "2.0" becomes "2",
      // while "2.5" stays as it is.
      if (qty.size() > 2 && qty.substr(qty.size() - 2) == ".0") qty.resize(qty.size() - 2);
      out.push_back(r.value(0).text + "|" + r.value(1).text + "|" + qty + "|" + r.value(3).text);
    }
    return out;
  }
  int ladder_rows() {
    // The values table keeps one row for each field of a ladder step, so counting only the TO_BP
    // rows counts the steps.
    return count_of("SELECT COUNT(*) FROM " + values_ + " WHERE COMP_NO = '" + session_.comp +
                    "' AND DICT_ID = 'DS_SHIP_FEES_DISC' AND FLD_NAME = 'TO_BP'");
  }
  std::string file_path() const { return data_ + "/INI/DS_PARAMS.INI"; }
  std::string file_text() const {
    std::ifstream in(file_path(), std::ios::binary);
    if (!in) return "<none>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write_file(const std::string& text) {
    std::filesystem::create_directories(data_ + "/INI");
    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before a screen is opened.
    std::ofstream(file_path(), std::ios::binary) << text;
  }
  // Looks for the message number as digits in the text of a box, so the check does not hang on the
  // wording.
  bool box_named(int number) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  bool box_says(const std::string& text) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }
  // Joins the texts of all boxes for the failure output, where they usually tell why a save was
  // refused.
  std::string boxes() {
    std::string all;
    for (const auto& box : messages_.boxes) all += "[" + box.text + "]";
    return all;
  }
  static void grab(TDS_SYS_PARAMS& form, int page, const std::string& name) {
    // Pages count from 0 here, while the picture names count from 1.
    form.Pages()->setCurrentIndex(page);
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }
  static void show(QWidget& form) {
    form.resize(1120, 680);
    form.show();
    // Waits until the window is really exposed, as positions and pictures taken earlier could come
    // from a layout not yet done.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  One_Connection_Trans trans_;
  O_Session_Trans_State* previous_trans_ = nullptr;
  // Set once trans_ is registered, so TearDown restores the earlier state only when SetUp came
  // that far.
  bool registered_trans_ = false;
  std::string values_;
  std::string data_;
  // Owns each screen that open made; it is emptied at the start of TearDown.
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
};

// Runs each test below once on sqlite and once on MariaDB; GetParam tells a test which one it is
// on.
INSTANTIATE_TEST_SUITE_P(Engines, Sys_Params_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// ---- The loop: screen, rows, parameter object, bonus run ---------------------------------------

TEST_P(Sys_Params_Test, EveryParameterReachesItsRowAndTheParameterObject) {
  make_company(1);
  auto& form = open(LATIN);
  // Every stored control a distinct value of its kind; hostile texts in
  // the prefix and an item id.
  std::vector<std::pair<std::string, std::string>> given;
  int n = 0;
  // Walks a copy of the control list, so the loop does not depend on what setting a value does to
  // the screen.
  for (O_CustomControl* custom : std::vector<O_CustomControl*>(form.Get_Controls())) {
    auto* c = dynamic_cast<O_Control*>(custom);
    // Skips what has no parameter row of its own: parts that are not data controls, controls not
    // saved to disk, and grid columns, whose values belong to grid rows.
    if (c == nullptr || !c->F_Saved2Disk || dynamic_cast<O_Column*>(custom) != nullptr) continue;
    ++n;
    const std::string id = c->GetFld_Name();
    std::string value;
    // The running number n makes the values differ. A date takes day n % 28 + 1, always between 1
    // and 28: n = 8 gives "2024-03-09", n = 9 gives "2024-03-10" and n = 28 gives "2024-03-01".
    // Check boxes and radio groups all take "1".
    if (dynamic_cast<O_CHECKBOX*>(c) != nullptr)
      value = "1";
    else if (dynamic_cast<o_radiogroupbox*>(c) != nullptr)
      value = "1";
    else if (dynamic_cast<O_Date_EDIT*>(c) != nullptr)
      value = "2024-03-" + std::string(n % 28 < 9 ? "0" : "") + std::to_string(n % 28 + 1);
    else if (dynamic_cast<O_Num_EDIT*>(c) != nullptr)
      value = std::to_string(n);
    else
      value = "V" + std::to_string(n);
    // The apostrophe would end a quoted SQL text if the value were joined into the statement, the
    // percent sign is a LIKE wildcard, and the Arabic letter is one byte in code page 1256. All of
    // it has to come back unchanged.
    if (id == "DS_BRANCH_PREFIX") value = "a'b%" + Utf8_To_Cp1256("ف");
    if (id == "DS_BAG_ITEM") value = "IT\"50%" + Utf8_To_Cp1256("صنف");
    if (id == "SA_DEF_ST") value = "0003";
    c->SetAsText(value);
    // Keeps the text as the control gives it back, not as it was set, so any formatting by the
    // control is already in the expected value.
    given.emplace_back(id, c->GetAsText());
  }
  // The number of stored controls is fixed here on purpose of the check: a control added, removed
  // or no longer saved fails at this line and the count has to follow.
  ASSERT_EQ(n, 113);
  ASSERT_EQ(save(form), 0) << boxes();
  EXPECT_TRUE(box_says("Data is saved")) << boxes();

  // What each row holds: the given value, except the two the save sets.
  for (const auto& [id, value] : given) {
    std::string expected = value;
    if (id == "DS_GENERATE_TAX_INV") expected = "0";
    EXPECT_EQ(stored(id), expected) << id;
  }
  // No row at all is expected for these two ids, not a row with an empty value.
  EXPECT_EQ(stored("DS_COUNTRY"), "<none>");
  EXPECT_EQ(stored("DS_RET_DAYS_NEXT_MONTH"), "<none>");

  // A private parameter object reads each id it shares with the screen.
  std::unique_ptr<TC_SA_Params> params = Create_SA_Params(kSession);
  ASSERT_NE(params, nullptr);
  params->Load_Parameters();
  // Left out of the comparison below, since for these ids the given value is not what the object
  // is expected to hold.
  const std::vector<std::string> forced = {"DS_COUNTRY", "DS_ZONE_FOR_COMP", "DS_GENERATE_TAX_INV"};
  int shared = 0;
  for (int i = 0; i < params->Properties.count(); ++i) {
    const O_Abs_Property* prop = params->Properties.Get_Prop(i);
    if (prop == nullptr) continue;
    for (const auto& [id, value] : given) {
      if (Upper_Text(prop->Fld_Name()) != id || Index_Of_No_Case(id, forced) >= 0) continue;
      ++shared;
      EXPECT_EQ(prop->AsText(), value) << prop->Upper_Name() << " (" << id << ")";
    }
  }
  // Without a lower limit the loop above would also pass if hardly any names matched.
  EXPECT_GE(shared, 100);
  // The four ids the object reads under other names.
  EXPECT_EQ(params->Param_Text("SA_Min_RECRUIT_BP"), stored("DS_MIN_RECRUIT_BP"));
  EXPECT_EQ(params->Param_Text("SA_INACTIVE_MONTHES"), stored("DS_INACTIVE_MONTHES"));
  EXPECT_EQ(params->Param_Text("FORCE_DEF_SL"), "1");
  EXPECT_EQ(params->Param_Text("DS_CB_CASH_TYPE"), stored("DS_CB_CASHTYPE"));
  EXPECT_EQ(params->Param_Text("DS_GENERATE_TAX_INV"), "0");

  // Opened again, the screen shows what is stored.
  auto& again = open(LATIN);
  // DS_GENERATE_TAX_INV is left out because the save stored "0" for it whatever was given.
  for (const auto& [id, value] : given)
    if (id != "DS_GENERATE_TAX_INV") EXPECT_EQ(shown(again, id.c_str()), value) << id;
}

// Each case opens a new screen, saves three figures and builds a new c_ds_calc_bonus for period 7,
// so the second run has to read the figures saved last and cannot pass on those of the first.
TEST_P(Sys_Params_Test, TheBonusRunReadsItsStatusWindowFromTheScreen) {
  make_company(2);
  // A recruit of July who bought 90 BP; an active distributor whose last
  // invoice is of February; one whose last invoice is of June 2023.
  add_month_distr("R1", "0", 1, "00001", "0", "2024-07-03", "2024-07-03", "999999999999");
  add_month_distr("O1", "0", 1, "00002", "0", "2020-01-10", "2024-02-10", "AAAAAA999999");
  add_month_distr("T1", "0", 1, "00003", "0", "2020-01-10", "2023-06-01", "AAAAAA999999");
  O_Flds inv;
  inv.Add_Text_Fld("DISTR_ID", "R1");
  // The invoice carries the period as three digits; it is the same period the bonus run is given
  // as "7".
  inv.Add_Text_Fld("PERIOD_NO", "007");
  inv.Add_Text_Fld("FLAG_TYPE", "CA");
  inv.Add_Date_Fld("DOC_DATE", "2024-07-03");
  inv.Add_Num_Fld("TOTAL_BP", 90);
  inv.Add_Num_Fld("TOTAL_BV", 60);
  inv.Add_Num_Fld("VOU_SIGN", 1);
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", inv), 0);

  // minimum recruit BP, inactive months, terminated months -> R1 O1 T1
  const struct {
    const char* min_bp;
    const char* inactive;
    const char* terminated;
    const char* statuses;
  } cases[] = {{"100", "3", "6", "NIT"}, {"50", "6", "12", "CAI"}};
  for (const auto& c : cases) {
    auto& form = open(LATIN);
    set(form, "DS_MIN_RECRUIT_BP", c.min_bp);
    set(form, "DS_INACTIVE_MONTHES", c.inactive);
    set(form, "DS_TERMINATED_MONTHES", c.terminated);
    ASSERT_EQ(save(form), 0) << boxes();
    c_ds_calc_bonus calc(kSession, "7");
    ASSERT_EQ(calc.calc_bonus(""), 0) << calc.Result.lmessage;
    EXPECT_EQ(calc.Min_Recruit_BP, Text2Num(c.min_bp));
    EXPECT_EQ(calc.Inactive_Months, Text2Int(c.inactive));
    EXPECT_EQ(calc.Terminated_Months, Text2Int(c.terminated));
    std::string statuses;
    for (const char* id : {"R1", "O1", "T1"}) {
      const C_Distr_Buffer* d = calc.Distr_List.get_distr(id);
      // Stops before the pointer is read when the run's list has no such distributor.
      ASSERT_NE(d, nullptr) << id;
      statuses += Status_Letter(d->Distr_Current_Status);
    }
    EXPECT_EQ(statuses, c.statuses) << c.min_bp << " " << c.inactive << " " << c.terminated;
  }
}

// ---- The parameter file ----------------------------------------------------------------------

TEST_P(Sys_Params_Test, TheFileIsWrittenAfterTheCommitAndReadOverTheStoredValues) {
  make_company(3);
  // switch, file before -> file after
  const struct {
    const char* to_file;
    // Null means there is no file before the save, which is a case of its own beside an existing
    // file.
    const char* before;
    const char* after;
  } cases[] = {
      {"0", "[MAIN]\nDS_TAX_PERCENT=3\n", "<none>"},
      {"0", nullptr, "<none>"},
      {"1", "[MAIN]\nDS_TAX_PERCENT=3\n[OTHER]\nX=1\n", "[MAIN]\nDS_BRANCH_PREFIX=B7\nDS_FEES_TYPE=2\nSA_DEF_SL_LOC=\nSA_DEF_ST=0001\n\n"},
  };
  // With the switch at "0" the save removes the file, and finds nothing wrong when there is none.
  // With "1" the file is written anew: the old DS_TAX_PERCENT line and the section [OTHER] are
  // gone, and the empty SA_DEF_SL_LOC is still written as a key with no value.
  for (const auto& c : cases) {
    // Removes what the case before left, so that the second case really starts without a file.
    std::filesystem::remove(file_path());
    if (c.before != nullptr) write_file(c.before);
    auto& form = open(LATIN);
    set(form, "DS_SAVE_PARAM2INI", c.to_file);
    set(form, "DS_BRANCH_PREFIX", "B7");
    set(form, "DS_FEES_TYPE", "2");
    set(form, "SA_DEF_SL_LOC", "");
    set(form, "SA_DEF_ST", "0001");
    ASSERT_EQ(save(form), 0) << boxes();
    std::string text = file_text();
    // Carriage returns are dropped, so the comparison holds for either kind of line end.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    EXPECT_EQ(text, c.after) << c.to_file << " " << (c.before ? c.before : "-");
  }

  // A file over the stored values: its tax and two shower rows show at the
  // next start, and a save stores them.
  run_setup("UPDATE " + table_ + " SET PARAM_VAL = '9' WHERE PARAM_ID = 'DS_TAX_PERCENT'");
  ASSERT_EQ(stored("DS_TAX_PERCENT"), "9");
  // The grid's section stands once for each row. QTY is the ratio, LREMARKS the minimum BP and ID
  // the start date, so the first section is a ratio of 5 from 100 BP starting 2024-02-01.
  write_file("[MAIN]\nDS_TAX_PERCENT=14\n[DS_SHOWER_RATIO_GRID]\nQTY=5\nLREMARKS=100\nID=2024-02-01\n"
             "[DS_SHOWER_RATIO_GRID]\nQTY=7\nLREMARKS=200\nID=2024-05-01\n");
  auto& form = open(LATIN);
  EXPECT_EQ(shown(form, "DS_TAX_PERCENT"), "14");
  O_Grid& shower = *form.Shower_Grid();
  // On the screen the rows keep the order of the file, older date first; only the save turns them
  // round.
  EXPECT_EQ(shower.Get_astext("SHOWER_START_DATE", 1), "2024-02-01");
  EXPECT_EQ(shower.Get_astext("SHOWER_START_DATE", 2), "2024-05-01");
  ASSERT_EQ(save(form), 0) << boxes();
  EXPECT_EQ(stored("DS_TAX_PERCENT"), "14");
  // Numbered anew by date, newest first: the row of May, second in the file, is stored as 0001 and
  // the one of February as 0002.
  EXPECT_EQ(grid_rows("DS_SHOWER_PARAM"), (Lines{"0001|2024-05-01|7|200", "0002|2024-02-01|5|100"}));

  // A file that cannot be written (a plain file stands where its folder
  // goes): told by number after the commit, the parameters stored.
  std::filesystem::remove_all(data_ + "/INI");
  // With a plain file named INI the folder cannot be made, so the write fails whatever rights the
  // test runs with.
  std::ofstream(data_ + "/INI") << "not a folder";
  auto& blocked = open(LATIN);
  set(blocked, "DS_SAVE_PARAM2INI", "1");
  set(blocked, "DS_TAX_PERCENT", "15");
  // The save still returns 0, because the rows were committed before the file was tried; the
  // failed file is told only by its box.
  ASSERT_EQ(save(blocked), 0) << boxes();
  EXPECT_TRUE(box_says("Data is saved")) << boxes();
  EXPECT_TRUE(box_named(kDS_Params_File_Not_Written)) << boxes();
  EXPECT_EQ(stored("DS_TAX_PERCENT"), "15");
}

// ---- Switches, gates and look-ups -------------------------------------------------------------

TEST_P(Sys_Params_Test, ForcedSwitchesGatesAndLookUps) {
  make_company(4);
  // Stored as "1" beforehand, so that the "0" found after the save is shown to come from the save.
  put(session_.comp, "NO", "DS_GENERATE_TAX_INV", "1");
  add("ST_ITEM_TBL", {{"ITEM_ID", "STK1"}, {"LNAME", "Stock Item"}, {"ITEM_TYPE", "0"}});
  add("ST_ITEM_TBL", {{"ITEM_ID", "FEE1"}, {"LNAME", "Shipping Fee"}, {"ITEM_TYPE", "1"}});
  add("ST_STORES_TBL", {{"STORE_ID", "0001"}, {"LNAME", "Main Store"}});
  auto& form = open(LATIN);
  EXPECT_EQ(shown(form, "DS_GENERATE_TAX_INV"), "1");
  // These three have no stored row in this company, as make_company emptied the table, so the
  // values shown come from the screen itself.
  EXPECT_EQ(shown(form, "DS_COUNTRY"), "MOR");
  EXPECT_EQ(shown(form, "DS_USE_SELF_CONTRACTOR"), "1");
  EXPECT_EQ(shown(form, "SA_FORCE_DEF_SC"), "1");

  // The gates: closed while the switch is "0", open when it is "1".
  const struct {
    const char* gated;
    const char* switch_id;
  } gates[] = {{"DS_INV_TAX_PERCENT", "DS_SHOW_TAX_IN_INVOICE"}, {"DS_INV_BONUS_PERCENT", "DS_SHOW_TAX_IN_INVOICE"},
               {"DS_SHIP_INV_TAX_PERCENT", "DS_SHOW_TAX_IN_INVOICE"}, {"DS_MAX_QTY_FROM_DATE", "DS_MAX_QTY_IN_PERIOD"},
               {"DS_MAX_QTY_TO_DATE", "DS_MAX_QTY_IN_PERIOD"}, {"DS_NEW_DISTR_FREE_BP", "DS_NEW_DISTR_FREE_USE"},
               {"DS_NEW_DISTR_FREE_FROM_DATE", "DS_NEW_DISTR_FREE_USE"},
               {"DS_NEW_DISTR_FREE_TO_DATE", "DS_NEW_DISTR_FREE_USE"}};
  // The switch is set without validation and the gated control asked straight after, so the gate
  // has to read the switch as it stands at that moment. Both states are tried, as a gate that
  // never closes would pass the second check alone.
  for (const auto& g : gates) {
    set(form, g.switch_id, "0");
    EXPECT_EQ(control(form, g.gated)->DoPreValidate(), kLogicFalse) << g.gated;
    set(form, g.switch_id, "1");
    EXPECT_EQ(control(form, g.gated)->DoPreValidate(), kLogicTrue) << g.gated;
  }

  // Look-ups: the shipping-fees item is a non-stock item; a store must
  // exist; empty values pass.
  const struct {
    const char* control;
    const char* value;
    T_Logic accepted;
  } lookups[] = {{"DS_SHIPMENT_FEES_ITEM", "STK1", kLogicFalse}, {"DS_SHIPMENT_FEES_ITEM", "FEE1", kLogicTrue},
                 {"DS_SHIPMENT_FEES_ITEM", "", kLogicTrue},      {"SA_DEF_ST", "0009", kLogicFalse},
                 {"SA_DEF_ST", "1", kLogicTrue},                 {"SA_DEF_ST", "", kLogicTrue},
                 {"DS_BAG_ITEM", "STK1", kLogicTrue},            {"DS_BAG_ITEM", "NONE", kLogicFalse}};
  // The short store number "1" is accepted for store 0001, while "0009" has no store. STK1 is
  // refused as the fees item for its type but accepted as the bag item.
  for (const auto& l : lookups) {
    messages_.clear();
    EXPECT_EQ(enter(form, l.control, l.value), l.accepted) << l.control << " " << l.value;
    // A refusal has to show a box, and an accepted value must not show one.
    EXPECT_EQ(messages_.boxes.empty(), l.accepted == kLogicTrue) << l.control << " " << l.value << boxes();
  }
  EXPECT_EQ(control(form, "SA_DEF_ST")->Empty_Data(), kLogicTrue) << shown(form, "SA_DEF_ST");

  // The invoice tax is 0 unless tax is shown in the invoice; tax-invoice
  // generation is stored "0".
  set(form, "DS_SHOW_TAX_IN_INVOICE", "0");
  set(form, "DS_INV_TAX_PERCENT", "5");
  ASSERT_EQ(save(form), 0) << boxes();
  // The 5 was put in past the closed gate, so it is the save that has to turn it into 0 while the
  // switch is "0".
  EXPECT_EQ(stored("DS_INV_TAX_PERCENT"), "0");
  EXPECT_EQ(stored("DS_GENERATE_TAX_INV"), "0");
  auto& shown_tax = open(LATIN);
  set(shown_tax, "DS_SHOW_TAX_IN_INVOICE", "1");
  set(shown_tax, "DS_INV_TAX_PERCENT", "5");
  ASSERT_EQ(save(shown_tax), 0) << boxes();
  EXPECT_EQ(stored("DS_INV_TAX_PERCENT"), "5");
}

// ---- Grids -----------------------------------------------------------------------------------

TEST_P(Sys_Params_Test, TheLadderAndTheShowerRows) {
  make_company(5);
  add("ST_ITEM_TBL", {{"ITEM_ID", "IT1"}, {"LNAME", "Gift Bag"}, {"ITEM_TYPE", "0"}});
  auto& form = open(LATIN);
  // The ladder: each step starts above the one before.
  O_Grid& ladder = *form.Disc_Grid();
  ASSERT_EQ(cell(ladder, "TO_BP", 1, "100"), kLogicTrue);
  ASSERT_EQ(cell(ladder, "DISC_RATIO", 1, "5"), kLogicTrue);
  messages_.clear();
  // 90 is not above the 100 that ends the first step, so the second step is refused.
  EXPECT_EQ(cell(ladder, "TO_BP", 2, "90"), kLogicFalse);
  EXPECT_TRUE(box_named(kErr_Invalid_Data)) << boxes();
  ASSERT_EQ(cell(ladder, "TO_BP", 2, "250"), kLogicTrue);
  // The lower end is worked out from the row before: 100 + 1 = 101.
  EXPECT_EQ(ladder.Get_asnum("FROM_BP", 2), 101);
  ASSERT_EQ(cell(ladder, "DISC_RATIO", 2, "7.5"), kLogicTrue);
  ASSERT_EQ(cell(ladder, "DISC_RATIO", 3, "9"), kLogicTrue);  // no TO_BP: not stored

  // Shower rows entered out of order; one without a ratio.
  O_Grid& shower = *form.Shower_Grid();
  const struct {
    const char* date;
    const char* ratio;
    const char* min_bp;
  } entered[] = {{"2023-06-01", "3", "100"}, {"2024-01-01", "4", "150"}, {"2021-01-01", "", "70"}, {"2022-01-01", "2", "50"}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(cell(shower, "SHOWER_START_DATE", i + 1, entered[i].date), kLogicTrue);
    // The third row gets no ratio at all, and that is what keeps it out of the stored rows below.
    if (*entered[i].ratio) ASSERT_EQ(cell(shower, "SHOWER_RATIO", i + 1, entered[i].ratio), kLogicTrue);
    ASSERT_EQ(cell(shower, "SHOWER_MIN_BP", i + 1, entered[i].min_bp), kLogicTrue);
  }
  // A default invoice item.
  O_Grid& items = *form.Inv_Items_Grid();
  ASSERT_EQ(cell(items, "ITEM_ID", 1, "IT1"), kLogicTrue) << boxes();
  // The name was not typed; validating the item id filled it from the item's record.
  EXPECT_EQ(items.Get_astext("ITEM_NAME", 1), "Gift Bag");
  ASSERT_EQ(cell(items, "QTY", 1, "2"), kLogicTrue);
  ASSERT_EQ(cell(items, "DS_INV_ITEM_TYPE", 1, "1"), kLogicTrue);
  messages_.clear();
  EXPECT_EQ(cell(items, "ITEM_ID", 2, "NOPE"), kLogicFalse);
  // The refused id is still in the cell, so it is emptied by hand before the save.
  items.Set_astext("ITEM_ID", 2, "");

  ASSERT_EQ(save(form), 0) << boxes();
  // Three ladder rows were entered, but the third has only a ratio and no TO_BP.
  EXPECT_EQ(ladder_rows(), 2);
  // Four rows went in as 2023, 2024, 2021 and 2022. The one of 2021 has no ratio and is dropped,
  // and the others are numbered from the newest date down.
  EXPECT_EQ(grid_rows("DS_SHOWER_PARAM"),
            (Lines{"0001|2024-01-01|4|150", "0002|2023-06-01|3|100", "0003|2022-01-01|2|50"}));
  const Lines items_rows = grid_rows("DS_INV_ITEM");
  ASSERT_EQ(items_rows.size(), 1u);
  // The first four characters are the row's counter, which is left out of the comparison.
  EXPECT_EQ(items_rows[0].substr(4), "|IT1|2|");

  // The parameter object takes the newest row not after the invoice date.
  std::unique_ptr<TC_SA_Params> params = Create_SA_Params(kSession);
  params->Load_Parameters();
  long double ratio = 0, min_bp = 0;
  // For 2023-12-31 the row of 2024-01-01 is one day too late, so the row of 2023-06-01 applies,
  // with ratio 3 and minimum 100.
  params->get_shower_data("2023-12-31", ratio, min_bp);
  EXPECT_EQ(ratio, 3);
  EXPECT_EQ(min_bp, 100);

  // Opened again: the ladder, the shower rows newest first, the item.
  auto& again = open(LATIN);
  O_Grid& ladder2 = *again.Disc_Grid();
  EXPECT_EQ(ladder2.Get_asnum("FROM_BP", 2), 101);
  EXPECT_EQ(ladder2.Get_asnum("TO_BP", 2), 250);
  EXPECT_EQ(ladder2.Get_asnum("DISC_RATIO", 2), 7.5L);
  EXPECT_EQ(ladder2.Get_asnum("TO_BP", 3), 0);
  EXPECT_EQ(again.Shower_Grid()->Get_astext("SHOWER_START_DATE", 1), "2024-01-01");
  EXPECT_EQ(again.Inv_Items_Grid()->Get_astext("DS_INV_ITEM_TYPE", 1), "1");

  // A second save keeps three shower rows.
  ASSERT_EQ(save(again), 0) << boxes();
  // The save has to replace the rows it read; adding them again would give six.
  EXPECT_EQ(grid_rows("DS_SHOWER_PARAM").size(), 3u);
  EXPECT_EQ(ladder_rows(), 2);
}

// ---- Per-desk rows, a refused write, the delete ------------------------------------------------

TEST_P(Sys_Params_Test, APerDeskRowGoesInThisCompanyOnly) {
  make_company(6);
  const std::string other = comp(8);
  put(session_.comp, "U7", "SA_PRINT_INV", "1");
  put(session_.comp, "PC7", "SA_DEF_ST", "0002");
  put(session_.comp, "U7", "DS_TAX_PERCENT", "4");  // not a per-desk parameter
  // The same row under another company shows whether the clearing keeps to COMP_NO.
  put(other, "U7", "SA_PRINT_INV", "1");
  auto& form = open(LATIN);
  set(form, "SA_PRINT_INV", "0");
  ASSERT_EQ(save(form), 0) << boxes();
  EXPECT_EQ(stored("SA_PRINT_INV", "U7"), "<none>");
  // The save clears this row too, though the test changed only SA_PRINT_INV: all per-desk
  // parameters are cleared, not just the changed ones.
  EXPECT_EQ(stored("SA_DEF_ST", "PC7"), "<none>");
  EXPECT_EQ(stored("DS_TAX_PERCENT", "U7"), "4");
  EXPECT_EQ(stored("SA_PRINT_INV", "U7", other), "1");
  EXPECT_EQ(stored("SA_PRINT_INV"), "0");
}

TEST_P(Sys_Params_Test, ARefusedParameterWriteChangesNothingAndTheDeleteIsThisCompanys) {
  make_company(7);
  auto& form = open(LATIN);
  set(form, "DS_TAX_PERCENT", "10");
  set(form, "DS_SAVE_PARAM2INI", "1");
  ASSERT_EQ(cell(*form.Disc_Grid(), "TO_BP", 1, "100"), kLogicTrue);
  ASSERT_EQ(cell(*form.Shower_Grid(), "SHOWER_RATIO", 1, "2"), kLogicTrue);
  ASSERT_EQ(cell(*form.Shower_Grid(), "SHOWER_START_DATE", 1, "2024-01-01"), kLogicTrue);
  ASSERT_EQ(save(form), 0) << boxes();
  // The state to compare with later: one ladder step, one shower row and a written file.
  const std::string file_before = file_text();
  ASSERT_NE(file_before, "<none>");

  // Where the first parameter write of a save stands among its statements.
  auto& second = open(LATIN);
  set(second, "DS_TAX_PERCENT", "11");
  // Counts from 1, as the fault plan does, so 0 is left to mean that no such statement was found.
  int first_write = 0;
  {
    // Records the statements run while it is in scope, here those of the second save only.
    Db_Statement_Trace trace;
    ASSERT_EQ(save(second), 0) << boxes();
    for (std::size_t i = 0; i < trace.statements().size() && first_write == 0; ++i) {
      const std::string sql = Upper_Text(trace.statements()[i]);
      // rfind with position 0 matches only at the start of the text, so this takes an UPDATE or
      // INSERT statement that names PARAM somewhere.
      if ((sql.rfind("UPDATE", 0) == 0 || sql.rfind("INSERT", 0) == 0) && sql.find("PARAM") != std::string::npos)
        first_write = static_cast<int>(i) + 1;
    }
  }
  ASSERT_GT(first_write, 0);

  // That write refused: nothing of the save stays, the file as it was.
  auto& third = open(LATIN);
  set(third, "DS_TAX_PERCENT", "12");
  set(third, "DS_SAVE_PARAM2INI", "0");
  ASSERT_EQ(cell(*third.Disc_Grid(), "TO_BP", 2, "300"), kLogicTrue);
  ASSERT_EQ(cell(*third.Shower_Grid(), "SHOWER_RATIO", 2, "5"), kLogicTrue);
  {
    // The place was learned from the second save, so it fits the third only while both run the
    // same statements up to that write.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, first_write);
    EXPECT_NE(save(third), 0);
    // Shows that the fault really struck; otherwise the save could have failed for some other
    // reason.
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_FALSE(box_says("Data is saved")) << boxes();
  EXPECT_EQ(stored("DS_TAX_PERCENT"), "11");
  EXPECT_EQ(stored("DS_SAVE_PARAM2INI"), "1");
  // The second ladder step and the second shower row of the third screen must not be there either,
  // so one transaction has to cover the grids and the parameters.
  EXPECT_EQ(ladder_rows(), 1);
  EXPECT_EQ(grid_rows("DS_SHOWER_PARAM").size(), 1u);
  // The third screen had the file switch at "0", which removes the file after a good save. That it
  // is still there shows the file is not touched before the commit.
  EXPECT_EQ(file_text(), file_before);

  // The delete: this company's all-users rows and grid rows only.
  put(session_.comp, "U7", "DS_TAX_PERCENT", "4");
  put(comp(8), "NO", "DS_TAX_PERCENT", "6");
  auto& doomed = open(LATIN);
  messages_.clear();
  // Gives the answer in advance for the question the delete asks, since no one is there to press a
  // button.
  messages_.answer(kLogicTrue);
  EXPECT_EQ(doomed.Delete_Form_Data(), kLogicTrue) << boxes();
  EXPECT_EQ(stored("DS_TAX_PERCENT"), "<none>");
  EXPECT_EQ(stored("DS_SAVE_PARAM2INI"), "<none>");
  EXPECT_EQ(stored("DS_TAX_PERCENT", "U7"), "4");
  EXPECT_EQ(stored("DS_TAX_PERCENT", "NO", comp(8)), "6");
  EXPECT_TRUE(grid_rows("DS_SHOWER_PARAM").empty());
  EXPECT_EQ(file_text(), file_before) << "a delete leaves the file";
}

// ---- Item classifications ---------------------------------------------------------------------

TEST_P(Sys_Params_Test, TheClassificationButton) {
  make_company(9);
  auto& form = open(LATIN);
  O_UserBtn* button = form.Classify_Button();
  ASSERT_NE(button, nullptr);
  auto* box = dynamic_cast<O_CHECKBOX*>(control(form, "DS_USE_ITEM_CLASSIFY"));
  ASSERT_NE(box, nullptr);
  set(form, "DS_USE_ITEM_CLASSIFY", "0");
  box->Check()->click();  // checked
  EXPECT_TRUE(button->isEnabled());
  box->Check()->click();  // unchecked
  EXPECT_FALSE(button->isEnabled());
  // A third click leaves the button enabled for the calls below.
  box->Check()->click();
  EXPECT_TRUE(button->isEnabled());
  const int first_list = static_cast<int>(Item_Classify_List("1").size());
  {
    // The read of type 1, its first insert, then the second is refused.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, 3);
    messages_.clear();
    // The handler is called directly, so it runs at once while the fault plan is still in scope.
    form.ADD_CLASSIFY_BTNClick(button);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(messages_.boxes.size(), 1u) << boxes();
  EXPECT_FALSE(box_says("Operation Done Successfully")) << boxes();
  // The first insert had gone through before the second was refused, so an empty table shows that
  // it was rolled back.
  EXPECT_EQ(count_rows("DS_ITEM_CLASSIFY_TBL"), 0);
  messages_.clear();
  // The fault plan is out of scope by now, so the same button does the whole work, starting from
  // an empty table.
  form.ADD_CLASSIFY_BTNClick(button);
  EXPECT_TRUE(box_says("Operation Done Successfully")) << boxes();
  EXPECT_EQ(count_rows("DS_ITEM_CLASSIFY_TBL", "ITEM_CLASSIFY_TYPE = '1'"), first_list);
}

// ---- Linked screens -------------------------------------------------------------------------

TEST_P(Sys_Params_Test, ALinkedScreenIsClearedByItsId) {
  make_company(11);
  // The list is global and outlives the test, so the earlier one is moved aside and put back at
  // the end.
  std::unique_ptr<TStringList> before = std::move(DS_Globals().Linked_Forms_List);
  // One entry can name several ids parted by commas; the parameter screen is the second id of the
  // first entry.
  DS_Globals().Linked_Forms_List = std::make_unique<TStringList>(TStringList{"B_X,DS_SYS_PARAMS", "DS_OTHER_LIST"});
  auto& linked = open(LATIN);
  auto& other = open(LATIN);
  // Both screens are of one class, so the second gets another id, one that is in no entry of the
  // list.
  other.Form_Prop()->SetId("DS_UNLISTED");
  // id given -> the two screens' shown tax after the call
  const struct {
    const char* id;
    const char* linked_tax;
    const char* other_tax;
  } cases[] = {{"DS_UNLISTED", "7", "7"}, {"ds_sys_params", "0", "7"}, {"", "7", "7"}};
  // DS_UNLISTED is open but not listed, so nothing is cleared. The lower-case id matches the
  // listed one without regard to case and clears only the first screen to "0". Both are set to "7"
  // again each round, so a clear does not carry over.
  for (const auto& c : cases) {
    set(linked, "DS_TAX_PERCENT", "7");
    set(other, "DS_TAX_PERCENT", "7");
    // The call returns 0 as well when it finds no screen to clear.
    EXPECT_EQ(Clear_Open_Form_By_Id(c.id), 0);
    EXPECT_EQ(shown(linked, "DS_TAX_PERCENT"), c.linked_tax) << c.id;
    EXPECT_EQ(shown(other, "DS_TAX_PERCENT"), c.other_tax) << c.id;
  }
  DS_Globals().Linked_Forms_List = std::move(before);
}

// ---- Pictures --------------------------------------------------------------------------------

TEST_P(Sys_Params_Test, PagesInBothLanguages) {
  make_company(10);
  add("ST_ITEM_TBL", {{"ITEM_ID", "IT1"}, {"LNAME", "Gift Bag"}, {"ANAME", Utf8_To_Cp1256("حقيبة هدايا")}, {"ITEM_TYPE", "0"}});
  for (T_Language language : {LATIN, ARABIC}) {
    auto& form = open(language);
    const std::string suffix = language == LATIN ? "_en" : "_ar";
    set(form, "DS_SHOW_TAX_IN_INVOICE", "1");
    set(form, "DS_NEW_DISTR_FREE_USE", "1");
    // Clicked rather than set, so that the button beside it is enabled in the pictures as it would
    // be for a user.
    dynamic_cast<O_CHECKBOX*>(control(form, "DS_USE_ITEM_CLASSIFY"))->Check()->click();
    ASSERT_EQ(cell(*form.Shower_Grid(), "SHOWER_RATIO", 1, "2.5"), kLogicTrue);
    ASSERT_EQ(cell(*form.Shower_Grid(), "SHOWER_MIN_BP", 1, "100"), kLogicTrue);
    ASSERT_EQ(cell(*form.Shower_Grid(), "SHOWER_START_DATE", 1, "2024-01-01"), kLogicTrue);
    ASSERT_EQ(cell(*form.Inv_Items_Grid(), "ITEM_ID", 1, "IT1"), kLogicTrue) << boxes();
    ASSERT_EQ(cell(*form.Inv_Items_Grid(), "QTY", 1, "2"), kLogicTrue);
    ASSERT_EQ(cell(*form.Disc_Grid(), "TO_BP", 1, "100"), kLogicTrue);
    ASSERT_EQ(cell(*form.Disc_Grid(), "DISC_RATIO", 1, "5"), kLogicTrue);
    ASSERT_EQ(cell(*form.Disc_Grid(), "TO_BP", 2, "250"), kLogicTrue);
    ASSERT_EQ(cell(*form.Disc_Grid(), "DISC_RATIO", 2, "7.5"), kLogicTrue);
    show(form);
    // The loop below and the picture names p1 to p9 count on these nine pages.
    ASSERT_EQ(form.Pages()->count(), 9);
    // The pictures are taken once, on the first engine.
    if (GetParam() == Engine::sqlite)
      for (int page = 0; page < 9; ++page) grab(form, page, "sys_params_p" + std::to_string(page + 1) + suffix);
    // Right to left: the first column of page 1 stands at the right.
    const QWidget* store = form.Get_Control("SA_DEF_ST");
    // x() is the control's left edge within its parent, so comparing it with half the parent's
    // width tells on which side the column stands.
    if (language == ARABIC)
      EXPECT_GT(store->x(), store->parentWidget()->width() / 2);
    else
      EXPECT_LT(store->x(), store->parentWidget()->width() / 2);
  }
}

}  // namespace
}  // namespace vdo
