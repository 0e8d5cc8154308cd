// The packing station's items review on both engines, offscreen: scans
// typed as key strokes into the barcode field with Enter (unknown codes,
// over-counts, F12's count, a burst without pause); the check that hands
// short and unscanned items to the missing-quantity screen or writes the
// passed review (SENT raised in the statement, capped at 9, one review
// transaction); the allocation of missing quantities to the shipment's
// documents; the compensation made through a stand-in compensation screen
// registered by its id. Both screens grabbed in English and Arabic.
#include "distribution/screens/shipments/items_review_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/edit.h"
#include "controls/panels/buttons.h"
#include "core/data_table.h"
#include "core/globals.h"
#include "distribution/screens/shipments/missing_items_form.h"
#include "distribution/shipments/shipments_schema.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/grid/table_grid.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

using testing_ship_screens::Binds;

// The number is written out with its leading zeros because the tests compare it as text, for
// instance with what the compensation screen receives in DS_SHIPMENT.
constexpr const char* kShip = "000000000001";

// The colour of the row (its item cell's).
T_Color row_colour(O_Grid& grid, int row) {
  // A row with no cell info gives kNoColor, so a colour check on it fails as a normal comparison
  // instead of going through a null pointer.
  O_Cell_Info* info = grid.get_column_by_id("ITEM_ID")->Get_Cell_Info(row);
  return info != nullptr ? info->Color() : kNoColor;
}

// The compensation screen as far as the review uses it: its controls, its
// grid, a save that keeps the rows and a print that is counted.
struct Stand_In_Log {
  std::vector<std::string> rows;
  std::string shipment, descr;
  int saves = 0, prints = 0;
};
Stand_In_Log& stand_in_log() {
  static Stand_In_Log log;
  return log;
}

// Stands in for the screen that the review opens by class id. Its control, grid and handler names
// are the interface the review relies on, so renaming one here breaks the compensation test. Save
// and print only write to the log; the database is not touched.
class Compensate_Stand_In : public O_DEForm {
 public:
  // The grid is built here because the screen text below describes only the three edits. The base
  // Create comes first, and f_grid must be set before Save, which reads the rows through it.
  void Create(QWidget* owner) override {
    O_DEForm::Create(owner);
    auto* grid = new O_Grid(this);
    grid->SetName("DATA_GRID");
    std::vector<Editor_Column> columns;
    // Save reads the same eight ids in the same order. Change both lists together, or the strings
    // expected by the compensation test no longer line up with the columns.
    for (const char* id : {"INV_ID", "ST_DOC_ID", "ITEM_DOC_TYPE", "ITEM_ID", "QTY", "INV_QTY", "ST_QTY",
                           "ITEM_ISSUE_TYPE"})
      columns.push_back({id, IS_EDIT, "", nullptr, id, id, false, CONTROL_IS_EDITED, 80});
    Add_Editor_Columns(grid, columns);
    Place_Editor_Grid(*this, grid, 8, 120, 700, 200);
    f_grid = grid;
  }
  // Connects handler names to methods. The OnSave entry of the screen text reaches Save through
  // the name O_DEFrmProp1Save, so the two spellings must match. The table is static and built on
  // the first call, then shared by later instances.
  const O_Form_Handlers& Form_Handlers() const override {
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("O_DEFrmProp1Save", &Compensate_Stand_In::Save);
      t.Add("print_separate_invoices", &Compensate_Stand_In::print_separate_invoices);
      return t;
    }();
    return table;
  }
  void Save(QObject*) {
    Stand_In_Log& log = stand_in_log();
    ++log.saves;
    log.shipment = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT"))->GetAsText();
    // The description is read from its L value, the one the test compares with a fixed English
    // text.
    log.descr = dynamic_cast<O_Control*>(Get_Control("DESCR"))->GetLValue()->AsText();
    for (int r = 1; r <= f_grid->Row_Count(); ++r) {
      // Grid rows count from 1, and rows without an item are blank ones that would otherwise add
      // empty entries to the log.
      if (Trim_Text(f_grid->Get_astext("ITEM_ID", r)).empty()) continue;
      std::string line;
      // Two pieces missing from invoice 101 give "101||CR|A|2|2|2|0": the gap after 101 is the
      // empty ST_DOC_ID, as the line comes from an invoice and not from a stock voucher.
      for (const char* id : {"INV_ID", "ST_DOC_ID", "ITEM_DOC_TYPE", "ITEM_ID", "QTY", "INV_QTY", "ST_QTY",
                             "ITEM_ISSUE_TYPE"})
        line += (line.empty() ? "" : "|") + Trim_Text(f_grid->Get_astext(id, r));
      log.rows.push_back(line);
    }
  }
  void print_separate_invoices(QObject*) { ++stand_in_log().prints; }

 private:
  O_Grid* f_grid = nullptr;
};

// The class is the id under which the screen gets registered, and the three component names are
// the ones Save looks up.
constexpr std::string_view kStand_In = R"({"Class": "TT_DS_COMPENSATE", "Width": 720, "Height": 360,
 "Form_Prop": {"Class": "O_DEFrmProp", "Name": "O_DEFrmProp1", "Id": "T_DS_COMPENSATE",
  "Caption": {"AText": "", "LText": "Compensation"}, "OnSave": "O_DEFrmProp1Save"},
 "Components": [
  {"Class": "O_EDIT", "Name": "DOC_DATE", "Left": 8, "Top": 40, "Width": 200, "Height": 24, "Saved2Disk": false},
  {"Class": "O_EDIT", "Name": "DS_SHIPMENT", "Left": 8, "Top": 66, "Width": 200, "Height": 24, "Saved2Disk": false},
  {"Class": "O_Text_EDIT", "Name": "DESCR", "Left": 8, "Top": 92, "Width": 400, "Height": 24, "Saved2Disk": false}]})";

// Adds the invoice line and stock voucher tables to the shared fixture, with helpers that fill a
// shipment, drive the review form and read the results back from the grid and the database.
class Items_Review_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    // The item's barcode and the shipment record's columns.
    Register_Shipment_Record_Schema();
    Ship_Screens_Fixture::SetUp();
    // A fatal failure or a skip inside the base SetUp ends only that function, so it has to be
    // tested here before setup_ and the tables are used.
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : {"SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL"}) {
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      const Table_Schema* schema = Find_Table_Schema(name);
      ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
      const std::string physical = Build_Absolute_Table_Name(id_, info);
      // Dropping first gives the test an empty table even when an earlier run left one behind
      // under the same name.
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key, nullptr,
                                   schema->unique_key, schema->indexes),
                0)
          << physical;
      info->SetTable_Is_Exist(ltNon);
      tables_.push_back(physical);
    }
    // The table list is read again only after all three tables exist, since a list read earlier
    // could not contain them.
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    // Without this reset the second engine's run in the same process would find saves at 2 where
    // the test expects 1.
    stand_in_log() = {};
    // Items: A issued by two invoices (3 + 2), B by a stock voucher, C once,
    // and the bag, which is never listed.
    for (const auto& [id, barcode] : {std::pair{"A", "111"}, std::pair{"B", "222"}, std::pair{"C", "333"},
                                      std::pair{"BAG", "999"}})
      row("ST_ITEM_TBL", {{"ITEM_ID", id}, {"ANAME", Utf8_To_Cp1256("صنف ") + id}, {"LNAME", std::string("Item ") + id},
                          {"ITEM_TYPE", "0"}, {"BAR_CODE_ID", barcode}});
    // Makes BAG the bag item: its invoice line stays out of the listed rows but still enters the
    // item count and the quantity sum.
    testing_distr::Set_Pay_Param("DS_BAG_ITEM", "BAG");
    testing_distr::Set_Pay_Param("DEF_ST", "0001");
    // Done last, so that an error number left by the set-up is not taken for one raised by the
    // test.
    Set_Session_Error_No(id_, 0);
  }

  void shipment(const std::string& id, const std::string& sent = "0") {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id}, {"DOC_DATE", "2024-03-15"}, {"SHIPMENT_STATUS", "1"},
                            {"SENT", sent}, {"STORE_ID", "0001"}, {"ANAME", Utf8_To_Cp1256("بوليصة")},
                            {"LNAME", "Box"}});
  }
  // Invoices all get the same date, so the order 101 before 100 expected by the allocation test
  // cannot come from DOC_DATE. A voided value of "1" keeps the document out of the charges.
  void invoice(const std::string& doc, const std::string& ship, const std::string& voided = "0") {
    row("AR_INV_TBL", {{"FLAG_TYPE", "CR"}, {"DOC_ID", doc}, {"DS_SHIPMENT", ship}, {"VOU_SIGN", "1"},
                       {"VOID", voided}, {"VOID_PAY", "0"}, {"DOC_DATE", "2024-03-15"}, {"DISTR_ID", "D1"}});
  }
  // QTY and ST_QTY get the same number, so an invoice line charged in full or in part shows equal
  // figures in both columns.
  void inv_line(const std::string& doc, const std::string& item, const std::string& qty) {
    row("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CR"}, {"DOC_ID", doc}, {"ITEM_ID", item}, {"QTY", qty},
                                  {"ST_QTY", qty}, {"GIFT_TYPE", "0"}});
  }
  void voucher(const std::string& vou, const std::string& ship, const std::string& item, const std::string& qty) {
    // The header is inserted only when the voucher has none yet, so several calls with one voucher
    // number add lines to it without a duplicate header.
    if (rows("SELECT VOU_ID FROM " + table("ST_TRANS_HEADERS_TBL") + " WHERE VOU_ID = :V", {{"V", vou}}).empty())
      row("ST_TRANS_HEADERS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", vou}, {"DS_SHIPMENT", ship},
                                   {"NO_MODIFY", "0"}, {"CUS_VEN_ID", "D1"}});
    row("ST_TRANS_DETAILS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", vou}, {"ITEM_ID", item}, {"QTY", qty},
                                 {"VOU_SIGN", "-1"}, {"RATIO", "0"}, {"STORE_ID", "0001"}});
  }
  // The standard box: A 3 + 2, B 70, C 1 and the bag.
  void standard_box(const std::string& ship) {
    shipment(ship);
    invoice("100", ship);
    invoice("101", ship);
    inv_line("100", "A", "3");
    inv_line("101", "A", "2");
    inv_line("100", "C", "1");
    inv_line("100", "BAG", "1");
    voucher("V1", ship, "B", "70");
  }

  // Opens the form, waits until its window is exposed, as key strokes need a shown window, and
  // enters the shipment, which loads the items. An empty number leaves the form unloaded.
  TP_DS_SHIPMENT_Items_Review& review(T_Language language, const std::string& ship) {
    auto& form = open<TP_DS_SHIPMENT_Items_Review>("TP_DS_SHIPMENT_Items_Review", language);
    form.resize(900, 620);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    if (!ship.empty()) {
      EXPECT_EQ(enter(form, "DS_SHIPMENT", ship), kLogicTrue) << last_box();
    }
    return form;
  }
  // The reader's key strokes and its Enter.
  static void scan(TP_DS_SHIPMENT_Items_Review& form, const std::string& code) {
    auto* edit = dynamic_cast<O_PreEDIT*>(form.Get_Control("ITEM_BARCODE"));
    ASSERT_NE(edit, nullptr);
    // Keys go to the barcode edit in the end: if the focus is elsewhere, as it may be after a
    // dialog or another field, it is moved there first.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : edit->EDIT();
    if (target != edit->EDIT()) {
      edit->EDIT()->setFocus();
      target = edit->EDIT();
    }
    QTest::keyClicks(target, QString::fromStdString(code));
    // QTest delivers the keys before it returns, so a message box raised by the scan is answered
    // inside this call. Answers must therefore be queued before scan is called.
    QTest::keyClick(target, Qt::Key_Return);
  }
  // Each filled row "ITEM:QTY:COUNTED:EXIST".
  static std::vector<std::string> grid_rows(TP_DS_SHIPMENT_Items_Review& form) {
    O_Grid& grid = *form.Items_Grid();
    std::vector<std::string> out;
    // Blank grid rows are skipped, so the result holds just the listed items. A with five pieces
    // due and none scanned reads "A:5:0:0".
    for (int r = 1; r <= grid.Row_Count(); ++r)
      if (const std::string item = Trim_Text(grid.Get_astext("ITEM_ID", r)); !item.empty())
        out.push_back(item + ":" + Trim_Text(grid.Get_astext("QTY_COL", r)) + ":" +
                      Trim_Text(grid.Get_astext("QTY_COUNT_COL", r)) + ":" +
                      Trim_Text(grid.Get_astext("EXIST_COL", r)));
    return out;
  }
  static int row_of(TP_DS_SHIPMENT_Items_Review& form, const std::string& item) {
    return form.Items_Grid()->get_column_by_id("ITEM_ID")->Get_Text_Index(item);
  }
  int boxes_with(int number) const {
    int n = 0;
    // Matches the number's digits anywhere in the text and counts a box once, however often the
    // number occurs in it.
    for (const auto& box : messages_.boxes) n += box.text.find(std::to_string(number)) != std::string::npos;
    return n;
  }
  std::string sent(const std::string& ship) {
    const auto found = rows("SELECT SENT FROM " + table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :S", {{"S", ship}});
    // A missing shipment gives a text that no stored SENT value equals, so the comparison fails
    // with a readable message.
    return found.empty() ? "<none>" : found.front();
  }
  int review_docs(const std::string& ship) {
    return static_cast<int>(rows("SELECT TRANS_TYPE FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                                     " WHERE DS_SHIPMENT = :S AND TRANS_TYPE = 'DS_SHIP_ITEM_REV'",
                                 {{"S", ship}})
                                .size());
  }
  // Every item of the box scanned in full (the bag excepted).
  static void scan_all(TP_DS_SHIPMENT_Items_Review& form) {
    // Writes the cells directly instead of typing codes, so none of the scan's checks, boxes or
    // beeps take part. Rows without a barcode, such as blank ones, are passed over.
    O_Grid& grid = *form.Items_Grid();
    for (int r = 1; r <= grid.Row_Count(); ++r) {
      const std::string code = Trim_Text(grid.Get_astext("BAR_CODE_ID", r));
      if (code.empty()) continue;
      grid.Set_astext("EXIST_COL", r, "1");
      grid.Set_astext("QTY_COUNT_COL", r, grid.Get_astext("QTY_COL", r));
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Items_Review_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// The steps share one form and build on each other: B goes from 0 to 12 by the F12 count, to 13 by
// the next scan and to 63 by the burst. Moving or dropping a step changes the later figures.
TEST_P(Items_Review_Test, ScansTypedAsKeysAreCountedOnceEach) {
  standard_box(kShip);
  auto& form = review(LATIN, kShip);
  EXPECT_EQ(grid_rows(form), (std::vector<std::string>{"A:5:0:0", "B:70:0:0", "C:1:0:0"}))
      << "one row for A's two invoices; the bag is not listed";
  EXPECT_EQ(control(form, "GRID_ITEMS_COUNT")->GetAsText(), Utf8_To_Cp1256("عدد الأصناف في الجدول = ") + "4")
      << "the counts include the bag";
  // 3 + 2 of A, 70 of B, 1 of C and 1 bag make 77; the listed rows alone come to 76.
  EXPECT_EQ(control(form, "GRID_SUM_ITEMS_QTY")->GetAsText(), Utf8_To_Cp1256("مجموع الكميات = ") + "77");
  for (QWidget* w : form.findChildren<QWidget*>())
    if (auto* button = dynamic_cast<O_UserBtn*>(w); button != nullptr && button->Btn_Id() == "grid_next_page")
      EXPECT_FALSE(button->isEnabled()) << "three rows fit the grid";

  // An unknown code: three beeps and the box until it is answered OK.
  messages_.clear();
  // Two refusals and then an OK: the box comes up three times with three beeps each, which gives
  // the 9 beeps checked below.
  messages_.answer(kLogicFalse);
  messages_.answer(kLogicFalse);
  messages_.answer(kLogicTrue);
  scan(form, "555");
  EXPECT_EQ(boxes_with(1225), 3) << last_box();
  EXPECT_EQ(messages_.beeps, 9);
  EXPECT_EQ(control(form, "ITEM_BARCODE")->GetAsText(), "") << "the field is cleared for the next scan";

  // C is full after one scan; a second one is refused and C stays green.
  messages_.clear();
  // The first scan brings C from 0 to its full quantity of 1, so no box appears. The next would
  // make 2 of 1 and is refused with 1116, leaving the count at 1.
  scan(form, "333");
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  EXPECT_EQ(control(form, "BARCODE_ITEM_ID")->GetAsText(), "C");
  messages_.answer(kLogicTrue);
  scan(form, "333");
  EXPECT_EQ(boxes_with(1116), 1) << last_box();
  const int c = row_of(form, "C");
  EXPECT_EQ(form.Items_Grid()->Get_astext("QTY_COUNT_COL", c), "1");
  EXPECT_EQ(row_colour(*form.Items_Grid(), c), kReview_Full_Color);

  // F12 sets the next scan's count to 12; the scan after it adds 1 again.
  Modal_Driver modal;
  // The dialog's steps are handed over before F12 is pressed, because the key stroke does not
  // return while the modal dialog is open.
  modal.then([](QDialog& dialog) {
    for (QWidget* w : dialog.findChildren<QWidget*>())
      if (auto* form = dynamic_cast<TDS_Fill_qty_form*>(w)) {
        auto* count = dynamic_cast<O_PreEDIT*>(form->Get_Control("ITEM_COUNT"));
        // Selecting the old text makes the typed 12 replace it; otherwise the digits would be
        // added to what the field already holds.
        count->EDIT()->selectAll();
        QTest::keyClicks(count->EDIT(), "12");
        // The typed text is moved from the edit into the control's buffer first, so that the
        // validation after it sees 12.
        dynamic_cast<O_Control*>(count)->Screen2Buffer();
        dynamic_cast<O_Control*>(count)->DoValidate();
      }
  });
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr ? focus : static_cast<QWidget*>(&form), Qt::Key_F12);
  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(control(form, "ITEM_COUNT")->GetAsText(), "12");
  scan(form, "222");
  scan(form, "222");
  const int b = row_of(form, "B");
  EXPECT_EQ(form.Items_Grid()->Get_astext("QTY_COUNT_COL", b), "13");
  // 13 of 70 is still short, so B has the short colour while C keeps the full one.
  EXPECT_EQ(row_colour(*form.Items_Grid(), b), kReview_Short_Color);

  // A burst of 50 scans typed without pause: 50 counted.
  messages_.clear();
  // 13 + 50 = 63 stays below the 70 due, so no over-count box may appear and a lost key stroke
  // would show as a lower count.
  for (int i = 0; i < 50; ++i) scan(form, "222");
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  EXPECT_EQ(form.Items_Grid()->Get_astext("QTY_COUNT_COL", b), "63");
  grab(form, "items_review_en");
}

TEST_P(Items_Review_Test, ARefusalInSilentModeReturnsAtOnce) {
  standard_box(kShip);
  auto& form = review(LATIN, kShip);
  messages_.clear();
  // In silent mode nobody can answer, and a box repeated until OK would never end. The refusal
  // must come back as the negative message number instead. Push and Pop must stay paired, or later
  // code would run silent too.
  Push_Silent(kLogicTrue);
  const int rc = form.Scan_Barcode("555");
  Pop_Silent();
  EXPECT_EQ(rc, -1225);
  EXPECT_TRUE(messages_.boxes.empty());
}

TEST_P(Items_Review_Test, TheCheckListsWhatIsMissingOrWritesThePassedReview) {
  standard_box(kShip);
  auto& form = review(LATIN, kShip);
  // 60 of 70 leaves B short by 10, C is complete with its one scan, and A is not scanned at all,
  // so its whole 5 are missing.
  for (int i = 0; i < 60; ++i) scan(form, "222");
  scan(form, "333");
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_EQ(form.ok_review(), kLogicFalse);
  EXPECT_EQ(sent(kShip), "0") << "nothing written";
  EXPECT_EQ(review_docs(kShip), 0);
  TDS_Shipment_items_Msg* msg = form.Msg_Form();
  ASSERT_NE(msg, nullptr);
  EXPECT_TRUE(msg->isVisible());
  O_Grid& missing = *msg->Items_Grid();
  // item -> missing quantity, colour
  const std::tuple<const char*, const char*, T_Color> expected[] = {{"A", "5", kMissing_Not_Scanned_Color},
                                                                    {"B", "10", kMissing_Short_Color}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // The array starts at 0 and grid rows at 1.
    const int r = static_cast<int>(i) + 1;
    const auto& [item, qty, colour] = expected[i];
    EXPECT_EQ(Trim_Text(missing.Get_astext("ITEM_ID", r)), item);
    EXPECT_EQ(Trim_Text(missing.Get_astext("QTY_COL", r)), qty);
    EXPECT_EQ(row_colour(missing, r), colour) << item;
  }
  // The third row is blank: C was counted in full and must not be listed.
  EXPECT_EQ(Trim_Text(missing.Get_astext("ITEM_ID", 3)), "");
  msg->resize(820, 480);
  grab(*msg, "items_missing_en");
  msg->Set_Lang(ARABIC);
  grab(*msg, "items_missing_ar");
  msg->close();
  form.Set_Lang(ARABIC);
  grab(form, "items_review_ar");

  // Everything counted: SENT + 1 and one review document; the screen clears.
  scan_all(form);
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_EQ(form.ok_review(), kLogicTrue);
  EXPECT_EQ(sent(kShip), "1") << last_box();
  EXPECT_EQ(review_docs(kShip), 1);
  EXPECT_EQ(control(form, "DS_SHIPMENT")->Empty_Data(), kLogicTrue);
}

TEST_P(Items_Review_Test, ReviewsCountInTheStatementUpToNine) {
  standard_box(kShip);
  // Two screens on one shipment, both loaded at 0, processed together.
  auto& one = review(LATIN, kShip);
  // Both forms must be loaded before either is processed. Had each written its own loaded 0 plus
  // 1, SENT would end at 1; the 2 shows that the database adds to the current value.
  auto& two = review(LATIN, kShip);
  scan_all(one);
  scan_all(two);
  one.Do_Process(&one);
  two.Do_Process(&two);
  EXPECT_EQ(sent(kShip), "2") << last_box();
  EXPECT_EQ(review_docs(kShip), 2);

  // The tenth passed review writes nothing.
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SENT = :S WHERE DS_SHIPMENT = :D", {{"S", "9"}, {"D", kShip}});
  messages_.clear();
  auto& tenth = review(LATIN, kShip);
  EXPECT_NE(last_box().find("9"), std::string::npos) << "the count box";
  scan_all(tenth);
  tenth.Do_Process(&tenth);
  // At the limit the check itself still passes; only the writing is left out, so SENT stays at 9
  // and the review documents at 2.
  EXPECT_EQ(tenth.ok_review(), kLogicTrue);
  EXPECT_EQ(sent(kShip), "9");
  EXPECT_EQ(review_docs(kShip), 2);
}

// Calls the allocation directly, without a form. For A, 4 are missing: 101 covers its 2, then 100
// covers 2 of its 3, and nothing is left. Charging the void 102 would show at once, since its 9
// could take the whole 4.
TEST_P(Items_Review_Test, MissingQuantitiesAreChargedNewestDocumentFirst) {
  shipment(kShip);
  invoice("100", kShip);
  invoice("101", kShip);
  invoice("102", kShip, "1");  // void: never charged
  inv_line("100", "A", "3");
  inv_line("101", "A", "2");
  inv_line("102", "A", "9");
  voucher("V1", kShip, "B", "3");
  struct Case {
    const char* item;
    const char* missing;
    std::vector<std::string> rows;  // "TYPE|DOC|QTY|ST_QTY"
    // What the documents could not cover. B has 5 missing and the voucher holds 3, so 2 remain; C
    // is on no document, so its 1 remains whole.
    const char* left;
  };
  const Case cases[] = {
      {"A", "4", {"CR|101|2|2", "CR|100|2|2"}, "0"},
      {"B", "5", {"SL_IS_SLO_O|V1|0|3"}, "2"},  // no invoice quantity
      {"C", "1", {}, "1"},
  };
  for (const Case& c : cases) {
    // A new table for each case keeps the rows of one item out of the next comparison.
    O_Data_Table work;
    Decimal remaining;
    ASSERT_EQ(Text2Dec(c.missing, remaining), 0);
    // The remaining quantity goes in as the missing amount and comes out reduced by what was
    // charged, which is why it is compared again after the call.
    ASSERT_EQ(Allocate_Missing_Item(id_, kShip, c.item, remaining, work), 0) << c.item;
    std::vector<std::string> got;
    // Rows of the data table count from 0, unlike grid rows, which count from 1.
    for (int r = 0; r < work.Rows_Count(); ++r)
      got.push_back(work.Get_Cell_AsText("ITEM_DOC_TYPE", r) + "|" + work.Get_Cell_AsText("DOC_ID", r) + "|" +
                    work.Get_Cell_AsText("QTY", r) + "|" + work.Get_Cell_AsText("ST_QTY", r));
    EXPECT_EQ(got, c.rows) << c.item;
    EXPECT_EQ(Dec2Text(remaining), c.left) << c.item;
  }
}

TEST_P(Items_Review_Test, TheCompensationIsMadeOnceAndTheReviewReloads) {
  // The stand-in takes the place of the registered compensation screen.
  Unregister_Form_Class("TT_DS_COMPENSATE");
  Register_Screen<Compensate_Stand_In>("TT_DS_COMPENSATE", "stand_in.json", kStand_In);
  standard_box(kShip);
  auto& form = review(LATIN, kShip);
  // B is complete, A has 1 of 5 and C none, so the list holds A with 4 missing and C with 1.
  for (int i = 0; i < 70; ++i) scan(form, "222");
  scan(form, "111");
  form.Do_Process(&form);
  TDS_Shipment_items_Msg* msg = form.Msg_Form();
  ASSERT_NE(msg, nullptr);
  messages_.clear();
  // The click opens the compensation screen, fills it, saves and prints before it returns, so the
  // log can be read straight after.
  msg->Compensate_Btn()->Click_Button();
  EXPECT_EQ(stand_in_log().saves, 1) << last_box();
  EXPECT_EQ(stand_in_log().prints, 1);
  EXPECT_EQ(stand_in_log().shipment, kShip);
  EXPECT_EQ(stand_in_log().descr, "from Reveiw shipment items");
  // A missing 4 (2 from 101, 2 from 100), C missing 1 from invoice 100.
  EXPECT_EQ(stand_in_log().rows, (std::vector<std::string>{"101||CR|A|2|2|2|0", "100||CR|A|2|2|2|0",
                                                           "100||CR|C|1|1|1|0"}));
  EXPECT_FALSE(msg->Compensate_Btn()->isEnabled()) << "one compensation per list";
  // A direct call goes past the disabled button, so this shows that the method itself also refuses
  // a second compensation: it returns 0 and saves stays at 1.
  EXPECT_EQ(msg->Create_Compensation(), 0);
  EXPECT_EQ(stand_in_log().saves, 1);
  // Closing reloads the review; the counts come back.
  msg->close();
  EXPECT_EQ(grid_rows(form), (std::vector<std::string>{"A:5:1:0", "B:70:70:0", "C:1:0:0"}));
  Unregister_Form_Class("TT_DS_COMPENSATE");
}

TEST_P(Items_Review_Test, TheLauncherOpensNumberedReviews) {
  auto& launcher = open<TDS_REVIEW_SHIPMENT_ITEMS>("TDS_REVIEW_SHIPMENT_ITEMS", LATIN);
  TP_DS_SHIPMENT_Items_Review* review = launcher.Open_Review("2");
  ASSERT_NE(review, nullptr);
  EXPECT_TRUE(review->isVisible());
  // The number given to Open_Review appears in the title, and the spaces after it are part of the
  // comparison.
  EXPECT_EQ(review->Title().LText(), "Review -- 2    --");
  review->close();
  grab(launcher, "items_review_launcher_en");
  launcher.Set_Lang(ARABIC);
  grab(launcher, "items_review_launcher_ar");
}

}  // namespace
}  // namespace vdo
